// Palm bitmaps: the three compression schemes, pixels in 1 to 8 bits with
// the system palette, and the walk over a bitmap family that hands out one
// picture per depth and writes back what comes in its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/picture.h"
#include "targets/other/palm/palm_bitmaps.h"
#include "targets/other/palm/palm_types.h"
#include "targets/other/palm_test_support.h"

namespace gs::testing {
namespace {

// Inside a macro such as EXPECT_EQ, the commas of a bare braced list would split it into several
// arguments; the parentheses of this call hold the list together.
PalmBytes PalmRows(std::initializer_list<std::uint8_t> bytes) { return PalmBytes(bytes); }

// Packs and unpacks each sample with each scheme. The samples aim at the limits of the encoders:
// rows longer than one run or literal block can hold, rows equal to the one above, and widths that
// are not a multiple of eight.
TEST(PalmCompressionTest, EverySchemeGivesBackItsRows) {
  struct Sample {
    const char* name;
    std::size_t rowBytes;
    PalmBytes raw;
  };
  PalmBytes counting(2 * 300);
  // The values climb by 2, 2 and 3 (0, 2, 4, 7, 9, ...), so no two neighbours are equal and a row
  // of 300 holds no run at all.
  for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<std::uint8_t>(i * 7 / 3);
  PalmBytes equal(3 * 300, 0x42);
  PalmBytes mixed;
  // Row 0 is all zero and the later rows start with nine zeros, so runs, changing bytes and
  // repeats of the row above meet in one sample.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 19; ++c) mixed.push_back(static_cast<std::uint8_t>(c < 9 ? 0 : (c * r) % 5));
  // In the nine-byte sample the second row differs only in its last byte, which lies beyond the
  // eight bytes that one scan-line flag byte covers.
  const Sample samples[] = {{"one byte", 1, {0xAB}},
                            {"a group and a bit", 9, PalmRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 0})},
                            {"counting", 300, counting},
                            {"equal", 300, equal},
                            {"mixed", 19, mixed}};
  for (TPalmCompression scheme : {pcScanLine, pcRunLength, pcPackBits})
    for (const Sample& s : samples) {
      SCOPED_TRACE(std::string(s.name) + " scheme " + std::to_string(scheme));
      const PalmBytes packed = PalmCompress(s.raw, scheme, s.rowBytes);
      // The packed bytes do not tell the number of rows, so it is passed in: 600 bytes in rows of
      // 300 make 2.
      const PalmBytes back =
          PalmDecompress(ByteReader(ByteSpan(packed), "p"), scheme, s.rowBytes, s.raw.size() / s.rowBytes);
      EXPECT_EQ(back, s.raw);
    }
}

TEST(PalmCompressionTest, KnownEncodings) {
  struct Case {
    const char* name;
    TPalmCompression scheme;
    std::size_t rowBytes;
    PalmBytes raw;
    PalmBytes packed;
  } cases[] = {
      {"scan-line against the row above", pcScanLine, 3, {1, 2, 3, 1, 9, 3}, {0xE0, 1, 2, 3, 0x40, 9}},
      {"run length over 255", pcRunLength, 300, PalmBytes(300, 7), {255, 7, 45, 7}},
      {"PackBits runs and literals", pcPackBits, 7, {1, 1, 1, 2, 3, 4, 4}, {0xFE, 1, 0x01, 2, 3, 0xFF, 4}},
      {"PackBits run of 130", pcPackBits, 130, PalmBytes(130, 5), {0x81, 5, 0xFF, 5}},
      {"PackBits run of 129", pcPackBits, 129, PalmBytes(129, 5), {0x81, 5, 0x00, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PalmCompress(c.raw, c.scheme, c.rowBytes), c.packed);
  }
  // Literals have the same limit of 128: header 127 and its 128 bytes fill places 0 to 128, so the
  // second header is at 129 and the last byte at 130.
  PalmBytes literal(129);
  for (std::size_t i = 0; i < literal.size(); ++i) literal[i] = static_cast<std::uint8_t>(i);
  const PalmBytes packed = PalmCompress(literal, pcPackBits, literal.size());
  ASSERT_EQ(packed.size(), 129u + 2u);
  EXPECT_EQ(packed[0], 127);
  EXPECT_EQ(packed[129], 0);
}

TEST(PalmPixelsTest, DepthsDecodeWithTheSystemPalette) {
  // 1 bit: set is black. 2 bits: palette entries 0 to 3.
  const TGsImage mono = DecodePalmPixels(ByteSpan(PalmRows({0xA0})), 3, 1, 1, 1);
  // 0xA0 is 101 in its top three bits; the leftmost pixel is the highest bit. Rgba gives red in
  // the top byte and alpha in the lowest.
  EXPECT_EQ(mono.Rgba(0, 0), 0x000000FFu);
  EXPECT_EQ(mono.Rgba(1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(mono.Rgba(2, 0), 0x000000FFu);
  // 0x1B is 00 01 10 11, one pixel of each index.
  const TGsImage two = DecodePalmPixels(ByteSpan(PalmRows({0x1B})), 4, 1, 1, 2);
  EXPECT_EQ(two.Rgba(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(two.Rgba(1, 0), 0xFFCCFFFFu);
  EXPECT_EQ(two.Rgba(2, 0), 0xFF99FFFFu);
  EXPECT_EQ(two.Rgba(3, 0), 0xFF66FFFFu);
  const TGsImage eight = DecodePalmPixels(ByteSpan(PalmRows({95, 230})), 2, 1, 2, 8);
  EXPECT_EQ(eight.Rgba(0, 0), 0xFF0000FFu);
  EXPECT_EQ(eight.Rgba(1, 0), 0x000000FFu);
  // Two bits keep their indexes when encoded back.
  EXPECT_EQ(EncodePalmPixels(two, 4, 1, 1, 2), PalmRows({0x1B}));
}

TEST(PalmPixelsTest, EncodingTakesTheNearestEntryAndWhiteForWhatIsMissing) {
  TGsImage image;
  image.Width = 3;
  image.Height = 1;
  // Almost red, a transparent black and not quite white.
  image.Pixels = {0xFE, 0x01, 0x02, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF};
  // The picture is 3 wide and the bitmap 4, so the last column has no source pixel and turns
  // white, index 0, as the transparent pixel does.
  EXPECT_EQ(EncodePalmPixels(image, 4, 1, 4, 8), PalmRows({95, 0, 0, 0}));
  // At one bit the pixel just off white counts as black, giving 1010, while at 8 bits it went to
  // the white entry. The second row lies below the picture and stays white.
  EXPECT_EQ(EncodePalmPixels(image, 4, 2, 1, 1), PalmRows({0xA0, 0x00}));
}

// --- families ---------------------------------------------------------------------

struct PalmFamilyItem {
  std::string Depth;
  std::vector<std::uint32_t> Pixels;
};

// Wraps the resource in a database, walks it and copies out each item's depth and pixels, so that
// tests can compare plain values.
std::vector<PalmFamilyItem> PalmFamily(const PalmBytes& resource) {
  PalmDatabaseBuilder db;
  db.Add(PalmType("Tbmp"), 2000, resource);
  const PalmBytes file = db.Build();
  std::vector<PalmFamilyItem> items;
  TPRC prc(1252, 1252);
  prc.OnItem = [&items](TPRC&, TPRCResource& r, bool) {
    PalmFamilyItem item{WideToUtf8(r.Item), {}};
    const TGsImage& image = r.Picture->Graphic()->Image();
    // The shift drops alpha and leaves 0xRRGGBB, row by row.
    for (int y = 0; y < image.Height; ++y)
      for (int x = 0; x < image.Width; ++x) item.Pixels.push_back(image.Rgba(x, y) >> 8);
    items.push_back(item);
    return true;
  };
  prc.ProcessResources(PalmType("Tbmp"), ByteSpan(file), "bitmap.prc", false);
  return items;
}

PalmBitmapBuilder MonoBitmap() {
  PalmBitmapBuilder b;  // 8 x 2, one bit
  // Each row takes two bytes though eight pixels need one. The set bits are the first pixel of row
  // 0 and the last of row 1, pixels 0 and 15 of the list.
  b.Data = {0x80, 0x00, 0x01, 0x00};
  return b;
}

TEST(PalmFamilyTest, MarkersAreSkippedAndEveryDepthIsAnItem) {
  PalmBitmapBuilder mono = MonoBitmap();
  // The offset counts in units of four bytes here: 20 / 4.
  mono.Next = 5;  // 16 + 4 bytes
  PalmBitmapBuilder color;
  color.Version = 2;
  color.PixelSize = 8;
  color.Width = 2;
  color.Height = 1;
  color.Compressed = true;
  color.Data = {0xC0, 95, 230};
  PalmBytes marker(16, 0);
  // Byte 8 is the pixel size. The marker's own next-depth offset is zero, yet the walk must go on
  // to the bitmaps behind it.
  marker[8] = 0xFF;
  const std::vector<PalmFamilyItem> items = PalmFamily(PalmConcat({marker, mono.Build(), color.Build()}));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Depth, "1");
  EXPECT_EQ(items[0].Pixels.size(), 16u);
  EXPECT_EQ(items[0].Pixels[0], 0x000000u);
  EXPECT_EQ(items[0].Pixels[1], 0xFFFFFFu);
  EXPECT_EQ(items[0].Pixels[15], 0x000000u);
  EXPECT_EQ(items[1].Depth, "8");
  EXPECT_EQ(items[1].Pixels, (std::vector<std::uint32_t>{0xFF0000, 0x000000}));
}

TEST(PalmFamilyTest, CompressionOfTheHeaderCountsFromVersionThree) {
  PalmBitmapBuilder two;
  two.Version = 2;
  two.PixelSize = 8;
  two.Width = 2;
  two.Height = 1;
  two.Compressed = true;
  two.Data = {0xC0, 95, 230};
  PalmBytes v2 = two.Build();
  // Taken as run length, 0xC0, 95 would mean 192 pixels of entry 95.
  v2[13] = 1;  // a run-length type in a version 2 header is still scan-line data
  EXPECT_EQ(PalmFamily(v2)[0].Pixels, (std::vector<std::uint32_t>{0xFF0000, 0x000000}));

  PalmBitmapBuilder three = two;
  three.Version = 3;
  three.Compression = pcPackBits;
  three.Data = {0xFF, 95};  // a run of two
  EXPECT_EQ(PalmFamily(three.Build())[0].Pixels, (std::vector<std::uint32_t>{0xFF0000, 0xFF0000}));
}

TEST(PalmFamilyTest, UnchangedUncompressedBitmapsKeepTheirBytes) {
  PalmBitmapBuilder mono = MonoBitmap();
  mono.Next = 5;
  PalmBitmapBuilder gray;
  gray.Version = 2;
  gray.PixelSize = 2;
  gray.Width = 4;
  gray.Height = 1;
  gray.RowBytes = 2;
  // The row uses one of its two bytes, and two more pad the data to a multiple of four; all must
  // survive the rewrite.
  gray.Data = {0x1B, 0x00, 0, 0};
  PalmDatabaseBuilder db;
  db.Add(PalmType("Tbmp"), 2000, PalmConcat({mono.Build(), gray.Build()}));
  const PalmBytes file = db.Build();
  EXPECT_EQ(PalmRewrite(file, [](TPRCResource&) {}), file);
}

TEST(PalmFamilyTest, ANewPictureIsEncodedAndTheChainRepaired) {
  // A compressed 1-bit bitmap followed by an 8-bit one: a new picture is
  // compressed anew and, when that takes more room, the next-depth offset
  // follows.
  PalmBitmapBuilder mono;
  mono.Width = 16;
  mono.Height = 3;
  mono.RowBytes = 2;
  mono.Compressed = true;
  mono.Data = {0xC0, 0, 0, 0x00, 0x00};  // row 0 zero, the others as the row above
  // The 8 is the two-byte size field and five data bytes, padded to a multiple of four.
  mono.Next = static_cast<std::uint32_t>((16 + 8) / 4);
  PalmBitmapBuilder color;
  color.Version = 2;
  color.PixelSize = 8;
  color.Width = 2;
  color.Height = 1;
  color.Data = {95, 230, 0, 0};
  PalmDatabaseBuilder db;
  db.Add(PalmType("Tbmp"), 2000, PalmConcat({mono.Build(), color.Build()}));

  TGsImage black;
  black.Width = 16;
  black.Height = 3;
  black.Pixels.assign(16 * 3 * 4, 0);
  // Alpha must be set, since a transparent pixel would be encoded as white.
  for (std::size_t i = 3; i < black.Pixels.size(); i += 4) black.Pixels[i] = 0xFF;
  TGsPicture replacement;
  PalmImageToPicture(black, replacement);
  const PalmBytes rebuilt = PalmRewrite(db.Build(), [&replacement](TPRCResource& r) {
    // Only the 1-bit item is replaced. The resource gets a pointer, so the picture has to outlive
    // the rewrite.
    if (r.Item == u"1") r.Picture = &replacement;
  });
  const PalmBytes family = PalmResourceData(rebuilt, PalmType("Tbmp"), 2000);
  // All rows alike: one flag byte and two bytes, then a flag byte a row;
  // with the size field 7 bytes, padded to 8 as before.
  EXPECT_EQ(PalmGet16(family, 16), 7u);
  EXPECT_EQ(PalmBytes(family.begin() + 18, family.begin() + 23), (PalmBytes{0xC0, 0xFF, 0xFF, 0x00, 0x00}));
  EXPECT_EQ(PalmGet16(family, 10), 6u);
  std::vector<PalmFamilyItem> items = PalmFamily(family);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Pixels, std::vector<std::uint32_t>(48, 0));
  EXPECT_EQ(items[1].Pixels, (std::vector<std::uint32_t>{0xFF0000, 0x000000}));

  // Rows that differ compress longer: the offset moves by whole units.
  TGsImage stripes = black;
  // Every second pixel of row 1 turns white, so that row is 0x5555 between two of 0xFFFF. Each row
  // then differs from the one above in both bytes and takes a flag byte and two data bytes.
  for (int x = 0; x < 16; x += 2)
    for (int c = 0; c < 3; ++c) stripes.Pixels[static_cast<std::size_t>(16 + x) * 4 + c] = 0xFF;
  PalmImageToPicture(stripes, replacement);
  const PalmBytes longer = PalmResourceData(PalmRewrite(db.Build(), [&replacement](TPRCResource& r) {
    if (r.Item == u"1") r.Picture = &replacement;
  }), PalmType("Tbmp"), 2000);
  EXPECT_EQ(PalmGet16(longer, 16), 11u);  // 2 + three rows of 3
  EXPECT_EQ(PalmGet16(longer, 10), 7u);   // (16 + 12) / 4
  items = PalmFamily(longer);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Pixels[16], 0xFFFFFFu);
  EXPECT_EQ(items[1].Pixels, (std::vector<std::uint32_t>{0xFF0000, 0x000000}));
}

TEST(PalmFamilyTest, VersionThreeChainsCountInBytes) {
  PalmBitmapBuilder first;
  first.Version = 3;
  first.PixelSize = 8;
  first.Width = 2;
  first.Height = 1;
  first.Compressed = true;
  first.Compression = pcRunLength;
  first.Data = {2, 95};
  // A version 3 header has 24 bytes and its size field four, followed by the one pair. The sum of
  // 30 is no multiple of four, so it could not be given in the older units.
  first.Next = 24 + 6;
  PalmBitmapBuilder second = first;
  second.Next = 0;
  second.Data = {1, 230, 1, 95};
  PalmDatabaseBuilder db;
  db.Add(PalmType("Tbmp"), 2000, PalmConcat({first.Build(), second.Build()}));
  TGsImage mixed;
  mixed.Width = 2;
  mixed.Height = 1;
  mixed.Pixels = {0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF};
  TGsPicture picture;
  PalmImageToPicture(mixed, picture);
  const PalmBytes family = PalmResourceData(PalmRewrite(db.Build(), [&picture](TPRCResource& r) {
    // Both bitmaps are 8 bits deep, so the picture goes to each without a look at the item.
    r.Picture = &picture;
  }), PalmType("Tbmp"), 2000);
  EXPECT_EQ(PalmGet32(family, 20), 24u + 8u);  // two pairs now, not one
  const std::vector<PalmFamilyItem> items = PalmFamily(family);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Pixels, (std::vector<std::uint32_t>{0x000000, 0xFF0000}));
}

TEST(PalmFamilyTest, ARefusedItemEndsTheWalk) {
  PalmBitmapBuilder mono = MonoBitmap();
  // The offset makes the second bitmap reachable; without it a count of one would prove nothing
  // about the refusal.
  mono.Next = 5;
  PalmDatabaseBuilder db;
  db.Add(PalmType("Tbmp"), 2000, PalmConcat({mono.Build(), MonoBitmap().Build()}));
  const PalmBytes file = db.Build();
  int items = 0;
  TPRC prc(1252, 1252);
  prc.OnItem = [&items](TPRC&, TPRCResource&, bool) {
    ++items;
    return false;
  };
  prc.ProcessResources(PalmType("Tbmp"), ByteSpan(file), "x", false);
  EXPECT_EQ(items, 1);
}

}  // namespace
}  // namespace gs::testing
