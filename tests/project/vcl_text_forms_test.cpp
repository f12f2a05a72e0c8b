/*
 * Checks the conversions between property values and their texts: shortcuts, colours, floating
 * point numbers, currency amounts, integers and pairs of integers. Most tests walk a table of
 * cases, and where a text can be written and read back, both directions are compared. The numeric
 * parsers report a bad text with EConvertError, while the shortcut parser answers 0. The separator
 * tests pass a comma explicitly; without it the decimal point is used.
 */
#include "project/targets/vcl_text_forms.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/exception.h"
#include "platform/unicode.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

// A shortcut is a key code with modifier bits added. 0x70 is F1, so 0x74 is F5, and with the three
// modifiers it becomes "Shift+Ctrl+Alt+F5". That order of modifiers is fixed when writing,
// whatever order the bits are named in.
TEST(VclTextFormsTest, ShortCutTextsBothWays) {
  struct Case {
    TShortCut value;
    const char16_t* text;
  };
  const Case cases[] = {
      {0, u""},
      {0x41 | scCtrl, u"Ctrl+A"},
      {0x53 | scCtrl | scShift, u"Shift+Ctrl+S"},
      {0x74 | scAlt | scCtrl | scShift, u"Shift+Ctrl+Alt+F5"},
      {0x87, u"F24"},
      {0x2E, u"Del"},
      {0x2D | scShift, u"Shift+Ins"},
      {0x08 | scAlt, u"Alt+BkSp"},
      {0x0D, u"Enter"},
      {0x1B, u"Esc"},
      {0x20 | scCtrl, u"Ctrl+Space"},
      {0x21, u"PgUp"},
      {0x28, u"Down"},
      {0x39 | scCtrl, u"Ctrl+9"},
      {0xBB | scCtrl, u"Ctrl+="},
      {0xBF | scCtrl, u"Ctrl+/"},
      {0x6F, u"Num /"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    EXPECT_EQ(ShortCutToText(c.value), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.value);
  }
}

// A text that cannot be read gives 0, the same value as no shortcut, so a caller cannot tell the
// two apart. One bad part spoils the whole text: "Ctrl+Banana" does not keep its Ctrl.
TEST(VclTextFormsTest, ShortCutParsing) {
  struct Case {
    const char16_t* text;
    TShortCut value;
  };
  const Case cases[] = {
      {u"ctrl+s", 0x53 | scCtrl},          // case does not matter
      {u"^S", 0x53 | scCtrl},              // the caret stands for Ctrl
      {u"Alt+Shift+f1", 0x70 | scAlt | scShift},  // modifiers in any order
      {u"Ctrl+", 0},                       // no key
      {u"Ctrl+Banana", 0},                 // unknown key
      {u"Ctrl+ S", 0},                     // blanks are not skipped
      {u"Hyper+S", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    EXPECT_EQ(TextToShortCut(c.text), c.value);
  }
  // The numeric pad's digits are written like the main digits and so read
  // back as those; a key without name gives no text at all.
  EXPECT_EQ(ShortCutToText(0x60 | scCtrl), u"Ctrl+0");
  EXPECT_EQ(TextToShortCut(u"Ctrl+0"), 0x30 | scCtrl);
  EXPECT_EQ(ShortCutToText(0xFF | scCtrl), u"");
}

// Positions matter here, not just the set of colours. The list has 22 fixed colours, then system
// colours 0 to 24 and 26 to 30: 22 + 25 + 5 = 52. Up to position 46 the system number is the
// position less 22, after the gap it is the position less 21.
TEST(VclTextFormsTest, ColorChoiceValues) {
  const auto& values = ColorChoiceValues();
  ASSERT_EQ(values.size(), 52u);
  EXPECT_EQ(values[0], clBlack);
  EXPECT_EQ(values[9], clRed);
  // The repeated colours keep their own positions, so a search by value can match two places.
  EXPECT_EQ(values[8], values[15]);   // silver twice
  EXPECT_EQ(values[7], values[16]);   // grey twice
  EXPECT_EQ(values[21], RGBColor(160, 160, 164));
  EXPECT_EQ(values[22], SystemColor(0));
  EXPECT_EQ(values[46], SystemColor(24));
  EXPECT_EQ(values[47], SystemColor(26));  // 25 is left out
  EXPECT_EQ(values[51], SystemColor(30));
  EXPECT_EQ(std::count(values.begin(), values.end(), SystemColor(25)), 0);
}

// At most 15 significant digits are written, the last one rounded: 2/3 ends in 7. Plain notation
// reaches down to 0.00001 and up to 15 digits before the point; 0.000001 and 1E15 already take an
// exponent, which has no plus sign and no leading zeros.
TEST(VclTextFormsTest, FloatTexts) {
  struct Case {
    long double value;
    const char16_t* text;
  };
  const Case cases[] = {
      {0, u"0"},
      {1.5L, u"1.5"},
      {-2.25L, u"-2.25"},
      {100, u"100"},
      {0.1L, u"0.1"},
      {0.00001L, u"0.00001"},
      {0.000001L, u"1E-6"},
      {1.5e-7L, u"1.5E-7"},
      {123456789012345.0L, u"123456789012345"},
      {1e15L, u"1E15"},
      {1.5e20L, u"1.5E20"},
      {1.0L / 3, u"0.333333333333333"},
      {2.0L / 3, u"0.666666666666667"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    EXPECT_EQ(FloatToText(c.value), c.text);
  }
  EXPECT_EQ(FloatToText(1.5L, u','), u"1,5");
  EXPECT_EQ(FloatToText(1.5e-7L, u','), u"1,5E-7");
}

TEST(VclTextFormsTest, FloatParsing) {
  EXPECT_EQ(TextToFloat(u"1.5"), 1.5L);
  EXPECT_EQ(TextToFloat(u" -2.5E3 "), -2500.0L);
  EXPECT_EQ(TextToFloat(u"+7"), 7.0L);
  EXPECT_EQ(TextToFloat(u"1,5", u','), 1.5L);
  // "1,5" is bad only because the separator here is the default point; the same text was read as
  // 1.5 just above.
  for (const char16_t* bad : {u"", u"abc", u"1,5", u"1.5.", u"1e", u"--1", u"+"}) {
    SCOPED_TRACE(WideToUtf8(bad));
    // The helper hands back the caught exception, so the message is compared only if one was
    // thrown.
    if (auto e = testing_tools::ExpectThrows<EConvertError>([&] { TextToFloat(bad); }, "no exception")) {
      EXPECT_EQ(e->Message(), u"'" + WideString(bad) + u"' is not a valid floating point value");
    }
  }
  // With ',' as separator a '.' is no longer part of a number.
  EXPECT_THROW(TextToFloat(u"1.5", u','), EConvertError);
}

// Amounts are whole numbers of ten-thousandths, so "12.5" is 125000 units. The text written back
// may be shorter than the one read: "3.00" returns as "3".
TEST(VclTextFormsTest, CurrencyTexts) {
  struct Case {
    const char16_t* text;
    TCurrencyUnits units;
    const char16_t* written;
  };
  // The lowest amount is written as a subtraction because 9223372036854775808 does not fit a long
  // long, even with a minus before it.
  const Case cases[] = {
      {u"0", 0, u"0"},
      {u"12.5", 125000, u"12.5"},
      {u"-0.0001", -1, u"-0.0001"},
      {u"3", 30000, u"3"},
      {u"3.00", 30000, u"3"},
      {u"1.23456", 12346, u"1.2346"},   // rounded to four decimals
      {u"1.23454", 12345, u"1.2345"},
      {u"-1.00005", -10001, u"-1.0001"},  // halves away from zero
      {u"2.5E2", 2500000, u"250"},
      {u"922337203685477.5807", 9223372036854775807LL, u"922337203685477.5807"},
      {u"-922337203685477.5808", -9223372036854775807LL - 1, u"-922337203685477.5808"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    EXPECT_EQ(TextToCurrency(c.text), c.units);
    EXPECT_EQ(CurrencyToText(c.units), c.written);
  }
  // "922337203685477.5808" is one unit above the largest amount and must be refused, not wrapped
  // to a negative one.
  for (const char16_t* bad : {u"", u"x", u"922337203685477.5808", u"1e100", u"1..2", u"1.2.3"}) {
    SCOPED_TRACE(WideToUtf8(bad));
    EXPECT_THROW(TextToCurrency(bad), EConvertError);
  }
  EXPECT_EQ(CurrencyToText(125000, u','), u"12,5");
  EXPECT_EQ(TextToCurrency(u"12,5", u','), 125000);
}

TEST(VclTextFormsTest, IntegersAndPairs) {
  EXPECT_EQ(TextToInteger(u"42"), 42);
  EXPECT_EQ(TextToInteger(u"-2147483648"), -2147483647 - 1);
  EXPECT_EQ(TextToInteger(u"$FF"), 255);
  // Hexadecimal texts may fill the 32 bits, so eight F digits read as -1. Decimal 2147483648 is
  // refused instead, as is a ninth hexadecimal digit.
  EXPECT_EQ(TextToInteger(u"$FFFFFFFF"), -1);
  for (const char16_t* bad : {u"", u"2147483648", u"1.5", u"$1FFFFFFFF", u"ten"}) {
    SCOPED_TRACE(WideToUtf8(bad));
    if (auto e = testing_tools::ExpectThrows<EConvertError>([&] { TextToInteger(bad); }, "no exception")) {
      EXPECT_EQ(e->Message(), u"'" + WideString(bad) + u"' is not a valid integer value");
    }
  }
  EXPECT_EQ(PairToText(10, -20), u"10; -20");
  int a = 0, b = 0;
  TextToPair(u"10;20", a, b);
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 20);
  TextToPair(u" -3 ;  4 ", a, b);
  EXPECT_EQ(a, -3);
  EXPECT_EQ(b, 4);
  for (const char16_t* bad : {u"10", u"10; x", u"; 4", u"1;2;3"}) {
    SCOPED_TRACE(WideToUtf8(bad));
    // Both start at 7 so that a partial result would show. In "10; x" the first number is good,
    // yet it must not reach a before the second has been read.
    a = b = 7;
    EXPECT_THROW(TextToPair(bad, a, b), EConvertError);
    EXPECT_EQ(a, 7);  // nothing taken from a bad text
  }
}

}  // namespace
}  // namespace gs
