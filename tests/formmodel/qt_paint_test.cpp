// The paint pass on the Qt canvas: children clipped to their parent, and
// not-xor outlines that erase themselves when drawn twice.
#include <gtest/gtest.h>

#include <memory>

#include "formmodel/graph/graph.h"
#include "formmodel/graph/graph_view.h"
#include "formmodel_test_support.h"
#include "platform/qt_canvas.h"

namespace gs {
namespace {

using formmodel_testing::TViewOnCanvas;

class TFilled : public TGraphFigure {
 public:
  explicit TFilled(TColor color) : color_(color) {}
  void PaintControl() override {
    if (TLook* look = GetLook()) look->FillRect(GetViewRect(), color_);
  }

 private:
  TColor color_;
};

TEST(QtPaintTest, ChildrenAreClippedToTheirParent) {
  TQtImageCanvas canvas(100, 60);
  TViewOnCanvas v(canvas, 100, 60);
  // The root is clipped to the view, a panel's children to the panel.
  TFilled form(clWhite);
  form.SetBounds(0, 0, 100, 60);
  TFilled* panel = form.Adopt(std::make_unique<TFilled>(clSilver));
  panel->SetBounds(0, 0, 50, 40);
  panel->Adopt(std::make_unique<TFilled>(clRed))->SetBounds(30, 10, 50, 10);
  v.View.ShowGraph(&form);
  v.View.Paint();
  EXPECT_EQ(canvas.GetPixel(45, 15), clRed);
  EXPECT_EQ(canvas.GetPixel(55, 15), clWhite);  // beyond the parent's right edge
  EXPECT_EQ(canvas.GetPixel(10, 30), clSilver);

  TEnvironmentGraph noClip;
  noClip.Set(goClipChildren, false);
  SetEnvironmentGraph(&noClip);
  v.View.Paint();
  SetEnvironmentGraph(nullptr);
  EXPECT_EQ(canvas.GetPixel(55, 15), clRed);
  v.View.ShowGraph(nullptr);
}

TEST(QtPaintTest, DragOutlinesDrawnTwiceLeaveNoTrace) {
  TQtImageCanvas canvas(80, 60, clBtnFace);
  TViewOnCanvas v(canvas, 80, 60);
  TFilled background(clBtnFace);
  background.SetBounds(0, 0, 80, 60);
  v.View.ShowGraph(&background);
  v.View.Paint();
  TBitmap before = canvas.ToBitmap();

  auto selector = std::make_unique<TGraphSelector>();
  selector->SetBounds(10, 10, 40, 30);
  TGraphSelector* band = background.Adopt(std::move(selector));
  band->DrawDragOutline();
  EXPECT_NE(canvas.ToBitmap(), before);
  band->DrawDragOutline();
  EXPECT_EQ(canvas.ToBitmap(), before);

  TGraphFigure* moved = background.Adopt(std::make_unique<TGraphFigure>());
  moved->SetBounds(20, 5, 30, 20);
  moved->DrawDragOutline();  // grey, 2 pixels wide, not-xor
  EXPECT_NE(canvas.ToBitmap(), before);
  moved->DrawDragOutline();
  EXPECT_EQ(canvas.ToBitmap(), before);
  v.View.ShowGraph(nullptr);
}

}  // namespace
}  // namespace gs
