/*
 * Saves the translation memory statistics from the in-memory double, reads the file back and
 * compares its attributes with figures worked out by hand from FillMemory. The first test covers
 * order, counts and the prepared statements. The others change one thing each: a memory that
 * refuses to count, and a progress callback that stops the run. Every test gets a fresh memory, so
 * it may alter the lists or switches before it writes.
 */
#include "exchange/reports/report_tm_statistics.h"

#include <gtest/gtest.h>

#include "foundation/language_tables.h"
#include "report_test_support.h"

namespace gs::testing {
namespace {

class TmStatisticsTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    InitLocaleNames();
    FillMemory(memory);
  }
  // Saves and parses in one step. The tags returned belong to the member xml, which the next Write
  // loads again, so tags from an earlier call must be looked up anew.
  TGsXmlTag* Write(TTmStatistics& report) {
    report.SaveToFile(Path("tm.xml"));
    EXPECT_TRUE(xml.LoadFromFile(Path("tm.xml")));
    return xml.Root;
  }
  TFakeStatisticsMemory memory;
  TGsXmlFile xml;
};

TEST_F(TmStatisticsTest, LanguagesDocumentsAndUsersAreSortedAndCounted) {
  TTmStatistics report(memory);
  report.Legend = true;
  TGsXmlTag* root = Write(report);
  TGsXmlTag* top = FindElement(root, u"gsstatistics");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(Attr(top, u"type"), "tmstatistics");
  EXPECT_EQ(Attr(top, u"title"), "Glossant Translation Memory statistics");
  TGsXmlTag* tm = FindElement(top, u"tm");
  EXPECT_EQ(Attr(tm, u"type"), "SQLite");
  EXPECT_EQ(Attr(tm, u"location"), "/data/memory.db");
  EXPECT_EQ(Attr(tm, u"options"), "<none>");  // an empty text is left out
  EXPECT_EQ(Attr(FindElement(top, u"options"), u"legend"), "1");
  // One step for each language, user and document.
  EXPECT_EQ(report.GetTotalSteps(), 3 + 3 + 2);

  std::vector<TGsXmlTag*> languages = Elements(FindElement(top, u"languages"), u"item");
  ASSERT_EQ(languages.size(), 3u);
  EXPECT_EQ(Attr(languages[0], u"locale"), "de_DE");
  EXPECT_EQ(Attr(languages[1], u"locale"), "en");
  EXPECT_EQ(Attr(languages[2], u"locale"), "xx_YY");
  EXPECT_EQ(Attr(languages[2], u"name"), "xx_YY (User defined)");
  EXPECT_EQ(Attr(languages[0], u"name"), "German (Germany)");
  EXPECT_EQ(Attr(languages[1], u"name"), "English");
  EXPECT_EQ(Attr(languages[0], u"natives"), "0");
  // Six of these German segments are linked to a document and one to none, so the figure comes
  // from the memory as a whole and not from the documents.
  EXPECT_EQ(Attr(languages[0], u"translations"), "7");
  EXPECT_EQ(Attr(languages[1], u"natives"), "2");

  std::vector<TGsXmlTag*> documents = Elements(FindElement(top, u"documents"), u"item");
  ASSERT_EQ(documents.size(), 2u);
  // "editor" sorts before "Setup" when case is ignored; its native language
  // and author are unknown, so those attributes are left out, but its
  // description is written even when empty.
  EXPECT_EQ(Attr(documents[0], u"name"), "editor");
  EXPECT_EQ(Attr(documents[0], u"native"), "<none>");
  EXPECT_EQ(Attr(documents[0], u"author"), "<none>");
  EXPECT_EQ(Attr(documents[0], u"description"), "");
  EXPECT_EQ(Attr(FindElement(documents[0], u"segments"), u"natives"), "0");
  std::vector<TGsXmlTag*> targets = Elements(documents[0], u"targetlanguage");
  // The memory has three languages, but only German has segments in this document, and only German
  // gets an element.
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(Attr(targets[0], u"locale"), "de_DE");
  // All three segments of this document have status 0, which is reported as invalid.
  EXPECT_EQ(Attr(targets[0], u"invalid"), "3");
  EXPECT_EQ(Attr(targets[0], u"ready"), "0");
  EXPECT_EQ(Attr(documents[1], u"name"), "Setup");
  EXPECT_EQ(Attr(documents[1], u"native"), "en");
  EXPECT_EQ(Attr(documents[1], u"author"), "anna");
  EXPECT_EQ(Attr(documents[1], u"description"), "the installer");
  // The expected text is formatted by the report's own function, so the check does not depend on
  // how a short date looks.
  EXPECT_EQ(Attr(documents[1], u"created"), WideToUtf8(TXmlReport::ShortDate(EncodeDate(2026, 3, 4))));
  EXPECT_EQ(Attr(FindElement(documents[1], u"segments"), u"natives"), "2");
  targets = Elements(documents[1], u"targetlanguage");
  // English is this document's native language and is not listed among its targets, though it has
  // two segments here.
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(Attr(targets[0], u"invalid"), "0");
  // The German segments have the statuses 1, 3 and 3: one translated, none in QA and two ready.
  EXPECT_EQ(Attr(targets[0], u"translated"), "1");
  EXPECT_EQ(Attr(targets[0], u"qa"), "0");
  EXPECT_EQ(Attr(targets[0], u"ready"), "2");
  // Two statements, prepared once for the whole report, with named
  // parameters in place of values.
  EXPECT_EQ(memory.Prepared,
            (std::vector<std::string>{
                "SELECT COUNT(GSSEGMENT.ID) FROM GSSEGMENT, GSSEGMENTLINK WHERE GSSEGMENTLINK.DOCUMENTID=:DOCUMENTID "
                "AND GSSEGMENT.ID=GSSEGMENTLINK.SEGMENTID AND GSSEGMENT.LANGID=:LANGID",
                "SELECT COUNT(GSSEGMENT.ID) FROM GSSEGMENT, GSSEGMENTLINK WHERE GSSEGMENTLINK.DOCUMENTID=:DOCUMENTID "
                "AND GSSEGMENT.ID=GSSEGMENTLINK.SEGMENTID AND GSSEGMENT.LANGID=:LANGID AND GSSEGMENT.STATUS=:STATUS"}));

  std::vector<TGsXmlTag*> users = Elements(FindElement(top, u"users"), u"item");
  ASSERT_EQ(users.size(), 3u);
  // Names sort without regard to case: admin, anna, Bob. A plain comparison of characters would
  // put Bob first.
  EXPECT_EQ(Attr(users[0], u"name"), "admin");
  EXPECT_EQ(Attr(users[0], u"policy"), "Administrator");
  EXPECT_EQ(Attr(users[1], u"name"), "anna");
  // Policy 47 gives five rights, while Bob's 33 further down gives two and is named read only.
  EXPECT_EQ(Attr(users[1], u"policy"), "Read/Write");
  EXPECT_EQ(Attr(users[1], u"rights"), "Read, Update, Insert, Delete, Map");
  EXPECT_EQ(Attr(users[1], u"segments"), "2");
  EXPECT_EQ(Attr(users[1], u"locked"), "0");
  EXPECT_EQ(Attr(users[2], u"name"), "Bob");
  EXPECT_EQ(Attr(users[2], u"status"), "Disabled");
  EXPECT_EQ(Attr(users[2], u"policy"), "Read only");
  EXPECT_EQ(Attr(users[2], u"rights"), "Read, Map");
  // Bob is the editor of all seven German segments, including the one without a document.
  EXPECT_EQ(Attr(users[2], u"segments"), "7");
  // Two locks of 3 and 4 segments.
  EXPECT_EQ(Attr(users[2], u"locked"), "7");
}

// A refused count must not appear as a number such as -1 or 0, so the attribute is missing
// altogether.
TEST_F(TmStatisticsTest, CountsTheMemoryRefusesAreLeftOut) {
  memory.RefuseCounts = true;
  TTmStatistics report(memory);
  TGsXmlTag* top = FindElement(Write(report), u"gsstatistics");
  TGsXmlTag* language = Elements(FindElement(top, u"languages"), u"item").at(0);
  EXPECT_EQ(Attr(language, u"natives"), "<none>");
  EXPECT_EQ(Attr(language, u"translations"), "<none>");
  // Index 2 is Bob, the only user with locks. Both of his lock counts are refused and add nothing,
  // so the sum is still written, as 0.
  TGsXmlTag* user = Elements(FindElement(top, u"users"), u"item").at(2);
  EXPECT_EQ(Attr(user, u"segments"), "<none>");
  EXPECT_EQ(Attr(user, u"locked"), "0");
}

TEST_F(TmStatisticsTest, ACancelStopsTheSectionAndLeavesTheRestOut) {
  TTmStatistics report(memory);
  std::vector<std::pair<int, int>> steps;
  // Only the address matters: the callback must get back the pointer stored in UserData.
  int marker = 5;
  report.UserData = &marker;
  report.OnProgress = [&](void* data, TTmStatistics& r, int current, int total) {
    EXPECT_EQ(data, &marker);
    EXPECT_EQ(&r, &report);
    steps.emplace_back(current, total);
    // True lets the run go on. Step 1 returns true and step 2 false, so the callback is not called
    // a third time.
    return current < 2;
  };
  TGsXmlTag* top = FindElement(Write(report), u"gsstatistics");
  EXPECT_TRUE(report.IsCancelled());
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 8}, {2, 8}}));
  ASSERT_NE(FindElement(top, u"tm"), nullptr);
  ASSERT_NE(FindElement(top, u"options"), nullptr);
  // The second language is still there, so its item is written even though its step cancelled the
  // run. The sections that follow are not started.
  EXPECT_EQ(Elements(FindElement(top, u"languages"), u"item").size(), 2u);
  EXPECT_EQ(FindElement(top, u"documents"), nullptr);
  EXPECT_EQ(FindElement(top, u"users"), nullptr);
  // Writing again starts over.
  report.OnProgress = nullptr;
  // The same report object is used again, which shows that the cancelled state is reset by a new
  // save. The tag is looked up again because the file was loaded anew.
  top = FindElement(Write(report), u"gsstatistics");
  EXPECT_FALSE(report.IsCancelled());
  EXPECT_NE(FindElement(top, u"users"), nullptr);
}

}  // namespace
}  // namespace gs::testing
