/*
 * Reads the formats an import draws from: a completeness check for XML, quoted term lists, tagged
 * XML translations and binary GSD data, plus the mapping of languages and record fields. The text
 * and GSD readers load the whole input into memory, then move a position through it, so Open comes
 * before reading and records come in order. The XML reader is driven by tag events instead: its
 * header fills Languages, and later elements look up their language codes there by index.
 */
#include "exchange/import/import_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "exchange/import/import_strings.h"
#include "foundation/code_pages.h"
#include "foundation/string_utils.h"
#include "foundation/xml_document.h"
#include "foundation/xml_parser.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/exception.h"
#include "platform/unicode.h"

namespace gs {

namespace {

std::string ReadFileBytes(const std::string& fileName) {
  std::string bytes;
  if (ReadFileContents(fileName, bytes) != 0) throw Exception(Utf8ToWide("Cannot open file \"" + fileName + "\""));
  return bytes;
}

AnsiString TrimBlanks(const AnsiString& s) { return AnsiString(TrimChars(s, " ")); }

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Detects a truncated file without parsing it: takes the root's name from the start, strips
// comments and processing instructions from the end, and expects the root's end tag there. What
// lies between is not examined.
void CheckXmlComplete(const std::string& fileName) {
  const std::string bytes = ReadFileBytes(fileName);
  std::string_view text(bytes);
  int lines = 1;
  for (char c : text)
    if (c == '\n') ++lines;
  auto fail = [&](const char* what) { throw XMLException(lines, Utf8ToWide(what)); };
  // Only UTF-8 and single-byte documents are checked here; the reader
  // itself tells the others apart.
  if (text.size() >= 2 && (static_cast<unsigned char>(text[0]) >= 0xfe || text[1] == '\0')) return;
  // A byte order mark left in place would stop the prolog loop at once, as it is not an opening
  // bracket.
  if (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);
  // The root's name: the first element after the prolog.
  std::size_t pos = 0;
  std::string root;
  while (pos < text.size()) {
    while (pos < text.size() && IsBlankChar(text[pos])) ++pos;
    if (pos >= text.size() || text[pos] != '<') break;
    if (text.substr(pos, 4) == "<!--") {
      const std::size_t end = text.find("-->", pos + 4);
      if (end == std::string_view::npos) fail("The document ends inside a comment");
      pos = end + 3;
    } else if (text.substr(pos, 2) == "<?") {
      const std::size_t end = text.find("?>", pos + 2);
      if (end == std::string_view::npos) fail("The document ends inside a processing instruction");
      pos = end + 2;
    } else if (text.substr(pos, 2) == "<!") {
      // A declaration may carry an internal subset in square brackets with declarations of its
      // own; a closing angle bracket inside them does not end it.
      int depth = 0;
      std::size_t i = pos + 2;
      for (; i < text.size(); ++i) {
        if (text[i] == '[') ++depth;
        if (text[i] == ']') --depth;
        if (text[i] == '>' && depth <= 0) break;
      }
      if (i >= text.size()) fail("The document ends inside its document type declaration");
      pos = i + 1;
    } else {
      std::size_t i = pos + 1;
      while (i < text.size() && !IsBlankChar(text[i]) && text[i] != '>' && text[i] != '/') ++i;
      root.assign(text.substr(pos + 1, i - pos - 1));
      const std::size_t gt = text.find('>', i);
      if (gt == std::string_view::npos) fail("The document ends inside its root element's start tag");
      if (text[gt - 1] == '/') return;  // an empty root
      break;
    }
  }
  if (root.empty()) fail("The document has no root element");
  // The tail: comments and processing instructions may follow the root.
  std::string_view tail = text;
  // Each round strips trailing blanks and then one comment or processing instruction, found by its
  // nearest opening mark; the loop stops when the tail ends in neither.
  for (;;) {
    while (!tail.empty() && IsBlankChar(tail.back())) tail.remove_suffix(1);
    if (tail.size() >= 3 && tail.substr(tail.size() - 3) == "-->") {
      const std::size_t start = tail.rfind("<!--");
      if (start == std::string_view::npos) break;
      tail = tail.substr(0, start);
    } else if (tail.size() >= 2 && tail.substr(tail.size() - 2) == "?>") {
      const std::size_t start = tail.rfind("<?");
      if (start == std::string_view::npos || start == 0) break;
      tail = tail.substr(0, start);
    } else {
      break;
    }
  }
  if (tail.empty() || tail.back() != '>') fail("The document ends before its root element is closed");
  tail.remove_suffix(1);
  while (!tail.empty() && IsBlankChar(tail.back())) tail.remove_suffix(1);
  const std::string close = "</" + root;
  if (tail.size() < close.size() || tail.substr(tail.size() - close.size()) != close)
    fail("The document ends before its root element is closed");
}

// ---------------------------------------------------------------------------
// TGsCsvFile

TGsCsvFile::TGsCsvFile(const std::string& fileName) {
  if (!fileName.empty()) Open(fileName);
}

void TGsCsvFile::Open(const std::string& fileName) { OpenBytes(ReadFileBytes(fileName), fileName); }

// The first line is consumed here as a header, so ReadRecord starts with the second one; source
// serves only as the stored name.
void TGsCsvFile::OpenBytes(std::string bytes, const std::string& source) {
  fileName_ = source;
  bytes_ = std::move(bytes);
  pos_ = 0;
  lineNumber_ = 0;
  AnsiString header;
  NextLine(header);
}

// Lines end at CR, LF, CR LF or LF CR.
bool TGsCsvFile::NextLine(AnsiString& line) {
  line.clear();
  if (pos_ >= bytes_.size()) return false;
  std::size_t end = bytes_.find_first_of("\r\n", pos_);
  if (end == std::string::npos) {
    line = bytes_.substr(pos_);
    pos_ = bytes_.size();
  } else {
    line = bytes_.substr(pos_, end - pos_);
    const char first = bytes_[end];
    pos_ = end + 1;
    // Two different break characters form one break, two equal ones a break and an empty line: a
    // CR LF LF b gives a, an empty line, b.
    if (pos_ < bytes_.size() && (bytes_[pos_] == '\r' || bytes_[pos_] == '\n') && bytes_[pos_] != first) ++pos_;
  }
  ++lineNumber_;
  return true;
}

// False means the end of the data. A line that cannot be parsed still returns true, with both
// fields empty and lastFailed_ set, so a caller can count it and go on.
bool TGsCsvFile::ReadRecord(AnsiString& native, AnsiString& translation, bool trim) {
  lastFailed_ = false;
  AnsiString line;
  do {
    if (!NextLine(line)) return false;
  } while (line.empty());
  const bool ok = ParseLine(line, native, translation);
  lastFailed_ = !ok;
  if (trim && ok) {
    native = TrimBlanks(native);
    translation = TrimBlanks(translation);
  }
  return true;
}

bool TGsCsvFile::ParseLine(const AnsiString& line, AnsiString& native, AnsiString& translation) const {
  char separator = 0;
  switch (SeparatorMode) {
    case 1:
      break;
    case 2:
      separator = ',';
      break;
    case 3:
      separator = ';';
      break;
    default: {
      // Guesses from counts. The line "a""b" has one doubled quote and no comma or semicolon, so
      // the separator is zero; a,b has one comma and gives a comma. Equal counts of commas and
      // semicolons above the doubled quotes give a semicolon, and a line with none of the three is
      // taken as one term.
      int commas = 0, semicolons = 0, doubled = 0;
      for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ',') ++commas;
        if (line[i] == ';') ++semicolons;
        if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') ++doubled;
      }
      if (doubled >= commas && doubled >= semicolons)
        separator = 0;
      else
        separator = commas > semicolons ? ',' : ';';
    }
  }
  std::string_view rest(line);
  // Takes one field off the front of rest. Nothing left is an empty field and counts as success,
  // so a line with one term yields an empty translation; a missing closing quote is the case that
  // fails.
  auto readField = [&](AnsiString& field) -> bool {
    field.clear();
    if (rest.empty()) return true;
    if (rest.front() == '"') {
      rest.remove_prefix(1);
      for (;;) {
        const std::size_t q = rest.find('"');
        if (q == std::string_view::npos) return false;  // no closing quote
        field.append(rest.substr(0, q));
        rest.remove_prefix(q + 1);
        // With a separator, a doubled quote is a literal quote: "a""b" reads as a"b. Without one,
        // the second quote opens the next field, so the field ends here.
        if (separator != 0 && !rest.empty() && rest.front() == '"') {
          rest.remove_prefix(1);
          field.push_back('"');
          continue;
        }
        break;
      }
      if (separator != 0 && !rest.empty()) rest.remove_prefix(1);
      return true;
    }
    if (separator == 0) {
      field.assign(rest);
      rest = {};
      return true;
    }
    const std::size_t s = rest.find(separator);
    if (s == std::string_view::npos) {
      field.assign(rest);
      rest = {};
    } else {
      field.assign(rest.substr(0, s));
      rest.remove_prefix(s + 1);
    }
    return true;
  };
  bool ok = readField(native) && readField(translation);
  // A one-letter word class stands between the terms; a last field of one
  // letter (side-by-side "a""b") is the translation itself.
  if (ok && translation.size() <= 1 && !rest.empty()) ok = readField(translation);
  if (!ok) {
    native.clear();
    translation.clear();
  }
  return ok;
}

AnsiString TGsCsvFile::LanguageFromFileName(const std::string& fileName) {
  std::error_code ec;
  if (fileName.empty() || !std::filesystem::exists(fileName, ec)) return {};
  std::string name = std::filesystem::path(fileName).filename().string();
  name = AsciiLowerCase(name.substr(0, 2));
  static const std::pair<const char*, const char*> kMap[] = {
      {"br", "pt_BR"}, {"eu", "pt_PT"}, {"du", "nl"}, {"fn", "fi"}, {"ge", "de"},    {"gr", "el"},
      {"jp", "ja"},    {"sc", "zh_CN"}, {"tc", "zh_TW"}, {"sp", "es"}, {"sw", "sv"}, {"tu", "tr"}};
  for (const auto& [pair, code] : kMap)
    if (name == pair) return code;
  return name;
}

// ---------------------------------------------------------------------------
// TGsBtrFile

TGsBtrFile::TGsBtrFile() : xml_(std::make_unique<TGsXmlFile>()) {
  xml_->OnTag = [this](TGsXmlFile& sender, TGsXmlTag& tag, TGsXmlTagAction& action) {
    int a = action;
    HandleTag(sender, tag, a);
    action = static_cast<TGsXmlTagAction>(a);
  };
}

TGsBtrFile::~TGsBtrFile() = default;

WideString TGsBtrFile::Unquote(const WideString& value) {
  WideString v = value;
  if (!v.empty() && v.front() == u'"') {
    v.erase(0, 1);
    if (!v.empty() && v.back() == u'"') v.pop_back();
  } else if (!v.empty() && v.front() == u'\'') {
    v.erase(0, 1);
    if (!v.empty() && v.back() == u'\'') v.pop_back();
  } else if (v.compare(0, 4, u"#39'") == 0) {
    v.erase(0, 4);
    // The closing form is four characters long: #39'abc'#39 loses the first four, leaving abc'#39,
    // then the last four, leaving abc. The minimum keeps a shorter rest from wrapping the
    // subtraction.
    if (!v.empty() && v.back() == u'9') v.erase(v.size() - std::min<std::size_t>(4, v.size()));
  }
  return v;
}

bool TGsBtrFile::Read(const std::string& fileName, bool headerOnly) {
  // Set before loading, since HandleTag reads it and fills Languages while LoadFromFile runs. The
  // completeness check also comes first, so a truncated file raises before a handler has received
  // anything.
  HeaderOnly = headerOnly;
  Languages.Clear();
  CheckXmlComplete(fileName);
  xml_->Cancelled = false;
  const bool result = xml_->LoadFromFile(fileName);
  return result && !xml_->Cancelled;
}

int TGsBtrFile::ReadPercent() const { return xml_->ReadPercent(); }

// Handles two elements and ignores the rest. The header puts the base language at index 0 and the
// target locales after it in file order; a string element then pairs its nth translation with
// language n.
void TGsBtrFile::HandleTag(TGsXmlFile& sender, TGsXmlTag& start, int& action) {
  if (start.Name == u"HEAD") {
    TGsXmlTag& head = *sender.CurrentTag();
    // "country language" in the locale elements.
    auto languageOf = [](const WideString& text) {
      // The country stands before the blank: US EN gives en_US.
      const AnsiString t = WideToUtf8(text);
      const std::size_t blank = t.find(' ');
      AnsiString country = blank == AnsiString::npos ? t : t.substr(0, blank);
      AnsiString language = blank == AnsiString::npos ? AnsiString() : t.substr(blank + 1);
      language = AsciiLowerCase(language);
      country = AsciiUpperCase(country);
      return TGsProjectLanguage::CreateFromCode(country.empty() ? language : language + "_" + country);
    };
    // A header without a base locale falls back to en, so index 0 is taken and the targets still
    // start at 1.
    TGsXmlTag* base = head.FindTag(u"BASE-LOCALE", -1);
    if (base)
      Languages.AddCopy(*languageOf(base->Value), true);
    else
      Languages.AddCopy(*TGsProjectLanguage::CreateFromCode("en"), true);
    for (int i = 0; i < head.ChildCount(); ++i) {
      TGsXmlTag* c = head.GetChild(i);
      if (c->Name == u"TARGET-LOCALE") Languages.AddCopy(*languageOf(c->Value), true);
    }
    if (OnHeader) OnHeader(*this, Languages);
    if (HeaderOnly) action = taStop;
    return;
  }
  if (start.Name != u"STRING") return;
  TGsXmlTag& element = *sender.CurrentTag();
  TGsXmlTag* original = element.FindTag(u"ORIGINAL", -1);
  if (!original) return;
  const WideString source = Unquote(original->Value);
  const AnsiString baseCode = Languages.Count() > 0 ? GetCultureBaseCode(*Languages.GetLanguage(0)) : AnsiString();
  bool stop = false;
  int index = 0;
  for (int i = 0; i < element.ChildCount(); ++i) {
    TGsXmlTag* c = element.GetChild(i);
    if (c->Name != u"TRANSLATION") continue;
    ++index;
    // A translation beyond the header's target locales has no language.
    const AnsiString targetCode =
        index < Languages.Count() ? GetCultureBaseCode(*Languages.GetLanguage(index)) : AnsiString();
    // The stop flag is acted on after the loop, so the handler still receives the remaining
    // translations of this element.
    if (OnTranslation) OnTranslation(*this, index, source, baseCode, Unquote(c->Value), targetCode, stop);
  }
  if (stop) action = taStop;
}

// ---------------------------------------------------------------------------
// TGsGsdFile

void TGsGsdFile::Open(const std::string& fileName) { OpenBytes(ReadFileBytes(fileName), fileName); }

void TGsGsdFile::OpenBytes(std::string bytes, const std::string& source) {
  bytes_ = std::move(bytes);
  reader_ = ByteReader(ByteSpan(reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size()), source);
  if (bytes_.size() < 3 || bytes_.compare(0, 3, "GSD") != 0)
    throw EFormatError(source, 0, "header", LoadResString(SNotValidGsdStream));
  if (!reader_.HasBytesAt(0, kHeaderSize))
    throw EFormatError(source, bytes_.size(), "header", LoadResString(SNotValidGsdStream));
  // The version is needed first because it moves the string form: byte 7 in version 1, byte 5 in
  // others.
  version_ = reader_.U8At(3, "version");
  bigEndian_ = reader_.U8At(4, "byte order") == 0;
  ansi_ = reader_.U8At(version_ == 1 ? 7 : 5, "string form") != 0;
  extras_ = reader_.U8At(6, "entry extras");
  auto u16 = [&](std::size_t at, const char* what) {
    return bigEndian_ ? reader_.U16BEAt(at, what) : reader_.U16LEAt(at, what);
  };
  auto u32 = [&](std::size_t at, const char* what) {
    return bigEndian_ ? reader_.U32BEAt(at, what) : reader_.U32LEAt(at, what);
  };
  languageCount_ = u16(12, "language count");
  languageOffset_ = u32(14, "language offset");
  entryCount_ = u16(18, "entry count");
  firstCodePage_ = 0;
  if (languageCount_ > 0) {
    // Reading the first record is the way to its code page; the seek after it puts the reader back
    // at the table, so a following ReadLanguage returns the first language again.
    firstCodePage_ = LanguageAt(0).GetCodePage();
    SeekLanguages();
  }
}

void TGsGsdFile::Close() {
  bytes_.clear();
  reader_ = ByteReader();
}

void TGsGsdFile::SeekLanguages() {
  if (languageOffset_ == 0)
    throw EFormatError(reader_.Source(), 14, "language offset", LoadResString(SInvalidLanguageOffset));
  reader_.Seek(languageOffset_, "language table");
}

void TGsGsdFile::Track(std::size_t before) {
  if (inRecord_) remaining_ -= static_cast<std::int64_t>(reader_.Position() - before);
}

std::uint8_t TGsGsdFile::ReadByte() {
  const std::size_t before = reader_.Position();
  const std::uint8_t b = reader_.ReadU8("byte");
  Track(before);
  return b;
}

std::uint16_t TGsGsdFile::ReadWord(const char* what) {
  const std::size_t before = reader_.Position();
  const std::uint16_t w = bigEndian_ ? reader_.ReadU16BE(what) : reader_.ReadU16LE(what);
  Track(before);
  return w;
}

// Consumes two characters whatever the code's length: two bytes in ANSI form, two words otherwise.
// The words are tracked by ReadWord, so the ANSI branch alone calls Track.
AnsiString TGsGsdFile::ReadCode() {
  AnsiString code;
  if (ansi_) {
    const std::size_t before = reader_.Position();
    code = reader_.ReadString(2, "code");
    Track(before);
  } else {
    WideString w;
    w.push_back(static_cast<char16_t>(ReadWord("code")));
    w.push_back(static_cast<char16_t>(ReadWord("code")));
    code = WideToAnsiCP(w, 0);
  }
  // A shorter code is padded with NULs: a leading NUL means no code, and a later one cuts the
  // text.
  if (code.empty() || code[0] == 0) return {};
  const std::size_t nul = code.find('\0');
  return nul == AnsiString::npos ? code : code.substr(0, nul);
}

void TGsGsdFile::ReadRawString(std::string& bytes, WideString& units, const char* what) {
  bytes.clear();
  units.clear();
  const std::uint16_t count = ReadWord(what);
  // Taken after the count, which ReadWord has already tracked; an earlier mark would charge those
  // two bytes twice.
  const std::size_t before = reader_.Position();
  if (ansi_) {
    bytes = reader_.ReadString(count, what);
  } else {
    // The count is checked against the bytes left before anything is read.
    if (!reader_.HasBytesAt(reader_.Position(), static_cast<std::size_t>(count) * 2))
      reader_.Skip(static_cast<std::size_t>(count) * 2, what);  // raises with the offset
    units.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i)
      units.push_back(static_cast<char16_t>(bigEndian_ ? reader_.ReadU16BE(what) : reader_.ReadU16LE(what)));
  }
  Track(before);
}

WideString TGsGsdFile::ReadText(std::uint32_t codePage) {
  std::string bytes;
  WideString units;
  ReadRawString(bytes, units, "string");
  return ansi_ ? AnsiToWideCP(bytes, codePage) : units;
}

// Reads strings to move past them: extras_ 1 skips two, 2 or 3 skips one, other values none.
void TGsGsdFile::SkipExtras() {
  if (extras_ == 1 || extras_ == 3) ReadText(0);
  if (extras_ == 1 || extras_ == 2) ReadText(0);
}

// Fills and returns the one language_ member, so the next call overwrites the result; copy what
// must be kept. Fields are read strictly in file order, and those without a use are read just to
// advance.
TGsProjectLanguage& TGsGsdFile::ReadLanguage() {
  const std::size_t recordStart = reader_.Position();
  inRecord_ = false;
  std::size_t recordEnd = 0;
  if (version_ >= 3) {
    const std::uint16_t length = ReadWord("record length");
    // The length includes its own two bytes: a record at 100 with length 80 has 78 left and ends
    // at 180. inRecord_ is switched on after the length is read, so Track does not charge it.
    remaining_ = static_cast<std::int64_t>(length) - 2;
    recordEnd = recordStart + length;
    inRecord_ = true;
  }
  language_.Clear();
  language_.SetPrimaryLanguageId(ReadWord("primary language id"));
  if (version_ >= 2) {
    const AnsiString code = ReadCode();
    language_.SetLanguageCode(code);
    if (language_.GetPrimaryLanguageId() == 0 || code.empty()) language_.SetLanguageCode(AnsiString());
  }
  const std::uint16_t sub = ReadWord("sublanguage id");
  language_.SetSubLanguageId(sub);
  if (version_ >= 2) {
    const AnsiString country = ReadCode();
    language_.SetCountryCode(sub == 0 ? AnsiString() : country);
  }
  ReadText(0);
  if (version_ >= 2) ReadText(0);
  if (version_ >= 3) ReadWord("reserved");
  const std::uint16_t codePage = ReadWord("code page");
  language_.SetCodePage(codePage);
  ReadByte();
  language_.LocalizedName = ReadText(0);
  // The native name is in the record's own code page, which is why that is read before the names.
  language_.NativeName = ReadText(codePage);
  ReadText(0);
  ReadByte();
  // Passes over trailing bytes of a longer record, so that the next one starts at its length word.
  if (inRecord_ && remaining_ > 0) reader_.Seek(recordEnd, "language record");
  inRecord_ = false;
  language_.CompleteDefaults();
  return language_;
}

// Records vary in length and have no index, so the ones before the wanted one are read from the
// table's start and dropped. The call moves the reader and overwrites language_.
TGsProjectLanguage& TGsGsdFile::LanguageAt(int index) {
  SeekLanguages();
  for (int i = 0; i < index; ++i) ReadLanguage();
  return ReadLanguage();
}

// ---------------------------------------------------------------------------
// Language codes and fields

TGsLanguageCode::TGsLanguageCode() : Language(std::make_unique<TGsProjectLanguage>()) {}

TGsLanguageCode::TGsLanguageCode(const TGsProjectLanguage* language, const AnsiString& code)
    : Language(language ? language->CloneLanguage() : std::make_unique<TGsProjectLanguage>()), Code(code) {}

void TGsLanguageCode::Assign(const TGsObject& source) {
  const auto& other = GsCast<TGsLanguageCode>(source);
  Language = other.Language ? other.Language->CloneLanguage() : std::make_unique<TGsProjectLanguage>();
  Code = other.Code;
}

bool TGsLanguageCode::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TGsLanguageCode*>(&other);
  return o && Code == o->Code && Language && o->Language && Language->IsEqual(*o->Language);
}

AnsiString TGsLanguageCode::CodeOfKind(const TGsCulture& language, int kind) {
  switch (kind) {
    case lckLocaleId:
      return std::to_string(language.GetLcid());
    case lckOracle:
      return language.GetDefaultOracleLanguage();
    default:
      if (const auto* p = dynamic_cast<const TGsProjectLanguage*>(&language)) return p->GetFullLocaleCode();
      return GetCultureBaseCode(language);
  }
}

// The list owns the code; the returned pointer stays valid while the list grows, because the
// vector moves the owning pointers and not the objects.
TGsLanguageCode* TGsLanguageCodes::AddCode(std::unique_ptr<TGsLanguageCode> code) {
  items_.push_back(std::move(code));
  return items_.back().get();
}

TGsLanguageCode* TGsLanguageCodes::AddLanguageCode(const TGsProjectLanguage* language, const AnsiString& code) {
  return AddCode(std::make_unique<TGsLanguageCode>(language, code));
}

void TGsField::Assign(const TGsObject& source) {
  const auto& other = GsCast<TGsField>(source);
  Name = other.Name;
  Language = other.Language;
  Encoding = other.Encoding;
}

bool TGsField::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TGsField*>(&other);
  return o && Name == o->Name && Language == o->Language && Encoding == o->Encoding;
}

// An empty name means no column is assigned and gives an empty text. Bytes marked with exactly
// utf-8 are decoded directly; other spellings go through CodePageFromName.
WideString TGsField::ReadValue(const IGsRecord& record) const {
  if (Name.empty()) return {};
  const AnsiString value = record.FieldAsText(Name);
  if (Encoding == "utf-8") return Utf8ToWide(value);
  return AnsiToWideCP(value, CodePageFromName(Encoding));
}

}  // namespace gs
