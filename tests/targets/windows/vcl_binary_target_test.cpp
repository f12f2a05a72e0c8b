// Delphi and C++Builder programs: mingw-built executables holding real form
// streams as RCDATA, a DVCLAL resource and a string table, with the
// compiler's ".drc" file beside them; the class records of the compiler in
// the first section link inherited forms to their ancestors.
#include <gtest/gtest.h>

#include "foundation/xml_document.h"
#include "platform/qt_canvas.h"
#include "platform/registry_store.h"
#include "tools/expect_throw.h"
#include "vcl_test_support.h"

namespace gs::testing_tools {
namespace {

// The class records the compiler keeps in the code section: each a cell
// pointing at its kind byte, kind 7, the name, a class reference and the
// parent's cell.
const char* kClassRecords = R"C(
#define REC(id, nm, parentref) \
  __attribute__((section(".text"), used)) static const struct __attribute__((packed)) { \
    const void* cell; unsigned char kind; unsigned char len; char name[sizeof(nm) - 1]; \
    const void* cls; const void* parent; } id = { &id.kind, 7, sizeof(nm) - 1, nm, (const void*)0x1234, parentref };
REC(rTObject, "TObject", 0)
REC(rTForm, "TForm", &rTObject)
REC(rTForm1, "TForm1", &rTForm)
REC(rTForm2, "TForm2", &rTForm1)
int main(void) { return 0; }
)C";

const char* kForm1 = R"(object Form1: TForm1
  Caption = 'Main window'
  PixelsPerInch = 96
  Scaled = False
  TextHeight = 13
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object Open1: TMenuItem
        Caption = '&Open'
      end
    end
  end
  object Label1: TLabel
    Caption = 'Hello'
  end
end
)";

const char* kForm2 = R"(inherited Form2: TForm2
  Caption = 'Second window'
  inherited Label1: TLabel
    Caption = 'Hello again'
  end
end
)";

const char* kDrc = "/* VER150 */\r\n"
                   "#define Consts_SOpenFileTitle 65328\r\n"
                   "#define Consts_SSaveTitle 65329\r\n"
                   "  #define Consts_SA 65331\r\n"
                   "#define Consts_SA 65330\r\n"
                   "#define __Vcl_X 65332\r\n";

// The commands a node puts in its popup menu.
class TCommandMenu : public IGsPopupMenu {
 public:
  std::vector<TEntry> Entries;
  void AddItem(const TEntry& entry) override { Entries.push_back(entry); }
  void AddSeparator() override {}
  IGsPopupMenu& AddSubmenu(const WideString&, const std::string&) override { return *this; }
};

// The document's view: only the selection.
class TSelectionView : public IDocumentView {
 public:
  TNode* GetSelectedNode() const override { return selected_; }
  void SelectNode(TNode* node) override { selected_ = node; }

 private:
  TNode* selected_ = nullptr;
};

class VclBinaryTest : public VclTest {
 protected:
  // The program with both forms and its .drc file; empty when it cannot
  // be built here (the test is then skipped).
  std::string Program(std::string& why, bool drc = true) {
    if (VclConverter(why).empty()) return {};
    const std::string exe =
        BuildVclProgram(dir, {{"TFORM1", FormTextToStream(kForm1)}, {"TFORM2", FormTextToStream(kForm2)}},
                        {{65328, "Open file"}, {65329, "Save"}, {65330, "First A"}, {65331, "Second A"},
                         {65332, "Ex"}, {100, "Plain"}},
                        why, true, "project1.exe", kClassRecords);
    if (!exe.empty() && drc) WriteText(dir / "project1.drc", kDrc);
    return exe;
  }
  TRow* Row(TNode& target, const WideString& folder, const WideString& node, const WideString& link) {
    TLink* l = LinkAt(target, folder, node, link);
    return l ? l->GetRow() : nullptr;
  }
};

#define VCL_PROGRAM(exe, ...)                   \
  std::string why_;                             \
  const std::string exe = Program(why_, ##__VA_ARGS__); \
  if (exe.empty()) GTEST_SKIP() << why_

TEST_F(VclBinaryTest, ScanReadsFormsAndUnitStrings) {
  VCL_PROGRAM(exe);
  TDelphiBinaryTarget* target = AddVclTarget(exe);
  doc->Scan();
  const std::string log = Log();
  EXPECT_EQ(task.GetErrors(), 0) << log;
  EXPECT_NE(log.find("Delphi compiler version define VER150 detected."), std::string::npos) << log;
  EXPECT_NE(log.find("Duplicate resource string \"SA\" in unit \"Consts\"."), std::string::npos) << log;
  // Resource strings under their units; others under their block.
  for (const char16_t* name : {u"SOpenFileTitle", u"SSaveTitle", u"SA", u"SA[1]"})
    EXPECT_NE(Row(*target, u"Strings", u"Consts", name), nullptr) << WideToUtf8(name);
  EXPECT_EQ(Row(*target, u"Strings", u"Consts", u"SA")->GetNative()->GetAsText(), u"First A");
  EXPECT_EQ(Row(*target, u"Strings", u"Consts", u"SA[1]")->GetNative()->GetAsText(), u"Second A");
  EXPECT_NE(Row(*target, u"Strings", u"__Vcl", u"X"), nullptr);
  EXPECT_NE(Row(*target, u"Strings", u"7", u"100"), nullptr);
  // Forms, and nothing else of RCDATA.
  EXPECT_EQ(target->FindNode(u"RcDatas"), nullptr);
  TVclFormNode* form1 = FormNode(*target, u"TFORM1");
  TVclFormNode* form2 = FormNode(*target, u"TFORM2");
  ASSERT_NE(form1, nullptr) << log;
  ASSERT_NE(form2, nullptr) << log;
  EXPECT_EQ(form1->FindNode(u"DVCLAL"), nullptr);
  EXPECT_EQ(target->FindNode(u"Forms")->FindNode(u"DVCLAL"), nullptr);
  EXPECT_EQ(form1->GetCaption(), u"TForm1");
  EXPECT_EQ(form2->Form().GetPrefix(), cpInherited);
  // The class records name the ancestor.
  EXPECT_NE(log.find("Linking TForm2..."), std::string::npos) << log;
  EXPECT_EQ(form2->Form().GetAncestorName(), u"TForm1");
  EXPECT_EQ(form2->GetAncestorNode(), form1);
  ASSERT_EQ(form1->GetDerivedNodes().size(), 1u);
  EXPECT_EQ(form1->GetDerivedNodes()[0], form2);
}

TEST_F(VclBinaryTest, GermanBuildHoldsTranslatedStreamsAndStrings) {
  VCL_PROGRAM(exe);
  TDelphiBinaryTarget* target = AddVclTarget(exe);
  target->SetScalingOption(vsNone);
  doc->Scan();
  TVclFormNode* form1 = FormNode(*target, u"TFORM1");
  ASSERT_NE(form1, nullptr) << Log();
  TRadComponent* label = form1->Form().FindComponent(u"Label1");
  ASSERT_NE(label, nullptr);
  Translate(*label->GetCaptionLink(), 0, u"Hallo");
  Translate(*form1->Form().GetCaptionLink(), 0, u"Hauptfenster");
  Translate(*LinkAt(*target, u"Strings", u"Consts", u"SOpenFileTitle"), 0, u"Datei \u00F6ffnen");
  doc->BuildTarget(target, 0);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  const std::string out = target->OutputFileNameFor(doc->GetOutputItem(), doc->GetLanguage(0));
  ASSERT_TRUE(std::filesystem::exists(out)) << out << "\n" << Log();
  const std::string stream = FormResource(out, u"TFORM1");
  ASSERT_FALSE(stream.empty()) << out;
  const std::string text = FormStreamToText(stream);
  EXPECT_NE(text.find("Caption = 'Hauptfenster'"), std::string::npos) << text;
  EXPECT_NE(text.find("Caption = 'Hallo'"), std::string::npos) << text;
  EXPECT_NE(text.find("Caption = '&Open'"), std::string::npos) << text;
  // The untranslated form comes back as it was.
  EXPECT_EQ(FormResource(out, u"TFORM2"), FormResource(exe, u"TFORM2"));
  EXPECT_EQ(FormResource(out, u"DVCLAL"), FormResource(exe, u"DVCLAL"));
  auto module = PeModule::LoadFromFile(out);
  EXPECT_EQ(StringOf(*module, StringBlockOf(65328), StringIndexOf(65328)), u"Datei \u00F6ffnen");
  EXPECT_EQ(StringOf(*module, StringBlockOf(65329), StringIndexOf(65329)), u"Save");
}

// With vsScaleForm a form without Scaled is scaled by the height of "0" in
// its font against the text height it was designed with.
TEST_F(VclBinaryTest, ScaleFormScalesTheRootByItsTextHeight) {
  VCL_REQUIRE_CONVERTER();
  const std::string form = R"(object Form1: TForm1
  Width = 520
  Height = 400
  Font.Height = -16
  Font.Name = 'Arial'
  PixelsPerInch = 96
  TextHeight = 7
  object Label1: TLabel
    Width = 100
    Caption = 'Label'
  end
end
)";
  std::string why;
  const std::string exe = BuildVclProgram(dir, {{"TFORM1", FormTextToStream(form)}}, {}, why);
  if (exe.empty()) GTEST_SKIP() << why;
  TDelphiBinaryTarget* target = AddVclTarget(exe);
  target->SetScalingOption(vsScaleForm);
  target->FontChanges().FontChange = fcNone;
  doc->Scan();
  ASSERT_EQ(FormNode(*target, u"TFORM1")->Form().GetTextHeight(), 7);
  doc->BuildTarget(target, 0);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  TQtImageCanvas canvas(100, 100);
  canvas.Font.Name = u"Arial";
  canvas.Font.Size = 12;
  canvas.Font.Charset = 0;
  const int height = canvas.TextHeight(u"0");
  const std::string text = FormStreamToText(FormResource(target->OutputFileNameFor(doc->GetOutputItem(), doc->GetLanguage(0)), u"TFORM1"));
  EXPECT_NE(text.find("  Width = " + std::to_string(MulDiv(520, height, 7)) + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  Height = " + std::to_string(MulDiv(400, height, 7)) + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    Width = 100\n"), std::string::npos) << "children keep their sizes: " << text;
  EXPECT_EQ(text.find("Scaled"), std::string::npos) << text;
}

// A target that names a development project (as the .NET assembly target
// does) links its forms through the project, not the class records.
class TProjectLinkedTarget : public TDelphiBinaryTarget, public IVclProjectSource {
 public:
  std::string GetVclProjectFile() const override { return Project; }
  std::string Project;
};

TEST_F(VclBinaryTest, FormsOfAProjectTargetTakeAncestorsFromTheProject) {
  VCL_PROGRAM(exe);
  WriteText(dir / "Project1.dpr", "program Project1;\r\nuses\r\n  Unit2 in 'Unit2.pas' {Form2};\r\nbegin\r\nend.\r\n");
  WriteText(dir / "Unit2.pas", "unit Unit2;\r\ntype\r\n  TForm2 = class(TForm1)\r\n  end;\r\n");
  auto* target = AddVclTarget<TProjectLinkedTarget>(exe);
  target->Project = (dir / "Project1.dpr").string();
  doc->Scan();
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  EXPECT_EQ(Log().find("Linking"), std::string::npos) << "no class records are read";
  EXPECT_EQ(FormNode(*target, u"TFORM2")->Form().GetAncestorName(), u"TForm1");
}

TEST_F(VclBinaryTest, SelectingAFormMakesItsMenuNodes) {
  VCL_PROGRAM(exe);
  TDelphiBinaryTarget* target = AddVclTarget(exe);
  doc->Scan();
  TVclFormNode* form1 = FormNode(*target, u"TFORM1");
  ASSERT_NE(form1, nullptr);
  form1->Selected();
  EXPECT_TRUE(form1->IsActive());
  auto* menu = dynamic_cast<TVclMenuNode*>(form1->FindNode(u"MainMenu1"));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsTransient());
  EXPECT_EQ(menu->GetRowCount(), 2) << "the captions of both items; they have no shortcuts";
  doc->Scan();
  EXPECT_EQ(FormNode(*target, u"TFORM1")->FindNode(u"MainMenu1"), nullptr) << "the scan removes menu nodes";
}

// While an inherited form is shown it holds what its ancestor holds; the
// scan and the project see only its own components.
TEST_F(VclBinaryTest, InheritedFormMergesItsAncestorWhileShown) {
  VCL_PROGRAM(exe);
  TDelphiBinaryTarget* target = AddVclTarget(exe);
  doc->Scan();
  TVclFormNode* form2 = FormNode(*target, u"TFORM2");
  ASSERT_NE(form2, nullptr);
  TVclForm& form = form2->Form();
  EXPECT_EQ(form.FindComponent(u"MainMenu1"), nullptr);
  form2->Selected();
  ASSERT_NE(form.GetAncestorForm(), nullptr);
  EXPECT_EQ(form.GetAncestorForm(), &FormNode(*target, u"TFORM1")->Form());
  EXPECT_NE(form.FindComponent(u"MainMenu1"), nullptr) << "merged from the ancestor";
  EXPECT_EQ(form2->GetFontColor(), 0u);
  form2->SetActive(false);
  EXPECT_EQ(form.FindComponent(u"MainMenu1"), nullptr) << "unmerged";
  ASSERT_NE(form.FindComponent(u"Label1"), nullptr);
  EXPECT_EQ(form.FindComponent(u"Label1")->GetCaptionLink()->GetNative(), u"Hello again");
}

TEST_F(VclBinaryTest, SelectParentAndPreviousFollowTheInheritance) {
  VCL_PROGRAM(exe);
  TDelphiBinaryTarget* target = AddVclTarget(exe);
  doc->Scan();
  TVclFormNode* form1 = FormNode(*target, u"TFORM1");
  TVclFormNode* form2 = FormNode(*target, u"TFORM2");
  ASSERT_TRUE(form1 && form2);
  auto commands = [](TNode& node) {
    TCommandMenu menu;
    node.BuildPopupMenu(menu);
    std::vector<std::string> names;
    for (const auto& entry : menu.Entries) names.push_back(entry.HelpTopic);
    return names;
  };
  auto has = [](const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  EXPECT_TRUE(has(commands(*form2), "VclFormNodeSelectParent"));
  EXPECT_FALSE(has(commands(*form2), "VclFormNodeSelectPrevious"));
  EXPECT_TRUE(has(commands(*form1), "VclFormNodeSelectChild"));
  TSelectionView view;
  doc->SetView(&view);
  doc->SelectNode(form2);
  form2->SelectParent();
  EXPECT_EQ(doc->GetSelectedNode(), form1);
  EXPECT_TRUE(has(commands(*form1), "VclFormNodeSelectPrevious")) << "offered once Select Parent was used";
  form1->SelectPrevious();
  EXPECT_EQ(doc->GetSelectedNode(), form2);
  doc->SetView(nullptr);
}

TEST_F(VclBinaryTest, InheritanceLinksAgainAfterTheProjectIsLoaded) {
  VCL_PROGRAM(exe);
  TDelphiBinaryTarget* target = AddVclTarget(exe);
  doc->Scan();
  const std::string project = (dir / "project.gpr").string();
  ASSERT_TRUE(doc->SaveToFile(project));
  NewDocument({"de_DE"});
  doc->LoadFromFile(project);
  TTarget* loaded = doc->GetTarget(0);
  ASSERT_NE(dynamic_cast<TDelphiBinaryTarget*>(loaded), nullptr);
  TVclFormNode* form1 = FormNode(*loaded, u"TFORM1");
  TVclFormNode* form2 = FormNode(*loaded, u"TFORM2");
  ASSERT_TRUE(form1 && form2);
  EXPECT_EQ(form2->Form().GetAncestorName(), u"TForm1");
  EXPECT_EQ(form2->GetAncestorNode(), form1);
  EXPECT_EQ(form1->Form().FindComponent(u"Label1")->GetCaptionLink()->GetNative(), u"Hello");
  (void)target;
}

TEST_F(VclBinaryTest, LocateFileWantsTheDvclalResourceAndForCBuilderAProjectFile) {
  VCL_REQUIRE_CONVERTER();
  std::string why;
  const std::string with = BuildVclProgram(dir / "with", {{"TFORM1", FormTextToStream(kForm1)}}, {}, why);
  if (with.empty()) GTEST_SKIP() << why;
  const std::string without = BuildVclProgram(dir / "without", {{"TFORM1", FormTextToStream(kForm1)}}, {}, why, false);
  ASSERT_FALSE(without.empty()) << why;
  TDelphiBinaryTarget delphi;
  TCBuilderBinaryTarget cbuilder;
  EXPECT_EQ(delphi.LocateFile((dir / "with").string(), "project1.exe", 0), with);
  EXPECT_EQ(delphi.LocateFile((dir / "with").string(), "project1.exe", 1), "");
  EXPECT_EQ(delphi.LocateFile((dir / "without").string(), "project1.exe", 0), "");
  EXPECT_EQ(cbuilder.LocateFile((dir / "with").string(), "project1.exe", 0), "") << "no .bpr in the folder";
  WriteText(dir / "with" / "project1.bpr", "<?xml version='1.0'?>\n<PROJECT/>\n");
  EXPECT_EQ(cbuilder.LocateFile((dir / "with").string(), "project1.exe", 0), with);
  // The C++Builder kind asks before the Delphi kind.
  TTargetClass found = TTargetFactory::Instance()->FindClassForFile(with);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->Name, "TCBuilderBinaryTarget");
}

// The console adds both kinds by their short names; the programs register
// them.
TEST_F(VclBinaryTest, GsbuildAddsDelphiAndCBuilderTargets) {
  VCL_PROGRAM(exe);
  std::error_code ec;
  const std::filesystem::path gsbuild = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "gsbuild";
  if (!std::filesystem::exists(gsbuild)) GTEST_SKIP() << "gsbuild was not built: " << gsbuild;
  ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  struct TCase {
    const char* Type;
    const char* Class;
  };
  for (const TCase& c : {TCase{"delphi", "TDelphiBinaryTarget"}, TCase{"cb", "TCBuilderBinaryTarget"}}) {
    SCOPED_TRACE(c.Type);
    const std::string project = (dir / (std::string(c.Type) + ".gpr")).string();
    WriteText(project, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<document name=\"All\" class=\"TDocument\">\n"
                       "  <lang id=\"de\"/>\n</document>\n");
    const TProcessResult r = ExecuteProcess(gsbuild.string(), {"add", exe, std::string("-type:") + c.Type, "-q", project},
                                            dir.string(), rpWait, true);
    ASSERT_EQ(r.exitCode, 0) << r.standardOutput << r.standardError;
    const TProcessResult scan = ExecuteProcess(gsbuild.string(), {"scan", "-q", project}, dir.string(), rpWait, true);
    ASSERT_EQ(scan.exitCode, 0) << scan.standardOutput << scan.standardError;
    const std::string text = ReadFileBytes(project);
    EXPECT_NE(text.find(c.Class), std::string::npos) << text;
    EXPECT_NE(text.find("TVclFormNode"), std::string::npos) << text;
    EXPECT_NE(text.find("Main window"), std::string::npos) << text;
  }
}

TEST_F(VclBinaryTest, ExistingResourceDllsAreFoundByTheirLocaleCodes) {
  const std::string exe = (dir / "project1.exe").string();
  WriteText(exe, "MZ");
  WriteText(dir / "project1.DEU", "MZ");
  WriteText(dir / "project1.FR", "MZ");
  TDelphiBinaryTarget* target = AddVclTarget(exe);
  std::vector<std::pair<AnsiString, std::string>> found;
  target->FindLocalizedFiles(found);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].first, "de_DE");
  EXPECT_EQ(found[0].second, (dir / "project1.DEU").string());
  EXPECT_EQ(found[1].second, (dir / "project1.FR").string()) << "the language's code without its last letter";
  WideString filter;
  target->AddOutputFileFilters(filter, doc->GetLanguage(0));
  EXPECT_NE(filter.find(u"resource DLL files"), WideString::npos);
  EXPECT_NE(filter.find(u"|*.deu"), WideString::npos) << WideToUtf8(filter);
  // Nothing to run until a resource DLL is built beside the program.
  target->SetOutputItems({oiLocalizedFile});
  EXPECT_FALSE(target->CanRunLocalized());
  target->SetOutputItems({oiResourceLibrary});
  EXPECT_TRUE(target->CanRunLocalized()) << "the program itself, with its resource DLLs beside it";
}

TEST(VclDrcFile, LinesGiveUnitNameAndDuplicates) {
  TVclDrcFile drc;
  drc.LoadFromLines({"/* VER150 */", "#define Consts_SOpenFileTitle 65328", "  #define __Vcl_X 1",
                     "#define Consts_SA 20", "#define CONSTS_sa 10", "int x;"});
  ASSERT_EQ(drc.Items().size(), 4u);
  const TVclDrcItem* open = drc.FindById(65328);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->Unit, u"Consts");
  EXPECT_EQ(open->Name, u"SOpenFileTitle");
  const TVclDrcItem* x = drc.FindById(1);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->Unit, u"__Vcl");
  EXPECT_EQ(x->Name, u"X");
  ASSERT_NE(drc.FindById(10), nullptr);
  ASSERT_NE(drc.FindById(20), nullptr);
  EXPECT_EQ(drc.FindById(10)->Duplicate + drc.FindById(20)->Duplicate, 1) << "0 and 1 whatever the order";
  EXPECT_EQ(drc.FindById(11), nullptr);
  ExpectThrows<EConvertError>([] {
    TVclDrcFile bad;
    bad.LoadFromLines({"#define Consts_SA twelve"});
  }, "'twelve' is not a valid integer value");
}

TEST_F(VclBinaryTest, CompilerVersionComesFromTheFirstDrcLine) {
  struct TCase {
    const char* FirstLine;
    int Version;
  };
  const TCase cases[] = {{"/* VER150 */", 150}, {"// no version here", 0}, {"/* VER */", 0}, {"{ VER185 }", 185}};
  const std::string exe = (dir / "project1.exe").string();
  WriteText(exe, "MZ");
  TDelphiBinaryTarget* target = AddVclTarget(exe);
  EXPECT_EQ(target->GetCompilerVersion(), 0) << "no .drc file";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.FirstLine);
    WriteText(dir / "project1.drc", std::string(c.FirstLine) + "\r\n#define Consts_SA 1\r\n");
    EXPECT_EQ(target->GetCompilerVersion(), c.Version);
  }
}

TEST_F(VclBinaryTest, DrcFileIsProposedAndStoredOnlyWhenItDiffers) {
  const std::string exe = (dir / "project1.exe").string();
  WriteText(exe, "MZ");
  WriteText(dir / "project1.drc", "/* VER150 */\r\n");
  std::filesystem::create_directories(dir / "symbols");
  WriteText(dir / "symbols" / "other.drc", "/* VER140 */\r\n");
  TDelphiBinaryTarget* target = AddVclTarget(exe);
  EXPECT_EQ(target->GetResolvedDrcFile(), (dir / "project1.drc").string()) << "proposed with the file name";
  auto drcAttribute = [&] {
    TGsXmlAttributes attributes;
    target->WriteAttributes(attributes);
    return WideToUtf8(attributes.ReadString(u"drcfile", u"<none>"));
  };
  EXPECT_EQ(drcAttribute(), "<none>") << "the default is not written";
  target->SetDrcFile((dir / "symbols" / "other.drc").string());
  EXPECT_EQ(drcAttribute(), "symbols/other.drc");
  EXPECT_EQ(target->GetCompilerVersion(), 140);
  target->SetDrcFile("missing.drc");
  EXPECT_EQ(drcAttribute(), "missing.drc") << "a file that does not exist keeps the name as entered";
  TGsXmlFile xml;
  ASSERT_TRUE(xml.LoadFromString("<target filename='" + exe + "' drcfile='symbols/other.drc'/>"));
  target->ReadFromTag(*xml.Root);
  EXPECT_EQ(target->GetDrcFile(), "symbols/other.drc");
  EXPECT_EQ(target->GetResolvedDrcFile(), (dir / "symbols" / "other.drc").string());
}

TEST_F(VclBinaryTest, ScalingAndFormOptionsInTheProjectFile) {
  struct TCase {
    const char* Element;
    TVclScaling Scaling;
  };
  const TCase cases[] = {{"<target/>", vsScaleForm},
                         {"<target checkscaled='1'/>", vsSetScaledFalse},
                         {"<target scaling='vsNone'/>", vsNone},
                         {"<target scaling='VSSCALEFORM' checkscaled='1'/>", vsScaleForm},
                         {"<target scaling='bogus' checkscaled='1'/>", vsSetScaledFalse}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Element);
    TDelphiBinaryTarget target;
    target.SetScalingOption(vsScaleForm);
    TGsXmlFile xml;
    ASSERT_TRUE(xml.LoadFromString(c.Element));
    target.ReadFromTag(*xml.Root);
    EXPECT_EQ(target.GetScalingOption(), c.Scaling);
  }
  TDelphiBinaryTarget target;
  EXPECT_EQ(target.GetFormOptions(), (1u << foScanImages) | (1u << foSetBidi));
  TGsXmlAttributes defaults;
  target.WriteAttributes(defaults);
  EXPECT_EQ(defaults.ReadString(u"scaling", u"<none>"), u"<none>");
  target.SetScalingOption(vsNone);
  target.SetFormOptions(1u << foMirrorForms);
  TGsXmlAttributes written;
  target.WriteAttributes(written);
  EXPECT_EQ(written.ReadString(u"scaling"), u"vsNone");
  EXPECT_FALSE(written.ReadBoolean(u"scanimages", true));
  EXPECT_TRUE(written.ReadBoolean(u"mirrorforms", false));
  TDelphiBinaryTarget copy;
  copy.Assign(target);
  EXPECT_TRUE(copy.HasSameSettings(target));
  EXPECT_EQ(copy.GetScalingOption(), vsNone);
  copy.SetScalingOption(vsScaleForm);
  EXPECT_FALSE(copy.HasSameSettings(target));
}

TEST(VclRunExtension, NeutralLocalesDropTheLastLetter) {
  EXPECT_EQ(TVclBinaryTarget::RunExtension(*TGsProjectLanguage::CreateFromCode("de_DE")), "DEU");
  EXPECT_EQ(TVclBinaryTarget::RunExtension(*TGsProjectLanguage::CreateFromCode("de")), "DE");
  EXPECT_EQ(TVclBinaryTarget::RunExtension(*TGsProjectLanguage::CreateFromCode("fr_CA")), "FRC");
}

TEST_F(VclBinaryTest, ResourceDllProjectsGiveLanguages) {
  const std::string exe = (dir / "project1.exe").string();
  WriteText(exe, "MZ");
  WriteText(dir / "project1.dof",
            "[Directories]\r\nOutputDir=\r\n[Resource DLL Projects]\r\nItem0=German*1031*DEU*DEU\r\n"
            "Item1=French (Canada)*3084*FRC*FRC\r\n");
  TDelphiBinaryTarget* delphi = AddVclTarget(exe);
  std::vector<TIteLanguage> languages;
  delphi->GetIteLanguages(languages);
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].Name, u"German");
  EXPECT_EQ(languages[0].LocaleId, 1031);
  EXPECT_EQ(languages[1].Extension, u"FRC");
  std::vector<AnsiString> codes;
  delphi->DetectLanguages(codes);
  EXPECT_EQ(codes, (std::vector<AnsiString>{"de_DE", "fr_CA"}));
  // C++Builder keeps the same section in the IDE options of its project.
  WriteText(dir / "project1.bpr",
            "<?xml version='1.0' encoding='utf-8'?>\n<PROJECT>\n<IDEOPTIONS>\n[Resource DLL Projects]\n"
            "Item0=Japanese*1041*JPN*JPN\n</IDEOPTIONS>\n</PROJECT>\n");
  TCBuilderBinaryTarget cbuilder;
  cbuilder.SetFileName(exe);
  languages.clear();
  cbuilder.GetIteLanguages(languages);
  ASSERT_EQ(languages.size(), 1u);
  EXPECT_EQ(languages[0].LocaleId, 1041);
  WriteText(dir / "project1.dof", "[Resource DLL Projects]\r\nItem0=German*x*DEU*DEU\r\n");
  languages.clear();
  EXPECT_THROW(delphi->GetIteLanguages(languages), EConvertError);
}

TEST_F(VclBinaryTest, LanguagesOfExistingResourceDllsWithoutProjects) {
  const std::string exe = (dir / "project1.exe").string();
  WriteText(exe, "MZ");
  WriteText(dir / "project1.DEU", "MZ resource DLL");
  WriteText(dir / "project1.FR", "MZ resource DLL");
  WriteText(dir / "project1.ITA", "not a program");
  TDelphiBinaryTarget* delphi = AddVclTarget(exe);
  std::vector<AnsiString> codes;
  delphi->DetectLanguages(codes);
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<AnsiString>{"de_DE", "fr"}));
}

}  // namespace
}  // namespace gs::testing_tools
