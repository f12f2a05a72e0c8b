/*
 * Checks the conversions of colours, shortcuts, IME modes and reading orders between the program's
 * values and the texts or bytes of VCL, Visual Basic and .NET forms. The table rows are run in
 * both directions, so a row belongs there only if it survives the round trip. The checks after the
 * loops cover what works one way only: other spellings, values that share a target, and input that
 * is refused.
 */
#include "formmodel/components/platform_values.h"

#include <gtest/gtest.h>

#include "platform/unicode.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

TEST(PlatformValuesTest, ColoursInVclAndVisualBasicFormBothWays) {
  // A colour keeps red in its lowest byte, so 12, 34, 56 is written as 00563412. The VCL form
  // prefers an identifier where one exists, while Visual Basic is always given eight hexadecimal
  // digits.
  struct Case {
    TColor Color;
    const char16_t* Vcl;
    const char16_t* Vb;
  };
  const Case cases[] = {
      {clBtnFace, u"clBtnFace", u"&H8000000F&"},
      {clWindowText, u"clWindowText", u"&H80000008&"},
      {clRed, u"clRed", u"&H000000FF&"},
      {RGBColor(0x12, 0x34, 0x56), u"$00563412", u"&H00563412&"},
      {SystemColor(40), u"$80000028", u"&H80000028&"},  // a system colour without identifier
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.Vcl));
    EXPECT_EQ(VclColorToText(c.Color), c.Vcl);
    EXPECT_EQ(VclTextToColor(c.Vcl), c.Color);
    EXPECT_EQ(VbColorToText(c.Color), c.Vb);
    EXPECT_EQ(VbTextToColor(c.Vb), c.Color);
  }
  // The identifier and the number of a VCL colour read the same.
  EXPECT_EQ(VclTextToColor(u"$8000000F"), clBtnFace);
  EXPECT_EQ(VbTextToColor(u"255"), clRed);  // a plain decimal
  for (const char16_t* bad : {u"clNoSuchColour", u"", u"12x"})
    EXPECT_THROW(VclTextToColor(bad), EConvertError) << WideToUtf8(bad);
  if (auto e = testing_tools::ExpectThrows<EConvertError>([&] { VbTextToColor(u"&HZZ&"); }, "no exception")) {
    EXPECT_STREQ(e->what(), "'&HZZ&' is not a valid colour value");
  }
  // Integers are lenient where colours are strict: text that is no number gives 0 and does not
  // throw.
  EXPECT_EQ(VbTextToInteger(u"abc"), 0);
  EXPECT_EQ(VbTextToInteger(u"-42"), -42);
}

TEST(PlatformValuesTest, NetShortcutNamesBothWays) {
  struct Case {
    const char16_t* Name;
    TShortCut ShortCut;
  };
  // A shortcut is a key code combined with modifier bits. "CtrlF" must stay the letter F although
  // "CtrlF1" is function key 112, and F12 is 112 + 11 = 123. Names are written with Alt before
  // Ctrl before Shift.
  const Case cases[] = {
      {u"CtrlF", static_cast<TShortCut>(scCtrl | 'F')},
      {u"CtrlF1", static_cast<TShortCut>(scCtrl | 112)},
      {u"F12", 123},
      {u"AltCtrlShiftDel", static_cast<TShortCut>(scAlt | scCtrl | scShift | 46)},
      {u"ShiftIns", static_cast<TShortCut>(scShift | 45)},
      {u"AltBksp", static_cast<TShortCut>(scAlt | 8)},
      {u"None", 0},
      {u"Ctrl1", static_cast<TShortCut>(scCtrl | '1')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.Name));
    EXPECT_EQ(ShortcutFromName(c.Name), c.ShortCut);
    EXPECT_EQ(ShortcutToName(c.ShortCut), c.Name);
  }
  // The key words ignore case; modifiers repeat; an empty rest is key 0.
  EXPECT_EQ(ShortcutFromName(u"Ctrldel"), scCtrl | 46);
  EXPECT_EQ(ShortcutFromName(u"CtrlCtrlA"), scCtrl | 'A');
  EXPECT_EQ(ShortcutFromName(u"Alt"), scAlt);
  // The same shortcut as the VCL writes it.
  EXPECT_EQ(ShortCutToText(ShortcutFromName(u"CtrlF1")), u"Ctrl+F1");
  EXPECT_EQ(ShortcutToName(TextToShortCut(u"Ctrl+F1")), u"CtrlF1");
}

TEST(PlatformValuesTest, NetImeModesAndReadingOrdersBothWays) {
  struct Case {
    const char16_t* Name;
    std::uint8_t Byte;
    TGsImeMode Mode;
  };
  const Case cases[] = {
      {u"Inherit", 0, imInherit},       {u"NoControl", 1, imNone},       {u"On", 2, imOn},
      {u"Off", 3, imOff},               {u"Disable", 4, imDisable},      {u"Hiragana", 5, imHiragana},
      {u"Katakana", 6, imKatakanaFull}, {u"KatakanaHalf", 7, imKatakanaHalf}, {u"AlphaFull", 8, imAlphaFull},
      {u"Alpha", 9, imAlphaHalf},       {u"HangulFull", 10, imHangulFull}, {u"Hangul", 11, imHangulHalf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.Name));
    EXPECT_EQ(NetEnumByte(NetImeModeType, c.Name), c.Byte);
    EXPECT_EQ(NetEnumName(NetImeModeType, c.Byte), c.Name);
    EXPECT_EQ(NetImeToMode(c.Byte), c.Mode);
    EXPECT_EQ(ModeToNetIme(c.Mode), c.Byte);
  }
  // The program's modes without a .NET value of their own.
  EXPECT_EQ(ModeToNetIme(imDefault), 0);
  EXPECT_EQ(ModeToNetIme(imChinese), 2);  // On

  struct Order {
    const char16_t* Name;
    std::uint8_t Byte;
    TReadingOrder Value;
  };
  for (const Order& o : {Order{u"Inherit", 0, rorInherit}, Order{u"No", 1, rorLeftToRight},
                         Order{u"Yes", 2, rorRightToLeft}}) {
    EXPECT_EQ(NetEnumByte(NetReadingOrderType, o.Name), o.Byte);
    EXPECT_EQ(NetReadingOrderToOrder(o.Byte), o.Value);
    EXPECT_EQ(OrderToNetReadingOrder(o.Value), o.Byte);
  }
  // The default order shares byte 0 with Inherit.
  EXPECT_EQ(OrderToNetReadingOrder(rorDefault), 0);

  // Names are exact.
  if (auto e = testing_tools::ExpectThrows<EConvertError>([&] { NetEnumByte(NetImeModeType, u"alpha"); })) {
    EXPECT_STREQ(e->what(), "'alpha' is not a value of ImeMode");
  }
  // Yes, at 2, is the last reading order, so 3 is the first byte without a name.
  EXPECT_THROW(NetEnumName(NetReadingOrderType, 3), EConvertError);
}

}  // namespace
}  // namespace gs
