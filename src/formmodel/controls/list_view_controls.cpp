#include "formmodel/controls/list_view_controls.h"

#include "formmodel/components/control_strings.h"

namespace gs {

TRadListView::TRadListView() {
  SetDefaultWidth(250);
  SetDefaultHeight(150);
}
WideString TRadListView::GetDisplayName() const { return LoadResString(SRadListViewName); }

TRadProgressBar::TRadProgressBar() {
  SetDefaultWidth(150);
  SetDefaultHeight(16);
}
WideString TRadProgressBar::GetDisplayName() const { return LoadResString(SRadProgressBarName); }

}  // namespace gs
