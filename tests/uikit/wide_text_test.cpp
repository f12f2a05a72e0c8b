// The text layout model: characters and their breaks, lines by breaks and
// wrapping, caret stops over clusters, and the DrawText replacement.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "uikit/control_bases.h"
#include "uikit/wide_text.h"

namespace gs {
namespace {

// Reduces a layout to the start index of each line, so a whole division into lines can be compared
// at once. A text without lines gives an empty vector.
std::vector<int> LineStarts(const TWideArea& area) {
  std::vector<int> starts;
  for (int i = 0; i < area.GetLineCount(); ++i) starts.push_back(area.GetLine(i).StartIndex);
  return starts;
}

// The units are a = 0, CR = 1, LF = 2 and b = 3. The mark sits on unit 2, so the second line
// starts at 3, and the CR has no width of its own.
TEST(WideTextTest, BreaksEndLinesAndOnlyTheSecondUnitOfAPairCarriesTheMark) {
  TWideArea area;
  area.SetText(u"a\r\nb");
  ASSERT_EQ(area.GetLineCount(), 2);
  EXPECT_FALSE(area.GetChar(1).IsLineBreak);
  EXPECT_EQ(area.GetChar(1).Width, 0);
  EXPECT_TRUE(area.GetChar(2).IsLineBreak);
  EXPECT_FALSE(area.IsVisible(area.GetChar(2)));
  EXPECT_EQ(LineStarts(area), (std::vector<int>{0, 3}));

  area.SetShowHidden(true);
  // Only the unit carrying the mark turns into a visible sign. The CR stays hidden even now, so a
  // pair shows one pilcrow and not two.
  EXPECT_EQ(area.GetChar(2).DisplayChar, u'\u00B6');
  EXPECT_TRUE(area.IsVisible(area.GetChar(2)));
  EXPECT_GT(area.GetChar(2).Width, 0);
  EXPECT_FALSE(area.IsVisible(area.GetChar(1)));
}

// The empty text has no line at all, so GetLine(0) cannot be taken for granted. After "ab\r\n"
// there is a line starting at 4, which equals the text's length: it holds no character but gives
// the caret a place.
TEST(WideTextTest, LinesOfBreaksAndOfTheEmptyText) {
  struct Case {
    const char16_t* text;
    std::vector<int> starts;
  } cases[] = {
      {u"", {}},
      {u"ab\r\n", {0, 4}},       // an empty last line after a final break
      {u"a\n\rb", {0, 3}},       // LF CR is one break too
      {u"a\r\rb", {0, 2, 3}},    // two CRs are two breaks
      {u"\n\n", {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(c.text).size()));
    TWideArea area;
    area.SetText(c.text);
    EXPECT_EQ(LineStarts(area), c.starts);
  }
}

TEST(WideTextTest, AnLfAfterALoneCrJoinsItIntoOneBreak) {
  TWideArea area;
  area.SetText(u"a\rb");
  EXPECT_TRUE(area.GetChar(1).IsLineBreak);
  // The LF lands right behind the CR, so the mark must move from unit 1 to unit 2. If the CR kept
  // it, the text would have three lines instead of two.
  area.InsertText(2, u"\n");
  EXPECT_FALSE(area.GetChar(1).IsLineBreak);
  EXPECT_TRUE(area.GetChar(2).IsLineBreak);
  EXPECT_EQ(area.GetLineCount(), 2);
  area.DeleteChars(7, 1);  // outside the text: nothing
  EXPECT_EQ(area.Text(), u"a\r\nb");
}

TEST(WideTextTest, WrappingKeepsTheSpaceAtTheLineEndAndBreaksLongWordsBetweenClusters) {
  TWideArea area;
  QFont font("DejaVu Sans Mono");
  font.setPixelSize(12);
  area.SetFont(font);
  // The font is monospaced, so widths can be counted in columns. Five columns hold "abc d" but not
  // "abc def", and the break has to go back to the space.
  const int w = QFontMetrics(font).horizontalAdvance(QChar('a'));
  // The first word, the space and one more letter fit.
  area.SetWidth(5 * w + 1);
  area.SetText(u"abc def");
  ASSERT_EQ(area.GetLineCount(), 2);
  // The space belongs to the line it ends, so no character is lost between lines and the next one
  // starts at Left 0 with its word.
  EXPECT_EQ(area.GetLine(0).Text, u"abc ");
  EXPECT_EQ(area.GetLine(1).Text, u"def");
  EXPECT_EQ(area.GetLine(1).Left, 0);

  area.SetText(u"abcdefghij");
  EXPECT_GT(area.GetLineCount(), 1);
  // Without a space the word is cut inside. Each line must take at least one character, or the
  // layout would make no progress.
  for (int i = 0; i < area.GetLineCount(); ++i) EXPECT_GE(area.GetLine(i).Count, 1);

  // Narrower than any character: each line still holds one whole cluster.
  area.SetWidth(1);
  // The emoji takes units 0 and 1, the e with its accent 2 and 3, and x is unit 4. The starts 0,
  // 2, 4 show that neither a surrogate pair nor a combining mark is split, even at width 1.
  area.SetText(u"\U0001F600e\u0301x");
  EXPECT_EQ(LineStarts(area), (std::vector<int>{0, 2, 4}));

  area.SetWordWrap(false);
  EXPECT_EQ(area.GetLineCount(), 1);
}

// Walking forwards and backwards must give the same stops. In the last row two emoji of two units
// each are joined by one U+200D, so the cluster spans 2 + 1 + 2 = 5 units and the only stop after
// 0 and before the end is 5.
TEST(WideTextTest, CaretStopsSkipClustersPairsAndBreaks) {
  struct Case {
    const char16_t* text;
    std::vector<int> stops;
  } cases[] = {
      {u"e\u0301x", {0, 2, 3}},
      {u"\U0001F600x", {0, 2, 3}},
      {u"a\r\nb", {0, 1, 3, 4}},
      {u"a\n\rb", {0, 1, 3, 4}},
      {u"\u05E9\u05DC\u05D5\u05DD abc", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {u"\U0001F468\u200D\U0001F469x", {0, 5, 6}},
  };
  for (const Case& c : cases) {
    TWideArea area;
    area.SetText(c.text);
    SCOPED_TRACE(area.GetCharCount());
    std::vector<int> forward{0};
    // The loop has no step of its own: i becomes the stop returned, so NextCaretStop must move on
    // from any index before the end or the test would not finish.
    for (int i = 0; i < area.GetCharCount();) forward.push_back(i = area.NextCaretStop(i));
    EXPECT_EQ(forward, c.stops);
    std::vector<int> backward{area.GetCharCount()};
    // Stops found from the end are put in front, which leaves them in ascending order for the same
    // expected list.
    for (int i = area.GetCharCount(); i > 0;) backward.insert(backward.begin(), i = area.PrevCaretStop(i));
    EXPECT_EQ(backward, c.stops);
  }
}

// Units 0 to 3 are Hebrew, 4 is the space and 5 to 7 are Latin. Indices follow the stored text, so
// x falls as the index grows in the Hebrew part and rises in the Latin one.
TEST(WideTextTest, RightToLeftTextRunsLeftwardsAndLatinInItRightwards) {
  TWideArea area;
  area.SetWidth(400);
  area.SetText(u"\u05E9\u05DC\u05D5\u05DD abc");
  EXPECT_TRUE(area.GetChar(0).RightToLeft);
  EXPECT_FALSE(area.GetChar(5).RightToLeft);
  EXPECT_GT(area.CaretPoint(0, false).x(), area.CaretPoint(1, false).x());
  EXPECT_GT(area.CaretPoint(1, false).x(), area.CaretPoint(2, false).x());
  EXPECT_LT(area.CaretPoint(6, false).x(), area.CaretPoint(7, false).x());
  // The Latin word stands left of the Hebrew one.
  EXPECT_LT(area.GetChar(5).Left, area.GetChar(0).Left);
  // VisualPos counts from left to right, so it orders the two words the opposite way from their
  // indices.
  EXPECT_LT(area.GetChar(5).VisualPos, area.GetChar(0).VisualPos);
}

TEST(WideTextTest, TabsAreSixteenPixelsAndHiddenSpacesShowAsDots) {
  TWideArea area;
  area.SetText(u"\tx y");
  EXPECT_EQ(area.GetChar(0).Width, 16);
  EXPECT_EQ(area.GetChar(2).DisplayChar, u' ');
  area.SetShowHidden(true);
  EXPECT_EQ(area.GetChar(2).DisplayChar, u'\u00B7');
  EXPECT_EQ(area.GetChar(0).DisplayChar, u'\u00AC');
}

TEST(WideTextTest, LineAtAnswersNeitherTheLastLineNorAboveTheFirst) {
  TWideArea area;
  area.SetText(u"a\nb\nc");
  const int h = area.LineHeight();
  ASSERT_EQ(area.GetLineCount(), 3);
  EXPECT_EQ(area.LineAt(0)->Index, 0);
  EXPECT_EQ(area.LineAt(h + 1)->Index, 1);
  // This y lies inside the third line, which exists, and the answer is still null. Callers must be
  // ready for that before using the result, and treat the last line themselves.
  EXPECT_EQ(area.LineAt(2 * h + 1), nullptr);
  EXPECT_EQ(area.LineAt(10 * h), nullptr);
  EXPECT_EQ(area.LineAt(-1), nullptr);
  EXPECT_EQ(area.CharAt(-5, -5), nullptr);
}

TEST(WideTextTest, AlignmentPlacesLinesAgainstTheChosenEdge) {
  TWideArea area;
  area.SetWidth(300);
  area.SetText(u"ab\nabcdef");
  area.SetAlignment(taRightJustify);
  EXPECT_NEAR(area.GetLine(0).Right(), 300, 1);
  EXPECT_NEAR(area.GetLine(1).Right(), 300, 1);
  area.SetAlignment(taCenter);
  // A centred line leaves equal gaps: its Left equals what remains between its right end and the
  // width of 300, give or take a pixel of rounding.
  EXPECT_NEAR(area.GetLine(0).Left, 300 - area.GetLine(0).Right(), 1);
}

TEST(WideTextTest, ARightToLeftLayoutMirrorsTheAlignmentAndTheReadingOrder) {
  TWideArea area;
  area.SetWidth(300);
  area.SetText(u"(abc)");
  // The text is plain Latin, so the right-to-left paragraph can come only from this switch and not
  // from the characters.
  area.SetMirrored(true);
  EXPECT_EQ(area.ShownAlignment(), taRightJustify);
  EXPECT_NEAR(area.GetLine(0).Left + area.GetLine(0).Width, 300, 1);
  // The paragraph reads right to left: its start is at the right.
  EXPECT_GT(area.CaretPoint(0, false).x(), area.CaretPoint(5, false).x());
  // Mirroring swaps the alignment that is shown: a stored right alignment now appears at the left.
  area.SetAlignment(taRightJustify);
  EXPECT_EQ(area.ShownAlignment(), taLeftJustify);
}

TEST(WideTextTest, AutoAlignmentFollowsTheLanguage) {
  TWideArea area;
  area.SetAutoAlignment(true);
  // Only the language is changed here. The alignment follows by itself, in both directions,
  // without a call to SetAlignment.
  area.Language().SetLanguage(0x040D);  // Hebrew
  EXPECT_EQ(area.Alignment(), taRightJustify);
  area.Language().SetLanguage(0x0409);
  EXPECT_EQ(area.Alignment(), taLeftJustify);
}

TEST(WideTextTest, WideDrawTextMeasuresLinesAndDrawsFlushRight) {
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter canvas(&image);
  const int h = QFontMetrics(canvas.font()).height();
  EXPECT_EQ(WideDrawText(canvas, u"one\r\ntwo\r\nthree", QRect(0, 0, 200, 100), kDtCalcRect), 3 * h);
  // A rectangle with negative width yields 0, unlike the next call, which answers with the full
  // height of its rectangle, 30.
  EXPECT_EQ(WideDrawText(canvas, u"x", QRect(10, 0, -5, 10), 0), 0);
  EXPECT_EQ(WideDrawText(canvas, u"x", QRect(0, 0, 200, 30), kDtRight), 30);
  canvas.end();
  // Ink only in the right part of the image.
  int leftmost = 200;
  // leftmost starts at 200, one past the last column, and keeps that value if nothing was drawn.
  // Below 200 thus proves there is ink, and above 150 that it stands at the right.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 200; ++x)
      if (image.pixel(x, y) != QColor(Qt::white).rgb()) leftmost = std::min(leftmost, x);
  EXPECT_GT(leftmost, 150);
  EXPECT_LT(leftmost, 200);
}

}  // namespace
}  // namespace gs
