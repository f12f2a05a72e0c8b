// The copy of a database per language, on a real table: distro-info-data's
// Debian releases imported with the sqlite3 tool. A scan leaves the user's
// file as it was (its header, its journal mode); a German copy holds the
// translations where there are some and, by the incomplete-row setting, the
// native text, an empty text or the record as it was everywhere else.
#include <gtest/gtest.h>

#include <filesystem>

#include "database_test_support.h"
#include "tools/test_files.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

const char kDebianCsv[] = "/usr/share/distro-info/debian.csv";

class DatabaseCopyOfARealTable : public DatabaseTargetTest {
 protected:
  void SetUp() override {
    DatabaseTargetTest::SetUp();
    if (IsSkipped()) return;
    if (!fs::exists(kDebianCsv)) GTEST_SKIP() << kDebianCsv << " is missing (package distro-info-data)";
    Sql("CREATE TABLE releases(version TEXT, codename TEXT, series TEXT PRIMARY KEY, created TEXT, "
        "release TEXT, eol TEXT, eol_lts TEXT, eol_elts TEXT);");
    const TProcessResult r = ExecuteProcess(
        "sqlite3", {"-batch", DbFile(DbFolder()), ".import --csv --skip 1 " + std::string(kDebianCsv) + " releases"},
        {}, rpWait, true);
    ASSERT_EQ(r.exitCode, 0) << r.standardError;
    natives_ = Sql("SELECT series, codename FROM releases ORDER BY series;");
    count_ = std::stoi(Sql("SELECT count(*) FROM releases;"));
    ASSERT_GT(count_, 20);
  }
  TDatabaseTarget* AddReleases() {
    return AddTarget({Table(u"releases", dmDatabaseCopy, {Field(u"codename")})});
  }
  std::string Header() const { return testing_tools::ReadFileBytes(DbFile(DbFolder())).substr(0, 100); }

  std::string natives_;
  int count_ = 0;
};

TEST_F(DatabaseCopyOfARealTable, ScanLeavesTheFileAsItWas) {
  const std::string header = Header();
  ASSERT_EQ(Sql("PRAGMA journal_mode;"), "delete\n");
  TDatabaseTarget* target = AddReleases();
  Scan();
  EXPECT_EQ(task.GetErrors(), 0) << Log();
  EXPECT_EQ(FieldNode(*target, u"releases", u"codename")->LinkCount(), count_);
  // Bytes 18 and 19 say rollback journal (1) or write-ahead log (2); the
  // change counter after them moves with every write.
  EXPECT_TRUE(Header() == header) << "the header changed";
  EXPECT_FALSE(fs::exists(DbFile(DbFolder()) + "-wal"));
  EXPECT_EQ(Sql("PRAGMA journal_mode;"), "delete\n");
}

TEST_F(DatabaseCopyOfARealTable, RowsWithoutATranslationFollowTheIncompleteRowSetting) {
  TDatabaseTarget* target = AddReleases();
  Scan();
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  Translate(Link(*target, u"releases", u"codename", u"bookworm"), u"Bücherwurm");
  const std::string copy = Path("de/shop");
  auto copied = [&] { return Sql("SELECT series, codename FROM releases ORDER BY series;", copy); };
  std::string translated = natives_;
  translated.replace(translated.find("bookworm|Bookworm"), 17, "bookworm|Bücherwurm");

  // 0: the native text.
  Build();
  EXPECT_EQ(copied(), translated) << Log();
  EXPECT_EQ(Sql("SELECT series, codename FROM releases ORDER BY series;"), natives_);

  // 1: an empty text.
  target->SetIncompleteRowAction(1);
  Build();
  EXPECT_EQ(Sql("SELECT count(*) FROM releases WHERE codename='';", copy), std::to_string(count_ - 1) + "\n");
  EXPECT_EQ(Sql("SELECT codename FROM releases WHERE series='bookworm';", copy), "Bücherwurm\n");

  // 2: the record as the copy has it, counted as skipped.
  target->SetIncompleteRowAction(2);
  Build();
  EXPECT_EQ(copied(), translated) << Log();
  EXPECT_TRUE(LogHas(std::to_string(count_ - 1) + " rows skipped because incomplete")) << Log();
}

}  // namespace
}  // namespace gs::testing
