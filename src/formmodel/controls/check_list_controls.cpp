#include "formmodel/controls/check_list_controls.h"

#include "formmodel/components/control_strings.h"

namespace gs {

TRadCustomListBox::TRadCustomListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
AnsiString TRadCustomListBox::GetTypeKeyword() const { return "listbox"; }

TRadCustomComboBox::TRadCustomComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
}
AnsiString TRadCustomComboBox::GetTypeKeyword() const { return "combobox"; }

TRadButtonControl::TRadButtonControl() {
  SetDefaultWidth(97);
  SetDefaultHeight(17);
}

TRadCheckBox::TRadCheckBox() {
  SetDefaultWidth(97);
  SetDefaultHeight(17);
}
WideString TRadCheckBox::GetDisplayName() const { return LoadResString(SRadCheckBoxName); }
AnsiString TRadCheckBox::GetTypeKeyword() const { return "checkbox"; }

TRadRadioButton::TRadRadioButton() {
  SetDefaultWidth(97);
  SetDefaultHeight(17);
}
WideString TRadRadioButton::GetDisplayName() const { return LoadResString(SRadRadioButtonName); }
AnsiString TRadRadioButton::GetTypeKeyword() const { return "radio"; }

TRadListBox::TRadListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadListBox::GetDisplayName() const { return LoadResString(SRadListBoxName); }

TRadComboBox::TRadComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
}
WideString TRadComboBox::GetDisplayName() const { return LoadResString(SRadComboBoxName); }

TRadScrollBar::TRadScrollBar() {
  SetDefaultWidth(121);
  SetDefaultHeight(18);
}
WideString TRadScrollBar::GetDisplayName() const { return LoadResString(SRadScrollBarName); }
AnsiString TRadScrollBar::GetTypeKeyword() const { return "hscrollbar"; }

TRadHorizontalScrollBar::TRadHorizontalScrollBar() {
  SetDefaultWidth(121);
  SetDefaultHeight(18);
}
WideString TRadHorizontalScrollBar::GetDisplayName() const { return LoadResString(SRadHorizontalScrollBarName); }

TRadVerticalScrollBar::TRadVerticalScrollBar() {
  SetDefaultWidth(18);
  SetDefaultHeight(121);
}
WideString TRadVerticalScrollBar::GetDisplayName() const { return LoadResString(SRadVerticalScrollBarName); }
AnsiString TRadVerticalScrollBar::GetTypeKeyword() const { return "vscrollbar"; }

}  // namespace gs
