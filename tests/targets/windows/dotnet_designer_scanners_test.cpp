// The designer-code scanners over small sources of each language, with the
// .resx metadata they look types up in.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/xml_document.h"
#include "platform/unicode.h"
#include "targets/windows/dotnet/net_designer_scanners.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// A .resx holding one designer entry per "name=value" pair.
std::unique_ptr<TGsXmlFile> MakeResx(const std::vector<std::pair<std::string, std::string>>& entries) {
  // Names and values go in unescaped. XML allows a bare ">" in an attribute, so ">>button1.Type"
  // loads, but an ampersand, a "<" or a quote in a name would break the document.
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
  for (const auto& [name, value] : entries)
    text += "  <data name=\"" + name + "\"><value>" + value + "</value></data>\n";
  text += "</root>\n";
  auto xml = std::make_unique<TGsXmlFile>();
  xml->FormatOptions = {};
  // EXPECT and not ASSERT, because GoogleTest's fatal assertions need a function that returns
  // void.
  EXPECT_TRUE(xml->LoadFromString(text));
  return xml;
}

// The tree as "name:type(children)" joined by blanks.
std::string Tree(const TNetComponent& c) {
  // Children are written in the order of Items, so comparing the text checks the nesting and the
  // order at once. A component without children gets no parentheses.
  std::string out = WideToUtf8(c.Name) + ":" + WideToUtf8(c.TypeName);
  if (!c.Items.empty()) {
    out += "(";
    for (std::size_t i = 0; i < c.Items.size(); ++i) out += (i ? " " : "") + Tree(*c.Items[i]);
    out += ")";
  }
  return out;
}

// Starts from the top-level components only; the nested ones come in through the recursion. A
// scanner without components gives an empty string.
std::string Tree(const TNetScanner& scanner) {
  std::string out;
  for (int i = 0; i < scanner.ComponentCount(); ++i) out += (i ? " " : "") + Tree(*scanner.GetComponent(i));
  return out;
}

// Keeps the order of collection. A property of the form itself has an empty component name and so
// starts with the dot, as in ".BackColor=255;".
std::string Properties(const TNetScanner& scanner) {
  std::string out;
  for (const auto& p : scanner.Properties())
    out += WideToUtf8(p->ComponentName) + "." + p->GetName() + "=" + WideToUtf8(p->Value) + ";";
  return out;
}

class DesignerScannerTest : public ::testing::Test {
 protected:
  // The text is written byte for byte, which the Visual Basic test needs for its Latin-1 names.
  // The returned path goes straight into Scan.
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path file = dir_ / name;
    testing_tools::WriteFileBytes(file, text);
    return file.string();
  }
  // GoogleTest builds a new fixture object for each test, so this initializer gives each one its
  // own directory and equal file names do not collide.
  fs::path dir_ = testing_tools::MakeUniqueTestDir("dotnet-scanners");
};

// The type is what stands before the first comma; the assembly part after it must not reach the
// tree. panel1 has only a Name entry, so its type has to come from the declaration in the source.
const std::vector<std::pair<std::string, std::string>> kButtonLabelPanel = {
    {">>button1.Type", "System.Windows.Forms.Button, System.Windows.Forms, Version=2.0.0.0"},
    {">>label1.Type", "System.Windows.Forms.Label, System.Windows.Forms"},
    {">>panel1.Name", "panel1"},
    {">>$this.Type", "System.Windows.Forms.Form, System.Windows.Forms"},
};

TEST_F(DesignerScannerTest, CSharpDeclarationsCollectionsAndAssignments) {
  const auto resx = MakeResx(kButtonLabelPanel);
  // The source mixes in things that must leave no trace: button2 in a line comment,
  // panel1.ForeColor in a block comment, a string assignment and a FromArgb with one argument. The
  // label1.ForeColor statement after the block comment, on the same line, must still be read.
  const std::string file = Write("Form1.Designer.cs", R"cs(namespace App.Forms // the forms
{
  partial class Form1 {
    private System.ComponentModel.IContainer components = null;
    private System.Windows.Forms.Button button1;
    private Label label1;
    private System.Windows.Forms.Panel panel1;
    private System.Windows.Forms.Timer timer1;
    // private System.Windows.Forms.Button button2;
    private void InitializeComponent() {
      this.panel1.Controls.AddRange(new System.Windows.Forms.Control[] {
            this.button1,
            this.label1});
      this.Controls.Add(this.panel1);
      this.label1.BackColor = System.Drawing.Color.Transparent;
      this.button1.ForeColor = System.Drawing.Color.FromArgb(((System.Byte)(192)), ((System.Byte)(255)), ((System.Byte)(0)));
      this.panel1.BackColor = System.Drawing.SystemColors.ControlLightLight;
      this.BackColor = System.Drawing.Color.Red;
      this.FormBorderStyle = System.Windows.Forms.FormBorderStyle.FixedToolWindow;
      this.button1.Text = "not collected";
      /* this.panel1.ForeColor = System.Drawing.Color.Blue; */ this.label1.ForeColor = System.Drawing.Color.Navy;
      this.button1.BackColor = System.Drawing.Color.FromArgb(12);
    }
  }
})cs");
  TCSharpAndJavaScanner scanner;
  scanner.Scan(file, resx->Root);
  EXPECT_EQ(scanner.Namespace, u"App.Forms");
  // button1 and label1 under panel1; label1's type from the .resx; the
  // timer has no designer entry; the form's own Controls change nothing.
  EXPECT_EQ(Tree(scanner), "panel1:System.Windows.Forms.Panel(button1:System.Windows.Forms.Button "
                           "label1:System.Windows.Forms.Label)");
  // Plain colours are numbers with red in the lowest byte: FromArgb(192, 255, 0) gives 192 + 255 *
  // 256 = 65472, Red gives 255, and Navy gives 128 * 65536 = 8388608. Color.Transparent becomes a
  // property of its own, Transparent=1, instead of a BackColor.
  EXPECT_EQ(Properties(scanner),
            "label1.Transparent=1;button1.ForeColor=65472;panel1.BackColor=2147483670;.BackColor=255;"
            ".FormBorderStyle=4;label1.ForeColor=8388608;");
  // Tree follows Items downwards only; this checks the link back from the child to its parent.
  EXPECT_EQ(scanner.FindComponent(u"label1")->Parent, scanner.FindComponent(u"panel1"));
  EXPECT_EQ(scanner.FindComponent(u"Label1"), nullptr);  // C# names are exact
}

TEST_F(DesignerScannerTest, CSharpNamespaceOnlyStopsAtTheNamespace) {
  // The first source has extra blanks and a tab around the name, the second has no namespace at
  // all, and the third has a comment before the keyword and another directly after the name.
  struct Case {
    const char* source;
    const char16_t* ns;
  } cases[] = {
      {"using System;\nnamespace  Company.App\t{\nclass X {}\n}\n", u"Company.App"},
      {"using System;\nclass Form1 { private System.Windows.Forms.Button button1; }\n", u""},
      {"/* header */ namespace A.B/*x*/\n", u"A.B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // A new scanner for each source, so a namespace found in one case cannot show up in the next.
    TCSharpAndJavaScanner scanner;
    // Has to be set before Scan, which reads it. The button declared in the second source then
    // yields no component.
    scanner.NamespaceOnly = true;
    scanner.Scan(Write("N.cs", c.source), nullptr);
    EXPECT_EQ(scanner.Namespace, c.ns);
    EXPECT_EQ(scanner.ComponentCount(), 0);
  }
}

TEST_F(DesignerScannerTest, CSharpGridMainViewBecomesAChildOfTheGrid) {
  const auto resx = MakeResx({{">>gridControl1.Type", "DevExpress.XtraGrid.GridControl"},
                              {">>gridView1.Type", "DevExpress.XtraGrid.Views.Grid.GridView"}});
  TCSharpAndJavaScanner scanner;
  // No Controls collection is involved: the assignment to MainView alone moves gridView1 from the
  // top level to below gridControl1.
  scanner.Scan(Write("G.cs", "private DevExpress.XtraGrid.GridControl gridControl1;\n"
                             "private DevExpress.XtraGrid.Views.Grid.GridView gridView1;\n"
                             "this.gridControl1.MainView = this.gridView1;\n"),
               resx->Root);
  EXPECT_EQ(Tree(scanner), "gridControl1:DevExpress.XtraGrid.GridControl(gridView1:DevExpress.XtraGrid.Views.Grid.GridView)");
}

TEST_F(DesignerScannerTest, VisualBasicFieldsAndCollections) {
  // Scanned without .resx metadata, so the declared types stand as they are and no field is
  // dropped for lack of a designer entry, unlike timer1 in the C# test. One line starts with "me"
  // in lower case and must work like "Me".
  TVisualBasicNetScanner scanner;
  // Raw 8-bit lines: a Latin-1 byte stays one character.
  scanner.Scan(Write("Form1.vb", "Namespace MyApp ' the app\n"
                                 "Friend WithEvents Button1 As System.Windows.Forms.Button\n"
                                 "Friend WithEvents Panel1 As System.Windows.Forms.Panel\n"
                                 "Friend WithEvents Gr\xfc\xdf" "e As System.Windows.Forms.Label\n"
                                 "Me.Panel1.Controls.Add(Me.Button1)\n"
                                 "Me.Controls.Add(Me.Panel1)\n"
                                 "me.Panel1.Controls.AddRange(New System.Windows.Forms.Control() {Me.Gr\xfc\xdf" "e})\n"),
               nullptr);
  EXPECT_EQ(scanner.Namespace, u"MyApp");
  // The third field is Items[1] because its AddRange line comes after the Add of Button1. The
  // source splits its literal before the final "e", since a hex escape would take that letter as
  // another digit; the four-digit escape here needs no split.
  EXPECT_EQ(WideToUtf8(scanner.GetComponent(0)->Items[1]->Name), "Gr\u00fc\u00dfe");
  // Me.Controls.Add(Me.Panel1) nests nothing, so Panel1 stays at the top and the other two fields
  // lie below it.
  EXPECT_EQ(scanner.ComponentCount(), 1);
  EXPECT_EQ(WideToUtf8(scanner.GetComponent(0)->Name), "Panel1");
  EXPECT_EQ(scanner.GetComponent(0)->Items.size(), 2u);
}

TEST_F(DesignerScannerTest, DelphiFieldsOnlyInRegionsAndDirectivesAreNoComments) {
  // Outside is declared after the ENDREGION, so it is no component, and naming it in the AddRange
  // list adds nothing. Hidden stands in a plain brace comment and is skipped, while the braces
  // that start with a dollar sign switch the regions. The AddRange call also runs over two lines.
  TDelphiNetScanner scanner;
  scanner.Scan(Write("Unit1.pas", "unit Unit1;\n"
                                  "interface\n"
                                  "type\n"
                                  "  TForm1 = class(System.Windows.Forms.Form)\n"
                                  "  {$REGION 'Designer Managed Code'}\n"
                                  "  strict private\n"
                                  "    Button1: System.Windows.Forms.Button;\n"
                                  "    Panel1: System.Windows.Forms.Panel;\n"
                                  "    { Hidden: System.Windows.Forms.Label; }\n"
                                  "    procedure InitializeComponent;\n"
                                  "  {$ENDREGION}\n"
                                  "    Outside: System.Windows.Forms.Label;\n"
                                  "  end;\n"
                                  "implementation\n"
                                  "{$REGION 'Windows Form Designer generated code'}\n"
                                  "  Self.panel1.Controls.AddRange(TArrayOfControl.Create(Self.button1,\n"
                                  "    Self.Outside));\n"
                                  "{$ENDREGION}\n"),
               nullptr);
  // Names compare case-blind: "panel1" finds Panel1.
  EXPECT_EQ(Tree(scanner), "Panel1:System.Windows.Forms.Panel(Button1:System.Windows.Forms.Button)");
  // The counterpart of the C# test, where a name in another case finds nothing.
  EXPECT_NE(scanner.FindComponent(u"BUTTON1"), nullptr);
}

TEST_F(DesignerScannerTest, ResxMetadataGivesTheTreeWithoutASource) {
  // button1 names its parent before panel1 has appeared, so the nesting may not depend on the
  // order of the entries. A parent of "$this" and one that is not in the document both leave the
  // component at the top level, and "$this" itself becomes no component.
  const auto resx = MakeResx({
      {">>$this.Type", "System.Windows.Forms.Form"},
      {">>button1.Type", "System.Windows.Forms.Button, System.Windows.Forms"},
      {">>button1.Parent", "panel1"},
      {">>panel1.Type", "System.Windows.Forms.Panel, System.Windows.Forms"},
      {">>panel1.Parent", "$this"},
      {">>label1.Type", "System.Windows.Forms.Label, System.Windows.Forms"},
      {">>label1.Parent", "groupBoxNotInTheDocument"},
  });
  TResxNetScanner scanner;
  // The empty file name is enough here: the whole tree comes from the Type and Parent entries
  // below the root.
  scanner.Scan("", resx->Root);
  EXPECT_EQ(Tree(scanner), "panel1:System.Windows.Forms.Panel(button1:System.Windows.Forms.Button) "
                           "label1:System.Windows.Forms.Label");
}

TEST(DesignerScannerTextTest, CutsSecondPartsAndColours) {
  // CutAt shortens its argument: it returns the part before the first delimiter and removes that
  // one delimiter with it. The first call leaves "button1 = x"; the second stops at the blank and
  // leaves "= x", with the equals sign still there.
  WideString text = u"this.button1 = x";
  EXPECT_EQ(CutAt(text, u"."), u"this");
  EXPECT_EQ(CutAt(text, u". \t="), u"button1");
  EXPECT_EQ(text, u"= x");
  WideString none = u"abc";
  // With no delimiter the whole text is returned and the argument ends up empty, so a loop that
  // cuts until nothing is left comes to an end.
  EXPECT_EQ(CutAt(none, u"."), u"abc");
  EXPECT_EQ(none, u"");
  EXPECT_EQ(SecondPart(u"this.button1"), u"button1");
  // A name without a dot is its own second part, so qualified and bare names can take the same
  // path.
  EXPECT_EQ(SecondPart(u"button1"), u"button1");
  EXPECT_EQ(NetNamedColor(u"Red"), 0x0000FF);
  // The bytes stand in the order blue, green, red: AliceBlue is F0 F8 FF as red, green, blue and
  // becomes 0xFFF8F0. An unknown name gives white, not an error.
  EXPECT_EQ(NetNamedColor(u"AliceBlue"), 0xFFF8F0);
  EXPECT_EQ(NetNamedColor(u"NoSuchColour"), 0xFFFFFF);
  EXPECT_EQ(NetSystemColor(u"ControlLight"), 0x80000000LL + 20);
  // An unknown system colour falls back to this value. The LL suffix makes the sum above 64 bits
  // wide, so the set high bit does not turn it negative.
  EXPECT_EQ(NetSystemColor(u"NoSuchColour"), 0x8000000FLL);
}

}  // namespace
}  // namespace gs
