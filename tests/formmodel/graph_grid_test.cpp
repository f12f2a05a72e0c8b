/*
 * Checks how coordinates are rounded to a grid and how the grid is drawn. The plain function
 * SnapToSpacing comes first, and the numbers expected later for figures, bounds and points follow
 * its rounding rule. Drawing goes to a recording canvas, so the painted dots are compared as lines
 * of text. No state is shared between the tests.
 */
#include <gtest/gtest.h>

#include "formmodel/graph/graph.h"
#include "formmodel/graph/graph_grid.h"
#include "formmodel/graph/graph_view.h"
#include "formmodel_test_support.h"

namespace gs {
namespace {

TEST(GraphGridTest, SnappingToASpacing) {
  struct Case {
    int value, spacing, result;
  } cases[] = {
      {3, 8, 0},  {4, 8, 0},  {5, 8, 8},  {12, 8, 8}, {13, 8, 16}, {16, 8, 16},
      {-3, 8, -3},  // values not above 0 are kept
      {0, 8, 0},  {5, 0, 5},  {5, -8, 5},  // so are values on a spacing not above 0
      {7, 5, 5},  {8, 5, 10},  // odd spacing: a remainder up to 5 div 2 rounds down
  };
  // A remainder of exactly half goes down: 12 on 8 leaves 4 and gives 8, while 13 leaves 5 and
  // gives 16.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " on " + std::to_string(c.spacing));
    EXPECT_EQ(SnapToSpacing(c.value, c.spacing), c.result);
  }
}

TEST(GraphGridTest, GraphSnapsItsBoundsToTheGridInLogicalUnits) {
  TGraphFigure figure;
  figure.SetBounds(3, 13, 12, 5);
  TGraphGrid grid;
  grid.HorzSpacing = 8;
  grid.VertSpacing = 4;
  figure.SnapToGrid(grid);
  // The size is snapped by itself, not derived from a snapped right edge: the right edge 15 would
  // go to 16, but width 12 goes to 8. Top 13 leaves 1 on a spacing of 4 and becomes 12.
  EXPECT_EQ(figure.GetRect(), (TRect{0, 12, 8, 16}));  // width 12 -> 8, height 5 -> 4

  grid.Snap = false;
  figure.SetBounds(3, 13, 12, 5);
  figure.SnapToGrid(grid);
  EXPECT_EQ(figure.GetRect(), (TRect{3, 13, 15, 18}));
}

TEST(GraphGridTest, RoundBoundsAndSnapPoint) {
  TGraphGrid grid;
  int left = 5, top = 3, height = 13, width = 12;
  // Height comes before width in this parameter list, and all four values are changed in place.
  grid.RoundBounds(left, top, height, width);
  EXPECT_EQ(left, 8);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(height, 16);
  EXPECT_EQ(width, 8);

  // A view that shows two logical units a pixel: an 8-pixel grid is 16 units.
  class THalfView : public TGraphView {
   public:
    int FromViewX(int a) const override { return a * 2; }
    int FromViewY(int a) const override { return a * 2; }
  } view;
  int x = 25, y = 23;
  // On 16 units, 25 leaves 9, more than half, and goes up to 32; 23 leaves 7 and goes down to 16.
  grid.SnapPoint(x, y, &view);
  EXPECT_EQ(x, 32);
  EXPECT_EQ(y, 16);
  x = 25;
  grid.SnapPoint(x, y);
  EXPECT_EQ(x, 24);
  grid.Snap = false;
  x = 25;
  grid.SnapPoint(x, y, &view);
  EXPECT_EQ(x, 25);
}

TEST(GraphGridTest, VisibleGridPaintsOneDotPerCrossingInsideBothRectangles) {
  TGraphGrid grid;
  TRecordingCanvas canvas;
  grid.Paint(canvas, {0, 0, 20, 20}, {0, 0, 20, 20});
  EXPECT_TRUE(canvas.Lines.empty());  // hidden
  grid.Visible = true;
  // The rectangles share x from 4 to 20 and y from 0 to 17. That drops the column at 0 and keeps
  // the row at 16, and dots come out row by row.
  grid.Paint(canvas, {0, 0, 20, 17}, {4, 0, 100, 100});
  EXPECT_EQ(canvas.Text(),
            "SetPixel 8,0 clBlack\nSetPixel 16,0 clBlack\nSetPixel 8,8 clBlack\nSetPixel 16,8 clBlack\n"
            "SetPixel 8,16 clBlack\nSetPixel 16,16 clBlack");
  canvas.Lines.clear();
  // One spacing that is too small is enough to stop the drawing; the vertical one is still 8.
  grid.HorzSpacing = 2;
  grid.Paint(canvas, {0, 0, 20, 20}, {0, 0, 20, 20});
  EXPECT_TRUE(canvas.Lines.empty());  // spacings of 2 or less are not drawn
}

TEST(GraphGridTest, EnvironmentDefaults) {
  TEnvironmentGraph settings;
  EXPECT_TRUE(settings.Has(goAutoBounds));
  EXPECT_TRUE(settings.Has(goCanReduce));
  EXPECT_TRUE(settings.Has(goClipChildren));
  EXPECT_TRUE(settings.Has(goMarkBounds));
  EXPECT_TRUE(settings.Has(goMarkInherited));
  EXPECT_FALSE(settings.Has(goMarkStatus));
  EXPECT_FALSE(settings.Has(goReadOnly));
  EXPECT_TRUE(settings.Has(goShowComponents));
  EXPECT_FALSE(settings.Has(goShowUnnamedComponentHint));
  EXPECT_EQ(settings.TranslatedBoundsLowColor, 0xFF0000);
  EXPECT_EQ(settings.TranslatedBoundsHighColor, 255);
  EXPECT_EQ(settings.UntranslatedFontColor, 255);
  EXPECT_FALSE(settings.Grid.Visible);
  EXPECT_TRUE(settings.Grid.Snap);
  EXPECT_EQ(settings.Grid.HorzSpacing, 8);
  EXPECT_EQ(settings.Grid.VertSpacing, 8);
}

}  // namespace
}  // namespace gs
