/*
 * Draws Windows-style controls on a canvas that records each call as a line of text, and compares
 * those lines with the expected ones. The draw calls take left, top, width and height, while the
 * recorded rectangles give left, top, right and bottom. Whole-text comparisons also fix the order
 * of the calls, which decides what covers what; LinesStarting picks out single parts where the
 * rest does not matter. The canvas collects lines for as long as it lives, so the cases mostly use
 * a fresh one each. Reading direction comes from a document that the look is given as its owner.
 */
#include <gtest/gtest.h>

#include "formmodel/graph/windows_look.h"
#include "formmodel_test_support.h"
#include "platform/canvas.h"
#include "project/document/document.h"

namespace gs {
namespace {

using formmodel_testing::LinesStarting;

// Look points to the Canvas beside it, and after RightToLeft to the Document as well, so an object
// of this type must stay where it was made: a copy would still draw on the first one's canvas.
// Without RightToLeft no owner is set here, and the tests expect left-to-right drawing.
struct TLookOnCanvas {
  TLookOnCanvas() { Look.Canvas = &Canvas; }
  // Shows a right-to-left language.
  void RightToLeft() {
    Document.AddLanguageCode("ar");
    Document.SetCurrentLanguageIndex(0);
    // A failed ASSERT returns from this helper, not from the calling test. Owner then stays unset,
    // and the test goes on and draws left to right.
    ASSERT_TRUE(Document.IsRightToLeft());
    Look.Owner = &Document;
  }
  TDocument Document;
  TRecordingCanvas Canvas;
  TWindowsLook Look;
};

// The sunken frame takes 2 pixels on each side, which leaves 100 of the 104. Each tenth is 10
// wide: a block of 8 and a gap of 2. Position 50 of 100 fills five tenths, so the blocks start at
// 2, 12, 22, 32 and 42.
TEST(WindowsLookTest, ProgressBarBlocksAndSmoothBar) {
  TLookOnCanvas blocks;
  blocks.Look.DrawProgressBar(0, 0, 104, 20, clBtnFace, 0, 100, 50, false);
  EXPECT_EQ(blocks.Canvas.Text(),
            "FillRect 0,0,104,20 clBtnFace\n"
            "DrawEdge 0,0,104,20 BDR_SUNKENOUTER BF_RECT\n"
            "FillRect 2,2,10,18 clHighlight\n"
            "FillRect 12,2,20,18 clHighlight\n"
            "FillRect 22,2,30,18 clHighlight\n"
            "FillRect 32,2,40,18 clHighlight\n"
            "FillRect 42,2,50,18 clHighlight");

  TLookOnCanvas smooth;
  smooth.Look.DrawProgressBar(0, 0, 104, 20, clBtnFace, 0, 100, 50, true);
  // The smooth bar is one rectangle of half the inner width, 2 + 50 = 52. The prefix leaves out
  // the background, whose rectangle starts at 0.
  EXPECT_EQ(LinesStarting(smooth.Canvas, "FillRect 2"), std::vector<std::string>{"FillRect 2,2,52,18 clHighlight"});
}

TEST(WindowsLookTest, ProgressBarBlockCounts) {
  // The number of blocks is ten times the filled fraction, rounded and kept between 0 and 10. With
  // Min 50 and Max 100, position 75 gives 25 / 50 and so five blocks. Equal limits would divide by
  // zero, and ten times 2000000000 does not fit a 32-bit int, so both have rows of their own.
  struct Case {
    int min, max, position;
    std::size_t blocks;
  } cases[] = {
      {0, 100, 0, 0},     // nothing beyond the frame at position 0
      {0, 0, 5, 0},       // Max 0: no fraction
      {10, 10, 10, 0},    // Max equals Min: no blocks
      {0, 100, 100, 10},
      {0, 100, 25, 2},    // 2.5 rounds to even
      {0, 100, 35, 4},    // 3.5 rounds to even
      {50, 100, 75, 5},   // Min counts for the blocks
      {0, 100, 2000000000, 10},  // however far beyond the range: ten blocks at most
      {0, 100, -50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    TLookOnCanvas t;
    t.Look.DrawProgressBar(0, 0, 104, 20, clBtnFace, c.min, c.max, c.position, false);
    // One of the fills is the background, which is drawn in each case and is not a block.
    EXPECT_EQ(LinesStarting(t.Canvas, "FillRect").size() - 1, c.blocks);
  }
}

TEST(WindowsLookTest, ListBoxShowsWholeItemsOnly) {
  // In a box 100 high, items of 13 fit seven times, so the body shrinks to 91. The client edge
  // takes 2 pixels at the top and bottom; the 96 left still hold seven items. Without the integral
  // flag, or with an item height of 0 that cannot divide anything, the full height stays.
  struct Case {
    int flags;
    bool integral;
    int itemHeight;
    const char* body;
  } cases[] = {
      {kStyleEnabled, true, 13, "FillRect 0,0,120,91 clWindow"},
      {kStyleEnabled | kStyleClientEdge, true, 13, "FillRect 0,0,120,95 clWindow"},  // 2 + 7 x 13 + 2
      {kStyleEnabled, false, 13, "FillRect 0,0,120,100 clWindow"},
      {kStyleEnabled, true, 0, "FillRect 0,0,120,100 clWindow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    TLookOnCanvas t;
    t.Look.DrawListBox(0, 0, 120, 100, 0, clWindow, c.flags, c.integral, c.itemHeight);
    // Stops before the first line is read, since indexing an empty vector is undefined.
    ASSERT_FALSE(t.Canvas.Lines.empty());
    // The first call is the fill of the body, so it shows the height that was chosen; the later
    // lines are not looked at.
    EXPECT_EQ(t.Canvas.Lines[0], c.body);
  }
}

// The button is 16 wide and lies inside the client edge of 2. Left to right it ends at 10 + 100 -
// 2 = 108 and starts at 92; right to left it starts at 10 + 2 = 12 and ends at 28. Top and bottom,
// 12 and 29, are the same in both.
TEST(WindowsLookTest, ComboBoxButtonSideFollowsTheReadingDirection) {
  TLookOnCanvas ltr;
  ltr.Look.DrawComboBox(10, 10, 100, 21, 0, clWindow, kStyleEnabled | kStyleClientEdge, false, 13, 21, 0);
  EXPECT_EQ(LinesStarting(ltr.Canvas, "DrawFrameControl"),
            std::vector<std::string>{"DrawFrameControl 92,12,108,29 DFC_SCROLL DFCS_SCROLLCOMBOBOX"});

  TLookOnCanvas rtl;
  rtl.RightToLeft();
  rtl.Look.DrawComboBox(10, 10, 100, 21, 0, clWindow, kStyleEnabled | kStyleClientEdge, false, 13, 21, 0);
  EXPECT_EQ(LinesStarting(rtl.Canvas, "DrawFrameControl"),
            std::vector<std::string>{"DrawFrameControl 12,12,28,29 DFC_SCROLL DFCS_SCROLLCOMBOBOX"});
}

// The scroll bar of the list follows the shortened list, not the control: its lower button ends at
// 99, like the last whole item, and not at 100. The bar takes the 16 pixels from 84 to 100, and
// each button is 16 high.
TEST(WindowsLookTest, SimpleComboBoxIsAnEditOverAList) {
  TLookOnCanvas t;
  t.Look.DrawComboBox(0, 0, 100, 100, 0, clWindow, kStyleEnabled, true, 13, 21, 1);
  EXPECT_EQ(t.Canvas.Text(),
            "FillRect 0,0,100,21 clWindow\n"
            // the list below: 79 high, 6 whole items of 13 = 78
            "FillRect 0,21,100,99 clWindow\n"
            "FillRect 84,21,100,99 $00EAEAEA\n"
            "DrawFrameControl 84,21,100,37 DFC_SCROLL DFCS_SCROLLUP\n"
            "DrawFrameControl 84,83,100,99 DFC_SCROLL DFCS_SCROLLDOWN");
}

// The flags lack kStyleEnabled, so the fill is clInactiveBorder although clWindow is passed in.
TEST(WindowsLookTest, DisabledEditWithClientEdge) {
  TLookOnCanvas t;
  t.Look.DrawEdit(0, 0, 80, 21, 0, clWindow, kStyleClientEdge, kScrollNone);
  EXPECT_EQ(t.Canvas.Text(),
            "FillRect 0,0,80,21 clInactiveBorder\n"
            "DrawEdge 0,0,80,21 EDGE_SUNKEN BF_RECT");
}

// The frames are drawn from the outside in, each one starting where the last ended. The raised
// edge takes 2 pixels, the ring of four thin fills 1 and the sunken edge 2, so the insets are 0,
// 2, 3 and 5. Changing the width of one frame moves those inside it.
TEST(WindowsLookTest, ControlFramesNestInsideEachOther) {
  TLookOnCanvas t;
  t.Look.DrawControl(0, 0, 100, 60, 0, clWindow,
                     kStyleEnabled | kStyleModalFrame | kStyleClientEdge | kStyleSingleBorder, kScrollNone);
  EXPECT_EQ(t.Canvas.Text(),
            "FillRect 0,0,100,60 clWindow\n"
            "DrawEdge 0,0,100,60 EDGE_RAISED BF_RECT\n"
            "FillRect 2,2,98,3 clBtnFace\n"
            "FillRect 97,2,98,58 clBtnFace\n"
            "FillRect 2,57,98,58 clBtnFace\n"
            "FillRect 2,2,3,58 clBtnFace\n"
            "DrawEdge 3,3,97,57 EDGE_SUNKEN BF_RECT\n"
            "Rectangle 5,5,95,55 clBlack/none");

  // A transparent control leaves out the fill, so the edge is the sole line.
  TLookOnCanvas transparent;
  transparent.Look.DrawControl(0, 0, 100, 60, 0, clWindow, kStyleTransparent | kStyleStaticEdge, kScrollNone);
  EXPECT_EQ(transparent.Canvas.Text(), "DrawEdge 0,0,100,60 BDR_SUNKENOUTER BF_RECT");
}

// Two buttons of 16 need 32 pixels. Inside a control only 24 high, each gets half the length, so
// they meet at 12.
TEST(WindowsLookTest, ShortScrollBarsShortenTheirButtonsOnlyInsideControls) {
  // A list box 24 high: its vertical bar has two buttons 12 high.
  TLookOnCanvas list;
  list.Look.DrawListBox(0, 0, 100, 24, 0, clWindow, kStyleEnabled, false, 13);
  EXPECT_EQ(LinesStarting(list.Canvas, "DrawFrameControl"),
            (std::vector<std::string>{"DrawFrameControl 84,0,100,12 DFC_SCROLL DFCS_SCROLLUP",
                                      "DrawFrameControl 84,12,100,24 DFC_SCROLL DFCS_SCROLLDOWN"}));
  // A scroll-bar control of the same size keeps its 16-pixel buttons; they
  // overlap.
  TLookOnCanvas bar;
  bar.Look.DrawScrollBar(84, 0, 16, 24, 0, clScrollBar, kStyleEnabled, 1, true, 16);
  // The edge lies one pixel outside the given rectangle on each side: 83 is 84 - 1, and 25 is 24 +
  // 1. The upper button covers 0 to 16 and the lower one 8 to 24. The lower button is drawn last,
  // so it lies over the parts drawn before it.
  EXPECT_EQ(bar.Canvas.Text(),
            "DrawEdge 83,-1,101,25 BDR_SUNKENOUTER BF_RECT\n"
            "FillRect 84,0,100,24 $00EAEAEA\n"
            "DrawFrameControl 84,0,100,16 DFC_SCROLL DFCS_SCROLLUP\n"
            "DrawFrameControl 85,17,100,32 DFC_BUTTON DFCS_BUTTONPUSH\n"
            "DrawFrameControl 84,8,100,24 DFC_SCROLL DFCS_SCROLLDOWN");
}

// The border takes 1 pixel, which leaves 1 to 99 across and 1 to 79 down. Each bar is 16 thick, so
// the two meet in a corner square at 83,63, or at 1,63 when the vertical bar moves to the left
// side.
TEST(WindowsLookTest, BothScrollBarsMirrorInRightToLeft) {
  TLookOnCanvas ltr;
  ltr.Look.DrawControl(0, 0, 100, 80, 0, clWindow, kStyleEnabled | kStyleSingleBorder, kScrollBoth);
  TLookOnCanvas rtl;
  rtl.RightToLeft();
  rtl.Look.DrawControl(0, 0, 100, 80, 0, clWindow, kStyleEnabled | kStyleSingleBorder, kScrollBoth);
  EXPECT_EQ(LinesStarting(ltr.Canvas, "FillRect 83,63"), std::vector<std::string>{"FillRect 83,63,99,79 clScrollBar"});
  EXPECT_EQ(LinesStarting(rtl.Canvas, "FillRect 1,63"), std::vector<std::string>{"FillRect 1,63,17,79 clScrollBar"});
  // Horizontal track 100 - 2 - 16 long, after the corner in right-to-left.
  EXPECT_EQ(LinesStarting(ltr.Canvas, "FillRect 1,63").size(), 1u);
  EXPECT_EQ(LinesStarting(rtl.Canvas, "FillRect 17,63"),
            std::vector<std::string>{"FillRect 17,63,99,79 $00EAEAEA"});
  // The vertical track stands at the left edge in right-to-left and ends at 63, where the corner
  // begins.
  EXPECT_EQ(LinesStarting(rtl.Canvas, "FillRect 1,1,"), std::vector<std::string>{"FillRect 1,1,17,63 $00EAEAEA"});
}

// The box of 13 is centred in the height of 21, so it runs from 4 to 17. Left to right, alignment
// 0 puts it at the right end, 87 to 100, and alignment 1 at the left; right to left swaps the two.
// Missing kStyleEnabled adds DFCS_INACTIVE.
TEST(WindowsLookTest, CheckBoxAndRadioButtonBoxes) {
  struct Case {
    bool rtl;
    int alignment;
    bool radio;
    int flags;
    bool checked;
    const char* part;
  } cases[] = {
      {false, 0, false, kStyleEnabled, true, "DrawFrameControl 87,4,100,17 DFC_BUTTON DFCS_BUTTONCHECK+DFCS_CHECKED"},
      {false, 1, false, kStyleEnabled, false, "DrawFrameControl 0,4,13,17 DFC_BUTTON DFCS_BUTTONCHECK"},
      {true, 1, true, kStyleEnabled, true, "DrawFrameControl 87,4,100,17 DFC_BUTTON DFCS_BUTTONRADIO+DFCS_CHECKED"},
      {true, 0, true, 0, false, "DrawFrameControl 0,4,13,17 DFC_BUTTON DFCS_BUTTONRADIO+DFCS_INACTIVE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    TLookOnCanvas t;
    if (c.rtl) t.RightToLeft();
    if (c.radio)
      t.Look.DrawRadioButton(0, 0, 100, 21, 0, clBtnFace, c.flags, c.alignment, 13, c.checked, false);
    else
      t.Look.DrawCheckBox(0, 0, 100, 21, 0, clBtnFace, c.flags, c.alignment, 13, c.checked, false);
    EXPECT_EQ(t.Canvas.Text(), std::string("FillRect 0,0,100,21 clBtnFace\n") + c.part);
  }
  // With the last argument set, the control is drawn as a push button over its whole area, with
  // neither the background fill nor the small box.
  TLookOnCanvas push;
  push.Look.DrawCheckBox(0, 0, 100, 21, 0, clBtnFace, kStyleEnabled, 0, 13, true, true);
  EXPECT_EQ(push.Canvas.Text(), "DrawFrameControl 0,0,100,21 DFC_BUTTON DFCS_BUTTONPUSH");
}

// All three calls draw on one canvas, so the expected text is their lines in sequence. The default
// button gives up one pixel on each side to its black outline, hence 1,1,74,24. In the last call
// the flat flag decides: a thin edge is drawn and no button part, although pushed is set too.
TEST(WindowsLookTest, ButtonFrames) {
  TLookOnCanvas t;
  t.Look.DrawButton(0, 0, 75, 25, 0, clBtnFace, kStyleEnabled, kButtonDefault);
  t.Look.DrawButtonFrame(0, 0, 75, 25, kButtonPushed);
  t.Look.DrawButtonFrame(0, 0, 75, 25, kButtonFlat | kButtonPushed);
  EXPECT_EQ(t.Canvas.Text(),
            "Rectangle 0,0,75,25 clBlack/none\n"
            "DrawFrameControl 1,1,74,24 DFC_BUTTON DFCS_BUTTONPUSH\n"
            "DrawFrameControl 0,0,75,25 DFC_BUTTON DFCS_BUTTONPUSH+DFCS_PUSHED\n"
            "DrawEdge 0,0,75,25 BDR_RAISEDINNER BF_RECT");
}

TEST(WindowsLookTest, FormCaptionButtons) {
  // Frame 4, caption 18: buttons of 14 at y 6.
  TLookOnCanvas t;
  // The caption runs from 4 to 22 and the inside ends at 196. The close button keeps 2 pixels from
  // that end, 180 to 194, and another gap of 2 separates the help button, 164 to 178. The client
  // area starts at 23, one pixel below the caption.
  t.Look.DrawForm(0, 0, 200, 100, clBtnFace, kIconSystemMenu | kIconHelp, 2, 4, 18, true, true);
  EXPECT_EQ(t.Canvas.Text(),
            "FillRect 0,0,200,100 clBtnFace\n"
            "DrawEdge 0,0,200,100 EDGE_RAISED BF_RECT\n"
            "FillRect 4,4,196,22 clActiveCaption\n"
            "DrawFrameControl 180,6,194,20 DFC_CAPTION DFCS_CAPTIONCLOSE\n"
            "DrawFrameControl 164,6,178,20 DFC_CAPTION DFCS_CAPTIONHELP\n"
            "FillRect 4,23,196,96 clBtnFace");

  TLookOnCanvas all;
  all.RightToLeft();
  all.Look.DrawForm(0, 0, 200, 100, clWindow, 15, 2, 4, 18, false, true);
  // Mirrored, the buttons run from the left: close at 6, a gap of 2, then the other three side by
  // side from 22, each 14 wide.
  EXPECT_EQ(LinesStarting(all.Canvas, "DrawFrameControl"),
            (std::vector<std::string>{"DrawFrameControl 6,6,20,20 DFC_CAPTION DFCS_CAPTIONCLOSE",
                                      "DrawFrameControl 22,6,36,20 DFC_CAPTION DFCS_CAPTIONMAX",
                                      "DrawFrameControl 36,6,50,20 DFC_CAPTION DFCS_CAPTIONMIN",
                                      "DrawFrameControl 50,6,64,20 DFC_CAPTION DFCS_CAPTIONHELP"}));
  // The caption colour follows the active flag, false in this call. at(0) throws when no line
  // matches, where an index would read past the end.
  EXPECT_EQ(LinesStarting(all.Canvas, "FillRect 4,4,").at(0), "FillRect 4,4,196,22 clInactiveCaption");

  // With 0 where the forms above pass 2, frame, caption and buttons are all left out, though each
  // button is asked for. The fill is clBtnFace, not the clWindow passed in.
  TLookOnCanvas none;
  none.Look.DrawForm(0, 0, 200, 100, clWindow, 15, 0, 4, 18, true, true);
  EXPECT_EQ(none.Canvas.Text(), "FillRect 0,0,200,100 clBtnFace");
}

// The ticks keep 10 pixels from the left end, and (121 - 21) / 10 gives a step of 10, so eleven
// ticks run from 10 to 110. Both sides have them, which makes 22; index 11 is the first tick of
// the second side. The thumb, 6 to 15, stands around the first tick.
TEST(WindowsLookTest, TrackBarTicksChannelAndThumb) {
  TLookOnCanvas t;
  t.Look.DrawTrackBar(0, 0, 121, 40, clBtnFace, false, 0, 2);
  std::vector<std::string> ticks = LinesStarting(t.Canvas, "LineTo");
  ASSERT_EQ(ticks.size(), 22u);
  EXPECT_EQ(ticks[0], "LineTo 10,0-10,4 clBlack");
  EXPECT_EQ(ticks[10], "LineTo 110,0-110,4 clBlack");
  EXPECT_EQ(ticks[11], "LineTo 10,28-10,32 clBlack");
  EXPECT_EQ(LinesStarting(t.Canvas, "DrawEdge"), std::vector<std::string>{"DrawEdge 8,14,113,18 EDGE_SUNKEN BF_RECT"});
  EXPECT_EQ(LinesStarting(t.Canvas, "DrawFrameControl"),
            std::vector<std::string>{"DrawFrameControl 6,6,15,26 DFC_BUTTON DFCS_BUTTONPUSH"});

  // (W - 21) / 10 = 2.5 a step: 2.5 and 7.5 round to even.
  TLookOnCanvas v;
  // The vertical bar measures along its height: (46 - 21) / 10 = 2.5. Tick 1 is at 10 + 2 = 12 and
  // tick 3 at 10 + 8 = 18. One side alone has ticks here, so there are eleven.
  v.Look.DrawTrackBar(0, 0, 30, 46, clBtnFace, true, 1, 0);
  std::vector<std::string> vticks = LinesStarting(v.Canvas, "LineTo");
  ASSERT_EQ(vticks.size(), 11u);
  EXPECT_EQ(vticks[1], "LineTo 22,12-26,12 clBlack");
  EXPECT_EQ(vticks[3], "LineTo 22,18-26,18 clBlack");
  EXPECT_EQ(LinesStarting(v.Canvas, "DrawEdge"), std::vector<std::string>{"DrawEdge 2,8,18,38 EDGE_SUNKEN BF_RECT"});
}

// A tab of style 0 leaves out one side of its edge, chosen by the position: bottom for 0, top for
// 1, right for 2 and left for 3. Style 1 draws a button that is pushed while active. Style 2 draws
// the pushed button while active and nothing otherwise, so its recorded text is empty.
TEST(WindowsLookTest, TabsByStyleAndPosition) {
  struct Case {
    int style;
    bool active;
    int position;
    const char* lines;
  } cases[] = {
      {0, false, 0, "FillRect 0,0,60,20 clBtnFace\nDrawEdge 0,0,60,20 EDGE_RAISED BF_LEFT+BF_TOP+BF_RIGHT+BF_SOFT"},
      {0, true, 1, "FillRect 0,0,60,20 clBtnFace\nDrawEdge 0,0,60,20 EDGE_RAISED BF_LEFT+BF_RIGHT+BF_BOTTOM+BF_SOFT"},
      {0, false, 2, "FillRect 0,0,60,20 clBtnFace\nDrawEdge 0,0,60,20 EDGE_RAISED BF_LEFT+BF_TOP+BF_BOTTOM+BF_SOFT"},
      {0, false, 3, "FillRect 0,0,60,20 clBtnFace\nDrawEdge 0,0,60,20 EDGE_RAISED BF_TOP+BF_RIGHT+BF_BOTTOM+BF_SOFT"},
      {1, false, 0, "DrawFrameControl 0,0,60,20 DFC_BUTTON DFCS_BUTTONPUSH"},
      {1, true, 0, "DrawFrameControl 0,0,60,20 DFC_BUTTON DFCS_BUTTONPUSH+DFCS_PUSHED"},
      {2, false, 0, ""},
      {2, true, 0, "DrawFrameControl 0,0,60,20 DFC_BUTTON DFCS_BUTTONPUSH+DFCS_PUSHED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    TLookOnCanvas t;
    t.Look.DrawTab(0, 0, 60, 20, clBtnFace, c.active, c.style, c.position);
    EXPECT_EQ(t.Canvas.Text(), c.lines);
  }
}

// The cells start at 3, have a first column of 12 and a second of 100, and so end at 15 and 115.
// Right to left, each x becomes 200 - x, with left and right exchanged: 3 to 115 turns into 85 to
// 197. The vertical positions do not change.
TEST(WindowsLookTest, GridSampleCellsMirror) {
  TLookOnCanvas t;  // text height 16: rows 20 high
  t.Look.DrawGrid(0, 0, 200, 100, 1, clWindow, kStyleEnabled | kStyleClientEdge, kScrollNone);
  TLookOnCanvas rtl;
  rtl.RightToLeft();
  rtl.Look.DrawGrid(0, 0, 200, 100, 1, clWindow, kStyleEnabled | kStyleClientEdge, kScrollNone);
  EXPECT_EQ(LinesStarting(t.Canvas, "Rectangle"), std::vector<std::string>{"Rectangle 3,3,115,43 clSilver/none"});
  EXPECT_EQ(LinesStarting(t.Canvas, "DrawFrameControl"),
            (std::vector<std::string>{"DrawFrameControl 3,3,15,23 DFC_BUTTON DFCS_BUTTONPUSH",
                                      "DrawFrameControl 15,3,115,23 DFC_BUTTON DFCS_BUTTONPUSH",
                                      "DrawFrameControl 3,23,15,43 DFC_BUTTON DFCS_BUTTONPUSH"}));
  EXPECT_EQ(LinesStarting(rtl.Canvas, "Rectangle"), std::vector<std::string>{"Rectangle 85,3,197,43 clSilver/none"});
  EXPECT_EQ(LinesStarting(rtl.Canvas, "DrawFrameControl"),
            (std::vector<std::string>{"DrawFrameControl 185,3,197,23 DFC_BUTTON DFCS_BUTTONPUSH",
                                      "DrawFrameControl 85,3,185,23 DFC_BUTTON DFCS_BUTTONPUSH",
                                      "DrawFrameControl 185,23,197,43 DFC_BUTTON DFCS_BUTTONPUSH"}));
}

TEST(WindowsLookTest, BevelsAndPanels) {
  TLookOnCanvas bevel;
  bevel.Look.DrawBevel(0, 0, 50, 50, 0, clBtnFace, kStyleTransparent, 15, 2, 3, 1);
  EXPECT_EQ(bevel.Canvas.Text(), "DrawEdge 0,0,50,50 EDGE_ETCHED BF_RECT+BF_FLAT");

  TLookOnCanvas flat;
  flat.Look.DrawBevel(0, 0, 50, 50, 0, clBtnFace, kStyleTransparent, 15, 0, 2, 0);
  // This combination draws nothing at all, not even a background, because the style is
  // transparent.
  EXPECT_TRUE(flat.Canvas.Lines.empty());

  // Outer raised frame of 1, border of 1 in the colour, inner lowered frame of 1.
  TLookOnCanvas panel;
  panel.Look.DrawPanel(0, 0, 10, 10, 1, clBtnFace, kStyleEnabled, 1, 2, 1);
  // Each frame is four lines: up the left side, along the top, down the right side and back along
  // the bottom. The end point lies one pixel past the last one drawn, so "9,9--1,9" runs from 9,9
  // to -1,9: a separator, then a minus sign. The three frames are inset by 0, 1 and 2, and the
  // inner one swaps highlight and shadow to look lowered.
  EXPECT_EQ(panel.Canvas.Text(),
            "FillRect 0,0,10,10 clBtnFace\n"
            "LineTo 0,9-0,0 clBtnHighlight\n"
            "LineTo 0,0-9,0 clBtnHighlight\n"
            "LineTo 9,0-9,9 clBtnShadow\n"
            "LineTo 9,9--1,9 clBtnShadow\n"
            "LineTo 1,8-1,1 clBtnFace\n"
            "LineTo 1,1-8,1 clBtnFace\n"
            "LineTo 8,1-8,8 clBtnFace\n"
            "LineTo 8,8-0,8 clBtnFace\n"
            "LineTo 2,7-2,2 clBtnShadow\n"
            "LineTo 2,2-7,2 clBtnShadow\n"
            "LineTo 7,2-7,7 clBtnHighlight\n"
            "LineTo 7,7-1,7 clBtnHighlight");
}

TEST(WindowsLookTest, SmallerPartsByTheTable) {
  // Each row carries its own call, because the parts take different arguments. The edges of the
  // control bar are bits as in the Windows BF_ flags: 2 | 8 is top and bottom. The up-down of 21
  // splits into two buttons of 10, and the odd row keeps the fill. An unknown arrow kind, 9, falls
  // back to the up arrow. An empty text means that the call must draw nothing.
  struct Case {
    const char* name;
    std::function<void(TWindowsLook&)> draw;
    const char* lines;
  } cases[] = {
      {"component", [](TWindowsLook& l) { l.DrawComponent(0, 0, 28, 28); },
       "FillRect 0,0,28,28 clBtnFace\nDrawEdge 0,0,28,28 BDR_RAISEDINNER BF_RECT"},
      {"group box", [](TWindowsLook& l) { l.DrawGroupBox(0, 0, 100, 50, 0, clBtnFace, kStyleEnabled, 7); },
       "FillRect 0,0,100,50 clBtnFace\nDrawEdge 0,7,100,50 EDGE_ETCHED BF_RECT"},
      {"splitter", [](TWindowsLook& l) { l.DrawSplitter(0, 0, 3, 50, clBtnFace); },
       "FillRect 0,0,3,50 clBtnFace\nRectangle 0,0,3,50 clBlack/clBtnFace dot"},
      {"control bar", [](TWindowsLook& l) { l.DrawControlBar(0, 0, 100, 30, clBtnFace, 2 | 8); },
       "FillRect 0,0,100,30 clBtnFace\nDrawEdge 0,0,100,30 EDGE_ETCHED BF_TOP+BF_BOTTOM"},
      {"up-down", [](TWindowsLook& l) { l.DrawUpDown(0, 0, 16, 21, clBtnFace); },
       "FillRect 0,0,16,21 clBtnFace\nDrawFrameControl 0,0,16,10 DFC_SCROLL DFCS_SCROLLUP\n"
       "DrawFrameControl 0,10,16,20 DFC_SCROLL DFCS_SCROLLDOWN"},
      {"header buttons", [](TWindowsLook& l) { l.DrawHeaderSection(0, 0, 50, 17, 0, false); },
       "DrawFrameControl 0,0,50,17 DFC_BUTTON DFCS_BUTTONPUSH"},
      {"flat header", [](TWindowsLook& l) { l.DrawHeaderSection(0, 0, 50, 17, 1, false); },
       "DrawEdge 0,0,50,17 EDGE_ETCHED BF_RIGHT+BF_BOTTOM"},
      {"flat header filler", [](TWindowsLook& l) { l.DrawHeaderSection(0, 0, 50, 17, 1, true); },
       "DrawEdge 0,0,50,17 EDGE_ETCHED BF_BOTTOM"},
      {"status panel", [](TWindowsLook& l) { l.DrawStatusPanel(0, 0, 50, 19); },
       "DrawEdge 0,0,50,19 BDR_SUNKENOUTER BF_RECT"},
      {"flat tool button", [](TWindowsLook& l) { l.DrawToolButton(0, 0, 23, 22, true, 1); },
       "DrawEdge 0,0,23,22 BDR_RAISEDINNER BF_RECT"},
      {"flat separator", [](TWindowsLook& l) { l.DrawToolButton(0, 0, 8, 22, true, 3); },
       "DrawEdge 0,0,8,22 EDGE_ETCHED BF_RIGHT"},
      {"drop-down tool button", [](TWindowsLook& l) { l.DrawToolButton(0, 0, 23, 22, false, 2); }, ""},
      {"arrow pushed", [](TWindowsLook& l) { l.DrawArrowButton(0, 0, 16, 16, kButtonPushed, 3); },
       "DrawFrameControl 0,0,16,16 DFC_SCROLL DFCS_SCROLLRIGHT+DFCS_PUSHED"},
      {"arrow other", [](TWindowsLook& l) { l.DrawArrowButton(0, 0, 16, 16, 0, 9); },
       "DrawFrameControl 0,0,16,16 DFC_SCROLL DFCS_SCROLLUP"},
      {"report", [](TWindowsLook& l) { l.DrawReport(0, 0, 100, 100); }, "Rectangle 0,0,100,100 clGray/clWhite"},
      {"data module", [](TWindowsLook& l) { l.DrawDataModule(0, 0, 100, 100, 4, 18, true); },
       "FillRect 0,0,100,100 clBtnFace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLookOnCanvas t;
    // The look draws on the canvas of this round's own t, so no lines from an earlier row mix in.
    c.draw(t.Look);
    EXPECT_EQ(t.Canvas.Text(), c.lines);
  }
}

}  // namespace
}  // namespace gs
