#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/byte_writer.h"
#include "foundation/objects.h"
#include "foundation/picture_formats.h"
#include "foundation/rgx_image.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

// A header as the format lays it out; the pixel bytes follow.
std::vector<std::uint8_t> RgxHeader(int encoding, int bitsPerPixel, int xMax, int yMax) {
  ByteWriter w;
  w.WriteU8(10);
  w.WriteU8(5);
  w.WriteU8(static_cast<std::uint8_t>(encoding));
  w.WriteU8(static_cast<std::uint8_t>(bitsPerPixel));
  for (int v : {0, 0, xMax, yMax, 72, 72}) w.WriteU16LE(static_cast<std::uint16_t>(v));
  w.WriteZeros(48 + 2 + 8 + 54);
  return w.Take();
}

std::vector<std::uint8_t> Rgx(int encoding, int xMax, int yMax, std::vector<std::uint8_t> pixels) {
  std::vector<std::uint8_t> bytes = RgxHeader(encoding, 2, xMax, yMax);
  bytes.insert(bytes.end(), pixels.begin(), pixels.end());
  return bytes;
}

// The pixel values (0 white ... 3 black) of a decoded row.
std::vector<int> RowValues(const TGsImage& image, int y) {
  std::vector<int> values;
  for (int x = 0; x < image.Width; ++x) {
    switch (image.Rgba(x, y)) {
      case 0xFFFFFFFFu: values.push_back(0); break;
      case 0xAAAAAAFFu: values.push_back(1); break;
      case 0x555555FFu: values.push_back(2); break;
      case 0x000000FFu: values.push_back(3); break;
      default: values.push_back(-1); break;
    }
  }
  return values;
}

TEST(RgxImageTest, DecodesRunsAndRawBytes) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    std::vector<std::vector<int>> rows;
  };
  const Case cases[] = {
      // 193 then $1B: one run of the byte 00 01 10 11.
      {"run of one", Rgx(1, 3, 0, {193, 0x1B}), {{0, 1, 2, 3}}},
      // 192 consumes its value and emits nothing; the next byte is literal.
      {"run of zero", Rgx(1, 3, 0, {192, 0xFF, 0x1B}), {{0, 1, 2, 3}}},
      // Raw width 5: two bytes a row, the three low pairs of the second dropped.
      {"raw width 5", Rgx(0, 4, 1, {0x1B, 0xFF, 0xE4, 0x00}), {{0, 1, 2, 3, 3}, {3, 2, 1, 0, 0}}},
      // A byte of 192 or more is literal without run-length encoding.
      {"raw high byte", Rgx(2, 3, 0, {0xC1}), {{3, 0, 0, 1}}},
      // A run that passes the row's end is cut; the next row starts afresh.
      {"run cut at row end", Rgx(1, 3, 1, {0xC3, 0xAA, 0x1B}), {{2, 2, 2, 2}, {0, 1, 2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TGsImage image = DecodeRgx(c.file, "case.rgx");
    ASSERT_EQ(image.Height, static_cast<int>(c.rows.size()));
    for (int y = 0; y < image.Height; ++y) EXPECT_EQ(RowValues(image, y), c.rows[static_cast<std::size_t>(y)]);
  }
}

TEST(RgxImageTest, RefusesOtherDepthsBeforeAnyPixel) {
  for (int bits : {1, 8}) {
    SCOPED_TRACE(bits);
    // No pixel bytes at all: the depth is refused before they are looked for.
    std::vector<std::uint8_t> file = RgxHeader(1, bits, 7, 7);
    if (auto e = testing_tools::ExpectThrows<EFormatError>([&] { (void)DecodeRgx(file, "deep.rgx"); })) {
      EXPECT_NE(e->Message().find(u"TRgxImage supports only 2-bit RGX images"), WideString::npos);
      EXPECT_EQ(e->Offset(), 3u);
      EXPECT_EQ(e->FileName(), "deep.rgx");
    }
  }
}

TEST(RgxImageTest, HostileFilesRaiseTheFormatError) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
  };
  std::vector<std::uint8_t> cutHeader = RgxHeader(1, 2, 3, 3);
  cutHeader.resize(60);
  const Case cases[] = {
      {"empty", {}},
      {"header cut", cutHeader},
      {"pixels cut", Rgx(1, 15, 15, {0xC4, 0x00})},
      {"run value missing", Rgx(1, 3, 0, {0xC1})},
      {"too large", Rgx(1, 65535, 65535, {0xFF, 0x00})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_tools::ExpectThrows<EFormatError>([&] { (void)DecodeRgx(c.file, "hostile.rgx"); });
    TRgxImage graphic;
    ByteReader reader(c.file, "hostile.rgx");
    testing_tools::ExpectThrows<EFormatError>([&] { graphic.LoadFromStream(reader); });
    EXPECT_TRUE(graphic.Empty());
    EXPECT_EQ(graphic.Bytes(), "");
  }
}

// Four greys in a pattern with runs, lone bytes and bytes of 192 and more.
TGsImage GreyPattern(int width, int height) {
  TGsImage image;
  image.Width = width;
  image.Height = height;
  image.Pixels.resize(static_cast<std::size_t>(width * height) * 4);
  const std::uint8_t greys[4] = {0xFF, 0xAA, 0x55, 0x00};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int v = x < width / 2 ? (y % 4) : ((x * 7 + y * 3) % 4);
      std::uint8_t* p = image.Pixels.data() + static_cast<std::size_t>(y * width + x) * 4;
      p[0] = p[1] = p[2] = greys[v];
      p[3] = 0xFF;
    }
  }
  return image;
}

TEST(RgxImageTest, WrittenPicturesReadBackPixelEqual) {
  for (bool runLength : {true, false}) {
    for (int width : {1, 5, 37, 300}) {
      SCOPED_TRACE(testing::Message() << "rle " << runLength << " width " << width);
      const TGsImage picture = GreyPattern(width, 9);
      const std::vector<std::uint8_t> file = EncodeRgx(picture, runLength);
      const TGsImage back = DecodeRgx(file, "written.rgx");
      EXPECT_EQ(back.Width, picture.Width);
      EXPECT_EQ(back.Height, picture.Height);
      EXPECT_EQ(back.Pixels, picture.Pixels);
    }
  }
  // Colours other than the four greys go to the nearest by brightness.
  EXPECT_EQ(NearestRgxValue(0xF0F0F0FF), 0);
  EXPECT_EQ(NearestRgxValue(0xFF0000FF), 2);  // red is dark
  EXPECT_EQ(NearestRgxValue(0x202020FF), 3);
}

TEST(RgxImageTest, GraphicKeepsItsBytesAndSavesThemUnchanged) {
  // Bytes after the picture are kept and saved as well.
  std::vector<std::uint8_t> file = Rgx(1, 3, 0, {193, 0x1B});
  const std::string trailer = "more data";
  file.insert(file.end(), trailer.begin(), trailer.end());
  ByteReader reader(file, "kept.rgx");
  TRgxImage image;
  image.LoadFromStream(reader);
  EXPECT_TRUE(reader.Eof());
  EXPECT_EQ(image.Width(), 4);
  EXPECT_EQ(image.Height(), 1);
  EXPECT_EQ(RowValues(image.Image(), 0), (std::vector<int>{0, 1, 2, 3}));
  ByteWriter saved;
  image.SaveToStream(saved);
  EXPECT_EQ(saved.Data(), file);

  // A graphic never loaded writes nothing.
  ByteWriter none;
  TRgxImage().SaveToStream(none);
  EXPECT_EQ(none.Size(), 0u);

  // Assign takes a copy of the bytes; another class is refused.
  TRgxImage copy;
  copy.Assign(image);
  EXPECT_EQ(copy.Bytes(), image.Bytes());
  testing_tools::ExpectThrows<EInvalidCast>([&] { copy.Assign(TBitmapGraphic()); });
}

TEST(RgxImageTest, ClipboardIsRefusedWithItsMessages) {
  TRgxImage image;
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { image.SaveToClipboardFormat(); })) {
    EXPECT_EQ(e->Message(), u"TRgxImage.SaveToClipboardFormat not implemented!");
  }
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { image.LoadFromClipboardFormat(); })) {
    EXPECT_EQ(e->Message(), u"TRgxImage.LoadFromClipboardFormat not implemented!");
  }
}

TEST(RgxImageTest, FilesOfTheExtensionLoadThroughTheRegistry) {
  const TPictureFileFormat* format = FindPictureFileFormat("RGX");
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->Description, u"AppForge Image");

  const std::filesystem::path dir = testing_tools::MakeUniqueTestDir("rgx-files");
  const std::vector<std::uint8_t> bytes = EncodeRgx(GreyPattern(12, 4));
  {
    std::ofstream out(dir / "logo.RGX", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  TGsPicture picture;
  ASSERT_TRUE(LoadPictureFile(picture, (dir / "logo.RGX").string()));
  EXPECT_EQ(picture.GraphicClassName(), "TRgxImage");
  EXPECT_EQ(picture.Width(), 12);
  EXPECT_EQ(picture.Height(), 4);

  // A damaged file of the extension is an error, and the picture stays.
  {
    std::ofstream out(dir / "bad.rgx", std::ios::binary);
    out << "not a picture";
  }
  testing_tools::ExpectThrows<EFormatError>([&] { LoadPictureFile(picture, (dir / "bad.rgx").string()); });
  EXPECT_EQ(picture.GraphicClassName(), "TRgxImage");
}

}  // namespace
}  // namespace gs
