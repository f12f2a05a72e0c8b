// The database-field import kind against real databases: a local table made
// with the sqlite3 tool and a table on the MariaDB server the tests start.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/database.h"
#include "db/dataset.h"
#include "db/sqlite_provider.h"
#include "exchange/import/import_targets.h"
#include "exchange/import/importer.h"
#include "exchange/memory_double.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "project/document_test_support.h"
#include "project/model/rows.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"
#include "tools/server_fixtures.h"

namespace gs {
namespace {

// Each TEST_P below runs once per value; the value picks the branch in SetUp and the suffix of the
// test's name.
enum class TEngine { Sqlite, MariaDb };

// Builds the same Texts table on either engine, so every test states one expectation for both.
class FieldImportTest : public testing::DocumentTest, public ::testing::WithParamInterface<TEngine> {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    if (GetParam() == TEngine::MariaDb) {
      std::string why;
      server_ = testing_tools::MariaDbServer(&why);
      // Skipping here leaves SetUp before database_ exists. TearDown still runs after a skip,
      // which is why it checks the pointer.
      if (!server_) GTEST_SKIP() << why;
      database_ = std::make_unique<TGsDatabase>(dtMySQL, "", Utf8ToWide(server_->database),
                                                Utf8ToWide(server_->host), Utf8ToWide(server_->user),
                                                Utf8ToWide(server_->password), u"", false);
      // The port has no place among the constructor arguments above, so it travels as a "Port="
      // text in the parameter list.
      database_->GetParams().push_back(u"Port=" + Utf8ToWide(std::to_string(server_->port)));
      // A table left on the server by an earlier test would make the CREATE TABLE below fail.
      Sql("DROP TABLE IF EXISTS Texts;");
    } else {
      if (ExecuteProcess("sqlite3", {"-version"}, {}, rpWait, true).exitCode != 0)
        GTEST_SKIP() << "the sqlite3 tool is not installed";
      // The sqlite3 tool creates a missing database file but not the directory it lies in.
      std::filesystem::create_directories(Path("db"));
      database_ = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(Path("db")), u"", u"", u"", u"", false);
    }
    // Records 1 and 3 share the native text 'Open', and record 2 has a NULL note; the tests count
    // on both. The literals are split after \x96 and \x9F because the following 'f' and 'e' are
    // hex digits and would be read as part of the escape.
    Sql("CREATE TABLE Texts (id INTEGER PRIMARY KEY, en VARCHAR(80), de VARCHAR(80), note VARCHAR(80));"
        "INSERT INTO Texts VALUES (1, 'Open', '\xC3\x96" "ffnen', 'menu'), (2, 'Close', 'Schlie\xC3\x9F" "en', NULL),"
        " (3, 'Open', 'Aufmachen', 'button');");
  }
  void TearDown() override {
    if (database_) database_->Close();
    DocumentTest::TearDown();
  }

  // Goes through the command-line tools and not through database_, so the IsConnected checks in
  // the tests speak only of what the import did to the connection.
  void Sql(const std::string& statements) const {
    TProcessResult r;
    // server_ is set only in the MariaDb branch of SetUp, so it tells the engines apart here.
    if (server_)
      r = ExecuteProcess("mariadb",
                         {"--no-defaults", "--default-character-set=utf8mb4", "-h", server_->host, "-P",
                          std::to_string(server_->port), "-u", server_->user, "-p" + server_->password,
                          server_->database, "-e", statements},
                         {}, rpWait, true);
    else
      r = ExecuteProcess("sqlite3", {"-batch", Path("db") + "/" + kSqliteDatabaseFile, statements}, {}, rpWait, true);
    // A fatal failure leaves only this helper, but when it happens during SetUp the test body is
    // not run.
    ASSERT_EQ(r.exitCode, 0) << r.standardError;
  }

  // An import from column en to column de without a comment field; tests change single settings
  // from there. Database is a plain pointer into the fixture, which keeps ownership.
  std::unique_ptr<TFieldImportTarget> Kind(const char* table = "Texts") const {
    auto kind = std::make_unique<TFieldImportTarget>();
    kind->Database = database_.get();
    kind->TableName = Utf8ToWide(table);
    kind->NativeField.Name = "en";
    kind->NativeField.Language = "en";
    kind->NativeField.Encoding = "utf-8";
    kind->ImportField.Name = "de";
    kind->ImportField.Language = "de";
    kind->ImportField.Encoding = "utf-8";
    return kind;
  }
  // Only de has a matching import field in Kind(); the fr column is there to show that a language
  // without a field stays empty.
  TImportLanguages Languages() const {
    TImportLanguages l;
    l.AddColumn(nullptr, u"de", 0);
    l.AddColumn(nullptr, u"fr", 1);
    return l;
  }
  static WideString Value(TDocument& doc, const WideString& context) {
    WideString out = u"<none>";
    ForEachRow(doc, [&](TRow& row) {
      if (row.GetContext() != context) return;
      const TTranslation* t = row.GetTranslation(0);
      out = t->IsValueEmpty() ? WideString() : t->GetValue()->GetAsText();
    });
    return out;
  }
  bool LogHas(const std::string& text) const {
    for (const std::string& line : LogLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // Null for SQLite and when no server could be had; the fixture does not own it.
  const testing_tools::TServerInfo* server_ = nullptr;
  std::unique_ptr<TGsDatabase> database_;
};

TEST_P(FieldImportTest, RecordsFillTheRowsByValueAndByContextFirst) {
  struct Case {
    TImportMethod method;
  } cases[] = {{imValue}, {imContextFirstThenValue}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method));
    TDocument doc;
    // Added in the order of Languages(), so that column 0 is de and column 1 is fr in both lists.
    doc.AddLanguageCode("de");
    doc.AddLanguageCode("fr");
    doc.SetCurrentLanguage(0);
    testing::AddTestTarget(doc, u"A", {{u"x", u"Close"}, {u"y", u"Open"}, {u"z", u"Save"}});
    doc.Scan();
    TImporter importer;
    importer.Document = &doc;
    TImportLanguages languages = Languages();
    TImportOptions options;
    options.Method = c.method;
    // The importer takes the kind over, so each pass makes a new one.
    importer.ImportTarget(Kind(), languages, options);
    EXPECT_EQ(Value(doc, u"A.x"), u"Schlie\u00DFen");
    // Two records with the same native text are two entries; one of them
    // ends on the row.
    const WideString open = Value(doc, u"A.y");
    EXPECT_TRUE(open == u"\u00D6ffnen" || open == u"Aufmachen") << WideToUtf8(open);
    EXPECT_EQ(Value(doc, u"A.z"), u"");
    // Counts what was read, not what was used: three records with one language each, though only
    // two rows get a text.
    EXPECT_TRUE(LogHas("3 translations read"));
    EXPECT_FALSE(database_->IsConnected());
  }
}

// With a memory as destination the empty language list does not hold anything back, and both
// 'Open' records are kept as pairs of their own.
TEST_P(FieldImportTest, IntoAMemoryEveryRecordIsAPairAndTheCommentIsOffered) {
  testing::TMemoryDouble memory;
  memory.Language = "en";
  auto kind = Kind();
  // Comments are offered only once the comment field has a name.
  EXPECT_EQ(kind->GetFeatures(), 0);
  kind->CommentField.Name = "note";
  EXPECT_EQ(kind->GetFeatures(), kImportComments);
  // Has to be asked before the kind is moved into the importer below.
  EXPECT_EQ(kind->GetSourceName(), database_->GetDatabaseName() + u".Texts");
  TImporter importer;
  importer.Memory = &memory;
  TImportLanguages none;
  importer.ImportTarget(std::move(kind), none, TImportOptions());
  ASSERT_EQ(memory.Pairs.size(), 3u);
  EXPECT_EQ(memory.Pairs[0].Native, u"Open");
  EXPECT_EQ(memory.Pairs[0].NativeCode, "en");
  EXPECT_EQ(memory.Pairs[0].Translation, u"\u00D6ffnen");
  EXPECT_EQ(memory.Pairs[0].TranslationCode, "de");
  EXPECT_EQ(memory.Pairs[2].Translation, u"Aufmachen");
  // The memory keeps the last part of a path as the document's name.
  const WideString name = memory.DocumentName;
  // The size check keeps the subtraction from wrapping below zero and also demands some text
  // before the six characters of ".Texts".
  EXPECT_TRUE(name.size() > 6 && name.substr(name.size() - 6) == u".Texts") << WideToUtf8(name);
  EXPECT_FALSE(database_->IsConnected());
}

// Calls Import() without an importer, so the entries can be looked at as they were read. The test
// must then supply Languages and Datas itself.
TEST_P(FieldImportTest, EntriesCarryTheCommentFieldOfTheirRecord) {
  auto kind = Kind();
  kind->CommentField.Name = "note";
  kind->CommentField.Encoding = "utf-8";
  TImportLanguages languages = Languages();
  kind->Languages = &languages;
  kind->Datas = std::make_unique<TImportDatas>();
  kind->Import();
  ASSERT_EQ(kind->Datas->Count(), 3);
  EXPECT_EQ(kind->Datas->GetItem(0).Native, u"Open");
  EXPECT_EQ(kind->Datas->GetItem(0).Comment, u"menu");
  EXPECT_EQ(kind->Datas->GetItem(1).Comment, u"");  // NULL
  EXPECT_EQ(kind->Datas->GetItem(2).GetTranslation(0).Text, u"Aufmachen");
  EXPECT_EQ(kind->Datas->GetItem(2).GetTranslation(1).Text, u"");
}

// 'it' is not among de and fr, so the import ends without an entry and without an error.
TEST_P(FieldImportTest, ALanguageThatIsNotImportedReadsNothing) {
  auto kind = Kind();
  kind->ImportField.Language = "it";
  TImportLanguages languages = Languages();
  kind->Languages = &languages;
  kind->Datas = std::make_unique<TImportDatas>();
  kind->Import();
  EXPECT_EQ(kind->Datas->Count(), 0);
  EXPECT_FALSE(database_->IsConnected());
}

TEST_P(FieldImportTest, AMissingTableOrColumnRaisesAndTheDatabaseIsClosed) {
  // The first pass fails on the table; the second finds Texts, which has no column fr.
  for (const char* table : {"Nothing", "Texts"}) {
    SCOPED_TRACE(table);
    auto kind = Kind(table);
    // Only the column name changes. The language stays de, since one that is not imported would
    // read nothing and raise nothing.
    kind->ImportField.Name = "fr";
    TImportLanguages languages = Languages();
    kind->Languages = &languages;
    kind->Datas = std::make_unique<TImportDatas>();
    EXPECT_THROW(kind->Import(), GsDBException);
    EXPECT_FALSE(database_->IsConnected());
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, FieldImportTest, ::testing::Values(TEngine::Sqlite, TEngine::MariaDb),
                         [](const ::testing::TestParamInfo<TEngine>& info) {
                           return info.param == TEngine::Sqlite ? "Sqlite" : "MariaDb";
                         });

// A plain TEST outside the fixture, so it runs even where neither engine is available.
TEST(FieldImportWithoutDatabaseTest, RaisesThatNoneWasChosen) {
  testing::TMemoryDouble memory;
  TFieldImportTarget kind;
  kind.Memory = &memory;
  auto e = testing_tools::ExpectThrows<Exception>([&] { kind.Import(); });
  ASSERT_TRUE(e);
  EXPECT_STREQ(e->what(), "No database was chosen for the import of a database field");
}

}  // namespace
}  // namespace gs
