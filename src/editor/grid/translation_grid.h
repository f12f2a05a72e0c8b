// The translation grid: an owner-drawn scrolling control that shows the rows
// of one project node (and of its descendants that are not transient), one
// line per row and one column per visible grid column. It loads, filters and
// sorts the rows, lays out columns across the client width and measures only
// the rows it shows, paints cells with the rows' typed values, moves the
// current cell by keyboard and mouse and resizes columns by their borders.
// The document view binds it: SetDocument, then SetNode whenever the tree
// selection changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "editor/grid/grid_columns.h"
#include "editor/grid/grid_filter.h"
#include "editor/grid/painter_canvas.h"
#include "uikit/control_bases.h"

namespace gs {

class TDocument;
class TLanguage;
class TNode;
class TRow;
class TGsPopupMenu;
class IPagePrinter;
class TCellEdit;
class TCellButton;
class TCellList;
class TGridSelection;
class TGridSearchParams;

enum TGridOption : std::uint8_t {
  goAutoIme,
  goAutoKeyboard,
  goHideSelection,
  goShowGraphicName,
  goShowHidden,
  goShowHint,
  goShowRowStatus,
  goMarkLong
};
// Every option but "Hide selection".
constexpr std::uint8_t kDefaultGridOptions = 0xFB;
constexpr int kDefaultLongThreshold = 30;
// The fewest pixels a column keeps while a border is dragged.
constexpr int kGridMinColumnWidth = 15;

// What the grid keeps in the view settings.
struct TGridSettings {
  WideString FontName = u"Arial";
  int FontSize = 10;
  std::uint8_t Options = kDefaultGridOptions;
  int LongThreshold = kDefaultLongThreshold;
  bool operator==(const TGridSettings&) const = default;
};

// What the grid keeps in the project's desktop file.
struct TGridDesktopState {
  struct TColumn {
    std::string Name;  // a fixed column's class name, or a language's full locale code
    int Width = 100;
  };
  std::vector<TColumn> Columns;
  std::vector<TColumn> Languages;
  int CurrentCol = 0;
  WideString CurrentRowPath;
  TGridFilter Filter;
};

// One shown row. Kept compact: a node may show a million of them.
class TGridRow {
 public:
  TGridRow(TRow* row, int index) : row_(row), index_(index) {}
  TRow* Row() const { return row_; }
  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }
  int Top() const { return top_; }
  void SetTop(int top) { top_ = top; }
  bool IsMeasured() const { return measured_; }
  int TextHeight() const { return textHeight_; }
  void SetTextHeight(int height) {
    textHeight_ = height;
    measured_ = true;
  }
  void InvalidateHeight() { measured_ = false; }

  bool IsDisabled() const;
  bool HasCurrentValue() const;

 private:
  TRow* row_;
  int index_;
  int top_ = 0;
  int textHeight_ = 0;
  bool measured_ = false;
};

// A column resize by the mouse.
struct TGridSizing {
  TGridCol* Column = nullptr;
  bool Active = false;
  int Margin = 5;
  int MinX = 0;
  int MaxX = 0;
  int GrabOffset = 0;
  int StartX = 0;
  int CurrentX = 0;
  int OldWidth = 0;
  int NewWidth = 0;
};

// The grid that shows a document (nullptr for none): grid events find it
// there every time they run.
class TGrid;
TGrid* GridOfDocument(const TDocument* document);

class TGrid : public TMyScrollControl {
 public:
  explicit TGrid(QWidget* parent = nullptr);
  ~TGrid() override;

  // ---- binding ----
  TDocument* GetDocument() const { return document_; }
  void SetDocument(TDocument* document);
  TNode* GetNode() const { return node_; }
  void SetNode(TNode* node);
  void LoadRows();
  void Reload();
  void SuspendReload() { reloadSuspended_ = true; }
  void ResumeReload();
  bool IsReloadSuspended() const { return reloadSuspended_; }
  void ApplyFilter();
  void DefaultFilter();
  TGridFilter& Filter() { return filter_; }
  const TGridFilter& Filter() const { return filter_; }
  // Forgets every measured height and repaints.
  void Relayout();
  void RowChanged(const TRow& row);
  // After the document's languages changed: one translation column per
  // language, then the column list rebuilt.
  void LanguagesChanged();

  // ---- what the document asks of its view's grid ----
  // The document view forwards the grid half of IDocumentView here, each
  // call as it stands.
  void PostEdit() { CommitEdit(false); }
  void RefreshGrid() { Relayout(); }
  void ReloadGrid() { Reload(); }
  void UpdateGridColumns() { LanguagesChanged(); }
  void SwitchLanguage(int oldIndex, int newIndex);
  WideString GetCurrentRowContext() const;
  int FindRowByContext(const WideString& context) { return LocateRowByPath(context); }
  int FindRow(const TRow& row) { return LocateRow(row); }
  void SelectColumnOfKind(int kind) { FocusColumnKind(kind); }

  // ---- columns ----
  void RebuildColumns();
  void SuspendLayout() { layoutEnabled_ = false; }
  void ResumeLayout();
  bool IsLayoutEnabled() const { return layoutEnabled_; }
  void SwapLanguageColumn(TLanguage* oldLanguage, TLanguage* newLanguage);
  void ResetColumnWidths();
  void ResizeColumn(TGridCol& column, int width);
  void LayoutColumns(int first, int x0);
  int GetColumnCount() const { return static_cast<int>(visibleColumns_.size()); }
  TGridCol* GetColumn(int index) const;
  int GetFixedColumnCount() const { return static_cast<int>(columns_.size()); }
  TGridCol* GetFixedColumn(int index) const { return columns_.at(static_cast<std::size_t>(index)).get(); }
  TGridCol* FindColumnByClassName(std::string_view className) const;
  int GetTranslationColumnCount() const { return static_cast<int>(translationColumns_.size()); }
  TTranslationCol* GetTranslationColumn(int index) const {
    return translationColumns_.at(static_cast<std::size_t>(index)).get();
  }
  TTranslationCol* FindLanguageColumn(const TLanguage* language) const;
  int GetVisibleTranslationColumnCount() const;
  TTranslationCol* FindTranslationColumn(const AnsiString& localeCode) const;
  TGridCol* FindColumnKind(int kind) const;
  bool FocusColumnKind(int kind);
  // Called by a column whose sorting changed.
  void SortingChanged(TGridCol& column);
  TGridCol* GetSortColumn() const { return sortColumn_; }

  // ---- rows and the current cell ----
  int GetRowCount() const { return static_cast<int>(rows_.size()); }
  TGridRow& GetRow(int index) { return rows_.at(static_cast<std::size_t>(index)); }
  const TGridRow& GetRow(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
  int GetCurrentColIndex() const { return currentCol_; }
  int GetCurrentRowIndex() const { return currentRow_; }
  TGridCol* GetCurrentColumn() const { return GetColumn(currentCol_); }
  TGridRow* GetCurrentRow();
  void SetCurrentCol(int index);
  void SetCurrentRow(int index);
  void NextRow();
  // Reports the current cell: its column hears CellEntered, then the
  // OnSelectCell and OnChange handlers run (nothing while layout waits).
  void CellChanged();
  int LocateRow(const TRow& row);
  int LocateRowByPath(const WideString& path);
  WideString GetContextPath(const TGridRow& row) const;
  // The document's current language index (-1 without one).
  int CurrentLanguageIndex() const;

  // ---- settings ----
  std::uint8_t GetOptions() const { return options_; }
  bool HasOption(TGridOption option) const { return (options_ >> option) & 1u; }
  void SetOptions(std::uint8_t options);
  int GetLongThreshold() const { return longThreshold_; }
  void SetLongThreshold(int threshold);
  const WideString& GetFontName() const { return fontName_; }
  int GetFontSize() const { return fontSize_; }
  void SetGridFont(const WideString& name, int size);
  // The locale whose keyboard the grid last asked for (0: the default).
  // Keyboard layouts belong to the desktop session here; the grid keeps
  // the locale so the input method can be told the cell's language.
  void ActivateKeyboardLanguage(std::uint32_t localeId);
  std::uint32_t KeyboardLanguage() const { return keyboardLanguage_; }
  void SaveSettings(TGridSettings& settings) const;
  void ApplySettings(const TGridSettings& settings);
  void SaveToDesktop(TGridDesktopState& desktop) const;
  void LoadFromDesktop(const TGridDesktopState& desktop);

  // ---- layout and hit testing ----
  int GetHeaderHeight();
  int GetGridLineHeight();
  int GetRowHeight(int index);
  int GetTextHeight(int index);
  void MeasureRow(TGridRow& row);
  void LayoutRows(int first, int count);
  int FirstShownRow() const { return VertPos(); }
  int GetRowScreenTop(int index);
  // The column whose header is under the point (nullptr for none).
  TGridCol* ColumnHeaderAt(int x, int y, bool headerOnly);
  // The row whose header is under the point (-1 for none).
  int RowHeaderAt(int x, int y, bool headerOnly);
  bool CellAt(int x, int y, int& row, int& col);
  // The column whose right border lies within the sizing margin of x in
  // the header row; nullptr for none.
  TGridCol* SizingColumnAt(int x, int y);
  const TGridSizing& Sizing() const { return sizing_; }

  // ---- what a column asks ----
  TPainterCanvas& MeasureCanvas() { return measureCanvas_; }
  // The grid font on a canvas.
  void ApplyGridFont(TCanvas& canvas) const;
  // The cell font of a column and row on a canvas.
  void ApplyCellFont(TCanvas& canvas, const TGridCol& column, const TGridRow& row) const;
  bool IsCellSelected(int row, int col) const;
  bool IsEditing() const { return editing_; }
  bool IsGridFocused() const;

  // ---- scrolling ----
  int GetVertCount() const override { return GetRowCount(); }
  int GetVertCurrent() const override { return currentRow_ < 0 ? 0 : currentRow_; }
  int GetVertPageBefore(int pos) const override;
  int GetVertPageAfter(int pos) const override;

  // Prints the shown rows, every visible column equally wide. Flag bit 0: a
  // page header with the project and the node; bit 1: page numbers.
  void Print(IPagePrinter& printer, int flags);

  // Paints the client area (without a document: nothing but the background).
  void PaintClient(QPainter& painter);

  std::function<void(TGrid&)> OnSelectCell;
  std::function<void(TGrid&)> OnChange;
  std::function<void(TGrid&)> OnSearch;
  // Fired when a mouse resize ends (column, new width, old width), before
  // the grid resizes the column; the document's undo records it there.
  std::function<void(TGridCol&, int, int)> OnColumnResize;
  // The header menu's Hide: when set it hides the column itself (recorded
  // for undo), else the column is simply hidden.
  std::function<void(TGridCol&)> OnHideColumn;

  // The header menu's Select All: the selection becomes the column from the
  // first to the last row.
  virtual void SelectColumn(TGridCol& column);
  // The whole grid.
  void SelectAll();
  // The row across all columns becomes the selection.
  void SelectRow(int row);

  // ---- cell editing ----
  bool IsCellReadOnly(int col, int row) const;
  // Bit 0 text in the cell, 1 a value list, 2 a dialog by the cell button,
  // 3 a dialog by the menu, 4 load and save by file.
  int GetCellCapabilities(int col, int row) const;
  bool CanEdit(int col, int row) const;
  bool CellUsesClipboard(int col, int row) const;
  bool IsCellEmpty(int col, int row) const;
  // Starts editing the current cell, emptied with clear; false when it cannot.
  bool BeginEdit(bool clear);
  // Stores the edit (recorded for undo, the status rules run once).
  void EndEdit(bool focus);
  // Puts the former text back; nothing is recorded.
  void CancelEdit(bool focus);
  // The edit ends with its text stored; nothing without an edit.
  void CommitEdit(bool focus) { EndEdit(focus); }
  void CancelEditing() {
    CancelEdit(false);
    CloseDropList(false);
  }
  void SetCellText(const WideString& text);
  WideString GetCellText() const;
  AnsiString GetCellAnsiText(int col, int row) const;
  void PlaceEditor();
  TCellEdit* Editor() const { return editor_; }
  // The value-list or dialog button at the right end of the current cell.
  void PlaceCellButton();
  TCellButton* CellButton() const { return cellButton_; }
  TCellList* DropList() const { return dropList_; }
  bool IsListOpen() const { return listOpen_; }
  void OpenDropList();
  // With apply the cell's value takes the list's choice.
  void CloseDropList(bool apply);
  void EditValueDialog();
  const WideString& TextBeforeEdit() const { return textBeforeEdit_; }
  // The character limit of an edit: the model's, narrowed by the pixel
  // limit over the average character width.
  static int EditMaxLength(int modelMaxLength, int rowMaxChars, int rowMaxPixels, int averageCharWidth);

  // ---- one cell and the clipboard (not recorded for undo) ----
  bool CanCopyCell(int col, int row) const;
  bool CanCutCell(int col, int row) const;
  bool CanPasteCell(int col, int row) const;
  void CopyCell(int col, int row);
  void CutCell(int col, int row);
  void PasteCell(int col, int row);
  void ClearCell(int col, int row);

  // ---- the selection and the clipboard ----
  TGridSelection& Selection() { return *selection_; }
  const TGridSelection& Selection() const { return *selection_; }
  bool CanCut() const;
  bool CanCopy() const;
  bool CanPaste() const;
  void CopySelection();
  // Recorded for undo.
  void CutSelection();
  void PasteSelection();
  // Clears the selected cells that can be written; not recorded.
  void ClearCells();
  // The Delete key: recorded for undo, then ClearCells.
  void ClearSelection();
  // The current-language translation of every selected row that is not
  // disabled becomes a copy of its native.
  void PasteNativeRows();
  // Reports a change of a cell's row after a write.
  void CellWritten(int row);

  // ---- search ----
  TGridSearchParams& SearchParams() { return *searchParams_; }
  void Find();
  void Replace();
  void Locate();
  bool CanFindNext() const;
  // Runs the last search again (next: from the row after the current one).
  void FindNext(bool next);
  void NextUntranslated();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void Scrolled() override;

  // Where cell editing begins: typed text (a character, Backspace as
  // "\b", or an input method's committed text) that replaces the cell's
  // text, F2 that keeps it, Delete that clears the selected cells. The
  // plain grid edits nothing; each answers whether it took the key.
  virtual bool BeginTypedEdit(const QString& text);
  virtual bool BeginKeptEdit() { return BeginEdit(false); }
  virtual bool ClearSelectedCells();

  // The selection of cells follows the current cell: the grid tells these
  // at the points where the selection moves its anchor, extends or
  // collapses to the current cell. The plain grid's selection is the
  // current cell alone.
  virtual void SelectionAnchorToCurrent();
  virtual void SelectionExtendToCurrent();
  virtual void SelectionSelectCurrent();
  virtual bool SelectionContains(int row, int col) const;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void CreateColumns();
  void SyncTranslationColumns();
  void SortRows();
  void MoveBy(QKeyEvent* event);
  void DrawSizingLine(QPainter& painter);
  void ShowColumnMenu(TGridCol& column, int x, int y);
  int ClientW() const;
  int ClientH() const;
  void FinishLoad();

  TDocument* document_ = nullptr;
  TNode* node_ = nullptr;
  std::vector<std::unique_ptr<TGridCol>> columns_;
  std::vector<std::unique_ptr<TTranslationCol>> translationColumns_;
  std::vector<TGridCol*> visibleColumns_;
  std::vector<TGridRow> rows_;
  int currentCol_ = 0;
  int currentRow_ = -1;
  TGridCol* sortColumn_ = nullptr;
  TGridFilter filter_;
  TGridSizing sizing_;
  std::uint8_t options_ = kDefaultGridOptions;
  int longThreshold_ = kDefaultLongThreshold;
  WideString fontName_ = u"Arial";
  int fontSize_ = 10;
  bool layoutEnabled_ = true;
  bool reloadSuspended_ = false;
  bool keyboardExtending_ = false;
  bool mouseSelecting_ = false;
  bool editing_ = false;
  std::uint32_t keyboardLanguage_ = 0;
  int gridLineHeight_ = 0;
  TGridCol* pressedColumn_ = nullptr;
  int pressedRow_ = -1;
  mutable TPainterCanvas measureCanvas_{nullptr};
  TCellEdit* editor_ = nullptr;  // a child of the viewport
  WideString textBeforeEdit_;
  TCellButton* cellButton_ = nullptr;  // a child of the viewport
  TCellList* dropList_ = nullptr;      // a popup owned by the grid
  bool listOpen_ = false;
  bool endingEdit_ = false;
  std::unique_ptr<TGridSelection> selection_;
  std::unique_ptr<TGridSearchParams> searchParams_;
  void InitEditing();
  // Makes this the grid GridOfDocument answers for the document.
  void ShowsDocument(TDocument* document);
  void SearchText(bool next);
  void LocateNext(bool next);
  std::unique_ptr<TGsPopupMenu> popupMenu_;
};

}  // namespace gs
