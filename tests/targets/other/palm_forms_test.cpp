// Palm forms in the form model: the components the items become, the alert
// layout, the table painting and the Palm look's drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formmodel/controls/standard_controls.h"
#include "platform/canvas.h"
#include "platform/unicode.h"
#include "targets/other/palm/palm_forms.h"
#include "targets/other/palm/palm_look.h"
#include "targets/other/palm/palm_nodes.h"
#include "targets/other/palm/palm_types.h"

namespace gs {
namespace {

// Checks the form model and the look without reading a resource. Items are made by hand and passed
// to ApplyResource of a form or an alert, and the resulting components are looked up by a name
// derived from the item. The drawing tests need no form: they draw on a canvas that records its
// calls as lines of text, and compare those lines. Node types are registered before items are
// applied, and an alert is measured before the places of its buttons are read.
TPRCResource PalmItem(const char16_t* kind, const char16_t* item, const char16_t* text, int left, int top, int width,
                      int height, std::uint32_t extra = 0, std::uint8_t boundsKind = 0) {
  TPRCResource r;
  r.Kind = kind;
  r.Item = item;
  r.Text = text;
  r.Left = static_cast<std::int16_t>(left);
  r.Top = static_cast<std::int16_t>(top);
  r.Width = static_cast<std::int16_t>(width);
  r.Height = static_cast<std::int16_t>(height);
  r.Extra = extra;
  r.BoundsKind = boundsKind;
  return r;
}

// gtest creates a new fixture for each test, so components do not carry over. form refers into
// node and must stay declared after it, because members are initialised in order of declaration.
class PalmFormModelTest : public ::testing::Test {
 protected:
  // This runs again for each test of the fixture, so registration has to stand being repeated in
  // one process.
  void SetUp() override { RegisterPalmNodes(); }
  // Components live in the form of a node.
  TPalmFormNode node;
  TPalmForm& form = node.Form();

  TRadControl* Component(const char16_t* name) {
    // A missing name and a component of another class both give null here. ADD_FAILURE records the
    // failure but does not end the test, so the caller has to stop before using the pointer, as
    // the ASSERT_TRUE checks below do.
    auto* control = dynamic_cast<TRadControl*>(form.FindComponent(name));
    if (!control) ADD_FAILURE() << "no component " << WideToUtf8(name);
    return control;
  }
};

// A component is named after the item's kind and item, joined by a dot, and the kind selects its
// class. A bitmap id changes that choice: Button and PushButton both become a TRadPictureButton,
// and the push button is also renamed to PushGraphicButton.
TEST_F(PalmFormModelTest, ItemsBecomeComponentsOfTheirKind) {
  struct Case {
    TPRCResource item;
    const char16_t* name;
    const char* className;
  };
  TPRCResource picture = PalmItem(u"Button", u"10", u"", 1, 2, 30, 12);
  picture.BitmapId = 3000;
  TPRCResource graphicPush = PalmItem(u"PushButton", u"11", u"", 1, 2, 30, 12);
  graphicPush.BitmapId = 3001;
  TPRCResource bitmap = PalmItem(u"Bitmap", u"3002", u"", 40, 50, 0, 0, 0, 1);
  bitmap.BitmapId = 3002;
  const Case cases[] = {
      {PalmItem(u"Label", u"1", u"Name:", 5, 20, 0, 0, 1, 1), u"Label.1", "TRadLabel"},
      {PalmItem(u"Field", u"2", u"", 50, 20, 100, 12), u"Field.2", "TRadEdit"},
      {PalmItem(u"SelectorTrigger", u"3", u"", 50, 40, 60, 12), u"SelectorTrigger.3", "TRadEdit"},
      {PalmItem(u"Button", u"4", u"OK", 1, 147, 36, 12), u"Button.4", "TRadButton"},
      {PalmItem(u"PushButton", u"5", u"A", 1, 147, 36, 12), u"PushButton.5", "TRadSpeedButton"},
      {PalmItem(u"RepeatingButton", u"6", u"+", 1, 147, 36, 12), u"RepeatingButton.6", "TRadSpeedButton"},
      {PalmItem(u"Checkbox", u"7", u"Sound", 5, 40, 50, 12), u"Checkbox.7", "TRadCheckBox"},
      {PalmItem(u"PopupTrigger", u"8", u"", 5, 40, 50, 12), u"PopupTrigger.8", "TRadComboBox"},
      {PalmItem(u"Slider", u"9", u"", 5, 60, 80, 12), u"Slider.9", "TRadTrackBar"},
      {picture, u"Button.10", "TRadPictureButton"},
      {graphicPush, u"PushGraphicButton.11", "TRadPictureButton"},
      {bitmap, u"Bitmap.3002", "TRadBitmapPicture"},
      {PalmItem(u"Table", u"12", u"", 5, 100, 140, 30, 2u << 16 | 3), u"Table.12", "TRadPalmTable"},
      {PalmItem(u"GraffitiState", u"GraffitiState", u"", 140, 150, 0, 0, 0, 1), u"GraffitiState.GraffitiState",
       "TRadBasicControl"},
      {PalmItem(u"ScrollBar", u"13", u"", 150, 60, 7, 33), u"ScrollBar.13", "TRadVerticalScrollBar"},
      {PalmItem(u"List", u"14", u"", 5, 60, 60, 33), u"List.14", "TRadListBox"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    // ApplyResource takes a reference it could write through, while the cases are const. The copy
    // also leaves c.item untouched as the reference for the checks that follow.
    TPRCResource item = c.item;
    form.ApplyResource(item);
    TRadControl* control = Component(c.name);
    ASSERT_TRUE(control);
    EXPECT_EQ(std::string(control->ClassName()), c.className);
    // The type name is the part before the dot, so item 11 must report "PushGraphicButton"
    // although its kind is PushButton.
    EXPECT_EQ(control->GetTypeName(), WideToUtf8(WideString(c.name).substr(0, WideString(c.name).find(u'.'))));
    EXPECT_EQ(control->GetNativeLeft(), c.item.Left);
    EXPECT_EQ(control->GetNativeTop(), c.item.Top);
    // Items with bounds kind 1 give a position only, so there is no width to compare.
    if (c.item.BoundsKind == 0) {
      EXPECT_EQ(control->GetNativeWidth(), c.item.Width);
    }
    if (!c.item.Text.empty()) {
      EXPECT_EQ(control->GetCaptionLink()->GetNative(), c.item.Text);
    }
    // The item keeps its values: nothing is translated.
    EXPECT_EQ(item.Left, c.item.Left);
    EXPECT_EQ(item.Text, c.item.Text);
  }
  EXPECT_EQ(Component(u"Button.10")->TagProperty()->GetValue(), 3000);
  EXPECT_EQ(Component(u"PushGraphicButton.11")->TagProperty()->GetValue(), 3001);
  EXPECT_EQ(Component(u"Bitmap.3002")->TagProperty()->GetValue(), 3002);
  // The Graffiti item has no bitmap id, so its tag is a fixed constant, where the three above hold
  // the id of their bitmap.
  EXPECT_EQ(Component(u"GraffitiState.GraffitiState")->TagProperty()->GetValue(), kPalmGraffitiTag);
  auto* table = dynamic_cast<TRadPalmTable*>(Component(u"Table.12"));
  ASSERT_TRUE(table);
  // The table's extra value is 2u << 16 | 3: the upper 16 bits are the columns, the lower 16 the
  // rows.
  EXPECT_EQ(table->ColCountProperty()->GetValue(), 2);
  EXPECT_EQ(table->RowCountProperty()->GetValue(), 3);
  EXPECT_EQ(table->ScrollBarsProperty()->GetValue(), 0);
  // Fonts for the kinds that carry one; the Palm font id is the native.
  EXPECT_EQ(Component(u"Label.1")->PalmFontLink()->GetValue(), 1);
  // A label with a font id of its own must not follow the font of its parent.
  EXPECT_FALSE(Component(u"Label.1")->GetParentFont());
  EXPECT_TRUE(Component(u"Label.1")->AutoSizeProperty()->GetValue());
  // The link stays empty for these two instead of holding 0, because 0 can itself be a font id.
  EXPECT_TRUE(Component(u"Slider.9")->PalmFontLink()->IsEmpty());
  EXPECT_TRUE(Component(u"Button.10")->PalmFontLink()->IsEmpty());
}

// Applying an item creates its component or updates the one that has its name. The second label
// differs in text and position but not in kind and item, so the count stays the same and the
// values are replaced.
TEST_F(PalmFormModelTest, TheSameItemFindsItsComponentAgain) {
  TPRCResource label = PalmItem(u"Label", u"1", u"Name:", 5, 20, 0, 0, 0, 1);
  form.ApplyResource(label);
  const int count = form.GetCount();
  TPRCResource again = PalmItem(u"Label", u"1", u"Vorname:", 6, 21, 0, 0, 0, 1);
  form.ApplyResource(again);
  EXPECT_EQ(form.GetCount(), count);
  EXPECT_EQ(Component(u"Label.1")->GetCaptionLink()->GetNative(), u"Vorname:");
  EXPECT_EQ(Component(u"Label.1")->GetNativeLeft(), 6);
}

TEST_F(PalmFormModelTest, FormItemSetsBorderAndBounds) {
  // 0x1020 is 4128, the value the reader gives for a modal window with a help id. It leads to the
  // dialog border, the help icon and a frame 2 wide.
  TPRCResource head = PalmItem(u"tFRM", u"0", u"", 2, 80, 156, 78, 0x1020);
  form.ApplyResource(head);
  EXPECT_EQ(form.GetBorderStyle(), fbsDialog);
  EXPECT_TRUE(form.GetBorderIcons() & kIconHelp);
  EXPECT_EQ(form.GetFrameWidth(), 2);
  EXPECT_EQ(form.GetNativeLeft(), 2);
  EXPECT_EQ(form.GetNativeHeight(), 78);
  TPRCResource title = PalmItem(u"Title", u"0", u"About", 0, 0, 156, 15);
  form.ApplyResource(title);
  EXPECT_EQ(form.GetCaptionLink()->GetNative(), u"About");

  // A second node provides a form the items above have not touched, so its plain values cannot be
  // left over from the dialog.
  TPalmFormNode plainNode;
  TPalmForm& plain = plainNode.Form();
  TPRCResource plainHead = PalmItem(u"tFRM", u"0", u"", 0, 0, 160, 160, 0);
  plain.ApplyResource(plainHead);
  EXPECT_EQ(plain.GetBorderStyle(), fbsSingle);
  EXPECT_EQ(plain.GetBorderIcons(), 0);
  EXPECT_EQ(plain.GetFrameWidth(), 0);
}

// The number before the dot names the list an entry belongs to, and that list must already exist.
// "14.1" goes into List.14, while "99.0" finds no list and does not create one.
TEST_F(PalmFormModelTest, ListStringsBecomeEntriesOfTheirList) {
  TPRCResource list = PalmItem(u"List", u"14", u"", 5, 60, 60, 33);
  form.ApplyResource(list);
  TPRCResource entry = PalmItem(u"List", u"14.1", u"Green", 5, 60, 60, 33);
  form.ApplyResource(entry);
  TPRCResource stray = PalmItem(u"List", u"99.0", u"None", 5, 60, 60, 33);
  form.ApplyResource(stray);
  TRadControl* box = Component(u"List.14");
  ASSERT_TRUE(box);
  // The link is found by the item's full name. Entry 1 arrives here without entry 0, so its
  // position among the entries would not identify it.
  auto* link = box->FindLinkOf<TStringLink>(u"14.1");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->GetNative(), u"Green");
  EXPECT_EQ(form.FindComponent(u"List.99"), nullptr);
}

TEST(PalmAlertTest, ButtonsAreLaidOutLeftToRightBelowTheMessage) {
  RegisterPalmNodes();
  TPalmAlertNode node;
  TPalmAlert& alert = node.Alert();
  TPRCResource title = PalmItem(u"Title", u"0", u"Delete", 0, 0, 0, 0, 2);
  alert.ApplyResource(title);
  TPRCResource message = PalmItem(u"Message", u"0", u"Delete the record?", 0, 0, 0, 0, 2);
  alert.ApplyResource(message);
  // The numbers become the index in "Buttons[1]" and so on, unlike the dotted names in a form.
  // Equal texts give equal widths, which keeps the sums below simple. The bounds are all zero, so
  // the places have to come from the alert's own layout.
  for (const char16_t* n : {u"1", u"2", u"3"}) {
    TPRCResource button = PalmItem(u"Button", n, u"Yes", 0, 0, 0, 0, 2);
    alert.ApplyResource(button);
  }
  EXPECT_EQ(alert.GetAlertType(), 2);
  EXPECT_EQ(alert.GetBorderStyle(), fbsDialog);
  EXPECT_EQ(alert.GetNativeWidth(), 160);
  EXPECT_EQ(alert.GetNativeTop(), 0);
  auto* label = dynamic_cast<TRadControl*>(alert.FindComponent(u"Message"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->GetTypeName(), "Message");
  EXPECT_EQ(label->GetNativeLeft(), 34);
  EXPECT_EQ(label->GetNativeTop(), 18);
  // The message gets what the width of 160 leaves after 34 on its left and 4 on its right: 122.
  EXPECT_EQ(label->GetNativeWidth(), 160 - 34 - 4);

  // Button places and the alert's height depend on measured sizes, so they are read after this
  // call.
  alert.Measure();
  std::vector<TRadControl*> buttons;
  for (const char16_t* name : {u"Buttons[1]", u"Buttons[2]", u"Buttons[3]"}) {
    buttons.push_back(dynamic_cast<TRadControl*>(alert.FindComponent(name)));
    ASSERT_TRUE(buttons.back());
    EXPECT_EQ(buttons.back()->GetTypeName(), "Button");
    EXPECT_EQ(buttons.back()->GetNativeWidth(), 39);
    EXPECT_EQ(buttons.back()->GetNativeHeight(), 13);
  }
  EXPECT_EQ(buttons[0]->GetLeft(), 8);
  // A gap of 4 separates the buttons, so with a width of 39 they start at 8, 51 and 94.
  EXPECT_EQ(buttons[1]->GetLeft(), 8 + 39 + 4);
  EXPECT_EQ(buttons[2]->GetLeft(), 8 + 2 * (39 + 4));
  // The 16 is split into 8 above the buttons and 8 below them, so their top lies 8 under the
  // message. The label's height is taken as measured, since it depends on the text.
  const int height = label->GetTop() + label->GetHeight() + 16 + buttons[0]->GetHeight();
  EXPECT_EQ(alert.GetHeight(), height);
  for (TRadControl* button : buttons) EXPECT_EQ(button->GetTop(), height - 8 - button->GetHeight());
}

// --- the look -----------------------------------------------------------------

class PalmLookTest : public ::testing::Test {
 protected:
  // Canvas must be set before the look draws. The canvas is declared first and so outlives the
  // look that points to it.
  void SetUp() override { look.Canvas = &canvas; }
  TRecordingCanvas canvas;
  TPalmLook look;
};

TEST_F(PalmLookTest, PlainPartsDrawLittleOrNothing) {
  EXPECT_EQ(look.GetName(), u"Palm");
  EXPECT_EQ(look.GetBorderWidth(kStyleModalFrame | kStyleClientEdge), 0);
  look.DrawLabel(0, 0, 10, 10, 0, clWhite, 0);
  look.DrawComboBox(0, 0, 10, 10, 0, clWhite, 0, false, 0, 0, 0);
  // This bar is wider than high and passes 0 where the vertical one further down passes 1; it
  // leaves the canvas empty.
  look.DrawScrollBar(0, 0, 50, 7, 0, clWhite, 0, 0, true, 7);
  EXPECT_TRUE(canvas.Lines.empty());
  look.DrawEdit(1, 2, 30, 12, 0, clWhite, 0, 0);
  // The canvas records corners, not sizes: 1 + 30 = 31 and 2 + 12 = 14. The edit field is a dotted
  // outline without a fill.
  EXPECT_EQ(canvas.Text(), "Rectangle 1,2,31,14 clBlack/none dot");
}

TEST_F(PalmLookTest, ButtonsAreRoundUnlessFlat) {
  look.DrawButton(0, 0, 40, 12, 0, clWhite, 0, kButtonFlat);
  EXPECT_EQ(canvas.Text(), "Rectangle 0,0,40,12 clBlack/clWhite");
  // Lines keeps growing from call to call, so the flat button's rectangle has to go before the
  // round button is examined.
  canvas.Lines.clear();
  look.DrawButton(0, 0, 40, 12, 0, clWhite, 0, 0);
  // The outline is made of many short strokes. In the loop below, rfind with position 0 tests how
  // a line starts, so a rectangle or a fill among them would fail.
  ASSERT_GT(canvas.Lines.size(), 8u);
  // The outline stays inside the button and its corners are cut.
  for (const std::string& line : canvas.Lines) EXPECT_EQ(line.rfind("LineTo ", 0), 0u) << line;
  EXPECT_EQ(canvas.Text().find("LineTo 0,0-"), std::string::npos);
  // The last column of a button 40 wide is 39, so an edge from 4 to 35 is cut by 4 at both ends.
  // The space after the coordinates keeps a longer number from matching.
  EXPECT_NE(canvas.Text().find("LineTo 4,0-35,0 "), std::string::npos) << canvas.Text();
}

TEST_F(PalmLookTest, CheckBoxesGetTheirMark) {
  look.DrawCheckBox(10, 20, 60, 12, 0, clWhite, 0, 0, 10, true, false);
  const std::string text = canvas.Text();
  // The box is 10 by 10 and centred in the height of 12, so its top is 20 + (12 - 10) / 2 = 21.
  EXPECT_NE(text.find("Rectangle 10,21,20,31 clBlack/clWhite"), std::string::npos) << text;
  EXPECT_NE(text.find("LineTo 12,24-14,26 clBlack width=2"), std::string::npos) << text;
  // The second stroke starts at 14,26, where the first one ends, so the two join into one mark.
  EXPECT_NE(text.find("LineTo 14,26-19,21 clBlack width=2"), std::string::npos) << text;
}

// A single border is one unfilled rectangle, while a dialog border is drawn without a rectangle,
// in strokes as wide as the 2 passed in. The outline has the same colour in both cases and does
// not take the white given as background.
TEST_F(PalmLookTest, FormsAreFramedInTheFormColour) {
  look.DrawForm(0, 0, 160, 70, clWhite, 0, fbsSingle, 0, 0, true, true);
  EXPECT_NE(canvas.Text().find("Rectangle 0,0,160,70 $00333399/none"), std::string::npos) << canvas.Text();
  canvas.Lines.clear();
  look.DrawForm(0, 0, 160, 70, clWhite, 0, fbsDialog, 2, 0, true, true);
  EXPECT_EQ(canvas.Text().find("Rectangle"), std::string::npos);
  EXPECT_NE(canvas.Text().find("$00333399 width=2"), std::string::npos) << canvas.Text();
}

TEST_F(PalmLookTest, VerticalScrollBarsHaveArrowsAndAHatchedColumn) {
  look.DrawScrollBar(0, 0, 8, 40, 0, clWhite, 0, 1, true, 8);
  const std::string text = canvas.Text();
  // The clip leaves 4 pixels free at the top and bottom of the 40, where the arrows go, and 2 on
  // either side of the 8.
  EXPECT_NE(text.find("Clip 2,4,6,36"), std::string::npos) << text;
  EXPECT_NE(text.find("LineTo 4,0-5,0"), std::string::npos) << text;  // the top arrow's tip
  // The clip must be undone after the column, or later drawing on this canvas would be cut off as
  // well.
  EXPECT_NE(text.find("RestoreState"), std::string::npos);
}

TEST_F(PalmLookTest, TrackBarsHaveElevenTicksPerSide) {
  // Lines is emptied first because the helper runs three times on the same canvas, and earlier
  // ticks would be counted again.
  auto ticks = [this](int tickMarks) {
    canvas.Lines.clear();
    look.DrawTrackBar(0, 0, 120, 30, clWhite, false, 0, tickMarks);
    int count = 0;
    // The comparison adds 1 for a line that starts with "LineTo". All such lines count as ticks,
    // so drawing another part of the track bar with LineTo would break these totals.
    for (const std::string& line : canvas.Lines) count += line.rfind("LineTo", 0) == 0;
    return count;
  };
  EXPECT_EQ(ticks(kTickMarksBottomRight), 11);
  EXPECT_EQ(ticks(kTickMarksTopLeft), 11);
  EXPECT_EQ(ticks(kTickMarksBoth), 22);
  canvas.Lines.clear();
  look.DrawTrackBar(0, 0, 120, 30, clRed, true, 0, kTickMarksBoth);
  // The order matters: the background covers the whole area, so it has to be painted before the
  // white part.
  EXPECT_EQ(canvas.Lines[0], "FillRect 0,0,120,30 clRed");
  // The white area is inset by 8 at the sides and 7 at top and bottom: 120 - 8 = 112 and 30 - 7 =
  // 23.
  EXPECT_EQ(canvas.Lines[1], "FillRect 8,7,112,23 clWhite");
}

}  // namespace
}  // namespace gs
