/*
 * Splits source text into runs of code and string literals and reports both in source order.
 * DoScan walks the buffered input, gathering comments and single characters in PendingCode. At a
 * literal, HandleString first reports the gathered code, then reads the literal in the form its
 * language uses, together with the pieces joined to it. The decoded text goes to OnString, and
 * while building the translation is written in its place; empty or excluded literals are reported
 * as code and written unchanged. Both handlers must be set, usually by SetSink, before a scan.
 */
#include "project/source_scanner.h"

#include <climits>
#include <unordered_set>

#include "foundation/code_pages.h"
#include "foundation/string_utils.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/system_code_page.h"
#include "project/scanner_strings.h"

namespace gs {

namespace {

bool StartsWith(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// Folds the letters A to Z on both sides; other characters must match exactly.
bool StartsWithIgnoreCase(std::u16string_view s, std::u16string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    WideChar a = s[i], b = prefix[i];
    if (a >= u'A' && a <= u'Z') a = static_cast<WideChar>(a - u'A' + u'a');
    if (b >= u'A' && b <= u'Z') b = static_cast<WideChar>(b - u'A' + u'a');
    if (a != b) return false;
  }
  return true;
}

bool IsHexDigit(WideChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
// Expects a character that IsHexDigit accepts; anything else gives a meaningless number.
int HexValue(WideChar c) {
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
  // A code outside 16 bits gives an empty string, so the piece adds nothing to the text. Code 65
  // gives "A", 8364 gives the euro sign, and 0xE4 depends on the code page.
  if (code < 0 || code > 0xFFFF) return WideString();
  if (code > 0xFF) return WideString(1, static_cast<WideChar>(code));
  if (code < 0x80) return WideString(1, static_cast<WideChar>(code));
  return AnsiToWideCP(AnsiString(1, static_cast<char>(code)), static_cast<std::uint32_t>(SystemAnsiCodePage()));
}

}  // namespace

// ---------------------------------------------------------------------------
// TSourceSegmentList

WideString TSourceSegmentList::AddString(const TSourceSegment& segment) {
  // The segment is recorded first. Without a Translate function the original text comes back as
  // its own translation.
  Segments.push_back(segment);
  return Translate ? Translate(segment) : segment.Text;
}

// Keeps the order of first appearance: the strings "a", "b", "a" give "a", "b". The insert into
// the set reports whether a text is new.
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

// The handlers hold the bare pointer, so the sink must outlive its use by the scanner or be taken
// off with null. After null, DoScan throws until handlers are set again. Whether header lines are
// wanted is asked once, here.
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

// Code and strings share one counter that starts at 0 in each scan, so a segment's name depends on
// all segments before it.
WideString TSourceScanner::NextSegmentName() { return Format(u"%d", {SegmentCounter++}); }

// The start is noted for the first piece alone; later pieces extend the run. A reported run thus
// carries the position of its first character.
void TSourceScanner::AddPendingCode(const WideString& code, const TScanPosition& at) {
  if (code.empty()) return;
  if (PendingCode.empty()) pendingStart_ = at;
  PendingCode += code;
}

void TSourceScanner::ReportCode() {
  if (PendingCode.empty()) return;
  WideString code;
  // Empties PendingCode before the handler runs, so the same code cannot be reported twice.
  code.swap(PendingCode);
  ReportCodeSegment(code, pendingStart_);
}

void TSourceScanner::ReportCodeSegment(const WideString& code, const TScanPosition& at) {
  // Stored ahead of the call, because the handler receives no position argument.
  segmentPosition_ = at;
  OnCode(*this, NextSegmentName(), code);
}

void TSourceScanner::DoScan() {
  if (!OnCode) throw Exception(SSourceScannerOnCodeNotAssigned);
  if (!OnString) throw Exception(SSourceScannerOnStringNotAssigned);
  // The reading forms look for break characters in the buffer, to end an unclosed literal or to
  // carry one on after a backslash.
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
      // Taken before the line is consumed, while the input still stands at its start.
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
  WideString text;
  for (;;) {
    std::u16string_view v = GetLine();
    // An empty view ends the scan at the end of the input only; otherwise the loop asks again.
    if (v.empty()) {
      if (Eof()) break;
      continue;
    }
    const TScanPosition at = Position();
    // Comments are tested before literals, so the apostrophe in "// don't" does not open a string.
    // An empty mark means the language lacks that kind of comment; without the check it would
    // match everywhere.
    if (!lineComment.empty() && StartsWith(v, lineComment)) {
      ConsumeLine(true, text);
      AddPendingCode(text, at);
      continue;
    }
    if (!startComment.empty() && StartsWith(v, startComment)) {
      // The end is looked for behind the start, so "/*/" does not close.
      const std::size_t from = startComment.size();
      while (LineView().find(endComment, from) == std::u16string_view::npos && !Eof()) AppendNextLine();
      const std::size_t end = LineView().find(endComment, from);
      Consume(end == std::u16string_view::npos ? -1 : static_cast<int>(end + endComment.size()), true, text);
      AddPendingCode(text, at);
      continue;
    }
    if (!NoStrings && IsLiteralStart(0)) {
      HandleString();
      continue;
    }
    // The file name of an include is never a string.
    if (isCpp && StartsWith(v, u"#include")) NoStrings = true;
    // Code moves on by one character, so the tests above are made at every position. Names are
    // passed letter by letter too, which is why IsBasicChrAt has to ask for the character consumed
    // last.
    const WideChar c = ReadChar(true);
    AddPendingCode(WideString(1, c), at);
  }
  // Code behind the last literal is still waiting at this point.
  ReportCode();
  FlushOutput(false);
}

// Expects the buffer to stand at a literal start. The pending code must be reported first, or
// segments and their numbers would leave source order; the consumed text is then cleared so that
// it holds this literal alone.
void TSourceScanner::HandleString() {
  ReportCode();
  ClearConsumed();
  const TScanPosition at = Position();
  // Remembered now because ReadLiteral consumes it.
  const WideChar opening = LineView().front();
  WideString text;
  ReadLiteral(text);
  // The exclude tag is looked for once the literal has been read, and only if it has text.
  if (text.empty() || HasExcludeTag()) {
    // The literal stays as it is written: quotes, escapes and joining
    // characters included.
    const WideString raw = ConsumedText;
    // Reported directly instead of through PendingCode, so the literal forms a code segment of its
    // own with its own number and position.
    ReportCodeSegment(raw, at);
    Emit(raw);
    return;
  }
  FindCommentTag();
  const TSourceLiteralForm form = SourceCode->GetLiteralForm();
  // C and custom literals may open with either of two quotes, and the translation keeps the one
  // used. Basic and Pascal literals may open with Chr( or #, which are no quotes, so the
  // language's string quote is taken.
  const WideChar quote = (form == slfCustom || form == slfC) ? opening : SourceCode->GetStringQuote();
  WideString translation;
  segmentPosition_ = at;
  OnString(*this, NextSegmentName(), text, Comment, quote, MaxChars, MaxPixels, translation);
  // Joined pieces come out as one literal: "a" + "b" was reported as "ab" and is replaced by a
  // single quoted translation.
  if (IsBuilding()) Emit(SourceCode->QuoteString(translation, quote));
}

// ---------------------------------------------------------------------------
// Where literals start

bool TSourceScanner::IsBasicChrAt(std::size_t index, int* value) {
  // Accepts chr( and chr$( in any letter case with a nonzero number inside. The value is stored
  // even when it is 0 and the answer is false.
  std::u16string_view v = LineView();
  if (index >= v.size()) return false;
  // "MyChr(10)" is a call of another function.
  const WideChar before = index > 0 ? v[index - 1] : LastConsumed();
  if (IsIdentifierChar(before)) return false;
  std::u16string_view rest = v.substr(index);
  std::size_t open;
  if (StartsWithIgnoreCase(rest, u"chr("))
    open = 4;
  else if (StartsWithIgnoreCase(rest, u"chr$("))
    open = 5;
  else
    return false;
  // The closing parenthesis must already be in the buffer.
  const std::size_t close = rest.find(u')', open);
  if (close == std::u16string_view::npos) return false;
  // "Chr(65)" has its number between 4 and 6 and gives 65. "Chr(i)" gives the default 0, so it
  // stays code.
  const int n = StrToIntDef(rest.substr(open, close - open), 0);
  if (value) *value = n;
  return n != 0;
}

// Reads "#13" as value 13 with length 3, and "#$0D" as 13 with length 4. At most four hex or five
// decimal digits are taken, which keeps the value well inside an int. On false, length is
// untouched but value may have been cleared.
bool TSourceScanner::PascalNumberAt(std::size_t index, int& value, std::size_t& length) {
  std::u16string_view v = LineView();
  if (index >= v.size() || v[index] != u'#') return false;
  std::size_t i = index + 1;
  value = 0;
  if (i < v.size() && v[i] == u'$') {
    ++i;
    const std::size_t first = i;
    while (i < v.size() && IsHexDigit(v[i]) && i - first < 4) value = value * 16 + HexValue(v[i++]);
    if (i == first) return false;
  } else {
    const std::size_t first = i;
    while (i < v.size() && IsDigit(v[i]) && i - first < 5) value = value * 10 + (v[i++] - u'0');
    if (i == first) return false;
  }
  length = i - index;
  return true;
}

// The index counts from the front of the buffer, and nothing is consumed. ReadLiteral and its
// forms rely on a true answer here before they read.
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
      // A #0 does not open a literal, though ReadPascalLiterals takes it as a piece within one.
      return PascalNumberAt(index, value, length) && value > 0;
    }
    case slfCustom:
    case slfC: {
      const WideChar stringQuote = SourceCode->GetStringQuote();
      const WideChar charQuote = SourceCode->GetCharQuote();
      // A quote of 0 means the language has none; the check keeps a null character in the source
      // from matching it.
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

// Looks past white space and at most one joining character for another literal, and consumes the
// gap only when it finds one; on false the input stays where it was. No joining character is
// needed, so "a" "b" also joins.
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
      // A second joining character is an operator of its own: "a" + + "b" stays two literals.
      if (++passedJoins > 1) return false;
      ++i;
      continue;
    }
    break;
  }
  // PeekChar counts from 1 and IsLiteralStart from 0. For a gap of space, plus, space the loop
  // stops at i = 4, index 3 is tested and three characters are read.
  if (!IsLiteralStart(static_cast<std::size_t>(i - 1))) return false;
  for (int k = 1; k < i; ++k) ReadChar(false);
  return true;
}

// A piece ends at the quote it opened with, so the other quote is plain text inside it. The next
// piece may open with either.
void TSourceScanner::ReadCLiterals(WideString& text) {
  for (;;) {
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

void TSourceScanner::ReadCEscape(WideString& text) {
  ReadChar(false);  // the backslash
  const WideChar d = PeekChar(1);
  // A backslash at the very end of the input adds nothing.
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
      for (int k = 2; k <= 5; ++k) four = four && IsHexDigit(PeekChar(k));
      ReadChar(false);
      if (!four) {
        text += u"\\u";
        return;
      }
      int value = 0;
      for (int k = 0; k < 4; ++k) value = value * 16 + HexValue(ReadChar(false));
      text.push_back(static_cast<WideChar>(value));
      return;
    }
    case u'x': {
      // Takes up to four digits to fit one 16-bit character: \x41 gives "A", while \x1F600 takes
      // 1F60 and leaves the 0 as text.
      int digits = 0;
      while (digits < 4 && IsHexDigit(PeekChar(digits + 2))) ++digits;
      ReadChar(false);
      if (digits == 0) {
        text += u"\\x";
        return;
      }
      int value = 0;
      for (int k = 0; k < digits; ++k) value = value * 16 + HexValue(ReadChar(false));
      text.push_back(static_cast<WideChar>(value));
      return;
    }
    case u'\r':
    case u'\n':
      // A backslash before a line break continues the literal on the next
      // line; neither stands for a character.
      ReadChar(false);
      // Drops the second half of a CR LF pair. Two equal breaks are two lines, so the second one
      // stays.
      if (const WideChar e = PeekChar(1); IsLineBreak(e) && e != d) ReadChar(false);
      return;
    default:
      break;
  }
  if (IsOctal(d)) {
    // Reads up to three octal digits: \101 gives 65, "A", and \0 gives the null character.
    int value = 0;
    for (int k = 0; k < 3 && IsOctal(PeekChar(1)); ++k) value = value * 8 + (ReadChar(false) - u'0');
    text.push_back(static_cast<WideChar>(value));
    return;
  }
  // Any other escaped character stands for itself, as C and JavaScript
  // read it.
  text.push_back(ReadChar(false));
}

// Starts behind the opening quote and reads to the closing one, a doubled quote standing for one:
// it''s gives it's. On an unclosed piece the text so far is kept and the line break stays in the
// input.
void TSourceScanner::ReadDoubledPiece(WideChar quote, WideString& text) {
  for (;;) {
    if (LineEmpty()) return;
    const WideChar c = LineView().front();
    if (IsLineBreak(c)) return;  // not closed on its line
    if (c == quote) {
      // Checked before the first quote is read, because reading moves the front of the buffer.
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

// Entered at a literal start, and JoinNext promises the same for each further round, so the buffer
// has a front character. "a" & Chr(13) & "b" gives a, a carriage return and b.
void TSourceScanner::ReadBasicLiterals(WideString& text) {
  for (;;) {
    const WideChar c = LineView().front();
    if (c == u'"') {
      ReadChar(false);
      ReadDoubledPiece(u'"', text);
    } else {
      int value = 0;
      // The number is fetched before the call is consumed up to its first closing parenthesis:
      // seven characters for "Chr(10)".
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
        // A code above 0xFFFF adds nothing, but its characters are consumed all the same.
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
      // Tested before the quote, so an escaped quote does not close the literal. The character
      // behind the escape is taken as it stands: with a backslash as escape, \n gives the letter
      // n.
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
