// The statistics report over a real memory: the engine answers the
// report's counts through its database.
#include "exchange/reports/tm_statistics_memory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "report_test_support.h"
#include "foundation/language_tables.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/bridge/engine_memory.h"
#include "tools/event_waits.h"
#include "tools/test_files.h"

namespace gs::testing {
namespace {

// Builds a real memory in a fresh directory with one document, setup.gpr, and three translations:
// Open and Close into de_DE, and Close into fr. That makes two distinct native segments, the
// numbers the test expects to find in the report.
class EngineStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    dir_ = testing_tools::MakeUniqueTestDir("tm-statistics-");
    InitLocaleNames();
    auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(Path("tm")), u"", u"", u"", u"", false);
    memory_ = std::make_unique<TEngineTranslationMemory>(std::move(db), tmoFuzzy, false);
    memory_->Open(true, false);
    memory_->BeginDocument("setup.gpr", "en");
    memory_->AddTranslation(u"Open", "en", tsReady, "de_DE", u"Öffnen");
    memory_->AddTranslation(u"Close", "en", tsQAed, "de_DE", u"Schließen");
    memory_->AddTranslation(u"Close", "en", tsTranslated, "fr", u"Fermer");
    memory_->EndDocument();
    auto& engine = dynamic_cast<TTmTranslationMemory&>(*memory_->Engine());
    // The engine may still be mapping after EndDocument. Waiting here keeps the report from
    // counting while that work goes on.
    testing_tools::WaitUntil([&] { return !engine.IsMapping(); });
  }
  void TearDown() override {
    // Closed before the directory is removed, as the database keeps its files there.
    memory_->Close();
    SetUserInterface(nullptr);
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  TScriptedUserInterface ui_;
  std::filesystem::path dir_;
  std::unique_ptr<TEngineTranslationMemory> memory_;
};

TEST_F(EngineStatisticsTest, TheReportCountsTheMemorysSegments) {
  // The view works on the engine of the open memory, so it must not be used after TearDown has
  // closed it.
  TEngineStatisticsMemory view(*memory_->Engine());
  EXPECT_EQ(view.GetDatabaseTypeName(), u"DBISAM");
  EXPECT_EQ(view.GetUserName(), u"glossant");
  TTmStatistics report(view);
  report.SaveToFile(Path("tm.xml"));
  TGsXmlFile xml;
  ASSERT_TRUE(xml.LoadFromFile(Path("tm.xml")));
  TGsXmlTag* top = FindElement(xml.Root, u"gsstatistics");
  ASSERT_NE(top, nullptr);
  std::vector<TGsXmlTag*> languages = Elements(FindElement(top, u"languages"), u"item");
  ASSERT_EQ(languages.size(), 3u);
  // Keyed by locale, so the checks do not depend on the order in which the report lists the
  // languages.
  std::map<std::string, std::pair<std::string, std::string>> counts;
  for (TGsXmlTag* l : languages) counts[Attr(l, u"locale")] = {Attr(l, u"natives"), Attr(l, u"translations")};
  // Close was added twice, once per target language, but it is one native segment: 2 and not 3.
  EXPECT_EQ(counts["en"], std::make_pair(std::string("2"), std::string("0")));
  EXPECT_EQ(counts["de_DE"], std::make_pair(std::string("0"), std::string("2")));
  EXPECT_EQ(counts["fr"], std::make_pair(std::string("0"), std::string("1")));
  std::vector<TGsXmlTag*> documents = Elements(FindElement(top, u"documents"), u"item");
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(Attr(documents[0], u"name"), "setup.gpr");
  // The same two segments, counted this time within the document.
  EXPECT_EQ(Attr(FindElement(documents[0], u"segments"), u"natives"), "2");
  for (TGsXmlTag* target : Elements(documents[0], u"targetlanguage")) {
    SCOPED_TRACE(Attr(target, u"locale"));
    if (Attr(target, u"locale") == "de_DE") {
      // Open was added as tsReady and Close as tsQAed, and each status has a count of its own, so
      // both are 1.
      EXPECT_EQ(Attr(target, u"ready"), "1");
      EXPECT_EQ(Attr(target, u"qa"), "1");
    } else {
      // The remaining language is French, whose only entry was added as tsTranslated.
      EXPECT_EQ(Attr(target, u"translated"), "1");
    }
  }
  ASSERT_EQ(Elements(FindElement(top, u"users"), u"item").size(), 1u);
}

}  // namespace
}  // namespace gs::testing
