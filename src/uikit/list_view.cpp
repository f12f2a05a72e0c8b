/*
 * Shows the owner's objects as rows of a QTreeView whose model and delegate store no cell data and
 * ask the owner's callbacks each time. items_ holds the pointers and itemIndex_ the selected row,
 * which painting follows instead of Qt's own selection. SetItemIndex and currentChanged keep that
 * index and Qt's current index together, and syncing_ marks changes made by the view itself so
 * that they do not come back as user actions. Column widths go both ways: LayoutColumns writes
 * them to the header, and dragging a header edge writes them back.
 */
#include "uikit/list_view.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

#include "uikit/control_bases.h"
#include "uikit/qt_text.h"
#include "uikit/uikit_strings.h"

namespace gs {

// ---- columns -------------------------------------------------------------------------------

void TMyListColumn::SetSortState(int value) {
  if (value == sortState_) return;
  // Clears every column, this one included, so the new state must be stored afterwards.
  // ColumnChanged in turn reads the stored states to set the header's mark, so it comes last.
  if (View) View->ClearSortStates();
  sortState_ = value;
  if (View) {
    View->ColumnChanged(this);
    View->SortChanged();
  }
}

void TMyListColumn::SetWidth(int value) {
  const int grip = View ? View->Grip : 5;
  Width = std::max(value, 2 * grip);
}

Qt::CursorShape TMyListColumn::GetCursorAt(int x) const {
  const int grip = View ? View->Grip : 5;
  const bool first = Index == 0;
  const bool last = View && Index == View->GetColumnCount() - 1;
  // With Left 100, width 80 and a grip of 5, x up to 104 or from 176 gives the resize cursor. The
  // outer edges of the first and last columns are left out.
  if ((x < Left + grip && !first) || (x > GetRight() - grip && !last)) return Qt::SizeHorCursor;
  return Qt::ArrowCursor;
}

// ---- the model: texts and images asked from the owner ------------------------------------

class TMyListModel : public QAbstractTableModel {
 public:
  explicit TMyListModel(TMyListView& view) : view_(view) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : view_.GetCount(); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : view_.GetColumnCount(); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return QVariant();
    return ToQString(CellText(index.column(), index.row()));
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section >= view_.GetColumnCount()) return QVariant();
    if (role == Qt::DisplayRole) return ToQString(view_.GetColumn(section)->Caption);
    return QVariant();
  }
  WideString CellText(int col, int row) const {
    WideString text;
    if (view_.OnText) view_.OnText(col, row, view_.GetItem(row), text);
    return text;
  }
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  // Qt needs to be told before and after the rows change, so the view alters items_ between the
  // Begin and End call of a pair.
  void BeginInsert(int row) { beginInsertRows(QModelIndex(), row, row); }
  void EndInsert() { endInsertRows(); }
  void BeginRemove(int row) { beginRemoveRows(QModelIndex(), row, row); }
  void EndRemove() { endRemoveRows(); }
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }

 private:
  TMyListView& view_;
};

// One cell: the owner's image and text, the text cut to the cell with "...".
class TMyListDelegate : public QStyledItemDelegate {
 public:
  explicit TMyListDelegate(TMyListView& view) : QStyledItemDelegate(&view), view_(view) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(10, view_.RowHeight()); }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    const int col = index.column();
    TGsObject* item = view_.GetItem(row);
    TMyListColumn* column = view_.GetColumn(col);
    const QRect cell = option.rect;
    // Follows the view's own index, not the selection state Qt passes in the option.
    const bool selected = row == view_.itemIndex_;
    const bool focused = view_.hasFocus();
    painter->save();
    painter->setFont(view_.font());
    painter->setPen(view_.palette().color(QPalette::Text));
    if (selected) FillSelection(*painter, view_.palette(), cell.left(), cell.top(), cell.width(), cell.height(), focused, view_.HideSelection);
    int x = cell.left();
    const QPixmap* image = nullptr;
    if (view_.OnImage) view_.OnImage(col, row, item, image);
    if (image) painter->drawPixmap(x + view_.Margin, cell.top() + (cell.height() - image->height()) / 2, *image);
    if (col == 0 && view_.OnPaint)
      view_.OnPaint(0, row, item, *painter, QRect(cell.left(), cell.top(), view_.viewport()->width(), cell.height()));
    // The room comes from ImageWidth, not from the pixmap, so texts line up in rows without an
    // image too. With ImageWidth 16 and Margin 4, a cell at 0 has its text at 24; if it is 100
    // wide, 72 remain for the text.
    if (column->ImageWidth > 0) x += column->ImageWidth + view_.Margin;
    const WideString text = view_.model_->CellText(col, row);
    QFont font = view_.font();
    painter->setFont(font);
    painter->setPen(view_.palette().color(QPalette::Text));
    if (view_.OnCanvas) view_.OnCanvas(col, row, item, *painter);
    // Runs after OnCanvas so that the owner's colours do not replace those of a selected row. The
    // metrics below come from the painter, as OnCanvas may also have changed the font.
    if (selected) SetSelectionColors(*painter, view_.palette(), focused, view_.HideSelection);
    const int width = cell.right() + 1 - x - 2 * view_.Margin;
    const QFontMetrics metrics(painter->font());
    const WideString shown = ShortenTextToWidth(metrics, text, width);
    const int textHeight = metrics.height();
    // Right-to-left layouts put cell texts against the cell's right edge.
    const unsigned side = view_.layoutDirection() == Qt::RightToLeft ? kDtRight : kDtLeft;
    CanvasDrawText(*painter, x + view_.Margin, cell.top() + (view_.RowHeight() - textHeight) / 2, width, textHeight, shown,
                   kDtNoPrefix | kDtSingleLine | side);
    painter->restore();
  }

 private:
  TMyListView& view_;
};

// ---- the view ------------------------------------------------------------------------------

TMyListView::TMyListView(QWidget* parent) : QTreeView(parent), model_(std::make_unique<TMyListModel>(*this)) {
  itemHeight_ = QFontMetrics(font()).height();
  setModel(model_.get());
  setItemDelegate(new TMyListDelegate(*this));
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // Scrolling by item makes the scroll bar count rows, which is why VertPos can return its value
  // as the top row.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  // Reached by a click, not by Tab: the owner's frames decide the order.
  setFocusPolicy(Qt::ClickFocus);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::white);
  setPalette(colours);
  header()->setSectionsClickable(true);
  header()->setSectionsMovable(false);
  header()->setStretchLastSection(true);
  header()->setMinimumSectionSize(2 * Grip);
  header()->setSortIndicatorShown(false);
  connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (CanSort && section < GetColumnCount()) GetColumn(section)->CycleSortState();
  });
  // Takes a dragged width into its column and works out each Left again. Weight stays as it was,
  // so the next resize of the view spreads the width by weight and drops the dragged sizes.
  connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    if (syncing_ || section >= GetColumnCount()) return;
    GetColumn(section)->SetWidth(size);
    int left = 0;
    for (auto& column : columns_) {
      column->Left = left;
      left += column->Width;
    }
  });
  SetAccessibleName(this, ToQString(SListName));
}

TMyListView::~TMyListView() {
  // Members are destroyed before the QTreeView base, so the base lets go of the model while it
  // still exists.
  setModel(nullptr);
}

TMyListColumn* TMyListView::AddColumn() {
  auto column = std::make_unique<TMyListColumn>();
  column->View = this;
  column->Index = GetColumnCount();
  columns_.push_back(std::move(column));
  // Zero makes LayoutColumns spread the width anew. That happens before the caller gets the
  // column, so a Weight set on the result takes effect at the next spread, such as a resize.
  totalWeight_ = 0;
  model_->Reset();
  LayoutColumns();
  return columns_.back().get();
}

int TMyListView::AddItem(TGsObject* item) {
  const int row = GetCount();
  model_->BeginInsert(row);
  items_.push_back(item);
  model_->EndInsert();
  return row;
}

void TMyListView::DeleteItem(int index) {
  if (index < 0 || index >= GetCount()) return;
  // Removing the current row makes Qt pick another one; the guard keeps that from reaching
  // itemIndex_ and OnClick. Deleting any row, selected or not, ends with no selection. Only the
  // pointer is dropped, not the object.
  syncing_ = true;
  model_->BeginRemove(index);
  items_.erase(items_.begin() + index);
  model_->EndRemove();
  itemIndex_ = -1;
  setCurrentIndex(QModelIndex());
  syncing_ = false;
  viewport()->update();
}

void TMyListView::Clear() {
  syncing_ = true;
  model_->BeginReset();
  items_.clear();
  model_->EndReset();
  itemIndex_ = -1;
  syncing_ = false;
  viewport()->update();
}

WideString TMyListView::GetSelectedText() const {
  return itemIndex_ < 0 ? WideString() : model_->CellText(0, itemIndex_);
}

void TMyListView::SelectItem(TGsObject* item) {
  // Compares pointers: the first match is selected, and an unknown object leaves the selection
  // alone.
  const auto it = std::find(items_.begin(), items_.end(), item);
  if (it != items_.end()) SetItemIndex(static_cast<int>(it - items_.begin()));
}

void TMyListView::SetItemIndex(int value) {
  if (value >= GetCount() || value == itemIndex_) return;
  itemIndex_ = value;
  // Without the guard setCurrentIndex would come back through currentChanged. OnClick is called
  // last, when index and view agree, and also when a negative value removes the selection.
  syncing_ = true;
  if (value < 0) {
    setCurrentIndex(QModelIndex());
  } else {
    const QModelIndex index = model_->index(value, 0);
    setCurrentIndex(index);
    scrollTo(index);
  }
  syncing_ = false;
  viewport()->update();
  if (OnClick) OnClick();
}

// Qt makes the first row current when a view without one gets the focus;
// here the focus leaves the selection as it is.
void TMyListView::focusInEvent(QFocusEvent* event) {
  // The guard keeps the row Qt picks from being reported as a click; with nothing selected, that
  // row is then taken back.
  syncing_ = true;
  QTreeView::focusInEvent(event);
  if (itemIndex_ < 0) setCurrentIndex(QModelIndex());
  syncing_ = false;
  viewport()->update();
}

void TMyListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  // Past this point the change came from Qt itself, for example its search by typed letters.
  // Moving between cells of one row is no change.
  if (syncing_) return;
  const int row = current.isValid() ? current.row() : -1;
  if (row == itemIndex_) return;
  itemIndex_ = row;
  viewport()->update();
  if (OnClick) OnClick();
}

void TMyListView::Changed() {
  model_->Reset();
  if (itemIndex_ >= 0 && itemIndex_ < GetCount()) {
    // The reset made Qt forget its current index; it is put back without firing OnClick.
    syncing_ = true;
    setCurrentIndex(model_->index(itemIndex_, 0));
    syncing_ = false;
  }
  viewport()->update();
}

void TMyListView::ClearSortStates() {
  // Writes the field directly, since SetSortState would call back into this method. The header's
  // mark stays until ColumnChanged runs.
  for (auto& column : columns_) column->sortState_ = 0;
}

void TMyListView::ColumnChanged(TMyListColumn* column) {
  // Finds the marked column by looking at all of them. State 1 shows as ascending, 2 as
  // descending; items_ keeps its order.
  int shown = -1;
  for (auto& c : columns_)
    if (c->SortState() != 0) shown = c->Index;
  header()->setSortIndicatorShown(shown >= 0);
  if (shown >= 0)
    header()->setSortIndicator(shown, GetColumn(shown)->SortState() == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
  header()->viewport()->update();
  (void)column;
}

void TMyListView::SetItemHeight(int value) {
  // RowHeight never goes below TextHeight: with a font height of 15, a value of 12 still gives
  // rows of 19.
  itemHeight_ = value;
  model_->Reset();
}

int TMyListView::TextHeight() const { return QFontMetrics(font()).height() + 4; }
int TMyListView::HeaderHeight() const { return header()->isVisible() ? header()->height() : 0; }

TMyListColumn* TMyListView::ColumnAt(int x, int y) const {
  // A hidden header has height 0, so no point matches. Below, the exact border positions belong to
  // no column.
  if (y <= 0 || y >= HeaderHeight()) return nullptr;
  for (const auto& column : columns_)
    if (column->Left < x && x < column->GetRight()) return column.get();
  return nullptr;
}

int TMyListView::ItemAt(int y) const {
  const QModelIndex index = indexAt(QPoint(1, y));
  return index.isValid() ? index.row() : -1;
}

int TMyListView::GetVertPageSize() const { return std::max(viewport()->height(), 0) / std::max(RowHeight(), 1); }

int TMyListView::VertPos() const { return verticalScrollBar()->value(); }

void TMyListView::DoItemEdit() {
  // With nothing selected the owner gets nullptr.
  if (OnItemEdit) OnItemEdit(GetSelected());
}

void TMyListView::DoItemDelete() {
  if (OnItemDelete) OnItemDelete(GetSelected());
}

void TMyListView::ShowItemMenu(int x, int y) {
  if (!OnItemMenu) return;
  itemMenu_.reset();
  itemMenu_ = std::make_unique<TGsPopupMenu>(this);
  OnItemMenu(GetSelected(), *itemMenu_);
  itemMenu_->PopupAt(viewport(), x, y);
}

void TMyListView::LayoutColumns() {
  const int width = viewport()->width();
  if (columns_.empty()) return;
  // A total of 0 means the spread is still due; otherwise the present widths stay. A width of 400
  // with weights 1 and 3 gives 100 and 300. Before the view has a width, the total stays 0 and the
  // spread waits.
  if (width > 0 && totalWeight_ == 0) {
    for (auto& column : columns_) totalWeight_ += column->Weight;
    if (totalWeight_ > 0)
      for (auto& column : columns_)
        column->SetWidth(static_cast<int>(std::lround(static_cast<double>(width) / totalWeight_ * column->Weight)));
  }
  int left = 0;
  for (auto& column : columns_) {
    column->Left = left;
    left += column->Width;
  }
  TMyListColumn& last = *columns_.back();
  // The last column takes up the rounding: three equal columns in 200 round to 67 each, and the
  // last, starting at 134, is set to 66.
  last.SetWidth(width - last.Left);
  syncing_ = true;
  for (auto& column : columns_) header()->resizeSection(column->Index, column->Width);
  syncing_ = false;
  viewport()->update();
}

void TMyListView::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  totalWeight_ = 0;
  LayoutColumns();
}

void TMyListView::keyPressEvent(QKeyEvent* event) {
  const int count = GetCount();
  switch (event->key()) {
    case Qt::Key_PageUp: {
      const int page = std::max(GetVertPageSize(), 1);
      // One row of overlap: from row 20 with 10 rows to a page, Page Up goes to 11 and Page Down
      // to 29.
      SetItemIndex(std::max(itemIndex_ - page + 1, 0));
      break;
    }
    case Qt::Key_PageDown: {
      const int page = std::max(GetVertPageSize(), 1);
      SetItemIndex(std::min(itemIndex_ + page - 1, count - 1));
      break;
    }
    case Qt::Key_End: SetItemIndex(count - 1); break;
    case Qt::Key_Home:
      if (count > 0) SetItemIndex(0);
      break;
    case Qt::Key_Left:
    case Qt::Key_Up:
      if (itemIndex_ >= 1) SetItemIndex(itemIndex_ - 1);
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      if (itemIndex_ < count - 1) SetItemIndex(itemIndex_ + 1);
      break;
    case Qt::Key_Delete:
      // Only asks the owner; the row stays until DeleteItem is called.
      if (itemIndex_ >= 0) DoItemDelete();
      break;
    default: QTreeView::keyPressEvent(event); return;
  }
  event->accept();
}

void TMyListView::mousePressEvent(QMouseEvent* event) {
  // The base handler is not called, so focus and selection are set here. A press off the rows
  // keeps the selection.
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) setFocus(Qt::MouseFocusReason);
  const int row = ItemAt(event->position().toPoint().y());
  if (row >= 0) SetItemIndex(row);
  event->accept();
}

void TMyListView::mouseDoubleClickEvent(QMouseEvent* event) {
  const int row = ItemAt(event->position().toPoint().y());
  if (row < 0) return;
  // Selecting first makes the clicked object the one DoItemEdit passes on.
  SetItemIndex(row);
  DoItemEdit();
}

void TMyListView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && ItemAt(event->position().toPoint().y()) >= 0)
    ShowItemMenu(event->position().toPoint().x(), event->position().toPoint().y());
  event->accept();
}

void TMyListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QTreeView::drawRow(painter, option, index);
  // Drawn after the cells and once for the row, so the box runs across the column borders.
  if (index.row() == itemIndex_ && hasFocus()) DrawFocusBox(*painter, 0, option.rect.top(), viewport()->width(), option.rect.height());
}

}  // namespace gs
