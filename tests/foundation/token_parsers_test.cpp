// The delimiter tokenizer, the bracketed set texts and the quote splitter.
#include "foundation/token_parsers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/unicode.h"

namespace gs {
namespace {

// Feeds texts to three small parsers and compares the tokens, ordinals, set bytes or quoted pieces
// that come out with the expected ones. Table rows each get a fresh parser, so no state passes
// from row to row, while other tests reuse one parser to show what a second SetText replaces. This
// helper drives the tokenizer: it sets the text and collects tokens until an empty one, which is
// the end signal. The limit of 100 makes a tokenizer that never ends fail at the last check
// instead of hanging.
std::vector<AnsiString> ParsedTokens(TMyParser& parser, const AnsiString& text) {
  parser.SetText(text);
  std::vector<AnsiString> tokens;
  for (int guard = 0; guard < 100; ++guard) {
    const AnsiString token = parser.NextToken();
    if (token.empty()) break;
    tokens.push_back(token);
  }
  EXPECT_TRUE(parser.NextToken().empty()) << "a used-up text stays used up";
  return tokens;
}

TEST(TokenParser, SplitsAtAnyDelimiterAndSkipsRuns) {
  struct Case {
    const char* text;
    std::vector<AnsiString> tokens;
  } cases[] = {
      {"a", {"a"}},
      {"  ab  cd ", {"ab", "cd"}},
      {"", {}},
      {" \r\n ", {}},
      {"one\r\ntwo three", {"one", "two", "three"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TMyParser parser;
    EXPECT_EQ(ParsedTokens(parser, c.text), c.tokens);
  }
}

TEST(TokenParser, PositionRestsOnTheEndingDelimiterAndCallersMayReplaceTheSet) {
  TMyParser parser;
  parser.SetText("ab;cd");
  EXPECT_EQ(parser.NextToken(), "ab;cd") << "';' is no delimiter by default";
  parser.SetDelimiters(";");
  parser.SetText("ab;cd;;");
  EXPECT_EQ(parser.NextToken(), "ab");
  // Positions count from 1. In "ab;cd;;" the first ';' is character 3 and the parser stops on it,
  // so the next call has to skip it before it reads "cd".
  EXPECT_EQ(parser.Position, 3);
  EXPECT_EQ(parser.Token, "ab");
  EXPECT_EQ(parser.NextToken(), "cd");
  EXPECT_EQ(parser.NextToken(), "");
  parser.SetText("x");
  EXPECT_EQ(parser.Position, 1) << "a new text starts over";
  EXPECT_EQ(parser.NextToken(), "x");
}

// The place in the list is the ordinal: fsBold is 0, fsStrikeOut is 3.
const TGsTypeInfo kFontStyles{u"TFontStyle", TGsTypeInfo::kEnumeration,
                              {u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut"}};
const TGsTypeInfo kAbc{u"TAbc", TGsTypeInfo::kEnumeration, {u"a", u"b", u"c"}};

// Values follows the order of the text and keeps duplicates. The brackets are optional:
// "fsStrikeOut fsBold" gives 3, 0.
TEST(SetParser, ReadsIdentifiersIgnoringAsciiCaseAndSkipsUnknownNames) {
  struct Case {
    const char* text;
    std::vector<int> values;
  } cases[] = {
      {"[fsBold, fsItalic]", {0, 1}},
      {"[]", {}},
      {"", {}},
      {"[FSBOLD]", {0}},
      {"[fsBold,nosuch]", {0}},
      {"[fsItalic,fsItalic]", {1, 1}},
      {"fsStrikeOut fsBold", {3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TMySetParser parser(&kFontStyles);
    // Without this value the rows that expect an empty list would pass even if SetText did
    // nothing.
    parser.Add(2);
    parser.SetText(c.text);
    EXPECT_EQ(parser.Values, c.values) << "SetText clears what was there";
  }
}

TEST(SetParser, WritesValuesInListOrder) {
  TMySetParser parser(&kFontStyles);
  EXPECT_EQ(parser.GetText(), "[]");
  parser.Add(2);
  parser.Add(0);
  EXPECT_EQ(parser.GetText(), "[fsUnderline,fsBold]");
  TMySetParser back(&kFontStyles);
  back.SetText(parser.GetText());
  EXPECT_EQ(back.Values, (std::vector<int>{2, 0}));
}

TEST(SetText, ConvertsSetBytesBothWays) {
  const std::uint8_t empty = 0;
  EXPECT_EQ(SetToText(&empty, 1, kAbc), "[]");
  // Bit n stands for ordinal n, so bits 0 and 2 are a and c.
  const std::uint8_t aAndC = 0b101;
  EXPECT_EQ(SetToText(&aAndC, 1, kAbc), "[a,c]");
  std::uint8_t back = 0xFF;
  TextToSet(&back, 1, kAbc, "[c, a]");
  EXPECT_EQ(back, 0b101);
  TextToSet(&back, 1, kAbc, "[none, of, these]");
  EXPECT_EQ(back, 0) << "an unparsable text gives the empty set";
}

TEST(SetText, KeepsToTheSizeOfTheSet) {
  // An enumeration of 300 identifiers: ordinal 9 lies in the second byte,
  // and ordinals above 255 have no bit at all.
  TGsTypeInfo big{u"TBig", TGsTypeInfo::kEnumeration, {}};
  for (int i = 0; i < 300; ++i) big.Identifiers.push_back(u"v" + Utf8ToWide(std::to_string(i)));
  std::uint8_t guard[4] = {0, 0xAA, 0xAA, 0xAA};
  // v1 sets bit 1 of the first byte, 0b10. v9 would need bit 1 of the second byte, which a size of
  // 1 rules out.
  TextToSet(guard, 1, big, "[v1,v9,v299]");
  EXPECT_EQ(guard[0], 0b10) << "only bits of ordinals below 8 fit one byte";
  EXPECT_EQ(guard[1], 0xAA) << "nothing is written past the set";
  std::uint8_t wide[32] = {};
  TextToSet(wide, sizeof wide, big, "[v255,v299]");
  // Ordinal 255 is 31 * 8 + 7, the top bit of the last byte.
  EXPECT_EQ(wide[31], 0x80);
  EXPECT_EQ(SetToText(wide, sizeof wide, big), "[v255]");
  // A set value shorter than the enumeration is never read past its end.
  const std::uint8_t one = 1;
  EXPECT_EQ(SetToText(&one, 1, big), "[v0]");
}

// Pieces keep their quotes, and an unclosed quote runs to the end as a quoted piece. Line breaks
// are dropped without cutting, so "x\r\ny" is the one piece "xy". Two quotes in a row are no
// escape: 'a''b' gives two quoted pieces.
TEST(StringParser, CutsAtSingleQuotes) {
  struct Case {
    const char16_t* text;
    std::vector<std::pair<WideString, bool>> pieces;
  } cases[] = {
      {u"Use 'Cancel' to stop", {{u"Use ", false}, {u"'Cancel'", true}, {u" to stop", false}}},
      {u"a 'b", {{u"a ", false}, {u"'b", true}}},
      {u"''", {{u"''", true}}},
      {u"", {}},
      {u"\r\n\n", {}},
      {u"x\r\ny", {{u"xy", false}}},
      {u"'a''b'", {{u"'a'", true}, {u"'b'", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    TStringParser parser;
    parser.SetText(c.text);
    std::vector<std::pair<WideString, bool>> pieces;
    for (int i = 0; i < parser.GetCount(); ++i) pieces.emplace_back(parser.GetItem(i).Text, parser.GetItem(i).Quoted);
    EXPECT_EQ(pieces, c.pieces);
  }
}

TEST(StringParser, TheSameTextAgainChangesNothing) {
  TStringParser parser;
  parser.SetText(u"a 'b' c");
  ASSERT_EQ(parser.GetCount(), 3);
  parser.Items.pop_back();  // a split again would restore it
  parser.SetText(u"a 'b' c");
  EXPECT_EQ(parser.GetCount(), 2);
  parser.SetText(u"d");
  ASSERT_EQ(parser.GetCount(), 1);
  EXPECT_EQ(parser.GetItem(0).Text, u"d");
}

}  // namespace
}  // namespace gs
