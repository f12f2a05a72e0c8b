/*
 * Checks the string helpers, in their 8-bit and UTF-16 forms, against tables of inputs and
 * expected results. Most tables hold UTF-8 or Latin-1 text that is converted for the UTF-16 call,
 * so one row judges both forms, and SCOPED_TRACE names the row that failed. Helpers that cut, trim
 * or replace change their argument, so several tests look at both the result and the argument, and
 * successive calls on one variable build on each other. Wildcard matching is also compared on
 * random strings with two independent judges, fnmatch and the slow ReferenceMatch; the seeds are
 * constants, so a failure can be repeated.
 */
#include "foundation/string_utils.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "platform/exception.h"
#include "platform/unicode.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

// --- Copying and cutting -------------------------------------------------------

TEST(StringUtilsCopy, ClipsIndexesAndCountsLikeSubstringCopy) {
  // Indexes count from 1, and anything lower is taken as 1: index 3 of "abcdef" gives "cdef",
  // while 0 and -5 give the whole text. An index past the end gives an empty string, even for
  // INT_MAX.
  struct Case {
    const char* s;
    int index;
    const char* toEnd;
  } cases[] = {
      {"abcdef", 1, "abcdef"}, {"abcdef", 3, "cdef"}, {"abcdef", 6, "f"}, {"abcdef", 7, ""},
      {"abcdef", 0, "abcdef"}, {"abcdef", -5, "abcdef"}, {"", 1, ""}, {"abc", INT_MAX, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " @" + std::to_string(c.index));
    EXPECT_EQ(CopyToEnd(c.s, c.index), c.toEnd);
    EXPECT_EQ(WideCopyToEnd(Utf8ToWide(c.s), c.index), Utf8ToWide(c.toEnd));
  }
}

TEST(StringUtilsCopy, LeftAndLastChars) {
  // Negative counts act as 0 and counts beyond the length give the whole text, so neither function
  // needs a length check by its caller.
  struct Case {
    const char* s;
    int count;
    const char* left;
    const char* last;
  } cases[] = {
      {"abcdef", 2, "ab", "ef"}, {"abcdef", 0, "", ""},         {"abcdef", -1, "", ""},
      {"abc", 10, "abc", "abc"}, {"abc", INT_MAX, "abc", "abc"}, {"", 3, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " #" + std::to_string(c.count));
    EXPECT_EQ(LeftChars(c.s, c.count), c.left);
    EXPECT_EQ(LastChars(c.s, c.count), c.last);
    EXPECT_EQ(WideLastChars(Utf8ToWide(c.s), c.count), Utf8ToWide(c.last));
  }
}

TEST(StringUtilsCopy, CutSubStringReturnsExactlyWhatItDeletes) {
  // Here the range is clipped, not moved into the text: index 0 with count 3 covers positions 0, 1
  // and 2, of which only 1 and 2 exist, so "ab" is cut and not "abc". In the last row index plus
  // count exceeds INT_MAX, so an end position computed in int would overflow.
  struct Case {
    const char* s;
    int index, count;
    const char* cut;
    const char* rest;
  } cases[] = {
      {"abcdef", 2, 3, "bcd", "aef"}, {"abcdef", 5, 10, "ef", "abcd"}, {"abcdef", 7, 1, "", "abcdef"},
      {"abcdef", 0, 3, "ab", "cdef"}, {"abcdef", 1, 0, "", "abcdef"},  {"abcdef", 3, -2, "", "abcdef"},
      {"abc", 1, INT_MAX, "abc", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " " + std::to_string(c.index) + "," + std::to_string(c.count));
    // Each form gets a fresh copy because the cut shortens its argument. What was returned and
    // what is left are compared separately, so a character that is lost or duplicated shows on one
    // side.
    AnsiString s = c.s;
    EXPECT_EQ(CutSubString(s, c.index, c.count), c.cut);
    EXPECT_EQ(s, c.rest);
    WideString w = Utf8ToWide(c.s);
    EXPECT_EQ(WideCutSubString(w, c.index, c.count), Utf8ToWide(c.cut));
    EXPECT_EQ(w, Utf8ToWide(c.rest));
  }
}

TEST(StringUtilsCopy, CutAndDeleteLeftChars) {
  AnsiString s = "abcdef";
  // The Cut functions return what they removed, the Delete functions what remains. "abcdef" first
  // gives up "ab"; deleting three characters of "cdef" then returns the remaining "f", and asking
  // for five characters of "f" takes just the one.
  EXPECT_EQ(CutLeftChars(s, 2), "ab");
  EXPECT_EQ(s, "cdef");
  EXPECT_EQ(DeleteLeftChars(s, 3), "f");
  EXPECT_EQ(s, "f");
  EXPECT_EQ(CutLeftChars(s, 5), "f");
  EXPECT_EQ(s, "");

  WideString w = u"abcdef";
  EXPECT_EQ(WideCutLeftChars(w, 4), u"abcd");
  // A negative count deletes nothing, so the "ef" left by the cut before is returned unchanged; a
  // count of 9 empties it.
  EXPECT_EQ(WideDeleteLeftChars(w, -1), u"ef");
  EXPECT_EQ(WideDeleteLeftChars(w, 9), u"");
}

TEST(StringUtilsCopy, JoinWithSeparatorLeavesSeparatorOutNextToEmptyParts) {
  struct Case {
    const char *a, *b, *joined;
  } cases[] = {{"a", "b", "a;b"}, {"", "b", "b"}, {"a", "", "a"}, {"", "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + "|" + c.b);
    EXPECT_EQ(JoinWithSeparator(c.a, c.b, ';'), c.joined);
  }
}

TEST(StringUtilsCut, CutUntilStr) {
  // The flag decides whether the delimiter leaves with the head or stays at the front of the rest.
  // Without a delimiter the whole text is the head in both modes. In the row "=x" the head is
  // empty and the text stays as it was, so a loop that cuts without the flag makes no progress
  // there unless it removes the delimiter itself.
  struct Case {
    const char* s;
    const char* delim;
    bool include;
    const char* head;
    const char* rest;
  } cases[] = {
      {"key=value", "=", false, "key", "=value"}, {"key=value", "=", true, "key=", "value"},
      {"keyvalue", "=", false, "keyvalue", ""},    {"keyvalue", "=", true, "keyvalue", ""},
      {"a::b::c", "::", true, "a::", "b::c"},      {"=x", "=", false, "", "=x"},
      {"", "=", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.s) + (c.include ? " incl" : " excl"));
    AnsiString s = c.s;
    EXPECT_EQ(CutUntilStr(s, c.delim, c.include), c.head);
    EXPECT_EQ(s, c.rest);
  }
}

TEST(StringUtilsCut, FirstWordUsesTheWhiteSpaceSetOfItsForm) {
  AnsiString s = "one \t two three";
  // The whole run of white space after the word goes with it, here blank, tab, blank, but it is
  // not part of the result. The next call can therefore start directly at "two".
  EXPECT_EQ(CutFirstWord(s), "one");
  EXPECT_EQ(s, "two three");
  s = "single";
  EXPECT_EQ(CutFirstWord(s), "single");
  EXPECT_EQ(s, "");
  s = "\xA0word rest";  // no-break space is no 8-bit white space
  EXPECT_EQ(CutFirstWord(s), "\xA0word");

  WideString w = u"one\u00A0 two";
  // The word ends at U+00A0 in both modes. The flag decides about the separators behind it: with
  // false they stay in the text, with true the run of U+00A0 and blank is removed too.
  EXPECT_EQ(WideCutFirstWord(w, false), u"one");
  EXPECT_EQ(w, u"\u00A0 two");
  w = u"one\u00A0 two";
  EXPECT_EQ(WideCutFirstWord(w, true), u"one");
  EXPECT_EQ(w, u"two");
}

TEST(StringUtilsCut, CutUntilCharsAndCharCount) {
  WideString w = u"name=value;x";
  // The second argument is a set of characters, not a string to look for: the cut stops at the
  // first member found, here '=' although ';' is listed first. The stopping character stays in the
  // text, and without one the whole text is cut.
  EXPECT_EQ(WideCutUntilChars(w, u";="), u"name");
  EXPECT_EQ(w, u"=value;x");
  w = u"plain";
  EXPECT_EQ(WideCutUntilChars(w, u";="), u"plain");
  EXPECT_EQ(w, u"");
  // Adjacent separators count one by one, so "a;b;;c" has three.
  EXPECT_EQ(WideCharCount(u"a;b;;c", u';'), 3);
  EXPECT_EQ(WideCharCount(u"", u';'), 0);
}

TEST(StringUtilsCut, CapitalizeWord) {
  // Just the first character of the whole text is raised and all the rest is lowered, so the
  // second word loses its capitals. A leading digit is not skipped in search of a letter: "1ABC"
  // becomes "1abc", not "1Abc".
  EXPECT_EQ(CapitalizeWord("hELLO wORLD"), "Hello world");
  EXPECT_EQ(CapitalizeWord("1ABC"), "1abc");
  EXPECT_EQ(CapitalizeWord(""), "");
}

// --- Trimming and white space ---------------------------------------------------

TEST(StringUtilsTrim, WhiteSpaceSets) {
  for (char c : {'\t', '\n', '\r', ' '}) {
    SCOPED_TRACE(int(c));
    EXPECT_TRUE(IsAnsiSpace(c));
    EXPECT_TRUE(IsWideSpace(static_cast<char16_t>(c)));
  }
  // Not every character up to the space: vertical tab, form feed and other
  // control characters are kept by every trim.
  for (char c : {'\v', '\f', '\x01', '\x1F', '\0', 'a'}) {
    SCOPED_TRACE(int(c));
    EXPECT_FALSE(IsAnsiSpace(c));
    EXPECT_FALSE(IsWideSpace(static_cast<char16_t>(c)));
  }
  // U+00A0 is where the two forms part: white space in UTF-16, an ordinary byte in 8-bit text. In
  // UTF-8 that byte can be the tail of a letter, as in C3 A0 for U+00E0, which a byte-wise trim
  // would tear apart. Other Unicode spaces such as U+2003 are in neither set.
  EXPECT_FALSE(IsAnsiSpace('\xA0'));
  EXPECT_TRUE(IsWideSpace(u'\u00A0'));
  EXPECT_FALSE(IsWideSpace(u'\u2003'));
  // An empty text counts as blank, while a single vertical tab between blanks is enough to make a
  // text not blank.
  EXPECT_TRUE(IsWideBlank(u""));
  EXPECT_TRUE(IsWideBlank(u" \t\u00A0\r\n"));
  EXPECT_FALSE(IsWideBlank(u" \v "));
}

TEST(StringUtilsTrim, TrimHelpers) {
  struct Case {
    const char16_t* s;
    const char16_t *left, *right, *both;
  } cases[] = {
      {u" \t a b \r\n", u"a b \r\n", u" \t a b", u"a b"},
      {u"\u00A0x\u00A0", u"x\u00A0", u"\u00A0x", u"x"},
      {u"\vx\f", u"\vx\f", u"\vx\f", u"\vx\f"},
      {u"   ", u"", u"", u""},
      {u"", u"", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.s));
    // Every in-place trim needs its own copy, since it changes the string it is given. The copying
    // form at the end starts from the table's text again.
    WideString l = c.s, r = c.s, b = c.s;
    EXPECT_EQ(WideTrimLeftInPlace(l), c.left);
    EXPECT_EQ(l, c.left);
    EXPECT_EQ(WideTrimRightInPlace(r), c.right);
    EXPECT_EQ(WideTrimInPlace(b), c.both);
    EXPECT_EQ(WideTrimLeftCopy(c.s), c.left);
  }

  // Trimming stops at the first byte outside the set, so the 0xA0 bytes at both ends also protect
  // the blanks behind them and nothing is removed.
  AnsiString a = "\xA0 x \xA0";
  EXPECT_EQ(TrimInPlace(a), "\xA0 x \xA0");
  a = "\r\n\t x y \t\r\n";
  EXPECT_EQ(TrimLeftInPlace(a), "x y \t\r\n");
  // This continues with the text already trimmed on the left, so together the two calls do what a
  // full trim does and keep the inner blank.
  EXPECT_EQ(TrimRightInPlace(a), "x y");
}

TEST(StringUtilsTrim, LeadingAndTrailingSpacesKeepTheirOrder) {
  WideString s = u" \u00A0text\r\n";
  // The first two calls only look, which is why the cuts below still find the same spaces. After
  // the cuts, another cut of leading spaces has nothing left and returns an empty string.
  EXPECT_EQ(WideLeadingSpaces(s), u" \u00A0");
  EXPECT_EQ(WideTrailingSpaces(s), u"\r\n");
  EXPECT_EQ(WideCutTrailingSpaces(s), u"\r\n");
  EXPECT_EQ(s, u" \u00A0text");
  EXPECT_EQ(WideCutLeadingSpaces(s), u" \u00A0");
  EXPECT_EQ(s, u"text");
  EXPECT_EQ(WideCutLeadingSpaces(s), u"");
  // In a text of nothing but spaces all of it counts as trailing, so the cut returns everything
  // and leaves an empty string.
  WideString blank = u" \t ";
  EXPECT_EQ(WideCutTrailingSpaces(blank), u" \t ");
  EXPECT_EQ(blank, u"");
}

TEST(StringUtilsTrim, RemoveAndReplace) {
  WideString w = u" a\tb\u00A0c\r\n";
  // Unlike a trim, this also takes out white space between the letters, including U+00A0.
  EXPECT_EQ(WideRemoveSpaces(w), u"abc");
  AnsiString s = "a.b.c";
  // The result is the number of characters replaced, while the text is changed in place. The same
  // call again finds no dot and returns 0.
  EXPECT_EQ(ReplaceChar(s, '.', '/'), 2);
  EXPECT_EQ(s, "a/b/c");
  EXPECT_EQ(ReplaceChar(s, '.', '/'), 0);
  WideString ws = u"x-y-z-";
  EXPECT_EQ(WideReplaceChar(ws, u'-', u'+'), 3);
  EXPECT_EQ(ws, u"x+y+z+");
  EXPECT_EQ(WideRemoveChar(ws, u'+'), u"xyz");
  s = "a,b,,";
  EXPECT_EQ(RemoveChar(s, ','), "ab");
  s = "path\\\\";
  // The whole run of the character at the end is removed, not just one: "path" followed by two
  // backslashes loses both, and a text of backslashes only becomes empty.
  EXPECT_EQ(TrimRightChar(s, '\\'), "path");
  s = "\\\\";
  EXPECT_EQ(TrimRightChar(s, '\\'), "");
}

// --- Quoting -------------------------------------------------------------------

TEST(StringUtilsQuote, QuoteAndUnquote) {
  // Quoting adds the two outer quotes and leaves inner ones alone. Unquoting strips each end on
  // its own: say "hi" loses its last quote although it does not begin with one, and a lone quote
  // becomes empty. Undoubling keeps a quote and drops the character after it, whatever it is, so
  // "it's" becomes "it'". A mode touches only its own kind of quote, and qtNone changes nothing.
  struct Case {
    const char* s;
    TGsQuoteType mode;
    const char *quoted, *unquoted, *doubled, *undoubled;
  } cases[] = {
      {"it's", qtSingle, "'it's'", "it's", "it''s", "it'"},
      {"it''s", qtSingle, "'it''s'", "it''s", "it''''s", "it's"},
      {"a'b", qtSingle, "'a'b'", "a'b", "a''b", "a'"},
      {"'x'", qtSingle, "''x''", "x", "''x''", "''"},
      {"'", qtSingle, "'''", "", "''", "'"},
      {"say \"hi\"", qtDouble, "\"say \"hi\"\"", "say \"hi", "say \"\"hi\"\"", "say \"i\""},
      {"'x'", qtDouble, "\"'x'\"", "'x'", "'x'", "'x'"},
      {"'x'", qtNone, "'x'", "'x'", "'x'", "'x'"},
      {"", qtSingle, "''", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " mode " + std::to_string(c.mode));
    EXPECT_EQ(QuoteStr(c.s, c.mode), c.quoted);
    EXPECT_EQ(UnquoteStr(c.s, c.mode), c.unquoted);
    EXPECT_EQ(DoubleQuoteChars(c.s, c.mode), c.doubled);
    EXPECT_EQ(UndoubleQuoteChars(c.s, c.mode), c.undoubled);
    const WideString w = Utf8ToWide(c.s);
    EXPECT_EQ(WideQuoteStr(w, c.mode), Utf8ToWide(c.quoted));
    EXPECT_EQ(WideDoubleQuoteChars(w, c.mode), Utf8ToWide(c.doubled));
    EXPECT_EQ(WideUndoubleQuoteChars(w, c.mode), Utf8ToWide(c.undoubled));
    // Doubling then undoubling gives the text back.
    EXPECT_EQ(UndoubleQuoteChars(DoubleQuoteChars(c.s, c.mode), c.mode), c.s);
  }
}

// --- Wildcards -----------------------------------------------------------------

// The matching rules written out literally, recursion and all; exponential,
// so only fed short inputs. The fast matcher must agree with it everywhere,
// also on patterns with adjacent stars.
bool ReferenceMatch(std::string_view p, std::string_view t, bool ic) {
  // Adding 32 turns an ASCII capital into its small letter, 'A' (65) into 'a' (97); other bytes
  // stay as they are, just as the 8-bit matcher is expected to fold.
  auto fold = [ic](char c) { return ic && c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
  // Only '?' is special here. A star that reaches this comparison is an ordinary character and
  // matches just a star in the text, which gives adjacent stars their meaning.
  auto charMatch = [&](char pc, char tc) { return pc == '?' || fold(pc) == fold(tc); };
  // Without any wildcard the pattern must equal the text in length and, after folding, in every
  // character. The empty pattern ends here too and matches only an empty text.
  if (p.find_first_of("*?") == std::string_view::npos) {
    if (p.size() != t.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
      if (fold(p[i]) != fold(t[i])) return false;
    return true;
  }
  if (p.empty()) return t.empty();
  if (p == "*") return true;
  // The lone star has to be handled before this line, because it is the one wildcard pattern that
  // matches an empty text. Patterns such as "**" or "?*" fail here.
  if (t.empty()) return false;
  if (p[0] != '*') return charMatch(p[0], t[0]) && ReferenceMatch(p.substr(1), t.substr(1), ic);
  // A pattern that starts with a star but ends in something else is shortened from its end, one
  // character at a time, until a star stands last or the text runs out.
  if (p.back() != '*')
    return charMatch(p.back(), t.back()) &&
           ReferenceMatch(p.substr(0, p.size() - 1), t.substr(0, t.size() - 1), ic);
  // Now the pattern begins and ends with a star and has at least two characters, so p[1] exists.
  // Either p[1] matches here, or the star swallows one more character. For "**" and "abc*" the
  // star takes "abc", the second star equals the '*', and empty meets empty. Every recursive call
  // shortens the text, so the recursion ends.
  if (charMatch(p[1], t[0]) && ReferenceMatch(p.substr(2), t.substr(1), ic)) return true;
  return ReferenceMatch(p, t.substr(1), ic);
}

TEST(StringUtilsWildcard, RulesAndTheirEdgeCases) {
  struct Case {
    const char* pattern;
    const char* text;
    bool ignoreCase;
    bool match;
  } cases[] = {
      {"*.txt", "a.txt", false, true},
      {"*.txt", "txt", false, false},
      {"*.txt", ".txt", false, true},
      {"a?c", "abc", false, true},
      {"a?c", "ac", false, false},
      {"*", "", false, true},
      {"", "", false, true},
      {"", "a", false, false},
      {"?", "", false, false},
      {"*a*", "a", false, true},
      {"*a*", "bab", false, true},
      {"*a*", "bbb", false, false},
      {"a*b", "ab", false, true},
      {"a*b", "a", false, false},
      {"a*", "a", false, true},
      {"*?", "", false, false},
      {"*?*", "x", false, true},
      {"abc", "ABC", false, false},
      {"abc", "ABC", true, true},
      {"*.TXT", "a.txt", true, true},
      {"*.TXT", "a.txt", false, false},
      {"A?C*", "abcdef", true, true},
      // Two stars: the second compares as a character.
      {"**", "", false, false},
      {"**", "abc", false, false},
      {"**", "*", false, true},
      {"**", "abc*", false, true},
      {"**", "a*b", false, false},
      {"a**", "a", false, false},
      {"a**", "ax*", false, true},
      {"**a", "a", false, false},
      {"**a", "x*a", false, true},
      {"***", "x*y", false, true},
      {"***", "xy", false, false},
      {"*a**b", "zab", false, false},
      {"*a**b", "za*b", false, true},
      {"*a**b", "zaq*b", false, true},
      // A star that is the pattern's first character but is followed by a
      // character is still an ordinary wildcard.
      {"*b*c", "abbc", false, true},
      {"?*", "", false, false},
      {"?*", "x", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.pattern + "' vs '" + c.text + "'" + (c.ignoreCase ? " ic" : ""));
    // The expectation is first checked against the reference, with an ASSERT that ends the test,
    // so a mistake in the table is not mistaken for one in the matcher.
    ASSERT_EQ(ReferenceMatch(c.pattern, c.text, c.ignoreCase), c.match) << "case table is wrong";
    EXPECT_EQ(WildcardMatch(c.pattern, c.text, c.ignoreCase), c.match);
    EXPECT_EQ(WideWildcardMatch(Utf8ToWide(c.pattern), Utf8ToWide(c.text), c.ignoreCase), c.match);
    EXPECT_EQ(StrHasWildcards(c.pattern), std::string_view(c.pattern).find_first_of("*?") != std::string::npos);
  }
}

TEST(StringUtilsWildcard, WideIgnoreCaseFoldsBeyondAscii) {
  // Accented and Greek letters must fold as well: the capital sigma matches the small one, and '?'
  // stands for the accented iota as a single UTF-16 unit.
  EXPECT_TRUE(WideWildcardMatch(u"*ÉTÉ.txt", u"résumé-été.TXT", true));
  EXPECT_FALSE(WideWildcardMatch(u"*ÉTÉ.txt", u"résumé-été.TXT", false));
  EXPECT_TRUE(WideWildcardMatch(u"ΣΟΦ?Α", u"σοφία", true));
  // The 8-bit matcher folds ASCII letters only.
  EXPECT_FALSE(WildcardMatch("\xC9*", "\xE9t\xE9", true));
  EXPECT_TRUE(WideStrHasWildcards(u"a?"));
  EXPECT_FALSE(WideStrHasWildcards(u"a.b"));
}

// Lengths from 0 to maxLen are equally likely. The alphabet must not be empty, since its size
// minus one would wrap around. Repeating a character makes it more frequent: "ab***?" yields a
// star in three of six picks.
std::string RandomFrom(std::mt19937& rng, std::string_view alphabet, int maxLen) {
  std::uniform_int_distribution<int> len(0, maxLen);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string s(len(rng), ' ');
  for (char& c : s) c = alphabet[pick(rng)];
  return s;
}

TEST(StringUtilsWildcard, AgreesWithFnmatchWithoutAdjacentStars) {
  std::mt19937 rng(20040305);
  int compared = 0;
  while (compared < 5000) {
    const std::string pattern = RandomFrom(rng, "abAB*?", 8);
    // fnmatch lets a run of stars match like one star, while here the second compares as a
    // character, so such patterns are drawn again. They don't count as compared, and 5000 pairs
    // are still judged.
    if (pattern.find("**") != std::string::npos) continue;
    const std::string text = RandomFrom(rng, "abAB", 10);
    // The counter moves on only after a comparison, so both case modes get exactly half of the
    // pairs.
    const bool ic = compared % 2 == 1;
    // FNM_CASEFOLD is an extension to POSIX that the C library must offer for this test to
    // compile.
    const int flags = FNM_NOESCAPE | (ic ? FNM_CASEFOLD : 0);
    const bool expected = fnmatch(pattern.c_str(), text.c_str(), flags) == 0;
    SCOPED_TRACE("'" + pattern + "' vs '" + text + "'" + (ic ? " ic" : ""));
    ASSERT_EQ(WildcardMatch(pattern, text, ic), expected);
    ASSERT_EQ(WideWildcardMatch(Utf8ToWide(pattern), Utf8ToWide(text), ic), expected);
    ++compared;
  }
}

TEST(StringUtilsWildcard, AgreesWithTheRecursiveRulesOnAdjacentStars) {
  std::mt19937 rng(1115);
  for (int i = 0; i < 5000; ++i) {
    // Texts may hold '*' too, so a star compared as a character can match.
    const std::string pattern = RandomFrom(rng, "ab***?", 7);
    const std::string text = RandomFrom(rng, "aB*", 8);
    // Patterns hold a small 'b' and texts a capital one, so the mode really changes results. The
    // length limits of 7 and 8 keep the exponential reference quick.
    const bool ic = i % 3 == 0;
    SCOPED_TRACE("'" + pattern + "' vs '" + text + "'" + (ic ? " ic" : ""));
    const bool expected = ReferenceMatch(pattern, text, ic);
    ASSERT_EQ(WildcardMatch(pattern, text, ic), expected);
    ASSERT_EQ(WideWildcardMatch(Utf8ToWide(pattern), Utf8ToWide(text), ic), expected);
  }
}

TEST(StringUtilsWildcard, ManyStarsAgainstLongTextsFinish) {
  // The literal recursion needs exponential time here; this only has to
  // finish (the time it takes is measured by nobody).
  const std::string text(20000, 'a');
  // There is no 'b' to find, so a matcher that tries every way to spread the eight 'a's over 20000
  // characters would not come to an end in practice.
  EXPECT_FALSE(WildcardMatch("*a*a*a*a*a*a*a*a*b", text, false));
  EXPECT_TRUE(WildcardMatch("*a*a*a*a*a*a*a*a*", text, false));
  EXPECT_FALSE(WideWildcardMatch(u"*a*a*a*a*a*a*a*a*b", Utf8ToWide(text), true));
  // The text ends in "ba", so the last 'a' of the pattern has to match behind the 'b', and a star
  // must stretch across it.
  EXPECT_TRUE(WildcardMatch("*a*a*a*a*a*a*a*a*a", text + "ba", false));
}

// --- Integers ------------------------------------------------------------------

TEST(StringUtilsInteger, TextsOfThirtyTwoBitIntegers) {
  // Surrounding blanks and the hexadecimal prefixes "$" and "0x" are accepted. Values outside 32
  // bits fail instead of wrapping: 2147483647 converts, 2147483648 does not.
  struct Case {
    const char* s;
    bool ok;
    int value;
  } cases[] = {
      {"0", true, 0},           {"-17", true, -17},         {" 42 ", true, 42},
      {"$1F", true, 31},        {"0x10", true, 16},         {"2147483647", true, 2147483647},
      {"-2147483648", true, INT_MIN}, {"2147483648", false, 0}, {"", false, 0},
      {"12a", false, 0},        {"1.5", false, 0},          {"x", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    // The default of -99 is no value of the table, so a failed conversion can't pass for a
    // successful one.
    EXPECT_EQ(StrToIntDef(std::string_view(c.s), -99), c.ok ? c.value : -99);
    EXPECT_EQ(StrToIntDef(Utf8ToWide(c.s), -99), c.ok ? c.value : -99);
    if (c.ok) {
      EXPECT_EQ(StrToInt(std::string_view(c.s)), c.value);
    } else {
      if (auto e = testing_tools::ExpectThrows<EConvertError>([&] { StrToInt(Utf8ToWide(c.s)); }, "no conversion error")) {
        EXPECT_EQ(e->Message(), u"'" + Utf8ToWide(c.s) + u"' is not a valid integer value");
      }
    }
  }
}

// --- The '#' notation ----------------------------------------------------------

// Bytes taken as Latin-1, so the 8-bit and the UTF-16 forms can share a table.
WideString Latin1(std::string_view s) {
  WideString w;
  // The loop variable must be unsigned: where char is signed, the byte 0xE9 would otherwise widen
  // to U+FFE9 instead of U+00E9.
  for (unsigned char c : s) w.push_back(c);
  return w;
}

TEST(StringUtilsEscape, Encoding) {
  // Characters in keep stay as they are, merge writes a CR LF or LF CR pair as one "#N", and hex
  // names one more character to be written as its code, with 0 for none. The tab, '#', CR and LF
  // of the first row become "#T", "##" and "#N"; without merging the pair gives "#C#L".
  struct Case {
    std::string s;
    std::string keep;
    bool merge;
    char hex;
    std::string encoded;
  } cases[] = {
      {"\t#\r\n", "", true, 0, "#T###N"},
      {"\t#\r\n", "", false, 0, "#T###C#L"},
      {std::string("a\0b", 3), "", false, 0, "a#0b"},
      {"\n\r\n", "", true, 0, "#N#N"},  // LF CR merges, the LF after it stands alone
      {"\r\r", "", true, 0, "#N#N"},
      {"a\tb\nc", "\t", false, 0, "a\tb#Lc"},
      {"a\tb\nc", "\t\n", true, 0, "a\tb\nc"},
      {"a=b", "", false, '=', "a#3Db"},
      {"\x05", "", false, '\x05', "#05"},
      {"\xE9", "", false, '\xE9', "#E9"},
      {"##", "", false, '#', "####"},  // '#' wins over the hex character
      {"plain", "", true, 0, "plain"},
      {"", "", true, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("encoding '" + c.encoded + "'");
    EXPECT_EQ(AnsiEscapeControlChars(c.s, c.keep, c.merge, c.hex), c.encoded);
    EXPECT_EQ(WideEscapeControlChars(Latin1(c.s), Latin1(c.keep), c.merge, static_cast<unsigned char>(c.hex)),
              Latin1(c.encoded));
  }
  // Above U+00FF the code simply gets more digits.
  EXPECT_EQ(WideEscapeControlChars(u"€", u"", false, u'€'), u"#20AC");
}

TEST(StringUtilsEscape, Decoding) {
  // The line break kind matters only for "#N". Letter escapes and "#0" are tried before two
  // hexadecimal digits: "#C3" is a CR followed by '3', and "#0B" a zero character followed by 'B'.
  // Anything else takes two characters, or what is left of them, so "#nX" as a whole gives one
  // '?'.
  struct Case {
    std::string s;
    TGsNewLine nl;
    std::string decoded;
  } cases[] = {
      {"#N", nlCrLf, "\r\n"},
      {"#N", nlLfCr, "\n\r"},
      {"#N", nlLf, "\n"},
      {"#N", nlCr, "\r"},
      {"a#Tb#L#C###0", nlLf, std::string("a\tb\n\r#\0", 7)},
      {"#41x", nlLf, "Ax"},
      {"#4a", nlLf, "J"},  // hexadecimal digits in either case
      {"#zz", nlLf, "?"},
      {"#zzy", nlLf, "?y"},
      {"#n", nlLf, "?"},  // lower-case letters are no escapes
      {"#nX", nlLf, "?"},
      {"ab#", nlLf, "ab"},
      {"#", nlLf, ""},
      {"#4", nlLf, "\x04"},  // clipped at the end of the text
      {"#0B", nlLf, std::string("\0B", 2)},
      {"#C3", nlLf, "\r3"},
      {"no escapes", nlCrLf, "no escapes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("decoding '" + c.s + "'");
    EXPECT_EQ(AnsiUnescapeControlChars(c.s, c.nl), c.decoded);
    EXPECT_EQ(WideUnescapeControlChars(Latin1(c.s), c.nl), Latin1(c.decoded));
  }
  // Four digits of a character above U+00FF read back as the first two
  // digits' character followed by the other two as text.
  EXPECT_EQ(WideUnescapeControlChars(u"#20AC", nlLf), u" AC");
}

TEST(StringUtilsEscape, RoundTripOfRandomTexts) {
  std::mt19937 rng(1116);
  const std::u16string alphabet = u"ab#\t\r\n\0 é€";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int i = 0; i < 500; ++i) {
    WideString s(i % 40, u' ');
    for (auto& c : s) c = alphabet[pick(rng)];
    SCOPED_TRACE(WideToUtf8(WideEscapeControlChars(s, u"", false, 0)));
    const WideString encoded = WideEscapeControlChars(s, u"", false, 0);
    // The view is given its length of 4 because the zero character would otherwise end the set and
    // not be searched for.
    EXPECT_EQ(encoded.find_first_of(std::u16string_view(u"\t\r\n\0", 4)), WideString::npos);
    EXPECT_EQ(WideUnescapeControlChars(encoded, nlLf), s);
    // Merged line breaks read back as CR LF pairs.
    WideString normalized;
    // Works out the expected text without the functions under test: a CR and LF next to each other
    // in either order are one break, and two equal characters are two. LF CR LF thus becomes two
    // CR LF pairs, the first from LF CR and the second from the LF left over.
    for (std::size_t k = 0; k < s.size(); ++k) {
      if (s[k] == u'\r' || s[k] == u'\n') {
        const char16_t other = s[k] == u'\r' ? u'\n' : u'\r';
        if (k + 1 < s.size() && s[k + 1] == other) ++k;
        normalized += u"\r\n";
      } else {
        normalized += s[k];
      }
    }
    EXPECT_EQ(WideUnescapeControlChars(WideEscapeControlChars(s, u"", true, 0), nlCrLf), normalized);
    // A hex character escaped in the 8-bit form reads back unless its first
    // digit collides with "#0" or "#C".
    std::string bytes = WideToUtf8(s);
    EXPECT_EQ(AnsiUnescapeControlChars(AnsiEscapeControlChars(bytes, "", false, '\xA9'), nlLf), bytes);
  }
}

}  // namespace
}  // namespace gs
