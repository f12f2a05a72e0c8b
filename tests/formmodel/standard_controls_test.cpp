// The control classes the component mappings name: every class of the
// built-in tables is registered and makes a component of its own class,
// each class gives its display name, keyword, initial size and place in the
// class tree, a page control shows the sheet its TabIndex selects, and a
// platform mapping that names a control class reads back from its file.
#include "formmodel/controls/standard_controls.h"

#include <set>

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "formmodel/graph/form_model.h"
#include "project/options/rad_options.h"

namespace gs {
namespace {

using formmodel_testing::FormFixture;

// The form-model classes a platform's built-in mapping names.
std::set<std::string> MappedClasses(const TRadOptions& options) {
  // A set, because components and keywords may name the same class; each class is then checked
  // once for each platform.
  std::set<std::string> classes;
  const TRadMappings& mappings = options.DefaultMappings();
  for (int i = 0; i < mappings.Components.Count(); ++i) classes.insert(mappings.Components.Get(i)->ComponentClass);
  for (int i = 0; i < mappings.Keywords.Count(); ++i) classes.insert(mappings.Keywords.Get(i)->ComponentClass);
  return classes;
}

// Four option sets supply the names, so a class that several platforms map is made once for each
// of them. Registration comes first, since the loop asks the factory by name.
TEST(StandardControls, EveryMappedClassMakesAComponentOfItsOwnClass) {
  RegisterFormModelClasses();
  TVclOptions vcl;
  TVbOptions vb;
  TWindowsOptions windows;
  TNetOptions net;
  int checked = 0;
  for (const TRadOptions* options : std::initializer_list<const TRadOptions*>{&vcl, &vb, &windows, &net}) {
    for (const std::string& name : MappedClasses(*options)) {
      // The .NET form model's own classes come with the .NET targets.
      if (name.rfind("TRad", 0) != 0) continue;
      SCOPED_TRACE(name);
      // ASSERT leaves the whole test here, so an unregistered name does not reach the creation and
      // the dereferences below.
      ASSERT_TRUE(TRadComponentFactory::Instance().IsRegistered(name));
      std::unique_ptr<TRadComponent> component = CreateRadComponent(name);
      // Fails when a name is registered to a different class, and also when a derived class still
      // answers with the inherited name.
      EXPECT_EQ(component->ClassName(), name);
      EXPECT_FALSE(component->GetDisplayName().empty());
      ++checked;
    }
  }
  // Guards against empty or wholly skipped tables, which would pass without checking a thing. The
  // count is of checks, not of distinct classes: a class named by two platforms adds two.
  EXPECT_GT(checked, 90);
}

TEST(StandardControls, ClassesGiveTheirNamesKeywordsSizesAndBases) {
  RegisterFormModelClasses();
  // IsA is a plain function pointer, so the checks stored in it have to be lambdas without
  // captures.
  struct Case {
    const char* Class;
    const char16_t* DisplayName;
    const char* Keyword;
    int Width, Height;
    bool (*IsA)(const TRadComponent&);
  };
  // Each check is a dynamic_cast, which accepts the class itself and anything derived from it. A
  // row therefore states a base the class must keep, not necessarily its direct parent.
  auto caption = [](const TRadComponent& c) { return dynamic_cast<const TRadCaptionControl*>(&c) != nullptr; };
  auto window = [](const TRadComponent& c) { return dynamic_cast<const TRadWindowControl*>(&c) != nullptr; };
  auto listBox = [](const TRadComponent& c) { return dynamic_cast<const TRadCustomListBox*>(&c) != nullptr; };
  auto comboBox = [](const TRadComponent& c) { return dynamic_cast<const TRadCustomComboBox*>(&c) != nullptr; };
  auto button = [](const TRadComponent& c) { return dynamic_cast<const TRadButton*>(&c) != nullptr; };
  auto tabs = [](const TRadComponent& c) { return dynamic_cast<const TRadCustomTabControl*>(&c) != nullptr; };
  auto control = [](const TRadComponent& c) { return dynamic_cast<const TRadControl*>(&c) != nullptr; };
  // A speed button is checked against TRadButton, a plain button against TRadCaptionControl. An
  // empty keyword is an expected value too: the page control, the tab sheet and the data grid have
  // to return one.
  const Case cases[] = {
      {"TRadLabel", u"Label", "label", 32, 13, caption},
      {"TRadStaticText", u"Static text", "label", 58, 17, caption},
      {"TRadEdit", u"Edit", "edit", 121, 21, window},
      {"TRadRichEdit", u"Rich edit", "memo", 185, 89, window},
      {"TRadButton", u"Button", "button", 75, 25, caption},
      {"TRadSpeedButton", u"Speed button", "button", 23, 22, button},
      {"TRadCheckBox", u"Check box", "checkbox", 97, 17, caption},
      {"TRadRadioButton", u"Radio button", "radio", 97, 17, caption},
      {"TRadGroupBox", u"Group box", "groupbox", 185, 105, control},
      {"TRadListBox", u"List box", "listbox", 121, 97, listBox},
      {"TRadCheckListBox", u"Check listbox", "listbox", 121, 97, listBox},
      {"TRadComboBox", u"Combo box", "combobox", 145, 21, comboBox},
      {"TRadColorBox", u"Colorbox", "combobox", 145, 22, comboBox},
      {"TRadImage", u"Image", "bitmap", 105, 105, control},
      {"TRadVerticalScrollBar", u"Vertical scroll bar", "vscrollbar", 18, 121, control},
      {"TRadPageControl", u"Page control", "", 300, 200, tabs},
      {"TRadTabSheet", u"Tab sheet", "", 0, 0, control},
      {"TRadDataGrid", u"Data grid", "", 320, 120, window},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Class);
    // Created by name alone, with no parent and nothing loaded, so the sizes compared are the ones
    // the class starts with.
    std::unique_ptr<TRadComponent> component = CreateRadComponent(c.Class);
    EXPECT_EQ(component->GetDisplayName(), c.DisplayName);
    EXPECT_EQ(component->GetTypeKeyword(), c.Keyword);
    EXPECT_EQ(component->GetWidth(), c.Width);
    EXPECT_EQ(component->GetHeight(), c.Height);
    EXPECT_TRUE(c.IsA(*component));
    EXPECT_FALSE(component->IsNonVisual());
  }
  // Non-visual classes stay out of the layout.
  EXPECT_TRUE(CreateRadComponent("TRadTimer")->IsNonVisual());
  EXPECT_TRUE(CreateRadComponent("TRadChartComponent")->IsNonVisual());
}

// Puts a form without a parent at the top of the tree and enters it in the fixture's node; the
// tests hang their components below it.
class StandardControlsOnAForm : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    RegisterFormModelClasses();
    form = Make<TRadForm>(u"Form1", nullptr, &root);
    node->Form = form;
  }
  // Members of this class are destroyed before those of FormFixture, so what root holds goes while
  // the base's members still exist.
  std::unique_ptr<TRadComponent> root;
  TRadForm* form = nullptr;
};

// The tab index counts sheets, not children: Pages has the children First, Between and Second, and
// index 1 means Second, its third child.
TEST_F(StandardControlsOnAForm, PageControlShowsTheSheetOfItsTabIndex) {
  auto* pages = Make<TRadPageControl>(u"Pages", form);
  auto* first = Make<TRadTabSheet>(u"First", pages);
  Make<TRadButton>(u"Between", pages);  // not a sheet: no tab of its own
  auto* second = Make<TRadTabSheet>(u"Second", pages);
  ASSERT_EQ(pages->GetSheetCount(), 2);
  EXPECT_EQ(pages->GetSheet(1), second);
  // 2 equals the sheet count, the first index past the end; the answer is null.
  EXPECT_EQ(pages->GetSheet(2), nullptr);
  EXPECT_EQ(second->GetPageControl(), pages);
  EXPECT_TRUE(first->IsTabSheet() && pages->IsPageControl());
  EXPECT_FALSE(first->IsActive());
  pages->Refresh();
  EXPECT_TRUE(first->IsVisible());
  EXPECT_FALSE(second->IsVisible());
  // Visibility is checked after another Refresh, the step that brings the sheets in line with the
  // new index.
  pages->TabIndexProperty()->SetValue(1);
  pages->Refresh();
  EXPECT_FALSE(first->IsVisible());
  EXPECT_TRUE(second->IsVisible());
}

// A project keeps the components of a form under their own classes.
TEST_F(StandardControlsOnAForm, ComponentsComeBackUnderTheirClasses) {
  Make<TRadLabel>(u"Label1", form);
  auto* pages = Make<TRadPageControl>(u"Pages", form);
  Make<TRadCheckBox>(u"Check1", Make<TRadTabSheet>(u"Sheet1", pages));
  TGsXmlFile xml;
  std::ostringstream out;
  xml.BeginWriteStream(out);
  form->WriteToXml(xml);
  // Ends the document before out is read, so that the string parsed below is complete.
  xml.EndWrite();
  TGsXmlFile read;
  ASSERT_TRUE(read.LoadFromString(out.str()));
  TRadForm copy;
  copy.SetNode(node);
  copy.LoadFromTag(read.Root);
  // Counts direct children: the label and the page control. The check box sits two levels below
  // the page control's own, under the sheet.
  ASSERT_EQ(copy.GetCount(), 2);
  EXPECT_STREQ(copy.GetComponent(0)->ClassName(), "TRadLabel");
  TRadComponent* sheet = copy.GetComponent(1)->GetComponent(0);
  ASSERT_TRUE(sheet);
  EXPECT_STREQ(sheet->ClassName(), "TRadTabSheet");
  ASSERT_TRUE(sheet->GetComponent(0));
  EXPECT_STREQ(sheet->GetComponent(0)->ClassName(), "TRadCheckBox");
}

// A changed built-in entry that names a control class reads back.
TEST(StandardControls, PlatformMappingNamingAControlReadsBack) {
  RegisterFormModelClasses();
  TVclOptions options;
  // Find gives access to the entry itself, so the assignment changes the mappings that WriteToXml
  // writes.
  options.Mappings().Components.Find("TLabel")->ComponentClass = "TRadStaticText";
  TGsXmlFile xml;
  std::ostringstream out;
  xml.BeginWriteStream(out);
  options.WriteToXml(xml);
  xml.EndWrite();
  // Tells a failure to write from a failure to read; the whole output is printed when the name is
  // absent.
  EXPECT_NE(out.str().find("TRadStaticText"), std::string::npos) << out.str();
  TGsXmlFile file;
  ASSERT_TRUE(file.LoadFromString(out.str()));
  TVclOptions read;
  read.LoadFromTag(file.Root);
  EXPECT_EQ(read.Mappings().Components.Find("TLabel")->ComponentClass, "TRadStaticText");
  // Compares the options as a whole, beyond the one entry checked above.
  EXPECT_TRUE(read.IsEqual(options));
}

}  // namespace
}  // namespace gs
