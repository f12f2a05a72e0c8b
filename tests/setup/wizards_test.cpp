// The setup and uninstall wizards driven offscreen as a user would: pages
// accepted in turn, the installation run, the uninstaller run on what it
// installed.
#include <sys/stat.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/registry_store.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "setup/setup_payload.h"
#include "setup/setup_wizard.h"
#include "setup/uninstall_wizard.h"
#include "tools/gui_test_support.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing_tools::ReadFileBytes;
using testing_tools::WriteFileBytes;

// Drives the real wizard objects through their page control. Messages go to ui_, where tests read
// them from ui_.shown, and registry_store changes go to store_, which an installing wizard and a
// later uninstaller share within one test.
class SetupWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    root_ = testing_tools::MakeUniqueTestDir("wizard");
    fs::create_directories(root_ / "applications");
    fs::create_directories(root_ / "Desktop");
  }
  // ui_ is a member and dies with the fixture, so the global pointer to it is cleared first.
  void TearDown() override { SetUserInterface(nullptr); }

  std::string WriteSetup(const std::string& bytes) {
    const fs::path file = root_ / "gssetup";
    WriteFileBytes(file, bytes);
    return file.string();
  }
  // Redirects everything the wizard writes to places below root_ and to store_. Call it before
  // Start and before going through the pages. With StartPrograms off, tests read the final command
  // from StartedCommand.
  void Point(TMainWizard& wizard) {
    wizard.ProgramsFolder = (root_ / "applications").string();
    wizard.DesktopFolder = (root_ / "Desktop").string();
    wizard.Registry = &store_;
    wizard.StartPrograms = false;
    wizard.DestinationEdit()->setText(Utf8ToQString((root_ / "Glossant 6").string()));
  }
  // Returns steps + 1 page numbers, beginning with the page the wizard is on before the first
  // Next. A page that moves on by itself does not appear: three steps from Welcome give four
  // entries, the last being Complete.
  std::vector<int> Walk(TMainWizard& wizard, int steps) {
    std::vector<int> pages{wizard.Wizard()->PageIndex()};
    for (int i = 0; i < steps; ++i) {
      wizard.Wizard()->Next();
      pages.push_back(wizard.Wizard()->PageIndex());
    }
    return pages;
  }

  TScriptedUserInterface ui_;
  TMemoryRegistryStore store_;
  fs::path root_;
};

TEST_F(SetupWizardTest, ATranslatorPackageGoesStraightToTheFolderAndInstallsAndOpensItsProject) {
  TMainWizard wizard(WriteSetup(testing_tools::TranslatorPackageSetup()));
  Point(wizard);
  wizard.Start();
  EXPECT_EQ(wizard.windowTitle().toStdString(), "Glossant 6.2 Translator Package Setup - Welcome");
  // The stamp 20261217101112123 from the package information is shown to the second; the
  // milliseconds are dropped.
  EXPECT_NE(wizard.WelcomeLabel4()->text().toStdString().find("Description: German texts\r\nAuthor: Ann\r\nCreated: 2026-12-17 10:11:12"),
            std::string::npos);
  // The install page moves on by itself once the files are in place.
  EXPECT_EQ(Walk(wizard, 3), (std::vector<int>{TMainWizard::pgWelcome, TMainWizard::pgDestination,
                                               TMainWizard::pgFolder, TMainWizard::pgComplete}));
  // The text after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(ui_.shown.empty()) << WideToUtf8(ui_.shown.front().message);
  EXPECT_TRUE(fs::exists(root_ / "Glossant 6" / "German" / "P.gpr"));
  EXPECT_FALSE(wizard.BackButton()->isEnabled());
  EXPECT_FALSE(wizard.CancelButton()->isEnabled());
  // The wizard is never shown in this test, so isVisible would be false for any control.
  // isVisibleTo asks whether the box would appear if the wizard did.
  EXPECT_FALSE(wizard.ApplicationCheck()->isVisibleTo(&wizard));
  EXPECT_FALSE(wizard.ReadmeCheck()->isVisibleTo(&wizard));
  wizard.Wizard()->Next();  // Finish
  // The program and the project are separate entries, not one joined command line, so the space in
  // "Glossant 6" needs no quoting.
  EXPECT_EQ(wizard.StartedCommand, (std::vector<std::string>{(root_ / "Glossant 6" / "Bin" / "glossant").string(),
                                                              (root_ / "Glossant 6" / "German" / "P.gpr").string()}));
  EXPECT_EQ(wizard.ModalResult(), mrOk);
}

TEST_F(SetupWizardTest, OptionalComponentsGetTheirPageAndUncheckedOnesAreNotInstalled) {
  // Without the INFO and PACKAGE entries this is a plain product setup, which is why the window
  // title below lacks "Translator Package".
  const std::string setup = AppendResources(
      testing_tools::FakeProgram(),
      {{kSetupResourceType, "JAVA", testing_tools::Zip({{"A.java", std::string(3000, 'a')}})},
       {kSetupResourceType, "XML", testing_tools::Zip({{"a.xml", "<a/>"}})},
       {kSetupResourceType, kApplicationResource, testing_tools::Zip({{"glossant", testing_tools::FakeProgram()}})},
       {kSetupResourceType, kUninstallResource, testing_tools::Zip({{kUninstallProgram, "u"}})}});
  TMainWizard wizard(WriteSetup(setup));
  Point(wizard);
  wizard.Start();
  EXPECT_EQ(wizard.windowTitle().toStdString(), "Glossant 6.2 Setup - Welcome");
  wizard.Wizard()->Next();
  ASSERT_EQ(wizard.Wizard()->PageIndex(), TMainWizard::pgComponents);
  // The application and the uninstaller are in the payload too but are not offered as choices,
  // leaving JAVA and XML.
  ASSERT_EQ(wizard.ComponentsCheckList()->count(), 2);
  // The 3000 bytes are about 2.9 KB and appear as a whole 3. Name and size share one item text,
  // split by a tab.
  EXPECT_EQ(wizard.ComponentsCheckList()->item(0)->text().toStdString(), "Java\t3 KB");
  wizard.ComponentsCheckList()->item(1)->setCheckState(Qt::Unchecked);  // XML
  // Some 3 KB are about 0.003 MB, which one decimal place shows as 0.0.
  EXPECT_EQ(wizard.SpaceRequiredLabel()->text().toStdString(), "0.0 MB");
  // One product language only: the languages page is passed over.
  EXPECT_EQ(Walk(wizard, 3).back(), TMainWizard::pgComplete);
  // The folder is named Java although the resource is JAVA; the check for Xml below relies on the
  // same spelling on a case-sensitive file system.
  EXPECT_TRUE(fs::exists(root_ / "Glossant 6" / "Java" / "A.java"));
  EXPECT_FALSE(fs::exists(root_ / "Glossant 6" / "Xml"));
}

TEST_F(SetupWizardTest, AFolderWithoutWriteAccessKeepsTheUserOnItsPage) {
  // A folder below a file can be made by nobody, the superuser included.
  WriteFileBytes(root_ / "locked", "a file, not a folder");
  TMainWizard wizard(WriteSetup(testing_tools::TranslatorPackageSetup()));
  Point(wizard);
  // Has to follow Point, which fills in the usual folder and would overwrite this one.
  wizard.DestinationEdit()->setText(Utf8ToQString((root_ / "locked" / "Glossant 6").string()));
  wizard.Start();
  wizard.Wizard()->Next();
  // The first Next leads from Welcome to the destination page; this second one tries to leave it
  // and is turned back with one message.
  wizard.Wizard()->Next();
  EXPECT_EQ(wizard.Wizard()->PageIndex(), TMainWizard::pgDestination);
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(WideToUtf8(ui_.shown[0].message),
            "You do not have write access for \"" + (root_ / "locked" / "Glossant 6").string() + "\" directory");
  EXPECT_TRUE(fs::is_regular_file(root_ / "locked"));
}

TEST_F(SetupWizardTest, CancelAsksAndResumeKeepsTheWizardOpen) {
  TMainWizard wizard(WriteSetup(testing_tools::TranslatorPackageSetup()));
  Point(wizard);
  wizard.Start();
  // The visibility checks below mean something only if the wizard is really on screen first.
  gui_testing::ShowForTest(wizard);
  {
    gui_testing::TModalScript script;
    // The answer is queued before the click, because click() does not return until the modal
    // dialog has been closed.
    script.Then(gui_testing::Click("ResumeButton"));
    wizard.CancelButton()->click();
    EXPECT_EQ(script.Titles(), (std::vector<std::string>{"Exit Setup"}));
  }
  EXPECT_TRUE(wizard.isVisible());
  {
    gui_testing::TModalScript script;
    script.Then(gui_testing::Click("ExitButton"));
    wizard.CancelButton()->click();
  }
  EXPECT_FALSE(wizard.isVisible());
  // Leaving before the installation step must not create even the destination folder.
  EXPECT_FALSE(fs::exists(root_ / "Glossant 6"));
}

TEST_F(SetupWizardTest, TheUninstallerRemovesWhatWasInstalledAndListsWhatStays) {
  {
    TMainWizard wizard(WriteSetup(testing_tools::TranslatorPackageSetup()));
    Point(wizard);
    wizard.Start();
    // Stops on the Complete page without pressing Finish; the files are already in place by then.
    // The block then destroys the wizard before the uninstaller starts.
    Walk(wizard, 3);
  }
  const fs::path install = root_ / "Glossant 6";
  WriteFileBytes(install / "German" / "notes.txt", "the translator's own file");
  WriteFileBytes(root_ / "foreign.txt", "not ours");
  // The form gets only the path of the uninstaller program, and works on the installation in the
  // folder that holds it.
  TMainForm form((install / kUninstallProgram).string());
  form.ProgramsFolder = (root_ / "applications").string();
  form.DesktopFolder = (root_ / "Desktop").string();
  form.Registry = &store_;
  form.RemoveSelf = false;
  form.Start();
  EXPECT_TRUE(form.InstalledRadio()->isChecked());
  EXPECT_FALSE(form.RemoveTmCheck()->isChecked()) << "memories are never removed by default";
  EXPECT_EQ(form.windowTitle().toStdString(), "Remove Glossant - Options");
  form.Wizard()->Next();
  ASSERT_EQ(form.Wizard()->PageIndex(), TMainForm::pgComplete);
  EXPECT_EQ(form.ErrorMemo()->toPlainText().toStdString(), "Could not delete \"German\" directory");
  EXPECT_TRUE(form.ErrorMemo()->isVisibleTo(&form));
  EXPECT_TRUE(fs::exists(install / "German" / "notes.txt"));
  EXPECT_FALSE(fs::exists(install / "Bin"));
  // The log is deleted even though the German folder had to stay, so a second run could not start
  // from it.
  EXPECT_FALSE(fs::exists(install / "gsuninstall.dat"));
  EXPECT_FALSE(fs::exists(root_ / "applications" / "Glossant 6"));
  EXPECT_TRUE(fs::exists(root_ / "foreign.txt"));
  TRegistry registry(store_);
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(registry.KeyExists(kProductKey));
  // The entry that lists the product for removal outlives the removal itself and disappears only
  // when Finish is pressed, unlike the product key.
  EXPECT_TRUE(registry.KeyExists(kUninstallEntryKey));
  form.Wizard()->Next();  // Finish
  EXPECT_FALSE(registry.KeyExists(kUninstallEntryKey));
}

TEST_F(SetupWizardTest, TheUninstallerRefusesAFolderThatIsNoInstallation) {
  const fs::path folder = root_ / "home";
  fs::create_directories(folder);
  WriteFileBytes(folder / "precious.txt", "keep");
  // The folder has the uninstaller but no gsuninstall.dat, so the choice that relies on the log is
  // disabled and the other one is preselected.
  WriteFileBytes(folder / kUninstallProgram, "copied here by mistake");
  TMainForm form((folder / kUninstallProgram).string());
  form.Registry = &store_;
  form.RemoveSelf = false;
  form.Start();
  EXPECT_TRUE(form.AllRadio()->isChecked());
  EXPECT_FALSE(form.InstalledRadio()->isEnabled());
  EXPECT_FALSE(form.NextButton()->isEnabled());
  // Start alone produces two messages; the second one carries the refusal.
  ASSERT_EQ(ui_.shown.size(), 2u);
  EXPECT_NE(WideToUtf8(ui_.shown[1].message).find("is not a Glossant installation"), std::string::npos);
  // Called directly, past the disabled Next button, to show that the method refuses by itself and
  // does not depend on the state of the form.
  form.RemoveAll();
  EXPECT_TRUE(fs::exists(folder / "precious.txt"));
}

TEST_F(SetupWizardTest, GalleryOfTheSetupForms) {
  TMainWizard wizard(WriteSetup(testing_tools::TranslatorPackageSetup()));
  Point(wizard);
  wizard.Start();
  // The names must follow the order in which the wizard shows its pages, as they only label the
  // pictures. The last Next, from Folder, runs the installation, and the uninstall form below
  // needs its result.
  for (const char* page : {"Welcome", "Destination", "Folder"}) {
    // Adds the page name to any failure inside the loop, which would otherwise not tell which page
    // it was.
    SCOPED_TRACE(page);
    EXPECT_FALSE(gui_testing::GrabToGallery(wizard, "setup", std::string("MainWizard.") + page).empty());
    const std::vector<std::string> cut = gui_testing::FindCutOffTexts(wizard);
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
    wizard.Wizard()->Next();
  }
  TExitDialog exitDialog;
  EXPECT_FALSE(gui_testing::GrabToGallery(exitDialog, "setup", "ExitDialog").empty());
  TPasswordDialog password;
  EXPECT_FALSE(gui_testing::GrabToGallery(password, "setup", "PasswordDialog").empty());
  // Start only fills the options page for the picture. Next is not pressed, so nothing is removed
  // and the folders and registry store need not be redirected.
  TMainForm form((root_ / "Glossant 6" / kUninstallProgram).string());
  form.Start();
  EXPECT_FALSE(gui_testing::GrabToGallery(form, "setup", "UninstallForm").empty());
}

}  // namespace
}  // namespace gs
