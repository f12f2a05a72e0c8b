// .NET forms read from their .resx alone: menus, inherited forms and user
// controls, replaced components, the Localizable warning, Compact Framework
// documents, text resources and the font type rewrite.
#include <gtest/gtest.h>

#include <filesystem>

#include "formmodel/graph/menu_model.h"
#include "targets/windows/dotnet/net_forms.h"
#include "targets/windows/dotnet_project_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing::DotNetProjectTest;
using testing::kResxHead;

// Data builds one entry of a .resx, Meta builds the designer entries on top of it, and Resx wraps
// such entries into a file that a test puts into the target's Files. Name and value go in as they
// are, so a caller escapes them itself, as the menu test does for the ampersand of its File item.
// Without a type the attribute is left out entirely, not written empty.
std::string Data(const std::string& name, const std::string& value, const std::string& type = {}) {
  return "  <data name=\"" + name + "\"" + (type.empty() ? "" : " type=\"" + type + "\"") + ">\n    <value>" + value +
         "</value>\n  </data>\n";
}

// Gives the name ">>component.part", under which the designer stores type, name and parent. The
// two signs are passed as entities, because Data escapes nothing.
std::string Meta(const std::string& component, const std::string& part, const std::string& value) {
  return Data("&gt;&gt;" + component + "." + part, value);
}

class DotNetFormsTest : public DotNetProjectTest {
 protected:
  // Null stands for three cases: no Forms group, no node of that name, or a node of another class.
  // The tests therefore assert the result before they use it.
  TNetFormNode* FormNode(const std::u16string_view name) {
    TNode* forms = target_->FindNode(u"Forms");
    return forms ? dynamic_cast<TNetFormNode*>(forms->FindNode(name)) : nullptr;
  }
  // The head opens the root element and this closes it, so the body holds only entries. Writing
  // the same name again replaces the file, which the test of the changed type relies on.
  std::string Resx(const std::string& file, const std::string& body) {
    return WriteFile(file, std::string(kResxHead) + body + "</root>\n");
  }
};

TEST_F(DotNetFormsTest, MenuItemsOfAResxOnlyFormGoUnderTheMainMenu) {
  // menuItem1 has no Parent entry, so nothing in the document says where it belongs; being a menu
  // item beside a main menu has to be enough.
  target_->Files = {Resx("Menus.resx", Meta("$this", "Name", "Menus") + Data("$this.Text", "Menus") +
                                           Meta("mainMenu1", "Type", "System.Windows.Forms.MainMenu, System.Windows.Forms") +
                                           Meta("menuItem1", "Type", "System.Windows.Forms.MenuItem, System.Windows.Forms") +
                                           Data("menuItem1.Text", "&amp;File"))};
  Scan();
  TNetFormNode* node = FormNode(u"Menus");
  ASSERT_TRUE(node) << WideToUtf8(task.GetText());
  TRadComponent* menu = Find(node->Form(), u"mainMenu1");
  TRadComponent* item = Find(node->Form(), u"menuItem1");
  // The cast checks the class of the menu, not just its name, and the assertion covers both
  // pointers before the item is dereferenced.
  ASSERT_TRUE(dynamic_cast<TRadMainMenu*>(menu) && item);
  EXPECT_EQ(item->GetParent(), menu);
  // The menu gets a node of its own under the form node.
  auto* menuNode = dynamic_cast<TNetMenuNode*>(node->FindNode(u"mainMenu1"));
  ASSERT_TRUE(menuNode);
  EXPECT_EQ(menuNode->GetMenu(), menu);
  EXPECT_TRUE(menuNode->IsTransient());
}

TEST_F(DotNetFormsTest, InheritedFormsAndUserControlsAreLinkedAtTheEndOfTheScan) {
  // The link is the part of a Type before the comma: "Base, App" names the form Base and "Picker,
  // App" the user control Picker. Each is an entry of another file, so a form can be linked only
  // when the form it names is known.
  target_->Files = {
      Resx("Base.resx", Meta("$this", "Name", "Base") + Data("$this.Text", "Base") +
                            Meta("$this", "Type", "System.Windows.Forms.Form, System.Windows.Forms")),
      Resx("Derived.resx", Meta("$this", "Name", "Derived") + Data("$this.Text", "Derived") +
                               Meta("$this", "Type", "Base, App")),
      Resx("Picker.resx", Meta("$this", "Name", "Picker") + Data("$this.Text", "Picker") +
                              Meta("$this", "Type", "System.Windows.Forms.UserControl, System.Windows.Forms")),
      Resx("Host.resx", Meta("$this", "Name", "Host") + Data("$this.Text", "Host") +
                            Meta("picker1", "Type", "Picker, App") + Data("picker1.Text", "Pick")),
  };
  Scan();
  TNetFormNode* derived = FormNode(u"Derived");
  TNetFormNode* picker = FormNode(u"Picker");
  TNetFormNode* host = FormNode(u"Host");
  ASSERT_TRUE(derived && picker && host) << WideToUtf8(task.GetText());
  EXPECT_EQ(derived->Form().GetPrefix(), cpInherited);
  EXPECT_EQ(derived->Form().GetAncestorName(), u"Base");
  // The UserControl base type makes Picker a frame. Both the frame itself and its placed instance
  // in Host carry the inline prefix.
  EXPECT_EQ(picker->Form().GetKind(), fkFrame);
  EXPECT_EQ(picker->Form().GetPrefix(), cpInline);
  TRadComponent* placed = Find(host->Form(), u"picker1");
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->GetPrefix(), cpInline);
}

TEST_F(DotNetFormsTest, AComponentWhoseTypeChangedIsReplacedAndKeepsItsTranslation) {
  // The part both versions share. Only the Type entry of ctl1 changes, so ctl1.Text stays the same
  // resource and its translation has something to hold on to.
  const std::string body = Meta("$this", "Name", "Form1") + Data("$this.Text", "Form1") + Data("ctl1.Text", "Save");
  target_->Files = {Resx("Form1.resx", body + Meta("ctl1", "Type", "System.Windows.Forms.Button, System.Windows.Forms"))};
  Scan();
  TRadComponent* before = Find(FormNode(u"Form1")->Form(), u"ctl1");
  ASSERT_TRUE(before);
  Translate(before->GetShownTextLink(), u"Speichern");
  // Files still lists this path, so rewriting the file is enough for the second scan to meet the
  // new type.
  Resx("Form1.resx", body + Meta("ctl1", "Type", "System.Windows.Forms.Label, System.Windows.Forms"));
  Scan();
  // Looked up again, because the scan replaces the component and the pointer in before may no
  // longer be used.
  TRadComponent* after = Find(FormNode(u"Form1")->Form(), u"ctl1");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->GetTypeName(), "System.Windows.Forms.Label");
  TStringLink* text = after->GetShownTextLink();
  // The link, its row and then the value are each checked before the next step dereferences them;
  // a lost translation fails here and does not crash the test.
  ASSERT_TRUE(text && text->GetRow());
  ASSERT_TRUE(text->GetRow()->GetTranslation(0)->GetValue());
  EXPECT_EQ(text->GetRow()->GetTranslation(0)->GetValue()->GetAsText(), u"Speichern");
}

TEST_F(DotNetFormsTest, AFormThatIsNotLocalizableIsReported) {
  // The document has no Localizable entry at all, and that counts the same as one set to false.
  // The message names the form and the full path of the file.
  target_->Files = {Resx("Plain.resx", Meta("$this", "Name", "Plain") +
                                           Meta("$this", "Type", "System.Windows.Forms.Form, System.Windows.Forms"))};
  Scan();
  EXPECT_TRUE(LogHas("The Localizable property of the \"Plain\" form in the \"" + Path("Plain.resx") +
                     "\" file is not set to true."))
      << WideToUtf8(task.GetText());
}

TEST_F(DotNetFormsTest, CompactFrameworkFormsWithoutTheirGeneratorAreNotCompiled) {
  // Cleared so that the result does not depend on a generator path set in the options. It has to
  // happen before Build, which logs the missing generator.
  options->Net.CfResGenPath.clear();
  // Asks the build for compiled .resources files; the missing one below then means that compiling
  // was refused, not that nobody wanted it.
  target_->Options.CompileResx = true;
  const std::string cf =
      "  <resheader name=\"reader\"><value>System.CF.Design.ResXResourceReader, System.CF.Design</value></resheader>\n";
  // The reader header is what marks the document as Compact Framework; the form entries are the
  // usual ones.
  target_->Files = {Resx("Device.resx", cf + Meta("$this", "Name", "Device") + Data("$this.Text", "Device"))};
  Scan();
  ASSERT_TRUE(FormNode(u"Device"));
  EXPECT_TRUE(FormNode(u"Device")->Form().CompactFramework);
  Build();
  EXPECT_TRUE(LogHas(".NET Compact Framework resource generator is not defined.")) << WideToUtf8(task.GetText());
  // Only the compile step is left out: the translated .resx is still written.
  EXPECT_TRUE(fs::exists(Path("Device.de-DE.resx")));
  EXPECT_FALSE(fs::exists(Path("Device.de-DE.resources")));
}

TEST_F(DotNetFormsTest, DesignerPropertiesOfTheSourceReachTheComponents) {
  // This file is not listed in Files. It is found because it lies beside Colors.resx and shares
  // its base name.
  WriteFile("Colors.cs", "namespace App {\n"
                         "  partial class Colors {\n"
                         "    private System.Windows.Forms.Label label1;\n"
                         "    void InitializeComponent() {\n"
                         "      this.label1.BackColor = System.Drawing.Color.Transparent;\n"
                         "    }\n"
                         "  }\n"
                         "}\n");
  target_->Files = {Resx("Colors.resx", Meta("$this", "Name", "Colors") + Data("$this.Text", "Colors") +
                                            Meta("label1", "Type", "System.Windows.Forms.Label, System.Windows.Forms") +
                                            Data("label1.Text", "Hi"))};
  Scan();
  // The namespace of the .cs companion prefixes the form's node name.
  TNetFormNode* node = FormNode(u"App.Colors");
  ASSERT_TRUE(node) << WideToUtf8(task.GetText());
  // The source kind is 1 for this form with a C# companion, which shows that the .cs file was used
  // and not the metadata alone.
  EXPECT_EQ(node->Form().DesignerSourceKind, 1);
  EXPECT_TRUE(Find(node->Form(), u"label1"));
}

TEST_F(DotNetFormsTest, TextResourcesKeepTheirLinesAndTakeTheTranslations) {
  // Covers both comment signs, an empty line and an equals sign with and without blanks around it.
  // The written file must give all of them back.
  target_->Files = {WriteFile("Messages.txt", "# greetings\nHello=Hello world\n; note\n\nBye = See you\n")};
  Scan();
  TNode* texts = target_->FindNode(u"Texts");
  auto* node = texts ? dynamic_cast<TNetStringNode*>(texts->FindNode(u"Messages")) : nullptr;
  ASSERT_TRUE(node) << WideToUtf8(task.GetText());
  ASSERT_TRUE(node->FindStringLink(u"Hello"));
  ASSERT_TRUE(node->FindStringLink(u"Bye"));
  // The blank before the equals sign is not part of the key, but the one after it belongs to the
  // value, so the native text begins with a blank.
  EXPECT_EQ(node->FindStringLink(u"Bye")->GetNative(), u" See you");
  Translate(node->FindStringLink(u"Hello"), u"Hallo Welt");
  Build();
  // Only the value of Hello changes. Bye has no translation and keeps its native text, blanks
  // included.
  EXPECT_EQ(testing_tools::ReadFileBytes(Path("Messages.de-DE.txt")),
            "# greetings\nHello=Hallo Welt\n; note\n\nBye = See you\n");
}

TEST_F(DotNetFormsTest, FormNamesComeFromTheDocumentTheResourceNameAndTheRootNamespace) {
  // In the first case the document's name replaces the last part of the file name: Corp.Tools.Main
  // with MainForm gives Corp.Tools.MainForm. In the others the folder below BaseDir becomes part
  // of the name, Sub/Dialog.resx giving Sub.Dialog, and a root namespace goes in front of that:
  // App.Sub.Dialog.
  struct Case {
    const char* file;
    std::string body;
    const char16_t* rootNamespace;
    const char16_t* node;
  } cases[] = {
      // No ">>$this.Name" and no namespace: the resource name.
      // The document's name, with the namespace its file name carries.
      {"Corp.Tools.Main.resx", Meta("$this", "Name", "MainForm"), u"", u"Corp.Tools.MainForm"},
      {"Sub/Dialog.resx", Meta("button1", "Type", "System.Windows.Forms.Button"), u"", u"Sub.Dialog"},
      {"Sub/Dialog.resx", Meta("button1", "Type", "System.Windows.Forms.Button"), u"App", u"App.Sub.Dialog"},
  };
  // The folder has to exist before the first file is written into it.
  fs::create_directories(folder / "Sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    target_->Files = {Resx(c.file, c.body)};
    // The base that file paths are taken relative to; from it the folder Sub gets into the
    // resource name.
    target_->BaseDir = folder.string();
    target_->Options.RootNamespace = c.rootNamespace;
    // The target lives through all cases and collects names, so without this the size check and
    // Names[0] would see those of earlier cases.
    target_->Names.clear();
    Scan();
    ASSERT_EQ(target_->Names.size(), 1u) << WideToUtf8(task.GetText());
    EXPECT_EQ(target_->Names[0], c.node);
  }
}

TEST_F(DotNetFormsTest, ALocalizedStringFileIsReadWithItsNeutralFile) {
  // Written to disk but not listed: only the German file is a source of the target.
  Resx("Strings.resx", Data("Hello", "Hello"));
  target_->Files = {Resx("Strings.de.resx", Data("Hello", "Hallo"))};
  Scan();
  TNode* strings = target_->FindNode(u"Strings");
  auto* node = strings ? dynamic_cast<TNetStringNode*>(strings->FindNode(u"Strings")) : nullptr;
  ASSERT_TRUE(node) << WideToUtf8(task.GetText());
  ASSERT_TRUE(node->FindStringLink(u"Hello"));
  // The node is called Strings, without the culture, yet the native text comes from the listed
  // German file and not from the neutral one.
  EXPECT_EQ(node->FindStringLink(u"Hello")->GetNative(), u"Hallo");
}

TEST_F(DotNetFormsTest, LocalizedResourceFilesAreFoundPerLanguage) {
  // The numbers expected below are positions in the document's languages: de-DE is already there
  // as 0, fr_FR becomes 1 and it becomes 2. The code is written with an underscore, while the file
  // names use a hyphen.
  doc->AddLanguageCode("fr_FR");
  doc->AddLanguageCode("it");
  Resx("Form1.resx", "");
  Resx("Form1.de.resx", "");           // de-DE falls back to its neutral language
  Resx("Form1.fr-FR.resx", "");        // fr-FR exactly
  Resx("Form1.it-CH.resx", "");        // it: the first file of an Italian locale
  // Its culture fits de-DE better than Form1.de.resx does, but the extension differs, so it must
  // not be chosen.
  Resx("Form1.de-DE.old", "");
  std::vector<TLocalizedResourceFile> found;
  FindLocalizedResourceFiles(*target_, Path("*.resx"), false, found);
  std::vector<std::pair<std::string, int>> got;
  for (const auto& f : found) got.emplace_back(fs::path(f.File).filename().string(), f.Language);
  // Form1.de.resx and the others are themselves no source files: the test
  // target counts no name as localized, so each is searched for as well and
  // finds nothing of its own.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{
                     {"Form1.de.resx", 0}, {"Form1.fr-FR.resx", 1}, {"Form1.it-CH.resx", 2}}));
  // The old folder class says nothing about its content, so the kind attribute of the node picks
  // the new class name. The document is static because the lambda returns a pointer into it, which
  // would dangle if the document ended with the call.
  EXPECT_EQ(RenamedNetResourceFolder("TNetResourceFolder", *[] {
              static TGsXmlFile xml;
              xml.LoadFromString("<node kind=\"nrkForm\"/>");
              return xml.Root;
            }()),
            "TNetFormFolder");
}

TEST(DotNetFontTypeTest, NullFontTypesAreRewrittenWhenVersionAndCultureAreThere) {
  // The first type has a version and a culture: both are kept, while class, assembly and key token
  // are exchanged, b77a becoming b03f5f7f11d50a3a. The second has neither, so the call returns
  // false.
  struct Case {
    const char* type;
    bool rewritten;
    const char* after;
  } cases[] = {
      {"System.Resources.ResXNullRef, System.Windows.Forms, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a",
       true, "System.Drawing.Font, System.Drawing, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b03f5f7f11d50a3a"},
      {"System.Resources.ResXNullRef, System.Windows.Forms", false,
       "System.Resources.ResXNullRef, System.Windows.Forms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TGsXmlFile xml;
    ASSERT_TRUE(xml.LoadFromString(std::string("<data type=\"") + c.type + "\"/>"));
    EXPECT_EQ(RewriteFontType(*xml.Root, u"System.Drawing.Font", u"System.Drawing", u"b03f5f7f11d50a3a"), c.rewritten);
    // Checked for the refused case too: returning false must leave the attribute exactly as it
    // was.
    EXPECT_EQ(WideToUtf8(xml.Root->Attributes.ReadString(u"type")), c.after);
  }
}

}  // namespace
}  // namespace gs
