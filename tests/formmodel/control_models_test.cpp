// The measuring rules of the control models on the recording canvas (every
// character 8 pixels wide and 16 high): labels that grow to the left,
// check-box captions beside their box, radio-group rows and columns, list
// lines, combo-box heights, the edit family's text places, and the tab
// layout of tab and page controls (rows, stretching, the selected row next
// to the page, scrolling, insets).
#include "formmodel/controls/standard_controls.h"

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "formmodel/controls/control_properties.h"
#include "formmodel/graph/form_model.h"
#include "formmodel_test_support.h"
#include "project/model/rows.h"

namespace gs {
namespace {

using formmodel_testing::FormFixture;
using formmodel_testing::TViewOnCanvas;

// Checks where controls and their texts end up after a layout pass, with expected pixels worked
// out by hand from a character cell of 8 by 16. A test places a control with native bounds, may
// add a translation and choose a language, calls Show to refresh and arrange the form, and then
// reads sizes and text places back. Language 0 is Arabic and stands for right-to-left layout,
// language 1 is German. A changed property or language reaches the layout with the next Show, so
// many tests call it several times on the same control. The tab tests build on the same fixture
// and also send mouse clicks and run menu commands.
constexpr int kChar = 8;  // the recording canvas's width of a character at size 8

// The document and the node come from FormFixture; this class adds one form, a recording canvas
// and a view that is made on demand. Tests that need no layout pass can leave out Show and work on
// the controls directly.
class ControlModelsTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    RegisterFormModelClasses();
    // The form has no parent to own it, so root takes it, while form is a plain pointer for the
    // tests.
    form = Make<TRadForm>(u"Form1", nullptr, &root);
    form->SetParentFont(false);
    node->Form = form;
  }
  void TearDown() override {
    // A test that did not call Show has no view, as in the page command test. Otherwise the view
    // lets go of the form before it is destroyed, and the base class tears down its part last.
    if (view) view->View.ShowGraph(nullptr);
    view.reset();
    SetEnvironmentGraph(nullptr);
    FormFixture::TearDown();
  }
  // A control with native bounds, read in a scan so that they have rows.
  template <class T>
  T* Place(const WideString& name, int left, int top, int width, int height, const WideString& caption = {},
           TRadComponent* parent = nullptr) {
    T* control = Make<T>(name, parent ? parent : form);
    // Scan opens the reading of native values and the Idle below closes it. A native set later,
    // such as an edit's text, gets a Scan and Idle pair of its own in the tests.
    Scan();
    form->SetNativeWidth(400);
    form->SetNativeHeight(300);
    control->SetNativeLeft(left);
    control->SetNativeTop(top);
    control->SetNativeWidth(width);
    control->SetNativeHeight(height);
    // An empty caption leaves the link untouched, so the control keeps whatever caption it was
    // created with.
    if (!caption.empty()) control->GetCaptionLink()->SetNative(caption);
    Idle();
    return control;
  }
  // The link must already have a row, which means its native value was read in a scan before this
  // call. The value is created before it is filled, as GetValue is used without a check.
  static void Translate(TLink* link, int language, const WideString& text) {
    TTranslation* translation = link->GetRow()->GetTranslation(language);
    translation->CreateValue();
    translation->GetValue()->SetAsText(text);
  }
  // Shows the form and runs a layout pass.
  void Show() {
    // The view is built once and reused, so the canvas goes on collecting lines; a test that looks
    // at painted lines clears them first.
    if (!view) {
      view = std::make_unique<TViewOnCanvas>(canvas);
      view->View.SetViewDocument(doc.get());
      view->View.ShowGraph(form);
    }
    form->Refresh();
    // This loop reaches the direct children of the form. Sheets and pages inside them are left to
    // their parent control.
    for (int i = 0; i < form->GetCount(); ++i) form->GetGraph(i)->Refresh();
    form->Arrange();
  }

  std::unique_ptr<TRadComponent> root;
  TRadForm* form = nullptr;
  TRecordingCanvas canvas;
  // Null until the first Show. It is declared after the canvas it was built on, so it is also
  // destroyed before it.
  std::unique_ptr<TViewOnCanvas> view;
};

// --- labels and edits ---------------------------------------------------------------------

TEST_F(ControlModelsTest, AutoSizeLabelFollowsItsTextAndRightJustifiedOnesGrowToTheLeft) {
  // "Vorname" is 7 x 8 = 56 pixels wide in a label 40 wide at 100. The right-justified label keeps
  // its right edge at 140 and so moves to 140 - 56 = 84; the other two, the centred one included,
  // stay at 100.
  struct Case {
    int alignment;
    int left;
  } cases[] = {{taRightJustify, 100 + 40 - 7 * kChar}, {taLeftJustify, 100}, {taCenter, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    // Labels of earlier rounds stay on the form, so each round needs a name of its own.
    auto* label = Place<TRadLabel>(u"Label" + Utf8ToWide(std::to_string(c.alignment)), 100, 10, 40, 16, u"Name");
    label->SetAlignment(c.alignment);
    doc->SetCurrentLanguageIndex(1);
    Translate(label->GetCaptionLink(), 1, u"Vorname");
    Show();
    EXPECT_EQ(label->GetWidth(), 7 * kChar);
    EXPECT_EQ(label->GetHeight(), 16);
    EXPECT_EQ(label->GetLeft(), c.left);
    // The shift lives in a forced value on top of the link, and the native position must not
    // change with it.
    EXPECT_EQ(label->GetNativeLeft(), 100);
    // Without AutoSize the forced bounds of the earlier measure go; the
    // wider translation now gives the Width translation instead.
    label->AutoSizeProperty()->SetValue(false);
    Show();
    EXPECT_EQ(label->GetLeft(), 100);
    EXPECT_FALSE(label->WidthLink()->HasForcedValue());
    EXPECT_FALSE(label->LeftLink()->HasForcedValue());
    EXPECT_TRUE(label->WidthLink()->IsTranslated());
    EXPECT_EQ(label->GetWidth(), 7 * kChar);
  }
}

// Without AutoSize the label keeps its native 40 pixels unless the text needs more. "Vorname"
// needs 56 and brings a translated width.
TEST_F(ControlModelsTest, FixedLabelTakesTheTranslatedWidthWhileTheTextIsWider) {
  auto* label = Place<TRadLabel>(u"Label1", 10, 10, 40, 16, u"Name");
  label->AutoSizeProperty()->SetValue(false);
  doc->SetCurrentLanguageIndex(1);
  Translate(label->GetCaptionLink(), 1, u"Vorname");
  Show();
  EXPECT_TRUE(label->WidthLink()->IsTranslated());
  EXPECT_EQ(label->GetWidth(), 7 * kChar);
  // "Name" needs 32 pixels and fits into 40 again, so the width translation has to disappear
  // rather than stay at 56.
  Translate(label->GetCaptionLink(), 1, u"Name");
  Show();
  EXPECT_FALSE(label->WidthLink()->IsTranslated());
  EXPECT_EQ(label->GetWidth(), 40);
  // Word-wrapped labels keep their width.
  label->WordWrapProperty()->SetValue(true);
  Translate(label->GetCaptionLink(), 1, u"Vorname");
  Show();
  EXPECT_EQ(label->GetWidth(), 40);
}

// The whole text needs 17 x 8 = 136 pixels and wraps at 120. Its longest line, "Static text", is
// just 88 wide; if the label shrank to that, the next pass would wrap against a narrower width,
// which is why three passes must agree.
TEST_F(ControlModelsTest, WrappedAutoSizeLabelKeepsItsWidthFromPassToPass) {
  auto* label = Place<TRadLabel>(u"Label1", 10, 10, 120, 16, u"Static text wraps");
  label->WordWrapProperty()->SetValue(true);
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    Show();
    EXPECT_EQ(label->GetWidth(), 120);
    EXPECT_EQ(label->GetHeight(), 32);  // "Static text" and "wraps"
  }
}

TEST_F(ControlModelsTest, LabelShowsItsAlignmentAndPrefixThroughItsText) {
  auto* label = Place<TRadLabel>(u"Label1", 10, 10, 40, 16, u"&Name");
  label->SetAlignment(taCenter);
  label->SetLayout(tlBottom);
  label->ShowAccelCharProperty()->SetValue(false);
  // Refresh alone carries the properties over to the caption link, so no view and no layout pass
  // are needed here.
  label->Refresh();
  EXPECT_EQ(label->GetCaptionLink()->Alignment, 2);
  EXPECT_EQ(label->GetCaptionLink()->Layout, 2);
  EXPECT_FALSE(label->GetCaptionLink()->ShowPrefix);
}

TEST_F(ControlModelsTest, EditTextSitsOnePixelInAndFlushRightInRightToLeft) {
  auto* edit = Place<TRadEdit>(u"Edit1", 10, 10, 121, 21);
  // Place has closed its own scan and sets no edit text, so the text is read in a second one.
  Scan();
  edit->GetTextLink()->SetNative(u"abc");
  Idle();
  doc->SetCurrentLanguageIndex(1);
  Show();
  EXPECT_EQ(edit->GetTextLink()->TextLeft, 1);
  EXPECT_EQ(edit->GetTextLink()->TextTop, 1);
  doc->SetCurrentLanguageIndex(0);  // Arabic
  Show();
  // "abc" is 24 pixels wide and keeps one pixel of distance on the right: in a view 121 wide it
  // would start at 121 - 24 - 1 = 96.
  EXPECT_EQ(edit->GetTextLink()->TextLeft, edit->GetViewWidth() - 3 * kChar - 1);
}

// Four lines would be 64 pixels high, more than the memo's full 30, so the expected height can
// come from the cut alone.
TEST_F(ControlModelsTest, MemoTextIsCutToItsClientHeight) {
  auto* memo = Place<TRadMemo>(u"Memo1", 10, 10, 100, 30);
  Scan();
  memo->GetTextLink()->SetNative(u"one\r\ntwo\r\nthree\r\nfour");
  Idle();
  Show();
  EXPECT_EQ(memo->GetTextLink()->TextHeight, memo->GetViewClientHeight() - 2);
}

// The caption is 40 pixels wide in a panel of 185, which gives 0, 145 and, with the division
// rounding down, 72. The top is (41 - 16) / 2 = 12 for all three.
TEST_F(ControlModelsTest, PanelPlacesItsCaptionByItsAlignment) {
  struct Case {
    int alignment;
    int x;
  } cases[] = {{taLeftJustify, 0}, {taRightJustify, 185 - 5 * kChar}, {taCenter, (185 - 5 * kChar) / 2}};
  auto* panel = Place<TRadPanel>(u"Panel1", 0, 0, 185, 41, u"Panel");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    panel->AlignmentProperty()->SetValue(c.alignment);
    Show();
    EXPECT_EQ(panel->GetCaptionLink()->TextLeft, c.x);
    EXPECT_EQ(panel->GetCaptionLink()->TextTop, (41 - 16) / 2);
  }
}

// --- check boxes, radio groups, lists ---------------------------------------------------------

TEST_F(ControlModelsTest, CheckBoxTextSitsBesideItsBoxByAlignmentAndReadingOrder) {
  // The box takes 18 pixels. In German it stands left of the text, which starts at 18, or right of
  // it, with the text at 0. In Arabic both alignments give the same place, 97 - 40 - 18 = 39.
  struct Case {
    int alignment;
    int language;  // 0 Arabic, 1 German
    int x;
  } cases[] = {
      {taRightJustify, 1, 18},
      {taLeftJustify, 1, 0},
      {taRightJustify, 0, 97 - 5 * kChar - 18},
      {taLeftJustify, 0, 97 - 5 * kChar - 18},
  };
  auto* check = Place<TRadCheckBox>(u"Check1", 10, 10, 97, 17, u"Check");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.alignment << " in " << c.language);
    check->SetAlignment(c.alignment);
    doc->SetCurrentLanguageIndex(c.language);
    Show();
    EXPECT_EQ(check->GetCaptionLink()->TextLeft, c.x);
    EXPECT_EQ(check->GetCaptionLink()->TextTop, (17 - 16) / 2);
  }
}

// "Ankreuzen" is 72 pixels wide and the box adds 18, so the control grows from 60 to 90.
TEST_F(ControlModelsTest, CheckBoxGrowsToItsTranslationUnlessItWraps) {
  auto* check = Place<TRadCheckBox>(u"Check1", 10, 10, 60, 17, u"Check");
  doc->SetCurrentLanguageIndex(1);
  Translate(check->GetCaptionLink(), 1, u"Ankreuzen");
  Show();
  EXPECT_EQ(check->GetWidth(), 9 * kChar + 18);
  check->WordWrapProperty()->SetValue(true);
  // The first pass left a translated width behind. It is cleared by hand, so that the next Show
  // proves that a wrapping check box does not create it again.
  check->WidthLink()->ClearTranslation();
  EXPECT_FALSE(check->WidthLink()->IsTranslated());
  Show();
  EXPECT_EQ(check->GetWidth(), 60);
}

// Items fill a column from top to bottom before the next one starts. Five items in two columns
// need three rows, which puts item 3 at the top of the second column.
TEST_F(ControlModelsTest, RadioGroupLaysItsItemsOutInColumns) {
  auto* group = Place<TRadRadioGroup>(u"Group1", 0, 0, 185, 105, u"Group");
  for (int i = 0; i < 5; ++i) group->GetItemByName(Format(u"Items[%d]", {i}))->SetNative(u"Item");
  group->SetColumns(2);
  Show();
  ASSERT_EQ(group->GetRowCount(), 3);
  EXPECT_EQ(group->GetItemColumn(3), 1);
  EXPECT_EQ(group->GetItemRow(3), 0);
  // In numbers: the column is 177 / 2 = 88 wide, the caption ends at 17, and a row is (105 - 17 -
  // 8) / 3 = 26 high. Item 3 therefore starts at x = 88 + 27 = 115, and item 4, one row lower, at
  // y = 17 + 26 + 4 + 5 = 52.
  const int columnWidth = (185 - 8) / 2;
  const int captionBottom = 1 + 16;
  const int rowHeight = (105 - captionBottom - 8) / 3;
  EXPECT_EQ(group->GetItem(3)->TextLeft, columnWidth + 13 + 8 + 6);
  EXPECT_EQ(group->GetItem(4)->TextTop, captionBottom + rowHeight + 4 + (rowHeight - 16) / 2);
  // The caption starts 8 pixels in.
  EXPECT_EQ(group->GetCaptionLink()->TextLeft, 8);
  EXPECT_EQ(group->GetCaptionLink()->TextTop, 1);
  doc->SetCurrentLanguageIndex(0);
  Show();
  // Right-to-left mirrors the columns, so the second one lies on the left: 185 - 88 - 32 - 13 - 14
  // = 38.
  EXPECT_EQ(group->GetItem(3)->TextLeft, 185 - columnWidth - 4 * kChar - 13 - 14);
  EXPECT_EQ(group->GetCaptionLink()->TextLeft, 185 - 5 * kChar - 8);
}

TEST_F(ControlModelsTest, ListBoxDrawsTheLinesItsClientAreaHolds) {
  // 2 pixels of frame on each side and lines 16 high from y = 2: four
  // lines fit into 70 - 4.
  auto* list = Place<TRadListBox>(u"List1", 0, 0, 121, 70);
  Scan();
  // The empty text checks that a blank item takes up no line: it keeps its link, so the count is
  // 6, but "two" follows "one" directly at y = 18.
  const WideString texts[] = {u"one", u"", u"two", u"three", u"four", u"five"};
  for (int i = 0; i < 6; ++i) list->SetItem(Format(u"Items[%d]", {i}), texts[i]);
  Idle();
  Show();
  ASSERT_EQ(list->GetItemTextLinkCount(), 6);
  std::vector<int> tops;
  int drawn = 0;
  for (int i = 0; i < 6; ++i) {
    TTextLink* link = list->GetItemTextLink(i);
    if (link->Drawn) ++drawn;
    if (!link->GetDisplayText().empty()) tops.push_back(link->TextTop);
  }
  // "five" still gets a top of 66, but would end at 82, below the box of 70. It is measured and
  // not drawn, so five tops stand against four drawn items.
  EXPECT_EQ(drawn, 4) << "client height " << list->GetViewClientHeight();
  EXPECT_EQ(tops, (std::vector<int>{2, 18, 34, 50, 66}));
  EXPECT_EQ(list->GetItemTextLink(0)->TextLeft, 4);
  doc->SetCurrentLanguageIndex(0);
  Show();
  EXPECT_EQ(list->GetItemTextLink(0)->TextLeft, list->GetViewWidth() - 3 * kChar - 4);
}

// With AutoSize the native height of 40 gives way to the edit part: one line of 16, 4 pixels of
// padding and the border twice. The border width is asked from the look, so the test does not fix
// its value.
TEST_F(ControlModelsTest, DropDownComboBoxIsAsHighAsItsEditPart) {
  auto* combo = Place<TRadComboBox>(u"Combo1", 0, 0, 145, 40);
  combo->AutoSizeProperty()->SetValue(true);
  Show();
  EXPECT_EQ(combo->GetItemHeight(), 16);
  EXPECT_EQ(combo->GetHeight(), combo->GetEditHeight());
  EXPECT_EQ(combo->GetEditHeight(), 2 * view->View.GetLook()->GetBorderWidth(combo->GetStyleFlags()) + 16 + 4);
  // The simple style goes back to the native height although AutoSize is still on.
  combo->SetStyle(csSimple);
  Show();
  EXPECT_EQ(combo->GetHeight(), 40);
}

// --- buttons -------------------------------------------------------------------------------------

TEST_F(ControlModelsTest, ButtonStateAndTextFollowItsFlags) {
  // The state adds 1 for the default button and 2 for the flat one, so both together give 3. It
  // follows the properties at once, without a layout pass.
  auto* button = Place<TRadButton>(u"Button1", 0, 0, 75, 25, u"OK");
  struct Case {
    bool isDefault, flat;
    int state;
  } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}};
  for (const Case& c : cases) {
    button->SetDefault(c.isDefault);
    button->FlatProperty()->SetValue(c.flat);
    EXPECT_EQ(button->GetButtonState(), c.state);
  }
  Show();
  EXPECT_EQ(button->GetCaptionLink()->TextLeft, (75 - 2 * kChar) / 2);
  EXPECT_TRUE(button->GetCaptionLink()->Drawn);
  // A button with an image shows no text, so neither of its two text links may be marked as drawn.
  button->SetImage(true);
  Show();
  EXPECT_FALSE(button->GetCaptionLink()->Drawn);
  EXPECT_FALSE(button->GetTextLink()->Drawn);
}

// No caption is set here; the kind supplies "OK". Glyph, gap and text are centred as one block:
// (75 - 2 - 16 - 18) / 2 = 19 for the glyph, and the text follows at 19 + 18 + 2 = 39.
TEST_F(ControlModelsTest, PictureButtonOfAStandardKindShowsItsGlyphAndCaption) {
  auto* button = Place<TRadPictureButton>(u"BitBtn1", 0, 0, 75, 25);
  button->SetKind(bkOK);
  Show();
  EXPECT_EQ(button->GetNumGlyphs(), 2);
  EXPECT_EQ(button->GetKindCaption(), u"OK");
  EXPECT_EQ(button->GetGlyphWidth(), 18);
  // Glyph left of the caption, both centred together.
  const int tw = 2 * kChar;
  EXPECT_EQ(button->GetGlyphX(), (75 - 2 - tw - 18) / 2);
  EXPECT_EQ(button->GetShownTextLink()->TextLeft, button->GetGlyphX() + 18 + 2);
}

// A strip 64 wide with a count of 4 gives cells of 16, so column 16 of the strip becomes column 0
// of cell 1. An index outside 0 to 3 gives a null cell, and a count of 0 is raised to 1.
TEST(BitmapListTest, CellsAreCutFromTheBitmap) {
  TBitmap strip(64, 16, clWhite);
  for (int y = 0; y < 16; ++y) strip.SetPixel(16, y, clRed);  // first pixel column of cell 1
  TBitmapList list;
  list.Assign(strip);
  list.SetCount(4);
  EXPECT_EQ(list.GetCellWidth(), 16);
  std::unique_ptr<TBitmap> second = list.GetCell(1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Width(), 16);
  EXPECT_EQ(second->Pixel(0, 3), clRed);
  EXPECT_EQ(list.GetCell(0)->Pixel(0, 3), clWhite);
  EXPECT_FALSE(list.GetCell(-1));
  EXPECT_FALSE(list.GetCell(4));
  list.SetCount(0);
  EXPECT_EQ(list.GetCount(), 1);
}

// --- tabs --------------------------------------------------------------------------------------------

class TabLayoutTest : public ControlModelsTest {
 protected:
  // A tab control 200 wide with tabs of the given caption lengths.
  TRadTabControl* Tabs(std::initializer_list<int> lengths, bool multiLine) {
    // Captions are made of the letter x, since the layout depends on their length alone. A length
    // of 0 sets an empty caption.
    auto* tabs = Place<TRadTabControl>(u"Tabs1", 0, 0, 200, 150);
    Scan();
    int i = 0;
    for (int length : lengths) tabs->GetOrCreateTab(i++)->Link->SetNative(WideString(static_cast<std::size_t>(length), u'x'));
    Idle();
    tabs->SetMultiLine(multiLine);
    return tabs;
  }
};

TEST_F(TabLayoutTest, MultiLineTabsSpanTheWidthWithTheSelectedRowNextToThePage) {
  // Tabs 16 + 8n wide (80 64 40 | 88 40 | 96 56); the available width is 196.
  TRadTabControl* tabs = Tabs({8, 6, 3, 9, 3, 10, 5}, true);
  // The flow breaks where the next tab would pass 196: 184 + 88 and 128 + 96 are both too wide.
  // The row with the selected tab then moves to the end and the other two move up, so the row of
  // 88 and 40 becomes row 0.
  tabs->SetTabIndex(1);  // in the first row of the flow
  Show();
  ASSERT_EQ(tabs->GetRowCount(), 3);
  const int available = tabs->GetAvailableWidth();
  EXPECT_EQ(available, 196);
  for (int r = 0; r < tabs->GetRowCount(); ++r) {
    SCOPED_TRACE(r);
    const TRadTabLine* row = tabs->GetRow(r);
    ASSERT_FALSE(row->Tabs.empty());
    EXPECT_EQ(row->Tabs.front()->X, 2);
    // Stretching makes each row end at the same edge, 2 + 196 = 198, whatever its tabs measured
    // before.
    EXPECT_EQ(row->Tabs.back()->X + row->Tabs.back()->Width, 2 + available);
    EXPECT_EQ(row->Index, r);
    // Rows lie on top of each other from the top edge down.
    EXPECT_EQ(row->Y, 2 + r * 22);
  }
  // The selected tab's row went last, next to the page.
  EXPECT_EQ(tabs->GetTab(1)->Line, tabs->GetRow(2));
  // A row is 22 high, a text line of 16 and 6 around it. Three rows make a band of 66, and the
  // page starts at 70.
  EXPECT_EQ(tabs->GetBandSize(), 3 * 22);
  EXPECT_EQ(tabs->GetInsetTop(), 4 + 3 * 22);
  EXPECT_EQ(tabs->GetInsetLeft(), 4);
  // Each tab of a row gets (196 - 184) div 3 = 4 more and moves by 4 per
  // tab before it; the last one takes the remainder.
  const TRadTabLine* first = tabs->GetRow(2);
  ASSERT_EQ(first->Tabs.size(), 3u);
  EXPECT_EQ(first->Tabs[0]->Width, 80 + 4);
  EXPECT_EQ(first->Tabs[1]->X, 82 + 4);
  EXPECT_EQ(first->Tabs[2]->Width, 40 + (196 - 184 - 2 * 4));
  // A row of two: (196 - 128) div 2 = 34 each.
  EXPECT_EQ(tabs->GetRow(0)->Tabs[0]->Width, 88 + 34);
}

// Tabs drawn as buttons have no page edge to join, so the selected row stays where the flow put
// it, at the top.
TEST_F(TabLayoutTest, ButtonStylesKeepTheFlowAndBottomTabsGrowUpwards) {
  TRadTabControl* tabs = Tabs({8, 6, 3, 9, 3, 10, 5}, true);
  tabs->SetTabIndex(1);
  tabs->SetStyle(tsButtons);
  Show();
  EXPECT_EQ(tabs->GetTab(1)->Line, tabs->GetRow(0));
  EXPECT_EQ(tabs->GetRow(0)->Tabs.front()->Y, 2);

  tabs->SetStyle(tsTabs);
  tabs->SetTabPosition(tpBottom);
  Show();
  // With the tabs at the bottom, row 0 lies at the outer edge at 126 and row 1 above it at 104.
  // The space for the band moves from the top inset to the bottom one.
  EXPECT_EQ(tabs->GetRow(0)->Y, 150 - 22 - 2);
  EXPECT_EQ(tabs->GetRow(1)->Y, 150 - 22 - 2 - 22);
  EXPECT_EQ(tabs->GetInsetBottom(), 4 + 3 * 22);
  EXPECT_EQ(tabs->GetInsetTop(), 4);
}

TEST_F(TabLayoutTest, SingleRowScrollsWithItsButtons) {
  TRadTabControl* tabs = Tabs({6, 6, 6, 6}, false);  // 4 x 64 = 256 > 196
  Show();
  ASSERT_TRUE(tabs->GetLeftScroll().Visible);
  ASSERT_TRUE(tabs->GetRightScroll().Visible);
  EXPECT_EQ(tabs->GetLeftScroll().X, 200 - 32);
  EXPECT_EQ(tabs->GetRightScroll().X, 200 - 16);
  EXPECT_EQ(tabs->GetLeftScroll().Y, 0);
  // Mouse positions count from the view and not from the control, so the control's place in the
  // view is added to each click.
  const int vx = tabs->GetViewLeft(), vy = tabs->GetViewTop();
  // Each click on the right button hides one more tab at the left, until
  // the last tab ends left of the left button.
  int clicks = 0;
  // The loop ends when a click no longer changes the first shown tab; the limit of 10 keeps a
  // broken scroll from looping forever. Three remaining tabs need 192 pixels and the left button
  // stands at 168, so at least two clicks are needed.
  while (clicks < 10) {
    const int before = tabs->GetFirstShownTab();
    tabs->MouseDown(mbLeft, vx + 200 - 8, vy + 8);
    tabs->MouseUp(mbLeft, vx + 200 - 8, vy + 8);
    if (tabs->GetFirstShownTab() == before) break;
    ++clicks;
  }
  const TRadTab* last = tabs->GetTab(3);
  EXPECT_LE(last->X + last->Width, tabs->GetLeftScroll().X);
  EXPECT_GT(clicks, 0);
  EXPECT_FALSE(tabs->GetTab(0)->Visible);
  // A click on the first shown tab selects it, not a hidden one.
  const TRadTab* shown = tabs->GetTab(tabs->GetFirstShownTab());
  tabs->MouseDown(mbLeft, shown->GetLeft() + 4, shown->GetTop() + 4);
  EXPECT_EQ(tabs->GetTabIndex(), tabs->GetFirstShownTab());
  // The left button scrolls back.
  tabs->MouseDown(mbLeft, vx + 200 - 24, vy + 8);
  EXPECT_EQ(tabs->GetFirstShownTab(), clicks - 1);
}

// A tab without a caption keeps room for one character, 16 + 8 = 24 wide and 22 high, so it does
// not collapse.
TEST_F(TabLayoutTest, EmptyCaptionIsMeasuredAsOneSpace) {
  TRadTabControl* tabs = Tabs({0}, false);
  Show();
  EXPECT_EQ(tabs->GetTab(0)->Width, 16 + kChar);
  EXPECT_EQ(tabs->GetTab(0)->Height, 6 + 16);
}

// On the side the two measures swap: the tab is 22 wide, and its length of 16 + 24 = 40 runs
// downwards, so the second tab starts at 42.
TEST_F(TabLayoutTest, VerticalTabsFlowDownTheSide) {
  TRadTabControl* tabs = Tabs({3, 4}, false);
  tabs->SetTabPosition(tpLeft);
  Show();
  EXPECT_EQ(tabs->GetTab(0)->Width, 6 + 16);
  EXPECT_EQ(tabs->GetTab(0)->Height, 16 + 3 * kChar);
  EXPECT_EQ(tabs->GetTab(1)->Y, 2 + 16 + 3 * kChar);
  EXPECT_EQ(tabs->GetInsetLeft(), 4 + 22);
}

TEST_F(ControlModelsTest, PageControlShowsItsTabIndexSheetAndHidesTheBandWithoutVisibleTabs) {
  auto* pages = Place<TRadPageControl>(u"Pages1", 0, 0, 300, 200);
  auto* first = Make<TRadTabSheet>(u"Sheet1", pages);
  auto* second = Make<TRadTabSheet>(u"Sheet2", pages);
  Scan();
  first->GetCaptionLink()->SetNative(u"One");
  second->GetCaptionLink()->SetNative(u"Two");
  Idle();
  Show();
  EXPECT_TRUE(first->IsVisible());
  EXPECT_FALSE(second->IsVisible());
  // The tab uses the very caption link of its sheet and not a copy, so the two cannot show
  // different texts.
  EXPECT_EQ(pages->GetTab(1)->Link, second->GetCaptionLink());
  EXPECT_EQ(pages->GetInsetTop(), 4 + 22);
  // The visible sheet changes with the index at once, before another layout pass.
  pages->SetTabIndex(1);
  EXPECT_FALSE(first->IsVisible());
  EXPECT_TRUE(second->IsVisible());
  // Without a visible tab there is no band, but the page frame stays.
  first->SetTabVisible(false);
  second->SetTabVisible(false);
  Show();
  EXPECT_EQ(pages->GetBandSize(), 0);
  EXPECT_EQ(pages->GetInsetTop(), 4);
  // Clearing the log leaves just the lines of this one paint: no text, since there are no tabs,
  // but still some lines for the frame.
  canvas.Lines.clear();
  pages->PaintControl();
  EXPECT_TRUE(formmodel_testing::LinesStarting(canvas, "TextOut").empty());
  EXPECT_FALSE(canvas.Lines.empty());
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

using formmodel_testing::TViewOnCanvas;

class PageCommandsTest : public ControlModelsTest {};

TEST_F(PageCommandsTest, NextAndPreviousPageWrapAround) {
  auto* pages = Place<TRadPageControl>(u"Pages1", 0, 0, 300, 200);
  // The sample has three sheets whose captions count from 0, so the last one is called Sheet2.
  pages->CreateSample();
  ASSERT_EQ(pages->GetSheetCount(), 3);
  EXPECT_TRUE(pages->GetSheet(0)->IsSample());
  EXPECT_EQ(pages->GetSheet(2)->GetCaptionLink()->GetNative(), u"Sheet2");
  testing::TRecordingMenu menu;
  pages->BuildPopupMenu(menu);
  ASSERT_GE(menu.Entries.size(), 3u);
  EXPECT_EQ(menu.Entries[0].Caption, u"Next Page");
  EXPECT_EQ(menu.Entries[0].HelpTopic, "RadPageControlNextPage");
  EXPECT_EQ(menu.Entries[1].HelpTopic, "RadPageControlPrevPage");
  EXPECT_EQ(menu.Entries[2].Caption, u"-");
  // Entry 0 goes forward and entry 1 back. From index 0 the first step back wraps to 2, and later
  // a step forward wraps from 2 to 0. The menu is built once, so its actions must work from the
  // current index each time.
  struct Step {
    int entry;
    int index;
  } steps[] = {{1, 2}, {0, 0}, {0, 1}, {0, 2}, {0, 0}, {1, 2}};
  for (const Step& s : steps) {
    menu.Entries[static_cast<std::size_t>(s.entry)].Action();
    EXPECT_EQ(pages->GetTabIndex(), s.index);
    EXPECT_TRUE(pages->GetSheet(s.index)->IsVisible());
  }

  auto* notebook = Place<TRadNotebook>(u"Notebook1", 0, 0, 150, 150);
  for (const char16_t* name : {u"Page1", u"Page2"}) Make<TRadNotebookPage>(name, notebook);
  // This test does not call Show, so the notebook is refreshed by hand after its pages were added.
  notebook->Refresh();
  testing::TRecordingMenu notebookMenu;
  notebook->BuildPopupMenu(notebookMenu);
  EXPECT_EQ(notebookMenu.Entries[0].HelpTopic, "RadNotebookNextPage");
  notebookMenu.Entries[1].Action();  // previous from 0 wraps to the last page
  EXPECT_EQ(notebook->GetPageIndex(), 1);
  EXPECT_FALSE(notebook->GetPage(0)->IsVisible());
  EXPECT_TRUE(notebook->GetPage(1)->IsVisible());
}

TEST_F(PageCommandsTest, TabControlSampleAndSheetsFollowTheirPageControl) {
  auto* tabs = Place<TRadTabControl>(u"Tabs1", 0, 0, 300, 200);
  tabs->CreateSample();
  ASSERT_EQ(tabs->GetTabCount(), 3);
  EXPECT_EQ(tabs->GetTab(1)->Link->GetName(), u"Tabs[1]");
  // The link name and the sample caption both use the index from 0, so the second tab is Tabs[1]
  // with the text Tab1.
  EXPECT_EQ(tabs->GetTab(1)->Link->GetNative(), u"Tab1");
  auto* pages = Place<TRadPageControl>(u"Pages1", 0, 0, 300, 200);
  auto* first = Make<TRadTabSheet>(u"Sheet1", pages);
  auto* second = Make<TRadTabSheet>(u"Sheet2", pages);
  Show();
  // Showing a sheet in the editor selects its tab.
  second->ShowInParent();
  EXPECT_EQ(pages->GetTabIndex(), 1);
  EXPECT_TRUE(second->IsVisible());
  EXPECT_FALSE(first->IsVisible());
  // Choosing a tab is not a change of the project.
  EXPECT_FALSE(pages->TabIndexProperty()->TracksChanges());
}

TEST_F(ControlModelsTest, ImageWithoutFrameMarksItsExtent) {
  auto* image = Place<TRadImage>(u"Image1", 10, 10, 105, 105);
  Show();
  // The log is emptied first, so that the single rectangle counted below comes from this paint.
  canvas.Lines.clear();
  image->PaintControl();
  const std::vector<std::string> rectangles = formmodel_testing::LinesStarting(canvas, "Rectangle");
  ASSERT_EQ(rectangles.size(), 1u);
  EXPECT_NE(rectangles[0].find(std::to_string(image->GetViewLeft())), std::string::npos) << rectangles[0];
}

}  // namespace
}  // namespace gs
