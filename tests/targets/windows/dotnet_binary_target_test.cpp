// The .NET assembly target on an mcs-built App.exe: its resources scanned
// through the scanner library and the same satellite built as the project
// target builds, the development project found for the assembly, and the
// failures of the extraction.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "foundation/base64.h"
#include "foundation/byte_reader.h"
#include "platform/unicode.h"
#include "targets/windows/dotnet/net_binary_target.h"
#include "targets/windows/dotnet/net_project_targets.h"
#include "targets/windows/dotnet/net_resources.h"
#include "targets/windows/dotnet_satellite_support.h"
#include "targets/windows/vcl_test_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

class DotNetAssemblyTargetTest : public testing::DotNetAppTest {};

TEST_F(DotNetAssemblyTargetTest, BuildsTheSatelliteTheProjectTargetBuilds) {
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
  const std::string fromProject = ManifestNames(satellite);
  ASSERT_EQ(fromProject, "App.Form1.de-DE.resources\nApp.Strings.de-DE.resources\n");
  projectTarget->SetParent(nullptr);
  fs::remove(satellite);

  auto* target = AddTarget<TNetBinaryTarget>(exe);
  EXPECT_EQ(target->GetProjectFile(), project);
  EXPECT_EQ(target->GetVclProjectFile(), project);
  Scan();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  EXPECT_FALSE(target->IsVclProject());
  EXPECT_EQ(target->HasComponents(), 2);
  ASSERT_TRUE(target->FindNode(u"Strings") && target->FindNode(u"Strings")->FindNode(u"App.Strings"))
      << WideToUtf8(task.GetText());
  ASSERT_TRUE(target->FindNode(u"Forms") && target->FindNode(u"Forms")->FindNode(u"App.Form1"));
  EXPECT_EQ(TranslateNative(u"Hello", u"Hallo"), 1);
  EXPECT_EQ(TranslateNative(u"Main window", u"Hauptfenster"), 1);
  // The editor leaves no extracted files behind.
  EXPECT_FALSE(fs::exists(TNetBinaryTarget::ExtractFolder()));

  Build();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  ASSERT_TRUE(fs::exists(satellite)) << WideToUtf8(task.GetText());
  EXPECT_EQ(target->GetOutputFileName(), satellite);
  EXPECT_EQ(ManifestNames(satellite), fromProject);
  EXPECT_EQ(RunApp(exe, "de-DE"), "Hallo|Hauptfenster\n");
  EXPECT_FALSE(fs::exists(TNetBinaryTarget::ExtractFolder()));
  EXPECT_EQ(StagingFolders(folder), 0);
}

TEST_F(DotNetAssemblyTargetTest, AFileThatIsNoAssemblyLogsTheLibrarysError) {
  const std::string exe = Write("App/bin/App.exe", "MZ but nothing more");
  auto* target = AddTarget<TNetBinaryTarget>(exe);
  // Counting logs the library's error and finds no work: the scan skips the target.
  Scan();
  EXPECT_TRUE(LogHas("Malformed file")) << WideToUtf8(task.GetText());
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
  std::string Touch(const std::string& name) {
    fs::create_directories(fs::path(Path(name)).parent_path());
    WriteFile(Path(name), "x");
    return Path(name);
  }
};

TEST_F(DotNetAssemblyProjectTest, ProjectOfAnAssemblyIsFoundBesideOrAboveItsBinFolders) {
  const std::string debug = Touch("Src/App/bin/Debug/App.exe");
  EXPECT_EQ(TNetBinaryTarget::FindProjectOfAssembly(debug), "");
  Touch("Src/App/App.vbproj");
  EXPECT_EQ(TNetBinaryTarget::FindProjectOfAssembly(debug), Path("Src/App/App.vbproj"));
  // C# comes before Visual Basic; the assembly's own folder before the one above.
  Touch("Src/App/App.csproj");
  EXPECT_EQ(TNetBinaryTarget::FindProjectOfAssembly(debug), Path("Src/App/App.csproj"));
  Touch("Src/App/bin/Debug/App.bdsproj");
  EXPECT_EQ(TNetBinaryTarget::FindProjectOfAssembly(debug), Path("Src/App/bin/Debug/App.bdsproj"));
  const std::string release = Touch("Src/App/bin/Release/App.dll");
  EXPECT_EQ(TNetBinaryTarget::FindProjectOfAssembly(release), Path("Src/App/App.csproj"));
  ASSERT_EQ(TNetBinaryTarget::ProjectKinds().size(), 4u);
  EXPECT_EQ(TNetBinaryTarget::ProjectKinds()[0].Name, u"C# project files");
  EXPECT_STREQ(TNetBinaryTarget::ProjectKinds()[3].Extensions, "bdsproj");
  const std::string elsewhere = Touch("Out/App.exe");
  EXPECT_EQ(TNetBinaryTarget::FindProjectOfAssembly(elsewhere), "");
}

TEST_F(DotNetAssemblyProjectTest, AVclNetProjectIsADelphiProjectWithoutResx) {
  WriteFile(Path("Vcl.bdsproj"), R"(<BorlandProject><DelphiDotNet.Personality><FileList>
<File FileName="Unit1.pas" ContainerId="PascalCompiler" /></FileList></DelphiDotNet.Personality></BorlandProject>)");
  WriteFile(Path("Win.bdsproj"), R"(<BorlandProject><DelphiDotNet.Personality><FileList>
<File FileName="WinForm.resx" ContainerId="ResXCompiler" /></FileList></DelphiDotNet.Personality></BorlandProject>)");
  EXPECT_EQ(TNetBinaryTarget::GetFontPurpose(Path("Vcl.bdsproj")), fpNetVcl);
  EXPECT_EQ(TNetBinaryTarget::GetFontPurpose(Path("Win.bdsproj")), fpNet);
  EXPECT_EQ(TNetBinaryTarget::GetFontPurpose(Path("App.csproj")), fpNet);
  TNetBinaryTarget target;
  target.SetProjectFile(Path("Vcl.bdsproj"));
  EXPECT_EQ(target.NetSettings().Fonts->Purpose(), fpNetVcl);
}

}  // namespace
}  // namespace gs


namespace gs {
namespace {

// A Delphi .NET VCL assembly's resource strings as the scanner library
// extracts them, handed to the target in place of an extraction.
class TVclStringsTestTarget : public TNetBinaryTarget {
 public:
  bool Prepare(bool, int& subSteps) override {
    subSteps = 1;
    return true;
  }
  void Process(bool) override { ProcessResourceStringsResx(File); }
  std::string File;
};

class DotNetVclAssemblyTest : public testing::DotNetAppTest {};

TEST_F(DotNetVclAssemblyTest, ResourceStringsBecomeOneNodePerUnitAndKeepUntranslatedValues) {
  options->Net.ResGenPath.clear();
  const std::string file = Write("x/_ResourceStrings.resx", std::string(testing::kResxHead) + R"(  <data name="Unit1:SHello" xml:space="preserve">
    <value>Hello</value>
  </data>
  <data name="Unit1:SBye" xml:space="preserve">
    <value>Bye</value>
  </data>
  <data name="Unit2:SOk" xml:space="preserve">
    <value>OK</value>
  </data>
</root>
)");
  auto* target = AddTarget<TVclStringsTestTarget>(Path("x/App.exe"));
  target->File = file;
  Scan();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  TNode* strings = target->FindNode(u"Strings");
  ASSERT_TRUE(strings);
  ASSERT_TRUE(strings->FindNode(u"Unit1") && strings->FindNode(u"Unit2"));
  EXPECT_EQ(strings->FindNode(u"Unit1")->LinkCount(), 2);
  EXPECT_EQ(strings->FindNode(u"Unit2")->LinkCount(), 1);
  EXPECT_TRUE(LogHas("-> Resource strings ... OK")) << WideToUtf8(task.GetText());
  ASSERT_EQ(TranslateNative(u"Hello", u"Hallo"), 1);

  Build();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  EXPECT_FALSE(fs::exists(Path("x/_ResourceStrings.de-DE.resx")));
  const std::string compiled = ReadFile(Path("x/_ResourceStrings.de-DE.resources"));
  ASSERT_FALSE(compiled.empty()) << WideToUtf8(task.GetText());
  std::vector<std::string> values;
  for (const TNetResourceValue& v :
       ReadNetResources(ByteSpan(reinterpret_cast<const std::uint8_t*>(compiled.data()), compiled.size()), "x"))
    values.push_back(WideToUtf8(v.Name) + "=" + WideToUtf8(v.Text));
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<std::string>{"Unit1:SBye=Bye", "Unit1:SHello=Hallo", "Unit2:SOk=OK"}));
}

// A Delphi .NET VCL assembly's form streams as the scanner library
// extracts them.
class TVclFormsTestTarget : public TNetBinaryTarget {
 public:
  bool Prepare(bool, int& subSteps) override {
    subSteps = 1;
    return true;
  }
  void Process(bool) override {
    SetVclProject(true);
    ProcessVclFormsResx(File);
  }
  std::string File;
};

TEST_F(DotNetVclAssemblyTest, VclFormStreamsBecomeFormNodesAndAreRewritten) {
  std::string why;
  if (testing_tools::VclConverter(why).empty()) GTEST_SKIP() << why;
  options->Net.ResGenPath.clear();
  const std::string stream = testing_tools::FormTextToStream(
      "object Form1: TForm1\n  Caption = 'Hello form'\n  object Label1: TLabel\n    Caption = 'Name'\n  end\nend\n");
  ASSERT_EQ(stream.compare(0, 4, "TPF0"), 0);
  const std::string file = Write(
      "x/_VCLForms.resx", std::string(testing::kResxHead) +
                              "  <data name=\"TForm1\" type=\"System.Byte[], mscorlib\" mimetype=\"application/x-microsoft.net.object.bytearray.base64\">\n"
                              "    <value>" + Base64Encode(stream.data(), stream.size()) + "</value>\n  </data>\n"
                              "  <data name=\"NotAForm\" type=\"System.Byte[], mscorlib\" mimetype=\"application/x-microsoft.net.object.bytearray.base64\">\n"
                              "    <value>" + Base64Encode("abcd", 4) + "</value>\n  </data>\n</root>\n");
  auto* target = AddTarget<TVclFormsTestTarget>(Path("x/App.exe"));
  target->File = file;
  Scan();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  EXPECT_TRUE(target->IsVclProject());
  EXPECT_EQ(target->HasComponents(), 1);
  TNode* forms = target->FindNode(u"Forms");
  ASSERT_TRUE(forms && dynamic_cast<TVclFormFolder*>(forms));
  EXPECT_TRUE(dynamic_cast<TVclFormNode*>(forms->FindNode(u"TForm1")));
  ASSERT_EQ(TranslateNative(u"Hello form", u"Hallo Formular"), 1) << WideToUtf8(task.GetText());
  ASSERT_EQ(TranslateNative(u"Name", u"Name (de)"), 1);

  Build();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  EXPECT_FALSE(fs::exists(Path("x/_VCLForms.de-DE.resx")));
  const std::string compiled = ReadFile(Path("x/_VCLForms.de-DE.resources"));
  ASSERT_FALSE(compiled.empty()) << WideToUtf8(task.GetText());
  std::string localized;
  for (const TNetResourceValue& v :
       ReadNetResources(ByteSpan(reinterpret_cast<const std::uint8_t*>(compiled.data()), compiled.size()), "x"))
    if (v.Name == u"TForm1") localized.assign(v.Data.begin(), v.Data.end());
  const std::string text = testing_tools::FormStreamToText(localized);
  EXPECT_NE(text.find("Caption = 'Hallo Formular'"), std::string::npos) << text;
  EXPECT_NE(text.find("Caption = 'Name (de)'"), std::string::npos) << text;
}

}  // namespace
}  // namespace gs
