/*
 * Draws the rows of a document node as a table and turns keys, mouse and input method text into
 * moves, selections, edits, sorting and column sizing. SetDocument binds languages to columns,
 * SetNode picks the subtree, and LoadRows gathers the rows that pass the filter, sorts them and
 * ends in FinishLoad. rows_ and visibleColumns_ are rebuilt as a whole, so pointers into them last
 * only until the next load or rebuild. Row heights are cached, and tops hold only after
 * LayoutRows, which painting and hit testing run first. User moves go through SetCurrentCol and
 * SetCurrentRow, which cancel edits and notify listeners.
 */
#include "editor/grid/translation_grid.h"

#include <QAccessible>
#include <QApplication>
#include <QCollator>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "editor/grid/grid_accessible.h"
#include "editor/grid/grid_selection.h"
#include "editor/grid/grid_strings.h"
#include "editor/grid/grid_value_list.h"
#include "editor/views/popup_adapter.h"
#include "project/document/document.h"
#include "project/model/nodes.h"
#include "project/model/rows.h"
#include "uikit/popup_menu.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// A row is hidden if it says so itself or if the translations in all the visible translation
// columns are hidden. Other columns have no say; without any visible column the row stays.
bool IsTranslateOnlyHidden(const TRow& row, const std::vector<TGridCol*>& columns) {
  if (row.IsHidden()) return true;
  if (columns.empty()) return false;
  for (TGridCol* column : columns) {
    if (column->GetKind() != gkTranslation) continue;
    TTranslation* translation = column->GetTranslation(row);
    // A translation never made reads as an empty one, which is not hidden.
    if (!translation || !translation->IsHidden()) return false;
  }
  return true;
}

// Draws a 7 by 4 triangle that ends 4 pixels left of the given right edge. With right 100 it
// starts at x 89, and the caption gives up the same 11 pixels in PaintClient.
void DrawSortArrow(QPainter& painter, int right, int top, int height, bool ascending) {
  const int w = 7, h = 4;
  const int x = right - w - 4;
  const int y = top + (height - h) / 2;
  QPolygon arrow;
  if (ascending)
    arrow << QPoint(x + w / 2, y) << QPoint(x + w - 1, y + h - 1) << QPoint(x, y + h - 1);
  else
    arrow << QPoint(x, y) << QPoint(x + w - 1, y) << QPoint(x + w / 2, y + h - 1);
  painter.save();
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.setBrush(QColor(0x80, 0x80, 0x80));
  painter.drawPolygon(arrow);
  painter.restore();
}

}  // namespace

bool TGridRow::IsDisabled() const { return !row_->IsEnabled(); }
// A row without a translation for the current language counts as having no value.
bool TGridRow::HasCurrentValue() const {
  TTranslation* translation = row_->GetCurrentTranslation();
  return translation && !translation->IsValueEmpty();
}

// ---- construction and binding -----------------------------------------------------------------

TGrid::TGrid(QWidget* parent) : TMyScrollControl(parent) {
  // Before anything that tells screen readers about the grid: the first
  // question they ask is answered once and kept.
  InstallGridAccessibleFactory();
  setObjectName(QStringLiteral("Grid"));
  // PaintClient fills the whole client area itself, so erasing beforehand would only add flicker.
  SetEraseBackground(false);
  SetScrollBars(ssVertical);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  // Moves must arrive without a pressed button too, or the split cursor over a column border would
  // not show.
  viewport()->setMouseTracking(true);
  setAccessibleName(ToQString(SGridAccessibleName));
  // Only the fixed columns can be made now; translation columns need the languages of a document.
  CreateColumns();
  InitEditing();
}

// Makes one column per registered class, in registration order. Visibility is set directly, since
// there is no layout yet that should react.
void TGrid::CreateColumns() {
  const TGridColFactory& factory = GridColFactory();
  for (int i = 0; i < factory.Count(); ++i) {
    std::unique_ptr<TGridCol> column = factory.GetClass(i)->Create();
    column->SetGrid(this);
    column->SetVisibleDirect(column->DefaultVisible());
    columns_.push_back(std::move(column));
  }
}

// Matches the translation columns to the document's languages. Columns of languages that remain
// are moved over with their width and sorting, new languages get a new column, and the rest are
// freed. visibleColumns_ is only thinned out, not renumbered, so callers follow up with
// RebuildColumns.
void TGrid::SyncTranslationColumns() {
  std::vector<std::unique_ptr<TTranslationCol>> kept;
  if (document_) {
    for (int i = 0; i < document_->GetLanguageCount(); ++i) {
      TLanguage* language = GridLanguageAt(document_, i);
      if (!language) continue;
      // Entries already moved to the new list are null in the old one, hence the test of c before
      // it is used.
      auto it = std::find_if(translationColumns_.begin(), translationColumns_.end(),
                             [language](const auto& c) { return c && c->GetLanguageObject() == language; });
      if (it != translationColumns_.end()) {
        kept.push_back(std::move(*it));
      } else {
        kept.push_back(std::make_unique<TTranslationCol>(language));
      }
      kept.back()->SetGrid(this);
    }
  }
  // What is left in the old list are the columns of languages that went:
  // nothing may point at them once they are freed.
  for (const auto& c : translationColumns_) {
    if (!c) continue;
    TGridCol* gone = c.get();
    if (sortColumn_ == gone) sortColumn_ = nullptr;
    if (pressedColumn_ == gone) pressedColumn_ = nullptr;
    if (sizing_.Column == gone) {
      sizing_.Column = nullptr;
      sizing_.Active = false;
    }
    visibleColumns_.erase(std::remove(visibleColumns_.begin(), visibleColumns_.end(), gone), visibleColumns_.end());
  }
  // Frees the columns that were left over; the pointers to them have been cleared just above.
  translationColumns_ = std::move(kept);
}

void TGrid::SetDocument(TDocument* document) {
  if (document == document_) return;
  // The edit belongs to a cell of the old document and must end while its rows are still there.
  CancelEditing();
  ShowsDocument(document);
  document_ = document;
  // Set directly, because a column that reported its change would make the grid sort or load rows
  // that are about to go.
  for (TGridCol* column : visibleColumns_) column->SetSortingDirect(gsNone);
  sortColumn_ = nullptr;
  // The rows and the node belong to the old document.
  rows_.clear();
  node_ = nullptr;
  // The list must be empty when there is no new document, since RebuildColumns then returns
  // without touching it.
  visibleColumns_.clear();
  NotifyGridModelReset(*this);
  SyncTranslationColumns();
  RebuildColumns();
  if (!document_) {
    currentRow_ = -1;
    if (OnChange) OnChange(*this);
  }
  RepaintControl();
}

// Columns first, then rows: the filter for hidden translations looks at the visible columns.
void TGrid::LanguagesChanged() {
  SyncTranslationColumns();
  RebuildColumns();
  Reload();
}

void TGrid::SetNode(TNode* node) {
  CancelEditing();
  node_ = node;
  ResetScrollPos();
  // With -1 here, SetCurrentRow(0) below counts as a change. If row 0 of the old node stayed
  // current, the call would return early and neither listeners nor the new row would be told.
  currentRow_ = -1;
  rows_.clear();
  NotifyGridModelReset(*this);
  if (node_ && document_) LoadRows();
  if (!rows_.empty()) SetCurrentRow(0);
  UpdateScrollBars();
  RepaintControl();
}

// Rebuilds rows_ from the current node and its subtree. The order matters: filter, keep
// duplicates, wrap in grid rows, sort, then FinishLoad. With no node the grid just ends up empty.
void TGrid::LoadRows() {
  if (visibleColumns_.empty()) RebuildColumns();
  rows_.clear();
  if (node_ && document_) {
    const int language = CurrentLanguageIndex();
    // Only an exchanged document leaves out rows whose visible translations are hidden.
    const bool translateOnly = document_->IsExchanged();
    std::vector<TRow*> collected;
    std::function<void(TNode&)> visit = [&](TNode& node) {
      // A transient node is skipped with its whole subtree, unless it is the node being shown.
      if (&node != node_ && node.IsTransient()) return;
      for (int i = 0; i < node.GetRowCount(); ++i) {
        TRow* row = node.GetRow(i);
        if (!row->GetNative()) continue;
        if (!filter_.Passes(*row, node, language)) continue;
        if (translateOnly && IsTranslateOnlyHidden(*row, visibleColumns_)) continue;
        collected.push_back(row);
      }
      // Depth first: a node's own rows come before those of its children, which is the order of an
      // unsorted grid.
      for (int i = 0; i < node.GetNodeCount(); ++i) visit(*node.GetChild(i));
    };
    visit(*node_);
    // Duplicates can only be recognised across the full set, so this runs after all rows are
    // collected.
    if (filter_.Custom == cfDuplicate) KeepDuplicateGroups(collected, language);
    rows_.reserve(collected.size());
    for (std::size_t i = 0; i < collected.size(); ++i) rows_.emplace_back(collected[i], static_cast<int>(i));
    // A load keeps the chosen sorting, so the new rows are sorted again.
    if (sortColumn_ && sortColumn_->GetSorting() != gsNone) SortRows();
  }
  FinishLoad();
}

void TGrid::FinishLoad() {
  NotifyGridModelReset(*this);
  const int count = GetRowCount();
  // Pulls the current row back into range: row 7 of a list that now has 3 rows becomes row 2. For
  // an empty list SetCurrentRow turns -1 into 0, and GetCurrentRow then finds no row and gives
  // nullptr.
  if (currentRow_ > count - 1 || count == 0) SetCurrentRow(count - 1);
  if (document_) document_->RefreshStatusView();
  UpdateScrollBars();
  RepaintControl();
}

void TGrid::Reload() {
  if (!reloadSuspended_) LoadRows();
}

void TGrid::ResumeReload() {
  // The flag is cleared only after the load, so a Reload triggered while loading is still ignored.
  // LoadRows itself does not look at the flag.
  LoadRows();
  reloadSuspended_ = false;
}

// Loads even while reloading is suspended, because LoadRows is called directly.
void TGrid::ApplyFilter() {
  LoadRows();
  if (OnChange) OnChange(*this);
}

void TGrid::DefaultFilter() {
  filter_.SetDefaults();
  ApplyFilter();
}

// Only marks the heights as unknown; they are measured again when painting asks for them.
void TGrid::Relayout() {
  for (TGridRow& row : rows_) row.InvalidateHeight();
  RepaintControl();
}

void TGrid::RowChanged(const TRow& row) {
  // The search starts at the first row on the screen and stops at the first match. Listeners are
  // told even if the row is not found.
  for (int i = FirstShownRow(); i < GetRowCount(); ++i)
    if (rows_[static_cast<std::size_t>(i)].Row() == &row) {
      rows_[static_cast<std::size_t>(i)].InvalidateHeight();
      break;
    }
  if (OnChange) OnChange(*this);
  // Runs after the height was invalidated, since a row that grew may no longer fit where it
  // stands.
  MakeCurrentRowVisible();
  UpdateScrollBars();
  RepaintControl();
}

// Sorts by the text of the sort column. Rows with equal text may come out in any order, as
// std::sort is not stable. The index of the current row is not adjusted here; SortingChanged looks
// the row up again afterwards.
void TGrid::SortRows() {
  if (!sortColumn_ || sortColumn_->GetSorting() == gsNone) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseSensitive);
  struct TKeyed {
    QCollatorSortKey Key;
    TRow* Row;
  };
  std::vector<TKeyed> keyed;
  keyed.reserve(rows_.size());
  // The text and its sort key are computed once per row, not in each comparison, which would
  // repeat the costly collation.
  for (const TGridRow& row : rows_)
    keyed.push_back(TKeyed{collator.sortKey(ToQString(sortColumn_->GetText(row))), row.Row()});
  const bool descending = sortColumn_->GetSorting() == gsDescending;
  std::sort(keyed.begin(), keyed.end(), [descending](const TKeyed& a, const TKeyed& b) {
    const int c = a.Key.compare(b.Key);
    // Equal keys give false in both directions, as std::sort requires; negating the ascending test
    // would break that.
    return descending ? c > 0 : c < 0;
  });
  // Grid rows are made anew because each carries its position; only the model rows survive the
  // sort.
  rows_.clear();
  for (std::size_t i = 0; i < keyed.size(); ++i) rows_.emplace_back(keyed[i].Row, static_cast<int>(i));
  NotifyGridModelReset(*this);
  RepaintControl();
  QGuiApplication::restoreOverrideCursor();
}

// Called when a column's sorting has changed. The other columns are reset directly, so they do not
// call back in here and only one column is ever sorted by.
void TGrid::SortingChanged(TGridCol& column) {
  // The model row is remembered, not the grid row, because sorting and loading both replace the
  // grid rows.
  const TRow* remembered = GetCurrentRow() ? GetCurrentRow()->Row() : nullptr;
  for (const auto& c : columns_)
    if (c.get() != &column) c->SetSortingDirect(gsNone);
  for (const auto& c : translationColumns_)
    if (c.get() != &column) c->SetSortingDirect(gsNone);
  sortColumn_ = &column;
  // Without sorting the rows are loaded again, since the document's order was lost when they were
  // sorted.
  if (column.GetSorting() != gsNone)
    SortRows();
  else
    LoadRows();
  if (remembered) LocateRow(*remembered);
  RepaintControl();
}

// ---- columns ----------------------------------------------------------------------------------

void TGrid::RebuildColumns() {
  if (!document_ || !layoutEnabled_) return;
  // Does nothing while layout is suspended; ResumeLayout makes up for it with one rebuild.
  visibleColumns_.clear();
  for (const auto& c : columns_)
    if (c->IsVisible()) visibleColumns_.push_back(c.get());
  for (const auto& c : translationColumns_)
    if (c->IsVisible()) visibleColumns_.push_back(c.get());
  // Columns are ordered by the number of their kind and, within a kind, by caption. Equal captions
  // keep the order in which they were added.
  std::stable_sort(visibleColumns_.begin(), visibleColumns_.end(), [](TGridCol* a, TGridCol* b) {
    if (a->GetKind() != b->GetKind()) return a->GetKind() < b->GetKind();
    return a->GetCaption() < b->GetCaption();
  });
  // A column's index is its place among the visible ones and must be right before anything asks
  // for it, such as currentCol_ below.
  for (std::size_t i = 0; i < visibleColumns_.size(); ++i) visibleColumns_[i]->SetIndex(static_cast<int>(i));
  NotifyGridModelReset(*this);
  LayoutColumns(0, kGridRowHeaderWidth);
  // The current language's column becomes the current one on each rebuild, a resize included. No
  // cell change is reported here; ResumeLayout does that itself.
  if (TTranslationCol* current = FindLanguageColumn(document_->GetCurrentLanguage()))
    if (current->IsVisible()) currentCol_ = current->GetIndex();
}

// Spreads the width right of x0 over the columns from first on, in proportion to their present
// widths. With a client of 500, x0 at 20 and widths 100, 100 and 200, the 480 pixels become 120,
// 120 and 240.
void TGrid::LayoutColumns(int first, int x0) {
  const int clientWidth = ClientW();
  if (!document_ || clientWidth <= 0) return;
  const int count = GetColumnCount();
  // A client too narrow to give each column its minimum (a window not yet
  // at its size) would round the proportions away: the widths wait for
  // the next layout.
  if (clientWidth - x0 < kGridMinColumnWidth * (count - std::max(first, 0))) return;
  long long total = 0;
  for (int i = std::max(first, 0); i < count; ++i) total += visibleColumns_[static_cast<std::size_t>(i)]->GetWidth();
  int x = x0;
  for (int i = std::max(first, 0); i < count; ++i) {
    TGridCol* column = visibleColumns_[static_cast<std::size_t>(i)];
    column->SetLeft(x);
    if (i < count - 1) {
      const double share = static_cast<double>(clientWidth - x0) * column->GetWidth() / static_cast<double>(total);
      column->SetWidth(static_cast<int>(std::nearbyint(share)));
    } else {
      // The last column takes what is left, so rounding leaves no gap or overhang at the right
      // edge.
      column->SetWidth(clientWidth - x);
    }
    x += column->GetWidth();
  }
  // Cells are measured against their column's content width, so new widths make the cached heights
  // worthless.
  for (TGridRow& row : rows_) row.InvalidateHeight();
  RepaintControl();
  UpdateScrollBars();
}

void TGrid::ResumeLayout() {
  // Must be set first: both RebuildColumns and CellChanged return at once while layout is off.
  layoutEnabled_ = true;
  RebuildColumns();
  // Fewer columns may be visible now, so the index is limited to the last one, or 0 when there is
  // none.
  if (currentCol_ > GetColumnCount() - 1) currentCol_ = std::max(GetColumnCount() - 1, 0);
  CellChanged();
}

// Shows the new language's column. The old one is hidden only if it was the sole visible
// translation column, and the new one then takes over its width; with several visible, the old one
// stays.
void TGrid::SwapLanguageColumn(TLanguage* oldLanguage, TLanguage* newLanguage) {
  // Suspended so that hiding and showing lead to a single rebuild, without a state in between that
  // has no translation column.
  SuspendLayout();
  int width = 0;
  TTranslationCol* oldColumn = FindLanguageColumn(oldLanguage);
  if (oldColumn && GetVisibleTranslationColumnCount() == 1 && oldColumn->IsVisible()) {
    width = oldColumn->GetWidth();
    oldColumn->SetVisible(false);
  }
  if (TTranslationCol* newColumn = FindLanguageColumn(newLanguage)) {
    if (width > 0) newColumn->SetWidth(width);
    newColumn->SetVisible(true);
  }
  ResumeLayout();
}

void TGrid::SwitchLanguage(int oldIndex, int newIndex) {
  if (!document_) return;
  SwapLanguageColumn(GridLanguageAt(document_, oldIndex), GridLanguageAt(document_, newIndex));
}

WideString TGrid::GetCurrentRowContext() const {
  if (!document_ || currentRow_ < 0 || currentRow_ >= GetRowCount()) return {};
  return GetContextPath(rows_[static_cast<std::size_t>(currentRow_)]);
}

void TGrid::ResetColumnWidths() {
  // Only the equal proportion counts, not the 100: the rebuild then stretches the columns evenly
  // over the client.
  for (TGridCol* column : visibleColumns_) column->SetWidth(100);
  if (layoutEnabled_) RebuildColumns();
}

void TGrid::ResizeColumn(TGridCol& column, int width) {
  column.SetWidth(width);
  // Only columns to the right are laid out again, sharing the remaining width; those to the left
  // stay where they are.
  LayoutColumns(column.GetIndex() + 1, column.GetRight());
}

TGridCol* TGrid::GetColumn(int index) const {
  if (index < 0 || index >= GetColumnCount()) return nullptr;
  return visibleColumns_[static_cast<std::size_t>(index)];
}

// Looks through the fixed columns, visible or not. Translation columns are found by language or
// locale code instead.
TGridCol* TGrid::FindColumnByClassName(std::string_view className) const {
  for (const auto& c : columns_)
    if (className == c->ClassName()) return c.get();
  return nullptr;
}

TTranslationCol* TGrid::FindLanguageColumn(const TLanguage* language) const {
  if (!language) return nullptr;
  for (const auto& c : translationColumns_)
    if (c->GetLanguageObject() == language) return c.get();
  return nullptr;
}

int TGrid::GetVisibleTranslationColumnCount() const {
  return static_cast<int>(std::count_if(translationColumns_.begin(), translationColumns_.end(),
                                        [](const auto& c) { return c->IsVisible(); }));
}

TTranslationCol* TGrid::FindTranslationColumn(const AnsiString& localeCode) const {
  for (const auto& c : translationColumns_)
    if (c->GetLanguageObject() && c->GetLanguageObject()->GetFullLocaleCode() == localeCode) return c.get();
  return nullptr;
}

// Searches visible columns only, so FocusColumnKind returns false for a kind that is hidden.
TGridCol* TGrid::FindColumnKind(int kind) const {
  for (TGridCol* column : visibleColumns_)
    if (column->GetKind() == kind) return column;
  return nullptr;
}

bool TGrid::FocusColumnKind(int kind) {
  TGridCol* column = FindColumnKind(kind);
  if (!column) return false;
  SetCurrentCol(column->GetIndex());
  return true;
}

// ---- the current cell -------------------------------------------------------------------------

int TGrid::CurrentLanguageIndex() const { return document_ ? document_->GetCurrentLanguageIndex() : -1; }

// The pointer goes into rows_ and is valid only until the rows are next loaded or sorted.
TGridRow* TGrid::GetCurrentRow() {
  if (!document_ || currentRow_ < 0 || currentRow_ >= GetRowCount()) return nullptr;
  return &rows_[static_cast<std::size_t>(currentRow_)];
}

// The one place that reports a new current cell: the column first, then the button, then the
// listeners, who thus see the button in its new place. Silent while layout is suspended, when
// indexes may not fit the columns.
void TGrid::CellChanged() {
  if (!layoutEnabled_) return;
  TGridCol* column = GetCurrentColumn();
  TGridRow* row = GetCurrentRow();
  if (column && row) column->CellEntered(*row);
  PlaceCellButton();
  if (OnSelectCell) OnSelectCell(*this);
  if (OnChange) OnChange(*this);
}

void TGrid::SetCurrentCol(int index) {
  if (index == currentCol_) return;
  // The edit must be cancelled while currentCol_ still names the cell being edited.
  CancelEditing();
  currentCol_ = index;
  CellChanged();
  // During an extending selection the anchor has to stay at its starting cell; otherwise it
  // follows the move.
  if (!keyboardExtending_ && !mouseSelecting_) SelectionAnchorToCurrent();
  if (TGridCol* column = GetCurrentColumn()) column->Entered();
  RepaintControl();
  NotifyGridFocus(*this);
}

void TGrid::SetCurrentRow(int index) {
  // A negative index means the first row; on an empty grid this leaves 0, which the range checks
  // elsewhere treat as no row.
  if (index < 0) index = 0;
  if (index == currentRow_) return;
  CancelEditing();
  currentRow_ = index;
  MakeCurrentRowVisible();
  CellChanged();
  // Unlike a column move, moving to a row whose cell is already selected leaves the anchor, and
  // with it the selection, alone.
  if (!keyboardExtending_ && !mouseSelecting_ && !SelectionContains(currentRow_, currentCol_))
    SelectionAnchorToCurrent();
  if (TGridRow* row = GetCurrentRow()) row->Row()->FocusRow();
  if (document_) document_->UpdateStatusView();
  RepaintControl();
  NotifyGridFocus(*this);
}

void TGrid::NextRow() {
  if (currentRow_ < GetRowCount() - 1) SetCurrentRow(currentRow_ + 1);
}

// Moves to the row as well as finding it. When it returns -1 the current row has not changed.
int TGrid::LocateRow(const TRow& row) {
  for (int i = 0; i < GetRowCount(); ++i)
    if (rows_[static_cast<std::size_t>(i)].Row() == &row) {
      SetCurrentRow(i);
      return i;
    }
  return -1;
}

WideString TGrid::GetContextPath(const TGridRow& row) const { return GridContextPath(*row.Row(), node_); }

int TGrid::LocateRowByPath(const WideString& path) {
  // Paths need not be unique; the first match wins.
  for (int i = 0; i < GetRowCount(); ++i)
    if (GetContextPath(rows_[static_cast<std::size_t>(i)]) == path) {
      SetCurrentRow(i);
      return i;
    }
  return -1;
}

bool TGrid::IsCellSelected(int row, int col) const { return SelectionContains(row, col); }

bool TGrid::IsGridFocused() const { return hasFocus(); }

void TGrid::ActivateKeyboardLanguage(std::uint32_t localeId) {
  if (localeId == keyboardLanguage_) return;
  keyboardLanguage_ = localeId;
  // The input method is told that the answers to all its queries may have changed, so that it asks
  // again.
  if (QInputMethod* method = QGuiApplication::inputMethod()) method->update(Qt::ImQueryAll);
}

// ---- settings ---------------------------------------------------------------------------------

void TGrid::SetOptions(std::uint8_t options) {
  if (options == options_) return;
  options_ = options;
  RebuildColumns();
  Relayout();
}

void TGrid::SetLongThreshold(int threshold) {
  if (threshold == longThreshold_) return;
  longThreshold_ = threshold;
  RepaintControl();
}

void TGrid::SetGridFont(const WideString& name, int size) {
  if (name == fontName_ && size == fontSize_) return;
  fontName_ = name;
  fontSize_ = size;
  // 0 marks the line height as not measured; it is computed with the new font when next needed.
  gridLineHeight_ = 0;
  RebuildColumns();
  Relayout();
  UpdateScrollBars();
}

void TGrid::SaveSettings(TGridSettings& settings) const {
  settings.FontName = fontName_;
  settings.FontSize = fontSize_;
  settings.Options = options_;
  settings.LongThreshold = longThreshold_;
}

// Each setter returns when its value is unchanged, so applying the same settings twice costs
// nothing.
void TGrid::ApplySettings(const TGridSettings& settings) {
  SetGridFont(settings.FontName, settings.FontSize);
  SetOptions(settings.Options);
  SetLongThreshold(settings.LongThreshold);
}

// Only visible columns are written, with their widths. On loading, a column that is not listed is
// therefore hidden.
void TGrid::SaveToDesktop(TGridDesktopState& desktop) const {
  desktop.Filter.Assign(filter_);
  desktop.Columns.clear();
  for (const auto& c : columns_)
    if (c->IsVisible()) desktop.Columns.push_back({c->ClassName(), c->GetWidth()});
  desktop.Languages.clear();
  for (const auto& c : translationColumns_)
    if (c->IsVisible() && c->GetLanguageObject())
      desktop.Languages.push_back({c->GetLanguageObject()->GetFullLocaleCode(), c->GetWidth()});
  desktop.CurrentCol = currentCol_;
  const TGridRow* row = currentRow_ >= 0 && currentRow_ < GetRowCount() ? &rows_[static_cast<std::size_t>(currentRow_)]
                                                                          : nullptr;
  desktop.CurrentRowPath = row ? GetContextPath(*row) : WideString();
}

// Applies filter and columns but loads no rows; the caller reloads afterwards. The stored current
// column and row are not read here.
void TGrid::LoadFromDesktop(const TGridDesktopState& desktop) {
  filter_.Assign(desktop.Filter);
  SuspendLayout();
  // Hidden as a batch: no column reacts as if the user had hidden it (the
  // current language stays, no language selection is recorded).
  for (const auto& c : columns_) c->SetVisibleDirect(false);
  // Names that match no column are passed over, so a desktop with unknown columns still loads.
  for (const TGridDesktopState::TColumn& entry : desktop.Columns)
    if (TGridCol* column = FindColumnByClassName(entry.Name)) {
      column->SetWidth(entry.Width);
      column->SetVisible(true);
    }
  for (const auto& c : translationColumns_) c->SetVisibleDirect(false);
  for (const TGridDesktopState::TColumn& entry : desktop.Languages)
    if (TTranslationCol* column = FindTranslationColumn(entry.Name)) {
      // The width is set before the column is shown, so the final rebuild already works with the
      // right proportions.
      column->SetWidth(entry.Width);
      column->SetVisible(true);
    }
  // The desktop gives no width for a current language it does not list:
  // it starts as wide as a new column.
  if (TTranslationCol* current = FindLanguageColumn(document_ ? document_->GetCurrentLanguage() : nullptr)) {
    if (!current->IsVisible()) current->SetWidth(100);
    // The current language is shown whatever the desktop says, since RebuildColumns makes its
    // column the current one.
    current->SetVisible(true);
  }
  ResumeLayout();
}

// ---- layout -----------------------------------------------------------------------------------

void TGrid::ApplyGridFont(TCanvas& canvas) const {
  // Starts from a fresh font, so colour and style left by the previous cell do not carry over.
  canvas.Font = TCanvasFont{};
  canvas.Font.Name = fontName_;
  canvas.Font.Size = fontSize_;
}

// Sets only charset, name and size. Call it after ApplyGridFont, which resets the rest; a text
// colour chosen earlier is kept.
void TGrid::ApplyCellFont(TCanvas& canvas, const TGridCol& column, const TGridRow& row) const {
  canvas.Font.Charset = column.GetCellCharset(row);
  canvas.Font.Name = column.GetCellFontName(row);
  canvas.Font.Size = column.GetCellFontSize(row);
}

int TGrid::GetGridLineHeight() {
  if (gridLineHeight_ == 0) {
    ApplyGridFont(measureCanvas_);
    // At least 1, because 0 would read as not measured and cause a new measurement on each call.
    gridLineHeight_ = std::max(1, measureCanvas_.TextHeight(u"0"));
  }
  return gridLineHeight_;
}

// The extra pixel holds the line under the header, drawn at header height minus 1.
int TGrid::GetHeaderHeight() { return GetGridLineHeight() + 2 * kGridCellMarginY + 1; }

// A row is as high as its tallest visible cell. The result is kept until InvalidateHeight, so
// text, font or width changes must call that.
void TGrid::MeasureRow(TGridRow& row) {
  if (row.IsMeasured()) return;
  int tallest = 0;
  for (TGridCol* column : visibleColumns_) {
    ApplyGridFont(measureCanvas_);
    ApplyCellFont(measureCanvas_, *column, row);
    int height = 0;
    column->Measure(row, measureCanvas_, height, column->GetContentWidth());
    tallest = std::max(tallest, height);
  }
  row.SetTextHeight(tallest);
}

int TGrid::GetTextHeight(int index) {
  TGridRow& row = GetRow(index);
  MeasureRow(row);
  // A row with no measured content, or with no columns, still gets the height of one line.
  return row.TextHeight() == 0 ? GetGridLineHeight() : row.TextHeight();
}

int TGrid::GetRowHeight(int index) { return GetTextHeight(index) + 2 * kGridCellMarginY; }

// Stacks the given rows below the header. Rows outside the range keep whatever top they had, so a
// top may be used only after a layout that covers its row.
void TGrid::LayoutRows(int first, int count) {
  if (first < 0) first = 0;
  int top = GetHeaderHeight();
  const int end = std::min(GetRowCount(), first + count);
  for (int i = first; i < end; ++i) {
    TGridRow& row = GetRow(i);
    row.SetTop(top);
    top += GetRowHeight(i);
  }
  // The inline editor and the cell button sit on the current row and have to move along with it.
  PlaceEditor();
  PlaceCellButton();
}

int TGrid::GetRowScreenTop(int index) { return GetRow(index).Top(); }

// Counts the whole rows that fit when pos is the last one shown. With room for 100 pixels and rows
// of 40 the answer is 2. It is at least 1, so paging still moves past a row taller than the
// client.
int TGrid::GetVertPageBefore(int pos) const {
  // Measuring fills the rows' height cache; the page itself changes nothing.
  auto* self = const_cast<TGrid*>(this);
  const int room = ClientH() - self->GetHeaderHeight();
  int used = 0, count = 0;
  for (int i = std::min(pos, GetRowCount() - 1); i >= 0; --i) {
    used += self->GetRowHeight(i);
    if (used > room) break;
    ++count;
  }
  return std::max(count, 1);
}

// Same count downwards from pos. Callers that need the partly visible row at the bottom add 1.
int TGrid::GetVertPageAfter(int pos) const {
  auto* self = const_cast<TGrid*>(this);
  const int room = ClientH() - self->GetHeaderHeight();
  int used = 0, count = 0;
  for (int i = std::max(pos, 0); i < GetRowCount(); ++i) {
    used += self->GetRowHeight(i);
    if (used > room) break;
    ++count;
  }
  return std::max(count, 1);
}

int TGrid::ClientW() const { return viewport()->width(); }
int TGrid::ClientH() const { return viewport()->height(); }

// Painting lays the rows out from the first shown one, so a repaint is enough to follow the scroll
// position.
void TGrid::Scrolled() { RepaintControl(); }

// ---- hit testing ------------------------------------------------------------------------------

TGridCol* TGrid::ColumnHeaderAt(int x, int y, bool headerOnly) {
  if (headerOnly && (y < 0 || y >= GetHeaderHeight())) return nullptr;
  // The left edge is excluded and the right edge included: for a column from 100 to 180, x 180
  // belongs to it and x 100 does not. CellAt counts the other way round.
  for (TGridCol* column : visibleColumns_)
    if (column->GetScreenLeft() < x && x <= column->GetScreenRight()) return column;
  return nullptr;
}

// Returns the row at height y, or -1. With headerOnly, x must lie in the row header; otherwise x
// does not matter.
int TGrid::RowHeaderAt(int x, int y, bool headerOnly) {
  if (headerOnly && x > kGridRowHeaderWidth) return -1;
  const int first = FirstShownRow();
  const int count = GetVertPageAfter(first) + 1;
  // The tops may stem from an earlier scroll position, so they are refreshed before being
  // compared.
  LayoutRows(first, count);
  for (int i = first; i < std::min(GetRowCount(), first + count); ++i) {
    const int top = GetRowScreenTop(i);
    if (top < y && y <= top + GetRowHeight(i)) return i;
  }
  return -1;
}

// Both results start at -1. One of them may be set even when the call returns false, for instance
// the row for a click to the right of the last column.
bool TGrid::CellAt(int x, int y, int& row, int& col) {
  row = -1;
  col = -1;
  if (x < kGridRowHeaderWidth || y < GetHeaderHeight()) return false;
  for (TGridCol* column : visibleColumns_)
    if (column->GetScreenLeft() <= x && x < column->GetScreenRight()) col = column->GetIndex();
  const int first = FirstShownRow();
  const int count = GetVertPageAfter(first) + 1;
  LayoutRows(first, count);
  for (int i = first; i < std::min(GetRowCount(), first + count); ++i) {
    const int top = GetRowScreenTop(i);
    if (top <= y && y < top + GetRowHeight(i)) row = i;
  }
  return row >= 0 && col >= 0;
}

TGridCol* TGrid::SizingColumnAt(int x, int y) {
  if (y < 0 || y >= GetHeaderHeight()) return nullptr;
  for (TGridCol* column : visibleColumns_) {
    // The last column has no border to drag, since its width is whatever the others leave.
    if (column->GetIndex() >= GetColumnCount() - 1) break;
    // With a Margin of 4 and a border at 200, x from 197 to 203 grabs it.
    if (std::abs(column->GetRight() - x) < sizing_.Margin) return column;
  }
  return nullptr;
}

// ---- painting ---------------------------------------------------------------------------------

void TGrid::paintEvent(QPaintEvent* event) {
  (void)event;
  QPainter painter(viewport());
  PaintClient(painter);
}

// Paints in layers, with later ones covering earlier ones: backgrounds, cells, lines, column
// headers, row headers and, during a drag, the sizing line.
void TGrid::PaintClient(QPainter& painter) {
  const int width = ClientW();
  const int height = ClientH();
  painter.fillRect(QRect(0, 0, width, height), Qt::white);
  if (!document_) return;
  const QPalette pal = palette();
  TPainterCanvas canvas(&painter, pal);
  ApplyGridFont(canvas);
  const int headerHeight = GetHeaderHeight();
  const int first = FirstShownRow();
  // last is exclusive. One row more than fits is included, so the partly visible row at the bottom
  // is painted too.
  const int last = std::min(GetRowCount(), first + GetVertPageAfter(first) + 1);
  // Must precede all use of Top(). It also moves the editor and the cell button into place.
  LayoutRows(first, last - first);
  const bool focused = IsGridFocused();
  const bool hideSelection = HasOption(goHideSelection);

  // Backgrounds.
  for (int i = first; i < last; ++i) {
    TGridRow& row = GetRow(i);
    if (row.IsDisabled())
      painter.fillRect(QRect(0, row.Top(), width, GetRowHeight(i)), QColor(0xF3, 0xF3, 0xF3));
    for (TGridCol* column : visibleColumns_) {
      // Reset for each cell, because a column may have changed the canvas font while painting.
      ApplyGridFont(canvas);
      column->PaintBackground(row, canvas);
    }
  }

  // Cells.
  for (int i = first; i < last; ++i) {
    TGridRow& row = GetRow(i);
    const int rowHeight = GetRowHeight(i);
    for (TGridCol* column : visibleColumns_) {
      const QRect cell(column->GetScreenLeft(), row.Top(), column->GetWidth(), rowHeight);
      painter.save();
      // Keeps long text from running into the next cell; the restore below lifts the clip.
      painter.setClipRect(cell);
      ApplyGridFont(canvas);
      canvas.Brush.Style = bsClear;
      canvas.Font.Color = clWindowText;
      // While a cell is being edited no selection is shown.
      const bool selected = IsCellSelected(i, column->GetIndex()) && !editing_;
      if (selected)
        FillSelection(painter, pal, cell.left(), cell.top(), cell.width() - 1, cell.height() - 1, focused,
                      hideSelection);
      ApplyCellFont(canvas, *column, row);
      // The highlight text colour is used only with focus; a selection without focus keeps the
      // normal text colour.
      const bool highlighted = selected && focused;
      if (highlighted) {
        canvas.Brush.Color = clHighlight;
        canvas.Font.Color = clHighlightText;
      }
      // Text is drawn without a background, as an opaque one would cover the selection fill.
      canvas.OpaqueText = false;
      column->Paint(row, canvas, false, GetTextHeight(i), column->GetContentWidth(), row.Top() + kGridCellMarginY,
                    column->GetContentLeft());
      column->PaintOverlay(row, canvas, highlighted);
      painter.restore();
      // Drawn after the restore, so the painter has its earlier clip and pen back.
      if (focused && i == currentRow_ && column->GetIndex() == currentCol_)
        DrawFocusBox(painter, cell.left() + 1, cell.top() + 1, cell.width() - 3, cell.height() - 3);
    }
  }

  // Grid lines.
  const int linesBottom = last > first ? GetRow(last - 1).Top() + GetRowHeight(last - 1) : headerHeight;
  // Lines come after the cells, whose backgrounds would otherwise cover them.
  painter.setPen(QColor(0xC0, 0xC0, 0xC0));
  painter.drawLine(0, headerHeight - 1, width - 1, headerHeight - 1);
  for (int i = first; i < last; ++i) {
    const int y = GetRow(i).Top() + GetRowHeight(i) - 1;
    painter.drawLine(0, y, width - 1, y);
  }
  painter.drawLine(kGridRowHeaderWidth - 1, headerHeight, kGridRowHeaderWidth - 1, linesBottom - 1);
  for (TGridCol* column : visibleColumns_)
    painter.drawLine(column->GetScreenRight() - 1, headerHeight, column->GetScreenRight() - 1, linesBottom - 1);

  // The header row.
  DrawButtonFace(painter, this, 0, 0, kGridRowHeaderWidth, headerHeight - 1, false);
  for (TGridCol* column : visibleColumns_) {
    const int left = column->GetScreenLeft();
    DrawButtonFace(painter, this, left, 0, column->GetWidth(), headerHeight - 1, column->IsPressed());
    QFont font = canvas.CurrentQFont();
    ApplyGridFont(canvas);
    font = canvas.CurrentQFont();
    // The current column is marked by a bold caption.
    font.setBold(column->GetIndex() == currentCol_);
    painter.setFont(font);
    painter.setPen(isEnabled() ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Disabled, QPalette::Text));
    int textRight = column->GetScreenRight() - kGridCellMarginX;
    if (column->GetSorting() != gsNone) {
      DrawSortArrow(painter, column->GetScreenRight(), 0, headerHeight, column->GetSorting() == gsAscending);
      // 11 is the arrow's width of 7 plus its gap of 4, so the caption ends where the arrow
      // begins.
      textRight -= 11;
    }
    // 1 aligns right, 2 centres, and any other value aligns left.
    const std::uint8_t alignment = column->GetAlignment();
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine |
                      (alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    const QRect text(left + kGridCellMarginX, 0, std::max(0, textRight - left - kGridCellMarginX), headerHeight - 1);
    painter.drawText(text, flags, ToQString(column->GetCaption()));
  }

  // Row headers.
  for (int i = first; i < last; ++i) {
    const TGridRow& row = GetRow(i);
    const int top = row.Top();
    const int h = GetRowHeight(i);
    const bool pressed = pressedRow_ == i;
    DrawButtonFace(painter, this, 0, top, kGridRowHeaderWidth - 1, h - 1, pressed);
    if (HasOption(goShowRowStatus) && row.Row()->GetStatus() != rsInUse) {
      int x = (kGridRowHeaderWidth - TGsRowStatusPicture::kSize) / 2;
      int y = top + (h - TGsRowStatusPicture::kSize) / 2;
      // On the current row the status picture moves aside to make room for the triangle drawn
      // below.
      if (i == currentRow_) {
        x += 1;
        y += 5;
      }
      DrawRowStatusBitmap(canvas, x, y, row.Row()->GetStatus());
    }
    if (i == currentRow_) {
      const int shift = pressed ? 1 : 0;
      const int cx = (kGridRowHeaderWidth - 4) / 2 + shift;
      // The triangle spans 8 pixels around the row's middle: in a row 20 high at top 0, cy is 6
      // and the corners lie at 5, 9 and 13. A pressed header shifts it by one pixel.
      const int cy = top + (h - 8) / 2 + shift;
      QPolygon triangle;
      triangle << QPoint(cx - 1, cy - 1) << QPoint(cx + 3, cy + 3) << QPoint(cx - 1, cy + 7);
      painter.save();
      painter.setPen(Qt::black);
      painter.setBrush(Qt::black);
      painter.drawPolygon(triangle);
      painter.restore();
    }
  }
  if (sizing_.Active) DrawSizingLine(painter);
}

void TGrid::DrawSizingLine(QPainter& painter) {
  QPen pen(QColor(0x80, 0x80, 0x80));
  pen.setStyle(Qt::DotLine);
  painter.setPen(pen);
  // The offset keeps the line on the border and not under the pointer. A border at 200 grabbed at
  // 202 gives an offset of 3, so the line starts at 199.
  const int x = sizing_.CurrentX - sizing_.GrabOffset;
  painter.drawLine(x, 0, x, ClientH() - 1);
}

void TGrid::resizeEvent(QResizeEvent* event) {
  TMyScrollControl::resizeEvent(event);
  // Columns come first, since row heights and therefore the scroll range depend on their widths.
  RebuildColumns();
  ClampAfterResize();
  UpdateScrollBars();
}

void TGrid::changeEvent(QEvent* event) {
  TMyScrollControl::changeEvent(event);
  // The header captions use another colour when the grid is disabled.
  if (event->type() == QEvent::EnabledChange) RepaintControl();
}

// Brings the cell button back and, if the option is set, switches the keyboard to the current
// language; 0 is passed when there is none.
void TGrid::focusInEvent(QFocusEvent* event) {
  TMyScrollControl::focusInEvent(event);
  PlaceCellButton();
  if (document_ && HasOption(goAutoKeyboard)) {
    const TLanguage* language = document_->GetCurrentLanguage();
    ActivateKeyboardLanguage(language ? language->GetLocaleId() : 0);
  }
}

// Closes an open list without taking its value. The keyboard language is kept during an edit, when
// the focus has gone from the grid but typing goes on in the same language.
void TGrid::focusOutEvent(QFocusEvent* event) {
  TMyScrollControl::focusOutEvent(event);
  CloseDropList(false);
  PlaceCellButton();
  if (document_ && HasOption(goAutoKeyboard) && !editing_) ActivateKeyboardLanguage(0);
}

// ---- keyboard ---------------------------------------------------------------------------------

void TGrid::MoveBy(QKeyEvent* event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // The anchor is set once, at the first move with Shift and before the cell changes; later moves
  // extend from there.
  if (shift && !keyboardExtending_) {
    keyboardExtending_ = true;
    SelectionAnchorToCurrent();
  }
  const int lastRow = GetRowCount() - 1;
  // With no current row yet, moves are counted from row 0.
  const int row = std::max(currentRow_, 0);
  switch (event->key()) {
    case Qt::Key_Left: if (currentCol_ > 0) SetCurrentCol(currentCol_ - 1); break;
    case Qt::Key_Right: if (currentCol_ < GetColumnCount() - 1) SetCurrentCol(currentCol_ + 1); break;
    case Qt::Key_Up: if (row > 0) SetCurrentRow(row - 1); break;
    case Qt::Key_Down: if (row < lastRow) SetCurrentRow(row + 1); break;
    case Qt::Key_PageUp: {
      // A page is one row less than fits, so one row stays in view as a link. From row 20 with 10
      // rows fitting, the view and the current row go to 11.
      const int k = std::max(GetVertPageBefore(row) - 1, 1);
      SetVertPos(row - k);
      SetCurrentRow(std::max(row - k, 0));
      break;
    }
    case Qt::Key_PageDown: {
      const int k = std::max(GetVertPageAfter(row) - 1, 1);
      // The old current row becomes the top one. From row 20 with 10 rows fitting, row 29 becomes
      // current and is the last that fits.
      SetVertPos(row);
      if (lastRow >= 0) SetCurrentRow(std::min(row + k, lastRow));
      break;
    }
    case Qt::Key_Home: if (ctrl) SetCurrentRow(0); else SetCurrentCol(0); break;
    case Qt::Key_End:
      if (ctrl) {
        if (lastRow >= 0) SetCurrentRow(lastRow);
      } else {
        SetCurrentCol(GetColumnCount() - 1);
      }
      break;
    default: break;
  }
  if (shift && keyboardExtending_) {
    // Extends from the anchor to the new cell; a move without Shift drops the area and selects
    // just that cell.
    SelectionExtendToCurrent();
  } else {
    keyboardExtending_ = false;
    SelectionSelectCurrent();
  }
}

void TGrid::keyPressEvent(QKeyEvent* event) {
  if (!document_) {
    TMyScrollControl::keyPressEvent(event);
    return;
  }
  // An open value list takes every key.
  if (listOpen_) {
    // The list window is never activated, so the grid has the focus and must forward the keys
    // itself.
    QApplication::sendEvent(dropList_, event);
    event->accept();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      MoveBy(event);
      break;
    case Qt::Key_Delete:
      ClearSelectedCells();
      break;
    case Qt::Key_F2:
      BeginKeptEdit();
      break;
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
      // The grid's own keys act on the current cell alone.
      if (event->modifiers() == Qt::ControlModifier && currentRow_ >= 0 && currentRow_ < GetRowCount()) {
        if (event->key() == Qt::Key_C && CanCopyCell(currentCol_, currentRow_)) CopyCell(currentCol_, currentRow_);
        if (event->key() == Qt::Key_X && CanCutCell(currentCol_, currentRow_)) CutCell(currentCol_, currentRow_);
        if (event->key() == Qt::Key_V) PasteCell(currentCol_, currentRow_);
        // Accepted even when the cell allows no copy or cut, so the key does not go on to start an
        // edit.
        event->accept();
        return;
      }
      break;
    default:
      break;
  }
  TGridCol* column = GetCurrentColumn();
  TGridRow* row = GetCurrentRow();
  // Navigation has been done by now, so the column sees the key together with the new current
  // cell.
  if (column && row) column->KeyDown(*row, event->key(), static_cast<int>(event->modifiers()));
  // Backspace and printable characters start an edit that replaces the text.
  const QString text = event->text();
  // Shortcuts with Ctrl or Meta can carry text as well and must not start an edit.
  const bool control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
  // The edit is told of Backspace by this character, since the key is handled apart from the
  // printable text.
  if (event->key() == Qt::Key_Backspace)
    BeginTypedEdit(QStringLiteral("\b"));
  else if (!control && !text.isEmpty() && text.front().unicode() >= 32)
    BeginTypedEdit(text);
  event->accept();
}

void TGrid::inputMethodEvent(QInputMethodEvent* event) {
  // Only committed text starts an edit; text still being composed is ignored here.
  if (document_ && !event->commitString().isEmpty()) BeginTypedEdit(event->commitString());
  event->accept();
}

QVariant TGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return document_ != nullptr;
    case Qt::ImCursorRectangle: {
      TGridCol* column = GetCurrentColumn();
      if (!column || currentRow_ < 0 || currentRow_ >= GetRowCount()) return QRect();
      const TGridRow& row = rows_[static_cast<std::size_t>(currentRow_)];
      // Gives the input method a one-pixel caret at the start of the cell, so its window opens
      // there. The height is at least 1, as the row may not have been measured.
      return QRect(column->GetContentLeft(), row.Top() + kGridCellMarginY, 1, std::max(row.TextHeight(), 1));
    }
    case Qt::ImHints: return static_cast<int>(Qt::ImhNone);
    default: return TMyScrollControl::inputMethodQuery(query);
  }
}

// ---- mouse ------------------------------------------------------------------------------------

void TGrid::mousePressEvent(QMouseEvent* event) {
  TMyScrollControl::mousePressEvent(event);
  event->accept();
  if (!document_) return;
  const int x = event->position().toPoint().x();
  const int y = event->position().toPoint().y();
  const bool left = event->button() == Qt::LeftButton;
  const bool right = event->button() == Qt::RightButton;
  // A plain left press drops an extended selection, wherever it lands.
  if (left && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) SelectionSelectCurrent();
  if (left) {
    if (TGridCol* column = SizingColumnAt(x, y)) {
      // Counts the columns to the right, each of which must keep its minimum width during the
      // drag.
      int rightOf = 0;
      for (TGridCol* c : visibleColumns_)
        if (c->GetIndex() > column->GetIndex()) ++rightOf;
      sizing_.Column = column;
      sizing_.Active = true;
      sizing_.GrabOffset = x - column->GetRight() + 1;
      sizing_.StartX = sizing_.CurrentX = x;
      // The limits hold for the border where the drag ends, wherever in
      // the margin it was grabbed.
      const int grab = x - column->GetRight();
      // For a column from 100 to 180 grabbed at 182, with a minimum of 20, MinX is 122. Dragging
      // there gives 80 + 122 - 182 = 20, exactly the minimum.
      sizing_.MinX = column->GetLeft() + kGridMinColumnWidth + grab;
      sizing_.MaxX = ClientW() - kGridMinColumnWidth * rightOf + grab;
      sizing_.OldWidth = column->GetWidth();
      RepaintControl();
      return;
    }
  }
  if (left) {
    if (TGridCol* column = ColumnHeaderAt(x, y, true)) {
      // The column becomes current on the press; sorting waits for the release over the same
      // header.
      SetCurrentCol(column->GetIndex());
      pressedColumn_ = column;
      column->SetPressed(true);
      return;
    }
  }
  if (left || right) {
    const int row = RowHeaderAt(x, y, true);
    // The corner above the row headers does not count as a row.
    if (row >= 0 && y >= GetHeaderHeight()) {
      SetCurrentRow(row);
      if (left) pressedRow_ = row;
      RepaintControl();
      return;
    }
  }
  int row = -1, col = -1;
  // A right press inside the selection leaves it alone, so it can be acted on as a whole.
  if (CellAt(x, y, row, col) && (left || (right && !IsCellSelected(row, col)))) {
    // Ctrl+click keeps the area so far and starts another one.
    if (left && (event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::ShiftModifier))
      selection_->StartNewArea();
    // Set before the cell moves, or SetCurrentCol and SetCurrentRow would drag the anchor along
    // and Shift+click could not extend.
    mouseSelecting_ = true;
    SetCurrentCol(col);
    SetCurrentRow(row);
    if (event->modifiers() & Qt::ShiftModifier)
      SelectionExtendToCurrent();
    else
      SelectionAnchorToCurrent();
  }
}

void TGrid::mouseMoveEvent(QMouseEvent* event) {
  TMyScrollControl::mouseMoveEvent(event);
  event->accept();
  const int x = event->position().toPoint().x();
  const int y = event->position().toPoint().y();
  if (sizing_.Active) {
    // In a narrow client MaxX can fall below MinX, and std::clamp requires ordered limits; the
    // minimum then wins.
    sizing_.CurrentX = std::clamp(x, sizing_.MinX, std::max(sizing_.MinX, sizing_.MaxX));
    RepaintControl();
    return;
  }
  viewport()->setCursor(document_ && SizingColumnAt(x, y) ? Qt::SplitHCursor : Qt::ArrowCursor);
  if (!(event->buttons() & Qt::LeftButton)) return;
  if (pressedColumn_) {
    // The header looks pressed only while the pointer is over it, which shows whether a release
    // would sort.
    pressedColumn_->SetPressed(ColumnHeaderAt(x, y, true) == pressedColumn_);
    return;
  }
  if (mouseSelecting_) {
    int row = -1, col = -1;
    // Outside the cells the drag changes nothing, and the selection stays as it was last extended.
    if (CellAt(x, y, row, col)) {
      SetCurrentCol(col);
      SetCurrentRow(row);
      SelectionExtendToCurrent();
    }
  }
}

void TGrid::mouseReleaseEvent(QMouseEvent* event) {
  TMyScrollControl::mouseReleaseEvent(event);
  event->accept();
  const int x = event->position().toPoint().x();
  const int y = event->position().toPoint().y();
  if (event->button() == Qt::LeftButton) {
    mouseSelecting_ = false;
    if (sizing_.Active) {
      sizing_.Active = false;
      TGridCol* column = sizing_.Column;
      // Only the distance moved counts, so it does not matter where in the margin the border was
      // grabbed.
      sizing_.NewWidth = column->GetWidth() + sizing_.CurrentX - sizing_.StartX;
      if (OnColumnResize) OnColumnResize(*column, sizing_.NewWidth, sizing_.OldWidth);
      ResizeColumn(*column, sizing_.NewWidth);
      sizing_.Column = nullptr;
      RepaintControl();
    } else if (pressedColumn_) {
      TGridCol* column = pressedColumn_;
      // Cleared before sorting starts, as that reloads the rows and calls listeners, which should
      // no longer find a header pressed.
      pressedColumn_ = nullptr;
      const bool over = ColumnHeaderAt(x, y, true) == column;
      column->SetPressed(false);
      // Releasing elsewhere cancels the click without sorting.
      if (over) column->CycleSorting();
    } else if (pressedRow_ >= 0) {
      pressedRow_ = -1;
      RepaintControl();
    }
  } else if (event->button() == Qt::RightButton && document_) {
    if (TGridCol* column = ColumnHeaderAt(x, y, true)) ShowColumnMenu(*column, x, y);
  }
}

void TGrid::ShowColumnMenu(TGridCol& column, int x, int y) {
  // The menu is held in a member so that it outlives this call, and is replaced at the next one.
  // The adapter is needed only while the column adds its items.
  popupMenu_ = std::make_unique<TGsPopupMenu>(this);
  TPopupMenuAdapter adapter(*popupMenu_);
  column.BuildPopupMenu(adapter);
  popupMenu_->PopupAt(viewport(), x, y);
}

}  // namespace gs
