// The project tree: an owner-drawn control that shows a document as its
// first line and below it every node whose parents are expanded, indented by
// level. Each node paints its own line; the tree lays the visible nodes out
// in rows, selects, expands and collapses them by mouse and keyboard,
// scrolls by pixels across and by rows down, and builds the popup menu of a
// node on every right click.
#pragma once

#include <memory>
#include <vector>

#include "platform/canvas.h"
#include "platform/text_types.h"
#include "uikit/control_bases.h"

class QPaintEvent;

namespace gs {

class IGsPopupMenu;
class TDocument;
class TGsPopupMenu;
class TNode;
class TQtImageCanvas;

class TNodeTree : public TMyScrollControl {
 public:
  explicit TNodeTree(QWidget* parent = nullptr);
  ~TNodeTree() override;

  static constexpr int kImageWidth = 18;
  static constexpr int kImageHeight = 18;
  // Bit 0: a click right of the expander box of a collapsed node with
  // children expands it.
  static constexpr unsigned kExpandOnClick = 1u;

  TDocument* GetDocument() const { return document_; }
  void SetDocument(TDocument* document);
  bool GetShowImages() const { return showImages_; }
  void SetShowImages(bool show);
  unsigned GetTreeOptions() const { return treeOptions_; }
  void SetTreeOptions(unsigned options) { treeOptions_ = options; }
  // The font the nodes are measured and painted in.
  const TCanvasFont& GetTreeFont() const { return treeFont_; }
  void SetTreeFont(const TCanvasFont& font);

  // The font's line height plus 4, made even; with images at least their height.
  int GetRowHeight();
  TNode* GetSelectedNode() const { return selected_; }
  int GetSelectedRow() const { return selectedRow_; }
  void SelectNode(TNode* node);
  // The node at a point of the client area; with handleExpander a click on
  // an expander box toggles the node (and gives nil).
  TNode* NodeAt(int x, int y, bool handleExpander);
  TNode* NodeAtPoint(int x, int y) { return NodeAt(x, y, false); }
  void UpdateWidth();
  int GetContentWidth() const { return contentWidth_; }
  // The document followed by every node whose parents are all expanded.
  std::vector<TNode*> VisibleNodes() const;

  // The names from the document down to the selected node.
  void WritePath(std::vector<WideString>& path) const;
  // Follows the names after the first (the document's own) child by child,
  // stopping at the first that is missing, and selects the node reached.
  void GoToPath(const std::vector<WideString>& path);
  void ShowPopup(int x, int y);
  // The menu of the last right click (owned by the tree).
  TGsPopupMenu* GetPopupMenu() const { return popup_.get(); }

  // ---- scroll model ----
  int GetHorzCount() const override { return contentWidth_; }
  int GetHorzCurrent() const override { return HorzPos(); }
  int GetHorzPageSize() const override { return ClientWidth() > 0 ? ClientWidth() : 1; }
  int GetHorzLineStep() const override { return 8; }
  int GetVertCount() const override;
  int GetVertCurrent() const override { return selectedRow_; }
  int GetVertPageSize() const override;

 protected:
  // Descendants add their own commands to the popup menu.
  virtual void AddMenuItems(IGsPopupMenu& menu) { (void)menu; }

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  TCanvas& Measure();
  void Changed();
  int IndexOfVisible(const TNode* node) const;
  TNode* LastVisible() const;
  TNode* PreviousVisible(TNode* node) const;
  TNode* NextVisible(TNode* node) const;

  TDocument* document_ = nullptr;
  TNode* selected_ = nullptr;
  int selectedRow_ = 0;
  unsigned treeOptions_ = 0;
  bool showImages_ = false;
  int contentWidth_ = 0;
  TCanvasFont treeFont_;
  std::unique_ptr<TQtImageCanvas> measure_;
  std::unique_ptr<TGsPopupMenu> popup_;
};

}  // namespace gs
