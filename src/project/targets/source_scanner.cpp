#include "project/targets/source_scanner.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "foundation/code_pages.h"
#include "foundation/string_utils.h"
#include "platform/ascii_text.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/system_code_page.h"
#include "project/targets/scanner_strings.h"

namespace gs {

namespace {

bool SourceStartsWith(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}


bool IsSourceHexDigit(WideChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
int SourceHexValue(WideChar c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return c - u'A' + 10;
}
bool IsDigit(WideChar c) { return c >= u'0' && c <= u'9'; }
bool IsOctal(WideChar c) { return c >= u'0' && c <= u'7'; }
bool IsLineBreak(WideChar c) { return c == u'\r' || c == u'\n'; }
bool IsIdentifierChar(WideChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || IsDigit(c) || c == u'_';
}
// The white space a look-ahead for a joined literal passes.
bool IsJoinSpace(WideChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x00A0; }

// The character a code of the Basic and Pascal forms stands for: a byte of
// the system's ANSI code page; codes beyond a byte are the character itself.
WideString CharacterOfCode(int code) {
  if (code < 0 || code > 0xFFFF) return WideString();
  if (code > 0xFF) return WideString(1, static_cast<WideChar>(code));
  if (code < 0x80) return WideString(1, static_cast<WideChar>(code));
  return AnsiToWideCP(AnsiString(1, static_cast<char>(code)), static_cast<std::uint32_t>(SystemAnsiCodePage()));
}

}  // namespace

// ---------------------------------------------------------------------------
// TSourceSegmentList

WideString TSourceSegmentList::AddString(const TSourceSegment& segment) {
  Segments.push_back(segment);
  return Translate ? Translate(segment) : segment.Text;
}

std::vector<WideString> TSourceSegmentList::DistinctStrings() const {
  std::vector<WideString> result;
  std::unordered_set<WideString> seen;
  for (const TSourceSegment& s : Segments)
    if (!s.IsCode && seen.insert(s.Text).second) result.push_back(s.Text);
  return result;
}

int TSourceSegmentList::StringCount() const {
  int n = 0;
  for (const TSourceSegment& s : Segments)
    if (!s.IsCode) ++n;
  return n;
}

// ---------------------------------------------------------------------------
// TSourceScanner

TSourceScanner::TSourceScanner() : SourceCode(std::make_unique<TSourceCode>()) {}

TSourceScanner::~TSourceScanner() = default;

void TSourceScanner::SetSourceCode(const TSourceCode& definition) { SourceCode->Assign(definition); }

void TSourceScanner::SetSink(ISourceSegmentSink* sink) {
  if (!sink) {
    OnCode = nullptr;
    OnString = nullptr;
    OnLine = nullptr;
    return;
  }
  OnCode = [sink](TSourceScanner& s, const WideString& name, const WideString& code) {
    TSourceSegment segment;
    segment.Name = name;
    segment.IsCode = true;
    segment.Text = code;
    segment.Position = s.SegmentPosition();
    sink->AddCode(segment);
  };
  OnString = [sink](TSourceScanner& s, const WideString& name, const WideString& text, const WideString& comment,
                    WideChar quote, int maxChars, int maxPixels, WideString& translation) {
    TSourceSegment segment;
    segment.Name = name;
    segment.IsCode = false;
    segment.Text = text;
    segment.Quote = quote;
    segment.Comment = comment;
    segment.MaxChars = maxChars;
    segment.MaxPixels = maxPixels;
    segment.Position = s.SegmentPosition();
    translation = sink->AddString(segment);
  };
  if (sink->WantsHeaderLines())
    OnLine = [sink](TSourceScanner&, const WideString& line) { return sink->IsHeaderLine(line); };
  else
    OnLine = nullptr;
}

WideString TSourceScanner::NextSegmentName() { return Format(u"%d", {SegmentCounter++}); }

void TSourceScanner::AddPendingCode(const WideString& code, const TScanPosition& at) {
  if (code.empty()) return;
  if (PendingCode.empty()) pendingStart_ = at;
  PendingCode += code;
}

void TSourceScanner::ReportCode() {
  if (PendingCode.empty()) return;
  WideString code;
  code.swap(PendingCode);
  ReportCodeSegment(code, pendingStart_);
}

void TSourceScanner::ReportCodeSegment(const WideString& code, const TScanPosition& at) {
  segmentPosition_ = at;
  OnCode(*this, NextSegmentName(), code);
}

void TSourceScanner::DoScan() {
  if (!OnCode) throw Exception(SSourceScannerOnCodeNotAssigned);
  if (!OnString) throw Exception(SSourceScannerOnStringNotAssigned);
  Input->SetKeepLineBreaks(true);
  SegmentCounter = 0;
  PendingCode.clear();

  if (OnLine) {
    // The header lines the owner accepts are code; the first one it refuses
    // stays in the buffer and is scanned as usual.
    while (!Eof() && LineEmpty()) {
      AppendNextLine();
      const WideString line(LineView());
      if (!OnLine(*this, line)) break;
      const TScanPosition at = Position();
      WideString code;
      ConsumeLine(true, code);
      AddPendingCode(code, at);
    }
  }

  const WideString lineComment = SourceCode->GetLineComment();
  const WideString startComment = SourceCode->GetStartComment();
  const WideString endComment = SourceCode->GetEndComment();
  const bool isCpp = SourceCode->Language == sclCpp;
  const bool isJavaScript = SourceCode->Language == sclJavaScript;
  const bool isPascal = SourceCode->Language == sclPascal;
  lastSignificant_ = 0;
  lastWord_.clear();
  spaceSinceSignificant_ = false;
  WideString text;
  for (;;) {
    std::u16string_view v = GetLine();
    if (v.empty()) {
      if (Eof()) break;
      continue;
    }
    const TScanPosition at = Position();
    if (!lineComment.empty() && SourceStartsWith(v, lineComment)) {
      ConsumeLine(true, text);
      AddPendingCode(text, at);
      continue;
    }
    if (!startComment.empty() && SkipBlockComment(startComment, endComment)) continue;
    // Pascal has a second kind of block comment.
    if (isPascal && SkipBlockComment(u"(*", u"*)")) continue;
    if (isJavaScript) {
      // A template literal is code as a whole: a quote inside it starts no
      // string. A regular expression is code too.
      if (v.front() == u'`') {
        SkipTemplateLiteral(0);
        continue;
      }
      if (v.front() == u'/' && RegexAllowed() && SkipRegexLiteral()) continue;
    }
    if (!NoStrings && IsLiteralStart(0)) {
      HandleString();
      continue;
    }
    // The file name of an include is never a string.
    if (isCpp && SourceStartsWith(v, u"#include")) NoStrings = true;
    const WideChar c = ReadChar(true);
    AddPendingCode(WideString(1, c), at);
    if (isJavaScript) NoteCode(std::u16string_view(&c, 1));
  }
  ReportCode();
  FlushOutput(false);
}

bool TSourceScanner::SkipBlockComment(std::u16string_view start, std::u16string_view end) {
  if (!SourceStartsWith(LineView(), start)) return false;
  const TScanPosition at = Position();
  // The end is looked for behind the start, so "/*/" does not close; each
  // appended line is searched once, so a long comment costs its length.
  std::size_t from = start.size();
  std::size_t found;
  while ((found = LineView().find(end, from)) == std::u16string_view::npos && !Eof()) {
    const std::size_t size = LineView().size();
    from = std::max(from, size >= end.size() ? size - end.size() + 1 : std::size_t(0));
    AppendNextLine();
  }
  WideString text;
  Consume(found == std::u16string_view::npos ? -1 : static_cast<int>(found + end.size()), true, text);
  AddPendingCode(text, at);
  return true;
}

WideChar TSourceScanner::TakeCodeChar() {
  if (LineEmpty()) {
    if (Eof()) return 0;
    AppendNextLine();
    if (LineEmpty()) return 0;
  }
  const TScanPosition at = Position();
  const WideChar c = ReadChar(true);
  AddPendingCode(WideString(1, c), at);
  return c;
}

void TSourceScanner::NoteCode(std::u16string_view code) {
  for (WideChar c : code) {
    if (IsJoinSpace(c)) {
      spaceSinceSignificant_ = true;
      continue;
    }
    const bool wordChar = IsIdentifierChar(c) || c == u'$';
    const bool afterWord = IsIdentifierChar(lastSignificant_) || lastSignificant_ == u'$';
    if (!wordChar)
      lastWord_.clear();
    else if (afterWord && !spaceSinceSignificant_)
      lastWord_.push_back(c);
    else
      lastWord_.assign(1, c);
    lastSignificant_ = c;
    spaceSinceSignificant_ = false;
  }
}

bool TSourceScanner::RegexAllowed() const {
  const WideChar c = lastSignificant_;
  if (c == 0) return true;
  if (IsIdentifierChar(c) || c == u'$') {
    // After a name or a number a '/' divides, after these words it starts
    // an expression.
    static const std::unordered_set<WideString> kWords = {
        u"return", u"typeof", u"instanceof", u"in", u"of", u"new", u"delete", u"void",
        u"throw", u"case", u"do", u"else", u"yield", u"await"};
    return kWords.count(lastWord_) > 0;
  }
  return c != u')' && c != u']';
}

bool TSourceScanner::SkipRegexLiteral() {
  std::u16string_view v = LineView();
  bool inClass = false;
  std::size_t i = 1;
  for (;; ++i) {
    // A regular expression never runs over a line break; without its
    // closing slash on the line the '/' was something else.
    if (i >= v.size() || IsLineBreak(v[i])) return false;
    const WideChar c = v[i];
    if (c == u'\\') {
      ++i;
      if (i >= v.size() || IsLineBreak(v[i])) return false;
    } else if (c == u'[') {
      inClass = true;
    } else if (c == u']') {
      inClass = false;
    } else if (c == u'/' && !inClass) {
      break;
    }
  }
  ++i;
  while (i < v.size() && IsIdentifierChar(v[i])) ++i;  // the flags
  const TScanPosition at = Position();
  WideString code;
  Consume(static_cast<int>(i), true, code);
  AddPendingCode(code, at);
  // A literal is a value: a '/' after it divides.
  lastSignificant_ = u')';
  lastWord_.clear();
  return true;
}

// Nesting deeper than this is read flat: a backquote inside a substitution
// then ends nothing, which keeps hostile input from exhausting the stack.
constexpr int kMaxTemplateNesting = 64;

void TSourceScanner::SkipTemplateLiteral(int depth) {
  TakeCodeChar();  // the backquote
  for (;;) {
    const WideChar c = PeekChar(1);
    if (c == 0) break;
    TakeCodeChar();
    if (c == u'\\') {
      if (PeekChar(1) != 0) TakeCodeChar();
      continue;
    }
    if (c == u'`') break;
    if (c == u'$' && PeekChar(1) == u'{') {
      TakeCodeChar();
      SkipTemplateSubstitution(depth + 1);
    }
  }
  lastSignificant_ = u')';
  lastWord_.clear();
}

void TSourceScanner::SkipTemplateSubstitution(int depth) {
  int braces = 1;
  for (;;) {
    const WideChar c = PeekChar(1);
    if (c == 0) return;
    if (c == u'`' && depth < kMaxTemplateNesting) {
      SkipTemplateLiteral(depth);
      continue;
    }
    if (c == u'"' || c == u'\'') {
      SkipQuotedCode(c);
      continue;
    }
    TakeCodeChar();
    if (c == u'{') {
      ++braces;
    } else if (c == u'}' && --braces == 0) {
      return;
    }
  }
}

void TSourceScanner::SkipQuotedCode(WideChar quote) {
  TakeCodeChar();
  for (;;) {
    const WideChar c = PeekChar(1);
    if (c == 0 || IsLineBreak(c)) return;  // not closed on its line
    TakeCodeChar();
    if (c == u'\\') {
      if (PeekChar(1) != 0) TakeCodeChar();
    } else if (c == quote) {
      return;
    }
  }
}

void TSourceScanner::HandleString() {
  ReportCode();
  ClearConsumed();
  const TScanPosition at = Position();
  const WideChar opening = LineView().front();
  WideString text;
  ReadLiteral(text);
  // Every character consumed while reading: quotes, escapes and joining
  // characters included. A literal that keeps its text is written back as
  // this, exactly as it was read.
  const WideString raw = ConsumedText;
  // A literal is a value: a '/' after it divides.
  lastSignificant_ = u')';
  lastWord_.clear();
  if (text.empty() || HasExcludeTag()) {
    ReportCodeSegment(raw, at);
    Emit(raw);
    return;
  }
  FindCommentTag();
  const TSourceLiteralForm form = SourceCode->GetLiteralForm();
  const WideChar quote = (form == slfCustom || form == slfC) ? opening : SourceCode->GetStringQuote();
  WideString translation;
  segmentPosition_ = at;
  OnString(*this, NextSegmentName(), text, Comment, quote, MaxChars, MaxPixels, translation);
  if (!IsBuilding()) return;
  if (translation == text)
    Emit(raw);
  else
    Emit(LiteralOf(text, translation, quote, at));
}

WideString TSourceScanner::LiteralOf(const WideString& native, const WideString& translation, WideChar quote,
                                     const TScanPosition& at) {
  const WideString literal = SourceCode->QuoteString(translation, quote);
  if (!Output || Output->CanEncode(literal)) return literal;
  const TSourceCodeLanguage language = SourceCode->Language;
  if (language != sclJava && language != sclJavaScript && language != sclCSharp) {
    // The output is dropped at the end; the owner reports the text.
    UnencodableTexts.push_back({native, translation, at});
    return literal;
  }
  // These languages read \uXXXX in a literal, so what the output's
  // encoding lacks is written that way (a pair of surrogates as two).
  static const char16_t kHex[] = u"0123456789ABCDEF";
  WideString escaped;
  escaped.reserve(literal.size() + 16);
  for (std::size_t i = 0; i < literal.size();) {
    std::size_t n = 1;
    if (literal[i] >= 0xD800 && literal[i] <= 0xDBFF && i + 1 < literal.size() && literal[i + 1] >= 0xDC00 &&
        literal[i + 1] <= 0xDFFF)
      n = 2;
    const std::u16string_view piece(literal.data() + i, n);
    if (Output->CanEncode(piece)) {
      escaped += piece;
    } else {
      for (WideChar unit : piece) {
        escaped += u"\\u";
        for (int shift = 12; shift >= 0; shift -= 4) escaped.push_back(kHex[(unit >> shift) & 0xF]);
      }
    }
    i += n;
  }
  return escaped;
}

// ---------------------------------------------------------------------------
// Where literals start

bool TSourceScanner::IsBasicChrAt(std::size_t index, int* value) {
  std::u16string_view v = LineView();
  if (index >= v.size()) return false;
  // "MyChr(10)" is a call of another function.
  const WideChar before = index > 0 ? v[index - 1] : LastConsumed();
  if (IsIdentifierChar(before)) return false;
  std::u16string_view rest = v.substr(index);
  std::size_t open;
  if (StartsWithAsciiText(rest, u"chr("))
    open = 4;
  else if (StartsWithAsciiText(rest, u"chr$("))
    open = 5;
  else
    return false;
  const std::size_t close = rest.find(u')', open);
  if (close == std::u16string_view::npos) return false;
  const int n = StrToIntDef(rest.substr(open, close - open), 0);
  if (value) *value = n;
  return n != 0;
}

bool TSourceScanner::PascalNumberAt(std::size_t index, int& value, std::size_t& length) {
  std::u16string_view v = LineView();
  if (index >= v.size() || v[index] != u'#') return false;
  std::size_t i = index + 1;
  value = 0;
  if (i < v.size() && v[i] == u'$') {
    ++i;
    const std::size_t first = i;
    while (i < v.size() && IsSourceHexDigit(v[i]) && i - first < 4) value = value * 16 + SourceHexValue(v[i++]);
    if (i == first) return false;
  } else {
    const std::size_t first = i;
    while (i < v.size() && IsDigit(v[i]) && i - first < 5) value = value * 10 + (v[i++] - u'0');
    if (i == first) return false;
  }
  length = i - index;
  return true;
}

bool TSourceScanner::IsLiteralStart(std::size_t index) {
  std::u16string_view v = LineView();
  if (index >= v.size()) return false;
  const WideChar c = v[index];
  switch (SourceCode->GetLiteralForm()) {
    case slfBasic:
      return c == u'"' || ((c == u'C' || c == u'c') && IsBasicChrAt(index));
    case slfPascal: {
      if (c == u'\'') return true;
      int value = 0;
      std::size_t length = 0;
      return PascalNumberAt(index, value, length) && value > 0;
    }
    case slfCustom:
    case slfC: {
      const WideChar stringQuote = SourceCode->GetStringQuote();
      const WideChar charQuote = SourceCode->GetCharQuote();
      return (stringQuote && c == stringQuote) || (charQuote && c == charQuote);
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Reading forms

void TSourceScanner::ReadLiteral(WideString& text) {
  switch (SourceCode->GetLiteralForm()) {
    case slfC:
      ReadCLiterals(text);
      break;
    case slfBasic:
      ReadBasicLiterals(text);
      break;
    case slfPascal:
      ReadPascalLiterals(text);
      break;
    case slfCustom:
      ReadCustomLiterals(text);
      break;
  }
}

bool TSourceScanner::JoinNext(std::u16string_view joining, bool continuation) {
  int passedJoins = 0;
  int i = 1;
  for (;;) {
    const WideChar c = PeekChar(i);
    if (c == 0) return false;
    if (IsJoinSpace(c) || (continuation && c == u'_')) {
      ++i;
      continue;
    }
    if (CharInSet(c, joining)) {
      if (++passedJoins > 1) return false;
      ++i;
      continue;
    }
    break;
  }
  if (!IsLiteralStart(static_cast<std::size_t>(i - 1))) return false;
  for (int k = 1; k < i; ++k) ReadChar(false);
  return true;
}

void TSourceScanner::ReadCLiterals(WideString& text) {
  for (;;) {
    if (IsTextBlockStart()) {
      ReadTextBlock(text);
      if (!JoinNext(u"+", false)) break;
      continue;
    }
    const WideChar q = ReadChar(false);
    // A C literal may run over lines (a backslash before the break); one
    // that is never closed ends with the input.
    for (;;) {
      if (LineEmpty()) {
        if (Eof()) break;
        AppendNextLine();
        continue;
      }
      const WideChar c = LineView().front();
      if (c == q) {
        ReadChar(false);
        break;
      }
      if (c == u'\\') {
        ReadCEscape(text);
        continue;
      }
      text.push_back(ReadChar(false));
    }
    if (!JoinNext(u"+", false)) break;
  }
}

bool TSourceScanner::IsTextBlockStart() {
  if (SourceCode->Language != sclJava) return false;
  if (PeekChar(1) != u'"' || PeekChar(2) != u'"' || PeekChar(3) != u'"') return false;
  // Only white space may follow the opening delimiter on its line.
  std::u16string_view v = LineView().substr(3);
  for (WideChar c : v) {
    if (IsLineBreak(c)) return true;
    if (c != u' ' && c != u'\t' && c != u'\f') return false;
  }
  return false;
}

namespace {

bool IsTextBlockSpace(WideChar c) { return c == u' ' || c == u'\t' || c == u'\f'; }

// The escapes of a Java text block, read after its indentation is gone:
// those of a string literal, \s for a blank and a backslash before a line
// break joining the two lines.
WideString TextBlockEscapes(std::u16string_view s) {
  WideString out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != u'\\' || i + 1 >= s.size()) {
      out.push_back(s[i]);
      continue;
    }
    const WideChar d = s[++i];
    switch (d) {
      case u'b': out.push_back(8); break;
      case u't': out.push_back(9); break;
      case u'n': out.push_back(10); break;
      case u'f': out.push_back(12); break;
      case u'r': out.push_back(13); break;
      case u's': out.push_back(u' '); break;
      case u'\n': break;
      case u'u': {
        std::size_t j = i;
        while (j + 1 < s.size() && s[j + 1] == u'u') ++j;
        if (j + 4 < s.size() && IsSourceHexDigit(s[j + 1]) && IsSourceHexDigit(s[j + 2]) && IsSourceHexDigit(s[j + 3]) &&
            IsSourceHexDigit(s[j + 4])) {
          int value = 0;
          for (std::size_t k = j + 1; k <= j + 4; ++k) value = value * 16 + SourceHexValue(s[k]);
          out.push_back(static_cast<WideChar>(value));
          i = j + 4;
        } else {
          out += u"\\u";
        }
        break;
      }
      default:
        if (IsOctal(d)) {
          // Up to three digits when the first is 0-3, else up to two.
          int value = d - u'0';
          const std::size_t most = d <= u'3' ? 2 : 1;
          for (std::size_t k = 0; k < most && i + 1 < s.size() && IsOctal(s[i + 1]); ++k)
            value = value * 8 + (s[++i] - u'0');
          out.push_back(static_cast<WideChar>(value));
        } else {
          out.push_back(d);  // \" \' \\ and anything else
        }
        break;
    }
  }
  return out;
}

// The value of a text block from what stands between its delimiters: the
// line breaks become LF, the indentation common to its lines (the line of
// the closing delimiter counting too) and every line's trailing white space
// go, then the escapes are read.
WideString TextBlockValue(std::u16string_view content) {
  std::size_t start = 0;  // the rest of the opening line is not content
  while (start < content.size() && !IsLineBreak(content[start])) ++start;
  if (start < content.size()) {
    const WideChar first = content[start++];
    if (first == u'\r' && start < content.size() && content[start] == u'\n') ++start;
  }
  std::vector<std::u16string_view> lines;
  std::size_t from = start;
  for (std::size_t i = start; i < content.size(); ++i) {
    if (!IsLineBreak(content[i])) continue;
    lines.push_back(content.substr(from, i - from));
    if (content[i] == u'\r' && i + 1 < content.size() && content[i + 1] == u'\n') ++i;
    from = i + 1;
  }
  lines.push_back(content.substr(from));  // the line of the closing delimiter
  auto blank = [](std::u16string_view line) {
    return std::all_of(line.begin(), line.end(), IsTextBlockSpace);
  };
  std::size_t indent = std::u16string_view::npos;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::u16string_view line = lines[k];
    const bool last = k + 1 == lines.size();
    if (!last && blank(line)) continue;
    std::size_t n = 0;
    while (n < line.size() && IsTextBlockSpace(line[n])) ++n;
    indent = std::min(indent, n);
  }
  if (indent == std::u16string_view::npos) indent = 0;
  WideString joined;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::u16string_view line = lines[k];
    if (k > 0) joined.push_back(u'\n');
    if (blank(line)) continue;
    line.remove_prefix(std::min(indent, line.size()));
    while (!line.empty() && IsTextBlockSpace(line.back())) line.remove_suffix(1);
    joined += line;
  }
  return TextBlockEscapes(joined);
}

}  // namespace

void TSourceScanner::ReadTextBlock(WideString& text) {
  for (int k = 0; k < 3; ++k) ReadChar(false);
  WideString content;
  for (;;) {
    if (LineEmpty()) {
      if (Eof()) break;  // never closed: it ends with the input
      AppendNextLine();
      continue;
    }
    const WideChar c = LineView().front();
    if (c == u'"' && PeekChar(2) == u'"' && PeekChar(3) == u'"') {
      for (int k = 0; k < 3; ++k) ReadChar(false);
      break;
    }
    content.push_back(ReadChar(false));
    if (c == u'\\' && PeekChar(1) != 0) content.push_back(ReadChar(false));
  }
  text += TextBlockValue(content);
}

void TSourceScanner::ReadCEscape(WideString& text) {
  ReadChar(false);  // the backslash
  const WideChar d = PeekChar(1);
  if (d == 0) return;
  switch (d) {
    case u'"':
    case u'\'':
    case u'?':
    case u'\\':
      text.push_back(ReadChar(false));
      return;
    case u'a':
      ReadChar(false);
      text.push_back(7);
      return;
    case u'b':
      ReadChar(false);
      text.push_back(8);
      return;
    case u'f':
      ReadChar(false);
      text.push_back(12);
      return;
    case u'n':
      ReadChar(false);
      text.push_back(10);
      return;
    case u'r':
      ReadChar(false);
      text.push_back(13);
      return;
    case u't':
      ReadChar(false);
      text.push_back(9);
      return;
    case u'v':
      ReadChar(false);
      text.push_back(11);
      return;
    case u'u': {
      bool four = true;
      for (int k = 2; k <= 5; ++k) four = four && IsSourceHexDigit(PeekChar(k));
      ReadChar(false);
      if (!four) {
        text += u"\\u";
        return;
      }
      int value = 0;
      for (int k = 0; k < 4; ++k) value = value * 16 + SourceHexValue(ReadChar(false));
      text.push_back(static_cast<WideChar>(value));
      return;
    }
    case u'x': {
      int digits = 0;
      while (digits < 4 && IsSourceHexDigit(PeekChar(digits + 2))) ++digits;
      ReadChar(false);
      if (digits == 0) {
        text += u"\\x";
        return;
      }
      int value = 0;
      for (int k = 0; k < digits; ++k) value = value * 16 + SourceHexValue(ReadChar(false));
      text.push_back(static_cast<WideChar>(value));
      return;
    }
    case u'\r':
    case u'\n':
      // A backslash before a line break continues the literal on the next
      // line; neither stands for a character.
      ReadChar(false);
      if (const WideChar e = PeekChar(1); IsLineBreak(e) && e != d) ReadChar(false);
      return;
    default:
      break;
  }
  if (IsOctal(d)) {
    int value = 0;
    for (int k = 0; k < 3 && IsOctal(PeekChar(1)); ++k) value = value * 8 + (ReadChar(false) - u'0');
    text.push_back(static_cast<WideChar>(value));
    return;
  }
  // Any other escaped character stands for itself, as C and JavaScript
  // read it.
  text.push_back(ReadChar(false));
}

void TSourceScanner::ReadDoubledPiece(WideChar quote, WideString& text) {
  for (;;) {
    if (LineEmpty()) return;
    const WideChar c = LineView().front();
    if (IsLineBreak(c)) return;  // not closed on its line
    if (c == quote) {
      const bool doubled = LineView().size() >= 2 && LineView()[1] == quote;
      ReadChar(false);
      if (doubled) {
        ReadChar(false);
        text.push_back(quote);
        continue;
      }
      return;
    }
    text.push_back(ReadChar(false));
  }
}

void TSourceScanner::ReadBasicLiterals(WideString& text) {
  for (;;) {
    const WideChar c = LineView().front();
    if (c == u'"') {
      ReadChar(false);
      ReadDoubledPiece(u'"', text);
    } else {
      int value = 0;
      const bool readable = IsBasicChrAt(0, &value);
      std::u16string_view v = LineView();
      const std::size_t close = v.find(u')');
      const std::size_t count = close == std::u16string_view::npos ? v.size() : close + 1;
      for (std::size_t k = 0; k < count; ++k) ReadChar(false);
      if (readable) text += CharacterOfCode(value);
    }
    if (!JoinNext(u"&+", true)) break;
  }
}

void TSourceScanner::ReadPascalLiterals(WideString& text) {
  for (;;) {
    // Pieces that stand side by side: 'abc'#13#10'def'.
    for (;;) {
      if (LineEmpty()) break;
      const WideChar c = LineView().front();
      int value = 0;
      std::size_t length = 0;
      if (c == u'\'') {
        ReadChar(false);
        ReadDoubledPiece(u'\'', text);
      } else if (PascalNumberAt(0, value, length)) {
        for (std::size_t k = 0; k < length; ++k) ReadChar(false);
        text += CharacterOfCode(value);
      } else {
        break;
      }
    }
    if (!JoinNext(u"+", false)) break;
  }
}

void TSourceScanner::ReadCustomLiterals(WideString& text) {
  const WideChar escape = SourceCode->EscapeChar;
  for (;;) {
    const WideChar q = ReadChar(false);
    for (;;) {
      if (LineEmpty()) break;
      const WideChar c = LineView().front();
      if (IsLineBreak(c)) break;  // not closed on its line
      if (escape && c == escape) {
        ReadChar(false);
        if (!LineEmpty()) text.push_back(ReadChar(false));
        continue;
      }
      if (c == q) {
        const bool doubled = LineView().size() >= 2 && LineView()[1] == q;
        ReadChar(false);
        if (doubled) {
          ReadChar(false);
          text.push_back(q);
          continue;
        }
        break;
      }
      text.push_back(ReadChar(false));
    }
    // Only a literal that follows at once is joined.
    if (!IsLiteralStart(0)) break;
  }
}

}  // namespace gs
