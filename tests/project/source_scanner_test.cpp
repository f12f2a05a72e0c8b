/*
 * Runs source text of several languages through TSourceScanner and checks how it is split into
 * code and string segments and what a build writes back. The small tests hold their input in
 * memory and go through ScanWith, which collects the segments in a TSourceSegmentList and builds
 * when a translator is given. A second group copies installed source files into a temporary
 * folder, compares the strings found with those xgettext extracts, builds a German copy, scans
 * that again and hands both copies to the language's compiler. Set-up order is the same wherever a
 * scan is meant to succeed: open the streams, set the language definition, set the sink, then
 * scan.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "foundation/string_utils.h"
#include "platform/exception.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "project/targets/source_scanner.h"
#include "tools/test_files.h"

namespace gs {
namespace {

using testing_tools::RunTool;

// What one scan leaves behind once its scanner is gone. The output stays empty unless the scan was
// a build.
struct Scanned {
  TSourceSegmentList list;
  std::string output;

  // "c:" code or "s<quote>:" string, one entry per segment, in order.
  std::vector<std::string> Shape() const {
    // The quote is part of a string's entry, so "x" and 'x' give different shapes. An empty
    // literal shows up as c:"" because the scanner reports it as code.
    std::vector<std::string> shape;
    for (const TSourceSegment& s : list.Segments)
      shape.push_back(s.IsCode ? "c:" + WideToUtf8(s.Text) : "s" + WideToUtf8(WideString(1, s.Quote)) + ":" + WideToUtf8(s.Text));
    return shape;
  }
};

using Translator = std::function<WideString(const TSourceSegment&)>;

// Runs one scan from UTF-8 text held in memory. The target is taken by value, so setting Building
// here does not reach the caller's settings.
Scanned ScanWith(const std::string& utf8, const TSourceCode& definition, Translator translate = {},
                 TScanTargetSettings target = TScanTargetSettings()) {
  Scanned result;
  std::istringstream in(utf8);
  std::ostringstream out;
  // Having a translator is what turns a scan into a build. Without one nothing is written,
  // although a stream is passed.
  target.Building = static_cast<bool>(translate);
  result.list.Translate = translate;
  {
    // The scanner's life ends with this block, before the output is read and before the list it
    // points to is returned with the result.
    TSourceScanner scanner;
    scanner.OpenStreams(&target, in, 2, "utf-8", &out, "utf-8");
    scanner.SetSourceCode(definition);
    scanner.SetSink(&result.list);
    scanner.Scan();
  }
  result.output = out.str();
  return result;
}

// For the built-in languages: every setting but the language keeps its default.
Scanned Scan(const std::string& utf8, TSourceCodeLanguage language, Translator translate = {}) {
  TSourceCode definition;
  definition.Language = language;
  return ScanWith(utf8, definition, translate);
}

using Shape = std::vector<std::string>;

// A segment's name is its index in the whole list, not among the strings. Here "x" is 1 and 'y' is
// 3, since the code pieces around them take 0, 2 and 4.
TEST(SourceScanner, SegmentsCountCodeAndStringsTogether) {
  Scanned r = Scan("a = \"x\"; b = 'y';\n", sclCpp);
  EXPECT_EQ(r.Shape(), (Shape{"c:a = ", "s\":x", "c:; b = ", "s':y", "c:;\n"}));
  for (std::size_t i = 0; i < r.list.Segments.size(); ++i)
    EXPECT_EQ(r.list.Segments[i].Name, Utf8ToWide(std::to_string(i)));
}

// Both handlers are checked when Scan starts, OnCode before OnString. As a refused scan has read
// nothing, the same scanner can be tried again after the first handler is set, and at the end its
// line count is still 0.
TEST(SourceScanner, MissingEventsAreRefusedBeforeReading) {
  std::istringstream in("\"x\"");
  TScanTargetSettings target;
  TSourceScanner scanner;
  scanner.OpenStreams(&target, in, 2, "utf-8", nullptr, "utf-8");
  try {
    scanner.Scan();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"TSourceScanner.OnCode has not been assigned");
  }
  scanner.OnCode = [](TSourceScanner&, const WideString&, const WideString&) {};
  try {
    scanner.Scan();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"TSourceScanner.OnString has not been assigned");
  }
  EXPECT_EQ(scanner.LineCount, 0);
  EXPECT_TRUE(scanner.LineEmpty());
}

// The name goes into the failure trace, which is how a failing row of the table is found.
struct ShapeCase {
  const char* name;
  TSourceCodeLanguage language;
  std::string input;
  Shape shape;
};

TEST(SourceScanner, WhereStringsAre) {
  const ShapeCase cases[] = {
      {"include", sclCpp, "#include \"a.h\"\nx(\"s\");\n", {"c:#include \"a.h\"\nx(", "s\":s", "c:);\n"}},
      {"include is C++ only", sclCSharp, "#include \"a.h\"\n", {"c:#include ", "s\":a.h", "c:\n"}},
      {"line comment", sclCpp, "// \"no\" 'x'\ny;\n", {"c:// \"no\" 'x'\ny;\n"}},
      {"block comment", sclJava, "/* 'it''s\n \"q\" */ f(\"s\")", {"c:/* 'it''s\n \"q\" */ f(", "s\":s", "c:)"}},
      {"block end only after the start", sclCpp, "/*/ \"no\" */\"s\"", {"c:/*/ \"no\" */", "s\":s"}},
      {"unclosed block comment", sclCpp, "x /* \"never\n closed", {"c:x /* \"never\n closed"}},
      {"perl comment", sclPerl, "# 'x'\nprint \"y\";\n", {"c:# 'x'\nprint ", "s\":y", "c:;\n"}},
      {"pascal comment", sclPascal, "{ don't }\nx := 'y'; // 'z'\n", {"c:{ don't }\nx := ", "s':y", "c:; // 'z'\n"}},
      {"basic comment", sclBasic, "' don't \"x\"\nx = \"y\"\n", {"c:' don't \"x\"\nx = ", "s\":y", "c:\n"}},
      {"basic has no char quote", sclBasic, "x = 'a\n", {"c:x = 'a\n"}},
      {"empty literal stays code", sclCpp, "f(\"\", \"x\")", {"c:f(", "c:\"\"", "c:, ", "s\":x", "c:)"}},
      {"joined empty literal is text", sclCpp, "\"\" \"x\"", {"s\":x"}},
      {"adjacent", sclCpp, "\"abc\" \"def\";", {"s\":abcdef", "c:;"}},
      {"plus", sclJava, "\"abc\" + \"def\";", {"s\":abcdef", "c:;"}},
      {"over lines", sclJava, "s = \"abc\" +\n    \"def\";\n", {"c:s = ", "s\":abcdef", "c:;\n"}},
      {"not across code", sclJava, "\"a\" + x + \"b\"", {"s\":a", "c: + x + ", "s\":b"}},
      {"one joining char only", sclJava, "\"a\" ++ \"b\"", {"s\":a", "c: ++ ", "s\":b"}},
      {"pascal pieces", sclPascal, "s := 'abc'#13#10'def';", {"c:s := ", "s':abc\r\ndef", "c:;"}},
      {"pascal plus and doubled quote", sclPascal, "'It''s' + 'ok'", {"s':It'sok"}},
      {"pascal char codes", sclPascal, "c := #65; d := #$42; z := #0;",
       {"c:c := ", "s':A", "c:; d := ", "s':B", "c:; z := #0;"}},
      {"pascal wide char code", sclPascal, "c := #1234;", {"c:c := ", "s':\u04d2", "c:;"}},
      {"basic chr", sclBasic, "x = \"a\" & Chr(10) & \"b\" + Chr$(65)\n", {"c:x = ", "s\":a\nbA", "c:\n"}},
      {"basic continuation", sclBasic, "x = \"a\" & _\n    \"b\"\n", {"c:x = ", "s\":ab", "c:\n"}},
      {"basic chr starts", sclBasic, "y = Chr(34) & \"q\"", {"c:y = ", "s\":\"q"}},
      {"basic chr(0) and other calls", sclBasic, "y = Chr(0) + MyChr(10)", {"c:y = Chr(0) + MyChr(10)"}},
      {"basic doubled quote", sclBasic, "\"say \"\"hi\"\"\"", {"s\":say \"hi\""}},
      {"javascript single quotes", sclJavaScript, "a('x', \"y\")", {"c:a(", "s':x", "c:, ", "s\":y", "c:)"}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Scan(c.input, c.language).Shape(), c.shape);
  }
}

TEST(SourceScanner, CEscapes) {
  struct Case {
    std::string literal;
    std::u16string text;
  } cases[] = {
      {R"("\"\'\?\\")", u"\"'?\\"},
      {R"("\a\b\f\n\r\t\v")", u"\a\b\f\n\r\t\v"},
      {R"("\u00e9\u12")", u"\u00e9\\u12"},
      {R"("\x41\x4142\xg")", u"A\u4142\\xg"},
      {R"("\101\0\7")", std::u16string(u"A\0\a", 3)},
      {R"("\d\%")", u"d%"},  // an unknown escape stands for its character
      {"\"one \\\ntwo\"", u"one two"},  // backslash before a line break
      {"\"one \\\r\ntwo\"", u"one two"},
      {"'\\''", u"'"},
      {"\"never closed\nstill in it", u"never closed\nstill in it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.literal);
    Scanned r = Scan(c.literal, sclCpp);
    // One segment means that the literal took the whole input, with no code before or after it.
    // That also holds for the unclosed one, which runs on over the line break.
    ASSERT_EQ(r.list.Segments.size(), 1u);
    EXPECT_EQ(r.list.Segments[0].Text, c.text);
  }
}

// With no escape character a doubled quote stands for one quote, so "a""b" reads as a"b. The `c`
// that touches it joins the same string and the segment keeps the first quote. "d" and "e" are
// parted by a space and stay separate, as this definition has nothing that joins literals across
// it.
TEST(SourceScanner, CustomLanguage) {
  TSourceCode def;
  def.Language = sclCustom;
  def.StringChar = u'"';
  def.CharChar = u'`';
  def.LineComment = u"--";
  def.StartComment = u"(*";
  def.EndComment = u"*)";
  EXPECT_EQ(ScanWith("-- \"no\"\nx = \"a\"\"b\"`c` (* \"no\" *) \"d\" \"e\"", def).Shape(),
            (Shape{"c:-- \"no\"\nx = ", "s\":a\"bc", "c: (* \"no\" *) ", "s\":d", "c: ", "s\":e"}));
  // The other settings stay as they are. With the escape, ^" gives a quote and ^^ gives one ^, so
  // the literal ends at the last quote and reads a"b^.
  def.EscapeChar = u'^';
  EXPECT_EQ(ScanWith("\"a^\"b^^\" x", def).Shape(), (Shape{"s\":a\"b^", "c: x"}));
  // A literal that is not closed ends with its line.
  EXPECT_EQ(ScanWith("\"open\nnext", def).Shape(), (Shape{"s\":open", "c:\nnext"}));
}

// Neither the language nor the tags are set here, so the test rests on the defaults of TSourceCode
// and TScanTargetSettings, gsz and nogsz among them.
TEST(SourceScanner, TagsOnTheLiteralsLine) {
  TSourceCode cpp;
  Scanned r = ScanWith(
      "a(\"Title\"); // gsz: Window title maxchars=30\n"
      "b(\"Skip\"); // NOGSZ: a gsz line that is excluded\n"
      "c = \"Plain\"\n"
      "; // gsz: on the next line only\n",
      cpp);
  // Title and Plain are the two strings. The excluded literal still takes an index, which is why
  // Plain is segment 5: code, Title, code, "Skip", code, Plain.
  ASSERT_EQ(r.list.StringCount(), 2);
  const TSourceSegment& title = r.list.Segments[1];
  EXPECT_EQ(title.Text, u"Title");
  EXPECT_EQ(title.Comment, u"Window title");
  EXPECT_EQ(title.MaxChars, 30);
  // The excluded literal is a code segment of its own, as written.
  EXPECT_EQ(r.list.Segments[3].Text, u"\"Skip\"");
  EXPECT_TRUE(r.list.Segments[3].IsCode);
  // A tag on the next line is not this literal's.
  const TSourceSegment& plain = r.list.Segments[5];
  EXPECT_EQ(plain.Text, u"Plain");
  EXPECT_EQ(plain.Comment, u"");

  // An exclude tag on the following line does not exclude.
  Scanned next = ScanWith("a = \"x\"\nb = \"y\"; // nogsz\n", cpp);
  // The exclusion reaches only "y", which shares the tag's line. It becomes a code piece with its
  // quotes on, separate from the code on either side.
  EXPECT_EQ(next.Shape(), (Shape{"c:a = ", "s\":x", "c:\nb = ", "c:\"y\"", "c:; // nogsz\n"}));
}

// The two adjacent literals are one segment with the text a, tab, b, c, so they are written back
// as a single literal with the tab escaped again. The 'q' stays as it was because the nogsz at the
// end of its line excludes every literal there, and "k" stays because it is inside a comment.
TEST(SourceScanner, BuildingWritesCodeAndTranslatedLiterals) {
  const std::string input = "x = \"a\\tb\" \"c\"; /* \"k\" */\r\ny = 'q'; z = \"\"; w = \"Ex\"; // nogsz\r\n";
  Scanned r = Scan(input, sclCpp, [](const TSourceSegment& s) { return u"\u00c4:" + s.Text; });
  EXPECT_EQ(r.output,
            "x = \"\xc3\x84:a\\tbc\"; /* \"k\" */\r\ny = 'q'; z = \"\"; w = \"Ex\"; // nogsz\r\n");

  // Each form writes its own literals.
  Scanned pascal = Scan("s := 'It''s'#13#10'x';\n", sclPascal, [](const TSourceSegment& s) { return s.Text + u"\t"; });
  // The added tab has no place inside Pascal quotes, so it follows the last piece as #9.
  EXPECT_EQ(pascal.output, "s := 'It''s'#13#10'x'#9;\n");
  Scanned basic = Scan("s = \"a\" & Chr(10)\n", sclBasic, [](const TSourceSegment& s) { return s.Text + u"\""; });
  // The text is now a, line feed, quote. Basic writes the line feed as Chr(10) and the quote as a
  // literal of its own, doubled inside its quotes, which makes four in a row.
  EXPECT_EQ(basic.output, "s = \"a\" & Chr(10) & \"\"\"\"\n");
  // Without a translation the native text is written back.
  Scanned same = Scan("a = \"x\\ny\";\n", sclJava, [](const TSourceSegment& s) { return s.Text; });
  EXPECT_EQ(same.output, "a = \"x\\ny\";\n");
}

// A round trip for QuoteString: whatever form it picks for a text, the scanner must read the same
// text out of it, in each language and with each of its quotes.
TEST(SourceScanner, WrittenLiteralsReadBackAsTheirText) {
  const std::u16string texts[] = {
      u"plain",
      std::u16string(u"\0" u"12\a\b\t\n\v\f\r", 10),
      u"quotes \" and ' and \\ and ?",
      u"\u00c4\u4e2d\U0001F600",
      u"\\u0041 \\x41",
      u"It's \"\"",
      u"\r\n\t",
  };
  for (TSourceCodeLanguage language : {sclCpp, sclCSharp, sclJava, sclJavaScript, sclPerl, sclPascal, sclBasic}) {
    for (const std::u16string& text : texts) {
      SCOPED_TRACE(std::to_string(language) + " " + WideToUtf8(text));
      TSourceCode def;
      def.Language = language;
      for (WideChar quote : {def.GetStringQuote(), def.GetCharQuote()}) {
        // Zero means that the language has no literal of this kind, as with the character quote in
        // Basic.
        if (!quote) continue;
        // The semicolon added for the scan puts code right behind the literal, so reading past its
        // end would change the text. A text written in several joined pieces must still count as
        // one string.
        const std::string literal = WideToUtf8(def.QuoteString(text, quote));
        Scanned r = Scan(literal + ";", language);
        ASSERT_EQ(r.list.StringCount(), 1) << literal;
        EXPECT_EQ(r.list.Segments[0].Text, text) << literal;
      }
    }
  }
}

// The quoted names in the two Attribute lines would be strings in ordinary Basic code. As header
// lines they are code, and they run on into the same segment as the code before "Hi".
TEST(SourceScanner, HeaderLinesAreCode) {
  TSourceSegmentList list;
  // A search from the end limited to position 0 can match only at the start, so this tests for a
  // prefix.
  list.HeaderLine = [](const WideString& line) { return line.rfind(u"Attribute ", 0) == 0; };
  std::istringstream in("Attribute VB_Name = \"Module1\"\r\nAttribute X = \"y\"\r\nMsgBox \"Hi\"\r\n");
  TScanTargetSettings target;
  TSourceScanner scanner;
  scanner.OpenStreams(&target, in, 2, "utf-8", nullptr, "utf-8");
  TSourceCode basic;
  basic.Language = sclBasic;
  scanner.SetSourceCode(basic);
  scanner.SetSink(&list);
  scanner.Scan();
  ASSERT_EQ(list.Segments.size(), 3u);
  EXPECT_EQ(list.Segments[0].Text, u"Attribute VB_Name = \"Module1\"\r\nAttribute X = \"y\"\r\nMsgBox ");
  EXPECT_EQ(list.Segments[1].Text, u"Hi");
}

TEST(SourceScanner, SegmentPositions) {
  Scanned r = Scan("int a;\n  f(\"x\",\n    'y');\n", sclCpp);
  ASSERT_EQ(r.list.Segments.size(), 5u);
  struct {
    int line, column;
    std::int64_t offset;
  } expected[] = {{1, 1, 0}, {2, 5, 11}, {2, 8, 14}, {3, 5, 20}, {3, 8, 23}};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.list.Segments[i].Position.Line, expected[i].line);
    EXPECT_EQ(r.list.Segments[i].Position.Column, expected[i].column);
    EXPECT_EQ(r.list.Segments[i].Position.Offset, expected[i].offset);
  }
}

// Segment names are running indexes, so a build that added or dropped a segment would shift each
// name after it. The joined "x" + "y" must come back as the one text xy, in whatever form the
// build wrote it.
TEST(SourceScanner, RescanOfAnUnchangedFileGivesTheSameSegments) {
  const std::string input = "a = \"x\" + \"y\"; // gsz: c\nb = 'z';\n";
  Scanned first = Scan(input, sclJava);
  Scanned built = Scan(input, sclJava, [](const TSourceSegment& s) { return s.Text; });
  Scanned again = Scan(built.output, sclJava);
  ASSERT_EQ(first.list.Segments.size(), again.list.Segments.size());
  for (std::size_t i = 0; i < first.list.Segments.size(); ++i) {
    EXPECT_EQ(first.list.Segments[i].Name, again.list.Segments[i].Name);
    EXPECT_EQ(first.list.Segments[i].Text, again.list.Segments[i].Text);
  }
}

// ---------------------------------------------------------------------------
// Real source files: what the scanner finds is held against xgettext, and a
// German build of each must still compile and scan back to the same code.

namespace fs = std::filesystem;

bool HaveTool(const std::string& tool) {
  // The tool's name is passed as $0 rather than put into the command text, so the shell does not
  // parse it. The command ends with 0 when the shell finds the tool.
  TProcessResult r = ExecuteProcess("sh", {"-c", "command -v \"$0\"", tool}, "", rpWait, true);
  return r.started && r.exitCode == 0;
}

// The texts of a PO file's msgid and msgid_plural entries, escapes read.
std::set<WideString> PoTexts(const std::string& po) {
  std::set<WideString> texts;
  std::istringstream in(po);
  std::string line, current;
  bool inId = false;
  // Expects a quoted piece from the first quote to the last character: the loop starts after the
  // one and stops before the other.
  auto unquote = [](const std::string& q) {
    std::string out;
    for (std::size_t i = 1; i + 1 < q.size(); ++i) {
      char c = q[i];
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      c = q[++i];
      switch (c) {
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case 'r': out.push_back('\r'); break;
        case 'a': out.push_back('\a'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'v': out.push_back('\v'); break;
        default:
          // Up to three octal digits make one byte, so \101 is 1*64 + 0*8 + 1 = 65, 'A'. The bytes
          // are only put together here and decoded as UTF-8 when the entry is complete, so a
          // character spread over several octal escapes comes out whole.
          if (c >= '0' && c <= '7') {
            int v = 0, k = 0;
            while (k < 3 && q[i] >= '0' && q[i] <= '7') v = v * 8 + (q[i++] - '0'), ++k;
            // The digit loop stops one past the last digit and the outer loop steps on once more,
            // so without this the character after the escape would be lost.
            --i;
            out.push_back(static_cast<char>(v));
          } else {
            out.push_back(c);
          }
      }
    }
    return out;
  };
  // Stores the entry being read, if there is one. Calling it again does nothing, so it can run on
  // each line that does not belong to an entry.
  auto finish = [&] {
    if (inId) texts.insert(Utf8ToWide(current));
    inId = false;
    current.clear();
  };
  while (std::getline(in, line)) {
    // Two tests are needed because the space after msgid keeps the first from matching
    // msgid_plural.
    if (line.rfind("msgid ", 0) == 0 || line.rfind("msgid_plural ", 0) == 0) {
      finish();
      inId = true;
      // The first space is the one after the keyword, so the quoted piece starts right behind it,
      // even when the text has spaces too.
      current = unquote(line.substr(line.find(' ') + 1));
    } else if (inId && !line.empty() && line[0] == '"') {
      // Long texts go on in further quoted lines. Those that follow a msgstr are passed over,
      // since the msgstr line has already ended the entry.
      current += unquote(line);
    } else {
      finish();
    }
  }
  // An entry that runs to the end of the file has no later line to end it.
  finish();
  return texts;
}

// One real file and all that differs by language in testing it. The entries are filled in by
// position, so a field added or moved here has to be added or moved in each entry of RealSources
// as well.
struct RealSource {
  // Also becomes the end of the test's name, where gtest allows only letters, digits and
  // underscores, and it must differ from the other names.
  const char* name;
  TSourceCodeLanguage language;
  const char* fileName;  // as the copy is called
  // Copies the original into the folder; a text saying why when it cannot.
  std::function<std::string(const fs::path& dir, const fs::path& target)> fetch;
  const char* xgettextLanguage;  // '' when xgettext cannot read the language
  AnsiString encoding;           // of the input and of the German output
  std::uint32_t codePage;
  // Runs the language's compiler on a file in dir; its result, or a text
  // saying why it cannot run.
  std::function<TProcessResult(const fs::path& dir, const std::string& file)> compile;
  const char* compilerTool;
  // The differences to xgettext's list, each explained where it is given.
  std::set<WideString> onlyOurs;
  std::set<WideString> onlyTheirs;
};

// gtest looks this up by argument type. Without it a parameter would be printed as raw bytes.
void PrintTo(const RealSource& source, std::ostream* os) { *os << source.name; }

// Returns an empty text on success and otherwise the reason, which the test shows when it skips
// the case.
std::string CopyFrom(const std::string& source, const fs::path& target, const char* package) {
  std::error_code ec;
  if (!fs::exists(source)) return std::string(source) + " is missing (package " + package + ")";
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  return ec ? ec.message() : std::string();
}

// These paths contain version numbers. Where another version is installed the file is not found
// and the case is skipped, not failed.
const char* const kJdkSources = "/usr/lib/jvm/openjdk-17/src.zip";
const char* const kFpcSources = "/usr/share/fpcsrc/3.2.2/packages/fcl-base/src/custapp.pp";

// Runs when gtest sets up the parameters, before any test. The functions are only stored then, so
// files and tools are first touched in the test body.
std::vector<RealSource> RealSources() {
  std::vector<RealSource> sources;
  sources.push_back(RealSource{
      "C", sclCpp, "minigzip.c",
      [](const fs::path&, const fs::path& target) {
        return CopyFrom("/usr/share/doc/zlib1g-dev/examples/minigzip.c", target, "zlib1g-dev");
      },
      "C", "windows-1252", 1252,
      [](const fs::path& dir, const std::string& file) { return RunTool("gcc", {"-fsyntax-only", file}, dir.string()); },
      "gcc",
      // Character literals are literals to the scanner, not to xgettext:
      // '\0', '\n', '\r', ' ', the option letters and digits, '-', '/'.
      {WideString(1, u'\0'), u"\n", u"\r", u" ", u"-", u"/", u"1", u"9", u"R", u"f", u"h", u"w"},
      // An empty literal is code to the scanner (nothing to translate).
      {u""}});
  sources.push_back(RealSource{
      "Java", sclJava, "Properties.java",
      [](const fs::path& dir, const fs::path& target) -> std::string {
        if (!fs::exists(kJdkSources)) return std::string(kJdkSources) + " is missing (package openjdk-17-source)";
        if (!HaveTool("unzip")) return "unzip is missing";
        TProcessResult r = RunTool("unzip", {"-o", "-q", kJdkSources, "java.base/java/util/Properties.java", "-d",
                                         dir.string()});
        if (r.exitCode != 0) return "unzip failed: " + r.standardError;
        // unzip recreates the folders of the archive under dir, so the file has to be moved to the
        // place where the test looks for it.
        fs::rename(dir / "java.base/java/util/Properties.java", target);
        return std::string();
      },
      "Java", "utf-8", 0,
      [](const fs::path& dir, const std::string& file) {
        // A class of java.base compiles as a patch of that module.
        fs::create_directories(dir / "patch/java/util");
        // The copy must lie in folders that match its package. The paths given to javac are
        // relative to dir, so the original and the German copy each get a patch folder of their
        // own.
        fs::copy_file(dir / file, dir / "patch/java/util/Properties.java", fs::copy_options::overwrite_existing);
        return RunTool("javac", {"-encoding", "UTF-8", "-nowarn", "--patch-module", "java.base=patch", "-d", "classes",
                             "patch/java/util/Properties.java"},
                   dir.string());
      },
      "javac",
      // Character literals again: the scanner takes them, xgettext does not:
      // the white space and separators of the properties syntax, the hex
      // digits, the escape letters and '\u00ff'. ('=' and '#' stand in string
      // literals too, so both lists have them.)
      {u"\t", u"\n", u"\f", u"\r", u" ", u"!", u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9",
       u":", u"A", u"B", u"C", u"D", u"E", u"F", u"\\", u"a", u"b", u"c", u"d", u"e", u"f", u"n", u"r", u"t",
       u"u", u"\u00ff"},
      {}});
  sources.push_back(RealSource{
      "Pascal", sclPascal, "custapp.pas",
      [](const fs::path&, const fs::path& target) { return CopyFrom(kFpcSources, target, "fpc-source"); },
      // xgettext has no Pascal reader; the compiler's resource-string table,
      // which it reads, is checked below instead.
      "", "windows-1252", 1252,
      [](const fs::path& dir, const std::string& file) {
        // Keeps the compiler's products apart from the source. The resource-string table is later
        // read from this folder.
        fs::create_directories(dir / "units");
        return RunTool("fpc", {"-s", "-FUunits", file}, dir.string());
      },
      "fpc", {}, {}});
  // Single quotes make ordinary strings in JavaScript and xgettext takes them too, so there are no
  // character literals to list as only ours.
  sources.push_back(RealSource{
      "JavaScript", sclJavaScript, "sphinx_highlight.js",
      [](const fs::path&, const fs::path& target) {
        return CopyFrom("/usr/share/javascript/sphinxdoc/1.0/sphinx_highlight.js", target, "libjs-sphinxdoc");
      },
      "JavaScript", "utf-8", 0,
      [](const fs::path& dir, const std::string& file) { return RunTool("node", {"--check", file}, dir.string()); },
      // The empty literals: code to the scanner.
      "node", {}, {u""}});
  return sources;
}

class RealSourceFiles : public ::testing::TestWithParam<RealSource> {
 protected:
  void SetUp() override {
    dir_ = testing_tools::MakeUniqueTestDir("source-scanner-");
    // The German copy goes into a folder of its own and so can keep its file name, which Java ties
    // to the class and from which fpc names its products.
    fs::create_directories(dir_ / "de");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Scans a file with the encoding and language of the current parameter, and builds only when an
  // output path is given. Native and current encoding are the same, so the built file can be
  // scanned again with the same settings.
  TSourceSegmentList ScanFile(const fs::path& file, const fs::path& output = fs::path(),
                              const std::function<WideString(const TSourceSegment&)>& translate = {}) {
    const RealSource& source = GetParam();
    TScanTargetSettings target;
    target.NativeEncodingName = source.encoding;
    target.NativeCodePage = source.codePage;
    target.CurrentEncodingName = source.encoding;
    target.CurrentCodePage = source.codePage;
    target.Building = !output.empty();
    TSourceSegmentList list;
    list.Translate = translate;
    TSourceScanner scanner;
    // No byte order mark unless the input had one: javac refuses a UTF-8 mark.
    const int bomMode = TGsTextFile::DetectFileBom(file.string()) != 0 ? 1 : 2;
    scanner.Open(&target, file.string(), bomMode, output.string());
    TSourceCode definition;
    definition.Language = source.language;
    scanner.SetSourceCode(definition);
    scanner.SetSink(&list);
    // The output file is put in place by a scan that succeeds, not by Open.
    scanner.Scan();
    return list;
  }

  fs::path dir_;
};

// The translation every string gets. A character literal of C and Java
// holds exactly one character, so it keeps its native text: "Ä:" and the
// native could not be written back into one. Pascal writes a Char constant
// like a string of one character ('-', #255), so one-character literals
// keep theirs too.
WideString German(const TSourceSegment& s, TSourceCodeLanguage language) {
  // In C and Java the quote tells a character literal. In Pascal both kinds have the same quote,
  // so the length has to decide. JavaScript is left out because its single quotes hold strings of
  // any length.
  const bool charLiteral = (s.Quote == u'\'' && (language == sclCpp || language == sclJava)) ||
                           (language == sclPascal && s.Text.size() == 1);
  if (charLiteral) return s.Text;
  // A bell and a vertical tab too where the language has escapes: each
  // language must get forms its own compiler reads.
  const bool escapes = language == sclCpp || language == sclJava || language == sclJavaScript;
  return (escapes ? WideString(u"\u00c4:\a\v") : WideString(u"\u00c4:")) + s.Text;
}

// The steps build on each other: the scan of the original is the reference for the xgettext lists,
// for the segments of the German copy and for Pascal's resource strings.
TEST_P(RealSourceFiles, ScanCompareAndBuild) {
  const RealSource& source = GetParam();
  const fs::path original = dir_ / source.fileName;
  if (std::string why = source.fetch(dir_, original); !why.empty()) GTEST_SKIP() << why;

  TSourceSegmentList scanned = ScanFile(original);
  const std::vector<WideString> distinct = scanned.DistinctStrings();
  // A scan that finds nothing must stop here, or the checks on each segment further down would
  // have no strings to test.
  ASSERT_FALSE(distinct.empty());
  const std::set<WideString> ours(distinct.begin(), distinct.end());

  // The same literals as xgettext, but for the differences named above.
  if (*source.xgettextLanguage) {
    // A missing xgettext counts as a failure but does not end the test, so the build is still
    // checked. A missing compiler, further down, only skips the rest.
    if (!HaveTool("xgettext")) {
      ADD_FAILURE() << "xgettext is missing (package gettext)";
    } else {
      const fs::path po = dir_ / "all.po";
      // With -a all strings are taken, not just those marked for translation. The PO header is an
      // entry with an empty msgid, so it is left out to keep it from looking like an empty literal
      // of the source.
      TProcessResult r = RunTool("xgettext", {"-a", "--omit-header", "--no-location", "-L", source.xgettextLanguage,
                                          "--from-code=UTF-8", "-o", po.string(), original.string()});
      ASSERT_EQ(r.exitCode, 0) << r.standardError;
      const std::set<WideString> theirs = PoTexts(testing_tools::ReadFileBytes(po));
      // The differences must equal the listed ones exactly. A listed text that no longer differs
      // fails the test just as a new difference does.
      std::set<WideString> onlyOurs, onlyTheirs;
      for (const WideString& t : ours)
        if (!theirs.count(t)) onlyOurs.insert(t);
      for (const WideString& t : theirs)
        if (!ours.count(t)) onlyTheirs.insert(t);
      auto show = [](const std::set<WideString>& set) {
        std::string s;
        for (const WideString& t : set) {
          s += "[";
          // Characters outside printable ASCII are shown by number, so a line feed appears as
          // [#10].
          for (WideChar c : t) s += (c >= 32 && c < 127) ? std::string(1, static_cast<char>(c)) : "#" + std::to_string(c);
          s += "] ";
        }
        return s;
      };
      EXPECT_EQ(onlyOurs, source.onlyOurs) << "only ours: " << show(onlyOurs);
      EXPECT_EQ(onlyTheirs, source.onlyTheirs) << "only xgettext's: " << show(onlyTheirs);
      // Taking its own extras from each side leaves the texts that both have, so the two counts
      // must agree.
      EXPECT_EQ(ours.size() - source.onlyOurs.size(), theirs.size() - source.onlyTheirs.size());
    }
  }

  // German: every string becomes "Ä:" + its native text.
  const fs::path german = dir_ / "de" / source.fileName;
  TSourceSegmentList built =
      ScanFile(original, german, [&](const TSourceSegment& s) { return German(s, source.language); });
  ASSERT_TRUE(fs::exists(german));

  // The re-scan has the same segments: code byte for byte, strings translated.
  TSourceSegmentList rescanned = ScanFile(german);
  // Both lists are read with the same index below, so unequal lengths have to stop the test.
  ASSERT_EQ(rescanned.Segments.size(), scanned.Segments.size());
  for (std::size_t i = 0; i < scanned.Segments.size(); ++i) {
    const TSourceSegment& was = scanned.Segments[i];
    const TSourceSegment& now = rescanned.Segments[i];
    SCOPED_TRACE("segment " + WideToUtf8(was.Name) + " at line " + std::to_string(was.Position.Line));
    // The kind decides which text is expected, so a mismatch ends the test before the texts are
    // compared.
    ASSERT_EQ(now.IsCode, was.IsCode);
    EXPECT_EQ(now.Name, was.Name);
    if (was.IsCode)
      EXPECT_EQ(now.Text, was.Text);
    else
      EXPECT_EQ(now.Text, German(was, source.language));
  }

  // Both the original and the German copy compile.
  if (!HaveTool(source.compilerTool)) GTEST_SKIP() << source.compilerTool << " is missing; not compiled";
  // The original goes first, so that an error in the German copy can be put down to the build and
  // not to the compiler or its set-up.
  TProcessResult before = source.compile(dir_, source.fileName);
  ASSERT_EQ(before.exitCode, 0) << "the original does not compile here: " << before.standardOutput
                                << before.standardError;
  TProcessResult after = source.compile(dir_ / "de", source.fileName);
  EXPECT_EQ(after.exitCode, 0) << after.standardOutput << after.standardError;

  // Pascal: every resource string the compiler lists is among our strings.
  if (source.language == sclPascal && HaveTool("xgettext")) {
    // Written when the original was compiled, so its texts are the native ones and can be looked
    // up among the strings of the first scan.
    const fs::path rsj = dir_ / "units" / "custapp.rsj";
    ASSERT_TRUE(fs::exists(rsj));
    TProcessResult r = RunTool("xgettext", {"--omit-header", "--no-location", "-L", "RSJ", "-o",
                                        (dir_ / "rsj.po").string(), rsj.string()});
    ASSERT_EQ(r.exitCode, 0) << r.standardError;
    const std::set<WideString> resourceStrings = PoTexts(testing_tools::ReadFileBytes(dir_ / "rsj.po"));
    EXPECT_FALSE(resourceStrings.empty());
    // Checked in one direction only, because the scanner also finds strings that are not resource
    // strings.
    for (const WideString& t : resourceStrings) EXPECT_TRUE(ours.count(t)) << WideToUtf8(t);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, RealSourceFiles, ::testing::ValuesIn(RealSources()),
                         [](const ::testing::TestParamInfo<RealSource>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gs
