// The editing and the users of the manager against the MariaDB server the
// tests start: two managers editing one memory at once lose nothing and
// each sees the other's commit; the server's memory checks the rights of
// every change as the embedded one does.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <memory>

#include "db/database.h"
#include "memvault/login_dialog.h"
#include "memvault/main_form.h"
#include "memvault/memory_fixture.h"
#include "memvault/memvault_strings.h"
#include "memvault/tm_browser.h"
#include "memvault/translation_editing.h"
#include "memvault/user_dialogs.h"
#include "platform/unicode.h"
#include "tm/engine/tm_passwords.h"
#include "tools/gui_test_support.h"
#include "tools/server_fixtures.h"

namespace gs {
namespace {

// Puts one translation memory on a MariaDB server and lets several users work on it through
// separate log-ins. For each test the database is emptied, a memory with three English and German
// segments is created, and the users anna and rita are added beside the default administrator. A
// TManager then joins a memory, a browser and an editor for one user. Edits wait in the editor
// until CommitChanges writes them, and another manager's trees show them only after Reload. Row
// counts ask the memory directly, so they see a commit without a reload.
std::unique_ptr<TGsDatabase> ServerConnection(const testing_tools::TServerInfo& server) {
  auto db = std::make_unique<TGsDatabase>(dtMySQL, "", Utf8ToWide(server.database), Utf8ToWide(server.host),
                                          Utf8ToWide(server.user), Utf8ToWide(server.password), u"", false);
  // The constructor call has no place for the port, so it is added as a connection parameter,
  // which must happen before the connection is opened.
  db->GetParams().push_back(u"Port=" + Utf8ToWide(std::to_string(server.port)));
  return db;
}

// Needs an open connection. The names are collected first and dropped afterwards, so no list is
// being read while the objects in it disappear.
void EmptyDatabase(TGsDatabase& db) {
  std::vector<std::string> tables;
  db.GetTableNames(tables);
  for (const std::string& t : tables) {
    auto ds = db.CreateTableDataSet(t, false);
    db.DropTable(*ds);
  }
  // MariaDB lists sequences in the same system table under a type of their own. They are looked up
  // and dropped separately, or they would stay behind for the next test's memory. DATABASE()
  // limits the search to the schema in use.
  auto q = db.CreateQuery(
      "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'SEQUENCE'",
      false);
  q->Open();
  std::vector<std::string> counters;
  for (; !q->Eof(); q->Next()) counters.push_back(q->Field(0).AsString());
  q->Close();
  for (const std::string& s : counters) db.ExecuteSQL("DROP SEQUENCE `" + s + "`");
}

// One manager: its own connection, trees and edits.
struct TManager {
  // The order of these three matters: the editor is built on the browser, and the browser is given
  // a raw pointer to the memory. Members are destroyed in reverse, so the memory goes last of the
  // three.
  TTmPtr tm;
  TTmBrowser browser;
  TTmTranslationEditor editor{browser};

  TManager(const TGsDatabase& db, const WideString& user, const WideString& password) {
    tm = CreateTranslationMemory("en", nullptr, db, 0, false);
    // Login gets modifiable copies, as the parameters are const.
    WideString name = user, secret = password;
    // A fatal gtest assertion contains a return statement that a constructor does not allow, hence
    // EXPECT.
    EXPECT_TRUE(tm && tm->Login(name, secret, false));
    // The handler captures this, so a manager must stay where it was built; a copy or a move would
    // leave the handler pointing at the old object.
    tm->SetOnError([this](IGsTranslationMemory&, const WideString& m) { errors.push_back(m); });
    browser.SetMemory(tm.get());
    Reload();
  }
  // Forget comes first, so the editor lets go of its pending edits before the browser loads its
  // trees anew. All documents are selected before LoadDocuments, and FetchAll then brings in the
  // rows, so that a search by text covers the whole memory. Look nodes up again after a reload
  // instead of keeping pointers from before it.
  void Reload() {
    editor.Forget();
    browser.LoadDocumentList();
    browser.LoadLanguages();
    browser.LoadUsers();
    browser.SelectAllDocuments();
    browser.LoadDocuments();
    browser.FetchAll();
  }
  // The visit does not stop at a hit, so with several equal texts the last one is returned;
  // without any the result is null.
  TTmEditNode* Translation(const WideString& text) {
    TTmEditNode* found = nullptr;
    browser.TranslationTree().ForEach([&](TTmEditNode& n) {
      if (n.Kind == nkTranslation && n.Text == text) found = &n;
    });
    return found;
  }
  int Rows(const WideString& text) { return tm->Count(tiSegment, "DATA", "", {TGsValue::Wide(text)}); }
  std::vector<WideString> errors;
};

class ServerEditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    std::string why;
    const testing_tools::TServerInfo* server = testing_tools::MariaDbServer(&why);
    // The skip returns from SetUp with db_ still null. The test body is then not run, but TearDown
    // is, and it touches only the user interface.
    if (!server) GTEST_SKIP() << "no MariaDB server: " << why;
    db_ = ServerConnection(*server);
    ASSERT_TRUE(db_->Open());
    EmptyDatabase(*db_);
    // Opened just for the emptying. From here on the connection is passed on closed, to the memory
    // below and to each manager.
    db_->Close();
    RegisterLanguageStemmers();
    InitLocaleNames();
    // This call makes the memory, with tmoMultiUser and a final true. The managers pass 0 and
    // false and get the one that is already there.
    TTmPtr tm = CreateTranslationMemory("en", nullptr, *db_, tmoMultiUser, true);
    ASSERT_TRUE(tm);
    WideString name = TTmTranslationMemory::kDefaultUserName, password = DefaultUserPassword();
    ASSERT_TRUE(tm->Login(name, password, false));
    auto doc = tm->AddDocument(u"setup.rc", "en", u"", 0);
    for (const auto& [n, t] : {std::pair{u"Open", u"Öffnen"}, {u"Close", u"Schließen"}, {u"Save", u"Speichern"}})
      ASSERT_TRUE(tm->AddTranslation(n, t, doc.get(), "de", tmsTranslated, -1));
    // 0x6F is 0110 1111 and 0x21 is 0010 0001, so anna has bits 1, 2, 3 and 6 beyond what rita
    // has. Bits 4 and 7 are clear in both.
    for (const auto& [user, policy] : {std::pair{u"anna", std::uint8_t(0x6F)}, {u"rita", std::uint8_t(0x21)}}) {
      auto object = tm->CreateObject("TTmUserObject");
      auto& u = static_cast<TTmUserObject&>(*object);
      u.Id = -1;
      u.Name = user;
      u.FullName = user;
      u.SetPassword(u"pw");
      u.Active = true;
      u.Policy = policy;
      ASSERT_NE(tm->AddObject(u), -1);
    }
    tm->Disconnect(false);
  }
  void TearDown() override { SetUserInterface(nullptr); }

  TScriptedUserInterface ui_;
  std::unique_ptr<TGsDatabase> db_;
};

TEST_F(ServerEditingTest, TwoManagersEditTheSameMemoryAtOnce) {
  TManager admin(*db_, TTmTranslationMemory::kDefaultUserName, DefaultUserPassword());
  TManager anna(*db_, u"anna", u"pw");
  ASSERT_TRUE(admin.Translation(u"Öffnen") && anna.Translation(u"Schließen"));
  // Both change different rows before either commits.
  admin.editor.NewText(*admin.Translation(u"Öffnen"), u"Ö&ffnen...");
  // The ampersand belongs to the edited text only: "Schl&ießen..." goes in here, and the row is
  // counted below under "Schließen...".
  anna.editor.NewText(*anna.Translation(u"Schließen"), u"Schl&ießen...");
  anna.editor.DeleteTranslations({anna.Translation(u"Speichern")}, nullptr);
  // Both managers loaded their trees before either commit. If a commit wrote back all it had
  // loaded instead of its own changes, anna's would bring back "Öffnen"; the counts below rule
  // that out.
  EXPECT_TRUE(admin.editor.CommitChanges(*admin.tm, false, nullptr));
  EXPECT_TRUE(anna.editor.CommitChanges(*anna.tm, false, nullptr));
  EXPECT_TRUE(admin.errors.empty());
  EXPECT_TRUE(anna.errors.empty());
  EXPECT_EQ(admin.Rows(u"Öffnen..."), 1) << "the first commit is not lost";
  EXPECT_EQ(admin.Rows(u"Schließen..."), 1);
  EXPECT_EQ(admin.Rows(u"Speichern"), 0);
  // Anna reloads and sees the administrator's commit.
  anna.Reload();
  EXPECT_NE(anna.Translation(u"Öffnen..."), nullptr);
  EXPECT_EQ(anna.Translation(u"Speichern"), nullptr);
  // A translation Anna adds reaches the administrator.
  TTmEditNode* de = anna.Translation(u"Öffnen...")->Parent;
  // "Save" lost its only translation with the deletion above, so the new one goes to a segment
  // that has none in German.
  TTmEditNode* native = nullptr;
  anna.browser.NativeTree().ForEach([&](TTmEditNode& n) {
    if (n.Kind == nkNative && n.Text == u"Save") native = &n;
  });
  ASSERT_TRUE(native);
  // The new node gets its text in a second step, by NewText; the commit then writes both as one
  // new row.
  TTmEditNode* added = anna.editor.AddTranslation(*de, *native, -1, 0);
  anna.editor.NewText(*added, u"Sichern");
  EXPECT_TRUE(anna.editor.CommitChanges(*anna.tm, false, nullptr));
  admin.Reload();
  EXPECT_NE(admin.Translation(u"Sichern"), nullptr);
}

TEST_F(ServerEditingTest, TheServersMemoryRefusesAReadOnlyUsersChanges) {
  TManager rita(*db_, u"rita", u"pw");
  rita.editor.NewText(*rita.Translation(u"Öffnen"), u"Auf");
  rita.editor.DeleteTranslations({rita.Translation(u"Speichern")}, nullptr);
  rita.editor.CommitChanges(*rita.tm, false, nullptr);
  // One error for the edit and one for the deletion: being refused the first change does not keep
  // the second from being tried.
  EXPECT_EQ(rita.errors.size(), 2u);
  EXPECT_EQ(rita.Rows(u"Auf"), 0);
  EXPECT_EQ(rita.Rows(u"Speichern"), 1);
}

TEST_F(ServerEditingTest, TheUsersDialogOnTheServer) {
  TManager admin(*db_, TTmTranslationMemory::kDefaultUserName, DefaultUserPassword());
  TTmUserDialog dialog(admin.tm.get());
  // The default administrator, anna and rita. The count of 2 at the end also shows that the
  // attempt to delete the default user removed nothing.
  ASSERT_EQ(dialog.UserTree()->topLevelItemCount(), 3);
  ASSERT_TRUE(dialog.SelectUser(u"glossant"));
  dialog.DeleteUser();
  ASSERT_FALSE(ui_.shown.empty());
  ui_.shown.clear();
  ASSERT_TRUE(dialog.SelectUser(u"rita"));
  // Starting from rita's 0x21, the two clicks together add bits 1, 2, 3 and 6 (0x4E), which gives
  // the 0x6F read back below. Nothing is stored before ApplyUser.
  dialog.PolicyGroupClick(3);
  dialog.RightsCheck(6)->click();
  dialog.ApplyUser();
  EXPECT_TRUE(admin.errors.empty());
  auto rita = admin.tm->Find("TTmUserObject", "NAME", {TGsValue::Wide(u"rita")}, false);
  ASSERT_TRUE(rita);
  EXPECT_EQ(static_cast<TTmUserObject&>(*rita).Policy, 0x6F);
  // A user without the administrator's right cannot change users there either.
  TManager anna(*db_, u"anna", u"pw");
  // This changes only the object in hand. It is anna's memory that is asked to store it and must
  // refuse.
  static_cast<TTmUserObject&>(*rita).Policy = 0xFF;
  EXPECT_FALSE(anna.tm->UpdateObject(*rita));
  ASSERT_TRUE(dialog.SelectUser(u"rita"));
  dialog.DeleteUser();
  EXPECT_EQ(dialog.UserTree()->topLevelItemCount(), 2);
}

TEST_F(ServerEditingTest, BothManagersAdditionsToOneSegmentSurviveWithStatusesAndUndo) {
  TManager admin(*db_, TTmTranslationMemory::kDefaultUserName, DefaultUserPassword());
  TManager anna(*db_, u"anna", u"pw");
  auto addTo = [](TManager& m, const WideString& nativeText, const WideString& text) {
    // Finds the German node through one of its translations, so it works only while "Öffnen" still
    // has that text.
    TTmEditNode* de = m.Translation(u"Öffnen")->Parent;
    TTmEditNode* native = nullptr;
    m.browser.NativeTree().ForEach([&](TTmEditNode& n) {
      if (n.Kind == nkNative && n.Text == nativeText) native = &n;
    });
    // A failed ASSERT leaves only this lambda, not the test, and it requires the lambda to return
    // void.
    ASSERT_TRUE(de && native);
    TTmEditNode* added = m.editor.AddTranslation(*de, *native, -1, 0);
    ASSERT_TRUE(added);
    m.editor.NewText(*added, text);
  };
  // Both add a translation of the same segment before either commits.
  addTo(admin, u"Open", u"Aufmachen");
  addTo(anna, u"Open", u"Auf");
  // Two status changes on one row, the newer undone first.
  TTmEditNode* close = admin.Translation(u"Schließen");
  // Undo takes back one step, so the status returns to esQAed, not to the one the row was loaded
  // with. That is also the status the commit writes and the reader finds.
  admin.editor.SetStatuses({close}, esQAed, nullptr);
  admin.editor.SetStatuses({close}, esReady, nullptr);
  EXPECT_EQ(admin.editor.Undo(), close);
  EXPECT_EQ(close->Status, esQAed) << "newest first";
  // Anna's commit stops after its first node: the rest stays pending.
  anna.editor.SetStatuses({anna.Translation(u"Speichern")}, esInvalid, nullptr);
  // Two nodes are pending, the added "Auf" and the status of "Speichern". The progress callback
  // returns false at its first call, so the commit reports false with one node left, and the next
  // commit writes that one.
  EXPECT_FALSE(anna.editor.CommitChanges(*anna.tm, false, [](double) { return false; }));
  EXPECT_EQ(anna.editor.Pending().size(), 1u);
  EXPECT_TRUE(admin.editor.CommitChanges(*admin.tm, false, nullptr));
  EXPECT_TRUE(anna.editor.CommitChanges(*anna.tm, false, nullptr));
  EXPECT_TRUE(anna.editor.Pending().empty());
  EXPECT_TRUE(admin.errors.empty());
  EXPECT_TRUE(anna.errors.empty());
  EXPECT_EQ(admin.Rows(u"Aufmachen"), 1);
  EXPECT_EQ(admin.Rows(u"Auf"), 1) << "the second addition does not replace the first";
  // Each sees the other's rows and statuses after a reload.
  TManager reader(*db_, u"rita", u"pw");
  ASSERT_TRUE(reader.Translation(u"Aufmachen") && reader.Translation(u"Auf"));
  // Different Ids prove two rows in the memory, not one row shown twice.
  EXPECT_NE(reader.Translation(u"Aufmachen")->Id, reader.Translation(u"Auf")->Id);
  EXPECT_EQ(reader.Translation(u"Schließen")->Status, esQAed);
  EXPECT_EQ(reader.Translation(u"Speichern")->Status, esInvalid);
}

TEST_F(ServerEditingTest, TheLogInAndTheUsersOwnRecordOnTheServer) {
  const auto dir = testing_tools::MakeUniqueTestDir("memvault-server-form-");
  TMemvaultFiles files{(dir / "memvault.gso").string(), (dir / "toolbar").string()};
  TTmEditorDialog form("", files);
  form.SetMemory(CreateTranslationMemory("en", nullptr, *db_, 0, false));
  {
    gui_testing::TModalScript script;
    script.Then([this](QDialog& dialog) {
      auto& log = static_cast<TTmLogDialog&>(dialog);
      log.UserEdit()->setText(QStringLiteral("anna"));
      // Differs from the stored password only in case, so the log-in has to compare case. Both
      // attempts happen inside one modal dialog, whose user stays null until the second succeeds.
      log.PasswordEdit()->setText(QStringLiteral("PW"));
      log.OkBtn()->click();
      EXPECT_EQ(log.User(), nullptr) << "a wrong password keeps the dialog";
      EXPECT_TRUE(!ui_.shown.empty() && ui_.shown.back().message == LoadResString(SLogFailed));
      log.PasswordEdit()->setText(QStringLiteral("pw"));
      log.OkBtn()->click();
      return log.ModalResult();
    });
    ASSERT_TRUE(form.Connect());
  }
  EXPECT_TRUE(form.StatusText(0).startsWith(QStringLiteral("Online as anna@"))) << form.StatusText(0).toStdString();
  // Anna is no administrator: the users dialog stays closed to her.
  ui_.shown.clear();
  form.Action("EditorUserAction")->trigger();
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].message, LoadResString(SOnlyAdministrators));
  form.Disconnect();
  // An administrator cannot delete the user it is logged in as.
  TManager admin(*db_, TTmTranslationMemory::kDefaultUserName, DefaultUserPassword());
  auto boss = admin.tm->CreateObject("TTmUserObject");
  auto& b = static_cast<TTmUserObject&>(*boss);
  b.Id = -1;
  b.Name = u"boss";
  b.FullName = u"Boss";
  b.SetPassword(u"pw");
  b.Active = true;
  // All eight bits are set, so the refusal below cannot come from a missing right.
  b.Policy = 0xFF;
  ASSERT_NE(admin.tm->AddObject(b), -1);
  TManager bossManager(*db_, u"boss", u"pw");
  TTmUserDialog dialog(bossManager.tm.get());
  ASSERT_TRUE(dialog.SelectUser(u"boss"));
  ui_.shown.clear();
  dialog.DeleteUser();
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].message, LoadResString(SUserLoggedAsThis));
  // Asked through the administrator's connection, so the answer comes from the memory and not from
  // the dialog's list.
  EXPECT_TRUE(admin.tm->Find("TTmUserObject", "NAME", {TGsValue::Wide(u"boss")}, false));
}

}  // namespace
}  // namespace gs
