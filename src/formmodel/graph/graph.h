// The element tree of visual forms: TGraph, a project element with a place
// on a plane, children in z-order, a layout pass and a paint pass through a
// look; the light-weight figures the editor draws its outlines with; and
// the rectangle regions of hit tests and drag outlines.
//
// Geometry is held in logical units (the form's own), relative to the
// parent's client area. Absolute logical coordinates are relative to the
// root graph; view coordinates are pixels of the view's client area.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "formmodel/graph/graph_grid.h"
#include "foundation/objects.h"
#include "platform/canvas.h"
#include "project/model/items.h"
#include "project/targets/hotspot_editor.h"

namespace gs {

class TGraph;
class TGraphView;
class TLook;

// A region of rectangles (the platform's region handle).
class TRgn {
 public:
  TRgn() = default;  // no region
  static TRgn CreateFromRect(const TRect& rect);
  static TRgn CreateRect(int x1, int y1, int x2, int y2) { return CreateFromRect({x1, y1, x2, y2}); }
  // True when the rectangle intersects the region.
  bool RectIn(const TRect& rect) const;
  // The region becomes the combination of two (mode 2, OR, is the one the
  // model uses; any other mode copies the first source).
  static constexpr int kCombineOr = 2;
  void Combine(const TRgn& source1, const TRgn& source2, int mode);
  // Frames every rectangle of the region with the brush colour.
  void Frame(TCanvas& canvas, TColor brush, int frameHeight, int frameWidth) const;
  const std::vector<TRect>& Rects() const { return rects_; }

 private:
  std::vector<TRect> rects_;
};

// The class test of graph lookups: true when a graph is of the class or a
// descendant.
using TGraphClass = bool (*)(const TGraph*);
template <class T>
TGraphClass GraphClassOf() {
  return [](const TGraph* g) { return dynamic_cast<const T*>(g) != nullptr; };
}
// The class of children a graph makes for itself.
using TGraphFactory = std::unique_ptr<TGraph> (*)();

class TGraph : public TElement {
 public:
  TGraph();
  ~TGraph() override;

  // --- overrides of the element ----------------------------------------------------
  void Assign(const TGsObject& source) override;
  int Compare(const TGsObject&) const override { return 0; }
  WideString GetFullName() const override;
  bool StoresClassName() const override { return true; }
  void FocusLink(TRow& row) override;
  void Invalidate() override;
  void Clear() override;
  int GetElementCount() const override { return GetCount(); }
  TElement* GetElement(int index) const override { return GetGraph(index); }
  // After loading, a scan or a change: children with a stored z-order are
  // put in that order.
  virtual void Refresh();

  // --- new operations ---------------------------------------------------------------
  virtual bool IsContainer() const { return false; }
  virtual bool IsActive() const { return true; }
  virtual TGraphFactory GetChildClass() const { return nullptr; }
  virtual int GetLeft() const = 0;
  virtual int GetTop() const = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual int GetClientWidth() const { return GetWidth() - GetLogicalInsetWidth(); }
  virtual int GetClientHeight() const { return GetHeight() - GetLogicalInsetHeight(); }
  virtual bool CanResizeWidth() const { return true; }
  virtual bool CanResizeHeight() const { return true; }
  // Frame, caption or menu-bar pixels around the client area.
  virtual int GetInsetLeft() const { return 0; }
  virtual int GetInsetTop() const { return 0; }
  virtual int GetInsetRight() const { return 0; }
  virtual int GetInsetBottom() const { return 0; }
  virtual int GetInsetWidth() const { return GetInsetLeft() + GetInsetRight(); }
  virtual int GetInsetHeight() const { return GetInsetTop() + GetInsetBottom(); }
  virtual TColor GetColor() const { return clWhite; }
  // The parent-relative rectangle, normalized.
  virtual TRect GetBoundsRect() const;
  virtual bool IsVisible() const { return visible_; }
  virtual void SetClientWidth(int w) { SetWidth(w + GetLogicalInsetWidth()); }
  virtual void SetClientHeight(int h) { SetHeight(h + GetLogicalInsetHeight()); }
  virtual void SetColor(TColor) {}
  virtual void ParentChanged() {}
  // Shows the element's first row in the translation grid.
  virtual void SelectRow() { ShowFirstRow(); }
  virtual void ShowInParent();
  virtual void UpdateInParent();
  virtual void PrepareCanvas();
  virtual void BoundsChanged() {}
  virtual void AlignChildren() {}
  virtual void ArrangeChildren();
  virtual void Measure() {}
  virtual void Arranged() {}
  // Content inside the client area (texts).
  virtual void PaintForeground() {}
  // The body of the control.
  virtual void PaintControl() {}
  // Marks drawn over everything.
  virtual void PaintOverlay() {}
  virtual void DrawOutline();
  // Resize handles; the view draws them (full set or corner marks).
  virtual void DrawTrackers(bool /*full*/) {}
  virtual void Selected() {}
  virtual void Deselected() {}
  virtual void KeyDown(int& /*key*/, int /*shift*/) {}
  virtual void KeyPress(char16_t& /*key*/) {}
  virtual void MouseDown(TMouseButton /*button*/, int /*x*/, int /*y*/) {}
  virtual void MouseUp(TMouseButton /*button*/, int /*x*/, int /*y*/) {}
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual void MoveBy(int dx, int dy) { SetBounds(GetLeft() + dx, GetTop() + dy, GetWidth(), GetHeight()); }
  virtual void ResizeBy(int dw, int dh) { SetBounds(GetLeft(), GetTop(), GetWidth() + dw, GetHeight() + dh); }
  virtual void ShrinkBy(int dw, int dh) { ResizeBy(-dw, -dh); }
  // The layout pass.
  virtual void Arrange();
  // The paint pass.
  virtual void Paint();
  virtual void DrawDragOutline();
  // The region becomes the parent-relative bounds rectangle.
  virtual void AddToRegion(TRgn& region) const;
  // An absolute logical point: AbsLeft < x <= AbsRight, AbsTop < y <= AbsBottom.
  virtual bool ContainsPoint(int x, int y) const;
  virtual bool IntersectsRect(const TRect& rect) const;
  virtual void SnapToGrid(const TGraphGrid& grid);

  // --- tree ---------------------------------------------------------------------------
  int GetIndex() const { return index_; }
  int GetSavedOrder() const { return savedOrder_; }
  void SetSavedOrder(int order) { savedOrder_ = order; }
  TGraph* GetParent() const { return parent_; }
  TGraphView* GetView() const { return view_; }
  bool GetVisible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool OwnsChildren() const { return ownsChildren_; }

  // Appends the graph (taken over when this graph owns its children) and,
  // when it owns them, gives the child this graph's view and arranges it.
  void AddChild(TGraph* graph);
  // Out of the list without freeing it; the caller gets it back (owned when
  // the list owned it).
  TGsHeld<TGraph> RemoveChild(TGraph* graph);
  void MoveChild(int from, int to);
  // A graph that owns its children moves from its parent to the new one
  // (which takes it over); one that does not only records the pointer.
  // Setting no parent hands the graph to the caller.
  void SetParent(TGraph* parent);
  // Makes a graph a child of this one; the typed pointer stays valid while
  // this graph owns it.
  template <class T>
  T* Adopt(std::unique_ptr<T> graph) {
    T* p = graph.release();
    p->SetParent(this);
    return p;
  }
  void SetIndex(int index);
  void BringToFront();
  void SendToBack();
  TGraph* GetRoot();
  int GetCount() const { return static_cast<int>(children_.size()); }
  TGraph* GetGraph(int index) const;
  void SetView(TGraphView* view);
  // The view's look when the view exists and has a window, else nil.
  TLook* GetLook() const;
  // The document the graph belongs to, through its node or its view.
  TDocument* GetGraphDocument() const;

  // --- lookup -----------------------------------------------------------------------
  TGraph* FindGraph(std::u16string_view name, TGraphClass graphClass = nullptr) const;
  TGraph* FindGraphDeep(std::u16string_view name, TGraphClass graphClass = nullptr) const;
  TGraph* FindGraphInRoot(std::u16string_view name, TGraphClass graphClass = nullptr);

  // --- selection (through the view) ---------------------------------------------------
  bool IsSelected() const;
  void SelectOnly(bool showRow);
  void SetSelected(bool selected);

  // --- placement --------------------------------------------------------------------
  void SetLeft(int left) { SetBounds(left, GetTop(), GetWidth(), GetHeight()); }
  void SetTop(int top) { SetBounds(GetLeft(), top, GetWidth(), GetHeight()); }
  void SetWidth(int width) { SetBounds(GetLeft(), GetTop(), width, GetHeight()); }
  void SetHeight(int height) { SetBounds(GetLeft(), GetTop(), GetWidth(), height); }
  void MoveTo(int x, int y) { MoveBy(x - GetLeft(), y - GetTop()); }
  void CenterAt(int cx, int cy) { MoveBy(cx - GetWidth() / 2 - GetLeft(), cy - GetHeight() / 2 - GetTop()); }
  void Normalize();

  // --- logical, parent-relative ---------------------------------------------------------
  int GetRight() const { return GetLeft() + GetWidth(); }
  int GetBottom() const { return GetTop() + GetHeight(); }
  int GetCenterX() const { return GetLeft() + GetWidth() / 2; }
  int GetCenterY() const { return GetTop() + GetHeight() / 2; }
  TRect GetRect() const { return {GetLeft(), GetTop(), GetRight(), GetBottom()}; }
  void SetRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }
  int GetClientBottom() const { return GetHeight() - GetInsetBottom(); }

  // --- logical, absolute ----------------------------------------------------------------
  int GetAbsLeft() const { return GetLeft() + (parent_ ? parent_->GetAbsClientLeft() : 0); }
  int GetAbsTop() const { return GetTop() + (parent_ ? parent_->GetAbsClientTop() : 0); }
  int GetAbsClientLeft() const { return GetAbsLeft() + GetLogicalInsetLeft(); }
  int GetAbsClientTop() const { return GetAbsTop() + GetLogicalInsetTop(); }
  int GetAbsRight() const { return GetAbsLeft() + GetWidth(); }
  int GetAbsBottom() const { return GetAbsTop() + GetHeight(); }
  TRect GetAbsRect() const { return {GetAbsLeft(), GetAbsTop(), GetAbsRight(), GetAbsBottom()}; }
  void SetAbsRect(const TRect& r);

  // --- view pixels ---------------------------------------------------------------------
  int GetViewLeft() const;
  int GetViewTop() const;
  int GetViewClientLeft() const { return GetViewLeft() + GetInsetLeft(); }
  int GetViewClientTop() const { return GetViewTop() + GetInsetTop(); }
  int GetViewWidth() const { return ToViewX(GetWidth()); }
  int GetViewHeight() const { return ToViewY(GetHeight()); }
  int GetViewRight() const { return GetViewLeft() + GetViewWidth(); }
  int GetViewBottom() const { return GetViewTop() + GetViewHeight(); }
  int GetViewClientRight() const { return GetViewRight() - GetInsetRight(); }
  int GetViewClientBottom() const { return GetViewBottom() - GetInsetBottom(); }
  int GetViewClientWidth() const { return ToViewX(GetClientWidth()); }
  int GetViewClientHeight() const { return ToViewY(GetClientHeight()); }
  int GetViewCenterX() const { return GetViewLeft() + GetViewWidth() / 2; }
  int GetViewCenterY() const { return GetViewTop() + GetViewHeight() / 2; }
  TRect GetViewRect() const { return {GetViewLeft(), GetViewTop(), GetViewRight(), GetViewBottom()}; }
  TRect GetViewClientRect() const {
    return {GetViewClientLeft(), GetViewClientTop(), GetViewClientRight(), GetViewClientBottom()};
  }

  // Logical units to view pixels and back, through the view; one to one
  // without a view.
  int ToViewX(int a) const;
  int ToViewY(int a) const;
  int FromViewX(int a) const;
  int FromViewY(int a) const;
  int GetLogicalInsetLeft() const { return FromViewX(GetInsetLeft()); }
  int GetLogicalInsetTop() const { return FromViewY(GetInsetTop()); }
  int GetLogicalInsetWidth() const { return FromViewX(GetInsetWidth()); }
  int GetLogicalInsetHeight() const { return FromViewY(GetInsetHeight()); }

  // --- text measuring, in the code page of the shown language; 0 without a look
  int CalcTextHeight(int width, const WideString& text, unsigned format) const;
  TSize CalcTextSize(const WideString& text, unsigned format) const;
  int TextWidth(const WideString& text, unsigned format = 0) const { return CalcTextSize(text, format).cx; }
  int TextHeight(const WideString& text, unsigned format = 0) const { return CalcTextSize(text, format).cy; }
  // The code page of the document's current language; 0 without one.
  std::uint32_t GetCodePage() const;

 protected:
  // Only a view's background picture shows graphs it does not own.
  void SetOwnsChildren(bool owns) { ownsChildren_ = owns; }
  bool IsUpdating() const;

 private:
  void Renumber();
  // Forgets the children; the owned ones are freed.
  void FreeChildren();

  int index_ = -1;
  std::vector<TGsHeld<TGraph>> children_;
  bool ownsChildren_ = true;
  int savedOrder_ = -1;
  TGraph* parent_ = nullptr;
  TGraphView* view_ = nullptr;
  bool visible_ = true;
};

// --- figures ------------------------------------------------------------------------------

// A graph that keeps its bounds in fields.
class TGraphFigure : public TGraph {
  GS_OBJECT(TGraphFigure)
 public:
  void Assign(const TGsObject& source) override;
  int GetLeft() const override { return left_; }
  int GetTop() const override { return top_; }
  int GetWidth() const override { return width_; }
  int GetHeight() const override { return height_; }
  // Nothing when unchanged; else the old area is invalidated.
  void SetBounds(int left, int top, int width, int height) override;
  // Grown by 1 on every side.
  TRect GetBoundsRect() const override;

 private:
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// A rectangle outline, for resize outlines.
class TGraphRectangle : public TGraphFigure {
  GS_OBJECT(TGraphRectangle)
 public:
  void UpdateInParent() override {}
  void Arrange() override {}
  void Invalidate() override {}
  void PaintForeground() override;
};

// The rubber band: a dotted rectangle drawn in not-xor.
class TGraphSelector : public TGraphRectangle {
  GS_OBJECT(TGraphSelector)
 public:
  void PaintForeground() override;
  void DrawDragOutline() override { Paint(); }
};

// The background of a view and the base of drag regions.
class TGraphPicture : public TGraphFigure {
  GS_OBJECT(TGraphPicture)
 public:
  // A picture that shows graphs it does not own (a view's background).
  static std::unique_ptr<TGraphPicture> CreateShowing();
  TColor GetColor() const override;
  void ResizeBy(int dw, int dh) override;
  void ShrinkBy(int dw, int dh) override;
  void DrawOutline() override {}
  TGraph* GetFirstGraph() const { return GetGraph(0); }
  // Bounds become the union of the children's rectangles (0 x 0 without).
  void FitToChildren();
};

// The drag outline of a moved selection: the union of its children's
// regions, framed in not-xor.
class TGraphRegion : public TGraphPicture {
  GS_OBJECT(TGraphRegion)
 public:
  void AddToRegion(TRgn& region) const override;
  void PaintForeground() override;
  void Paint() override { PaintForeground(); }
};

}  // namespace gs
