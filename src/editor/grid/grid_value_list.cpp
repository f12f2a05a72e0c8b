/*
 * Lets the user choose a typed value for the grid's current cell, through a small button at the
 * cell's right end and a list that drops below it. Both controls hand their events back to the
 * grid: OpenDropList fills and shows the list, and CloseDropList writes the chosen value into the
 * cell and hides it. The grid's listOpen_ guards both calls, so a second open or close does
 * nothing. Keyboard focus stays on the grid throughout, and the grid forwards its keys to the open
 * list.
 */
#include "editor/grid/grid_value_list.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "editor/grid/translation_grid.h"
#include "uikit/qt_text.h"

namespace gs {

TFieldButton::TFieldButton(QWidget* parent) : QPushButton(parent) {
  // Focus must stay on the grid when the button is clicked: losing it makes the grid close the
  // list and hide this button.
  setFocusPolicy(Qt::NoFocus);
  setText(QStringLiteral("..."));
  // Action is called at click time, so a subclass's override runs although the connection is made
  // in the base constructor.
  connect(this, &QPushButton::clicked, this, [this] { Action(); });
}

// ---- the list of values -----------------------------------------------------------------------

TFieldListBox::TFieldListBox(QWidget* parent) : QListWidget(parent), list_(std::make_unique<TFieldList>()) {
  setObjectName(QStringLiteral("FieldListBox"));
}

TFieldListBox::~TFieldListBox() = default;

// Keeps widget row i showing field i of list_; GetSelectedValue relies on that match.
void TFieldListBox::Rebuild() {
  QListWidget::clear();
  for (int i = 0; i < list_->Count(); ++i) addItem(ToQString(list_->GetField(i)->GetDisplayText()));
}

void TFieldListBox::SetList(const TFieldList& list) {
  list_->Assign(list);
  Rebuild();
}

// This name hides the widget's own clear, hence the qualified call. Both lists are emptied
// together so that rows and fields still match.
void TFieldListBox::Clear() {
  list_->Clear();
  QListWidget::clear();
}

void TFieldListBox::SetItemIndex(int index) {
  if (count() == 0) return;
  // With 5 items, 9 selects row 4 and -3 selects row 0. The empty list has returned already, since
  // its upper bound would be -1.
  index = std::clamp(index, 0, count() - 1);
  setCurrentRow(index);
  scrollToItem(item(index));
}

TField* TFieldListBox::GetSelectedValue() const {
  const int index = currentRow();
  // currentRow is -1 when nothing is selected.
  return index >= 0 && index < list_->Count() ? list_->GetField(index) : nullptr;
}

void TFieldListBox::SelectValue(const TField& value) {
  for (int i = 0; i < list_->Count(); ++i)
    if (list_->GetField(i)->IsEqual(value)) {
      SetItemIndex(i);
      return;
    }
  SetItemIndex(0);
}

// The 2 extra pixels come on top of the rows: 8 rows of 17 pixels make 138. An empty list falls
// back on the font height, as it has no row to ask.
void TFieldListBox::SetVisibleRows(int rows) {
  const int itemHeight = count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
  setFixedHeight(rows * itemHeight + 2);
}

// The window is shown without being activated, because a grid that loses focus closes its list.
TFieldDropList::TFieldDropList(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FieldDropList"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  listBox_ = new TFieldListBox(this);
  layout->addWidget(listBox_);
  // A click counts as Enter. CloseList is virtual, so in the grid's list this reaches
  // TGrid::CloseDropList.
  connect(listBox_, &QListWidget::itemClicked, this, [this] { CloseList(true); });
}

void TFieldDropList::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: CloseList(true); break;
    case Qt::Key_Escape: CloseList(false); break;
    // Other keys, such as the arrows, move the selection in the list box and leave the list open.
    default: QApplication::sendEvent(listBox_, event); return;
  }
  event->accept();
}

// ---- the grid's cell button and list ----------------------------------------------------------

TCellButton::TCellButton(TGrid& grid, QWidget* parent) : TFieldButton(parent), grid_(grid) {
  setObjectName(QStringLiteral("CellButton"));
}

void TCellButton::Action() {
  if (Kind == cbList) {
    // A second click on the button closes the list and drops the choice.
    if (grid_.IsListOpen())
      grid_.CloseDropList(false);
    else
      grid_.OpenDropList();
  } else if (Kind == cbDialog) {
    grid_.EditValueDialog();
  }
}

TCellList::TCellList(TGrid& grid, QWidget* parent) : TFieldDropList(parent), grid_(grid) {
  setObjectName(QStringLiteral("CellList"));
}

void TCellList::CloseList(bool apply) { grid_.CloseDropList(apply); }

// ---- the grid ---------------------------------------------------------------------------------

void TGrid::PlaceCellButton() {
  if (!cellButton_) return;
  TGridCol* column = GetCurrentColumn();
  if (!document_ || !column || currentRow_ < 0 || currentRow_ >= GetRowCount()) {
    cellButton_->Kind = cbNone;
    cellButton_->hide();
    return;
  }
  const int caps = GetCellCapabilities(currentCol_, currentRow_);
  // A cell that offers both a choice list and a dialog gets the list.
  cellButton_->Kind = (caps & efChoiceList) ? cbList : (caps & efEllipsis) ? cbDialog : cbNone;
  cellButton_->setText(cellButton_->Kind == cbList ? QStringLiteral("\u25BE") : QStringLiteral("..."));
  const TGridRow& row = rows_[static_cast<std::size_t>(currentRow_)];
  // For a column at 100 that is 80 wide the button covers pixels 164 to 178, which leaves 179 to
  // the column's line.
  cellButton_->setGeometry(column->GetLeft() + column->GetWidth() - 16, row.Top() + 1, 15,
                           std::max(GetRowHeight(currentRow_) - 2, 1));
  cellButton_->setVisible(cellButton_->Kind != cbNone && hasFocus());
}

void TGrid::OpenDropList() {
  TGridCol* column = GetCurrentColumn();
  TGridRow* row = GetCurrentRow();
  if (listOpen_ || !column || !row) return;
  TField* value = column->GetField(*row);
  if (!value) return;
  TFieldList choices;
  value->FillChoiceList(choices);
  TFieldListBox* box = dropList_->ListBox();
  // The list is filled first, since both its height and the selection are taken from its items.
  box->SetList(choices);
  // Between 1 and 8 rows are shown: no choices still give one row, 20 choices give 8 and scroll.
  box->SetVisibleRows(std::min(std::max(box->count(), 1), 8));
  box->SelectValue(*value);
  const int bottom = row->Top() + GetRowHeight(currentRow_);
  dropList_->move(viewport()->mapToGlobal(QPoint(column->GetLeft(), bottom)));
  dropList_->resize(column->GetWidth(), box->height());
  dropList_->show();
  listOpen_ = true;
  RepaintControl();
}

void TGrid::CloseDropList(bool apply) {
  if (!listOpen_) return;
  if (apply) {
    TGridCol* column = GetCurrentColumn();
    TGridRow* row = GetCurrentRow();
    TField* value = column && row ? column->GetField(*row) : nullptr;
    TField* chosen = dropList_->ListBox()->GetSelectedValue();
    // The list can open on a read-only cell, so the check is made here, before anything is
    // written.
    if (value && chosen && !IsCellReadOnly(currentCol_, currentRow_)) {
      value->Assign(*chosen);
      value->Changed();
      // The new text may need another height, so the row is measured again at the next layout.
      row->InvalidateHeight();
    }
  }
  dropList_->hide();
  listOpen_ = false;
  RepaintControl();
}

void TGrid::EditValueDialog() {
  if (TGridRow* row = GetCurrentRow()) row->Row()->EditValue();
}

}  // namespace gs
