// How a delimited text file is laid out: its field delimiter, quoting,
// comment prefix and leading lines to skip (TBaseTextFileOptions), plus its
// character format and encoding family (TTextFileOptions), and the role of
// each of its columns (TTextColumns). Key files keep the base options; text
// imports use all three. Detect guesses the layout from a file's first lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/code_pages.h"
#include "foundation/project_languages.h"
#include "foundation/string_utils.h"
#include "foundation/text_file.h"
#include "foundation/xml_object.h"
#include "platform/text_types.h"

namespace gs {

extern const TGsTypeInfo QuoteTypeType;
extern const TGsTypeInfo TextFileFormatType;
extern const TGsTypeInfo EncodingFamilyType;

// The options write their attributes onto the element of their owner.
class TBaseTextFileOptions : public TGsXmlObject {
  GS_OBJECT(TBaseTextFileOptions)
 public:
  TBaseTextFileOptions();

  static constexpr char kDefaultDelimiter = '\t';

  char Delimiter = kDefaultDelimiter;
  TGsQuoteType Quote = qtNone;
  // The prefix of comment lines.
  AnsiString Comment;
  // Lines skipped at the start of the file.
  std::int64_t IgnoreCount = 0;

  const TGsFieldTable* GetFieldTable() const override;
  void SetDefaults() override;
  // The declared fields from the attributes of the owner's element.
  void ReadFromAttributes(const TGsXmlAttributes& attributes);

  // Guesses the layout from the comment lines and the first data line of
  // the file. The quote is left as it was for a file without a data line.
  static void Detect(const std::string& fileName, char& delimiter, AnsiString& comment, TGsQuoteType& quote);
  // The same over text already read (lines split at any line break).
  static void DetectLines(const std::vector<WideString>& lines, char& delimiter, AnsiString& comment,
                          TGsQuoteType& quote);
};

class TTextFileOptions : public TBaseTextFileOptions {
  GS_OBJECT(TTextFileOptions)
 public:
  TTextFileOptions();

  TGsTextFileFormat Format = tffAnsi;
  TGsEncodingFamily EncodingFamily = efAnsi;

  const TGsFieldTable* GetFieldTable() const override;
};

// The role of one column: a number (0 native, 1 context, 2 comment, 3
// ignored) or an owned object, normally the project language whose
// translations the column holds.
struct TTextColumn {
  int Number = 0;
  std::unique_ptr<TGsObject> Object;
};

enum TTextColumnKind : int {
  tckNative = 0,
  tckContext = 1,
  tckComment = 2,
  tckIgnore = 3,
  tckTranslation = 4,
};

class TTextColumns : public TGsObject {
  GS_OBJECT(TTextColumns)
 public:
  TTextColumns() = default;
  ~TTextColumns() override;

  int Count() const { return static_cast<int>(columns_.size()); }
  const TTextColumn& GetColumn(int index) const { return columns_.at(static_cast<std::size_t>(index)); }
  // 0..3 for the numbers, 4 for a language with a culture code, 0 for any
  // other object.
  int GetKind(int index) const;
  // The role's name as the import wizard shows it: "Native", "Context",
  // "Comment", "Ignore" or "<language>-string".
  WideString GetName(int index) const;
  // The first index of that kind; -1 when none.
  int IndexOfKind(int kind) const;
  void Add(TTextColumn entry);
  void AddNumber(int number);
  void AddLanguage(const TGsProjectLanguage& language);
  void Clear();
  // Numbers stay as they are; objects are cloned.
  static TTextColumn CopyEntry(const TTextColumn& entry);
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;

 private:
  std::vector<TTextColumn> columns_;
};

}  // namespace gs
