/*
 * A multi-line Unicode text editor built on a scrolling control. The area holds the text and its
 * line layout, while the editor keeps the caret, the selection, one undo state and the
 * input-method composition. Key, mouse and input-method events become caret moves or edits of the
 * area; edits save the undo state first, then change the text, then place the caret. Positions are
 * indexes of UTF-16 units, and the caret's point is kept in text coordinates, so painting and hit
 * testing must convert by margin and scroll position. Blinking restarts with each caret move.
 */
#include "uikit/wide_edit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QInputMethodEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

#include "uikit/qt_text.h"
#include "uikit/uikit_strings.h"

namespace gs {

namespace {

// The length of one phase: the caret is shown for 500 ms and hidden for 500 ms, a full cycle of
// one second.
constexpr int kBlinkMs = 500;
// Compared with the area's LanguageId in inputMethodEvent, where it decides the height of the
// composition.
constexpr int kJapanese = 17;

// The length of the result counts: a nlCrLf break takes two units of MaxLength and moves the caret
// by two. A value outside the enumeration also ends as CR LF.
WideString NewLineText(TGsNewLine newLine) {
  switch (newLine) {
    case nlLf: return u"\n";
    case nlCr: return u"\r";
    case nlLfCr: return u"\n\r";
    case nlCrLf: break;
  }
  return u"\r\n";
}

// Screen readers see the editor as an editable text with its text as value.
class TWideEditAccessible : public QAccessibleWidget {
 public:
  explicit TWideEditAccessible(TWideEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText), edit_(edit) {}
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return ToQString(edit_->GetText());
    return QAccessibleWidget::text(kind);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // Read from the editor at each query, so switching ReadOnly needs no step here.
    state.editable = !edit_->ReadOnly;
    state.readOnly = edit_->ReadOnly;
    state.multiLine = true;
    return state;
  }

 private:
  TWideEdit* edit_;
};

// Qt passes objects of any class; nullptr for other ones leaves them to the remaining factories.
// Qt takes over the returned interface.
QAccessibleInterface* WideEditAccessibleFactory(const QString&, QObject* object) {
  if (auto* edit = dynamic_cast<TWideEdit*>(object)) return new TWideEditAccessible(edit);
  return nullptr;
}

// The initializer of the local static runs on the first call only, so any number of editors share
// one installation.
void InstallWideEditAccessible() {
  static const bool installed = [] {
    QAccessible::installFactory(WideEditAccessibleFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace

// UpdateMetrics comes last because it measures the client size that the chosen border leaves.
TWideEdit::TWideEdit(QWidget* parent) : TMyScrollControl(parent), area_(this) {
  InstallWideEditAccessible();
  SetAutoScroll(false);
  SetEdgeStyle(esClient);  // the single border
  SetTabStop(true);
  SetEraseBackground(false);
  viewport()->setCursor(Qt::IBeamCursor);
  setAttribute(Qt::WA_InputMethodEnabled);
  caretTimer_.setInterval(kBlinkMs);
  connect(&caretTimer_, &QTimer::timeout, this, [this] {
    if (!hasFocus()) return;
    caretVisible_ = !caretVisible_;
    viewport()->update();
  });
  SetAccessibleName(this, ToQString(STextEditorName));
  ime_.Attach(this);
  UpdateMetrics();
}

TWideEdit::~TWideEdit() = default;

void TWideEdit::SetBorderSingle(bool value) {
  if (value == borderSingle_) return;
  borderSingle_ = value;
  SetEdgeStyle(value ? esClient : esNone);
  UpdateMetrics();
}

// With the border, a space's width is kept free on both sides: a client width of 400 and a space
// of 4 leave 392 for the text. It must run again whenever the border or the font changes, since
// both enter into the margins.
void TWideEdit::UpdateMetrics() {
  if (borderSingle_) {
    marginX_ = QFontMetrics(font()).horizontalAdvance(QChar(u' '));
    marginY_ = 1;
  } else {
    marginX_ = 0;
    marginY_ = 0;
  }
  area_.SetWidth(ClientWidth() - 2 * marginX_);
  area_.SetHeight(ClientHeight());
  area_.SetFont(font());
}

// Whole lines that fit, at least one: a height of 100 with lines of 16 gives 6. The test of the
// line height also prevents a division by zero.
int TWideEdit::GetVertPageSize() const {
  const int height = area_.LineHeight();
  return height > 0 ? std::max(ClientHeight() / height, 1) : 1;
}

// ---- text ----------------------------------------------------------------------------------

void TWideEdit::SetText(const WideString& value) {
  // Works on a copy because a text over the limit is cut to MaxLength units here, whereas TypeText
  // refuses it whole. A MaxLength of 0 means no limit.
  WideString text = value;
  if (MaxLength > 0 && static_cast<int>(text.size()) > MaxLength) text.resize(static_cast<std::size_t>(MaxLength));
  area_.SetText(text);
  // A shorter text takes the caret and the selection within it.
  const int count = GetCharCount();
  selAnchor_ = std::min(selAnchor_, count);
  selEnd_ = std::min(selEnd_, count);
  UpdateCaretPos();
}

void TWideEdit::Clear() {
  ClearSelection();
  // The caret returns to 0 before the area is emptied, so nothing called meanwhile finds it beyond
  // the text.
  caretIndex_ = 0;
  caretAtLineEnd_ = false;
  area_.Clear();
  UpdateCaretPos();
}

// Modified is set before the handler runs, so OnChange already sees it true and may reset it.
void TWideEdit::AreaChanged() {
  Modified = true;
  Change();
}

void TWideEdit::Change() {
  if (OnChange) OnChange(this);
}

void TWideEdit::AreaLanguageChanged() { ApplyCharsetToFont(); }

void TWideEdit::ApplyCharsetToFont() {
  // Qt fonts cover every script through font fallback: there is no charset
  // to put into the font. The text is measured again in case the fallback
  // changed.
  area_.Remeasure();
}

// ---- caret ---------------------------------------------------------------------------------

void TWideEdit::SetCaret(int index, bool atLineEnd) {
  // The count itself is a valid position, the one after the last unit.
  index = std::clamp(index, 0, GetCharCount());
  // Where a line wraps, one index has two places, the end of the upper line and the start of the
  // lower. The flag tells them apart, so a change of it alone is a move too.
  if (index == caretIndex_ && atLineEnd == caretAtLineEnd_) return;
  caretIndex_ = index;
  caretAtLineEnd_ = atLineEnd;
  // Stopping and starting restarts the timer, so the caret stays visible for a full phase after a
  // move.
  StopBlink();
  UpdateCaretPos();
  StartBlink();
  viewport()->update();
}

void TWideEdit::UpdateCaretPos() {
  // The caret stands only between clusters: a changed text may have joined
  // the units around it.
  caretIndex_ = std::clamp(caretIndex_, 0, GetCharCount());
  // One stop back and one forward again returns to the same index only if it was a stop. With
  // stops at 0, 2 and 3, index 1 goes back to 0 and on to 2, while index 2 stays. Index 0 is left
  // out, as the step forward would carry it to 2.
  const int before = area_.PrevCaretStop(caretIndex_);
  const int stop = caretIndex_ == 0 ? 0 : area_.NextCaretStop(before);
  if (stop != caretIndex_) caretIndex_ = stop;
  caretLine_ = area_.CaretLine(caretIndex_, caretAtLineEnd_);
  // Counted from the line's first unit: index 12 in a line starting at 10 is column 2.
  caretColumn_ = area_.GetLineCount() > 0 ? std::max(caretIndex_ - area_.GetLine(caretLine_).StartIndex, 0) : 0;
  MakeCurrentRowVisible();
  const QPoint point = area_.CaretPoint(caretIndex_, caretAtLineEnd_);
  caretX_ = point.x();
  caretY_ = point.y();
}

// Returns the number of units passed, 0 when the caret did not move; DeleteBackward uses it as the
// length to delete.
int TWideEdit::CharLeft() {
  const int from = caretIndex_;
  SetCaret(area_.PrevCaretStop(from), false);
  return from - caretIndex_;
}

int TWideEdit::CharRight() {
  const int from = caretIndex_;
  SetCaret(area_.NextCaretStop(from), false);
  return caretIndex_ - from;
}

// Passes the separators before the caret first, then the word before them. In "ab  cd" with the
// caret at 4, the loop stops at 2, and the word boundary is sought from there.
void TWideEdit::WordLeft() {
  const WideString& text = area_.Text();
  int i = caretIndex_;
  while (i > 0 && TWideArea::IsSeparator(text[static_cast<std::size_t>(i - 1)])) --i;
  if (i > 0) i = area_.PrevWordBoundary(i);
  SetCaret(i, false);
}

// Mirrors WordLeft in the other order, leaving the word first and then the separators, so the
// caret lands on the start of the next word: from 0 in "ab  cd" by way of 2 to 4.
void TWideEdit::WordRight() {
  const WideString& text = area_.Text();
  const int count = GetCharCount();
  int i = caretIndex_;
  if (i < count && !TWideArea::IsSeparator(text[static_cast<std::size_t>(i)])) i = area_.NextWordBoundary(i);
  while (i < count && TWideArea::IsSeparator(text[static_cast<std::size_t>(i)])) ++i;
  SetCaret(i, false);
}

// Takes text coordinates. A point above the text counts as the first line and one below it as the
// last, so dragging outside still moves the caret.
void TWideEdit::ClickAt(int x, int y) {
  if (area_.GetLineCount() == 0) return;
  int line;
  if (const TWideLine* found = area_.LineAt(y))
    line = found->Index;
  else
    line = y < 0 ? 0 : area_.GetLineCount() - 1;
  bool atLineEnd = false;
  // The flag keeps a click behind a wrapped line on that line; without it the caret would jump to
  // the start of the next.
  const int index = area_.IndexAtX(line, x, atLineEnd);
  SetCaret(index, atLineEnd);
}

void TWideEdit::LineStart() {
  if (area_.GetLineCount() == 0) return;
  SetCaret(area_.LineStart(caretLine_), false);
}

void TWideEdit::LineEnd() {
  if (area_.GetLineCount() == 0) return;
  bool atLineEnd = false;
  const int index = area_.LineEnd(caretLine_, atLineEnd);
  SetCaret(index, atLineEnd);
}

// Aims at the current caretX_, so vertical moves keep to the horizontal place of the caret.
// UpdateCaretPos stores a new one after each move.
void TWideEdit::ClickAtLineTop(int line) { ClickAt(caretX_, area_.GetLine(line).Top); }

// ---- selection -------------------------------------------------------------------------------

void TWideEdit::SetSelection(int start, int end) {
  // Start may lie behind end: start becomes the fixed anchor, and the caret goes to end, the side
  // that moves.
  selecting_ = true;
  selAnchor_ = std::clamp(start, 0, GetCharCount());
  selEnd_ = std::clamp(end, 0, GetCharCount());
  SetCaretIndex(selEnd_);
  viewport()->update();
}

// Begins an empty selection at the caret; keys with Shift and mouse moves then shift selEnd_ only.
void TWideEdit::StartSelection() {
  selecting_ = true;
  selAnchor_ = selEnd_ = caretIndex_;
}

void TWideEdit::ClearSelection() {
  selecting_ = false;
  selAnchor_ = selEnd_ = 0;
  viewport()->update();
}

void TWideEdit::SelectWordAt(int index) {
  const int count = GetCharCount();
  if (count == 0) return;
  // The index names a unit here, not a gap between units, so the last valid one is count - 1.
  index = std::clamp(index, 0, count - 1);
  if (TWideArea::IsSeparator(area_.Text()[static_cast<std::size_t>(index)])) {
    SetSelection(index, index + 1);
    return;
  }
  // Searching back from index + 1 keeps the start within this word even when index is its first
  // unit.
  SetSelection(area_.PrevWordBoundary(index + 1), area_.NextWordBoundary(index));
}

WideString TWideEdit::GetSelText() const {
  if (!HasSelection()) return WideString();
  return area_.Text().substr(static_cast<std::size_t>(GetSelStart()), static_cast<std::size_t>(GetSelLength()));
}

AnsiString TWideEdit::GetSelAnsiText() const { return area_.Language().ToAnsi(GetSelText()); }

// The end is exclusive, one past the last selected unit. Both results are set only when true is
// returned; an unfocused editor with HideSelection draws none.
bool TWideEdit::DrawnSelection(int& start, int& end) const {
  if (!HasSelection() || (!hasFocus() && HideSelection)) return false;
  start = GetSelStart();
  end = GetSelLast() + 1;
  return true;
}

// ---- editing ---------------------------------------------------------------------------------

void TWideEdit::TypeText(const WideString& text) {
  if (ReadOnly) return;
  // Text that would pass the limit is refused whole: with 9 units of 10 in use, a line break of
  // two is not entered.
  if (MaxLength > 0 && GetCharCount() + static_cast<int>(text.size()) > MaxLength) {
    QApplication::beep();
    return;
  }
  // Saved before the selection goes, so the deletion and the typed text form one step; the
  // SaveUndo inside DeleteSelection then finds the state present and keeps it.
  SaveUndo();
  if (HasSelection())
    DeleteSelection();
  else
    ClearSelection();
  // Read only now, because deleting the selection moves the caret.
  const int at = caretIndex_;
  area_.InsertText(at, text);
  SetCaretIndex(at + static_cast<int>(text.size()));
}

// Does not look at ReadOnly, so the caller must. The caret moves to the start first, so that it
// never stands behind the shortened text.
void TWideEdit::DeleteSelection() {
  if (!HasSelection()) return;
  SaveUndo();
  const int start = GetSelStart();
  const int length = GetSelLength();
  SetCaretIndex(start);
  area_.DeleteChars(start, length);
  ClearSelection();
}

void TWideEdit::DeleteBackward() {
  if (ReadOnly) return;
  SaveUndo();
  if (HasSelection()) {
    DeleteSelection();
    return;
  }
  StopBlink();
  // The caret moves first, and the units it passed, now behind it, are deleted. A cluster of two
  // units from 3 to 5 goes as a whole, leaving the caret at 3.
  const int steps = CharLeft();
  area_.DeleteChars(caretIndex_, steps);
  StartBlink();
}

void TWideEdit::DeleteForward() {
  if (ReadOnly) return;
  SaveUndo();
  if (HasSelection()) {
    DeleteSelection();
    return;
  }
  StopBlink();
  const int at = caretIndex_;
  // The caret stays put, so the length is the distance to the next stop, again a whole cluster.
  const int steps = area_.NextCaretStop(at) - at;
  area_.DeleteChars(at, steps);
  StartBlink();
}

void TWideEdit::CopyToClipboard() {
  TWideClipboard& clipboard = WideClipboard();
  clipboard.Clear();
  if (!HasSelection()) return;
  // Both forms are offered, the ANSI one converted by the area's language for programs that cannot
  // take the wide one.
  clipboard.SetAsText(GetSelAnsiText());
  clipboard.SetAsWideText(GetSelText());
}

void TWideEdit::CutToClipboard() {
  if (ReadOnly) return;
  CopyToClipboard();
  DeleteSelection();
}

bool TWideEdit::CanPaste() const { return !ReadOnly && WideClipboard().HasAnyText(); }

void TWideEdit::PasteFromClipboard() {
  if (ReadOnly) return;
  TWideClipboard& clipboard = WideClipboard();
  if (HasSelection()) DeleteSelection();
  WideString text;
  // The wide form is preferred, as the ANSI form can hold only the characters of one code page.
  if (clipboard.HasWideText())
    text = clipboard.GetAsWideText();
  else if (clipboard.HasText())
    text = area_.Language().ToWide(clipboard.GetAsText());
  if (text.empty()) return;
  // If a selection was just deleted, the state saved before that stays, so one Undo brings the
  // replaced text back.
  SaveUndo();
  const int at = caretIndex_;
  area_.InsertText(at, text);
  SetCaretIndex(at + static_cast<int>(text.size()));
}

// Keeps the oldest state until the step is closed: three letters typed in a row are undone
// together. After closing, the next edit drops that state and stores a new one, so there is a
// single level.
void TWideEdit::SaveUndo() {
  if (undoClosed_) DiscardUndo();
  if (undo_) return;
  undo_ = TWideEditState{caretIndex_, selecting_, selAnchor_, selEnd_, area_.Text()};
}

void TWideEdit::DiscardUndo() {
  undo_.reset();
  undoClosed_ = false;
}

void TWideEdit::Undo() {
  if (!undo_) return;
  // A copy, since DiscardUndo destroys the stored state. The text being replaced is saved in turn,
  // so a second Undo works as redo.
  const TWideEditState state = *undo_;
  DiscardUndo();
  SaveUndo();  // what is there now becomes the step back
  StopBlink();
  area_.SetText(state.Text);
  selecting_ = state.Selecting;
  selAnchor_ = std::min(state.SelAnchor, GetCharCount());
  selEnd_ = std::min(state.SelEnd, GetCharCount());
  caretIndex_ = -1;  // the restored caret is always applied
  SetCaretIndex(state.CaretIndex);
  StartBlink();
  // Closed at once, so the next edit starts a step of its own instead of joining the state just
  // saved.
  CloseUndo();
}

// ---- the caret's blinking --------------------------------------------------------------------

void TWideEdit::StartBlink() {
  // Without focus no timer runs; the visible flag may still be set, as paintEvent tests the focus
  // too.
  if (hasFocus()) caretTimer_.start();
  caretVisible_ = true;
  viewport()->update();
}

void TWideEdit::StopBlink() {
  caretTimer_.stop();
  caretVisible_ = false;
  viewport()->update();
}

// ---- the menu --------------------------------------------------------------------------------

void TWideEdit::ShowContextMenu(int x, int y) {
  // Frees the previous menu before the new one is built; the assignment alone would do so only
  // afterwards.
  contextMenu_.reset();
  contextMenu_ = std::make_unique<TGsPopupMenu>(this);
  TGsPopupMenu& menu = *contextMenu_;
  menu.AddItem(LoadResString(SEditUndo), "", [this] { Undo(); }, CanUndo());
  menu.AddSeparator();
  menu.AddItem(LoadResString(SEditCut), "", [this] { CutToClipboard(); }, CanCut());
  menu.AddItem(LoadResString(SEditCopy), "", [this] { CopyToClipboard(); }, CanCopy());
  menu.AddItem(LoadResString(SEditPaste), "", [this] { PasteFromClipboard(); }, CanPaste());
  menu.AddItem(LoadResString(SEditDelete), "", [this] {
    // Tested again here because DeleteSelection itself does not check it.
    if (!ReadOnly) DeleteSelection();
  }, CanCut());
  menu.AddSeparator();
  menu.AddItem(LoadResString(SEditSelectAll), "", [this] { SelectAll(); });
  menu.PopupAt(viewport(), x, y);
}

// ---- events ----------------------------------------------------------------------------------

QPoint TWideEdit::AreaPoint(const QPoint& point) const {
  // The inverse of the shift in paintEvent. With margins 4 and 1, lines of 16 and three lines
  // scrolled away, the point (10, 5) becomes (6, 52).
  return QPoint(point.x() - marginX_, point.y() + area_.LineHeight() * VertPos() - marginY_);
}

void TWideEdit::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // AltGr arrives as Ctrl with Alt on Windows, so such combinations must go on to be typed as
  // characters.
  if (ctrl && !(event->modifiers() & Qt::AltModifier)) {
    switch (event->key()) {
      case Qt::Key_C: CopyToClipboard(); return;
      case Qt::Key_V: PasteFromClipboard(); return;
      case Qt::Key_X: CutToClipboard(); return;
      case Qt::Key_Z:
        if (!ReadOnly) Undo();
        return;
      default: break;
    }
  }
  // Done before the key acts, so the anchor is the position the caret leaves. TypeText ends an
  // empty selection again, so a capital letter does not become selected.
  if (shift && !selecting_) StartSelection();
  bool movement = false;
  switch (event->key()) {
    case Qt::Key_Backspace: DeleteBackward(); break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      if (WantTabs() || ctrl) TypeText(u"\t");
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!WantReturns && !ctrl) {
        // An ignored key goes on to the parent, so a dialog can react to Enter.
        event->ignore();
        return;
      }
      TypeText(NewLineText(NewLine));
      break;
    case Qt::Key_PageUp: {
      movement = true;
      const int page = GetVertPageBefore(VertPos());
      if (caretLine_ > page - 1)
        ClickAtLineTop(caretLine_ - (page - 1));
      else
        CaretToStart();
      break;
    }
    case Qt::Key_PageDown: {
      movement = true;
      const int page = GetVertPageAfter(VertPos());
      if (caretLine_ < GetLineCount() - (page - 1) && caretLine_ + page - 1 < GetLineCount())
        ClickAtLineTop(caretLine_ + page - 1);
      else
        CaretToEnd();
      break;
    }
    case Qt::Key_End:
      movement = true;
      // Text typed after the caret was moved away becomes an undo step of its own.
      CloseUndo();
      if (ctrl)
        CaretToEnd();
      else
        LineEnd();
      break;
    case Qt::Key_Home:
      movement = true;
      CloseUndo();
      if (ctrl)
        CaretToStart();
      else
        LineStart();
      break;
    case Qt::Key_Left:
      movement = true;
      CloseUndo();
      if (ctrl)
        WordLeft();
      else if (caretIndex_ == 0)
        CaretToStart();
      else
        CharLeft();
      break;
    case Qt::Key_Right:
      movement = true;
      CloseUndo();
      if (ctrl)
        WordRight();
      else if (caretIndex_ >= GetCharCount())
        CaretToEnd();
      else
        CharRight();
      break;
    case Qt::Key_Up:
      if (caretLine_ == 0) return;
      movement = true;
      ClickAtLineTop(caretLine_ - 1);
      break;
    case Qt::Key_Down:
      if (caretLine_ >= GetLineCount() - 1) return;
      movement = true;
      ClickAtLineTop(caretLine_ + 1);
      break;
    case Qt::Key_Delete: DeleteForward(); break;
    default: {
      const QString typed = event->text();
      const bool printable =
          !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F; });
      if (!printable || (ctrl && !(event->modifiers() & Qt::AltModifier))) {
        TMyScrollControl::keyPressEvent(event);
        return;
      }
      // An unwanted space is dropped here and does not reach the base class.
      if (typed == QStringLiteral(" ") && !WantSpaces) break;
      TypeText(FromQString(typed));
      break;
    }
  }
  // A move without Shift ends the selection; with Shift its free end follows the caret.
  if (movement && selecting_ && !shift) ClearSelection();
  if (selecting_ && shift) {
    selEnd_ = caretIndex_;
    viewport()->update();
  }
}

void TWideEdit::mousePressEvent(QMouseEvent* event) {
  TMyFocusControlBase<QAbstractScrollArea>::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // The order matters: the old selection goes, the caret moves to the click, and only then is the
  // new anchor taken from it.
  ClearSelection();
  const QPoint point = AreaPoint(event->position().toPoint());
  ClickAt(point.x(), point.y());
  StartSelection();
  mouseSelecting_ = true;
  viewport()->update();
}

void TWideEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = AreaPoint(event->position().toPoint());
  if (const TWideChar* c = area_.CharAt(point.x(), point.y())) SelectWordAt(c->Index);
  // Dragging on after a double click changes only the free end, so the selection still begins at
  // the word's start.
  mouseSelecting_ = true;
}

void TWideEdit::mouseMoveEvent(QMouseEvent* event) {
  if (!mouseSelecting_) return;
  const QPoint point = AreaPoint(event->position().toPoint());
  ClickAt(point.x(), point.y());
  selEnd_ = caretIndex_;
  viewport()->update();
}

void TWideEdit::mouseReleaseEvent(QMouseEvent* event) {
  TMyScrollControl::mouseReleaseEvent(event);
  mouseSelecting_ = false;
  // The menu opens in viewport coordinates, so the point is not converted by AreaPoint.
  if (event->button() == Qt::RightButton) ShowContextMenu(event->position().toPoint().x(), event->position().toPoint().y());
}

void TWideEdit::focusInEvent(QFocusEvent* event) {
  TMyFocusControlBase<QAbstractScrollArea>::focusInEvent(event);
  // AutoIme has an effect only together with AutoKeyboard, and only for Far Eastern languages.
  if (AutoKeyboard) {
    area_.Language().ActivateKeyboard();
    if (AutoIme && area_.Language().IsFarEast()) ime_.OpenIme();
  }
  StartBlink();
}

void TWideEdit::focusOutEvent(QFocusEvent* event) {
  TMyFocusControlBase<QAbstractScrollArea>::focusOutEvent(event);
  StopBlink();
}

void TWideEdit::changeEvent(QEvent* event) {
  TMyFocusControlBase<QAbstractScrollArea>::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateMetrics();
  if (event->type() == QEvent::LayoutDirectionChange) area_.SetMirrored(layoutDirection() == Qt::RightToLeft);
}

void TWideEdit::resizeEvent(QResizeEvent* event) {
  TMyScrollControl::resizeEvent(event);
  area_.SetWidth(ClientWidth() - 2 * marginX_);
  area_.SetHeight(ClientHeight());
  // A new width changes where lines wrap, so they are laid out after both sizes are set.
  area_.LayoutLines();
}

void TWideEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString& commit = event->commitString();
  if (!commit.isEmpty() && !ReadOnly) {
    // The whole composition is one step of its own.
    CloseUndo();
    TypeText(FromQString(commit));
    CloseUndo();
  }
  const QString& preedit = event->preeditString();
  // Placed only when a composition begins, so it does not wander while it grows. Japanese starts
  // on the caret's own line, others 4 pixels below it: a caret at 32 with lines of 16 gives 52.
  // The preedit text never enters the area; paintEvent only draws it.
  if (preedit_.isEmpty() && !preedit.isEmpty()) {
    const int y = area_.Language().LanguageId() == kJapanese ? caretY_ : caretY_ + area_.LineHeight() + 4;
    ime_.SetCompositionPos(caretX_, y, font());
  }
  if (!preedit_.isEmpty() && preedit.isEmpty()) ime_.ResetComposition();
  preedit_ = preedit;
  viewport()->update();
  event->accept();
}

QVariant TWideEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  const int offset = area_.LineHeight() * VertPos();
  const QPoint viewportOrigin = viewport()->geometry().topLeft();
  switch (query) {
    case Qt::ImEnabled: return !ReadOnly;
    case Qt::ImCursorRectangle: {
      QPoint at(caretX_, caretY_);
      if (ime_.CompositionPlaced()) at = ime_.CompositionPos();
      // Turns text coordinates into those of the whole widget: margins added, scrolled lines
      // subtracted, then the viewport's own origin added.
      return QRect(viewportOrigin + QPoint(at.x() + marginX_, at.y() - offset + marginY_), QSize(1, area_.LineHeight()));
    }
    case Qt::ImFont: return font();
    case Qt::ImCursorPosition: return caretIndex_;
    case Qt::ImAnchorPosition: return HasSelection() ? selAnchor_ : caretIndex_;
    case Qt::ImSurroundingText: return ToQString(area_.Text());
    case Qt::ImCurrentSelection: return ToQString(GetSelText());
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    default: return TMyScrollControl::inputMethodQuery(query);
  }
}

void TWideEdit::paintEvent(QPaintEvent*) {
  QPainter canvas(viewport());
  canvas.fillRect(viewport()->rect(), palette().color(QPalette::Base));
  canvas.setFont(font());
  area_.DrawLines(canvas);
  const int offset = area_.LineHeight() * VertPos();
  const int x = caretX_ + marginX_;
  const int y = caretY_ - offset + marginY_;
  int caretX = x;
  if (!preedit_.isEmpty()) {
    // The composition, underlined, at the caret.
    QTextLayout layout(preedit_, font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Only one line is created, so its width is made large enough that the composition does not
    // wrap.
    line.setLineWidth(1.0e6);
    layout.endLayout();
    QTextLayout::FormatRange range;
    range.start = 0;
    range.length = static_cast<int>(preedit_.size());
    range.format.setFontUnderline(true);
    // Covers the text beneath the composition, which is drawn over it and not inserted; the caret
    // then moves to its end.
    canvas.fillRect(QRect(x, y, static_cast<int>(line.naturalTextWidth()) + 1, area_.LineHeight()), palette().color(QPalette::Base));
    canvas.setPen(palette().color(QPalette::Text));
    layout.draw(&canvas, QPointF(x, y), {range});
    caretX = x + static_cast<int>(line.naturalTextWidth());
  }
  if (hasFocus() && caretVisible_) {
    canvas.setPen(palette().color(QPalette::Text));
    canvas.drawLine(caretX, y, caretX, y + area_.LineHeight() - 1);
  }
  if (area_.Debug()) {
    QFont small = font();
    small.setPointSize(8);
    canvas.setFont(small);
    canvas.setPen(QColor(0xFF, 0, 0));
    const int h = QFontMetrics(small).height();
    // A line-break character is written as # and a number: its code when withCodes is set, so CR
    // LF reads #13#10, otherwise 1 or 0 for its IsLineBreak flag.
    auto marked = [this](bool withCodes) {
      QString out;
      for (int i = 0; i < GetCharCount(); ++i) {
        const TWideChar& c = area_.GetChar(i);
        if (c.Char == u'\r' || c.Char == u'\n')
          out += QStringLiteral("#") + QString::number(withCodes ? c.Char : (c.IsLineBreak ? 1 : 0));
        else
          out += QChar(c.Char);
      }
      return out;
    };
    const QStringList names = {"CaretPos", "CaretIndex", "LineCount", "LineBreak", "Text"};
    const QStringList values = {QString("[%1.%2]").arg(caretColumn_).arg(caretLine_),
                                QString("%1 (%2)").arg(caretIndex_).arg(caretAtLineEnd_ ? 1 : 0),
                                QString::number(GetLineCount()), marked(false), marked(true)};
    // Rows are stacked upwards from the bottom: a height of 200, rows of 12 and a margin of 1 put
    // the first at 175 and the next at 163. Names and values pair by index, so both lists must
    // stay equally long.
    int top = viewport()->height() - 2 * h - marginY_;
    for (qsizetype i = 0; i < names.size(); ++i, top -= h) {
      canvas.drawText(QPoint(marginX_, top + QFontMetrics(small).ascent()), names[i] + ":");
      canvas.drawText(QPoint(marginX_ + 80, top + QFontMetrics(small).ascent()), values[i]);
    }
  }
}

}  // namespace gs
