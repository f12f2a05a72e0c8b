// The language editor on an embedded memory: a system locale added to the
// memory at once and refused a second time, a dropped language taking its
// documents, natives and translations along, and the counts of Info.
#include "memvault/language_editor.h"

#include <gtest/gtest.h>

#include <functional>

#include "memvault/memory_fixture.h"
#include "memvault/memvault_strings.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

const TTmLangNode* FindCode(const TTmLangTree& tree, const AnsiString& code) {
  for (const auto& top : tree) {
    if (top->Code == code && top->Children.empty()) return top.get();
    for (const auto& c : top->Children)
      if (c->Code == code) return c.get();
  }
  return nullptr;
}

class LanguageEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    auto doc = memory_.Document(u"setup.rc");
    memory_.Add(*doc, u"Open", u"Ouvrir", "fr_FR");
    memory_.Add(*doc, u"Close", u"Fermer", "fr_FR");
    memory_.Add(*doc, u"Close", u"Schließen", "de");
  }
  void TearDown() override { SetUserInterface(nullptr); }

  TScriptedUserInterface ui_;
  memvault_test::TMemoryFixture memory_{"memvault-lang-"};
};

TEST_F(LanguageEditorTest, AddsASystemLocaleOnceAndDropsALanguageWithItsRows) {
  if (!memvault_test::TMemoryFixture::HasSqlTool()) GTEST_SKIP() << "sqlite3 is not installed";
  TTmEditorLangDialog dialog(&memory_.Tm());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Language Editor"));
  EXPECT_EQ(dialog.OkBtn(), nullptr);
  const std::string before = memory_.Sql("SELECT COUNT(*) FROM GSLANGUAGE");
  // The first locale of a language stands for the bare code; a second
  // one carries its country.
  const TTmLangNode* italian = FindCode(dialog.SystemTree(), "it_CH");
  ASSERT_TRUE(italian);
  EXPECT_TRUE(dialog.CanAddLanguage(italian));
  dialog.AddLanguage(italian);
  EXPECT_TRUE(dialog.LanguagesChanged());
  EXPECT_FALSE(dialog.CanAddLanguage(italian)) << "now present";
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSLANGUAGE WHERE LANG='it' AND COUNTRY='CH'"), "1");
  EXPECT_EQ(std::stoi(memory_.Sql("SELECT COUNT(*) FROM GSLANGUAGE")), std::stoi(before) + 1);
  ASSERT_TRUE(FindCode(dialog.DatabaseTree(), "it_CH"));

  const TTmLangNode* french = FindCode(dialog.DatabaseTree(), "fr_FR");
  ASSERT_TRUE(french);
  dialog.ShowInfo(french);
  EXPECT_EQ(dialog.SegmentValueLabel()->text(), QStringLiteral("2"));
  EXPECT_EQ(dialog.DocumentValueLabel()->text(), QStringLiteral("0"));
  ui_.answers = {false};
  dialog.DropLanguage(french);
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE DATA='Fermer'"), "1") << "No keeps it";
  ui_.answers = {true};
  dialog.DropLanguage(FindCode(dialog.DatabaseTree(), "fr_FR"));
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSLANGUAGE WHERE LANG='fr'"), "0");
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE DATA IN ('Fermer','Ouvrir')"), "0");
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE DATA='Schließen'"), "1") << "other languages stay";
  EXPECT_EQ(FindCode(dialog.DatabaseTree(), "fr_FR"), nullptr);

  // Dropping the native language takes its documents and natives along.
  ui_.answers = {true};
  const TTmLangNode* english = FindCode(dialog.DatabaseTree(), "en");
  ASSERT_TRUE(english);
  dialog.ShowInfo(english);
  EXPECT_EQ(dialog.DocumentValueLabel()->text(), QStringLiteral("1"));
  dialog.DropLanguage(english);
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSDOCUMENT"), "0");
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE NATIVE=1"), "0");
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSSEGMENT"), "0") << "the natives' translations went with them";
  gui_testing::GrabToGallery(dialog, "memvault", "language_editor");
}

TEST_F(LanguageEditorTest, GroupsCarryTheBareCodeTwice) {
  TTmEditorLangDialog dialog(&memory_.Tm());
  const TTmLangNode* german = dialog.FindTopNode(dialog.SystemTree(), "German");
  ASSERT_TRUE(german);
  ASSERT_GE(german->Children.size(), 3u);
  int bare = 0;
  for (const auto& c : german->Children) bare += c->Code == "de";
  EXPECT_EQ(bare, 2) << "one labelled with the first country, one Neutral";
  EXPECT_FALSE(dialog.CanAddLanguage(german)) << "a group is never added";
  // The memory has "de" already: both bare entries are refused.
  for (const auto& c : german->Children)
    if (c->Code == "de") EXPECT_FALSE(dialog.CanAddLanguage(c.get()));
}

}  // namespace
}  // namespace gs
