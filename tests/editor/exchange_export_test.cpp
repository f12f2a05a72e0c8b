// The export wizard driven offscreen through File | Export: the TMX and
// text files it writes equal gsbuild's with the same choices; the format
// follows the file name and the name the format; an existing file and a
// bad name keep the File page; a memory shows only TMX and ends after the
// File page.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <filesystem>
#include <string>

#include "editor/exchange/export_wizard.h"
#include "editor/exchange/service_frames.h"
#include "exchange/package/service_project_manager.h"
#include "exchange/program_classes.h"
#include "foundation/scope_exit.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document_test_support.h"
#include "project/options/translation_memory.h"
#include "tools/gui_test_support.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kCases = fs::path(GS_SOURCE_DIR) / "tests/console/cases";

// Tests that compare written files go through Export(), which runs the whole RunExport. The others
// build a TExportWizard directly and stop at its pages, its modal result and the choices it
// reports.
class ExportWizardTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterProgramClasses();
  }
  // Released before the base fixture is torn down, and only if the test got as far as Open.
  void TearDown() override {
    if (doc) TDocument::Release(std::move(doc));
    DocumentTest::TearDown();
  }
  // Called once for gsbuild and once for the wizard, so both can write a file of the same name
  // without meeting.
  fs::path CopyCase(const std::string& name, const std::string& into) {
    const fs::path target = folder / into;
    fs::create_directories(target);
    for (const auto& entry : fs::directory_iterator(kCases / name / "inputs"))
      fs::copy_file(entry.path(), target / entry.path().filename(), fs::copy_options::overwrite_existing);
    return target;
  }
  // A failure or a skip here ends only the helper; the calling test has to check for both and
  // return itself.
  void Gsbuild(const fs::path& dir, const std::vector<std::string>& args) {
#ifdef GSBUILD_PATH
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
  // The script must exist before RunExport starts, since that call shows the dialog and returns
  // only once the handler has answered it. The handler returns the dialog's modal result.
  bool Export(gui_testing::TModalHandler drive) {
    gui_testing::TModalScript script;
    script.Then(std::move(drive));
    return RunExport(doc.get(), nullptr, nullptr);
  }
  static int Page(TExportWizard& w) { return w.Wizard()->PageIndex(); }
  static void Next(TExportWizard& w) { w.NextButton()->click(); }
  // Expects the wizard on its Target page. The name is set last, after the File page is reached,
  // and replaces the name proposed there.
  static void ToFilePage(TExportWizard& w, const fs::path& file) {
    // Some callers show the wizard themselves to check its first state, so it is shown here only
    // if it is still hidden.
    if (!w.isVisible()) {
      EXPECT_TRUE(gui_testing::ShowForTest(w));
    }
    EXPECT_FALSE(w.NextButton()->isEnabled()) << "the Target page is left by its buttons";
    w.findChild<QPushButton*>("FileButton")->click();
    EXPECT_EQ(Page(w), ewFile);
    w.SetFileName(file.string());
  }

  std::unique_ptr<TDocument> doc;
};

TEST_F(ExportWizardTest, TmxFileEqualsGsbuildsWithTheSameChoices) {
  const fs::path cli = CopyCase("export_tmx", "cli");
  const fs::path wiz = CopyCase("export_tmx", "wiz");
  // The options match the controls set below: -tmxver:1.1 is version entry 1, -tmxdtd:1 is DTD
  // entry 1, -tmxcase:2 is case entry 2 and -nocontext is the cleared context check. A change on
  // one side needs the same change on the other.
  Gsbuild(cli, {"-q", "export", "out.tmx", "-tmxver:1.1", "-tmxdtd:1", "-tmxcase:2", "-nocontext", "P.gpr"});
  if (HasFatalFailure() || IsSkipped()) return;
  Open(wiz / "P.gpr");
  EXPECT_TRUE(Export([&](QDialog& dialog) {
    auto& w = static_cast<TExportWizard&>(dialog);
    EXPECT_TRUE(gui_testing::ShowForTest(w));
    EXPECT_EQ(w.FileName(), (wiz / "P.tmx").string()) << "the project's name, with the format's extension";
    ToFilePage(w, wiz / "out.tmx");
    EXPECT_EQ(w.Format(), efTmx);
    EXPECT_TRUE(w.FormatTabs()->isTabVisible(efText));
    EXPECT_FALSE(w.FormatTabs()->isTabVisible(efXliff));
    w.VersionCombo()->setCurrentIndex(1);
    w.DtdCombo()->setCurrentIndex(1);
    w.LangCaseCombo()->setCurrentIndex(2);
    w.ContextCheck()->setChecked(false);
    EXPECT_NE(w.TmxSample()->toPlainText().toStdString().find("<tmx version=\"1.1\">"), std::string::npos);
    EXPECT_NE(w.TmxSample()->toPlainText().toStdString().find("tmx11.dtd"), std::string::npos);
    gui_testing::GrabToGallery(w, "editor", "export_wizard_tmx");
    Next(w);
    EXPECT_EQ(Page(w), ewOptions);
    // gsbuild was given no language option, so the wizard's full selection is left as it is.
    EXPECT_EQ(w.LanguageList()->selectedItems().size(), w.LanguageList()->count()) << "every language chosen";
    EXPECT_TRUE(w.NextButton()->isEnabled());
    gui_testing::GrabToGallery(w, "editor", "export_wizard_options");
    Next(w);
    return w.ModalResult();
  }));
  EXPECT_EQ(ReadFile((wiz / "out.tmx").string()), ReadFile((cli / "out.tmx").string()));
  // Two empty results would also compare equal, so the content is checked as well.
  EXPECT_FALSE(ReadFile((wiz / "out.tmx").string()).empty());
}

TEST_F(ExportWizardTest, TextFileEqualsGsbuildsWithTheSameChoices) {
  const fs::path cli = CopyCase("export_text_semicolon", "cli");
  const fs::path wiz = CopyCase("export_text_semicolon", "wiz");
  Gsbuild(cli, {"-q", "export", "out.txt", "-separat:3B", "-context:2", "-addcomment", "-nosig", "-quote:0", "P.gpr"});
  if (HasFatalFailure() || IsSkipped()) return;
  Open(wiz / "P.gpr");
  EXPECT_TRUE(Export([&](QDialog& dialog) {
    auto& w = static_cast<TExportWizard&>(dialog);
    ToFilePage(w, wiz / "out.txt");
    EXPECT_EQ(w.Format(), efText) << "the name's extension picks the tab";
    // The list stores the delimiter's character code: 59 is hexadecimal 3B, the semicolon passed
    // to gsbuild as -separat:3B. Looking it up by data keeps the test independent of the order of
    // the entries.
    w.DelimiterCombo()->setCurrentIndex(w.DelimiterCombo()->findData(59));
    w.ContextRadio(2)->setChecked(true);
    w.CommentColumnCheck()->setChecked(true);
    w.SignatureCheck()->setChecked(false);
    EXPECT_EQ(w.TextSample()->text().toStdString(), "Native;Context;Translation 1;Translation 2;Comment");
    gui_testing::GrabToGallery(w, "editor", "export_wizard_text");
    Next(w);
    Next(w);
    return w.ModalResult();
  }));
  EXPECT_EQ(ReadFile((wiz / "out.txt").string()), ReadFile((cli / "out.txt").string()));
}

TEST_F(ExportWizardTest, FormatAndFileNameFollowEachOther) {
  const fs::path wiz = CopyCase("export_tmx", "wiz");
  Open(wiz / "P.gpr");
  TExportWizard w;
  w.SetDocument(*doc);
  // XLIFF has no visible tab in this wizard, so its extension does not stay: x.xlf turns into
  // x.tmx.
  w.SetFileName((wiz / "x.xlf").string());
  ASSERT_TRUE(gui_testing::ShowForTest(w));
  EXPECT_EQ(w.FileName(), (wiz / "x.tmx").string());
  // Typing a name picks the format, and picking a tab rewrites only the extension: words.txt
  // selects the text tab, and going back to TMX gives words.tmx.
  w.FileNameEdit()->setText(QString::fromStdString((wiz / "words.txt").string()));
  EXPECT_EQ(w.Format(), efText);
  w.FormatTabs()->setCurrentIndex(efTmx);
  EXPECT_EQ(w.FileName(), (wiz / "words.tmx").string());
  // The signature follows the character set.
  w.FormatTabs()->setCurrentIndex(efText);
  w.CharsetRadio(2)->setChecked(true);
  EXPECT_EQ(w.SignatureCheck()->text().toStdString(), "Use byte order mark (<FF><FE>)");
  w.CharsetRadio(0)->setChecked(true);
  EXPECT_FALSE(w.SignatureCheck()->isVisibleTo(&w));
}

TEST_F(ExportWizardTest, AnExistingFileOrABadNameKeepsTheFilePage) {
  const fs::path wiz = CopyCase("export_tmx", "wiz");
  Open(wiz / "P.gpr");
  WriteFile((wiz / "old.tmx").string(), "old");
  TExportWizard w;
  w.SetDocument(*doc);
  ToFilePage(w, wiz / "old.tmx");
  // The answer waiting for the overwrite question is No, so the page must stay and old.tmx must
  // keep its content.
  ui.answers = {false};
  Next(w);
  EXPECT_EQ(Page(w), ewFile) << "No keeps the page";
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(WideToUtf8(ui.shown[0].message).find("already exists"), std::string::npos);
  w.SetFileName((wiz / "bad?.tmx").string());
  {
    // The bad name is reported in a real modal box, not through the recorded ui messages. Without
    // a script to press its button the click on Next would not return.
    gui_testing::TModalScript script;
    script.Then(gui_testing::Click("OkButton"));
    Next(w);
    ASSERT_EQ(script.BoxTexts().size(), 1u);
    EXPECT_NE(script.BoxTexts()[0].find("can not contain"), std::string::npos);
  }
  EXPECT_EQ(Page(w), ewFile);
  EXPECT_EQ(ReadFile((wiz / "old.tmx").string()), "old");
}

TEST_F(ExportWizardTest, CurrentNodeExportsTheCurrentLanguageOnly) {
  const fs::path wiz = CopyCase("export_tmx", "wiz");
  Open(wiz / "P.gpr");
  ASSERT_GE(doc->GetLanguageCount(), 2);
  // Index 1 differs from the first language, so exporting the first one by mistake would be
  // noticed. The document needs two languages for this.
  doc->SetCurrentLanguageIndex(1);
  TExportWizard w;
  w.SetDocument(*doc);
  ToFilePage(w, wiz / "out.tmx");
  Next(w);
  ASSERT_EQ(Page(w), ewOptions);
  // click() emits clicked as a user's press does; setChecked() would only emit toggled.
  w.CurrentNodeRadio()->click();
  EXPECT_FALSE(w.LanguagesGroup()->isVisibleTo(&w));
  Next(w);
  EXPECT_EQ(w.ModalResult(), mrOk);
  // The language list was never touched, so the single language comes from the document's current
  // one, not from the selection.
  ASSERT_EQ(w.Languages().Count(), 1);
  EXPECT_EQ(w.Languages().GetLanguage(0)->GetFullLocaleCode(), doc->GetLanguage(1)->GetFullLocaleCode());
  EXPECT_EQ(w.Range(), 1);
}

// A memory's export: TMX only, and no Options page.
TEST_F(ExportWizardTest, AMemoryShowsOnlyTmxAndEndsAfterTheFilePage) {
  // The wizard gets a memory whose engine does nothing, as the test needs no entries: it ends with
  // the wizard's answer and writes no file.
  class TNoMemory : public TTranslationMemory {
   public:
    bool IsOpen() const override { return false; }
    void Open(bool, bool) override {}
    void Close() override {}

   protected:
    void EngineTranslate(const WideString&, const AnsiString&, const AnsiString&, const TMatchHandler&) override {}
    bool EngineAddTranslation(const WideString&, const AnsiString&, const WideString&, const AnsiString&, TTmStatus,
                              const WideString&) override {
      return false;
    }
  } memory;
  memory.Name = u"Team";
  TExportWizard w;
  w.SetMemory(memory);
  ToFilePage(w, folder / "team.tmx");
  EXPECT_TRUE(w.FormatTabs()->isTabVisible(efTmx));
  EXPECT_FALSE(w.FormatTabs()->isTabVisible(efText));
  EXPECT_FALSE(w.CommentCheck()->isVisibleTo(&w));
  Next(w);
  EXPECT_EQ(w.ModalResult(), mrOk) << "the File page finishes a memory's export";
}

}  // namespace
}  // namespace gs::testing

namespace gs::testing {
namespace {

// Delivered to a service: the file goes to the chosen project under the
// package name, as gsbuild would write it, and no temporary file stays.
TEST_F(ExportWizardTest, UploadToAServiceSendsTheFileGsbuildWrites) {
  const fs::path cli = CopyCase("export_tmx", "cli");
  const fs::path wiz = CopyCase("export_tmx", "wiz");
  Gsbuild(cli, {"-q", "export", "out.tmx", "-tmxdtd:0", "P.gpr"});
  if (HasFatalFailure() || IsSkipped()) return;
  const fs::path store = folder / "pm";
  fs::create_directories(store / "Alpha");
  auto service = std::make_unique<TProjectManagerService>(store.string());
  service->StepDelayMs = 0;
  GlobalServices().Add(std::move(service));
  // Empties the global service list even when a later ASSERT returns early, so other tests do not
  // find this service.
  TGsScopeExit forget([] { GlobalServices().Clear(); });
  Open(wiz / "P.gpr");
  // Kept outside the handler because the file can be checked only after the export has finished
  // and the wizard has answered.
  std::string temporary;
  EXPECT_TRUE(Export([&](QDialog& dialog) {
    auto& w = static_cast<TExportWizard&>(dialog);
    EXPECT_TRUE(gui_testing::ShowForTest(w));
    w.findChild<QPushButton*>("ServiceButton")->click();
    EXPECT_EQ(Page(w), ewFile);
    EXPECT_FALSE(w.FileNameEdit()->isVisibleTo(&w)) << "a service needs no file name";
    // The edit is hidden, but the wizard still holds a path of its own for the file to be
    // uploaded.
    temporary = w.FileName();
    Next(w);
    EXPECT_EQ(Page(w), ewService);
    EXPECT_FALSE(w.NextButton()->isEnabled()) << "not connected yet";
    w.UploadFrame()->ConnectButtonClick();
    EXPECT_EQ(w.UploadFrame()->GetProject(), u"Alpha");
    EXPECT_EQ(w.UploadFrame()->GetPackageName(), u"P") << "the name of the file first proposed";
    EXPECT_TRUE(w.NextButton()->isEnabled());
    gui_testing::GrabToGallery(w, "editor", "export_wizard_service");
    // Here the Service page comes before Options, so the project and the package name are settled
    // before the export's own choices. The options stay at their defaults, which have to agree
    // with the gsbuild call above.
    Next(w);
    EXPECT_EQ(Page(w), ewOptions);
    Next(w);
    return w.ModalResult();
  }));
  ASSERT_TRUE(fs::exists(store / "Alpha" / "P.tmx"));
  EXPECT_EQ(ReadFile((store / "Alpha" / "P.tmx").string()), ReadFile((cli / "out.tmx").string()));
  // An empty path never exists, so without this check the next one would pass even if no path had
  // been recorded.
  EXPECT_FALSE(temporary.empty());
  EXPECT_FALSE(fs::exists(temporary)) << "the written file is deleted after the upload";
}

}  // namespace
}  // namespace gs::testing
