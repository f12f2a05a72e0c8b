// Translations imported with the built gsbuild into a scanned Windows
// program: a German CSV glossary and a TMX made by translate-toolkit's
// po2tmx go into the project of the mingw-built fixture, gsbuild builds the
// German copy, and the copy run under wine prints the German strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "project/options/options.h"
#include "targets/windows/resources/platform_binary_targets.h"
#include "tools/test_files.h"
#include "tools/winres_fixture_builder.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing_tools::PeArch;

// The tests work on a project from two sides: gsbuild changes it as a separate process, and the
// test process creates, edits and reads it through TDocument. The second side is why the task, the
// options, the user interface and the Windows classes are set up here as well.
class ImportEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWindowsBinaryClasses();
    SetGlobalTask(&task_);
    SetUserInterface(&ui_);
    options_ = std::make_unique<TOptions>(omEditor);
    // The global is a bare pointer and options_ stays the owner, so TearDown has to clear it
    // before the fixture is destroyed.
    SetGlobalOptions(options_.get());
    dir_ = testing_tools::MakeUniqueTestDir("import-e2e");
    ::setenv("XDG_CONFIG_HOME", (dir_ / ".config").c_str(), 1);
    std::error_code ec;
    previous_ = fs::current_path(ec);
    // If the current folder cannot be read, TearDown still gets a usable folder to return to.
    if (ec) previous_ = testing_tools::TestTempRoot();
  }
  void TearDown() override {
    std::error_code ec;
    // The working directory is put back before the test folder is deleted, so that the next test
    // does not start in a folder that is gone.
    fs::current_path(previous_, ec);
    // A failed test keeps its folder for a look at the project and the built files. A skipped test
    // does not count as failed, so its folder is removed.
    if (!HasFailure()) fs::remove_all(dir_, ec);
    SetGlobalOptions(nullptr);
    SetUserInterface(nullptr);
    SetGlobalTask(nullptr);
  }
  TProcessResult Gsbuild(const std::vector<std::string>& args) {
    return ExecuteProcess(GSBUILD_PATH, args, dir_.string(), rpWait, true);
  }
  // Binary mode and the byte string carry line ends and non-ASCII bytes to the file exactly as the
  // test spells them.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // The German translations of the first three strings, as the project holds them.
  std::vector<WideString> Translations(const std::string& project) {
    auto doc = std::make_unique<TDocument>();
    doc->LoadFromFile(project);
    std::vector<WideString> texts;
    TNode* strings = doc->GetTarget(0)->FindNode(u"Strings");
    TNode* block = strings ? strings->FindNode(u"1") : nullptr;
    // Without the string block the result is empty, while a block with untranslated strings gives
    // three entries, the missing ones as empty texts. Callers can therefore tell the two cases
    // apart by the size.
    for (int i = 1; block && i <= 3; ++i) {
      TLink* link = block->FindLink(Utf8ToWide(std::to_string(i)));
      // Index 0 is German because the projects of these tests hold no other language.
      TTranslation* t = link ? link->GetRow()->GetTranslation(0) : nullptr;
      texts.push_back(t && !t->IsValueEmpty() ? t->GetValue()->GetAsText() : WideString());
    }
    // The texts were copied into the vector, so they outlive the document.
    TDocument::Release(std::move(doc));
    return texts;
  }

  TTask task_;
  TScriptedUserInterface ui_;
  std::unique_ptr<TOptions> options_;
  fs::path dir_;
  fs::path previous_;
};

TEST_F(ImportEndToEnd, CsvAndPo2tmxTmxImportedThenBuiltAndRun) {
  const testing_tools::WinResFixture& fixture = testing_tools::CachedWinResFixture(PeArch::kX64);
  if (!fixture.ok()) GTEST_SKIP() << fixture.error;
  if (!testing_tools::HaveTool("po2tmx")) GTEST_SKIP() << "po2tmx (translate-toolkit) is not installed";
  fs::copy_file(fixture.exe, dir_ / "winres.exe");
  const std::string project = (dir_ / "winres.gpr").string();
  {
    // The project starts with a language and no target; gsbuild adds the program in the next step.
    // The document is released before gsbuild opens the same file.
    auto doc = std::make_unique<TDocument>();
    doc->AddLanguageCode("de");
    ASSERT_TRUE(doc->SaveToFile(project));
    TDocument::Release(std::move(doc));
  }
  // Two commands in one run: the program is added and the project scanned, which provides the rows
  // that the imports fill.
  TProcessResult add = Gsbuild({"-q", "add", "winres.exe", "scan", "winres.gpr"});
  ASSERT_EQ(add.exitCode, 0) << add.standardOutput << add.standardError;

  // The glossary: a header, a quoted pair and a pair with a word class, in
  // code page 1252 as glossary tools write them.
  Write("Ge_strings.csv", "English,German\r\n\"First string\",\"Erste Zeichenkette\"\r\n"
                          "Second string;n;Zweite Zeichenkette\r\n");
  // The third string comes from a translator's PO file through po2tmx.
  Write("third.po", "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                    "msgid \"Third string\"\nmsgstr \"Dritte \xC3\x84nderung\"\n");
  TProcessResult tmx = ExecuteProcess("po2tmx", {"-l", "de", "third.po", "third.tmx"}, dir_.string(), rpWait, true);
  ASSERT_EQ(tmx.exitCode, 0) << tmx.standardOutput << tmx.standardError;

  // Run without -q because the count in the output is checked below. Both data lines have to
  // arrive, the one split by a comma and the one split by semicolons with a word class in between,
  // which makes 2.
  TProcessResult csv = Gsbuild({"import", "Ge_strings.csv", "winres.gpr"});
  ASSERT_EQ(csv.exitCode, 0) << csv.standardOutput << csv.standardError;
  EXPECT_NE(csv.standardOutput.find("2 translations imported"), std::string::npos) << csv.standardOutput;
  TProcessResult fromTmx = Gsbuild({"-q", "i", "third.tmx", "winres.gpr"});
  ASSERT_EQ(fromTmx.exitCode, 0) << fromTmx.standardOutput << fromTmx.standardError;
  const std::vector<WideString> german{u"Erste Zeichenkette", u"Zweite Zeichenkette", u"Dritte \u00c4nderung"};
  // The first two texts come from the CSV file and the third from the TMX file, so this also shows
  // that the second import left the results of the first in place.
  EXPECT_EQ(Translations(project), german);

  TProcessResult build = Gsbuild({"-q", "build", "winres.gpr"});
  ASSERT_EQ(build.exitCode, 0) << build.standardOutput << build.standardError;
  // The localized copy keeps its file name and goes into a folder named after the language.
  const std::string localized = (dir_ / "de" / "winres.exe").string();
  ASSERT_TRUE(fs::exists(localized)) << build.standardOutput;

  const std::string wine = testing_tools::WineLoader();
  // Skipping this late loses nothing: the checks of both imports and of the build have already
  // been made.
  if (wine.empty()) GTEST_SKIP() << "wine is not installed; the localized copy was built but not run";
  TProcessResult run = testing_tools::RunUnderWine(wine, {localized}, dir_.string());
  // A failing exit code counts as a wine problem only if nothing was printed. With some output the
  // comparison below still decides.
  if (!run.started || (run.exitCode != 0 && run.standardOutput.empty()))
    GTEST_SKIP() << "wine cannot start here: " << run.standardError;
  const std::string expected = WideToUtf8(german[0]) + "\n" + WideToUtf8(german[1]) + "\n" + WideToUtf8(german[2]);
  std::string output = run.standardOutput;
  // The program may end its lines with CR LF, while the expected text is joined by LF alone.
  output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
  EXPECT_NE(output.find(expected), std::string::npos) << run.standardOutput << run.standardError;
}

TEST_F(ImportEndToEnd, OverwriteModeTwoKeepsATranslationOfHigherStatus) {
  const testing_tools::WinResFixture& fixture = testing_tools::CachedWinResFixture(PeArch::kX64);
  if (!fixture.ok()) GTEST_SKIP() << fixture.error;
  fs::copy_file(fixture.exe, dir_ / "winres.exe");
  const std::string project = (dir_ / "winres.gpr").string();
  {
    auto doc = std::make_unique<TDocument>();
    doc->AddLanguageCode("de");
    ASSERT_TRUE(doc->SaveToFile(project));
    TDocument::Release(std::move(doc));
  }
  // No scan command is given here, yet the next block finds the first string in the project, so
  // adding the target must already create its rows.
  ASSERT_EQ(Gsbuild({"-q", "add", "winres.exe", "winres.gpr"}).exitCode, 0);
  {
    auto doc = std::make_unique<TDocument>();
    doc->LoadFromFile(project);
    TLink* link = doc->GetTarget(0)->FindNode(u"Strings")->FindNode(u"1")->FindLink(u"1");
    ASSERT_NE(link, nullptr);
    TTranslation* t = link->GetRow()->GetTranslation(0);
    t->CreateValue();
    t->GetValue()->SetAsText(u"Gepruefte Zeile");
    // This status is what the import has to respect: the CSV file below offers another German text
    // for the same string.
    t->SetStatus(tsReady);
    ASSERT_TRUE(doc->SaveToFile(project));
    TDocument::Release(std::move(doc));
  }
  Write("Ge_strings.csv", "en,de\r\nFirst string,Erste Zeichenkette\r\nSecond string,Zweite Zeichenkette\r\n");
  TProcessResult keep = Gsbuild({"import", "Ge_strings.csv", "-overwri:2", "winres.gpr"});
  ASSERT_EQ(keep.exitCode, 0) << keep.standardOutput << keep.standardError;
  // The file holds two pairs, but only one is counted: the first string keeps its ready
  // translation and the second, still empty, is filled.
  EXPECT_NE(keep.standardOutput.find("1 translations imported"), std::string::npos) << keep.standardOutput;
  std::vector<WideString> texts = Translations(project);
  // Stops the test before the texts are indexed if the strings were not found.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], u"Gepruefte Zeile");
  EXPECT_EQ(texts[1], u"Zweite Zeichenkette");

  // The same file with mode 3 replaces the ready translation too, and the output names the value
  // that is overwritten.
  TProcessResult always = Gsbuild({"import", "Ge_strings.csv", "-overwri:3", "winres.gpr"});
  ASSERT_EQ(always.exitCode, 0) << always.standardOutput << always.standardError;
  EXPECT_NE(always.standardOutput.find("The current German value \"Gepruefte Zeile\""), std::string::npos)
      << always.standardOutput;
  EXPECT_EQ(Translations(project)[0], u"Erste Zeichenkette");
}

TEST_F(ImportEndToEnd, OldProjectOfTheWindowsProgramIsUpgradedOnLoad) {
  const testing_tools::WinResFixture& fixture = testing_tools::CachedWinResFixture(PeArch::kX64);
  if (!fixture.ok()) GTEST_SKIP() << fixture.error;
  fs::copy_file(fixture.exe, dir_ / "winres.exe");
  Write("old.gpr",
        "<?xml version=\"1.0\"?>\n<PROJECT>\n<VERSION>5.1</VERSION>\n"
        "<DATA><LANGUAGES><LANGUAGE language=\"de\"/></LANGUAGES><ROWS>\n"
        "<ROW><LOCATION><TYPE>STRING</TYPE><TARGET>winres</TARGET><UNITNAME>x</UNITNAME><ITEMNAME>1</ITEMNAME>"
        "</LOCATION><NATIVE>First string</NATIVE><TRANSLATION language=\"de\"><VALUE>Erste Zeichenkette</VALUE>"
        "<STATUS>1</STATUS></TRANSLATION></ROW>\n"
        "<ROW><LOCATION><TYPE>STRING</TYPE><TARGET>winres</TARGET><ITEMNAME>2</ITEMNAME></LOCATION>"
        "<NATIVE>Second string</NATIVE><TRANSLATION language=\"de\"><VALUE>Zweite Zeichenkette</VALUE>"
        "</TRANSLATION></ROW>\n"
        "</ROWS></DATA>\n<TARGETS><CPP_BINARY><FILENAME>winres.exe</FILENAME></CPP_BINARY><WML/></TARGETS>\n"
        "</PROJECT>\n");
  // A scan is enough to start the upgrade. The empty WML target leads to the message about Wap,
  // while the other target names the copied program, whose strings supply the current rows.
  TProcessResult run = Gsbuild({"scan", "old.gpr"});
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput << run.standardError;
  EXPECT_NE(run.standardOutput.find("Glossant 6.0 does not support Wap localization any more"), std::string::npos)
      << run.standardOutput;
  EXPECT_NE(run.standardOutput.find("Upgrade completed"), std::string::npos) << run.standardOutput;
  // Saved in the current format, with the old translations merged by native text.
  EXPECT_NE(testing_tools::ReadFileBytes(dir_ / "old.gpr").find("<document"), std::string::npos);
  const std::vector<WideString> texts = Translations((dir_ / "old.gpr").string());
  // The old project knows two strings and the program has three, so the size shows that the rows
  // come from the scan of the program.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], u"Erste Zeichenkette");
  EXPECT_EQ(texts[1], u"Zweite Zeichenkette");
}

TEST_F(ImportEndToEnd, BadImportLeavesTheProjectUnchangedAndFails) {
  const std::string project = (dir_ / "p.gpr").string();
  {
    auto doc = std::make_unique<TDocument>();
    doc->AddLanguageCode("de");
    ASSERT_TRUE(doc->SaveToFile(project));
    TDocument::Release(std::move(doc));
  }
  // Taken after the document is saved and released, so the comparison at the end covers the whole
  // file.
  const std::string before = testing_tools::ReadFileBytes(project);
  // A dictionary whose first language record claims a string past the end.
  std::string gsd(42, '\0');
  gsd.replace(0, 3, "GSD");
  gsd[3] = 2;
  gsd[4] = 1;
  gsd[12] = 1;
  gsd[14] = 42;
  gsd += std::string("\x09\x00" "e\0n\0" "\x01\x00" "U\0S\0" "\xff\x7f", 12);
  Write("d.gsd", gsd);
  TProcessResult run = Gsbuild({"-q", "import", "d.gsd", "p.gpr"});
  EXPECT_NE(run.exitCode, 0);
  // Even with -q the reason must reach standard error, naming the file and the position in it.
  EXPECT_NE(run.standardError.find("d.gsd"), std::string::npos) << run.standardError;
  EXPECT_NE(run.standardError.find("offset"), std::string::npos) << run.standardError;
  EXPECT_EQ(testing_tools::ReadFileBytes(project), before);
}

}  // namespace
}  // namespace gs
