/*
 * Shows the lines of a task as a scrolling text view and saves, prints, copies or clears them. The
 * view keeps only a pointer to the task and reads its lines on each paint, so log text is never
 * stored here. Font or task changes run through MeasureWidth, then the scroll bars, then a
 * repaint, because the horizontal range comes from the measured width. A run is bracketed by
 * TaskStarted, which locks the scroll bars, and TaskFinished, which measures again and unlocks
 * them.
 */
#include "editor/views/task_view.h"

#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

#include "editor/views/views_strings.h"
#include "platform/atomic_file.h"
#include "platform/dialog_registry.h"
#include "platform/unicode.h"
#include "uikit/forms.h"
#include "uikit/popup_menu.h"
#include "uikit/qt_text.h"

namespace gs {

QFont QtFontOf(const TCanvasFont& font) {
  QFont qfont(ToQString(SubstituteFontFamily(font.Name)));
  // Qt accepts only pixel sizes above zero, so a height of 0 or less becomes 1.
  qfont.setPixelSize(std::max(1, font.PixelHeight()));
  return qfont;
}

TTaskView::TTaskView(QWidget* parent) : TMyScrollControl(parent) {
  setObjectName(QStringLiteral("TaskView"));
  SetScrollBars(ssBoth);
  SetTabStop(false);
  // paintEvent fills the whole viewport itself, so a separate erase would be wasted work.
  SetEraseBackground(false);
  ApplyFont(font_);
}

TTaskView::~TTaskView() {
  if (task_ && task_->GetView() == this) task_ = nullptr;
}

void TTaskView::SetTask(TTask* task) {
  task_ = task;
  // Null is allowed: the width becomes 0, the row count 0, and paintEvent leaves a white area.
  MeasureWidth();
  UpdateScrollBars();
  RepaintControl();
}

int TTaskView::RowHeight() const { return std::max(1, QFontMetrics(font()).height()); }

int TTaskView::GetVertCount() const { return task_ ? task_->GetLineCount() : 0; }

// Whole rows only: a client height of 200 with two margins of 4 leaves 192, which at 16 pixels a
// row gives 12. The floor of 1 keeps a very low window scrollable.
int TTaskView::GetVertPageSize() const {
  const int rows = (ClientHeight() - 2 * kMargin) / RowHeight();
  return std::max(1, rows);
}

void TTaskView::MeasureWidth() {
  maxWidth_ = 0;
  if (!task_) return;
  const QFontMetrics metrics(font());
  for (int i = 0; i < task_->GetLineCount(); ++i)
    maxWidth_ = std::max(maxWidth_, metrics.horizontalAdvance(ToQString(task_->GetLine(i))));
}

void TTaskView::TaskStarted() {
  SetVertPos(0);
  LockScrollBars();
}

// The width is measured once here rather than for each line added, and it must be known before the
// scroll bars are unlocked and updated.
void TTaskView::TaskFinished() {
  ScrollToEnd();
  MeasureWidth();
  UnlockScrollBars();
  UpdateScrollBars();
  RepaintControl();
}

void TTaskView::ScrollToEnd() {
  const int count = GetVertCount();
  const int fit = GetVertPageSize();
  if (count - 1 >= VertPos() + fit) SetVertPos(std::max(0, count - fit));
}

void TTaskView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), Qt::white);
  if (!task_) return;
  painter.setFont(font());
  painter.setPen(Qt::black);
  const QFontMetrics metrics(font());
  const int height = RowHeight();
  int y = kMargin;
  // Starting at the scroll position and stopping at the lower edge keeps painting cheap for long
  // logs; a row cut by the edge is still drawn. drawText takes a baseline, hence the added ascent.
  for (int row = VertPos(); row < task_->GetLineCount() && y < ClientHeight(); ++row, y += height)
    painter.drawText(kMargin - HorzPos(), y + metrics.ascent(), ToQString(task_->GetLine(row)));
}

void TTaskView::keyPressEvent(QKeyEvent* event) {
  const int page = GetVertPageSize();
  switch (event->key()) {
    // Paging moves one row less than a page, so a page of 20 moves 19 and one row stays in sight
    // as context.
    case Qt::Key_PageUp: SetVertPos(VertPos() - (page - 1)); break;
    case Qt::Key_PageDown: SetVertPos(VertPos() + (page - 1)); break;
    case Qt::Key_End: SetVertPos(GetVertCount() - 1); break;
    case Qt::Key_Home: SetVertPos(0); break;
    case Qt::Key_Up: SetVertPos(VertPos() - 1); break;
    case Qt::Key_Down: SetVertPos(VertPos() + 1); break;
    // Other keys go to the base class and skip the repaint below.
    default: TMyScrollControl::keyPressEvent(event); return;
  }
  RepaintControl();
}

void TTaskView::mouseReleaseEvent(QMouseEvent* event) {
  TMyScrollControl::mouseReleaseEvent(event);
  if (event->button() != Qt::RightButton) return;
  // The menu is a member, so it outlives this handler; the next right click replaces it with one
  // filled for the log's state at that time.
  popup_ = std::make_unique<TGsPopupMenu>(this);
  FillMenu(*popup_);
  popup_->PopupAt(viewport(), event->position().toPoint().x(), event->position().toPoint().y());
}

void TTaskView::FillMenu(TGsPopupMenu& menu) {
  // The log always has its current line; lines with text are worth a menu.
  const bool hasLines = task_ && task_->GetLineCount() > 0 && !(task_->GetLineCount() == 1 && task_->GetLine(0).empty());
  if (hasLines) {
    menu.AddSeparator();
    menu.AddItem(LoadResString(SMenuLogSave), "FileLogSaveMenu", [this] { SaveAs(); });
    menu.AddItem(LoadResString(SMenuLogPrint), "FileLogPrintMenu", [this] { PrintWithDialog(); });
    menu.AddItem(LoadResString(SMenuLogCopy), "FileLogCopyToClipboardMenu", [this] { CopyToClipboard(); });
    menu.AddItem(LoadResString(SMenuLogClear), "FileLogClearMenu", [this] { Clear(); });
  }
  menu.AddSeparator();
  menu.AddItem(LoadResString(SMenuOptions), "TaskViewOptions", [this] { ShowOptions(); });
}

void TTaskView::SaveAs() {
  std::unique_ptr<IFileDialog> dialog = Dialogs().TryCreate<IFileDialog>();
  // Without a file dialog registered, the command ends quietly.
  if (!dialog) return;
  TFileDialogOptions options;
  options.Title = LoadResString(SLogSaveTitle);
  options.Filter = LoadResString(SLogSaveFilter);
  options.FileName = "Log1.txt";
  options.DefaultExtension = "txt";
  options.Save = true;
  options.ConfirmOverwrite = true;
  std::string fileName;
  if (dialog->Execute(options, fileName)) SaveToFile(fileName);
}

bool TTaskView::SaveToFile(const std::string& fileName) const {
  if (!task_) return false;
  // Through a temporary file: a failed write leaves an older log whole.
  return WriteFileAtomically(fileName, WideToUtf8(task_->GetText())) == 0;
}

void TTaskView::PrintWithDialog() {
  if (!task_) return;
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  QPainter painter(&printer);
  painter.setFont(font());
  // Metrics are taken for the printer, since its resolution differs from the screen's.
  const QFontMetrics metrics(font(), &printer);
  int y = metrics.ascent();
  for (int i = 0; i < task_->GetLineCount(); ++i) {
    if (y > painter.viewport().height()) {
      printer.newPage();
      y = metrics.ascent();
    }
    painter.drawText(0, y, ToQString(task_->GetLine(i)));
    y += metrics.height();
  }
}

void TTaskView::CopyToClipboard() {
  if (!task_) return;
  WideString text = task_->GetText();
  // Line breaks as the clipboard's text expects them.
  WideString joined;
  for (char16_t c : text) {
    // Each line feed gets a carriage return before it: "a\nb" becomes "a\r\nb".
    if (c == u'\n') joined += u'\r';
    joined += c;
  }
  Clipboard().SetAsWideText(joined);
}

void TTaskView::Clear() {
  if (task_) task_->ClearLog();
}

void TTaskView::ShowOptions() {
  // The log view's options page comes with the options dialog; until then
  // the view keeps the font and options of the environment settings.
}

// Copies name and size only; the other settings of the caller's font keep their values. ApplyFont
// takes over the same two.
void TTaskView::StoreFont(TCanvasFont& font) const {
  font.Name = font_.Name;
  font.Size = font_.Size;
}

void TTaskView::ApplyFont(const TCanvasFont& font) {
  font_.Name = font.Name;
  font_.Size = font.Size;
  // The widget font must be set before MeasureWidth, which measures with font().
  setFont(QtFontOf(font_));
  MeasureWidth();
  UpdateScrollBars();
  RepaintControl();
}

}  // namespace gs
