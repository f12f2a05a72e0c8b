/*
 * Models the visual controls of a form: position, size, font, colours and border live as links and
 * stored properties, each link able to carry a native value and a translation. The TRadControl
 * constructor creates them and wires change handlers that repaint, refresh the cached font and lay
 * the control out again, mostly holding back layout while the document loads. Painting starts from
 * PrepareCanvas, which resolves pen, brush and font, possibly from an ancestor. Reverting clears
 * translations so native values show again. Block controls forward scanning, status and clean-up
 * calls to blocks that register themselves with them.
 */
#include "formmodel/components/controls.h"

#include <algorithm>

#include "formmodel/components/component_strings.h"
#include "formmodel/components/platform_values.h"
#include "formmodel/graph/graph_grid.h"
#include "formmodel/graph/graph_view.h"
#include "formmodel/graph/look.h"
#include "foundation/debug_log.h"
#include "foundation/language_tables.h"
#include "foundation/scope_exit.h"
#include "foundation/xml_document.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/model/rows.h"

namespace gs {

// The position of a name in these tables is its numeric value. AlignChildren relies on alTop to
// alClient being 1 to 5, and PrepareCanvas and GetStyleFlags compare plain numbers, so reordering
// names changes behaviour as well as the text written to files.
const TGsTypeInfo AlignType{
    u"TAlign", TGsTypeInfo::kEnumeration, {u"alNone", u"alTop", u"alBottom", u"alLeft", u"alRight", u"alClient", u"alCustom"}};
const TGsTypeInfo BorderStyleType{
    u"TBorderStyle",
    TGsTypeInfo::kEnumeration,
    {u"bsNone", u"bsSingle", u"bsSizeable", u"bsDialog", u"bsToolWindow", u"bsSizeToolWin"}};
const TGsTypeInfo BackgroundImageModeType{
    u"TBackgroundImageMode", TGsTypeInfo::kEnumeration, {u"bimTile", u"bimCenter", u"bimStretch"}};
const TGsTypeInfo RadDefaultKindType{u"TRadDefaultKind", TGsTypeInfo::kEnumeration, {u"rdkControl", u"rdkFrame"}};
const TGsTypeInfo VclPenModeType{u"TPenMode",
                                 TGsTypeInfo::kEnumeration,
                                 {u"pmBlack", u"pmWhite", u"pmNop", u"pmNot", u"pmCopy", u"pmNotCopy",
                                  u"pmMergePenNot", u"pmMaskPenNot", u"pmMergeNotPen", u"pmMaskNotPen", u"pmMerge",
                                  u"pmNotMerge", u"pmMask", u"pmNotMask", u"pmXor", u"pmNotXor"}};
const TGsTypeInfo VclPenStyleType{
    u"TPenStyle",
    TGsTypeInfo::kEnumeration,
    {u"psSolid", u"psDash", u"psDot", u"psDashDot", u"psDashDotDot", u"psClear", u"psInsideFrame"}};
const TGsTypeInfo VclBrushStyleType{u"TBrushStyle",
                                    TGsTypeInfo::kEnumeration,
                                    {u"bsSolid", u"bsClear", u"bsHorizontal", u"bsVertical", u"bsFDiagonal",
                                     u"bsBDiagonal", u"bsCross", u"bsDiagCross"}};

namespace {

// The cast is unchecked, so one link name must always be requested with the same T.
template <class T>
T* FixedLink(TItem& item, const WideString& name) {
  auto* link = static_cast<T*>(item.FindOrCreateLink(name, LinkClassOf<T>()));
  link->SetDynamic(false);
  return link;
}

// The type table is passed on by address, so hand in an object that lives as long as the property,
// such as the tables above.
template <class T>
T* EnumProperty(TItem& owner, const WideString& name, const TGsTypeInfo& type, int def) {
  T* p = AddStoredProperty<T>(owner, name);
  p->SetTypeInfo(&type);
  p->SetDefault(def);
  return p;
}

// A translation that merely repeats the native value counts as native, so it does not enable the
// revert commands or mark a control as moved or resized.
bool LinkShowsNative(const TLink* link) { return !link->IsTranslated() || link->TranslationEqualsNative(); }

// The font of a Palm OS font id where no Palm font is installed.
void PalmFontOf(TPRCFonts id, TValueFont& font) {
  // Starting from a blank font discards whatever the caller had gathered, colour included. For
  // example pfBold12 gives size 11 in bold, pfLarge size 11 without bold, and pfBold size 8 in
  // bold.
  font = TValueFont();
  font.Name = u"MS Sans Serif";
  font.Size = (id == pfLarge || id == pfBold12) ? 11 : 8;
  if (id == pfBold || id == pfBold12) font.Style = TFontStyles{fsBold};
}

// A graph without a document counts as not loading, so its handlers lay out at once.
bool IsLoading(const TGraph& graph) {
  TDocument* document = graph.GetGraphDocument();
  return document && document->IsLoading();
}

}  // namespace

// A code page of 0 means the language names none, and its default code page decides instead.
std::uint8_t LanguageCharset(const TGsProjectLanguage& language) {
  const std::uint32_t codePage = language.GetCodePage();
  return CodePageCharset(codePage ? codePage : language.GetDefaultCodePage());
}

// Font heights are negative for character height, hence the sign change. At 96 pixels per inch a
// height of -11 gives 8 points, and 8 points give -11 back; MulDiv rounds, so other values need
// not survive the round trip exactly.
int HeightToPointSize(int height) { return -MulDiv(height, 72, ScreenPixelsPerInch()); }
int PointSizeToHeight(int size) { return -MulDiv(size, ScreenPixelsPerInch(), 72); }

// --- TRadControl -------------------------------------------------------------------------------

TRadControl::TRadControl() {
  align_ = EnumProperty<TEnumProperty>(*this, u"Align", AlignType, alNone);
  autoSize_ = AddStoredProperty<TBooleanProperty>(*this, u"AutoSize");
  backgroundImageMode_ = EnumProperty<TEnumProperty>(*this, u"BackgroundImageMode", BackgroundImageModeType, bimTile);
  borderStyle_ = EnumProperty<TEnumProperty>(*this, u"BorderStyle", BorderStyleType, 0);
  borderWidth_ = AddStoredProperty<TIntegerProperty>(*this, u"BorderWidth");
  clientEdge_ = AddStoredProperty<TBooleanProperty>(*this, u"ClientEdge");
  ctl3D_ = AddStoredProperty<TBooleanProperty>(*this, u"Ctl3D");
  // Ctl3D and ParentFont are the two flags here that start out true.
  ctl3D_->SetDefault(true);
  helpContext_ = AddStoredProperty<TIntegerProperty>(*this, u"HelpContext");
  modalFrame_ = AddStoredProperty<TBooleanProperty>(*this, u"ModalFrame");
  parentColor_ = AddStoredProperty<TBooleanProperty>(*this, u"ParentColor");
  parentFont_ = AddStoredProperty<TBooleanProperty>(*this, u"ParentFont");
  parentFont_->SetDefault(true);
  staticEdge_ = AddStoredProperty<TBooleanProperty>(*this, u"StaticEdge");
  tabOrder_ = AddStoredProperty<TIntegerProperty>(*this, u"TabOrder");
  transparent_ = AddStoredProperty<TBooleanProperty>(*this, u"Transparent");

  left_ = FixedLink<TIntegerLink>(*this, u"Left");
  top_ = FixedLink<TIntegerLink>(*this, u"Top");
  width_ = FixedLink<TIntegerLink>(*this, u"Width");
  height_ = FixedLink<TIntegerLink>(*this, u"Height");
  clientLeft_ = FixedLink<TIntegerLink>(*this, u"ClientLeft");
  clientTop_ = FixedLink<TIntegerLink>(*this, u"ClientTop");
  clientWidth_ = FixedLink<TIntegerLink>(*this, u"ClientWidth");
  clientHeight_ = FixedLink<TIntegerLink>(*this, u"ClientHeight");
  backgroundImage_ = FixedLink<TPictureLink>(*this, u"BackgroundImage");
  color_ = FixedLink<TColorLink>(*this, u"Color");
  SetOwnValue([this] { color_->SetNative(static_cast<TColor>(0x8000000F)); });  // clBtnFace
  font_ = FixedLink<TFontLink>(*this, u"Font");
  fontColor_ = FixedLink<TFontColorLink>(*this, u"Font.Color");
  fontName_ = FixedLink<TFontNameLink>(*this, u"Font.Name");
  fontSize_ = FixedLink<TFontSizeLink>(*this, u"Font.Size");
  fontStyle_ = FixedLink<TFontStyleLink>(*this, u"Font.Style");
  palmFont_ = FixedLink<TPalmFontLink>(*this, u"PalmFont");
  ime_ = FixedLink<TImeLink>(*this, u"Ime");
  readingOrder_ = FixedLink<TReadingOrderLink>(*this, u"ReadingOrder");

  // Invalidating before the change covers the area the control is about to leave. While loading,
  // layout is held back, since the neighbouring bounds may not have been read yet.
  for (TIntegerLink* link : {left_, top_}) {
    link->OnValueChanging() = [this](TLink&) { Invalidate(); };
    link->OnChange() = [this](TLink&) {
      if (!IsLoading(*this)) UpdateInParent();
    };
  }
  // Each size link is wired in both directions, so whichever of the outer and client pair begins
  // to share a row can settle the conflict with the other.
  WireSize(width_, clientWidth_);
  WireSize(clientWidth_, width_);
  WireSize(height_, clientHeight_);
  WireSize(clientHeight_, height_);
  // The cached font follows every change even during loading; only the rearranging waits.
  for (TLink* link : std::initializer_list<TLink*>{font_, fontColor_, fontName_, fontSize_, fontStyle_, palmFont_})
    link->OnChange() = [this](TLink&) {
      UpdateFont();
      if (!IsLoading(*this)) Arrange();
    };
  // Mirrors the left edge inside the parent for right-to-left display. With a parent client width
  // of 300, a left of 20 and a native width of 80, the value read is 300 - 20 - 80 = 200.
  left_->SetGetValueHook([this](int& value) {
    if (MirrorsLeft()) value = GetParent()->GetClientWidth() - value - GetNativeWidth();
  });
}

TRadControl::~TRadControl() = default;

// Raises the sample flag around the callback, so a value set here is marked as the control's own
// default. The scope exit puts the earlier state back even if the callback throws, and a nested
// call leaves the flag raised for the outer one.
void TRadControl::SetOwnValue(const std::function<void()>& set) {
  const bool wasSample = IsSample();
  SetSample(true);
  TGsScopeExit restore([&] { SetSample(wasSample); });
  set();
}

void TRadControl::WireSize(TIntegerLink* link, TIntegerLink* partner) {
  link->OnValueChanging() = [this](TLink&) { Invalidate(); };
  link->OnChange() = [this, link](TLink&) {
    // Unless goCanReduce is set, a translation may only enlarge a control: with a native width of
    // 100, a translated 80 is dropped and 100 shows again. Once cleared, the link is no longer
    // translated, so a repeated notification cannot clear it twice.
    if (!EnvironmentGraph().Has(goCanReduce) && link->IsTranslated() && link->GetValue() < link->GetNative())
      link->ClearTranslation();
    if (!IsLoading(*this)) UpdateInParent();
  };
  // The size is given either by the outer or by the client links: when one
  // starts sharing an ancestor's row, the other one of the pair gives way.
  link->OnShare() = [link, partner](TLink&) {
    // A partner that is empty or itself shared gives way. A partner holding a value of its own
    // wins, and then the link that just began sharing is detached.
    if (partner->IsEmpty() || partner->IsShared())
      partner->DetachShared();
    else
      link->DetachShared();
  };
}

// Reading and writing a document must see the plain coordinates, so mirroring is off in both
// states. A control directly under a TGraphPicture is not mirrored either; only children of other
// graphs are.
bool TRadControl::MirrorsLeft() const {
  TDocument* document = GetGraphDocument();
  if (!document || document->GetState() == dsSave || document->GetState() == dsLoad) return false;
  const TGraph* parent = GetParent();
  return parent && !dynamic_cast<const TGraphPicture*>(parent) && document->IsRightToLeft();
}

// A font or font name of its own overrides the stored ParentFont flag. PrepareCanvas uses this
// answer to decide where its walk up the parents stops.
bool TRadControl::GetParentFont() const {
  if (!font_->IsEmpty() || !fontName_->IsEmpty()) return false;
  return parentFont_->GetValue();
}

// Picks one source in order: the whole font, then the separate parts, then a Palm font, then an 8
// point MS Sans Serif. The parts count only when a font name is present, so a lone size or colour
// is passed over here, unlike in UpdateFont. A whole font link that yields null falls through to
// the next source. Each path in this version returns true.
bool TRadControl::FillFont(const AnsiString&, TValueFont& font) const {
  if (!font_->IsEmpty()) {
    if (const TValueFont* whole = font_->GetValue()) {
      font.Assign(*whole);
      return true;
    }
  }
  if (!fontName_->IsEmpty()) {
    font = TValueFont();
    font.Name = AnsiToWideCP(fontName_->GetValue(), 0);
    font.Color = fontColor_->GetValue();
    font.Size = fontSize_->GetValue();
    font.Style = fontStyle_->GetValue();
    return true;
  }
  if (palmFont_->IsEmpty()) {
    font = TValueFont();
    font.Name = u"MS Sans Serif";
    font.Color = 0;
    font.Size = 8;
    return true;
  }
  PalmFontOf(palmFont_->GetValue(), font);
  return true;
}

// Pen and brush are cloned, so the two controls never share one, and a source without them removes
// those of the target. A source that is not a TRadControl leaves these three members alone.
void TRadControl::Assign(const TGsObject& source) {
  TRadComponent::Assign(source);
  if (const auto* s = dynamic_cast<const TRadControl*>(&source)) {
    brush_ = s->brush_ ? std::make_unique<TRadBrush>(*s->brush_) : nullptr;
    pen_ = s->pen_ ? std::make_unique<TRadPen>(*s->pen_) : nullptr;
    currentFont_.Assign(s->currentFont_);
  }
}

// Pen and brush become child tags only when they exist. The enum and width defaults of 0 must stay
// equal to those in ReadFromTag, or a value left out on writing would be read back as another.
void TRadControl::WriteChildren(TGsXmlFile& file) const {
  TRadComponent::WriteChildren(file);
  if (pen_) {
    TGsXmlAttributes a;
    a.AddString(u"color", VclColorToText(pen_->Color));
    a.WriteEnum(u"mode", pen_->Mode, &VclPenModeType, 0);
    a.WriteEnum(u"style", pen_->Style, &VclPenStyleType, 0);
    a.WriteInteger(u"width", pen_->Width, 0);
    file.WriteEmptyTag(u"pen", &a);
  }
  if (brush_) {
    TGsXmlAttributes a;
    a.AddString(u"color", VclColorToText(brush_->Color));
    a.WriteEnum(u"style", brush_->Style, &VclBrushStyleType, 0);
    file.WriteEmptyTag(u"brush", &a);
  }
}

// A pen or brush is written as a child tag, so the control needs a block tag with room for
// children whatever the base class would choose.
TGsXmlTagKind TRadControl::GetTagKind() const {
  if (pen_ || brush_) return xkBlock;
  return TRadComponent::GetTagKind();
}

void TRadControl::ReadFromTag(TGsXmlTag& tag) {
  TRadComponent::ReadFromTag(tag);
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    // Text, comments and other non-element nodes carry no pen or brush.
    if (child->Kind != xnElement && child->Kind != xnEmptyElement) continue;
    const TGsXmlAttributes& a = child->Attributes;
    if (child->Name == u"pen") {
      CreatePen();
      // A missing colour keeps the one the new pen came with, while mode, style and width fall
      // back to 0.
      if (a.Find(u"color")) pen_->Color = VclTextToColor(a.ReadString(u"color"));
      pen_->Mode = a.ReadEnum(u"mode", 0, &VclPenModeType);
      pen_->Style = a.ReadEnum(u"style", 0, &VclPenStyleType);
      pen_->Width = a.ReadInteger(u"width", 0);
    } else if (child->Name == u"brush") {
      CreateBrush();
      if (a.Find(u"color")) brush_->Color = VclTextToColor(a.ReadString(u"color"));
      brush_->Style = a.ReadEnum(u"style", 0, &VclBrushStyleType);
    }
  }
}

// The font links may have been filled while the base class refreshed, so the cached font is
// rebuilt afterwards.
void TRadControl::Refresh() {
  TRadComponent::Refresh();
  UpdateFont();
}

// Only one link of each outer and client pair is the source of the size; the other measure is
// derived through the inset. With a client width of 200 and an inset width of 8, this returns 208.
// GetClientWidth goes the other way when the outer width is the source.
int TRadControl::GetWidth() const {
  if (UsesClientWidth()) return clientWidth_->GetValue() + GetLogicalInsetWidth();
  return width_->GetValue();
}

int TRadControl::GetHeight() const {
  if (UsesClientHeight()) return clientHeight_->GetValue() + GetLogicalInsetHeight();
  return height_->GetValue();
}

int TRadControl::GetClientWidth() const {
  if (UsesClientWidth()) return clientWidth_->GetValue();
  return width_->GetValue() - GetLogicalInsetWidth();
}

int TRadControl::GetClientHeight() const {
  if (UsesClientHeight()) return clientHeight_->GetValue();
  return height_->GetValue() - GetLogicalInsetHeight();
}

// Same choice of source as GetWidth, but reading the native value, so the result ignores any
// translation.
int TRadControl::GetNativeWidth() const {
  if (UsesClientWidth()) return clientWidth_->GetNative() + GetLogicalInsetWidth();
  return width_->GetNative();
}

int TRadControl::GetNativeHeight() const {
  if (UsesClientHeight()) return clientHeight_->GetNative() + GetLogicalInsetHeight();
  return height_->GetNative();
}

// Applies only while the link has neither a row nor a private value, so a size that came from the
// form is not overwritten by a default.
void TRadControl::SetDefaultWidth(int value) {
  if (width_->GetRow() || width_->GetPrivateValue()) return;
  SetOwnValue([&] { width_->SetNative(value); });
}

void TRadControl::SetDefaultHeight(int value) {
  if (height_->GetRow() || height_->GetPrivateValue()) return;
  SetOwnValue([&] { height_->SetNative(value); });
}

// An explicit border width replaces the frame width rather than adding to it; 0 means that none
// was given.
int TRadControl::GetBorderSpace() const {
  const int borderWidth = borderWidth_->GetValue();
  return borderWidth != 0 ? borderWidth : GetFrameWidth();
}

// Packs the style properties into the flag word that the look uses for drawing and for measuring
// borders. Only border style 1, bsSingle, sets the single border flag.
int TRadControl::GetStyleFlags() const {
  int flags = 0;
  if (borderStyle_->GetValue() == 1) flags |= kStyleSingleBorderFlag;
  if (staticEdge_->GetValue()) flags |= kStyleStaticEdgeFlag;
  if (clientEdge_->GetValue()) flags |= kStyleClientEdgeFlag;
  if (modalFrame_->GetValue()) flags |= kStyleModalFrameFlag;
  if (transparent_->GetValue()) flags |= kStyleTransparentFlag;
  if (EnabledProperty()->GetValue()) flags |= kStyleEnabledFlag;
  return flags;
}

// The inset on one side is the look's edge for the current style plus the border space. Without a
// look only the border space counts, so client sizes can differ before a look is available.
int TRadControl::GetInset() const {
  const TLook* look = GetLook();
  return (look ? look->GetBorderWidth(GetStyleFlags()) : 0) + GetBorderSpace();
}

bool TRadControl::AutoBoundsEnabled() { return EnvironmentGraph().Has(goAutoBounds); }

// Widens the control by a translation when its text needs more room than the native width. With 70
// needed, a native 50 is translated to 70, while a native 80 loses any translation and returns to
// 80. An empty width link is left alone in the widening case.
void TRadControl::AutoWidth(int extra) {
  const int needed = FromViewX(extra) + GetShownTextLink()->TextWidth;
  if (width_->GetNative() < needed) {
    if (!width_->IsEmpty()) width_->SetTranslation(needed);
  } else {
    width_->ClearTranslation();
  }
}

// Recurses upwards until a control does not take its parent's colour or has no parent.
TColor TRadControl::GetColor() const {
  if (GetParentColor() && GetParent()) return GetParent()->GetColor();
  return color_->GetValue();
}

// A link that holds a value keeps its native and receives a translation. An empty link gets a
// native value of its own, but only when the control has no node; with a node the request is
// ignored.
void TRadControl::PutBound(TIntegerLink* link, int value) {
  if (value == link->GetValue()) return;
  if (!link->IsEmpty()) {
    link->SetTranslation(value);
  } else if (!GetNode()) {
    SetOwnValue([&] { link->SetNative(value); });
  }
}

// Repaints both the old and the new area, which is why Invalidate stands on either side of the
// changes. Sizes go to whichever link is the source, so a client-sized control stores the width
// less its inset.
void TRadControl::SetBounds(int left, int top, int width, int height) {
  if (left == GetLeft() && top == GetTop() && width == GetWidth() && height == GetHeight()) return;
  Invalidate();
  PutBound(left_, left);
  PutBound(top_, top);
  if (UsesClientWidth())
    SetClientWidth(width - GetLogicalInsetWidth());
  else
    PutBound(width_, width);
  if (UsesClientHeight())
    SetClientHeight(height - GetLogicalInsetHeight());
  else
    PutBound(height_, height);
  Invalidate();
}

void TRadControl::SetClientWidth(int value) {
  // When the outer width is the source, the request is turned into an outer width by adding the
  // inset, the reverse of GetClientWidth.
  if (!UsesClientWidth()) {
    SetWidth(value + GetLogicalInsetWidth());
    return;
  }
  if (value != clientWidth_->GetValue()) clientWidth_->SetTranslation(value);
}

void TRadControl::SetClientHeight(int value) {
  if (!UsesClientHeight()) {
    SetHeight(value + GetLogicalInsetHeight());
    return;
  }
  if (value != clientHeight_->GetValue()) clientHeight_->SetTranslation(value);
}

// Checks outer and client links alike, since a translation in either of them moves the control
// away from its native bounds.
bool TRadControl::BoundsAreNative() const {
  for (const TLink* link : {left_, top_, width_, height_, clientWidth_, clientHeight_})
    if (!LinkShowsNative(link)) return false;
  return true;
}

bool TRadControl::ColorIsNative() const { return LinkShowsNative(color_); }

bool TRadControl::PositionChanged() const { return !LinkShowsNative(left_) || !LinkShowsNative(top_); }

bool TRadControl::SizeChanged() const {
  for (const TLink* link : {width_, height_, clientWidth_, clientHeight_})
    if (!LinkShowsNative(link)) return true;
  return false;
}

// Touching the edge is still inside: in a parent 200 wide, a right edge of 200 passes and 201 does
// not. A control without a parent is never outside.
bool TRadControl::IsOutsideParent() const {
  const TGraph* parent = GetParent();
  if (!parent) return false;
  return GetLeft() < 0 || GetTop() < 0 || GetRight() > parent->GetClientWidth() ||
         GetBottom() > parent->GetClientHeight();
}

bool TRadControl::IsRightToLeft() const {
  TDocument* document = GetGraphDocument();
  return document && document->IsRightToLeft();
}

// Builds the cached font in layers, where the order decides who wins: the whole font first, then
// each separate part that is present, and the Palm font last, replacing everything before it. An
// empty link leaves the earlier value standing.
void TRadControl::UpdateFont() {
  if (!font_->IsEmpty())
    if (const TValueFont* whole = font_->GetValue()) currentFont_.Assign(*whole);
  if (!fontColor_->IsEmpty()) currentFont_.Color = fontColor_->GetValue();
  if (!fontName_->IsEmpty()) currentFont_.Name = AnsiToWideCP(fontName_->GetValue(), 0);
  if (!fontSize_->IsEmpty()) currentFont_.Size = fontSize_->GetValue();
  if (!fontStyle_->IsEmpty()) currentFont_.Style = fontStyle_->GetValue();
  if (!palmFont_->IsEmpty()) PalmFontOf(palmFont_->GetValue(), currentFont_);
}

// The selected control is repainted as well, after the parent has been updated.
void TRadControl::Rearrange() {
  if (IsLoading(*this)) return;
  UpdateInParent();
  if (IsSelected()) Invalidate();
}

void TRadControl::RevertPosition() {
  left_->ClearTranslation();
  top_->ClearTranslation();
  Rearrange();
}

void TRadControl::RevertSize() {
  for (TIntegerLink* link : {width_, height_, clientWidth_, clientHeight_}) link->ClearTranslation();
  Rearrange();
}

void TRadControl::RevertBounds(bool recursive) {
  for (TIntegerLink* link : {left_, top_, width_, height_, clientWidth_, clientHeight_}) link->ClearTranslation();
  // Children that are TRadControl objects go first and revert their own subtrees, so this control
  // is laid out after everything below it has its native bounds back.
  if (recursive)
    for (int i = 0; i < GetCount(); ++i)
      if (auto* child = dynamic_cast<TRadControl*>(GetGraph(i))) child->RevertBounds(true);
  Rearrange();
}

void TRadControl::RevertColor() {
  color_->ClearTranslation();
  Rearrange();
}

// Drops translations that say nothing new: a native 75 translated as 75 becomes untranslated, so
// the bounds no longer count as changed.
void TRadControl::BoundsChanged() {
  for (TIntegerLink* link : {left_, top_, width_, height_, clientWidth_, clientHeight_})
    if (link->IsTranslated() && link->TranslationEqualsNative()) link->ClearTranslation();
}

// Once the caption shows its native text again, bounds fitted to a translation have lost their
// purpose, so they are reverted too. A caption without a row is ignored. Only this control is
// affected, not its children.
void TRadControl::CaptionChanged() {
  TTextLink* caption = GetCaptionLink();
  if (caption->GetRow() && LinkShowsNative(caption)) RevertBounds(false);
}

void TRadControl::TextChanged() {
  TTextLink* text = GetTextLink();
  if (text->GetRow() && LinkShowsNative(text)) RevertBounds(false);
}

// Hands out the client area in a fixed order: top, bottom, left, right, then client, each group
// shrinking the free rectangle for the next. In a 200 by 100 area, a top child 20 high and a
// bottom child 10 high leave 70 in height; a left child 50 wide starts at 20, and a client child
// then gets 150 by 70 at (50, 20). Child sizes across the docking direction are read while
// placing, so the sequence matters.
void TRadControl::AlignChildren() {
  int freeLeft = 0, freeTop = 0, freeRight = GetClientWidth(), freeBottom = GetClientHeight();
  std::vector<TRadControl*> byAlign[7];
  for (int i = 0; i < GetCount(); ++i) {
    auto* child = dynamic_cast<TRadControl*>(GetGraph(i));
    if (!child || !child->IsVisible()) continue;
    const int align = child->align_->GetValue();
    // Leaves out alNone and alCustom, which keep their own bounds, and keeps the index within the
    // array.
    if (align < alTop || align > alClient) continue;
    // Forced values of an earlier run are removed from all participants before anything is sorted
    // or measured, otherwise the old layout would feed into the new one.
    for (TIntegerLink* link : {child->left_, child->top_, child->width_, child->height_}) link->ClearForcedValue();
    byAlign[align].push_back(child);
  }
  // A translation is cleared before the forced value goes in, because a docked edge follows from
  // the layout and not from a translator's choice.
  auto place = [](TIntegerLink* link, int value) {
    if (!link->IsEmpty()) link->ClearTranslation();
    link->SetForcedValue(value);
  };
  // The sort is stable, so children with equal native edges stay in their list order.
  auto sortBy = [](std::vector<TRadControl*>& list, auto key) {
    std::stable_sort(list.begin(), list.end(), [&](TRadControl* a, TRadControl* b) { return key(a) < key(b); });
  };
  // Sorting by native position keeps the order the form was designed with, even when translated
  // sizes differ.
  sortBy(byAlign[alTop], [](TRadControl* c) { return c->GetNativeTop(); });
  for (TRadControl* c : byAlign[alTop]) {
    place(c->left_, freeLeft);
    place(c->top_, freeTop);
    place(c->width_, freeRight - freeLeft);
    freeTop += c->GetHeight();
  }
  sortBy(byAlign[alBottom], [](TRadControl* c) { return c->GetNativeBottom(); });
  // Walks backwards so that the child with the lowest native edge takes the bottom of the area
  // first and the others stack above it.
  for (auto it = byAlign[alBottom].rbegin(); it != byAlign[alBottom].rend(); ++it) {
    TRadControl* c = *it;
    place(c->left_, freeLeft);
    place(c->top_, freeBottom - c->GetHeight());
    place(c->width_, freeRight - freeLeft);
    freeBottom -= c->GetHeight();
  }
  sortBy(byAlign[alLeft], [](TRadControl* c) { return c->GetNativeLeft(); });
  for (TRadControl* c : byAlign[alLeft]) {
    place(c->left_, freeLeft);
    place(c->top_, freeTop);
    place(c->height_, freeBottom - freeTop);
    freeLeft += c->GetWidth();
  }
  sortBy(byAlign[alRight], [](TRadControl* c) { return c->GetNativeRight(); });
  // Backwards again, so the child furthest to the right natively takes the right edge first.
  for (auto it = byAlign[alRight].rbegin(); it != byAlign[alRight].rend(); ++it) {
    TRadControl* c = *it;
    place(c->left_, freeRight - c->GetWidth());
    place(c->top_, freeTop);
    place(c->height_, freeBottom - freeTop);
    freeRight -= c->GetWidth();
  }
  // Client children do not reduce the free area, so several of them share the same rectangle.
  for (TRadControl* c : byAlign[alClient]) {
    place(c->left_, freeLeft);
    place(c->top_, freeTop);
    place(c->width_, freeRight - freeLeft);
    place(c->height_, freeBottom - freeTop);
  }
}

void TRadControl::PrepareCanvas() {
  TRadComponent::PrepareCanvas();
  TLook* look = GetLook();
  if (!look) return;
  if (pen_) {
    TPen& pen = look->GetPen();
    pen.Color = pen_->Color;
    pen.Width = pen_->Width;
    // Only some styles are carried over: 5 (psClear) and 2 (psDot) keep their meaning, and the
    // rest draw solid. Mode 15 (pmNotXor) is kept and other modes become a plain copy.
    pen.Style = pen_->Style == 5 ? psClear : pen_->Style == 2 ? psDot : psSolid;
    pen.Mode = pen_->Mode == 15 ? pmNotXor : pmCopy;
  }
  if (brush_) {
    TBrush& brush = look->GetBrush();
    brush.Color = brush_->Color;
    brush.Style = brush_->Style == 1 ? bsClear : bsSolid;
  }
  TValueFont font;
  bool found = false;
  // The shown form is a child of the view's picture only in the picture's
  // list, not by its parent, so the walk goes up to the root itself.
  for (const TGraph* g = this; g; g = g->GetParent()) {
    const auto* control = dynamic_cast<const TRadControl*>(g);
    // The first control that does not use its parent's font supplies it, starting with this one.
    if (control && !control->GetParentFont()) {
      found = control->FillFont(control->GetTypeName(), font);
      break;
    }
  }
  if (found) {
    TCanvasFont& canvasFont = look->GetFont();
    font.AssignToFont(canvasFont);
    canvasFont.Charset = 1;  // DEFAULT_CHARSET
    TDocument* document = GetGraphDocument();
    // The language's charset is used only when translations are shown. When natives are viewed, or
    // the charset is 0, the default charset stays.
    if (document && !document->GetViewNatives())
      if (TLanguage* language = document->GetCurrentLanguage(); language && LanguageCharset(*language) != 0)
        canvasFont.Charset = LanguageCharset(*language);
  } else if (GetParent() && !GetParent()->GetName().empty()) {
    throw EAssertionFailed(Format(SFontsMustBeAssigned, {GetName()}) + u" (RadControl)");
  }
}

// The background image is the look's business; the model only keeps it.
void TRadControl::PaintControl() { TRadComponent::PaintControl(); }

// Marks translated bounds with a line along the edge concerned. Nothing is drawn without a node,
// with goMarkBounds off, or while natives are viewed.
void TRadControl::PaintOverlay() {
  TRadComponent::PaintOverlay();
  TLook* look = GetLook();
  TDocument* document = GetGraphDocument();
  if (!look || !look->Canvas || !GetNode() || !EnvironmentGraph().Has(goMarkBounds)) return;
  if (document && document->GetViewNatives()) return;
  const TRect r = GetViewRect();
  auto line = [&](const TIntegerLink* link, int native, int shown, int x1, int y1, int x2, int y2) {
    if (!link->HasAnyTranslation()) return;
    TPen& pen = look->GetPen();
    pen.Width = 0;
    pen.Style = psSolid;
    pen.Mode = pmCopy;
    // A native width of 100 shown as 80 takes the low colour; a larger or equal value takes the
    // high one.
    pen.Color = shown < native ? EnvironmentGraph().TranslatedBoundsLowColor : EnvironmentGraph().TranslatedBoundsHighColor;
    look->MoveTo(x1, y1);
    look->LineTo(x2, y2);
  };
  line(left_, GetNativeLeft(), GetLeft(), r.Left, r.Top, r.Left, r.Bottom);
  line(top_, GetNativeTop(), GetTop(), r.Left, r.Top, r.Right, r.Top);
  // The link checked for a translation must be the one the size comes from, or a translated client
  // size would go unmarked.
  const TIntegerLink* w = UsesClientWidth() ? clientWidth_ : width_;
  const TIntegerLink* h = UsesClientHeight() ? clientHeight_ : height_;
  // The right and bottom lines sit one pixel inside the rectangle, so they stay within the
  // control's area.
  line(w, GetNativeWidth(), GetWidth(), r.Right - 1, r.Top, r.Right - 1, r.Bottom);
  line(h, GetNativeHeight(), GetHeight(), r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
}

bool TRadControl::ScalesWhenBuilt(int&, int&) const { return false; }

// The revert commands are offered only for a single selected control. Their enabled state is
// worked out once, while the menu is built, and the actions capture this control, so the menu must
// not outlive it.
void TRadControl::BuildPopupMenu(IGsPopupMenu& menu) {
  TRadComponent::BuildPopupMenu(menu);
  TGraphView* view = GetView();
  if (!view || view->SelectionCount() != 1) return;
  const bool boundsNative = BoundsAreNative();
  const bool textNative = TextIsNative();
  const bool colorNative = ColorIsNative();
  IGsPopupMenu& revert = menu.AddSubmenu(LoadResString(SRevertMenu), "ComponentRevert");
  IGsPopupMenu::TEntry bounds{LoadResString(SRevertBoundsMenu), "ComponentRevertBounds", [this] { RevertBounds(false); }};
  bounds.Enabled = !boundsNative;
  revert.AddItem(bounds);
  IGsPopupMenu::TEntry text{LoadResString(SRevertTextMenu), "ComponentRevertText", [this] { ClearTextTranslations(); }};
  text.Enabled = !textNative;
  revert.AddItem(text);
  IGsPopupMenu::TEntry color{LoadResString(SRevertColorMenu), "ComponentRevertColor", [this] { RevertColor(); }};
  color.Enabled = !colorNative;
  revert.AddItem(color);
  revert.AddSeparator();
  IGsPopupMenu::TEntry all{LoadResString(SRevertAllMenu), "ComponentRevertAll", [this] { RevertAll(); }};
  all.Enabled = !(boundsNative && textNative && colorNative);
  revert.AddItem(all);
}

// Clearing every translation goes beyond bounds, text and colour one by one, so it happens only
// after the user agrees.
void TRadControl::RevertAll() {
  if (UserInterface().AskYesNo(Format(SRevertAllQuestion, {GetName()}), "ComponentRevertAll")) ClearTranslations();
}

// --- the intermediate classes --------------------------------------------------------------------

TRadBlockControl::~TRadBlockControl() {
  for (TRadBlock* block : blocks_) block->control_ = nullptr;
}

// The calls below share one pattern: the control handles its own part first, then passes the call
// to each block in order of registration.
void TRadBlockControl::CollectRows(TRowList& rows) const {
  TRadControl::CollectRows(rows);
  for (const TRadBlock* block : blocks_) block->CollectRows(rows);
}

void TRadBlockControl::BeginScan() {
  TRadControl::BeginScan();
  for (TRadBlock* block : blocks_) block->BeginScan();
}

void TRadBlockControl::EndScan() {
  TRadControl::EndScan();
  for (TRadBlock* block : blocks_) block->EndScan();
}

void TRadBlockControl::Refresh() {
  TRadControl::Refresh();
  for (TRadBlock* block : blocks_) block->Loaded();
}

void TRadBlockControl::AcceptStatuses(TRowStatuses statuses) {
  TRadControl::AcceptStatuses(statuses);
  for (TRadBlock* block : blocks_) block->AcceptStatuses(statuses);
}

void TRadBlockControl::RemoveUnused() {
  TRadControl::RemoveUnused();
  for (TRadBlock* block : blocks_) block->RemoveUnused();
}

// Runs after the TRadControl constructor, so this window colour replaces the button face colour
// set there.
TRadWindowControl::TRadWindowControl() {
  SetOwnValue([this] { ColorLink()->SetNative(static_cast<TColor>(0x80000005)); });  // clWindow
  ClientEdgeProperty()->SetDefault(true);
}

TRadBorderControl::TRadBorderControl() {
  SetDefaultWidth(100);
  SetDefaultHeight(50);
}

WideString TRadBorderControl::GetDisplayName() const { return LoadResString(SBorderControlName); }

// The look receives the position and size of the view rectangle along with the same border space
// and style flags that GetInset measures with, so the drawn border and the client area agree.
void TRadBorderControl::PaintControl() {
  TRadWindowControl::PaintControl();
  TLook* look = GetLook();
  if (!look) return;
  const TRect r = GetViewRect();
  look->DrawControl(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, GetBorderSpace(), GetColor(), GetStyleFlags(),
                    kScrollNone);
}

WideString TRadBasicControl::GetDisplayName() const { return LoadResString(SBasicControlName); }
WideString TRadBasicControl::GetDescription() const { return LoadResString(SBasicControlDescription); }

TRadCaptionControl::TRadCaptionControl() { wordWrap_ = AddStoredProperty<TBooleanProperty>(*this, u"WordWrap"); }

// The flag is copied onto the text link that is currently shown, so it has to be applied again on
// each refresh.
void TRadCaptionControl::Refresh() {
  TRadControl::Refresh();
  GetShownTextLink()->WordWrap = wordWrap_->GetValue();
}

// Serves as a small box that prints text, hence the modest default size and the text link marked
// as drawn.
TRadDefaultControl::TRadDefaultControl() {
  SetDefaultWidth(28);
  SetDefaultHeight(28);
  GetTextLink()->Drawn = true;
}

WideString TRadDefaultControl::GetDisplayName() const { return LoadResString(SDefaultControlName); }

void TRadDefaultControl::Assign(const TGsObject& source) {
  TRadControl::Assign(source);
  if (const auto* s = dynamic_cast<const TRadDefaultControl*>(&source)) kind_ = s->kind_;
}

// Writing and reading both use rdkControl as the default, so a tag without the attribute reads
// back as an ordinary control.
void TRadDefaultControl::WriteAttributes(TGsXmlAttributes& attributes) const {
  TRadControl::WriteAttributes(attributes);
  attributes.WriteEnum(u"kind", kind_, &RadDefaultKindType, rdkControl);
}

void TRadDefaultControl::ReadFromTag(TGsXmlTag& tag) {
  TRadControl::ReadFromTag(tag);
  kind_ = static_cast<TRadDefaultKind>(tag.Attributes.ReadEnum(u"kind", rdkControl, &RadDefaultKindType));
}

void TRadDefaultControl::Refresh() {
  TRadControl::Refresh();
  TDocument* document = GetDocument();
  // The IsVbForm hook may be unset, so it is tested before it is called. A busy document skips the
  // larger default, and a size that came from the form still wins inside SetDefaultWidth.
  if (IsVbForm && IsVbForm(GetForm()) && !(document && document->IsBusy())) {
    SetDefaultWidth(400);
    SetDefaultHeight(400);
  }
}

// An inherited component whose type name matches a known frame form is turned into a frame. This
// waits for the base class to finish its scan, and nothing here turns the kind back.
void TRadDefaultControl::EndScan() {
  TRadControl::EndScan();
  if (GetPrefix() == cpInherited && FindFrameForm(Utf8ToWide(GetTypeName()))) kind_ = rdkFrame;
}

// Draws a filled grey-bordered box with the type name in it. Unmapped controls stop after the base
// painting.
void TRadDefaultControl::PaintControl() {
  TRadControl::PaintControl();
  if (IsUnmapped()) return;
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  const TRect r = GetViewRect();
  TPen& pen = look->GetPen();
  pen.Color = 0x808080;
  pen.Style = psSolid;
  pen.Width = 1;
  TBrush& brush = look->GetBrush();
  brush.Color = SystemColor(24);  // clInfoBk
  brush.Style = bsSolid;
  look->Rectangle(r);
  if (GetTypeName().empty()) return;
  TCanvasFont& font = look->GetFont();
  font.Name = u"Arial";
  font.Size = 8;
  font.Color = clBlack;
  font.Style = TFontStyles();
  // The box needs a solid brush, but the text is drawn with a clear one so that it does not paint
  // over the background.
  look->GetBrush().Style = bsClear;
  // Leaves 4 units free on each side, so a box 100 wide gives the text 92.
  look->DrawTextXYWH(r.Left + 4, r.Top + 4, r.Right - r.Left - 8, r.Bottom - r.Top - 8, Utf8ToWide(GetTypeName()),
                     dtWordBreak, 0);
}

// --- TRadBlock --------------------------------------------------------------------------------------

TRadBlock::~TRadBlock() { SetControl(nullptr); }

// Keeps both sides in step: the block leaves the old control's list before it joins the new one.
// Setting the same control again returns early, so a block is never listed twice. Because it
// changes the list, it must not be called from within one of the control's loops over its blocks.
void TRadBlock::SetControl(TRadBlockControl* control) {
  if (control == control_) return;
  if (control_) {
    auto& list = control_->blocks_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  control_ = control;
  if (control_) control_->blocks_.push_back(this);
}

// A detached block has no control name to put in front and goes by its display name alone.
WideString TRadBlock::GetFullName() const {
  return control_ ? control_->GetName() + u"." + GetDisplayName() : GetDisplayName();
}

}  // namespace gs
