// The English stemmer: the example stems, and a run over a real word list
// compared with Snowball's Porter stemmer.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "platform/unicode.h"
#include "tm/engine/english_stemmer.h"

#ifdef GS_HAVE_LIBSTEMMER
#include <libstemmer.h>
#endif

namespace gs {
namespace {

struct EnglishStemCase {
  const char16_t* word;
  const char16_t* stem;
};

TEST(EnglishStemmer, ExampleStems) {
  const EnglishStemCase cases[] = {
      {u"caresses", u"caress"}, {u"ponies", u"poni"},       {u"cats", u"cat"},          {u"feed", u"feed"},
      {u"agreed", u"agre"},     {u"plastered", u"plaster"}, {u"motoring", u"motor"},    {u"hopping", u"hop"},
      {u"filing", u"file"},     {u"happy", u"happi"},       {u"relational", u"relat"},  {u"conditional", u"condit"},
      {u"triplicate", u"triplic"}, {u"revival", u"reviv"},  {u"adoption", u"adopt"},    {u"controll", u"control"},
      {u"roll", u"roll"},       {u"analogi", u"analog"},    {u"generalizations", u"gener"},
      {u"oscillators", u"oscil"},
      // Two-letter words are stemmed, a one-letter word comes back as it is.
      {u"is", u"i"},            {u"a", u"a"},               {u"s", u"s"},
      // No letter before "ion": the ending stays.
      {u"ion", u"ion"},
      // Lower-cased first.
      {u"Running", u"run"},     {u"RUNNING", u"run"},
      // Anything outside a..z gives no stem.
      {u"don't", u""},          {u"file2", u""},            {u"caf\u00E9", u""},        {u"na\u00EFve", u""},
      {u"", u""},
  };
  TTmEnglishStemmer stemmer;
  EXPECT_EQ(stemmer.GetLanguage(), "en");
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.word));
    EXPECT_EQ(stemmer.Stem(c.word), c.stem);
  }
}

#ifdef GS_HAVE_LIBSTEMMER

// The kinds of difference from Snowball's Porter stemmer this stemmer has:
enum class Difference {
  // Step 2 has the extra rule "logi" -> "log" (Snowball keeps "logi").
  kLogiRule,
  // A one-letter word comes back unchanged (Snowball strips a lone 's').
  kOneLetterWord,
  // After "-ed"/"-ing" every double consonant but l, s, z loses a letter,
  // as the published rule says; Snowball undoes only bb, dd, ff, gg, mm,
  // nn, pp, rr and tt ("grokking": grok against grokk).
  kUndoubledConsonant,
};

bool Explains(const std::string& word, const std::string& ours, const std::string& theirs, Difference& kind) {
  auto endsWith = [](const std::string& s, const std::string& e) {
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
  };
  if (endsWith(theirs, "logi") && ours == theirs.substr(0, theirs.size() - 1)) {
    kind = Difference::kLogiRule;
    return true;
  }
  if (word.size() == 1 && ours == word) {
    kind = Difference::kOneLetterWord;
    return true;
  }
  if (theirs.size() >= 2 && ours == theirs.substr(0, theirs.size() - 1) && theirs.back() == theirs[theirs.size() - 2] &&
      std::string("bdfgmnprtlsz").find(theirs.back()) == std::string::npos &&
      (endsWith(word, "ed") || endsWith(word, "ing"))) {
    kind = Difference::kUndoubledConsonant;
    return true;
  }
  return false;
}

TEST(EnglishStemmer, DictionaryAgreesWithSnowballPorterButForTheKnownDeviations) {
  const char* path = "/usr/share/dict/american-english";
  std::ifstream in(path);
  if (!in) GTEST_SKIP() << path << " is missing (package wamerican)";
  sb_stemmer* porter = sb_stemmer_new("porter", "UTF_8");
  ASSERT_NE(porter, nullptr);

  TTmEnglishStemmer stemmer;
  std::map<Difference, int> kinds;
  int compared = 0, outside = 0, unexplained = 0;
  std::string line;
  while (std::getline(in, line)) {
    const WideString stem = stemmer.Stem(Utf8ToWide(line));
    std::string lower;
    bool plain = !line.empty();
    for (char c : line) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      if (c < 'a' || c > 'z') plain = false;
      lower += c;
    }
    if (!plain) {
      // Apostrophes, accented letters: no stem at all.
      ++outside;
      EXPECT_EQ(stem, u"") << line;
      continue;
    }
    ++compared;
    const sb_symbol* r = sb_stemmer_stem(porter, reinterpret_cast<const sb_symbol*>(lower.data()),
                                         static_cast<int>(lower.size()));
    const std::string theirs(reinterpret_cast<const char*>(r), static_cast<std::size_t>(sb_stemmer_length(porter)));
    const std::string ours = WideToUtf8(stem);
    if (ours == theirs) continue;
    Difference kind;
    if (Explains(lower, ours, theirs, kind)) {
      ++kinds[kind];
    } else if (++unexplained <= 20) {
      ADD_FAILURE() << lower << ": ours " << ours << ", Snowball " << theirs;
    }
  }
  sb_stemmer_delete(porter);
  EXPECT_EQ(unexplained, 0);
  EXPECT_GT(compared, 50000);
  EXPECT_GT(outside, 10000);
  // Every kind shows up in the list, so none of them is dead.
  EXPECT_GT(kinds[Difference::kLogiRule], 50);
  EXPECT_GT(kinds[Difference::kOneLetterWord], 0);
  EXPECT_GT(kinds[Difference::kUndoubledConsonant], 0);
}

#endif

}  // namespace
}  // namespace gs
