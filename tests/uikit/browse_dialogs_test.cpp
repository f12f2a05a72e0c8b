/*
 * Runs the browse functions with a script standing in for the user. A test queues handlers in a
 * TModalScript and then calls a browse function; the handlers receive the dialog while that call
 * is still running, so the script must be filled first. Afterwards the test compares the return
 * value, the out-parameter and the messages recorded by the scripted user interface. The fixture
 * supplies a folder with three files and installs that interface for each of its tests. The
 * conversion of filter strings is checked from a table, without a dialog.
 */
#include "uikit/browse_dialogs.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tools/gui_test_support.h"
#include "uikit/qt_services.h"

namespace gs {
namespace {

using gui_testing::ChooseFiles;
using gui_testing::TModalHandler;
using gui_testing::TModalScript;

std::vector<std::string> DialogNameFilters(const QFileDialog& dialog) {
  std::vector<std::string> filters;
  for (const QString& f : dialog.nameFilters()) filters.push_back(f.toStdString());
  return filters;
}

// Builds a handler, so it can be queued as a script step or called at once, as in
// CancelDialog()(dialog) at the end of a handler that has first inspected the dialog.
TModalHandler CancelDialog() {
  return [](QDialog& dialog) {
    dialog.reject();
    return static_cast<int>(QDialog::Rejected);
  };
}

class BrowseDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_tools::MakeUniqueTestDir("uikit-browse");
    for (const char* name : {"a.txt", "b.txt", "c.csv"}) testing_tools::WriteFileBytes(dir_ / name, "x");
    SetUserInterface(&ui_);
  }
  // The global pointer refers to a member of the fixture, which is destroyed right after this
  // call, so it has to be cleared here.
  void TearDown() override { SetUserInterface(nullptr); }
  std::string File(const char* name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
  TScriptedUserInterface ui_;
};

// A filter string alternates captions and masks between vertical bars. The masks replace whatever
// stood in the caption's parentheses, with spaces for semicolons and * for *.*, so "(*.txt;*.csv)"
// becomes "(*.txt *.csv)"; a caption without parentheses gets them appended. A pair with an empty
// mask and a last caption without a mask are both dropped, which leaves nothing of
// "Empty||Dangling".
TEST(FilterToNameFiltersTest, MasksGoIntoTheParenthesesTheDialogReads) {
  struct Case {
    const char16_t* filter;
    std::vector<std::string> expected;
  } cases[] = {
      {u"Text files (*.txt)|*.txt|All files (*.*)|*.*", {"Text files (*.txt)", "All files (*)"}},
      {u"Supported files (*.txt;*.csv)|*.txt;*.csv|", {"Supported files (*.txt *.csv)"}},
      {u"Programs|*.exe;*.dll", {"Programs (*.exe *.dll)"}},
      {u"Empty||Dangling", {}},
      {u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.filter));
    std::vector<std::string> filters;
    for (const QString& f : FilterToNameFilters(c.filter)) filters.push_back(f.toStdString());
    EXPECT_EQ(filters, c.expected);
  }
}

TEST_F(BrowseDialogsTest, AnOpenDialogWithTheDefaultTitleAndFilter) {
  TModalScript script;
  script.Then([&](QDialog& dialog) {
    // The cast is unchecked: it holds only while BrowseFile opens a QFileDialog.
    auto& files = static_cast<QFileDialog&>(dialog);
    EXPECT_EQ(files.windowTitle().toStdString(), "Select a File");
    EXPECT_EQ(DialogNameFilters(files), std::vector<std::string>{"All files (*)"});
    EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(files.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(files.directory().absolutePath().toStdString(), dir_.string());
    return CancelDialog()(dialog);
  });
  // Starts out non-empty to show that a cancelled BrowseFile clears the out-parameter as well as
  // returning an empty name.
  std::string chosen = "left over";
  EXPECT_EQ(BrowseFile(u"", u"", "", chosen, false, nullptr, 0, dir_.string()), "");
  EXPECT_EQ(chosen, "");
}

TEST_F(BrowseDialogsTest, TheFilterIndexFileNameAndExtensionReachTheDialog) {
  TModalScript script;
  script.Then([&](QDialog& dialog) {
    auto& files = static_cast<QFileDialog&>(dialog);
    EXPECT_EQ(files.windowTitle().toStdString(), "Pick");
    EXPECT_EQ(files.selectedNameFilter().toStdString(), "Comma files (*.csv)");
    EXPECT_EQ(files.defaultSuffix().toStdString(), "csv");
    EXPECT_EQ(files.directory().absolutePath().toStdString(), dir_.string());
    return ChooseFiles({File("c.csv")})(dialog);
  });
  std::string chosen;
  // The filter index counts from 1, so 2 selects the comma files. The start folder is taken from
  // the full path of b.txt, and "/ignored" has no effect.
  EXPECT_EQ(BrowseFile(u"Pick", u"Text (*.txt)|*.txt|Comma files (*.csv)|*.csv", File("b.txt"), chosen, false, nullptr, 2,
                       "/ignored", "csv"),
            File("c.csv"));
  EXPECT_EQ(chosen, File("c.csv"));
}

TEST_F(BrowseDialogsTest, ASaveDialogAsksBeforeItNamesAnExistingFile) {
  // One answer for each question about an existing file: false refuses to replace a.txt, which
  // brings the dialog up a second time, and true accepts b.txt.
  ui_.answers = {false, true};
  TModalScript script;
  script.Then(ChooseFiles({File("a.txt")})).Then([&](QDialog& dialog) {
    // Asked again, at the name that was refused.
    EXPECT_TRUE(static_cast<QFileDialog&>(dialog).selectedFiles().front().endsWith(u"a.txt"));
    return ChooseFiles({File("b.txt")})(dialog);
  });
  std::string chosen;
  EXPECT_EQ(BrowseSaveFile(u"Save", u"", "txt", chosen, nullptr, 1, dir_.string()), File("b.txt"));
  ASSERT_EQ(ui_.shown.size(), 2u);
  EXPECT_EQ(WideToUtf8(ui_.shown[0].message), File("a.txt") + " already exists.\r\nDo you want to replace it?");
  // A new name is not asked about.
  TModalScript fresh;
  fresh.Then([&](QDialog& dialog) {
    EXPECT_EQ(static_cast<QFileDialog&>(dialog).acceptMode(), QFileDialog::AcceptSave);
    return ChooseFiles({File("new.txt")})(dialog);
  });
  EXPECT_EQ(BrowseFile(u"Save", u"", "", chosen, true), File("new.txt"));
  // Still the two questions of the first save; new.txt added none.
  EXPECT_EQ(ui_.shown.size(), 2u);
}

TEST_F(BrowseDialogsTest, OpenFileKeepsTheNameOnCancelAndSeveralFilesComeAsAList) {
  std::string name = File("a.txt");
  {
    TModalScript script;
    script.Then(CancelDialog());
    // The name is both input and output here. A cancel returns false and leaves it alone, unlike
    // BrowseFile, which empties its out-parameter.
    EXPECT_FALSE(BrowseOpenFile(u"", u"", name));
    EXPECT_EQ(name, File("a.txt"));
  }
  {
    TModalScript script;
    script.Then([&](QDialog& dialog) {
      // Hidden files have to be part of the dialog's filter, or the user could not see and pick
      // them.
      EXPECT_TRUE(static_cast<QFileDialog&>(dialog).filter() & QDir::Hidden);
      return ChooseFiles({File("b.txt")})(dialog);
    });
    EXPECT_TRUE(BrowseOpenFile(u"", u"", name));
    EXPECT_EQ(name, File("b.txt"));
  }
  std::vector<std::string> list;
  TModalScript script;
  script.Then([&](QDialog& dialog) {
    // ExistingFiles is the mode that lets a QFileDialog return more than one name; a single open
    // uses ExistingFile.
    EXPECT_EQ(static_cast<QFileDialog&>(dialog).fileMode(), QFileDialog::ExistingFiles);
    return ChooseFiles({File("a.txt"), File("c.csv")})(dialog);
  });
  EXPECT_TRUE(BrowseFiles(list, u"", u"", nullptr, 1, dir_.string()));
  EXPECT_EQ(list, (std::vector<std::string>{File("a.txt"), File("c.csv")}));
}

TEST_F(BrowseDialogsTest, TheFolderDialogReturnsTheFolderWithoutATrailingSlash) {
  TModalScript script;
  script.Then([&](QDialog& dialog) {
    // Folders are picked in the toolkit's own dialog, not in a QFileDialog, so the script presses
    // its buttons by object name.
    auto& folders = static_cast<TGsBrowseDirectoryDialog&>(dialog);
    EXPECT_EQ(folders.windowTitle().toStdString(), "Browse Directory");
    // The call below passes the folder with a slash at its end; it is already gone when the dialog
    // opens, not just in the result.
    EXPECT_EQ(folders.GetDirectory(), dir_.string());
    return gui_testing::Click("OkButton")(dialog);
  });
  std::string folder;
  EXPECT_EQ(BrowseDirectory(dir_.string() + "/", u"", folder), dir_.string());
  EXPECT_EQ(folder, dir_.string());
  TModalScript cancelled;
  cancelled.Then(gui_testing::Click("CancelButton"));
  EXPECT_EQ(BrowseDirectory(dir_.string(), u"", folder), "");
}

TEST_F(BrowseDialogsTest, TheFolderDialogsWithHelp) {
  std::filesystem::create_directories(dir_ / "sub");
  TModalScript script;
  script.Then([&](QDialog& dialog) {
    auto& folders = static_cast<TGsBrowseDirectoryDialog&>(dialog);
    EXPECT_TRUE(gui_testing::ShowForTest(folders));
    EXPECT_EQ(folders.windowTitle().toStdString(), "Target folder");
    EXPECT_EQ(folders.HelpKeyword(), "TargetFolder");
    // Moves the dialog to another folder than the one it was opened with, so the result below can
    // only come from the dialog's state when OK was pressed.
    folders.SetDirectory((dir_ / "sub").string());
    return gui_testing::Click("OkButton")(dialog);
  });
  std::string folder = dir_.string();
  EXPECT_TRUE(BrowseDirectoryWithHelp(folder, u"Target folder", "TargetFolder"));
  EXPECT_EQ(folder, (dir_ / "sub").string());
  TModalScript current;
  current.Then([&](QDialog& dialog) {
    EXPECT_EQ(static_cast<TGsBrowseDirectoryDialog&>(dialog).GetDirectory(), std::filesystem::current_path().string());
    return gui_testing::Click("CancelButton")(dialog);
  });
  // An empty start folder makes the dialog open at the current directory of the process. The
  // cancel must not hand that directory back: the string stays empty.
  folder.clear();
  EXPECT_FALSE(BrowseDirectoryWithContext(folder, 0));
  EXPECT_EQ(folder, "");
}

TEST_F(BrowseDialogsTest, TheFolderDialogsLayoutOrderAndNames) {
  TGsBrowseDirectoryDialog dialog;
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  // The tree comes after the buttons of the dialog it descends from.
  EXPECT_EQ(gui_testing::FocusChain(dialog),
            (std::vector<std::string>{"OkButton", "CancelButton", "HelpButton", "ShellTree"}));
  EXPECT_EQ(dialog.ShellTree()->accessibleName().toStdString(), "Folders");
  const QRect tree = dialog.ShellTree()->geometry();
  // Both corners are mapped to the dialog's coordinates, because the button and the tree may have
  // different parents and their own geometries would not compare. For the button it is the top
  // right corner, for the tree the bottom right one, each taken at the full width, so equal x
  // values mean flush right edges.
  const QPoint help = dialog.HelpButton()->mapTo(&dialog, QPoint(dialog.HelpButton()->width(), 0));
  const QPoint treeRight = dialog.ShellTree()->mapTo(&dialog, QPoint(tree.width(), tree.height()));
  // The buttons stand below the tree, ending at its right edge.
  EXPECT_GT(help.y(), treeRight.y());
  EXPECT_EQ(help.x(), treeRight.x());
}

TEST_F(BrowseDialogsTest, TheModelsFileDialogIsTheQtOneOnceTheServicesAreIn) {
  // Holds only while no file dialog is registered; creating TQtServices below is what makes one
  // available.
  EXPECT_FALSE(Dialogs().IsAvailable<IFileDialog>());
  TQtServices services;
  // Set again after the services are created, so that the overwrite question below goes to the
  // scripted interface.
  SetUserInterface(&ui_);
  std::unique_ptr<IFileDialog> dialog = Dialogs().Create<IFileDialog>();
  TFileDialogOptions options;
  options.Title = u"Export";
  options.Save = true;
  options.ConfirmOverwrite = true;
  options.InitialFolder = dir_.string();
  // The script picks a.txt, which exists, so ConfirmOverwrite leads to exactly one question, and
  // this answer lets Execute succeed.
  ui_.answers = {true};
  TModalScript script;
  script.Then([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Export");
    return ChooseFiles({File("a.txt")})(d);
  });
  std::string fileName;
  EXPECT_TRUE(dialog->Execute(options, fileName));
  EXPECT_EQ(fileName, File("a.txt"));
  EXPECT_EQ(ui_.shown.size(), 1u);
}

}  // namespace
}  // namespace gs
