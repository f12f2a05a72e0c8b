/*
 * Turns Palm form and alert resources into design-time components and paints them in the Palm
 * style. ApplyResource takes one resource at a time, finds or creates the matching component,
 * stores the resource's values there as natives, and writes the output values back into the same
 * resource, so the caller's record is both input and result. Loaded then ties picture controls to
 * the project's bitmaps through the tags set on that path. Measure places titles and alert
 * buttons, and PaintControl adds what the base classes do not draw. Order matters: a list has to
 * exist before its entries, and an alert's title sets the width its message is fitted to.
 */
#include "targets/other/palm/palm_forms.h"

#include <algorithm>
#include <limits>

#include "formmodel/graph/graph_view.h"
#include "project/model/data_nodes.h"
#include "project/model/nodes.h"
#include "project/targets/targets.h"
#include "project/model/typed_links.h"
#include "platform/unicode.h"
#include "targets/other/palm/palm_look.h"
#include "targets/other/palm/palm_strings.h"
#include "targets/other/palm/palm_types.h"

namespace gs {

namespace {

// The value a build writes for a bound: the current language's, the
// fallback's, the default language's or the native.
int PalmOutputValue(const TLink& link, int native) {
  // Without an output field the caller's native comes back unchanged, so a resource with no
  // override keeps its own number.
  TField* field = link.GetOutputField();
  return field ? static_cast<int>(field->GetAsInteger()) : native;
}

// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would turn it into a
// negative coordinate.
std::int16_t PalmClampCoordinate(int value) {
  return static_cast<std::int16_t>(std::clamp(value, static_cast<int>(std::numeric_limits<std::int16_t>::min()),
                                              static_cast<int>(std::numeric_limits<std::int16_t>::max())));
}

// Bitmap nodes and their depth rows are looked up by this plain decimal text, so tag 1200 finds
// the node named "1200".
WideString PalmTagName(int tag) { return Utf8ToWide(std::to_string(tag)); }

void PalmDrawProgramPicture(TLook& look, const char* name, int x, int y) {
  if (const TBitmap* bitmap = DataFormatBitmap(name)) look.Draw(x, y, *bitmap);
}

// Falls back to 16 when the picture is missing, so a position can still be computed; the drawing
// helper then simply draws nothing.
int PalmProgramPictureWidth(const char* name) {
  const TBitmap* bitmap = DataFormatBitmap(name);
  return bitmap ? bitmap->Width() : 16;
}

}  // namespace

// ---------------------------------------------------------------------------
// TPalmForm

TPalmForm::TPalmForm() {
  SetDefaultBorderIcons(0);
  SetDefaultBorderStyle(fbsSingle);
  SetOwnValue([this] {
    SetNativeColor(clWhite);
    TValueFont font;
    SetPalmFont(pfStandard, font);
    SetFont(font);
  });
  SetPalmFont(pfBold, titleFont_);
  // White, because PaintControl fills the bar behind the title with FormFrameColor().
  titleFont_.Color = clWhite;
}

TPalmForm::~TPalmForm() = default;

TLookClass TPalmForm::GetLookClass() const { return LookClassOf<TPalmLook>(); }

int TPalmForm::GetFrameWidth() const { return GetBorderStyle() == fbsDialog ? 2 * PalmScreenScale() : 0; }

// Before a look exists the border counts as 0, and only the dialog frame adds to the inset.
int TPalmForm::GetInsetTop() const {
  const TLook* look = GetLook();
  return (look ? look->GetBorderWidth(GetStyleFlags()) : 0) + GetFrameWidth();
}

// Positions the title text after the base class has measured the form. The font has to be set
// before the caption is measured, or its size would come from another font.
void TPalmForm::Measure() {
  TRadForm::Measure();
  const int s = PalmScreenScale();
  TTextLink* caption = GetCaptionLink();
  caption->Font = &titleFont_;
  caption->Measure();
  if (GetBorderStyle() == fbsDialog) {
    // Caption coordinates are relative to the client area, so subtracting the insets moves the
    // origin back to the form's outer corner. A dialog title then spans the form's full width.
    caption->TextLeft = -GetInsetLeft();
    caption->TextTop = -GetInsetTop();
    caption->TextWidth = ToViewX(GetNativeWidth());
    caption->Alignment = 2;
  } else {
    // TextWidth is left as Measure set it, so the title bar of a plain form ends where its text
    // ends. At scale 1 the text starts 3 pixels from the outer left edge.
    caption->TextLeft = 4 * s - 1 - GetInsetLeft();
    caption->TextTop = 2 - GetInsetTop();
    caption->Alignment = 0;
  }
  caption->Drawn = true;
}

void TPalmForm::PaintForeground() {
  if (TLook* look = GetLook(); look && look->Canvas) look->GetFont().Charset = 2;  // the symbol character set
  TRadForm::PaintForeground();
}

// Paints over the base form: first the Graffiti pictures, then the title bar with its rule and
// help icon. An empty title leaves out the bar, the rule and the icon alike.
void TPalmForm::PaintControl() {
  TRadForm::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  const int s = PalmScreenScale();
  const TRect r = GetViewRect();
  // The program pictures are drawn unscaled, so they are used only at scale 1. The controls are
  // recognised by the tag ApplyResource gives a GraffitiState, not by their class.
  if (s == 1)
    for (int i = 0; i < GetCount(); ++i) {
      auto* control = dynamic_cast<TRadControl*>(GetGraph(i));
      if (!control || control->TagProperty()->GetValue() != kPalmGraffitiTag) continue;
      PalmDrawProgramPicture(*look, "PalmGraffiti16", GetViewClientLeft() + ToViewX(control->GetNativeLeft()),
                             GetViewClientTop() + ToViewY(control->GetNativeTop()));
    }
  const TTextLink* caption = GetCaptionLink();
  if (!caption->GetDisplayText().empty()) {
    // Right end of the title bar: the full form width for a dialog, the end of the text for a
    // plain form.
    const int titleRight = GetViewClientLeft() + caption->TextLeft + caption->TextWidth;
    look->FillRect({r.Left + s, r.Top + s, titleRight, r.Top + 14 * s}, FormFrameColor());
    TPen& pen = look->GetPen();
    pen.Color = FormFrameColor();
    pen.Style = psSolid;
    pen.Mode = pmCopy;
    pen.Width = 2 * s;
    look->MoveTo(r.Left, r.Top + 14 * s);
    look->LineTo(r.Left + (r.Right - r.Left) - s, r.Top + 14 * s);
    if ((GetBorderIcons() & kIconHelp) && s == 1) {
      const int width = PalmProgramPictureWidth("PalmFormHelp16");
      // Keeps a gap of 4 to the bar's right end: a picture 16 wide starts 20 pixels left of
      // titleRight.
      PalmDrawProgramPicture(*look, "PalmFormHelp16", titleRight - (4 * s + width), r.Top + 2 * s);
    }
  }
}

// The type name is ignored here, so each child is given the same form font; TPalmAlert overrides
// this to tell buttons from the rest.
bool TPalmForm::FillFont(const AnsiString&, TValueFont& font) const {
  font = TValueFont();
  SetPalmFont(formFont_, font);
  return true;
}

// Gives each picture button and bitmap picture its image from the project's "Bitmaps" node,
// matched by the control's tag, which ApplyResource filled with the resource's BitmapId. Controls
// with no matching node, or a node without links, keep what they have.
void TPalmForm::Loaded() {
  TRadForm::Loaded();
  // The font the form gives its children, not one of its rows.
  formFont_ = pfBold;
  TNode* node = GetNode();
  TTarget* target = node ? node->GetTarget() : nullptr;
  TNode* bitmaps = target ? target->FindNode(u"Bitmaps") : nullptr;
  if (!bitmaps) return;
  for (int i = 0; i < GetCount(); ++i) {
    auto* control = dynamic_cast<TRadControl*>(GetGraph(i));
    if (!control || !(dynamic_cast<TRadPictureButton*>(control) || dynamic_cast<TRadBitmapPicture*>(control)))
      continue;
    TNode* bitmap = bitmaps->FindNode(PalmTagName(control->TagProperty()->GetValue()));
    if (!bitmap || bitmap->LinkCount() == 0) continue;
    // The row for the Palm screen depth is preferred; failing that, the loop stops at the first
    // link that is a picture.
    TPictureLink* row = bitmap->FindLinkOf<TPictureLink>(PalmTagName(kPalmScreenDepth));
    for (int l = 0; !row && l < bitmap->LinkCount(); ++l) row = dynamic_cast<TPictureLink*>(bitmap->GetLink(l));
    if (row) control->BackgroundImageLink()->ShareRowOf(*row);
  }
}

// Finds a component by name and type name, or creates it, so applying the same resource again
// updates the existing component and marks it used. The type name comes from resource.Kind, so a
// caller that changes Kind must do so before this call. Returns null if the class does not produce
// a TRadControl.
TRadControl* TPalmForm::ComponentOf(const TPRCResource& resource, const WideString& name,
                                    TRadComponentClass componentClass) {
  const AnsiString typeName = WideToUtf8(resource.Kind);
  for (int i = 0; i < GetCount(); ++i) {
    auto* component = dynamic_cast<TRadControl*>(GetGraph(i));
    if (component && component->GetName() == name && component->GetTypeName() == typeName) {
      component->MarkUsed();
      return component;
    }
  }
  std::unique_ptr<TRadComponent> created = componentClass->Create();
  auto* control = dynamic_cast<TRadControl*>(created.get());
  if (!control) return nullptr;
  created->SetNode(GetNode());
  created->SetName(name);
  created->SetTypeName(typeName);
  // The form takes over the object here; control still points to it, which is why the raw pointer
  // was taken before the move.
  Adopt(std::move(created));
  return control;
}

// BoundsKind decides how much is handled: 0 means position and size, 1 position only, and anything
// higher leaves both the control and the resource untouched. Each native is stored before the
// resource field is overwritten; the other way round, an output value would be recorded as the
// native.
void TPalmForm::ApplyBounds(TRadControl& control, TPRCResource& resource) {
  if (resource.BoundsKind > 1) return;
  control.SetNativeLeft(resource.Left);
  control.SetNativeTop(resource.Top);
  resource.Left = PalmClampCoordinate(PalmOutputValue(*control.LeftLink(), resource.Left));
  resource.Top = PalmClampCoordinate(PalmOutputValue(*control.TopLink(), resource.Top));
  if (resource.BoundsKind != 0) return;
  control.SetNativeWidth(resource.Width);
  control.SetNativeHeight(resource.Height);
  resource.Width = PalmClampCoordinate(PalmOutputValue(*control.WidthLink(), resource.Width));
  resource.Height = PalmClampCoordinate(PalmOutputValue(*control.HeightLink(), resource.Height));
}

// Reads the font number from the low byte of Extra, then replaces all of Extra with the output
// font, cut to seven bits. With no override, 0x0102 becomes 2. Anything else a caller needs from
// Extra must be read before this call.
void TPalmForm::ApplyFont(TRadControl& control, TPRCResource& resource) {
  control.SetParentFont(false);
  TPalmFontLink& font = *control.PalmFontLink();
  font.SetNative(static_cast<TPRCFonts>(resource.Extra & 0xFF));
  resource.Extra = static_cast<std::uint32_t>(PalmOutputValue(font, static_cast<int>(resource.Extra & 0xFF)) & 0x7F);
}

void TPalmForm::ApplyText(TRadComponent& component, TPRCResource& resource) {
  // An item without text keeps none: an older native of the component is
  // never written into it.
  if (resource.Text.empty()) return;
  TTextLink& caption = *component.GetCaptionLink();
  caption.SetNative(resource.Text);
  const WideString shown = caption.GetOutputText();
  // An empty output text leaves the resource's own text in place.
  if (!shown.empty()) resource.Text = shown;
}

void TPalmForm::ApplyResource(TPRCResource& resource) {
  // This is a reference, so assigning resource.Kind further down changes kind as well.
  const WideString& kind = resource.Kind;
  if (kind == u"tFRM") {
    if (resource.Extra & 0x20) SetBorderStyle(fbsDialog);
    if (resource.Extra & 0x1000) SetBorderIcons(GetBorderIcons() | kIconHelp);
    // Forces position and size to be handled for the form itself, whatever the resource carried.
    resource.BoundsKind = 0;
    ApplyBounds(*this, resource);
    return;
  }
  if (kind == u"Title") {
    ApplyText(*this, resource);
    return;
  }
  const WideString name = kind + u"." + resource.Item;
  if (kind == u"List") {
    // An item without a point is the list itself; one with a point is an entry. "1000.2" belongs
    // to the component "List.1000" and is stored under the full key "1000.2".
    const std::size_t point = resource.Item.find(u'.');
    if (point == WideString::npos) {
      if (TRadControl* list = ComponentOf(resource, name, RadComponentClassOf<TRadListBox>())) {
        ApplyBounds(*list, resource);
        ApplyFont(*list, resource);
      }
      return;
    }
    auto* list = dynamic_cast<TRadControl*>(FindComponent(u"List." + resource.Item.substr(0, point), "List"));
    // An entry whose list has not been created yet is skipped and its text stays as it was.
    if (!list) return;
    TStringLink* entry = list->FindOrCreateStringLink(resource.Item);
    entry->MarkUsed();
    entry->SetNative(resource.Text);
    const WideString shown = entry->GetOutputText();
    if (!shown.empty()) resource.Text = shown;
    return;
  }
  TRadComponentClass componentClass = nullptr;
  bool hasFont = false;
  // Minus one means no tag; 0 and above are written to the control.
  int tag = -1;
  WideString componentName = name;
  if (kind == u"Label") {
    componentClass = RadComponentClassOf<TRadLabel>();
    hasFont = true;
  } else if (kind == u"Field" || kind == u"SelectorTrigger") {
    componentClass = RadComponentClassOf<TRadEdit>();
    hasFont = true;
  } else if (kind == u"Bitmap") {
    componentClass = RadComponentClassOf<TRadBitmapPicture>();
    tag = resource.BitmapId;
  } else if (kind == u"Table") {
    componentClass = RadComponentClassOf<TRadPalmTable>();
  } else if (kind == u"GraffitiState") {
    componentClass = RadComponentClassOf<TRadBasicControl>();
    tag = kPalmGraffitiTag;
  } else if (kind == u"ScrollBar") {
    componentClass = RadComponentClassOf<TRadVerticalScrollBar>();
  } else if (kind == u"Button" || kind == u"PushButton" || kind == u"RepeatingButton") {
    // A button with a bitmap becomes a picture button without a font. Push and repeating buttons
    // also change their Kind, so the component name is rebuilt from the new Kind:
    // "PushButton.1005" becomes "PushGraphicButton.1005".
    if (resource.BitmapId != 0) {
      if (kind == u"PushButton") resource.Kind = u"PushGraphicButton";
      if (kind == u"RepeatingButton") resource.Kind = u"RepeatingGraphicButton";
      componentName = resource.Kind + u"." + resource.Item;
      componentClass = RadComponentClassOf<TRadPictureButton>();
      tag = resource.BitmapId;
    } else {
      componentClass = kind == u"Button" ? RadComponentClassOf<TRadButton>() : RadComponentClassOf<TRadSpeedButton>();
      hasFont = true;
    }
  } else if (kind == u"Checkbox") {
    componentClass = RadComponentClassOf<TRadCheckBox>();
    hasFont = true;
  } else if (kind == u"PopupTrigger") {
    componentClass = RadComponentClassOf<TRadComboBox>();
    hasFont = true;
  } else if (kind == u"Slider" || kind == u"FeedbackSlider") {
    componentClass = RadComponentClassOf<TRadTrackBar>();
  } else {
    // Kinds not listed above pass through with the resource unchanged.
    return;
  }
  TRadControl* control = ComponentOf(resource, componentName, componentClass);
  if (!control) return;
  if (tag >= 0) control->TagProperty()->SetValue(tag);
  if (kind == u"Label") control->AutoSizeProperty()->SetValue(true);
  if (auto* table = dynamic_cast<TRadPalmTable*>(control)) {
    table->ScrollBarsProperty()->SetValue(0);
    // The high half of Extra holds the columns and the low half the rows: 0x00030005 gives 3
    // columns and 5 rows.
    table->ColCountProperty()->SetValue(static_cast<int>(resource.Extra >> 16));
    table->RowCountProperty()->SetValue(static_cast<int>(resource.Extra & 0xFFFF));
  }
  ApplyBounds(*control, resource);
  if (hasFont) ApplyFont(*control, resource);
  ApplyText(*control, resource);
}

// ---------------------------------------------------------------------------
// TPalmAlert

TPalmAlert::TPalmAlert() {
  SetDefaultBorderIcons(0);
  SetDefaultBorderStyle(fbsDialog);
  SetPalmFont(pfStandard, buttonFont_);
  SetPalmFont(pfBold, messageFont_);
}

void TPalmAlert::Loaded() { TPalmForm::Loaded(); }

// Uses the same split as buttonFont_ and messageFont_: standard for buttons, bold for everything
// else.
bool TPalmAlert::FillFont(const AnsiString& typeName, TValueFont& font) const {
  font = TValueFont();
  SetPalmFont(typeName == "Button" ? pfStandard : pfBold, font);
  return true;
}

// Replaces the form's handling completely: only Title, Message and Button are known, and their
// bounds are set here or in Measure instead of being read from the resource.
void TPalmAlert::ApplyResource(TPRCResource& resource) {
  const int s = PalmScreenScale();
  if (resource.Kind == u"Title") {
    alertType_ = static_cast<std::uint8_t>(resource.Extra);
    SetBorderStyle(fbsDialog);
    SetNativeTop(0);
    SetNativeWidth(kPalmScreenWidth * s);
    ApplyText(*this, resource);
    return;
  }
  if (resource.Kind == u"Message") {
    TRadControl* label = ComponentOf(resource, u"Message", RadComponentClassOf<TRadLabel>());
    if (!label) return;
    label->SetNativeLeft(34 * s);
    label->SetNativeTop(18 * s);
    // Uses the width set by the Title resource, which therefore has to come first. At scale 1 a
    // form 160 wide leaves 160 - 34 - 4 = 122 for the text.
    label->SetNativeWidth(GetNativeWidth() - label->GetNativeLeft() - 4);
    if (auto* caption = dynamic_cast<TRadCaptionControl*>(label)) caption->WordWrapProperty()->SetValue(true);
    label->AutoSizeProperty()->SetValue(true);
    ApplyText(*label, resource);
    return;
  }
  if (resource.Kind == u"Button") {
    TRadControl* button =
        ComponentOf(resource, u"Buttons[" + resource.Item + u"]", RadComponentClassOf<TRadButton>());
    if (!button) return;
    button->SetNativeHeight(13 * s);
    button->SetNativeWidth(39 * s);
    button->AutoSizeProperty()->SetValue(true);
    ApplyText(*button, resource);
  }
}

// Derives the alert's height from the message and first button, then lays the buttons out in a
// row. At scale 1, a message ending at 40 and a button 13 high give 40 + 16 + 13 = 69, with the
// buttons at 69 - 8 - 13 = 48, 8 below the message.
void TPalmAlert::Measure() {
  TPalmForm::Measure();
  const int s = PalmScreenScale();
  auto* message = dynamic_cast<TRadControl*>(FindComponent(u"Message"));
  auto* first = dynamic_cast<TRadControl*>(FindComponent(u"Buttons[1]"));
  if (message) message->GetCaptionLink()->Font = &messageFont_;
  const int height = (message ? message->GetTop() + message->GetHeight() : 0) + 16 * s + (first ? first->GetHeight() : 0);
  SetAutoHeight(height);
  // Buttons are numbered by the one character after "[", and each follows
  // the one numbered before it.
  std::vector<std::pair<char16_t, TRadControl*>> buttons;
  for (int i = 0; i < GetCount(); ++i) {
    auto* button = dynamic_cast<TRadControl*>(GetGraph(i));
    if (!button) continue;
    const WideString& name = button->GetName();
    // At least nine characters are needed so that name[8], the one after "[", exists.
    if (name.size() < 9 || name.compare(0, 8, u"Buttons[") != 0) continue;
    buttons.emplace_back(name[8], button);
  }
  // Each position is computed from the button before it, so the lower number has to be placed
  // first, whatever order the components are held in.
  std::sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [number, button] : buttons) {
    button->GetCaptionLink()->Font = &buttonFont_;
    const WideString before = u"Buttons[" + WideString(1, static_cast<char16_t>(number - 1)) + u"]";
    const auto* previous = dynamic_cast<TRadControl*>(FindComponent(before));
    // The first button, or one whose predecessor is missing, starts at 8. At scale 1 a first
    // button 39 wide puts the second at 8 + 39 + 4 = 51.
    const int left = previous ? previous->GetLeft() + previous->GetWidth() + 4 * s : 8 * s;
    button->SetForcedLeft(left);
    button->SetForcedTop(height - 8 * s - button->GetHeight());
  }
}

void TPalmAlert::PaintControl() {
  TPalmForm::PaintControl();
  TLook* look = GetLook();
  const int s = PalmScreenScale();
  if (!look || !look->Canvas || s != 1) return;
  static const char* const kIcons[] = {"PalmInfo16", "PalmConf16", "PalmWarn16", "PalmErr16"};
  const TRect r = GetViewRect();
  // The alert type from the Title resource indexes the four icons; a value of 4 or more draws
  // none.
  if (alertType_ < 4) PalmDrawProgramPicture(*look, kIcons[alertType_], r.Left + 10 * s, r.Top + 20 * s);
}

// ---------------------------------------------------------------------------
// TRadPalmTable

WideString TRadPalmTable::GetDisplayName() const { return LoadResString(SPalmTableName); }

// Draws only the inner grid lines over the base grid; both loops start at 1, so the outer edges
// are not drawn here.
void TRadPalmTable::PaintControl() {
  TRadGrid::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  const TRect r = GetViewRect();
  TPen& pen = look->GetPen();
  pen.Color = clBlack;
  pen.Style = psSolid;
  pen.Mode = pmCopy;
  pen.Width = 1;
  const int columns = GetColCount();
  const int rows = GetRowCount();
  for (int c = 1; columns > 0 && c < columns; ++c) {
    // Multiplying before dividing spreads the rounding: 100 pixels in 3 columns give lines at 33
    // and 66, and the error does not add up from column to column.
    const int x = r.Left + (r.Right - r.Left) * c / columns;
    look->MoveTo(x, r.Top);
    look->LineTo(x, r.Bottom);
  }
  for (int row = 1; rows > 0 && row < rows; ++row) {
    const int y = r.Top + (r.Bottom - r.Top) * row / rows;
    look->MoveTo(r.Left, y);
    look->LineTo(r.Right, y);
  }
}

}  // namespace gs
