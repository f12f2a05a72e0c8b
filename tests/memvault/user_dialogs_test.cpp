// The users dialog on a memory with users: the rights that imply each
// other, the presets, the built-in user's locked controls, adding,
// applying and deleting users, and the logged-in user that cannot delete
// itself.
#include "memvault/user_dialogs.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QRadioButton>

#include "memvault/memory_fixture.h"
#include "memvault/memvault_strings.h"
#include "tm/engine/tm_objects.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

// Bits count from 0, and 0x21 is bits 0 and 5, which stay set in every case. Checking a right adds
// the rights it needs, and unchecking one removes the rights that need it. For example 0x21 | 0x4F
// gives 0x6F, and 0x6F without 0xD2 (bits 1, 4, 6 and 7) leaves 0x2D.
TEST(UserRightsTest, CheckingAndUncheckingBringTheImpliedRights) {
  struct Case {
    std::uint8_t policy;
    int bit;
    bool checked;
    std::uint8_t expected;
  } cases[] = {
      {0x21, 6, true, 0x6F},   // Lock on an empty custom policy: 0x4F and the fixed bits
      {0x6F, 1, false, 0x2D},  // Update off removes 0xD2
      {0x21, 4, true, 0x3F},   // Drop brings read, update, insert and delete
      {0xFF, 4, false, 0x6F},  // Drop off takes Administrator along
      {0x21, 7, true, 0xFF},
      {0xFF, 7, false, 0x7F},
      {0xFF, 3, false, 0x27},  // Delete off: delete, drop, lock, administrator
      {0x21, 2, true, 0x25},
  };
  for (const Case& c : cases) {
    // Several cases share a policy or a bit, so a failure is labelled with both, the policy in hex
    // as in the table.
    SCOPED_TRACE(testing::Message() << std::hex << int(c.policy) << " bit " << c.bit << " " << c.checked);
    EXPECT_EQ(RightsCheckPolicy(c.policy, c.bit, c.checked), c.expected);
  }
}

TEST(UserRightsTest, PresetNamesAndValues) {
  EXPECT_EQ(PolicyDisplayName(0x21), u"Read only");
  EXPECT_EQ(PolicyDisplayName(0x2F), u"Read/Write");
  EXPECT_EQ(PolicyDisplayName(0xFF), u"Administrator");
  // A value that matches none of the presets is shown as Custom, even though it contains all the
  // bits of Read/Write.
  EXPECT_EQ(PolicyDisplayName(0x6F), u"Custom");
  EXPECT_EQ(PolicyPresetIndex(0x2F), 1);
  EXPECT_EQ(PolicyPresetValue(2), 0xFF);
  // The built-in name is compared without regard to case but as a whole, so a longer name that
  // starts with it is an ordinary user.
  EXPECT_TRUE(IsBuiltInUser(u"GLOSSANT"));
  EXPECT_FALSE(IsBuiltInUser(u"glossant2"));
}

// The memory is created for several users and holds two of them at the start: the built-in
// glossant and anna with Read/Write. The row counts in the tests build on these two.
class UserDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scripted interface records messages in ui_.shown instead of opening a box, which would
    // block the test.
    SetUserInterface(&ui_);
    memory_.AddUser(u"anna", u"s3cret", 0x2F);
  }
  void TearDown() override { SetUserInterface(nullptr); }

  TScriptedUserInterface ui_;
  memvault_test::TMemoryFixture memory_{"memvault-userdlg-", tmoMultiUser};
};

TEST_F(UserDialogTest, TheRightsBoxesFollowThePolicyGroup) {
  TTmUserDialog dialog(&memory_.Tm());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Users Management Dialog"));
  EXPECT_EQ(dialog.OkBtn(), nullptr);
  EXPECT_EQ(dialog.CancelBtn()->text(), QStringLiteral("Close"));
  EXPECT_FALSE(dialog.PageControl()->isTabVisible(1)) << "no user selected: no details";
  ASSERT_EQ(dialog.UserTree()->topLevelItemCount(), 2);
  ASSERT_TRUE(dialog.SelectUser(u"anna"));
  EXPECT_TRUE(dialog.PageControl()->isTabVisible(1));
  EXPECT_EQ(dialog.PolicyGroup()->checkedId(), 1) << "0x2F is Read/Write";
  // 0x2F is the fixed 0x21 plus bits 1, 2 and 3, and so these three boxes are checked.
  for (int bit : {1, 2, 3}) EXPECT_TRUE(dialog.RightsCheck(bit)->isChecked()) << bit;
  EXPECT_FALSE(dialog.RightsCheck(6)->isChecked());
  EXPECT_FALSE(dialog.RightsGroupBox()->isEnabled());
  // Button 3 is Custom. Choosing it unlocks the boxes and drops anna's 0x2F back to the fixed
  // 0x21.
  dialog.PolicyGroupClick(3);
  EXPECT_TRUE(dialog.RightsGroupBox()->isEnabled()) << "Custom enables the rights";
  EXPECT_EQ(dialog.GetPolicy(), 0x21) << "all cleared";
  // click() goes the way of a user's click, so the dialog's handler runs and checks the implied
  // boxes too: 0x21 becomes 0x6F.
  dialog.RightsCheck(6)->click();
  EXPECT_EQ(dialog.GetPolicy(), 0x6F);
  for (int bit : {1, 2, 3, 6}) EXPECT_TRUE(dialog.RightsCheck(bit)->isChecked()) << bit;
  dialog.RightsCheck(1)->click();
  EXPECT_EQ(dialog.GetPolicy(), 0x2D) << "unchecking Update takes Lock along";
  EXPECT_TRUE(dialog.ApplyBtn()->isEnabled());
  gui_testing::GrabToGallery(dialog, "memvault", "user_dialog");
}

TEST_F(UserDialogTest, TheBuiltInUserKeepsItsPolicyAndCannotBeDeleted) {
  TTmUserDialog dialog(&memory_.Tm());
  ASSERT_TRUE(dialog.SelectUser(u"glossant"));
  EXPECT_FALSE(dialog.UserEdit()->isEnabled());
  EXPECT_FALSE(dialog.EnabledCheck()->isEnabled());
  // The policy buttons are locked through the widget that holds them, so the parent is asked here.
  EXPECT_FALSE(dialog.PolicyGroup()->button(0)->parentWidget()->isEnabled());
  dialog.DeleteUser();
  // The refusal is a single message and no question.
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].message, LoadResString(SUserCannotBeDeleted));
}

TEST_F(UserDialogTest, TheLoggedInUserCannotDeleteItself) {
  memory_.AddUser(u"boss", u"pw", 0xFF);
  // A second memory object is opened on the same database, so that boss can be logged in there;
  // the fixture's own object stays as it was. It is declared before the dialog and so outlives it.
  TTmPtr tm = CreateTranslationMemory("en", nullptr, memory_.Database(), 0, false);
  WideString name = u"boss", password = u"pw";
  ASSERT_TRUE(tm->Login(name, password, false));
  TTmUserDialog dialog(tm.get());
  ASSERT_TRUE(dialog.SelectUser(u"boss"));
  dialog.DeleteUser();
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].message, LoadResString(SUserLoggedAsThis));
  // The rows are still glossant, anna and boss, so the refusal removed nothing.
  EXPECT_EQ(dialog.UserTree()->topLevelItemCount(), 3);
  // Another user without work or locks goes without a question.
  ui_.shown.clear();
  ASSERT_TRUE(dialog.SelectUser(u"anna"));
  dialog.DeleteUser();
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_EQ(dialog.UserTree()->topLevelItemCount(), 2);
  if (memvault_test::TMemoryFixture::HasSqlTool()) {
    // The table itself is counted too, as a row gone from the list alone would prove little.
    EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSUSER"), "2");
  }
}

TEST_F(UserDialogTest, AddValidatesAndStoresAReadOnlyUser) {
  TTmUserDialog dialog(&memory_.Tm());
  {
    // AddUser runs a modal dialog and returns only when that is closed, so the script has to be in
    // place before the call. It then works the dialog from inside.
    gui_testing::TModalScript script;
    script.Then([this](QDialog& d) {
      // The cast relies on AddUser opening a TTmAddUserDialog; the script itself gets a plain
      // QDialog.
      auto& add = static_cast<TTmAddUserDialog&>(d);
      add.UserEdit()->setText(QStringLiteral("carl"));
      add.FullNameEdit()->setText(QStringLiteral("Carl C."));
      add.PasswordEdit()->setText(QStringLiteral("one"));
      add.ConfirmPasswordEdit()->setText(QStringLiteral("two"));
      // The two passwords differ, so OK shows a message and leaves the dialog open. That lets the
      // same step correct the field and press OK again.
      add.OkBtn()->click();
      EXPECT_FALSE(ui_.shown.empty());
      if (!ui_.shown.empty()) {
        EXPECT_EQ(ui_.shown.back().message, LoadResString(SUserEnterPassword));
      }
      add.ConfirmPasswordEdit()->setText(QStringLiteral("one"));
      add.OkBtn()->click();
      // The script hands back the result that the OK click has set.
      return add.ModalResult();
    });
    dialog.AddUser();
  }
  ASSERT_EQ(dialog.UserTree()->topLevelItemCount(), 3);
  ASSERT_TRUE(dialog.SelectUser(u"carl"));
  // The add dialog was given no policy here, and a new user starts with the least, Read only.
  EXPECT_EQ(dialog.SelectedUser()->Policy, 0x21);
  EXPECT_TRUE(dialog.SelectedUser()->Active);
  WideString name = u"carl", password = u"one";
  EXPECT_TRUE(memory_.Tm().FindUser(name, password)) << "stored with a password that checks";
  // The same name again is refused.
  ui_.shown.clear();
  {
    gui_testing::TModalScript script;
    script.Then([](QDialog& d) {
      auto& add = static_cast<TTmAddUserDialog&>(d);
      add.UserEdit()->setText(QStringLiteral("carl"));
      add.FullNameEdit()->setText(QStringLiteral("Other"));
      add.PasswordEdit()->setText(QStringLiteral("x"));
      add.ConfirmPasswordEdit()->setText(QStringLiteral("x"));
      // All fields are filled in and the passwords match, so the name already taken is the only
      // reason left for a refusal.
      add.OkBtn()->click();
      return add.ModalResult();
    });
    dialog.AddUser();
  }
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].message, LoadResString(SUserExists));
}

TEST_F(UserDialogTest, ApplyStoresTheDetailsAndANewPassword) {
  TTmUserDialog dialog(&memory_.Tm());
  ASSERT_TRUE(dialog.SelectUser(u"anna"));
  dialog.FullNameEdit()->setText(QStringLiteral("Anna A."));
  dialog.PasswordEdit()->setText(QStringLiteral("new"));
  dialog.ConfirmPasswordEdit()->setText(QStringLiteral("newer"));
  // With differing passwords nothing may be stored; the message asks for the password again, and
  // the dialog keeps the input.
  dialog.ApplyUser();
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].message, LoadResString(SUserEnterPassword));
  dialog.ConfirmPasswordEdit()->setText(QStringLiteral("new"));
  // Preset 2 is Administrator, 0xFF, which the query below reads back as 255.
  dialog.PolicyGroupClick(2);
  dialog.ApplyUser();
  EXPECT_FALSE(dialog.ApplyBtn()->isEnabled());
  EXPECT_FALSE(dialog.IsModified());
  EXPECT_TRUE(memory_.Tm().FindUser(u"anna", u"new"));
  // The new password replaces the old one, so a lookup with the old one must fail.
  EXPECT_FALSE(memory_.Tm().FindUser(u"anna", u"s3cret"));
  if (memvault_test::TMemoryFixture::HasSqlTool()) {
    // The sqlite3 tool separates the columns of a row with a bar.
    EXPECT_EQ(memory_.Sql("SELECT FULLNAME, POLICY FROM GSUSER WHERE NAME='anna'"), "Anna A.|255");
  }
}

TEST_F(UserDialogTest, EditingACellRenamesTheUserInTheListOnly) {
  // The capital B matters: an order by character code would put "Bert" before "anna".
  memory_.AddUser(u"Bert", u"pw");
  TTmUserDialog dialog(&memory_.Tm());
  QTreeWidget* tree = dialog.UserTree();
  // Rows are looked up by name each time, because sorting and renaming change what stands at an
  // index.
  auto rowOf = [&](const QString& name) -> QTreeWidgetItem* {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->text(0) == name) return tree->topLevelItem(i);
    return nullptr;
  };
  ASSERT_TRUE(rowOf("anna") && rowOf("glossant"));
  EXPECT_FALSE(rowOf("glossant")->flags() & Qt::ItemIsEditable) << "the built-in row is not edited in place";
  EXPECT_TRUE(rowOf("anna")->flags() & Qt::ItemIsEditable);
  // Sorting ignores case; only the sort column's header turns the order.
  auto names = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) out.push_back(tree->topLevelItem(i)->text(0).toStdString());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"anna", "Bert", "glossant"}));
  dialog.UserTreeHeaderClick(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"anna", "Bert", "glossant"})) << "another column's header does nothing";
  dialog.UserTreeHeaderClick(0);
  // The first click on the sort column reverses the order, and the second one below turns it back.
  EXPECT_EQ(names(), (std::vector<std::string>{"glossant", "Bert", "anna"}));
  dialog.UserTreeHeaderClick(0);
  EXPECT_EQ(names().front(), "anna");
  // A new text in any cell names the user; the row shows the rest as before.
  rowOf("anna")->setText(1, QStringLiteral("hanna"));
  // The text was typed into column 1, yet it arrives as the name in column 0, while column 1 gets
  // its former content back.
  QTreeWidgetItem* renamed = rowOf("hanna");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->text(1), QStringLiteral("anna")) << "the full name stays";
  // The rename lives only in the list until it is applied, so the memory still knows the old name
  // and not the new one.
  EXPECT_TRUE(memory_.Tm().Find("TTmUserObject", "NAME", {TGsValue::Wide(u"anna")}, false)) << "not yet stored";
  EXPECT_FALSE(memory_.Tm().Find("TTmUserObject", "NAME", {TGsValue::Wide(u"hanna")}, false));

}

TEST_F(UserDialogTest, TheCommandsAndThePopupMenu) {
  TTmUserDialog dialog(&memory_.Tm());
  EXPECT_EQ(dialog.Action("UsersAddAction")->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
  EXPECT_EQ(dialog.Action("UsersEditAction")->shortcut(), QKeySequence(Qt::Key_F2));
  ASSERT_NE(dialog.PopupMenu(), nullptr);
  std::vector<std::string> items;
  for (QAction* a : dialog.PopupMenu()->actions()) items.push_back(a->text().toStdString());
  // Order and ampersands count here, as the ampersands give the menu its access keys.
  EXPECT_EQ(items, (std::vector<std::string>{"&Add", "&Delete", "&Edit"}));
  // Delete from the popup acts on the selected user as the button does.
  ASSERT_TRUE(dialog.SelectUser(u"glossant"));
  dialog.Action("UsersDeleteAction")->trigger();
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].message, LoadResString(SUserCannotBeDeleted));
}

}  // namespace
}  // namespace gs
