/*
 * Runs report handlers through the printer and checks the pages they leave, in a preview or in a
 * PDF file. A handler runs on a thread of its own while the test keeps its event loop going, so a
 * test opens the preview, waits for the job to finish and then reads the pages. Values a handler
 * shares with a test still waiting on it are atomic; plain ones are read after the wait. Closing
 * the preview cancels the job and drops its pages, and a changed page setup generates them again.
 */
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>

#include <atomic>
#include <fstream>

#include "tools/gui_test_support.h"
#include "uikit/print_preview.h"

namespace gs {
namespace {

// Waits (events running) until the generator has finished its job.
bool WaitFinished(TMyPrinter& printer) {
  // Gives false after 20 seconds, so callers must assert the result: the pages may not be read
  // while the generator could still be adding to them.
  return QTest::qWaitFor([&] { return printer.Finished() && !printer.Generating(); }, 20000);
}

// A report of a given number of pages, each with its number as text.
void PrintPages(TMyPrinter& printer, int pages) {
  // The first page is open from the start, so n pages take n - 1 calls of NewPage. The number is
  // written as one character, which limits this to 9 pages. Checking Cancelled before each page
  // lets a closed preview end the report early.
  printer.SetProgressTotal(pages);
  for (int i = 1; i <= pages && !printer.Cancelled(); ++i) {
    if (i > 1) printer.NewPage();
    printer.Canvas().TextOut(0, 0, u"Sheet " + std::u16string(1, static_cast<char16_t>(u'0' + i)));
    printer.StepProgress();
  }
}

TEST(MyPrinterTest, MarginsAndPrintableAreaAtTheDefaults) {
  TMyPrinter printer;
  EXPECT_EQ(printer.Resolution, 600);
  // 600 dots per inch divided by 25.4 mm per inch.
  EXPECT_NEAR(printer.GetPixelsPerMm(), 23.622047f, 1e-5);
  EXPECT_EQ(printer.GetLeftMargin(), 295);
  EXPECT_EQ(printer.GetBottomMargin(), 295);
  EXPECT_EQ(printer.GetPrintWidth(), 4086);
  EXPECT_EQ(printer.GetPrintHeight(), 6154);
}

TEST(MyPrinterTest, ProgressPercentRoundsHalvesToEven) {
  struct Case {
    int total, steps, percent;
  };
  // One of 8 is 12.5 percent and goes down to 12, three of 8 is 37.5 and goes up to 38: both to
  // the even neighbour. A total of 0 must give 0 and not divide by it.
  const Case cases[] = {{3, 1, 33}, {3, 2, 67}, {8, 1, 12}, {8, 3, 38}, {0, 0, 0}, {4, 4, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.steps << " of " << c.total);
    TMyPrinter printer;
    printer.SetProgressTotal(c.total);
    for (int i = 0; i < c.steps; ++i) printer.StepProgress();
    EXPECT_EQ(printer.GetProgressPercent(), c.percent);
  }
}

TEST(MyPreviewTest, PagesAppearAsTheyAreGeneratedAndPagingStaysInRange) {
  TMyPreview preview;
  preview.resize(400, 500);
  ASSERT_TRUE(gui_testing::ShowForTest(preview));
  int pageEvents = 0;
  preview.OnPage = [&](TMyPreview&) { ++pageEvents; };
  preview.Printer().OnPrint = [](TMyPrinter& p) { PrintPages(p, 3); };
  EXPECT_EQ(preview.GetPageNumber(), 0);

  preview.Open();
  // The index is on the first page as soon as Open returns, without waiting for the generator. It
  // counts from 0, while GetPageNumber counts from 1 and gives 0 when there is no page.
  EXPECT_EQ(preview.PageIndex(), 0);
  ASSERT_TRUE(WaitFinished(preview.Printer()));
  // The page events can arrive after the generator has finished, so this goes on running the event
  // loop until all three are in.
  QTRY_COMPARE(pageEvents, 3);
  EXPECT_EQ(preview.GetPageCount(), 3);
  EXPECT_EQ(preview.GetPageNumber(), 1);

  preview.PriorPage();
  EXPECT_EQ(preview.PageIndex(), 0);
  preview.LastPage();
  EXPECT_EQ(preview.PageIndex(), 2);
  // Already on the last of three pages, so the index stays at 2 instead of running past the end.
  preview.NextPage();
  EXPECT_EQ(preview.PageIndex(), 2);
  QTest::keyClick(&preview, Qt::Key_Home);
  EXPECT_EQ(preview.PageIndex(), 0);
  QTest::keyClick(&preview, Qt::Key_PageDown);
  EXPECT_EQ(preview.PageIndex(), 1);

  // Each page holds what was drawn on it, and only that.
  const TMyPrinterPage* second = preview.Printer().GetPage(1);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->Metafile.Commands().size(), 1u);
  EXPECT_EQ(second->Metafile.Commands()[0].Text, u"Sheet 2");
  // The report set no font, so this is the one the page starts with, at the printer's resolution.
  EXPECT_EQ(second->Metafile.Commands()[0].Font.Name, u"Arial");
  EXPECT_EQ(second->Metafile.Commands()[0].Font.PixelsPerInch, preview.Printer().Resolution);

  preview.Close();
  EXPECT_EQ(preview.PageIndex(), -1);
  EXPECT_EQ(preview.GetPageCount(), 0);
}

TEST(MyPreviewTest, AReportThatDrawsNothingHasOneEmptyPage) {
  for (bool withHandler : {true, false}) {
    SCOPED_TRACE(withHandler);
    TMyPreview preview;
    // In the second round there is no handler at all; that too must finish and leave one blank
    // page, not none.
    if (withHandler) preview.Printer().OnPrint = [](TMyPrinter&) {};
    preview.Open();
    ASSERT_TRUE(WaitFinished(preview.Printer()));
    ASSERT_EQ(preview.GetPageCount(), 1);
    EXPECT_TRUE(preview.Printer().GetPage(0)->Metafile.Empty());
  }
}

TEST(MyPreviewTest, AReportMayKeepTheCanvasAcrossPages) {
  TMyPreview preview;
  std::atomic<bool> same{false};
  preview.Printer().OnPrint = [&](TMyPrinter& p) {
    TCanvas& canvas = p.Canvas();
    canvas.Font.Size = 20;
    canvas.TextOut(0, 0, u"first");
    p.NewPage();
    // A report may hold a reference to the canvas, so NewPage has to keep the same object and
    // change just where its drawing is recorded.
    same = &canvas == &p.Canvas();
    canvas.TextOut(0, 0, u"second");
  };
  preview.Open();
  ASSERT_TRUE(WaitFinished(preview.Printer()));
  EXPECT_TRUE(same);
  ASSERT_EQ(preview.GetPageCount(), 2);
  const auto& second = preview.Printer().GetPage(1)->Metafile.Commands();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].Text, u"second");
  // Each page starts with the page font again.
  EXPECT_EQ(second[0].Font.Size, 10);
}

TEST(MyPreviewTest, FontsAreSizedOnThePageWhateverResolutionTheyBring) {
  TMyPreview preview;
  int screenWidth = 0, pageWidth = 0;
  preview.Printer().OnPrint = [&](TMyPrinter& p) {
    TCanvasFont screenFont;  // 96 pixels per inch
    screenFont.Name = u"Arial";
    screenFont.Size = 10;
    pageWidth = p.Canvas().TextWidth(u"Sample text");
    // Assigning the font must bring it to the page's resolution. If it kept its 96 pixels per
    // inch, the text would come out 600 / 96 = 6.25 times too small.
    p.Canvas().Font = screenFont;
    screenWidth = p.Canvas().TextWidth(u"Sample text");
    p.Canvas().TextOut(0, 0, u"Sample text");
  };
  preview.Open();
  ASSERT_TRUE(WaitFinished(preview.Printer()));
  EXPECT_EQ(screenWidth, pageWidth);
  EXPECT_EQ(preview.Printer().GetPage(0)->Metafile.Commands()[0].Font.PixelsPerInch, 600);
}

TEST(MyPreviewTest, ClosingStopsARunningGeneration) {
  TMyPreview preview;
  std::atomic<bool> started{false};
  std::atomic<bool> sawCancel{false};
  // This handler ends by cancellation alone, so the test would hang if Close did not cancel.
  preview.Printer().OnPrint = [&](TMyPrinter& p) {
    started = true;
    while (!p.Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sawCancel = true;
  };
  preview.Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));
  EXPECT_FALSE(preview.Printer().Finished());
  preview.Close();
  // Checked straight after Close, with no waiting: Close has to return only once the handler has
  // ended, since the handler still uses locals of this test.
  EXPECT_TRUE(sawCancel);
  EXPECT_FALSE(preview.Printer().Generating());
  EXPECT_TRUE(preview.Printer().Finished());
  EXPECT_EQ(preview.GetPageCount(), 0);
}

TEST(MyPreviewTest, AnErrorOfTheReportEndsItQuietly) {
  TMyPreview preview;
  preview.Printer().OnPrint = [](TMyPrinter& p) {
    p.Canvas().TextOut(0, 0, u"before");
    // An exception leaving a thread's function would end the whole program, so the generator has
    // to catch it. The job still counts as finished, and what was drawn before the error stays on
    // its page.
    throw std::runtime_error("report failed");
  };
  preview.Open();
  ASSERT_TRUE(WaitFinished(preview.Printer()));
  ASSERT_EQ(preview.GetPageCount(), 1);
  EXPECT_EQ(preview.Printer().GetPage(0)->Metafile.Commands().size(), 1u);
}

TEST(MyPreviewTest, OrientationRegeneratesOnlyWhenItChanges) {
  TMyPreview preview;
  std::atomic<int> runs{0};
  preview.Printer().OnPrint = [&](TMyPrinter&) { ++runs; };
  preview.Open();
  ASSERT_TRUE(WaitFinished(preview.Printer()));
  EXPECT_EQ(runs, 1);
  EXPECT_LT(preview.Printer().PageWidth, preview.Printer().PageHeight);

  preview.Printer().SetOrientation(poLandscape);
  ASSERT_TRUE(WaitFinished(preview.Printer()));
  EXPECT_EQ(runs, 2);
  EXPECT_GT(preview.Printer().PageWidth, preview.Printer().PageHeight);

  // The orientation is landscape already, so setting it again must not start another run.
  preview.Printer().SetOrientation(poLandscape);
  ASSERT_TRUE(WaitFinished(preview.Printer()));
  EXPECT_EQ(runs, 2);
}

TEST(MyPreviewTest, PrinterSetupRegeneratesOnlyOnOk) {
  TMyPreview preview;
  std::atomic<int> runs{0};
  preview.Printer().OnPrint = [&](TMyPrinter& p) {
    ++runs;
    PrintPages(p, 2);
  };
  preview.Open();
  ASSERT_TRUE(WaitFinished(preview.Printer()));
  // Leaves the first page, so that the index 0 found after the second run shows that regenerating
  // goes back to the start.
  preview.LastPage();
  {
    gui_testing::TModalScript script;
    // Set up before PrinterSetup is called, because that call blocks in the modal dialog until the
    // script has answered it.
    script.Then([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(preview.Printer().PrinterSetup());
  }
  EXPECT_EQ(runs, 1);
  {
    gui_testing::TModalScript script;
    script.Then([](QDialog&) { return int(QDialog::Accepted); });
    EXPECT_TRUE(preview.Printer().PrinterSetup());
  }
  ASSERT_TRUE(WaitFinished(preview.Printer()));
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(preview.PageIndex(), 0);
  EXPECT_EQ(preview.GetPageCount(), 2);
}

TEST(MyPreviewTest, ZoomToFitShowsTheWholeSheetWithItsMargin) {
  TMyPreview preview;
  preview.resize(300, 400);
  ASSERT_TRUE(gui_testing::ShowForTest(preview));
  preview.Open();
  ASSERT_TRUE(WaitFinished(preview.Printer()));
  const TMyPrinter& printer = preview.Printer();
  const float scale = preview.Scale();
  const TPoint origin = preview.SheetOrigin();
  // In screen pixels the sheet lies inside the client area, Margin from its edges.
  EXPECT_GE(origin.X / scale, preview.Margin - 1);
  EXPECT_GE(origin.Y / scale, preview.Margin - 1);
  EXPECT_LE((origin.X + printer.PageWidth) / scale, preview.ClientWidth() - preview.Margin + 1);
  EXPECT_LE((origin.Y + printer.PageHeight) / scale, preview.ClientHeight() - preview.Margin + 1);

  int zooms = 0;
  preview.OnZoom = [&](TMyPreview&) { ++zooms; };
  preview.SetZoom(false);
  EXPECT_EQ(zooms, 1);
  // Scaled to the screen, the sheet is larger than this window and scrolls.
  EXPECT_LT(preview.Scale(), scale);
  EXPECT_LT(preview.GetVertPageSize(), printer.PageHeight);
}

// ---- printing to a file ------------------------------------------------------------------------

std::string PdfText(const std::filesystem::path& pdf) {
  // The dash makes the tool write to its standard output. A tool that fails to start or runs too
  // long gives an empty text, which the callers' searches then report as a failure.
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")});
  if (!process.waitForFinished(20000)) return {};
  return process.readAllStandardOutput().toStdString();
}

TEST(MyPrinterTest, WithoutAPreviewEachPageIsPrintedWhenItIsDone) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const std::filesystem::path pdf = testing_tools::MakeUniqueTestDir("print-direct") / "report.pdf";
  TMyPrinter printer;
  printer.SystemPrinter().setOutputFileName(QString::fromStdString(pdf.string()));
  printer.OnPrint = [](TMyPrinter& p) { PrintPages(p, 3); };
  // Print returns while the job is still running, so the file may be read only after the wait
  // below.
  printer.Print();
  // The progress dialog is open while the job runs.
  ASSERT_NE(printer.ProgressDialog(), nullptr);
  ASSERT_TRUE(WaitFinished(printer));
  EXPECT_FALSE(printer.ProgressDialog()->isVisible());
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Sheet 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Sheet 3"), std::string::npos) << text;
  // The tool ends every page with a form feed, so counting them counts the pages.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3) << text;
}

TEST(MyPrinterTest, RecordedPagesPrintAsOneJob) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const std::filesystem::path pdf = testing_tools::MakeUniqueTestDir("print-pages") / "report.pdf";
  TMyPreview preview;
  preview.Printer().OnPrint = [](TMyPrinter& p) { PrintPages(p, 2); };
  preview.Open();
  ASSERT_TRUE(WaitFinished(preview.Printer()));
  preview.Printer().SystemPrinter().setOutputFileName(QString::fromStdString(pdf.string()));
  preview.Printer().Print();
  // Recorded pages are printed before Print returns, so no wait is needed here, unlike printing
  // without a preview.
  EXPECT_TRUE(preview.Printer().Finished());
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Sheet 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Sheet 2"), std::string::npos) << text;
  // Both sheets are in the one file. A separate job for each page would write to the same name
  // again and lose the first sheet.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2) << text;
}

}  // namespace
}  // namespace gs
