// `gsbuild translate -mt` through the built program: a copy of it in an
// installation folder whose library folder holds (or lacks) the stand-in of
// the machine-translation engine, with the editor's options naming the
// translator.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

const char kMtProject[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<document name=\"All\" class=\"TDocument\" version=\"6.2.17\">\n"
    "  <lang id=\"de\"/>\n"
    "  <lang id=\"fr\"/>\n"
    "  <target name=\"src/menu.c\" class=\"TSourceTarget\" status=\"0\" filename=\"src/menu.c\" native=\"en_US\">\n"
    "    <segments>\n"
    "      <row name=\"&amp;Open...\" status=\"2\">\n"
    "        <native>&amp;Open...</native>\n"
    "      </row>\n"
    "      <row name=\"Nothing\" status=\"2\">\n"
    "        <native>Nothing</native>\n"
    "      </row>\n"
    "      <row name=\"Welcome\" status=\"2\">\n"
    "        <native>Welcome</native>\n"
    "        <lang id=\"de\" status=\"3\">Willkommen</lang>\n"
    "      </row>\n"
    "      <segment code=\"x\"/>\n"
    "    </segments>\n"
    "  </target>\n"
    "</document>\n";

class GsbuildMachineTranslation : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::absolute(testing_tools::MakeUniqueTestDir("gsbuild-mt-e2e"));
    bin_ = dir_ / "install" / "bin";
    lib_ = dir_ / "install" / "lib" / "glossant";
    fs::create_directories(bin_);
    fs::create_directories(lib_);
    fs::create_directories(dir_ / "work" / "src");
    fs::copy_file(GSBUILD_PATH, bin_ / "gsbuild");
    fs::permissions(bin_ / "gsbuild", fs::perms::owner_all, fs::perm_options::add);
    Write(dir_ / "work" / "P.gpr", kMtProject);
    Write(dir_ / "work" / "src" / "menu.c", "x");
    ::setenv("XDG_CONFIG_HOME", (dir_ / ".config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (dir_ / ".state").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  void WriteOptions(const std::string& mts) {
    Write(dir_ / ".config" / "glossant" / "glossant.gso",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<options version=\"6.2.17\">\n" + mts + "\n</options>\n");
  }
  void InstallEngine(mode_t mode) {
    fs::copy_file(std::string(GS_MT_STANDIN_DIR) + "/mt_ptapi_standin.so", lib_ / "libptapi.so");
    ::chmod((lib_ / "libptapi.so").c_str(), mode);
  }
  TProcessResult Gsbuild(const std::vector<std::string>& args) {
    return ExecuteProcess((bin_ / "gsbuild").string(), args, (dir_ / "work").string(), rpWait, true);
  }
  std::string Project() const { return testing_tools::ReadFileBytes(dir_ / "work" / "P.gpr"); }
  static bool HasLine(const std::string& output, const std::string& line) {
    return ("\n" + output).find("\n" + line + "\n") != std::string::npos;
  }

  fs::path dir_, bin_, lib_;
};

TEST_F(GsbuildMachineTranslation, TheEngineFillsTheUntranslatedRowsOfItsPairAndTheRunCountsThem) {
  WriteOptions("  <mts>\n    <item name=\"TPtMachineTranslator\"/>\n  </mts>");
  InstallEngine(0755);
  const TProcessResult run = Gsbuild({"translate", "-mt", "P.gpr"});
  EXPECT_EQ(run.exitCode, 0) << run.standardOutput << run.standardError;
  EXPECT_TRUE(HasLine(run.standardOutput, "1 translations")) << run.standardOutput;
  const std::string project = Project();
  EXPECT_NE(project.find("<lang id=\"de\" status=\"1\">&amp;\xC3\x96" "ffnen...</lang>"), std::string::npos)
      << project;
  EXPECT_NE(project.find("<lang id=\"de\" status=\"3\">Willkommen</lang>"), std::string::npos) << project;
  // English to French is no direction of the engine: nothing else changes.
  EXPECT_EQ(project.find("<lang id=\"fr\" status"), std::string::npos) << project;
}

TEST_F(GsbuildMachineTranslation, WithoutTheEngineTheRunSaysNoTranslatorIsDefined) {
  for (const std::string& mts : {std::string("  <mts/>"), std::string("  <mts>\n    <item name=\"TPtMachineTranslator\"/>\n  </mts>")}) {
    SCOPED_TRACE(mts);
    WriteOptions(mts);
    const TProcessResult run = Gsbuild({"translate", "-mt", "P.gpr"});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(HasLine(run.standardOutput, "No machine translator defined. Open Glossant and add a machine translator"))
        << run.standardOutput;
    EXPECT_EQ(Project(), kMtProject);
  }
}

TEST_F(GsbuildMachineTranslation, AnEngineLibraryOthersMayWriteIsRefusedAndNothingIsTranslated) {
  WriteOptions("  <mts>\n    <item name=\"TPtMachineTranslator\"/>\n  </mts>");
  InstallEngine(0777);
  const TProcessResult run = Gsbuild({"translate", "-mt", "P.gpr"});
  // An error: on standard error alone, and the run fails.
  EXPECT_NE(run.standardError.find("is refused: it can be written by its group or by other users"), std::string::npos)
      << run.standardError;
  EXPECT_EQ(run.standardOutput.find("is refused"), std::string::npos) << run.standardOutput;
  EXPECT_NE(run.exitCode, 0);
  EXPECT_EQ(Project(), kMtProject);
}

}  // namespace
}  // namespace gs
