/*
 * Reads a preprocessed resource script as values, comments and line markers and, while building,
 * assembles its localized copy in PendingOutput. Open settles whether a copy is written, reading
 * then pulls in line after line, and Finish takes what is left and writes the tail. ReadLine and
 * Flush pass the held text on unless output is suppressed, which keeps it open for values filled
 * in later. Line counters kept beside the buffer, together with the last line marker, turn the
 * current position into a file and line for error messages.
 */
#include "targets/other/symbian/symbian_scanner.h"

#include <filesystem>

#include "foundation/file_utils.h"
#include "foundation/string_utils.h"
#include "foundation/text_file.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/other/text/delimited_scanner.h"
#include "targets/other/symbian/symbian_strings.h"

namespace gs {

namespace {

// The file name of a line marker: the text between its quotes with the
// preprocessor's backslash escapes resolved.
std::string MarkerFileName(std::u16string_view quoted) {
  WideString name;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    WideChar c = quoted[i];
    // A backslash gives way to the character after it, so a\\b becomes a\b; one at the very end
    // has no partner and is kept.
    if (c == u'\\' && i + 1 < quoted.size()) c = quoted[++i];
    name.push_back(c);
  }
  return NormalizePathSeparators(WideToUtf8(name));
}

}  // namespace

// Works on plain text: a backslash is doubled, so text that is already escaped would be escaped
// twice. Both quote characters are escaped whichever one will enclose the result, and control
// characters outside 7 to 13 pass through unchanged.
WideString SymbianEscape(std::u16string_view text) {
  WideString out;
  out.reserve(text.size());
  for (WideChar c : text) {
    switch (c) {
      case 7: out += u"\\a"; break;
      case 8: out += u"\\b"; break;
      case 9: out += u"\\t"; break;
      case 10: out += u"\\n"; break;
      case 11: out += u"\\v"; break;
      case 12: out += u"\\f"; break;
      case 13: out += u"\\r"; break;
      case u'"': out += u"\\\""; break;
      case u'\'': out += u"\\'"; break;
      case u'\\': out += u"\\\\"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

WideString SymbianQuote(std::u16string_view text, int kind) {
  if (kind == slkCharacter) return u"'" + SymbianEscape(text) + u"'";
  if (kind == slkString) return u"\"" + SymbianEscape(text) + u"\"";
  return WideString(text);
}

// ---------------------------------------------------------------------------

TSymbianScanner::TSymbianScanner(std::string sourceName) : sourceName_(std::move(sourceName)) {
  ExtraDelimiters = u"{/}";
}

void TSymbianScanner::Open(IScanTarget* target, const std::string& fileName, int bomMode,
                           const std::string& outputFileName) {
  TResourceScanner::Open(target, fileName, bomMode, outputFileName);
  building_ = Output && IsBuilding();
  const int mark = TGsTextFile::DetectFileBom(fileName);
  const bool utf16 = mark == 2 || mark == 3 || Input->Encoding() == tffUtf16Le || Input->Encoding() == tffUtf16Be;
  // ReadLine adds a line's break only when it moves past that line, so the last line's break is
  // remembered here for Finish to add.
  endsWithBreak_ = FileEndsWithLineBreak(fileName, utf16, mark == 3 || Input->Encoding() == tffUtf16Be);
}

void TSymbianScanner::DoScan() {
  if (Body) Body();
}

void TSymbianScanner::ReadLine() {
  if (FirstLineRead) {
    // The line in hand is used up: its break ends it in the copy, also
    // while the copy is held for values still to come.
    if (building_) PendingOutput += GetLineBreak();
    if (!OutputSuppressed) {
      if (building_ && !PendingOutput.empty()) {
        WriteOutput(PendingOutput, false);
        // Counting the writes lets DropSince tell whether text held at an earlier mark has already
        // left the buffer.
        ++flushes_;
      }
      PendingOutput.clear();
    }
  }
  // Nothing reads what earlier lines consumed.
  ClearConsumed();
  TResourceScanner::ReadLine();
  // Both counters agree after a fresh line; JoinNextLine then advances only physicalLines_, so
  // bufferLine_ stays the number of the buffer's first line.
  bufferLine_ = ++physicalLines_;
}

bool TSymbianScanner::JoinNextLine() {
  if (Eof()) return false;
  PushText(GetLineBreak());
  AppendNextLine();
  ++physicalLines_;
  return true;
}

int TSymbianScanner::CurrentTextLine() const {
  // The position counts the breaks consumed since the buffer was read.
  return bufferLine_ + (Position().Line - LineCount);
}

bool TSymbianScanner::SkipComment() {
  const std::u16string_view rest = LineView();
  if (rest.empty()) return false;
  WideString text;
  if (rest.front() == u'#') {
    NoteLineMarker(FirstLineOfBuffer());
    const std::size_t end = FirstLineOfBuffer().size();
    Consume(static_cast<int>(end), true, text);
    return true;
  }
  if (rest.starts_with(u"//")) {
    Consume(static_cast<int>(FirstLineOfBuffer().size()), true, text);
    return true;
  }
  if (!rest.starts_with(u"/*")) return false;
  Consume(2, true, text);
  // The view is fetched anew each round because joining a line changes the buffer. An unclosed
  // comment ends the loop at the end of the input.
  while (LineView().find(u"*/") == std::u16string_view::npos)
    if (!JoinNextLine()) break;
  const std::size_t end = LineView().find(u"*/");
  Consume(end == std::u16string_view::npos ? -1 : static_cast<int>(end + 2), true, text);
  return true;
}

// "# 12 "file.rss" 2" and "#line 12 "file.rss"": the next line is line 12
// of that file.
void TSymbianScanner::NoteLineMarker(std::u16string_view line) {
  std::size_t i = 1;
  while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
  if (line.substr(i, 4) == u"line") i += 4;
  while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
  long long number = 0;
  std::size_t digits = 0;
  // Nine digits at most keep the number within an int.
  while (i < line.size() && line[i] >= u'0' && line[i] <= u'9' && digits < 9) {
    number = number * 10 + (line[i] - u'0');
    ++i;
    ++digits;
  }
  // Other directives, having no number here, leave the previous marker in force.
  if (digits == 0) return;
  const std::size_t open = line.find(u'"', i);
  if (open == std::u16string_view::npos) return;
  std::size_t close = open + 1;
  while (close < line.size() && line[close] != u'"') close += line[close] == u'\\' ? 2 : 1;
  if (close >= line.size()) return;
  marker_.TextLine = CurrentTextLine();
  marker_.SourceLine = static_cast<int>(number);
  marker_.File = MarkerFileName(line.substr(open + 1, close - open - 1));
  haveMarker_ = true;
}

// Loops because white space, comments and line ends can follow each other in any order. True means
// a character is waiting at the position; false means the input ended.
bool TSymbianScanner::SkipSpace() {
  WideString white;
  for (;;) {
    SkipWhite(true, white);
    if (!LineEmpty()) {
      if (SkipComment()) continue;
      return true;
    }
    if (Eof()) return false;
    ReadLine();
  }
}

bool TSymbianScanner::SkipDelimitersAndSpace() {
  for (;;) {
    SkipDelimiters();
    if (!LineEmpty()) {
      if (SkipComment()) continue;
      return true;
    }
    if (Eof()) return false;
    ReadLine();
  }
}

// Unlike SkipDelimitersAndSpace it doesn't move on when the line is used up; further lines come in
// only through a block comment that runs over them.
void TSymbianScanner::SkipDelimitersOnLine() {
  do {
    SkipDelimiters();
  } while (!LineEmpty() && SkipComment());
}

WideChar TSymbianScanner::Peek() const { return LineEmpty() ? WideChar(0) : LineView().front(); }

void TSymbianScanner::TakeChar() { ReadChar(true); }

void TSymbianScanner::ReadTokenText(WideString& text, bool whiteEnds) { ReadToken(true, false, text, whiteEnds); }

void TSymbianScanner::ReadValueAt(TSymbianValue& value, bool rls) {
  value = TSymbianValue();
  const WideChar first = Peek();
  if (first == u'"' || first == u'\'') {
    // Cleared so that ConsumedText holds just this literal, quotes and escapes as written, when it
    // becomes Source.
    ClearConsumed();
    const int line = physicalLines_;
    ReadString(value.Text);
    value.Kind = first == u'"' ? slkString : slkCharacter;
    // A literal that ran over lines is written back from its text.
    if (physicalLines_ == line) value.Source = ConsumedText;
    return;
  }
  // Taken before the token is read, so that a name which proves to be an rls string can be cut
  // from the copy again.
  const TOutputMark mark = Mark();
  ReadToken(true, false, value.Text, false);
  value.Kind = slkToken;
  if (!rls || value.Text.empty()) return;
  WideString name = value.Text;
  WideTrimInPlace(name);
  const TSymbianValue* found = FindRlsString(name);
  if (!found) return;
  DropSince(mark);
  value.Text = found->Text;
  value.Kind = slkString;
  // The string's own literal stands for it while its text is written.
  value.Source = found->Kind == slkString ? found->Source : WideString();
}

// The character itself is consumed too. If it never comes, everything up to the end is consumed
// and no error is raised.
void TSymbianScanner::SkipPastChar(WideChar c) {
  for (;;) {
    const std::u16string_view rest = LineView();
    const std::size_t at = rest.find(c);
    if (at != std::u16string_view::npos) {
      Skip(at + 1, true);
      return;
    }
    Skip(rest.size(), true);
    if (Eof()) return;
    ReadLine();
  }
}

void TSymbianScanner::ConsumeRest() { Skip(LineView().size(), true); }

void TSymbianScanner::AddRlsString(const WideString& name, const TSymbianValue& value) {
  // A repeated name replaces the earlier value.
  rlsStrings_[name] = value;
}

const TSymbianValue* TSymbianScanner::FindRlsString(std::u16string_view name) const {
  auto it = rlsStrings_.find(WideString(name));
  return it == rlsStrings_.end() ? nullptr : &it->second;
}

void TSymbianScanner::Flush() {
  if (!building_ || OutputSuppressed) return;
  if (!PendingOutput.empty()) {
    WriteOutput(PendingOutput, false);
    ++flushes_;
  }
  PendingOutput.clear();
}

WideString TSymbianScanner::LiteralFor(const WideString& text, const TSymbianValue& value, const WideString& native) {
  if (value.Kind == slkToken) return text;
  // Unchanged text returns exactly as the script spelled it, keeping its own choice of escapes.
  if (!value.Source.empty() && text == value.Text) return value.Source;
  // Text the output encoding can't hold is only recorded here; the literal is still returned and
  // written.
  if (Output && !Output->CanEncode(text)) UnencodableTexts.push_back({native, text, Position()});
  return SymbianQuote(text, value.Kind);
}

void TSymbianScanner::WriteLiteral(const WideString& text, const TSymbianValue& value, const WideString& native) {
  if (!building_) return;
  PendingOutput += LiteralFor(text, value, native);
}

void TSymbianScanner::DropSince(const TOutputMark& mark) {
  if (!building_) return;
  // After a write, all that is held is newer than the mark, so all of it goes. Otherwise the
  // buffer is cut back to its size at the mark: marked at 20 and now 27 long, it loses the last 7
  // characters.
  if (mark.Flushes != flushes_)
    PendingOutput.clear();
  else if (mark.Size <= PendingOutput.size())
    PendingOutput.resize(mark.Size);
}

void TSymbianScanner::Finish() {
  for (;;) {
    // The rest is taken before the end is tested, so the last line reaches the copy as well.
    ConsumeRest();
    if (Eof()) break;
    ReadLine();
  }
  if (!building_) return;
  if (OutputSuppressed) FormatPending({});
  if (endsWithBreak_ && FirstLineRead) PendingOutput += GetLineBreak();
  if (!PendingOutput.empty()) WriteOutput(PendingOutput, false);
  PendingOutput.clear();
}

void TSymbianScanner::SwitchInputToUtf8() {
  // Only byte-oriented input is switched; a UTF-16 script keeps its encoding.
  if (Input && (Input->Encoding() == tffAnsi || Input->Encoding() == tffUtf8)) Input->SetEncoding(tffUtf8);
}

void TSymbianScanner::SwitchInputToCp1252() {
  if (Input && (Input->Encoding() == tffAnsi || Input->Encoding() == tffUtf8)) Input->SetCodePage(1252);
}

void TSymbianScanner::SourcePosition(std::string& file, int& line, int& column) const {
  const int textLine = CurrentTextLine();
  column = Position().Column;
  if (!haveMarker_) {
    file = sourceName_;
    line = textLine;
    return;
  }
  line = marker_.SourceLine + (textLine - marker_.TextLine - 1);
  file = marker_.File;
  // Names such as <built-in> are no paths and stay as they are; relative ones are resolved against
  // the script's folder.
  if (!file.empty() && file.front() != '<' && IsRelativePath(file)) {
    file = (std::filesystem::path(sourceName_).parent_path() / file).lexically_normal().string();
  }
}

// Always throws, reporting the character at the current position, so call it before consuming the
// offending one.
void TSymbianScanner::Fail(std::u16string_view expected) const {
  std::string file;
  int line = 0;
  int column = 0;
  SourcePosition(file, line, column);
  const WideChar c = Peek();
  const WideString found = c ? WideString(u"\"") + c + u"\"" : LoadResString(SRssEndOfText);
  throw ESymbianResourceError(SInvalidRssFileAt, {file, line, column, expected, found});
}

}  // namespace gs
