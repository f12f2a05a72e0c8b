// The statements of the servers whose clients this system lacks.
#include <gtest/gtest.h>

#include "db/database.h"
#include "db/server_sql_texts.h"

namespace gs {
namespace {

// Oracle and DB2 names go to upper case inside double quotes, so "sales" must come out as "SALES".
// In these servers a quoted name is case-sensitive, while an unquoted one is stored in upper case.
// MySQL expects an empty text here, meaning there is no statement to run.
TEST(ServerSqlTexts, SchemaUserAndTableNamesAreCheckedAndQuoted) {
  struct Case {
    TGsDatabaseType type;
    std::string (*make)(TGsDatabaseType, const std::string&);
    const char* name;
    const char* text;
  } cases[] = {
      {dtOracle, WorkingSchemaStatement, "sales", "ALTER SESSION SET CURRENT_SCHEMA = \"SALES\""},
      {dtDB2, WorkingSchemaStatement, "SYSDBA", "SET SCHEMA \"SYSDBA\""},
      {dtMySQL, WorkingSchemaStatement, "x", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.make(c.type, c.name), c.text) << c.text;
  EXPECT_EQ(CreateSchemaStatement("anna"), "CREATE SCHEMA \"ANNA\"");
  // SQL Server names go in brackets and keep their case, so anna stays [anna], where Oracle on the
  // next line gives "ANNA".
  EXPECT_EQ(GrantSelectStatement(dtADO, "GSSEGMENT", "anna"), "GRANT SELECT ON [GSSEGMENT] TO [anna]");
  EXPECT_EQ(GrantSelectStatement(dtOracle, "GSSEGMENT", "anna"), "GRANT SELECT ON \"GSSEGMENT\" TO \"ANNA\"");
  // Names typed into log-ins, projects and options cannot carry SQL.
  for (const char* bad : {"x; DROP TABLE GSUSER", "a\"b", "sales.x", "", "1abc", "a]b"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(WorkingSchemaStatement(dtOracle, bad), GsDBException);
    EXPECT_THROW(CreateSchemaStatement(bad), GsDBException);
    EXPECT_THROW(GrantSelectStatement(dtADO, "GSSEGMENT", bad), GsDBException);
  }
  // 31 letters are one past the limit, so the name is refused for its length alone; its characters
  // are valid.
  EXPECT_THROW(WorkingSchemaStatement(dtOracle, std::string(31, 'A')), GsDBException) << "Oracle's 30 bytes";
}

TEST(ServerSqlTexts, SqlServerIdsComeFromTheInsertingStatement) {
  // OUTPUT must stand between the column list and VALUES. It makes the insert itself return the
  // new ID as a row, with no second query that another session could come between.
  EXPECT_EQ(SqlServerInsertReturningId("GSSEGMENT", "DATA, LANGID", "?, ?"),
            "INSERT INTO [GSSEGMENT] (DATA, LANGID) OUTPUT INSERTED.ID VALUES (?, ?)");
  EXPECT_EQ(SqlServerFastFirstRow("SELECT * FROM GSSTEM WHERE DATA=:DATA"),
            "SELECT * FROM GSSTEM WHERE DATA=:DATA OPTION (FAST 1)");
  EXPECT_EQ(OracleSystemTablesQuery(),
            "SELECT TABLE_NAME, TABLESPACE_NAME FROM SYS.ALL_ALL_TABLES WHERE TABLESPACE_NAME = 'SYSTEM'");
}

TEST(ServerSqlTexts, EnginesWithoutAClientReportThemselvesNotAvailable) {
  for (TGsDatabaseType type : {dtOracle, dtDB2}) {
    SCOPED_TRACE(int(type));
    TGsDatabase db(type, "", u"orcl", u"dbhost", u"scott", u"tiger", u"", false);
    try {
      db.Connect(nullptr);
      // FAIL returns from the test rather than throwing, so the catch below cannot swallow it.
      FAIL();
    } catch (const GsDBException& e) {
      EXPECT_NE(std::string(e.what()).find("not available"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace gs
