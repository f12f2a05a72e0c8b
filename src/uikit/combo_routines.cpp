/*
 * Fills, reads and sets combo boxes, list boxes and tree views, with the values held in the items'
 * own data. A box's current value is read through ComboItemIndex, which decides whether the
 * current item or the typed text counts. Setting by value looks for the item first and then falls
 * back to adding it, to a near one or to ShowUnlisted. Numbers and character codes are stored as
 * int and strings as QByteArray, so the two kinds can be told apart.
 */
#include "uikit/combo_routines.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "platform/format.h"
#include "uikit/qt_text.h"

namespace gs {
namespace {

const char kSortedProperty[] = "gsSorted";

QString ItemText(const WideString& caption) { return ToQString(caption); }

// Where a caption goes in a sorted box: after the captions not above it.
int SortedPosition(const QComboBox* box, const QString& caption) {
  // The search runs from the end and relies on the items being in order. With "Alpha", "beta",
  // "Gamma", the caption "Beta" passes "Gamma", stops at the equal "beta" and gets position 2,
  // after it.
  int pos = box->count();
  while (pos > 0 && QString::compare(box->itemText(pos - 1), caption, Qt::CaseInsensitive) > 0) --pos;
  return pos;
}

int AddItem(QComboBox* box, const QString& caption, const QVariant& data) {
  const int index = IsComboSorted(box) ? SortedPosition(box, caption) : box->count();
  box->insertItem(index, caption, data);
  return index;
}

// No item, and an editable box shows the text ('' leaves it as it is).
void ShowUnlisted(QComboBox* box, const QString& text) {
  // The index goes first: setting it also rewrites the edit text, so a text set before it would be
  // lost.
  box->setCurrentIndex(-1);
  if (box->isEditable() && !text.isEmpty()) box->setEditText(text);
}

int FindData(const QComboBox* box, const QVariant& data) {
  for (int i = 0; i < box->count(); ++i)
    if (box->itemData(i) == data) return i;
  return -1;
}

QVariant ValueData(const AnsiString& value) {
  return QVariant(QByteArray(value.data(), static_cast<qsizetype>(value.size())));
}

}  // namespace

// Turning the flag on rebuilds the box from pairs of caption and value, so anything else an item
// carries, such as an icon, is not kept. Turning it off leaves the present order.
void SetComboSorted(QComboBox* box, bool sorted) {
  box->setProperty(kSortedProperty, sorted);
  if (!sorted || box->count() < 2) return;
  std::vector<std::pair<QString, QVariant>> items;
  for (int i = 0; i < box->count(); ++i) items.emplace_back(box->itemText(i), box->itemData(i));
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
  });
  // Saved before the clear, as the index changes with the order. Among equal captions the first is
  // selected again.
  const int current = box->currentIndex();
  const QString shown = current >= 0 ? box->itemText(current) : QString();
  box->clear();
  for (const auto& [text, data] : items) box->addItem(text, data);
  if (current >= 0) box->setCurrentIndex(box->findText(shown, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

bool IsComboSorted(const QComboBox* box) { return box->property(kSortedProperty).toBool(); }

// Typing can leave the current index on the old item, so the caption is compared too, case
// included: with "Red" current, a typed "red" gives -1 and the readers turn to the text.
int ComboItemIndex(const QComboBox* box) {
  const int index = box->currentIndex();
  if (index < 0 || !box->isEditable()) return index;
  return box->lineEdit() && box->lineEdit()->text() == box->itemText(index) ? index : -1;
}

void ClearComboBox(QComboBox* box) {
  box->clear();
  if (box->isEditable()) box->clearEditText();
}

bool SelectComboIndex(QComboBox* box, int index) {
  if (index >= box->count()) return false;
  box->setCurrentIndex(index < 0 ? -1 : index);
  return true;
}

int GetComboIndex(const QComboBox* box, int defaultIndex) {
  const int index = ComboItemIndex(box);
  return index >= 0 ? index : defaultIndex;
}

WideString GetComboText(const QComboBox* box) {
  const int index = ComboItemIndex(box);
  return FromQString(index >= 0 ? box->itemText(index) : box->currentText());
}

bool FindComboText(QComboBox* box, const WideString& text, int flags) {
  const QString wanted = ToQString(text);
  for (int i = 0; i < box->count(); ++i) {
    if (QString::compare(box->itemText(i), wanted, Qt::CaseInsensitive) != 0) continue;
    if ((flags & kComboMoveToTop) && i > 0) {
      const QVariant data = box->itemData(i);
      // The item goes back in with the spelling asked for, so "red" replaces "Red", and keeps its
      // value. Setting i to 0 makes the selection below hit the new place.
      box->removeItem(i);
      box->insertItem(0, wanted, data);
      i = 0;
    }
    box->setCurrentIndex(i);
    return true;
  }
  return false;
}

void SetComboText(QComboBox* box, const WideString& text, int flags) {
  if (FindComboText(box, text, flags)) return;
  if ((flags & kComboAddMissing) && !text.empty()) {
    // At the top, or in its place in a sorted box.
    const int index = IsComboSorted(box) ? SortedPosition(box, ItemText(text)) : 0;
    box->insertItem(index, ItemText(text));
    box->setCurrentIndex(index);
    return;
  }
  if (!box->isEditable())
    box->setCurrentIndex(-1);
  else if (!text.empty())
    ShowUnlisted(box, ToQString(text));
}

void AddComboInteger(QComboBox* box, const WideString& caption, int number) {
  AddItem(box, ItemText(caption), QVariant(number));
}

void AddListBoxInteger(QListWidget* list, const WideString& caption, int number) {
  auto* item = new QListWidgetItem(ItemText(caption));
  item->setData(Qt::UserRole, number);
  list->addItem(item);
}

int GetListBoxInteger(const QListWidget* list, int row) {
  const QListWidgetItem* item = list->item(row);
  return item ? item->data(Qt::UserRole).toInt() : 0;
}

int GetComboInteger(const QComboBox* box) {
  const int index = ComboItemIndex(box);
  if (index >= 0) return box->itemData(index).toInt();
  long long number = 0;
  // Parsed wide and then checked, so a typed 3000000000, which is above INT_MAX, gives 0 instead
  // of a cut-off number.
  if (!TryStrToInt(FromQString(box->currentText()), number) || number < INT_MIN || number > INT_MAX) return 0;
  return static_cast<int>(number);
}

void SetComboInteger(QComboBox* box, int number, bool nearest) {
  const int found = FindData(box, QVariant(number));
  if (found >= 0) {
    box->setCurrentIndex(found);
    return;
  }
  if (nearest && box->count() > 0) {
    int index = box->count() - 1;
    // The first larger number in list order wins, so the numbers have to ascend for it to be the
    // next one up. With 5, 10, 20 a request for 12 selects 20; 30 finds none larger and keeps the
    // last item.
    for (int i = 0; i < box->count(); ++i) {
      if (box->itemData(i).toInt() > number) {
        index = i;
        break;
      }
    }
    box->setCurrentIndex(index);
    return;
  }
  ShowUnlisted(box, QString::number(number));
}

void AddComboByte(QComboBox* box, const WideString& caption, int code) { AddItem(box, ItemText(caption), QVariant(code)); }

int GetComboChar(const QComboBox* box) {
  const int index = ComboItemIndex(box);
  if (index >= 0) return box->itemData(index).toInt();
  const QString text = box->currentText();
  return text.isEmpty() ? 0 : text[0].unicode();
}

void SetComboChar(QComboBox* box, int code) {
  const int found = FindData(box, QVariant(code));
  if (found >= 0) {
    box->setCurrentIndex(found);
    return;
  }
  ShowUnlisted(box, QString(QChar(static_cast<char16_t>(code))));
}

int AddComboValue(QComboBox* box, const WideString& caption, const AnsiString& value, int index) {
  if (index < 0 || index > box->count()) index = box->count();
  box->insertItem(index, ItemText(caption), ValueData(value));
  return index;
}

AnsiString GetComboValueAt(const QComboBox* box, int index) {
  return box->itemData(index).toByteArray().toStdString();
}

AnsiString GetComboValue(const QComboBox* box) {
  const int index = ComboItemIndex(box);
  return index >= 0 ? GetComboValueAt(box, index) : QStringToUtf8(box->currentText());
}

// The type check keeps out items that toByteArray would convert: without it an item with no data
// would match an empty value, and the integer 5 the string "5".
int IndexOfComboValue(const QComboBox* box, const AnsiString& value) {
  for (int i = 0; i < box->count(); ++i)
    if (box->itemData(i).typeId() == QMetaType::QByteArray && GetComboValueAt(box, i) == value) return i;
  return -1;
}

void SetComboValue(QComboBox* box, const AnsiString& value, int flags, const WideString& caption) {
  int index = IndexOfComboValue(box, value);
  if (index < 0 && (flags & kComboAddMissing))
    index = AddComboValue(box, caption.empty() ? FromQString(Utf8ToQString(value)) : caption, value, -1);
  if (index >= 0) {
    box->setCurrentIndex(index);
    return;
  }
  ShowUnlisted(box, Utf8ToQString(value));
}

void ClearComboObjects(QComboBox* box) { box->clear(); }

void DeleteListBoxItem(QListWidget* list, bool freeObject) {
  (void)freeObject;
  const int row = list->currentRow();
  if (row < 0) return;
  // takeItem hands the item over to the caller, so it has to be deleted here. After deleting row 2
  // of three, min(2, 1) selects row 1.
  delete list->takeItem(row);
  if (list->count() > 0) list->setCurrentRow(std::min(row, list->count() - 1));
}

void MoveListBoxItemUp(QListWidget* list) {
  const int row = list->currentRow();
  if (row <= 0) return;
  QListWidgetItem* item = list->takeItem(row);
  list->insertItem(row - 1, item);
  list->setCurrentRow(row - 1);
}

void MoveListBoxItemDown(QListWidget* list) {
  const int row = list->currentRow();
  if (row < 0 || row >= list->count() - 1) return;
  // The list is one shorter when the item goes back in: taking A from A, B, C leaves B, C, and
  // inserting at 1 gives B, A, C.
  QListWidgetItem* item = list->takeItem(row);
  list->insertItem(row + 1, item);
  list->setCurrentRow(row + 1);
}

void FitLastListViewColumn(QTreeWidget* view) {
  QHeaderView* header = view->header();
  const int columns = header->count();
  if (columns == 0) return;
  // The view's own rectangle does not shrink when a scroll bar appears. At 300 wide with other
  // columns of 100 and 80, 120 remain, or 104 beside a bar of 16.
  int width = view->contentsRect().width();
  for (int c = 0; c < columns - 1; ++c) width -= header->sectionSize(c);
  const int rows = view->topLevelItemCount();
  if (rows > 0) {
    // The first row's height stands for all rows. The minimum of 1 avoids a division by zero when
    // that row has no visible rectangle.
    const int rowHeight = std::max(1, view->visualItemRect(view->topLevelItem(0)).height());
    const int shown = (view->contentsRect().height() - (header->isHidden() ? 0 : header->height())) / rowHeight;
    if (rows > shown) width -= view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar());
  }
  // With stretching on, the header would size the last section itself and override the width set
  // next.
  header->setStretchLastSection(false);
  header->resizeSection(columns - 1, std::max(0, width));
}

void DeleteListViewItem(QTreeWidget* view) {
  QTreeWidgetItem* current = view->currentItem();
  // The current row need not be selected, so both are checked; a child node is turned away below,
  // as it has no top-level index.
  if (!current || !view->selectionModel()->isSelected(view->currentIndex())) return;
  const int index = view->indexOfTopLevelItem(current);
  if (index < 0) return;
  delete view->takeTopLevelItem(index);
  const int count = view->topLevelItemCount();
  if (count == 0) return;
  view->setCurrentItem(view->topLevelItem(std::min(index, count - 1)));
}

// Only the item's text is upper-cased, so the letter has to come in upper case: 'B' finds "beta",
// 'b' does not. A repeated letter stays on the same item, as the search restarts at the top.
void SelectListBoxByLetter(QListWidget* list, char16_t letter) {
  for (int i = 0; i < list->count(); ++i) {
    const QString text = list->item(i)->text().toUpper();
    if (!text.isEmpty() && text[0] == QChar(letter)) {
      list->setCurrentRow(i);
      return;
    }
  }
}

void SelectTreeNodeByLetter(QTreeWidget* tree, char16_t letter) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* node = tree->topLevelItem(i);
    const QString text = node->text(0).toUpper();
    if (!text.isEmpty() && text[0] == QChar(letter)) {
      tree->setCurrentItem(node);
      return;
    }
  }
}

}  // namespace gs
