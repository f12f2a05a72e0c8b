// The tokenizer of Symbian resource scripts: escaping of literals, values
// as read (text, kind and the form they stood in), rls names and the
// positions that errors name.
#include "targets/other/symbian/symbian_scanner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/unicode.h"
#include "tools/test_files.h"

namespace gs {
namespace {

// The kind decides the quotes: strings and characters get theirs and have control characters,
// quotes and backslashes escaped, while a token is written as it is. The single quote is escaped
// inside a string too. Codes without a short escape, such as 1 and 1B, pass unchanged.
TEST(SymbianScanner, LiteralsAreEscapedByKind) {
  struct Case {
    const char16_t* text;
    int kind;
    const char16_t* written;
  } cases[] = {
      {u"a\a\b\t\n\v\f\rz", slkString, u"\"a\\a\\b\\t\\n\\v\\f\\rz\""},
      {u"say \"hi\" it's C:\\dir", slkString, u"\"say \\\"hi\\\" it\\'s C:\\\\dir\""},
      {u"'", slkCharacter, u"'\\''"},
      {u"\x01\x1b\u00e4?", slkString, u"\"\x01\x1b\u00e4?\""},  // others unchanged
      {u"as \"is\"", slkToken, u"as \"is\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.written));
    EXPECT_EQ(SymbianQuote(c.text, c.kind), c.written);
  }
}

class SymbianScannerTest : public ::testing::Test {
 protected:
  // Runs body over a scanner of the text (scanning, no copy).
  void Run(const std::string& text, const std::function<void(TSymbianScanner&)>& body) {
    const std::string file = (testing_tools::TestWorkDir("symbian-scanner") / "input.rpp").string();
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the scanner opens it. Binary mode keeps the line breaks as given.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    TScanTargetSettings settings;
    // This is the name positions are reported under, not the file read; relative names in line
    // markers are resolved against its folder, /p.
    TSymbianScanner scanner("/p/app.rss");
    scanner.Open(&settings, file, 2, std::string());
    // Scan calls Body, so it has to be set before.
    scanner.Body = [&] { body(scanner); };
    scanner.Scan();
  }
};

TEST_F(SymbianScannerTest, ValuesKeepTheFormTheyStoodIn) {
  struct Case {
    const char* text;
    // A sized string, because one expected text has the code 0 in the middle: A from \x41, A from
    // \101, 0 and ?, four units.
    WideString value;
    int kind;
    const char16_t* source;
  } cases[] = {
      {"\"plain\";", u"plain", slkString, u"\"plain\""},
      // An unknown escape stands for the code 0.
      {"\"\\x41\\101\\q\\?\";", WideString(u"AA\0?", 4), slkString, u"\"\\x41\\101\\q\\?\""},
      {"\"doubled \"\" quote\";", u"doubled \" quote", slkString, u"\"doubled \"\" quote\""},
      {"'c';", u"c", slkCharacter, u"'c'"},
      {"EEikCmdExit | 3 ;", u"EEikCmdExit | 3 ", slkToken, u""},
      {"STR_Title;", u"Titel", slkString, u"\"Titel\""},  // an rls name, in any letter case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TSymbianValue value;
    Run(c.text, [&](TSymbianScanner& s) {
      TSymbianValue rls;
      rls.Text = u"Titel";
      rls.Kind = slkString;
      rls.Source = u"\"Titel\"";
      // The entry is stored in small letters and read as STR_Title. The value then takes over the
      // entry's text, kind and source.
      s.AddRlsString(u"str_title", rls);
      s.SkipSpace();
      s.ReadValueAt(value, true);
    });
    EXPECT_EQ(value.Text, c.value);
    EXPECT_EQ(value.Kind, c.kind);
    EXPECT_EQ(value.Source, c.source);
  }
}

TEST_F(SymbianScannerTest, PositionsCountJoinedLinesAndFollowLineMarkers) {
  struct Case {
    const char* name;
    std::string text;
    std::string file;
    int line;
    int column;
  } cases[] = {
      {"plain", "a\n  b", "/p/app.rss", 2, 3},
      {"after a block comment", "/* one\ntwo\nthree */ x\n  b", "/p/app.rss", 4, 3},
      {"after a marker", "a\n# 10 \"inc/strings.rls\" 2\nx\n  b", "/p/inc/strings.rls", 11, 3},
      {"absolute marker", "#line 5 \"/abs/x.rh\"\n b", "/abs/x.rh", 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file;
    int line = 0;
    int column = 0;
    Run(c.text, [&](TSymbianScanner& s) {
      WideString token;
      // SkipSpace returns false at the end of the text, which ends the loop if no "b" comes.
      while (s.SkipSpace()) {
        s.ReadTokenText(token, true);
        if (token == u"b") break;
      }
      // The position of the "b" just read.
      s.SourcePosition(file, line, column);
      // The scanner stands just after the token. For "  b" it reports column 4, and one less is
      // the column of the letter.
      column -= 1;
    });
    EXPECT_EQ(file, c.file);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(column, c.column);
  }
}

}  // namespace
}  // namespace gs
