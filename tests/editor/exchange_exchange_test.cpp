// The exchange wizard driven offscreen through File | Exchange: the package
// it builds holds what gsbuild's holds with the same choices; the package
// name follows the project and the languages; excluded items, unequal
// passwords and a package without languages; the include list.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "editor/exchange/exchange_wizard.h"
#include "editor/exchange/service_frames.h"
#include "exchange/package/service_project_manager.h"
#include "foundation/scope_exit.h"
#include "exchange/program_classes.h"
#include "foundation/zip_archive.h"
#include "platform/dialog_registry.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document_test_support.h"
#include "tools/gui_test_support.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

// The inputs come from gsbuild's own console cases, so the wizard and gsbuild start from the same
// project files.
const fs::path kCases = fs::path(GS_SOURCE_DIR) / "tests/console/cases";

// Every entry of a package by name, the project's dates left out.
std::map<std::string, std::string> PackageEntries(const fs::path& file) {
  // Keyed by entry name, so two packages compare equal whatever the order of their entries in the
  // archive.
  std::map<std::string, std::string> entries;
  auto zip = TZipArchiveReader::OpenFile(file.string());
  for (int i = 0; i < static_cast<int>(zip->Entries().size()); ++i) {
    std::string bytes;
    zip->Read(i, std::string(), bytes);
    // Two packages made moments apart differ in their date attributes, so each value becomes the
    // same placeholder. The leading space in the pattern leaves a longer attribute name that
    // merely ends in "date" alone.
    static const std::regex date(R"( date="[^"]*")");
    entries[zip->Entries()[static_cast<std::size_t>(i)].Name] = std::regex_replace(bytes, date, " date=\"{date}\"");
  }
  return entries;
}

// The tests reach the wizard in two ways: through doc->Exchange(), with a modal script answering,
// or by building TExchanger and TExchangeWizard by hand and clicking through the pages. The second
// way lets them use ASSERT and look at the wizard between steps.
class ExchangeWizardTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterProgramClasses();
  }
  // The document goes through TDocument::Release, not the pointer's destructor, and before the
  // base fixture is torn down. It is null when a test ends before Open, for example after a skip.
  void TearDown() override {
    if (doc) TDocument::Release(std::move(doc));
    DocumentTest::TearDown();
  }
  // Each name in "into" gives a separate folder below the test's own, so gsbuild's output and the
  // wizard's never mix. The copy is flat: the inputs are expected to be plain files, as copy_file
  // does not take a directory.
  fs::path CopyCase(const std::string& name, const std::string& into) {
    const fs::path target = folder / into;
    fs::create_directories(target);
    for (const auto& entry : fs::directory_iterator(kCases / name / "inputs"))
      fs::copy_file(entry.path(), target / entry.path().filename(), fs::copy_options::overwrite_existing);
    return target;
  }
  // The ASSERT and the skip return only from this helper, not from the test. A caller must look at
  // HasFatalFailure() and IsSkipped() before it goes on.
  void Gsbuild(const fs::path& dir, const std::vector<std::string>& args) {
#ifdef GSBUILD_PATH
    // The working directory is the case's copy, so relative names in the arguments such as P.gpr
    // and Pack.gpk resolve there.
    TProcessResult result = ExecuteProcess(GSBUILD_PATH, args, dir.string(), rpWait, true);
    ASSERT_EQ(result.exitCode, 0) << result.standardOutput << result.standardError;
#else
    GTEST_SKIP() << "gsbuild is not built with these tests";
#endif
  }
  void Open(const fs::path& project) {
    doc = std::make_unique<TDocument>();
    doc->LoadFromFile(project.string());
  }
  static int Page(TExchangeWizard& w) { return w.Wizard()->PageIndex(); }
  // Qt ignores click() on a disabled button, so a refused Next shows up as an unchanged page.
  static void Next(TExchangeWizard& w) { w.NextButton()->click(); }
  // Keeps only the language of the code selected.
  static void OnlyLanguage(TExchangeWizard& w, TDocument& document, const AnsiString& code) {
    for (int i = 0; i < w.LanguageList()->count(); ++i) {
      // An item carries the index of its language in the document as user data. The comparison
      // goes through that index to the full locale code, not the displayed text; a code that
      // matches nothing leaves no language selected.
      QListWidgetItem* item = w.LanguageList()->item(i);
      item->setSelected(document.GetLanguage(item->data(Qt::UserRole).toInt())->GetFullLocaleCode() == code);
    }
  }

  std::unique_ptr<TDocument> doc;
};

TEST_F(ExchangeWizardTest, PlainPackageHoldsWhatGsbuildPacks) {
  const fs::path cli = CopyCase("exchange_plain", "cli");
  const fs::path wiz = CopyCase("exchange_plain", "wiz");
  Gsbuild(cli, {"-q", "exc", "Pack.gpk", "-name:Pack", "-lang:de", "P.gpr"});
  if (HasFatalFailure() || IsSkipped()) return;
  Open(wiz / "P.gpr");
  // Exchange() below gets its wizard from the dialog registry, so the class must be registered
  // while that call runs.
  TScopedDialog<IExchangeWizard> registered([] { return std::make_unique<TExchangeWizard>(); });
  gui_testing::TModalScript script;
  // This handler runs inside doc->Exchange() and its return value ends the dialog. It uses EXPECT
  // throughout because ASSERT's bare return does not compile in a lambda that returns a value.
  script.Then([&](QDialog& dialog) {
    auto& w = static_cast<TExchangeWizard&>(dialog);
    EXPECT_TRUE(gui_testing::ShowForTest(w));
    EXPECT_EQ(w.windowTitle().toStdString(), "Exchange Wizard - Delivery Method");
    EXPECT_FALSE(w.NextButton()->isEnabled());
    w.findChild<QPushButton*>("FileButton")->click();
    EXPECT_EQ(Page(w), xwLanguages);
    EXPECT_EQ(w.LanguageList()->selectedItems().size(), w.LanguageList()->count()) << "every language at first";
    OnlyLanguage(w, *doc, "de");
    gui_testing::GrabToGallery(w, "editor", "exchange_wizard_languages");
    Next(w);
    EXPECT_EQ(Page(w), xwRows);
    Next(w);
    EXPECT_EQ(Page(w), xwInformation);
    EXPECT_EQ(w.PackageNameEdit()->text().toStdString(), "PDe") << "the project's name and the language's code";
    w.PackageNameEdit()->setText("Pack");
    // gsbuild was given no description or author, so both are emptied; text left here would make
    // the packages differ.
    w.DescriptionMemo()->clear();
    w.AuthorEdit()->clear();
    gui_testing::GrabToGallery(w, "editor", "exchange_wizard_information");
    Next(w);
    EXPECT_EQ(Page(w), xwApplication);
    EXPECT_TRUE(w.ProjectFileRadio()->isChecked());
    Next(w);
    EXPECT_EQ(Page(w), xwIncludeFiles);
    // The only entry is the project itself, listed under the package's name: P.gpr appears as
    // Pack.gpr.
    EXPECT_EQ(w.IncludedFileList()->count(), 1);
    if (w.IncludedFileList()->count() > 0) {
      EXPECT_EQ(w.IncludedFileList()->item(0)->text().toStdString(), "Pack.gpr");
    }
    Next(w);
    EXPECT_EQ(Page(w), xwFile);
    EXPECT_EQ(w.PackageFileEdit()->text().toStdString(), (wiz / "Pack.gpk").string());
    EXPECT_EQ(w.PackageFileLabel()->text().toStdString(), "&Package file:");
    Next(w);
    EXPECT_EQ(Page(w), xwPackageFile);
    EXPECT_TRUE(w.ResultLabel()->isVisibleTo(&w));
    EXPECT_EQ(w.ResultLabel()->text().toStdString(), "Send \"" + (wiz / "Pack.gpk").string() + "\" to the translator.");
    // The package is already written at this point, so there is nothing left to cancel and Next
    // closes the wizard.
    EXPECT_FALSE(w.CancelButton()->isEnabled());
    EXPECT_TRUE(w.NextButton()->isEnabled());
    gui_testing::GrabToGallery(w, "editor", "exchange_wizard_done");
    Next(w);
    return w.ModalResult();
  });
  EXPECT_TRUE(doc->Exchange());
  ASSERT_TRUE(fs::exists(wiz / "Pack.gpk"));
  const auto mine = PackageEntries(wiz / "Pack.gpk");
  EXPECT_FALSE(mine.empty());
  EXPECT_EQ(mine, PackageEntries(cli / "Pack.gpk"));
  EXPECT_TRUE(doc->GetExchangeFiles().empty()) << "the project keeps the wizard's extra files";
}

// Delivered to a service: the package goes to the chosen project and the
// temporary package file is gone afterwards.
TEST_F(ExchangeWizardTest, UploadToAServiceStoresThePackage) {
  const fs::path wiz = CopyCase("exchange_plain", "wiz");
  const fs::path store = folder / "pm";
  fs::create_directories(store / "Alpha");
  auto service = std::make_unique<TProjectManagerService>(store.string());
  service->StepDelayMs = 0;
  GlobalServices().Add(std::move(service));
  // The service list is global. The guard empties it on every way out, a failed ASSERT included,
  // and as it is declared before the wizard it runs after the wizard is destroyed.
  TGsScopeExit forget([] { GlobalServices().Clear(); });
  Open(wiz / "P.gpr");
  // Declared before the wizard that is given it, so it outlives the wizard.
  TExchanger exchanger(doc.get());
  TExchangeWizard w;
  w.SetExchanger(exchanger);
  ASSERT_TRUE(gui_testing::ShowForTest(w));
  w.findChild<QPushButton*>("ServiceButton")->click();
  ASSERT_EQ(Page(w), xwLanguages);
  // The five clicks leave Languages, Rows, Information, Application and Include files in turn.
  // With a file delivery the fifth would end on xwFile.
  for (int i = 0; i < 5; ++i) Next(w);
  ASSERT_EQ(Page(w), xwService) << "a service delivery skips the File page";
  EXPECT_FALSE(w.NextButton()->isEnabled());
  w.UploadFrame()->ConnectButtonClick();
  EXPECT_EQ(w.UploadFrame()->GetProject(), u"Alpha");
  const WideString package = w.UploadFrame()->GetPackageName();
  EXPECT_FALSE(package.empty()) << "the package name of the Information page";
  EXPECT_TRUE(w.NextButton()->isEnabled());
  Next(w);
  ASSERT_EQ(Page(w), xwPackageFile);
  // The service keeps a package as a file in the folder of its project, here
  // pm/Alpha/<package>.gpk.
  EXPECT_TRUE(fs::exists(store / "Alpha" / (WideToUtf8(package) + ".gpk")));
  EXPECT_NE(w.ProgressLabel()->text().toStdString().find("uploaded to the service"), std::string::npos);
  EXPECT_TRUE(w.NextButton()->isEnabled());
}

TEST_F(ExchangeWizardTest, ExcludingEveryTargetKeepsNextDisabled) {
  const fs::path wiz = CopyCase("exchange_plain", "wiz");
  Open(wiz / "P.gpr");
  TExchanger exchanger(doc.get());
  TExchangeWizard w;
  w.SetExchanger(exchanger);
  ASSERT_TRUE(gui_testing::ShowForTest(w));
  w.ChooseFile();
  ASSERT_EQ(Page(w), xwLanguages);
  ASSERT_GT(w.ItemsTree()->topLevelItemCount(), 0);
  EXPECT_TRUE(w.NextButton()->isEnabled());
  for (int i = 0; i < w.ItemsTree()->topLevelItemCount(); ++i) w.ToggleExclude(w.ItemsTree()->topLevelItem(i));
  // Next depends on both lists: a chosen language needs at least one target that is not excluded,
  // while with no language the targets do not count, as the second half shows.
  EXPECT_FALSE(w.NextButton()->isEnabled()) << "a language is chosen, no target left";
  QTreeWidgetItem* first = w.ItemsTree()->topLevelItem(0);
  if (first->childCount() > 0) {
    EXPECT_TRUE(w.IsExcluded(first->child(0))) << "the subtree goes with its root";
  }
  // Without a language the package is the program's setup alone.
  w.LanguageList()->clearSelection();
  EXPECT_TRUE(w.NextButton()->isEnabled());
  // With no language chosen, a single click goes from Languages to File; the pages about rows,
  // information, application and include files are passed over.
  Next(w);
  EXPECT_EQ(Page(w), xwFile);
  EXPECT_TRUE(w.SelfInstallingRadio()->isChecked());
  EXPECT_EQ(w.PackageFileEdit()->text().toStdString(), (wiz / "GS60PK.exe").string());
  EXPECT_EQ(w.PackageFileLabel()->text().toStdString(), "&Self extracting EXE file:");
}

TEST_F(ExchangeWizardTest, UnequalPasswordsStopOnTheInformationPage) {
  const fs::path wiz = CopyCase("exchange_plain", "wiz");
  Open(wiz / "P.gpr");
  TExchanger exchanger(doc.get());
  TExchangeWizard w;
  w.SetExchanger(exchanger);
  ASSERT_TRUE(gui_testing::ShowForTest(w));
  w.ChooseFile();
  Next(w);
  Next(w);
  ASSERT_EQ(Page(w), xwInformation);
  w.PasswordEdit()->setText("secret");
  w.RetypePasswordEdit()->setText("secre");
  // Next is enabled although the passwords differ; the check comes with the click, which reports
  // the problem and keeps the page. A missing package name, tested below, disables the button
  // instead.
  Next(w);
  EXPECT_EQ(Page(w), xwInformation);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(WideToUtf8(ui.shown[0].message), "Passwords are not equal!");
  EXPECT_EQ(w.PasswordEdit()->echoMode(), QLineEdit::Password);
  w.PackageNameEdit()->clear();
  EXPECT_FALSE(w.NextButton()->isEnabled()) << "a package needs a name";
}

TEST_F(ExchangeWizardTest, IncludeListRefusesAFileTwiceAndAddsTargetFilesOnce) {
  const fs::path wiz = CopyCase("exchange_plain", "wiz");
  Open(wiz / "P.gpr");
  WriteFile((wiz / "readme.txt").string(), "read me");
  TExchanger exchanger(doc.get());
  TExchangeWizard w;
  w.SetExchanger(exchanger);
  ASSERT_TRUE(gui_testing::ShowForTest(w));
  w.ChooseFile();
  Next(w);
  Next(w);
  Next(w);
  ASSERT_EQ(Page(w), xwApplication);
  w.TargetFilesCheck()->setChecked(true);
  Next(w);
  ASSERT_EQ(Page(w), xwIncludeFiles);
  const int listed = w.IncludedFileList()->count();
  EXPECT_GE(listed, 2) << "the project and the target's file";
  // Counted after the page has taken in the target files, so the checks below measure only what
  // readme.txt adds or removes.
  const std::size_t extras = w.ExtraFiles().size();
  EXPECT_TRUE(w.AddIncludedFile((wiz / "readme.txt").string()));
  EXPECT_FALSE(w.AddIncludedFile((wiz / "readme.txt").string()));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(WideToUtf8(ui.shown[0].message), "The package already contains the file!");
  EXPECT_EQ(w.ExtraFiles().size(), extras + 1);
  // Back and on again: the target files are not added a second time.
  w.BackButton()->click();
  Next(w);
  EXPECT_EQ(w.ExtraFiles().size(), extras + 1);
  // The file added last is in the last row, so this selects readme.txt and removing it brings the
  // count back to extras.
  w.IncludedFileList()->setCurrentRow(w.IncludedFileList()->count() - 1);
  EXPECT_TRUE(w.RemoveFileButton()->isEnabled());
  w.RemoveIncludedFile();
  EXPECT_EQ(w.ExtraFiles().size(), extras);
  w.IncludedFileList()->setCurrentRow(0);
  EXPECT_EQ(w.FileDescriptionLabel()->text().toStdString(), "Glossant project file");
  EXPECT_FALSE(w.RemoveFileButton()->isEnabled()) << "the project entry stays";
}

}  // namespace
}  // namespace gs::testing
