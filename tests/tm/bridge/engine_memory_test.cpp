// The project side's memory on the engine, and the memory a new user starts
// with in their data folder.
#include "tm/bridge/engine_memory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/registry_store.h"
#include "platform/sqlite_engine.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "db/sqlite_provider.h"
#include "tm/engine/correlator_component.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/tm_database.h"
#include "tm/engine/tm_local.h"
#include "tm/bridge/tm_front_end.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/document_test_support.h"
#include "tools/event_waits.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Runs the engine memory against real SQLite files in temporary folders, from one process and from
// eight forked ones at once. The tests install a scripted user interface that collects messages,
// open a memory, save translations between BeginDocument and EndDocument, and then check lookups
// or stored rows. Where files depend on the user data folder, this guard points XDG_DATA_HOME at
// the test's folder and puts the old value back when it goes out of scope. It must therefore be
// constructed before the memory is opened or the default one is set up.
class DataHome {
 public:
  explicit DataHome(const fs::path& folder) {
    const char* old = getenv("XDG_DATA_HOME");
    had_ = old != nullptr;
    // The text is copied before setenv runs, because changing the variable can invalidate the
    // pointer getenv returned.
    if (old) saved_ = old;
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
  }
  ~DataHome() {
    if (had_)
      setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

 private:
  // Kept apart from the saved text, since a variable set to an empty string is not the same as one
  // that was not set; only the latter is removed again.
  bool had_ = false;
  std::string saved_;
};

// A new user's set-up registers the similarity component once; the memory
// opened then scores with it, and without the entry with its own.
TEST(EngineMemory, TheSetUpRegistersTheSimilarityComponentOnce) {
  RegisterLanguageStemmers();
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  // Only the address of the current store is kept. The access object ends with the inner block,
  // before the default store is replaced, and the address is used to put the old store back at the
  // end.
  TRegistryStore* before = nullptr;
  {
    TRegistryStoreAccess access = DefaultRegistryStore();
    before = &*access;
  }
  TMemoryRegistryStore registry;
  SetDefaultRegistryStore(&registry);
  const fs::path home = testing_tools::MakeUniqueTestDir("tm-home-");
  DataHome data(home);
  TTranslationMemories list;
  EnsureDefaultTranslationMemory(list);
  EXPECT_TRUE(CreateTranslationCorrelator(registry)->HasOuter());
  list.Items(0).Mapped = false;  // no map build to wait for
  list.OpenCurrent(false, false);
  ASSERT_TRUE(list.IsCurrentOpen());
  auto& memory = dynamic_cast<TEngineTranslationMemory&>(list.Items(0));
  memory.BeginDocument("a.tmx", "en");
  ASSERT_TRUE(memory.AddTranslation(u"Print page 1", "en", tsQAed, "de", u"Seite 1 drucken"));
  memory.EndDocument();
  // Low enough to let the inexact match below through; the memory takes this limit from the list
  // it belongs to.
  list.MinimumMatch = 0.5;
  TTmTranslationList found;
  ASSERT_EQ(memory.Lookup(u"Print page 2", "en", found, "de"), 1);
  // Both texts have 12 characters and differ in the last one, so the registered component gives
  // 100 * (1 - 1/12), about 91.67.
  EXPECT_NEAR(found.Get(0).Percent, 100.0 * (1 - 1.0 / 12), 1e-9);

  // With the entry gone, a second set-up must not bring it back. The memory is then closed and
  // opened again, so that the next lookup is scored by a correlator made without the entry.
  UnregisterCorrelatorComponent(registry);
  EnsureDefaultTranslationMemory(list);
  EXPECT_FALSE(CreateTranslationCorrelator(registry)->HasOuter()) << "a removed entry stays removed";
  list.CloseCurrent();
  list.OpenCurrent(false, false);
  found.Clear();
  ASSERT_EQ(memory.Lookup(u"Print page 2", "en", found, "de"), 1);
  // Without their last character both texts are "Print page ", which gives a full 100. The two
  // different scores show which correlator was at work.
  EXPECT_EQ(found.Get(0).Percent, 100.0) << "the own correlator leaves the last character out";
  list.CloseCurrent();
  // The replaced store is a local of this test, so the default has to point back to the old one
  // before the local is destroyed.
  SetDefaultRegistryStore(before);
  SetUserInterface(nullptr);
}

TEST(EngineMemory, TheDefaultMemoryAppearsInTheUserDataFolder) {
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  const fs::path home = testing_tools::MakeUniqueTestDir("tm-home-");
  DataHome data(home);
  TTranslationMemories list;
  EnsureDefaultTranslationMemory(list);
  ASSERT_EQ(list.Count(), 1);
  // The second call finds the list filled and must leave it at one memory.
  EnsureDefaultTranslationMemory(list);
  EXPECT_EQ(list.Count(), 1) << "only an empty list gets one";
  EXPECT_TRUE(list.Items(0).IsDefaultMemory());
  list.OpenCurrent(false, false);
  EXPECT_TRUE(ui.shown.empty()) << (ui.shown.empty() ? "" : WideToUtf8(ui.shown[0].message));
  ASSERT_TRUE(list.IsCurrentOpen());
  EXPECT_TRUE(fs::exists(home / "glossant" / "tm" / "default" / kSqliteDatabaseFile));
  auto& memory = dynamic_cast<TEngineTranslationMemory&>(list.Items(0));
  EXPECT_EQ(memory.Engine()->GetOptions(), tmoFuzzy);
  // A document of the project's file becomes a memory document once.
  memory.BeginDocument("/some/where/setup.rc", "en");
  memory.EndDocument();
  memory.BeginDocument("setup.rc", "en");
  memory.EndDocument();
  // The two names differ only in their folder part. Both come down to setup.rc, so the second
  // BeginDocument finds the first one's document.
  EXPECT_EQ(memory.Engine()->Count(tiDocument, "", "", {}), 1);
  list.CloseCurrent();
  EXPECT_FALSE(list.IsCurrentOpen());
  SetUserInterface(nullptr);
}

// Eight processes making the default memory at the same moment: the ones
// that find it just made by another take it as it is; none reports an
// error, and every one saves into it.
TEST(EngineMemory, ProcessesCreatingTheDefaultMemoryAtOnceAllSucceed) {
  const fs::path home = testing_tools::MakeUniqueTestDir("tm-race-");
  DataHome data(home);
  // Nothing is ever written to this pipe. A child's read returns only when every write end is
  // closed, so each child closes its own copy first and the parent's close after the loop releases
  // them all together. A child that kept its copy would wait for ever.
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  constexpr int kProcesses = 8;
  std::vector<pid_t> children;
  for (int i = 0; i < kProcesses; ++i) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on every path. It must not return into the test, where it
    // would fork further children, run the parent's destructors and report test results a second
    // time.
    if (child == 0) {
      ::close(gate[1]);
      char c;
      (void)!::read(gate[0], &c, 1);  // all start when the gate closes
      // The result travels as the exit code, because an expectation that failed in the child would
      // be recorded only in the child's copy of the test state.
      int code = 0;
      try {
        TScriptedUserInterface ui;
        SetUserInterface(&ui);
        TTranslationMemories list;
        EnsureDefaultTranslationMemory(list);
        list.OpenCurrent(false, false);
        if (!ui.shown.empty()) {
          std::fprintf(stderr, "process %d: %s\n", i, WideToUtf8(ui.shown[0].message).c_str());
          code = 1;
        } else if (!list.IsCurrentOpen()) {
          code = 2;
        } else {
          TTranslationMemory& memory = list.Items(0);
          memory.BeginDocument("race.gpr", "en");
          // The process number makes every text different, so a save lost in the race shows up in
          // the final count.
          if (!memory.AddTranslation(u"Text of process " + Utf8ToWide(std::to_string(i)), "en", tsQAed, "de",
                                     u"Text des Prozesses " + Utf8ToWide(std::to_string(i))))
            code = 3;
          memory.EndDocument();
          list.CloseCurrent();
        }
        SetUserInterface(nullptr);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "process %d: %s\n", i, e.what());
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
    // A child killed by a signal has no exit code, so this is checked before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: an error shown, 2: not open, 3: not saved, 4: an exception";
  }
  // The parent opens the memory only after all children have ended, and so counts what they left
  // in the file.
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  TTranslationMemories list;
  EnsureDefaultTranslationMemory(list);
  list.OpenCurrent(false, false);
  ASSERT_TRUE(list.IsCurrentOpen());
  auto& memory = dynamic_cast<TEngineTranslationMemory&>(list.Items(0));
  // Eight natives and eight translations, 16 segments.
  EXPECT_EQ(memory.Engine()->Count(tiSegment, "", "", {}), 2 * kProcesses);
  list.CloseCurrent();
  SetUserInterface(nullptr);
}

// Eight processes saving the same 500 new texts into one embedded memory
// at once: each text, native and translation is stored once.
TEST(EngineMemory, ProcessesSavingTheSameTextsAtOnceStoreEachOnce) {
  const fs::path folder = testing_tools::MakeUniqueTestDir("tm-writers-");
  DataHome data(folder);
  {
    TScriptedUserInterface ui;
    SetUserInterface(&ui);
    TEngineTranslationMemory memory(
        std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false), tmoFuzzy,
        false);
    memory.Open(true, false);
    // The memory is created once and closed before the first fork. An open SQLite connection must
    // not be carried into a child process, so each child opens its own.
    memory.Close();
    SetUserInterface(nullptr);
  }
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
      // Later outcomes replace earlier ones: a failed save sets 3, a shown message turns that into
      // 1, and an exception ends as 4 whatever came before.
      int code = 0;
      try {
        TScriptedUserInterface ui;
        SetUserInterface(&ui);
        TEngineTranslationMemory memory(
            std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false),
            tmoFuzzy, false);
        memory.Open(false, false);
        memory.BeginDocument("same.gpr", "en");
        memory.BeginBatch();
        for (int i = 0; i < kTexts; ++i)
          if (!memory.AddTranslation(u"Shared text " + Utf8ToWide(std::to_string(i)), "en", tsQAed, "de",
                                     u"Gemeinsamer Text " + Utf8ToWide(std::to_string(i))))
            code = 3;
        memory.EndBatch();
        memory.EndDocument();
        memory.Close();
        // Looked at after Close, so that a message shown while the batch, the document or the
        // memory is being closed counts too.
        if (!ui.shown.empty()) {
          std::fprintf(stderr, "process %d: %s\n", p, WideToUtf8(ui.shown[0].message).c_str());
          code = 1;
        }
        SetUserInterface(nullptr);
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
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: an error shown, 3: not saved, 4: an exception";
  }
  // The rows are read over a plain connection instead of through the memory, so the counts are
  // those of the tables themselves.
  TSqliteConnection db((folder / kSqliteDatabaseFile).string(), false);
  auto count = [&db](const std::string& sql) {
    auto statement = db.Prepare(sql);
    statement->Step();
    return statement->ColumnInt64(0);
  };
  // The children make 8 * 500 = 4000 saves, but only 500 natives and 500 translations may remain.
  // They also share one document, as all of them name same.gpr.
  EXPECT_EQ(count("SELECT COUNT(*) FROM GSSEGMENT WHERE NATIVE=1"), kTexts);
  EXPECT_EQ(count("SELECT COUNT(*) FROM GSSEGMENT WHERE NATIVE=0"), kTexts);
  EXPECT_EQ(count("SELECT COUNT(*) FROM GSDOCUMENT"), 1);
}

// A memory holding every text several times, as writers of several
// processes left it before they were held apart: the same native in a node
// of its own with its translation, and a translation twice in one node.
// Upgrading it (or repairing it) keeps each text once with its document
// link; a translate run then fills every row from it.
class EngineMemoryDuplicates : public ::testing::TestWithParam<bool> {};

// Saves 500 pairs normally, multiplies their rows with SQL, and opens the file with a new memory
// object. The parameter chooses the way to the merge: true marks the file as older so that Open
// upgrades it, false leaves the version alone and calls Repair.
TEST_P(EngineMemoryDuplicates, AreMergedAndEveryRowTranslates) {
  const bool upgrade = GetParam();
  const fs::path folder = testing_tools::MakeUniqueTestDir("tm-duplicates-");
  DataHome data(folder);
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  RegisterLanguageStemmers();
  constexpr int kTexts = 500;
  auto text = [](const char16_t* stem, int i) { return stem + Utf8ToWide(std::to_string(i)); };
  auto makeMemory = [&folder] {
    return std::make_unique<TEngineTranslationMemory>(
        std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false), tmoFuzzy,
        false);
  };
  {
    auto memory = makeMemory();
    memory->Open(true, false);
    memory->BeginDocument("same.gpr", "en");
    memory->BeginBatch();
    for (int i = 0; i < kTexts; ++i)
      ASSERT_TRUE(memory->AddTranslation(text(u"Shared text ", i), "en", tsQAed, "de", text(u"Gemeinsamer Text ", i)));
    memory->EndBatch();
    memory->EndDocument();
    memory->Close();
  }
  const std::string file = (folder / kSqliteDatabaseFile).string();
  // Opens a connection of its own for each query and closes it again, so it can be used before the
  // memory is opened as well as while it is open.
  auto count = [&file](const std::string& sql) {
    TSqliteConnection db(file, false);
    auto statement = db.Prepare(sql);
    statement->Step();
    return statement->ColumnInt64(0);
  };
  {
    // The temporary table belongs to this connection and disappears with it at the end of the
    // block, before the memory opens the file.
    TSqliteConnection db(file, false);
    // The offsets keep the new rows clear of the old ones, and ID<100000 still selects the
    // originals after each insert. Adding 100000 to both ID and NODE gives every row a twin in a
    // new node. Adding 200000 to ID alone puts a second copy of each translation into its old
    // node.
    for (const char* sql : {
             // A second node of every native with its translation, and each
             // translation once more in its first node; each row linked to
             // the document.
             "CREATE TEMP TABLE COPIES AS SELECT * FROM GSSEGMENT",
             "UPDATE COPIES SET ID=ID+100000, NODE=NODE+100000",
             "INSERT INTO GSSEGMENT SELECT * FROM COPIES",
             "DELETE FROM COPIES",
             "INSERT INTO COPIES SELECT * FROM GSSEGMENT WHERE NATIVE=0 AND ID<100000",
             "UPDATE COPIES SET ID=ID+200000",
             "INSERT INTO GSSEGMENT SELECT * FROM COPIES",
             "INSERT INTO GSSEGMENTLINK SELECT DOCUMENTID, SEGMENTID+100000 FROM GSSEGMENTLINK WHERE SEGMENTID<100000",
             "INSERT INTO GSSEGMENTLINK SELECT DOCUMENTID, SEGMENTID+200000 FROM GSSEGMENTLINK "
             "WHERE SEGMENTID<100000 AND SEGMENTID IN (SELECT ID FROM GSSEGMENT WHERE NATIVE=0)",
         })
      db.Execute(sql);
    // The layout of an older release, which the next open upgrades.
    if (upgrade) db.Execute("UPDATE GSINFORMATION SET DATA='524291' WHERE NAME='VERSION'");
  }
  // Each native now exists twice. Each translation exists three times: the first one, its twin in
  // the new node and the copy in the old node, so 1000 and 1500 rows.
  ASSERT_EQ(count("SELECT COUNT(*) FROM GSSEGMENT WHERE NATIVE=1"), 2 * kTexts);
  ASSERT_EQ(count("SELECT COUNT(*) FROM GSSEGMENT WHERE NATIVE=0"), 3 * kTexts);

  TTranslationMemories list;
  auto& memory = static_cast<TEngineTranslationMemory&>(list.Add(makeMemory()));
  memory.Open(false, false);
  auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*memory.Engine());
  if (!upgrade) engine.Repair(nullptr, nullptr);
  // Lookups are refused while the map is being built, so the translate run below depends on this
  // wait.
  testing_tools::WaitUntil([&] { return !engine.IsMapping(); });
  EXPECT_EQ(count("SELECT COUNT(*) FROM GSSEGMENT WHERE NATIVE=1"), kTexts);
  EXPECT_EQ(count("SELECT COUNT(*) FROM GSSEGMENT WHERE NATIVE=0"), kTexts);
  // One link to the single document for each of the 500 natives and 500 translations; links of
  // merged rows must not stay behind.
  EXPECT_EQ(count("SELECT COUNT(*) FROM GSSEGMENTLINK"), 2 * kTexts);
  // Every translation stands in its native's node.
  EXPECT_EQ(count("SELECT COUNT(*) FROM GSSEGMENT T WHERE NATIVE=0 AND NOT EXISTS "
                  "(SELECT 1 FROM GSSEGMENT N WHERE N.NATIVE=1 AND N.NODE=T.NODE)"),
            0);
  if (upgrade) {
    EXPECT_EQ(count("SELECT DATA FROM GSINFORMATION WHERE NAME='VERSION'"), 589827);
  }

  TDocument doc;
  doc.AddLanguageCode("de");
  testing::TDocTestTarget* target = testing::AddTestTarget(doc, u"App");
  std::vector<TRow*> rows;
  doc.SetState(dsScan);
  for (int i = 0; i < kTexts; ++i)
    rows.push_back(target->AddStringLink(text(u"row", i), text(u"Shared text ", i))->GetRow());
  doc.SetState(dsIdle);
  TTask task;
  TTmTranslateRun run(doc, list, &task);
  // Index 0 is German, the only language added to the document.
  run.SetLanguageIndex(0);
  doc.BeginUpdate(false);
  for (TRow* row : rows) run.TranslateRow(*row);
  doc.EndUpdate();
  EXPECT_EQ(run.GetCount(), kTexts);
  EXPECT_EQ(task.GetErrors(), 0);
  // A spot check that a row gets the translation of its own text and not that of a close neighbour
  // such as number 136, which a fuzzy memory could also find.
  EXPECT_EQ(rows[137]->GetTranslation(0)->GetValue()->GetAsText(), u"Gemeinsamer Text 137");
  memory.Close();
  SetUserInterface(nullptr);
}

// The empty prefix leaves the suite name as it is, and the generator ends the two test names in
// Upgraded and Repaired instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(, EngineMemoryDuplicates, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Upgraded" : "Repaired"; });

// The same memory object is opened twice. The first attempt must throw and leave it closed. The
// second passes false for the first argument, since the database already exists from the failed
// attempt, and succeeds with the other password.
TEST(EngineMemory, AFailedLogInLeavesItClosedWithTheMessage) {
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  const fs::path folder = testing_tools::MakeUniqueTestDir("tm-mu-");
  auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false);
  TEngineTranslationMemory memory(std::move(db), tmoMultiUser, false);
  memory.UserName = u"glossant";
  memory.Password = u"wrong";
  if (auto e = testing_tools::ExpectThrows<TmException>([&] { memory.Open(true, false); }, "opened")) {
    EXPECT_EQ(e->Message(), u"Specified user doesn't exist on this database");
  }
  EXPECT_FALSE(memory.IsOpen());
  memory.Password = u"quenbarofy";
  memory.Open(false, false);
  EXPECT_TRUE(memory.IsOpen());
  SetUserInterface(nullptr);
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

TEST(EngineMemory, TheProjectSideLooksUpAndAddsThroughTheEngine) {
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  RegisterLanguageStemmers();
  const std::filesystem::path folder = testing_tools::MakeUniqueTestDir("tm-side-");
  DataHome data(folder);  // the map file goes below the data folder
  auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false);
  TTranslationMemories list;
  // The limit is a fraction while results carry percentages, so 0.7 here is the 70 checked below.
  list.MinimumMatch = 0.7;
  auto& memory = static_cast<TEngineTranslationMemory&>(
      list.Add(std::make_unique<TEngineTranslationMemory>(std::move(db), tmoFuzzy, false)));
  memory.Open(true, false);
  memory.BeginDocument("setup.rc", "en");
  EXPECT_TRUE(memory.AddTranslation(u"Could not open the configuration file", "en", tsReady, "de",
                                    u"Die Konfigurationsdatei konnte nicht ge\u00f6ffnet werden"));
  // The call returns true for an entry that is not ready as well, so true does not mean that a
  // lookup will offer the text.
  EXPECT_TRUE(memory.AddTranslation(u"Cancel", "en", tsNotReady, "de", u"Abbrechen")) << "passed over";
  memory.EndDocument();
  // Right after opening, the stem map is rebuilt in the background and
  // lookups are refused until it is done.
  auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*memory.Engine());
  testing_tools::WaitUntil([&] { return !engine.IsMapping(); });
  TTmTranslationList results;
  ASSERT_EQ(memory.Lookup(u"Could not open the configuration file", "en", results, "de"), 1);
  EXPECT_EQ(results.Get(0).Percent, 100);
  EXPECT_EQ(results.Get(0).Text, u"Die Konfigurationsdatei konnte nicht ge\u00f6ffnet werden");
  // The added plural "s" rules out an exact match; the score has to fall below 100 yet stay at or
  // above the list's limit to be returned.
  ASSERT_EQ(memory.Lookup(u"Could not open the configuration files", "en", results, "de"), 1);
  EXPECT_LT(results.Get(0).Percent, 100);
  EXPECT_GE(results.Get(0).Percent, 70);
  // Entries of a status below the list's minimum are not offered.
  EXPECT_EQ(memory.Lookup(u"Cancel", "en", results, "de"), 0);
  memory.Close();
  EXPECT_TRUE(std::filesystem::exists(folder / "glossant" / "tm.maps"));
  SetUserInterface(nullptr);
}

}  // namespace
}  // namespace gs
