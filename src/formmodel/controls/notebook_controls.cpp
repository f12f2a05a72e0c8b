#include "formmodel/controls/notebook_controls.h"

#include "formmodel/components/control_strings.h"

namespace gs {

TRadNotebookPage::TRadNotebookPage() {
  SetDefaultWidth(0);
  SetDefaultHeight(0);
  SetVisible(false);
}
WideString TRadNotebookPage::GetDisplayName() const { return LoadResString(SRadNotebookPageName); }

TRadNotebook::TRadNotebook() {
  SetDefaultWidth(150);
  SetDefaultHeight(150);
}
WideString TRadNotebook::GetDisplayName() const { return LoadResString(SRadNotebookName); }

TRadCustomTabControl::TRadCustomTabControl() {
  SetDefaultWidth(300);
  SetDefaultHeight(200);
  tabIndex_ = AddStoredProperty<TIntegerProperty>(*this, u"TabIndex");
}

TRadTabControl::TRadTabControl() {
  SetDefaultWidth(300);
  SetDefaultHeight(200);
}
WideString TRadTabControl::GetDisplayName() const { return LoadResString(SRadTabControlName); }

TRadTabSheet::TRadTabSheet() {
  SetDefaultWidth(0);
  SetDefaultHeight(0);
  SetVisible(false);
}
WideString TRadTabSheet::GetDisplayName() const { return LoadResString(SRadTabSheetName); }

TRadPageControl::TRadPageControl() {
  SetDefaultWidth(300);
  SetDefaultHeight(200);
}
WideString TRadPageControl::GetDisplayName() const { return LoadResString(SRadPageControlName); }

TRadPageControl* TRadTabSheet::GetPageControl() const { return dynamic_cast<TRadPageControl*>(GetParent()); }

int TRadPageControl::GetSheetCount() const {
  int count = 0;
  for (int i = 0; i < GetCount(); ++i)
    if (dynamic_cast<TRadTabSheet*>(GetGraph(i))) ++count;
  return count;
}

TRadTabSheet* TRadPageControl::GetSheet(int index) const {
  for (int i = 0; i < GetCount(); ++i)
    if (auto* sheet = dynamic_cast<TRadTabSheet*>(GetGraph(i)))
      if (index-- == 0) return sheet;
  return nullptr;
}

void TRadPageControl::Refresh() {
  TRadCustomTabControl::Refresh();
  const int active = GetTabIndex();
  for (int i = 0, n = GetSheetCount(); i < n; ++i) GetSheet(i)->SetVisible(i == active);
}

}  // namespace gs
