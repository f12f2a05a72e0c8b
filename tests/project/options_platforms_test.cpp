#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "foundation/language_tables.h"
#include "platform/registry_store.h"
#include "platform/unicode.h"
#include "project/options/options_palm.h"
#include "project/options/options_symbian.h"
#include "tools/event_waits.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& path, const std::string& bytes = "x") {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// What a started program (the testers are not waited for) writes into its
// pipe, once it closes it.
std::string WaitForWrite(const testing_tools::TTestFifo& pipe) { return pipe.ReadAll().value_or("(nothing written)"); }

class PlatformOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_tools::MakeUniqueTestDir("platforms-");
    SetDefaultRegistryStore(&registry);
    unsetenv("EPOCROOT");
    SymbianEnvironment() = TSymbianEnvironment();
    SymbianEnvironment().Roots = {(dir / "drive-c").string(), (dir / "drive-d").string()};
    fs::create_directories(dir / "drive-c");
    fs::create_directories(dir / "drive-d");
  }
  void TearDown() override {
    SetDefaultRegistryStore(nullptr);
    SetPalmEmulatorRegistryLookup(nullptr);
    SymbianEnvironment() = TSymbianEnvironment();
    unsetenv("EPOCROOT");
    fs::remove_all(dir);
  }

  // A program that writes its arguments, one a line, to a file.
  // A tester that writes its arguments, one a line, into the pipe args.
  fs::path RecordingProgram(const std::string& name) {
    fs::path exe = dir / name / "tester";
    fs::create_directories(exe.parent_path());
    args = std::make_unique<testing_tools::TTestFifo>(dir / name / "args");
    EXPECT_TRUE(args->Ok());
    Touch(exe, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + args->Path().string() + "'\n");
    chmod(exe.c_str(), 0755);
    return exe;
  }

  fs::path dir;
  std::unique_ptr<testing_tools::TTestFifo> args;
  TMemoryRegistryStore registry;
};

// --- Palm -----------------------------------------------------------------------------

TEST_F(PlatformOptionsTest, PalmFileForLanguage) {
  Touch(dir / "a.psf");
  Touch(dir / "b.psf");
  Touch(dir / "c.psf");
  const std::string a = (dir / "a.psf").string(), b = (dir / "b.psf").string(), c = (dir / "c.psf").string();
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, WideString>> entries;
    std::vector<std::pair<WideString, std::string>> expected;
  };
  const Case cases[] = {
      {"exact, two letters, default",
       {{a, u""}, {b, u"de"}, {c, u"de_CH"}},
       {{u"de_CH", c}, {u"de_DE", c}, {u"fr_FR", a}, {u"de", b}}},
      {"last entry of the two letters", {{a, u""}, {c, u"de_CH"}, {b, u"de"}}, {{u"de_DE", b}}},
      {"missing files are skipped",
       {{a, u""}, {(dir / "gone1.psf").string(), u"de"}, {(dir / "gone2.psf").string(), u"de_CH"}},
       {{u"de_CH", a}, {u"de_DE", a}, {u"ja", a}}},
      {"nothing", {{b, u"de"}}, {{u"fr", ""}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TPalmEmulator emulator;
    for (const auto& [file, language] : k.entries) emulator.AddFile(file, language);
    for (const auto& [code, file] : k.expected) EXPECT_EQ(emulator.FindFileForLanguage(code), file);
  }
}

TEST_F(PlatformOptionsTest, PalmTesterXmlKeepsOneEntryPerLanguage) {
  TGsXmlFile xml;
  ASSERT_TRUE(xml.LoadFromString(
      "<palm><emulator filename=\"/e\"><items><item lang=\"de\" filename=\"/1\"/>"
      "<item lang=\"DE\" filename=\"/2\"/></items></emulator><simulator/></palm>"));
  TPalmOptions palm;
  palm.LoadFromTag(xml.Root);
  ASSERT_EQ(palm.Emulator.Count(), 1);
  EXPECT_EQ(palm.Emulator.GetItem(0).File, "/1");
  EXPECT_TRUE(palm.Emulator.Close);
  // An untouched simulator setting is not written.
  EXPECT_TRUE(palm.Simulator.IsEqual(TPalmSimulator()));
}

TEST_F(PlatformOptionsTest, PalmEmulatorStartsWithTheArgumentVector) {
  fs::path exe = RecordingProgram("pose");
  Touch(dir / "de.psf");
  TPalmEmulator emulator;
  emulator.Executable = exe.string();
  emulator.AddFile((dir / "de.psf").string(), u"de");
  ASSERT_TRUE(emulator.Run("/apps/My App.prc", u"My App; rm -rf /", u"de_DE"));
  EXPECT_EQ(WaitForWrite(*args),
            "-psf\n" + (dir / "de.psf").string() + "\n-load_apps\n/apps/My App.prc\n-run_app\nMy App; rm -rf /\n"
            "-quit_on_exit\n");

  emulator.Close = false;
  EXPECT_EQ(emulator.BuildArguments("p.prc", u"P", u"fr"),
            (std::vector<std::string>{"-load_apps", "p.prc", "-run_app", "P"}));
}

TEST_F(PlatformOptionsTest, PalmSimulatorEmptiesAutoRunFoldersAndPassesTheRom) {
  fs::path exe = RecordingProgram("sim");
  Touch(dir / "sim" / "AutoRun" / "old.prc");
  Touch(dir / "sim" / "AutoRunAndQuit" / "older.prc");
  Touch(dir / "rom-de.rom");
  Touch(dir / "build" / "app.prc", "program");
  TPalmSimulator simulator;
  simulator.Executable = exe.string();
  simulator.Close = false;
  simulator.AddFile((dir / "rom-de.rom").string(), u"de");
  ASSERT_TRUE(simulator.Run((dir / "build" / "app.prc").string(), u"App", u"de"));
  EXPECT_EQ(WaitForWrite(*args), "-rom:" + (dir / "rom-de.rom").string() + "\n");
  EXPECT_FALSE(fs::exists(dir / "sim" / "AutoRunAndQuit"));
  EXPECT_FALSE(fs::exists(dir / "sim" / "AutoRun" / "old.prc"));
  EXPECT_EQ(testing_tools::ReadFileBytes(dir / "sim" / "AutoRun" / "app.prc"), "program");
  EXPECT_TRUE(simulator.BuildArguments(u"fr").empty());
}

TEST_F(PlatformOptionsTest, PalmEmulatorDefaultsFromTheRegistryAndItsFolder) {
  InitLocaleNames();
  fs::path exe = dir / "pose" / "Emulator";
  Touch(exe);
  Touch(dir / "pose" / "German.psf");
  Touch(dir / "pose" / "Japanese.psf");
  Touch(dir / "pose" / "Notes.psf");
  SetPalmEmulatorRegistryLookup([&] { return exe.string() + ",0"; });
  TPalmOptions palm;
  palm.SetPlatformDefaults();
  EXPECT_EQ(palm.Emulator.Executable, exe.string());
  ASSERT_EQ(palm.Emulator.Count(), 3);
  EXPECT_EQ(palm.Emulator.GetItem(0).Language, u"");  // German.psf is the default entry
  EXPECT_EQ(palm.Emulator.GetItem(0).File, (dir / "pose" / "German.psf").string());
  EXPECT_EQ(palm.Emulator.GetItem(1).Language, u"de");
  EXPECT_EQ(palm.Emulator.GetItem(2).Language, u"ja");
  EXPECT_EQ(palm.Emulator.GetItem(2).File, (dir / "pose" / "Japanese.psf").string());
  EXPECT_TRUE(palm.HasTester());
  EXPECT_TRUE(palm.Simulator.Executable.empty());
  ClearLocaleNames();
}

// --- Symbian ----------------------------------------------------------------------------

// A Series 60 kit below a root, as the kit installs it.
void MakeSeries60(const fs::path& root, const std::string& sdkFolder = "Series60") {
  fs::path shared = root / "Symbian" / "6.1";
  fs::path sdk = shared / sdkFolder;
  Touch(shared / "shared/epoc32/gcc/bin/cpp.exe");
  Touch(shared / "shared/epoc32/tools/rcomp.exe");
  fs::create_directories(sdk / "epoc32/Include");
  fs::create_directories(sdk / "Series60Ex");
  Touch(sdk / "epoc32/release/winsb/udeb/epoc.exe");
  fs::create_directories(sdk / "epoc32/release/wins/udeb/z/system/apps");
}

TEST_F(PlatformOptionsTest, SymbianDiscoveryOfASeries60Kit) {
  MakeSeries60(dir / "drive-d");  // only the second root has it
  setenv("EPOCROOT", "\\Symbian\\6.1\\Series60\\", 1);
  const std::string d = (dir / "drive-d").string();
  TSymbianEnvironment& env = SymbianEnvironment();
  EXPECT_EQ(env.FindEpocRootFolder(), d + "/Symbian/6.1/Series60");
  EXPECT_EQ(env.GetSharedRoot(1), d + "/Symbian/6.1");

  TSymbianOptions options;
  options.SetPlatformDefaults();
  ASSERT_EQ(options.Sdks.Count(), 1);  // version 0 is refused under a Series60 root
  TSymbianSdk& sdk = *options.Sdks.GetSdk(0);
  EXPECT_EQ(sdk.Version, 1);
  EXPECT_EQ(sdk.Name, u"Series 60");
  EXPECT_EQ(sdk.Preprocessor, d + "/Symbian/6.1/shared/epoc32/gcc/bin/cpp.exe");
  EXPECT_EQ(sdk.IncludeDir, d + "/Symbian/6.1/Series60/epoc32/Include");
  EXPECT_EQ(sdk.ResourceCompiler, d + "/Symbian/6.1/shared/epoc32/tools/rcomp.exe");
  EXPECT_EQ(sdk.Emulator, d + "/Symbian/6.1/Series60/epoc32/release/winsb/udeb/epoc.exe");
  EXPECT_EQ(sdk.ApplicationDir, d + "/Symbian/6.1/Series60/epoc32/release/wins/udeb/z/system/apps");
  EXPECT_TRUE(sdk.Device.empty());
  EXPECT_TRUE(sdk.CanPreprocess());
  EXPECT_TRUE(sdk.CanEmulate());
  EXPECT_TRUE(sdk.HasDevice());
  EXPECT_EQ(sdk.GetSdkRoot(), d + "/Symbian/6.1/Series60/");
  EXPECT_EQ(sdk.GetEpocRootValue(), "/Symbian/6.1/Series60/");
}

TEST_F(PlatformOptionsTest, SymbianKitKindDecidesBetweenVersionsZeroAndOne) {
  struct Case {
    const char* folder;
    bool version0, version1;
  };
  const Case cases[] = {{"NokiaCPP", true, false}, {"Series60", false, true}, {"Other", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    MakeSeries60(dir / "drive-c", c.folder);
    setenv("EPOCROOT", (std::string("/Symbian/6.1/") + c.folder + "/").c_str(), 1);
    EXPECT_EQ(TSymbianSdks::IsSdkInstalled(0), c.version0);
    EXPECT_EQ(TSymbianSdks::IsSdkInstalled(1), c.version1);
    EXPECT_FALSE(TSymbianSdks::IsSdkInstalled(2));  // no UIQ kit entry
  }
}

TEST_F(PlatformOptionsTest, SymbianUiqKitFromTheUninstallEntry) {
  fs::path uiq = dir / "UIQ_70";
  Touch(uiq / "epoc32/tools/rcomp.exe");
  fs::create_directories(uiq / "UIQExamples");
  TRegistry reg(registry);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\UIQ", true));
  reg.WriteString("DisplayName", "Symbian OS Kit Installer UIQ_70");
  reg.WriteString("Target", uiq.string());
  std::unique_ptr<TSymbianSdk> best = TSymbianSdk::CreateBest();
  EXPECT_EQ(best->Version, 2);
  EXPECT_EQ(best->Name, u"UIQ");
  EXPECT_EQ(best->Device, u"UIQ_70:com.symbian.UIQ");
  EXPECT_EQ(best->ResourceCompiler, (uiq / "epoc32/tools/rcomp.exe").string());
  EXPECT_EQ(best->GetEpocRootValue(), "");
}

TEST_F(PlatformOptionsTest, SymbianStoredListIsMergedWithDiscovery) {
  MakeSeries60(dir / "drive-c");
  setenv("EPOCROOT", "/Symbian/6.1/Series60/", 1);
  TSymbianOptions options;
  options.SetPlatformDefaults();
  ASSERT_EQ(options.Sdks.Count(), 1);
  TGsXmlFile xml;
  ASSERT_TRUE(xml.LoadFromString(
      "<symbian><sdk default=\"1\"><item name=\"Mine\" version=\"7.0\"/>"
      "<item name=\"series 60\" version=\"6.1\" includedir=\"/edited\"/></sdk></symbian>"));
  options.LoadFromTag(xml.Root);
  ASSERT_EQ(options.Sdks.Count(), 2);  // the discovered "Series 60" is the stored one
  EXPECT_EQ(options.Sdks.GetSdk(0)->Version, 1);  // "7.0" is no version text
  EXPECT_EQ(options.Sdks.GetDefault()->IncludeDir, "/edited");

  TGsXmlFile more;
  ASSERT_TRUE(more.LoadFromString("<symbian><sdk><item name=\"Mine\"/></sdk></symbian>"));
  TSymbianOptions discovered;
  discovered.SetPlatformDefaults();
  discovered.LoadFromTag(more.Root);
  ASSERT_EQ(discovered.Sdks.Count(), 2);
  EXPECT_EQ(discovered.Sdks.GetSdk(1)->Name, u"Series 60");
}

TEST_F(PlatformOptionsTest, SymbianListOperations) {
  TSymbianSdks sdks;
  EXPECT_EQ(sdks.GetDefault(), nullptr);
  EXPECT_EQ(sdks.First(), nullptr);
  sdks.GetSdk(3);
  EXPECT_EQ(sdks.Count(), 4);
  sdks.GetSdk(2)->Name = u"Third";
  sdks.Clear();
  for (const char16_t* name : {u"One", u"Two", u"Three"}) {
    auto sdk = std::make_unique<TSymbianSdk>();
    sdk->Name = name;
    sdks.Add(std::move(sdk));
  }
  sdks.DefaultIndex = 5;
  EXPECT_EQ(sdks.GetDefaultName(), u"Three");
  EXPECT_EQ(sdks.DefaultIndex, 2);
  EXPECT_EQ(sdks.FindByName(u"two", false)->Name, u"Two");
  EXPECT_EQ(sdks.FindByName(u"four", false), nullptr);
  EXPECT_EQ(sdks.FindByName(u"four", true)->Name, u"One");
}

TEST(SymbianResources, ResourceKinds) {
  struct Case {
    const char16_t* keyword;
    int kind;
  };
  const Case cases[] = {{u"TBUF", 0},     {u"TBUF16", 0},  {u"MENU_BAR", 1}, {u"MENU_PANE", 2},
                        {u"ARRAY", 3},    {u"HOTKEYS", 4}, {u"MENU_ITEM", 5}, {u"menu_bar", 5}};
  for (const Case& c : cases) EXPECT_EQ(TSymbianOptions::GetResourceKind(c.keyword), c.kind) << WideToUtf8(c.keyword);
}

TEST(SymbianEnvironmentVariables, SetOnlyWhenChangedAndEmptyRemoves) {
  TSymbianEnvironment env;
  env.SetEpocDevice("UIQ_70:com.symbian.UIQ");
  EXPECT_EQ(env.GetEpocDevice(), "UIQ_70:com.symbian.UIQ");
  env.SetEpocDevice("");
  EXPECT_EQ(std::getenv("EPOCDEVICE"), nullptr);
}

}  // namespace
}  // namespace gs
