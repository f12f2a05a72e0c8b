// The similarity of two texts.
#include <gtest/gtest.h>

#include <random>

#include "platform/unicode.h"
#include "tm/engine/correlator.h"
#include "tm/engine/tm_common.h"

namespace gs {
namespace {

TEST(Correlator, ExampleSimilarities) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    double similarity;
  } cases[] = {
      {u"abc", u"ABC", 1.0},
      {u"", u"", 1.0},
      {u"&File", u"File", 0.99},
      {u"&File", u"F&ile", 0.99},
      {u"Save (&S)", u"save ", 0.99},
      {u"Open", u"Opens", 0.8},
      {u"Cat", u"Cut", 1.0 - 1.0 / 3},
      {u"x", u"", 0.0},
      {u"", u"x", 0.0},
      {u"\u00C4rger", u"\u00E4rger", 1.0},  // case beyond ASCII
      // The edit count stops at the last character of the shorter text.
      {u"abcdef", u"uvwxyz", 1.0 - 5.0 / 6},
      {u"kitten", u"sitting", 1.0 - 3.0 / 7},
  };
  TTmIntCorrelator c;
  for (const auto& k : cases) {
    SCOPED_TRACE(WideToUtf8(k.a) + " / " + WideToUtf8(k.b));
    EXPECT_NEAR(c.Correlate(k.a, k.b), k.similarity, 1e-12);
  }
}

TEST(Correlator, GreedyEditCounts) {
  struct Case {
    const char16_t* x;
    const char16_t* y;
    int count;
  } cases[] = {
      {u"ABC", u"ABC", 0},
      {u"ABC", u"AXC", 1},   // replace, skip the matching next one
      {u"ABC", u"AXBC", 1},  // delete from Y
      {u"ABC", u"AC", 1},    // insert into Y
      {u"ABCD", u"AXYD", 2}, // replace twice
      {u"AB", u"ABCD", 2},   // runs out: plus the length difference
      {u"", u"", 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(WideToUtf8(k.x) + " / " + WideToUtf8(k.y));
    EXPECT_EQ(TTmIntCorrelator::CountEdits(k.x, k.y), k.count);
  }
  EXPECT_EQ(TTmIntCorrelator::Distance(u"OPEN", u"OPENS"), 1);
  EXPECT_EQ(TTmIntCorrelator::Distance(u"", u"ABC"), 3);
  // B shifted right: one edit, and the length difference on top of it.
  EXPECT_EQ(TTmIntCorrelator::Distance(u"XABC", u"ABC"), 2);
  // B shifted left: alignment -1 drops its first character.
  EXPECT_EQ(TTmIntCorrelator::Distance(u"ABC", u"XABC"), 1);
}

// The plain form of the distance: a working copy per alignment, with holes,
// compared whole on every round, exactly as the measure is defined.
int ReferenceDistance(const WideString& a, const WideString& b) {
  const int lenA = static_cast<int>(a.size()), lenB = static_cast<int>(b.size());
  int best = std::max(lenA, lenB);
  for (int k = lenA; k >= -(lenB - 1); --k) {
    if (k == 0) continue;
    std::vector<int> t(static_cast<std::size_t>(lenA), -1);
    for (int q = 1; q <= lenB; ++q) {
      const int p = k >= 1 ? k + q - 1 : q + k;
      if (p >= 1 && p <= lenA) t[static_cast<std::size_t>(p - 1)] = b[static_cast<std::size_t>(q - 1)];
    }
    if (lenA == 0) continue;
    std::vector<int> x(a.begin(), a.end()), y = t;
    auto at = [](const std::vector<int>& v, int i) { return i >= 1 && i <= static_cast<int>(v.size()) ? v[i - 1] : -2; };
    int count = 0, i = 1, result = -1;
    while (x != y) {
      const int xi = at(x, i), yi = at(y, i);
      if (xi >= 0 && xi == yi) {
        ++i;
        continue;
      }
      if (i >= static_cast<int>(x.size()) || i >= static_cast<int>(y.size())) {
        result = count;  // both originals have len A positions
        break;
      }
      ++count;
      const int x1 = at(x, i + 1), y1 = at(y, i + 1);
      if (y1 >= 0 && y1 == x1) {
        y[i - 1] = x[i - 1];
        i += 2;
      } else if (y1 >= 0 && y1 == xi) {
        y.erase(y.begin() + (i - 1));
      } else if (yi >= 0 && x1 == yi) {
        y.insert(y.begin() + (i - 1), x[i - 1]);
        i += 2;
      } else {
        y[i - 1] = x[i - 1];
        ++i;
      }
    }
    if (result < 0) result = count;
    best = std::min(best, result + std::abs(lenA - lenB));
  }
  return best;
}

TEST(Correlator, DistanceEqualsThePlainDefinitionOnRandomTexts) {
  std::mt19937 rng(26);
  const char16_t letters[] = u"abcab ";
  for (int round = 0; round < 3000; ++round) {
    auto make = [&](int maxLen) {
      WideString s(static_cast<std::size_t>(rng() % (maxLen + 1)), u' ');
      for (auto& c : s) c = letters[rng() % 6];
      return s;
    };
    WideString a = make(12), b = make(12);
    if (round % 3 == 0 && !a.empty()) {  // near copies too
      b = a;
      b[rng() % b.size()] = u'z';
      if (rng() % 2) b.insert(b.begin() + static_cast<long>(rng() % b.size()), u'y');
    }
    SCOPED_TRACE(WideToUtf8(a) + " / " + WideToUtf8(b));
    ASSERT_EQ(TTmIntCorrelator::Distance(a, b), ReferenceDistance(a, b));
    const double s = TTmIntCorrelator().Correlate(a, b);
    ASSERT_GE(s, 0.0);
    ASSERT_LE(s, 1.0);
  }
}

TEST(Correlator, DistanceEqualsThePlainDefinitionOnLongTexts) {
  // Past one and two 64-position words, near copies and unrelated texts,
  // a few distinct characters (many matches) and many (few).
  std::mt19937 rng(62);
  for (int round = 0; round < 300; ++round) {
    const int alphabet = round % 2 ? 4 : 40;
    auto make = [&](int len) {
      WideString s(static_cast<std::size_t>(len), u' ');
      for (auto& c : s) c = static_cast<char16_t>(u'A' + rng() % alphabet);
      return s;
    };
    const int lenA = 50 + static_cast<int>(rng() % 100);
    WideString a = make(lenA), b;
    if (round % 3) {
      b = a;
      for (int e = 0; e < 1 + round % 7; ++e) {
        const std::size_t at = rng() % b.size();
        switch (rng() % 3) {
          case 0: b[at] = u'#'; break;
          case 1: b.insert(b.begin() + static_cast<long>(at), u'@'); break;
          default: if (b.size() > 1) b.erase(b.begin() + static_cast<long>(at)); break;
        }
      }
    } else {
      b = make(50 + static_cast<int>(rng() % 100));
    }
    // A character beyond the first byte class shares its low byte with 'A'.
    if (round % 5 == 0) b[rng() % b.size()] = static_cast<char16_t>(0x0141);
    SCOPED_TRACE(WideToUtf8(a) + " / " + WideToUtf8(b));
    ASSERT_EQ(TTmIntCorrelator::Distance(a, b), ReferenceDistance(a, b));
    ASSERT_EQ(TTmIntCorrelator::Distance(b, a), ReferenceDistance(b, a));
  }
}

// Sentences of real words: many passes run side by side and the best found
// keeps falling while they run, as on the memory's own segments.
TEST(Correlator, DistanceEqualsThePlainDefinitionOnSentences) {
  const char16_t* words[] = {u"THE", u"FILE", u"CANNOT", u"BE", u"OPENED", u"SAVE", u"CHANGES", u"TO", u"OF",
                             u"DOCUMENT", u"BEFORE", u"CLOSING", u"WRITE", u"ERROR", u"DISK", u"IS", u"FULL", u"-"};
  std::mt19937 rng(2626);
  auto sentence = [&](std::size_t length) {
    WideString s;
    while (s.size() < length) s += WideString(words[rng() % std::size(words)]) + u" ";
    s.resize(length);
    return s;
  };
  for (int round = 0; round < 400; ++round) {
    const WideString a = sentence(60 + rng() % 70);
    WideString b = round % 4 ? sentence(60 + rng() % 70) : a;
    if (round % 4 == 0) b.insert(rng() % b.size(), u"NOT ");
    SCOPED_TRACE(WideToUtf8(a) + " / " + WideToUtf8(b));
    ASSERT_EQ(TTmIntCorrelator::Distance(a, b), ReferenceDistance(a, b));
    const int d = ReferenceDistance(b, a);
    ASSERT_EQ(TTmIntCorrelator::Distance(b, a), d);
    for (int limit : {d - 5, d - 1, d})
      if (limit >= 0) {
        if (d <= limit)
          ASSERT_EQ(TTmIntCorrelator::Distance(b, a, limit), d);
        else
          ASSERT_GT(TTmIntCorrelator::Distance(b, a, limit), limit);
      }
  }
}

// The lookup scores one text against many candidates in a row, so what the
// correlator keeps of the first text must follow it when the text changes:
// to one of the same length, to one whose characters share low bytes
// (U+0141 and 'A'), and back.
TEST(Correlator, OneTextAgainstManyAndThenAnother) {
  std::mt19937 rng(2027);
  auto make = [&](std::size_t length, const WideString& alphabet) {
    WideString s(length, u' ');
    for (auto& c : s) c = alphabet[rng() % alphabet.size()];
    return s;
  };
  const WideString plain = u"ABCDE ", mixed = u"A\u0141B\u0142 C";
  const WideString texts[] = {make(70, plain), make(70, mixed), make(70, plain), make(3, mixed)};
  for (int round = 0; round < 2; ++round)
    for (const WideString& a : texts)
      for (int n = 0; n < 25; ++n) {
        WideString b = make(5 + rng() % 90, n % 2 ? mixed : plain);
        if (n % 5 == 0) b = a.substr(0, a.size() / 2) + b;
        SCOPED_TRACE(WideToUtf8(a) + " / " + WideToUtf8(b));
        ASSERT_EQ(TTmIntCorrelator::Distance(a, b), ReferenceDistance(a, b));
      }
}

// Two long texts need much room for their diagonals; what the correlator
// keeps afterwards still serves the next, short pair.
TEST(Correlator, LongTextsThenShortOnes) {
  std::mt19937 rng(4000);
  WideString a(4000, u' ');
  for (auto& c : a) c = static_cast<char16_t>(u'A' + rng() % 26);
  WideString b = a;
  b[2000] = u'#';
  EXPECT_EQ(TTmIntCorrelator::Distance(a, b), 1);
  b.erase(100, 1);
  // One edit where the character went, one for the mark, and the length.
  EXPECT_EQ(TTmIntCorrelator::Distance(a, b), 3);
  EXPECT_EQ(TTmIntCorrelator::Distance(u"OPEN", u"OPENS"), 1);
  EXPECT_EQ(TTmIntCorrelator::Distance(u"KITTEN", u"SITTING"), ReferenceDistance(u"KITTEN", u"SITTING"));
}

// The early give-up of weak pairs: every pair that reaches the minimum keeps
// its exact score, every other one stays below the minimum.
TEST(Correlator, CutOffKeepsEveryPairThatReachesTheMinimum) {
  std::mt19937 rng(28);
  const double minimums[] = {-0.5, 0.0, 0.3, 0.5, 0.7, 0.75, 0.9, 0.99, 1.0, 1.5};
  TTmIntCorrelator plain;
  TTmCorrelator wrapped;
  int kept = 0, dropped = 0;
  for (int round = 0; round < 4000; ++round) {
    const int alphabet = round % 3 == 0 ? 3 : 27;
    auto make = [&](int maxLen) {
      WideString s(static_cast<std::size_t>(rng() % (maxLen + 1)), u' ');
      for (auto& c : s) c = static_cast<char16_t>(u'a' + rng() % alphabet);
      return s;
    };
    const int maxLen = round % 4 == 0 ? 140 : 14;
    WideString a = make(maxLen), b;
    if (round % 2 && !a.empty()) {  // near copies, some only in case or hotkey
      b = a;
      for (int e = static_cast<int>(rng() % 4); e > 0; --e) b[rng() % b.size()] = u'Z';
      if (round % 10 == 1) b.insert(b.begin(), u'&');
    } else {
      b = make(maxLen);
    }
    const double exact = plain.Correlate(a, b);
    for (double minimum : minimums) {
      SCOPED_TRACE(WideToUtf8(a) + " / " + WideToUtf8(b) + " at " + std::to_string(minimum));
      const double cut = plain.CorrelateAtLeast(a, b, minimum);
      ASSERT_EQ(wrapped.CorrelateAtLeast(a, b, minimum), cut);
      if (exact >= minimum) {
        ASSERT_EQ(cut, exact);
        ++kept;
      } else {
        ASSERT_LT(cut, minimum);
        ++dropped;
      }
    }
  }
  EXPECT_GT(kept, 1000);
  EXPECT_GT(dropped, 1000);
}

TEST(Correlator, DistanceWithALimit) {
  std::mt19937 rng(82);
  for (int round = 0; round < 2000; ++round) {
    auto make = [&](int maxLen) {
      WideString s(static_cast<std::size_t>(rng() % (maxLen + 1)), u' ');
      for (auto& c : s) c = static_cast<char16_t>(u'a' + rng() % 5);
      return s;
    };
    const WideString a = make(round % 5 ? 12 : 90), b = make(round % 5 ? 12 : 90);
    const int d = TTmIntCorrelator::Distance(a, b);
    for (int limit : {0, 1, d - 1, d, d + 1, 200}) {
      if (limit < 0) continue;
      SCOPED_TRACE(WideToUtf8(a) + " / " + WideToUtf8(b) + " limit " + std::to_string(limit));
      const int limited = TTmIntCorrelator::Distance(a, b, limit);
      if (d <= limit)
        ASSERT_EQ(limited, d);
      else
        ASSERT_GT(limited, limit);
    }
  }
}

// An outside component that knows nothing of a cut-off still answers it.
TEST(Correlator, OuterComponentAnswersTheCutOff) {
  class Fixed : public ITmCorrelator {
   public:
    double Correlate(const WideString&, const WideString&) override { return 0.5; }
  };
  TTmCorrelator outer(std::make_shared<Fixed>());
  EXPECT_DOUBLE_EQ(outer.CorrelateAtLeast(u"abc", u"xyz", 0.9), 0.5);
}

TEST(Correlator, StripsHotkeyMarkers) {
  struct Case {
    const char16_t* text;
    const char16_t* stripped;
    WideChar hotkey;
  } cases[] = {
      {u"&File", u"File", u'F'},      {u"Save (&S)", u"Save ", u'S'}, {u"Fish && Chips", u"Fish && Chips", 0},
      {u"Sav&e", u"Save", u'e'},      {u"&", u"&", 0},                {u"& x", u"& x", 0},
      {u"&a&b", u"ab", u'b'},         {u"(&x", u"(x", u'x'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    WideChar key = u'?';
    EXPECT_EQ(StripHotkey(c.text, key), c.stripped);
    EXPECT_EQ(key, c.hotkey);
  }
}

class FixedCorrelator : public ITmCorrelator {
 public:
  double Correlate(const WideString&, const WideString&) override { return 0.5; }
};

TEST(Correlator, OuterComponentAnswersWhenHandedIn) {
  TTmCorrelator own;
  EXPECT_FALSE(own.HasOuter());
  EXPECT_DOUBLE_EQ(own.Correlate(u"Open", u"Opens"), 0.8);
  TTmCorrelator outer(std::make_shared<FixedCorrelator>());
  EXPECT_TRUE(outer.HasOuter());
  EXPECT_DOUBLE_EQ(outer.Correlate(u"abc", u"abc"), 0.5);
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

// The textbook recurrence over the whole table, to hold the banded one to.
int PlainLevenshtein(std::u16string_view a, std::u16string_view b) {
  std::vector<int> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const int up = row[j];
      row[j] = std::min({up + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

TEST(EditDistanceCorrelator, ExampleSimilarities) {
  struct Case {
    const char16_t *a, *b;
    double similarity;
  } cases[] = {
      {u"Open", u"Open", 1.0},
      {u"", u"", 1.0},
      // only the very same text is 1
      {u"abc", u"ABC", 0.99},
      {u"&File", u"File", 0.99},
      {u"Save (&S)", u"Save ", 0.99},
      // a change at the end counts as one anywhere else does
      {u"cannot stat %d", u"cannot stat %s", 1.0 - 1.0 / 14},
      {u"Self 1", u"Self 2", 1.0 - 1.0 / 6},
      {u"IUse%", u"IUsed", 0.8},
      {u"Open", u"Opens", 0.8},
      {u"kitten", u"sitting", 1.0 - 3.0 / 7},
      {u"Cannot open file %s", u"Cannot open the file %s", 1.0 - 4.0 / 23},
      {u"x", u"", 0.0},
      {u"\u00C4rger", u"\u00E4rgern", 1.0 - 1.0 / 6},
  };
  TTmEditDistanceCorrelator c;
  for (const auto& k : cases) {
    SCOPED_TRACE(WideToUtf8(k.a) + " / " + WideToUtf8(k.b));
    EXPECT_NEAR(c.Correlate(k.a, k.b), k.similarity, 1e-12);
    EXPECT_NEAR(c.Correlate(k.b, k.a), k.similarity, 1e-12);
  }
}

TEST(EditDistanceCorrelator, BandedDistanceEqualsTheFullTableAndItsCutOffKeepsEveryPairThatReachesTheMinimum) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> length(0, 40), letter(0, 3);
  TTmEditDistanceCorrelator c;
  for (int round = 0; round < 3000; ++round) {
    std::u16string a, b;
    for (int i = length(random); i > 0; --i) a += static_cast<char16_t>(u'a' + letter(random));
    b = a;
    // b is a near copy of a as often as a stranger to it
    for (int edits = round % 2 ? letter(random) : 12; edits > 0 && !b.empty(); --edits)
      b[static_cast<std::size_t>(random()) % b.size()] = static_cast<char16_t>(u'a' + letter(random));
    if (round % 3 == 0) b += u"xy";
    const int full = PlainLevenshtein(a, b);
    ASSERT_EQ(TTmEditDistanceCorrelator::Distance(a, b), full) << WideToUtf8(a) << " / " << WideToUtf8(b);
    for (int limit : {0, 1, 3, 8}) {
      const int cut = TTmEditDistanceCorrelator::Distance(a, b, limit);
      if (full <= limit)
        ASSERT_EQ(cut, full);
      else
        ASSERT_EQ(cut, limit + 1);
    }
    const double exact = c.Correlate(a, b);
    for (double minimum : {0.5, 0.75, 0.9}) {
      const double quick = c.CorrelateAtLeast(a, b, minimum);
      if (exact >= minimum)
        ASSERT_DOUBLE_EQ(quick, exact);
      else
        ASSERT_LT(quick, minimum);
    }
  }
}

// Pairs whose lengths alone decide: the cut-off lets them go before it
// compares them, and a marker or a case change must not be mistaken for a
// difference of length.
TEST(EditDistanceCorrelator, TheCutOffOfPairsOfOtherLengthsAgreesWithTheScore) {
  TTmEditDistanceCorrelator c;
  const struct {
    const char16_t* a;
    const char16_t* b;
  } pairs[] = {
      {u"Open the file", u"Open the file now please"},  // far apart in length
      {u"Open the file", u"Open the files"},            // one more letter
      {u"Open", u"OPEN"},                               // case only: 0.99
      {u"&Open the file", u"Open the file"},            // a marker only: 0.99
      {u"&&&&&Save", u"Save"},                          // the markers make it longer
      {u"Save &all", u"SAVE ALL FILES"},
      {u"", u"Open"},
      {u"Cancel", u""},
  };
  for (const auto& p : pairs) {
    const WideString a = p.a, b = p.b;
    for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
      const double exact = c.Correlate(x, y);
      for (double minimum : {0.3, 0.5, 0.75, 0.9, 0.99, 0.995}) {
        const double quick = c.CorrelateAtLeast(x, y, minimum);
        SCOPED_TRACE(WideToUtf8(x) + " / " + WideToUtf8(y) + " at " + std::to_string(minimum));
        if (exact >= minimum)
          EXPECT_DOUBLE_EQ(quick, exact);
        else
          EXPECT_LT(quick, minimum);
      }
    }
  }
}

}  // namespace
}  // namespace gs
