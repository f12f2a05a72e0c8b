#include "platform/unicode.h"

#include <gtest/gtest.h>

#include "platform/resource_string.h"
#include "platform/unicode_case.h"

namespace gs {
namespace {

TEST(UnicodeTest, RoundTripsEveryPlane) {
  // ASCII, Latin-1, CJK, and two characters outside the BMP.
  const std::string utf8 = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xF0\x90\x80\x80";
  WideString wide = Utf8ToWide(utf8);
  ASSERT_EQ(wide.size(), 7u);
  EXPECT_EQ(wide[3], 0xD83D);  // U+1F600 as a surrogate pair
  EXPECT_EQ(wide[4], 0xDE00);
  EXPECT_EQ(WideToUtf8(wide), utf8);
  EXPECT_EQ(WideToUtf32(wide)[3], U'\U0001F600');
  EXPECT_EQ(Utf32ToWide(WideToUtf32(wide)), wide);
}

TEST(UnicodeTest, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    WideString wide;
  };
  const Case cases[] = {
      {"\xFF", u"\uFFFD"},
      {"a\xC3", u"a\uFFFD"},                 // truncated sequence
      {"\xC0\xAF", u"\uFFFD"},               // overlong
      {"\xED\xA0\x80", u"\uFFFD"},           // encoded surrogate
      {"\xE4\xB8x", u"\uFFFDx"},             // bad continuation keeps the next char
      {std::string("a\0b", 3), WideString(u"a\0b", 3)},  // NUL kept
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);
  }
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
  // A lone surrogate in UTF-16 becomes U+FFFD in UTF-8.
  EXPECT_EQ(WideToUtf8(WideString(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

// The converters take ASCII in blocks; a non-ASCII or malformed sequence at
// any offset of a long run, and the run's tail, must convert as alone.
TEST(UnicodeTest, SequencesAtEveryOffsetOfAsciiRuns) {
  struct Piece {
    std::string utf8;
    WideString wide;
  };
  const Piece pieces[] = {
      {"\xC3\xA9", u"\u00E9"},
      {"\xE4\xB8\xAD", u"\u4E2D"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xFF", u"\uFFFD"},
      {"\xE4\xB8", u"\uFFFD"},  // cut short by the ASCII that follows
      {"\x7F", u"\u007F"},
  };
  for (const auto& p : pieces) {
    for (std::size_t before = 0; before < 18; ++before) {
      for (std::size_t after : {0u, 1u, 7u, 8u, 9u}) {
        SCOPED_TRACE(::testing::Message() << "piece " << &p - pieces << " at " << before << " + " << after);
        const std::string utf8 = std::string(before, 'a') + p.utf8 + std::string(after, 'b');
        const WideString wide = WideString(before, u'a') + p.wide + WideString(after, u'b');
        EXPECT_EQ(Utf8ToWide(utf8), wide);
        EXPECT_EQ(IsValidUtf8(utf8), p.wide != u"\uFFFD");
        if (p.wide != u"\uFFFD") {
          EXPECT_EQ(WideToUtf8(wide), utf8);
        }
      }
    }
  }
  // A lone surrogate deep inside ASCII, and a pair split across a block.
  EXPECT_EQ(WideToUtf8(WideString(9, u'x') + char16_t(0xDC00) + u"yz"), std::string(9, 'x') + "\xEF\xBF\xBDyz");
  EXPECT_EQ(WideToUtf8(WideString(3, u'x') + u"\U0001F600"), "xxx\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8ToWide(""), u"");
  EXPECT_EQ(WideToUtf8(u""), "");
}

// AppendValidUtf8 takes well-formed text whole and anything else not at all:
// what was in the string before stays as it was either way.
TEST(UnicodeTest, AppendValidUtf8TakesWellFormedTextOnly) {
  struct Case {
    std::string utf8;
    bool valid;
    WideString wide;  // what is appended when valid
  };
  const Case cases[] = {
      {"", true, u""},
      {"plain", true, u"plain"},
      {"\x7F\xC2\x80\xDF\xBF", true, u"\u007F\u0080\u07FF"},        // edges of one and two bytes
      {"\xE0\xA0\x80\xEF\xBF\xBF", true, u"\u0800\uFFFF"},            // edges of three bytes
      {"\xED\x9F\xBF\xEE\x80\x80", true, u"\uD7FF\uE000"},            // either side of the surrogates
      {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", true, u"\U00010000\U0010FFFF"},
      {std::string("a\0b", 3), true, WideString(u"a\0b", 3)},
      {"\xFF", false, u""},
      {"\xFE", false, u""},
      {"\xF8\x88\x80\x80\x80", false, u""},  // five-byte form
      {"\x80", false, u""},                  // stray continuation byte
      {"ab\xC3", false, u""},                // cut short at the end
      {"\xE4\xB8", false, u""},
      {"\xF0\x9F\x98", false, u""},
      {"\xE4\xB8x", false, u""},             // cut short by ASCII
      {"\xC0\xAF", false, u""},              // overlong
      {"\xC1\xBF", false, u""},
      {"\xE0\x9F\xBF", false, u""},
      {"\xF0\x8F\xBF\xBF", false, u""},
      {"\xED\xA0\x80", false, u""},          // surrogates
      {"\xED\xBF\xBF", false, u""},
      {"\xED\xA0\xBD\xED\xB8\x80", false, u""},  // a pair encoded as two sequences
      {"\xF4\x90\x80\x80", false, u""},      // above U+10FFFF
      {std::string(40, 'a') + "\xC3\xA9\xFF", false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.utf8));
    EXPECT_EQ(IsValidUtf8(c.utf8), c.valid);
    WideString out = u"kept";
    EXPECT_EQ(AppendValidUtf8(out, c.utf8), c.valid);
    EXPECT_EQ(out, c.valid ? u"kept" + c.wide : WideString(u"kept"));
  }
}

// Long text is decoded a block at a time. A sequence that straddles a block's
// end, a run of stray continuation bytes there, and text of multi-byte
// characters only must decode as if taken whole.
TEST(UnicodeTest, LongTextDecodesAcrossBlocks) {
  struct Piece {
    std::string utf8;
    WideString wide;  // as a lone piece, malformed bytes as U+FFFD
  };
  const Piece pieces[] = {
      {"\xC3\xA9", u"\u00E9"},
      {"\xE4\xB8\xAD", u"\u4E2D"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\x80\x80\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xF0\x9F\x98", u"\uFFFD"},
      {"\xED\xA0\x80", u"\uFFFD"},
  };
  for (const auto& p : pieces) {
    const bool valid = p.wide.find(u'\uFFFD') == WideString::npos;
    for (std::size_t before = 1015; before < 1030; ++before) {
      SCOPED_TRACE(::testing::Message() << "piece " << &p - pieces << " at " << before);
      const std::string utf8 = std::string(before, 'a') + p.utf8 + std::string(1500, 'b') + p.utf8 + "c";
      const WideString wide = WideString(before, u'a') + p.wide + WideString(1500, u'b') + p.wide + u"c";
      EXPECT_EQ(Utf8ToWide(utf8), wide);
      WideString out = u"x";
      EXPECT_EQ(AppendValidUtf8(out, utf8), valid);
      EXPECT_EQ(out, valid ? u"x" + wide : WideString(u"x"));
    }
  }
  std::string utf8;
  WideString wide;
  for (int k = 0; k < 3000; ++k) {
    utf8 += k % 7 == 0 ? "\xF0\x9F\x98\x80" : "\xE4\xB8\xAD";
    wide += k % 7 == 0 ? u"\U0001F600" : u"\u4E2D";
  }
  EXPECT_EQ(Utf8ToWide(utf8), wide);
  WideString out;
  EXPECT_TRUE(AppendValidUtf8(out, utf8));
  EXPECT_EQ(out, wide);
  // One bad byte deep in a long valid text rejects all of it.
  utf8[5000] = '\xFF';
  out = u"x";
  EXPECT_FALSE(AppendValidUtf8(out, utf8));
  EXPECT_EQ(out, u"x");
}

TEST(ResourceStringTest, OverridesReplaceByIdentifier) {
  static const ResourceString sHello{"SHello", u"Hello"};
  EXPECT_EQ(LoadResString(sHello), u"Hello");
  SetResourceStringOverrides({{"SHello", u"Hallo"}});
  EXPECT_EQ(LoadResString(sHello), u"Hallo");
  SetResourceStringOverrides({});
  EXPECT_EQ(LoadResString(sHello), u"Hello");
}

// Simple mappings of one character; what maps outside the basic plane, or
// not at all, stays.
TEST(UnicodeCaseTest, SingleCharactersMapAndFold) {
  struct Case {
    char16_t c, upper, lower;
    char32_t folded;
  };
  const Case cases[] = {
      {u'a', u'A', u'a', U'a'},
      {u'\u00df', u'\u00df', u'\u00df', U'\u00df'},          // sharp s: no one-character upper case
      {u'\u03a3', u'\u03a3', u'\u03c3', U'\u03c3'},          // sigma
      {u'\u03c2', u'\u03a3', u'\u03c2', U'\u03c3'},          // final sigma folds to sigma
      {u'\u01c5', u'\u01c4', u'\u01c6', U'\u01c6'},          // title-case digraph
      {u'\u212a', u'\u212a', u'k', U'k'},                     // Kelvin sign
      {static_cast<char16_t>(0xD801), 0xD801, 0xD801, 0xD801},  // a lone surrogate
      {u'1', u'1', u'1', U'1'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(UpperCaseChar(c.c), c.upper);
    EXPECT_EQ(LowerCaseChar(c.c), c.lower);
    EXPECT_EQ(FoldCaseChar(c.c), c.folded);
  }
}

// Texts are equal ignoring case exactly when their foldings are: the
// folding keys hashed sets of such texts. Full folding joins texts of
// different lengths and characters no simple mapping joins.
TEST(UnicodeCaseTest, TextFoldingsAreEqualExactlyWhenTheTextsCompareEqual) {
  const WideString texts[] = {u"",
                              u"a",
                              u"A",
                              u"file,open",
                              u"FILE,Open",
                              u"file,opens",
                              u"stra\u00dfe",
                              u"STRASSE",
                              u"strasse",
                              u"Stra\u00dfe",
                              u"stra",
                              u"\u03c3\u03b9\u03c2",   // final sigma
                              u"\u03a3\u0399\u03a3",
                              u"\u03c3\u03b9\u03c3",
                              u"\u212a",                 // Kelvin sign
                              u"k",
                              u"\u017ft",                // long s
                              u"st",
                              u"\ufb06",                 // the ligature st
                              u"\u00e9t\u00e9",
                              u"\u00c9T\u00c9",
                              u"ete",
                              WideString(1, static_cast<char16_t>(0xD801)),  // a lone surrogate
                              WideString(300, u'\u00df')};                  // folds longer than it is
  const std::size_t count = std::size(texts);
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t k = 0; k < count; ++k) {
      SCOPED_TRACE("texts " + std::to_string(i) + " and " + std::to_string(k));
      EXPECT_EQ(FoldCaseText(texts[i]) == FoldCaseText(texts[k]), CompareTextNoCase(texts[i], texts[k]) == 0);
    }
  EXPECT_EQ(FoldCaseText(u"Stra\u00dfe"), u"strasse");
  EXPECT_EQ(FoldCaseText(WideString(300, u'\u00df')), WideString(600, u's'));
}

}  // namespace
}  // namespace gs
