// The memory on a MariaDB server beside the same memory on the embedded
// engine, in one run on the same units and queries: filling it and fuzzy
// lookups. The server is the tests' private one (tests/tools), started for
// the run. Units are made-up sentences over a fixed vocabulary of 1,200
// made-up words; queries are stored sentences with one word changed.
// Usage: gs_tm_server_bench [units [queries]]   (default 5000 units, 2000
// queries: a short run for scripts/bench; "gs_tm_server_bench 100000 300"
// is the size of the embedded engine's memory benchmark)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/tm_database.h"
#include "tm/tm_engines.h"

namespace {

using namespace gs;
using Clock = std::chrono::steady_clock;

struct TFigures {
  double fillPerSecond = 0, fuzzyPerSecond = 0;
  std::size_t found = 0;
};

TFigures Run(TGsDatabase& db, const std::vector<std::pair<WideString, WideString>>& units,
             const std::vector<WideString>& queries, const std::filesystem::path& folder) {
  TFigures f;
  TTmPtr tm = CreateTranslationMemory("en", nullptr, db, tmoFuzzy, true);
  if (!tm) return f;
  tm->SetOnError([](IGsTranslationMemory&, const WideString&) {});
  tm->SetProperty("Threshold", TGsValue::Integer(200));
  tm->SetProperty("MapName", TGsValue::Wide(Utf8ToWide((folder / "map.tmm").string())));
  WideString user, password;
  tm->Login(user, password, false);
  auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*tm);
  auto document = tm->AddDocument(u"bench", "en", u"", 0);
  auto start = Clock::now();
  for (const auto& [n, t] : units) tm->AddTranslation(n, t, document.get(), "de", tmsQA, -1);
  f.fillPerSecond = static_cast<double>(units.size()) / std::chrono::duration<double>(Clock::now() - start).count();
  tm->Disconnect(false);
  tm->Login(user, password, false);
  while (engine.IsMapping()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  start = Clock::now();
  for (const WideString& q : queries)
    tm->Translate(
        q, "de", fmtPercentage, 0.7, tmsInvalid, nullptr,
        [&](void*, IGsTranslationMemory&, const TTmSegmentObject&, const TTmSegmentObject&, double) {
          ++f.found;
          return true;
        },
        false, false);
  f.fuzzyPerSecond = static_cast<double>(queries.size()) / std::chrono::duration<double>(Clock::now() - start).count();
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int unitCount = argc > 1 ? std::atoi(argv[1]) : 5000;
  const int queryCount = argc > 2 ? std::atoi(argv[2]) : 2000;
  RegisterLanguageStemmers();
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  // A vocabulary of made-up words, large enough that the frequency rule
  // ("Threshold") keeps most stems: with a few dozen words every stem is in
  // hundreds of sets, and the fuzzy pass would find next to nothing.
  static const char* const kSyllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo", "ber", "dan",
                                           "fel", "gor", "han", "jes", "kul", "mar", "nol", "pen", "ros", "tal"};
  std::vector<std::string> kWords;
  for (const char* a : kSyllables)
    for (const char* b : kSyllables)
      for (const char* c : {"", "t", "n"}) kWords.push_back(std::string(a) + b + c);
  const std::size_t wordCount = kWords.size();
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, wordCount - 1);
  std::uniform_int_distribution<int> length(5, 10);
  std::vector<std::pair<WideString, WideString>> units;
  std::vector<std::vector<std::size_t>> sentences;
  std::set<WideString> seen;
  while (static_cast<int>(units.size()) < unitCount) {
    std::vector<std::size_t> words;
    for (int i = length(random); i > 0; --i) words.push_back(pick(random));
    WideString text;
    for (std::size_t w : words) text += (text.empty() ? u"" : u" ") + Utf8ToWide(kWords[w]);
    if (!seen.insert(text).second) continue;
    units.emplace_back(text, u"DE " + text);
    sentences.push_back(words);
  }
  std::vector<WideString> queries;
  std::uniform_int_distribution<std::size_t> which(0, sentences.size() - 1);
  while (static_cast<int>(queries.size()) < queryCount) {
    std::vector<std::size_t> words = sentences[which(random)];
    words[random() % words.size()] = pick(random);
    WideString text;
    for (std::size_t w : words) text += (text.empty() ? u"" : u" ") + Utf8ToWide(kWords[w]);
    queries.push_back(text);
  }

  const auto folder = std::filesystem::temp_directory_path() / ("gs_tm_server_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "local");
  std::string why;
  auto local = tm_test::EngineDatabase("Local", folder / "local", &why);
  const TFigures sqlite = Run(*local, units, queries, folder / "local");
  auto server = tm_test::EngineDatabase("MariaDb", folder, &why);
  if (!server) {
    std::printf("no MariaDB server: %s\n", why.c_str());
    return 0;
  }
  const TFigures maria = Run(*server, units, queries, folder);
  std::printf("%d units, %d fuzzy queries (minimum 0.7)\n", unitCount, queryCount);
  std::printf("  %-10s %12s %14s %8s\n", "engine", "fill/s", "fuzzy/s", "found");
  std::printf("  %-10s %12.0f %14.0f %8zu\n", "SQLite", sqlite.fillPerSecond, sqlite.fuzzyPerSecond, sqlite.found);
  std::printf("  %-10s %12.0f %14.0f %8zu\n", "MariaDB", maria.fillPerSecond, maria.fuzzyPerSecond, maria.found);
  std::printf("  ratio MariaDB/SQLite: fill %.2fx, fuzzy %.2fx\n", maria.fillPerSecond / sqlite.fillPerSecond,
              maria.fuzzyPerSecond / sqlite.fuzzyPerSecond);
  std::filesystem::remove_all(folder);
  SetUserInterface(nullptr);
  return 0;
}
