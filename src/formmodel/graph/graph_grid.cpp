/*
 * Rounds points and bounds to a grid, paints that grid as dots and keeps the pointer to the
 * installed environment settings. SnapPoint and RoundBounds both go through SnapToSpacing and
 * differ in the unit of the spacing. The settings pointer is shared by the whole program, so an
 * installed object must live for as long as it is installed.
 */
#include "formmodel/graph/graph_grid.h"

#include <algorithm>

#include "formmodel/graph/graph_view.h"

namespace gs {

namespace {

const TEnvironmentGraph* gEnvironmentGraph = nullptr;

// The first multiple of a positive step at or after a value.
int FirstMultiple(int value, int step) {
  // Division cuts toward zero, so a positive remainder needs one more step: 17 with step 8 gives
  // 2, then 3, so 24.
  int q = value / step;
  if (q * step < value) ++q;
  return q * step;
}

}  // namespace

int SnapToSpacing(int value, int spacing) {
  if (spacing <= 0 || value <= 0) return value;
  int r = value % spacing;
  // With spacing 8, 12 leaves 4 and goes down to 8, while 13 leaves 5 and goes up to 16.
  return r <= spacing / 2 ? value - r : value - r + spacing;
}

void TGraphGrid::SnapPoint(int& x, int& y, const TGraphView* view) const {
  if (!Snap) return;
  int cx = view ? view->FromViewX(HorzSpacing) : HorzSpacing;
  int cy = view ? view->FromViewY(VertSpacing) : VertSpacing;
  x = SnapToSpacing(x, cx);
  y = SnapToSpacing(y, cy);
}

void TGraphGrid::RoundBounds(int& left, int& top, int& height, int& width) const {
  if (!Snap) return;
  left = SnapToSpacing(left, HorzSpacing);
  width = SnapToSpacing(width, HorzSpacing);
  top = SnapToSpacing(top, VertSpacing);
  height = SnapToSpacing(height, VertSpacing);
}

void TGraphGrid::Paint(TCanvas& canvas, const TRect& rect, const TRect& clipRect) const {
  if (!Visible || HorzSpacing <= 2 || VertSpacing <= 2) return;
  TRect r{std::max(rect.Left, clipRect.Left), std::max(rect.Top, clipRect.Top), std::min(rect.Right, clipRect.Right),
          std::min(rect.Bottom, clipRect.Bottom)};
  for (int y = FirstMultiple(r.Top, VertSpacing); y < r.Bottom; y += VertSpacing)
    for (int x = FirstMultiple(r.Left, HorzSpacing); x < r.Right; x += HorzSpacing) canvas.SetPixel(x, y, clBlack);
}

const TEnvironmentGraph& EnvironmentGraph() {
  static const TEnvironmentGraph kDefaults;
  return gEnvironmentGraph ? *gEnvironmentGraph : kDefaults;
}

void SetEnvironmentGraph(const TEnvironmentGraph* settings) { gEnvironmentGraph = settings; }

}  // namespace gs
