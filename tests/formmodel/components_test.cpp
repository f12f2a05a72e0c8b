/*
 * Exercises the component tree of a form: registering its classes, loading it from XML, writing it
 * back, and the rules for texts, hot keys, positions and visibility. The fixture makes a new
 * document with one form node for each test, while the class factory is shared by all of them.
 * Storage tests go through Load, which builds a tree under that node, and WriteComponent, which
 * turns a tree into text with a fixed form. Comparing the two texts shows whether anything was
 * lost or changed on the way.
 */
#include "formmodel/components/components.h"

#include <gtest/gtest.h>

#include "formmodel/graph/graph_grid.h"
#include "project/document_double.h"
#include "project/model/rows.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

using testing::TTestNode;
using testing::TTestTarget;

// A component class of a test unit, registered once by the fixture.
class TTestGadget : public TRadComponent {
  GS_OBJECT(TTestGadget)
 public:
  WideString GetDisplayName() const override { return u"Gadget"; }
};

// The element as the project file holds it: without the XML declaration,
// lines ending in "\n".
std::string WriteComponent(const TRadComponent& component) {
  std::string xml = testing::WriteXml(component, u"");
  std::string out;
  for (char c : xml)
    if (c != '\r') out += c;
  // Cuts off whatever precedes the first component element. Without such an element the whole
  // output is returned, so a failed comparison still shows what was written.
  const std::size_t start = out.find("<component");
  return start == std::string::npos ? out : out.substr(start);
}

class ComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterComponentClasses();
    // The factory outlives the fixture and a second registration throws, so the test class is
    // registered only if an earlier test has not done it.
    if (!TRadComponentFactory::Instance().IsRegistered("TTestGadget"))
      RegisterRadComponent(RadComponentClassOf<TTestGadget>());
    doc = testing::MakeDocument();
    TTestTarget* target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
    node = target->FindOrCreateNodeOf<TTestNode>(u"Form");
  }
  // Reads a component element into a new visible component, which the caller owns. The root is
  // made here and not by the factory, so it is a TRadVisibleComponent whatever class the element
  // names.
  std::unique_ptr<TRadVisibleComponent> Load(const std::string& xml) {
    auto root = std::make_unique<TRadVisibleComponent>();
    // The node is set before loading; the nested components are expected to report the same one.
    root->SetNode(node);
    TGsXmlFile file;
    file.LoadFromString(xml);
    // The document is in the load state only while the tags are read, and idle again before the
    // caller looks at the tree.
    doc->SetState(dsLoad);
    root->LoadFromTag(file.Root);
    doc->SetState(dsIdle);
    return root;
  }
  std::unique_ptr<testing::TTestDocument> doc;
  // Not owned here: it is obtained through the document and replaced together with it in each
  // SetUp.
  TTestNode* node = nullptr;
};

TEST_F(ComponentsTest, SecondRegistrationFailsWithTheClassName) {
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { RegisterRadComponent(RadComponentClassOf<TRadAction>()); }, "no exception")) {
    EXPECT_STREQ(e->what(), "Component TRadAction has allready been registered");
  }
  // The unit's classes in their order, each once.
  TRadComponentFactory& factory = TRadComponentFactory::Instance();
  std::vector<std::string> names;
  for (int i = 0; i < factory.GetCount(); ++i) names.push_back(factory.GetClass(i)->Name);
  std::vector<std::string> expected{"TRadDefaultControl",  "TRadBorderControl",   "TRadBasicControl",
                                    "TRadHiddenComponent", "TRadVisibleComponent", "TRadAction",
                                    "TRadActionList",      "TRadField"};
  // Must stop the test here if it fails, since the next line takes an iterator eight places past
  // the beginning.
  ASSERT_GE(names.size(), expected.size());
  // Only the first eight names are compared, because SetUp registers TTestGadget after the unit's
  // own classes.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 8), expected);
  EXPECT_EQ(std::count(names.begin(), names.end(), "TTestGadget"), 1);
  EXPECT_NE(dynamic_cast<TTestGadget*>(CreateRadComponent("TTestGadget").get()), nullptr);
}

// Excluded, prefixed and plain children, stored properties away from their
// defaults, links with values, and a nested child two levels down.
const char* const kFragment =
    "<component name=\"Form1\" class=\"TRadVisibleComponent\" type=\"TForm\" left=\"10\" top=\"20\">\n"
    "  <component name=\"ActionList1\" class=\"TRadActionList\" type=\"TActionList\">\n"
    "    <component name=\"Action1\" class=\"TRadAction\" type=\"TAction\" excluded=\"1\" imageindex=\"3\"/>\n"
    "  </component>\n"
    "  <component name=\"Table1\" class=\"TRadHiddenComponent\" type=\"TTable\" prefix=\"cpInherited\""
    " enabled=\"0\" tag=\"7\"/>\n"
    "  <component name=\"Frame1\" class=\"TTestGadget\" type=\"TFrame1\" prefix=\"cpInline\" action=\"Action1\"/>\n"
    "</component>\n";

TEST_F(ComponentsTest, NestedComponentElementsLoadAndSaveBackIdentically) {
  auto root = Load(kFragment);
  ASSERT_EQ(root->GetCount(), 3);
  EXPECT_EQ(root->GetLeft(), 10);
  EXPECT_EQ(root->GetTop(), 20);
  EXPECT_EQ(root->GetTypeName(), "TForm");

  auto* list = dynamic_cast<TRadActionList*>(root->GetComponent(0));
  ASSERT_NE(list, nullptr);
  auto* action = dynamic_cast<TRadAction*>(list->FindComponent(u"Action1"));
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(action->IsExcluded());
  EXPECT_EQ(action->ImageIndexProperty()->GetValue(), 3);
  EXPECT_EQ(action->GetActionList(), list);
  EXPECT_EQ(action->GetNode(), node);

  // The second argument narrows the search by the stored type, here TTable, and not by the
  // component class TRadHiddenComponent. With TQuery the same name finds nothing.
  TRadComponent* table = root->FindComponent(u"Table1", "TTable");
  ASSERT_NE(dynamic_cast<TRadHiddenComponent*>(table), nullptr);
  EXPECT_EQ(root->FindComponent(u"Table1", "TQuery"), nullptr);
  EXPECT_EQ(root->FindComponent(u"table1"), nullptr);  // exact names
  EXPECT_EQ(table->GetPrefix(), cpInherited);
  EXPECT_FALSE(table->EnabledProperty()->GetValue());
  EXPECT_EQ(table->TagProperty()->GetValue(), 7);

  TRadComponent* frame = root->FindComponent(u"Frame1");
  ASSERT_NE(dynamic_cast<TTestGadget*>(frame), nullptr);
  EXPECT_EQ(frame->GetPrefix(), cpInline);
  // Action1 is not a sibling of Frame1 but a child of ActionList1, so finding it from the root
  // means searching below the root's direct children.
  frame->Refresh();
  EXPECT_EQ(frame->GetAction(), action);  // bound by name from the root

  // Compared character by character, so the fragment has to keep the writer's own layout: two
  // spaces per level, its attribute order, and no attributes for values left at their defaults.
  EXPECT_EQ(WriteComponent(*root), kFragment);
}

TEST_F(ComponentsTest, LinksWithValuesAreWrittenAndReadBack) {
  TRadVisibleComponent root;
  root.SetNode(node);
  root.SetName(u"Form1");
  root.SetStatus(rsInUse);
  // The native texts are set in the scan state, and the document is idle again before anything is
  // written.
  doc->SetState(dsScan);
  root.GetCaptionLink()->SetNative(u"&Open file");
  auto* child = root.Adopt(std::make_unique<TRadField>());
  child->SetNode(node);
  child->SetName(u"Field1");
  child->SetStatus(rsChanged);
  child->GetTextLink()->SetNative(u"Name");
  doc->SetState(dsIdle);
  const std::string xml = WriteComponent(root);
  // The ampersand that marks the hot key is escaped in the file and comes back as a plain one in
  // the display text below.
  EXPECT_NE(xml.find("<row name=\"Caption\" status=\"0\">&amp;Open file</row>"), std::string::npos) << xml;

  auto loaded = Load(xml);
  ASSERT_EQ(loaded->GetCount(), 1);
  EXPECT_EQ(loaded->GetCaptionLink()->GetDisplayText(), u"&Open file");
  EXPECT_EQ(loaded->GetComponent(0)->GetText(), u"Name");
  EXPECT_EQ(loaded->GetComponent(0)->GetStatus(), rsChanged);
  // A second write must give the same text, which also covers the values not checked one by one,
  // such as the row statuses.
  EXPECT_EQ(WriteComponent(*loaded), xml);
}

TEST_F(ComponentsTest, CopiedComponentsAreNotStored) {
  TRadVisibleComponent root;
  root.SetName(u"Form1");
  auto* copy = root.Adopt(std::make_unique<TRadHiddenComponent>());
  copy->SetName(u"Copy1");
  // The prefix alone decides here: a child with cpCopied is left out when its parent is written,
  // while cpInherited and cpInline children are written, as the nested fragment shows.
  copy->SetPrefix(cpCopied);
  EXPECT_FALSE(copy->IsStored());
  EXPECT_EQ(WriteComponent(root).find("Copy1"), std::string::npos);
}

TEST_F(ComponentsTest, OldClassNamesLoadAsTheirNewClass) {
  // A class of the document's renamed-classes table, and one added to it.
  doc->ClassNames().Add("TRadOldGadget", "TTestGadget");
  // The added name has to be in the table before loading, as classes are looked up while the tags
  // are read. TRadDataSource is not added here, so its entry comes with the document.
  auto root = Load(
      "<component name=\"Form1\" class=\"TRadVisibleComponent\">"
      "<component name=\"DataSource1\" class=\"TRadDataSource\" type=\"TDataSource\"/>"
      "<component name=\"Gadget1\" class=\"TRadOldGadget\" type=\"TGadget\"/>"
      "</component>");
  ASSERT_EQ(root->GetCount(), 2);
  EXPECT_STREQ(root->GetComponent(0)->ClassName(), "TRadVisibleComponent");
  EXPECT_STREQ(root->GetComponent(1)->ClassName(), "TTestGadget");
  // Saved under the new names, and from then on identically.
  const std::string saved = WriteComponent(*root);
  // Only the class is replaced; the type attribute keeps TDataSource as it was read.
  EXPECT_NE(saved.find("<component name=\"DataSource1\" class=\"TRadVisibleComponent\" type=\"TDataSource\"/>"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("<component name=\"Gadget1\" class=\"TTestGadget\" type=\"TGadget\"/>"), std::string::npos);
  EXPECT_EQ(WriteComponent(*Load(saved)), saved);
}

TEST_F(ComponentsTest, ElementsWithoutNameOrClassAreSkippedAndUnknownClassesFail) {
  // A child needs both attributes. One with a class but no name, or a name but no class, is passed
  // over without an exception.
  auto root = Load(
      "<component name=\"Form1\" class=\"TRadVisibleComponent\">"
      "<component class=\"TRadField\"/><component name=\"X\"/>"
      "</component>");
  EXPECT_EQ(root->GetCount(), 0);
  // The root element has no class either, which does no harm because Load makes the root itself.
  // The exception comes from the child and names its class.
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { Load("<component name=\"Form1\"><component name=\"X\" class=\"TRadNoSuchThing\"/></component>"); }, "no exception")) {
    EXPECT_STREQ(e->what(), "Class TRadNoSuchThing not found");
  }
  // A registered class that is no component.
  EXPECT_THROW(Load("<component name=\"Form1\"><component name=\"X\" class=\"TStringLink\"/></component>"),
               EInvalidCast);
}

TEST_F(ComponentsTest, HotKeyIsTheLetterAfterASingleAmpersand) {
  struct Case {
    const char16_t* Text;
    char16_t HotKey;
  };
  // The letter keeps its case, as in "Sa&ve as", which gives a small v. A doubled ampersand is a
  // literal one, and a trailing one has no letter after it. In "&&Amp &Real" the doubled one also
  // ends the search, so the later R is not found and the result is 0.
  const Case cases[] = {{u"&Open", u'O'}, {u"Sa&ve as", u'v'}, {u"Fish && Chips", 0},
                        {u"End&", 0},     {u"None", 0},        {u"&&Amp &Real", 0}};
  for (const Case& c : cases) {
    TRadHiddenComponent component;
    component.SetSample(true);
    component.SetStoredText(c.Text);
    EXPECT_EQ(component.GetHotKey(), c.HotKey) << WideToUtf8(c.Text);
  }
  // The caption wins over the text while it is not empty.
  TRadHiddenComponent component;
  component.SetSample(true);
  component.SetStoredText(u"&Text");
  // The text alone would give T, so the C expected below shows that the caption link was used.
  component.GetCaptionLink()->SetNative(u"&Caption");
  EXPECT_EQ(component.GetShownTextLink(), component.GetCaptionLink());
  EXPECT_EQ(component.GetHotKey(), u'C');
}

TEST_F(ComponentsTest, NonVisualComponentsMoveOnlyOutsideADocument) {
  TRadHiddenComponent sample;
  sample.SetBounds(30, 40, 99, 99);
  EXPECT_EQ(sample.GetLeft(), 30);
  EXPECT_EQ(sample.GetTop(), 40);
  // The width of 99 passed in is ignored, although the position from the same call is taken over.
  EXPECT_EQ(sample.GetWidth(), 28);  // the box of a non-visual component
  TRadHiddenComponent inProject;
  // Having a node is what puts the component inside a document; the same position is then ignored
  // and both coordinates stay 0.
  inProject.SetNode(node);
  inProject.SetBounds(30, 40, 28, 28);
  EXPECT_EQ(inProject.GetLeft(), 0);
  EXPECT_EQ(inProject.GetTop(), 0);
}

TEST_F(ComponentsTest, ExcludingMarksTheProjectModifiedOnlyOnChange) {
  TRadField field;
  field.SetNode(node);
  // Clears the flag after the setup, so that it reflects nothing but the calls below. A new field
  // is not excluded, which makes the first call no change.
  doc->SetModified(false);
  field.SetExcluded(false);
  EXPECT_FALSE(doc->IsModified());
  field.SetExcluded(true);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(field.IsExcluded());
}

TEST_F(ComponentsTest, FullNamesStopAtTheBackgroundPictureAndOldRowNamesMap) {
  TGraphPicture picture;
  auto* form = picture.Adopt(std::make_unique<TRadVisibleComponent>());
  form->SetName(u"Form1");
  auto* list = form->Adopt(std::make_unique<TRadActionList>());
  list->SetName(u"List1");
  // The name is built from the parents' names joined by dots; the picture above the form adds no
  // part to it.
  EXPECT_EQ(list->GetFullName(), u"Form1.List1");
  // "Text" becomes "Caption" only when that is the name offered as the second argument; with
  // "Hint" it stays as it is.
  EXPECT_EQ(list->MapOldRowName("Text", "Caption"), "Caption");
  EXPECT_EQ(list->MapOldRowName("Text", "Hint"), "Text");
  AnsiString linkClass = "TStringLink";
  // The class name is passed in and changed in place: for "Font" the string link class is replaced
  // by the font link class.
  list->GetOldRowLinkClass(linkClass, "Font");
  EXPECT_EQ(linkClass, "TFontLink");
}

TEST_F(ComponentsTest, HiddenComponentsShowOnlyWithTheEnvironmentOption) {
  TRadVisibleComponent visible;
  EXPECT_TRUE(visible.IsVisible());
  visible.SetExcluded(true);
  EXPECT_FALSE(visible.IsVisible());
  TEnvironmentGraph settings;
  settings.Set(goShowComponents, false);
  SetEnvironmentGraph(&settings);
  // A second component is needed because the first one is excluded and would be hidden whatever
  // the option says.
  TRadVisibleComponent other;
  EXPECT_FALSE(other.IsVisible());
  // The environment holds a pointer to the local settings, so it must be reset before they go out
  // of scope. Without settings components are shown, and the same object turns visible again
  // because the option is read at each call.
  SetEnvironmentGraph(nullptr);
  EXPECT_TRUE(other.IsVisible());
}

}  // namespace
}  // namespace gs
