// Comma-separated files as the system has them (distro-info-data's release
// tables) and as Python's csv module writes them: a ".csv" file becomes a
// key target read with optional quotes, an untranslated build is the file
// again byte for byte, and what a build writes reads back through Python's
// csv module with the translations in place and every other field as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "delimited_test_support.h"
#include "tools/test_files.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;
using testing_tools::FindTool;
using testing_tools::RunTool;

const char kDebianCsv[] = "/usr/share/distro-info/debian.csv";

// Prints every record of a CSV file as Python's csv module reads it: the
// fields joined by \x1f, one record a line.
const char kReadCsv[] =
    "import csv, sys\n"
    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
    "    for row in csv.reader(f):\n"
    "        sys.stdout.write('\\x1f'.join(row) + '\\n')\n";

// Writes the records given on standard input (fields joined by \x1f, one
// record a line) as Python's csv module writes them, minimally quoted.
const char kWriteCsv[] =
    "import csv, sys\n"
    "with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:\n"
    "    w = csv.writer(f)\n"
    "    for line in sys.argv[2].split('\\n'):\n"
    "        w.writerow(line.split('\\x1f'))\n";

std::vector<std::vector<std::string>> SplitRecords(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
      const std::size_t sep = line.find('\x1f', from);
      fields.push_back(line.substr(from, sep == std::string::npos ? std::string::npos : sep - from));
      if (sep == std::string::npos) break;
      from = sep + 1;
    }
    records.push_back(fields);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return records;
}

class KeyTargetCsv : public TextTargetTest {
 protected:
  void SetUp() override {
    TextTargetTest::SetUp();
    python_ = FindTool("python3");
    if (python_.empty()) GTEST_SKIP() << "python3 is missing";
  }
  std::vector<std::vector<std::string>> ReadCsv(const std::string& file) {
    const TProcessResult r = RunTool(python_, {"-c", kReadCsv, file});
    EXPECT_EQ(r.exitCode, 0) << r.standardError;
    return SplitRecords(r.standardOutput);
  }
  // The target the document chooses for the file, as "gsbuild add" does.
  TKeyTarget* AddCsv(const std::string& name) {
    TTarget* target = doc->AddTargetFile(Path(name));
    auto* key = dynamic_cast<TKeyTarget*>(target);
    EXPECT_TRUE(key) << (target ? target->ClassName() : "no target");
    return key;
  }
  std::string python_;
};

TEST_F(KeyTargetCsv, DistroInfoTableIsAKeyFileThatBuildsBackAndReadsWithItsTranslations) {
  if (!fs::exists(kDebianCsv)) GTEST_SKIP() << kDebianCsv << " is missing (package distro-info-data)";
  fs::copy_file(kDebianCsv, Path("debian.csv"));
  const std::string input = ReadFile(Path("debian.csv"));
  TKeyTarget* target = AddCsv("debian.csv");
  ASSERT_TRUE(target);
  EXPECT_EQ(target->Options().Delimiter, ',');
  EXPECT_EQ(target->Options().Quote, qtDouble);
  Scan();
  EXPECT_EQ(task.GetErrors(), 0) << Log();
  const std::vector<std::vector<std::string>> records = ReadCsv(Path("debian.csv"));
  // One row per release with a version: version -> codename. Sid and
  // Experimental have none and make no row.
  int withVersion = 0;
  for (const auto& record : records) {
    if (record.empty() || record[0].empty()) continue;
    ++withVersion;
    TStringLink* link = target->FindLinkOf<TStringLink>(Utf8ToWide(record[0]));
    ASSERT_TRUE(link) << record[0];
    EXPECT_EQ(WideToUtf8(link->GetNative()), record.size() > 1 ? record[1] : "");
  }
  EXPECT_EQ(target->LinkCount(), withVersion);
  EXPECT_GT(withVersion, 20);

  Build();
  EXPECT_TRUE(ReadFile(Path("de/debian.csv")) == input) << "the untranslated build differs\n" << Log();

  // Translations that must be quoted, and one that need not be.
  Translate(*target->FindLinkOf<TStringLink>(u"1.1"), u"Buzz, der \"Erste\"");
  Translate(*target->FindLinkOf<TStringLink>(u"2.0"), u"Hamm (Schinken)");
  Build();
  const std::vector<std::vector<std::string>> built = ReadCsv(Path("de/debian.csv"));
  ASSERT_EQ(built.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(records[i][0]);
    std::vector<std::string> expected = records[i];
    if (expected[0] == "1.1") expected[1] = "Buzz, der \"Erste\"";
    if (expected[0] == "2.0") expected[1] = "Hamm (Schinken)";
    EXPECT_EQ(built[i], expected);
  }
  // The lines of Sid and Experimental are there as they were.
  const std::string output = ReadFile(Path("de/debian.csv"));
  EXPECT_NE(output.find("\n,Sid,sid,"), std::string::npos) << output;
  EXPECT_NE(output.find("\n,Experimental,experimental,"), std::string::npos);
}

TEST_F(KeyTargetCsv, QuotedFieldsOfPythonsWriterAreOneFieldEach) {
  // Python quotes only the fields that need it, and ends lines with CR LF.
  const std::string records =
      "key\x1fnative\x1fnote\n"
      "greeting\x1fHi, there\x1f\"quoted\" note\n"
      "plain\x1fNo quotes\x1f";
  ASSERT_EQ(RunTool(python_, {"-c", kWriteCsv, Path("texts.csv"), records}).exitCode, 0);
  const std::string input = ReadFile(Path("texts.csv"));
  ASSERT_NE(input.find("\"Hi, there\""), std::string::npos) << input;
  TKeyTarget* target = AddCsv("texts.csv");
  ASSERT_TRUE(target);
  Scan();
  EXPECT_EQ(Rows(*target), (std::vector<std::string>{"greeting=Hi, there", "key=native", "plain=No quotes"})) << Log();
  Build();
  EXPECT_TRUE(ReadFile(Path("de/texts.csv")) == input) << ReadFile(Path("de/texts.csv"));

  Translate(*target->FindLinkOf<TStringLink>(u"greeting"), u"Hallo, \"du\"");
  Translate(*target->FindLinkOf<TStringLink>(u"plain"), u"Ohne; Anführung");
  Build();
  EXPECT_EQ(ReadCsv(Path("de/texts.csv")),
            (std::vector<std::vector<std::string>>{{"key", "native", "note"},
                                                  {"greeting", "Hallo, \"du\"", "\"quoted\" note"},
                                                  {"plain", "Ohne; Anführung", ""}}));
}

// A quoted field holds line breaks (RFC 4180): the record goes on to its
// closing quote, in the scan and in the build. Python's writer ends records
// with CR LF and leaves a field's own LF as it is; its reader checks what a
// build wrote against the records it should hold (given as JSON).
const char kWriteJsonCsv[] =
    "import csv, json, sys\n"
    "with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:\n"
    "    csv.writer(f).writerows(json.loads(sys.argv[2]))\n";
const char kCheckJsonCsv[] =
    "import csv, json, sys\n"
    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
    "    got = list(csv.reader(f))\n"
    "want = json.loads(sys.argv[2])\n"
    "print('same' if got == want else json.dumps(got))\n";

TEST_F(KeyTargetCsv, AQuotedFieldAcrossLineBreaksIsOneField) {
  const std::string records =
      R"([["key", "native", "note"], ["intro", "First line\nsecond, \"quoted\" line", "a\nnote"],)"
      R"( ["after", "Next", ""]])";
  ASSERT_EQ(RunTool(python_, {"-c", kWriteJsonCsv, Path("multi.csv"), records}).exitCode, 0);
  const std::string input = ReadFile(Path("multi.csv"));
  ASSERT_NE(input.find("\"First line\nsecond, \"\"quoted\"\" line\",\"a\nnote\"\r\nafter"), std::string::npos)
      << input;
  TKeyTarget* target = AddCsv("multi.csv");
  ASSERT_TRUE(target);
  Scan();
  EXPECT_EQ(Rows(*target),
            (std::vector<std::string>{"after=Next", "intro=First line\nsecond, \"quoted\" line", "key=native"}))
      << Log();
  Build();
  EXPECT_TRUE(ReadFile(Path("de/multi.csv")) == input) << ReadFile(Path("de/multi.csv"));

  Translate(*target->FindLinkOf<TStringLink>(u"intro"), u"Erste Zeile\nzweite, \"zitierte\" Zeile");
  Translate(*target->FindLinkOf<TStringLink>(u"after"), u"Danach");
  Build();
  const std::string expected =
      R"([["key", "native", "note"], ["intro", "Erste Zeile\nzweite, \"zitierte\" Zeile", "a\nnote"],)"
      R"( ["after", "Danach", ""]])";
  const TProcessResult check = RunTool(python_, {"-c", kCheckJsonCsv, Path("de/multi.csv"), expected});
  EXPECT_EQ(check.standardOutput, "same\n") << check.standardError << ReadFile(Path("de/multi.csv"));
  // A rescan of the file finds the same rows, the line count right after
  // the record that spans three lines.
  Scan();
  EXPECT_EQ(target->LinkCount(), 3);
}

TEST(QuotedFieldSplit, FieldsAndTheirRawText) {
  struct Case {
    const char16_t* Line;
    std::vector<std::u16string> Texts;
    std::vector<std::u16string> Raws;
  };
  const Case cases[] = {
      {u"a,b,c", {u"a", u"b", u"c"}, {u"a", u"b", u"c"}},
      {u"\"Hi, there\",x", {u"Hi, there", u"x"}, {u"\"Hi, there\"", u"x"}},
      {u"\"say \"\"hi\"\"\",", {u"say \"hi\"", u""}, {u"\"say \"\"hi\"\"\"", u""}},
      {u",Sid,sid", {u"", u"Sid", u"sid"}, {u"", u"Sid", u"sid"}},
      {u"5\" disk,x", {u"5\" disk", u"x"}, {u"5\" disk", u"x"}},
      {u"\"open,end", {u"open,end"}, {u"\"open,end"}},
      {u"\"a\"b,c", {u"ab", u"c"}, {u"\"a\"b", u"c"}},
  };
  for (const Case& c : cases) {
    const std::u16string_view line(c.Line);
    SCOPED_TRACE(WideToUtf8(WideString(line)));
    std::vector<std::u16string> texts, raws;
    std::size_t pos = 0;
    TQuotedField field;
    for (;;) {
      const bool more = ReadQuotedField(line, pos, u',', u'"', field);
      texts.push_back(field.Text);
      raws.push_back(std::u16string(field.Raw));
      if (!more) break;
    }
    EXPECT_EQ(texts, c.Texts);
    EXPECT_EQ(raws, c.Raws);
  }
  EXPECT_EQ(WriteQuotedField(u"plain", false, u',', u'"'), u"plain");
  EXPECT_EQ(WriteQuotedField(u"plain", true, u',', u'"'), u"\"plain\"");
  EXPECT_EQ(WriteQuotedField(u"a,b", false, u',', u'"'), u"\"a,b\"");
  EXPECT_EQ(WriteQuotedField(u"say \"hi\"", false, u',', u'"'), u"\"say \"\"hi\"\"\"");
  EXPECT_EQ(WriteQuotedField(u"two\nlines", false, u',', u'"'), u"\"two\nlines\"");
  // Where a record goes on over the next line: only inside a field that
  // starts with the quote.
  for (const auto& [record, open] : std::vector<std::pair<std::u16string_view, bool>>{
           {u"a,\"b", true}, {u"a,\"b\"\"", true}, {u"\"a\"\"\",b", false}, {u"a,5\" disk", false},
           {u"a,\"b\"c\"", false}, {u"\"", true}, {u"", false}, {u"a,\"x\ny\",\"z", true}}) {
    SCOPED_TRACE(WideToUtf8(WideString(record)));
    EXPECT_EQ(QuotedFieldOpen(record, u',', u'"'), open);
  }
}

}  // namespace
}  // namespace gs::testing
