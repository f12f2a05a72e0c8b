/*
 * Converts typed values to text and back: keyboard short cuts, floating-point numbers, currency
 * amounts, integers and integer pairs, and also supplies a fixed table of colour values. The float
 * and currency readers share one path: trim blanks, turn the caller's decimal separator into '.',
 * then parse the whole text. Numeric text that cannot be read raises EConvertError with the text
 * as given, while an unreadable short cut yields 0. The display separator is the one piece of
 * state that changes at run time; the converters do not read it but take a separator as argument.
 */
#include "project/targets/vcl_text_forms.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <locale>
#include <optional>
#include <string>

#include "foundation/string_utils.h"
#include "platform/ascii_text.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/model/typed_strings.h"

namespace gs {

// --- Short cuts -----------------------------------------------------------------

namespace {

struct KeyName {
  std::uint8_t Key;
  const char16_t* Name;
};

// Keys outside the ranges the names are computed for: the names the US
// English keyboard gives them. The numeric pad's divide key is "Num /" so
// that it does not take the name of the main '/' key.
constexpr KeyName kKeyNames[] = {
    {0x08, u"BkSp"},  {0x09, u"Tab"},     {0x0D, u"Enter"},   {0x13, u"Pause"},  {0x14, u"Caps Lock"},
    {0x1B, u"Esc"},   {0x20, u"Space"},   {0x21, u"PgUp"},    {0x22, u"PgDn"},   {0x23, u"End"},
    {0x24, u"Home"},  {0x25, u"Left"},    {0x26, u"Up"},      {0x27, u"Right"},  {0x28, u"Down"},
    {0x2D, u"Ins"},   {0x2E, u"Del"},     {0x6A, u"Num *"},   {0x6B, u"Num +"},  {0x6D, u"Num -"},
    {0x6E, u"Num Del"}, {0x6F, u"Num /"}, {0x90, u"Num Lock"}, {0x91, u"Scroll Lock"}, {0xBA, u";"},
    {0xBB, u"="},     {0xBC, u","},       {0xBD, u"-"},       {0xBE, u"."},      {0xBF, u"/"},
    {0xC0, u"`"},     {0xDB, u"["},       {0xDC, u"\\"},      {0xDD, u"]"},      {0xDE, u"'"},
};

// Both directions use these prefixes, so a change here alters what is written and what is accepted
// together.
constexpr char16_t kShiftText[] = u"Shift+";
constexpr char16_t kCtrlText[] = u"Ctrl+";
constexpr char16_t kAltText[] = u"Alt+";


// Leaves the text untouched when the prefix does not match, so the caller can try one prefix after
// another on the same view.
bool TakeFront(std::u16string_view& text, std::u16string_view front) {
  if (text.size() < front.size() || !SameAsciiText(text.substr(0, front.size()), front)) return false;
  text.remove_prefix(front.size());
  return true;
}

}  // namespace

// Numeric pad digits (0x60 to 0x69) get the same names as the main digits, so a name does not
// always lead back to its key. Function keys count from 0x6F: 0x70 gives F1 and 0x87 gives F24. An
// empty result means the key has no name.
WideString ShortCutKeyName(std::uint8_t key) {
  if (key >= 0x30 && key <= 0x39) return WideString(1, static_cast<char16_t>(u'0' + key - 0x30));
  if (key >= 0x41 && key <= 0x5A) return WideString(1, static_cast<char16_t>(u'A' + key - 0x41));
  if (key >= 0x60 && key <= 0x69) return WideString(1, static_cast<char16_t>(u'0' + key - 0x60));
  if (key >= 0x70 && key <= 0x87) return u"F" + Utf8ToWide(std::to_string(key - 0x6F));
  for (const KeyName& k : kKeyNames)
    if (k.Key == key) return k.Name;
  return WideString();
}

WideString ShortCutToText(TShortCut shortCut) {
  WideString name = ShortCutKeyName(static_cast<std::uint8_t>(shortCut & 0xFF));
  // A key without a name makes the whole text empty, rather than leaving a bare "Ctrl+".
  if (name.empty()) return name;
  WideString result;
  if (shortCut & scShift) result += kShiftText;
  if (shortCut & scCtrl) result += kCtrlText;
  if (shortCut & scAlt) result += kAltText;
  return result + name;
}

// Modifiers may come in any order and may repeat, and "^" also stands for Ctrl. "Ctrl+Shift+A"
// gives scCtrl, scShift and 0x41, which ShortCutToText writes back as "Shift+Ctrl+A". Modifiers
// alone or an unknown key name give 0.
TShortCut TextToShortCut(std::u16string_view text) {
  TShortCut shift = 0;
  for (;;) {
    if (TakeFront(text, kShiftText))
      shift |= scShift;
    else if (TakeFront(text, u"^") || TakeFront(text, kCtrlText))
      shift |= scCtrl;
    else if (TakeFront(text, kAltText))
      shift |= scAlt;
    else
      break;
  }
  if (text.empty()) return 0;
  // Searching upwards makes the lowest code win for a shared name: "5" becomes 0x35, not the
  // numeric pad's 0x65. The counter is an int because a byte could never pass 0xFF and end the
  // loop.
  for (int key = 0x08; key <= 0xFF; ++key) {
    WideString name = ShortCutKeyName(static_cast<std::uint8_t>(key));
    if (!name.empty() && SameAsciiText(text, name)) return static_cast<TShortCut>(key | shift);
  }
  return 0;
}

// --- Colours ---------------------------------------------------------------------

const std::array<TColor, kColorChoiceCount>& ColorChoiceValues() {
  // Built once, on first use. The order is 22 fixed colours, then system colours 0 to 24 and 26 to
  // 30, 52 entries in all, and kColorChoiceCount must leave room for them since the writes are
  // unchecked. Two greys occur twice (positions 7 and 16, 8 and 15), so a value does not identify
  // one position.
  static const std::array<TColor, kColorChoiceCount> values = [] {
    std::array<TColor, kColorChoiceCount> v{};
    const TColor fixed[22] = {
        RGBColor(0, 0, 0),       RGBColor(128, 0, 0),     RGBColor(0, 128, 0),     RGBColor(128, 128, 0),
        RGBColor(0, 0, 128),     RGBColor(128, 0, 128),   RGBColor(0, 128, 128),   RGBColor(128, 128, 128),
        RGBColor(192, 192, 192), RGBColor(255, 0, 0),     RGBColor(0, 255, 0),     RGBColor(255, 255, 0),
        RGBColor(0, 0, 255),     RGBColor(255, 0, 255),   RGBColor(0, 255, 255),   RGBColor(192, 192, 192),
        RGBColor(128, 128, 128), RGBColor(255, 255, 255), RGBColor(192, 220, 192), RGBColor(166, 202, 240),
        RGBColor(255, 251, 240), RGBColor(160, 160, 164)};
    std::size_t n = 0;
    for (TColor c : fixed) v[n++] = c;
    for (int i = 0; i <= 24; ++i) v[n++] = SystemColor(i);
    // Index 25 is left out, so from here on position and system index no longer run in step:
    // system colour 26 sits at position 47, not 48.
    for (int i = 26; i <= 30; ++i) v[n++] = SystemColor(i);
    return v;
  }();
  return values;
}

// --- Numbers -----------------------------------------------------------------------

namespace {

[[noreturn]] void InvalidFloat(std::u16string_view text) {
  throw EConvertError(SInvalidFloatValue, {WideString(text)});
}
[[noreturn]] void InvalidInteger(std::u16string_view text) {
  throw EConvertError(SInvalidIntegerValue, {WideString(text)});
}

std::u16string_view TrimBlanks(std::u16string_view s) { return TrimChars(s, u" \t"); }

// The ASCII text with the separator as '.'; nothing when another character
// (or a '.' that is not the separator) is in it.
std::optional<std::string> NormalizeNumber(std::u16string_view text, char16_t separator) {
  // The separator is tested first, so '.' passes when it is the separator itself. With ',' the
  // text "1,5" becomes "1.5", while "1.5" is refused.
  std::string s;
  for (char16_t c : text) {
    if (c == separator)
      s.push_back('.');
    else if (c == u'.' || c > 0x7F)
      return std::nullopt;
    else
      s.push_back(static_cast<char>(c));
  }
  return s;
}

}  // namespace

// Writes at most 15 significant digits without trailing zeros. Exponents from -5 to 14 give plain
// notation, others the form 1.5E-6. Negative zero also comes out as "0".
WideString FloatToText(long double value, char16_t decimalSeparator) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
  if (value == 0) return u"0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14Le", value);
  // d.dddddddddddddde[+-]xx
  std::string text = buf;
  bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  std::size_t ePos = text.find('e');
  int exponent = std::stoi(text.substr(ePos + 1));
  // Takes the first digit and those after the point, skipping position 1 unseen, so a point other
  // than '.' from the C locale does no harm.
  std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::u16string result = negative ? u"-" : u"";
  auto widen = [](const std::string& s) { return Utf8ToWide(s); };
  if (exponent >= -5 && exponent < 15) {
    if (exponent >= 0) {
      // 1234.5 has digits "12345" and exponent 3, so four digits go before the separator and "5"
      // after it. For 100 the digits are just "1", and zeros fill the integer part up to exponent
      // + 1 places.
      std::string intPart = digits.substr(0, std::min<std::size_t>(digits.size(), static_cast<std::size_t>(exponent) + 1));
      while (intPart.size() < static_cast<std::size_t>(exponent) + 1) intPart.push_back('0');
      result += widen(intPart);
      if (digits.size() > static_cast<std::size_t>(exponent) + 1) {
        result.push_back(decimalSeparator);
        result += widen(digits.substr(static_cast<std::size_t>(exponent) + 1));
      }
    } else {
      result += u"0";
      result.push_back(decimalSeparator);
      // 0.00012 has digits "12" and exponent -4, so three zeros go between the separator and the
      // digits.
      result += widen(std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits);
    }
  } else {
    result += widen(digits.substr(0, 1));
    if (digits.size() > 1) {
      result.push_back(decimalSeparator);
      result += widen(digits.substr(1));
    }
    result += u"E" + widen(std::to_string(exponent));
  }
  return result;
}

long double TextToFloat(std::u16string_view text, char16_t decimalSeparator) {
  std::u16string_view t = TrimBlanks(text);
  std::optional<std::string> s = NormalizeNumber(t, decimalSeparator);
  if (!s || s->empty()) InvalidFloat(text);
  const char* b = s->data();
  const char* e = b + s->size();
  // std::from_chars does not accept a leading plus sign, so it is skipped here.
  if (*b == '+') ++b;
  if (b == e) InvalidFloat(text);
  long double value = 0;
  auto r = std::from_chars(b, e, value, std::chars_format::general);
  // Checking the end pointer rejects trailing characters such as in "12x"; values out of range
  // arrive as an error code.
  if (r.ec != std::errc() || r.ptr != e) InvalidFloat(text);
  return value;
}

WideString CurrencyToText(TCurrencyUnits value, char16_t decimalSeparator) {
  bool negative = value < 0;
  // The magnitude of the smallest value does not fit a signed number.
  unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  unsigned long long whole = magnitude / kCurrencyScale;
  unsigned long long fraction = magnitude % kCurrencyScale;
  WideString result = negative ? u"-" : u"";
  result += Utf8ToWide(std::to_string(whole));
  if (fraction != 0) {
    char buf[8];
    // The padding keeps leading zeros of the fraction: 50 units become "0050" and, once trimmed,
    // "005". The trimming loop ends because the fraction is not zero.
    std::snprintf(buf, sizeof buf, "%04llu", fraction);
    std::string f = buf;
    while (f.back() == '0') f.pop_back();
    result.push_back(decimalSeparator);
    result += Utf8ToWide(f);
  }
  return result;
}

// Works on the decimal digits in integer arithmetic, so no binary rounding touches the amount.
// Digits beyond the fourth decimal are rounded, with halves going away from zero because the sign
// is applied last.
TCurrencyUnits TextToCurrency(std::u16string_view text, char16_t decimalSeparator) {
  std::u16string_view t = TrimBlanks(text);
  std::optional<std::string> s = NormalizeNumber(t, decimalSeparator);
  if (!s || s->empty()) InvalidFloat(text);
  std::size_t i = 0;
  bool negative = false;
  if ((*s)[i] == '+' || (*s)[i] == '-') negative = (*s)[i++] == '-';
  // Digits without the point, and the power of ten of the last one.
  std::string digits;
  int scale = 0;
  bool point = false, any = false;
  for (; i < s->size(); ++i) {
    char c = (*s)[i];
    if (c >= '0' && c <= '9') {
      any = true;
      // Leading zeros are dropped so that the digit count reflects the size of the number, but
      // those after the point still lower the scale: "0.05" gives digits "5" and scale -2.
      if (!(digits.empty() && c == '0')) digits.push_back(c);
      if (point) --scale;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any) InvalidFloat(text);
  if (i < s->size()) {
    char c = (*s)[i];
    if (c != 'e' && c != 'E') InvalidFloat(text);
    std::size_t start = i + 1;
    if (start < s->size() && (*s)[start] == '+') ++start;
    if (start >= s->size()) InvalidFloat(text);
    int exponent = 0;
    auto r = std::from_chars(s->data() + start, s->data() + s->size(), exponent);
    // Bounding the exponent keeps the later sums of scale and digit count small.
    if (r.ec != std::errc() || r.ptr != s->data() + s->size() || exponent > 100 || exponent < -100)
      InvalidFloat(text);
    scale += exponent;
  }
  // Value = digits x 10^scale; in units: digits x 10^(scale + 4).
  int shift = scale + 4;
  // The sum is the number of digits the units will have. The largest amount has 19, so stopping
  // above 20 loses nothing and keeps the 128-bit arithmetic from overflowing.
  if (static_cast<int>(digits.size()) + shift > 20) InvalidFloat(text);
  unsigned __int128 units = 0;
  // "1.23456" has six digits and shift -1, so five are kept as 12345 and the dropped 6 rounds it
  // up to 12346. "0.00005" keeps none and still rounds up to one unit; with a negative count the
  // result is 0.
  int kept = static_cast<int>(digits.size()) + std::min(shift, 0);
  for (int k = 0; k < kept; ++k) units = units * 10 + static_cast<unsigned>(digits[static_cast<std::size_t>(k)] - '0');
  for (int k = 0; k < shift; ++k) units *= 10;
  if (shift < 0 && kept >= 0 && kept < static_cast<int>(digits.size()) && digits[static_cast<std::size_t>(kept)] >= '5')
    ++units;
  // The negative range reaches one unit further than the positive one. Negating as unsigned below
  // lets that smallest value through without signed overflow.
  unsigned __int128 limit = negative ? (static_cast<unsigned __int128>(1) << 63) : (static_cast<unsigned __int128>(1) << 63) - 1;
  if (units > limit) InvalidFloat(text);
  return negative ? static_cast<TCurrencyUnits>(0 - static_cast<unsigned long long>(units))
                  : static_cast<TCurrencyUnits>(units);
}

// Text containing '$' or 'x' may use all 32 bits, so a parsed 0xFFFFFFFF is returned as -1. The
// same number in decimal is out of range and raises the error.
int TextToInteger(std::u16string_view text) {
  long long value = 0;
  if (!TryStrToInt(text, value)) InvalidInteger(text);
  bool hex = text.find(u'$') != std::u16string_view::npos || text.find(u'x') != std::u16string_view::npos ||
             text.find(u'X') != std::u16string_view::npos;
  if (hex) {
    if (value < -0x80000000LL || value > 0xFFFFFFFFLL) InvalidInteger(text);
    return static_cast<int>(static_cast<std::uint32_t>(value));
  }
  if (value < -2147483648LL || value > 2147483647LL) InvalidInteger(text);
  return static_cast<int>(value);
}

WideString PairToText(int a, int b) { return Format(u"%d; %d", {a, b}); }

void TextToPair(std::u16string_view text, int& a, int& b) {
  std::size_t semicolon = text.find(u';');
  if (semicolon == std::u16string_view::npos) throw EConvertError(SInvalidPointValue, {WideString(text)});
  // Both halves are parsed before either output is assigned, so a failure leaves a and b as they
  // were.
  int first = TextToInteger(TrimBlanks(text.substr(0, semicolon)));
  int second = TextToInteger(TrimBlanks(text.substr(semicolon + 1)));
  a = first;
  b = second;
}

// --- Display separator ------------------------------------------------------------

namespace {

// The first call, whether to read or to set, takes the decimal point from the user's locale. An
// unavailable locale, or a point that is not a positive char, falls back to '.'.
char16_t& DisplaySeparatorSlot() {
  static char16_t separator = [] {
    try {
      std::locale user("");
      char c = std::use_facet<std::numpunct<char>>(user).decimal_point();
      return c > 0 ? static_cast<char16_t>(c) : u'.';
    } catch (...) {
      return u'.';
    }
  }();
  return separator;
}

}  // namespace

char16_t DisplayDecimalSeparator() { return DisplaySeparatorSlot(); }
// Zero selects '.', not the locale's own separator.
void SetDisplayDecimalSeparator(char16_t separator) { DisplaySeparatorSlot() = separator ? separator : u'.'; }

}  // namespace gs
