// The memory on the path gsbuild takes: seeding it from a TMX file, and
// translating a project from it through the editor's front end with the
// memory opened as gsbuild opens it (no stem map, the similarity component
// registered as a new user's set-up leaves it). Beside each figure its peer
// in the same run on the same data: SQLite's own insert-and-index of the
// pairs and its plain indexed lookup of the natives; for fuzzy lookups an
// independent brute-force measure (the normalized Levenshtein similarity
// of the upper-cased texts, by Myers' bit-parallel algorithm over every
// stored native), which gives the close matches (>= 0.75) the lookup should
// find and the best one.
// The data is made here, the same on every machine: natives are sentences
// of made-up words, common ones far more often than rare ones, as UI texts
// are; the project's rows are half the memory's natives, a third of them
// with a word changed, a letter changed, another placeholder or another
// letter case, and the rest new.
// Usage: gs_tm_bench [--keep] [sizes...]   (default 10000 100000; 1000000
// runs when asked for, as a size or, through scripts/bench, with
// GS_BENCH_LARGE set; it takes several minutes; --keep leaves the memory's folder in place; with
// GS_BENCH_MISSES set each close match a stem rule kept out is printed;
// with GS_BENCH_FOLDER set the memory is made in that folder, and a memory
// of the same size kept there by an earlier --keep run is used again: the
// seeding and its peer are then left out)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/document_workers.h"
#include "exchange/program_classes.h"
#include "platform/registry_store.h"
#include "platform/sqlite_engine.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/options/options.h"
#include "tm/bridge/engine_memory.h"
#include "tm/bridge/tm_front_end.h"
#include "tm/bridge/tmx_memory_import.h"
#include "tm/engine/correlator_component.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/words.h"

namespace {

using namespace gs;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr double kCloseMatch = 0.75;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// ---- the data ----

// Made-up words from syllables; the first words of the list are the common
// ones (a Zipf-like pick gives word k a weight of 1 / (k + 1)).
class TWords {
 public:
  explicit TWords(std::mt19937& random) : random_(random) {
    static const char* const kCommon[] = {"the", "file", "%s", "not", "to", "a", "of", "is", "cannot", "in",
                                          "for", "with", "open", "error", "%d", "no", "and", "directory", "on",
                                          "invalid", "name", "option", "read", "write", "save", "new"};
    static const char* const kSyllables[] = {"ka", "lo", "mi", "ter", "pan", "dra", "sel", "vo", "ri", "mun",
                                             "ble", "cor", "fi", "gan", "hu", "jes", "lin", "mor", "nex", "pol",
                                             "qua", "ros", "sta", "tiv", "ung", "ver", "wal", "xen", "yor", "zet"};
    for (const char* w : kCommon) words_.push_back(Utf8ToWide(w));
    std::set<WideString> seen(words_.begin(), words_.end());
    std::uniform_int_distribution<int> syllables(1, 4), pick(0, 29);
    while (words_.size() < 6000) {
      WideString w;
      for (int i = syllables(random_); i > 0; --i) w += Utf8ToWide(kSyllables[pick(random_)]);
      if (seen.insert(w).second) words_.push_back(w);
    }
    double total = 0;
    for (std::size_t k = 0; k < words_.size(); ++k) cumulative_.push_back(total += 1.0 / static_cast<double>(k + 1));
  }
  const WideString& Pick() {
    std::uniform_real_distribution<double> at(0, cumulative_.back());
    const auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), at(random_));
    return words_[static_cast<std::size_t>(it - cumulative_.begin())];
  }
  WideString Sentence() {
    std::uniform_int_distribution<int> length(2, 10), end(0, 9);
    WideString s;
    for (int i = length(random_); i > 0; --i) s += (s.empty() ? u"" : u" ") + Pick();
    s[0] = static_cast<char16_t>(s[0] >= u'a' && s[0] <= u'z' ? s[0] - 32 : s[0]);
    switch (end(random_)) {
      case 0: return s + u":";
      case 1: return s + u"...";
      default: return s;
    }
  }

 private:
  std::mt19937& random_;
  std::vector<WideString> words_;
  std::vector<double> cumulative_;
};

std::vector<WideString> Split(const WideString& text) {
  std::vector<WideString> words;
  WideString w;
  for (char16_t c : text + u" ") {
    if (c == u' ') {
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  return words;
}

WideString Join(const std::vector<WideString>& words) {
  WideString r;
  for (const auto& w : words) r += (r.empty() ? u"" : u" ") + w;
  return r;
}

// A near copy of a native, as a changed source text is.
WideString NearCopy(const WideString& native, TWords& words, std::mt19937& random) {
  std::vector<WideString> parts = Split(native);
  std::uniform_int_distribution<std::size_t> at(0, parts.size() - 1);
  switch (std::uniform_int_distribution<int>(0, 4)(random)) {
    case 0:
      parts[at(random)] = words.Pick();
      return Join(parts);
    case 1: {
      WideString s = native;
      s[std::uniform_int_distribution<std::size_t>(0, s.size() - 1)(random)] = u'x';
      return s;
    }
    case 2:
      if (std::size_t p = native.find(u"%s"); p != WideString::npos) return WideString(native).replace(p, 2, u"%d");
      return native + u" %d";
    case 3: {
      WideString s = native;
      for (auto& c : s) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
      return s;
    }
    default:
      if (parts.size() > 2) parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(at(random)));
      else parts.push_back(words.Pick());
      return Join(parts);
  }
}

std::string XmlText(const WideString& text) {
  std::string r;
  for (char c : WideToUtf8(text)) {
    if (c == '&') r += "&amp;";
    else if (c == '<') r += "&lt;";
    else r += c;
  }
  return r;
}

// ---- the independent measure ----

WideString Upper(const WideString& s) {
  WideString u = s;
  for (auto& c : u) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  return u;
}

// Myers' bit-vector edit distance (Hyyrö's blocks of 64 rows) of a pattern
// against many texts: the pattern's match masks are made once.
class TMyers {
 public:
  explicit TMyers(const WideString& pattern) : m_(static_cast<int>(pattern.size())) {
    blocks_ = std::max(1, (m_ + 63) / 64);
    for (int i = 0; i < m_; ++i) {
      auto& masks = peq_[pattern[static_cast<std::size_t>(i)]];
      if (masks.empty()) masks.assign(static_cast<std::size_t>(blocks_), 0);
      masks[static_cast<std::size_t>(i / 64)] |= std::uint64_t(1) << (i % 64);
    }
    zero_.assign(static_cast<std::size_t>(blocks_), 0);
  }
  int Distance(const WideString& text) {
    if (m_ == 0) return static_cast<int>(text.size());
    pv_.assign(static_cast<std::size_t>(blocks_), ~std::uint64_t(0));
    mv_.assign(static_cast<std::size_t>(blocks_), 0);
    int score = m_;
    const int lastBit = (m_ - 1) % 64;
    for (char16_t c : text) {
      const auto found = peq_.find(c);
      const std::vector<std::uint64_t>& eqs = found == peq_.end() ? zero_ : found->second;
      int hin = 1;  // the top row grows by one a column
      for (int b = 0; b < blocks_; ++b) {
        std::uint64_t& pv = pv_[static_cast<std::size_t>(b)];
        std::uint64_t& mv = mv_[static_cast<std::size_t>(b)];
        std::uint64_t eq = eqs[static_cast<std::size_t>(b)];
        const std::uint64_t xv = eq | mv;
        if (hin < 0) eq |= 1;
        const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
        std::uint64_t ph = mv | ~(xh | pv);
        std::uint64_t mh = pv & xh;
        const int bit = b == blocks_ - 1 ? lastBit : 63;
        const int hout = ((ph >> bit) & 1) ? 1 : ((mh >> bit) & 1) ? -1 : 0;
        ph <<= 1;
        mh <<= 1;
        if (hin < 0) mh |= 1;
        else if (hin > 0) ph |= 1;
        pv = mh | ~(xv | ph);
        mv = ph & xv;
        hin = hout;
      }
      score += hin;
    }
    return score;
  }

 private:
  int m_, blocks_ = 1;
  std::map<char16_t, std::vector<std::uint64_t>> peq_;
  std::vector<std::uint64_t> zero_, pv_, mv_;
};

struct TTruth {
  std::set<WideString> close;  // natives at kCloseMatch or more
  double best = 0;
  std::set<WideString> bestOnes;
};

TTruth Oracle(const WideString& query, const std::vector<WideString>& upperNatives, const std::vector<WideString>& natives) {
  TTruth truth;
  const WideString q = Upper(query);
  TMyers myers(q);
  for (std::size_t i = 0; i < natives.size(); ++i) {
    const WideString& t = upperNatives[i];
    const double longer = static_cast<double>(std::max(q.size(), t.size()));
    if (longer == 0) continue;
    // No pair whose lengths differ by more than a quarter can reach 0.75.
    if (static_cast<double>(q.size() > t.size() ? q.size() - t.size() : t.size() - q.size()) > (1 - kCloseMatch) * longer)
      continue;
    const double similarity = 1.0 - static_cast<double>(myers.Distance(t)) / longer;
    if (similarity < kCloseMatch) continue;
    truth.close.insert(natives[i]);
    if (similarity > truth.best + 1e-12) {
      truth.best = similarity;
      truth.bestOnes.clear();
    }
    if (similarity > truth.best - 1e-12) truth.bestOnes.insert(natives[i]);
  }
  return truth;
}

// ---- the run ----

bool gKeep = false;

struct TRun {
  TMemoryRegistryStore registry;
  TScriptedUserInterface ui;
  TConsoleTaskHost host;
  TTask task{host};
  std::unique_ptr<TOptions> options;
  TTranslationMemories memories;
  TEngineTranslationMemory* memory = nullptr;
};

void RunSize(int size) {
  std::mt19937 random(static_cast<unsigned>(size));
  TWords words(random);
  std::vector<WideString> natives;
  std::set<WideString> seen;
  while (static_cast<int>(natives.size()) < size) {
    WideString s = words.Sentence();
    if (seen.insert(s).second) natives.push_back(s);
  }
  auto translationOf = [](const WideString& native) { return u"DE " + Upper(native); };

  const char* given = std::getenv("GS_BENCH_FOLDER");
  const fs::path folder = given ? fs::path(given) / std::to_string(size)
                                : fs::temp_directory_path() /
                                      ("gs_tm_bench_" + std::to_string(getpid()) + "_" + std::to_string(size));
  const bool reused = given && fs::exists(folder / "seeded");
  if (!reused) fs::remove_all(folder);
  fs::create_directories(folder);
  ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  {
    std::ofstream tmx(folder / "seed.tmx", std::ios::binary);
    tmx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n";
    for (const auto& n : natives)
      tmx << "<tu><tuv xml:lang=\"en\"><seg>" << XmlText(n) << "</seg></tuv><tuv xml:lang=\"de\"><seg>"
          << XmlText(translationOf(n)) << "</seg></tuv></tu>\n";
    tmx << "</body></tmx>\n";
  }

  TRun run;
  SetDefaultRegistryStore(&run.registry);
  RegisterCorrelatorComponent(run.registry);
  run.options = std::make_unique<TOptions>(omConsole);
  run.options->Settings.UseBackup = false;
  SetGlobalOptions(run.options.get());
  SetUserInterface(&run.ui);
  SetGlobalTask(&run.task);
  auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide((folder / "memory").string()), u"", u"", u"", u"",
                                          false);
  auto owned = std::make_unique<TEngineTranslationMemory>(std::move(db), tmoFuzzy, false);
  owned->Name = u"Bench";
  owned->Mapped = false;  // as gsbuild opens it
  run.memory = owned.get();
  run.memories.Add(std::move(owned));
  run.memories.MinimumTmStatus = tmsInvalid;
  SetGlobalTranslationMemories(&run.memories);
  run.memory->Open(true, false);

  std::printf("\n%d units\n", size);
  auto start = Clock::now();
  if (reused) {
    std::printf("  seeding left out: the memory of %s is used again\n", folder.string().c_str());
  } else {
    // Seeding: the TMX into the memory, in the import's batches.
    start = Clock::now();
    const double cpu = CpuSeconds();
    TTmTMXImporter importer((folder / "seed.tmx").string(), *run.memory);
    importer.Import();
    const double seedSeconds = Seconds(start), seedCpu = CpuSeconds() - cpu;
    // The peer: SQLite inserting the very rows the seeding wrote (segments,
    // their links, stem sets, stems and stem links) in one transaction into
    // tables of the same layout, then making the same indexes.
    struct TTableRows {
      std::string create;
      std::vector<std::string> indexes;
      int columns = 0;
      std::vector<std::vector<std::string>> rows;  // values as SQL literals' texts
      std::vector<std::vector<int>> types;
    };
    std::vector<std::pair<std::string, TTableRows>> copied;
    {
      TSqliteConnection source((folder / "memory" / "glossant-tm.sqlite").string(), false);
      for (const char* table : {"GSSEGMENT", "GSSEGMENTLINK", "GSSEGMENTSTEM", "GSSTEM", "GSSTEMLINK"}) {
        TTableRows t;
        auto schema = source.Prepare("SELECT type, sql FROM sqlite_master WHERE tbl_name = ?1 AND sql IS NOT NULL");
        schema->BindText(1, table);
        while (schema->Step()) {
          if (schema->ColumnBytes(0) == "table")
            t.create = schema->ColumnBytes(1);
          else
            t.indexes.push_back(schema->ColumnBytes(1));
        }
        auto rows = source.Prepare(std::string("SELECT * FROM ") + table);
        while (rows->Step()) {
          t.columns = rows->ColumnCount();
          std::vector<std::string> values;
          std::vector<int> types;
          for (int c = 0; c < t.columns; ++c) {
            types.push_back(static_cast<int>(rows->ColumnType(c)));
            values.push_back(rows->ColumnType(c) == TSqliteType::Integer ? std::to_string(rows->ColumnInt64(c))
                                                                         : rows->ColumnBytes(c));
          }
          t.rows.push_back(std::move(values));
          t.types.push_back(std::move(types));
        }
        copied.emplace_back(table, std::move(t));
      }
    }
    std::size_t copiedRows = 0;
    start = Clock::now();
    const double peerCpuStart = CpuSeconds();
    {
      TSqliteConnection peer((folder / "peer-rows.sqlite").string(), true);
      for (auto& [table, t] : copied) peer.Execute(t.create);
      peer.Execute("BEGIN");
      for (auto& [table, t] : copied) {
        if (t.rows.empty()) continue;
        std::string sql = "INSERT INTO " + table + " VALUES (";
        for (int c = 0; c < t.columns; ++c) sql += (c ? ",?" : "?") + std::to_string(c + 1);
        auto insert = peer.Prepare(sql + ")");
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
          insert->Reset();
          for (int c = 0; c < t.columns; ++c) {
            const auto type = static_cast<TSqliteType>(t.types[r][static_cast<std::size_t>(c)]);
            const std::string& v = t.rows[r][static_cast<std::size_t>(c)];
            if (type == TSqliteType::Null)
              insert->BindNull(c + 1);
            else if (type == TSqliteType::Integer)
              insert->BindInt64(c + 1, std::stoll(v));
            else if (type == TSqliteType::Float)
              insert->BindDouble(c + 1, std::stod(v));
            else
              insert->BindTextInPlace(c + 1, v);
          }
          insert->Run();
          ++copiedRows;
        }
      }
      peer.Execute("COMMIT");
      for (auto& [table, t] : copied)
        for (const std::string& index : t.indexes) peer.Execute(index);
    }
    const double peerFillSeconds = Seconds(start), peerFillCpu = CpuSeconds() - peerCpuStart;
    // The plain lookup's peer: the pairs themselves in one indexed table.
    {
      TSqliteConnection peer((folder / "peer.sqlite").string(), true);
      peer.Execute("CREATE TABLE pairs (native TEXT, translation TEXT)");
      peer.Execute("BEGIN");
      auto insert = peer.Prepare("INSERT INTO pairs VALUES (?1, ?2)");
      for (const auto& n : natives) {
        insert->Reset();
        insert->BindText(1, WideToUtf8(n));
        insert->BindText(2, WideToUtf8(translationOf(n)));
        insert->Run();
      }
      peer.Execute("COMMIT");
      peer.Execute("CREATE INDEX pairs_native ON pairs(native)");
    }

    std::printf("  seed from TMX        %10.0f units/s (%.1f s, %.1f s of processor; %lld added)\n",
                static_cast<double>(size) / seedSeconds, seedSeconds, seedCpu,
                static_cast<long long>(importer.PairsAdded));
    std::printf("  SQLite insert+index  %10.0f units/s (the same %zu rows in %.1f s, %.1f s of processor)   seed / SQLite "
                "%.2fx (by processor time %.2fx)\n",
                static_cast<double>(size) / peerFillSeconds, copiedRows, peerFillSeconds, peerFillCpu,
                peerFillSeconds / seedSeconds, peerFillCpu / seedCpu);
    std::ofstream(folder / "seeded") << size << "\n";
  }

  // Exact lookups through the front end, beside SQLite's own lookup.
  std::uniform_int_distribution<std::size_t> pick(0, natives.size() - 1);
  std::vector<WideString> exactQueries;
  for (int i = 0; i < 2000; ++i) exactQueries.push_back(natives[pick(random)]);
  run.memories.MinimumMatch = 1.0;
  TTmTranslationList found;
  // Twice: the first pass reads the pages the look-ups need into the
  // caches, the second runs on them, as the later rows of a long run do.
  // Each side's pass comes right before the other's same pass.
  TSqliteConnection peer((folder / "peer.sqlite").string(), false);
  auto lookup = peer.Prepare("SELECT translation FROM pairs WHERE native = ?1");
  for (const char* pass : {"first", "again"}) {
    int hits = 0;
    start = Clock::now();
    for (const auto& q : exactQueries) hits += run.memory->Lookup(q, "en", found, "de") > 0;
    const double exactSeconds = Seconds(start);
    int peerHits = 0;
    start = Clock::now();
    for (const auto& q : exactQueries) {
      lookup->Reset();
      lookup->BindText(1, WideToUtf8(q));
      if (lookup->Step()) {
        peerHits += !lookup->ColumnBytes(0).empty();
        while (lookup->Step()) {
        }
      }
    }
    const double peerSeconds = Seconds(start);
    const double n = static_cast<double>(exactQueries.size());
    std::printf("  exact lookup, %-5s %10.0f /s (%d of %zu found)   SQLite indexed lookup %.0f /s   ratio %.2fx\n", pass,
                n / exactSeconds, hits, exactQueries.size(), n / peerSeconds, peerSeconds / exactSeconds);
  }

  // Fuzzy lookups: near copies of stored natives, against the measure.
  const int fuzzyCount = size >= 1000000 ? 100 : 300;
  std::vector<WideString> fuzzyQueries;
  while (static_cast<int>(fuzzyQueries.size()) < fuzzyCount) {
    const WideString q = NearCopy(natives[pick(random)], words, random);
    if (!seen.count(q)) fuzzyQueries.push_back(q);
  }
  run.memories.MinimumMatch = kCloseMatch;
  run.memories.MaxTranslationCount = 1000000;  // every match, for the recall
  std::vector<std::vector<TTmTranslation>> ours;
  start = Clock::now();
  for (const auto& q : fuzzyQueries) {
    run.memory->Lookup(q, "en", found, "de");
    std::vector<TTmTranslation> matches;
    for (int i = 0; i < found.Count(); ++i) matches.push_back(found.Get(i));
    ours.push_back(std::move(matches));
  }
  const double allSeconds = Seconds(start);
  run.memories.MaxTranslationCount = 5;  // the setting's default
  start = Clock::now();
  for (const auto& q : fuzzyQueries) run.memory->Lookup(q, "en", found, "de");
  const double fuzzySeconds = Seconds(start);

  std::vector<WideString> upper;
  upper.reserve(natives.size());
  for (const auto& t : natives) upper.push_back(Upper(t));
  std::size_t close = 0, closeFound = 0, withBest = 0, bestFound = 0;
  // Which of the candidate rules kept each missed match out: stems as the
  // memory's English stemmer gives them.
  TTmSegment segmenter(nullptr, TTmStemmerFactory::Instance().CreateStemmer("en"), nullptr, nullptr);
  auto stemsOf = [&](const WideString& text) {
    segmenter.SetText(u"");
    segmenter.SetText(text);
    return segmenter.Stems();
  };
  int missNoStem = 0, missMinCommon = 0, missMaxStems = 0, missOther = 0;
  double oracleSeconds = 0;
  for (std::size_t i = 0; i < fuzzyQueries.size(); ++i) {
    start = Clock::now();
    const TTruth truth = Oracle(fuzzyQueries[i], upper, natives);
    oracleSeconds += Seconds(start);
    std::set<WideString> sources;
    for (const auto& m : ours[i]) sources.insert(m.Source);
    close += truth.close.size();
    for (const auto& t : truth.close) closeFound += sources.count(t);
    const auto queryStems = stemsOf(fuzzyQueries[i]);
    const int stems = static_cast<int>(queryStems.size());
    const int minCommon = std::max(1, static_cast<int>(std::nearbyint(stems * kCloseMatch)));
    const int maxStems = static_cast<int>(std::nearbyint(stems * (2 - kCloseMatch)));
    for (const auto& t : truth.close) {
      if (sources.count(t)) continue;
      const auto theirs = stemsOf(t);
      int common = 0;
      for (const auto& st : queryStems) common += std::binary_search(theirs.begin(), theirs.end(), st);
      if (common == 0) ++missNoStem;
      else if (common < minCommon) {
        ++missMinCommon;
        if (std::getenv("GS_BENCH_MISSES"))
          std::printf("    miss n=%d common=%d: %s | %s\n", stems, common, WideToUtf8(fuzzyQueries[i]).c_str(),
                      WideToUtf8(t).c_str());
      }
      else if (static_cast<int>(theirs.size()) > maxStems) ++missMaxStems;
      else ++missOther;
    }
    if (truth.close.empty()) continue;
    ++withBest;
    // The lookup's first match, best first as the front end takes it.
    if (!ours[i].empty() && truth.bestOnes.count(ours[i][0].Source)) ++bestFound;
  }
  const double fq = static_cast<double>(fuzzyQueries.size());
  std::printf("  fuzzy lookup 0.75    %10.0f /s (every match: %.0f /s)   brute-force measure %.1f /s\n", fq / fuzzySeconds,
              fq / allSeconds, fq / oracleSeconds);
  std::printf("  fuzzy recall         %9.1f%% of %zu close matches; best match first in %.1f%% of %zu queries\n",
              close ? 100.0 * static_cast<double>(closeFound) / static_cast<double>(close) : 100.0, close,
              withBest ? 100.0 * static_cast<double>(bestFound) / static_cast<double>(withBest) : 100.0, withBest);
  std::printf("  missed by rule: no shared stem %d, MinCommon %d, MaxStems %d, other %d\n", missNoStem, missMinCommon,
              missMaxStems, missOther);

  // Translating a project through gsbuild's step: 2000 rows, half of them
  // the memory's natives, a third near copies, the rest new.
  std::string c;
  for (int i = 0; i < 2000; ++i) {
    WideString native = i % 6 < 3 ? natives[pick(random)] : i % 6 < 5 ? NearCopy(natives[pick(random)], words, random)
                                                                      : words.Sentence() + u" " + words.Sentence();
    std::string text;
    for (char ch : WideToUtf8(native)) text += ch == '"' || ch == '\\' ? ' ' : ch;
    c += "const char *t" + std::to_string(i) + " = \"" + text + "\";\n";
  }
  std::ofstream(folder / "app.c", std::ios::binary) << c;
  std::ofstream(folder / "P.gpr", std::ios::binary) << "<document><lang id=\"de\"/></document>\n";
  for (const char* minimum : {"1.0", "0.75"}) {
    TDocumentWorkers workers;
    TGsbuildSettings settings;
    settings.ProjectFile = (folder / "P.gpr").string();
    workers.Load(settings);
    settings.AddFile = (folder / "app.c").string();
    workers.Add(settings);
    workers.Scan(settings);
    run.memories.MinimumMatch = std::string(minimum) == "1.0" ? 1.0 : 0.75;
    run.task.SetConsoleEcho(false);
    start = Clock::now();
    const double cpu = CpuSeconds();
    workers.TranslateWithMemory(settings, {});
    const double seconds = Seconds(start), processor = CpuSeconds() - cpu;
    std::printf("  translate, match %-4s %9.3f ms a row (%.3f ms of processor)\n", minimum, seconds * 1000.0 / 2000.0,
                processor * 1000.0 / 2000.0);
    workers.Release();
  }

  run.memories.CloseCurrent();
  SetGlobalTranslationMemories(nullptr);
  SetGlobalTask(nullptr);
  SetUserInterface(nullptr);
  SetGlobalOptions(nullptr);
  SetDefaultRegistryStore(nullptr);
  if (gKeep || reused)
    std::printf("  kept %s\n", folder.string().c_str());
  else
    fs::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
  gs::RegisterProgramClasses();
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--keep")
      gKeep = true;
    else
      sizes.push_back(std::atoi(argv[i]));
  }
  if (sizes.empty()) sizes = {10000, 100000};
  // scripts/bench passes no arguments: the large memory is asked for here.
  if (std::getenv("GS_BENCH_LARGE") && argc == 1) sizes.push_back(1000000);
  for (int size : sizes) RunSize(size);
  return 0;
}
