/*
 * Checks the database layer from its settings up to live rows. The first tests push a TGsDatabase
 * through its two saved forms, attributes and binary stream, and compare what comes back. The next
 * ones drive the login path and the table builder, whose BeginTable, AddField, key and index calls
 * collect statement text that CreateTable later runs. The LocalMemory tests then open the local
 * engine in a fresh folder and work with real tables, queries and transactions. Some tests replace
 * process-wide state, such as the user interface or the current directory, and put it back before
 * they end.
 */
#include "db/database.h"

#include <gtest/gtest.h>

#include <sstream>

#include "foundation/debug_log.h"
#include "foundation/char_utils.h"
#include "foundation/file_utils.h"
#include "foundation/xml_document.h"
#include "memory_secrets.h"
#include "platform/dialog_registry.h"
#include "platform/secret_store.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "db/db_helpers.h"
#include "db/login_dialogs.h"
#include "db/password_cipher.h"
#include "db/sqlite_provider.h"
#include "tools/test_files.h"

namespace gs {
namespace {

using testing_tools::MakeUniqueTestDir;
using tm_test::MemorySecrets;

// The result is a clone of the root, so the caller holds a tag of its own apart from the tree in
// file. Text that yields no root gives null, which the callers do not check for: they pass
// well-formed one-tag strings.
std::unique_ptr<TGsXmlTag> Element(const std::string& xml, TGsXmlFile& file) {
  file.LoadFromString(xml);
  return file.Root ? file.Root->CloneTag() : nullptr;
}

// ---- type table and attribute form ----

TEST(DatabaseTypes, ShortNamesAndKinds) {
  // The lower-case spelling still finds its type, and a name can lead to a type that is called
  // something else: "Sybase" gives the local engine's dtDBISAM.
  EXPECT_EQ(DatabaseTypeFromShortName("mysql 3.23"), dtMySQL323);
  EXPECT_EQ(DatabaseTypeFromShortName("Sybase"), dtDBISAM);
  EXPECT_EQ(ProviderKindOfType(dtTMServer), pkTMServer);
  // The flags are compared as one whole value, so turning a single bit on or off in the table
  // entry fails here.
  EXPECT_EQ(DatabaseData(dtInterbase).Flags, 0x99);
  EXPECT_FALSE(IsBdeAvailable());
  for (TGsDatabaseType t : {dtParadox, dtDBase, dtBDE, dtDirect}) EXPECT_FALSE(IsDatabaseTypeOffered(t)) << int(t);
  for (TGsDatabaseType t : {dtDBISAM, dtInterbase, dtMySQL, dtTMServer}) EXPECT_TRUE(IsDatabaseTypeOffered(t));
  // A type that is not offered cannot be created by asking for it directly either: CreateProvider
  // raises an assertion instead of returning null.
  EXPECT_THROW(CreateProvider(dtDirect, "", u"", u"", u"", u"", u""), EAssertionFailed);
}

// Reading attributes folds older type names into the current ones. "MySQL 3.23" is dtMySQL323 in
// the name table above, but a database read from attributes gets dtMySQL and writes "MySQL" back,
// so saving a file once brings its type names up to date.
TEST(DatabaseAttributes, TypesReadAndWriteBack) {
  struct Case {
    const char* in;
    TGsDatabaseType type;
    const char16_t* out;
  } cases[] = {{"MySQL 3.23", dtMySQL, u"MySQL"}, {"Sybase", dtDBISAM, u"DBISAM"}, {"Oracle", dtOracle, u"Oracle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    TGsXmlFile file;
    auto tag = Element(std::string("<c type=\"") + c.in + "\" name=\"db\"/>", file);
    TGsDatabase db;
    db.ReadFromAttributes(tag->Attributes);
    EXPECT_EQ(db.GetDatabaseType(), c.type);
    TGsXmlAttributes out;
    db.WriteToAttributes(out);
    EXPECT_EQ(out.ReadString(u"type"), c.out);
  }
}

// The three type names are recognised but cannot be used, so the read itself must raise an error
// that says so, before a connection is tried.
TEST(DatabaseAttributes, BdeTypesAreAClearError) {
  for (const char* type : {"Paradox", "dBase", "BDE"}) {
    TGsXmlFile file;
    auto tag = Element(std::string("<c type=\"") + type + "\" name=\"x\"/>", file);
    TGsDatabase db;
    try {
      db.ReadFromAttributes(tag->Attributes);
      // FAIL() records the failure and returns from the test function. It does not throw, so the
      // catch below cannot swallow it.
      FAIL() << type;
    } catch (const GsDBException& e) {
      EXPECT_NE(std::string(e.what()).find("not supported on this system"), std::string::npos) << e.what();
    }
  }
}

TEST(DatabaseAttributes, PasswordGoesToTheSecretStoreNeverIntoTheFile) {
  // Stands before the databases in each test that saves a password, so it is destroyed after them.
  MemorySecrets secrets;
  // The last argument is SavePassword. With true, the password takes part in writing;
  // SavingOffWritesNoPassword covers false.
  TGsDatabase db(dtInterbase, "", u"db.gdb", u"host", u"SYSDBA", u"masterkey", u"", true);
  TGsXmlAttributes out;
  db.WriteToAttributes(out);
  const WideString stored = out.ReadString(u"password");
  // The attribute holds a reference to the secret store in place of the password. The next check
  // looks for the plain text itself, and reading the attributes back proves that the reference
  // leads to the right secret.
  EXPECT_TRUE(IsSecretReference(WideToUtf8(stored))) << WideToUtf8(stored);
  EXPECT_EQ(stored.find(u"masterkey"), WideString::npos);
  TGsDatabase back;
  back.ReadFromAttributes(out);
  EXPECT_EQ(back.GetPassword(), u"masterkey");
  EXPECT_TRUE(back.SavePassword);
  // Written twice unchanged: the same reference, no second secret.
  TGsXmlAttributes again;
  // An equal reference shows that writing is repeatable: saving a file without changes leaves its
  // password attribute as it was.
  db.WriteToAttributes(again);
  EXPECT_EQ(again.ReadString(u"password"), stored);
}

TEST(DatabaseAttributes, OlderPasswordFormsStillRead) {
  MemorySecrets secrets;
  // 96 hexadecimal digits and more: the Blowfish form keyed by the user.
  const AnsiString encrypted = EncryptString("masterkey", "SYSDBA", 48, true);
  ASSERT_EQ(encrypted.size(), 96u);
  // Shorter: the program's older scrambler.
  const AnsiString scrambled = ScrambleText("oldpass");
  // The length tells the two older forms apart, so a scrambled value of 96 characters or more
  // would be taken for the other one and the case below would test nothing.
  ASSERT_LT(scrambled.size(), 96u);
  struct Case {
    AnsiString value;
    const char16_t* expected;
  } cases[] = {{encrypted, u"masterkey"}, {scrambled, u"oldpass"}};
  for (const Case& c : cases) {
    TGsXmlAttributes in;
    in.WriteString(u"type", u"Interbase");
    // The user name has to be present because it is the key of the encrypted form. With another
    // user the first case could not give "masterkey" back.
    in.WriteString(u"user", u"SYSDBA");
    in.WriteString(u"password", Utf8ToWide(c.value));
    TGsDatabase db;
    db.ReadFromAttributes(in);
    EXPECT_EQ(db.GetPassword(), c.expected);
    // Saved again: upgraded to a reference.
    TGsXmlAttributes out;
    db.WriteToAttributes(out);
    EXPECT_TRUE(IsSecretReference(WideToUtf8(out.ReadString(u"password"))));
  }
}

TEST(DatabaseAttributes, SavingOffWritesNoPassword) {
  MemorySecrets secrets;
  TGsDatabase db(dtInterbase, "", u"db", u"", u"u", u"pw", u"", false);
  TGsXmlAttributes out;
  db.WriteToAttributes(out);
  // The attribute is missing altogether, not written empty. Reading such attributes gives an empty
  // password and leaves SavePassword off, so the setting survives the round trip without an
  // attribute being checked for it here.
  EXPECT_EQ(out.Find(u"password"), nullptr);
  TGsDatabase back;
  back.ReadFromAttributes(out);
  EXPECT_EQ(back.GetPassword(), u"");
  EXPECT_FALSE(back.SavePassword);
}

// The parameters are one text with lines joined by semicolons. Equality compares them without
// regard to case and leaves the user out, but the database name counts exactly: "db" and "DB" are
// different databases.
TEST(DatabaseAttributes, ParamsTextAndEquality) {
  TGsDatabase a(dtInterbase, "", u"db", u"", u"", u"", u"", false);
  a.SetParamsText(u"a=1;b=2");
  EXPECT_EQ(a.GetParamsText(), u"a=1;b=2");
  TGsDatabase b(dtInterbase, "", u"db", u"", u"someone", u"", u"", false);
  b.SetParamsText(u"A=1;B=2");
  EXPECT_TRUE(a.IsEqual(b));  // user names and parameter case do not count
  b.SetDatabaseName(u"DB");
  EXPECT_FALSE(a.IsEqual(b));
}

// ---- stream form ----

TEST(ProviderStream, RoundTripAndShortParameterList) {
  MemorySecrets secrets;
  TGsDatabase db(dtInterbase, "tcp", u"db.gdb", u"host", u"SYSDBA", u"pw", u"S", true);
  db.SetParamsText(u"x=1;y=2");
  std::stringstream s;
  db.SaveToStream(s);
  // The stream form keeps the password out of sight as well. No other value in this database
  // contains "pw", so a hit could only come from the password.
  EXPECT_EQ(s.str().find("pw"), std::string::npos);
  // The hand-made stream further down starts with the database name and carries no type, so the
  // database that reads a stream has to be constructed with the right type first.
  TGsDatabase back(dtInterbase, "", u"", u"", u"", u"", u"", false);
  back.LoadFromStream(s);
  EXPECT_EQ(back.GetDatabaseName(), u"db.gdb");
  EXPECT_EQ(back.GetUserName(), u"SYSDBA");
  EXPECT_EQ(back.GetPassword(), u"pw");
  EXPECT_EQ(back.GetParamsText(), u"x=1;y=2");

  // A count of 5 with two lines present reads two.
  std::stringstream t;
  // The fields follow the order LoadFromStream reads: the database name first, the user fourth,
  // the password sixth as narrow text, then the parameter count and its lines. Wide and narrow
  // writes must match that order, or everything after the first mismatch is misread.
  WriteWideText(t, u"n");
  WriteAnsiText(t, "");
  WriteWideText(t, u"");
  WriteWideText(t, u"user");
  WriteWideText(t, u"");
  WriteAnsiText(t, "");
  // The count is four bytes with the lowest first, written out by hand so that it can promise more
  // lines than follow.
  const char five[4] = {5, 0, 0, 0};
  t.write(five, 4);
  WriteWideText(t, u"a=1");
  WriteWideText(t, u"b=2");
  TGsDatabase shortList(dtInterbase, "", u"", u"", u"", u"", u"", false);
  // Reading stops where the stream ends: lines one and two are kept, the three missing ones are
  // neither an error nor empty entries.
  shortList.LoadFromStream(t);
  EXPECT_EQ(shortList.GetParamsText(), u"a=1;b=2");
  EXPECT_EQ(shortList.GetPassword(), u"");
}

TEST(ProviderStream, OlderRawCipherPasswordReads) {
  std::stringstream t;
  WriteWideText(t, u"n");
  WriteAnsiText(t, "");
  WriteWideText(t, u"");
  WriteWideText(t, u"admin");
  WriteWideText(t, u"");
  // Here the cipher text is written as raw bytes, since the last argument turns hexadecimal off,
  // and the stream ends right after it. Loading must cope with the absent parameter count and must
  // read the decrypted bytes as UTF-8, which the accented letter proves.
  WriteAnsiText(t, EncryptString("p\xC3\xA4ss", "admin", 48, false));
  TGsDatabase db(dtInterbase, "", u"", u"", u"", u"", u"", false);
  db.LoadFromStream(t);
  EXPECT_EQ(db.GetPassword(), u"p\u00e4ss");
}

// Two providers share a connection when they point at the same database, whoever logs in: u1 and
// u2 match. The folder is compared exactly, so "C:\\TM" and "c:\\tm" do not match.
TEST(Provider, ValuesParamsAndSameConnection) {
  TGsProviderPtr a = CreateProvider(dtDBISAM, "", u"C:\\TM", u"", u"u1", u"", u"");
  TGsProviderPtr b = CreateProvider(dtDBISAM, "", u"c:\\tm", u"", u"u1", u"", u"");
  TGsProviderPtr c = CreateProvider(dtDBISAM, "", u"C:\\TM", u"", u"u2", u"", u"");
  EXPECT_FALSE(a->IsSameConnection(*b));
  EXPECT_TRUE(a->IsSameConnection(*c));
  EXPECT_EQ(a->GetValue("username"), u"u1");
  // An unknown value name is a programming error and raises an assertion, where an empty result
  // would hide a misspelling.
  EXPECT_THROW(a->GetValue("Colour"), EAssertionFailed);
  TGsParamLines lines = {u"SQLDialect=1"};
  // AddParam works on the name before the equals sign. The list holds SQLDialect=1, so the new
  // line replaces it and the count stays one; a name with nothing after the sign takes the line
  // out.
  IGsProvider::AddParam(u"SQLDialect=3", lines);
  EXPECT_EQ(lines, TGsParamLines{u"SQLDialect=3"});
  IGsProvider::AddParam(u"SQLDialect=", lines);
  EXPECT_TRUE(lines.empty());
}

// ---- login ----

class ScriptedLogin : public IGsPasswordDialog {
 public:
  // The values are static because the registered factory makes a new dialog for each request. The
  // test never sees that object, so it sets the answers before Open and reads shownUser after it
  // through the class.
  static inline WideString typedUser, typedPassword;
  static inline WideString shownUser;
  void SetUserName(const WideString& n) override { shownUser = n; }
  WideString GetUserName() const override { return typedUser; }
  void SetPassword(const WideString&) override {}
  WideString GetPassword() const override { return typedPassword; }
  void SetSavePassword(bool) override {}
  bool GetSavePassword() const override { return true; }
  bool Execute() override { return true; }
};

// With no dialog registered there is nobody to ask, so Open raises an error in place of prompting.
// The user name is checked first; once it is set, the missing password is refused in turn.
TEST(DatabaseOpen, ConsoleRefusesMissingLogin) {
  TGsDatabase db(dtInterbase, "", u"db", u"host", u"", u"", u"", false);
  try {
    db.Open();
    FAIL();
  } catch (const GsDBException& e) {
    EXPECT_STREQ(e.what(), "No user name given");
  }
  db.SetUserName(u"SYSDBA");
  EXPECT_THROW(db.Open(), GsDBException);
}

TEST(DatabaseOpen, LoginSplitsSchemaAndUser) {
  TScopedDialog<IGsPasswordDialog> dialog([] { return std::make_unique<ScriptedLogin>(); });
  // The typed name is cut at the dot: SALES becomes the schema and SYSDBA the user, as the checks
  // after Open show. The dialog was offered the plain user name the database started with.
  ScriptedLogin::typedUser = u"SALES.SYSDBA";
  ScriptedLogin::typedPassword = u"pw";
  // No server answers: the failure is shown, not raised.
  class Quiet : public IUserInterfaceServices {
   public:
    WideString shown;
    void ShowError(const WideString& m) override { shown = m; }
    void ShowInformation(const WideString&) override {}
    bool AskYesNo(const WideString&, const std::string&) override { return false; }
    void DispatchPendingMessages() override {}
    void DispatchMessagesUntilEscape(bool& e) override { e = false; }
    void SetBusyCursor(bool) override {}
    bool ShowHelpTopic(const std::string&, const std::string&) override { return false; }
  } quiet;
  // The quiet interface is a local object, so the earlier one is remembered here and put back
  // right after Open. Otherwise the process would keep a pointer to an object that is gone when
  // the test returns.
  IUserInterfaceServices* before = &UserInterface();
  SetUserInterface(&quiet);
  TGsDatabase db(dtInterbase, "", u"db", u"127.0.0.1/1", u"SYSDBA", u"", u"", false);
  EXPECT_FALSE(db.Open());
  SetUserInterface(before);
  EXPECT_EQ(ScriptedLogin::shownUser, u"SYSDBA");
  EXPECT_EQ(db.GetUserName(), u"SYSDBA");
  EXPECT_EQ(db.GetSchema(), u"SALES");
  EXPECT_EQ(db.GetPassword(), u"");  // cleared after the failed connection
  EXPECT_NE(WideToUtf8(quiet.shown).find("Could not connect"), std::string::npos) << WideToUtf8(quiet.shown);
}

// ---- definition builder ----

void DefineT(TGsDatabase& db) {
  // Leaves a finished definition in the builder but creates nothing; the caller still runs
  // CreateTable. Indexes may be added after this, as they are separate statements, whereas keys
  // are part of the table statement and belong before EndTable.
  db.BeginTable("T", nullptr);
  db.AddField("ID", ftInteger, 0, true);
  db.AddField("NAME", ftString, 50, false);
  db.EndTable();
}

// Compares the whole statement for each type. The differences are small but matter to the servers:
// Oracle and DB2 get no closing semicolon, and Oracle writes VARCHAR2 for text.
TEST(TableBuilder, StatementsPerDatabaseType) {
  struct Case {
    TGsDatabaseType type;
    const char* ddl;
  } cases[] = {
      {dtDBISAM, "CREATE TABLE T (ID INTEGER NOT NULL, NAME VARCHAR(50));"},
      {dtOracle, "CREATE TABLE T (ID INTEGER NOT NULL, NAME VARCHAR2(50))"},
      {dtDB2, "CREATE TABLE T (ID INTEGER NOT NULL, NAME VARCHAR(50))"},
      {dtInterbase, "CREATE TABLE T (ID INTEGER NOT NULL, NAME VARCHAR(50));"},
      {dtMySQL, "CREATE TABLE T (ID INTEGER NOT NULL, NAME VARCHAR(50));"},
      {dtAccess, "CREATE TABLE T (ID INTEGER NOT NULL, NAME VARCHAR(50));"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ddl);
    TGsDatabase db(c.type, "", u"x", u"", u"", u"", u"", false);
    // Server engines have no table dataset here: give the builder one of the
    // local engine's, as a caller passing its own would.
    TGsDatabase local;
    auto ds = local.CreateTableDataSet("T", false);
    db.BeginTable("T", ds.get());
    db.AddField("ID", ftInteger, 0, true);
    db.AddField("NAME", ftString, 50, false);
    db.EndTable();
    EXPECT_EQ(db.DDL(), c.ddl);
    EXPECT_TRUE(db.IndexStatements().empty());
    // The builder fills the dataset's field definitions beside the statement text, one for each
    // AddField.
    EXPECT_EQ(ds->FieldDefs.size(), 2u);
  }
}

// Type names come back as patterns: "BLOB(%d)" and "RAW(%d)" still hold the placeholder for a
// length. The index cases show that DB2 ends index statements with a semicolon although its table
// statement has none.
TEST(TableBuilder, TypeNamesKeysAndIndexes) {
  struct Case {
    TGsDatabaseType type;
    TFieldType field;
    const char* name;
  } types[] = {
      {dtDBISAM, ftBlob, "BLOB"},          {dtDBISAM, ftDateTime, "TIMESTAMP"},  {dtDBISAM, ftMemo, "MEMO"},
      {dtInterbase, ftDateTime, "TIMESTAMP"}, {dtInterbase, ftBlob, "BLOB(%d)"}, {dtMySQL323, ftMemo, "BLOB"},
      {dtOracle, ftBlob, "RAW(%d)"},       {dtDB2, ftDateTime, "DATE"},          {dtAccess, ftBlob, "TEXT"},
      {dtADO, ftMemo, "TEXT"},             {dtADO, ftDateTime, "DATETIME"},      {dtMySQL, ftMemo, "BLOB"},
  };
  for (const Case& c : types) {
    TGsDatabase db(c.type, "", u"x", u"", u"", u"", u"", false);
    EXPECT_EQ(db.Provider().GetSQLTypeName(c.field), c.name) << int(c.type) << " " << int(c.field);
  }

  struct IndexCase {
    TGsDatabaseType type;
    const char* first;
    const char* second;
  } indexes[] = {
      {dtDBISAM, "CREATE UNIQUE NOCASE INDEX GSSEGMENT1Idx ON GSSEGMENT(DATA, LANGID);",
       "CREATE INDEX GSSEGMENT2Idx ON GSSEGMENT(NODE);"},
      {dtOracle, "CREATE UNIQUE INDEX GSSEGMENT1Idx ON GSSEGMENT(DATA, LANGID)",
       "CREATE INDEX GSSEGMENT2Idx ON GSSEGMENT(NODE)"},
      {dtDB2, "CREATE UNIQUE INDEX GSSEGMENT1Idx ON GSSEGMENT(DATA, LANGID);",
       "CREATE INDEX GSSEGMENT2Idx ON GSSEGMENT(NODE);"},
  };
  for (const IndexCase& c : indexes) {
    TGsDatabase db(c.type, "", u"x", u"", u"", u"", u"", false);
    TGsDatabase local;
    auto ds = local.CreateTableDataSet("GSSEGMENT", false);
    db.BeginTable("GSSEGMENT", ds.get());
    db.AddField("ID", ftInteger, 0, true);
    db.AddPrimaryKey({"ID"});
    db.AddForeignKey({"LANGID"}, "GSLANGUAGE", {"ID"});
    // Case-blindness is visible only in the local engine's text, as NOCASE. The Oracle and DB2
    // statements for the same flags say just UNIQUE.
    db.AddIndex("GSSEGMENT", {"DATA", "LANGID"}, ixUnique | ixCaseInsensitive);
    db.AddIndex("GSSEGMENT", {"NODE"}, 0);
    ASSERT_EQ(db.IndexStatements().size(), 2u);
    EXPECT_EQ(WideToUtf8(db.IndexStatements()[0]), c.first);
    EXPECT_EQ(WideToUtf8(db.IndexStatements()[1]), c.second);
    // The foreign key is left out of the local engine's statement and expected for the others,
    // while the primary key is expected for each type. The text is inspected before EndTable
    // closes it, hence the searches for parts.
    const bool foreign = db.DDL().find("FOREIGN KEY(LANGID) REFERENCES GSLANGUAGE(ID)") != std::string::npos;
    EXPECT_EQ(foreign, c.type != dtDBISAM);
    EXPECT_NE(db.DDL().find("ID INTEGER NOT NULL, PRIMARY KEY(ID)"), std::string::npos) << db.DDL();
  }
  // The semicolon between field names is dropped, then the number and "Idx" follow. The names
  // above come out the same way: GSSEGMENT with its first and second index gives GSSEGMENT1Idx and
  // GSSEGMENT2Idx.
  EXPECT_EQ(MakeIndexName("A;B", 2), "AB2Idx");
  TGsDatabase dbase(dtDBase, "", u"", u"", u"", u"", u"", false);
  EXPECT_EQ(dbase.JoinIndexFields({"A", "B"}), "A + B");
  TGsDatabase dbisam;
  EXPECT_EQ(dbisam.JoinIndexFields({"A", "B"}), "A;B");
  dbisam.BeginTable("T", nullptr);
  // The builder has no column type for ftFloat here and refuses the field at once, before any
  // statement is run.
  EXPECT_THROW(dbisam.AddField("X", ftFloat, 0, false), EAssertionFailed);
}

// ---- the local engine ----

class LocalMemory : public ::testing::Test {
 protected:
  // Each test gets its own folder, so tables left by one test cannot show up in another. A failed
  // Open is fatal, and Google Test then does not run the test body.
  void SetUp() override {
    folder_ = MakeUniqueTestDir("db-");
    db_ = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(folder_.string()), u"", u"", u"", u"", false);
    ASSERT_TRUE(db_->Open());
  }
  std::filesystem::path folder_;
  std::unique_ptr<TGsDatabase> db_;
};

TEST_F(LocalMemory, CreatesTablesAndListsThemWithKeys) {
  DefineT(*db_);
  db_->AddIndex("T", {"NAME"}, ixCaseInsensitive);
  db_->CreateTable();
  // A new BeginTable starts from an empty definition; T was created before it, so the two tables
  // do not mix.
  db_->BeginTable("U", nullptr);
  db_->AddField("A", ftInteger, 0, true);
  db_->AddField("B", ftInteger, 0, true);
  db_->AddPrimaryKey({"A", "B"});
  db_->EndTable();
  db_->CreateTable();
  std::vector<std::string> names;
  db_->GetTableNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"T", "U"}));
  // Table names are found without regard to case. GetKeyFields joins a key of several fields with
  // semicolons in the order they were given.
  EXPECT_TRUE(db_->TableExists("t"));
  EXPECT_FALSE(db_->TableExists("V"));
  EXPECT_EQ(db_->GetKeyFields("U"), "A;B");
  EXPECT_TRUE(db_->Exists());
  EXPECT_TRUE(std::filesystem::exists(folder_ / kSqliteDatabaseFile));
}

TEST_F(LocalMemory, RowsThroughNamedParametersAndTables) {
  db_->BeginTable("T", nullptr);
  db_->AddField("ID", ftInteger, 0, true);
  db_->AddField("NAME", ftString, 50, false);
  db_->AddPrimaryKey({"ID"});
  db_->EndTable();
  db_->CreateTable();
  EXPECT_EQ(db_->GetKeyFields("T"), "ID");

  // No ID is given, so the engine numbers the rows itself from 1. The later checks build on this:
  // "one" is 1, "two" is 2 and "three" is 3.
  auto insert = db_->CreateQuery("INSERT INTO T (NAME) VALUES (:NAME)", true);
  for (const char16_t* name : {u"one", u"two", u"three"}) {
    db_->Provider().SetParamWideString(*insert, "NAME", name);
    db_->Provider().ExecQuery(*insert);  // the same prepared statement again
    EXPECT_EQ(insert->RowsAffected(), 1);
  }
  auto select = db_->CreateQuery("SELECT ID, NAME FROM T WHERE NAME=:NAME OR ID=:ID ORDER BY ID", true);
  ASSERT_EQ(select->ParamCount(), 2);
  // The names and the values are matched by position: NAME gets "two" and ID gets 1. The OR then
  // selects row 1 by its number and row 2 by its name, which ORDER BY returns in that order.
  db_->Provider().SetParamValue(*select, "NAME;ID", {TGsValue::Text("two"), TGsValue::Integer(1)});
  select->Open();
  ASSERT_EQ(select->RecordCount(), 2);
  EXPECT_EQ(select->FieldByName("ID").AsInteger(), 1);
  select->Next();
  EXPECT_EQ(ReadUTF8Field(*select, "name"), u"two");
  select->Next();
  EXPECT_TRUE(select->Eof());

  auto table = db_->CreateTableDataSet("T", false);
  table->Open();
  EXPECT_EQ(table->RecordCount(), 3);
  // The third argument asks for a case-blind search, so THREE finds "three". Edit and Post below
  // act on the row Locate stopped at, which is why a miss ends the test.
  ASSERT_TRUE(table->Locate("NAME", {TGsValue::Text("THREE")}, true));
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 3);
  table->Edit();
  WriteUTF8Field(*table, "NAME", u"drei");
  table->Post();
  table->Append();
  WriteUTF8Field(*table, "NAME", u"vier");
  table->Post();
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 4);  // made by the engine
  ASSERT_TRUE(table->Locate("ID", {TGsValue::Integer(1)}));
  table->Delete();
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 2);  // on to the next row
  std::vector<std::string> seen;
  for (table->First(); !table->Eof(); table->Next()) seen.push_back(table->FieldByName("NAME").AsString());
  EXPECT_EQ(seen, (std::vector<std::string>{"two", "drei", "vier"}));
  EXPECT_FALSE(table->Locate("NAME", {TGsValue::Text("one")}));
  EXPECT_THROW(table->FieldByName("MISSING"), GsDBException);
  // The field name is text that would widen the condition to every row if it were put into the
  // statement as it stands. It names no column, so it has to be refused with an error.
  EXPECT_THROW(table->LocateWhere({{"NAME) OR (1=1", coEqual, TGsValue::Text("x")}}), GsDBException);
}

TEST_F(LocalMemory, TransactionsRollBack) {
  DefineT(*db_);
  db_->CreateTable();
  auto insert = db_->CreateQuery("INSERT INTO T (ID, NAME) VALUES (:ID, :NAME)", true);
  TGsTransactionPtr t = db_->StartTransaction();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(db_->StartTransaction(), nullptr);  // one at a time
  // SetParamValues fills the parameters by position, in the order they appear in the statement:
  // ID, then NAME.
  db_->Provider().SetParamValues(*insert, {TGsValue::Integer(1), TGsValue::Text("x")});
  insert->ExecSQL();
  // The transaction is handed over by move, so t is empty afterwards and cannot be ended twice.
  // The count of zero below shows that the insert made inside it is gone.
  db_->Rollback(std::move(t));
  // True opens the table read-only, so reading the count works and Append is refused.
  auto table = db_->CreateTableDataSet("T", true);
  table->Open();
  EXPECT_EQ(table->RecordCount(), 0);
  EXPECT_THROW(table->Append(), GsDBException);
}

TEST_F(LocalMemory, HostileTextsRoundTripUnchanged) {
  DefineT(*db_);
  db_->CreateTable();
  // Each text holds something that a layer on the way could take for its own syntax: quotes and
  // backslashes, LIKE and format signs, a parameter name, a whole statement, characters beyond 16
  // bits, line breaks.
  const WideString texts[] = {u"It's",
                              u"trailing \\",
                              u"100%",
                              u"%s %d",
                              u":NAME",
                              u"'; DROP TABLE GSSEGMENT; --",
                              u"\"quoted\" \"\"",
                              u"\U0001F600 beyond U+FFFF \U00010348",
                              u"line\r\nbreak\ttab"};
  auto insert = db_->CreateQuery("INSERT INTO T (ID, NAME) VALUES (:ID, :NAME)", true);
  int id = 0;
  for (const WideString& text : texts) {
    db_->Provider().SetParamValue(*insert, "ID", {TGsValue::Integer(++id)});
    db_->Provider().SetParamWideString(*insert, "NAME", text);
    insert->ExecSQL();
  }
  auto select = db_->CreateQuery("SELECT ID FROM T WHERE NAME = :NAME", true);
  auto table = db_->CreateTableDataSet("T", false);
  table->Open();
  id = 0;
  for (const WideString& text : texts) {
    SCOPED_TRACE(WideToUtf8(text));
    ++id;
    ASSERT_TRUE(table->Locate("ID", {TGsValue::Integer(id)}));
    EXPECT_EQ(ReadUTF8Field(*table, "NAME"), text);
    // Every text must come back unchanged and also be found again by value, once through the
    // table's Locate and once through a bound query. Both must lead to the row number it was
    // stored under.
    ASSERT_TRUE(table->Locate("NAME", {TGsValue::Wide(text)}));
    EXPECT_EQ(table->FieldByName("ID").AsInteger(), id);
    db_->Provider().SetParamWideString(*select, "NAME", text);
    select->Open();
    ASSERT_EQ(select->RecordCount(), 1);
    EXPECT_EQ(select->FieldByName("ID").AsInteger(), id);
  }
  EXPECT_EQ(table->RecordCount(), static_cast<int>(std::size(texts)));
}

// Asking whether the database exists or which tables it has is harmless without the folder: the
// answers are false and an empty list. Only connecting raises the error.
TEST(LocalEngine, MissingFolderIsAnError) {
  TGsDatabase db(dtDBISAM, "", u"/nonexistent/folder/of/tm", u"", u"", u"", u"", false);
  EXPECT_FALSE(db.Exists());
  EXPECT_THROW(db.Connect(nullptr), GsDBException);
  std::vector<std::string> names;
  db.GetTableNames(names);
  EXPECT_TRUE(names.empty());
}

// ---- helpers ----

TEST(DbHelpers, FindFilesAndPosFrom) {
  const auto dir = MakeUniqueTestDir("find-");
  std::filesystem::create_directories(dir / "sub");
  for (const char* n : {"a.dat", "b.DAT", "c.idx", "sub/c.dat"}) std::ofstream(dir / n) << "x";
  std::vector<std::string> list;
  FindFilesIn(dir.string(), "*.dat", list, ffNameOnly | ffNoExtension | ffNoSubdirectories);
  EXPECT_EQ(list, std::vector<std::string>{"a"});  // the match follows the file system's case
  list.clear();
  // Without flags the search goes into subfolders and returns full paths. The order in which a
  // directory lists its files is not fixed, so the result is sorted before comparing.
  FindFilesIn(dir.string(), "*.dat", list, 0);
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, (std::vector<std::string>{(dir / "a.dat").string(), (dir / "sub" / "c.dat").string()}));
  // Positions count from 1 and 0 means not found. In "abcab" the text "ab" stands at 1 and 4: a
  // search from 2 gives 4, from 5 gives 0, and from 1 gives 1, as the start itself is included.
  EXPECT_EQ(PosFrom(u"ab", u"abcab", 2), 4u);
  EXPECT_EQ(PosFrom(u"ab", u"abcab", 5), 0u);
  EXPECT_EQ(PosFrom(u"ab", u"abcab", 1), 1u);
  CopyFileOver((dir / "a.dat").string(), (dir / "copy.dat").string());
  EXPECT_EQ(testing_tools::ReadFileBytes(dir / "copy.dat"), "x");
  EXPECT_THROW(CopyFileOver((dir / "none").string(), (dir / "copy.dat").string()), Exception);
}

TEST(DbHelpers, BaseDirectory) {
  const auto before = std::filesystem::current_path();
  const auto dir = MakeUniqueTestDir("base-");
  SetBaseDirectory(dir.string() + "/");
  EXPECT_EQ(GetBaseDirectory(false), dir.string());
  EXPECT_EQ(GetBaseDirectory(true), dir.string() + "/");
  EXPECT_EQ(std::filesystem::current_path(), dir);
  // SetBaseDirectory also changed the current directory of the process. It is put back here so
  // that later tests, and the last check below, see the old one.
  std::filesystem::current_path(before);
  SetBaseDirectory("");
  EXPECT_EQ(GetBaseDirectory(false), before.string());
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

// Queries and tables may live longer than the connection. Close makes an open table inactive, a
// later Open lets both be used again, and once the database object is destroyed they raise an
// error when opened.
TEST(LocalEngine, DatasetsCloseWithTheConnectionAndOutliveIt) {
  const auto folder = MakeUniqueTestDir("reconnect-");
  auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false);
  ASSERT_TRUE(db->Open());
  DefineT(*db);
  db->CreateTable();
  auto query = db->CreateQuery("SELECT COUNT(*) FROM T", true);
  auto table = db->CreateTableDataSet("T", false);
  table->Open();
  db->Close();
  EXPECT_FALSE(table->Active());
  ASSERT_TRUE(db->Open());
  query->Open();  // prepared again on the new connection
  EXPECT_EQ(query->Field(0).AsInteger(), 0);
  table->Open();
  EXPECT_EQ(table->RecordCount(), 0);
  db.reset();
  EXPECT_THROW(table->Open(), GsDBException);
  EXPECT_THROW(query->Open(), GsDBException);
}

}  // namespace
}  // namespace gs

#include "platform/sqlite_engine.h"
#include "platform/unicode_case.h"

namespace gs {
namespace {

// The engine's case-blind collation orders every pair of texts exactly as
// full Unicode case folding does, whether the texts are ASCII, differ only
// past a non-ASCII character, or fold to the same text from different bytes.
TEST(LocalEngine, CaseBlindCollationAgreesWithFullFolding) {
  // The literal with \x9f is split before the "e" because a hexadecimal escape takes in all hex
  // digits that follow, and the e would become part of it.
  const std::vector<std::string> texts = {
      "", "a", "A", "ab", "aB", "Ab", "abc", "b", "B", "Z", "_", "[", "@", "`", "{", "~", "0",
      "file", "File not found", "FILE NOT FOUND", "file not", "Stra\xc3\x9f" "e", "STRASSE", "strasse",
      "Strasse", "Stra", "\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89", "ete", "\xc3\xa9", "e", "f",
      "a\xe2\x84\xaa", "ak", "aK", "akz", "\xce\xa3\xce\xb9", "\xcf\x83\xce\xb9", "\xcf\x82\xce\xb9",
      "x\xc3\xa4", "X\xc3\x84", "xa", "xz", "\xc3\xa4",
      // Long shared beginnings, told apart past the first eight bytes, by
      // case, length or a non-ASCII character.
      "configuration", "configuration file", "configuration File", "Configuration file", "configuration files",
      "configuration filf", "configurationsdatei", "configuration fil\xc3\xa9", "configuration FIL\xc3\x89",
      "configur\xc3\xa4tion", "configurAtion", "configuration file, when the open file is closed",
      "configuration file, when the open file is Closed"};
  TSqliteConnection db(":memory:", true);
  // The COLLATE on the right operand governs the whole comparison. Equality is tested first, so
  // the result is 0, -1 or 1.
  auto compare = db.Prepare(
      "SELECT CASE WHEN ?1 = ?2 COLLATE GSNOCASE THEN 0 WHEN ?1 < ?2 COLLATE GSNOCASE THEN -1 ELSE 1 END");
  for (const std::string& a : texts)
    for (const std::string& b : texts) {
      const int folded = CompareTextNoCase(Utf8ToWide(a), Utf8ToWide(b));
      // SQLite refuses new bindings on a statement that has been stepped until it is reset.
      compare->Reset();
      compare->BindText(1, a);
      compare->BindText(2, b);
      ASSERT_TRUE(compare->Step());
      // The folding comparison may return any negative or positive number, so only its sign is
      // compared. The loops take each pair in both orders and each text with itself.
      EXPECT_EQ(compare->ColumnInt64(0), folded < 0 ? -1 : folded > 0 ? 1 : 0) << a << " vs " << b;
    }
}

}  // namespace
}  // namespace gs
