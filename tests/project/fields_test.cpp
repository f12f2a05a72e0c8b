/*
 * Checks how field values are set, owned, compared, escaped for XML, painted and moved through
 * files, the clipboard and dialogs. Most tests start from a fixture with a document, a target, a
 * node and one string link, change a value in the link's row and look at what the link, the
 * translation or the document makes of it. The link and its native text are set while the document
 * is in dsScan, and the state goes back to dsIdle before the checks. Two field classes defined
 * here, one holding a number and one holding raw bytes, show what differs from text.
 */
#include "project/model/fields.h"
#include "project/model/typed_fields.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "document_double.h"
#include "foundation/string_utils.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

using testing::TTestNode;
using testing::TTestTarget;

// A second data type: a number kept as text "$hex".
class TTestColorField : public TField {
  GS_FIELD(TTestColorField)
 public:
  std::uint32_t Value = 0;
  // Copies the base part first and then the number; the source has to be a field of this same
  // class.
  void Assign(const TGsObject& source) override {
    TField::Assign(source);
    Value = GsCast<TTestColorField>(source).Value;
  }
  // The text is decimal, so 255 reads "255", which is also what the field list test expects in the
  // XML.
  WideString GetAsText() const override { return Utf8ToWide(std::to_string(Value)); }
  WideString GetTypeName() const override { return u"Colour"; }
  // Counts the class among the default data types, which the data types test relies on.
  bool IsDefaultDataType() const override { return true; }
  std::uint32_t GetAsColor() const override { return Value; }
  void SetAsColor(std::uint32_t v) override {
    // The empty flag is part of the test: a new field already holds 0, and setting 0 on it must
    // still go through to make it a field with a value.
    if (!IsEmpty() && v == Value) return;
    // The value and the empty flag both change before EndChange, so whoever is told there sees the
    // two in agreement.
    BeginChange();
    Value = v;
    SetEmpty(false);
    EndChange();
  }
  // Goes through SetAsColor and so shares its rule for unchanged values. std::stoul throws on text
  // that does not begin with a number.
  void SetAsText(const WideString& text) override { SetAsColor(static_cast<std::uint32_t>(std::stoul(WideToUtf8(text)))); }
  int CompareValue(const TField& other) const override {
    // The cast is unchecked, so the other field must be of this class. The result comes from
    // comparisons, since a difference of unsigned numbers would wrap.
    std::uint32_t o = static_cast<const TTestColorField&>(other).Value;
    return Value < o ? -1 : (Value > o ? 1 : 0);
  }
  void ClearValue() override { Value = 0; }
};

// The registry outlives a test and refuses a class it already has, so the colour field is looked
// up before it is registered. This runs before every fixture test.
void RegisterTestFields() {
  RegisterBaseFields();
  if (!FieldFactory().Find("TTestColorField")) RegisterField(TTestColorField::StaticFieldClass());
}

// Builds the small document the field tests share. The raw pointers lead into the tree that doc
// owns and are good only as long as doc lives.
class FieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestFields();
    doc = testing::MakeDocument();
    target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
    node = target->FindOrCreateNodeOf<TTestNode>(u"Form");
    doc->SetState(dsScan);
    // The native breaks its line with a bare LF. The line break test and the string dialog test
    // depend on this exact text.
    link = node->AddStringLink(u"a", u"x\ny");
    doc->SetState(dsIdle);
    // Building the tree may mark the document modified; clearing the flag lets a test see its own
    // changes.
    doc->SetModified(false);
  }
  std::unique_ptr<testing::TTestDocument> doc;
  TTestTarget* target = nullptr;
  TTestNode* node = nullptr;
  TStringLink* link = nullptr;
};

TEST_F(FieldsTest, RegistryRefusesASecondRegistration) {
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { RegisterField(TStringField::StaticFieldClass()); }, "no exception")) {
    EXPECT_STREQ(e->what(), "Field TStringField has allready been registered");
  }
  // What every project file may name is registered.
  for (const char* name : {"TStringField"}) {
    SCOPED_TRACE(name);
    // A field class has to be known in two places, the field factory and the general class
    // registry.
    EXPECT_NE(FieldFactory().Find(name), nullptr);
    EXPECT_TRUE(TGsObject::ClassRegistry().IsRegistered(name));
  }
  EXPECT_TRUE(TGsObject::ClassRegistry().IsRegistered("TStringLink"));
}

TEST_F(FieldsTest, FieldsOfDifferentClassesNeverCompareEqual) {
  TStringField s;
  s.SetAsText(u"5");
  TTestColorField c;
  c.SetAsColor(5);
  // The texts are equal, so the class alone makes the two fields differ, whichever of them is
  // asked.
  EXPECT_EQ(s.GetAsText(), c.GetAsText());
  EXPECT_FALSE(s.IsEqual(c));
  EXPECT_FALSE(c.IsEqual(s));
  TStringField s2;
  s2.SetAsText(u"5");
  EXPECT_TRUE(s.IsEqual(s2));
}

TEST_F(FieldsTest, SettersNotifyOnlyOnChange) {
  TTranslation* t = link->GetRow()->GetTranslation(0);
  int changes = 0;
  // Counts what reaches the link when a translation value in its row changes.
  link->OnChange() = [&](TLink&) { ++changes; };
  t->GetValue()->SetAsText(u"");  // empty field: an empty text still notifies
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(doc->IsModified());
  doc->SetModified(false);
  t->GetValue()->SetAsText(u"");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(doc->IsModified());
  TStringField loose;
  loose.Clear();  // nothing to clear: nobody is told
  t->GetValue()->Clear();
  t->GetValue()->Clear();
  // The first Clear is the second change; the Clear after it finds the field empty and adds
  // nothing.
  EXPECT_EQ(changes, 2);
}

// A field belongs to its row and to a translation or a link; the empty
// flag is its own whichever owner is set or cleared.
TEST_F(FieldsTest, OwnersAndTheEmptyFlagStayApart) {
  TRow* row = link->GetRow();
  TTranslation* t = row->GetTranslation(0);
  TField* value = t->GetValue();
  EXPECT_EQ(value->GetTranslation(), t);
  EXPECT_EQ(value->GetLink(), nullptr);
  EXPECT_EQ(value->GetRow(), row);
  EXPECT_TRUE(value->IsEmpty());
  value->SetAsText(u"Hallo");
  EXPECT_FALSE(value->IsEmpty());
  EXPECT_EQ(value->GetTranslation(), t);
  value->SetLink(nullptr);  // no link to clear: the translation stays
  EXPECT_EQ(value->GetTranslation(), t);
  // The native belongs to the row itself, so it names neither a translation nor a link.
  EXPECT_EQ(row->GetNative()->GetTranslation(), nullptr);
  EXPECT_EQ(row->GetNative()->GetLink(), nullptr);

  TStringField loose;
  EXPECT_TRUE(loose.IsEmpty());
  loose.SetLink(link);
  EXPECT_EQ(loose.GetLink(), link);
  EXPECT_EQ(loose.GetTranslation(), nullptr);
  EXPECT_TRUE(loose.IsEmpty());
  // A field outside the tree finds the document through the link that owns it.
  EXPECT_EQ(loose.GetDocument(), doc.get());
  // The flag can be set without giving a text, which lets the steps below follow it apart from the
  // value.
  loose.SetEmpty(false);
  loose.SetTranslation(nullptr);  // no translation to clear: the link stays
  EXPECT_EQ(loose.GetLink(), link);
  EXPECT_FALSE(loose.IsEmpty());
  loose.SetLink(nullptr);
  EXPECT_EQ(loose.GetLink(), nullptr);
  EXPECT_FALSE(loose.IsEmpty());
  loose.SetTranslation(t);
  EXPECT_EQ(loose.GetTranslation(), t);
  EXPECT_EQ(loose.GetLink(), nullptr);
  // Changing the flag leaves the owner alone, just as changing the owner left the flag alone.
  loose.SetEmpty(true);
  EXPECT_EQ(loose.GetTranslation(), t);
  loose.SetTranslation(nullptr);
  EXPECT_EQ(loose.GetTranslation(), nullptr);
  EXPECT_TRUE(loose.IsEmpty());
  // A copy takes the value's emptiness, never its owner.
  TStringField copy;
  copy.Assign(*value);
  EXPECT_FALSE(copy.IsEmpty());
  EXPECT_EQ(copy.GetTranslation(), nullptr);
  EXPECT_EQ(copy.GetAsText(), u"Hallo");
}

// A field's owner is a link, a row or a translation; a translation's value
// names the translation's row.
TEST_F(FieldsTest, EachFieldNamesOneOwnerAndTheRowThroughIt) {
  TRow* row = link->GetRow();
  TField* native = row->GetNative();
  EXPECT_EQ(native->GetRow(), row);
  EXPECT_EQ(native->GetLink(), nullptr);
  EXPECT_EQ(native->GetTranslation(), nullptr);
  EXPECT_EQ(native->GetDocument(), doc.get());
  native->SetLink(nullptr);  // no link to clear: the row stays
  native->SetTranslation(nullptr);
  EXPECT_EQ(native->GetRow(), row);

  TTranslation* t = row->GetTranslation(0);
  TField* value = t->GetValue();
  EXPECT_EQ(value->GetRow(), row);
  value->SetRow(row);  // the translation stays its owner
  EXPECT_EQ(value->GetTranslation(), t);
  value->SetTranslation(nullptr);  // out of its translation it keeps the row
  EXPECT_EQ(value->GetTranslation(), nullptr);
  EXPECT_EQ(value->GetRow(), row);
  value->SetTranslation(t);
  EXPECT_EQ(value->GetTranslation(), t);

  // The empty flag is kept through every change of owner.
  TStringField loose;
  loose.SetEmpty(false);
  loose.SetRow(row);
  EXPECT_EQ(loose.GetRow(), row);
  EXPECT_EQ(loose.GetLink(), nullptr);
  EXPECT_EQ(loose.GetMaxChars(), 0);
  // The field keeps no limit of its own here but reads the row's, so a later change of the row
  // shows at once: 0, then 4.
  row->SetMaxChars(4);
  EXPECT_EQ(loose.GetMaxChars(), 4);
  row->SetMaxChars(0);
  // The link replaces the row as owner. GetRow then gives null, although the link has a row of its
  // own.
  loose.SetLink(link);
  EXPECT_EQ(loose.GetLink(), link);
  EXPECT_EQ(loose.GetRow(), nullptr);
  EXPECT_FALSE(loose.IsEmpty());
  // The translation replaces the link and brings its row with it.
  loose.SetTranslation(t);
  EXPECT_EQ(loose.GetRow(), row);
  EXPECT_EQ(loose.GetLink(), nullptr);
  loose.SetRow(nullptr);  // a translation's value follows its translation
  EXPECT_EQ(loose.GetRow(), row);
  // The order matters: while a translation owns the field, SetRow(nullptr) has no effect. Once the
  // translation is gone the row remains, and only then can it be cleared.
  loose.SetTranslation(nullptr);
  loose.SetRow(nullptr);
  EXPECT_EQ(loose.GetRow(), nullptr);
  EXPECT_EQ(loose.GetLink(), nullptr);
  EXPECT_EQ(loose.GetTranslation(), nullptr);
  EXPECT_FALSE(loose.IsEmpty());
}

TEST_F(FieldsTest, StringsAreCutToTheCharacterLimitNativeIncluded) {
  TRow* row = link->GetRow();
  // The limit applies to the native too: "Hello world" is cut to the five characters "Hello".
  row->SetMaxChars(5);
  doc->SetState(dsScan);
  link->SetNative(u"Hello world");
  doc->SetState(dsIdle);
  EXPECT_EQ(row->GetNative()->GetAsText(), u"Hello");
  // A row limit of 0 means the row sets none, so the node's default of 3 takes over and "Hallo"
  // becomes "Hal".
  row->SetMaxChars(0);
  node->SetDefaultMaxChars(3);
  row->GetTranslation(0)->GetValue()->SetAsText(u"Hallo");
  EXPECT_EQ(row->GetTranslation(0)->GetValue()->GetAsText(), u"Hal");
}

TEST_F(FieldsTest, TranslationValueOnARowWithoutNativeRaises) {
  TRow* row = link->GetRow();
  // A row whose native has been cleared counts as a row without native, and setting a translation
  // on it raises.
  row->GetNative()->Clear();
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { row->GetTranslation(0)->GetValue()->SetAsText(u"x"); }, "no exception")) {
    EXPECT_STREQ(e->what(), "Native field of TStringField \"x\" has not been assigned");
  }
  EXPECT_EQ(row->GetTranslation(0)->GetValue()->GetAsText(), u"x");  // stored already
}

TEST_F(FieldsTest, TranslationLineBreaksFollowTheNativeStyle) {
  TRow* row = link->GetRow();
  TField* value = row->GetTranslation(0)->GetValue();
  value->SetAsText(u"a\r\nb");
  // A translation writes CR LF as the neutral mark #N, while the native on the next line keeps its
  // exact characters as #C and #L.
  EXPECT_EQ(value->EncodeForXml(value->GetAsText()), u"a#Nb");
  EXPECT_EQ(row->GetNative()->EncodeForXml(u"a\r\nb"), u"a#C#Lb");
  EXPECT_EQ(value->DecodeFromXml(u"a#Nb"), u"a\nb");  // native "x" LF "y"
  // With no native text to take the style from, #N is read as CR LF instead of the bare LF above.
  row->GetNative()->Clear();
  EXPECT_EQ(value->DecodeFromXml(u"a#Nb"), u"a\r\nb");
  EXPECT_EQ(value->EncodeForXml(u"tab\tkept"), u"tab\tkept");
}

// An escape read back is decoded wherever its mark stands: in the first
// eight code units, in a later group of eight or in the tail after them.
TEST_F(FieldsTest, EscapesAreDecodedWhereverTheMarkStands) {
  TField* native = link->GetRow()->GetNative();
  // The lengths lie below, on and above multiples of eight, where reading in groups passes from
  // one group to the next or to the tail.
  for (std::size_t length : {2u, 7u, 8u, 9u, 16u, 17u, 40u}) {
    for (std::size_t at = 0; at + 1 < length; ++at) {
      WideString text(length, u'a');
      // The two units of the escape become one, so the expected text is one shorter. With length 9
      // and position 7 the mark ends the first group and its letter is alone in the tail.
      text.replace(at, 2, u"#L");
      WideString expected(length - 1, u'a');
      expected[at] = u'\n';
      SCOPED_TRACE(::testing::Message() << "length " << length << ", at " << at);
      EXPECT_EQ(native->DecodeFromXml(text), expected);
    }
  }
}

// Every code unit the escapes change is noticed wherever it stands: in the
// first eight, in a later group of eight or in the tail after them, and
// the text written is the escaped one; texts without such a unit are
// written as they are.
TEST_F(FieldsTest, NativesAreEscapedWhereverTheCharacterToEscapeStands) {
  TField* native = link->GetRow()->GetNative();
  // The zero unit needs an explicit length, since as a plain literal it would end the string. The
  // surrogates are listed singly, because a lone half is escaped and a whole pair is not.
  const std::u16string_view specials[] = {u"#", u"\n", u"\r", u"\x01", u"\x1f", std::u16string_view(u"\0", 1),
                                          u"\xd800", u"\xdc00", u"\xfffe", u"\xffff"};
  for (std::size_t length : {1u, 7u, 8u, 9u, 17u, 40u}) {
    // Short texts try every position. Longer ones step by five to keep the number of cases down:
    // length 17 tries 0, 5, 10 and 15.
    for (std::size_t at = 0; at < length; at += (length > 9 ? 5 : 1)) {
      for (std::u16string_view special : specials) {
        WideString text(length, u'a');
        text.replace(at, 1, special);
        SCOPED_TRACE(::testing::Message() << "length " << length << ", at " << at << ", code " << int(special[0]));
        EXPECT_EQ(native->EncodeForXml(text), WideEscapeTextForXml(text, u"\t", false));
        // The comparison above would also hold if neither side escaped anything, so the text must
        // differ from the input as well.
        EXPECT_NE(native->EncodeForXml(text), text);
      }
    }
  }
  // A valid pair, tabs, and units just outside the escaped ranges.
  for (const WideString& text : {WideString(u"x\xd83d\xde00 y"), WideString(u"\ttab\tand more text\t"),
                                WideString(u"\x20\x22\x24\xd7ff\xe000\xfffd abcdefgh")})
    EXPECT_EQ(native->EncodeForXml(text), text);
}

TEST_F(FieldsTest, FieldListWritesClassOnlyForOtherTypesAndReadsThemBack) {
  TFieldList list;
  int changes = 0;
  list.OnChange = [&](TFieldList&) { ++changes; };
  list.AddString(u"Cancel");
  auto color = std::make_unique<TTestColorField>();
  color->SetAsColor(255);
  list.AddUnique(std::move(color));
  // One notice for each field added; the colour was set before it joined the list, so that change
  // is not counted.
  EXPECT_EQ(changes, 2);
  std::string xml = testing::WriteXml(list, u"");
  // The string item carries no class attribute and is read back as a string field; the colour must
  // name its class to be made again.
  EXPECT_NE(xml.find("<fields>\r\n  <item>Cancel</item>\r\n  <item class=\"TTestColorField\">255</item>\r\n</fields>"),
            std::string::npos)
      << xml;

  std::string path = ::testing::TempDir() + "fields_test.xml";
  list.SaveToFile(path);
  TFieldList back;
  back.LoadFromFile(path);
  EXPECT_TRUE(back.IsEqual(list));
  EXPECT_STREQ(back.GetField(1)->ClassName(), "TTestColorField");
  // The search returns the list's own field, not a copy, so the pointers are compared.
  EXPECT_EQ(back.FindByText(u"Cancel"), back.GetField(0));

  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // it is loaded. The XML is well formed, but its root is not a list of fields.
  std::ofstream(path) << "<values/>";
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { back.LoadFromFile(path); }, "no exception")) {
    EXPECT_STREQ(e->what(), "The file does not contain fields");
  }
  std::remove(path.c_str());
}

TEST_F(FieldsTest, DataTypesCompareAsSetsAndRoundTrip) {
  // The defaults are whatever the registry holds when the test runs (other
  // tests register further field classes): take them in reverse order.
  const TDataTypes& defaults = DefaultDataTypes();
  ASSERT_GE(defaults.Count(), 2);  // at least the string and the test colour
  ASSERT_TRUE(defaults.Contains(TTestColorField::StaticFieldClass()));
  TDataTypes types;
  for (int i = defaults.Count() - 1; i >= 0; --i) types.Add(defaults.GetType(i));
  EXPECT_TRUE(types.IsDefault());  // the default classes in another order
  types.Clear();
  types.Add(TStringField::StaticFieldClass());
  EXPECT_FALSE(types.IsDefault());
  std::string xml = testing::WriteXml(types, u"datatypes");
  TGsXmlFile file;
  file.LoadFromString(xml);
  TDataTypes back;
  // Starting from the defaults shows that loading replaces the set: had it only added to it, the
  // colour type would remain and the sets would differ.
  back.SetDefaults();
  back.LoadFromTag(file.Root);
  EXPECT_TRUE(back.IsEqual(types));
}

TEST_F(FieldsTest, FilesLoadAsTextAndAnEmptyFileChangesNothing) {
  std::string path = ::testing::TempDir() + "field_value.txt";
  TStringField field;
  field.SetAsText(u"kept");
  { std::ofstream(path, std::ios::binary | std::ios::trunc); }
  // The file was created empty just above, and loading it must not wipe out the value.
  field.LoadFromFile(path);
  EXPECT_EQ(field.GetAsText(), u"kept");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "from file";
  field.LoadFromFile(path);
  EXPECT_EQ(field.GetAsText(), u"from file");
  field.SetAsText(u"saved");
  field.SaveToFile(path);
  // Read through a second field, since the first would show "saved" even if the file did not hold
  // it.
  TStringField other;
  other.LoadFromFile(path);
  EXPECT_EQ(other.GetAsText(), u"saved");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

TEST(FieldPaintTest, MeasuresWrappedTextAndPaintsOnlyWhatHasAValue) {
  TRecordingCanvas canvas;  // 8 pixels a character, 16 a line
  TStringField field;
  // A field without a value takes no height and draws nothing, even in a rectangle with room.
  EXPECT_EQ(field.MeasureText(canvas, 100, nullptr, 0), 0);
  field.Paint(canvas, TRect{0, 0, 100, 20}, nullptr, 0);
  EXPECT_TRUE(canvas.Lines.empty());
  field.SetAsText(u"one two three");  // 104 pixels: two lines in 80
  EXPECT_EQ(field.MeasureText(canvas, 80, nullptr, 0), 32);
  EXPECT_EQ(field.MeasureText(canvas, 200, nullptr, 0), 16);
  // A rectangle of zero width draws nothing, although the field now has a value.
  field.Paint(canvas, TRect{0, 0, 0, 20}, nullptr, 0);
  EXPECT_TRUE(canvas.Lines.empty());
  field.Paint(canvas, TRect{0, 0, 200, 20}, nullptr, 0);
  EXPECT_FALSE(canvas.Lines.empty());

  EXPECT_EQ(field.GetTextFlags(0, nullptr), dtWordBreak | dtNoPrefix);
  EXPECT_EQ(field.GetTextFlags(kPaintWithRenderer, nullptr), dtWordBreak | dtNoPrefix | dtNoFullWidthCharBreak);
  auto arabic = TGsProjectLanguage::CreateFromCode("ar");
  // The language may not be available or may not be marked right to left; the alignment is checked
  // only when it is.
  if (arabic && arabic->IsRightToLeft()) {
    EXPECT_TRUE(field.GetTextFlags(0, arabic.get()) & dtRight);
  }
}

}  // namespace
}  // namespace gs

// ---------------------------------------------------------------------------
// Clipboard, files and dialogs of fields

#include "project/document/tree_dialog_strings.h"
#include "tools/test_files.h"
#include "tree_dialog_doubles.h"

namespace gs {
namespace {

using testing::TFileDialogScript;
using testing::TScriptedFileDialog;
using testing::TScriptedStringDialog;
using testing::TTextDialogScript;

// Bytes kept as they are: what the binary and picture fields do.
class TTestBytesField : public TField {
  GS_FIELD(TTestBytesField)
 public:
  AnsiString Bytes;
  WideString GetAsText() const override { return Utf8ToWide(std::to_string(Bytes.size()) + " bytes"); }
  WideString GetTypeName() const override { return u"Bytes"; }
  // Marks the value as raw bytes, so files are read and written without any text encoding and the
  // file dialogs ask for binary files.
  bool IsBinary() const override { return true; }
  AnsiString GetAsBinary() const override { return Bytes; }
  void SetAsBinary(const AnsiString& bytes) override {
    Bytes = bytes;
    SetEmpty(false);
  }
  // The text is only a summary such as "4 bytes" and cannot be turned back into the data, so typed
  // text is ignored.
  void SetAsText(const WideString&) override {}
  int CompareValue(const TField& other) const override {
    return Bytes.compare(static_cast<const TTestBytesField&>(other).Bytes);
  }
  void ClearValue() override { Bytes.clear(); }
};

// Adds a clipboard held in memory and works on the translation at index 1, which is also made the
// document's current language.
class FieldUserTest : public FieldsTest {
 protected:
  void SetUp() override {
    FieldsTest::SetUp();
    SetClipboard(&clipboard);
    translation = link->GetRow()->GetTranslation(1);
    doc->SetCurrentLanguageIndex(1);
  }
  // The clipboard is a member of the fixture, so it is taken out of use before it is destroyed.
  void TearDown() override { SetClipboard(nullptr); }
  // The cast holds because the row comes from a string link, whose values are string fields.
  TStringField& Value() { return static_cast<TStringField&>(*translation->GetValue()); }

  TMemoryClipboard clipboard;
  TTranslation* translation = nullptr;
};

TEST_F(FieldUserTest, CopyReplacesTheClipboardWithTheText) {
  // Puts another format and an old ANSI text on the clipboard first, so the checks can tell
  // replacing from adding.
  clipboard.SetFormatData("Glossant6", "<rows/>");
  clipboard.SetAsText("old");
  Value().SetAsText(u"\u0416uk");
  Value().CopyToClipboard();
  EXPECT_EQ(clipboard.GetAsWideText(), u"\u0416uk");
  EXPECT_FALSE(clipboard.HasFormat("Glossant6"));
  EXPECT_EQ(clipboard.GetAsText(), "");
}

TEST_F(FieldUserTest, PasteTakesUnicodeTextThenAnsiTextAndAlwaysNotifies) {
  struct Case {
    const char* name;
    WideString wide;
    AnsiString ansi;
    WideString expected;
  };
  // An empty Unicode text counts as none and lets the ANSI text through. The second case expects a
  // system code page in which the byte E9 is "é".
  const Case cases[] = {
      {"unicode first", u"\u0416 wide", "ansi", u"\u0416 wide"},
      {"ansi in the system code page", u"", "caf\xE9", u"caf\u00E9"},
      {"nothing leaves the value", u"", "", u"before"},
  };
  // With this option a change moves the translation's status, which makes the notice visible even
  // in the last case, where the text stays the same.
  doc->TranslationSettings().AutoModifyStatus = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Value().SetAsText(u"before");
    // Setting "before" has already moved the status, so it is put back for the paste alone to
    // change.
    translation->SetStatusDirect(tsNotReady);
    clipboard.Clear();
    clipboard.SetAsWideText(c.wide);
    clipboard.SetAsText(c.ansi);
    Value().PasteFromClipboard();
    EXPECT_EQ(Value().GetAsText(), c.expected);
    // The translation heard of the change (the options move its status).
    EXPECT_EQ(translation->GetStatus(), tsTranslated);
  }
}

TEST_F(FieldUserTest, LoadingATextFileRecognisesItsEncoding) {
  struct Case {
    const char* name;
    std::string bytes;
    WideString expected;
  };
  // The UTF-16 cases give their length because they contain zero bytes. In "caf\xE9" the last byte
  // would open a longer UTF-8 sequence that CR does not continue, so the text is read in the
  // system code page. Line ends stay as they are in the file.
  const Case cases[] = {
      {"UTF-8 with mark", "\xEF\xBB\xBF\xD0\x96 one\r\ntwo\n", u"\u0416 one\r\ntwo\n"},
      {"UTF-8 without mark", "\xD0\x96\xE2\x82\xAC\r", u"\u0416\u20AC\r"},
      {"UTF-16 LE", std::string("\xFF\xFE\x16\x04\x0D\x00\x0A\x00!\x00", 10), u"\u0416\r\n!"},
      {"UTF-16 BE", std::string("\xFE\xFF\x04\x16\x00!", 6), u"\u0416!"},
      {"system code page", "caf\xE9\r\n", u"caf\u00E9\r\n"},
      {"plain ASCII", "plain", u"plain"},
  };
  std::string path = ::testing::TempDir() + "field_encoded.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    TStringField field;
    field.LoadFromFile(path);
    EXPECT_EQ(field.GetAsText(), c.expected);
  }
  std::remove(path.c_str());
}

TEST_F(FieldUserTest, SavingWritesUtf8AndBinaryBytesUntouched) {
  std::string path = ::testing::TempDir() + "field_saved.txt";
  TStringField text;
  text.SetAsText(u"\u0416\u00E9\r\n\U0001F600");
  text.SaveToFile(path);
  // The file starts with the UTF-8 mark, and the character outside the basic plane takes four
  // bytes.
  EXPECT_EQ(testing_tools::ReadFileBytes(path), "\xEF\xBB\xBF\xD0\x96\xC3\xA9\r\n\xF0\x9F\x98\x80");
  TStringField back;
  back.LoadFromFile(path);
  EXPECT_EQ(back.GetAsText(), text.GetAsText());

  // An empty value gives an empty file, also over an existing one.
  TStringField empty;
  empty.SaveToFile(path);
  // Not even the mark is written for an empty value, and the earlier content is gone.
  EXPECT_EQ(testing_tools::ReadFileBytes(path), "");

  // Bytes that look like a byte order mark stay bytes.
  TTestBytesField bytes;
  // FF FE would open a UTF-16 text if this were a string field. The length is given because of the
  // zero byte.
  bytes.SetAsBinary(std::string("\xFF\xFE\x00\x01", 4));
  bytes.SaveToFile(path);
  TTestBytesField loaded;
  loaded.LoadFromFile(path);
  EXPECT_EQ(loaded.Bytes, std::string("\xFF\xFE\x00\x01", 4));
  std::remove(path.c_str());

  // The folder does not exist, so the file cannot be created, and the failure must reach the
  // caller as an exception.
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { text.SaveToFile(::testing::TempDir() + "no_such_folder/x.txt"); }, "no exception")) {
    EXPECT_NE(std::string(e->what()).find("Cannot write file"), std::string::npos) << e->what();
  }
  EXPECT_THROW(back.LoadFromFile(::testing::TempDir() + "no_such_file.txt"), Exception);
}

TEST_F(FieldUserTest, FileDialogsAskForTextOrBinaryFiles) {
  TFileDialogScript script;
  // Each request makes a new dialog, so the answers and the record of what was shown are kept in
  // the script they share.
  TScopedDialog<IFileDialog> registered([&script] { return std::make_unique<TScriptedFileDialog>(script); });
  std::string path = ::testing::TempDir() + "field_dialog.txt";
  script.Answer = path;

  Value().SetAsText(u"saved text");
  EXPECT_TRUE(Value().SaveWithDialog());
  // The file is changed behind the field's back, so the longer text proves that loading really
  // read it.
  std::ofstream(path, std::ios::binary | std::ios::app) << " more";
  EXPECT_TRUE(Value().LoadWithDialog());
  EXPECT_EQ(Value().GetAsText(), u"saved text more");
  TTestBytesField bytes;
  bytes.Bytes = "b";
  EXPECT_TRUE(bytes.LoadWithDialog());
  EXPECT_TRUE(bytes.SaveWithDialog());

  struct Expected {
    WideString title;
    WideString filter;
    std::string extension;
    bool save;
  };
  // The rows follow the order of the four calls above: text saved, text loaded, bytes loaded,
  // bytes saved.
  const Expected expected[] = {
      {u"Save text", u"Text files (*.txt)|*.txt", "txt", true},
      {u"Load text", u"Text files (*.txt)|*.txt", "txt", false},
      {u"Load binary", u"All files (*.*)|*.*", "", false},
      {u"Save binary", u"All files (*.*)|*.*", "", true},
  };
  // Stops the test on a wrong count, because the loop below indexes the record.
  ASSERT_EQ(script.Shown.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const TFileDialogOptions& shown = script.Shown[i];
    EXPECT_EQ(shown.Title, expected[i].title);
    EXPECT_EQ(shown.Filter, expected[i].filter);
    EXPECT_EQ(shown.DefaultExtension, expected[i].extension);
    EXPECT_EQ(shown.Save, expected[i].save);
    // Overwriting is confirmed for saving and not for loading.
    EXPECT_EQ(shown.ConfirmOverwrite, expected[i].save);
  }

  // Cancel reads and writes nothing.
  script.Ok = false;
  EXPECT_FALSE(Value().LoadWithDialog());
  EXPECT_FALSE(Value().SaveWithDialog());
  EXPECT_EQ(Value().GetAsText(), u"saved text more");
  std::remove(path.c_str());
}

TEST_F(FieldUserTest, FileDialogsNeedARegisteredDialog) {
  // Removes whatever an earlier test may have left registered. File dialogs that are missing
  // raise, unlike the string dialog in the next test, where Edit just returns false.
  Dialogs().Unregister<IFileDialog>();
  EXPECT_THROW(Value().LoadWithDialog(), EDialogNotAvailable);
  EXPECT_THROW(Value().SaveWithDialog(), EDialogNotAvailable);
}

TEST_F(FieldUserTest, StringEditShowsNativeAndTranslationInTheCurrentLanguage) {
  Dialogs().Unregister<IStringTranslationDialog>();
  EXPECT_FALSE(Value().Edit());

  TTextDialogScript script;
  TScopedDialog<IStringTranslationDialog> registered(
      [&script] { return std::make_unique<TScriptedStringDialog>(script); });
  Value().SetAsText(u"alt");
  script.Out = u"neu";
  EXPECT_TRUE(Value().Edit());
  // The native reaches the dialog with its LF as it is, beside the old translation.
  EXPECT_EQ(script.Native, u"x\ny");
  EXPECT_EQ(script.In, u"alt");
  EXPECT_TRUE(script.HadLanguage);
  EXPECT_EQ(script.LanguageCode, "fr");
  EXPECT_EQ(Value().GetAsText(), u"neu");

  script.Ok = false;
  script.Out = u"dropped";
  // On cancel the dialog's text is dropped, though the script had one ready.
  EXPECT_FALSE(Value().Edit());
  EXPECT_EQ(Value().GetAsText(), u"neu");

  // Without a current language the dialog still opens, without language.
  doc->SetCurrentLanguageIndex(-1);
  script.Ok = true;
  EXPECT_TRUE(Value().Edit());
  EXPECT_FALSE(script.HadLanguage);
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

TEST(FieldEditCapabilities, TextValuesEditInPlaceFromTheMenuAndAsFilesAndUpdateWhileTyped) {
  TStringField text;
  // The three parts are separate bits, so the sum is their combination and no other bit may be
  // set.
  EXPECT_EQ(text.GetEditCapabilities(), 1 + 8 + 16);
  EXPECT_TRUE(text.UpdatesWhileTyping());
  // Other values take the typed text only when the edit ends.
  TBooleanField flag;
  // A Boolean value offers just its own edit flags, with nothing added.
  EXPECT_EQ(flag.GetEditCapabilities(), flag.GetEditFlags());
  EXPECT_FALSE(flag.UpdatesWhileTyping());
}

}  // namespace
}  // namespace gs
