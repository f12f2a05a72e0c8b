/*
 * Keeps the view settings of the main window and its panes and carries them to and from XML, as
 * text or as a section of the program's options. TEnvironment holds the window's own values and
 * one settings object per pane; saving and loading walk down through these, and the page passes
 * the work on to its four views. Values at their default are mostly left out of the XML, so the
 * defaults used for writing, reading and resetting have to agree. Options are bit masks whose bits
 * are positions in the key tables, and the same positions select the option labels cached here.
 */
#include "editor/views/environment.h"

#include <array>
#include <sstream>
#include <string>

#include "editor/views/views_strings.h"
#include "foundation/xml_document.h"
#include "gs_version.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "project/options/options.h"

namespace gs {

// ---------------------------------------------------------------------------
// Option tables

namespace {

// An entry's position is its bit: autoexpand is bit 0 (value 1), autosize bit 1 (2) and
// hideselection bit 2 (4). The XML stores keys, so saved settings survive a reorder, but masks and
// label lookups in the code go by position. Add new entries at the end.
const TViewOptionBit kTreeBits[] = {
    {u"autoexpand", &SOptAutoExpand}, {u"autosize", &SOptAutoSize}, {u"hideselection", &SOptHideSelection}};
// "showrowstaus" is the key the files have always carried.
const TViewOptionBit kGridBits[] = {{u"autoime", &SOptAutoIme},         {u"autokeyboard", &SOptAutoKeyboard},
                                    {u"hideselection", &SOptHideSelection}, {u"showgraphicname", &SOptShowGraphicName},
                                    {u"showhidden", &SOptShowHidden},   {u"showhint", &SOptShowHint},
                                    {u"showrowstaus", &SOptShowRowStatus}, {u"marklong", &SOptMarkLong}};
// hideselection is bit 0 here but bit 2 in the tree and grid tables, so a mask means something
// only together with its own table.
const TViewOptionBit kTaskViewBits[] = {{u"hideselection", &SOptHideSelection}};
const TViewOptionBit kValidateViewBits[] = {{u"hideselection", &SOptHideSelection}};
const TViewOptionBit kStatusViewBits[] = {{u"showprogressbar", &SOptShowProgressBar}};
const TViewOptionBit kNodeViewBits[] = {
    {u"showoriginal", &SOptShowOriginal}, {u"showcaption", &SOptShowCaption}, {u"showdescription", &SOptShowDescription}};
// TEnvironmentGraph::kDefaultOptions is a mask over these positions; clipchildren, for instance,
// is bit 2 and readonly bit 6. Moving an entry changes what that default switches on.
const TViewOptionBit kGraphBits[] = {{u"autobounds", &SOptAutoBounds},
                                     {u"canreduce", &SOptCanReduce},
                                     {u"clipchildren", &SOptClipChildren},
                                     {u"markbounds", &SOptMarkBounds},
                                     {u"markinherited", &SOptMarkInherited},
                                     {u"markstatus", &SOptMarkStatus},
                                     {u"readonly", &SOptReadOnly},
                                     {u"showcomponents", &SOptShowComponents},
                                     {u"showunnamedcomponenthint", &SOptShowUnnamedComponentHint}};

// The count comes from the array itself, so a new entry needs no second edit. The table keeps only
// a pointer, so the array has to outlive it, and 32 entries are the limit set by the mask and by
// the label cache.
template <std::size_t N>
constexpr TViewOptionTable TableOf(const TViewOptionBit (&bits)[N]) {
  return TViewOptionTable{bits, static_cast<int>(N)};
}

// Indexed by the enumeration's value when writing, and the index found is cast back when reading,
// so the order here has to follow the enumerators.
const char16_t* const kWindowStateNames[] = {u"wsNormal", u"wsMinimized", u"wsMaximized"};
const char16_t* const kPageModeNames[] = {u"pmTask", u"pmValidate", u"pmStatus", u"pmNode"};

// An enumeration written by name, read by name or by number; anything else
// gives the default.
int ReadNamedEnum(const TGsXmlAttributes& attributes, std::u16string_view key, const char16_t* const* names,
                  int count, int def) {
  const TGsXmlAttribute* a = attributes.Find(key);
  if (!a) return def;
  const WideString value = a->Value;
  for (int i = 0; i < count; ++i)
    if (value == names[i]) return i;
  // Names are compared exactly, case included, before a number is tried. At most five digits are
  // taken, so n cannot overflow. For the window states "2" gives 2, while "3", "-1" and
  // "wsmaximized" give the default.
  if (!value.empty() && value.find_first_not_of(u"0123456789") == WideString::npos && value.size() < 6) {
    int n = 0;
    for (char16_t c : value) n = n * 10 + (c - u'0');
    if (n < count) return n;
  }
  return def;
}

void WriteOptionsElement(TGsXmlFile& file, const TViewOptionTable& table, std::uint32_t options,
                         std::uint32_t defaults) {
  // No element means the defaults, while an element lists just the bits that are on. With the tree
  // table, defaults 5 and options 4, only hideselection is written, and the missing autoexpand
  // reads back as off. Options of 0 give an element without attributes, which is different from no
  // element at all.
  if (options == defaults) return;
  TGsXmlAttributes attributes;
  for (int i = 0; i < table.Count; ++i)
    if ((options >> i) & 1u) attributes.AddString(table.Bits[i].Key, u"1");
  file.WriteEmptyTag(u"options", &attributes);
}

std::uint32_t ReadOptionsElement(TGsXmlTag& tag, const TViewOptionTable& table, std::uint32_t defaults) {
  TGsXmlTag* element = tag.FindTag(u"options");
  if (!element) return defaults;
  // Once the element exists the defaults no longer count: the mask is built from 0, and a key that
  // is missing or has a value other than "1" leaves its bit off.
  std::uint32_t options = 0;
  for (int i = 0; i < table.Count; ++i) {
    const TGsXmlAttribute* a = element->Attributes.Find(table.Bits[i].Key);
    if (a && a->Value == u"1") options |= 1u << i;
  }
  return options;
}

TColor ReadColor(const TGsXmlAttributes& attributes, std::u16string_view key, TColor def) {
  // A missing attribute takes the default's own text through the same parsing as a stored one.
  // Text that StringToColor rejects with an Exception gives the default too, so one bad color does
  // not stop the rest from loading.
  const WideString text = attributes.ReadString(key, ColorToString(def));
  try {
    return StringToColor(text);
  } catch (const Exception&) {
    return def;
  }
}

std::array<WideString, 32>& LabelCache(const TViewOptionTable& table) {
  // Local to the function so that the cache exists on first use, even when kLabelsLoaded asks for
  // it while the globals are still being set up. Slot i belongs to all[i] below, so a new table
  // needs a place in the list, a larger array and a higher loop bound.
  static std::array<WideString, 32> tables[7];
  const TViewOptionTable* all[] = {&TreeOptionTable,         &GridOptionTable,       &TaskViewOptionTable,
                                   &ValidateViewOptionTable, &StatusViewOptionTable, &NodeViewOptionTable,
                                   &GraphOptionTable};
  // Compared by the key array rather than by the table's address, so a copy of a table finds the
  // same labels.
  for (int i = 0; i < 7; ++i)
    if (all[i]->Bits == table.Bits) return tables[i];
  return tables[0];
}

// Overwrites the labels of the whole table, filled or not, which is what lets a reload replace
// texts loaded earlier.
void LoadLabels(const TViewOptionTable& table) {
  std::array<WideString, 32>& cache = LabelCache(table);
  for (int i = 0; i < table.Count; ++i) cache[static_cast<std::size_t>(i)] = LoadResString(*table.Bits[i].Label);
}

// The labels are in place before the first form asks for them.
const bool kLabelsLoaded = (ReloadViewOptionLabels(), true);

}  // namespace

const TViewOptionTable TreeOptionTable = TableOf(kTreeBits);
const TViewOptionTable GridOptionTable = TableOf(kGridBits);
const TViewOptionTable TaskViewOptionTable = TableOf(kTaskViewBits);
const TViewOptionTable ValidateViewOptionTable = TableOf(kValidateViewBits);
const TViewOptionTable StatusViewOptionTable = TableOf(kStatusViewBits);
const TViewOptionTable NodeViewOptionTable = TableOf(kNodeViewBits);
const TViewOptionTable GraphOptionTable = TableOf(kGraphBits);

// Also run by kLabelsLoaded, which is defined above the tables. A table not yet set up at that
// point would have null Bits and is passed over; ViewOptionLabel fills its labels when they are
// first asked for.
void ReloadViewOptionLabels() {
  for (const TViewOptionTable* table : {&TreeOptionTable, &GridOptionTable, &TaskViewOptionTable,
                                        &ValidateViewOptionTable, &StatusViewOptionTable, &NodeViewOptionTable,
                                        &GraphOptionTable})
    if (table->Bits) LoadLabels(*table);
}

// The reference points into the cache, so its text changes under the caller when the labels are
// reloaded; copy it to keep the old one. A bit outside the table gives an empty label.
const WideString& ViewOptionLabel(const TViewOptionTable& table, int bit) {
  (void)kLabelsLoaded;
  static const WideString kNone;
  if (bit < 0 || bit >= table.Count) return kNone;
  std::array<WideString, 32>& cache = LabelCache(table);
  // An empty slot means the table has not been loaded yet, and one miss loads all its labels.
  if (cache[static_cast<std::size_t>(bit)].empty()) LoadLabels(table);
  return cache[static_cast<std::size_t>(bit)];
}

// ---------------------------------------------------------------------------
// TEnvironmentControl

void TEnvironmentControl::Assign(const TGsObject& source) {
  // A source of another type is ignored without an error. The derived classes build on this: each
  // copies its base part first and then its own fields if the source has them.
  if (auto* s = dynamic_cast<const TEnvironmentControl*>(&source)) Focused = s->Focused;
}

bool TEnvironmentControl::IsEqual(const TGsObject& other) const {
  auto* o = dynamic_cast<const TEnvironmentControl*>(&other);
  return o && o->Focused == Focused;
}

void TEnvironmentControl::SetDefaults() { Focused = false; }

void TEnvironmentControl::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteBoolean(u"focused", Focused, false);
}

void TEnvironmentControl::ReadFromTag(TGsXmlTag& tag) { Focused = tag.Attributes.ReadBoolean(u"focused", false); }

// ---------------------------------------------------------------------------
// TEnvironmentFontControl

void TEnvironmentFontControl::InitDefaults() {
  // Starting from a fresh font also resets the properties other than name and size, which
  // StoreFont and ReadFromTag leave alone.
  Font = TCanvasFont{};
  Font.Name = GetDefaultFontName();
  Font.Size = GetDefaultFontSize();
  Options = GetDefaultOptions();
}

// bit is a position in the pane's option table, not a mask, and has to be within 0..31. With
// Options 1, Set(2, true) gives 5 and Set(0, false) then gives 4.
void TEnvironmentFontControl::Set(int bit, bool on) {
  if (on)
    Options |= 1u << bit;
  else
    Options &= ~(1u << bit);
}

// Name and size are all that is kept of a font here: IsEqual compares and WriteChildren saves the
// same two. Another property would have to be added in all of these and in ReadFromTag.
void TEnvironmentFontControl::StoreFont(const TCanvasFont& font) {
  Font.Name = font.Name;
  Font.Size = font.Size;
}

void TEnvironmentFontControl::Assign(const TGsObject& source) {
  TEnvironmentControl::Assign(source);
  if (auto* s = dynamic_cast<const TEnvironmentFontControl*>(&source)) {
    StoreFont(s->Font);
    Options = s->Options;
  }
}

bool TEnvironmentFontControl::IsEqual(const TGsObject& other) const {
  auto* o = dynamic_cast<const TEnvironmentFontControl*>(&other);
  return o && TEnvironmentControl::IsEqual(other) && o->Font.Name == Font.Name && o->Font.Size == Font.Size &&
         o->Options == Options;
}

void TEnvironmentFontControl::SetDefaults() {
  TEnvironmentControl::SetDefaults();
  InitDefaults();
}

void TEnvironmentFontControl::WriteChildren(TGsXmlFile& file) const {
  const WideString defaultName = GetDefaultFontName();
  const int defaultSize = GetDefaultFontSize();
  // One difference is enough for the element. An attribute left out of it is filled in by
  // ReadFromTag from the pane's default font.
  if (Font.Name != defaultName || Font.Size != defaultSize) {
    TGsXmlAttributes attributes;
    attributes.WriteString(u"name", Font.Name, defaultName);
    attributes.WriteInteger(u"size", Font.Size, defaultSize);
    file.WriteEmptyTag(u"font", &attributes);
  }
  WriteOptionsElement(file, GetOptionTable(), Options, GetDefaultOptions());
}

void TEnvironmentFontControl::ReadFromTag(TGsXmlTag& tag) {
  TEnvironmentControl::ReadFromTag(tag);
  // The defaults go in first, so that a missing font element or attribute does not leave the value
  // of an earlier load in place.
  Font.Name = GetDefaultFontName();
  Font.Size = GetDefaultFontSize();
  if (TGsXmlTag* font = tag.FindTag(u"font")) {
    Font.Name = font->Attributes.ReadString(u"name", Font.Name);
    Font.Size = font->Attributes.ReadInteger(u"size", Font.Size);
  }
  Options = ReadOptionsElement(tag, GetOptionTable(), GetDefaultOptions());
}

// ---------------------------------------------------------------------------
// Panes

WideString TEnvironmentTree::GetCaption() const { return LoadResString(SEnvTreeCaption); }

// From another kind of font pane, such as the grid's settings, this takes the focus, font and
// options but leaves Width as it was.
void TEnvironmentTree::Assign(const TGsObject& source) {
  TEnvironmentFontControl::Assign(source);
  if (auto* s = dynamic_cast<const TEnvironmentTree*>(&source)) Width = s->Width;
}

bool TEnvironmentTree::IsEqual(const TGsObject& other) const {
  auto* o = dynamic_cast<const TEnvironmentTree*>(&other);
  return o && TEnvironmentFontControl::IsEqual(other) && o->Width == Width;
}

void TEnvironmentTree::SetDefaults() {
  TEnvironmentFontControl::SetDefaults();
  // The same share that TDocumentTree starts with in widthPercent_. The number is repeated in
  // WriteAttributes and ReadFromTag, and all of them have to change together.
  Width = 25;
}

void TEnvironmentTree::WriteAttributes(TGsXmlAttributes& attributes) const {
  TEnvironmentFontControl::WriteAttributes(attributes);
  attributes.WriteInteger(u"width", Width, 25);
}

void TEnvironmentTree::ReadFromTag(TGsXmlTag& tag) {
  TEnvironmentFontControl::ReadFromTag(tag);
  Width = tag.Attributes.ReadInteger(u"width", 25);
}

void TEnvironmentEdit::Assign(const TGsObject& source) {
  TEnvironmentControl::Assign(source);
  if (auto* s = dynamic_cast<const TEnvironmentEdit*>(&source)) Height = s->Height;
}

bool TEnvironmentEdit::IsEqual(const TGsObject& other) const {
  auto* o = dynamic_cast<const TEnvironmentEdit*>(&other);
  return o && TEnvironmentControl::IsEqual(other) && o->Height == Height;
}

void TEnvironmentEdit::SetDefaults() {
  TEnvironmentControl::SetDefaults();
  Height = 75;
}

void TEnvironmentEdit::WriteAttributes(TGsXmlAttributes& attributes) const {
  TEnvironmentControl::WriteAttributes(attributes);
  // Written whenever it is not 0, though it reads back as 75 when missing.
  attributes.WriteInteger(u"height", Height, 0);
}

void TEnvironmentEdit::ReadFromTag(TGsXmlTag& tag) {
  TEnvironmentControl::ReadFromTag(tag);
  Height = tag.Attributes.ReadInteger(u"height", 75);
}

WideString TEnvironmentGrid::GetCaption() const { return LoadResString(SEnvGridCaption); }

void TEnvironmentGrid::Assign(const TGsObject& source) {
  TEnvironmentFontControl::Assign(source);
  if (auto* s = dynamic_cast<const TEnvironmentGrid*>(&source)) {
    LongThreshold = s->LongThreshold;
    SearchParams.Assign(s->SearchParams);
  }
}

bool TEnvironmentGrid::IsEqual(const TGsObject& other) const {
  auto* o = dynamic_cast<const TEnvironmentGrid*>(&other);
  return o && TEnvironmentFontControl::IsEqual(other) && o->LongThreshold == LongThreshold &&
         o->SearchParams.IsEqual(SearchParams);
}

void TEnvironmentGrid::SetDefaults() {
  TEnvironmentFontControl::SetDefaults();
  LongThreshold = 30;
  SearchParams.SetDefaults();
}

void TEnvironmentGrid::WriteAttributes(TGsXmlAttributes& attributes) const {
  TEnvironmentFontControl::WriteAttributes(attributes);
  // The key's spelling is part of the file format and is repeated in ReadFromTag; changing it
  // would make stored thresholds read as 30.
  attributes.WriteInteger(u"longtreshold", LongThreshold, 30);
}

void TEnvironmentGrid::WriteChildren(TGsXmlFile& file) const {
  TEnvironmentFontControl::WriteChildren(file);
  // Written only when it differs from fresh settings.
  if (!SearchParams.IsEqual(TGridSearchParams())) SearchParams.WriteToXml(file, u"searchparams");
}

void TEnvironmentGrid::ReadFromTag(TGsXmlTag& tag) {
  TEnvironmentFontControl::ReadFromTag(tag);
  LongThreshold = tag.Attributes.ReadInteger(u"longtreshold", 30);
  // WriteChildren leaves the element out for fresh search settings, so they are reset before it is
  // looked up. Otherwise the search settings held before the load would stay.
  SearchParams.SetDefaults();
  if (TGsXmlTag* params = tag.FindTag(u"searchparams")) SearchParams.ReadFromTag(*params);
}

// Captions are looked up on each call, unlike the option labels, which stay as loaded until
// ReloadViewOptionLabels runs.
WideString TEnvironmentTaskView::GetCaption() const { return LoadResString(SEnvLogCaption); }
WideString TEnvironmentValidateView::GetCaption() const { return LoadResString(SEnvValidateCaption); }
WideString TEnvironmentStatusView::GetCaption() const { return LoadResString(SEnvStatusCaption); }
WideString TEnvironmentNodeView::GetCaption() const { return LoadResString(SEnvNodeCaption); }

void TEnvironmentPage::Assign(const TGsObject& source) {
  TEnvironmentControl::Assign(source);
  if (auto* s = dynamic_cast<const TEnvironmentPage*>(&source)) {
    Height = s->Height;
    Mode = s->Mode;
    Visible = s->Visible;
    TaskView.Assign(s->TaskView);
    ValidateView.Assign(s->ValidateView);
    StatusView.Assign(s->StatusView);
    NodeView.Assign(s->NodeView);
  }
}

bool TEnvironmentPage::IsEqual(const TGsObject& other) const {
  auto* o = dynamic_cast<const TEnvironmentPage*>(&other);
  return o && TEnvironmentControl::IsEqual(other) && o->Height == Height && o->Mode == Mode &&
         o->Visible == Visible && TaskView.IsEqual(o->TaskView) && ValidateView.IsEqual(o->ValidateView) &&
         StatusView.IsEqual(o->StatusView) && NodeView.IsEqual(o->NodeView);
}

void TEnvironmentPage::SetDefaults() {
  TEnvironmentControl::SetDefaults();
  Height = 20;
  Mode = pmTask;
  Visible = true;
  TaskView.SetDefaults();
  ValidateView.SetDefaults();
  StatusView.SetDefaults();
  NodeView.SetDefaults();
}

void TEnvironmentPage::WriteAttributes(TGsXmlAttributes& attributes) const {
  TEnvironmentControl::WriteAttributes(attributes);
  // Mode is used as an index without a check, so it has to be one of the four page modes.
  // ReadFromTag keeps to this by turning unknown names and numbers into pmTask.
  attributes.WriteString(u"mode", kPageModeNames[Mode], kPageModeNames[pmTask]);
  attributes.WriteInteger(u"height", Height, 20);
  attributes.WriteBoolean(u"visible", Visible, true);
}

void TEnvironmentPage::WriteChildren(TGsXmlFile& file) const {
  if (!TaskView.IsDefault()) TaskView.WriteToXml(file, u"taskview");
  if (!ValidateView.IsDefault()) ValidateView.WriteToXml(file, u"validateview");
  if (!StatusView.IsDefault()) StatusView.WriteToXml(file, u"statusview");
  if (!NodeView.IsDefault()) NodeView.WriteToXml(file, u"nodeview");
}

void TEnvironmentPage::ReadFromTag(TGsXmlTag& tag) {
  TEnvironmentControl::ReadFromTag(tag);
  Mode = static_cast<TPageMode>(ReadNamedEnum(tag.Attributes, u"mode", kPageModeNames, 4, pmTask));
  Height = tag.Attributes.ReadInteger(u"height", 20);
  Visible = tag.Attributes.ReadBoolean(u"visible", true);
  TaskView.LoadFromChildTag(&tag, u"taskview");
  ValidateView.LoadFromChildTag(&tag, u"validateview");
  StatusView.LoadFromChildTag(&tag, u"statusview");
  NodeView.LoadFromChildTag(&tag, u"nodeview");
}

// ---------------------------------------------------------------------------
// TEnvironmentGraphSettings

void TEnvironmentGraphSettings::Assign(const TGsObject& source) {
  if (auto* s = dynamic_cast<const TEnvironmentGraphSettings*>(&source)) Values = s->Values;
}

// Assign copies Values as a whole, but the comparison names each field, so a field added to
// TEnvironmentGraph has to be added here as well.
bool TEnvironmentGraphSettings::IsEqual(const TGsObject& other) const {
  auto* o = dynamic_cast<const TEnvironmentGraphSettings*>(&other);
  return o && o->Values.Options == Values.Options &&
         o->Values.TranslatedBoundsLowColor == Values.TranslatedBoundsLowColor &&
         o->Values.TranslatedBoundsHighColor == Values.TranslatedBoundsHighColor &&
         o->Values.UntranslatedFontColor == Values.UntranslatedFontColor && o->Values.Grid == Values.Grid;
}

void TEnvironmentGraphSettings::SetDefaults() { Values = TEnvironmentGraph{}; }

void TEnvironmentGraphSettings::WriteAttributes(TGsXmlAttributes& attributes) const {
  // The defaults are given as color names here and as the constants clBlue and clRed in
  // ReadFromTag; change them as pairs.
  attributes.WriteString(u"translatedboundslowcolor", ColorToString(Values.TranslatedBoundsLowColor), u"clBlue");
  attributes.WriteString(u"translatedboundshighcolor", ColorToString(Values.TranslatedBoundsHighColor), u"clRed");
  attributes.WriteString(u"untranslatedfontcolor", ColorToString(Values.UntranslatedFontColor), u"clRed");
}

void TEnvironmentGraphSettings::WriteChildren(TGsXmlFile& file) const {
  WriteOptionsElement(file, GraphOptionTable, Values.Options, TEnvironmentGraph::kDefaultOptions);
  const TGraphGrid fresh;
  // A grid that differs only in being visible gets an element with that one difference; the
  // missing snap and steps read back as true and 8.
  if (!(Values.Grid == fresh)) {
    TGsXmlAttributes attributes;
    attributes.WriteBoolean(u"visible", Values.Grid.Visible, false);
    attributes.WriteBoolean(u"snap", Values.Grid.Snap, true);
    attributes.WriteInteger(u"cx", Values.Grid.HorzSpacing, 8);
    attributes.WriteInteger(u"cy", Values.Grid.VertSpacing, 8);
    file.WriteEmptyTag(u"grid", &attributes);
  }
}

void TEnvironmentGraphSettings::ReadFromTag(TGsXmlTag& tag) {
  Values.TranslatedBoundsLowColor = ReadColor(tag.Attributes, u"translatedboundslowcolor", clBlue);
  Values.TranslatedBoundsHighColor = ReadColor(tag.Attributes, u"translatedboundshighcolor", clRed);
  Values.UntranslatedFontColor = ReadColor(tag.Attributes, u"untranslatedfontcolor", clRed);
  // Without its element the grid is a fresh one: it is written only when it
  // differs from one.
  Values.Grid = TGraphGrid{};
  if (TGsXmlTag* grid = tag.FindTag(u"grid")) {
    const TGsXmlAttributes& a = grid->Attributes;
    Values.Grid.Visible = a.ReadBoolean(u"visible", false);
    Values.Grid.Snap = a.ReadBoolean(u"snap", true);
    // A step that is not a number reads as 0, which switches that axis off.
    auto step = [&a](std::u16string_view key) {
      const TGsXmlAttribute* attribute = a.Find(key);
      if (!attribute) return 8;
      const WideString v = attribute->Value;
      // Nine digits at most keep n within an int. "12" gives 12, while "-4", an empty value and a
      // ten-digit number give 0; only a missing attribute gives 8.
      if (v.empty() || v.size() > 9 || v.find_first_not_of(u"0123456789") != WideString::npos) return 0;
      int n = 0;
      for (char16_t c : v) n = n * 10 + (c - u'0');
      return n;
    };
    Values.Grid.HorzSpacing = step(u"cx");
    Values.Grid.VertSpacing = step(u"cy");
  }
  Values.Options = ReadOptionsElement(tag, GraphOptionTable, TEnvironmentGraph::kDefaultOptions);
}

// ---------------------------------------------------------------------------
// TEnvironment

TEnvironment::TEnvironment() : fontControls_{&Tree, &Grid, &Page.TaskView, &Page.ValidateView, &Page.StatusView} {}

// One edge outside is enough, but touching the border is not: on a screen 1920 wide a right edge
// of 1920 still fits and 1921 does not.
bool TEnvironment::IsOffScreen(int screenWidth, int screenHeight) const {
  return Left < 0 || GetRight() > screenWidth || Top < 0 || GetBottom() > screenHeight;
}

// fontControls_ is left out on purpose of safety: it points at this object's own panes, and copied
// pointers would lead into the source.
void TEnvironment::Assign(const TGsObject& source) {
  auto* s = dynamic_cast<const TEnvironment*>(&source);
  if (!s) return;
  Restore = s->Restore;
  WindowState = s->WindowState;
  Left = s->Left;
  Top = s->Top;
  Width = s->Width;
  Height = s->Height;
  ToolBar = s->ToolBar;
  StatusBar = s->StatusBar;
  Tree.Assign(s->Tree);
  Edit.Assign(s->Edit);
  Grid.Assign(s->Grid);
  Page.Assign(s->Page);
  Graph.Assign(s->Graph);
}

bool TEnvironment::IsEqual(const TGsObject& other) const {
  auto* o = dynamic_cast<const TEnvironment*>(&other);
  return o && o->Restore == Restore && o->WindowState == WindowState && o->Left == Left && o->Top == Top &&
         o->Width == Width && o->Height == Height && o->ToolBar == ToolBar && o->StatusBar == StatusBar &&
         Tree.IsEqual(o->Tree) && Edit.IsEqual(o->Edit) && Grid.IsEqual(o->Grid) && Page.IsEqual(o->Page) &&
         Graph.IsEqual(o->Graph);
}

void TEnvironment::SetDefaults() {
  Restore = true;
  WindowState = wsNormal;
  Left = Top = Width = Height = 0;
  ToolBar = StatusBar = true;
  Tree.SetDefaults();
  Edit.SetDefaults();
  Grid.SetDefaults();
  Page.SetDefaults();
  Graph.SetDefaults();
}

void TEnvironment::WriteAttributes(TGsXmlAttributes& attributes) const {
  // Added without a default, so it is present in each saved environment. ReadFromTag does not look
  // at it, and it plays no part in IsEqual.
  attributes.AddString(u"version", Format(u"%d.%d.%d", {kProgramVersionMajor, kProgramVersionMinor,
                                                        kProgramVersionBuild}));
  attributes.WriteBoolean(u"restore", Restore, true);
  attributes.WriteString(u"windowstate", kWindowStateNames[WindowState], kWindowStateNames[wsNormal]);
  attributes.WriteInteger(u"left", Left, 0);
  attributes.WriteInteger(u"top", Top, 0);
  attributes.WriteInteger(u"width", Width, 0);
  attributes.WriteInteger(u"height", Height, 0);
  attributes.WriteBoolean(u"toolbar", ToolBar, true);
  attributes.WriteBoolean(u"statusbar", StatusBar, true);
}

void TEnvironment::WriteChildren(TGsXmlFile& file) const {
  // A pane is left out as a whole only when all of it is at the defaults; a single changed value
  // brings its element back.
  if (!Tree.IsDefault()) Tree.WriteToXml(file, u"tree");
  if (!Edit.IsDefault()) Edit.WriteToXml(file, u"edit");
  if (!Grid.IsDefault()) Grid.WriteToXml(file, u"grid");
  if (!Page.IsDefault()) Page.WriteToXml(file, u"page");
  if (!Graph.IsDefault()) Graph.WriteToXml(file, u"graph");
}

void TEnvironment::ReadFromTag(TGsXmlTag& tag) {
  Tree.LoadFromChildTag(&tag, u"tree");
  Edit.LoadFromChildTag(&tag, u"edit");
  Grid.LoadFromChildTag(&tag, u"grid");
  Page.LoadFromChildTag(&tag, u"page");
  Graph.LoadFromChildTag(&tag, u"graph");
  const TGsXmlAttributes& a = tag.Attributes;
  Restore = a.ReadBoolean(u"restore", true);
  WindowState = static_cast<TWindowState>(ReadNamedEnum(a, u"windowstate", kWindowStateNames, 3, wsNormal));
  Left = a.ReadInteger(u"left", 0);
  Top = a.ReadInteger(u"top", 0);
  Width = a.ReadInteger(u"width", 0);
  Height = a.ReadInteger(u"height", 0);
  ToolBar = a.ReadBoolean(u"toolbar", true);
  StatusBar = a.ReadBoolean(u"statusbar", true);
}

std::string TEnvironment::SaveToString() const {
  TGsXmlFile file;
  std::ostringstream out;
  file.BeginWriteStream(out);
  WriteToXml(file);
  // The writing is ended before the text is taken from the stream, so that the string holds the
  // finished document.
  file.EndWrite();
  return out.str();
}

void TEnvironment::LoadFromString(const std::string& xml) {
  TGsXmlFile file;
  file.LoadFromString(xml);
  TGsXmlTag* root = file.Root;
  // Without a Root the first element among the nodes is used; the test of root in the condition
  // ends the search there. If that element is not named environment, the settings stay as they
  // were.
  for (int i = 0; !root && i < file.NodeCount(); ++i)
    if (file.GetNode(i)->Kind == xnElement) root = file.GetNode(i);
  if (root && root->Name == u"environment") ReadFromTag(*root);
}

// ---------------------------------------------------------------------------
// The options' section

void LoadEnvironmentFromOptions(TEnvironment& environment, const TOptions& options) {
  // An empty section leaves the environment as the caller set it up; it is not reset to the
  // defaults.
  if (!options.Environment.HasContent()) return;
  TGsXmlFile file;
  std::ostringstream out;
  file.BeginWriteStream(out);
  // The section is turned into text and parsed again, so both ways of loading share
  // LoadFromString. Its element has to be named environment to be accepted there.
  options.Environment.WriteToXml(file);
  file.EndWrite();
  environment.LoadFromString(out.str());
}

void StoreEnvironmentInOptions(const TEnvironment& environment, TOptions& options) {
  TGsXmlFile file;
  // The way back also goes through text: the settings are saved, parsed into a tag tree, and the
  // section reads itself from the root element. If no element is found, the section keeps its
  // former content.
  file.LoadFromString(environment.SaveToString());
  TGsXmlTag* root = file.Root;
  for (int i = 0; !root && i < file.NodeCount(); ++i)
    if (file.GetNode(i)->Kind == xnElement) root = file.GetNode(i);
  if (root) options.Environment.ReadFromTag(*root);
}

}  // namespace gs
