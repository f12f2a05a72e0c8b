// The .NET assembly target: a compiled executable or library without its
// sources. The scanner library extracts its resources into a private
// temporary folder as .resx files, which are scanned like a project's
// resource files; building writes and compiles the localized resources
// there and links them into the satellite assembly beside the assembly.
// Delphi .NET VCL applications keep their forms and resource strings in
// two special resources, read as VCL form streams and as a string table.
#pragma once

#include <cstdint>
#include <string>

#include "project/targets/file_targets.h"
#include "targets/windows/dotnet/net_target_settings.h"
#include "targets/windows/vcl/vcl_form.h"
#include "targets/windows/vcl/vcl_form_nodes.h"

namespace gs {

class TNetBinaryTarget : public TFileTarget,
                         public TNetSettingsHolder,
                         public IVclFormTarget,
                         public IVclProjectSource {
  GS_OBJECT(TNetBinaryTarget)
 public:
  TNetBinaryTarget();
  ~TNetBinaryTarget() override;

  // "vclproject", the file target's, "projectfile" (relative, left out
  // while it is the project found for the assembly) and the settings'
  // flags and texts.
  const TGsFieldTable* GetFieldTable() const override;
  void Assign(const TGsObject& source) override;
  bool HasSameSettings(const TNode& other) const override;
  // "fonts", "ime", "excludes", "vcloptions", then the file target's.
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void BeforeCreateChild(AnsiString& className, const WideString& name, TGsXmlTag& tag) override;
  AnsiString GetXliffDataType() const override { return "resx"; }

  const TBitmap* GetBitmap() const override;
  int HasComponents() const override { return vclProject_ ? 1 : 2; }
  std::uint16_t GetFileCategories() const override { return 1u << 1; }
  int GetFileTypeCount() const override { return 2; }
  const TFileData& GetFileType(int index) const override;
  WideString GetKindName() const override;
  TOutputItems GetOutputItems() const override { return {oiResourceLibrary}; }
  TOutputItems GetDefaultOutputItems() const override { return {oiResourceLibrary}; }
  TGsEncodingFamilies GetEncodingFamilies() const override { return FamilySet({efUtf8}); }
  void BeginTask() override {}
  bool Prepare(bool build, int& subSteps) override;
  void Process(bool build) override;
  std::string LocateFile(const std::string& folder, const std::string& fileName, int kind) override;
  bool CanRunLocalized() const override { return CanRunOriginal(); }
  void RunOriginal() override;
  void RunLocalized() override;
  double GetLocalizedDate() const override;
  bool IsMessageString(const WideString& text) const override;
  void GetFormatItems(const WideString& text, TGsFormatItems& items) const override;
  void FileNameChanged() override;
  void FindLocalizedFiles(std::vector<std::pair<AnsiString, std::string>>&) override {}
  void AddOutputFileFilters(WideString& filter, const TGsProjectLanguage* language) const override;
  std::string GetOutputFileName() const override;
  int GetLocalizedFilePreset() const override { return 2; }

  // IRadFormSettings: a VCL application's forms use the VCL flags.
  unsigned GetRadFormOptions() const override;
  // IVclFormTarget.
  TVclScaling GetScalingOption() const override { return scaling_; }
  // IVclProjectSource.
  std::string GetVclProjectFile() const override { return projectFile_; }

  // The development project that builds the assembly: the assembly's base
  // name with each project extension, beside it or above its bin folders;
  // empty when none exists.
  static std::string FindProjectOfAssembly(const std::string& assembly);
  // A .bdsproj of the Delphi personality whose file list names no .resx.
  static bool IsVclNetProject(const std::string& projectFile);
  static TFontPurpose GetFontPurpose(const std::string& projectFile);

  const std::string& GetProjectFile() const { return projectFile_; }
  // A change marks the project modified and resets the fonts to the
  // project's purpose.
  void SetProjectFile(const std::string& projectFile);
  bool IsVclProject() const { return vclProject_; }
  void SetVclProject(bool vclProject);
  std::uint8_t GetVclFlags() const { return vclFlags_; }
  void SetVclFlags(std::uint8_t flags);
  TVclScaling GetScaling() const { return scaling_; }
  void SetScaling(TVclScaling scaling);

  // The private folder the resources are extracted into, and the folder
  // of referenced assemblies the scanner library may use.
  static std::string ExtractFolder();
  static std::string AssembliesFolder();

  void ProcessVclFormsResx(const std::string& file);
  void ProcessResourceStringsResx(const std::string& file);

 protected:
  void NetSettingsChanged() override { Modified(); }

 private:
  // Empties (makes) the extraction folder and extracts the resources into
  // it; false with the library's error when it failed.
  bool Extract();
  // The localized .resx of a special resource while building.
  std::string LocalizedResx(const std::string& file) const;

  std::string projectFile_;
  bool vclProject_ = false;
  std::uint8_t vclFlags_ = 3;
  TVclScaling scaling_ = vsSetScaledFalse;
};

}  // namespace gs
