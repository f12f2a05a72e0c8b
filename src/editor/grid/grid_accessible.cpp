/*
 * Presents the grid to Qt's accessibility layer as a table whose children are its cells, numbered
 * row by row. Qt calls the factory for a grid and gets a table interface, whose cellAt makes a
 * cell interface on first request and keeps its registered id; child, childAt and focusChild all
 * go through it. A cell holds just a position and asks the grid anew for its text, state and
 * place. A model change drops the kept cells. The notify functions at the end send Qt the events
 * and must number cells as the table does.
 */
#include "editor/grid/grid_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <map>
#include <utility>

#include "editor/grid/translation_grid.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

class TGridAccessibleTable;

// Stands for a position, not for a row object: after the rows change order, the same interface
// describes whatever row the grid now returns for that index.
class TGridAccessibleCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  TGridAccessibleCell(TGrid* grid, TGridAccessibleTable* table, int row, int column)
      : grid_(grid), table_(table), row_(row), column_(column) {}

  // Turns false when the grid is destroyed, which clears the QPointer, or when it shrinks below
  // this position. Negative positions need no test because cellAt refuses them.
  bool isValid() const override { return grid_ && row_ < grid_->GetRowCount() && column_ < grid_->GetColumnCount(); }
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  // Name and value give the same cell text; other kinds of text, and a cell no longer valid, give
  // an empty string.
  QString text(QAccessible::Text t) const override {
    if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value)) return {};
    return ToQString(grid_->GetColumn(column_)->GetText(grid_->GetRow(row_)));
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const int first = grid_->FirstShownRow();
    // Rows off the shown page have no place on screen. With first at 10 and a page value of 5,
    // rows 10 to 15 pass.
    if (row_ < first || row_ > first + grid_->GetVertPageAfter(first)) return {};
    // Lays out the rows from first through this one before their top and height are read; for row
    // 12 with first at 10 the count is 3.
    grid_->LayoutRows(first, row_ - first + 1);
    TGridCol* column = grid_->GetColumn(column_);
    const QPoint origin = grid_->viewport()->mapToGlobal(QPoint(0, 0));
    return QRect(origin.x() + column->GetScreenLeft(), origin.y() + grid_->GetRowScreenTop(row_), column->GetWidth(),
                 grid_->GetRowHeight(row_));
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    s.selectable = true;
    s.focusable = true;
    s.selected = grid_->IsCellSelected(row_, column_);
    s.focused = row_ == grid_->GetCurrentRowIndex() && column_ == grid_->GetCurrentColIndex();
    s.readOnly = grid_->GetColumn(column_)->IsReadOnly();
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast must come before the conversion to void*, since with two base classes the table
    // cell part lies at another address than the object.
    return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
  }

  bool isSelected() const override { return isValid() && grid_->IsCellSelected(row_, column_); }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override;

 private:
  QPointer<TGrid> grid_;
  // The table deletes its cells in its destructor, so this plain pointer holds for as long as the
  // cell lives.
  TGridAccessibleTable* table_;
  int row_;
  int column_;
};

class TGridAccessibleTable : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TGridAccessibleTable(TGrid* grid) : QAccessibleWidget(grid, QAccessible::Table), grid_(grid) {}
  ~TGridAccessibleTable() override { DropCells(); }

  TGrid* Grid() const { return grid_; }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  int childCount() const override { return rowCount() * columnCount(); }
  QAccessibleInterface* child(int index) const override {
    const int columns = columnCount();
    // The test for zero columns also guards the division below. With 4 columns, index 9 is row 2,
    // column 1.
    if (index < 0 || columns == 0 || index >= childCount()) return nullptr;
    return cellAt(index / columns, index % columns);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // The inverse of child: row 2, column 1 of 4 columns gives 9. An interface that is not one of
    // the grid's cells gives -1.
    if (const auto* cell = dynamic_cast<const TGridAccessibleCell*>(child))
      return cell->rowIndex() * columnCount() + cell->columnIndex();
    return -1;
  }
  QAccessibleInterface* focusChild() const override {
    return cellAt(grid_->GetCurrentRowIndex(), grid_->GetCurrentColIndex());
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // Qt passes screen coordinates, while the grid finds cells in those of its viewport.
    const QPoint p = grid_->viewport()->mapFromGlobal(QPoint(x, y));
    int row = -1, column = -1;
    return grid_->CellAt(p.x(), p.y(), row, column) ? cellAt(row, column) : nullptr;
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
    // A position not asked for before gets a new entry with id 0, which stands for "not registered
    // yet".
    auto& id = cells_[{row, column}];
    // Registering hands the cell to Qt's cache, which owns it from then on; it must be released by
    // its id, as DropCells does.
    if (id == 0) id = QAccessible::registerAccessibleInterface(
                     new TGridAccessibleCell(grid_, const_cast<TGridAccessibleTable*>(this), row, column));
    return QAccessible::accessibleInterface(id);
  }
  // The current cell alone counts as the selection here, so selectedCells returns at most that
  // one.
  int selectedCellCount() const override { return grid_->GetCurrentRow() && grid_->GetCurrentColumn() ? 1 : 0; }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    if (QAccessibleInterface* cell = focusChild()) cells.append(cell);
    return cells;
  }
  QString columnDescription(int column) const override {
    TGridCol* c = grid_->GetColumn(column);
    return c ? ToQString(c->GetCaption()) : QString();
  }
  QString rowDescription(int row) const override {
    return row >= 0 && row < rowCount() ? ToQString(grid_->GetContextPath(grid_->GetRow(row))) : QString();
  }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return grid_->GetColumnCount(); }
  int rowCount() const override { return grid_->GetRowCount(); }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int row) override {
    grid_->SetCurrentRow(row);
    return true;
  }
  bool selectColumn(int column) override {
    grid_->SetCurrentCol(column);
    return true;
  }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  // Qt calls this when a model change event is sent. Whatever the kind of change, all cells go,
  // since their positions may now mean other rows.
  void modelChange(QAccessibleTableModelChangeEvent*) override { DropCells(); }

 private:
  void DropCells() {
    for (const auto& [key, id] : cells_) QAccessible::deleteAccessibleInterface(id);
    // The ids are dead once deleted; kept in the map, they would make cellAt look up interfaces
    // that are gone.
    cells_.clear();
  }
  TGrid* grid_;
  mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

// Defined down here because turning the table pointer into its base class needs the complete table
// class.
QAccessibleInterface* TGridAccessibleCell::parent() const { return table_; }
QAccessibleInterface* TGridAccessibleCell::table() const { return table_; }

}  // namespace

QAccessibleInterface* GridAccessibleFactory(const QString& className, QObject* object) {
  (void)className;
  // The object's type decides, not the class name; nullptr lets Qt go on to other factories.
  if (auto* grid = dynamic_cast<TGrid*>(object)) return new TGridAccessibleTable(grid);
  return nullptr;
}

void InstallGridAccessibleFactory() {
  // A local static is initialized once, so repeated calls do not install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(GridAccessibleFactory);
    return true;
  }();
  (void)installed;
}

void NotifyGridModelReset(TGrid& grid) {
  if (!QAccessible::isActive()) return;
  QAccessibleTableModelChangeEvent event(&grid, QAccessibleTableModelChangeEvent::ModelReset);
  QAccessible::updateAccessibility(&event);
}

void NotifyGridFocus(TGrid& grid) {
  if (!QAccessible::isActive()) return;
  const int columns = grid.GetColumnCount();
  if (columns == 0 || grid.GetCurrentRowIndex() < 0) return;
  QAccessibleEvent event(&grid, QAccessible::Focus);
  // Must match the table's indexOfChild, or the reader would be sent to another cell.
  event.setChild(grid.GetCurrentRowIndex() * columns + grid.GetCurrentColIndex());
  QAccessible::updateAccessibility(&event);
}

}  // namespace gs
