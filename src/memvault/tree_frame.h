// The frame each of the manager's trees stands in: an item view over a
// model of one node tree, with the bookmark column and the text column.
// The model shows the visible nodes only and asks the browser for more
// rows of a document as the view scrolls towards its end.
#pragma once

#include <QAbstractItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>
#include <unordered_map>
#include <vector>

#include "memvault/memvault_forms.h"
#include "memvault/tm_edit_node.h"

namespace gs {

class TTmBrowser;

class TTmTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  TTmTreeModel(TTmBrowser& browser, TTmNodeTree& tree, bool translations, QObject* parent = nullptr);

  // The header of the text column.
  void SetCaption(const QString& caption);
  // After the visibility or the order of nodes changed.
  void Rebuild();
  // New children of a group were appended (all visible).
  void RowsAppended(TTmEditNode* parent, int first);
  // A node's look changed (bookmark, status, text).
  void NodeChanged(TTmEditNode* node);
  QModelIndex IndexOf(TTmEditNode* node, int column = 1) const;
  TTmEditNode* NodeOf(const QModelIndex& index) const;
  int ShownCount() const;
  TTmNodeTree& Tree() { return tree_; }

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // In-place edits of a translation's text (column 1); unset: read only.
  std::function<void(TTmEditNode* node, const WideString& text)> OnNewText;

 private:
  const std::vector<TTmEditNode*>& Shown(const TTmEditNode* parent) const;
  void Collect(TTmEditNode* parent);

  TTmBrowser& browser_;
  TTmNodeTree& tree_;
  bool translations_;
  QString caption_;
  std::unordered_map<const TTmEditNode*, std::vector<TTmEditNode*>> shown_;
  // Each shown node's row among the shown children of its parent.
  std::unordered_map<const TTmEditNode*, int> rows_;
};

// Draws the text column; a text wider than the column is shown on several
// lines: always in the translation tree, for the focused node in the
// native tree.
class TTmNodeDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  TTmNodeDelegate(QTreeView* view, TTmTreeModel* model, bool wrapAll);
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void SetFocused(const TTmEditNode* node);
  // The view lays its rows out again (the column's width changed).
  void Relayout() { emit sizeHintChanged(QModelIndex()); }
  // Whether the node's text runs over several lines at the width.
  bool Wraps(const QModelIndex& index, const QFont& font, int* height = nullptr) const;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  QTreeView* view_;
  TTmTreeModel* model_;
  bool wrapAll_;
  const TTmEditNode* focused_ = nullptr;
};

class TTmVirtualTreeFrame : public TGsWFrame {
  Q_OBJECT

 public:
  TTmVirtualTreeFrame(TTmBrowser& browser, TTmNodeTree& tree, bool translations, QWidget* parent = nullptr);

  QTreeView* VT() const { return view_; }
  TTmTreeModel* Model() const { return model_; }
  TTmNodeDelegate* Delegate() const { return delegate_; }
  // Shows the nodes as the tree now has them: visibility, expansion and
  // selection.
  void Refresh();
  // The view's selection written into the nodes.
  void SyncSelectionToNodes();
  // Selects, focuses and centres a node (nullptr clears the selection).
  void ShowNode(TTmEditNode* node);
  void SetBookmarkColumnVisible(bool visible);
  bool BookmarkColumnVisible() const { return !view_->isColumnHidden(0); }
  void FitColumns();
  // Starts the in-place edit of a node's text.
  void EditNode(TTmEditNode* node);
  // Sorts the text column the other way round (the header's click).
  void ReverseSort();
  Qt::SortOrder SortDirection() const { return direction_; }

  std::function<void(TTmEditNode* node)> OnFocusChanged;
  std::function<void()> OnClicked;
  std::function<void()> OnSelectionChanged;
  // An in-place edit ended without a new text.
  std::function<void()> OnEditCancelled;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TTmBrowser& browser_;
  TTmNodeTree& tree_;
  QTreeView* view_;
  TTmTreeModel* model_;
  TTmNodeDelegate* delegate_;
  Qt::SortOrder direction_ = Qt::AscendingOrder;
  bool syncing_ = false;
};

}  // namespace gs
