// The .NET assembly target on an mcs-built App.exe: its resources scanned
// through the scanner library and the same satellite built as the project
// target builds, the development project found for the assembly, and the
// failures of the extraction.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/unicode.h"
#include "targets/windows/dotnet/net_binary_target.h"
#include "targets/windows/dotnet/net_project_targets.h"
#include "targets/windows/dotnet_satellite_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// The tests on this fixture run the target through the document: AddTarget puts it there, Scan and
// Build work on it, and task collects the log and the error count they check. Both end by checking
// that the extraction folder is gone, after success and after failure alike.
class DotNetAssemblyTargetTest : public testing::DotNetAppTest {};

TEST_F(DotNetAssemblyTargetTest, BuildsTheSatelliteTheProjectTargetBuilds) {
  // MissingMono returns the reason as text, and an empty string lets the test run. The skip has to
  // come before the helpers that compile App.exe.
  if (const std::string missing = MissingMono(); !missing.empty()) GTEST_SKIP() << missing;
  const std::string project = WriteApp();
  const std::string exe = BuildAppExe();

  // The project target's satellite first, kept aside for the comparison.
  auto* projectTarget = AddTarget<TVisualStudioNetProjectTarget>(project);
  Scan();
  TranslateNative(u"Hello", u"Hallo");
  TranslateNative(u"Main window", u"Hauptfenster");
  Build();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  const std::string satellite = Path("App/bin/Debug/de-DE/App.resources.dll");
  // Read into a string now, because the file is deleted below and written again by the second
  // build.
  const std::string fromProject = ManifestNames(satellite);
  ASSERT_EQ(fromProject, "App.Form1.de-DE.resources\nApp.Strings.de-DE.resources\n");
  projectTarget->SetParent(nullptr);
  // Without this removal the exists check after the second build would pass on the file the
  // project target left here.
  fs::remove(satellite);

  auto* target = AddTarget<TNetBinaryTarget>(exe);
  // The test names no project itself, so the target must have found it from the path of the exe.
  EXPECT_EQ(target->GetProjectFile(), project);
  EXPECT_EQ(target->GetVclProjectFile(), project);
  Scan();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  EXPECT_FALSE(target->IsVclProject());
  EXPECT_EQ(target->HasComponents(), 2);
  // ASSERT and the && keep a missing group from being dereferenced. The nodes carry the manifest
  // names without culture and extension: App.Strings.de-DE.resources belongs to App.Strings.
  ASSERT_TRUE(target->FindNode(u"Strings") && target->FindNode(u"Strings")->FindNode(u"App.Strings"))
      << WideToUtf8(task.GetText());
  ASSERT_TRUE(target->FindNode(u"Forms") && target->FindNode(u"Forms")->FindNode(u"App.Form1"));
  // The first round ignored this count. Here it must be 1, so the detached project target may not
  // add a second match.
  EXPECT_EQ(TranslateNative(u"Hello", u"Hallo"), 1);
  EXPECT_EQ(TranslateNative(u"Main window", u"Hauptfenster"), 1);
  // The editor leaves no extracted files behind.
  EXPECT_FALSE(fs::exists(TNetBinaryTarget::ExtractFolder()));

  Build();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  ASSERT_TRUE(fs::exists(satellite)) << WideToUtf8(task.GetText());
  EXPECT_EQ(target->GetOutputFileName(), satellite);
  EXPECT_EQ(ManifestNames(satellite), fromProject);
  // Equal manifest names do not prove that the texts are right. Running the exe under de-DE makes
  // the .NET runtime load the satellite from the culture's folder and print what it holds.
  EXPECT_EQ(RunApp(exe, "de-DE"), "Hallo|Hauptfenster\n");
  EXPECT_FALSE(fs::exists(TNetBinaryTarget::ExtractFolder()));
  EXPECT_EQ(StagingFolders(folder), 0);
}

TEST_F(DotNetAssemblyTargetTest, AFileThatIsNoAssemblyLogsTheLibrarysError) {
  // These 19 bytes begin with the MZ signature of a Windows executable but end long before its
  // 64-byte DOS header would.
  const std::string exe = Write("App/bin/App.exe", "MZ but nothing more");
  auto* target = AddTarget<TNetBinaryTarget>(exe);
  // Counting logs the library's error and finds no work: the scan skips the target.
  Scan();
  EXPECT_TRUE(LogHas("Malformed file")) << WideToUtf8(task.GetText());
  // The absence of this line shows that the scan stopped at counting; the Process call below does
  // log it.
  EXPECT_FALSE(LogHas("Could not extract")) << WideToUtf8(task.GetText());
  EXPECT_FALSE(fs::exists(TNetBinaryTarget::ExtractFolder()));
  // Processing it anyway fails with the extraction's error line.
  task.ClearLog();
  target->Process(false);
  EXPECT_TRUE(LogHas("Could not extract resources from the assembly file: ")) << WideToUtf8(task.GetText());
  EXPECT_GT(task.GetErrors(), 0);
  EXPECT_FALSE(fs::exists(TNetBinaryTarget::ExtractFolder()));
}

class DotNetAssemblyProjectTest : public testing::DocumentTest {
 protected:
  // Every touched file holds just "x", so the lookup under test can go only by names and folders.
  // The parent folders are created first, because writing a file does not create them.
  std::string Touch(const std::string& name) {
    fs::create_directories(fs::path(Path(name)).parent_path());
    WriteFile(Path(name), "x");
    return Path(name);
  }
};

TEST_F(DotNetAssemblyProjectTest, ProjectOfAnAssemblyIsFoundBesideOrAboveItsBinFolders) {
  // The files appear one at a time, and each new project must win over those already there, so the
  // order of the Touch calls is part of the test.
  const std::string debug = Touch("Src/App/bin/Debug/App.exe");
  EXPECT_EQ(TNetBinaryTarget::FindProjectOfAssembly(debug), "");
  Touch("Src/App/App.vbproj");
  EXPECT_EQ(TNetBinaryTarget::FindProjectOfAssembly(debug), Path("Src/App/App.vbproj"));
  // C# comes before Visual Basic; the assembly's own folder before the one above.
  Touch("Src/App/App.csproj");
  EXPECT_EQ(TNetBinaryTarget::FindProjectOfAssembly(debug), Path("Src/App/App.csproj"));
  Touch("Src/App/bin/Debug/App.bdsproj");
  EXPECT_EQ(TNetBinaryTarget::FindProjectOfAssembly(debug), Path("Src/App/bin/Debug/App.bdsproj"));
  // The Release folder has no project of its own, and the .bdsproj in the sibling Debug folder
  // must not count, so the search climbs from bin/Release to Src/App.
  const std::string release = Touch("Src/App/bin/Release/App.dll");
  EXPECT_EQ(TNetBinaryTarget::FindProjectOfAssembly(release), Path("Src/App/App.csproj"));
  // Nothing lies beside or above this file, and the search does not go down into Src to find one.
  const std::string elsewhere = Touch("Out/App.exe");
  EXPECT_EQ(TNetBinaryTarget::FindProjectOfAssembly(elsewhere), "");
}

TEST_F(DotNetAssemblyProjectTest, AVclNetProjectIsADelphiProjectWithoutResx) {
  // Both projects have the same personality and differ only in the listed file, so the
  // ResXCompiler entry alone makes the second one fpNet.
  WriteFile(Path("Vcl.bdsproj"), R"(<BorlandProject><DelphiDotNet.Personality><FileList>
<File FileName="Unit1.pas" ContainerId="PascalCompiler" /></FileList></DelphiDotNet.Personality></BorlandProject>)");
  WriteFile(Path("Win.bdsproj"), R"(<BorlandProject><DelphiDotNet.Personality><FileList>
<File FileName="WinForm.resx" ContainerId="ResXCompiler" /></FileList></DelphiDotNet.Personality></BorlandProject>)");
  EXPECT_EQ(TNetBinaryTarget::GetFontPurpose(Path("Vcl.bdsproj")), fpNetVcl);
  EXPECT_EQ(TNetBinaryTarget::GetFontPurpose(Path("Win.bdsproj")), fpNet);
  // No App.csproj is written in this test, so fpNet is the answer here without any project content
  // to read.
  EXPECT_EQ(TNetBinaryTarget::GetFontPurpose(Path("App.csproj")), fpNet);
  TNetBinaryTarget target;
  target.SetProjectFile(Path("Vcl.bdsproj"));
  EXPECT_EQ(target.NetSettings().Fonts->Purpose(), fpNetVcl);
}

}  // namespace
}  // namespace gs
