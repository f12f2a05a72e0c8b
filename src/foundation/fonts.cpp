/*
 * Implements fonts as values: a name with a size, a value font that adds colour, style and a size
 * unit and can be written as text in two forms, and a font per purpose and script, gathered in
 * sets with one font for each script. Default names and sizes come from a constant table; for the
 * display purpose the name is then checked against the fonts the text renderer lists. Fonts go to
 * and from XML through WriteAttributes and ReadFromTag, each class handling its own attributes and
 * calling its base for the rest. The name, size, style and colour setters report through OnChange,
 * while Assign and Clear write the fields silently. In a purpose font, Changed is a flag instead,
 * and the sets use it to decide what is written.
 */
#include "foundation/fonts.h"

#include <charconv>
#include <cmath>

#include "foundation/font_strings.h"
#include "foundation/language_tables.h"
#include "foundation/string_utils.h"
#include "foundation/text_renderers.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// The position is the SizeUnit value, and the cases in ExactSizeToPoints and PointsToSize use the
// same numbers, so a reordering has to be made in all three.
constexpr std::array<const char16_t*, kSizeUnitCount> kSizeUnits{u"pt", u"px", u"mm", u"in", u"world", u"doc"};

// Indexed by TFontPurpose and written to XML by PurposeName. If a name changed, files holding the
// old one would read back as fpDisplay.
constexpr std::array<const char16_t*, kFontPurposeCount> kPurposeNames{
    u"fpDisplay", u"fpWindows", u"fpCe",       u"fpNet",       u"fpNetVcl", u"fpVcl",
    u"fpPalm",    u"fpSeries60", u"fpSeries80", u"fpSeries90", u"fpUiq"};

// Indexed by TFontChange; the names are also the values of the "change" attribute.
constexpr std::array<const char16_t*, 4> kFontChangeNames{u"fcNone", u"fcExactMatch", u"fcNameMatch", u"fcAll"};

// Style names of the XML attribute and of SetStyleText, and of the text form.
constexpr std::array<const char16_t*, 4> kStyleNames{u"Bold", u"Italic", u"Underline", u"StrikeOut"};
// Differs from kStyleNames only in the small 'o' of "Strikeout". Both follow the order of
// TFontStyle, because StyleIndex results are cast to it.
constexpr std::array<const char16_t*, 4> kStyleTextNames{u"Bold", u"Italic", u"Underline", u"Strikeout"};

constexpr TFontData kNone{u"", 0};

// One row: display, Windows/CE/VCL, .NET, VCL for .NET, Palm; the Symbian
// purposes have no defaults.
constexpr TFontsData Row(TGsScriptIndex script, std::uint32_t codePage, TFontData display, TFontData windows,
                         TFontData net, TFontData netVcl, TFontData palm) {
  // The slots stand in the order of kPurposeNames. The Windows font fills 1, 2 and 5, the places
  // of fpWindows, fpCe and fpVcl.
  return TFontsData{script, codePage, {display, windows, windows, net, netVcl, windows, palm, kNone, kNone, kNone, kNone}};
}

constexpr TFontData kArial10{u"Arial", 10};
constexpr TFontData kMsSansSerif8{u"MS Sans Serif", 8};
constexpr TFontData kMicrosoftSansSerif8{u"Microsoft Sans Serif", 8};
constexpr TFontData kTahoma8{u"Tahoma", 8};

constexpr TFontsData WesternRow(TGsScriptIndex script, std::uint32_t codePage) {
  return Row(script, codePage, kArial10, kMsSansSerif8, kMicrosoftSansSerif8, kTahoma8, {u"PalmText9B", 8});
}
constexpr TFontsData IndicRow(TGsScriptIndex script) {
  return Row(script, 0, kArial10, kMsSansSerif8, kMicrosoftSansSerif8, kTahoma8, kMsSansSerif8);
}
constexpr TFontsData EastAsianRow(TGsScriptIndex script, std::uint32_t codePage, TFontData display,
                                  const char16_t* name) {
  // The same font serves every purpose but the display one, at 9 points, and at 8 for Palm.
  return Row(script, codePage, display, {name, 9}, {name, 9}, {name, 9}, {name, 8});
}
constexpr TFontsData SameFontRow(TGsScriptIndex script, TFontData display, const char16_t* name) {
  return Row(script, 0, display, {name, 8}, {name, 8}, {name, 8}, {name, 8});
}

// Look-ups index this table by script and do not search it, so row N must describe script N. Row 0
// has no fonts and also stands in for a script index out of range.
constexpr std::array<TFontsData, kScriptCount> kScriptFontTable{{
    Row(kScriptDefault, 1252, kNone, kNone, kNone, kNone, kNone),
    WesternRow(kScriptLatin, 1252),
    WesternRow(kScriptGreek, 1253),
    WesternRow(kScriptCyrillic, 1251),
    WesternRow(kScriptArabic, 1256),
    WesternRow(kScriptHebrew, 1255),
    EastAsianRow(kScriptJapanese, 932, {u"MS UI Gothic", 10}, u"MS UI Gothic"),
    EastAsianRow(kScriptChineseTraditional, 950, kArial10, u"PMingLiU"),
    EastAsianRow(kScriptChineseSimplified, 936, kArial10, u"Simsun"),
    EastAsianRow(kScriptKorean, 949, kArial10, u"Gulim"),
    Row(kScriptThai, 874, kArial10, kMsSansSerif8, kMicrosoftSansSerif8, kTahoma8, kMsSansSerif8),
    SameFontRow(kScriptArmenian, {u"Arial Unicode", 10}, u"Arial Unicode"),
    SameFontRow(kScriptGeorgian, {u"Arial Unicode", 10}, u"Arial Unicode"),
    IndicRow(kScriptSyriac),
    IndicRow(kScriptDhivesAkuru),
    SameFontRow(kScriptDevanagari, {u"Mangal", 10}, u"Mangal"),
    SameFontRow(kScriptBengali, {u"Mangal", 10}, u"Mangal"),
    IndicRow(kScriptGurmukhi),
    IndicRow(kScriptOriya),
    SameFontRow(kScriptTamil, kArial10, u"Latha"),
    IndicRow(kScriptTelugu),
    IndicRow(kScriptKannada),
    IndicRow(kScriptMalayalam),
    IndicRow(kScriptGujarati),
}};

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && SameFontName(text.substr(0, prefix.size()), prefix);
}

// There is always at least one token, even for an empty text, which is why SetAsText may read
// tokens[0] unchecked. Empty pieces are kept: "a,,b" gives three tokens.
std::vector<WideString> SplitAtComma(const WideString& text, bool trim) {
  std::vector<WideString> tokens;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = text.find(u',', start);
    WideString token = text.substr(start, comma == WideString::npos ? WideString::npos : comma - start);
    if (trim) WideTrimInPlace(token);
    tokens.push_back(std::move(token));
    if (comma == WideString::npos) break;
    start = comma + 1;
  }
  return tokens;
}

int StyleIndex(std::u16string_view name, const std::array<const char16_t*, 4>& names) {
  for (int i = 0; i < 4; ++i)
    if (SameFontName(name, names[i])) return i;
  return -1;
}

bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
bool AllCharsOf(std::u16string_view s, bool (*test)(char16_t)) {
  // An empty text fails, though the loop alone would accept it. IsSizeToken needs this to turn
  // down a missing side of the '.'.
  if (s.empty()) return false;
  for (char16_t c : s)
    if (!test(c)) return false;
  return true;
}
bool IsFontDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Digits with at most one '.' between them: the sizes GetText writes.
bool IsSizeToken(std::u16string_view s) {
  // "8" and "8.25" pass; "8." and ".5" do not, and a second '.' fails the digit test on the right
  // side.
  std::size_t dot = s.find(u'.');
  if (dot == std::u16string_view::npos) return AllCharsOf(s, IsFontDigit);
  return AllCharsOf(s.substr(0, dot), IsFontDigit) && AllCharsOf(s.substr(dot + 1), IsFontDigit);
}

double ParseFloat(const WideString& text) {
  double value = 0;
  if (!TryStrToFloat(text, value)) throw EConvertError(SFontInvalidFloat, {text});
  return value;
}

// nearbyint follows the current rounding mode, by default to the nearest and halves to the even
// number: 8.5 gives 8 and 9.5 gives 10.
double RoundHalfEven(double x) { return std::nearbyint(x); }

}  // namespace

const char16_t* SizeUnitName(int unit) { return unit >= 0 && unit < kSizeUnitCount ? kSizeUnits[unit] : u""; }

namespace {

// Divides by the units in an inch and multiplies by the 72 points in one, so 25.4 mm and 300
// document units both give 72. Points and unknown units pass through unchanged.
double ExactSizeToPoints(int unit, double x) {
  double points = x;
  switch (unit) {
    case 1: points = x * 72 / kScreenPixelsPerInch; break;
    case 2: points = x * 72 / 25.4; break;
    case 3: points = x * 72; break;
    case 4: points = x * 72 / 100; break;
    case 5: points = x * 72 / 300; break;
    default: break;
  }
  return points;
}

}  // namespace

// The rounded form of the conversion; SetAsText uses the exact one to keep fractions.
double SizeToPoints(int unit, double x) { return RoundHalfEven(ExactSizeToPoints(unit, x)); }

// The inverse of ExactSizeToPoints. The factors of both have to change together, or a size would
// drift each time it is written with GetAsText and read back.
double PointsToSize(int unit, double p) {
  switch (unit) {
    case 1: return p / 72 * kScreenPixelsPerInch;
    case 2: return p / 72 * 25.4;
    case 3: return p / 72;
    case 4: return p / 72 * 100;
    case 5: return p / 72 * 300;
    default: return p;
  }
}

WideString FontFloatToStr(double value) {
  char buf[64];
  // Fifteen significant digits hide the noise of binary fractions, so 0.1 + 0.2 is written as
  // "0.3" and 8.0 as "8". to_chars ignores the locale, so the decimal sign is the '.' that
  // IsSizeToken expects.
  auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  return Utf8ToWide(std::string_view(buf, static_cast<std::size_t>(result.ptr - buf)));
}

const std::array<TFontsData, kScriptCount>& ScriptFontTable() { return kScriptFontTable; }

// --- TGsFont ----------------------------------------------------------------------

void TGsFont::AssignFromFont(const TCanvasFont& font) {
  // Goes through the setters, so OnChange runs once for each value that really differs.
  SetName(font.Name);
  SetSize(font.Size);
}

void TGsFont::Clear() {
  Name.clear();
  Size = 0;
}

TCanvasFont& TGsFont::AssignToFont(TCanvasFont& font) const {
  font.Name = Name;
  // The canvas font receives whole points only, so a size of 8.25 arrives as 8.
  font.Size = GetRoundedSize();
  return font;
}

void TGsFont::Assign(const TGsObject& source) {
  // A source of another class leaves the font as it was. The listener in OnChange is not copied.
  if (const auto* s = dynamic_cast<const TGsFont*>(&source)) {
    Name = s->Name;
    Size = s->Size;
  }
}

bool TGsFont::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TGsFont*>(&other);
  return o && o->Name == Name && o->Size == Size;
}

int TGsFont::Compare(const TGsObject& other) const {
  const auto& o = GsCast<TGsFont>(other);
  // Unicode names compared as they are: an 8-bit form would make names of
  // other scripts equal.
  int c = CompareFontNames(Name, o.Name);
  if (c != 0) return c;
  return Size < o.Size ? -1 : (Size > o.Size ? 1 : 0);
}

int TGsFont::GetRoundedSize() const { return static_cast<int>(RoundHalfEven(Size)); }

void TGsFont::SetName(const WideString& name) {
  // Without this return, a listener that writes the same name back would call itself without end.
  // The other setters return early for the same reason.
  if (name == Name) return;
  Name = name;
  Changed();
}

void TGsFont::SetSize(double size) {
  if (size == Size) return;
  Size = size;
  Changed();
}

// The sign of the height is dropped, as Windows uses negative heights for the character height. At
// 96 pixels per inch, -16 becomes 12 points.
void TGsFont::SetSizeFromHeight(int height) { SetSize(MulDiv(height < 0 ? -height : height, 72, kScreenPixelsPerInch)); }

void TGsFont::Changed() {
  if (OnChange) OnChange(*this);
}

void TGsFont::WriteAttributes(TGsXmlAttributes& attributes) const {
  // The defaults must agree with those in ReadFromTag, so that an attribute missing from the tag
  // reads back as the value it stands for.
  attributes.WriteString(u"name", Name, u"");
  attributes.WriteFloat(u"size", Size, 0);
}

void TGsFont::ReadFromTag(TGsXmlTag& tag) {
  Name = tag.Attributes.ReadString(u"name", u"");
  Size = tag.Attributes.ReadFloat(u"size", 0);
}

// --- TValueFont ------------------------------------------------------------------

void TValueFont::AssignFromFont(const TCanvasFont& font) {
  TGsFont::AssignFromFont(font);
  SetColor(font.Color);
  SetStyle(font.Style);
}

void TValueFont::Clear() {
  TGsFont::Clear();
  Color = 0;
  // The cleared colour 0 is a real colour, so IsEqual compares it again.
  ColorUnset = false;
  Style = TFontStyles();
  SizeUnit = 0;
}

TCanvasFont& TValueFont::AssignToFont(TCanvasFont& font) const {
  TGsFont::AssignToFont(font);
  font.Color = Color;
  font.Style = Style;
  return font;
}

void TValueFont::Assign(const TGsObject& source) {
  const auto& s = GsCast<TValueFont>(source);
  TGsFont::Assign(s);
  Color = s.Color;
  ColorUnset = s.ColorUnset;
  Style = s.Style;
  SizeUnit = s.SizeUnit;
}

bool TValueFont::IsEqual(const TGsObject& other) const {
  if (!TGsFont::IsEqual(other)) return false;
  const auto* o = dynamic_cast<const TValueFont*>(&other);
  // An unset colour on either side matches any colour, since the text read by SetAsText carries
  // none. Equality is therefore not transitive: a red and a blue font can both equal one with an
  // unset colour and still differ from each other.
  return o && (o->Color == Color || o->ColorUnset || ColorUnset) && o->Style == Style && o->SizeUnit == SizeUnit;
}

void TValueFont::SetStyle(TFontStyles style) {
  if (style == Style) return;
  Style = style;
  Changed();
}

void TValueFont::SetColor(TColor color) {
  if (color == Color) return;
  Color = color;
  // While ColorUnset is set, a new colour is stored without a report, and the flag stays as it is.
  if (!ColorUnset) Changed();
}

WideString TValueFont::GetColorName() const { return ColorToString(Color); }

// An empty text means colour 0, which is also what ReadFromTag gets when the attribute is missing.
void TValueFont::SetColorName(const WideString& text) { SetColor(text.empty() ? 0 : StringToColor(text)); }

WideString TValueFont::GetStyleText() const {
  WideString text;
  for (int i = 0; i < 4; ++i) {
    if (!Style.Has(static_cast<TFontStyle>(i))) continue;
    if (!text.empty()) text += u',';
    text += kStyleNames[i];
  }
  return text;
}

// Replaces the whole style and skips names it does not know. The prefix, six characters long, may
// stand before any of the names, so both "Bold,Italic" and "style=Bold,Italic" are read.
void TValueFont::SetStyleText(const WideString& text) {
  Style = TFontStyles();
  for (const WideString& raw : SplitAtComma(text, false)) {
    std::u16string_view token = raw;
    if (StartsWithIgnoringCase(token, u"style=")) token.remove_prefix(6);
    int index = StyleIndex(token, kStyleNames);
    if (index >= 0) Style.Include(static_cast<TFontStyle>(index));
  }
}

WideString TValueFont::GetAsText() const {
  // Size is held in points and converted to the font's unit only for the text. Arial at 12 points,
  // bold and italic, gives "Arial, 12pt, style=Bold,Italic".
  WideString text = Format(u"%s, %s%s", {Name, FontFloatToStr(PointsToSize(SizeUnit, Size)), SizeUnitName(SizeUnit)});
  if (!Style.Empty()) {
    text += u", style=";
    bool first = true;
    for (int i = 0; i < 4; ++i) {
      if (!Style.Has(static_cast<TFontStyle>(i))) continue;
      if (!first) text += u',';
      text += kStyleTextNames[i];
      first = false;
    }
  }
  return text;
}

void TValueFont::SetAsText(const WideString& text) {
  std::vector<WideString> tokens = SplitAtComma(text, true);
  Name = tokens[0];
  SizeUnit = 0;
  double number = 0;
  if (tokens.size() > 1) {
    const WideString& token = tokens[1];
    // The unit is found by its name inside the token and the number is what stands before it:
    // "12px" has "px" at 2, so unit 1 and 12. A token without a known unit leaves the size at 0;
    // one whose front part is no number raises EConvertError.
    for (int unit = 0; unit < kSizeUnitCount; ++unit) {
      std::size_t at = token.find(kSizeUnits[unit]);
      if (at == WideString::npos) continue;
      SizeUnit = static_cast<std::uint8_t>(unit);
      number = ParseFloat(token.substr(0, at));
      break;
    }
  }
  // The size is kept as written ("8.25pt" stays 8.25): rounding it to whole
  // points would change every .NET font a project round-trips.
  Size = ExactSizeToPoints(SizeUnit, number);
  for (std::size_t i = 2; i < tokens.size(); ++i) {
    WideString token = tokens[i];
    // The comma also separates the styles, so only the first of them carries the prefix:
    // "style=Bold, Italic" arrives as "style=Bold" and "Italic".
    for (std::size_t at; (at = token.find(u"style=")) != WideString::npos;) token.erase(at, 6);
    int index = StyleIndex(token, kStyleTextNames);
    if (index >= 0) Style.Include(static_cast<TFontStyle>(index));
  }
  // This text form has no place for a colour, so the flag tells IsEqual not to compare it.
  ColorUnset = true;
  Color = 0;
}

// Without a base the text describes the whole font; with one, only the parts that differ. Arial 12
// bold against a plain Arial 10 of the same colour gives "12,style=Bold". The size is in points,
// without a unit.
WideString TValueFont::GetText(const TValueFont* base) const {
  std::vector<WideString> parts;
  if (!base || !SameFontName(base->Name, Name)) parts.push_back(Name);
  if (!base || base->Size != Size) parts.push_back(FontFloatToStr(Size));
  // Without a base, colour 0 is left out, since Parse starts from it anyway.
  if ((!base && Color != 0) || (base && base->Color != Color)) parts.push_back(GetColorName());
  if ((!base && !Style.Empty()) || (base && base->Style != Style)) parts.push_back(u"style=" + GetStyleText());
  WideString text;
  for (const WideString& part : parts) {
    if (!text.empty()) text += u',';
    text += part;
  }
  return text;
}

void TValueFont::Parse(const WideString& text) {
  // Parts the text does not mention end up at their cleared values, not at the ones held before.
  Clear();
  std::vector<WideString> tokens = SplitAtComma(text, false);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // Tokens are told apart by their form, not their place, so "12,Arial" reads like "Arial,12".
    // What is neither style, colour nor size becomes the name, and a later one replaces an earlier
    // one.
    const WideString& token = tokens[i];
    if (StartsWithIgnoringCase(token, u"style=") && StyleIndex(std::u16string_view(token).substr(6), kStyleNames) >= 0) {
      Style.Include(static_cast<TFontStyle>(StyleIndex(std::u16string_view(token).substr(6), kStyleNames)));
      // Only the first style has the prefix, so from here on the rest are taken as styles. Unknown
      // ones are skipped and cannot overwrite the name.
      for (++i; i < tokens.size(); ++i) {
        int index = StyleIndex(tokens[i], kStyleNames);
        if (index >= 0) Style.Include(static_cast<TFontStyle>(index));
      }
      break;
    }
    // Only shows that the identifier is known; SetColorName converts the token once more to store
    // the colour.
    TColor ident = 0;
    // Colours: six hexadecimal characters (read by the class library's
    // conversion, so six decimal digits are a decimal value), an identifier,
    // or the '$' form GetText writes for colours without an identifier.
    if ((token.size() == 6 && AllCharsOf(token, IsHexDigit)) ||
        (token.starts_with(u"cl") && IdentToColor(token, ident)) ||
        (token.size() > 1 && token[0] == u'$' && AllCharsOf(std::u16string_view(token).substr(1), IsHexDigit))) {
      SetColorName(token);
    } else if (IsSizeToken(token)) {
      // Whole points as typed, or the fraction GetText writes.
      Size = ParseFloat(token);
    } else {
      Name = token;
    }
  }
  // Name, size and style were written directly, so this call reports them. A colour other than 0
  // has already been reported once by SetColor.
  Changed();
}

void TValueFont::WriteAttributes(TGsXmlAttributes& attributes) const {
  TGsFont::WriteAttributes(attributes);
  attributes.WriteString(u"style", GetStyleText(), u"");
  attributes.WriteString(u"color", GetColorName(), u"", false);
}

void TValueFont::ReadFromTag(TGsXmlTag& tag) {
  TGsFont::ReadFromTag(tag);
  // Missing attributes read as empty texts, which give no style and colour 0, so nothing of the
  // old look remains. SizeUnit is not part of the XML and keeps its value.
  SetStyleText(tag.Attributes.ReadString(u"style", u""));
  SetColorName(tag.Attributes.ReadString(u"color", u""));
}

// --- TPurposeFont ------------------------------------------------------------------

TPurposeFont::TPurposeFont() : TPurposeFont(fpDisplay, kScriptLatin) {}

TPurposeFont::TPurposeFont(TFontPurpose purpose, TGsScriptIndex script) : Purpose(purpose), Script(script) {
  // Purpose and Script are set in the initialiser list because both default look-ups read them.
  // For the display purpose each construction asks the renderer for its font list.
  Name = GetDefaultName();
  Size = GetDefaultSize();
  // A new font counts as changed until a set clears or recomputes the flag.
  Changed = true;
}

std::unique_ptr<TPurposeFont> TPurposeFont::CreateEmpty(TFontPurpose purpose) {
  // The default constructor fills in a Latin display font; the name and size are then emptied,
  // while the script stays Latin.
  auto font = std::make_unique<TPurposeFont>();
  font->Purpose = purpose;
  font->Name.clear();
  font->Size = 0;
  font->Changed = true;
  return font;
}

void TPurposeFont::SetDefaults() {
  // The old name must still be in place during the call, as GetDefaultName may fall back on it.
  // The Changed flag is not touched.
  Name = GetDefaultName();
  Size = GetDefaultSize();
}

void TPurposeFont::Assign(const TGsObject& source) {
  TGsFont::Assign(source);
  // A plain TGsFont supplies only name and size. The flag is copied as well, which is how a set
  // learns that a loaded font counts as changed.
  if (const auto* s = dynamic_cast<const TPurposeFont*>(&source)) {
    Purpose = s->Purpose;
    Script = s->Script;
    Changed = s->Changed;
  }
}

bool TPurposeFont::IsEqual(const TGsObject& other) const {
  if (!TGsFont::IsEqual(other)) return false;
  const auto* o = dynamic_cast<const TPurposeFont*>(&other);
  // Changed is left out on purpose: SaveChanged computes the flag from this very comparison.
  return o && o->Purpose == Purpose && o->Script == Script;
}

WideString TPurposeFont::GetDefaultName() const {
  if (Purpose > fpUiq) throw Exception(SDefaultNameNotImplemented);
  const TFontsData& row = kScriptFontTable[Script < kScriptCount ? Script : 0];
  WideString tableName = row.Fonts[Purpose].Name;
  // For the other purposes the table's name is returned without asking whether this system has the
  // font.
  if (Purpose != fpDisplay) return tableName;

  // The display font is one the system has. The table's Windows fonts are
  // not installed here: the installed substitute that measures like one
  // stands for it (SubstituteFontFamily). Names are compared as Unicode;
  // the fonts are listed by their Unicode names.
  TGsWideStringList list;
  StandardTextRenderer().ListFonts(list, ScriptSet({Script}));
  // The pointer leads into the list and is valid only while the list lives, so the name is copied
  // on return.
  auto listed = [&list](const WideString& name) -> const WideString* {
    for (int i = 0; i < list.Count(); ++i)
      if (SameFontName(list.GetString(i), name)) return &list.GetString(i);
    return nullptr;
  };
  if (!tableName.empty() && listed(tableName)) return tableName;
  if (!tableName.empty())
    if (const WideString* substitute = listed(SubstituteFontFamily(tableName))) return *substitute;
  // Reached when neither the table's font nor its substitute is listed. The font's own name is
  // then kept if the script lists it; in the constructor it is still empty, so the first listed
  // font is taken, or an empty name if there is none.
  if (!Name.empty() && listed(Name)) return Name;
  if (list.Count() > 0) return list.GetString(0);
  return WideString();
}

double TPurposeFont::GetDefaultSize() const {
  if (Purpose > fpUiq) throw Exception(SDefaultSizeNotImplemented);
  return kScriptFontTable[Script < kScriptCount ? Script : 0].Fonts[Purpose].Size;
}

int TPurposeFont::GetDefaultRoundedSize() const { return static_cast<int>(RoundHalfEven(GetDefaultSize())); }

// A script out of range gives the code page of row 0, which is 1252.
std::uint32_t TPurposeFont::GetCodePage() const { return kScriptFontTable[Script < kScriptCount ? Script : 0].CodePage; }

WideString TPurposeFont::PurposeName(TFontPurpose purpose) {
  return purpose < kFontPurposeCount ? kPurposeNames[purpose] : u"";
}

TFontPurpose TPurposeFont::PurposeFromName(const WideString& name) {
  for (int i = 0; i < kFontPurposeCount; ++i)
    if (SameFontName(name, kPurposeNames[i])) return static_cast<TFontPurpose>(i);
  // An unknown name is treated like a missing attribute.
  return fpDisplay;
}

void TPurposeFont::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteString(u"purpose", PurposeName(Purpose), PurposeName(fpDisplay));
  // The script is stored by its code, not its number, and ReadFromTag searches for that code.
  attributes.WriteString(u"script", Utf8ToWide(GetScriptData(Script).Code), u"", false);
  TGsFont::WriteAttributes(attributes);
}

void TPurposeFont::ReadFromTag(TGsXmlTag& tag) {
  Purpose = PurposeFromName(tag.Attributes.ReadString(u"purpose", PurposeName(fpDisplay)));
  WideString code = tag.Attributes.ReadString(u"script", u"");
  // Stays in force when no script has the code, so Script always ends up as a valid index.
  Script = kScriptLatin;
  for (int i = 0; i < kScriptCount; ++i)
    if (SameFontName(code, Utf8ToWide(GetScriptData(static_cast<TGsScriptIndex>(i)).Code))) {
      Script = static_cast<TGsScriptIndex>(i);
      break;
    }
  TGsFont::ReadFromTag(tag);
}

// --- TPurposeFonts -----------------------------------------------------------------

TPurposeFonts::TPurposeFonts(TFontPurpose purpose) : purpose_(purpose) {
  // Creates one font for each script, in order. The other methods rely on fonts_[i] being the font
  // of script i.
  for (int i = 0; i < kScriptCount; ++i)
    fonts_.Add(std::make_unique<TPurposeFont>(purpose, static_cast<TGsScriptIndex>(i)));
}

TPurposeFonts::~TPurposeFonts() = default;

std::unique_ptr<TPurposeFonts> TPurposeFonts::CreateOfPurpose(TFontPurpose purpose) const {
  return std::make_unique<TPurposeFonts>(purpose);
}

void TPurposeFonts::CopyFontsFrom(const TPurposeFonts& source) {
  purpose_ = source.purpose_;
  // The values are copied into the fonts already there, so pointers to the fonts of this set stay
  // valid.
  for (int i = 0; i < kScriptCount; ++i) fonts_[i]->Assign(*source.fonts_[i]);
}

std::unique_ptr<TPurposeFonts> TPurposeFonts::CreateCopy() const {
  auto copy = CreateOfPurpose(purpose_);
  copy->CopyFontsFrom(*this);
  return copy;
}

void TPurposeFonts::SetPurpose(TFontPurpose purpose) {
  if (purpose == purpose_) return;
  purpose_ = purpose;
  // Only the label changes: names, sizes and Changed flags stay until SetDefaults or an assignment
  // replaces them.
  for (TPurposeFont* font : fonts_) font->Purpose = purpose;
}

void TPurposeFonts::SetDefaults() {
  TGsXmlObject::SetDefaults();
  for (TPurposeFont* font : fonts_) font->SetDefaults();
}

void TPurposeFonts::Assign(const TGsObject& source) {
  if (const auto* s = dynamic_cast<const TPurposeFonts*>(&source)) CopyFontsFrom(*s);
}

bool TPurposeFonts::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TPurposeFonts*>(&other);
  if (!o || o->purpose_ != purpose_) return false;
  for (int i = 0; i < kScriptCount; ++i)
    if (!fonts_[i]->IsEqual(*o->fonts_[i])) return false;
  return true;
}

bool TPurposeFonts::HasChanged() const {
  for (const TPurposeFont* font : fonts_)
    if (font->Changed) return true;
  return false;
}

void TPurposeFonts::ClearChanged() {
  for (TPurposeFont* font : fonts_) font->Changed = false;
}

void TPurposeFonts::SaveChanged(TGsXmlFile& xml, const WideString& elementName, TFontPurpose purpose) {
  // The yardstick is a fresh set for the given purpose. As IsEqual also compares purposes, every
  // font counts as changed if this set has a different one. Afterwards the flags mean "differs
  // from the default", and nothing is written if none is set.
  TPurposeFonts defaults(purpose);
  for (int i = 0; i < kScriptCount; ++i) fonts_[i]->Changed = !fonts_[i]->IsEqual(*defaults.fonts_[i]);
  if (HasChanged()) WriteToXml(xml, elementName);
}

void TPurposeFonts::SaveToFile(const std::string& fileName) const {
  TGsXmlFile xml;
  xml.BeginWrite(fileName);
  xml.WriteStartTag(u"fonts");
  // Unlike WriteChildren, this writes the fonts whether changed or not.
  for (int i = 1; i < kScriptCount; ++i) fonts_[i]->WriteToXml(xml, u"object");
  xml.WriteEndTag();
  xml.EndWrite();
}

void TPurposeFonts::WriteChildren(TGsXmlFile& file) const {
  // Script 0 has no fonts of its own and is never written.
  for (int i = 1; i < kScriptCount; ++i)
    if (fonts_[i]->Changed) fonts_[i]->WriteToXml(file, u"object");
}

void TPurposeFonts::ReadFromTag(TGsXmlTag& tag) {
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    // Comments and text between the elements are passed over.
    if (child->Kind != xnElement && child->Kind != xnEmptyElement) continue;
    // Starts with Changed set, and Assign passes that on, so a font read from a file is written
    // again the next time.
    TPurposeFont font;
    font.Purpose = purpose_;
    font.LoadFromTag(child);
    // The script read from the element picks the place. A second element for the same script
    // replaces the first, and scripts the file does not mention keep their fonts.
    fonts_[font.Script]->Assign(font);
  }
}

// --- TChangeFonts --------------------------------------------------------------------

std::unique_ptr<TPurposeFonts> TChangeFonts::CreateOfPurpose(TFontPurpose purpose) const {
  return std::make_unique<TChangeFonts>(purpose);
}

std::unique_ptr<TPurposeFonts> TChangeFonts::CreateCopy() const {
  auto copy = std::make_unique<TChangeFonts>(purpose_);
  copy->CopyFontsFrom(*this);
  return copy;
}

void TChangeFonts::SetDefaults() {
  TPurposeFonts::SetDefaults();
  // The same default is used in GetTagKind and WriteAttributes; the three must agree, or a default
  // set would be written as if it had been changed.
  FontChange = fcExactMatch;
}

void TChangeFonts::Assign(const TGsObject& source) {
  const auto& s = GsCast<TChangeFonts>(source);
  TPurposeFonts::Assign(s);
  FontChange = s.FontChange;
}

bool TChangeFonts::IsEqual(const TGsObject& other) const {
  if (!TPurposeFonts::IsEqual(other)) return false;
  const auto* o = dynamic_cast<const TChangeFonts*>(&other);
  return o && o->FontChange == FontChange;
}

WideString TChangeFonts::FontChangeName(TFontChange change) { return change <= fcAll ? kFontChangeNames[change] : u""; }

// Changed fonts need a block to hold their elements. With none, an empty tag is enough to carry a
// "change" attribute that differs from the default, and otherwise there is nothing to write.
TGsXmlTagKind TChangeFonts::GetTagKind() const {
  if (HasChanged()) return xkBlock;
  return FontChange != fcExactMatch ? xkEmpty : xkNone;
}

void TChangeFonts::WriteAttributes(TGsXmlAttributes& attributes) const {
  TPurposeFonts::WriteAttributes(attributes);
  attributes.WriteString(u"change", FontChangeName(FontChange), FontChangeName(fcExactMatch));
}

void TChangeFonts::ReadFromTag(TGsXmlTag& tag) {
  TPurposeFonts::ReadFromTag(tag);
  // A missing attribute or an unknown name leaves FontChange as it was, so to get the default,
  // SetDefaults has to run before reading.
  if (TGsXmlAttribute* change = tag.Attributes.Find(u"change")) {
    for (int i = 0; i <= fcAll; ++i)
      if (SameFontName(change->Value, kFontChangeNames[i])) FontChange = static_cast<TFontChange>(i);
  }
}

}  // namespace gs
