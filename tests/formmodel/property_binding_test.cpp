/*
 * Checks how components bind the properties of VCL, .NET and Visual Basic forms to links, and how
 * a build writes translations back into the same property objects. Properties go through Apply,
 * which starts a scan or a build, hands the property to the component and then calls Idle. A scan
 * turns the value into the native of a link's row. A build replaces it with what the current
 * language calls for, or leaves it as it was read. Language 0 is Arabic and language 1 German;
 * select one before building. The target's options, fonts and IME settings change the outcome
 * further.
 */
#include <gtest/gtest.h>

#include "form_test_support.h"
#include "formmodel/components/controls.h"
#include "formmodel/components/platform_properties.h"
#include "platform/unicode.h"
#include "project/document/task.h"

namespace gs {
namespace {

using formmodel_testing::FormFixture;
using formmodel_testing::TTestForm;

// A control that records which hooks saw which properties.
class TRecordingControl : public TRadBorderControl {
 public:
  // Records the path and passes the property on, so that binding still takes place. The
  // unlocalized hook below only records and does not call the base class.
  void ReadVclProperty(TRadProperty& p) override {
    Localized.push_back(p.GetPath());
    TRadBorderControl::ReadVclProperty(p);
  }
  void ReadUnlocalizedVclProperty(TRadProperty& p) override { Unlocalized.push_back(p.GetPath()); }
  std::vector<AnsiString> Localized;
  std::vector<AnsiString> Unlocalized;
};

class BindingTest : public FormFixture {
 protected:
  // The form goes into root, which keeps it alive, and the button is made under the form; the raw
  // pointers only borrow. The type name matters because the property mappings in these tests are
  // keyed by "TButton".
  void SetUp() override {
    FormFixture::SetUp();
    form = Make<TTestForm>(u"Form1", nullptr, &root);
    node->Form = form;
    button = Make<TRecordingControl>(u"Button1", form);
    button->SetTypeName("TButton");
  }
  // Reads the property in a scan (or a build) and returns it.
  template <class P>
  P& Apply(P& p, TRadComponent* component, bool build = false) {
    p.SetComponent(component);
    p.SetForm(form);
    p.ClearHandled();  // each pass reads the property afresh
    // The pass has to be started before the property is applied, since the same call reads in a
    // scan and writes in a build. The branches below are chosen at compile time by the exact
    // property type; another type would compile but apply nothing.
    build ? Build() : Scan();
    if constexpr (std::is_same_v<P, TVclProperty>) component->ApplyVclProperty(p);
    if constexpr (std::is_same_v<P, TNetProperty>) component->ApplyNetProperty(p);
    if constexpr (std::is_same_v<P, TVbProperty>) component->ApplyVbProperty(p);
    Idle();
    return p;
  }
  static TVclProperty Text(const AnsiString& name, const WideString& text, TVclValueKind kind = vkText) {
    return TVclProperty(name, kind, text);
  }
  // Both helpers follow the link's row without a check, so call them only for links that have been
  // bound.
  static WideString NativeText(const TLink* link) { return link->GetRow()->GetNative()->GetAsText(); }
  static int NativeInteger(const TLink* link) { return link->GetRow()->GetNative()->GetAsInteger(); }
  std::unique_ptr<TRadComponent> root;
  TTestForm* form = nullptr;
  TRecordingControl* button = nullptr;
};

TEST_F(BindingTest, FontSizesAcrossScreenResolutions) {
  // Points are height * 72 / dpi and heights are points * dpi / 72, rounded to the nearest whole
  // number. At 120 dpi, 13 * 72 / 120 = 7.8 gives 8 points, and 10 * 120 / 72 = 16.7 gives -17.
  // The minus sign marks a character height.
  struct Case {
    int dpi;
    int nativeHeight;
    int nativePoints;
    int translatedPoints;
    int written;
  } cases[] = {{96, -11, 8, 10, -13}, {120, -13, 8, 10, -17}, {144, -16, 8, 10, -20}, {72, -8, 8, 10, -10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    SetScreenPixelsPerInch(c.dpi);
    EXPECT_EQ(HeightToPointSize(c.nativeHeight), c.nativePoints);
    EXPECT_EQ(PointSizeToHeight(c.translatedPoints), c.written);
    TVclProperty height("Font.Height", vkInteger);
    height.Integer = c.nativeHeight;
    Apply(height, button);
    EXPECT_EQ(NativeInteger(button->FontSizeLink()), c.nativePoints);
    Translation(button->FontSizeLink(), 1)->SetAsInteger(c.translatedPoints);
    doc->SetCurrentLanguageIndex(1);
    // A new property with the native height goes into the build, so the written value can only
    // come from the translation.
    TVclProperty built("Font.Height", vkInteger);
    built.Integer = c.nativeHeight;
    Apply(built, button, true);
    EXPECT_EQ(built.Integer, c.written);
    EXPECT_EQ(button->FindLink(u"Font.Height"), nullptr);  // served by the fixed Font.Size link
    // The cases share one button and one link, so the translation must not reach the next round.
    Translation(button->FontSizeLink(), 1)->ClearValue();
  }
}

TEST_F(BindingTest, FontPartsOfOtherPropertiesGetTheirOwnLinks) {
  auto* grid = Make<TRadVisibleComponent>(u"Grid1", form);
  TVclProperty height("TitleFont.Height", vkInteger);
  height.Integer = -13;
  TVclProperty style("TitleFont.Style", vkText);
  style.BeginSet();
  style.Members->push_back(u"fsItalic");
  style.Members->push_back(u"fsBold");
  Apply(height, grid);
  Apply(style, grid);
  // The link is found under the property's own path, ending in Height, although it holds points:
  // 13 * 72 / 96 = 9.75, rounded to 10.
  auto* size = grid->FindLinkOf<TFontSizeLink>(u"TitleFont.Height");
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(NativeInteger(size), 10);
  auto* styles = grid->FindLinkOf<TFontStyleLink>(u"TitleFont.Style");
  ASSERT_NE(styles, nullptr);
  EXPECT_TRUE(height.IsHandled());
  // A build writes the translated style names back in ordinal order.
  doc->SetCurrentLanguageIndex(1);
  // The translation replaces the whole set and is not merged with it, so fsItalic from the scan is
  // gone afterwards.
  Translation(styles, 1)->SetAsText(u"[fsUnderline,fsBold]");
  Apply(style, grid, true);
  EXPECT_EQ(*style.Members, (std::vector<WideString>{u"fsBold", u"fsUnderline"}));
}

TEST_F(BindingTest, TranslatedWholeFontGivesItsNameToTheNamePart) {
  TVclProperty name = Text("Font.Name", u"MS Sans Serif", vkText);
  Scan();
  // Only the link of the whole font gets a translation. The build then reads Font.Name alone and
  // has to take the name out of that font.
  TValueFont native;
  native.Name = u"MS Sans Serif";
  native.Size = 8;
  button->FontLink()->SetNative(native);
  Idle();
  TValueFont translated = native;
  translated.Name = u"Tahoma";
  doc->SetCurrentLanguageIndex(1);
  GsCast<TFontField>(*Translation(button->FontLink(), 1)).SetAsFont(&translated);
  Apply(name, button, true);
  EXPECT_EQ(name.Text, u"Tahoma");
  // The build changes the property but not the native that the name link holds.
  EXPECT_EQ(NativeText(button->FontNameLink()), u"MS Sans Serif");
}

TEST_F(BindingTest, WhichPropertiesGetARow) {
  // "--." consists only of these characters, so it leaves nothing to translate.
  doc->ExcludeChars = u"-.";
  MapProperty("TButton", "DragMode", pmIncluded);
  struct Case {
    const char* name;
    TVclValueKind kind;
    const char16_t* text;
    bool row;
  } cases[] = {
      {"Hint", vkText, u"Press here", true},        // free text
      {"HelpKeyword", vkText, u"", false},          // empty text
      {"Separator", vkText, u"--.", false},         // only excluded characters
      {"Cursor", vkIdent, u"crHandPoint", false},   // an identifier the mapping does not include
      {"DragMode", vkIdent, u"dmAutomatic", true},  // one it includes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVclProperty p = Text(c.name, c.text, c.kind);
    Apply(p, button);
    EXPECT_EQ(button->FindLink(Utf8ToWide(c.name)) != nullptr, c.row);
  }
  // On a target without a mapping an identifier never gets a row; free
  // text still does.
  auto* other = doc->FindOrCreateNodeOf<testing::TTestTarget>(u"Other");
  auto* plainNode = other->FindOrCreateNodeOf<testing::TTestNode>(u"Form2");
  TRadBorderControl plain;
  plain.SetNode(plainNode);
  // The component has the type name used in the first target's mapping, so a mapping that leaked
  // between targets would show up as a row for DragMode.
  plain.SetName(u"Plain");
  plain.SetTypeName("TButton");
  TVclProperty drag = Text("DragMode", u"dmAutomatic", vkIdent);
  TVclProperty hint = Text("Hint", u"Press here");
  Apply(drag, &plain);
  Apply(hint, &plain);
  EXPECT_EQ(plain.FindLink(u"DragMode"), nullptr);
  EXPECT_NE(plain.FindLink(u"Hint"), nullptr);
}

TEST_F(BindingTest, ExcludedPropertiesAndComponentsGetNoRow) {
  MapProperty("TButton", "Hint", pmExcluded);
  // The pattern covers all parts of the font, so Font.Name is excluded without being named itself.
  MapProperty("TButton", "Font.*", pmExcluded);
  TVclProperty hint = Text("Hint", u"Press here");
  TVclProperty charset = Text("Font.Charset", u"DEFAULT_CHARSET", vkIdent);
  TVclProperty fontName = Text("Font.Name", u"Arial");
  Apply(hint, button);
  Apply(charset, button);
  Apply(fontName, button);
  EXPECT_EQ(button->FindLink(u"Hint"), nullptr);
  EXPECT_EQ(button->Unlocalized, (std::vector<AnsiString>{"Hint", "Font.Name"}));
  EXPECT_EQ(button->Localized, (std::vector<AnsiString>{"Font.Charset"}));  // the charset still follows the language
  EXPECT_TRUE(button->FontNameLink()->IsEmpty());

  // An Excluded component binds nothing, whatever the mapping says.
  auto* label = Make<TRecordingControl>(u"Label1", form);
  label->SetTypeName("TLabel");
  label->SetExcluded(true);
  TVclProperty caption = Text("Caption", u"Name:");
  Apply(caption, label);
  // The caption link is a fixed member and exists even when nothing is bound, so the test asks
  // whether it is empty and not whether it can be found.
  EXPECT_TRUE(label->GetCaptionLink()->IsEmpty());
  EXPECT_EQ(label->Unlocalized, (std::vector<AnsiString>{"Caption"}));
}

TEST_F(BindingTest, CaptionIsBoundOnceAndOnlyWhenNotEmpty) {
  TVclProperty empty = Text("Caption", u"");
  Apply(empty, button);
  EXPECT_TRUE(button->GetCaptionLink()->IsEmpty());
  // An empty caption is left unhandled as well as unbound.
  EXPECT_FALSE(empty.IsHandled());
  TVclProperty caption = Text("Caption", u"&Open");
  Apply(caption, button);
  EXPECT_TRUE(caption.IsHandled());
  EXPECT_EQ(button->GetCaptionLink()->GetNative(), u"&Open");
  // Counts the links that have a row, so a second link made for the same caption by the free-text
  // path would be noticed.
  int rows = 0;
  for (int i = 0; i < button->LinkCount(); ++i) rows += button->GetLink(i)->GetRow() != nullptr;
  EXPECT_EQ(rows, 1);
  // A build takes the translation back; another language without one
  // keeps the native.
  doc->SetCurrentLanguageIndex(1);
  Translation(button->GetCaptionLink(), 1)->SetAsText(u"Ö&ffnen");
  TVclProperty built = Text("Caption", u"&Open");
  Apply(built, button, true);
  EXPECT_EQ(built.Text, u"Ö&ffnen");
  doc->SetCurrentLanguageIndex(0);
  TVclProperty arabic = Text("Caption", u"&Open");
  Apply(arabic, button, true);
  EXPECT_EQ(arabic.Text, u"&Open");
}

TEST_F(BindingTest, FreeTextOfACollectionItemIsNamedByItsIndexedPath) {
  TVclProperty columns("Columns", vkText);
  columns.BeginCollection();
  columns.NextItem();
  columns.NextItem();
  TVclProperty title = Text("Title", u"Customer");
  title.Parent = &columns;
  // The parent stands at item 2 after two NextItem calls, and the link is named after that
  // position. The collection stays open, so the build below reaches the same link through the same
  // path.
  Apply(title, button);
  auto* link = button->FindLinkOf<TStringLink>(u"Columns[2].Title");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetNative(), u"Customer");
  EXPECT_TRUE(link->IsDynamic());
  doc->SetCurrentLanguageIndex(1);
  Translation(link, 1)->SetAsText(u"Kunde");
  Apply(title, button, true);
  EXPECT_EQ(title.Text, u"Kunde");
  // Made by reading, so Clear frees it.
  button->Clear();
  EXPECT_EQ(button->FindLink(u"Columns[2].Title"), nullptr);
  // Clear removes the links made by reading but keeps the fixed ones, such as Left.
  EXPECT_NE(button->FindLink(u"Left"), nullptr);
}

TEST_F(BindingTest, InfoPowerItemsLocalizeCaptionAndGroupFields) {
  auto* grid = Make<TRadBorderControl>(u"Grid1", form);
  grid->SetTypeName("TwwDBGrid");
  TVclProperty list("Selected.Strings", vkText);
  list.BeginList();
  // The item is split at its tabs. Counting from 0, field 2 is the caption, empty here, and field
  // 4 is the group. BeginList starts at item 0, and the links are named after the property without
  // ".Strings".
  list.Text = u"Name\t20\t\tF\tPeople\tmore\tfields";
  Apply(list, grid);
  EXPECT_EQ(grid->FindLink(u"Selected[0].Caption"), nullptr);  // empty caption field
  auto* group = grid->FindLinkOf<TStringLink>(u"Selected[0].Group");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetNative(), u"People");
  list.NextItem();
  list.Text = u"City\t15\tTown\tF\t";
  Apply(list, grid);
  auto* caption = grid->FindLinkOf<TStringLink>(u"Selected[1].Caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(grid->FindLink(u"Selected[1].Group"), nullptr);

  doc->SetCurrentLanguageIndex(1);
  Translation(group, 1)->SetAsText(u"Leute");
  Translation(caption, 1)->SetAsText(u"Stadt");
  // The build goes through the items again, so the index is set back by hand. It has to match the
  // one from the scan, or the translated link would not be found.
  list.Index = 0;
  list.Text = u"Name\t20\t\tF\tPeople\tmore\tfields";
  Apply(list, grid, true);
  // Only the group field is exchanged; the empty caption and the extra fields behind the group
  // survive.
  EXPECT_EQ(list.Text, u"Name\t20\t\tF\tLeute\tmore\tfields");
  list.Index = 1;
  list.Text = u"City\t15\tTown\tF\t";
  Apply(list, grid, true);
  // The trailing tab, which stands for an empty group, is kept too.
  EXPECT_EQ(list.Text, u"City\t15\tStadt\tF\t");

  auto* colours = Make<TRadBorderControl>(u"Colors1", form);
  colours->SetTypeName("TfcColorList");
  TVclProperty custom("CustomColors.Strings", vkText);
  custom.BeginList();
  // Only the name before the equals sign is localized, and the colour is put back behind it. Note
  // that the link is called "CustomColor[0]", without the plural of the property.
  custom.Text = u"Sky=$00FFCC00";
  Apply(custom, colours);
  auto* sky = colours->FindLinkOf<TStringLink>(u"CustomColor[0]");
  ASSERT_NE(sky, nullptr);
  Translation(sky, 1)->SetAsText(u"Himmel");
  Apply(custom, colours, true);
  EXPECT_EQ(custom.Text, u"Himmel=$00FFCC00");
}

TEST_F(BindingTest, StoredSettingsTakeTheirValuesAndUnknownNamesAreIgnored) {
  TVclProperty align = Text("Align", u"alClient", vkIdent);
  // An unknown identifier is neither an error nor a value: the border style stays at 0.
  TVclProperty bogus = Text("BorderStyle", u"bsNoSuchStyle", vkIdent);
  TVclProperty ctl3d("Ctl3D", vkBoolean);
  TVclProperty tabOrder("TabOrder", vkInteger);
  tabOrder.Integer = 4;
  TVclProperty bidi = Text("BiDiMode", u"bdLeftToRight", vkIdent);
  for (TVclProperty* p : {&align, &bogus, &ctl3d, &tabOrder, &bidi}) Apply(*p, button);
  EXPECT_EQ(button->AlignProperty()->GetValue(), alClient);
  EXPECT_EQ(button->BorderStyleProperty()->GetValue(), 0);
  EXPECT_FALSE(button->Ctl3DProperty()->GetValue());
  EXPECT_EQ(button->TabOrderProperty()->GetValue(), 4);
  EXPECT_EQ(button->ReadingOrderLink()->GetNative(), rorLeftToRight);
  // Not marked handled: an identifier the mapping includes still gets a row.
  EXPECT_FALSE(align.IsHandled());
}

TEST_F(BindingTest, NetLocationIsWrittenOnlyWhenTranslatedOrMirrored) {
  auto* edit = Make<TRadBorderControl>(u"TextBox1", form);
  target->Net = true;
  // Set to a single option, so that mirroring is off until the test adds its bit.
  target->Options = 1u << noScanImages;
  Scan();
  // Mirroring needs the form's native width, so it is set in a scan before any build.
  form->SetNativeWidth(300);
  Idle();
  TNetProperty location("Location");
  location.SetPoint({10, 20});
  Apply(location, edit);
  // On a .NET target the horizontal position is listed as Location.X and not under the VCL name
  // Left.
  EXPECT_NE(edit->FindLink(u"Location.X"), nullptr);
  EXPECT_EQ(edit->FindLink(u"Left"), nullptr);
  EXPECT_EQ(edit->GetNativeTop(), 20);
  doc->SetCurrentLanguageIndex(0);  // Arabic
  // The build writes into the same object, so the point is set afresh before a build whose result
  // depends on it.
  location.SetPoint({10, 20});
  Apply(location, edit, true);
  EXPECT_EQ(location.Point, (TGsPoint{10, 20}));  // nothing translated, no mirroring
  target->Options |= 1u << noMirrorForms;
  Apply(location, edit, true);
  // Only X is mirrored, to 190; Y stays at 20.
  EXPECT_EQ(location.Point, (TGsPoint{300 - 10 - 100, 20}));  // the border control is 100 wide
  target->Options &= ~(1u << noMirrorForms);
  doc->SetCurrentLanguageIndex(1);
  Translation(edit->TopLink(), 1)->SetAsInteger(25);
  location.SetPoint({10, 20});
  Apply(location, edit, true);
  // One translated coordinate is enough for the location to be written: Y comes from the
  // translation and X keeps its native 10.
  EXPECT_EQ(location.Point, (TGsPoint{10, 25}));
}

TEST_F(BindingTest, NetFontEqualToTheParentsIsNotWritten) {
  target->Net = true;
  auto* edit = Make<TRadBorderControl>(u"TextBox1", form);
  auto* label = Make<TRadBorderControl>(u"Label1", form);
  TValueFont tahoma;
  tahoma.Name = u"Tahoma";
  tahoma.Size = 8;
  TValueFont arial = tahoma;
  arial.Name = u"Arial";
  // The form comes first because it is the parent whose font the others are compared with. The
  // text box matches it and the label differs.
  const std::vector<std::pair<TRadControl*, TValueFont>> fonts{{form, tahoma}, {edit, tahoma}, {label, arial}};
  for (const auto& [control, font] : fonts) {
    TNetProperty p("Font");
    p.SetFont(font);
    Apply(p, control);
  }
  // The build writes the translation of the form's font; the text box
  // shows the same font and inherits it, the label keeps its own.
  doc->SetCurrentLanguageIndex(1);
  TValueFont verdana = tahoma;
  verdana.Name = u"Verdana";
  for (TRadControl* c : {static_cast<TRadControl*>(form), static_cast<TRadControl*>(edit)})
    GsCast<TFontField>(*Translation(c->FontLink(), 1)).SetAsFont(&verdana);
  TNetProperty editFont("Font");
  editFont.SetFont(tahoma);
  Apply(editFont, edit, true);
  // Form and text box both show Verdana in German. Tahoma staying in the property shows that
  // nothing was written, since a write would have put Verdana here.
  EXPECT_EQ(editFont.GetFont()->Name, u"Tahoma");  // left unchanged
  TNetProperty labelFont("Font");
  labelFont.SetFont(arial);
  GsCast<TFontField>(*Translation(label->FontLink(), 1)).SetAsFont(&verdana);
  // The form now shows its native Tahoma again. With Verdana still on the form, the label's
  // translated Verdana would equal the parent's font and would not be written.
  Translation(form->FontLink(), 1)->ClearValue();
  Apply(labelFont, label, true);
  EXPECT_EQ(labelFont.GetFont()->Name, u"Verdana");
}

TEST_F(BindingTest, NetReadingOrderAndImeFollowTheLanguage) {
  target->Net = true;
  target->Options = (1u << noSetRightToLeft);
  // Empty settings are enough here: they switch the IME choice on, and the language decides what
  // comes of it.
  target->Ime = std::make_unique<TImeModes>();
  TNetProperty order("RightToLeft");
  order.SetReadingOrder(rorLeftToRight);
  Apply(order, button);
  EXPECT_NE(button->FindLink(u"RightToLeft"), nullptr);
  doc->SetCurrentLanguageIndex(0);
  Apply(order, button, true);
  EXPECT_EQ(order.GetReadingOrder(), rorRightToLeft);
  doc->SetCurrentLanguageIndex(1);
  // The Arabic build has overwritten the order, so the native value is restored before the German
  // one.
  order.SetReadingOrder(rorLeftToRight);
  Apply(order, button, true);
  EXPECT_EQ(order.GetReadingOrder(), rorLeftToRight);
  TNetProperty inherit("RightToLeft");
  inherit.SetReadingOrder(rorInherit);
  doc->SetCurrentLanguageIndex(0);
  Apply(inherit, button, true);
  // An inherited order stays inherited even for a right-to-left language.
  EXPECT_EQ(inherit.GetReadingOrder(), rorInherit);

  TNetProperty ime("ImeMode");
  ime.SetIme(imOff);
  Apply(ime, button);
  EXPECT_NE(button->FindLink(u"ImeMode"), nullptr);
  Apply(ime, button, true);
  EXPECT_EQ(ime.GetIme(), imOff);  // Arabic has no IME family: the native
}

TEST_F(BindingTest, VisualBasicBoundsAndColours) {
  TVbProperty left("Left", vbkValue);
  left.Value = u"1200";
  TVbProperty back("BackColor", vbkValue);
  back.Value = u"&H8000000F&";
  TVbProperty caption("Caption", vbkString);
  caption.Value = u"OK";
  for (TVbProperty* p : {&left, &back, &caption}) Apply(*p, button);
  // Visual Basic positions are taken over as plain numbers, without any conversion of units; 1500
  // is written back in the same way.
  EXPECT_EQ(button->GetNativeLeft(), 1200);
  EXPECT_EQ(button->ColorLink()->GetNative(), static_cast<TColor>(0x8000000F));
  EXPECT_EQ(button->GetCaptionLink()->GetNative(), u"OK");
  doc->SetCurrentLanguageIndex(1);
  Translation(button->LeftLink(), 1)->SetAsInteger(1500);
  // The system colour is replaced by an ordinary one, so the written text loses its high bit.
  Translation(button->ColorLink(), 1)->SetAsColor(0x000000FF);
  Apply(left, button, true);
  Apply(back, button, true);
  EXPECT_EQ(left.Value, u"1500");
  EXPECT_EQ(back.Value, u"&H000000FF&");
}

// A root form whose stream stores no Scaled property: the form reader's
// model says how its text height changes.
class TScaledForm : public TTestForm {
 public:
  // Returns both heights through the references; the caller scales by the first over the second,
  // 16 / 13.
  bool ScalesWhenBuilt(int& textHeight, int& storedTextHeight) const override {
    textHeight = 16;
    storedTextHeight = 13;
    return true;
  }
};

TEST_F(BindingTest, UntranslatedSizesOfAScaledFormFollowTheTextHeight) {
  TScaledForm scaled;
  scaled.SetNode(node);
  scaled.SetName(u"Scaled");
  doc->SetCurrentLanguageIndex(1);
  TVclProperty width("Width", vkInteger);
  width.Integer = 300;
  // Apply passes Form1 as the property's form, so the factor has to come from the component
  // itself. 300 * 16 / 13 = 369.2, which is written as 369.
  Apply(width, &scaled, true);
  EXPECT_EQ(width.Integer, 369);  // 300 * 16 / 13
  Translation(scaled.WidthLink(), 1)->SetAsInteger(320);
  width.Integer = 300;
  Apply(width, &scaled, true);
  EXPECT_EQ(width.Integer, 320);  // a translation is written as it is
  TVclProperty height("Height", vkInteger);
  height.Integer = 100;
  Apply(height, button, true);
  EXPECT_EQ(height.Integer, 100);  // other controls are not scaled
}

TEST_F(BindingTest, CharsetFollowsTheLanguageWhenFontsAreReplaced) {
  target->Fonts = std::make_unique<TChangeFonts>(fpVcl);
  doc->SetCurrentLanguageIndex(0);  // Arabic
  const std::uint8_t arabic = LanguageCharset(*doc->GetLanguage(0));
  // 178 is the Arabic charset, the number behind ARABIC_CHARSET in the table.
  ASSERT_EQ(arabic, 178);
  struct Case {
    TFontChange mode;
    const char16_t* read;
    const char16_t* written;
  } cases[] = {
      {fcExactMatch, u"DEFAULT_CHARSET", u"ARABIC_CHARSET"},
      {fcExactMatch, u"ANSI_CHARSET", u"ARABIC_CHARSET"},        // the native language's charset
      {fcExactMatch, u"SHIFTJIS_CHARSET", u"SHIFTJIS_CHARSET"},  // chosen on purpose: kept
      {fcNone, u"DEFAULT_CHARSET", u"DEFAULT_CHARSET"},
  };
  // The native language has charset 0, ANSI. The second case relies on this, because only the
  // default and the native charset are replaced.
  ASSERT_EQ(LanguageCharset(doc->DocumentLanguage()), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.read));
    target->Fonts->FontChange = c.mode;
    TVclProperty charset = Text("Font.Charset", c.read, vkIdent);
    Apply(charset, button, true);
    EXPECT_EQ(charset.Text, c.written);
    // The property counts as handled even when its text is kept.
    EXPECT_TRUE(charset.IsHandled());
  }
  // A numeric charset is written as a number.
  target->Fonts->FontChange = fcExactMatch;
  TVclProperty number("TitleFont.Charset", vkInteger);
  // 1 is the number of DEFAULT_CHARSET, so the rule of the table applies here as well, and to a
  // font other than the component's own.
  number.Integer = 1;
  Apply(number, button, true);
  EXPECT_EQ(number.Integer, 178);
}

TEST_F(BindingTest, AutoWidthGrowsOnlyBeyondTheNative) {
  Scan();
  button->SetNativeWidth(60);
  Idle();
  doc->SetCurrentLanguageIndex(1);
  // The text width is set by hand, so no canvas is needed. 70 + 8 = 78 exceeds the native 60 and
  // becomes a translated width.
  button->GetShownTextLink()->TextWidth = 70;
  button->AutoWidth(8);
  EXPECT_EQ(button->GetWidth(), 78);
  button->GetShownTextLink()->TextWidth = 40;
  button->AutoWidth(8);
  // 40 + 8 = 48 is below the native 60. The width set by the first call must be removed and not
  // merely left alone, or the control would stay at 78.
  EXPECT_FALSE(button->WidthLink()->IsTranslated());
  EXPECT_EQ(button->GetWidth(), 60);
}

TEST_F(BindingTest, NetPictureOfUnknownFormatIsReportedAndStillHandled) {
  TTask task;
  // Warnings go to the global task, and this one lives on the stack. The pointer has to be reset
  // before the test returns, so do not add an ASSERT in between that could leave early.
  SetGlobalTask(&task);
  target->Net = true;
  TNetProperty image("BackgroundImage");
  image.SetBinary("bm90IGEgcGljdHVyZQ==");  // "not a picture"
  Apply(image, button);
  EXPECT_TRUE(image.IsHandled());
  // The bytes decode correctly but are no image, so no link is made. The property is still marked
  // handled, and the warning names both component and property.
  EXPECT_EQ(button->FindLink(u"BackgroundImage.Data"), nullptr);
  bool warned = false;
  for (int i = 0; i < task.GetLineCount(); ++i)
    warned |= task.GetLine(i).find(u"Unknown image format in Button1.BackgroundImage") != WideString::npos;
  EXPECT_TRUE(warned);
  SetGlobalTask(nullptr);
}

}  // namespace
}  // namespace gs
