// Typing in the grid: the in-place editor over the current cell, the rules
// for read-only cells, the length limits of a row and the single-cell
// clipboard.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>

#include <map>

#include "editor/grid/grid_cell_edit.h"
#include "editor/grid/grid_events.h"
#include "editor/grid/grid_search_dialogs.h"
#include "editor/grid/grid_search_params.h"
#include "editor/grid/grid_selection.h"
#include "editor/grid/grid_value_list.h"
#include "editor/grid/translation_grid.h"
#include "foundation/code_pages.h"
#include "platform/dialog_registry.h"
#include "project/document/document.h"
#include "project/document/undo.h"
#include "project/model/rows.h"
#include "project/model/typed_fields.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// Maps each shown document to the grid that shows it. The map holds plain pointers and owns
// neither side, so an entry has to go before its grid does. Being a local static, it is built on
// the first call.
std::map<const TDocument*, TGrid*>& ShownDocuments() {
  static std::map<const TDocument*, TGrid*> grids;
  return grids;
}

// Removes each entry that leads to this grid. Erasing invalidates the iterator, so the loop
// carries on from the one erase returns and steps forward by itself only when it keeps an entry.
void ForgetGrid(TGrid* grid) {
  auto& grids = ShownDocuments();
  for (auto it = grids.begin(); it != grids.end();) it = it->second == grid ? grids.erase(it) : std::next(it);
}

}  // namespace

// Returns null when no grid has registered the document.
TGrid* GridOfDocument(const TDocument* document) {
  auto& grids = ShownDocuments();
  const auto it = grids.find(document);
  return it == grids.end() ? nullptr : it->second;
}

// The old entry goes first, so a grid is registered for at most one document; null just
// unregisters it. If another grid already held the new document, this one takes its place.
void TGrid::ShowsDocument(TDocument* document) {
  ForgetGrid(this);
  if (document) ShownDocuments()[document] = this;
}

// Creates the helpers and child widgets that the editing methods below use without a null check,
// so it has to run before any of them.
void TGrid::InitEditing() {
  selection_ = std::make_unique<TGridSelection>(*this);
  searchParams_ = std::make_unique<TGridSearchParams>();
  // The Qt dialogs unless a program or a test installed its own.
  if (!GridSearchDialogs().Find) InstallGridSearchDialogs();
  // The editor and the button are children of the viewport, so they are placed in the same
  // coordinates as the cells. The drop list is a child of the grid itself and is not clipped to
  // the viewport.
  editor_ = new TCellEdit(*this, viewport());
  editor_->hide();
  cellButton_ = new TCellButton(*this, viewport());
  cellButton_->hide();
  dropList_ = new TCellList(*this, this);
  dropList_->hide();
  // Passes typing on to the cell. The two conditions keep out changes made by the program:
  // BeginEdit fills the editor before showing it, and EndEdit and CancelEdit clear it after
  // editing_ is reset.
  editor_->OnChange = [this](TWideEdit*) {
    if (editing_ && editor_->isVisible()) SetCellText(editor_->GetText());
  };
  // The undo event is built while the column is still visible, and only then is the column hidden.
  OnHideColumn = [this](TGridCol& column) {
    if (document_) document_->UndoStack().Push(std::make_unique<TColumnHideEvent>(column));
    column.SetVisible(false);
  };
  // Only records the two widths for undo; the width itself is not set here.
  OnColumnResize = [this](TGridCol& column, int newWidth, int oldWidth) {
    if (document_) document_->UndoStack().Push(std::make_unique<TColumnResizeEvent>(column, newWidth, oldWidth));
  };
}

// Without this, GridOfDocument could hand out a pointer to a destroyed grid.
TGrid::~TGrid() { ForgetGrid(this); }

// ---- the editor -------------------------------------------------------------------------------

TCellEdit::TCellEdit(TGrid& grid, QWidget* parent) : TWideEdit(parent), grid_(grid) {
  // These are starting values; BeginEdit sets the returns, tabs, font, length limit and numeric
  // mode again for each cell.
  setObjectName(QStringLiteral("CellEdit"));
  SetBorderSingle(false);
  AutoIme = true;
  WantReturns = true;
  SetWantTabs(false);
  setFocusPolicy(Qt::ClickFocus);
  SetScrollBars(ssVertical);
  QPalette p = palette();
  p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));  // the info background
  setPalette(p);
}

// Judges a single character without its neighbours. With a comma as separator, "-", "5" and ","
// pass in nmDecimal, while nmInteger refuses the comma and both refuse a letter.
bool TCellEdit::AcceptsChar(TCellNumericMode mode, char16_t c, char16_t decimalSeparator) {
  if (mode == nmText) return true;
  if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-') return true;
  return mode == nmDecimal && c == decimalSeparator;
}

// Leaves the editor with a key that the grid should handle. The edit is ended first, so the grid
// receives the key with no edit open. The original event is accepted so that Qt does not also pass
// it up to the parent widgets.
void TCellEdit::Exit(QKeyEvent* event) {
  grid_.EndEdit(true);
  QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
  QApplication::sendEvent(&grid_, &copy);
  event->accept();
}

// Decides whether a key belongs to the text or to the grid. Keys that would move the caret out of
// the text end the edit and go to the grid, and typed characters must pass the numeric filter.
// Whatever is left goes to the base class.
void TCellEdit::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // A bar that has nowhere to scroll counts as none.
  const bool bar = verticalScrollBar()->isVisible() && verticalScrollBar()->maximum() > 0;
  const bool firstLine = CaretLine() == 0;
  const bool lastLine = CaretLine() >= GetLineCount() - 1;
  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      if (!WantTabs() && !ctrl) return Exit(event);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter stores the text and moves down a row, unless the cell's text has line breaks or Ctrl
      // is held; then the base class gets the key.
      if (!WantReturns && !ctrl) {
        grid_.EndEdit(true);
        grid_.NextRow();
        event->accept();
        return;
      }
      break;
    case Qt::Key_Escape:
      grid_.CancelEdit(true);
      event->accept();
      return;
    case Qt::Key_Left:
      // Left leaves only from the very start of the text, and Right below only from its end. While
      // the text can be scrolled, both stay in the editor.
      if (firstLine && CaretIndex() == 0 && !bar) return Exit(event);
      break;
    case Qt::Key_Up:
      // Ctrl+Up and Ctrl+Down leave from any line, even when the text scrolls.
      if (ctrl || (firstLine && !bar)) return Exit(event);
      break;
    case Qt::Key_Right:
      if (lastLine && CaretIndex() >= GetCharCount() && !bar) return Exit(event);
      break;
    case Qt::Key_Down:
      if (ctrl || (lastLine && !bar)) return Exit(event);
      break;
    default: break;
  }
  const QString text = event->text();
  // Control characters such as backspace (8) have codes below 32 and skip the filter, so editing
  // keys still work in numeric cells. One refused character rejects the whole input.
  if (!ctrl && !text.isEmpty() && text.front().unicode() >= 32) {
    const char16_t separator = static_cast<char16_t>(QLocale().decimalPoint().at(0).unicode());
    for (QChar c : text)
      if (!AcceptsChar(NumericMode, static_cast<char16_t>(c.unicode()), separator)) {
        QApplication::beep();
        event->accept();
        return;
      }
  }
  TWideEdit::keyPressEvent(event);
}

void TCellEdit::focusOutEvent(QFocusEvent* event) {
  TWideEdit::focusOutEvent(event);
  // Hiding the editor at the end of an edit takes its focus too; only a
  // loss from elsewhere ends the edit here.
  if (grid_.IsEditing() && isVisible()) grid_.CommitEdit(true);
}

// ---- which cells can be written ---------------------------------------------------------------

bool TGrid::IsCellReadOnly(int col, int row) const {
  TGridCol* column = GetColumn(col);
  if (!column || !document_ || row < 0 || row >= GetRowCount()) return true;
  const TGridRow& gridRow = rows_[static_cast<std::size_t>(row)];
  if (column->IsReadOnly() || gridRow.IsDisabled() || document_->IsReadOnly()) return true;
  if (column->GetKind() == gkTranslation) {
    TTranslation* translation = column->GetTranslation(*gridRow.Row());
    if (translation && translation->IsHidden()) return true;
  }
  return false;
}

// In a translation column the field's own flags are returned as they are, without asking
// IsCellReadOnly. Other cells offer plain text editing or nothing.
int TGrid::GetCellCapabilities(int col, int row) const {
  TGridCol* column = GetColumn(col);
  if (column && column->GetKind() == gkTranslation && row >= 0 && row < GetRowCount())
    if (TField* field = column->GetField(rows_[static_cast<std::size_t>(row)])) return field->GetEditCapabilities();
  return IsCellReadOnly(col, row) ? 0 : efEditText;
}

// A cell without a field counts as plain text, so being writable is enough; a field must also
// allow text editing.
bool TGrid::CanEdit(int col, int row) const {
  if (IsCellReadOnly(col, row)) return false;
  TField* field = GetColumn(col)->GetField(rows_[static_cast<std::size_t>(row)]);
  return !field || (field->GetEditCapabilities() & efEditText);
}

bool TGrid::CellUsesClipboard(int col, int row) const {
  TGridCol* column = GetColumn(col);
  if (!column || row < 0 || row >= GetRowCount()) return false;
  TField* field = column->GetField(rows_[static_cast<std::size_t>(row)]);
  return !field || field->CanCopy();
}

// A cell outside the grid counts as empty, which also makes CanCopyCell refuse it.
bool TGrid::IsCellEmpty(int col, int row) const {
  TGridCol* column = GetColumn(col);
  if (!column || row < 0 || row >= GetRowCount()) return true;
  const TGridRow& gridRow = rows_[static_cast<std::size_t>(row)];
  if (TField* field = column->GetField(gridRow)) return field->IsEmpty();
  return column->GetText(gridRow).empty();
}

// ---- editing ----------------------------------------------------------------------------------

int TGrid::EditMaxLength(int modelMaxLength, int rowMaxChars, int rowMaxPixels, int averageCharWidth) {
  int length = modelMaxLength != 0 ? modelMaxLength : rowMaxChars;
  if (rowMaxPixels != 0 && averageCharWidth > 0) {
    const int k = rowMaxPixels / averageCharWidth;
    // The pixel limit only narrows a character limit there is.
    if (k != 0 && k < length) length = k;
  }
  return length;
}

// Opens the editor over the current cell and returns false if an edit is already open or the cell
// takes no text. With clear set the editor starts empty, but textBeforeEdit_ still keeps the old
// text for undo and cancel.
bool TGrid::BeginEdit(bool clear) {
  if (editing_ || !document_ || !CanEdit(currentCol_, currentRow_)) return false;
  TGridCol* column = GetCurrentColumn();
  TGridRow& row = rows_[static_cast<std::size_t>(currentRow_)];
  editing_ = true;
  textBeforeEdit_ = column->GetText(row);
  TField* native = row.Row()->GetNative();
  editor_->NumericMode = dynamic_cast<TFloatField*>(native)     ? nmDecimal
                         : dynamic_cast<TIntegerField*>(native) ? nmInteger
                                                                : nmText;
  QFont font(ToQString(column->GetCellFontName(row)));
  // Converts points to pixels at 96 dpi in whole numbers: 8 points give 768 / 72 = 10. The lower
  // bound matters because Qt does not accept a pixel size of 0.
  font.setPixelSize(std::max(column->GetCellFontSize(row) * 96 / 72, 1));
  editor_->setFont(font);
  if (const TLanguage* language = column->GetLanguage(row)) {
    // Keeps the low ten bits of the locale id, the primary language without its regional variant:
    // 0x0409 gives 0x009.
    editor_->GetLanguage().SetLanguage(static_cast<int>(language->GetLocaleId() & 0x3FF));
    editor_->GetLanguage().CodePage = language->GetCodePage();
    if (editor_->GetLanguage().Charset == 0) editor_->GetLanguage().Charset = 1;
  }

  // Resets what the previous cell left behind, since a cell without an edit model skips the block
  // below.
  editor_->MaxLength = 0;
  editor_->WantReturns = true;
  editor_->SetWantTabs(false);
  if (TField* model = column->GetEditModel(row)) {
    // The grid font has to be set on the canvas before measuring, as the average width turns the
    // row's pixel limit into characters.
    ApplyGridFont(measureCanvas_);
    const int average = measureCanvas_.GetTextMetrics().AveCharWidth;
    editor_->MaxLength = EditMaxLength(model->GetMaxChars(), row.Row()->GetMaxChars(), row.Row()->GetMaxPixels(),
                                       average);
    const WideString text = model->GetAsText();
    // Enter and Tab type into the cell only if the model text already holds a line break or a tab;
    // otherwise they leave the editor.
    editor_->WantReturns = text.find_first_of(u"\r\n") != WideString::npos;
    editor_->SetWantTabs(text.find(u'\t') != WideString::npos);
  }
  PlaceEditor();
  // The editor's changes reach the cell only once it shows.
  editor_->SetText(clear ? WideString() : textBeforeEdit_);
  editor_->show();
  editor_->CaretToEnd();
  editor_->setFocus();
  RepaintControl();
  return true;
}

// Does nothing unless editing_ is set, so BeginEdit sets it before calling. A column at 100 that
// is 60 wide puts the editor at 104 with a width of 52; the height is never less than one line of
// the editor's font.
void TGrid::PlaceEditor() {
  TGridCol* column = GetCurrentColumn();
  if (!editing_ || !column || currentRow_ < 0 || currentRow_ >= GetRowCount()) return;
  const TGridRow& row = rows_[static_cast<std::size_t>(currentRow_)];
  editor_->setGeometry(column->GetLeft() + 4, row.Top() + 2, std::max(column->GetWidth() - 8, 1),
                       std::max(row.TextHeight(), editor_->fontMetrics().height()));
}

// During an edit only a native field that updates while typing is written. For other rows the text
// waits in the editor until EndEdit, which resets editing_ before it calls here.
void TGrid::SetCellText(const WideString& text) {
  TGridCol* column = GetCurrentColumn();
  TGridRow* row = GetCurrentRow();
  if (!column || !row) return;
  if (editing_) {
    TField* native = row->Row()->GetNative();
    if (!native || !native->UpdatesWhileTyping()) return;
  }
  column->SetText(*row, text);
  row->InvalidateHeight();
  RepaintControl();
}

WideString TGrid::GetCellText() const {
  TGridCol* column = GetCurrentColumn();
  if (!column || currentRow_ < 0 || currentRow_ >= GetRowCount()) return {};
  return column->GetText(rows_[static_cast<std::size_t>(currentRow_)]);
}

AnsiString TGrid::GetCellAnsiText(int col, int row) const {
  TGridCol* column = GetColumn(col);
  if (!column || row < 0 || row >= GetRowCount()) return {};
  const TGridRow& gridRow = rows_[static_cast<std::size_t>(row)];
  const TLanguage* language = column->GetLanguage(gridRow);
  return WideToAnsiCP(column->GetText(gridRow), language ? language->GetCodePage() : 0);
}

// Closes the editor and stores its text. endingEdit_ blocks a second call that hiding the editor
// or writing the cell might set off.
void TGrid::EndEdit(bool focus) {
  if (!editing_ || endingEdit_) return;
  endingEdit_ = true;
  const WideString text = editor_->GetText();
  // The undo event takes the new text, the old text and the cell's position before the cell is
  // written.
  if (document_)
    document_->UndoStack().Push(std::make_unique<TGridEditEvent>(document_->GetSelectedNode() ? document_->GetSelectedNode() : node_,
                                                                 text, textBeforeEdit_, currentRow_, currentCol_));
  // Has to come before SetCellText, which would otherwise skip fields that do not update while
  // typing.
  editing_ = false;
  editor_->hide();
  editor_->Clear();
  if (text != textBeforeEdit_) {
    SetCellText(text);
    CellChanged();
  }
  endingEdit_ = false;
  if (focus && isVisible() && isEnabled()) setFocus();
  RepaintControl();
}

void TGrid::CancelEdit(bool focus) {
  if (!editing_ || endingEdit_) return;
  endingEdit_ = true;
  // Runs while editing_ is still set, so it restores just the fields that typing has already
  // changed; the others never received the new text.
  SetCellText(textBeforeEdit_);
  editing_ = false;
  editor_->hide();
  editor_->Clear();
  endingEdit_ = false;
  if (focus && isVisible() && isEnabled()) setFocus();
  RepaintControl();
}

// Starts an edit from a key pressed in the grid, replacing the old text. Backspace just opens an
// empty editor.
bool TGrid::BeginTypedEdit(const QString& text) {
  if (!BeginEdit(true)) return false;
  if (text != QStringLiteral("\b")) {
    // The first character passes the same filter as the rest.
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(editor_, &key);
  }
  return true;
}

// Acts only on the cell that is already current. A cell with efEllipsis opens its value dialog;
// otherwise the editor opens with the caret placed at the clicked point.
void TGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  int row = -1;
  int col = -1;
  if (document_ && event->button() == Qt::LeftButton &&
      CellAt(event->position().toPoint().x(), event->position().toPoint().y(), row, col) && row == currentRow_ &&
      col == currentCol_) {
    if (GetCellCapabilities(col, row) & efEllipsis) {
      EditValueDialog();
    } else if (BeginEdit(false)) {
      const QPoint at = editor_->mapFrom(viewport(), event->position().toPoint());
      editor_->ClickAt(at.x(), at.y());
    }
  }
  event->accept();
}

// ---- one cell and the clipboard ---------------------------------------------------------------

bool TGrid::CanCopyCell(int col, int row) const { return CellUsesClipboard(col, row) && !IsCellEmpty(col, row); }

bool TGrid::CanCutCell(int col, int row) const {
  return CellUsesClipboard(col, row) && !IsCellReadOnly(col, row) && CanCopyCell(col, row);
}

// A binary field needs an image on the clipboard, while other cells need text.
bool TGrid::CanPasteCell(int col, int row) const {
  if (!CellUsesClipboard(col, row) || IsCellReadOnly(col, row)) return false;
  TField* field = GetColumn(col)->GetField(rows_[static_cast<std::size_t>(row)]);
  if (field && field->IsBinary()) return Clipboard().HasFormat("image");
  return Clipboard().HasText();
}

// A field puts its own format on the clipboard; a cell without one is copied as wide text after
// the old contents are cleared.
void TGrid::CopyCell(int col, int row) {
  TGridCol* column = GetColumn(col);
  if (!column || row < 0 || row >= GetRowCount()) return;
  const TGridRow& gridRow = rows_[static_cast<std::size_t>(row)];
  if (TField* field = column->GetField(gridRow)) {
    field->CopyToClipboard();
  } else {
    Clipboard().Clear();
    Clipboard().SetAsWideText(column->GetText(gridRow));
  }
  if (document_) document_->ClipboardChanged();
}

// A field reads the clipboard itself. Otherwise wide text is preferred, and narrow text is
// converted only when there is none.
void TGrid::PasteCell(int col, int row) {
  if (IsCellReadOnly(col, row)) return;
  TGridCol* column = GetColumn(col);
  TGridRow& gridRow = rows_[static_cast<std::size_t>(row)];
  if (TField* field = column->GetField(gridRow))
    field->PasteFromClipboard();
  else
    column->SetText(gridRow, Clipboard().HasWideText() ? Clipboard().GetAsWideText()
                                                       : AnsiToWideCP(Clipboard().GetAsText(), 0));
  CellWritten(row);
}

// Copies first, because clearing would destroy the value to be copied.
void TGrid::CutCell(int col, int row) {
  if (IsCellReadOnly(col, row)) return;
  CopyCell(col, row);
  ClearCell(col, row);
}

void TGrid::ClearCell(int col, int row) {
  if (IsCellReadOnly(col, row)) return;
  GetColumn(col)->ClearCell(rows_[static_cast<std::size_t>(row)]);
  // The row's height may depend on the text just removed, so it must be worked out again.
  rows_[static_cast<std::size_t>(row)].InvalidateHeight();
  RepaintControl();
}

// Reports a direct write to the row object and drops the cached height. It does not repaint.
void TGrid::CellWritten(int row) {
  if (row < 0 || row >= GetRowCount()) return;
  rows_[static_cast<std::size_t>(row)].Row()->Changed();
  rows_[static_cast<std::size_t>(row)].InvalidateHeight();
}

}  // namespace gs
