// The example project localized by the built gsbuild, as scripts/demo does
// it: a source file is added to a project whose C file is already
// translated into German and French, scanned, given the translations of the
// texts it shares with the C file, and built for both languages. A second
// scan of the unchanged files leaves the project as it is.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tools/test_files.h"
#include "tools/pe_fixture_builder.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

class GsbuildSourceEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_tools::MakeUniqueTestDir("gsbuild-source-e2e");
    fs::copy(fs::path(GS_SOURCE_DIR) / "examples" / "demo", dir_, fs::copy_options::recursive);
    ::setenv("XDG_CONFIG_HOME", (dir_ / ".config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (dir_ / ".state").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  TProcessResult Gsbuild(const std::vector<std::string>& args) {
    return ExecuteProcess(GSBUILD_PATH, args, dir_.string(), rpWait, true);
  }
  std::string Read(const std::string& name) const { return testing_tools::ReadFileBytes(dir_ / name); }

  fs::path dir_;
};

TEST_F(GsbuildSourceEndToEnd, AddScanTranslateDuplicatesAndBuildTwoLanguages) {
  TProcessResult run = Gsbuild({"add", "src/greeter.js", "translate", "-dup", "build", "Demo.gpr"});
  ASSERT_TRUE(run.started);
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput;
  EXPECT_NE(run.standardOutput.find("Saving the project ... "), std::string::npos) << run.standardOutput;

  // Preset 0 of the localized names: a folder per language beside the file.
  const std::string js = Read("src/greeter.js");
  const std::string de = Read("src/de/greeter.js");
  const std::string fr = Read("src/fr/greeter.js");
  auto replaced = [](std::string text, const std::vector<std::pair<std::string, std::string>>& pairs) {
    for (const auto& [from, to] : pairs) {
      const std::size_t at = text.find(from);
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
  };
  // Only the shared texts change; the untranslated one keeps its native text
  // and the code between the literals is byte-identical.
  EXPECT_EQ(de, replaced(js, {{"\"Welcome\"", "\"Willkommen\""}, {"\"Hello, \"", "\"Hallo, \""}, {"\"world\"", "\"Welt\""}}));
  EXPECT_EQ(fr, replaced(js, {{"\"Welcome\"", "\"Bienvenue\""}, {"\"Hello, \"", "\"Bonjour, \""}, {"\"world\"", "\"monde\""}}));
  EXPECT_NE(Read("src/de/hello.c").find("\"Auf Wiedersehen\""), std::string::npos);
  EXPECT_NE(Read("src/fr/hello.c").find("\"Au revoir\""), std::string::npos);

  if (testing_tools::HaveTool("gcc")) {
    TProcessResult cc = ExecuteProcess("gcc", {"-fsyntax-only", "src/de/hello.c"}, dir_.string(), rpWait, true);
    EXPECT_EQ(cc.exitCode, 0) << cc.standardError;
  }
  if (testing_tools::HaveTool("node")) {
    TProcessResult node = ExecuteProcess("node", {"--check", "src/fr/greeter.js"}, dir_.string(), rpWait, true);
    EXPECT_EQ(node.exitCode, 0) << node.standardError;
  }

  // The project now holds both targets; scanning the unchanged files again
  // changes nothing and saves nothing.
  const std::string project = Read("Demo.gpr");
  EXPECT_NE(project.find("filename=\"src/greeter.js\""), std::string::npos);
  TProcessResult rescan = Gsbuild({"scan", "Demo.gpr"});
  ASSERT_EQ(rescan.exitCode, 0) << rescan.standardOutput;
  EXPECT_EQ(rescan.standardOutput.find("Saving the project"), std::string::npos) << rescan.standardOutput;
  EXPECT_EQ(rescan.standardOutput.find("Changed items"), std::string::npos) << rescan.standardOutput;
  EXPECT_EQ(rescan.standardOutput.find("Unused items"), std::string::npos) << rescan.standardOutput;
  EXPECT_EQ(Read("Demo.gpr"), project);
}

TEST_F(GsbuildSourceEndToEnd, AFileOfNoKnownKindFailsTheRun) {
  std::error_code ec;
  fs::copy_file(dir_ / "Demo.gpr", dir_ / "before.gpr", ec);
  { std::FILE* f = std::fopen((dir_ / "notes.xyz").c_str(), "w"); std::fputs("x", f); std::fclose(f); }
  TProcessResult run = Gsbuild({"add", "notes.xyz", "Demo.gpr"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.standardError.find("Could not detect the target type of"), std::string::npos) << run.standardError;
  EXPECT_EQ(Read("Demo.gpr"), Read("before.gpr"));
}

}  // namespace
}  // namespace gs
