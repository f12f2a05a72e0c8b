/*
 * Puts a two-level node tree, groups at the top and their rows beneath, into a two-column view.
 * The model keeps its own lists of visible nodes, so a change of visibility or order shows only
 * after Rebuild, and appended rows only after RowsAppended. The delegate measures the text column
 * and makes long texts wrap. The frame ties them together: expansion and selection live in the
 * nodes, view signals write them there, and Refresh puts them back after the model is reset. While
 * syncing_ is set, selection signals raised by the frame's own changes are ignored.
 */
#include "memvault/tree_frame.h"

#include <QBoxLayout>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QResizeEvent>

#include <cstdlib>

#include <algorithm>

#include "memvault/memvault_strings.h"
#include "memvault/tm_browser.h"
#include "memvault/tree_images.h"
#include "platform/unicode_case.h"
#include "uikit/qt_text.h"

namespace gs {

// ---- the model ----

TTmTreeModel::TTmTreeModel(TTmBrowser& browser, TTmNodeTree& tree, bool translations, QObject* parent)
    : QAbstractItemModel(parent), browser_(browser), tree_(tree), translations_(translations) {
  Rebuild();
}

void TTmTreeModel::SetCaption(const QString& caption) {
  caption_ = caption;
  emit headerDataChanged(Qt::Horizontal, 1, 1);
}

// Lists the visible children of one node and records each one's row. Hidden children get no entry
// in rows_, which is how IndexOf tells that a node is not shown.
void TTmTreeModel::Collect(TTmEditNode* parent) {
  std::vector<TTmEditNode*>& list = shown_[parent];
  list.clear();
  for (auto& child : parent->Children)
    if (child->Visible) {
      rows_[child.get()] = static_cast<int>(list.size());
      list.push_back(child.get());
    }
}

// Only two levels are collected, the root's children and theirs, and the children of a hidden
// group are left out with it. The maps must change between the begin and end calls, because views
// drop their indexes on the reset.
void TTmTreeModel::Rebuild() {
  beginResetModel();
  shown_.clear();
  rows_.clear();
  Collect(&tree_.Root());
  // Collect adds entries to shown_ while this loop walks one of its lists. That works because an
  // unordered_map keeps references to its values valid when it grows.
  for (TTmEditNode* top : shown_[&tree_.Root()]) Collect(top);
  endResetModel();
}

// Here first is a position in Children, not a row, and the two differ once a child is hidden. With
// five old children of which one is hidden, first is 5 but the new rows start at 4; three new
// visible ones become rows 4 to 6.
void TTmTreeModel::RowsAppended(TTmEditNode* parent, int first) {
  if (rows_.find(parent) == rows_.end()) {
    // A group that came with these rows (a document's second native
    // language): it is the last top-level node, its rows with it.
    if (parent->Parent != &tree_.Root() || !parent->Visible) return;
    std::vector<TTmEditNode*>& tops = shown_[&tree_.Root()];
    const int row = static_cast<int>(tops.size());
    beginInsertRows(QModelIndex(), row, row);
    rows_[parent] = row;
    tops.push_back(parent);
    // The group's children are collected before endInsertRows, so a view that asks about the new
    // row at once already finds them.
    Collect(parent);
    endInsertRows();
    return;
  }
  auto it = shown_.find(parent);
  if (it == shown_.end()) return;
  std::vector<TTmEditNode*>& list = it->second;
  const int from = static_cast<int>(list.size());
  int count = 0;
  // The visible children are counted first, since beginInsertRows needs the exact range before the
  // lists change. With none, the range would end before it starts, hence the early return.
  for (std::size_t i = static_cast<std::size_t>(first); i < parent->Children.size(); ++i)
    if (parent->Children[i]->Visible) ++count;
  if (!count) return;
  // Child rows hang under column 0 of their parent, the only column for which rowCount gives
  // children.
  beginInsertRows(IndexOf(parent, 0), from, from + count - 1);
  for (std::size_t i = static_cast<std::size_t>(first); i < parent->Children.size(); ++i) {
    TTmEditNode* child = parent->Children[i].get();
    if (!child->Visible) continue;
    rows_[child] = static_cast<int>(list.size());
    list.push_back(child);
  }
  endInsertRows();
}

// Does nothing for a hidden node, which has no index to report.
void TTmTreeModel::NodeChanged(TTmEditNode* node) {
  const QModelIndex left = IndexOf(node, 0);
  if (left.isValid()) emit dataChanged(left, IndexOf(node, 1));
}

const std::vector<TTmEditNode*>& TTmTreeModel::Shown(const TTmEditNode* parent) const {
  static const std::vector<TTmEditNode*> none;
  auto it = shown_.find(parent);
  return it == shown_.end() ? none : it->second;
}

// Gives an invalid index for null, for the root and for a node that is not shown, so callers can
// test isValid instead of checking visibility.
QModelIndex TTmTreeModel::IndexOf(TTmEditNode* node, int column) const {
  if (!node || node == &tree_.Root()) return QModelIndex();
  auto it = rows_.find(node);
  if (it == rows_.end()) return QModelIndex();
  return createIndex(it->second, column, node);
}

// The node pointer travels inside the index and is not looked up again. An index must therefore
// come from this model and must not outlive its node.
TTmEditNode* TTmTreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TTmEditNode*>(index.internalPointer()) : nullptr;
}

int TTmTreeModel::ShownCount() const {
  int count = 0;
  for (const auto& [parent, list] : shown_) count += static_cast<int>(list.size());
  return count;
}

QModelIndex TTmTreeModel::index(int row, int column, const QModelIndex& parent) const {
  const TTmEditNode* p = parent.isValid() ? NodeOf(parent) : &tree_.Root();
  const auto& list = Shown(p);
  if (row < 0 || row >= static_cast<int>(list.size()) || column < 0 || column > 1) return QModelIndex();
  return createIndex(row, column, list[static_cast<std::size_t>(row)]);
}

// A top-level node answers with an invalid index, because the root itself has no row.
QModelIndex TTmTreeModel::parent(const QModelIndex& child) const {
  const TTmEditNode* node = NodeOf(child);
  if (!node || !node->Parent || node->Parent == &tree_.Root()) return QModelIndex();
  return IndexOf(node->Parent, 0);
}

int TTmTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0) return 0;
  return static_cast<int>(Shown(parent.isValid() ? NodeOf(parent) : &tree_.Root()).size());
}

int TTmTreeModel::columnCount(const QModelIndex&) const { return 2; }

// Looks beyond the rows already loaded: a document with no rows yet still gets its expander when
// the browser can fetch some. Without that the user could not open it to start the fetch.
bool TTmTreeModel::hasChildren(const QModelIndex& parent) const {
  if (!parent.isValid()) return !Shown(&tree_.Root()).empty();
  if (parent.column() != 0) return false;
  const TTmEditNode* node = NodeOf(parent);
  return node->IsGroup() && (!Shown(node).empty() || (!translations_ && browser_.CanFetchMore(node)));
}

bool TTmTreeModel::canFetchMore(const QModelIndex& parent) const {
  if (translations_ || !parent.isValid()) return false;
  const TTmEditNode* node = NodeOf(parent);
  return node->Kind == nkDocument && browser_.CanFetchMore(node);
}

// Inserts nothing itself. The model learns of new rows only through RowsAppended or Rebuild.
void TTmTreeModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  browser_.FetchMore(NodeOf(parent), browser_.FirstRows);
}

QVariant TTmTreeModel::data(const QModelIndex& index, int role) const {
  const TTmEditNode* node = NodeOf(index);
  if (!node) return QVariant();
  const bool item = !node->IsGroup();
  switch (role) {
    // The editor gets the text as it reads with ShowHotkeys on, whatever the setting is. Its
    // contents go back through setData as the new text, so what the editor leaves out would be
    // missing from the result.
    case Qt::EditRole:
      if (index.column() != 1) return QVariant();
      return ToQString(NodeDisplayText(*node, true));
    case Qt::DisplayRole:
      if (index.column() == 0) return item && node->Bookmarked ? ToQString(SBookmarkMark) : QString();
      return ToQString(NodeDisplayText(*node, browser_.ShowHotkeys));
    case Qt::FontRole: {
      QFont f;
      if (index.column() == 0) {
        f.setBold(true);
        return f;
      }
      if (!translations_ || !item) return QVariant();
      if (node->Status == esQAed) f.setBold(true);
      const auto& mine = browser_.MyLocks();
      // Italic marks a translation locked by someone else. LockId 7 is upright when MyLocks holds
      // 3 and 7, and italic when it holds only 3; -1 means no lock.
      if (node->LockId != -1 && std::find(mine.begin(), mine.end(), node->LockId) == mine.end()) f.setItalic(true);
      return f;
    }
    case Qt::ForegroundRole:
      if (translations_ && item && index.column() == 1 && (node->Status == esNew || node->Status == esEdited))
        return QColor(Qt::red);
      return QVariant();
    case Qt::DecorationRole: {
      if (index.column() != 1) return QVariant();
      if (!item) return TTmEditData::Instance().Flag(FlagCountry(browser_, *node));
      const int image = StatusImageIndex(*node, browser_.MyLocks());
      // An empty QVariant leaves the row without an icon, as for a new translation.
      return image < 0 ? QVariant() : QVariant(TTmEditData::Instance().StatusImage(image));
    }
    case Qt::AccessibleTextRole:
      return ToQString(node->Text);
    default:
      return QVariant();
  }
}

QVariant TTmTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  return section == 1 ? caption_ : QString();
}

// ---- the text column ----

Qt::ItemFlags TTmTreeModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractItemModel::flags(index);
  const TTmEditNode* node = NodeOf(index);
  // OnNewText is tested at each call, so editing becomes possible as soon as the callback is set.
  if (translations_ && OnNewText && node && node->Kind == nkTranslation && index.column() == 1)
    f |= Qt::ItemIsEditable;
  return f;
}

// The model does not store the text: OnNewText has to do that and must leave the node alive, since
// NodeChanged then has the view read it again. The result is true whatever the callback did with
// the text.
bool TTmTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TTmEditNode* node = NodeOf(index);
  if (role != Qt::EditRole || !node || !OnNewText || index.column() != 1) return false;
  OnNewText(node, FromQString(value.toString()));
  NodeChanged(node);
  return true;
}

TTmNodeDelegate::TTmNodeDelegate(QTreeView* view, TTmTreeModel* model, bool wrapAll)
    : QStyledItemDelegate(view), view_(view), model_(model), wrapAll_(wrapAll) {}

// Decides whether the text needs more than one line and, if height is given, how tall the row
// should be. With a column of 300 and an indentation of 20 the native tree has 300 - 2 * (20 + 2)
// = 256 pixels for text, the translation tree 240.
bool TTmNodeDelegate::Wraps(const QModelIndex& index, const QFont& font, int* height) const {
  if (index.column() != 1) return false;
  const TTmEditNode* node = model_->NodeOf(index);
  if (!node || node->IsGroup() || (!wrapAll_ && node != focused_)) return false;
  constexpr int kTextMargin = 2;
  // The column less the indent and margins on both sides (and, in the
  // translation tree, the status glyph).
  const int width =
      view_->columnWidth(1) - 2 * (view_->indentation() + kTextMargin) - (wrapAll_ ? 16 : 0);
  if (width <= 0) return false;
  const QFontMetrics metrics(font);
  const QString text = index.data(Qt::DisplayRole).toString();
  if (metrics.horizontalAdvance(text) <= width) return false;
  if (height) {
    // The very tall rectangle lets the text wrap without a limit in height. One font height is
    // added to the result: a block of 45 with a font height of 15 asks for 60.
    const QRect r = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
    *height = std::abs(metrics.height()) + r.height();
  }
  return true;
}

// The taller of the two heights wins, so wrapping never makes a row lower than its icon or font
// needs.
QSize TTmNodeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  int height = 0;
  if (Wraps(index, option.font, &height)) size.setHeight(std::max(size.height(), height));
  return size;
}

void TTmNodeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (Wraps(index, option->font)) option->features |= QStyleOptionViewItem::WrapText;
}

// The node is kept only to compare its address. A change lays out all rows again, as the old
// node's row may shrink and the new one's grow; the same node costs nothing.
void TTmNodeDelegate::SetFocused(const TTmEditNode* node) {
  if (node == focused_) return;
  focused_ = node;
  Relayout();
}

// ---- the frame ----

TTmVirtualTreeFrame::TTmVirtualTreeFrame(TTmBrowser& browser, TTmNodeTree& tree, bool translations, QWidget* parent)
    : TGsWFrame(parent), browser_(browser), tree_(tree), view_(new QTreeView(this)) {
  setObjectName(translations ? "TranslationFrame" : "NativeFrame");
  view_->setObjectName("VT");
  model_ = new TTmTreeModel(browser, tree, translations, this);
  // setModel also creates the selection model that hook connects to below. Setting another model
  // later would replace it and leave those connections behind.
  view_->setModel(model_);
  // Rows are laid out a row at a time (the view scrolls by rows), so a
  // long document costs only the rows on screen.
  view_->setUniformRowHeights(false);
  delegate_ = new TTmNodeDelegate(view_, model_, translations);
  view_->setItemDelegate(delegate_);
  view_->setSelectionMode(translations ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The indent and the expanders belong to the text column, as column 0 holds only the bookmark
  // mark.
  view_->setTreePosition(1);
  view_->setRootIsDecorated(true);
  view_->setAllColumnsShowFocus(true);
  view_->setEditTriggers(translations ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                                       : QAbstractItemView::NoEditTriggers);
  connect(delegate_, &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            // Qt's delegate sends RevertModelCache when Escape ends the edit; a committed text
            // arrives through setData instead.
            if (hint == QAbstractItemDelegate::RevertModelCache && OnEditCancelled) OnEditCancelled();
          });
  view_->header()->setStretchLastSection(true);
  view_->header()->setSectionsClickable(true);
  view_->header()->setSortIndicatorShown(true);
  view_->header()->setSortIndicator(1, direction_);
  view_->setColumnWidth(0, 20);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  connect(view_->header(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (section == 1) ReverseSort();
  });
  // The state is kept in the node because a model reset makes the view forget which rows were
  // open.
  connect(view_, &QTreeView::expanded, this, [this](const QModelIndex& i) {
    if (TTmEditNode* n = model_->NodeOf(i)) n->Expanded = true;
  });
  connect(view_, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
    if (TTmEditNode* n = model_->NodeOf(i)) n->Expanded = false;
  });
  connect(view_, &QTreeView::pressed, this, [this](const QModelIndex&) {
    if (OnClicked) OnClicked();
  });
  auto hook = [this] {
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
      if (syncing_) return;
      SyncSelectionToNodes();
      if (OnSelectionChanged) OnSelectionChanged();
    });
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
      if (syncing_) return;
      // The nodes are brought up to date before the callback runs, so it can rely on their
      // Selected flags.
      SyncSelectionToNodes();
      delegate_->SetFocused(model_->NodeOf(current));
      if (OnFocusChanged) OnFocusChanged(model_->NodeOf(current));
    });
  };
  hook();
}

// ShowNode comes first: it opens the node's group and scrolls to the row, so that the editor opens
// in view.
void TTmVirtualTreeFrame::EditNode(TTmEditNode* node) {
  ShowNode(node);
  const QModelIndex index = model_->IndexOf(node, 1);
  if (index.isValid()) view_->edit(index);
}

// ClearSelection covers the whole tree, so hidden nodes lose their mark too. selectedRows returns
// only rows selected in every column, one index for each.
void TTmVirtualTreeFrame::SyncSelectionToNodes() {
  tree_.ClearSelection();
  for (const QModelIndex& i : view_->selectionModel()->selectedRows(1))
    if (TTmEditNode* n = model_->NodeOf(i)) n->Selected = true;
}

void TTmVirtualTreeFrame::Refresh() {
  // In this direction the nodes are the source. Without the guard, the selection signals would run
  // SyncSelectionToNodes and the callbacks in the middle of the restore.
  syncing_ = true;
  model_->Rebuild();
  for (int r = 0; r < model_->rowCount(); ++r) {
    const QModelIndex top = model_->index(r, 0);
    view_->setExpanded(top, model_->NodeOf(top)->Expanded);
  }
  QItemSelection selection;
  tree_.ForEach([&](TTmEditNode& n) {
    if (!n.Selected) return;
    const QModelIndex left = model_->IndexOf(&n, 0);
    // Both columns are selected, otherwise selectedRows would later skip the row. A hidden node
    // keeps its Selected flag but adds nothing here.
    if (left.isValid()) selection.select(left, model_->IndexOf(&n, 1));
  });
  view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  syncing_ = false;
}

// The guard also silences OnFocusChanged and OnSelectionChanged, so a caller that needs their
// effects must bring them about itself. For a hidden node the selection just ends up empty.
void TTmVirtualTreeFrame::ShowNode(TTmEditNode* node) {
  syncing_ = true;
  view_->selectionModel()->clearSelection();
  if (node) {
    if (node->Parent && node->Parent != &tree_.Root()) {
      node->Parent->Expanded = true;
      view_->setExpanded(model_->IndexOf(node->Parent, 0), true);
    }
    const QModelIndex index = model_->IndexOf(node, 1);
    if (index.isValid()) {
      view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      view_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
  }
  syncing_ = false;
  // The muted handlers would have done these two steps, so they are done by hand once the guard is
  // down.
  delegate_->SetFocused(node);
  SyncSelectionToNodes();
}

void TTmVirtualTreeFrame::SetBookmarkColumnVisible(bool visible) {
  view_->setColumnHidden(0, !visible);
  FitColumns();
}

// A viewport 400 wide gives 20 to the bookmarks and 380 to the text, or all 400 when the bookmarks
// are hidden. Rows are laid out again only if the text column changed, since wrapping depends on
// its width.
void TTmVirtualTreeFrame::FitColumns() {
  const int width = view_->viewport()->width();
  const int before = view_->columnWidth(1);
  if (!view_->isColumnHidden(0)) {
    view_->setColumnWidth(0, 20);
    view_->setColumnWidth(1, std::max(20, width - 20));
  } else {
    view_->setColumnWidth(1, width);
  }
  if (view_->columnWidth(1) != before) delegate_->Relayout();
}

// Sorts the groups and then the rows in each, ignoring case; nodes with equal text keep their
// order. Only the owning pointers move, so node pointers held elsewhere stay valid. The model's
// rows are out of date until Refresh rebuilds them.
void TTmVirtualTreeFrame::ReverseSort() {
  direction_ = direction_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  const bool down = direction_ == Qt::DescendingOrder;
  auto order = [down](const std::unique_ptr<TTmEditNode>& a, const std::unique_ptr<TTmEditNode>& b) {
    const int c = CompareTextNoCase(a->Text, b->Text);
    return down ? c > 0 : c < 0;
  };
  std::stable_sort(tree_.Root().Children.begin(), tree_.Root().Children.end(), order);
  tree_.Root().Renumber();
  for (auto& top : tree_.Root().Children) {
    std::stable_sort(top->Children.begin(), top->Children.end(), order);
    top->Renumber();
  }
  view_->header()->setSortIndicator(1, direction_);
  Refresh();
}

void TTmVirtualTreeFrame::resizeEvent(QResizeEvent* event) {
  TGsWFrame::resizeEvent(event);
  FitColumns();
}

}  // namespace gs
