/*
 * Models the data-aware and related controls: grid, navigator, lists, headers and browser.
 * Constructors set default sizes and typed properties, ReadVclProperty fills them from a form, and
 * the paint methods draw from the stored values. The two headers keep their sections differently:
 * TRadHeader has text links with a separate list of widths, while TRadHeaderControl owns section
 * blocks that carry their own text and width links. In both, a section is found by a name such as
 * "Sections[0]", so reading the same index again updates it and adds no second one.
 */
#include "formmodel/controls/data_controls.h"

#include "formmodel/components/control_strings.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/controls/control_glyphs.h"
#include "formmodel/controls/extended_control_strings.h"
#include "formmodel/graph/look.h"
#include "foundation/xml_document.h"
#include "platform/format.h"
#include "platform/unicode.h"

namespace gs {

// The order is shared with kGlyphNames and with the bits of VisibleButtons: nbNext is member 2,
// bit 2 and "DBN_NEXT". A change here has to be made in all three.
const TGsTypeInfo NavigateButtonType{u"TNavigateBtn",
                                     TGsTypeInfo::kEnumeration,
                                     {u"nbFirst", u"nbPrior", u"nbNext", u"nbLast", u"nbInsert", u"nbDelete",
                                      u"nbEdit", u"nbPost", u"nbCancel", u"nbRefresh"}};
const TGsTypeInfo HeaderStyleType{u"THeaderStyle", TGsTypeInfo::kEnumeration, {u"hsButtons", u"hsFlat"}};

namespace {

const TRadSetTypeInfo NavigateButtonSet{u"TButtonSet", TRadSetTypeInfo::kSet, &NavigateButtonType};

// The left half of a two-cell glyph.
TBitmap FirstCell(const TBitmap& glyph) {
  // The two cells are equally wide, so a glyph of 32 by 16 gives a cell of 16 by 16, the one in
  // the enabled colour.
  const int width = glyph.Width() / 2;
  TBitmap cell(width, glyph.Height());
  for (int y = 0; y < glyph.Height(); ++y)
    for (int x = 0; x < width; ++x) cell.SetPixel(x, y, glyph.Pixel(x, y));
  return cell;
}

// A decimal number at the start of the text; 0 when there is none.
int LeadingNumber(const WideString& text) {
  long value = 0;
  bool any = false;
  for (char16_t c : text) {
    // Stopping once the value is above 100000000 keeps the next step at 1000000009 or less, which
    // fits a 32-bit long. Digits after that point are dropped.
    if (c < u'0' || c > u'9' || value > 100000000) break;
    value = value * 10 + (c - u'0');
    any = true;
  }
  // The text has to be digits throughout: "120" gives 120, while "120px" and an empty text give 0.
  return any && text.find_first_not_of(u"0123456789") == WideString::npos ? static_cast<int>(value) : 0;
}

}  // namespace

TRadDataGrid::TRadDataGrid() {
  // The property is looked up by name because it comes from the base class; without it the
  // constructor changes nothing.
  if (auto* scrollBars = FindPropertyOf<TEnumProperty>(u"ScrollBars")) scrollBars->SetDefault(0);  // ssNone
}
WideString TRadDataGrid::GetDisplayName() const { return LoadResString(SRadDataGridName); }

// --- navigator -------------------------------------------------------------------------------

const char* const TRadDataNavigator::kGlyphNames[10] = {"DBN_FIRST",  "DBN_PRIOR", "DBN_NEXT", "DBN_LAST",
                                                        "DBN_INSERT", "DBN_DELETE", "DBN_EDIT", "DBN_POST",
                                                        "DBN_CANCEL", "DBN_REFRESH"};

TRadDataNavigator::TRadDataNavigator() {
  SetDefaultWidth(240);
  SetDefaultHeight(25);
  flat_ = AddBooleanProperty(*this, u"Flat", false);
  visibleButtons_ = AddStoredProperty<TSetProperty>(*this, u"VisibleButtons");
  // Ten buttons need ten bits, so the set is built by hand with two bytes and not through
  // AddSetProperty.
  visibleButtons_->SetSize(2);
  visibleButtons_->SetTypeInfo(&NavigateButtonSet);
  // 0xFF covers nbFirst to nbPost and 0x03 adds nbCancel and nbRefresh, so all ten buttons show by
  // default.
  const std::uint8_t all[2] = {0xFF, 0x03};
  visibleButtons_->SetDefault(all);
}
WideString TRadDataNavigator::GetDisplayName() const { return LoadResString(SRadDataNavigatorName); }

void TRadDataNavigator::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "Flat") ReadBooleanValue(*flat_, property);
  if (path == "VisibleButtons") {
    // A set that arrives with a member list is taken name by name; other forms of the value go
    // through their text.
    if (auto* vcl = dynamic_cast<TVclProperty*>(&property); vcl && vcl->Members)
      visibleButtons_->SetFromNames(*vcl->Members);
    else
      visibleButtons_->SetValueText(property.GetString());
  }
}

void TRadDataNavigator::PaintControl() {
  TRadControl::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  const TRect client = GetViewClientRect();
  look->FillRect(client, GetColor());
  std::vector<int> visible;
  for (int i = 0; i < 10; ++i)
    if (visibleButtons_->Contains(i)) visible.push_back(i);
  // Without buttons a black outline marks the control's place. Returning here also keeps the
  // division below from dividing by zero.
  if (visible.empty()) {
    TPen& pen = look->GetPen();
    pen.Color = clBlack;
    pen.Style = psSolid;
    pen.Width = 1;
    look->GetBrush().Style = bsClear;
    look->RectangleXYWH(client.Left, client.Top, client.Right - client.Left, client.Bottom - client.Top);
    return;
  }
  // Whole pixels only: 240 shared by ten buttons gives 24 each, while seven buttons get 34 each
  // and leave 2 pixels free at the right.
  const int width = GetWidth() / static_cast<int>(visible.size());
  const int height = GetHeight();
  for (std::size_t k = 0; k < visible.size(); ++k) {
    const int x = client.Left + static_cast<int>(k) * width;
    look->DrawButtonFrame(x, client.Top, width, height, flat_->GetValue() ? kButtonFlat : 0);
    const TBitmap glyph = ControlGlyph(kGlyphNames[visible[k]]);
    if (glyph.Empty()) continue;
    const TBitmap cell = FirstCell(glyph);
    // Centres the cell: in a button of 24 by 25, a 16 by 16 cell is drawn 4 pixels in from the
    // left and 4 from the top.
    look->Draw(x + (width - cell.Width()) / 2, client.Top + (height - cell.Height()) / 2, cell);
  }
}

// --- lists and edits ---------------------------------------------------------------------------

TRadColorListBox::TRadColorListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadColorListBox::GetDisplayName() const { return LoadResString(SRadColorListBoxName); }

TRadColorComboBox::TRadColorComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
}
WideString TRadColorComboBox::GetDisplayName() const { return LoadResString(SRadColorComboBoxName); }

TRadFontComboBox::TRadFontComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
}
WideString TRadFontComboBox::GetDisplayName() const { return LoadResString(SRadFontComboBoxName); }

TRadComboEdit::TRadComboEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadComboEdit::GetDisplayName() const { return LoadResString(SRadComboEditName); }

// --- header ----------------------------------------------------------------------------------

TRadHeader::TRadHeader() {
  SetDefaultWidth(250);
  SetDefaultHeight(25);
}
WideString TRadHeader::GetDisplayName() const { return LoadResString(SRadHeaderName); }

// Links are compared by address. A section that did not come through ReadVclProperty, such as a
// sample or one loaded from a tag, has no entry and gives 0.
int TRadHeader::GetSectionWidth(const TTextLink* link) const {
  for (const auto& [l, width] : widths_)
    if (l == link) return width;
  return 0;
}

void TRadHeader::ReadVclProperty(TRadProperty& property) {
  TRadCustomPanel::ReadVclProperty(property);
  if (property.GetPath() != "Sections.Sections") return;
  // Marked before the line is parsed, so a line that is rejected below still counts as handled.
  property.MarkHandled();
  const WideString line = property.GetString();
  // A line holds a zero character, the width, another zero character and the text. With width
  // "120" the second zero is at index 4, so the width is taken from index 1 and the text from
  // index 5.
  if (line.empty() || line[0] != u'\0') return;
  const std::size_t second = line.find(u'\0', 1);
  if (second == WideString::npos) return;
  const WideString widthText = line.substr(1, second - 1);
  const WideString text = line.substr(second + 1);
  // A section without text gets neither a link nor a width entry.
  if (text.empty()) return;
  TTextLink* link = GetSectionLinkByIndex(ListItemIndex(property));
  link->SetNative(text);
  const int width = LeadingNumber(widthText);
  // Keeps one width for each link: a line read again replaces the old width.
  bool known = false;
  for (auto& entry : widths_)
    if (entry.first == link) {
      entry.second = width;
      known = true;
    }
  if (!known) widths_.emplace_back(link, width);
  if (link->WritesBack())
    property.SetString(WideString(1, u'\0') + Utf8ToWide(std::to_string(width)) + WideString(1, u'\0') +
                       link->GetOutputText());
}

void TRadHeader::Measure() {
  TRadCustomPanel::Measure();
  // Captions are laid out by their text widths, not by the section widths read from the form.
  // Texts of 30 and 50 start at 4 and 42, and a third at 4 + 30 + 8 + 50 + 8 = 100.
  int x = 4;
  for (int i = 0; i < sections_.Count(); ++i) {
    TTextLink* link = sections_.Get(i);
    link->TextLeft = x;
    link->TextTop = (GetViewHeight() - link->TextHeight) / 2;
    x += link->TextWidth + 8;
  }
}

void TRadHeader::CreateSample() {
  TRadCustomPanel::CreateSample();
  for (int i = 0; i < 3; ++i) GetSectionLinkByIndex(i)->SetNative(Format(LoadResString(SSampleSection), {i}));
}

TTextLink* TRadHeader::GetSectionLinkByIndex(int index) {
  // The index becomes part of the link's name, which identifies the section when it is read again.
  return FindOrCreateSectionLink(Format(u"Sections[%d]", {index}));
}

TGsXmlTagKind TRadHeader::GetTagKind() const {
  // Sections are written as children, so the tag must be a block as soon as there is one;
  // otherwise the base decides.
  return sections_.Empty() ? TRadCustomPanel::GetTagKind() : xkBlock;
}

void TRadHeader::WriteChildren(TGsXmlFile& file) const {
  TRadCustomPanel::WriteChildren(file);
  sections_.Write(file);
}

void TRadHeader::ReadFromTag(TGsXmlTag& tag) {
  TRadCustomPanel::ReadFromTag(tag);
  sections_.Read(*this, tag, true);
}

// --- header control ------------------------------------------------------------------------------

TRadHeaderSection::TRadHeaderSection() {
  alignment_ = AddEnumProperty(*this, u"Alignment", AlignmentType, taLeftJustify);
  autoSize_ = AddBooleanProperty(*this, u"AutoSize", false);
  // -1 stands outside the image indexes, which count from 0, and means no image.
  imageIndex_ = AddIntegerProperty(*this, u"ImageIndex", -1);
  text_ = FindOrCreateStringLink(u"Text");
  text_->SetDynamic(false);
  // The callback holds the section's address, so the link must not report changes after the
  // section is gone.
  text_->OnChange() = [this](TLink&) { Invalidate(); };
  // The cast relies on the link named Width being an integer link, the class asked for when it is
  // created here.
  width_ = static_cast<TIntegerLink*>(FindOrCreateLink(u"Width", LinkClassOf<TIntegerLink>()));
  width_->SetDynamic(false);
  width_->SetNative(50);
}

// Scaled by the control's view; a section not yet attached to a control gives its stored width
// unchanged.
int TRadHeaderSection::GetViewWidth() const {
  TRadBlockControl* control = GetControl();
  return control ? control->ToViewX(width_->GetValue()) : width_->GetValue();
}

TRadHeaderControl::TRadHeaderControl() {
  SetDefaultWidth(200);
  SetDefaultHeight(17);
  AlignProperty()->SetDefault(alTop);
  style_ = AddEnumProperty(*this, u"Style", HeaderStyleType, 0);
}

TRadHeaderControl::~TRadHeaderControl() {
  // readSection_ points into sections_ and owns nothing, so it is cleared before the sections it
  // may point to are destroyed.
  readSection_ = nullptr;
  sections_.clear();
}

WideString TRadHeaderControl::GetDisplayName() const { return LoadResString(SRadHeaderControlName); }

TRadHeaderSection* TRadHeaderControl::FindSection(const WideString& name) const {
  return FindBlock(sections_, name);
}

TRadHeaderSection* TRadHeaderControl::FindOrCreateSection(const WideString& name) {
  return FindOrCreateBlock(sections_, this, name);
}

TRadHeaderSection* TRadHeaderControl::GetSectionByIndex(int index) {
  return FindOrCreateSection(Format(u"Sections[%d]", {index}));
}

void TRadHeaderControl::ReadVclProperty(TRadProperty& property) {
  TRadBlockControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  // Values go to the section announced by the last "Sections" property. Until one has been read,
  // the section is found from the property's own position in the collection, and created if
  // needed.
  auto section = [&]() { return readSection_ ? readSection_ : GetSectionByIndex(CollectionIndex(property)); };
  if (path == "Sections")
    readSection_ = GetSectionByIndex(CollectionIndex(property));
  else if (path == "Sections.Alignment")
    ReadEnumValue(*section()->AlignmentProperty(), property);
  else if (path == "Sections.AutoSize")
    ReadBooleanValue(*section()->AutoSizeProperty(), property);
  else if (path == "Sections.ImageIndex")
    ReadIntegerValue(*section()->ImageIndexProperty(), property);
  else if (path == "Sections.Text")
    LocalizeStringProperty(*section()->GetTextLink(), property);
  else if (path == "Sections.Width")
    LocalizeIntegerProperty(*section()->GetWidthLink(), property);
  else if (path == "Style")
    ReadEnumValue(*style_, property);
}

void TRadHeaderControl::CreateSample() {
  TRadBlockControl::CreateSample();
  for (int i = 0; i < 3; ++i) GetSectionByIndex(i)->GetTextLink()->SetNative(Format(LoadResString(SSampleSection), {i}));
}

// The look is used unchecked, so callers have to make sure there is a look with a canvas first, as
// PaintControl does. A null section draws an empty frame without text.
void TRadHeaderControl::DrawSection(const TRadHeaderSection* section, int x, int width, bool isLast) {
  TLook* look = GetLook();
  PrepareCanvas();
  const int clientHeight = GetViewClientHeight();
  look->DrawHeaderSection(GetViewClientLeft() + x, GetViewClientTop(), width, clientHeight, GetStyle(), isLast);
  if (!section) return;
  const int textHeight = TextHeight(section->GetText());
  DrawBlockText(*this, *section->GetTextLink(), GetViewClientLeft() + x + 4,
                GetViewClientTop() + (clientHeight - textHeight) / 2, width, clientHeight, 0);
}

void TRadHeaderControl::PaintControl() {
  TRadBlockControl::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  int x = 0;
  for (const std::unique_ptr<TRadHeaderSection>& section : sections_) {
    DrawSection(section.get(), x, section->GetViewWidth(), false);
    x += section->GetViewWidth();
  }
  // Fills the rest of the bar as a last, empty section. In a client area of 200, three sections of
  // 50 leave one of 50 starting at 150.
  if (x < GetViewClientWidth()) DrawSection(nullptr, x, GetViewClientWidth() - x, true);
}

TGsXmlTagKind TRadHeaderControl::GetTagKind() const {
  return sections_.empty() ? TRadBlockControl::GetTagKind() : xkBlock;
}

void TRadHeaderControl::WriteChildren(TGsXmlFile& file) const {
  TRadBlockControl::WriteChildren(file);
  for (const std::unique_ptr<TRadHeaderSection>& section : sections_) section->WriteToXml(file);
}

void TRadHeaderControl::ReadFromTag(TGsXmlTag& tag) {
  TRadBlockControl::ReadFromTag(tag);
  // Loading replaces the sections, so the pointer kept from reading a form is dropped before its
  // target goes.
  readSection_ = nullptr;
  sections_.clear();
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    // Text, comments and elements of other names are passed over.
    if ((child->Kind != xnElement && child->Kind != xnEmptyElement) || child->Name != u"section") continue;
    const WideString name = child->Attributes.ReadString(u"name");
    // A section without a name is named after the number already loaded: the third one becomes
    // "Sections[2]". A name that occurs twice loads into the same section, since
    // FindOrCreateSection returns the existing block.
    FindOrCreateSection(name.empty() ? Format(u"Sections[%d]", {GetSectionCount()}) : name)->LoadFromTag(child);
  }
}

// --- web browser ---------------------------------------------------------------------------------

TRadWebBrowser::TRadWebBrowser() {
  SetDefaultWidth(300);
  SetDefaultHeight(150);
}
WideString TRadWebBrowser::GetDisplayName() const { return LoadResString(SRadWebBrowserName); }

void TRadWebBrowser::PaintControl() {
  TRadControl::PaintControl();
  TLook* look = GetLook();
  // No page is loaded or shown; a white area stands for the browser's content.
  if (look && look->Canvas) look->FillRect(GetViewClientRect(), 0xFFFFFF);
}

}  // namespace gs
