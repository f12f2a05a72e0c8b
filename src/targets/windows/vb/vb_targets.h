// The Visual Basic targets: a Visual Basic 6 project (.vbp) or an eMbedded
// Visual Basic project (.ebp), whose forms, user controls, property pages,
// designers, modules and classes are localized and listed again in a
// localized project file that the development environment can compile;
// and form files localized on their own, without a project.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/objects.h"
#include "project/targets/project_targets.h"
#include "targets/windows/vb/vb_form_file.h"

namespace gs {

// The kinds of files a project lists.
enum TVbResource : std::uint8_t {
  vrUnknown = 0,
  vrForm = 1,
  vrUserControl = 2,
  vrPropertyPage = 3,
  vrDesigner = 4,
  vrModule = 5,
  vrClass = 6,
};
using TVbResources = TGsSet<TVbResource>;
// "vrForm" and so on.
const char* VbResourceName(TVbResource kind);
// The kind a project line's key names, ignoring case; vrUnknown for others.
TVbResource VbResourceOfKey(std::string_view key);

// The option bits of a project target.
enum TVbOption : std::uint8_t { voShowWysiwyg = 0, voCompile = 1 };
using TVbTargetOptions = TGsSet<TVbOption>;

// One folder per kind of file ("Forms", "Modules", ...).
class TVbFolder : public TFolder {
  GS_OBJECT(TVbFolder)
 public:
  WideString GetFolderCaption() const override { return GetName(); }
};

class TVbTarget : public TProjectTarget {
 public:
  TVbTarget();
  ~TVbTarget() override;

  // "disabledresources", "showwysiwyg" and "compile".
  const TGsFieldTable* GetFieldTable() const override;
  int HasComponents() const override { return 3; }
  bool IsMessageString(const WideString&) const override { return false; }
  bool Prepare(bool build, int& subSteps) override;
  void Process(bool build) override { ProcessProject(build); }
  // The localized project's executable when it exists, else the project.
  std::string GetViewFileName() const override;

  // Reads the project file line by line, processes every file it lists
  // and, building, writes the localized project (and compiles it when the
  // option is on).
  void ProcessProject(bool build);
  // Compiles the localized project with the development environment.
  virtual void Compile(const std::string& project) { (void)project; }

  TVbResources GetDisabledResources() const { return disabled_; }
  void SetDisabledResources(TVbResources kinds);
  TVbTargetOptions GetOptions() const { return options_; }
  void SetOptions(TVbTargetOptions options);
  bool GetShowWysiwyg() const { return options_.Has(voShowWysiwyg); }
  bool GetCompile() const { return options_.Has(voCompile); }

 protected:
  // Starts the IDE with "/make" and the project, in the project's folder;
  // a missing path logs the hint.
  void RunIde(const std::string& ide, const std::string& project, const ResourceString& missingHint);

 private:
  TVbResources disabled_;
  TVbTargetOptions options_{voShowWysiwyg, voCompile};
};

class TVisualBasicProjectTarget : public TVbTarget {
  GS_OBJECT(TVisualBasicProjectTarget)
 public:
  const TBitmap* GetBitmap() const override;
  WideString GetKindName() const override;
  std::uint16_t GetFileCategories() const override { return 1u << 2; }
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  // The first project of the folder that is no MobileVB project.
  std::string LocateFile(const std::string& folder, const std::string& fileName, int kind) override;
  void Compile(const std::string& project) override;
};

class TEmbeddedVisualBasicProjectTarget : public TVbTarget {
  GS_OBJECT(TEmbeddedVisualBasicProjectTarget)
 public:
  const TBitmap* GetBitmap() const override;
  WideString GetKindName() const override;
  std::uint16_t GetFileCategories() const override { return 1u << 3; }
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  void Compile(const std::string& project) override;
};

// Form files without a project: the target's own file is read into its
// own form; other files of its pattern get form nodes.
class TVisualBasicFormTarget : public TFilesTarget {
  GS_OBJECT(TVisualBasicFormTarget)
 public:
  TVisualBasicFormTarget();
  ~TVisualBasicFormTarget() override;

  int HasComponents() const override { return 3; }
  TGsXmlObject* GetDataObject() const override { return form_.get(); }
  const TBitmap* GetBitmap() const override;
  WideString GetKindName() const override;
  std::uint16_t GetFileCategories() const override { return 1u << 2; }
  int GetFileTypeCount() const override { return 3; }
  const TFileData& GetFileType(int index) const override;
  // Only when asked for file-set targets (kind 1).
  std::string LocateFile(const std::string& folder, const std::string& fileName, int kind) override;
  void ProcessFile(const std::string& fileName, bool build) override;
  void Loaded() override;

  TVbForm& Form() const { return *form_; }

 private:
  std::unique_ptr<TVbForm> form_;
};

// Enters the Visual Basic and MobileVB targets and their node classes
// (idempotent); a program calls it at start-up.
void RegisterVisualBasicTargets();

}  // namespace gs
