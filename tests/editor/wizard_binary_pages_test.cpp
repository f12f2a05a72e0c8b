// The wizard's pages for compiled programs: a .NET assembly built with mcs
// goes to the .NET page, which shows the development project found for it
// and gives an assembly target that scans the assembly's resources; without
// a project, and for a Delphi program without its .drc file, the wizard
// warns with a Help button and goes on.

#include <gtest/gtest.h>

#include <QPushButton>

#include <filesystem>
#include <memory>
#include <string>

#include "editor/wizard/project_wizard.h"
#include "editor/wizard/select_file_frames.h"
#include "editor/wizard/target_option_frames.h"
#include "platform/unicode.h"
#include "project/model/rows.h"
#include "targets/windows/dotnet/net_binary_target.h"
#include "targets/windows/dotnet_satellite_support.h"
#include "targets/windows/vcl/vcl_binary_targets.h"
#include "tools/gui_test_support.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

// Drives a wizard of its own; the fixture's project is not used.
class WizardPagesDriver {
 public:
  // The start folder is created and stored in the options before the wizard is constructed, so
  // whatever the wizard reads of them is already in place. The options belong to the caller and
  // stay changed.
  explicit WizardPagesDriver(TOptions& options, const fs::path& start) {
    fs::create_directories(start);
    options.Settings.SetDirectories({start.string()});
    wizard = std::make_unique<TProjectWizard>();
    wizard->resize(560, 420);
  }
  int Page() const { return wizard->Wizard()->PageIndex(); }
  void Next() { wizard->NextButton()->click(); }
  // Page 0 to the page after the file (and, when it shows, the type page).
  void ChooseFile(const std::string& file, TTargetClass type) {
    // The button is found by its object name, and findChild gives null for a name no child has, so
    // renaming FileButton breaks every test that drives this class.
    wizard->PageControl()->Page(pwTargetType)->findChild<QPushButton*>("FileButton")->click();
    wizard->SetSelectedFiles({file});
    Next();
    // The type page comes up for some files and not for others. When it is skipped, the type
    // argument goes unused, so the tests check the class of the resulting target themselves.
    if (Page() == pwFileType) {
      wizard->SelectFileType(type);
      Next();
    }
  }
  std::unique_ptr<TProjectWizard> wizard;
};

class WizardNetPageTest : public DotNetAppTest {
 protected:
  // The base class goes first because the driver needs its options and folder. A failed assertion
  // here keeps the test body from running, but TearDown still runs.
  void SetUp() override {
    DotNetAppTest::SetUp();
    driver = std::make_unique<WizardPagesDriver>(*options, folder / "start");
    ASSERT_TRUE(gui_testing::ShowForTest(*driver->wizard));
  }
  // Undoes SetUp in reverse: the wizard goes before the base class whose options it was given. The
  // document is handed to TDocument::Release instead of being left to the unique_ptr. It is null
  // when a test was skipped or ended before the Finish page.
  void TearDown() override {
    if (made) TDocument::Release(std::move(made));
    driver.reset();
    DotNetAppTest::TearDown();
  }
  // Information, Languages (German, native English), Import, Finish.
  void FinishFromInformation() {
    // A failed ASSERT leaves this helper but not the test that called it, so the caller has to ask
    // HasFatalFailure before it uses the document.
    ASSERT_EQ(driver->Page(), pwInformation);
    driver->Next();
    ASSERT_EQ(driver->Page(), pwLanguages);
    driver->wizard->AddLanguage("de_DE");
    driver->wizard->SetNativeLanguage("en");
    driver->Next();
    ASSERT_EQ(driver->Page(), pwImport) << "an assembly target is a storage target";
    driver->Next();
    ASSERT_EQ(driver->Page(), pwFinish);
    driver->Next();
    ASSERT_EQ(driver->wizard->result(), mrOk);
    // The document is kept in the fixture and not in a local, so TearDown releases it even when a
    // later assertion ends the test early.
    made = driver->wizard->CreateDocument();
  }
  // Counts over the whole record of the test, so the number grows: it is 1 after the first warning
  // and 2 after the second.
  int InformationBoxes() const {
    int count = 0;
    for (const auto& shown : ui.shown) count += shown.kind == "information";
    return count;
  }

  std::unique_ptr<WizardPagesDriver> driver;
  std::unique_ptr<TDocument> made;
};

TEST_F(WizardNetPageTest, AssemblyWithItsProjectGivesAScannedAssemblyTarget) {
  // MissingMono returns the reason for skipping, and an empty text means the assembly can be
  // built.
  if (const std::string missing = MissingMono(); !missing.empty()) GTEST_SKIP() << missing;
  const std::string project = WriteApp();
  const std::string exe = BuildAppExe();
  ASSERT_TRUE(fs::exists(exe));
  driver->ChooseFile(exe, TargetClassOf<TNetBinaryTarget>());
  ASSERT_EQ(driver->Page(), pwNet);
  EXPECT_EQ(driver->wizard->windowTitle().toStdString(), "Project Wizard - .NET");
  EXPECT_EQ(driver->wizard->NetProjectFileFrame().GetFileName(), project) << "the project found for the assembly";
  gui_testing::GrabToGallery(*driver->wizard, "editor", "project_wizard_net");
  driver->Next();
  EXPECT_EQ(InformationBoxes(), 0) << "the project exists: no warning";
  FinishFromInformation();
  // Stops here when a step of the helper failed, since made may then be null and the next line
  // would dereference it.
  if (HasFatalFailure()) return;

  ASSERT_EQ(made->GetTargetCount(), 1);
  auto* target = dynamic_cast<TNetBinaryTarget*>(made->GetTarget(0));
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetProjectFile(), project);
  EXPECT_EQ(target->NativeLanguage().GetLanguageCode(), "en");
  // Clears what building and the wizard logged, so the check below and the text it prints are
  // about the scan.
  task.ClearLog();
  made->Scan();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  ASSERT_NE(target->FindNode(u"Strings"), nullptr) << WideToUtf8(task.GetText());
  ASSERT_NE(target->FindNode(u"Forms"), nullptr);
  std::vector<std::string> natives;
  // A std::function and not an auto lambda, because the body has to call itself by name. It takes
  // the rows of a node first and then goes down into the child nodes.
  std::function<void(TNode&)> collect = [&](TNode& node) {
    for (int i = 0; i < node.GetRowCount(); ++i) natives.push_back(WideToUtf8(node.GetRow(i)->GetNative()->GetAsText()));
    for (int i = 0; i < node.GetNodeCount(); ++i) collect(*node.GetChild(i));
  };
  collect(*target);
  // Looks for the value anywhere in the list, so extra rows or another scan order do not matter.
  EXPECT_NE(std::find(natives.begin(), natives.end(), "Hello"), natives.end()) << ::testing::PrintToString(natives);
  EXPECT_NE(std::find(natives.begin(), natives.end(), "Main window"), natives.end());
}

TEST_F(WizardNetPageTest, AssemblyWithoutProjectWarnsWithHelpAndGoesOn) {
  if (const std::string missing = MissingMono(); !missing.empty()) GTEST_SKIP() << missing;
  WriteApp();
  const std::string built = BuildAppExe();
  // Away from its sources no project is found.
  fs::create_directories(Path("Out"));
  const std::string exe = Path("Out/App.exe");
  fs::copy_file(built, exe);
  driver->ChooseFile(exe, TargetClassOf<TNetBinaryTarget>());
  ASSERT_EQ(driver->Page(), pwNet);
  EXPECT_EQ(driver->wizard->NetProjectFileFrame().GetFileName(), "");
  driver->Next();
  ASSERT_EQ(driver->Page(), pwInformation) << "the warning does not keep the page";
  ASSERT_EQ(InformationBoxes(), 1);
  EXPECT_EQ(ui.shown.back().detail, "NetProjectFile");
  // With start position 0, rfind can match only at the beginning, so a result of 0 means that the
  // message starts with this text.
  EXPECT_EQ(WideToUtf8(ui.shown.back().message).rfind("No .NET project file is specified.", 0), 0u);
  EXPECT_NE(WideToUtf8(ui.shown.back().message).find("You can localize \"App.exe\" file"), std::string::npos);

  // A typed name that does not exist warns the same way and is kept.
  driver->wizard->BackButton()->click();
  ASSERT_EQ(driver->Page(), pwNet);
  driver->wizard->NetProjectFileFrame().SetFileName(Path("Out/Missing.csproj"));
  driver->Next();
  EXPECT_EQ(InformationBoxes(), 2);
  // The target can be read from the wizard before Finish. No document is created in this test, so
  // made stays null.
  auto* target = dynamic_cast<TNetBinaryTarget*>(driver->wizard->FirstTarget());
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetProjectFile(), Path("Out/Missing.csproj"));
}

class WizardDelphiPageTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // Done before the wizard is made, so the Delphi target class is registered by the time
    // ChooseFile selects it.
    RegisterVclTargets();
    driver = std::make_unique<WizardPagesDriver>(*options, folder / "start");
    ASSERT_TRUE(gui_testing::ShowForTest(*driver->wizard));
  }
  void TearDown() override {
    driver.reset();
    DocumentTest::TearDown();
  }
  std::unique_ptr<WizardPagesDriver> driver;
};

TEST_F(WizardDelphiPageTest, ProgramWithoutDrcFileWarnsWithHelpOnlyWhileNoneExists) {
  // The VCL page reads nothing of the program itself.
  WriteFile(Path("App.exe"), "MZ");
  driver->ChooseFile(Path("App.exe"), TargetClassOf<TDelphiBinaryTarget>());
  ASSERT_EQ(driver->Page(), pwVcl);
  // An empty .drc field must not disable Next: its absence leads to a warning, not to a blocked
  // page.
  ASSERT_TRUE(driver->wizard->NextButton()->isEnabled());
  driver->Next();
  ASSERT_EQ(driver->Page(), pwWindowsResources) << "the page is left without a .drc file";
  std::vector<TScriptedUserInterface::Shown> infos;
  for (const auto& shown : ui.shown)
    if (shown.kind == "information") infos.push_back(shown);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].detail, "DrcFile");
  EXPECT_NE(WideToUtf8(infos[0].message).find("You can localize \"App.exe\" file"), std::string::npos);

  // With an existing .drc file no warning, and the target takes the file.
  WriteFile(Path("App.drc"), "");
  driver->wizard->BackButton()->click();
  ASSERT_EQ(driver->Page(), pwVcl);
  driver->wizard->DrcFileFrame().SetFileName(Path("App.drc"));
  // The record still holds the first warning. With one entry so far the loop below starts at index
  // 1 and looks just at what the second Next shows.
  const std::size_t before = ui.shown.size();
  driver->Next();
  for (std::size_t i = before; i < ui.shown.size(); ++i)
    EXPECT_NE(ui.shown[i].detail, "DrcFile") << WideToUtf8(ui.shown[i].message);
  auto* target = dynamic_cast<TDelphiBinaryTarget*>(driver->wizard->FirstTarget());
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetDrcFile(), Path("App.drc"));
}

}  // namespace
}  // namespace gs::testing
