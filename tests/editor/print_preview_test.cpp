/*
 * Drives the print preview window and the page printer with a small grid that breaks its own rows
 * into pages. A preview test hands the grid to the form, opens the preview, waits until generation
 * has ended and then reads page count, status text and button states. Generation goes on while the
 * test pumps events, so results read before that wait would be premature. The PDF tests redirect
 * the system printer to a file before printing and read the text back with pdftotext. The last
 * test leaves the form out and prints through a registered page printer and its dialog.
 */
#include <QAction>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <regex>
#include <string>

#include "editor/main/preview_form.h"
#include "platform/format.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

// Rows as the grid prints them: with bit 0 a heading of project and target
// on every page, with bit 1 "Page: n" at the bottom of each, and a page
// break whenever the next row does not fit above the page number.
class TFixtureGrid : public IPrintableGrid {
 public:
  explicit TFixtureGrid(int rows) : rows_(rows) {}
  // Starts at -1, a value no call here passes, so a later 3 proves that PrintRows ran and with
  // which options.
  int Options = -1;

  void PrintRows(IPagePrinter& printer, int options) override {
    Options = options;
    TCanvas& canvas = printer.Canvas();
    const TRect page = printer.PageRect();
    const int line = canvas.TextHeight(u" ");
    int pageNumber = 0;
    int y = 0;
    // Without page numbers the rows may run down to the edge of the page; startPage raises this
    // limit when bit 1 is set.
    int bottom = page.Bottom;
    auto startPage = [&] {
      // The printer already offers its first page, so NewPage() is called from the second one on.
      if (++pageNumber > 1) printer.NewPage();
      y = page.Top;
      if (options & 1) {
        canvas.TextOut(0, y, u"Project: /work/Demo.gpr");
        canvas.TextOut(0, y + line, u"Target: Demo.exe");
        // Two heading lines and one blank line: with a line height of 100 the first row starts at
        // page.Top + 300.
        y += 3 * line;
      }
      if (options & 2) {
        const WideString text = Format(u"Page: %d", {pageNumber});
        canvas.TextOut((page.Width() - canvas.TextWidth(text)) / 2, page.Bottom - line, text);
        // The number takes the last line and one more line stays blank above it. With Bottom 6154
        // and a line of 100 the number is drawn at 6054 and rows must end by 5954.
        bottom = page.Bottom - 2 * line;
      }
    };
    // Starting a page before the loop gives a grid without rows its heading and number too, which
    // makes one page.
    startPage();
    for (int r = 0; r < rows_; ++r) {
      // Continuing with a line of 100, Top 0 and limit 5954: rows start at 300, the last that fits
      // starts at 5800, so a page holds 56 rows and 120 rows take three pages.
      if (y + line > bottom) startPage();
      canvas.TextOut(0, y, Format(u"Row %d", {r + 1}));
      canvas.TextOut(page.Width() / 2, y, Format(u"Zeile %d", {r + 1}));
      y += line;
    }
  }

 private:
  int rows_;
};

// Pumps the event loop until the pages are complete and the generation has ended, and returns
// false after 20 seconds, so callers wrap it in ASSERT_TRUE.
bool WaitFinished(TPreviewForm& form) {
  return QTest::qWaitFor([&] { return form.Preview().Printer().Finished() && !form.Preview().Printer().Generating(); },
                         20000);
}

TEST(PrintPreviewFormTest, AnEmptyGridGivesOnePageAndNoPaging) {
  TFixtureGrid grid(0);
  TPreviewForm form;
  form.resize(678, 555);
  form.SetGrid(&grid);
  ASSERT_TRUE(gui_testing::ShowForTest(form));
  form.Preview().Open();
  ASSERT_TRUE(WaitFinished(form));
  // 3 is bit 0 plus bit 1: the preview asks for both the heading and the page numbers.
  EXPECT_EQ(grid.Options, 3);
  // The status text may follow the end of the generation with a delay, so the comparison is
  // retried while events are processed.
  QTRY_COMPARE(form.StatusPanel(0)->text(), QStringLiteral("Page 1 of 1"));
  for (QAction* a : {form.FirstButton(), form.PriorButton(), form.NextButton(), form.LastButton()})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  EXPECT_TRUE(form.PrintButton()->isEnabled());
  EXPECT_TRUE(form.ZoomToFitButton()->isChecked());
  EXPECT_TRUE(form.PortraitButton()->isChecked());
}

TEST(PrintPreviewFormTest, PagesTheGridAndSwitchesTheOrientation) {
  TFixtureGrid grid(120);
  TPreviewForm form;
  form.resize(678, 555);
  form.SetGrid(&grid);
  ASSERT_TRUE(gui_testing::ShowForTest(form));
  form.Preview().Open();
  ASSERT_TRUE(WaitFinished(form));
  const int portraitPages = form.Preview().GetPageCount();
  ASSERT_GE(portraitPages, 2);
  QTRY_COMPARE(form.StatusPanel(0)->text(), QStringLiteral("Page 1 of %1").arg(portraitPages));
  EXPECT_FALSE(form.PriorButton()->isEnabled());
  EXPECT_TRUE(form.NextButton()->isEnabled());
  gui_testing::GrabToGallery(form, "editor", "print_preview");

  form.LastButton()->trigger();
  // QString::arg replaces each occurrence of the marker %1, so one argument fills both places.
  EXPECT_EQ(form.StatusPanel(0)->text(), QStringLiteral("Page %1 of %1").arg(portraitPages));
  EXPECT_FALSE(form.NextButton()->isEnabled());
  EXPECT_TRUE(form.FirstButton()->isEnabled());

  // Landscape pages are lower: the same rows need more of them.
  form.LandscapeButton()->trigger();
  // Changing the orientation generates the pages anew; the page count has to be read after this
  // second wait.
  ASSERT_TRUE(WaitFinished(form));
  EXPECT_TRUE(form.LandscapeButton()->isChecked());
  EXPECT_GT(form.Preview().GetPageCount(), portraitPages);
  QTRY_COMPARE(form.StatusPanel(0)->text(), QStringLiteral("Page 1 of %1").arg(form.Preview().GetPageCount()));
  gui_testing::GrabToGallery(form, "editor", "print_preview_landscape");

  form.ZoomNormalButton()->trigger();
  EXPECT_FALSE(form.Preview().Zoom());
  EXPECT_TRUE(form.ZoomNormalButton()->isChecked());
}

TEST(PrintPreviewFormTest, ClosingStopsTheGenerationFirst) {
  // A grid that prints until it is told to stop.
  struct TEndlessGrid : IPrintableGrid {
    // The test polls the flag while PrintRows is still running, so it is shared between threads
    // and has to be atomic.
    std::atomic<bool> started{false};
    void PrintRows(IPagePrinter& printer, int) override {
      started = true;
      // The cancel flag is reached through the concrete TPagePrinter; with another printer the
      // cast gives null and the loop ends at once.
      auto* pages = dynamic_cast<TPagePrinter*>(&printer);
      while (pages && !pages->Printer().Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  } grid;
  TPreviewForm form;
  form.SetGrid(&grid);
  bool closed = false;
  form.OnClose = [&] { closed = true; };
  ASSERT_TRUE(gui_testing::ShowForTest(form));
  form.Preview().Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.started.load(); }, 10000));
  EXPECT_FALSE(form.PrintButton()->isEnabled());
  // The checks below follow without a wait, so the click must not return before the generation has
  // stopped. This also keeps the local grid from being used after its end.
  form.CloseButton()->click();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(form.Preview().Printer().Generating());
  EXPECT_FALSE(form.isVisible());
}

TEST(PrintPreviewFormTest, PrintsTheGridToPdfWithHeadingAndPageNumbers) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const std::filesystem::path pdf = testing_tools::MakeUniqueTestDir("print-grid") / "grid.pdf";
  TFixtureGrid grid(120);
  TPreviewForm form;
  form.SetGrid(&grid);
  form.Preview().Open();
  ASSERT_TRUE(WaitFinished(form));
  const int pages = form.Preview().GetPageCount();
  ASSERT_GE(pages, 2);
  // The preview pages exist already; the file name affects the print job that follows.
  form.Preview().Printer().SystemPrinter().setOutputFileName(QString::fromStdString(pdf.string()));
  form.PrintButton()->trigger();

  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")});
  ASSERT_TRUE(process.waitForFinished(20000));
  const std::string text = process.readAllStandardOutput().toStdString();
  EXPECT_NE(text.find("Project: /work/Demo.gpr"), std::string::npos) << text;
  EXPECT_NE(text.find("Target: Demo.exe"), std::string::npos) << text;
  EXPECT_NE(text.find("Row 120"), std::string::npos) << text;
  // The page numbers run 1, 2, ... one a page.
  std::vector<int> numbers;
  const std::regex pageNumber("Page: (\\d+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pageNumber); it != std::sregex_iterator(); ++it)
    numbers.push_back(std::stoi((*it)[1]));
  ASSERT_EQ(static_cast<int>(numbers.size()), pages) << text;
  for (int i = 0; i < pages; ++i) EXPECT_EQ(numbers[static_cast<std::size_t>(i)], i + 1);
}

TEST(PagePrinterTest, PrintsStraightToThePrinterAndWaitsForTheJob) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  // Registration lets Dialogs().Create deliver a printer; it is undone at the end so that later
  // tests start without one.
  RegisterPagePrinter();
  std::unique_ptr<IPagePrinter> printer = Dialogs().Create<IPagePrinter>();
  auto* pages = dynamic_cast<TPagePrinter*>(printer.get());
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(printer->PageRect(), (TRect{0, 0, 4086, 6154}));
  const std::filesystem::path pdf = testing_tools::MakeUniqueTestDir("print-direct") / "rows.pdf";
  pages->Printer().SystemPrinter().setOutputFileName(QString::fromStdString(pdf.string()));
  TFixtureGrid grid(120);
  // The rows are drawn from this callback, which must be set before printing starts.
  printer->OnPrint = [&](IPagePrinter& p) { grid.PrintRows(p, IPrintableGrid::kDocumentPrintOptions); };
  // PrintWithDialog opens a modal dialog and blocks, so the script that accepts it has to be in
  // place beforehand.
  gui_testing::TModalScript script;
  script.Then([](QDialog&) { return int(QDialog::Accepted); });
  ASSERT_TRUE(printer->PrintWithDialog());
  // The PDF is read right after this, so destroying the printer has to wait for the job. The
  // pointer pages refers to the same object and must not be used any more.
  printer.reset();
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")});
  ASSERT_TRUE(process.waitForFinished(20000));
  const std::string text = process.readAllStandardOutput().toStdString();
  EXPECT_NE(text.find("Page: 2"), std::string::npos) << text;
  EXPECT_NE(text.find("Row 120"), std::string::npos) << text;
  Dialogs().Unregister<IPagePrinter>();
}

}  // namespace
}  // namespace gs
