// Loose .resx and .NET text resource files without a project: one file or
// every file of a pattern, each scanned and written localized beside its
// original in bundle layout (Form1.de-DE.resx) and, by default, compiled;
// no satellite assembly is built.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "project/targets/file_targets.h"
#include "targets/windows/dotnet/net_target_settings.h"

namespace gs {

class TNetResourceTarget : public TFilesTarget, public TNetSettingsHolder {
  GS_OBJECT(TNetResourceTarget)
 public:
  TNetResourceTarget();
  ~TNetResourceTarget() override;

  // The eight flags after the files target's attributes; the texts are not
  // used here.
  const TGsFieldTable* GetFieldTable() const override;
  // The flags, fonts, IME modes and excluded properties.
  void Assign(const TGsObject& source) override;
  bool HasSameSettings(const TNode& other) const override;
  // "excludes", then the inherited children.
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void BeforeCreateChild(AnsiString& className, const WideString& name, TGsXmlTag& tag) override;
  AnsiString GetXliffDataType() const override { return "resx"; }

  const TBitmap* GetBitmap() const override;
  int HasComponents() const override { return 2; }
  std::uint16_t GetFileCategories() const override { return 1u << 1; }
  int GetFileTypeCount() const override { return 2; }
  const TFileData& GetFileType(int index) const override;
  bool IsKeyBased() const override { return true; }
  // Entry names compare case-sensitively, as .NET looks them up.
  bool CaseSensitiveNames() const override { return true; }
  WideString GetKindName() const override;
  TGsEncodingFamilies GetEncodingFamilies() const override { return FamilySet({efUtf8}); }
  std::string LocateFile(const std::string& folder, const std::string& fileName, int kind) override;
  bool IsMessageString(const WideString& text) const override;
  void GetFormatItems(const WideString& text, TGsFormatItems& items) const override;
  void DetectLanguages(std::vector<AnsiString>& codes) override;
  void FindLocalizedFiles(std::vector<std::pair<AnsiString, std::string>>& list) override;
  bool IsLocalizedFileName(const std::string& fileName) const override;
  void AddOutputFileFilters(WideString& filter, const TGsProjectLanguage* language) const override;
  int GetLocalizedFilePreset() const override { return 3; }
  void CountFile(const std::string& fileName, bool build) override;
  void ProcessFile(const std::string& fileName, bool build) override;

  // The locale a .resx name carries ("de_DE" for Form1.de-DE.resx); empty
  // for a neutral file.
  static AnsiString GetFileLanguage(const std::string& fileName);

 protected:
  void NetSettingsChanged() override { Modified(); }
};

}  // namespace gs
