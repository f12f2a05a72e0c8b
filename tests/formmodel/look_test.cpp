/*
 * Checks what the looks draw and measure without a screen. A recording canvas turns each drawing
 * call into a line of text, and the tests compare those lines with the expected coordinates and
 * colours. A minimal look that adds nothing but a name exposes the drawing of the base class,
 * while the border widths are asked of the Windows look. The look has to be given its canvas
 * before it draws, and it takes the reading direction from the document set as its owner. The
 * registry of looks is tested through its global instance.
 */
#include <gtest/gtest.h>

#include "formmodel/graph/look.h"
#include "formmodel/graph/windows_look.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "project/document/document.h"

namespace gs {
namespace {

// Single border, client edge and modal frame add up, 1 + 2 + 3 = 6. A static edge adds 1 unless
// there is a client edge, so modal frame, static edge and single border give 5.
TEST(LookTest, BorderWidthOfTheStyleFlags) {
  struct Case {
    int flags;
    int width;
  } cases[] = {
      {0, 0},
      {kStyleSingleBorder, 1},
      {kStyleStaticEdge, 1},
      {kStyleClientEdge, 2},
      {kStyleModalFrame, 3},
      {kStyleStaticEdge | kStyleClientEdge, 2},  // a client edge wins over a static edge
      {kStyleSingleBorder | kStyleClientEdge | kStyleModalFrame, 6},
      {kStyleModalFrame | kStyleStaticEdge | kStyleSingleBorder, 5},
      {kStyleTransparent | kStyleEnabled, 0},
  };
  TWindowsLook windows;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(windows.GetBorderWidth(c.flags), c.width);
  }
}

// The wire frame of the base look, with the one operation a look must give.
class TPlainLook : public TLook {
 public:
  WideString GetName() const override { return u"Plain"; }
};

TEST(LookTest, BaseCheckBoxAndRadioButtonMirrorTheirBox) {
  TDocument document;
  // Arabic comes first and is made the current language, which is what turns the document right to
  // left.
  document.AddLanguageCode("ar");
  document.SetCurrentLanguageIndex(0);
  ASSERT_TRUE(document.IsRightToLeft());

  TRecordingCanvas canvas;
  TPlainLook look;
  look.Canvas = &canvas;
  // No owner is set yet, so the box stays on the left. It is 13 pixels wide and centred in the
  // height of 21: 20 + (21 - 13) / 2 = 24.
  look.DrawCheckBox(10, 20, 100, 21, 0, clBtnFace, kStyleEnabled, 0, 13, true, false);
  // With a right-to-left owner the box moves to the other end of the control: the right edge is 10
  // + 100 = 110 and the left one 110 - 13 = 97.
  look.Owner = &document;
  look.DrawCheckBox(10, 20, 100, 21, 0, clBtnFace, kStyleEnabled, 0, 13, true, false);
  look.DrawRadioButton(10, 20, 100, 21, 0, clBtnFace, kStyleEnabled, 0, 13, true, false);
  // The reading direction is asked at every call: showing the natives
  // turns the mirroring off at once.
  document.SetViewNatives(true);
  look.DrawRadioButton(10, 20, 100, 21, 0, clBtnFace, kStyleEnabled, 0, 13, true, false);
  EXPECT_EQ(canvas.Text(),
            "Rectangle 10,24,23,37 clBlack/clWhite\n"
            "Rectangle 97,24,110,37 clBlack/clWhite\n"
            "Ellipse 97,24,110,37 clBlack/clWhite\n"
            "Ellipse 10,24,23,37 clBlack/clWhite");
}

TEST(LookTest, BaseFramesAndTheirFillings) {
  TRecordingCanvas canvas;
  TPlainLook look;
  look.Canvas = &canvas;
  // The plain component is drawn with the brush as it stands, hence "none" in its line. The calls
  // after it bring a fill colour of their own.
  canvas.Brush.Style = bsClear;
  look.DrawComponent(0, 0, 28, 28);
  look.DrawLabel(0, 0, 50, 13, 0, clRed, 0);
  look.DrawGroupBox(0, 0, 100, 50, 0, clBtnFace, 0, 6);
  // The tab is filled and then framed on the left, top and right. The bottom has no line.
  look.DrawTab(5, 5, 40, 20, clBtnFace, true, 0, 0);
  // The client area is inset by 4 on all sides and by 18 more at the top: 4 + 18 = 22, 200 - 4 =
  // 196 and 100 - 4 = 96.
  look.DrawForm(0, 0, 200, 100, clWindow, 0, 2, 4, 18, true, true);
  look.DrawProgressBar(0, 0, 104, 20, clBtnFace, 0, 100, 50, false);  // nothing in the base
  EXPECT_EQ(canvas.Text(),
            "Rectangle 0,0,28,28 clBlack/none\n"
            "Rectangle 0,0,50,13 clBlack/clRed\n"
            "Rectangle 0,6,100,50 clBlack/clBtnFace\n"
            "FillRect 5,5,45,25 clBtnFace\n"
            "LineTo 5,24-5,5 clBlack\n"
            "LineTo 5,5-45,5 clBlack\n"
            "LineTo 45,5-45,24 clBlack\n"
            "FillRect 4,22,196,96 clWindow");
}

TEST(LookTest, RegistryHoldsBothLooksInOrderAndRefusesASecondRegistration) {
  RegisterLooks();  // the start-up registration already ran; a second call changes nothing
  const std::vector<std::string> classes = TLookFactory::Instance().Names();
  ASSERT_GE(classes.size(), 2u);
  EXPECT_EQ(classes[0], "TLook");
  EXPECT_EQ(classes[1], "TWindowsLook");

  try {
    TLookFactory::Instance().Register(LookClassOf<TWindowsLook>());
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Look TWindowsLook has allready been registered");
  }
  // The refused registration must leave the list as it was, with no second entry and the same
  // order.
  EXPECT_EQ(TLookFactory::Instance().Names(), classes);

  std::unique_ptr<TLook> look = TLookFactory::Instance().Create("TWindowsLook");
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->GetName(), u"Windows");
  EXPECT_EQ(TLookFactory::Instance().Create("TLook"), nullptr);  // a base only
  EXPECT_EQ(TLookFactory::Instance().Create("TPalmLook"), nullptr);
}

TEST(LookTest, TextIsMeasuredAndDrawnInTheGivenCodePage) {
  TRecordingCanvas canvas;  // 8 pixels a character, lines 16 high
  TPlainLook look;
  look.Canvas = &canvas;
  // A line of 40 pixels holds 5 characters. "one two" would need 56, so each word gets its own
  // line: 3 * 16 = 48.
  EXPECT_EQ(look.CalcTextHeight(40, u"one two three", dtWordBreak, 1256), 48);
  EXPECT_EQ(look.CalcTextSize(u"abc", 0, 1256), (TSize{24, 16}));
  EXPECT_EQ(look.TextHeight(u"a\nb", 0, 0), 32);
  look.TextOut(3, 4, u"\u0627\u0644", 1256);
  ASSERT_EQ(canvas.Lines.size(), 1u);
  // Searching backwards from position 0 matches the start of the line alone, so whatever the
  // canvas records after the text is left open.
  EXPECT_EQ(canvas.Lines[0].rfind("TextOut 3,4 \"\u0627\u0644\"", 0), 0u) << canvas.Lines[0];
}

}  // namespace
}  // namespace gs
