// Mouse and keyboard editing in the graph view: selection, rubber band,
// moving with the snap grid, resizing by handles, group commands, and the
// layout edits that become translations of the shown language.
#include "formmodel/graph/graph_view.h"

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "formmodel_test_support.h"
#include "platform/dialog_registry.h"
#include "project/document/undo.h"

namespace gs {
namespace {

using formmodel_testing::FormFixture;
using formmodel_testing::TTestForm;
using formmodel_testing::TViewOnCanvas;

// A form 300 x 200 with two panels, read in a scan so that every bound has
// a row, shown in German in a view.
class LayoutEditTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    form = Make<TTestForm>(u"Form1", nullptr, &root);
    form->SetParentFont(false);
    node->Form = form;
    panel = Make<TRadBorderControl>(u"Panel1", form);
    other = Make<TRadBorderControl>(u"Panel2", form);
    inner = Make<TRadBorderControl>(u"Inner1", other);
    Scan();
    form->SetNativeWidth(300);
    form->SetNativeHeight(200);
    Place(panel, 3, 20, 50, 30);
    Place(other, 100, 100, 80, 60);
    Place(inner, 5, 5, 20, 20);
    Idle();
    doc->SetCurrentLanguageIndex(1);  // German
    view = std::make_unique<TViewOnCanvas>(canvas);
    view->View.SetViewDocument(doc.get());
    view->View.ShowGraph(form);
  }
  void TearDown() override {
    view.reset();
    FormFixture::TearDown();
  }
  static void Place(TRadControl* c, int l, int t, int w, int h) {
    c->SetNativeLeft(l);
    c->SetNativeTop(t);
    c->SetNativeWidth(w);
    c->SetNativeHeight(h);
  }
  TGraphView& View() { return view->View; }
  // A left drag in client pixels from a point to another.
  void Drag(int x0, int y0, int x1, int y1, int shift = 0) {
    View().MouseDownShift(mbLeft, shift, x0, y0);
    View().MouseMove(x1, y1);
    View().MouseUpShift(mbLeft, shift, x1, y1);
  }
  void Click(TGraph* g, int shift = 0) {
    const int x = g->GetViewLeft() + 6, y = g->GetViewTop() + 6;
    View().MouseDownShift(mbLeft, shift, x, y);
    View().MouseUpShift(mbLeft, shift, x, y);
  }

  TRecordingCanvas canvas;
  std::unique_ptr<TViewOnCanvas> view;
  std::unique_ptr<TRadComponent> root;
  TTestForm* form = nullptr;
  TRadBorderControl* panel = nullptr;
  TRadBorderControl* other = nullptr;
  TRadBorderControl* inner = nullptr;
};

TEST_F(LayoutEditTest, SnappedDragStoresTheShownLanguageAndUndoes) {
  ASSERT_TRUE(View().GetGrid().Snap);
  ASSERT_EQ(View().GetGrid().HorzSpacing, 8);
  const int x = panel->GetViewLeft() + 10, y = panel->GetViewTop() + 10;
  View().MouseDownShift(mbLeft, 0, x, y);
  EXPECT_EQ(View().GetState(), 2);
  EXPECT_EQ(View().GetSingleSelection(), panel);
  View().MouseMove(x + 5, y);  // less than half a step: the figure stays
  View().MouseMove(x + 8, y);
  View().MouseUpShift(mbLeft, 0, x + 8, y);

  // The shift is a whole step from where the control was, not a grid line.
  EXPECT_EQ(panel->GetLeft(), 11);
  EXPECT_EQ(panel->GetTop(), 20);
  EXPECT_EQ(Translation(panel->LeftLink(), 1)->GetAsInteger(), 11);
  EXPECT_EQ(panel->GetNativeLeft(), 3);
  EXPECT_TRUE(panel->LeftLink()->GetRow()->GetTranslation(0)->IsValueEmpty());  // Arabic untouched
  EXPECT_FALSE(panel->TopLink()->IsTranslated());
  EXPECT_EQ(View().GetState(), 0);
  EXPECT_EQ(View().GetFigure(), nullptr);
  EXPECT_TRUE(View().IsModified());

  ASSERT_TRUE(doc->UndoStack().CanUndo());
  EXPECT_EQ(doc->UndoStack().GetUndoEvent()->GetCaption(), u"Move");
  doc->UndoStack().Undo();
  EXPECT_EQ(panel->GetLeft(), 3);
  EXPECT_FALSE(panel->LeftLink()->IsTranslated());
  doc->UndoStack().Redo();
  EXPECT_EQ(panel->GetLeft(), 11);
}

TEST_F(LayoutEditTest, AClickWithoutMovingChangesNothingButStillCountsAsAnEdit) {
  Click(panel);
  EXPECT_EQ(panel->GetLeft(), 3);
  EXPECT_TRUE(View().IsModified());
  EXPECT_FALSE(doc->UndoStack().CanUndo());  // nothing changed, nothing to undo
}

TEST_F(LayoutEditTest, ADragStopsAtTheParentsEdge) {
  std::vector<std::pair<int, int>> pointer;
  View().OnSetPointer = [&](int x, int y) { pointer.emplace_back(x, y); };
  TGraphGrid free;
  free.Snap = false;
  View().SetGrid(free);
  const int x = panel->GetViewLeft() + 10, y = panel->GetViewTop() + 10;
  View().MouseDownShift(mbLeft, 0, x, y);
  View().MouseMove(x + 40, y);
  // Far beyond the form's right edge: the pointer is held at the last
  // position inside and the figure does not move further.
  View().MouseMove(form->GetViewRight() + 50, y);
  ASSERT_EQ(pointer.size(), 1u);
  EXPECT_EQ(pointer[0], std::make_pair(x + 40, y));
  View().MouseUpShift(mbLeft, 0, x + 40, y);
  EXPECT_EQ(panel->GetLeft(), 43);
}

TEST_F(LayoutEditTest, ShiftAndCtrlClicks) {
  Click(panel);
  Click(inner, kCtrlKey);  // another parent: nothing new
  EXPECT_EQ(View().Selection(), std::vector<TGraph*>{panel});
  Click(other, kShiftKey);
  EXPECT_EQ(View().Selection(), (std::vector<TGraph*>{panel, other}));

  // Shift on a selected graph deselects it; with the selection then empty
  // the press becomes a rubber band that clears nothing more.
  View().ClearSelection();
  Click(panel);
  const int x = panel->GetViewLeft() + 6, y = panel->GetViewTop() + 6;
  View().MouseDownShift(mbLeft, kShiftKey, x, y);
  EXPECT_EQ(View().SelectionCount(), 0);
  EXPECT_EQ(View().GetState(), 1);
  View().MouseUpShift(mbLeft, kShiftKey, x, y);
  EXPECT_EQ(View().GetState(), 0);
}

TEST_F(LayoutEditTest, ResizeByHandleSnapsTheDraggedEdgeAndNormalizes) {
  Click(panel);
  ASSERT_EQ(View().GetSingleSelection(), panel);
  // The bottom-right handle is centred on the corner.
  const int cx = panel->GetViewRight(), cy = panel->GetViewBottom();
  EXPECT_EQ(TrackerAt(*panel, cx, cy), 5);
  View().MouseMove(cx, cy);
  EXPECT_EQ(View().GetCursor(), crSizeNWSE);
  const int dx = form->GetAbsClientLeft(), dy = form->GetAbsClientTop();
  Drag(cx, cy, cx + 13, cy + 2);
  EXPECT_EQ(View().GetState(), 0);
  // The right edge lands on a grid line of absolute units.
  EXPECT_EQ((panel->GetAbsRight()) % 8, 0);
  EXPECT_EQ(panel->GetLeft(), 3);
  EXPECT_EQ(Translation(panel->WidthLink(), 1)->GetAsInteger(), panel->GetWidth());
  EXPECT_EQ(panel->GetNativeWidth(), 50);
  EXPECT_EQ(doc->UndoStack().GetUndoEvent()->GetCaption(), u"Size");

  // The left handle dragged past the right edge: a negative width in the
  // figure, normalized on release.
  const int right = panel->GetAbsRight();
  const int lx = panel->GetViewLeft(), ly = panel->GetViewCenterY();
  ASSERT_EQ(TrackerAt(*panel, lx, ly), 8);
  View().MouseDownShift(mbLeft, 0, lx, ly);
  View().MouseMove(panel->GetViewRight() + 20, ly);
  ASSERT_NE(View().GetFigure(), nullptr);
  EXPECT_LT(View().GetFigure()->GetWidth(), 0);
  View().MouseUpShift(mbLeft, 0, panel->GetViewRight() + 20, ly);
  EXPECT_EQ(panel->GetAbsLeft(), right);
  EXPECT_GT(panel->GetWidth(), 0);
  (void)dx;
  (void)dy;
}

TEST_F(LayoutEditTest, ArrowKeysMoveWithCtrlAndResizeWithShift) {
  Click(panel);
  struct Case {
    int key, shift, left, width;
  } cases[] = {
      {kKeyRight, kCtrlKey, 4, 50},
      {kKeyLeft, kCtrlKey, 3, 50},
      {kKeyRight, kShiftKey, 3, 51},
      {kKeyLeft, kShiftKey | kCtrlKey, 3, 50},
      {kKeyRight, 0, 3, 50},  // without a modifier nothing moves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key * 10 + c.shift);
    int key = c.key;
    View().KeyDown(key, c.shift);
    EXPECT_EQ(panel->GetLeft(), c.left);
    EXPECT_EQ(panel->GetWidth(), c.width);
  }
  View().SetReadOnly(true);
  int key = kKeyRight;
  View().KeyDown(key, kCtrlKey);
  EXPECT_EQ(panel->GetLeft(), 3);
}

TEST_F(LayoutEditTest, ReadOnlyPressesSelectButNeverEdit) {
  View().SetReadOnly(true);
  const int x = panel->GetViewLeft() + 10, y = panel->GetViewTop() + 10;
  Drag(x, y, x + 16, y);
  EXPECT_EQ(View().GetSingleSelection(), panel);
  EXPECT_EQ(panel->GetLeft(), 3);
  EXPECT_FALSE(View().IsModified());
  testing::TRecordingMenu menu;
  View().FillPopupMenu(menu);
  EXPECT_TRUE(menu.Entries.empty());
}

TEST_F(LayoutEditTest, PopupMenuOffersOrderAndPositionCommands) {
  Click(panel);
  testing::TRecordingMenu menu;
  View().FillPopupMenu(menu);
  ASSERT_EQ(menu.Entries.size(), 5u);
  EXPECT_EQ(menu.Entries[1].Caption, u"Bring to Front");
  EXPECT_EQ(menu.Entries[1].HelpTopic, "GraphViewBringToFront");
  EXPECT_EQ(menu.Entries[2].Caption, u"Send to Back");
  EXPECT_EQ(menu.Entries[4].Caption, u"Position");
  ASSERT_EQ(menu.Submenus.size(), 1u);
  ASSERT_EQ(menu.Submenus[0]->Entries.size(), 3u);
  EXPECT_EQ(menu.Submenus[0]->Entries[0].Caption, u"Align To Grid");
  EXPECT_EQ(menu.Submenus[0]->Entries[1].Caption, u"Align...");
  EXPECT_EQ(menu.Submenus[0]->Entries[2].Caption, u"Size...");

  // Align To Grid rounds the bounds in logical units.
  menu.Submenus[0]->Entries[0].Action();
  EXPECT_EQ(panel->GetLeft(), 0);
  EXPECT_EQ(panel->GetTop(), 16);
  EXPECT_EQ(panel->GetWidth(), 48);
  EXPECT_EQ(panel->GetHeight(), 32);
  menu.Entries[1].Action();  // bring to front
  EXPECT_EQ(panel->GetIndex(), form->GetCount() - 1);
}

// --- the selection's group edits, on plain figures ----------------------------------------

class GroupEditTest : public ::testing::Test {
 protected:
  void SetUp() override { view.View.SetClientSize(400, 300); }
  // Figures attached straight to the background picture.
  TGraphFigure* Add(int left, int top, int width = 20, int height = 20) {
    figures.push_back(std::make_unique<TGraphFigure>());
    TGraphFigure* f = figures.back().get();
    f->SetBounds(left, top, width, height);
    view.View.GetPicture().AddChild(f);
    f->SetView(&view.View);
    return f;
  }
  void TearDown() override {
    view.View.ShowGraph(nullptr);
    for (auto& f : figures) f->SetView(nullptr);
  }
  TRecordingCanvas canvas;
  TViewOnCanvas view{canvas};
  std::vector<std::unique_ptr<TGraphFigure>> figures;
};

class RecordingAlignDialog : public IGraphAlignDialog {
 public:
  static inline int horizontal = 0, vertical = 0;
  bool Execute() override {
    Horizontal = horizontal;
    Vertical = vertical;
    return true;
  }
};

TEST_F(GroupEditTest, RubberBandThenSpaceEquallyUsesTheSelectionOrder) {
  TGraphFigure* a = Add(0, 0);
  TGraphFigure* b = Add(50, 40);
  TGraphFigure* c = Add(10, 80);
  // A band drawn up and to the left: its negative size is normalized.
  view.View.MouseDownShift(mbLeft, 0, 150, 150);
  EXPECT_EQ(view.View.GetState(), 1);
  view.View.MouseMove(3, 3);
  // A rubber band is never snapped.
  ASSERT_NE(view.View.GetFigure(), nullptr);
  EXPECT_EQ(view.View.GetFigure()->GetLeft(), 150);
  EXPECT_EQ(view.View.GetFigure()->GetWidth(), -147);
  view.View.MouseUpShift(mbLeft, 0, 3, 3);
  ASSERT_EQ(view.View.Selection(), (std::vector<TGraph*>{a, b, c}));

  TScopedDialog<IGraphAlignDialog> dialog([] { return std::unique_ptr<IGraphAlignDialog>(new RecordingAlignDialog); });
  RecordingAlignDialog::horizontal = 4;
  RecordingAlignDialog::vertical = 0;
  view.View.AlignDialog();
  // step = |10 - 0| div 2 = 5; the last one keeps its place.
  EXPECT_EQ(a->GetLeft(), 0);
  EXPECT_EQ(b->GetLeft(), 5);
  EXPECT_EQ(c->GetLeft(), 10);
  EXPECT_EQ(b->GetTop(), 40);
  EXPECT_TRUE(view.View.IsModified());
}

TEST_F(GroupEditTest, AlignmentsOfTheSelection) {
  struct Case {
    const char* name;
    void (TGraphSelection::*edit)();
    int left[3], top[3];
  } cases[] = {
      {"lefts", &TGraphSelection::AlignLefts, {0, 0, 0}, {0, 50, 10}},
      {"rights", &TGraphSelection::AlignRights, {40, 50, 30}, {0, 50, 10}},
      {"centres h", &TGraphSelection::AlignCentersH, {20, 25, 15}, {0, 50, 10}},
      {"tops", &TGraphSelection::AlignTops, {0, 50, 10}, {0, 0, 0}},
      {"bottoms", &TGraphSelection::AlignBottoms, {0, 50, 10}, {60, 50, 70}},
      // All three graphs are spaced vertically, the last one too.
      {"space v", &TGraphSelection::SpaceEquallyV, {0, 50, 10}, {0, 5, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    figures.clear();
    view.View.GetPicture().Clear();
    TGraphFigure* f[3] = {Add(0, 0, 20, 20), Add(50, 50, 10, 30), Add(10, 10, 30, 10)};
    for (TGraphFigure* g : f) view.View.Select(g, false);
    (view.View.GetSelection().*c.edit)();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(f[i]->GetLeft(), c.left[i]) << i;
      EXPECT_EQ(f[i]->GetTop(), c.top[i]) << i;
    }
    view.View.ClearSelection();
  }
}

TEST_F(GroupEditTest, SizesOfTheSelection) {
  TGraphFigure* a = Add(0, 0, 20, 40);
  TGraphFigure* b = Add(50, 50, 60, 10);
  view.View.Select(a, false);
  view.View.Select(b, false);
  TGraphSelection& s = view.View.GetSelection();
  EXPECT_EQ(s.Left, 0);
  EXPECT_EQ(s.Width, 110);
  s.ShrinkWidthToSmallest();
  EXPECT_EQ(b->GetWidth(), 20);
  s.GrowHeightToLargest();
  EXPECT_EQ(b->GetHeight(), 40);
  s.SetWidths(33);
  EXPECT_EQ(a->GetWidth(), 33);
  EXPECT_EQ(s.Width, 83);  // the bounds follow every edit
}

class TypedSizeDialog : public IGraphSizeDialog {
 public:
  static inline WideString width;
  bool Execute() override {
    WidthOption = soValue;
    WidthEdit = width;
    HeightOption = soLargest;
    return true;
  }
};

TEST_F(GroupEditTest, SizeDialogTakesTheTypedWidthAndRejectsText) {
  TGraphFigure* a = Add(0, 0, 20, 40);
  TGraphFigure* b = Add(50, 50, 60, 10);
  view.View.Select(a, false);
  view.View.Select(b, false);
  TScopedDialog<IGraphSizeDialog> dialog([] { return std::unique_ptr<IGraphSizeDialog>(new TypedSizeDialog); });
  TypedSizeDialog::width = u"25";
  view.View.SizeDialog();
  EXPECT_EQ(a->GetWidth(), 25);
  EXPECT_EQ(b->GetWidth(), 25);
  EXPECT_EQ(b->GetHeight(), 40);
  TypedSizeDialog::width = u"wide";
  EXPECT_ANY_THROW(view.View.SizeDialog());
  EXPECT_EQ(a->GetWidth(), 25);
}

TEST_F(GroupEditTest, HandlesAndTheirCursors) {
  TGraphFigure* a = Add(10, 10, 40, 20);
  // Full set: centred on the corners and edge middles.
  std::optional<TGraphTracker> t1 = CreateTracker(*a, 1, true);
  ASSERT_TRUE(t1);
  EXPECT_EQ(t1->Left, 8);
  EXPECT_EQ(t1->Top, 8);
  EXPECT_TRUE(t1->Enabled);
  // Corner marks sit inside their corners and are never enabled.
  std::optional<TGraphTracker> c3 = CreateTracker(*a, 3, false);
  ASSERT_TRUE(c3);
  EXPECT_EQ(c3->Left, 45);
  EXPECT_EQ(c3->Top, 25);
  EXPECT_FALSE(c3->Enabled);
  EXPECT_FALSE(CreateTracker(*a, 5, false));
  EXPECT_FALSE(CreateTracker(*a, 9, true));
  EXPECT_EQ(TrackerAt(*a, 30, 30), 6);
  EXPECT_EQ(TrackerAt(*a, 30, 20), 0);

  const TCursor expected[] = {crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE, crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE};
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(TrackerCursor(n), expected[n - 1]) << n;
  try {
    TrackerCursor(9);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid tracker handle 9");
  }
  EXPECT_THROW(ResizeByTracker(*a, 0, 1, 1), Exception);
  ResizeByTracker(*a, 7, 0, 60);
  EXPECT_EQ(a->GetRect(), (TRect{0, 10, 50, 60}));
}

TEST_F(GroupEditTest, HitTestFindsTheDeepestPassingGraph) {
  TGraphFigure* a = Add(0, 0, 100, 100);
  auto child = std::make_unique<TGraphFigure>();
  child->SetBounds(10, 10, 20, 20);
  TGraphFigure* c = a->Adopt(std::move(child));
  EXPECT_EQ(GraphAt(view.View.GetPicture(), 15, 15, kGraphAtActive), c);
  EXPECT_EQ(GraphAt(view.View.GetPicture(), 50, 50, kGraphAtActive), a);
  EXPECT_EQ(GraphAt(view.View.GetPicture(), 15, 15, kGraphAtContainer), nullptr);
  c->SetStatus(rsUnused);
  EXPECT_EQ(GraphAt(view.View.GetPicture(), 15, 15, kGraphAtActive | kGraphAtSkipUnused), a);
  c->SetVisible(false);
  EXPECT_EQ(GraphAt(view.View.GetPicture(), 15, 15, kGraphAtActive), a);
}

}  // namespace
}  // namespace gs
