// The MariaDB provider against a private server the test run starts.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <random>
#include <set>

#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "db/database.h"
#include "db/mariadb_provider.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/tm_database.h"
#include "tm/tm_engines.h"
#include "tools/server_fixtures.h"
#include "tools/test_files.h"

namespace gs {
namespace {

// Gives each test an open connection to the private server with both test tables removed. Clearing
// happens before a test, not after it, so tables left by a failed or aborted test do no harm to
// the next one.
class MariaDbProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    server_ = testing_tools::MariaDbServer(&why);
    // A skip in SetUp also keeps the test body from running, so the tests use server_ and db_
    // without checking them.
    if (!server_) GTEST_SKIP() << why;
    db_ = Connection(server_->password);
    ASSERT_TRUE(db_->Open());
    for (const char* t : {"GSTESTROWS", "GSTESTPAIRS"})
      if (db_->TableExists(t)) {
        auto ds = db_->CreateTableDataSet(t, false);
        db_->DropTable(*ds);
      }
  }

  // Returns a database object that is not connected yet; the caller opens it. The password is a
  // parameter so that a test can pass a wrong one. The port goes in as a "Port=" parameter and has
  // to be there before connecting.
  std::unique_ptr<TGsDatabase> Connection(const std::string& password) const {
    auto db = std::make_unique<TGsDatabase>(dtMySQL, "", Utf8ToWide(server_->database), Utf8ToWide(server_->host),
                                            Utf8ToWide(server_->user), Utf8ToWide(password), u"", false);
    db->GetParams().push_back(u"Port=" + Utf8ToWide(std::to_string(server_->port)));
    return db;
  }

  // The table is described between BeginTable and EndTable, and CreateTable then makes it. The
  // index on DATA has no flags, so it is neither unique nor case-blind; the test of the case-blind
  // keys relies on that.
  void MakeRowsTable() {
    db_->BeginTable("GSTESTROWS", nullptr);
    db_->AddField("ID", ftInteger, 0, true);
    db_->AddField("DATA", ftString, 200, false);
    db_->AddField("CHANGED", ftDateTime, 0, false);
    db_->AddField("RAW", ftBlob, 100, false);
    db_->AddPrimaryKey({"ID"});
    db_->AddIndex("GSTESTROWS", {"DATA"}, 0);
    db_->EndTable();
    db_->CreateTable();
  }

  // Not owned: the fixture only borrows the description of the running server.
  const testing_tools::TServerInfo* server_ = nullptr;
  std::unique_ptr<TGsDatabase> db_;
};

// One insert and one select are each run five times with new parameter values, which also shows
// that a query can be bound and executed again.
TEST_F(MariaDbProviderTest, ValuesRoundTripThroughBoundParameters) {
  MakeRowsTable();
  // A trailing backslash, a quote and text beyond the basic plane would
  // each break a value written into the SQL text.
  const WideString texts[] = {u"abc\\", u"It's", Utf8ToWide("smile \xF0\x9F\x98\x80 done"), u"", u"\"; DROP TABLE x"};
  auto insert = db_->CreateQuery("INSERT INTO GSTESTROWS (ID, DATA, CHANGED, RAW) VALUES (:ID, :DATA, :CH, :RAW)",
                                 true);
  ASSERT_EQ(insert->ParamCount(), 4);
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    insert->Param(0).Value = TGsValue::Integer(static_cast<std::int64_t>(i));
    insert->Param(1).Value = TGsValue::Wide(texts[i]);
    // Quarters and whole numbers of this size are exact in a double, so the value can be expected
    // back unchanged.
    insert->Param(2).Value = TGsValue::Float(45000.25 + static_cast<double>(i));
    // The length is given because the text starts with a zero byte and would otherwise be empty.
    // The byte FF cannot occur in UTF-8, so treating the blob as text would show.
    insert->Param(3).Value = TGsValue::Blob(std::string("\0\x01\xFF", 3));
    insert->ExecSQL();
    EXPECT_EQ(insert->RowsAffected(), 1);
  }
  // Finds each row by its own text, so the text has to survive both being stored and being
  // compared. The empty text must be stored as empty, since a NULL would not match "=".
  auto select = db_->CreateQuery("SELECT ID, DATA, CHANGED, RAW FROM GSTESTROWS WHERE DATA=:DATA", true);
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(WideToUtf8(texts[i]));
    select->Param(0).Value = TGsValue::Wide(texts[i]);
    select->Open();
    ASSERT_FALSE(select->Eof());
    EXPECT_EQ(select->Field(0).AsInteger(), static_cast<std::int64_t>(i));
    EXPECT_EQ(ReadUTF8Field(*select, "DATA"), texts[i]);
    EXPECT_DOUBLE_EQ(select->Field(2).AsFloat(), 45000.25 + static_cast<double>(i));
    EXPECT_EQ(select->Field(3).AsString(), std::string("\0\x01\xFF", 3));
    // A second row would mean that two different texts compare as equal.
    select->Next();
    EXPECT_TRUE(select->Eof());
    select->Close();
  }
  EXPECT_TRUE(db_->TableExists("GSTESTROWS")) << "the quoted text did not reach the server as SQL";
}

TEST_F(MariaDbProviderTest, ComparisonsAreExactUnlessAskedToIgnoreCase) {
  MakeRowsTable();
  auto insert = db_->CreateQuery("INSERT INTO GSTESTROWS (ID, DATA) VALUES (:ID, :DATA)", true);
  insert->Param(0).Value = TGsValue::Integer(1);
  insert->Param(1).Value = TGsValue::Wide(u"Open");
  insert->ExecSQL();
  auto exact = db_->CreateQuery("SELECT ID FROM GSTESTROWS WHERE DATA=:DATA", true);
  exact->Param(0).Value = TGsValue::Wide(u"open");
  exact->Open();
  EXPECT_TRUE(exact->Eof());
  // GSNOCASE is a portable name that the provider replaces with a collation of the server before
  // the statement is sent.
  auto loose = db_->CreateQuery("SELECT ID FROM GSTESTROWS WHERE DATA=:DATA COLLATE GSNOCASE LIMIT 1", true);
  loose->Param(0).Value = TGsValue::Wide(u"open");
  loose->Open();
  EXPECT_FALSE(loose->Eof());
}

TEST_F(MariaDbProviderTest, TableDataSetsAppendLocateEditAndDelete) {
  MakeRowsTable();
  auto ds = db_->CreateTableDataSet("gstestrows", false);
  ds->Open();
  EXPECT_EQ(ds->TableName(), "GSTESTROWS") << "the catalogue's spelling";
  EXPECT_TRUE(ds->Eof());
  // Added out of order on purpose: with 1, 2, 3 the key order checked below could not be told from
  // the order of insertion.
  for (int id : {3, 1, 2}) {
    ds->Append();
    ds->FieldByName("ID").SetInteger(id);
    WriteUTF8Field(*ds, "DATA", u"row " + Utf8ToWide(std::to_string(id)));
    ds->Post();
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), id) << "positioned on the new row";
  }
  EXPECT_EQ(ds->RecordCount(), 3);
  std::vector<std::int64_t> order;
  for (ds->First(); !ds->Eof(); ds->Next()) order.push_back(ds->FieldByName("ID").AsInteger());
  EXPECT_EQ(order, (std::vector<std::int64_t>{1, 2, 3})) << "key order";
  // The last argument ignores case, so "ROW 2" finds "row 2"; with false the same search fails.
  ASSERT_TRUE(ds->Locate("DATA", {TGsValue::Wide(u"ROW 2")}, true));
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 2);
  EXPECT_FALSE(ds->Locate("DATA", {TGsValue::Wide(u"ROW 2")}, false));
  // Puts the data set on row 2 by its key, so the edit does not depend on where the failed search
  // left it.
  ASSERT_TRUE(ds->Locate("ID", {TGsValue::Integer(2)}));
  ds->Edit();
  WriteUTF8Field(*ds, "DATA", u"changed");
  ds->Post();
  // The current row shows the new text right after Post, without reopening the data set.
  EXPECT_EQ(ReadUTF8Field(*ds, "DATA"), u"changed");
  ds->Delete();
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3) << "on the row after the deleted one";
  EXPECT_EQ(ds->RecordCount(), 2);
  EXPECT_EQ(db_->GetKeyFields("GSTESTROWS"), "ID");
}

// NewId counts from 0 separately for each table and answers -1 for a table it does not know, so a
// caller has to test for -1 before using the number.
TEST_F(MariaDbProviderTest, TablesKeyedByIdNumberRowsFromTheirSequence) {
  MakeRowsTable();
  IGsProvider& p = db_->Provider();
  EXPECT_EQ(p.NewId("GSTESTROWS"), 0);
  EXPECT_EQ(p.NewId("GSTESTROWS"), 1);
  // Taken in a transaction that is rolled back, a number is still not
  // handed out twice.
  auto t = db_->StartTransaction();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(p.NewId("GSTESTROWS"), 2);
  db_->Rollback(std::move(t));
  // Number 2 went out inside the rolled-back transaction and stays used up, so the next one is 3.
  // Gaps in the IDs are therefore normal.
  EXPECT_EQ(p.NewId("GSTESTROWS"), 3);
  EXPECT_EQ(p.NewId("GSNOSUCHTABLE"), -1);
  auto ds = db_->CreateTableDataSet("GSTESTROWS", false);
  // DropTable takes a data set, not a name, so one is created just for this.
  db_->DropTable(*ds);
  EXPECT_EQ(p.NewId("GSTESTROWS"), -1) << "the sequence goes with its table";
}

TEST_F(MariaDbProviderTest, RolledBackWritesAreGone) {
  MakeRowsTable();
  auto t = db_->StartTransaction();
  ASSERT_NE(t, nullptr);
  // Transactions do not nest: a second start returns null and leaves the first one running, so
  // callers must check the result.
  EXPECT_EQ(db_->StartTransaction(), nullptr) << "one is running";
  auto insert = db_->CreateQuery("INSERT INTO GSTESTROWS (ID, DATA) VALUES (:ID, :DATA)", true);
  insert->Param(0).Value = TGsValue::Integer(7);
  insert->Param(1).Value = TGsValue::Wide(u"gone");
  insert->ExecSQL();
  // Rollback takes over the transaction object; t is empty afterwards and must not be used again.
  db_->Rollback(std::move(t));
  auto count = db_->CreateQuery("SELECT COUNT(*) FROM GSTESTROWS", true);
  count->Open();
  EXPECT_EQ(count->Field(0).AsInteger(), 0);
}

// Covers a backquote, a blank, an empty name, a leading digit and a semicolon. Only CreateTable is
// expected to throw; an exception while the table is still being described would fail the test.
TEST_F(MariaDbProviderTest, NamesThatAreNoIdentifiersAreRefused) {
  for (const char* bad : {"GS`X", "a b", "", "1ABC", "x;DROP"}) {
    SCOPED_TRACE(bad);
    db_->BeginTable(bad, nullptr);
    db_->AddField("ID", ftInteger, 0, true);
    db_->EndTable();
    EXPECT_THROW(db_->CreateTable(), GsDBException);
  }
}

TEST_F(MariaDbProviderTest, AWrongPasswordGivesAClearError) {
  // One more character makes the password differ from the right one whatever that is.
  auto db = Connection(server_->password + "x");
  try {
    db->Connect(nullptr);
    FAIL() << "connected with a wrong password";
  } catch (const GsDBException& e) {
    // The server's own reason has to reach the user inside the exception text.
    EXPECT_NE(std::string(e.what()).find("Access denied"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(db->IsConnected());
}

TEST_F(MariaDbProviderTest, AServerThatIsNotThereGivesAClearError) {
  TGsDatabase db(dtMySQL, "", Utf8ToWide(server_->database), u"127.0.0.1", Utf8ToWide(server_->user),
                 Utf8ToWide(server_->password), u"", false);
  // Points at a port where no server is expected to answer; the short timeout below keeps the test
  // from hanging should the attempt get no reply.
  db.GetParams().push_back(u"Port=" + Utf8ToWide(std::to_string(testing_tools::server_detail::FreePort())));
  db.GetParams().push_back(u"ConnectTimeout=2");
  EXPECT_THROW(db.Connect(nullptr), GsDBException);
  EXPECT_FALSE(db.IsConnected());
}

// Needs two connections: the second one kills the session of the first, which then has to fail on
// its next query.
TEST_F(MariaDbProviderTest, AConnectionDroppedByTheServerIsReportedNotReplaced) {
  MakeRowsTable();
  auto other = Connection(server_->password);
  ASSERT_TRUE(other->Open());
  // The server's number for this session, which is what KILL expects.
  auto id = db_->CreateQuery("SELECT CONNECTION_ID()", true);
  id->Open();
  const std::int64_t mine = id->Field(0).AsInteger();
  auto kill = other->CreateQuery("KILL :ID", false);
  kill->Param(0).Value = TGsValue::Integer(mine);
  kill->ExecSQL();
  try {
    // A silent reconnect would answer this count, and a caller in the middle of a transaction
    // would not notice that its earlier writes were gone.
    auto q = db_->CreateQuery("SELECT COUNT(*) FROM GSTESTROWS", true);
    q->Open();
    FAIL() << "a killed connection answered";
  } catch (const GsDBException& e) {
    EXPECT_NE(std::string(e.what()).find("lost"), std::string::npos) << e.what();
  }
}

// ---- one memory, several writers ----

std::vector<std::int64_t> Integers(TGsDatabase& db, const std::string& sql) {
  auto q = db.CreateQuery(sql, true);
  q->Open();
  std::vector<std::int64_t> r;
  // Collects the first column of every row. The count checks compare with a one-element vector, so
  // a result with no row or with several fails too.
  for (; !q->Eof(); q->Next()) r.push_back(q->Field(0).AsInteger());
  return r;
}

// Maps ID to DATA for a whole table. If an ID occurred twice the later row would replace the
// earlier one. The table name goes straight into the SQL, so it has to be a plain identifier.
std::map<std::int64_t, WideString> IdTexts(TGsDatabase& db, const std::string& table) {
  auto q = db.CreateQuery("SELECT ID, DATA FROM " + table, true);
  q->Open();
  std::map<std::int64_t, WideString> r;
  for (; !q->Eof(); q->Next()) r[q->Field(0).AsInteger()] = ReadUTF8Field(*q, "DATA");
  return r;
}

// Writers of a team add pairs to one memory at the same time. Their texts
// share most words, so they keep adding the same stems and stem sets at
// once; each pair must still be stored once, with its stems linked.
TEST(MariaDbSharedMemory, EightWritersAddingAtOnceStoreEveryPairOnce) {
  constexpr int kWriters = 8, kPairsEach = 1000;
  std::string why;
  auto db = tm_test::EngineDatabase("MariaDb", "", &why);
  if (!db) GTEST_SKIP() << why;
  // Registered before the forks, so each writer process inherits the stemmers, just as it inherits
  // the user interface set below.
  RegisterLanguageStemmers();
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  const TTmOptions options = GetDefaultTmOptions(dtMySQL);
  {
    // The parent creates the memory once, with true as the last argument; the writers pass false
    // and use the one that is there.
    TTmPtr tm = CreateTranslationMemory("en", nullptr, *db, options, true);
    ASSERT_TRUE(tm);
    WideString user = u"glossant", password = u"quenbarofy";
    ASSERT_TRUE(tm->Login(user, password, false));
    // The writers' target language is new to the memory: the first pairs
    // of every writer add it at once.
    tm->Disconnect(false);
  }

  static const char* const kWords[] = {"open",   "file",    "save",   "document", "printer", "settings", "window",
                                       "cannot", "read",    "write",  "folder",   "select",  "page",     "error",
                                       "network", "server", "user",   "password", "change",  "delete",   "create",
                                       "project", "text",   "image",  "font",     "colour",  "table",    "column"};
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 random(37);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
  std::uniform_int_distribution<int> length(3, 7);
  std::set<WideString> seen;
  std::vector<WideString> natives;
  // Collects 8 * 1000 = 8000 different texts. Repeats are dropped, because a text drawn twice
  // would upset the exact counts below. The same words in another order count as a different text.
  while (natives.size() < static_cast<std::size_t>(kWriters * kPairsEach)) {
    WideString text;
    for (int i = length(random); i > 0; --i) text += (text.empty() ? u"" : u" ") + Utf8ToWide(kWords[pick(random)]);
    if (seen.insert(text).second) natives.push_back(text);
  }

  // A child cannot report gtest failures to the parent, so each writer leaves an exit code and a
  // log file in this folder.
  const std::filesystem::path folder = testing_tools::MakeUniqueTestDir("tm-writers-");
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A writer of its own: own connection, own log-in, its share of the
      // pairs. It leaves with _exit so the parent's fixtures stay.
      int failed = 0;
      std::ofstream log(folder / ("writer" + std::to_string(w)));
      try {
        auto mine = tm_test::ServerDatabase("MariaDb", &why);
        // Without a connection tm stays null, and the check below ends the writer.
        TTmPtr tm = mine ? CreateTranslationMemory("en", nullptr, *mine, options, false) : nullptr;
        WideString user = u"glossant", password = u"quenbarofy";
        // The exit code tells the parent how far the writer got: 2 for no memory or log-in, 3 for
        // no document, 4 for an exception, 1 for pairs that were not added, 0 for success.
        if (!tm || !tm->Login(user, password, false)) _exit(2);
        tm->SetOnError([&](IGsTranslationMemory&, const WideString& m) { log << WideToUtf8(m) << "\n"; });
        auto document = tm->AddDocument(Utf8ToWide("writer" + std::to_string(w) + ".rc"), "en", u"", 0);
        if (!document) _exit(3);
        // Each writer has a range of its own: writer 3 adds texts 3000 to 3999. No pair is offered
        // twice; what the writers compete for is the stems and stem sets.
        for (int i = w * kPairsEach; i < (w + 1) * kPairsEach; ++i)
          if (!tm->AddTranslation(natives[static_cast<std::size_t>(i)], u"DE " + natives[static_cast<std::size_t>(i)],
                                  document.get(), "de", tmsQA, -1))
            ++failed;
        tm->Disconnect(false);
      } catch (const std::exception& e) {
        log << e.what() << "\n";
        _exit(4);
      }
      // _exit runs no destructors, so text still in the stream's buffer has to be written out
      // here.
      log.close();
      _exit(failed == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (int w = 0; w < kWriters; ++w) {
    int status = 0;
    // The children run side by side already, so waiting for them in order costs nothing. The
    // tables are read only after the last one has ended.
    waitpid(children[static_cast<std::size_t>(w)], &status, 0);
    // WEXITSTATUS means something only after a normal exit; a writer ended by a signal fails on
    // WIFEXITED.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "writer " << w << " (status " << status << "): "
        << testing_tools::ReadFileBytes(folder / ("writer" + std::to_string(w)));
  }

  ASSERT_TRUE(db->Open());
  const std::int64_t units = kWriters * kPairsEach;
  EXPECT_EQ(Integers(*db, "SELECT COUNT(*) FROM GSSEGMENT WHERE NATIVE=1"), std::vector<std::int64_t>{units});
  EXPECT_EQ(Integers(*db, "SELECT COUNT(*) FROM GSSEGMENT WHERE NATIVE=0"), std::vector<std::int64_t>{units});
  // 8000 natives and 8000 translations make 16000 IDs. If two writers had been given the same ID,
  // the distinct count would fall below that.
  EXPECT_EQ(Integers(*db, "SELECT COUNT(DISTINCT ID) FROM GSSEGMENT"), std::vector<std::int64_t>{2 * units});
  EXPECT_EQ(Integers(*db, "SELECT COUNT(DISTINCT NODE) FROM GSSEGMENT"), std::vector<std::int64_t>{units})
      << "each translation shares the node of its own native";
  // Counts the natives whose STEMID leads nowhere. A NULL counts as well, because the inner query
  // then finds no row.
  EXPECT_EQ(Integers(*db, "SELECT COUNT(*) FROM GSSEGMENT S WHERE NATIVE=1 AND NOT EXISTS (SELECT 1 FROM "
                          "GSSEGMENTSTEM T WHERE T.ID=S.STEMID)"),
            std::vector<std::int64_t>{0})
      << "every native names a stored stem set";
  EXPECT_EQ(Integers(*db, "SELECT COUNT(*) FROM (SELECT STEMID, SEGMENTSTEMID FROM GSSTEMLINK GROUP BY STEMID, "
                          "SEGMENTSTEMID HAVING COUNT(*) > 1) D"),
            std::vector<std::int64_t>{0})
      << "no link twice";

  // Each stem set is linked to exactly the stems its key lists.
  const auto stems = IdTexts(*db, "GSSTEM");
  const auto sets = IdTexts(*db, "GSSEGMENTSTEM");
  // Stem set ID to the texts of the stems linked to it. Being a set it would hide a link stored
  // twice, which is why the query above looks for those.
  std::map<std::int64_t, std::set<WideString>> linked;
  auto links = db->CreateQuery("SELECT STEMID, SEGMENTSTEMID FROM GSSTEMLINK", true);
  links->Open();
  for (; !links->Eof(); links->Next()) {
    const auto stem = stems.find(links->Field(0).AsInteger());
    ASSERT_NE(stem, stems.end()) << "a link to a stem that is not there";
    ASSERT_TRUE(sets.count(links->Field(1).AsInteger())) << "a link to a stem set that is not there";
    linked[links->Field(1).AsInteger()].insert(stem->second);
  }
  links->Close();
  ASSERT_FALSE(sets.empty());
  std::set<WideString> stemTexts;
  // Two writers adding the same new stem at once could store it under two IDs; the second insert
  // of the text would then report false.
  for (const auto& [id, text] : stems) EXPECT_TRUE(stemTexts.insert(text).second) << "stem twice: " << WideToUtf8(text);
  for (const auto& [id, key] : sets) {
    std::set<WideString> listed;
    // Splits the key at its commas. For "open,file" the first round takes 0 to 4 and the second 5
    // to 9, then at is 10 and the loop ends. Without the min the last part would end at npos, and
    // adding 1 would bring at back to 0 for an endless loop.
    for (std::size_t at = 0; at <= key.size();) {
      const std::size_t comma = std::min(key.find(u',', at), key.size());
      listed.insert(key.substr(at, comma - at));
      at = comma + 1;
    }
    // For a stem set without links the [] creates an empty entry, which differs from the listed
    // stems and so fails as it should.
    EXPECT_EQ(linked[id], listed) << WideToUtf8(key);
  }
  db->Close();
  // Takes the pointer back before ui goes out of scope.
  SetUserInterface(nullptr);
}

// Comparisons that ignore case go to a column's case-blind key only where
// the statement says whose column it is.
TEST_F(MariaDbProviderTest, ComparisonsThatIgnoreCaseGoToTheKeyOfTheStatementsTable) {
  // Has a DATA column as well, but without a case-blind index; the statements below need such a
  // table for contrast.
  MakeRowsTable();
  db_->BeginTable("GSTESTPAIRS", nullptr);
  db_->AddField("ID", ftInteger, 0, true);
  db_->AddField("DATA", ftString, 100, true);
  db_->AddField("LANGID", ftInteger, 0, true);
  db_->AddPrimaryKey({"ID"});
  // The case-insensitive flag is what gives DATA its companion column DATA_CI. Uniqueness covers
  // the pair, so the same text may occur again under another LANGID.
  db_->AddIndex("GSTESTPAIRS", {"DATA", "LANGID"}, ixUnique | ixCaseInsensitive);
  db_->EndTable();
  db_->CreateTable();
  const auto& p = dynamic_cast<const TGsMariaDbProvider&>(db_->Provider());
  // The collation is asked from the provider instead of being written out, so the expected texts
  // fit the server in use.
  const std::string ci = " COLLATE " + p.CaseInsensitiveCollationName();
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"SELECT ID FROM GSTESTPAIRS WHERE LANGID=:L AND DATA=:D COLLATE GSNOCASE",
       "SELECT ID FROM GSTESTPAIRS WHERE LANGID=:L AND DATA_CI=:D"},
      {"SELECT GSTESTPAIRS.* FROM GSTESTPAIRS WHERE GSTESTPAIRS.DATA=:D COLLATE GSNOCASE",
       "SELECT GSTESTPAIRS.* FROM GSTESTPAIRS WHERE GSTESTPAIRS.DATA_CI=:D"},
      {"UPDATE GSTESTPAIRS SET LANGID=:L WHERE DATA=:D COLLATE GSNOCASE",
       "UPDATE GSTESTPAIRS SET LANGID=:L WHERE DATA_CI=:D"},
      // No key: the column of the other table has none.
      {"SELECT ID FROM GSTESTROWS WHERE DATA=:D COLLATE GSNOCASE", "SELECT ID FROM GSTESTROWS WHERE DATA=:D" + ci},
      // Whose DATA is it: the statement names two tables.
      {"SELECT P.ID FROM GSTESTPAIRS P, GSTESTROWS R WHERE R.DATA=:D COLLATE GSNOCASE",
       "SELECT P.ID FROM GSTESTPAIRS P, GSTESTROWS R WHERE R.DATA=:D" + ci},
      {"SELECT ID FROM GSTESTROWS WHERE ID IN (SELECT ID FROM GSTESTPAIRS WHERE DATA=:D COLLATE GSNOCASE)",
       "SELECT ID FROM GSTESTROWS WHERE ID IN (SELECT ID FROM GSTESTPAIRS WHERE DATA=:D" + ci + ")"},
      {"SELECT ID FROM GSTESTPAIRS WHERE DATA=:D", "SELECT ID FROM GSTESTPAIRS WHERE DATA=:D"},
  };
  // The first three statements switch to DATA_CI and lose the COLLATE. The next three keep DATA
  // with the server's collation, which gives the same matches without the key. The last asks for
  // no case folding and stays as it is.
  for (const Case& c : cases) EXPECT_EQ(p.DialectSql(c.in), c.out);

  auto insert = db_->CreateQuery("INSERT INTO GSTESTPAIRS (ID, DATA, LANGID) VALUES (:ID, :DATA, :L)", true);
  // LANGID stays 1, so within this test DATA alone decides whether a row is a duplicate.
  auto add = [&](int id, const WideString& text) {
    insert->Param(0).Value = TGsValue::Integer(id);
    insert->Param(1).Value = TGsValue::Wide(text);
    insert->Param(2).Value = TGsValue::Integer(1);
    insert->ExecSQL();
  };
  // Rows 1 and 2 differ only in accents and are both accepted, so accents count. "RÉSUMÉ" differs
  // from row 1 only in case and is refused.
  add(1, u"Résumé");
  add(2, u"Resume");
  add(3, u"abc");
  EXPECT_THROW(add(4, u"RÉSUMÉ"), GsDBDuplicateKeyException) << "the unique index ignores case";
  // Accepted beside "abc" because of the trailing blank. It also shows that the insert can still
  // be used after the refused row.
  add(5, u"abc ");
  auto ds = db_->CreateTableDataSet("GSTESTPAIRS", false);
  ds->Open();
  EXPECT_EQ(ds->FindField("DATA_CI"), nullptr) << "the key stays out of the table's fields";
  // Must find row 1 and not "Resume" in row 2: the search folds case but keeps accents.
  ASSERT_TRUE(ds->Locate("DATA", {TGsValue::Wide(u"rÉsumÉ")}, true));
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 1);
  ASSERT_TRUE(ds->Locate("DATA", {TGsValue::Wide(u"ABC")}, true));
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3) << "trailing blanks count";
  auto all = db_->CreateQuery("SELECT * FROM GSTESTPAIRS WHERE ID=1", true);
  all->Open();
  EXPECT_EQ(all->FindField("DATA_CI"), nullptr) << "SELECT * leaves the key out";
}

TEST(MariaDbDialect, PortableFormsBecomeTheServersOwn) {
  // Not connected to anything, so this test runs without a server and sees the collation the
  // provider uses before it knows one.
  TGsMariaDbProvider p(dtMySQL, "", u"db", u"", u"", u"", u"");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"SELECT ID FROM GSSTEM WHERE DATA=:DATA COLLATE GSNOCASE",
       "SELECT ID FROM GSSTEM WHERE DATA=:DATA COLLATE utf8mb4_uca1400_nopad_as_ci"},
      {"SELECT * FROM T WHERE A=:A AND +NATIVE=:N AND +HOTKEY=:H LIMIT 1",
       "SELECT * FROM T WHERE A=:A AND NATIVE=:N AND HOTKEY=:H LIMIT 1"},
      {"SELECT 'a +B COLLATE GSNOCASE' FROM T WHERE X=1+Y", "SELECT 'a +B COLLATE GSNOCASE' FROM T WHERE X=1+Y"},
  };
  // The "+" in front of a column name is dropped, but the one in "X=1+Y" is an addition and stays.
  // Inside quotes neither "+B" nor the COLLATE is touched.
  for (const Case& c : cases) EXPECT_EQ(p.DialectSql(c.in), c.out);
  std::vector<std::string> names;
  // Replaces each named parameter by "?" and lists the names in the order of the question marks,
  // which is how values find their places. A colon inside single or double quotes is plain text,
  // so ':B' and "x:y" give no names.
  EXPECT_EQ(PositionalSql("INSERT INTO T (A, B) VALUES (:A, ':B'), (:C_1, \"x:y\")", names),
            "INSERT INTO T (A, B) VALUES (?, ':B'), (?, \"x:y\")");
  EXPECT_EQ(names, (std::vector<std::string>{"A", "C_1"}));
}

}  // namespace
}  // namespace gs
