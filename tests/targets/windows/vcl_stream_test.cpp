// The form stream read into the form model and written again, on streams
// the class library of Free Pascal makes from form texts and on streams
// built byte by byte where a value kind has no text form: report files carry
// them through the scan and build driver.
#include <gtest/gtest.h>

#include <functional>

#include "formmodel/graph/graph_grid.h"
#include "foundation/picture.h"
#include "project/model/typed_links.h"
#include "vcl_test_support.h"

namespace gs::testing_tools {
namespace {

// A stream written value by value.
class TStreamBuilder {
 public:
  // Raw adds bytes with neither type nor length, so the caller must already have written whatever
  // the reader needs to know where they end.
  TStreamBuilder& Raw(const std::string& bytes) {
    out_ += bytes;
    return *this;
  }
  // Keeps just the low eight bits of the argument; the other writers pass everything through here
  // or through Raw.
  TStreamBuilder& Byte(int b) {
    out_ += static_cast<char>(b);
    return *this;
  }
  // The length takes one byte, so the text may have 255 bytes at most. No type byte is written,
  // which is why this form serves class, component and property names, and Str puts its type in
  // front.
  TStreamBuilder& Short(const std::string& s) {
    Byte(static_cast<int>(s.size()));
    return Raw(s);
  }
  // Lowest byte first: 300, which is 0x12C, becomes 2C 01 00 00.
  TStreamBuilder& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<int>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  // Writes only the head of a component. Two lists must follow, first its properties and then its
  // child components, and each needs an End; a component without children therefore finishes with
  // End().End().
  TStreamBuilder& Object(const std::string& cls, const std::string& name) { return Short(cls).Short(name); }
  TStreamBuilder& Prop(const std::string& name) { return Short(name); }
  // Always the four-byte type 4, however small the number is, so a test can feed the reader an
  // integer that is wider than it needs to be.
  TStreamBuilder& Int32(std::int32_t v) { return Byte(4).U32(static_cast<std::uint32_t>(v)); }
  // The short string, type 6, with the one-byte length and thus the 255 byte limit of Short.
  TStreamBuilder& Str(const std::string& s) { return Byte(6).Short(s); }
  // The long string, type 12, with a 32-bit length. It also accepts texts that would fit type 6,
  // which the test of canonical forms uses.
  TStreamBuilder& LStr(const std::string& s) { return Byte(12).U32(static_cast<std::uint32_t>(s.size())).Raw(s); }
  // The length counts UTF-16 units, not bytes: u"plain" is written as 18, the count 5 in four
  // bytes, and then ten bytes, each unit low byte first.
  TStreamBuilder& WStr(const std::u16string& s) {
    Byte(18).U32(static_cast<std::uint32_t>(s.size()));
    for (char16_t c : s) Byte(c & 0xFF).Byte(c >> 8);
    return *this;
  }
  // Here the length counts bytes after encoding, so "caf\xC3\xA9" has length 5 although it shows
  // four letters.
  TStreamBuilder& Utf8(const std::string& s) { return Byte(20).U32(static_cast<std::uint32_t>(s.size())).Raw(s); }
  // The same zero byte closes a property list, a list of children, a string list, a collection
  // item or a collection. Which one it closes depends only on where it stands.
  TStreamBuilder& End() { return Byte(0); }
  // The signature is added here and is not part of out_, so an offset in the finished stream is 4
  // higher than in out_. Nothing is consumed, and a test can call this again to compare with its
  // input.
  std::string Stream() const { return "TPF0" + out_; }

 private:
  std::string out_;
};

// The usual path is Report, which writes the file, adds the target and scans it, then perhaps
// TranslateNative, and last BuiltStream. The other helpers work on the target in the report
// member, so it must be set before they are called.
class VclStreamTest : public VclTest {
 protected:
  // A report file holding the stream, as a scanned target of the document.
  TReportBuilderTarget* Report(const std::string& stream, const std::string& name = "report.rtm") {
    const std::string file = (dir / name).string();
    WriteFileBytes(file, stream);
    // The member is replaced by each call, so Form, Find and the row helpers then look at the
    // newest target only.
    report = AddVclTarget<TReportBuilderTarget>(file);
    // Fonts stay as they are unless a test asks otherwise.
    report->FontChanges().FontChange = fcNone;
    // The scan comes after the font setting and fills the form model and the rows; before it there
    // is nothing for the tests to look up.
    doc->Scan();
    return report;
  }
  // Builds the language and gives the built file's bytes.
  std::string Build(int language = 0) {
    doc->BuildTarget(report, language);
    // The name of the output is asked from the target instead of being put together here, so the
    // test reads the file wherever the build places it for that language.
    const std::string out = report->LocalizedFile().GetFileNameForLanguage(report->GetFileName(),
                                                                           doc->GetLanguage(language), false);
    return ReadFileBytes(out);
  }
  // The built stream without the byte a report file ends with.
  std::string BuiltStream(int language = 0) {
    std::string built = Build(language);
    EXPECT_FALSE(built.empty()) << Log();
    // EXPECT_FALSE lets the test go on after a failure, and back() or pop_back() on an empty
    // string is undefined, so the check is needed once more.
    if (!built.empty()) {
      EXPECT_EQ(built.back(), '\0');
      built.pop_back();
    }
    return built;
  }
  TVclForm& Form() const { return report->Form(); }

  // The first component of that name anywhere in the form.
  TRadComponent* Find(const WideString& name) const {
    // The lambda calls itself through the captured reference, which needs a std::function with a
    // declared type; auto would not compile. A component is tested before its children, so an
    // outer one wins over an inner one of the same name.
    std::function<TRadComponent*(TRadComponent&)> walk = [&](TRadComponent& c) -> TRadComponent* {
      if (c.GetName() == name) return &c;
      for (int i = 0; i < c.GetCount(); ++i)
        if (TRadComponent* child = c.GetComponent(i))
          if (TRadComponent* found = walk(*child)) return found;
      return nullptr;
    };
    return walk(Form());
  }
  // The row of a node whose native text is the text.
  static TRow* RowWithNative(TNode& node, const WideString& native) {
    for (int i = 0; i < node.GetRowCount(); ++i) {
      TRow* row = node.GetRow(i);
      // Rows without a native value are passed over, and of several rows with the same text the
      // first is given. The texts used in a test should therefore be unique.
      if (row->GetNative() && row->GetNative()->GetAsText() == native) return row;
    }
    return nullptr;
  }
  TRow* RowWithNative(const WideString& native) const { return RowWithNative(*report, native); }
  void TranslateNative(const WideString& native, const WideString& text) {
    TRow* row = RowWithNative(native);
    // A failed ASSERT leaves just this helper, not the calling test, which then goes on without
    // the translation.
    ASSERT_NE(row, nullptr) << WideToUtf8(native);
    TTranslation* t = row->GetTranslation(0);
    // The value has to be created before GetValue is used on the next line. Index 0 is the first
    // language of the document, the same one that Build takes by default.
    t->CreateValue();
    t->GetValue()->SetAsText(text);
    t->SetStatus(tsTranslated);
  }

  TReportBuilderTarget* report = nullptr;
};

// The form of the acceptance: labels, buttons, a memo with lines, a list
// view with a collection of columns, sets, binary data, wide strings, large
// integers, floats, nil, and inherited and inline children.
const char* kFormText = R"(object Form1: TForm1
  Left = 300
  Top = 150
  Width = 520
  Height = 400
  BorderIcons = [biSystemMenu, biMinimize]
  Caption = 'Sample form'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = [fsBold, fsItalic]
  Hint = 'Gr'#246#223'e '#8364
  PixelsPerInch = 96
  Scaled = False
  Tag = 3000000000
  TextHeight = 13
  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 60
    Height = 13
    Caption = 'First name'
  end
  object Button1: TButton
    Left = 8
    Top = 40
    Width = 75
    Height = 25
    Caption = 'Open'
    TabOrder = 0
  end
  object Memo1: TMemo
    Left = 100
    Top = 8
    Width = 185
    Height = 89
    Lines.Strings = (
      'First line'
      'Second line')
    TabOrder = 1
  end
  object ListView1: TListView
    Left = 8
    Top = 120
    Width = 250
    Height = 150
    Columns = <
      item
        Caption = 'Name'
        Width = 100
      end
      item
        Caption = 'Size'
        Width = 64
      end>
    TabOrder = 2
    ViewStyle = vsReport
  end
  object Image1: TImage
    Left = 300
    Top = 8
    Width = 16
    Height = 16
    Picture.Data = {
      0001020304050607}
  end
  object Edit1: TEdit
    Left = 300
    Top = 40
    Width = 121
    Height = 21
    PopupMenu = nil
    TabOrder = 3
    Text = 'Edit1'
  end
  inherited Panel1: TPanel
    Caption = 'Inherited panel'
  end
  inline Frame11: TFrame1
    Left = 8
    Top = 300
    inherited Label2: TLabel
      Caption = 'In the frame'
    end
  end
end
)";

TEST_F(VclStreamTest, UntranslatedBuildOfRealStreamIsByteIdentical) {
  VCL_REQUIRE_CONVERTER();
  const std::string stream = FormTextToStream(kFormText);
  // Four bytes would be the signature alone, so this makes sure that the converter delivered a
  // form behind it.
  ASSERT_GT(stream.size(), 4u);
  Report(stream);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  EXPECT_EQ(Form().GetKind(), fkForm);
  EXPECT_EQ(Form().GetTypeName(), "TForm1");
  EXPECT_EQ(Form().GetTextHeight(), 13);
  const std::string built = BuiltStream();
  EXPECT_TRUE(Form().GetDoesScaledExist());
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  // Equality is possible because the form text already says Scaled = False: the build has no
  // property to change or add, and the converter's integers and strings are already in the form
  // the writer chooses.
  EXPECT_EQ(built, stream);
  // Adds nothing to the byte comparison when that holds, but when it fails the two texts show
  // which property differs.
  EXPECT_EQ(FormStreamToText(built), FormStreamToText(stream));
}

TEST_F(VclStreamTest, ScanBindsTextsAndKeepsPrefixes) {
  VCL_REQUIRE_CONVERTER();
  Report(FormTextToStream(kFormText));
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  for (const char16_t* native : {u"Sample form", u"First name", u"Open", u"Name", u"Size", u"In the frame"})
    EXPECT_NE(RowWithNative(native), nullptr) << WideToUtf8(native);
  // The lines of a list are joined into one text with a line break after each, the last included.
  // Two lines therefore give two breaks, and a lookup without the final one finds nothing.
  EXPECT_NE(RowWithNative(u"First line\r\nSecond line\r\n"), nullptr);
  // The Hint of the form text spells these letters as #246, #223 and #8364, which are F6, DF and
  // 20AC in hexadecimal.
  EXPECT_NE(RowWithNative(u"Gr\u00F6\u00DFe \u20AC"), nullptr) << "a wide string read as text";
  ASSERT_NE(Find(u"Panel1"), nullptr);
  EXPECT_EQ(Find(u"Panel1")->GetPrefix(), cpInherited);
  EXPECT_EQ(Find(u"Frame11")->GetPrefix(), cpInline);
  EXPECT_EQ(Find(u"Label1")->GetPrefix(), cpObject);
  // Label2 is written inside the inline frame, so it must hang below Frame11 and not directly
  // below the form.
  EXPECT_EQ(Find(u"Label2")->GetParent(), Find(u"Frame11"));
  // A second scan finds the same components again.
  TRadComponent* label = Find(u"Label1");
  doc->Scan();
  // Compares addresses, not names: the component object itself must survive the second scan, so
  // what is attached to it is not lost.
  EXPECT_EQ(Find(u"Label1"), label);
}

TEST_F(VclStreamTest, GermanBuildWritesTranslationsTheClassLibraryReads) {
  VCL_REQUIRE_CONVERTER();
  Report(FormTextToStream(kFormText));
  TranslateNative(u"Sample form", u"Beispielformular");
  TranslateNative(u"First name", u"Vorname");
  TranslateNative(u"Open", u"\u00D6ffnen");
  TranslateNative(u"Name", u"Bezeichnung");
  // More lines than the list read.
  TranslateNative(u"First line\r\nSecond line\r\n", u"Erste Zeile\r\nZweite Zeile\r\nDritte Zeile\r\n");
  const std::string text = FormStreamToText(BuiltStream());
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  EXPECT_NE(text.find("Caption = 'Beispielformular'"), std::string::npos) << text;
  EXPECT_NE(text.find("Caption = 'Vorname'"), std::string::npos) << text;
  // The text form writes characters beyond ASCII by their number outside the quotes; 00D6 is 214,
  // so the word is split into #214 and 'ffnen'.
  EXPECT_NE(text.find("Caption = #214'ffnen'"), std::string::npos) << text;
  EXPECT_NE(text.find("Caption = 'Bezeichnung'"), std::string::npos) << text;
  // The three lines must stand directly below one another in this order, which shows that the list
  // grew from two entries to three and was not cut to its old length.
  EXPECT_NE(text.find("'Erste Zeile'\n      'Zweite Zeile'\n      'Dritte Zeile'"), std::string::npos) << text;
  EXPECT_NE(text.find("Caption = 'Size'"), std::string::npos) << "untranslated stays";
}

// Right-to-left builds: the root gets BiDiMode and ParentBiDiMode when the
// target sets them; an explicit left-to-right mode turns in any case.
TEST_F(VclStreamTest, RightToLeftBuildAddsBiDiModeOnlyToTheRoot) {
  VCL_REQUIRE_CONVERTER();
  // Puts a document with Arabic as its one language in place of the fixture's, so language 0 is
  // now the right-to-left one.
  NewDocument({"ar_SA"});
  const std::string stream = FormTextToStream(R"(object Form1: TForm1
  Caption = 'Main'
  PixelsPerInch = 96
  Scaled = False
  TextHeight = 13
  object Panel1: TPanel
    BiDiMode = bdLeftToRight
    Caption = 'Panel'
  end
  object Label1: TLabel
    Caption = 'Label'
  end
end
)");
  Report(stream);
  const std::string text = FormStreamToText(BuiltStream());
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  // Both properties are added behind the last one the root had, TextHeight, and before the first
  // child.
  EXPECT_NE(text.find("  TextHeight = 13\n  BiDiMode = bdRightToLeft\n  ParentBiDiMode = False\n"), std::string::npos)
      << text;
  // In the panel the property was there already, so its value changes in place and it still stands
  // before Caption.
  EXPECT_NE(text.find("    BiDiMode = bdRightToLeft\n    Caption = 'Panel'"), std::string::npos) << text;
  // Exactly once for the root, once turned in the panel, none in the label.
  std::size_t count = 0;
  // Moving on by one character is enough to find the next place. The search also hits the end of
  // the word ParentBiDiMode, so the root alone counts for two.
  for (std::size_t at = text.find("BiDiMode"); at != std::string::npos; at = text.find("BiDiMode", at + 1)) ++count;
  EXPECT_EQ(count, 3u) << text;  // BiDiMode, ParentBiDiMode, the panel's
}

TEST_F(VclStreamTest, ScaledBecomesFalseExceptForDialogs) {
  VCL_REQUIRE_CONVERTER();
  struct TCase {
    const char* Properties;
    const char* Expected;  // in the built text
    const char* Absent;
  };
  // The cases in turn: a dialog keeps its True, another form has it turned to False, and a form
  // without the property gets it appended. The last root has no PixelsPerInch and so counts as a
  // frame; there the word Scaled may not appear at all.
  const TCase cases[] = {
      {"  BorderStyle = bsDialog\n  PixelsPerInch = 96\n  Scaled = True\n", "Scaled = True", "Scaled = False"},
      {"  PixelsPerInch = 96\n  Scaled = True\n", "Scaled = False", "Scaled = True"},
      {"  PixelsPerInch = 96\n", "  PixelsPerInch = 96\n  Scaled = False\n", "Scaled = True"},
      // A frame gets nothing added.
      {"  Caption = 'x'\n", "Caption = 'x'", "Scaled"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Properties);
    // A new document and a separate file name for each case keep the target and the output of the
    // case before out of the result.
    NewDocument({"de_DE"});
    Report(FormTextToStream(std::string("object Form1: TForm1\n") + c.Properties + "end\n"),
           "r" + std::to_string(n++) + ".rtm");
    const std::string text = FormStreamToText(BuiltStream());
    EXPECT_NE(text.find(c.Expected), std::string::npos) << text;
    EXPECT_EQ(text.find(c.Absent), std::string::npos) << text;
  }
}

// The streams are built by hand and never turned into text, so this test also runs where the
// converter is missing.
TEST_F(VclStreamTest, FormKindFollowsTheRootsProperties) {
  struct TCase {
    const char* Property;
    TFormKind Kind;
  };
  const TCase cases[] = {{"PixelsPerInch", fkForm}, {"Page.Columns", fkReport}, {"Functions.DATA", fkReport},
                         {"Caption", fkFrame}};
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Property);
    NewDocument({"de_DE"});
    TStreamBuilder b;
    // The value is 5 in each case and the class is TForm1 throughout, so only the name of the
    // property can decide the kind.
    b.Object("TForm1", "Form1").Prop(c.Property).Int32(5).End().End();
    Report(b.Stream(), "k" + std::to_string(n++) + ".rtm");
    EXPECT_EQ(Form().GetKind(), c.Kind);
  }
}

// Integers and strings come back in their canonical form; everything else
// byte for byte.
TEST_F(VclStreamTest, BuildRewritesIntegersAndStringsCanonically) {
  const std::string long300(300, 'x');
  TStreamBuilder in;
  // Each integer goes in as four bytes, and "short" goes in as a long string although it would fit
  // the short one.
  in.Object("TForm1", "Form1")
      .Prop("Left").Int32(5)
      .Prop("Top").Int32(-300)
      .Prop("Width").Int32(70000)
      .Prop("Hint").LStr("short")
      .Prop("HelpKeyword").LStr(long300)
      .Prop("Caption").Str("abc")
      .End().End();
  TStreamBuilder out;
  // The smallest type that holds the value is expected. 5 fits one byte, type 2. -300 needs two,
  // type 3, and is FED4 in two's complement, written D4 FE. 70000 is beyond 32767 and keeps type
  // 4. Five letters fit type 6, while 300 exceed its one-byte length and stay type 12.
  out.Object("TForm1", "Form1")
      .Prop("Left").Byte(2).Byte(5)
      .Prop("Top").Byte(3).Byte(0xD4).Byte(0xFE)
      .Prop("Width").Int32(70000)
      .Prop("Hint").Str("short")
      .Prop("HelpKeyword").LStr(long300)
      .Prop("Caption").Str("abc")
      .End().End();
  Report(in.Stream());
  EXPECT_EQ(BuiltStream(), out.Stream());
}

// Values without a text form: single floats, currency, dates, nulls, a
// collection with item orders and a UTF-8 string; a form that holds a UTF-8
// string writes its wide texts in the shortest form.
TEST_F(VclStreamTest, EveryValueKindComesBack) {
  TStreamBuilder b;
  // The raw values are made with an explicit length because they contain zero bytes, at which a
  // plain C string would end. In the collection, the bytes 2 and 7 are an integer giving the first
  // item's order; the byte 1 then opens the item. The second item has no order. One End closes
  // each item and another the collection.
  b.Object("TForm1", "Form1")
      .Prop("Ratio").Byte(15).Raw(std::string("\x00\x00\xC0\x3F", 4))
      .Prop("Price").Byte(16).Raw(std::string("\x10\x27\x00\x00\x00\x00\x00\x00", 8))
      .Prop("When").Byte(17).Raw(std::string("\x00\x00\x00\x00\x00\x40\xE5\x40", 8))
      .Prop("Empty").Byte(0)
      .Prop("Nothing").Byte(13)
      .Prop("Items").Byte(14)
      .Byte(2).Byte(7).Byte(1).Prop("Caption").Str("Seven").End()
      .Byte(1).Prop("Caption").Str("Next").End()
      .End()
      .Prop("Hint").Utf8("caf\xC3\xA9")
      .End();
  b.Object("TLabel", "Label1").Prop("Caption").WStr(u"plain").End().End();
  b.End();
  const std::string stream = b.Stream();
  Report(stream);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  EXPECT_NE(RowWithNative(u"caf\u00E9"), nullptr);
  EXPECT_NE(RowWithNative(u"Seven"), nullptr);
  // The form remembers which value types it met while reading, and the writer's choice for wide
  // texts depends on type 20 being among them.
  EXPECT_TRUE(Form().MetValueType(20));
  const std::string built = BuiltStream();
  // Only the wide "plain" changes: an ASCII text is shortest as type 6.
  TStreamBuilder expected;
  // Takes the input up to the end of the label's name: the place of its length byte plus 7, for
  // that byte and six letters. The 4 bytes of the signature are left out because Stream() puts
  // them in front again.
  expected.Raw(stream.substr(4, stream.find("\x06Label1") + 7 - 4));
  // The three Ends close the label's properties, the label's children and the children of the
  // root.
  expected.Prop("Caption").Str("plain").End().End().End();
  EXPECT_EQ(built, expected.Stream());
}

TEST_F(VclStreamTest, WideTextsStayWideWithoutUtf8Values) {
  TStreamBuilder b;
  // The same wide "plain" as in the test before, but with no UTF-8 value in the form, so it must
  // keep type 18 instead of shrinking to type 6.
  b.Object("TForm1", "Form1").Prop("Caption").WStr(u"plain").End().End();
  Report(b.Stream());
  EXPECT_EQ(BuiltStream(), b.Stream());
}

// A list read empty is written empty again (its empty text makes no row).
TEST_F(VclStreamTest, AnEmptyLinesListStaysEmpty) {
  TStreamBuilder b;
  b.Object("TForm1", "Form1").End();
  // Byte(1) opens the list and End closes it at once. Tag follows to show that the reader goes on
  // at the right place behind an empty list; its value already has the one-byte form, so it comes
  // back unchanged.
  b.Object("TMemo", "Memo1").Prop("Lines.Strings").Byte(1).End().Prop("Tag").Byte(2).Byte(1).End().End();
  b.End();
  Report(b.Stream());
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  EXPECT_EQ(BuiltStream(), b.Stream());
}

TEST_F(VclStreamTest, UnnamedComponentsGetModelNamesOnly) {
  TStreamBuilder b;
  b.Object("TForm1", "Form1").End();
  b.Object("TLabel", "").Prop("Caption").Str("one").End().End();
  b.Object("TLabel", "").Prop("Caption").Str("two").End().End();
  b.End();
  Report(b.Stream());
  // The model name is made of #, the class and a number, so two nameless labels can be told apart
  // and each keeps its own row.
  ASSERT_NE(Find(u"#TLabel1"), nullptr);
  ASSERT_NE(Find(u"#TLabel2"), nullptr);
  EXPECT_NE(RowWithNative(u"two"), nullptr);
  EXPECT_EQ(BuiltStream(), b.Stream()) << "the stream keeps the empty names";
}

TEST_F(VclStreamTest, UnicodeControlPackAndOldDictionariesAreNoticed) {
  // The test is set for the whole process, not for this document, and has to be in place before
  // Report scans the stream.
  SetOldDictionaryTest([](const std::string& name) { return name == "TZtTextDictionary"; });
  TStreamBuilder b;
  b.Object("TTntForm", "Form1").End();
  b.Object("TZtTextDictionary", "Dictionary1").End().End();
  b.Object("TZtTextDictionary", "Dictionary2").End().End();
  b.End();
  Report(b.Stream());
  // Taken back before the first check, because a failing ASSERT would leave the function and the
  // lambda would stay set for later tests.
  SetOldDictionaryTest(nullptr);
  // The stream holds no text at all, so the encoding cannot have been concluded from a value.
  EXPECT_EQ(report->GetNativeEncoding(), "utf-8");
  const std::string log = Log();
  const std::string hint = "contains an old Glossant TZtTextDictionary dictionary component";
  std::size_t first = log.find(hint);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_NE(log.find(hint, first + 1), std::string::npos) << "one hint per component";
}

TEST_F(VclStreamTest, MalformedStreamsEndWithAnErrorAndKeepWhatWasRead) {
  struct TCase {
    const char* Name;
    std::string Stream;
    const char* Message;
  };
  TStreamBuilder unknown;
  unknown.Object("TForm1", "Form1").End();
  // The stream breaks off in the middle of a property: 21 stands where the type of the value
  // belongs, and none of the open lists is closed.
  unknown.Object("TLabel", "Label1").Prop("Caption").Byte(21);
  TStreamBuilder cut;
  // The length promises 40 bytes and five follow, so the string runs past the end of the stream.
  cut.Object("TForm1", "Form1").Prop("Caption").Byte(6).Byte(40).Raw("short");
  TStreamBuilder badItem;
  // Inside a collection an item, its order or the end may come; 6 is the type of a string and fits
  // none of these.
  badItem.Object("TForm1", "Form1").Prop("Items").Byte(14).Byte(6);
  TStreamBuilder badLine;
  // The list is opened and then holds an integer of type 2 where a string should stand.
  badLine.Object("TForm1", "Form1").Prop("Lines.Strings").Byte(1).Byte(2).Byte(1);
  // Components nested far deeper than any form.
  TStreamBuilder deep;
  // The End closes only the properties, so each panel becomes a child of the one before it and no
  // list of children is ever closed. The reader has to give up at its own depth limit, with a
  // message, and not go down all 5000 levels.
  for (int i = 0; i < 5000; ++i) deep.Object("TPanel", "P" + std::to_string(i)).End();
  const TCase cases[] = {{"unknown type", unknown.Stream(), "Unknown value 21"},
                         {"cut string", cut.Stream(), "form stream string"},
                         {"collection item", badItem.Stream(), "Collection item expected"},
                         {"list item", badLine.Stream(), "Unexpected value type 2"},
                         {"nesting", deep.Stream(), "nests deeper"}};
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    NewDocument({"de_DE"});
    // One error is expected for each case, so the messages of the case before must be gone before
    // the count is read.
    task.ClearLog();
    Report(c.Stream, "bad" + std::to_string(n++) + ".rtm");
    EXPECT_EQ(task.GetErrors(), 1) << Log();
    EXPECT_NE(Log().find(c.Message), std::string::npos) << Log();
  }
  // The label read before the unknown value stays in the model.
  NewDocument({"de_DE"});
  Report(unknown.Stream(), "again.rtm");
  EXPECT_NE(Find(u"Label1"), nullptr);
}

// A button's glyph is a bitmap after a 32-bit length: it becomes the
// button's native picture, and a translated bitmap is written back in the
// same form.
TEST_F(VclStreamTest, GlyphDataIsABitmapAfterItsLength) {
  const std::vector<std::uint8_t> bmp = MakeBitmapFile();
  const std::string file(bmp.begin(), bmp.end());
  // The inner length, lowest byte first, counts the bitmap alone and not its own four bytes.
  auto glyph = [](const std::string& bitmap) {
    std::string data;
    for (int i = 0; i < 4; ++i) data += static_cast<char>((bitmap.size() >> (8 * i)) & 0xFF);
    return data + bitmap;
  };
  TStreamBuilder b;
  b.Object("TForm1", "Form1").End();
  // Two lengths follow each other here: the one of the binary value is 4 higher, because it also
  // counts the length field that glyph() puts before the bitmap.
  b.Object("TBitBtn", "BitBtn1").Prop("Glyph.Data").Byte(10).U32(static_cast<std::uint32_t>(file.size() + 4)).Raw(glyph(file));
  b.End().End().End();
  Report(b.Stream());
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  TRadComponent* button = Find(u"BitBtn1");
  ASSERT_NE(button, nullptr);
  auto* image = button->FindLinkOf<TPictureLink>(u"Image");
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->GetNativePicture(), nullptr);
  EXPECT_EQ(image->GetNativePicture()->GraphicClassName(), "TBitmap");
  EXPECT_EQ(image->GetNativePicture()->Width(), 2);
  EXPECT_EQ(BuiltStream(), b.Stream()) << "untranslated, the glyph stays as it was";

  // A translated 3x1 bitmap.
  std::string other = file;
  // In a bitmap file the width begins at byte 18 and the height at byte 22, both lowest byte
  // first. For values this small, changing the one byte is enough, and the size of the file stays
  // the same.
  other[18] = 3;
  other[22] = 1;
  TGsPicture picture;
  auto graphic = std::make_unique<TBitmapGraphic>();
  graphic->LoadFromBytes(other, "translation");
  picture.SetGraphic(std::move(graphic));
  TTranslation* t = image->GetRow()->GetTranslation(0);
  t->CreateValue();
  // The row's value has to be a picture field; the cast to a pointer would give null for another
  // kind of field.
  dynamic_cast<TPictureField*>(t->GetValue())->SetAsPicture(&picture);
  t->SetStatus(tsTranslated);
  TStreamBuilder expected;
  expected.Object("TForm1", "Form1").End();
  expected.Object("TBitBtn", "BitBtn1").Prop("Glyph.Data").Byte(10).U32(static_cast<std::uint32_t>(other.size() + 4))
      .Raw(glyph(other));
  expected.End().End().End();
  // The built glyph must hold exactly the bytes the translation was loaded from, with both lengths
  // computed anew for them.
  EXPECT_EQ(BuiltStream(), expected.Stream());
}

// The form of a report, its kind and text height, and the target's fonts
// come back from the project file.
TEST_F(VclStreamTest, ReportTargetsKeepTheirFormsInTheProjectFile) {
  TStreamBuilder b;
  // Page.Columns makes the root a report, and TextHeight gives a number that the project file has
  // to carry.
  b.Object("TppReport", "Report1").Prop("Page.Columns").Int32(2).Prop("TextHeight").Int32(13).End();
  b.Object("TppLabel", "Label1").Prop("Caption").Str("Total").End().End();
  b.End();
  Report(b.Stream());
  TranslateNative(u"Total", u"Summe");
  const std::string project = (dir / "reports.gpr").string();
  ASSERT_TRUE(doc->SaveToFile(project));
  const std::string text = ReadFileBytes(project);
  EXPECT_NE(text.find("TReportBuilderTarget"), std::string::npos) << text;
  EXPECT_NE(text.find("textheight=\"13\""), std::string::npos) << text;
  // A document without targets takes the place of the saved one, so whatever is found from here on
  // was read from the project file.
  NewDocument({"de_DE"});
  doc->LoadFromFile(project);
  // The member still points to the target of the document just replaced and must be set again
  // before Form, Find or Build are used.
  report = dynamic_cast<TReportBuilderTarget*>(doc->GetTarget(0));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(Form().GetKind(), fkReport);
  EXPECT_EQ(Form().GetTextHeight(), 13);
  ASSERT_NE(Find(u"Label1"), nullptr);
  TRow* row = RowWithNative(u"Total");
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->GetTranslation(0)->GetValue(), nullptr);
  EXPECT_EQ(row->GetTranslation(0)->GetValue()->GetAsText(), u"Summe");
  const std::string built = BuiltStream();
  // Type 6, length 5 and the five letters: the translation went from the project file into the
  // stream as a short string.
  EXPECT_NE(built.find("\x06\x05Summe"), std::string::npos) << "the translation loaded builds";
}

TEST_F(VclStreamTest, ReportFilesMustBeginWithTheSignature) {
  // Right length, but the third letter differs from TPF0, so the file is refused by its first four
  // bytes.
  Report("TPX0....");
  EXPECT_NE(Log().find("is not a ReportBuilder file"), std::string::npos) << Log();
}

// A further file in a subfolder gets a node named by its relative path,
// found again by the next scan.
TEST_F(VclStreamTest, FurtherReportFilesGetNodesByRelativePath) {
  TStreamBuilder b;
  b.Object("TppReport", "Report1").Prop("Caption").Str("Main").End().End();
  TStreamBuilder sub;
  sub.Object("TppReport", "Report2").Prop("Caption").Str("Sub").End().End();
  std::filesystem::create_directories(dir / "more");
  WriteFileBytes(dir / "more" / "second.rtm", sub.Stream());
  WriteFileBytes(dir / "main.rtm", b.Stream());
  // Report() is not used because it writes one file and gives the target that file's name; here
  // the target takes a mask that matches both files.
  report = AddVclTarget<TReportBuilderTarget>((dir / "*.rtm").string());
  // Must be set before the scan, since the second file lies one folder below the mask.
  report->SetSubdirs(true);
  doc->Scan();
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  auto* node = dynamic_cast<TReportBuilderNode*>(report->FindNode(u"more/second.rtm"));
  ASSERT_NE(node, nullptr) << Log();
  EXPECT_NE(RowWithNative(*node, u"Sub"), nullptr);
  doc->Scan();
  // The same node object is expected, not a new one with the same name.
  EXPECT_EQ(report->FindNode(u"more/second.rtm"), node);
}

}  // namespace
}  // namespace gs::testing_tools
