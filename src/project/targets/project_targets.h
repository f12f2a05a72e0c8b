// The targets that stand for a development project (Visual Basic, MobileVB,
// Java, .NET, Symbian) rather than a single file, and project groups whose
// member projects are folders with their own file name and output naming.
// The platform kinds add the reading of their project formats.
#pragma once

#include <memory>
#include <string>

#include "foundation/file_utils.h"
#include "project/targets/file_targets.h"
#include "project/targets/language_definitions.h"
#include "project/targets/localized_file.h"
#include "project/model/nodes.h"
#include "platform/text_types.h"

namespace gs {

class TProjectGroupTarget;

// A target whose member files are found by reading a project file.
class TProjectTarget : public TExcludeTarget {
 public:
  TProjectTarget();
  ~TProjectTarget() override;

  // "initializationfunction", left out when empty.
  const TGsFieldTable* GetFieldTable() const override;
  WideString GetFilesLabel() const override;
  // Any number of files.
  int GetMaxFileCount() const override { return 0; }

  // The file types offered for existing localized files of the project;
  // with none the target's own file types are offered.
  virtual int GetLocalizedFileTypeCount() const { return 0; }
  virtual const TFileData* GetLocalizedFileType(int) const { return nullptr; }
  // The language of the project's code (the tag frames of the dialog).
  virtual TSourceCodeLanguage GetSourceLanguage() const { return sclCustom; }

  const WideString& GetInitializationFunction() const { return initializationFunction_; }
  void SetInitializationFunction(const WideString& name);

 private:
  WideString initializationFunction_;
};

// One member project of a project group.
class TProjectFolder : public TFolder, public ILocalizedFileOwner {
 public:
  // The naming takes the preset of GetLocalizedFilePreset; a kind with a
  // preset of its own calls SetDefaults in its constructor.
  TProjectFolder();
  ~TProjectFolder() override;

  void SetDefaults() override;
  // "filename", relative to the group's folder; read, it renames the node.
  // Neither copied nor compared: it names the member.
  const TGsFieldTable* GetFieldTable() const override;
  // The naming as a "localizedfile" child, left out while it is the preset.
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  // The folder of the member's file: the base folder of its naming.
  virtual std::string GetDirectory() const;
  virtual int GetLocalizedFilePreset() const { return 0; }
  // Scans or builds the member project.
  virtual void ProcessProject(bool build) = 0;

  const std::string& GetFileName() const { return fileName_; }
  // A changed name also renames the node (the path relative to the group's
  // folder) and moves the output folder to the member's folder.
  void SetFileName(const std::string& fileName);
  TLocalizedFile& LocalizedFile() { return *localizedFile_; }
  const TLocalizedFile& LocalizedFile() const { return *localizedFile_; }
  void SetLocalizedFile(const TLocalizedFile& settings);
  std::string MakeRelativePath(const std::string& path) const;
  TProjectGroupTarget* GetGroupTarget() const;

  // ILocalizedFileOwner.
  std::string GetLocalizedBaseDirectory() const override { return GetDirectory(); }
  std::string GetLocalizedSourceFile() const override { return fileName_; }
  TDocument* GetLocalizedDocument() const override { return GetDocument(); }

 private:
  // The name is the file's path relative to the group's folder.
  void NameAfterFile();

  std::string fileName_;
  std::unique_ptr<TLocalizedFile> localizedFile_;
};

// A target (a solution or project group) whose members are its child
// TProjectFolder nodes.
class TProjectGroupTarget : public TStorageTarget {
 public:
  TProjectGroupTarget();
  ~TProjectGroupTarget() override;

  bool CanRunOriginal() const override { return !GetOutputFileName().empty(); }
  bool CanRunLocalized() const override { return !GetOutputFileName().empty(); }
  double GetLocalizedDate() const override;
  WideString GetOriginalName() const override;

  virtual std::string GetOutputFileName() const = 0;

  // The child nodes that are member folders.
  int GetFolderCount() const;
  TProjectFolder* GetFolder(int index) const;
  // The member whose file name equals the name, ignoring case; nullptr when
  // none.
  TProjectFolder* FindFolder(const std::string& fileName) const;
};

}  // namespace gs
