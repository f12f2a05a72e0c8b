#include <QImage>
#include <QPixmap>

#include "grid_test_support.h"

namespace gs::testing {
namespace {

class GridPaintTest : public GridTest {
 protected:
  // Twenty rows in German, Japanese and Arabic; row 5's German text is far
  // longer than its native.
  TNode* TwentyRows() {
    std::string ini = "[Main]\n";
    for (int i = 0; i < 20; ++i) ini += "Key" + std::to_string(10 + i) + "=Text number " + std::to_string(i) + "\n";
    TIniTarget* target = ScanIni(ini);
    TNode* main = target->FindNode(u"Main");
    for (int i = 0; i < 20; ++i) {
      TRow& row = RowOf(*main, Utf8ToWide("Key" + std::to_string(10 + i)));
      Translate(row, 0, i == 5 ? u"Ein sehr viel längerer Text Nummer 5" : u"Text " + Utf8ToWide(std::to_string(i)));
      Translate(row, 1, u"テキスト番号" + Utf8ToWide(std::to_string(i)), i % 3 == 0 ? tsReady : tsTranslated);
      Translate(row, 2, u"نص رقم " + Utf8ToWide(std::to_string(i)), tsAutoTranslated);
      row.GetTranslation(2)->SetPercent(i % 2 ? 85 : 100);
    }
    RowOf(*main, u"Key12").SetComment(u"Check the length");
    RowOf(*main, u"Key13").SetEnabled(false);
    return main;
  }
  QImage Paint() {
    grid->repaint();
    return grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // The leftmost and rightmost x of dark (text) pixels in a band.
  static std::pair<int, int> InkSpan(const QImage& image, int left, int right, int top, int bottom) {
    int first = -1, last = -1;
    for (int x = left; x < right; ++x)
      for (int y = top; y < bottom; ++y)
        if (qGray(image.pixel(x, y)) < 128) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
};

TEST_F(GridPaintTest, TwentyRowsWithJapaneseAndArabicColumns) {
  TNode* main = TwentyRows();
  MakeGrid(900, 460);
  grid->SetNode(main);
  ASSERT_EQ(grid->GetRowCount(), 20);
  const QImage image = Paint();
  const std::string file = (gui_testing::ArtifactFolder("editor") / "grid_twenty_rows.png").string();
  EXPECT_TRUE(image.save(QString::fromStdString(file)));

  const int top5 = grid->GetRowScreenTop(5);
  const int height5 = grid->GetRowHeight(5);
  TTranslationCol* german = grid->FindLanguageColumn(doc->GetLanguage(0));
  TTranslationCol* arabic = grid->FindLanguageColumn(doc->GetLanguage(2));
  // The long German text is shaded blue at the cell's bottom right, where
  // no text is drawn; the short one of row 4 is not.
  const QRgb shaded = image.pixel(german->GetScreenRight() - 4, top5 + height5 - 3);
  EXPECT_EQ(qBlue(shaded), 255);
  EXPECT_LT(qRed(shaded), 250);
  EXPECT_EQ(qRed(shaded), qGreen(shaded));
  const QRgb plain = image.pixel(german->GetScreenRight() - 4, grid->GetRowScreenTop(4) + grid->GetRowHeight(4) - 3);
  EXPECT_EQ(plain, qRgb(255, 255, 255));

  // Arabic text stands at the right edge of its cells, German at the left.
  const int top7 = grid->GetRowScreenTop(7);
  const int bottom7 = top7 + grid->GetRowHeight(7) - 1;
  const auto arabicInk = InkSpan(image, arabic->GetScreenLeft() + 1, arabic->GetScreenRight() - 1, top7 + 3, bottom7);
  ASSERT_GE(arabicInk.first, 0);
  EXPECT_GE(arabicInk.second, arabic->GetScreenRight() - kGridCellMarginX - 3);
  EXPECT_GT(arabicInk.first, (arabic->GetScreenLeft() + arabic->GetScreenRight()) / 2);
  const auto germanInk = InkSpan(image, german->GetScreenLeft() + 1, german->GetScreenRight() - 1, top7 + 3, bottom7);
  ASSERT_GE(germanInk.first, 0);
  EXPECT_LE(germanInk.first, german->GetContentLeft() + 2);

  // The disabled row is grey across the grid.
  const QRgb disabled = image.pixel(grid->FindColumnKind(gkNative)->GetScreenRight() - 4,
                                    grid->GetRowScreenTop(3) + grid->GetRowHeight(3) - 3);
  EXPECT_EQ(disabled, qRgb(0xF3, 0xF3, 0xF3));
}

TEST_F(GridPaintTest, MarkLongOffLeavesLongTextsUnshaded) {
  TNode* main = TwentyRows();
  MakeGrid(900, 460);
  grid->SetOptions(static_cast<std::uint8_t>(kDefaultGridOptions & ~(1u << goMarkLong)));
  grid->SetNode(main);
  const QImage image = Paint();
  TTranslationCol* german = grid->FindLanguageColumn(doc->GetLanguage(0));
  EXPECT_EQ(image.pixel(german->GetScreenRight() - 4, grid->GetRowScreenTop(5) + grid->GetRowHeight(5) - 3),
            qRgb(255, 255, 255));
}

TEST_F(GridPaintTest, OnlyTheShownRowsAreMeasured) {
  std::string ini = "[Main]\n";
  for (int i = 0; i < 5000; ++i) ini += "K" + std::to_string(i) + "=Text " + std::to_string(i) + "\n";
  TIniTarget* target = ScanIni(ini);
  MakeGrid(600, 300);
  grid->SetNode(target->FindNode(u"Main"));
  Paint();
  int measured = 0;
  for (int i = 0; i < grid->GetRowCount(); ++i) measured += grid->GetRow(i).IsMeasured() ? 1 : 0;
  // The first page, the last page (for the scroll bar's range) and little else.
  EXPECT_GT(measured, 0);
  EXPECT_LT(measured, 100);
}

}  // namespace
}  // namespace gs::testing
