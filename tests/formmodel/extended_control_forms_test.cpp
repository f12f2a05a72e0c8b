// A VCL text form with one control of every list, tree, bar, common,
// picture, data, report, sample and tab-set class: it loads into the model,
// reloads from the project file to the same model, writes back byte for
// byte while nothing is translated, and builds with German texts in every
// place the controls keep them (binary item data, string lists,
// collections, plain captions, report sizes).
#include <gtest/gtest.h>

#include "extended_control_support.h"
#include "formmodel/controls/item_data_streams.h"
#include "foundation/xml_document.h"
#include "vcl_text_round_trip.h"

namespace gs {
namespace {

using formmodel_testing::ExtendedControlsTest;
using formmodel_testing::TVclTextForm;

// Position of German in the fixture document's languages; translations are stored and built under
// this index.
constexpr int kGermanIndex = 1;

// The text is both the input and the expected output of an untranslated build, so an edit to the
// fixture file has to keep it in exactly the form the writer produces.
std::string FormText() {
  return formmodel_testing::ReadFileText(std::string(GS_FIXTURES_DIR) + "/formmodel/extended_controls_form.txt");
}

// Turns a model into text so that two models can be compared with one string comparison,
// translations included. The stream is read after EndWrite, when the document is complete.
std::string ModelXml(const TRadComponent& form) {
  TGsXmlFile xml;
  std::ostringstream out;
  xml.BeginWriteStream(out);
  form.WriteToXml(xml);
  xml.EndWrite();
  return out.str();
}

// Adds to the shared fixture what loading a whole text form needs: a maker for the components it
// names and lookups by name.
class ExtendedControlFormsTest : public ExtendedControlsTest {
 protected:
  // The callback with which Apply creates components it meets in the text. It captures this
  // fixture, so it must not outlive the test.
  TVclTextForm::TMake Maker() {
    return [this](TRadComponent* parent, const WideString& name, const AnsiString& modelClass) -> TRadComponent* {
      std::unique_ptr<TRadComponent> component = CreateRadComponent(modelClass);
      // Node and name are set before the parent adopts the component, which then owns it; the
      // caller gets a plain pointer.
      component->SetNode(node);
      component->SetName(name);
      return parent->Adopt(std::move(component));
    };
  }
  // Searches the whole tree under the form, since many of these controls sit inside others.
  TRadComponent* Get(const WideString& name) const { return static_cast<TRadComponent*>(form->FindGraphDeep(name)); }
  template <class T>
  T* GetAs(const WideString& name) const {
    // A missing component and one of another class both end up null here and are reported under
    // the name asked for.
    auto* c = dynamic_cast<T*>(Get(name));
    EXPECT_NE(c, nullptr) << WideToUtf8(name);
    return c;
  }
};

// German for the texts of the form; other string rows get a marked copy.
WideString German(const WideString& native) {
  // Name stays the same in German, so its translation equals its native. Words not listed get a
  // prefix, as in Leaves to DE Leaves, which makes them easy to find in the built text.
  static const std::map<WideString, WideString> words = {
      {u"Open", u"\u00D6ffnen"},   {u"Save", u"Speichern"},      {u"Exit", u"Beenden"},
      {u"Name", u"Name"},          {u"Description", u"Beschreibung"}, {u"Ready", u"Bereit"},
      {u"Line", u"Zeile"},         {u"Documents", u"Dokumente"}, {u"Pictures", u"Bilder"},
      {u"First name", u"Vorname"}, {u"Last name", u"Nachname"},  {u"Number", u"Nummer"},
      {u"Amount", u"Betrag"},      {u"General", u"Allgemein"},   {u"Details", u"Einzelheiten"},
      {u"Section", u"Abschnitt"},  {u"Total", u"Summe"},         {u"Print", u"Drucken"}};
  auto it = words.find(native);
  return it != words.end() ? it->second : u"DE " + native;
}

// One model goes through the whole cycle: scan the text, save and reload as XML, build
// untranslated, translate, build again, and scan the result into a second form. The steps depend
// on each other, as each compares with what an earlier one left.
TEST_F(ExtendedControlFormsTest, FormLoadsReloadsWritesBackAndBuildsInGerman) {
  const std::string source = FormText();
  TVclTextForm text(source);
  Scan();
  // In the scan state Apply creates the components and reads their values into the model; the same
  // call during a build writes values into the text instead.
  text.Apply(*form, Maker());
  Idle();
  EXPECT_FALSE(text.Changed());

  // Every class of these families is there, each of its own class.
  const std::pair<const char16_t*, const char*> classes[] = {
      {u"ListView1", "TRadListView"},       {u"ProgressBar1", "TRadProgressBar"},
      {u"TreeView1", "TRadTreeView"},       {u"ToolBar1", "TRadToolBar"},
      {u"ToolButton1", "TRadToolButton"},   {u"StatusBar1", "TRadStatusBar"},
      {u"UpDown1", "TRadUpDown"},           {u"Animate1", "TRadAnimate"},
      {u"DateTimePicker1", "TRadDateTimePicker"}, {u"MonthCalendar1", "TRadMonthCalendar"},
      {u"CoolBar1", "TRadCoolBar"},         {u"PageScroller1", "TRadPageScroller"},
      {u"Timer1", "TRadTimer"},             {u"PaintBox1", "TRadPaintBox"},
      {u"MediaPlayer1", "TRadMediaPlayer"}, {u"OleContainer1", "TRadOleContainer"},
      {u"TrackBar1", "TRadTrackBar"},       {u"Outline1", "TRadOutline"},
      {u"FileListBox1", "TRadFileListBox"}, {u"DirectoryListBox1", "TRadDirectoryListBox"},
      {u"DriveComboBox1", "TRadDriveComboBox"}, {u"FilterComboBox1", "TRadFilterComboBox"},
      {u"FramePicture1", "TRadFramePicture"}, {u"RectanglePicture1", "TRadRectanglePicture"},
      {u"IconPicture1", "TRadIconPicture"}, {u"BitmapPicture1", "TRadBitmapPicture"},
      {u"MetafilePicture1", "TRadMetafilePicture"}, {u"DBGrid1", "TRadDataGrid"},
      {u"DBNavigator1", "TRadDataNavigator"}, {u"ColorListBox1", "TRadColorListBox"},
      {u"ColorComboBox1", "TRadColorComboBox"}, {u"FontComboBox1", "TRadFontComboBox"},
      {u"ComboEdit1", "TRadComboEdit"},     {u"Header1", "TRadHeader"},
      {u"HeaderControl1", "TRadHeaderControl"}, {u"WebBrowser1", "TRadWebBrowser"},
      {u"QuickRep1", "TRadQuickRep"},       {u"QRBand1", "TRadQRBand"},
      {u"QRLabel1", "TRadQRLabel"},         {u"QRMemo1", "TRadQRMemo"},
      {u"QRRichText1", "TRadQRRichText"},   {u"QRShape1", "TRadQRShape"},
      {u"QRLine1", "TRadQRLine"},           {u"QRVerticalDivider1", "TRadQRVerticalDivider"},
      {u"QRImage1", "TRadQRImage"},         {u"QRPreview1", "TRadQRPreview"},
      {u"Gauge1", "TRadGauge"},             {u"ColorGrid1", "TRadColorGrid"},
      {u"Calendar1", "TRadCalendar"},       {u"TabSet1", "TRadTabSet"}};
  for (const auto& [name, cls] : classes) {
    SCOPED_TRACE(WideToUtf8(name));
    TRadComponent* c = Get(name);
    ASSERT_NE(c, nullptr);
    // The exact class name is compared, so a control that fell back to a more general class fails
    // here.
    EXPECT_STREQ(c->ClassName(), cls);
  }
  // What the controls read.
  auto* list = GetAs<TRadListView>(u"ListView1");
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetColumn(1)->AlignmentProperty()->GetValue(), taRightJustify);
  EXPECT_EQ(list->GetItem(0)->SubItemAt(0)->GetNative(), u"Opens a file");
  EXPECT_EQ(GetAs<TRadTreeView>(u"TreeView1")->GetItem(0)->GetItem(1)->GetText(), u"Invoices");
  EXPECT_EQ(GetAs<TRadStatusBar>(u"StatusBar1")->GetPanel(1)->BevelProperty()->GetValue(), 2);
  EXPECT_FALSE(GetAs<TRadStatusBar>(u"StatusBar1")->SimplePanelProperty()->GetValue());
  EXPECT_EQ(GetAs<TRadHeaderControl>(u"HeaderControl1")->GetSection(1)->GetWidthLink()->GetValue(), 90);
  EXPECT_EQ(GetAs<TRadHeader>(u"Header1")->GetSectionCount(), 2);
  EXPECT_EQ(GetAs<TRadTabSet>(u"TabSet1")->GetTabCount(), 2);
  EXPECT_EQ(GetAs<TRadQRBand>(u"QRBand1")->GetBandType(), 2);
  EXPECT_FALSE(GetAs<TRadMediaPlayer>(u"MediaPlayer1")->VisibleButtonsProperty()->Contains(1));
  EXPECT_EQ(GetAs<TRadTrackBar>(u"TrackBar1")->TickMarksProperty()->GetValueText(), u"tmBoth");
  // The outline's lines are found as links by name, Node2 among them, and not as components.
  EXPECT_NE(GetAs<TRadOutline>(u"Outline1")->FindLink(u"Node2"), nullptr);

  // The project file gives the same model back.
  const std::string saved = ModelXml(*form);
  {
    TRadForm copy;
    copy.SetNode(node);
    TGsXmlFile read;
    ASSERT_TRUE(read.LoadFromString(saved));
    // Loading runs in its own document state, and the document returns to idle before the copy is
    // written out for comparison.
    doc->SetState(dsLoad);
    copy.LoadFromTag(read.Root);
    doc->SetState(dsIdle);
    EXPECT_EQ(ModelXml(copy), saved);
  }

  // Untranslated, a build writes the form back byte for byte.
  doc->SetCurrentLanguageIndex(kGermanIndex);
  // German is current but has no translations yet, so each value written must be the native one
  // and the text must not change in any byte.
  Build();
  text.Apply(*form, Maker());
  Idle();
  EXPECT_EQ(text.Write(), source);

  // German texts for every string row, and a wider first column.
  int translated = 0;
  for (int i = 0; i < node->GetRowCount(); ++i) {
    TRow* row = node->GetRow(i);
    // Only rows whose main link holds a string are translated; numeric rows and empty natives are
    // passed over.
    auto* link = dynamic_cast<TStringLink*>(row->GetMainLink());
    if (!link || link->GetNative().empty()) continue;
    Translate(link, kGermanIndex, German(link->GetNative()));
    ++translated;
  }
  // Guards against a loop that found hardly anything, which would make the checks on the built
  // text say little.
  EXPECT_GT(translated, 25);
  TranslateInteger(list->GetColumn(0)->GetWidthLink(), kGermanIndex, 100);
  // The expected 132.291667 below comes from this width: 50 pixels at 96 per inch are 50 * 254 /
  // 96 tenths of a millimetre.
  TranslateInteger(GetAs<TRadQRLabel>(u"QRLabel1")->WidthLink(), kGermanIndex, 50);
  // Taken after translating and before building, to show afterwards that the build changed the
  // text and not the model.
  const std::string translatedModel = ModelXml(*form);
  Build();
  text.Apply(*form, Maker());
  Idle();
  const std::string built = text.Write();
  EXPECT_NE(built, source);
  // The samples cover the different places where texts are kept. In #0'60'#0'Vorname' the header's
  // section text follows its width between zero characters, and in #9#9'DE Paragraph' two leading
  // tabs survive the translation.
  for (const char* expected :
       {"Caption = 'DE Every list, tree, bar and report control'", "Caption = 'Beschreibung'", "Width = 100",
        "Text = 'Bereit'", "Text = 'Betrag'", "#0'60'#0'Vorname'", "'Allgemein'", "#9#9'DE Paragraph'",
        "Caption = 'Summe'", "Caption = 'Drucken'", "132.291667"})
    EXPECT_NE(built.find(expected), std::string::npos) << expected << "\n" << built;
  // The build leaves the model as it was.
  EXPECT_EQ(ModelXml(*form), translatedModel);

  // The built form, read as a source of its own, holds the German texts,
  // also inside the binary item data.
  TVclTextForm german(built);
  // The second form gets a root of its own, so the first one stays intact beside it.
  std::unique_ptr<TRadComponent> otherRoot;
  auto* other = Make<TRadForm>(u"Form2", nullptr, &otherRoot);
  other->SetParentFont(false);
  Scan();
  german.Apply(*other, Maker());
  Idle();
  auto* germanList = dynamic_cast<TRadListView*>(other->FindGraphDeep(u"ListView1"));
  ASSERT_NE(germanList, nullptr);
  EXPECT_EQ(germanList->GetItem(0)->GetCaptionLink()->GetNative(), u"\u00D6ffnen");
  // Sub-items are kept in the list's binary item data, so this text has passed through both the
  // writer and the reader of that format.
  EXPECT_EQ(germanList->GetItem(2)->SubItemAt(0)->GetNative(), u"DE Leaves");
  auto* germanTree = dynamic_cast<TRadTreeView*>(other->FindGraphDeep(u"TreeView1"));
  ASSERT_NE(germanTree, nullptr);
  EXPECT_EQ(germanTree->GetItem(0)->GetText(), u"Dokumente");
  // A nested tree item shows that the levels are kept as well, not just the top-level texts.
  EXPECT_EQ(germanTree->GetItem(0)->GetItem(0)->GetText(), u"DE Letters");
}

}  // namespace
}  // namespace gs
