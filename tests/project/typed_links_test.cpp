/*
 * Tests the typed links inside a small project document with two languages, German at index 0 and
 * French at index 1. A link gets its row when a native is set while the document is scanning; the
 * row then holds the native and one translation per language, and GetValue picks among them by the
 * current language. Without a row, a link falls back on a value of its own. The tests therefore
 * switch the document state, the building flag and the language in a fixed order before they read
 * values or properties. The later tests write the project to XML, read it into a second document
 * and compare the two.
 */
#include "project/model/typed_links.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "document_double.h"
#include "platform/exception.h"
#include "platform/unicode.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing::TTestDocument;
using testing::TTestNode;
using testing::TTestTarget;

// Finds the counterpart of the fixture's node in a document read back from XML, where the
// fixture's own pointers do not apply. Gives null if either level is missing.
TNode* FormOf(const TNode& doc) {
  TNode* app = doc.FindNode(u"App");
  return app ? app->FindNode(u"Form") : nullptr;
}

// Builds the same App / Form tree for each test. Links are added to the Form node, by name,
// through the Link helper.
class TypedLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTypedLinks();
    doc = testing::MakeDocument({u"de", u"fr"});
    target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
    node = target->FindOrCreateNodeOf<TTestNode>(u"Form");
  }
  template <class T>
  T* Link(const WideString& name) {
    return &GsCast<T>(*node->FindOrCreateLink(name, LinkClassOf<T>()));
  }
  // Runs fn as a scan does.
  template <class Fn>
  void Scan(Fn fn) {
    // The state goes back to idle afterwards, because setting a native outside a scan does not
    // create a row. Tests that need the scan state across several steps set it by hand.
    doc->SetState(dsScan);
    fn();
    doc->SetState(dsIdle);
  }
  std::unique_ptr<TTestDocument> doc;
  // This pointer and the next lead into the tree of doc and are of use only while that document
  // exists.
  TTestTarget* target = nullptr;
  TTestNode* node = nullptr;
};

// A property of a component, recording what the link writes back.
class TestProperty : public IComponentProperty {
 public:
  std::int64_t integer = 0;
  TColor color = 0;
  TGsPicture picture;
  // Makes reading the picture throw, as a property with damaged data would.
  bool pictureRaises = false;
  // Counts the calls of the setters. Comparing values alone could not tell a write of the same
  // value from no write at all.
  int writes = 0;
  TColor GetColorValue() const override { return color; }
  std::int64_t GetIntegerValue() const override { return integer; }
  void GetPictureValue(TGsPicture& p) const override {
    if (pictureRaises) throw EInvalidGraphic(u"broken");
    p = picture;
  }
  void SetColorValue(TColor c) override {
    color = c;
    ++writes;
  }
  void SetIntegerValue(std::int64_t v) override {
    integer = v;
    ++writes;
  }
  void SetPictureValue(const TGsPicture& p) override {
    picture = p;
    ++writes;
  }
};

TEST_F(TypedLinksTest, WithoutRowTheOwnValueServes) {
  // Outside a scan no row is made.
  auto* i = Link<TIntegerLink>(u"Left");
  // Set outside Scan, so the link keeps the 7 itself and both getters return it without a row.
  i->SetNative(7);
  EXPECT_EQ(i->GetRow(), nullptr);
  EXPECT_EQ(i->GetNative(), 7);
  EXPECT_EQ(i->GetValue(), 7);
  auto* c = Link<TColorLink>(u"Color");
  c->SetNative(clRed);
  EXPECT_EQ(c->GetNative(), clRed);
  // A translation needs a native value object.
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { c->SetTranslation(clBlue); }, "no exception")) {
    EXPECT_EQ(e->Message(), u"Native \"Color\" has not been assigned");
  }
  EXPECT_EQ(c->GetValue(), clRed);
  auto* s = Link<TShortCutLink>(u"ShortCut");
  s->SetNative(0x53 | scCtrl);
  EXPECT_EQ(s->GetValue(), 0x53 | scCtrl);
  auto* f = Link<TFontLink>(u"Font");
  TValueFont font;
  f->SetNative(font);
  // A font link has no value of its own, so without a row the native that was just set is not kept
  // and null comes back.
  EXPECT_EQ(f->GetNative(), nullptr);
}

TEST_F(TypedLinksTest, ForcedIntegerValues) {
  TIntegerLink* link = nullptr;
  // The scan gives the link a row, which the translation below requires.
  Scan([&] {
    link = Link<TIntegerLink>(u"Left");
    link->SetNative(10);
  });
  // SetTranslation and IsTranslated work on the current language, so it is chosen first.
  doc->SetCurrentLanguageIndex(0);
  link->SetTranslation(20);
  EXPECT_TRUE(link->IsTranslated());
  EXPECT_EQ(link->GetValue(), 20);
  // A forced value takes precedence over native and translation and also discards the translation.
  // Clearing it therefore leads back to the native 10, not to the 20 set before.
  link->SetForcedValue(3);
  EXPECT_EQ(link->GetValue(), 3);
  EXPECT_FALSE(link->IsTranslated());  // the translation was cleared
  link->ClearForcedValue();
  EXPECT_EQ(link->GetValue(), 10);
  // A disabled row takes no translation.
  link->GetRow()->SetEnabled(false);
  link->SetTranslation(30);
  EXPECT_FALSE(link->IsTranslated());
}

// A hook set on the link also acts on the field in the row: 200 - 50 = 150 when read, while the
// stored value remains 50.
TEST_F(TypedLinksTest, IntegerHookReachesTheNative) {
  TIntegerLink* link = nullptr;
  Scan([&] {
    link = Link<TIntegerLink>(u"Left");
    link->SetGetValueHook([](int& v) { v = 200 - v; });
    link->SetNative(50);
  });
  EXPECT_EQ(link->GetNative(), 150);
  EXPECT_EQ(GsCast<TIntegerField>(*link->GetRow()->GetNative()).GetStoredValue(), 50);
}

TEST_F(TypedLinksTest, ReadPropertyWritesBackOnlyWhenBuilding) {
  TestProperty property;
  property.integer = 0x1FFFFFFFFLL;  // the low 32 bits are -1
  TIntegerLink* width = nullptr;
  TShortCutLink* key = nullptr;
  TColorLink* color = nullptr;
  Scan([&] {
    width = Link<TIntegerLink>(u"Width");
    width->ReadProperty(property);
  });
  EXPECT_EQ(width->GetNative(), -1);
  // The document is scanning but not building, so the value is taken in and nothing goes back to
  // the property.
  EXPECT_EQ(property.writes, 0);
  Scan([&] {
    key = Link<TShortCutLink>(u"ShortCut");
    color = Link<TColorLink>(u"Color");
  });
  doc->SetCurrentLanguageIndex(0);
  doc->SetState(dsScan);
  key->SetNative(0xC053);  // a translation needs a native first
  color->SetNative(clRed);
  doc->SetState(dsIdle);
  // Set directly on the German value in the row, after the scan has created it.
  key->GetRow()->GetTranslation(0)->GetValue()->SetAsText(u"Alt+S");
  color->SetTranslation(clBlue);

  doc->SetState(dsScan);
  doc->SetBuilding(true);
  // The high half is filled with ones to show that it is dropped: only 0xC053 reaches the native.
  // On the way back 0x8053 has its top bit set and would turn negative if it were widened as a
  // signed 16-bit number.
  property.integer = 0xFFFF0000 | 0xC053;  // the short cut takes the low 16 bits
  key->ReadProperty(property);
  EXPECT_EQ(property.integer, 0x8053);     // the translation, unsigned, high part zero
  // The row's native still has the value that was read. Only the property receives the
  // translation.
  EXPECT_EQ(key->GetRow()->GetNative()->GetAsInteger(), 0xC053);
  property.color = clRed;
  color->ReadProperty(property);
  EXPECT_EQ(property.color, clBlue);
  // One write for the short cut and one for the colour.
  EXPECT_EQ(property.writes, 2);

  // No translation in any language: nothing is written back.
  TIntegerLink* left = Link<TIntegerLink>(u"Left");
  // This link has no translation in either language yet, so the count stays at two and the
  // property keeps its 40.
  property.integer = 40;
  left->ReadProperty(property);
  EXPECT_EQ(property.writes, 2);
  doc->SetBuilding(false);
  doc->SetState(dsIdle);
  // Translated only in the fallback language (de) while building French:
  // the native goes back, not the fallback's value.
  left->GetRow()->GetTranslation(0)->GetValue()->SetAsInteger(99);
  // Index 0 is German and index 1, set next, is French. French has no value of its own here, and
  // the German 99 must not end up in the French build.
  doc->Fallback = 0;
  doc->SetCurrentLanguageIndex(1);
  doc->SetState(dsScan);
  doc->SetBuilding(true);
  property.integer = 40;
  left->ReadProperty(property);
  EXPECT_EQ(property.integer, 40);
  // The value is 40 before and after, so the counter alone shows that the native was written.
  // Unlike the case above, the row now has a translation in some language.
  EXPECT_EQ(property.writes, 3);
  doc->SetBuilding(false);
  doc->SetState(dsIdle);
}

TEST_F(TypedLinksTest, PictureReadErrorsAreSwallowed) {
  TestProperty property;
  property.pictureRaises = true;
  TPictureLink* link = nullptr;
  Scan([&] {
    link = Link<TPictureLink>(u"Picture");
    // The property throws EInvalidGraphic. ReadProperty catches it, so that one broken picture
    // does not stop a scan, and reports it through ReadSucceeded.
    EXPECT_NO_THROW(link->ReadProperty(property));
  });
  EXPECT_FALSE(link->ReadSucceeded());
  // Either outcome counts as having no picture: no object at all, or an object without a graphic.
  EXPECT_TRUE(link->GetNativePicture() == nullptr || !link->GetNativePicture()->HasGraphic());
}

// A copy takes the flags and the value a link keeps without a row; it is
// refused from a link of another class unless that class lies below.
TEST_F(TypedLinksTest, CopiesKeepTheOwnValueAndRefuseOtherClasses) {
  TIntegerLink& source = *Link<TIntegerLink>(u"Tag");
  source.SetStored(false);
  source.SetIndex(4);
  source.SetNative(12);  // no row outside a scan: the link keeps it
  source.SetForcedValue(3);
  TIntegerLink& copy = *Link<TIntegerLink>(u"HelpContext");
  // Assign takes the stored flag, the index, the native and the forced value. The two links have
  // different names and still compare equal, so the name is not part of the comparison.
  copy.Assign(source);
  EXPECT_FALSE(copy.IsStored());
  EXPECT_EQ(copy.GetIndex(), 4);
  EXPECT_EQ(copy.GetNative(), 12);
  EXPECT_TRUE(copy.HasForcedValue());
  // The forced 3 hides the copied native 12, which is why GetNative is checked separately.
  EXPECT_EQ(copy.GetValue(), 3);
  EXPECT_TRUE(copy.IsEqual(source));
  copy.SetNative(13);
  EXPECT_FALSE(copy.IsEqual(source));

  // Links that belong to no node are enough here, because the class check does not need a
  // document.
  TBinaryLink binary;
  TStringLink text;
  EXPECT_THROW(binary.Assign(text), EInvalidCast);
  EXPECT_THROW(binary.Assign(source), EInvalidCast);
  // A font link has no value of its own: any link's flags can be copied in.
  TFontLink font;
  font.Assign(source);
  EXPECT_FALSE(font.IsStored());
}

TEST_F(TypedLinksTest, AttributeForms) {
  TBooleanLink* visible = nullptr;
  TColorLink* color = nullptr;
  Scan([&] {
    visible = Link<TBooleanLink>(u"Visible");
    visible->SetNative(false);
    color = Link<TColorLink>(u"Color");
    color->SetNative(0);
  });
  TGsXmlAttributes attrs;
  // False and 0 are the values these link classes assume when the attribute is missing, so writing
  // them would add nothing.
  visible->WriteAsAttribute(attrs);
  color->WriteAsAttribute(attrs);
  EXPECT_EQ(attrs.Count(), 0);  // both equal their own values
  Scan([&] {
    visible->SetNative(true);
    color->SetNative(clBtnFace);
  });
  visible->WriteAsAttribute(attrs);
  color->WriteAsAttribute(attrs);
  // The attribute names are the link names in lower case, and the values use the same text form as
  // the fields.
  EXPECT_EQ(attrs.ReadString(u"visible"), u"1");
  EXPECT_EQ(attrs.ReadString(u"color"), u"clBtnFace");
  Scan([&] {
    auto* other = Link<TColorLink>(u"Other");
    // Reading runs inside a scan so that the link can store the native in a row.
    other->ReadFromAttribute(TGsXmlAttribute(u"other", WideString(u"$00123456")));
    EXPECT_EQ(other->GetNative(), 0x123456);
    auto* flag = Link<TBooleanLink>(u"Flag");
    flag->ReadFromAttribute(TGsXmlAttribute(u"flag", WideString(u"1")));
    EXPECT_TRUE(flag->GetNative());
  });
}

TEST_F(TypedLinksTest, FontStyleNamesAndFontParts) {
  TFontStyleLink* style = nullptr;
  TFontLink* font = nullptr;
  TFontNameLink* name = nullptr;
  TFontSizeLink* size = nullptr;
  TFontColorLink* color = nullptr;
  Scan([&] {
    style = Link<TFontStyleLink>(u"Style");
    // The names come in a different order from the one expected below. The style is a set, so its
    // text lists the members in a fixed order whatever the input order was.
    style->SetNativeFromNames({u"fsItalic", u"Bold", u"fsBold"});
    font = Link<TFontLink>(u"Font");
    TValueFont f;
    f.SetAsText(u"Tahoma, 8pt");
    font->SetNative(f);
    // The part links need rows of their own before anything can be copied into their translations,
    // hence the natives set here.
    name = Link<TFontNameLink>(u"Font.Name");
    name->SetNative("Tahoma");
    size = Link<TFontSizeLink>(u"Font.Size");
    size->SetNative(8);
    color = Link<TFontColorLink>(u"Font.Color");
    color->SetNative(clBlack);
  });
  EXPECT_EQ(style->GetRow()->GetNative()->GetAsText(), u"[fsBold,fsItalic]");
  // The old entry has to disappear: GetValueNames replaces the content of the vector and does not
  // append to it.
  std::vector<WideString> names{u"junk"};
  style->GetValueNames(names);
  EXPECT_EQ(names, (std::vector<WideString>{u"fsBold", u"fsItalic"}));

  // French gets a translated font; German stays untranslated.
  font->GetRow()->GetTranslation(1)->GetValue()->SetAsText(u"Arial, 12pt, style=Underline");
  // The font's text form does not carry a colour, so it is set on the font object behind the
  // translation.
  GsCast<TFontField>(*font->GetRow()->GetTranslation(1)->GetValue()).GetAsFont()->SetColor(clRed);
  // Each part link takes its share of the font's translations: name, size, colour and style.
  // Languages in which the font has no translation stay empty in the parts, as the German check
  // below shows.
  name->CopyFromFontLink(*font);
  size->CopyFromFontLink(*font);
  color->CopyFromFontLink(*font);
  style->CopyFromFontLink(*font);
  EXPECT_EQ(name->GetRow()->GetTranslation(1)->GetValue()->GetAsText(), u"Arial");
  EXPECT_EQ(size->GetRow()->GetTranslation(1)->GetValue()->GetAsText(), u"12");
  EXPECT_EQ(color->GetRow()->GetTranslation(1)->GetValue()->GetAsText(), u"clRed");
  EXPECT_EQ(style->GetRow()->GetTranslation(1)->GetValue()->GetAsText(), u"[fsUnderline]");
  EXPECT_TRUE(name->GetRow()->GetTranslation(0)->IsValueEmpty());
  // GetValue follows the current language, so French must be selected before the translated parts
  // can be read through the links.
  doc->SetCurrentLanguageIndex(1);
  EXPECT_EQ(name->GetValue(), "Arial");
  EXPECT_EQ(size->GetValue(), 12);
  EXPECT_EQ(font->GetValue()->Name, u"Arial");
}

// --- Persistence ---------------------------------------------------------------------

TEST_F(TypedLinksTest, EveryTypeRoundTripsThroughTheProjectTree) {
  struct Case {
    // The class also supplies the link's name in the tree, which keeps the names distinct and lets
    // the later loops find each link again.
    TLinkClass linkClass;
    const char16_t* native;
    const char16_t* translation;
  };
  const Case cases[] = {
      {LinkClassOf<TBooleanLink>(), u"1", u"0"},
      {LinkClassOf<TColorLink>(), u"clBtnFace", u"$00123456"},
      {LinkClassOf<TCurrencyLink>(), u"12.5", u"-0.0001"},
      {LinkClassOf<TFloatLink>(), u"1.5", u"1E-7"},
      {LinkClassOf<TIntegerLink>(), u"-12", u"40"},
      {LinkClassOf<TShortCutLink>(), u"Ctrl+S", u"Shift+Alt+F5"},
      {LinkClassOf<TImeLink>(), u"imOn", u"imHiragana"},
      {LinkClassOf<TPalmFontLink>(), u"pfBold", u"pfLED"},
      {LinkClassOf<TReadingOrderLink>(), u"rorLeftToRight", u"rorRightToLeft"},
      {LinkClassOf<TPointLink>(), u"10; 20", u"-5; 7"},
      {LinkClassOf<TSizeLink>(), u"640; 480", u"800; 600"},
      {LinkClassOf<TFontLink>(), u"Tahoma, 8.25pt, style=Bold", u"MS UI Gothic, 9pt"},
      {LinkClassOf<TFontColorLink>(), u"clWindowText", u"clRed"},
      {LinkClassOf<TFontNameLink>(), u"Tahoma", u"SimSun"},
      {LinkClassOf<TFontSizeLink>(), u"8", u"10"},
      {LinkClassOf<TFontStyleLink>(), u"[fsBold]", u"[]"},
      {LinkClassOf<TBinaryLink>(), u"", u"\u00e9t\u00e9"},
  };
  doc->SetState(dsScan);
  for (const Case& c : cases) {
    TLink* link = node->FindOrCreateLink(Utf8ToWide(c.linkClass->Name), c.linkClass);
    // Creates the row from the text form. The typed SetNative cannot be used in a loop over
    // different link classes, so the native is then set through its field.
    link->UpdateExclusion(c.native);
    link->GetRow()->GetNative()->SetAsText(c.native);
  }
  doc->SetState(dsIdle);
  for (const Case& c : cases) {
    TLink* link = node->FindLink(Utf8ToWide(c.linkClass->Name));
    // Only French is translated; the German values stay empty and have to come back that way.
    link->GetRow()->GetTranslation(1)->GetValue()->SetAsText(c.translation);
  }
  std::string xml = testing::WriteXml(*doc);
  auto copy = testing::MakeDocument({u"de", u"fr"});
  testing::ReadXml(*copy, xml);
  // FirstDifference returns an empty string for equal dumps, so a failure prints the first place
  // where the trees differ.
  EXPECT_EQ(testing::FirstDifference(testing::Dump(*doc), testing::Dump(*copy)), "");
  auto* copyNode = FormOf(*copy);
  ASSERT_NE(copyNode, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linkClass->Name);
    TLink* link = copyNode->FindLink(Utf8ToWide(c.linkClass->Name));
    ASSERT_NE(link, nullptr);
    // The class must survive as well as the value, since a link read back with another class could
    // still hold the same text.
    EXPECT_STREQ(link->ClassName(), c.linkClass->Name);
    TLink* original = node->FindLink(Utf8ToWide(c.linkClass->Name));
    EXPECT_TRUE(link->GetRow()->GetNative()->IsEqual(*original->GetRow()->GetNative()));
    EXPECT_TRUE(link->GetRow()->GetTranslation(1)->GetValue()->IsEqual(*original->GetRow()->GetTranslation(1)->GetValue()));
  }
  // Written again, the tree gives the same bytes.
  EXPECT_EQ(testing::WriteXml(*copy), xml);
}

TEST_F(TypedLinksTest, BinaryNativesAreStoredAsTheirThumbnail) {
  AnsiString bytes;
  // Twenty bytes are long enough to be shortened in the summary, so the thumbnail and the full hex
  // can be told apart in the XML.
  for (int i = 0; i < 20; ++i) bytes.push_back(static_cast<char>(i));
  TBinaryLink* link = nullptr;
  Scan([&] {
    link = Link<TBinaryLink>(u"Data");
    link->SetNative(bytes);
  });
  link->GetRow()->GetTranslation(0)->GetValue()->SetAsBinary("\x01\xAB\xFF");
  std::string xml = testing::WriteXml(*doc);
  // The native is written as its summary alone: the first eight bytes, dots and the last three.
  // The full hex must be absent, while the translation is written out completely, because it
  // cannot be recovered by a scan.
  EXPECT_NE(xml.find("thumbnail=\"0001020304050607...111213\""), std::string::npos) << xml;
  EXPECT_EQ(xml.find("000102030405060708090A0B0C0D0E0F10111213"), std::string::npos) << xml;
  EXPECT_NE(xml.find("01ABFF"), std::string::npos) << xml;
  EXPECT_EQ(link->GetRow()->GetTranslation(0)->GetValue()->GetAsBinary(), "\x01\xAB\xFF");

  auto copy = testing::MakeDocument({u"de", u"fr"});
  testing::ReadXml(*copy, xml);
  auto* again = FormOf(*copy)->FindLinkOf<TBinaryLink>(u"Data");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetRow()->GetTranslation(0)->GetValue()->GetAsBinary(), "\x01\xAB\xFF");
  // After reading, the native knows its thumbnail but not the bytes themselves.
  EXPECT_EQ(again->GetRow()->GetNative()->GetDisplayText(), u"0001020304050607...111213");
  TRowStatus status = again->GetRow()->GetStatus();
  // A rescan with the same bytes: not changed, and the project not modified.
  copy->SetModified(false);
  copy->SetState(dsScan);
  // The scan brings the full bytes again. Their summary matches the stored thumbnail, so the row
  // keeps its status and records no old native, and GetNative returns all twenty bytes afterwards.
  again->SetNative(bytes);
  copy->SetState(dsIdle);
  EXPECT_EQ(again->GetRow()->GetStatus(), status);
  EXPECT_EQ(again->GetRow()->GetOldNative(), nullptr);
  EXPECT_FALSE(copy->IsModified());
  EXPECT_EQ(again->GetNative(), bytes);
  // Other bytes change it.
  bytes[19] = 0x55;
  copy->SetState(dsScan);
  again->SetNative(bytes);
  copy->SetState(dsIdle);
  EXPECT_EQ(again->GetRow()->GetStatus(), rsChanged);
}

// An empty value has an empty summary, and the attribute is then left out instead of being written
// empty.
TEST_F(TypedLinksTest, EmptyBinarySummaryWritesNoThumbnail) {
  TBinaryLink* link = nullptr;
  Scan([&] {
    link = Link<TBinaryLink>(u"Data");
    link->SetNative("");
  });
  TGsXmlAttributes attrs;
  link->WriteAttributes(attrs);
  EXPECT_EQ(attrs.Find(u"thumbnail"), nullptr);
}

class PictureRoundTripTest : public TypedLinksTest {
 protected:
  void SetUp() override {
    // The check comes before the base SetUp, so in a skipped test neither doc nor dir is set.
    // TearDown still runs and handles the empty dir.
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick convert is missing";
    TypedLinksTest::SetUp();
    dir = testing_tools::MakeUniqueTestDir("typed-links-");
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  std::string Make(const std::string& name, const std::string& color) {
    std::string path = (dir / name).string();
    // The prefix tells ImageMagick which bitmap version to write; the returned path must not
    // contain it.
    std::string out = name.ends_with(".bmp") ? "BMP3:" + path : path;
    // One colour needs no dithering; without it ImageMagick skips clearing
    // a large dither cache for the GIF (the files are the same).
    std::string cmd = "convert +dither -size 7x5 xc:" + color + " " + out + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return path;
  }
  fs::path dir;
};

TEST_F(PictureRoundTripTest, TranslationsOfEveryFormatRereadByteIdentical) {
  // The extension selects the format that ImageMagick writes and is part of the link's name.
  const char* extensions[] = {"bmp", "ico", "png", "jpg", "gif"};
  for (const char* ext : extensions) {
    TPictureLink* link = Link<TPictureLink>(Utf8ToWide(std::string("Picture_") + ext));
    TGsPicture native;
    ASSERT_TRUE(native.LoadFromFile(Make(std::string("n.") + ext, "red")));
    // The files are made outside the scan; only setting the native needs it, to create the row.
    doc->SetState(dsScan);
    link->SetNative(native);
    doc->SetState(dsIdle);
    // Uses the same format as the native, because a translation of another graphic class is
    // refused, as the next test shows. The different colour keeps the two files apart.
    link->GetRow()->GetTranslation(1)->GetValue()->LoadFromFile(Make(std::string("t.") + ext, "blue"));
  }
  std::string xml = testing::WriteXml(*doc);
  auto copy = testing::MakeDocument({u"de", u"fr"});
  testing::ReadXml(*copy, xml);
  auto* copyNode = FormOf(*copy);
  for (const char* ext : extensions) {
    SCOPED_TRACE(ext);
    WideString name = Utf8ToWide(std::string("Picture_") + ext);
    TLink* original = node->FindLink(name);
    TLink* again = copyNode->FindLink(name);
    ASSERT_NE(again, nullptr);
    AnsiString translation = original->GetRow()->GetTranslation(1)->GetValue()->GetAsBinary();
    // Two empty strings would compare equal, so the test first makes sure that there is data to
    // compare.
    ASSERT_FALSE(translation.empty());
    // Compares the raw bytes and not just the picture, so decoding and encoding again on the way
    // through the XML would be noticed.
    EXPECT_EQ(again->GetRow()->GetTranslation(1)->GetValue()->GetAsBinary(), translation);
    EXPECT_EQ(again->GetRow()->GetNative()->GetAsBinary(), original->GetRow()->GetNative()->GetAsBinary());
    EXPECT_EQ(again->GetRow()->GetNative()->GetAsText(), u"[Picture]");
  }
  EXPECT_EQ(testing::WriteXml(*copy), xml);
}

TEST_F(PictureRoundTripTest, APngWhereABitmapIsRequiredIsRefused) {
  TPictureLink* link = Link<TPictureLink>(u"Glyph");
  TGsPicture native;
  ASSERT_TRUE(native.LoadFromFile(Make("n.bmp", "red")));
  doc->SetState(dsScan);
  link->SetNative(native);
  doc->SetState(dsIdle);
  doc->SetCurrentLanguageIndex(0);
  // The German value is still empty, so the required class cannot come from its own content; it
  // comes from the native in the same row.
  TField* translation = link->GetRow()->GetTranslation(0)->GetValue();
  EXPECT_TRUE(translation->IsEmpty());
  // Clears the mark left by the setup, so that the checks below see the effect of the two loads
  // alone.
  doc->SetModified(false);
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { translation->LoadFromFile(Make("t.png", "blue")); }, "no exception")) {
    EXPECT_EQ(e->Message(), u"Invalid graphic format");
  }
  EXPECT_TRUE(translation->IsEmpty());
  // A refused load changes neither the value nor the document. The bitmap loaded next is accepted
  // and sets the modified mark.
  EXPECT_FALSE(doc->IsModified());
  translation->LoadFromFile(Make("t.bmp", "blue"));
  EXPECT_TRUE(doc->IsModified());
  // Asks about the current language, which was set to German above, the language that has just
  // received the bitmap.
  EXPECT_TRUE(link->IsTranslated());
}

}  // namespace
}  // namespace gs
