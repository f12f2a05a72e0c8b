// The document-selection dialog: the cells of a document, the checked
// count behind Select All and Clear Selection, and the close that needs a
// document and a status and writes the retrieval options.
#include "memvault/doc_select_dialog.h"

#include <gtest/gtest.h>

#include "memvault/memory_fixture.h"
#include "memvault/memvault_strings.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

// A memory with two documents, loaded through a browser as the main form would hold them. Changes
// to the loaded entries give the second document an unknown author and a description, so the tests
// can compare an ordinary row with an unusual one.
class DocSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    auto a = memory_.Document(u"alpha.rc");
    memory_.Add(*a, u"Open", u"Öffnen", "de");
    auto b = memory_.Document(u"beta.rc");
    memory_.Add(*b, u"Close", u"Schließen", "de");
    browser_.SetMemory(&memory_.Tm());
    browser_.LoadDocumentList();
    browser_.LoadLanguages();
    browser_.LoadUsers();
    // A document by an author the users list lacks.
    browser_.Documents().back().Document->AuthorId = 999;
    browser_.Documents().back().Document->Description = u"a description";
  }
  void TearDown() override { SetUserInterface(nullptr); }

  // Hands over the lists in the order users, languages, documents, so the names for the author and
  // language cells are in place when the document rows arrive.
  void Fill(TTmDocSelectDialog& dialog) {
    dialog.SetUsers(&browser_.Users());
    dialog.SetLanguages(&browser_.Languages());
    dialog.SetDocuments(browser_.Documents());
  }

  TScriptedUserInterface ui_;
  // Declared before browser_ and therefore destroyed after it, since the browser is given a
  // pointer to this memory.
  memvault_test::TMemoryFixture memory_{"memvault-docsel-"};
  TTmBrowser browser_;
};

TEST_F(DocSelectTest, ShowsTheDocumentsWithTheirLanguageAndAuthor) {
  TTmDocSelectDialog dialog;
  Fill(dialog);
  QTreeWidget* tree = dialog.DocumentTree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("alpha.rc"));
  EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral("English"));
  EXPECT_EQ(tree->topLevelItem(0)->text(2), QStringLiteral("glossant"));
  // The content of this column is not fixed by the test, only that the cell is filled.
  EXPECT_FALSE(tree->topLevelItem(0)->text(3).isEmpty());
  EXPECT_EQ(tree->topLevelItem(1)->text(2), QStringLiteral("N/A")) << "an author not among the users";
  // The description is shown as a child row under its document rather than in a column.
  ASSERT_EQ(tree->topLevelItem(1)->childCount(), 1);
  EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("a description"));
  gui_testing::GrabToGallery(dialog, "memvault", "doc_select_dialog");
}

TEST_F(DocSelectTest, TheCheckedCountDrivesSelectAllAndClearSelection) {
  TTmDocSelectDialog dialog;
  Fill(dialog);
  EXPECT_TRUE(dialog.SelectAllButton()->isEnabled());
  EXPECT_FALSE(dialog.ClearSelectionButton()->isEnabled());
  dialog.CheckDocuments({u"beta.rc"});
  EXPECT_EQ(dialog.CheckedCount(), 1);
  // Checks the row in the tree itself, past the dialog's own methods. The count must follow such
  // changes too: beta.rc was checked by name, alpha.rc here, which makes 2 of 2.
  dialog.DocumentTree()->topLevelItem(0)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(dialog.CheckedCount(), 2);
  EXPECT_FALSE(dialog.SelectAllButton()->isEnabled()) << "all checked by hand";
  dialog.DocumentTree()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  EXPECT_TRUE(dialog.SelectAllButton()->isEnabled());
  // beta.rc is still checked at this point, so this call has something to clear and the count
  // falls from 1 to 0.
  dialog.SelectAll(false);
  EXPECT_EQ(dialog.CheckedCount(), 0);
  EXPECT_FALSE(dialog.ClearSelectionButton()->isEnabled());
}

TEST_F(DocSelectTest, OkNeedsADocumentAndAStatusAndWritesTheOptions) {
  TTmDocSelectDialog dialog;
  Fill(dialog);
  // The first value holds one bit for each of the four status checks: 15 is 1 + 2 + 4 + 8, so all
  // four start checked.
  TTmRetrievalOptions options = {15, 0, 0};
  dialog.SetOptions(&options);
  EXPECT_TRUE(dialog.StatusCheck(2)->isChecked());
  EXPECT_FALSE(gui_testing::AcceptDialog(dialog)) << "no document checked";
  // The scripted interface records the message instead of opening a box, so its list tells both
  // that the close was refused and why.
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].message, LoadResString(SDocSelectEmpty));
  dialog.CheckDocuments({u"alpha.rc"});
  // alpha.rc stays checked from the line above, so the missing status is now the only reason left
  // for the refusal.
  for (int i = 0; i < 4; ++i) dialog.StatusCheck(i)->setChecked(false);
  EXPECT_FALSE(gui_testing::AcceptDialog(dialog)) << "no status checked";
  EXPECT_EQ(ui_.shown.size(), 2u);
  dialog.StatusCheck(1)->setChecked(true);
  dialog.StatusCheck(3)->setChecked(true);
  dialog.OtherLockCheck()->setChecked(true);
  dialog.LockCheck()->setChecked(true);
  EXPECT_TRUE(gui_testing::AcceptDialog(dialog));
  // Checks 1 and 3 set bits 1 and 3: 2 + 8 = 10, or 0x0A. The caller's own array is read here, as
  // the dialog writes into the options it was given by pointer.
  EXPECT_EQ(options[0], 0x0A);
  EXPECT_EQ(options[1], 2);
  EXPECT_EQ(options[2], 1);
  std::vector<TTmDocumentEntry> selected;
  // The selection is read after the dialog has closed, and holds just the checked document.
  dialog.GetSelected(selected);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].Name, u"alpha.rc");
}

}  // namespace
}  // namespace gs
