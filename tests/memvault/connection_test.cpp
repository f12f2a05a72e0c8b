// Connecting the manager to a memory with users: the log-in dialog that
// checks the password itself and stays open on a wrong one, the status of
// a successful log-in, the question about locks on Disconnect, and Update
// from offline, which connects, commits and disconnects.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTreeView>

#include <filesystem>

#include "memvault/login_dialog.h"
#include "memvault/main_form.h"
#include "memvault/memory_fixture.h"
#include "memvault/memvault_strings.h"
#include "platform/unicode.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    // Settings and toolbar files go into a test directory of their own, so saved log-in data stays
    // inside the test.
    files_.SettingsFile = (dir_ / "memvault.gso").string();
    files_.ToolbarFile = (dir_ / "toolbar").string();
    // The policy is 0x6F. It lacks the bit 0x80, the administrator's, which the tests of refused
    // rights rely on.
    memory_.AddUser(u"anna", u"s3cret", 0x2F | 0x40);
    auto doc = memory_.Document(u"setup.rc");
    memory_.Add(*doc, u"Open", u"Öffnen", "de");
    memory_.Add(*doc, u"Close", u"Schließen", "de");
  }
  void TearDown() override { SetUserInterface(nullptr); }

  // The memory as the manager opens it: described, not logged in.
  TTmPtr Fresh() { return CreateTranslationMemory("en", nullptr, memory_.Database(), 0, false); }

  // A handler for the log-in dialog: types the credentials and clicks OK.
  static gui_testing::TModalHandler Type(const WideString& user, const WideString& password) {
    // The handler keeps copies of both texts because it runs later, when the dialog opens. The
    // cast holds only if that dialog is the log-in dialog, so the script must meet no other one
    // first.
    return [user, password](QDialog& dialog) {
      auto& log = static_cast<TTmLogDialog&>(dialog);
      log.UserEdit()->setText(ToQString(user));
      log.PasswordEdit()->setText(ToQString(password));
      log.OkBtn()->click();
      return log.ModalResult();
    };
  }

  // Members are destroyed in reverse order, so the interface, declared first, outlives the memory
  // and the files.
  TScriptedUserInterface ui_;
  fs::path dir_ = testing_tools::MakeUniqueTestDir("memvault-connect-");
  TMemvaultFiles files_;
  memvault_test::TMemoryFixture memory_{"memvault-users-", tmoMultiUser};
};

TEST_F(ConnectionTest, AWrongPasswordKeepsTheLogInOpenAndTheRightOneConnects) {
  TTmEditorDialog form("", files_);
  form.SetMemory(Fresh());
  gui_testing::TModalScript script;
  // The handler is queued before Connect is called, because Connect runs the dialog and returns
  // only after it has closed. Both attempts happen inside this one handler, which shows that the
  // dialog stays open between them.
  script.Then([this](QDialog& dialog) {
    auto& log = static_cast<TTmLogDialog&>(dialog);
    EXPECT_TRUE(log.windowTitle().startsWith(QStringLiteral("Log into "))) << log.windowTitle().toStdString();
    log.UserEdit()->setText(QStringLiteral("anna"));
    log.PasswordEdit()->setText(QStringLiteral("S3CRET"));
    log.OkBtn()->click();
    // User() is the sign of a successful check: null after the wrong password, set after the right
    // one.
    EXPECT_EQ(log.User(), nullptr) << "passwords are compared exactly";
    EXPECT_FALSE(ui_.shown.empty());
    if (!ui_.shown.empty()) {
      EXPECT_EQ(ui_.shown.back().kind, "error");
      EXPECT_EQ(ui_.shown.back().message, LoadResString(SLogFailed));
    }
    EXPECT_EQ(log.UserEdit()->text(), QStringLiteral("anna")) << "the fields stay for another try";
    log.PasswordEdit()->setText(QStringLiteral("s3cret"));
    log.SavePasswordCheck()->setChecked(false);
    log.OkBtn()->click();
    EXPECT_NE(log.User(), nullptr);
    return log.ModalResult();
  });
  ui_.shown.clear();
  ASSERT_TRUE(form.Connect());
  // The list still holds the error of the failed first attempt, so the messages are compared one
  // by one and the list is not expected to be empty.
  for (const auto& shown : ui_.shown)
    EXPECT_NE(shown.message, u"You don't have permission for this operation")
        << "a user who is no administrator connects without a refusal";
  EXPECT_TRUE(form.IsConnected());
  EXPECT_TRUE(form.StatusText(0).startsWith(QStringLiteral("Online as anna@"))) << form.StatusText(0).toStdString();
  ASSERT_NE(form.Settings().Current(), nullptr);
  EXPECT_EQ(form.Settings().Current()->GetUserName(), u"anna");
  EXPECT_EQ(form.Settings().Current()->GetPassword(), u"") << "Save password unchecked keeps no password";
}

TEST_F(ConnectionTest, CancelInTheLogInLeavesTheFormOffline) {
  TTmEditorDialog form("", files_);
  form.SetMemory(Fresh());
  gui_testing::TModalScript script;
  script.Then([](QDialog& dialog) {
    static_cast<TTmLogDialog&>(dialog).CancelBtn()->click();
    return static_cast<int>(mrCancel);
  });
  EXPECT_FALSE(form.Connect());
  EXPECT_FALSE(form.IsConnected());
  EXPECT_TRUE(ui_.shown.empty()) << "a cancel is never reported";
}

TEST_F(ConnectionTest, TheLogInDialogsSavePasswordFollowsThePassword) {
  TTmPtr tm = Fresh();
  TTmLogDialog log(tm.get());
  log.SetPassword(u"stored");
  EXPECT_TRUE(log.SavePassword());
  log.SetPassword(u"");
  EXPECT_FALSE(log.SavePassword());
  // The box is ticked by hand with an empty password in place, so that the check after accepting
  // shows the dialog clearing it again.
  log.SavePasswordCheck()->setChecked(true);
  log.UserEdit()->setText(QStringLiteral("glossant"));
  log.PasswordEdit()->setText(ToQString(DefaultUserPassword()));
  // The log-in can be tried like this only where the default password is empty; otherwise this
  // part is passed over.
  if (DefaultUserPassword().empty()) {
    EXPECT_TRUE(gui_testing::AcceptDialog(log));
    EXPECT_FALSE(log.SavePassword()) << "an empty password is never stored";
  }
  TTmLogDialog none(nullptr);
  // Without a memory there is nothing to log into, so OK leads to the message checked below.
  none.SetModalResult(mrOk);
  EXPECT_TRUE(none.isHidden());
  ASSERT_FALSE(ui_.shown.empty());
  EXPECT_EQ(ui_.shown.back().message, LoadResString(SLogNoMemory));
}

TEST_F(ConnectionTest, DisconnectAsksAboutLocksAndNoKeepsThem) {
  // Both rounds use the same database. No comes first and leaves its two locks behind; the second
  // round puts a new lock on both rows and then removes it.
  for (const bool answer : {false, true}) {
    SCOPED_TRACE(answer ? "Yes" : "No");
    TTmEditorDialog form("", files_);
    form.SetMemory(Fresh());
    {
      gui_testing::TModalScript script;
      script.Then(Type(u"anna", u"s3cret"));
      ASSERT_TRUE(form.Connect());
    }
    if (!memvault_test::TMemoryFixture::HasSqlTool()) GTEST_SKIP() << "sqlite3 is not installed";
    // Anna's lock on both translations.
    auto lock = form.Memory()->CreateObject("TTmLockObject");
    // The lock is added through the form's own connection, so it is made by the logged-in user;
    // the statement below then ties it to the segments directly in the database.
    const int lockId = form.Memory()->AddObject(*lock);
    ASSERT_NE(lockId, -1);
    // NATIVE=0 picks the translations, here the two German rows, which gives the 2 in the count
    // and in the question.
    memory_.Sql("UPDATE GSSEGMENT SET LOCKID=" + std::to_string(lockId) + " WHERE NATIVE=0");
    ASSERT_EQ(form.Memory()->CountLockedSegments(-1), 2);
    // The answer is queued before Disconnect, which asks its question during the call.
    ui_.answers = {answer};
    ui_.shown.clear();
    form.Disconnect();
    EXPECT_FALSE(form.IsConnected());
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_EQ(ui_.shown[0].kind, "question");
    EXPECT_EQ(ui_.shown[0].message, Format(SAskRemoveLocks, {2}));
    if (memvault_test::TMemoryFixture::HasSqlTool()) {
      EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE LOCKID IS NOT NULL"), answer ? "0" : "2")
          << "No keeps the locks, Yes removes them";
    }
  }
}

TEST_F(ConnectionTest, DisconnectWithoutLocksAsksNothing) {
  TTmEditorDialog form("", files_);
  form.SetMemory(Fresh());
  {
    gui_testing::TModalScript script;
    script.Then(Type(u"anna", u"s3cret"));
    ASSERT_TRUE(form.Connect());
  }
  // Drops whatever the log-in reported, so that the list shows messages of Disconnect alone.
  ui_.shown.clear();
  form.Disconnect();
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_FALSE(form.IsConnected());
}

TEST_F(ConnectionTest, UpdateOfflineConnectsCommitsAndDisconnects) {
  if (!memvault_test::TMemoryFixture::HasSqlTool()) GTEST_SKIP() << "sqlite3 is not installed";
  TTmEditorDialog form("", files_);
  form.SetMemory(Fresh());
  {
    gui_testing::TModalScript script;
    script.Then(Type(u"anna", u"s3cret"));
    ASSERT_TRUE(form.Connect());
  }
  form.Browser().SelectAllDocuments();
  form.LoadDocuments();
  // The trees stay filled after the disconnect, so the edit below is made offline on nodes that
  // were read online.
  form.Disconnect();
  TTmEditNode* open = nullptr;
  form.Browser().TranslationTree().ForEach([&](TTmEditNode& n) {
    if (n.Kind == nkTranslation && n.Text == u"Öffnen") open = &n;
  });
  ASSERT_TRUE(open);
  // The "&" marks the hotkey and is not stored in the text: the row ends up with DATA "Öffnen!"
  // and HOTKEY "f".
  form.TranslationNewText(open, u"Ö&ffnen!");
  EXPECT_TRUE(form.Action("EditorUndoAction")->isEnabled());
  EXPECT_TRUE(form.Action("EditorUpdateAction")->isEnabled());
  // No: nothing happens.
  ui_.answers = {false};
  form.Update();
  // Declining keeps the edit pending, so the second Update has the same change to commit.
  EXPECT_EQ(form.UndoCount(), 1);
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE DATA='Öffnen!'"), "0");
  ui_.answers = {true};
  ui_.shown.clear();
  {
    // A new script is needed because Update opens the log-in dialog again; the earlier one served
    // the first connection.
    gui_testing::TModalScript script;
    script.Then(Type(u"anna", u"s3cret"));
    form.Update();
  }
  EXPECT_FALSE(form.IsConnected()) << "a commit started offline disconnects again";
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE DATA='Öffnen!' AND HOTKEY='f'"), "1");
  ASSERT_FALSE(ui_.shown.empty());
  EXPECT_EQ(ui_.shown.back().message, LoadResString(SCommitSucceeded));
  EXPECT_FALSE(open->Modified) << "committed from offline";
  EXPECT_EQ(open->Status, esTranslated);
}

TEST_F(ConnectionTest, AReadOnlyUsersCommitIsRefusedByTheMemory) {
  if (!memvault_test::TMemoryFixture::HasSqlTool()) GTEST_SKIP() << "sqlite3 is not installed";
  memory_.AddUser(u"rita", u"reader", 0x21);
  TTmEditorDialog form("", files_);
  form.SetMemory(Fresh());
  {
    gui_testing::TModalScript script;
    script.Then(Type(u"rita", u"reader"));
    ASSERT_TRUE(form.Connect());
  }
  form.Browser().SelectAllDocuments();
  form.LoadDocuments();
  std::vector<TTmEditNode*> all;
  form.Browser().TranslationTree().ForEach([&](TTmEditNode& n) {
    if (n.Kind == nkTranslation) all.push_back(&n);
  });
  ASSERT_EQ(all.size(), 2u);
  // Two changes of different kinds are made pending, one edit and one deletion, so that the
  // refusal is tested on both paths.
  form.TranslationNewText(all[0], u"Geändert");
  form.Editor().DeleteTranslations({all[1]}, nullptr);
  ui_.shown.clear();
  form.Update();
  // Refusals are counted instead of checking the last message: 2 shows that the first refusal did
  // not keep the second change from being tried.
  int refusals = 0;
  for (const auto& s : ui_.shown) refusals += s.message == u"You don't have permission for this operation";
  EXPECT_EQ(refusals, 2) << "the update and the delete, each checked";
  // Both rows are still there, so the deletion was refused in the database and not only reported.
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE NATIVE=0"), "2");
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE DATA='Geändert'"), "0");
}

TEST_F(ConnectionTest, OnlyAnAdministratorChangesUserRecords) {
  // A user with every right but the administrator's cannot raise its own
  // policy, add a user or delete one.
  memory_.AddUser(u"rob", u"writer", 0x7F);
  TTmPtr tm = Fresh();
  WideString name = u"rob", password = u"writer";
  ASSERT_TRUE(tm->Login(name, password, false));
  std::vector<WideString> errors;
  // Collects the refusals. Each of the three calls fails through its return value, false or -1,
  // and reports one error here as well.
  tm->SetOnError([&](IGsTranslationMemory&, const WideString& m) { errors.push_back(m); });
  auto self = tm->Find("TTmUserObject", "NAME", {TGsValue::Wide(u"rob")}, false);
  ASSERT_TRUE(self);
  // Changes the object only; nothing reaches the database before UpdateObject. 0xFF is the user's
  // 0x7F with the administrator's bit 0x80 added.
  static_cast<TTmUserObject&>(*self).Policy = 0xFF;
  EXPECT_FALSE(tm->UpdateObject(*self));
  auto added = tm->CreateObject("TTmUserObject");
  static_cast<TTmUserObject&>(*added).Name = u"mallory";
  EXPECT_EQ(tm->AddObject(*added), -1);
  auto anna = tm->Find("TTmUserObject", "NAME", {TGsValue::Wide(u"anna")}, false);
  ASSERT_TRUE(anna);
  EXPECT_FALSE(tm->DeleteObject(*anna, nullptr, nullptr));
  EXPECT_EQ(errors.size(), 3u);
  if (memvault_test::TMemoryFixture::HasSqlTool()) {
    // 127 is 0x7F, the policy the user was created with.
    EXPECT_EQ(memory_.Sql("SELECT POLICY FROM GSUSER WHERE NAME='rob'"), "127");
    // Anna, rob and one user the memory had from the start; the refused "mallory" would make it 4
    // and a deleted anna 2.
    EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSUSER"), "3");
  }
}

TEST_F(ConnectionTest, EscapeDuringUpdateLeavesTheRestPendingAndSaysSo) {
  TTmEditorDialog form("", files_);
  form.SetMemory(Fresh());
  {
    gui_testing::TModalScript script;
    script.Then(Type(u"anna", u"s3cret"));
    ASSERT_TRUE(form.Connect());
  }
  form.Browser().SelectAllDocuments();
  form.LoadDocuments();
  std::vector<TTmEditNode*> all;
  form.Browser().TranslationTree().ForEach([&](TTmEditNode& n) {
    if (n.Kind == nkTranslation) all.push_back(&n);
  });
  ASSERT_EQ(all.size(), 2u);
  // Setting the status of both translations makes two pending changes, enough for an Escape to
  // fall between them.
  form.Editor().SetStatuses(all, esReady, nullptr);
  ui_.shown.clear();
  // One Escape waits to be picked up during the commit. It is used up there, so the second Update
  // runs to its end.
  ui_.pendingEscapes = 1;
  form.Update();
  EXPECT_EQ(form.PendingCount(), 1) << "the node after the Escape is still pending";
  ASSERT_FALSE(ui_.shown.empty());
  // The message carries the number of changes still pending, 1 of the 2.
  EXPECT_EQ(ui_.shown.back().message, Format(SCommitPartial, {1}));
  EXPECT_TRUE(form.Action("EditorUpdateAction")->isEnabled());
  ui_.shown.clear();
  form.Update();
  EXPECT_EQ(form.PendingCount(), 0);
  ASSERT_FALSE(ui_.shown.empty());
  EXPECT_EQ(ui_.shown.back().message, LoadResString(SCommitSucceeded));
}

}  // namespace
}  // namespace gs
