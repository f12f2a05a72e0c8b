// The translation grid printed through the print preview window to a PDF.
#include <QAction>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <regex>

#include "editor/main/preview_form.h"
#include "grid_test_support.h"

namespace gs::testing {
namespace {

// The grid as the document view offers it to the preview.
struct TPrintedGrid : IPrintableGrid {
  // The adapter keeps a reference, not a copy, so the grid has to outlive it.
  explicit TPrintedGrid(TGrid& grid) : Grid(grid) {}
  TGrid& Grid;
  void PrintRows(IPagePrinter& printer, int options) override { Grid.Print(printer, options); }
};

class PrintGridTest : public GridTest {
 protected:
  // Keys start at K100, so up to 900 rows they have equal width, while the texts count from 0:
  // Rows(120) runs from "K100=Text 0" to "K219=Text 119".
  TNode* Rows(int count) {
    std::string ini = "[Main]\n";
    for (int i = 0; i < count; ++i) ini += "K" + std::to_string(100 + i) + "=Text " + std::to_string(i) + "\n";
    return ScanIni(ini)->FindNode(u"Main");
  }

  // The pages of the node's rows as the preview generates them.
  int Preview(TPreviewForm& form, TNode* node) {
    MakeGrid();
    grid->SetNode(node);
    printed_ = std::make_unique<TPrintedGrid>(*grid);
    // The form receives a bare pointer; printed_ stays the owner and, as a fixture member,
    // outlives the form in the test body.
    form.SetGrid(printed_.get());
    form.Preview().Open();
    // Open() returns before the pages are ready, so events are pumped until the printer is
    // finished and no longer generating. EXPECT is used because an ASSERT cannot leave a function
    // that returns a value.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form.Preview().Printer().Finished() && !form.Preview().Printer().Generating(); }, 30000));
    return form.Preview().GetPageCount();
  }

 private:
  std::unique_ptr<TPrintedGrid> printed_;
};

TEST_F(PrintGridTest, HundredTwentyRowsPrintWithHeadingAndConsecutivePageNumbers) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  TPreviewForm form;
  form.resize(678, 555);
  const int pages = Preview(form, Rows(120));
  // A single page could not show that the numbers are consecutive.
  ASSERT_GE(pages, 2);
  ASSERT_TRUE(gui_testing::ShowForTest(form));
  gui_testing::GrabToGallery(form, "editor", "print_preview_grid");

  const std::filesystem::path pdf = testing_tools::MakeUniqueTestDir("print-real-grid") / "grid.pdf";
  // With a file name set, QPrinter writes there instead of to a device, so this has to happen
  // before Print is triggered.
  form.Preview().Printer().SystemPrinter().setOutputFileName(QString::fromStdString(pdf.string()));
  form.PrintButton()->trigger();
  QProcess process;
  // The "-" sends the extracted text to standard output, where readAllStandardOutput() picks it
  // up.
  process.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")});
  ASSERT_TRUE(process.waitForFinished(20000));
  const std::string text = process.readAllStandardOutput().toStdString();
  EXPECT_NE(text.find("Project:"), std::string::npos) << text;
  EXPECT_NE(text.find("Target: Main"), std::string::npos) << text;
  EXPECT_NE(text.find("Text 119"), std::string::npos) << text;
  std::vector<int> numbers;
  const std::regex pageNumber("Page: (\\d+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pageNumber); it != std::sregex_iterator(); ++it)
    numbers.push_back(std::stoi((*it)[1]));
  // The size check has to stop the test, since the loop below indexes numbers up to pages - 1.
  ASSERT_EQ(static_cast<int>(numbers.size()), pages) << text;
  for (int i = 0; i < pages; ++i) EXPECT_EQ(numbers[static_cast<std::size_t>(i)], i + 1);
}

TEST_F(PrintGridTest, AGridWithoutRowsPrintsOnePage) {
  TPreviewForm form;
  // Rows(0) yields just the "[Main]" header line, so the node exists without children.
  EXPECT_EQ(Preview(form, Rows(0)), 1);
  QTRY_COMPARE(form.StatusPanel(0)->text(), QStringLiteral("Page 1 of 1"));
  EXPECT_FALSE(form.NextButton()->isEnabled());
}

}  // namespace
}  // namespace gs::testing
