/*
 * Turns the items of a Windows dialog into form-model controls and keeps the dialog's own style
 * bits. A reading is bracketed by BeginLoading and EndLoading; between them AddControl takes one
 * item at a time, picks a model class from window class and style, finds or makes the control
 * under a derived name, and fills in its properties. FindVariantControl derives names the same way
 * to pair another language's items with existing controls. Both depend on the name counter and on
 * the set of controls already met, so the order of items affects the names. Refresh separately
 * derives the dialog-unit scale from the form's font.
 */
#include "targets/windows/resources/win_form.h"

#include <cmath>
#include <string_view>

#include "formmodel/controls/standard_controls.h"
#include "formmodel/graph/windows_look.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/model/typed_links.h"
#include "project/targets/rad_target.h"

namespace gs {

namespace {

bool SameClass(const WideString& a, std::u16string_view b) { return SameAsciiText(std::u16string_view(a), b); }

bool IsAnyOf(const WideString& name, std::initializer_list<std::u16string_view> names) {
  for (std::u16string_view n : names)
    if (SameClass(name, n)) return true;
  return false;
}

// Sets a property of the control's class by its name; a class without it
// (a mapped class of another kind) keeps what it has.
void SetProperty(TRadComponent& component, std::u16string_view name, const WideString& value) {
  if (TProperty* property = component.FindProperty(name)) property->SetValueText(value);
}

// Goes through the property's text form, so a control without that property is left alone here
// too.
void SetFlag(TRadComponent& component, std::u16string_view name, bool on) {
  SetProperty(component, name, on ? u"1" : u"0");
}

constexpr int kButtonStyleMask = 0x1F;
constexpr int kStaticStyleMask = 0x7F;

}  // namespace

TWinForm::TWinForm() = default;
TWinForm::~TWinForm() = default;

void TWinForm::WriteAttributes(TGsXmlAttributes& attributes) const {
  TRadForm::WriteAttributes(attributes);
  // The cast keeps all 32 bits: a popup style such as 0x80C80000 is passed as -2134376448, and the
  // cast in ReadFromTag turns it back into the same bits.
  attributes.WriteInteger(u"style", static_cast<int>(style_), 0);
  attributes.WriteInteger(u"exstyle", static_cast<int>(exStyle_), 0);
}

void TWinForm::ReadFromTag(TGsXmlTag& tag) {
  TRadForm::ReadFromTag(tag);
  // Restores only the two raw values; SetStyles is not called, so nothing is derived from them
  // here.
  style_ = static_cast<std::uint32_t>(tag.Attributes.ReadInteger(u"style", 0));
  exStyle_ = static_cast<std::uint32_t>(tag.Attributes.ReadInteger(u"exstyle", 0));
}

void TWinForm::SetStyles(std::uint32_t style, std::uint32_t exStyle) {
  style_ = style;
  exStyle_ = exStyle;
  using namespace winstyle;
  // The thick frame is tested first because a resizable dialog with a title bar carries the
  // caption bits as well and would otherwise become fbsDialog.
  if (style & kThickFrame)
    SetBorderStyle(fbsSizeable);
  else if (style & kCaption)
    SetBorderStyle(fbsDialog);
  else if (style & kBorder)
    SetBorderStyle(fbsSingle);
  else
    SetBorderStyle(fbsNone);
  SetShowCaption((style & kCaption) != 0);
  int icons = 0;
  if (style & kSysMenu) icons |= kIconSystemMenu;
  if (style & kMinimizeBox) icons |= kIconMinimize;
  if (style & kMaximizeBox) icons |= kIconMaximize;
  // The help icon is the one icon that comes from the extended style. A style of 0x000A0000
  // without this bit gives the system menu and minimize icons only.
  if (exStyle & kExContextHelp) icons |= kIconHelp;
  SetBorderIcons(icons);
}

// Depends on its arguments alone, so AddControl and FindVariantControl get the same class for the
// same item. A null result means the window class is not in the table, and callers must allow for
// it.
TRadComponentClass TWinForm::ControlClassOf(const WideString& className, std::uint32_t style) {
  if (IsAnyOf(className, {u"button", u"DEFPUSHBUTTON", u"PUSHBOX", u"PUSHBUTTON", u"BorBtn"})) {
    // One window class covers push buttons, check boxes, radio buttons and group boxes; the low
    // bits tell them apart. For example 0x50010003 & 0x1F is 3, a check box, while 0x50000007
    // gives 7, a group box.
    switch (style & kButtonStyleMask) {
      case 4:
      case 9: return RadComponentClassOf<TRadRadioButton>();
      case 7: return RadComponentClassOf<TRadGroupBox>();
      case 2:
      case 3:
      case 5:
      case 6: return RadComponentClassOf<TRadCheckBox>();
      default: return RadComponentClassOf<TRadButton>();
    }
  }
  if (IsAnyOf(className, {u"edit", u"EDITTEXT", u"RICHEDIT", u"msctls_hotkey32"})) return RadComponentClassOf<TRadEdit>();
  if (IsAnyOf(className, {u"static", u"CTEXT", u"LTEXT", u"RTEXT", u"BorStatic"})) {
    // Types 4 to 6 are filled rectangles, 7 to 9 plain frames and 16 to 18 etched ones. ApplyStyle
    // reads the same number again to choose the colour or etching, so the two must stay in step.
    switch (style & kStaticStyleMask) {
      case 3: return RadComponentClassOf<TRadIconPicture>();
      case 4:
      case 5:
      case 6: return RadComponentClassOf<TRadRectanglePicture>();
      case 7:
      case 8:
      case 9:
      case 16:
      case 17:
      case 18: return RadComponentClassOf<TRadFramePicture>();
      case 14: return RadComponentClassOf<TRadBitmapPicture>();
      case 15: return RadComponentClassOf<TRadMetafilePicture>();
      default: return RadComponentClassOf<TRadLabel>();
    }
  }
  if (IsAnyOf(className, {u"listbox"})) return RadComponentClassOf<TRadListBox>();
  if (IsAnyOf(className, {u"scrollbar"})) return RadComponentClassOf<TRadScrollBar>();
  if (IsAnyOf(className, {u"combobox", u"ComboBoxEx32"})) return RadComponentClassOf<TRadComboBox>();
  // From here the name alone settles the class; the style bits count only later, in ApplyStyle.
  if (IsAnyOf(className, {u"CHECKBOX", u"STATE3", u"BorCheck"})) return RadComponentClassOf<TRadCheckBox>();
  if (IsAnyOf(className, {u"RADIOBUTTON", u"BorRadio"})) return RadComponentClassOf<TRadRadioButton>();
  if (IsAnyOf(className, {u"GROUPBOX"})) return RadComponentClassOf<TRadGroupBox>();
  if (IsAnyOf(className, {u"ICON"})) return RadComponentClassOf<TRadIconPicture>();
  if (IsAnyOf(className, {u"msctls_progress32"})) return RadComponentClassOf<TRadProgressBar>();
  if (IsAnyOf(className, {u"msctls_trackbar32"})) return RadComponentClassOf<TRadTrackBar>();
  if (IsAnyOf(className, {u"msctls_updown32"})) return RadComponentClassOf<TRadUpDown>();
  if (IsAnyOf(className, {u"SysAnimate32"})) return RadComponentClassOf<TRadAnimate>();
  if (IsAnyOf(className, {u"SysDateTimePick32"})) return RadComponentClassOf<TRadDateTimePicker>();
  if (IsAnyOf(className, {u"SysIPAddress32"})) return RadComponentClassOf<TRadIPAddress>();
  if (IsAnyOf(className, {u"SysListView32"})) return RadComponentClassOf<TRadListView>();
  if (IsAnyOf(className, {u"SysTabControl32"})) return RadComponentClassOf<TRadTabControl>();
  if (IsAnyOf(className, {u"SysTreeView32"})) return RadComponentClassOf<TRadTreeView>();
  if (IsAnyOf(className, {u"BorShade"})) return RadComponentClassOf<TRadShade>();
  return nullptr;
}

// Branches on the control's model class rather than the window class, so controls whose class came
// from the target's mapping are styled too. The first matching cast wins, and a cast also matches
// derived classes, so the order of the branches matters.
void TWinForm::ApplyStyle(TRadControl& control, const WideString& className, std::uint32_t style, int textNumber) {
  (void)textNumber;
  const std::uint32_t buttonType = style & kButtonStyleMask;
  if (dynamic_cast<TRadEdit*>(&control)) {
    SetFlag(control, u"ClientEdge", (style & winstyle::kBorder) != 0);
    SetFlag(control, u"ReadOnly", (style & 0x800) != 0);
  } else if (dynamic_cast<TRadLabel*>(&control)) {
    SetFlag(control, u"AutoSize", false);
    const std::uint32_t type = style & kStaticStyleMask;
    const char16_t* alignment = type == 1 ? u"taCenter" : type == 2 ? u"taRightJustify" : u"taLeftJustify";
    SetProperty(control, u"Alignment", alignment);
    // Type 12 is the static style for left-aligned text without word wrap; other label types wrap.
    SetFlag(control, u"WordWrap", type != 12);
    if (style & 0x200) SetProperty(control, u"Layout", u"tlCenter");
  } else if (dynamic_cast<TRadRectanglePicture*>(&control) || dynamic_cast<TRadFramePicture*>(&control)) {
    const std::uint32_t type = style & kStaticStyleMask;
    // Types 4 to 9 are two runs of black, gray and white: 4 and 7 leave remainder 0, 5 and 8 leave
    // 1, 6 and 9 leave 2. Type 8 gives (8 - 4) % 3 = 1, skGray. Etched types are caught before the
    // remainder is taken.
    const char16_t* kind = type >= 16 ? u"skEtched" : (type - 4) % 3 == 0 ? u"skBlack" : (type - 4) % 3 == 1 ? u"skGray" : u"skWhite";
    SetProperty(control, u"Kind", kind);
  } else if (dynamic_cast<TRadCheckBox*>(&control) || dynamic_cast<TRadRadioButton*>(&control)) {
    if (style & 0x20) SetProperty(control, u"Alignment", u"taLeftJustify");
    SetFlag(control, u"WordWrap", (style & 0x2000) != 0);
    SetFlag(control, u"PushLike", (style & 0x1000) != 0);
  } else if (dynamic_cast<TRadButton*>(&control)) {
    // The default button is known either by its type bits or by the script keyword, which needs no
    // type bits.
    SetFlag(control, u"Default", buttonType == 1 || SameClass(className, u"DEFPUSHBUTTON"));
    // The mask covers both the icon bit (0x40) and the bitmap bit (0x80).
    SetFlag(control, u"Image", (style & 0xC0) != 0);
    SetFlag(control, u"WordWrap", (style & 0x2000) != 0);
  } else if (dynamic_cast<TRadListBox*>(&control)) {
    // The Windows bit means "no integral height", hence the negation; the combo box below has the
    // same rule with bit 0x400.
    SetFlag(control, u"IntegralHeight", !(style & 0x100));
  } else if (dynamic_cast<TRadScrollBar*>(&control)) {
    SetProperty(control, u"Kind", (style & 0xF) == 1 ? u"sbVertical" : u"sbHorizontal");
  } else if (dynamic_cast<TRadComboBox*>(&control)) {
    SetFlag(control, u"AutoSize", true);
    const std::uint32_t type = style & 0xF;
    // Type 0 names no combo box kind, so Style then keeps its value.
    if (type >= 1 && type <= 3)
      SetProperty(control, u"Style", type == 1 ? u"csSimple" : type == 2 ? u"csDropDown" : u"csDropDownList");
    SetFlag(control, u"IntegralHeight", !(style & 0x400));
  } else if (dynamic_cast<TRadProgressBar*>(&control)) {
    SetProperty(control, u"Position", u"70");
  } else if (dynamic_cast<TRadTrackBar*>(&control)) {
    if (style & 0x2) SetProperty(control, u"Orientation", u"trVertical");
    if (style & 0x4)
      SetProperty(control, u"TickMarks", u"tmTopLeft");
    else if (style & 0x8)
      SetProperty(control, u"TickMarks", u"tmBoth");
    // Automatic ticks take precedence: a style of 0x11 has both bits and gives tsAuto.
    SetProperty(control, u"TickStyle", style & 0x1 ? u"tsAuto" : style & 0x10 ? u"tsNone" : u"tsManual");
    SetFlag(control, u"EnableSelection", (style & 0x20) != 0);
  } else if (dynamic_cast<TRadDateTimePicker*>(&control)) {
    SetFlag(control, u"ShowCheckbox", (style & 0x2) != 0);
  }
  // Limited to static classes because the bit depends on the window class: 0x1000 is a sunken edge
  // here but the push-like look on check boxes and radio buttons above.
  if (style & 0x1000 && (dynamic_cast<TRadLabel*>(&control) || dynamic_cast<TRadIconPicture*>(&control) ||
                         dynamic_cast<TRadBitmapPicture*>(&control)))
    SetFlag(control, u"StaticEdge", true);
}

void TWinForm::BeginLoading(bool variant) {
  (void)variant;
  // Generated names must restart with each reading, or an item without an identifier would get a
  // new name and miss the control made for it earlier.
  counter_.Clear();
  // Left filled, the set would make every control found again look like a duplicate, and
  // ControlName would rename it.
  met_.clear();
}

WideString TWinForm::ControlName(const WideString& className, const WideString& identifierText,
                                 std::int32_t identifier, int textNumber, TRadComponentClass componentClass,
                                 TRadControl*& found) {
  const AnsiString typeName = WideToUtf8(className);
  WideString name;
  // A symbolic name wins over the number. Identifiers 0, -1 and 0xFFFF (-1 in 16 bits) identify
  // nothing, as static items often share them, so the counter makes a name from the window class.
  if (!identifierText.empty() && identifierText != u"-1")
    name = identifierText;
  else if (identifier != 0 && identifier != 0xFFFF && identifier != -1)
    name = Format(u"%d", {identifier});
  else
    name = counter_.NextName(className);
  // The bitmap number becomes part of the name: item 1001 showing bitmap 205 is
  // "1001<bitmap#205>", so the same item with another bitmap counts as another control.
  if (componentClass == RadComponentClassOf<TRadBitmapPicture>() && textNumber != 0)
    name += Format(u"<bitmap#%d>", {textNumber});
  auto lookUp = [&](const WideString& n) { return dynamic_cast<TRadControl*>(FindComponent(n, typeName)); };
  found = lookUp(name);
  // A control already met belongs to an earlier item with the same identifier. The second lookup,
  // under the numbered name, lets the duplicate find its own control from a previous reading;
  // found may end up null.
  if (found && met_.count(found)) {
    name = counter_.NextName(name);
    found = lookUp(name);
  }
  return name;
}

TRadControl* TWinForm::AddControl(int index, const WideString& className, const WideString& identifierText,
                                  std::int32_t identifier, const WideString& text, int textNumber,
                                  std::uint32_t style, std::uint32_t exStyle, int x, int y, int cx, int cy) {
  TRadComponentClass chosen = ControlClassOf(className, style);
  if (!chosen) {
    // The target's component mapping names the class of any other window
    // class.
    std::string mapped;
    TNode* node = GetNode();
    if (auto* target = dynamic_cast<TRadTarget*>(node ? node->GetTarget() : nullptr)) {
      bool excluded = false;
      mapped = target->GetControlClass(WideToUtf8(className), excluded);
    }
    chosen = mapped.empty() ? nullptr : TRadComponentFactory::Instance().Find(mapped);
    // Covers both no mapping and a mapped name the factory does not know, so chosen is not null
    // from here on.
    if (!chosen) chosen = RadComponentClassOf<TRadBasicControl>();
  }
  TRadControl* control = nullptr;
  const WideString name = ControlName(className, identifierText, identifier, textNumber, chosen, control);
  // Class names are compared as text: the same name may live at two
  // addresses (one per library, or unmerged under the sanitizers).
  if (control && std::string_view(control->ClassName()) != chosen->Name) {
    // Another class now: the old control hands its translations over.
    control->SetReplaced(true);
    control = nullptr;
  }
  if (control) {
    control->MarkUsed();
  } else {
    std::unique_ptr<TRadComponent> created = chosen->Create();
    auto* made = dynamic_cast<TRadControl*>(created.get());
    // Nothing has been adopted yet, so the created object is simply destroyed and the caller gets
    // null.
    if (!made) return nullptr;
    created->SetNode(GetNode());
    created->SetName(name);
    control = static_cast<TRadControl*>(Adopt(std::move(created)));
  }
  // Must come after ControlName, which reads this set; from now on another item of the same name
  // is treated as a duplicate.
  met_.insert(control);
  control->SetTypeName(WideToUtf8(className));
  control->SetNativeLeft(x);
  control->SetNativeTop(y);
  control->SetNativeWidth(cx);
  control->SetNativeHeight(cy);
  if (!text.empty()) control->GetCaptionLink()->SetNative(text);
  control->EnabledProperty()->SetValue(!(style & winstyle::kDisabled));
  ApplyStyle(*control, className, style, textNumber);
  // These follow ApplyStyle because it writes ClientEdge both ways for edit controls and would
  // clear an edge that only the extended style asks for. They only switch properties on.
  if (exStyle & winstyle::kExClientEdge) control->ClientEdgeProperty()->SetValue(true);
  if (exStyle & winstyle::kExStaticEdge) control->StaticEdgeProperty()->SetValue(true);
  if (exStyle & winstyle::kExDlgModalFrame) control->ModalFrameProperty()->SetValue(true);
  if (exStyle & winstyle::kExTransparent) control->TransparentProperty()->SetValue(true);
  if (index >= 0 && index < GetCount()) control->SetIndex(index);
  return control;
}

TRadControl* TWinForm::FindVariantControl(const WideString& className, std::int32_t identifier, int textNumber,
                                          std::uint32_t style) {
  TRadComponentClass chosen = ControlClassOf(className, style);
  TRadControl* found = nullptr;
  // Passes no symbolic name, and the class may be null, which ControlName only compares. The names
  // match only if BeginLoading ran first and items come in a comparable order.
  ControlName(className, WideString(), identifier, textNumber, chosen, found);
  // Marked as met so that a second item with the same identifier moves on to the numbered name, as
  // in AddControl.
  if (found) met_.insert(found);
  return found;
}

void TWinForm::EndLoading() {
  ResolveReplaced();
  // Containers behind, then the plain controls, then those drawn on top.
  std::vector<TRadControl*> controls;
  for (int i = 0; i < GetCount(); ++i)
    if (auto* control = dynamic_cast<TRadControl*>(GetGraph(i))) controls.push_back(control);
  // Each control sent back lands behind those sent before, so layer 0 ends up behind layer 1.
  // Walking backwards keeps the order within a layer: of A and B, B goes first and A then lands
  // behind it again.
  for (int layer : {1, 0})
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
      if ((*it)->GetZLayer() == layer) (*it)->SendToBack();
  // The mirror case: walking forwards keeps the order, and layer 4 ends on top of layer 3.
  // Controls of other layers are not moved and stay in between.
  for (int layer : {3, 4})
    for (TRadControl* control : controls)
      if (control->GetZLayer() == layer) control->BringToFront();
}

void TWinForm::ScaleOfFont(int pointSize, double& scaleX, double& scaleY) {
  // The base units of the dialog font at 96 pixels per inch: MS Shell Dlg
  // at 8 points averages 6 by 13 pixels a character; other sizes scale
  // with it. A dialog unit is a quarter of the width and an eighth of the
  // height.
  const double size = pointSize > 0 ? pointSize : 8;
  // At 10 points 7.5 rounds to 8 and 16.25 to 16, so both scales are 0.5 and 60 pixels are 30
  // dialog units. At 8 points the bases are 6 and 13, giving about 0.667 and 0.615.
  const double baseX = std::round(6.0 * size / 8.0);
  const double baseY = std::round(13.0 * size / 8.0);
  scaleX = baseX > 0 ? 4.0 / baseX : 1.0;
  scaleY = baseY > 0 ? 8.0 / baseY : 1.0;
}

void TWinForm::Refresh() {
  TRadForm::Refresh();
  const TValueFont* font = FontLink() ? FontLink()->GetNative() : nullptr;
  // A missing link, font or positive size counts as 8 points. The scale getters return these
  // stored values, so a font change reaches them only through Refresh.
  ScaleOfFont(font && font->Size > 0 ? font->GetRoundedSize() : 8, scaleX_, scaleY_);
}

TLookClass TWinForm::GetLookClass() const { return LookClassOf<TWindowsLook>(); }

}  // namespace gs
