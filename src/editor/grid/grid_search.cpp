// The grid's text search: find, replace, locate a row by its status, search
// again and the next row that needs a translation.
#include "editor/grid/grid_search_params.h"
#include "editor/grid/grid_strings.h"
#include "editor/grid/translation_grid.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "project/document/document.h"
#include "project/model/rows.h"

namespace gs {

// Origin only sets where this first run begins; it is turned into a flag that SearchText uses up,
// so later repeats go on from the current row.
void TGrid::Find() {
  if (!searchParams_->ExecuteFind()) return;
  searchParams_->StartAtFirstRow = searchParams_->Origin == soEntireScope;
  FindNext(false);
}

// The current cell's text is offered as the text to find.
void TGrid::Replace() {
  if (!searchParams_->ExecuteReplace(GetCellText())) return;
  searchParams_->StartAtFirstRow = searchParams_->Origin == soEntireScope;
  FindNext(false);
}

void TGrid::Locate() {
  if (searchParams_->ExecuteLocate()) FindNext(false);
}

bool TGrid::CanFindNext() const { return searchParams_->LastSearch != lsNone && GetRowCount() > 0; }

// With next false the current row itself is searched too; with true the search begins one row
// further. OnSearch is called whether or not anything was found.
void TGrid::FindNext(bool next) {
  CommitEdit(false);
  switch (searchParams_->LastSearch) {
    case lsFind:
    case lsReplace: SearchText(next); break;
    case lsLocate: LocateNext(next); break;
    default: return;
  }
  if (OnSearch) OnSearch(*this);
}

void TGrid::SearchText(bool next) {
  TGridSearchParams& params = *searchParams_;
  const bool replace = params.LastSearch == lsReplace;
  const bool backward = params.Direction == sdUp;
  int start = std::max(currentRow_, 0);
  if (params.StartAtFirstRow) {
    // Cleared at once, or each repeated search would begin at the top again.
    params.StartAtFirstRow = false;
    start = 0;
  } else if (next) {
    // From row 4 a repeated search begins at row 5 downwards and at row 3 upwards.
    start += backward ? -1 : 1;
  }
  // Choosing all in the question clears this for the remaining cells of this run only.
  bool prompt = replace && params.Has(soPromptOnReplace) && !params.Has(soReplaceAll);
  // Answers whether the search stops at this cell.
  auto test = [&](int col, int row) {
    TGridCol* column = GetColumn(col);
    if (!column) return false;
    TGridRow& gridRow = rows_[static_cast<std::size_t>(row)];
    const WideString text = column->GetText(gridRow);
    if (!params.Matches(text)) return false;
    if (!replace) {
      SetCurrentRow(row);
      return true;
    }
    if (prompt) {
      SetCurrentRow(row);
      switch (params.AskReplace()) {
        // Cancel ends the whole run, while No leaves this cell alone and goes on to the next.
        case raCancel: return true;
        case raNo: return false;
        case raAll: prompt = false; break;
        case raYes: break;
      }
    }
    if (!IsCellReadOnly(col, row)) {
      column->SetText(gridRow, params.ReplaceAll(text));
      // The new text may need a different row height.
      gridRow.InvalidateHeight();
    }
    SetCurrentRow(row);
    return false;
  };
  const int last = GetRowCount() - 1;
  for (int row = start; backward ? row >= 0 : row <= last; row += backward ? -1 : 1) {
    // The upward loop checks only the lower end. In an empty grid last is -1 and start is 0, so
    // this stops it before a row is accessed.
    if (row < 0 || row > last) break;
    bool stop = false;
    if (params.Scope == ssSelectedColumn) {
      stop = test(currentCol_, row);
    } else {
      for (int col = 0; col < GetColumnCount() && !stop; ++col) stop = test(col, row);
    }
    if (stop) return;
  }
  // Reached when no cell stopped the search. That is the normal end of a replace, so only a find
  // reports that nothing was found.
  RepaintControl();
  if (!replace) UserInterface().ShowInformation(Format(SGridSearchNotFound, {params.FindText}));
}

// Goes downwards whatever Direction says, and does not wrap round to the top.
void TGrid::LocateNext(bool next) {
  const int start = std::max(currentRow_, 0) + (next ? 1 : 0);
  for (int row = start; row < GetRowCount(); ++row)
    if (searchParams_->LocateStatuses.Has(rows_[static_cast<std::size_t>(row)].Row()->GetStatus())) {
      SetCurrentRow(row);
      return;
    }
  UserInterface().ShowInformation(LoadResString(SGridLocateNotFound));
}

// Starts below the current row, or at row 0 when the current row is -1. Disabled rows are passed
// over, and if none is left the current row stays without a message.
void TGrid::NextUntranslated() {
  for (int row = std::max(currentRow_ + 1, 0); row < GetRowCount(); ++row) {
    const TRow* projectRow = rows_[static_cast<std::size_t>(row)].Row();
    if (projectRow->IsEnabled() && !projectRow->IsTranslated()) {
      SetCurrentRow(row);
      return;
    }
  }
}

}  // namespace gs
