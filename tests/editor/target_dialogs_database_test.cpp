// The database target dialog on an SQLite database made with the sqlite3
// tool: the round trip with and without connecting, the rescan note, the
// clone box and the gallery grab.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <filesystem>
#include <memory>

#include "db/database.h"
#include "db/sqlite_provider.h"
#include "editor/target_dialogs/database_target_dialog.h"
#include "editor/wizard/database_frame.h"
#include "editor/wizard/fields_frame.h"
#include "foundation/project_languages.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "target_dialogs_fixture.h"
#include "targets/database/database_target.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

// Drives the database target dialog against a real SQLite file and checks what loading, connecting
// and saving do to the target. The fixture creates the file, lets a fields frame analyze it, and
// hands the resulting target to the document, which then owns it. Tests load that target into a
// dialog, in some cases connect, and save it back, comparing its XML, the document's modified flag
// and the note lines in the task. Loading comes before connecting. Without a connection a save
// keeps the stored tables, and with one the tables come from the fields tree.
constexpr const char16_t* kRescanNote =
    u"You have changed the database properties. To update the project, rescan it by choosing Project | Scan and "
    u"remove the disabled items from the project by choosing Project | Remove Unused Items.";

class DatabaseDialogTest : public editor_testing::TargetDialogTest {
 protected:
  // The base comes first because it makes the document and registers the dialogs. A skip or a
  // failed assertion in here keeps the test body from running, so tests can rely on the database
  // being there.
  void SetUp() override {
    TargetDialogTest::SetUp();
    RegisterDatabaseTarget();
    // Asking for the version probes for the tool before anything is built with it; a nonzero exit
    // code skips the test rather than failing it.
    if (ExecuteProcess("sqlite3", {"-version"}, {}, rpWait, true).exitCode != 0)
      GTEST_SKIP() << "the sqlite3 tool is not installed";
    folder_ = dir_ / "shop";
    std::filesystem::create_directories(folder_);
    // Name has a German partner column, Name_de, while Note has none. A later test marks Note to
    // get a change in the tables.
    const TProcessResult made = ExecuteProcess(
        "sqlite3",
        {"-batch", (folder_ / kSqliteDatabaseFile).string(),
         "CREATE TABLE Products (Id INTEGER PRIMARY KEY, Name VARCHAR(40), Name_de VARCHAR(40), Note VARCHAR(40));"
         "INSERT INTO Products VALUES (1, 'Chair', 'Stuhl', 'x');"},
        {}, rpWait, true);
    ASSERT_EQ(made.exitCode, 0) << made.standardError;
  }

  // A target as the wizard leaves it: the connection, the tables the tree
  // gives for the database, and the connection's name.
  TDatabaseTarget* AddDatabaseTarget() {
    // The connection is given the folder, not the file. The file inside it was created as
    // kSqliteDatabaseFile, so the two places have to stay in step.
    TGsDatabase connection(dtDBISAM, "", Utf8ToWide(folder_.string()), u"", u"", u"", u"", false);
    connection.Connect(nullptr);
    // An EXPECT and not an ASSERT, because the fatal macros only compile in functions returning
    // void and this one returns the target.
    EXPECT_TRUE(connection.IsConnected());
    TFieldsFrame frame;
    // The frame holds a plain pointer to the local connection, which is declared first and
    // therefore outlives it.
    frame.Database = &connection;
    frame.Analyze();
    auto owned = std::make_unique<TDatabaseTarget>();
    // The plain pointer is taken before the move empties the owner. It stays valid as long as doc_
    // keeps the target, so callers must not delete it.
    TDatabaseTarget* target = owned.get();
    target->SetParent(doc_.get(), std::move(owned));
    target->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode("en"));
    target->SetDatabase(connection);
    target->SetTables(frame.GetTables());
    target->SetName(connection.GetDisplayName());
    connection.Close();
    return target;
  }
  // Counts over the whole task and compares complete lines, so the tests check running totals, and
  // a reworded note would count as zero.
  int NoteCount() const {
    int count = 0;
    for (int i = 0; i < task_.GetLineCount(); ++i) count += task_.GetLine(i) == kRescanNote ? 1 : 0;
    return count;
  }

  std::filesystem::path folder_;
};

TEST_F(DatabaseDialogTest, TheTargetFindsTheDialogWithItsCaptionsAndPages) {
  TDatabaseTarget target;
  TNodeDialogClass found = target.GetDialogClass();
  ASSERT_TRUE(found);
  // Create returns the owner; the cast pointer below is usable only while it lives.
  auto made = found.Create();
  auto* dialog = dynamic_cast<TDatabaseTargetDialog*>(made.get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Database Target");
  QTabWidget* pages = dialog->PageControl();
  // The tab is looked up through its sheet, so the captions are checked without fixing the order
  // of the pages.
  EXPECT_EQ(pages->tabText(pages->indexOf(dialog->FieldsSheet)).toStdString(), "Fields");
  EXPECT_EQ(pages->tabText(pages->indexOf(dialog->SettingsSheet)).toStdString(), "Settings");
  // Index 2 is the choice the later tests select when they need a changed action.
  EXPECT_EQ(dialog->IncompleteRowActionGroup->Item(2)->text().toStdString(), "Skip row");
}

TEST_F(DatabaseDialogTest, WithoutConnectingTheRoundTripKeepsTablesAndAChangedActionWritesTheNote) {
  TDatabaseTarget* target = AddDatabaseTarget();
  ASSERT_GT(target->TableCount(), 0);
  TDatabaseTargetDialog dialog;
  // No connection is made here, so the fields tree is never loaded and the save has to leave the
  // stored tables alone.
  ExpectRoundTripKeepsTarget(dialog, *target);
  EXPECT_EQ(NoteCount(), 0) << "nothing changed";
  dialog.UpdateControls();
  EXPECT_FALSE(dialog.FieldsLabel->isHidden()) << "the hint while not connected";
  EXPECT_FALSE(dialog.CloneNativeFilesCheck->isEnabled());
  EXPECT_FALSE(dialog.FieldsFrame->Loaded());

  dialog.IncompleteRowActionGroup->SetItemIndex(2);
  // The helper saves twice, first with the change and then with the same state again. The count of
  // 1 below therefore also shows that the repeated save adds no second note.
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->GetIncompleteRowAction(), 2);
  EXPECT_EQ(NoteCount(), 1) << "the first save with the change only";
  EXPECT_GT(target->TableCount(), 0) << "the stored tables stay";

  // Saves into the working copy never write the note.
  dialog.RescanActionGroup->SetItemIndex(1);
  dialog.UpdateWorkingCopy();
  EXPECT_EQ(NoteCount(), 1);
}

TEST_F(DatabaseDialogTest, ConnectingFillsTheTreeAndKeepsTheTargetUntilSomethingChanges) {
  TDatabaseTarget* target = AddDatabaseTarget();
  // Taken before the dialog sees the target, so it also catches a change made by loading or
  // connecting.
  const std::string before = XmlOf(*target);
  TDatabaseTargetDialog dialog;
  dialog.LoadFromNode(*target);
  ASSERT_TRUE(dialog.DatabaseFrame->Connect());
  EXPECT_TRUE(dialog.FieldsFrame->Loaded());
  EXPECT_NE(dialog.FieldsFrame->FindTable("Products"), nullptr);
  EXPECT_TRUE(dialog.FieldsLabel->isHidden());
  EXPECT_TRUE(dialog.CloneNativeFilesCheck->isEnabled());

  doc_->SetModified(false);
  // The steps of the round trip helper are written out because the connection has to be made
  // between loading and saving.
  dialog.Existing = true;
  dialog.SaveToNode(*target);
  EXPECT_EQ(XmlOf(*target), before) << "the tree rebuilt from the stored tables gives them back";
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_EQ(NoteCount(), 0);

  // Marking one more field to localize changes the tables.
  QTreeWidgetItem* note = TFieldsFrame::Find(dialog.FieldsFrame->FindTable("Products"), "Note");
  ASSERT_NE(note, nullptr);
  dialog.FieldsFrame->ToggleLocalizable(note);
  ExpectChangeMarks(dialog, *target);

  dialog.done(0);
  EXPECT_FALSE(dialog.DatabaseFrame->IsConnected()) << "closing disconnects";
}

TEST_F(DatabaseDialogTest, CloningForcesBothActionsToTheirFirstItemAndDisablesThem) {
  TDatabaseTarget* target = AddDatabaseTarget();
  TDatabaseTargetDialog dialog;
  dialog.LoadFromNode(*target);
  ASSERT_TRUE(dialog.DatabaseFrame->Connect());
  // Both groups start away from item 0, otherwise the forced reset below could not be told from
  // doing nothing.
  dialog.RescanActionGroup->SetItemIndex(1);
  dialog.IncompleteRowActionGroup->SetItemIndex(2);
  dialog.CloneNativeFilesCheck->setVisible(true);
  // Qt ignores click() on a disabled button, and this box is disabled without a connection, so the
  // Connect above is a precondition.
  dialog.CloneNativeFilesCheck->click();
  EXPECT_TRUE(dialog.CloneNativeFilesCheck->isChecked()) << "checking holds while nothing is marked";
  EXPECT_FALSE(dialog.FieldsFrame->MultilingualArchitecture);
  EXPECT_EQ(dialog.RescanActionGroup->ItemIndex(), 0);
  EXPECT_EQ(dialog.IncompleteRowActionGroup->ItemIndex(), 0);
  EXPECT_FALSE(dialog.RescanActionGroup->isEnabled());
  EXPECT_FALSE(dialog.IncompleteRowActionGroup->isEnabled());

  // A field marked now is localized by cloning the database file.
  QTreeWidgetItem* name = TFieldsFrame::Find(dialog.FieldsFrame->FindTable("Products"), "Name");
  ASSERT_NE(name, nullptr);
  dialog.FieldsFrame->ToggleLocalizable(name);
  dialog.Existing = true;
  dialog.SaveToNode(*target);
  EXPECT_TRUE(target->HasCopyTables());

  dialog.CloneNativeFilesCheck->click();
  EXPECT_FALSE(dialog.CloneNativeFilesCheck->isChecked());
  EXPECT_TRUE(dialog.RescanActionGroup->isEnabled());
}

TEST_F(DatabaseDialogTest, ShowingOffersTheProjectLanguagesToTheFieldsTree) {
  TDatabaseTargetDialog dialog;
  dialog.LoadFromNode(*AddDatabaseTarget());
  EXPECT_TRUE(gui_testing::ShowForTest(dialog));
  // These are the two languages the shared fixture adds to the document; the target's native
  // English is not among them.
  EXPECT_EQ(dialog.FieldsFrame->Languages(), (std::vector<AnsiString>{"de", "ja"}));
  dialog.done(0);
}

TEST_F(DatabaseDialogTest, Gallery) {
  TDatabaseTargetDialog dialog;
  dialog.LoadFromNode(*AddDatabaseTarget());
  // Connecting first puts the tables into the fields tree, so that page is grabbed with content.
  ASSERT_TRUE(dialog.DatabaseFrame->Connect());
  QTabWidget* pages = dialog.PageControl();
  for (int i = 0; i < pages->count(); ++i) {
    if (!pages->isTabVisible(i)) continue;
    pages->setCurrentIndex(i);
    const std::string name = "target_database_" + pages->widget(i)->objectName().toStdString();
    SCOPED_TRACE(name);
    // Takes the larger value for width and height separately: a hint of 500 by 600 would give 560
    // by 600.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(560, 420)));
    EXPECT_FALSE(gui_testing::GrabToGallery(dialog, "editor", name).empty());
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
    // texts that were cut off.
    EXPECT_EQ(gui_testing::FindCutOffTexts(dialog), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace gs
