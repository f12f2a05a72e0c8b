// The view that shows a tree of graphs on the canvas of its host: it owns
// the look that paints, the snap grid, the background picture the shown
// root graph is attached to, and the selection. Here is what the tree
// needs of it (conversions, scrolling, invalidation, selection); the mouse
// and keyboard editing build on it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "formmodel/graph.h"
#include "formmodel/graph_grid.h"
#include "formmodel/look.h"
#include "project/hotspot_editor.h"

namespace gs {

class TGraphView : public TNodeEditor {
 public:
  TGraphView();
  ~TGraphView() override;

  // The look that paints; the old one is freed. The view gives it its
  // canvas and document when it paints.
  void SetLook(std::unique_ptr<TLook> look);
  // The look, ready to draw on the host's canvas; nil without a host (the
  // view has no window then).
  TLook* GetLook() const;
  bool HasWindow() const { return GetHost() != nullptr; }
  // The document of the shown node, or the one given to the view.
  TDocument* GetViewDocument() const;
  void SetViewDocument(TDocument* document) { document_ = document; }

  // Logical units to pixels and back; one to one here, the form editor
  // scales.
  virtual int ToViewX(int a) const { return a; }
  virtual int ToViewY(int a) const { return a; }
  virtual int FromViewX(int a) const { return a; }
  virtual int FromViewY(int a) const { return a; }

  TGraphGrid& GetGrid() { return grid_; }
  const TGraphGrid& GetGrid() const { return grid_; }
  // Copies the settings into the view's own grid and repaints.
  void SetGrid(const TGraphGrid& grid);
  bool ReadOnly = false;

  // The root of what is shown; it does not own the graphs attached to it.
  TGraphPicture& GetPicture() { return *picture_; }
  // Attaches a root graph to the background picture (nil detaches).
  void ShowGraph(TGraph* graph);

  // Asks the host to repaint a rectangle of the client area; the rectangles
  // asked since the last paint are kept.
  virtual void InvalidateRect(const TRect& rect);
  const std::vector<TRect>& InvalidatedRects() const { return invalidated_; }

  // Paints the background and the shown graphs.
  void Paint() override;

  // --- selection -------------------------------------------------------------------
  bool IsSelected(const TGraph* graph) const;
  int SelectionCount() const { return static_cast<int>(selection_.size()); }
  TGraph* GetSingleSelection() const { return selection_.size() == 1 ? selection_[0] : nullptr; }
  const std::vector<TGraph*>& Selection() const { return selection_; }
  // Only siblings can be selected together.
  bool CanSelect(const TGraph* graph) const;
  void Select(TGraph* graph, bool showRow);
  void Deselect(TGraph* graph);
  void ClearSelection();
  // True while the view asks a newly selected graph to show its first row.
  bool IsSelectingFromGrid() const { return selectingFromGrid_; }

  std::function<void(TGraphView&)> OnSelectionChange;

  // A graph of the view is being freed: out of the selection and, when it
  // is shown, off the background picture.
  void GraphDestroyed(TGraph* graph);

 private:
  std::unique_ptr<TLook> look_;
  TGraphGrid grid_;
  std::unique_ptr<TGraphPicture> picture_;
  std::vector<TGraph*> selection_;
  std::vector<TRect> invalidated_;
  TDocument* document_ = nullptr;
  bool selectingFromGrid_ = false;
};

}  // namespace gs
