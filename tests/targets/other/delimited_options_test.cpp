/*
 * Exercises three things: guessing the comment mark, quote and delimiter of a delimited text file,
 * writing such settings to project attributes and back, and sorting columns into kinds. The
 * detection tests put a small file into a folder of their own, hand its path and preset output
 * arguments to Detect, and compare what the arguments hold afterwards. The attribute and column
 * tests work in memory, checking that copies are equal to and independent of their source.
 */
#include "targets/other/text/delimited_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/process.h"
#include "platform/unicode.h"
#include "tools/test_files.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

class DelimitedOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { folder = testing_tools::MakeUniqueTestDir("gs_delimited_"); }
  void TearDown() override { fs::remove_all(folder); }
  // The stream is a temporary, so the file is flushed and closed before the path is returned and
  // Detect can read it at once. Binary mode keeps CR LF and LF as given.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  fs::path folder;
};

TEST_F(DelimitedOptionsTest, DetectReadsCommentsQuoteAndDelimiter) {
  // An unquoted line yields its earliest candidate: '=' in "key=a,b", ',' in "key,a=b". After a
  // quoted field it is the character behind the closing quote, or '\0' if there is none.
  struct Case {
    const char* Name;
    std::string Bytes;
    char Delimiter;
    const char* Comment;
    TGsQuoteType Quote;
  } cases[] = {
      {"semicolon comments, quoted, comma", "; one\n; two\n\"key\",\"text\"\n", ',', ";", qtDouble},
      {"slash comment", "// c\nkey\ttext\n", '\t', "//", qtNone},
      {"equals before comma", "key=a,b\n", '=', "", qtNone},
      {"comma before equals", "key,a=b\n", ',', "", qtNone},
      {"colon", "key:text\n", ':', "", qtNone},
      {"tilde", "key~text\n", '~', "", qtNone},
      {"no candidate keeps the tab", "just words\n", '\t', "", qtNone},
      {"doubled quote passed over", "\"a \"\"b\"\", c\";text\n", ';', "", qtDouble},
      {"apostrophe", "'key'|'text'\n", '|', "", qtSingle},
      {"quoted field ends the line", "\"only\"\n", '\0', "", qtDouble},
      {"quoted field never closed", "\"open, field\n", '\0', "", qtDouble},
      {"empty first data line", "; c\n\nkey,text\n", '\t', ";", qtNone},
      {"CR LF", "; c\r\n'k';'v'\r\n", ';', ";", qtSingle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // No case expects 'x' or "junk", so an output that Detect leaves unset shows up as a mismatch.
    char delimiter = 'x';
    AnsiString comment = "junk";
    TGsQuoteType quote = qtSingle;
    TBaseTextFileOptions::Detect(Write("f.txt", c.Bytes), delimiter, comment, quote);
    EXPECT_EQ(delimiter, c.Delimiter);
    EXPECT_EQ(comment, c.Comment);
    EXPECT_EQ(quote, c.Quote);
  }
}

// Delimiter and comment fall back to tab and nothing, but the quote stays the caller's, so it must
// be initialized before the call.
TEST_F(DelimitedOptionsTest, EmptyFileLeavesTheQuoteUnchanged) {
  char delimiter = ',';
  AnsiString comment = ";";
  TGsQuoteType quote = qtSingle;
  TBaseTextFileOptions::Detect(Write("empty.txt", ""), delimiter, comment, quote);
  EXPECT_EQ(delimiter, '\t');
  EXPECT_EQ(comment, "");
  EXPECT_EQ(quote, qtSingle);
}

TEST_F(DelimitedOptionsTest, DetectsWhatPythonsCsvWriterWrites) {
  const std::string path = (folder / "python.csv").string();
  // QUOTE_ALL with ';' makes the first field "say ""hi"", twice", so detection has to get past
  // doubled quotes and a comma to reach the delimiter.
  const std::string script =
      "import csv,sys\n"
      "w=csv.writer(open(sys.argv[1],'w',newline=''),quoting=csv.QUOTE_ALL,delimiter=';')\n"
      "w.writerow(['say \"hi\", twice','x'])\n"
      "w.writerow(['b','y'])\n";
  const TProcessResult result = ExecuteProcess("python3", {"-c", script, path}, "", rpWait, true);
  // A missing interpreter skips the test, while a script that starts and fails is an error.
  if (!result.started) GTEST_SKIP() << "python3 is not available";
  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  char delimiter = 0;
  AnsiString comment;
  TGsQuoteType quote = qtNone;
  TBaseTextFileOptions::Detect(path, delimiter, comment, quote);
  EXPECT_EQ(delimiter, ';');
  EXPECT_EQ(quote, qtDouble);
  EXPECT_EQ(comment, "");
}

TEST(TextFileOptions, AttributesOmitDefaultsAndReadBack) {
  TBaseTextFileOptions defaults;
  TGsXmlAttributes none;
  defaults.WriteAttributes(none);
  EXPECT_EQ(none.Count(), 0);

  TTextFileOptions options;
  options.Delimiter = ',';
  options.Quote = qtDouble;
  options.Comment = "//";
  // This exceeds 4294967296, so a 32-bit field would come back as 705032704.
  options.IgnoreCount = 5000000000LL;  // a 64-bit count
  options.Format = tffUtf16Be;
  options.EncodingFamily = efIso;
  TGsXmlAttributes attributes;
  options.WriteAttributes(attributes);
  EXPECT_EQ(attributes.ReadString(u"delimiter"), u",");
  EXPECT_EQ(attributes.ReadString(u"quote"), u"qtDouble");
  EXPECT_EQ(attributes.ReadString(u"ignorecount"), u"5000000000");
  EXPECT_EQ(attributes.ReadString(u"format"), u"tffUtf16Be");
  EXPECT_EQ(attributes.ReadString(u"encoding"), u"efIso");

  TTextFileOptions read;
  TGsXmlTag tag(u"target");
  // An attribute the options do not know must not disturb reading.
  tag.Attributes.WriteString(u"x", u"y");
  options.WriteAttributes(tag.Attributes);
  read.ReadFromTag(tag);
  EXPECT_TRUE(read.IsEqual(options));
  EXPECT_FALSE(read.IsEqual(defaults));

  // The base options compare on their own four fields.
  TBaseTextFileOptions base;
  // Format and EncodingFamily differ from their defaults in options, yet do not count in this
  // comparison.
  base.Assign(options);
  EXPECT_EQ(base.Delimiter, ',');
  EXPECT_EQ(base.IgnoreCount, 5000000000LL);
  EXPECT_TRUE(base.IsEqual(options));
  base.Comment = ";";
  EXPECT_FALSE(base.IsEqual(options));
  base.SetDefaults();
  EXPECT_TRUE(base.IsEqual(defaults));
}

TEST(TextColumns, KindsCopiesAndLookups) {
  TTextColumns columns;
  columns.AddNumber(1);
  columns.AddNumber(0);
  auto german = TGsProjectLanguage::CreateFromCode("de");
  columns.AddLanguage(*german);
  columns.AddNumber(3);
  columns.AddNumber(7);  // no role: taken as native
  columns.Add(TTextColumn{0, std::make_unique<TTextColumns>()});  // another object
  EXPECT_EQ(columns.Count(), 6);
  // One kind per column in order of adding; the unknown number 7 and the object that is no
  // language both end as 0.
  const int kinds[] = {1, 0, 4, 3, 0, 0};
  for (int i = 0; i < columns.Count(); ++i) EXPECT_EQ(columns.GetKind(i), kinds[i]) << i;
  EXPECT_EQ(columns.GetName(0), u"Context");
  EXPECT_EQ(columns.GetName(3), u"Ignore");
  EXPECT_EQ(columns.GetName(4), u"Native");
  EXPECT_EQ(columns.GetName(2), german->GetDisplayName(false) + u"-string");
  EXPECT_EQ(columns.IndexOfKind(4), 2);
  // Columns 1, 4 and 5 are all of kind 0; the lookup gives the first.
  EXPECT_EQ(columns.IndexOfKind(0), 1);
  EXPECT_EQ(columns.IndexOfKind(2), -1);

  TTextColumns copy;
  copy.Assign(columns);
  EXPECT_TRUE(copy.IsEqual(columns));
  ASSERT_NE(copy.GetColumn(2).Object, nullptr);
  EXPECT_NE(copy.GetColumn(2).Object.get(), columns.GetColumn(2).Object.get());  // cloned, not shared
  // Emptying the source shows that the copy keeps a language object of its own.
  columns.Clear();
  EXPECT_EQ(columns.Count(), 0);
  EXPECT_EQ(copy.GetKind(2), 4);
}

}  // namespace
}  // namespace gs::testing
