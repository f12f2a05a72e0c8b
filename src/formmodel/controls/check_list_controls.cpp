/*
 * Reads check boxes, radio buttons, lists and scroll bars from form files, places their texts and
 * has a look object draw them. Item texts are links of the control itself, and TRadItemTextLinks
 * keeps ordered pointers to them, so that form readers, project reader and project writer share
 * one sequence. The readers run the base class first and then pick their own properties by path or
 * name. The Measure overrides combine base results, such as text sizes and item height, with their
 * own placement, and the painters pass the geometry on when there is a look.
 */
#include "formmodel/controls/check_list_controls.h"

#include "formmodel/components/control_strings.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/controls/control_properties.h"
#include "formmodel/controls/label_edit_controls.h"
#include "formmodel/graph/graph_grid.h"
#include "formmodel/graph/look.h"
#include "foundation/xml_document.h"
#include "platform/format.h"
#include "platform/unicode.h"

namespace gs {

// --- item links ------------------------------------------------------------------------------

TTextLink* TRadItemTextLinks::Find(std::u16string_view name) const {
  for (TTextLink* link : links_)
    if (link->NameView() == name) return link;
  return nullptr;
}

// An item already listed is only marked used and keeps its Drawn flag. A text link that the owner
// has but the list lacks is adopted, and otherwise a new one is made. The last two cases append,
// so the order of first calls becomes the item order.
TTextLink* TRadItemTextLinks::FindOrCreate(TRadComponent& owner, const WideString& name, bool drawn) {
  if (TTextLink* link = Find(name)) {
    link->MarkUsed();
    return link;
  }
  TLink* existing = owner.FindLink(name);
  auto* link = dynamic_cast<TTextLink*>(existing);
  // A link of another class cannot serve as an item, so it gives up the name before a text link is
  // created under it.
  if (existing && !link) owner.RemoveLink(existing);
  if (!link) link = static_cast<TTextLink*>(owner.FindOrCreateLink(name, LinkClassOf<TTextLink>()));
  // The list writes its items itself, in their order.
  link->SetStored(false);
  link->Drawn = drawn;
  links_.push_back(link);
  return link;
}

void TRadItemTextLinks::Clear(TRadComponent&) { links_.clear(); }

void TRadItemTextLinks::Write(TGsXmlFile& file) const {
  // This pass uses the same test as the writing loop below, so that a list with nothing to write
  // leaves no empty element behind. Change both tests together.
  bool any = false;
  for (const TTextLink* link : links_) any = any || (!link->IsEmpty() && !link->IsShared());
  if (!any) return;
  file.WriteStartTag(element_);
  for (const TTextLink* link : links_)
    if (!link->IsEmpty() && !link->IsShared()) link->WriteToXml(file);
  file.WriteEndTag();
}

void TRadItemTextLinks::Read(TRadComponent& owner, TGsXmlTag& tag, bool drawn) {
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* items = tag.GetChild(i);
    if (items->Kind != xnElement || items->Name != element_) continue;
    // Only the pointers are dropped. A link that the owner still has under a name read below is
    // adopted again by FindOrCreate, now in the order of the file. A name that occurs twice gives
    // one item, loaded twice.
    links_.clear();
    for (int j = 0; j < items->ChildCount(); ++j) {
      TGsXmlTag* child = items->GetChild(j);
      if (child->Kind != xnElement && child->Kind != xnEmptyElement) continue;
      const WideString name = child->Attributes.ReadString(u"name");
      // The name is the key of an item, so a child without one cannot be matched to a link.
      if (name.empty()) continue;
      FindOrCreate(owner, name, drawn)->LoadFromTag(child);
    }
  }
}

TTextLink* TRadItemTextLinks::ReadVclLine(TRadComponent& owner, TRadProperty& property, bool drawn) {
  const int index = ListItemIndex(property);
  const WideString name = Format(u"%s[%d]", {Utf8ToWide(property.GetPath()), index});
  // The rename must come before FindOrCreate, which would otherwise add a second item. With path
  // "Items.Strings" and index 2, "Items[2]" becomes "Items.Strings[2]" and is then found under
  // that name. If the new name is listed already, the older item is left alone.
  if (!Find(name))
    if (TTextLink* old = Find(Format(u"Items[%d]", {index}))) old->SetName(name);
  TTextLink* link = FindOrCreate(owner, name, drawn);
  LocalizeStringProperty(*link, property);
  return link;
}

// --- check boxes and radio buttons -----------------------------------------------------------

TRadButtonControl::TRadButtonControl() {
  SetDefaultWidth(97);
  SetDefaultHeight(17);
  alignment_ = AddEnumProperty(*this, u"Alignment", LeftRightType, taRightJustify);
  checked_ = AddBooleanProperty(*this, u"Checked", false);
  pushLike_ = AddBooleanProperty(*this, u"PushLike", false);
  GetCaptionLink()->Drawn = true;
  GetTextLink()->Drawn = true;
}

void TRadButtonControl::ReadVclProperty(TRadProperty& property) {
  TRadCaptionControl::ReadVclProperty(property);
  if (property.GetPath() == "Checked") ReadBooleanValue(*checked_, property);
}

void TRadButtonControl::ReadVbProperty(TRadProperty& property) {
  TRadCaptionControl::ReadVbProperty(property);
  // This runs for each property, not for a certain one, so it overrides whatever word wrap the
  // base class has just read.
  WordWrapProperty()->SetValue(true);
}

void TRadButtonControl::Measure() {
  TTextLink* shown = GetShownTextLink();
  const bool wordWrap = WordWrapProperty()->GetValue();
  const int extra = kBoxSize + 5;
  // Wrapped text needs its width before the base class measures it. In a view 97 wide, the box and
  // gap take 13 + 5 = 18, which leaves 79 for the text.
  if (wordWrap) shown->TextWidth = GetViewWidth() - extra;
  TRadCaptionControl::Measure();
  // Only a one-line text with a translation widens the control, and only while AutoSize is off;
  // otherwise no width is adjusted here.
  if (AutoBoundsEnabled() && !AutoSizeProperty()->GetValue() && !wordWrap && shown->HasAnyTranslation())
    AutoWidth(extra);
  // Left to right, the text starts at 0 when it is left-justified and at 18, after the box, when
  // it is not. Right to left, alignment is not consulted: a text 50 wide in a view of 97 starts at
  // 97 - 50 - 18 = 29.
  if (!IsRightToLeft())
    shown->TextLeft = GetAlignment() == taLeftJustify ? 0 : extra;
  else
    shown->TextLeft = GetViewWidth() - shown->TextWidth - extra;
  shown->TextTop = (GetViewHeight() - shown->TextHeight) / 2;
}

TRadCheckBox::TRadCheckBox() {
  SetDefaultWidth(97);
  SetDefaultHeight(17);
}
WideString TRadCheckBox::GetDisplayName() const { return LoadResString(SRadCheckBoxName); }
AnsiString TRadCheckBox::GetTypeKeyword() const { return "checkbox"; }

void TRadCheckBox::PaintControl() {
  TRadButtonControl::PaintControl();
  // The box size passed here is the one Measure reserved space for, so the drawn box and the text
  // position stay in step.
  if (TLook* look = GetLook())
    look->DrawCheckBox(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                       GetStyleFlags(), GetAlignment(), kBoxSize, GetChecked(), GetPushLike());
}

TRadRadioButton::TRadRadioButton() {
  SetDefaultWidth(97);
  SetDefaultHeight(17);
}
WideString TRadRadioButton::GetDisplayName() const { return LoadResString(SRadRadioButtonName); }
AnsiString TRadRadioButton::GetTypeKeyword() const { return "radio"; }

void TRadRadioButton::PaintControl() {
  TRadButtonControl::PaintControl();
  if (TLook* look = GetLook())
    look->DrawRadioButton(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                          GetStyleFlags(), GetAlignment(), kBoxSize, GetChecked(), GetPushLike());
}

// --- lists -----------------------------------------------------------------------------------

TRadListControl::TRadListControl() { integralHeight_ = AddBooleanProperty(*this, u"IntegralHeight", false); }

TTextLink* TRadListControl::FindOrCreateItemTextLink(const WideString& name) {
  // DrawsItemTexts only sets the Drawn flag of an item that is new to the list; an item found
  // there keeps the flag that Measure may have changed.
  return items_.FindOrCreate(*this, name, DrawsItemTexts());
}

void TRadListControl::SetItem(const WideString& name, const WideString& text) {
  FindOrCreateItemTextLink(name)->SetNative(text);
}

TGsXmlTagKind TRadListControl::GetTagKind() const {
  // Items are written between the tags of the control, so one listed item is enough to need a
  // block. The test counts items, even those that Write would leave out.
  return items_.Empty() ? TRadWindowControl::GetTagKind() : xkBlock;
}

void TRadListControl::WriteChildren(TGsXmlFile& file) const {
  TRadWindowControl::WriteChildren(file);
  items_.Write(file);
}

void TRadListControl::ReadFromTag(TGsXmlTag& tag) {
  TRadWindowControl::ReadFromTag(tag);
  items_.Read(*this, tag, DrawsItemTexts());
}

void TRadListControl::ReadVclProperty(TRadProperty& property) {
  TRadWindowControl::ReadVclProperty(property);
  if (property.GetPath() != "Items.Strings") return;
  const WideString line = property.GetString();
  // An empty line makes no item but still counts in the numbering: "A", "", "C" give items 0 and
  // 2. It is marked handled below like the others.
  if (!line.empty()) {
    if (GetTypeName() == "TwwDBComboBox") {
      // Display text, a tab, then the stored value that stays as it is.
      const std::size_t tab = line.find(u'\t');
      // For "Yes", a tab and "Y", the tab is at 3: the link gets "Yes", and the tab with "Y" is
      // put back behind the output text. Without a tab, substr takes the whole line and nothing is
      // appended.
      TTextLink* link = FindOrCreateItemTextLink(Format(u"Items[%d]", {ListItemIndex(property)}));
      link->SetNative(line.substr(0, tab));
      if (link->WritesBack())
        property.SetString(link->GetOutputText() + (tab == WideString::npos ? WideString() : line.substr(tab)));
    } else {
      items_.ReadVclLine(*this, property, DrawsItemTexts());
    }
  }
  property.MarkHandled();
}

void TRadListControl::ReadNetProperty(TRadProperty& property) {
  TRadWindowControl::ReadNetProperty(property);
  const AnsiString& name = property.GetName();
  if (name.rfind("Items", 0) != 0) return;
  // .resx items: "Items", "Items1", "Items2", ...
  const AnsiString digits = name.substr(5);
  // Other properties that merely begin with "Items" end here. A bare "Items" passes with no digits
  // and means index 0, which also keeps the empty string away from std::stoi; "Items12" gives 12.
  if (digits.find_first_not_of("0123456789") != AnsiString::npos) return;
  const int index = digits.empty() ? 0 : std::stoi(digits);
  LocalizeStringProperty(*FindOrCreateItemTextLink(Format(u"Items[%d]", {index})), property);
}

void TRadListControl::Measure() {
  TRadWindowControl::Measure();
  // The height of a digit stands for one row. GetEditHeight and the painters use this value, which
  // is 0 until Measure has run.
  itemHeight_ = TextHeight(u"0");
}

TRadCustomListBox::TRadCustomListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
AnsiString TRadCustomListBox::GetTypeKeyword() const { return "listbox"; }

void TRadCustomListBox::Measure() {
  TRadListControl::Measure();
  const bool rtl = IsRightToLeft();
  const int clientHeight = GetViewClientHeight();
  int y = 2;
  for (int i = 0; i < GetItemTextLinkCount(); ++i) {
    TTextLink* link = GetItemTextLink(i);
    // An item without text takes up no row, so the next one moves up into its place.
    if (link->IsEmpty() || link->GetDisplayText().empty()) {
      link->Drawn = false;
      continue;
    }
    link->TextLeft = rtl ? GetViewWidth() - link->TextWidth - 4 : 4;
    link->TextTop = y;
    // A row is drawn only if it fits completely. With a client height of 30 and rows of 13, the
    // tops are 2, 15 and 28: the first two end at 15 and 28 and are drawn, the third would end at
    // 41 and is hidden.
    link->Drawn = y + link->TextHeight <= clientHeight;
    y += link->TextHeight;
  }
}

void TRadCustomListBox::PaintControl() {
  TRadListControl::PaintControl();
  if (TLook* look = GetLook())
    look->DrawListBox(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                      GetStyleFlags(), GetIntegralHeight(), GetItemHeight());
}

TRadListBox::TRadListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadListBox::GetDisplayName() const { return LoadResString(SRadListBoxName); }

TRadCustomComboBox::TRadCustomComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
  style_ = AddEnumProperty(*this, u"Style", ComboBoxStyleType, csDropDown);
}
AnsiString TRadCustomComboBox::GetTypeKeyword() const { return "combobox"; }

int TRadCustomComboBox::GetEditHeight() const {
  const TLook* look = GetLook();
  // Both borders, one row and 4 of padding: a border of 2 and a row of 13 give 4 + 13 + 4 = 21.
  // Without a look the border counts as 0.
  return 2 * (look ? look->GetBorderWidth(GetStyleFlags()) : 0) + GetItemHeight() + 4;
}

void TRadCustomComboBox::Measure() {
  // The base call has to come first, because it sets the item height that GetEditHeight adds up
  // below.
  TRadListControl::Measure();
  TTextLink* text = GetTextLink();
  text->TextLeft = 4;
  text->TextTop = (GetViewClientHeight() - text->TextHeight) / 2;
  // A drop-down combo box is as high as its edit part.
  if (AutoSizeProperty()->GetValue() && GetStyle() != csSimple)
    SetAutoHeight(FromViewY(GetEditHeight()));
  else
    HeightLink()->ClearForcedValue();
}

void TRadCustomComboBox::PaintControl() {
  TRadListControl::PaintControl();
  if (TLook* look = GetLook())
    look->DrawComboBox(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                       GetStyleFlags(), GetIntegralHeight(), GetItemHeight(), GetEditHeight(), GetStyle());
}

TRadComboBox::TRadComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
  GetTextLink()->Drawn = true;
}
WideString TRadComboBox::GetDisplayName() const { return LoadResString(SRadComboBoxName); }

// --- scroll bars -----------------------------------------------------------------------------

TRadScrollBar::TRadScrollBar() {
  SetDefaultWidth(121);
  SetDefaultHeight(18);
  kind_ = AddEnumProperty(*this, u"Kind", ScrollBarKindType, sbHorizontal);
}
WideString TRadScrollBar::GetDisplayName() const { return LoadResString(SRadScrollBarName); }
AnsiString TRadScrollBar::GetTypeKeyword() const { return "hscrollbar"; }

void TRadScrollBar::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  if (property.GetPath() == "Kind") ReadEnumValue(*kind_, property);
}

void TRadScrollBar::ReadVbProperty(TRadProperty& property) {
  TRadControl::ReadVbProperty(property);
  // Just this one number means vertical; any other value makes the bar horizontal.
  if (property.GetName() == "Orientation")
    kind_->SetValue(property.GetInteger() == 1179648 ? sbVertical : sbHorizontal);  // 0x120000
}

void TRadScrollBar::PaintControl() {
  TRadControl::PaintControl();
  if (TLook* look = GetLook())
    look->DrawScrollBar(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                        GetStyleFlags(), GetKind(), true, kButtonSize);
}

TRadHorizontalScrollBar::TRadHorizontalScrollBar() {
  SetDefaultWidth(121);
  SetDefaultHeight(18);
}
WideString TRadHorizontalScrollBar::GetDisplayName() const { return LoadResString(SRadHorizontalScrollBarName); }

TRadVerticalScrollBar::TRadVerticalScrollBar() {
  SetDefaultWidth(18);
  SetDefaultHeight(121);
  // The base constructor has already registered the property with a horizontal default, so the
  // default is replaced here and no value is set.
  SetKindDefault(sbVertical);
}
WideString TRadVerticalScrollBar::GetDisplayName() const { return LoadResString(SRadVerticalScrollBarName); }
AnsiString TRadVerticalScrollBar::GetTypeKeyword() const { return "vscrollbar"; }

}  // namespace gs
