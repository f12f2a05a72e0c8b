// The pages of the options dialog beyond the Translation, fonts and SDK
// pages: the program's settings with the file associations, style sheets,
// the form editor's and the views' settings, the database type, the
// platforms' mapping switches, fixed-charset fonts, mappings and tools.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>

#include "editor/forms/mapping_frames.h"
#include "editor/grid/grid_dialogs.h"
#include "editor/options/environment_pages.h"
#include "editor/options/file_associations.h"
#include "editor/options/options_dialog.h"
#include "editor/options/platform_pages.h"
#include "editor/properties/languages_frame.h"
#include "editor/views/environment.h"
#include "exchange/program_classes.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "platform/ui_services.h"
#include "project/options/component_mapping.h"
#include "project/options/rad_options.h"
#include "tools/gui_test_support.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// The classes of the program (the XLIFF section among them) are known
// before the options are made.
struct TProgramClasses {
  // Runs the registration on construction, which lets a fixture member do it ahead of the options.
  TProgramClasses() { RegisterProgramClasses(); }
};

class OptionsPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui);
    root = testing_tools::MakeUniqueTestDir("options_pages");
    // The program folder is the test's own folder, and the settings page falls back on it when
    // there is no default directory.
    options.ProgramFolder = root.string();
  }
  void TearDown() override { SetUserInterface(nullptr); }

  // Makes a new dialog and loads the options into it. It must come before Show, which uses the
  // dialog without checking it. A dialog opened earlier is destroyed, and its pages with it.
  TOptionsDialog& Open() {
    dialog = std::make_unique<TOptionsDialog>();
    dialog->SetOptions(options);
    return *dialog;
  }
  template <class F>
  F* Show(const std::vector<QString>& path) {
    // Works on the dialog already open, so edits on several pages gather there until GetOptions. A
    // wrong path is reported but does not stop the test here; the caller's ASSERT on the returned
    // page does that.
    QTreeWidgetItem* node = dialog->FindNode(path);
    EXPECT_NE(node, nullptr);
    dialog->TreeView()->setCurrentItem(node);
    return dynamic_cast<F*>(dialog->CurrentFrame());
  }

  // Picks the messages of one kind out of everything the scripted interface was shown, in the
  // order they came. Tests use it to count the questions or to read the text of a refusal.
  std::vector<WideString> Shown(const char* kind) const {
    std::vector<WideString> list;
    for (const auto& item : ui.shown)
      if (item.kind == kind) list.push_back(item.message);
    return list;
  }

  // Declared before options because members are built in this order and the classes have to be
  // registered by then.
  TProgramClasses classes;
  TScriptedUserInterface ui;
  fs::path root;
  TOptions options;
  std::unique_ptr<TOptionsDialog> dialog;
};

// Every leaf of the tree has its page; only the pages another part of the
// program brings are plain frames until that part registers them.
TEST_F(OptionsPagesTest, EveryPageOfTheTableIsMadeWithItsName) {
  Open();
  struct Case {
    std::vector<QString> Path;
    const char* Name;
  };
  const Case cases[] = {
      {{"Environment", "Settings"}, "OptionsEnvironmentSettingsFrame"},
      {{"Environment", "Style sheets"}, "OptionsEnvironmentStyleSheetsFrame"},
      {{"Environment", "Default languages"}, "OptionsEnvironmentLanguagesFrame"},
      {{"Environment", "Graph"}, "OptionsEnvironmentGraphFrame"},
      {{"Environment", "Tree"}, "OptionsEnvironmentTreeFrame"},
      {{"Environment", "Grid"}, "OptionsEnvironmentGridFrame"},
      {{"Environment", "Log page"}, "OptionsEnvironmentTaskFrame"},
      {{"Environment", "Validate page"}, "OptionsEnvironmentValidateFrame"},
      {{"Environment", "Statistics page"}, "OptionsEnvironmentStatusFrame"},
      {{"Environment", "Node info page"}, "OptionsEnvironmentNodeFrame"},
      {{".NET", "Options"}, "OptionsNetOptionsFrame"},
      {{".NET", "Components"}, "OptionsNetComponentsFrame"},
      {{".NET", "Keywords"}, "OptionsNetKeywordsFrame"},
      {{".NET", "Tools"}, "OptionsNetToolsFrame"},
      {{"Database", "Settings"}, "OptionsDatabaseFrame"},
      {{"Delphi and C++Builder", "Options"}, "OptionsVclOptionsFrame"},
      {{"Delphi and C++Builder", "Components"}, "OptionsVclComponentsFrame"},
      {{"Delphi and C++Builder", "Keywords"}, "OptionsVclKeywordsFrame"},
      {{"Visual Basic", "Components"}, "OptionsVbComponentsFrame"},
      {{"Visual Basic", "Keywords"}, "OptionsVbKeywordsFrame"},
      {{"Visual Basic", "Tools"}, "OptionsVbToolsFrame"},
      {{"Windows", "Components"}, "OptionsWindowsComponentsFrame"},
      {{"XLIFF", "Components"}, "OptionsXliffComponentsFrame"},
  };
  // One dialog serves all the cases, so each page is also reached from the one shown before it,
  // not only from a freshly opened dialog.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TOptionsFrame* page = Show<TOptionsFrame>(c.Path);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName().toStdString(), c.Name);
    // A page of its own kind, not the empty base.
    EXPECT_NE(std::string(page->metaObject()->className()), "gs::TOptionsFrame");
    EXPECT_EQ(dialog->GetHelpTopic(), c.Name);
  }
  // Pages another part supplies take its registered class.
  RegisterOptionsPage("OptionsJ2MeFrame", [](QWidget* parent) {
    // A style sheets frame is registered on purpose: nobody would expect it under Java, so the
    // cast below succeeds only if the dialog took the registered maker. The parent owns the frame,
    // as is usual with Qt.
    auto* page = new TOptionsEnvironmentStyleSheetsFrame(parent);
    page->setObjectName(QStringLiteral("OptionsJ2MeFrame"));
    return page;
  });
  EXPECT_NE(Show<TOptionsEnvironmentStyleSheetsFrame>({"Java", "J2ME"}), nullptr);
  // The registration belongs to the program and not to this dialog, so the maker is replaced by
  // null again before other tests open the page.
  RegisterOptionsPage("OptionsJ2MeFrame", nullptr);
  // The SDK pages share one help topic.
  dialog->TreeView()->setCurrentItem(dialog->SdksNode());
  // Two pages are added because the number at the end of the name matters: the second is called
  // OptionsSymbianSdkFrame1, and its help topic has to come without that 1.
  dialog->AddMenuClick();
  dialog->AddMenuClick();
  EXPECT_EQ(dialog->CurrentFrame()->objectName(), "OptionsSymbianSdkFrame1");
  EXPECT_EQ(dialog->GetHelpTopic(), "OptionsSymbianSdkFrame");
}

// Selecting a group shows the page last shown in it and marks that page's
// leaf; selecting an open top-level group closes it.
TEST_F(OptionsPagesTest, TheTreeMarksThePageShownAndGroupsToggle) {
  Open();
  QTreeWidgetItem* environment = dialog->FindNode({"Environment"});
  QTreeWidgetItem* translation = dialog->FindNode({"Environment", "Translation"});
  QTreeWidgetItem* settings = dialog->FindNode({"Environment", "Settings"});
  // Nothing of this group has been chosen yet, so the group opens with its first page, Settings,
  // and that leaf gets the mark.
  dialog->TreeView()->setCurrentItem(environment);
  EXPECT_TRUE(environment->isExpanded());
  EXPECT_EQ(dialog->CurrentFrame()->objectName(), "OptionsEnvironmentSettingsFrame");
  EXPECT_FALSE(settings->icon(0).isNull());
  dialog->TreeView()->setCurrentItem(translation);
  // The mark is the leaf's icon. It moves with the page, so exactly one of these two leaves has an
  // icon at a time.
  EXPECT_TRUE(settings->icon(0).isNull());
  EXPECT_FALSE(translation->icon(0).isNull());
  dialog->TreeView()->setCurrentItem(dialog->FindNode({"Database"}));
  EXPECT_FALSE(environment->isExpanded()) << "leaving a group closes it";
  // The group was closed on leaving it, so selecting it opens it again, and it returns to
  // Translation, the page last shown, and not to Settings.
  dialog->TreeView()->setCurrentItem(environment);
  EXPECT_EQ(dialog->CurrentFrame()->objectName(), "OptionsEnvironmentTranslationStatusFrame");
  EXPECT_TRUE(environment->isExpanded());
  // The selection goes to the leaf first because Qt reports no change when the current item is set
  // to itself. Only a real move back to the group, which is still open, can close it.
  dialog->TreeView()->setCurrentItem(translation);
  dialog->TreeView()->setCurrentItem(environment);
  EXPECT_FALSE(environment->isExpanded()) << "an open group closes when selected";
}

// --- Settings -------------------------------------------------------------------------

TEST_F(OptionsPagesTest, SettingsBoxesLoadAndSaveTheirKeys) {
  // Ties the object name of each check box to the member it edits. The pointer to member lets one
  // loop cover settings that differ only in their key.
  struct Case {
    const char* Box;
    bool TSettingsOptions::*Key;
  };
  const Case cases[] = {
      {"EnableHintCheck", &TSettingsOptions::Hint},         {"ShowLogFormCheck", &TSettingsOptions::ShowLog},
      {"UseBackupCheck", &TSettingsOptions::UseBackup},     {"ShowTipsCheck", &TSettingsOptions::ShowTips},
      {"LiveLogCheck", &TSettingsOptions::LiveLog},         {"PopupLogMessagesCheck", &TSettingsOptions::PopupLogMessages},
      {"AutoBuildCheck", &TSettingsOptions::AutoBuild},     {"AutoSaveCheck", &TSettingsOptions::AutoSave},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Box);
    // Each round starts from default settings with just the tested key turned off, so nothing
    // saved in an earlier round can make a box look right.
    options.Settings = TSettingsOptions();
    options.Settings.*c.Key = false;
    TOptionsEnvironmentSettingsFrame page;
    // Given before LoadOptions, which fills the association boxes from this object. The path names
    // no real program.
    page.SetAssociations(std::make_unique<TGsFileAssociations>("/nonexistent/glossant"));
    page.LoadOptions(options);
    // The box is found by its object name, so a box wired to the wrong key shows up here as
    // unchecked or as not saved.
    auto* box = page.findChild<QCheckBox*>(QString::fromLatin1(c.Box));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    page.SaveOptions(options);
    EXPECT_TRUE(options.Settings.*c.Key);
  }
}

TEST_F(OptionsPagesTest, SettingsRestoreFlagsAndLanguagesReachTheirSections) {
  // Both flags start off and are ticked below, so that true afterwards can only come from the
  // page.
  options.Projects.Restore = false;
  options.Languages.DetectNative = false;
  Open();
  auto* page = Show<TOptionsEnvironmentSettingsFrame>({"Environment", "Settings"});
  ASSERT_NE(page, nullptr);
  // The program folder stands in for an empty directory list.
  EXPECT_EQ(page->DefaultDirectoryCombo->currentText().toStdString(), root.string());
  EXPECT_EQ(page->DefaultNativeLanguageCombo->itemText(0), "Select each time");
  EXPECT_EQ(page->DefaultNativeLanguageCombo->currentIndex(), 0);
  EXPECT_EQ(page->UserInterfaceLanguageCombo->itemText(0), "Default");
  EXPECT_EQ(page->UserInterfaceLanguageCombo->itemText(1), "English");
  EXPECT_TRUE(page->RestoreDesktopCheck->isChecked());
  // The three restore and detect boxes go to three places: the desktop flag into the stored
  // environment, the project flag into Projects and the language flag into Languages.
  page->RestoreDesktopCheck->setChecked(false);
  page->RestoreProjectCheck->setChecked(true);
  page->DetectNativeLanguageCheck->setChecked(true);
  // Item 1 is English, which is stored as the code "en" and not as the text or the index of the
  // combo box.
  page->UserInterfaceLanguageCombo->setCurrentIndex(1);
  dialog->GetOptions(options);
  EXPECT_FALSE(EnvironmentOfOptions(options)->Restore);
  EXPECT_TRUE(options.Projects.Restore);
  EXPECT_TRUE(options.Languages.DetectNative);
  EXPECT_EQ(options.Languages.Ui, u"en");
  EXPECT_EQ(options.Settings.Directories, std::vector<std::string>{root.string()});
}

TEST_F(OptionsPagesTest, AMissingDefaultDirectoryBlocksOkOnTheSettingsPage) {
  const fs::path other = root / "other";
  fs::create_directories(other);
  // The root folder comes second here so that choosing it later has to move an existing entry, not
  // add a new one.
  options.Settings.Directories = {other.string(), root.string()};
  Open();
  auto* page = Show<TOptionsEnvironmentSettingsFrame>({"Environment", "Settings"});
  ASSERT_NE(page, nullptr);
  // Leaves the settings page, so that finding it current after the refused OK shows that the
  // dialog went back to it.
  Show<TOptionsFrame>({"Environment", "Translation"});
  const std::string missing = (root / "gone").string();
  page->DefaultDirectoryCombo->setEditText(QString::fromStdString(missing));
  // The folder is never created, so the check made on OK fails and the dialog must not be
  // accepted. The path was put into the edit text only, not into the list.
  EXPECT_FALSE(gui_testing::AcceptDialog(*dialog));
  const std::vector<WideString> informations = Shown("information");
  ASSERT_EQ(informations.size(), 1u);
  EXPECT_EQ(informations[0], u"\"" + Utf8ToWide(missing) + u"\" directory does not exists");
  // The page is shown again for the user to correct it.
  EXPECT_EQ(dialog->CurrentFrame(), page);
  // A folder chosen with "..." goes to the top of the list.
  page->AskDirectory = [&](const std::string&) { return root.string(); };
  page->DefaultDirectoryButtonClick();
  EXPECT_EQ(page->DefaultDirectoryCombo->itemText(0).toStdString(), root.string());
  // Still two entries: the chosen folder was already in the list and moved up instead of being
  // added twice.
  EXPECT_EQ(page->DefaultDirectoryCombo->count(), 2);
  dialog->GetOptions(options);
  // The new order is saved, and the missing folder typed before has left no trace, since the
  // choice replaced the edit text.
  EXPECT_EQ(options.Settings.Directories, (std::vector<std::string>{root.string(), other.string()}));
}

TEST_F(OptionsPagesTest, SettingsDefaultsAreThoseOfTheTable) {
  TOptionsEnvironmentSettingsFrame page;
  page.SetAssociations(std::make_unique<TGsFileAssociations>("/nonexistent/glossant"));
  // Each value set here is the opposite of its default, so SetDefaults has to change the boxes and
  // cannot pass by leaving them alone.
  options.Settings.Hint = false;
  options.Settings.AutoSave = false;
  options.Projects.Restore = true;
  options.Languages.DetectNative = true;
  page.LoadOptions(options);
  page.SetDefaults();
  // The default directory is the program folder, which in this fixture is the test's root folder.
  EXPECT_EQ(page.DefaultDirectoryCombo->currentText().toStdString(), root.string());
  EXPECT_EQ(page.DefaultNativeLanguageCombo->currentText(), "Select each time");
  EXPECT_FALSE(page.DetectNativeLanguageCheck->isChecked());
  EXPECT_TRUE(page.RestoreDesktopCheck->isChecked());
  EXPECT_FALSE(page.RestoreProjectCheck->isChecked());
  // These eight boxes are all on by default, including the two that were loaded as off.
  for (QCheckBox* box : {page.EnableHintCheck, page.ShowLogFormCheck, page.UseBackupCheck, page.ShowTipsCheck,
                         page.LiveLogCheck, page.PopupLogMessagesCheck, page.AutoBuildCheck, page.AutoSaveCheck})
    EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
}

// The associations in XDG folders of the test's own.
class SettingsAssociationsTest : public OptionsPagesTest {
 protected:
  void SetUp() override {
    OptionsPagesTest::SetUp();
    // GTEST_SKIP leaves SetUp at this point, but TearDown still runs. Nothing has been saved by
    // then, so it has no variable to restore.
    if (testing_tools::FindTool("xdg-mime").empty() || testing_tools::FindTool("update-mime-database").empty())
      GTEST_SKIP() << "xdg-mime or update-mime-database is not installed (scripts/setup)";
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"}) {
      const char* old = std::getenv(name);
      // A variable that was not set is remembered as an empty string, and TearDown removes such a
      // variable instead of setting it to nothing.
      saved.emplace_back(name, old ? old : "");
      fs::create_directories(root / name);
      // Programs started by the test inherit these values, so xdg-mime reads and writes below root
      // and leaves the user's own associations alone.
      setenv(name, (root / name).c_str(), 1);
    }
  }
  // Puts the variables back before the base class finishes, because the environment is shared by
  // every test in the process.
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    OptionsPagesTest::TearDown();
  }
  // Asks the desktop's own tool which application opens a type, which checks the result
  // independently of the class that wrote it. The line end is cut off so that the bare desktop
  // file name can be compared.
  std::string QueryDefault(const std::string& type) {
    std::string output;
    RunProgramCaptured(output, "xdg-mime", {"query", "default", type}, std::string(), rpWait);
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
  }
  std::vector<std::pair<std::string, std::string>> saved;
  // Both pages of the test below get this same path, which is how the second one can recognise
  // what the first has registered.
  const std::string program = "/opt/glossant/bin/glossant";
};

TEST_F(SettingsAssociationsTest, CheckedBoxesRegisterAndAForeignTypeStaysForeign) {
  // Builds a desktop where another program already handles TMX: one file describes the
  // application, the other makes it the default for the type.
  fs::create_directories(root / "XDG_DATA_HOME" / "applications");
  testing_tools::WriteFileBytes(root / "XDG_DATA_HOME" / "applications" / "othertm.desktop",
                                "[Desktop Entry]\nType=Application\nName=Other\nExec=/opt/other/othertm %f\n"
                                "MimeType=application/x-tmx+xml;\n");
  testing_tools::WriteFileBytes(root / "XDG_CONFIG_HOME" / "mimeapps.list",
                                "[Default Applications]\napplication/x-tmx+xml=othertm.desktop\n");
  TOptionsEnvironmentSettingsFrame page;
  page.SetAssociations(std::make_unique<TGsFileAssociations>(program));
  page.LoadOptions(options);
  // Index 2 is the TMX type. Another program holds it, so its box is unchecked and its text names
  // that program, without the %f of the Exec line.
  EXPECT_FALSE(page.AssociationChecks[2]->isChecked());
  EXPECT_EQ(page.AssociationChecks[2]->text().toStdString(),
            "&TMX, Translation Memory eXchange, .tmx, currently associated to \"/opt/other/othertm\"");
  EXPECT_EQ(page.AssociationChecks[0]->text().toStdString(), "Glossant Pr&oject file, .gpr");
  // Only the project type is ticked. Saving must then register that one and leave the unchecked
  // foreign type as it is, instead of removing it.
  page.AssociationChecks[0]->setChecked(true);
  page.SaveOptions(options);
  // The states seen in this test are 0 for a type that is not associated, 1 for one that opens
  // with this program and 2 for one held by another.
  EXPECT_EQ(page.Associations().GetState(0), 1);
  EXPECT_EQ(QueryDefault("application/x-glossant-project"), TGsFileAssociations::kDesktopFile);
  EXPECT_EQ(page.Associations().GetState(2), 2);
  EXPECT_EQ(QueryDefault("application/x-tmx+xml"), "othertm.desktop");

  // Loaded again, the registered type is checked; unchecking removes it.
  TOptionsEnvironmentSettingsFrame again;
  // A new page with a new association object has no memory of the first one, so the tick it shows
  // must come from what was written to disk.
  again.SetAssociations(std::make_unique<TGsFileAssociations>(program));
  again.LoadOptions(options);
  EXPECT_TRUE(again.AssociationChecks[0]->isChecked());
  again.AssociationChecks[0]->setChecked(false);
  again.SaveOptions(options);
  EXPECT_EQ(again.Associations().GetState(0), 0);
  // Taking back the project type touches that type alone, and TMX still belongs to the other
  // program.
  EXPECT_EQ(again.Associations().GetState(2), 2);
}

// --- Default languages -----------------------------------------------------------------

TEST_F(OptionsPagesTest, DefaultLanguagesKeepTheirOrderAndDefaultEmptiesThem) {
  // The repeated "fr" has to be dropped on loading, and the first occurrence keeps its place.
  options.Languages.Languages = {u"fr", u"de_AT", u"fr"};
  TOptionsEnvironmentLanguagesFrame page;
  page.LoadOptions(options);
  TLanguagesFrame& frame = *page.Frame;
  // A code comes once.
  EXPECT_EQ(page.GetLanguageCodes(), (std::vector<AnsiString>{"fr", "de_AT"}));
  // Row 1 is de_AT. The list shows a readable name, so the country is looked for as part of the
  // text and not as the code.
  EXPECT_EQ(frame.LanguageView()->item(1)->text().toStdString().find("Austria") != std::string::npos, true)
      << frame.LanguageView()->item(1)->text().toStdString();
  // Of two rows this is the last, so it can move up but not down. Moving it by -1 swaps the two
  // languages.
  frame.LanguageView()->setCurrentRow(1);
  EXPECT_TRUE(frame.UpButton()->isEnabled());
  EXPECT_FALSE(frame.DownButton()->isEnabled());
  frame.MoveSelected(-1);
  page.SaveOptions(options);
  EXPECT_EQ(options.Languages.Languages, (std::vector<WideString>{u"de_AT", u"fr"}));
  // Remove asks first.
  ui.answers = {false, true};
  // The answers are used up one for each question: the first is no and leaves both rows, the
  // second is yes. That de_AT goes and "fr" stays shows that the selection moved along with the
  // row.
  frame.RemoveSelected(true);
  EXPECT_EQ(frame.LanguageView()->count(), 2);
  frame.RemoveSelected(true);
  EXPECT_EQ(page.GetLanguageCodes(), std::vector<AnsiString>{"fr"});
  // With no default languages of its own, the page is emptied by SetDefaults, and the next save
  // stores an empty list.
  page.SetDefaults();
  page.SaveOptions(options);
  EXPECT_TRUE(options.Languages.Languages.empty());
}

// --- Style sheets, graph, views, database -----------------------------------------------

TEST_F(OptionsPagesTest, StyleSheetsLoadSaveAndDefaultEmpty) {
  // Only the document sheet is set, so the two edits can be told apart: the report sheet's chooser
  // has to start from an empty path and not from "doc.xsl".
  options.Settings.DocumentStyleSheet = u"doc.xsl";
  TOptionsEnvironmentStyleSheetsFrame page;
  page.LoadOptions(options);
  EXPECT_EQ(page.DocumentStyleSheetEdit->text(), "doc.xsl");
  // The page asks for a file through this replaceable function, so the test can answer without
  // opening a file dialog.
  page.AskStyleSheet = [](const std::string& start) {
    EXPECT_EQ(start, "");
    return std::string("/x/report.xsl");
  };
  page.ReportStyleSheetButtonClick();
  page.SaveOptions(options);
  EXPECT_EQ(options.Settings.ReportStyleSheet, u"/x/report.xsl");
  page.SetDefaults();
  page.SaveOptions(options);
  EXPECT_TRUE(options.Settings.DocumentStyleSheet.empty());
  EXPECT_TRUE(options.Settings.ReportStyleSheet.empty());
}

TEST_F(OptionsPagesTest, GraphPageExchangesTheOptionSetAndGrid) {
  TOptionsEnvironmentGraphFrame page;
  page.LoadOptions(options);
  // The list has one row for each option, and the row number is the bit number in the option set,
  // so the order of the rows is part of the stored format.
  EXPECT_EQ(page.OptionsListBox->count(), 9);
  EXPECT_EQ(page.OptionsListBox->item(0)->text(), "Auto bounds");
  EXPECT_EQ(page.OptionsListBox->item(8)->text(), "Show unnamed component hint");
  EXPECT_EQ(page.GetOptionSet(), TEnvironmentGraph::kDefaultOptions);
  // Bits 0, 2 and 8 are on, so rows 0, 2 and 8 must be checked. Row 1, between two that are on,
  // would show an order shifted by one.
  page.SetOptionSet(0b100000101);
  EXPECT_EQ(page.OptionsListBox->item(2)->checkState(), Qt::Checked);
  EXPECT_EQ(page.OptionsListBox->item(1)->checkState(), Qt::Unchecked);
  page.VisibleCheckBox->setChecked(true);
  // Only the horizontal size is changed; the vertical one must come back as its default of 8.
  page.CXEdit->setText("12");
  page.SaveOptions(options);
  const std::unique_ptr<TEnvironment> saved = EnvironmentOfOptions(options);
  const TEnvironmentGraph& graph = saved->Graph.Values;
  EXPECT_EQ(graph.Options, 0b100000101u);
  EXPECT_TRUE(graph.Grid.Visible);
  EXPECT_EQ(graph.Grid.HorzSpacing, 12);
  EXPECT_EQ(graph.Grid.VertSpacing, 8);

  // A size that is no number is refused and nothing changes.
  page.CYEdit->setText("8x");
  // Clears all options next to the bad number. If the page stored the options before it converted
  // the sizes, the failed save would leave 0 behind instead of the earlier set.
  page.SetOptionSet(0);
  try {
    page.SaveOptions(options);
    // Reached only if the save went through. Without it the test would pass when no exception is
    // thrown.
    ADD_FAILURE() << "no conversion error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"'8x' is not a valid integer value");
  }
  // Read from the options again and not from the page, which still shows the refused edits.
  EXPECT_EQ(EnvironmentOfOptions(options)->Graph.Values.Options, 0b100000101u);

  // Every control was moved away from its default above, including the bad "8x", so this also
  // shows that the defaults replace text that cannot be converted.
  page.SetDefaults();
  EXPECT_EQ(page.GetOptionSet(), TEnvironmentGraph::kDefaultOptions);
  EXPECT_FALSE(page.VisibleCheckBox->isChecked());
  EXPECT_TRUE(page.SnapCheckBox->isChecked());
  EXPECT_EQ(page.CXEdit->text(), "8");
  EXPECT_EQ(page.CYEdit->text(), "8");
  TGraphOptionsDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Graph Options");
}

TEST_F(OptionsPagesTest, ViewPagesWriteTheirOwnPartOfTheViewSettings) {
  TEnvironment start;
  // A value no page shown here edits. If a page stored a fresh set of view settings instead of
  // changing the stored one, it would be lost.
  start.Grid.LongThreshold = 44;
  StoreEnvironmentInOptions(start, options);
  Open();
  // Both pages stay alive in the one dialog, so the first pointer is still good after the second
  // page is shown, and one GetOptions collects the edits of both.
  auto* tree = Show<TOptionsEnvironmentViewPage>({"Environment", "Tree"});
  auto* node = Show<TOptionsEnvironmentViewPage>({"Environment", "Node info page"});
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(node, nullptr);
  QListWidget* treeList = tree->Frame()->OptionsListBox();
  for (int i = 0; i < treeList->count(); ++i) treeList->item(i)->setCheckState(Qt::Unchecked);
  node->Frame()->OptionsListBox()->item(1)->setCheckState(Qt::Unchecked);
  dialog->GetOptions(options);
  std::unique_ptr<TEnvironment> stored = EnvironmentOfOptions(options);
  EXPECT_EQ(stored->Tree.Options, 0u);
  // Row 1 stands for bit 1, so turning it off leaves 5 = 0b101, with bits 0 and 2 still on.
  EXPECT_EQ(stored->Page.NodeView.Options, 5u);
  // What no page edited is as it was.
  EXPECT_EQ(stored->Grid.LongThreshold, 44);
  EXPECT_EQ(stored->Page.StatusView.Options, 1u);
}

TEST_F(OptionsPagesTest, DatabaseTypeLoadsSavesAndDefaults) {
  TOptionsDatabaseFrame page;
  QComboBox* types = page.DefaultDatabaseTypeCombo;
  ASSERT_GE(types->count(), 2);
  EXPECT_EQ(types->itemText(0), "DBISAM");
  EXPECT_NE(types->findText("MySQL"), -1);
  options.Database.DatabaseType = odtMySQL;
  page.LoadOptions(options);
  EXPECT_EQ(types->currentText(), "MySQL");
  // A type the list lacks selects nothing and is stored as 0.
  options.Database.DatabaseType = odtTradOS;
  page.LoadOptions(options);
  EXPECT_EQ(types->currentIndex(), -1);
  // With nothing selected the index is -1, which must not reach the options as it is; it is stored
  // as the first type instead.
  page.SaveOptions(options);
  EXPECT_EQ(options.Database.DatabaseType, odtDbisam);
  // Moves the selection away from the first entry, so that SetDefaults has something to change.
  types->setCurrentIndex(types->findText("MySQL"));
  page.SetDefaults();
  EXPECT_EQ(types->currentText(), "DBISAM");
}

// --- The form platforms ------------------------------------------------------------------

TEST_F(OptionsPagesTest, AutomaticMappingOfEachPlatformSection) {
  // Both platforms start with the switch off. Only the .NET page is then set to its defaults and
  // saved, so a shared setting would show up as a change on the other platform.
  options.Net.Mappings().AutoMap = false;
  options.Vcl.Mappings().AutoMap = false;
  TOptionsNetOptionsFrame net;
  TOptionsVclOptionsFrame vcl;
  net.LoadOptions(options);
  vcl.LoadOptions(options);
  EXPECT_FALSE(net.AutoMapCheckBox->isChecked());
  EXPECT_EQ(net.AutoMapCheckBox->text(), "&Auto Map");
  EXPECT_EQ(vcl.AutoMapCheckBox->text(), "Use &automatic mappings");
  net.SetDefaults();
  net.SaveOptions(options);
  EXPECT_TRUE(options.Net.Mappings().AutoMap);
  EXPECT_FALSE(options.Vcl.Mappings().AutoMap);
}

TEST_F(OptionsPagesTest, FixedCharsetFontsAddEditRemoveAndDefault) {
  options.Vcl.FixedCharsetFonts = {u"Symbol"};
  TOptionsVclOptionsFrame page;
  page.LoadOptions(options);
  ASSERT_EQ(page.FixedFontListBox->count(), 1);
  // Loading selects the first row, and for that reason the remove button works at once without a
  // selection made by the test.
  EXPECT_EQ(page.FixedFontListBox->currentRow(), 0);
  // Removing the only font leaves nothing to edit or remove.
  page.FixedFontRemoveButtonClick();
  EXPECT_EQ(page.FixedFontListBox->count(), 0);
  EXPECT_EQ(page.FixedFontListBox->currentRow(), -1);
  EXPECT_FALSE(page.FixedFontEditButton->isEnabled());
  EXPECT_FALSE(page.FixedFontRemoveButton->isEnabled());

  std::vector<WideString> captions;
  // One answer for each time the page asks for a name, taken from the front. The function below
  // returns true each time, as if the user had confirmed the name.
  std::vector<WideString> answers = {u"Marlett", u"Marlett", u"Marlett 2"};
  page.AskFontName = [&](const WideString& caption, WideString& value) {
    captions.push_back(caption);
    value = answers.front();
    answers.erase(answers.begin());
    return true;
  };
  page.FixedFontAddButtonClick();
  page.FixedFontAddButtonClick();  // a duplicate is kept as typed
  // The font added last is the selected row, so the edit changes the second "Marlett" and the
  // first one stays as it is.
  page.FixedFontEditButtonClick();
  EXPECT_EQ(captions, (std::vector<WideString>{u"Add font", u"Add font", u"Edit font"}));
  page.SaveOptions(options);
  EXPECT_EQ(options.Vcl.FixedCharsetFonts, (std::vector<WideString>{u"Marlett", u"Marlett 2"}));

  // Turned off only so that SetDefaults has to turn it on again; the font list is likewise not the
  // default one at this point.
  page.AutoMapCheckBox->setChecked(false);
  page.SetDefaults();
  EXPECT_TRUE(page.AutoMapCheckBox->isChecked());
  std::vector<QString> fonts;
  for (int i = 0; i < page.FixedFontListBox->count(); ++i) fonts.push_back(page.FixedFontListBox->item(i)->text());
  EXPECT_EQ(fonts, (std::vector<QString>{"Webdings", "WingDings", "Wingdings 2", "Wingdings 3"}));
  EXPECT_EQ(page.FixedFontListBox->currentRow(), 0);
}

TEST_F(OptionsPagesTest, ComponentsAndKeywordsPagesEditTheCurrentMappings) {
  TRadMappings& mappings = options.Vcl.Mappings();
  const int components = mappings.Components.Count();
  const int keywords = mappings.Keywords.Count();
  // More than one entry is needed, so that a row can be removed and the lists are still not empty
  // afterwards.
  ASSERT_GT(components, 1);
  ASSERT_GT(keywords, 1);
  TOptionsComponentsFrame componentsPage(rpVcl);
  TOptionsKeywordsFrame keywordsPage(rpVcl);
  componentsPage.LoadOptions(options);
  keywordsPage.LoadOptions(options);
  EXPECT_EQ(componentsPage.Frame()->RowCount(), components);
  EXPECT_EQ(keywordsPage.Frame()->RowCount(), keywords);
  EXPECT_EQ(keywordsPage.Frame()->List->headerItem()->text(0), "Class name tail");
  componentsPage.Frame()->Select(0);
  // Each removal asks once and takes one answer. The answers are set right before each call, which
  // keeps the two pages from using up each other's.
  ui.answers = {true};
  componentsPage.Frame()->Remove();
  keywordsPage.Frame()->List->setCurrentItem(keywordsPage.Frame()->List->topLevelItem(0));
  ui.answers = {true};
  keywordsPage.Frame()->RemoveButtonClick();
  // The removals were made in the frames. The platform's own lists are compared after both pages
  // have saved, and each must be shorter by exactly one.
  componentsPage.SaveOptions(options);
  keywordsPage.SaveOptions(options);
  EXPECT_EQ(mappings.Components.Count(), components - 1);
  EXPECT_EQ(mappings.Keywords.Count(), keywords - 1);

  // "&Default" asks, then reloads the built-in lists.
  ui.answers = {false, true};
  // The first answer is no and leaves the shortened list; the second call is confirmed and brings
  // the removed keyword back.
  keywordsPage.SetDefaults();
  EXPECT_EQ(keywordsPage.Frame()->RowCount(), keywords - 1);
  keywordsPage.SetDefaults();
  EXPECT_EQ(keywordsPage.Frame()->RowCount(), keywords);
  const std::vector<WideString> questions = Shown("question");
  // Four questions in all: one for each of the two removals and one for each of the two calls to
  // SetDefaults.
  ASSERT_EQ(questions.size(), 4u);
  EXPECT_EQ(questions.back(), u"This will replace all the current items with default values.\r\nDo you want to continue?");
}

TEST_F(OptionsPagesTest, KeywordsExportAndImportThroughAFile) {
  TOptionsKeywordsFrame page(rpNet);
  page.LoadOptions(options);
  const int count = page.Frame()->RowCount();
  ASSERT_GT(count, 0);
  const std::string file = (root / "Keywords.xml").string();
  // The frame gets its file names from these functions, so the export and the import run on the
  // same file without a file dialog.
  page.Frame()->AskExportFile = [&] { return file; };
  page.Frame()->ExportButtonClick();
  ASSERT_TRUE(fs::exists(file));
  // One keyword is removed after the export, so the file holds one more than the list and the
  // import has something to bring back.
  page.Frame()->List->setCurrentItem(page.Frame()->List->topLevelItem(0));
  ui.answers = {true};
  page.Frame()->RemoveButtonClick();
  ASSERT_EQ(page.Frame()->RowCount(), count - 1);
  page.Frame()->AskImportFile = [&] { return file; };
  page.Frame()->ImportButtonClick();
  // The full count and not 2 * count - 1: keywords already in the list are not added a second time
  // by the import.
  EXPECT_EQ(page.Frame()->RowCount(), count);
}

TEST_F(OptionsPagesTest, ToolsPagesKeepTheirPaths) {
  options.Net.AlPath = "/opt/mono/al";
  options.Vb.EvbPath = "/opt/evb";
  TOptionsNetToolsFrame net;
  TOptionsVbToolsFrame vb;
  net.LoadOptions(options);
  vb.LoadOptions(options);
  EXPECT_EQ(net.AlEdit->text(), "/opt/mono/al");
  EXPECT_EQ(vb.EvbEdit->text(), "/opt/evb");
  // Changes a different path on each page than the one loaded, so loading and saving are checked
  // on separate fields.
  net.ResgenEdit->setText("/opt/mono/resgen");
  vb.VbEdit->setText("/opt/vb6");
  net.SaveOptions(options);
  vb.SaveOptions(options);
  EXPECT_EQ(options.Net.ResGenPath, "/opt/mono/resgen");
  EXPECT_EQ(options.Vb.VbPath, "/opt/vb6");
  // The eMbedded Visual Basic tool is never detected.
  vb.SetDefaults();
  // The edit held "/opt/evb" from the options, so an empty text shows that the defaults clear the
  // old path and do not keep it.
  EXPECT_TRUE(vb.EvbEdit->text().isEmpty());
}

TEST_F(OptionsPagesTest, Gallery) {
  Open();
  // A fixed size keeps the pictures comparable and decides which texts fit, so the check for
  // cut-off texts below holds for this size.
  dialog->resize(754, 457);
  for (const std::vector<QString>& path :
       std::vector<std::vector<QString>>{{"Environment", "Settings"},
                                         {"Environment", "Style sheets"},
                                         {"Environment", "Graph"},
                                         {"Environment", "Tree"},
                                         {"Database", "Settings"},
                                         {"Delphi and C++Builder", "Options"},
                                         {"Delphi and C++Builder", "Keywords"},
                                         {".NET", "Tools"}}) {
    Show<TOptionsFrame>(path);
    QString name = path[0] + QStringLiteral("_") + path[1];
    // Only letters, digits and underscores stay in the file name: ".NET_Tools" becomes "NET_Tools"
    // and "Delphi and C++Builder_Options" becomes "DelphiandCBuilder_Options".
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral(""));
    EXPECT_FALSE(gui_testing::GrabToGallery(*dialog, "editor", "OptionsPage_" + name.toStdString()).empty());
    // Compared with an empty list instead of just testing for emptiness, so a failure prints the
    // texts that do not fit.
    EXPECT_EQ(gui_testing::FindCutOffTexts(*dialog), std::vector<std::string>{}) << name.toStdString();
  }
}

}  // namespace
}  // namespace gs
