/*
 * Attaches a root graph to a background picture, paints it through the look and keeps the list of
 * selected graphs. Graphs taken off the picture are released and not freed, since they belong to
 * others. InvalidateRect collects rectangles and asks for a repaint, and Paint empties that list.
 * The selection holds raw pointers, so a dying graph has to be reported through GraphDestroyed.
 */
#include "formmodel/graph_view.h"

#include <algorithm>

#include "project/document.h"
#include "project/nodes.h"

namespace gs {

namespace {

// More pending rectangles than this are merged into their union.
constexpr std::size_t kMaxInvalidRects = 256;

TRect Union(const TRect& a, const TRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

}  // namespace

TGraphView::TGraphView() : picture_(TGraphPicture::CreateShowing()) {
  grid_.Snap = true;
  grid_.Visible = false;
  picture_->SetView(this);
}

TGraphView::~TGraphView() {
  // The shown graphs belong to their forms; they only lose the view.
  selection_.clear();
  picture_->SetView(nullptr);
  // reset() stores null before it deletes, so a GraphDestroyed call made meanwhile finds no
  // picture and touches the selection alone.
  picture_.reset();
}

void TGraphView::SetLook(std::unique_ptr<TLook> look) { look_ = std::move(look); }

TLook* TGraphView::GetLook() const {
  // Callers must test for null, as Paint does.
  if (!look_ || !HasWindow()) return nullptr;
  look_->Canvas = &GetCanvas();
  look_->Owner = GetViewDocument();
  return look_.get();
}

TDocument* TGraphView::GetViewDocument() const {
  if (document_) return document_;
  return GetNode() ? GetNode()->GetDocument() : nullptr;
}

void TGraphView::SetGrid(const TGraphGrid& grid) {
  grid_.Assign(grid);
  Repaint();
}

void TGraphView::ShowGraph(TGraph* graph) {
  while (picture_->GetCount() > 0) {
    TGraph* shown = picture_->GetGraph(0);
    // release() gives up the ownership RemoveChild returns; without it the form's graph would be
    // deleted here.
    picture_->RemoveChild(shown).release();
    shown->SetView(nullptr);
  }
  ClearSelection();
  if (!graph) return;
  picture_->AddChild(graph);
  graph->SetView(this);
  graph->Arrange();
  picture_->FitToChildren();
}

void TGraphView::InvalidateRect(const TRect& rect) {
  // Bounds the list when no paint comes: the 257th call merges 256 rectangles into one and adds
  // its own, leaving 2.
  if (invalidated_.size() >= kMaxInvalidRects) {
    TRect all = invalidated_[0];
    for (const TRect& r : invalidated_) all = Union(all, r);
    invalidated_.assign(1, all);
  }
  invalidated_.push_back(rect);
  Repaint();
}

void TGraphView::Paint() {
  // Cleared before drawing, so a rectangle invalidated while painting stays pending.
  invalidated_.clear();
  if (TLook* look = GetLook()) {
    picture_->Paint();
    TRect client{0, 0, ClientWidth(), ClientHeight()};
    grid_.Paint(*look->Canvas, client, client);
  }
}

bool TGraphView::IsSelected(const TGraph* graph) const {
  return std::find(selection_.begin(), selection_.end(), graph) != selection_.end();
}

bool TGraphView::CanSelect(const TGraph* graph) const {
  if (IsSelected(graph)) return false;
  // Comparing with the first graph is enough, because the later ones passed this same test.
  return selection_.empty() || graph->GetParent() == selection_.front()->GetParent();
}

void TGraphView::Select(TGraph* graph, bool showRow) {
  if (!CanSelect(graph)) return;
  selection_.push_back(graph);
  graph->Selected();
  if (showRow) {
    selectingFromGrid_ = true;
    try {
      graph->SelectRow();
    } catch (...) {
      selectingFromGrid_ = false;
      throw;
    }
    selectingFromGrid_ = false;
  }
  graph->ShowInParent();
  graph->Invalidate();
  if (OnSelectionChange) OnSelectionChange(*this);
}

void TGraphView::Deselect(TGraph* graph) {
  if (!IsSelected(graph)) return;
  graph->Invalidate();
  graph->Deselected();
  std::erase(selection_, graph);
  if (OnSelectionChange) OnSelectionChange(*this);
}

void TGraphView::ClearSelection() {
  for (TGraph* graph : selection_) graph->Invalidate();
  // Moved out first, so Deselected handlers see an empty selection and cannot disturb the loop.
  std::vector<TGraph*> selected = std::move(selection_);
  selection_.clear();
  for (TGraph* graph : selected) graph->Deselected();
  if (OnSelectionChange) OnSelectionChange(*this);
}

void TGraphView::GraphDestroyed(TGraph* graph) {
  std::erase(selection_, graph);
  if (picture_ && graph != picture_.get()) picture_->RemoveChild(graph).release();
}

}  // namespace gs
