// A small owner-drawn tree with nodes of its own: dotted connector lines, a
// 9 x 9 expand box, an optional picture and each node's text in its own
// colour; one selected node, expanding and collapsing by keys, clicks and
// double clicks. The dialogs that show a form's component tree fill it with
// one node per component. Only the rows on screen are measured and drawn.
#pragma once

#include <QColor>
#include <QMouseEvent>
#include <QTreeView>

#include <memory>
#include <vector>

#include "platform/text_types.h"

class QPixmap;

namespace gs {

class TGsObject;
class TMyTreeView;
class TMyTreeModel;

class TMyTreeNode {
 public:
  TMyTreeNode() = default;
  explicit TMyTreeNode(WideString text) : text_(std::move(text)) {}
  TMyTreeNode(const TMyTreeNode&) = delete;
  TMyTreeNode& operator=(const TMyTreeNode&) = delete;

  const WideString& Text() const { return text_; }
  void SetText(const WideString& value);
  QColor FontColor() const { return fontColor_; }
  void SetFontColor(const QColor& value);
  const QPixmap* Image() const { return image_; }
  void SetImage(const QPixmap* value);
  TGsObject* Data = nullptr;  // the caller's object

  bool Expanded() const { return expanded_; }
  void SetExpanded(bool value);
  void Expand(bool recurse);
  void ExpandParents();

  // Takes the node; answers its index among the children.
  int AddChild(std::unique_ptr<TMyTreeNode> node);
  TMyTreeNode* AddChild(const WideString& text);
  int Index() const { return index_; }
  int Level() const;
  TMyTreeNode* Parent() const { return parent_; }
  TMyTreeView* View() const { return view_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  TMyTreeNode* Child(int index) const { return children_[static_cast<std::size_t>(index)].get(); }
  TMyTreeNode* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  TMyTreeNode* LastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
  TMyTreeNode* PrevSibling() const;
  TMyTreeNode* NextSibling() const;

 private:
  friend class TMyTreeView;
  WideString text_;
  QColor fontColor_ = Qt::black;
  const QPixmap* image_ = nullptr;
  bool expanded_ = false;
  int index_ = 0;
  TMyTreeNode* parent_ = nullptr;
  TMyTreeView* view_ = nullptr;
  std::vector<std::unique_ptr<TMyTreeNode>> children_;
};

class TMyTreeView : public QTreeView {
 public:
  explicit TMyTreeView(QWidget* parent = nullptr);
  ~TMyTreeView() override;

  // The invisible root; the visible nodes are below it.
  TMyTreeNode& Root() { return *root_; }
  TMyTreeNode* Selected() const { return selected_; }
  void SetSelected(TMyTreeNode* node);
  // The selected node's row among the visible ones; -1 for none.
  int SelectedRow() const;
  void ExpandAll();
  // The node at a client point; with click a hit on the expand box toggles
  // it (answering nullptr), and with AutoExpand a hit on a collapsed node's
  // label expands it.
  TMyTreeNode* NodeAt(int x, int y, bool click);

  bool AutoExpand() const { return autoExpand_; }
  void SetAutoExpand(bool value) { autoExpand_ = value; }
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);
  int Ident() const { return indentation(); }
  void SetIdent(int value) { setIndentation(value); }
  bool RightClickSelect() const { return rightClickSelect_; }
  void SetRightClickSelect(bool value) { rightClickSelect_ = value; }
  bool ShowImages() const { return showImages_; }
  void SetShowImages(bool value);

  int RowHeight() const;
  // The widest label end of the rows drawn so far.
  int ContentWidth() const { return contentWidth_; }
  // Visible rows and the previous and next of a node among them.
  int GetVertCount() const;
  TMyTreeNode* PrevVisible(TMyTreeNode* node) const;
  TMyTreeNode* NextVisible(TMyTreeNode* node) const;

  // For the nodes: a change to show.
  void NodeChanged(TMyTreeNode* node);
  void NodeAdded(TMyTreeNode* parent, int index);
  void NodeExpanded(TMyTreeNode* node);
  QModelIndex IndexOf(const TMyTreeNode* node) const;
  TMyTreeNode* NodeOf(const QModelIndex& index) const;
  void LabelDrawn(int right);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void focusInEvent(QFocusEvent* event) override;
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

 private:
  std::unique_ptr<TMyTreeNode> root_;
  std::unique_ptr<TMyTreeModel> model_;
  TMyTreeNode* selected_ = nullptr;
  int contentWidth_ = 0;
  bool autoExpand_ = false;
  bool hideSelection_ = true;
  bool rightClickSelect_ = false;
  bool showImages_ = false;
  bool syncing_ = false;
};

}  // namespace gs
