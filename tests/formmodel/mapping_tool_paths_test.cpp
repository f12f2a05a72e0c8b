// The outside tools of the .NET, Visual Basic and MobileVB platforms, found
// through a registry store and the folders it names.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "project/options/options.h"
#include "project/options/rad_options.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

class ToolPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("tool-paths-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // An empty file at the path below the test folder; its full path.
  std::string Touch(const std::string& relative) {
    const fs::path path = dir / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "MZ";
    return path.string();
  }
  std::string Folder(const std::string& relative) {
    fs::create_directories(dir / relative);
    return (dir / relative).string();
  }
  void SetValue(TRootKey root, const std::string& key, const std::string& name, const std::string& value) {
    TRegistry registry(store);
    registry.SetRootKey(root);
    ASSERT_TRUE(registry.OpenKey(key, true));
    registry.WriteString(name, value);
  }

  fs::path dir;
  TMemoryRegistryStore store;
};

TEST_F(ToolPathsTest, TheAssemblyLinkerOfTheNewestFramework) {
  const std::string framework = Folder("Framework");
  SetValue(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Microsoft\\.NETFramework", "InstallRoot", framework);
  Touch("Framework/v1.0.3705/AL.exe");
  const std::string v11 = Touch("Framework/v1.1.4322/AL.exe");
  Folder("Framework/v3.5");                 // no linker in it
  Touch("Framework/vNext/AL.exe");          // not a number: version 0
  TNetOptions options;
  options.DetectToolPaths(store);
  EXPECT_EQ(options.AlPath, v11);

  const std::string v20 = Touch("Framework/v2.0.50727/AL.exe");
  options.AlPath.clear();
  options.DetectToolPaths(store);
  EXPECT_EQ(options.AlPath, v20);

  // A stored path that still exists stays; a missing one is replaced.
  options.AlPath = v11;
  options.DetectToolPaths(store);
  EXPECT_EQ(options.AlPath, v11);
  options.AlPath = (dir / "gone" / "AL.exe").string();
  options.DetectToolPaths(store);
  EXPECT_EQ(options.AlPath, v20);
}

TEST_F(ToolPathsTest, WithoutTheFrameworkKeyTheWindowsFolderIsSearched) {
  // Written as Windows writes it: backslashes and a final separator.
  std::string windows = Folder("WINDOWS") + "\\";
  SetValue(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "SystemRoot", windows);
  const std::string linker = Touch("WINDOWS/Microsoft.NET/Framework/v1.1.4322/AL.exe");
  TNetOptions options;
  options.DetectToolPaths(store);
  EXPECT_EQ(options.AlPath, linker);

  // Nothing at all to go by: every path stays empty, without a message.
  TMemoryRegistryStore empty;
  TNetOptions none;
  none.DetectToolPaths(empty);
  EXPECT_EQ(none.AlPath, "");
  EXPECT_EQ(none.ResGenPath, "");
  EXPECT_EQ(none.CfResGenPath, "");
}

TEST_F(ToolPathsTest, TheResourceGeneratorsOfTheNewestSdks) {
  const std::string key = "\\SOFTWARE\\Microsoft\\.NETFramework";
  SetValue(HKEY_LOCAL_MACHINE, key, "sdkInstallRoot", Folder("sdk10"));
  SetValue(HKEY_LOCAL_MACHINE, key, "sdkInstallRootv1.1", Folder("sdk11"));
  SetValue(HKEY_LOCAL_MACHINE, key, "sdkInstallRootv2.0", Folder("sdk20"));  // no ResGen.exe
  SetValue(HKEY_LOCAL_MACHINE, key, "SDKINSTALLROOTV9.0", Folder("sdk90"));  // another letter case
  Touch("sdk10/Bin/ResGen.exe");
  const std::string v11 = Touch("sdk11/Bin/ResGen.exe");
  Touch("sdk90/Bin/ResGen.exe");

  const std::string compact = "\\SOFTWARE\\Microsoft\\.NETCompactFramework";
  SetValue(HKEY_LOCAL_MACHINE, compact, "sdkInstallRootv2.0", Folder("cf"));
  Touch("cf/v1.0/Bin/CfResGen.exe");
  const std::string cf20 = Touch("cf/v2.0/Bin/CfResGen.exe");
  Touch("cf/x9.0/Bin/CfResGen.exe");  // not a version folder
  Folder("cf/v3.5");

  TNetOptions options;
  options.DetectToolPaths(store);
  EXPECT_EQ(options.ResGenPath, v11);
  EXPECT_EQ(options.CfResGenPath, cf20);

  // A value name of sdkInstallRoot alone counts as version 1.
  TMemoryRegistryStore single;
  TRegistry registry(single);
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey(key, true));
  registry.WriteString("sdkInstallRoot", (dir / "sdk10").string());
  registry.WriteString("sdkInstallRootv0.9", (dir / "sdk11").string());
  TNetOptions older;
  older.DetectToolPaths(single);
  EXPECT_EQ(older.ResGenPath, (dir / "sdk10" / "Bin" / "ResGen.exe").string());
}

TEST_F(ToolPathsTest, TheVisualBasicIdeCommandWithoutItsArgument) {
  struct Case {
    const char* command;
    const char* expected;
  };
  const Case cases[] = {
      {"\"C:\\VB98\\VB6.EXE\" \"%1\"", "\"C:\\VB98\\VB6.EXE\""},
      {"C:\\VB98\\VB6.EXE %1", "C:\\VB98\\VB6.EXE"},
      {"C:\\VB98\\VB6.EXE  \t", "C:\\VB98\\VB6.EXE"},
      {"%1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TMemoryRegistryStore registry;
    TRegistry writer(registry);
    writer.SetRootKey(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(writer.OpenKey("\\Applications\\vb6.exe\\shell\\open\\command", true));
    writer.WriteString("", c.command);
    TVbOptions options;
    options.DetectToolPaths(registry);
    EXPECT_EQ(options.VbPath, c.expected);
    EXPECT_EQ(options.EvbPath, "");
  }
  TVbOptions none;
  none.DetectToolPaths(store);
  EXPECT_EQ(none.VbPath, "");
}

TEST_F(ToolPathsTest, TheMobileVbCompiler) {
  SetValue(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\AppForge", "ROOTDIR", Folder("AppForge"));
  TMobileVbOptions options;
  options.DetectToolPaths(store);
  EXPECT_EQ(options.CompilerPath, "");  // the toolkit folder holds no compiler
  const std::string compiler = Touch("AppForge/VB Toolkit/bin/afvbc.exe");
  options.DetectToolPaths(store);
  EXPECT_EQ(options.CompilerPath, compiler);
}

// What the options file stores wins over what was found; a file without a
// path keeps the found one, except the MobileVB compiler, which a file
// without it empties.
TEST_F(ToolPathsTest, StoredPathsTakePrecedence) {
  SetValue(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Microsoft\\.NETFramework", "InstallRoot", Folder("Framework"));
  const std::string linker = Touch("Framework/v1.1.4322/AL.exe");
  SetValue(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\AppForge", "ROOTDIR", Folder("AppForge"));
  Touch("AppForge/VB Toolkit/bin/afvbc.exe");
  SetDefaultRegistryStore(&store);

  struct Case {
    const char* net;
    std::string expectedAl;
  };
  const Case cases[] = {
      {"<net al=\"/gone/AL.exe\"/>", "/gone/AL.exe"},
      {"<net/>", linker},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.net);
    const std::string file = (dir / "options.gso").string();
    std::ofstream(file) << "<options version=\"6.2.17\">" << c.net << "<mobilevb/></options>";
    std::unique_ptr<TOptions> options = CreateProgramOptions(omConsole, file);
    EXPECT_EQ(options->Net.AlPath, c.expectedAl);
    EXPECT_EQ(options->MobileVb.CompilerPath, "");
  }
  SetDefaultRegistryStore(nullptr);
}

}  // namespace
}  // namespace gs::testing
