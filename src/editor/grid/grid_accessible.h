// What screen readers see of the translation grid: a table of the shown
// rows and the visible columns, each cell with its text, the current cell
// as the focus. Installed once as an accessibility factory by the grid.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace gs {

class TGrid;

// The factory Qt asks for the grid's interface; nullptr for other objects.
QAccessibleInterface* GridAccessibleFactory(const QString& className, QObject* object);
void InstallGridAccessibleFactory();
// Tells an active screen reader that the rows or columns changed.
void NotifyGridModelReset(TGrid& grid);
void NotifyGridFocus(TGrid& grid);

}  // namespace gs
