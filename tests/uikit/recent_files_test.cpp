/*
 * Tests the text measuring, path shortening and bitmap helpers, then the list of recent files
 * built on them. Measuring runs on a recording canvas with fixed character widths, so expected
 * pixels can be counted by hand. The list has each added file checked on another thread and takes
 * the result in through the event loop, so a test must pump events before it can see one. Where
 * timing matters, a TCheckGate made before the files are added holds the checks, and releasing it
 * lets them report.
 */
#include <QPushButton>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include "tools/gui_test_support.h"
#include "uikit/ansi_canvas.h"
#include "uikit/recent_files.h"

namespace gs {
namespace {

// ---- the canvas functions it stands on ---------------------------------------------------------

// Every character 6 pixels wide (TRecordingCanvas with Size 6).
TRecordingCanvas SixPixelCanvas() {
  TRecordingCanvas canvas;
  canvas.Font.Size = 6;
  return canvas;
}

TEST(AnsiCanvasTest, MeasuringSetsTheCharsetAndAnEmptyTextIsZero) {
  TRecordingCanvas canvas = SixPixelCanvas();
  // Even with nothing to measure the charset must be set on the canvas, as the next check shows.
  EXPECT_EQ(TextWidthInCharset(canvas, "", 238), 0);
  EXPECT_EQ(canvas.Font.Charset, 238);
  EXPECT_EQ(TextWidthInCharset(canvas, "abc", 0), 18);
  EXPECT_EQ(canvas.Font.Charset, 0);
  // The recording canvas makes a line twice as high as the font size: 12 for size 6.
  EXPECT_EQ(TextHeightInCharset(canvas, "abc", 0), 12);
  EXPECT_EQ(TextWidthEx("abcd", canvas), 24);
}

TEST(AnsiCanvasTest, PathsAreShortenedAfterTheirFirstFolder) {
  TRecordingCanvas canvas = SixPixelCanvas();
  const AnsiString path = "C:\\Projects\\Customer\\Release\\app.gpr";  // 36 characters
  struct Case {
    int maxWidth;
    const char* expected;
  };
  // The 12 characters up to the first folder's backslash stay, three dots follow, and the rest
  // loses characters from its left until all fits. For 35 characters that is 12 + 3 + 20, so the
  // 24 characters of the rest lose 4.
  const Case cases[] = {
      {36 * 6, "C:\\Projects\\Customer\\Release\\app.gpr"},  // fits: unchanged
      {35 * 6, "C:\\Projects\\...omer\\Release\\app.gpr"},
      {34 * 6, "C:\\Projects\\...mer\\Release\\app.gpr"},
      {20 * 6, "C:\\Projects\\...p.gpr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxWidth);
    EXPECT_EQ(ShortenPathToWidth(canvas, path, c.maxWidth), c.expected);
  }
  // Nothing left to drop: the loop ends with what it has.
  EXPECT_EQ(ShortenPathToWidth(canvas, path, 6), "C:\\Projects\\...");
  // There is no folder to shorten after, so the name comes back whole although its 18 pixels
  // exceed the 6 allowed.
  EXPECT_EQ(ShortenPathToWidth(canvas, "abc", 6), "abc");
  // Forward slashes separate folders as well.
  EXPECT_EQ(ShortenPathToWidth(canvas, "/home/user/projects/app.gpr", 22 * 6), "/home/...jects/app.gpr");
}

TEST(AnsiCanvasTest, LargerFontsMeasureWiderWithoutAWindow) {
  // The machine may substitute another font for Arial, so widths are compared with each other and
  // no exact number is expected.
  const int small = TextWidthInFont("Glossant", u"Arial", 8, {});
  const int large = TextWidthInFont("Glossant", u"Arial", 16, {});
  EXPECT_GT(small, 0);
  EXPECT_GT(large, small);
  EXPECT_GE(TextWidthInFont("Glossant", u"Arial", 8, TFontStyles{fsBold}), small);
}

TEST(AnsiCanvasTest, FontFilesAreLookedForInTheFontFolders) {
  // XDG_DATA_HOME must be set for the test run: getenv gives null otherwise, and a path cannot be
  // built from that.
  const std::filesystem::path data = std::getenv("XDG_DATA_HOME");
  std::filesystem::create_directories(data / "fonts" / "palm");
  std::ofstream(data / "fonts" / "palm" / "NPalmText9.fon") << "font";
  // The file lies one folder deeper, so this passes only if subfolders are searched.
  EXPECT_TRUE(FontFileExists("NPalmText9.fon"));
  // This is the tail of a name that exists; only a whole name may match.
  EXPECT_FALSE(FontFileExists("PalmText9.fon"));
  EXPECT_FALSE(FontFileExists("palm/NPalmText9.fon"));
  EXPECT_FALSE(FontFileExists(""));
}

TEST(AnsiCanvasTest, ADisabledGlyphIsEmbossed) {
  TBitmap glyph(4, 4, clWhite);
  glyph.SetPixel(1, 1, clBlack);
  const TBitmap disabled = CreateDisabledBitmap(glyph, clBtnFace);
  EXPECT_EQ(disabled.Pixel(1, 1), ColorToRGB(SystemColor(16)));  // shadow where the glyph is
  EXPECT_EQ(disabled.Pixel(2, 2), ColorToRGB(SystemColor(20)));  // highlight one down and right
  // Neither the glyph nor its shifted copy covers this pixel, so the white background has become
  // the face colour.
  EXPECT_EQ(disabled.Pixel(3, 0), ColorToRGB(clBtnFace));
}

// ---- the list ---------------------------------------------------------------------------------

// Holds every file check back until released, so a test sees the list
// before any check has reported. The checks share the gate's state, so one
// that wakes after the test has ended finds it still there.
class TCheckGate {
 public:
  TCheckGate() : state_(std::make_shared<TState>()) {
    // The hook is one for all lists, so only one gate can be in use at a time.
    TGsRecentFiles::SetFileCheckHook([state = state_](const std::string&) {
      std::unique_lock<std::mutex> lock(state->Lock);
      // Counts arrivals and is never lowered, so a test can wait until a known number of checks
      // have reached the gate.
      ++state->Waiting;
      // The condition lets a check that arrives after the release pass at once, and sends a
      // spurious wake-up back to waiting.
      state->Open.wait(lock, [&] { return state->Released; });
    });
  }
  ~TCheckGate() {
    // Checks still held would otherwise wait for ever. A second release after the test's own
    // changes nothing.
    Release();
    TGsRecentFiles::SetFileCheckHook(nullptr);
  }
  void Release() {
    std::lock_guard<std::mutex> lock(state_->Lock);
    state_->Released = true;
    state_->Open.notify_all();
  }
  int Waiting() {
    std::lock_guard<std::mutex> lock(state_->Lock);
    return state_->Waiting;
  }

 private:
  struct TState {
    std::mutex Lock;
    std::condition_variable Open;
    bool Released = false;
    int Waiting = 0;
  };
  std::shared_ptr<TState> state_;
};

TEST(RecentFilesTest, AMissingFileLeavesTheListWhenItsCheckReports) {
  const std::filesystem::path dir = testing_tools::MakeUniqueTestDir("recent");
  const std::string present = (dir / "Present.gpr").string();
  const std::string removed = (dir / "Removed.gpr").string();
  std::ofstream(present) << "<document/>";
  TGsRecentFiles list;
  std::vector<std::string> removedNames;
  list.OnRemove = [&](TGsRecentFiles&, const std::string& name) { removedNames.push_back(name); };
  {
    TCheckGate gate;
    list.AddFile(present);
    list.AddFile(removed);
    // The window goes on while the checks wait: both entries are there, undated.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Waiting() == 2; }, 10000));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.ModifiedText(list.GetFile(1)), QStringLiteral("N/A"));
    // Runs the event loop for a moment, so a report that slipped past the gate would show up in
    // the count.
    QTest::qWait(20);
    EXPECT_EQ(list.GetCount(), 2);
    gate.Release();
    // The report arrives through the event loop, so the comparison is retried while events are
    // processed.
    QTRY_COMPARE(list.GetCount(), 1);
  }
  EXPECT_EQ(removedNames, std::vector<std::string>{removed});
  EXPECT_EQ(list.GetFile(0).FileName, present);
  // The two checks finish in no fixed order, so the date of the present file may come after the
  // other's removal.
  QTRY_VERIFY(list.GetFile(0).Modified > 0);
  EXPECT_NE(list.ModifiedText(list.GetFile(0)), QStringLiteral("N/A"));
}

TEST(RecentFilesTest, AChecksReportAfterTheListIsGoneChangesNothing) {
  TCheckGate gate;
  {
    // Destroyed at the end of this block while its check is still held; the wait below makes sure
    // the check has begun by then.
    TGsRecentFiles list;
    list.AddFile("/no/such/file.gpr");
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Waiting() == 1; }, 10000));
  }
  gate.Release();
  QTest::qWait(50);  // the check's report finds no list and is dropped
}

TEST(RecentFilesTest, AddingKeepsTheLimitAndTellsNamesApartByCase) {
  // None of these files is expected to exist; without the gate their checks could remove entries
  // while they are being counted.
  TCheckGate gate;
  TGsRecentFiles list;
  const int empty = list.height();
  // One name more than the list holds, so the count must stop at 16.
  for (int i = 0; i < 17; ++i) list.AddFile("/p/project" + std::to_string(i) + ".gpr");
  EXPECT_EQ(list.GetCount(), 16);
  EXPECT_EQ(list.height(), empty + 16 * list.RowHeight());
  // With room for 20, an unchanged count after the next call can only mean that the name was
  // recognised as listed.
  list.MaxCount = 20;
  list.AddFile("/p/project3.gpr");
  EXPECT_EQ(list.GetCount(), 16);
  list.AddFile("/p/PROJECT3.gpr");
  EXPECT_EQ(list.GetCount(), 17);
  // Checks start in their own time, so only an upper bound can be tested.
  EXPECT_EQ(gate.Waiting() <= 17, true);
  list.RemoveFile("/p/not-listed.gpr");
  EXPECT_EQ(list.GetCount(), 17);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(RecentFilesTest, ButtonsShareTheWidthByTheEventsAssigned) {
  TGsRecentFiles list;
  list.resize(450, list.height());
  list.OnOpen = [](TGsRecentFiles&, const std::string&) {};
  list.LayoutControls();
  // The list itself is never shown, so isVisible would be false for every button; isVisibleTo asks
  // whether it would appear with the list.
  EXPECT_FALSE(list.NewButton()->isVisibleTo(&list));
  EXPECT_TRUE(list.OpenButton()->isVisibleTo(&list));
  EXPECT_EQ(list.OpenButton()->geometry().left(), 0);
  EXPECT_EQ(list.OpenButton()->width(), 450);

  list.OnNew = [](TGsRecentFiles&) {};
  list.OnHelp = [](TGsRecentFiles&) {};
  list.LayoutControls();
  // Two gaps of 5 leave 440 for three buttons, 146 each with 2 pixels over. The last button starts
  // at 302 and takes them, so it still ends at 450.
  const int w = (450 - 10) / 3;
  EXPECT_EQ(list.NewButton()->width(), w);
  EXPECT_EQ(list.OpenButton()->x(), w + 5);
  EXPECT_EQ(list.ManualButton()->x(), 2 * (w + 5));
  EXPECT_EQ(list.ManualButton()->geometry().right() + 1, 450);
}

TEST(RecentFilesTest, OnlyTheNameTextIsHotAndAClickOpensIt) {
  TCheckGate gate;
  QWidget form;
  form.resize(700, 500);
  auto* list = new TGsRecentFiles(&form);
  std::string opened;
  list->OnOpen = [&](TGsRecentFiles&, const std::string& name) { opened = name; };
  list->OnNew = [](TGsRecentFiles&) {};
  list->AddFile("/work/projects/First.gpr");
  list->AddFile("/work/projects/Second.gpr");
  list->Arrange(form, true, 30, 0);
  ASSERT_TRUE(gui_testing::ShowForTest(form));
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(list->width(), 700 * 2 / 3);

  // The first row starts 40 pixels down; the checks below aim 6 pixels into the second.
  const int rowTop = 40 + list->RowHeight();  // the second row
  EXPECT_EQ(list->HotIndexAt(10, rowTop + 6), 1);
  EXPECT_EQ(list->HotIndexAt(list->ModifiedStart() - 20, rowTop + 6), -1);  // right of the name
  EXPECT_EQ(list->HotIndexAt(3, rowTop + 6), -1);
  QTest::mouseMove(list, QPoint(10, rowTop + 6));
  QTRY_COMPARE(list->HotIndex(), 1);
  // Same row but outside the name, so nothing may open although the row was hot a moment ago.
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->ModifiedStart() - 20, rowTop + 6));
  EXPECT_EQ(opened, "");
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(10, rowTop + 6));
  EXPECT_EQ(opened, "/work/projects/Second.gpr");
  gui_testing::GrabToGallery(form, "uikit", "recent_files");

  // Too narrow a window hides the list.
  form.resize(455, 500);
  list->Arrange(form, true, 30, 0);
  EXPECT_FALSE(list->isVisible());
  // Wide enough again, so the list can now be hidden only by the false passed to Arrange.
  form.resize(700, 500);
  list->Arrange(form, false, 30, 0);
  EXPECT_FALSE(list->isVisible());
}

}  // namespace
}  // namespace gs
