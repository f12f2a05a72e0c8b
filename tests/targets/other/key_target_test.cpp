#include "targets/other/key_target.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "delimited_test_support.h"
#include "foundation/parser.h"
#include "platform/unicode.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

class KeyTargetTest : public TextTargetTest {
 protected:
  TKeyTarget* AddKeys(const std::string& name, char delimiter = '\t', TGsQuoteType quote = qtNone) {
    TKeyTarget* target = Add<TKeyTarget>(name);
    TBaseTextFileOptions options;
    options.Delimiter = delimiter;
    options.Quote = quote;
    target->SetOptions(options);
    return target;
  }
  static TStringLink* Key(TKeyTarget& target, const std::u16string& key) {
    return target.FindLinkOf<TStringLink>(key);
  }
};

TEST_F(KeyTargetTest, TabFileKeepsFurtherFieldsAfterTheTranslation) {
  WriteFile(Path("keys.txt"),
            "// keys of the main window\n"
            "OK\tOK button\tbutton, 20 px\n"
            "CANCEL\tCancel\n"
            "ONLYKEY\n");
  TKeyTarget* target = AddKeys("keys.txt");
  Scan();
  // A comment line makes no row; a line holding only a key has an empty
  // native.
  EXPECT_EQ(Rows(*target), (std::vector<std::string>{"CANCEL=Cancel", "OK=OK button", "ONLYKEY="})) << Log();
  Translate(*Key(*target, u"OK"), u"OK-Schaltfläche");
  Build();
  EXPECT_EQ(ReadFile(Path("de/keys.txt")),
            "// keys of the main window\n"
            "OK\tOK-Schaltfläche\tbutton, 20 px\n"
            "CANCEL\tCancel\n"
            "ONLYKEY\t\n")
      << Log();
}

TEST_F(KeyTargetTest, DoubleQuotedFileRoundTripsWithItsQuotes) {
  WriteFile(Path("quoted.txt"),
            "\"greeting\",\"Say \"\"hello\"\"\",\"extra\"\r\n"
            "\"title\",\"Main window\"\r\n");
  TKeyTarget* target = AddKeys("quoted.txt", ',', qtDouble);
  Scan();
  EXPECT_EQ(Rows(*target), (std::vector<std::string>{"greeting=Say \"hello\"", "title=Main window"})) << Log();
  Translate(*Key(*target, u"title"), u"Das \"Haupt\"fenster");
  Build();
  const std::string output = ReadFile(Path("de/quoted.txt"));
  // Both fields quoted again, a quote inside a text doubled.
  EXPECT_EQ(output,
            "\"greeting\",\"Say \"\"hello\"\"\",\"extra\"\r\n"
            "\"title\",\"Das \"\"Haupt\"\"fenster\"\r\n")
      << Log();

  // The copy reads back into the same texts.
  TKeyTarget* copy = AddKeys("de/quoted.txt", ',', qtDouble);
  Scan();
  EXPECT_EQ(Rows(*copy), (std::vector<std::string>{"greeting=Say \"hello\"", "title=Das \"Haupt\"fenster"}));
}

TEST_F(KeyTargetTest, DelimiterInAnUnquotedTranslationIsAWarningNamingTheRow) {
  WriteFile(Path("keys.txt"), "A;Alpha\nB;Beta\n");
  TKeyTarget* target = AddKeys("keys.txt", ';');
  Scan();
  Translate(*Key(*target, u"B"), u"Beta; zwei");
  Build();
  EXPECT_EQ(ReadFile(Path("de/keys.txt")), "A;Alpha\nB;Beta; zwei\n");
  EXPECT_TRUE(LogHas("line 2: the German")) << Log();
  EXPECT_TRUE(LogHas("translation of \"B\" holds the delimiter")) << Log();
}

TEST_F(KeyTargetTest, FilesOfAPatternShareOneRowPerKey) {
  fs::create_directories(Path("texts"));
  WriteFile(Path("texts/one.txt"), "SAVE\tSave\nOPEN\tOpen\n");
  WriteFile(Path("texts/two.txt"), "SAVE\tSave\nQUIT\tQuit\n");
  TKeyTarget* target = AddKeys("texts/*.txt");
  Scan();
  EXPECT_EQ(Rows(*target), (std::vector<std::string>{"OPEN=Open", "QUIT=Quit", "SAVE=Save"})) << Log();
  Translate(*Key(*target, u"SAVE"), u"Speichern");
  Build();
  EXPECT_EQ(ReadFile(Path("texts/de/one.txt")), "SAVE\tSpeichern\nOPEN\tOpen\n") << Log();
  EXPECT_EQ(ReadFile(Path("texts/de/two.txt")), "SAVE\tSpeichern\nQUIT\tQuit\n") << Log();
  // The outputs are not taken for inputs on the next scan.
  Scan();
  EXPECT_EQ(Rows(*target).size(), 3u);
}

TEST_F(KeyTargetTest, LineWithAnEmptyKeyMakesNoRowAndStaysAsItIs) {
  WriteFile(Path("keys.txt"), ";orphan;x\n\"\";\"q\"\nK;V\n");
  TKeyTarget* target = AddKeys("keys.txt", ';');
  Scan();
  EXPECT_EQ(Rows(*target), (std::vector<std::string>{"\"\"=\"q\"", "K=V"})) << Log();
  Build();
  EXPECT_EQ(ReadFile(Path("de/keys.txt")), ";orphan;x\n\"\";\"q\"\nK;V\n") << Log();
}

TEST_F(KeyTargetTest, KeysCompareWithoutCaseAndTakeTheLastSpelling) {
  WriteFile(Path("keys.txt"), "Name\tFirst\nNAME\tSecond\n");
  TKeyTarget* target = AddKeys("keys.txt");
  Scan();
  EXPECT_EQ(Rows(*target), (std::vector<std::string>{"NAME=Second"}));
}

TEST_F(KeyTargetTest, UntranslatedBuildIsByteIdentical) {
  const std::string bytes = "// c\n\nK1\tV1\tx\n\n\nK2\tV2";
  WriteFile(Path("keys.txt"), bytes);
  AddKeys("keys.txt");
  Scan();
  Build();
  EXPECT_EQ(ReadFile(Path("de/keys.txt")), bytes) << Log();
}

TEST_F(KeyTargetTest, OptionsAreAttributesOfTheTargetElement) {
  WriteFile(Path("keys.txt"), "a=Alpha\n");
  TKeyTarget* target = Add<TKeyTarget>("keys.txt");
  TBaseTextFileOptions options;
  options.Delimiter = '=';
  options.Quote = qtSingle;
  options.Comment = "#";
  options.IgnoreCount = 2;
  doc->SetModified(false);
  target->SetOptions(options);
  EXPECT_TRUE(doc->IsModified());
  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));
  const std::string xml = ReadFile(Path("project.gpr"));
  EXPECT_NE(xml.find("delimiter=\"=\" quote=\"qtSingle\" comment=\"#\" ignorecount=\"2\""), std::string::npos) << xml;

  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(Path("project.gpr"));
  auto* loaded = dynamic_cast<TKeyTarget*>(doc->GetTarget(0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->Options().IsEqual(options));
  TKeyTarget fresh;
  EXPECT_FALSE(fresh.HasSameSettings(*loaded));
}

TEST_F(KeyTargetTest, KindAnswers) {
  TKeyTarget target;
  EXPECT_EQ(target.GetFileCategories(), 128);
  ASSERT_EQ(target.GetFileTypeCount(), 1);
  EXPECT_STREQ(target.GetFileType(0).Extensions, "txt");
  EXPECT_EQ(target.GetKindName(), u"Key file");
  EXPECT_TRUE(target.IsKeyBased());
  EXPECT_EQ(TKeyNode().GetXliffDataType(), "key");
  WriteFile(Path("a.txt"), "k\tv\n");
  EXPECT_EQ(target.LocateFile(Path(""), "a.txt", 0), "");
}

// The scanner splits each line on a view of it; every short line over the
// characters that matter must split as the separated-list parser splits it
// (first field, second field, the rest from its separator), in each quote
// mode: doubled quotes, lone quotes, separators inside and outside quotes,
// empty fields and a line that ends early.
TEST(KeyLineSplit, AgreesWithTheListParserOnEveryShortLine) {
  const char16_t alphabet[] = {u'a', u'"', u'\'', u';'};
  std::size_t lines = 0;
  for (const TGsQuoteType quote : {qtNone, qtDouble, qtSingle}) {
    TKeyLineFields fields;
    for (int length = 0; length <= 7; ++length) {
      int combinations = 1;
      for (int i = 0; i < length; ++i) combinations *= 4;
      for (int n = 0; n < combinations; ++n) {
        WideString line;
        for (int i = 0, rest = n; i < length; ++i, rest /= 4) line.push_back(alphabet[rest % 4]);
        TGsWideParser parser(line, u';', quote);
        const WideString key = parser.NextToken();
        const WideString native = parser.NextToken();
        const WideString rest = parser.GetRestWithSeparator();
        SplitKeyLine(line, u';', quote, fields);
        ASSERT_EQ(fields.Key, key) << WideToUtf8(line) << " quote " << quote;
        ASSERT_EQ(fields.Native, native) << WideToUtf8(line) << " quote " << quote;
        ASSERT_EQ(WideString(fields.Rest), rest) << WideToUtf8(line) << " quote " << quote;
        ++lines;
      }
    }
  }
  EXPECT_EQ(lines, 3u * 21845u);
}

// The buffers the scanner reuses from line to line must not carry a longer
// line's text into a shorter one.
TEST_F(KeyTargetTest, ShorterLinesAfterLongerOnesKeepOnlyTheirOwnText) {
  WriteFile(Path("keys.txt"),
            "\"LONGKEY_1\";\"A long native text with \"\"quotes\"\"\";\"more\";\"fields\"\n"
            "\"K\";\"v\"\n"
            "\"Q\";\"\"\"\"\n");
  TKeyTarget* target = AddKeys("keys.txt", ';', qtDouble);
  Scan();
  EXPECT_EQ(Rows(*target),
            (std::vector<std::string>{"K=v", "LONGKEY_1=A long native text with \"quotes\"", "Q=\""}))
      << Log();
  Build();
  EXPECT_EQ(ReadFile(Path("de/keys.txt")),
            "\"LONGKEY_1\";\"A long native text with \"\"quotes\"\"\";\"more\";\"fields\"\n"
            "\"K\";\"v\"\n"
            "\"Q\";\"\"\"\"\n")
      << Log();
}

}  // namespace
}  // namespace gs::testing
