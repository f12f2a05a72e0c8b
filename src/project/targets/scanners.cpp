#include "project/targets/scanners.h"

#include <algorithm>
#include <bit>
#include <istream>
#include <ostream>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/string_utils.h"
#include "platform/ascii_text.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "project/document/task.h"
#include "project/targets/scanner_strings.h"

namespace gs {

namespace {

bool StartsWith(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// One character compared without case: ASCII directly, anything else
// through the shared simple case folding of the wildcard matcher ('*' and
// '?', which it reads as patterns, are no letters and compare exactly).
bool SameCharIgnoreCase(WideChar a, WideChar b) {
  if (a == b) return true;
  if (a < 128 && b < 128) {
    return AsciiLower(a) == AsciiLower(b);
  }
  if (a == u'*' || a == u'?' || b == u'*' || b == u'?') return false;
  return WideWildcardMatch(std::u16string_view(&a, 1), std::u16string_view(&b, 1), true);
}

// The first position of needle in text, compared without case; npos when
// none (an empty needle is never found).
std::size_t FindIgnoreCase(std::u16string_view text, std::u16string_view needle) {
  if (needle.empty() || needle.size() > text.size()) return std::u16string_view::npos;
  for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
    std::size_t j = 0;
    while (j < needle.size() && SameCharIgnoreCase(text[i + j], needle[j])) ++j;
    if (j == needle.size()) return i;
  }
  return std::u16string_view::npos;
}

bool IsHexDigit(WideChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
int HexValue(WideChar c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return c - u'A' + 10;
}

// The length of the front of text that holds no CR or LF; sixteen, then
// eight units are compared at a time where the processor can.
std::size_t BreakFreeLength(std::u16string_view text) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi16(u'\n');
  const __m128i cr = _mm_set1_epi16(u'\r');
  auto breaks = [&](std::size_t at) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    return _mm_or_si128(_mm_cmpeq_epi16(units, lf), _mm_cmpeq_epi16(units, cr));
  };
  // Most lines hold none: two groups are tested with one look at the mask.
  while (i + 16 <= text.size()) {
    if (_mm_movemask_epi8(_mm_or_si128(breaks(i), breaks(i + 8))) != 0) break;
    i += 16;
  }
  while (i + 8 <= text.size()) {
    const int found = _mm_movemask_epi8(breaks(i));
    if (found != 0) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(found)) / 2);
    i += 8;
  }
  // The last eight units again rather than one by one (those before i
  // hold no break, so the first one found lies at i or after it).
  if (i < text.size() && text.size() >= 8) {
    const std::size_t at = text.size() - 8;
    const int found = _mm_movemask_epi8(breaks(at));
    return found != 0 ? at + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(found)) / 2)
                      : text.size();
  }
#endif
  while (i < text.size() && text[i] != u'\n' && text[i] != u'\r') ++i;
  return i;
}

// Prepares a text file for the encoding a target names.
void SetUpEncoding(TGsTextFile& file, const AnsiString& name, std::uint32_t codePage) {
  if (SameAsciiText(name, "unicode-escape")) {
    file.SetEncoding(tffAnsi);
    file.SetUnicodeEscape(true);
    return;
  }
  const TGsTextFileFormat format = TGsTextFile::EncodingFromName(name);
  file.SetEncoding(format);
  if (format == tffAnsi) file.SetCodePage(codePage);
}

}  // namespace

int TagCount(std::u16string_view tags) { return WideCharCount(tags, u';') + 1; }

WideString GetTag(std::u16string_view tags, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    std::size_t p = tags.find(u';', start);
    if (p == std::u16string_view::npos) return WideString();
    start = p + 1;
  }
  std::size_t end = tags.find(u';', start);
  return WideString(tags.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
}

// ---------------------------------------------------------------------------
// TScanner

TScanner::TScanner() = default;

TScanner::~TScanner() {
  // An output that no finished scan committed must not replace its target.
  if (Output && !committed_) Output->Discard();
}

void TScanner::Open(IScanTarget* target, const std::string& fileName, int bomMode,
                    const std::string& outputFileName) {
  Target = target;
  Input = std::make_unique<TGsTextFile>();
  const int mark = TGsTextFile::DetectFileBom(fileName);
  // Text files here are UTF-8: one without a mark that is valid UTF-8 is
  // read so unless the target names its encoding. Anything else (a file in
  // a Windows code page) is read in the target's code page as it always was.
  if (mark == 0 && !(target && target->NativeEncodingNamed()) && TGsTextFile::IsValidUtf8File(fileName))
    Input->SetEncoding(tffUtf8);
  else
    SetUpEncoding(*Input, target ? target->GetNativeEncodingName() : AnsiString(),
                  target ? target->GetNativeCodePage() : 0);
  Input->Open(fileName);
  if (!outputFileName.empty()) {
    Output = std::make_unique<TGsTextFile>();
    const bool unicodeInput = mark != 0 || Input->Encoding() != tffAnsi;
    if (unicodeInput && !(target && target->CurrentEncodingNamed())) {
      // The localized copies of a Unicode file keep its encoding and its
      // mark, or its lack of one.
      // (The input takes the mark's encoding only once it starts reading.)
      switch (mark) {
        case 1: Output->SetEncoding(tffUtf8); break;
        case 2: Output->SetEncoding(tffUtf16Le); break;
        case 3: Output->SetEncoding(tffUtf16Be); break;
        default: Output->SetEncoding(Input->Encoding()); break;
      }
      Output->SetWriteBom(mark != 0);
    } else {
      SetUpEncoding(*Output, target ? target->GetCurrentEncodingName() : AnsiString(),
                    target ? target->GetCurrentCodePage() : 0);
      Output->SetWriteBom(bomMode != 2);
    }
    Output->Rewrite(outputFileName);
  }
}

void TScanner::OpenStreams(IScanTarget* target, std::istream& input, int bomMode, const AnsiString& outputEncoding,
                           std::ostream* output, const AnsiString& inputEncoding) {
  Target = target;
  Input = std::make_unique<TGsTextFile>();
  SetUpEncoding(*Input, inputEncoding, target ? target->GetNativeCodePage() : 0);
  Input->OpenStream(input);
  if (output && IsBuilding()) {
    Output = std::make_unique<TGsTextFile>();
    SetUpEncoding(*Output, outputEncoding, target ? target->GetCurrentCodePage() : 0);
    Output->SetWriteBom(bomMode != 2);
    Output->RewriteStream(*output);
  }
}

void TScanner::Scan() {
  if (!Input) throw Exception(SScannerNoInput);
  try {
    DoScan();
  } catch (...) {
    if (Output) Output->Discard();
    throw;
  }
  if (Output && !UnencodableTexts.empty()) {
    // A copy with '?' in place of what a translator wrote is never written.
    Output->Discard();
    committed_ = true;
    return;
  }
  CloseOutput();
}

void TScanner::CloseOutput() {
  if (Output) Output->Close();
  committed_ = true;
}

void TScanner::DoScan() { throw Exception(SScannerDoScanNotImplemented); }

bool TScanner::RawMode() const { return Input && Input->KeepLineBreaks(); }

bool TScanner::Eof() const { return !Input || Input->Eof(); }

WideString TScanner::ReadInputLine() {
  WideString text;
  if (Input && !Input->Eof()) Input->ReadLine(0, text);
  return text;
}

void TScanner::StepProgress() {
  if (TTask* task = GlobalTask()) task->Step();
}

void TScanner::ReadLine() {
  if (FirstLineRead && !OutputSuppressed && !PendingOutput.empty()) {
    // In raw mode the line breaks are part of the text already.
    FlushOutput(LineEmpty() && !RawMode());
  }
  // Read into the buffer itself, so its room is reused line after line
  // (the reader writes over the last line's characters).
  if (Input && !Input->Eof())
    Input->ReadLine(0, line_);
  else
    line_.clear();
  head_ = 0;
  FirstLineRead = true;
  ++LineCount;
  StepProgress();
  if (Output && Input) Output->SetLineBreakStyle(Input->LineBreakStyle());
  if (!RawMode()) {
    position_.Line = LineCount;
    position_.Column = 1;
  }
}

void TScanner::AppendNextLine() {
  if (Eof()) return;
  Compact();
  line_ += ReadInputLine();
  FirstLineRead = true;
  StepProgress();
  NoStrings = false;
}

std::u16string_view TScanner::GetLine() {
  if (RawMode() && LineEmpty() && !Eof()) AppendNextLine();
  return LineView();
}

WideChar TScanner::PeekChar(int index) {
  if (index < 1) return 0;
  const auto i = static_cast<std::size_t>(index);
  if (LineView().size() < i) AppendNextLine();
  std::u16string_view v = LineView();
  return v.size() < i ? WideChar(0) : v[i - 1];
}

void TScanner::PushText(std::u16string_view text) { line_ += text; }

WideChar TScanner::PopLastChar() {
  if (LineEmpty()) return 0;
  WideChar c = line_.back();
  line_.pop_back();
  return c;
}

void TScanner::ClearLine() {
  line_.clear();
  head_ = 0;
}

void TScanner::ClearAll() {
  ClearLine();
  PendingOutput.clear();
  placeholders_.clear();
}

void TScanner::Compact() {
  if (head_ == 0) return;
  if (head_ >= line_.size()) {
    line_.clear();
  } else {
    line_.erase(0, head_);
  }
  head_ = 0;
}

void TScanner::Advance(std::u16string_view text) {
  if (text.empty()) return;
  lastChar_ = text.back();
  position_.Offset += static_cast<std::int64_t>(text.size());
  // Runs without a line break only move the column; most pieces are one.
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t run = BreakFreeLength(text.substr(i));
    if (run > 0) {
      position_.Column += static_cast<int>(run);
      lastBreak_ = 0;
      i += run;
      if (i == text.size()) break;
    }
    const WideChar c = text[i++];
    if (lastBreak_ && lastBreak_ != c) {
      lastBreak_ = 0;  // the second half of CR LF or LF CR
    } else {
      ++position_.Line;
      position_.Column = 1;
      lastBreak_ = c;
    }
  }
}

void TScanner::TakeTo(std::size_t count, bool copy, WideString* text) {
  const std::size_t n = std::min(count, line_.size() - std::min(head_, line_.size()));
  const std::u16string_view taken = std::u16string_view(line_).substr(head_, n);
  Advance(taken);
  if (copy && n > 0 && IsBuilding()) PendingOutput += taken;
  if (text) text->assign(taken);
  head_ += n;
  // Long buffers (block comments, joined lines) are not moved on every
  // character; the consumed front goes once it outweighs the rest. A
  // buffer taken to its end keeps its room for the next line, which is
  // read over it: emptied here, it would be cleared anew for every line.
  if (head_ < line_.size() && head_ > 4096) Compact();
}

WideString TScanner::Take(std::size_t count, bool copy) {
  WideString text;
  TakeTo(count, copy, &text);
  return text;
}

std::u16string_view TScanner::FirstLineOfBuffer() const {
  std::u16string_view v = LineView();
  return v.substr(0, v.find_first_of(u"\r\n"));
}

WideChar TScanner::ReadChar(bool copy) {
  if (LineEmpty()) return 0;
  const WideChar c = line_[head_];
  TakeTo(1, copy, nullptr);
  ConsumedText.push_back(c);
  return c;
}

void TScanner::Consume(int count, bool copy, WideString& text) {
  TakeTo(count < 0 ? line_.size() : static_cast<std::size_t>(count), copy, &text);
}

void TScanner::ConsumeLine(bool copy, WideString& text) { Consume(-1, copy, text); }

void TScanner::Skip(std::size_t count, bool copy) { TakeTo(count, copy, nullptr); }

// A run of the characters is taken at once, as ReadChar would take them one
// by one (they are recorded in ConsumedText as well).
void TScanner::ReadWhile(std::u16string_view characters, bool copy, WideString& text) {
  text.clear();
  for (;;) {
    if (LineEmpty()) {
      if (RawMode() && !Eof()) {
        AppendNextLine();
        continue;
      }
      break;
    }
    const std::u16string_view rest = LineView();
    std::size_t n = 0;
    while (n < rest.size() && CharInSet(rest[n], characters)) ++n;
    if (n == 0) break;
    text.append(rest.substr(0, n));
    ConsumedText.append(rest.substr(0, n));
    TakeTo(n, copy, nullptr);
  }
}

void TScanner::SkipWhite(bool copy, WideString& text) { ReadWhile(WhiteSpace, copy, text); }

void TScanner::ReadWord(WideString& text) {
  text.clear();
  while (!LineEmpty() && !IsWhite(LineView().front())) text.push_back(ReadChar(true));
}

void TScanner::SkipBlanks() {
  WideString white;
  SkipWhite(true, white);
  SkipComment();
}

bool TScanner::SkipToText() {
  while (!Eof() && LineEmpty()) {
    ReadLine();
    SkipBlanks();
  }
  return !LineEmpty();
}

bool TScanner::IsWhite(WideChar c) const { return CharInSet(c, WhiteSpace); }

bool TScanner::IsWhiteAhead() { return !LineEmpty() && IsWhite(LineView().front()); }

bool TScanner::CharInSet(WideChar c, std::u16string_view characters) {
  return characters.find(c) != std::u16string_view::npos;
}

// ---------------------------------------------------------------------------
// Output

bool TScanner::IsBuilding() const { return Target && Target->IsBuilding(); }

void TScanner::Emit(std::u16string_view text) {
  if (IsBuilding()) PendingOutput += text;
}

void TScanner::FlushOutput(bool lineBreak) {
  if (OutputSuppressed || !Output) return;
  WriteOutput(PendingOutput, lineBreak);
  PendingOutput.clear();
}

void TScanner::ConsumeAndFlush(bool lineBreak) {
  ReadChar(true);
  FlushOutput(lineBreak);
}

void TScanner::WriteOutput(const WideString& text, bool lineBreak) {
  if (!Output) return;
  Output->Write(text);
  if (lineBreak) Output->WriteLineBreak();
}

WideString TScanner::GetLineBreak() const { return Output ? Output->GetLineBreak() : WideString(u"\r\n"); }

void TScanner::BeginPlaceholder() {
  OutputSuppressed = true;
  placeholders_.push_back(PendingOutput.size());
}

// The arguments go exactly where the placeholders were marked; the pending
// text itself is never read as a format, so a '%' of the file stays a '%'.
void TScanner::FormatPending(const std::vector<WideString>& arguments) {
  for (std::size_t i = placeholders_.size(); i-- > 0;) {
    const std::size_t at = std::min(placeholders_[i], PendingOutput.size());
    PendingOutput.insert(at, i < arguments.size() ? arguments[i] : WideString());
  }
  placeholders_.clear();
  OutputSuppressed = false;
}

WideString TScanner::QuoteText(const WideString& text, int quoteKind) const {
  if (quoteKind == 1) return WideQuoteStr(Encode(text), qtSingle);
  if (quoteKind == 2) return WideQuoteStr(Encode(text), qtDouble);
  return text;
}

WideString TScanner::IndexedName(const WideString& name, int index) {
  if (name.empty() || index < 0) return name;
  return Format(u"%s[%d]", {name, index});
}

// ---------------------------------------------------------------------------
// Tags

void TScanner::ClearTagInfo() {
  Comment.clear();
  MaxChars = 0;
  MaxPixels = 0;
}

bool TScanner::FindCommentTag() {
  if (!Target || !Target->IsFileTarget()) {
    ClearTagInfo();
    return true;
  }
  const WideString tags = Target->GetCommentTags();
  const std::u16string_view first = FirstLineOfBuffer();
  const int count = TagCount(tags);
  for (int i = 0; i < count; ++i) {
    const WideString tag = GetTag(tags, i);
    const std::size_t p = FindIgnoreCase(first, tag);
    if (p == std::u16string_view::npos) continue;
    // The comment runs to the end of the tag's own line; the character after
    // the tag (a colon, a blank) is dropped with it.
    const std::size_t from = p + tag.size() + 1;
    WideString comment = from < first.size() ? WideTrimCopy(first.substr(from)) : WideString();
    MaxChars = 0;
    MaxPixels = 0;
    static const struct {
      const char16_t* name;
      bool pixels;
    } kDirectives[] = {{u"maxlen=", false}, {u"maxchars=", false}, {u"maxpixels=", true}};
    for (const auto& d : kDirectives) {
      const std::u16string_view name(d.name);
      const std::size_t q = FindIgnoreCase(comment, name);
      if (q == std::u16string_view::npos) continue;
      const int value = StrToIntDef(std::u16string_view(comment).substr(q + name.size()), 0);
      (d.pixels ? MaxPixels : MaxChars) = value;
      comment = WideTrimCopy(std::u16string_view(comment).substr(0, q));
    }
    Comment = comment;
    return true;
  }
  ClearTagInfo();
  return true;
}

bool TScanner::HasExcludeTag() const {
  if (!Target || !Target->IsFileTarget()) return false;
  const WideString tags = Target->GetExcludeTags();
  const std::u16string_view first = FirstLineOfBuffer();
  const int count = TagCount(tags);
  for (int i = 0; i < count; ++i)
    if (FindIgnoreCase(first, GetTag(tags, i)) != std::u16string_view::npos) return true;
  return false;
}

// ---------------------------------------------------------------------------
// TResourceScanner

TResourceScanner::TResourceScanner() = default;

bool TResourceScanner::SkipComment() {
  WideString text;
  if (StartsWith(LineView(), u"//")) {
    ConsumeLine(true, text);
    return true;
  }
  if (!StartsWith(LineView(), u"/*")) return false;
  Consume(2, true, text);
  while (LineView().find(u"*/") == std::u16string_view::npos && !Eof()) {
    // Lines read in line mode lack their breaks; the comment keeps them, also
    // the one right after a "/*" that ends its line.
    if (!RawMode()) PushText(GetLineBreak());
    AppendNextLine();
  }
  const std::size_t end = LineView().find(u"*/");
  Consume(end == std::u16string_view::npos ? -1 : static_cast<int>(end + 2), true, text);
  return true;
}

WideChar TResourceScanner::SkipDelimiters() {
  WideChar last = 0;
  while (!LineEmpty()) {
    const WideChar c = LineView().front();
    if (!IsWhite(c) && !CharInSet(c, Delimiters)) break;
    last = ReadChar(true);
  }
  return last;
}

void TResourceScanner::ReadToken(bool copy, bool skipLines, WideString& text, bool whiteEnds) {
  SkipDelimiters();
  if (skipLines && LineEmpty()) SkipToText();
  text.clear();
  while (!LineEmpty()) {
    const WideChar c = LineView().front();
    if (CharInSet(c, Delimiters) || CharInSet(c, ExtraDelimiters) || (whiteEnds && IsWhite(c))) break;
    text.push_back(ReadChar(copy));
  }
}

void TResourceScanner::SkipPast(WideChar c) {
  while (!LineEmpty())
    if (ReadChar(true) == c) break;
}

void TResourceScanner::ReadValue(WideString& text, int& quoteKind) {
  const WideChar first = LineEmpty() ? WideChar(0) : LineView().front();
  if (first == u'"') {
    ReadString(text);
    quoteKind = 2;
  } else if (first == u'\'') {
    ReadString(text);
    quoteKind = 1;
  } else {
    ReadToken(true, false, text, false);
    quoteKind = 0;
  }
}

void TResourceScanner::ReadString(WideString& text) {
  text.clear();
  SkipToText();
  if (LineEmpty()) return;
  const WideChar q = LineView().front();
  if (q != u'"' && q != u'\'') return;
  ReadChar(false);
  while (!LineEmpty()) {
    const WideChar c = LineView().front();
    if (c == u'\\') {
      ReadChar(false);
      if (!LineEmpty()) {
        const WideChar d = ReadChar(false);
        switch (d) {
          case u'"':
          case u'\'':
          case u'?':
          case u'\\':
            text.push_back(d);
            break;
          case u'a':
            text.push_back(7);
            break;
          case u'b':
            text.push_back(8);
            break;
          case u'f':
            text.push_back(12);
            break;
          case u'n':
            text.push_back(10);
            break;
          case u'r':
            text.push_back(13);
            break;
          case u't':
            text.push_back(9);
            break;
          case u'v':
            text.push_back(11);
            break;
          case u'x':
          case u'X': {
            int value = 0;
            for (int i = 0; i < 3 && !LineEmpty() && IsHexDigit(LineView().front()); ++i)
              value = value * 16 + HexValue(ReadChar(false));
            text.push_back(static_cast<WideChar>(value));
            break;
          }
          default:
            if (d >= u'0' && d <= u'7') {
              int value = d - u'0';
              for (int i = 1; i < 3 && !LineEmpty() && LineView().front() >= u'0' && LineView().front() <= u'7'; ++i)
                value = value * 8 + (ReadChar(false) - u'0');
              text.push_back(static_cast<WideChar>(value));
            } else {
              // An unknown escape stands for the character with code 0.
              text.push_back(0);
            }
        }
      }
    } else if (c == q) {
      std::u16string_view v = LineView();
      if (v.size() >= 2 && v[1] == q) {
        ReadChar(false);
        ReadChar(false);
        text.push_back(q);
      } else {
        break;
      }
    } else {
      text.push_back(ReadChar(false));
    }
    SkipToText();
  }
  if (!LineEmpty() && LineView().front() == q) ReadChar(false);
}

}  // namespace gs
