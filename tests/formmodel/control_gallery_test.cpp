// One form per family of control models (labels and edits, buttons and
// images, check boxes and lists, notebooks and tabs) with one control of
// every class, painted by the Windows look: on the Qt canvas into a
// gallery PNG in the artifacts folder (kept for review, not compared by
// pixels), and on the recording canvas compared with a golden log.
#include "formmodel/controls/standard_controls.h"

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

using formmodel_testing::FormFixture;
using formmodel_testing::TViewOnCanvas;

// The gallery folder: $GS_TEST_ARTIFACTS/formmodel, else beside the
// tests' temporary folder.
std::filesystem::path GalleryFolder() {
  const char* env = std::getenv("GS_TEST_ARTIFACTS");
  const std::filesystem::path root =
      env && *env ? std::filesystem::path(env)
                  : std::filesystem::absolute(testing_tools::TestTempRoot()).parent_path() / "test-artifacts";
  const std::filesystem::path dir = root / "formmodel";
  std::filesystem::create_directories(dir);
  return dir;
}

struct TGalleryControl {
  const char* Class;
  int Width, Height;
  std::function<void(TRadControl&)> Setup;
};

template <class T>
std::function<void(TRadControl&)> As(std::function<void(T&)> setup) {
  return [setup](TRadControl& c) { setup(static_cast<T&>(c)); };
}

auto Caption(const WideString& text) {
  return [text](TRadControl& c) { c.GetCaptionLink()->SetNative(text); };
}
auto Text(const WideString& text) {
  return [text](TRadControl& c) { c.GetTextLink()->SetNative(text); };
}
auto Items(std::vector<WideString> items, std::function<void(TRadControl&)> more = nullptr) {
  return [items, more](TRadControl& c) {
    auto& list = static_cast<TRadListControl&>(c);
    for (std::size_t i = 0; i < items.size(); ++i) list.SetItem(Format(u"Items[%d]", {static_cast<int>(i)}), items[i]);
    if (more) more(c);
  };
}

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
         e.GetLabelCaptionLink()->SetNative(u"Labeled edit");
         e.GetTextLink()->SetNative(u"Value");
       })},
      {"TRadSpinEdit", 121, 21, Text(u"42")},
      {"TRadUpDownEdit", 121, 21, Text(u"7")},
      {"TRadIPAddress", 121, 21, Text(u"127.0.0.1")},
      {"TRadPanel", 185, 41, Caption(u"Panel")},
  };
}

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
         static_cast<TRadComboBox&>(c).SetStyle(csSimple);
         c.GetTextLink()->SetNative(u"Simple");
       })},
      {"TRadScrollBar", 121, 18, nullptr},
      {"TRadHorizontalScrollBar", 121, 18, nullptr},
      {"TRadVerticalScrollBar", 18, 121, nullptr},
  };
}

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

class ControlGalleryTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    RegisterFormModelClasses();
  }
  // A form with the controls in rows of three cells.
  TRadForm* MakeForm(const std::vector<TGalleryControl>& controls) {
    form = Make<TRadForm>(u"Form1", nullptr, &root);
    form->SetParentFont(false);
    node->Form = form;
    constexpr int kMargin = 10, kGap = 30;
    int x = kMargin, y = kMargin + 16, rowHeight = 0, widest = 0, index = 0;
    Scan();
    for (const TGalleryControl& c : controls) {
      if (index > 0 && index % 3 == 0) {
        x = kMargin;
        y += rowHeight + kGap;
        rowHeight = 0;
      }
      std::unique_ptr<TRadComponent> made = CreateRadComponent(c.Class);
      made->SetNode(node);
      made->SetName(Utf8ToWide(std::string(c.Class).substr(4) + std::to_string(++index)));
      auto* control = static_cast<TRadControl*>(form->Adopt(std::move(made)));
      control->SetNativeLeft(x);
      control->SetNativeTop(y);
      control->SetNativeWidth(c.Width);
      control->SetNativeHeight(c.Height);
      if (c.Setup) c.Setup(*control);
      if (std::string(c.Class) == "TRadPageControl") {
        for (const char16_t* caption : {u"General", u"Details"}) {
          auto sheet = std::make_unique<TRadTabSheet>();
          sheet->SetNode(node);
          sheet->SetName(caption);
          sheet->GetCaptionLink()->SetNative(caption);
          control->Adopt(std::move(sheet));
        }
        static_cast<TRadPageControl*>(control)->SetTabIndex(1);
      } else if (std::string(c.Class) == "TRadNotebook") {
        for (const char16_t* name : {u"Page1", u"Page2"}) {
          auto page = std::make_unique<TRadNotebookPage>();
          page->SetNode(node);
          page->SetName(name);
          control->Adopt(std::move(page));
        }
      }
      x += std::max(c.Width, 200) + kGap;
      widest = std::max(widest, x);
      rowHeight = std::max(rowHeight, c.Height);
    }
    form->SetNativeLeft(0);
    form->SetNativeTop(0);
    form->SetNativeWidth(widest + kMargin);
    form->SetNativeHeight(y + rowHeight + kMargin + 40);
    Idle();
    return form;
  }
  // Lays the form out and paints it on the canvas.
  void Paint(TCanvas& canvas, int width, int height) {
    TViewOnCanvas v(canvas, width, height);
    // The native texts, in the font colour of the form.
    doc->SetViewNatives(true);
    v.View.SetViewDocument(doc.get());
    v.View.ShowGraph(form);
    form->Refresh();
    for (int i = 0; i < form->GetCount(); ++i) form->GetGraph(i)->Refresh();
    form->Arrange();
    v.View.Paint();
    v.View.ShowGraph(nullptr);
  }
  void CheckFamily(const std::string& family, const std::vector<TGalleryControl>& controls) {
    MakeForm(controls);
    const int width = form->GetWidth() + 20, height = form->GetHeight() + 20;

    TQtImageCanvas image(width, height, clWhite);
    Paint(image, width, height);
    const std::filesystem::path png = GalleryFolder() / ("controls_" + family + ".png");
    ASSERT_TRUE(image.SavePng(png.string())) << png;
    EXPECT_TRUE(std::filesystem::file_size(png) > 1000) << png;

    TRecordingCanvas recording;
    Paint(recording, width, height);
    const std::string dump = recording.Text() + "\n";
    const std::string golden = std::string(GS_FIXTURES_DIR) + "/formmodel/controls_" + family + ".expected.txt";
    if (std::getenv("GS_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << dump;
    const std::string expected = formmodel_testing::ReadFileText(golden);
    if (dump != expected) {
      const std::filesystem::path actual = GalleryFolder() / ("controls_" + family + ".actual.txt");
      std::ofstream(actual, std::ios::binary) << dump;
      ASSERT_FALSE(expected.empty()) << "missing " << golden;
      EXPECT_EQ(dump, expected) << "golden file " << golden << "; this run's log is " << actual;
    }
    // Every control drew inside its own clip.
    for (int i = 0; i < form->GetCount(); ++i) {
      const TRect r = form->GetGraph(i)->GetViewRect();
      const std::string clip = "Clip " + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
                               std::to_string(r.Right) + "," + std::to_string(r.Bottom);
      EXPECT_NE(std::find(recording.Lines.begin(), recording.Lines.end(), clip), recording.Lines.end())
          << WideToUtf8(form->GetGraph(i)->GetName());
    }
  }

  std::unique_ptr<TRadComponent> root;
  TRadForm* form = nullptr;
};

TEST_F(ControlGalleryTest, LabelsEditsPanelsAndBars) { CheckFamily("labels_edits", LabelsAndEdits()); }
TEST_F(ControlGalleryTest, ButtonsGroupBoxesImagesAndAdditionalControls) {
  CheckFamily("buttons_images", ButtonsAndImages());
}
TEST_F(ControlGalleryTest, CheckBoxesListsCombosAndScrollBars) { CheckFamily("checks_lists", ChecksAndLists()); }
TEST_F(ControlGalleryTest, NotebooksAndTabControls) { CheckFamily("notebooks_tabs", NotebooksAndTabs()); }

}  // namespace
}  // namespace gs
