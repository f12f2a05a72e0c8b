// The block list: its text file (word=count, UTF-8, CR LF, no byte-order
// mark) read back as written, and the dialog's edits reaching the memory
// only on Update.
#include "memvault/block_list_dialog.h"

#include <gtest/gtest.h>

#include "memvault/memory_fixture.h"
#include "platform/exception.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

// Runs the two text conversions alone, without a dialog or a memory. The last row, an empty word
// with the count 0, goes out as "=0" and must come back as a row of its own.
TEST(BlockListTextTest, WritesUtf8LinesWithCrLfAndReadsThemBack) {
  const std::vector<TBlockListRow> rows = {{u"the", 120, 0}, {u"Straße", 3, 1}, {u"", 0, 0}};
  const std::string text = BlockListToText(rows);
  // The literal is split after \x9F because a hex escape takes in every hex digit that follows it,
  // and the "e" of the word is one.
  EXPECT_EQ(text, "the=120\r\nStra\xC3\x9F" "e=3\r\n=0\r\n");
  const std::vector<TBlockListRow> back = BlockListFromText(text);
  ASSERT_EQ(back.size(), 3u);
  for (std::size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].Word, rows[i].Word);
    EXPECT_EQ(back[i].Count, rows[i].Count);
    // The text has no place for State: the rows went in with 0, 1 and 0 and all come back with 1.
    EXPECT_EQ(back[i].State, 1) << "imported rows are new";
  }
}

TEST(BlockListTextTest, ReadsLooseLines) {
  struct Case {
    const char* line;
    const char16_t* word;
    int count;
  } cases[] = {
      {" a word = 7 ", u"a word", 7},
      {"x=y=2", u"x", 0},       // the count's text is "y=2"
      {"42", u"", 42},          // no "=": empty word, the line is the count
      {"word=", u"word", 0},
      {"w=-3\r", u"w", -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto rows = BlockListFromText(c.line);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Word, c.word);
    EXPECT_EQ(rows[0].Count, c.count);
  }
  // Blank lines give no row, while "=0" in the test above gives one with an empty word.
  EXPECT_TRUE(BlockListFromText("\r\n\r\n").empty());
}

// Holds a memory with two English block words. The words are added by language code but the dialog
// takes a language id, so SetUp looks the id up; english_ stays -1 if the language is not found.
class BlockListDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    std::vector<std::unique_ptr<TTmLanguageObject>> languages;
    memory_.Tm().AddBlockWord("en", u"the", 5);
    memory_.Tm().AddBlockWord("en", u"and", 2);
    memory_.Tm().GetLanguages(languages, true);
    for (const auto& l : languages)
      if (l->GetLocaleCode() == "en") english_ = l->Id;
  }
  // The interface is set as a plain pointer to a member, so it is taken back before the fixture is
  // destroyed.
  void TearDown() override { SetUserInterface(nullptr); }

  TScriptedUserInterface ui_;
  memvault_test::TMemoryFixture memory_{"memvault-block-", tmoFuzzy};
  int english_ = -1;
};

TEST_F(BlockListDialogTest, EditsReachTheMemoryOnUpdateOnly) {
  if (!memvault_test::TMemoryFixture::HasSqlTool()) GTEST_SKIP() << "sqlite3 is not installed";
  ASSERT_NE(english_, -1);
  TTmBlockListDialog dialog(&memory_.Tm(), english_);
  ASSERT_EQ(dialog.Rows().size(), 2u);
  EXPECT_EQ(dialog.VT()->headerItem()->text(0), QStringLiteral("Words: 2"));
  EXPECT_FALSE(dialog.UpdateButton()->isEnabled());
  // AddWord appends its row behind the two loaded ones, so the new row has index 2. In NewText
  // column 0 is the word and column 1 the count, given as text.
  dialog.AddWord();
  dialog.NewText(2, 0, u"of");
  dialog.NewText(2, 1, u"9");
  EXPECT_THROW(dialog.NewText(2, 1, u"many"), EConvertError);
  EXPECT_EQ(dialog.Rows()[2].Count, 9) << "a count that is no number leaves the row";
  // Only the letter case: no change.
  int andRow = dialog.Rows()[0].Word == u"and" ? 0 : 1;
  dialog.NewText(andRow, 0, u"AND");
  EXPECT_EQ(dialog.Rows()[static_cast<std::size_t>(andRow)].State, 0);
  // DeleteSelected works on the view's selection, so it is cleared first to leave "the" as the one
  // word deleted. The item is found by its text because the view's order need not be that of
  // Rows().
  dialog.VT()->clearSelection();
  for (int i = 0; i < dialog.VT()->topLevelItemCount(); ++i)
    if (dialog.VT()->topLevelItem(i)->text(0) == QStringLiteral("the")) dialog.VT()->topLevelItem(i)->setSelected(true);
  dialog.DeleteSelected();
  EXPECT_TRUE(dialog.UpdateButton()->isEnabled());
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSBLOCKWORD"), "2") << "nothing stored before Update";
  dialog.UpdateDatabase();
  // Of the two stored words "the" is deleted, "and" keeps its lower case and its count, and the
  // added "of" arrives with 9.
  EXPECT_EQ(memory_.Sql("SELECT DATA || '=' || REF FROM GSBLOCKWORD ORDER BY DATA"), "and=2\nof=9")
      << "the case-only change was not stored";
  EXPECT_FALSE(dialog.Modified());
}

TEST_F(BlockListDialogTest, ExportAndImportRoundTripWithoutTouchingTheMemory) {
  if (!memvault_test::TMemoryFixture::HasSqlTool()) GTEST_SKIP() << "sqlite3 is not installed";
  const std::string file = (memory_.Folder() / "block.txt").string();
  {
    TTmBlockListDialog dialog(&memory_.Tm(), english_);
    dialog.ExportFile(file);
  }
  const std::string bytes = testing_tools::ReadFileBytes(file);
  // Either order of the lines is accepted; the export's order is not part of this test.
  EXPECT_TRUE(bytes == "the=5\r\nand=2\r\n" || bytes == "and=2\r\nthe=5\r\n") << bytes;
  testing_tools::WriteFileBytes(file, "the=7\r\nneu=1\r\n");
  TTmBlockListDialog dialog(&memory_.Tm(), english_);
  dialog.ImportFile(file);
  // The import replaces the dialog's list instead of adding to it: "and" is gone from the rows,
  // yet the update below does not delete it from the memory.
  ASSERT_EQ(dialog.Rows().size(), 2u);
  EXPECT_TRUE(dialog.Modified());
  dialog.UpdateDatabase();
  EXPECT_EQ(memory_.Sql("SELECT DATA || '=' || REF FROM GSBLOCKWORD ORDER BY DATA"), "and=2\nneu=1\nthe=7")
      << "words the file lacks stay in the memory";
  EXPECT_THROW(dialog.ImportFile((memory_.Folder() / "missing.txt").string()), Exception);
  EXPECT_EQ(dialog.Rows().size(), 2u) << "a failed read leaves the list";
}

TEST_F(BlockListDialogTest, SortsWordsWithoutCaseAndCountsAsNumbers) {
  memory_.Tm().AddBlockWord("en", u"Zebra", 10);
  memory_.Tm().AddBlockWord("en", u"apple", 9);
  TTmBlockListDialog dialog(&memory_.Tm(), english_);
  // Reads a column as the view shows it, top to bottom, since sorting is checked on the view and
  // not on Rows().
  auto column = [&](int c) {
    std::vector<std::string> out;
    for (int i = 0; i < dialog.VT()->topLevelItemCount(); ++i)
      out.push_back(dialog.VT()->topLevelItem(i)->text(c).toStdString());
    return out;
  };
  EXPECT_EQ(column(0), (std::vector<std::string>{"and", "apple", "the", "Zebra"}));
  dialog.VTHeaderClick(1);
  // Compared as text, "9" would come first and "10" last in this direction; 10 before 9 shows that
  // the numbers are compared.
  EXPECT_EQ(column(1), (std::vector<std::string>{"10", "9", "5", "2"})) << "the direction reversed, by number";
  dialog.VTHeaderClick(1);
  EXPECT_EQ(column(1), (std::vector<std::string>{"2", "5", "9", "10"}));
  EXPECT_EQ(dialog.Action("BlockListAddAction")->shortcut(), QKeySequence(Qt::Key_Insert));
  EXPECT_EQ(dialog.Action("BlockListDeleteAction")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Del")));
  EXPECT_EQ(dialog.Action("BlockListUpdateAction")->toolTip(), QStringLiteral("Update the changes to the database"));
  // Delete with nothing selected marks nothing.
  dialog.VT()->clearSelection();
  dialog.Action("BlockListDeleteAction")->trigger();
  EXPECT_FALSE(dialog.Modified());
}

}  // namespace
}  // namespace gs
