// Looking texts up and adding and deleting content in a memory, on each
// engine a memory can live on.
#include <gtest/gtest.h>

#include <functional>

#include <set>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

#include "platform/sqlite_engine.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "db/sqlite_provider.h"
#include "tm/engine/correlator.h"
#include "tm/engine/stem_map.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/tm_database.h"
#include "tm/engine/words.h"
#include "tm/tm_catalogue.h"
#include "tm/tm_engines.h"
#include "tools/event_waits.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

struct TFound {
  WideString source, translation;
  double score;
};

class ContentTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    RegisterLanguageStemmers();
    SetUserInterface(&ui_);
    std::string why;
    if (!Fresh(&why)) GTEST_SKIP() << why;
  }
  // A new empty database (and folder) for the next memory.
  bool Fresh(std::string* why) {
    folder_ = testing_tools::MakeUniqueTestDir("tm-content-");
    db_ = tm_test::EngineDatabase(GetParam(), folder_, why);
    return db_ != nullptr;
  }
  void TearDown() override { SetUserInterface(nullptr); }

  // A fuzzy memory, with the stem map or through the stem tables.
  void Open(bool mapped) {
    tm_ = CreateTranslationMemory("en", nullptr, *db_, tmoFuzzy, true);
    ASSERT_TRUE(tm_);
    tm_->SetOnError([this](IGsTranslationMemory&, const WideString& m) { errors_.push_back(m); });
    tm_->SetProperty("Threshold", TGsValue::Integer(200));
    if (mapped) tm_->SetProperty("MapName", TGsValue::Wide(Utf8ToWide((folder_ / "m.tmm").string())));
    ASSERT_TRUE(tm_test::LogIn(*tm_));
    WaitForMap();
    document_ = tm_->AddDocument(u"setup.rc", "en", u"", 0);
    ASSERT_TRUE(document_);
  }

  // An unmapped memory whose matches the given correlator rates.
  void OpenScoredBy(std::shared_ptr<ITmCorrelator> correlator) {
    tm_ = CreateTranslationMemory("en", std::move(correlator), *db_, tmoFuzzy, true);
    ASSERT_TRUE(tm_);
    WideString n, p;
    ASSERT_TRUE(tm_->Login(n, p, false));
    document_ = tm_->AddDocument(u"setup.rc", "en", u"", 0);
  }
  void WaitForMap() {
    auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*tm_);
    testing_tools::WaitUntil([&] { return !engine.IsMapping(); });
  }
  void Add(const WideString& native, const WideString& translation, const AnsiString& language = "de") {
    ASSERT_TRUE(tm_->AddTranslation(native, translation, document_.get(), language, tmsQA, -1))
        << (errors_.empty() ? std::string() : WideToUtf8(errors_.back()));
  }
  std::vector<TFound> Lookup(const WideString& text, double minimum, bool bidirectional = false,
                             const AnsiString& target = "de") {
    std::vector<TFound> found;
    tm_->Translate(
        text, target, fmtPercentage, minimum, tmsInvalid, nullptr,
        [&](void*, IGsTranslationMemory&, const TTmSegmentObject& s, const TTmSegmentObject& t, double score) {
          found.push_back({s.SegmentDisplayText(), t.SegmentDisplayText(), score});
          return true;
        },
        bidirectional, false);
    return found;
  }
  int Rows(int table) { return tm_->Count(table, "", "", {}); }
  // A child process opens the memory, begins a batch of that size, adds
  // through add to the document "setup.rc" and ends without closing
  // anything, as a program killed in the middle would.
  void AddInDyingChild(int batchSize,
                       const std::function<bool(IGsTranslationMemory&, const TTmDocumentObject*)>& add) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto tm = CreateTranslationMemory("en", nullptr, *db_, tmoFuzzy, false);
      WideString n, p;
      if (!tm || !tm->Login(n, p, false)) _exit(2);
      auto document = tm->Find("TTmDocumentObject", "NAME", {TGsValue::Wide(u"setup.rc")}, true);
      dynamic_cast<TDatabaseTranslationMemory&>(*tm).BeginBatch(batchSize);
      _exit(add(*tm, static_cast<const TTmDocumentObject*>(document.get())) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
  }

  TScriptedUserInterface ui_;
  fs::path folder_;
  std::unique_ptr<TGsDatabase> db_;
  TTmPtr tm_;
  std::unique_ptr<TTmDocumentObject> document_;
  std::vector<WideString> errors_;
};

TEST_P(ContentTest, ARealCatalogueFillsTheMemoryOnce) {
  if (tm_test::IsRemoteEngine(GetParam())) GTEST_SKIP() << "the remote server keeps its tables to itself";
  tm_test::TPairs pairs = tm_test::CataloguePairs("/usr/share/locale/de/LC_MESSAGES/coreutils.mo");
  if (pairs.empty()) GTEST_SKIP() << "msgunfmt or the coreutils catalogue is missing";
  // A server takes a round trip per row: a part of the catalogue keeps the
  // run short there.
  if (std::string(GetParam()) != "Local" && pairs.size() > 400) pairs.resize(400);
  Open(false);
  // Texts whose stem key is longer than a short text are refused with the
  // message and leave nothing behind.
  auto fill = [&] {
    int refused = 0;
    for (const auto& [native, translation] : pairs)
      if (!tm_->AddTranslation(native, translation, document_.get(), "de", tmsQA, -1)) {
        ++refused;
        EXPECT_NE(errors_.back().find(u"too long stem"), WideString::npos) << WideToUtf8(errors_.back());
      }
    return refused;
  };
  const int refused = fill();
  EXPECT_LT(refused, static_cast<int>(pairs.size()) / 10);
  const int segments = Rows(tiSegment), stems = Rows(tiStem), links = Rows(tiSegmentLink);
  EXPECT_GE(segments, static_cast<int>(pairs.size()) - refused);
  EXPECT_GT(stems, 100);
  EXPECT_EQ(fill(), refused);
  errors_.clear();
  EXPECT_EQ(Rows(tiSegment), segments);
  EXPECT_EQ(Rows(tiStem), stems);
  EXPECT_EQ(Rows(tiSegmentLink), links);
  // Every pair is found again exactly.
  int exact = 0, asked = 0;
  for (std::size_t i = 0; i < pairs.size(); i += 37) {
    const auto found = Lookup(pairs[i].first, 1.0);
    ++asked;
    exact += !found.empty() && found[0].score == 1.0;
  }
  EXPECT_GE(exact, asked * 9 / 10);
  EXPECT_TRUE(errors_.empty());
}

TEST_P(ContentTest, ExactCaseHotkeyAndBidirectionalSimilarities) {
  Open(false);
  Add(u"Open the file", u"Datei \u00f6ffnen");
  Add(u"&Save", u"&Speichern");
  struct Case {
    const char16_t* text;
    double minimum;
    bool bidirectional;
    double score;  // 0: nothing
  } cases[] = {
      {u"Open the file", 1.0, false, 1.0},
      {u"  Open the file ", 1.0, false, 1.0},
      {u"OPEN THE FILE", 1.0, false, 1.0},
      {u"Save", 1.0, false, 0},     // the hotkey is part of the exact key
      {u"Save", 0.7, false, 0.99},  // found fuzzily, differing only by the marker
      {u"&Save", 1.0, false, 1.0},
      {u"Something else entirely", 0.7, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    const auto found = Lookup(c.text, c.minimum, c.bidirectional);
    if (c.score == 0) {
      EXPECT_TRUE(found.empty());
      continue;
    }
    ASSERT_FALSE(found.empty());
    EXPECT_DOUBLE_EQ(found[0].score, c.score);
  }
  EXPECT_EQ(Lookup(u"Open the file", 1.0)[0].translation, u"Datei \u00f6ffnen");
  // The source from its translation: the memory's language is the
  // translation's, and the text is found among stored translations.
  tm_->SetLanguage("de");
  EXPECT_TRUE(Lookup(u"Datei \u00f6ffnen", 1.0, false, "en").empty());
  // (The collector keeps only matches at the minimum, so 0.99 needs one below.)
  const auto back = Lookup(u"Datei \u00f6ffnen", 0.9, true, "en");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_DOUBLE_EQ(back[0].score, 0.99);
  EXPECT_EQ(back[0].translation, u"Open the file");
}

// Natives spelt otherwise are pairs of their own, and each spelling finds
// its own pair first; another spelling alone is still found.
TEST_P(ContentTest, EachSpellingOfANativeKeepsAndFindsItsOwnPair) {
  Open(false);
  Add(u"BLOCKS", u"BL\u00d6CKE");
  Add(u"blocks", u"Bl\u00f6cke");
  Add(u"Invalid number", u"Ung\u00fcltige Zahl");
  for (const auto& [text, translation] :
       std::vector<std::pair<WideString, WideString>>{{u"blocks", u"Bl\u00f6cke"}, {u"BLOCKS", u"BL\u00d6CKE"}}) {
    SCOPED_TRACE(WideToUtf8(text));
    const auto found = Lookup(text, 1.0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].source, text);
    EXPECT_EQ(found[0].translation, translation);
  }
  const auto other = Lookup(u"invalid number", 1.0);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].source, u"Invalid number");
}

// The fuzzy pass reads its candidates into one object: a candidate without
// a hotkey must not show the one read before.
TEST_P(ContentTest, ACandidateShowsOnlyItsOwnHotkey) {
  Open(false);
  Add(u"&Print the document", u"Dokument &drucken");
  Add(u"Print the documents", u"Dokumente drucken");
  const auto found = Lookup(u"Print the documents now", 0.5);
  std::set<WideString> sources;
  for (const TFound& f : found) sources.insert(f.source);
  EXPECT_EQ(sources, (std::set<WideString>{u"&Print the document", u"Print the documents"}));
}

// Without the map the candidates are the sets the stem rules let through:
// at 0.75 a text of five stems needs four in common and takes sets of at
// most six stems (Round(5 x 1.25)). A correlator that rates every pair 1
// shows the candidates as they are. What is added between lookups is found.
class TEveryPairAlike : public ITmCorrelator {
 public:
  double Correlate(const WideString&, const WideString&) override { return 1.0; }
};

TEST_P(ContentTest, UnmappedCandidatesKeepToTheStemRules) {
  if (tm_test::IsRemoteEngine(GetParam())) GTEST_SKIP() << "the remote server rates matches with its own correlator";
  OpenScoredBy(std::make_shared<TEveryPairAlike>());
  ASSERT_TRUE(document_);
  Add(u"Cannot open the file %s", u"Datei %s kann nicht ge\u00f6ffnet werden");       // 5 of 5
  Add(u"Cannot save the file %s", u"Datei %s kann nicht gespeichert werden");          // 4 of 5
  Add(u"Cannot open the file %s now", u"Datei %s kann jetzt nicht ge\u00f6ffnet werden");  // 5, 6 stems
  Add(u"Cannot print the page %s", u"Seite %s kann nicht gedruckt werden");            // 3 of 5
  Add(u"Cannot open the file %s for reading today", u"Heute nicht lesbar: %s");        // 8 stems
  // "s" is frequent: no set shares only it and is read for it.
  for (int i = 0; i < 30; ++i)
    Add(u"Value " + Utf8ToWide(std::to_string(i)) + u" of %s", u"Wert " + Utf8ToWide(std::to_string(i)));
  auto sources = [&](const WideString& text) {
    std::set<WideString> found;
    for (const TFound& f : Lookup(text, 0.75)) found.insert(f.source);
    return found;
  };
  EXPECT_EQ(sources(u"Cannot open the files %s"),
            (std::set<WideString>{u"Cannot open the file %s", u"Cannot save the file %s", u"Cannot open the file %s now"}));
  Add(u"Cannot open files %s", u"Dateien %s lassen sich nicht \u00f6ffnen");         // 4 of 5
  EXPECT_TRUE(sources(u"Cannot open the files %s").count(u"Cannot open files %s"));
}

// Many sets over few stems, common ones in most sets and rare ones in a
// few, as real texts are: each stem's list of sets is long and the lists
// share most of their sets, so the candidates a lookup gathers from them
// are exactly the sets the stem rules keep, whichever lists hold them.
TEST_P(ContentTest, UnmappedCandidatesOfLongStemListsAreExactlyThoseOfTheRules) {
  if (tm_test::IsRemoteEngine(GetParam())) GTEST_SKIP() << "the remote server rates matches with its own correlator";
  OpenScoredBy(std::make_shared<TEveryPairAlike>());
  ASSERT_TRUE(document_);
  const std::vector<WideString> words = {u"kalo", u"mitu", u"vorn", u"drapel", u"sunek", u"quimbo",
                                         u"zetra", u"hulam", u"ferox", u"jandu", u"polyt", u"wixen"};
  std::mt19937 random(7);
  // Word k is picked about twice as often as word 2k + 1; a text holds each
  // word once.
  std::discrete_distribution<std::size_t> pick({24, 16, 12, 8, 6, 5, 4, 3, 2, 2, 1, 1});
  std::uniform_int_distribution<int> length(3, 6);
  auto text = [&] {
    std::set<std::size_t> chosen;
    const std::size_t want = static_cast<std::size_t>(length(random));
    while (chosen.size() < want) chosen.insert(pick(random));
    std::vector<std::size_t> order(chosen.begin(), chosen.end());
    std::shuffle(order.begin(), order.end(), random);
    WideString t;
    for (std::size_t k : order) t += (t.empty() ? u"" : u" ") + words[k];
    return t;
  };
  TTmSegment segmenter(nullptr, TTmStemmerFactory::Instance().CreateStemmer("en"), nullptr, nullptr);
  auto stemsOf = [&](const WideString& t) {
    segmenter.SetText(u"");
    segmenter.SetText(t);
    return std::set<WideString>(segmenter.Stems().begin(), segmenter.Stems().end());
  };
  // A server takes a round trip per row: fewer texts keep the run short.
  const int count = std::string(GetParam()) == "Local" ? 600 : 250;
  std::map<WideString, std::set<WideString>> stored;
  for (int i = 0; i < count; ++i) {
    const WideString t = text();
    if (stored.emplace(t, stemsOf(t)).second) Add(t, u"DE " + t);
  }
  for (int q = 0; q < 40; ++q) {
    const WideString query = text();
    SCOPED_TRACE(WideToUtf8(query));
    const std::set<WideString> stems = stemsOf(query);
    // Three stems or more: the count of common stems alone decides.
    ASSERT_GE(stems.size(), 3u);
    const int k = static_cast<int>(stems.size());
    const int minCommon = static_cast<int>(std::nearbyint(k * 0.75));
    const int maxStems = static_cast<int>(std::nearbyint(k * 1.25));
    std::set<WideString> expected;
    for (const auto& [t, theirs] : stored) {
      int common = 0;
      for (const WideString& st : stems) common += static_cast<int>(theirs.count(st));
      if (common >= minCommon && static_cast<int>(theirs.size()) <= maxStems) expected.insert(t);
    }
    std::set<WideString> found;
    for (const TFound& f : Lookup(query, 0.75)) found.insert(f.source);
    EXPECT_EQ(found, expected);
  }
}

// A set's texts read for one lookup serve the next ones: a text the first
// minimum dropped is found at a lower one, and a text added to a set read
// before is found too.
TEST_P(ContentTest, UnmappedCandidatesReadBeforeAreScoredAgainAndKeepUpWithNewTexts) {
  if (tm_test::IsRemoteEngine(GetParam())) GTEST_SKIP() << "the remote server rates matches with its own correlator";
  OpenScoredBy(std::make_shared<TTmEditDistanceCorrelator>());
  ASSERT_TRUE(document_);
  const WideString spaced = u"Cannot open -- the -- file -- %s -- for -- writing";
  Add(spaced, u"Datei %s nicht schreibbar");
  auto sources = [&](const WideString& text, double minimum) {
    std::set<WideString> found;
    for (const TFound& f : Lookup(text, minimum)) found.insert(f.source);
    return found;
  };
  const WideString query = u"Cannot open the file %s for writing!";
  EXPECT_EQ(sources(query, 0.95), std::set<WideString>{});
  EXPECT_EQ(sources(query, 0.5), std::set<WideString>{spaced});
  // The same stems, so the same set as the text above.
  Add(u"Cannot open the file %s for writing.", u"Datei %s nicht schreibbar.");
  EXPECT_EQ(sources(query, 0.95), std::set<WideString>{u"Cannot open the file %s for writing."});
}

// A set that shares fewer stems than the count asks for is still a
// candidate when the stems it shares are most of the text's letters: a long
// word kept beside a short one changed is a near copy. A short word alone,
// or too many stems, is not enough.
TEST_P(ContentTest, UnmappedCandidatesSharingMostOfTheTextsLetters) {
  if (tm_test::IsRemoteEngine(GetParam())) GTEST_SKIP() << "the remote server rates matches with its own correlator";
  OpenScoredBy(std::make_shared<TEveryPairAlike>());
  ASSERT_TRUE(document_);
  Add(u"Synchronization of", u"Synchronisierung von");
  Add(u"Synchronization of the server", u"Synchronisierung des Servers");  // 4 stems, MaxStems 2
  Add(u"Printing on", u"Druck an");                                          // only "on"
  Add(u"Synchronization", u"Synchronisierung");
  auto sources = [&](const WideString& text, double minimum) {
    std::set<WideString> found;
    for (const TFound& f : Lookup(text, minimum)) found.insert(f.source);
    return found;
  };
  EXPECT_EQ(sources(u"Synchronization on", 0.75),
            (std::set<WideString>{u"Synchronization of", u"Synchronization"}));
  EXPECT_EQ(sources(u"Printing in", 0.75), std::set<WideString>{u"Printing on"});
  // "on" is a third of the letters of "Open on"; "server" alone of those of
  // its text, but the set has too many stems.
  EXPECT_EQ(sources(u"Open on", 0.75), std::set<WideString>{});
  EXPECT_EQ(sources(u"Server stopping", 0.75), std::set<WideString>{});
}

// A run of lookups reads the whole link table once, after which a lookup
// takes only the sets of the sizes its rules can accept: every rule (the
// count of common stems, MaxStems, the shared length of a short text) keeps
// the very candidates it kept while the links were read stem by stem.
TEST_P(ContentTest, UnmappedCandidatesStayTheSameOnceTheWholeLinkTableIsRead) {
  if (tm_test::IsRemoteEngine(GetParam())) GTEST_SKIP() << "the remote server rates matches with its own correlator";
  OpenScoredBy(std::make_shared<TEveryPairAlike>());
  ASSERT_TRUE(document_);
  for (const char16_t* text :
       {u"Synchronization of", u"Synchronization of the server", u"Printing on", u"Synchronization",
        u"Cannot open the file %s", u"Cannot save the file %s", u"Cannot open the file %s now",
        u"Cannot print the page %s", u"Cannot open the file %s for reading today", u"Open the file", u"Open file",
        u"Open the file on the server now", u"Print"})
    Add(text, u"DE " + WideString(text));
  const std::vector<WideString> queries = {
      u"Synchronization on", u"Printing in", u"Open on", u"Server stopping", u"Cannot open the files %s",
      u"Open the files", u"Print", u"Printing", u"Cannot open the file", u"Unknown words only", u"the"};
  auto sources = [&](const WideString& text) {
    std::set<WideString> found;
    for (const TFound& f : Lookup(text, 0.75)) found.insert(f.source);
    return found;
  };
  std::vector<std::set<WideString>> first;
  for (const WideString& q : queries) first.push_back(sources(q));
  EXPECT_EQ(first[0], (std::set<WideString>{u"Synchronization of", u"Synchronization"}));
  EXPECT_EQ(first[4], (std::set<WideString>{u"Cannot open the file %s", u"Cannot save the file %s",
                                            u"Cannot open the file %s now"}));
  // Enough rounds for the run to read the table; each round as the first.
  for (int round = 1; round < 4; ++round)
    for (std::size_t i = 0; i < queries.size(); ++i) {
      SCOPED_TRACE(WideToUtf8(queries[i]) + ", round " + std::to_string(round));
      EXPECT_EQ(sources(queries[i]), first[i]);
    }
  // A pair added ends the run: its set is found, by the links read anew.
  Add(u"Synchronization of all", u"Synchronisierung aller");
  EXPECT_TRUE(sources(u"Synchronization of all").count(u"Synchronization of all"));
}

// At the minimum of 1 only the exact passes run: a text equal to another
// native but for its case stays the other node's, found by the exact pass.
TEST_P(ContentTest, TheMinimumOfOneRunsNoFuzzyPass) {
  Open(false);
  Add(u"Open the file", u"Datei \u00f6ffnen");
  Add(u"OPEN THE FILE", u"DATEI \u00d6FFNEN");
  const auto found = Lookup(u"Open the file", 1.0, true);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].source, u"Open the file");
}

// A look-up's reads may share one read transaction; it ends with the
// look-up: a pair added after each look-up is seen at once through another
// connection to the memory, and a look-up while that connection holds the
// write lock still answers.
TEST_P(ContentTest, LookupsLeaveNothingOpenForOtherConnections) {
  if (std::string(GetParam()) != "Local") GTEST_SKIP() << "the embedded memory's own connections";
  Open(false);
  Add(u"Open the file", u"Datei \u00f6ffnen");
  auto otherDb = tm_test::EngineDatabase(GetParam(), folder_, nullptr);
  ASSERT_TRUE(otherDb);
  TTmPtr other = CreateTranslationMemory("en", nullptr, *otherDb, tmoFuzzy, true);
  ASSERT_TRUE(other);
  ASSERT_TRUE(tm_test::LogIn(*other));
  auto seenByOther = [&](const WideString& native) {
    int seen = 0;
    other->Translate(
        native, "de", fmtPercentage, 1.0, tmsInvalid, nullptr,
        [&](void*, IGsTranslationMemory&, const TTmSegmentObject&, const TTmSegmentObject&, double) {
          ++seen;
          return true;
        },
        false, false);
    return seen;
  };
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(Lookup(u"Open the file", 1.0).size(), 1u);
    const WideString native = u"Close window " + Utf8ToWide(std::to_string(round));
    Add(native, u"Fenster schlie\u00dfen");
    EXPECT_EQ(seenByOther(native), 1) << round;
  }
  // A connection of its own to hold the write lock with.
  auto writer = tm_test::EngineDatabase(GetParam(), folder_, nullptr);
  ASSERT_TRUE(writer && writer->Open());
  TGsTransactionPtr writing = writer->StartTransaction();
  ASSERT_TRUE(writing);
  EXPECT_EQ(Lookup(u"Close window 2", 1.0).size(), 1u);
  writer->Rollback(std::move(writing));
}

TEST_P(ContentTest, OneChangedWordIsFoundFuzzilyEveryChangedWordIsNot) {
  if (tm_test::IsRemoteEngine(GetParam())) GTEST_SKIP() << "the remote server keeps its stem map to itself";
  for (bool mapped : {true, false}) {
    SCOPED_TRACE(mapped ? "through the stem map" : "through the stem tables");
    tm_.reset();
    ASSERT_TRUE(Fresh(nullptr));
    Open(mapped);
    Add(u"Could not open the configuration file for writing", u"Konfigurationsdatei nicht schreibbar");
    Add(u"Printing the selected pages of the document", u"Drucken der Seiten");
    tm_->Disconnect(false);
    WideString n, p;
    ASSERT_TRUE(tm_->Login(n, p, false));  // the map is built from the stored links
    WaitForMap();
    if (mapped) {
      ASSERT_TRUE(tm_->GetDynamicMap());
    }
    const auto one = Lookup(u"Could not open the configuration file for reading", 0.7);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_GE(one[0].score, 0.7);
    EXPECT_LT(one[0].score, 1.0);
    EXPECT_EQ(one[0].translation, u"Konfigurationsdatei nicht schreibbar");
    EXPECT_TRUE(Lookup(u"Unable to save my new photographs anywhere", 0.7).empty());
    tm_.reset();
  }
}

// A pair added while the map is being built may come after the build has
// read the links: the map takes it once the build is over, and the map
// saved at the end holds it, so the next session finds the pair through it.
TEST_P(ContentTest, APairAddedWhileTheMapIsBuiltReachesTheSavedMap) {
  if (tm_test::IsRemoteEngine(GetParam())) GTEST_SKIP() << "the remote server keeps its stem map to itself";
  Open(true);
  Add(u"Printing the selected pages of the document", u"Drucken der Seiten");
  ITmDynamicMap* map = tm_->GetDynamicMap();
  ASSERT_NE(map, nullptr);
  // As seen by an addition while the build thread runs.
  map->SetState(kMapRebuild);
  Add(u"Could not open the configuration file for writing", u"Konfigurationsdatei nicht schreibbar");
  map->SetState(kMapReady);
  const WideString query = u"Could not open the configuration file for reading";
  ASSERT_EQ(Lookup(query, 0.7).size(), 1u);
  int setId = -1;
  tm_->Search(
      u"Could not open the configuration file for writing", fmtPercentage, 1.0, nullptr,
      [&](void*, IGsTranslationMemory&, const TTmSegmentObject& s, double, double) {
        setId = s.StemId;
        return true;
      },
      false, true);
  ASSERT_GE(setId, 0);
  EXPECT_NE(map->FindStemSet(setId), nullptr);

  tm_->Disconnect(false);
  WideString n, p;
  ASSERT_TRUE(tm_->Login(n, p, false));  // the saved map file is loaded
  WaitForMap();
  ASSERT_NE(tm_->GetDynamicMap(), nullptr);
  EXPECT_NE(tm_->GetDynamicMap()->FindStemSet(setId), nullptr);
  const auto found = Lookup(query, 0.7);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].translation, u"Konfigurationsdatei nicht schreibbar");
}

// Stems linked to more stem sets than Threshold seed no candidates, but a
// text whose shared stems are all of that kind is still found through the
// sets those stems have in common; Threshold 0 still finds nothing.
TEST_P(ContentTest, TextsSharingOnlyFrequentStemsAreFound) {
  if (tm_test::IsRemoteEngine(GetParam())) GTEST_SKIP() << "the remote server keeps its own lookup settings";
  Open(true);
  Add(u"printer paper jammed", u"Papierstau im Drucker");
  Add(u"printer offline", u"Drucker nicht bereit");
  Add(u"printer ready", u"Drucker bereit");
  Add(u"paper low", u"Papier fast leer");
  Add(u"paper empty", u"Papier leer");
  tm_->SetProperty("Threshold", TGsValue::Integer(2));  // printer and paper: three sets each
  const auto found = Lookup(u"printer paper stuck", 0.5);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].translation, u"Papierstau im Drucker");
  // A set with only one of them does not share enough stems.
  for (const auto& f : Lookup(u"printer paper stuck", 0.5)) EXPECT_NE(f.source, u"printer offline");
  tm_->SetProperty("Threshold", TGsValue::Integer(0));
  EXPECT_TRUE(Lookup(u"printer paper stuck", 0.5).empty());
}

TEST_P(ContentTest, TwoLanguagesShareOneNativeAndDocumentsLinkOnce) {
  if (tm_test::IsRemoteEngine(GetParam())) GTEST_SKIP() << "the remote server keeps its tables to itself";
  Open(false);
  Add(u"Cancel", u"Abbrechen", "de");
  Add(u"Cancel", u"Annuler", "fr");
  EXPECT_EQ(Rows(tiSegment), 3);
  EXPECT_EQ(Rows(tiSegmentLink), 3);
  auto other = tm_->AddDocument(u"other.rc", "en", u"", 0);
  ASSERT_TRUE(tm_->AddTranslation(u"Cancel", u"Abbrechen", other.get(), "de", tmsQA, -1));
  EXPECT_EQ(Rows(tiSegment), 3) << "only links are added";
  EXPECT_EQ(Rows(tiSegmentLink), 5);
  EXPECT_FALSE(tm_->AddTranslation(u"Cancel", u"Cancel", document_.get(), "en", tmsQA, -1));
  EXPECT_EQ(errors_.back(), u"The translation language is the same as the native, cannot add it");
  EXPECT_EQ(Lookup(u"Cancel", 1.0, false, "fr")[0].translation, u"Annuler");
}

TEST_P(ContentTest, DeletingTheDocumentTakesItsSegmentsAndStems) {
  if (tm_test::IsRemoteEngine(GetParam())) GTEST_SKIP() << "the remote server keeps its tables to itself";
  Open(false);
  Add(u"Could not open the configuration file", u"Konnte die Datei nicht \u00f6ffnen");
  Add(u"Printing pages", u"Seiten drucken");
  auto other = tm_->AddDocument(u"keep.rc", "en", u"", 0);
  ASSERT_TRUE(tm_->AddTranslation(u"Keep this text", u"Behalten", other.get(), "de", tmsQA, -1));
  const int keptStems = 2;  // "keep" and "text" ("this" may be a stem too)
  ASSERT_TRUE(tm_->DeleteObject(*document_, nullptr, nullptr));
  EXPECT_EQ(Rows(tiSegment), 2);
  EXPECT_EQ(Rows(tiSegmentStem), 1);
  EXPECT_GE(Rows(tiStem), keptStems);
  EXPECT_LE(Rows(tiStem), 3);
  EXPECT_EQ(Rows(tiStemLink), Rows(tiStem));
  EXPECT_EQ(Rows(tiDocument), 1);
  EXPECT_TRUE(Lookup(u"Printing pages", 1.0).empty());
  EXPECT_EQ(Lookup(u"Keep this text", 1.0).size(), 1u);
}

TEST_P(ContentTest, DeletingALanguageTakesItsSegments) {
  if (tm_test::IsRemoteEngine(GetParam())) GTEST_SKIP() << "the remote server keeps its languages to itself";
  Open(false);
  Add(u"Cancel", u"Abbrechen", "de");
  Add(u"Cancel", u"Annuler", "fr");
  auto french = tm_->Find("TTmLanguageObject", "LANG", {TGsValue::Text("fr")}, false);
  ASSERT_TRUE(french);
  int steps = 0;
  ASSERT_TRUE(tm_->DeleteObject(*french, nullptr, [&](void*, IGsTranslationMemory&, const WideString&, int, int) {
    ++steps;
    return true;
  }));
  EXPECT_EQ(Rows(tiSegment), 2);
  EXPECT_EQ(tm_->Count(tiLanguage, "LANG", "", {TGsValue::Text("fr")}), 0);
  EXPECT_TRUE(Lookup(u"Cancel", 1.0, false, "fr").empty());
  EXPECT_EQ(Lookup(u"Cancel", 1.0, false, "de").size(), 1u);
}

TEST_P(ContentTest, AFailedDocumentIsAnErrorNotANull) {
  Open(false);
  EXPECT_THROW(tm_->AddDocument(u"setup.rc", "en", u"", 0), Exception) << "the name is unique";
}

// A pair the database refuses half-way (its native row, stems and links
// already written) leaves nothing behind, in the stem tables or the stem
// map, and costs no other pair: added one by one, in batches of two (the
// refused pair opens a batch) and of ten (the two pairs before it share its
// transaction and are added again after it is undone).
TEST_P(ContentTest, ARefusedPairLeavesNothingAndCostsNoOtherPair) {
  if (std::string(GetParam()) != "Local") GTEST_SKIP() << "the refusing trigger is the embedded engine's";
  const std::pair<const char16_t*, const char16_t*> pairs[] = {
      {u"Open the configuration file", u"Konfigurationsdatei \u00f6ffnen"},
      {u"Printing every page now", u"Alle Seiten drucken"},
      {u"Closing the main window", u"REFUSED"},
      {u"Saving document changes", u"\u00c4nderungen speichern"},
      {u"Deleting selected entries", u"Eintr\u00e4ge l\u00f6schen"},
  };
  // What the pairs the database takes give on their own.
  Open(true);
  for (const auto& [native, translation] : pairs)
    if (WideString(translation) != u"REFUSED") Add(native, translation);
  const int segments = Rows(tiSegment), sets = Rows(tiSegmentStem), stems = Rows(tiStem), links = Rows(tiStemLink);
  tm_.reset();

  for (const int batch : {0, 2, 10}) {
    SCOPED_TRACE("pairs per commit " + std::to_string(batch));
    std::string why;
    ASSERT_TRUE(Fresh(&why)) << why;
    Open(true);
    auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*tm_);
    tm_->GetDatabase()->ExecuteSQL(
        "CREATE TRIGGER REFUSE BEFORE INSERT ON GSSEGMENT WHEN NEW.DATA = 'REFUSED' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    if (batch) engine.BeginBatch(batch);
    for (const auto& [native, translation] : pairs)
      EXPECT_EQ(tm_->AddTranslation(native, translation, document_.get(), "de", tmsQA, -1),
                WideString(translation) != u"REFUSED");
    if (batch) engine.EndBatch();
    EXPECT_EQ(Rows(tiSegment), segments);
    EXPECT_EQ(Rows(tiSegmentStem), sets);
    EXPECT_EQ(Rows(tiStem), stems);
    EXPECT_EQ(Rows(tiStemLink), links);
    // The map links each kept set to exactly its stored stems, though the
    // refused pair's numbers went to the pairs after it.
    ITmDynamicMap* map = tm_->GetDynamicMap();
    ASSERT_NE(map, nullptr);
    for (const auto& [native, translation] : pairs) {
      std::vector<int> setIds;
      tm_->Search(
          native, fmtPercentage, 1.0, nullptr,
          [&](void*, IGsTranslationMemory&, const TTmSegmentObject& s, double, double) {
            setIds.push_back(s.StemId);
            return true;
          },
          false, true);
      if (WideString(translation) == u"REFUSED") {
        EXPECT_TRUE(setIds.empty());
        continue;
      }
      ASSERT_EQ(setIds.size(), 1u) << WideToUtf8(native);
      TTmDynamicNode* set = map->FindStemSet(setIds[0]);
      ASSERT_NE(set, nullptr);
      EXPECT_EQ(static_cast<int>(set->Items.size()),
                tm_->Count(tiStemLink, "SEGMENTSTEMID", "", {TGsValue::Integer(setIds[0])}))
          << WideToUtf8(native);
    }
    // Kept for good: a new connection sees every kept pair.
    tm_.reset();
    tm_ = CreateTranslationMemory("en", nullptr, *db_, tmoFuzzy, false);
    ASSERT_TRUE(tm_);
    tm_->SetProperty("MapName", TGsValue::Wide(Utf8ToWide((folder_ / "m.tmm").string())));
    WideString n, p;
    ASSERT_TRUE(tm_->Login(n, p, false));
    WaitForMap();
    EXPECT_EQ(Rows(tiSegment), segments);
    EXPECT_EQ(Lookup(u"Saving document changes", 1.0).size(), 1u);
    tm_.reset();
  }
}


// A batch writes its stem rows when it commits. A row refused then undoes
// the batch, and its pairs are added again one by one: the refused pair is
// reported and leaves nothing behind, and every other pair is kept, with
// the rows it gives when added alone.
TEST_P(ContentTest, AStemRowRefusedAtTheCommitCostsOnlyItsPair) {
  if (std::string(GetParam()) != "Local") GTEST_SKIP() << "batches and the refusing trigger are the embedded engine's";
  const std::pair<const char16_t*, const char16_t*> pairs[] = {
      {u"Open the configuration file", u"Konfigurationsdatei \u00f6ffnen"},
      {u"Printing every page now", u"Alle Seiten drucken"},
      {u"Closing the main window", u"Hauptfenster schlie\u00dfen"},
      {u"Saving document changes", u"\u00c4nderungen speichern"},
      {u"Deleting selected entries", u"Eintr\u00e4ge l\u00f6schen"},
  };
  const WideString refused = u"Closing the main window";
  Open(false);
  for (const auto& [native, translation] : pairs)
    if (native != refused) Add(native, translation);
  const int segments = Rows(tiSegment), segmentLinks = Rows(tiSegmentLink), sets = Rows(tiSegmentStem),
            stems = Rows(tiStem), links = Rows(tiStemLink);
  tm_.reset();

  // The links to a stem of the refused native only, and in another round
  // its stem set itself, are refused.
  const char* triggers[] = {
      "CREATE TRIGGER REFUSE BEFORE INSERT ON GSSTEMLINK WHEN NEW.STEMID IN "
      "(SELECT ID FROM GSSTEM WHERE DATA LIKE 'window%') BEGIN SELECT RAISE(ABORT, 'refused'); END",
      "CREATE TRIGGER REFUSE BEFORE INSERT ON GSSEGMENTSTEM WHEN NEW.DATA LIKE '%window%' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END"};
  for (const char* trigger : triggers)
    for (const int batch : {0, 2, 10}) {
      SCOPED_TRACE(std::string(trigger).substr(0, 50) + ", pairs per commit " + std::to_string(batch));
      std::string why;
      ASSERT_TRUE(Fresh(&why)) << why;
      Open(false);
      auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*tm_);
      tm_->GetDatabase()->ExecuteSQL(trigger);
      errors_.clear();
      if (batch) engine.BeginBatch(batch);
      for (const auto& [native, translation] : pairs) {
        const bool added = tm_->AddTranslation(native, translation, document_.get(), "de", tmsQA, -1);
        // A batch learns of the refusal only when it commits.
        if (!batch) {
          EXPECT_EQ(added, native != refused);
        }
      }
      if (batch) engine.EndBatch();
      ASSERT_EQ(errors_.size(), 1u);
      EXPECT_NE(errors_[0].find(u"refused"), WideString::npos) << WideToUtf8(errors_[0]);
      EXPECT_EQ(Rows(tiSegment), segments);
      EXPECT_EQ(Rows(tiSegmentLink), segmentLinks);
      EXPECT_EQ(Rows(tiSegmentStem), sets);
      EXPECT_EQ(Rows(tiStem), stems);
      EXPECT_EQ(Rows(tiStemLink), links);
      EXPECT_TRUE(Lookup(refused, 1.0).empty());
      for (const auto& [native, translation] : pairs) {
        if (native != refused) {
          EXPECT_EQ(Lookup(native, 1.0).size(), 1u) << WideToUtf8(native);
        }
      }
      // Kept for good.
      tm_.reset();
      TSqliteConnection raw((folder_ / kSqliteDatabaseFile).string(), false);
      auto count = raw.Prepare("SELECT COUNT(*) FROM GSSEGMENT");
      ASSERT_TRUE(count->Step());
      EXPECT_EQ(count->ColumnInt64(0), segments);
    }
}

// The embedded engine writes a pair's rows through statements of its own:
// each stored value, with its kind, is the one the table dataset writes
// for the same row.
TEST_P(ContentTest, APairsRowsAreTheRowsTheTableDatasetWrites) {
  if (std::string(GetParam()) != "Local") GTEST_SKIP() << "the statements are the embedded engine's";
  Open(false);
  Add(u"Save (&S)", u"Speichern");
  Add(u"A native text long enough to be kept whole in the memo column of the segment table, because its UTF-8 "
      u"form is two hundred bytes or longer, which the short text column does not hold, so it is found by its hash",
      u"Lang");
  TSqliteConnection raw((folder_ / kSqliteDatabaseFile).string(), false);
  auto ids = raw.Prepare("SELECT ID FROM GSSEGMENT ORDER BY ID");
  std::vector<std::int64_t> direct;
  while (ids->Step()) direct.push_back(ids->ColumnInt64(0));
  ASSERT_EQ(direct.size(), 4u);
  const std::string columns =
      "quote(EDITORID)||quote(CHANGED)||quote(NODE)||quote(STEMID)||quote(DATA)||quote(LANGID)||quote(STATUS)||"
      "quote(NATIVE)||quote(LOCKID)||quote(HASHVALUE)||quote(DATA_L)||quote(MAPPED)||quote(HOTKEY)";
  auto row = raw.Prepare("SELECT " + columns + " FROM GSSEGMENT WHERE ID=?1");
  auto stored = [&](std::int64_t id) {
    row->Reset();
    row->BindInt64(1, id);
    std::string r = row->Step() ? row->ColumnBytes(0) : std::string();
    row->Reset();
    return r;
  };
  for (std::int64_t id : direct) {
    auto found = tm_->Find("TTmSegmentObject", "ID", {TGsValue::Integer(id)}, false);
    ASSERT_NE(found, nullptr);
    auto& copy = static_cast<TTmSegmentObject&>(*found);
    copy.Id = -1;
    tm_->AddObject(copy);
    ASSERT_GT(copy.Id, 0);
    EXPECT_EQ(stored(copy.Id), stored(id)) << "row " << id;
  }
}

// A change that is not a pair (here a document) commits the open batch
// first: a pair refused after it undoes only the pairs after the change.
TEST_P(ContentTest, AChangeInsideABatchOutlivesAPairRefusedAfterIt) {
  if (std::string(GetParam()) != "Local") GTEST_SKIP() << "batches and the refusing trigger are the embedded engine's";
  Open(true);
  auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*tm_);
  tm_->GetDatabase()->ExecuteSQL(
      "CREATE TRIGGER REFUSE BEFORE INSERT ON GSSEGMENT WHEN NEW.DATA = 'REFUSED' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  engine.BeginBatch(100);
  Add(u"Open the configuration file", u"Konfigurationsdatei \u00f6ffnen");
  auto second = tm_->AddDocument(u"second.rc", "en", u"", 0);
  ASSERT_TRUE(second);
  ASSERT_TRUE(tm_->AddTranslation(u"Printing every page now", u"Alle Seiten drucken", second.get(), "de", tmsQA, -1));
  EXPECT_FALSE(tm_->AddTranslation(u"Closing the main window", u"REFUSED", second.get(), "de", tmsQA, -1));
  Add(u"Saving document changes", u"\u00c4nderungen speichern");
  engine.EndBatch();
  EXPECT_NE(tm_->Find("TTmDocumentObject", "NAME", {TGsValue::Wide(u"second.rc")}, true), nullptr);
  EXPECT_EQ(Rows(tiSegment), 6);
  EXPECT_EQ(tm_->Count(tiSegmentLink, "DOCUMENTID", "", {TGsValue::Integer(second->Id)}), 2);
  for (const char16_t* kept : {u"Open the configuration file", u"Printing every page now", u"Saving document changes"})
    EXPECT_EQ(Lookup(kept, 1.0).size(), 1u) << WideToUtf8(kept);
}

// A program that dies inside a batch loses only the pairs since the last
// commit; the memory opens and takes them again.
TEST_P(ContentTest, ACrashInsideABatchLosesOnlyThePairsSinceTheLastCommit) {
  if (std::string(GetParam()) != "Local") GTEST_SKIP() << "batches are the embedded engine's";
  Open(true);
  tm_.reset();
  // Seven pairs in batches of three, then the end without a word.
  ASSERT_NO_FATAL_FAILURE(AddInDyingChild(3, [](IGsTranslationMemory& tm, const TTmDocumentObject* document) {
    for (int i = 0; i < 7; ++i)
      if (!tm.AddTranslation(u"Unit number " + Utf8ToWide(std::to_string(i)) + u" of the batch",
                             u"Einheit " + Utf8ToWide(std::to_string(i)), document, "de", tmsQA, -1))
        return false;
    return true;
  }));
  tm_ = CreateTranslationMemory("en", nullptr, *db_, tmoFuzzy, false);
  ASSERT_TRUE(tm_);
  tm_->SetOnError([this](IGsTranslationMemory&, const WideString& m) { errors_.push_back(m); });
  WideString n, p;
  ASSERT_TRUE(tm_->Login(n, p, false));
  EXPECT_EQ(Rows(tiSegment), 12) << "two commits of three pairs each";
  EXPECT_EQ(Lookup(u"Unit number 5 of the batch", 1.0).size(), 1u);
  EXPECT_TRUE(Lookup(u"Unit number 6 of the batch", 1.0).empty());
  auto document = tm_->Find("TTmDocumentObject", "NAME", {TGsValue::Wide(u"setup.rc")}, true);
  document_.reset(static_cast<TTmDocumentObject*>(document.release()));
  Add(u"Unit number 6 of the batch", u"Einheit 6");
  Add(u"Unit number 5 of the batch", u"Einheit 5");
  EXPECT_EQ(Rows(tiSegment), 14);
}

// A batch writes its stem links when it commits, in an order of its own:
// what is read through the memory while the batch is open holds them
// already, and the rows it keeps are the ones the pairs give added one by
// one.
TEST_P(ContentTest, ABatchsStemLinksAreReadWhileItIsOpenAndAreThoseOfSinglePairs) {
  if (std::string(GetParam()) != "Local") GTEST_SKIP() << "batches are the embedded engine's";
  const char16_t* natives[] = {u"Open the configuration file",   u"Printing every page of the file",
                               u"Saving the configuration now", u"Closing every open window",
                               u"Deleting the selected entries"};
  auto links = [&] {
    std::vector<std::pair<std::int64_t, std::int64_t>> rows;
    auto q = tm_->GetDatabase()->CreateQuery("SELECT STEMID, SEGMENTSTEMID FROM GSSTEMLINK ORDER BY 1, 2", false);
    q->Open();
    for (; !q->Eof(); q->Next()) rows.emplace_back(q->Field(0).AsInteger(), q->Field(1).AsInteger());
    return rows;
  };
  Open(false);
  std::vector<int> counts;
  for (const char16_t* native : natives) {
    Add(native, u"DE " + WideString(native));
    counts.push_back(Rows(tiStemLink));
  }
  const auto single = links();
  ASSERT_GT(single.size(), 10u);
  tm_.reset();

  std::string why;
  ASSERT_TRUE(Fresh(&why)) << why;
  Open(false);
  auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*tm_);
  engine.BeginBatch(100);
  for (std::size_t i = 0; i < std::size(natives); ++i) {
    Add(natives[i], u"DE " + WideString(natives[i]));
    EXPECT_EQ(Rows(tiStemLink), counts[i]) << "after pair " << i;
  }
  // A fuzzy look-up through the stem tables finds a set made in the batch.
  Add(u"Renaming the chosen folders", u"Ordner umbenennen");
  EXPECT_FALSE(Lookup(u"Renaming the chosen folder", 0.7).empty());
  engine.EndBatch();
  auto batched = links();
  EXPECT_GT(batched.size(), single.size());
  batched.erase(std::remove_if(batched.begin(), batched.end(),
                               [&](const auto& row) {
                                 return std::find(single.begin(), single.end(), row) == single.end();
                               }),
                batched.end());
  EXPECT_EQ(batched, single);
}

// A batch that begins on an empty memory makes the content tables' indexes
// once at its end, and answers its pairs' look-ups meanwhile from what it
// wrote: repeated natives, natives spelt otherwise, a second language of a
// native, hotkeys and long texts give the rows that pairs added one by one
// give, and the indexes are again those of the file.
TEST_P(ContentTest, ABatchFillingAnEmptyMemoryKeepsTheRowsAndIndexesOfSinglePairs) {
  if (std::string(GetParam()) != "Local") GTEST_SKIP() << "batches are the embedded engine's";
  const WideString longNative =
      u"A native text long enough to be kept whole in the memo column of the segment table, because its UTF-8 "
      u"form is two hundred bytes or longer, which the short text column does not hold, so it is found by its hash";
  struct TPairRow {
    WideString native, translation;
    AnsiString language;
  };
  const std::vector<TPairRow> pairs = {
      {u"Open the configuration file", u"Konfigurationsdatei \u00f6ffnen", "de"},
      {u"Printing every page now", u"Alle Seiten drucken", "de"},
      {u"Open the configuration file", u"Ouvrir le fichier de configuration", "fr"},
      {u"Open the configuration file", u"Konfigurationsdatei \u00f6ffnen", "de"},
      {u"OPEN THE CONFIGURATION FILE", u"KONFIGURATIONSDATEI \u00d6FFNEN", "de"},
      {u"Open the configuration file", u"KONFIGURATIONSDATEI \u00d6FFNEN", "de"},
      {u"&Save the stra\u00dfe", u"&Speichern", "de"},
      {u"&SAVE THE STRASSE", u"&SPEICHERN", "de"},
      {u"&Save the stra\u00dfe", u"Sichern", "de"},
      {longNative, u"Lang", "de"},
      {longNative, u"LANG", "de"},
      {longNative, u"Long", "fr"},
      {u"Printing every page", u"Alle Seiten", "de"},
  };
  const char* const tables[] = {
      "SELECT ID, NODE, STEMID, DATA, LANGID, STATUS, NATIVE, HASHVALUE, DATA_L, HOTKEY FROM GSSEGMENT ORDER BY ID",
      "SELECT DOCUMENTID, SEGMENTID FROM GSSEGMENTLINK ORDER BY 1, 2",
      "SELECT ID, DATA FROM GSSEGMENTSTEM ORDER BY ID", "SELECT ID, DATA FROM GSSTEM ORDER BY ID",
      "SELECT STEMID, SEGMENTSTEMID FROM GSSTEMLINK ORDER BY 1, 2",
      "SELECT name, tbl_name, sql FROM sqlite_master WHERE type='index' ORDER BY name"};
  auto dump = [&] {
    std::vector<std::string> rows;
    for (const char* sql : tables) {
      auto q = tm_->GetDatabase()->CreateQuery(sql, false);
      for (q->Open(); !q->Eof(); q->Next()) {
        std::string row;
        for (int c = 0; c < q->FieldCount(); ++c) row += (q->Field(c).IsNull() ? "NULL" : q->Field(c).AsString()) + "|";
        rows.push_back(row);
      }
    }
    return rows;
  };
  auto addAll = [&] {
    for (const TPairRow& pair : pairs) Add(pair.native, pair.translation, pair.language);
  };
  Open(false);
  addAll();
  const auto single = dump();
  ASSERT_GT(single.size(), 40u);
  tm_.reset();

  for (const bool readMidway : {false, true}) {
    SCOPED_TRACE(readMidway ? "read while the batch is open" : "read after the batch");
    std::string why;
    ASSERT_TRUE(Fresh(&why)) << why;
    Open(false);
    auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*tm_);
    engine.BeginBatch(100);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      Add(pairs[i].native, pairs[i].translation, pairs[i].language);
      // A read ends the fill: the batch goes on with the indexes.
      if (readMidway && i == 4) {
        EXPECT_EQ(Lookup(u"Printing every page now", 1.0).size(), 1u);
      }
    }
    engine.EndBatch();
    EXPECT_EQ(dump(), single);
    for (const TPairRow& pair : pairs) {
      EXPECT_FALSE(Lookup(pair.native, 1.0, false, pair.language).empty());
    }
    tm_.reset();
  }

  // A program that dies inside the fill leaves the memory as it was,
  // indexes and all.
  std::string why;
  ASSERT_TRUE(Fresh(&why)) << why;
  Open(false);
  const auto empty = dump();
  tm_.reset();
  ASSERT_NO_FATAL_FAILURE(AddInDyingChild(100, [&](IGsTranslationMemory& tm, const TTmDocumentObject* document) {
    for (const TPairRow& pair : pairs)
      if (!tm.AddTranslation(pair.native, pair.translation, document, pair.language, tmsQA, -1)) return false;
    return true;
  }));
  tm_ = CreateTranslationMemory("en", nullptr, *db_, tmoFuzzy, false);
  ASSERT_TRUE(tm_);
  WideString n, p;
  ASSERT_TRUE(tm_->Login(n, p, false));
  EXPECT_EQ(dump(), empty);
  auto document = tm_->Find("TTmDocumentObject", "NAME", {TGsValue::Wide(u"setup.rc")}, true);
  document_.reset(static_cast<TTmDocumentObject*>(document.release()));
  addAll();
  EXPECT_EQ(dump(), single);
}

// A batch that commits because it is full keeps the stems it knows for its
// next transaction, unless the database was written in between, by another
// connection or by this one: a stem deleted meanwhile is added again, and
// no link names a stem that is gone.
TEST_P(ContentTest, ABatchForgetsTheStemsItKnewWhenTheDatabaseWasWrittenBetweenItsCommits) {
  if (std::string(GetParam()) != "Local") GTEST_SKIP() << "batches are the embedded engine's";
  const std::string forget = "DELETE FROM GSSTEMLINK; DELETE FROM GSSTEM";
  for (const bool sameConnection : {false, true}) {
    SCOPED_TRACE(sameConnection ? "this connection" : "another connection");
    std::string why;
    ASSERT_TRUE(Fresh(&why)) << why;
    Open(false);
    auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*tm_);
    engine.BeginBatch(1);
    Add(u"Open the configuration file", u"Konfigurationsdatei \u00f6ffnen");
    if (sameConnection) {
      tm_->GetDatabase()->ExecuteSQL("DELETE FROM GSSTEMLINK");
      tm_->GetDatabase()->ExecuteSQL("DELETE FROM GSSTEM");
    } else {
      TSqliteConnection other((folder_ / kSqliteDatabaseFile).string(), false);
      other.Execute(forget);
    }
    Add(u"Close the configuration file", u"Konfigurationsdatei schlie\u00dfen");
    engine.EndBatch();
    auto orphans = tm_->GetDatabase()->CreateQuery(
        "SELECT COUNT(*) FROM GSSTEMLINK WHERE STEMID NOT IN (SELECT ID FROM GSSTEM)", false);
    orphans->Open();
    EXPECT_EQ(orphans->Field(0).AsInteger(), 0);
    EXPECT_GT(Rows(tiStemLink), 0);
    tm_.reset();
  }
}

// A batch commits when it holds its number of pairs or once its
// transaction has been open for its time, so other writers never wait for
// the write lock longer than that: within its time and below its number it
// keeps its pairs to itself, and with no time at all it commits every pair.
TEST_P(ContentTest, ABatchCommitsAtItsNumberOfPairsOrOnceItsTimeHasPassed) {
  if (std::string(GetParam()) != "Local") GTEST_SKIP() << "batches are the embedded engine's";
  Open(false);
  auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*tm_);
  TSqliteConnection other((folder_ / kSqliteDatabaseFile).string(), false);
  auto committed = [&] {
    auto q = other.Prepare("SELECT COUNT(*) FROM GSSEGMENT");
    return q->Step() ? q->ColumnInt64(0) : -1;
  };
  struct Case {
    int pairs;
    double seconds;
    std::int64_t seenInBatch;  // segment rows another connection sees before the batch ends
  };
  const Case cases[] = {{1000, 3600, 0}, {2, 3600, 4}, {1000, 0, 6}};
  const std::pair<const char16_t*, const char16_t*> pairs[] = {
      {u"Open the configuration file", u"Konfigurationsdatei \u00f6ffnen"},
      {u"Printing every page now", u"Alle Seiten drucken"},
      {u"Saving document changes", u"\u00c4nderungen speichern"}};
  std::int64_t before = committed();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::to_string(c.pairs) + " pairs, " + std::to_string(c.seconds) + " s");
    engine.BeginBatch(c.pairs, c.seconds);
    // New natives in every round.
    for (const auto& [native, translation] : pairs)
      Add(WideString(native) + u" " + Utf8ToWide(std::to_string(i)), translation);
    EXPECT_EQ(committed() - before, c.seenInBatch);
    EXPECT_TRUE(engine.InBatch());
    engine.EndBatch();
    EXPECT_EQ(committed() - before, 6);
    before = committed();
  }
}

// A language the memory lacks is remembered as missing, so a run of
// lookups into it does not search the language table at every row; once
// anybody writes (another connection, or this one outside the memory's own
// calls) it is searched for again, and its translations are found.
TEST_P(ContentTest, ALanguageTheMemoryLacksIsFoundOnceAnybodyAddsIt) {
  if (std::string(GetParam()) != "Local") GTEST_SKIP() << "the write mark is the embedded engine's";
  Open(false);
  const WideString native = u"Open the configuration file";
  Add(native, u"Konfigurationsdatei \u00f6ffnen");
  TSqliteConnection other((folder_ / kSqliteDatabaseFile).string(), false);
  struct Case {
    const char* code;
    const char* asked;  // the spelling of the lookups
    const char* translation;
    bool byOther;
  };
  const Case cases[] = {{"fr", "FR", "Ouvrir le fichier de configuration", true},
                        {"es", "es", "Abrir el archivo de configuraci\u00f3n", false}};
  int id = 900;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_TRUE(Lookup(native, 1.0, false, c.asked).empty());
    EXPECT_TRUE(Lookup(native, 1.0, false, c.asked).empty());
    // The language and a translation of the German pair's native into it.
    const std::string language = std::to_string(++id);
    const std::string rows[] = {
        "INSERT INTO GSLANGUAGE (ID, LANG, COUNTRY, SCRIPT, VARIANT) VALUES (" + language + ", '" + c.code +
            "', '$', 'lat', '$')",
        "INSERT INTO GSSEGMENT (ID, EDITORID, CHANGED, NODE, STEMID, LANGID, DATA, STATUS, LOCKID, NATIVE, HOTKEY, "
        "MAPPED, HASHVALUE) SELECT (SELECT MAX(ID) + 1 FROM GSSEGMENT), EDITORID, CHANGED, NODE, NULL, " +
            language + ", '" + c.translation +
            "', STATUS, LOCKID, 0, HOTKEY, MAPPED, HASHVALUE FROM GSSEGMENT WHERE NATIVE = 0 AND LANGID = "
            "(SELECT ID FROM GSLANGUAGE WHERE LANG = 'de')"};
    for (const std::string& sql : rows) {
      if (c.byOther)
        other.Execute(sql);
      else
        tm_->GetDatabase()->ExecuteSQL(sql);
    }
    const std::vector<TFound> found = Lookup(native, 1.0, false, c.asked);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].translation, Utf8ToWide(c.translation));
  }
}

// A batch that begins on an empty memory fills it in one transaction of
// the fill's own limits; the transactions after that commit at the
// batch's. The number of pairs and the time each end a fill, and the
// content is the same as added one by one.
TEST_P(ContentTest, AFillOfAnEmptyMemoryCommitsAtItsOwnLimitsAndTheRestAtTheBatchs) {
  if (std::string(GetParam()) != "Local") GTEST_SKIP() << "batches are the embedded engine's";
  struct Case {
    const char* name;
    int pairs, fillPairs;
    double fillSeconds;
    std::vector<std::int64_t> seen;  // segment rows another connection sees after each pair
  };
  const Case cases[] = {
      {"five pairs fill, then two a commit", 2, 5, 3600, {0, 0, 0, 0, 10, 10, 14}},
      {"the fill's time is up at its first pair", 1000, 1000, 0, {2, 2, 2, 2, 2, 2, 2}},
      {"a fill larger than the import", 2, 1000, 3600, {0, 0, 0, 0, 0, 0, 0}},
  };
  const std::vector<std::pair<WideString, WideString>> pairs = {
      {u"Open the configuration file", u"Konfigurationsdatei \u00f6ffnen"},
      {u"Printing every page now", u"Alle Seiten drucken"},
      {u"Saving document changes", u"\u00c4nderungen speichern"},
      {u"\u041e\u0442\u043a\u0440\u044b\u0442\u044c \u0444\u0430\u0439\u043b", u"Datei \u00f6ffnen"},
      {u"\u30d5\u30a1\u30a4\u30eb\u3092\u958b\u304f", u"Datei \u00f6ffnen"},
      {u"Close the window", u"Fenster schlie\u00dfen"},
      {u"Print &all pages", u"&Alle Seiten drucken"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    ASSERT_TRUE(Fresh(&why)) << why;
    Open(false);
    auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*tm_);
    TSqliteConnection other((folder_ / kSqliteDatabaseFile).string(), false);
    auto committed = [&] {
      auto q = other.Prepare("SELECT COUNT(*) FROM GSSEGMENT");
      return q->Step() ? q->ColumnInt64(0) : -1;
    };
    auto indexCount = [&] {
      auto q = other.Prepare("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
      return q->Step() ? q->ColumnInt64(0) : -1;
    };
    const std::int64_t indexes = indexCount();
    ASSERT_EQ(committed(), 0);
    engine.BeginBatch(c.pairs, 3600, c.fillPairs, c.fillSeconds);
    std::vector<std::int64_t> seen;
    for (const auto& [native, translation] : pairs) {
      Add(native, translation);
      seen.push_back(committed());
    }
    EXPECT_EQ(seen, c.seen);
    engine.EndBatch();
    EXPECT_EQ(committed(), 14);
    for (const auto& [native, translation] : pairs) {
      const std::vector<TFound> found = Lookup(native, 1.0);
      ASSERT_FALSE(found.empty()) << WideToUtf8(native);
      EXPECT_EQ(found[0].translation, translation);
    }
    // The indexes the fill left out are all there again.
    EXPECT_EQ(indexCount(), indexes);
    tm_.reset();
  }
}

// A batch that began on an empty memory knows every text it wrote since:
// after its first commit it looks up only the natives, stem sets and stems
// it may hold. Natives and sets met again in later commits, in another
// case, with a hotkey, folded alike or too long for the text column, give
// the rows they give added one by one; a text another writer added between
// two commits is found too.
TEST_P(ContentTest, ABatchOverSeveralCommitsFindsWhatItsEarlierCommitsWrote) {
  if (std::string(GetParam()) != "Local") GTEST_SKIP() << "batches are the embedded engine's";
  const WideString longNative = u"Open the file " + WideString(120, u'x') + u" \u00e4\u00f6\u00fc again";
  const std::vector<std::pair<WideString, WideString>> pairs = {
      {u"Open file", u"Datei \u00f6ffnen"},
      {u"Opening files", u"Dateien werden ge\u00f6ffnet"},
      {u"Save file", u"Datei speichern"},
      {longNative, u"Lange Zeile"},
      {u"Stra\u00dfe \u00f6ffnen", u"Stra\u00dfe \u00f6ffnen"},
      {u"Open file", u"Datei \u00f6ffnen"},          // the same pair again
      {u"OPEN FILE", u"DATEI \u00d6FFNEN"},          // another case: a pair of its own
      {u"&Open file", u"Datei \u00f6&ffnen"},       // with a hotkey
      {u"Save file", u"Datei sichern"},            // another translation
      {u"STRASSE \u00d6FFNEN", u"STRASSE \u00d6FFNEN"},  // folded alike
      {longNative, u"Lange Zeile"},
      {u"Files opened", u"Dateien ge\u00f6ffnet"},   // the set of "Opening files"
      {u"Save files", u"Dateien speichern"},
      {longNative, u"Eine lange Zeile"},
      {u"&Open file", u"Datei \u00f6&ffnen"},
      {u"STRASSE \u00d6FFNEN", u"Stra\u00dfe \u00f6ffnen"},
  };
  auto counts = [&] {
    return std::vector<int>{Rows(tiSegment), Rows(tiSegmentLink), Rows(tiSegmentStem), Rows(tiStem), Rows(tiStemLink)};
  };
  auto translations = [&] {
    std::vector<std::vector<WideString>> all;
    for (const auto& [native, translation] : pairs) {
      std::vector<WideString> found;
      for (const TFound& f : Lookup(native, 1.0)) found.push_back(f.translation);
      std::sort(found.begin(), found.end());
      all.push_back(found);
    }
    return all;
  };
  // One by one.
  Open(false);
  for (const auto& [native, translation] : pairs) Add(native, translation);
  const std::vector<int> alone = counts();
  const auto aloneFound = translations();
  tm_.reset();

  for (const int perCommit : {1, 2, 3, 5}) {
    SCOPED_TRACE(std::to_string(perCommit) + " pairs per commit");
    std::string why;
    ASSERT_TRUE(Fresh(&why)) << why;
    Open(false);
    auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*tm_);
    engine.BeginBatch(perCommit);
    for (const auto& [native, translation] : pairs) Add(native, translation);
    engine.EndBatch();
    EXPECT_EQ(counts(), alone);
    EXPECT_EQ(translations(), aloneFound);
    tm_.reset();
  }

  // Another writer between two commits of the batch.
  std::string why;
  ASSERT_TRUE(Fresh(&why)) << why;
  Open(false);
  auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*tm_);
  engine.BeginBatch(2);
  Add(u"Open file", u"Datei \u00f6ffnen");
  Add(u"Save file", u"Datei speichern");
  {
    auto otherDb = tm_test::EngineDatabase(GetParam(), folder_, &why);
    ASSERT_TRUE(otherDb) << why;
    TTmPtr other = CreateTranslationMemory("en", nullptr, *otherDb, tmoFuzzy, true);
    ASSERT_TRUE(other);
    ASSERT_TRUE(tm_test::LogIn(*other));
    auto document = other->AddDocument(u"other.rc", "en", u"", 0);
    ASSERT_TRUE(document);
    ASSERT_TRUE(other->AddTranslation(u"Close the window", u"Fenster schlie\u00dfen", document.get(), "de", tmsQA, -1));
    // A text of no words has no stem set that a unique index would guard.
    ASSERT_TRUE(other->AddTranslation(u"12:30", u"12.30", document.get(), "de", tmsQA, -1));
    ASSERT_TRUE(other->AddTranslation(u"Closing windows", u"Fenster werden geschlossen", document.get(), "de", tmsQA,
                                      -1));
  }
  const int segments = Rows(tiSegment), sets = Rows(tiSegmentStem);
  // The commit of these two writes no stem set: none of the others' sets
  // is refused at the commit, which would add them again one by one.
  Add(u"12:30", u"12.30");
  Add(u"100 %", u"100 %");
  Add(u"Close the window", u"Fenster schlie\u00dfen");
  Add(u"Windows closing", u"Fenster schlie\u00dfen sich");
  engine.EndBatch();
  EXPECT_TRUE(errors_.empty()) << WideToUtf8(errors_.front());
  EXPECT_EQ(Rows(tiSegment), segments + 4) << "the other writer's natives are found, not added again";
  EXPECT_EQ(Rows(tiSegmentStem), sets) << "and so is its set";
  EXPECT_EQ(Lookup(u"Close the window", 1.0).size(), 1u);
}

// A batch gives its connection a larger cache and copies its log back less
// often; the everyday settings come back when it ends, and a connection
// opened again after a batch was left open has them too.
TEST_P(ContentTest, ABatchsCacheAndLogSettingsLastOnlyWhileItIsOpen) {
  if (std::string(GetParam()) != "Local") GTEST_SKIP() << "batches are the embedded engine's";
  Open(false);
  auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*tm_);
  auto read = [&](const char* pragma) {
    auto q = tm_->GetDatabase()->CreateQuery(pragma, false);
    q->Open();
    return q->Field(0).AsInteger();
  };
  auto settings = [&] { return std::pair{read("PRAGMA cache_size"), read("PRAGMA wal_autocheckpoint")}; };
  const auto everyday = settings();
  engine.BeginBatch(100);
  const auto batch = settings();
  EXPECT_LT(batch.first, everyday.first) << "a cache of more KiB";
  EXPECT_GT(batch.second, everyday.second);
  Add(u"Open the configuration file", u"Konfigurationsdatei \u00f6ffnen");
  engine.BeginBatch(50);
  EXPECT_EQ(settings(), batch) << "a batch begun inside one";
  engine.EndBatch();
  EXPECT_EQ(settings(), everyday);
  EXPECT_EQ(Lookup(u"Open the configuration file", 1.0).size(), 1u);

  engine.BeginBatch(100);
  Add(u"Close the configuration file", u"Konfigurationsdatei schlie\u00dfen");
  tm_->Disconnect(false);
  WideString n, p;
  ASSERT_TRUE(tm_->Login(n, p, false));
  EXPECT_FALSE(engine.InBatch());
  EXPECT_EQ(settings(), everyday);
  EXPECT_EQ(Lookup(u"Close the configuration file", 1.0).size(), 1u);
}

// The map rebuilt from the stored links equals the one the additions kept
// up to date, over more links than one page of the embedded engine's read
// and with sets whose numbers and stems come in no particular order.
TEST_P(ContentTest, ARebuiltStemMapEqualsTheOneKeptWhileAdding) {
  if (std::string(GetParam()) != "Local") GTEST_SKIP() << "the map's database copy is cleared with the embedded engine's SQL";
  Open(true);
  auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*tm_);
  std::vector<WideString> words;
  for (int i = 0; i < 300; ++i) {
    WideString w;
    for (int n = i + 26 * 26; n > 0; n /= 26) w += static_cast<char16_t>(u'a' + n % 26);
    words.push_back(w + u"ing");
  }
  engine.BeginBatch(250);
  std::mt19937 random(28);
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  for (int i = 0; i < 700; ++i) {
    WideString native;
    for (int k = 0; k < 8; ++k) native += (k ? u" " : u"") + words[pick(random)];
    Add(native, u"DE " + native);
  }
  engine.EndBatch();
  const int links = Rows(tiStemLink);
  ASSERT_GT(links, 4096);
  auto dump = [](const TTmDynamicNodeList& list) {
    std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> out;
    for (int i = 0; i < list.Count(); ++i) out.emplace_back(list.Items(i).Key, list.Items(i).Items);
    return out;
  };
  auto* kept = dynamic_cast<TTmDynamicMap*>(tm_->GetDynamicMap());
  ASSERT_NE(kept, nullptr);
  const auto stems = dump(kept->StemIndex()), sets = dump(kept->SetIndex());
  std::size_t total = 0;
  for (const auto& set : sets) total += set.second.size();
  EXPECT_EQ(total, static_cast<std::size_t>(links));

  tm_.reset();
  document_.reset();
  fs::remove(folder_ / "m.tmm");
  {
    TSqliteConnection c((folder_ / kSqliteDatabaseFile).string(), true);
    c.Execute("DELETE FROM GSMAP");
    c.Execute("DELETE FROM GSMAPSHEADER");
  }
  tm_ = CreateTranslationMemory("en", nullptr, *db_, tmoFuzzy, false);
  ASSERT_TRUE(tm_);
  tm_->SetProperty("Threshold", TGsValue::Integer(200));
  tm_->SetProperty("MapName", TGsValue::Wide(Utf8ToWide((folder_ / "m.tmm").string())));
  WideString n, p;
  ASSERT_TRUE(tm_->Login(n, p, false));
  WaitForMap();
  auto* rebuilt = dynamic_cast<TTmDynamicMap*>(tm_->GetDynamicMap());
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(dump(rebuilt->StemIndex()), stems);
  EXPECT_EQ(dump(rebuilt->SetIndex()), sets);
  EXPECT_TRUE(fs::exists(folder_ / "m.tmm"));
}

// Eight processes saving the same 500 new texts into one memory at once,
// each through its own connection and in batches as a project save does:
// each native and translation is stored once, and every process succeeds.
TEST_P(ContentTest, WritersOfOtherProcessesStoreTheSameTextsOnce) {
  // The remote memory's writers are the clients of one server process.
  if (tm_test::IsRemoteEngine(GetParam())) GTEST_SKIP() << "the remote memory has one writer, its server";
  Open(false);
  tm_->Disconnect(true);
  tm_.reset();
  const std::string engine = GetParam();
  constexpr int kProcesses = 8, kTexts = 500;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(gate[1]);
      char c;
      (void)!::read(gate[0], &c, 1);
      int code = 0;
      try {
        std::string why;
        std::unique_ptr<TGsDatabase> db =
            engine == "Local" ? std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(folder_.string()), u"", u"",
                                                              u"", u"", false)
                              : tm_test::ServerDatabase(engine, &why);
        TTmPtr tm = db ? CreateTranslationMemory("en", nullptr, *db, tmoFuzzy, false) : nullptr;
        std::vector<WideString> errors;
        if (tm) tm->SetOnError([&errors](IGsTranslationMemory&, const WideString& m) { errors.push_back(m); });
        WideString n, pw;
        if (!tm || !tm->Login(n, pw, false)) ::_exit(2);
        auto found = tm->Find("TTmDocumentObject", "NAME", {TGsValue::Wide(u"setup.rc")}, true);
        auto* document = dynamic_cast<TTmDocumentObject*>(found.get());
        tm->BeginBatch();
        for (int i = 0; i < kTexts; ++i)
          if (!tm->AddTranslation(u"Shared text " + Utf8ToWide(std::to_string(i)),
                                  u"Gemeinsamer Text " + Utf8ToWide(std::to_string(i)), document, "de", tmsQA, -1))
            code = 3;
        tm->EndBatch();
        tm->Disconnect(true);
        if (!errors.empty()) {
          std::fprintf(stderr, "process %d: %s\n", p, WideToUtf8(errors[0]).c_str());
          code = 1;
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "process %d: %s\n", p, e.what());
        code = 4;
      }
      ::_exit(code);
    }
    children.push_back(child);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: an engine error, 2: no log-in, 3: not saved, 4: an exception";
  }
  tm_ = CreateTranslationMemory("en", nullptr, *db_, tmoFuzzy, false);
  WideString n, pw;
  ASSERT_TRUE(tm_->Login(n, pw, false));
  EXPECT_EQ(tm_->Count(tiSegment, "NATIVE", "", {TGsValue::Integer(1)}), kTexts);
  EXPECT_EQ(tm_->Count(tiSegment, "NATIVE", "", {TGsValue::Integer(0)}), kTexts);
}

// Texts stored more than once (as writers of several processes left them
// before they were held apart) are kept once by a repair, on every engine:
// each native once with its translation, each document link once, and a
// lookup finds the one pair.
TEST_P(ContentTest, ARepairKeepsEachTextOnce) {
  if (tm_test::IsRemoteEngine(GetParam())) GTEST_SKIP() << "the remote memory is repaired by its server";
  Open(false);
  constexpr int kTexts = 50;
  for (int i = 0; i < kTexts; ++i)
    Add(u"Shared text " + Utf8ToWide(std::to_string(i)), u"Gemeinsamer Text " + Utf8ToWide(std::to_string(i)));
  TGsDatabase& db = *tm_->GetDatabase();
  // A second node of every native with its translation, and each
  // translation once more in its first node (in SQL every engine takes).
  const std::string columns = "EDITORID, CHANGED, STEMID, LANGID, DATA, STATUS, LOCKID, NATIVE, HOTKEY, MAPPED, "
                              "HASHVALUE, DATA_L";
  const std::string copies[] = {
      "INSERT INTO GSSEGMENT (ID, NODE, " + columns + ") SELECT ID+100000, NODE+100000, " + columns +
          " FROM GSSEGMENT WHERE ID<100000",
      "INSERT INTO GSSEGMENT (ID, NODE, " + columns + ") SELECT ID+200000, NODE, " + columns +
          " FROM GSSEGMENT WHERE NATIVE=0 AND ID<100000",
      "INSERT INTO GSSEGMENTLINK (DOCUMENTID, SEGMENTID) SELECT DOCUMENTID, SEGMENTID+100000 FROM GSSEGMENTLINK "
      "WHERE SEGMENTID<100000",
  };
  for (const std::string& sql : copies)
    db.ExecuteSQL(sql);
  ASSERT_EQ(tm_->Count(tiSegment, "NATIVE", "", {TGsValue::Integer(1)}), 2 * kTexts);
  ASSERT_EQ(tm_->Count(tiSegment, "NATIVE", "", {TGsValue::Integer(0)}), 3 * kTexts);
  tm_->Repair(nullptr, nullptr);
  WaitForMap();
  EXPECT_EQ(tm_->Count(tiSegment, "NATIVE", "", {TGsValue::Integer(1)}), kTexts);
  EXPECT_EQ(tm_->Count(tiSegment, "NATIVE", "", {TGsValue::Integer(0)}), kTexts);
  auto links = db.CreateQuery("SELECT COUNT(*) FROM GSSEGMENTLINK", true);
  links->Open();
  EXPECT_EQ(links->Field(0).AsInteger(), 2 * kTexts);
  const std::vector<TFound> found = Lookup(u"Shared text 7", 1.0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].translation, u"Gemeinsamer Text 7");
  EXPECT_TRUE(errors_.empty()) << WideToUtf8(errors_.front());
}

INSTANTIATE_TEST_SUITE_P(, ContentTest, ::testing::ValuesIn(tm_test::MemoryContentEngines()),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace gs
