#include "targets/other/text/key_target.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "foundation/file_utils.h"
#include "foundation/string_utils.h"
#include "foundation/text_file.h"
#include "foundation/xml_parser.h"
#include "project/document/document.h"
#include "project/model/links.h"
#include "project/targets/targets.h"
#include "project/document/task.h"
#include "platform/exception.h"
#include "platform/ascii_text.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/other/text/ini_target_strings.h"

namespace gs {

namespace {

WideString KeyCurrentLanguageName(const TTarget& target) {
  TDocument* doc = target.GetDocument();
  TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  return language ? language->GetDisplayName(false) : WideString();
}

// The next field from the 1-based position pos, which ends past the
// field's separator (and, in a quote mode, the opening quote after it).
void KeyLineNextField(std::u16string_view text, char16_t separator, char16_t quote, std::size_t& pos,
                      WideString& field) {
  field.clear();
  const std::size_t size = text.size();
  if (size == 0 || pos > size + 1) return;
  if (pos < 1) pos = 1;
  if (pos == 1 && quote) pos = 2;  // taken to be the opening quote
  const std::size_t start = pos;
  // The field ends at a separator (0-based i) with, in a quote mode, a
  // quote on both sides.
  const char16_t* const data = text.data();
  std::size_t i = start - 1;
  if (!quote) {
    i = xml_scan::FindUnit(data, i, size, separator);
  } else {
    for (;; ++i) {
      i = xml_scan::FindUnit(data, i, size, separator);
      if (i == size || (i > 0 && data[i - 1] == quote && i + 1 < size && data[i + 1] == quote)) break;
    }
  }
  pos = i + 1;
  std::u16string_view token;
  if (pos > start && start <= size) token = text.substr(start - 1, pos - start);
  if (!quote) {
    field.assign(token);
    pos += 1;
    return;
  }
  if (!token.empty()) token.remove_suffix(1);  // the closing quote
  // Each quote is kept and the character after it goes, doubled quote or
  // not: the text is copied a run at a time up to each quote, into a field
  // made as long as the token and cut to what was copied.
  field.resize(token.size());
  char16_t* const out = field.data();
  std::size_t written = 0;
  std::size_t from = 0;
  for (;;) {
    const std::size_t q = xml_scan::FindUnit(token.data(), from, token.size(), quote);
    const std::size_t end = q == token.size() ? q : q + 1;
    std::char_traits<char16_t>::copy(out + written, token.data() + from, end - from);
    written += end - from;
    if (q == token.size()) break;
    from = q + 2;
    if (from >= token.size()) break;
  }
  field.resize(written);
  pos += 2;  // over the separator and the next opening quote
}

}  // namespace

void SplitKeyLine(std::u16string_view line, char16_t separator, TGsQuoteType quote, TKeyLineFields& fields) {
  const auto q = static_cast<char16_t>(static_cast<unsigned char>(QuoteChar(quote)));
  std::size_t pos = 1;
  KeyLineNextField(line, separator, q, pos, fields.Key);
  KeyLineNextField(line, separator, q, pos, fields.Native);
  fields.Rest = {};
  if (line.empty()) return;
  if (pos == 1) {
    fields.Rest = line;
    return;
  }
  // 1-based: the separator that ended the native text.
  const std::size_t from = std::max<std::size_t>(q ? pos - 2 : pos - 1, 1);
  if (from <= line.size()) fields.Rest = line.substr(from - 1);
}

bool ReadQuotedField(std::u16string_view line, std::size_t& pos, char16_t delimiter, char16_t quote,
                     TQuotedField& field) {
  constexpr std::size_t npos = std::u16string_view::npos;
  field.Text.clear();
  field.Quoted = false;
  const std::size_t start = std::min(pos, line.size());
  std::size_t i = start;
  if (i < line.size() && line[i] == quote) {
    field.Quoted = true;
    ++i;
    for (;;) {
      const std::size_t q = line.find(quote, i);
      if (q == npos) {
        // Not closed on this line: the rest of the line is the field.
        field.Text.append(line.substr(i));
        i = line.size();
        break;
      }
      field.Text.append(line.substr(i, q - i));
      if (q + 1 < line.size() && line[q + 1] == quote) {
        field.Text.push_back(quote);
        i = q + 2;
        continue;
      }
      i = q + 1;
      break;
    }
    // What stands between the closing quote and the delimiter is kept with
    // the field, so nothing of the line is lost.
    const std::size_t d = line.find(delimiter, i);
    const std::size_t end = d == npos ? line.size() : d;
    field.Text.append(line.substr(i, end - i));
    i = end;
  } else {
    const std::size_t d = line.find(delimiter, i);
    i = d == npos ? line.size() : d;
    field.Text.assign(line.substr(start, i - start));
  }
  field.Raw = line.substr(start, i - start);
  if (i < line.size()) {
    pos = i + 1;
    return true;
  }
  pos = line.size();
  return false;
}

bool QuotedFieldOpen(std::u16string_view record, char16_t delimiter, char16_t quote) {
  bool fieldStart = true;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char16_t c = record[i];
    if (fieldStart && c == quote) {
      // Inside the quotes up to one that is not doubled.
      for (++i;; i += 2) {
        i = record.find(quote, i);
        if (i == std::u16string_view::npos) return true;
        if (i + 1 >= record.size() || record[i + 1] != quote) break;
      }
      fieldStart = false;
      continue;
    }
    fieldStart = c == delimiter;
  }
  return false;
}

WideString WriteQuotedField(const WideString& text, bool quoted, char16_t delimiter, char16_t quote) {
  const char16_t special[] = {delimiter, quote, u'\r', u'\n'};
  if (!quoted && text.find_first_of(std::u16string_view(special, 4)) == WideString::npos) return text;
  WideString out;
  out.reserve(text.size() + 2);
  out.push_back(quote);
  for (char16_t c : text) {
    out.push_back(c);
    if (c == quote) out.push_back(quote);
  }
  out.push_back(quote);
  return out;
}

// ---------------------------------------------------------------------------
// TKeyNode

const TBitmap* TKeyNode::GetBitmap() const { return DataFormatBitmap("Key"); }

// ---------------------------------------------------------------------------
// TKeyTarget

TKeyTarget::TKeyTarget() : options_(std::make_unique<TBaseTextFileOptions>()) {}

TKeyTarget::~TKeyTarget() { FreeLinks(); }

void TKeyTarget::SetDefaults() {
  TFilesTarget::SetDefaults();
  options_->SetDefaults();
}

// The file's layout is written onto the target's own element.
const TGsFieldTable* TKeyTarget::GetFieldTable() const {
  static const TGsFieldHooks options{
      [](const TGsObject& o, TGsXmlAttributes& a) { static_cast<const TKeyTarget&>(o).options_->WriteAttributes(a); },
      [](TGsObject& o, const TGsXmlAttributes& a) { static_cast<TKeyTarget&>(o).options_->ReadFromAttributes(a); },
      [](TGsObject& o, const TGsObject& s) {
        static_cast<TKeyTarget&>(o).SetOptions(*static_cast<const TKeyTarget&>(s).options_);
      },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TKeyTarget&>(a).options_->IsEqual(*static_cast<const TKeyTarget&>(b).options_);
      },
      [](TGsObject& o) { static_cast<TKeyTarget&>(o).options_->SetDefaults(); },
      [](TGsObject& o) {
        TBaseTextFileOptions& options = *static_cast<TKeyTarget&>(o).options_;
        GsSetFieldsNonDefault(options.GetFieldTable(), options);
      },
  };
  static const TGsPersistentField fields[] = {GsHookField(u"options", &options)};
  static const TGsFieldTable table{TFilesTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

const TBitmap* TKeyTarget::GetBitmap() const { return DataFormatBitmap("Key"); }

const TFileData& TKeyTarget::GetFileType(int index) const {
  static const char* const kExtensions[] = {"txt", "csv"};
  if (index == 0 || index == 1)
    for (const TFileData& data : FileTypeTable)
      if (std::strcmp(data.Extensions, kExtensions[index]) == 0) return data;
  throw Exception(WideString(u"No file type of index ") + Utf8ToWide(std::to_string(index)));
}

void TKeyTarget::FileNameChanged() {
  TFilesTarget::FileNameChanged();
  const std::string& name = GetFileName();
  const std::string extension = std::filesystem::path(name).extension().string();
  if (!SameAsciiText(extension, ".csv")) return;
  if (!options_->IsEqual(TBaseTextFileOptions())) return;
  TBaseTextFileOptions options;
  AnsiString comment;
  TGsQuoteType detected = qtNone;
  try {
    TBaseTextFileOptions::Detect(name, options.Delimiter, comment, detected);
  } catch (const std::exception&) {
    // An unreadable file keeps the comma; the scan reports the file.
  }
  if (options.Delimiter == '\t' || options.Delimiter == 0) options.Delimiter = ',';
  options.Quote = detected == qtSingle ? qtSingle : qtDouble;
  SetOptions(options);
}

WideString TKeyTarget::GetKindName() const { return LoadResString(SKeyFileKind); }

void TKeyTarget::BeginTask() {
  countedLines_ = 0;
  if (TTask* task = GlobalTask()) task->WriteLine({});
}

std::string TKeyTarget::LocateFile(const std::string& folder, const std::string& fileName, int kind) {
  if (kind != 2) return {};
  return FindInputFile(folder, GetFileMasks(), {}, fileName);
}

void TKeyTarget::CountFile(const std::string& fileName, bool) {
  const int lines = CountFileLines(fileName);
  countedLines_ += lines;
  AddWork(lines);
}

void TKeyTarget::SetOptions(const TBaseTextFileOptions& options) {
  if (options_->IsEqual(options)) return;
  options_->Assign(options);
  Modified();
}

void TKeyTarget::ProcessFile(const std::string& fileName, bool build) {
  TFilesTarget::ProcessFile(fileName, build);
  TTask* task = GlobalTask();
  const WideString languageName = KeyCurrentLanguageName(*this);
  std::string output;
  if (build) {
    output = LocalizedFile().GetFileNameFor(fileName, false);
    task->WriteCreatingVersion(fileName, output, false, languageName);
  } else {
    task->WriteScanning(fileName, false);
  }
  // Rows of keys that several files share are counted once per file, so
  // the room is an upper bound; only its size class matters.
  ReserveLinks(countedLines_);
  TKeyScanner scanner(*this);
  scanner.Open(this, fileName, 1, output);
  {
    // The rows are links of the target itself; no node moves.
    const TTargetReadScope scope(*this);
    scanner.Scan();
  }
  const std::vector<WideString> errors = scanner.UnencodableMessages(fileName, languageName);
  if (errors.empty()) {
    task->Ok();
  } else {
    task->Failed();
    for (const WideString& error : errors) task->Error(error);
  }
  for (const auto& found : scanner.DelimiterInTexts)
    task->Warning(Format(SKeyDelimiterInText, {Utf8ToWide(fileName), found.Line, found.Key, languageName}));
}

// ---------------------------------------------------------------------------
// TKeyScanner

bool TKeyScanner::SkipComment() {
  std::u16string_view rest = LineView();
  if (rest.size() < 2 || rest[0] != u'/' || rest[1] != u'/') return false;
  WideString comment;
  ConsumeLine(true, comment);
  return true;
}

// A quote inside the text is doubled, so the line reads back as written.
WideString TKeyScanner::Quoted(const WideString& text) const {
  const TGsQuoteType quote = target_.Options().Quote;
  return WideQuoteStr(WideDoubleQuoteChars(text, quote), quote);
}

void TKeyScanner::ReadLineNotingBreak(bool append) {
  // The input's break style gathers the breaks of every line read; it is
  // emptied for this one line so that its own break shows, then restored.
  const int style = Input ? Input->LineBreakStyle() : 0;
  if (Input) Input->SetLineBreakStyle(0);
  if (append)
    AppendNextLine();
  else
    ReadLine();
  if (!Input) return;
  const int own = Input->LineBreakStyle();
  lineBreak_ = own == 1 ? u"\n" : own == 2 ? u"\r" : own == 3 ? u"\r\n" : u"";
  Input->SetLineBreakStyle(style | own);
  if (Output) Output->SetLineBreakStyle(Input->LineBreakStyle());
}

void TKeyScanner::ScanQuotedLine(bool building, char16_t delimiter, char16_t quote) {
  WideString& line = record_;
  ConsumeLine(false, line);
  // A quoted field holds the line breaks up to its closing quote (RFC 4180):
  // the record takes the next lines, each with the break it had.
  while (!Eof() && !lineBreak_.empty() && QuotedFieldOpen(line, delimiter, quote)) {
    line += lineBreak_;
    ReadLineNotingBreak(true);
    ++LineCount;
    WideString more;
    ConsumeLine(false, more);
    line += more;
  }
  std::size_t pos = 0;
  TQuotedField& key = keyField_;
  TQuotedField& native = nativeField_;
  native.Text.clear();
  native.Raw = {};
  native.Quoted = false;
  const bool more = ReadQuotedField(line, pos, delimiter, quote, key);
  if (key.Text.empty()) {
    // A line whose first field is empty names no row: it stays as it is.
    Emit(line);
    return;
  }
  std::size_t rest = line.size();
  if (more && ReadQuotedField(line, pos, delimiter, quote, native)) rest = pos - 1;
  TStringLink* link = target_.FindOrCreateStringLink(key.Text);
  link->SetName(key.Text);
  link->SetNative(native.Text);
  if (!building) return;
  // The key and everything after the native are written as they stood; the
  // native field only changes when its text does.
  Emit(WideString(key.Raw));
  const WideString display = link->GetDisplayText();
  if (more || !display.empty()) {
    Emit(WideString(1, delimiter));
    if (more && display == native.Text)
      Emit(WideString(native.Raw));
    else
      EmitText(native.Text, WriteQuotedField(display, native.Quoted, delimiter, quote));
  }
  Emit(WideString(std::u16string_view(line).substr(rest)));
}

void TKeyScanner::DoScan() {
  TTask* task = GlobalTask();
  const TBaseTextFileOptions& options = target_.Options();
  const auto delimiter = static_cast<char16_t>(static_cast<unsigned char>(options.Delimiter));
  const auto quote = static_cast<char16_t>(static_cast<unsigned char>(QuoteChar(options.Quote)));
  // Kept from line to line, so their room is reused.
  WideString line;
  TKeyLineFields fields;
  // Whether the document builds does not change while the file is read.
  const bool building = IsBuilding();
  while (!Eof() && !task->IsCancelled()) {
    if (quote)
      ReadLineNotingBreak(false);
    else
      ReadLine();
    SkipBlanks();
    if (!LineEmpty() && quote) {
      ScanQuotedLine(building, delimiter, quote);
    } else if (!LineEmpty()) {
      if (building) {
        // The rest of the line is written after the row is made: it is
        // split from a copy of the line.
        ConsumeLine(false, line);
        SplitKeyLine(line, delimiter, options.Quote, fields);
      } else {
        // While only scanning, the key and the native are all that is
        // kept: the line is split where it lies.
        SplitKeyLine(LineView(), delimiter, options.Quote, fields);
        fields.Rest = {};
        Skip(std::u16string_view::npos, false);
      }
      const WideString& key = fields.Key;
      if (key.empty()) {
        // A line whose first field is empty names no row: it stays as it is.
        Emit(line);
        Skip(std::u16string_view::npos, true);
        EndLine();
        continue;
      }
      TStringLink* link = target_.FindOrCreateStringLink(key);
      link->SetName(key);
      link->SetNative(fields.Native);
      if (building) {
        const WideString display = link->GetDisplayText();
        if (options.Quote == qtNone && display.find(delimiter) != WideString::npos)
          DelimiterInTexts.push_back({key, LineCount});
        Emit(Quoted(key));
        Emit(WideString(1, delimiter));
        EmitText(fields.Native, Quoted(display));
        Emit(fields.Rest);
      }
    }
    Skip(std::u16string_view::npos, true);
    EndLine();
  }
}

// ---------------------------------------------------------------------------

void RegisterKeyTarget() {
  static const bool once = [] {
    RegisterNode<TKeyNode>();
    RegisterTarget<TKeyTarget>();
    return true;
  }();
  (void)once;
}

}  // namespace gs
