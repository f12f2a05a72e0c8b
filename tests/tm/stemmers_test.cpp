// The stemmer base, the block list, the neutral stemmer and the factory.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tm/engine/english_stemmer.h"
#include "tm/engine/french_stemmer.h"
#include "tm/engine/german_stemmer.h"
#include "tm/engine/stemmers.h"

namespace gs {
namespace {

TEST(StemmerFactory, PicksTheStemmerByTheFirstTwoLettersOfTheLocale) {
  // Fills the shared factory before the lookups; a language that is not registered falls back to
  // the neutral stemmer, as "es_ES" does below.
  RegisterLanguageStemmers();
  auto& factory = TTmStemmerFactory::Instance();
  struct Case {
    const char* locale;
    const char* language;
    bool neutral;
  } cases[] = {{"en_US", "en", false}, {"en", "en", false}, {"fr_CA", "fr", false}, {"de_AT", "de", false},
               {"es_ES", "es", true},  {"EN_US", "EN", true}, {"x", "x", true}};
  // The code is the first two characters, taken as they stand: "fr_CA" gives "fr", and "x" stays
  // "x". Case counts in the lookup, so "EN_US" looks for "EN", misses the stemmer under "en" and
  // ends up neutral.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    TTmStemmerRef s = factory.CreateStemmer(c.locale);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetLanguage(), c.language);
    EXPECT_EQ(dynamic_cast<TTmNeutralStemmer*>(s.get()) != nullptr, c.neutral);
  }
  EXPECT_TRUE(dynamic_cast<TTmEnglishStemmer*>(factory.CreateStemmer("en_GB").get()));
  EXPECT_TRUE(dynamic_cast<TTmFrenchStemmer*>(factory.CreateStemmer("fr").get()));
  EXPECT_TRUE(dynamic_cast<TTmGermanStemmer*>(factory.CreateStemmer("de_DE").get()));
}

TEST(StemmerFactory, NeutralStemmerGivesNoStems) {
  TTmStemmerRef s = TTmStemmerFactory::Instance().CreateStemmer("es_ES");
  EXPECT_EQ(s->GetLanguage(), "es");
  EXPECT_EQ(s->Stem(u"casa"), u"");
  EXPECT_EQ(s->Stem(u""), u"");
}

// A stemmer whose results show how they came about. GetResult puts the first Length characters of
// Word in brackets, so "[]" means an empty result from GetResult, while "" means Stem answered
// without it.
class FakeStemmer : public TTmStemmer {
 public:
  explicit FakeStemmer(AnsiString language, bool fail = false) : fail_(fail) {
    Language = std::move(language);
    // Called from this constructor, where the override of Init is already in effect; during the
    // base constructor it would not be.
    Init();
  }

 protected:
  void Init() override { SetAlphabet(u"abc"); }
  WideString GetResult() const override { return u"[" + Word.substr(0, static_cast<std::size_t>(Length)) + u"]"; }
  void DoStem() override {
    if (fail_) throw std::runtime_error("broken");
    Truncate(1);
  }

 private:
  bool fail_;
};

TEST(StemmerFactory, FirstRegistrationOfALanguageStays) {
  // A factory of its own, so the made-up codes stay out of the shared instance.
  TTmStemmerFactory factory;
  factory.RegisterStemmer("xx", [] { return TTmStemmerRef(std::make_shared<FakeStemmer>("first")); });
  factory.RegisterStemmer("yy", [] { return TTmStemmerRef(std::make_shared<FakeStemmer>("other")); });
  factory.RegisterStemmer("xx", [] { return TTmStemmerRef(std::make_shared<FakeStemmer>("second")); });
  // The fake reports the name given to its constructor, not the code it is registered under, which
  // tells the creator that ran.
  EXPECT_EQ(factory.CreateStemmer("xx_XX")->GetLanguage(), "first");
  std::vector<AnsiString> languages;
  factory.EnumerateLanguages(languages);
  EXPECT_EQ(languages, (std::vector<AnsiString>{"xx", "yy"}));
  EXPECT_FALSE(factory.FindStemmerClass("x"));
  EXPECT_FALSE(factory.FindStemmerClass("XX"));

  RegisterLanguageStemmers();
  RegisterLanguageStemmers();
  languages.clear();
  TTmStemmerFactory::Instance().EnumerateLanguages(languages);
  EXPECT_EQ(std::count(languages.begin(), languages.end(), "en"), 1);
}

TEST(StemmerBase, LowerCasesChecksTheAlphabetAndSwallowsAFailingStep) {
  FakeStemmer ok("t");
  // "ABC" becomes "abc", and DoStem cuts one character off, leaving Length 2. The lower-casing
  // belongs to Stem: IsInAlphabet takes the character as it is and refuses 'A'.
  EXPECT_EQ(ok.Stem(u"ABC"), u"[ab]");
  EXPECT_EQ(ok.Stem(u"abd"), u"");  // 'd' is outside the alphabet
  EXPECT_TRUE(ok.IsInAlphabet(u'a'));
  EXPECT_FALSE(ok.IsInAlphabet(u'A'));
  FakeStemmer broken("t", true);
  EXPECT_EQ(broken.Stem(u"abc"), u"[]");  // the result with Length 0
}

TEST(BlockList, ThresholdDecidesBetweenPlainWordsAndCounts) {
  TBlockList counted(nullptr, 3);
  // With threshold 3 a count of 5 blocks and a count of 2 does not. The items come back in sorted
  // order, not in the order of adding.
  counted.Add(u"the", 5);
  counted.Add(u"of", 2);
  EXPECT_TRUE(counted.IsBlocked(u"the"));
  EXPECT_FALSE(counted.IsBlocked(u"of"));
  EXPECT_FALSE(counted.IsBlocked(u"and"));
  EXPECT_EQ(counted.Items(), (std::vector<WideString>{u"of=2", u"the=5"}));

  TBlockList plain(nullptr, -1);
  // At threshold -1 the count is dropped, so the second Add of the same word leaves one item.
  plain.Add(u"the", 7);
  plain.Add(u"the", 1);
  EXPECT_EQ(plain.Items(), (std::vector<WideString>{u"the"}));
  EXPECT_TRUE(plain.IsBlocked(u"the"));
  EXPECT_FALSE(plain.IsBlocked(u"then"));

  // A fresh stemmer's list (Threshold 0, empty) blocks nothing.
  TBlockList empty;
  EXPECT_FALSE(empty.IsBlocked(u"the"));

  // Items made from source strings; names compare ignoring case.
  std::vector<WideString> rows{u"Über=9", u"a=0"};
  TBlockList fromRows(&rows, 0);
  EXPECT_TRUE(fromRows.IsBlocked(u"über"));
  EXPECT_FALSE(fromRows.IsBlocked(u"a"));

  // Of two counts of one word the first item decides; a plain word in a
  // counted list has no count and blocks nothing, and a counted item in a
  // plain list is no plain word.
  std::vector<WideString> twice{u"the=7", u"the=1", u"of"};
  // The first item is meant after sorting: "the=1" stands before "the=7", and 1 is below 3, so the
  // word passes although its other count would block it.
  TBlockList counts(&twice, 3);
  EXPECT_FALSE(counts.IsBlocked(u"the"));
  EXPECT_FALSE(counts.IsBlocked(u"of"));
  TBlockList plainRows(&twice, -1);
  EXPECT_TRUE(plainRows.IsBlocked(u"OF"));
  EXPECT_FALSE(plainRows.IsBlocked(u"the"));
}

TEST(BlockList, BlockedWordGetsAnEmptyStem) {
  TTmEnglishStemmer s;
  EXPECT_EQ(s.Stem(u"running"), u"run");
  auto list = std::make_unique<TBlockList>(nullptr, -1);
  list->Add(u"running", 0);
  // The stemmer takes ownership of the list. The word itself is looked up, not its stem: "Running"
  // is blocked in spite of its capital, while "runs", which has the same stem, still gives "run".
  s.SetBlockList(std::move(list));
  EXPECT_EQ(s.Stem(u"Running"), u"");
  EXPECT_EQ(s.Stem(u"runs"), u"run");
}

}  // namespace
}  // namespace gs
