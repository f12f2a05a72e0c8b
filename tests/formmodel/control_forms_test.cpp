// A form with one control of every class of the label, edit, panel, bar,
// button, group box, image, additional, check box, list, combo box, scroll
// bar, notebook and tab models, read from a VCL text form and from the
// property lines of a .NET designer file: each control takes the
// properties it knows, its texts become rows under the names translators
// see (item lists as Items.Strings[i]), and the project file keeps them.
#include "formmodel/controls/standard_controls.h"

#include <sstream>

#include <gtest/gtest.h>

#include "control_form_readers.h"
#include "form_test_support.h"
#include "formmodel/controls/control_properties.h"
#include "formmodel/graph/form_model.h"
#include "formmodel_test_support.h"
#include "foundation/xml_document.h"
#include "project/model/rows.h"

namespace gs {
namespace {

using formmodel_testing::FormFixture;
using formmodel_testing::TNetDesignerReader;
using formmodel_testing::TVclTextFormReader;

std::string Fixture(const std::string& name) {
  return formmodel_testing::ReadFileText(std::string(GS_FIXTURES_DIR) + "/formmodel/" + name);
}

// Gives the saved form as one string, for searching, reloading or comparing. EndWrite comes before
// the stream's text is taken, so that the writer has finished.
std::string FormXml(const TRadComponent& form) {
  TGsXmlFile xml;
  std::ostringstream out;
  xml.BeginWriteStream(out);
  form.WriteToXml(xml);
  xml.EndWrite();
  return out.str();
}

// Holds one live form and the helpers that fill and inspect it. The tests call Scan() before they
// apply source properties and Idle() before they look at rows; Build() is used where translated
// values are to be written back into a property.
class ControlFormsTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    // The readers find model classes by name through the factory, so the classes are registered
    // before any form is read.
    RegisterFormModelClasses();
    form = Make<TRadForm>(u"Form1", nullptr, &root);
    node->Form = form;
  }
  // The returned function captures this fixture and must not outlive it. Each component gets its
  // node and name before Adopt hands it to the parent, and the pointer returned does not own it.
  TVclTextFormReader::TMake Maker() {
    return [this](TRadComponent* parent, const WideString& name, const AnsiString& modelClass) -> TRadComponent* {
      std::unique_ptr<TRadComponent> component = CreateRadComponent(modelClass);
      component->SetNode(node);
      component->SetName(name);
      return parent->Adopt(std::move(component));
    };
  }
  // Asks the form first and then each of its direct children until one knows the name, so controls
  // inside a container are found too. The result is null when nobody does, and the first match
  // wins.
  TRadComponent* Get(const WideString& name) const {
    TRadComponent* c = form->FindComponent(name);
    if (!c)
      for (int i = 0; i < form->GetCount() && !c; ++i) c = form->GetComponent(i)->FindComponent(name);
    return c;
  }
  // Missing components and properties come back as marker texts, so a table comparison fails with
  // a readable reason and the remaining cases still run.
  WideString PropertyText(const WideString& component, const WideString& property) const {
    TRadComponent* c = Get(component);
    if (!c) return u"<no component>";
    TProperty* p = c->FindProperty(property);
    return p ? p->GetValueText() : u"<no property>";
  }
  // Returns the names in list order. A position here need not equal the number in the name: a list
  // whose second line is empty gives Items.Strings[0] and then Items.Strings[2].
  static std::vector<std::string> ItemNames(const TRadListControl& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.GetItemTextLinkCount(); ++i) names.push_back(WideToUtf8(list.GetItemTextLink(i)->GetName()));
    return names;
  }

  struct TPropertyCase {
    const char16_t* Component;
    const char16_t* Property;
    // The text GetValueText gives: booleans are "0" or "1", and sets look like [beLeft,beTop].
    const char16_t* Value;
  };
  struct TRowCase {
    const char16_t* Component;
    // The name the link has inside its component, such as Caption or Items.Strings[1]; Native is
    // the source text expected in it.
    const char16_t* Link;
    const char16_t* Native;
  };
  void ExpectProperties(std::initializer_list<TPropertyCase> cases) const {
    for (const TPropertyCase& c : cases) {
      // All cases fail at the same source line, so the trace names the component and property
      // concerned.
      SCOPED_TRACE(WideToUtf8(WideString(c.Component) + u"." + c.Property));
      EXPECT_EQ(PropertyText(c.Component, c.Property), c.Value);
    }
  }
  void ExpectRows(std::initializer_list<TRowCase> cases) const {
    for (const TRowCase& c : cases) {
      SCOPED_TRACE(WideToUtf8(WideString(c.Component) + u"." + c.Link));
      TRadComponent* component = Get(c.Component);
      // A missing component or link ends this helper, leaving the later cases unchecked, but the
      // calling test goes on.
      ASSERT_TRUE(component);
      // The cast gives null both for a missing link and for one that is not a string link, so the
      // assertion below covers the two.
      auto* link = dynamic_cast<TStringLink*>(component->FindLink(c.Link));
      ASSERT_TRUE(link);
      EXPECT_TRUE(link->GetRow());
      EXPECT_EQ(link->GetNative(), c.Native);
    }
  }
  // The form as a project reload gives it: read in a node of its own.
  std::unique_ptr<TRadForm> Reload(const std::string& saved) {
    TGsXmlFile read;
    EXPECT_TRUE(read.LoadFromString(saved));
    auto copy = std::make_unique<TRadForm>();
    // The copy gets its node before loading, and a different one from the live form's, so both
    // forms can exist side by side and be compared.
    copy->SetNode(target->FindOrCreateNodeOf<formmodel_testing::TFormNode>(u"Form1Again"));
    // The load state covers just the reading of the tag; the document is idle again before the
    // caller uses the copy.
    doc->SetState(dsLoad);
    copy->LoadFromTag(read.Root);
    doc->SetState(dsIdle);
    return copy;
  }
  // Saved, reloaded and saved again: the same file.
  void ExpectRoundTrip() {
    // Comparing the whole text shows anything that loading loses, changes or reorders. It cannot
    // show what the first save already left out, so the contents need checks of their own.
    const std::string saved = FormXml(*form);
    std::unique_ptr<TRadForm> copy = Reload(saved);
    EXPECT_EQ(FormXml(*copy), saved);
  }

  // Owns the form and, through it, the adopted controls; form is a typed pointer to the same
  // object.
  std::unique_ptr<TRadComponent> root;
  TRadForm* form = nullptr;
};

// Loads the whole VCL fixture and checks it in layers: model classes, property values, text rows,
// item order, page visibility and finally the saved file.
TEST_F(ControlFormsTest, VclTextFormLoadsEveryControlWithItsPropertiesAndRows) {
  Scan();
  // The reader is a temporary. The controls it makes stay alive because Maker() has put them into
  // the form's tree.
  TVclTextFormReader(*form, Maker()).Read(Fixture("control_models_form.txt"));
  Idle();
  // One control per class of these models, each of its own class.
  const std::pair<const char16_t*, const char*> classes[] = {
      {u"ActionMainMenuBar1", "TRadActionMainMenuBar"}, {u"ActionToolBar1", "TRadActionToolBar"},
      {u"Label1", "TRadLabel"},          {u"StaticText1", "TRadStaticText"},   {u"Edit1", "TRadEdit"},
      {u"Memo1", "TRadMemo"},            {u"RichEdit1", "TRadRichEdit"},       {u"ButtonEdit1", "TRadButtonEdit"},
      {u"LabeledEdit1", "TRadLabeledEdit"}, {u"SpinEdit1", "TRadSpinEdit"},    {u"UpDownEdit1", "TRadUpDownEdit"},
      {u"IPAddress1", "TRadIPAddress"},  {u"Panel1", "TRadPanel"},             {u"Button1", "TRadButton"},
      {u"FlatButton1", "TRadFlatButton"}, {u"BitBtn1", "TRadPictureButton"},   {u"SpeedButton1", "TRadSpeedButton"},
      {u"GroupBox1", "TRadGroupBox"},    {u"CheckBox1", "TRadCheckBox"},       {u"RadioButton1", "TRadRadioButton"},
      {u"Shade1", "TRadShade"},          {u"RadioGroup1", "TRadRadioGroup"},   {u"Image1", "TRadImage"},
      {u"StringGrid1", "TRadGrid"},      {u"Shape1", "TRadShape"},             {u"Line1", "TRadLine"},
      {u"Bevel1", "TRadBevel"},          {u"ScrollBox1", "TRadScrollBox"},     {u"CheckListBox1", "TRadCheckListBox"},
      {u"Splitter1", "TRadSplitter"},    {u"ControlBar1", "TRadControlBar"},   {u"ValueListEditor1", "TRadValueListEditor"},
      {u"ColorBox1", "TRadColorBox"},    {u"Chart1", "TRadChart"},             {u"ChartShape1", "TRadChartComponent"},
      {u"Notebook1", "TRadNotebook"},    {u"Page1", "TRadNotebookPage"},       {u"TabControl1", "TRadTabControl"},
      {u"PageControl1", "TRadPageControl"}, {u"TabSheet1", "TRadTabSheet"},    {u"ListBox1", "TRadListBox"},
      {u"ComboBox1", "TRadComboBox"},    {u"ScrollBar1", "TRadScrollBar"},
      {u"HorizontalScrollBar1", "TRadHorizontalScrollBar"}, {u"VerticalScrollBar1", "TRadVerticalScrollBar"},
  };
  for (const auto& [name, cls] : classes) {
    SCOPED_TRACE(WideToUtf8(name));
    TRadComponent* c = Get(name);
    // A missing control ends the test here, so the later static_casts do not work on null for the
    // names listed above.
    ASSERT_TRUE(c);
    // Both sides are C strings, so STREQ compares their characters rather than their addresses.
    EXPECT_STREQ(c->ClassName(), cls);
  }

  // Notebook1.PageIndex and PageControl1.TabIndex are both 1 here, and the visibility checks
  // further down rest on these values.
  ExpectProperties({
      {u"ActionMainMenuBar1", u"EdgeBorders", u"[ebLeft,ebBottom]"},
      {u"ActionToolBar1", u"EdgeBorders", u"[ebTop]"},
      {u"ActionToolBar1", u"Align", u"alTop"},
      {u"Label1", u"Alignment", u"taRightJustify"},
      {u"Label1", u"Layout", u"tlCenter"},
      {u"Label1", u"ShowAccelChar", u"0"},
      {u"Label1", u"WordWrap", u"1"},
      {u"Label1", u"AutoSize", u"1"},
      {u"StaticText1", u"BevelEdges", u"[beLeft,beTop]"},  // an unknown member is skipped
      {u"StaticText1", u"BevelInner", u"bvNone"},
      {u"StaticText1", u"BevelKind", u"bkFlat"},
      {u"StaticText1", u"BevelOuter", u"bvRaised"},
      {u"StaticText1", u"BorderStyle", u"sbsNone"},
      {u"StaticText1", u"WordWrap", u"1"},
      {u"Edit1", u"ReadOnly", u"1"},
      {u"Memo1", u"ScrollBars", u"ssVertical"},
      {u"LabeledEdit1", u"LabelTransparent", u"1"},
      {u"Panel1", u"Alignment", u"taLeftJustify"},
      {u"Panel1", u"BevelInner", u"bvLowered"},
      {u"Panel1", u"BevelOuter", u"bvNone"},
      {u"Panel1", u"BevelWidth", u"2"},
      {u"Button1", u"Default", u"1"},
      {u"Button1", u"Flat", u"1"},
      {u"FlatButton1", u"Flat", u"1"},
      {u"BitBtn1", u"Kind", u"bkOK"},
      {u"BitBtn1", u"Layout", u"blGlyphTop"},
      {u"BitBtn1", u"NumGlyphs", u"2"},
      {u"CheckBox1", u"Checked", u"1"},
      {u"CheckBox1", u"Alignment", u"taRightJustify"},
      {u"RadioGroup1", u"Columns", u"2"},
      {u"RadioGroup1", u"ItemIndex", u"1"},
      {u"Image1", u"Center", u"1"},
      {u"Image1", u"Stretch", u"1"},
      {u"StringGrid1", u"ScrollBars", u"ssNone"},
      {u"Shape1", u"Shape", u"stCircle"},
      {u"Bevel1", u"Style", u"bsRaised"},
      {u"Bevel1", u"Transparent", u"1"},
      {u"Splitter1", u"Align", u"alLeft"},
      {u"ControlBar1", u"BevelEdges", u"[beTop,beBottom]"},
      {u"ControlBar1", u"RowSize", u"30"},
      {u"ControlBar1", u"RowSnap", u"0"},
      {u"Notebook1", u"PageIndex", u"1"},
      {u"TabControl1", u"MultiLine", u"1"},
      {u"TabControl1", u"Style", u"tsFlatButtons"},
      {u"TabControl1", u"TabHeight", u"20"},
      {u"TabControl1", u"TabIndex", u"2"},
      {u"TabControl1", u"TabPosition", u"tpRight"},
      {u"TabControl1", u"TabWidth", u"60"},
      {u"PageControl1", u"TabIndex", u"1"},
      {u"TabSheet1", u"ImageIndex", u"3"},
      {u"TabSheet2", u"TabVisible", u"0"},
      {u"TabSheet1", u"Align", u"alClient"},
      {u"ComboBox1", u"Style", u"csDropDown"},
      {u"ScrollBar1", u"Kind", u"sbVertical"},
      {u"VerticalScrollBar1", u"Kind", u"sbVertical"},
      {u"HorizontalScrollBar1", u"Kind", u"sbHorizontal"},
  });

  // Memo1.Text is the two lines joined by ReadLines, while item lists have one row per line, named
  // by the line's position in the source.
  ExpectRows({
      {u"Label1", u"Caption", u"Name:"},
      {u"Label1", u"Hint", u"The name"},
      {u"StaticText1", u"Caption", u"Static"},
      {u"Edit1", u"Text", u"Edit text"},
      {u"Memo1", u"Text", u"First line\r\nSecond line"},
      {u"LabeledEdit1", u"EditLabel.Caption", u"Labeled"},
      {u"Panel1", u"Caption", u"Panel"},
      {u"Button1", u"Caption", u"OK"},
      {u"SpeedButton1", u"Caption", u"Go"},
      {u"GroupBox1", u"Caption", u"Group"},
      {u"CheckBox1", u"Caption", u"Check"},
      {u"RadioButton1", u"Caption", u"Radio"},
      {u"RadioGroup1", u"Caption", u"Choice"},
      {u"RadioGroup1", u"Items.Strings[4]", u"Five"},
      {u"CheckListBox1", u"Items.Strings[1]", u"Beta"},
      {u"TabControl1", u"Tabs[2]", u"Third"},
      {u"TabSheet1", u"Caption", u"General"},
      {u"ListBox1", u"Items.Strings[2]", u"Blue"},
      {u"ComboBox1", u"Text", u"Pick"},
      {u"ComboBox1", u"Items.Strings[1]", u"Large"},
  });
  // The label inside the edit has links of its own, kept under dotted names beside those of the
  // edit itself.
  auto* labeled = static_cast<TRadLabeledEdit*>(Get(u"LabeledEdit1"));
  EXPECT_EQ(labeled->GetLabelCaptionLink()->GetName(), u"EditLabel.Caption");
  EXPECT_EQ(labeled->GetLabelColorLink()->GetName(), u"EditLabel.Color");
  EXPECT_EQ(labeled->GetLabelColorLink()->GetNative(), clRed);

  // Item rows in the order of the lists; the empty line makes none.
  EXPECT_EQ(ItemNames(*static_cast<TRadListBox*>(Get(u"ListBox1"))),
            (std::vector<std::string>{"Items.Strings[0]", "Items.Strings[2]"}));
  EXPECT_EQ(ItemNames(*static_cast<TRadComboBox*>(Get(u"ComboBox1"))),
            (std::vector<std::string>{"Items.Strings[0]", "Items.Strings[1]"}));
  auto* group = static_cast<TRadRadioGroup*>(Get(u"RadioGroup1"));
  // The count is asserted before the loop below asks for items 0 to 4.
  ASSERT_EQ(group->GetItemCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(group->GetItem(i)->GetName(), Format(u"Items.Strings[%d]", {i}));
  auto* tabs = static_cast<TRadTabControl*>(Get(u"TabControl1"));
  ASSERT_EQ(tabs->GetTabCount(), 3);
  EXPECT_EQ(tabs->GetTab(1)->Link->GetNative(), u"Second");

  // The page control shows the sheet of its TabIndex.
  static_cast<TRadPageControl*>(Get(u"PageControl1"))->Refresh();
  // TabIndex 1 selects the second sheet, counting from zero. TabSheet2 is expected to be visible
  // although its TabVisible is 0, so that property must not hide the selected sheet.
  EXPECT_FALSE(Get(u"TabSheet1")->IsVisible());
  EXPECT_TRUE(Get(u"TabSheet2")->IsVisible());
  auto* notebook = static_cast<TRadNotebook*>(Get(u"Notebook1"));
  // Refresh brings the pages in line with PageIndex 1, so page 0 is hidden and page 1 shown.
  notebook->Refresh();
  EXPECT_FALSE(notebook->GetPage(0)->IsVisible());
  EXPECT_TRUE(notebook->GetPage(1)->IsVisible());

  // Runs last and so saves the form as the Refresh calls left it.
  ExpectRoundTrip();
}

// Looks into the saved file and the reloaded objects themselves, because a round trip that
// compares equal would also pass if items or tabs were missing from both files.
TEST_F(ControlFormsTest, ProjectFileKeepsTheItemsAndTabsInTheirOwnElements) {
  Scan();
  TVclTextFormReader(*form, Maker()).Read(Fixture("control_models_form.txt"));
  Idle();
  const std::string saved = FormXml(*form);
  EXPECT_NE(saved.find("<items>"), std::string::npos);
  EXPECT_NE(saved.find("<tabs>"), std::string::npos);
  // reloaded owns the copy and has to live as long as the pointers taken from it below.
  std::unique_ptr<TRadForm> reloaded = Reload(saved);
  TRadForm& copy = *reloaded;
  // The copy is searched directly, since Get looks only in the live form.
  auto* list = dynamic_cast<TRadListBox*>(copy.FindComponent(u"ListBox1"));
  ASSERT_TRUE(list);
  // The gap left by the empty line survives the reload: the names are kept and not numbered anew,
  // so position 1 is still Items.Strings[2], the line "Blue".
  EXPECT_EQ(ItemNames(*list), (std::vector<std::string>{"Items.Strings[0]", "Items.Strings[2]"}));
  EXPECT_EQ(list->GetItemTextLink(1)->GetNative(), u"Blue");
  auto* group = dynamic_cast<TRadRadioGroup*>(copy.FindComponent(u"RadioGroup1"));
  ASSERT_TRUE(group);
  ASSERT_EQ(group->GetItemCount(), 5);
  EXPECT_EQ(group->GetItem(2)->GetNative(), u"Three");
  EXPECT_EQ(group->GetColumns(), 2);
  auto* tabs = dynamic_cast<TRadTabControl*>(copy.FindComponent(u"TabControl1"));
  ASSERT_TRUE(tabs);
  ASSERT_EQ(tabs->GetTabCount(), 3);
  EXPECT_EQ(tabs->GetTab(2)->Link->GetNative(), u"Third");
}

TEST_F(ControlFormsTest, OlderItemRowsTakeTheirNewNames) {
  // A project of an older version held the radio items and list lines as
  // Items[i]; reading the form again keeps those links under the new names.
  auto* group = Make<TRadRadioGroup>(u"RadioGroup1", form);
  // Gives the group item links before the scan, in the role of those an older project would bring.
  // The pointer to item 1 is kept to tell later whether the same link was reused.
  group->CreateSample();
  TTextLink* sample = group->GetItem(1);
  auto* list = Make<TRadListBox>(u"ListBox1", form);
  // Only the first line gets an older link, so the scan has to rename one link and create two.
  TTextLink* line = list->FindOrCreateItemTextLink(u"Items[0]");
  Scan();
  // One property object feeds both controls. Its component is switched before each call, and its
  // list position moves on only when a new line starts.
  TVclProperty items("Items.Strings", vkText);
  items.BeginList();
  for (int i = 0; i < 3; ++i) {
    // NextItem is skipped for the first line, so Line0, Line1 and Line2 are applied at positions
    // 0, 1 and 2.
    if (i) items.NextItem();
    items.Text = Format(u"Line%d", {i});
    items.SetComponent(group);
    group->ApplyVclProperty(items);
    items.SetComponent(list);
    list->ApplyVclProperty(items);
  }
  Idle();
  ASSERT_EQ(group->GetItemCount(), 3);
  // Comparing pointers shows that the existing link was renamed; a new link with the right name
  // would not be enough, as whatever hangs on the old one would be left behind.
  EXPECT_EQ(group->GetItem(1), sample);
  EXPECT_EQ(sample->GetName(), u"Items.Strings[1]");
  EXPECT_EQ(list->GetItemTextLink(0), line);
  EXPECT_EQ(line->GetName(), u"Items.Strings[0]");
  // One reused link and two new ones: the old name must not remain as a fourth entry.
  EXPECT_EQ(list->GetItemTextLinkCount(), 3);
}

// Lines of this combo box hold a shown text and a stored value with a tab between them. Only the
// shown text may be translated, and the stored value has to come back unchanged.
TEST_F(ControlFormsTest, WwComboBoxLinesKeepTheirStoredValues) {
  auto* combo = Make<TRadComboBox>(u"Combo1", form);
  // The platform class is what makes the combo box treat its lines this way, so it is set before
  // the first line is applied.
  combo->SetTypeName("TwwDBComboBox");
  Scan();
  TVclProperty line("Items.Strings", vkText, u"Yes\tY");
  line.BeginList();
  line.SetComponent(combo);
  combo->ApplyVclProperty(line);
  Idle();
  TTextLink* item = combo->GetItemTextLink(0);
  // For this class the item is named Items[0], not Items.Strings[0] as in the other VCL lists.
  EXPECT_EQ(item->GetName(), u"Items[0]");
  EXPECT_EQ(item->GetNative(), u"Yes");
  TTranslation* german = item->GetRow()->GetTranslation(1);
  german->CreateValue();
  german->GetValue()->SetAsText(u"Ja");
  // Translation 1 holds the German text, and making language 1 current lets the build below pick
  // it.
  doc->SetCurrentLanguageIndex(1);
  // A fresh property with the source line, as a build would meet it. After Build() the same
  // ApplyVclProperty call writes into the property instead of collecting from it: "Yes\tY" becomes
  // "Ja\tY".
  TVclProperty build("Items.Strings", vkText, u"Yes\tY");
  build.BeginList();
  build.SetComponent(combo);
  Build();
  combo->ApplyVclProperty(build);
  Idle();
  EXPECT_EQ(build.Text, u"Ja\tY");
}

// Feeds single Visual Basic properties straight to the models, without a form reader, and checks
// what each model derives from them.
TEST_F(ControlFormsTest, VisualBasicPropertiesTurnWordWrapOnAndReadTheirOwnNames) {
  auto* label = Make<TRadLabel>(u"Label1", form);
  auto* check = Make<TRadCheckBox>(u"Check1", form);
  auto* bar = Make<TRadScrollBar>(u"Bar1", form);
  auto* line = Make<TRadLine>(u"Line1", form);
  auto* pages = Make<TRadPageControl>(u"TabStrip1", form);
  Scan();
  auto apply = [](TRadComponent* c, const char* name, const WideString& value, const char* prefix = "") {
    // The kind follows from the first character: "1179648" starts with a digit and becomes a
    // value, while "First" and "k1" start above '9' and become strings. An empty value is a string
    // too, and is tested first so that value[0] is not examined.
    TVbProperty p(name, value.empty() || value[0] > u'9' ? vbkString : vbkValue);
    p.Value = value;
    p.Prefix = prefix;
    p.SetComponent(c);
    c->ApplyVbProperty(p);
  };
  // A TabIndex alone is applied to each control, yet WordWrap is expected to be on afterwards for
  // both the label and the check box.
  apply(label, "TabIndex", u"0");
  apply(check, "TabIndex", u"1");
  EXPECT_TRUE(label->WordWrapProperty()->GetValue());
  EXPECT_TRUE(check->WordWrapProperty()->GetValue());
  struct Case {
    const char16_t* value;
    int kind;
  } orientations[] = {{u"1179648", sbVertical}, {u"0", sbHorizontal}, {u"1", sbHorizontal}};
  // The same scroll bar takes all three values in turn, so the second case also shows that a
  // vertical bar can change back to horizontal.
  for (const Case& c : orientations) {
    apply(bar, "Orientation", c.value);
    EXPECT_EQ(bar->GetKind(), c.kind) << WideToUtf8(c.value);
  }
  // The line is given by its two end points, and the model turns them into a position and a size:
  // 110 - 10 gives the width 100, and 70 - 20 the height 50.
  apply(line, "X1", u"10");
  apply(line, "Y1", u"20");
  apply(line, "X2", u"110");
  apply(line, "Y2", u"70");
  EXPECT_EQ(line->GetNativeLeft(), 10);
  EXPECT_EQ(line->GetNativeTop(), 20);
  EXPECT_EQ(line->GetNativeWidth(), 100);
  EXPECT_EQ(line->GetNativeHeight(), 50);
  // The prefix tells which tab a property belongs to. The third call repeats Tabs.Tab1, so it must
  // reach the existing sheet: two sheets are expected, not three, and the first keeps its caption.
  apply(pages, "Tabs.Tab1.Caption", u"First", "Tabs.Tab1");
  apply(pages, "Tabs.Tab2.Caption", u"Second", "Tabs.Tab2");
  apply(pages, "Tabs.Tab1.Key", u"k1", "Tabs.Tab1");
  Idle();
  ASSERT_EQ(pages->GetSheetCount(), 2);
  EXPECT_EQ(pages->GetSheet(0)->GetName(), u"Tabs.Tab1");
  EXPECT_EQ(pages->GetSheet(0)->GetCaptionLink()->GetNative(), u"First");
  EXPECT_EQ(pages->GetSheet(1)->GetCaptionLink()->GetNative(), u"Second");
}

// The .NET counterpart of the VCL form test. It goes through the same kinds of checks and ends by
// applying one more property by hand.
TEST_F(ControlFormsTest, NetDesignerSnippetLoadsEveryControlWithItsPropertiesAndRows) {
  Scan();
  // The reader is a named object here, because parents are set before Read and a component is
  // looked up after it.
  TNetDesignerReader reader(*form, Maker());
  // Tab pages are children of their tab control.
  reader.SetParent("tabPage1", "tabControl1");
  reader.SetParent("tabPage2", "tabControl1");
  reader.Read(Fixture("control_models_form.designer.txt"));
  Idle();
  TRadComponent* tabs = reader.Find("tabControl1");
  ASSERT_TRUE(tabs);
  // Some controls get other models than their VCL relatives: button1 is a TRadPictureButton,
  // richTextBox1 a TRadMemo and hScrollBar1 a plain TRadScrollBar.
  const std::pair<const char16_t*, const char*> classes[] = {
      {u"label1", "TRadLabel"},           {u"textBox1", "TRadEdit"},       {u"richTextBox1", "TRadMemo"},
      {u"button1", "TRadPictureButton"},  {u"checkBox1", "TRadCheckBox"},  {u"radioButton1", "TRadRadioButton"},
      {u"groupBox1", "TRadGroupBox"},     {u"panel1", "TRadPanel"},        {u"pictureBox1", "TRadImage"},
      {u"listBox1", "TRadListBox"},       {u"checkedListBox1", "TRadCheckListBox"},
      {u"comboBox1", "TRadComboBox"},     {u"hScrollBar1", "TRadScrollBar"},
      {u"vScrollBar1", "TRadVerticalScrollBar"}, {u"splitter1", "TRadSplitter"},
      {u"tabControl1", "TRadPageControl"}, {u"tabPage1", "TRadTabSheet"},
  };
  for (const auto& [name, cls] : classes) {
    SCOPED_TRACE(WideToUtf8(name));
    TRadComponent* c = Get(name);
    ASSERT_TRUE(c);
    EXPECT_STREQ(c->ClassName(), cls);
  }
  ExpectProperties({
      {u"label1", u"Alignment", u"taRightJustify"},
      {u"label1", u"Layout", u"tlCenter"},
      {u"label1", u"AutoSize", u"1"},
      {u"label1", u"WordWrap", u"0"},
      {u"textBox1", u"ReadOnly", u"1"},
      {u"richTextBox1", u"ReadOnly", u"1"},
      {u"pictureBox1", u"Center", u"1"},
      {u"pictureBox1", u"Stretch", u"0"},
      {u"tabControl1", u"TabPosition", u"tpLeft"},
  });
  // On this platform captions are found under the link name Text, and list lines are named
  // Items[i] without the Strings part.
  ExpectRows({
      {u"label1", u"Text", u"Name:"},
      {u"textBox1", u"Text", u"Entry"},
      {u"button1", u"Text", u"OK"},
      {u"checkBox1", u"Text", u"Check"},
      {u"groupBox1", u"Text", u"Group"},
      {u"listBox1", u"Items[2]", u"Blue"},
      {u"checkedListBox1", u"Items[1]", u"Beta"},
      {u"comboBox1", u"Text", u"Pick"},
      {u"comboBox1", u"Items[1]", u"Large"},
      {u"tabPage1", u"Text", u"General"},
  });
  EXPECT_EQ(ItemNames(*static_cast<TRadListBox*>(Get(u"listBox1"))),
            (std::vector<std::string>{"Items[0]", "Items[1]", "Items[2]"}));
  auto* pages = static_cast<TRadPageControl*>(tabs);
  // Both pages must have been made inside the tab control, which depends on the SetParent calls
  // above; otherwise they would be children of the form.
  ASSERT_EQ(pages->GetSheetCount(), 2);
  EXPECT_EQ(pages->GetTab(1)->GetCaption(), u"Advanced");
  // A point is split into one link per coordinate, so Location is looked up by the name of its X
  // part.
  EXPECT_EQ(Get(u"label1")->FindLink(u"Location.X") != nullptr, true);

  // AutoSize false gives a wrapping label.
  TNetProperty autoSize("AutoSize");
  // The table above found WordWrap at 0 for this label, so the 1 expected below can only come from
  // this property.
  autoSize.SetBoolean(false);
  autoSize.SetComponent(Get(u"label1"));
  Get(u"label1")->ApplyNetProperty(autoSize);
  EXPECT_EQ(PropertyText(u"label1", u"WordWrap"), u"1");

  // Placed after the AutoSize change, so the saved and reloaded form includes the wrapping label.
  ExpectRoundTrip();
}

}  // namespace
}  // namespace gs
