// The token stream of resource scripts: every byte kept, the token fields,
// replay, comments, the text helpers, the script encodings and the check of
// a script's structure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/file_utils.h"
#include "platform/unicode.h"
#include "targets/windows/rc/rc_stream.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

using testing_tools::ExpectThrows;

// Every token of the text, read to the end.
std::vector<TRcTag*> ReadAll(TRcStream& stream, const std::string& text) {
  // The tags are the stream's own, not copies: a value changed through one of these pointers shows
  // up in SavedBytes. The stream has to stay alive for as long as the caller uses the list.
  stream.LoadFromData(text, "test.rc");
  std::vector<TRcTag*> tags;
  while (!stream.Eof()) tags.push_back(stream.NextToken());
  return tags;
}

TEST(RcStreamTest, WritesEveryScriptBackByteForByte) {
  // Each script has bytes that belong to no plain value: a lone line end, doubled commas, blanks
  // after the last token, a quote inside a comment, a text that is never closed. Reading must park
  // such bytes in a token, since saving has nothing but the tokens to write.
  const char* const scripts[] = {
      "",
      "\n",
      "IDD_ABOUT DIALOGEX 0, 0, 186 , 95\r\nSTYLE DS_MODALFRAME|WS_POPUP\r\n// a comment, \"odd\r\n",
      "STRINGTABLE\n{\n  1,\t\"a \"\"b\"\" c\"  ,, \"x\"\n}\n\n\n",
      "/* block\n comment */ #include \"res.h\"\r\n#define X 1\r\n  \t \r\n",
      "A \"unclosed text runs to the end\r\n",
      "MENUITEM L\"\\326ffnen\", 1\n",
      "ends with a quote \"q\"",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    TRcStream stream;
    ReadAll(stream, script);
    EXPECT_EQ(stream.SavedBytes(), script);
  }
}

TEST(RcStreamTest, TokensKeepTheirSurroundings) {
  struct Case {
    const char* text;
    // The two flags are spelled "0" and "1" so that one list of strings describes a whole token.
    // Leading takes the blanks before the value and the opening quote with its L; Trailing takes
    // the closing quote and the comma.
    std::vector<std::vector<std::string>> tags;  // leading, value, trailing, quoted, comma
  };
  // In 1,,2 the second comma makes a token with an empty value, so operands keep their positions.
  // Blanks end a plain word but a bar does not: WS_CHILD|WS_VISIBLE is one token, while a bar
  // between blanks is a token of its own. A last line end is carried by a final empty token.
  const Case cases[] = {
      {"10 , 20", {{"", "10", "", "0", "0"}, {" ", "", ",", "0", "1"}, {" ", "20", "", "0", "0"}}},
      {"\"a\",IDOK", {{"\"", "a", "\",", "1", "1"}, {"", "IDOK", "", "0", "0"}}},
      {"\"say \"\"hi\"\"\"", {{"\"", "say \"hi\"", "\"", "1", "0"}}},
      {"1,,2", {{"", "1", ",", "0", "1"}, {"", "", ",", "0", "1"}, {"", "2", "", "0", "0"}}},
      {"\"two\r\nlines\"", {{"\"", "two\r\nlines", "\"", "1", "0"}}},
      {"\"open", {{"\"", "open", "", "1", "0"}}},
      {"WS_CHILD|WS_VISIBLE | WS_BORDER",
       {{"", "WS_CHILD|WS_VISIBLE", "", "0", "0"}, {" ", "|", "", "0", "0"}, {" ", "WS_BORDER", "", "0", "0"}}},
      {"L\"wide\", 3", {{"L\"", "wide", "\",", "1", "1"}, {" ", "3", "", "0", "0"}}},
      {"x\n", {{"", "x", "", "0", "0"}, {"\n", "", "", "0", "0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TRcStream stream;
    std::vector<TRcTag*> tags = ReadAll(stream, c.text);
    // The loop below indexes both lists with the same i, so a wrong count has to end the test
    // here.
    ASSERT_EQ(tags.size(), c.tags.size());
    for (std::size_t i = 0; i < tags.size(); ++i) {
      EXPECT_EQ(tags[i]->Leading, c.tags[i][0]) << i;
      EXPECT_EQ(tags[i]->Value, c.tags[i][1]) << i;
      EXPECT_EQ(tags[i]->Trailing, c.tags[i][2]) << i;
      EXPECT_EQ(tags[i]->Quoted, c.tags[i][3] == "1") << i;
      EXPECT_EQ(tags[i]->HasComma, c.tags[i][4] == "1") << i;
    }
  }
}

TEST(RcStreamTest, AValueWithAQuoteIsWrittenWithTheQuoteDoubled) {
  TRcStream stream;
  std::vector<TRcTag*> tags = ReadAll(stream, "\"a\"\"b\"");
  ASSERT_EQ(tags.size(), 1u);
  tags[0]->SetValue("x\"y\"");
  // Value holds the text with single quotes. Saving doubles each one and adds the outer pair, so
  // x"y" is written as "x""y""".
  EXPECT_EQ(stream.SavedBytes(), "\"x\"\"y\"\"\"");
}

TEST(RcStreamTest, BackReplaysTheSameTokensWithoutReading) {
  TRcStream stream;
  stream.LoadFromData("A B C", "t.rc");
  TRcTag* a = stream.NextToken();
  TRcTag* b = stream.NextToken();
  // The position in the text must stay here while A and B are handed out again: they come from the
  // kept tokens. Reading them anew would give other pointers and a count above three.
  const std::size_t position = stream.GetPosition();
  stream.Back(2);
  EXPECT_EQ(stream.NextToken(), a);
  EXPECT_EQ(stream.NextToken(), b);
  EXPECT_EQ(stream.GetPosition(), position);
  EXPECT_EQ(stream.NextToken()->Value, "C");
  EXPECT_EQ(stream.Count(), 3);
}

TEST(RcStreamTest, DeletedTokensAreNotWritten) {
  TRcStream stream;
  std::vector<TRcTag*> tags = ReadAll(stream, "1, \"a\"\n   \"b\" END");
  ASSERT_EQ(tags.size(), 4u);
  // Token 2 is the "b", counted from zero. Its leading line break and blanks go with it, so END
  // follows "a" on the same line. END was the current token at index 3 and moves to index 2, which
  // is why DeleteCurrent then removes END.
  stream.DeleteTag(2);
  EXPECT_EQ(stream.SavedBytes(), "1, \"a\" END");
  EXPECT_EQ(stream.GetCurrent(), 2);
  stream.DeleteCurrent();
  EXPECT_EQ(stream.SavedBytes(), "1, \"a\"");
}

// The comment holds a complete dialog statement. If the comment ended too early, or not at a bare
// LF, NextStatement would return a part of it instead of STRINGTABLE.
TEST(RcStreamTest, NextStatementSkipsLineCommentsInBothLineForms) {
  for (const char* eol : {"\r\n", "\n"}) {
    SCOPED_TRACE(eol[0] == '\r' ? "CRLF" : "LF");
    TRcStream stream;
    stream.LoadFromData(std::string("// 1 DIALOG 0, 0, 1, 1") + eol + "STRINGTABLE" + eol, "t.rc");
    TRcTag* statement = stream.NextStatement();
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(statement->Value, "STRINGTABLE");
  }
  // With nothing but a comment in the script, the comment itself is returned once before the null
  // pointer. A caller therefore has to expect a comment tag as the last result.
  TRcStream stream;
  stream.LoadFromData("// only a comment", "t.rc");
  TRcTag* last = stream.NextStatement();
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->IsComment());
  EXPECT_EQ(stream.NextStatement(), nullptr);
}

TEST(RcStreamTest, NumbersReadAsResourceScriptsWriteThem) {
  struct Case {
    const char* text;
    bool number;
    std::int32_t value;
  };
  // Hexadecimal input may fill all 32 bits, so 0x80000000 wraps to INT32_MIN, but decimal
  // 2147483648 is out of range and no number. The prefixes $ and x also mean hexadecimal: $10 is
  // 16. A suffix as in 10L makes the text no number.
  const Case cases[] = {
      {"10", true, 10},          {"-5", true, -5},     {" +7", true, 7},      {"0x1F", true, 31},
      {"0X1f", true, 31},        {"$10", true, 16},    {"x10", true, 16},     {"0x80000000", true, INT32_MIN},
      {"2147483647", true, INT32_MAX}, {"2147483648", false, 0}, {"10L", false, 0}, {"", false, 0},
      {"IDOK", false, 0},        {"0x", false, 0},     {"1.5", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A tag without a stream is enough here, because reading a number needs only Value.
    TRcTag tag(nullptr, 0);
    tag.Value = c.text;
    EXPECT_EQ(tag.IsNumber(), c.number);
    if (c.number)
      EXPECT_EQ(tag.AsInteger(), c.value);
    else
      ExpectThrows<EConvertError>([&] { tag.AsInteger(); });
  }
}

TEST(RcStreamTest, EscapesTurnIntoWhatTranslatorsSeeAndBack) {
  // Both \n and the octal \012 become CR LF. A doubled backslash and an escape that is not known,
  // such as \x, stay as they are written.
  EXPECT_EQ(UnescapeRcText(u"a\\tb\\nc\\012d\\\\e\\x"), u"a\tb\r\nc\r\nd\\\\e\\x");
  // The way back always gives \n, so a \012 of the script would not survive a round trip. Values
  // that did not change must keep their original bytes.
  EXPECT_EQ(EscapeRcText(u"a\tb\r\nc"), u"a\\tb\\nc");
  EXPECT_EQ(UndoubleQuotes("\"\"a\"\"\"\""), "\"a\"\"");
  EXPECT_EQ(DoubleQuotes("\"a\""), "\"\"a\"\"");
}

TEST(RcStreamTest, ValuesConvertWithTheCodePageInForce) {
  TRcStream stream;
  ReadAll(stream, "A \"\xE4\" #pragma code_page(1251)\n\"\xE4\" #pragma code_page( 65001 )\n\"\xC3\xA4\"");
  ASSERT_GE(stream.Count(), 7);
  EXPECT_EQ(stream.GetTag(1)->GetWideValue(), u"\u00E4");  // the western default
  EXPECT_EQ(stream.GetTag(4)->GetWideValue(), u"\u0434");  // Cyrillic
  TRcTag* last = stream.GetTag(stream.Count() - 1);
  EXPECT_EQ(last->GetWideValue(), u"\u00E4");
  last->SetWideValue(u"\u00F6");
  EXPECT_EQ(last->Value, "\xC3\xB6");
}

TEST(RcStreamTest, UnicodeScriptsKeepTheirEncoding) {
  const std::filesystem::path dir = testing_tools::MakeUniqueTestDir("rcstream");
  const std::u16string text = u"1 MENU\r\nBEGIN\r\n  MENUITEM \"\u00D6ffnen\", 1\r\nEND\r\n";
  std::string utf16le = "\xFF\xFE";
  std::string utf16be = "\xFE\xFF";
  for (char16_t c : text) {
    utf16le.push_back(static_cast<char>(c & 0xFF));
    utf16le.push_back(static_cast<char>(c >> 8));
    utf16be.push_back(static_cast<char>(c >> 8));
    utf16be.push_back(static_cast<char>(c & 0xFF));
  }
  const std::string utf8 = "\xEF\xBB\xBF" + WideToUtf8(text);
  // The last form has no byte order mark. Its first letter is the byte pair C3 96, which must
  // still be read as UTF-8 and not as two western letters.
  for (const std::string& bytes : {utf16le, utf16be, utf8, WideToUtf8(text)}) {
    SCOPED_TRACE(bytes.substr(0, 2));
    const std::filesystem::path in = dir / "in.rc";
    testing_tools::WriteFileBytes(in, bytes);
    TRcStream stream;
    stream.LoadFromFile(in.string());
    while (!stream.Eof())
      if (TRcTag* t = stream.NextToken(); t->Quoted) {
        EXPECT_EQ(t->GetWideValue(), u"\u00D6ffnen");
        // Both words have six letters, and their first letters take two bytes in UTF-8 and in
        // UTF-16 alike, so the size check below can ask for equality.
        t->SetWideValue(u"\u00C4ndern");
      }
    // The test does not create the folder "sub", so SaveToFile has to.
    const std::filesystem::path out = dir / "sub" / "out.rc";
    stream.SaveToFile(out.string());
    TRcStream again;
    again.LoadFromFile(out.string());
    EXPECT_EQ(again.Encoding(), stream.Encoding());
    bool found = false;
    while (!again.Eof())
      if (TRcTag* t = again.NextToken(); t->Quoted) found = t->GetWideValue() == u"\u00C4ndern";
    // The same letters in the same encoding: the same size, the same mark.
    EXPECT_EQ(again.SavedBytes().size(), bytes.size());
    // For the form without a mark these two bytes are the digit and the blank of "1 MENU", so a
    // mark added while saving would show here.
    EXPECT_EQ(again.SavedBytes().substr(0, 2), bytes.substr(0, 2));
    EXPECT_TRUE(found);
  }
}

TEST(RcStreamTest, AScriptThatIsNotWholeNamesTheFileLineAndColumn) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"1 MENU\r\nBEGIN\r\n  POPUP \"&File\"\r\n  BEGIN\r\n  END\r\n",
       "bad.rc, line 2, column 1: expected END for this BEGIN, found the end of the file"},
      {"STRINGTABLE\nBEGIN\n  1, \"open\nEND\n",
       "bad.rc, line 3, column 6: expected the closing quote of this text, found the end of the file"},
      {"1 MENU\nBEGIN\nEND\n  END\n", "bad.rc, line 4, column 3: expected a statement, found END without BEGIN"},
      {"/* never closed\n1 MENU BEGIN END", "bad.rc, line 1, column 1: expected the end of this comment, found the end of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TRcStream stream;
    stream.LoadFromData(c.text, "bad.rc");
    if (auto e = ExpectThrows<ERcScriptError>([&] { stream.CheckStructure(); })) {
      EXPECT_STREQ(e->what(), c.message);
    }
  }
  // Block words and braces inside comments and texts do not count, not even after a doubled quote,
  // and braces pair up as BEGIN and END do.
  const char* const whole[] = {
      "1 MENU\nBEGIN // END\n  MENUITEM \"a \"\"END\"\"\", 1 /* BEGIN */\nEND\n",
      "STRINGTABLE { 1, \"}\" }",
      "",
  };
  for (const char* text : whole) {
    SCOPED_TRACE(text);
    TRcStream stream;
    stream.LoadFromData(text, "ok.rc");
    EXPECT_NO_THROW(stream.CheckStructure());
  }
}

}  // namespace
}  // namespace gs
