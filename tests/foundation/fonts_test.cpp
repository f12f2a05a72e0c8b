/*
 * Checks the font classes through their text and XML forms: strings and elements are compared
 * literally, and some are read back into fresh objects. Single fonts come first, with units,
 * styles, colours, change events and rounding, then fonts picked by purpose and script and the
 * lists that hold them. Changed marks tie construction, saving and loading together: a list built
 * for a purpose starts marked, a selective save clears the marks and loading sets them again, so
 * several tests clear them first.
 */
#include "foundation/fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "foundation/xml_document.h"
#include "platform/exception.h"
#include "platform/unicode.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

// The string is taken after EndWrite, when the writer has finished with the stream. The callback
// writes to the file it is handed and neither opens nor closes it.
std::string FontXml(const std::function<void(TGsXmlFile&)>& write) {
  std::ostringstream out;
  TGsXmlFile xml;
  xml.BeginWriteStream(out);
  write(xml);
  xml.EndWrite();
  return out.str();
}

std::string XmlOf(const TGsXmlObject& object, const WideString& tag = WideString()) {
  return FontXml([&](TGsXmlFile& xml) { object.WriteToXml(xml, tag); });
}

// The search resumes one character after the last hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ValueFontTextTest, AsTextWritesTheDotNetForm) {
  struct Case {
    const char16_t* name;
    double size;
    int unit;
    TFontStyles style;
    const char* text;
  };
  // Size is in points whatever SizeUnit says, and the text converts it: 9 points are 9 * 96 / 72 =
  // 12 pixels, 72 points one inch, 8 points 8 * 25.4 / 72 = 2.822... millimetres, and 9 points 9 *
  // 100 / 72 = 12.5 in the world unit.
  const Case cases[] = {
      {u"Microsoft Sans Serif", 8, 0, {fsBold, fsItalic}, "Microsoft Sans Serif, 8pt, style=Bold,Italic"},
      {u"Tahoma", 8.25, 0, {}, "Tahoma, 8.25pt"},
      {u"Tahoma", 9, 1, {}, "Tahoma, 12px"},
      {u"Arial", 72, 3, {fsUnderline, fsStrikeOut}, "Arial, 1in, style=Underline,Strikeout"},
      {u"Arial", 8, 2, {}, "Arial, 2.82222222222222mm"},
      {u"Arial", 9, 4, {}, "Arial, 12.5world"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TValueFont font;
    font.Name = c.name;
    font.Size = c.size;
    font.SizeUnit = static_cast<std::uint8_t>(c.unit);
    font.Style = c.style;
    EXPECT_EQ(WideToUtf8(font.GetAsText()), c.text);
  }
}

TEST(ValueFontTextTest, SetAsTextReadsTheDotNetForm) {
  struct Case {
    const char16_t* text;
    const char16_t* name;
    double size;
    int unit;
    TFontStyles style;
  };
  // Reading converts back to points: 12px becomes 12 * 72 / 96 = 9 and 25.4mm becomes 72, with the
  // unit kept beside it. A number without a unit is not taken as a size, so "Tahoma, 9" leaves 0.
  const Case cases[] = {
      {u"Tahoma, 8.25pt, style=Bold", u"Tahoma", 8.25, 0, {fsBold}},  // kept as written
      {u"Tahoma, 12px", u"Tahoma", 9, 1, {}},
      {u"Tahoma, 9", u"Tahoma", 0, 0, {}},
      {u"Arial, 1in, style=Underline, Strikeout", u"Arial", 72, 3, {fsUnderline, fsStrikeOut}},
      {u"Arial, 25.4mm, style=italic", u"Arial", 72, 2, {fsItalic}},
      {u"  Courier New ,10.5pt", u"Courier New", 10.5, 0, {}},
      {u"Verdana", u"Verdana", 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    TValueFont font;
    // The text has no colour part, so reading it resets Color to 0 and marks it unset. OnChange
    // stays silent throughout, and listeners learn nothing of the new values.
    font.Color = clRed;
    int changes = 0;
    font.OnChange = [&](TGsFont&) { ++changes; };
    font.SetAsText(c.text);
    EXPECT_EQ(font.Name, c.name);
    EXPECT_EQ(font.Size, c.size);
    EXPECT_EQ(font.SizeUnit, c.unit);
    EXPECT_EQ(font.Style, c.style);
    EXPECT_TRUE(font.ColorUnset);
    EXPECT_EQ(font.Color, 0);
    EXPECT_EQ(changes, 0);
  }
  TValueFont font;
  font.Style = {fsBold};
  font.SetAsText(u"Tahoma, 8pt, style=Italic");
  EXPECT_EQ(font.Style, (TFontStyles{fsBold, fsItalic}));  // styles already set stay
  EXPECT_THROW(font.SetAsText(u"Tahoma, eightpt"), EConvertError);
}

// This form spells StrikeOut with a capital O and, unlike SetAsText, replaces the old styles
// instead of adding to them, which is why an empty string clears the set. A "style=" before a name
// is skipped.
TEST(ValueFontTextTest, StyleTextOfTheXmlAttribute) {
  TValueFont font;
  font.Style = {fsStrikeOut, fsBold};
  EXPECT_EQ(font.GetStyleText(), u"Bold,StrikeOut");
  font.SetStyleText(u"Bold,style=Italic, Underline,STRIKEOUT");
  EXPECT_EQ(font.Style, (TFontStyles{fsBold, fsItalic, fsStrikeOut}));  // tokens are not trimmed
  font.SetStyleText(u"");
  EXPECT_TRUE(font.Style.Empty());
}

TEST(ValueFontTextTest, GetTextAndParseRoundTrip) {
  TValueFont font;
  font.Name = u"Arial";
  font.Size = 10;
  font.Color = clRed;
  font.Style = {fsBold, fsItalic};
  EXPECT_EQ(font.GetDisplayText(), u"Arial,10,clRed,style=Bold,Italic");

  struct Case {
    const char16_t* name;
    double size;
    TColor color;
    TFontStyles style;
    const char16_t* text;
  };
  // Colour 0 is left out of the text, as in the third case, and reading that text still yields 0.
  const Case cases[] = {
      {u"Arial", 10, clRed, {fsBold, fsItalic}, u"Arial,10,clRed,style=Bold,Italic"},
      {u"Tahoma", 8.25, 0x123456, {}, u"Tahoma,8.25,$00123456"},  // the '$' colour and the fraction read back
      {u"MS Sans Serif", 8, 0, {fsUnderline}, u"MS Sans Serif,8,style=Underline"},
      {u"Arial", 9, clBtnFace, {}, u"Arial,9,clBtnFace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    TValueFont a;
    a.Name = c.name;
    a.Size = c.size;
    a.Color = c.color;
    a.Style = c.style;
    EXPECT_EQ(a.GetDisplayText(), c.text);
    TValueFont b;
    int changes = 0;
    // Unlike SetAsText, Parse reports through OnChange; how often is left open, so the check asks
    // for at least one call.
    b.OnChange = [&](TGsFont&) { ++changes; };
    b.Parse(c.text);
    EXPECT_TRUE(b.IsEqual(a));
    EXPECT_EQ(b.Color, c.color);
    EXPECT_GE(changes, 1);
  }
}

// A part equal to the base's is dropped. Colour 0 vanishes while the base has it too, but must
// appear as clBlack once the base is red, or a reader would take the base's colour.
TEST(ValueFontTextTest, GetTextAgainstABaseWritesOnlyDifferences) {
  TValueFont base;
  base.Name = u"Arial";
  base.Size = 8;
  TValueFont font;
  font.Assign(base);
  EXPECT_EQ(font.GetText(&base), u"");
  font.Name = u"ARIAL";  // names differ only in case
  font.Size = 9;
  font.Color = clBlue;
  EXPECT_EQ(font.GetText(&base), u"9,clBlue");
  font.Color = 0;
  font.Style = {fsBold};
  EXPECT_EQ(font.GetText(&base), u"9,style=Bold");
  base.Color = clRed;
  EXPECT_EQ(font.GetText(&base), u"9,clBlack,style=Bold");
}

TEST(ValueFontTextTest, ParseClassifiesTokens) {
  TValueFont font;
  font.Parse(u"123456,Courier,12");
  EXPECT_EQ(font.Color, 123456);  // six decimal digits: a decimal colour value
  EXPECT_EQ(font.Name, u"Courier");
  EXPECT_EQ(font.Size, 12);
  // An unknown colour name falls through to the font name. Tokens after "STYLE=" are tried as
  // styles too, so bold joins italic, while x changes neither name nor styles.
  font.Parse(u"clNoColour,STYLE=italic,bold,x");
  EXPECT_EQ(font.Name, u"clNoColour");
  EXPECT_EQ(font.Style, (TFontStyles{fsItalic, fsBold}));
  EXPECT_THROW(font.Parse(u"Arial,FF0000"), EConvertError);  // as the class library reads it
}

TEST(ValueFontTest, EqualityIgnoresColoursOnlyWhenUnset) {
  TValueFont a, b;
  a.Name = b.Name = u"Arial";
  a.Color = clRed;
  b.Color = clBlue;
  EXPECT_FALSE(a.IsEqual(b));
  // One unset side is enough to leave both colours out of the comparison, which keeps it
  // symmetric. The size unit still counts, even with equal sizes.
  b.ColorUnset = true;
  EXPECT_TRUE(a.IsEqual(b));
  EXPECT_TRUE(b.IsEqual(a));
  b.SizeUnit = 1;
  EXPECT_FALSE(a.IsEqual(b));
  TGsFont plain;
  plain.Name = u"Arial";
  EXPECT_FALSE(a.IsEqual(plain));
  EXPECT_THROW(a.Assign(plain), EInvalidCast);
}

TEST(ValueFontTest, SettersFireChangesOnlyForNewValues) {
  TValueFont font;
  int changes = 0;
  font.OnChange = [&](TGsFont&) { ++changes; };
  font.SetName(u"Arial");
  font.SetName(u"Arial");
  font.SetSize(9);
  font.SetStyle({fsBold});
  font.SetStyle({fsBold});
  // Five calls give three events, one each for name, size and style, because repeating a value is
  // silent.
  EXPECT_EQ(changes, 3);
  // With ColorUnset on, the new colour is stored but no event follows.
  font.ColorUnset = true;
  font.SetColor(clRed);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(font.Color, clRed);
  font.SetColorName(u"");
  EXPECT_EQ(font.Color, 0);
  EXPECT_THROW(font.SetColorName(u"clPink"), EConvertError);
}

TEST(GsFontTest, SizesCanvasFontsAndOrder) {
  TGsFont font;
  // Halves round to the even neighbour, here and in AssignToFont below, where 10.5 arrives as 10.
  // Heights are pixels at 96 per inch with the sign ignored: 11 * 72 / 96 = 8.25 is stored as 8,
  // and 16 * 72 / 96 as 12.
  font.Size = 8.5;
  EXPECT_EQ(font.GetRoundedSize(), 8);
  font.Size = 9.5;
  EXPECT_EQ(font.GetRoundedSize(), 10);
  font.SetSizeFromHeight(-11);
  EXPECT_EQ(font.Size, 8);
  font.SetSizeFromHeight(16);
  EXPECT_EQ(font.Size, 12);

  TValueFont value;
  TCanvasFont canvasFont;
  canvasFont.Name = u"Tahoma";
  canvasFont.Size = 11;
  canvasFont.Color = clRed;
  canvasFont.Style = {fsItalic};
  value.AssignFromFont(canvasFont);
  EXPECT_EQ(value.Name, u"Tahoma");
  EXPECT_EQ(value.Size, 11);
  EXPECT_EQ(value.Color, clRed);
  EXPECT_EQ(value.Style, TFontStyles{fsItalic});
  TCanvasFont back;
  value.Size = 10.5;
  value.AssignToFont(back);
  EXPECT_EQ(back.Size, 10);
  EXPECT_EQ(back.Color, clRed);
  EXPECT_EQ(back.Style, TFontStyles{fsItalic});

  // Equality and order follow different rules, so a Compare result of 0 does not mean that two
  // fonts are equal. When names differ only in case, the size decides the order.
  TGsFont a, b;
  a.Name = u"arial";
  b.Name = u"Arial";
  EXPECT_FALSE(a.IsEqual(b));  // case-sensitive
  EXPECT_EQ(a.Compare(b), 0);  // the order ignores case
  b.Size = 1;
  EXPECT_LT(a.Compare(b), 0);
  b.Name = u"\u0416";  // other scripts keep their order
  a.Name = u"\u0429";
  EXPECT_NE(a.Compare(b), 0);
}

TEST(GsFontXmlTest, EmptyElementWithDefaultsLeftOut) {
  TValueFont font;
  font.Name = u"Arial";
  font.Size = 8.25;
  font.Style = {fsBold};
  font.Color = clRed;
  std::string xml = XmlOf(font, u"font");
  EXPECT_NE(xml.find("<font name=\"Arial\" size=\"8.25\" style=\"Bold\" color=\"clRed\"/>"), std::string::npos) << xml;
  // A font with nothing set still writes its colour, unlike in the display text; an empty name,
  // size 0 and an empty style are left out.
  TValueFont empty;
  xml = XmlOf(empty, u"font");
  EXPECT_NE(xml.find("<font color=\"clBlack\"/>"), std::string::npos) << xml;

  TGsXmlFile file;
  ASSERT_TRUE(file.LoadFromString("<font name=\"Tahoma\" size=\"9\" style=\"Italic\" color=\"$00123456\"/>"));
  TValueFont read;
  read.LoadFromTag(file.Root);
  EXPECT_EQ(read.Name, u"Tahoma");
  EXPECT_EQ(read.Size, 9);
  EXPECT_EQ(read.Style, TFontStyles{fsItalic});
  EXPECT_EQ(read.Color, 0x123456);
}

TEST(PurposeFontTest, DefaultsFromTheScriptTable) {
  struct Case {
    TFontPurpose purpose;
    TGsScriptIndex script;
    const char16_t* name;
    double size;
  };
  const Case cases[] = {
      {fpWindows, kScriptJapanese, u"MS UI Gothic", 9},
      {fpNet, kScriptCyrillic, u"Microsoft Sans Serif", 8},
      {fpNetVcl, kScriptLatin, u"Tahoma", 8},
      {fpPalm, kScriptGreek, u"PalmText9B", 8},
      {fpPalm, kScriptThai, u"MS Sans Serif", 8},
      {fpCe, kScriptChineseSimplified, u"Simsun", 9},
      {fpVcl, kScriptTamil, u"Latha", 8},
      {fpWindows, kScriptGeorgian, u"Arial Unicode", 8},
      {fpSeries60, kScriptLatin, u"", 0},
      {fpWindows, kScriptDefault, u"", 0},
      // Display fonts are installed ones: the substitute of a missing
      // Windows font, nothing for a script without fonts.
      {fpDisplay, kScriptJapanese, u"IPAPGothic", 10},
      {fpDisplay, kScriptLatin, u"Liberation Sans", 10},
      {fpDisplay, kScriptArmenian, u"", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.purpose) + "/" + std::to_string(c.script));
    TPurposeFont font(c.purpose, c.script);
    EXPECT_EQ(font.Name, c.name);
    EXPECT_EQ(font.Size, c.size);
    EXPECT_TRUE(font.Changed);
  }
  TPurposeFont font(fpWindows, kScriptJapanese);
  EXPECT_EQ(font.GetCodePage(), 932u);
  EXPECT_EQ(font.GetDefaultRoundedSize(), 9);
  EXPECT_FALSE(font.UsesSystemFonts());
  // SetDefaults brings back the name for the font's purpose and script but leaves Changed as it
  // was, whereas the constructor sets it.
  font.Name = u"Other";
  font.Changed = false;
  font.SetDefaults();
  EXPECT_EQ(font.Name, u"MS UI Gothic");
  EXPECT_FALSE(font.Changed);
  font.Purpose = static_cast<TFontPurpose>(11);
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { font.GetDefaultName(); })) {
    EXPECT_EQ(e->Message(), u"TPurposeFont.GetDefaultName for the purpose not implemented");
  }
  EXPECT_THROW(font.GetDefaultSize(), Exception);

  // CreateEmpty keeps the purpose and skips the defaults. PurposeFromName ignores case and answers
  // fpDisplay for an unknown name, so its result alone does not reveal a misspelt one.
  auto empty = TPurposeFont::CreateEmpty(fpNet);
  EXPECT_EQ(empty->Purpose, fpNet);
  EXPECT_EQ(empty->Name, u"");
  EXPECT_EQ(empty->Size, 0);
  EXPECT_EQ(TPurposeFont::PurposeName(fpSeries90), u"fpSeries90");
  EXPECT_EQ(TPurposeFont::PurposeFromName(u"fpuiq"), fpUiq);
  EXPECT_EQ(TPurposeFont::PurposeFromName(u"nonsense"), fpDisplay);
}

TEST(PurposeFontTest, DisplayDefaultKeepsAnInstalledCurrentName) {
  TPurposeFont font(fpDisplay, kScriptCyrillic);
  EXPECT_EQ(font.GetDefaultName(), u"Liberation Sans");  // Arial's substitute
  TPurposeFont japanese(fpDisplay, kScriptJapanese);
  japanese.Name = u"ipagothic";
  EXPECT_EQ(japanese.GetDefaultName(), u"IPAPGothic");  // the table's font comes first
}

TEST(PurposeFontsXmlTest, OnlyChangedFontsAreWritten) {
  TPurposeFonts fresh(fpWindows);
  EXPECT_TRUE(fresh.HasChanged());
  std::string xml = XmlOf(fresh);
  EXPECT_EQ(Count(xml, "<object "), 23) << xml;  // scripts 1..23, never 0
  EXPECT_EQ(Count(xml, "purpose=\"fpWindows\""), 23);

  // Called for its side effect: it clears the marks, so the next save finds nothing to write and
  // leaves out the enclosing element as well.
  fresh.SaveChanged(*std::make_unique<TGsXmlFile>(), u"fonts", fpWindows);
  EXPECT_FALSE(fresh.HasChanged());
  EXPECT_EQ(FontXml([&](TGsXmlFile& f) { fresh.SaveChanged(f, u"fonts", fpWindows); }).find("<fonts"), std::string::npos);

  // A list made without a purpose has nothing to save yet, so the font put in by SetFont is the
  // one written. Its element carries no purpose attribute.
  TPurposeFonts display;
  TPurposeFont cyrillic(fpDisplay, kScriptCyrillic);
  cyrillic.Name = u"DejaVu Serif";
  cyrillic.Size = 12;
  display.SetFont(kScriptCyrillic, cyrillic);
  xml = FontXml([&](TGsXmlFile& f) { display.SaveChanged(f, u"displayfonts", fpDisplay); });
  EXPECT_NE(xml.find("<displayfonts>"), std::string::npos) << xml;
  EXPECT_EQ(Count(xml, "<object "), 1) << xml;
  EXPECT_NE(xml.find("<object script=\"cyr\" name=\"DejaVu Serif\" size=\"12\"/>"), std::string::npos) << xml;

  // Reading puts the font into the slot of its script, marked changed.
  TGsXmlFile file;
  ASSERT_TRUE(file.LoadFromString(xml));
  TPurposeFonts read;
  // The marks are cleared first so that the one found afterwards must come from loading.
  read.ClearChanged();
  read.LoadFromTag(file.Root);
  EXPECT_TRUE(read.GetFont(kScriptCyrillic)->IsEqual(cyrillic));
  EXPECT_TRUE(read.GetFont(kScriptCyrillic)->Changed);
  EXPECT_FALSE(read.GetFont(kScriptLatin)->Changed);
  EXPECT_TRUE(read.IsEqual(display));
}

TEST(PurposeFontsTest, PurposeCopiesAndClasses) {
  TPurposeFonts set(fpVcl);
  ASSERT_EQ(set.Fonts().Count(), kScriptCount);
  EXPECT_EQ(set.GetFont(kScriptKorean)->Name, u"Gulim");
  // A new purpose leaves the names alone; SetDefaults has to follow to fetch those that belong to
  // it.
  set.SetPurpose(fpNet);
  EXPECT_EQ(set.GetFont(kScriptKorean)->Purpose, fpNet);
  EXPECT_EQ(set.GetFont(kScriptKorean)->Name, u"Gulim");  // names stay
  set.SetDefaults();
  EXPECT_EQ(set.GetFont(kScriptLatin)->Name, u"Microsoft Sans Serif");

  auto copy = set.CreateCopy();
  EXPECT_TRUE(copy->IsEqual(set));
  EXPECT_STREQ(copy->ClassName(), "TPurposeFonts");

  // CreateCopy keeps the source's class, so the cast below holds, but starts with the default
  // mode. Assign does carry the mode over, and refuses a plain TPurposeFonts.
  TChangeFonts change(fpWindows);
  change.FontChange = fcAll;
  auto changeCopy = change.CreateCopy();
  EXPECT_STREQ(changeCopy->ClassName(), "TChangeFonts");
  EXPECT_EQ(static_cast<TChangeFonts&>(*changeCopy).FontChange, fcExactMatch);  // the mode is not copied
  EXPECT_FALSE(changeCopy->IsEqual(change));
  TChangeFonts assigned;
  assigned.Assign(change);
  EXPECT_TRUE(assigned.IsEqual(change));
  EXPECT_THROW(assigned.Assign(set), EInvalidCast);
  EXPECT_FALSE(set.IsEqual(change));
}

TEST(ChangeFontsXmlTest, ModeAloneIsAnEmptyElement) {
  TChangeFonts fonts(fpWindows);
  // With no marks and the default mode, fcExactMatch, even the element is left out. Another mode
  // is enough to bring it back.
  fonts.ClearChanged();
  EXPECT_EQ(XmlOf(fonts).find("<fonts"), std::string::npos);  // nothing to write
  fonts.FontChange = fcNone;
  std::string xml = XmlOf(fonts);
  EXPECT_NE(xml.find("<fonts change=\"fcNone\"/>"), std::string::npos) << xml;

  TGsXmlFile file;
  ASSERT_TRUE(file.LoadFromString(xml));
  TChangeFonts read(fpWindows);
  // A different mode is set beforehand, so the fcNone found afterwards must come from the file.
  read.FontChange = fcAll;
  read.LoadFromTag(file.Root);
  EXPECT_EQ(read.FontChange, fcNone);
  TGsXmlFile noMode;
  ASSERT_TRUE(noMode.LoadFromString("<fonts/>"));
  read.LoadFromTag(noMode.Root);
  EXPECT_EQ(read.FontChange, fcNone);  // kept when absent
  read.SetDefaults();
  EXPECT_EQ(read.FontChange, fcExactMatch);
}

TEST(PurposeFontsTest, SaveToFileWritesEveryScriptFont) {
  std::string name = (testing_tools::TestWorkDir("fonts_test") / "fonts_test_save.xml").string();
  TPurposeFonts fonts(fpNet);
  // SaveToFile, unlike SaveChanged, ignores the marks: cleared here, they do not keep the 23 fonts
  // from being written.
  fonts.ClearChanged();
  fonts.SaveToFile(name);
  TGsXmlFile file;
  ASSERT_TRUE(file.LoadFromFile(name));
  ASSERT_NE(file.Root, nullptr);
  EXPECT_EQ(file.Root->Name, u"fonts");
  int objects = 0;
  for (int i = 0; i < file.Root->ChildCount(); ++i) objects += file.Root->GetChild(i)->Name == u"object";
  EXPECT_EQ(objects, 23);
}

}  // namespace
}  // namespace gs
