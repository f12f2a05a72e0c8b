/*
 * Checks the tree of graphs that a view shows: ownership and order of children, coordinates,
 * lookup by name, layout, painting, selection and invalidation. Figures are built by hand, adopted
 * into a parent and, where a canvas or look is needed, shown on a view over a recording canvas.
 * Expectations then read either the canvas's text lines or the log that logging figures write. The
 * view does not own the figure it shows, so a test detaches it with a null graph or frees it
 * first. The environment settings are global and have to be put back by the test that replaces
 * them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "formmodel/graph/graph.h"
#include "formmodel/graph/graph_view.h"
#include "formmodel_test_support.h"
#include "project/document/document.h"

namespace gs {
namespace {

using formmodel_testing::TLoggingFigure;
using formmodel_testing::TViewOnCanvas;

// A figure with a frame around its client area, as forms and group boxes have.
class TFramedFigure : public TGraphFigure {
 public:
  // Unequal insets make a mix-up of sides visible: a child at 0,0 starts 4 right of and 23 below
  // its parent's corner, and the client area is 8 narrower and 27 lower than the figure.
  int GetInsetLeft() const override { return 4; }
  int GetInsetTop() const override { return 23; }
  int GetInsetRight() const override { return 4; }
  int GetInsetBottom() const override { return 4; }
  bool IsContainer() const override { return true; }
};

// Related to TFramedFigure only through their common base, so a class filter for one must reject
// the other.
class TOtherFigure : public TGraphFigure {};

// The caller owns the result until it is passed to Adopt, which returns the raw pointer that the
// tests go on using.
std::unique_ptr<TGraphFigure> Figure(const char16_t* name, int left, int top, int width, int height) {
  auto figure = std::make_unique<TGraphFigure>();
  figure->SetName(name);
  figure->SetBounds(left, top, width, height);
  return figure;
}

// Collects the index each child has stored, not its place in the loop. A result of 0, 1, 2
// therefore proves that the stored numbers agree with the order of the list.
std::vector<int> Indexes(const TGraph& parent) {
  std::vector<int> out;
  for (int i = 0; i < parent.GetCount(); ++i) out.push_back(parent.GetGraph(i)->GetIndex());
  return out;
}

TEST(GraphTest, ChildrenAreNumberedThroughInsertMoveAndRemoval) {
  TGraphFigure root;
  TGraph* a = root.Adopt(Figure(u"a", 0, 0, 10, 10));
  TGraph* b = root.Adopt(Figure(u"b", 0, 0, 10, 10));
  TGraph* c = root.Adopt(Figure(u"c", 0, 0, 10, 10));
  EXPECT_EQ(Indexes(root), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(b->GetParent(), &root);

  // The last place in the list is the front. From a, b, c this gives b, c, a, and sending c to the
  // back then gives c, b, a.
  a->BringToFront();
  EXPECT_EQ(root.GetGraph(2), a);
  EXPECT_EQ(a->GetIndex(), 2);
  c->SendToBack();
  EXPECT_EQ(root.GetGraph(0), c);
  EXPECT_EQ(Indexes(root), (std::vector<int>{0, 1, 2}));

  // The result is kept in a variable because the next checks still read b through its raw pointer.
  TGsHeld<TGraph> removed = root.RemoveChild(b);
  EXPECT_EQ(removed.get(), b);
  EXPECT_EQ(b->GetIndex(), -1);
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_EQ(Indexes(root), (std::vector<int>{0, 1}));
  EXPECT_EQ(root.RemoveChild(b).get(), nullptr);  // not a child any more
  // Two children are left, so 5 is no valid place and the move has to fail with an exception.
  EXPECT_THROW(root.MoveChild(0, 5), Exception);
}

TEST(GraphTest, SetParentMovesOwnershipAndFreeingDetaches) {
  std::vector<std::string> log;
  TGraphFigure first, second;
  // The log is declared before the figures that write to it, so it outlives them.
  auto* moving = first.Adopt(std::make_unique<TLoggingFigure>(&log, "m"));
  moving->SetParent(&second);
  EXPECT_EQ(first.GetCount(), 0);
  EXPECT_EQ(second.GetGraph(0), moving);
  EXPECT_EQ(moving->GetParent(), &second);
  // One entry comes from Adopt and one from SetParent; a move tells the figure once, not once for
  // leaving and once for arriving.
  EXPECT_EQ(log, (std::vector<std::string>{"m.ParentChanged", "m.ParentChanged"}));
  moving->SetParent(&second);  // unchanged: nothing
  EXPECT_EQ(log.size(), 2u);

  // The parent owns the child, yet deleting it directly is allowed because the child takes itself
  // out of the list. Without that the parent would be left with a dangling pointer.
  delete moving;  // a freed child leaves its parent's list
  EXPECT_EQ(second.GetCount(), 0);

  // Setting no parent hands the graph back to the caller.
  TGraph* back = second.Adopt(Figure(u"x", 0, 0, 1, 1));
  // From here the caller has to free the graph, hence the unique_ptr made from the raw pointer.
  back->SetParent(nullptr);
  std::unique_ptr<TGraph> owned(back);
  EXPECT_EQ(second.GetCount(), 0);
  EXPECT_EQ(owned->GetIndex(), -1);
}

TEST(GraphTest, RefreshSortsBySavedOrderOnlyWhenOneIsStored) {
  TGraphFigure root;
  TGraph* a = root.Adopt(Figure(u"a", 0, 0, 1, 1));
  TGraph* b = root.Adopt(Figure(u"b", 0, 0, 1, 1));
  TGraph* c = root.Adopt(Figure(u"c", 0, 0, 1, 1));
  // No child has a saved order yet, so the order of insertion has to survive.
  root.Refresh();
  EXPECT_EQ(root.GetGraph(0), a);
  EXPECT_EQ(root.GetGraph(2), c);
  a->SetSavedOrder(2);
  b->SetSavedOrder(0);
  c->SetSavedOrder(1);
  // The saved order is the place wanted in the list: b has 0, c has 1 and a has 2. The stored
  // indexes are renumbered to match.
  root.Refresh();
  EXPECT_EQ(root.GetGraph(0), b);
  EXPECT_EQ(root.GetGraph(1), c);
  EXPECT_EQ(root.GetGraph(2), a);
  EXPECT_EQ(Indexes(root), (std::vector<int>{0, 1, 2}));
}

TEST(GraphTest, CoordinatesWithoutAViewAreLogical) {
  TFramedFigure form;
  form.SetBounds(10, 20, 300, 200);
  TFramedFigure* group = form.Adopt(std::make_unique<TFramedFigure>());
  group->SetBounds(8, 8, 100, 80);
  TGraph* edit = group->Adopt(Figure(u"edit", 5, 6, 40, 21));

  // 300 less 4 and 4 gives 292, and 200 less 23 and 4 gives 173.
  EXPECT_EQ(form.GetClientWidth(), 292);
  EXPECT_EQ(form.GetClientHeight(), 173);
  // Each level adds the parent's position and its left or top inset. The left edge is 31 and the
  // top 80; width 40 and height 21 then give 71 and 101.
  EXPECT_EQ(edit->GetAbsRect(), (TRect{10 + 4 + 8 + 4 + 5, 20 + 23 + 8 + 23 + 6, 71, 101}));
  EXPECT_EQ(edit->GetViewRect(), edit->GetAbsRect());
  // The group's outer corner is at 22,51. Its insets move the client corner to 26,74, and the far
  // corner from 122,131 to 118,127.
  EXPECT_EQ(group->GetViewClientRect(), (TRect{26, 74, 118, 127}));
  // Centres are in the parent's coordinates, and half of an odd size is rounded down: 5 + 20 is
  // 25, and 6 + 21 div 2 is 16.
  EXPECT_EQ(edit->GetCenterX(), 25);
  EXPECT_EQ(edit->GetCenterY(), 16);

  // Inside is AbsLeft < x <= AbsRight and AbsTop < y <= AbsBottom.
  struct Case {
    int x, y;
    bool in;
  } cases[] = {{31, 81, false}, {32, 80, false}, {32, 81, true}, {71, 101, true}, {72, 101, false}, {71, 102, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(edit->ContainsPoint(c.x, c.y), c.in);
  }

  // The way back subtracts the parent's client corner 26,74, so 40,80 becomes 14,6.
  edit->SetAbsRect({40, 80, 60, 90});
  EXPECT_EQ(edit->GetRect(), (TRect{14, 6, 34, 16}));
  form.SetClientWidth(100);
  // Setting the client width adds the two side insets again: 100 + 4 + 4.
  EXPECT_EQ(form.GetWidth(), 108);
  form.SetName(u"Form1");
  group->SetName(u"Group");
  EXPECT_EQ(edit->GetFullName(), u"Form1.Group.edit");
}

TEST(GraphTest, PlacementOperations) {
  // A negative size means the figure extends left or up from its position. Normalize moves the
  // position to the other edge, 10 - 4 = 6, and makes the size positive.
  TGraphFigure g;
  g.SetBounds(10, 10, -4, 6);
  g.Normalize();
  EXPECT_EQ(g.GetRect(), (TRect{6, 10, 10, 16}));
  g.SetBounds(10, 20, 4, -6);
  g.Normalize();
  EXPECT_EQ(g.GetRect(), (TRect{10, 14, 14, 20}));
  g.CenterAt(100, 100);
  // The size 4 x 6 is kept, and half of it is taken off each coordinate: 98 and 97.
  EXPECT_EQ(g.GetRect(), (TRect{98, 97, 102, 103}));
  g.MoveTo(0, 0);
  g.ResizeBy(6, 4);
  g.ShrinkBy(1, 1);
  // 4 x 6 grows to 10 x 10 and shrinks to 9 x 9, with the corner staying at 0,0.
  EXPECT_EQ(g.GetRect(), (TRect{0, 0, 9, 9}));
  EXPECT_EQ(g.GetBoundsRect(), (TRect{-1, -1, 10, 10}));  // a figure's bounds are grown by 1
  // The figure ends at 9 and its grown bounds at 10. A rectangle starting at 9 counts as a hit,
  // one starting at 10 does not.
  EXPECT_TRUE(g.IntersectsRect({9, 9, 20, 20}));
  EXPECT_FALSE(g.IntersectsRect({10, 10, 20, 20}));
}

TEST(GraphTest, FindGraphByNameAndClass) {
  TGraphFigure root;
  root.Adopt(std::make_unique<TOtherFigure>())->SetName(u"button");
  TGraph* panel = root.Adopt(Figure(u"panel", 0, 0, 1, 1));
  TGraph* inPanel = panel->Adopt(Figure(u"button", 0, 0, 1, 1));
  TGraph* box = root.Adopt(Figure(u"box", 0, 0, 1, 1));
  TGraph* inBox = box->Adopt(Figure(u"label", 0, 0, 1, 1));
  TGraph* inPanelLabel = panel->Adopt(Figure(u"label", 0, 0, 1, 1));

  // Two figures are called button, one directly under the root and one inside the panel; the plain
  // search has to return the direct child.
  EXPECT_EQ(root.FindGraph(u"button"), root.GetGraph(0));
  EXPECT_EQ(root.FindGraph(u"Button"), nullptr);  // names compare exactly
  // The class filter skips the same-named child of an unrelated class.
  EXPECT_EQ(root.FindGraph(u"button", GraphClassOf<TFramedFigure>()), nullptr);
  // The deep search also reaches the button in the panel, but that is a plain TGraphFigure and
  // fails the filter too.
  EXPECT_EQ(root.FindGraphDeep(u"button", GraphClassOf<TFramedFigure>()), nullptr);
  EXPECT_NE(root.FindGraphDeep(u"button", GraphClassOf<TGraphFigure>()), inPanel);  // the direct child wins
  // No direct match: a later subtree's match replaces an earlier one.
  EXPECT_EQ(root.FindGraphDeep(u"label"), inBox);
  EXPECT_NE(root.FindGraphDeep(u"label"), inPanelLabel);
  // The search starts at the top of the tree, so a label inside the box can find the box itself.
  EXPECT_EQ(inBox->FindGraphInRoot(u"box"), box);
}

TEST(GraphTest, LayoutAndPaintPassesRunInOrder) {
  TRecordingCanvas canvas;
  TViewOnCanvas v(canvas, 300, 200);
  std::vector<std::string> log;
  auto form = std::make_unique<TLoggingFigure>(&log, "form");
  form->SetBounds(0, 0, 200, 100);
  TLoggingFigure* first = form->Adopt(std::make_unique<TLoggingFigure>(&log, "first"));
  first->SetBounds(10, 10, 50, 20);
  TLoggingFigure* failing = form->Adopt(std::make_unique<TLoggingFigure>(&log, "failing"));
  // This figure gets no bounds and leaves no Clip line below. A failure under an active clip has
  // its own test at the end.
  failing->FailPaint = true;
  TLoggingFigure* unused = form->Adopt(std::make_unique<TLoggingFigure>(&log, "unused"));
  unused->SetStatus(rsUnused);
  TLoggingFigure* hidden = form->Adopt(std::make_unique<TLoggingFigure>(&log, "hidden"));
  hidden->SetVisible(false);
  TLoggingFigure* last = form->Adopt(std::make_unique<TLoggingFigure>(&log, "last"));
  last->SetBounds(20, 30, 40, 10);
  // Without a look nothing is arranged.
  EXPECT_EQ(log, (std::vector<std::string>{"first.ParentChanged", "failing.ParentChanged", "unused.ParentChanged",
                                           "hidden.ParentChanged", "last.ParentChanged"}));
  log.clear();

  v.View.ShowGraph(form.get());
  // A parent is measured and aligns its children before any of them is visited, and its Arranged
  // comes after the last child's. Unused and hidden figures are laid out all the same; only
  // painting leaves them out.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "form.Measure", "form.AlignChildren", "first.Measure", "first.AlignChildren", "first.Arranged",
                     "failing.Measure", "failing.AlignChildren", "failing.Arranged", "unused.Measure",
                     "unused.AlignChildren", "unused.Arranged", "hidden.Measure", "hidden.AlignChildren",
                     "hidden.Arranged", "last.Measure", "last.AlignChildren", "last.Arranged", "form.Arranged"}));

  // Painting nests in the same way: control and foreground first, then the children, then the
  // overlay, so the form's overlay lies above its children.
  log.clear();
  form->Paint();
  // The failing child is skipped, its siblings are painted; the unused and
  // the hidden ones are not painted.
  EXPECT_EQ(log, (std::vector<std::string>{"form.PaintControl", "form.PaintForeground", "first.PaintControl",
                                           "first.PaintForeground", "first.PaintOverlay", "failing.PaintControl",
                                           "last.PaintControl", "last.PaintForeground", "last.PaintOverlay",
                                           "form.PaintOverlay"}));
  // Children are clipped to their own view rectangles, the root to the view.
  EXPECT_EQ(formmodel_testing::LinesStarting(canvas, "Clip"),
            (std::vector<std::string>{"Clip 0,0,300,200", "Clip 10,10,60,30", "Clip 20,30,60,40"}));
  // One restore for each of the three clips: the form, first and last.
  EXPECT_EQ(formmodel_testing::LinesStarting(canvas, "RestoreState").size(), 3u);

  // With clipchildren off no state is saved.
  TEnvironmentGraph noClip;
  // The global setting points at this local object, so it has to be reset to null before the
  // object goes out of scope.
  noClip.Set(goClipChildren, false);
  SetEnvironmentGraph(&noClip);
  canvas.Lines.clear();
  form->Paint();
  SetEnvironmentGraph(nullptr);
  EXPECT_TRUE(formmodel_testing::LinesStarting(canvas, "SaveState").empty());
  v.View.ShowGraph(nullptr);
}

TEST(GraphTest, ViewShowsScrollsInvalidatesAndSelects) {
  TRecordingCanvas canvas;
  TViewOnCanvas v(canvas, 300, 200);
  auto form = std::make_unique<TFramedFigure>();
  form->SetBounds(10, 10, 200, 100);
  TGraph* child = form->Adopt(Figure(u"child", 5, 5, 20, 10));
  v.View.ShowGraph(form.get());
  EXPECT_EQ(child->GetView(), &v.View);
  EXPECT_EQ(child->GetLook()->Canvas, &canvas);
  // The form's corner 10,10 plus insets 4 and 23 plus the child's 5,5 gives 19,38.
  EXPECT_EQ(child->GetViewRect(), (TRect{19, 38, 39, 48}));

  child->MoveBy(1, 0);  // a figure invalidates its old area
  EXPECT_EQ(v.View.InvalidatedRects().back(), (TRect{19, 38, 39, 48}));
  child->SelectOnly(false);
  EXPECT_TRUE(child->IsSelected());
  child->Invalidate();  // selected: grown by 5 for the handles
  // The move by 1 put the child at 20,38 to 40,48, and 5 more on each side gives this rectangle.
  EXPECT_EQ(v.View.InvalidatedRects().back(), (TRect{15, 33, 45, 53}));

  // Only siblings are selected together.
  v.View.Select(form.get(), false);
  // The form is the child's parent, not its sibling, so it is not added and the count stays at 1.
  EXPECT_EQ(v.View.SelectionCount(), 1);

  // Destroying a selected graph takes it out of the selection.
  delete child;
  // Reaching 0 also shows that it was the child, not the form, that had stayed selected.
  EXPECT_EQ(v.View.SelectionCount(), 0);

  // A document inside an update bracket does not invalidate.
  TDocument document;
  v.View.SetViewDocument(&document);
  // The count is taken after the document is set, so only the bracket itself is measured. It must
  // still be the same after EndUpdate, so the skipped request is not made up for later.
  std::size_t before = v.View.InvalidatedRects().size();
  document.BeginUpdate(false);
  form->Invalidate();
  document.EndUpdate();
  EXPECT_EQ(v.View.InvalidatedRects().size(), before);
  form->Invalidate();
  EXPECT_EQ(v.View.InvalidatedRects().size(), before + 1);
  // The document is declared after the view and so destroyed before it; the view must not keep a
  // pointer to it.
  v.View.SetViewDocument(nullptr);

  // Freeing a shown form takes it off the view.
  form.reset();
  EXPECT_EQ(v.View.GetPicture().GetCount(), 0);
}

TEST(GraphTest, TextMeasuringUsesTheShownLanguage) {
  TRecordingCanvas canvas;
  TViewOnCanvas v(canvas);
  TGraphFigure form;
  EXPECT_EQ(form.TextWidth(u"abc"), 0);  // no look yet
  v.View.ShowGraph(&form);
  // The recording canvas counts 8 units a character and 16 a line.
  EXPECT_EQ(form.TextWidth(u"abc"), 24);
  EXPECT_EQ(form.TextHeight(u"abc"), 16);
  // A width of 40 holds five characters, so "three" just fits and "one two" does not. Each word
  // gets its own line, 3 x 16 = 48.
  EXPECT_EQ(form.CalcTextHeight(40, u"one two three", dtWordBreak), 48);
  // Without a document there is no language to take a code page from, and the result is 0. With
  // Arabic as the current language it is 1256.
  EXPECT_EQ(form.GetCodePage(), 0u);
  TDocument document;
  document.AddLanguageCode("ar");
  document.SetCurrentLanguageIndex(0);
  v.View.SetViewDocument(&document);
  EXPECT_EQ(form.GetCodePage(), 1256u);
  v.View.ShowGraph(nullptr);
  v.View.SetViewDocument(nullptr);
}

TEST(GraphTest, FiguresAndRegions) {
  TRecordingCanvas canvas;
  TViewOnCanvas v(canvas);
  auto band = std::make_unique<TGraphSelector>();
  band->SetBounds(5, 5, 30, 20);
  v.View.ShowGraph(band.get());
  band->Paint();
  EXPECT_EQ(formmodel_testing::LinesStarting(canvas, "Rectangle"),
            std::vector<std::string>{"Rectangle 5,5,35,25 clBlack/none dot notxor"});
  // The earlier lines are cleared so that only the outline's own rectangle is compared.
  canvas.Lines.clear();
  band->DrawDragOutline();  // drawn the same way, so that twice erases
  EXPECT_EQ(formmodel_testing::LinesStarting(canvas, "Rectangle"),
            std::vector<std::string>{"Rectangle 5,5,35,25 clBlack/none dot notxor"});

  auto region = std::make_unique<TGraphRegion>();
  region->Adopt(Figure(u"a", 0, 0, 10, 10));
  region->Adopt(Figure(u"b", 20, 0, 10, 10));
  TRgn rgn;
  region->AddToRegion(rgn);
  EXPECT_EQ(rgn.Rects().size(), 2u);
  EXPECT_TRUE(region->IntersectsRect({25, 5, 26, 6}));
  // The children end at 10 and start again at 20. The tested strip from 13 to 17 stays clear of
  // both even if their bounds are grown by 1.
  EXPECT_FALSE(region->IntersectsRect({13, 2, 17, 6}));  // the gap between the two
  region->FitToChildren();
  EXPECT_EQ(region->GetRect(), (TRect{0, 0, 30, 10}));
  region->ResizeBy(2, 2);  // applied to the children, not to the picture
  EXPECT_EQ(region->GetGraph(1)->GetRect(), (TRect{20, 0, 32, 12}));
  // The child now reaches 32 while the region still ends at 30: resizing does not fit the region
  // to its children again.
  EXPECT_EQ(region->GetRect(), (TRect{0, 0, 30, 10}));
  auto empty = std::make_unique<TGraphPicture>();
  empty->SetBounds(4, 4, 10, 10);
  empty->FitToChildren();
  // With no children to enclose, the size collapses to nothing and the corner stays at 4,4.
  EXPECT_EQ(empty->GetRect(), (TRect{4, 4, 4, 4}));
  v.View.ShowGraph(nullptr);
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

// The figure fails in its foreground, after its clip has been set, so the saved canvas state must
// be restored on the way out of the exception. Otherwise the clip would still be in force when the
// next sibling is painted. The figures get no log, since only the canvas lines matter here.
TEST(GraphTest, AFailingForegroundGivesTheClipBack) {
  TRecordingCanvas canvas;
  formmodel_testing::TViewOnCanvas v(canvas, 300, 200);
  formmodel_testing::TLoggingFigure form(nullptr, "form");
  form.SetBounds(0, 0, 200, 100);
  auto* failing = form.Adopt(std::make_unique<formmodel_testing::TLoggingFigure>(nullptr, "failing"));
  failing->SetBounds(10, 10, 20, 20);
  failing->FailForeground = true;
  auto* next = form.Adopt(std::make_unique<formmodel_testing::TLoggingFigure>(nullptr, "next"));
  next->SetBounds(50, 10, 20, 20);
  v.View.ShowGraph(&form);
  form.Paint();
  // The form and both children save once each, the failing one included, and the restores have to
  // match.
  EXPECT_EQ(formmodel_testing::LinesStarting(canvas, "SaveState").size(), 3u);
  EXPECT_EQ(formmodel_testing::LinesStarting(canvas, "RestoreState").size(), 3u);
  EXPECT_EQ(canvas.ClipRect(), nullptr);
  v.View.ShowGraph(nullptr);
}

}  // namespace
}  // namespace gs
