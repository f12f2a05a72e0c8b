// A drawn tree whose nodes the user marks to include something (the tags of
// an XML file, the keys of an INI file) or, in exclude mode, to leave it
// out. Nodes are objects of their own classes that give their text, picture
// and whether they may carry a mark; the control paints connector lines,
// plus/minus boxes and the mark after the text. TTreeViewFrame puts it on a
// frame with "Select all", "Unselect all" and "View file".
#pragma once

#include <QAbstractScrollArea>
#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/objects.h"
#include "platform/text_types.h"
#include "uikit/forms.h"

class QFont;
class QLabel;
class QPushButton;

namespace gs {

class TGsTreeView;

enum TGsCheckMode { cmInclude, cmExclude };
enum TGsCheckItems { tvcNone, tvcLeaves, tvcAll };

class TGsTreeNode : public TGsObject {
 public:
  TGsTreeNode();
  ~TGsTreeNode() override;
  static const char* StaticClassName() { return "TGsTreeNode"; }
  const char* ClassName() const override { return StaticClassName(); }

  // Whether the node may carry a mark.
  virtual bool CanCheck() const;
  // After Checked changed: a checked node unchecks its descendants.
  virtual void CheckChanged();
  virtual WideString GetText() const = 0;
  virtual void SetText(const WideString& text) { (void)text; }
  // nullptr for none.
  virtual const QImage* GetImage() const = 0;
  virtual void SetImage(const QImage* image) { (void)image; }
  virtual const QImage& GetCheckImage() const;
  // The parent, deep copies of the children and ParentFont.
  void Assign(const TGsObject& source) override;

  // Makes a node of the control's node class (or takes the given one) and
  // appends it below this node.
  TGsTreeNode* AddChild(std::unique_ptr<TGsTreeNode> node = nullptr);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  TGsTreeNode* Child(int index) const { return children_.at(static_cast<std::size_t>(index)).get(); }
  bool HasChildren() const { return !children_.empty(); }
  TGsTreeNode* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  TGsTreeNode* LastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
  // Neighbours in the parent's list; none for a node without a parent.
  TGsTreeNode* PrevSibling() const;
  TGsTreeNode* NextSibling() const;

  bool Expanded() const { return expanded_; }
  void SetExpanded(bool value);
  void Expand(bool recursive);
  bool Checked() const { return checked_; }
  void SetChecked(bool value);
  bool Enabled = true;
  bool IsGrayed() const;
  int Index() const { return index_; }
  int Level() const { return level_; }
  TGsTreeNode* Parent() const { return parent_; }
  TGsTreeView* View() const { return view_; }
  bool ParentFont() const { return !font_; }
  void SetParentFont(bool value);
  QFont GetFont() const;
  QFont* OwnFont() const { return font_.get(); }
  void InvalidateRow();

 private:
  friend class TGsTreeView;
  std::vector<std::unique_ptr<TGsTreeNode>> children_;
  TGsTreeNode* parent_ = nullptr;
  TGsTreeView* view_ = nullptr;
  int index_ = 0;
  int level_ = 0;
  bool expanded_ = false;
  bool checked_ = false;
  std::unique_ptr<QFont> font_;
};

class TStandardTreeNode : public TGsTreeNode {
  GS_OBJECT(TStandardTreeNode)
 public:
  WideString GetText() const override { return text_; }
  void SetText(const WideString& text) override { text_ = text; }
  const QImage* GetImage() const override { return image_ ? image_.get() : nullptr; }
  void SetImage(const QImage* image) override;
  void Assign(const TGsObject& source) override;

 private:
  WideString text_;
  std::unique_ptr<QImage> image_;
};

// The invisible root of a control.
class TRootTreeNode : public TStandardTreeNode {
  GS_OBJECT(TRootTreeNode)
};

class TGsTreeView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  using TNodeEvent = std::function<void(TGsTreeView& sender, TGsTreeNode* node)>;
  using TNodeFactory = std::function<std::unique_ptr<TGsTreeNode>()>;

  explicit TGsTreeView(QWidget* parent = nullptr);
  ~TGsTreeView() override;

  TNodeEvent OnAfterChange;
  TNodeEvent OnBeforeChange;
  TNodeEvent OnCheck;
  std::function<void(TGsTreeView& sender)> OnDblClick;
  // The class AddChild makes (TStandardTreeNode unless set).
  TNodeFactory NodeClass;

  TGsTreeNode* Root() const { return root_.get(); }
  // With a parent its AddChild; without, appended to the root's list at
  // level 0 with no parent.
  TGsTreeNode* AddNode(TGsTreeNode* parent, std::unique_ptr<TGsTreeNode> node = nullptr);
  void Clear();
  void ExpandAll();
  // Checked top-level nodes.
  int CheckedCount() const;
  void Select(TGsTreeNode* node);
  TGsTreeNode* Selected() const { return selected_; }

  bool UseImage() const { return useImage_; }
  void SetUseImage(bool value);
  TGsCheckMode CheckMode() const { return checkMode_; }
  void SetCheckMode(TGsCheckMode value);
  TGsCheckItems CheckItems() const { return checkItems_; }
  void SetCheckItems(TGsCheckItems value);

  int RowHeight() const;
  int TopRow() const { return topRow_; }
  void SetTopRow(int row);
  int VisibleRows() const;
  int TotalRows() const;
  // The visible node of a row; nil below the last.
  TGsTreeNode* NodeAtRow(int row) const;
  // The row of a visible node; -1 for one under a collapsed parent.
  int RowOf(const TGsTreeNode* node) const;
  // Where a node's text starts in its row.
  int TextLeft(const TGsTreeNode& node) const;

  static const QImage& IncludeImage();
  static const QImage& ExcludeImage();

  // After a change of the tree's shape: the scroll bar and a repaint.
  void UpdateScrollBar();
  void InvalidateNodeRow(const TGsTreeNode* node);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  friend class TGsTreeNode;
  void ForEachVisible(const std::function<bool(TGsTreeNode& node)>& fn) const;
  TGsTreeNode* PreviousVisible(TGsTreeNode* node) const;
  TGsTreeNode* NextVisible(TGsTreeNode* node) const;
  TGsTreeNode* LastVisible() const;
  void PaintNode(QPainter& painter, const TGsTreeNode& node, int y);

  std::unique_ptr<TRootTreeNode> root_;
  TGsTreeNode* selected_ = nullptr;
  bool useImage_ = false;
  TGsCheckMode checkMode_ = cmInclude;
  TGsCheckItems checkItems_ = tvcAll;
  int topRow_ = 0;
  int checkWidth_ = 0;
  int checkHeight_ = 0;
  bool hasFocus_ = false;
  bool tracking_ = false;
};

// The check tree on a frame, with the name of the file it shows.
class TTreeViewFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TTreeViewFrame(QWidget* parent = nullptr);

  // Fill the tree from the file; empty in the base.
  virtual void SelectAll();
  virtual void LoadFile() {}

  TGsTreeNode* SelectedNode() const;
  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& name);
  void Reload() { LoadFile(); }
  void SetNodeChecked(TGsTreeNode* node, bool value);
  // The node (for true only when enabled), then every descendant.
  void CheckAll(TGsTreeNode* node, bool value);
  void ClearAll();
  void ViewFile();
  void Retranslate() override;

  QLabel* LocalizedLabel() const { return label_; }
  TGsTreeView* TreeView() const { return treeView_; }
  QPushButton* SelectAllButton() const { return selectAllButton_; }
  QPushButton* ClearAllButton() const { return clearAllButton_; }
  QPushButton* ViewButton() const { return viewButton_; }

 private:
  std::string fileName_;
  QLabel* label_;
  TGsTreeView* treeView_;
  QPushButton* selectAllButton_;
  QPushButton* clearAllButton_;
  QPushButton* viewButton_;
};

}  // namespace gs
