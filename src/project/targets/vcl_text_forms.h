// The class library's text forms that typed values are written in: short
// cuts ("Ctrl+S"), the colour values a colour choice list offers, numbers in
// general and currency form, and "X; Y" pairs. These forms decide the bytes
// of project files, so they are fixed texts, never localized; only the
// display forms of numbers take the user's decimal separator.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/canvas.h"
#include "platform/text_types.h"

namespace gs {

// --- Short cuts -----------------------------------------------------------------
// A virtual-key code in the low byte and the modifier bits above it.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// The key's own name ("F5", "PgUp", "A"); '' for a key without name.
WideString ShortCutKeyName(std::uint8_t key);
// "Shift+", "Ctrl+", "Alt+" in this order before the key's name; '' when
// the key has no name (0 included).
WideString ShortCutToText(TShortCut shortCut);
// Modifier prefixes (also "^" for Ctrl) in any order, then a key name, all
// without regard to case; 0 for anything it does not recognise. Keys that
// share a name read back as the lowest code (the numeric pad's digits are
// written like the main digits).
TShortCut TextToShortCut(std::u16string_view text);

// --- Colours ---------------------------------------------------------------------
// The values of the colour choice list, in its order: 22 fixed colours (grey
// and silver twice), the system colours 0 to 24, then 26 to 30.
constexpr int kColorChoiceCount = 52;
const std::array<TColor, kColorChoiceCount>& ColorChoiceValues();

// --- Numbers -----------------------------------------------------------------------
// Files and the clipboard always use '.'.
// General format with 15 significant digits: fixed notation from 0.00001 up
// to 15 integer digits, else "1.5E20" / "1E-7"; "NAN", "INF", "-INF".
WideString FloatToText(long double value, char16_t decimalSeparator = u'.');
// Decimal, with optional sign, fraction and exponent; EConvertError
// "'%s' is not a valid floating point value" otherwise.
long double TextToFloat(std::u16string_view text, char16_t decimalSeparator = u'.');

// Currency: a 64-bit count of ten-thousandths.
using TCurrencyUnits = std::int64_t;
constexpr TCurrencyUnits kCurrencyScale = 10000;
// The shortest decimal form ("12.5", "-0.0001", "3").
WideString CurrencyToText(TCurrencyUnits value, char16_t decimalSeparator = u'.');
// Decimal text rounded to four decimals (half away from zero); an exponent
// is allowed. Out of range or malformed: EConvertError as TextToFloat.
TCurrencyUnits TextToCurrency(std::u16string_view text, char16_t decimalSeparator = u'.');

// 32-bit integers: decimal, or "$"/"0x" hexadecimal up to $FFFFFFFF (taken
// as the bit pattern); EConvertError "'%s' is not a valid integer value".
int TextToInteger(std::u16string_view text);

// «10; 20»; reading wants two integers separated by ';' (blanks around them
// allowed), EConvertError otherwise.
WideString PairToText(int a, int b);
void TextToPair(std::u16string_view text, int& a, int& b);

// The decimal separator numbers are shown with: the user's locale's at
// first ('.' when it cannot be found); tests and the options may set it.
char16_t DisplayDecimalSeparator();
void SetDisplayDecimalSeparator(char16_t separator);

}  // namespace gs
