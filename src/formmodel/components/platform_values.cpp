/*
 * Translates single form values between the program's types and the texts or numbers a platform
 * stores: colours, charsets, shortcuts, IME modes and reading orders. The functions come in
 * opposite pairs and share nothing but constant tables, so they can be called in any order.
 * Failure shows in three ways: colour parsers and enumeration lookups raise EConvertError, the
 * charset lookups return false, and the numeric mode and order conversions fall back to an inherit
 * value. Some pairs lose detail on the way out and back, as with the IME modes.
 */
#include "formmodel/components/platform_values.h"

#include <cstdio>

#include "formmodel/components/component_strings.h"
#include "platform/ascii_text.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// On false the value is left as it was, so a caller must test the result before using it.
bool HexDigit(char16_t c, unsigned& value) {
  if (c >= u'0' && c <= u'9') value = c - u'0';
  else if (c >= u'A' && c <= u'F') value = c - u'A' + 10;
  else if (c >= u'a' && c <= u'f') value = c - u'a' + 10;
  else return false;
  return true;
}


}  // namespace

WideString VclColorToText(TColor color) { return ColorToString(color); }

TColor VclTextToColor(std::u16string_view text) { return StringToColor(text); }

namespace {

struct TCharsetIdent {
  std::uint8_t Charset;
  const char16_t* Ident;
};
// Serves both directions. Each number and each name occurs once, so the first match is the only
// one; a duplicate entry would hide the later one.
constexpr TCharsetIdent kCharsetIdents[] = {
    {0, u"ANSI_CHARSET"},          {1, u"DEFAULT_CHARSET"},     {2, u"SYMBOL_CHARSET"},
    {77, u"MAC_CHARSET"},          {128, u"SHIFTJIS_CHARSET"},  {129, u"HANGEUL_CHARSET"},
    {130, u"JOHAB_CHARSET"},       {134, u"GB2312_CHARSET"},    {136, u"CHINESEBIG5_CHARSET"},
    {161, u"GREEK_CHARSET"},       {162, u"TURKISH_CHARSET"},   {163, u"VIETNAMESE_CHARSET"},
    {177, u"HEBREW_CHARSET"},      {178, u"ARABIC_CHARSET"},    {186, u"BALTIC_CHARSET"},
    {204, u"RUSSIAN_CHARSET"},     {222, u"THAI_CHARSET"},      {238, u"EASTEUROPE_CHARSET"},
    {255, u"OEM_CHARSET"},
};

}  // namespace

bool IdentToCharset(std::u16string_view ident, std::uint8_t& charset) {
  // The prefix test ignores case and the length test makes it a full match; without the length
  // test a name with extra characters at its end would be accepted.
  for (const TCharsetIdent& entry : kCharsetIdents)
    if (StartsWithAsciiText(ident, entry.Ident) && ident.size() == std::char_traits<char16_t>::length(entry.Ident)) {
      charset = entry.Charset;
      return true;
    }
  return false;
}

// The identifier is written only on success; for a charset such as 3 it keeps its old content.
bool CharsetToIdent(std::uint8_t charset, WideString& ident) {
  for (const TCharsetIdent& entry : kCharsetIdents)
    if (entry.Charset == charset) {
      ident = entry.Ident;
      return true;
    }
  return false;
}

WideString VbColorToText(TColor color) {
  char buffer[16];
  // The unsigned cast prints system colours, whose top bit is set, as plain digits: "&H8000000F&".
  // That is 11 characters and the terminator, within the buffer.
  std::snprintf(buffer, sizeof buffer, "&H%08X&", static_cast<unsigned>(color));
  return Utf8ToWide(buffer);
}

TColor VbTextToColor(std::u16string_view text) {
  if (!text.empty() && text[0] == u'&') {
    // Skips "&H" without checking the second character and leaves out the closing "&". At most
    // eight digits are taken, so the sum below fits in 32 bits.
    std::u16string_view digits = text.size() > 2 ? text.substr(2, 8) : std::u16string_view();
    unsigned value = 0;
    for (char16_t c : digits) {
      unsigned d = 0;
      if (!HexDigit(c, d)) throw EConvertError(SUnknownColorName, {WideString(text)});
      value = value * 16 + d;
    }
    if (digits.empty()) throw EConvertError(SUnknownColorName, {WideString(text)});
    return static_cast<TColor>(value);
  }
  // Checked before the conversion so that a stray character raises the colour message with the
  // whole text.
  for (char16_t c : text)
    if (!(c >= u'0' && c <= u'9') && c != u'-') throw EConvertError(SUnknownColorName, {WideString(text)});
  return static_cast<TColor>(TextToInteger(text));
}

std::int64_t VbTextToInteger(std::u16string_view text) {
  try {
    return TextToInteger(text);
  } catch (const EConvertError&) {
    return 0;
  }
}

// Strips modifiers from the front in whatever order they stand, then reads the rest as the key.
// "CtrlF1" sets scCtrl, leaves "F1" and gives key 112. Modifier names must match in case; the key
// words need not.
TShortCut ShortcutFromName(std::u16string_view text) {
  unsigned modifiers = 0;
  for (;;) {
    if (text.starts_with(u"Alt")) {
      modifiers |= scAlt;
      text.remove_prefix(3);
    } else if (text.starts_with(u"Ctrl")) {
      modifiers |= scCtrl;
      text.remove_prefix(4);
    } else if (text.starts_with(u"Shift")) {
      modifiers |= scShift;
      text.remove_prefix(5);
    } else {
      break;
    }
  }
  unsigned key = 0;
  auto equalsNoCase = [&](std::u16string_view word) { return text.size() == word.size() && StartsWithAsciiText(text, word); };
  // The key words are tested before the single character, or "Bksp" would be read as the key "B".
  // A text of modifiers alone gives key 0.
  if (text.empty() || equalsNoCase(u"None")) {
    key = 0;
  } else if (equalsNoCase(u"Bksp")) {
    key = 8;
  } else if (equalsNoCase(u"Del")) {
    key = 46;
  } else if (equalsNoCase(u"Ins")) {
    key = 45;
  } else if (text[0] == u'F' && text.size() > 1 && text.substr(1).find_first_not_of(u"0123456789") == std::u16string_view::npos) {
    // Function keys start at 112, so F1 is 111 + 1 and F12 is 123. A lone "F" fails the length
    // test above and is read as the letter.
    key = 111 + static_cast<unsigned>(TextToInteger(text.substr(1)));
  } else {
    key = text[0];
  }
  return static_cast<TShortCut>(modifiers | (key & 0xFF));
}

// Modifiers are written in a fixed order, so "ShiftCtrlF1" comes back as "CtrlShiftF1".
WideString ShortcutToName(TShortCut shortCut) {
  WideString name;
  if (shortCut & scAlt) name += u"Alt";
  if (shortCut & scCtrl) name += u"Ctrl";
  if (shortCut & scShift) name += u"Shift";
  const unsigned key = shortCut & 0xFF;
  if (key == 0) name += u"None";
  else if (key == 8) name += u"Bksp";
  else if (key == 45) name += u"Ins";
  else if (key == 46) name += u"Del";
  else if (key >= 112 && key <= 123) name += u"F" + Utf8ToWide(std::to_string(key - 111));
  else name += static_cast<char16_t>(key);
  return name;
}

// The position of a name is its byte. NetImeToMode and ModeToNetIme use the same numbers (Hiragana
// is 5 in all three), so a change of order here must be made there too.
const TGsTypeInfo NetImeModeType{u"ImeMode",
                                 TGsTypeInfo::kEnumeration,
                                 {u"Inherit", u"NoControl", u"On", u"Off", u"Disable", u"Hiragana", u"Katakana",
                                  u"KatakanaHalf", u"AlphaFull", u"Alpha", u"HangulFull", u"Hangul"}};
const TGsTypeInfo NetReadingOrderType{u"RightToLeft", TGsTypeInfo::kEnumeration, {u"Inherit", u"No", u"Yes"}};

std::uint8_t NetEnumByte(const TGsTypeInfo& type, std::u16string_view name) {
  for (std::size_t i = 0; i < type.Identifiers.size(); ++i)
    if (type.Identifiers[i] == name) return static_cast<std::uint8_t>(i);
  throw EConvertError(SUnknownNetEnumName, {WideString(name), WideString(type.Name)});
}

WideString NetEnumName(const TGsTypeInfo& type, std::uint8_t value) {
  if (value >= type.Identifiers.size())
    throw EConvertError(SUnknownNetEnumName, {Utf8ToWide(std::to_string(value)), WideString(type.Name)});
  return type.Identifiers[value];
}

TGsImeMode NetImeToMode(std::uint8_t value) {
  static const TGsImeMode kModes[12] = {imInherit,  imNone,         imOn,           imOff,
                                        imDisable,  imHiragana,     imKatakanaFull, imKatakanaHalf,
                                        imAlphaFull, imAlphaHalf,   imHangulFull,   imHangulHalf};
  return value < 12 ? kModes[value] : imInherit;
}

// Not an exact inverse of NetImeToMode: imDefault shares 0 with imInherit, and imChinese becomes
// 2, which reads back as imOn.
std::uint8_t ModeToNetIme(TGsImeMode mode) {
  switch (mode) {
    case imDefault:
    case imInherit: return 0;
    case imNone: return 1;
    case imOn: return 2;
    case imOff: return 3;
    case imDisable: return 4;
    case imAlphaFull: return 8;
    case imAlphaHalf: return 9;
    case imChinese: return 2;
    case imHiragana: return 5;
    case imKatakanaFull: return 6;
    case imKatakanaHalf: return 7;
    case imHangulFull: return 10;
    case imHangulHalf: return 11;
  }
  return 0;
}

TReadingOrder NetReadingOrderToOrder(std::uint8_t value) {
  switch (value) {
    case 1: return rorLeftToRight;
    case 2: return rorRightToLeft;
    default: return rorInherit;
  }
}

std::uint8_t OrderToNetReadingOrder(TReadingOrder order) {
  switch (order) {
    case rorLeftToRight: return 1;
    case rorRightToLeft: return 2;
    default: return 0;
  }
}

}  // namespace gs
