// What the Palm parts share: the system palette and its colour searches,
// the Palm fonts with and without installed Palm faces, and the form flags
// of a form header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "targets/other/palm/palm_types.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// The samples sit where the table changes character: 214 is still built from multiples of 0x33,
// 215 is a grey outside them. 230 and 255 are both black, a repeat that the searches below have to
// resolve.
TEST(PalmTypesTest, PaletteEntriesFollowTheSystemPalette) {
  struct Case {
    int index;
    TPalmRgb rgb;
  } cases[] = {{0, {0xFF, 0xFF, 0xFF}},   {1, {0xFF, 0xCC, 0xFF}},   {6, {0xCC, 0xFF, 0xFF}},
               {18, {0xFF, 0xFF, 0xCC}},  {88, {0x99, 0x33, 0x33}},  {95, {0xFF, 0x00, 0x00}},
               {108, {0x66, 0xFF, 0xFF}}, {214, {0x00, 0x33, 0x00}}, {215, {0x11, 0x11, 0x11}},
               {225, {0xC0, 0xC0, 0xC0}}, {229, {0x80, 0x80, 0x00}}, {230, {0, 0, 0}},
               {255, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(PalmColorTable()[static_cast<std::size_t>(c.index)], c.rgb);
  }
}

TEST(PalmTypesTest, ColourSearches) {
  EXPECT_EQ(FindPaletteIndex(256, clWhite), 0);
  EXPECT_EQ(FindPaletteIndex(256, clBlack), 230);
  EXPECT_EQ(FindPaletteIndex(256, RGBColor(0x99, 0x33, 0x33)), 88);
  // The colour is no palette entry; it differs from entry 95 (FF, 00, 00) by only 1, 1 and 2.
  EXPECT_EQ(NearestPaletteIndex(256, RGBColor(0xFE, 0x01, 0x02)), 95);
  // Without an exact match the find falls back to the nearest entry, so it gives 95 here and not
  // -1.
  EXPECT_EQ(FindPaletteIndex(256, RGBColor(0xFE, 0x01, 0x02)), 95);
  // A count of zero leaves no candidate, hence -1.
  EXPECT_EQ(NearestPaletteIndex(0, clBlack), -1);
  // Among the first four (two bits) black is nearest to the darkest pink.
  EXPECT_EQ(FindPaletteIndex(4, clBlack), 3);
  // Equally near entries (the blacks at the end): the first wins.
  EXPECT_EQ(NearestPaletteIndex(256, RGBColor(0x01, 0x01, 0x01)), 230);
}

TEST(PalmTypesTest, FormFrameColourIsDarkRedFromEightBits) {
  EXPECT_EQ(FormFrameColor(8), RGBColor(0x99, 0x33, 0x33));
  // Red (0x99) differs from blue (0x33), so a swapped byte order would show here.
  EXPECT_EQ(RedOf(FormFrameColor(8)), 0x99);
  EXPECT_EQ(FormFrameColor(4), clBlack);
  EXPECT_EQ(PalmScreenScale(), 1);
}

TEST(PalmTypesTest, HeaderFlagsOfModalForms) {
  std::vector<std::uint8_t> header(68, 0);
  EXPECT_EQ(PrcHeaderFlags(header), 0u);
  header[58] = 1;
  EXPECT_EQ(PrcHeaderFlags(header), 0u);
  // Byte 58 counts only once byte 8 carries 0x20: together they give 0x20 | 0x1000 = 0x1020, while
  // byte 58 alone gave 0.
  header[8] = 0x20;
  EXPECT_EQ(PrcHeaderFlags(header), 0x1020u);
  header[58] = 0;
  EXPECT_EQ(PrcHeaderFlags(header), 0x20u);
  // Byte 8 still holds 0x20 and lies within the 60 bytes, so the 0 comes from the short length
  // alone.
  EXPECT_EQ(PrcHeaderFlags(std::span<const std::uint8_t>(header).first(60)), 0u);
}

class PalmFontsTest : public ::testing::Test {
 protected:
  // The font setup outlives a test; an empty folder list resets it for the next one.
  void TearDown() override { InitPalmFonts({}); }
  // A null name leaves the folder empty. The file written is no real font, so detection has to
  // work from its name.
  static std::string FontFolder(const char* file) {
    const fs::path dir = testing_tools::MakeUniqueTestDir("palm-fonts-");
    if (file) std::ofstream(dir / file) << "font";
    return dir.string();
  }
};

TEST_F(PalmFontsTest, SubstitutesWithoutPalmFonts) {
  InitPalmFonts({FontFolder(nullptr)});
  EXPECT_FALSE(PalmFontsInstalled());
  TValueFont font;
  SetPalmFont(pfBold12, font);
  EXPECT_EQ(font.Name, u"");
  EXPECT_EQ(font.Size, 11);
  EXPECT_TRUE(font.Style.Has(fsBold));
  // The font object is reused on purpose: the call must also take away the bold style set before.
  SetPalmFont(pfLarge, font);
  EXPECT_EQ(font.Name, u"Arial");
  EXPECT_EQ(font.Size, 11);
  EXPECT_FALSE(font.Style.Has(fsBold));
  const std::unique_ptr<TValueFont> bold = NewPalmFont();
  EXPECT_EQ(bold->Name, u"Arial");
  EXPECT_EQ(bold->Size, 8);
  EXPECT_TRUE(bold->Style.Has(fsBold));
  EXPECT_EQ(PalmFontDisplayName(pfSymbol11), u"Symbol11");
}

TEST_F(PalmFontsTest, InstalledPalmFacesCarryTheirOwnSize) {
  InitPalmFonts({FontFolder("PalmText9.fon")});
  EXPECT_TRUE(PalmFontsInstalled());
  TValueFont font;
  // An unusual size shows that an installed face leaves the caller's size alone, where a
  // substitute sets its own.
  font.Size = 30;
  SetPalmFont(pfBold, font);
  EXPECT_EQ(font.Name, u"PalmText9B");
  EXPECT_EQ(font.Size, 30);
}

TEST_F(PalmFontsTest, TheNPrefixedFilePrefixesEveryFace) {
  InitPalmFonts({FontFolder("NPalmText9.fon")});
  EXPECT_TRUE(PalmFontsInstalled());
  TValueFont font;
  // The folder holds only the Text9 file, yet its prefix must reach the LED face too.
  SetPalmFont(pfLED, font);
  EXPECT_EQ(font.Name, u"NPalmLED");
  EXPECT_EQ(PalmFontMap(pfStandard).PalmFace, u"NPalmText9");
  EXPECT_EQ(PalmFontMap(pfStandard).SubstituteFace, u"Arial");
}

}  // namespace
}  // namespace gs
