/*
 * Prints a grid onto a canvas that records its drawing calls as lines of text, then counts page
 * breaks and looks for captions and texts in those lines; one further test reads the grid through
 * Qt's accessibility interfaces. Rows are scanned from an INI text first, then the grid is made
 * and given the node, and only then is it printed or queried. Page breaks go into the same list as
 * the drawn text, so a count covers the whole print run.
 */
#include <QAccessible>

#include "grid_test_support.h"
#include "project/document/document_commands.h"

namespace gs::testing {
namespace {

// Pages of a fixed size on a recording canvas (every character Size pixels
// wide, lines 2 x Size high).
class TRecordingPrinter : public IPagePrinter {
 public:
  TRecordingCanvas canvas;
  TRect page{0, 0, 2000, 400};
  int newPages = 0;
  bool PrintWithDialog() override { return true; }
  TCanvas& Canvas() override { return canvas; }
  TRect PageRect() const override { return page; }
  // Counts breaks, not pages: a run of two pages calls this once.
  void NewPage() override {
    ++newPages;
    canvas.Lines.push_back("NewPage");
  }
  // Counts matching lines, so a text found twice within one line counts once.
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : canvas.Lines) n += line.find(text) != std::string::npos;
    return n;
  }
};

class GridPrintTest : public GridTest {
 protected:
  TNode* Rows(int count) {
    std::string ini = "[Main]\n";
    for (int i = 0; i < count; ++i) ini += "K" + std::to_string(100 + i) + "=Text " + std::to_string(i) + "\n";
    return ScanIni(ini)->FindNode(u"Main");
  }
};

TEST_F(GridPrintTest, PageNumbersKeepTwiceTheirHeightFree) {
  TNode* main = Rows(24);
  MakeGrid();
  grid->SetNode(main);
  // Lines are 20 pixels, pads 10 and 5: the column header takes 30 pixels,
  // every row 30. 400 pixels hold 12 rows, 11 with the page number's 40.
  TRecordingPrinter plain;
  // 24 rows at 12 a page fill two pages, hence one break. At 11 a page they split into 11, 11 and
  // 2, hence two breaks.
  grid->Print(plain, 0);
  EXPECT_EQ(plain.newPages, 1);
  TRecordingPrinter numbered;
  grid->Print(numbered, 2);
  EXPECT_EQ(numbered.newPages, 2);
  // The closing quote is part of the search, so "Page: 1" cannot match "Page: 10".
  EXPECT_EQ(numbered.Count("\"Page: 1\""), 1);
  EXPECT_EQ(numbered.Count("\"Page: 3\""), 1);
  // The captions in bold on every page.
  EXPECT_EQ(numbered.Count("\"Native\" font=Arial,10,[B]"), 3) << numbered.canvas.Text();
}

TEST_F(GridPrintTest, PageHeaderNamesTheProjectAndTheNode) {
  TNode* main = Rows(2);
  MakeGrid();
  grid->SetNode(main);
  TRecordingPrinter printer;
  grid->Print(printer, 1);
  EXPECT_EQ(printer.Count("\"Project: " + Path("project.gpr") + "\""), 1) << printer.canvas.Text();
  EXPECT_EQ(printer.Count("\"Target: Main\""), 1);
  EXPECT_EQ(printer.Count("\"Text 1\""), 1);
}

TEST_F(GridPrintTest, ScreenReadersSeeATableOfTheShownCells) {
  TNode* main = Rows(3);
  MakeGrid();
  grid->SetNode(main);
  // Qt keeps ownership of the interface, so the test must not delete it.
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid.get());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->role(), QAccessible::Table);
  QAccessibleTableInterface* cells = table->tableInterface();
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(cells->rowCount(), 3);
  EXPECT_EQ(cells->columnCount(), grid->GetColumnCount());
  const int native = grid->FindColumnKind(gkNative)->GetIndex();
  EXPECT_EQ(cells->cellAt(2, native)->text(QAccessible::Name), QStringLiteral("Text 2"));
  EXPECT_EQ(cells->columnDescription(native), QStringLiteral("Native"));
  grid->SetCurrentRow(1);
  QAccessibleInterface* focus = table->focusChild();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->tableCellInterface()->rowIndex(), 1);
  EXPECT_TRUE(focus->state().focused);
  // Row 3 is one past the last of three rows and yields null.
  EXPECT_EQ(cells->cellAt(3, 0), nullptr);
}

}  // namespace
}  // namespace gs::testing
