// Splitting segments into words and stems.
#include <gtest/gtest.h>

#include "platform/unicode.h"
#include "tm/engine/english_stemmer.h"
#include "tm/engine/words.h"

namespace gs {
namespace {

// Checks how a segment's text is cut into words and how the stem list is derived from them. The
// tests feed texts through SetText and compare two results: the words in text order, gathered by
// WordsOf, and the stems, sorted and without duplicates. Several tests reuse one segment on
// purpose, because some texts replace the earlier stems and others leave them standing, so the
// order of the SetText calls matters there. The last test covers the separator lists and character
// sets that steer the split.
std::vector<WideString> WordsOf(const TTmSegment& s) {
  std::vector<WideString> out;
  for (int i = 0; i < s.WordCount(); ++i) out.push_back(s.WordText(i));
  return out;
}

TEST(Segment, SplitsAtSeparatorsAndKeepsSortedDistinctStems) {
  // The segment gets a raw pointer to the set, so the set is declared first and is destroyed after
  // the segment.
  auto charSet = TWCharSetFactory::CreateCharSet("en");
  TTmSegment seg(nullptr, std::make_shared<TTmEnglishStemmer>(), nullptr, charSet.get());
  struct Case {
    const char16_t* text;
    std::vector<WideString> words;
    std::vector<WideString> stems;
  } cases[] = {
      {u"Save the file.", {u"Save", u"the", u"file"}, {u"file", u"save", u"the"}},
      {u"e-mail", {u"e", u"mail"}, {u"e", u"mail"}},
      {u"x+y=2", {u"x+y=2"}, {}},  // one word; the digit keeps it from a stem
      {u"Connect, connected; connecting!", {u"Connect", u"connected", u"connecting"}, {u"connect"}},
      {u"  tab\tand\r\nlines  ", {u"tab", u"and", u"lines"}, {u"and", u"line", u"tab"}},
      {u"a\u00A0b", {u"a\u00A0b"}, {}},  // no-break space belongs to words
      {u"one\u2026two\u00ABthree\u00BB", {u"one", u"two", u"three"}, {u"on", u"three", u"two"}},
      {u"don't 2files", {u"don", u"t", u"2files"}, {u"don", u"t"}},
  };
  // One segment serves all cases, so each also shows that the words and stems of the case before
  // are gone. The x+y=2 case has no stems although the case before it left two.
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    seg.SetText(c.text);
    EXPECT_EQ(WordsOf(seg), c.words);
    EXPECT_EQ(seg.Stems(), c.stems);
    // A wrong count ends the test here, before the loop could index past the end of the expected
    // stems.
    ASSERT_EQ(seg.StemCount(), static_cast<int>(c.stems.size()));
    for (int i = 0; i < seg.StemCount(); ++i) EXPECT_EQ(seg.GetStem(i), c.stems[static_cast<std::size_t>(i)]);
  }
  seg.SetText(u"Save the file.");
  EXPECT_EQ(seg.GetStemsCommaText(), u"file,save,the");
  EXPECT_EQ(seg.Word(0).Stem(), u"save");
  EXPECT_EQ(seg.Word(0).Parent(), &seg);
}

TEST(Segment, EmptyTextsKeepStemsSeparatorsOnlyEmptyThem) {
  TTmSegment seg(nullptr, std::make_shared<TTmEnglishStemmer>(), nullptr, nullptr);
  // Leaves one known stem behind, so that the checks below can tell a kept list from an emptied
  // one.
  seg.SetText(u"files");
  ASSERT_EQ(seg.Stems(), (std::vector<WideString>{u"file"}));
  // Only spaces and control characters: no words, Stems stays.
  seg.SetText(u" \t\x01 ");
  EXPECT_EQ(seg.WordCount(), 0);
  EXPECT_EQ(seg.Stems(), (std::vector<WideString>{u"file"}));
  seg.SetText(u"");
  EXPECT_EQ(seg.Stems(), (std::vector<WideString>{u"file"}));
  // Separators only: no words and no stems.
  seg.SetText(u"--- ... !!");
  EXPECT_EQ(seg.WordCount(), 0);
  EXPECT_TRUE(seg.Stems().empty());
}

TEST(Segment, BlockedAndNeutralWordsStayWithoutStems) {
  auto stemmer = std::make_shared<TTmEnglishStemmer>();
  // The list is moved into the stemmer, so it must be filled before that; the local pointer is
  // null afterwards.
  auto list = std::make_unique<TBlockList>(nullptr, -1);
  list->Add(u"the", 0);
  stemmer->SetBlockList(std::move(list));
  TTmSegment seg(nullptr, stemmer, nullptr, nullptr);
  seg.SetText(u"the files");
  EXPECT_EQ(WordsOf(seg), (std::vector<WideString>{u"the", u"files"}));
  EXPECT_EQ(seg.Stems(), (std::vector<WideString>{u"file"}));

  // The stemmer made for "es" yields no stems, yet the text is still split into two words.
  TTmSegment neutral(nullptr, TTmStemmerFactory::Instance().CreateStemmer("es"), nullptr, nullptr);
  neutral.SetText(u"la casa");
  EXPECT_EQ(neutral.WordCount(), 2);
  EXPECT_TRUE(neutral.Stems().empty());

  // Without a stemmer the words are still made, and their stem is the empty string.
  TTmSegment none(nullptr, nullptr, nullptr, nullptr);
  none.SetText(u"files");
  EXPECT_EQ(none.Word(0).Stem(), u"");
}

TEST(Segment, HookCanStopTheSplit) {
  TTmSegment seg(nullptr, std::make_shared<TTmEnglishStemmer>(), nullptr, nullptr);
  // Set before the hook is attached, so the stopped split has an earlier stem list to keep.
  seg.SetText(u"old");
  std::vector<double> fractions;
  seg.OnWord = [&](TTmBaseSegment&, TTmWord& w, double f) {
    fractions.push_back(f);
    // Returning false at "two" ends the split after that word: "two" itself stays in the word list
    // and "three" is never reached.
    return w.Text() != u"two";
  };
  seg.SetText(u"one two three");
  EXPECT_EQ(WordsOf(seg), (std::vector<WideString>{u"one", u"two"}));
  EXPECT_EQ(seg.Stems(), (std::vector<WideString>{u"old"}));  // stopped: Stems kept
  ASSERT_EQ(fractions.size(), 2u);
  // The fraction counts the separator after the word: "one" and its space are 4 of 13 characters,
  // and "one two " is 8 of 13.
  EXPECT_DOUBLE_EQ(fractions[0], 4.0 / 13);
  EXPECT_DOUBLE_EQ(fractions[1], 8.0 / 13);

  fractions.clear();
  seg.OnWord = [&](TTmBaseSegment&, TTmWord&, double f) {
    fractions.push_back(f);
    return false;  // ignored for the last word
  };
  seg.SetText(u"single");
  EXPECT_EQ(seg.Stems(), (std::vector<WideString>{u"singl"}));
  // No separator follows the only word, so the fraction is 6 of 6. The split counts as complete
  // despite the false, and the stem list is replaced.
  EXPECT_EQ(fractions, (std::vector<double>{1.0}));
}

TEST(Segment, SeparatorListAndCharacterSets) {
  TTmSeparators defaults;
  TTmSegment::FillDefaultSeparators(defaults);
  EXPECT_EQ(defaults.Count(), 85);  // 86 listed, U+00AD twice
  // Characters that stay inside words, among them digits, letters, the no-break space and signs
  // such as $ and +. A failure prints the character's code.
  for (WideChar c : std::u16string_view(u"$+<=>^`~09aZ\u00A0\u00E9\u2015\u202A\u202F\u2047"))
    EXPECT_FALSE(defaults.IsSeparator(c)) << int(c);
  for (WideChar c : std::u16string_view(u"\t\n\r !\"#%&'()*,-./:;?@[\\]_{|}\u00A1\u00AD\u00BF\u2016\u2029\u2030\u2046"))
    EXPECT_TRUE(defaults.IsSeparator(c)) << int(c);

  // A given list is used as it is.
  TTmSeparators commas;
  // With the comma as the only separator, the space no longer splits, and "save file" stays one
  // word.
  commas.Add(u',');
  TTmSegment seg(nullptr, std::make_shared<TTmEnglishStemmer>(), &commas, nullptr);
  seg.SetText(u"save file,open");
  EXPECT_EQ(WordsOf(seg), (std::vector<WideString>{u"save file", u"open"}));

  auto en = TWCharSetFactory::CreateCharSet("en");
  EXPECT_EQ(en->Chars().size(), 26u);
  EXPECT_TRUE(en->Contains(u'Q'));
  EXPECT_FALSE(en->Contains(u'\u00E9'));
  auto other = TWCharSetFactory::CreateCharSet("en_US");
  // The name en_US does not select the 26 letters of "en"; the set holds a single zero character
  // instead.
  EXPECT_EQ(other->Chars(), (std::vector<WideChar>{0}));
  TWCharSet set;
  set.Add(u'b');
  set.Add(u'a');
  set.Add(u'b');
  // Added as b, a, b, the characters come back sorted and with the repeat dropped.
  EXPECT_EQ(set.Chars(), (std::vector<WideChar>{u'a', u'b'}));
}

}  // namespace
}  // namespace gs
