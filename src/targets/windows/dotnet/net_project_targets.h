// The .NET project targets: one Visual Studio project, or one Delphi .NET
// or C#Builder project, whose resource files are scanned and, while
// building, written localized, compiled and linked into the satellite
// assembly of the current language beside the built executable. Also the
// steps that the member projects of solutions and project groups share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/targets/project_targets.h"
#include "targets/windows/dotnet/net_project_files.h"
#include "targets/windows/dotnet/net_target_settings.h"

namespace gs {

class TNetProjectTarget : public TProjectTarget, public TNetSettingsHolder {
 public:
  TNetProjectTarget();
  ~TNetProjectTarget() override;

  // The flags and texts of the settings, "assemblyname" (left out while it
  // is the project's base name) and "rootnamespace"; neither of the two
  // names is copied or compared.
  const TGsFieldTable* GetFieldTable() const override;
  void Assign(const TGsObject& source) override;
  bool HasSameSettings(const TNode& other) const override;
  // "fonts", "ime", "excludes", then the inherited children.
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void BeforeCreateChild(AnsiString& className, const WideString& name, TGsXmlTag& tag) override;
  AnsiString GetXliffDataType() const override { return "resx"; }

  int HasComponents() const override { return 2; }
  std::uint16_t GetFileCategories() const override { return 1u << 1; }
  bool CanRunOriginal() const override;
  bool CanRunLocalized() const override;
  double GetLocalizedDate() const override;
  TOutputItems GetOutputItems() const override { return {oiResourceLibrary}; }
  TOutputItems GetDefaultOutputItems() const override { return {oiResourceLibrary}; }
  TGsEncodingFamilies GetEncodingFamilies() const override { return FamilySet({efUtf8}); }
  bool Prepare(bool build, int& subSteps) override;
  void Process(bool build) override;
  std::string LocateFile(const std::string& folder, const std::string& fileName, int kind) override;
  void RunOriginal() override;
  void RunLocalized() override;
  bool IsMessageString(const WideString& text) const override;
  void GetFormatItems(const WideString& text, TGsFormatItems& items) const override;
  void FileNameChanged() override;
  void DetectLanguages(std::vector<AnsiString>& codes) override;
  void FindLocalizedFiles(std::vector<std::pair<AnsiString, std::string>>& list) override;
  std::unique_ptr<TStorageTarget> CreateForFile(const std::string& fileName) const override;
  void AddOutputFileFilters(WideString& filter, const TGsProjectLanguage* language) const override;
  std::string GetOutputFileName() const override;
  std::string GetViewFileName() const override;
  int GetLocalizedFilePreset() const override { return 2; }
  int GetLocalizedFileTypeCount() const override { return 2; }
  const TFileData* GetLocalizedFileType(int index) const override;
  TSourceCodeLanguage GetSourceLanguage() const override { return GetSourceCodeLanguage(); }

  // The kind's own steps.
  virtual TSourceCodeLanguage GetSourceCodeLanguage() const = 0;
  virtual int GetDesignerKind() const = 0;
  virtual void ReadVersion(const std::string& assemblyInfoFile) = 0;
  // The resource files and the AssemblyInfo source of the project.
  virtual void ReadProject(std::vector<std::string>& resourceFiles, std::string& assemblyInfoFile) = 0;
  // AssemblyName and RootNamespace from the project file.
  virtual void ReadSettings() = 0;

  // AssemblyName, or the project's base name when empty.
  WideString GetAssemblyName() const;
  const WideString& GetStoredAssemblyName() const { return assemblyName_; }
  void SetAssemblyName(const WideString& name);
  const WideString& GetRootNamespace() const { return rootNamespace_; }
  void SetRootNamespace(const WideString& name);
  const TNetAssemblyVersion& GetVersion() const { return version_; }
  const std::vector<std::string>& GetResourceFiles() const { return resourceFiles_; }

  // Links the compiled resources of the current language into the
  // satellite, when building with "createassemblies" on.
  void BuildSatellite(const std::vector<std::string>& files, const std::vector<WideString>& names,
                      const std::string& output, const std::string& projectFile);

 protected:
  void NetSettingsChanged() override { Modified(); }
  TNetAssemblyVersion version_;

 private:
  WideString assemblyName_;
  WideString rootNamespace_;
  std::vector<std::string> resourceFiles_;
};

class TVisualStudioNetProjectTarget : public TNetProjectTarget {
  GS_OBJECT(TVisualStudioNetProjectTarget)
 public:
  TVisualStudioNetProjectTarget();
  // "projecttype" by name, after the inherited attributes.
  const TGsFieldTable* GetFieldTable() const override;
  const TBitmap* GetBitmap() const override;
  WideString GetKindName() const override;
  int GetFileTypeCount() const override { return 3; }
  const TFileData& GetFileType(int index) const override;
  std::string GetBaseDirectory() const override;

  TSourceCodeLanguage GetSourceCodeLanguage() const override;
  int GetDesignerKind() const override;
  void ReadVersion(const std::string& assemblyInfoFile) override;
  void ReadProject(std::vector<std::string>& resourceFiles, std::string& assemblyInfoFile) override;
  void ReadSettings() override;

  TVisualStudioNetProject GetProjectKind() const { return kind_; }

 private:
  TVisualStudioNetProject kind_ = vsnpCSharp;
};

class TBorlandNetProjectTarget : public TNetProjectTarget {
  GS_OBJECT(TBorlandNetProjectTarget)
 public:
  TBorlandNetProjectTarget();
  const TBitmap* GetBitmap() const override;
  WideString GetKindName() const override;
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  std::string GetBaseDirectory() const override;

  TSourceCodeLanguage GetSourceCodeLanguage() const override;
  int GetDesignerKind() const override;
  void ReadVersion(const std::string&) override {}
  void ReadProject(std::vector<std::string>& resourceFiles, std::string& assemblyInfoFile) override;
  void ReadSettings() override;

  // Read from the project file on first use and kept.
  const WideString& GetPersonality() const;

 private:
  mutable WideString personality_;
};

// The steps a project target and a member project share.
struct TNetProjectPass {
  TNode* Node = nullptr;  // where the resource folders go
  std::string BaseFolder;
  bool StepLine = true;
  bool DeleteResx = false;
  bool CompileResx = true;
  int DesignerKind = 0;
  WideString RootNamespace;
  // A file that cannot be opened writes "The file does not exist" (the
  // project target) instead of the exception's text.
  bool MissingFileError = true;
};
// ProcessResourceFile for each file; the names the files got, in order.
// A failing file is logged and the next one follows.
std::vector<WideString> ProcessNetResourceFiles(const std::vector<std::string>& files, const TNetProjectPass& pass);
// The .resources names relative to the folder, as the linker is given them.
std::vector<std::string> CompiledResourceNames(const std::vector<std::string>& files, const std::string& folder);

// A file-dialog filter for a language's localized .resx files.
void AddResourceFileFilter(WideString& filter, const TGsProjectLanguage* language);

}  // namespace gs
