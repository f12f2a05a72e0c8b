// The translation grid as the document view hosts it: the view's grid
// interface over a TGrid, with the view settings and the desktop file moved
// in and out in their own forms.
#pragma once

#include "editor/views/grid_view.h"

class QWidget;

namespace gs {

class TGrid;

// A grid under the parent; the interface lives as long as the grid's widget.
IGridView* CreateTranslationGridView(QWidget* parent);
// The grid behind an interface CreateTranslationGridView made; nullptr for
// another kind.
TGrid* GridOfView(IGridView* view);

// The class names of the fixed columns a fresh desktop shows: those visible
// by default, in registration order.
std::vector<AnsiString> DefaultDesktopFields();

}  // namespace gs
