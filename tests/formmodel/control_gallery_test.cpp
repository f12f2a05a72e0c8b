// One form per family of control models (labels and edits, buttons and
// images, check boxes and lists, notebooks and tabs) with one control of
// every class, painted by the Windows look: on the Qt canvas into a
// gallery PNG in the artifacts folder (kept for review, not compared by
// pixels), and on the recording canvas compared with a golden log.
#include "formmodel/controls/standard_controls.h"

#include "control_gallery_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "formmodel/controls/control_properties.h"
#include "formmodel/graph/form_model.h"
#include "formmodel_test_support.h"
#include "platform/qt_canvas.h"
#include "tools/test_files.h"

namespace gs {
namespace {

using formmodel_testing::ControlGalleryTest;
using formmodel_testing::TGalleryControl;
using formmodel_testing::As;

// Describes four families of controls as tables of class name, size and setup function, and hands
// each table to CheckFamily, which builds the form, paints it twice and compares the recorded log
// with a golden file. The small helpers return setup functions that hold their own copy of the
// texts, because a setup runs later, when the control has been created and sized. The order of a
// table matters: it decides the cell in the rows of three and the number at the end of the
// control's name, so moving or inserting an entry also changes the golden log.
auto Caption(const WideString& text) {
  return [text](TRadControl& c) { c.GetCaptionLink()->SetNative(text); };
}
auto Text(const WideString& text) {
  return [text](TRadControl& c) { c.GetTextLink()->SetNative(text); };
}
// The cast to TRadListControl is unchecked, so this fits list classes alone. The optional second
// setup runs after the items are filled in, which lets a combo box get its text or style on top of
// them; a null one is skipped.
auto Items(std::vector<WideString> items, std::function<void(TRadControl&)> more = nullptr) {
  return [items, more](TRadControl& c) {
    auto& list = static_cast<TRadListControl&>(c);
    for (std::size_t i = 0; i < items.size(); ++i) list.SetItem(Format(u"Items[%d]", {static_cast<int>(i)}), items[i]);
    if (more) more(c);
  };
}

// The control name is the class name without its first four characters plus a counter from 1, so
// the third entry becomes Label3. Thirteen entries in rows of three leave the panel alone in the
// fifth row.
std::vector<TGalleryControl> LabelsAndEdits() {
  return {
      {"TRadActionMainMenuBar", 200, 29, nullptr},
      {"TRadActionToolBar", 200, 29, nullptr},
      {"TRadLabel", 120, 13, Caption(u"&Label caption")},
      {"TRadStaticText", 120, 17, Caption(u"Static text")},
      {"TRadEdit", 121, 21, Text(u"Edit text")},
      {"TRadMemo", 185, 89, As<TRadMemo>([](TRadMemo& m) {
         m.GetTextLink()->SetNative(u"First line\r\nSecond line");
         m.ScrollBarsProperty()->SetValue(ssVertical);
       })},
      {"TRadRichEdit", 185, 89, Text(u"Rich text")},
      {"TRadButtonEdit", 121, 21, Text(u"Browse")},
      {"TRadLabeledEdit", 121, 21, As<TRadLabeledEdit>([](TRadLabeledEdit& e) {
         // This control has two separate links, one for the label beside it and one for the edit's
         // own text.
         e.GetLabelCaptionLink()->SetNative(u"Labeled edit");
         e.GetTextLink()->SetNative(u"Value");
       })},
      {"TRadSpinEdit", 121, 21, Text(u"42")},
      {"TRadUpDownEdit", 121, 21, Text(u"7")},
      {"TRadIPAddress", 121, 21, Text(u"127.0.0.1")},
      {"TRadPanel", 185, 41, Caption(u"Panel")},
  };
}

// The tallest control of a row sets where the next row starts: the first row begins at y = 26 and
// is 25 high, so the second begins at 26 + 25 + 30 = 81.
std::vector<TGalleryControl> ButtonsAndImages() {
  return {
      {"TRadButton", 75, 25, Caption(u"Button")},
      {"TRadFlatButton", 75, 25, Caption(u"Flat")},
      {"TRadPictureButton", 75, 25, As<TRadPictureButton>([](TRadPictureButton& b) { b.SetKind(bkOK); })},
      {"TRadSpeedButton", 23, 22, Caption(u"S")},
      {"TRadGroupBox", 185, 105, Caption(u"Group box")},
      {"TRadShade", 185, 105, Caption(u"Shade")},
      {"TRadRadioGroup", 185, 105, As<TRadRadioGroup>([](TRadRadioGroup& g) {
         g.GetCaptionLink()->SetNative(u"Radio group");
         // Five items in two columns make three rows, so the second column stays one item short.
         for (int i = 0; i < 5; ++i) g.GetItemByName(Format(u"Items[%d]", {i}))->SetNative(Format(u"Item %d", {i}));
         g.SetColumns(2);
         g.SetItemIndex(1);
       })},
      {"TRadImage", 105, 105, nullptr},
      {"TRadGrid", 200, 100, nullptr},
      {"TRadShape", 65, 65, As<TRadShape>([](TRadShape& s) { s.SetShape(stCircle); })},
      {"TRadLine", 65, 65, nullptr},
      {"TRadBevel", 50, 50, nullptr},
      {"TRadScrollBox", 185, 41, nullptr},
      {"TRadCheckListBox", 121, 97, Items({u"Alpha", u"Beta", u"Gamma"})},
      {"TRadSplitter", 6, 100, nullptr},
      {"TRadControlBar", 100, 50, nullptr},
      {"TRadValueListEditor", 200, 100, nullptr},
      {"TRadColorBox", 145, 22, nullptr},
      {"TRadChart", 220, 140, nullptr},
  };
}

// A class may appear more than once to show another state. The counter keeps the names apart, as
// with CheckBox1 and CheckBox2.
std::vector<TGalleryControl> ChecksAndLists() {
  return {
      {"TRadCheckBox", 97, 17, As<TRadCheckBox>([](TRadCheckBox& c) {
         c.GetCaptionLink()->SetNative(u"Check box");
         c.SetChecked(true);
       })},
      {"TRadCheckBox", 97, 17, As<TRadCheckBox>([](TRadCheckBox& c) {
         c.GetCaptionLink()->SetNative(u"Box right");
         c.SetAlignment(taLeftJustify);
       })},
      {"TRadRadioButton", 97, 17, As<TRadRadioButton>([](TRadRadioButton& r) {
         r.GetCaptionLink()->SetNative(u"Radio button");
         r.SetChecked(true);
       })},
      {"TRadListBox", 121, 97, Items({u"Red", u"Green", u"Blue", u"Cyan", u"Magenta", u"Yellow", u"Black"})},
      {"TRadComboBox", 145, 21, Items({u"Small", u"Large"}, Text(u"Combo box"))},
      {"TRadComboBox", 145, 80, Items({u"Small", u"Large"}, [](TRadControl& c) {
         // The simple style keeps the height given in the table, here 80, where the entry before
         // it uses 21.
         static_cast<TRadComboBox&>(c).SetStyle(csSimple);
         c.GetTextLink()->SetNative(u"Simple");
       })},
      {"TRadScrollBar", 121, 18, nullptr},
      {"TRadHorizontalScrollBar", 121, 18, nullptr},
      {"TRadVerticalScrollBar", 18, 121, nullptr},
  };
}

// The local helper fills in the captions first and then runs the extra setup, so a call such as
// SetTabIndex(1) finds its tabs in place. The page control and the notebook need no setup here,
// since MakeForm adds their sheets and pages itself.
std::vector<TGalleryControl> NotebooksAndTabs() {
  auto tabs = [](std::vector<WideString> captions, std::function<void(TRadTabControl&)> more) {
    return As<TRadTabControl>([captions, more](TRadTabControl& t) {
      for (std::size_t i = 0; i < captions.size(); ++i) t.GetOrCreateTab(static_cast<int>(i))->Link->SetNative(captions[i]);
      if (more) more(t);
    });
  };
  return {
      {"TRadTabControl", 220, 120, tabs({u"General", u"View", u"Advanced"}, [](TRadTabControl& t) { t.SetTabIndex(1); })},
      {"TRadTabControl", 220, 120,
       tabs({u"First page", u"Second", u"Third page", u"Fourth", u"Fifth", u"Sixth"},
            [](TRadTabControl& t) {
              // At 16 + 8 pixels per character the six tabs need 432 pixels, more than the 220 of
              // the control, so they take several rows. Tab 1 lies in the first row of the flow,
              // the case in which a row has to move next to the page.
              t.SetMultiLine(true);
              t.SetTabIndex(1);
            })},
      {"TRadTabControl", 220, 120,
       tabs({u"One", u"Two", u"Three"}, [](TRadTabControl& t) { t.SetTabPosition(tpBottom); })},
      {"TRadTabControl", 220, 120, tabs({u"One", u"Two", u"Three"}, [](TRadTabControl& t) {
         t.SetStyle(tsButtons);
         t.SetTabIndex(2);
       })},
      {"TRadTabControl", 220, 120, tabs({u"Left", u"Side"}, [](TRadTabControl& t) { t.SetTabPosition(tpLeft); })},
      {"TRadTabControl", 160, 120,
       tabs({u"January", u"February", u"March", u"April"}, nullptr)},  // scrolls
      {"TRadPageControl", 220, 120, nullptr},
      {"TRadNotebook", 150, 120, nullptr},
  };
}

// The first argument becomes part of the file names, controls_labels_edits.png and
// controls_labels_edits.expected.txt, so changing it means renaming the golden file too. With
// GS_UPDATE_GOLDEN set, the golden file is rewritten before the comparison.
TEST_F(ControlGalleryTest, LabelsEditsPanelsAndBars) { CheckFamily("labels_edits", LabelsAndEdits()); }
TEST_F(ControlGalleryTest, ButtonsGroupBoxesImagesAndAdditionalControls) {
  CheckFamily("buttons_images", ButtonsAndImages());
}
TEST_F(ControlGalleryTest, CheckBoxesListsCombosAndScrollBars) { CheckFamily("checks_lists", ChecksAndLists()); }
TEST_F(ControlGalleryTest, NotebooksAndTabControls) { CheckFamily("notebooks_tabs", NotebooksAndTabs()); }

}  // namespace
}  // namespace gs
