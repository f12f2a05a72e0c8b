#include "formmodel/controls/label_edit_controls.h"

#include "formmodel/components/control_strings.h"

namespace gs {

TRadEdgeBar::TRadEdgeBar() {
  SetDefaultWidth(0);
  SetDefaultHeight(0);
}

TRadActionBar::TRadActionBar() {
  SetDefaultWidth(200);
  SetDefaultHeight(29);
}

TRadActionMainMenuBar::TRadActionMainMenuBar() {
  SetDefaultWidth(200);
  SetDefaultHeight(29);
}
WideString TRadActionMainMenuBar::GetDisplayName() const { return LoadResString(SRadActionMainMenuBarName); }

TRadActionToolBar::TRadActionToolBar() {
  SetDefaultWidth(200);
  SetDefaultHeight(29);
}
WideString TRadActionToolBar::GetDisplayName() const { return LoadResString(SRadActionToolBarName); }

TRadLabel::TRadLabel() {
  SetDefaultWidth(32);
  SetDefaultHeight(13);
}
WideString TRadLabel::GetDisplayName() const { return LoadResString(SRadLabelName); }
AnsiString TRadLabel::GetTypeKeyword() const { return "label"; }

TRadStaticText::TRadStaticText() {
  SetDefaultWidth(58);
  SetDefaultHeight(17);
}
WideString TRadStaticText::GetDisplayName() const { return LoadResString(SRadStaticTextName); }

TRadCustomEdit::TRadCustomEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
AnsiString TRadCustomEdit::GetTypeKeyword() const { return "edit"; }

TRadEdit::TRadEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadEdit::GetDisplayName() const { return LoadResString(SRadEditName); }

TRadMemo::TRadMemo() {
  SetDefaultWidth(185);
  SetDefaultHeight(89);
}
WideString TRadMemo::GetDisplayName() const { return LoadResString(SRadMemoName); }
AnsiString TRadMemo::GetTypeKeyword() const { return "memo"; }

TRadRichEdit::TRadRichEdit() {
  SetDefaultWidth(185);
  SetDefaultHeight(89);
}
WideString TRadRichEdit::GetDisplayName() const { return LoadResString(SRadRichEditName); }

TRadButtonEdit::TRadButtonEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadButtonEdit::GetDisplayName() const { return LoadResString(SRadButtonEditName); }

TRadLabeledEdit::TRadLabeledEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadLabeledEdit::GetDisplayName() const { return LoadResString(SRadLabeledEditName); }

TRadSpinEdit::TRadSpinEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadSpinEdit::GetDisplayName() const { return LoadResString(SRadSpinEditName); }

TRadUpDownEdit::TRadUpDownEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadUpDownEdit::GetDisplayName() const { return LoadResString(SRadUpDownEditName); }

TRadIPAddress::TRadIPAddress() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadIPAddress::GetDisplayName() const { return LoadResString(SRadIPAddressName); }

TRadCustomPanel::TRadCustomPanel() {
  SetDefaultWidth(185);
  SetDefaultHeight(41);
}
AnsiString TRadCustomPanel::GetTypeKeyword() const { return "panel"; }

TRadPanel::TRadPanel() {
  SetDefaultWidth(185);
  SetDefaultHeight(41);
}
WideString TRadPanel::GetDisplayName() const { return LoadResString(SRadPanelName); }

}  // namespace gs
