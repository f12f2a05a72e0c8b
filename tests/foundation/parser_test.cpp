/*
 * Checks how the 8-bit and the wide list parser cut a text into tokens, and how the wide word
 * parser hands back words together with the spaces after them. A table of lists goes through both
 * list parsers, so that one expected result binds the two. The other tests follow a single parser
 * from call to call, because NextToken, ReadChar and the integer readers share one cursor and each
 * result depends on what was consumed before. Positions count from 1.
 */
#include "foundation/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/unicode.h"

namespace gs {
namespace {

// Reads a whole list the way callers do: NextToken until Eof.
std::vector<std::string> ReadAll(TGsAnsiParser& p) {
  std::vector<std::string> out;
  // The guard ends the loop after 100 tokens, so a parser that never reports Eof fails the
  // comparison instead of hanging the run.
  for (int guard = 0; !p.Eof() && guard < 100; ++guard) out.push_back(p.NextToken());
  return out;
}

std::vector<std::string> ReadAll(TGsWideParser& p) {
  std::vector<std::string> out;
  // Turned into UTF-8 so that wide tokens compare with the same expected strings as the 8-bit
  // ones.
  for (int guard = 0; !p.Eof() && guard < 100; ++guard) out.push_back(WideToUtf8(p.NextToken()));
  return out;
}

using Tokens = std::vector<std::string>;

struct ListCase {
  const char* text;
  char separator;  // 0: white-space mode
  TGsQuoteType quote;
  bool trim;
  bool decode;
  Tokens tokens;
};

// Both parsers take the same lists apart the same way.
TEST(ParserLists, SeparatedQuotedTrimmedAndDecoded) {
  // In the quoted rows the first and last characters of a field go as its quotes, and the
  // character after an inner quote is dropped. So 'it''s' leaves it''s and gives it's, while a,'b'
  // leaves ,'b and gives ,' without the b. A separator counts there if it stands between two
  // quotes, which is why 'x',y stays one field.
  const ListCase cases[] = {
      {"a,,b", ',', qtNone, false, false, {"a", "", "b"}},
      {"a,b,", ',', qtNone, false, false, {"a", "b"}},  // the trailing empty field is not seen
      {"", ',', qtNone, false, false, {}},
      {",", ',', qtNone, false, false, {""}},
      {"single", ';', qtNone, false, false, {"single"}},
      {"a  b", 0, qtNone, false, false, {"a", "", "b"}},  // runs are not merged
      {"a\tb\r\nc", 0, qtNone, false, false, {"a", "b", "", "c"}},
      {"'x','y'", ',', qtSingle, false, false, {"x", "y"}},
      {"'it''s'", ',', qtSingle, false, false, {"it's"}},
      {"a,'b'", ',', qtSingle, false, false, {",'"}},  // first character taken as the quote
      {"'a'',''b'", ',', qtSingle, false, false, {"a'", "'"}},
      {"\"x, y\",\"z\"", ',', qtDouble, false, false, {"x, y", "z"}},
      {"'x',y", ',', qtSingle, false, false, {"x'"}},  // no opening quote: no separator
      {" a , b ", ',', qtNone, true, false, {"a", "b"}},
      {" a , b ", ',', qtNone, false, false, {" a ", " b "}},
      {"a#Tb;c#Nd;##", ';', qtNone, false, true, {"a\tb", "c\r\nd", "#"}},
      {"a#Tb;c", ';', qtNone, false, false, {"a#Tb", "c"}},
      {"#T x #T;y", ';', qtNone, true, true, {"x", "y"}},  // decoded first, then trimmed
      {"C:\\dir\\file", '\\', qtNone, false, false, {"C:", "dir", "file"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "' sep " + std::to_string(int(c.separator)) + " quote " +
                 std::to_string(c.quote));
    TGsAnsiParser a = c.separator ? TGsAnsiParser(c.text, c.separator, c.quote) : TGsAnsiParser::CreateWhiteSpace(c.text);
    a.SetTrimTokens(c.trim);
    a.SetDecodeEscapes(c.decode);
    EXPECT_EQ(ReadAll(a), c.tokens);
    // Shows that ReadAll stopped because the text was used up and not because of its guard.
    EXPECT_TRUE(a.Eof());

    const WideString wtext = Utf8ToWide(c.text);
    TGsWideParser w = c.separator ? TGsWideParser(wtext, static_cast<char16_t>(c.separator), c.quote)
                                  : TGsWideParser::CreateWhiteSpace(wtext);
    w.SetTrimTokens(c.trim);
    w.SetDecodeEscapes(c.decode);
    EXPECT_EQ(ReadAll(w), c.tokens);
  }
}

TEST(ParserLists, AfterTheEndEveryTokenIsEmpty) {
  TGsAnsiParser p("a,b,", ',');
  EXPECT_EQ(p.NextToken(), "a");
  EXPECT_EQ(p.NextToken(), "b");
  EXPECT_TRUE(p.Eof());
  // A token read past the end looks the same as an empty field, so a caller has to ask Eof to tell
  // them apart.
  EXPECT_EQ(p.NextToken(), "");
  EXPECT_EQ(p.NextToken(), "");
  EXPECT_TRUE(p.Eof());

  TGsAnsiParser empty("", ',');
  EXPECT_TRUE(empty.Eof());
  EXPECT_EQ(empty.NextToken(), "");
  EXPECT_EQ(empty.Position(), 1);  // left alone
  EXPECT_EQ(empty.GetRest(), "");
}

TEST(ParserLists, WhiteSpaceSetsDiffer) {
  // The wide parser splits at the no-break space in white-space mode and
  // trims it; the 8-bit one knows only tab, LF, CR and space.
  TGsWideParser w = TGsWideParser::CreateWhiteSpace(u"a\u00A0b");
  EXPECT_EQ(w.NextToken(), u"a");
  EXPECT_EQ(w.NextToken(), u"b");
  TGsWideParser t(u"\u00A0x\u00A0;y", u';');
  t.SetTrimTokens(true);
  EXPECT_EQ(t.NextToken(), u"x");

  // The literal is split because b is a hex digit and would otherwise be read as part of the \xA0
  // escape.
  TGsAnsiParser a = TGsAnsiParser::CreateWhiteSpace("a\xA0" "b c");
  EXPECT_EQ(a.NextToken(), "a\xA0" "b");
  EXPECT_EQ(a.NextToken(), "c");

  // SkipWhiteSpace passes over tab, LF, CR and space only, also in the
  // wide parser.
  TGsWideParser s(u" \t\r\n\u00A0z", u',');
  s.SkipWhiteSpace();
  // Four characters were passed over from position 1; the no-break space is the fifth.
  EXPECT_EQ(s.Position(), 5);
  EXPECT_EQ(s.PeekChar(), u'\u00A0');
}

TEST(ParserCursor, CharactersPositionsAndRest) {
  TGsAnsiParser p("ab;cd", ';');
  // One more than the five characters: the position just past the last one.
  EXPECT_EQ(p.Length(), 6);
  EXPECT_EQ(p.Position(), 1);
  EXPECT_EQ(p.PeekChar(), 'a');
  EXPECT_EQ(p.ReadChar(), 'a');
  EXPECT_EQ(p.GetRest(), "b;cd");
  // ReadChar has already taken the a, so the token is what is left of the field. The separator
  // behind it is consumed too, and the rest starts at cd.
  EXPECT_EQ(p.NextToken(), "b");
  EXPECT_EQ(p.GetRest(), "cd");
  EXPECT_EQ(p.NextToken(), "cd");
  EXPECT_TRUE(p.Eof());
  EXPECT_EQ(p.ReadChar(), '\0');
  EXPECT_EQ(p.PeekChar(), '\0');
  EXPECT_EQ(p.GetRest(), "");
  EXPECT_TRUE(p.IsSeparator(';'));
  EXPECT_FALSE(p.IsSeparator(' '));

  // FindSeparator works from the position it is given; the cursor already stands at the end here.
  // From 1 it stops at the semicolon, the third character. From 4 it finds none and stops at
  // Length(), which is 6.
  int pos = 1;
  p.FindSeparator(pos);
  EXPECT_EQ(pos, 3);
  pos = 4;
  p.FindSeparator(pos);
  EXPECT_EQ(pos, p.Length());

  // SetText starts over; SetSeparator leaves white-space mode.
  TGsAnsiParser ws = TGsAnsiParser::CreateWhiteSpace("x y");
  EXPECT_TRUE(ws.WhiteSpaceMode());
  ws.SetSeparator(',');
  EXPECT_FALSE(ws.WhiteSpaceMode());
  ws.SetText("1 2,3");
  EXPECT_EQ(ws.Position(), 1);
  // The space stays inside the token: the separator set before SetText also holds for the new
  // text.
  EXPECT_EQ(ws.NextToken(), "1 2");

  // Reset turns the options off and rewinds to 0; the next token starts at
  // the first character all the same.
  ws.SetTrimTokens(true);
  ws.SetDecodeEscapes(true);
  ws.Reset();
  EXPECT_FALSE(ws.TrimTokens());
  EXPECT_FALSE(ws.DecodeEscapes());
  EXPECT_EQ(ws.Position(), 0);
  EXPECT_EQ(ws.NextToken(), "1 2");
}

TEST(ParserCursor, WideRestWithSeparator) {
  // The rest begins with the separator that ended the last token, so a replacement for that token
  // can be put straight in front of it: x and ;c give x;c.
  TGsWideParser p(u"a;b;c", u';');
  EXPECT_EQ(p.GetRestWithSeparator(), u"a;b;c");
  EXPECT_EQ(p.NextToken(), u"a");
  EXPECT_EQ(p.GetRestWithSeparator(), u";b;c");
  EXPECT_EQ(p.NextToken(), u"b");
  EXPECT_EQ(u"x" + p.GetRestWithSeparator(), u"x;c");
  EXPECT_EQ(p.NextToken(), u"c");
  EXPECT_EQ(p.GetRestWithSeparator(), u"");

  TGsWideParser q(u"'a','b','c'", u',', qtSingle);
  EXPECT_EQ(q.NextToken(), u"a");
  EXPECT_EQ(q.GetRestWithSeparator(), u",'b','c'");

  TGsWideParser empty(u"", u';');
  EXPECT_EQ(empty.GetRestWithSeparator(), u"");
}

TEST(ParserFields, GetFirstField) {
  EXPECT_EQ(TGsAnsiParser::GetFirstField("key=value", '='), "key");
  EXPECT_EQ(TGsAnsiParser::GetFirstField("keyvalue", '='), "keyvalue");
  EXPECT_EQ(TGsAnsiParser::GetFirstField("=value", '='), "");
  EXPECT_EQ(TGsAnsiParser::GetFirstField("", '='), "");
  EXPECT_EQ(TGsWideParser::GetFirstField(u"name=\u00E9t\u00E9", u'='), u"name");
  EXPECT_EQ(TGsWideParser::GetFirstField(u"\u00E9t\u00E9", u'='), u"\u00E9t\u00E9");
}

TEST(ParserFields, Integers) {
  // The fields cover a leading blank, a hexadecimal number ($1F is 16 + 15 = 31), a letter, an
  // empty field and a number too large for 32 bits.
  TGsAnsiParser p("12, -7,$1F,x,,99999999999", ',');
  EXPECT_EQ(p.NextInteger(), 12);
  EXPECT_EQ(p.NextInteger(), -7);
  EXPECT_EQ(p.NextInteger(), 31);
  try {
    p.NextInteger();
    FAIL() << "no conversion error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'x' is not a valid integer value");
  }
  // The failed read of x has still consumed its field, so this call meets the empty one behind it.
  EXPECT_EQ(p.NextIntegerDef(5), 5);  // empty field
  EXPECT_EQ(p.NextIntegerDef(5), 5);  // beyond 32 bits
  EXPECT_TRUE(p.Eof());
  EXPECT_EQ(p.NextIntegerDef(-1), -1);
}

TEST(ParserFields, WideTokensInACodePage) {
  TGsWideParser p(u"caf\u00E9;\u20AC5; 42 ;x", u';');
  p.SetCodePage(1252);
  EXPECT_EQ(p.CodePage(), 1252u);
  EXPECT_EQ(p.NextAnsiToken(), "caf\xE9");
  // The euro sign is the single byte 0x80 in code page 1252. The literal is split because 5 is a
  // hex digit.
  EXPECT_EQ(p.NextAnsiToken(), "\x80" "5");
  EXPECT_EQ(p.NextInteger(), 42);
  try {
    p.NextInteger();
    FAIL() << "no conversion error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'x' is not a valid integer value");
  }

  TGsWideParser j(u"\u65E5\u672C,a", u',');
  j.SetCodePage(932);
  // In code page 932 each of these two characters takes two bytes.
  EXPECT_EQ(j.NextAnsiToken(), "\x93\xFA\x96\x7B");
  EXPECT_EQ(j.NextAnsiToken(), "a");
}

TEST(ParserWords, WordsAndTheSpacesAfterThem) {
  TGsWideWhiteSpaceParser p(u"  one  two\t");
  // The constructor has already taken the leading spaces, so Spaces() has a value before the first
  // NextToken and Text() starts at the first word.
  EXPECT_EQ(p.Spaces(), u"  ");  // what led the text
  EXPECT_EQ(p.Text(), u"one  two\t");
  EXPECT_FALSE(p.Eof());
  EXPECT_EQ(p.NextToken(), u"one");
  EXPECT_EQ(p.Spaces(), u"  ");
  EXPECT_EQ(p.NextToken(), u"two");
  EXPECT_EQ(p.Spaces(), u"\t");
  EXPECT_TRUE(p.Eof());
  EXPECT_EQ(p.NextToken(), u"");

  // Rebuilding the text from the words and their spaces gives it back.
  const WideString text = u"\u00A0copy \"My Folder\"\r\n x\u00A0 ";
  TGsWideWhiteSpaceParser q(text);
  WideString rebuilt = q.Spaces();
  std::vector<WideString> words;
  // NextToken replaces what Spaces() returns, so the spaces must be added right after their own
  // word and before the next call.
  while (!q.Eof()) {
    words.push_back(q.NextToken());
    rebuilt += words.back() + q.Spaces();
  }
  // Quoted text is not grouped: each part loses only its own quote.
  EXPECT_EQ(words, (std::vector<WideString>{u"copy", u"My", u"Folder", u"x"}));
  EXPECT_EQ(rebuilt, u"\u00A0copy My Folder\r\n x\u00A0 ");

  TGsWideWhiteSpaceParser quotes(u"\"\" \"a\"");
  // An empty word can stand in the middle of the text, so Eof marks the end and an empty token
  // does not.
  EXPECT_EQ(quotes.NextToken(), u"");
  EXPECT_EQ(quotes.NextToken(), u"a");
}

}  // namespace
}  // namespace gs
