// `gsbuild translate` from a translation memory: a memory seeded here and
// named by the options file fills the project's empty translations; a
// memory that cannot be opened ends the run with its reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/bridge/engine_memory.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Only the first match is replaced. A missing pattern records a non-fatal failure that names it
// and hands the text back unchanged, so a changed input project shows up here and not as a
// puzzling count later.
std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Two processes work on one folder: Seed fills the memory inside the test process, while Gsbuild
// starts the built program, which inherits the XDG variables set here. They meet only through the
// files under dir_, so everything written for a run must be closed before Gsbuild is called.
class GsbuildTranslateFromMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    dir_ = testing_tools::MakeUniqueTestDir("gsbuild-translate-e2e");
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    // The greeter project without the German "Welcome" and "world".
    std::string project = testing_tools::ReadFileBytes(fs::path(GS_SOURCE_DIR) / "tests" / "console" / "cases" /
                                                       "export_tmx" / "inputs" / "P.gpr");
    // The whole element goes, not just its text, so the row is left with no German translation at
    // all. The pattern must match the stored project byte for byte, status attribute included.
    project = ReplaceOnce(project, "<lang id=\"de\" status=\"3\">Willkommen</lang>", "");
    project = ReplaceOnce(project, "<lang id=\"de\" status=\"3\">Welt</lang>", "");
    std::ofstream(dir_ / "P.gpr", std::ios::binary) << project;
  }
  void TearDown() override {
    // The registered pointer refers to a member of this fixture, so it is cleared before ui_ is
    // destroyed.
    SetUserInterface(nullptr);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The folder is put into the attribute without escaping, so it must hold no characters special
  // to XML. The item name is the one the run prints in its log.
  void WriteOptions(const fs::path& memoryFolder) {
    fs::create_directories(dir_ / "config" / "glossant");
    // The temporary stream closes at the end of the statement, so the options are complete on disk
    // before a run starts.
    std::ofstream(dir_ / "config" / "glossant" / "glossant.gso")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<options>\n<tms>\n<item name=\"Seeded\">"
           "<database type=\"DBISAM\" name=\"" << memoryFolder.string() << "\"/></item>\n</tms>\n</options>\n";
  }
  // The tests do not create the folder first, so the memory has to come into being through these
  // calls. The two pairs are exactly the German texts SetUp removed from the project.
  void Seed(const fs::path& memoryFolder) {
    auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(memoryFolder.string()), u"", u"", u"", u"",
                                            false);
    // The memory takes over the database object; db is empty after the move.
    TEngineTranslationMemory memory(std::move(db), tmoFuzzy, false);
    memory.Name = u"Seeded";
    memory.Open(true, false);
    memory.BeginDocument("seed.tmx", "en");
    EXPECT_TRUE(memory.AddTranslation(u"Welcome", "en_US", tsQAed, "de", u"Willkommen"));
    EXPECT_TRUE(memory.AddTranslation(u"world", "en_US", tsQAed, "de", u"Welt"));
    memory.EndDocument();
    // Closed before the function returns, so that the separate gsbuild process finds a finished
    // file.
    memory.Close();
  }
  TProcessResult Gsbuild(const std::vector<std::string>& args) {
    return ExecuteProcess(GSBUILD_PATH, args, dir_.string(), rpWait, true);
  }

  TScriptedUserInterface ui_;
  fs::path dir_;
};

TEST_F(GsbuildTranslateFromMemory, FillsTheNativesTheMemoryKnowsAndLogsTheCount) {
  Seed(dir_ / "memory");
  WriteOptions(dir_ / "memory");
  const TProcessResult run = Gsbuild({"translate", "P.gpr"});
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput << run.standardError;
  EXPECT_NE(run.standardOutput.find("Translate using translation memory: Seeded"), std::string::npos)
      << run.standardOutput;
  // The line breaks on both sides pin the whole line: without them "12 translations" would match
  // as well. Two is the number of elements SetUp removed.
  EXPECT_NE(run.standardOutput.find("\n2 translations\n"), std::string::npos) << run.standardOutput;
  const std::string project = testing_tools::ReadFileBytes(dir_ / "P.gpr");
  EXPECT_NE(project.find(">Willkommen</lang>"), std::string::npos) << project;
  EXPECT_NE(project.find(">Welt</lang>"), std::string::npos) << project;
  EXPECT_NE(project.find("Auf Wiedersehen"), std::string::npos) << "translations the memory lacks stay";
  // The options file is the editor's: the console never writes it.
  EXPECT_EQ(testing_tools::ReadFileBytes(dir_ / "config" / "glossant" / "glossant.gso").find("default=\""),
            std::string::npos);
}

TEST_F(GsbuildTranslateFromMemory, AMissingMemoryEndsTheRunWithItsReason) {
  WriteOptions(dir_ / "nowhere");
  // The bytes are kept to show that the failed run has not saved the project, not even with equal
  // content in another layout.
  const std::string before = testing_tools::ReadFileBytes(dir_ / "P.gpr");
  const TProcessResult run = Gsbuild({"translate", "P.gpr"});
  EXPECT_NE(run.exitCode, 0) << run.standardOutput;
  EXPECT_FALSE(run.standardError.empty()) << run.standardOutput;
  EXPECT_EQ(testing_tools::ReadFileBytes(dir_ / "P.gpr"), before);
  EXPECT_FALSE(fs::exists(dir_ / "nowhere")) << "a configured memory is never made by a lookup run";
}

// Unlike the missing memory, the folder and the database file exist here, but the content is plain
// text that SQLite cannot read as a database.
TEST_F(GsbuildTranslateFromMemory, ABrokenMemoryEndsTheRunWithItsReason) {
  fs::create_directories(dir_ / "broken");
  std::ofstream(dir_ / "broken" / "glossant-tm.sqlite", std::ios::binary) << "this is no database at all";
  WriteOptions(dir_ / "broken");
  const TProcessResult run = Gsbuild({"translate", "P.gpr"});
  EXPECT_NE(run.exitCode, 0) << run.standardOutput;
  EXPECT_FALSE(run.standardError.empty()) << run.standardOutput;
}

// A memory damaged in the middle of its file: wherever the damage lies, a
// run that meets it (the engine reports the file malformed) fails with the
// engine's message, the whole way through the file.
TEST_F(GsbuildTranslateFromMemory, AMemoryDamagedInTheMiddleFailsTheRunWithTheEnginesMessage) {
  {
    auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide((dir_ / "memory").string()), u"", u"", u"",
                                            u"", false);
    TEngineTranslationMemory memory(std::move(db), tmoFuzzy, false);
    memory.Name = u"Seeded";
    memory.Open(true, false);
    memory.BeginDocument("seed.tmx", "en");
    memory.BeginBatch();
    // The filler only makes the file large enough to damage in many places; none of it matches a
    // text the project needs.
    for (int i = 0; i < 3000; ++i)
      memory.AddTranslation(u"Filler text number " + Utf8ToWide(std::to_string(i)), "en_US", tsQAed, "de",
                            u"Fülltext Nummer " + Utf8ToWide(std::to_string(i)));
    memory.EndBatch();
    EXPECT_TRUE(memory.AddTranslation(u"Welcome", "en_US", tsQAed, "de", u"Willkommen"));
    memory.EndDocument();
    memory.Close();
  }
  WriteOptions(dir_ / "memory");
  const fs::path file = dir_ / "memory" / "glossant-tm.sqlite";
  // Both files are kept in memory and written back in each round, so every run meets exactly one
  // damaged stretch and an untranslated project.
  const std::string intact = testing_tools::ReadFileBytes(file);
  const std::string project = testing_tools::ReadFileBytes(dir_ / "P.gpr");
  constexpr std::size_t kPage = 4096, kDamaged = 4 * kPage;
  ASSERT_GT(intact.size(), 64 * kPage);
  int malformed = 0;
  // Starts at byte 8192, leaving the first two pages and with them the SQLite header intact. Each
  // step moves on by the damaged 16384 bytes, so the stretches 8192, 24576, 40960 and so on touch
  // without overlapping. A file just over the required 262144 bytes gives 15 rounds.
  for (std::size_t at = 2 * kPage; at + kDamaged < intact.size(); at += kDamaged) {
    std::string damaged = intact;
    damaged.replace(at, kDamaged, kDamaged, '\x5A');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
    std::ofstream(dir_ / "P.gpr", std::ios::binary | std::ios::trunc) << project;
    const TProcessResult run = Gsbuild({"translate", "P.gpr"});
    // A run that never reads the damaged pages does not report them, so it says nothing about the
    // rule tested here and is passed over.
    if (run.standardError.find("database disk image is malformed") == std::string::npos) continue;
    ++malformed;
    EXPECT_NE(run.exitCode, 0) << "damage at page " << at / kPage << "\n" << run.standardOutput << run.standardError;
  }
  // Without this check the test would pass even if no round had ever met its damage.
  EXPECT_GT(malformed, 0);
}

}  // namespace
}  // namespace gs
