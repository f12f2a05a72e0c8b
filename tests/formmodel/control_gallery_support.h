// The gallery of the control families: a form with one control of every
// class of a family, painted by the Windows look on the Qt canvas into a PNG
// in the artifacts folder (kept for review, not compared by pixels) and on
// the recording canvas compared with a golden log.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "formmodel/controls/common_controls.h"
#include "formmodel/controls/standard_controls.h"
#include "formmodel/graph/form_model.h"
#include "formmodel_test_support.h"
#include "platform/qt_canvas.h"
#include "platform/unicode.h"
#include "tools/test_files.h"

namespace gs::formmodel_testing {

// The gallery folder: $GS_TEST_ARTIFACTS/formmodel, else beside the
// tests' temporary folder.
inline std::filesystem::path GalleryFolder() {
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

    // The date picker shows the machine's date: the golden file holds a
    // mark in its place (the date of both ends of the paint, for a paint
    // across midnight).
    const std::string dayBefore = WideToUtf8(TRadDateTimePicker::TodayText());
    TRecordingCanvas recording;
    Paint(recording, width, height);
    std::string dump = recording.Text() + "\n";
    for (const std::string& day : {dayBefore, WideToUtf8(TRadDateTimePicker::TodayText())}) {
      const std::string quoted = "\"" + day + "\"";
      for (std::size_t at = dump.find(quoted); !day.empty() && at != std::string::npos; at = dump.find(quoted, at))
        dump.replace(at, quoted.size(), "\"<today>\"");
    }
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

}  // namespace gs::formmodel_testing
