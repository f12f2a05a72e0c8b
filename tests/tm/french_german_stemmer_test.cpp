// The French and German stemmers over their example words.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "foundation/char_utils.h"
#include "foundation/file_utils.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "tm/engine/words.h"
#include "tm/engine/french_stemmer.h"
#include "tm/engine/german_stemmer.h"

#ifdef GS_HAVE_LIBSTEMMER
#include <libstemmer.h>
#endif

namespace gs {
namespace {

// Both members point at string literals, so a table of cases owns nothing. An empty stem is the
// expected result for a word outside the stemmer's alphabet.
struct StemCase {
  const char16_t* word;
  const char16_t* stem;
};

// Sends the cases through one stemmer object in table order, so anything it carried over from an
// earlier word would spoil a later row. EXPECT instead of ASSERT lets the rows after a mismatch
// still run.
void ExpectStems(ITmStemmer& stemmer, std::initializer_list<StemCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.word));
    EXPECT_EQ(stemmer.Stem(c.word), c.stem);
  }
}

// The longest ending does not simply win: "finissions" loses "issions" and gives "fin", while
// "mangeassions" loses only "ions".
TEST(FrenchStemmer, ExampleStems) {
  TTmFrenchStemmer s;
  EXPECT_EQ(s.GetLanguage(), "fr");
  ExpectStems(s, {
                     {u"continu", u"continu"},
                     {u"continua", u"continu"},
                     {u"continuait", u"continu"},
                     {u"continuant", u"continu"},
                     {u"continuation", u"continu"},
                     {u"continuer", u"continu"},
                     {u"continuit\u00E9", u"continu"},
                     {u"continuellement", u"continuel"},
                     {u"g\u00E9n\u00E9ralement", u"g\u00E9n\u00E9ral"},
                     {u"ch\u00E2timents", u"ch\u00E2t"},
                     {u"majestueusement", u"majestu"},
                     {u"nationalit\u00E9", u"national"},
                     {u"finissions", u"fin"},
                     {u"joyeux", u"joyeux"},
                     {u"ballon", u"ballon"},
                     {u"yeux", u"yeux"},
                     // "iez" and "ions" are tried before the "assiez" list.
                     {u"mangeassions", u"mangeass"},
                     {u"mangeassiez", u"mangeass"},
                     // Lower-cased first; outside the alphabet: no stem.
                     {u"CONTINUER", u"continu"},
                     {u"c\u0153ur", u""},
                     {u"\u00E6gide", u""},
                     {u"a", u"a"},
                     {u"\u00E0", u"\u00E0"},
                 });
}

// In "häuser" the "er" goes and the umlaut is folded, giving "haus"; in "straße" the "ß" becomes
// "ss" before the final "e" goes. The ending alone does not decide: "bauer" loses its "er", "aber"
// keeps it.
TEST(GermanStemmer, ExampleStems) {
  TTmGermanStemmer s;
  EXPECT_EQ(s.GetLanguage(), "de");
  ExpectStems(s, {
                     {u"aufeinanderfolgenden", u"aufeinanderfolg"},
                     {u"kategorischen", u"kategor"},
                     {u"h\u00E4user", u"haus"},
                     {u"stra\u00DFe", u"strass"},
                     {u"Stra\u00DFe", u"strass"},
                     {u"best\u00E4ndigkeit", u"bestand"},
                     {u"abendlich", u"abend"},
                     {u"freundlichkeit", u"freundlich"},
                     {u"kirchen", u"kirch"},
                     {u"bauer", u"bau"},
                     {u"feuer", u"feu"},
                     {u"aber", u"aber"},
                     // Step 1 takes "en" after "niss" like after any letters.
                     {u"bed\u00FCrfnissen", u"bedurfniss"},
                     // One letter: unchanged, but the postlude still runs.
                     {u"\u00E4", u"a"},
                     {u"e", u"e"},
                     {u"caf\u00E9", u""},
                 });
}

#ifdef GS_HAVE_LIBSTEMMER

// The words of the German translations in the system's message catalogues.
std::set<WideString> GermanCatalogueWords(std::size_t maxCatalogues) {
  // A set, so a word that occurs in many catalogues is compared once.
  std::set<WideString> words;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // With the error code a system without this directory yields an empty range instead of an
  // exception, and the caller then skips.
  for (const auto& e : std::filesystem::directory_iterator("/usr/share/locale/de/LC_MESSAGES", ec))
    if (e.path().extension() == ".mo") files.push_back(e.path());
  // Directory order is unspecified; sorting before the cut picks the same catalogues on each run.
  std::sort(files.begin(), files.end());
  if (files.size() > maxCatalogues) files.resize(maxCatalogues);
  // Serves only to split text into words, so the comparison runs on words as the engine cuts them.
  TTmSegment seg(nullptr, nullptr, nullptr, nullptr);
  for (const auto& f : files) {
    TProcessResult r = ExecuteProcess("msgunfmt", {f.string()}, "", rpWait, true);
    // A catalogue that cannot be unpacked adds nothing. Without msgunfmt the set stays empty.
    if (!r.started || r.exitCode != 0) continue;
    std::size_t pos = 0;
    const std::string& po = r.standardOutput;
    while ((pos = po.find("msgstr", pos)) != std::string::npos) {
      // Takes the string on the msgstr line itself, up to a quote that ends the line. A text
      // spread over several lines starts with "" there and gives no words. The plural forms,
      // "msgstr[0]" and so on, match as well.
      const std::size_t open = po.find('"', pos), close = po.find("\"\n", open + 1);
      if (open == std::string::npos || close == std::string::npos) break;
      seg.SetText(Utf8ToWide(po.substr(open + 1, close - open - 1)));
      for (int i = 0; i < seg.WordCount(); ++i) words.insert(seg.WordText(i));
      // Moves past this entry; from the old position the same msgstr would be found again without
      // end.
      pos = close;
    }
  }
  return words;
}

TEST(GermanStemmer, CatalogueWordsAgreeWithSnowballButAfterNiss) {
  const std::set<WideString> words = GermanCatalogueWords(40);
  if (words.size() < 1000) GTEST_SKIP() << "too few German catalogue words (msgunfmt, /usr/share/locale/de)";
  // Freed by hand below. The checks inside the loop are non-fatal, so the delete is reached.
  sb_stemmer* german = sb_stemmer_new("german", "UTF_8");
  ASSERT_NE(german, nullptr);
  TTmGermanStemmer stemmer;
  int compared = 0, niss = 0, unexplained = 0;
  for (const WideString& word : words) {
    const WideString ours = stemmer.Stem(word);
    if (ours.empty()) continue;  // outside the alphabet
    ++compared;
    // Snowball gets the word lower-cased the way the stemmer lower-cases it.
    WideString lower = word;
    for (auto& c : lower) c = LowCaseChar(c);
    const std::string in = WideToUtf8(lower);
    // The result buffer belongs to the Snowball stemmer and is reused by its next call, so it is
    // copied at once, with the length asked for after stemming.
    const sb_symbol* r = sb_stemmer_stem(german, reinterpret_cast<const sb_symbol*>(in.data()), static_cast<int>(in.size()));
    const WideString theirs = Utf8ToWide(std::string(reinterpret_cast<const char*>(r), static_cast<std::size_t>(sb_stemmer_length(german))));
    if (ours == theirs) continue;
    // The one kind of difference: after "niss" Snowball also takes the
    // second 's' ("ergebnissen": ergebniss against ergebnis).
    if (ours.size() >= 4 && ours.compare(ours.size() - 4, 4, u"niss") == 0 && theirs == ours.substr(0, ours.size() - 1)) {
      ++niss;
    } else if (++unexplained <= 20) {
      // Prints the first 20 differences; counting goes on, so the check after the loop reports the
      // full number.
      ADD_FAILURE() << in << ": ours " << WideToUtf8(ours) << ", Snowball " << WideToUtf8(theirs);
    }
  }
  sb_stemmer_delete(german);
  EXPECT_EQ(unexplained, 0);
  // Without this a stemmer that returned an empty stem for nearly every word would pass, since
  // those words are skipped.
  EXPECT_GT(compared, 1000);
}

#endif

}  // namespace
}  // namespace gs
