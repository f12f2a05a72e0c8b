#include "formmodel/controls/data_controls.h"

#include "formmodel/components/control_strings.h"

namespace gs {

WideString TRadDataGrid::GetDisplayName() const { return LoadResString(SRadDataGridName); }

TRadDataNavigator::TRadDataNavigator() {
  SetDefaultWidth(240);
  SetDefaultHeight(25);
}
WideString TRadDataNavigator::GetDisplayName() const { return LoadResString(SRadDataNavigatorName); }

TRadColorListBox::TRadColorListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadColorListBox::GetDisplayName() const { return LoadResString(SRadColorListBoxName); }

TRadColorComboBox::TRadColorComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
}
WideString TRadColorComboBox::GetDisplayName() const { return LoadResString(SRadColorComboBoxName); }

TRadFontComboBox::TRadFontComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
}
WideString TRadFontComboBox::GetDisplayName() const { return LoadResString(SRadFontComboBoxName); }

TRadComboEdit::TRadComboEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadComboEdit::GetDisplayName() const { return LoadResString(SRadComboEditName); }

TRadHeader::TRadHeader() {
  SetDefaultWidth(250);
  SetDefaultHeight(25);
}
WideString TRadHeader::GetDisplayName() const { return LoadResString(SRadHeaderName); }

TRadHeaderControl::TRadHeaderControl() {
  SetDefaultWidth(200);
  SetDefaultHeight(17);
}
WideString TRadHeaderControl::GetDisplayName() const { return LoadResString(SRadHeaderControlName); }

TRadWebBrowser::TRadWebBrowser() {
  SetDefaultWidth(300);
  SetDefaultHeight(150);
}
WideString TRadWebBrowser::GetDisplayName() const { return LoadResString(SRadWebBrowserName); }

}  // namespace gs
