/*
 * Gives a further set of form controls their default sizes, their properties and a simple picture.
 * The constructors register properties with defaults, the ReadVclProperty overrides let the base
 * class read first and then store the values they know by path, and the painters use some of those
 * values to choose what to draw. Each painter also runs its base class first and stops if there is
 * no look with a canvas. The outline differs in that it turns the lines of its nodes into string
 * links and can write their texts back to the form.
 */
#include "formmodel/controls/common_controls.h"

#include "formmodel/components/control_strings.h"

#include <ctime>

#include "formmodel/components/platform_properties.h"
#include "formmodel/controls/control_glyphs.h"
#include "formmodel/controls/control_model_support.h"
#include "formmodel/graph/look.h"
#include "platform/format.h"
#include "platform/unicode.h"

namespace gs {

// The names in these enumeration tables carry no numbers, so their position is their value. The
// constructors below give defaults as such positions, and reordering the names would change what
// those defaults mean.
const TGsTypeInfo PageScrollerOrientationType{
    u"TPageScrollerOrientation", TGsTypeInfo::kEnumeration, {u"soHorizontal", u"soVertical"}};
const TGsTypeInfo TrackBarOrientationType{
    u"TTrackBarOrientation", TGsTypeInfo::kEnumeration, {u"trHorizontal", u"trVertical"}};
const TGsTypeInfo TickMarkType{u"TTickMark", TGsTypeInfo::kEnumeration, {u"tmBottomRight", u"tmTopLeft", u"tmBoth"}};
const TGsTypeInfo TickStyleType{u"TTickStyle", TGsTypeInfo::kEnumeration, {u"tsNone", u"tsAuto", u"tsManual"}};
// The order must match kButtonNames further down, because PaintControl uses one index for both: 0
// is btPlay and "MPPLAY", 8 is btEject and "MPEJECT".
const TGsTypeInfo MediaPlayerButtonType{u"TMPBtnType",
                                        TGsTypeInfo::kEnumeration,
                                        {u"btPlay", u"btPause", u"btStop", u"btNext", u"btPrev", u"btStep",
                                         u"btBack", u"btRecord", u"btEject"}};

namespace {

const TRadSetTypeInfo MediaPlayerButtonSet{u"TButtonSet", TRadSetTypeInfo::kSet, &MediaPlayerButtonType};

// The rectangle around the client area with a black dashed pen; the brush
// as given.
void DashedFrame(TRadControl& control, TBrushStyle brushStyle) {
  // The look is used without a test, so callers must have checked HasCanvas first. The pen and
  // brush settings are not restored afterwards.
  TLook* look = control.GetLook();
  TPen& pen = look->GetPen();
  pen.Color = clBlack;
  pen.Style = psDot;  // the canvas draws dashes as dots
  pen.Width = 1;
  TBrush& brush = look->GetBrush();
  brush.Color = control.GetColor();
  brush.Style = brushStyle;
  look->Rectangle(control.GetViewClientRect());
}

bool HasCanvas(const TRadControl& control) {
  // The painters below use GetLook() without a test of their own once this has returned true.
  TLook* look = control.GetLook();
  return look && look->Canvas;
}

}  // namespace

TRadUpDown::TRadUpDown() {
  SetDefaultWidth(16);
  SetDefaultHeight(24);
}
WideString TRadUpDown::GetDisplayName() const { return LoadResString(SRadUpDownName); }

TRadAnimate::TRadAnimate() {
  SetDefaultWidth(100);
  SetDefaultHeight(80);
}
WideString TRadAnimate::GetDisplayName() const { return LoadResString(SRadAnimateName); }

TRadDateTimePicker::TRadDateTimePicker() {
  SetDefaultWidth(186);
  SetDefaultHeight(21);
  showCheckbox_ = AddBooleanProperty(*this, u"ShowCheckbox", false);
}
WideString TRadDateTimePicker::GetDisplayName() const { return LoadResString(SRadDateTimePickerName); }

TRadMonthCalendar::TRadMonthCalendar() {
  SetDefaultWidth(191);
  SetDefaultHeight(154);
  // The lambda captures this, so it may only be called while the control exists.
  SetOwnValue([this] { ColorLink()->SetNative(clWindow); });
}
WideString TRadMonthCalendar::GetDisplayName() const { return LoadResString(SRadMonthCalendarName); }

TRadCoolBar::TRadCoolBar() {
  SetDefaultWidth(200);
  SetDefaultHeight(29);
  SetEdgeBordersDefault(kAllEdges);
}
WideString TRadCoolBar::GetDisplayName() const { return LoadResString(SRadCoolBarName); }

TRadPageScroller::TRadPageScroller() {
  SetDefaultWidth(150);
  SetDefaultHeight(45);
  SetOwnValue([this] { ColorLink()->SetNative(clWindow); });
  orientation_ = AddEnumProperty(*this, u"Orientation", PageScrollerOrientationType, 0);
}
WideString TRadPageScroller::GetDisplayName() const { return LoadResString(SRadPageScrollerName); }

WideString TRadTimer::GetDisplayName() const { return LoadResString(SRadTimerName); }

TRadPaintBox::TRadPaintBox() {
  SetDefaultWidth(105);
  SetDefaultHeight(105);
}
WideString TRadPaintBox::GetDisplayName() const { return LoadResString(SRadPaintBoxName); }

TRadMediaPlayer::TRadMediaPlayer() {
  SetDefaultWidth(270);
  SetDefaultHeight(30);
  visibleButtons_ = AddStoredProperty<TSetProperty>(*this, u"VisibleButtons");
  // Nine buttons need nine bits, hence two bytes. The size is set before the default, which is an
  // array of the same two bytes.
  visibleButtons_->SetSize(2);
  visibleButtons_->SetTypeInfo(&MediaPlayerButtonSet);
  // One bit per button: 0xFF covers values 0 to 7, btPlay to btRecord, and 0x01 in the second byte
  // covers value 8, btEject. All nine are visible unless the form says otherwise.
  const std::uint8_t all[2] = {0xFF, 0x01};
  visibleButtons_->SetDefault(all);
}
WideString TRadMediaPlayer::GetDisplayName() const { return LoadResString(SRadMediaPlayerName); }

TRadOleContainer::TRadOleContainer() {
  SetDefaultWidth(121);
  SetDefaultHeight(121);
  SetOwnValue([this] { ColorLink()->SetNative(clWindow); });
}
WideString TRadOleContainer::GetDisplayName() const { return LoadResString(SRadOleContainerName); }

TRadTrackBar::TRadTrackBar() {
  SetDefaultWidth(150);
  SetDefaultHeight(45);
  enableSelection_ = AddBooleanProperty(*this, u"EnableSelection", true);
  max_ = AddIntegerProperty(*this, u"Max", 100);
  min_ = AddIntegerProperty(*this, u"Min", 0);
  position_ = AddIntegerProperty(*this, u"Position", 1);
  orientation_ = AddEnumProperty(*this, u"Orientation", TrackBarOrientationType, 0);
  tickMarks_ = AddEnumProperty(*this, u"TickMarks", TickMarkType, 0);
  // Position 1 in TickStyleType is tsAuto, while the two defaults of 0 above are trHorizontal and
  // tmBottomRight.
  tickStyle_ = AddEnumProperty(*this, u"TickStyle", TickStyleType, 1);
  ParentColorProperty()->SetDefault(true);
}
WideString TRadTrackBar::GetDisplayName() const { return LoadResString(SRadTrackBarName); }

TRadOutline::TRadOutline() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadOutline::GetDisplayName() const { return LoadResString(SRadOutlineName); }

TRadFileListBox::TRadFileListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadFileListBox::GetDisplayName() const { return LoadResString(SRadFileListBoxName); }

TRadDirectoryListBox::TRadDirectoryListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadDirectoryListBox::GetDisplayName() const { return LoadResString(SRadDirectoryListBoxName); }

TRadDriveComboBox::TRadDriveComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
}
WideString TRadDriveComboBox::GetDisplayName() const { return LoadResString(SRadDriveComboBoxName); }

TRadFilterComboBox::TRadFilterComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
}
WideString TRadFilterComboBox::GetDisplayName() const { return LoadResString(SRadFilterComboBoxName); }

// --- painting and reading ---------------------------------------------------------------------

void TRadUpDown::PaintControl() {
  TRadControl::PaintControl();
  if (!HasCanvas(*this)) return;
  GetLook()->DrawUpDown(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetColor());
}

void TRadAnimate::PaintControl() {
  TRadControl::PaintControl();
  // The solid brush fills the frame with the colour of the control, unlike the paint box below,
  // whose clear brush leaves the background visible.
  if (HasCanvas(*this)) DashedFrame(*this, bsSolid);
}

void TRadPaintBox::PaintControl() {
  TRadControl::PaintControl();
  if (HasCanvas(*this)) DashedFrame(*this, bsClear);
}

void TRadDateTimePicker::ReadVclProperty(TRadProperty& property) {
  TRadCustomComboBox::ReadVclProperty(property);
  if (property.GetPath() == "ShowCheckbox") showCheckbox_->SetValue(PropertyBoolean(property));
}

WideString TRadDateTimePicker::TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own structure, so no static buffer is shared with other
  // threads.
  localtime_r(&now, &local);
  char buffer[64];
  // "%x" is the date format of the current C locale, so the text varies with locale and day. If
  // the result does not fit the buffer, strftime returns 0 and the text is empty.
  const std::size_t n = std::strftime(buffer, sizeof buffer, "%x", &local);
  return Utf8ToWide(std::string(buffer, n));
}

void TRadDateTimePicker::PaintControl() {
  TRadCustomComboBox::PaintControl();
  if (!HasCanvas(*this)) return;
  TLook* look = GetLook();
  const int clientHeight = GetViewClientHeight();
  int textX = GetViewClientLeft() + 4;
  if (showCheckbox_->GetValue()) {
    // The box keeps 4 free on each side. With a client height of 17, the side is 9, the top offset
    // (17 - 9) / 2 = 4, and the text starts at 17, which is 4 + 9 + 4. Without a box it starts at
    // 4.
    const int side = clientHeight - 8;
    look->DrawCheckBox(GetViewClientLeft() + 4, GetViewClientTop() + (clientHeight - side) / 2, side, side,
                       GetBorderSpace(), GetColor(), GetStyleFlags(), 1, side, false, false);
    textX = GetViewClientLeft() + clientHeight;
  }
  PrepareCanvas();
  // The brush is cleared after PrepareCanvas, so that nothing set there can bring back a filled
  // background behind the text.
  look->GetBrush().Style = bsClear;
  const WideString today = TodayText();
  look->TextOut(textX, GetViewClientTop() + (clientHeight - TextHeight(today)) / 2, today, GetCodePage());
}

void TRadMonthCalendar::PaintControl() {
  TRadControl::PaintControl();
  if (!HasCanvas(*this)) return;
  TLook* look = GetLook();
  // The whole area is filled first; in the other order this fill would cover the band, 20 high,
  // along the top.
  look->FillRect(GetViewClientRect(), GetColor());
  look->FillRectXYWH(GetViewClientLeft(), GetViewClientTop(), GetViewClientWidth(), 20, 0x800000);
}

void TRadPageScroller::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  if (property.GetPath() == "Orientation") ReadEnumValue(*orientation_, property);
}

void TRadPageScroller::PaintControl() {
  TRadControl::PaintControl();
  if (HasCanvas(*this)) GetLook()->FillRect(GetViewClientRect(), GetColor());
}

const char* const TRadMediaPlayer::kButtonNames[9] = {"MPPLAY", "MPPAUSE", "MPSTOP",   "MPNEXT", "MPPREV",
                                                      "MPSTEP", "MPBACK",  "MPRECORD", "MPEJECT"};

void TRadMediaPlayer::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  if (property.GetPath() != "VisibleButtons") return;
  // A set can arrive as a list of member names or as plain text. A property of another class, or
  // one whose Members pointer is null, is read from its text.
  if (auto* vcl = dynamic_cast<TVclProperty*>(&property); vcl && vcl->Members)
    visibleButtons_->SetFromNames(*vcl->Members);
  else
    visibleButtons_->SetValueText(property.GetString());
}

void TRadMediaPlayer::PaintControl() {
  TRadControl::PaintControl();
  if (!HasCanvas(*this)) return;
  TLook* look = GetLook();
  const TRect client = GetViewClientRect();
  look->FillRect(client, GetColor());
  // Holds the values of the visible buttons in ascending order. The position in this vector gives
  // the place on the bar, the value stored there picks the glyph.
  std::vector<int> visible;
  for (int i = 0; i < 9; ++i)
    if (visibleButtons_->Contains(i)) visible.push_back(i);
  // With no visible button only an outline is drawn. The early return also keeps the division
  // below from dividing by zero.
  if (visible.empty()) {
    TPen& pen = look->GetPen();
    pen.Color = clBlack;
    pen.Style = psSolid;
    pen.Width = 1;
    look->GetBrush().Style = bsClear;
    look->Rectangle(client);
    return;
  }
  // The buttons share the width equally: 270 for nine gives 30 each. The division drops the
  // remainder, so 275 also gives 30 and leaves 5 unused at the right.
  const int width = GetWidth() / static_cast<int>(visible.size());
  const int height = GetHeight();
  for (std::size_t k = 0; k < visible.size(); ++k) {
    const int x = client.Left + static_cast<int>(k) * width;
    look->DrawButtonFrame(x, client.Top, width, height, 0);
    // The glyph name is built from the button's value, so value 8 asks for "CL_MPEJECT". If the
    // bitmap is empty, the button shows just its frame.
    const TBitmap glyph = ControlGlyph(std::string("CL_") + kButtonNames[visible[k]]);
    if (!glyph.Empty())
      look->Draw(x + (width - glyph.Width()) / 2, client.Top + (height - glyph.Height()) / 2, glyph);
  }
}

void TRadOleContainer::PaintControl() {
  TRadWindowControl::PaintControl();
  if (!HasCanvas(*this)) return;
  GetLook()->DrawControl(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetBorderSpace(), GetColor(),
                         GetStyleFlags(), kScrollNone);
}

void TRadTrackBar::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  // A call carries a single property, so no branch here may rely on another value, such as Max
  // before Position, having been read already.
  const AnsiString path = property.GetPath();
  if (path == "Max")
    max_->SetValue(static_cast<int>(property.GetInteger()));
  else if (path == "Min")
    min_->SetValue(static_cast<int>(property.GetInteger()));
  else if (path == "Position")
    position_->SetValue(static_cast<int>(property.GetInteger()));
  else if (path == "Orientation")
    ReadEnumValue(*orientation_, property);
  else if (path == "TickMarks")
    ReadEnumValue(*tickMarks_, property);
  else if (path == "TickStyle")
    ReadEnumValue(*tickStyle_, property);
}

void TRadTrackBar::PaintControl() {
  TRadControl::PaintControl();
  if (!HasCanvas(*this)) return;
  // Range, position and tick style are not passed on, so changing them does not alter the picture.
  GetLook()->DrawTrackBar(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetColor(),
                          enableSelection_->GetValue(), orientation_->GetValue(), tickMarks_->GetValue());
}

void TRadOutline::ReadVclProperty(TRadProperty& property) {
  TRadTreeView::ReadVclProperty(property);
  // The type name must be exactly "TOutline"; any other type gets no more than what the tree view
  // reader has done.
  if (GetTypeName() != "TOutline" || property.GetPath() != "Lines.Nodes") return;
  const WideString line = property.GetString();
  // Leading tabs are counted apart from the text, so that the link never contains them. A line of
  // two tabs and "Leaf" gives tabs = 2 and the native text "Leaf", and the same two tabs go in
  // front of the output text when it is written back.
  std::size_t tabs = 0;
  while (tabs < line.size() && line[tabs] == u'\t') ++tabs;
  // The link is named after the index of the line, so a node that moves to another line gets the
  // link of that line.
  TStringLink* link = FindOrCreateStringLink(Format(u"Node%d", {CollectionIndex(property)}));
  link->MarkUsed();
  link->SetNative(line.substr(tabs));
  if (link->WritesBack()) property.SetString(line.substr(0, tabs) + link->GetOutputText());
  // The line counts as handled even when the link does not write back and the property keeps its
  // string.
  property.MarkHandled();
}

}  // namespace gs
