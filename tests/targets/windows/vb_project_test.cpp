// Visual Basic and eMbedded Visual Basic projects: the files a project
// lists become nodes, a build writes the localized project pointing to the
// localized copies, and the development environment is started with the
// localized project when compiling is on.
#include <gtest/gtest.h>

#include "formmodel/graph/menu_model.h"
#include "foundation/file_utils.h"
#include "foundation/xml_document.h"
#include "project/options/options.h"
#include "targets/windows/vb/mobilevb_target.h"
#include "targets/windows/vb_test_support.h"

namespace gs::testing {
namespace {

class VbProjectTest : public VbTargetTest {
 protected:
  void SetUp() override {
    VbTargetTest::SetUp();
    std::filesystem::create_directories(folder / "forms");
    WriteFile(Path("forms/frmMain.frm"), MainFormText());
    WriteFile(Path("forms/frmMain.frx"), SideFileBytes());
    WriteFile(Path("Module1.bas"), CrLf({"Attribute VB_Name = \"Module1\"", "Public Const Title = \"Greeting\""}));
    WriteFile(Path("Project1.vbp"), ProjectText());
  }
  static std::string ProjectText() {
    return CrLf({"Type=Exe", "Form=forms\\frmMain.frm", "Module=Module1; Module1.bas",
                 "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#stdole2.tlb#OLE Automation",
                 "Startup=\"frmMain\"", "Name=\"Project1\""});
  }
  TVisualBasicProjectTarget* AddProject() {
    auto* target = AddFileTarget<TVisualBasicProjectTarget>(Path("Project1.vbp"));
    // Compiling is tested on its own.
    target->SetOptions(TVbTargetOptions{voShowWysiwyg});
    return target;
  }
  std::string OutputProject(const TFileTarget& target) const { return OutputFor(target, 0); }
  std::string RelativeToOutput(const TFileTarget& target, const std::string& path) const {
    return MakeRelativePath(path, std::filesystem::path(OutputProject(target)).parent_path().string());
  }
};

TEST_F(VbProjectTest, ScanMakesAFolderAndANodePerListedFile) {
  TVisualBasicProjectTarget* target = AddProject();
  Scan();
  ASSERT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  TNode* forms = target->FindNode(u"Forms");
  ASSERT_TRUE(forms);
  auto* form = dynamic_cast<TVbFormNode*>(forms->FindNode(u"forms/frmMain.frm"));
  ASSERT_TRUE(form);
  EXPECT_EQ(form->GetFile(), Path("forms/frmMain.frm"));
  EXPECT_EQ(form->Form().GetCaptionLink()->GetNative(), u"Main \"Window\"");
  TNode* modules = target->FindNode(u"Modules");
  ASSERT_TRUE(modules);
  auto* module = dynamic_cast<TVbModuleNode*>(modules->FindNode(u"Module1.bas"));
  ASSERT_TRUE(module);
  EXPECT_TRUE(module->RootItem().FindLinkOf<TStringLink>(u"Greeting"));
}

TEST_F(VbProjectTest, LocalizedProjectPointsToTheLocalizedCopies) {
  TVisualBasicProjectTarget* target = AddProject();
  Scan();
  Build();
  ASSERT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  const std::string form = target->LocalizedFile().GetFileNameFor(Path("forms/frmMain.frm"), false);
  const std::string module = target->LocalizedFile().GetFileNameFor(Path("Module1.bas"), false);
  EXPECT_TRUE(std::filesystem::exists(form));
  EXPECT_TRUE(std::filesystem::exists(module));
  const std::vector<std::string> lines = SplitLines(ReadFile(OutputProject(*target)));
  const std::vector<std::string> original = SplitLines(ProjectText());
  ASSERT_EQ(lines.size(), original.size());
  EXPECT_EQ(lines[0], original[0]);
  EXPECT_EQ(lines[1], "Form=" + RelativeToOutput(*target, form));
  // The module keeps its name before "; ".
  EXPECT_EQ(lines[2], "Module=Module1; " + RelativeToOutput(*target, module));
  for (std::size_t i = 3; i < lines.size(); ++i) EXPECT_EQ(lines[i], original[i]);
  // The form's copy sits in a language folder of its own folder, so the
  // line names that folder.
  EXPECT_NE(lines[1].find("forms/"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1], "Form=forms\\frmMain.frm");
}

TEST_F(VbProjectTest, AnExcludedFilePointsBackToTheFileThatWasRead) {
  TVisualBasicProjectTarget* target = AddProject();
  target->SetExcludedFiles({"frmMain.frm"});
  Scan();
  Build();
  ASSERT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  const std::vector<std::string> lines = SplitLines(ReadFile(OutputProject(*target)));
  ASSERT_GT(lines.size(), 1u);
  EXPECT_EQ(lines[1], "Form=" + RelativeToOutput(*target, Path("forms/frmMain.frm")));
  EXPECT_EQ(target->FindNode(u"Forms"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(target->LocalizedFile().GetFileNameFor(Path("forms/frmMain.frm"), false)));
}

TEST_F(VbProjectTest, DisabledModulesAreNeitherScannedNorBuilt) {
  TVisualBasicProjectTarget* target = AddProject();
  // Names are matched ignoring case; unknown ones are passed over.
  TGsXmlTag tag(u"target");
  tag.Attributes.AddString(u"disabledresources", u"VRMODULE;nonsense");
  TVisualBasicProjectTarget read;
  read.ReadFromTag(tag);
  EXPECT_EQ(read.GetDisabledResources(), TVbResources{vrModule});
  target->SetDisabledResources(read.GetDisabledResources());
  Scan();
  Build();
  ASSERT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  EXPECT_EQ(target->FindNode(u"Modules"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(target->LocalizedFile().GetFileNameFor(Path("Module1.bas"), false)));
  EXPECT_TRUE(target->FindNode(u"Forms"));
  // The localized project names the module that exists: the original.
  const std::vector<std::string> lines = SplitLines(ReadFile(OutputProject(*target)));
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[2], "Module=Module1; " + RelativeToOutput(*target, Path("Module1.bas")));
}

TEST_F(VbProjectTest, SettingsRoundTripThroughTheProjectFile) {
  TVisualBasicProjectTarget* target = AddProject();
  target->SetDisabledResources(TVbResources{vrModule, vrClass});
  target->SetOptions(TVbTargetOptions{voCompile});
  doc->SaveToFile(Path("project.gpr"));
  const std::string saved = ReadFile(Path("project.gpr"));
  EXPECT_NE(saved.find("disabledresources=\"vrModule;vrClass\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("showwysiwyg=\"0\""), std::string::npos) << saved;

  auto copy = std::make_unique<TVisualBasicProjectTarget>();
  copy->Assign(*target);
  EXPECT_EQ(copy->GetDisabledResources(), (TVbResources{vrModule, vrClass}));
  EXPECT_FALSE(copy->GetShowWysiwyg());
  EXPECT_TRUE(copy->GetCompile());
  EXPECT_TRUE(target->HasSameSettings(*copy));
  copy->SetDisabledResources(TVbResources{});
  EXPECT_FALSE(target->HasSameSettings(*copy));
}

TEST_F(VbProjectTest, TheIdeIsStartedWithTheLocalizedProject) {
  UseStandIn();
  options->Vb.VbPath = GS_IDE_STANDIN;
  TVisualBasicProjectTarget* target = AddProject();
  target->SetOptions(TVbTargetOptions{voShowWysiwyg, voCompile});
  Scan();
  Build();
  ASSERT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  const auto runs = StandInRuns();
  ASSERT_EQ(runs.size(), 1u);
  const std::string output = OutputProject(*target);
  const std::vector<std::string> expected = {"cwd " + std::filesystem::path(output).parent_path().string(), "/make",
                                             output};
  EXPECT_EQ(runs[0], expected);
  EXPECT_TRUE(LogHas("Compiling the project ... "));
}

TEST_F(VbProjectTest, WithCompileOffNothingRuns) {
  UseStandIn();
  options->Vb.VbPath = GS_IDE_STANDIN;
  AddProject();
  Scan();
  Build();
  ASSERT_EQ(ErrorCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(StandInLog()));
}

TEST_F(VbProjectTest, AMissingIdeIsAHint) {
  for (const std::string& path : {std::string(), Path("no-such-ide")}) {
    SCOPED_TRACE(path);
    options->Vb.VbPath = path;
    TVisualBasicProjectTarget* target = AddProject();
    target->SetOptions(TVbTargetOptions{voCompile});
    Scan();
    Build();
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_TRUE(LogHas("No Visual Basic executable pathname given")) << ::testing::PrintToString(LogLines());
    doc->DeleteTarget(target->GetIndex());
  }
}

TEST_F(VbProjectTest, EmbeddedProjectsUseTheirOwnIde) {
  UseStandIn();
  options->Vb.EvbPath = GS_IDE_STANDIN;
  WriteFile(Path("App.ebp"), CrLf({"Type=Exe", "Form=forms\\frmMain.frm"}));
  auto* target = AddFileTarget<TEmbeddedVisualBasicProjectTarget>(Path("App.ebp"));
  Scan();
  Build();
  ASSERT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  const auto runs = StandInRuns();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].at(2), OutputFor(*target, 0));
  EXPECT_EQ(target->GetFileCategories(), 1u << 3);
}

TEST_F(VbProjectTest, ProjectsAreFoundByTheirKindPassingOverMobileVbProjects) {
  WriteFile(Path("A.vbp"), CrLf({"Type=Exe", "[AppForge Global]", "TargetDevice=PalmOS-DragonBall"}));
  TVisualBasicProjectTarget probe;
  EXPECT_EQ(probe.LocateFile(folder.string(), {}, 0), Path("Project1.vbp"));
  EXPECT_EQ(probe.LocateFile(folder.string(), "A.vbp", 0), "");
  EXPECT_EQ(probe.LocateFile(folder.string(), {}, 1), "");
  TVisualBasicFormTarget forms;
  EXPECT_EQ(forms.LocateFile((folder / "forms").string(), {}, 0), "");
  EXPECT_EQ(forms.LocateFile((folder / "forms").string(), {}, 1), Path("forms/frmMain.frm"));
  EXPECT_THROW(forms.GetFileType(3), Exception);
  // The registry tells the kinds by their files.
  WriteFile(Path("App.ebp"), CrLf({"Type=Exe"}));
  struct Case {
    std::string file;
    const char* kind;
  };
  const Case cases[] = {{Path("Project1.vbp"), TVisualBasicProjectTarget::StaticClassName()},
                        {Path("App.ebp"), TEmbeddedVisualBasicProjectTarget::StaticClassName()},
                        {Path("forms/frmMain.frm"), TVisualBasicFormTarget::StaticClassName()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TTargetClass found = TTargetFactory::Instance()->FindClassForFile(c.file);
    ASSERT_TRUE(found);
    EXPECT_EQ(std::string(found->Name), c.kind);
  }
}

TEST_F(VbProjectTest, TranslationsAndMenusSurviveTheProjectFile) {
  AddProject();
  Scan();
  auto* form = dynamic_cast<TVbFormNode*>(doc->GetTarget(0)->FindNode(u"Forms")->FindNode(u"forms/frmMain.frm"));
  ASSERT_TRUE(form);
  Translate(form->Form().GetCaptionLink(), u"Hauptfenster");
  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(Path("project.gpr"));
  ASSERT_EQ(doc->GetTargetCount(), 1);
  auto* target = dynamic_cast<TVisualBasicProjectTarget*>(doc->GetTarget(0));
  ASSERT_TRUE(target);
  auto* loaded = dynamic_cast<TVbFormNode*>(target->FindNode(u"Forms")->FindNode(u"forms/frmMain.frm"));
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->Form().FindComponent(u"Command12"));
  auto* formMenu = dynamic_cast<TRadMenu*>(loaded->Form().FindComponent(u"Menu"));
  ASSERT_TRUE(formMenu);
  ASSERT_TRUE(formMenu->FindComponent(u"mnuFile"));
  // The form's only child node is its source: the menu gets a node.
  auto* menu = dynamic_cast<TVbMenuNode*>(loaded->FindNode(u"Menu"));
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->GetMenu());
  EXPECT_FALSE(menu->MenuRows().empty());
  Build();
  ASSERT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  const std::string built = ReadFile(target->LocalizedFile().GetFileNameFor(Path("forms/frmMain.frm"), false));
  EXPECT_NE(built.find("Caption         =   \"Hauptfenster\""), std::string::npos);
}

TEST_F(VbProjectTest, AFailingFormEndsTheProjectAndKeepsTheLinesWritten) {
  WriteFile(Path("Bad.frm"), CrLf({"VERSION 5.00", "Begin VB.Form Bad ", "   Caption \"x\"", "End"}));
  WriteFile(Path("Project1.vbp"), CrLf({"Type=Exe", "Form=Bad.frm", "Form=forms\\frmMain.frm", "Name=\"P\""}));
  TVisualBasicProjectTarget* target = AddProject();
  Build();
  EXPECT_EQ(ErrorCount(), 1) << ::testing::PrintToString(LogLines());
  EXPECT_TRUE(LogHas("= expected in line 3 of")) << ::testing::PrintToString(LogLines());
  const std::vector<std::string> lines = SplitLines(ReadFile(OutputProject(*target)));
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0], "Type=Exe");
}

}  // namespace
}  // namespace gs::testing
