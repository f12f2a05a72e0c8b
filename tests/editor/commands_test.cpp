// The main window's commands: the enabling rules over the states a project
// can be in, the captions of the Row menu's exclusion items, and the menu
// bar of the real window following its project.
#include <QAction>
#include <QLabel>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/main/main_commands.h"
#include "editor/main/about_dialog.h"
#include "editor/main/main_form.h"
#include "editor/main/splash_form.h"
#include "editor/views/document_view.h"
#include "editor_test_support.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/model/fields.h"
#include "project/model/rows.h"
#include "project/targets/targets.h"
#include "tools/gui_test_support.h"
#include "uikit/html_help.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// An idle, saved, modified project of two languages with its memory open,
// the grid showing a translated string row in a translation column, and
// everything the grid can do available.
TCommandState IdleProject() {
  // Tests of the rules start from this state and change just the fields their rule depends on, so
  // a command that turns off can be traced to that change. Fields not set here, such as ReadOnly,
  // Exchanged and Sort, keep the defaults of TCommandState.
  TCommandState s;
  s.Open = s.Idle = s.Modified = s.HasPath = s.MemoryOpen = true;
  s.LanguageCount = 2;
  s.CanUndo = s.CanRedo = s.CanCut = s.CanCopy = s.CanPaste = true;
  s.LogHasLines = s.RecentProjects = s.GridShown = true;
  s.HasCurrentRow = true;
  s.Column = gckTranslation;
  s.GridRowCount = 8;
  // GridCan is indexed by ability, so a test can take a single one away again, as is done with
  // gcFind.
  s.GridCan.fill(true);
  s.RowIsString = s.RowTranslated = s.RowHasData = true;
  s.RowStatus = rsNew;
  s.HasFindings = s.HasReportFile = true;
  s.CanRunOriginal = s.CanRunLocalized = s.HasComponents = true;
  return s;
}

// One line of an ExpectLooks table: the command's key in TCommandLooks and the Enabled value
// wanted. Visible and Checked are not covered by it and are tested directly.
struct Expect {
  const char* name;
  bool enabled;
};

// The assertion leaves this helper only: a missing command fails the test and skips the rest of
// its table, but the calling test goes on. A wrong Enabled value is reported and the loop
// continues with the next line.
void ExpectLooks(const TCommandLooks& looks, std::initializer_list<Expect> expected) {
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.name);
    // Looked up with find and not at, so a misspelt command gives a failure with its name in the
    // trace instead of an exception.
    auto it = looks.find(e.name);
    ASSERT_NE(it, looks.end());
    EXPECT_EQ(it->second.Enabled, e.enabled);
  }
}

// The idle and the busy test both loop over this list, so a new top menu must be added here to be
// covered by them.
const char* const kTopMenus[] = {"FileMenu", "EditMenu", "ViewMenu", "ProjectMenu",
                                 "ColMenu",  "RowMenu",  "ToolsMenu", "HelpMenu"};

TEST(CommandRules, AnIdleProjectOffersItsCommands) {
  const TCommandLooks looks = ComputeCommands(IdleProject());
  for (const char* menu : kTopMenus) {
    SCOPED_TRACE(menu);
    EXPECT_TRUE(looks.at(menu).Visible);
    EXPECT_TRUE(looks.at(menu).Enabled);
  }
  // The current row has the status rsNew, which is why clearing the new status is offered and
  // clearing the changed status is not.
  ExpectLooks(looks, {{"FileSaveMenu", true},
                      {"FileSaveToTranslationMemoryMenu", true},
                      {"ProjectScanMenu", true},
                      {"ProjectBuildLocalizedItemsMenu", true},
                      {"ProjectTargetsMenu", true},
                      {"RowCommentMenu", true},
                      {"RowClearNewStatusMenu", true},
                      {"RowClearChangedStatusMenu", false},
                      {"RowExcludeNativeMenu", true},
                      {"EditNextUntranslatedItemMenu", true},
                      {"ColSelectAllMenu", true}});
}

TEST(CommandRules, WithoutAProjectOnlyFileToolsAndHelpShow) {
  // A default-constructed state stands for a window without a project. RecentProjects is turned on
  // separately because the reopen list does not need an open project.
  TCommandState none;
  none.RecentProjects = true;
  const TCommandLooks looks = ComputeCommands(none);
  for (const char* menu : {"FileMenu", "ToolsMenu", "HelpMenu"}) EXPECT_TRUE(looks.at(menu).Visible) << menu;
  for (const char* menu : {"EditMenu", "ViewMenu", "ProjectMenu", "ColMenu", "RowMenu"})
    EXPECT_FALSE(looks.at(menu).Visible) << menu;
  for (const char* item : {"FileSaveMenu", "FileSaveAsMenu", "FileCloseMenu", "FileImportMenu", "FilePrintMenu"})
    EXPECT_FALSE(looks.at(item).Visible) << item;
  ExpectLooks(looks, {{"FileOpenMenu", true}, {"FileReopenMenu", true}, {"FileExitMenu", true}});
  // The counterpart of the check above: with the same state but no recent projects, the reopen
  // item must be disabled.
  none.RecentProjects = false;
  EXPECT_FALSE(ComputeCommands(none).at("FileReopenMenu").Enabled);
}

TEST(CommandRules, AReadOnlyProjectNeitherScansNorBuildsNorSaves) {
  TCommandState s = IdleProject();
  // Modified and HasPath stay true, so ReadOnly alone accounts for the disabled save, while saving
  // under another name must stay on offer.
  s.ReadOnly = true;
  ExpectLooks(ComputeCommands(s), {{"ProjectScanMenu", false},
                                   {"ProjectBuildLocalizedItemMenu", false},
                                   {"ProjectBuildLocalizedItemsMenu", false},
                                   {"FileSaveMenu", false},
                                   {"FileSaveAsMenu", true}});
}

TEST(CommandRules, OneLanguageBuildsNoItemsForAll) {
  TCommandState s = IdleProject();
  // The boundary case: IdleProject has two languages and enables the build of all items, while at
  // one language only the build of the single item is left.
  s.LanguageCount = 1;
  ExpectLooks(ComputeCommands(s), {{"ProjectBuildLocalizedItemsMenu", false}, {"ProjectBuildLocalizedItemMenu", true}});
}

TEST(CommandRules, AnExchangedProjectIsForTranslationOnly) {
  TCommandState s = IdleProject();
  s.Exchanged = true;
  // RowClearChangedStatusMenu is disabled for an rsNew row anyway, so the status must be rsChanged
  // for its line in the table to say something about exchanged projects.
  s.RowStatus = rsChanged;
  ExpectLooks(ComputeCommands(s), {{"ProjectTargetsMenu", false},
                                   {"ProjectLanguagesMenu", false},
                                   {"RowCommentMenu", false},
                                   {"RowClearMenu", false},
                                   {"RowDoNotTranslateMenu", false},
                                   {"RowMaxCharactersMenu", false},
                                   {"RowMaxPixelsMenu", false},
                                   {"RowMessageStringMenu", false},
                                   {"RowStatusMenu", false},
                                   {"RowClearNewStatusMenu", false},
                                   {"RowClearChangedStatusMenu", false},
                                   {"RowExcludeComponentMenu", false},
                                   {"RowExcludePropertyMenu", false},
                                   {"RowExcludeContextMenu", false},
                                   {"RowExcludeNativeMenu", false},
                                   // These follow their own rules.
                                   {"RowEditMenu", false},
                                   {"EditUndoMenu", true},
                                   {"EditRedoMenu", true},
                                   {"EditCutMenu", true},
                                   {"EditCopyMenu", true},
                                   {"EditPasteMenu", true},
                                   {"RowToggleTranslationStatusMenu", true}});
}

TEST(CommandRules, AClosedMemoryTranslatesAndSavesNothing) {
  TCommandState s = IdleProject();
  s.MemoryOpen = false;
  // The duplicates command is the control: it stays enabled, so closing the memory affects just
  // the commands that use it.
  ExpectLooks(ComputeCommands(s), {{"FileSaveToTranslationMemoryMenu", false},
                                   {"ProjectTranslateUsingTranslationMemoryMenu", false},
                                   {"ColTranslateUsingTranslationMemoryMenu", false},
                                   {"ProjectTranslateDuplicatesMenu", true}});
  // The memory is opened again first, so that the missing path is the one reason left for the save
  // to the memory to be disabled.
  s.MemoryOpen = true;
  s.HasPath = false;
  EXPECT_FALSE(ComputeCommands(s).at("FileSaveToTranslationMemoryMenu").Enabled);
}

TEST(CommandRules, ABusyProjectDisablesEveryMenu) {
  TCommandState s = IdleProject();
  s.Idle = false;
  const TCommandLooks looks = ComputeCommands(s);
  // A busy project keeps its menus visible but disabled, unlike a missing project, whose menus
  // disappear.
  for (const char* menu : kTopMenus) {
    SCOPED_TRACE(menu);
    EXPECT_TRUE(looks.at(menu).Visible);
    EXPECT_FALSE(looks.at(menu).Enabled);
  }
  // The items carry their own Enabled flag, so they are checked as well as the menus that hold
  // them.
  ExpectLooks(looks, {{"ProjectScanMenu", false}, {"EditUndoMenu", false}, {"FileCloseMenu", false}});
}

TEST(CommandRules, MachineTranslationAndSpellCheckNeverShow) {
  // IdleProject is the most permissive state in these tests, with an open memory and a translation
  // column, so none of its flags may bring these items up.
  const TCommandLooks looks = ComputeCommands(IdleProject());
  for (const char* item : {"ProjectTranslateUsingMachineTranslationMenu", "ColTranslateUsingMachineTranslationMenu",
                           "ColSpellCheckMenu"}) {
    EXPECT_FALSE(looks.at(item).Visible) << item;
    EXPECT_FALSE(looks.at(item).Enabled) << item;
  }
}

TEST(CommandRules, TheCurrentColumnDecidesTheColumnAndCommentCommands) {
  // The last three members are expected results. translate covers three looks at once: the
  // visibility of two column items and the Enabled flag of ColPropertiesMenu.
  struct Case {
    TGridColumnKind column;
    bool hasRow;
    bool comment, translate, find;
  } cases[] = {{gckTranslation, true, true, true, true},
               {gckNative, true, true, false, true},
               {gckOther, true, false, false, true},
               // A column counts only beside a current row.
               {gckTranslation, false, false, false, false}};
  for (const Case& c : cases) {
    // Gives each case its own number in a failure message: ten times the column kind, plus 1 with
    // a current row. The two gckTranslation cases therefore differ in the last digit.
    SCOPED_TRACE(static_cast<int>(c.column) * 10 + c.hasRow);
    TCommandState s = IdleProject();
    s.Column = c.column;
    // Without a row even Find goes off, although GridCan still allows it.
    s.HasCurrentRow = c.hasRow;
    const TCommandLooks looks = ComputeCommands(s);
    EXPECT_EQ(looks.at("RowCommentMenu").Enabled, c.comment);
    EXPECT_EQ(looks.at("ColTranslateMenu").Visible, c.translate);
    EXPECT_EQ(looks.at("ColFillPseudoTranslationMenu").Visible, c.translate);
    EXPECT_EQ(looks.at("ColPropertiesMenu").Enabled, c.translate);
    EXPECT_EQ(looks.at("EditFindMenu").Enabled, c.find);
  }
}

TEST(CommandRules, ChecksFollowTheCurrentRowAndTheBars) {
  TCommandState s = IdleProject();
  // The check mark shows the opposite of this field: a row that is not enabled has "do not
  // translate" checked.
  s.RowEnabled = false;
  // The submenu items end in the number of their value: msNo is shown by RowMessageString2, and
  // rsChanged by RowStatus3.
  s.RowMessageString = msNo;
  s.RowStatus = rsChanged;
  s.Sort = gsoDescending;
  s.ToolBarShown = false;
  const TCommandLooks looks = ComputeCommands(s);
  EXPECT_TRUE(looks.at("RowDoNotTranslateMenu").Checked);
  EXPECT_TRUE(looks.at("RowMessageString2").Checked);
  EXPECT_FALSE(looks.at("RowMessageString0").Checked);
  EXPECT_TRUE(looks.at("RowStatus3").Checked);
  EXPECT_FALSE(looks.at("RowStatus1").Enabled);  // "Unused" is never set by hand
  EXPECT_TRUE(looks.at("RowStatus0").Enabled);
  EXPECT_TRUE(looks.at("ColSortDescMenu").Checked);
  EXPECT_FALSE(looks.at("ColSortNoneMenu").Checked);
  EXPECT_FALSE(looks.at("ViewToolbarMenu").Checked);
  // Nothing here sets the status bar, so this also pins down that the default state counts it as
  // shown.
  EXPECT_TRUE(looks.at("ViewStatusbarMenu").Checked);
}

TEST(CommandRules, CommandsWithoutTheirDialogOrGridSupportStayDisabled) {
  TCommandState s = IdleProject();
  // Commands are named here by the same keys as in the looks. FileExportMenu and EditLocateMenu
  // are checked next to the ones taken away, to show that their neighbours keep working.
  s.Unavailable = {"ProjectTargetsMenu", "FileImportMenu"};
  s.GridCan[gcFind] = false;
  ExpectLooks(ComputeCommands(s), {{"ProjectTargetsMenu", false},
                                   {"FileImportMenu", false},
                                   {"FileExportMenu", true},
                                   {"EditFindMenu", false},
                                   {"EditLocateMenu", true}});
}

// ---- captions of the exclusion items ----------------------------------------------------

class CommandCaptionsTest : public editor_testing::EditorTest {
 protected:
  // The demo's first string row with its native made long.
  TRow* LongRow(TDocument& document, const WideString& native) {
    // Returns null when the document has no string row, so callers must check. The row found
    // belongs to the document and must not be used after it.
    TRow* found = nullptr;
    // The callback cannot stop the walk, so testing found keeps the first match while the
    // remaining rows are passed over.
    ForEachRow(document, [&](TRow& row) {
      if (!found && row.IsString()) found = &row;
    });
    if (!found) return nullptr;
    // The text is set while the document is in the load state; the idle state is put back before
    // returning, so the caller goes on with an idle document.
    document.SetState(dsLoad);
    found->GetNative()->SetAsText(native);
    document.SetState(dsIdle);
    return found;
  }
};

TEST_F(CommandCaptionsTest, LongContextsAndNativesAreCutAtThirtyCharacters) {
  // A target deep in folders gives its rows a long context.
  const std::string path = CopyDemoProject();
  std::string bytes = testing_tools::ReadFileBytes(path);
  const std::string from = "src/hello.c";
  // The search goes on one character after the start of each replacement. The new path ends in
  // "program/hello.c" and does not contain "src/hello.c", so the loop cannot match its own
  // insertions and ends.
  for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1))
    bytes.replace(at, from.size(), "sources/of/the/greeter/program/hello.c");
  testing_tools::WriteFileBytes(path, bytes);
  TDocument document;
  document.LoadFromFile(path);
  const WideString native = u"0123456789abcdefghijABCDEFGHIJ0123456789";  // 40 characters
  TRow* row = LongRow(document, native);
  ASSERT_NE(row, nullptr);
  const WideString context = row->GetContext();
  // The expected caption below takes the last 30 characters, so a context that is not longer than
  // that would be no test of the cut.
  ASSERT_GT(context.size(), 30u) << WideToUtf8(context);
  const TRowExcludeCaptions one = RowExcludeCaptions(*row, 1);
  // A native keeps its beginning: of the 40 characters the first 30, up to the capital J, remain
  // and the dots follow.
  EXPECT_EQ(WideToUtf8(one.Native), "Exclude Native \"0123456789abcdefghijABCDEFGHIJ...\"");
  // A context is cut the other way round: the dots come first and the last 30 characters remain,
  // so the end of a long path stays readable.
  EXPECT_EQ(one.Context, u"Exclude Context \"..." + context.substr(context.size() - 30) + u"\"");
  // With a count above one the captions turn plural and quote no text, even though a row is still
  // passed in.
  const TRowExcludeCaptions three = RowExcludeCaptions(*row, 3);
  EXPECT_EQ(WideToUtf8(three.Context), "Exclude Contexts");
  EXPECT_EQ(WideToUtf8(three.Native), "Exclude Natives");
}

// ---- the real window --------------------------------------------------------------------

class CommandsTest : public editor_testing::EditorTest {};

TEST_F(CommandsTest, EveryMenuItemHasItsHelpContext) {
  TMainForm form(*options_);
  struct Case {
    const char* item;
    int context;
  } cases[] = {{"FileMenu", 100}, {"FileNewMenu", 101}, {"FileOpenMenu", 102}, {"EditMenu", 200},
               {"EditUndoMenu", 201}, {"HelpMenu", 800}, {"HelpContentsMenu", 801}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    QAction* item = form.Action(c.item);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ActionHelpContext(item), c.context);
  }
  // Every item has one, and no two share it.
  std::set<int> seen;
  // findChildren searches the whole tree below the form, so actions owned by submenus are found
  // too.
  for (QAction* item : form.findChildren<QAction*>()) {
    // The numbered choices, such as RowStatus0, do not end in "Menu" and are therefore left out of
    // this rule, as are separators.
    if (item->objectName().endsWith(QStringLiteral("Menu")) && !item->isSeparator()) {
      const int context = ActionHelpContext(item);
      EXPECT_GT(context, 0) << item->objectName().toStdString();
      // insert reports false for a number already seen. A context of 0 has failed the check above,
      // so it is let through here and not reported a second time as a duplicate.
      EXPECT_TRUE(seen.insert(context).second || context == 0) << item->objectName().toStdString();
    }
  }
}

TEST_F(CommandsTest, TheRowSubmenusHoldTheStatusAndMessageStringNames) {
  TMainForm form(*options_);
  QMenu* status = form.Action("RowStatusMenu")->menu();
  // Asserted rather than expected, because the indexing below would run out of range with fewer
  // actions.
  ASSERT_EQ(status->actions().size(), 4);
  // The actions stand in the order of the status values, so position 0 must show the name of rsNew
  // and position 3 that of rsChanged.
  EXPECT_EQ(status->actions()[0]->text().toStdString(), WideToUtf8(RowStatusNames[rsNew]));
  EXPECT_EQ(status->actions()[3]->text().toStdString(), WideToUtf8(RowStatusNames[rsChanged]));
  EXPECT_EQ(form.Action("RowMessageStringMenu")->menu()->actions().size(), 3);
}

TEST_F(CommandsTest, TheWindowFollowsItsProjectsStates) {
  TMainForm form(*options_);
  ASSERT_TRUE(gui_testing::ShowForTest(form));
  EXPECT_FALSE(form.Action("ProjectMenu")->isVisible());
  EXPECT_TRUE(form.Action("FileMenu")->isVisible());
  form.OpenProject(CopyDemoProject());
  ASSERT_NE(form.GetDocument(), nullptr);
  EXPECT_TRUE(form.Action("ProjectMenu")->isVisible());
  EXPECT_TRUE(form.Action("ProjectScanMenu")->isEnabled());
  EXPECT_TRUE(form.Action("ProjectBuildLocalizedItemsMenu")->isEnabled());
  // New runs the project wizard while the project is idle.
  EXPECT_TRUE(form.Action("FileNewMenu")->isEnabled());
  // The tool-bar button is the menu item's.
  auto* scan = form.ToolBar()->findChild<QToolButton*>(QStringLiteral("ScanButton"));
  // findChild gives null when no tool button has this name, so the test must end here before the
  // pointer is used.
  ASSERT_NE(scan, nullptr);
  // With the menu item's action as its default action, the button takes its enabled state and its
  // trigger from that action and needs no updating of its own.
  EXPECT_EQ(scan->defaultAction(), form.Action("ProjectScanMenu"));
  EXPECT_EQ(scan->toolTip().toStdString(), "Scan project");
  gui_testing::GrabToGallery(form, "editor", "commands_main_form_project");

  // A scan in progress takes the menus and the language box away.
  form.GetDocument()->SetState(dsScan);
  // Asks the window to work out its commands again from the document's new state; the checks that
  // follow depend on it.
  form.UpdateCommands();
  EXPECT_FALSE(form.menuBar()->isEnabled());
  EXPECT_FALSE(form.LanguageComboBox()->isEnabled());
  EXPECT_FALSE(form.NativeButton()->isEnabled());
  EXPECT_FALSE(form.Action("ProjectMenu")->isEnabled());
  // Going back to idle shows that the lock is undone, and lets the form be destroyed with a
  // document that is not busy.
  form.GetDocument()->SetState(dsIdle);
  form.UpdateCommands();
  EXPECT_TRUE(form.menuBar()->isEnabled());
  EXPECT_TRUE(form.LanguageComboBox()->isEnabled());
  EXPECT_TRUE(form.Action("ProjectMenu")->isEnabled());
}

TEST_F(CommandsTest, AReadOnlyProjectFileKeepsScanAndSaveAway) {
  const std::string path = CopyDemoProject();
  // The write permission has to go before the project is opened, since the document is expected to
  // be read-only as soon as it is loaded.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
  TMainForm form(*options_);
  form.OpenProject(path);
  ASSERT_NE(form.GetDocument(), nullptr);
  ASSERT_TRUE(form.GetDocument()->IsReadOnly());
  // Marked as modified so that a project with nothing to save cannot be the reason for the
  // disabled save item.
  form.GetDocument()->SetModified(true);
  form.UpdateCommands();
  EXPECT_FALSE(form.Action("ProjectScanMenu")->isEnabled());
  EXPECT_FALSE(form.Action("ProjectBuildLocalizedItemMenu")->isEnabled());
  EXPECT_FALSE(form.Action("FileSaveMenu")->isEnabled());
  EXPECT_TRUE(form.Action("FileSaveAsMenu")->isEnabled());
  // The mark was set by hand and stands for no real edit, so it is cleared before the form and its
  // document go away.
  form.GetDocument()->SetModified(false);
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
}

TEST_F(CommandsTest, ProjectCommandsWithoutTheirDialogAreDisabled) {
  TMainForm form(*options_);
  form.OpenProject(CopyDemoProject());
  ASSERT_NE(form.GetDocument(), nullptr);
  // No dialogs are registered in this test program.
  for (const char* item : {"ProjectExcludedContextsMenu", "ProjectTargetsMenu", "ProjectLanguagesMenu",
                           "ProjectOptionsMenu", "ToolsOptionsMenu", "FilePrintPreviewMenu"})
    EXPECT_FALSE(form.Action(item)->isEnabled()) << item;
  // The control for the list above: the project is open and idle, so the disabled commands are off
  // for lack of their dialogs and not because of the project's state.
  EXPECT_TRUE(form.Action("ProjectClearNewStatusMenu")->isEnabled());
}

TEST_F(CommandsTest, TheSplashFormGoesWhenTheMainWindowShows) {
  ShowSplashForm();
  TSplashForm* splash = CurrentSplashForm();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->size(), QSize(400, 300));
  EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
  gui_testing::GrabToGallery(*splash, "editor", "commands_splash");
  TMainForm form(*options_);
  // Constructing the main window must not remove the splash; only showing it does, which is why
  // the splash is checked both before and after.
  EXPECT_NE(CurrentSplashForm(), nullptr);
  ASSERT_TRUE(gui_testing::ShowForTest(form));
  EXPECT_EQ(CurrentSplashForm(), nullptr);
}

TEST(AboutBox, DatabaseSupportListsTheBackEndsInTheirOrder) {
  // The first two flags stand for Interbase and MySQL, and the other three bring in Oracle, DB2
  // and BDE. ADO has no flag: it is listed even when all five are false, and it comes before BDE.
  EXPECT_EQ(WideToUtf8(DatabaseSupportText(true, true, false, false, false)), "Database support: Interbase, MySQL, ADO");
  EXPECT_EQ(WideToUtf8(DatabaseSupportText(false, false, false, false, false)), "Database support: ADO");
  EXPECT_EQ(WideToUtf8(DatabaseSupportText(false, true, true, true, true)),
            "Database support: MySQL, Oracle, DB2, ADO, BDE");
}

TEST_F(CommandsTest, TypingCreditsInTheAboutBoxNamesTheTeam) {
  TAboutDialog about;
  ASSERT_TRUE(gui_testing::ActivateForTest(about));
  EXPECT_EQ(about.size(), QSize(401, 267));
  EXPECT_TRUE(about.DatabaseSupportLabel()->text().startsWith(QStringLiteral("Database support: ")));
  // The list of back ends stands on one line: the box has room for it.
  const QLabel* databases = about.DatabaseSupportLabel();
  // horizontalAdvance is the width of the text on a single line, and contentsRect is the room
  // inside the label's frame, so the text fits without being wrapped or cut.
  EXPECT_GE(databases->contentsRect().width(), databases->fontMetrics().horizontalAdvance(databases->text()));
  gui_testing::GrabToGallery(about, "editor", "commands_about");
  // The leading x shows that a stray key before the word does not spoil it. The word is still one
  // letter short here, so the credits must stay hidden until the "s" arrives.
  QTest::keyClicks(&about, QStringLiteral("xcredit"));
  EXPECT_FALSE(about.CreditsShown());
  QTest::keyClicks(&about, QStringLiteral("s"));
  EXPECT_TRUE(about.CreditsShown());
  EXPECT_FALSE(about.OkButton()->isVisible());
  // The timer's handler is called directly, so the test steps through the credits without waiting.
  // The first call highlights member 0.
  about.TimerTimer();
  EXPECT_EQ(about.HighlightedMember(), 0);
  EXPECT_EQ(about.DescriptionLabel()->text().toStdString(), "Translation Memory programming");
  // Starting from member 0, five more steps go through 1, 2, 3 and 4 and back to 0.
  for (int i = 0; i < 5; ++i) about.TimerTimer();
  // After the fifth it starts over.
  EXPECT_EQ(about.HighlightedMember(), 0);
  // The OK button is hidden while the credits run, so Return has to close the box without it.
  QTest::keyClick(&about, Qt::Key_Return);
  EXPECT_FALSE(about.isVisible());
}

}  // namespace
}  // namespace gs
