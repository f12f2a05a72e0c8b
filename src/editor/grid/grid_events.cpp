#include "editor/grid/grid_events.h"

#include "editor/grid/grid_columns.h"
#include "editor/grid/grid_selection.h"
#include "editor/grid/grid_strings.h"
#include "editor/grid/translation_grid.h"
#include "foundation/code_pages.h"
#include "platform/format.h"
#include "platform/resource_string.h"
#include "project/document/document.h"

namespace gs {

namespace {

// The document selects the node (its view shows the node's rows); a grid
// without a view is moved there itself.
void ShowEventNode(TGrid& grid, TNode* node) {
  if (TDocument* document = grid.GetDocument()) document->SelectNode(node);
  if (grid.GetNode() != node) grid.SetNode(node);
}

}  // namespace

TGrid* TGridEvent::Grid() const { return GridOfDocument(GetDocument()); }

WideString TGridEditEvent::GetCaption() const {
  // The caption goes through the 8-bit form the menus showed.
  const WideString shown = AnsiToWideCP(WideToAnsiCP(newText_, 0), 0);
  return Format(SGridUndoTyping, {ShortenText(shown)});
}

void TGridEditEvent::Apply(const WideString& text) {
  TGrid* grid = Grid();
  if (!grid) return;
  ShowEventNode(*grid, node_);
  grid->SetCurrentRow(row_);
  grid->SetCurrentCol(col_);
  TGridCol* column = grid->GetColumn(col_);
  TGridRow* row = grid->GetCurrentRow();
  if (!column || !row || grid->GetCurrentRowIndex() != row_) return;
  // The column's language becomes current even when the column already was.
  column->Entered();
  column->SetText(*row, text);
  row->InvalidateHeight();
  grid->RepaintControl();
}

void TGridSelectionEvent::Restore(const AnsiString& data) {
  TGrid* grid = Grid();
  if (!grid) return;
  ShowEventNode(*grid, node_);
  grid->SetCurrentCol(col_);
  grid->SetCurrentRow(row_);
  TDocument* document = grid->GetDocument();
  if (document) document->BeginUpdate();
  // The stored cells are written relative to (col, row).
  grid->Selection().SetArea(col_, row_, col_, row_);
  grid->Selection().ApplyXml(data);
  if (document) document->EndUpdate();
}

WideString TGridClearEvent::GetCaption() const { return LoadResString(SGridUndoClear); }

void TGridClearEvent::Redo() {
  Restore(data_);
  if (TGrid* grid = Grid()) grid->ClearCells();
}

WideString TGridCutEvent::GetCaption() const { return LoadResString(SGridUndoCut); }
WideString TGridPasteEvent::GetCaption() const { return LoadResString(SGridUndoPaste); }

WideString TColumnHideEvent::GetCaption() const { return LoadResString(SGridUndoColumnHide); }
void TColumnHideEvent::Undo() { column_.SetVisible(true); }
void TColumnHideEvent::Redo() { column_.SetVisible(false); }

WideString TColumnResizeEvent::GetCaption() const { return LoadResString(SGridUndoColumnWidth); }
void TColumnResizeEvent::Undo() {
  if (TGrid* grid = column_.GetGrid()) grid->ResizeColumn(column_, oldWidth_);
}
void TColumnResizeEvent::Redo() {
  if (TGrid* grid = column_.GetGrid()) grid->ResizeColumn(column_, newWidth_);
}

}  // namespace gs
