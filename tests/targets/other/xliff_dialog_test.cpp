// Dialog groups of XLIFF files as forms: components of the classes the
// XLIFF mapping gives, positions and fonts from "coord" and "font", the
// scale of Windows resources, and what a build writes back.
#include <gtest/gtest.h>

#include "formmodel/components/components.h"
#include "formmodel/graph/menu_model.h"
#include "formmodel/controls/standard_controls.h"
#include "foundation/scope_exit.h"
#include "project/model/typed_fields.h"
#include "targets/other/xml/xliff_options.h"
#include "targets/other/xliff_dialog_fixture.h"
#include "targets/other/xliff_target_test_support.h"

namespace gs::testing {
namespace {

using xliff_dialog::DialogFile;
using xliff_dialog::XliffDialog;

TEST_F(XliffDialog, UnitsBecomeComponentsOfTheMappedClass) {
  TXliffFormNode* node = ScanDialog();
  ASSERT_TRUE(node);
  const TXliffForm& form = node->Form();
  EXPECT_EQ(form.GetName(), u"IDD_ABOUT");
  EXPECT_TRUE(form.IsForm());
  EXPECT_TRUE(dynamic_cast<const TRadForm*>(&form));
  EXPECT_EQ(form.GetLookClass().Name, "TWindowsLook");
  struct Case {
    const char16_t* Name;
    const char* ResType;
    const char* Mapped;
  };
  const Case cases[] = {
      {u"IDC_VERSION", "ltext", "TRadLabel"},      {u"IDC_CENTER", "ctext", "TRadLabel"},
      {u"IDC_RIGHT", "rtext", "TRadLabel"},        {u"IDOK", "defpushbutton", "TRadButton"},
      {u"IDI_APP", "icon", "TRadIconPicture"},     {u"IDC_BAR", "scrollbar", TRadTarget::kDefaultControlClass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ResType);
    // Every class of the table is a real control; a keyword the table does
    // not know gets the placeholder.
    const char* expected = c.Mapped;
    bool excluded = true;
    EXPECT_EQ(target->GetComponentClass(c.ResType, excluded), expected);
    EXPECT_FALSE(excluded);
    TRadControl* control = Control(form, c.Name);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->GetTypeName(), c.ResType);
    EXPECT_STREQ(control->ClassName(), expected);
  }
  // The caption is the form's text; the nested group is no part of it.
  EXPECT_EQ(form.GetText(), u"About");
  EXPECT_EQ(form.GetCount(), 6);
  EXPECT_EQ(node->GetNodeCount(), 0);
  EXPECT_EQ(Control(form, u"IDC_VERSION")->GetText(), u"Version 1.0");
}

TEST_F(XliffDialog, CoordAndFontGiveNativeBoundsAndFonts) {
  TXliffFormNode* node = ScanDialog();
  ASSERT_TRUE(node);
  const TXliffForm& form = node->Form();
  struct Case {
    const char16_t* Name;
    const char* Coord;
  };
  // A negative part counts 0, a missing or non-numeric one 0.
  for (const Case& c : {Case{u"IDC_VERSION", "10;10;100;8"}, Case{u"IDC_RIGHT", "10;30;100;0"},
                        Case{u"IDOK", "140;80;50;14"}, Case{u"IDC_BAR", "1;0;3;0"}}) {
    SCOPED_TRACE(WideToUtf8(c.Name));
    TRadControl* control = Control(form, c.Name);
    ASSERT_TRUE(control);
    EXPECT_EQ(Coord(*control), c.Coord);
  }
  EXPECT_EQ(Coord(form), "0;0;200;100");
  ASSERT_TRUE(form.GetFont());
  EXPECT_EQ(form.GetFont()->Name, u"MS Shell Dlg");
  EXPECT_EQ(form.GetFont()->GetRoundedSize(), 8);
  TRadControl* ok = Control(form, u"IDOK");
  ASSERT_TRUE(ok && ok->GetFont());
  EXPECT_FALSE(ok->GetParentFont());
  EXPECT_EQ(ok->GetFont()->Name, u"Tahoma");
  EXPECT_EQ(ok->GetFont()->GetRoundedSize(), 9);
  EXPECT_TRUE(Control(form, u"IDC_VERSION")->GetParentFont());
}

TEST_F(XliffDialog, WindowsResourcesScaleByTwoThirds) {
  TXliffFormNode* winres = ScanDialog("winres");
  ASSERT_TRUE(winres);
  EXPECT_EQ(winres->Form().GetScaleX(), static_cast<double>(0.6666667f));
  EXPECT_EQ(winres->Form().GetScaleY(), static_cast<double>(0.6666667f));
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->AddLanguageCode("de_DE");
  TXliffFormNode* html = ScanDialog("html");
  ASSERT_TRUE(html);
  EXPECT_EQ(html->Form().GetScaleX(), 1.0);
  EXPECT_EQ(html->Form().GetScaleY(), 1.0);
}

TEST_F(XliffDialog, BuildWritesTextsPositionsAndFontsBack) {
  TXliffFormNode* node = ScanDialog();
  ASSERT_TRUE(node);
  TRadControl* ok = Control(node->Form(), u"IDOK");
  ASSERT_TRUE(ok);
  Translate(ok->GetTextLink(), u"Schlie\u00DFen");
  ok->LeftLink()->SetTranslation(130);
  ok->ClientWidthLink()->SetTranslation(60);
  TTranslation* font = ok->FontLink()->GetRow()->GetTranslation(0);
  font->CreateValue();
  TValueFont arial;
  arial.SetName(u"Arial");
  arial.SetSize(10);
  static_cast<TFontField*>(font->GetValue())->SetAsFont(&arial);
  font->SetStatus(tsTranslated);
  Build();
  EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  const std::string out = ReadFile(OutputOf(*target));
  EXPECT_EQ(UnitText(out, "IDOK"),
            "<trans-unit id=\"IDOK\" restype=\"defpushbutton\" coord=\"130;80;60;14\" font=\"Arial;10\" "
            "approved=\"yes\"><source>OK</source><target xml:lang=\"de_DE\" state=\"translated\">Schlie\xC3\x9F"
            "en</target>")
      << out;
  // Untranslated units get no target (their sources are not copied in);
  // the values written are the current ones (the negative height became 0).
  EXPECT_EQ(UnitText(out, "IDC_RIGHT"),
            "<trans-unit id=\"IDC_RIGHT\" restype=\"rtext\" coord=\"10;30;100;0\"><source>Right</source>")
      << out;
  EXPECT_NE(out.find("<trans-unit id=\"IDD_ABOUT\" restype=\"caption\"><source>About</source></trans-unit>"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("<group id=\"IDD_ABOUT\" restype=\"dialog\" coord=\"0;0;200;100\" font=\"MS Shell Dlg;8\">"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("target-language=\"de-DE\""), std::string::npos) << out;
  // The group inside the dialog is left as it was.
  EXPECT_NE(out.find("<trans-unit id=\"nested\"><source>Nested</source></trans-unit>"), std::string::npos) << out;
}

TEST_F(XliffDialog, AnotherMappedClassReplacesTheComponent) {
  TXliffFormNode* node = ScanDialog();
  ASSERT_TRUE(node);
  TRadComponent* before = Control(node->Form(), u"IDC_VERSION");
  ASSERT_TRUE(before);
  EXPECT_FALSE(before->IsExcluded());
  // A user mapping of the target's own.
  TMapComponent* entry = target->Components()->Find("ltext");
  if (!entry) {
    auto created = std::make_unique<TMapComponent>();
    created->Name = "ltext";
    entry = created.get();
    target->Components()->AddItem(std::move(created));
  }
  entry->ComponentClass = "TRadBorderControl";
  Scan();
  std::vector<TRadComponent*> named = Named(node->Form(), u"IDC_VERSION");
  ASSERT_EQ(named.size(), 2u);
  EXPECT_EQ(named[0], before);
  EXPECT_TRUE(before->IsExcluded());
  EXPECT_STREQ(named[1]->ClassName(), "TRadBorderControl");
  EXPECT_FALSE(named[1]->IsExcluded());
  EXPECT_EQ(named[1]->GetText(), u"Version 1.0");
  // A further scan takes the new component as it is.
  Scan();
  EXPECT_EQ(Named(node->Form(), u"IDC_VERSION").back(), named[1]);
}

TEST_F(XliffDialog, PlatformMappingDecidesTheClassOfNewComponents) {
  // A platform entry whose class the program registers is taken as it
  // stands, and copied into the target's own mapping.
  TMapComponent* global = XliffOptions().Mappings().Components.Find("ctext");
  ASSERT_TRUE(global);
  const std::string saved = global->ComponentClass;
  global->ComponentClass = "TRadBasicControl";
  TGsScopeExit restore([&] { global->ComponentClass = saved; });
  TXliffFormNode* node = ScanDialog();
  ASSERT_TRUE(node);
  EXPECT_STREQ(Control(node->Form(), u"IDC_CENTER")->ClassName(), "TRadBasicControl");
  ASSERT_TRUE(target->Components()->Find("ctext"));
  EXPECT_EQ(target->Components()->Find("ctext")->ComponentClass, "TRadBasicControl");
}

// The labels of a Windows dialog are measured in dialog units: a German
// caption too wide for its label is found by the text-width rule.
// Menu groups keep their units as rows and get a menu the menu editor
// shows, named after the group; the project file brings both back.
TEST_F(XliffDialog, MenuGroupsHaveAMenu) {
  target = AddTarget("m.xlf", "<xliff><file original=\"a.rc\"><body><group id=\"IDR_MAIN\" restype=\"menu\">"
                              "<trans-unit id=\"ID_FILE\" restype=\"popup\"><source>&amp;File</source></trans-unit>"
                              "</group></body></file></xliff>");
  Scan();
  EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  TXliffMenuNode* node = NodeAt<TXliffMenuNode>(*target, {u"a.rc", u"IDR_MAIN"});
  ASSERT_TRUE(node);
  EXPECT_EQ(node->GetDataObject(), &node->Menu());
  EXPECT_EQ(node->Menu().GetName(), u"IDR_MAIN");
  EXPECT_EQ(node->Menu().GetNode(), node);
  ASSERT_TRUE(node->FindUnitLink(u"ID_FILE"));
  ASSERT_TRUE(doc->SaveToFile(Path("menu.gpr")));
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(Path("menu.gpr"));
  EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  auto* loaded = NodeAt<TXliffMenuNode>(*doc->GetTarget(0), {u"a.rc", u"IDR_MAIN"});
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Menu().GetName(), u"IDR_MAIN");
  ASSERT_TRUE(loaded->FindUnitLink(u"ID_FILE"));
  EXPECT_EQ(loaded->FindUnitLink(u"ID_FILE")->GetNative(), u"&File");
}

TEST_F(XliffDialog, UnnamedDialogUnitFailsTheFileAndAddsNothing) {
  target = AddTarget("n.xlf", "<xliff><file original=\"a.rc\"><body><group id=\"D\" restype=\"dialog\">"
                              "<trans-unit restype=\"ltext\"><source>Text</source></trans-unit>"
                              "</group></body></file></xliff>");
  Scan();
  EXPECT_EQ(ErrorCount(), 1) << ::testing::PrintToString(LogLines());
  EXPECT_TRUE(LogHas("Name can not be null")) << ::testing::PrintToString(LogLines());
  TXliffFormNode* node = NodeAt<TXliffFormNode>(*target, {u"a.rc", u"D"});
  ASSERT_TRUE(node);
  EXPECT_EQ(node->Form().GetCount(), 0);
}

TEST_F(XliffDialog, FormAndComponentsComeBackFromTheProjectFile) {
  TXliffFormNode* node = ScanDialog();
  ASSERT_TRUE(node);
  Translate(Control(node->Form(), u"IDOK")->GetTextLink(), u"Gut");
  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(Path("project.gpr"));
  EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  ASSERT_EQ(doc->GetTargetCount(), 1);
  auto* loaded = NodeAt<TXliffFormNode>(*doc->GetTarget(0), {u"app.rc", u"IDD_ABOUT"});
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Form().GetCount(), 6);
  TRadControl* ok = Control(loaded->Form(), u"IDOK");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->GetTypeName(), "defpushbutton");
  EXPECT_EQ(Coord(*ok), "140;80;50;14");
  EXPECT_EQ(ok->GetText(), u"Gut");
  EXPECT_EQ(loaded->Form().GetText(), u"About");
}

}  // namespace
}  // namespace gs::testing
