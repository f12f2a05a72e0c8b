// What the document view asks of the translation grid it hosts: bind a
// project, show a node's rows, move its settings and desktop state, its
// current cell and the clipboard commands. The grid implements it; until it
// is in place a placeholder stands in (CreateGridView, document_view.cpp).
#pragma once

#include <functional>
#include <vector>

#include "platform/text_types.h"

class QWidget;

namespace gs {

class IPagePrinter;
class TDesktop;
class TDocument;
class TEnvironment;
class TNode;
class TRow;

// What the current column holds.
enum TGridColumnKind : int { gckNone, gckNative, gckTranslation, gckOther };
enum TGridSortOrder : int { gsoNone, gsoAscending, gsoDescending };

// The grid's own commands the main window offers in its menus.
enum TGridCommand : int {
  gcFind,
  gcReplace,
  gcLocate,
  gcSearchAgain,
  gcNextUntranslated,
  gcColumnsDialog,
  gcLanguagesDialog,
  gcFilterDialog,
  gcDefaultFilter,
  gcSortNone,
  gcSortAscending,
  gcSortDescending,
  gcSelectColumn,
  gcSelectRow,
  gcCount
};

class IGridView {
 public:
  virtual ~IGridView() = default;
  // The control itself, owned by its parent widget.
  virtual QWidget* Widget() = 0;

  virtual void SetDocument(TDocument* document) = 0;
  // Loads the rows of the node (nil: none).
  virtual void SetNode(TNode* node) = 0;
  virtual TNode* GetNode() const = 0;

  virtual void StoreEnvironment(TEnvironment& environment) const = 0;
  virtual void ApplyEnvironment(const TEnvironment& environment) = 0;
  // Filter, columns with their widths, current column and row.
  virtual void StoreDesktop(TDesktop& desktop) const = 0;
  virtual void ApplyDesktop(const TDesktop& desktop) = 0;

  virtual int GetColumnCount() const = 0;
  virtual int GetCurrentColumn() const = 0;
  virtual void SetCurrentColumn(int column) = 0;
  virtual int GetRowCount() const = 0;
  // -1 without rows.
  virtual int GetCurrentRow() const = 0;
  virtual void SetCurrentRow(int row) = 0;
  virtual TRow* GetCurrentRowObject() const = 0;
  // The current row's context relative to the grid's node; '' without one.
  virtual WideString GetCurrentRowContext() const = 0;
  // Makes the row with exactly that context current; its index or -1.
  virtual int FindRowByContext(const WideString& context) = 0;
  virtual int FindRow(TRow& row) = 0;

  // Whether a project language's translation column is shown.
  virtual bool IsLanguageVisible(int languageIndex) const = 0;
  virtual void SetLanguageVisible(int languageIndex, bool visible) = 0;

  virtual void Refresh() = 0;
  virtual void Reload() = 0;
  virtual void UpdateColumns() = 0;
  virtual void SwitchLanguage(int oldIndex, int newIndex) = 0;
  virtual void PostEdit() = 0;

  virtual bool CanCut() const = 0;
  virtual bool CanCopy() const = 0;
  virtual bool CanPaste() const = 0;
  virtual void Clear() = 0;
  virtual void Cut() = 0;
  virtual void Copy() = 0;
  virtual void Paste() = 0;
  virtual void PasteNative() = 0;
  // Edit, Select All: every cell of the grid.
  virtual void SelectAll() {}

  // The search commands of the Edit menu (Find, Replace, Locate, Search
  // Again, Next Untranslated); Search Again is available once one of the
  // three dialogs was confirmed.
  virtual void Find() {}
  virtual void Replace() {}
  virtual void Locate() {}
  virtual bool CanSearchAgain() const { return false; }
  virtual void SearchAgain() {}
  virtual void NextUntranslated() {}

  // ---- what the main window's commands ask ----
  // The loaded row at an index (0 .. GetRowCount() - 1); nil outside.
  virtual TRow* GetRowObject(int /*index*/) const { return nullptr; }
  // The rows of the selection, the current row first; without a selection
  // of its own the grid answers the current row.
  virtual std::vector<TRow*> GetSelectedRows() const {
    TRow* row = GetCurrentRowObject();
    return row ? std::vector<TRow*>{row} : std::vector<TRow*>{};
  }
  virtual TGridColumnKind GetColumnKind(int /*column*/) const { return gckNone; }
  virtual bool IsColumnReadOnly(int /*column*/) const { return false; }
  virtual TGridSortOrder GetSortOrder(int /*column*/) const { return gsoNone; }
  // Whether the grid can carry out a command now, and carrying it out; a
  // grid without a command answers false and its menu item stays disabled.
  virtual bool CanRunCommand(TGridCommand /*command*/) const { return false; }
  virtual void RunCommand(TGridCommand /*command*/) {}
  // The filter differs from its defaults.
  virtual bool IsFilterChanged() const { return false; }
  // Prints the rows on the printer's pages (the document's Print and the
  // print preview); a grid that cannot print prints nothing.
  virtual void Print(IPagePrinter& /*printer*/, int /*options*/) {}

  // Set by the view: the current cell moved; anything the commands depend on changed.
  std::function<void()> OnCurrentCellChanged;
  std::function<void()> OnChange;
};

}  // namespace gs
