// The memory engine on each engine a memory can live on: creation and
// layout, rights, log-ins and sessions, clearing and repair, and record
// locks between two processes; on the embedded database also the upgrade
// from the oldest layouts and where memories live.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "foundation/char_utils.h"
#include "foundation/language_tables.h"
#include "foundation/xml_document.h"
#include "memory_secrets.h"
#include "platform/secret_store.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "foundation/debug_log.h"
#include "db/password_cipher.h"
#include "db/sqlite_provider.h"
#include "tm/engine/tm_common.h"
#include "tm/engine/tm_database.h"
#include "tm/engine/tm_engine_strings.h"
#include "tm/engine/tm_local.h"
#include "tm/engine/tm_passwords.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/tm_schema.h"
#include "tm/tm_engines.h"
#include "tools/event_waits.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using tm_test::MemorySecrets;

// Shown errors land in the scripted interface, never on a console.
class EngineTestBase : public ::testing::Test {
 protected:
  // A fixture picks its engine by overriding this alone: Local(), Fresh() and Connection() all ask
  // it, and the exact text "Local" selects the embedded database.
  virtual std::string Engine() const = 0;
  bool Local() const { return Engine() == "Local"; }

  // The back-off counter is a singleton shared by the whole process, so failures counted in an
  // earlier test are dropped here. The replaced sleeper writes each wait into sleeps_ instead of
  // waiting, which keeps the tests fast and lets them check the delays. An engine whose database
  // cannot be made skips the test with the reason.
  void SetUp() override {
    SetUserInterface(&ui_);
    TLoginBackoff::Instance().Reset();
    TLoginBackoff::Instance().SetSleeper([this](int ms) { sleeps_.push_back(ms); });
    std::string why;
    if (!Fresh(&why)) GTEST_SKIP() << why;
  }
  // An empty database (and folder) for the next memory.
  bool Fresh(std::string* why) {
    // folder_ is replaced on each call, so on the embedded engine Connection() points to the new
    // place from here on. Tests that call this again may pass a null reason, because SetUp has
    // already shown that the engine works.
    folder_ = testing_tools::MakeUniqueTestDir("tm-engine-");
    return tm_test::EngineDatabase(Engine(), folder_, why) != nullptr;
  }
  // The sleeper captures this fixture and the interface pointer leads to its ui_ member, so both
  // are taken back before the fixture is destroyed. GoogleTest runs this after a skipped SetUp as
  // well.
  void TearDown() override {
    TLoginBackoff::Instance().SetSleeper(nullptr);
    TLoginBackoff::Instance().Reset();
    SetUserInterface(nullptr);
  }

  // The embedded database in a folder.
  std::unique_ptr<TGsDatabase> Connection(const fs::path& folder) const {
    return std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false);
  }
  // The test's database on its engine.
  std::unique_ptr<TGsDatabase> Connection() const {
    if (Local()) return Connection(folder_);
    std::string why;
    auto db = tm_test::ServerDatabase(Engine(), &why);
    EXPECT_TRUE(db) << why;
    // The flag is copied when the connection is made, so a test has to set savePassword_ before it
    // calls Make().
    if (db) db->SavePassword = savePassword_;
    return db;
  }

  // With create set, the schema is built with the given options. Without it the memory that is
  // there is opened and its stored options count, which is why tests pass 0 then. The error
  // handler is attached after construction, so a failure while creating or opening arrives as an
  // exception and not in errors_.
  TTmPtr Make(TTmOptions options, bool create = true) {
    TTmPtr tm = CreateTranslationMemory("en", nullptr, *Connection(), options, create);
    if (tm) tm->SetOnError([this](IGsTranslationMemory&, const WideString& m) { errors_.push_back(m); });
    return tm;
  }
  // The reference form of the cast throws std::bad_cast for a memory of another class, so a wrong
  // engine shows at once instead of as a null pointer later. The pointer must not be null.
  TDatabaseTranslationMemory& Db(TTmPtr& tm) { return dynamic_cast<TDatabaseTranslationMemory&>(*tm); }

  // A connection of the test's own to look at the stored rows.
  std::unique_ptr<TGsDatabase> Peek() {
    // Checks made through this second connection see what was really stored, not what the memory
    // object under test holds in its fields.
    auto db = Connection();
    EXPECT_TRUE(db->Open());
    return db;
  }
  std::string Scalar(TGsDatabase& db, const std::string& sql) {
    auto q = db.CreateQuery(sql, true);
    q->Open();
    return q->Eof() ? std::string("<none>") : q->Field(0).AsString();
  }
  bool HasColumn(TGsDatabase& db, const char* table, const char* column) {
    auto ds = db.CreateTableDataSet(table, true);
    ds->Open();
    return ds->FindField(column) != nullptr;
  }
  // The ASSERT here leaves only this helper, not the test that called it. Each round searches from
  // the start of the text again, so the inserted password must not contain the marker itself, or
  // the loop would not end.
  void RunScript(const char* name, const std::string& scrambledPassword) {
    std::string sql = testing_tools::ReadFileBytes(fs::path(GS_FIXTURES_DIR) / "tm" / name);
    ASSERT_FALSE(sql.empty()) << name;
    for (std::size_t at; (at = sql.find("@PASS@")) != std::string::npos;) sql.replace(at, 6, scrambledPassword);
    auto db = Peek();
    db->ExecuteSQL(sql);
  }
  // Login gets copies, so whatever it does to its arguments stays away from the caller's strings.
  bool LogIn(IGsTranslationMemory& tm, const WideString& name, const WideString& password) {
    WideString n = name, p = password;
    return tm.Login(n, p, false);
  }
  // Needs a logged-in user who may add users: AddObject answers a refusal with -1, which fails the
  // expectation. The caller gets the object back after it has been stored.
  std::unique_ptr<TTmUserObject> AddUser(IGsTranslationMemory& tm, const WideString& name,
                                         const WideString& password, std::uint8_t policy) {
    auto user = CreateTmObject<TTmUserObject>();
    user->Name = name;
    user->FullName = name;
    user->SetPassword(password);
    user->Active = true;
    user->Policy = policy;
    EXPECT_GE(tm.AddObject(*user), 0);
    return user;
  }

  TScriptedUserInterface ui_;
  // Milliseconds of each wait the back-off asked for, in order; an empty list means that no log-in
  // was delayed.
  std::vector<int> sleeps_;
  // Messages from the handler that Make() attaches, oldest first. Tests clear the list before a
  // step whose messages they count.
  std::vector<WideString> errors_;
  fs::path folder_;
  // Whether sessions keep the server connection's password (a reference
  // into the secret store), so they can connect again.
  bool savePassword_ = false;
};

// Each test on every engine.
class EngineTest : public EngineTestBase, public ::testing::WithParamInterface<const char*> {
 protected:
  std::string Engine() const override { return GetParam(); }
};

// What only the embedded engine has: memories in folders, and the older
// layouts, which exist as its files.
class LocalEngineTest : public EngineTestBase {
 protected:
  std::string Engine() const override { return "Local"; }
};

// The names are sorted because callers look them up with std::binary_search, which needs ascending
// order.
std::vector<std::string> TableNames(TGsDatabase& db) {
  std::vector<std::string> names;
  db.GetTableNames(names);
  std::sort(names.begin(), names.end());
  return names;
}

// ---- creation ----

TEST_P(EngineTest, NewMemoriesHaveTheTablesOfTheirOptions) {
  // The counts add up: 15 tables without options, 2 more with users and 6 more with fuzzy
  // matching, so both together give 15 + 2 + 6 = 23.
  struct Case {
    TTmOptions options;
    int tables;
    bool stems, locks;
  } cases[] = {{tmoMultiUser | tmoFuzzy, 23, true, true}, {0, 15, false, false}, {tmoFuzzy, 21, true, false},
               {tmoMultiUser, 17, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.options));
    // Each case needs a database of its own. Otherwise the 23 tables of the first case would still
    // be there when the second one expects 15.
    ASSERT_TRUE(Fresh(nullptr));
    TTmPtr tm = Make(c.options);
    ASSERT_TRUE(tm);
    // The number holds two parts: 589827 is 9 * 65536 + 3, which the text form shows as 3.00.009.
    EXPECT_EQ(tm->GetVersion(), 589827u);
    EXPECT_EQ(tm->GetVersionText(), u"3.00.009");
    EXPECT_EQ(tm->GetOptions(), c.options);
    EXPECT_FALSE(tm->IsConnected()) << "creating the schema leaves the connection closed";
    auto db = Peek();
    const std::vector<std::string> names = TableNames(*db);
    EXPECT_EQ(static_cast<int>(names.size()), c.tables);
    // Together with the count above this proves the exact set: every table of the schema
    // definition is there, and no other.
    for (const TTmTableDef* def : TmSchemaTables(c.options))
      EXPECT_TRUE(std::binary_search(names.begin(), names.end(), def->Name)) << def->Name;
    EXPECT_EQ(std::binary_search(names.begin(), names.end(), "GSSTEMLINK"), c.stems);
    EXPECT_EQ(std::binary_search(names.begin(), names.end(), "GSLOCK"), c.locks);
    // The options are stored as the decimal text of the flag value, so this row alone tells a
    // later open which kind of memory it finds.
    EXPECT_EQ(Scalar(*db, "SELECT DATA FROM GSINFORMATION WHERE NAME='OPTIONS'"), std::to_string(c.options));
    // The segment table's stem index exists only with fuzzy matching.
    if (Local()) {
      EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND tbl_name='GSSEGMENT' AND "
                            "sql LIKE '%STEMID%'"),
                c.stems ? "1" : "0");
    }
    // The built-in user: a salted hash in a memory with users, no password
    // at all without them.
    const std::string pass = Scalar(*db, "SELECT PASS2 FROM GSUSER WHERE NAME='glossant'");
    EXPECT_EQ(IsPasswordHash(pass), bool(c.options & tmoMultiUser)) << pass;
    if (!(c.options & tmoMultiUser)) {
      EXPECT_EQ(pass, "");
    }
    EXPECT_EQ(Scalar(*db, "SELECT POLICY FROM GSUSER WHERE NAME='glossant'"), "255");
  }
}

TEST_P(EngineTest, LinkTablesKeepTwoIndexesInsteadOfAKey) {
  TTmPtr tm = Make(tmoFuzzy);
  auto db = Peek();
  // The embedded engine keeps two indexes; a server keeps the composite key.
  for (const auto& [table, key] : {std::pair{"GSSEGMENTLINK", "DOCUMENTID;SEGMENTID"},
                                   std::pair{"GSSTEMLINK", "STEMID;SEGMENTSTEMID"}}) {
    SCOPED_TRACE(table);
    // An empty key list means that the embedded table has no primary key. The count below also
    // covers indexes that SQLite makes by itself for a key, so exactly 2 leaves no room for a
    // hidden third one.
    EXPECT_EQ(db->GetKeyFields(table), Local() ? "" : key);
    if (Local()) {
      EXPECT_EQ(Scalar(*db, std::string("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND tbl_name='") +
                                table + "'"),
                "2");
    }
  }
}

// Covers two ways in which a type can be turned down: some types give a null memory, others throw.
// Callers of the factory have to be ready for both.
TEST_F(LocalEngineTest, FactoryByType) {
  EXPECT_EQ(GetDefaultTmOptions(dtDBISAM), tmoFuzzy);
  EXPECT_EQ(GetDefaultTmOptions(dtMySQL), tmoMultiUser | tmoFuzzy);
  EXPECT_EQ(GetDefaultTmOptions(dtAccess), 0);
  EXPECT_EQ(GetDefaultTmOptions(dtTMServer), 0);
  EXPECT_TRUE(IsTmTypeAvailable(dtDBISAM));
  EXPECT_FALSE(IsTmTypeAvailable(dtAccess));
  for (TGsDatabaseType type : {dtMySQL322, dtParadox, dtDBase, dtBDE}) {
    SCOPED_TRACE(int(type));
    TGsDatabase db(type, "", u"x", u"", u"", u"", u"", false);
    EXPECT_EQ(CreateTranslationMemory("en", nullptr, db, 0, true), nullptr);
  }
  // Engines that are not on this platform say so, with the type's name.
  for (TGsDatabaseType type : {dtAccess, dtTrados}) {
    SCOPED_TRACE(int(type));
    TGsDatabase db(type, "", u"x.mdb", u"", u"", u"", u"", false);
    // The helper returns the caught exception or nothing, so the message is looked at only if
    // something was thrown.
    if (auto e = testing_tools::ExpectThrows<TmCreateException>([&] { CreateTranslationMemory("en", nullptr, db, 0, true); }, "no exception")) {
      EXPECT_NE(e->Message().find(u"not available"), WideString::npos) << WideToUtf8(e->Message());
    }
  }
  // The same folder is asked before and after the memory is made, so the answer must depend on the
  // memory and not on the folder, which exists both times. A folder that does not exist simply
  // gives false.
  EXPECT_FALSE(TranslationMemoryExists(*Connection(folder_)));
  Make(0);
  EXPECT_TRUE(TranslationMemoryExists(*Connection(folder_)));
  EXPECT_FALSE(TranslationMemoryExists(*Connection(folder_ / "missing")));
}

TEST_F(LocalEngineTest, MissingFolderIsMadeWhenCreating) {
  // Two levels are missing here, so creating the last folder alone would not be enough.
  const fs::path nested = folder_ / "a" / "b";
  TTmPtr tm = CreateTranslationMemory("en", nullptr, *Connection(nested), 0, true);
  ASSERT_TRUE(tm);
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(TranslationMemoryExists(*Connection(nested)));
}

TEST_F(LocalEngineTest, DefaultMemoryLivesInTheUserDataFolder) {
  const char* old = getenv("XDG_DATA_HOME");
  // The value is copied before setenv runs, since that call may invalidate the text getenv
  // returned. After this the old pointer serves only to tell whether the variable was set.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", folder_.c_str(), 1);
  EXPECT_EQ(DefaultMemoryFolder(), (folder_ / "glossant" / "tm" / "default").string());
  // Slashes in a map's name become underscores: "../x/y" turns into ".._x_y.tmm", so the name
  // stays one file in the maps folder and cannot lead out of it.
  EXPECT_EQ(StemMapFile(u"../x/y"), (folder_ / "glossant" / "tm.maps" / ".._x_y.tmm").string());
  TTmPtr tm = CreateTranslationMemory("en", nullptr, *Connection(DefaultMemoryFolder()), tmoFuzzy, true);
  ASSERT_TRUE(tm);
  EXPECT_TRUE(fs::exists(fs::path(DefaultMemoryFolder()) / kSqliteDatabaseFile));
  // A variable that was not set is removed again rather than left empty, because later tests run
  // in the same process and see the same environment.
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

TEST_P(EngineTest, OptionsTextPropertiesAndTableOrder) {
  TTmPtr tm = Make(tmoMultiUser | tmoFuzzy);
  // Before a log-in the text is "N/A", even though GetOptions already knows the flags at this
  // point.
  EXPECT_EQ(tm->GetOptionsText(), u"N/A");
  ASSERT_TRUE(LogIn(*tm, u"glossant", u"quenbarofy"));
  EXPECT_EQ(tm->GetOptionsText(), u"Multi user, Fuzzy matching");
  // The memory is disconnected before its database is replaced. From here on it is used only for
  // its properties and its table list.
  tm->Disconnect(false);
  ASSERT_TRUE(Fresh(nullptr));
  TTmPtr plain = Make(0);
  ASSERT_TRUE(LogIn(*plain, u"", u""));
  EXPECT_EQ(plain->GetOptionsText(), u" None");

  // Property names ignore case: the value set as "threshold" is read as "THRESHOLD". An unknown
  // name raises no error; its value is dropped and reads back as empty text.
  tm->SetProperty("threshold", TGsValue::Integer(7));
  EXPECT_EQ(tm->GetProperty("THRESHOLD").AsInteger(), 7);
  tm->SetProperty("Nonsense", TGsValue::Integer(1));
  EXPECT_EQ(tm->GetProperty("Nonsense").AsText(), "");
  const fs::path map = folder_ / "maps" / "m.tmm";
  // The folder "maps" does not exist yet, so setting the name has to make the folder as well as
  // the file, and it does so without an open connection.
  tm->SetProperty("mapname", TGsValue::Wide(Utf8ToWide(map.string())));
  EXPECT_TRUE(fs::exists(map)) << "a fuzzy memory makes its empty map file";

  std::vector<int> ids;
  tm->GetTableIds(ids);
  // The sequence is compared, not just the set. The 22 ids are the numbers 0 to 22 without 1.
  const std::vector<int> expected = {8, 9, 20, 14, 13, 4, 6, 10, 17, 19, 12, 11, 2, 21, 15, 16, 22, 0, 18, 3, 5, 7};
  EXPECT_EQ(ids, expected);
  ids.clear();
  plain->GetTableIds(ids);
  EXPECT_EQ(ids.size(), 15u);
}

// ---- upgrade ----

TEST_F(LocalEngineTest, OldestLayoutUpgradesToTheCurrentOne) {
  RunScript("memory_3_00_000.sql", ScrambleText("geheim"));
  // The options passed here are 0, yet the memory reports users and fuzzy matching below, so they
  // come from the upgraded database and not from the caller.
  TTmPtr tm = Make(0, false);
  ASSERT_TRUE(tm);
  EXPECT_EQ(tm->GetVersion(), 589827u);
  EXPECT_EQ(tm->GetOptions(), tmoMultiUser | tmoFuzzy);
  auto db = Peek();
  EXPECT_EQ(Scalar(*db, "SELECT DATA FROM GSINFORMATION WHERE NAME='VERSION'"), "589827");
  // Statuses renumbered once each: 1->2, 0->1, 4->0 (2 stays).
  EXPECT_EQ(Scalar(*db, "SELECT group_concat(STATUS, ',') FROM (SELECT STATUS FROM GSSEGMENT ORDER BY ID)"),
            "2,2,1,0,2");
  const std::vector<std::string> names = TableNames(*db);
  for (const char* table : {"GSSEGMENTSTEM", "GSSTEM", "GSSTEMLINK", "GSRULELIST", "GSBLOCKWORD"})
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), table)) << table;
  EXPECT_FALSE(std::binary_search(names.begin(), names.end(), "GSBLOCKLIST"));
  EXPECT_TRUE(HasColumn(*db, "GSDOCUMENT", "RULELISTID"));
  EXPECT_FALSE(HasColumn(*db, "GSDOCUMENT", "RULEID"));
  EXPECT_TRUE(HasColumn(*db, "GSDOCUMENT", "DESCR"));
  EXPECT_EQ(Scalar(*db, "SELECT DESCR FROM GSDOCUMENT"), "the installer");
  EXPECT_TRUE(HasColumn(*db, "GSCONTEXT", "DESCR"));
  EXPECT_TRUE(HasColumn(*db, "GSSEGMENT", "DATA_L"));
  EXPECT_TRUE(HasColumn(*db, "GSSEGMENT", "HOTKEY"));
  EXPECT_FALSE(HasColumn(*db, "GSUSER", "PASS"));
  EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM GSMAP"), "0") << "the stored maps start over";
  EXPECT_EQ(Scalar(*db, "SELECT SCRIPT FROM GSLANGUAGE WHERE ID=1"), GetScriptName(TGsScriptIndex(0)));
  EXPECT_EQ(Scalar(*db, "SELECT POLICY FROM GSUSER WHERE NAME='glossant'"), "255");
  // The scrambled passwords became salted hashes that still let in.
  const std::string pass = Scalar(*db, "SELECT PASS2 FROM GSUSER WHERE NAME='anna'");
  EXPECT_TRUE(IsPasswordHash(pass)) << pass;
  db->Close();
  EXPECT_TRUE(LogIn(*tm, u"anna", u"geheim"));
  EXPECT_EQ(tm->GetUserRights(), 33);
  // Opening again runs no step a second time.
  tm->Disconnect(false);
  TTmPtr again = Make(0, false);
  db = Peek();
  // Another run of the renumbering would show here: 1 would become 2 and 0 would become 1, giving
  // 2,2,2,1,2 instead.
  EXPECT_EQ(Scalar(*db, "SELECT group_concat(STATUS, ',') FROM (SELECT STATUS FROM GSSEGMENT ORDER BY ID)"),
            "2,2,1,0,2");
}

// The lines of the embedded engine's plan for a query.
std::string Plan(TGsDatabase& db, const std::string& sql) {
  // SQLite answers with one row per step of its plan, and the fourth column holds the readable
  // description. The statement is only planned and not run, so its parameters need no values.
  auto q = db.CreateQuery("EXPLAIN QUERY PLAN " + sql, false);
  q->Open();
  std::string lines;
  for (; !q->Eof(); q->Next()) lines += q->Field(3).AsString() + "\n";
  return lines;
}

// Returns the CREATE statements in a fixed order. Indexes that SQLite makes by itself for keys
// have no statement and cannot be dropped by hand, so the condition on sql leaves them out.
std::vector<std::string> SegmentIndexes(TGsDatabase& db) {
  auto q = db.CreateQuery(
      "SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name='GSSEGMENT' AND sql IS NOT NULL ORDER BY sql",
      false);
  q->Open();
  std::vector<std::string> r;
  for (; !q->Eof(); q->Next()) r.push_back(q->Field(0).AsString());
  return r;
}

// A memory whose segment table still has the indexes every table had
// before (LANGID and STATUS, a hash index over every row) gets today's on
// its next open, keeps its rows findable, and a further open writes nothing.
TEST_F(LocalEngineTest, OlderSegmentIndexesAreReplacedOnOpen) {
  RegisterLanguageStemmers();
  WideString longText = u"A long message";
  while (longText.size() < 260) longText += u" that only its hash finds";
  {
    TTmPtr tm = Make(tmoFuzzy | tmoMultiUser);
    ASSERT_TRUE(LogIn(*tm, u"glossant", DefaultUserPassword()));
    auto document = tm->AddDocument(u"old", "en", u"", 0);
    ASSERT_TRUE(tm->AddTranslation(u"Cannot open the file", u"Datei kann nicht ge\u00f6ffnet werden", document.get(),
                                   "de", tmsQA, -1));
    ASSERT_TRUE(tm->AddTranslation(longText, u"Eine lange Meldung", document.get(), "de", tmsQA, -1));
    tm->Disconnect(false);
  }
  {
    // The segment table as an older build made it.
    auto db = Peek();
    // The list was read to its end before the loop starts, so no query on the catalogue is under
    // way while indexes disappear.
    for (const std::string& statement : SegmentIndexes(*db)) {
      // Cuts out the index name with its quotes: from CREATE INDEX "X" ON the part "X" remains,
      // ready to be used in DROP INDEX. This relies on the name being the first quoted word.
      const std::size_t a = statement.find('"'), b = statement.find('"', a + 1);
      db->ExecuteSQL("DROP INDEX " + statement.substr(a, b - a + 1));
    }
    for (const char* statement : {"CREATE INDEX \"GSSEGMENT1Idx\" ON \"GSSEGMENT\" (\"LANGID\")",
                                  "CREATE INDEX \"GSSEGMENT2Idx\" ON \"GSSEGMENT\" (\"NODE\")",
                                  "CREATE INDEX \"GSSEGMENT3Idx\" ON \"GSSEGMENT\" (\"DATA\" COLLATE GSNOCASE)",
                                  "CREATE INDEX \"GSSEGMENT4Idx\" ON \"GSSEGMENT\" (\"HASHVALUE\")",
                                  "CREATE INDEX \"GSSEGMENT5Idx\" ON \"GSSEGMENT\" (\"STEMID\")",
                                  "CREATE INDEX \"GSSEGMENT6Idx\" ON \"GSSEGMENT\" (\"STATUS\")",
                                  "CREATE INDEX \"GSSEGMENT7Idx\" ON \"GSSEGMENT\" (\"LOCKID\")"})
      db->ExecuteSQL(statement);
    // Makes sure that the old layout is really in place. Without it, the five indexes found later
    // might simply be the ones the memory was created with.
    ASSERT_EQ(SegmentIndexes(*db).size(), 7u);
  }
  TTmPtr tm = Make(0, false);
  ASSERT_TRUE(LogIn(*tm, u"glossant", DefaultUserPassword()));
  auto db = Peek();
  const std::vector<std::string> indexes = SegmentIndexes(*db);
  // Of the seven old indexes those on LANGID and STATUS go without a replacement, which leaves
  // five.
  ASSERT_EQ(indexes.size(), 5u) << ::testing::PrintToString(indexes);
  int partial = 0;
  for (const std::string& statement : indexes) {
    EXPECT_EQ(statement.find("\"LANGID\""), std::string::npos) << statement;
    EXPECT_EQ(statement.find("\"STATUS\""), std::string::npos) << statement;
    partial += statement.find(" WHERE ") != std::string::npos;
  }
  EXPECT_EQ(partial, 3) << "hash, stem and lock indexes keep only the rows that have one";
  // SQLite raises this counter with each change of the schema. The same number after the next open
  // therefore means that no index was dropped or made again.
  const std::string schemaVersion = Scalar(*db, "PRAGMA schema_version");
  db->Close();

  // Returns the best score among the hits, or 0 if the search reports none, so a text that is not
  // found fails the comparisons below.
  auto found = [&](const WideString& text, double minimum) {
    double best = 0;
    tm->Search(
        text, fmtPercentage, minimum, nullptr,
        [&](void*, IGsTranslationMemory&, const TTmSegmentObject&, double, double score) {
          best = std::max(best, score);
          return true;
        },
        false, false);
    return best;
  };
  EXPECT_EQ(found(longText, 1.0), 1.0) << "found through the partial hash index";
  EXPECT_EQ(found(u"Cannot open the file", 1.0), 1.0);
  // This text differs from the stored one in a word, so an exact look-up cannot find it and the
  // score must come from fuzzy matching.
  EXPECT_GE(found(u"Cannot open the folder", 0.5), 0.5);
  tm->Disconnect(false);
  TTmPtr again = Make(0, false);
  ASSERT_TRUE(LogIn(*again, u"glossant", DefaultUserPassword()));
  db = Peek();
  EXPECT_EQ(Scalar(*db, "PRAGMA schema_version"), schemaVersion) << "a matching layout is left alone";
}

// The look-ups a lookup or an add makes each go through an index of the
// segment table, never through all of its rows.
TEST_F(LocalEngineTest, LookupsOfTheSegmentTableUseAnIndex) {
  TTmPtr tm = Make(tmoFuzzy | tmoMultiUser);
  // Only the schema is needed here; the memory goes before the test opens its own connection.
  tm.reset();
  auto db = Peek();
  // A plus sign before a column keeps SQLite from using an index on it, so the first query is led
  // to DATA and the second to NODE. The collation has to match that of the index, or the index
  // does not serve the comparison. A partial index is used only if the query implies its
  // condition, which is the purpose of the extra HASHVALUE<>0.
  const struct {
    const char* sql;
    const char* index;
  } cases[] = {
      {"SELECT * FROM GSSEGMENT WHERE +LANGID=:LANGID AND DATA=:DATA COLLATE GSNOCASE AND +NATIVE=:NATIVE AND "
       "+HOTKEY=:HOTKEY COLLATE GSNOCASE LIMIT 1",
       "(DATA=?)"},
      {"SELECT * FROM GSSEGMENT WHERE NODE=:NODE AND +LANGID=:LANGID AND +DATA=:DATA COLLATE GSNOCASE AND "
       "+HOTKEY=:HOTKEY COLLATE GSNOCASE LIMIT 1",
       "(NODE=?)"},
      {"SELECT * FROM GSSEGMENT WHERE HASHVALUE=:HASHVALUE AND HASHVALUE<>0 AND LANGID=:LANGID AND NATIVE=:NATIVE",
       "(HASHVALUE=?)"},
      {"SELECT * FROM GSSEGMENT WHERE NODE=:NODE AND LANGID=:LANGID AND STATUS>=:STATUS ORDER BY ID", "(NODE=?)"},
      {"SELECT * FROM GSSEGMENT WHERE STEMID=3 OR STEMID=7", "(STEMID=?)"},
      {"SELECT * FROM GSSEGMENT WHERE LANGID=:LANGID AND NATIVE=1 AND STEMID IN (SELECT SEGMENTSTEMID FROM "
       "GSSTEMLINK WHERE STEMID IN (1,2))",
       "(STEMID=?)"},
      {"SELECT * FROM GSSEGMENT WHERE LOCKID=:LOCKID", "(LOCKID=?)"},
  };
  for (const auto& c : cases) {
    const std::string plan = Plan(*db, c.sql);
    EXPECT_NE(plan.find("USING INDEX"), std::string::npos) << c.sql << "\n" << plan;
    EXPECT_NE(plan.find(c.index), std::string::npos) << c.sql << "\n" << plan;
    // The sub-select on GSSTEMLINK can add lines that name an index and STEMID too, so this check
    // is the one that ties the result to the segment table.
    EXPECT_EQ(plan.find("SCAN GSSEGMENT"), std::string::npos) << c.sql << "\n" << plan;
  }
}

TEST_F(LocalEngineTest, FailedUpgradeRefusesToOpenAndChangesNothing) {
  RunScript("memory_3_00_005_broken.sql", ScrambleText("geheim"));
  // The upgrade stops with an exception that names the version it started from and the table
  // concerned, so a user can tell which memory is damaged and where.
  if (auto e = testing_tools::ExpectThrows<TmException>([&] { Make(0, false); }, "opened")) {
    const std::string message = WideToUtf8(e->Message());
    EXPECT_NE(message.find("3.00.005"), std::string::npos) << message;
    EXPECT_NE(message.find("GSSEGMENT"), std::string::npos) << message;
  }
  auto db = Peek();
  // 327683 is 5 * 65536 + 3, the number for 3.00.005: the stored version still matches the layout,
  // so a later open would start at the same step.
  EXPECT_EQ(Scalar(*db, "SELECT DATA FROM GSINFORMATION WHERE NAME='VERSION'"), "327683");
  EXPECT_TRUE(HasColumn(*db, "GSUSER", "PASS")) << "the step that had run was rolled back";
  EXPECT_FALSE(HasColumn(*db, "GSUSER", "PASS2"));
  EXPECT_EQ(Scalar(*db, "SELECT PASS FROM GSUSER"), ScrambleText("geheim"));
}

TEST_P(EngineTest, UnknownVersionOpensWithoutUpgradeAndMissingRowsAreInvalid) {
  // The returned memory is dropped at once, so what the next open sees comes from the stored rows
  // alone.
  Make(0);
  {
    auto db = Peek();
    db->ExecuteSQL("UPDATE GSINFORMATION SET DATA='12345' WHERE NAME='VERSION'");
  }
  TTmPtr tm = Make(0, false);
  // A version without a known upgrade path is reported as it stands, and neither changed nor
  // refused.
  EXPECT_EQ(tm->GetVersion(), 12345u);
  {
    auto db = Peek();
    db->ExecuteSQL("DELETE FROM GSINFORMATION WHERE NAME='OPTIONS'");
  }
  // Opening needs the options row: without it the flags cannot be known, and the memory is
  // reported as invalid rather than opened with the caller's 0.
  if (auto e = testing_tools::ExpectThrows<TmException>([&] { Make(0, false); }, "opened")) {
    EXPECT_EQ(e->Message(), LoadResString(STmInvalid));
  }
}

// ---- rights and log-ins ----

TEST_P(EngineTest, NobodyLoggedInMayDoNothingInAMemoryWithUsers) {
  TTmPtr tm = Make(tmoMultiUser);
  auto& engine = Db(tm);
  // Opened without a log-in (as a restored session whose user was not found).
  engine.GetDatabase()->Open();
  auto language = CreateTmObject<TTmLanguageObject>();
  language->SetLocaleCode("fr");
  // A refusal takes the form of the method's own failure value: -1 for an add or a count, null for
  // a find and an unchanged list for GetUsers. The message goes to the error handler in each case.
  EXPECT_EQ(tm->AddObject(*language), -1);
  EXPECT_EQ(tm->Find("TTmUserObject", "ID", {TGsValue::Integer(0)}, false), nullptr);
  EXPECT_EQ(tm->Count(tiUser, "", "", {}), -1);
  std::vector<std::unique_ptr<TTmUserObject>> users;
  tm->GetUsers(users);
  EXPECT_TRUE(users.empty());
  // Four calls, four messages: a refused call reports once, even if it goes through other methods
  // inside.
  EXPECT_EQ(errors_.size(), 4u);
  for (const WideString& e : errors_) EXPECT_EQ(e, u"You don't have permission for this operation");
}

TEST_P(EngineTest, ReadOnlyUserIsRefusedEveryWrite) {
  TTmPtr tm = Make(tmoMultiUser | tmoFuzzy);
  ASSERT_TRUE(LogIn(*tm, u"glossant", u"quenbarofy"));
  // The reader has to be added while the built-in user is logged in, and the memory is
  // disconnected afterwards so that the next log-in is a real one.
  AddUser(*tm, u"reader", u"r3ad", kPolicyReadOnly);
  tm->Disconnect(false);
  ASSERT_TRUE(LogIn(*tm, u"reader", u"r3ad"));
  EXPECT_EQ(tm->GetUserName(), u"reader");
  errors_.clear();

  auto language = CreateTmObject<TTmLanguageObject>();
  language->SetLocaleCode("fr");
  EXPECT_EQ(tm->AddObject(*language), -1);
  // This read must succeed without a message, as the count further down has no place for one. It
  // also supplies a stored object for the refused update and delete.
  auto found = tm->Find("TTmLanguageObject", "LANG", {TGsValue::Text("en")}, false);
  ASSERT_TRUE(found) << "reading is allowed";
  EXPECT_FALSE(tm->UpdateObject(*found));
  EXPECT_FALSE(tm->DeleteObject(*found, nullptr, nullptr));
  tm->DeleteWhere("TTmLanguageObject", "LANG", {TGsValue::Text("en")}, nullptr, nullptr);
  EXPECT_EQ(tm->AddDocument(u"doc", "en", u"", 0), nullptr);
  tm->AddBlockWord("en", u"the", 1);
  tm->DropTables(0, nullptr, nullptr);
  std::vector<std::unique_ptr<TTmUserObject>> users;
  // Reading the list of users is refused as well, unlike the language read above.
  tm->GetUsers(users);
  tm->ReleaseLocks(0);  // another user's locks
  tm->Repair(nullptr, nullptr);
  // Several of these calls return nothing, so their message is the only sign of the refusal. The
  // ten are the add, the update, two deletes, the document, the block word, the drop, the user
  // list, the locks and the repair.
  ASSERT_EQ(errors_.size(), 10u);
  for (const WideString& e : errors_) EXPECT_EQ(e, u"You don't have permission for this operation");
  EXPECT_EQ(tm->Count(tiLanguage, "", "", {}), 1) << "nothing was changed";
  auto db = Peek();
  EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM GSUSER"), "2");
}

TEST_P(EngineTest, PasswordsAreComparedExactlyAndFailuresBackOff) {
  TTmPtr tm = Make(tmoMultiUser);
  // The name ignores case, the password does not.
  EXPECT_FALSE(LogIn(*tm, u"GLOSSANT", u"QUENBAROFY"));
  // A wrong password gives the message for an unknown user, so the answer does not tell which of
  // the two was wrong.
  EXPECT_EQ(errors_.back(), u"Specified user doesn't exist on this database");
  EXPECT_FALSE(LogIn(*tm, u"glossant", u""));
  // Another name has a count of its own. If all failures were added up, the next try would already
  // have to wait.
  EXPECT_FALSE(LogIn(*tm, u"nobody", u"quenbarofy"));
  EXPECT_TRUE(sleeps_.empty()) << "the first failures cost nothing";
  EXPECT_FALSE(LogIn(*tm, u"Glossant", u"wrong"));
  EXPECT_FALSE(LogIn(*tm, u"glossant", u"wrong"));
  // The spellings GLOSSANT, glossant and Glossant share one count. They have failed three times
  // before this try, which makes it the fourth.
  EXPECT_EQ(sleeps_, (std::vector<int>{250})) << "the fourth try under one name waits";
  EXPECT_TRUE(LogIn(*tm, u"GLOSSANT", u"quenbarofy"));
  // The wait doubles from 250 to 500 and comes before the password is checked, so even the right
  // one has to sit it out.
  EXPECT_EQ(sleeps_, (std::vector<int>{250, 500}));
  // The name is shown as it is stored, not as it was typed.
  EXPECT_EQ(tm->GetUserName(), u"glossant");
  tm->Disconnect(false);
  sleeps_.clear();
  EXPECT_FALSE(LogIn(*tm, u"glossant", u"wrong"));
  EXPECT_TRUE(sleeps_.empty()) << "a success starts the count again";
}

TEST_P(EngineTest, ASingleUserMemoryLogsInItsOwnUserWhateverIsGiven) {
  TTmPtr tm = Make(tmoFuzzy);
  EXPECT_TRUE(LogIn(*tm, u"someone", u"anything"));
  EXPECT_EQ(tm->GetUserName(), u"glossant");
  EXPECT_TRUE(tm->IsConnected());
  WideString name = u"x", password = u"y";
  // On an open connection Login returns true without checking the arguments and leaves them as
  // they are. That is why other tests disconnect before they try a password.
  EXPECT_TRUE(tm->Login(name, password, false)) << "already connected";
  EXPECT_EQ(name, u"x");
  // A memory without users has no GSLOCK table, yet the count answers 0 instead of failing.
  EXPECT_EQ(tm->CountLockedSegments(-1), 0);
}

TEST_P(EngineTest, OlderStoredPasswordIsCheckedOnceAndStoredAsAHash) {
  TTmPtr tm = Make(tmoMultiUser);
  {
    auto db = Peek();
    auto q = db->CreateQuery("UPDATE GSUSER SET PASS2=:P WHERE NAME='glossant'", true);
    // The older form is bound as a parameter, so none of its characters can upset the SQL text.
    q->Param(0).Value = TGsValue::Text(EncryptString("Alt", "glossant", 48, true));
    q->ExecSQL();
  }
  // The older form is compared with regard to case too, and a failed try must leave it usable for
  // the right password in the next line.
  EXPECT_FALSE(LogIn(*tm, u"glossant", u"alt"));
  EXPECT_TRUE(LogIn(*tm, u"glossant", u"Alt"));
  auto db = Peek();
  EXPECT_TRUE(IsPasswordHash(Scalar(*db, "SELECT PASS2 FROM GSUSER WHERE NAME='glossant'")));
  tm->Disconnect(false);
  // This log-in is checked against the new hash, which proves that the conversion kept the
  // password.
  EXPECT_TRUE(LogIn(*tm, u"glossant", u"Alt"));
}

TEST_P(EngineTest, ChangePasswordNeedsTheExactOldOne) {
  TTmPtr tm = Make(tmoMultiUser);
  ASSERT_TRUE(LogIn(*tm, u"glossant", u"quenbarofy"));
  EXPECT_FALSE(tm->ChangePassword(u"QUENBAROFY", u"neu"));
  EXPECT_EQ(errors_.back(), u"Invalid password");
  EXPECT_TRUE(tm->ChangePassword(u"quenbarofy", u"neu"));
  tm->Disconnect(false);
  // The log-ins run after a disconnect, so they are checked against the stored row: the old
  // password must be gone, not just joined by the new one.
  EXPECT_FALSE(LogIn(*tm, u"glossant", u"quenbarofy"));
  EXPECT_TRUE(LogIn(*tm, u"glossant", u"neu"));
}

TEST_P(EngineTest, TheBuiltInPasswordIsASetting) {
  SetDefaultUserPassword(u"elsewise");
  TTmPtr tm = Make(tmoMultiUser);
  // The setting is read when the memory is created, so putting it back here does not change the
  // user already stored. It belongs to the whole process, and the other tests count on the usual
  // value.
  SetDefaultUserPassword(u"quenbarofy");
  EXPECT_FALSE(LogIn(*tm, u"glossant", u"quenbarofy"));
  EXPECT_TRUE(LogIn(*tm, u"glossant", u"elsewise"));
}

// ---- sessions ----

TEST_P(EngineTest, SessionsRestoreTheUserOnlyWithTheRightPassword) {
  MemorySecrets secrets;
  // Set before Make(), because the connection takes the flag over when it is made.
  savePassword_ = true;
  TTmPtr tm = Make(tmoMultiUser);
  ASSERT_TRUE(LogIn(*tm, u"glossant", u"quenbarofy"));
  TGsXmlTag element(u"tm");
  // The same session is saved in two ways, into an XML element and into a stream, and each is
  // restored on its own below.
  tm->SaveToXml(element, true);
  std::stringstream stream;
  tm->SaveSession(stream, true);
  const WideString stored = element.Attributes.ReadString(u"password");
  EXPECT_TRUE(IsSecretReference(WideToUtf8(stored))) << "never the password itself";
  EXPECT_EQ(stream.str().find("quenbarofy"), std::string::npos);
  EXPECT_EQ(element.Attributes.ReadString(u"user"), u"glossant");
  ASSERT_TRUE(element.FindTag(u"database"));
  tm->Disconnect(false);

  {
    TTmPtr restored = Make(0, false);
    restored->LoadFromXml(element);
    EXPECT_EQ(restored->GetUserName(), u"glossant");
    EXPECT_TRUE(restored->Reconnect());
  }
  {
    TTmPtr restored = Make(0, false);
    // Looking at the text with str() above did not move the read position, so the session is still
    // read from its beginning.
    restored->LoadSession(stream);
    EXPECT_EQ(restored->GetUserName(), u"glossant");
    EXPECT_TRUE(restored->Reconnect());
    restored->Disconnect(false);
  }
  // The password changes: the saved session logs nobody in.
  ASSERT_TRUE(LogIn(*tm, u"glossant", u"quenbarofy"));
  // The element saved earlier is kept as it is and still refers to the old password, which makes
  // it a stale session.
  ASSERT_TRUE(tm->ChangePassword(u"quenbarofy", u"other"));
  tm->Disconnect(false);
  errors_.clear();
  TTmPtr restored = Make(0, false);
  restored->SetOnError([this](IGsTranslationMemory&, const WideString& m) { errors_.push_back(m); });
  restored->LoadFromXml(element);
  // Loading a stale session does not throw. It leaves the memory without a user, and the failure
  // comes out in Reconnect and in the error message.
  EXPECT_EQ(restored->GetUserName(), u"");
  EXPECT_FALSE(restored->Reconnect());
  EXPECT_FALSE(restored->IsConnected());
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_.back().find(u"could not log you in"), WideString::npos);

  // Without the password the session names nobody.
  TGsXmlTag bare(u"tm");
  ASSERT_TRUE(LogIn(*tm, u"glossant", u"other"));
  tm->SaveToXml(bare, false);
  EXPECT_FALSE(bare.Attributes.Find(u"user"));
  EXPECT_FALSE(bare.Attributes.Find(u"password"));
}

TEST_P(EngineTest, SessionOfAnotherTypeOrWhileConnectedIsRefused) {
  TTmPtr tm = Make(0);
  ASSERT_TRUE(LogIn(*tm, u"", u""));
  TGsXmlTag element(u"tm");
  tm->SaveToXml(element, false);
  // The element comes from this very memory, so the open connection is the only ground for the
  // refusal.
  EXPECT_THROW(tm->LoadFromXml(element), EAssertionFailed);
  TGsXmlTag other(u"tm");
  other.AddTag(u"database")->Attributes.WriteString(u"type", u"Paradox", u"");
  // This memory is not connected, so here the foreign database type must be what causes the
  // exception.
  TTmPtr fresh = Make(0, false);
  EXPECT_THROW(fresh->LoadFromXml(other), EAssertionFailed);
}

// ---- clear, repair ----

TEST_P(EngineTest, ClearRecreatesTheSchemaAndKeepsTheOptions) {
  TTmPtr tm = Make(tmoMultiUser | tmoFuzzy);
  ASSERT_TRUE(LogIn(*tm, u"glossant", u"quenbarofy"));
  ASSERT_NE(tm->AddDocument(u"setup.rc", "en", u"", 0), nullptr);
  AddUser(*tm, u"anna", u"a", kPolicyReadWrite);
  std::vector<int> steps;
  // Progress is reported once for each table, and the total passed along stays the same
  // throughout.
  tm->DropTables(0, nullptr, [&](void*, IGsTranslationMemory&, const WideString&, int position, int count) {
    steps.push_back(position);
    EXPECT_EQ(count, 23);
    return true;
  });
  EXPECT_EQ(steps.size(), 23u);
  EXPECT_EQ(tm->GetOptions(), tmoMultiUser | tmoFuzzy);
  auto db = Peek();
  EXPECT_EQ(TableNames(*db).size(), 23u);
  EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM GSDOCUMENT"), "0");
  // The user added above is gone, and the one row left is the built-in user, whom the new schema
  // brings with it.
  EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM GSUSER"), "1");
  // The flags for users and fuzzy matching together make 3, the same value as before the clearing.
  EXPECT_EQ(Scalar(*db, "SELECT DATA FROM GSINFORMATION WHERE NAME='OPTIONS'"), "3");
  EXPECT_TRUE(tm->IsConnected());
}

TEST_P(EngineTest, RepairEmptiesTheStoredMaps) {
  TTmPtr tm = Make(tmoFuzzy);
  ASSERT_TRUE(LogIn(*tm, u"", u""));
  {
    auto db = Peek();
    // The rows are written by hand so that there is something to clear, and no map has to be built
    // first.
    db->ExecuteSQL("INSERT INTO GSMAPSHEADER VALUES (0, 0, 1.5, 1)");
    auto map = db->CreateQuery("INSERT INTO GSMAP VALUES (0, 0, :DATA)", true);
    // One zero byte, given with its length: a plain text literal would end at the zero and store
    // nothing.
    map->Param(0).Value = TGsValue::Blob(std::string(1, '\0'));
    map->ExecSQL();
  }
  std::vector<WideString> messages;
  tm->Repair(nullptr, [&](void*, IGsTranslationMemory&, const WideString& m, int, int) {
    messages.push_back(m);
    return true;
  });
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), u"Now clearing logical maps");
  auto db = Peek();
  EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM GSMAP"), "0");
  EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM GSMAPSHEADER"), "0");
}

// ---- locks across processes ----

TEST_P(EngineTest, ARecordLockIsSeenByAnotherProcessAndDiesWithIt) {
  TTmPtr tm = Make(tmoMultiUser);
  const fs::path ready = folder_ / "ready";
  // The fork comes while the parent has no open connection, since creating a memory leaves it
  // closed. An SQLite connection must not be carried over into a child process.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other process opens the same memory, takes a lock row and the
    // lock of the segment records, and holds them until it is killed.
    TTmPtr other = CreateTranslationMemory("en", nullptr, *Connection(), 0, false);
    WideString n = u"glossant", p = u"quenbarofy";
    // _exit ends the child without running the exit handlers and buffers it inherited from the
    // test program, so it cannot print or clean up on the parent's behalf.
    if (!other || !other->Login(n, p, false)) _exit(2);
    auto& engine = dynamic_cast<TDatabaseTranslationMemory&>(*other);
    if (engine.CreateLock() < 0) _exit(3);
    // The lock lasts as long as this object, so it has to stay in scope while the child waits
    // below.
    TTmLock held = engine.AcquireNamedLock("TTmSegmentObject", 1000);
    // The file appears only after both locks are taken, which makes it the signal for the parent
    // to go on.
    std::ofstream(ready.string()) << "1";
    for (;;) pause();
  }
  // Waits 200 times 25 ms at most, about five seconds, so a child that failed early ends the test
  // instead of blocking it.
  for (int i = 0; i < 200 && !fs::exists(ready); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  ASSERT_TRUE(fs::exists(ready));
  ASSERT_TRUE(LogIn(*tm, u"glossant", u"quenbarofy"));
  auto& engine = Db(tm);
  std::vector<int> locks;
  tm->GetLockIds(-1, locks);
  EXPECT_EQ(locks.size(), 1u) << "the lock row of the other process";
  if (auto e = testing_tools::ExpectThrows<TmException>([&] { engine.AcquireNamedLock("TTmSegmentObject", 100); }, "the other process holds the lock")) {
    EXPECT_EQ(e->Message(), u"DB is busy");
  }
  EXPECT_NO_THROW(engine.AcquireNamedLock("TTmDocumentObject", 100)) << "other classes stay free";
  // SIGKILL cannot be caught, so the child has no chance to release anything itself: the lock must
  // go with the process.
  kill(child, SIGKILL);
  int status = 0;
  // Waiting for the child makes sure it is really gone before its lock is tried again, and leaves
  // no zombie behind.
  waitpid(child, &status, 0);
  EXPECT_NO_THROW(engine.AcquireNamedLock("TTmSegmentObject", 1000)) << "released when its holder died";
  // The lock row is stored data and is cleared by this call, unlike the named lock, which went
  // with its holder. Here -1 stands for the locks of all users.
  tm->ReleaseLocks(-1);
  locks.clear();
  tm->GetLockIds(-1, locks);
  EXPECT_TRUE(locks.empty());
}


TEST_P(EngineTest, AMappedMemoryBuildsItsStemMapFromTheLinksOnItsOwnThread) {
  TTmPtr tm = Make(tmoFuzzy);
  {
    auto db = Peek();
    // The first number is the stem and the second the set it occurs in. The map must answer both
    // ways: stem 1 has the sets 10 and 11, and set 10 has the stems 1 and 2.
    for (const char* link : {"(1, 10)", "(1, 11)", "(2, 10)"})
      db->ExecuteSQL(std::string("INSERT INTO GSSTEMLINK VALUES ") + link);
  }
  // The name is given and the links are stored before the log-in, so both are there when the map
  // is built.
  tm->SetProperty("MapName", TGsValue::Wide(Utf8ToWide((folder_ / "maps" / "m.tmm").string())));
  ASSERT_TRUE(LogIn(*tm, u"", u""));
  auto& engine = Db(tm);
  testing_tools::WaitUntil([&] { return !engine.IsMapping(); });
  // The wait may also end by running out of time, so the state is checked again. The map is read
  // only after the building thread has finished, as the two must not work on it at once.
  ASSERT_FALSE(engine.IsMapping());
  ITmDynamicMap* map = tm->GetDynamicMap();
  ASSERT_TRUE(map);
  // Checked before it is used: an unknown stem gives a null pointer.
  ASSERT_TRUE(map->FindStem(1));
  EXPECT_EQ(map->FindStem(1)->Items, (std::vector<std::int32_t>{10, 11}));
  ASSERT_TRUE(map->FindStemSet(10));
  EXPECT_EQ(map->FindStemSet(10)->Items, (std::vector<std::int32_t>{1, 2}));
  // The map was stored in the database as well.
  auto db = Peek();
  EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM GSMAPSHEADER"), "1");
  // Walking a table while a map is kept works the same.
  int languages = 0;
  tm->Enumerate("TTmLanguageObject", true, nullptr, [&](void*, IGsTranslationMemory&, TTmBaseObject&) {
    ++languages;
    return true;
  });
  EXPECT_EQ(languages, 1);
}

TEST_P(EngineTest, AddObjectKeepsGivenIdsAndStampsTheUser) {
  TTmPtr tm = Make(tmoMultiUser | tmoFuzzy);
  ASSERT_TRUE(LogIn(*tm, u"glossant", u"quenbarofy"));
  auto language = CreateTmObject<TTmLanguageObject>();
  language->SetLocaleCode("fr");
  // An id set beforehand is kept and returned by AddObject. The document below is added without
  // one and gets its id from the memory.
  language->Id = 40;
  EXPECT_EQ(tm->AddObject(*language), 40);
  auto document = CreateTmObject<TTmDocumentObject>();
  document->Name = u"a.rc";
  document->LangId = 40;
  const int id = tm->AddObject(*document);
  EXPECT_GE(id, 0);
  auto builtIn = tm->Find("TTmUserObject", "NAME", {TGsValue::Wide(u"glossant")}, false);
  ASSERT_TRUE(builtIn);
  // AddObject writes the author into the caller's own object, so it can be read here without
  // loading the document again.
  EXPECT_EQ(document->AuthorId, static_cast<TTmIdObject&>(*builtIn).Id) << "the built-in user's id";
  auto block = CreateTmObject<TTmBlockWordObject>();
  block->LangId = 40;
  block->Data = u"le";
  // For this class -1 does not mean that the add failed: the count of 2 below includes this word.
  EXPECT_EQ(tm->AddObject(*block), -1) << "a block word has no id";
  // The memory has no "it" language yet, so the call has to add that row first to have something
  // the block word can refer to.
  tm->AddBlockWord("it", u"il", 2);
  EXPECT_EQ(tm->Count(tiBlockWord, "", "", {}), 2);
  EXPECT_EQ(tm->Count(tiLanguage, "LANG", "", {TGsValue::Text("it")}), 1) << "the language was added";
}

// The prefix is left empty and the engine's name becomes the suffix of each test, so a failure
// shows which engine it belongs to. GoogleTest allows only letters, digits and underscores in such
// a name.
INSTANTIATE_TEST_SUITE_P(, EngineTest, ::testing::ValuesIn(tm_test::MemoryEngines()),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace gs
