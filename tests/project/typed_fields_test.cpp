/*
 * Tests the typed field classes on their own, with no row behind them: how they parse and write
 * text, compare, list choices, paint, run editors and load pictures. A value goes in through
 * SetAsText, SetDisplayText or a typed setter and is read back through the stored text, the
 * display text and the typed getter. Fields are either built directly or created by class name
 * through the field factory, which needs the registration call first. Several tests swap global
 * state (decimal separator, font system, clipboard, dialog script), so the order of setting and
 * resetting it matters. The picture tests generate their files with ImageMagick and skip
 * themselves without it.
 */
#include "project/model/typed_fields.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "document_double.h"
#include "platform/dialog_registry.h"
#include "platform/exception.h"
#include "platform/unicode.h"
#include "project/model/typed_links.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Registration runs on each call, so RegisterTypedFields has to tolerate being repeated, although
// RegisterField itself throws for a class it already holds. An unknown name is reported as a
// non-fatal failure and gives null, which is why callers assert on the pointer before using it.
std::unique_ptr<TField> Make(const char* className) {
  RegisterTypedFields();
  TFieldClass c = FieldFactory().Find(className);
  EXPECT_NE(c, nullptr) << className;
  return c ? c->Create() : nullptr;
}

// Pins the registered classes together with their relative order. Other classes may sit between
// them in the factory, because the loop compares positions and does not expect consecutive
// numbers.
TEST(TypedFieldsTest, RegistryOrderNamesFlagsAndDefaults) {
  RegisterTypedLinks();
  struct Case {
    const char* cls;
    const char16_t* typeName;
    int flags;
    bool isDefault;
  };
  // TStringField belongs to the base unit (its flags are its own).
  const Case cases[] = {
      {"TBooleanField", u"Boolean value", 1, false},    {"TColorField", u"Color", 6, true},
      {"TCurrencyField", u"Currency", 1, false},        {"TFloatField", u"Floating point number", 1, false},
      {"TIntegerField", u"Integer number", 1, false},   {"TShortCutField", u"Short cut", 1, true},
      {"TImeField", u"IME mode", 2, false},             {"TPalmFontField", u"Palm font", 2, true},
      {"TReadingOrderField", u"Reading order", 2, false}, {"TPointField", u"Point", 1, false},
      {"TSizeField", u"Size", 1, false},                {"TFontField", u"Font", 4, true},
      {"TFontColorField", u"Font color", 6, true},      {"TFontNameField", u"Font name", 2, true},
      {"TFontSizeField", u"Font size", 1, true},        {"TFontStyleField", u"Font style", 4, true},
      {"TBinaryField", u"Binary value", 16, true},      {"TPictureField", u"Image", 24, true},
  };
  // Starts below the first valid index, so a class at position 0 still passes the greater-than
  // check.
  int previous = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    auto field = Make(c.cls);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetTypeName(), c.typeName);
    EXPECT_EQ(field->GetEditFlags(), c.flags);
    EXPECT_EQ(field->IsDefaultDataType(), c.isDefault);
    EXPECT_TRUE(TGsObject::ClassRegistry().IsRegistered(c.cls));
    // Stays -1 when the factory does not hold the class. Since previous is at least -1, the order
    // check below then fails too, and a missing class cannot slip through.
    int index = -1;
    for (int i = 0; i < FieldFactory().GetCount(); ++i)
      if (std::string_view(FieldFactory().GetClass(i)->Name) == c.cls) index = i;
    EXPECT_GT(index, previous);  // registration order
    previous = index;
    EXPECT_EQ(DefaultDataTypes().Contains(field->GetFieldClass()), c.isDefault);
  }
  // The loop has already registered TColorField through Make, so registering it again must throw.
  // ExpectThrows hands back the caught exception, or something false if there was none, which
  // keeps the message check from running on nothing.
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { RegisterField(TColorField::StaticFieldClass()); }, "no exception")) {
    EXPECT_STREQ(e->what(), "Field TColorField has allready been registered");
  }
  // Only the registration of the link classes is checked here, not their order. It depends on the
  // RegisterTypedLinks call at the top of the test.
  for (const char* name : {"TBinaryLink", "TBooleanLink", "TColorLink", "TCurrencyLink", "TFloatLink", "TFontLink",
                           "TFontColorLink", "TFontNameLink", "TFontSizeLink", "TFontStyleLink", "TImeLink",
                           "TIntegerLink", "TPictureLink", "TPalmFontLink", "TPointLink", "TReadingOrderLink",
                           "TShortCutLink", "TSizeLink", "TStringLink"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(TGsObject::ClassRegistry().IsRegistered(name));
  }
}

// One text set through SetAsText: what the field then holds.
struct TextCase {
  // Class name as the factory knows it; each case gets a fresh field of this class.
  const char* cls;
  const char16_t* input;
  const char16_t* text;     // GetAsText afterwards
  const char16_t* display;  // GetDisplayText afterwards
  // Expected IsEmpty result after a successful conversion. Error cases do not read it, because
  // they require an empty field in any case.
  bool empty;
  // A non-null value switches the case to the error path, where text and display are not looked at
  // and may be null.
  const char16_t* error = nullptr;  // the conversion error instead
};

TEST(TypedFieldsTest, TextFormsOfEveryClass) {
  // A comma makes the two text forms differ: 1.5 is stored as "1.5" but displayed as "1,5". With a
  // point, a mix-up of the two would go unnoticed.
  SetDisplayDecimalSeparator(u',');
  // Colour numbers keep red in the low byte, so 255 reads back as clRed and $00FF0000 as clBlue,
  // while a number without a name stays in hex. Currency has four decimals: -0.00005 is half a
  // unit and becomes -0.0001, not zero. Unknown enumeration names leave the field empty without an
  // error, whereas malformed numbers and pairs throw.
  const TextCase cases[] = {
      {"TBooleanField", u"1", u"1", u"True", false},
      {"TBooleanField", u"0", u"0", u"False", false},
      {"TBooleanField", u"yes", u"", u"", true},
      {"TBooleanField", u"", u"", u"", true},
      {"TColorField", u"clRed", u"clRed", u"clRed", false},
      {"TColorField", u"clbtnface", u"clBtnFace", u"clBtnFace", false},
      {"TColorField", u"$00FF0000", u"clBlue", u"clBlue", false},
      {"TColorField", u"255", u"clRed", u"clRed", false},
      {"TColorField", u"$00123456", u"$00123456", u"$00123456", false},
      {"TColorField", u"$80000019", u"$80000019", u"$80000019", false},
      {"TColorField", u"reddish", nullptr, nullptr, true, u"'reddish' is not a valid integer value"},
      {"TFontColorField", u"clWindowText", u"clWindowText", u"clWindowText", false},
      {"TCurrencyField", u"12.50", u"12.5", u"12,5", false},
      {"TCurrencyField", u"-0.00005", u"-0.0001", u"-0,0001", false},
      {"TCurrencyField", u"12,5", nullptr, nullptr, true, u"'12,5' is not a valid floating point value"},
      {"TFloatField", u"1.5", u"1.5", u"1,5", false},
      {"TFloatField", u"1e-7", u"1E-7", u"1E-7", false},
      {"TFloatField", u"0.1", u"0.1", u"0,1", false},
      {"TFloatField", u"x1", nullptr, nullptr, true, u"'x1' is not a valid floating point value"},
      {"TIntegerField", u"-12", u"-12", u"-12", false},
      {"TIntegerField", u"$10", u"16", u"16", false},
      {"TIntegerField", u"1.0", nullptr, nullptr, true, u"'1.0' is not a valid integer value"},
      {"TFontSizeField", u"8", u"8", u"8", false},
      {"TShortCutField", u"Ctrl+S", u"Ctrl+S", u"Ctrl+S", false},
      {"TShortCutField", u"", u"", u"", false},          // holds 0, not empty
      {"TShortCutField", u"Meta+Q", u"", u"", false},
      {"TImeField", u"imOn", u"imOn", u"On", false},
      {"TImeField", u"IMHIRAGANA", u"imHiragana", u"Hiragana", false},
      {"TImeField", u"imWhatever", u"", u"", true},
      {"TPalmFontField", u"pfBold", u"pfBold", u"Bold", false},
      {"TPalmFontField", u"pfLED", u"pfLED", u"LED", false},
      {"TReadingOrderField", u"rorRightToLeft", u"rorRightToLeft", u"Right to left", false},
      {"TPointField", u"10; 20", u"10; 20", u"10; 20", false},
      {"TPointField", u"-1;2", u"-1; 2", u"-1; 2", false},
      {"TPointField", u"10", nullptr, nullptr, true, u"'10' is not a valid pair of integers"},
      {"TPointField", u"a; 2", nullptr, nullptr, true, u"'a' is not a valid integer value"},
      {"TSizeField", u"640; 480", u"640; 480", u"640; 480", false},
      {"TFontField", u"Tahoma, 8.25pt, style=Bold", u"Tahoma, 8.25pt, style=Bold", u"(Tahoma, 8.25pt, style=Bold)",
       false},
      {"TFontField", u"Arial, 12px", u"Arial, 12px", u"(Arial, 12px)", false},
      {"TFontField", u"Microsoft Sans Serif, 9.75pt, style=Bold, Italic",
       u"Microsoft Sans Serif, 9.75pt, style=Bold,Italic", u"(Microsoft Sans Serif, 9.75pt, style=Bold,Italic)",
       false},
      {"TFontNameField", u"Tahoma", u"Tahoma", u"Tahoma", false},
      {"TFontNameField", u"", u"", u"", false},
      {"TFontStyleField", u"[fsItalic,fsBold]", u"[fsBold,fsItalic]", u"[fsBold,fsItalic]", false},
      {"TFontStyleField", u"[bold]", u"[]", u"[]", false},
      {"TFontStyleField", u"fsStrikeOut fsUnderline", u"[fsUnderline,fsStrikeOut]", u"[fsUnderline,fsStrikeOut]",
       false},
      {"TBinaryField", u"AB\u00e9", u"AB\u00e9", u"4142E9", false},
      {"TBinaryField", u"", u"", u"", false},
      {"TPictureField", u"[Picture]", u"", u"", true},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + WideToUtf8(c.input));
    auto field = Make(c.cls);
    ASSERT_TRUE(field);
    // The field is new, so a failed conversion must leave it empty. The case ends here because
    // there is no value to read back.
    if (c.error) {
      if (auto e = testing_tools::ExpectThrows<EConvertError>([&] { field->SetAsText(c.input); }, "no exception")) {
        EXPECT_EQ(e->Message(), c.error);
      }
      EXPECT_TRUE(field->IsEmpty());
      continue;
    }
    field->SetAsText(c.input);
    EXPECT_EQ(field->GetAsText(), c.text);
    EXPECT_EQ(field->GetDisplayText(), c.display);
    EXPECT_EQ(field->IsEmpty(), c.empty);
    // The text form reads back to an equal value.
    if (!c.empty) {
      // The copy is fed the normalised text, not the original input. For "$10" it receives "16",
      // which shows that what a field writes is also something it can read.
      auto copy = Make(c.cls);
      copy->SetAsText(field->GetAsText());
      EXPECT_TRUE(copy->IsEqual(*field)) << WideToUtf8(copy->GetAsText());
    }
  }
  // The separator is global, so it goes back to the point for the tests that follow.
  SetDisplayDecimalSeparator(u'.');
}

// Complements the error cases above, which start from an empty field: here a value is already
// present and must survive the failed conversion.
TEST(TypedFieldsTest, ConversionErrorsKeepTheOldValue) {
  struct Case {
    const char* cls;
    const char16_t* value;
  };
  // Each value is already in the normalised form its class writes, such as "1; 2" with the space,
  // so one string serves as both input and expected output.
  for (const Case& c : {Case{"TColorField", u"clRed"}, Case{"TCurrencyField", u"1.5"}, Case{"TFloatField", u"2"},
                        Case{"TIntegerField", u"3"}, Case{"TPointField", u"1; 2"}, Case{"TSizeField", u"3; 4"}}) {
    SCOPED_TRACE(c.cls);
    auto field = Make(c.cls);
    field->SetAsText(c.value);
    EXPECT_THROW(field->SetAsText(u"garbage"), EConvertError);
    EXPECT_EQ(field->GetAsText(), c.value);
  }
}

// Covers the way in from display text. SetDisplayText follows the display separator and display
// names, while the stored text keeps the point and the identifiers.
TEST(TypedFieldsTest, DisplayTextsUseTheDisplaySeparator) {
  SetDisplayDecimalSeparator(u',');
  TFloatField f;
  f.SetDisplayText(u"2,5");
  EXPECT_EQ(f.GetAsText(), u"2.5");  // files keep '.'
  TCurrencyField c;
  c.SetDisplayText(u"-3,25");
  // Currency units are ten-thousandths, so -3,25 gives -3.25 * 10000 = -32500. The integer
  // comparison avoids any floating point tolerance.
  EXPECT_EQ(c.GetAsCurrencyUnits(), -32500);
  // With the comma in force, the point is refused and not taken as a thousands separator or as a
  // second decimal sign.
  EXPECT_THROW(c.SetDisplayText(u"3.25"), EConvertError);
  TBooleanField b;
  // Display names match regardless of case. "1" is the stored form of true, not its display form,
  // so the next call empties the field instead of setting it.
  b.SetDisplayText(u"tRUE");
  EXPECT_TRUE(b.GetAsBoolean());
  b.SetDisplayText(u"1");
  EXPECT_TRUE(b.IsEmpty());
  TImeField ime;
  // The input is the display name taken from the table at the enumeration's index; the stored text
  // is the identifier with its prefix.
  ime.SetDisplayText(ImeModeNames()[imHiragana]);
  EXPECT_EQ(ime.GetAsText(), u"imHiragana");
  SetDisplayDecimalSeparator(u'.');
}

// IsEqual and Compare are tested on fields of the same class, and IsEqual at the end also on two
// different classes that hold the same number.
TEST(TypedFieldsTest, Comparison) {
  auto point = [](int x, int y) {
    auto f = std::make_unique<TPointField>();
    f->SetAsPoint({x, y});
    return f;
  };
  // Equal only when both coordinates are; ordered by X first.
  EXPECT_FALSE(point(10, 20)->IsEqual(*point(10, 99)));
  EXPECT_TRUE(point(10, 20)->IsEqual(*point(10, 20)));
  // X decides alone when it differs: 9 is below 10 although 99 is above 0. The next line has equal
  // X values, so Y breaks the tie.
  EXPECT_LT(point(9, 99)->Compare(*point(10, 0)), 0);
  EXPECT_LT(point(10, 20)->Compare(*point(10, 99)), 0);
  TSizeField s1, s2;
  s1.SetAsSize({5, 6});
  s2.SetAsSize({5, 7});
  EXPECT_FALSE(s1.IsEqual(s2));

  TColorField red, system;
  red.SetAsText(u"clRed");
  system.SetAsText(u"clBtnFace");
  EXPECT_GT(red.Compare(system), 0);  // system colours are negative numbers

  TFontStyleField bold, italic;
  bold.SetAsText(u"[fsBold]");
  italic.SetAsText(u"[fsItalic]");
  // Bold sorts before italic, which agrees with the order in which the text form lists the two
  // styles.
  EXPECT_LT(bold.Compare(italic), 0);

  TBinaryField a, b;
  // The second bytes are chosen around the sign bit. As signed characters 0x80 would be -128 and
  // sort below 0x7F, which is 127; unsigned it is 128 and sorts above.
  a.SetAsBinary(std::string("\x01\x80", 2));
  b.SetAsBinary(std::string("\x01\x7F", 2));
  EXPECT_GT(a.Compare(b), 0);  // bytes compare unsigned

  TFontField f1, f2;
  f1.SetAsText(u"arial, 8pt");
  f2.SetAsText(u"Arial, 8pt");
  EXPECT_TRUE(f1.IsEqual(f2));  // font names ignore case
  // Both fields hold 5, so the class is the only thing that can make them unequal.
  TIntegerField i;
  i.SetAsInteger(5);
  TFontSizeField fs;
  fs.SetAsInteger(5);
  EXPECT_FALSE(i.IsEqual(fs));  // other class
}

// The hook receives the value by reference and changes what the getters return: 100 - 10 = 90,
// both as a number and as text. GetStoredValue bypasses it and still gives 10, so reading
// repeatedly does not apply the hook to its own result.
TEST(TypedFieldsTest, IntegerHookChangesEveryReadButNotTheValue) {
  TIntegerField f;
  f.SetAsInteger(10);
  f.SetHook([](int& v) { v = 100 - v; });
  EXPECT_EQ(f.GetAsInteger(), 90);
  EXPECT_EQ(f.GetAsText(), u"90");
  EXPECT_EQ(f.GetStoredValue(), 10);
}

// FillChoiceList adds one field per choice, and the tests address them by position, so reordering
// a choice table breaks the indexes below.
TEST(TypedFieldsTest, ChoiceLists) {
  TFieldList list;
  TFontColorField color;
  color.FillChoiceList(list);
  ASSERT_EQ(list.Count(), 52);
  // The choices have the class of the field that filled the list, here the font colour class and
  // not the plain TColorField.
  EXPECT_STREQ(list.GetField(0)->ClassName(), "TFontColorField");
  EXPECT_EQ(list.GetField(9)->GetAsText(), u"clRed");
  // Two positions give the same text, so the list may contain duplicates and must not be reduced
  // to distinct colours; that would shift the entries after them.
  EXPECT_EQ(list.GetField(8)->GetAsText(), list.GetField(15)->GetAsText());
  EXPECT_EQ(list.GetField(47)->GetAsText(), u"clHotLight");
  EXPECT_EQ(list.GetField(51)->GetAsText(), u"clMenuBar");

  TFieldList enums;
  // The field is a temporary that is gone after this statement, while the entries are read
  // afterwards. They must therefore not depend on the field that created them.
  TReadingOrderField().FillChoiceList(enums);
  ASSERT_EQ(enums.Count(), 4);
  EXPECT_EQ(enums.GetField(3)->GetAsText(), u"rorRightToLeft");
  TFieldList palm;
  TPalmFontField().FillChoiceList(palm);
  ASSERT_EQ(palm.Count(), 8);
  EXPECT_EQ(palm.GetField(7)->GetDisplayText(), u"Bold12");
}

// Replaces the installed fonts with a fixed set, so that the result does not depend on the
// machine. The remaining methods return constants, because this test looks only at the family
// names.
class FakeFontSystem : public IFontSystem {
 public:
  std::vector<TInstalledFont> Families(std::uint8_t) override {
    // Deliberately unsorted, with arial given twice in different case and with different second
    // values. The expected list has three names, sorted without regard to case, and keeps the
    // spelling that came first.
    return {{u"Verdana", 0}, {u"arial", 0}, {u"Courier", 0}, {u"Arial", 204}};
  }
  bool HasFamily(std::u16string_view) override { return true; }
  bool IsScalable(std::u16string_view) override { return true; }
  std::vector<int> BitmapPointSizes(std::u16string_view) override { return {}; }
  std::vector<TFontStyles> BitmapStyles(std::u16string_view) override { return {}; }
};

TEST(TypedFieldsTest, FontNameChoicesAreTheSortedInstalledFamilies) {
  FakeFontSystem fonts;
  // The global font system now points at a local object, so it has to be reset before that object
  // goes out of scope.
  SetFontSystem(&fonts);
  TFieldList list;
  TFontNameField().FillChoiceList(list);
  // Reset before the first ASSERT, since a failing ASSERT returns from the test at once and would
  // leave a dangling pointer behind.
  SetFontSystem(nullptr);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetField(0)->GetAsText(), u"arial");
  EXPECT_EQ(list.GetField(1)->GetAsText(), u"Courier");
  EXPECT_EQ(list.GetField(2)->GetAsText(), u"Verdana");
  EXPECT_STREQ(list.GetField(0)->ClassName(), "TFontNameField");
}

// Covers several size units (pt, px, in, world) and style lists. The comparison is between the
// first and the second reading, not with the literal, because writing normalises "Italic,
// Underline" to "Italic,Underline".
TEST(TypedFieldsTest, ValueFontTextsRoundTrip) {
  for (const char16_t* text : {u"Tahoma, 8.25pt, style=Bold", u"Microsoft Sans Serif, 8.25pt",
                               u"Segoe UI, 9pt, style=Italic, Underline, Strikeout", u"Arial, 10px",
                               u"Courier New, 0.125in", u"Wingdings, 12world, style=Bold"}) {
    SCOPED_TRACE(WideToUtf8(text));
    TFontField field;
    field.SetAsText(text);
    TFontField copy;
    copy.SetAsText(field.GetAsText());
    EXPECT_TRUE(copy.IsEqual(field));
    EXPECT_EQ(copy.GetAsText(), field.GetAsText());
  }
  TFontField field;
  field.SetAsText(u"Tahoma, 8.25pt, style=Bold");
  // A round trip alone would also pass if reading dropped a part each time, so the parsed name,
  // size and style are checked directly. The size keeps its fraction, 8.25.
  EXPECT_EQ(field.GetAsFont()->Name, u"Tahoma");
  EXPECT_DOUBLE_EQ(field.GetAsFont()->Size, 8.25);
  EXPECT_TRUE(field.GetAsFont()->Style.Has(fsBold));
  EXPECT_EQ(field.GetAsText(), u"Tahoma, 8.25pt, style=Bold");
}

// Up to 11 bytes are shown in full as hex. From 12 on the summary has the first eight bytes, three
// dots and the last three: of the 12 bytes 00 to 0B only 08 is left out, and 20 bytes end in
// 111213.
TEST(TypedFieldsTest, BinarySummaries) {
  struct Case {
    std::size_t size;
    const char* summary;
  };
  const Case cases[] = {
      {0, ""},
      {3, "000102"},
      {11, "000102030405060708090A"},
      {12, "0001020304050607...090A0B"},
      {20, "0001020304050607...111213"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    AnsiString bytes;
    for (std::size_t i = 0; i < c.size; ++i) bytes.push_back(static_cast<char>(i));
    EXPECT_EQ(TBinaryField::Summarize(bytes), c.summary);
    TBinaryField f;  // a field without row counts as a native
    f.SetAsBinary(bytes);
    EXPECT_EQ(f.GetSummary(), c.summary);
    // Of the sizes tested, only the empty value reports that its data is stored; for the others
    // the summary stands in for the bytes.
    EXPECT_EQ(f.StoresData(), c.size == 0);
    if (c.size > 0) {
      EXPECT_EQ(f.GetDisplayText(), Utf8ToWide(c.summary));
    }
  }
}

// --- Painting ------------------------------------------------------------------

TEST(TypedFieldsTest, ColorPaintsASquareAndItsText) {
  TColorField f;
  f.SetAsText(u"clRed");
  TRecordingCanvas canvas;
  // The recording canvas derives its text measures from the font size, so the size set here fixes
  // the coordinates expected below.
  canvas.Font.Size = 8;  // characters 8 wide, text 16 high
  canvas.Brush.Color = clWhite;
  f.PaintValue(canvas, TRect{10, 20, 210, 40}, nullptr, 0);
  ASSERT_EQ(canvas.Lines.size(), 2u) << canvas.Text();
  // h = 16 - 2 = 14; w = 8.
  EXPECT_EQ(canvas.Lines[0], "Rectangle 11,21,24,34 clBlack/clRed");
  // The text follows the square after one character width: 10 + 14 + 8 = 32. Searching backwards
  // from position 0 can match only at the start, so this is a prefix test that ignores the rest of
  // the line.
  EXPECT_EQ(canvas.Lines[1].rfind("TextOut 32,20 \"clRed\"", 0), 0u) << canvas.Lines[1];
  EXPECT_NE(canvas.Lines[1].find("bk=none"), std::string::npos);
  // The canvas is left as it was.
  EXPECT_EQ(canvas.Brush.Color, clWhite);
  EXPECT_EQ(canvas.Brush.Style, bsSolid);
  EXPECT_TRUE(canvas.OpaqueText);
}

TEST(TypedFieldsTest, FontPaintsInItsOwnFont) {
  TFontField f;
  TValueFont font;
  font.Name = u"Courier New";
  font.Size = 10;
  font.Color = clRed;
  font.Style = {fsItalic};
  f.SetAsFont(&font);
  struct Case {
    int flags;
    const char* color;
  };
  // Unselected, the text takes the font's own red. With pfSelected the colour already on the
  // canvas is kept, so that the text stays readable on the highlight; name, size and italics come
  // from the field in both cases.
  for (const Case& c : {Case{0, "clRed"}, Case{pfSelected, "clHighlightText"}}) {
    SCOPED_TRACE(c.flags);
    TRecordingCanvas canvas;
    canvas.Font.Color = clHighlightText;
    f.PaintValue(canvas, TRect{0, 0, 400, 40}, nullptr, c.flags);
    ASSERT_EQ(canvas.Lines.size(), 1u);
    // Height 20 centred in 40.
    EXPECT_NE(canvas.Lines[0].find("TextOut 0,10 "), std::string::npos) << canvas.Lines[0];
    EXPECT_NE(canvas.Lines[0].find(std::string("font=Courier New,10,[I],") + c.color), std::string::npos)
        << canvas.Lines[0];
  }
  TRecordingCanvas canvas;
  // Size 10 gives a text height of 20, as size 8 gives 16 in the colour test. Measuring needs the
  // field's font on the canvas, and the next check shows that the canvas font is back afterwards.
  EXPECT_EQ(f.MeasureValue(canvas, 1000, nullptr, 0), 20);
  EXPECT_EQ(canvas.Font.Name, TCanvasFont().Name);
}

// --- Pictures ---------------------------------------------------------------------

class PictureFilesTest : public ::testing::Test {
 protected:
  // GTEST_SKIP in SetUp keeps the test body from running, but TearDown still runs, so dir may be
  // empty there.
  void SetUp() override {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick convert is missing";
    dir = testing_tools::MakeUniqueTestDir("typed-fields-");
  }
  void TearDown() override {
    // The error_code overload keeps remove_all from throwing, so a failed removal does not fail
    // the test.
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  // A small picture made by ImageMagick; the colour makes files differ.
  std::string Make(const std::string& name, const std::string& color, const std::string& size = "6x5") {
    // Inside the fixture this member hides the free Make that creates fields. The BMP3 prefix
    // below selects the version 3 bitmap format.
    std::string path = (dir / name).string();
    std::string cmd = "convert -size " + size + " xc:" + color + " " + (name.ends_with(".bmp") ? "BMP3:" : "") +
                      path + " 2>/dev/null";
    // An EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns a string. The path is returned even when the command failed.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return path;
  }
  fs::path dir;
};

// The first load into an empty field sets the graphic class; later loads must match it. A PNG
// offered to a field that holds a bitmap is refused, and the bytes stay as they were.
TEST_F(PictureFilesTest, LoadingChecksTheNativesClass) {
  TPictureField native;
  native.LoadFromFile(Make("native.bmp", "red"));
  EXPECT_EQ(native.GetAsPicture()->GraphicClassName(), "TBitmap");
  EXPECT_EQ(native.GetAsText(), u"[Picture]");
  AnsiString before = native.GetAsBinary();
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { native.LoadFromFile(Make("other.png", "blue")); }, "no exception")) {
    EXPECT_EQ(e->Message(), u"Invalid graphic format");
  }
  EXPECT_EQ(native.GetAsBinary(), before);
  EXPECT_TRUE(native.CanCopy());
  // The filter offers the format of the picture held. An empty field, as in the dialog test
  // further down, offers just the entry for all files.
  EXPECT_EQ(native.DialogFilter(), u"Bitmap (*.bmp)|*.bmp|All files (*.*)|*.*");
}

TEST_F(PictureFilesTest, PaintingDrawsCropsAndScales) {
  TPictureField f;
  f.LoadFromFile(Make("p.png", "green", "30x20"));
  struct Case {
    int ppi;
    TRect rect;
    int flags;
    std::string first;
  };
  // The picture is 30x20 and is scaled by ppi / 96, then cut to the cell. At 192 it becomes 60x40,
  // which a 50x30 cell crops to 50x30; at 96 a cell from 5,6 to 25,16 leaves 20x10.
  const Case cases[] = {
      {96, {5, 6, 105, 106}, 0, "Draw 5,6 30x20"},
      {96, {5, 6, 25, 16}, 0, "Draw 5,6 20x10"},     // cropped
      {192, {0, 0, 100, 100}, 0, "Draw 0,0 60x40"},  // printing: scaled
      {192, {0, 0, 50, 30}, 0, "Draw 0,0 50x30"},    // scaled, then cropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    TRecordingCanvas canvas;
    canvas.Font.PixelsPerInch = c.ppi;
    f.PaintValue(canvas, c.rect, nullptr, c.flags);
    ASSERT_FALSE(canvas.Lines.empty());
    EXPECT_EQ(canvas.Lines[0], c.first);
  }
  TRecordingCanvas canvas;
  EXPECT_EQ(f.MeasureValue(canvas, 100, nullptr, 0), 20);
  canvas.Font.PixelsPerInch = 144;
  // The height scales with the resolution: 20 * 144 / 96 = 30. The same call before it gave the
  // unscaled 20.
  EXPECT_EQ(f.MeasureValue(canvas, 100, nullptr, 0), 30);
  TRecordingCanvas named;
  // The flag adds a second drawing step after the picture. Its position is counted from the bottom
  // right corner: 200 - 10 * 7 = 130 and 50 - 14 = 36.
  f.PaintValue(named, TRect{0, 0, 200, 50}, nullptr, pfClassName);
  ASSERT_EQ(named.Lines.size(), 2u);
  // "TPNGObject": 10 characters of 7 pixels, 14 high, at the bottom right.
  EXPECT_EQ(named.Lines[1].rfind("TextOut 130,36 \"TPNGObject\" font=Arial,7,[],clSilver bk=none", 0), 0u)
      << named.Lines[1];
}

// --- Editors and the clipboard -------------------------------------------------------

// Scripted dialogs: they record what they were shown and answer with the
// values the test gave them.
struct Script {
  // Result of Execute in the dialogs that use it: true stands for OK, false for Cancel.
  bool answer = true;
  // The plain members are what a dialog returns; those beginning with "shown" are what the field
  // passed in before Execute.
  TColor color = clLime, shownColor = 0;
  TFontDialogValues font, shownFont;
  TFontStyles style, shownStyle;
  AnsiString shownNative, shownBytes;
  TFileDialogOptions file;
};
// Global because the dialogs are created by factories inside the editor calls, so a test has no
// access to the instances themselves.
Script script;

struct ColorDialog : IColorDialog {
  void SetColor(TColor c) override { script.shownColor = c; }
  TColor GetColor() const override { return script.color; }
  bool Execute() override { return script.answer; }
};
struct FontDialog : IFontDialog {
  void SetValues(const TFontDialogValues& v) override { script.shownFont = v; }
  TFontDialogValues GetValues() const override { return script.font; }
  bool Execute() override { return script.answer; }
};
struct FontStyleDialog : IFontStyleDialog {
  void SetStyle(TFontStyles s) override { script.shownStyle = s; }
  TFontStyles GetStyle() const override { return script.style; }
  bool Execute() override { return script.answer; }
};
struct BinaryDialog : IBinaryTranslationDialog {
  void SetNative(const AnsiString& b) override { script.shownNative = b; }
  void SetTranslation(const AnsiString& b) override { script.shownBytes = b; }
  AnsiString GetTranslation() const override { return "edited"; }
  bool Execute() override { return script.answer; }
};
// Acts as a cancelled dialog: it keeps the options for inspection, clears the name and returns
// false, so no file is read or written.
struct FileDialog : IFileDialog {
  bool Execute(const TFileDialogOptions& options, std::string& name) override {
    script.file = options;
    name.clear();
    return false;
  }
};

TEST(TypedFieldsTest, EditorsPresetAndTakeTheirValues) {
  TColorField c;
  // Has to come before the dialogs are registered below. Without one, Edit returns false instead
  // of failing.
  EXPECT_FALSE(c.Edit());  // no dialog registered
  // Clears what an earlier use may have left in the global script.
  script = Script{};
  TScopedDialog<IColorDialog> colorDialog([] { return std::make_unique<ColorDialog>(); });
  TScopedDialog<IFontDialog> fontDialog([] { return std::make_unique<FontDialog>(); });
  TScopedDialog<IFontStyleDialog> styleDialog([] { return std::make_unique<FontStyleDialog>(); });
  TScopedDialog<IBinaryTranslationDialog> binaryDialog([] { return std::make_unique<BinaryDialog>(); });
  TScopedDialog<IFileDialog> fileDialog([] { return std::make_unique<FileDialog>(); });
  c.SetAsText(u"clRed");
  EXPECT_TRUE(c.Edit());
  EXPECT_EQ(script.shownColor, clRed);
  EXPECT_EQ(c.GetAsText(), u"clLime");
  script.answer = false;
  // The answer differs from the current lime, so a value taken over in spite of Cancel would show.
  script.color = clBlue;
  EXPECT_FALSE(c.Edit());
  EXPECT_EQ(c.GetAsText(), u"clLime");  // Cancel leaves the value
  script.answer = true;

  TFontStyleField s;
  s.SetAsText(u"[fsBold]");
  script.style = {fsItalic, fsUnderline};
  EXPECT_TRUE(s.Edit());
  EXPECT_EQ(script.shownStyle, TFontStyles{fsBold});
  EXPECT_EQ(s.GetAsText(), u"[fsItalic,fsUnderline]");

  TFontField f;
  f.SetAsText(u"Tahoma, 8.25pt, style=Bold");
  script.font = {u"Arial", 12, clRed, {fsItalic}};
  EXPECT_TRUE(f.Edit());
  // The dialog values hold a whole point size, so 8.25 is shown as 8. The colour is 0 because the
  // font was read from text, which carries no colour.
  EXPECT_EQ(script.shownFont, (TFontDialogValues{u"Tahoma", 8, 0, {fsBold}}));
  EXPECT_EQ(f.GetAsFont()->Name, u"Arial");
  EXPECT_EQ(f.GetAsFont()->Color, clRed);
  // The text form leaves out the colour, which is why the line above checks it on the font object.
  EXPECT_EQ(f.GetAsText(), u"Arial, 12pt, style=Italic");

  TBinaryField b;
  b.SetAsBinary("old");
  EXPECT_TRUE(b.Edit());
  EXPECT_EQ(script.shownBytes, "old");
  EXPECT_EQ(b.GetAsBinary(), "edited");

  TPictureField p;
  // Returns false because the scripted dialog cancels. What matters is the options it recorded:
  // for an empty picture there is no format to filter by, and saving falls back to the bmp
  // extension.
  EXPECT_FALSE(p.LoadWithDialog());
  EXPECT_EQ(script.file.Title, u"Load Picture");
  EXPECT_EQ(script.file.Filter, u"All files (*.*)|*.*");
  EXPECT_FALSE(script.file.Save);
  EXPECT_FALSE(p.SaveWithDialog());
  EXPECT_EQ(script.file.Title, u"Save Picture");
  EXPECT_EQ(script.file.DefaultExtension, "bmp");
  EXPECT_TRUE(script.file.Save);
  EXPECT_TRUE(script.file.ConfirmOverwrite);
}

// Copying a PNG does nothing and raises no error; the clipboard stays without a bitmap. A bitmap
// goes through and gives an equal value in a field that was empty before.
TEST_F(PictureFilesTest, OnlyBitmapsGoThroughTheClipboard) {
  TMemoryClipboard clipboard;
  SetClipboard(&clipboard);
  TPictureField png;
  png.LoadFromFile(Make("p.png", "blue"));
  EXPECT_FALSE(png.CanCopy());
  png.CopyToClipboard();
  EXPECT_FALSE(clipboard.HasFormat(kBitmapClipboardFormat));
  TPictureField bmp;
  bmp.LoadFromFile(Make("b.bmp", "red"));
  bmp.CopyToClipboard();
  ASSERT_TRUE(clipboard.HasFormat(kBitmapClipboardFormat));
  TPictureField pasted;
  pasted.PasteFromClipboard();
  EXPECT_TRUE(pasted.IsEqual(bmp));
  EXPECT_EQ(pasted.GetAsPicture()->GraphicClassName(), "TBitmap");
  // The clipboard is a local object, so the global pointer is cleared before it is destroyed.
  SetClipboard(nullptr);
}

}  // namespace
}  // namespace gs
