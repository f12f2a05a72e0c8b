/*
 * Guesses how a delimited text file is laid out, ties its options to named fields, and keeps the
 * list that says what each column holds. Detect reads the leading comment lines and one data line,
 * and DetectLines decides delimiter, comment mark and quote from those alone. The field tables
 * drive both the defaults and the reading of attributes, with the table of TTextFileOptions
 * chained to the base one. A column entry is either a plain number or a language object owned by
 * the list, and the object takes precedence when its kind is asked for.
 */
#include "targets/other/text/delimited_options.h"

#include "foundation/locales.h"
#include "foundation/text_file.h"
#include "platform/format.h"
#include "targets/other/text/delimited_strings.h"

namespace gs {

const TGsTypeInfo QuoteTypeType{u"TGsQuoteType", TGsTypeInfo::kEnumeration, {u"qtNone", u"qtSingle", u"qtDouble"}};
const TGsTypeInfo TextFileFormatType{
    u"TGsTextFileFormat", TGsTypeInfo::kEnumeration, {u"tffAnsi", u"tffUtf8", u"tffUtf16Le", u"tffUtf16Be"}};
const TGsTypeInfo EncodingFamilyType{u"TGsEncodingFamily",
                                     TGsTypeInfo::kEnumeration,
                                     {u"efUtf8", u"efUtf16Le", u"efUtf16Be", u"efUnicodeEscape", u"efAnsi", u"efIso",
                                      u"efMac", u"efOem", u"efEbcdic", u"efOther"}};

namespace {

bool StartsWith(std::u16string_view s, std::u16string_view prefix) {
  // The length test comes first, so a line shorter than the prefix is simply no match.
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// The delimiter that follows the quoted field at the start of the line; 0
// when the field ends the line or is never closed.
char DelimiterAfterQuotedField(std::u16string_view line, char16_t quote) {
  std::size_t i = 1;  // past the opening quote
  // For "a""b";c the doubled quote at 2 and 3 is stepped over, the quote at 5 closes the field,
  // and the semicolon at 6 is returned.
  while (i < line.size()) {
    if (line[i] == quote) {
      if (i + 1 < line.size() && line[i + 1] == quote) {
        i += 2;  // a doubled quote belongs to the field
        continue;
      }
      if (i + 1 >= line.size()) return 0;
      const char16_t next = line[i + 1];
      // The delimiter is one ANSI character.
      return next < 0x100 ? static_cast<char>(next) : '\0';
    }
    ++i;
  }
  return 0;
}

char FirstCandidate(std::u16string_view line) {
  // The earliest position in the line wins, not the order of this set: a;b,c gives the semicolon
  // and 12:30,5 the colon. A line with none of them gives the default delimiter.
  const std::size_t at = line.find_first_of(u"\t=,;:~");
  return at == std::u16string_view::npos ? TBaseTextFileOptions::kDefaultDelimiter : static_cast<char>(line[at]);
}

}  // namespace

// ---------------------------------------------------------------------------
// TBaseTextFileOptions

TBaseTextFileOptions::TBaseTextFileOptions() = default;

const TGsFieldTable* TBaseTextFileOptions::GetFieldTable() const {
  // Static, so the table is built on the first call and the returned pointer stays valid. The null
  // parent marks this as the root of the chain.
  static const TGsPersistentField fields[] = {
      GsField(u"delimiter", &TBaseTextFileOptions::Delimiter, kDefaultDelimiter),
      GsEnumField<&TBaseTextFileOptions::Quote>(u"quote", &QuoteTypeType, qtNone),
      GsUtf8Field(u"comment", &TBaseTextFileOptions::Comment),
      GsField(u"ignorecount", &TBaseTextFileOptions::IgnoreCount, std::int64_t{0})};
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}

// The defaults come from the field table, so a new option needs a row there to be reset and read.
void TBaseTextFileOptions::SetDefaults() { GsSetFieldDefaults(GetFieldTable(), *this); }

void TBaseTextFileOptions::ReadFromAttributes(const TGsXmlAttributes& attributes) { GsReadFields(*this, attributes); }

void TBaseTextFileOptions::Detect(const std::string& fileName, char& delimiter, AnsiString& comment,
                                  TGsQuoteType& quote) {
  TGsTextFile file;
  // A file without a mark that is valid UTF-8 reads as UTF-8, as the
  // scanners read it.
  if (TGsTextFile::DetectFileBom(fileName) == 0 && TGsTextFile::IsValidUtf8File(fileName))
    file.SetEncoding(tffUtf8);
  file.Open(fileName);
  std::vector<WideString> lines;
  // Only the comment lines and the first data line are looked at.
  while (!file.Eof()) {
    // The line is stored before it is tested, so the data line that ends the loop is also passed
    // on.
    lines.push_back(file.ReadLine());
    const WideString& line = lines.back();
    // An empty line has neither prefix and therefore counts as the data line, which leads to the
    // default delimiter.
    if (!StartsWith(line, u"//") && !StartsWith(line, u";")) break;
  }
  DetectLines(lines, delimiter, comment, quote);
}

void TBaseTextFileOptions::DetectLines(const std::vector<WideString>& lines, char& delimiter, AnsiString& comment,
                                       TGsQuoteType& quote) {
  // Delimiter and comment are reset first, but quote is not: with no lines, or only comment lines,
  // it keeps the caller's value.
  delimiter = kDefaultDelimiter;
  comment.clear();
  for (const WideString& line : lines) {
    // Each comment line overwrites the mark, so the last one before the data decides: // followed
    // by ; gives a semicolon.
    if (StartsWith(line, u"//")) {
      comment = "//";
      continue;
    }
    if (StartsWith(line, u";")) {
      comment = ";";
      continue;
    }
    if (!line.empty() && (line[0] == u'"' || line[0] == u'\'')) {
      quote = line[0] == u'"' ? qtDouble : qtSingle;
      // This can be 0 instead of the default: a line holding only "name" has nothing after its
      // closing quote.
      delimiter = DelimiterAfterQuotedField(line, line[0]);
    } else {
      quote = qtNone;
      delimiter = FirstCandidate(line);
    }
    // The first line that is no comment settles the result; later lines are not looked at.
    return;
  }
}

// ---------------------------------------------------------------------------
// TTextFileOptions

TTextFileOptions::TTextFileOptions() = default;

const TGsFieldTable* TTextFileOptions::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsEnumField<&TTextFileOptions::Format>(u"format", &TextFileFormatType, tffAnsi),
      GsEnumField<&TTextFileOptions::EncodingFamily>(u"encoding", &EncodingFamilyType, efAnsi)};
  // Chaining to the base table brings in delimiter, quote, comment and ignorecount without
  // repeating their rows.
  static const TGsFieldTable table{TBaseTextFileOptions::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// ---------------------------------------------------------------------------
// TTextColumns

TTextColumns::~TTextColumns() = default;

int TTextColumns::GetKind(int index) const {
  const TTextColumn& column = GetColumn(index);
  // An object outranks Number. It counts as a translation only if it is a language with a culture
  // code; otherwise the column is native.
  if (column.Object) {
    const auto* language = dynamic_cast<const TGsProjectLanguage*>(column.Object.get());
    return language && !GetCultureCode(*language).empty() ? tckTranslation : tckNative;
  }
  // A number outside the range from tckNative to tckIgnore falls back to native, so callers get a
  // known kind.
  return column.Number >= tckNative && column.Number <= tckIgnore ? column.Number : tckNative;
}

WideString TTextColumns::GetName(int index) const {
  switch (GetKind(index)) {
    case tckContext: return LoadResString(SColumnContext);
    case tckComment: return LoadResString(SColumnComment);
    case tckIgnore: return LoadResString(SColumnIgnore);
    // GetKind returns this only for a column whose object is a language, which is what the
    // unchecked cast below relies on.
    case tckTranslation:
      return Format(SColumnLanguage,
                    {static_cast<const TGsProjectLanguage&>(*GetColumn(index).Object).GetDisplayName(false)});
    default: return LoadResString(SColumnNative);
  }
}

int TTextColumns::IndexOfKind(int kind) const {
  // Several columns can share a kind, such as two translations; the first one is returned, and -1
  // when there is none.
  for (int i = 0; i < Count(); ++i)
    if (GetKind(i) == kind) return i;
  return -1;
}

void TTextColumns::Add(TTextColumn entry) { columns_.push_back(std::move(entry)); }

void TTextColumns::AddNumber(int number) { Add(TTextColumn{number, nullptr}); }

// The list keeps its own clone, so the caller's language may change or go away afterwards. Number
// is 0 because the object decides the kind.
void TTextColumns::AddLanguage(const TGsProjectLanguage& language) { Add(TTextColumn{0, language.Clone()}); }

void TTextColumns::Clear() { columns_.clear(); }

TTextColumn TTextColumns::CopyEntry(const TTextColumn& entry) {
  TTextColumn copy;
  copy.Number = entry.Number;
  // The object is cloned so that two lists do not share one language; number entries have none and
  // stay null.
  if (entry.Object) copy.Object = entry.Object->Clone();
  return copy;
}

void TTextColumns::Assign(const TGsObject& source) {
  const auto& other = GsCast<TTextColumns>(source);
  // Without this test, assigning a list to itself would clear the entries it is about to copy.
  if (&other == this) return;
  Clear();
  for (const TTextColumn& column : other.columns_) Add(CopyEntry(column));
}

bool TTextColumns::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TTextColumns*>(&other);
  if (!o || o->Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i) {
    const TTextColumn& a = GetColumn(i);
    const TTextColumn& b = o->GetColumn(i);
    // The negations compare only whether each side has an object. Once they agree, testing
    // a.Object alone is enough before both are dereferenced below.
    if (a.Number != b.Number || !a.Object != !b.Object) return false;
    if (a.Object && !a.Object->IsEqual(*b.Object)) return false;
  }
  return true;
}

}  // namespace gs
