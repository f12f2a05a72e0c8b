// The Firebird provider against a private server the test run starts, and
// memories on it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "db/database.h"
#include "db/firebird_provider.h"
#include "db/server_provider.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/tm_database.h"
#include "tm/tm_engines.h"
#include "tools/test_files.h"

namespace gs {
namespace {

// EngineDatabase returns null with a reason when no server can be used. The skip in SetUp then
// keeps the test body from running, so the tests may use db_ without checking it.
class FirebirdProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    db_ = tm_test::EngineDatabase("Firebird", "", &why);
    if (!db_) GTEST_SKIP() << why;
    ASSERT_TRUE(db_->Open());
  }

  // Lists the generators that are not the system's own. The flag can be NULL, which COALESCE
  // counts as 0, and TRIM removes the padding Firebird puts on its names so that they compare
  // equal to plain strings.
  std::vector<std::string> Generators() {
    auto q = db_->CreateQuery(
        "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1",
        true);
    q->Open();
    std::vector<std::string> r;
    for (; !q->Eof(); q->Next()) r.push_back(q->Field(0).AsString());
    return r;
  }

  std::unique_ptr<TGsDatabase> db_;
};

TEST_F(FirebirdProviderTest, ValuesRoundTripAndTablesNumberRowsFromTheirGenerator) {
  db_->BeginTable("GSTESTROWS", nullptr);
  db_->AddField("ID", ftInteger, 0, true);
  db_->AddField("DATA", ftString, 200, false);
  db_->AddField("RAW", ftBlob, 100, false);
  db_->AddField("CHANGED", ftDateTime, 0, false);
  db_->AddPrimaryKey({"ID"});
  db_->AddIndex("GSTESTROWS", {"DATA"}, 0);
  db_->EndTable();
  db_->CreateTable();
  // Creating the table also made its generator. The name is the table's without the leading GS,
  // with _ID_GEN added: GSTESTROWS gives TESTROWS_ID_GEN.
  EXPECT_EQ(Generators(), std::vector<std::string>{"TESTROWS_ID_GEN"});
  // The empty text is here on purpose. The query below looks it up with DATA=:DATA, which is never
  // true for NULL, so it must be stored as an empty text.
  const WideString texts[] = {u"abc\\", u"It's", Utf8ToWide("smile \xF0\x9F\x98\x80"), u""};
  auto insert =
      db_->CreateQuery("INSERT INTO GSTESTROWS (ID, DATA, RAW, CHANGED) VALUES (:ID, :DATA, :RAW, :CH)", true);
  std::vector<std::int64_t> ids;
  for (const WideString& t : texts) {
    // The number is fetched before the insert and passed as an ordinary parameter, so the test
    // knows each row's ID without reading it back.
    const std::int64_t id = db_->Provider().NewId("GSTESTROWS");
    ids.push_back(id);
    insert->Param(0).Value = TGsValue::Integer(id);
    insert->Param(1).Value = TGsValue::Wide(t);
    // The length is spelled out because the bytes begin with a zero, at which a string made from
    // the bare literal would end.
    insert->Param(2).Value = TGsValue::Blob(std::string("\0\xFF\x80", 3));
    insert->Param(3).Value = TGsValue::Float(45000.5);
    insert->ExecSQL();
    EXPECT_EQ(insert->RowsAffected(), 1);
  }
  EXPECT_LT(ids[0], ids[1]);
  auto select = db_->CreateQuery("SELECT ID, RAW, CHANGED FROM GSTESTROWS WHERE DATA=:DATA", true);
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(WideToUtf8(texts[i]));
    select->Param(0).Value = TGsValue::Wide(texts[i]);
    select->Open();
    ASSERT_FALSE(select->Eof());
    EXPECT_EQ(select->Field(0).AsInteger(), ids[i]);
    EXPECT_EQ(select->Field(1).AsString(), std::string("\0\xFF\x80", 3));
    EXPECT_DOUBLE_EQ(select->Field(2).AsFloat(), 45000.5);
    select->Close();
  }
  // Firebird keeps a table in use while statements on it are prepared.
  insert.reset();
  select.reset();
  auto table = db_->CreateTableDataSet("GSTESTROWS", false);
  table->Open();
  // The case-blind search must pass over the first row and stop at "It's", the second text, so the
  // number expected is ids[1].
  ASSERT_TRUE(table->Locate("DATA", {TGsValue::Wide(u"IT'S")}, true));
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), ids[1]);
  db_->DropTable(*table);
  EXPECT_TRUE(Generators().empty()) << "the generator goes with its table";
}

// Shows how the host and file settings become one connection string: the file alone, host and file
// joined by a colon, or a port that moves behind a slash, as in "dbhost:3051" to "dbhost/3051:".
// No provider here connects, yet the test is skipped without a server because it shares the
// fixture.
TEST_F(FirebirdProviderTest, TheDatabaseParameterNamesHostAndFile) {
  TGsFirebirdProvider local(dtInterbase, "", u"/data/tm.fdb", u"", u"", u"", u"");
  EXPECT_EQ(local.ConnectionTarget(), "/data/tm.fdb");
  TGsFirebirdProvider remote(dtInterbase, "", u"/data/tm.fdb", u"dbhost", u"", u"", u"");
  EXPECT_EQ(remote.ConnectionTarget(), "dbhost:/data/tm.fdb");
  TGsFirebirdProvider port(dtInterbase, "", u"/data/tm.fdb", u"dbhost:3051", u"", u"", u"");
  EXPECT_EQ(port.ConnectionTarget(), "dbhost/3051:/data/tm.fdb");
  TGsParamLines params = {u"SQLDialect=3"};
  EXPECT_FALSE(local.AdjustParams(params));
  // With dialect 3 AdjustParams returns false and puts the isolation line at the end of the list.
  // With dialect 1 it returns true and the list still has one line.
  EXPECT_EQ(params.back(), u"Interbase TransIsolation=readcommited");
  params = {u"SQLDialect=1"};
  EXPECT_TRUE(local.AdjustParams(params));
  EXPECT_EQ(params.size(), 1u);
}

TEST_F(FirebirdProviderTest, AWrongPasswordGivesAClearError) {
  std::string why;
  auto db = tm_test::ServerDatabase("Firebird", &why);
  // One letter added to the working password makes it wrong while host, file and user stay right,
  // so the refusal can only be about the password.
  db->SetPassword(db->GetPassword() + u"x");
  try {
    db->Connect(nullptr);
    FAIL() << "connected with a wrong password";
  } catch (const GsDBException& e) {
    EXPECT_NE(std::string(e.what()).find("password"), std::string::npos) << e.what();
  }
}

TEST_F(FirebirdProviderTest, AServerThatIsNotThereGivesAClearError) {
  std::string why;
  auto db = tm_test::ServerDatabase("Firebird", &why);
  // AddParam replaces a Port line that is already there. FreePort supplies a port with no
  // listener, so the failure comes from connecting and the message must name the address that was
  // tried.
  IGsProvider::AddParam(u"Port=" + Utf8ToWide(std::to_string(testing_tools::server_detail::FreePort())),
                        db->GetParams());
  try {
    db->Connect(nullptr);
    FAIL() << "connected to a port nobody listens on";
  } catch (const GsDBException& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("Could not connect"), std::string::npos) << message;
    EXPECT_NE(message.find("127.0.0.1"), std::string::npos) << message;
  }
  EXPECT_FALSE(db->IsConnected());
}

TEST_F(FirebirdProviderTest, TheMemoryGeneratorsComeWithTheSchemaAndAreRenewedByClear) {
  RegisterLanguageStemmers();
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  // The test's own connection is closed while the memory works and opened only to look at the
  // generators, so it holds nothing in use when tables are made or dropped.
  db_->Close();
  TTmPtr tm = CreateTranslationMemory("en", nullptr, *db_, tmoFuzzy, true);
  ASSERT_TRUE(tm);
  ASSERT_TRUE(db_->Open());
  const std::vector<std::string> generators = Generators();
  for (const char* g : {"SEGMENT_ID_GEN", "STEM_ID_GEN", "SEGMENTSTEM_ID_GEN"})
    EXPECT_NE(std::find(generators.begin(), generators.end(), g), generators.end()) << g;
  db_->Close();
  WideString n, p;
  ASSERT_TRUE(tm->Login(n, p, false));
  auto doc = tm->AddDocument(u"a.rc", "en", u"", 0);
  ASSERT_TRUE(tm->AddTranslation(u"Open the file", u"Datei öffnen", doc.get(), "de", tmsQA, -1));
  ASSERT_TRUE(db_->Open());
  // GEN_ID with a step of 0 reads the generator without advancing it, and RDB$DATABASE is the
  // system table with exactly one row. After one translation was added the value must be above 0.
  auto next = db_->CreateQuery("SELECT GEN_ID(SEGMENT_ID_GEN, 0) FROM RDB$DATABASE", true);
  next->Open();
  EXPECT_GT(next->Field(0).AsInteger(), 0);
  db_->Close();
  // Dropping the tables must also take their generators along. If the old one were kept, the query
  // below would still see the earlier number and not 0.
  tm->DropTables(0, nullptr, nullptr);
  ASSERT_TRUE(db_->Open());
  next = db_->CreateQuery("SELECT GEN_ID(SEGMENT_ID_GEN, 0) FROM RDB$DATABASE", true);
  next->Open();
  EXPECT_EQ(next->Field(0).AsInteger(), 0) << "dropped and made again by Clear";
  // The scripted interface is a local object, so it is taken out of use before the function ends
  // and destroys it.
  SetUserInterface(nullptr);
}

// A memory on a server whose connection is cut while it looks a text up:
// the lookup fails with the reason, and the memory, opened again, holds
// what it held and answers.
class ServerMemoryFaultTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string why;
    db_ = tm_test::EngineDatabase(GetParam(), testing_tools::MakeUniqueTestDir("tm-fault-"), &why);
    if (!db_) GTEST_SKIP() << why;
    RegisterLanguageStemmers();
    SetUserInterface(&ui_);
  }
  // Runs after a skipped SetUp too. The interface is released here because ui_ is destroyed with
  // the fixture, after this call.
  void TearDown() override { SetUserInterface(nullptr); }

  // Collects the displayed translations in the order the matches arrive, so two lookups can be
  // compared as whole lists. The 0.6 lets similar texts through, which gives the tests several
  // matches for one text.
  std::vector<WideString> Lookup(const WideString& text) {
    std::vector<WideString> found;
    tm_->Translate(
        text, "de", fmtPercentage, 0.6, tmsInvalid, nullptr,
        [&](void*, IGsTranslationMemory&, const TTmSegmentObject&, const TTmSegmentObject& t, double) {
          found.push_back(t.SegmentDisplayText());
          // The hook is emptied before it is called, so it runs once only. A lookup made after the
          // memory is opened again is therefore not cut a second time.
          if (onMatch_) std::exchange(onMatch_, nullptr)();
          return true;
        },
        false, false);
    return found;
  }

  TScriptedUserInterface ui_;
  // Members are destroyed from the last to the first, so the memory goes before the database it
  // was created from, and the interface goes last.
  std::unique_ptr<TGsDatabase> db_;
  TTmPtr tm_;
  std::function<void()> onMatch_;
};

TEST_P(ServerMemoryFaultTest, AConnectionCutInTheMiddleOfALookupIsReportedAndTheMemoryStaysWhole) {
  tm_ = CreateTranslationMemory("en", nullptr, *db_, tmoFuzzy, true);
  ASSERT_TRUE(tm_);
  WideString n, p;
  ASSERT_TRUE(tm_->Login(n, p, false));
  auto doc = tm_->AddDocument(u"a.rc", "en", u"", 0);
  const WideString natives[] = {u"Open the file now", u"Open the file later", u"Open the files now",
                                u"Save the file now"};
  for (const WideString& text : natives)
    ASSERT_TRUE(tm_->AddTranslation(text, u"DE " + text, doc.get(), "de", tmsQA, -1));
  const std::vector<WideString> before = Lookup(u"Open the file soon");
  // The cut comes with the first match, so at least two more must be waiting. With fewer the
  // lookup could finish before it needs the connection again.
  ASSERT_GE(before.size(), 3u);

  std::string why;
  // The cut is made from a second connection, as the first is busy with the lookup. It has to be
  // the memory's own database that is cut, which is why own is taken from tm_ and not from db_.
  auto other = tm_test::ServerDatabase(GetParam(), &why);
  ASSERT_TRUE(other && other->Open());
  TGsDatabase& own = *dynamic_cast<TDatabaseTranslationMemory&>(*tm_).GetDatabase();
  // Cut once the first match is in: the translations of the others are
  // still to be read.
  onMatch_ = [&] { tm_test::KillServerConnection(own, *other); };
  try {
    Lookup(u"Open the file soon");
    FAIL() << "the lookup went on without its connection";
  } catch (const GsDBException& e) {
    EXPECT_NE(std::string(e.what()).find("connection to the database server was lost"), std::string::npos)
        << e.what();
  }
  // The memory is disconnected first to let go of the dead connection; the new login then opens a
  // fresh one. The same list as before shows that nothing was lost or left half done.
  tm_->Disconnect(false);
  ASSERT_TRUE(tm_->Login(n, p, false));
  EXPECT_EQ(Lookup(u"Open the file soon"), before);
  // Each translation adds two segments, the native text and the German one: four pairs make 8, and
  // the pair added below makes 10.
  EXPECT_EQ(tm_->Count(tiSegment, "", "", {}), 8);
  ASSERT_TRUE(tm_->AddTranslation(u"Close the file", u"Datei schliessen", doc.get(), "de", tmsQA, -1));
  EXPECT_EQ(tm_->Count(tiSegment, "", "", {}), 10);
}

// The refusal of a unique index is told apart from other errors: only the
// statement is undone, and the transaction goes on.
class ServerDuplicateKeyTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ServerDuplicateKeyTest, AUniqueIndexRefusalUndoesTheStatementOnly) {
  std::string why;
  auto db = tm_test::EngineDatabase(GetParam(), testing_tools::MakeUniqueTestDir("tm-dup-"), &why);
  if (!db) GTEST_SKIP() << why;
  ASSERT_TRUE(db->Open());
  db->BeginTable("GSTESTKEYS", nullptr);
  db->AddField("ID", ftInteger, 0, true);
  db->AddField("DATA", ftString, 100, true);
  db->AddPrimaryKey({"ID"});
  db->AddIndex("GSTESTKEYS", {"DATA"}, ixUnique);
  db->EndTable();
  db->CreateTable();
  auto insert = db->CreateQuery("INSERT INTO GSTESTKEYS (ID, DATA) VALUES (:ID, :DATA)", true);
  // Each call fills the same prepared statement again, so a refused insert must also leave the
  // statement fit for the next one.
  auto add = [&](int id, const TGsValue& data) {
    insert->Param(0).Value = TGsValue::Integer(id);
    insert->Param(1).Value = data;
    insert->ExecSQL();
  };
  auto t = db->StartTransaction();
  ASSERT_NE(t, nullptr);
  add(1, TGsValue::Wide(u"stem"));
  // The number is new and only the text repeats, so this refusal comes from the index on DATA. The
  // next line turns it round: a new text with number 1 runs into the primary key.
  EXPECT_THROW(add(2, TGsValue::Wide(u"stem")), GsDBDuplicateKeyException);
  EXPECT_THROW(add(1, TGsValue::Wide(u"other")), GsDBDuplicateKeyException) << "the key is unique too";
  try {
    // A NULL in a required column is an error of another kind. The duplicate exception is caught
    // first because it would also match the handler for GsDBException below, which accepts the
    // expected error without a word.
    add(3, TGsValue::Null());
    ADD_FAILURE() << "a required column took NULL";
  } catch (const GsDBDuplicateKeyException& e) {
    ADD_FAILURE() << "a missing value is no duplicate: " << e.what();
  } catch (const GsDBException&) {
  }
  add(4, TGsValue::Wide(u"next"));
  db->Commit(std::move(t));
  auto count = db->CreateQuery("SELECT COUNT(*) FROM GSTESTKEYS", true);
  count->Open();
  // Five inserts were tried and those with the numbers 1 and 4 went in. Had a refusal undone the
  // whole transaction, the first row would be missing.
  EXPECT_EQ(count->Field(0).AsInteger(), 2) << "the rows before and after the refusals stayed";
  // The prepared statements are released before the table is dropped, because a server may count
  // the table as in use while they exist.
  count.reset();
  insert.reset();
  auto ds = db->CreateTableDataSet("GSTESTKEYS", false);
  db->DropTable(*ds);
}

// The prefix is empty and the lambda names each case after its engine, so a failing test shows at
// once which server it ran on.
INSTANTIATE_TEST_SUITE_P(, ServerDuplicateKeyTest, ::testing::Values("MariaDb", "Firebird", "MariaDbOdbc"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(, ServerMemoryFaultTest, ::testing::Values("MariaDb", "Firebird"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// ---- case-blind lookups on the servers ----

// What the server plans for each of the engine's statements: the index
// MariaDB looks rows up by ("key=NAME" for every row EXPLAIN shows one for,
// a full scan of an index being no lookup), or Firebird's PLAN line as isql
// prints it (one isql run for all).
std::vector<std::string> PlansOf(const std::string& engine, TGsDatabase& db, const std::vector<std::string>& sqls) {
  std::vector<std::string> plans;
  if (engine == "Firebird") {
    std::string why;
    const testing_tools::TServerInfo* server = testing_tools::FirebirdServer(&why);
    // Each statement must get an entry, as the caller matches plans to lookups by position. When
    // the plans cannot be had, the reason stands in for each of them and shows up in the failed
    // checks.
    if (!server) return std::vector<std::string>(sqls.size(), why);
    const auto file = testing_tools::MakeUniqueTestDir("tm-plan-") / "plan.sql";
    std::ofstream script(file);
    script << "CONNECT '" << server->host << "/" << server->port << ":" << server->database << "' USER '"
           << server->user << "' PASSWORD '" << server->password << "';\nSET PLANONLY ON;\n";
    for (const std::string& sql : sqls) {
      std::vector<std::string> names;
      // isql knows no named parameters, so the statement is first put into the server's dialect
      // and its names are turned into positional marks. The collected names are not needed, since
      // with PLANONLY nothing is executed.
      script << PositionalSql(dynamic_cast<TGsServerProvider&>(db.Provider()).DialectSql(sql), names) << ";\n";
    }
    // Closing writes out what the stream still buffers, so isql finds the whole script when it
    // starts.
    script.close();
    const TProcessResult r = ExecuteProcess("isql-fb", {"-q", "-i", file.string()}, "", rpWait, true);
    std::istringstream lines(r.standardOutput);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("PLAN", 0) == 0) plans.push_back(line);
    // A statement that failed prints no PLAN line and would shift the later ones to the wrong
    // lookup. Unless the counts agree, everything isql printed is returned for each statement.
    if (plans.size() != sqls.size()) return std::vector<std::string>(sqls.size(), r.standardOutput + r.standardError);
    return plans;
  }
  for (const std::string& sql : sqls) {
    auto q = db.CreateQuery("EXPLAIN " + sql, true);
    // The server wants a value for each parameter before it explains. The three text parameters
    // get "x" and the others the number 1.
    for (int i = 0; i < q->ParamCount(); ++i)
      q->Param(i).Value = q->Param(i).Name == "DATA" || q->Param(i).Name == "D" || q->Param(i).Name == "HOTKEY"
                              ? TGsValue::Text("x")
                              : TGsValue::Integer(1);
    q->Open();
    // A unique index that finds no row makes the lookup "impossible"
    // before any plan is shown.
    std::string plan;
    for (; !q->Eof(); q->Next()) {
      // The type column tells how rows are reached. Only lookups and ranges report their key; a
      // full scan of an index has type "index" and lands in the last branch without the key's
      // name, so it cannot pass for a lookup.
      const std::string type = q->FieldByName("type").AsString();
      const std::string extra = q->FieldByName("Extra").AsString();
      if (extra == "Impossible WHERE noticed after reading const tables")
        plan += "unique key;";
      else if (type.rfind("ref", 0) == 0 || type == "eq_ref" || type == "const" || type == "range")
        plan += "key=" + q->FieldByName("key").AsString() + ";";
      else
        plan += type + " " + extra + ";";
    }
    plans.push_back(plan);
  }
  return plans;
}

// The engine's lookups that ignore case, and the index each must find.
struct TCaseBlindLookup {
  const char* sql;
  const char* index;
  // For a unique index the answer "unique key" is accepted as well, because the value asked for is
  // usually absent and the server then names no index. GSSEGMENT3Idx is not unique and has to be
  // named in the plan.
  bool unique;
};
// The plus before a column is SQLite's way to keep that condition out of the choice of an index.
// In the first statement this leaves DATA as the only column to search by, so the index on the
// text must be the one found.
const TCaseBlindLookup kCaseBlindLookups[] = {
    {"SELECT * FROM GSSEGMENT WHERE +LANGID=:LANGID AND DATA=:DATA COLLATE GSNOCASE AND +NATIVE=:NATIVE AND "
     "+HOTKEY=:HOTKEY COLLATE GSNOCASE LIMIT 1",
     "GSSEGMENT3Idx", false},
    {"SELECT ID FROM GSSTEM WHERE DATA=:DATA COLLATE GSNOCASE", "GSSTEM1Idx", true},
    {"SELECT ID FROM GSSEGMENTSTEM WHERE DATA=:DATA COLLATE GSNOCASE", "GSSEGMENTSTEM1Idx", true},
    {"SELECT NODE FROM GSWORD WHERE LANGID=:L AND DATA=:D COLLATE GSNOCASE", "GSWORD1Idx", true},
};

class ServerCaseBlindTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string why;
    db_ = tm_test::EngineDatabase(GetParam(), testing_tools::MakeUniqueTestDir("tm-nocase-"), &why);
    if (!db_) GTEST_SKIP() << why;
    RegisterLanguageStemmers();
    SetUserInterface(&ui_);
    tm_ = CreateTranslationMemory("en", nullptr, *db_, tmoFuzzy, true);
    ASSERT_TRUE(tm_);
    ASSERT_TRUE(tm_->Login(user_, password_, false));
    doc_ = tm_->AddDocument(u"a.rc", "en", u"", 0);
    // Three texts with one translation each make six segments, the number the upgrade test counts
    // later.
    for (const WideString text : {u"Open the file", u"Résumé", u"Save all"})
      ASSERT_TRUE(tm_->AddTranslation(text, u"DE " + text, doc_.get(), "de", tmsQA, -1));
  }
  void TearDown() override { SetUserInterface(nullptr); }

  // The connection the memory itself uses, which is not db_. The cast is to a reference, so a
  // memory of another class raises std::bad_cast here and no null pointer is passed on.
  TGsDatabase& Own() { return *dynamic_cast<TDatabaseTranslationMemory&>(*tm_).GetDatabase(); }
  // The translations of the texts an exact lookup finds.
  std::vector<WideString> Exact(const WideString& text) {
    std::vector<WideString> found;
    tm_->Translate(
        text, "de", fmtPercentage, 1.0, tmsInvalid, nullptr,
        [&](void*, IGsTranslationMemory&, const TTmSegmentObject&, const TTmSegmentObject& t, double) {
          found.push_back(t.SegmentDisplayText());
          return true;
        },
        false, false);
    return found;
  }
  // The text in when goes into the trace, so that a failure tells at which stage of the test the
  // index was missed. The index name is searched for inside the plan, so a longer name such as
  // GSWORD1IdxCI counts too.
  void ExpectIndexedLookups(const char* when) {
    std::vector<std::string> sqls;
    for (const TCaseBlindLookup& lookup : kCaseBlindLookups) sqls.push_back(lookup.sql);
    const std::vector<std::string> plans = PlansOf(GetParam(), Own(), sqls);
    for (std::size_t i = 0; i < sqls.size(); ++i) {
      SCOPED_TRACE(std::string(when) + ": " + sqls[i]);
      const TCaseBlindLookup& lookup = kCaseBlindLookups[i];
      EXPECT_TRUE(plans[i].find(lookup.index) != std::string::npos ||
                  (lookup.unique && plans[i].find("unique key") != std::string::npos))
          << plans[i];
    }
  }

  TScriptedUserInterface ui_;
  std::unique_ptr<TGsDatabase> db_;
  TTmPtr tm_;
  std::unique_ptr<TTmDocumentObject> doc_;
  WideString user_, password_;
};

// The embedded engine's own indexes ignore case.
class CaseBlindPlanTest : public ServerCaseBlindTest {};
// The empty subclasses share the whole fixture; they exist because each suite is run with its own
// list of engines.
class CaseBlindMatchTest : public ServerCaseBlindTest {};
// Connection-string engines' text columns ignore case themselves.
class CaseBlindUpgradeTest : public ServerCaseBlindTest {};

TEST_P(CaseBlindPlanTest, LookupsThatIgnoreCaseAreServedByTheTextIndex) {
  ExpectIndexedLookups("a new memory");
  EXPECT_EQ(Exact(u"OPEN THE FILE"), std::vector<WideString>{u"DE Open the file"});
}

// Exact lookups ignore case and nothing else, on the embedded engine and
// on the servers alike.
// (Not on connection-string engines, whose collation is their own.)
TEST_P(CaseBlindMatchTest, ExactLookupsIgnoreCaseButNotAccents) {
  EXPECT_EQ(Exact(u"open the FILE"), std::vector<WideString>{u"DE Open the file"});
  EXPECT_EQ(Exact(u"RÉSUMÉ"), std::vector<WideString>{u"DE Résumé"});
  // Case may differ but accents may not, so "resume" must not find "Résumé". The next check leaves
  // out the last letter to show that an exact lookup takes no beginnings of texts.
  EXPECT_TRUE(Exact(u"resume").empty());
  EXPECT_TRUE(Exact(u"Save al").empty());
}

// A memory made while the servers indexed the texts themselves gets its
// case-blind indexes when it is next opened; a unique one that rows
// differing in case keep from being made becomes a plain one.
TEST_P(CaseBlindUpgradeTest, AnOlderMemoryGetsItsCaseBlindIndexesWhenOpened) {
  const std::string engine = GetParam();
  // The memory lets go of the tables before their indexes are changed through db_.
  tm_->Disconnect(false);
  ASSERT_TRUE(db_->Open());
  if (engine == "MariaDb") {
    for (const char* table : {"GSSEGMENT", "GSSTEM", "GSSEGMENTSTEM"}) {
      // GSSEGMENT has its text index as number 3 and no uniqueness, the two stem tables have it as
      // number 1 and unique. For GSSTEM the name comes out as GSSTEM1Idx.
      const std::string index = std::string("`") + table + (std::string(table) == "GSSEGMENT" ? "3" : "1") + "Idx`";
      // One statement removes the case-blind column with its index and puts an index of the same
      // name on the plain DATA column, so the name alone does not show which kind a memory has.
      db_->ExecuteSQL(std::string("ALTER TABLE ") + table + " DROP INDEX " + index + ", DROP COLUMN DATA_CI, ADD " +
                      (std::string(table) == "GSSEGMENT" ? "" : "UNIQUE ") + "INDEX " + index + " (DATA)");
    }
    db_->ExecuteSQL("ALTER TABLE GSWORD DROP INDEX `GSWORD1Idx`, DROP COLUMN DATA_CI, ADD UNIQUE INDEX "
                    "`GSWORD1Idx` (DATA, LANGID)");
  } else {
    for (const char* index : {"GSSEGMENT3Idx", "GSSTEM1Idx", "GSSEGMENTSTEM1Idx", "GSWORD1IdxCI"})
      db_->ExecuteSQL(std::string("DROP INDEX \"") + index + "\"");
    db_->ExecuteSQL("CREATE INDEX \"GSSEGMENT3Idx\" ON GSSEGMENT (DATA)");
    for (const char* table : {"GSSTEM", "GSSEGMENTSTEM"})
      db_->ExecuteSQL(std::string("CREATE UNIQUE INDEX \"") + table + "1Idx\" ON " + table + " (DATA)");
  }
  // Two stems the exact index let in, which a case-blind unique one
  // would refuse.
  db_->ExecuteSQL("INSERT INTO GSSTEM (ID, DATA) VALUES (9001, 'Walk')");
  db_->ExecuteSQL("INSERT INTO GSSTEM (ID, DATA) VALUES (9002, 'walk')");
  db_->Close();

  // This login has to bring the indexes up to date. The two stems make a unique case-blind index
  // on GSSTEM impossible, and the login must still succeed and leave an index the lookups can use.
  ASSERT_TRUE(tm_->Login(user_, password_, false));
  ExpectIndexedLookups("an older memory opened");
  EXPECT_EQ(Exact(u"OPEN THE FILE"), std::vector<WideString>{u"DE Open the file"});
  // The changes to the indexes must leave the rows alone: the six segments from SetUp are still
  // there.
  EXPECT_EQ(tm_->Count(tiSegment, "", "", {}), 6);
  ASSERT_TRUE(tm_->AddTranslation(u"Close the file", u"DE Close the file", doc_.get(), "de", tmsQA, -1));
  EXPECT_EQ(Exact(u"close THE file"), std::vector<WideString>{u"DE Close the file"});
  // Opened again, the memory finds its indexes in place and leaves them.
  tm_->Disconnect(false);
  ASSERT_TRUE(tm_->Login(user_, password_, false));
  ExpectIndexedLookups("opened once more");
}

std::string EngineName(const ::testing::TestParamInfo<const char*>& info) { return info.param; }
// The lists differ by what can be asked of an engine: PlansOf reads Firebird's plan lines or the
// columns of MariaDB's EXPLAIN, so the local engine takes part only in the matching tests.
INSTANTIATE_TEST_SUITE_P(, CaseBlindPlanTest, ::testing::Values("MariaDb", "Firebird", "MariaDbOdbc"), EngineName);
INSTANTIATE_TEST_SUITE_P(, CaseBlindMatchTest, ::testing::Values("Local", "MariaDb", "Firebird"), EngineName);
INSTANTIATE_TEST_SUITE_P(, CaseBlindUpgradeTest, ::testing::Values("MariaDb", "Firebird"), EngineName);

}  // namespace
}  // namespace gs
