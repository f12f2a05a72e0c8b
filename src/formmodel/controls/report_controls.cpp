/*
 * Models report controls, a few sample controls and a tab set: registers their properties, reads
 * form values into them and paints a simple likeness of each. Readers call the base class first
 * and then match the property's path, marking what they take over as handled. During a build, the
 * size elements of bands and report controls are rescaled in proportion to the translated position
 * and size links. The tab set keeps each tab as a text link whose position is set by Measure and
 * used by PaintControl, so measuring has to come before painting.
 */
#include "formmodel/controls/report_controls.h"

#include "formmodel/components/control_strings.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/controls/extended_control_strings.h"
#include "formmodel/graph/look.h"
#include "foundation/xml_document.h"
#include "platform/format.h"
#include "project/document/document.h"
#include "project/model/rows.h"

namespace gs {

// A name's position in this list is its numeric value, so the order must not change. The default 0
// given by TRadQRBand is rbTitle.
const TGsTypeInfo QRBandTypeType{u"TQRBandType",
                                 TGsTypeInfo::kEnumeration,
                                 {u"rbTitle", u"rbPageHeader", u"rbDetail", u"rbPageFooter", u"rbSummary",
                                  u"rbGroupHeader", u"rbGroupFooter", u"rbSubDetail", u"rbColumnHeader",
                                  u"rbOverlay", u"rbChild"}};

// Scales a stored size by the ratio of translated to native value. With native 200, translated 250
// and an element of 52.5 the result is 250 * 52.5 / 200 = 65.625. Outside a build, for an
// untranslated link, or for a native value of 0, which would divide by zero, the element comes
// back unchanged.
long double ScaledReportValue(const TIntegerLink& link, long double element) {
  TDocument* document = link.GetDocument();
  if (!document || !document->IsBuilding() || !link.IsTranslated() || link.GetNative() == 0)
    return element;
  return static_cast<long double>(link.GetValue()) * element / static_cast<long double>(link.GetNative());
}

namespace {

// A "Size.Values" element: rescaled into the property by a build.
void ReadSizeValue(TRadProperty& property, TIntegerLink* link) {
  // Float belongs to TVclProperty, so a property of any other class is left unread and unhandled.
  auto* vcl = dynamic_cast<TVclProperty*>(&property);
  if (!vcl) return;
  // A null link means the element has no matching control property: its value stays as it is, but
  // it still counts as handled.
  if (link) vcl->Float = ScaledReportValue(*link, vcl->Float);
  property.MarkHandled();
}

bool CanPaint(const TRadControl& control) {
  TLook* look = control.GetLook();
  return look && look->Canvas;
}

// Sets every pen attribute used here, because the canvas pen is shared and may still be dotted,
// grey or white from earlier drawing.
void BlackPen(TLook& look) {
  TPen& pen = look.GetPen();
  pen.Color = clBlack;
  pen.Style = psSolid;
  pen.Width = 1;
  pen.Mode = pmCopy;
}

}  // namespace

TRadQuickRep::TRadQuickRep() {
  SetDefaultWidth(640);
  SetDefaultHeight(480);
}
WideString TRadQuickRep::GetDisplayName() const { return LoadResString(SRadQuickRepName); }

TRadQRBand::TRadQRBand() {
  SetDefaultWidth(640);
  SetDefaultHeight(480);
  bandType_ = AddEnumProperty(*this, u"BandType", QRBandTypeType, 0);
}
WideString TRadQRBand::GetDisplayName() const { return LoadResString(SRadQRBandName); }

TRadQRControl::TRadQRControl() {
  SetDefaultWidth(32);
  SetDefaultHeight(13);
  // White is the colour PaintControl fills with, unless the control is transparent or its colour
  // has been changed.
  SetOwnValue([this] { ColorLink()->SetNative(0xFFFFFF); });
}

TRadQRCustomText::TRadQRCustomText() {
  SetDefaultWidth(32);
  SetDefaultHeight(13);
  // The field name is drawn in the control, and it also sets the automatic size when there is no
  // text to show.
  dataField_ = AddStoredProperty<TStringProperty>(*this, u"DataField");
  // The text shows whether the form gave it as Caption or as Text.
  GetTextLink()->Drawn = true;
  GetCaptionLink()->Drawn = true;
}

TRadQRLabel::TRadQRLabel() {
  SetDefaultWidth(32);
  SetDefaultHeight(13);
}
WideString TRadQRLabel::GetDisplayName() const { return LoadResString(SRadQRLabelName); }

TRadQRMemo::TRadQRMemo() {
  SetDefaultWidth(185);
  SetDefaultHeight(89);
}
WideString TRadQRMemo::GetDisplayName() const { return LoadResString(SRadQRMemoName); }

TRadQRRichText::TRadQRRichText() {
  SetDefaultWidth(32);
  SetDefaultHeight(13);
}
WideString TRadQRRichText::GetDisplayName() const { return LoadResString(SRadQRRichTextName); }

TRadQRShape::TRadQRShape() {
  SetDefaultWidth(65);
  SetDefaultHeight(65);
}
WideString TRadQRShape::GetDisplayName() const { return LoadResString(SRadQRShapeName); }

TRadQRLine::TRadQRLine() {
  SetDefaultWidth(65);
  SetDefaultHeight(65);
}
WideString TRadQRLine::GetDisplayName() const { return LoadResString(SRadQRLineName); }

TRadQRVerticalDivider::TRadQRVerticalDivider() {
  SetDefaultWidth(65);
  SetDefaultHeight(65);
}
WideString TRadQRVerticalDivider::GetDisplayName() const { return LoadResString(SRadQRVerticalDividerName); }

TRadQRImage::TRadQRImage() {
  SetDefaultWidth(105);
  SetDefaultHeight(105);
}
WideString TRadQRImage::GetDisplayName() const { return LoadResString(SRadQRImageName); }

TRadQRPreview::TRadQRPreview() {
  SetDefaultWidth(250);
  SetDefaultHeight(250);
}
WideString TRadQRPreview::GetDisplayName() const { return LoadResString(SRadQRPreviewName); }

TRadGauge::TRadGauge() {
  SetDefaultWidth(100);
  SetDefaultHeight(100);
}
WideString TRadGauge::GetDisplayName() const { return LoadResString(SRadGaugeName); }

TRadColorGrid::TRadColorGrid() {
  SetDefaultWidth(100);
  SetDefaultHeight(100);
}
WideString TRadColorGrid::GetDisplayName() const { return LoadResString(SRadColorGridName); }

TRadCalendar::TRadCalendar() {
  SetDefaultWidth(100);
  SetDefaultHeight(100);
}
WideString TRadCalendar::GetDisplayName() const { return LoadResString(SRadCalendarName); }

TRadTabSet::TRadTabSet() {
  SetDefaultWidth(185);
  SetDefaultHeight(21);
  ditherBackground_ = AddBooleanProperty(*this, u"DitherBackground", true);
  endMargin_ = AddIntegerProperty(*this, u"EndMargin", 5);
  softTop_ = AddBooleanProperty(*this, u"SoftTop", false);
  startMargin_ = AddIntegerProperty(*this, u"StartMargin", 5);
  tabHeight_ = AddIntegerProperty(*this, u"TabHeight", 20);
  tabIndex_ = AddIntegerProperty(*this, u"TabIndex", 0);
  selectedColor_ = static_cast<TColorLink*>(FindOrCreateLink(u"SelectedColor", LinkClassOf<TColorLink>()));
  selectedColor_->SetDynamic(false);
  unselectedColor_ = static_cast<TColorLink*>(FindOrCreateLink(u"UnselectedColor", LinkClassOf<TColorLink>()));
  unselectedColor_->SetDynamic(false);
  // The lambda reads the two link pointers when it runs, so both links are fetched before it is
  // registered.
  SetOwnValue([this] {
    selectedColor_->SetNative(clBtnFace);
    unselectedColor_->SetNative(clWindow);
  });
}
WideString TRadTabSet::GetDisplayName() const { return LoadResString(SRadTabSetName); }

// --- report ------------------------------------------------------------------------------------

void TRadQuickRep::PaintControl() {
  TRadControl::PaintControl();
  if (CanPaint(*this)) GetLook()->FillRect(GetViewClientRect(), 0xFFFFFF);
}

// In a band, element 0 is the height and element 1 the width. Other elements give null and so pass
// through ReadSizeValue unscaled.
TIntegerLink* TRadQRBand::SizeValueLink(int element) const {
  return element == 0 ? HeightLink() : element == 1 ? WidthLink() : nullptr;
}

void TRadQRBand::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "BandType")
    ReadEnumValue(*bandType_, property);
  else if (path == "Size.Values")
    ReadSizeValue(property, SizeValueLink(ListItemIndex(property)));
}

void TRadQRBand::PaintControl() {
  TRadControl::PaintControl();
  if (!CanPaint(*this)) return;
  TLook* look = GetLook();
  TPen& pen = look->GetPen();
  pen.Color = 0xC0C0C0;
  pen.Style = psDot;
  pen.Width = 1;
  TBrush& brush = look->GetBrush();
  brush.Color = 0xFFFFFF;
  brush.Style = bsSolid;
  const TRect client = GetViewClientRect();
  // The call takes a width and height rather than right and bottom edges, hence the subtractions.
  // The white fill and the dotted grey frame come from the brush and pen set above.
  look->RectangleXYWH(client.Left, client.Top, client.Right - client.Left, client.Bottom - client.Top);
  TCanvasFont& font = look->GetFont();
  font.Name = u"Arial";
  font.Size = 6;
  font.Color = 0x808080;
  // Clears bold, italic and similar styles that earlier drawing may have left on the shared canvas
  // font.
  font.Style = TFontStyles();
  const WideString name = bandType_->GetValueText();
  // The height is measured after the font is set, since the label is placed upwards from the
  // bottom edge: with a height of 9 and a bottom of 100 its top is at 89.
  const int height = look->TextHeight(name, 0, GetCodePage());
  // The clear brush keeps the label from painting a background box behind its letters.
  look->GetBrush().Style = bsClear;
  look->TextOut(client.Left + 2, client.Bottom - height - 2, name, GetCodePage());
}

// The elements run height, left, top, width. Element 1 is therefore the left edge here but the
// width in a band, so the two mappings cannot be shared.
TIntegerLink* TRadQRControl::SizeValueLink(int element) const {
  switch (element) {
    case 0:
      return HeightLink();
    case 1:
      return LeftLink();
    case 2:
      return TopLink();
    case 3:
      return WidthLink();
    default:
      return nullptr;
  }
}

void TRadQRControl::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  if (property.GetPath() == "Size.Values") ReadSizeValue(property, SizeValueLink(ListItemIndex(property)));
}

void TRadQRControl::PaintControl() {
  TRadControl::PaintControl();
  if (!CanPaint(*this)) return;
  TLook* look = GetLook();
  const TRect r = GetViewClientRect();
  // A transparent control skips the fill, so whatever was painted below stays visible between the
  // corner marks.
  if (!TransparentProperty()->GetValue()) look->FillRect(r, GetColor());
  BlackPen(*look);
  // Draws an L through three points, with the signs of dx and dy turning its arms inward. For (10,
  // 20) with 4 and 4 the line runs (10, 24), (10, 20), (14, 20).
  auto corner = [&](int x, int y, int dx, int dy) { look->Polyline({{x, y + dy}, {x, y}, {x + dx, y}}); };
  corner(r.Left, r.Top, 4, 4);
  // Right and bottom lie one pixel past the client area, so 1 is subtracted to keep the marks
  // inside it.
  corner(r.Right - 1, r.Top, -4, 4);
  corner(r.Right - 1, r.Bottom - 1, -4, -4);
  corner(r.Left, r.Bottom - 1, 4, -4);
}

void TRadQRCustomText::ReadVclProperty(TRadProperty& property) {
  TRadQRControl::ReadVclProperty(property);
  // The field name takes the unlocalized route even in a localized read: it goes into a plain
  // string property, not into a translatable link.
  if (property.GetPath() == "DataField") ReadUnlocalizedVclProperty(property);
}

void TRadQRCustomText::ReadUnlocalizedVclProperty(TRadProperty& property) {
  TRadQRControl::ReadUnlocalizedVclProperty(property);
  // The path is tested again because this method can also be called directly, with any property.
  if (property.GetPath() != "DataField") return;
  dataField_->SetValue(property.GetString());
  property.MarkHandled();
}

// Sets the automatic size from the shown text or, when that is empty, from the data field's name.
// With AutoSize off the size is left alone.
void TRadQRCustomText::Measure() {
  TRadQRControl::Measure();
  if (!AutoSizeProperty()->GetValue()) return;
  TTextLink* shown = GetShownTextLink();
  // Both the link and its display text must be empty before the field name is used for measuring.
  if (shown->IsEmpty() && shown->GetDisplayText().empty()) {
    // With neither text nor field name there is nothing to measure, and the present size is kept.
    if (dataField_->GetValue().empty()) return;
    TLook* look = GetLook();
    if (!look || !look->Canvas) return;
    // The canvas is prepared before measuring just as PaintControl prepares it before drawing, so
    // the measured size fits the drawn name.
    PrepareCanvas();
    const TSize size = CalcTextSize(dataField_->GetValue(), 0);
    SetAutoWidth(FromViewX(size.cx));
    SetAutoHeight(FromViewY(size.cy));
  } else {
    // These sizes are in view pixels and are converted to the control's units before being stored.
    SetAutoWidth(FromViewX(shown->TextWidth));
    SetAutoHeight(FromViewY(shown->TextHeight));
  }
}

void TRadQRCustomText::PaintControl() {
  TRadQRControl::PaintControl();
  if (!CanPaint(*this) || dataField_->GetValue().empty()) return;
  TLook* look = GetLook();
  PrepareCanvas();
  // Set after PrepareCanvas, so that the clear style is the one in force when the text is drawn.
  look->GetBrush().Style = bsClear;
  look->TextOut(GetViewClientLeft(), GetViewClientTop(), dataField_->GetValue(), GetCodePage());
}

void TRadQRPreview::PaintControl() {
  TRadWindowControl::PaintControl();
  if (!CanPaint(*this)) return;
  // Uses the whole view rectangle, not the client area, because DrawControl also paints the
  // border.
  GetLook()->DrawControl(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                         GetStyleFlags(), kScrollNone);
}

// --- samples --------------------------------------------------------------------------------------

void TRadGauge::PaintControl() {
  TRadControl::PaintControl();
  if (!CanPaint(*this)) return;
  TLook* look = GetLook();
  BlackPen(*look);
  look->GetBrush().Color = 0xFFFFFF;
  look->GetBrush().Style = bsSolid;
  const TRect r = GetViewClientRect();
  look->RectangleXYWH(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  // Comes after the box is drawn, because the box needs the black pen and white brush set above,
  // while the text needs the control's own canvas settings.
  PrepareCanvas();
  const WideString text = u"0%";
  const TSize size = look->CalcTextSize(text, 0, GetCodePage());
  look->GetBrush().Style = bsClear;
  // Half of the space left over goes before the text: in a client area 100 wide, a text 18 wide
  // starts 41 pixels in.
  look->TextOut(r.Left + (r.Right - r.Left - size.cx) / 2, r.Top + (r.Bottom - r.Top - size.cy) / 2, text,
                GetCodePage());
}

// The sample is a white box with a black outline; no colour cells are drawn.
void TRadColorGrid::PaintControl() {
  TRadControl::PaintControl();
  if (!CanPaint(*this)) return;
  TLook* look = GetLook();
  BlackPen(*look);
  look->GetBrush().Color = 0xFFFFFF;
  look->GetBrush().Style = bsSolid;
  const TRect r = GetViewClientRect();
  look->RectangleXYWH(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

void TRadCalendar::PaintControl() {
  TRadWindowControl::PaintControl();
  if (!CanPaint(*this)) return;
  // As in the preview, the full view rectangle is passed so that the border is included.
  GetLook()->DrawControl(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                         GetStyleFlags(), kScrollNone);
}

// --- tab set ----------------------------------------------------------------------------------------

void TRadTabSet::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "DitherBackground") {
    ReadBooleanValue(*ditherBackground_, property);
  } else if (path == "SoftTop") {
    ReadBooleanValue(*softTop_, property);
  } else if (path == "EndMargin") {
    ReadIntegerValue(*endMargin_, property);
  } else if (path == "StartMargin") {
    ReadIntegerValue(*startMargin_, property);
  } else if (path == "TabIndex") {
    ReadIntegerValue(*tabIndex_, property);
  } else if (path == "SelectedColor" || path == "UnselectedColor") {
    (path == "SelectedColor" ? selectedColor_ : unselectedColor_)->ReadProperty(property);
    // The colour branch marks the property itself once the chosen link has read it.
    property.MarkHandled();
  } else if (path == "Tabs.Strings") {
    // Each list item becomes its own tab link, created on first use, so the item with index 2 is
    // read into Tabs[2].
    LocalizeStringProperty(*GetTabLinkByIndex(ListItemIndex(property)), property);
  }
}

// Lays the tabs out from left to right, leaving room for the slanted sides between the texts. With
// the default start margin of 5, the first text starts at 7 + kTabOverlap; if it is 30 wide, the
// next starts at 41 + 2 * kTabOverlap. The text widths are read after the base class has measured.
void TRadTabSet::Measure() {
  TRadControl::Measure();
  int x = startMargin_->GetValue() + kTabOverlap + 2;
  for (int i = 0; i < tabs_.Count(); ++i) {
    TTextLink* link = tabs_.Get(i);
    link->TextLeft = x;
    link->TextTop = 0;
    x += link->TextWidth + kTabOverlap + 4;
  }
}

void TRadTabSet::PaintControl() {
  TRadControl::PaintControl();
  if (!CanPaint(*this)) return;
  TLook* look = GetLook();
  const TRect r = GetViewClientRect();
  const TColor color = GetColor();
  if (!ditherBackground_->GetValue()) {
    look->FillRect(r, color);
  } else {
    // The 8 x 8 brush of the platform, laid over the client area.
    const TColor face = ColorToRGB(color);
    // The bitmap starts out entirely in the face colour, converted to RGB because a system colour
    // is only an index, and white pixels are then laid over it.
    TBitmap fill(r.Right - r.Left, r.Bottom - r.Top, face);
    // A pixel turns white when x and y are both even or both odd: (0, 0) and (1, 1) are white, (1,
    // 0) keeps the face colour. The result is a one-pixel checkerboard.
    for (int y = 0; y < fill.Height(); ++y)
      for (int x = 0; x < fill.Width(); ++x)
        if ((x % 8) % 2 == (y % 8) % 2) fill.SetPixel(x, y, 0xFFFFFF);
    look->Draw(r.Left, r.Top, fill);
  }
  BlackPen(*look);
  for (int i = 0; i < tabs_.Count(); ++i) {
    const TTextLink* link = tabs_.Get(i);
    // Measured positions are relative to the client area, so its corner is added here.
    const int left = r.Left + link->TextLeft, top = r.Top + link->TextTop;
    const int right = left + link->TextWidth, bottom = top + link->TextHeight;
    // The white body row by row, then the outline.
    TPen& pen = look->GetPen();
    pen.Color = 0xFFFFFF;
    const int height = std::max(1, bottom - top);
    for (int y = top; y < bottom; ++y) {
      // Narrows the body by up to 5 pixels on each side towards the bottom. For a height of 10,
      // row 0 has inset 0 and reaches 7 pixels past the text, while row 9 has inset 9 * 5 / 10 = 4
      // and reaches 3.
      const int inset = (y - top) * 5 / height;
      look->MoveTo(left - 7 + inset, y);
      look->LineTo(right + 7 - inset, y);
    }
    // The body left the pen white, so it is made black again. The outline is drawn last so that
    // the body rows do not cover it.
    BlackPen(*look);
    // The sides run from 7 pixels outside the text at the top to 2 at the bottom, matching the
    // body's inset of 5. The first point is repeated because Polyline does not close the shape
    // itself.
    look->Polyline({{left - 7, top}, {right + 7, top}, {right + 2, bottom}, {left - 2, bottom}, {left - 7, top}});
  }
}

void TRadTabSet::CreateSample() {
  TRadControl::CreateSample();
  // Asking for links 0 to 2 creates them where needed, so the sample has three tabs, each
  // captioned with its index.
  for (int i = 0; i < 3; ++i) GetTabLinkByIndex(i)->SetNative(Format(LoadResString(SSampleTab), {i}));
}

// The index is part of the link's name, so asking twice for the same index refers to the same tab.
TTextLink* TRadTabSet::GetTabLinkByIndex(int index) { return FindOrCreateTabLink(Format(u"Tabs[%d]", {index})); }

// A set with tabs needs a block tag, since WriteChildren writes them inside it; without tabs the
// inherited kind is enough.
TGsXmlTagKind TRadTabSet::GetTagKind() const { return tabs_.Empty() ? TRadControl::GetTagKind() : xkBlock; }

void TRadTabSet::WriteChildren(TGsXmlFile& file) const {
  TRadControl::WriteChildren(file);
  tabs_.Write(file);
}

// Reads in the order WriteChildren writes: the base class's content first, then the tabs.
void TRadTabSet::ReadFromTag(TGsXmlTag& tag) {
  TRadControl::ReadFromTag(tag);
  tabs_.Read(*this, tag, true);
}

}  // namespace gs
