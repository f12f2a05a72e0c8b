// `gsbuild translate` from a memory through the runner gsbuild uses, on the
// embedded engine and on a MariaDB server: which rows get what and with
// which status. A 100 % match (tsAutoTranslated) is only ever the memory's
// pair of the very native; a pair that differs in case, a digit or a
// placeholder is a best guess; the native's marks come back only where it
// ends with them and the target's platform has hotkeys; -first and -lang
// do what they say; and a memory never takes its own results back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "console/builder.h"
#include "console/document_workers.h"
#include "exchange/program_classes.h"
#include "platform/registry_store.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/model/rows.h"
#include "project/options/options.h"
#include "tm/bridge/engine_memory.h"
#include "tm/engine/correlator_component.h"
#include "tm/tm_engines.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

struct TPairText {
  const char16_t *native, *translation;
};

// What a row of the project ends with: its German text and status after a
// run with the default minimum (exact matches only) and after one at 0.7.
struct TRowCase {
  const char* file;  // "app.c" (no hotkeys) or "menu.ini" (hotkeys)
  const char16_t* native;
  const char16_t *exactText, *fuzzyText;
  TTranslationStatus exactStatus, fuzzyStatus;
  // Another letter case alone: the memory's own correlator rates it 1 and
  // exact lookups take it (as a guess); the edit distance rates it 0.99,
  // which exact lookups leave.
  bool caseOnly = false;
};

// Every pair of the memory; the rows below meet them all.
const TPairText kPairs[] = {
    {u"cannot stat %s", u"stat für %s nicht möglich"},
    {u"Invalid number", u"Ungültige Zahl"},
    {u"BLOCKS", u"BLÖCKE"},
    {u"blocks", u"Blöcke"},
    {u"IUsed", u"IBenutzt"},
    {u"Self 1", u"Selbst 1"},
    {u"Self 2", u"Selbst 2"},
    {u"Username:", u"Benutzername:"},
    {u"_Username", u"_Benutzername"},
    {u"Body & Clothing", u"Körper und Bekleidung"},
    {u"failed to read: %s", u"Lesen von %s fehlgeschlagen"},
    {u"Size %d...", u"Größe %d …"},
    {u"Open", u"Öffnen"},
    {u"Warning:", u"Achtung"},
    {u"Note", u"Hinweis"},
    {u"Delete the selected files", u"Die gewählten Dateien löschen"},
};

constexpr TTranslationStatus kNone = tsNotReady;
constexpr TTranslationStatus kGuess = tsBestGuess;
constexpr TTranslationStatus kExact = tsAutoTranslated;

const TRowCase kRows[] = {
    // a placeholder or a digit changed: never exact
    {"app.c", u"cannot stat %d", u"", u"stat für %s nicht möglich", kNone, kGuess},
    {"app.c", u"IUse%", u"", u"IBenutzt", kNone, kGuess},
    // another letter case: found, but a guess
    {"app.c", u"invalid number", u"Ungültige Zahl", u"Ungültige Zahl", kGuess, kGuess, true},
    // both spellings are kept, each finds its own
    {"app.c", u"blocks", u"Blöcke", u"Blöcke", kExact, kExact},
    {"app.c", u"BLOCKS", u"BLÖCKE", u"BLÖCKE", kExact, kExact},
    // the stored pair of the very native wins over its near neighbours
    {"app.c", u"Self 1", u"Selbst 1", u"Selbst 1", kExact, kExact},
    {"app.c", u"Username:", u"Benutzername:", u"Benutzername:", kExact, kExact},
    // marks inside a text are not marks, and none is doubled
    {"app.c", u"failed to read: %s", u"Lesen von %s fehlgeschlagen", u"Lesen von %s fehlgeschlagen", kExact, kExact},
    {"app.c", u"Size %d...", u"Größe %d …", u"Größe %d …", kExact, kExact},
    // "& " is no hotkey, and a C text has none to pass on
    {"menu.ini", u"Body & Clothing", u"Körper und Bekleidung", u"Körper und Bekleidung", kExact, kExact},
    {"app.c", u"&Open...", u"Öffnen...", u"Öffnen...", kExact, kExact},
    {"menu.ini", u"&Open...", u"&Öffnen...", u"&Öffnen...", kExact, kExact},
    // the native's own pair stays as the translator stored it; a text found
    // for its stripped form gets its marks (at 0.7 the near "Note" is found
    // before the stripped form is asked for)
    {"app.c", u"Warning:", u"Achtung", u"Achtung", kExact, kExact},
    {"app.c", u"Note:", u"Hinweis:", u"Hinweis:", kExact, kGuess},
    // one word changed: only the fuzzy run finds it
    {"app.c", u"Delete the selected file", u"", u"Die gewählten Dateien löschen", kNone, kGuess},
};

// The engine, and whether the similarity component is registered (as the
// set-up leaves it) or removed (the memory's own correlator scores).
using TSetting = std::tuple<const char*, bool>;

class MemoryTranslate : public ::testing::TestWithParam<TSetting> {
 protected:
  void SetUp() override {
    RegisterProgramClasses();
    SetDefaultRegistryStore(&registry_);
    if (std::get<1>(GetParam())) RegisterCorrelatorComponent(registry_);
    dir_ = testing_tools::MakeUniqueTestDir("memory-translate");
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    std::string why;
    auto db = tm_test::EngineDatabase(std::get<0>(GetParam()), dir_ / "memory", &why);
    if (!db) GTEST_SKIP() << why;
    options_ = std::make_unique<TOptions>(omConsole);
    options_->Settings.UseBackup = false;
    SetGlobalOptions(options_.get());
    SetUserInterface(&ui_);
    SetGlobalTask(&task_);
    auto memory = std::make_unique<TEngineTranslationMemory>(std::move(db), tmoFuzzy, false);
    memory->Name = u"Test";
    // As gsbuild opens it: without a stem map, so no map is being built
    // while the run looks texts up.
    memory->Mapped = false;
    memory_ = memory.get();
    memories_.Add(std::move(memory));
    SetGlobalTranslationMemories(&memories_);
    memory_->Open(true, false);
  }
  void TearDown() override {
    SetGlobalTranslationMemories(nullptr);
    SetGlobalTask(nullptr);
    SetUserInterface(nullptr);
    SetGlobalOptions(nullptr);
    memories_.CloseCurrent();
    SetDefaultRegistryStore(nullptr);
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(dir_, ec);
  }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Seed(const std::vector<TPairText>& pairs, const char* code = "de") {
    memory_->BeginDocument("seed.tmx", "en");
    for (const TPairText& p : pairs) ASSERT_TRUE(memory_->AddTranslation(p.native, "en", tsQAed, code, p.translation));
    memory_->EndDocument();
  }
  // A project of a C file and an INI file holding the natives, scanned.
  void MakeProject(const std::string& project, const std::vector<std::pair<std::string, WideString>>& rows,
                   const std::string& languages = "<lang id=\"de\"/>") {
    std::string c, ini = "[Texts]\n";
    int n = 0;
    for (const auto& [file, native] : rows) {
      const std::string text = WideToUtf8(native);
      if (file == "app.c")
        c += "const char *t" + std::to_string(n++) + " = \"" + text + "\";\n";
      else
        ini += "k" + std::to_string(n++) + "=" + text + "\n";
    }
    Write("app.c", c);
    Write("menu.ini", ini);
    Write(project, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<document>" + languages + "</document>\n");
    ASSERT_EQ(kGsbuildSuccess, Run({"-q", "add", "app.c", project}));
    ASSERT_EQ(kGsbuildSuccess, Run({"-q", "add", "menu.ini", project}));
  }
  int Run(const std::vector<std::string>& params) {
    out_.str("");
    TDocumentWorkers workers;
    return RunGsbuild(params, workers, task_, out_, dir_.string());
  }
  struct TResult {
    std::string Text;
    TTranslationStatus Status = tsNotReady;
  };
  // file + native -> the translation of the language.
  std::map<std::string, TResult> Results(const std::string& project, int language = 0) const {
    TDocument doc;
    doc.LoadFromFile(Path(project));
    std::map<std::string, TResult> results;
    ForEachRow(doc, [&](TRow& row) {
      if (!row.GetNative() || !row.GetTarget()) return;
      const TTranslation& t = *row.GetTranslation(language);
      results[WideToUtf8(row.GetTarget()->GetName()) + " " + WideToUtf8(row.GetNative()->GetAsText())] =
          TResult{t.IsValueEmpty() ? std::string() : WideToUtf8(t.GetValue()->GetAsText()), t.GetStatus()};
    });
    return results;
  }
  int SegmentCount() const {
    int count = 0;
    memory_->Engine()->Enumerate("TTmSegmentObject", false, nullptr, [&](void*, IGsTranslationMemory&, TTmBaseObject&) {
      ++count;
      return true;
    });
    return count;
  }

  fs::path dir_;
  TMemoryRegistryStore registry_;
  TScriptedUserInterface ui_;
  TConsoleTaskHost host_;
  TTask task_{host_};
  std::unique_ptr<TOptions> options_;
  TTranslationMemories memories_;
  TEngineTranslationMemory* memory_ = nullptr;
  std::ostringstream out_;
};

TEST_P(MemoryTranslate, OnlyTheVeryNativesPairIsAHundredPercent) {
  Seed(std::vector<TPairText>(std::begin(kPairs), std::end(kPairs)));
  std::vector<std::pair<std::string, WideString>> rows;
  for (const TRowCase& c : kRows) rows.emplace_back(c.file, c.native);
  MakeProject("exact.gpr", rows);
  MakeProject("fuzzy.gpr", rows);
  ASSERT_EQ(kGsbuildSuccess, Run({"translate", "exact.gpr"})) << out_.str();
  memories_.MinimumMatch = 0.7;
  ASSERT_EQ(kGsbuildSuccess, Run({"translate", "fuzzy.gpr"})) << out_.str();
  const auto exact = Results("exact.gpr"), fuzzy = Results("fuzzy.gpr");
  for (const TRowCase& c : kRows) {
    const std::string key = std::string(c.file) + " " + WideToUtf8(c.native);
    SCOPED_TRACE(key);
    ASSERT_TRUE(exact.count(key)) << "no row";
    const bool leftOut = c.caseOnly && std::get<1>(GetParam());
    EXPECT_EQ(exact.at(key).Text, leftOut ? std::string() : WideToUtf8(c.exactText));
    EXPECT_EQ(exact.at(key).Status, leftOut ? kNone : c.exactStatus);
    EXPECT_EQ(fuzzy.at(key).Text, WideToUtf8(c.fuzzyText));
    EXPECT_EQ(fuzzy.at(key).Status, c.fuzzyStatus);
  }
}

TEST_P(MemoryTranslate, SeveralTranslationsAreSkippedUnlessTheFirstIsAskedFor) {
  Seed({{u"Save", u"Speichern"}, {u"Save", u"Sichern"}});
  MakeProject("P.gpr", {{"app.c", u"Save"}});
  ASSERT_EQ(kGsbuildSuccess, Run({"translate", "P.gpr"})) << out_.str();
  EXPECT_EQ(Results("P.gpr").at("app.c Save").Text, "");
  ASSERT_EQ(kGsbuildSuccess, Run({"translate", "-first", "P.gpr"})) << out_.str();
  EXPECT_EQ(Results("P.gpr").at("app.c Save").Text, "Speichern");
  EXPECT_EQ(Results("P.gpr").at("app.c Save").Status, tsAutoTranslated);
}

TEST_P(MemoryTranslate, OnlyTheNamedLanguagesChange) {
  Seed({{u"Open", u"Öffnen"}}, "de");
  Seed({{u"Open", u"Ouvrir"}}, "fr");
  MakeProject("P.gpr", {{"app.c", u"Open"}}, "<lang id=\"de\"/><lang id=\"fr\"/>");
  ASSERT_EQ(kGsbuildSuccess, Run({"translate", "-lang:fr", "P.gpr"})) << out_.str();
  EXPECT_EQ(Results("P.gpr", 0).at("app.c Open").Text, "");
  EXPECT_EQ(Results("P.gpr", 1).at("app.c Open").Text, "Ouvrir");
  // A code the project lacks translates nothing at all.
  ASSERT_EQ(kGsbuildFailure, Run({"translate", "-lang:it", "P.gpr"})) << out_.str();
  EXPECT_EQ(Results("P.gpr", 0).at("app.c Open").Text, "");
}

// The demo's settings: every save also saves to the memory, whatever the
// status. The run's own results are not new pairs.
TEST_P(MemoryTranslate, AMemoryDoesNotTakeItsOwnResultsBack) {
  memories_.SaveMode = taAutomatic;
  memories_.SaveStatus = tsNotReady;
  memories_.MinimumTmStatus = tmsInvalid;
  memories_.MinimumMatch = 0.7;
  Seed(std::vector<TPairText>(std::begin(kPairs), std::end(kPairs)));
  std::vector<std::pair<std::string, WideString>> rows;
  for (const TRowCase& c : kRows) rows.emplace_back(c.file, c.native);
  rows.emplace_back("app.c", u"Quit");
  MakeProject("P.gpr", rows);
  fs::copy_file(dir_ / "P.gpr", dir_ / "Fresh.gpr");
  const int before = SegmentCount();
  ASSERT_EQ(kGsbuildSuccess, Run({"translate", "P.gpr"})) << out_.str();
  EXPECT_EQ(SegmentCount(), before) << out_.str();
  ASSERT_EQ(kGsbuildSuccess, Run({"translate", "Fresh.gpr"})) << out_.str();
  EXPECT_EQ(Results("Fresh.gpr").size(), Results("P.gpr").size());
  const auto first = Results("P.gpr"), second = Results("Fresh.gpr");
  for (const auto& [key, result] : first) {
    SCOPED_TRACE(key);
    EXPECT_EQ(second.at(key).Text, result.Text);
    EXPECT_EQ(second.at(key).Status, result.Status);
  }
  // What a person puts in is still saved.
  {
    TDocument doc;
    doc.LoadFromFile(Path("P.gpr"));
    ForEachRow(doc, [&](TRow& row) {
      if (row.GetNative() && row.GetNative()->GetAsText() == u"Quit") {
        TTranslation& t = *row.GetTranslation(0);
        t.CreateValue();
        t.GetValue()->SetAsText(u"Beenden");
        t.SetStatus(tsTranslated);
      }
    });
    ASSERT_TRUE(doc.SaveToFile(Path("P.gpr")));
  }
  TTmTranslationList found;
  ASSERT_EQ(memory_->Lookup(u"Quit", "en", found, "de"), 1);
  EXPECT_EQ(found.Get(0).Text, u"Beenden");
}

INSTANTIATE_TEST_SUITE_P(Engines, MemoryTranslate,
                         ::testing::Combine(::testing::Values("Local", "MariaDb"), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<TSetting>& info) {
                           return std::string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "EditDistance" : "OwnCorrelator");
                         });

}  // namespace
}  // namespace gs
