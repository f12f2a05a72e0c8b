// Customizing the tool bars: bars shown and hidden from the list, commands
// taken off a bar and put back in their place, and the layout kept in the
// tool-bar file for the next start.
#include "memvault/customize_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "memvault/main_form.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Finds a row by its visible text, the first match winning. The failure is recorded before the
// null return, so the log names the text that was sought.
QListWidgetItem* Item(QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text) return list->item(i);
  ADD_FAILURE() << "no item " << text.toStdString();
  return nullptr;
}

TEST(ToolbarItemsTest, ACommandPutBackReturnsToItsPlace) {
  QWidget form;
  // The form owns the bar and deletes it. The actions are locals declared later, so they go first
  // and take themselves off the bar.
  auto& bar = *new QToolBar(&form);
  bar.setObjectName("Standard");
  QAction a("A"), b("B"), c("C");
  a.setObjectName("A");
  b.setObjectName("B");
  c.setObjectName("C");
  bar.addAction(&a);
  bar.addSeparator();
  bar.addAction(&b);
  bar.addAction(&c);
  // B is taken off before A, yet the layout line below lists "A B": the removed commands are
  // written in their order on the bar, not in the order of removal.
  SetToolbarItemShown(&bar, &b, false);
  SetToolbarItemShown(&bar, &a, false);
  EXPECT_EQ(bar.actions().size(), 2);
  EXPECT_EQ(ToolbarLayoutLine(&bar), "Standard 1 A B");
  // B returns while A is still missing, so its place has to be found without its full set of
  // neighbours. It must land between the separator and C.
  SetToolbarItemShown(&bar, &b, true);
  SetToolbarItemShown(&bar, &a, true);
  ASSERT_EQ(bar.actions().size(), 4);
  EXPECT_EQ(bar.actions()[0], &a);
  EXPECT_TRUE(bar.actions()[1]->isSeparator());
  EXPECT_EQ(bar.actions()[2], &b);
  EXPECT_EQ(bar.actions()[3], &c);
  // A line read back; unknown bars and commands are passed over.
  ApplyToolbarLayoutLine({&bar}, "Other 0 A");
  // A line holds the bar's name, its shown state as 1 or 0, then the commands taken off. This one
  // hides the bar and removes C. A stays, which also shows that the line for the other bar did not
  // reach this one.
  ApplyToolbarLayoutLine({&bar}, "Standard 0 C Nothing");
  EXPECT_FALSE(ToolbarShown(&bar));
  EXPECT_FALSE(ToolbarItemShown(&bar, &c));
  EXPECT_TRUE(ToolbarItemShown(&bar, &a));
  ApplyToolbarLayoutLine({&bar}, "Standard");
  EXPECT_FALSE(ToolbarItemShown(&bar, &c)) << "a line without its state changes nothing";
}

// Each test gets its own directory for the settings and tool-bar files, so a layout saved by one
// test cannot turn up in another. The scripted interface is installed before a form exists and
// withdrawn before the member dies.
class CustomizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    files_.SettingsFile = (dir_ / "memvault.gso").string();
    files_.ToolbarFile = (dir_ / "toolbar").string();
  }
  void TearDown() override { SetUserInterface(nullptr); }
  TScriptedUserInterface ui_;
  fs::path dir_ = testing_tools::MakeUniqueTestDir("memvault-customize-");
  TMemvaultFiles files_;
};

TEST_F(CustomizeTest, ChangesTheBarsAndTheNextStartKeepsThem) {
  {
    // This form lives only inside the block. The second one below is built after it is gone, so it
    // can know the layout only from the file.
    TTmEditorDialog form("", files_);
    gui_testing::ShowForTest(form);
    form.Action("EditorCustomizeAction")->trigger();
    TTmCustomizeDialog* customize = form.CustomizeDialog();
    ASSERT_NE(customize, nullptr);
    EXPECT_TRUE(customize->isVisible());
    EXPECT_FALSE(customize->isModal());
    EXPECT_TRUE(customize->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(customize->windowTitle(), QStringLiteral("Customize"));
    ASSERT_EQ(customize->ToolbarList()->count(), 6);
    // Filling the list sets check states, which must not be taken for the user's changes and hide
    // or show a bar.
    for (QToolBar* bar : form.findChildren<QToolBar*>()) EXPECT_TRUE(ToolbarShown(bar)) << "opening changes no bar";
    for (int i = 0; i < 6; ++i) EXPECT_EQ(customize->ToolbarList()->item(i)->checkState(), Qt::Checked);
    Item(customize->ToolbarList(), "Find")->setCheckState(Qt::Unchecked);
    // isHidden reads the bar's own hidden state. For the second form, which is not shown,
    // isVisible would be false for every bar and prove nothing.
    EXPECT_TRUE(form.findChild<QToolBar*>("Find")->isHidden());
    // The item list holds the commands of the current bar, so the row has to be chosen before
    // "Exit" is looked up in it.
    customize->ToolbarList()->setCurrentRow(0);  // Standard
    QToolBar* standard = form.findChild<QToolBar*>("Standard");
    QAction* exit = form.Action("EditorExitAction");
    ASSERT_TRUE(standard->actions().contains(exit));
    Item(customize->ItemList(), "Exit")->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(standard->actions().contains(exit));
    gui_testing::GrabToGallery(*customize, "memvault", "customize_dialog");
    const std::vector<std::string> cut = gui_testing::FindCutOffTexts(*customize);
    EXPECT_TRUE(cut.empty()) << cut.front();
    customize->CloseBtn()->click();
    EXPECT_FALSE(customize->isVisible());
  }
  const std::string file = testing_tools::ReadFileBytes(files_.ToolbarFile);
  // The newline belongs to the match: it proves that Exit is the only command recorded as taken
  // off the bar.
  EXPECT_NE(file.find("Standard 1 EditorExitAction\n"), std::string::npos) << file;
  EXPECT_NE(file.find("Find 0\n"), std::string::npos) << file;
  TTmEditorDialog again("", files_);
  EXPECT_FALSE(again.findChild<QToolBar*>("Standard")->actions().contains(again.Action("EditorExitAction")));
  EXPECT_TRUE(again.findChild<QToolBar*>("Find")->isHidden());
  // Put back, it stands first again.
  again.Action("EditorCustomizeAction")->trigger();
  again.CustomizeDialog()->ToolbarList()->setCurrentRow(0);
  Item(again.CustomizeDialog()->ItemList(), "Exit")->setCheckState(Qt::Checked);
  // The second form started with Exit already removed, so its first place must come from the
  // form's own order of commands and not from where it stood when it was unchecked.
  EXPECT_EQ(again.findChild<QToolBar*>("Standard")->actions().front(), again.Action("EditorExitAction"));
}

TEST(CustomizeDialogTest, ClosingRunsTheOwnersUpdate) {
  QToolBar bar;
  bar.setObjectName("View");
  // The dialog works on any list of bars, here a single one without a main form. Closing it
  // reports to the owner once through OnClose.
  TTmCustomizeDialog dialog({&bar});
  int closes = 0;
  dialog.OnClose = [&] { ++closes; };
  dialog.show();
  dialog.CloseBtn()->click();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(dialog.ToolbarList()->item(0)->text(), QStringLiteral("View"));
}

}  // namespace
}  // namespace gs
