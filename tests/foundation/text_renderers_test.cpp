/*
 * Checks the standard text renderer from three sides: exact drawing calls, font lists and pixels.
 * Draw runs one markup string on a fresh recording canvas and returns its log, one entry for each
 * piece of text put out, which the tests compare with lines built by Out. Because the recording
 * canvas has fixed character sizes, positions can be worked out by hand. The golden tests draw the
 * same kind of markup on a Qt image canvas and compare it with a stored PNG, or write that PNG
 * when asked to. The font list tests need certain font families installed on the machine.
 */
#include "foundation/text_renderers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/objects.h"
#include "platform/exception.h"
#include "platform/qt_canvas.h"
#include "platform/unicode.h"

namespace gs {
namespace {

// The recording canvas measures every character Font.Size wide (one more
// when bold) and a line 2 x Size high.
std::vector<std::string> Draw(const WideString& text, int width, int x = 0, int y = 0) {
  // Canvas and renderer are new for each call, so no font state or log entry passes from one case
  // to the next. The height of 100 holds five lines at this font size.
  TRecordingCanvas canvas;
  canvas.Font.Name = u"Arial";
  canvas.Font.Size = 10;
  canvas.Font.Color = clBlack;
  TStandardTextRenderer renderer;
  renderer.Markup = true;
  renderer.Opaque = false;
  renderer.DrawText(canvas, text, x, y, width, 100, 0, 0);
  EXPECT_EQ(canvas.Font.Style, TFontStyles());  // set back after every piece
  EXPECT_EQ(canvas.Font.Color, clBlack);
  return canvas.Lines;
}

// Must match the log format of the canvas character for character. The background is fixed at none
// because Draw turns Opaque off.
std::string Out(int x, int y, const char* text, const char* style = "", const char* color = "clBlack") {
  return "TextOut " + std::to_string(x) + "," + std::to_string(y) + " \"" + text + "\" font=Arial,10,[" + style +
         "]," + color + " bk=none";
}

// Each tag or line break starts a new piece with its own log entry, while entities stay inside the
// piece. In the first case "a" ends at 10 and the bold "b" is 11 wide, so "c" starts at 21. CR LF
// and LF CR each count as one break, but two LFs count as two, which puts "b" at 2 x 20 = 40.
TEST(TextRendererMarkupTest, TagsEntitiesAndLineBreaks) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char16_t* text;
    Lines lines;
  };
  // Colour digits are read as one hex number with red in the lowest byte, so 0000FF is red and
  // FF0000 is blue.
  const Case cases[] = {
      {u"a<b>b</b>c", {Out(0, 0, "a"), Out(10, 0, "b", "B"), Out(21, 0, "c")}},
      {u"<i>x<u>y", {Out(0, 0, "x", "I"), Out(10, 0, "y", "U")}},  // a tag holds up to the next one
      {u"<bius>z", {Out(0, 0, "z", "BIUS")}},
      {u"x<r c=0000FF>y", {Out(0, 0, "x"), Out(10, 0, "y", "", "clRed")}},
      {u"x<r c=FF0000>y", {Out(0, 0, "x"), Out(10, 0, "y", "", "clBlue")}},
      {u"x<b c=GG0000>y", {Out(0, 0, "x"), Out(10, 0, "y", "B", "clBlack")}},  // not hex: 0
      {u"a&lt;b&gt;c&amp;d", {Out(0, 0, "a<b>c&d")}},
      {u"a\r\nb", {Out(0, 0, "a"), Out(0, 20, "b")}},
      {u"a\n\rb", {Out(0, 0, "a"), Out(0, 20, "b")}},
      {u"a\n\nb", {Out(0, 0, "a"), Out(0, 40, "b")}},
      {u"a\rb", {Out(0, 0, "a"), Out(0, 20, "b")}},
      {u"a<b", {Out(0, 0, "a")}},  // an unclosed tag ends the drawing
  };
  // Width 0 turns wrapping off, so the only new lines here come from the break characters in the
  // text.
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    EXPECT_EQ(Draw(c.text, 0), c.lines);
  }
}

TEST(TextRendererMarkupTest, LineBreaksReturnToTheStartingX) {
  // The second line goes back to x 7, not 0, and down by one line height: 3 + 20 = 23.
  EXPECT_EQ(Draw(u"a\nb", 0, 7, 3), (std::vector<std::string>{Out(7, 3, "a"), Out(7, 23, "b")}));
}

TEST(TextRendererMarkupTest, UnknownTagCharacterRaises) {
  TRecordingCanvas canvas;
  TStandardTextRenderer renderer;
  renderer.Markup = true;
  int x = 0, y = 0;
  // Covers a bad letter alone, an upper case one, since tag letters are case sensitive, and a bad
  // one after a valid one, so the whole tag has to be checked.
  for (const char16_t* text : {u"<q>", u"a<B>b", u"<bq>"}) {
    try {
      renderer.DrawText(canvas, text, x, y, 0, 0, 0, 0);
      ADD_FAILURE() << "no error for " << WideToUtf8(text);
    } catch (const Exception& e) {
      // The first 24 characters are the fixed part of the message, up to and including the opening
      // quote. What follows differs from text to text.
      EXPECT_EQ(e.Message().substr(0, 24), u"Invalid tag character: '");
    }
  }
  // The loop has already shown that this text raises, so only the full message is left to check.
  try {
    renderer.DrawText(canvas, u"<q>", x, y, 0, 0, 0, 0);
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Invalid tag character: 'q'");
  }
}

// In the second case "ab" and the space end at 30, which leaves room for three characters of the
// long word, then six on the next line and five on the last. In the third "aaaa" ends at 40 and
// the bold "bb" needs 22, so it would reach 62 and moves down whole; the space then starts at 22
// and "cc" at 32.
TEST(TextRendererWrapTest, WordsWrapInsideTheWidth) {
  // "aaa" 30, " " 10, "bbb" would end at 70 > 60.
  EXPECT_EQ(Draw(u"aaa bbb ccc", 60),
            (std::vector<std::string>{Out(0, 0, "aaa"), Out(30, 0, " "), Out(0, 20, "bbb"), Out(30, 20, " "),
                                      Out(0, 40, "ccc")}));
  // A word wider than the box fills the rest of the line, then whole lines.
  EXPECT_EQ(Draw(u"ab cdefghijklmnop", 60),
            (std::vector<std::string>{Out(0, 0, "ab"), Out(20, 0, " "), Out(30, 0, "cde"), Out(0, 20, "fghijk"),
                                      Out(0, 40, "lmnop")}));
  // Markup pieces wrap on the running line; a word that fits a line moves
  // to the next one whole.
  EXPECT_EQ(Draw(u"aaaa<b>bb</b> cc", 60),
            (std::vector<std::string>{Out(0, 0, "aaaa"), Out(0, 20, "bb", "B"), Out(22, 20, " "),
                                      Out(32, 20, "cc")}));
}

TEST(TextRendererWrapTest, EndsWhenNoCharacterFits) {
  // Nothing fits the first line, which is left empty; then one character a
  // line.
  std::vector<std::string> lines = Draw(u"abc", 5);
  // Stops the test here when the count is wrong, since the next lines index into the vector.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], Out(0, 20, "a"));
  EXPECT_EQ(lines[1], Out(0, 40, "b"));
  EXPECT_EQ(lines[2], Out(0, 60, "c"));
}

TEST(TextRendererTest, WithoutMarkupTextStandsAsItIs) {
  TRecordingCanvas canvas;
  canvas.Font.Size = 10;
  TStandardTextRenderer renderer;
  int x = 5, y = 7;
  // x comes back moved past the text, 5 + 4 x 10 = 45, because the tag counts as four plain
  // characters when Markup is left off. y stays as it was.
  renderer.DrawTextAt(canvas, u"a<b>", x, y);
  EXPECT_EQ(x, 45);
  EXPECT_EQ(y, 7);
  ASSERT_EQ(canvas.Lines.size(), 1u);
  EXPECT_EQ(canvas.Lines[0], "TextOut 5,7 \"a<b>\" font=MS Sans Serif,10,[],clWindowText bk=clWhite");

  canvas.Lines.clear();
  // The text is 20 wide and 20 high, so the right and bottom edges give 100 - 20 = 80 and 50 - 20
  // = 30.
  renderer.DrawTextInRect(canvas, u"ab", kAlignRight, kAlignBottom, TRect{0, 0, 100, 50});
  ASSERT_EQ(canvas.Lines.size(), 1u);
  EXPECT_EQ(canvas.Lines[0].substr(0, 17), "TextOut 80,30 \"ab");
}

TEST(TextRendererTest, FitCharsMeasuresCharactersAlone) {
  TRecordingCanvas canvas;
  // Uneven widths make the result depend on which characters are summed, not just on how many.
  canvas.Measure = [](const TCanvasFont&, char16_t c) { return c == u'w' ? 9 : 3; };
  TStandardTextRenderer renderer;
  WideString prefix = u"old";
  int width = -1;
  // 3 + 3 + 9 = 15 fits into 16 and one more "a" would make 18, so three characters are kept. The
  // old prefix and the width of -1 are overwritten, not added to.
  renderer.FitChars(canvas, u"aawaa", prefix, width, 16);
  EXPECT_EQ(prefix, u"aaw");
  EXPECT_EQ(width, 15);
  // The first character is already wider than the limit, which gives an empty prefix and width 0
  // rather than an error.
  renderer.FitChars(canvas, u"w", prefix, width, 8);
  EXPECT_EQ(prefix, u"");
  EXPECT_EQ(width, 0);
}

TEST(TextRenderersTest, RegistryStartsWithTheStandardRenderer) {
  TTextRenderers& renderers = TextRenderers();
  EXPECT_EQ(renderers.GetRenderer(0), &StandardTextRenderer());
  EXPECT_EQ(renderers.GetCurrent(), &StandardTextRenderer());
  // Count() is the first index past the end, the smallest one that has to raise.
  EXPECT_THROW(renderers.GetRenderer(renderers.Count()), EListError);
  EXPECT_EQ(StandardTextRenderer().GetName(), u"Standard");
  EXPECT_EQ(StandardTextRenderer().RendererKind(), 0);
  EXPECT_FALSE(StandardTextRenderer().DrawsBitmapFonts());

  // A registry made locally starts empty, unlike the shared one, so the first Add returns index 0.
  // The shared registry is left unchanged for other tests.
  TTextRenderers own;
  TStandardTextRenderer extra;
  EXPECT_EQ(own.Add(&extra), 0);
  own.Remove(&extra);
  EXPECT_EQ(own.Count(), 0);
}

TEST(StandardTextRendererTest, ListsInstalledFontsPerScript) {
  TStandardTextRenderer& renderer = StandardTextRenderer();
  // The stale entry is put in first to show that ListFonts replaces the contents of the list
  // instead of adding to them.
  auto names = [&](TGsScripts scripts) {
    TGsWideStringList list;
    list.Add(u"stale");
    renderer.ListFonts(list, scripts);
    std::vector<WideString> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.GetString(i));
    return out;
  };
  auto has = [](const std::vector<WideString>& l, const char16_t* n) { return std::find(l.begin(), l.end(), n) != l.end(); };
  std::vector<WideString> all = names(0);
  // An empty script set means the same as asking for the default script.
  EXPECT_EQ(all, names(ScriptSet({kScriptDefault})));
  EXPECT_TRUE(has(all, u"Liberation Sans"));
  EXPECT_FALSE(has(all, u"stale"));
  std::vector<WideString> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  // Sorting brings equal names together, so unique returns the end only if there were no
  // duplicates. This works on a copy and leaves the order in all untouched.
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());  // each once

  std::vector<WideString> cyrillic = names(ScriptSet({kScriptCyrillic}));
  EXPECT_TRUE(has(cyrillic, u"DejaVu Sans"));
  EXPECT_TRUE(has(cyrillic, u"Liberation Serif"));
  std::vector<WideString> japanese = names(ScriptSet({kScriptJapanese}));
  EXPECT_TRUE(has(japanese, u"IPAGothic"));
  EXPECT_TRUE(has(japanese, u"IPAPGothic"));
  EXPECT_FALSE(has(japanese, u"Liberation Sans"));
  // Both together: every family once, with the charset it was found under.
  TGsWideStringList both;
  renderer.ListFonts(both, ScriptSet({kScriptCyrillic, kScriptJapanese}));
  for (int i = 0; i < both.Count(); ++i)
    if (both.GetString(i) == u"IPAPGothic") {
      EXPECT_EQ(both.GetData(i), 204);
    }
  // Scripts without a Windows code page have no fonts to list.
  EXPECT_TRUE(names(ScriptSet({kScriptArmenian})).empty());

  EXPECT_FALSE(renderer.HasFixedSizes(u"DejaVu Sans"));
  EXPECT_FALSE(renderer.HasFixedSizes(u"No Such Font"));
  // Both vectors start with a dummy element, so an empty result proves that they were cleared.
  std::vector<int> sizes{1};
  renderer.ListSizes(u"DejaVu Sans", sizes);
  EXPECT_TRUE(sizes.empty());
  std::vector<int> styles{1};
  renderer.ListStyles(u"DejaVu Sans", 10, styles);
  EXPECT_TRUE(styles.empty());
}

// --- Golden images --------------------------------------------------------------
// Drawn on the Qt image canvas and compared with tests/fixtures/fonts/*.png;
// GS_UPDATE_GOLDEN=1 writes the images instead.

void CheckGolden(const std::string& name, const WideString& text, int width) {
  // The text starts 2 pixels in from the left and top, and the height of 76 leaves the same margin
  // at the bottom of the 80 pixel image. Changing any of these values means writing the golden
  // images again.
  TQtImageCanvas canvas(120, 80, clWhite);
  canvas.Font.Name = u"Arial";
  canvas.Font.Size = 10;
  canvas.Font.Color = clBlack;
  TStandardTextRenderer renderer;
  renderer.Markup = true;
  renderer.Opaque = false;
  int x = 2, y = 2;
  renderer.DrawText(canvas, text, x, y, width, 76, 0, 0);

  std::string file = std::string(GS_FIXTURES_DIR) + "/fonts/" + name + ".png";
  const char* update = std::getenv("GS_UPDATE_GOLDEN");
  // Only the exact value "1" switches to writing. That path returns before the comparison, so such
  // a run says nothing about whether the drawing is right.
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    ASSERT_TRUE(canvas.SavePng(file));
    return;
  }
  TBitmap expected;
  ASSERT_TRUE(LoadBitmapFile(file, expected)) << "missing golden image " << file << " (run with GS_UPDATE_GOLDEN=1)";
  TBitmap actual = canvas.ToBitmap();
  // Equal sizes are required before the loop below, which uses one index for both pixel arrays.
  ASSERT_EQ(actual.Width(), expected.Width());
  ASSERT_EQ(actual.Height(), expected.Height());
  // Counts pixels that differ at all, however slightly. With 120 x 80 = 9600 pixels, the limit of
  // one percent is 96.
  int differing = 0;
  for (std::size_t i = 0; i < actual.Pixels().size(); ++i) differing += actual.Pixels()[i] != expected.Pixels()[i];
  // A few pixels of tolerance for hinting differences between library builds.
  EXPECT_LE(differing, static_cast<int>(actual.Pixels().size() / 100)) << name;
  // Runs for any difference, even one within the tolerance, so an image can be left behind by a
  // passing test.
  if (differing) {
    const char* tmp = std::getenv("GS_TEST_TMP");
    std::string dir = tmp ? tmp : "/tmp";
    std::filesystem::create_directories(dir);
    canvas.SavePng(dir + "/" + name + ".actual.png");  // to look at beside the golden one
  }
}

TEST(TextRendererGoldenTest, BoldTag) { CheckGolden("markup_bold", u"a<b>b</b>c", 0); }
TEST(TextRendererGoldenTest, ColourTag) { CheckGolden("markup_colour", u"red: <r c=0000FF>red</r> blue: <r c=FF0000>blue", 0); }
TEST(TextRendererGoldenTest, WordWrapIn60Pixels) {
  CheckGolden("markup_wrap", u"The quick brown fox jumps over <i>lazy</i> dogs", 60);
}

TEST(TextRendererGoldenTest, DrawnStylesDiffer) {
  // The golden images would pass a renderer that ignored tags if they had
  // been written by one: check the ink differs between plain and bold.
  auto ink = [](const WideString& text) {
    TQtImageCanvas canvas(60, 20, clWhite);
    canvas.Font.Name = u"Arial";
    canvas.Font.Size = 10;
    canvas.Font.Color = clBlack;
    TStandardTextRenderer renderer;
    renderer.Markup = true;
    int x = 0, y = 0;
    renderer.DrawText(canvas, text, x, y, 0, 0, 0, 0);
    int n = 0;
    TBitmap image = canvas.ToBitmap();
    for (TColor c : image.Pixels()) n += c == clBlack;
    return n;
  };
  EXPECT_GT(ink(u"<b>abc"), ink(u"abc"));
  // A bold tag closed before any text must leave the following characters exactly as plain ones.
  EXPECT_EQ(ink(u"<b></b>abc"), ink(u"abc"));
}

}  // namespace
}  // namespace gs
