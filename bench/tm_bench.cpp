// The memory's hot path on the embedded engine: filling it with translation
// units and looking texts up exactly and fuzzily, beside a brute-force
// oracle (the correlator over every segment of the language) and SQLite's
// FTS5 trigram index with correlator re-ranking of its best 200, in the same
// run on the same queries. All three score with the same correlator and the
// same minimum, so each may give up on pairs below it. Units are the pairs
// of every German catalogue of the system first, then sentences made from
// their vocabulary. Recall is also given with the frequency rule
// ("Threshold") lifted, and each match the fuzzy pass missed is put down to
// the candidate rule that kept it out.
// Filling is timed twice: units committed one by one, and units added in
// the batches an import uses (a commit per ten thousand pairs). Figures per
// second of processor time are printed too: on a loaded machine they vary
// less than the wall-clock ones, and so do the bytes the fill read and
// wrote, which count the engine's page traffic whatever the load.
// Usage: gs_tm_bench [--fill] [--keep] [sizes...]   (default 10000 100000;
// 1000000 runs too when asked for; --fill measures the filling only; --keep
// leaves the filled memory's folder in place and names it, to inspect it)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <climits>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/char_utils.h"
#include "platform/process.h"
#include "platform/sqlite_engine.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/engine/correlator.h"
#include "tm/engine/english_stemmer.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/tm_database.h"
#include "tm/engine/words.h"

namespace {

using namespace gs;
using Clock = std::chrono::steady_clock;
using Pairs = std::vector<std::pair<WideString, WideString>>;

std::string Unquote(const std::string& line) {
  std::string r;
  const std::size_t a = line.find('"'), b = line.rfind('"');
  if (a == std::string::npos || b <= a) return r;
  for (std::size_t i = a + 1; i < b; ++i) {
    if (line[i] == '\\' && i + 1 < b) {
      const char c = line[++i];
      r += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    } else {
      r += line[i];
    }
  }
  return r;
}

void ParsePo(const std::string& out, Pairs& pairs) {
  std::string id, str, *current = nullptr;
  bool plural = false;
  auto flush = [&] {
    if (!plural && !id.empty() && !str.empty()) pairs.emplace_back(Utf8ToWide(id), Utf8ToWide(str));
    id.clear();
    str.clear();
    plural = false;
    current = nullptr;
  };
  std::size_t at = 0;
  while (at < out.size()) {
    std::size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(at, end - at);
    at = end + 1;
    if (line.rfind("msgid_plural", 0) == 0 || line.rfind("msgstr[", 0) == 0) {
      plural = true;
      current = nullptr;
    } else if (line.rfind("msgid ", 0) == 0) {
      flush();
      id = Unquote(line);
      current = &id;
    } else if (line.rfind("msgstr ", 0) == 0) {
      str = Unquote(line);
      current = &str;
    } else if (!line.empty() && line[0] == '"' && current) {
      *current += Unquote(line);
    }
  }
  flush();
}

// Single-line texts of a useful length, each native once.
Pairs RealPairs() {
  Pairs all, kept;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator("/usr/share/locale/de/LC_MESSAGES", ec))
    if (e.path().extension() == ".mo") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    TProcessResult r = ExecuteProcess("msgunfmt", {f.string()}, "", rpWait, true);
    if (r.started && r.exitCode == 0) ParsePo(r.standardOutput, all);
  }
  std::set<WideString> seen;
  for (auto& [n, t] : all) {
    if (n.size() < 12 || n.size() > 120 || n.find(u'\n') != WideString::npos || t.find(u'\n') != WideString::npos)
      continue;
    if (!seen.insert(n).second) continue;
    kept.emplace_back(n, t);
  }
  return kept;
}

std::vector<WideString> Words(const WideString& text) {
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

// A stored native as the memory tells it apart: it trims texts and finds a
// native whatever its letter case, so the second of two natives that differ
// only so is kept as a translation of the first. Matches are compared by
// this key, or such a pair would count as missed.
WideString MatchKey(const WideString& text) {
  std::size_t a = 0, b = text.size();
  while (a < b && (text[a] == u' ' || text[a] == u'\t')) ++a;
  while (b > a && (text[b - 1] == u' ' || text[b - 1] == u'\t')) --b;
  WideString key = text.substr(a, b - a);
  for (char16_t& c : key) c = UpCaseChar(c);
  return key;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Bytes this process read and wrote through system calls (the engine's
// page reads and its log and database writes), from /proc/self/io.
std::pair<double, double> IoMiB() {
  std::FILE* f = std::fopen("/proc/self/io", "r");
  if (!f) return {0, 0};
  char key[64];
  unsigned long long value = 0, read = 0, written = 0;
  while (std::fscanf(f, "%63s %llu", key, &value) == 2) {
    if (std::string(key) == "rchar:") read = value;
    if (std::string(key) == "wchar:") written = value;
  }
  std::fclose(f);
  return {static_cast<double>(read) / 1048576.0, static_cast<double>(written) / 1048576.0};
}

long PeakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

struct Figures {
  double perSecond = 0, p50 = 0, p99 = 0;
  // Per second of this process's processor time: on a loaded machine the
  // wall clock also counts the time other processes held the core.
  double perCpuSecond = 0;
};

template <class F>
Figures Measure(const std::vector<WideString>& queries, F&& run) {
  std::vector<double> times;
  const auto start = Clock::now();
  const double cpuStart = CpuSeconds();
  for (const auto& q : queries) {
    const auto a = Clock::now();
    run(q);
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
  }
  const double total = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = std::max(CpuSeconds() - cpuStart, 1e-6);
  const double n = static_cast<double>(queries.size());
  return {n / total, Percentile(times, 0.5), Percentile(times, 0.99), n / cpu};
}

bool gFillOnly = false;
bool gKeep = false;

void RemoveFolder(const std::filesystem::path& folder) {
  if (gKeep)
    std::printf("  kept %s\n", folder.string().c_str());
  else
    std::filesystem::remove_all(folder);
}

void RunSize(int size, const Pairs& real, const std::vector<WideString>& vocabulary) {
  constexpr double kMinimum = 0.7;
  std::mt19937 random(size);
  // The units: the real pairs, then made-up sentences of their words.
  Pairs units(real.begin(), real.begin() + std::min<std::size_t>(real.size(), static_cast<std::size_t>(size)));
  std::set<WideString> natives;
  for (const auto& u : units) natives.insert(u.first);
  std::uniform_int_distribution<std::size_t> pick(0, vocabulary.size() - 1);
  std::uniform_int_distribution<int> length(4, 12);
  while (static_cast<int>(units.size()) < size) {
    std::vector<WideString> words;
    for (int i = length(random); i > 0; --i) words.push_back(vocabulary[pick(random)]);
    WideString native = Join(words);
    if (!natives.insert(native).second) continue;
    units.emplace_back(native, u"DE " + native);
  }

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("gs_tm_bench_" + std::to_string(getpid()) + "_" + std::to_string(size));
  std::filesystem::remove_all(folder);
  TGsDatabase db(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false);
  TTmPtr tm = CreateTranslationMemory("en", nullptr, db, tmoFuzzy, true);
  tm->SetOnError([](IGsTranslationMemory&, const WideString&) {});
  tm->SetProperty("Threshold", TGsValue::Integer(200));
  tm->SetProperty("MapName", TGsValue::Wide(Utf8ToWide((folder / "map.tmm").string())));
  WideString user, password;
  tm->Login(user, password, false);
  auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*tm);
  auto document = tm->AddDocument(u"bench", "en", u"", 0);

  // The first units commit one by one, as pairs saved from the editor do;
  // the rest go in as an import does, in batches of a thousand.
  const std::size_t single = std::min<std::size_t>(units.size() / 5, 2000);
  int added = 0;
  const auto singleStart = Clock::now();
  for (std::size_t i = 0; i < single; ++i)
    added += tm->AddTranslation(units[i].first, units[i].second, document.get(), "de", tmsQA, -1) ? 1 : 0;
  const double singleSeconds = std::chrono::duration<double>(Clock::now() - singleStart).count();
  const int singleAdded = added;
  const auto fillStart = Clock::now();
  const double fillCpuStart = CpuSeconds();
  const auto fillIoStart = IoMiB();
  engine.BeginBatch();
  for (std::size_t i = single; i < units.size(); ++i)
    added += tm->AddTranslation(units[i].first, units[i].second, document.get(), "de", tmsQA, -1) ? 1 : 0;
  engine.EndBatch();
  const double fillSeconds = std::chrono::duration<double>(Clock::now() - fillStart).count();
  const double fillCpu = CpuSeconds() - fillCpuStart;
  const auto fillIoEnd = IoMiB();
  const double fillRead = fillIoEnd.first - fillIoStart.first, fillWritten = fillIoEnd.second - fillIoStart.second;
  if (gFillOnly) {
    std::printf("\n%d units: fill, commit per pair %.0f units/s; batches %.0f units/s, %.0f per second of processor "
                "(%.1f s, %.1f s of processor; read %.0f MiB, wrote %.0f MiB)\n",
                size, singleAdded / singleSeconds, (added - singleAdded) / fillSeconds, (added - singleAdded) / fillCpu,
                fillSeconds, fillCpu, fillRead, fillWritten);
    tm.reset();
    RemoveFolder(folder);
    return;
  }
  // A fresh log-in builds the stem map from the stored links.
  tm->Disconnect(false);
  const auto mapStart = Clock::now();
  tm->Login(user, password, false);
  while (engine.IsMapping()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const double mapSeconds = std::chrono::duration<double>(Clock::now() - mapStart).count();

  // Queries: real strings of the memory with one or two words changed.
  std::vector<WideString> exactQueries, fuzzyQueries;
  std::uniform_int_distribution<std::size_t> unit(0, std::min<std::size_t>(real.size(), units.size()) - 1);
  while (fuzzyQueries.size() < 300) {
    const WideString& source = units[unit(random)].first;
    std::vector<WideString> words = Words(source);
    if (words.size() < 4) continue;
    const int changes = 1 + static_cast<int>(fuzzyQueries.size() % 2);
    for (int c = 0; c < changes; ++c)
      words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(random)] = vocabulary[pick(random)];
    fuzzyQueries.push_back(Join(words));
    exactQueries.push_back(source);
  }

  auto collect = [&](const WideString& q, double minimum, std::set<WideString>* found) {
    tm->Search(
        q, fmtPercentage, minimum, nullptr,
        [&](void*, IGsTranslationMemory&, const TTmSegmentObject& s, double, double score) {
          if (found && score >= minimum) found->insert(MatchKey(s.SegmentDisplayText()));
          return true;
        },
        false, false);
  };
  const Figures exact = Measure(exactQueries, [&](const WideString& q) { collect(q, 1.0, nullptr); });
  std::vector<std::set<WideString>> ours(fuzzyQueries.size());
  std::size_t at = 0;
  const Figures fuzzy = Measure(fuzzyQueries, [&](const WideString& q) { collect(q, kMinimum, &ours[at++]); });

  // The oracle: the correlator over every native text. It drops weak pairs
  // early exactly as the fuzzy pass does, so both use the same tool.
  TTmCorrelator correlator;
  std::vector<WideString> all;
  for (const auto& u : units) all.push_back(u.first);
  const std::size_t oracleCount = size >= 1000000 ? 10 : size >= 100000 ? 30 : 100;
  std::vector<WideString> oracleQueries(fuzzyQueries.begin(), fuzzyQueries.begin() + oracleCount);
  std::vector<std::set<WideString>> truth(oracleCount);
  std::map<WideString, WideString> textOfKey;
  at = 0;
  const Figures oracle = Measure(oracleQueries, [&](const WideString& q) {
    for (const auto& text : all)
      if (correlator.CorrelateAtLeast(q, text, kMinimum) >= kMinimum) {
        truth[at].insert(MatchKey(text));
        textOfKey.emplace(MatchKey(text), text);
      }
    ++at;
  });

  // FTS5 with the trigram tokenizer, its best 200 re-ranked by the correlator.
  TSqliteConnection fts(":memory:", true);
  fts.Execute("CREATE VIRTUAL TABLE f USING fts5(t, tokenize='trigram')");
  {
    fts.Execute("BEGIN");
    auto insert = fts.Prepare("INSERT INTO f(t) VALUES (?1)");
    for (const auto& text : all) {
      insert->Reset();
      insert->BindText(1, WideToUtf8(text));
      insert->Run();
    }
    fts.Execute("COMMIT");
  }
  auto search = fts.Prepare("SELECT t FROM f WHERE f MATCH ?1 ORDER BY rank LIMIT 200");
  std::vector<std::set<WideString>> ftsFound(fuzzyQueries.size());
  at = 0;
  const Figures ftsFigures = Measure(fuzzyQueries, [&](const WideString& q) {
    std::string match;
    for (const auto& w : Words(q)) {
      if (w.size() < 3) continue;
      std::string word = WideToUtf8(w);
      std::string quoted = "\"";
      for (char c : word) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
      match += (match.empty() ? "" : " OR ") + quoted + "\"";
    }
    if (!match.empty()) {
      search->Reset();
      search->BindText(1, match);
      while (search->Step()) {
        const WideString text = Utf8ToWide(search->ColumnBytes(0));
        if (correlator.CorrelateAtLeast(q, text, kMinimum) >= kMinimum) ftsFound[at].insert(MatchKey(text));
      }
    }
    ++at;
  });

  auto recall = [&](const std::vector<std::set<WideString>>& found) {
    std::size_t hit = 0, total = 0;
    for (std::size_t i = 0; i < oracleCount; ++i)
      for (const auto& t : truth[i]) {
        ++total;
        hit += found[i].count(t);
      }
    return total ? 100.0 * static_cast<double>(hit) / static_cast<double>(total) : 100.0;
  };

  // The same queries with the frequency rule lifted: what the Threshold
  // rule alone costs.
  tm->SetProperty("Threshold", TGsValue::Integer(INT_MAX));
  std::vector<std::set<WideString>> unlimited(fuzzyQueries.size());
  at = 0;
  const Figures fuzzyUnlimited =
      Measure(fuzzyQueries, [&](const WideString& q) { collect(q, kMinimum, &unlimited[at++]); });
  tm->SetProperty("Threshold", TGsValue::Integer(200));

  // Which candidate rule kept each missed match out: stems are counted the
  // way the map counts them, by distinct stem sets.
  TTmSegment segmenter(nullptr, std::make_shared<TTmEnglishStemmer>(), nullptr, nullptr);
  auto stemsOf = [&](const WideString& text) {
    segmenter.SetText(u"");
    segmenter.SetText(text);
    return segmenter.Stems();
  };
  std::map<WideString, int> setsOfStem;
  {
    std::set<std::vector<WideString>> sets;
    for (const auto& text : all) {
      auto stems = stemsOf(text);
      if (!stems.empty() && sets.insert(stems).second)
        for (const auto& st : stems) ++setsOfStem[st];
    }
  }
  int missNoStems = 0, missThreshold = 0, missMinCommon = 0, missMaxStems = 0, missOther = 0;
  for (std::size_t i = 0; i < oracleCount; ++i) {
    const auto queryStems = stemsOf(fuzzyQueries[i]);
    const int n = static_cast<int>(queryStems.size());
    int minCommon = static_cast<int>(std::nearbyint(n * kMinimum));
    if (minCommon == 0) minCommon = 1;
    const int maxStems = static_cast<int>(std::nearbyint(n * (2 - kMinimum)));
    for (const auto& key : truth[i]) {
      if (ours[i].count(key)) continue;
      const auto stems = stemsOf(textOfKey[key]);
      int common = 0, seeds = 0;
      for (const auto& st : queryStems)
        if (std::binary_search(stems.begin(), stems.end(), st)) {
          ++common;
          if (setsOfStem[st] <= 200) ++seeds;
        }
      if (n == 0 || stems.empty() || common == 0)
        ++missNoStems;
      else if (static_cast<int>(stems.size()) > maxStems)
        ++missMaxStems;
      else if (common < minCommon)
        ++missMinCommon;
      else if (seeds == 0)
        ++missThreshold;
      else
        ++missOther;
    }
  }

  std::printf("\n%d units (%zu real pairs, %d stored)\n", size, std::min<std::size_t>(real.size(), units.size()),
              added);
  std::printf("  fill, commit per pair %9.0f units/s   (first %d units)\n", singleAdded / singleSeconds, singleAdded);
  std::printf("  fill, batches        %10.0f units/s   (%.1f s, %.1f s of processor: %.0f units per second of it; read "
              "%.0f MiB, wrote %.0f MiB; stem map built in %.1f s)\n",
              (added - singleAdded) / fillSeconds, fillSeconds, fillCpu, (added - singleAdded) / fillCpu, fillRead,
              fillWritten, mapSeconds);
  std::printf("  %-22s %10s %10s %10s %10s %8s\n", "lookup", "per s", "per cpu-s", "p50 us", "p99 us", "recall");
  std::printf("  %-22s %10.0f %10.0f %10.0f %10.0f %8s\n", "exact (ours)", exact.perSecond, exact.perCpuSecond,
              exact.p50, exact.p99, "");
  std::printf("  %-22s %10.0f %10.0f %10.0f %10.0f %7.1f%%\n", "fuzzy 0.7 (ours)", fuzzy.perSecond,
              fuzzy.perCpuSecond, fuzzy.p50, fuzzy.p99, recall(ours));
  std::printf("  %-22s %10.0f %10.0f %10.0f %10.0f %7.1f%%\n", "fuzzy, no Threshold", fuzzyUnlimited.perSecond,
              fuzzyUnlimited.perCpuSecond, fuzzyUnlimited.p50, fuzzyUnlimited.p99, recall(unlimited));
  std::printf("  %-22s %10.1f %10.1f %10.0f %10.0f %7.1f%%\n", "brute-force oracle", oracle.perSecond,
              oracle.perCpuSecond, oracle.p50, oracle.p99, 100.0);
  std::printf("  %-22s %10.0f %10.0f %10.0f %10.0f %7.1f%%\n", "FTS5 trigram+rerank", ftsFigures.perSecond,
              ftsFigures.perCpuSecond, ftsFigures.p50, ftsFigures.p99, recall(ftsFound));
  std::printf("  missed by rule: no shared stem %d, MaxStems %d, MinCommon %d, Threshold %d, other %d\n",
              missNoStems, missMaxStems, missMinCommon, missThreshold, missOther);
  std::printf("  ratio fuzzy/oracle %.1fx (processor %.1fx), fuzzy/FTS5 %.2fx (processor %.2fx); peak memory %ld MiB\n",
              fuzzy.perSecond / oracle.perSecond, fuzzy.perCpuSecond / oracle.perCpuSecond,
              fuzzy.perSecond / ftsFigures.perSecond, fuzzy.perCpuSecond / ftsFigures.perCpuSecond, PeakKb() / 1024);
  tm.reset();
  RemoveFolder(folder);
}

}  // namespace

int main(int argc, char** argv) {
  gs::TScriptedUserInterface ui;
  gs::SetUserInterface(&ui);
  gs::RegisterLanguageStemmers();
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--fill")
      gFillOnly = true;
    else if (std::string(argv[i]) == "--keep")
      gKeep = true;
    else
      sizes.push_back(std::atoi(argv[i]));
  }
  if (sizes.empty()) sizes = {10000, 100000};
  const Pairs real = RealPairs();
  if (real.empty()) {
    std::printf("no German catalogues or no msgunfmt: nothing to measure\n");
    return 0;
  }
  std::set<WideString> vocabularySet;
  for (const auto& p : real)
    for (const auto& w : Words(p.first)) vocabularySet.insert(w);
  const std::vector<WideString> vocabulary(vocabularySet.begin(), vocabularySet.end());
  std::printf("%zu real pairs, %zu words of vocabulary\n", real.size(), vocabulary.size());
  for (int size : sizes) RunSize(size, real, vocabulary);
  gs::SetUserInterface(nullptr);
  return 0;
}
