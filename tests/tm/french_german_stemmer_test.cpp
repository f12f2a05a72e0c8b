// The French and German stemmers over their example words.
#include <gtest/gtest.h>

#include "platform/unicode.h"
#include "tm/engine/french_stemmer.h"
#include "tm/engine/german_stemmer.h"

namespace gs {
namespace {

struct StemCase {
  const char16_t* word;
  const char16_t* stem;
};

void ExpectStems(ITmStemmer& stemmer, std::initializer_list<StemCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.word));
    EXPECT_EQ(stemmer.Stem(c.word), c.stem);
  }
}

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

}  // namespace
}  // namespace gs
