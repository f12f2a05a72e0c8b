// Which commands of the main window are shown, enabled and checked: one
// pure function of what the window reads from the project, the grid, the
// undo stack, the validator, the memories and the log after every change.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>

#include "editor/views/grid_view.h"
#include "foundation/statuses.h"
#include "platform/text_types.h"

namespace gs {

struct TCommandState {
  // A project is open; it is idle (not loading, saving, scanning, building
  // or closing).
  bool Open = false;
  bool Idle = false;
  bool ReadOnly = false;
  bool Exchanged = false;
  bool Modified = false;
  bool HasPath = false;
  int LanguageCount = 0;
  // The selected translation memory is open.
  bool MemoryOpen = false;
  bool RecentProjects = false;
  bool LogHasLines = false;
  bool CanUndo = false;
  bool CanRedo = false;
  bool ToolBarShown = true;
  bool StatusBarShown = true;
  bool InfoPageShown = true;
  // The document view and its grid are visible.
  bool GridShown = false;
  bool CanCut = false;
  bool CanCopy = false;
  bool CanPaste = false;

  // The grid's current cell: a column counts only with a current row.
  bool HasCurrentRow = false;
  TGridColumnKind Column = gckNone;
  bool ColumnReadOnly = false;
  TGridSortOrder Sort = gsoNone;
  int GridRowCount = 0;
  // The commands the grid can carry out now.
  std::array<bool, gcCount> GridCan{};

  // The current row.
  bool RowIsString = false;
  bool RowEnabled = true;
  bool RowTranslated = false;
  bool RowHasData = false;
  TRowStatus RowStatus = rsInUse;
  TMessageString RowMessageString = msAutomatic;

  // The validator.
  bool HasFindings = false;
  bool HasReportFile = false;

  // The current target.
  bool CanRunOriginal = false;
  bool CanRunLocalized = false;
  bool HasComponents = false;

  // Commands whose dialog or worker this program does not have: never
  // enabled, so none of them is a silent no-op.
  std::set<std::string> Unavailable;
};

struct TCommandLook {
  bool Visible = true;
  bool Enabled = false;
  bool Checked = false;
  bool operator==(const TCommandLook&) const = default;
};

// By component name ("ProjectScanMenu"), every menu, item and sub-item the
// rules decide; the window's top-level menus are "FileMenu" ... "HelpMenu".
using TCommandLooks = std::map<std::string, TCommandLook>;
TCommandLooks ComputeCommands(const TCommandState& state);

class TRow;

// The captions of the Row menu's exclusion items for the current row and
// the number of selected rows (contexts cut to their last 30 characters,
// natives to their first 30).
struct TRowExcludeCaptions {
  WideString Component, Property, Context, Native;
};
TRowExcludeCaptions RowExcludeCaptions(const TRow& row, int selectedRows);

}  // namespace gs
