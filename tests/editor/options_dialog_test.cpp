// The options dialog: its page tree, the Translation page's status mapping,
// the fonts pages (export, sizes with fractions, Unicode names) and the
// Symbian SDK pages the user adds, deletes, renames and marks as default.
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include <filesystem>

#include "editor/options/options_dialog.h"
#include "platform/ui_services.h"
#include "tools/gui_test_support.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing_tools::ReadFileBytes;

// A dialog on options of its own, with questions answered from a script.
class OptionsDialogTest : public ::testing::Test {
 protected:
  // Questions and messages go through one global interface. TearDown clears it while ui still
  // exists, so the pointer does not outlive the object.
  void SetUp() override { SetUserInterface(&ui); }
  void TearDown() override { SetUserInterface(nullptr); }

  // Tests fill options before calling this and read the edited values back with GetOptions.
  TOptionsDialog& Open() {
    dialog = std::make_unique<TOptionsDialog>();
    dialog->SetOptions(options);
    return *dialog;
  }
  // Selects the page's node, which also makes the page if needed, and returns the page as F. The
  // result is null when the page shown is of another type, so callers check it before use. The
  // node check cannot be a fatal assertion, because those work only in functions that return void.
  template <class F>
  F* Show(const std::vector<QString>& path) {
    QTreeWidgetItem* node = dialog->FindNode(path);
    EXPECT_NE(node, nullptr);
    dialog->TreeView()->setCurrentItem(node);
    return dynamic_cast<F*>(dialog->CurrentFrame());
  }
  TSymbianSdk& AddSdk(const char16_t* name) {
    auto sdk = std::make_unique<TSymbianSdk>();
    sdk->Name = name;
    // The reference is taken before the pointer is moved away; moving a unique_ptr leaves the
    // object at its address, so callers can go on setting fields.
    TSymbianSdk& ref = *sdk;
    options.Symbian.Sdks.Add(std::move(sdk));
    return ref;
  }
  // Reads the names from the dialog's tree, whereas SdkNames reads them from the options, so a
  // test can tell edited state from written state.
  std::vector<QString> SdkCaptions() const {
    std::vector<QString> list;
    for (int i = 0; i < dialog->SdksNode()->childCount(); ++i) list.push_back(dialog->SdksNode()->child(i)->text(0));
    return list;
  }
  std::vector<WideString> SdkNames() {
    std::vector<WideString> list;
    for (int i = 0; i < options.Symbian.Sdks.Count(); ++i) list.push_back(options.Symbian.Sdks.GetSdk(i)->Name);
    return list;
  }

  TScriptedUserInterface ui;
  TOptions options;
  // Declared last, so the dialog is destroyed before the options and the interface it was given.
  std::unique_ptr<TOptionsDialog> dialog;
};

TEST_F(OptionsDialogTest, TreeHoldsTheGroupsInOrderAndSymbianStartsWithoutPages) {
  Open();
  QTreeWidget* tree = dialog->TreeView();
  std::vector<QString> groups;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) groups.push_back(tree->topLevelItem(i)->text(0));
  EXPECT_EQ(groups, (std::vector<QString>{"Environment", ".NET", "Database", "Delphi and C++Builder", "Java", "Palm",
                                          "Symbian", "Visual Basic", "Windows", "XLIFF"}));
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 11);
  EXPECT_EQ(dialog->FindNode({"Delphi and C++Builder"})->child(4)->text(0), ".NET fonts");
  // No page is made before one is shown; a group refers to its first page.
  EXPECT_TRUE(dialog->CreatedPages().empty());
  // Group and first page share the same data, so choosing the group shows that page.
  EXPECT_EQ(dialog->DataOf(dialog->FindNode({"Environment"})), dialog->DataOf(dialog->FindNode({"Environment", "Settings"})));
  // Neither the Symbian group nor its SDK node has a page while the list is empty, so selecting
  // them must leave no current frame.
  tree->setCurrentItem(dialog->FindNode({"Symbian"}));
  tree->setCurrentItem(dialog->SdksNode());
  EXPECT_EQ(dialog->CurrentFrame(), nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Options");
}

TEST_F(OptionsDialogTest, NoChangeSwitchesTheStatusOffAndKeepsTheStoredStatus) {
  // Each status is stored as two values: a flag that says whether it is applied, and the status
  // itself. The combo box shows "No change" when the flag is off, whatever status is stored.
  options.Settings.ModifyStatus = tsQAed;
  options.Settings.AutoSelectStatus = true;
  options.Settings.SelectStatus = tsReady;
  Open();
  auto* page = Show<TOptionsEnvironmentTranslationStatusFrame>({"Environment", "Translation"});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->DefaultModifyStatusComboBox->currentText(), "QAed");
  EXPECT_EQ(page->DefaultSelectStatusComboBox->currentText(), "Ready");
  EXPECT_EQ(page->DefaultLoadStatusComboBox->currentText(), "No change");
  EXPECT_EQ(page->DefaultImportStatusComboBox->count(), 6);
  EXPECT_EQ(page->DefaultImportStatusComboBox->currentText(), "Auto translated");

  // Index 0 is "No change". It clears only the flag, so the stored tsQAed survives and can be
  // offered again.
  page->DefaultModifyStatusComboBox->setCurrentIndex(0);
  // Choosing a real status does the reverse of the line above: it sets the flag and stores the
  // status.
  page->DefaultLoadStatusComboBox->setCurrentText("Best guess");
  dialog->GetOptions(options);
  EXPECT_FALSE(options.Settings.AutoModifyStatus);
  EXPECT_EQ(options.Settings.ModifyStatus, tsQAed);
  EXPECT_TRUE(options.Settings.AutoLoadStatus);
  EXPECT_EQ(options.Settings.LoadStatus, tsBestGuess);
  EXPECT_TRUE(options.Settings.AutoSelectStatus);
  EXPECT_EQ(options.Settings.SelectStatus, tsReady);
}

TEST_F(OptionsDialogTest, DefaultButtonOnTheTranslationPageSelectsTheDefaultStatuses) {
  // These three options and the combo box below are moved off their defaults first, so the button
  // has something to reset in each.
  options.Settings.AutoTranslateDuplicates = false;
  options.Settings.AutoClearComment = true;
  options.Settings.AutoSelectStatus = true;
  Open();
  auto* page = Show<TOptionsEnvironmentTranslationStatusFrame>({"Environment", "Translation"});
  ASSERT_NE(page, nullptr);
  page->DefaultModifyStatusComboBox->setCurrentIndex(0);
  dialog->DefaultButton()->click();
  EXPECT_EQ(page->DefaultModifyStatusComboBox->currentText(), "Translated");
  EXPECT_EQ(page->DefaultSelectStatusComboBox->currentText(), "No change");
  EXPECT_EQ(page->DefaultLoadStatusComboBox->currentText(), "No change");
  EXPECT_EQ(page->DefaultImportStatusComboBox->currentText(), "Auto translated");
  EXPECT_FALSE(page->AutoClearCommentCheckBox->isChecked());
  EXPECT_FALSE(page->AutoClearNewStatusCheckBox->isChecked());
  EXPECT_FALSE(page->AutoClearChangedStatusCheckBox->isChecked());
  EXPECT_TRUE(page->AutoTranslateDuplicatesCheckBox->isChecked());
}

TEST_F(OptionsDialogTest, PagesNeverShownWriteNothing) {
  options.Settings.AutoModifyStatus = false;
  options.Settings.ModifyStatus = tsReady;
  Open();
  // Shows an unrelated page, so the dialog has one page to write while the Translation page is
  // never made. Its settings must then stay as stored, and a fonts page that was only looked at
  // must not count as changed.
  Show<TOptionsFontsFrame>({"Windows", "Fonts"});
  dialog->GetOptions(options);
  EXPECT_FALSE(options.Settings.AutoModifyStatus);
  EXPECT_EQ(options.Settings.ModifyStatus, tsReady);
  EXPECT_FALSE(options.Windows.HasChangedFonts());
}

// --- fonts ------------------------------------------------------------------------

TEST_F(OptionsDialogTest, FontRowsAreSortedByScriptNameAndPalmHasAFactorColumn) {
  Open();
  auto* vcl = Show<TOptionsFontsFrame>({"Delphi and C++Builder", "Fonts"});
  ASSERT_NE(vcl, nullptr);
  ASSERT_EQ(vcl->ListView->topLevelItemCount(), 23);
  EXPECT_EQ(vcl->ListView->topLevelItem(0)->text(0), "Arabic");
  EXPECT_EQ(vcl->ListView->topLevelItem(22)->text(0), "Thai");
  // The columns are script, font name and size; Palm adds the factor as a fourth.
  EXPECT_EQ(vcl->ListView->columnCount(), 3);
  EXPECT_EQ(vcl->GetItemName(), "VclFonts");
  auto* palm = Show<TOptionsFontsFrame>({"Palm", "Fonts"});
  ASSERT_NE(palm, nullptr);
  ASSERT_EQ(palm->ListView->columnCount(), 4);
  EXPECT_EQ(palm->ListView->headerItem()->text(3), "Factor");
  for (int i = 0; i < palm->ListView->topLevelItemCount(); ++i) EXPECT_EQ(palm->ListView->topLevelItem(i)->text(3), "1");
  // Both Delphi pages use the same frame class, so the item name is what tells their fonts apart.
  EXPECT_EQ(Show<TOptionsFontsFrame>({"Delphi and C++Builder", ".NET fonts"})->GetItemName(), "NetVclFonts");
}

TEST_F(OptionsDialogTest, FontsExportMatchesTheGoldenItemFile) {
  Open();
  auto* page = Show<TOptionsFontsFrame>({"Windows", "Fonts"});
  ASSERT_NE(page, nullptr);
  // The edits are made in the rows and not written to the options, so the export has to take what
  // the page shows.
  page->RowOfScript(kScriptLatin)->setText(1, "Tahoma");
  page->RowOfScript(kScriptLatin)->setText(2, "9");
  std::string asked;
  const fs::path file = testing_tools::MakeUniqueTestDir("options-fonts") / "WindowsFonts.gsi";
  // Stands in for the file dialog: it records the suggested name and answers with a path in the
  // test folder. It captures local variables by reference, so it must not be called after this
  // test.
  page->AskExportFile = [&](const std::string& name) {
    asked = name;
    return file.string();
  };
  page->ExportButton->click();
  EXPECT_EQ(asked, "WindowsFonts.gsi");
  // Compared byte for byte, so order, spacing and line ends count as well as the values.
  EXPECT_EQ(ReadFileBytes(file), ReadFileBytes(fs::path(GS_FIXTURES_DIR) / "editor" / "windows_fonts.gsi"));
}

TEST_F(OptionsDialogTest, FractionalSizeAndCjkNameSurviveOk) {
  Open();
  auto* page = Show<TOptionsFontsFrame>({"Delphi and C++Builder", "Fonts"});
  ASSERT_NE(page, nullptr);
  const QString cjk = QString::fromUtf8("微软雅黑");
  page->RowOfScript(kScriptChineseSimplified)->setText(1, cjk);
  // A size of 10.5 shows that the fraction is kept both in the stored number and in the text shown
  // again.
  page->RowOfScript(kScriptChineseSimplified)->setText(2, "10.5");
  dialog->GetOptions(options);

  TPurposeFonts stored(fpVcl);
  options.Vcl.LoadFontsInto(stored);
  EXPECT_EQ(stored.GetFont(kScriptChineseSimplified)->Name, FromQString(cjk));
  EXPECT_DOUBLE_EQ(stored.GetFont(kScriptChineseSimplified)->Size, 10.5);

  // And a new dialog shows them again.
  dialog = std::make_unique<TOptionsDialog>();
  dialog->SetOptions(options);
  page = Show<TOptionsFontsFrame>({"Delphi and C++Builder", "Fonts"});
  EXPECT_EQ(page->RowOfScript(kScriptChineseSimplified)->text(1), cjk);
  EXPECT_EQ(page->RowOfScript(kScriptChineseSimplified)->text(2), "10.5");
}

TEST_F(OptionsDialogTest, FontsDefaultAsksAndNoChangesNothing) {
  Open();
  auto* page = Show<TOptionsFontsFrame>({"Visual Basic", "Fonts"});
  ASSERT_NE(page, nullptr);
  // Taken before the edit, as the value that the confirmed reset must bring back.
  const QString defaultName = page->RowOfScript(kScriptGreek)->text(1);
  page->RowOfScript(kScriptGreek)->setText(1, "Arial");
  // The scripted answer is No, so the edited name must survive the button.
  ui.answers = {false};
  dialog->DefaultButton()->click();
  EXPECT_EQ(page->RowOfScript(kScriptGreek)->text(1), "Arial");
  ui.answers = {true};
  dialog->DefaultButton()->click();
  EXPECT_EQ(page->RowOfScript(kScriptGreek)->text(1), defaultName);
  // Both clicks asked, the refused one as well as the confirmed one.
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].kind, "question");
  // Everything back at the defaults: nothing is kept for the file.
  dialog->GetOptions(options);
  EXPECT_FALSE(options.Vb.HasChangedFonts());
}

TEST_F(OptionsDialogTest, FontSizeThatIsNoNumberReadsAsTheDefault) {
  Open();
  auto* page = Show<TOptionsFontsFrame>({"Windows", "Fonts"});
  ASSERT_NE(page, nullptr);
  // The size shown for an untouched row, kept to compare with what a new dialog shows after the
  // bad input.
  const QString shown = page->RowOfScript(kScriptThai)->text(2);
  page->RowOfScript(kScriptThai)->setText(2, "big");
  dialog->GetOptions(options);
  TPurposeFonts stored(fpWindows);
  options.Windows.LoadFontsInto(stored);
  // Text that is no number is stored as size 0, which stands for the default; the new dialog below
  // therefore shows the default size again and not 0.
  EXPECT_EQ(stored.GetFont(kScriptThai)->Size, 0);
  dialog = std::make_unique<TOptionsDialog>();
  dialog->SetOptions(options);
  EXPECT_EQ(Show<TOptionsFontsFrame>({"Windows", "Fonts"})->RowOfScript(kScriptThai)->text(2), shown);
}

// --- Symbian SDKs -----------------------------------------------------------------

TEST_F(OptionsDialogTest, AddNamesUnknownThenUnknown1AndTheFirstBecomesDefault) {
  Open();
  dialog->TreeView()->setCurrentItem(dialog->SdksNode());
  // With the SDK node itself selected there is nothing to delete or export, so only adding is
  // offered.
  dialog->PopupMenuPopup();
  EXPECT_TRUE(dialog->AddMenu->isVisible());
  EXPECT_FALSE(dialog->DeleteMenu->isVisible());
  EXPECT_FALSE(dialog->ExportMenu->isVisible());
  dialog->AddMenuClick();
  // The name "Unknown" is taken by now, so the second page gets the number 1 appended.
  dialog->AddMenuClick();
  EXPECT_EQ(SdkCaptions(), (std::vector<QString>{"Unknown", "Unknown1"}));
  QTreeWidgetItem* first = dialog->SdksNode()->child(0);
  EXPECT_EQ(dialog->DefaultSdkNode(), first);
  // Bold type marks the default SDK in the tree.
  EXPECT_TRUE(first->font(0).bold());
  EXPECT_FALSE(dialog->SdksNode()->child(1)->font(0).bold());
  // The added page is shown, with an empty SDK of that name.
  auto* shown = dynamic_cast<TOptionsSymbianSdkFrame*>(dialog->CurrentFrame());
  ASSERT_NE(shown, nullptr);
  // Adding selects the new page, so after two additions the second one is current, and the menu
  // opened next offers the commands for an SDK.
  EXPECT_EQ(shown->Sdk().Name, u"Unknown1");
  dialog->PopupMenuPopup();
  EXPECT_TRUE(dialog->DeleteMenu->isVisible());
  EXPECT_TRUE(dialog->SetDefaultMenu->isVisible());

  dialog->GetOptions(options);
  EXPECT_EQ(SdkNames(), (std::vector<WideString>{u"Unknown", u"Unknown1"}));
  EXPECT_EQ(options.Symbian.Sdks.DefaultIndex, 0);
}

TEST_F(OptionsDialogTest, DeletingTheDefaultMakesTheFirstRemainingPageTheDefault) {
  AddSdk(u"A");
  AddSdk(u"B");
  AddSdk(u"C");
  // B is the default, so deleting it forces a new choice: A at index 0 becomes the default, while
  // the selection goes to C, which has moved into B's index 1.
  options.Symbian.Sdks.DefaultIndex = 1;
  Open();
  EXPECT_EQ(dialog->DefaultSdkNode(), dialog->SdksNode()->child(1));
  dialog->TreeView()->setCurrentItem(dialog->SdksNode()->child(1));
  // The argument false deletes without a question.
  dialog->DeleteSdkPage(false);
  EXPECT_EQ(SdkCaptions(), (std::vector<QString>{"A", "C"}));
  EXPECT_EQ(dialog->DefaultSdkNode(), dialog->SdksNode()->child(0));
  // The sibling now at the deleted index is selected.
  EXPECT_EQ(dialog->TreeView()->currentItem(), dialog->SdksNode()->child(1));

  // Deleting another page keeps the default.
  dialog->DeleteSdkPage(false);
  EXPECT_EQ(dialog->DefaultSdkNode(), dialog->SdksNode()->child(0));
  dialog->DeleteSdkPage(false);
  EXPECT_EQ(dialog->DefaultSdkNode(), nullptr);
  EXPECT_TRUE(ui.shown.empty()) << "the menu command does not ask";
}

TEST_F(OptionsDialogTest, OkWritesTheSdksInTreeOrderWithTheDefaultPosition) {
  AddSdk(u"A").Version = 2;
  AddSdk(u"B");
  AddSdk(u"C").Device = u"dev";
  // C is the default at index 2. Once B is deleted C stands at index 1, so the index must be taken
  // from the order in the tree and not copied from the old options.
  options.Symbian.Sdks.DefaultIndex = 2;
  Open();
  dialog->TreeView()->setCurrentItem(dialog->SdksNode()->child(1));
  dialog->DeleteSdkPage(false);
  dialog->GetOptions(options);
  EXPECT_EQ(SdkNames(), (std::vector<WideString>{u"A", u"C"}));
  EXPECT_EQ(options.Symbian.Sdks.DefaultIndex, 1);
  // The test never selects A's page, yet its version must come through unchanged.
  EXPECT_EQ(options.Symbian.Sdks.GetSdk(0)->Version, 2);
  EXPECT_EQ(options.Symbian.Sdks.GetSdk(1)->Device, u"dev");
}

TEST_F(OptionsDialogTest, AnEmptySdkListResetsTheDefaultIndex) {
  AddSdk(u"A");
  AddSdk(u"B");
  options.Symbian.Sdks.DefaultIndex = 1;
  Open();
  for (int i = 0; i < 2; ++i) {
    // Child 0 is a different SDK each time: first A, then B, which has moved up.
    dialog->TreeView()->setCurrentItem(dialog->SdksNode()->child(0));
    dialog->DeleteSdkPage(false);
  }
  dialog->GetOptions(options);
  EXPECT_EQ(options.Symbian.Sdks.Count(), 0);
  // The stored index was 1 and would point past the end of the empty list, so it goes back to 0.
  EXPECT_EQ(options.Symbian.Sdks.DefaultIndex, 0);
}

TEST_F(OptionsDialogTest, RenamingToAnotherPagesNameInOtherCaseIsRefused) {
  AddSdk(u"Series60");
  AddSdk(u"UIQ");
  Open();
  QTreeWidgetItem* second = dialog->SdksNode()->child(1);
  dialog->TreeView()->setCurrentItem(second);
  // Names are compared without regard to case, so "SERIES60" collides with "Series60". The rename
  // returns false, shows one message and leaves the caption as it was.
  EXPECT_FALSE(dialog->RenameSdkPage(second, "SERIES60"));
  EXPECT_EQ(second->text(0), "UIQ");
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].message, u"SDK \"SERIES60\" already exists!");
  // Editing the label in the tree goes the same way.
  second->setText(0, "Series80");
  dialog->GetOptions(options);
  EXPECT_EQ(SdkNames(), (std::vector<WideString>{u"Series60", u"Series80"}));
}

TEST_F(OptionsDialogTest, DeleteKeyAsksFirstAndDoesNothingOffSdkPages) {
  AddSdk(u"A");
  Open();
  dialog->show();
  // A page that is no SDK is selected, so the key must not even ask.
  dialog->TreeView()->setCurrentItem(dialog->FindNode({"Environment"}));
  QTest::keyClick(dialog->TreeView(), Qt::Key_Delete);
  EXPECT_TRUE(ui.shown.empty());
  dialog->TreeView()->setCurrentItem(dialog->SdksNode()->child(0));
  // No keeps the page and Yes deletes it; the list of shown questions grows over both, hence the
  // two entries at the end.
  ui.answers = {false};
  QTest::keyClick(dialog->TreeView(), Qt::Key_Delete);
  EXPECT_EQ(dialog->SdksNode()->childCount(), 1);
  ui.answers = {true};
  QTest::keyClick(dialog->TreeView(), Qt::Key_Delete);
  EXPECT_EQ(dialog->SdksNode()->childCount(), 0);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[1].message, u"Are you sure that you want to delete the SDK?");
}

// Every caption of the tree, its longest group's name ("Delphi and
// C++Builder") and every page opened, fits the tree's width.
TEST_F(OptionsDialogTest, EveryCaptionOfTheTreeFitsItsWidth) {
  Open();
  dialog->show();
  QTreeWidget* tree = dialog->TreeView();
  tree->expandAll();
  // Lets the pending layout finish, so that the widths measured below are final.
  QApplication::processEvents();
  // The cast is needed because QTreeView makes this method protected, while its base class leaves
  // it public.
  EXPECT_GE(tree->viewport()->width(), static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0));
  const QFontMetrics metrics(tree->font());
  const QTreeWidgetItem* vcl = dialog->FindNode({"Delphi and C++Builder"});
  ASSERT_NE(vcl, nullptr);
  // The item's own rectangle starts after the indentation, so it has to hold the caption in what
  // is left of the width.
  EXPECT_GE(tree->visualItemRect(vcl).width(), metrics.horizontalAdvance(vcl->text(0)));
}

TEST_F(OptionsDialogTest, RegisteredDialogIsFoundThroughItsInterface) {
  TDialogRegistry registry;
  // Checked before registering too, so the second answer is known to come from the registration.
  EXPECT_FALSE(registry.IsAvailable<IOptionsDialog>());
  RegisterOptionsDialogs(registry);
  EXPECT_TRUE(registry.IsAvailable<IOptionsDialog>());
}

TEST_F(OptionsDialogTest, Gallery) {
  AddSdk(u"Series60");
  Open();
  // Only the height is fixed for the pictures; the width stays what the dialog chose for itself.
  dialog->resize(dialog->width(), 457);
  Show<TOptionsFontsFrame>({"Palm", "Fonts"});
  // An empty result would mean that no picture was saved. The pictures are not compared with
  // anything here.
  EXPECT_FALSE(gui_testing::GrabToGallery(*dialog, "editor", "options_dialog_fonts").empty());
  Show<TOptionsEnvironmentTranslationStatusFrame>({"Environment", "Translation"});
  EXPECT_FALSE(gui_testing::GrabToGallery(*dialog, "editor", "options_dialog_translation").empty());
}

}  // namespace
}  // namespace gs
