// What the validation rules see of the components of a form: the tree of
// components, their texts' rows and the bounds of controls in the current
// language.
#include "formmodel/components/component_strings.h"
#include "formmodel/components/components.h"
#include "formmodel/components/controls.h"
#include "platform/unicode.h"
#include "project/targets/targets.h"

namespace gs {

// Counts only the children for which GetComponent gives a component, so the result can be lower
// than GetCount. GetValidated skips the same children, which keeps its indexes within 0 to this
// count less one.
int TRadComponent::GetValidatedCount() const {
  int count = 0;
  for (int i = 0; i < GetCount(); ++i)
    if (GetComponent(i)) ++count;
  return count;
}

// The index counts components, not child positions: with children component, null, component,
// index 1 gives the child at position 2. An index that is negative or past the last component
// gives null.
IValidatedComponent* TRadComponent::GetValidated(int index) const {
  int n = 0;
  for (int i = 0; i < GetCount(); ++i)
    if (TRadComponent* c = GetComponent(i)) {
      if (n == index) return c;
      ++n;
    }
  return nullptr;
}

// Null at the root, and also when the parent graph is not a TRadComponent.
IValidatedComponent* TRadComponent::GetValidatedParent() const {
  return dynamic_cast<TRadComponent*>(GetParent());
}

bool TRadComponent::IsControl() const { return dynamic_cast<const TRadControl*>(this) != nullptr; }

bool TRadComponent::IsDefaultControl() const { return dynamic_cast<const TRadDefaultControl*>(this) != nullptr; }

WideString TRadComponent::GetComponentTypeName() const { return Utf8ToWide(GetTypeName()); }

TRow* TRadComponent::GetCaptionRow() const { return caption_ ? caption_->GetRow() : nullptr; }

TRow* TRadComponent::GetTextRow() const { return text_ ? text_->GetRow() : nullptr; }

namespace {
const TRadControl* AsControl(const TRadComponent* c) { return dynamic_cast<const TRadControl*>(c); }
}  // namespace

// The bounds getters give 0 for a component that is not a control, so a caller cannot tell that
// case from a real 0 without IsControl.
int TRadComponent::GetBoundsLeft() const { return AsControl(this) ? GetLeft() : 0; }
int TRadComponent::GetBoundsTop() const { return AsControl(this) ? GetTop() : 0; }
int TRadComponent::GetBoundsWidth() const { return AsControl(this) ? GetWidth() : 0; }
int TRadComponent::GetBoundsHeight() const { return AsControl(this) ? GetHeight() : 0; }
int TRadComponent::GetBoundsClientWidth() const { return AsControl(this) ? GetClientWidth() : 0; }
int TRadComponent::GetBoundsClientHeight() const { return AsControl(this) ? GetClientHeight() : 0; }

// Null for a component that is no control, and for a control that lacks the link asked for.
TRow* TRadComponent::GetBoundsRow(TBoundsItem item) const {
  const TRadControl* control = AsControl(this);
  if (!control) return nullptr;
  const TIntegerLink* link = nullptr;
  switch (item) {
    case biLeft: link = control->LeftLink(); break;
    case biTop: link = control->TopLink(); break;
    case biWidth: link = control->WidthLink(); break;
    case biHeight: link = control->HeightLink(); break;
    case biClientWidth: link = control->ClientWidthLink(); break;
    case biClientHeight: link = control->ClientHeightLink(); break;
  }
  return link ? link->GetRow() : nullptr;
}

// True means that both values were measured, not that the text fits; the caller compares them. On
// false neither output is written.
bool TRadComponent::MeasureTextFit(int& needed, int& available) {
  auto* control = dynamic_cast<TRadControl*>(this);
  if (!control || IsForm() || !GetLook()) return false;
  const int extra = control->GetTextExtra();
  TTextLink* link = GetShownTextLink();
  // Wrapped text grows downwards; it is never too wide.
  if (extra < 0 || !link || link->WordWrap || link->GetDisplayText().empty()) return false;
  // TextWidth is read only after Measure has brought it up to date.
  link->Measure();
  // The extra and the text width are added in pixels and converted once, to be comparable with
  // GetWidth in form units. At one unit per pixel, an extra of 8 and a text of 52 need 60.
  needed = FromViewX(extra + link->TextWidth);
  available = GetWidth();
  return true;
}

void TRadComponent::RefreshControl() {
  // Arranging the parent lays out the siblings as well as this component; only a root arranges
  // itself.
  if (TGraph* parent = GetParent())
    parent->Arrange();
  else
    Arrange();
  Invalidate();
}

void TRadComponent::SelectInView() { SelectOnly(false); }

void TRadComponent::AddMapItem(IGsPopupMenu& menu) {
  auto* editor = dynamic_cast<IComponentMappingEditor*>(GetItemTarget());
  // The menu item's handler keeps a pointer to this component, so the component must outlive the
  // menu item.
  if (editor && editor->HasComponentMapping())
    menu.AddItem({LoadResString(SMapComponentMenu), "ComponentMapping", [this] { OpenMapping(); }});
}

}  // namespace gs
