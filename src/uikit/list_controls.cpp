/*
 * Turns input into selection, menus and painting for a right-click menu, a single-column list and
 * a hint window. In the list, keys and mouse presses end in SetItemIndex, which clamps the row,
 * tells the descendant and scrolls. Painting and hit testing both walk down from VertPos adding up
 * row heights, so they agree on where a row lies. The hint window only draws the lines it holds.
 */
#include "uikit/list_controls.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>

#include "uikit/qt_text.h"
#include "uikit/uikit_strings.h"

namespace gs {

// ---- the menu control ----------------------------------------------------------------------

void TMyMenuControl::ShowMenu(int x, int y) {
  // The old menu is destroyed before the new one is made, so a pointer from Menu() must not be
  // kept across clicks. Filling comes before PopupAt so that the menu opens with its items in
  // place.
  menu_.reset();
  menu_ = std::make_unique<TGsPopupMenu>(this);
  FillMenuAt(*menu_, x, y);
  menu_->PopupAt(viewport(), x, y);
}

void TMyMenuControl::mouseReleaseEvent(QMouseEvent* event) {
  TMyScrollControl::mouseReleaseEvent(event);
  if (event->button() == Qt::RightButton) ShowMenu(event->position().toPoint().x(), event->position().toPoint().y());
}

// ---- the list ------------------------------------------------------------------------------

TMyListControl::TMyListControl(QWidget* parent) : TMyMenuControl(parent) {
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::white);
  setPalette(colours);
  SetScrollBars(ssVertical);
  SetAccessibleRole(this, QAccessible::List);
  SetAccessibleName(this, ToQString(SListName));
}

void TMyListControl::SetItemIndex(int value) {
  // The upper limit is applied last so that it wins in an empty list: with 3 rows, 7 becomes 2 and
  // -4 becomes 0; with none, every value becomes -1. SelectionChanged then sees the new index, but
  // runs before the row is scrolled into view.
  value = std::max(value, 0);
  value = std::min(value, GetCount() - 1);
  if (value == itemIndex_) return;
  itemIndex_ = value;
  SelectionChanged();
  MakeCurrentRowVisible();
  viewport()->update();
}

void TMyListControl::SetHideSelection(bool value) {
  if (value == hideSelection_) return;
  hideSelection_ = value;
  viewport()->update();
}

void TMyListControl::SetShowSelection(bool value) {
  if (value == showSelection_) return;
  showSelection_ = value;
  viewport()->update();
}

int TMyListControl::ItemAt(int y) const {
  int bottom = 0;
  // Starts at the top visible row: with rows of 20 and 30 pixels, y = 25 is past the first bottom
  // (20) but above the second (50), so the second row is hit.
  for (int row = VertPos(); row < GetCount(); ++row) {
    bottom += GetRowHeight(row);
    if (y < bottom) return row;
  }
  return -1;
}

// Rows have heights of their own, so a page is counted, not divided.
int TMyListControl::GetVertPageBefore(int row) const {
  if (GetCount() == 0) return 0;
  int rows = 0;
  int sum = 0;
  // Counts whole rows upward, the given one included: rows of 30 in a height of 100 give 3, as a
  // fourth would reach 120.
  for (int i = std::min(row, GetCount() - 1); i >= 0; --i) {
    sum += GetRowHeight(i);
    if (sum > ClientHeight()) break;
    ++rows;
  }
  return std::max(rows, 1);
}

int TMyListControl::GetVertPageAfter(int row) const {
  if (GetCount() == 0) return 0;
  int rows = 0;
  int sum = 0;
  for (int i = std::max(row, 0); i < GetCount(); ++i) {
    sum += GetRowHeight(i);
    if (sum > ClientHeight()) break;
    ++rows;
  }
  return std::max(rows, 1);
}

void TMyListControl::keyPressEvent(QKeyEvent* event) {
  TMyMenuControl::keyPressEvent(event);
  switch (event->key()) {
    // A page key moves at least one row, also past a row taller than the list.
    case Qt::Key_PageUp: SetItemIndex(itemIndex_ - std::max(GetVertPageBefore(itemIndex_) - 1, 1)); break;
    case Qt::Key_PageDown: SetItemIndex(itemIndex_ + std::max(GetVertPageAfter(itemIndex_) - 1, 1)); break;
    case Qt::Key_End: SetItemIndex(GetCount() - 1); break;
    case Qt::Key_Home: SetItemIndex(0); break;
    case Qt::Key_Up: SetItemIndex(itemIndex_ - 1); break;
    case Qt::Key_Down: SetItemIndex(itemIndex_ + 1); break;
    default: return;
  }
  event->accept();
}

void TMyListControl::mousePressEvent(QMouseEvent* event) {
  TMyMenuControl::mousePressEvent(event);
  const int row = ItemAt(event->position().toPoint().y());
  // A press below the last row keeps the selection. The button is not checked, so a right press
  // moves the selection before its release opens the menu.
  if (row >= 0) SetItemIndex(row);
}

void TMyListControl::paintEvent(QPaintEvent*) {
  QPainter canvas(viewport());
  canvas.fillRect(viewport()->rect(), palette().color(QPalette::Base));
  canvas.setFont(font());
  const bool focused = hasFocus();
  const bool active = focused || GetAlwaysActive();
  int top = 0;
  for (int row = VertPos(); row < GetCount() && top <= ClientHeight(); ++row) {
    const int height = GetRowHeight(row);
    const bool selected = row == itemIndex_;
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(palette().color(QPalette::Text));
    if (selected)
      FillSelection(canvas, palette(), 0, top, ClientWidth(), height, active || showSelection_, hideSelection_);
    // The item gets the row without its insets: a row of 18 with RowInset 1 leaves 16, starting
    // one pixel down. The focus box comes afterwards, on top of the item's drawing.
    DrawItem(canvas, row, TextMargin, active, selected, height - 2 * RowInset, ClientWidth() - 2 * TextMargin, top + RowInset);
    if (selected && active) DrawFocusBox(canvas, 0, top, ClientWidth(), height);
    top += height;
  }
}

// ---- the hint window -----------------------------------------------------------------------

TMyHintWindow::TMyHintWindow(QWidget* parent) : TMyCustomControl(parent) {
  setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
  setPalette(colours);
  setAutoFillBackground(true);
  SetAccessibleRole(this, QAccessible::ToolTip);
  SetAccessibleName(this, ToQString(SHintName));
}

void TMyHintWindow::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  canvas.setFont(font());
  // Grey left and top edges come first, so the black right and bottom ones win at the shared
  // corners.
  canvas.setPen(QColor(0xC0, 0xC0, 0xC0));
  canvas.drawLine(0, height() - 1, 0, 0);
  canvas.drawLine(0, 0, width() - 1, 0);
  canvas.setPen(Qt::black);
  canvas.drawLine(width() - 1, 0, width() - 1, height() - 1);
  canvas.drawLine(0, height() - 1, width() - 1, height() - 1);
  canvas.setPen(TextColor);
  const int spacing = LineSpacing > 0 ? LineSpacing : GetLineHeight();
  for (std::size_t i = 0; i < Lines.size(); ++i)
    CanvasDrawText(canvas, Margin, Margin + static_cast<int>(i) * spacing, width() - Margin, height() - Margin, Lines[i],
                   TextFlags);
}

}  // namespace gs
