// The development projects of VCL programs read from their files: Delphi
// and C++Builder project files, units on a search path, the project kind
// and the links from inherited forms to their ancestors.
#include <gtest/gtest.h>

#include "platform/registry_store.h"
#include "targets/windows/vcl/vcl_projects.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"
#include "tools/pe_fixture_builder.h"

namespace gs::testing_tools {
namespace {

// Checks how VCL project files, option files, search paths and INI text are read, and how forms
// are linked to their ancestors. Fixture tests write small project and unit files into their own
// directory, load them through the project classes and compare names, paths and kinds; two plain
// tests feed text straight to the parsers. The unit texts are shared, so the class chain TForm2,
// TForm1, TForm recurs in several tests. The ancestor test joins the sources: project file,
// options file, search path and registry.
class VclProjectsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeUniqueTestDir("vclproj"); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // Parent folders are created first, so a name such as forms/Unit2.dfm works in a fresh
  // directory.
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((dir / name).parent_path());
    WriteText(dir / name, text);
  }
  std::filesystem::path dir;
};

const char* kUnit1 = "unit Unit1;\r\ninterface\r\ntype\r\n  TForm1 = class(TForm)\r\n  end;\r\nimplementation\r\nend.\r\n";
// The doubled spaces around the equals sign test the scanner's tolerance, and THelper has no
// bracketed parent, so it must yield no path item.
const char* kUnit2 = "unit Unit2;\r\ninterface\r\ntype\r\n  TForm2  =  class(TForm1)\r\n    Button1: TButton;\r\n  end;\r\n"
                     "  THelper = class\r\n  end;\r\nimplementation\r\nend.\r\n";

TEST_F(VclProjectsTest, DelphiProjectGivesOutputFormsAndAncestors) {
  Write("Unit1.pas", kUnit1);
  Write("Unit2.pas", kUnit2);
  // Unit3.pas is named here but not written, so loading has to cope with a listed unit that cannot
  // be read.
  Write("Project1.dpr",
        "program Project1;\r\n\r\nuses\r\n  Forms,\r\n  Unit1 in 'Unit1.pas' {Form1},\r\n"
        "  Unit2 in 'Unit2.pas' {Form2},\r\n  Unit3 in 'Unit3.pas' {DataModule3: TDataModule};\r\n\r\n"
        "{$R *.res}\r\nbegin\r\nend.\r\n");
  TDelphiProjectFile project;
  project.Load(Path("Project1.dpr"));
  // With no options file beside the project, the output lands in the project's own folder, with
  // .exe because the source says program.
  EXPECT_EQ(project.GetOutputFileName(), Path("Project1.exe"));
  EXPECT_EQ(project.GetProjectName(), "Project1");
  ASSERT_EQ(project.Items().size(), 3u);
  // Class lookup ignores case. The class name is the form name in braces with a T in front: Form2
  // gives TForm2.
  const TVclProjectItem* form2 = project.FindItem("tform2");
  ASSERT_NE(form2, nullptr);
  // The form file name is derived from the unit's path; no Unit2.dfm exists in this test.
  EXPECT_EQ(form2->FormFile, Path("Unit2.dfm"));
  EXPECT_EQ(form2->ClassName, "TForm2");
  EXPECT_EQ(form2->AncestorClassName, "TForm1");
  EXPECT_EQ(project.FindItem("TForm1")->AncestorClassName, "TForm");
  // A missing unit contributes no ancestor; the name stops at the colon.
  const TVclProjectItem* module = project.FindItem("TDataModule3");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->AncestorClassName, "");
}

TEST_F(VclProjectsTest, OutputFolderComesFromTheOptionsFile) {
  struct TCase {
    const char* OutputDir;
    std::string Expected;
  };
  // An empty folder means the project's own, a relative one is resolved against it with
  // backslashes and dot-dots normalised, and an absolute one is used as it stands. The library
  // keyword makes the extension .dll.
  const TCase cases[] = {{"", Path("Lib1.dll")},
                         {"bin", Path("bin/Lib1.dll")},
                         {"..\\out", (dir.parent_path() / "out" / "Lib1.dll").string()},
                         {"/opt/build", "/opt/build/Lib1.dll"}};
  Write("Lib1.dpr", "library Lib1;\r\nuses\r\n  SysUtils;\r\nbegin\r\nend.\r\n");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.OutputDir);
    Write("Lib1.dof", std::string("[Directories]\r\nOutputDir=") + c.OutputDir + "\r\n");
    // A new object for each case keeps the folder of the previous options file from carrying over.
    TDelphiProjectFile project;
    project.Load(Path("Lib1.dpr"));
    EXPECT_EQ(project.GetOutputFileName(), c.Expected);
  }
}

TEST_F(VclProjectsTest, CBuilderProjectNamesItsOutputInXml) {
  Write("Project2.bpr",
        "<?xml version='1.0' encoding='utf-8' ?>\r\n<PROJECT>\r\n  <MACROS>\r\n    <VERSION value=\"BCB.06.00\"/>\r\n"
        "    <PROJECT value=\"bin\\Project2.exe\"/>\r\n  </MACROS>\r\n</PROJECT>\r\n");
  TCBuilderProjectFile project;
  project.Load(Path("Project2.bpr"));
  EXPECT_EQ(project.GetOutputFileName(), Path("bin/Project2.exe"));
}

TEST_F(VclProjectsTest, MissingProjectFileRaisesTheFileError) {
  TDelphiProjectFile project;
  ExpectThrows<ETextFileError>([&] { project.Load(Path("nothing.dpr")); }, "a missing project");
}

TEST_F(VclProjectsTest, SearchPathFindsFormUnitsAndTheirClasses) {
  Write("forms/Unit2.dfm", "object Form2: TForm2\r\nend\r\n");
  Write("forms/Unit2.pas", kUnit2);
  Write("forms/Lonely.dfm", "object Lonely: TForm\r\nend\r\n");
  Write("other/Unit1.dfm", "object Form1: TForm1\r\nend\r\n");
  Write("other/Unit1.pas", kUnit1);
  TVclSearchPath path(Path("Project1.dpr"));
  // Entries are split at semicolons. The relative one is taken from the project file's folder, the
  // nonexistent one is passed over, and the last is absolute.
  path.Load("forms;missing;" + Path("other"));
  // Lonely.dfm counts although it has no .pas file beside it.
  EXPECT_EQ(path.FormFiles().size(), 3u);
  const TVclPathItem* form2 = path.FindItem("TFORM2");
  ASSERT_NE(form2, nullptr);
  EXPECT_EQ(form2->ParentClassName, "TForm1");
  EXPECT_EQ(path.FindItem("TForm1")->ParentClassName, "TForm");
  EXPECT_EQ(path.FindItem("THelper"), nullptr) << "a class without parent in brackets";
}

TEST(VclSearchPath, UnitTextDeclarations) {
  struct TCase {
    const char* Text;
    const char* ClassName;  // empty: no declaration
    const char* Parent;
  };
  // A declaration needs a name before the equals sign and a closed bracket after class; a forward
  // declaration, an unclosed bracket or a missing name adds no item.
  const TCase cases[] = {{"  TForm2 = class(TForm1)", "TForm2", "TForm1"},
                         {"TA=class( TB )", "TA", "TB"},
                         {"TForward = class;", "", ""},
                         {"x := class(Nothing", "", ""},
                         {"class(TB)", "", ""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    std::vector<TVclPathItem> items;
    TVclSearchPath::ScanUnitText("u.pas", c.Text, items);
    if (*c.ClassName == '\0') {
      EXPECT_TRUE(items.empty());
      continue;
    }
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].ClassName, c.ClassName);
    EXPECT_EQ(items[0].ParentClassName, c.Parent);
  }
}

TEST_F(VclProjectsTest, ProjectKindFromExtensionAndVersion) {
  struct TCase {
    const char* File;
    const char* Beside;  // name=text of a file next to it, or empty
    const char* Text;
    TVclProjectKind Kind;
  };
  // Without a version to read, .dpr counts as Delphi 7 and .bpr as C++Builder 6. The extension is
  // matched without regard to case, and e.bpr is its own version source: BCB.05.03 gives
  // vpkCBuilder5.
  const TCase cases[] = {
      {"a.dpr", "", "", vpkDelphi7},
      {"b.dpr", "b.dof", "[FileVersion]\r\nVersion=6.0\r\n", vpkDelphi6},
      {"c.DPR", "c.dof", "[FileVersion]\r\nVersion=7.0\r\n", vpkDelphi7},
      {"d.bpr", "", "", vpkCBuilder6},
      {"e.bpr", "e.bpr", "<PROJECT><MACROS><VERSION value=\"BCB.05.03\"/></MACROS></PROJECT>", vpkCBuilder5},
      {"f.bdsproj", "", "", vpkBds},
      {"g.txt", "", "", vpkNone},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    // Where nothing is written, the project file itself does not exist, and the kind still follows
    // from its extension.
    if (*c.Beside) Write(c.Beside, c.Text);
    TVclProject project;
    project.Load(Path(c.File));
    EXPECT_EQ(project.GetKind(), c.Kind);
  }
  // Only the options file is written; its version x.0 alone makes loading h.dpr raise the
  // conversion error.
  Write("h.dof", "[FileVersion]\r\nVersion=x.0\r\n");
  TVclProject project;
  ExpectThrows<EConvertError>([&] { project.Load(Path("h.dpr")); }, "a version that is no number");
  EXPECT_EQ(TVclProject::LibraryKey(vpkDelphi6), "\\Software\\Borland\\Delphi\\6.0\\Library");
}

// Ancestors through the project file, the project's search path and the
// IDE's library path, in that order.
TEST_F(VclProjectsTest, ResolveAncestorsLinksFormsFromEverySource) {
  Write("Unit1.pas", kUnit1);
  Write("Unit2.pas", kUnit2);
  // Unit1 is left out of the uses list; the link to TForm1 comes from the parent named in
  // Unit2.pas.
  Write("Project1.dpr", "program Project1;\r\nuses\r\n  Unit2 in 'Unit2.pas' {Form2};\r\nbegin\r\nend.\r\n");
  Write("Project1.dof", "[FileVersion]\r\nVersion=6.0\r\n[Directories]\r\nSearchPath=shared\r\n");
  // An empty form file is enough here, since the parent class is read from the .pas file beside
  // it.
  Write("shared/Unit3.dfm", "");
  Write("shared/Unit3.pas", "  TForm3 = class(TForm2)\r\n");
  Write("library/Unit4.dfm", "");
  Write("library/Unit4.pas", "  TForm4 = class(TForm3)\r\n");
  TMemoryRegistryStore store;
  SetDefaultRegistryStore(&store);
  {
    TRegistry registry;
    // This is the key LibraryKey gives for vpkDelphi6, the kind chosen by Version=6.0 in the
    // options file.
    ASSERT_TRUE(registry.OpenKey("\\Software\\Borland\\Delphi\\6.0\\Library", true));
    registry.WriteString("Search Path", Path("library"));
  }
  TVclProject project;
  project.Load(Path("Project1.dpr"));
  EXPECT_EQ(project.GetKind(), vpkDelphi6);
  TVclProjectForm* form1 = project.AddForm(u"TForm1", false);
  TVclProjectForm* form2 = project.AddForm(u"TForm2", true);
  TVclProjectForm* form3 = project.AddForm(u"TForm3", true);
  TVclProjectForm* form4 = project.AddForm(u"TForm4", true);
  TVclProjectForm* stray = project.AddForm(u"TStray", true);
  project.ResolveAncestors();
  // The store is a local object, so the global pointer is cleared before it goes out of scope.
  SetDefaultRegistryStore(nullptr);
  EXPECT_EQ(form2->Ancestor, form1);
  EXPECT_EQ(form3->Ancestor, form2);
  EXPECT_EQ(form4->Ancestor, form3);
  EXPECT_EQ(stray->Ancestor, nullptr);
  // Forms without a resolved ancestor stay at the top level in the order added: TForm1 and TStray.
  ASSERT_EQ(project.TopLevelCount(), 2);
  EXPECT_EQ(project.TopLevel(0), form1);
  EXPECT_EQ(project.TopLevel(1), stray);
  // Derived holds direct descendants only; TForm3 hangs below TForm2 and is not repeated here.
  EXPECT_EQ(form1->Derived, (std::vector<TVclProjectForm*>{form2}));
  EXPECT_EQ(project.FindForm(u"tform4"), form4);
}

TEST(VclIniFile, SectionsAndValuesIgnoreCase) {
  TVclIniFile ini;
  ini.LoadFromText("; comment\r\n[Directories]\r\nOutputDir = bin\r\n[Resource DLL Projects]\r\nItem0=a*1*b*c\r\n"
                   "Item1=d*2*e*f\r\n[Other]\r\nx=y\r\n");
  EXPECT_EQ(ini.ReadString("directories", "outputdir"), "bin");
  EXPECT_EQ(ini.ReadString("Directories", "Missing", "default"), "default");
  // Values come back without their keys, in file order, and end at the next section header, so x=y
  // is not included.
  EXPECT_EQ(ini.ReadSectionValues("resource dll projects"), (std::vector<std::string>{"a*1*b*c", "d*2*e*f"}));
}

}  // namespace
}  // namespace gs::testing_tools
