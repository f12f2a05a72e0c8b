// The main form: the start without settings, the start from the editor's
// hand-off file (read only when it is the editor's, deleted once read), the
// trees of a real memory, the status bar and the settings kept at the end.
#include "memvault/main_form.h"
#include "memvault/doc_select_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>

#include <filesystem>
#include <fstream>

#include "memvault/memory_fixture.h"
#include "memvault/memvault_strings.h"
#include "platform/folders.h"
#include "tm/engine/tm_handoff.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Drives a real TTmEditorDialog under a scripted user interface and checks what it shows, what it
// connects to and what it leaves on disk. A test that needs a connection prepares it first, as a
// hand-off file from HandOff or as a settings file, because the form takes both up while it is
// constructed. SetUp therefore has to install the interface and fill the paths before a form
// exists. The form saves its settings when it is destroyed, so inner blocks that end a form are
// part of the checks.
class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    files_.SettingsFile = (dir_ / "memvault.gso").string();
    files_.ToolbarFile = (dir_ / "toolbar").string();
    // The tests put files and a link straight into this folder, and neither an ofstream nor
    // create_symlink makes a missing folder.
    fs::create_directories(ProgramRuntimeFolder());
  }
  // ui_ dies with the fixture right after this, so the global pointer to it must be cleared first.
  void TearDown() override { SetUserInterface(nullptr); }

  // The path returned goes to the form's constructor, which deletes the file, so each form needs a
  // hand-off of its own.
  std::string HandOff(memvault_test::TMemoryFixture& memory) {
    return WriteManagerHandOff(&memory.Tm(), u"glossant", u"Team");
  }

  TScriptedUserInterface ui_;
  // A folder of its own for each test, so that settings saved by one form can't turn up in another
  // test's start. It is set when the fixture is constructed, before SetUp builds paths from it.
  fs::path dir_ = testing_tools::MakeUniqueTestDir("memvault-form-");
  TMemvaultFiles files_;
};

TEST_F(MainFormTest, StartsOfflineWithTheDefaultSessionWithoutSettings) {
  // The empty first argument means no hand-off file, and the settings file doesn't exist yet in
  // the new folder.
  TTmEditorDialog form("", files_);
  // Fatal on failure, because the next check dereferences the session.
  ASSERT_NE(form.Settings().Current(), nullptr);
  EXPECT_EQ(form.Settings().Current()->Name, u"Default");
  EXPECT_FALSE(form.IsConnected());
  // The space at the end belongs to the expected text.
  EXPECT_EQ(form.StatusText(0), QStringLiteral("Offline "));
  EXPECT_EQ(form.findChild<QLabel*>("StatusPanel0")->width(), 50) << "a short text keeps the panel 50 wide";
  EXPECT_TRUE(form.Action("EditorDBOpenAction")->isEnabled());
  EXPECT_FALSE(form.Action("EditorConnectAction")->isEnabled()) << "no memory to connect to";
  EXPECT_FALSE(form.Action("EditorDisconnectAction")->isVisible());
  EXPECT_FALSE(form.Action("EditorReplaceAction")->isVisible());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Glossant Translation Memory Manager"));
  EXPECT_EQ(form.InfoLabel("DocumentLabelValue")->text(), QStringLiteral("N/A"));
}

TEST_F(MainFormTest, OpensTheMemoryOfAHandOffFileAndDeletesTheFile) {
  memvault_test::TMemoryFixture memory;
  auto doc = memory.Document(u"setup.rc");
  // Three translations but only two native texts: Close is added for German and for French. The
  // form must later count 2 native segments, and 2 translations for Close.
  memory.Add(*doc, u"&Open", u"Ö&ffnen", "de");
  memory.Add(*doc, u"Close", u"Schließen", "de");
  memory.Add(*doc, u"Close", u"Fermer", "fr");
  const std::string file = HandOff(memory);
  TTmEditorDialog form(file, files_);
  EXPECT_FALSE(fs::exists(file)) << "the manager that read it deletes it";
  ASSERT_NE(form.CommandLineSession(), nullptr);
  EXPECT_TRUE(form.CommandLineSession()->Login);
  ASSERT_TRUE(form.IsConnected());
  EXPECT_TRUE(form.StatusText(0).startsWith(QStringLiteral("Online as glossant@"))) << form.StatusText(0).toStdString();
  EXPECT_TRUE(form.Action("EditorSelectDocumentsAction")->isEnabled());
  EXPECT_FALSE(form.Action("EditorUserAction")->isEnabled()) << "a single-user memory has no users to manage";

  {
    // The script has to exist before SelectDocuments opens its dialog, since that call returns
    // only when the dialog has ended.
    gui_testing::TModalScript script;
    script.Then([](QDialog& dialog) {
      // The cast is unchecked, so the document selection must be the first dialog to open here.
      auto& select = static_cast<TTmDocSelectDialog&>(dialog);
      select.SelectAll(true);
      select.OkBtn()->click();
      return select.ModalResult();
    });
    form.SelectDocuments();
  }
  QTreeView* native = form.NativeFrame()->VT();
  ASSERT_EQ(native->model()->rowCount(), 1);
  EXPECT_EQ(native->model()->index(0, 1).data().toString(), QStringLiteral("setup.rc {English}"));
  // Making the document row current is what fills the information label checked next.
  native->setCurrentIndex(native->model()->index(0, 1));
  EXPECT_EQ(form.InfoLabel("DocumentLabelValue")->text(), QStringLiteral("setup.rc {English}"));
  // The count stands in the header of column 1: two segments, although Add ran three times.
  EXPECT_EQ(form.NativeFrame()->Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Native: 2"));
  EXPECT_TRUE(form.Action("EditorFindAction")->isEnabled());
  EXPECT_TRUE(form.Action("EditorRefreshAction")->isEnabled());
  native->expand(native->model()->index(0, 0));
  // Row 1 below the document is Close, the second text added. The parent index uses column 0,
  // where Qt models by convention hang their children.
  native->setCurrentIndex(native->model()->index(1, 1, native->model()->index(0, 0)));
  form.resize(900, 633);
  gui_testing::GrabToGallery(form, "memvault", "main_form");
  EXPECT_EQ(form.TranslationFrame()->Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Translation: 2")) << "the two translations of Close";
}

// The connection comes from a saved session here, not from a hand-off, so CommandLineSession stays
// null although the form is online.
TEST_F(MainFormTest, RestoresTheLastSessionAndLoadsItsDocuments) {
  memvault_test::TMemoryFixture memory;
  auto doc = memory.Document(u"menu.rc");
  memory.Add(*doc, u"File", u"Datei", "de");
  {
    TMemvaultSettings settings;
    auto session = std::make_unique<TMemvaultSession>();
    session->Name = u"Last";
    // Both flags matter: the form has to connect by itself and then load the documents without any
    // dialog.
    session->Login = true;
    session->LoadSelected = true;
    session->StoreConnection(&memory.Tm());
    // AddSession takes over the session, so from here on it is reached only through the settings.
    settings.SetCurrent(settings.AddSession(std::move(session)));
    // Must be on disk before the form below is constructed, which reads it there.
    settings.Save(files_.SettingsFile, nullptr);
  }
  TTmEditorDialog form("", files_);
  EXPECT_EQ(form.CommandLineSession(), nullptr);
  ASSERT_TRUE(form.IsConnected());
  EXPECT_EQ(form.Settings().Current()->Name, u"Last");
  ASSERT_EQ(form.NativeFrame()->Model()->rowCount(), 1) << "the session loads its documents";
  EXPECT_EQ(form.NativeFrame()->Model()->index(0, 1).data().toString(), QStringLiteral("menu.rc {English}"));
  form.Disconnect();
  EXPECT_FALSE(form.IsConnected());
  // Disconnecting closes the memory but must not clear the tree, so the one document is still
  // listed.
  EXPECT_EQ(form.NativeFrame()->Model()->rowCount(), 1) << "the trees stay for offline work";
  EXPECT_TRUE(form.Action("EditorConnectAction")->isEnabled());
}

TEST_F(MainFormTest, ReadsOnlyTheEditorsHandOffFiles) {
  // A file elsewhere is neither read nor deleted.
  const fs::path elsewhere = dir_ / "tmsforeign";
  // The name starts with tms like the two files further down, so the name alone doesn't set this
  // one apart. The temporary stream closes at the end of the statement, so the text is on disk
  // before the form starts.
  std::ofstream(elsewhere) << "<tm><database type=\"DBISAM\" name=\"/tmp\"/></tm>";
  {
    TTmEditorDialog form(elsewhere.string(), files_);
    EXPECT_EQ(form.CommandLineSession(), nullptr);
    EXPECT_FALSE(form.IsConnected());
  }
  // Still there after the form has ended, so neither its start nor its end deletes a foreign file.
  EXPECT_TRUE(fs::exists(elsewhere));
  // A link in the runtime folder is not followed.
  const fs::path link = fs::path(ProgramRuntimeFolder()) / "tmslink";
  // The link itself lies in the right folder, but its target is the file outside it.
  fs::create_symlink(elsewhere, link);
  { TTmEditorDialog form(link.string(), files_); }
  EXPECT_TRUE(fs::exists(elsewhere));
  // Asked directly as well: a refused file gives an empty text.
  EXPECT_EQ(TakeHandOffFile(link.string()), "");
  // Removes the link, not its target. The runtime folder isn't made anew for each test, and
  // create_symlink would throw on the next run if the link were still there.
  fs::remove(link);
  // A hand-off without a memory is deleted all the same.
  const fs::path empty = fs::path(ProgramRuntimeFolder()) / "tmsempty";
  std::ofstream(empty) << "<nothing/>";
  {
    TTmEditorDialog form(empty.string(), files_);
    EXPECT_EQ(form.CommandLineSession(), nullptr);
  }
  // Reading used the file up, even though no session came of it.
  EXPECT_FALSE(fs::exists(empty));
}

TEST_F(MainFormTest, KeepsItsSettingsAndLayoutWhenItEnds) {
  {
    // The block ends the form, and only then are the settings file and the toolbar file there to
    // be read.
    TTmEditorDialog form("", files_);
    form.findChild<QWidget*>("NativeGroupBox")->hide();
  }
  const std::string text = testing_tools::ReadFileBytes(files_.SettingsFile);
  EXPECT_NE(text.find("<TmEditorDialog"), std::string::npos) << text;
  EXPECT_NE(text.find("<NativeGroupBox visible=\"0\""), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(files_.ToolbarFile));
  // Uses the same files_, so it starts from what the first form saved.
  TTmEditorDialog again("", files_);
  // isHidden, not isVisible: the form is never shown, and in a window not shown isVisible is false
  // for every child.
  EXPECT_TRUE(again.findChild<QWidget*>("NativeGroupBox")->isHidden());
}

TEST_F(MainFormTest, ProgressShowsThePercentageAndEscapeAbortsIt) {
  TTmEditorDialog form("", files_);
  // The percentage is cut, not rounded: 0.456 is 45.6 percent and shows as 45.
  EXPECT_TRUE(form.ReportProgress(0.456));
  EXPECT_EQ(form.StatusText(1), QStringLiteral("Working, 45% done"));
  // One waiting Escape makes the next report return false, which tells the caller to stop.
  ui_.pendingEscapes = 1;
  EXPECT_FALSE(form.ReportProgress(0.5));
  EXPECT_EQ(form.StatusText(1), QStringLiteral("Aborted"));
}

TEST_F(MainFormTest, NoCaptionIsCutOff) {
  TTmEditorDialog form("", files_);
  form.resize(900, 633);
  gui_testing::ShowForTest(form);
  const std::vector<std::string> cut = gui_testing::FindCutOffTexts(form);
  // The message is built only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(cut.empty()) << cut.front();
}

TEST_F(MainFormTest, ClosingAsksOnlyWithUnsavedEdits) {
  TTmEditorDialog form("", files_);
  gui_testing::ShowForTest(form);
  {
    gui_testing::TModalScript none;  // an empty undo stack never asks
    // close() only hides the form, which lives on the stack, so it can be shown again for the next
    // part.
    EXPECT_TRUE(form.close());
  }
  gui_testing::ShowForTest(form);
  // An empty entry is enough: the question depends on whether the undo stack holds something, not
  // on a real change.
  form.Editor().UndoStack().Push({});
  {
    gui_testing::TModalScript script;
    script.Then([](QDialog& box) {
      EXPECT_TRUE(static_cast<QMessageBox&>(box).text().startsWith(
          QStringLiteral("The database content has been modified, do you want to save the changes?")));
      // The handler's result stands for the button pressed.
      return static_cast<int>(QMessageBox::Cancel);
    });
    EXPECT_FALSE(form.close()) << "Cancel keeps the form";
  }
  {
    gui_testing::TModalScript script;
    // Cancel left the entry on the undo stack, so the second close asks again.
    script.Then([](QDialog&) { return static_cast<int>(QMessageBox::No); });
    EXPECT_TRUE(form.close()) << "No closes, the edits are lost";
  }
}

TEST_F(MainFormTest, PopupMenusHideTheBookmarkColumnAndToolbars) {
  TTmEditorDialog form("", files_);
  gui_testing::ShowForTest(form);
  QMenu* header = form.findChild<QMenu*>("NativeHeaderPopupMenu");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->actions().front()->text(), QStringLiteral("Hide Bookmark Column"));
  // The same action hides and shows the column in turn, so the second trigger below brings it
  // back.
  header->actions().front()->trigger();
  EXPECT_FALSE(form.NativeFrame()->BookmarkColumnVisible());
  // Each frame keeps its own bookmark column, and the native menu must leave the other one alone.
  EXPECT_TRUE(form.TranslationFrame()->BookmarkColumnVisible());
  header->actions().front()->trigger();
  EXPECT_TRUE(form.NativeFrame()->BookmarkColumnVisible());

  QMenu* bars = form.findChild<QMenu*>("ToolbarsPopupMenu");
  ASSERT_NE(bars, nullptr);
  QAction* find = bars->findChild<QAction*>("FindTbItem");
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find->text(), QStringLiteral("Find"));
  find->trigger();
  // The form is on screen, and the toolbar must be hidden by the menu item of the same caption.
  EXPECT_TRUE(form.findChild<QToolBar*>("Find")->isHidden());
}

TEST_F(MainFormTest, DisconnectReadsTheRowsNotReadYetForOfflineWork) {
  memvault_test::TMemoryFixture memory;
  auto doc = memory.Document(u"setup.rc");
  constexpr int kSegments = 6;
  for (int i = 0; i < kSegments; ++i) {
    const WideString text = u"Segment " + Utf8ToWide(std::to_string(i));
    memory.Add(*doc, text, text + u" (de)", "de");
  }
  TTmEditorDialog form(HandOff(memory), files_);
  ASSERT_TRUE(form.IsConnected());
  // The first row only, as a long document is read while its view scrolls
  // (the view itself is left out, so nothing reads on).
  form.Browser().FirstRows = 1;
  // The order counts: the list must be loaded before its documents can be selected, and
  // LoadDocuments then reads the selected ones.
  form.Browser().LoadDocumentList();
  form.Browser().SelectAllDocuments();
  form.Browser().LoadDocuments();
  TTmEditNode* setup = form.Browser().NativeTree().Top(0);
  ASSERT_NE(setup, nullptr);
  // Proves that rows are still unread. Without this and the next check the test would pass even if
  // Disconnect read nothing.
  ASSERT_TRUE(form.Browser().CanFetchMore(setup));
  ASSERT_LT(setup->Children.size(), static_cast<std::size_t>(kSegments));
  form.Disconnect();
  EXPECT_FALSE(form.IsConnected());
  EXPECT_FALSE(form.Browser().CanFetchMore(nullptr)) << "nothing is left to read from a closed memory";
  // The node found before Disconnect is used again: the missing rows are added to it, up to all 6,
  // and the tree isn't rebuilt.
  EXPECT_EQ(setup->Children.size(), static_cast<std::size_t>(kSegments));
  const fs::path offline = dir_ / "content.tmc";
  form.SaveOfflineContent(offline.string());
  EXPECT_TRUE(fs::exists(offline));
}

TEST_F(MainFormTest, SavingOfflineContentWritesNothingForEmptyTreesAndEscapeKeepsTheOldFile) {
  TTmEditorDialog form("", files_);
  const fs::path empty = dir_ / "empty.tmc";
  // This form never had a memory, so its native tree is empty.
  form.SaveOfflineContent(empty.string());
  EXPECT_FALSE(fs::exists(empty)) << "an empty native tree writes no file";

  memvault_test::TMemoryFixture memory;
  auto doc = memory.Document(u"setup.rc");
  for (const char16_t* native : {u"One", u"Two", u"Three"}) memory.Add(*doc, native, native, "de");
  TTmEditorDialog online(HandOff(memory), files_);
  // Set before the documents are loaded, so that the save has to read the other rows itself.
  online.Browser().FirstRows = 1;
  {
    gui_testing::TModalScript script;
    script.Then([](QDialog& dialog) {
      auto& select = static_cast<TTmDocSelectDialog&>(dialog);
      select.SelectAll(true);
      select.OkBtn()->click();
      return select.ModalResult();
    });
    online.SelectDocuments();
  }
  const fs::path file = dir_ / "content.tmc";
  testing_tools::WriteFileBytes(file, "old");
  // Only one Escape waits. It stops the first save, and the second one runs to its end.
  ui_.pendingEscapes = 1;
  EXPECT_THROW(online.SaveOfflineContent(file.string()), ECancelException);
  EXPECT_EQ(online.StatusText(1), QStringLiteral("Aborted"));
  EXPECT_EQ(testing_tools::ReadFileBytes(file), "old") << "a stopped save leaves the old file";
  online.SaveOfflineContent(file.string());
  // Read back offline: every segment is there, also those not shown yet.
  TTmEditorDialog offline("", files_);
  offline.LoadOfflineContent(file.string());
  ASSERT_EQ(offline.Browser().NativeTree().TopCount(), 1);
  // 3 segments, though only the first was to be read at the start: the save fetched the others
  // before writing.
  EXPECT_EQ(offline.Browser().NativeTree().Top(0)->Children.size(), 3u);
}

}  // namespace
}  // namespace gs
