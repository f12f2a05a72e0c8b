// The ODBC provider: connection-string quoting, the driver check, and a
// memory's rows through the MariaDB ODBC driver.
#include <gtest/gtest.h>

#include "platform/unicode.h"
#include "db/database.h"
#include "db/odbc_provider.h"
#include "tm/tm_engines.h"

namespace gs {
namespace {

// Each value goes into a connection string after an equals sign, so a separator, brace or leading
// space in it must not be read as syntax. A plain value stays bare. The others are wrapped in
// braces with each closing brace doubled, so a}b becomes {a}}b}, while an opening brace inside is
// left as it is. An empty value becomes {}.
TEST(OdbcConnectionString, ValuesAreQuotedSoTheyCannotAddAttributes) {
  struct Case {
    const char* value;
    const char* quoted;
  } cases[] = {
      {"secret", "secret"},
      {"pw;DATABASE=other", "{pw;DATABASE=other}"},
      {"a}b", "{a}}b}"},
      {"{x}", "{{x}}}"},
      {" lead", "{ lead}"},
      {"", "{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The second check writes the key as PWD and asks for pwd, so the lookup must ignore case, and
    // the UID after it shows that reading stops at the closing brace.
    EXPECT_EQ(OdbcQuoteValue(c.value), c.quoted);
    // Read back from a string, the value is what was quoted.
    EXPECT_EQ(OdbcConnectionValue(std::string("DRIVER=x;PWD=") + OdbcQuoteValue(c.value) + ";UID=u", "pwd"),
              c.value);
  }
  // The password holds both a separator and a closing brace. Its brace is doubled and the wrapping
  // one follows, which gives the three at the end. The DSN inside the braces is then part of the
  // value, and the lookup still answers sales.
  TGsOdbcProvider p(dtADO, "", u"DSN=sales;", u"", u"anna", u"p;DSN=evil}", u"");
  EXPECT_EQ(p.ConnectionString(), "DSN=sales;UID=anna;PWD={p;DSN=evil}}}");
  EXPECT_EQ(OdbcConnectionValue(p.ConnectionString(), "DSN"), "sales");
}

TEST(OdbcConnectionString, OnlyListedDriversAreAccepted) {
  TGsOdbcProvider access(dtADO, "", u"Driver={Microsoft Access Driver (*.mdb)};DBQ=x.mdb", u"", u"", u"", u"");
  EXPECT_NO_THROW(access.CheckDriver());
  TGsOdbcProvider maria(dtADO, "", u"DRIVER={MariaDB Unicode};SERVER=h", u"", u"", u"", u"");
  EXPECT_NO_THROW(maria.CheckDriver());
  TGsOdbcProvider sheet(dtADO, "", u"Driver={Microsoft Excel Driver (*.xls)};DBQ=x.xls", u"", u"", u"", u"");
  // The message is compared as well as the type, hence the try block. FAIL leaves the test if
  // nothing was thrown.
  try {
    sheet.CheckDriver();
    FAIL();
  } catch (const GsDBException& e) {
    EXPECT_EQ(std::string(e.what()),
              "The ODBC driver 'Microsoft Excel Driver (*.xls)' is currently not supported. Please use the native "
              "drivers.");
  }
  // With no driver in the string the check has to go through the data source name, so this case
  // needs a machine where that name is not configured.
  TGsOdbcProvider unknown(dtADO, "", u"DSN=nosuchsource42", u"", u"", u"", u"");
  try {
    unknown.CheckDriver();
    FAIL();
  } catch (const GsDBException& e) {
    EXPECT_EQ(std::string(e.what()), "Could not find the data source name 'nosuchsource42'");
  }
}

TEST(OdbcProvider, RowsRoundTripThroughTheMariaDbDriver) {
  std::string why;
  auto db = tm_test::EngineDatabase("MariaDbOdbc", "", &why);
  if (!db) GTEST_SKIP() << why;
  ASSERT_TRUE(db->Open());
  EXPECT_EQ(db->GetDBMSName(), u"MariaDB");
  // Writers meeting on a unique index read the row that won.
  auto level = db->CreateQuery("SELECT @@tx_isolation", true);
  level->Open();
  EXPECT_EQ(level->Field(0).AsString(), "READ-COMMITTED");
  level.reset();
  db->BeginTable("GSTESTROWS", nullptr);
  db->AddField("ID", ftInteger, 0, true);
  db->AddField("DATA", ftString, 200, false);
  db->AddPrimaryKey({"ID"});
  db->EndTable();
  db->CreateTable();
  // A trailing backslash, a quote, a character that takes two UTF-16 units, and a text far over
  // the column's length. The last is cut to 200 below, the size given to DATA.
  const WideString texts[] = {u"abc\\", u"It's", Utf8ToWide("\xF0\x9F\x98\x80"), WideString(5000, u'x')};
  auto insert = db->CreateQuery("INSERT INTO GSTESTROWS (ID, DATA) VALUES (:ID, :DATA)", true);
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    insert->Param(0).Value = TGsValue::Integer(db->Provider().NewId("GSTESTROWS"));
    insert->Param(1).Value = TGsValue::Wide(texts[i].substr(0, 200));
    insert->ExecSQL();
  }
  auto select = db->CreateQuery("SELECT ID FROM GSTESTROWS WHERE DATA=:DATA", true);
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    select->Param(0).Value = TGsValue::Wide(texts[i].substr(0, 200));
    select->Open();
    ASSERT_FALSE(select->Eof()) << i;
    // The ids came from NewId on a new table, so the test counts on them starting at 0 and rising
    // by one.
    EXPECT_EQ(select->Field(0).AsInteger(), static_cast<std::int64_t>(i));
    select->Close();
  }
}

}  // namespace
}  // namespace gs
