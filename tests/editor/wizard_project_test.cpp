// The new-project wizard driven offscreen through its pages on INI files:
// the pages it skips, the targets, languages and summary of the document it
// hands over, the messages that keep it on a page, and the INI key tree.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "editor/exchange/service_frames.h"
#include "editor/wizard/ini_frame.h"
#include "editor/wizard/key_format_frame.h"
#include "editor/wizard/select_file_frames.h"
#include "editor/wizard/target_option_frames.h"
#include "editor/wizard/text_options_frames.h"
#include "exchange/package/service_plugins.h"
#include "exchange/package/service_project_manager.h"
#include "foundation/scope_exit.h"
#include "platform/dialog_registry.h"
#include "targets/other/text/key_target.h"
#include "targets/windows/rc/rc_target.h"
#include "editor/wizard/project_wizard.h"
#include "project/document_test_support.h"
#include "targets/other/text/ini_target.h"
#include "tools/expect_throw.h"
#include "tools/gui_test_support.h"
#include "platform/unicode.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

// Drives one TProjectWizard per test through button clicks and direct calls on its page frames,
// and checks the page index, the targets in the wizard's own document and the messages collected
// in ui.shown. ToIniPage leaves the first two pages with the chosen files, Mark ticks nodes of the
// INI tree, and Next moves on from there, so a test must supply a page's input before it calls
// Next. Tests that finish the wizard take a document from CreateDocument and scan it before they
// look at its rows. The IniFrameTest cases use a bare TIniFrame without a wizard.
constexpr const char* kAppIni = "[Main]\nCaption=Hello\nTitle=Main window\n[Other]\nHint=Leave me\n";

// The wizard is held by pointer and built in SetUp, not as a plain member, so that the INI kind is
// registered and the start folder is set in the options before its constructor runs.
class ProjectWizardTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterIniTarget();
    // The file page opens on an empty folder, so no file comes preselected.
    std::filesystem::create_directories(folder / "start");
    options->Settings.SetDirectories({(folder / "start").string()});
    wizard = std::make_unique<TProjectWizard>();
    wizard->resize(560, 420);
    ASSERT_TRUE(gui_testing::ShowForTest(*wizard));
  }
  // Tears down in the reverse order of creation: the document while the wizard still exists, then
  // the wizard, then the base fixture with its folder and options. Tests that never call
  // CreateDocument leave document null, hence the check.
  void TearDown() override {
    if (document) TDocument::Release(std::move(document));
    wizard.reset();
    DocumentTest::TearDown();
  }
  int Page() const { return wizard->Wizard()->PageIndex(); }
  bool NextEnabled() const { return wizard->NextButton()->isEnabled(); }
  // Qt ignores click() on a disabled button, so a page whose input is missing simply stays, and
  // the Page() check that follows shows it.
  void Next() { wizard->NextButton()->click(); }
  // Without a key the section node itself is ticked, which makes one rule for the whole section;
  // with a key only that child is ticked. A failed ASSERT returns from this helper alone, so the
  // calling test runs on after it.
  void Mark(const char* section, const char* key = nullptr) {
    QTreeWidgetItem* node = wizard->IniFrame().FindSection(QString::fromUtf8(section));
    ASSERT_NE(node, nullptr) << section;
    if (key) node = TIniFrame::FindKey(node, QString::fromUtf8(key));
    // This can only fail when a key was given, because the section was already checked above; a
    // null key is therefore never printed here.
    ASSERT_NE(node, nullptr) << key;
    node->setCheckState(0, Qt::Checked);
  }
  // From page 0 to the INI page with the files given.
  void ToIniPage(const std::vector<std::string>& files) {
    EXPECT_FALSE(NextEnabled()) << "page 0 is left only by its buttons";
    // The button is looked up by its object name inside the page, so renaming the widget breaks
    // every test that uses this helper.
    wizard->PageControl()->Page(pwTargetType)->findChild<QPushButton*>("FileButton")->click();
    ASSERT_EQ(Page(), pwFileTarget);
    EXPECT_FALSE(NextEnabled());
    wizard->SetSelectedFiles(files);
    EXPECT_TRUE(NextEnabled());
    // The page reached now depends on the files: the INI page, the type page or the resource page,
    // or still the file page when the project already holds the file. That is why the helper does
    // not check it and each caller does.
    Next();
  }

  std::unique_ptr<TProjectWizard> wizard;
  // Stays null until a test stores the result of CreateDocument here; from then on the fixture
  // owns it, and TearDown releases it even if an ASSERT ends the test early.
  std::unique_ptr<TDocument> document;
};

TEST_F(ProjectWizardTest, IniFileWalksThePagesAndGivesAScannedDocument) {
  WriteFile(Path("app.ini"), kAppIni);
  EXPECT_EQ(wizard->windowTitle().toStdString(), "Project Wizard - Target Type");
  ToIniPage({Path("app.ini")});
  // One kind lists ".ini" and it is no multi-file kind: no file-type page.
  ASSERT_EQ(Page(), pwIni);
  // The two pages left behind, target type and file, make the 2; the skipped type page adds no
  // entry, so Back will not stop on it either.
  EXPECT_EQ(wizard->Wizard()->HistoryCount(), 2);
  EXPECT_EQ(wizard->IniFrame().SectionCount(), 2);
  Mark("Main");
  gui_testing::GrabToGallery(*wizard, "editor", "project_wizard_ini");
  Next();
  ASSERT_EQ(Page(), pwInformation);
  wizard->AuthorEdit()->setText("Ann Author");
  wizard->OrganizationEdit()->setText("Org");
  Next();
  ASSERT_EQ(Page(), pwLanguages);
  EXPECT_FALSE(NextEnabled()) << "no language yet";
  wizard->AddLanguage("de");
  wizard->AddLanguage("fi");
  // The repeated "de" is dropped and the order of adding is kept, which gives de, fi here and the
  // same order in the finished document.
  wizard->AddLanguage("de");
  EXPECT_EQ(wizard->Languages(), (std::vector<AnsiString>{"de", "fi"}));
  wizard->SetNativeLanguage("en");
  ASSERT_EQ(wizard->NativeLanguage(), "en");
  Next();
  // An INI target is a storage target: the import page follows.
  ASSERT_EQ(Page(), pwImport);
  // One target with two languages gives two top-level rows.
  EXPECT_EQ(wizard->ImportTree()->topLevelItemCount(), 2);
  Next();
  ASSERT_EQ(Page(), pwFinish);
  gui_testing::GrabToGallery(*wizard, "editor", "project_wizard_finish");
  Next();
  // Next on the last page closes the dialog, so its result is set by the same button that turned
  // the pages.
  EXPECT_EQ(wizard->result(), mrOk);

  document = wizard->CreateDocument();
  ASSERT_EQ(document->GetTargetCount(), 1);
  auto* target = dynamic_cast<TIniTarget*>(document->GetTarget(0));
  ASSERT_NE(target, nullptr);
  // Marking the section node gives a single rule without a key name, yet that rule covers both
  // Caption and Title. So the count is 1 here while the scan below finds 2 rows out of the 3 keys
  // in the file.
  EXPECT_EQ(target->GetKeys().Count(), 1);
  EXPECT_EQ(target->NativeLanguage().GetLanguageCode(), "en");
  ASSERT_EQ(document->GetLanguageCount(), 2);
  EXPECT_EQ(document->GetLanguage(0)->GetLanguageCode(), "de");
  EXPECT_EQ(document->GetLanguage(1)->GetLanguageCode(), "fi");
  EXPECT_EQ(WideToUtf8(document->Summary().Author), "Ann Author");
  EXPECT_EQ(WideToUtf8(document->Summary().Organization), "Org");
  document->Scan();
  // Only the marked section's two keys are localized.
  EXPECT_EQ(target->TotalRowCount(), 2);
}

// Compares two wizards of the same size on the same page: the fixture's own, built with no
// service, and a second one built after a service was added to the global list.
TEST_F(ProjectWizardTest, InformationPageShowsTheServiceFrameOnlyWithAConfiguredService) {
  WriteFile(Path("app.ini"), kAppIni);
  ToIniPage({Path("app.ini")});
  Mark("Main");
  Next();
  ASSERT_EQ(Page(), pwInformation);
  EXPECT_FALSE(wizard->ServiceFrame()->isVisible()) << "no service is configured";
  EXPECT_FALSE(wizard->findChild<QLabel*>("ServiceLabel")->isVisible());
  EXPECT_TRUE(wizard->DescriptionMemo()->isVisible());

  fs::create_directories(folder / "pm");
  auto service = std::make_unique<TProjectManagerService>((folder / "pm").string());
  service->Name = u"Team server";
  GlobalServices().Add(std::move(service));
  // The service list is global, so it has to be emptied even when an ASSERT returns early, or
  // later tests would see the service. The guard is declared before withService, so that wizard is
  // destroyed first and the list is cleared after it.
  TGsScopeExit forget([] { GlobalServices().Clear(); });
  TProjectWizard withService;
  withService.resize(560, 420);
  ASSERT_TRUE(gui_testing::ShowForTest(withService));
  // Jumps straight to the page; the file and INI pages need no input for what is checked here.
  withService.Wizard()->SetPageIndex(pwInformation);
  ASSERT_EQ(withService.Wizard()->PageIndex(), pwInformation);
  ASSERT_TRUE(withService.ServiceFrame()->isVisible());
  auto* label = withService.findChild<QLabel*>("ServiceLabel");
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->text().toStdString(), "&Service:");
  // The ampersand in the label makes S its shortcut, and the buddy is the widget that receives the
  // focus from it.
  EXPECT_EQ(label->buddy(), withService.ServiceFrame()->ServiceCombo());
  ASSERT_EQ(withService.ServiceFrame()->ServiceCombo()->count(), 1);
  EXPECT_EQ(withService.ServiceFrame()->ServiceCombo()->currentText().toStdString(), "Team server");
  // The heights can be compared only because both wizards were resized to 560 by 420 and both
  // stand on the information page.
  EXPECT_LT(withService.DescriptionMemo()->height(), wizard->DescriptionMemo()->height())
      << "the description gives the frame its room";
  gui_testing::GrabToGallery(withService, "editor", "project_wizard_information_service");
}

TEST_F(ProjectWizardTest, TwoFilesOfOneKindSkipTheTypePageAndMakeTwoTargets) {
  WriteFile(Path("b.ini"), kAppIni);
  // The files are selected as b, a, but the first target must be a.ini: the order comes from the
  // name and not from the selection.
  WriteFile(Path("a.ini"), kAppIni);
  ToIniPage({Path("b.ini"), Path("a.ini")});
  ASSERT_EQ(Page(), pwIni);
  ASSERT_EQ(wizard->OwnDocument().GetTargetCount(), 2);
  TTarget* first = wizard->FirstTarget();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(static_cast<TStorageTarget*>(first)->GetFileName(), Path("a.ini"));
  Mark("Other", "Hint");
  Next();
  // Two steps: from the INI page to the information page, then to the languages page.
  Next();
  wizard->AddLanguage("de");
  wizard->SetNativeLanguage("en");
  Next();
  ASSERT_EQ(Page(), pwImport);
  // Only the first target by name takes the native language.
  for (int i = 0; i < wizard->OwnDocument().GetTargetCount(); ++i) {
    TTarget* target = wizard->OwnDocument().GetTarget(i);
    if (target != first) {
      EXPECT_NE(target->NativeLanguage().GetLanguageCode(), "en") << "only the first";
    }
  }
  EXPECT_EQ(first->NativeLanguage().GetLanguageCode(), "en");
}

TEST_F(ProjectWizardTest, PagesRefuseToBeLeftWithoutTheirInput) {
  WriteFile(Path("app.ini"), kAppIni);
  ToIniPage({Path("app.ini")});
  ASSERT_EQ(Page(), pwIni);
  // Nothing is marked yet. The button is enabled here and the click is answered by a message,
  // unlike the file page, where the button itself is disabled.
  Next();
  EXPECT_EQ(Page(), pwIni);
  // Checked with ASSERT because back() on an empty list is undefined.
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(WideToUtf8(ui.shown.back().message),
            "You have not selected any fields from the Ini file to be localized. You must select at least one field.");
  Mark("Main", "Title");
  Next();
  Next();
  ASSERT_EQ(Page(), pwLanguages);
  // One language is enough to enable the button, so the next click gets as far as the check for
  // the native language and is refused there.
  wizard->AddLanguage("de");
  Next();
  EXPECT_EQ(Page(), pwLanguages);
  EXPECT_EQ(WideToUtf8(ui.shown.back().message), "You must select the native language!");
}

TEST_F(ProjectWizardTest, BackToTheFirstPageDiscardsTheTargets) {
  WriteFile(Path("app.ini"), kAppIni);
  ToIniPage({Path("app.ini")});
  // The target exists as soon as the file page is left, before any key is marked, so going back
  // has something to discard.
  ASSERT_EQ(wizard->OwnDocument().GetTargetCount(), 1);
  // Back follows the pages really visited: from the INI page it goes to the file page and passes
  // over the type page that was never shown.
  wizard->BackButton()->click();
  EXPECT_EQ(Page(), pwFileTarget);
  wizard->BackButton()->click();
  EXPECT_EQ(Page(), pwTargetType);
  EXPECT_EQ(wizard->OwnDocument().GetTargetCount(), 0);
}

TEST_F(ProjectWizardTest, TargetModeStopsOnAFileTheProjectHolds) {
  WriteFile(Path("app.ini"), kAppIni);
  TDocument project;
  auto existing = std::make_unique<TIniTarget>();
  // The plain pointer is taken before the move empties existing, because the target is still named
  // and later detached through it.
  TIniTarget* raw = existing.get();
  raw->SetParent(&project, std::move(existing));
  raw->SetFileName(Path("app.ini"));
  raw->SetName(Utf8ToWide(Path("app.ini")));
  wizard->SetExistingProject(&project);
  // rfind with position 0 can only match at the start, so it returns 0 exactly when the title
  // begins with this prefix.
  EXPECT_EQ(wizard->windowTitle().toStdString().rfind("Target Wizard - ", 0), 0u);
  ToIniPage({Path("app.ini")});
  // ToIniPage did click an enabled Next, so staying here shows that the check runs on leaving the
  // page and not when the files are set.
  EXPECT_EQ(Page(), pwFileTarget);
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_NE(WideToUtf8(ui.shown.back().message).find("The project already contains"), std::string::npos);
  // Takes the target out of the project while the project, a local of this test, is still alive.
  raw->SetParent(nullptr);
}

TEST_F(ProjectWizardTest, KeyFileGoesThroughTheTypePageAndTakesTheGuessedFormat) {
  RegisterKeyTarget();
  // The format is guessed from these two lines: the first starts with a semicolon, the second
  // holds double-quoted fields with a comma between them.
  WriteFile(Path("texts.txt"), "; exported\n\"greeting\",\"Hello\"\n");
  ToIniPage({Path("texts.txt")});
  // A multi-file kind always shows the type page.
  ASSERT_EQ(Page(), pwFileType);
  // Other kinds registered in this process may take .txt files too: the
  // user picks the key kind, as on the page.
  auto& types = wizard->FileTypeFrame();
  for (int i = 0; i < types.Count(); ++i)
    if (types.GetItem(i)->GetTargetClass() == TargetClassOf<TKeyTarget>()) types.SelectItem(i);
  // isVisibleTo asks whether the box would show if the wizard does, so the answer depends on the
  // box and the parents between them, not on the state of the window.
  EXPECT_TRUE(types.AllFilesCheck()->isVisibleTo(wizard.get()));
  Next();
  ASSERT_EQ(Page(), pwKey);
  // This local name hides the fixture's options, which hold the application settings.
  TBaseTextOptionsFrame& options = wizard->KeyFrame().TextOptionsFrame();
  EXPECT_EQ(options.GetDelimiter(), ',');
  EXPECT_EQ(options.GetQuote(), qtDouble);
  EXPECT_EQ(WideToUtf8(options.GetComment()), ";");
  // The sample is written with the guessed settings, so its comment sign, quotes and delimiter are
  // those checked just above.
  EXPECT_EQ(wizard->KeyFrame().SampleMemo()->toPlainText().toStdString(),
            "; This is a comment. Ignore this line\n\"key\",\"value\"");
  gui_testing::GrabToGallery(*wizard, "editor", "project_wizard_key");
  // Changes a value by hand after the guess; the target below must hold both the guessed settings
  // and this one.
  options.SetIgnoreCount(1);
  Next();
  ASSERT_EQ(Page(), pwInformation);
  auto* target = dynamic_cast<TKeyTarget*>(wizard->FirstTarget());
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->Options().Delimiter, ',');
  EXPECT_EQ(target->Options().Comment, ";");
  EXPECT_EQ(target->Options().IgnoreCount, 1);
}

TEST_F(ProjectWizardTest, ResourceScriptLeavesOutTheUncheckedTypes) {
  RegisterWinRcTarget();
  // The script holds two resource types, a string table and a menu, hence two entries in the list.
  WriteFile(Path("app.rc"), "STRINGTABLE\nBEGIN\n  1 \"Hello\"\nEND\n100 MENU\nBEGIN\n  MENUITEM \"&Open\", 1\nEND\n");
  ToIniPage({Path("app.rc")});
  ASSERT_EQ(Page(), pwWindowsResources);
  QListWidget* list = wizard->WindowsResourcesFrame().ListBox();
  ASSERT_EQ(list->count(), 2);
  // Entries start out checked, so unchecking one leaves exactly one disabled type in the target.
  list->item(0)->setCheckState(Qt::Unchecked);
  gui_testing::GrabToGallery(*wizard, "editor", "project_wizard_windows_resources");
  Next();
  ASSERT_EQ(Page(), pwInformation);
  auto* target = dynamic_cast<TWinRcTarget*>(wizard->FirstTarget());
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->DisabledResources().Count(), 1u);
}

TEST_F(ProjectWizardTest, TargetModeIsWhatTheNewTargetCommandRuns) {
  RegisterProjectWizard();
  std::unique_ptr<IProjectWizard> dialog = Dialogs().Create<IProjectWizard>();
  ASSERT_NE(dialog, nullptr);
  TDocument project;
  // Handing over a document is what puts the wizard in target mode; nothing else is set on the
  // dialog before the checks.
  dialog->SetDocument(project);
  // The cast is unchecked and relies on TTargetWizardDialog being the class that is registered for
  // IProjectWizard.
  auto& targetWizard = static_cast<TTargetWizardDialog&>(*dialog);
  EXPECT_TRUE(targetWizard.Wizard().TargetMode());
  EXPECT_EQ(targetWizard.Wizard().windowTitle().toStdString().rfind("Target Wizard - ", 0), 0u);
}

TEST_F(ProjectWizardTest, ImportPageFilesAreImportedAfterTheScan) {
  WriteFile(Path("app.ini"), kAppIni);
  WriteFile(Path("app_de.ini"), "[Main]\nCaption=Hallo\nTitle=Hauptfenster\n[Other]\nHint=Lass mich\n");
  ToIniPage({Path("app.ini")});
  Mark("Main");
  Next();
  Next();
  wizard->AddLanguage("de");
  wizard->SetNativeLanguage("en");
  Next();
  ASSERT_EQ(Page(), pwImport);
  QTreeWidget* tree = wizard->ImportTree();
  // Importing is offered for the current row, so a language row has to be made current before the
  // buttons are checked.
  tree->setCurrentItem(tree->topLevelItem(0));
  EXPECT_TRUE(wizard->ImportAddButton()->isEnabled());
  EXPECT_FALSE(wizard->ImportRemoveButton()->isEnabled()) << "no file selected";
  EXPECT_FALSE(wizard->ImportRemoveAllButton()->isEnabled());
  // Adds the file directly instead of through a file dialog. Afterwards the added file is
  // selected, which is why Remove becomes enabled.
  wizard->AddImportFiles({Path("app_de.ini")});
  ASSERT_EQ(wizard->ImportFiles().size(), 1u);
  EXPECT_FALSE(wizard->ImportAddButton()->isEnabled()) << "an INI target takes one file per language";
  EXPECT_TRUE(wizard->ImportRemoveButton()->isEnabled());
  EXPECT_EQ(wizard->findChild<QLabel*>("ImportLabel")->text().toStdString(),
            "The list below contains the files where the existing translations will be imported from.");
  // The same file again, in other letter case, is refused.
  tree->setCurrentItem(tree->topLevelItem(0));
  wizard->AddImportFiles({Path("APP_DE.INI")});
  EXPECT_EQ(wizard->ImportFiles().size(), 1u);
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_NE(WideToUtf8(ui.shown.back().message).find("has already been added as an import file."), std::string::npos);
  gui_testing::GrabToGallery(*wizard, "editor", "project_wizard_import");
  Next();
  Next();
  document = wizard->CreateDocument();
  document->Scan();
  // The import comes after Scan, because the scan creates the rows that the translations are put
  // into.
  wizard->ImportTranslations(*document);
  auto* target = dynamic_cast<TIniTarget*>(document->GetTarget(0));
  ASSERT_NE(target, nullptr);
  std::vector<std::string> translations;
  // Held in a std::function so that the lambda can call itself by name. It visits a node's own
  // rows first and then its children, and index 0 is German, the only language added.
  std::function<void(TNode&)> collect = [&](TNode& node) {
    for (int i = 0; i < node.GetRowCount(); ++i)
      translations.push_back(WideToUtf8(node.GetRow(i)->GetTranslation(0)->GetValue()->GetAsText()));
    for (int i = 0; i < node.GetNodeCount(); ++i) collect(*node.GetChild(i));
  };
  collect(*target);
  // Sorted so that the comparison does not depend on the order in which the nodes were visited.
  std::sort(translations.begin(), translations.end());
  // "Lass mich" is in the import file but must not appear: its key is in the section Other, which
  // was not marked and so has no row.
  EXPECT_EQ(translations, (std::vector<std::string>{"Hallo", "Hauptfenster"}));
}

// ---- the INI key tree -------------------------------------------------------------------

class IniFrameTest : public DocumentTest {
 protected:
  // The tree is built from the file alone: no INI kind is registered here and the frame is never
  // shown.
  TIniFrame frame;
};

TEST_F(IniFrameTest, SectionsAndKeysIgnoringCaseCommentsAndLeadingLines) {
  // Loose stands before any section and is dropped, as is the comment. "  Caption = Hi" is trimmed
  // to Caption, and Title counts as a key without an equals sign. [main] continues Main, where
  // caption is already known, so only Other is added: three keys, each in the spelling first seen.
  WriteFile(Path("a.ini"), "Loose=1\n; note\n[Main]\n  Caption = Hi\nTitle\n[main]\ncaption=again\nOther=x\n");
  frame.LoadFile(Path("a.ini"));
  ASSERT_EQ(frame.SectionCount(), 1);
  QTreeWidgetItem* main = frame.FindSection("MAIN");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->text(0).toStdString(), "Main");
  ASSERT_EQ(main->childCount(), 3);
  EXPECT_EQ(main->child(0)->text(0).toStdString(), "Caption");
  EXPECT_EQ(main->child(1)->text(0).toStdString(), "Title");
  EXPECT_EQ(main->child(2)->text(0).toStdString(), "Other");
}

TEST_F(IniFrameTest, SectionWithoutBracketNamesItsLineAndKeepsWhatCameBefore) {
  // Lines count from 1, and blank and comment lines count too, which makes [Broken the fifth.
  // Reading stops there, so Main keeps its one key A and B is never taken in.
  WriteFile(Path("bad.ini"), "[Main]\nA=1\n\n; c\n[Broken\nB=2\n");
  auto error = testing_tools::ExpectThrows<Exception>([&] { frame.LoadFile(Path("bad.ini")); });
  ASSERT_TRUE(error);
  EXPECT_EQ(WideToUtf8(error->Message()), "Invalid ini file: Missing ] character at line 5");
  ASSERT_EQ(frame.SectionCount(), 1);
  EXPECT_EQ(frame.FindSection("Main")->childCount(), 1);
}

TEST_F(IniFrameTest, MarkedNodesBecomeRulesAndRulesMarkNodes) {
  WriteFile(Path("a.ini"), kAppIni);
  frame.LoadFile(Path("a.ini"));
  TIniKeys rules;
  rules.AddKey(u"Main", u"Title");
  rules.AddKey(u"Other", u"");
  // Sections differ only by case here, so this rule marks nothing. The other two mark the key
  // Title and the whole section Other, which gives 2 changes and 2 rules. FindSection, by
  // contrast, ignores case.
  rules.AddKey(u"main", u"Caption");  // sections are matched exactly here
  int changes = 0;
  // Set after LoadFile, so that only the marks made by SetKeys are counted.
  frame.OnChange = [&](TGsFrame&) { ++changes; };
  frame.SetKeys(rules);
  EXPECT_EQ(changes, 2) << "each mark set is a change";
  const TIniKeys& keys = frame.GetKeys();
  ASSERT_EQ(keys.Count(), 2);
  EXPECT_EQ(WideToUtf8(keys.GetKey(0).Section), "Main");
  EXPECT_EQ(WideToUtf8(keys.GetKey(0).KeyName), "Title");
  EXPECT_EQ(WideToUtf8(keys.GetKey(1).Section), "Other");
  EXPECT_TRUE(keys.GetKey(1).KeyName.empty());
  // A missing file empties the tree.
  frame.LoadFile(Path("none.ini"));
  EXPECT_EQ(frame.SectionCount(), 0);
}

}  // namespace
}  // namespace gs::testing
