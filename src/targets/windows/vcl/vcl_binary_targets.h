// The targets of programs built with Delphi and C++Builder: Windows
// binaries whose RCDATA form streams are their forms, with the form-building
// options, resource strings named after their units through the compiler's
// ".drc" file, and the conventions of VCL resource DLLs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/statuses.h"
#include "formmodel/components/platform_properties.h"
#include "targets/windows/resources/binary_target.h"
#include "targets/windows/vcl/vcl_form.h"

namespace gs {

// One language of the IDE's resource-DLL projects.
struct TIteLanguage {
  WideString Name;
  int LocaleId = 0;
  WideString Extension;
  WideString Directory;
};

struct TVclDrcItem {
  WideString Unit;
  WideString Name;
  int Duplicate = 0;  // 0 for the first item of a unit and name
  std::int32_t Id = 0;
};

// The "#define Unit_Name Id" lines the compiler writes for resource strings.
class TVclDrcFile {
 public:
  // Raises the conversion error for a line whose identifier is no number.
  void LoadFromFile(const std::string& fileName);
  void LoadFromLines(const std::vector<std::string>& lines);
  const TVclDrcItem* FindById(std::int32_t id) const;
  const std::vector<TVclDrcItem>& Items() const { return items_; }

 private:
  std::vector<TVclDrcItem> items_;  // by identifier
};

class TVclBinaryTarget : public TWindowsBinaryTarget, public IRadFormSettings, public IVclFormTarget {
 public:
  TVclBinaryTarget();
  ~TVclBinaryTarget() override;

  // "scanimages", "setbidi", "mirrorforms", then the binary target's; the
  // scaling by its name (see ReadFromTag).
  const TGsFieldTable* GetFieldTable() const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  // "scaling" names the option; without it an older "checkscaled" that is
  // true gives vsSetScaledFalse.
  void ReadFromTag(TGsXmlTag& tag) override;
  void Assign(const TGsObject& source) override;
  bool HasSameSettings(const TNode& other) const override;

  int HasComponents() const override { return 1; }
  bool ScanImages() const override { return scanImages_; }
  TOutputItems GetDefaultOutputItems() const override { return {oiResourceLibrary}; }
  TGsEncodingFamily GetEncodingFamily() const override;
  TGsEncodingFamilies GetEncodingFamilies() const override;
  bool IsMessageString(const WideString& native) const override;
  void GetFormatItems(const WideString& text, TGsFormatItems& items) const override;
  bool RcDataIsForm() const override { return true; }
  std::unique_ptr<TChangeFonts> CreateFontChanges() const override;
  bool CanRunLocalized() const override;
  double GetLocalizedDate() const override;
  void RunOriginal() override;
  void RunLocalized() override;
  void DetectLanguages(std::vector<AnsiString>& codes) override;
  void FindLocalizedFiles(std::vector<std::pair<AnsiString, std::string>>& list) override;
  void AddOutputFileFilters(WideString& filter, const TGsProjectLanguage* language) const override;

  // IRadFormSettings.
  const TChangeFonts* GetFontReplacement() const override { return &FontChanges(); }
  const TImeModes* GetImeModes() const override { return &imeModes_; }
  unsigned GetRadFormOptions() const override { return GetFormOptions(); }
  // IVclFormTarget.
  TVclScaling GetScalingOption() const override { return scaling_; }

  // The bits of TRadFormOption.
  unsigned GetFormOptions() const;
  void SetFormOptions(unsigned options);
  void SetScalingOption(TVclScaling scaling);
  TImeModes& ImeModes() { return imeModes_; }

  // The languages of the IDE's resource-DLL projects.
  virtual void GetIteLanguages(std::vector<TIteLanguage>& list) const = 0;
  // The extension of a language's resource DLL for running: the locale's
  // three-letter abbreviation, less its last letter for a neutral locale.
  static AnsiString RunExtension(const TGsProjectLanguage& language);

 protected:
  // The output to run and whether it is the executable with its resource
  // DLLs beside it; empty when there is none.
  std::string GetOutputToRun(bool& resourceDllMode) const;
  // Values of "Resource DLL Projects": name*locale*extension*directory.
  static void ParseIteLanguages(const std::vector<std::string>& values, std::vector<TIteLanguage>& list);

 private:
  bool scanImages_ = true;
  bool setBidi_ = true;
  bool mirrorForms_ = false;
  TVclScaling scaling_ = vsSetScaledFalse;
  TImeModes imeModes_;
};

class TDelphiBinaryTarget : public TVclBinaryTarget {
  GS_OBJECT(TDelphiBinaryTarget)
 public:
  TDelphiBinaryTarget();
  ~TDelphiBinaryTarget() override;

  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void Assign(const TGsObject& source) override;
  bool HasSameSettings(const TNode& other) const override;
  WideString GetKindName() const override;
  AnsiString GetXliffDataType() const override { return "delphi"; }
  const TBitmap* GetBitmap() const override;
  std::string LocateFile(const std::string& folder, const std::string& fileName, int kind) override;
  void FileNameChanged() override;
  // Proposes the executable's .drc file when none is entered yet.
  void FileNameAssigned() override;
  std::unique_ptr<TStorageTarget> CreateForFile(const std::string& fileName) const override;
  void BeginResourceType(const TWinResourcePointer& type) override;
  void EndResourceType(const TWinResourcePointer& type) override;
  bool LookupResourceString(std::uint32_t id, WideString& unit, WideString& name, int& duplicate) const override;
  int GetCompilerVersion() const override;
  void GetIteLanguages(std::vector<TIteLanguage>& list) const override;

  // The executable's ".drc" file when it exists, else empty.
  std::string FindDrcFile() const;
  // As entered (relative to the executable's folder or absolute).
  void SetDrcFile(const std::string& fileName);
  const std::string& GetDrcFile() const { return drcFile_; }
  const std::string& GetResolvedDrcFile() const { return resolvedDrcFile_; }

 private:
  void Resolve();
  std::string drcFile_;
  std::string resolvedDrcFile_;
  std::unique_ptr<TVclDrcFile> drc_;
};

class TCBuilderBinaryTarget : public TVclBinaryTarget {
  GS_OBJECT(TCBuilderBinaryTarget)
 public:
  WideString GetKindName() const override;
  AnsiString GetXliffDataType() const override { return "cbuilder"; }
  const TBitmap* GetBitmap() const override;
  std::string LocateFile(const std::string& folder, const std::string& fileName, int kind) override;
  void GetIteLanguages(std::vector<TIteLanguage>& list) const override;
};

// Enters the VCL target kinds, the report-file target and their node
// classes in the registries, once however often it is called. oldDictionary
// tells the form reader the dictionary components of older releases.
void RegisterVclTargets(TOldDictionaryTest oldDictionary = nullptr);

}  // namespace gs
