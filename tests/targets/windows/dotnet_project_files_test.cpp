// The readers of .NET project, solution, project-group and AssemblyInfo
// files, over small files written by each test.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ascii_text.h"
#include "platform/unicode.h"
#include "project/document_test_support.h"
#include "targets/windows/dotnet/net_project_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Pins down what the project file readers return for each supported format. Every fixture test
// writes a small file with Write, calls one or two readers on it, and compares the outcome with
// paths made relative by Relative, or with the warnings the task collected. The two tests without
// the fixture need no files and check only the classification by extension and build action. The
// later tests cover Borland projects, solutions and project groups, and end with malformed XML.
// Most listed resource and source files are never created, since the readers report names without
// opening them.
class DotNetProjectFilesTest : public testing::DocumentTest {
 protected:
  // Creates the missing parent folders first, so a name such as "Sln/App/App.csproj" works
  // directly, and returns the full path the readers expect.
  std::string Write(const std::string& name, const std::string& text) {
    fs::create_directories(fs::path(Path(name)).parent_path());
    WriteFile(Path(name), text);
    return Path(name);
  }
  // Strips the test's folder and turns separators into forward slashes, so expectations hold
  // wherever the folder lies. Order is kept, so the order of the reader's output is checked too.
  std::vector<std::string> Relative(const std::vector<std::string>& files) const {
    std::vector<std::string> out;
    for (const std::string& f : files) out.push_back(fs::path(f).lexically_relative(folder).generic_string());
    return out;
  }
};

TEST(DotNetProjectKinds, ExtensionsGiveTheirSectionsDesignerSourcesAndAssemblyInfo) {
  struct Case {
    const char* file;
    TVisualStudioNetProject kind;
    const char16_t* section;
    int designer;
    const char* assemblyInfo;
    TSourceCodeLanguage language;
  };
  // The upper-case VBPROJ shows that the extension is matched without regard to case, and the last
  // row that an unknown extension such as .proj falls back to C#. The embedded kinds share
  // designer, AssemblyInfo name and language with their desktop kinds and differ only in the
  // section name.
  const Case cases[] = {
      {"a/App.csproj", vsnpCSharp, u"CSHARP", 1, "AssemblyInfo.cs", sclCSharp},
      {"App.VBPROJ", vsnpVisualBasic, u"VisualBasic", 2, "AssemblyInfo.vb", sclBasic},
      {"App.vjsproj", vsnpJSharp, u"VISUALJSHARP", 3, "AssemblyInfo.jsl", sclJava},
      {"App.csdproj", vsnpEmbeddedCSharp, u"ECSHARP", 1, "AssemblyInfo.cs", sclCSharp},
      {"App.vbdproj", vsnpEmbeddedVisualBasic, u"EVisualBasic", 2, "AssemblyInfo.vb", sclBasic},
      {"App.proj", vsnpCSharp, u"CSHARP", 1, "AssemblyInfo.cs", sclCSharp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const TVisualStudioNetProject kind = ProjectKindOfFile(c.file);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(ProjectLanguageElement(kind), c.section);
    EXPECT_EQ(DesignerKindOfProject(kind), c.designer);
    EXPECT_EQ(SourceCodeLanguageOfProject(kind), c.language);
    // The folder in front does not matter, only the file name, and the next line shows that its
    // case does not either.
    EXPECT_TRUE(IsAssemblyInfoFile(std::string("Properties/") + c.assemblyInfo, kind));
    EXPECT_TRUE(IsAssemblyInfoFile(AsciiLowerCase(c.assemblyInfo), kind));
    EXPECT_FALSE(IsAssemblyInfoFile("Other.cs", kind));
  }
}

TEST(DotNetProjectKinds, ResourceItemsAreResxAndTextWithTheirBuildActions) {
  // Extension and build action must both fit. The first two calls pass, also with other letter
  // case and with "none" for a text file; the last two each break one of the conditions.
  EXPECT_TRUE(IsResourceItem("Form1.resx", u"EmbeddedResource"));
  EXPECT_TRUE(IsResourceItem("Strings.TXT", u"none"));
  EXPECT_FALSE(IsResourceItem("Form1.resx", u"Compile"));
  EXPECT_FALSE(IsResourceItem("Form1.cs", u"EmbeddedResource"));
}

TEST_F(DotNetProjectFilesTest, MsBuildProjectGivesItsSettingsAndNeutralEmbeddedResources) {
  const std::string project = Write("App/App.csproj", R"(<?xml version="1.0" encoding="utf-8"?>
<Project DefaultTargets="Build" xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <PropertyGroup>
    <ProductVersion>8.0.50727</ProductVersion>
    <AssemblyName>AppAssembly</AssemblyName>
  </PropertyGroup>
  <PropertyGroup><RootNamespace>Ignored</RootNamespace></PropertyGroup>
  <ItemGroup>
    <Compile Include="Properties\AssemblyInfo.cs" />
    <EmbeddedResource Include="Form1.resx"><DependentUpon>Form1.cs</DependentUpon></EmbeddedResource>
    <EmbeddedResource Include="Form1.de.resx" />
    <EmbeddedResource Include="Sub\Strings.resx" />
    <EmbeddedResource Include="Picture.bmp" />
  </ItemGroup>
  <ItemGroup><EmbeddedResource Include="Texts.txt" /></ItemGroup>
</Project>
)");
  // Both start with a marker value, so the checks below prove that each was overwritten, not
  // merely left alone.
  WideString assemblyName = u"kept", rootNamespace = u"kept";
  ReadVsProjectSettings(project, u"CSHARP", assemblyName, rootNamespace);
  // The first group lacks RootNamespace: the base name stands in.
  EXPECT_EQ(assemblyName, u"AppAssembly");
  EXPECT_EQ(rootNamespace, u"App");

  std::string assemblyInfo;
  std::vector<std::string> files;
  ReadVsProject(project, u"CSHARP", vsnpCSharp, assemblyInfo, files);
  // Form1.de.resx is left out because its name carries a culture, Picture.bmp because of its
  // extension. Texts.txt sits in a second ItemGroup, so all groups are read, in file order.
  EXPECT_EQ(Relative(files), (std::vector<std::string>{"App/Form1.resx", "App/Sub/Strings.resx", "App/Texts.txt"}));
  // The Compile item for AssemblyInfo.cs does not fill this value for an MSBuild project; the old
  // format below does fill it.
  EXPECT_TRUE(assemblyInfo.empty());
  EXPECT_EQ(task.GetWarnings(), 0);
}

TEST_F(DotNetProjectFilesTest, MsBuildProjectWithoutProductVersionWarnsAndStillReads) {
  const std::string project = Write("App.vbproj", R"(<Project><PropertyGroup><RootNamespace>Ns</RootNamespace>
</PropertyGroup><ItemGroup><EmbeddedResource Include="Strings.resx" /></ItemGroup></Project>)");
  std::string assemblyInfo;
  std::vector<std::string> files;
  ReadVsProject(project, u"VisualBasic", vsnpVisualBasic, assemblyInfo, files);
  EXPECT_EQ(Relative(files), std::vector<std::string>{"Strings.resx"});
  // The missing ProductVersion costs one warning and nothing more: the resource list above is
  // complete all the same.
  EXPECT_EQ(task.GetWarnings(), 1);
  EXPECT_NE(WideToUtf8(task.GetText()).find("Visual Studiop version information not found in project"),
            std::string::npos);
}

TEST_F(DotNetProjectFilesTest, OldFormatProjectReadsItsLanguageSection) {
  const std::string project = Write("Dev/Dev.vbdproj", R"(<VisualStudioProject>
  <EVisualBasic ProjectType="Local">
    <Build><Settings AssemblyName="DevApp" RootNamespace="DevNs" /></Build>
    <Files><Include>
      <File RelPath="AssemblyInfo.vb" BuildAction="Compile" />
      <File RelPath="Form1.resx" BuildAction="EmbeddedResource" />
      <file RelPath="Notes.txt" BuildAction="None" />
      <File RelPath="Form1.fr-FR.resx" BuildAction="EmbeddedResource" />
      <File RelPath="Code.vb" BuildAction="Compile" />
    </Include></Files>
  </EVisualBasic>
</VisualStudioProject>
)");
  const TVisualStudioNetProject kind = ProjectKindOfFile(project);
  WideString assemblyName, rootNamespace;
  // The section name comes from the file's kind, here EVisualBasic for .vbdproj. With another
  // kind's name the reader would not find the section and would leave the values as they were.
  ReadVsProjectSettings(project, ProjectLanguageElement(kind), assemblyName, rootNamespace);
  EXPECT_EQ(assemblyName, u"DevApp");
  EXPECT_EQ(rootNamespace, u"DevNs");
  std::string assemblyInfo;
  std::vector<std::string> files;
  ReadVsProject(project, ProjectLanguageElement(kind), kind, assemblyInfo, files);
  // Notes.txt counts although its tag is the lower-case "file" and its action is "None".
  // Form1.fr-FR.resx is dropped as a localized copy, and the two .vb files are no resource items.
  EXPECT_EQ(Relative(files), (std::vector<std::string>{"Dev/Form1.resx", "Dev/Notes.txt"}));
  EXPECT_EQ(fs::path(assemblyInfo).lexically_relative(folder).generic_string(), "Dev/AssemblyInfo.vb");
}

TEST_F(DotNetProjectFilesTest, SettingsKeepTheirValuesWithoutFileOrSection) {
  // These values go through all three calls below, so a single call that cleared or replaced one
  // would show at the end.
  WideString assemblyName = u"a", rootNamespace = u"r";
  ReadVsProjectSettings(Path("missing.csproj"), u"CSHARP", assemblyName, rootNamespace);
  // Also creates x.csproj, which the next call reads, so these two lines must keep their order.
  // This call passes an empty section name; the next names a language for a file that holds no
  // settings.
  ReadVsProjectSettings(Write("x.csproj", "<Project/>"), u"", assemblyName, rootNamespace);
  ReadVsProjectSettings(Path("x.csproj"), u"CSHARP", assemblyName, rootNamespace);
  EXPECT_EQ(assemblyName, u"a");
  EXPECT_EQ(rootNamespace, u"r");
}

TEST_F(DotNetProjectFilesTest, AssemblyVersionLinesInTheirLanguages) {
  struct Case {
    const char* text;
    TNetAssemblyVersion expected;
    const char16_t* forLinker;
    const char16_t* starred;
  };
  const Case cases[] = {
      {"[assembly: AssemblyVersion(\"2.1.*\")]\n", {2, 1, -1, -1}, u"2.1.0.0", u"2.1.*"},
      {"<Assembly: AssemblyVersion(\"3.4.5.6\")>\r\n", {3, 4, 5, 6}, u"3.4.5.6", u"3.4.5.6"},
      // A line with leading blanks does not count.
      {"  [assembly: AssemblyVersion(\"9.9.9.9\")]\n", {1, -1, -1, -1}, u"1.0.0.0", u"1.*"},
      {"[assembly: AssemblyTitle(\"x\")]\n[assembly: AssemblyVersion(\"1.0\")]\n[assembly: "
       "AssemblyVersion(\"4.0.1\")]\n",
       {4, 0, 1, -1},
       u"4.0.1.0",
       u"4.0.1.*"},
      {"[assembly: AssemblyVersion(\"5.x.2.1\")]\n", {5, -1, 2, 1}, u"5.0.2.1", u"5.*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string file = Write("AssemblyInfo.cs", c.text);
    // A fresh value for each row, so no part can be left over from the row before.
    TNetAssemblyVersion version;
    ReadAssemblyVersion(file, version);
    EXPECT_EQ(version.Major, c.expected.Major);
    EXPECT_EQ(version.Minor, c.expected.Minor);
    EXPECT_EQ(version.Build, c.expected.Build);
    EXPECT_EQ(version.Revision, c.expected.Revision);
    EXPECT_EQ(FormatAssemblyVersion(u'0', version), c.forLinker);
    EXPECT_EQ(FormatAssemblyVersion(u'*', version), c.starred);
  }
}

TEST_F(DotNetProjectFilesTest, AssemblyVersionErrors) {
  // Filled with 7 so that an untouched value can be told from a default of 1 when the file is
  // missing.
  TNetAssemblyVersion version{7, 7, 7, 7};
  ReadAssemblyVersion(Path("AssemblyInfo.cs"), version);
  EXPECT_EQ(version.Major, 7);
  EXPECT_EQ(task.GetWarnings(), 1);
  EXPECT_NE(WideToUtf8(task.GetText()).find("does not exist."), std::string::npos);
  const std::string file = Write("AssemblyInfo.cs", "[assembly: AssemblyVersion(\"x.1\")]\n");
  // A first part that is no number is an error, unlike a later one: the "5.x.2.1" row above reads
  // x as not given.
  EXPECT_THROW(ReadAssemblyVersion(file, version), EConvertError);
}

TEST_F(DotNetProjectFilesTest, BdsProjectPersonalitySettingsAndResources) {
  const std::string project = Write("Bds/Shop.bdsproj", R"(<?xml version="1.0" encoding="utf-8"?>
<BorlandProject>
  <PersonalityInfo><Option>
    <Option Name="Personality">CSharp.Personality</Option>
  </Option></PersonalityInfo>
  <CSharp.Personality>
    <FileList>
      <File FileName="Main.cs" ContainerId="CSharpCompiler" />
      <File FileName="Main.resx" ContainerId="ResXCompiler" RootComponentClassName="ShopNs.Main" />
      <File FileName="Main.de.resx" ContainerId="ResXCompiler" />
      <file FileName="Strings.resx" FileType="resxfiletype" />
      <File FileName="Logo.bmp" ContainerId="Other" />
    </FileList>
  </CSharp.Personality>
</BorlandProject>
)");
  const WideString personality = ReadBdsPersonality(project);
  EXPECT_EQ(personality, u"CSharp.Personality");
  EXPECT_EQ(PersonalityKind(personality), 1);
  EXPECT_FALSE(IsDelphiPersonality(personality));
  WideString rootNamespace, assemblyName;
  // The namespace is the part of RootComponentClassName before the class, so "ShopNs.Main" gives
  // ShopNs. No assembly name is stated, so the project's base name Shop is used.
  ReadBdsProjectSettings(project, personality, false, rootNamespace, assemblyName);
  EXPECT_EQ(rootNamespace, u"ShopNs");
  EXPECT_EQ(assemblyName, u"Shop");
  std::vector<std::string> files;
  ReadBdsProjectResources(project, personality, files);
  // An entry qualifies through ContainerId "ResXCompiler" or through FileType "resxfiletype", and
  // the tag's case does not matter. Main.de.resx is left out as a localized copy, Logo.bmp because
  // it has neither mark.
  EXPECT_EQ(Relative(files), (std::vector<std::string>{"Bds/Main.resx", "Bds/Strings.resx"}));
}

TEST_F(DotNetProjectFilesTest, DelphiProjectWithoutRootClassHasNoNamespaceAndNoAssemblyName) {
  const std::string project = Write("D.bdsproj", R"(<BorlandProject><DelphiDotNet.Personality><FileList>
<File FileName="Unit1.pas" ContainerId="PascalCompiler" /></FileList></DelphiDotNet.Personality></BorlandProject>)");
  // There is no PersonalityInfo option in this file, unlike the one before, yet the personality is
  // still found.
  const WideString personality = ReadBdsPersonality(project);
  EXPECT_EQ(personality, u"DelphiDotNet.Personality");
  EXPECT_EQ(PersonalityKind(personality), 4);
  // The two markers end differently: without a root class the namespace keeps its value, while the
  // assembly name is cleared.
  WideString rootNamespace = u"kept", assemblyName = u"kept";
  ReadBdsProjectSettings(project, personality, true, rootNamespace, assemblyName);
  EXPECT_EQ(rootNamespace, u"kept");
  EXPECT_EQ(assemblyName, u"");
}

TEST_F(DotNetProjectFilesTest, SolutionListsOnlyItsXmlMemberProjects) {
  // The members have to exist on disk here, because the reader looks into them to see whether they
  // are XML.
  Write("Sln/App/App.csproj", "<Project/>\n");
  // The three bytes in front are a UTF-8 byte order mark, which must not keep the file from being
  // recognized as XML.
  Write("Sln/Lib/Lib.vbproj", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<Project/>\n");
  Write("Sln/Old/Old.vcproj", "# not xml\n");
  const std::string solution = Write("Sln/All.sln", R"(
Microsoft Visual Studio Solution File, Format Version 9.00
Project("{FAE04EC0-301F-11D3-BF4B-00C04F79EFBC}") = "App", "App\App.csproj", "{1}"
EndProject
Project("{F184B08F-C81C-45F6-A57F-5ABD9991F28F}") = "Lib", "Lib\Lib.vbproj", "{2}"
EndProject
Project("{E24C65DC-7377-472B-9ABA-BC803B73C61A}") = "Web", "http://localhost/Web/", "{3}"
EndProject
Project("{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}") = "Old", "Old\Old.vcproj", "{4}"
EndProject
Global
EndGlobal
)");
  std::vector<std::string> members;
  ReadSolutionProjects(solution, members);
  // The Web entry is dropped because it is a URL and Old.vcproj because its content is not XML.
  // The rest stay in the order of the solution.
  EXPECT_EQ(Relative(members), (std::vector<std::string>{"Sln/App/App.csproj", "Sln/Lib/Lib.vbproj"}));
}

TEST_F(DotNetProjectFilesTest, ProjectGroupListsItsBdsProjects) {
  const std::string group = Write("G/All.bdsgroup", R"(<?xml version="1.0" encoding="utf-8"?>
<BorlandProject><Default.Personality><Projects>
  <Projects Name="Pkg.dll">Pkg.dpk</Projects>
  <Projects Name="App.exe">App\App.BDSPROJ</Projects>
  <Projects Name="Targets">Pkg.dll App.exe</Projects>
</Projects></Default.Personality></BorlandProject>
)");
  std::vector<std::string> members;
  ReadProjectGroupProjects(group, members);
  // The extension matches in any case and the name keeps its own spelling, only the backslash is
  // converted. The .dpk entry and the "Targets" entry, whose text is a list of outputs, are passed
  // over. App.BDSPROJ is never written, so a group's members are listed without being opened.
  EXPECT_EQ(Relative(members), std::vector<std::string>{"G/App/App.BDSPROJ"});
}

TEST_F(DotNetProjectFilesTest, BrokenXmlRaisesTheReadersError) {
  const std::string project = Write("Bad.csproj", "<Project><PropertyGroup></Project>");
  std::string assemblyInfo;
  std::vector<std::string> files;
  // PropertyGroup is never closed, so parsing fails before any item is reported and the list stays
  // empty, as the next check confirms.
  EXPECT_THROW(ReadVsProject(project, u"CSHARP", vsnpCSharp, assemblyInfo, files), Exception);
  EXPECT_TRUE(files.empty());
}

}  // namespace
}  // namespace gs
