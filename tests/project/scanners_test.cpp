#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/exception.h"
#include "platform/unicode.h"
#include "project/targets/scanners.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// A scanner over a text held in memory, building into a string.
template <class Scanner>
struct Fixture {
  TScanTargetSettings target;
  std::istringstream in;
  std::ostringstream out;
  Scanner scanner;

  explicit Fixture(const std::string& text, bool building = true, const AnsiString& encoding = "utf-8")
      : in(text) {
    target.Building = building;
    scanner.OpenStreams(&target, in, 2, encoding, &out, encoding);
  }
  std::string Output() {
    scanner.Output->Close();
    return out.str();
  }
};

// Copies every line through the buffer, as the line-based targets do.
class TCopyScanner : public TScanner {
 protected:
  void DoScan() override {
    while (!Eof()) {
      ReadLine();
      WideString text;
      ConsumeLine(true, text);
    }
    FlushOutput(true);
  }
};

TEST(Scanner, BaseDoScanRaises) {
  Fixture<TScanner> f("x");
  try {
    f.scanner.Scan();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"TScanner.DoScan not implemented");
  }
}

TEST(Scanner, LineModeKeepsTheInputsLineBreaks) {
  for (const char* text : {"a\r\nb\r\nc\r\n", "a\nb\nc\n", "a\rb\rc\r"}) {
    SCOPED_TRACE(text);
    Fixture<TCopyScanner> f(text);
    f.scanner.Scan();
    EXPECT_EQ(f.out.str(), text);
    EXPECT_EQ(f.scanner.LineCount, 3);
  }
}

TEST(Scanner, NothingIsWrittenWhileOnlyScanning) {
  Fixture<TCopyScanner> f("a\nb\n", false);
  f.scanner.Scan();
  EXPECT_EQ(f.scanner.Output, nullptr);
  EXPECT_EQ(f.out.str(), "");
  EXPECT_TRUE(f.scanner.PendingOutput.empty());
}

TEST(Scanner, ConsumptionCopiesAndRecords) {
  Fixture<TScanner> f("  abc def\n");
  TScanner& s = f.scanner;
  s.ReadLine();
  WideString text;
  s.SkipWhite(false, text);
  EXPECT_EQ(text, u"  ");
  s.ReadWord(text);
  EXPECT_EQ(text, u"abc");
  EXPECT_EQ(s.PendingOutput, u"abc");  // SkipWhite(false) copied nothing
  EXPECT_EQ(s.ConsumedText, u"  abc");
  s.Consume(2, true, text);
  EXPECT_EQ(text, u" d");
  EXPECT_EQ(s.ConsumedText, u"  abc");  // Consume does not record
  EXPECT_EQ(s.PeekChar(1), u'e');
  EXPECT_EQ(s.PeekChar(3), 0);
  EXPECT_EQ(s.PopLastChar(), u'f');
  s.PushText(u"g!");
  s.ConsumeLine(true, text);
  EXPECT_EQ(text, u"eg!");
  EXPECT_EQ(s.PendingOutput, u"abc deg!");
  EXPECT_EQ(s.ReadChar(true), 0);
}

TEST(Scanner, PlaceholdersTakeTheirArgumentsLiterally) {
  Fixture<TScanner> f("");
  TScanner& s = f.scanner;
  // The pending text is the file's own and may hold '%' of every kind.
  s.Emit(u"rate=100% %d %s ");
  s.BeginPlaceholder();
  s.Emit(u" and ");
  s.BeginPlaceholder();
  s.FlushOutput(true);  // held back while the placeholders are open
  EXPECT_EQ(f.out.str(), "");
  s.FormatPending({u"50%", u"%1:s"});
  EXPECT_FALSE(s.OutputSuppressed);
  EXPECT_EQ(s.PendingOutput, u"rate=100% %d %s 50% and %1:s");
}

TEST(Scanner, QuoteTextAndIndexedName) {
  TScanner s;
  EXPECT_EQ(s.QuoteText(u"a", 1), u"'a'");
  EXPECT_EQ(s.QuoteText(u"a", 2), u"\"a\"");
  EXPECT_EQ(s.QuoteText(u"a", 0), u"a");
  EXPECT_EQ(TScanner::IndexedName(u"Items", 0), u"Items[0]");
  EXPECT_EQ(TScanner::IndexedName(u"Items", 12), u"Items[12]");
  EXPECT_EQ(TScanner::IndexedName(u"Items", -1), u"Items");
  EXPECT_EQ(TScanner::IndexedName(u"", 3), u"");
}

TEST(Scanner, TagLists) {
  EXPECT_EQ(TagCount(u""), 1);
  EXPECT_EQ(TagCount(u"a;b;"), 3);
  EXPECT_EQ(GetTag(u"a;bb;c", 1), u"bb");
  EXPECT_EQ(GetTag(u"a;bb;c", 2), u"c");
  EXPECT_EQ(GetTag(u"a;b;", 2), u"");
  EXPECT_EQ(GetTag(u"a", 5), u"");
}

struct TagCase {
  const char16_t* line;
  const char16_t* tags;
  const char16_t* comment;
  int maxChars;
  int maxPixels;
};

TEST(Scanner, CommentTags) {
  const TagCase cases[] = {
      {u"x = 1; // gsz: Title maxchars=30", u"gsz", u"Title", 30, 0},
      {u"x = 1; // GSZ Title", u"gsz", u"Title", 0, 0},
      {u"// gsz maxchars=30 Title", u"gsz", u"", 0, 0},
      {u"// gsz Caption of the button maxpixels=120 maxchars=20", u"gsz", u"Caption of the button", 20, 120},
      // Each directive takes the rest of the comment, so several work only in
      // the reverse of the reading order (maxlen, maxchars, maxpixels).
      {u"// gsz both maxchars=9 maxlen=5", u"gsz", u"both", 9, 0},
      {u"// gsz both maxlen=5 maxchars=9", u"gsz", u"both", 0, 0},
      {u"// gsz: T maxlen=7", u"gsz", u"T", 7, 0},
      {u"// gsz: T maxchars=abc", u"gsz", u"T", 0, 0},
      {u"// no tag here", u"gsz", u"", 0, 0},
      {u"// loc: second tag wins when the first is absent", u"gsz;loc", u"second tag wins when the first is absent",
       0, 0},
      {u"// gsz", u"gsz", u"", 0, 0},
      {u"// gsz:", u"", u"", 0, 0},  // an empty list holds one empty tag, which matches nothing
      // Only the tag's own line counts; the next line is not part of the comment.
      {u"// gsz: First\r\n  y = 2; // more", u"gsz", u"First", 0, 0},
      {u"\r\n// gsz: next line", u"gsz", u"", 0, 0},
  };
  for (const TagCase& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.line));
    TScanner s;
    TScanTargetSettings target;
    target.CommentTags = c.tags;
    s.Target = &target;
    s.Comment = u"stale";
    s.MaxChars = 99;
    s.PushText(c.line);
    EXPECT_TRUE(s.FindCommentTag());
    EXPECT_EQ(s.Comment, c.comment);
    EXPECT_EQ(s.MaxChars, c.maxChars);
    EXPECT_EQ(s.MaxPixels, c.maxPixels);
  }
}

TEST(Scanner, TagsOnlyForFileTargets) {
  TScanner s;
  TScanTargetSettings target;
  target.FileTarget = false;
  s.Target = &target;
  s.PushText(u"\"x\" // gsz: Title nogsz");
  s.Comment = u"stale";
  EXPECT_TRUE(s.FindCommentTag());
  EXPECT_EQ(s.Comment, u"");
  EXPECT_FALSE(s.HasExcludeTag());
}

TEST(Scanner, ExcludeTags) {
  struct Case {
    const char16_t* line;
    const char16_t* tags;
    bool excluded;
  } cases[] = {
      {u"x = \"a\"; // NoGsz", u"nogsz", true},
      {u"nogsz at the start", u"nogsz", true},
      {u"// gsz: tagged and nogsz", u"nogsz", true},
      {u"x = \"a\"; // gsz", u"nogsz", false},
      {u"skip me", u"nogsz;skip", true},
      {u"anything", u"", false},
      {u"rest of line\r\nnext line nogsz", u"nogsz", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.line));
    TScanner s;
    TScanTargetSettings target;
    target.ExcludeTags = c.tags;
    s.Target = &target;
    s.PushText(c.line);
    EXPECT_EQ(s.HasExcludeTag(), c.excluded);
  }
}

TEST(Scanner, PositionsFollowTheConsumedText) {
  TScanner s;
  s.PushText(u"ab\r\ncd\n\re\r\rf");
  WideString t;
  s.Consume(4, false, t);
  EXPECT_EQ(s.Position().Line, 2);
  EXPECT_EQ(s.Position().Column, 1);
  s.Consume(2, false, t);
  EXPECT_EQ(s.Position().Column, 3);
  s.Consume(2, false, t);  // LF CR is one break
  EXPECT_EQ(s.Position().Line, 3);
  s.Consume(3, false, t);  // e, then CR CR: two breaks
  EXPECT_EQ(s.Position().Line, 5);
  EXPECT_EQ(s.Position().Offset, 11);
}

// The positions after each character of text taken one at a time.
std::vector<TScanPosition> PositionsTakenOneByOne(const std::u16string& text) {
  std::vector<TScanPosition> single;
  TScanner s;
  s.PushText(text);
  WideString t;
  for (std::size_t i = 0; i < text.size(); ++i) {
    s.Consume(1, false, t);
    single.push_back(s.Position());
  }
  return single;
}

// Takes text in pieces of the given size and checks the position after each
// piece against the one taken a character at a time; returns the last
// character consumed.
char16_t ExpectPositionsWhenCut(const std::u16string& text, const std::vector<TScanPosition>& single,
                                std::size_t piece) {
  SCOPED_TRACE(piece);
  TScanner s;
  s.PushText(text);
  WideString t;
  for (std::size_t taken = 0; taken < text.size();) {
    s.Consume(static_cast<int>(piece), false, t);
    taken = std::min(text.size(), taken + piece);
    const TScanPosition& expected = single[taken - 1];
    EXPECT_EQ(s.Position().Offset, expected.Offset) << taken;
    EXPECT_EQ(s.Position().Line, expected.Line) << taken;
    EXPECT_EQ(s.Position().Column, expected.Column) << taken;
    if (s.Position().Offset != expected.Offset) break;
  }
  return s.LastConsumed();
}

// Pieces of any size move the position as the same text taken a character
// at a time: breaks split across pieces (CR | LF), pairs of breaks, a break
// after text that ended a piece with CR.
TEST(Scanner, PositionsDoNotDependOnHowTheTextIsCut) {
  const std::u16string text = u"ab\r\ncd\n\re\r\rf\rg\nh\n\n\r\r\nxyz\r";
  const std::vector<TScanPosition> single = PositionsTakenOneByOne(text);
  for (std::size_t piece = 2; piece <= text.size(); ++piece)
    EXPECT_EQ(ExpectPositionsWhenCut(text, single, piece), u'\r');
  EXPECT_EQ(single.back().Line, 11);
}

// Runs without a break are passed over several units at a time (sixteen,
// eight, and the last eight again): runs of every length up to past two of
// the largest groups, each ended by a different kind of break (and a break
// value next to other control characters), move the position as the text
// taken a character at a time does.
TEST(Scanner, PositionsAfterLongRunsDoNotDependOnHowTheTextIsCut) {
  std::u16string text;
  const std::u16string breaks[] = {u"\n", u"\r\n", u"\r", u"\n\r", u"\r\r"};
  for (std::size_t length = 0; length < 52; ++length) {
    for (std::size_t i = 0; i < length; ++i) text.push_back(i % 3 == 0 ? u'\x0B' : i % 3 == 1 ? u'\x0E' : u'a');
    text += breaks[length % std::size(breaks)];
  }
  text += u"tail";
  const std::vector<TScanPosition> single = PositionsTakenOneByOne(text);
  for (std::size_t piece : {2u, 7u, 8u, 9u, 15u, 16u, 17u, 23u, 24u, 31u, 32u, 33u, 40u, 1000u})
    ExpectPositionsWhenCut(text, single, piece);
  EXPECT_EQ(single.back().Column, 5);
}

TEST(Scanner, WhiteSpaceRunsAcrossLinesInRawMode) {
  Fixture<TScanner> f(" \t\n\n  x y\n");
  TScanner& s = f.scanner;
  s.Input->SetKeepLineBreaks(true);
  s.ReadLine();
  WideString white;
  s.SkipWhite(true, white);
  EXPECT_EQ(white, u" \t\n\n  ");
  EXPECT_EQ(s.ConsumedText, u" \t\n\n  ");
  EXPECT_EQ(s.PendingOutput, u" \t\n\n  ");
  EXPECT_EQ(s.LineView().substr(0, 1), u"x");
  EXPECT_EQ(s.Position().Line, 3);
  EXPECT_EQ(s.Position().Column, 3);
  s.ReadChar(false);
  s.SkipWhite(false, white);
  EXPECT_EQ(white, u" ");
  EXPECT_EQ(s.PendingOutput, u" \t\n\n  ");
}

// A file that the scanner reads and builds into an output file.
class ScannerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_tools::MakeUniqueTestDir("scanners-");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_;
};

TEST_F(ScannerFiles, OpenUsesTheTargetsEncodings) {
  // UTF-16 LE without a mark, read because the target names it.
  const std::string in = Write("in.txt", std::string("a\0\xe9\0\n\0", 6));
  struct Case {
    const char* encoding;
    std::uint32_t codePage;
    std::string bytes;
  } cases[] = {
      {"unicode-escape", 0, "a\\u00e9\n"},
      {"utf-8", 0, "a\xc3\xa9\n"},
      {"windows-1252", 1252, "a\xe9\n"},
      {"unicodeFFFE", 0, std::string("\0a\0\xe9\0\n", 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    TScanTargetSettings target;
    target.NativeEncodingName = "unicode";
    target.CurrentEncodingName = c.encoding;
    target.CurrentCodePage = c.codePage;
    target.Building = true;
    const std::string out = (dir_ / "out.txt").string();
    {
      TCopyScanner s;
      s.Open(&target, in, 2, out);
      s.Scan();
    }
    EXPECT_EQ(Read(out), c.bytes);
  }
}

// A scanner that fails half way through.
class TFailingScanner : public TScanner {
 protected:
  void DoScan() override {
    ReadLine();
    WideString t;
    ConsumeLine(true, t);
    ReadLine();
    throw Exception(u"broken");
  }
};

TEST_F(ScannerFiles, AFailedScanLeavesTheOldOutput) {
  const std::string in = Write("in.txt", "new line 1\nnew line 2\n");
  const std::string out = Write("out.txt", "old contents\n");
  TScanTargetSettings target;
  target.Building = true;
  {
    TFailingScanner s;
    s.Open(&target, in, 2, out);
    EXPECT_THROW(s.Scan(), Exception);
  }
  EXPECT_EQ(Read(out), "old contents\n");
  // Nor does a scanner that is freed without scanning replace it.
  {
    TCopyScanner s;
    s.Open(&target, in, 2, out);
  }
  EXPECT_EQ(Read(out), "old contents\n");
  {
    TCopyScanner s;
    s.Open(&target, in, 2, out);
    s.Scan();
  }
  EXPECT_EQ(Read(out), "new line 1\nnew line 2\n");
  // No temporary files are left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 2);
}

TEST_F(ScannerFiles, MissingInputFailsOnOpen) {
  TScanner s;
  TScanTargetSettings target;
  EXPECT_THROW(s.Open(&target, (dir_ / "missing.txt").string(), 1, ""), Exception);
}

// --- the resource scanner -------------------------------------------------

class TTestResourceScanner : public TResourceScanner {
 public:
  using TResourceScanner::SkipComment;
};

TEST(ResourceScanner, ReadString) {
  struct Case {
    std::string input;
    std::u16string text;
    std::u16string rest;  // what the buffer holds after the string
  } cases[] = {
      {"\"plain\" ,x", u"plain", u" ,x"},
      {"'single' x", u"single", u" x"},
      {"\"say \"\"hi\"\"\" x", u"say \"hi\"", u" x"},
      {"\"a\\\"b\\'c\\?d\\\\e\"", u"a\"b'c?d\\e", u""},
      {"\"\\a\\b\\f\\n\\r\\t\\v\"", std::u16string(u"\a\b\f\n\r\t\v"), u""},
      {"\"\\x41\\x4142\\101\\0\"", std::u16string(u"A\u0414" u"2A\0", 5), u""},
      {"\"\\q\"", std::u16string(u"\0", 1), u""},
      // A string that runs over the end of its line goes on with the next
      // line that holds text.
      {"\"first \n\n   second\" tail", u"first second", u" tail"},
      {"no string", u"", u"no string"},
      {"\"unterminated", u"unterminated", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Fixture<TResourceScanner> f(c.input, false);
    f.scanner.ReadLine();
    WideString text;
    f.scanner.ReadString(text);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(WideString(f.scanner.LineView()), c.rest);
  }
}

TEST(ResourceScanner, TokensAndValues) {
  Fixture<TResourceScanner> f("  NAME = \"Text\", 'c' ; 42 end", false);
  TResourceScanner& s = f.scanner;
  s.ReadLine();
  WideString text;
  int kind = -1;
  s.ReadToken(true, false, text, true);
  EXPECT_EQ(text, u"NAME");
  EXPECT_EQ(s.SkipDelimiters(), u' ');
  s.ReadValue(text, kind);
  EXPECT_EQ(text, u"Text");
  EXPECT_EQ(kind, 2);
  s.SkipDelimiters();
  s.ReadValue(text, kind);
  EXPECT_EQ(text, u"c");
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(s.SkipDelimiters(), u' ');
  s.ReadValue(text, kind);
  EXPECT_EQ(text, u"42 end");  // white space does not end a plain value
  EXPECT_EQ(kind, 0);
  s.ExtraDelimiters = u"|";
  s.PushText(u"a|b");
  s.ReadToken(true, false, text, false);
  EXPECT_EQ(text, u"a");
}

TEST(ResourceScanner, CommentsAreCopiedWithTheirLineBreaks) {
  struct Case {
    std::string input;
    std::string output;
    std::u16string rest;
  } cases[] = {
      {"// line comment\n", "// line comment", u""},
      {"/* one */ x\n", "/* one */", u" x"},
      {"/* first\nsecond */ y\n", "/* first\nsecond */", u" y"},
      // "/*" at the end of its line keeps the break after it.
      {"/*\n text\n*/z\n", "/*\n text\n*/", u"z"},
      {"/* never closed\nmore\n", "/* never closed\nmore", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Fixture<TTestResourceScanner> f(c.input);
    f.scanner.ReadLine();
    EXPECT_TRUE(f.scanner.SkipComment());
    EXPECT_EQ(WideToUtf8(f.scanner.PendingOutput), c.output);
    EXPECT_EQ(WideString(f.scanner.LineView()), c.rest);
  }
  Fixture<TTestResourceScanner> plain("x /* not at the start */");
  plain.scanner.ReadLine();
  EXPECT_FALSE(plain.scanner.SkipComment());
}

TEST(ResourceScanner, SkipToTextPassesBlankLinesAndComments) {
  Fixture<TResourceScanner> f("\n   \n// note\n  /* c */ VALUE\n");
  EXPECT_TRUE(f.scanner.SkipToText());
  EXPECT_EQ(WideString(f.scanner.LineView()), u" VALUE");
  EXPECT_EQ(f.scanner.LineCount, 4);
}

}  // namespace
}  // namespace gs
