#include "targets/other/text/key_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// Files large enough for the target to size its name index from their
// line counts up front: keys out of order, shared by the files, repeated in
// other letters, beyond ASCII, between comment lines; a second scan and a
// larger file later keep one row per key, found and in name order.
TEST_F(KeyTargetTest, ManyKeysOverSeveralFilesKeepOneRowEach) {
  fs::create_directories(Path("texts"));
  std::string one, two;
  std::vector<std::string> expected;
  for (int i = 0; i < 700; ++i) {
    const std::string key = "Msg" + std::to_string(i * 389 % 700);
    (i % 2 ? one : two) += "// note " + std::to_string(i) + "\n" + key + "\tText " + key + "\n";
    if (i % 5 == 0) one += key + "\tText " + key + "\n";  // in both files
    expected.push_back(key + "=Text " + key);
  }
  one += "\xC3\x84rger\tA\nMSG7\tText Msg7\n";  // Ärger, and Msg7 again in capitals
  expected.push_back("\xC3\x84rger=A");
  std::sort(expected.begin(), expected.end());
  WriteFile(Path("texts/one.txt"), one);
  WriteFile(Path("texts/two.txt"), two);
  TKeyTarget* target = AddKeys("texts/*.txt");
  Scan();
  auto check = [&](const char* stage) {
    std::vector<std::string> rows = Rows(*target);
    ASSERT_EQ(rows.size(), expected.size()) << stage << Log();
    for (std::string& row : rows)
      if (row.rfind("MSG7=", 0) == 0) row = "Msg7=Text Msg7";  // the last spelling is kept
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, expected) << stage;
    EXPECT_EQ(Key(*target, u"msg699")->GetName(), u"Msg699") << stage;
    EXPECT_EQ(Key(*target, u"\u00E4RGER")->GetName(), u"\u00C4rger") << stage;
    for (int i = 1; i < target->LinkCount(); ++i)
      ASSERT_LT(WideCompareText(target->GetLink(i - 1)->NameView(), target->GetLink(i)->NameView()), 0) << stage;
  };
  check("first scan");
  Scan();
  check("second scan");
  std::string more = two;
  for (int i = 700; i < 1500; ++i) more += "Msg" + std::to_string(i) + "\tText Msg" + std::to_string(i) + "\n";
  for (int i = 700; i < 1500; ++i) expected.push_back("Msg" + std::to_string(i) + "=Text Msg" + std::to_string(i));
  std::sort(expected.begin(), expected.end());
  WriteFile(Path("texts/two.txt"), more);
  Scan();
  check("larger file");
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
  ASSERT_EQ(target.GetFileTypeCount(), 2);
  EXPECT_STREQ(target.GetFileType(0).Extensions, "txt");
  EXPECT_STREQ(target.GetFileType(1).Extensions, "csv");
  EXPECT_EQ(target.GetKindName(), u"Key file");
  EXPECT_TRUE(target.IsKeyBased());
  EXPECT_EQ(TKeyNode().GetXliffDataType(), "key");
  WriteFile(Path("a.txt"), "k\tv\n");
  EXPECT_EQ(target.LocateFile(Path(""), "a.txt", 0), "");
}

// The line splits into the key, native and rest the list parser reads.
void ExpectSplitAsTheListParser(const WideString& line, TGsQuoteType quote, TKeyLineFields& fields) {
  TGsWideParser parser(line, u';', quote);
  const WideString key = parser.NextToken();
  const WideString native = parser.NextToken();
  const WideString rest = parser.GetRestWithSeparator();
  SplitKeyLine(line, u';', quote, fields);
  ASSERT_EQ(fields.Key, key) << WideToUtf8(line) << " quote " << quote;
  ASSERT_EQ(fields.Native, native) << WideToUtf8(line) << " quote " << quote;
  ASSERT_EQ(WideString(fields.Rest), rest) << WideToUtf8(line) << " quote " << quote;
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
        ASSERT_NO_FATAL_FAILURE(ExpectSplitAsTheListParser(line, quote, fields));
        ++lines;
      }
    }
  }
  EXPECT_EQ(lines, 3u * 21845u);
}

// Separators and quotes are searched for eight characters at a time: long
// lines, with them at every place of those groups and in runs, must split
// as the list parser splits them too.
TEST(KeyLineSplit, AgreesWithTheListParserOnLongLines) {
  const char16_t alphabet[] = {u'a', u'b', u'"', u'\'', u';', u'"', u';'};
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (const TGsQuoteType quote : {qtNone, qtDouble, qtSingle}) {
    TKeyLineFields fields;
    for (int round = 0; round < 6000; ++round) {
      const std::size_t length = 8 + next() % 70;
      WideString line;
      // Mostly letters, so that fields run across whole groups.
      const unsigned odds = 1 + next() % 8;
      for (std::size_t i = 0; i < length; ++i)
        line.push_back(next() % odds == 0 ? alphabet[next() % 7] : static_cast<char16_t>(u'a' + next() % 26));
      ASSERT_NO_FATAL_FAILURE(ExpectSplitAsTheListParser(line, quote, fields));
    }
  }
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
