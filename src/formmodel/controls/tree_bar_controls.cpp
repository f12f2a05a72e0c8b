#include "formmodel/controls/tree_bar_controls.h"

#include "formmodel/components/control_strings.h"

namespace gs {

TRadTreeView::TRadTreeView() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadTreeView::GetDisplayName() const { return LoadResString(SRadTreeViewName); }

TRadToolButton::TRadToolButton() {
  SetDefaultWidth(16);
  SetDefaultHeight(16);
}
WideString TRadToolButton::GetDisplayName() const { return LoadResString(SRadToolButtonName); }

TRadToolBar::TRadToolBar() {
  SetDefaultWidth(150);
  SetDefaultHeight(34);
}
WideString TRadToolBar::GetDisplayName() const { return LoadResString(SRadToolBarName); }

TRadStatusBar::TRadStatusBar() {
  SetDefaultWidth(150);
  SetDefaultHeight(19);
}
WideString TRadStatusBar::GetDisplayName() const { return LoadResString(SRadStatusBarName); }

}  // namespace gs
