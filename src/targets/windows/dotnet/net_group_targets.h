// Solutions and project groups: every member project of the group file is
// a folder under the group target that scans and builds its project like a
// project target, with the group's .NET settings. Members are read afresh
// from the group file at every scan and build.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "project/targets/project_targets.h"
#include "targets/windows/dotnet/net_project_files.h"
#include "targets/windows/dotnet/net_target_settings.h"

namespace gs {

class TNetProjectGroupTarget;

class TNetProjectFolder : public TProjectFolder {
 public:
  TNetProjectFolder();
  ~TNetProjectFolder() override;

  // "assemblyname" (left out while it is the project's base name) and
  // "rootnamespace", neither copied nor compared.
  const TGsFieldTable* GetFieldTable() const override;
  WideString GetFolderCaption() const override { return GetName(); }
  AnsiString GetXliffDataType() const override { return "resx"; }
  int GetLocalizedFilePreset() const override { return 2; }
  void BeforeCreateChild(AnsiString& className, const WideString& name, TGsXmlTag& tag) override;
  void ProcessProject(bool build) override;

  virtual void ReadProject(const std::string& file, std::vector<std::string>& resourceFiles,
                           std::string& assemblyInfoFile) = 0;
  virtual void ReadSettings() = 0;
  virtual void ReadVersion(const std::string& assemblyInfoFile) = 0;
  virtual int GetDesignerKind() const = 0;
  // The folder the localized files go to: the project folder unless a
  // kind knows better.
  virtual std::string GetOutputBaseFolder() const { return GetDirectory(); }

  // Sets the member's file; the output folder follows the output base.
  void SetMemberFile(const std::string& fileName);
  WideString GetAssemblyName() const;
  const WideString& GetStoredAssemblyName() const { return assemblyName_; }
  void SetAssemblyName(const WideString& name);
  const WideString& GetRootNamespace() const { return rootNamespace_; }
  void SetRootNamespace(const WideString& name);
  const TNetAssemblyVersion& GetVersion() const { return version_; }
  // The satellite of the current language.
  std::string GetSatelliteFile() const;
  // The newest built executable of the member; empty when none.
  std::string GetRunFile() const;
  TNetProjectGroupTarget* GetNetGroup() const;

 protected:
  TNetAssemblyVersion version_{0, 0, 0, 0};

 private:
  void BuildSatellite(const std::vector<std::string>& files, const std::vector<WideString>& names,
                      const std::string& output);
  // While the output folder still is the member's folder, it moves to the
  // output base.
  void FollowOutputBase();

  WideString assemblyName_;
  WideString rootNamespace_;
};

class TVisualStudioNetProjectFolder : public TNetProjectFolder {
  GS_OBJECT(TVisualStudioNetProjectFolder)
 public:
  TVisualStudioNetProjectFolder();
  // "projecttype" by name, after the inherited attributes.
  const TGsFieldTable* GetFieldTable() const override;
  void ReadProject(const std::string& file, std::vector<std::string>& resourceFiles,
                   std::string& assemblyInfoFile) override;
  void ReadSettings() override;
  void ReadVersion(const std::string& assemblyInfoFile) override;
  int GetDesignerKind() const override;
  // The folder of the newest built executable, else the project folder.
  std::string GetOutputBaseFolder() const override;

 private:
  TVisualStudioNetProject kind_ = vsnpCSharp;
};

class TBorlandNetProjectFolder : public TNetProjectFolder {
  GS_OBJECT(TBorlandNetProjectFolder)
 public:
  TBorlandNetProjectFolder();
  void ReadProject(const std::string& file, std::vector<std::string>& resourceFiles,
                   std::string& assemblyInfoFile) override;
  void ReadSettings() override;
  void ReadVersion(const std::string&) override {}
  int GetDesignerKind() const override;
  const WideString& GetPersonality() const;

 private:
  mutable WideString personality_;
};

class TNetProjectGroupTarget : public TProjectGroupTarget, public TNetSettingsHolder {
 public:
  TNetProjectGroupTarget();
  ~TNetProjectGroupTarget() override;

  // The flags and texts of the settings after the storage target's.
  const TGsFieldTable* GetFieldTable() const override;
  // Flags, texts, fonts and IME modes; not the excluded properties.
  void Assign(const TGsObject& source) override;
  bool HasSameSettings(const TNode& other) const override;
  // "fonts", "ime", "excludes", then the component mappings.
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  AnsiString GetXliffDataType() const override { return "folder"; }

  int HasComponents() const override { return 2; }
  std::uint16_t GetFileCategories() const override { return 1u << 1; }
  TOutputItems GetOutputItems() const override { return {oiResourceLibrary}; }
  TOutputItems GetDefaultOutputItems() const override { return {oiResourceLibrary}; }
  TGsEncodingFamilies GetEncodingFamilies() const override { return FamilySet({efUtf8}); }
  int GetFileTypeCount() const override { return 1; }
  std::string LocateFile(const std::string& folder, const std::string& fileName, int kind) override;
  bool CanRunOriginal() const override { return !GetRunFile().empty(); }
  bool CanRunLocalized() const override { return !GetRunFile().empty(); }
  void RunOriginal() override;
  void RunLocalized() override;
  bool IsMessageString(const WideString& text) const override;
  void GetFormatItems(const WideString& text, TGsFormatItems& items) const override;
  void FindLocalizedFiles(std::vector<std::pair<AnsiString, std::string>>& list) override;
  std::unique_ptr<TStorageTarget> CreateForFile(const std::string& fileName) const override;
  void AddOutputFileFilters(WideString& filter, const TGsProjectLanguage* language) const override;
  bool Prepare(bool build, int& subSteps) override;
  void Process(bool build) override;
  // The selected member's satellite of the current language (its date is
  // the localized date); empty without a selected member.
  std::string GetOutputFileName() const override;

  // The member project files of the group file, in order.
  virtual void ReadMembers(const std::string& groupFile, std::vector<std::string>& list) const = 0;
  virtual std::unique_ptr<TNetProjectFolder> NewFolder() const = 0;

  // The member folder of the node selected in the document, nil when none.
  TNetProjectFolder* GetSelectedFolder() const;
  std::string GetRunFile() const;
  // The member's folder, made and attached when it is new.
  TNetProjectFolder* FindOrCreateMember(const std::string& memberFile, bool& created);

 protected:
  void NetSettingsChanged() override { Modified(); }
};

class TVisualStudioNetSolutionTarget : public TNetProjectGroupTarget {
  GS_OBJECT(TVisualStudioNetSolutionTarget)
 public:
  const TBitmap* GetBitmap() const override;
  WideString GetKindName() const override;
  const TFileData& GetFileType(int index) const override;
  void ReadMembers(const std::string& groupFile, std::vector<std::string>& list) const override;
  std::unique_ptr<TNetProjectFolder> NewFolder() const override;
};

class TBorlandNetProjectGroupTarget : public TNetProjectGroupTarget {
  GS_OBJECT(TBorlandNetProjectGroupTarget)
 public:
  const TBitmap* GetBitmap() const override;
  WideString GetKindName() const override;
  const TFileData& GetFileType(int index) const override;
  void ReadMembers(const std::string& groupFile, std::vector<std::string>& list) const override;
  std::unique_ptr<TNetProjectFolder> NewFolder() const override;
};

}  // namespace gs
