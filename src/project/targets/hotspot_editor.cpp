/*
 * Keeps a node editor's size, scroll position, cursor and focus, and turns clicks on painted text
 * areas into calls to a descendant. Changes go out through the host: a scroll setter stores the
 * clamped position, calls Scrolled, then asks for a repaint that comes back through PaintControl
 * to Paint. Painting empties the hotspot list and descendants refill it, so mouse lookups always
 * work on what the last paint recorded. Painting and text measuring need a host; the other
 * notifications are dropped without one.
 */
#include "project/targets/hotspot_editor.h"

#include <algorithm>

#include "foundation/scope_exit.h"
#include "platform/exception.h"
#include "project/document/document.h"
#include "project/model/nodes.h"
#include "project/targets/project_target_strings.h"

namespace gs {

INodeEditorHost::~INodeEditorHost() = default;

// Paints synchronously, so with this default a call to Repaint has already run Paint when it
// returns.
void INodeEditorHost::InvalidateEditor(TNodeEditor& editor) { editor.PaintControl(); }

// ---------------------------------------------------------------------------
// TNodeEditor

TNodeEditor::TNodeEditor() = default;
TNodeEditor::~TNodeEditor() = default;

// A missing host is reported before a missing node, although only the node is used to find the
// document.
TDocument* TNodeEditor::GetDocument() const {
  if (!host_) throw Exception(SNodeEditorParentIsNil);
  if (!node_) throw Exception(SNodeEditorNodeIsNil);
  return node_->GetDocument();
}

TLanguage* TNodeEditor::GetCurrentLanguage() const {
  TDocument* doc = GetDocument();
  return doc ? doc->GetCurrentLanguage() : nullptr;
}

TCanvas& TNodeEditor::GetCanvas() const {
  if (!host_) throw Exception(SNodeEditorParentIsNil);
  return host_->EditorCanvas();
}

void TNodeEditor::SetClientSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // The new size is stored before clamping because the page sizes are computed from it.
  if (width == clientWidth_ && height == clientHeight_) return;
  clientWidth_ = width;
  clientHeight_ = height;
  // A larger page can leave the old position past the last full page.
  horzPos_ = Clamp(horzPos_, GetHorzCount(), GetHorzPageSize());
  vertPos_ = Clamp(vertPos_, GetVertCount(), GetVertPageSize());
  UpdateScrollBars();
}

void TNodeEditor::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  if (host_) host_->EditorCursorChanged(*this, cursor);
}

void TNodeEditor::Repaint() {
  if (host_) host_->InvalidateEditor(*this);
}

void TNodeEditor::PaintControl() {
  TCanvas& canvas = GetCanvas();
  canvas.Brush.Color = Color;
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(TRect{0, 0, clientWidth_, clientHeight_});
  canvas.Font = Font;
  Paint();
}

void TNodeEditor::MouseDown(TMouseButton button, int, int) {
  if (button != mbLeft && button != mbRight) return;
  focused_ = true;
  if (host_) host_->FocusEditor(*this);
}

void TNodeEditor::MouseMove(int, int) {}
void TNodeEditor::MouseUp(TMouseButton, int, int) {}

void TNodeEditor::UpdateScrollBars() {
  if (host_) host_->EditorScrollBarsChanged(*this);
}

void TNodeEditor::SetScrollBars(TScrollStyle scrollBars) {
  if (scrollBars == scrollBars_) return;
  scrollBars_ = scrollBars;
  UpdateScrollBars();
}

// The last position is count - page, or 0 when everything fits: count 1000 and page 180 allow 0 to
// 820, so 900 becomes 820.
int TNodeEditor::Clamp(int position, int count, int page) {
  return std::max(0, std::min(position, std::max(0, count - page)));
}

void TNodeEditor::SetHorzPos(int position) {
  position = Clamp(position, GetHorzCount(), GetHorzPageSize());
  // Compared after clamping, so scrolling on at either end causes no further repaint.
  if (position == horzPos_) return;
  horzPos_ = position;
  Scrolled();
  UpdateScrollBars();
  Repaint();
}

void TNodeEditor::SetVertPos(int position) {
  position = Clamp(position, GetVertCount(), GetVertPageSize());
  if (position == vertPos_) return;
  vertPos_ = position;
  Scrolled();
  UpdateScrollBars();
  Repaint();
}

// ---------------------------------------------------------------------------
// THotspotEditor

THotspotEditor::THotspotEditor() {
  Color = clWhite;
  DoubleBuffered = true;
  TabStop = true;
  Font.Size = 10;
  SetScrollBars(ssBoth);
}

THotspotEditor::~THotspotEditor() = default;

void THotspotEditor::SetContentWidth(int width) {
  if (width == contentWidth_) return;
  contentWidth_ = width;
  UpdateScrollBars();
}

void THotspotEditor::SetContentHeight(int height) {
  if (height == contentHeight_) return;
  contentHeight_ = height;
  UpdateScrollBars();
}

void THotspotEditor::SetSelectedRow(TRow* row) {
  if (row == selectedRow_) return;
  selectedRow_ = row;
  Repaint();
}

int THotspotEditor::LineHeight() const { return Font.PixelHeight() + 4; }

int THotspotEditor::TextWidth(std::u16string_view text) const {
  // The font is selected on each call because the canvas is the host's and may hold another one;
  // it stays selected afterwards.
  TCanvas& canvas = GetCanvas();
  canvas.Font = Font;
  return canvas.TextWidth(text);
}

// With lines of 20 pixels the margin is 60: in a client height of 400 at position 0, y = 500
// scrolls to 160. The upper edge is tested first and wins when the view is too low for both
// margins.
void THotspotEditor::ScrollIntoView(int y) {
  const int margin = 3 * LineHeight();
  if (y - margin < GetVertPos())
    SetVertPos(y - margin);
  else if (y + margin > GetVertPos() + ClientHeight())
    SetVertPos(y + margin - ClientHeight());
}

void THotspotEditor::Paint() {
  // A click handler may repaint (selecting the row repaints): the hotspot
  // it was handed stays alive until the click is over.
  if (clicking_ > 0) retired_.push_back(std::move(hotspots_));
  hotspots_.Clear();
}

void THotspotEditor::MouseDown(TMouseButton button, int x, int y) {
  TNodeEditor::MouseDown(button, x, y);
  if (button != mbLeft) return;
  if (THotspot* hotspot = hotspots_.FindAt(x, y)) {
    // A counter, not a flag, because a handler may lead to another click; only the outermost one
    // frees the retired lists, even when the handler throws.
    ++clicking_;
    {
      TGsScopeExit cleanUp([&] { if (--clicking_ == 0) retired_.clear(); });
      HotspotClicked(*hotspot);
    }
    // Outside the inner block, so the outermost click has already ended and this paint retires
    // nothing; the hotspot must not be used from here on.
    Repaint();
  }
}

void THotspotEditor::MouseMove(int x, int y) {
  TNodeEditor::MouseMove(x, y);
  SetCursor(hotspots_.FindAt(x, y) ? crHandPoint : crDefault);
}

}  // namespace gs
