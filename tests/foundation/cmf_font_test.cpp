/*
 * Builds .cmf bitmap fonts byte by byte and follows them through loading, the list of font files
 * and the text renderer. BuildCmf turns a CmfSpec into file bytes, and the loader tests change or
 * cut those bytes to provoke format errors. CmfFilesTest writes a folder of fonts for the tests of
 * scanning, lookup, measuring and drawing. The renderer picks a file through TCmfFontFiles from
 * the canvas font and keeps loaded fonts with the latest first.
 */
#include "foundation/cmf_font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/byte_reader.h"
#include "platform/qt_canvas.h"
#include "platform/registry_store.h"
#include "tools/test_files.h"

namespace gs {
namespace {

// A glyph as the file holds it: its width and one bit pattern per row, the
// leftmost pixel in the highest bit of the row's 1, 2 or 3 bytes.
struct Glyph {
  std::uint8_t width;
  std::vector<std::uint32_t> rows;
};

// Three bytes is the maximum even for wider glyphs, so a row stores at most 24 pixels.
int RowBytes(int width) { return width <= 8 ? 1 : (width > 16 ? 3 : 2); }

struct CmfSpec {
  int height = 3;
  int lineGap = 1;
  int style = 0;
  int firstChar = 'A';
  std::string faceName = "Tiny";
  std::vector<Glyph> glyphs;
  bool wrapper = false;
  // The header starts at 4 + 12 + 1 + N + 19 = 36 + N, which is 41 for the default.
  int wrapperN = 5;
};

// Appends the value with its lowest byte first.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Builds a .cmf file from the format: header, face name, character table,
// glyph data, optionally behind the «FILE» wrapper.
std::vector<std::uint8_t> BuildCmf(const CmfSpec& spec) {
  // Eight single bytes, with height at 1, line gap at 2 and style at 4. The four 32-bit fields
  // that follow end the header at byte 24: glyph count at 8, first character at 12, table offset
  // at 16 and glyph data offset at 20. The damage tests patch these places.
  std::vector<std::uint8_t> font = {0, static_cast<std::uint8_t>(spec.height),
                                    static_cast<std::uint8_t>(spec.lineGap), 0,
                                    static_cast<std::uint8_t>(spec.style), 0, 0, 0};
  // The table follows the face name and its terminator: 24 + 4 + 1 = 29 for "Tiny". With three
  // entries of 4 bytes the glyph data then starts at 41.
  const std::uint32_t table = 24 + static_cast<std::uint32_t>(spec.faceName.size()) + 1;
  const std::uint32_t glyphData = table + 4 * static_cast<std::uint32_t>(spec.glyphs.size());
  Put32(font, static_cast<std::uint32_t>(spec.glyphs.size()));
  Put32(font, static_cast<std::uint32_t>(spec.firstChar));
  Put32(font, table);
  Put32(font, glyphData);
  font.insert(font.end(), spec.faceName.begin(), spec.faceName.end());
  font.push_back(0);
  std::uint32_t offset = 0;
  std::vector<std::uint8_t> data;
  for (const Glyph& g : spec.glyphs) {
    // A table entry is a 24-bit offset, lowest byte first, and then the width. Offsets count from
    // the start of the glyph data.
    font.push_back(static_cast<std::uint8_t>(offset));
    font.push_back(static_cast<std::uint8_t>(offset >> 8));
    font.push_back(static_cast<std::uint8_t>(offset >> 16));
    font.push_back(g.width);
    int bytes = RowBytes(g.width);
    // Rows go out highest byte first, unlike the header fields, so that the leftmost pixel comes
    // first in the file.
    for (std::uint32_t row : g.rows)
      for (int b = bytes - 1; b >= 0; --b) data.push_back(static_cast<std::uint8_t>(row >> (8 * b)));
    // With three rows each, widths 8, 9 and 17 take 3, 6 and 9 bytes, so the offsets are 0, 3 and
    // 9.
    offset += static_cast<std::uint32_t>(bytes * g.rows.size());
  }
  font.insert(font.end(), data.begin(), data.end());
  if (!spec.wrapper) return font;
  std::vector<std::uint8_t> file = {'F', 'I', 'L', 'E'};
  // The filler differs from zero, so a header read from the wrong place does not pass for an empty
  // one.
  file.insert(file.end(), 12, 0xEE);
  file.push_back(static_cast<std::uint8_t>(spec.wrapperN));
  file.insert(file.end(), static_cast<std::size_t>(spec.wrapperN) + 19, 0xDD);
  file.insert(file.end(), font.begin(), font.end());
  return file;
}

// Three glyphs A, B, C of widths 8, 9 and 17, three rows each.
CmfSpec ThreeWidths() {
  CmfSpec spec;
  spec.glyphs = {
      {8, {0x81, 0x18, 0xFF}},           // 1 byte a row
      {9, {0x8080, 0x0080, 0x8000}},     // 2 bytes: pixels 0 and 8
      {17, {0x800000, 0x000080, 0xFFFF00}},  // 3 bytes: pixel 0; pixel 16; pixels 0..15
  };
  return spec;
}

std::string FontTestDir(const std::string& name) {
  std::string dir = (testing_tools::TestWorkDir("cmf_font_test") / name).string();
  // Removes leftovers of an earlier run, which a folder scan would otherwise count.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string WriteFontFile(const std::string& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::string path = dir + "/" + name;
  // The temporary stream closes at the end of this statement, so the file is complete when the
  // path is returned.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Draws a bitmap as text, one line per row; a pixel of any colour but black shows as a dot.
std::string Ink(const TBitmap& b) {
  std::string s;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) s += b.Pixel(x, y) == clBlack ? '#' : '.';
    s += '\n';
  }
  return s;
}

TEST(CmfFontTest, WrapperPutsTheHeaderAt36PlusN) {
  CmfSpec spec = ThreeWidths();
  spec.wrapper = true;
  std::vector<std::uint8_t> bytes = BuildCmf(spec);
  ByteReader reader(bytes, "wrapped.cmf");
  EXPECT_EQ(SkipFileWrapper(reader), 41u);

  std::vector<std::uint8_t> plain = BuildCmf(ThreeWidths());
  ByteReader plainReader(plain, "plain.cmf");
  EXPECT_EQ(SkipFileWrapper(plainReader), 0u);

  TCmfFont wrapped, unwrapped;
  wrapped.LoadFromBytes(bytes, "wrapped.cmf");
  unwrapped.LoadFromBytes(plain, "plain.cmf");
  ASSERT_EQ(wrapped.Characters.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(wrapped.Characters[i]->Bitmap, unwrapped.Characters[i]->Bitmap);
}

TEST(CmfFontTest, GlyphRowsOfOneTwoAndThreeBytes) {
  std::vector<std::uint8_t> bytes = BuildCmf(ThreeWidths());
  TCmfFont font;
  font.LoadFromBytes(bytes, "three.cmf");
  EXPECT_EQ(font.Height, 3);
  EXPECT_EQ(font.LineGap, 1);
  EXPECT_EQ(font.LineHeight(), 4);
  EXPECT_EQ(font.FirstChar, 'A');
  ASSERT_EQ(font.Characters.size(), 3u);
  EXPECT_EQ(font.Characters[0]->Code, 'A');
  EXPECT_EQ(font.Characters[2]->Code, 'C');
  EXPECT_EQ(Ink(font.Characters[0]->Bitmap), "#......#\n...##...\n########\n");
  // 0x8080 has bits 15 and 7 set. The highest of 16 bits is pixel 0, so bit 7 is pixel 8, the last
  // of the nine.
  EXPECT_EQ(Ink(font.Characters[1]->Bitmap), "#.......#\n........#\n#........\n");
  EXPECT_EQ(Ink(font.Characters[2]->Bitmap),
            "#................\n"
            "................#\n"
            "################.\n");
}

TEST(CmfFontTest, PixelsPastTwentyFourBitsStayBackground) {
  CmfSpec spec;
  spec.height = 1;
  spec.glyphs = {{30, {0xFFFFFF}}};
  std::vector<std::uint8_t> bytes = BuildCmf(spec);
  TCmfFont font;
  font.LoadFromBytes(bytes, "wide.cmf");
  EXPECT_EQ(Ink(font.Characters[0]->Bitmap), std::string(24, '#') + std::string(6, '.') + "\n");
}

TEST(CmfFontTest, CharactersOutsideTheFontTakeTheFirstGlyph) {
  std::vector<std::uint8_t> bytes = BuildCmf(ThreeWidths());
  TCmfFont font;
  font.LoadFromBytes(bytes, "three.cmf");
  // The font holds A to C. Digit 0 lies below that range and D just above it, and both get glyph
  // A.
  EXPECT_EQ(font.GetCharacter(u'B'), font.Characters[1].get());
  EXPECT_EQ(font.GetCharacter(u'0'), font.Characters[0].get());
  EXPECT_EQ(font.GetCharacter(u'D'), font.Characters[0].get());
  EXPECT_EQ(font.GetCharacter(u'\x4E00'), font.Characters[0].get());
}

TEST(CmfFontTest, DamagedFilesRaiseFormatErrors) {
  std::vector<std::uint8_t> good = BuildCmf(ThreeWidths());
  struct Case {
    const char* what;
    std::size_t offset;  // a 32-bit field to patch (or the size to cut to)
    // Ignored when cut is set.
    std::uint32_t value;
    bool cut;
  };
  const Case cases[] = {
      {"header cut short", 10, 0, true},
      {"glyph count beyond the table", 8, 0x10000000, false},
      {"table offset past the end", 16, 0x7FFFFFFF, false},
      {"glyph data offset past the end", 20, 0x7FFFFFFF, false},
      {"glyph rows cut short", good.size() - 2, 0, true},
      // The last of three codes would be 2,147,483,648.
      {"character codes past the largest int", 12, 0x7FFFFFFE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = good;
    if (c.cut) {
      bytes.resize(c.offset);
    } else {
      // Same byte order as Put32, so the loader sees exactly this value in the field.
      for (int i = 0; i < 4; ++i) bytes[c.offset + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
    }
    TCmfFont font;
    EXPECT_THROW(font.LoadFromBytes(bytes, "bad.cmf"), EFormatError);
  }
}

TEST(CmfFontTest, SharedGlyphDataCannotBlowUpMemory) {
  // 60000 entries of width 255 that all point at the same glyph: small on
  // disk, but 60000 x 255 x 255 pixels once read.
  CmfSpec spec;
  spec.height = 255;
  // The rows are 255 x 3 = 765 bytes, all of the glyph data the finished file holds.
  spec.glyphs = {{255, std::vector<std::uint32_t>(255, 0)}};
  std::vector<std::uint8_t> bytes = BuildCmf(spec);
  std::uint32_t table = 24 + 5;
  // The one real entry, with offset 0 and width 255; its copies therefore all name the same rows.
  std::vector<std::uint8_t> entry(bytes.begin() + table, bytes.begin() + table + 4);
  std::vector<std::uint8_t> big(bytes.begin(), bytes.begin() + table);
  for (int i = 0; i < 60000; ++i) big.insert(big.end(), entry.begin(), entry.end());
  // The longer table moves the glyph data to 29 + 240000 = 240029, so the header's count and data
  // offset must both be rewritten. The file stays near 240 KB but describes about 3.9 billion
  // pixels.
  std::uint32_t glyphData = table + 4 * 60000;
  for (int i = 0; i < 4; ++i) {
    big[8 + i] = static_cast<std::uint8_t>(60000u >> (8 * i));
    big[20 + i] = static_cast<std::uint8_t>(glyphData >> (8 * i));
  }
  big.insert(big.end(), bytes.begin() + table + 4, bytes.end());
  TCmfFont font;
  EXPECT_THROW(font.LoadFromBytes(big, "bomb.cmf"), EFormatError);
}

TEST(CmfFontTest, MissingFileRaisesTheOpenError) {
  TCmfFont font;
  EXPECT_THROW(font.LoadFromFile("/nonexistent/font.cmf"), EFOpenError);
}

// Gives each test a folder of its own with four readable fonts and three entries that a scan must
// pass over. The prefixes a_ to g_ fix the name order that the expected indexes rely on.
class CmfFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = FontTestDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    CmfSpec spec = ThreeWidths();
    spec.height = 3;
    spec.faceName = "Tiny";
    tiny = WriteFontFile(dir, "a_tiny.cmf", BuildCmf(spec));
    spec.style = 1;
    // The upper-case extension checks that the scan ignores case there.
    tinyBold = WriteFontFile(dir, "b_tinybold.CMF", BuildCmf(spec));
    spec.style = 0;
    // The wrapper makes this a different file with the same face, size and style as a_tiny.cmf.
    spec.wrapper = true;
    tinyCopy = WriteFontFile(dir, "c_tinycopy.cmf", BuildCmf(spec));
    CmfSpec big;
    big.height = 5;
    big.lineGap = 2;
    big.faceName = "Big";
    big.firstChar = 'A';
    big.glyphs = {{4, {0xF0, 0x90, 0x90, 0x90, 0xF0}}};
    // The local spec hides the member of the same name, hence this->.
    this->big = WriteFontFile(dir, "d_big.cmf", BuildCmf(big));
    // Too short for a header: the scan skips it, while adding it by name raises an error.
    WriteFontFile(dir, "e_broken.cmf", {1, 2, 3});
    // Valid font content, so it is the extension alone that keeps this file out.
    WriteFontFile(dir, "f_other.txt", BuildCmf(spec));
    std::filesystem::create_directory(dir + "/g_folder.cmf");
  }
  std::string dir, tiny, tinyBold, tinyCopy, big;
};

TEST_F(CmfFilesTest, ScanListsReadableFontFilesInNameOrder) {
  TCmfFontFiles files({dir});
  ASSERT_EQ(files.Count(), 4);
  EXPECT_EQ(files.Get(0)->FileName, tiny);
  EXPECT_EQ(files.Get(0)->FaceName, "Tiny");
  EXPECT_EQ(files.Get(0)->Size, 3);
  EXPECT_EQ(files.Get(1)->Style, TFontStyles{fsBold});
  EXPECT_EQ(files.Get(2)->FileName, tinyCopy);  // the same font in another file
  EXPECT_EQ(files.Get(3)->FaceName, "Big");

  files.Add(tiny);  // an equal file is not listed twice
  EXPECT_EQ(files.Count(), 4);
  EXPECT_EQ(files.IndexOf(*files.Get(3)), 3);
  EXPECT_THROW(files.Add(dir + "/e_broken.cmf"), EFormatError);
}

TEST_F(CmfFilesTest, FindFileByNameSizeAndStyle) {
  TCmfFontFiles files({dir});
  EXPECT_EQ(files.FindFile("tiny", 3, {}), tiny);  // first of the two equal fonts
  // Size 0 matches any size, and the name is compared without regard to case.
  EXPECT_EQ(files.FindFile("TINY", 0, {fsBold}), tinyBold);
  EXPECT_EQ(files.FindFile("Tiny", 4, {}), "");
  // The style has to match exactly here; FindFileAnyStyle is the call that ignores it.
  EXPECT_EQ(files.FindFile("Tiny", 3, {fsItalic}), "");
  EXPECT_EQ(files.FindFileAnyStyle("Tiny", 3), tiny);
  EXPECT_EQ(files.FindFileAnyStyle("Big", 0), big);
  EXPECT_EQ(files.FindFileAnyStyle("None", 0), "");
}

TEST_F(CmfFilesTest, FontFolderComesFromTheRegistrySetting) {
  TMemoryRegistryStore store;
  EXPECT_EQ(AppForgeFontFolder(store), "");
  std::filesystem::create_directories(dir + "/AppForge/Fonts");
  TRegistry registry(store);
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\AppForge", true));
  registry.WriteString("ROOTDIR", dir + "/AppForge/");
  // The stored folder ends in a slash, yet the result has just one. In the next step the folder
  // does not exist, which gives an empty string and not a path.
  EXPECT_EQ(AppForgeFontFolder(store), dir + "/AppForge/Fonts");
  registry.WriteString("ROOTDIR", dir + "/Missing");
  EXPECT_EQ(AppForgeFontFolder(store), "");
}

TEST_F(CmfFilesTest, RendererAnswersThePickersQuestions) {
  TCmfFontFiles files({dir});
  TCmfTextRenderer renderer(&files);
  EXPECT_EQ(renderer.RendererKind(), 3);
  EXPECT_EQ(renderer.GetName(), u"AppForge");
  EXPECT_TRUE(renderer.DrawsBitmapFonts());
  EXPECT_TRUE(renderer.HasFixedSizes(u"Anything"));
  TGsWideStringList list;
  // Entries already in the list are dropped by ListFonts. Three files carry the face Tiny, but it
  // is listed once.
  list.Add(u"stale");
  renderer.ListFonts(list, 0);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetString(0), u"Tiny");
  EXPECT_EQ(list.GetString(1), u"Big");
  // ListSizes also replaces the contents, so 99 disappears.
  std::vector<int> sizes{99};
  renderer.ListSizes(u"tiny", sizes);
  EXPECT_EQ(sizes, std::vector<int>{3});
  std::vector<int> styles{8};
  renderer.ListStyles(u"Tiny", 3, styles);
  EXPECT_EQ(styles, (std::vector<int>{8, 0, 1}));  // not cleared first
}

TEST_F(CmfFilesTest, TextExtentSumsGlyphWidths) {
  TCmfFontFiles files({dir});
  TCmfTextRenderer renderer(&files);
  TRecordingCanvas canvas;
  canvas.Font.Name = u"Tiny";
  canvas.Font.Size = 3;
  int h = 0, w = 0;
  renderer.TextExtent(canvas, u"ABC", h, w);
  EXPECT_EQ(w, 8 + 9 + 17);
  // The extent is the glyph height without the line gap, while TextHeight adds the gap and gives
  // 4.
  EXPECT_EQ(h, 3);
  renderer.TextExtent(canvas, u"", h, w);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 3);
  renderer.TextExtent(canvas, u"Z", h, w);  // outside the font: the first glyph
  EXPECT_EQ(w, 8);
  EXPECT_EQ(renderer.TextHeight(canvas), 4);
}

// Selection relaxes step by step: exact match, then any style, then any size of the name, and at
// last the first file. Fonts serves as a cache, so its order after the final call is Big, Tiny,
// Tiny bold.
TEST_F(CmfFilesTest, SelectFontFallsBackAndKeepsTheLatestFirst) {
  TCmfFontFiles files({dir});
  TCmfTextRenderer renderer(&files);
  TRecordingCanvas canvas;
  canvas.Font.Name = u"Big";
  canvas.Font.Size = 12;  // no such size: any size of the name
  EXPECT_EQ(renderer.SelectFont(canvas).FileName, big);
  canvas.Font.Name = u"Tiny";
  canvas.Font.Size = 3;
  canvas.Font.Style = {fsBold};
  EXPECT_EQ(renderer.SelectFont(canvas).FileName, tinyBold);
  canvas.Font.Style = {fsItalic};  // no italic: any style of name and size
  EXPECT_EQ(renderer.SelectFont(canvas).FileName, tiny);
  canvas.Font.Name = u"Arial";  // no file: the first font file
  EXPECT_EQ(renderer.SelectFont(canvas).FileName, tiny);
  // The Arial fallback reused the loaded Tiny font, so four selections left three entries.
  ASSERT_EQ(renderer.Fonts.size(), 3u);
  // Size 3 and italic are still set and Big has neither, so it is found by name alone.
  canvas.Font.Name = u"Big";
  renderer.SelectFont(canvas);
  ASSERT_EQ(renderer.Fonts.size(), 3u);  // loaded once, moved to the front
  EXPECT_EQ(renderer.Fonts[0]->FileName, big);
  EXPECT_EQ(renderer.Fonts[1]->FileName, tiny);
  EXPECT_EQ(renderer.Fonts[2]->FileName, tinyBold);

  TCmfFontFiles none(std::vector<std::string>{});
  TCmfTextRenderer empty(&none);
  // With no files there is no first one to fall back on.
  EXPECT_THROW(empty.SelectFont(canvas), EListError);
}

TEST_F(CmfFilesTest, DrawnPixelsAreTheGlyphs) {
  TCmfFontFiles files({dir});
  TCmfTextRenderer renderer(&files);
  // The red ground tells pixels that were not painted from the white of a glyph's background.
  TQtImageCanvas canvas(40, 12, clRed);
  canvas.Font.Name = u"Tiny";
  canvas.Font.Size = 3;
  canvas.Font.Color = clBlue;  // not used: glyphs are black on white
  // The line break sends x back to this margin, so C starts at 1 like A.
  renderer.LeftMargin = 1;
  int x = 1, y = 1;
  renderer.TextOut(canvas, u"AB\r\nC", x, y);
  // x ends after C, which is 17 wide, and y has moved down one line height of 4, to the top of the
  // second line.
  EXPECT_EQ(x, 1 + 17);
  EXPECT_EQ(y, 1 + 4);
  TBitmap image = canvas.ToBitmap();
  // Reads count pixels of one row as text, with r for anything neither black nor white. 19 pixels
  // cover both lines, 8 + 9 and 17 wide, with one red pixel on either side.
  auto row = [&](int yy, int x0, int count) {
    std::string s;
    for (int xx = x0; xx < x0 + count; ++xx) {
      TColor c = image.Pixel(xx, yy);
      s += c == clBlack ? '#' : (c == clWhite ? '.' : 'r');
    }
    return s;
  };
  EXPECT_EQ(row(1, 0, 19), "r#......##.......#r");
  EXPECT_EQ(row(2, 0, 19), "r...##...........#r");
  EXPECT_EQ(row(3, 0, 19), "r#########........r");
  EXPECT_EQ(row(4, 0, 19), "rrrrrrrrrrrrrrrrrrr");  // the line gap is not painted
  EXPECT_EQ(row(5, 0, 19), "r#................r");
  EXPECT_EQ(row(7, 0, 19), "r################.r");
}

TEST_F(CmfFilesTest, DrawTextRectAlignsWithoutWrapping) {
  TCmfFontFiles files({dir});
  TCmfTextRenderer renderer(&files);
  TRecordingCanvas canvas;
  canvas.Font.Name = u"Big";
  canvas.Font.Size = 5;
  struct Case {
    int h, v;
    const char* first;
  };
  // "AA" is 8 wide and 5 high in a 21 x 10 box at (10, 20).
  const Case cases[] = {{0, 0, "Draw 10,20 4x5"}, {1, 1, "Draw 16,22 4x5"}, {2, 2, "Draw 23,25 4x5"}};
  for (const Case& c : cases) {
    // The canvas keeps adding to Lines, so the last case's output must go before the two draws,
    // one per glyph, are counted.
    canvas.Lines.clear();
    renderer.DrawTextRect(canvas, u"AA", c.h, c.v, 10, 20, 21, 10);
    ASSERT_EQ(canvas.Lines.size(), 2u);
    EXPECT_EQ(canvas.Lines[0], c.first);
  }
}

TEST(CmfRegistrationTest, RegistersAfterTheStandardRenderer) {
  TCmfTextRenderer& renderer = RegisterCmfTextRenderer();
  // A second registration returns the same object.
  EXPECT_EQ(&RegisterCmfTextRenderer(), &renderer);
  TTextRenderers& renderers = TextRenderers();
  ASSERT_GE(renderers.Count(), 2);
  EXPECT_EQ(renderers.GetRenderer(0), &StandardTextRenderer());
  EXPECT_EQ(renderers.GetRenderer(1), &renderer);
  // Registering adds a choice but leaves the current renderer as it was.
  EXPECT_EQ(renderers.GetCurrent(), &StandardTextRenderer());
}

}  // namespace
}  // namespace gs
