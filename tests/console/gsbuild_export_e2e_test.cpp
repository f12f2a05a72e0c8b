// Export and exchange through the built gsbuild: a self-installing package
// made by a copy of the program that has a setup program (a mingw-w64 stub)
// and the program files beside it, and a plain package taken back in by the
// expander.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "exchange/package/package_exchanger.h"
#include "exchange/package/package_expander.h"
#include "exchange/package/package_zip.h"
#include "platform/process.h"
#include "targets/windows/resources/pe_resources.h"
#include "tools/pe_fixture_builder.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

class GsbuildExchangeEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_tools::MakeUniqueTestDir("gsbuild-exchange-e2e");
    fs::copy(fs::path(GS_SOURCE_DIR) / "tests" / "console" / "cases" / "export_tmx" / "inputs" / "P.gpr", dir_ / "P.gpr");
    ::setenv("XDG_CONFIG_HOME", (dir_ / ".config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (dir_ / ".state").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  TProcessResult Gsbuild(const std::vector<std::string>& args, const std::string& exe = GSBUILD_PATH) {
    return ExecuteProcess(exe, args, dir_.string(), rpWait, true);
  }
  static std::string Archive(const PeModule& module, const char16_t* name) {
    const PeResource* r = module.Find(TWinResourcePointer::FromName(kPackageResourceType),
                                      TWinResourcePointer::FromName(name), 0);
    return r ? std::string(reinterpret_cast<const char*>(r->data.data()), r->data.size()) : std::string();
  }
  static std::vector<std::string> Names(const std::string& archive) {
    TZipArchiveReader reader(archive);
    std::vector<std::string> names;
    for (const auto& e : reader.Entries()) names.push_back(e.Name);
    return names;
  }

  fs::path dir_;
};

TEST_F(GsbuildExchangeEndToEnd, PlainPackageOfOneLanguageExpandsToThatLanguage) {
  const std::string project = testing_tools::ReadFileBytes(dir_ / "P.gpr");
  TProcessResult run = Gsbuild({"exc", "pkg/Fr.gpk", "-lang:fr", "-name:Fr", "-des:For Anne", "P.gpr"});
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput << run.standardError;
  EXPECT_EQ(testing_tools::ReadFileBytes(dir_ / "P.gpr"), project);
  const std::string package = (dir_ / "pkg" / "Fr.gpk").string();
  EXPECT_EQ(Names(testing_tools::ReadFileBytes(package)), std::vector<std::string>{"Fr.gpr"});
  const std::string expanded = ExpandPackage(package);
  ASSERT_EQ(expanded, (dir_ / "pkg" / "Fr.gpr").string());
  const std::string copy = testing_tools::ReadFileBytes(expanded);
  EXPECT_NE(copy.find("exchanged=\"1\""), std::string::npos);
  EXPECT_NE(copy.find("Au revoir"), std::string::npos);
  EXPECT_EQ(copy.find("Auf Wiedersehen"), std::string::npos);
  EXPECT_EQ(copy.find("<lang id=\"de\""), std::string::npos);
}

TEST_F(GsbuildExchangeEndToEnd, SelfInstallingPackageCarriesTheProgramFilesAndTheManualUnlessAsked) {
  using namespace testing_tools;
  const std::string missing = Missing(PeArch::kX86);
  if (!missing.empty()) GTEST_SKIP() << missing;
  // An installation: bin/ with the program, the setup program and the
  // uninstaller; the root with the program files the package carries.
  const fs::path bin = dir_ / "install" / "bin";
  fs::create_directories(bin);
  fs::copy_file(GSBUILD_PATH, bin / "gsbuild");
  fs::permissions(bin / "gsbuild", fs::perms::owner_all, fs::perm_options::add);
  WriteText(bin / "setup.c", "int main(void) { return 0; }\n");
  std::string error;
  ASSERT_TRUE(RunTool(MingwPrefix(PeArch::kX86) + "gcc", {"-o", "GsSetup.exe", "setup.c"}, bin.string(), error))
      << error;
  WriteText(bin / "GsUninstall.exe", "uninstaller");
  WriteText(dir_ / "install" / "Glossant.exe", "program");
  WriteText(dir_ / "install" / "Glossant.pdf", "manual");

  const std::string exe = (bin / "gsbuild").string();
  TProcessResult run = Gsbuild({"exc", "Setup.EXE", "-name:P", "P.gpr"}, exe);
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput << run.standardError;
  auto module = PeModule::LoadFromFile((dir_ / "Setup.EXE").string());
  EXPECT_EQ(Names(Archive(*module, kPackageApplicationResource)),
            (std::vector<std::string>{"Glossant.exe", "Glossant.pdf"}));
  EXPECT_EQ(Names(Archive(*module, kPackageUninstallResource)), std::vector<std::string>{"GsUninstall.exe"});
  EXPECT_EQ(Names(Archive(*module, kPackageArchiveResource)), std::vector<std::string>{"Setup.gpr"});
  EXPECT_FALSE(Archive(*module, kPackageInfoResource).empty());

  run = Gsbuild({"exc", "NoManual.exe", "-nomanual", "P.gpr"}, exe);
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput << run.standardError;
  module = PeModule::LoadFromFile((dir_ / "NoManual.exe").string());
  EXPECT_EQ(Names(Archive(*module, kPackageApplicationResource)), std::vector<std::string>{"Glossant.exe"});
  EXPECT_TRUE(Archive(*module, kPackageArchiveResource).empty());
  EXPECT_TRUE(Archive(*module, kPackageInfoResource).empty());
}

}  // namespace
}  // namespace gs
