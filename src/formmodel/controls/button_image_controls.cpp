/*
 * Models form controls such as buttons, group boxes, radio groups, images and shapes: it takes
 * over their properties from VCL, .NET and VB forms, lays them out and draws a likeness of them. A
 * constructor sets default sizes and registers properties, and the Read methods fill these after
 * the base class has seen the property. Refresh rebuilds what depends on a picture button's kind,
 * Measure turns sizes into text and glyph positions, and the paint methods draw from those stored
 * positions through the TLook. Measure therefore has to run before painting, and Refresh before
 * Measure once a kind has changed. Glyphs and pictures pass through small bitmap helpers that cut,
 * crop or scale them.
 */
#include "formmodel/controls/button_image_controls.h"

#include <algorithm>

#include "formmodel/components/control_strings.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/controls/control_model_strings.h"
#include "formmodel/controls/control_properties.h"
#include "formmodel/graph/graph_grid.h"
#include "formmodel/graph/look.h"
#include "foundation/image_decoders.h"
#include "foundation/picture.h"
#include "platform/format.h"

namespace gs {

namespace {

// A bitmap of the graphic, or an empty one when it cannot be decoded.
TBitmap GraphicBitmap(const TGraphic& graphic) {
  // Only a format error is turned into an empty bitmap; any other exception passes through to the
  // caller. Callers test Empty() before they draw.
  try {
    return ImageToBitmap(graphic.Image(), clWhite);
  } catch (const EFormatError&) {
    return TBitmap();
  }
}

// Nearest-neighbour copy of a bitmap at another size.
TBitmap ScaledBitmap(const TBitmap& source, int width, int height) {
  // Negative sizes are clamped for the allocation. The loops below do not run for a size of 0 or
  // less, so the divisions by width and height cannot meet a zero.
  TBitmap result(std::max(width, 0), std::max(height, 0));
  // An empty source has no pixel to sample, so the result keeps the requested size with nothing
  // copied into it.
  if (source.Empty()) return result;
  // Each target pixel takes the source pixel at the same proportion, rounded down. From 3 to 6
  // pixels wide, x = 5 reads column 5 * 3 / 6 = 2, the last one, so the index stays inside the
  // source.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      result.SetPixel(x, y, source.Pixel(x * source.Width() / width, y * source.Height() / height));
  return result;
}

// Keeps the top left part of the source. A side that is already smaller than the limit keeps its
// length, so the result is never enlarged.
TBitmap CroppedBitmap(const TBitmap& source, int width, int height) {
  TBitmap result(std::min(width, source.Width()), std::min(height, source.Height()));
  for (int y = 0; y < result.Height(); ++y)
    for (int x = 0; x < result.Width(); ++x) result.SetPixel(x, y, source.Pixel(x, y));
  return result;
}

// The text and shading of a group box's or shade's caption: drawn over a
// solid background, 8 pixels in (mirrored for right to left), 1 down.
void PlaceGroupCaption(TRadControl& control) {
  // TextWidth has to be measured before this runs, because the mirrored position depends on it: in
  // a view 185 wide, a caption of 40 starts at 185 - 40 - 8 = 137.
  TTextLink* shown = control.GetShownTextLink();
  shown->TextTop = 1;
  shown->TextLeft = control.IsRightToLeft() ? control.GetViewWidth() - shown->TextWidth - 8 : 8;
}

// Marks both the caption link and the text link as drawn with a filled background. With a clear
// brush the frame line of the box would show through the caption that lies across it.
void DrawnWithSolidBrush(TRadComponent& component) {
  for (TTextLink* link : {component.GetCaptionLink(), component.GetTextLink()}) {
    link->Drawn = true;
    link->BrushStyle = bsSolid;
  }
}

}  // namespace

// --- bitmap list -----------------------------------------------------------------------------

void TBitmapList::Assign(const TGraphic& graphic) { bitmap_ = graphic.Empty() ? TBitmap() : GraphicBitmap(graphic); }

// The cell width is rounded down, so a bitmap 37 wide with 2 cells gives cells of 18 and its last
// column belongs to neither. With no bitmap loaded, a valid index still yields an object, but one
// of size 0 by 0, so callers have to test Empty() as well as null.
std::unique_ptr<TBitmap> TBitmapList::GetCell(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  const int width = GetCellWidth();
  auto cell = std::make_unique<TBitmap>(width, GetCellHeight());
  for (int y = 0; y < cell->Height(); ++y)
    for (int x = 0; x < width; ++x) cell->SetPixel(x, y, bitmap_.Pixel(index * width + x, y));
  return cell;
}

// --- standard kinds --------------------------------------------------------------------------

std::unique_ptr<TBitmap> StandardKindGlyph(int kind) {
  // Our own stand-ins of the platform's "BBOK" ... "BBALL" glyphs: a mark
  // in the kind's colour, and a grey copy as the disabled cell.
  static constexpr TColor kColors[] = {0x008000, 0x0000C0, 0x800000, 0x008000, 0x0000C0,
                                       0x808000, 0x0000C0, 0x008080, 0x808080, 0x008000};
  // Both tables are indexed with kind - 1 and hold ten entries. The kinds have to keep the order
  // of the tables and stay numbered from 1, with bkCustom just below the first.
  if (kind <= bkCustom || kind > bkAll) return nullptr;
  constexpr int kSide = 18;
  // Two cells of 18 by 18 lie side by side, 36 by 18 in all. This is why Refresh sets the default
  // of NumGlyphs to 2 for standard kinds.
  auto glyph = std::make_unique<TBitmap>(2 * kSide, kSide, clSilver);
  const TColor colors[2] = {kColors[kind - 1], 0x808080};
  for (int cell = 0; cell < 2; ++cell)
    for (int y = 4; y < kSide - 4; ++y)
      for (int x = 4; x < kSide - 4; ++x) {
        // The mark covers 4 to 13 in both directions, a square of 10 by 10 with a margin of 4. The
        // rim is its outermost line: 18 - 5 = 13 is the last row and column.
        const bool rim = x == 4 || y == 4 || x == kSide - 5 || y == kSide - 5;
        // The two diagonals of the square. Counted from its corner, the second one joins x and y
        // that add up to 9: row 0 sets column 9, row 9 sets column 0.
        const bool cross = x - 4 == y - 4 || x - 4 == kSide - 9 - (y - 4);
        if (rim || cross) glyph->SetPixel(cell * kSide + x, y, colors[cell]);
      }
  return glyph;
}

// The range check is the same as for the glyph, so a kind has either both a glyph and a caption or
// neither. The table order must match the numbering of the kinds.
WideString StandardKindCaption(int kind) {
  static const ResourceString* const kCaptions[] = {
      &SBitBtnOkCaption,    &SBitBtnCancelCaption, &SBitBtnHelpCaption,  &SBitBtnYesCaption,    &SBitBtnNoCaption,
      &SBitBtnCloseCaption, &SBitBtnAbortCaption,  &SBitBtnRetryCaption, &SBitBtnIgnoreCaption, &SBitBtnAllCaption};
  if (kind <= bkCustom || kind > bkAll) return {};
  return LoadResString(*kCaptions[kind - 1]);
}

// --- buttons ---------------------------------------------------------------------------------

TRadButton::TRadButton() {
  SetDefaultWidth(75);
  SetDefaultHeight(25);
  // The returned pointers are kept so that the getters and the Read methods can reach the
  // properties without a search by name.
  default_ = AddBooleanProperty(*this, u"Default", false);
  flat_ = AddBooleanProperty(*this, u"Flat", false);
  image_ = AddBooleanProperty(*this, u"Image", false);
  GetCaptionLink()->Drawn = true;
  GetTextLink()->Drawn = true;
}
WideString TRadButton::GetDisplayName() const { return LoadResString(SRadButtonName); }
AnsiString TRadButton::GetTypeKeyword() const { return "button"; }

int TRadButton::GetButtonState() const { return (GetDefault() ? kButtonDefault : 0) | (GetFlat() ? kButtonFlat : 0); }

// The base class sees every property first; only the ones this class adds are matched here. Image
// is not among them and is changed through SetImage.
void TRadButton::ReadVclProperty(TRadProperty& property) {
  TRadCaptionControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "Default")
    ReadBooleanValue(*default_, property);
  else if (path == "Flat")
    ReadBooleanValue(*flat_, property);
}

// Word wrap is switched on with every property that arrives, whatever its name. Repeating it
// changes nothing, and it comes after the base call, so it overrides a value read there.
void TRadButton::ReadVbProperty(TRadProperty& property) {
  TRadCaptionControl::ReadVbProperty(property);
  WordWrapProperty()->SetValue(true);
}

// Lays the caption out in one of two ways. Wrapped text gets a fixed box inside the button;
// unwrapped text keeps its measured size and is centred, after the button has been widened if need
// be.
void TRadButton::Measure() {
  TTextLink* shown = GetShownTextLink();
  const bool wordWrap = WordWrapProperty()->GetValue();
  // The wrap width is set ahead of the base Measure, so that the text is measured against the
  // width it will have: 75 - 16 = 59 for a button of default width.
  if (wordWrap) shown->TextWidth = GetViewWidth() - 16;
  TRadCaptionControl::Measure();
  // Only a button with a translation, without wrapping and without its own AutoSize is widened
  // here. The 16 equals GetTextExtra, 8 pixels at either side. It has to come before the placement
  // below, which uses the view width.
  if (AutoBoundsEnabled() && !AutoSizeProperty()->GetValue() && !wordWrap && shown->HasAnyTranslation())
    AutoWidth(16);
  // The width is written again, since the base Measure may have replaced it. A button of 75 by 25
  // gives a text box of 59 by 17 at 8, 4.
  if (wordWrap) {
    shown->TextLeft = 8;
    shown->TextTop = 4;
    shown->TextWidth = GetViewWidth() - 16;
    shown->TextHeight = GetViewHeight() - 8;
  } else {
    // Centred on the measured size: text of 41 by 13 in a button of 75 by 25 starts at 17, 6. Text
    // wider than the button gets a negative start and overlaps both edges equally.
    shown->TextLeft = (GetViewWidth() - shown->TextWidth) / 2;
    shown->TextTop = (GetViewHeight() - shown->TextHeight) / 2;
  }
  // A button that shows an image shows no text.
  GetCaptionLink()->Drawn = GetTextLink()->Drawn = !GetImage();
}

void TRadButton::PaintControl() {
  TRadCaptionControl::PaintControl();
  // Without a look there is nothing to draw on, and the control is skipped.
  if (TLook* look = GetLook())
    look->DrawButton(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                     GetStyleFlags(), GetButtonState());
}

TRadFlatButton::TRadFlatButton() {
  SetDefaultWidth(23);
  SetDefaultHeight(22);
  // Changes the default of the property instead of setting a value, so that a value read from the
  // form can still replace it.
  FlatProperty()->SetDefault(true);
}
WideString TRadFlatButton::GetDisplayName() const { return LoadResString(SRadFlatButtonName); }

TRadPictureButton::TRadPictureButton() {
  SetDefaultWidth(75);
  SetDefaultHeight(25);
  kind_ = AddEnumProperty(*this, u"Kind", BitBtnKindType, bkCustom);
  layout_ = AddEnumProperty(*this, u"Layout", ButtonLayoutType, blGlyphLeft);
  numGlyphs_ = AddIntegerProperty(*this, u"NumGlyphs", 1);
  // The cast is unchecked and relies on the link class passed in the same call. The link shares
  // the name Image with the boolean property of TRadButton, but the two are separate: nothing in
  // this class derives one from the other.
  imageLink_ = static_cast<TPictureLink*>(FindOrCreateLink(u"Image", LinkClassOf<TPictureLink>()));
  imageLink_->SetDynamic(false);
}
TRadPictureButton::~TRadPictureButton() = default;
WideString TRadPictureButton::GetDisplayName() const { return LoadResString(SRadPictureButtonName); }

// Takes over the glyph and the properties that place it. The base class has already handled
// Default, Flat and the caption's properties.
void TRadPictureButton::ReadVclProperty(TRadProperty& property) {
  TRadButton::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "Glyph.Data") {
    // A glyph is a bitmap after its length, not a picture with a class name.
    if (auto* vcl = dynamic_cast<TVclProperty*>(&property)) vcl->DataFormat = vdBitmap;
    // foScanImages is a bit number, not a mask, hence the shift. DataFormat has to be set before
    // this point, as ReadProperty relies on it to interpret the bytes.
    if (GetFormOptions() & (1u << foScanImages)) {
      imageLink_->UpdateExclusion(WideString());
      imageLink_->ReadProperty(property);
    }
    // Marked as handled even when images are not scanned, so that a glyph left out on purpose does
    // not count as an unknown property.
    property.MarkHandled();
  } else if (path == "Kind") {
    ReadEnumValue(*kind_, property);
  } else if (path == "Layout") {
    ReadEnumValue(*layout_, property);
  } else if (path == "NumGlyphs") {
    ReadIntegerValue(*numGlyphs_, property);
  }
}

// Only a binary value is taken as a picture. Properties of another source fail the cast and are
// left to the base class.
void TRadPictureButton::ReadNetProperty(TRadProperty& property) {
  TRadButton::ReadNetProperty(property);
  auto* net = dynamic_cast<TNetProperty*>(&property);
  if (net && property.GetName() == "Image" && net->Kind == nkBinary) net->ReadPicture(*imageLink_);
}

// Rebuilds the glyph and caption that follow from Kind. Measure and PaintControl work with what is
// stored here, so this has to run before them when the kind has changed.
void TRadPictureButton::Refresh() {
  TRadButton::Refresh();
  // The former glyph and caption are dropped first, so that nothing is left of them when the kind
  // is now bkCustom.
  kindGlyph_.reset();
  kindCaption_.clear();
  if (GetKind() != bkCustom) {
    kindGlyph_ = StandardKindGlyph(GetKind());
    kindCaption_ = StandardKindCaption(GetKind());
    // A standard glyph has two cells. As a default, the 2 gives way to a NumGlyphs value read from
    // the form.
    numGlyphs_->SetDefault(2);
  }
}

// The width of one cell, not of the whole bitmap: a standard glyph gives 36 / 2 = 18. A cell count
// of 0 or less yields 0 and so keeps the divisions from failing. A missing glyph or picture also
// counts as 0 wide.
int TRadPictureButton::GetGlyphWidth() const {
  const int glyphs = GetNumGlyphs();
  if (glyphs <= 0) return 0;
  if (GetKind() != bkCustom) return kindGlyph_ ? kindGlyph_->Width() / glyphs : 0;
  const TGsPicture* picture = imageLink_->GetPicture();
  return picture ? picture->Width() / glyphs : 0;
}

// Cells lie side by side, so the height is that of the whole bitmap and needs no division.
int TRadPictureButton::GetGlyphHeight() const {
  if (GetKind() != bkCustom) return kindGlyph_ ? kindGlyph_->Height() : 0;
  const TGsPicture* picture = imageLink_->GetPicture();
  return picture ? picture->Height() : 0;
}

// Places glyph and text as one group in the middle of the button. The base Measure runs first for
// the text size; the position it sets is then replaced.
void TRadPictureButton::Measure() {
  TRadButton::Measure();
  TTextLink* shown = GetShownTextLink();
  // s is the gap between glyph and text, tw and th are the text size. With neither a text nor a
  // standard caption, s and tw stay 0 and a glyph at the left or right is centred alone.
  int s = 0, tw = 0, th = shown->TextHeight;
  if (!shown->GetDisplayText().empty()) {
    s = 2;
    tw = shown->TextWidth;
  } else if (GetKind() != bkCustom) {
    // The button has no text of its own, so the standard caption is measured in its place.
    // PaintControl makes the same choice, and the two conditions have to stay alike.
    s = 2;
    const TSize size = CalcTextSize(kindCaption_, 0);
    tw = size.cx;
    th = size.cy;
  }
  const int w = GetViewWidth(), h = GetViewHeight();
  const int gw = GetGlyphWidth(), gh = GetGlyphHeight();
  int tx = 0, ty = 0;
  switch (GetLayout()) {
    case blGlyphRight:
      // Text first, then the gap, then the glyph. With w = 75, text 30 wide and a glyph of 18, the
      // text starts at (75 - 2 - 30 - 18) / 2 = 12 and the glyph at 12 + 30 + 2 = 44.
      tx = (w - s - tw - gw) / 2;
      ty = (h - th) / 2;
      glyphX_ = tx + tw + s;
      glyphY_ = (h - gh) / 2;
      break;
    case blGlyphTop:
      // Here the group is stacked: each part is centred across the width by itself, and the
      // heights share the gap. With h = 60, th = 13 and gh = 18, the glyph is at 13 and the text
      // at 13 + 18 + 2 = 33.
      glyphX_ = (w - gw) / 2;
      glyphY_ = (h - s - th - gh) / 2;
      tx = (w - tw) / 2;
      ty = glyphY_ + gh + s;
      break;
    case blGlyphBottom:
      tx = (w - tw) / 2;
      ty = (h - s - th - gh) / 2;
      glyphX_ = (w - gw) / 2;
      glyphY_ = ty + th + s;
      break;
    default:
      // Glyph at the left, also used for a layout value that no case names. In a button of 75 by
      // 25, a glyph of 18 by 18 and text of 30 by 13 put the glyph at 12, 3 and the text at 32, 6.
      glyphX_ = (w - s - tw - gw) / 2;
      glyphY_ = (h - gh) / 2;
      tx = glyphX_ + gw + s;
      ty = (h - th) / 2;
      break;
  }
  shown->TextLeft = tx;
  shown->TextTop = ty;
}

// Draws the glyph and, where needed, the standard caption over the button that the base class has
// painted. The stored positions are relative to the client area, so its origin is added here.
void TRadPictureButton::PaintControl() {
  TRadButton::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  const int x = GetViewClientLeft(), y = GetViewClientTop();
  std::unique_ptr<TBitmap> cell;
  if (GetKind() != bkCustom) {
    if (kindGlyph_ && !kindGlyph_->Empty()) {
      TBitmapList list;
      list.Assign(*kindGlyph_);
      list.SetCount(GetNumGlyphs());
      // Only the first cell is drawn. In a standard glyph that is the coloured mark, the second
      // being the grey copy.
      cell = list.GetCell(0);
    }
  } else if (const TGsPicture* picture = imageLink_->GetPicture(); picture && picture->HasGraphic()) {
    const TGraphic& graphic = *picture->Graphic();
    if (!graphic.Empty()) {
      // Only a BMP is treated as a strip of cells. Other formats, and a BMP with a cell count of 0
      // or less, are drawn whole.
      if (graphic.Format() == TImageFormat::Bmp && GetNumGlyphs() > 0) {
        TBitmapList list;
        list.Assign(graphic);
        list.SetCount(GetNumGlyphs());
        cell = list.GetCell(0);
      } else {
        cell = std::make_unique<TBitmap>(GraphicBitmap(graphic));
      }
    }
  }
  // The cell is empty when the graphic could not be decoded, and null when there was none; in both
  // cases the button stays without a glyph.
  if (cell && !cell->Empty()) look->Draw(x + glyphX_, y + glyphY_, *cell);
  TTextLink* shown = GetShownTextLink();
  // The standard caption is not stored in the text link, so it has to be drawn here. TextLeft and
  // TextTop were set by Measure for exactly this caption.
  if (GetKind() != bkCustom && shown->GetDisplayText().empty()) {
    const TSize size = CalcTextSize(kindCaption_, 0);
    // A clear brush keeps the button's face visible behind the letters.
    look->GetBrush().Style = bsClear;
    look->DrawTextXYWH(x + shown->TextLeft, y + shown->TextTop, size.cx, size.cy, kindCaption_, dtLeft, GetCodePage());
  }
}

TRadSpeedButton::TRadSpeedButton() {
  // The size of a tool bar button; everything else comes from the picture button.
  SetDefaultWidth(23);
  SetDefaultHeight(22);
}
WideString TRadSpeedButton::GetDisplayName() const { return LoadResString(SRadSpeedButtonName); }

// --- group boxes -------------------------------------------------------------------------------

TRadGroupBox::TRadGroupBox() {
  SetDefaultWidth(185);
  SetDefaultHeight(105);
  // The default is to follow the parent's colour. As the caption has a solid background, it then
  // blends with the surface around the box.
  ParentColorProperty()->SetDefault(true);
  DrawnWithSolidBrush(*this);
}
WideString TRadGroupBox::GetDisplayName() const { return LoadResString(SRadGroupBoxName); }
AnsiString TRadGroupBox::GetTypeKeyword() const { return "groupbox"; }

void TRadGroupBox::Measure() {
  TRadControl::Measure();
  // Taken from a digit instead of the caption, so that the frame keeps its position when the
  // caption is empty. It is stored because PaintControl needs it later.
  fontHeight_ = TextHeight(u"0");
  PlaceGroupCaption(*this);
}

void TRadGroupBox::PaintControl() {
  TRadControl::PaintControl();
  if (TLook* look = GetLook())
    look->DrawGroupBox(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                       GetStyleFlags(), fontHeight_ / 2);
}

TRadShade::TRadShade() {
  SetDefaultWidth(185);
  SetDefaultHeight(105);
  ParentColorProperty()->SetDefault(true);
  DrawnWithSolidBrush(*this);
}
WideString TRadShade::GetDisplayName() const { return LoadResString(SRadShadeName); }

// Unlike the group box, no font height is kept, because painting derives the offset from the
// caption itself.
void TRadShade::Measure() {
  TRadControl::Measure();
  PlaceGroupCaption(*this);
}

void TRadShade::PaintControl() {
  TRadControl::PaintControl();
  TTextLink* shown = GetShownTextLink();
  // Without a caption the frame starts at the very top; with one it moves down by half the
  // caption's height, so 13 gives 6.
  const int offset = shown->GetDisplayText().empty() ? 0 : shown->TextHeight / 2;
  if (TLook* look = GetLook())
    look->DrawGroupBox(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                       GetStyleFlags(), offset);
}

TRadRadioGroup::TRadRadioGroup() {
  SetDefaultWidth(185);
  SetDefaultHeight(105);
  columns_ = AddIntegerProperty(*this, u"Columns", 1);
  // With -1 no item matches the index when painting, so no mark is set.
  itemIndex_ = AddIntegerProperty(*this, u"ItemIndex", -1);
}
WideString TRadRadioGroup::GetDisplayName() const { return LoadResString(SRadRadioGroupName); }

// The items are written as children, so the tag has to become a block as soon as there is one. An
// empty group keeps the kind its base class chooses.
TGsXmlTagKind TRadRadioGroup::GetTagKind() const { return items_.Empty() ? TRadGroupBox::GetTagKind() : xkBlock; }

// The group box's own children come first and the items after them.
void TRadRadioGroup::WriteChildren(TGsXmlFile& file) const {
  TRadGroupBox::WriteChildren(file);
  items_.Write(file);
}

// The counterpart of WriteChildren: the base class reads its part of the tag, then the items are
// picked from the same tag.
void TRadRadioGroup::ReadFromTag(TGsXmlTag& tag) {
  TRadGroupBox::ReadFromTag(tag);
  items_.Read(*this, tag, true);
}

void TRadRadioGroup::ReadVclProperty(TRadProperty& property) {
  TRadGroupBox::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "Columns") {
    ReadIntegerValue(*columns_, property);
  } else if (path == "ItemIndex") {
    ReadIntegerValue(*itemIndex_, property);
  } else if (path == "Items.Strings") {
    // The strings go into the item links, not into a property, so the source property is marked as
    // handled here.
    items_.ReadVclLine(*this, property, true);
    property.MarkHandled();
  }
}

void TRadRadioGroup::CreateSample() {
  TRadGroupBox::CreateSample();
  // GetItemByName creates an item that does not exist yet, so this makes Items[0] to Items[2],
  // with the number also passed to the sample text.
  for (int i = 0; i < 3; ++i) GetItemByName(Format(u"Items[%d]", {i}))->SetNative(Format(SItemSampleText, {i}));
}

// Rounds up, so that the last column may stay partly empty: 7 items in 3 columns give (7 + 2) / 3
// = 3 rows. No items give 0, which callers have to check before dividing.
int TRadRadioGroup::GetRowCount() const {
  const int n = GetItemCount();
  const int c = std::max(GetColumns(), 1);
  return n > 0 ? (n + c - 1) / c : 0;
}

// Items fill a column from top to bottom before the next one begins. With 3 rows, item 4 is in
// column 4 / 3 = 1 and row 4 % 3 = 1.
int TRadRadioGroup::GetItemColumn(int index) const {
  const int rows = GetRowCount();
  return rows > 0 ? index / rows : 0;
}

// The remainder that belongs to GetItemColumn; both have to use the same row count to name one
// place.
int TRadRadioGroup::GetItemRow(int index) const {
  const int rows = GetRowCount();
  return rows > 0 ? index % rows : 0;
}

// Spreads the items over a grid below the caption. The base class runs first, since it sets the
// caption's position from which the rows start.
void TRadRadioGroup::Measure() {
  TRadGroupBox::Measure();
  const int n = GetItemCount();
  // Leaving here also protects the division by rows below, as the row count is 0 without items.
  if (n == 0) return;
  // A platform value below one column is taken as one column.
  const int c = std::max(GetColumns(), 1);
  const int rows = GetRowCount();
  const int width = GetViewWidth();
  // A margin of 8 is taken off before the width is shared: 185 wide with 2 columns gives 177 / 2 =
  // 88 for each.
  const int columnWidth = (width - 8) / c;
  TTextLink* caption = GetShownTextLink();
  const int captionBottom = caption->TextTop + caption->TextHeight;
  // The height left under the caption, less 8. With a height of 105, a caption ending at 14 and 3
  // rows, a row gets 83 / 3 = 27.
  const int rowHeight = (GetViewHeight() - captionBottom - 8) / rows;
  const bool rtl = IsRightToLeft();
  for (int i = 0; i < n; ++i) {
    TTextLink* item = GetItem(i);
    const int column = i / rows, row = i % rows;
    // Left to right, the text starts 13 + 8 + 6 = 27 into its column, which leaves room for the
    // mark. Right to left is the mirror image: in the first column the text ends 13 + 14 = 27
    // before the right edge.
    item->TextLeft = rtl ? width - columnWidth * column - item->TextWidth - kMarkSize - 14
                         : columnWidth * column + kMarkSize + 8 + 6;
    // The text is centred in its row by the caption's height, so every item in a row gets the same
    // top. With the numbers above and a height of 13, the rows start at 14 + 4 + 7 = 25, then 52
    // and 79.
    item->TextTop = captionBottom + rowHeight * row + 4 + (rowHeight - caption->TextHeight) / 2;
  }
}

void TRadRadioGroup::PaintControl() {
  TRadGroupBox::PaintControl();
  TLook* look = GetLook();
  if (!look) return;
  const bool rtl = IsRightToLeft();
  const int x0 = GetViewClientLeft(), y0 = GetViewClientTop();
  for (int i = 0; i < GetItemCount(); ++i) {
    const TTextLink* item = GetItem(i);
    // The area holds mark and text, 13 + 6 = 19 wider than the text. Left to right it begins 19
    // before the text; right to left it begins 1 before it, so that 18 pixels remain for the mark
    // on the other side.
    look->DrawRadioButton(x0 + item->TextLeft - (rtl ? 1 : 19), y0 + item->TextTop, item->TextWidth + 19,
                          item->TextHeight, GetBorderSpace(), GetColor(), GetStyleFlags(), taRightJustify, kMarkSize,
                          i == GetItemIndex(), false);
  }
}

// --- images ------------------------------------------------------------------------------------

TRadImage::TRadImage() {
  SetDefaultWidth(105);
  SetDefaultHeight(105);
  center_ = AddBooleanProperty(*this, u"Center", false);
  stretch_ = AddBooleanProperty(*this, u"Stretch", false);
  picture_ = static_cast<TPictureLink*>(FindOrCreateLink(u"Picture", LinkClassOf<TPictureLink>()));
  // The link is created with the control and kept for its whole life, so GetPictureLink can be
  // used without a null check on the link itself.
  picture_->SetDynamic(false);
}
WideString TRadImage::GetDisplayName() const { return LoadResString(SRadImageName); }
AnsiString TRadImage::GetTypeKeyword() const { return "bitmap"; }

void TRadImage::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "Picture.Data") {
    // Here DataFormat is not changed, unlike for a button glyph, because the data of a picture
    // begins with the class name of its graphic.
    if (GetFormOptions() & (1u << foScanImages)) picture_->ReadProperty(property);
    property.MarkHandled();
  } else if (path == "Center") {
    ReadBooleanValue(*center_, property);
  } else if (path == "Stretch") {
    ReadBooleanValue(*stretch_, property);
  }
}

void TRadImage::ReadNetProperty(TRadProperty& property) {
  TRadControl::ReadNetProperty(property);
  auto* net = dynamic_cast<TNetProperty*>(&property);
  if (!net) return;
  const AnsiString& name = property.GetName();
  if (name == "Image" && net->Kind == nkBinary) {
    net->ReadPicture(*picture_);
  } else if (name == "SizeMode") {
    // AutoSize, CenterImage, Normal, StretchImage
    if (net->SizeMode == 1) center_->SetValue(true);
    if (net->SizeMode == 3) stretch_->SetValue(true);
  }
}

// Draws the frame first, then the picture in the client area by one of four ways: stretched,
// cropped, centred or at the top left.
void TRadImage::PaintControl() {
  TRadControl::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  look->DrawImage(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                  GetStyleFlags());
  const TRect client = GetViewClientRect();
  const int cw = client.Right - client.Left, ch = client.Bottom - client.Top;
  if (look->GetBorderWidth(GetStyleFlags()) == 0) {
    // Without a frame the image's extent is marked for the editor.
    TPen& pen = look->GetPen();
    pen.Color = clBlack;
    pen.Style = psDot;
    pen.Width = 1;
    look->GetBrush().Style = bsClear;
    look->Rectangle(client);
    // The pen belongs to the look and is shared with later drawing, so the dotted style is taken
    // back. Colour and width keep the values set here.
    pen.Style = psSolid;
  }
  const TGsPicture* picture = picture_->GetPicture();
  if (!picture || !picture->HasGraphic()) return;
  const TGraphic& graphic = *picture->Graphic();
  // A graphic without data still has a class name, which is shown in the middle as a placeholder.
  if (graphic.Empty()) {
    look->GetBrush().Style = bsClear;
    look->DrawTextXYWH(client.Left, client.Top, cw, ch, Utf8ToWide(graphic.ClassName()),
                       dtSingleLine | dtCenter | dtVCenter, GetCodePage());
    return;
  }
  const TBitmap bitmap = GraphicBitmap(graphic);
  // Nothing but the frame is shown when the data cannot be decoded.
  if (bitmap.Empty()) return;
  // The order decides between the flags: stretching wins over centring, and a picture too large in
  // either direction is cropped from its top left even if Center is set. One of 50 by 40 centred
  // in 105 by 105 is drawn at 27, 32.
  if (GetStretch())
    look->Draw(client.Left, client.Top, ScaledBitmap(bitmap, cw, ch));
  else if (bitmap.Width() > cw || bitmap.Height() > ch)
    look->Draw(client.Left, client.Top, CroppedBitmap(bitmap, cw, ch));
  else if (GetCenter())
    look->Draw(client.Left + (cw - bitmap.Width()) / 2, client.Top + (ch - bitmap.Height()) / 2, bitmap);
  else
    look->Draw(client.Left, client.Top, bitmap);
}

// --- the additional controls ----------------------------------------------------------------------

TRadGrid::TRadGrid() {
  SetDefaultWidth(320);
  SetDefaultHeight(120);
  // Neither count is read from a VCL property here; they start at 0 and are changed through their
  // setters.
  colCount_ = AddIntegerProperty(*this, u"ColCount", 0);
  rowCount_ = AddIntegerProperty(*this, u"RowCount", 0);
  scrollBars_ = AddEnumProperty(*this, u"ScrollBars", ScrollStyleType, ssBoth);
}
WideString TRadGrid::GetDisplayName() const { return LoadResString(SRadGridName); }

void TRadGrid::ReadVclProperty(TRadProperty& property) {
  TRadWindowControl::ReadVclProperty(property);
  if (property.GetPath() == "ScrollBars") ReadEnumValue(*scrollBars_, property);
}

void TRadGrid::PaintControl() {
  TRadWindowControl::PaintControl();
  // The look receives the scroll bars but neither of the counts.
  if (TLook* look = GetLook())
    look->DrawGrid(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                   GetStyleFlags(), GetScrollBars());
}

TRadShape::TRadShape() {
  SetDefaultWidth(65);
  SetDefaultHeight(65);
  shape_ = AddEnumProperty(*this, u"Shape", ShapeTypeType, stRectangle);
  // The platform's pen and brush: black, solid, 1 wide; white, solid.
  CreatePen();
  // CreatePen has to come first, since GetPen is used without a null check here and again when
  // painting.
  GetPen()->Width = 1;
  GetPen()->Mode = 4;  // pmCopy
  CreateBrush();
}
WideString TRadShape::GetDisplayName() const { return LoadResString(SRadShapeName); }

void TRadShape::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  if (property.GetPath() == "Shape") ReadEnumValue(*shape_, property);
}

// Draws one figure in the client area. Square kinds and the circle use a centred square, the
// others the full area.
void TRadShape::PaintForeground() {
  TRadControl::PaintForeground();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  const TRect client = GetViewClientRect();
  const int cw = client.Right - client.Left, ch = client.Bottom - client.Top;
  // A pen draws to both sides of its path, so the figure moves in by half the pen's width. A width
  // of 1 gives 0, a width of 3 gives 1.
  const int half = GetPen()->Width / 2;
  const TRect r{client.Left + half, client.Top + half, client.Right - half, client.Bottom - half};
  // The shorter side sets the square and the rest is split: in 65 by 41 the side is 41, dx is 12
  // and dy is 0. An odd rest leaves the longer direction one pixel larger, as dx and dy are
  // rounded down.
  const int side = std::min(cw, ch);
  const int dx = (cw - side) / 2, dy = (ch - side) / 2;
  const TRect s{r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy};
  switch (GetShape()) {
    case stSquare:
    case stRoundSquare: look->Rectangle(s); break;
    case stEllipse: look->Ellipse(r); break;
    case stCircle: look->Ellipse(s); break;
    // Rounded rectangles and unknown values end up here too and are drawn with plain corners, like
    // the round square above.
    default: look->Rectangle(r); break;
  }
}

TRadLine::TRadLine() {
  SetDefaultWidth(65);
  SetDefaultHeight(65);
  // The pen has to exist before its width and mode can be set.
  CreatePen();
  GetPen()->Width = 1;
  GetPen()->Mode = 4;  // pmCopy
  CreateBrush();
}
WideString TRadLine::GetDisplayName() const { return LoadResString(SRadLineName); }

// Turns the two end points into a position and a size. X2 and Y2 are measured from the left and
// top already stored, so X1 and Y1 have to arrive before them: 120 and then 600 give a width of
// 480.
void TRadLine::ReadVbProperty(TRadProperty& property) {
  TRadControl::ReadVbProperty(property);
  const AnsiString& name = property.GetName();
  const int value = static_cast<int>(property.GetInteger());
  if (name == "X1")
    SetNativeLeft(value);
  else if (name == "Y1")
    SetNativeTop(value);
  else if (name == "X2")
    SetNativeWidth(value - GetLeft());
  else if (name == "Y2")
    SetNativeHeight(value - GetTop());
}

void TRadLine::PaintForeground() {
  TRadControl::PaintForeground();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  const TRect client = GetViewClientRect();
  // The line runs from the top left to the bottom right corner of the client area, whichever way
  // its end points were given.
  look->MoveTo(client.Left, client.Top);
  look->LineTo(client.Right, client.Bottom);
}

TRadBevel::TRadBevel() {
  SetDefaultWidth(50);
  SetDefaultHeight(50);
  style_ = AddEnumProperty(*this, u"Style", BevelStyleType, bsLowered);
  TransparentProperty()->SetDefault(true);
}
WideString TRadBevel::GetDisplayName() const { return LoadResString(SRadBevelName); }

void TRadBevel::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  if (property.GetPath() == "Style") ReadEnumValue(*style_, property);
}

// The style selects which of two bevels is visible: raised fills the first and lowered the second,
// while the other stays bvNone. All four edges are drawn in either case.
void TRadBevel::PaintControl() {
  TRadControl::PaintControl();
  if (TLook* look = GetLook())
    look->DrawBevel(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                    GetStyleFlags(), kAllEdges, GetStyle() == bsRaised ? bvRaised : bvNone, bkTile,
                    GetStyle() == bsLowered ? bvLowered : bvNone);
}

TRadScrollBox::TRadScrollBox() {
  SetDefaultWidth(185);
  SetDefaultHeight(41);
  // The literal does not fit a signed 32 bit integer and is therefore unsigned, which is why it
  // needs the cast.
  SetOwnValue([this] { ColorLink()->SetNative(static_cast<TColor>(0x8000000F)); });  // clBtnFace
}
WideString TRadScrollBox::GetDisplayName() const { return LoadResString(SRadScrollBoxName); }

void TRadScrollBox::PaintControl() {
  TRadWindowControl::PaintControl();
  // Drawn as a plain control with kScrollNone, so the likeness has no scroll bars.
  if (TLook* look = GetLook())
    look->DrawControl(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                      GetStyleFlags(), kScrollNone);
}

TRadCheckListBox::TRadCheckListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadCheckListBox::GetDisplayName() const { return LoadResString(SRadCheckListBoxName); }

TRadSplitter::TRadSplitter() {
  SetDefaultWidth(100);
  // A left aligned control takes its height from its parent, so only the width needs a useful
  // default.
  SetDefaultHeight(0);
  AlignProperty()->SetDefault(alLeft);
}
WideString TRadSplitter::GetDisplayName() const { return LoadResString(SRadSplitterName); }

void TRadSplitter::PaintControl() {
  TRadControl::PaintControl();
  if (TLook* look = GetLook())
    look->DrawSplitter(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetColor());
}

TRadControlBar::TRadControlBar() {
  SetDefaultWidth(100);
  SetDefaultHeight(50);
  bevelEdges_ = AddSetProperty(*this, u"BevelEdges", BevelEdgesType, kAllEdges);
  rowSize_ = AddIntegerProperty(*this, u"RowSize", 26);
  rowSnap_ = AddBooleanProperty(*this, u"RowSnap", true);
}
WideString TRadControlBar::GetDisplayName() const { return LoadResString(SRadControlBarName); }

// Packs the set into one byte, the form in which PaintControl hands the edges to the look.
std::uint8_t TRadControlBar::GetBevelEdges() const { return SetByte(*bevelEdges_); }

void TRadControlBar::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "BevelEdges")
    ReadSetValue(*bevelEdges_, property);
  else if (path == "RowSize")
    ReadIntegerValue(*rowSize_, property);
  else if (path == "RowSnap")
    ReadBooleanValue(*rowSnap_, property);
}

// Only the colour and the edges affect the picture; RowSize and RowSnap are kept as plain data.
void TRadControlBar::PaintControl() {
  TRadControl::PaintControl();
  if (TLook* look = GetLook())
    look->DrawControlBar(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetColor(), GetBevelEdges());
}

TRadValueListEditor::TRadValueListEditor() {
  SetDefaultWidth(306);
  SetDefaultHeight(300);
}
WideString TRadValueListEditor::GetDisplayName() const { return LoadResString(SRadValueListEditorName); }

void TRadValueListEditor::PaintControl() {
  TRadWindowControl::PaintControl();
  // Only the empty control is drawn, without keys, values or scroll bars.
  if (TLook* look = GetLook())
    look->DrawControl(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                      GetStyleFlags(), kScrollNone);
}

TRadColorBox::TRadColorBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(22);
}
WideString TRadColorBox::GetDisplayName() const { return LoadResString(SRadColorBoxName); }

// Shows a fixed sample, a black swatch with its name, since the model holds no chosen colour of
// its own.
void TRadColorBox::PaintControl() {
  TRadCustomComboBox::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  const TRect client = GetViewClientRect();
  // The swatch is a square with a margin of 4 above and below: a client height of 18 gives a side
  // of 10.
  const int side = client.Bottom - client.Top - 8;
  look->FillRectXYWH(client.Left + 4, client.Top + 4, side, side, clBlack);
  look->GetBrush().Style = bsClear;
  const WideString name = u"clBlack";
  const TSize size = CalcTextSize(name, 0);
  // The view's height serves as the text's left offset. It is larger than 4 plus the swatch's
  // side, so the name stays clear of the swatch at any height.
  look->DrawTextXYWH(client.Left + GetViewHeight(), client.Top + 4, size.cx, size.cy, name, dtSingleLine, GetCodePage());
}

TRadChart::TRadChart() {
  SetDefaultWidth(400);
  SetDefaultHeight(250);
}
WideString TRadChart::GetDisplayName() const { return LoadResString(SRadChartName); }

// Draws a panel, a sample title and an empty plot area. Margins are tenths of the view's size, so
// the parts keep their proportions when the control is resized.
void TRadChart::PaintControl() {
  TRadCustomPanel::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  const int w = GetViewWidth(), h = GetViewHeight();
  look->DrawPanel(GetViewLeft(), GetViewTop(), w, h, GetBorderSpace(), GetColor(), GetStyleFlags(), bvNone, bvRaised,
                  1);
  const TRect client = GetViewClientRect();
  const int cw = client.Right - client.Left, ch = client.Bottom - client.Top;
  const WideString title = LoadResString(SChartSampleText);
  look->GetFont().Color = 0xFF0000;
  look->GetBrush().Style = bsClear;
  const TSize size = CalcTextSize(title, 0);
  // Centred across the client area, one tenth of the height down.
  look->DrawTextXYWH(client.Left + (cw - size.cx) / 2, client.Top + h / 10, size.cx, size.cy, title, dtSingleLine,
                     GetCodePage());
  TPen& pen = look->GetPen();
  pen.Color = clBlack;
  pen.Style = psSolid;
  pen.Width = 1;
  // The area starts a tenth below the title and ends a tenth above the bottom. For a view of 400
  // by 250 with a client area of 398 by 248 and a title 13 high, it lies at 40, 63 and measures
  // 318 by 160. The brush is still clear, so it is not filled.
  look->RectangleXYWH(client.Left + w / 10, client.Top + 2 * (h / 10) + size.cy, cw - 2 * (w / 10),
                      ch - 3 * (h / 10) - size.cy);
}

WideString TRadChartComponent::GetDisplayName() const { return LoadResString(SRadChartComponentName); }

}  // namespace gs
