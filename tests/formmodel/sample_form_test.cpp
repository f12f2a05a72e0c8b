// One form with a control of every kind the Windows look draws, painted on
// the recording canvas (compared with a golden log) and on the Qt canvas
// (saved as a PNG and probed at a few pixels). A failing test keeps its
// outputs below the test folder for a look; a passing one leaves nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "formmodel/graph/graph.h"
#include "formmodel/graph/graph_view.h"
#include "formmodel/graph/windows_look.h"
#include "foundation/scope_exit.h"
#include "formmodel_test_support.h"
#include "platform/canvas.h"
#include "platform/qt_canvas.h"
#include "tools/test_files.h"

namespace gs {
namespace {

using formmodel_testing::TViewOnCanvas;

// Shared by the insets and the DrawForm call, so the space kept free for the frame and caption
// matches what is painted. The top inset comes to 4 + 18 + 1 = 23 pixels.
constexpr int kFrame = 4;
constexpr int kCaption = 18;

// Root of the sample tree. It paints only the window frame and background; the controls are
// adopted children that paint themselves afterwards, inside the area the insets leave.
class TSampleForm : public TGraphFigure {
 public:
  int GetInsetLeft() const override { return kFrame; }
  int GetInsetTop() const override { return kFrame + kCaption + 1; }
  int GetInsetRight() const override { return kFrame; }
  int GetInsetBottom() const override { return kFrame; }
  bool IsContainer() const override { return true; }
  void PaintControl() override {
    if (TLook* look = GetLook())
      look->DrawForm(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), clBtnFace,
                     kIconSystemMenu | kIconMinimize | kIconMaximize | kIconHelp, 2, kFrame, kCaption, true, true);
  }
};

using TDraw = std::function<void(TLook&, int x, int y, int w, int h)>;

// Adapts a drawing function to a figure. Painting hands the function the current look and the
// figure's rectangle in view coordinates, so a sample needs no class of its own. Without a look
// nothing is drawn.
class TSampleControl : public TGraphFigure {
 public:
  explicit TSampleControl(TDraw draw) : draw_(std::move(draw)) {}
  void PaintControl() override {
    if (TLook* look = GetLook()) draw_(*look, GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight());
  }

 private:
  TDraw draw_;
};

constexpr int kEnabled = kStyleEnabled;
constexpr int kSunken = kStyleEnabled | kStyleClientEdge;

// One table row. The name becomes the figure's name and is the key the tests pass to FindGraph, so
// it has to be unique in the table.
struct TSample {
  const char* name;
  int width, height;
  TDraw draw;
};

// Builds a new table on each call: once for the form and once more for the per-sample checks of
// the log test. The order fixes both the grid cell of a control and its place in the golden log,
// so inserting or moving a row changes the expected log from there on.
std::vector<TSample> Samples() {
  return {
      {"Component", 28, 28, [](TLook& l, int x, int y, int w, int h) { l.DrawComponent(x, y, w, h); }},
      {"ScrollBox", 120, 60,
       [](TLook& l, int x, int y, int w, int h) { l.DrawControl(x, y, w, h, 0, clWindow, kSunken, kScrollBoth); }},
      {"EditButton", 75, 25,
       [](TLook& l, int x, int y, int w, int h) { l.DrawButtonFrame(x, y, w, h, kButtonPushed); }},
      {"TabScroller", 16, 16,
       [](TLook& l, int x, int y, int w, int h) { l.DrawArrowButton(x, y, w, h, 0, kArrowRight); }},
      {"Label", 80, 17,
       [](TLook& l, int x, int y, int w, int h) {
         l.DrawLabel(x, y, w, h, 0, clBtnFace, kEnabled);
         // Set after the label's background is drawn, so that the text goes over it with a clear
         // brush.
         l.GetBrush().Style = bsClear;
         l.DrawTextXYWH(x, y, w, h, u"Label", dtSingleLine | dtVCenter, 0);
       }},
      {"Edit", 120, 21,
       [](TLook& l, int x, int y, int w, int h) { l.DrawEdit(x, y, w, h, 0, clWindow, kSunken, kScrollNone); }},
      {"Memo", 120, 60,
       [](TLook& l, int x, int y, int w, int h) { l.DrawEdit(x, y, w, h, 0, clWindow, kSunken, kScrollVertical); }},
      {"Button", 75, 25,
       [](TLook& l, int x, int y, int w, int h) { l.DrawButton(x, y, w, h, 0, clBtnFace, kEnabled, kButtonDefault); }},
      {"CheckBox", 100, 17,
       [](TLook& l, int x, int y, int w, int h) {
         l.DrawCheckBox(x, y, w, h, 0, clBtnFace, kEnabled, 1, 13, true, false);
       }},
      {"RadioButton", 100, 17,
       [](TLook& l, int x, int y, int w, int h) {
         l.DrawRadioButton(x, y, w, h, 0, clBtnFace, kEnabled, 1, 13, true, false);
       }},
      {"ListBox", 120, 60,
       [](TLook& l, int x, int y, int w, int h) { l.DrawListBox(x, y, w, h, 0, clWindow, kSunken, true, 13); }},
      {"ComboBox", 120, 21,
       [](TLook& l, int x, int y, int w, int h) {
         l.DrawComboBox(x, y, w, h, 0, clWindow, kSunken, true, 13, 21, 0);
       }},
      {"SimpleComboBox", 120, 60,
       [](TLook& l, int x, int y, int w, int h) {
         // Differs from the previous sample in its last argument, 1 instead of 0, and in a control
         // height of 60 that exceeds the 21 passed to the call.
         l.DrawComboBox(x, y, w, h, 0, clWindow, kSunken, true, 13, 21, 1);
       }},
      {"HorzScrollBar", 120, 16,
       [](TLook& l, int x, int y, int w, int h) { l.DrawScrollBar(x, y, w, h, 0, clScrollBar, kEnabled, 0, true, 16); }},
      {"VertScrollBar", 16, 60,
       [](TLook& l, int x, int y, int w, int h) { l.DrawScrollBar(x, y, w, h, 0, clScrollBar, kEnabled, 1, true, 16); }},
      {"GroupBox", 120, 60,
       [](TLook& l, int x, int y, int w, int h) { l.DrawGroupBox(x, y, w, h, 0, clBtnFace, kEnabled, 7); }},
      {"Bevel", 120, 40,
       [](TLook& l, int x, int y, int w, int h) {
         l.DrawBevel(x, y, w, h, 0, clBtnFace, kStyleTransparent, 15, 0, 1, 1);
       }},
      {"Panel", 120, 40,
       [](TLook& l, int x, int y, int w, int h) { l.DrawPanel(x, y, w, h, 1, clBtnFace, kEnabled, 1, 2, 1); }},
      {"Image", 60, 40,
       [](TLook& l, int x, int y, int w, int h) { l.DrawImage(x, y, w, h, 0, clWhite, kEnabled | kStyleSingleBorder); }},
      {"Grid", 120, 60,
       [](TLook& l, int x, int y, int w, int h) { l.DrawGrid(x, y, w, h, 1, clWindow, kSunken, kScrollBoth); }},
      {"Splitter", 3, 60, [](TLook& l, int x, int y, int w, int h) { l.DrawSplitter(x, y, w, h, clBtnFace); }},
      {"ControlBar", 120, 30,
       [](TLook& l, int x, int y, int w, int h) { l.DrawControlBar(x, y, w, h, clBtnFace, 2 | 8); }},
      {"TrackBar", 120, 40,
       [](TLook& l, int x, int y, int w, int h) { l.DrawTrackBar(x, y, w, h, clBtnFace, false, 0, 0); }},
      {"ProgressBar", 104, 20,
       [](TLook& l, int x, int y, int w, int h) { l.DrawProgressBar(x, y, w, h, clBtnFace, 0, 100, 50, false); }},
      {"SmoothProgressBar", 104, 20,
       [](TLook& l, int x, int y, int w, int h) { l.DrawProgressBar(x, y, w, h, clBtnFace, 0, 100, 50, true); }},
      {"UpDown", 16, 24, [](TLook& l, int x, int y, int w, int h) { l.DrawUpDown(x, y, w, h, clBtnFace); }},
      {"TreeView", 120, 60,
       [](TLook& l, int x, int y, int w, int h) { l.DrawTreeView(x, y, w, h, 0, clWindow, kSunken); }},
      {"ListView", 120, 60,
       [](TLook& l, int x, int y, int w, int h) { l.DrawListView(x, y, w, h, 0, clWindow, kSunken); }},
      {"HeaderSection", 60, 17,
       [](TLook& l, int x, int y, int w, int h) { l.DrawHeaderSection(x, y, w, h, 0, false); }},
      {"FlatHeaderSection", 60, 17,
       [](TLook& l, int x, int y, int w, int h) { l.DrawHeaderSection(x, y, w, h, 1, false); }},
      {"StatusBar", 120, 19, [](TLook& l, int x, int y, int w, int h) { l.DrawStatusBar(x, y, w, h, clBtnFace); }},
      {"StatusPanel", 60, 19, [](TLook& l, int x, int y, int w, int h) { l.DrawStatusPanel(x, y, w, h); }},
      {"EdgeBar", 120, 30, [](TLook& l, int x, int y, int w, int h) { l.DrawEdgeBar(x, y, w, h, clBtnFace, 15); }},
      {"ToolButton", 23, 22, [](TLook& l, int x, int y, int w, int h) { l.DrawToolButton(x, y, w, h, true, 0); }},
      {"ToolSeparator", 8, 22, [](TLook& l, int x, int y, int w, int h) { l.DrawToolButton(x, y, w, h, true, 3); }},
      {"Tab", 60, 20, [](TLook& l, int x, int y, int w, int h) { l.DrawTab(x, y, w, h, clBtnFace, true, 0, 0); }},
      {"TabControl", 120, 60, [](TLook& l, int x, int y, int w, int h) { l.DrawTabControl(x, y, w, h, clBtnFace); }},
      {"DataModule", 100, 60,
       [](TLook& l, int x, int y, int w, int h) { l.DrawDataModule(x, y, w, h, kFrame, kCaption, true); }},
      {"Frame", 100, 60, [](TLook& l, int x, int y, int w, int h) { l.DrawFrame(x, y, w, h); }},
      {"Report", 100, 60, [](TLook& l, int x, int y, int w, int h) { l.DrawReport(x, y, w, h); }},
  };
}

constexpr int kColumns = 6;
// A cell has to be larger than the biggest sample. The widest is 120 and the tallest 60, which
// leaves at least 10 pixels across and 15 down between neighbours, so no two controls overlap or
// share a clip rectangle.
constexpr int kCellWidth = 130;
constexpr int kCellHeight = 75;
constexpr int kMargin = 8;

// Lays the samples out row by row in a grid and sizes the form to fit. The caller owns the form,
// and the form owns the controls through Adopt.
std::unique_ptr<TSampleForm> MakeSampleForm() {
  auto form = std::make_unique<TSampleForm>();
  form->SetName(u"SampleForm");
  std::vector<TSample> samples = Samples();
  // Rounds up so that a partly filled last row gets its space: 40 samples give 45 / 6 = 7 rows,
  // the last with four controls. The form is then 804 by 568 pixels.
  int rows = (static_cast<int>(samples.size()) + kColumns - 1) / kColumns;
  form->SetBounds(0, 0, 2 * kMargin + kColumns * kCellWidth + 2 * kFrame,
                  2 * kMargin + rows * kCellHeight + 2 * kFrame + kCaption + 1);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // ProgressBar, for example, has index 23, so it lands in column 5 of row 3 with its bounds
    // starting at 658, 233.
    int col = static_cast<int>(i) % kColumns;
    int row = static_cast<int>(i) / kColumns;
    TSampleControl* control = form->Adopt(std::make_unique<TSampleControl>(samples[i].draw));
    // Widens the name one char at a time, which is right only for plain ASCII names. The lookup in
    // the log test converts in the same way.
    control->SetName(WideString(samples[i].name, samples[i].name + std::char_traits<char>::length(samples[i].name)));
    control->SetBounds(kMargin + col * kCellWidth, kMargin + row * kCellHeight, samples[i].width, samples[i].height);
  }
  return form;
}

// Where a failed test's outputs are kept after the process ends.
std::string KeptOutputFolder() {
  // Creating a folder that already exists is no error, so repeated failures reuse it and overwrite
  // the earlier output.
  std::filesystem::path folder = testing_tools::TestTempRoot() / "formmodel";
  std::filesystem::create_directories(folder);
  return folder.string();
}

// Paints the form onto a canvas that records its calls as text lines, compares the whole text with
// the stored log, then checks that each sample contributed to it.
TEST(SampleFormTest, RecordedDrawingMatchesTheGoldenLog) {
  std::unique_ptr<TSampleForm> form = MakeSampleForm();
  TRecordingCanvas canvas;
  TViewOnCanvas v(canvas, form->GetWidth(), form->GetHeight());
  v.View.ShowGraph(form.get());
  v.View.Paint();
  std::string dump = canvas.Text() + "\n";

  std::string golden = std::string(GS_FIXTURES_DIR) + "/formmodel/windows_look_sample.expected.txt";
  // With GS_UPDATE_GOLDEN set to anything, this run's log replaces the golden file before it is
  // read, so the comparison below is against the new text. The temporary stream closes at the end
  // of the statement, which puts the data on disk in time for the read. Binary mode keeps line
  // ends the same on every platform.
  if (std::getenv("GS_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << dump;
  std::string expected = formmodel_testing::ReadFileText(golden);
  if (dump != expected) {
    const std::string actual = KeptOutputFolder() + "/windows_look_sample.actual.txt";
    std::ofstream(actual, std::ios::binary) << dump;
    // The actual log is already written at this point, so it is kept even when there is no golden
    // file. Stopping here avoids a diff of the whole log against nothing.
    ASSERT_FALSE(expected.empty()) << "missing " << golden;
    // Not fatal, so the per-sample checks below still run and can name the control that went
    // wrong.
    EXPECT_EQ(dump, expected) << "golden file " << golden << "; this run's log is " << actual;
  }

  // Every sample drew something of its own.
  for (const TSample& sample : Samples()) {
    SCOPED_TRACE(sample.name);
    TGraph* control = form->FindGraph(WideString(sample.name, sample.name + std::char_traits<char>::length(sample.name)));
    ASSERT_NE(control, nullptr);
    TRect r = control->GetViewRect();
    // The clip line identifies a control in the log, since its text holds the control's own
    // rectangle in view coordinates.
    std::string clip = "Clip " + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
                       "," + std::to_string(r.Bottom);
    auto at = std::find(canvas.Lines.begin(), canvas.Lines.end(), clip);
    ASSERT_NE(at, canvas.Lines.end());
    // A control's body comes before the state it saves for its children.
    ASSERT_GE(at - canvas.Lines.begin(), 2);
    // Expected order is the body, SaveState, then Clip. If a control drew nothing, the line two
    // before its clip would be the RestoreState that ended the previous control.
    EXPECT_EQ(*(at - 1), "SaveState");
    EXPECT_NE(*(at - 2), "RestoreState") << "nothing drawn for " << sample.name;
  }
  v.View.ShowGraph(nullptr);
}

// Paints the same form into an image, saves it and probes the file after reading it back, so that
// saving and loading are covered as well as the drawing.
TEST(SampleFormTest, QtCanvasPaintsTheFormIntoAPng) {
  std::unique_ptr<TSampleForm> form = MakeSampleForm();
  TQtImageCanvas canvas(form->GetWidth(), form->GetHeight());
  TViewOnCanvas v(canvas, form->GetWidth(), form->GetHeight());
  v.View.ShowGraph(form.get());
  v.View.Paint();
  const std::string png = (testing_tools::TestWorkDir("formmodel") / "windows_look_sample.png").string();
  // Set up before the first assertion, because a failing ASSERT returns from the test at once and
  // the copy still has to happen. The path is captured by reference, which works because it is
  // declared earlier and destroyed later. A failed copy, such as when no picture was saved, ends
  // up in the error code and only drops the message.
  TGsScopeExit keepOnFailure([&png] {
    if (!::testing::Test::HasFailure()) return;
    std::error_code ec;
    const std::string kept = KeptOutputFolder() + "/windows_look_sample.png";
    std::filesystem::copy_file(png, kept, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) std::cout << "this run's picture is " << kept << "\n";
  });
  ASSERT_TRUE(canvas.SavePng(png));
  TBitmap image;
  ASSERT_TRUE(LoadBitmapFile(png, image));
  EXPECT_EQ(image.Width(), form->GetWidth());
  EXPECT_EQ(image.Height(), form->GetHeight());

  // The caption bar, the progress blocks and their gaps, the smooth bar.
  EXPECT_EQ(image.Pixel(30, 10), ColorToRGB(clActiveCaption));
  TGraph* blocks = form->FindGraph(u"ProgressBar");
  TRect b = blocks->GetViewRect();
  // The bar is 104 wide with its blocks starting 2 pixels in, and position 50 of 100 fills half of
  // the inner 100, which is 50 pixels or five steps of 10. Each step is 8 pixels of block and 2 of
  // gap: the first block covers offsets 2 to 9 and offset 10 is background.
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(image.Pixel(b.Left + 2 + k * 10, b.Top + 5), ColorToRGB(clHighlight));
    EXPECT_EQ(image.Pixel(b.Left + 2 + k * 10 + 7, b.Top + 5), ColorToRGB(clHighlight));
    EXPECT_EQ(image.Pixel(b.Left + 2 + k * 10 + 8, b.Top + 5), ColorToRGB(clBtnFace));
  }
  // A sixth block would start at 2 + 5 * 10 = 52, so background here shows that the bar stops
  // after five.
  EXPECT_EQ(image.Pixel(b.Left + 52, b.Top + 5), ColorToRGB(clBtnFace));
  TRect s = form->FindGraph(u"SmoothProgressBar")->GetViewRect();
  // The smooth bar fills the same 50 pixels without gaps: offset 51 is the last one filled and 52
  // the first one empty.
  EXPECT_EQ(image.Pixel(s.Left + 51, s.Top + 5), ColorToRGB(clHighlight));
  EXPECT_EQ(image.Pixel(s.Left + 52, s.Top + 5), ColorToRGB(clBtnFace));
  // The edit's sunken edge: grey outside at the top left, white at the bottom right.
  TRect e = form->FindGraph(u"Edit")->GetViewRect();
  EXPECT_EQ(image.Pixel(e.Left, e.Top), ColorToRGB(clBtnShadow));
  // Right and Bottom lie just past the rectangle, so the last pixel inside is one less in each
  // direction.
  EXPECT_EQ(image.Pixel(e.Right - 1, e.Bottom - 1), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(image.Pixel(e.Left + 10, e.Top + 10), ColorToRGB(clWindow));
  // Detaches the form from the view while both still exist.
  v.View.ShowGraph(nullptr);
}

}  // namespace
}  // namespace gs
