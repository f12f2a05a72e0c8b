// The language of a text, the program's clipboard and the input-method
// state; and the painter routines and bases of the custom controls.
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/dialog_registry.h"
#include "platform/exception.h"
#include "tools/expect_throw.h"
#include "uikit/control_bases.h"
#include "uikit/wide_language.h"

namespace gs {
namespace {

// IsFarEast and CodePage look at the id differently. 0x0411 is primary id 0x11 (17) with
// sub-language 1 in the bits from 0x0400 up, so both ids give page 932, but the flag is true for
// the bare 17 alone. Reading order 1 means right to left, which IsRightToLeft must agree with in
// each row.
TEST(WideLanguageTest, TheIdGivesCharsetCodePageAndReadingOrder) {
  struct Case {
    int id;
    bool farEast;
    int readingOrder;
    std::uint32_t codePage;
  } cases[] = {
      {17, true, 0, 932},       // the bare primary id of Japanese
      {0x0401, false, 1, 1256}, // Arabic
      {0x040D, false, 1, 1255}, // Hebrew
      {0x0407, false, 0, 1252},
      {0x0411, false, 0, 932},  // with a sub-language it is not one of the bare ids
  };
  for (const Case& c : cases) {
    // The trace prints the id in decimal, so a failure in the 0x0401 row shows 1025.
    SCOPED_TRACE(c.id);
    TWideLanguage language;
    language.SetLanguage(c.id);
    EXPECT_EQ(language.IsFarEast(), c.farEast);
    EXPECT_EQ(language.ReadingOrder, c.readingOrder);
    EXPECT_EQ(language.IsRightToLeft(), c.readingOrder == 1);
    EXPECT_EQ(language.CodePage, c.codePage);
  }
}

TEST(WideLanguageTest, OnlyAChangedIdIsAnnouncedAndAssignCopiesTheValues) {
  TWideLanguage language;
  int changes = 0;
  language.OnChange = [&] { ++changes; };
  language.SetLanguage(0x0401);
  // Setting the id it already has must not fire OnChange again, so the counter stays at 1.
  language.SetLanguage(0x0401);
  EXPECT_EQ(changes, 1);
  // The id 0x0401 gave 1256. Writing another value lets the copy's 1252 show that Assign takes the
  // field itself instead of working it out again from the id.
  language.CodePage = 1252;  // callers may overwrite it
  TWideLanguage copy;
  copy.Assign(language);
  EXPECT_EQ(copy.LanguageId(), 0x0401);
  EXPECT_EQ(copy.CodePage, 1252u);
  EXPECT_EQ(copy.ReadingOrder, 1);
  // The handler stays behind on purpose of the check: a copy that carried it would announce its
  // own changes to the source's listener.
  EXPECT_FALSE(copy.OnChange);
}

TEST(WideLanguageTest, ConversionsUseTheLanguagesCodePage) {
  TWideLanguage language;
  language.SetLanguage(0x0419);  // Russian, 1251
  // In page 1251 the two Cyrillic letters are the single bytes C4 and E0, and the next check takes
  // the same bytes back.
  EXPECT_EQ(language.ToAnsi(u"\u0414\u0430"), "\xC4\xE0");
  EXPECT_EQ(language.ToWide("\xC4\xE0"), u"\u0414\u0430");
  EXPECT_EQ(language.ToAnsi(u""), "");
  // A Hebrew letter has no byte in 1251. It becomes one question mark and raises nothing, so such
  // a conversion loses text silently.
  EXPECT_EQ(language.ToAnsi(u"\u05E9"), "?");  // not in the page
}

TEST(WideLanguageTest, KeyboardRequestsAreKeptAndChangeNothing) {
  TWideLanguage language;
  language.SetLanguage(0x0411);
  // The request shows up in a counter, which lets the test observe it without depending on the
  // machine's keyboard layouts.
  language.ActivateKeyboard();
  EXPECT_EQ(language.KeyboardRequests(), 1);
}

class WideClipboardTest : public ::testing::Test {
 protected:
  // WideClipboard() is reached globally, so each test puts its own in-memory board behind it and
  // starts with an empty one.
  void SetUp() override { SetClipboard(&board_); }
  void TearDown() override {
    // Closing comes first, while the board is still installed, so a test that stopped halfway
    // leaves no open clipboard to the next one. The pointer is then withdrawn before board_ is
    // destroyed with the fixture.
    WideClipboard().Close();
    SetClipboard(nullptr);
  }
  TMemoryClipboard board_;
};

TEST_F(WideClipboardTest, TextsRoundTripAndEmptyTextsLeaveTheClipboardAsItWas) {
  TWideClipboard& clipboard = WideClipboard();
  // The text mixes a surrogate pair with Hebrew, so it survives only if the UTF-16 units are kept
  // as they are.
  clipboard.SetAsWideText(u"\U0001F600 \u05E9\u05DC\u05D5\u05DD");
  EXPECT_EQ(clipboard.GetAsWideText(), u"\U0001F600 \u05E9\u05DC\u05D5\u05DD");
  clipboard.SetAsText("plain");
  EXPECT_EQ(clipboard.GetAsText(), "plain");
  // Setting an empty text is not a way to clear: "plain" must survive both calls, and only Clear()
  // below removes it.
  clipboard.SetAsText("");
  clipboard.SetAsWideText(u"");
  EXPECT_EQ(clipboard.GetAsText(), "plain");
  EXPECT_TRUE(clipboard.HasAnyText());
  EXPECT_FALSE(clipboard.IsOpen());  // every operation closes what it opened
  clipboard.Clear();
  EXPECT_FALSE(clipboard.HasAnyText());
  // A text ends at its first zero.
  board_.SetAsText(std::string("ab\0cd", 5));
  // The explicit length 5 keeps the inner zero and the "cd" behind it in the string. Built from
  // the literal alone it would already end at "ab", and the check would prove nothing.
  EXPECT_EQ(clipboard.GetAsText(), "ab");
}

TEST_F(WideClipboardTest, BuffersNeedAnOpenClipboardAndStreamsOpenItThemselves) {
  TWideClipboard& clipboard = WideClipboard();
  // The result is tested before use, so the message is compared only when the exception was really
  // thrown.
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { clipboard.GetBuffer("Glossant6"); })) {
    EXPECT_STREQ(e->what(), "Clipboard has not opened");
  }
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { clipboard.SetBuffer("Glossant6", "x"); })) {
    EXPECT_STREQ(e->what(), "Clipboard has not opened");
  }
  // What the registration returns serves as the format here, and the calls below find the same
  // data under the plain name.
  clipboard.SetFromStream(clipboard.RegisterClipboardFormatName("Glossant6"), "<rows/>");
  EXPECT_FALSE(clipboard.IsOpen());
  EXPECT_TRUE(clipboard.HasFormat("Glossant6"));
  EXPECT_EQ(clipboard.GetToStream("Glossant6"), "<rows/>");
  // GetDataSize neither opens the clipboard, as GetToStream does, nor raises, as GetBuffer does. A
  // 0 may therefore mean "closed" as well as "no data"; once open, the same entry answers 7, the
  // length of "<rows/>".
  EXPECT_EQ(clipboard.GetDataSize("Glossant6"), 0u);  // closed: no data is found
  clipboard.Open();
  // Opens are not counted: after two of them a single Close is enough, so nested callers cannot
  // rely on balanced pairs.
  clipboard.Open();
  EXPECT_EQ(clipboard.GetDataSize("Glossant6"), 7u);
  EXPECT_EQ(clipboard.GetBuffer("Glossant6"), "<rows/>");
  clipboard.Close();  // the first close closes
  EXPECT_FALSE(clipboard.IsOpen());
}

TEST(WideImeTest, ACompositionIsPlacedOnceUntilItIsReset) {
  QWidget window;
  TWideIme ime;
  ime.SetOpen(true);  // without a window nothing happens
  EXPECT_FALSE(ime.GetOpen());
  ime.Attach(&window);
  QWidget other;
  ime.Attach(&other);  // the first window stays
  EXPECT_EQ(ime.Window(), &window);
  ime.SetCompositionPos(10, 20, QFont());
  // The second position is dropped because one is already set. Only ResetComposition makes room
  // for a new one, which the same call then shows with (50, 60).
  ime.SetCompositionPos(50, 60, QFont());
  EXPECT_EQ(ime.CompositionPos(), QPoint(10, 20));
  ime.ResetComposition();
  ime.SetCompositionPos(50, 60, QFont());
  EXPECT_EQ(ime.CompositionPos(), QPoint(50, 60));
  ime.OpenIme();
  EXPECT_TRUE(ime.GetOpen());
}

// ---- painter routines and bases ---------------------------------------------------------------

TEST(CanvasRoutinesTest, SelectionColoursFollowFocusAndHideSelection) {
  QImage image(40, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter canvas(&image);
  const QPalette palette;
  // The last two arguments are focus and hide-selection. Three swatches of 10 pixels lie side by
  // side and are sampled at their middles, x = 5, 15 and 25: focused gives Highlight, unfocused
  // but kept gives Midlight, unfocused and hidden leaves the white.
  FillSelection(canvas, palette, 0, 0, 10, 10, true, true);
  FillSelection(canvas, palette, 10, 0, 10, 10, false, false);
  FillSelection(canvas, palette, 20, 0, 10, 10, false, true);  // hidden: nothing
  canvas.end();
  // An image holds 8 bits a channel.
  auto same = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 && std::abs(a.blue() - b.blue()) <= 1;
  };
  EXPECT_TRUE(same(image.pixelColor(5, 5), palette.color(QPalette::Active, QPalette::Highlight)));
  EXPECT_TRUE(same(image.pixelColor(15, 5), palette.color(QPalette::Midlight)));
  EXPECT_EQ(image.pixelColor(25, 5), QColor(Qt::white));
}

TEST(CanvasRoutinesTest, TextExtentsMeasureLinesAndHotkeyMarkers) {
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter canvas(&image);
  const QFontMetrics metrics(canvas.font());
  EXPECT_EQ(CanvasTextHeight(canvas, u"0", kDtNoPrefix), metrics.height());
  EXPECT_EQ(CanvasTextHeight(canvas, u"a\nb", kDtNoPrefix), 2 * metrics.height());
  // An empty text still measures one line, so a caller gets a usable row height from it.
  EXPECT_EQ(CanvasTextHeight(canvas, u"", kDtNoPrefix), metrics.height());
  // Without kDtNoPrefix the '&' marks a hotkey and takes no room.
  EXPECT_LT(CanvasTextWidth(canvas, u"&File", 0), CanvasTextWidth(canvas, u"&File", kDtNoPrefix));
}

TEST(CanvasRoutinesTest, DisabledTextIsEmbossed) {
  QImage image(80, 50, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter canvas(&image);
  QFont font = canvas.font();
  // Large bold stems contain pixels the glyph covers completely. Thin strokes would be blended
  // with their surroundings by antialiasing and miss the colour limits below.
  font.setPixelSize(36);
  font.setBold(true);
  canvas.setFont(font);
  QPalette palette;
  // Light and Dark get colours that occur nowhere else in the image, so each pass of the embossing
  // can be recognised by itself.
  palette.setColor(QPalette::Light, Qt::green);
  palette.setColor(QPalette::Dark, Qt::blue);
  CanvasDrawStateText(canvas, 2, 2, 76, 46, u"III", false, kDtNoPrefix, palette);
  canvas.end();
  bool green = false;
  bool blue = false;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 80; ++x) {
      const QColor c = image.pixelColor(x, y);
      // White also has a full green and blue channel; the upper limits on the other two channels
      // keep the background from counting.
      green = green || (c.green() > 200 && c.red() < 60 && c.blue() < 60);
      blue = blue || (c.blue() > 200 && c.red() < 60 && c.green() < 60);
    }
  EXPECT_TRUE(green);
  EXPECT_TRUE(blue);
}

TEST(ControlBasesTest, OnlyTheWindowedControlLeavesTheBackgroundUnerased) {
  TMyWinControl windowed;
  TMyCustomControl custom;
  EXPECT_FALSE(windowed.EraseBackground());
  // With WA_OpaquePaintEvent Qt does not erase before a paint event, so the control has to cover
  // its whole area itself. The attribute is the opposite of EraseBackground() in both classes.
  EXPECT_TRUE(windowed.testAttribute(Qt::WA_OpaquePaintEvent));
  EXPECT_TRUE(custom.EraseBackground());
  EXPECT_FALSE(custom.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST(ControlBasesTest, EdgeStylesGiveTheFrameAndTheLineHeightFollowsTheFont) {
  TMyScrollControl control;
  EXPECT_EQ(control.EdgeStyle(), esClient);
  EXPECT_EQ(control.frameShadow(), QFrame::Sunken);
  control.SetEdgeStyle(esNone);
  EXPECT_EQ(control.frameShape(), QFrame::NoFrame);
  control.SetEdgeStyle(esOld);
  EXPECT_EQ(control.frameShape(), QFrame::Box);
  // The height is taken before the font changes, so the comparison shows that it is measured again
  // and does not depend on the pixel size of the default font.
  const int before = control.GetLineHeight();
  QFont font = control.font();
  font.setPixelSize(40);
  control.setFont(font);
  EXPECT_GT(control.GetLineHeight(), before);
  EXPECT_TRUE(control.TabStop());
  EXPECT_FALSE(control.WantTabs());
  EXPECT_EQ(control.ScrollBars(), ssNone);
  EXPECT_TRUE(control.AutoScroll());
}

}  // namespace
}  // namespace gs
