/*
 * Runs whole scans and builds of the database target on small tables made with SQL, and checks the
 * rows, translations, log and database afterwards. DatabaseMethodTest repeats its tests for SQLite
 * through tables, SQLite through statements and MariaDB. A test fills the database with Sql,
 * describes the tables to AddTarget, calls Scan to make the links, sets their texts with Translate
 * and calls Build to write them. Link looks up what a scan has made, so Translate has to come
 * after Scan.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "database_test_support.h"

namespace gs::testing {
namespace {

// The records cover three states of a title: 1 has no German text, 2 has an old one and 3 has an
// empty native. Only record 1 has a note.
const char kProducts[] =
    "CREATE TABLE Products(ID INTEGER PRIMARY KEY, Title VARCHAR(20), Title_de VARCHAR(20), Note VARCHAR(40));"
    "INSERT INTO Products VALUES(1,'Apple',NULL,'a fruit');"
    "INSERT INTO Products VALUES(2,'Pear','Birne (alt)',NULL);"
    "INSERT INTO Products VALUES(3,'',NULL,NULL);";

// The engine, and whether a build writes through table datasets (the local
// engine's own way) or through statements (the way of server engines).
struct TMethodMode {
  TTestEngine Engine;
  bool Statements;
  const char* Name;
};

// GoogleTest finds this overload by the type of the argument and prints the name; without it a
// parameter would show as raw bytes.
void PrintTo(const TMethodMode& mode, std::ostream* out) { *out << mode.Name; }

class DatabaseMethodTest : public DatabaseTargetTest, public ::testing::WithParamInterface<TMethodMode> {
 protected:
  TTestEngine Engine() const override { return GetParam().Engine; }
  TDatabaseTarget* AddTarget(const std::vector<TGsDatabaseTable*>& tables) {
    TDatabaseTarget* target = DatabaseTargetTest::AddTarget(tables);
    // Set before a Scan or Build can run, so both work in the mode under test and the tests need
    // not name the mode themselves.
    target->PreferStatements = GetParam().Statements;
    return target;
  }
};

INSTANTIATE_TEST_SUITE_P(Modes, DatabaseMethodTest,
                         ::testing::Values(TMethodMode{TTestEngine::Sqlite, false, "Tables"},
                                           TMethodMode{TTestEngine::Sqlite, true, "Statements"},
                                           TMethodMode{TTestEngine::MariaDb, true, "MariaDb"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_P(DatabaseMethodTest, LocalizedColumnsScanReadsNativesCommentsAndSizes) {
  Sql(kProducts);
  // The table is given as products while the database has Products, so the scan has to match the
  // names without regard to case.
  TGsDatabaseTable* table = Table(u"products", dmLocalizedColumns, {Localized(u"Title", u"Title_de", u"de")});
  table->Comment = u"Note";
  TDatabaseTarget* target = AddTarget({table});
  Scan();
  TDatabaseFieldNode* node = FieldNode(*target, u"products", u"Title");
  ASSERT_NE(node, nullptr) << Log();
  // The empty native of record 3 makes a link without a row.
  EXPECT_EQ(Rows(*node), (std::vector<std::string>{"1=Apple", "2=Pear", "3="})) << Log();
  EXPECT_EQ(node->GetDefaultMaxChars(), 20);
  EXPECT_EQ(Link(*target, u"products", u"Title", u"1")->GetRow()->GetComment(), u"a fruit");
  // The key is read again from the database.
  EXPECT_EQ(target->FindTable(u"Products")->GetKey(), u"ID");
  // Without the first-scan flag or a rescan action nothing is imported.
  EXPECT_EQ(Translation(Link(*target, u"products", u"Title", u"2")), u"");
  EXPECT_TRUE(LogHas("Processed successfully 3 rows")) << Log();
  EXPECT_EQ(task.GetErrors(), 0) << Log();
}

// Covers three starting values of the German column: the NULL of record 1 becomes Apfel, the old
// text of record 2 is overwritten by Birne, and the empty native of record 3 gives an empty German
// text without a translation.
TEST_P(DatabaseMethodTest, LocalizedColumnsBuildWritesTheGermanColumn) {
  Sql(kProducts);
  TDatabaseTarget* target = AddTarget({Table(u"Products", dmLocalizedColumns, {Localized(u"Title", u"Title_de", u"de")})});
  Scan();
  Translate(Link(*target, u"Products", u"Title", u"1"), u"Apfel");
  Translate(Link(*target, u"Products", u"Title", u"2"), u"Birne");
  Build();
  // quote() prints NULL as a bare word and a text inside quotes, so the empty text of record 3 is
  // told apart from a value left at NULL.
  EXPECT_EQ(Sql("SELECT ID, Title, quote(Title_de) FROM Products ORDER BY ID;"),
            "1|Apple|'Apfel'\n2|Pear|'Birne'\n3||''\n")
      << Log();
  EXPECT_TRUE(LogHas("Updating localized columns in table 'Products'")) << Log();
  EXPECT_TRUE(LogHas("Processed successfully 3 rows")) << Log();
}

// Runs the same two records through the three settings. Record 1 starts with 'old' and stays
// untranslated, so its German title tells the settings apart; record 2 is complete and must come
// out as Birne each time.
TEST_P(DatabaseMethodTest, IncompleteRowSettings) {
  struct Case {
    std::uint8_t action;
    const char* expected;  // Title_de of records 1 and 2 after the build
    bool skipped;
  } cases[] = {
      {0, "1|'Pear'\n2|'Birne'\n", false},  // the native text instead
      {1, "1|''\n2|'Birne'\n", false},      // an empty string
      {2, "1|'old'\n2|'Birne'\n", true},    // the record is left as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    ResetDatabase();
    Sql("CREATE TABLE T(ID INTEGER PRIMARY KEY, Title VARCHAR(20), Title_de VARCHAR(20), Sub VARCHAR(20), "
        "Sub_de VARCHAR(20));"
        "INSERT INTO T VALUES(1,'Pear','old','Fruit','alt');"
        "INSERT INTO T VALUES(2,'Pear','x','Fruit','y');");
    // The document holds the target of the previous case, so a fresh one with the same language is
    // made and each case works with a target of its own.
    if (doc) TDocument::Release(std::move(doc));
    doc = std::make_unique<TDocument>();
    doc->AddLanguageCode("de");
    doc->SetCurrentLanguageIndex(0);
    TDatabaseTarget* target = AddTarget({Table(u"T", dmLocalizedColumns,
                                               {Localized(u"Title", u"Title_de", u"de"),
                                                Localized(u"Sub", u"Sub_de", u"de")})});
    target->SetIncompleteRowAction(c.action);
    Scan();
    // Record 1 has neither field translated (it counts once); record 2 both.
    Translate(Link(*target, u"T", u"Title", u"2"), u"Birne");
    Translate(Link(*target, u"T", u"Sub", u"2"), u"Obst");
    Build();
    EXPECT_EQ(Sql("SELECT ID, quote(Title_de) FROM T ORDER BY ID;"), c.expected) << Log();
    EXPECT_EQ(LogHas("1 rows skipped because incomplete"), c.skipped) << Log();
    // Skipping goes by record and not by field: Sub_de of record 1 keeps 'alt' just as Title_de
    // keeps 'old'.
    if (c.action == 2) {
      EXPECT_EQ(Sql("SELECT Sub_de FROM T WHERE ID=1;"), "alt\n");
    }
  }
}

// The limit that counts is that of Title_de, 8 characters, though the native column takes 40. 'Ein
// Apfelname' has 13 characters, so the native Apple is written in its place.
TEST_P(DatabaseMethodTest, TooLongTranslationKeepsTheNative) {
  Sql("CREATE TABLE Products(ID INTEGER PRIMARY KEY, Title VARCHAR(40), Title_de VARCHAR(8));"
      "INSERT INTO Products VALUES(1,'Apple',NULL);"
      "INSERT INTO Products VALUES(2,'Pear',NULL);");
  TDatabaseTarget* target = AddTarget({Table(u"Products", dmLocalizedColumns, {Localized(u"Title", u"Title_de", u"de")})});
  Scan();
  // This text is 13 UTF-16 units long, and so is the one for record 2: 3 letters and 5 pears of
  // two units each. A length taken in units would refuse both, so the test passes only when
  // characters are counted.
  Translate(Link(*target, u"Products", u"Title", u"1"), u"Ein Apfelname");
  // Eight characters (thirteen UTF-16 units) still fit.
  Translate(Link(*target, u"Products", u"Title", u"2"), u"Bir🍐🍐🍐🍐🍐");
  Build();
  EXPECT_EQ(Sql("SELECT Title_de FROM Products ORDER BY ID;"), "Apple\nBir🍐🍐🍐🍐🍐\n");
  EXPECT_TRUE(LogHas("The translation for column 'Title_de(German)' with id '1' is too long. Using native instead"))
      << Log();
}

// A TEXT column gives a default limit of 0, which means no limit here: all 300 characters are
// written and no message about the length appears.
TEST_P(DatabaseMethodTest, MemoColumnsEditThroughTablesAndTakeAnyLength) {
  Sql("CREATE TABLE Products(ID INTEGER PRIMARY KEY, Title TEXT, Title_de TEXT);"
      "INSERT INTO Products VALUES(1,'Apple',NULL);");
  TDatabaseTarget* target = AddTarget({Table(u"Products", dmLocalizedColumns, {Localized(u"Title", u"Title_de", u"de")})});
  Scan();
  EXPECT_EQ(FieldNode(*target, u"Products", u"Title")->GetDefaultMaxChars(), 0) << Log();
  const WideString longText(300, u'x');
  Translate(Link(*target, u"Products", u"Title", u"1"), longText);
  Build();
  EXPECT_TRUE(dynamic_cast<TDatabaseTableNode*>(target->FindNode(u"Products"))->BlobMode);
  EXPECT_EQ(Sql("SELECT length(Title_de) FROM Products;"), "300\n") << Log();
  EXPECT_FALSE(LogHas("too long")) << Log();
}

// The column is registered for fr while the project language is German, so the build has nowhere
// to write. It warns, reports no processed rows and leaves the table alone, but the three scanned
// rows have to survive.
TEST_P(DatabaseMethodTest, LocalizedColumnsWithoutTheLanguageWarnOnceAndKeepTheRows) {
  Sql(kProducts);
  TDatabaseTarget* target = AddTarget({Table(u"Products", dmLocalizedColumns, {Localized(u"Title", u"Title_de", u"fr")})});
  Scan();
  ASSERT_EQ(Rows(*FieldNode(*target, u"Products", u"Title")).size(), 3u);
  Build();
  EXPECT_EQ(task.GetWarnings(), 1) << Log();
  EXPECT_TRUE(LogHas("There is no column associated with language 'German' for the native column 'Title' in table "
                     "'Products'. Ignored"))
      << Log();
  EXPECT_FALSE(LogHas("Processed successfully")) << Log();
  // Records 1 and 3 started with NULL and record 2 with 'Birne (alt)', so a count of 2 shows that
  // the column was not touched.
  EXPECT_EQ(Sql("SELECT count(*) FROM Products WHERE Title_de IS NULL;"), "2\n");
  // The rows were marked as seen: the build's clean-up kept them.
  EXPECT_EQ(Rows(*FieldNode(*target, u"Products", u"Title")).size(), 3u);
}

// A column marked de serves the project language de_DE, and its text is imported because the
// first-scan flag is set. The scan clears the flag, so a later scan does not import on its
// account.
TEST_P(DatabaseMethodTest, FirstScanImportsLanguageColumnsByFullOrNeutralCode) {
  Sql(kProducts);
  // The project language is de_DE; the column stands for the neutral de.
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->AddLanguageCode("de_DE");
  doc->SetCurrentLanguageIndex(0);
  TDatabaseTarget* target = AddTarget({Table(u"Products", dmLocalizedColumns, {Localized(u"Title", u"Title_de", u"de")})});
  target->SetFirstScan(true);
  Scan();
  EXPECT_EQ(Translation(Link(*target, u"Products", u"Title", u"2")), u"Birne (alt)") << Log();
  EXPECT_EQ(Translation(Link(*target, u"Products", u"Title", u"1")), u"");  // NULL is not imported
  EXPECT_FALSE(target->GetFirstScan());
}

// Items_de has an old text for record 1 and lacks record 2, so one build has to update one record
// and add another. The prices differ, 10 and 20, to show which native record the added one was
// copied from.
const char kLanguageTables[] =
    "CREATE TABLE Items(ID INTEGER PRIMARY KEY, Name VARCHAR(30), Price INTEGER);"
    "CREATE TABLE Items_de(ID INTEGER PRIMARY KEY, Name VARCHAR(30), Price INTEGER);"
    "INSERT INTO Items VALUES(1,'Chair',10);"
    "INSERT INTO Items VALUES(2,'Table',20);"
    "INSERT INTO Items_de VALUES(1,'Stuhl (alt)',10);";

// Makes the child table for one language, with only its name and language set. The result is a
// bare pointer from new, meant for the child list of Table, next to the fields.
TGsDatabaseTable* LanguageTable(const WideString& name, const WideString& lang) {
  auto* table = new TGsDatabaseTable;
  table->Name = name;
  table->Lang = lang;
  return table;
}

TEST_P(DatabaseMethodTest, LanguageTableBuildUpdatesAndAddsRecords) {
  Sql(kLanguageTables);
  TDatabaseTarget* target =
      AddTarget({Table(u"Items", dmLanguageTable, {Field(u"Name"), LanguageTable(u"Items_de", u"de")})});
  // Rescan action 1 takes in existing translations without the first-scan flag, which is how
  // 'Stuhl (alt)' arrives before Translate replaces it.
  target->SetRescanAction(1);
  Scan();
  EXPECT_EQ(Rows(*FieldNode(*target, u"Items", u"Name")), (std::vector<std::string>{"1=Chair", "2=Table"})) << Log();
  // The existing translation came in with the rescan action.
  EXPECT_EQ(Translation(Link(*target, u"Items", u"Name", u"1")), u"Stuhl (alt)") << Log();
  EXPECT_TRUE(LogHas("Scanning table 'Items_de' for existing data")) << Log();
  Translate(Link(*target, u"Items", u"Name", u"1"), u"Stuhl");
  Translate(Link(*target, u"Items", u"Name", u"2"), u"Tisch");
  Build();
  // Record 2 was missing: added as a copy of the native record.
  EXPECT_EQ(Sql("SELECT * FROM Items_de ORDER BY ID;"), "1|Stuhl|10\n2|Tisch|20\n") << Log();
  EXPECT_TRUE(LogHas("1 rows where not found: added")) << Log();
  EXPECT_TRUE(LogHas("Updating table 'Items_de', localized version of 'Items'")) << Log();
}

// Items_de is registered for fr, so German has no table to write to. The two rows scanned from
// Items stay after the build all the same.
TEST_P(DatabaseMethodTest, LanguageTableMissingForTheLanguageWarns) {
  Sql(kLanguageTables);
  TDatabaseTarget* target =
      AddTarget({Table(u"Items", dmLanguageTable, {Field(u"Name"), LanguageTable(u"Items_de", u"fr")})});
  Scan();
  Build();
  EXPECT_TRUE(LogHas("There is no table associated with language 'German' for table 'Items'. Ignored")) << Log();
  EXPECT_EQ(Rows(*FieldNode(*target, u"Items", u"Name")).size(), 2u);
}

// One table holds the records of both languages, and LANG is part of the key. Message 42 exists in
// en and de, 43 in en only, so a German build updates the first and has to add the second.
const char kMessages[] =
    "CREATE TABLE Messages(ID INTEGER, LANG VARCHAR(10), Text VARCHAR(40), Hint VARCHAR(40), PRIMARY KEY(ID, LANG));"
    "INSERT INTO Messages VALUES(42,'en','File not found','Check the name');"
    "INSERT INTO Messages VALUES(43,'en','Disk full','Free space');"
    "INSERT INTO Messages VALUES(42,'de','Datei fehlt (alt)','Namen pruefen');";

TEST_P(DatabaseMethodTest, LanguageRowsScanBuildAndReportAddedRows) {
  Sql(kMessages);
  TGsDatabaseTable* table = Table(u"Messages", dmLanguageRows, {Field(u"Text"), Field(u"Hint")});
  table->LangId = u"LANG";
  TDatabaseTarget* target = AddTarget({table});
  target->SetFirstScan(true);
  Scan();
  // Only the native records make rows, named by the whole key.
  EXPECT_EQ(Rows(*FieldNode(*target, u"Messages", u"Text")),
            (std::vector<std::string>{"42;en=File not found", "43;en=Disk full"}))
      << Log();
  // The old text comes from the record 42 with de but hangs on the row of the native record, so
  // links are looked up by the native key 42;en.
  EXPECT_EQ(Translation(Link(*target, u"Messages", u"Text", u"42;en")), u"Datei fehlt (alt)") << Log();
  EXPECT_TRUE(LogHas("Scanning localized rows in table 'Messages' for existing German data")) << Log();
  Translate(Link(*target, u"Messages", u"Text", u"42;en"), u"Datei nicht gefunden");
  Translate(Link(*target, u"Messages", u"Hint", u"42;en"), u"Namen prüfen");
  Translate(Link(*target, u"Messages", u"Text", u"43;en"), u"Platte voll");
  Translate(Link(*target, u"Messages", u"Hint", u"43;en"), u"Platz schaffen");
  Build();
  EXPECT_EQ(Sql("SELECT * FROM Messages ORDER BY LANG, ID;"),
            "42|de|Datei nicht gefunden|Namen prüfen\n43|de|Platte voll|Platz schaffen\n"
            "42|en|File not found|Check the name\n43|en|Disk full|Free space\n")
      << Log();
  EXPECT_TRUE(LogHas("Processed successfully 2 rows")) << Log();
  EXPECT_TRUE(LogHas("1 rows where not found: added")) << Log();
}

// Action 2 also holds back records that would be new. Message 43 has no translations and no German
// record, so none is added and the count stays at 1, the record for 42.
TEST_P(DatabaseMethodTest, LanguageRowsSkipAnIncompleteNewRecord) {
  Sql(kMessages);
  TGsDatabaseTable* table = Table(u"Messages", dmLanguageRows, {Field(u"Text"), Field(u"Hint")});
  table->LangId = u"LANG";
  TDatabaseTarget* target = AddTarget({table});
  target->SetIncompleteRowAction(2);
  Scan();
  Translate(Link(*target, u"Messages", u"Text", u"42;en"), u"Datei nicht gefunden");
  Translate(Link(*target, u"Messages", u"Hint", u"42;en"), u"Namen prüfen");
  Build();
  EXPECT_EQ(Sql("SELECT count(*) FROM Messages WHERE LANG='de';"), "1\n") << Log();
  EXPECT_TRUE(LogHas("1 rows skipped because incomplete")) << Log();
}

// The German copy is a database of its own at de/shop, and the source keeps its texts: record 1
// reads Apfel in the copy and Apple in the source.
TEST_P(DatabaseMethodTest, DatabaseCopyBuildWritesTheCopyOnly) {
  if (OnServer()) GTEST_SKIP() << "a copy per language is made of file databases only";
  Sql(kProducts);
  TDatabaseTarget* target = AddTarget({Table(u"Products", dmDatabaseCopy, {Field(u"Title"), Field(u"Note", false)})});
  Scan();
  // Record 3 with its empty title gives no row here, unlike the localized-columns method, which
  // lists it as an entry without text.
  EXPECT_EQ(Rows(*FieldNode(*target, u"Products", u"Title")), (std::vector<std::string>{"1=Apple", "2=Pear"})) << Log();
  Translate(Link(*target, u"Products", u"Title", u"1"), u"Apfel");
  Translate(Link(*target, u"Products", u"Title", u"2"), u"Birne");
  Translate(Link(*target, u"Products", u"Note", u"1"), u"eine Frucht");
  Build();
  const std::string copy = Path("de/shop");
  ASSERT_TRUE(std::filesystem::exists(DbFile(copy))) << Log();
  EXPECT_EQ(Sql("SELECT ID, Title, quote(Note) FROM Products ORDER BY ID;", copy),
            "1|Apfel|'eine Frucht'\n2|Birne|NULL\n3||NULL\n")
      << Log();
  EXPECT_EQ(Sql("SELECT Title FROM Products WHERE ID=1;"), "Apple\n");
  EXPECT_TRUE(LogHas("Creating \"" + copy + "\", the German version of \"" + DbFolder() + "\"")) << Log();
  EXPECT_TRUE(LogHas("Updating table 'Products'")) << Log();
}

// Takes texts of several scripts from the database into wide strings and back. An emoji needs two
// UTF-16 units, and the woman at the laptop is three code points joined into one sign, so a cut or
// a wrong conversion would show in the comparison.
TEST_P(DatabaseMethodTest, JapaneseArabicAndEmojiRoundTrip) {
  Sql("CREATE TABLE Texts(ID INTEGER PRIMARY KEY, Body VARCHAR(40), Body_de VARCHAR(40));"
      "INSERT INTO Texts VALUES(1,'こんにちは世界',NULL);"
      "INSERT INTO Texts VALUES(2,'مرحبا بالعالم',NULL);"
      "INSERT INTO Texts VALUES(3,'party 🎉🎈',NULL);");
  TDatabaseTarget* target = AddTarget({Table(u"Texts", dmLocalizedColumns, {Localized(u"Body", u"Body_de", u"de")})});
  Scan();
  EXPECT_EQ(Rows(*FieldNode(*target, u"Texts", u"Body")),
            (std::vector<std::string>{"1=こんにちは世界", "2=مرحبا بالعالم", "3=party 🎉🎈"}))
      << Log();
  Translate(Link(*target, u"Texts", u"Body", u"1"), u"Hallo Welt 日本");
  Translate(Link(*target, u"Texts", u"Body", u"2"), u"Hallo مرحبا");
  const WideString party = u"Feier 🎉🎈 👩‍💻";
  Translate(Link(*target, u"Texts", u"Body", u"3"), party);
  Build();
  EXPECT_EQ(Sql("SELECT Body_de FROM Texts ORDER BY ID;"), "Hallo Welt 日本\nHallo مرحبا\n" + WideToUtf8(party) + "\n")
      << Log();
  EXPECT_FALSE(LogHas("too long")) << Log();
}

// ---------------------------------------------------------------------------

TEST_P(DatabaseMethodTest, HostileTableNameIsRejectedAndChangesNothing) {
  // Table x is the one that the DROP inside the configured name refers to. Its row, still with a
  // NULL German title at the end, shows that neither a drop nor a write has happened.
  Sql("CREATE TABLE x(ID INTEGER PRIMARY KEY, Title VARCHAR(20), Title_de VARCHAR(20));"
      "INSERT INTO x VALUES(1,'keep',NULL);");
  TDatabaseTarget* target =
      AddTarget({Table(u"\"; DROP TABLE x; --", dmLocalizedColumns, {Localized(u"Title", u"Title_de", u"de")})});
  Scan();
  EXPECT_TRUE(LogHas("The database has no table named '\"; DROP TABLE x; --'; nothing was read or written")) << Log();
  Build();
  EXPECT_TRUE(LogHas("The database has no table named '\"; DROP TABLE x; --'; nothing was read or written")) << Log();
  EXPECT_TRUE(LogHas("Interrupted due to fatal errors")) << Log();
  EXPECT_EQ(Sql("SELECT ID, Title, quote(Title_de) FROM x;"), "1|keep|NULL\n");
  EXPECT_EQ(target->GetNodeCount(), 1);
}

// The native column is valid, so the scan makes links and Apfel can be set; only the German column
// has the odd name. One German text remains afterwards, the old one of record 2, so Apfel was not
// written.
TEST_P(DatabaseMethodTest, HostileColumnNameIsRejected) {
  Sql(kProducts);
  TDatabaseTarget* target = AddTarget(
      {Table(u"Products", dmLocalizedColumns, {Localized(u"Title", u"Title_de=1; DROP TABLE Products; --", u"de")})});
  Scan();
  Translate(Link(*target, u"Products", u"Title", u"1"), u"Apfel");
  Build();
  EXPECT_TRUE(LogHas("Table 'Products' has no column named 'Title_de=1; DROP TABLE Products; --'")) << Log();
  EXPECT_EQ(Sql("SELECT count(*) FROM Products WHERE Title_de IS NOT NULL;"), "1\n");
}

// Placed between quotes in a condition on LANG, this code would make the condition true for every
// record. It is refused, so the scan makes no field node and the 3 messages remain after the
// build.
TEST_P(DatabaseMethodTest, LanguageCodeWithAQuoteIsRejected) {
  Sql(kMessages);
  TGsDatabaseTable* table = Table(u"Messages", dmLanguageRows, {Field(u"Text")});
  table->LangId = u"LANG";
  TDatabaseTarget* target = AddTarget({table});
  target->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode("en' OR '1'='1"));
  Scan();
  EXPECT_TRUE(LogHas("is not a locale code (letters, digits, '_' and '-' only); nothing was read or written")) << Log();
  EXPECT_EQ(FieldNode(*target, u"Messages", u"Text"), nullptr);
  Build();
  EXPECT_EQ(Sql("SELECT count(*) FROM Messages;"), "3\n");
}

// Products and Messages hold 3 records each, so a count of 3 and not 6 means that the
// language-rows table was left out. Products counts although no field is listed for it.
TEST_F(DatabaseTargetTest, CountWorkLeavesOutLanguageRowsTables) {
  Sql(std::string(kProducts) + kMessages);
  TGsDatabaseTable* rows = Table(u"Messages", dmLanguageRows, {Field(u"Text")});
  rows->LangId = u"LANG";
  TDatabaseTarget* target = AddTarget({Table(u"Products", dmLocalizedColumns, {}), rows});
  int count = -1;
  ASSERT_TRUE(target->CountWork(count));
  EXPECT_EQ(count, 3);
  EXPECT_FALSE(ConnectionIsOpen(*target));
}

// The table exists and its field names real columns, so it is the method dmExcluded that keeps it
// out, without an error.
TEST_F(DatabaseTargetTest, ExcludedTablesScanNothing) {
  Sql(kProducts);
  TDatabaseTarget* target = AddTarget({Table(u"Products", dmExcluded, {Localized(u"Title", u"Title_de", u"de")})});
  Scan();
  EXPECT_EQ(target->GetNodeCount(), 0);
  EXPECT_EQ(task.GetErrors(), 0) << Log();
}

}  // namespace
}  // namespace gs::testing
