// The main window's project life: opening, the caption, the save question,
// closing, the desktop and the window's placement.
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/main/main_form.h"
#include "editor/main/main_strings.h"
#include "editor/main/start_page.h"
#include "editor/views/document_view.h"
#include "editor/views/task_view.h"
#include "editor_test_support.h"
#include "platform/atomic_file.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/translation_commands.h"
#include "project/document/undo.h"
#include "project/targets/targets.h"
#include "tools/gui_test_support.h"
#include "tools/zip_fixture_builder.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using gui_testing::Click;
using gui_testing::TModalScript;
using testing_tools::ReadFileBytes;

std::vector<std::string> FolderListing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class MainFormTest : public editor_testing::EditorTest {};

TEST_F(MainFormTest, StartsWithTheStartPageAndTheProgramCaption) {
  TMainForm form(*options_);
  EXPECT_EQ(form.GetDocument(), nullptr);
  EXPECT_EQ(form.windowTitle().toStdString(), "Glossant 6.2");
  EXPECT_FALSE(form.SaveAction()->isEnabled());
  EXPECT_FALSE(form.UndoAction()->isEnabled());
  gui_testing::GrabToGallery(form, "editor", "main_form_start");
}

TEST_F(MainFormTest, OpensAProjectAndShowsItsTree) {
  const std::string path = CopyDemoProject();
  TMainForm form(*options_);
  ASSERT_TRUE(gui_testing::ShowForTest(form));
  form.OpenProject(path);
  ASSERT_NE(form.GetDocument(), nullptr);
  EXPECT_EQ(form.windowTitle().toStdString(), "Glossant 6.2 - " + path);
  // Nothing changed yet: there is nothing to save.
  EXPECT_FALSE(form.SaveAction()->isEnabled());
  // The only target is selected; the grid shows its rows.
  TNode* selected = form.GetDocumentView()->GetTree()->GetSelectedNode();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected, form.GetDocument()->GetTarget(0));
  EXPECT_EQ(form.GetDocumentView()->GetMode(), 1);
  EXPECT_EQ(form.GetDocumentView()->GetGrid()->GetNode(), selected);
  // The recent list and the Reopen menu: the open project is not offered.
  ASSERT_EQ(options_->Projects.Count(), 1);
  EXPECT_EQ(options_->Projects.GetProject(0), path);
  EXPECT_TRUE(options_->Projects.Active);
  EXPECT_TRUE(form.ReopenMenu()->actions().isEmpty());
  // One language item each in Edit, Language, the View menu and the combo box.
  EXPECT_EQ(form.EditLanguageMenu()->actions().size(), 2);
  EXPECT_EQ(form.LanguageItems().size(), 2u);
  EXPECT_EQ(form.LanguageComboBox()->count(), 2);
  EXPECT_EQ(form.LanguageComboBox()->currentIndex(), 0);
  // The load wrote to the log the view shows.
  EXPECT_GT(form.GetDocumentView()->GetPage()->GetTaskView()->GetTask()->GetLineCount(), 1);
  gui_testing::GrabToGallery(form, "editor", "main_form_demo");
  EXPECT_TRUE(form.close());
}

TEST_F(MainFormTest, AReadOnlyProjectIsMarkedAndClosesWithoutAsking) {
  const std::string path = CopyDemoProject();
  const std::string before = ReadFileBytes(path);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::replace);
  TMainForm form(*options_);
  ASSERT_TRUE(gui_testing::ShowForTest(form));
  form.OpenProject(path);
  ASSERT_NE(form.GetDocument(), nullptr);
  EXPECT_EQ(form.windowTitle().toStdString(), "Glossant 6.2 - " + path + " - (Read only)");
  EXPECT_FALSE(form.SaveAction()->isEnabled());
  form.GetDocument()->SetModified(true);
  {
    TModalScript script;  // no dialog may come
    EXPECT_TRUE(form.CanCloseProject());
    EXPECT_TRUE(form.close());
  }
  EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(MainFormTest, AModifiedProjectAsksToSave) {
  const std::string path = CopyDemoProject();
  const std::string before = ReadFileBytes(path);
  TMainForm form(*options_);
  form.OpenProject(path);
  ASSERT_NE(form.GetDocument(), nullptr);
  form.GetDocument()->SetModified(true);
  {
    TModalScript script;
    script.Then(Click("CancelButton")).Then(Click("NoButton"));
    EXPECT_FALSE(form.CanCloseProject());
    EXPECT_NE(form.GetDocument(), nullptr);
    EXPECT_TRUE(form.CanCloseProject());
    ASSERT_EQ(script.BoxTexts().size(), 2u);
    EXPECT_EQ(script.BoxTexts()[0], "Save changes to document " + path + "?");
  }
  // No discards the changes: the file stays as it was.
  EXPECT_EQ(ReadFileBytes(path), before);
  {
    TModalScript script;
    script.Then(Click("YesButton"));
    EXPECT_TRUE(form.CanCloseProject());
  }
  EXPECT_FALSE(form.GetDocument()->IsModified());
}

TEST_F(MainFormTest, AFailedSaveKeepsTheProjectOpen) {
  const std::string path = CopyDemoProject();
  const std::string before = ReadFileBytes(path);
  TMainForm form(*options_);
  form.OpenProject(path);
  ASSERT_NE(form.GetDocument(), nullptr);
  form.GetDocument()->SetModified(true);
  SetSafeWriteFault([&path](TSafeWriteStep step, const std::string& target) {
    return step == swsWrite && target == path ? ENOSPC : 0;
  });
  {
    TModalScript script;
    script.Then(Click("YesButton")).Then(Click("OkButton"));
    EXPECT_FALSE(form.CanCloseProject());
  }
  SetSafeWriteFault(nullptr);
  EXPECT_TRUE(form.GetDocument()->IsModified());
  EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(MainFormTest, ABusyProjectRefusesToCloseWithoutAMessage) {
  TMainForm form(*options_);
  form.OpenProject(CopyDemoProject());
  ASSERT_NE(form.GetDocument(), nullptr);
  form.GetDocument()->SetModified(true);
  form.GetDocument()->SetState(dsScan);
  ASSERT_TRUE(gui_testing::ShowForTest(form));
  {
    TModalScript script;
    EXPECT_FALSE(form.CanCloseProject());
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
  }
  form.GetDocument()->SetState(dsIdle);
  form.GetDocument()->SetModified(false);
}

TEST_F(MainFormTest, AProjectThatIsNotWellFormedOpensNothingAndWritesNothing) {
  const fs::path bad = dir_ / "Broken.gpr";
  testing_tools::WriteFileBytes(bad, "<?xml version=\"1.0\"?>\n<document name=\"All\"><target></document>\n");
  const std::vector<std::string> before = FolderListing(dir_);
  TMainForm form(*options_);
  {
    TModalScript script;
    script.Then(Click("OkButton"));
    form.OpenStartupProject({bad.string()});
    ASSERT_EQ(script.BoxTexts().size(), 1u);
    EXPECT_NE(script.BoxTexts()[0].find("Broken.gpr"), std::string::npos) << script.BoxTexts()[0];
  }
  EXPECT_EQ(form.GetDocument(), nullptr);
  EXPECT_EQ(form.windowTitle().toStdString(), "Glossant 6.2");
  EXPECT_FALSE(options_->Projects.Active);
  EXPECT_EQ(FolderListing(dir_), before);
}

TEST_F(MainFormTest, AMissingProjectOnTheCommandLineShowsTheErrorAndTheStartPage) {
  TMainForm form(*options_);
  options_->Projects.Active = true;
  TModalScript script;
  script.Then(Click("OkButton"));
  form.OpenStartupProject({(dir_ / "Nowhere.gpr").string()});
  EXPECT_EQ(form.GetDocument(), nullptr);
  EXPECT_FALSE(options_->Projects.Active);
}

TEST_F(MainFormTest, APackageIsUnpackedBesideItselfAndItsProjectOpened) {
  const std::string demo = ReadFileBytes(fs::path(GS_SOURCE_DIR) / "examples/demo/Demo.gpr");
  const fs::path package = dir_ / "German.gpk";
  testing_tools::WriteFileBytes(package, testing_tools::BuildZipFixture({testing_tools::StoredEntry("German/Demo.gpr", demo),
                                                                         testing_tools::StoredEntry("German/readme.txt", "x")}));
  TMainForm form(*options_);
  form.OpenStartupProject({package.string()});
  ASSERT_NE(form.GetDocument(), nullptr);
  EXPECT_EQ(form.GetDocument()->GetFileNameValue(), (dir_ / "German" / "Demo.gpr").string());
  EXPECT_TRUE(fs::exists(dir_ / "German" / "readme.txt"));
  EXPECT_EQ(options_->Projects.GetProject(0), (dir_ / "German" / "Demo.gpr").string());

  // A package without a project opens nothing and says nothing.
  const fs::path empty = dir_ / "Empty.gpk";
  testing_tools::WriteFileBytes(empty, testing_tools::BuildZipFixture({testing_tools::StoredEntry("notes.txt", "x")}));
  EXPECT_TRUE(form.CanCloseProject());
  TModalScript script;
  form.OpenProject(empty.string());
  EXPECT_NE(form.GetDocument(), nullptr);  // the open project stays
}

TEST_F(MainFormTest, ViewMenuLanguagesShowAndHideTheirColumns) {
  TMainForm form(*options_);
  form.OpenProject(CopyDemoProject());
  ASSERT_EQ(form.LanguageItems().size(), 2u);
  QAction* french = form.LanguageItems()[1];
  EXPECT_TRUE(french->isChecked());
  french->trigger();
  EXPECT_FALSE(form.GetDocumentView()->GetGrid()->IsLanguageVisible(1));
  EXPECT_TRUE(form.GetDocumentView()->GetGrid()->IsLanguageVisible(0));
  // Edit, Language makes a language current without an undo event.
  form.EditLanguageMenu()->actions()[1]->trigger();
  EXPECT_EQ(form.GetDocument()->GetCurrentLanguageIndex(), 1);
  EXPECT_FALSE(form.GetDocument()->UndoStack().CanUndo());
  EXPECT_EQ(form.LanguageComboBox()->currentIndex(), 1);
}

TEST_F(MainFormTest, TheLastProjectReopensWhenTheOptionsSaySo) {
  const std::string path = CopyDemoProject();
  options_->Projects.Restore = true;
  options_->Projects.AddRecent(path);
  {
    TMainForm form(*options_);
    form.OpenStartupProject({});
    ASSERT_NE(form.GetDocument(), nullptr);
    EXPECT_TRUE(form.close());
  }
  // Closed with the project open, the flag stays: the next start reopens it.
  EXPECT_TRUE(options_->Projects.Active);
  fs::remove(path);
  TMainForm again(*options_);
  TModalScript script;  // a deleted project gives the start page and no message
  again.OpenStartupProject({});
  EXPECT_EQ(again.GetDocument(), nullptr);
}

TEST_F(MainFormTest, TheReopenMenuSkipsTheOpenProjectAndCountsOn) {
  const std::string a = CopyDemoProject("A.gpr");
  const std::string b = CopyDemoProject("B.gpr");
  const std::string c = CopyDemoProject("C.gpr");
  options_->Projects.AddRecent(c);
  options_->Projects.AddRecent(a);
  TMainForm form(*options_);
  form.OpenProject(b);
  ASSERT_NE(form.GetDocument(), nullptr);
  const QList<QAction*> items = form.ReopenMenu()->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text().toStdString(), "1 " + a);
  EXPECT_EQ(items[1]->text().toStdString(), "2 " + c);
  EXPECT_EQ(form.GetStartPage()->Count(), 3);
}

TEST_F(MainFormTest, TheDesktopBringsBackLanguageAndNode) {
  const std::string path = CopyDemoProject();
  {
    TMainForm form(*options_);
    form.OpenProject(path);
    ASSERT_NE(form.GetDocument(), nullptr);
    form.GetDocument()->SelectLanguage(1);
    form.GetDocument()->SelectNode(form.GetDocument());
    EXPECT_TRUE(form.close());
  }
  const fs::path desktop = fs::path(path).replace_extension(".gds");
  ASSERT_TRUE(fs::exists(desktop));
  const std::string text = ReadFileBytes(desktop);
  // The grid adds its current cell to the element.
  EXPECT_NE(text.find("<desktop language=\"fr\""), std::string::npos) << text;
  EXPECT_NE(text.find("<item>All</item>"), std::string::npos) << text;

  TMainForm form(*options_);
  form.OpenProject(path);
  ASSERT_NE(form.GetDocument(), nullptr);
  EXPECT_EQ(form.GetDocument()->GetCurrentLanguageIndex(), 1);
  EXPECT_EQ(form.LanguageComboBox()->currentIndex(), 1);
  // The stored node is the document: the first target is not chosen instead.
  EXPECT_EQ(form.GetDocumentView()->GetTree()->GetSelectedNode(), form.GetDocument());
}

TEST_F(MainFormTest, AMissingPathEntrySelectsTheDeepestNodeThatExists) {
  TMainForm form(*options_);
  form.OpenProject(CopyDemoProject());
  TDocument* document = form.GetDocument();
  ASSERT_NE(document, nullptr);
  TNode* target = document->GetTarget(0);
  struct Case {
    const char* name;
    std::vector<WideString> path;
    TNode* expected;
  };
  const Case cases[] = {
      {"below the target", {u"All", target->GetName(), u"missing", u"deeper"}, target},
      {"the first name after the document", {u"All", u"missing", target->GetName()}, document},
      {"the whole path", {u"All", target->GetName()}, target},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.GetDocumentView()->GetTree()->SelectNode(nullptr);
    TDesktop desktop;
    desktop.Path = c.path;
    form.GetDocumentView()->ApplyDesktop(desktop);
    EXPECT_EQ(form.GetDocumentView()->GetTree()->GetSelectedNode(), c.expected);
  }
}

TEST_F(MainFormTest, TheStatusBarShowsTheTasksPercentage) {
  TMainForm form(*options_);
  TTask& task = form.Task();
  task.Start(u"Steps", 4, false);
  task.SetPosition(1);
  EXPECT_EQ(form.StatusPanel(2)->text().toStdString(), "25 %");
  task.SetPosition(0);
  EXPECT_EQ(form.StatusPanel(2)->text().toStdString(), "");
  task.Finish();
}

TEST(RestoredWindowRectTest, KeepsWhatFitsAndCentresWhatDoesNot) {
  struct Case {
    const char* name;
    int left, top, width, height;
    TWindowRect expected;
  };
  const Case cases[] = {
      {"inside", 10, 20, 800, 600, {10, 20, 800, 600}},
      {"left of the screen", -100, 20, 800, 600, {100, 80, 800, 640}},
      {"below the screen", 10, 500, 800, 600, {100, 80, 800, 640}},
      {"no stored size", 10, 20, 0, 600, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEnvironment environment;
    environment.Left = c.left;
    environment.Top = c.top;
    environment.Width = c.width;
    environment.Height = c.height;
    EXPECT_EQ(RestoredWindowRect(environment, 1000, 800), c.expected);
  }
}

TEST_F(MainFormTest, AWindowPartlyOffTheScreenIsRestoredInsideIt) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  TMainForm form(*options_);
  form.Environment().Left = screen.width() - 100;
  form.Environment().Top = 10;
  form.Environment().Width = 400;
  form.Environment().Height = 300;
  form.RestoreWindowPlacement();
  const QRect g = form.geometry();
  EXPECT_TRUE(screen.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
  EXPECT_EQ(g.width(), static_cast<int>(std::lround(screen.width() * 0.8)));
}

TEST_F(MainFormTest, AMaximizedWindowKeepsItsPreviousBounds) {
  TMainForm form(*options_);
  form.setGeometry(50, 60, 500, 400);
  form.SaveWindowPlacement();
  EXPECT_EQ(form.Environment().Left, 50);
  form.setWindowState(Qt::WindowMaximized);
  form.Environment().Left = 77;
  form.SaveWindowPlacement();
  EXPECT_EQ(form.Environment().WindowState, wsMaximized);
  EXPECT_EQ(form.Environment().Left, 77);
}

TEST_F(MainFormTest, UndoEventsCarryTheirCaptions) {
  TMainForm form(*options_);
  form.OpenProject(CopyDemoProject());
  TDocument* document = form.GetDocument();
  ASSERT_NE(document, nullptr);
  const WideString french = ProjectLanguageName(*document, 1);
  document->SelectLanguage(1);
  ASSERT_TRUE(document->UndoStack().CanUndo());
  EXPECT_EQ(document->UndoStack().GetUndoEvent()->GetCaption(), u"Select \"" + french + u"\"");
  form.UpdateCommands();
  EXPECT_EQ(form.UndoAction()->text().toStdU16String(), u"&Undo Select \"" + french + u"\"");
  // Selecting the current language again records nothing.
  document->SelectLanguage(1);
  EXPECT_EQ(document->UndoStack().Count(), 1);
  document->UndoStack().Undo();
  EXPECT_EQ(document->GetCurrentLanguageIndex(), 0);
  EXPECT_EQ(form.LanguageComboBox()->currentIndex(), 0);

  TAutoTranslateEvent event(u"Open", u"\u00d6ffnen");
  EXPECT_EQ(event.GetCaption(), u"Auto Translate \"Open\" to \"\u00d6ffnen\"");
}

}  // namespace
}  // namespace gs
