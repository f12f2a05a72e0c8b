// .NET resource files scanned into a project and built: a Visual Studio
// form (Form1.Designer.cs that mcs compiles, with its Form1.resx) and a
// string table, their localized .resx files, and resgen and Mono reading
// the German values back.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/xml_document.h"
#include "platform/unicode.h"
#include "project/document_test_support.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "project/targets/rad_target.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/controls/list_view_controls.h"
#include "formmodel/controls/tree_bar_controls.h"
#include "foundation/base64.h"
#include "targets/windows/dotnet/net_resources.h"
#include "targets/windows/dotnet/net_forms.h"
#include "targets/windows/dotnet/net_resource_files.h"
#include "targets/windows/dotnet_mono_support.h"
#include "targets/windows/dotnet_project_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing::DotNetProjectTest;
using testing::kResxHead;

// The parent of each control is stated here and nowhere else in the test data: button1 and label1
// go into panel1 through panel1.Controls.Add, and panel1 goes into the form through
// this.Controls.Add. kFormResx has no Parent entries, so the parent checks in the form test rest
// on these calls.
constexpr const char* kFormDesigner = R"cs(namespace App
{
    partial class Form1
    {
        private System.ComponentModel.IContainer components = null;

        protected override void Dispose(bool disposing)
        {
            if (disposing && (components != null)) components.Dispose();
            base.Dispose(disposing);
        }

        #region Windows Form Designer generated code

        private void InitializeComponent()
        {
            System.ComponentModel.ComponentResourceManager resources = new System.ComponentModel.ComponentResourceManager(typeof(Form1));
            this.panel1 = new System.Windows.Forms.Panel();
            this.button1 = new System.Windows.Forms.Button();
            this.label1 = new System.Windows.Forms.Label();
            this.panel1.SuspendLayout();
            this.SuspendLayout();
            this.panel1.Controls.Add(this.button1);
            this.panel1.Controls.Add(this.label1);
            resources.ApplyResources(this.panel1, "panel1");
            this.panel1.Name = "panel1";
            resources.ApplyResources(this.button1, "button1");
            this.button1.Name = "button1";
            this.button1.BackColor = System.Drawing.Color.Transparent;
            resources.ApplyResources(this.label1, "label1");
            this.label1.Name = "label1";
            resources.ApplyResources(this, "$this");
            this.Controls.Add(this.panel1);
            this.Name = "Form1";
            this.panel1.ResumeLayout(false);
            this.ResumeLayout(false);
        }

        #endregion

        private System.Windows.Forms.Panel panel1;
        private System.Windows.Forms.Button button1;
        private System.Windows.Forms.Label label1;
    }
}
)cs";

// The other half of the partial class. It names the base class Form, which the designer half
// leaves out although it overrides Dispose, and it supplies the Main that a winexe build needs.
// Both halves must be compiled together.
constexpr const char* kFormCode = R"cs(using System;
using System.Windows.Forms;
namespace App
{
    public partial class Form1 : Form
    {
        public Form1() { InitializeComponent(); }
        [STAThread]
        static void Main() { Application.Run(new Form1()); }
    }
}
)cs";

// Just the tail of a .resx: it closes a root element it never opens, so it has to be appended to
// kResxHead before it is written. Of the entries, button1.Text, label1.Text and $this.Text hold
// display text; the names that start with an escaped ">>" describe a component's name or type, and
// the Localizable flag is a metadata element rather than a data element.
constexpr const char* kFormResx = R"(  <assembly alias="System.Drawing" name="System.Drawing, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b03f5f7f11d50a3a" />
  <data name="button1.Location" type="System.Drawing.Point, System.Drawing">
    <value>12, 12</value>
  </data>
  <data name="button1.Size" type="System.Drawing.Size, System.Drawing">
    <value>75, 23</value>
  </data>
  <data name="button1.Text" xml:space="preserve">
    <value>Open</value>
  </data>
  <data name="&gt;&gt;button1.Name" xml:space="preserve">
    <value>button1</value>
  </data>
  <data name="&gt;&gt;button1.Type" xml:space="preserve">
    <value>System.Windows.Forms.Button, System.Windows.Forms, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089</value>
  </data>
  <data name="label1.Text" xml:space="preserve">
    <value>Name</value>
  </data>
  <data name="&gt;&gt;label1.Type" xml:space="preserve">
    <value>System.Windows.Forms.Label, System.Windows.Forms, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089</value>
  </data>
  <data name="&gt;&gt;panel1.Type" xml:space="preserve">
    <value>System.Windows.Forms.Panel, System.Windows.Forms, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089</value>
  </data>
  <metadata name="$this.Localizable" type="System.Boolean, mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089">
    <value>True</value>
  </metadata>
  <data name="$this.Text" xml:space="preserve">
    <value>Form1</value>
  </data>
  <data name="&gt;&gt;$this.Name" xml:space="preserve">
    <value>Form1</value>
  </data>
  <data name="&gt;&gt;$this.Type" xml:space="preserve">
    <value>System.Windows.Forms.Form, System.Windows.Forms, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089</value>
  </data>
</root>
)";

// Another tail for kResxHead. Its four entries differ on purpose: a string with a comment, a plain
// string, an empty string and an Int32 that is not text.
// StringTableKeepsOnlyTranslatedStringsAndCompilesWithResgen expects a different outcome for each
// of them.
constexpr const char* kStringsResx = R"(  <data name="Greeting" xml:space="preserve">
    <value>Hello</value>
    <comment>shown at start</comment>
  </data>
  <data name="Farewell" xml:space="preserve">
    <value>Goodbye</value>
  </data>
  <data name="Empty" xml:space="preserve">
    <value></value>
  </data>
  <data name="Count" type="System.Int32, mscorlib">
    <value>3</value>
  </data>
</root>
)";

// What Elements() should list first for a built .resx, ahead of its data entries. A test copies
// this list and pushes its own "data:name=value" lines after it, in file order, because the
// comparison covers the whole list and its order.
const std::vector<std::string> kResheaders = {
    "resheader:resmimetype=text/microsoft-resx", "resheader:version=2.0",
    "resheader:reader=System.Resources.ResXResourceReader, System.Windows.Forms, Version=2.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089",
    "resheader:writer=System.Resources.ResXResourceWriter, System.Windows.Forms, Version=2.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089"};

// Follows one form from disk to a localized file: the scan must join the .resx with the C# sources
// beside it, and the build must write the one changed value and nothing else. The checks that need
// Mono's tools come last, so a machine without them still covers the scan and the build.
TEST_F(DotNetProjectTest, VisualStudioFormIsParentedAsTheCodeSaysAndBuildsOnlyChangedData) {
  WriteFile("Form1.Designer.cs", kFormDesigner);
  WriteFile("Form1.cs", kFormCode);
  const std::string resx = WriteFile("Form1.resx", std::string(kResxHead) + kFormResx);
  const std::string mcs = testing_tools::FindTool("mcs");
  // Without mcs this compile step is left out and the rest of the test still runs.
  if (!mcs.empty()) {
    // The designer code is real: mcs compiles it.
    const TProcessResult r = testing_tools::RunTool(
        mcs, {"-nologo", "-target:winexe", "-r:System.Windows.Forms.dll", "-r:System.Drawing.dll",
              "-out:" + Path("Form1.exe"), Path("Form1.cs"), Path("Form1.Designer.cs")});
    ASSERT_EQ(r.exitCode, 0) << r.standardOutput << r.standardError;
  }
  // The target is given the .resx alone. The designer file has to be found from it, which the
  // DesignerSource check below confirms.
  target_->Files = {resx};
  Scan();
  // The prefix "App" cannot come from the .resx, whose $this.Name is plain "Form1"; it appears
  // only in the namespace of the C# sources.
  ASSERT_EQ(target_->Names, std::vector<WideString>{u"App.Form1"}) << WideToUtf8(task.GetText());
  auto* forms = target_->FindNode(u"Forms");
  ASSERT_TRUE(forms);
  // The cast gives null both for a missing node and for a node of another type, so the one
  // assertion after it covers both.
  auto* node = dynamic_cast<TNetFormNode*>(forms->FindNode(u"App.Form1"));
  ASSERT_TRUE(node);
  TNetForm& form = node->Form();
  EXPECT_TRUE(form.Localizable);
  EXPECT_EQ(form.BaseType, u"System.Windows.Forms.Form");
  EXPECT_EQ(form.DesignerSource, Path("Form1.Designer.cs"));
  TRadComponent* panel = Find(form, u"panel1");
  TRadComponent* button = Find(form, u"button1");
  TRadComponent* label = Find(form, u"label1");
  ASSERT_TRUE(panel && button && label);
  EXPECT_EQ(button->GetParent(), panel);
  EXPECT_EQ(label->GetParent(), panel);
  EXPECT_EQ(panel->GetParent(), &form);
  // The button's text may sit under either link, so a row on one of them is enough here;
  // GetShownTextLink then gives the link to translate.
  ASSERT_TRUE(button->GetTextLink()->GetRow() || button->GetCaptionLink()->GetRow());

  TStringLink* buttonText = button->GetShownTextLink();
  ASSERT_TRUE(buttonText);
  EXPECT_EQ(buttonText->GetNative(), u"Open");
  Translate(buttonText, u"Öffnen");
  Build();
  const std::string localized = Path("Form1.de-DE.resx");
  ASSERT_TRUE(fs::exists(localized)) << WideToUtf8(task.GetText());
  // One data line is expected. The location, the size, label1.Text and $this.Text were not
  // changed, so they must be absent from the German file.
  std::vector<std::string> expected = kResheaders;
  expected.push_back("data:button1.Text=Öffnen");
  EXPECT_EQ(Elements(localized), expected);
  // The source stays as it was.
  EXPECT_EQ(testing_tools::ReadFileBytes(resx), std::string(kResxHead) + kFormResx);

  const auto& mono = testing_tools::MonoPrograms();
  const std::string resgen = testing_tools::FindTool("resgen");
  // GTEST_SKIP returns from the test, so it has to stay below the checks that need no external
  // tool.
  if (mono.Reader.empty() || resgen.empty()) GTEST_SKIP() << "Mono's resgen is missing; run scripts/setup";
  const TProcessResult compiled = testing_tools::RunTool(resgen, {localized, Path("Form1.de-DE.resources")});
  ASSERT_EQ(compiled.exitCode, 0) << compiled.standardOutput << compiled.standardError;
  std::string error;
  // The reader prints one "name=value" line per resource, so an extra resource in the compiled
  // file would fail the comparison as surely as a wrong text.
  EXPECT_EQ(testing_tools::RunMono(mono.Reader, {"resources", Path("Form1.de-DE.resources")}, error),
            "button1.Text=Öffnen\n")
      << error;
}

// The value of a data element of a .resx.
std::string ResxData(const std::string& file, std::u16string_view name) {
  TGsXmlFile xml;
  xml.FormatOptions = {};
  EXPECT_TRUE(xml.LoadFromFile(file));
  // EXPECT_TRUE does not stop the function after a failed load, so the loop itself checks that
  // there is a root.
  for (int i = 0; xml.Root && i < xml.Root->ChildCount(); ++i) {
    // An indented .resx has white space between its elements. Those children are passed over
    // before the child is used as a tag with a name and attributes.
    if (xml.Root->ChildKind(i) == xnWhiteSpace) continue;
    TGsXmlTag* data = xml.Root->GetChild(i);
    if (data->Name == u"data" && data->Attributes.ReadString(u"name") == name)
      return WideToUtf8(data->ReadString(u"value"));
  }
  // A missing element gives an empty string, the same as an element with an empty value; callers
  // notice it through their later checks on the content.
  return {};
}

// The serialized values come from Mono itself: its writer program makes Items.resx, the two base64
// texts are lifted out of it and placed in a hand-made form, and after the build Mono has to
// deserialize the changed data again.
TEST_F(DotNetProjectTest, SerializedListViewItemsAndTreeNodesBecomeRowsAndBuildForMono) {
  const auto& mono = testing_tools::MonoPrograms();
  if (mono.Writer.empty() || mono.Reader.empty()) GTEST_SKIP() << mono.Error;
  std::string error;
  testing_tools::RunMono(mono.Writer, {Path("Items.resx")}, error);
  // The printed output of the writer is not used; an empty error text is the sign that it
  // succeeded.
  ASSERT_TRUE(error.empty()) << error;
  const std::string items = ResxData(Path("Items.resx"), u"listView1.Items");
  const std::string nodes = ResxData(Path("Items.resx"), u"treeView1.Nodes");
  const std::string mime = "application/x-microsoft.net.object.binary.base64";
  // The Type entries name the class of each control and $this.Name names the form. There is no
  // designer source for this form, so it is looked up below as plain "Form2" with no namespace.
  const std::string resx = WriteFile(
      "Form2.resx",
      std::string(kResxHead) +
          "  <data name=\"listView1.Items\" mimetype=\"" + mime + "\">\n    <value>" + items + "</value>\n  </data>\n"
          "  <data name=\"treeView1.Nodes\" mimetype=\"" + mime + "\">\n    <value>" + nodes + "</value>\n  </data>\n"
          "  <data name=\"&gt;&gt;listView1.Type\"><value>System.Windows.Forms.ListView, System.Windows.Forms</value></data>\n"
          "  <data name=\"&gt;&gt;treeView1.Type\"><value>System.Windows.Forms.TreeView, System.Windows.Forms</value></data>\n"
          "  <data name=\"&gt;&gt;$this.Name\"><value>Form2</value></data>\n"
          "  <data name=\"$this.Text\"><value>Form2</value></data>\n"
          "</root>\n");
  // Items.resx lies in the same folder but is not listed, as it served only to supply the two
  // values.
  target_->Files = {resx};
  Scan();
  auto* node = dynamic_cast<TNetFormNode*>(target_->FindNode(u"Forms")->FindNode(u"Form2"));
  ASSERT_TRUE(node) << WideToUtf8(task.GetText());
  auto* list = dynamic_cast<TRadListView*>(Find(node->Form(), u"listView1"));
  auto* tree = dynamic_cast<TRadTreeView*>(Find(node->Form(), u"treeView1"));
  ASSERT_TRUE(list && tree) << WideToUtf8(task.GetText());
  ASSERT_EQ(list->GetItemCount(), 1);
  TRadListItem* item = list->GetItem(0);
  EXPECT_EQ(item->GetCaptionLink()->GetNative(), u"Abcd");
  ASSERT_EQ(item->GetSubItemCount(), 2);
  // Sub-items are counted without the caption: index 0 is the first text after "Abcd", and index 1
  // is "sub2".
  EXPECT_EQ(item->SubItemAt(1)->GetNative(), u"sub2");
  ASSERT_EQ(tree->GetItemCount(), 1);
  TRadTreeNode* root = tree->GetItem(0);
  EXPECT_EQ(root->GetTextLink()->GetNative(), u"Root");
  ASSERT_EQ(root->GetItemCount(), 2);
  // Reaches the third level, root to second child to its first child, to show that nesting
  // survives the scan and not just the top node.
  EXPECT_EQ(root->GetItem(1)->GetItem(0)->GetTextLink()->GetNative(), u"Grandchild");

  // The new texts differ in length from the old ones, "Abcd" to "Abcde" and "Root" to "Wurzel", so
  // the serialized data cannot simply be overwritten in place. "sub2" is left alone and must come
  // through unchanged.
  Translate(item->GetCaptionLink(), u"Abcde");
  Translate(item->SubItemAt(0), u"Teil 1");
  Translate(root->GetTextLink(), u"Wurzel");
  Build();
  const std::string localized = Path("Form2.de-DE.resx");
  // Both built values are decoded to raw bytes and wrapped again under the short names "item" and
  // "node", which gives the reader a small document with nothing else in it.
  const std::vector<TNetResourceValue> values = {
      {u"item", rvSerialized, {}, {}, Base64Decode(std::string_view(ResxData(localized, u"listView1.Items")))},
      {u"node", rvSerialized, {}, {}, Base64Decode(std::string_view(ResxData(localized, u"treeView1.Nodes")))}};
  testing_tools::WriteFileBytes(folder / "check.resx", MakeResxDocument(values));
  // The item is printed as its caption and sub-items joined by "|", so "Abcde|Teil 1|sub2" checks
  // two translated texts and an untouched one at once.
  EXPECT_EQ(testing_tools::RunMono(mono.Reader, {"resx", Path("check.resx")}, error), "item=Abcde|Teil 1|sub2\nnode=Wurzel\n")
      << error << WideToUtf8(task.GetText());
}

TEST_F(DotNetProjectTest, StringTableKeepsOnlyTranslatedStringsAndCompilesWithResgen) {
  const std::string resx = WriteFile("Strings.resx", std::string(kResxHead) + kStringsResx);
  target_->Files = {resx};
  const std::string resgen = testing_tools::FindTool("resgen");
  options->Net.ResGenPath = resgen;
  // Compiling is switched on only when resgen was found. Without it the build still writes the
  // .resx, and the element check further down still runs.
  target_->Options.CompileResx = !resgen.empty();
  Scan();
  // The group and the table inside it are both called "Strings". The conditional keeps the second
  // lookup from running on a null group.
  auto* node = dynamic_cast<TNetStringNode*>(target_->FindNode(u"Strings") ? target_->FindNode(u"Strings")->FindNode(u"Strings") : nullptr);
  ASSERT_TRUE(node) << WideToUtf8(task.GetText());
  EXPECT_EQ(node->GetResourceName(), u"Strings");
  // Count is reported as skipped because it makes no string row, yet its value is still expected
  // in the built file below.
  EXPECT_TRUE(LogHas("Skipping non-string data resource \"Count\" in resource \"Strings\"."));
  ASSERT_TRUE(node->FindStringLink(u"Greeting"));
  EXPECT_EQ(node->FindStringLink(u"Greeting")->GetRow()->GetComment(), u"shown at start");
  EXPECT_FALSE(node->FindStringLink(u"Empty"));  // an empty value makes no row
  // The ampersand has to be escaped in the XML and come back as a single character, both in the
  // .resx and in the compiled file.
  Translate(node->FindStringLink(u"Greeting"), u"Hallo & willkommen");
  Build();
  // Farewell is the one entry that drops out: it is a string with a row but no translation. Empty
  // and Count have no row to translate and are carried over with their source values.
  std::vector<std::string> expected = kResheaders;
  expected.push_back("data:Greeting=Hallo & willkommen");
  expected.push_back("data:Empty=");
  expected.push_back("data:Count=3");
  EXPECT_EQ(Elements(Path("Strings.de-DE.resx")), expected);
  if (resgen.empty()) GTEST_SKIP() << "resgen is missing; run scripts/setup";
  EXPECT_TRUE(LogHas("Compiling 'Strings.de-DE.resx' to 'Strings.de-DE.resources' ... OK")) << WideToUtf8(task.GetText());
  std::string error;
  // The expected lines stand in name order, Count, Empty, Greeting, and not in the order of the
  // .resx.
  EXPECT_EQ(testing_tools::RunMono(testing_tools::MonoPrograms().Reader, {"resources", Path("Strings.de-DE.resources")},
                                   error),
            "Count=3\nEmpty=\nGreeting=Hallo & willkommen\n")
      << error;
}

TEST_F(DotNetProjectTest, WithoutAResourceGeneratorOurLibraryCompiles) {
  const std::string resx = WriteFile("Strings.resx", std::string(kResxHead) + kStringsResx);
  target_->Files = {resx};
  // With no generator path the build has to make the .resources file itself, so this test runs
  // without Mono.
  options->Net.ResGenPath.clear();
  target_->Options.CompileResx = true;
  // The localized .resx is then an intermediate file: after the build the .resources file must be
  // there and the .resx must be gone.
  target_->Options.DeleteResx = true;
  Scan();
  Build();
  EXPECT_TRUE(fs::exists(Path("Strings.de-DE.resources"))) << WideToUtf8(task.GetText());
  EXPECT_FALSE(fs::exists(Path("Strings.de-DE.resx")));
}

// The bodies are kept minimal. The first has no ">>" entry, just a 1.3 header and a Point
// location, and counts as a form; the second shows that a typed value such as an Int32 does not
// make a file a form; the third is a form with a component Type entry and no layout values.
TEST_F(DotNetProjectTest, ClassificationAndNames) {
  struct Case {
    const char* body;
    TNetResourceKind kind;
  } cases[] = {
      {"<resheader name=\"version\"><value>1.3</value></resheader>"
       "<data name=\"button1.Location\" type=\"System.Drawing.Point, System.Drawing\"><value>1, 2</value></data>",
       nrkForm},
      {"<resheader name=\"version\"><value>2.0</value></resheader>"
       "<data name=\"Count\" type=\"System.Int32, mscorlib\"><value>3</value></data>",
       nrkString},
      {"<resheader name=\"version\"><value>2.0</value></resheader>"
       "<data name=\"&gt;&gt;button1.Type\"><value>System.Windows.Forms.Button</value></data>",
       nrkForm},
  };
  for (const Case& c : cases) {
    // Adds the body to any failure message, since the cases share the same assertion lines.
    SCOPED_TRACE(c.body);
    TGsXmlFile xml;
    ASSERT_TRUE(xml.LoadFromString(std::string("<root>") + c.body + "</root>"));
    EXPECT_EQ(ClassifyResx(*xml.Root), c.kind);
  }
  // The folder below the base becomes a dotted prefix, while the language and the extension fall
  // away: Sub/Strings.de.resx gives "Sub.Strings". With an empty base, as in the next check, the
  // folders are left out altogether.
  EXPECT_EQ(MakeResourceName("/p/Sub/Strings.de.resx", "/p"), u"Sub.Strings");
  EXPECT_EQ(MakeResourceName("/p/Sub/Strings.resx", ""), u"Strings");
  EXPECT_EQ(GetNeutralFileName("/p/Form1.de-DE.resx"), "/p/Form1.resx");
  // The file name writes the locale with a hyphen, the returned code with an underscore.
  EXPECT_EQ(GetFileLocaleCode("/p/Form1.de-DE.resx"), "de_DE");
  EXPECT_EQ(GetFileLocaleCode("/p/Form1.de.resx"), "de");
  // A dotted name is not enough to make a file localized: the last part before the extension is
  // "Form1", which is no language, so the code is empty. The next check reads the parts before it,
  // "A.B", as the namespace.
  EXPECT_EQ(GetFileLocaleCode("/p/A.B.Form1.resx"), "");
  EXPECT_EQ(NamespaceFromFileName("/p/A.B.Form1.resx"), u"A.B");
  EXPECT_EQ(NamespaceFromFileName("/p/Form1.resx"), u"");
}

// Detection goes by file names, so bare root elements are enough as content. The fr-FR file has
// another extension and must not add French, and the neutral file adds no language of its own.
TEST_F(DotNetProjectTest, LocalizedFilesBesideTheNeutralOneAddTheirLanguages) {
  const std::string resx = WriteFile("Form1.resx", "<root/>");
  WriteFile("Form1.de-DE.resx", "<root/>");
  WriteFile("Form1.de.resx", "<root/>");
  WriteFile("Form1.fr-FR.txt", "");
  TGsProjectLanguages languages;
  DetectResourceLanguages(resx, languages);
  std::vector<std::string> codes;
  for (int i = 0; i < languages.Count(); ++i) codes.push_back(languages.GetLanguage(i)->GetFullLocaleCode());
  // Sorted so that the check does not depend on the order in which the files were found.
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<std::string>{"de", "de_DE"}));
}

}  // namespace
}  // namespace gs
