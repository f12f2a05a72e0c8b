// The output-naming frame (folder stored as empty when it is the base
// folder, separators by coding, the sample line) and the "Excluded files"
// page with file patterns.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>

#include "editor/properties/localized_file_frame.h"
#include "editor/properties/target_dialog.h"
#include "editor_test_support.h"
#include "foundation/project_languages.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "targets/other/text/key_target.h"
#include "tools/gui_test_support.h"
#include "uikit/combo_routines.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// ---- localized-file frame ----------------------------------------------------------------

TEST(LocalizedFileFrameTest, TheSampleIsTheModelsNameForEveryKindAndCoding) {
  // The frame and a separately filled model have to agree for each pair of kind and coding, so the
  // sample cannot drift from the names the model produces.
  TLocalizedFileFrame frame;
  frame.SampleLocale = 0x0407;  // German, Germany
  TGsProjectLanguage german;
  german.SetLcid(0x0407);
  // The casts below rely on both enumerations counting from 0 without gaps up to their count
  // constants.
  for (int kind = 0; kind < kLocalizedFileKindCount; ++kind)
    for (int coding = 0; coding < kLocalizedFileCodingCount; ++coding) {
      SCOPED_TRACE(std::to_string(kind) + "/" + std::to_string(coding));
      frame.SetKind(static_cast<TLocalizedFileKind>(kind));
      frame.SetCoding(static_cast<TLocalizedFileCoding>(coding));
      TLocalizedFile model;
      model.Kind = static_cast<TLocalizedFileKind>(kind);
      model.Coding = static_cast<TLocalizedFileCoding>(coding);
      // The frame sets the separators itself when the coding changes; the bare model has to be
      // given the same defaults.
      model.LocaleSeparator = DefaultLocaleSeparator(model.Coding);
      model.CountrySeparator = DefaultCountrySeparator(model.Coding);
      const std::string name = model.GetFileNameForLanguage("Application", &german, false);
      // For lfkExtension the sample ends with the model's name as it is; the other kinds have
      // ".exe" added behind it.
      const std::string expected = "Application.exe -> " + name + (kind == lfkExtension ? "" : ".exe");
      EXPECT_EQ(frame.SampleTextLabel()->text().toStdString(), expected);
    }
  EXPECT_EQ(frame.SampleLabel()->text().toStdString(), "German (Germany) sample:");
}

TEST(LocalizedFileFrameTest, TheOutputFolderIsStoredEmptyWhenItIsTheBaseFolderExactly) {
  TLocalizedFileFrame frame;
  // Set before Load(), which shows the base folder in place of an empty output folder.
  frame.BaseFolder = "/work/Project";
  TLocalizedFile settings;
  frame.Load(settings);
  EXPECT_EQ(frame.OutputDirEdit()->text().toStdString(), "/work/Project") << "the edit shows a real folder";
  // Reading back turns the shown base folder into the empty string again, so the settings do not
  // tie themselves to one location.
  EXPECT_EQ(frame.GetLocalizedFile().OutputDir, "");
  frame.OutputDirEdit()->setText("/work/project");
  EXPECT_EQ(frame.GetLocalizedFile().OutputDir, "/work/project") << "another letter case is another folder";
  frame.SetDefaults();
  EXPECT_EQ(frame.GetLocalizedFile().OutputDir, "");
}

TEST(LocalizedFileFrameTest, ACodingBringsItsSeparatorsAndTheKindTheirEnabling) {
  TLocalizedFileFrame frame;
  // Glossant is shown from the start, but its separators come with choosing a coding, not with
  // constructing the frame.
  EXPECT_TRUE(frame.LocaleSeparatorEdit()->text().isEmpty()) << "empty until a coding is chosen";
  EXPECT_TRUE(frame.CountrySeparatorEdit()->text().isEmpty());
  EXPECT_EQ(frame.KindCombo()->currentText(), "Sub directory");
  EXPECT_EQ(frame.CodingCombo()->currentText(), "Glossant");
  struct Case {
    TLocalizedFileCoding coding;
    const char* locale;
    const char* country;
    bool countryEnabled;
  } cases[] = {
      {lfcNet, ".", "-", true}, {lfcWindows, "", "", false}, {lfcIso, "_", "_", true}, {lfcGlossant, "_", "_", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coding);
    SetComboInteger(frame.CodingCombo(), c.coding, false);
    // Qt emits activated() for a choice by the user and not for a change made by code, so the test
    // emits it to run the frame's handler.
    emit frame.CodingCombo()->activated(frame.CodingCombo()->currentIndex());
    EXPECT_EQ(frame.LocaleSeparatorEdit()->text().toStdString(), c.locale);
    EXPECT_EQ(frame.CountrySeparatorEdit()->text().toStdString(), c.country);
    EXPECT_EQ(frame.CountrySeparatorEdit()->isEnabled(), c.countryEnabled);
  }
  // The coding is still lfcGlossant from the last case, so the difference between the next two
  // checks comes from the kind.
  frame.SetKind(lfkDirectory);
  EXPECT_FALSE(frame.LocaleSeparatorEdit()->isEnabled());
  frame.SetKind(lfkBundle);
  EXPECT_TRUE(frame.LocaleSeparatorEdit()->isEnabled());
}

TEST(LocalizedFileFrameTest, LoadAndReadBackKeepTheSettings) {
  TLocalizedFileFrame frame;
  frame.BaseFolder = "/base";
  TLocalizedFile settings;
  settings.OutputDir = "/out";
  settings.Kind = lfkBundle;
  settings.Coding = lfcNet;
  // Neither "~" nor "+" is a default listed in the coding cases above, so a load that replaced the
  // separators by defaults would be noticed.
  settings.LocaleSeparator = "~";
  settings.CountrySeparator = "+";
  int changes = 0;
  frame.OnChange = [&](TGsFrame&) { ++changes; };
  frame.Load(settings);
  // Loading fills several controls but reports a single change, not one per control.
  EXPECT_EQ(changes, 1);
  const TLocalizedFile& back = frame.GetLocalizedFile();
  EXPECT_TRUE(back.IsEqual(settings));
  EXPECT_EQ(back.LocaleSeparator, "~") << "loading keeps the stored separators";
  frame.ApplyPreset(0);
  EXPECT_EQ(frame.GetLocalizedFile().OutputDir, "/out") << "a preset leaves the folder";
}

// ---- excluded files and patterns -----------------------------------------------------------

class ExcludedFilesTest : public editor_testing::EditorTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, because dir_ is used for the files below.
    EditorTest::SetUp();
    doc_ = std::make_unique<TDocument>();
    doc_->AddLanguageCode("de");
    for (const char* name : {"a.txt", "b.txt"}) std::ofstream(dir_ / name) << "k=v\n";
    // The document takes over the target and returns a pointer to it. The cast is valid because
    // the object passed in is a TKeyTarget, and the pointer lives as long as doc_.
    target_ = static_cast<TKeyTarget*>(
        doc_->AddTargetFile((dir_ / "*.txt").string(), std::make_unique<TKeyTarget>()));
    target_->SetExcludedFiles({"Old.txt", "b.txt"});
    // Building the document counts as a modification; clearing it here lets a later IsModified()
    // speak for the dialog's save alone.
    doc_->SetModified(false);
    dialog_.LoadFromNode(*target_);
    dialog_.UpdateControls();
  }
  std::vector<std::string> Entries() const { return dialog_.ExcludedFiles(); }

  std::unique_ptr<TDocument> doc_;
  TKeyTarget* target_ = nullptr;
  // Declared after doc_, so the dialog is destroyed before the document and its target.
  TFilesTargetDialog dialog_;
};

TEST_F(ExcludedFilesTest, AddAndReplaceCompareWithoutLetterCase) {
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Old.txt", "b.txt"}));
  dialog_.ExcludeEdit()->setText("OLD.TXT");
  EXPECT_FALSE(dialog_.AddExcludeButton()->isEnabled()) << "an entry that differs only in case exists";
  dialog_.ExcludeEdit()->setText("c.txt");
  EXPECT_TRUE(dialog_.AddExcludeButton()->isEnabled());
  EXPECT_FALSE(dialog_.ReplaceExcludeButton()->isEnabled()) << "no entry selected";
  dialog_.ExcludeList()->setCurrentRow(0);
  // Called by hand to run what a click on the list does: it copies the selected entry into the
  // edit.
  dialog_.ExcludeListClick();
  EXPECT_EQ(dialog_.ExcludeEdit()->text(), "Old.txt");
  dialog_.ExcludeEdit()->setText("old.TXT");
  EXPECT_FALSE(dialog_.ReplaceExcludeButton()->isEnabled()) << "equal to the selection in another case";
  // Replace compares with the selected entry and not with the other ones, so "B.TXT" is accepted
  // beside "b.txt". Add, in contrast, compares with the whole list.
  dialog_.ExcludeEdit()->setText("B.TXT");
  EXPECT_TRUE(dialog_.ReplaceExcludeButton()->isEnabled()) << "may make two entries equal";
  dialog_.ReplaceExcludeButton()->click();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"B.TXT", "b.txt"}));
  dialog_.ExcludeEdit()->setText("c.txt");
  dialog_.AddExcludeButton()->click();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"B.TXT", "b.txt", "c.txt"}));
}

TEST_F(ExcludedFilesTest, TheMoveAndRemoveButtonsFollowTheSelection) {
  // Row -1 clears the selection of a QListWidget.
  dialog_.ExcludeList()->setCurrentRow(-1);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(dialog_.ExcludeList(), &del);
  EXPECT_EQ(Entries().size(), 2u) << "Delete with nothing selected does nothing";
  EXPECT_FALSE(dialog_.RemoveButton()->isEnabled());
  dialog_.ExcludeList()->setCurrentRow(0);
  EXPECT_FALSE(dialog_.UpButton()->isEnabled());
  EXPECT_TRUE(dialog_.DownButton()->isEnabled());
  // The moved entry stays selected, so the selection goes from row 0 to row 1, the last one, and
  // the two move buttons swap their states.
  dialog_.DownButton()->click();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"b.txt", "Old.txt"}));
  EXPECT_EQ(dialog_.ExcludeList()->currentRow(), 1);
  EXPECT_FALSE(dialog_.DownButton()->isEnabled());
  EXPECT_TRUE(dialog_.UpButton()->isEnabled());
  // Delete acts on the entry just moved, "Old.txt" in row 1.
  QApplication::sendEvent(dialog_.ExcludeList(), &del);
  EXPECT_EQ(Entries(), std::vector<std::string>{"b.txt"});
}

TEST_F(ExcludedFilesTest, APlainNameHidesThePageAndTheSubFolderBoxButTheListIsStillSaved) {
  EXPECT_TRUE(dialog_.IsPageVisible(dialog_.ExcludeSheet()));
  // The dialog is not shown, so isVisible() would be false in any case; isVisibleTo() tells
  // whether the box would appear together with the dialog.
  EXPECT_TRUE(dialog_.SubDirsCheck()->isVisibleTo(&dialog_));
  const std::string base = dialog_.LocalizedFileFrame()->BaseFolder;
  // A name without a wildcard stands for one file, so there is nothing to exclude from it.
  dialog_.SetFileName((dir_ / "other" / "a.txt").string());
  EXPECT_FALSE(dialog_.IsPageVisible(dialog_.ExcludeSheet()));
  EXPECT_FALSE(dialog_.SubDirsCheck()->isVisibleTo(&dialog_));
  EXPECT_EQ(dialog_.LocalizedFileFrame()->BaseFolder, base) << "a pattern dialog keeps the loaded base folder";
  // Hiding the page leaves its controls working, and SaveToNode() writes the list whether the page
  // can be seen or not.
  dialog_.ExcludeEdit()->setText("c.txt");
  dialog_.AddExcludeButton()->click();
  dialog_.SaveToNode(*target_);
  EXPECT_EQ(target_->GetExcludedFiles(), (std::vector<std::string>{"Old.txt", "b.txt", "c.txt"}));
  EXPECT_TRUE(doc_->IsModified());
}

TEST_F(ExcludedFilesTest, DefaultEmptiesTheListAndABrowseCancelKeepsTheEdit) {
  dialog_.ExcludeEdit()->setText("kept.txt");
  {
    gui_testing::TModalScript script;
    // An empty choice plays the part of the cancelled file dialog.
    script.Then(gui_testing::ChooseFiles({}));  // cancelled
    dialog_.ExcludeButton()->click();
  }
  EXPECT_EQ(dialog_.ExcludeEdit()->text(), "kept.txt");
  dialog_.DefaultButton()->click();
  EXPECT_TRUE(Entries().empty());
}

TEST_F(ExcludedFilesTest, InsertAddsTheChosenFilesThatAreNotListedYet) {
  const std::string a = (dir_ / "a.txt").string(), b = (dir_ / "b.txt").string();
  gui_testing::TModalScript script;
  // Two answers are queued, one for each click on Insert: first a alone, then a and b, of which a
  // is already listed.
  script.Then(gui_testing::ChooseFiles({a})).Then(gui_testing::ChooseFiles({a, b}));
  dialog_.InsertButton()->click();
  dialog_.InsertButton()->click();
  // The chosen files are entered with their full path, so b is added although the plain "b.txt" is
  // in the list: the two strings differ.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Old.txt", "b.txt", a, b}));
}

}  // namespace
}  // namespace gs
