/*
 * Cuts fields and words out of a text. The separator parsers move a 1-based cursor: setting the
 * text puts it at 1, and NextToken finds the end of the field with FindSeparator, cleans up the
 * copy and steps past the separator. The 8-bit and the UTF-16 parser share this template code and
 * differ in how they convert numbers and hand back the rest of a list. The word parser has no
 * cursor and cuts words off the front of its own copy.
 */
#include "foundation/parser.h"

#include "foundation/code_pages.h"

namespace gs {
namespace {

bool IsSpaceOf(char c) { return IsAnsiSpace(c); }
bool IsSpaceOf(char16_t c) { return IsWideSpace(c); }

void TrimOf(AnsiString& s) { TrimInPlace(s); }
void TrimOf(WideString& s) { WideTrimInPlace(s); }

AnsiString UnescapeOf(const AnsiString& s) { return AnsiUnescapeControlChars(s, nlCrLf); }
WideString UnescapeOf(const WideString& s) { return WideUnescapeControlChars(s, nlCrLf); }

AnsiString UndoubleOf(const AnsiString& s, TGsQuoteType mode) { return UndoubleQuoteChars(s, mode); }
WideString UndoubleOf(const WideString& s, TGsQuoteType mode) { return WideUndoubleQuoteChars(s, mode); }

}  // namespace

// --- TGsParser -------------------------------------------------------------------

TGsParser::TGsParser(TGsQuoteType quoteMode) {
  Reset();
  quoteMode_ = quoteMode;
}

// Leaves the text, the separator and the quote and white-space modes alone. Position 0 lies before
// the first character and SetText moves it to 1, so call SetText after Reset, not before.
void TGsParser::Reset() {
  decodeEscapes_ = false;
  trimTokens_ = false;
  position_ = 0;
}

// --- TGsParserOf -----------------------------------------------------------------

template <class S>
TGsParserOf<S>::TGsParserOf(const S& text, Char separator, TGsQuoteType quoteMode)
    : TGsParser(quoteMode) {
  SetText(text);
  SetSeparator(separator);
}

template <class S>
void TGsParserOf<S>::SetText(const S& text) {
  text_ = text;
  // One past the last character: for a,b it is 4, and Eof holds from position 4 on. Empty text
  // gives 1, so Eof holds at once.
  length_ = static_cast<int>(text_.size()) + 1;
  position_ = 1;
}

template <class S>
void TGsParserOf<S>::SetSeparator(Char c) {
  separator_ = c;
  whiteSpaceMode_ = false;
}

template <class S>
typename TGsParserOf<S>::Char TGsParserOf<S>::At(int p) const {
  // NUL outside the text lets FindSeparator look one character back and ahead without bounds
  // checks of its own.
  if (p < 1 || static_cast<std::size_t>(p) > text_.size()) return Char(0);
  return text_[static_cast<std::size_t>(p - 1)];
}

template <class S>
void TGsParserOf<S>::SkipWhiteSpace() {
  while (!Eof()) {
    const Char c = At(position_);
    if (c != Char('\t') && c != Char('\n') && c != Char('\r') && c != Char(' ')) break;
    ++position_;
  }
}

template <class S>
typename TGsParserOf<S>::Char TGsParserOf<S>::ReadChar() {
  if (Eof()) return Char(0);
  return At(position_++);
}

template <class S>
typename TGsParserOf<S>::Char TGsParserOf<S>::PeekChar() const {
  return Eof() ? Char(0) : At(position_);
}

template <class S>
bool TGsParserOf<S>::IsSeparator(Char c) const {
  return whiteSpaceMode_ ? IsSpaceOf(c) : c == separator_;
}

template <class S>
void TGsParserOf<S>::FindSeparator(int& p) const {
  const Char q = static_cast<Char>(QuoteChar(quoteMode_));
  if (p < 1) p = 1;
  while (p < length_) {
    // In quote mode three characters must fit: in "a","b" the comma at 4 counts because 3 and 5
    // are quotes, while a comma with no quote beside it is passed over.
    if (q == Char(0)) {
      if (IsSeparator(At(p))) return;
    } else if (p > 1 && At(p - 1) == q && IsSeparator(At(p)) && At(p + 1) == q) {
      return;
    }
    ++p;
  }
}

template <class S>
S TGsParserOf<S>::GetRest() const {
  if (text_.empty()) return S();
  const int from = position_ < 1 ? 1 : position_;
  if (static_cast<std::size_t>(from) > text_.size()) return S();
  return text_.substr(static_cast<std::size_t>(from - 1));
}

template <class S>
S TGsParserOf<S>::NextToken() {
  if (text_.empty()) return S();
  if (position_ > length_) return S();
  if (position_ < 1) position_ = 1;
  const bool quoted = quoteMode_ != qtNone;
  if (position_ == 1 && quoted) position_ = 2;  // taken to be the opening quote
  const int start = position_;
  FindSeparator(position_);
  S token;
  if (position_ > start && start <= static_cast<int>(text_.size()))
    token = text_.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(position_ - start));
  // Traced for "a","b" in quote mode: the cursor moves from 1 to 2 and stops at the comma at 4,
  // the cut a" loses its quote, and 4 + 2 = 6 is the b. The next call runs to length_, 8, and
  // leaves 10, so later calls return an empty string.
  if (quoted) {
    if (!token.empty()) token.pop_back();  // the closing quote
    token = UndoubleOf(token, quoteMode_);
    position_ += 2;  // over the separator and the next opening quote
  } else {
    position_ += 1;
  }
  // Decoding comes after undoubling and before trimming, so the trim works on the decoded
  // characters.
  if (decodeEscapes_ && token.find(Char('#')) != S::npos) token = UnescapeOf(token);
  if (trimTokens_) TrimOf(token);
  return token;
}

template <class S>
S TGsParserOf<S>::GetFirstField(const S& text, Char separator) {
  TGsParserOf<S> parser(text, separator, qtNone);
  return parser.NextToken();
}

// The header declares these two as extern templates, so the definitions above are instantiated
// here; another string type needs a line in both places.
template class TGsParserOf<AnsiString>;
template class TGsParserOf<WideString>;

// --- TGsAnsiParser ---------------------------------------------------------------

TGsAnsiParser::TGsAnsiParser(const AnsiString& text, char separator, TGsQuoteType quoteMode)
    : TGsParserOf<AnsiString>(text, separator, quoteMode) {}

TGsAnsiParser TGsAnsiParser::CreateWhiteSpace(const AnsiString& text) {
  TGsAnsiParser parser(text, 0, qtNone);
  // Reset puts the cursor at 0, so SetText has to follow it. The constructor calls SetSeparator,
  // which clears whiteSpaceMode_, so the mode is set afterwards.
  parser.Reset();
  parser.SetText(text);
  parser.whiteSpaceMode_ = true;
  parser.quoteMode_ = qtNone;
  return parser;
}

int TGsAnsiParser::NextInteger() { return StrToInt(std::string_view(NextToken())); }

int TGsAnsiParser::NextIntegerDef(int defaultValue) {
  return StrToIntDef(std::string_view(NextToken()), defaultValue);
}

// --- TGsWideParser ---------------------------------------------------------------

TGsWideParser::TGsWideParser(const WideString& text, char16_t separator, TGsQuoteType quoteMode)
    : TGsParserOf<WideString>(text, separator, quoteMode) {}

TGsWideParser TGsWideParser::CreateWhiteSpace(const WideString& text) {
  TGsWideParser parser(text, 0, qtNone);
  parser.Reset();
  parser.SetText(text);
  parser.whiteSpaceMode_ = true;
  parser.quoteMode_ = qtNone;
  return parser;
}

WideString TGsWideParser::GetRestWithSeparator() const {
  if (text_.empty()) return WideString();
  if (position_ == 1) return text_;
  // Steps back over what NextToken skipped: the separator, or in quote mode the separator and the
  // opening quote. After the first field of a,b the position is 3, so the copy starts at the comma
  // at 2.
  return WideCopyToEnd(text_, quoteMode_ != qtNone ? position_ - 2 : position_ - 1);
}

AnsiString TGsWideParser::NextAnsiToken() { return WideToAnsiCP(NextToken(), codePage_); }

int TGsWideParser::NextInteger() { return StrToInt(std::string_view(NextAnsiToken())); }

// --- TGsWideWhiteSpaceParser -----------------------------------------------------

TGsWideWhiteSpaceParser::TGsWideWhiteSpaceParser(const WideString& text) { SetText(text); }

void TGsWideWhiteSpaceParser::SetText(const WideString& text) {
  text_ = text;
  spaces_ = WideCutLeadingSpaces(text_);
}

WideString TGsWideWhiteSpaceParser::NextToken() {
  if (text_.empty()) return WideString();
  WideCutLeadingSpaces(text_);
  WideString word = WideCutFirstWord(text_, false);
  // Cutting the white space now, not at the next call, makes Eof true right after the last word
  // even if spaces follow it.
  spaces_ = WideCutLeadingSpaces(text_);
  if (!word.empty() && word.front() == u'"') word.erase(0, 1);
  if (!word.empty() && word.back() == u'"') word.pop_back();
  return word;
}

}  // namespace gs
