// The new-project wizard on a StreamServe file: the file-type page, then
// Information and Languages, then the StreamServe page with the languages
// just chosen, whose coding and codes the target keeps.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/wizard/language_codes_frame.h"
#include "editor/wizard/project_wizard.h"
#include "editor/wizard/target_option_frames.h"
#include "project/document_test_support.h"
#include "targets/other/text/streamserve_target.h"
#include "tools/gui_test_support.h"

namespace gs::testing {
namespace {

// Clicks a shown TProjectWizard through its pages and then checks the document it creates. SetUp
// registers the target class and points the Settings directories at a fresh folder before the
// wizard is made. Next() only clicks the button, so the tests compare Page() afterwards to see
// that the step was accepted. What was chosen on the pages is read back from the target of the
// created document, and TearDown releases that document before the wizard goes.
class StreamServeWizardTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterLinkClasses();
    RegisterStreamServeTarget();
    std::filesystem::create_directories(folder / "start");
    options->Settings.SetDirectories({(folder / "start").string()});
    wizard = std::make_unique<TProjectWizard>();
    wizard->resize(560, 420);
    ASSERT_TRUE(gui_testing::ShowForTest(*wizard));
  }
  void TearDown() override {
    // Only a test that gets as far as CreateDocument has a document; after an earlier failed
    // ASSERT the pointer is null and there is nothing to release.
    if (document) TDocument::Release(std::move(document));
    wizard.reset();
    DocumentTest::TearDown();
  }
  int Page() const { return wizard->Wizard()->PageIndex(); }
  void Next() { wizard->NextButton()->click(); }

  std::unique_ptr<TProjectWizard> wizard;
  std::unique_ptr<TDocument> document;
};

TEST_F(StreamServeWizardTest, TheStreamServePageFollowsTheLanguagesAndGivesTheCodes) {
  // Two English segments, the first with a trailing comment. They are the two rows that the scan
  // at the end has to find.
  WriteFile(Path("invoice.sls"), "greeting en \"Dear customer\" // gsz\ntotal en \"Total\"\n");
  wizard->PageControl()->Page(pwTargetType)->findChild<QPushButton*>("FileButton")->click();
  ASSERT_EQ(Page(), pwFileTarget);
  wizard->SetSelectedFiles({Path("invoice.sls")});
  Next();
  // A multi-file kind always shows the type page.
  ASSERT_EQ(Page(), pwFileType);
  Next();
  ASSERT_TRUE(dynamic_cast<TStreamServeTarget*>(wizard->FirstTarget()));
  ASSERT_EQ(Page(), pwInformation) << "no options page of its own before the languages";
  Next();
  ASSERT_EQ(Page(), pwLanguages);
  // Two languages are added and the native one is not among them, so the codes frame gets two
  // rows, de at 0 and ja at 1, and none for en.
  wizard->AddLanguage("de");
  wizard->AddLanguage("ja");
  wizard->SetNativeLanguage("en");
  Next();
  ASSERT_EQ(Page(), pwStreamServe);

  auto* codes = wizard->findChild<TLanguageCodesFrame*>("StreamServeLanguageFrame");
  ASSERT_NE(codes, nullptr);
  ASSERT_EQ(codes->RowCount(), 2) << "the languages just chosen";
  EXPECT_TRUE(codes->CodingRadio(0)->isChecked());
  EXPECT_EQ(codes->RowCode(0), "de");
  codes->CodingRadio(1)->click();
  EXPECT_EQ(codes->RowCode(0), "7") << "the Windows id of neutral German";
  // This code is typed over after coding 1 has filled the rows, so it alone differs from what the
  // coding gives. That is why the target keeps one entry, for ja, and none for de.
  codes->SetRowCode(1, "JPN");
  auto* outputs = wizard->findChild<TLocalizedMultilingualOutputFilesFrame*>("StreamServeOutputFilesFrame");
  ASSERT_NE(outputs, nullptr);
  EXPECT_TRUE(outputs->LocalizedCheck()->isChecked());
  // The click adds the multilingual file to the localized one that was already checked, hence both
  // output items in the target.
  outputs->MultilingualCheck()->click();
  gui_testing::GrabToGallery(*wizard, "editor", "project_wizard_streamserve");
  Next();
  // The import page is skipped.
  ASSERT_EQ(Page(), pwFinish);
  Next();
  EXPECT_EQ(wizard->result(), mrOk);

  document = wizard->CreateDocument();
  ASSERT_EQ(document->GetTargetCount(), 1);
  auto* target = dynamic_cast<TStreamServeTarget*>(document->GetTarget(0));
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->LanguageCodes().Coding, 1);
  ASSERT_EQ(target->LanguageCodes().Codes.size(), 1u) << "only the custom code is kept";
  EXPECT_EQ(target->LanguageCodes().FindCode("ja"), "JPN");
  EXPECT_EQ(target->GetOutputItems(), (TOutputItems{oiLocalizedFile, oiMultilingualFile}));
  EXPECT_EQ(target->NativeLanguage().GetLanguageCode(), "en");
  document->Scan();
  EXPECT_EQ(target->TotalRowCount(), 2);
}

}  // namespace
}  // namespace gs::testing
