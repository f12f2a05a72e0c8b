/*
 * Lets the user select, drag, resize and align the graphs of a form and records layout changes for
 * undo. A left press picks a state (1 rubber band, 2 move, 3 resize) and builds a figure; moving
 * the mouse changes only that figure, and the release applies the result to the selected graphs.
 * Position and size changes from the mouse, the arrow keys and the dialogs run inside RecordEdit,
 * which compares translations before and after. The selection holds plain pointers to graphs it
 * does not own, so a dying graph has to be reported through GraphDestroyed.
 */
#include "formmodel/graph/graph_view.h"

#include <algorithm>
#include <cstdlib>

#include "formmodel/components/rad_properties.h"
#include "formmodel/graph/form_editor_strings.h"
#include "foundation/scope_exit.h"
#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "project/document/document.h"
#include "project/document/translation_commands.h"
#include "project/document/undo.h"
#include "project/model/items.h"
#include "project/model/nodes.h"
#include "project/model/rows.h"

namespace gs {

namespace {

// More pending rectangles than this are merged into their union.
constexpr std::size_t kMaxInvalidRects = 256;

TRect Union(const TRect& a, const TRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

[[noreturn]] void RaiseInvalidTracker(int number) { throw Exception(SInvalidTrackerHandle, {number}); }

// Status and emptiness are compared first, so the values are dereferenced only when both sides
// have one. Two empty translations with the same status count as equal.
bool SameTranslation(const TTranslation& a, const TTranslation& b) {
  if (a.GetStatus() != b.GetStatus() || a.IsValueEmpty() != b.IsValueEmpty()) return false;
  if (a.IsValueEmpty()) return true;
  return a.GetValue()->IsEqual(*b.GetValue());
}

void CollectSubtreeRows(const TGraph& graph, TRowList& rows) {
  graph.CollectRows(rows);
  for (int i = 0; i < graph.GetCount(); ++i) CollectSubtreeRows(*graph.GetGraph(i), rows);
}

}  // namespace

// A layout edit of the form editor: the translations of the current
// language that the edit changed, before and after.
class TLayoutEditEvent : public TTranslationRowsEvent {
 public:
  explicit TLayoutEditEvent(WideString caption) : caption_(std::move(caption)) {}
  WideString GetCaption() const override { return caption_; }

 private:
  WideString caption_;
};

// --- trackers -----------------------------------------------------------------------------

void TGraphTracker::Paint(TCanvas& canvas) const {
  // The brush is put back after the fill, because the canvas belongs to the caller, who goes on
  // drawing with it.
  TBrush kept = canvas.Brush;
  canvas.Brush = {(!Enabled || ReadOnly) ? clGray : clBlack, bsSolid};
  canvas.FillRect({Left, Top, Right(), Bottom()});
  canvas.Brush = kept;
}

// The full set has the corners and the middles of the edges and is drawn for a single selection;
// several selected graphs get the four corners.
int TrackerCount(bool full) { return full ? 8 : 4; }

// Numbers run clockwise from the top left corner, but the two sets count differently: 3 is the top
// right corner in the full set and the bottom right one in the small set. A number outside the set
// gives nullopt.
std::optional<TGraphTracker> CreateTracker(const TGraph& graph, int number, bool full) {
  TGraphTracker t;
  const int l = graph.GetViewLeft(), tp = graph.GetViewTop(), r = graph.GetViewRight(), b = graph.GetViewBottom();
  if (full) {
    const int cx = graph.GetViewCenterX(), cy = graph.GetViewCenterY();
    const bool w = graph.CanResizeWidth(), h = graph.CanResizeHeight();
    switch (number) {
      // A corner changes both sizes and needs both to be resizable; the middle of an edge needs
      // only its own direction.
      case 1: t.CenterOn(l, tp); t.Enabled = w && h; break;
      case 2: t.CenterOn(cx, tp); t.Enabled = h; break;
      case 3: t.CenterOn(r, tp); t.Enabled = w && h; break;
      case 4: t.CenterOn(r, cy); t.Enabled = w; break;
      case 5: t.CenterOn(r, b); t.Enabled = w && h; break;
      case 6: t.CenterOn(cx, b); t.Enabled = h; break;
      case 7: t.CenterOn(l, b); t.Enabled = w && h; break;
      case 8: t.CenterOn(l, cy); t.Enabled = w; break;
      default: return std::nullopt;
    }
    return t;
  }
  // The small set is not centred on the outline: right and bottom squares are pulled back by their
  // own size, so they lie against its inner side.
  const int k = TGraphTracker::kSize;
  switch (number) {
    case 1: t.Left = l; t.Top = tp; break;
    case 2: t.Left = r - k; t.Top = tp; break;
    case 3: t.Left = r - k; t.Top = b - k; break;
    case 4: t.Left = l; t.Top = b - k; break;
    default: return std::nullopt;
  }
  return t;
}

// The point is compared with view coordinates, as CreateTracker places the squares by GetViewLeft
// and its relatives. The result 0 means that no tracker was hit.
int TrackerAt(const TGraph& graph, int x, int y) {
  for (int n = 1; n <= 8; ++n) {
    std::optional<TGraphTracker> t = CreateTracker(graph, n, true);
    // On a small graph the squares can overlap; the lowest enabled number wins, and a disabled
    // square does not hide a later one.
    if (t && t->Enabled && t->Contains(x, y)) return n;
  }
  return 0;
}

// Opposite trackers are four numbers apart and share a cursor, since they pull along the same
// line.
TCursor TrackerCursor(int number) {
  switch (number) {
    case 1: case 5: return crSizeNWSE;
    case 2: case 6: return crSizeNS;
    case 3: case 7: return crSizeNESW;
    case 4: case 8: return crSizeWE;
    default: RaiseInvalidTracker(number);
  }
}

// Moves just the sides that belong to the tracker and leaves the opposite ones fixed. Nothing here
// keeps left below right when the pointer crosses the fixed side, which is why MouseUpShift
// normalises the figure before reading it.
void ResizeByTracker(TGraph& graph, int number, int x, int y) {
  TRect r = graph.GetRect();
  switch (number) {
    case 1: r.Left = x; r.Top = y; break;
    case 2: r.Top = y; break;
    case 3: r.Right = x; r.Top = y; break;
    case 4: r.Right = x; break;
    case 5: r.Right = x; r.Bottom = y; break;
    case 6: r.Bottom = y; break;
    case 7: r.Left = x; r.Bottom = y; break;
    case 8: r.Left = x; break;
    default: RaiseInvalidTracker(number);
  }
  graph.SetRect(r);
}

// Goes down one child per level and remembers the deepest graph that passes the filter. A graph
// that fails the container or active test is still entered, so an active child of an inactive
// parent can be found. The root itself is no candidate, and null means that nothing suitable lies
// at the point.
TGraph* GraphAt(TGraph& root, int x, int y, int filter) {
  auto passes = [filter](const TGraph* g) {
    if ((filter & kGraphAtContainer) && !g->IsContainer()) return false;
    if ((filter & kGraphAtActive) && !g->IsActive()) return false;
    return true;
  };
  TGraph* result = nullptr;
  TGraph* current = &root;
  for (;;) {
    TGraph* hit = nullptr;
    // The last child containing the point wins over earlier siblings. Only its branch is followed,
    // so the siblings below it are not tried even when nothing in the branch passes.
    for (int i = current->GetCount() - 1; i >= 0; --i) {
      TGraph* child = current->GetGraph(i);
      // An unused child is skipped with everything inside it, and the point falls through to the
      // siblings before it.
      if ((filter & kGraphAtSkipUnused) && child->GetStatus() == rsUnused) continue;
      if (child->IsVisible() && child->ContainsPoint(x, y)) {
        hit = child;
        break;
      }
    }
    if (!hit) return result;
    if (passes(hit)) result = hit;
    current = hit;
  }
}

// --- TGraphSelection --------------------------------------------------------------------------

int TGraphSelection::IndexOf(const TGraph* graph) const {
  auto it = std::find(graphs_.begin(), graphs_.end(), graph);
  return it == graphs_.end() ? -1 : static_cast<int>(it - graphs_.begin());
}

void TGraphSelection::Add(TGraph* graph) {
  // The first graph fixes the common parent, against which CanSelect checks the later ones.
  if (graphs_.empty()) Parent = graph->GetParent();
  graphs_.push_back(graph);
  UpdateBounds();
}

void TGraphSelection::Remove(TGraph* graph) {
  std::erase(graphs_, graph);
  // With the list already empty, Clear has no graph left to notify and just resets the parent and
  // the bounds.
  if (graphs_.empty())
    Clear();
  else
    UpdateBounds();
}

// Meant for graphs that are going away: it calls no method of any graph, so there is neither a
// repaint nor a Deselected call. While other graphs remain selected, the stored bounds stay as
// they were.
void TGraphSelection::Forget(TGraph* graph) {
  std::erase(graphs_, graph);
  if (graphs_.empty()) {
    Parent = nullptr;
    Left = Top = Width = Height = 0;
  }
}

void TGraphSelection::Clear() {
  InvalidateAll();
  // The list is emptied before the graphs are told, so a Deselected handler that looks at the
  // selection finds no graphs in it. The repaint request has to come earlier, while the list is
  // still filled.
  std::vector<TGraph*> selected = std::move(graphs_);
  graphs_.clear();
  for (TGraph* graph : selected) graph->Deselected();
  Parent = nullptr;
  Left = Top = Width = Height = 0;
}

void TGraphSelection::UpdateBounds() {
  if (graphs_.empty()) {
    Left = Top = Width = Height = 0;
    return;
  }
  // All graphs get BoundsChanged before the first rectangle is read, so whatever it adjusts is
  // already part of the union.
  for (TGraph* graph : graphs_) graph->BoundsChanged();
  // The union starts from a real graph; an empty start rectangle would pull it to the point 0, 0.
  TRect u = graphs_.front()->GetRect();
  for (TGraph* graph : graphs_) u = Union(u, graph->GetRect());
  Left = u.Left;
  Top = u.Top;
  Width = u.Right - u.Left;
  Height = u.Bottom - u.Top;
}

void TGraphSelection::InvalidateAll() {
  for (TGraph* graph : graphs_) graph->Invalidate();
}

// Builds the figure for dragging the selection: one rectangle per graph, owned by the region,
// while the local list only borrows them. They are first placed at absolute positions so that the
// region can be fitted around them, then shifted to positions relative to it. A rectangle at 50 in
// a region starting at 40 ends up at 10.
void TGraphSelection::BuildRegion(TGraphRegion& region) const {
  std::vector<TGraphRectangle*> rects;
  for (TGraph* graph : graphs_) {
    TGraphRectangle* r = region.Adopt(std::make_unique<TGraphRectangle>());
    r->SetAbsRect(graph->GetAbsRect());
    rects.push_back(r);
  }
  region.FitToChildren();
  for (TGraphRectangle* r : rects)
    r->SetBounds(r->GetLeft() - region.GetLeft(), r->GetTop() - region.GetTop(), r->GetWidth(), r->GetHeight());
}

void TGraphSelection::DrawTrackers(bool full) {
  TLook* look = view_.GetLook();
  if (!look) return;
  for (TGraph* graph : graphs_)
    for (int n = 1; n <= TrackerCount(full); ++n)
      if (std::optional<TGraphTracker> t = CreateTracker(*graph, n, full)) {
        t->ReadOnly = view_.ReadOnly;
        t->Paint(*look->Canvas);
      }
}

// Common frame of the selection's edits. Invalidating before and after the change repaints both
// the old and the new places, and the bounds are refreshed in between.
void TGraphSelection::Edit(const std::function<void(TGraph&)>& change) {
  InvalidateAll();
  // The list is copied: a change may re-arrange and so re-enter the view.
  const std::vector<TGraph*> graphs = graphs_;
  for (TGraph* graph : graphs) change(*graph);
  UpdateBounds();
  InvalidateAll();
}

void TGraphSelection::MoveBy(int dx, int dy) {
  Edit([&](TGraph& g) { g.MoveBy(dx, dy); });
}
void TGraphSelection::ResizeBy(int dw, int dh) {
  Edit([&](TGraph& g) { g.ResizeBy(dw, dh); });
}
void TGraphSelection::SnapToGrid(const TGraphGrid& grid) {
  Edit([&](TGraph& g) { g.SnapToGrid(grid); });
}
void TGraphSelection::AlignLefts() {
  // The target is read once before the edit, so it stays fixed even if a change re-enters and
  // updates the selection's bounds. The other align methods do the same.
  const int left = Left;
  Edit([&](TGraph& g) { g.SetLeft(left); });
}
void TGraphSelection::AlignRights() {
  const int right = Right();
  // The width is kept and the graph is moved: a right edge of 100 and a width of 30 give a left of
  // 70.
  Edit([&](TGraph& g) { g.SetLeft(right - g.GetWidth()); });
}
void TGraphSelection::AlignCentersH() {
  const int cx = CenterX();
  Edit([&](TGraph& g) { g.CenterAt(cx, g.GetCenterY()); });
}
void TGraphSelection::CenterInWindowH() {
  if (!Parent) return;
  // Each graph is centred by itself, so the horizontal distances between the selected graphs are
  // lost. The centre is taken from the parent's client width, as the graphs' positions are
  // relative to the parent.
  const int cx = Parent->GetClientWidth() / 2;
  Edit([&](TGraph& g) { g.CenterAt(cx, g.GetCenterY()); });
}
void TGraphSelection::AlignTops() {
  const int top = Top;
  Edit([&](TGraph& g) { g.SetTop(top); });
}
void TGraphSelection::AlignBottoms() {
  const int bottom = Bottom();
  Edit([&](TGraph& g) { g.SetTop(bottom - g.GetHeight()); });
}
void TGraphSelection::AlignCentersV() {
  const int cy = CenterY();
  Edit([&](TGraph& g) { g.CenterAt(g.GetCenterX(), cy); });
}
void TGraphSelection::CenterInWindowV() {
  if (!Parent) return;
  const int cy = Parent->GetClientHeight() / 2;
  Edit([&](TGraph& g) { g.CenterAt(g.GetCenterX(), cy); });
}

// Spaces the left edges evenly, not the gaps between the graphs. With three graphs, the first at
// 10 and the last at 110, the step is 100 / 2 = 50; if 10 is also the selection's left, the first
// two go to 10 and 60.
void TGraphSelection::SpaceEquallyH() {
  // Two graphs are the minimum, since the step is divided by Count() - 1.
  if (Count() < 2) return;
  // Selection order, not position order; the last graph stays where it is.
  const int step = std::abs(Last()->GetLeft() - First()->GetLeft()) / (Count() - 1);
  const int left = Left;
  const std::vector<TGraph*> graphs = graphs_;
  InvalidateAll();
  for (int i = 0; i + 1 < static_cast<int>(graphs.size()); ++i)
    graphs[static_cast<std::size_t>(i)]->MoveTo(left + i * step, graphs[static_cast<std::size_t>(i)]->GetTop());
  UpdateBounds();
  InvalidateAll();
}

// Spaces the top edges in selection order. The loop includes the last graph, which therefore lands
// on a multiple of the step: four graphs with tops from 0 to 100 get step 33 and go to 0, 33, 66
// and 99.
void TGraphSelection::SpaceEquallyV() {
  if (Count() < 2) return;
  const int step = std::abs(Last()->GetTop() - First()->GetTop()) / (Count() - 1);
  const int top = Top;
  const std::vector<TGraph*> graphs = graphs_;
  InvalidateAll();
  for (int i = 0; i < static_cast<int>(graphs.size()); ++i)
    graphs[static_cast<std::size_t>(i)]->MoveTo(graphs[static_cast<std::size_t>(i)]->GetLeft(), top + i * step);
  UpdateBounds();
  InvalidateAll();
}

// The target width is settled over the whole selection before SetWidths changes the first graph.
// First() needs a graph, hence the test for an empty selection here and in the three methods like
// it.
void TGraphSelection::ShrinkWidthToSmallest() {
  if (Empty()) return;
  int w = First()->GetWidth();
  for (TGraph* g : graphs_) w = std::min(w, g->GetWidth());
  SetWidths(w);
}
void TGraphSelection::GrowWidthToLargest() {
  if (Empty()) return;
  int w = First()->GetWidth();
  for (TGraph* g : graphs_) w = std::max(w, g->GetWidth());
  SetWidths(w);
}
void TGraphSelection::SetWidths(int width) {
  Edit([&](TGraph& g) { g.SetWidth(width); });
}
void TGraphSelection::ShrinkHeightToSmallest() {
  if (Empty()) return;
  int h = First()->GetHeight();
  for (TGraph* g : graphs_) h = std::min(h, g->GetHeight());
  SetHeights(h);
}
void TGraphSelection::GrowHeightToLargest() {
  if (Empty()) return;
  int h = First()->GetHeight();
  for (TGraph* g : graphs_) h = std::max(h, g->GetHeight());
  SetHeights(h);
}
void TGraphSelection::SetHeights(int height) {
  Edit([&](TGraph& g) { g.SetHeight(height); });
}

// --- TGraphView: life and painting --------------------------------------------------------------

TGraphView::TGraphView() : picture_(TGraphPicture::CreateShowing()), selection_(*this) {
  grid_.Snap = true;
  grid_.Visible = false;
  picture_->SetView(this);
}

// The order matters: Forget empties the selection without calling into graphs, and the graphs are
// cut off from the view before the picture goes, so the forms' graphs do not keep a pointer to a
// dead view.
TGraphView::~TGraphView() {
  // The shown graphs belong to their forms; they only lose the view.
  figure_.reset();
  while (!selection_.Empty()) selection_.Forget(selection_.First());
  picture_->SetView(nullptr);
  for (int i = 0; i < picture_->GetCount(); ++i) picture_->GetGraph(i)->SetView(nullptr);
  picture_.reset();
}

void TGraphView::SetLook(std::unique_ptr<TLook> look) { look_ = std::move(look); }

// Gives null when there is no look or no window, so callers have to test the result. Canvas and
// owner are filled in again at each call, as both can change between paints.
TLook* TGraphView::GetLook() const {
  if (!look_ || !HasWindow()) return nullptr;
  look_->Canvas = &GetCanvas();
  look_->Owner = GetViewDocument();
  return look_.get();
}

TDocument* TGraphView::GetViewDocument() const {
  // A document set on the view itself takes precedence over the one of the node.
  if (document_) return document_;
  return GetNode() ? GetNode()->GetDocument() : nullptr;
}

void TGraphView::SetGrid(const TGraphGrid& grid) {
  grid_.Assign(grid);
  Repaint();
}

void TGraphView::SetReadOnly(bool readOnly) {
  if (readOnly == ReadOnly) return;
  ReadOnly = readOnly;
  Repaint();
}

// OnChange fires on every call with true, even if the flag was already set; clearing the flag is
// silent.
void TGraphView::SetModified(bool modified) {
  modified_ = modified;
  if (modified && OnChange) OnChange(*this);
}

// Replaces the shown graph; null just empties the view. RemoveChild hands back an owning pointer,
// which is released and not destroyed because the graph belongs to its form.
void TGraphView::ShowGraph(TGraph* graph) {
  while (picture_->GetCount() > 0) {
    TGraph* shown = picture_->GetGraph(0);
    picture_->RemoveChild(shown).release();
    shown->SetView(nullptr);
  }
  ClearSelection();
  if (!graph) return;
  picture_->AddChild(graph);
  graph->SetView(this);
  // Arrange comes after the view is set and before the picture is fitted, so the picture takes the
  // size of the arranged graph.
  graph->Arrange();
  picture_->FitToChildren();
}

void TGraphView::InvalidateRect(const TRect& rect) {
  // Keeps the list bounded while no paint arrives: at 256 entries it is reduced to one union, and
  // with the new rectangle it then holds 2.
  if (invalidated_.size() >= kMaxInvalidRects) {
    TRect all = invalidated_[0];
    for (const TRect& r : invalidated_) all = Union(all, r);
    invalidated_.assign(1, all);
  }
  invalidated_.push_back(rect);
  Repaint();
}

// Draws from back to front: grid dots, graphs, then the drag outline or the trackers. The grid
// covers the whole client area, not just the pending rectangles, which are dropped at the start.
void TGraphView::Paint() {
  invalidated_.clear();
  TLook* look = GetLook();
  if (!look) return;
  TRect client{0, 0, ClientWidth(), ClientHeight()};
  grid_.Paint(*look->Canvas, client, client);
  picture_->Paint();
  if (selection_.Empty()) return;
  if (figure_)
    figure_->DrawDragOutline();
  else
    selection_.DrawTrackers(selection_.Count() == 1);
}

// --- selection --------------------------------------------------------------------------------

bool TGraphView::CanSelect(const TGraph* graph) const {
  if (IsSelected(graph)) return false;
  return selection_.Empty() || graph->GetParent() == selection_.Parent;
}

void TGraphView::Select(TGraph* graph, bool showRow) {
  if (!CanSelect(graph)) return;
  selection_.Add(graph);
  graph->Selected();
  if (showRow) {
    // The flag covers just the SelectRow call, and the guard lowers it again even if that call
    // throws.
    selectingFromGrid_ = true;
    TGsScopeExit done([this] { selectingFromGrid_ = false; });
    graph->SelectRow();
  }
  graph->ShowInParent();
  graph->Invalidate();
  if (OnSelectionChange) OnSelectionChange(*this);
}

void TGraphView::Deselect(TGraph* graph) {
  if (!IsSelected(graph)) return;
  graph->Invalidate();
  // The graph is told here because TGraphSelection::Remove does not call Deselected.
  graph->Deselected();
  selection_.Remove(graph);
  if (OnSelectionChange) OnSelectionChange(*this);
}

void TGraphView::ClearSelection() {
  selection_.Clear();
  // Listeners are called even when nothing had been selected before.
  if (OnSelectionChange) OnSelectionChange(*this);
}

// Looks only at the direct children of the picture, and Select still applies the rule of the
// common parent. Passing false leaves the current row alone while several graphs are added.
void TGraphView::SelectInRect(const TRect& rect) {
  for (int i = 0; i < picture_->GetCount(); ++i) {
    TGraph* graph = picture_->GetGraph(i);
    if (graph->IntersectsRect(rect)) Select(graph, false);
  }
}

// Drops the places where the view may still point to a dying graph: the drag limit, the selection,
// its parent and the picture's list of children.
void TGraphView::GraphDestroyed(TGraph* graph) {
  if (graph == dragLimit_) dragLimit_ = nullptr;
  selection_.Forget(graph);
  // The dying graph can be the parent of graphs that are still selected, in which case Forget
  // alone does not clear it.
  if (selection_.Parent == graph) selection_.Parent = nullptr;
  // The returned owning pointer is released, since the graph is already being destroyed and must
  // not be deleted a second time.
  if (picture_ && graph != picture_.get()) picture_->RemoveChild(graph).release();
}

// --- mouse -----------------------------------------------------------------------------------

void TGraphView::ToLogical(int x, int y, int& px, int& py) const {
  // The scroll position counts in view units, so it is added before the conversion to logical
  // units and not after it.
  px = FromViewX(x + GetHorzPos());
  py = FromViewY(y + GetVertPos());
}

void TGraphView::SnapToViewGrid(int& px, int& py) const {
  // The spacings count in view pixels, like the painted dots.
  if (!grid_.Snap) return;
  px = SnapToSpacing(px, FromViewX(grid_.HorzSpacing));
  py = SnapToSpacing(py, FromViewY(grid_.VertSpacing));
}

// Decides what a press starts. For the left button a tracker of the single selected graph comes
// first, as it can reach outside the graph; next a hit graph is selected and a move begins;
// otherwise a rubber band opens. The right button only makes sure that the graph under the pointer
// is selected.
void TGraphView::MouseDownShift(TMouseButton button, int shift, int x, int y) {
  TNodeEditor::MouseDown(button, x, y);
  int px = 0, py = 0;
  ToLogical(x, y, px, py);
  if (button == mbLeft) {
    state_ = 0;
    TGraph* single = GetSingleSelection();
    const int tracker = single && !ReadOnly ? TrackerAt(*single, x, y) : 0;
    if (tracker != 0) {
      tracker_ = tracker;
      auto rect = std::make_unique<TGraphRectangle>();
      rect->SetView(this);
      // The figure stands outside the form's tree of graphs, so it gets absolute positions;
      // MouseUpShift reads them back as absolute too.
      rect->SetBounds(single->GetAbsLeft(), single->GetAbsTop(), single->GetWidth(), single->GetHeight());
      figure_ = std::move(rect);
      state_ = 3;
      selection_.InvalidateAll();
    } else {
      TGraph* hit = GraphAt(*picture_, px, py, kGraphAtActive | kGraphAtSkipUnused);
      if (hit) {
        // Snapping the start point puts the drag origin on the grid, so MouseMove, which snaps as
        // well, shifts the figure by whole grid steps.
        SnapToViewGrid(px, py);
        hit->MouseDown(button, x, y);
        // A press without shift on a selected graph keeps the whole selection, which allows
        // several graphs to be dragged together. Shift takes a selected graph out; shift or ctrl
        // on another graph adds it, and without them the old selection is cleared first.
        if (IsSelected(hit)) {
          if (shift & kShiftKey) Deselect(hit);
        } else {
          if (!(shift & (kShiftKey | kCtrlKey))) ClearSelection();
          Select(hit, true);
        }
        if (!selection_.Empty() && !ReadOnly) {
          auto region = std::make_unique<TGraphRegion>();
          region->SetView(this);
          selection_.BuildRegion(*region);
          figure_ = std::move(region);
          dragLimit_ = selection_.Parent;
          state_ = 2;
        }
      }
      // Also reached when a shift press has just removed the last selected graph. In a read-only
      // view a press on a graph selects it but starts no figure, and the state stays 0.
      if (state_ == 0 && (!hit || selection_.Empty())) {
        if (!(shift & kShiftKey)) ClearSelection();
        auto selector = std::make_unique<TGraphSelector>();
        selector->SetView(this);
        selector->SetBounds(px, py, 0, 0);
        figure_ = std::move(selector);
        state_ = 1;
      }
    }
    if (figure_) {
      // MouseMove measures its shifts from this point. The outline call below opens a pair:
      // changes to the figure sit between two DrawDragOutline calls, and EndTracking makes the
      // last one.
      originX_ = lastX_ = px;
      originY_ = lastY_ = py;
      figure_->DrawDragOutline();
    }
  } else if (button == mbRight) {
    // Unlike the left button this does not skip unused graphs, so they can be selected for the
    // popup menu.
    TGraph* hit = GraphAt(*picture_, px, py, kGraphAtActive);
    if (hit && !IsSelected(hit)) {
      ClearSelection();
      Select(hit, true);
    }
  }
  lastMouseX_ = x;
  lastMouseY_ = y;
}

// Without a limit, as for a selection that has no parent, the point is left alone. The two
// directions are checked separately, so a pointer beyond the left or right edge can still drag up
// and down.
void TGraphView::KeepInsideDragLimit(int& px, int& py) {
  if (!dragLimit_) return;
  if (px < dragLimit_->GetAbsLeft() || px > dragLimit_->GetAbsRight()) {
    // The pointer goes back to where it was across; its height stays.
    if (OnSetPointer) OnSetPointer(lastMouseX_, lastMouseY_);
    px = FromViewX(lastMouseX_ + GetHorzPos());
  }
  if (py < dragLimit_->GetAbsTop() || py > dragLimit_->GetAbsBottom()) {
    if (OnSetPointer) OnSetPointer(lastMouseX_, lastMouseY_);
    py = FromViewY(lastMouseY_ + GetVertPos());
  }
}

void TGraphView::MouseMove(int x, int y) {
  TNodeEditor::MouseMove(x, y);
  if (ReadOnly) return;
  int px = 0, py = 0;
  ToLogical(x, y, px, py);
  if (figure_) {
    figure_->DrawDragOutline();
    if (state_ == 1) {
      // The corner at the press point stays fixed while width and height follow the pointer; they
      // turn negative when it goes left of or above that corner.
      figure_->SetBounds(figure_->GetLeft(), figure_->GetTop(), px - figure_->GetLeft(), py - figure_->GetTop());
    } else if (state_ == 2) {
      SnapToViewGrid(px, py);
      KeepInsideDragLimit(px, py);
      // The shift is the difference of two snapped points, so the figure keeps its distance to the
      // pointer. At one to one with spacing 8, a pointer at 47 snaps to 48 and, coming from 40,
      // moves the figure by 8.
      figure_->MoveBy(px - lastX_, py - lastY_);
    } else if (state_ == 3) {
      SnapToViewGrid(px, py);
      ResizeByTracker(*figure_, tracker_, px, py);
      SetCursor(TrackerCursor(tracker_));
    }
    figure_->DrawDragOutline();
    lastX_ = px;
    lastY_ = py;
  } else if (TGraph* single = GetSingleSelection()) {
    const int tracker = TrackerAt(*single, x, y);
    SetCursor(tracker ? TrackerCursor(tracker) : crArrow);
  }
  lastMouseX_ = x;
  lastMouseY_ = y;
}

// Carries the result of the drag over to the graphs. Only a left release during tracking does so;
// a right release asks for the popup menu and leaves the tracking state untouched.
void TGraphView::MouseUpShift(TMouseButton button, int shift, int x, int y) {
  TNodeEditor::MouseUp(button, x, y);
  (void)shift;
  if (button == mbRight) {
    if (OnPopup) OnPopup(x, y);
    return;
  }
  if (button != mbLeft || state_ == 0) return;
  // Tracking ends whatever the edit does.
  struct TEnd {
    TGraphView* view;
    ~TEnd() { view->EndTracking(); }
  } end{this};
  switch (state_) {
    case 1: {
      TRect r = figure_->GetBoundsRect();
      // The figure's bounds rectangle is grown by one for repaints.
      SelectInRect({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
      break;
    }
    case 2:
      if (!selection_.Empty()) {
        selection_.First()->MouseUp(button, x, y);
        // The graphs have not moved during the drag, so the offset is the figure's place minus the
        // selection's: dropped at 120 with the selection at 100, every graph moves by 20.
        const int dx = figure_->GetLeft() - selection_.AbsLeft();
        const int dy = figure_->GetTop() - selection_.AbsTop();
        RecordEdit(LoadResString(SUndoMove), [&] { selection_.MoveBy(dx, dy); });
      }
      SetModified(true);
      break;
    case 3:
      if (TGraph* single = GetSingleSelection()) {
        selection_.InvalidateAll();
        // A side dragged past the opposite one leaves the rectangle reversed, so this has to come
        // before the rectangle is read.
        figure_->Normalize();
        const TRect r = figure_->GetAbsRect();
        RecordEdit(LoadResString(SUndoSize), [&] {
          single->SetAbsRect(r);
          // SetAbsRect is called on the graph directly and not through TGraphSelection::Edit, so
          // the bounds are refreshed here, still inside the recorded step.
          selection_.UpdateBounds();
        });
        selection_.InvalidateAll();
      }
      SetModified(true);
      break;
    default:
      break;
  }
}

// The closing outline call needs the figure and so comes before its destruction. The drag limit is
// a borrowed pointer and is only cleared.
void TGraphView::EndTracking() {
  if (figure_) figure_->DrawDragOutline();
  figure_.reset();
  state_ = 0;
  dragLimit_ = nullptr;
}

// --- keyboard ----------------------------------------------------------------------------------

void TGraphView::KeyDown(int& key, int shift) {
  if (ReadOnly) return;
  const bool arrow = key == kKeyLeft || key == kKeyUp || key == kKeyRight || key == kKeyDown;
  if (arrow && !selection_.Empty()) {
    const int dx = key == kKeyLeft ? -1 : key == kKeyRight ? 1 : 0;
    const int dy = key == kKeyUp ? -1 : key == kKeyDown ? 1 : 0;
    if (shift & kShiftKey)
      RecordEdit(LoadResString(SUndoSize), [&] { selection_.ResizeBy(dx, dy); });
    else if (shift & kCtrlKey)
      RecordEdit(LoadResString(SUndoMove), [&] { selection_.MoveBy(dx, dy); });
  }
  if (TGraph* single = GetSingleSelection()) single->KeyDown(key, shift);
}

void TGraphView::KeyPress(char16_t& key) {
  if (TGraph* single = GetSingleSelection()) single->KeyPress(key);
}

// --- undo --------------------------------------------------------------------------------------

void TGraphView::RecordEdit(const WideString& caption, const std::function<void()>& edit) {
  TDocument* doc = GetViewDocument();
  const int language = doc ? doc->GetCurrentLanguageIndex() : -1;
  if (language < 0) {
    edit();
    return;
  }
  // Rows of the selected graphs and everything below them: a resize can
  // move aligned children as well.
  TRowList rows;
  for (TGraph* graph : selection_.Graphs()) CollectSubtreeRows(*graph, rows);
  struct TBefore {
    TRow* Row;
    TTranslation State;
  };
  std::vector<std::unique_ptr<TBefore>> before;
  for (int i = 0; i < rows.Count(); ++i) {
    TRow* row = rows.GetRow(i);
    // A row without a translation slot for this language has nothing to copy and takes no part in
    // the comparison.
    if (language >= row->GetTranslationCount()) continue;
    auto b = std::make_unique<TBefore>();
    b->Row = row;
    b->State.Assign(*row->GetTranslation(language));
    before.push_back(std::move(b));
  }
  edit();
  auto event = std::make_unique<TLayoutEditEvent>(caption);
  for (const auto& b : before) {
    if (SameTranslation(b->State, *b->Row->GetTranslation(language))) continue;
    // The event receives the state from before the edit, which undo has to bring back; the new
    // state is already in the row itself.
    auto row = std::make_unique<TDuplicateRow>(*b->Row);
    row->AddTranslation(language, b->State);
    event->AddRow(std::move(row));
  }
  // An edit that changed no translation leaves no empty step behind. Otherwise the undo stack
  // takes over the event.
  if (!event->IsEmpty()) doc->UndoStack().Push(std::move(event));
}

// --- commands ----------------------------------------------------------------------------------

void TGraphView::BringToFront() {
  TGraph* single = GetSingleSelection();
  if (!single) return;
  single->BringToFront();
  single->Invalidate();
  if (TDocument* doc = GetViewDocument()) doc->Modified();
}

void TGraphView::SendToBack() {
  TGraph* single = GetSingleSelection();
  if (!single) return;
  single->SendToBack();
  single->Invalidate();
  if (TDocument* doc = GetViewDocument()) doc->Modified();
}

void TGraphView::AlignToGrid() {
  RecordEdit(LoadResString(SUndoAlign), [&] { selection_.SnapToGrid(grid_); });
  SetModified(true);
}

void TGraphView::AlignDialog() {
  std::unique_ptr<IGraphAlignDialog> dialog = Dialogs().Create<IGraphAlignDialog>();
  // The dialog appears even with nothing selected; a cancelled dialog or an empty selection ends
  // without an undo step and without setting the modified flag.
  if (!dialog->Execute() || selection_.Empty()) return;
  // Both directions run in one recording, so a single undo takes them back together. A code
  // outside 1 to 5 leaves its direction unchanged.
  RecordEdit(LoadResString(SUndoAlign), [&] {
    switch (dialog->Horizontal) {
      case 1: selection_.AlignLefts(); break;
      case 2: selection_.AlignCentersH(); break;
      case 3: selection_.AlignRights(); break;
      case 4: selection_.SpaceEquallyH(); break;
      case 5: selection_.CenterInWindowH(); break;
      default: break;
    }
    switch (dialog->Vertical) {
      case 1: selection_.AlignTops(); break;
      case 2: selection_.AlignCentersV(); break;
      case 3: selection_.AlignBottoms(); break;
      case 4: selection_.SpaceEquallyV(); break;
      case 5: selection_.CenterInWindowV(); break;
      default: break;
    }
  });
  SetModified(true);
}

namespace {

// The integer of a size box; the conversion error of the run time for any
// other text.
int SizeValue(const WideString& text) {
  TIntegerProperty parse;
  parse.SetValueText(text);
  return parse.GetValue();
}

}  // namespace

void TGraphView::SizeDialog() {
  std::unique_ptr<IGraphSizeDialog> dialog = Dialogs().Create<IGraphSizeDialog>();
  if (!dialog->Execute() || selection_.Empty()) return;
  RecordEdit(LoadResString(SUndoSize), [&] {
    switch (dialog->WidthOption) {
      case IGraphSizeDialog::soSmallest: selection_.ShrinkWidthToSmallest(); break;
      case IGraphSizeDialog::soLargest: selection_.GrowWidthToLargest(); break;
      case IGraphSizeDialog::soValue: selection_.SetWidths(SizeValue(dialog->WidthEdit)); break;
      default: break;
    }
    switch (dialog->HeightOption) {
      case IGraphSizeDialog::soSmallest: selection_.ShrinkHeightToSmallest(); break;
      case IGraphSizeDialog::soLargest: selection_.GrowHeightToLargest(); break;
      case IGraphSizeDialog::soValue: selection_.SetHeights(SizeValue(dialog->HeightEdit)); break;
      default: break;
    }
  });
  SetModified(true);
}

// Adds nothing in a read-only view. The order commands need exactly one selected graph, the
// position commands at least one. The menu actions capture this view, so it has to outlive the
// menu.
void TGraphView::FillPopupMenu(IGsPopupMenu& menu) {
  if (ReadOnly) return;
  if (selection_.Count() == 1) {
    menu.AddSeparator();
    menu.AddItem({LoadResString(SGraphViewBringToFront), "GraphViewBringToFront", [this] { BringToFront(); }});
    menu.AddItem({LoadResString(SGraphViewSendToBack), "GraphViewSendToBack", [this] { SendToBack(); }});
  }
  if (!selection_.Empty()) {
    menu.AddSeparator();
    IGsPopupMenu& position = menu.AddSubmenu(LoadResString(SGraphViewPosition), "GraphViewPosition");
    position.AddItem({LoadResString(SGraphViewAlignToGrid), "GraphViewAlignToGrid", [this] { AlignToGrid(); }});
    position.AddItem({LoadResString(SGraphViewAlign), "GraphViewAlign", [this] { AlignDialog(); }});
    position.AddItem({LoadResString(SGraphViewSize), "GraphViewSize", [this] { SizeDialog(); }});
  }
}

void TGraphView::BuildPopupMenu(IGsPopupMenu& menu, int x, int y) {
  int px = 0, py = 0;
  ToLogical(x, y, px, py);
  // The graph is looked up at the pointer and not taken from the selection. Its own items come
  // before those of the view, and a detached graph adds none.
  TGraph* hit = GraphAt(*picture_, px, py, kGraphAtActive);
  if (hit && !hit->IsDetached()) hit->BuildPopupMenu(menu);
  FillPopupMenu(menu);
}

}  // namespace gs
