// The StreamServe target: StreamServe files (one file or every file a
// wildcard pattern matches) whose texts are quoted strings, with "//"
// comments carrying the comment and exclude tags. The files are read with
// the source-code scanner under a fixed definition, so rows, nodes, the
// source view and the build are those of source targets. What the kind adds
// is the language coding the files use: ISO locale codes, Windows locale
// ids or Oracle language names, each of which may be replaced by a custom
// code per language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/targets/source_target.h"
#include "platform/text_types.h"

namespace gs {

// The coding and the custom codes: only the languages whose code differs
// from the coding's standard one are listed.
struct TStreamServeLanguageCode {
  AnsiString Language;  // the full locale code of the project language
  AnsiString Code;
  bool operator==(const TStreamServeLanguageCode&) const = default;
};

struct TStreamServeLanguageCodes {
  // 0 ISO locale codes, 1 Windows locale ids in decimal, 2 Oracle names.
  std::uint8_t Coding = 0;
  std::vector<TStreamServeLanguageCode> Codes;
  bool operator==(const TStreamServeLanguageCodes&) const = default;
  // The custom code of a language; empty when it has none.
  AnsiString FindCode(const AnsiString& language) const;
};

class TStreamServeTarget : public TSourceTarget {
  GS_OBJECT(TStreamServeTarget)
 public:
  TStreamServeTarget();
  ~TStreamServeTarget() override;

  // The source defaults with the StreamServe definition; no custom codes.
  void SetDefaults() override;
  void Assign(const TGsObject& source) override;
  // "languagecodes" with its "coding" and one "code" per custom code,
  // written only when it is not the default; the definition is the kind's
  // own and is not written.
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  bool HasSameSettings(const TNode& other) const override;
  const TBitmap* GetBitmap() const override;
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  WideString GetKindName() const override;
  AnsiString GetXliffDataType() const override { return "sourcecode"; }
  // The definition does not follow the file name.
  void FileNameAssigned() override;
  TOutputItems GetOutputItems() const override { return outputItems_; }
  void SetOutputItems(TOutputItems items) override;

  const TStreamServeLanguageCodes& LanguageCodes() const { return languageCodes_; }
  // Copies changed codes and marks the project modified.
  void SetLanguageCodes(const TStreamServeLanguageCodes& codes);

  // The definition the kind's files are read with.
  static TSourceCode StreamServeSourceCode();

 private:
  TStreamServeLanguageCodes languageCodes_;
  TOutputItems outputItems_{oiLocalizedFile};
};

// Enters the target class in the registry (idempotent); a program calls it
// at start-up.
void RegisterStreamServeTarget();

}  // namespace gs
