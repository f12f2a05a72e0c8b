/*
 * Checks the objects that carry one property's value for VCL, .NET and Visual Basic forms, the
 * byte stream used for VCL values, and the choice of font and IME mode in a build. The property
 * tests need no form: they set a value in one shape, read it in another, and check which link
 * class a kind asks for. The tests on the fixture give a control a native value between Scan and
 * Idle. After that the current language and the settings passed in decide what the getters return.
 */
#include "formmodel/components/platform_properties.h"

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "foundation/byte_reader.h"
#include "platform/exception.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

using formmodel_testing::FormFixture;

TEST(VclStreamTest, PrimitiveValuesRoundTrip) {
  TVclStream stream;
  stream.WriteByte(0x12);
  stream.WriteInteger(-2);
  stream.WriteShortString("TButton");
  stream.WriteShortWideString(u"Öffnen");
  // Each string has a one-byte length in front: 1 + 7 for "TButton", and 1 + 6 * 2 for the six
  // UTF-16 units of the wide string.
  EXPECT_EQ(stream.Size(), 1u + 4 + 8 + 13);
  const AnsiString bytes = stream.GetContent();
  // Integers are stored with the low byte first, so -2 begins with FE. Byte 0 belongs to
  // WriteByte.
  EXPECT_EQ(bytes.substr(1, 4), std::string("\xFE\xFF\xFF\xFF", 4));
  TVclStream again;
  again.SetContent(bytes);
  // SetContent leaves the position at the start, so reading can begin without a rewind.
  EXPECT_EQ(again.Position(), 0u);
  EXPECT_EQ(again.ReadByte(), 0x12);
  EXPECT_EQ(again.ReadInteger(), -2);
  EXPECT_EQ(again.ReadShortString(), "TButton");
  EXPECT_EQ(again.ReadShortWideString(), u"Öffnen");
  // Everything has been consumed, so a further read must throw and not return a filler value.
  EXPECT_THROW(again.ReadByte(), EFormatError);

  // A length byte that promises more than there is.
  TVclStream truncated;
  // The literal is split because "\x05ab" would be taken as one long hexadecimal escape. The
  // length says 5, but only two bytes follow.
  truncated.SetContent(std::string("\x05" "ab", 3));
  EXPECT_THROW(truncated.ReadShortString(), EFormatError);
  // One length byte can express at most 255, so 256 characters are refused when writing, with a
  // conversion error instead of the format error used for reading.
  EXPECT_THROW(stream.WriteShortString(std::string(256, 'x')), EConvertError);
}

TEST(VclPropertyTest, NamesOfCollectionItems) {
  TVclProperty columns("Columns", vkText);
  columns.BeginCollection();
  columns.NextItem();
  columns.NextItem();
  TVclProperty title("Title.Caption", vkText);
  title.Parent = &columns;
  // The index shows only while the collection is open: BeginCollection and two NextItem calls give
  // 2. After EndCollection the parent is still set, but the indexed path equals the plain one.
  EXPECT_EQ(title.GetIndexedPath(), "Columns[2].Title.Caption");
  EXPECT_EQ(title.GetPath(), "Columns.Title.Caption");
  EXPECT_EQ(columns.GetIndexedName(), "Columns[2]");
  columns.EndCollection();
  EXPECT_EQ(title.GetIndexedPath(), "Columns.Title.Caption");
  // A nested list keeps list mode until its outermost end.
  TVclProperty items("Items.Strings", vkText);
  items.BeginList();
  items.BeginList();
  items.EndList();
  EXPECT_EQ(items.Mode, vmList);
  items.EndList();
  EXPECT_EQ(items.Mode, vmPlain);
  // An unlocalized collection makes its items unlocalized.
  columns.SetUnlocalized(true);
  EXPECT_FALSE(title.IsLocalized());
  // A font part needs "Font" as a whole step of the dotted path; a name that merely begins with it
  // does not count.
  EXPECT_TRUE(TVclProperty("Title.Font.Height", vkInteger).IsFontPart());
  EXPECT_FALSE(TVclProperty("FontHeight", vkInteger).IsFontPart());
}

TEST(VclPropertyTest, ColoursCharsetsAndLinkClasses) {
  TVclProperty color("Color", vkIdent, u"clBtnFace");
  // The high bit marks a system colour and the low byte is its index, here 15.
  EXPECT_EQ(color.GetColor(), static_cast<TColor>(0x8000000F));
  // Setting a number drops the identifier, so the old text cannot contradict the new colour.
  color.SetColor(clRed);
  EXPECT_TRUE(color.ColourSet);
  EXPECT_TRUE(color.Text.empty());
  EXPECT_EQ(color.GetColor(), clRed);

  TVclProperty charset("Font.Charset", vkIdent, u"SHIFTJIS_CHARSET");
  EXPECT_EQ(charset.GetCharset(), 128);
  charset.SetCharset(178);
  EXPECT_EQ(charset.Text, u"ARABIC_CHARSET");
  // Unknown values are not errors in either direction: a number without an identifier empties the
  // text, and an unknown identifier reads as 0, the ANSI charset.
  charset.SetCharset(99);  // no identifier
  EXPECT_EQ(charset.Text, u"");
  charset.Text = u"NO_SUCH_CHARSET";
  EXPECT_EQ(charset.GetCharset(), 0);
  // The kind decides where the charset goes: an integer property keeps the number and needs no
  // identifier.
  TVclProperty number("Font.Charset", vkInteger);
  number.SetCharset(204);
  EXPECT_EQ(number.Integer, 204);

  // Identifiers and texts share the string link, yet only vkText answers true to IsText.
  struct Case {
    TVclValueKind kind;
    const char* link;
  } cases[] = {{vkBinary, "TBinaryLink"}, {vkBoolean, "TBooleanLink"}, {vkCurrency, "TCurrencyLink"},
               {vkFloat, "TFloatLink"},   {vkIdent, "TStringLink"},    {vkInteger, "TIntegerLink"},
               {vkText, "TStringLink"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    TVclProperty p("X", c.kind);
    EXPECT_STREQ(p.GetLinkClass()->Name, c.link);
    EXPECT_EQ(p.IsText(), c.kind == vkText);
  }
}

TEST(VclPropertyTest, ValuesGoIntoAndOutOfValueObjects) {
  RegisterTypedLinks();
  TVclProperty currency("Price", vkCurrency);
  currency.Currency = 123456;  // 12.3456
  auto field = TCurrencyField::StaticFieldClass()->Create();
  currency.WriteToField(field.get());
  // Zeroed in between, so that the final value can only have come out of the field.
  currency.Currency = 0;
  currency.ReadFromField(field.get());
  EXPECT_EQ(currency.Currency, 123456);
  TVclProperty integer("Tag", vkInteger);
  integer.Integer = -7;
  auto intField = TIntegerField::StaticFieldClass()->Create();
  integer.WriteToField(intField.get());
  EXPECT_EQ(intField->GetAsInteger(), -7);
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { integer.WriteToField(nullptr); }, "no exception")) {
    EXPECT_STREQ(e->what(), "Null field");
  }
  // Bitmap data: a 32-bit length, then the bitmap's stream.
  TVclProperty glyph("Glyph.Data", vkBinary);
  glyph.SetBitmapBytes("BMxyz");
  // The length 5 takes four bytes, low byte first. The explicit 9 is needed because the literal
  // contains zero bytes. "ab" below is too short even for the length.
  EXPECT_EQ(glyph.Data, std::string("\x05\x00\x00\x00" "BMxyz", 9));
  EXPECT_EQ(glyph.GetBitmapBytes(), "BMxyz");
  glyph.Data = "ab";
  EXPECT_THROW(glyph.GetBitmapBytes(), EFormatError);
}

TEST(NetPropertyTest, KindsAndConversions) {
  struct Case {
    TNetValueKind kind;
    const char* link;  // nullptr: not localizable
  } cases[] = {{nkNone, nullptr},        {nkBinary, "TBinaryLink"},   {nkBoolean, "TBooleanLink"},
               {nkInteger, "TIntegerLink"}, {nkFloat, "TFloatLink"},  {nkString, "TStringLink"},
               {nkText, "TStringLink"},  {nkColor, "TColorLink"},     {nkPoint, "TPointLink"},
               {nkSize, "TSizeLink"},    {nkFont, "TFontLink"},       {nkImeMode, "TImeLink"},
               {nkReadingOrder, "TReadingOrderLink"}, {nkContentAlignment, nullptr}, {nkSizeMode, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TNetProperty p("X");
    p.Kind = c.kind;
    TLinkClass link = p.GetLinkClass();
    if (c.link)
      EXPECT_STREQ(link ? link->Name : "none", c.link);
    else
      EXPECT_EQ(link, nullptr);
  }
  // One object is reused from here on. The setters checked here also switch Kind, with SetChar as
  // the exception, so the order of the calls matters.
  TNetProperty p("ImeMode");
  p.ImeMode = 9;  // Alpha
  EXPECT_EQ(p.GetIme(), imAlphaHalf);
  p.SetIme(imAlphaHalf);
  EXPECT_EQ(p.ImeMode, 9);
  // This direction loses information: Chinese has no value of its own and is written as 2, which
  // is On.
  p.SetIme(imChinese);
  EXPECT_EQ(p.ImeMode, 2);  // On
  p.SetReadingOrder(rorRightToLeft);
  EXPECT_EQ(p.ReadingOrder, 2);
  EXPECT_EQ(p.Kind, nkReadingOrder);
  p.SetInteger(-42);
  EXPECT_EQ(p.Value, u"-42");
  EXPECT_EQ(p.Kind, nkInteger);
  // The whole text has to be a number; the leading 12 is not accepted on its own.
  p.Value = u"12x";
  EXPECT_THROW(p.GetInteger(), EConvertError);
  p.SetBoolean(false);
  EXPECT_FALSE(p.GetBoolean());
  p.SetChar(u'Z');
  EXPECT_EQ(p.GetChar(), u'Z');
  EXPECT_EQ(p.Kind, nkBoolean);  // a character does not change the kind
  EXPECT_EQ(TNetProperty("X").SizeMode, 2);
  EXPECT_EQ(TNetProperty::GetFormOptions(nullptr), (1u << noScanImages) | (1u << noSetRightToLeft) |
                                                        (1u << noCompileResource) | (1u << noCreateAssemblies) |
                                                        (1u << noDeleteResources));
}

TEST(VbPropertyTest, ColoursIntegersAndShortNames) {
  TVbProperty back("BackColor", vbkValue);
  for (TColor c : {static_cast<TColor>(0x8000000F), static_cast<TColor>(0x00C0FFEE)}) {
    back.SetColor(c);
    EXPECT_EQ(back.GetColor(), c);
  }
  // This is the value left by the last pass of the loop, padded to eight digits.
  EXPECT_EQ(back.Value, u"&H00C0FFEE&");
  TVbProperty left("Left", vbkValue);
  left.Value = u"abc";
  // Text that is no number reads as 0 here, whereas the .NET property throws.
  EXPECT_EQ(left.GetInteger(), 0);
  EXPECT_STREQ(left.GetLinkClass()->Name, "TIntegerLink");
  EXPECT_STREQ(TVbProperty("Caption", vbkString).GetLinkClass()->Name, "TStringLink");
  TVbProperty size("Font.Size", vbkValue);
  // The prefix is cut only where it ends at a dot, so "Font" leaves "Size" and "Fo" changes
  // nothing.
  size.Prefix = "Font";
  EXPECT_EQ(size.GetShortName(), "Size");
  size.Prefix = "Fo";
  EXPECT_EQ(size.GetShortName(), "Font.Size");
}

class BuildValuesTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    control = std::make_unique<TRadBorderControl>();
    control->SetNode(node);
    control->SetName(u"Edit1");
  }
  std::unique_ptr<TRadBorderControl> control;
};

TEST_F(BuildValuesTest, FontReplacementFollowsTheChangeMode) {
  TChangeFonts fonts(fpVcl);
  const TGsScriptIndex arabicScript = doc->GetLanguage(0)->GetScript();
  TPurposeFont tahoma(fpVcl, arabicScript);
  tahoma.Name = u"Tahoma";
  tahoma.Size = 9;
  fonts.SetFont(arabicScript, tahoma);
  const TPurposeFont* latin = fonts.GetFont(kScriptLatin);
  const TPurposeFont* arabic = fonts.GetFont(arabicScript);
  // If both scripts had the same font name, a replaced font could not be told from a native one.
  ASSERT_NE(latin->Name, arabic->Name);
  doc->SetCurrentLanguageIndex(0);
  // An exact match compares name and size, a name match ignores the size, and fcAll compares
  // nothing. Adding 4 to the size therefore breaks the exact match but not the name match.
  struct Case {
    TFontChange mode;
    const char16_t* nativeName;
    double nativeSize;
    bool replaced;
  } cases[] = {
      {fcNone, latin->Name.c_str(), latin->Size, false},
      {fcExactMatch, latin->Name.c_str(), latin->Size, true},
      {fcExactMatch, latin->Name.c_str(), latin->Size + 4, false},
      {fcNameMatch, latin->Name.c_str(), latin->Size + 4, true},
      {fcNameMatch, u"Courier New", latin->Size, false},
      {fcAll, u"Courier New", 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    fonts.FontChange = c.mode;
    TValueFont native;
    native.Name = c.nativeName;
    native.Size = c.nativeSize;
    native.Color = clRed;
    Scan();
    control->FontLink()->SetNative(native);
    Idle();
    const TValueFont* result = GetFontForLink(*control->FontLink(), &fonts);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Name, c.replaced ? arabic->Name : WideString(c.nativeName));
    EXPECT_EQ(result->Size, c.replaced ? 9 : c.nativeSize);
    EXPECT_EQ(result->Color, clRed);  // the rest of the native font stays
  }
  // Without settings, the native font.
  EXPECT_EQ(GetFontForLink(*control->FontLink(), nullptr)->Name, u"Courier New");
}

TEST_F(BuildValuesTest, ImeModeOfTheLanguageFamily) {
  // Japanese becomes language 2, behind Arabic at 0 and German at 1.
  doc->AddLanguageCode("ja");
  TImeModes modes;
  modes.Japanese = static_cast<TJapaneseIme>(1);
  Scan();
  control->ImeLink()->SetNative(imOff);
  Idle();
  doc->SetCurrentLanguageIndex(2);
  TGsImeMode configured = imDefault;
  ASSERT_TRUE(modes.ModeForLanguage("ja", doc->GetLanguage(2)->GetScript(), configured));
  // Three sources are tried in order: a translation, the mode configured for the language's
  // family, then the native mode. The configured mode drops out without settings, without a
  // family, or when it is set to 0.
  EXPECT_EQ(GetImeForLink(*control->ImeLink(), &modes), configured);
  EXPECT_EQ(GetImeForLink(*control->ImeLink(), nullptr), imOff);
  doc->SetCurrentLanguageIndex(1);  // German: no family
  EXPECT_EQ(GetImeForLink(*control->ImeLink(), &modes), imOff);
  modes.Japanese = static_cast<TJapaneseIme>(0);  // ignore
  doc->SetCurrentLanguageIndex(2);
  EXPECT_EQ(GetImeForLink(*control->ImeLink(), &modes), imOff);
  // A translation wins.
  control->ImeLink()->GetRow()->GetTranslation(2)->GetValue()->SetAsInteger(imHiragana);
  EXPECT_EQ(GetImeForLink(*control->ImeLink(), &modes), imHiragana);
}

}  // namespace
}  // namespace gs
