#include "platform/qt_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/canvas.h"
#include "platform/exception.h"
#include "tools/test_files.h"

namespace gs {
namespace {

TEST(CanvasColorTest, TextFormsOfColours) {
  struct Case {
    TColor color;
    const char16_t* text;
  };
  const Case cases[] = {
      {clBlack, u"clBlack"},          {clRed, u"clRed"},          {clBlue, u"clBlue"},
      {0xC0DCC0, u"clMoneyGreen"},    {clBtnFace, u"clBtnFace"},  {clWindowText, u"clWindowText"},
      {SystemColor(21), u"cl3DDkShadow"}, {clNone, u"clNone"},    {clDefault, u"clDefault"},
      {0x123456, u"$00123456"},       {0x00ABCDEF, u"$00ABCDEF"}, {SystemColor(25), u"$80000019"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    EXPECT_EQ(ColorToString(c.color), c.text);
    EXPECT_EQ(StringToColor(c.text), c.color);
  }
}

TEST(CanvasColorTest, ReadingColoursAcceptsIdentifiersInAnyCaseAndNumbers) {
  EXPECT_EQ(StringToColor(u"CLRED"), clRed);
  EXPECT_EQ(StringToColor(u"clbtnface"), clBtnFace);
  EXPECT_EQ(StringToColor(u"255"), 255);
  EXPECT_EQ(StringToColor(u"0x0000FF"), clRed);
  EXPECT_EQ(StringToColor(u"$80000005"), clWindow);
  for (const char16_t* bad : {u"", u"clPink", u"FF0000", u"12ab"}) {
    EXPECT_THROW(StringToColor(bad), EConvertError);
  }
  try {
    StringToColor(u"clPink");
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'clPink' is not a valid integer value");
  }
}

TEST(CanvasColorTest, SystemColoursResolveToTheClassicScheme) {
  EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clBtnFace), RGBColor(212, 208, 200));
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  EXPECT_EQ(ColorToRGB(clNone), clWhite);
}

TEST(CanvasFontTest, MulDivRoundsHalvesAwayFromZero) {
  EXPECT_EQ(MulDiv(8, 96, 72), 11);  // 10.67
  EXPECT_EQ(MulDiv(9, 96, 72), 12);
  EXPECT_EQ(MulDiv(3, 1, 2), 2);
  EXPECT_EQ(MulDiv(-3, 1, 2), -2);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
  TCanvasFont font;
  font.Size = 8;
  EXPECT_EQ(font.PixelHeight(), 11);
}

TEST(CanvasFontTest, WindowsFontsHaveInstalledSubstitutes) {
  struct Case {
    const char16_t* name;
    const char16_t* substitute;
  };
  const Case cases[] = {
      {u"Arial", u"Liberation Sans"},        {u"ms sans serif", u"Liberation Sans"},
      {u"Tahoma", u"DejaVu Sans Condensed"}, {u"MS UI Gothic", u"IPAPGothic"},
      {u"Simsun", u"WenQuanYi Micro Hei"},   {u"Gulim", u"WenQuanYi Micro Hei"},
      {u"Courier New", u"Liberation Mono"},  {u"DejaVu Serif", u"DejaVu Serif"},
  };
  for (const Case& c : cases) EXPECT_EQ(SubstituteFontFamily(c.name), c.substitute);
  EXPECT_TRUE(SameFontName(u"MS Sans Serif", u"ms SANS serif"));
  EXPECT_LT(CompareFontNames(u"arial", u"Tahoma"), 0);
  EXPECT_EQ(CompareFontNames(u"ARIAL", u"arial"), 0);
}

TEST(CanvasTextTest, SplitsLinesAtEveryLineBreakPair) {
  EXPECT_EQ(SplitTextLines(u"a\r\nb\n\rc\nd\re"), (std::vector<WideString>{u"a", u"b", u"c", u"d", u"e"}));
  EXPECT_EQ(SplitTextLines(u"a\n\nb"), (std::vector<WideString>{u"a", u"", u"b"}));
  EXPECT_EQ(SplitTextLines(u""), (std::vector<WideString>{u""}));
}

// The recording canvas: every character is Font.Size wide, a line 2 x Size.
TEST(CanvasTextTest, DrawTextBreaksWordsAndAligns) {
  TRecordingCanvas canvas;
  canvas.Font.Size = 10;
  TRect calc = canvas.DrawText(u"aa bb cc", TRect{0, 0, 50, 0}, dtWordBreak | dtCalcRect);
  EXPECT_EQ(calc, (TRect{0, 0, 50, 40}));  // "aa bb" and "cc"
  EXPECT_TRUE(canvas.Lines.empty());

  canvas.DrawText(u"aa bb cc", TRect{0, 0, 60, 100}, dtWordBreak | dtRight | dtBottom);
  EXPECT_EQ(canvas.Text(),
            "TextOut 10,60 \"aa bb\" font=MS Sans Serif,10,[],clWindowText bk=clWhite\n"
            "TextOut 40,80 \"cc\" font=MS Sans Serif,10,[],clWindowText bk=clWhite");

  canvas.Lines.clear();
  canvas.DrawText(u"ab\ncd", TRect{0, 0, 100, 100}, dtCenter | dtVCenter | dtSingleLine);
  ASSERT_EQ(canvas.Lines.size(), 1u);
  EXPECT_EQ(canvas.Lines[0].substr(0, 22), "TextOut 30,40 \"abcd\" f");
}

TEST(CanvasTextTest, WordWiderThanTheBoxStandsAlone) {
  TRecordingCanvas canvas;
  canvas.Font.Size = 10;
  TRect calc = canvas.DrawText(u"a abcdefgh b", TRect{0, 0, 30, 0}, dtWordBreak | dtCalcRect);
  EXPECT_EQ(calc, (TRect{0, 0, 80, 60}));
}

TEST(RecordingCanvasTest, RecordsShapesAndStyles) {
  TRecordingCanvas canvas;
  canvas.Font.Style = {fsBold, fsItalic};
  canvas.Font.Color = clRed;
  canvas.OpaqueText = false;
  canvas.TextOut(1, 2, u"x");
  canvas.Brush.Color = clYellow;
  canvas.FillRect({0, 0, 4, 4});
  canvas.Brush.Style = bsClear;
  canvas.Rectangle({1, 1, 3, 3});
  canvas.MoveTo(0, 0);
  canvas.LineTo(5, 6);
  canvas.Draw(7, 8, TBitmap(3, 2));
  EXPECT_EQ(canvas.Text(),
            "TextOut 1,2 \"x\" font=MS Sans Serif,8,[BI],clRed bk=none\n"
            "FillRect 0,0,4,4 clYellow\n"
            "Rectangle 1,1,3,3 clBlack/none\n"
            "LineTo 0,0-5,6 clBlack\n"
            "Draw 7,8 3x2");
  EXPECT_EQ(canvas.TextWidth(u"ab"), 18);  // bold adds one pixel
}

TEST(QtFontSystemTest, ListsInstalledFamiliesPerCharset) {
  IFontSystem& fonts = QtFontSystem();
  auto names = [&](std::uint8_t charset) {
    std::vector<WideString> list;
    for (const TInstalledFont& f : fonts.Families(charset)) list.push_back(f.Family);
    return list;
  };
  auto has = [](const std::vector<WideString>& list, const char16_t* name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  std::vector<WideString> cyrillic = names(204);
  EXPECT_TRUE(has(cyrillic, u"DejaVu Sans"));
  EXPECT_TRUE(has(cyrillic, u"Liberation Sans"));
  EXPECT_TRUE(has(cyrillic, u"Liberation Serif"));
  std::vector<WideString> japanese = names(128);
  EXPECT_TRUE(has(japanese, u"IPAGothic"));
  EXPECT_TRUE(has(japanese, u"IPAPGothic"));
  EXPECT_FALSE(has(japanese, u"Liberation Sans"));
  EXPECT_FALSE(has(japanese, u"DejaVu Sans"));
  std::vector<WideString> all = names(1);
  EXPECT_TRUE(has(all, u"Liberation Mono"));
  EXPECT_FALSE(has(all, u"Sans Serif"));  // fontconfig alias, no font
  EXPECT_FALSE(has(all, u"Monospace"));
  for (const TInstalledFont& f : fonts.Families(1))
    if (f.Family == u"Liberation Sans") {
      EXPECT_EQ(f.Charset, 0);
    }
  EXPECT_TRUE(fonts.HasFamily(u"liberation sans"));
  EXPECT_FALSE(fonts.HasFamily(u"MS Sans Serif"));
  EXPECT_TRUE(fonts.IsScalable(u"DejaVu Sans"));
  EXPECT_FALSE(fonts.IsScalable(u"No Such Font"));
  EXPECT_TRUE(fonts.BitmapPointSizes(u"DejaVu Sans").empty());
  EXPECT_TRUE(fonts.BitmapStyles(u"DejaVu Sans").empty());
}

TEST(QtImageCanvasTest, MeasuresWithTheSubstituteAtThePixelHeight) {
  TQtImageCanvas canvas(10, 10);
  canvas.Font.Name = u"MS Sans Serif";
  canvas.Font.Size = 8;
  TSize windowsName = canvas.TextExtent(u"Hello world");
  canvas.Font.Name = u"Liberation Sans";
  TSize substitute = canvas.TextExtent(u"Hello world");
  EXPECT_EQ(windowsName, substitute);
  EXPECT_GT(substitute.cx, 40);
  EXPECT_LT(substitute.cx, 70);
  TTextMetrics m = canvas.GetTextMetrics();
  EXPECT_EQ(m.Height, m.Ascent + m.Descent);
  EXPECT_EQ(m.Height, substitute.cy);
  canvas.Font.Size = 16;
  EXPECT_GT(canvas.TextExtent(u"Hello world").cx, substitute.cx * 3 / 2);
  canvas.Font.Size = 8;
  canvas.Font.Style = {fsBold};
  EXPECT_GE(canvas.TextExtent(u"Hello world").cx, substitute.cx);
}

TEST(QtImageCanvasTest, TextOutPaintsInkAndOpaqueBackground) {
  TQtImageCanvas canvas(60, 20, clWhite);
  canvas.Font.Name = u"Arial";
  canvas.Font.Size = 10;
  canvas.Font.Color = clRed;
  canvas.Brush.Color = clYellow;
  canvas.OpaqueText = true;
  canvas.TextOut(2, 2, u"W");
  TBitmap b = canvas.ToBitmap();
  int red = 0, yellow = 0;
  for (TColor c : b.Pixels()) {
    red += c == clRed;
    yellow += c == clYellow;
  }
  EXPECT_GT(red, 10);
  EXPECT_GT(yellow, 10);
  EXPECT_EQ(b.Pixel(50, 15), clWhite);
  for (TColor c : b.Pixels()) EXPECT_TRUE(c == clRed || c == clYellow || c == clWhite) << std::hex << c;  // no anti-aliasing
}

TEST(QtImageCanvasTest, ShapesPixelsAndBitmaps) {
  TQtImageCanvas canvas(8, 8, clWhite);
  canvas.Pen.Color = clBlue;
  canvas.Brush.Color = clLime;
  canvas.Rectangle({1, 1, 5, 5});
  EXPECT_EQ(canvas.GetPixel(1, 1), clBlue);
  EXPECT_EQ(canvas.GetPixel(4, 4), clBlue);
  EXPECT_EQ(canvas.GetPixel(2, 2), clLime);
  EXPECT_EQ(canvas.GetPixel(5, 5), clWhite);
  TBitmap glyph(2, 1, clBlack);
  canvas.Draw(6, 7, glyph);
  EXPECT_EQ(canvas.GetPixel(6, 7), clBlack);
  EXPECT_EQ(canvas.GetPixel(7, 7), clBlack);
  EXPECT_EQ(canvas.GetPixel(100, 100), clWhite);  // outside

  const std::string dir = testing_tools::TestWorkDir("qt_canvas").string();
  std::string file = dir + "/qt_canvas_roundtrip.png";
  ASSERT_TRUE(canvas.SavePng(file));
  TBitmap loaded;
  ASSERT_TRUE(LoadBitmapFile(file, loaded));
  EXPECT_EQ(loaded, canvas.ToBitmap());
  EXPECT_FALSE(LoadBitmapFile(dir + "/missing.png", loaded));
  TBitmap decoded;
  EXPECT_FALSE(DecodeBitmap("not a picture", decoded));
}

}  // namespace
}  // namespace gs
