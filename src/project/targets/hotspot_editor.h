// The node editors of the document view without a window system: TNodeEditor
// (an editor bound to one node, with the scroll model of the toolkit's
// scrolling control) and THotspotEditor (a text view that records clickable
// areas while it paints and answers clicks on them). The window that shows
// an editor is its host: it gives the canvas and takes repaint requests, the
// cursor and the focus; tests host an editor on a recording canvas.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "project/targets/hotspots.h"
#include "platform/canvas.h"
#include "platform/scroll_style.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;
class TGsObject;
class TLanguage;
class TNode;
class TNodeEditor;
class TRow;

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
// The cursor values of the class library.
enum TCursor : int { crDefault = 0, crHandPoint = -21 };

// The window around a node editor (its parent control).
class INodeEditorHost {
 public:
  virtual ~INodeEditorHost();
  // The canvas the editor measures with and paints on.
  virtual TCanvas& EditorCanvas() = 0;
  // A repaint is due; the default paints at once.
  virtual void InvalidateEditor(TNodeEditor& editor);
  virtual void EditorCursorChanged(TNodeEditor&, TCursor) {}
  // Scroll ranges, pages or positions changed.
  virtual void EditorScrollBarsChanged(TNodeEditor&) {}
  virtual void FocusEditor(TNodeEditor&) {}
};

class TNodeEditor {
 public:
  TNodeEditor();
  virtual ~TNodeEditor();
  TNodeEditor(const TNodeEditor&) = delete;
  TNodeEditor& operator=(const TNodeEditor&) = delete;

  // --- the edited node --------------------------------------------------------
  INodeEditorHost* GetHost() const { return host_; }
  void SetHost(INodeEditorHost* host) { host_ = host; }
  TNode* GetNode() const { return node_; }
  void SetNode(TNode* node) { node_ = node; }
  // "Parent is nil" without a host, "Node is nil" without a node.
  TDocument* GetDocument() const;
  TLanguage* GetCurrentLanguage() const;
  // While on, selections made in the editor are passed on to the grid;
  // descendants turn it off while they select by program.
  bool FollowSelection = true;

  virtual void StoreViewSettings(TGsObject&) {}
  virtual void ApplyViewSettings(TGsObject&) {}
  virtual void RefreshContent() {}

  // --- the control -------------------------------------------------------------
  TColor Color = clBtnFace;
  TCanvasFont Font;
  bool DoubleBuffered = false;
  bool TabStop = false;
  bool ClientAligned = true;

  // The host's canvas ("Parent is nil" without a host).
  TCanvas& GetCanvas() const;
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  void SetClientSize(int width, int height);
  bool IsFocused() const { return focused_; }
  void SetFocused(bool focused) { focused_ = focused; }
  TCursor GetCursor() const { return cursor_; }
  void SetCursor(TCursor cursor);

  // Asks the host for a repaint; nothing without a host.
  void Repaint();
  // Erases the client area with Color, selects Font and paints.
  void PaintControl();
  virtual void Paint() {}

  // --- mouse -------------------------------------------------------------------
  // The focus handling: a left or right press takes the focus.
  virtual void MouseDown(TMouseButton button, int x, int y);
  virtual void MouseMove(int x, int y);
  virtual void MouseUp(TMouseButton button, int x, int y);

  // --- scrolling ---------------------------------------------------------------
  // Counts, steps and pages are in the editor's units.
  virtual int GetHorzCount() const { return 0; }
  virtual int GetHorzLineStep() const { return 1; }
  virtual int GetHorzPageSize() const { return clientWidth_; }
  virtual int GetVertCount() const { return 0; }
  virtual int GetVertLineStep() const { return 1; }
  virtual int GetVertPageSize() const { return clientHeight_; }
  virtual void Scrolled() {}
  virtual void UpdateScrollBars();

  TScrollStyle GetScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle scrollBars);
  int GetHorzPos() const { return horzPos_; }
  int GetVertPos() const { return vertPos_; }
  // Both clamp to 0 and to the last position at which a full page is still
  // shown; a change tells Scrolled, updates the scroll bars and repaints.
  void SetHorzPos(int position);
  void SetVertPos(int position);

 private:
  static int Clamp(int position, int count, int page);

  INodeEditorHost* host_ = nullptr;
  TNode* node_ = nullptr;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  bool focused_ = false;
  TCursor cursor_ = crDefault;
  TScrollStyle scrollBars_ = ssNone;
  int horzPos_ = 0;
  int vertPos_ = 0;
};

// A node editor that draws text and reacts to clicks on the hotspots its
// painting recorded. It scrolls in pixels both ways.
class THotspotEditor : public TNodeEditor {
 public:
  THotspotEditor();
  ~THotspotEditor() override;

  THotspots& Hotspots() { return hotspots_; }
  const THotspots& Hotspots() const { return hotspots_; }
  int GetContentWidth() const { return contentWidth_; }
  int GetContentHeight() const { return contentHeight_; }
  // Both update the scroll bars when the value changes.
  void SetContentWidth(int width);
  void SetContentHeight(int height);
  TRow* GetSelectedRow() const { return selectedRow_; }
  // Repaints when the row changes.
  void SetSelectedRow(TRow* row);

  // The absolute font height plus 4 pixels.
  int LineHeight() const;
  // The text's width on the canvas in the editor's font; an ampersand is a
  // character like any other.
  int TextWidth(std::u16string_view text) const;
  // Scrolls so that three lines of margin stay around the content position y.
  void ScrollIntoView(int y);

  // Clears the hotspots; descendants paint after it and add theirs.
  void Paint() override;
  int GetHorzCount() const override { return contentWidth_; }
  int GetHorzLineStep() const override { return LineHeight(); }
  int GetHorzPageSize() const override { return ClientWidth() * 9 / 10; }
  int GetVertCount() const override { return contentHeight_; }
  int GetVertLineStep() const override { return LineHeight(); }
  int GetVertPageSize() const override { return ClientHeight() * 9 / 10; }
  void MouseDown(TMouseButton button, int x, int y) override;
  void MouseMove(int x, int y) override;

  virtual void HotspotClicked(THotspot& hotspot) = 0;

 private:
  THotspots hotspots_;
  std::vector<THotspots> retired_;
  int clicking_ = 0;
  int contentWidth_ = 0;
  int contentHeight_ = 0;
  TRow* selectedRow_ = nullptr;
};

}  // namespace gs
