/*
 * Checks small helpers around the translation memory: hotkey markers, the time-left estimate,
 * lists and searches, the file kinds for import and export, and the listing of ODBC data sources.
 * The tests are independent, and most call a helper directly and compare its answer with fixed
 * values. The time test replaces the clock with a local variable, so it needs no waiting. The ODBC
 * tests are skipped without the driver manager, and the fixture's sources are listed in a child
 * process whose output comes back through a pipe.
 */
#include "tm/engine/tm_common.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "foundation/debug_log.h"
#include "platform/odbc_library.h"
#include "db/database.h"
#include "db/odbc_sources.h"
#include "tm/engine/import_items.h"

namespace gs {
namespace {

// A marker is an ampersand before a character other than a space or another ampersand. A bracketed
// one goes with its brackets, so "Save (&S)" keeps its trailing space, while "&&" stays as it is.
TEST(Hotkeys, StripAndInsert) {
  struct Case {
    const char16_t* text;
    const char16_t* stripped;
    WideChar hotkey;
  } cases[] = {
      {u"&File", u"File", u'F'},
      {u"Save (&S)", u"Save ", u'S'},
      {u"Fish && Chips", u"Fish && Chips", 0},
      {u"Sav&e", u"Save", u'e'},
      {u"&", u"&", 0},
      {u"& space", u"& space", 0},
      {u"&a&b", u"ab", u'b'},  // the last marker wins
      {u"(&", u"(&", 0},
  };
  for (const Case& c : cases) {
    // Starts as '?', so the cases without a hotkey prove that StripHotkey sets 0 itself.
    WideChar hotkey = u'?';
    EXPECT_EQ(StripHotkey(c.text, hotkey), c.stripped);
    EXPECT_EQ(hotkey, c.hotkey);
  }
  // The first matching letter gets the marker; a letter that is not in the text is appended in
  // brackets.
  EXPECT_EQ(InsertHotkey(u"File", u'i'), u"F&ile");
  EXPECT_EQ(InsertHotkey(u"File", u'x'), u"File(&x)");
  EXPECT_EQ(InsertHotkey(u"File", u'f'), u"File(&f)");  // case-sensitive
}

TEST(TimeLeft, SamplesAndEstimate) {
  // Time is counted in days, so seconds are divided by 86400. The clock reads this variable by
  // reference, and changing it moves the time on.
  double now = 0.5;
  TETL etl;
  etl.Clock = [&] { return now; };
  EXPECT_EQ(etl.SampleCount(), 4);
  EXPECT_FALSE(etl.IsRunning());
  EXPECT_EQ(etl.GetText(), u"");
  etl.Start();
  EXPECT_TRUE(etl.IsRunning());
  now += 0.5 / 86400;  // under a second: no sample
  etl.Update(1000, 10);
  EXPECT_FALSE(etl.Changed());
  // 900 of 1000 remain, which takes 90 s at 10 per second. The three empty samples lower the mean
  // to 2.5 per second, hence 360 s, shown as six minutes.
  now = 0.5 + 10.0 / 86400;  // 10 s, 100 done: 10 per second
  etl.Update(1000, 100);
  EXPECT_TRUE(etl.Changed());
  // One sample of four: the mean is a quarter of the rate, so 90 s becomes 360 s.
  EXPECT_NEAR(etl.GetEstimate() * 86400, 360, 1e-6);
  EXPECT_FALSE(etl.Changed());
  EXPECT_EQ(etl.GetText(), u"Time left: 00:06:00");
  // With a single sample nothing dilutes the rate: 800 left at 10 per second is 80 s.
  etl.SetSampleCount(1);
  now += 10.0 / 86400;
  etl.Update(1000, 200);
  EXPECT_NEAR(etl.GetEstimate() * 86400, 80, 1e-6);
}

TEST(DataSetList, FindsByNameIgnoringCaseAndKeepsTheFirst) {
  TGsDatabase db;
  TTmDataSetList list;
  EXPECT_EQ(list.Find("GSSEGMENT"), nullptr);
  auto first = db.CreateTableDataSet("GSSEGMENT", false);
  // Taken before the move, which leaves first empty; it later shows that the list still holds this
  // object and not the second one.
  TGsTableDataSet* kept = first.get();
  list.Add("GSSEGMENT", std::move(first));
  list.Add("gssegment", db.CreateTableDataSet("GSSEGMENT", true));  // ignored, freed
  list.Add("GSSTEM", db.CreateTableDataSet("GSSTEM", false));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Find("GsSegment"), kept);
  EXPECT_EQ(list.Find("GSSTEM")->TableName(), "GSSTEM");
}

TEST(BinarySearch, PackedArrays) {
  const std::uint32_t values[] = {2, 4, 8, 16, 32};
  for (std::uint32_t key : {2u, 4u, 8u, 16u, 32u}) {
    // The second argument is the index of the last element, not the count: 4 for five values. The
    // keys that must miss lie below, between and above the values.
    const void* hit = BinarySearch(values, 4, &key, nullptr, sizeof(std::uint32_t));
    ASSERT_NE(hit, nullptr) << key;
    EXPECT_EQ(*static_cast<const std::uint32_t*>(hit), key);
  }
  for (std::uint32_t key : {1u, 3u, 33u}) EXPECT_EQ(BinarySearch(values, 4, &key, nullptr, 4), nullptr) << key;
  const char16_t letters[] = {u'a', u'c', u'e'};
  const char16_t key = u'e';
  // The comparer gets the key first and the element second, and answers by sign. Both characters
  // are widened to int, so the difference can be negative.
  auto cmp = [](const void* k, const void* e) {
    return *static_cast<const char16_t*>(k) - *static_cast<const char16_t*>(e);
  };
  EXPECT_EQ(BinarySearch(letters, 2, &key, cmp, sizeof(char16_t)), &letters[2]);
}

TEST(SortedList, OrderAndDuplicates) {
  TBinarySortedIntegerList list;
  for (int v : {5, 1, 9, 3}) list.Add(v);
  std::vector<int> got;
  for (int i = 0; i < list.Count(); ++i) got.push_back(list.Value(i));
  EXPECT_EQ(got, (std::vector<int>{1, 3, 5, 9}));
  EXPECT_EQ(list.IndexOf(9), 3);
  EXPECT_EQ(list.IndexOf(4), -1);
  // The insert position lies behind an equal item: 9 is at index 3, so the answer is 4. Add still
  // refuses the duplicate 3 with an assertion.
  EXPECT_EQ(list.InsertPosition(9), 4);
  EXPECT_THROW(list.Add(3), EAssertionFailed);
  TBinarySortedList::Item found = 0;
  EXPECT_THROW(list.Find(found), EAssertionFailed);
  // Find takes its key from SearchItem and asserts unless HasSearchItem is set, so both are
  // assigned before the call.
  list.SearchItem = 5;
  list.HasSearchItem = true;
  EXPECT_TRUE(list.Find(found));
  EXPECT_EQ(found, 5u);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(StatusNames, Tables) {
  EXPECT_EQ(TmStatusName(tmsQA), u"QAed");
  EXPECT_EQ(TmActiveName(true), u"Enabled");
}

TEST(ImportItems, KindsOfFileNames) {
  int kind = -1;
  EXPECT_TRUE(FindImportItemKind("memory.TMX", 0, kind));
  EXPECT_EQ(kind, 3);
  EXPECT_TRUE(FindExportItemKind("memory.TMX", 0, kind));
  EXPECT_EQ(kind, 3);
  EXPECT_TRUE(FindImportItemKind("list.csv", 0, kind));
  EXPECT_EQ(kind, 4);
  EXPECT_FALSE(FindExportItemKind("list.csv", 0, kind));
  EXPECT_FALSE(FindImportItemKind("notes.txt", kScopeTm, kind));
  EXPECT_FALSE(FindExportItemKind("notes.txt", kScopeTm, kind));
  EXPECT_FALSE(FindImportItemKind("README", 0, kind));
  // Without a kind for the name in the given scope, the second argument comes back: "README" gives
  // 2, and so does "a.xml" in the project scope, while the memory scope knows it as kind 8.
  EXPECT_EQ(ImportItemKindOf("README", 2, 0), 2);
  EXPECT_EQ(ImportItemKindOf("a.xml", 2, kScopeProject), 2);
  EXPECT_EQ(ImportItemKindOf("a.xml", 2, kScopeTm), 8);
  EXPECT_EQ(LoadResString(*ImportItemData(7).Caption), u"XML Localization Interchange File Format (XLIFF)");
}

// The driver manager keeps the configuration it first read for the life of
// the process: sources read from the fixture's files are read in a child of
// their own, so the tests after them still find the system's drivers. The
// child writes each source as "name|description" on a line.
std::string SourcesOfTheFixture(const std::string& odbcIni, const std::string& sysDir) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // Set in the child only and before the environment object is made, so the driver manager reads
    // the fixture's files and the parent's variables stay as they were.
    setenv("ODBCINI", odbcIni.c_str(), 1);
    setenv("ODBCSYSINI", sysDir.c_str(), 1);
    std::string out;
    {
      const TODBCEnvironment env;
      for (int i = 0; i < env.Count(); ++i) out += env.Items(i).Name + "|" + env.Items(i).Description + "\n";
    }
    // The child leaves through _exit, which neither flushes the output buffers inherited from the
    // parent nor runs its exit handlers, so test output is not printed twice.
    const bool written = ::write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[4096];
  // Reading ends when no write end is open, which is why the parent has closed its own. It reads
  // before waiting, so a child blocked on a full pipe can still finish.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A failure comes back as text, so even the test that expects an empty list can tell it from
  // success.
  if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed";
  return text;
}

TEST(OdbcSources, ListsTheDataSourcesOfTheFixture) {
  if (!LoadOdbcLibrary()) GTEST_SKIP() << "the ODBC driver manager (libodbc) is not installed";
  const std::string fixtures = GS_FIXTURES_DIR "/odbc";
  EXPECT_EQ(SourcesOfTheFixture(fixtures + "/odbc.ini", fixtures + "/sys"),
            "Glossant Terms|/nonexistent/libfixture.so\nSecond Source|/nonexistent/libfixture.so\n");
}

TEST(OdbcSources, NoDataSourcesIsAnEmptyList) {
  if (!LoadOdbcLibrary()) GTEST_SKIP() << "the ODBC driver manager (libodbc) is not installed";
  const std::string fixtures = GS_FIXTURES_DIR "/odbc";
  EXPECT_EQ(SourcesOfTheFixture(fixtures + "/sys/odbc.ini", fixtures + "/sys"), "");
  std::vector<std::pair<std::string, int>> list;
  // The provider kinds are passed as a bit mask, here with the bit of pkBDE alone.
  ListDataSources(list, 1u << pkBDE, 7);  // no BDE here: nothing
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace gs
