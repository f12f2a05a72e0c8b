/*
 * Ties the status, priority and input-method enumerations to their identifiers and display names,
 * and implements the two settings objects that use them. A value serves directly as the index into
 * the tables, so their order is part of the contract. Display names are filled during static
 * initialisation and can be loaded again later. TFilter decides which rows pass and remembers the
 * native texts it has met, so its answers can depend on the order of the rows. TImeModes holds one
 * preference per East Asian language and turns it into an input-method mode on request.
 */
#include "foundation/statuses.h"

#include <typeinfo>

#include "foundation/language_strings.h"
#include "platform/resource_string.h"

namespace gs {

// --- identifiers -------------------------------------------------------------

const TGsTypeInfo TranslationStatusType{
    u"TTranslationStatus",
    TGsTypeInfo::kEnumeration,
    {u"tsNotReady", u"tsBestGuess", u"tsAutoTranslated", u"tsTranslated", u"tsQAed", u"tsReady"}};
const TGsTypeInfo TranslationPriorityType{
    u"TTranslationPriority", TGsTypeInfo::kEnumeration, {u"tpLow", u"tpNormal", u"tpHigh"}};
const TGsTypeInfo RowStatusType{
    u"TRowStatus", TGsTypeInfo::kEnumeration, {u"rsNew", u"rsUnused", u"rsInUse", u"rsChanged"}};
const TGsTypeInfo MessageStringType{
    u"TMessageString", TGsTypeInfo::kEnumeration, {u"msAutomatic", u"msYes", u"msNo"}};
const TGsTypeInfo BooleanFilterType{
    u"TBooleanFilter", TGsTypeInfo::kEnumeration, {u"bfBoth", u"bfTrue", u"bfFalse"}};

const TGsTypeInfo ImeModeType{
    u"TGsImeMode",
    TGsTypeInfo::kEnumeration,
    {u"imDefault", u"imInherit", u"imNone", u"imOn", u"imOff", u"imDisable", u"imAlphaFull",
     u"imAlphaHalf", u"imChinese", u"imHiragana", u"imKatakanaFull", u"imKatakanaHalf",
     u"imHangulFull", u"imHangulHalf"}};
const TGsTypeInfo ReadingOrderType{
    u"TReadingOrder",
    TGsTypeInfo::kEnumeration,
    {u"rorDefault", u"rorInherit", u"rorLeftToRight", u"rorRightToLeft"}};
// ReadPreference takes the number of identifiers as the upper limit and casts the number it read
// to the enumeration, so this list and the Japanese and Korean ones must be complete and in
// enumerator order.
const TGsTypeInfo ChineseImeType{
    u"TChineseIme",
    TGsTypeInfo::kEnumeration,
    {u"ciIgnore", u"ciInherit", u"ciNone", u"ciOn", u"ciOff", u"ciDisable", u"ciChinese"}};
const TGsTypeInfo JapaneseImeType{
    u"TJapaneseIme",
    TGsTypeInfo::kEnumeration,
    {u"jiIgnore", u"jiInherit", u"jiNone", u"jiOn", u"jiOff", u"jiDisable", u"jiHiragana",
     u"jiKatakanaFull", u"jiKatakanaHalf", u"jiAlphaFull", u"jiAlphaHalf"}};
const TGsTypeInfo KoreanImeType{
    u"TKoreanIme",
    TGsTypeInfo::kEnumeration,
    {u"kiIgnore", u"kiInherit", u"kiNone", u"kiOn", u"kiOff", u"kiDisable", u"kiHangulFull",
     u"kiHangulHalf", u"kiAlphaFull", u"kiAlphaHalf"}};

// --- display names -------------------------------------------------------------

namespace {

// Pointers instead of loaded texts, so that LoadNames can fetch the wording anew each time. The
// order is that of the enumerators. Because the size is spelled out, a forgotten entry would
// compile as a null pointer, which LoadNames would dereference.
const ResourceString* const kTranslationStatusTexts[6] = {
    &STranslationStatusNotReady,   &STranslationStatusBestGuess, &STranslationStatusAutoTranslated,
    &STranslationStatusTranslated, &STranslationStatusQAed,      &STranslationStatusReady};
const ResourceString* const kPriorityTexts[3] = {&STranslationPriorityLow, &STranslationPriorityNormal,
                                                 &STranslationPriorityHigh};
const ResourceString* const kRowStatusTexts[4] = {&SRowStatusNew, &SRowStatusUnused, &SRowStatusInUse,
                                                  &SRowStatusChanged};
const ResourceString* const kMessageStringTexts[3] = {&SMessageStringAutomatic, &SMessageStringYes,
                                                      &SMessageStringNo};

// Inherit, the second value, is displayed with the "Parent" text, here and in the four tables
// below.
const ResourceString* const kImeModeTexts[14] = {
    &SImeModeDefault,      &SImeModeParent,        &SImeModeNone,          &SImeModeOn,
    &SImeModeOff,          &SImeModeDisable,       &SImeModeAlphanumericFull,
    &SImeModeAlphanumericHalf, &SImeModeChinese,   &SImeModeHiragana,      &SImeModeKatakanaFull,
    &SImeModeKatakanaHalf, &SImeModeHangulFull,    &SImeModeHangulHalf};
const ResourceString* const kReadingOrderTexts[4] = {&SReadingOrderDefault, &SReadingOrderParent,
                                                     &SReadingOrderLeftToRight, &SReadingOrderRightToLeft};
// The first entry of this and the next two tables belongs to the Ignore value and reads "do not
// localize"; the ...ImeToMode functions report localize = false for the same value.
const ResourceString* const kChineseImeTexts[7] = {&SChineseImeDoNotLocalize, &SChineseImeParent,
                                                   &SChineseImeNone,          &SChineseImeOn,
                                                   &SChineseImeOff,           &SChineseImeDisable,
                                                   &SChineseImeChinese};
const ResourceString* const kJapaneseImeTexts[11] = {
    &SJapaneseImeDoNotLocalize, &SJapaneseImeParent,       &SJapaneseImeNone,
    &SJapaneseImeOn,            &SJapaneseImeOff,          &SJapaneseImeDisable,
    &SJapaneseImeHiragana,      &SJapaneseImeKatakanaFull, &SJapaneseImeKatakanaHalf,
    &SJapaneseImeAlphanumericFull, &SJapaneseImeAlphanumericHalf};
const ResourceString* const kKoreanImeTexts[10] = {
    &SKoreanImeDoNotLocalize, &SKoreanImeParent,     &SKoreanImeNone,       &SKoreanImeOn,
    &SKoreanImeOff,           &SKoreanImeDisable,    &SKoreanImeHangulFull, &SKoreanImeHangulHalf,
    &SKoreanImeAlphanumericFull, &SKoreanImeAlphanumericHalf};

// N is deduced from both arguments, so a name array and a text table of different lengths do not
// compile together.
template <std::size_t N>
void LoadNames(std::array<WideString, N>& names, const ResourceString* const (&texts)[N]) {
  for (std::size_t i = 0; i < N; ++i) names[i] = LoadResString(*texts[i]);
}

// Returns the filled array by value, so that the globals below can be initialised in their
// definitions.
template <std::size_t N>
std::array<WideString, N> Loaded(const ResourceString* const (&texts)[N]) {
  std::array<WideString, N> names;
  LoadNames(names, texts);
  return names;
}

// Later loads overwrite these arrays in place, so references handed out by the accessors stay
// valid and show the new texts.
std::array<WideString, 14> gImeModeNames = Loaded(kImeModeTexts);
std::array<WideString, 4> gReadingOrderNames = Loaded(kReadingOrderTexts);
std::array<WideString, 7> gChineseImeNames = Loaded(kChineseImeTexts);
std::array<WideString, 11> gJapaneseImeNames = Loaded(kJapaneseImeTexts);
std::array<WideString, 10> gKoreanImeNames = Loaded(kKoreanImeTexts);

}  // namespace

std::array<WideString, 6> TranslationStatusNames = Loaded(kTranslationStatusTexts);
std::array<WideString, 3> TranslationPriorityNames = Loaded(kPriorityTexts);
std::array<WideString, 4> RowStatusNames = Loaded(kRowStatusTexts);
std::array<WideString, 3> MessageStringNames = Loaded(kMessageStringTexts);

// Fetches all four sets again and thereby discards names given through the Set...Name functions.
void LoadDataTypeNames() {
  LoadNames(TranslationStatusNames, kTranslationStatusTexts);
  LoadNames(TranslationPriorityNames, kPriorityTexts);
  LoadNames(RowStatusNames, kRowStatusTexts);
  LoadNames(MessageStringNames, kMessageStringTexts);
}

// A value past the end of the table is ignored; the three setters below do the same.
void SetTranslationStatusName(TTranslationStatus value, const WideString& text) {
  if (value < TranslationStatusNames.size()) TranslationStatusNames[value] = text;
}
void SetTranslationPriorityName(TTranslationPriority value, const WideString& text) {
  if (value < TranslationPriorityNames.size()) TranslationPriorityNames[value] = text;
}
void SetRowStatusName(TRowStatus value, const WideString& text) {
  if (value < RowStatusNames.size()) RowStatusNames[value] = text;
}
void SetMessageStringName(TMessageString value, const WideString& text) {
  if (value < MessageStringNames.size()) MessageStringNames[value] = text;
}

// Appends without clearing the list first. Each entry carries the status as its number, so the
// choice can be turned back into a status whatever the displayed text is.
void FillTranslationStatusList(std::vector<TGsNamedValue>& strings) {
  for (int i = 0; i < 6; ++i) strings.push_back({TranslationStatusNames[i], i});
}

const std::array<WideString, 14>& ImeModeNames() { return gImeModeNames; }
const std::array<WideString, 4>& ReadingOrderNames() { return gReadingOrderNames; }
const std::array<WideString, 7>& ChineseImeNames() { return gChineseImeNames; }
const std::array<WideString, 11>& JapaneseImeNames() { return gJapaneseImeNames; }
const std::array<WideString, 10>& KoreanImeNames() { return gKoreanImeNames; }

// Refreshes all five sets, the reading orders included, not just the input-method modes.
void LoadImeModeNames() {
  LoadNames(gImeModeNames, kImeModeTexts);
  LoadNames(gReadingOrderNames, kReadingOrderTexts);
  LoadNames(gChineseImeNames, kChineseImeTexts);
  LoadNames(gJapaneseImeNames, kJapaneseImeTexts);
  LoadNames(gKoreanImeNames, kKoreanImeTexts);
}

// --- row-status pictures -------------------------------------------------------------

std::optional<TGsRowStatusPicture> RowStatusPicture(TRowStatus status) {
  struct Colours {
    TGsColor shadow, highlight, fill;
  };
  Colours c;
  switch (status) {
    case rsNew:
      c = {RgbColor(96, 96, 0), RgbColor(255, 255, 0), RgbColor(128, 128, 0)};
      break;
    case rsUnused:
      c = {RgbColor(0, 0, 96), RgbColor(0, 0, 255), RgbColor(0, 0, 128)};
      break;
    case rsChanged:
      // The other two pictures shade a single hue; this one mixes red, green and blue.
      c = {RgbColor(255, 0, 0), RgbColor(0, 128, 0), RgbColor(0, 0, 128)};
      break;
    // Rows in use end here as well: they have no picture, and DrawRowStatusBitmap then draws
    // nothing.
    default:
      return std::nullopt;
  }
  // A small disc of 4 by 4 pixels, with H highlight, S shadow, F fill and a dot for unset: row 0
  // is ".HS.", row 1 "HFFS", row 2 "SFFS", row 3 ".SS.".
  TGsRowStatusPicture picture;
  // Takes x before y, while the array is indexed by row first.
  auto set = [&](int x, int y, TGsColor colour) { picture.Pixels[y][x] = colour; };
  set(1, 0, c.highlight);
  set(0, 1, c.highlight);
  for (auto [x, y] : {std::pair{2, 0}, {0, 2}, {3, 1}, {3, 2}, {1, 3}, {2, 3}}) set(x, y, c.shadow);
  for (int y = 1; y <= 2; ++y)
    for (int x = 1; x <= 2; ++x) set(x, y, c.fill);
  return picture;
}

void DrawRowStatusBitmap(TCanvas& canvas, int x, int y, TRowStatus status) {
  std::optional<TGsRowStatusPicture> picture = RowStatusPicture(status);
  if (!picture) return;
  // Unset pixels, the four corners, are skipped, so the canvas background shows through there.
  for (int py = 0; py < TGsRowStatusPicture::kSize; ++py)
    for (int px = 0; px < TGsRowStatusPicture::kSize; ++px)
      if (picture->Pixels[py][px])
        canvas.SetPixel(x + px, y + py, static_cast<TColor>(*picture->Pixels[py][px]));
}

// --- the row filter --------------------------------------------------------------------

namespace {

struct StatusAttribute {
  const char16_t* name;
  TTranslationStatus status;
};
// Writing and reading both walk this table, so a status gets its attribute by an entry here alone.
// The names are what stored filters contain; a renamed one would no longer be found in them.
const StatusAttribute kStatusAttributes[6] = {
    {u"notready", tsNotReady},     {u"bestguess", tsBestGuess}, {u"autotranslated", tsAutoTranslated},
    {u"translated", tsTranslated}, {u"qaed", tsQAed},           {u"ready", tsReady}};

struct RowStatusAttribute {
  const char16_t* name;
  TRowStatus status;
  // The value assumed when the attribute is absent. It must agree with SetDefaults, or a filter
  // read from a tag without attributes would differ from a default one.
  bool def;
};
const RowStatusAttribute kRowStatusAttributes[4] = {
    {u"new", rsNew, true}, {u"inuse", rsInUse, true}, {u"changed", rsChanged, true}, {u"unused", rsUnused, false}};

}  // namespace

TFilter::TFilter() = default;

// Copies the settings only. SeenNatives, the memory of the rows met so far, stays as it is in the
// target.
void TFilter::Assign(const TGsObject& source) {
  const TFilter& s = GsCast<TFilter>(source);
  Statuses = s.Statuses;
  RowStatuses = s.RowStatuses;
  DoNotTranslate = s.DoNotTranslate;
  Duplicates = s.Duplicates;
}

// Compares the same four settings that Assign copies; two filters that have seen different rows
// can still be equal.
bool TFilter::IsEqual(const TGsObject& other) const {
  const TFilter* o = dynamic_cast<const TFilter*>(&other);
  return o && Statuses == o->Statuses && RowStatuses == o->RowStatuses &&
         DoNotTranslate == o->DoNotTranslate && Duplicates == o->Duplicates;
}

void TFilter::SetDefaults() {
  // Also forgets the native texts seen, so the next row of each text counts as its first again.
  SeenNatives.clear();
  Statuses = kAllTranslationStatuses;
  RowStatuses = TRowStatuses{rsNew, rsInUse, rsChanged};
  DoNotTranslate = false;
  Duplicates = 0;
}

WideString TFilter::GetTagName() const { return u"filter"; }

// Duplicates is not asked, because it can only drop rows and never lets one in.
bool TFilter::IsEmpty() const { return Statuses.Empty() && RowStatuses.Empty() && !DoNotTranslate; }

// Tests the row status, then whether a disabled row is wanted, then repeats; the translation
// statuses play no part here. With record false the same question can be asked without changing
// what counts as seen.
bool TFilter::PassesRow(const TRowFacts& row, bool record) {
  if (!RowStatuses.Has(row.Status)) return false;
  if (!row.Enabled && !DoNotTranslate) return false;
  if (row.IsString) {
    // With Duplicates 0 repeats pass. With 2 each repeat is dropped, and with 1 a repeat passes
    // only if it has customized properties. For two plain rows "OK" recorded in turn, the first
    // passes and the second is dropped under both 1 and 2.
    if (Duplicates != 0 && IsSeen(row.Native)) {
      if (Duplicates == 2) return false;
      if (Duplicates == 1 && !row.HasCustomizedProperties) return false;
    }
    // Must come after the test above, or a row would count as its own repeat. Rows refused earlier
    // never get here, so a hidden row does not make a later visible one a duplicate.
    if (record) AddSeen(row.Native);
  }
  return true;
}

// The defaults passed here have to match those in ReadFromAttributes, so that an attribute equal
// to its default means the same whether it is present or absent.
void TFilter::WriteAttributes(TGsXmlAttributes& attributes) const {
  for (const StatusAttribute& a : kStatusAttributes)
    attributes.WriteBoolean(a.name, Statuses.Has(a.status), true);
  for (const RowStatusAttribute& a : kRowStatusAttributes)
    attributes.WriteBoolean(a.name, RowStatuses.Has(a.status), a.def);
  attributes.WriteBoolean(u"donottranslate", DoNotTranslate, false);
  attributes.WriteInteger(u"duplicates", Duplicates, 0);
}

void TFilter::ReadFromAttributes(const TGsXmlAttributes& attributes) {
  // The loop only includes, so the set has to start empty; otherwise a status switched off in the
  // tag would survive from the earlier settings. The same holds for RowStatuses.
  Statuses = TTranslationStatuses{};
  for (const StatusAttribute& a : kStatusAttributes)
    if (attributes.ReadBoolean(a.name, true)) Statuses.Include(a.status);
  RowStatuses = TRowStatuses{};
  for (const RowStatusAttribute& a : kRowStatusAttributes)
    if (attributes.ReadBoolean(a.name, a.def)) RowStatuses.Include(a.status);
  DoNotTranslate = attributes.ReadBoolean(u"donottranslate", false);
  int duplicates = attributes.ReadInteger(u"duplicates", 0);
  // The range is checked on the int before narrowing: 258 would otherwise turn into 2. Anything
  // outside 0 to 2 switches the duplicate test off.
  Duplicates = static_cast<std::uint8_t>(duplicates >= 0 && duplicates <= 2 ? duplicates : 0);
}

// --- input-method modes --------------------------------------------------------------

void ChineseImeToMode(TChineseIme preference, TGsImeMode& mode, bool& localize) {
  // Indexed by the preference. The last one, ciChinese, gives imOn just as ciOn does, not
  // imChinese.
  static const TGsImeMode kModes[7] = {imDefault, imInherit, imNone, imOn, imOff, imDisable, imOn};
  mode = preference < 7 ? kModes[preference] : imDefault;
  // For ciIgnore and for values past the table the mode is set to imDefault but localize is false,
  // so callers must look at localize before using the mode.
  localize = preference != ciIgnore && preference < 7;
}

void JapaneseImeToMode(TJapaneseIme preference, TGsImeMode& mode, bool& localize) {
  // A table is needed because the two enumerations differ in order: the alphanumeric modes come
  // last among the Japanese preferences but before the kana modes in TGsImeMode.
  static const TGsImeMode kModes[11] = {imDefault,      imInherit,      imNone,      imOn,
                                        imOff,          imDisable,      imHiragana,  imKatakanaFull,
                                        imKatakanaHalf, imAlphaFull,    imAlphaHalf};
  mode = preference < 11 ? kModes[preference] : imDefault;
  localize = preference != jiIgnore && preference < 11;
}

void KoreanImeToMode(TKoreanIme preference, TGsImeMode& mode, bool& localize) {
  // The first six entries agree in number with TGsImeMode, the rest do not: kiHangulFull is 6,
  // imHangulFull is 12.
  static const TGsImeMode kModes[10] = {imDefault, imInherit,    imNone,       imOn,        imOff,
                                        imDisable, imHangulFull, imHangulHalf, imAlphaFull, imAlphaHalf};
  mode = preference < 10 ? kModes[preference] : imDefault;
  localize = preference != kiIgnore && preference < 10;
}

WideString TImeModes::GetTagName() const { return u"ime"; }

// With each preference at Ignore, ModeForLanguage returns false for every language.
void TImeModes::SetDefaults() {
  Simplified = ciIgnore;
  Traditional = ciIgnore;
  Japanese = jiIgnore;
  Korean = kiIgnore;
}

void TImeModes::Assign(const TGsObject& source) {
  const TImeModes& s = GsCast<TImeModes>(source);
  Simplified = s.Simplified;
  Traditional = s.Traditional;
  Japanese = s.Japanese;
  Korean = s.Korean;
}

bool TImeModes::IsEqual(const TGsObject& other) const {
  const TImeModes* o = dynamic_cast<const TImeModes*>(&other);
  // The cast alone would accept a derived class; comparing typeid demands exactly the same class
  // on both sides.
  return o && typeid(*o) == typeid(*this) && Simplified == o->Simplified &&
         Traditional == o->Traditional && Japanese == o->Japanese && Korean == o->Korean;
}

// True when the language has a preference to apply. Codes are compared whole, so only "zh", "ja"
// and "ko" match; for other codes the result is false and mode keeps the caller's value. For
// Chinese, script 8 selects Simplified and every other script Traditional.
bool TImeModes::ModeForLanguage(const AnsiString& languageCode, std::uint8_t script, TGsImeMode& mode) const {
  bool localize = false;
  if (languageCode == "zh")
    ChineseImeToMode(script == 8 ? Simplified : Traditional, mode, localize);
  else if (languageCode == "ja")
    JapaneseImeToMode(Japanese, mode, localize);
  else if (languageCode == "ko")
    KoreanImeToMode(Korean, mode, localize);
  return localize;
}

namespace {

// The current value stays when the attribute is absent or out of range.
template <class E>
E ReadPreference(const TGsXmlAttributes& attributes, const char16_t* name, const TGsTypeInfo& type, E current) {
  // The fallback of -1 lies outside each enumeration, so an absent attribute can be told from a
  // stored 0, which is the Ignore value.
  int value = attributes.ReadEnum(name, -1, &type);
  if (value < 0 || value >= static_cast<int>(type.Identifiers.size())) return current;
  return static_cast<E>(value);
}

}  // namespace

// The 0 passed as the default is the Ignore value, the one SetDefaults assigns.
void TImeModes::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteEnum(u"simplified", Simplified, &ChineseImeType, 0);
  attributes.WriteEnum(u"traditional", Traditional, &ChineseImeType, 0);
  attributes.WriteEnum(u"japanese", Japanese, &JapaneseImeType, 0);
  attributes.WriteEnum(u"korean", Korean, &KoreanImeType, 0);
}

// Preferences not given in the tag keep their present values, unlike in TFilter, so SetDefaults
// must run first when an object is reused and nothing old may remain.
void TImeModes::ReadFromAttributes(const TGsXmlAttributes& attributes) {
  Simplified = ReadPreference(attributes, u"simplified", ChineseImeType, Simplified);
  Traditional = ReadPreference(attributes, u"traditional", ChineseImeType, Traditional);
  Japanese = ReadPreference(attributes, u"japanese", JapaneseImeType, Japanese);
  Korean = ReadPreference(attributes, u"korean", KoreanImeType, Korean);
}

}  // namespace gs
