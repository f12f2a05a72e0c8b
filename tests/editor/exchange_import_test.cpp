// The import wizard driven offscreen through File | Import (the importer
// shows it): a translate-toolkit TMX and a UTF-8 CSV glossary go into a
// project with the user's choices, and the project equals the one gsbuild
// makes from the same file with the same options. Also the option page's
// offer for a source without contexts, the question for a language the
// file lacks, and the text page's columns.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "db/sqlite_provider.h"
#include "editor/exchange/database_frames.h"
#include "editor/exchange/import_wizard.h"
#include "editor/exchange/service_frames.h"
#include "editor/wizard/select_file_frames.h"
#include "exchange/package/service_project_manager.h"
#include "foundation/scope_exit.h"
#include "editor/exchange/information_dialogs.h"
#include "exchange/import/import_targets.h"
#include "exchange/import/importer.h"
#include "exchange/program_classes.h"
#include "foundation/locales.h"
#include "platform/dialog_registry.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document_test_support.h"
#include "project/model/rows.h"
#include "project/options/options_symbian.h"
#include "editor/target_dialogs/symbian_frames.h"
#include "editor/wizard/text_options_frames.h"
#include "targets/other/symbian/symbian_target.h"
#include "tools/gui_test_support.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kCases = fs::path(GS_SOURCE_DIR) / "tests/console/cases";

std::string WithoutDates(const std::string& text) {
  static const std::regex date(R"( date="[^"]*")");
  return std::regex_replace(text, date, " date=\"{date}\"");
}

// The system languages the language trees list.
void EnsureSystemLanguages() {
  if (SystemLanguages().Count() > 0) return;
  int added = 0, updated = 0;
  SystemLanguages().MergeSystemLocales(added, updated, false);
}

class ImportWizardTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterProgramClasses();
    RegisterImportTargets();
    EnsureSystemLanguages();
  }
  void TearDown() override {
    if (doc) TDocument::Release(std::move(doc));
    DocumentTest::TearDown();
  }

  // The case's inputs copied into a folder of the test.
  fs::path CopyCase(const std::string& name, const std::string& into) {
    const fs::path target = folder / into;
    fs::create_directories(target);
    for (const auto& entry : fs::directory_iterator(kCases / name / "inputs"))
      fs::copy_file(entry.path(), target / entry.path().filename(), fs::copy_options::overwrite_existing);
    return target;
  }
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

  // Runs File | Import with the wizard answering through the script.
  bool RunImport(gui_testing::TModalHandler drive, int languageIndex = -1) {
    TScopedDialog<IImportWizard> registered([] { return std::make_unique<TImportWizard>(); });
    gui_testing::TModalScript script;
    script.Then(std::move(drive));
    return ImportIntoDocument(*doc, languageIndex);
  }

  static void Next(TImportWizard& w) { w.NextButton()->click(); }
  static int Page(TImportWizard& w) { return w.Wizard()->PageIndex(); }
  // From the Source page over the File page (and the File Type page when
  // the file has several candidates) with the kind given.
  static void ToSourcePages(TImportWizard& w, const fs::path& file, const char* className) {
    if (!w.isVisible()) {
      EXPECT_TRUE(gui_testing::ShowForTest(w));
    }
    EXPECT_FALSE(w.NextButton()->isEnabled()) << "the Source page is left by its buttons only";
    w.findChild<QPushButton*>("FileButton")->click();
    ASSERT_EQ(Page(w), iwFile);
    // The listing preselects a file; without one there is nothing to go on with.
    w.SelectFileFrame()->SelectFiles({});
    EXPECT_FALSE(w.NextButton()->isEnabled());
    w.SelectFileFrame()->SelectFiles({file.string()});
    ASSERT_TRUE(w.NextButton()->isEnabled());
    Next(w);
    if (Page(w) == iwFileType) {
      w.SelectFileType(className);
      Next(w);
    }
    EXPECT_EQ(w.SelectedClassName(), className);
  }
  static void ChooseOverwriteAlways(TImportWizard& w) {
    ASSERT_EQ(Page(w), iwOptions);
    QComboBox* overwrite = w.OverwriteCombo();
    overwrite->setCurrentIndex(overwrite->findData(static_cast<int>(ioAlways)));
    ASSERT_GE(overwrite->currentIndex(), 0);
  }

  std::unique_ptr<TDocument> doc;
};

TEST_F(ImportWizardTest, TranslateToolkitTmxGivesTheProjectGsbuildMakes) {
  const fs::path cli = CopyCase("import-tmx-region-into-language", "cli");
  const fs::path wiz = CopyCase("import-tmx-region-into-language", "wiz");
  Gsbuild(cli, {"-q", "import", "de.tmx", "-method:1", "-overwri:3", "P.gpr"});
  if (HasFatalFailure() || IsSkipped()) return;

  Open(wiz / "P.gpr");
  bool sawOptions = false;
  EXPECT_TRUE(RunImport([&](QDialog& dialog) {
    auto& w = static_cast<TImportWizard&>(dialog);
    EXPECT_TRUE(gui_testing::ShowForTest(w));
    EXPECT_EQ(w.windowTitle().toStdString(), "Import Wizard - Source");
    ToSourcePages(w, wiz / "de.tmx", "TTmxImportTarget");
    // The file's de-DE goes into the project's de: listed and chosen.
    EXPECT_EQ(Page(w), iwLanguages);
    EXPECT_FALSE(w.NativeLanguageCombo()->isVisibleTo(&w)) << "into a project the native language is the project's";
    EXPECT_EQ(w.LanguageList()->count(), 1);
    EXPECT_EQ(w.LanguageList()->selectedItems().size(), 1);
    gui_testing::GrabToGallery(w, "editor", "import_wizard_languages");
    Next(w);
    // No contexts in the file: only "By value", the context check off.
    EXPECT_EQ(Page(w), iwOptions);
    EXPECT_EQ(w.MethodCombo()->count(), 1);
    EXPECT_EQ(w.MethodCombo()->currentData().toInt(), static_cast<int>(imValue));
    EXPECT_FALSE(w.ContextAndNativeMatchCheck()->isEnabled());
    EXPECT_FALSE(w.ContextAndNativeMatchCheck()->isChecked());
    ChooseOverwriteAlways(w);
    EXPECT_TRUE(w.NextButton()->isEnabled());
    gui_testing::GrabToGallery(w, "editor", "import_wizard_options");
    sawOptions = true;
    Next(w);  // Finish
    return w.ModalResult();
  }));
  EXPECT_TRUE(sawOptions);
  ASSERT_TRUE(doc->Save());
  const std::string mine = ReadFile((wiz / "P.gpr").string());
  EXPECT_NE(mine.find("Willkommen"), std::string::npos) << "the import wrote the translations";
  EXPECT_EQ(WithoutDates(mine), WithoutDates(ReadFile((cli / "P.gpr").string())));
  EXPECT_EQ(options->Import.Overwrite, ioAlways) << "the choices are kept for the next import";
}

TEST_F(ImportWizardTest, Utf8CsvGlossaryGivesTheProjectGsbuildMakes) {
  const fs::path cli = CopyCase("import-csv-translate-toolkit", "cli");
  const fs::path wiz = CopyCase("import-csv-translate-toolkit", "wiz");
  Gsbuild(cli, {"-q", "import", "de.csv", "-lang:de_DE", "-method:1", "-overwri:3", "P.gpr"});
  if (HasFatalFailure() || IsSkipped()) return;

  Open(wiz / "P.gpr");
  EXPECT_TRUE(RunImport([&](QDialog& dialog) {
    auto& w = static_cast<TImportWizard&>(dialog);
    EXPECT_TRUE(gui_testing::ShowForTest(w));
    ToSourcePages(w, wiz / "de.csv", "TCsvImportTarget");
    EXPECT_EQ(Page(w), iwCsv);
    EXPECT_EQ(w.CsvSeparatorCombo()->currentIndex(), 0) << "Automatic";
    // The file's name gives German; the project's language is German (Germany).
    EXPECT_EQ(w.CsvLanguageFrame()->GetLanguageCode(), "de");
    w.CsvLanguageFrame()->SelectLanguage("de_DE");
    EXPECT_EQ(w.CsvLanguageFrame()->GetLanguageCode(), "de_DE");
    gui_testing::GrabToGallery(w, "editor", "import_wizard_csv");
    Next(w);
    // A glossary goes straight to the options.
    ChooseOverwriteAlways(w);
    Next(w);
    return w.ModalResult();
  }));
  ASSERT_TRUE(doc->Save());
  const std::string mine = ReadFile((wiz / "P.gpr").string());
  EXPECT_NE(mine.find("Auf Wiedersehen"), std::string::npos);
  EXPECT_EQ(WithoutDates(mine), WithoutDates(ReadFile((cli / "P.gpr").string())));
}

TEST_F(ImportWizardTest, CancellingImportsNothing) {
  const fs::path wiz = CopyCase("import-tmx-region-into-language", "wiz");
  Open(wiz / "P.gpr");
  const std::string before = ReadFile((wiz / "P.gpr").string());
  EXPECT_FALSE(RunImport([&](QDialog& dialog) {
    auto& w = static_cast<TImportWizard&>(dialog);
    ToSourcePages(w, wiz / "de.tmx", "TTmxImportTarget");
    w.CancelButton()->click();
    return w.ModalResult();
  }));
  EXPECT_FALSE(doc->IsModified());
}

// A file with French only, imported into the German column, asks whether
// to take the French data; Yes brings it into German.
TEST_F(ImportWizardTest, OneLanguageWithoutItsDataAsksForTheOther) {
  const fs::path wiz = CopyCase("import-tmx-region-into-language", "wiz");
  WriteFile((wiz / "fr.tmx").string(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><header srclang=\"en\" adminlang=\"en\" "
            "datatype=\"PlainText\" segtype=\"sentence\" o-tmf=\"x\" creationtool=\"t\" creationtoolversion=\"1\"/>"
            "<body><tu><tuv xml:lang=\"en\"><seg>world</seg></tuv><tuv xml:lang=\"fr\"><seg>monde</seg></tuv></tu>"
            "</body></tmx>\n");
  Open(wiz / "P.gpr");
  ui.answers = {true};
  EXPECT_TRUE(RunImport(
      [&](QDialog& dialog) {
        auto& w = static_cast<TImportWizard&>(dialog);
        ToSourcePages(w, wiz / "fr.tmx", "TTmxImportTarget");
        EXPECT_EQ(w.OtherLanguageIndex(), 0);
        EXPECT_EQ(Page(w), iwOptions) << "a single entry needs no Language page";
        ChooseOverwriteAlways(w);
        Next(w);
        return w.ModalResult();
      },
      0));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "question");
  EXPECT_NE(WideToUtf8(ui.shown[0].message).find("does not contain"), std::string::npos);
  ASSERT_TRUE(doc->Save());
  EXPECT_NE(ReadFile((wiz / "P.gpr").string()).find("monde"), std::string::npos);
}

// A column of a database table: the connection, the table and the two
// fields with the language of the translations; the rows of the same
// native text get them.
TEST_F(ImportWizardTest, DatabaseFieldIntoTheProject) {
  if (ExecuteProcess("sqlite3", {"-version"}, {}, rpWait, true).exitCode != 0)
    GTEST_SKIP() << "the sqlite3 tool is not installed";
  const fs::path wiz = CopyCase("import-csv-translate-toolkit", "wiz");
  fs::create_directories(wiz / "db");
  TProcessResult made = ExecuteProcess(
      "sqlite3",
      {"-batch", (wiz / "db" / kSqliteDatabaseFile).string(),
       "CREATE TABLE Texts (id INTEGER PRIMARY KEY, en VARCHAR(80), de VARCHAR(80));"
       "INSERT INTO Texts VALUES (1, 'Welcome', 'Willkommen'), (2, 'world', 'Welt');"},
      {}, rpWait, true);
  ASSERT_EQ(made.exitCode, 0) << made.standardError;
  Open(wiz / "P.gpr");
  EXPECT_TRUE(RunImport([&](QDialog& dialog) {
    auto& w = static_cast<TImportWizard&>(dialog);
    EXPECT_TRUE(gui_testing::ShowForTest(w));
    w.ChooseDatabase();
    EXPECT_EQ(Page(w), iwDatabase);
    EXPECT_FALSE(w.NextButton()->isEnabled()) << "not connected";
    TConnectionFrame* frame = w.DatabaseFrame();
    frame->SetDatabaseType(dtDBISAM);
    frame->NameEdit()->setText(QString::fromStdString((wiz / "db").string()));
    emit frame->NameEdit()->textEdited(frame->NameEdit()->text());
    EXPECT_TRUE(frame->Connect());
    EXPECT_EQ(w.FieldTableCombo()->currentText().toStdString(), "Texts") << "the first table, opened";
    EXPECT_EQ(w.NativeFieldFrame()->GetFieldName(), "en") << "text fields only";
    EXPECT_FALSE(w.NextButton()->isEnabled()) << "the native and the import field are the same";
    QComboBox* fields = w.ImportFieldFrame()->FieldCombo();
    fields->setCurrentIndex(fields->findText("de"));
    emit fields->activated(fields->currentIndex());
    w.ImportFieldFrame()->SetLanguage("de_DE");
    w.ImportFieldFrame()->SetEncoding("utf-8");
    w.NativeFieldFrame()->SetEncoding("utf-8");
    EXPECT_TRUE(w.NextButton()->isEnabled());
    gui_testing::GrabToGallery(w, "editor", "import_wizard_database_fields");
    Next(w);
    EXPECT_EQ(Page(w), iwOptions) << "a single field goes straight to the options";
    ChooseOverwriteAlways(w);
    Next(w);
    return w.ModalResult();
  }));
  ASSERT_TRUE(doc->Save());
  const std::string mine = ReadFile((wiz / "P.gpr").string());
  EXPECT_NE(mine.find("Willkommen"), std::string::npos);
  EXPECT_NE(mine.find(">Welt<"), std::string::npos) << mine;
}

// A TMX file a service holds: downloaded on the Service page and imported
// as the same file from disk is.
TEST_F(ImportWizardTest, TmxFromAServiceIsImportedAsFromAFile) {
  const fs::path cli = CopyCase("import-tmx-region-into-language", "cli");
  const fs::path wiz = CopyCase("import-tmx-region-into-language", "wiz");
  Gsbuild(cli, {"-q", "import", "de.tmx", "-method:1", "-overwri:3", "P.gpr"});
  if (HasFatalFailure() || IsSkipped()) return;
  const fs::path store = folder / "pm";
  fs::create_directories(store / "Alpha");
  auto service = std::make_unique<TProjectManagerService>(store.string());
  service->StepDelayMs = 0;
  ASSERT_TRUE(service->Upload(u"Alpha", u"de", (wiz / "de.tmx").string(), sfkTmx));
  GlobalServices().Add(std::move(service));
  TGsScopeExit forget([] { GlobalServices().Clear(); });
  Open(wiz / "P.gpr");
  std::string downloaded;
  EXPECT_TRUE(RunImport([&](QDialog& dialog) {
    auto& w = static_cast<TImportWizard&>(dialog);
    EXPECT_TRUE(gui_testing::ShowForTest(w));
    EXPECT_TRUE(w.ServiceButton()->isEnabled());
    w.ServiceButton()->click();
    EXPECT_EQ(Page(w), iwService);
    EXPECT_FALSE(w.NextButton()->isEnabled());
    TSelectDownloadPackageFrame* frame = w.ServiceFrame();
    frame->ConnectButtonClick();
    EXPECT_EQ(frame->GetProject(), u"Alpha");
    EXPECT_EQ(frame->GetFileName(), u"de");
    EXPECT_FALSE(w.NextButton()->isEnabled()) << "not downloaded yet";
    frame->DownloadButton()->click();
    EXPECT_TRUE(frame->Downloaded);
    downloaded = frame->TempFileName;
    EXPECT_TRUE(w.NextButton()->isEnabled());
    gui_testing::GrabToGallery(w, "editor", "import_wizard_service");
    Next(w);
    EXPECT_EQ(Page(w), iwLanguages);
    Next(w);
    ChooseOverwriteAlways(w);
    Next(w);
    return w.ModalResult();
  }));
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(WithoutDates(ReadFile((wiz / "P.gpr").string())), WithoutDates(ReadFile((cli / "P.gpr").string())));
  EXPECT_FALSE(downloaded.empty());
  EXPECT_FALSE(fs::exists(downloaded)) << "the downloaded copy goes with the wizard";
}

// The File page: the file-selection frame in import mode, opened in the
// folder last picked from, offering the import kinds; a folder is no file.
TEST_F(ImportWizardTest, TheFilePageListsEveryFileInTheLastPickedFolder) {
  const fs::path wiz = CopyCase("import-tmx-region-into-language", "wiz");
  fs::create_directories(wiz / "sub");
  WriteFile((wiz / "Strings.de-DE.resx").string(), "<root/>");
  Open(wiz / "P.gpr");
  options->Settings.LastPicked = wiz.string();
  TImportWizard w;
  w.SetDocumentLanguage(*doc, 0);
  ASSERT_TRUE(gui_testing::ShowForTest(w));
  w.findChild<QPushButton*>("FileButton")->click();
  ASSERT_EQ(Page(w), iwFile);
  TSelectFileFrame* frame = w.SelectFileFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->ImportMode);
  EXPECT_EQ(frame->Document(), doc.get());
  EXPECT_EQ(frame->GetPath(), wiz.string());
  std::vector<std::string> kinds;
  for (int i = 0; i < frame->GetFilterCount(); ++i) kinds.push_back(frame->GetFilterItem(i)->GetClassName());
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "TTmxImportTarget"), kinds.end()) << "import kinds are offered";
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "TDelphiBinaryTarget"), kinds.end()) << "resource DLLs are offered";
  QComboBox* filters = frame->FilterCombo();
  EXPECT_EQ(filters->itemText(filters->count() - 1).toStdString(), "Select file types...");
  const std::vector<std::string> listed = frame->ListedPaths();
  EXPECT_NE(std::find(listed.begin(), listed.end(), (wiz / "Strings.de-DE.resx").string()), listed.end())
      << "a localized file is listed in import mode";

  frame->SelectFiles({(wiz / "sub").string()});
  EXPECT_FALSE(w.NextButton()->isEnabled()) << "a folder is no file to import";
  w.resize(620, 460);
  EXPECT_FALSE(gui_testing::GrabToGallery(w, "editor", "import_wizard_file").empty());
  EXPECT_TRUE(gui_testing::FindCutOffTexts(w).empty()) << ::testing::PrintToString(gui_testing::FindCutOffTexts(w));
  frame->SelectFiles({(wiz / "de.tmx").string()});
  ASSERT_TRUE(w.NextButton()->isEnabled());
  Next(w);
  if (Page(w) == iwFileType) {
    w.SelectFileType("TTmxImportTarget");
    Next(w);
  }
  EXPECT_EQ(w.SelectedClassName(), "TTmxImportTarget");
  EXPECT_GT(Page(w), iwFileType);
}

// The text page: the first column, the columns added, the sample and the
// source object it describes.
TEST_F(ImportWizardTest, TextColumnsMakeTheSourceAndTheSample) {
  const fs::path wiz = CopyCase("import-tmx-region-into-language", "wiz");
  WriteFile((wiz / "words.txt").string(), "\xEF\xBB\xBF\nnative\tde\nworld\tWelt\n");
  Open(wiz / "P.gpr");
  TImportWizard w;
  w.SetDocument(*doc);
  ASSERT_TRUE(gui_testing::ShowForTest(w));
  ASSERT_EQ(w.TextList()->count(), 1);
  EXPECT_EQ(w.TextColumnRole(0), tcrNative) << "into a project the first column is the native one";
  w.AddTextColumn(tcrLanguage, doc->GetLanguage(0));
  w.AddTextColumn(tcrContext);
  EXPECT_EQ(w.TextList()->item(2)->text().toStdString(), "Context");
  w.TextList()->setCurrentRow(2);
  w.MoveTextColumn(-1);
  EXPECT_EQ(w.TextColumnRole(1), tcrContext);
  w.TextOptionsFrame()->QuoteCombo()->setCurrentIndex(2);
  EXPECT_EQ(WideToUtf8(w.TextSampleText()), "\"Native\"\t\"Context\"\t\"" +
                                                WideToUtf8(doc->GetLanguage(0)->GetDisplayName(false)) + "-string\"");
  EXPECT_FALSE(w.findChild<QPushButton*>("AddLanguageButton")->isEnabled()) << "every project language is a column";
  w.TextList()->setCurrentRow(1);
  w.RemoveTextColumn();
  w.SelectFileFrame()->SelectFiles({(wiz / "words.txt").string()});
  w.findChild<QPushButton*>("FileButton")->click();
  w.NextButton()->click();
  if (Page(w) == iwFileType) {
    w.SelectFileType("TTextImportTarget");
    w.NextButton()->click();
  }
  ASSERT_EQ(Page(w), iwText);
  EXPECT_EQ(w.TextFirstLineLabel()->text().toStdString(), "native<tab>de") << "the first line that is not empty";
  EXPECT_EQ(w.TextOptionsFrame()->GetQuote(), qtNone) << "the file's own quoting replaces the choice made before";
  w.TextOptionsFrame()->QuoteCombo()->setCurrentIndex(2);
  EXPECT_EQ(w.TextSampleLabel()->text().toStdString(), "\"Native\"<tab>\"" +
                                                         WideToUtf8(doc->GetLanguage(0)->GetDisplayName(false)) + "-string\"")
      << "the sample follows the quote";
  gui_testing::GrabToGallery(w, "editor", "import_wizard_text");
  std::unique_ptr<TTarget> target = w.CreateImportTarget();
  auto* text = dynamic_cast<TTextImportTarget*>(target.get());
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->Columns.size(), 2u);
  EXPECT_EQ(text->Columns[0].Kind, TImportTextColumn::ckNative);
  EXPECT_EQ(text->Columns[1].Kind, TImportTextColumn::ckLanguage);
  EXPECT_EQ(text->Columns[1].Code, doc->GetLanguage(0)->GetFullLocaleCode());
  EXPECT_EQ(text->Options.Quote, qtDouble);
  EXPECT_EQ(text->GetImportFileName(), (wiz / "words.txt").string());
}


// From the Source page to the page after the File Type page, the kind given.
int ToPageAfterFileType(TImportWizard& w, const fs::path& file, const char* className) {
  w.SelectFileFrame()->SelectFiles({file.string()});
  w.findChild<QPushButton*>("FileButton")->click();
  if (w.Wizard()->PageIndex() == iwFile) w.NextButton()->click();
  if (w.Wizard()->PageIndex() == iwFileType) {
    w.SelectFileType(className);
    EXPECT_EQ(w.SelectedClassName(), className);
    w.NextButton()->click();
  }
  return w.Wizard()->PageIndex();
}

// The text page examines the chosen file: the character set from its mark
// (a valid UTF-8 file without one is UTF-8), the quote and the delimiter
// from its first non-empty line, which is shown. Files made by iconv where
// the case needs another encoding; damaged files give a guess, not a fault.
TEST_F(ImportWizardTest, TheTextPageExaminesTheFile) {
  const bool haveIconv = ExecuteProcess("iconv", {"--version"}, {}, rpWait, true).exitCode == 0;
  const fs::path wiz = CopyCase("import-tmx-region-into-language", "wiz");
  Open(wiz / "P.gpr");
  struct Case {
    const char* name;
    std::string bytes;        // UTF-8 text, or raw bytes when iconv is empty
    const char* iconv;        // the target encoding iconv writes, or null
    TGsTextFileFormat format;
    int delimiter;
    TGsQuoteType quote;
    const char* firstLine;
  };
  const Case cases[] = {
      {"utf8.txt", "\nnative;de;x\nWorld;Wörld;y\n", nullptr, tffUtf8, ';', qtNone, "native;de;x"},
      {"utf8bom.txt", "\xEF\xBB\xBFnative:de\n", nullptr, tffUtf8, ':', qtNone, "native:de"},
      {"utf16.txt", "\"native\",\"Grüße\"\r\n\"a\",\"b\"\r\n", "UTF-16", tffUtf16Le, ',', qtDouble, "\"native\",\"Grüße\""},
      {"utf16be.txt", "'it''s'\tb\n", "UTF-16BE-BOM", tffUtf16Be, '\t', qtSingle, "'it''s'<tab>b"},
      // Windows-1252 bytes are no UTF-8: the file stays Ansi.
      {"latin.txt", "caf\xE9,b,c\n", nullptr, tffAnsi, ',', qtNone, "caf\xC3\xA9,b,c"},
      // A quote that never closes leaves the delimiter at Tab.
      {"open-quote.txt", "\"never closed;a;b\n", nullptr, tffUtf8, '\t', qtDouble, "\"never closed;a;b"},
      // A UTF-16 mark followed by half a character.
      {"cut.txt", std::string("\xFF\xFE", 2) + "A", nullptr, tffUtf16Le, '\t', qtNone, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = wiz / c.name;
    if (c.iconv) {
      if (!haveIconv) {
        ADD_FAILURE() << "iconv is not installed";
        continue;
      }
      const fs::path source = wiz / (std::string(c.name) + ".utf8");
      WriteFile(source.string(), c.bytes);
      // "UTF-16" writes the machine's order after a mark; the big-endian
      // case writes its mark itself.
      const bool ownMark = std::string(c.iconv) == "UTF-16BE-BOM";
      TProcessResult made = ExecuteProcess(
          "iconv", {"-f", "UTF-8", "-t", ownMark ? "UTF-16BE" : c.iconv, "-o", file.string(), source.string()}, {},
          rpWait, true);
      ASSERT_EQ(made.exitCode, 0) << made.standardError;
      if (ownMark) WriteFile(file.string(), std::string("\xFE\xFF", 2) + ReadFile(file.string()));
    } else {
      WriteFile(file.string(), c.bytes);
    }
    TImportWizard w;
    w.SetDocument(*doc);
    ASSERT_TRUE(gui_testing::ShowForTest(w));
    ASSERT_EQ(ToPageAfterFileType(w, file, "TTextImportTarget"), iwText);
    EXPECT_EQ(w.TextOptionsFrame()->GetFormat(), c.format);
    EXPECT_EQ(w.TextOptionsFrame()->GetDelimiter(), c.delimiter);
    EXPECT_EQ(w.TextOptionsFrame()->GetQuote(), c.quote);
    if (c.firstLine) {
      EXPECT_EQ(w.TextFirstLineLabel()->text().toStdString(), c.firstLine);
    }
    std::unique_ptr<TTarget> target = w.CreateImportTarget();
    auto* text = dynamic_cast<TTextImportTarget*>(target.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Options.Format, c.format) << "the source reads the file as examined";
    EXPECT_EQ(static_cast<unsigned char>(text->Options.Delimiter), c.delimiter);
    if (std::string(c.name) == "utf16.txt") gui_testing::GrabToGallery(w, "editor", "import_wizard_text_utf16");
  }
}

// A .NET resource file into a project with .NET targets: the namespace of
// the designer source beside it is shown on the .NET page's edit, and the
// page is skipped when one is found; without a source the page asks.
// Without .NET targets nothing is looked for.
TEST_F(ImportWizardTest, NetResourceNamespaceIsDetectedFromTheDesignerSource) {
  const fs::path wiz = CopyCase("import-tmx-region-into-language", "wiz");
  const std::string resx =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><resheader name=\"version\"><value>2.0</value></resheader>"
      "<data name=\"Hello\"><value>Hello</value></data></root>\n";
  WriteFile((wiz / "Form1.resx").string(), resx);
  WriteFile((wiz / "Form1.cs").string(), "using System;\nnamespace MyApp.Forms\n{\n  public class Form1 { }\n}\n");
  WriteFile((wiz / "Strings.resx").string(), resx);
  Open(wiz / "P.gpr");
  struct Case {
    const char* file;
    bool netTargets;
    bool netPage;
    const char* found;
  };
  const Case cases[] = {
      {"Form1.resx", true, false, "MyApp.Forms"},
      {"Strings.resx", true, true, ""},
      {"Form1.resx", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.netTargets ? " with .NET targets" : " without"));
    TImportWizard w;
    w.SetDocument(*doc);
    w.SetHasNetTargets(c.netTargets);
    ASSERT_TRUE(gui_testing::ShowForTest(w));
    const int page = ToPageAfterFileType(w, wiz / c.file, "TNetResourceTarget");
    EXPECT_EQ(w.NetNamespaceEdit()->text().toStdString(), c.found);
    if (c.netPage) {
      ASSERT_EQ(page, iwNet);
      gui_testing::GrabToGallery(w, "editor", "import_wizard_net");
      w.NetNamespaceEdit()->setText("Typed.Namespace");
      w.NextButton()->click();
    }
    EXPECT_GT(Page(w), iwDatabase) << "on to the language or option pages";
  }
}

// A Symbian project: its page offers the SDKs of the options and the
// symbols that select a language in its scripts; the source object takes
// the two choices.
TEST_F(ImportWizardTest, SymbianPageListsTheDefinesAndGivesTheTargetItsChoices) {
  const fs::path wiz = CopyCase("import-tmx-region-into-language", "wiz");
  fs::create_directories(wiz / "sym");
  WriteFile((wiz / "sym" / "app.rss").string(),
            "#ifdef LANGUAGE_01\n#include \"en.rls\"\n#elif defined(LANGUAGE_03)\n#endif\n");
  WriteFile((wiz / "sym" / "app.mmp").string(), "TARGET hello.app\r\nRESOURCE app.rss\r\n");
  auto sdk = std::make_unique<TSymbianSdk>();
  sdk->Name = u"S60 3rd";
  options->Symbian.Sdks.Add(std::move(sdk));
  Open(wiz / "P.gpr");
  TImportWizard w;
  w.SetDocument(*doc);
  ASSERT_TRUE(gui_testing::ShowForTest(w));
  ASSERT_EQ(ToPageAfterFileType(w, wiz / "sym" / "app.mmp", "TSymbianTarget"), iwSymbian);
  EXPECT_EQ(w.SymbianSdkFrame()->SdkCount(), 1);
  EXPECT_EQ(w.SymbianSdkFrame()->GetSdkName(), u"S60 3rd");
  QComboBox* defines = w.SymbianDefineFrame()->DefineCombo;
  EXPECT_EQ(defines->count(), 3) << "no define and the two symbols";
  w.SymbianDefineFrame()->SetDefine(u"LANGUAGE_03");
  gui_testing::GrabToGallery(w, "editor", "import_wizard_symbian");
  std::unique_ptr<TTarget> target = w.CreateImportTarget();
  auto* symbian = dynamic_cast<TSymbianTarget*>(target.get());
  ASSERT_NE(symbian, nullptr);
  EXPECT_EQ(symbian->GetSdkName(), u"S60 3rd");
  EXPECT_EQ(symbian->GetDefine(), u"LANGUAGE_03");
  EXPECT_EQ(symbian->GetFileName(), (wiz / "sym" / "app.mmp").string());
}

}  // namespace
}  // namespace gs::testing
