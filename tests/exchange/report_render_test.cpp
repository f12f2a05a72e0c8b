// The three reports as a browser shows them: written with their style
// files, transformed by xsltproc and loaded from disk by headless Chromium.
// Its screenshots go with the test's folder; they are kept in
// test-artifacts/reports/ beside the tests' temporary folder when the test
// fails, and always in $GS_TEST_ARTIFACTS when that is set.
#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/reports/document_report.h"
#include "exchange/reports/report_tm_statistics.h"
#include "exchange/reports/report_validation.h"
#include "foundation/language_tables.h"
#include "foundation/scope_exit.h"
#include "report_test_support.h"

namespace gs::testing {
namespace {

// Gives each test a DocumentTest folder, the registered report kinds, a document of chosen size
// and the browser check. A test saves its report first and calls Render last, because Render looks
// for gs60.xsl in the report's own folder.
class ReportRenderTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // The rules must be registered before a test calls Validate, so this belongs here and not in
    // the single test that validates.
    RegisterReportTestKinds();
  }
  // Strings "s0".."s<n-1>" of one target, the first TRANSLATED of them
  // translated.
  static void Fill(TDocument& doc, int count, int translated) {
    // TranslateRow writes to a row's current translation, so a language has to exist and be
    // selected before the loop at the end.
    doc.AddLanguageCode("de");
    doc.SetCurrentLanguage(0);
    std::vector<std::pair<WideString, WideString>> strings;
    for (int i = 0; i < count; ++i)
      strings.push_back({u"s" + Utf8ToWide(std::to_string(i)), u"Text number " + Utf8ToWide(std::to_string(i))});
    AddTestTarget(doc, u"A", strings);
    doc.Scan();
    // TRANSLATED must not exceed COUNT: TranslateRow uses the row it is given without a null
    // check, and a name past the last string has no row.
    for (int i = 0; i < translated; ++i)
      TranslateRow(doc.GetTarget(0)->FindRow(u"s" + Utf8ToWide(std::to_string(i))), u"Text");
  }
  // Without the variable, a temporary root of /b/tmp gives /b/test-artifacts/reports. The folder
  // is created on the way, and one that already exists is no error.
  static std::filesystem::path ArtifactFolder() {
    const char* env = std::getenv("GS_TEST_ARTIFACTS");
    // Beside the tests' temporary folder (the build's, under ctest), not in
    // the current folder, which a loaded project may have changed.
    std::filesystem::path dir = env ? std::filesystem::path(env)
                                    : std::filesystem::absolute(testing_tools::TestTempRoot()).parent_path() /
                                          "test-artifacts" / "reports";
    std::filesystem::create_directories(dir);
    return dir;
  }
  // xsltproc renders the report with the written style sheet, without a
  // message; Chromium loads it from disk and leaves a screenshot.
  void Render(const std::string& report, const std::string& artifact, const std::string& expectedText) {
    // A missing xsltproc is recorded as a failure but does not return, so the Chromium half still
    // runs and can leave its screenshot.
    const std::string xsltproc = FindTool("xsltproc");
    if (xsltproc.empty()) {
      ADD_FAILURE() << "xsltproc is not installed (scripts/setup installs it)";
    } else {
      // This local name hides the fixture's folder inside the branch. Sheet and working directory
      // follow the report, wherever it was saved.
      const std::string folder = std::filesystem::path(report).parent_path().string();
      TProcessResult r = ExecuteProcess(xsltproc, {"--nonet", (std::filesystem::path(folder) / "gs60.xsl").string(), report},
                                        folder, rpWait, true);
      // An ASSERT leaves only Render, not the test that called it, which is one more reason to
      // call Render last.
      ASSERT_TRUE(r.started);
      EXPECT_EQ(r.exitCode, 0) << r.standardError;
      // xsltproc can print a warning and still exit with 0, so standard error is checked apart
      // from the exit code.
      EXPECT_EQ(r.standardError, "");
      EXPECT_NE(r.standardOutput.find("<html"), std::string::npos);
      EXPECT_NE(r.standardOutput.find("Report created"), std::string::npos);
      EXPECT_NE(r.standardOutput.find(expectedText), std::string::npos) << r.standardOutput;
    }
    std::string chromium = FindTool("chromium");
    if (chromium.empty()) chromium = FindTool("chromium-browser");
    if (chromium.empty()) {
      ADD_FAILURE() << "chromium is not installed (scripts/setup installs it)";
      return;
    }
    // When the variable is set, Chromium writes straight into the kept folder and the copy below
    // is not needed.
    const bool keepAlways = std::getenv("GS_TEST_ARTIFACTS") != nullptr;
    const std::filesystem::path shot = (keepAlways ? ArtifactFolder() : folder) / (artifact + ".png");
    // Runs at every way out from here on, the ASSERT below included, while the test's folder still
    // exists. HasFailure covers the whole test so far, so a failed xsltproc check also keeps the
    // picture.
    TGsScopeExit keepOnFailure([&] {
      std::error_code ec;
      if (!keepAlways && HasFailure() && std::filesystem::exists(shot, ec))
        std::filesystem::copy_file(shot, ArtifactFolder() / shot.filename(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    });
    // The kept folder may still hold a picture from an earlier run, which would satisfy the checks
    // below even if Chromium wrote nothing. Removing a file that is not there is no error.
    std::filesystem::remove(shot);
    // A profile of its own inside the test's folder keeps the run apart from a user's profile and
    // from other tests.
    const std::filesystem::path profile = folder / "chromium-profile";
    // Chromium does not let a page loaded through a file address read other local files by
    // default. The file access switch is what allows the report to load its style sheet.
    TProcessResult r = ExecuteProcess(
        chromium,
        {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--allow-file-access-from-files",
         "--user-data-dir=" + profile.string(), "--window-size=1000,800", "--screenshot=" + shot.string(),
         "file://" + std::filesystem::absolute(report).string()},
        "", rpWait, true);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0) << r.standardError;
    EXPECT_TRUE(std::filesystem::exists(shot)) << r.standardError;
    // file_size throws for a missing file, so the size is asked only after the check above has
    // been repeated as a condition.
    if (std::filesystem::exists(shot)) {
      EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    }
  }
};

// The two cases over 8 fix the rounding rule: 1/8 is 12.5 and goes down to 12, 3/8 is 37.5 and
// goes up to 38. Plain rounding up of halves would give 13 for the first.
TEST_F(ReportRenderTest, PercentagesRoundToTheNearestWithHalvesToEven) {
  struct Case {
    int count, translated, percent;
  } cases[] = {{3, 1, 33}, {8, 1, 12}, {8, 3, 38}, {2, 1, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.translated) + "/" + std::to_string(c.count));
    TDocument doc;
    Fill(doc, c.count, c.translated);
    TDocumentReport report(doc, 0);
    report.SaveToFile(Path("p.xml"));
    // The figure is asked after SaveToFile has done the counting; a test that saves nothing calls
    // Prepare first.
    EXPECT_EQ(report.Percent(tsTranslated, rkStrings, -1, -1), c.percent);
    TGsXmlFile xml;
    ASSERT_TRUE(xml.LoadFromFile(Path("p.xml")));
    // The project total and the row of the single language must agree here, since the document has
    // only one target and one language.
    EXPECT_EQ(Attr(FindElement(xml.Root, u"translations"), u"ptranslated"), std::to_string(c.percent));
    EXPECT_EQ(Attr(FindElement(xml.Root, u"translation"), u"pstranslated"), std::to_string(c.percent));
  }
}

// Counts over both targets together, which is what -1 selects here. Six strings with "Open file"
// three times leave four distinct texts.
TEST_F(ReportRenderTest, DuplicatesCompareTheWideTexts) {
  TDocument doc;
  doc.AddLanguageCode("de");
  // Three equal natives in two targets; two distinct Japanese texts that a
  // single-byte code page would turn into the same question marks.
  AddTestTarget(doc, u"A", {{u"a1", u"Open file"}, {u"a2", u"\u958B\u304F"}, {u"a3", u"Quit"}});
  AddTestTarget(doc, u"B", {{u"b1", u"Open file"}, {u"b2", u"Open file"}, {u"b3", u"\u9589\u3058\u308B"}});
  doc.Scan();
  TDocumentReport report(doc, 0);
  report.Prepare();
  // The first "Open file" counts as unique and the other two as duplicates; at two words each they
  // make the four duplicated words below.
  EXPECT_EQ(report.Duplicated(rkStrings, -1), 2);
  EXPECT_EQ(report.Duplicated(rkWords, -1), 4);
  EXPECT_EQ(report.Unique(rkStrings, -1), 4);
}

TEST_F(ReportRenderTest, StyleSheetInstructionNamesTheChosenSheetAndTheFilesAreWrittenOnce) {
  TDocument doc;
  Fill(doc, 2, 1);
  // Cuts out the instruction from its opening up to and including the closing "?>", hence the 2
  // added to the length.
  auto href = [&](const std::string& file) {
    std::string text = ReadFile(file);
    std::size_t at = text.find("<?xml-stylesheet");
    EXPECT_NE(at, std::string::npos);
    return text.substr(at, text.find("?>", at) - at + 2);
  };
  TDocumentReport first(doc, 0);
  first.SaveToFile(Path("one.xml"));
  EXPECT_EQ(href(Path("one.xml")), "<?xml-stylesheet version=\"1.0\" type=\"text/xsl\" href=\"gs60.xsl\"?>");
  // The option is changed between the reports, so the second one shows that the setting is
  // honoured.
  options->Settings.ReportStyleSheet = u"http://example.com/house.xsl";
  TDocumentReport second(doc, 0);
  second.SaveToFile(Path("two.xml"));
  EXPECT_EQ(href(Path("two.xml")),
            "<?xml-stylesheet version=\"1.0\" type=\"text/xsl\" href=\"http://example.com/house.xsl\"?>");
  TDocumentReport third(doc, 0);
  // The option still names the other sheet here, so this also proves that a report's own
  // StyleSheet goes before the option.
  third.StyleSheet = u"mine.xsl";
  third.SaveToFile(Path("three.xml"));
  EXPECT_NE(href(Path("three.xml")).find("href=\"mine.xsl\""), std::string::npos);

  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().filename().string());
  // A directory iterator gives no fixed order, so the names are sorted before they are compared.
  std::sort(files.begin(), files.end());
  // Three saves leave one pair of support files, and the custom sheets add none of their own.
  EXPECT_EQ(files, (std::vector<std::string>{"gs60.css", "gs60.xsl", "one.xml", "three.xml", "two.xml"}));
  // They are the program's resources, byte for byte.
  EXPECT_EQ(ReadFile(Path("gs60.xsl")), *ProgramModule().Find("GLOSSANT", "ReportXsl", 0));
  EXPECT_EQ(ReadFile(Path("gs60.css")), *ProgramModule().Find("GLOSSANT", "ReportCss", 0));
  TGsXmlFile root;
  ASSERT_TRUE(root.LoadFromFile(Path("one.xml")));
  TGsXmlTag* top = FindElement(root.Root, u"gsstatistics");
  EXPECT_EQ(Attr(top, u"css"), "gs60.css");
  EXPECT_EQ(Attr(top, u"version"), WideToUtf8(TOptions::GetVersion()));
}

TEST_F(ReportRenderTest, ProjectStatisticsRender) {
  TDocument doc;
  doc.SetFileName(Path("demo.gpr"));
  Fill(doc, 8, 3);
  TDocumentReport report(doc, TDocumentReport::kLegend);
  report.SaveToFile(Path("statistics.xml"));
  Render(Path("statistics.xml"), "statistics", "Glossant Project statistics");
}

TEST_F(ReportRenderTest, ValidationReportRenders) {
  TDocument doc;
  doc.SetFileName(Path("demo.gpr"));
  Fill(doc, 3, 2);
  // Replaces the "Text" that Fill gave s1. The native "Text number 1" has neither an ampersand nor
  // a final full stop, so the translation now differs in both.
  TranslateRow(doc.GetTarget(0)->FindRow(u"s1"), u"&Text.");
  // The report shows the findings the validator holds, so the validation has to run before it is
  // saved.
  doc.Validate();
  TValidationReport report(doc.Validator());
  report.SaveToFile(Path("validation.xml"));
  // The one finding shows as a fault.
  Render(Path("validation.xml"), "validation", "class=\"bad\"");
}

TEST_F(ReportRenderTest, TheStyleSheetAlsoRendersAProjectFile) {
  const std::string xsltproc = FindTool("xsltproc");
  if (xsltproc.empty()) GTEST_SKIP() << "xsltproc is not installed";
  TDocument doc;
  Fill(doc, 2, 1);
  ASSERT_TRUE(doc.SaveToFile(Path("demo.gpr")));
  // No report is saved in this test, so the style sheet has to be written explicitly before
  // xsltproc can use it.
  TXmlReport::WriteSupportFiles(folder.string());
  TProcessResult r = ExecuteProcess(xsltproc, {"--nonet", Path("gs60.xsl"), Path("demo.gpr")}, "", rpWait, true);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0) << r.standardError;
  EXPECT_EQ(r.standardError, "");
  EXPECT_NE(r.standardOutput.find("Glossant project"), std::string::npos) << r.standardOutput;
  EXPECT_NE(r.standardOutput.find("<li>de</li>"), std::string::npos) << r.standardOutput;
  EXPECT_NE(r.standardOutput.find("<td class=\"name\">A</td>"), std::string::npos) << r.standardOutput;
}

TEST_F(ReportRenderTest, TranslationMemoryStatisticsRender) {
  // The locale names are set up before the report turns codes into display names; xx_YY is the one
  // that has no known name.
  InitLocaleNames();
  TFakeStatisticsMemory memory;
  FillMemory(memory);
  TTmStatistics report(memory);
  report.Legend = true;
  report.SaveToFile(Path("tmstatistics.xml"));
  Render(Path("tmstatistics.xml"), "tmstatistics", "xx_YY (User defined)");
}

}  // namespace
}  // namespace gs::testing
