#include "project/options/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/language_tables.h"
#include "platform/registry_store.h"
#include "platform/unicode.h"
#include "options_test_support.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using options_testing::OptionsTest;
using options_testing::WriteAll;
using options_testing::XmlFile;

TEST_F(OptionsTest, DefaultOptionsWriteOnlyTheAlwaysPresentSections) {
  TOptions options;
  EXPECT_EQ(Written(options), XmlFile({
                                  "<options version=\"6.2.17\">",
                                  "  <settings/>",
                                  "  <database/>",
                                  "  <environment/>",
                                  "  <projects/>",
                                  "  <languages/>",
                                  "  <net/>",
                                  "  <vb/>",
                                  "  <xliff/>",
                                  "  <java/>",
                                  "  <palm/>",
                                  "  <symbian>",
                                  "    <sdk/>",
                                  "  </symbian>",
                                  "  <mobilevb/>",
                                  "  <import/>",
                                  "  <tms/>",
                                  "  <mts/>",
                                  "</options>",
                              }));
}

// The memory list takes its settings and memories from the file; the
// memories keep their elements until their engine is part of the program,
// and an element the list does not know stays in the file.
TEST_F(OptionsTest, TranslationMemoryListComesFromTheFileAndKeepsWhatItDoesNotKnow) {
  const std::string text = XmlFile({
      "<options version=\"6.2.17\">",
      "  <tms savestatus=\"tsQAed\" overwrite=\"toAlways\" default=\"1\">",
      "    <item name=\"One\"/>",
      "    <!-- kept -->",
      "    <future mode=\"2\"/>",
      "  </tms>",
      "</options>",
  });
  WriteAll(dir / "in.gso", text);
  std::unique_ptr<TOptions> options = CreateProgramOptions(omEditor, (dir / "in.gso").string());
  TTranslationMemories& memories = options->TranslationMemories.List;
  ASSERT_EQ(memories.Count(), 1);
  EXPECT_EQ(memories.SaveStatus, tsQAed);
  EXPECT_EQ(memories.OverwriteMode, toAlways);
  EXPECT_EQ(memories.GetDefaultIndex(), 0);  // one memory: index 1 does not exist

  // What is written: the settings in their own order without the lost
  // index, the memory, then the kept children.
  const std::string written = Written(*options);
  EXPECT_NE(written.find("<tms savestatus=\"tsQAed\" overwrite=\"toAlways\">\r\n    <item name=\"One\"/>\r\n"
                         "    <!-- kept -->\r\n    <future mode=\"2\"/>\r\n  </tms>"),
            std::string::npos)
      << written;

  // A second read of what was written gives the same file.
  WriteAll(dir / "again.gso", written);
  std::unique_ptr<TOptions> again = CreateProgramOptions(omEditor, (dir / "again.gso").string());
  EXPECT_EQ(Written(*again, "again-out.gso"), written);

  // Without its engine the memory cannot be opened, and says why.
  if (auto e = testing_tools::ExpectThrows<TmException>([&] { memories.Items(0).Open(false, false); }, "opened")) {
    EXPECT_EQ(e->Message(), u"The database engine of the translation memory \"One\" is not available on this system");
  }
  EXPECT_FALSE(memories.IsCurrentOpen());

  // A file without memories clears the list read before.
  WriteAll(dir / "none.gso", XmlFile({"<options>", "  <tms/>", "</options>"}));
  options->FileName = (dir / "none.gso").string();
  options->Load();
  EXPECT_EQ(memories.Count(), 0);
  EXPECT_EQ(memories.SaveStatus, tsQAed);  // settings absent from the file stay
}

TEST_F(OptionsTest, SettingsDefaultsStatusesAndDirectories) {
  fs::create_directories(dir / "there");
  const std::string there = (dir / "there").string();
  WriteAll(dir / "in.gso", XmlFile({"<options>", "  <settings modifystatus=\"4\" loadstatus=\"tsQAed\">",
                                    "    <dirs>", "      <item>" + there + "</item>",
                                    "      <item>" + (dir / "gone").string() + "</item>", "    </dirs>",
                                    "  </settings>", "</options>"}));
  TOptions options;
  options.FileName = (dir / "in.gso").string();
  options.Load();
  EXPECT_EQ(options.Settings.TipIndex, -1);
  EXPECT_EQ(options.Settings.ModifyStatus, 4);
  EXPECT_EQ(options.Settings.LoadStatus, 4);
  EXPECT_EQ(options.Settings.Directories, std::vector<std::string>{there});  // the missing folder is dropped

  // Only the first 40 of 50 directories are written.
  options.Settings.Directories.assign(50, there);
  std::string written = Written(options);
  size_t items = 0;
  for (size_t p = written.find("<item>"); p != std::string::npos; p = written.find("<item>", p + 1)) ++items;
  EXPECT_EQ(items, 40u);
}

TEST_F(OptionsTest, RecentDirectoriesFallBackToTheProgramFolderOnlyAfterAFileWasRead) {
  TOptions none;
  none.ProgramFolder = "/opt/glossant";
  none.FileName = (dir / "missing.gso").string();
  none.Load();
  EXPECT_TRUE(none.Settings.Directories.empty());

  WriteAll(dir / "in.gso", XmlFile({"<options>", "  <settings/>", "</options>"}));
  TOptions read;
  read.ProgramFolder = "/opt/glossant";
  read.FileName = (dir / "in.gso").string();
  read.Load();
  EXPECT_EQ(read.Settings.Directories, std::vector<std::string>{"/opt/glossant"});
}

TEST_F(OptionsTest, FilesThatAreNoOptionsChangeNothing) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"not xml", "hint=0\n"},
      {"other root", XmlFile({"<document>", "  <settings hint=\"0\"/>", "</document>"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(dir / "in.gso", c.bytes);
    TOptions options;
    options.FileName = (dir / "in.gso").string();
    options.Load();
    EXPECT_TRUE(options.Settings.Hint);
    EXPECT_TRUE(options.Settings.Directories.empty());
  }
}

TEST_F(OptionsTest, ConsoleBuilderReadsTheEditorsFileAndNeverWritesIt) {
  TOptions fresh(omConsole);
  EXPECT_EQ(fresh.Languages.Languages, (std::vector<WideString>{u"en", u"fi"}));

  const std::string file = OptionsFileName("glossant");
  EXPECT_EQ(file, (dir / "config" / "glossant" / "glossant.gso").string());
  const std::string text = XmlFile({"<options>", "  <languages native=\"de\"/>", "</options>"});
  WriteAll(file, text);
  std::unique_ptr<TOptions> console = CreateProgramOptions(omConsole, file);
  EXPECT_EQ(console->Languages.Native, u"de");
  EXPECT_TRUE(console->Languages.Languages.empty());  // the file's empty list replaces "en", "fi"
  console->Settings.Hint = false;
  EXPECT_FALSE(console->Save());
  EXPECT_EQ(testing_tools::ReadFileBytes(file), text);
}

TEST_F(OptionsTest, EditorFileFallsBackToTheProgramFolderForReading) {
  WriteAll(dir / "bin" / "glossant.gso", XmlFile({"<options/>"}));
  EXPECT_EQ(OptionsFileName("glossant", (dir / "bin").string()), (dir / "bin" / "glossant.gso").string());
  WriteAll(dir / "config" / "glossant" / "glossant.gso", XmlFile({"<options/>"}));
  EXPECT_EQ(OptionsFileName("glossant", (dir / "bin").string()),
            (dir / "config" / "glossant" / "glossant.gso").string());
}

TEST_F(OptionsTest, FailedSaveReportsAndKeepsWhatWasThere) {
  // A folder where the file should be: the temporary file cannot replace it.
  WriteAll(dir / "x.gso" / "keep", "old");
  TOptions options;
  options.FileName = (dir / "x.gso").string();
  std::vector<WideString> errors;
  options.OnError = [&](const WideString& m) { errors.push_back(m); };
  EXPECT_FALSE(options.Save());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], Utf8ToWide("Saving the file \"" + options.FileName + "\" failed!"));
  EXPECT_EQ(testing_tools::ReadFileBytes(dir / "x.gso" / "keep"), "old");
  for (const auto& entry : fs::directory_iterator(dir)) EXPECT_EQ(entry.path().filename(), "x.gso");
}

TEST(OptionsProjects, AddRecentMovesToTheFrontAndKeepsSixteen) {
  TProjectsOptions projects;
  projects.AddRecent("/p/A.gpr");
  projects.AddRecent("/p/b.gpr");
  projects.AddRecent("/P/a.GPR");
  EXPECT_EQ(projects.Recent, (std::vector<std::string>{"/P/a.GPR", "/p/b.gpr"}));
  EXPECT_TRUE(projects.Active);
  for (int i = 0; i < 14; ++i) projects.AddRecent("/q/" + std::to_string(i));
  EXPECT_EQ(projects.Count(), 16);
  EXPECT_EQ(projects.Recent.back(), "/p/b.gpr");
  projects.AddRecent("/q/new");  // the 17th distinct path
  EXPECT_EQ(projects.Count(), 16);
  EXPECT_EQ(projects.Recent.back(), "/P/a.GPR");  // the oldest, "/p/b.gpr", was dropped
  projects.RemoveRecent("/Q/NEW");
  EXPECT_EQ(projects.GetProject(0), "/q/13");
}

TEST(OptionsVersion, ParseVersion) {
  struct Case {
    const char16_t* text;
    int major, minor, build;
  };
  const Case cases[] = {{u"6.2.17", 6, 2, 17}, {u"5.1", 5, 1, 0}, {u"x.3.y", 0, 3, 0}, {u"", 0, 0, 0}};
  for (const Case& c : cases) {
    TVersionNumbers v = ParseVersion(c.text);
    EXPECT_EQ(v.major, c.major);
    EXPECT_EQ(v.minor, c.minor);
    EXPECT_EQ(v.build, c.build);
  }
  EXPECT_EQ(TOptions::GetVersion(), u"6.2.17");
}

TEST(OptionsRad, PlatformNumbersAndWindowsDefaults) {
  TOptions options(omConsole);
  EXPECT_EQ(options.GetRadOptions(1), &options.Vcl);
  EXPECT_EQ(options.GetRadOptions(4 | static_cast<int>(0x80000000u)), &options.Windows);
  EXPECT_EQ(options.GetRadOptions(2), &options.Net);
  EXPECT_EQ(options.GetRadOptions(3), &options.Vb);
  // The XLIFF section is a mapping section only once its class is registered.
  EXPECT_EQ(options.GetRadOptions(5), dynamic_cast<TRadOptions*>(options.Xliff.get()));
  EXPECT_EQ(options.GetRadOptions(6), nullptr);
  int groupBoxes = 0;
  for (const auto& m : WindowsDefaultKeywordMappings())
    if (std::string(m.className) == "TRadGroupBox") ++groupBoxes;
  EXPECT_EQ(groupBoxes, 2);
  EXPECT_EQ(WindowsDefaultKeywordMappings().size(), 11u);
}

// --- sections read from single elements ---------------------------------------------

template <class T>
T ReadSection(const std::string& element) {
  TGsXmlFile xml;
  EXPECT_TRUE(xml.LoadFromString(XmlFile({element})));
  T section;
  section.LoadFromTag(xml.Root);
  return section;
}

template <class T>
std::string WriteSection(const T& section) {
  TGsXmlFile xml;
  std::ostringstream out;
  xml.SetWriteBom(false);
  xml.WriteEncoding = false;
  xml.BeginWriteStream(out);
  section.WriteToXml(xml);
  xml.EndWrite();
  std::string text = out.str();
  return text.substr(text.find("?>\r\n") + 4);
}

TEST(OptionsDatabase, TypeAsNumberOrName) {
  EXPECT_EQ(ReadSection<TDatabaseOptions>("<database databasetype=\"3\"/>").DatabaseType, odtMySql323);
  EXPECT_EQ(ReadSection<TDatabaseOptions>("<database databasetype=\"dtMySql323\"/>").DatabaseType, odtMySql323);
  EXPECT_EQ(ReadSection<TDatabaseOptions>("<database/>").DatabaseType, odtDbisam);
  EXPECT_EQ(ReadSection<TDatabaseOptions>("<database databasetype=\"dtNone\"/>").DatabaseType, odtDbisam);
  TDatabaseOptions options;
  EXPECT_EQ(WriteSection(options), "<database/>\r\n");
  options.DatabaseType = odtOracle;
  EXPECT_EQ(WriteSection(options), "<database databasetype=\"4\"/>\r\n");
}

TEST(OptionsImport, DefaultsFlagsAndUpgradeSettings) {
  EXPECT_EQ(WriteSection(TImportOptions()), "<import/>\r\n");
  TImportOptions off = ReadSection<TImportOptions>("<import notempty=\"0\"/>");
  EXPECT_FALSE(off.Flags.Has(ifNotEmpty));
  EXPECT_TRUE(off.Flags.Has(ifDiffers));
  TImportOptions numbers = ReadSection<TImportOptions>("<import method=\"2\" translationstatus=\"3\"/>");
  EXPECT_EQ(numbers.Method, imContextFirstThenValue);
  EXPECT_EQ(numbers.TranslationStatus, 3);
  TImportOptions upgrade = TImportOptions::ForUpgrade();
  EXPECT_EQ(WriteSection(upgrade),
            "<import method=\"imContextFirstThenValue\" overwrite=\"ioAlways\" differs=\"0\" upgrade=\"1\"/>\r\n");
  EXPECT_EQ(ImportOverwriteName(ioGreaterStatus), u"If the import status is greater than the current status");
}

TEST(OptionsImport, EntriesAndLanguages) {
  TImportData entry(3);
  ASSERT_EQ(entry.Count(), 3);
  EXPECT_TRUE(entry.GetTranslation(2).Text.empty());
  EXPECT_EQ(entry.GetTranslation(2).Status, 0);

  TImportDatas datas;
  TImportData* first = datas.Add(std::make_unique<TImportData>(1));
  first->Native = u"Open";
  datas.Add(std::make_unique<TImportData>(1))->Native = u"Open";
  EXPECT_EQ(datas.FindByNative(u"Open"), first);
  EXPECT_EQ(datas.FindByNative(u"open"), nullptr);

  TImportLanguages languages;
  languages.Add(nullptr, u"de_AT");
  languages.AddColumn(nullptr, u"fr", 4);
  EXPECT_EQ(languages.IndexOfLanguage(u"de_DE"), -1);
  EXPECT_EQ(languages.IndexOfLanguage(u"fr"), 1);
  EXPECT_TRUE(languages.GetItem(1).HasColumn);
  EXPECT_EQ(languages.GetNativeLanguage(u"en"), u"en");
}

}  // namespace
}  // namespace gs
