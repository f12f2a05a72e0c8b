// The view that shows a tree of graphs on the canvas of its host: it owns
// the look that paints, the snap grid, the background picture the shown
// root graph is attached to, and the selection. The mouse and the keyboard
// select, move and resize graphs, the group commands align and size the
// selection; a completed layout edit is recorded on the document's undo
// stack, since a form component keeps its bounds per language and the edit
// is a translation of the current language.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "formmodel/graph/graph.h"
#include "formmodel/graph/graph_grid.h"
#include "formmodel/graph/look.h"
#include "project/targets/hotspot_editor.h"

namespace gs {

class IGsPopupMenu;
class TGraphView;
class TLayoutEditEvent;

// The cursors of the class library the view shows over resize handles.
inline constexpr TCursor crArrow = static_cast<TCursor>(-2);
inline constexpr TCursor crSizeNESW = static_cast<TCursor>(-6);
inline constexpr TCursor crSizeNS = static_cast<TCursor>(-7);
inline constexpr TCursor crSizeNWSE = static_cast<TCursor>(-8);
inline constexpr TCursor crSizeWE = static_cast<TCursor>(-9);

// The shift state of a mouse or key event (bits).
inline constexpr int kShiftKey = 1;
inline constexpr int kAltKey = 2;
inline constexpr int kCtrlKey = 4;

// Virtual key codes the view reacts to.
inline constexpr int kKeyLeft = 0x25;
inline constexpr int kKeyUp = 0x26;
inline constexpr int kKeyRight = 0x27;
inline constexpr int kKeyDown = 0x28;

// Filter bits of GraphAt.
inline constexpr int kGraphAtContainer = 1;
inline constexpr int kGraphAtActive = 2;
inline constexpr int kGraphAtSkipUnused = 4;

// A resize handle: a 5 x 5 square in view pixels.
class TGraphTracker {
 public:
  static constexpr int kSize = 5;
  bool Enabled = false;
  bool ReadOnly = false;
  int Left = 0;
  int Top = 0;
  int Right() const { return Left + kSize; }
  int Bottom() const { return Top + kSize; }
  bool Contains(int x, int y) const { return Left < x && x <= Right() && Top < y && y <= Bottom(); }
  void CenterOn(int x, int y) {
    Left = x - kSize / 2;
    Top = y - kSize / 2;
  }
  // Grey when disabled or read-only, else black.
  void Paint(TCanvas& canvas) const;
};

// The handles of a graph: the full set of 8 for a single selection, the 4
// corner marks of a multiple one. Numbers run clockwise from the top-left
// corner.
int TrackerCount(bool full);
// No tracker for a number outside the set.
std::optional<TGraphTracker> CreateTracker(const TGraph& graph, int number, bool full);
// The first enabled handle of the full set under a view point; 0 when none.
int TrackerAt(const TGraph& graph, int x, int y);
// "Invalid tracker handle %d" for a number outside 1..8.
TCursor TrackerCursor(int number);
// Moves the handle's edges to a logical point, parent-relative.
void ResizeByTracker(TGraph& graph, int number, int x, int y);
// The deepest visible graph under an absolute logical point that passes
// the filter (kGraphAt... bits); nil when none.
TGraph* GraphAt(TGraph& root, int x, int y, int filter);

// The selected graphs: siblings of one parent, in selection order, and the
// union of their parent-relative rectangles.
class TGraphSelection {
 public:
  explicit TGraphSelection(TGraphView& view) : view_(view) {}

  TGraph* Parent = nullptr;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  int CenterX() const { return Left + Width / 2; }
  int CenterY() const { return Top + Height / 2; }
  int AbsLeft() const { return Left + (Parent ? Parent->GetAbsClientLeft() : 0); }
  int AbsTop() const { return Top + (Parent ? Parent->GetAbsClientTop() : 0); }

  int Count() const { return static_cast<int>(graphs_.size()); }
  bool Empty() const { return graphs_.empty(); }
  TGraph* Items(int index) const { return graphs_.at(static_cast<std::size_t>(index)); }
  TGraph* First() const { return graphs_.empty() ? nullptr : graphs_.front(); }
  TGraph* Last() const { return graphs_.empty() ? nullptr : graphs_.back(); }
  int IndexOf(const TGraph* graph) const;
  const std::vector<TGraph*>& Graphs() const { return graphs_; }

  void Add(TGraph* graph);
  // An emptied selection is cleared.
  void Remove(TGraph* graph);
  void Clear();
  void UpdateBounds();
  void InvalidateAll();
  // One rectangle per graph, relative to the region's origin.
  void BuildRegion(TGraphRegion& region) const;
  void DrawTrackers(bool full);
  // Out of the list without notifying the graph (it is being freed).
  void Forget(TGraph* graph);

  // --- group edits: every one invalidates, changes each graph in selection
  // order, updates the bounds and invalidates again.
  void MoveBy(int dx, int dy);
  void ResizeBy(int dw, int dh);
  void SnapToGrid(const TGraphGrid& grid);
  void AlignLefts();
  void AlignRights();
  void AlignCentersH();
  void CenterInWindowH();
  void SpaceEquallyH();
  void AlignTops();
  void AlignBottoms();
  void AlignCentersV();
  void CenterInWindowV();
  void SpaceEquallyV();
  void ShrinkWidthToSmallest();
  void GrowWidthToLargest();
  void SetWidths(int width);
  void ShrinkHeightToSmallest();
  void GrowHeightToLargest();
  void SetHeights(int height);

 private:
  void Edit(const std::function<void(TGraph&)>& change);

  TGraphView& view_;
  std::vector<TGraph*> graphs_;
};

// The "Alignment" dialog: item 0 of each group is "no change".
class IGraphAlignDialog {
 public:
  static constexpr const char* kDialogName = "TGraphAlignDialog";
  virtual ~IGraphAlignDialog() = default;
  // 0 no change, 1 lefts, 2 centres, 3 rights, 4 space equally, 5 centre in window.
  int Horizontal = 0;
  // 0 no change, 1 tops, 2 centres, 3 bottoms, 4 space equally, 5 centre in window.
  int Vertical = 0;
  virtual bool Execute() = 0;
};

// The "Size" dialog.
class IGraphSizeDialog {
 public:
  static constexpr const char* kDialogName = "TGraphSizeDialog";
  enum TOption : std::uint8_t { soNoChange, soSmallest, soLargest, soValue };
  virtual ~IGraphSizeDialog() = default;
  TOption WidthOption = soNoChange;
  WideString WidthEdit;
  TOption HeightOption = soNoChange;
  WideString HeightEdit;
  virtual bool Execute() = 0;
};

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
  // Repaints when the flag changes.
  void SetReadOnly(bool readOnly);
  bool IsModified() const { return modified_; }
  // True raises OnChange.
  void SetModified(bool modified);

  // The root of what is shown; it does not own the graphs attached to it.
  TGraphPicture& GetPicture() { return *picture_; }
  // Attaches a root graph to the background picture (nil detaches).
  void ShowGraph(TGraph* graph);

  // Asks the host to repaint a rectangle of the client area; the rectangles
  // asked since the last paint are kept.
  virtual void InvalidateRect(const TRect& rect);
  const std::vector<TRect>& InvalidatedRects() const { return invalidated_; }

  // Paints the background, the shown graphs and the selection's handles
  // (or, while tracking, the figure).
  void Paint() override;
  // The scroll extents are the background picture's, in pixels.
  int GetHorzCount() const override { return ToViewX(picture_->GetWidth()); }
  int GetVertCount() const override { return ToViewY(picture_->GetHeight()); }

  // --- selection -------------------------------------------------------------------
  bool IsSelected(const TGraph* graph) const { return selection_.IndexOf(graph) >= 0; }
  int SelectionCount() const { return selection_.Count(); }
  TGraph* GetSingleSelection() const { return selection_.Count() == 1 ? selection_.First() : nullptr; }
  const std::vector<TGraph*>& Selection() const { return selection_.Graphs(); }
  TGraphSelection& GetSelection() { return selection_; }
  // Only siblings can be selected together.
  bool CanSelect(const TGraph* graph) const;
  void Select(TGraph* graph, bool showRow);
  void Deselect(TGraph* graph);
  void ClearSelection();
  // Every direct child of the background picture that meets the rectangle
  // (absolute logical units), without showing a row.
  void SelectInRect(const TRect& rect);
  // True while the view asks a newly selected graph to show its first row.
  bool IsSelectingFromGrid() const { return selectingFromGrid_; }

  std::function<void(TGraphView&)> OnSelectionChange;
  std::function<void(TGraphView&)> OnChange;

  // A graph of the view is being freed: out of the selection and, when it
  // is shown, off the background picture.
  void GraphDestroyed(TGraph* graph);

  // --- mouse and keyboard -------------------------------------------------------------
  // Points are client pixels; shift holds kShiftKey, kCtrlKey, kAltKey bits.
  void MouseDown(TMouseButton button, int x, int y) override { MouseDownShift(button, 0, x, y); }
  void MouseMove(int x, int y) override;
  void MouseUp(TMouseButton button, int x, int y) override { MouseUpShift(button, 0, x, y); }
  void MouseDownShift(TMouseButton button, int shift, int x, int y);
  void MouseUpShift(TMouseButton button, int shift, int x, int y);
  void KeyDown(int& key, int shift);
  void KeyPress(char16_t& key);
  // The host puts the mouse pointer on a client point (a move is kept
  // inside the selection's parent); nothing without a handler.
  std::function<void(int x, int y)> OnSetPointer;

  // 0 idle, 1 rubber band, 2 moving, 3 resizing.
  int GetState() const { return state_; }
  TGraphFigure* GetFigure() const { return figure_.get(); }

  // --- commands ------------------------------------------------------------------------
  void BringToFront();
  void SendToBack();
  void AlignToGrid();
  void AlignDialog();
  void SizeDialog();
  // The view's commands of a right click; the popup is shown by the host.
  virtual void FillPopupMenu(IGsPopupMenu& menu);
  // Builds the popup for a client point: the graph's own commands, then
  // the view's.
  void BuildPopupMenu(IGsPopupMenu& menu, int x, int y);
  // The host shows the popup menu at a client point after a right release.
  std::function<void(int x, int y)> OnPopup;

 private:
  void ToLogical(int x, int y, int& px, int& py) const;
  void SnapToViewGrid(int& px, int& py) const;
  void KeepInsideDragLimit(int& px, int& py);
  void EndTracking();
  // Runs a layout edit of the selection and records it for undo.
  void RecordEdit(const WideString& caption, const std::function<void()>& edit);

  std::unique_ptr<TLook> look_;
  TGraphGrid grid_;
  std::unique_ptr<TGraphPicture> picture_;
  TGraphSelection selection_;
  std::vector<TRect> invalidated_;
  TDocument* document_ = nullptr;
  bool selectingFromGrid_ = false;
  bool modified_ = false;

  int lastMouseX_ = 0;
  int lastMouseY_ = 0;
  int originX_ = 0;
  int originY_ = 0;
  int tracker_ = 0;
  int state_ = 0;
  int lastX_ = 0;
  int lastY_ = 0;
  std::unique_ptr<TGraphFigure> figure_;
  TGraph* dragLimit_ = nullptr;
};

}  // namespace gs
