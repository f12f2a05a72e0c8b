/*
 * Adapts a TGrid to the interface the document view works with. Most calls go straight to the
 * grid, while settings and desktop state are copied field by field between the grid's structures
 * and the view's. The grid's two callbacks are passed on as the interface's own events. Commands
 * go through CanRunCommand, which serves both to enable them and to guard RunCommand. The adapter
 * is a QObject child of its grid, so the two are destroyed together.
 */
#include "editor/grid/grid_view_binding.h"

#include <QObject>

#include "editor/grid/grid_dialogs.h"
#include "editor/grid/grid_search_params.h"
#include "editor/grid/grid_selection.h"
#include "editor/grid/translation_grid.h"
#include "editor/views/desktop.h"
#include "editor/views/environment.h"
#include "project/document/document.h"
#include "project/model/rows.h"

namespace gs {

namespace {

class TTranslationGridView : public QObject, public IGridView {
 public:
  // The callbacks stored in the grid capture this object, so it must not be deleted before the
  // grid.
  explicit TTranslationGridView(TGrid* grid) : QObject(grid), grid_(grid) {
    // The outer event is looked up at each call, so the host may set or replace it after
    // construction.
    grid_->OnSelectCell = [this](TGrid&) {
      if (OnCurrentCellChanged) OnCurrentCellChanged();
    };
    grid_->OnChange = [this](TGrid&) {
      if (OnChange) OnChange();
    };
  }

  QWidget* Widget() override { return grid_; }
  TGrid* Grid() const { return grid_; }

  void SetDocument(TDocument* document) override { grid_->SetDocument(document); }
  // A null node loads no rows and moves no current cell, so the grid itself stays silent; the call
  // here makes sure the host hears of the change. With a node that has rows the host may hear of
  // it twice.
  void SetNode(TNode* node) override {
    grid_->SetNode(node);
    if (OnCurrentCellChanged) OnCurrentCellChanged();
  }
  TNode* GetNode() const override { return grid_->GetNode(); }

  // The search parameters are not part of TGridSettings and travel separately, here and in
  // ApplyEnvironment.
  void StoreEnvironment(TEnvironment& environment) const override {
    TGridSettings settings;
    grid_->SaveSettings(settings);
    StoreGridSettings(settings, environment.Grid);
    environment.Grid.SetSearchParams(grid_->SearchParams());
  }
  void ApplyEnvironment(const TEnvironment& environment) override {
    grid_->ApplySettings(GridSettingsOf(environment.Grid));
    grid_->SearchParams().Assign(environment.Grid.SearchParams);
  }

  void StoreDesktop(TDesktop& desktop) const override {
    TGridDesktopState state;
    grid_->SaveToDesktop(state);
    // The field and language lists are emptied before they are filled, so storing into a desktop
    // that was used before does not mix old columns with new ones.
    desktop.ClearFields();
    for (const TGridDesktopState::TColumn& column : state.Columns) desktop.AddField(column.Name, column.Width);
    desktop.ClearLanguages();
    for (const TGridDesktopState::TColumn& column : state.Languages) desktop.AddLanguage(column.Name, column.Width);
    desktop.Col = state.CurrentCol;
    desktop.Row = state.CurrentRowPath;
    desktop.SetFilter(state.Filter);
  }
  // Takes over the filter, the columns and the languages. The desktop's Col and Row are not read
  // here, so the current cell is not restored by this call.
  void ApplyDesktop(const TDesktop& desktop) override {
    TGridDesktopState state;
    state.Filter.Assign(desktop.Filter);
    for (int i = 0; i < desktop.FieldCount(); ++i)
      state.Columns.push_back({desktop.GetField(i).Class, desktop.GetField(i).Width});
    for (int i = 0; i < desktop.LanguageCount(); ++i)
      state.Languages.push_back({desktop.GetLanguage(i).Lang, desktop.GetLanguage(i).Width});
    // Columns come before rows: loading can depend on which translation columns are visible, and
    // only the reload applies the new filter, which LoadFromDesktop merely stores.
    grid_->LoadFromDesktop(state);
    grid_->Reload();
  }

  int GetColumnCount() const override { return grid_->GetColumnCount(); }
  int GetCurrentColumn() const override { return grid_->GetCurrentColIndex(); }
  void SetCurrentColumn(int column) override { grid_->SetCurrentCol(column); }
  int GetRowCount() const override { return grid_->GetRowCount(); }
  // After an empty load the grid's own index rests at 0, so an empty grid has to be reported as -1
  // here.
  int GetCurrentRow() const override { return grid_->GetRowCount() == 0 ? -1 : grid_->GetCurrentRowIndex(); }
  void SetCurrentRow(int row) override { grid_->SetCurrentRow(row); }
  TRow* GetCurrentRowObject() const override {
    TGridRow* row = grid_->GetCurrentRow();
    return row ? row->Row() : nullptr;
  }
  WideString GetCurrentRowContext() const override { return grid_->GetCurrentRowContext(); }
  int FindRowByContext(const WideString& context) override { return grid_->FindRowByContext(context); }
  int FindRow(TRow& row) override { return grid_->FindRow(row); }

  bool IsLanguageVisible(int languageIndex) const override {
    TLanguage* language = LanguageAt(languageIndex);
    if (!language) return false;
    TTranslationCol* column = grid_->FindLanguageColumn(language);
    // A language without a column in the grid answers from its own flag, which SetLanguageVisible
    // also writes in that case.
    return column ? column->IsVisible() : language->GetColumnVisible();
  }
  void SetLanguageVisible(int languageIndex, bool visible) override {
    TLanguage* language = LanguageAt(languageIndex);
    if (!language) return;
    if (TTranslationCol* column = grid_->FindLanguageColumn(language))
      column->SetVisible(visible);
    else
      language->SetColumnVisible(visible);
  }

  void Refresh() override { grid_->RefreshGrid(); }
  void Reload() override { grid_->ReloadGrid(); }
  void UpdateColumns() override { grid_->UpdateGridColumns(); }
  void SwitchLanguage(int oldIndex, int newIndex) override { grid_->SwitchLanguage(oldIndex, newIndex); }
  void PostEdit() override { grid_->PostEdit(); }

  bool CanCut() const override { return grid_->CanCut(); }
  bool CanCopy() const override { return grid_->CanCopy(); }
  bool CanPaste() const override { return grid_->CanPaste(); }
  void Clear() override { grid_->ClearSelection(); }
  void Cut() override { grid_->CutSelection(); }
  void Copy() override { grid_->CopySelection(); }
  void Paste() override { grid_->PasteSelection(); }
  void PasteNative() override { grid_->PasteNativeRows(); }
  void SelectAll() override { grid_->SelectAll(); }

  void Find() override { grid_->Find(); }
  void Replace() override { grid_->Replace(); }
  void Locate() override { grid_->Locate(); }
  bool CanSearchAgain() const override { return grid_->CanFindNext(); }
  void SearchAgain() override { grid_->FindNext(true); }
  void NextUntranslated() override { grid_->NextUntranslated(); }

  // ---- what the main window's commands ask ----
  TRow* GetRowObject(int index) const override {
    // An index out of range gives nullptr.
    return index >= 0 && index < grid_->GetRowCount() ? grid_->GetRow(index).Row() : nullptr;
  }
  // The current row comes first, whether selected or not, then the other selected rows in grid
  // order. With row 5 current and rows 3 to 6 selected the result is 5, 3, 4, 6.
  std::vector<TRow*> GetSelectedRows() const override {
    std::vector<TRow*> rows;
    TRow* current = GetCurrentRowObject();
    if (current) rows.push_back(current);
    const TGridSelection& selection = grid_->Selection();
    for (int i = 0; i < grid_->GetRowCount(); ++i) {
      if (!selection.ContainsRow(i)) continue;
      TRow* row = grid_->GetRow(i).Row();
      // The current row is in the list already and must not be added twice.
      if (row && row != current) rows.push_back(row);
    }
    return rows;
  }
  TGridColumnKind GetColumnKind(int column) const override {
    const TGridCol* col = column >= 0 && column < grid_->GetColumnCount() ? grid_->GetColumn(column) : nullptr;
    if (!col) return gckNone;
    switch (col->GetKind()) {
      case gkNative: return gckNative;
      case gkTranslation: return gckTranslation;
      default: return gckOther;
    }
  }
  bool IsColumnReadOnly(int column) const override {
    const TGridCol* col = column >= 0 && column < grid_->GetColumnCount() ? grid_->GetColumn(column) : nullptr;
    // A column that does not exist counts as read-only, so a caller with a bad index will not try
    // to edit.
    return !col || col->IsReadOnly();
  }
  TGridSortOrder GetSortOrder(int column) const override {
    const TGridCol* col = column >= 0 && column < grid_->GetColumnCount() ? grid_->GetColumn(column) : nullptr;
    if (!col) return gsoNone;
    return col->GetSorting() == gsAscending ? gsoAscending : col->GetSorting() == gsDescending ? gsoDescending : gsoNone;
  }
  // Tells whether a command makes sense now. Searching needs rows, the dialogs need only a
  // document, and sorting or selecting a column needs a current column as well.
  bool CanRunCommand(TGridCommand command) const override {
    const bool hasDocument = grid_->GetDocument() != nullptr;
    const bool hasRows = grid_->GetRowCount() > 0;
    TGridCol* current = grid_->GetCurrentColumn();
    switch (command) {
      case gcFind:
      case gcReplace:
      case gcLocate:
      case gcNextUntranslated: return hasRows;
      case gcSearchAgain: return hasRows && grid_->CanFindNext();
      case gcColumnsDialog:
      case gcLanguagesDialog:
      case gcFilterDialog: return hasDocument;
      // Resetting is offered only while the filter differs from the default.
      case gcDefaultFilter: return hasDocument && !grid_->Filter().IsDefault();
      case gcSortNone:
      case gcSortAscending:
      case gcSortDescending:
      case gcSelectColumn: return hasRows && current;
      case gcSelectRow: return hasRows;
      // gcCount is no command; it falls through to false.
      case gcCount: break;
    }
    return false;
  }
  void RunCommand(TGridCommand command) override {
    // This guard also makes current non-null in the sort and select cases below, which use it
    // unchecked.
    if (!CanRunCommand(command)) return;
    TGridCol* current = grid_->GetCurrentColumn();
    switch (command) {
      case gcFind: grid_->Find(); break;
      case gcReplace: grid_->Replace(); break;
      case gcLocate: grid_->Locate(); break;
      case gcSearchAgain: grid_->FindNext(true); break;
      case gcNextUntranslated: grid_->NextUntranslated(); break;
      case gcColumnsDialog: GridColumnsDialog(*grid_); break;
      case gcLanguagesDialog: GridLanguagesDialog(*grid_); break;
      case gcFilterDialog: GridFilterDialog(*grid_); break;
      case gcDefaultFilter: grid_->DefaultFilter(); break;
      case gcSortNone: current->SortNone(); break;
      case gcSortAscending: current->SortAscending(); break;
      case gcSortDescending: current->SortDescending(); break;
      case gcSelectColumn: grid_->SelectColumn(*current); break;
      case gcSelectRow: grid_->SelectRow(grid_->GetCurrentRowIndex()); break;
      case gcCount: break;
    }
    // Sent after any command that passed the guard, so that the host refreshes its state even if
    // the command left the grid as it was.
    if (OnChange) OnChange();
  }
  bool IsFilterChanged() const override { return !grid_->Filter().IsDefault(); }
  void Print(IPagePrinter& printer, int options) override { grid_->Print(printer, options); }

 private:
  TLanguage* LanguageAt(int index) const { return GridLanguageAt(grid_->GetDocument(), index); }
  TGrid* grid_;
};

}  // namespace

std::vector<AnsiString> DefaultDesktopFields() {
  std::vector<AnsiString> names;
  const TGridColFactory& factory = GridColFactory();
  // Whether a column is visible by default is a question to an instance, so a column is created
  // for it and dropped at the end of the expression.
  for (int i = 0; i < factory.Count(); ++i)
    if (factory.GetClass(i)->Create()->DefaultVisible()) names.push_back(factory.GetClass(i)->Name);
  return names;
}

IGridView* CreateTranslationGridView(QWidget* parent) {
  // The static makes the registration happen once, at the first view. The function itself is
  // handed over, not its result.
  static const bool fieldsInstalled = [] {
    SetDesktopDefaultFields(DefaultDesktopFields);
    return true;
  }();
  (void)fieldsInstalled;
  // The parent owns the grid through Qt and the grid owns the view, so the caller deletes neither
  // while the parent lives.
  auto* grid = new TGrid(parent);
  grid->setObjectName(QStringLiteral("NodeGrid"));
  return new TTranslationGridView(grid);
}

TGrid* GridOfView(IGridView* view) {
  // The cast also yields nullptr for a null view, so callers need not check first.
  auto* bound = dynamic_cast<TTranslationGridView*>(view);
  return bound ? bound->Grid() : nullptr;
}

}  // namespace gs
