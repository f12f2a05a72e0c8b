// The scrolling model without a window: clamping to the last full page,
// keeping the current unit in view, bar actions, the wheel and what the bars
// are told to show.
#include <gtest/gtest.h>

#include <vector>

#include "uikit/scroll_model.h"

namespace gs {
namespace {

// Rows of one size, a page of a fixed number of rows; columns in pixels.
class TRows : public TMyScrollModel {
 public:
  int rows = 0;
  int page = 1;
  int current = 0;
  int width = 0;
  int clientWidth = 1;
  int scrolled = 0;
  int repaints = 0;
  std::vector<bool> vertShown;
  std::vector<TScrollBarState> vertStates;
  std::vector<TScrollBarState> horzStates;

  int GetVertCount() const override { return rows; }
  int GetVertCurrent() const override { return current; }
  int GetVertPageSize() const override { return page; }
  int GetHorzCount() const override { return width; }
  int GetHorzCurrent() const override { return current; }
  int GetHorzPageSize() const override { return clientWidth; }
  void Scrolled() override { ++scrolled; }

 protected:
  void ApplyBarVisible(bool horizontal, bool visible) override {
    if (!horizontal) vertShown.push_back(visible);
  }
  void ApplyBarState(bool horizontal, const TScrollBarState& state) override {
    (horizontal ? horzStates : vertStates).push_back(state);
  }
  void RepaintAll() override { ++repaints; }
};

TEST(ScrollModelTest, PositionsClampToZeroAndTheTopOfTheLastFullPage) {
  struct Case {
    int rows, page, asked, expected;
  } cases[] = {
      {0, 3, 5, 0},        // no units: the limit is negative, every position is 0
      {10, 3, 100, 7},     // the last full page starts at row 7
      {10, 3, -4, 0},
      {10, 3, 4, 4},
      {2, 5, 1, 0},        // everything fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rows << " rows, page " << c.page << ", asked " << c.asked);
    TRows model;
    model.rows = c.rows;
    model.page = c.page;
    model.SetVertPos(c.asked);
    EXPECT_EQ(model.VertPos(), c.expected);
    EXPECT_EQ(model.scrolled, c.expected != 0 ? 1 : 0);
  }
}

TEST(ScrollModelTest, BarActionsMoveByLinesPagesAndToTheEnds) {
  TRows model;
  model.rows = 10;
  model.page = 3;
  model.VertScroll(scBottom);
  EXPECT_EQ(model.VertPos(), 7);  // as SetVertPos of a large value
  model.VertScroll(scPageUp);
  EXPECT_EQ(model.VertPos(), 4);
  model.VertScroll(scLineUp);
  EXPECT_EQ(model.VertPos(), 3);
  model.VertScroll(scPageDown);
  EXPECT_EQ(model.VertPos(), 6);
  model.VertScroll(scLineDown);
  model.VertScroll(scLineDown);
  EXPECT_EQ(model.VertPos(), 7);
  model.VertScroll(scTop);
  EXPECT_EQ(model.VertPos(), 0);
  model.VertScroll(scThumbTrack, 5);
  EXPECT_EQ(model.VertPos(), 5);
  model.VertScroll(scEndScroll);
  EXPECT_EQ(model.VertPos(), 5);
}

TEST(ScrollModelTest, AThumbBeyondSixteenBitsArrivesWhole) {
  // Positions are plain integers: a long list's thumb is not cut to 16 bits.
  TRows model;
  model.rows = 100000;
  model.page = 20;
  model.VertScroll(scThumbPosition, 40000);
  EXPECT_EQ(model.VertPos(), 40000);
}

TEST(ScrollModelTest, AWheelNotchScrollsThreeRowsOrAPageWhenThatIsLess) {
  TRows model;
  model.rows = 50;
  model.page = 10;
  model.WheelDown();
  EXPECT_EQ(model.VertPos(), 3);
  model.page = 2;
  model.WheelDown();
  EXPECT_EQ(model.VertPos(), 5);
  model.WheelUp();
  EXPECT_EQ(model.VertPos(), 3);
  EXPECT_EQ(model.HorzPos(), 0);
}

TEST(ScrollModelTest, TheCurrentRowIsBroughtIntoViewAsTheLastRowOfThePage) {
  TRows model;
  model.rows = 20;
  model.page = 5;
  model.current = 12;
  model.MakeCurrentRowVisible();
  EXPECT_EQ(model.VertPos(), 8);
  model.current = 9;  // visible: nothing moves
  model.MakeCurrentRowVisible();
  EXPECT_EQ(model.VertPos(), 8);
  model.current = 2;
  model.MakeCurrentRowVisible();
  EXPECT_EQ(model.VertPos(), 2);
}

TEST(ScrollModelTest, TheCurrentColumnIsBroughtIntoView) {
  TRows model;
  model.width = 500;
  model.clientWidth = 100;
  model.current = 250;
  model.MakeCurrentColVisible();
  EXPECT_EQ(model.HorzPos(), 151);
  model.current = 20;
  model.MakeCurrentColVisible();
  EXPECT_EQ(model.HorzPos(), 20);
}

TEST(ScrollModelTest, ContentThatFillsThePageHidesTheVerticalBarButShowsTheHorizontalOne) {
  TRows model;
  model.SetScrollBars(ssBoth);
  model.rows = 4;
  model.page = 4;
  model.width = 100;
  model.clientWidth = 100;
  model.UpdateScrollBars();
  EXPECT_FALSE(model.VertBarShown());
  EXPECT_TRUE(model.HorzBarShown());
  model.rows = 5;
  model.UpdateScrollBars();
  EXPECT_TRUE(model.VertBarShown());
  ASSERT_FALSE(model.vertStates.empty());
  EXPECT_EQ(model.vertStates.back(), (TScrollBarState{4, 4, 0}));
}

TEST(ScrollModelTest, WithoutBarsPositionsStillScrollAndLockedBarsWaitForTheUpdate) {
  TRows model;
  model.rows = 30;
  model.page = 10;
  model.current = 25;
  model.MakeCurrentRowVisible();
  model.WheelUp();
  EXPECT_EQ(model.VertPos(), 13);
  EXPECT_FALSE(model.VertBarShown());

  model.SetScrollBars(ssVertical);
  ASSERT_TRUE(model.VertBarShown());
  const std::size_t states = model.vertStates.size();
  model.LockScrollBars();
  model.SetVertPos(2);
  EXPECT_EQ(model.vertStates.size(), states);
  model.UnlockScrollBars();
  EXPECT_EQ(model.vertStates.size(), states);  // unlocking does not update
  model.UpdateScrollBars();
  EXPECT_EQ(model.vertStates.back().Pos, 2);

  // Without AutoScroll the bar stays even when everything fits.
  model.rows = 3;
  model.SetAutoScroll(false);
  EXPECT_TRUE(model.VertBarShown());
  model.SetAutoScroll(true);
  EXPECT_FALSE(model.VertBarShown());
}

TEST(ScrollModelTest, AResizeTakesPositionsBackWithinTheLimit) {
  TRows model;
  model.rows = 10;
  model.page = 3;
  model.SetVertPos(7);
  model.page = 6;  // the client area grew
  model.ClampAfterResize();
  EXPECT_EQ(model.VertPos(), 4);
}

}  // namespace
}  // namespace gs
