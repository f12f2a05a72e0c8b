/*
 * Checks how a hotspot editor paints, scrolls, takes the focus and turns mouse presses into
 * clicks, without a real window. The host paints as soon as the editor asks for it, so the effects
 * of a call can be read right after it from the recorded canvas lines and the counters. The line
 * editor adds its hotspots while painting, so a press can only hit what the latest painting laid
 * out. The fixture connects the two and paints once, which is why tests note a counter first and
 * compare the difference.
 */
#include "project/targets/hotspot_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document_test_support.h"
#include "project/targets/project_target_strings.h"
#include "platform/unicode.h"

namespace gs::testing {
namespace {

// A window that paints the editor at once on a recording canvas and keeps
// what the editor asked of it.
class TTestHost : public INodeEditorHost {
 public:
  TRecordingCanvas Canvas;
  int Invalidations = 0;
  int ScrollUpdates = 0;
  int FocusRequests = 0;
  std::vector<TCursor> Cursors;

  TCanvas& EditorCanvas() override { return Canvas; }
  // Old lines are dropped before painting, so the canvas holds the latest painting only. The
  // painting runs inside this call: a click handler that causes one gets the hotspot list renewed
  // while it is still running.
  void InvalidateEditor(TNodeEditor& editor) override {
    ++Invalidations;
    Canvas.Lines.clear();
    editor.PaintControl();
  }
  void EditorCursorChanged(TNodeEditor&, TCursor cursor) override { Cursors.push_back(cursor); }
  void EditorScrollBarsChanged(TNodeEditor&) override { ++ScrollUpdates; }
  void FocusEditor(TNodeEditor&) override { ++FocusRequests; }
};

// Draws one text per line from 8 pixels off the edges, each text a hotspot;
// the selected line in bold.
class TLineEditor : public THotspotEditor {
 public:
  // Carries the line index from Paint to HotspotClicked, whose static_cast relies on Paint adding
  // no other type of hotspot.
  struct TLineHotspot : THotspot {
    int Line = 0;
  };
  std::vector<WideString> Texts;
  int SelectedLine = -1;
  int MinContentHeight = 0;  // room to scroll beyond the texts
  std::vector<int> Clicked;
  std::function<void(THotspot&)> OnClick;

  void Paint() override {
    THotspotEditor::Paint();
    TCanvas& canvas = GetCanvas();
    int widest = 0;
    for (std::size_t i = 0; i < Texts.size(); ++i) {
      const int line = static_cast<int>(i);
      // Set for every line, not only the selected one, because the canvas font keeps its style and
      // the lines after a bold one would be bold too.
      canvas.Font.Style = line == SelectedLine ? TFontStyles{fsBold} : TFontStyles{};
      // Subtracting the scroll position puts text and hotspot in client coordinates, the same ones
      // MouseDown receives.
      const int x = 8 - GetHorzPos();
      const int y = 8 + line * LineHeight() - GetVertPos();
      canvas.TextOut(x, y, Texts[i]);
      auto spot = std::make_unique<TLineHotspot>();
      spot->Left = x;
      spot->Top = y;
      spot->Width = canvas.TextWidth(Texts[i]);
      spot->Height = LineHeight();
      spot->Line = line;
      // Adds the fixed margin rather than x, so the content width does not shrink when the editor
      // is scrolled sideways.
      widest = std::max(widest, 8 + spot->Width);
      Hotspots().Add(std::move(spot));
    }
    SetContentWidth(widest);
    // Every painting sets the height anew. A test that wants 1000 pixels must therefore raise
    // MinContentHeight too, or the next painting returns to 8 + 3 * 17 = 59.
    SetContentHeight(std::max(MinContentHeight, 8 + static_cast<int>(Texts.size()) * LineHeight()));
  }
  void HotspotClicked(THotspot& hotspot) override {
    Clicked.push_back(static_cast<TLineHotspot&>(hotspot).Line);
    if (OnClick) OnClick(hotspot);
  }
};

class HotspotEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host comes before Repaint because the editor draws on the host's canvas.
    editor.SetHost(&host);
    editor.SetClientSize(200, 100);
    editor.Texts = {u"first", u"second line", u"&third"};
    editor.Repaint();
  }
  // Declared before the editor, so it is destroyed after it and the editor's pointer to it stays
  // valid throughout.
  TTestHost host;
  TLineEditor editor;
};

TEST(HotspotEditorDefaultsTest, CreatedWhiteWithBothScrollBarsAndATenPointFont) {
  TLineEditor editor;
  EXPECT_EQ(editor.Color, clWhite);
  EXPECT_TRUE(editor.DoubleBuffered);
  EXPECT_TRUE(editor.TabStop);
  EXPECT_EQ(editor.GetScrollBars(), ssBoth);
  EXPECT_EQ(editor.Font.Size, 10);
  EXPECT_EQ(editor.Hotspots().Count(), 0);
  EXPECT_EQ(editor.GetContentWidth(), 0);
  EXPECT_EQ(editor.GetContentHeight(), 0);
  EXPECT_TRUE(editor.FollowSelection);
  // Ten points at 96 pixels per inch are 13 pixels; four more make a line.
  EXPECT_EQ(editor.LineHeight(), 17);
  EXPECT_EQ(editor.GetVertLineStep(), 17);
  EXPECT_EQ(editor.GetHorzLineStep(), 17);
  editor.Font.Size = -12;
  // The sign of the size does not matter here: 12 points are 12 * 96 / 72 = 16 pixels, and four
  // more make 20.
  EXPECT_EQ(editor.LineHeight(), 20);
}

// Each step supplies what the one before lacked, so the two messages tell which requirement
// failed.
TEST(HotspotEditorDefaultsTest, DocumentNeedsAHostAndANode) {
  struct TPlainNode : TNode {
    AnsiString GetXliffDataType() const override { return "node"; }
  } node;
  TLineEditor editor;
  editor.SetNode(&node);
  try {
    editor.GetDocument();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(WideToUtf8(e.Message()), "Parent is nil");
  }
  TTestHost host;
  editor.SetHost(&host);
  editor.SetNode(nullptr);
  try {
    editor.GetDocument();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(WideToUtf8(e.Message()), "Node is nil");
  }
  editor.SetNode(&node);
  // With host and node both there, a node outside any document gives null instead of an exception.
  EXPECT_EQ(editor.GetDocument(), nullptr);
  EXPECT_EQ(editor.GetCurrentLanguage(), nullptr);
}

TEST_F(HotspotEditorTest, PaintingErasesInWhiteInTheEditorsFontAndRecordsTheHotspots) {
  ASSERT_GE(host.Canvas.Lines.size(), 4u);
  EXPECT_EQ(host.Canvas.Lines[0], "FillRect 0,0,200,100 clWhite");
  EXPECT_EQ(host.Canvas.Lines[1], "TextOut 8,8 \"first\" font=MS Sans Serif,10,[],clWindowText bk=clWhite");
  EXPECT_EQ(host.Canvas.Lines[2], "TextOut 8,25 \"second line\" font=MS Sans Serif,10,[],clWindowText bk=clWhite");
  ASSERT_EQ(editor.Hotspots().Count(), 3);
  // Ten pixels a character on the recording canvas; the ampersand counts.
  EXPECT_EQ(editor.Hotspots().Get(2)->Width, 60);
  EXPECT_EQ(editor.TextWidth(u"&third"), 60);
  EXPECT_EQ(editor.GetContentWidth(), 8 + 110);
  EXPECT_EQ(editor.GetContentHeight(), 8 + 3 * 17);

  // The next painting starts from an empty list.
  editor.Repaint();
  EXPECT_EQ(editor.Hotspots().Count(), 3);
}

TEST_F(HotspotEditorTest, CursorIsTheHandOverAHotspotOnly) {
  editor.MouseMove(10, 10);
  EXPECT_EQ(editor.GetCursor(), crHandPoint);
  editor.MouseMove(20, 12);  // same hotspot: no new change
  editor.MouseMove(150, 10);
  EXPECT_EQ(editor.GetCursor(), crDefault);
  // The edges belong to a hotspot. The third line starts at this same height, 42, but ends at 8 +
  // 60 = 68, so only the second line can answer at 118.
  editor.MouseMove(8 + 110, 25 + 17);  // bottom-right corner of the second line
  EXPECT_EQ(host.Cursors, (std::vector<TCursor>{crHandPoint, crDefault, crHandPoint}));
}

TEST_F(HotspotEditorTest, LeftPressOnAHotspotClicksItAndRepaints) {
  // Height 26 is one past the first line's bottom edge at 8 + 17 = 25, where both lines would
  // match and the first would win.
  struct Case {
    TMouseButton button;
    int x, y;
    std::vector<int> clicked;
    bool focused;
    int repaints;
  } cases[] = {
      {mbLeft, 12, 26, {1}, true, 1},
      {mbLeft, 150, 26, {}, true, 0},    // beside the text
      {mbRight, 12, 26, {}, true, 0},    // takes the focus only
      {mbMiddle, 12, 26, {}, false, 0},  // nothing at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + " at " + std::to_string(c.x));
    editor.Clicked.clear();
    editor.SetFocused(false);
    host.FocusRequests = 0;
    // Noted after the resets, so that only the press itself is counted.
    const int before = host.Invalidations;
    editor.MouseDown(c.button, c.x, c.y);
    EXPECT_EQ(editor.Clicked, c.clicked);
    // The host merely counts the request, so the editor has to set its own focused state.
    EXPECT_EQ(editor.IsFocused(), c.focused);
    EXPECT_EQ(host.FocusRequests, c.focused ? 1 : 0);
    EXPECT_EQ(host.Invalidations - before, c.repaints);
  }
}

TEST_F(HotspotEditorTest, AClickThatRepaintsKeepsItsHotspotAlive) {
  TRow row;
  int seenLine = -1;
  editor.OnClick = [&](THotspot& hotspot) {
    // Selecting the row repaints, which renews the hotspot list.
    editor.SelectedLine = 2;
    // Replaces the list that held the clicked hotspot, yet the reference must stay readable until
    // the handler returns.
    editor.SetSelectedRow(&row);
    seenLine = static_cast<TLineEditor::TLineHotspot&>(hotspot).Line;
    EXPECT_EQ(hotspot.Top, 8 + 2 * 17);
  };
  const int before = host.Invalidations;
  editor.MouseDown(mbLeft, 9, 8 + 2 * 17 + 1);
  EXPECT_EQ(seenLine, 2);
  // One painting comes from selecting the row, the other follows the click.
  EXPECT_EQ(host.Invalidations - before, 2);
  EXPECT_EQ(editor.Hotspots().Count(), 3);
  EXPECT_NE(host.Canvas.Text().find("\"&third\" font=MS Sans Serif,10,[B]"), std::string::npos) << host.Canvas.Text();
}

TEST_F(HotspotEditorTest, SelectedRowRepaintsOnlyWhenItChanges) {
  TRow row;
  const int before = host.Invalidations;
  editor.SetSelectedRow(&row);
  editor.SetSelectedRow(&row);
  EXPECT_EQ(editor.GetSelectedRow(), &row);
  editor.SetSelectedRow(nullptr);
  EXPECT_EQ(host.Invalidations - before, 2);
}

TEST_F(HotspotEditorTest, PagesAreNineTenthsOfTheClientAreaRoundedDown) {
  editor.SetClientSize(95, 59);
  // 95 * 0.9 is 85.5 and 59 * 0.9 is 53.1; both lose their fraction.
  EXPECT_EQ(editor.GetHorzPageSize(), 85);
  EXPECT_EQ(editor.GetVertPageSize(), 53);
  EXPECT_EQ(editor.GetHorzCount(), editor.GetContentWidth());
  EXPECT_EQ(editor.GetVertCount(), editor.GetContentHeight());
}

TEST_F(HotspotEditorTest, ScrollingShiftsThePaintingAndIsClampedToTheLastFullPage) {
  editor.MinContentHeight = 1000;
  editor.SetContentHeight(1000);
  const int updates = host.ScrollUpdates;
  const int repaints = host.Invalidations;
  editor.SetVertPos(30);
  EXPECT_EQ(editor.GetVertPos(), 30);
  EXPECT_GT(host.ScrollUpdates, updates);
  EXPECT_EQ(host.Invalidations - repaints, 1);
  EXPECT_NE(host.Canvas.Text().find("TextOut 8,-22 \"first\""), std::string::npos) << host.Canvas.Text();
  editor.SetVertPos(30);
  EXPECT_EQ(host.Invalidations - repaints, 1);
  editor.SetVertPos(5000);
  // The limit is the content less one page of 90, not less the client height of 100, so the last
  // position is 910.
  EXPECT_EQ(editor.GetVertPos(), 1000 - 90);
  editor.SetVertPos(-4);
  EXPECT_EQ(editor.GetVertPos(), 0);
}

TEST_F(HotspotEditorTest, ScrollIntoViewKeepsThreeLinesOfMargin) {
  // Client height 200, three lines 51 pixels.
  editor.SetClientSize(200, 200);
  struct Case {
    int start, y, expected;
  } cases[] = {
      {0, 100, 0},      // 49 and 151 lie inside
      {0, 160, 11},     // 160 + 51 - 200
      {200, 300, 200},  // 249 and 351 lie inside
      {200, 240, 189},  // 240 - 51
      {200, 20, 0},     // above the content start: clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.y));
    editor.MinContentHeight = 2000;
    editor.SetContentHeight(2000);
    editor.SetVertPos(c.start);
    // Makes sure the start was not clamped, which would spoil the expected result; the limit here
    // is 2000 - 180 = 1820.
    ASSERT_EQ(editor.GetVertPos(), c.start);
    editor.ScrollIntoView(c.y);
    EXPECT_EQ(editor.GetVertPos(), c.expected);
  }
}

TEST_F(HotspotEditorTest, HotspotsAreInClientCoordinatesAfterScrolling) {
  editor.MinContentHeight = 1000;
  editor.SetContentHeight(1000);
  editor.SetVertPos(17);  // repaints with the first line above the top
  EXPECT_EQ(editor.Hotspots().Get(1)->Top, 8);
  editor.Clicked.clear();
  editor.MouseDown(mbLeft, 10, 9);
  EXPECT_EQ(editor.Clicked, (std::vector<int>{1}));
}

}  // namespace
}  // namespace gs::testing
