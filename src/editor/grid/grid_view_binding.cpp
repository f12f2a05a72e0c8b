#include "editor/grid/grid_view_binding.h"

#include <QObject>

#include "editor/grid/grid_dialogs.h"
#include "editor/grid/translation_grid.h"
#include "editor/views/desktop.h"
#include "editor/views/environment.h"
#include "project/document/document.h"
#include "project/model/rows.h"

namespace gs {

namespace {

class TTranslationGridView : public QObject, public IGridView {
 public:
  explicit TTranslationGridView(TGrid* grid) : QObject(grid), grid_(grid) {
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
  void SetNode(TNode* node) override {
    grid_->SetNode(node);
    if (OnCurrentCellChanged) OnCurrentCellChanged();
  }
  TNode* GetNode() const override { return grid_->GetNode(); }

  void StoreEnvironment(TEnvironment& environment) const override {
    TGridSettings settings;
    grid_->SaveSettings(settings);
    StoreGridSettings(settings, environment.Grid);
  }
  void ApplyEnvironment(const TEnvironment& environment) override {
    grid_->ApplySettings(GridSettingsOf(environment.Grid));
  }

  void StoreDesktop(TDesktop& desktop) const override {
    TGridDesktopState state;
    grid_->SaveToDesktop(state);
    desktop.ClearFields();
    for (const TGridDesktopState::TColumn& column : state.Columns) desktop.AddField(column.Name, column.Width);
    desktop.ClearLanguages();
    for (const TGridDesktopState::TColumn& column : state.Languages) desktop.AddLanguage(column.Name, column.Width);
    desktop.Col = state.CurrentCol;
    desktop.Row = state.CurrentRowPath;
    // The desktop keeps the statuses of the row filter.
    TFilter filter;
    filter.Assign(desktop.Filter);
    filter.Statuses = state.Filter.TranslationStatuses;
    filter.RowStatuses = state.Filter.RowStatuses;
    desktop.SetFilter(filter);
  }
  void ApplyDesktop(const TDesktop& desktop) override {
    TGridDesktopState state;
    state.Filter.Assign(grid_->Filter());
    state.Filter.TranslationStatuses = desktop.Filter.Statuses;
    state.Filter.RowStatuses = desktop.Filter.RowStatuses;
    for (int i = 0; i < desktop.FieldCount(); ++i)
      state.Columns.push_back({desktop.GetField(i).Class, desktop.GetField(i).Width});
    for (int i = 0; i < desktop.LanguageCount(); ++i)
      state.Languages.push_back({desktop.GetLanguage(i).Lang, desktop.GetLanguage(i).Width});
    grid_->LoadFromDesktop(state);
    grid_->Reload();
  }

  int GetColumnCount() const override { return grid_->GetColumnCount(); }
  int GetCurrentColumn() const override { return grid_->GetCurrentColIndex(); }
  void SetCurrentColumn(int column) override { grid_->SetCurrentCol(column); }
  int GetRowCount() const override { return grid_->GetRowCount(); }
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

  // The clipboard of cells comes with the grid's selection.
  bool CanCut() const override { return false; }
  bool CanCopy() const override { return false; }
  bool CanPaste() const override { return false; }
  void Clear() override {}
  void Cut() override {}
  void Copy() override {}
  void Paste() override {}
  void PasteNative() override {}

 private:
  TLanguage* LanguageAt(int index) const { return GridLanguageAt(grid_->GetDocument(), index); }
  TGrid* grid_;
};

}  // namespace

std::vector<AnsiString> DefaultDesktopFields() {
  std::vector<AnsiString> names;
  const TGridColFactory& factory = GridColFactory();
  for (int i = 0; i < factory.Count(); ++i)
    if (factory.GetClass(i)->Create()->DefaultVisible()) names.push_back(factory.GetClass(i)->Name);
  return names;
}

IGridView* CreateTranslationGridView(QWidget* parent) {
  static const bool fieldsInstalled = [] {
    SetDesktopDefaultFields(DefaultDesktopFields);
    return true;
  }();
  (void)fieldsInstalled;
  auto* grid = new TGrid(parent);
  grid->setObjectName(QStringLiteral("NodeGrid"));
  return new TTranslationGridView(grid);
}

TGrid* GridOfView(IGridView* view) {
  auto* bound = dynamic_cast<TTranslationGridView*>(view);
  return bound ? bound->Grid() : nullptr;
}

}  // namespace gs
