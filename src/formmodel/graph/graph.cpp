/*
 * Implements the tree of graphs and the two passes that run down it. Arrange measures a graph,
 * aligns its children and then arranges them; Paint draws the body, the foreground, the children
 * in list order and last the overlay, so a later child covers an earlier one. Both passes work
 * through the look of the view and do nothing without it, which is why a child gets its view
 * before it is arranged. The child list, the parent pointer and the index have to agree, and
 * AddChild, RemoveChild, MoveChild and SetParent keep them so while ownership changes hands. The
 * figures at the end reuse this machinery for outlines and regions.
 */
#include "formmodel/graph/graph.h"

#include <algorithm>
#include <exception>

#include "formmodel/graph/graph_view.h"
#include "formmodel/graph/look.h"
#include "project/document/document.h"
#include "project/model/rows.h"

namespace gs {

// --- TRgn -------------------------------------------------------------------------------

TRgn TRgn::CreateFromRect(const TRect& rect) {
  TRgn region;
  region.rects_.push_back(rect);
  return region;
}

// The comparisons are strict, so rectangles that only share an edge do not intersect: {0, 0, 10,
// 10} and {10, 0, 20, 10} give false. Both rectangles must be normalized.
bool TRgn::RectIn(const TRect& rect) const {
  for (const TRect& r : rects_)
    if (r.Left < rect.Right && rect.Left < r.Right && r.Top < rect.Bottom && rect.Top < r.Bottom) return true;
  return false;
}

void TRgn::Combine(const TRgn& source1, const TRgn& source2, int mode) {
  // The result is built in a local list because the target may also be a source, as in
  // TGraphRegion::AddToRegion.
  std::vector<TRect> rects = source1.rects_;
  if (mode == kCombineOr) rects.insert(rects.end(), source2.rects_.begin(), source2.rects_.end());
  rects_ = std::move(rects);
}

// Each rectangle gets four filled strips inside its edges: top, bottom, left and right. The min
// and max keep a strip within a rectangle that is smaller than the frame, and the canvas gets its
// own brush back at the end.
void TRgn::Frame(TCanvas& canvas, TColor brush, int frameHeight, int frameWidth) const {
  TBrush kept = canvas.Brush;
  canvas.Brush = {brush, bsSolid};
  for (const TRect& r : rects_) {
    canvas.FillRect({r.Left, r.Top, r.Right, std::min(r.Bottom, r.Top + frameHeight)});
    canvas.FillRect({r.Left, std::max(r.Top, r.Bottom - frameHeight), r.Right, r.Bottom});
    canvas.FillRect({r.Left, r.Top, std::min(r.Right, r.Left + frameWidth), r.Bottom});
    canvas.FillRect({std::max(r.Left, r.Right - frameWidth), r.Top, r.Right, r.Bottom});
  }
  canvas.Brush = kept;
}

// --- TGraph: life ---------------------------------------------------------------------------

TGraph::TGraph() = default;

TGraph::~TGraph() {
  TDocument* doc = GetGraphDocument();
  // While the document is closing, neither the view nor the parent is told, and only the children
  // are released.
  if (!doc || !doc->IsClosing()) {
    if (view_) view_->GraphDestroyed(this);
    // The holder that comes back must be released, since this graph is already being destroyed and
    // an owning holder would delete it a second time.
    if (parent_) parent_->RemoveChild(this).release();
  }
  FreeChildren();
}

void TGraph::FreeChildren() {
  // The list is moved out first, so the children's destructors run while this graph already has an
  // empty list.
  std::vector<TGsHeld<TGraph>> children = std::move(children_);
  children_.clear();
  for (TGsHeld<TGraph>& child : children) {
    // Without a parent pointer the child's destructor does not call back into RemoveChild.
    child->parent_ = nullptr;
    child->index_ = -1;
  }
  // The owned ones are freed here, the others only forgotten.
}

// Copies the stored order, the index and the visibility; the parent, the view and the child list
// are not copied here.
void TGraph::Assign(const TGsObject& source) {
  TElement::Assign(source);
  const TGraph& graph = GsCast<TGraph>(source);
  index_ = graph.index_;
  savedOrder_ = graph.savedOrder_;
  visible_ = graph.visible_;
}

// Builds the path from the root down, such as "Form1.Panel1.Button1".
WideString TGraph::GetFullName() const {
  return parent_ ? parent_->GetFullName() + u"." + GetName() : GetName();
}

void TGraph::FocusLink(TRow&) {
  // When the selection comes from the grid, the view is already selecting, so it is left alone
  // here.
  if (view_ && !view_->IsSelectingFromGrid()) SelectOnly(false);
}

void TGraph::Clear() {
  TElement::Clear();
  FreeChildren();
}

void TGraph::Refresh() {
  bool ordered = std::any_of(children_.begin(), children_.end(),
                             [](const TGsHeld<TGraph>& c) { return c->savedOrder_ != -1; });
  if (!ordered) return;
  // Children without a stored order hold -1 and so come before the ordered ones: 2, -1, 0 becomes
  // -1, 0, 2. The sort is stable, so equal orders keep their present sequence.
  std::stable_sort(children_.begin(), children_.end(), [](const TGsHeld<TGraph>& a, const TGsHeld<TGraph>& b) {
    return a->savedOrder_ < b->savedOrder_;
  });
  Renumber();
}

// --- TGraph: tree ---------------------------------------------------------------------------

void TGraph::Renumber() {
  // Every index must equal the position in the list, because SetIndex passes index_ to MoveChild
  // as the place to move from.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->index_ = static_cast<int>(i);
}

// A graph that does not own its children only lists the new one and sets its index; the child's
// parent and view stay as they are.
void TGraph::AddChild(TGraph* graph) {
  graph->index_ = GetCount();
  children_.push_back(MakeHeld(graph, ownsChildren_));
  if (ownsChildren_) {
    graph->parent_ = this;
    // The view must be set before Arrange, which returns at once when there is no look.
    graph->SetView(view_);
    graph->Arrange();
  }
}

// Gives an empty holder when the graph is not a child. A caller that drops the holder of an owned
// child frees that child, so SetParent and the destructor release it.
TGsHeld<TGraph> TGraph::RemoveChild(TGraph* graph) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [graph](const TGsHeld<TGraph>& c) { return c.get() == graph; });
  if (it == children_.end()) return TGsHeld<TGraph>(nullptr, TGsHoldDeleter{false});
  TGsHeld<TGraph> held = std::move(*it);
  children_.erase(it);
  graph->index_ = -1;
  if (graph->parent_ == this) graph->parent_ = nullptr;
  Renumber();
  return held;
}

// The target is the position after the removal: moving from 0 to 2 in A, B, C, D first leaves B,
// C, D and then gives B, C, A, D.
void TGraph::MoveChild(int from, int to) {
  if (from < 0 || from >= GetCount()) RaiseListIndexError(from);
  if (to < 0 || to >= GetCount()) RaiseListIndexError(to);
  TGsHeld<TGraph> held = std::move(children_[static_cast<std::size_t>(from)]);
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + to, std::move(held));
  Renumber();
}

// The test is on this graph's own ownership flag, not on that of the new parent.
void TGraph::SetParent(TGraph* parent) {
  if (parent == parent_) return;
  if (!ownsChildren_) {
    parent_ = parent;
    return;
  }
  TGraph* self = this;
  // Releasing the holder keeps the graph alive between the two lists; the new parent's AddChild
  // takes it over next.
  if (parent_) parent_->RemoveChild(this).release();
  parent_ = parent;
  if (parent)
    parent->AddChild(self);
  else
    SetView(nullptr);  // a detached graph is shown nowhere
  ParentChanged();
}

void TGraph::SetIndex(int index) {
  // MoveChild raises the error for a bad index before index_ is changed. Without a parent only the
  // number is recorded.
  if (index != index_ && parent_) parent_->MoveChild(index_, index);
  index_ = index;
}

void TGraph::BringToFront() {
  // The last child is painted last and therefore lies in front.
  if (parent_) SetIndex(parent_->GetCount() - 1);
}

void TGraph::SendToBack() {
  if (parent_) SetIndex(0);
}

TGraph* TGraph::GetRoot() {
  TGraph* g = this;
  while (g->parent_) g = g->parent_;
  return g;
}

TGraph* TGraph::GetGraph(int index) const {
  if (index < 0 || index >= GetCount()) RaiseListIndexError(index);
  return children_[static_cast<std::size_t>(index)].get();
}

// The whole subtree is switched, so that every descendant finds the same view and look as its
// root.
void TGraph::SetView(TGraphView* view) {
  view_ = view;
  for (TGsHeld<TGraph>& child : children_) child->SetView(view);
}

TLook* TGraph::GetLook() const { return view_ ? view_->GetLook() : nullptr; }

TDocument* TGraph::GetGraphDocument() const {
  if (TDocument* doc = GetDocument()) return doc;
  return view_ ? view_->GetViewDocument() : nullptr;
}

bool TGraph::IsUpdating() const {
  TDocument* doc = GetGraphDocument();
  return doc && doc->IsUpdating();
}

std::uint32_t TGraph::GetCodePage() const {
  TDocument* doc = GetGraphDocument();
  TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  if (!language) return 0;
  // A language without a code page of its own uses its locale's.
  std::uint32_t codePage = language->GetCodePage();
  return codePage ? codePage : language->GetDefaultCodePage();
}

// --- TGraph: lookup and selection -------------------------------------------------------

TGraph* TGraph::FindGraph(std::u16string_view name, TGraphClass graphClass) const {
  // The first child in list order with a matching name wins; a null class test accepts every
  // class.
  for (const TGsHeld<TGraph>& child : children_)
    if (child->GetName() == name && (!graphClass || graphClass(child.get()))) return child.get();
  return nullptr;
}

// Direct children win over deeper ones. Below them the search does not stop at the first hit, so
// if several subtrees hold the name, the last one's graph is returned.
TGraph* TGraph::FindGraphDeep(std::u16string_view name, TGraphClass graphClass) const {
  if (TGraph* direct = FindGraph(name, graphClass)) return direct;
  TGraph* found = nullptr;
  for (const TGsHeld<TGraph>& child : children_)
    if (TGraph* g = child->FindGraphDeep(name, graphClass)) found = g;
  return found;
}

// Only the descendants of the root are searched; the root itself is never returned.
TGraph* TGraph::FindGraphInRoot(std::u16string_view name, TGraphClass graphClass) {
  return GetRoot()->FindGraphDeep(name, graphClass);
}

bool TGraph::IsSelected() const { return view_ && view_->IsSelected(this); }

void TGraph::SelectOnly(bool showRow) {
  if (!view_) return;
  view_->ClearSelection();
  view_->Select(this, showRow);
}

void TGraph::SetSelected(bool selected) {
  if (selected) SelectOnly(false);
}

// --- TGraph: geometry -----------------------------------------------------------------------

void TGraph::Normalize() {
  int left = GetLeft(), top = GetTop(), width = GetWidth(), height = GetHeight();
  if (width < 0) {
    left += width;
    width = -width;
  }
  if (height < 0) {
    top += height;
    height = -height;
  }
  SetBounds(left, top, width, height);
}

TRect TGraph::GetBoundsRect() const {
  TRect r = GetRect();
  if (r.Right < r.Left) std::swap(r.Left, r.Right);
  if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
  return r;
}

// Turns absolute coordinates into parent-relative ones: with the parent's client area at 20, an
// absolute left of 50 is stored as 30.
void TGraph::SetAbsRect(const TRect& r) {
  int dx = parent_ ? parent_->GetAbsClientLeft() : 0;
  int dy = parent_ ? parent_->GetAbsClientTop() : 0;
  SetBounds(r.Left - dx, r.Top - dy, r.Right - r.Left, r.Bottom - r.Top);
}

// The scroll position is subtracted once, at the root, and descendants inherit it through the
// parent's client origin. At one unit per pixel, a root at 8 scrolled by 30 lies at -22, and its
// child at 5 without insets at -17.
int TGraph::GetViewLeft() const {
  if (parent_) return ToViewX(GetLeft()) + parent_->GetViewClientLeft();
  return ToViewX(GetLeft()) - (view_ ? view_->GetHorzPos() : 0);
}

int TGraph::GetViewTop() const {
  if (parent_) return ToViewY(GetTop()) + parent_->GetViewClientTop();
  return ToViewY(GetTop()) - (view_ ? view_->GetVertPos() : 0);
}

int TGraph::ToViewX(int a) const { return view_ ? view_->ToViewX(a) : a; }
int TGraph::ToViewY(int a) const { return view_ ? view_->ToViewY(a) : a; }
int TGraph::FromViewX(int a) const { return view_ ? view_->FromViewX(a) : a; }
int TGraph::FromViewY(int a) const { return view_ ? view_->FromViewY(a) : a; }

int TGraph::CalcTextHeight(int width, const WideString& text, unsigned format) const {
  TLook* look = GetLook();
  return look ? look->CalcTextHeight(width, text, format, GetCodePage()) : 0;
}

TSize TGraph::CalcTextSize(const WideString& text, unsigned format) const {
  TLook* look = GetLook();
  return look ? look->CalcTextSize(text, format, GetCodePage()) : TSize{};
}

bool TGraph::ContainsPoint(int x, int y) const {
  return GetAbsLeft() < x && x <= GetAbsRight() && GetAbsTop() < y && y <= GetAbsBottom();
}

void TGraph::AddToRegion(TRgn& region) const { region = TRgn::CreateFromRect(GetBoundsRect()); }

// Goes through the virtual AddToRegion, so a region graph is tested against each child's rectangle
// and not against one hull. The rectangle must be in the same parent-relative units.
bool TGraph::IntersectsRect(const TRect& rect) const {
  TRgn region;
  AddToRegion(region);
  return region.RectIn(rect);
}

void TGraph::SnapToGrid(const TGraphGrid& grid) {
  if (!grid.Snap) return;
  // Position and size are snapped separately; the right and bottom edges follow from them.
  SetBounds(SnapToSpacing(GetLeft(), grid.HorzSpacing), SnapToSpacing(GetTop(), grid.VertSpacing),
            SnapToSpacing(GetWidth(), grid.HorzSpacing), SnapToSpacing(GetHeight(), grid.VertSpacing));
}

// --- TGraph: layout and painting --------------------------------------------------------------

void TGraph::ShowInParent() {
  if (parent_) parent_->ShowInParent();
}

void TGraph::UpdateInParent() {
  if (IsUpdating()) return;
  if (parent_) {
    // Arranging the parent reaches this graph again through ArrangeChildren, after the parent has
    // aligned its children.
    parent_->Arrange();
    Invalidate();
  }
}

// Pen and brush belong to the look and are shared by all graphs of the view, so each pass sets
// them back before a graph uses them.
void TGraph::PrepareCanvas() {
  TLook* look = GetLook();
  if (!look) return;
  TPen& pen = look->GetPen();
  pen.Color = clBlack;
  pen.Mode = pmCopy;
  pen.Style = psSolid;
  pen.Width = 0;
  TBrush& brush = look->GetBrush();
  brush.Color = clWhite;
  brush.Style = bsClear;
}

void TGraph::ArrangeChildren() {
  // The loop goes by index and reads the size each time, so it holds no iterator that a change of
  // the list could make invalid.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Arrange();
}

void TGraph::Arrange() {
  if (IsUpdating() || !GetLook()) return;
  PrepareCanvas();
  Measure();
  // Aligning may change the children's bounds, so it comes before they lay out their own contents.
  AlignChildren();
  ArrangeChildren();
  // The children have used the shared pen and brush, which are set back before Arranged runs.
  PrepareCanvas();
  Arranged();
}

void TGraph::Paint() {
  TLook* look = GetLook();
  if (!look) return;
  PrepareCanvas();
  PaintControl();
  bool saved = false;
  if (EnvironmentGraph().Has(goClipChildren)) {
    if (!look->Canvas->SaveState()) return;
    saved = true;
    // A root is clipped to the client area of the view, any other graph to its own rectangle. The
    // view is not null here, because GetLook found a look through it.
    look->Canvas->IntersectClipRect(parent_ ? GetViewRect()
                                            : TRect{0, 0, view_->ClientWidth(), view_->ClientHeight()});
  }
  // The clip is given back also when the foreground fails, so that the
  // siblings of this graph are not painted inside its rectangle.
  struct TRestore {
    TCanvas* canvas;
    ~TRestore() {
      if (canvas) canvas->RestoreState();
    }
  } restore{saved ? look->Canvas : nullptr};
  PaintForeground();
  for (std::size_t i = 0; i < children_.size(); ++i) {
    TGraph* child = children_[i].get();
    if (!child->IsVisible() || child->GetStatus() == rsUnused) continue;
    try {
      child->Paint();
    } catch (const std::exception&) {
      // One faulty child must not keep its siblings from being painted.
    }
  }
  // The clip ends before the overlay, so marks may reach outside the graph's rectangle. Clearing
  // the pointer keeps the guard's destructor from restoring the state a second time.
  if (restore.canvas) {
    restore.canvas->RestoreState();
    restore.canvas = nullptr;
  }
  PrepareCanvas();
  PaintOverlay();
}

void TGraph::Invalidate() {
  if (IsUpdating() || !view_ || !view_->HasWindow()) return;
  TRect r = GetViewRect();
  // A selected graph also repaints 5 pixels on each side, which covers marks drawn just outside
  // its rectangle.
  if (IsSelected()) r = {r.Left - 5, r.Top - 5, r.Right + 5, r.Bottom + 5};
  view_->InvalidateRect(r);
}

void TGraph::DrawOutline() {
  if (TLook* look = GetLook()) look->Rectangle(GetViewRect());
}

void TGraph::DrawDragOutline() {
  TLook* look = GetLook();
  if (!look) return;
  TPen& pen = look->GetPen();
  pen.Color = clGray;
  pen.Style = psSolid;
  // In not-xor mode, drawing the same outline again restores the pixels beneath it, so an outline
  // is removed by a second call with unchanged bounds.
  pen.Mode = pmNotXor;
  pen.Width = 2;
  look->GetBrush().Style = bsClear;
  DrawOutline();
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->DrawDragOutline();
}

// --- figures ------------------------------------------------------------------------------------

void TGraphFigure::Assign(const TGsObject& source) {
  TGraph::Assign(source);
  const TGraphFigure& figure = GsCast<TGraphFigure>(source);
  left_ = figure.left_;
  top_ = figure.top_;
  width_ = figure.width_;
  height_ = figure.height_;
}

void TGraphFigure::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  // This has to come before the fields change, since Invalidate works out the rectangle from them.
  Invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

TRect TGraphFigure::GetBoundsRect() const {
  TRect r = TGraph::GetBoundsRect();
  // The margin gives even a figure of zero width or height an area, so RectIn can find it.
  return {r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
}

void TGraphRectangle::PaintForeground() {
  if (TLook* look = GetLook()) look->RectangleXYWH(GetViewLeft(), GetViewTop(), GetViewClientWidth(), GetViewClientHeight());
}

void TGraphSelector::PaintForeground() {
  TLook* look = GetLook();
  if (!look) return;
  // Set here and not earlier, because Paint resets the pen and brush through PrepareCanvas before
  // it calls this.
  look->GetPen().Style = psDot;
  look->GetPen().Mode = pmNotXor;
  look->GetBrush().Style = bsClear;
  TGraphRectangle::PaintForeground();
}

std::unique_ptr<TGraphPicture> TGraphPicture::CreateShowing() {
  auto picture = std::make_unique<TGraphPicture>();
  // From now on AddChild leaves the added graphs with their own parent and view.
  picture->SetOwnsChildren(false);
  return picture;
}

TColor TGraphPicture::GetColor() const { return GetView() ? GetView()->Color : clWhite; }

void TGraphPicture::ResizeBy(int dw, int dh) {
  // The change goes to the children; the picture's own bounds stay until FitToChildren is called.
  for (int i = 0; i < GetCount(); ++i) GetGraph(i)->ResizeBy(dw, dh);
}

void TGraphPicture::ShrinkBy(int dw, int dh) {
  for (int i = 0; i < GetCount(); ++i) GetGraph(i)->ShrinkBy(dw, dh);
}

void TGraphPicture::FitToChildren() {
  // All children are told first, before any rectangle is read for the union.
  for (int i = 0; i < GetCount(); ++i) GetGraph(i)->BoundsChanged();
  if (GetCount() == 0) {
    // An empty picture keeps its place and loses only its size; returning here also keeps
    // GetGraph(0) from raising an index error.
    SetBounds(GetLeft(), GetTop(), 0, 0);
    return;
  }
  // The union takes the plain rectangles, without the margin that GetBoundsRect adds to figures.
  TRect u = GetGraph(0)->GetRect();
  for (int i = 1; i < GetCount(); ++i) {
    TRect r = GetGraph(i)->GetRect();
    u = {std::min(u.Left, r.Left), std::min(u.Top, r.Top), std::max(u.Right, r.Right), std::max(u.Bottom, r.Bottom)};
  }
  SetBounds(u.Left, u.Top, u.Right - u.Left, u.Bottom - u.Top);
}

void TGraphRegion::AddToRegion(TRgn& region) const {
  // Whatever the caller's region held is dropped, so the result is the children's regions alone,
  // and no region without children.
  region = TRgn();
  for (int i = 0; i < GetCount(); ++i) {
    TRgn child;
    GetGraph(i)->AddToRegion(child);
    region.Combine(region, child, TRgn::kCombineOr);
  }
}

void TGraphRegion::PaintForeground() {
  TLook* look = GetLook();
  if (!look) return;
  look->GetPen().Mode = pmNotXor;
  look->GetPen().Width = 1;
  TRgn region;
  AddToRegion(region);
  region.Frame(*look->Canvas, RGBColor(96, 96, 96), 1, 1);
}

}  // namespace gs
