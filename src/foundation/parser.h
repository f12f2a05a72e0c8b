// Small cursor-based splitters for separated lists: comma or semicolon lists,
// '\'-separated paths, tab-separated records, quoted CSV-like fields and
// white-space separated words.
//
// TGsAnsiParser and TGsWideParser read fields separated by one separator
// character (or by any white space), optionally quoted, trimmed and
// '#'-decoded. Positions are 1-based; the text is used up when Position
// reaches Length (the text's length plus one). TGsWideWhiteSpaceParser takes
// words and remembers the white space after each, so a caller can rebuild the
// text around the words it took.
#pragma once

#include <cstdint>

#include "foundation/string_utils.h"
#include "platform/text_types.h"

namespace gs {

class TGsParser {
 public:
  explicit TGsParser(TGsQuoteType quoteMode);
  virtual ~TGsParser() = default;

  // DecodeEscapes and TrimTokens off, Position 0.
  void Reset();
  bool Eof() const { return position_ >= length_; }
  virtual void SkipWhiteSpace() = 0;

  int Position() const { return position_; }
  void SetPosition(int position) { position_ = position; }
  int Length() const { return length_; }
  bool DecodeEscapes() const { return decodeEscapes_; }
  void SetDecodeEscapes(bool on) { decodeEscapes_ = on; }
  bool TrimTokens() const { return trimTokens_; }
  void SetTrimTokens(bool on) { trimTokens_ = on; }
  bool WhiteSpaceMode() const { return whiteSpaceMode_; }
  void SetWhiteSpaceMode(bool on) { whiteSpaceMode_ = on; }
  TGsQuoteType QuoteMode() const { return quoteMode_; }
  void SetQuoteMode(TGsQuoteType mode) { quoteMode_ = mode; }

 protected:
  int position_ = 0;
  int length_ = 0;
  bool decodeEscapes_ = false;
  bool trimTokens_ = false;
  bool whiteSpaceMode_ = false;
  TGsQuoteType quoteMode_ = qtNone;
};

// What the 8-bit and the UTF-16 parser share; S is AnsiString or WideString.
template <class S>
class TGsParserOf : public TGsParser {
 public:
  using Char = typename S::value_type;

  TGsParserOf(const S& text, Char separator, TGsQuoteType quoteMode);

  void SetText(const S& text);
  const S& Text() const { return text_; }
  // Also switches white-space mode off.
  void SetSeparator(Char c);
  Char Separator() const { return separator_; }

  // Skips tab, LF, CR and space.
  void SkipWhiteSpace() override;
  // NUL at Eof.
  Char ReadChar();
  Char PeekChar() const;
  bool IsSeparator(Char c) const;
  // Advances p to the end of the field that starts there. In a quote mode a
  // separator only counts where it stands between a closing and an opening
  // quote. Without one, p ends at Length.
  void FindSeparator(int& p) const;
  // The text from Position to its end.
  S GetRest() const;
  // The next field; empty once the text is used up.
  S NextToken();

  // The text up to the first separator, or the whole text.
  static S GetFirstField(const S& text, Char separator);

 protected:
  Char At(int p) const;  // 1-based; NUL outside the text

  S text_;
  Char separator_ = 0;
};

extern template class TGsParserOf<AnsiString>;
extern template class TGsParserOf<WideString>;

class TGsAnsiParser : public TGsParserOf<AnsiString> {
 public:
  TGsAnsiParser(const AnsiString& text, char separator, TGsQuoteType quoteMode = qtNone);
  // Fields separated by any white space (tab, LF, CR, space); runs of white
  // space are not merged.
  static TGsAnsiParser CreateWhiteSpace(const AnsiString& text);

  // The next field as a 32-bit integer; raises EConvertError otherwise.
  int NextInteger();
  int NextIntegerDef(int defaultValue);
};

class TGsWideParser : public TGsParserOf<WideString> {
 public:
  TGsWideParser(const WideString& text, char16_t separator, TGsQuoteType quoteMode = qtNone);
  // Fields separated by any white space, the no-break space included.
  static TGsWideParser CreateWhiteSpace(const WideString& text);

  // The code page of NextAnsiToken; 0 is the system's ANSI code page.
  std::uint32_t CodePage() const { return codePage_; }
  void SetCodePage(std::uint32_t codePage) { codePage_ = codePage; }

  // The rest of the list from the separator that ended the last field (the
  // whole text before the first field), for rebuilding a list after its
  // first fields were replaced.
  WideString GetRestWithSeparator() const;
  // NextToken converted to CodePage.
  AnsiString NextAnsiToken();
  // NextAnsiToken as a 32-bit integer; raises EConvertError otherwise.
  int NextInteger();

 private:
  std::uint32_t codePage_ = 0;
};

class TGsWhiteSpaceParser {
 public:
  virtual ~TGsWhiteSpaceParser() = default;
  virtual bool Eof() const = 0;
};

class TGsWideWhiteSpaceParser : public TGsWhiteSpaceParser {
 public:
  explicit TGsWideWhiteSpaceParser(const WideString& text);

  // Keeps the text without its leading white space, which goes to Spaces.
  void SetText(const WideString& text);
  bool Eof() const override { return text_.empty(); }
  // The next word, without a leading and a trailing double quote; quoted
  // text is not grouped. Spaces then holds the white space after the word.
  WideString NextToken();

  // The unread rest.
  const WideString& Text() const { return text_; }
  const WideString& Spaces() const { return spaces_; }

 private:
  WideString text_;
  WideString spaces_;
};

}  // namespace gs
