/*
 * Builds the edge bars, labels, edits and panels of the form model on shared base controls.
 * Constructors register properties with their defaults, and the VCL, Visual Basic and .NET readers
 * let the base class read first and then take the properties they know by path or name. Refresh
 * and Measure carry those values into the text links as alignment, position and size, which
 * painting relies on. PaintControl also runs the base first and then draws through the look,
 * adding nothing when there is none.
 */
#include "formmodel/controls/label_edit_controls.h"

#include "formmodel/components/control_strings.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/controls/control_model_strings.h"
#include "formmodel/controls/control_properties.h"
#include "formmodel/graph/graph_grid.h"
#include "formmodel/graph/look.h"
#include "project/model/fields.h"

#include "platform/unicode.h"

namespace gs {

// --- edge and action bars ------------------------------------------------------------------

TRadEdgeBar::TRadEdgeBar() {
  // An edge bar has no size of its own; the action bars set theirs in their constructors, which
  // run after this one and so win.
  SetDefaultWidth(0);
  SetDefaultHeight(0);
  edgeBorders_ = AddSetProperty(*this, u"EdgeBorders", EdgeBordersType, kTopEdge);
  AlignProperty()->SetDefault(alTop);
}

std::uint8_t TRadEdgeBar::GetEdgeBorders() const { return SetByte(*edgeBorders_); }
void TRadEdgeBar::SetEdgeBorders(std::uint8_t borders) { SetSetByte(*edgeBorders_, borders); }
// Changes the default that the set falls back on, while SetEdgeBorders above sets the value
// itself.
void TRadEdgeBar::SetEdgeBordersDefault(std::uint8_t borders) { SetSetDefaultByte(*edgeBorders_, borders); }

void TRadEdgeBar::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  if (property.GetPath() == "EdgeBorders") ReadSetValue(*edgeBorders_, property);
}

void TRadEdgeBar::PaintControl() {
  TRadControl::PaintControl();
  if (TLook* look = GetLook())
    look->DrawEdgeBar(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetColor(), GetEdgeBorders());
}

TRadActionBar::TRadActionBar() {
  SetDefaultWidth(200);
  SetDefaultHeight(29);
  SetEdgeBordersDefault(kTopEdge);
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

// --- labels ----------------------------------------------------------------------------------

TRadLabel::TRadLabel() {
  SetDefaultWidth(32);
  SetDefaultHeight(13);
  alignment_ = AddEnumProperty(*this, u"Alignment", AlignmentType, taLeftJustify);
  layout_ = AddEnumProperty(*this, u"Layout", TextLayoutType, tlTop);
  showAccelChar_ = AddBooleanProperty(*this, u"ShowAccelChar", true);
  AutoSizeProperty()->SetDefault(true);
  ParentColorProperty()->SetDefault(true);
  SetOwnValue([this] { ColorLink()->SetNative(static_cast<TColor>(0x8000000F)); });  // clBtnFace
  GetCaptionLink()->Drawn = true;
  GetTextLink()->Drawn = true;
}
WideString TRadLabel::GetDisplayName() const { return LoadResString(SRadLabelName); }
AnsiString TRadLabel::GetTypeKeyword() const { return "label"; }

void TRadLabel::ReadVclProperty(TRadProperty& property) {
  TRadCaptionControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "Alignment")
    ReadEnumValue(*alignment_, property);
  else if (path == "Layout")
    ReadEnumValue(*layout_, property);
  else if (path == "ShowAccelChar")
    ReadBooleanValue(*showAccelChar_, property);
  else if (path == "WordWrap")
    ReadBooleanValue(*WordWrapProperty(), property);
}

// The property's name is not looked at, so whichever Visual Basic property arrives first already
// turns wrapping on.
void TRadLabel::ReadVbProperty(TRadProperty& property) {
  TRadCaptionControl::ReadVbProperty(property);
  // Visual Basic labels wrap their captions.
  WordWrapProperty()->SetValue(true);
}

void TRadLabel::ReadNetProperty(TRadProperty& property) {
  TRadCaptionControl::ReadNetProperty(property);
  auto* net = dynamic_cast<TNetProperty*>(&property);
  // A property that is not a TNetProperty has been offered to the base class and gets no further,
  // as the branches below need its .NET fields.
  if (!net) return;
  const AnsiString& name = property.GetName();
  if (name == "TextAlign") {
    // Both tables are indexed by the same ContentAlignment number and have to stay in step. They
    // run bottom, centre, top, and within each row centre, left, right: 1 gives left and bottom, 5
    // gives right and centre, 7 gives left and top.
    static constexpr int kAlignment[] = {taCenter, taLeftJustify, taRightJustify, taCenter, taLeftJustify,
                                         taRightJustify, taCenter, taLeftJustify, taRightJustify};
    static constexpr int kLayout[] = {tlBottom, tlBottom, tlBottom, tlCenter, tlCenter,
                                      tlCenter, tlTop,    tlTop,    tlTop};
    const std::uint8_t a = net->ContentAlignment;
    // A number outside the tables leaves alignment and layout as they were.
    if (a < 9) {
      alignment_->SetValue(kAlignment[a]);
      layout_->SetValue(kLayout[a]);
    }
  } else if (name == "AutoSize") {
    // The value is negated: a label that does not size itself to its text wraps the text inside
    // its fixed width.
    WordWrapProperty()->SetValue(!net->GetBoolean());
  } else if (name == "Image" && net->Kind == nkBinary) {
    net->ReadPicture(*BackgroundImageLink());
  }
}

// Copies the three properties to the link that is shown at the moment, so a change to one of them
// reaches the text after the next refresh.
void TRadLabel::Refresh() {
  TRadCaptionControl::Refresh();
  TTextLink* shown = GetShownTextLink();
  shown->Alignment = static_cast<std::uint8_t>(alignment_->GetValue());
  shown->Layout = static_cast<std::uint8_t>(layout_->GetValue());
  shown->ShowPrefix = showAccelChar_->GetValue();
}

// Works in three steps: give the text a width to wrap in, let the base class measure it, then fit
// the control to the result or drop what was forced before. Text sizes are in view units and
// control sizes are not, hence the ToViewX and FromViewX calls between them.
void TRadLabel::Measure() {
  TTextLink* shown = GetShownTextLink();
  const bool autoSize = AutoSizeProperty()->GetValue();
  const bool wordWrap = WordWrapProperty()->GetValue();
  // A wrapped text is measured for the width the control has before this
  // measure forces one; the forced width of the last pass would narrow it
  // at every pass.
  if (autoSize) {
    // The width comes from the display field unless there is none or the control takes the client
    // width; then GetWidth is used. The insets come off because the text has just the space
    // between them.
    const TField* width = WidthLink()->GetDisplayField();
    const int unforced = width && !UsesClientWidth() ? width->GetAsInteger() : GetWidth();
    shown->TextWidth = ToViewX(unforced - GetLogicalInsetWidth());
  }
  TRadCaptionControl::Measure();
  // Without auto-size or wrapping, a label is widened just when its text has a translation and
  // automatic bounds are on; an untranslated label keeps its native width.
  if (AutoBoundsEnabled() && !autoSize && !wordWrap && shown->HasAnyTranslation()) AutoWidth(0);
  if (autoSize) {
    // Read here because TextWidth is overwritten at the end. For the right-justified case below, a
    // native left of 100 and width of 50 with a new width of 70 give a left of 100 + (50 - 70) =
    // 80, so the right edge stays at 150.
    const int width = FromViewX(shown->TextWidth);
    SetAutoWidth(width);
    SetAutoHeight(FromViewY(shown->TextHeight));
    // A right-justified label keeps its right edge where the native layout
    // put it and grows to the left.
    if (alignment_->GetValue() == taRightJustify && !LeftLink()->IsTranslated())
      SetForcedLeft(GetNativeLeft() + (GetNativeWidth() - width));
  } else {
    // Clears what an earlier pass with auto-size on may have forced; otherwise the label would
    // keep that size and place after auto-size is turned off.
    LeftLink()->ClearForcedValue();
    WidthLink()->ClearForcedValue();
    HeightLink()->ClearForcedValue();
  }
  // Has to be last. The text box now becomes the whole control, so that alignment and layout act
  // within the label and not within the measured text.
  shown->TextWidth = GetViewWidth();
  shown->TextHeight = GetViewHeight();
}

void TRadLabel::PaintControl() {
  TRadCaptionControl::PaintControl();
  if (TLook* look = GetLook())
    look->DrawLabel(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                    GetStyleFlags());
}

TRadStaticText::TRadStaticText() {
  SetDefaultWidth(58);
  SetDefaultHeight(17);
  bevelEdges_ = AddSetProperty(*this, u"BevelEdges", BevelEdgesType, kAllEdges);
  bevelInner_ = AddEnumProperty(*this, u"BevelInner", BevelCutType, bvRaised);
  bevelKind_ = AddEnumProperty(*this, u"BevelKind", BevelKindType, bkNone);
  bevelOuter_ = AddEnumProperty(*this, u"BevelOuter", BevelCutType, bvLowered);
  // Differs from the plain label, where TRadLabel sets no default for wrapping.
  WordWrapProperty()->SetDefault(true);
  // The inherited border style gets the static text's own enumeration, and the 0 set next is a
  // value of that type, so the two lines belong together.
  BorderStyleProperty()->SetTypeInfo(&StaticBorderStyleType);
  BorderStyleProperty()->SetDefault(0);  // sbsNone
}
WideString TRadStaticText::GetDisplayName() const { return LoadResString(SRadStaticTextName); }

std::uint8_t TRadStaticText::GetBevelEdges() const { return SetByte(*bevelEdges_); }

// Goes through TRadLabel, so a static text also takes the label's properties such as Alignment and
// WordWrap.
void TRadStaticText::ReadVclProperty(TRadProperty& property) {
  TRadLabel::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "BevelEdges")
    ReadSetValue(*bevelEdges_, property);
  else if (path == "BevelInner")
    ReadEnumValue(*bevelInner_, property);
  else if (path == "BevelKind")
    ReadEnumValue(*bevelKind_, property);
  else if (path == "BevelOuter")
    ReadEnumValue(*bevelOuter_, property);
}

// The bevel is drawn after the label, so it lies over the label's own drawing.
void TRadStaticText::PaintControl() {
  TRadLabel::PaintControl();
  if (TLook* look = GetLook())
    look->DrawBevel(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                    GetStyleFlags(), GetBevelEdges(), GetBevelInner(), GetBevelKind(), GetBevelOuter());
}

// --- edits -----------------------------------------------------------------------------------

TRadCustomEdit::TRadCustomEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
  readOnly_ = AddBooleanProperty(*this, u"ReadOnly", false);
  GetCaptionLink()->Drawn = true;
  GetTextLink()->Drawn = true;
}
AnsiString TRadCustomEdit::GetTypeKeyword() const { return "edit"; }

// Plain edits have no scroll bars; TRadMemo has its own version that returns its ScrollBars
// property.
int TRadCustomEdit::GetScrollBars() const { return ssNone; }

void TRadCustomEdit::ReadVclProperty(TRadProperty& property) {
  TRadWindowControl::ReadVclProperty(property);
  if (property.GetPath() == "ReadOnly") ReadBooleanValue(*readOnly_, property);
}

void TRadCustomEdit::ReadNetProperty(TRadProperty& property) {
  TRadWindowControl::ReadNetProperty(property);
  if (property.GetName() == "ReadOnly") ReadBooleanValue(*readOnly_, property);
}

// Places the text one unit in from the top and from the side where reading starts. Right to left,
// a width of 121 and a text of 40 give a left of 121 - 40 - 1 = 80. The base has to measure first,
// as TextWidth is used here.
void TRadCustomEdit::Measure() {
  TRadWindowControl::Measure();
  TTextLink* text = GetTextLink();
  text->TextLeft = IsRightToLeft() ? GetViewWidth() - text->TextWidth - 1 : 1;
  text->TextTop = 1;
}

void TRadCustomEdit::PaintControl() {
  TRadWindowControl::PaintControl();
  if (TLook* look = GetLook())
    look->DrawEdit(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                   GetStyleFlags(), GetScrollBars());
}

TRadEdit::TRadEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadEdit::GetDisplayName() const { return LoadResString(SRadEditName); }

TRadMemo::TRadMemo() {
  SetDefaultWidth(185);
  SetDefaultHeight(89);
  scrollBars_ = AddEnumProperty(*this, u"ScrollBars", ScrollStyleType, ssNone);
}
WideString TRadMemo::GetDisplayName() const { return LoadResString(SRadMemoName); }
AnsiString TRadMemo::GetTypeKeyword() const { return "memo"; }

int TRadMemo::GetScrollBars() const { return scrollBars_->GetValue(); }

void TRadMemo::ReadVclProperty(TRadProperty& property) {
  TRadCustomEdit::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "Lines.Strings") {
    // The lines come as one text.
    LocalizeStringProperty(*GetTextLink(), property);
  } else if (path == "ScrollBars") {
    ReadEnumValue(*scrollBars_, property);
  }
}

// Limits a long text to the client height less one unit at the top and one at the bottom: with a
// client height of 85 the text gets at most 83. A shorter text keeps its height.
void TRadMemo::Measure() {
  TRadCustomEdit::Measure();
  TTextLink* text = GetTextLink();
  const int limit = GetViewClientHeight() - 2;
  if (text->TextHeight > limit) text->TextHeight = limit;
}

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

// Draws a square button with three dots at the right end of the client area, as wide as the area
// is high. With a right edge of 119 and a height of 17, the button starts at 102. It comes after
// the edit because it covers part of it.
void TRadButtonEdit::PaintControl() {
  TRadCustomEdit::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  const TRect client = GetViewClientRect();
  const int side = client.Bottom - client.Top;
  const int x = client.Right - side;
  look->DrawButtonFrame(x, client.Top, side, side, 0);
  // Set just before the text, since DrawTextXYWH is given no background colour of its own.
  look->GetBrush().Color = clBtnFace;
  look->DrawTextXYWH(x, client.Top, side, side, u"...", dtSingleLine | dtCenter | dtVCenter, GetCodePage());
}

TRadLabeledEdit::TRadLabeledEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
  labelTransparent_ = AddBooleanProperty(*this, u"LabelTransparent", false);
  // The link is created up front, so painting can use it even when the form sets no label caption.
  // The cast is unchecked, so its type has to match the class passed to LinkClassOf; the colour
  // link follows the same rule.
  labelCaption_ = static_cast<TStringLink*>(FindOrCreateLink(u"LabelCaption", LinkClassOf<TStringLink>()));
  labelCaption_->SetDynamic(false);
  labelColor_ = static_cast<TColorLink*>(FindOrCreateLink(u"LabelColor", LinkClassOf<TColorLink>()));
  labelColor_->SetDynamic(false);
  SetOwnValue([this] { labelColor_->SetNative(static_cast<TColor>(0x8000000F)); });  // clBtnFace
}
WideString TRadLabeledEdit::GetDisplayName() const { return LoadResString(SRadLabeledEditName); }

void TRadLabeledEdit::ReadVclProperty(TRadProperty& property) {
  TRadCustomEdit::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "EditLabel.Caption") {
    // The row carries the platform's property path.
    labelCaption_->SetName(Utf8ToWide(property.GetIndexedPath()));
    LocalizeStringProperty(*labelCaption_, property);
  } else if (path == "EditLabel.Color") {
    // The name is set before the value is read, as for the caption. The colour link reads the
    // property itself, so this branch also marks it as handled.
    labelColor_->SetName(Utf8ToWide(property.GetIndexedPath()));
    labelColor_->ReadProperty(property);
    property.MarkHandled();
  } else if (path == "EditLabel.Transparent") {
    ReadBooleanValue(*labelTransparent_, property);
  }
}

// Draws the label's caption above the edit and so outside the control's own rectangle.
void TRadLabeledEdit::PaintControl() {
  TRadCustomEdit::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  const WideString caption = labelCaption_->GetDisplayText();
  // Leaves before the brush is touched, so an edit without a label caption changes no drawing
  // state here.
  if (caption.empty()) return;
  TBrush& brush = look->GetBrush();
  brush.Color = labelColor_->GetValue();
  // A clear brush lets what lies behind the caption show through; a solid one fills it with the
  // label colour.
  brush.Style = labelTransparent_->GetValue() ? bsClear : bsSolid;
  // The caption's own height sets how far up it goes: with the edit at 40 and a height of 13 it
  // starts at 40 - 13 - 2 = 25 and ends 2 above the edit.
  const int height = TextHeight(caption);
  look->DrawTextXYWH(GetViewLeft(), GetViewTop() - height - 2, GetViewWidth(), GetViewHeight(), caption, dtLeft,
                     GetCodePage());
}

namespace {

// The arrows of spin and up-down edits: a square of the client height at
// the right end of the client area.
void PaintEditArrows(TRadCustomEdit& edit) {
  TLook* look = edit.GetLook();
  if (!look || !look->Canvas) return;
  const TRect client = edit.GetViewClientRect();
  // The client height gives both sides of the square: a height of 17 and a right edge of 119 put
  // the arrows at 102.
  const int side = client.Bottom - client.Top;
  look->DrawUpDown(client.Right - side, client.Top, side, side, edit.GetColor());
}

}  // namespace

TRadSpinEdit::TRadSpinEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadSpinEdit::GetDisplayName() const { return LoadResString(SRadSpinEditName); }
// The arrows have to follow the edit's painting, which would otherwise cover them; TRadUpDownEdit
// keeps the same order.
void TRadSpinEdit::PaintControl() {
  TRadCustomEdit::PaintControl();
  PaintEditArrows(*this);
}

TRadUpDownEdit::TRadUpDownEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadUpDownEdit::GetDisplayName() const { return LoadResString(SRadUpDownEditName); }
void TRadUpDownEdit::PaintControl() {
  TRadCustomEdit::PaintControl();
  PaintEditArrows(*this);
}

TRadIPAddress::TRadIPAddress() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadIPAddress::GetDisplayName() const { return LoadResString(SRadIPAddressName); }

// --- panels ----------------------------------------------------------------------------------

TRadCustomPanel::TRadCustomPanel() {
  SetDefaultWidth(185);
  SetDefaultHeight(41);
  alignment_ = AddEnumProperty(*this, u"Alignment", AlignmentType, taCenter);
  bevelInner_ = AddEnumProperty(*this, u"BevelInner", BevelCutType, bvNone);
  bevelOuter_ = AddEnumProperty(*this, u"BevelOuter", BevelCutType, bvRaised);
  bevelWidth_ = AddIntegerProperty(*this, u"BevelWidth", 1);
}
AnsiString TRadCustomPanel::GetTypeKeyword() const { return "panel"; }

void TRadCustomPanel::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "Alignment")
    ReadEnumValue(*alignment_, property);
  else if (path == "BevelInner")
    ReadEnumValue(*bevelInner_, property);
  else if (path == "BevelOuter")
    ReadEnumValue(*bevelOuter_, property);
  else if (path == "BevelWidth")
    ReadIntegerValue(*bevelWidth_, property);
}

// Positions the text after the base has measured it. With a width of 185 and a text of 60, left
// gives 0, right gives 125 and centre gives 62, as the division drops the half.
void TRadCustomPanel::Measure() {
  TRadControl::Measure();
  TTextLink* shown = GetShownTextLink();
  const int width = GetWidth();
  const int height = GetHeight();
  switch (alignment_->GetValue()) {
    case taLeftJustify: shown->TextLeft = 0; break;
    case taRightJustify: shown->TextLeft = width - shown->TextWidth; break;
    // Also takes values other than left and right. A text wider than the panel gets a negative
    // left and so overhangs both sides alike: (100 - 130) / 2 = -15.
    default: shown->TextLeft = (width - shown->TextWidth) / 2; break;
  }
  shown->TextTop = (height - shown->TextHeight) / 2;
}

// Passes the inner and outer bevel and their width to the look, which gets the frame as one call
// after the base has painted.
void TRadCustomPanel::PaintControl() {
  TRadControl::PaintControl();
  if (TLook* look = GetLook())
    look->DrawPanel(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                    GetStyleFlags(), GetBevelInner(), GetBevelOuter(), GetBevelWidth());
}

TRadPanel::TRadPanel() {
  SetDefaultWidth(185);
  SetDefaultHeight(41);
  // Marked here and not in TRadCustomPanel, so another control derived from that class has to mark
  // its own links if it draws their text.
  GetCaptionLink()->Drawn = true;
  GetTextLink()->Drawn = true;
}
WideString TRadPanel::GetDisplayName() const { return LoadResString(SRadPanelName); }
WideString TRadPanel::GetDescription() const { return LoadResString(SRadPanelDescription); }

}  // namespace gs
