#include "foundation/image_decoders.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/canvas.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"
#include "platform/process.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// ImageMagick makes the pictures and says what their pixels are. The one in
// /usr/local/bin is a stand-in, so the real one is called by its path.
constexpr const char* kConvert = "/usr/bin/convert";

fs::path DecoderWorkDir() { return testing_tools::TestWorkDir("image_decoders"); }

ByteSpan DecoderSpan(const std::string& s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

class ImageMagick {
 public:
  static bool Available() { return ::access(kConvert, X_OK) == 0; }

  // Runs convert with the arguments; the output is the last argument.
  // Dithering is off: every picture here has fewer colours than it is
  // reduced to, so the files are the same without it, and ImageMagick
  // clears a large error cache for each dithered picture (seconds each).
  static std::string Make(std::vector<std::string> args) {
    args.insert(args.begin(), "+dither");
    TProcessResult r = ExecuteProcess(kConvert, args, DecoderWorkDir().string(), rpWait, true);
    EXPECT_TRUE(r.started && r.exitCode == 0) << r.standardError;
    return testing_tools::ReadFileBytes(DecoderWorkDir() / OutputName(args.back()));
  }

  // Makes many files in one run: each argument list (output last) in
  // parentheses of its own, whose settings end with them. The files are the
  // ones separate runs make.
  static void MakeAll(const std::vector<std::vector<std::string>>& argLists) {
    std::vector<std::string> args = {"+dither", "-respect-parentheses"};
    for (const auto& list : argLists) {
      args.push_back("(");
      args.insert(args.end(), list.begin(), list.end() - 1);
      args.insert(args.end(), {"-write", list.back(), "+delete", ")"});
    }
    args.insert(args.end(), {"-size", "1x1", "xc:none", "null:"});
    TProcessResult r = ExecuteProcess(kConvert, args, DecoderWorkDir().string(), rpWait, true);
    EXPECT_TRUE(r.started && r.exitCode == 0) << r.standardError;
  }

  // The file of an output argument such as "BMP3:a.bmp".
  static std::string OutputName(const std::string& arg) {
    const auto colon = arg.find(':');
    return colon == std::string::npos ? arg : arg.substr(colon + 1);
  }

  struct TPixels {
    int width = 0, height = 0;
    std::string rgba;
  };
  // The first frame's pixels of each file as 8-bit RGBA, as ImageMagick
  // reads it, all in one run: the sizes come as lines on the output, the
  // pixels in "<file>.rgba".
  static std::vector<TPixels> RgbaAll(const std::vector<std::string>& files) {
    std::vector<std::string> args = {"-respect-parentheses"};
    for (const std::string& file : files)
      args.insert(args.end(), {"(", file + "[0]", "-depth", "8", "-print", "%w %h\n", "-write", "rgba:" + file + ".rgba",
                               "+delete", ")"});
    args.insert(args.end(), {"-size", "1x1", "xc:none", "null:"});
    TProcessResult r = ExecuteProcess(kConvert, args, DecoderWorkDir().string(), rpWait, true);
    EXPECT_TRUE(r.started && r.exitCode == 0) << r.standardError;
    std::vector<TPixels> all(files.size());
    std::istringstream sizes(r.standardOutput);
    for (std::size_t i = 0; i < files.size(); ++i) {
      sizes >> all[i].width >> all[i].height;
      all[i].rgba = testing_tools::ReadFileBytes(DecoderWorkDir() / (files[i] + ".rgba"));
    }
    return all;
  }
};

std::string DecodedImageBytes(const TGsImage& image) {
  return std::string(reinterpret_cast<const char*>(image.Pixels.data()), image.Pixels.size());
}

// Largest difference of one channel; pixels that both call fully
// transparent match whatever their colour.
int MaxDifference(const std::string& a, const std::string& b) {
  int worst = 0;
  for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
    if (a[i + 3] == 0 && b[i + 3] == 0) continue;
    for (int c = 0; c < 4; ++c) {
      worst = std::max(worst, std::abs(static_cast<std::uint8_t>(a[i + c]) - static_cast<std::uint8_t>(b[i + c])));
    }
  }
  return worst;
}

struct ConvertCase {
  const char* name;
  std::vector<std::string> args;  // the output file is the last
  TImageFormat format;
  int tolerance;  // largest difference of a channel allowed
};

// A small picture with gradients, a few flat colours and (where noted) a
// transparent part, so every channel and the row order are exercised.
const std::vector<std::string> kRich = {"-size", "13x9", "gradient:red-blue", "-fill", "lime", "-draw",
                                        "rectangle 0,0 2,1", "-fill", "white", "-draw", "point 12,8"};
const std::vector<std::string> kAlpha = {"-size", "11x7", "xc:none", "-fill", "#ff000080", "-draw",
                                         "rectangle 0,0 4,3", "-fill", "blue", "-draw", "rectangle 6,2 10,6"};
const std::vector<std::string> kFewColors = {"-size", "10x6", "xc:yellow", "-fill", "navy", "-draw",
                                             "rectangle 1,1 3,4", "-fill", "red", "-draw", "point 9,5"};

std::vector<std::string> With(std::vector<std::string> base, std::initializer_list<std::string> more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

std::vector<ConvertCase> Cases() {
  return {
      {"bmp3_24", With(kRich, {"-type", "TrueColor", "BMP3:t24.bmp"}), TImageFormat::Bmp, 0},
      {"bmp3_8", {"hald:2", "-type", "Palette", "-compress", "None", "BMP3:t8.bmp"}, TImageFormat::Bmp, 0},
      {"bmp3_4", With(kRich, {"-type", "Palette", "BMP3:t4.bmp"}), TImageFormat::Bmp, 0},
      {"bmp3_1", With(kFewColors, {"-monochrome", "BMP3:t1.bmp"}), TImageFormat::Bmp, 0},
      {"bmp3_rle8", With(kRich, {"-colors", "40", "-type", "Palette", "-compress", "RLE", "BMP3:trle.bmp"}),
       TImageFormat::Bmp, 0},
      {"bmp2_core", With(kFewColors, {"BMP2:tcore.bmp"}), TImageFormat::Bmp, 0},
      {"bmp5_alpha", With(kAlpha, {"BMP:talpha.bmp"}), TImageFormat::Bmp, 0},
      {"bmp_565", With(kRich, {"-define", "bmp:subtype=RGB565", "BMP:t565.bmp"}), TImageFormat::Bmp, 0},
      {"ico_alpha", With(kAlpha, {"talpha.ico"}), TImageFormat::Icon, 0},
      {"ico_rich", With(kRich, {"trich.ico"}), TImageFormat::Icon, 0},
      {"ico_png256", {"-size", "256x256", "gradient:red-blue", "tbig.ico"}, TImageFormat::Icon, 0},
      {"png_rgb", With(kRich, {"PNG24:trgb.png"}), TImageFormat::Png, 0},
      {"png_rgba", With(kAlpha, {"PNG32:trgba.png"}), TImageFormat::Png, 0},
      {"png_palette", With(kFewColors, {"PNG8:tpal.png"}), TImageFormat::Png, 0},
      {"png_gray1", With(kFewColors, {"-monochrome", "tgray1.png"}), TImageFormat::Png, 0},
      // 16-bit samples: we round to the nearest 8-bit value, ImageMagick's
      // 8-bit output is one lower for some (8192 gives 31, not 31.88 -> 32).
      {"png_48", With(kRich, {"-depth", "16", "PNG48:t48.png"}), TImageFormat::Png, 1},
      {"png_interlaced", With(kRich, {"-interlace", "PNG", "PNG24:tint.png"}), TImageFormat::Png, 0},
      {"gif", With(kRich, {"-colors", "32", "trich.gif"}), TImageFormat::Gif, 0},
      {"gif_transparent", With(kAlpha, {"talpha.gif"}), TImageFormat::Gif, 0},
      {"gif_interlaced", With(kRich, {"-colors", "32", "-interlace", "GIF", "tint.gif"}), TImageFormat::Gif, 0},
      {"jpeg", With(kRich, {"-quality", "90", "trich.jpg"}), TImageFormat::Jpeg, 0},
      {"jpeg_gray", With(kRich, {"-colorspace", "Gray", "tgray.jpg"}), TImageFormat::Jpeg, 0},
      {"jpeg_progressive", With(kRich, {"-interlace", "JPEG", "tprog.jpg"}), TImageFormat::Jpeg, 0},
      {"jpeg_444", With(kRich, {"-sampling-factor", "1x1", "t444.jpg"}), TImageFormat::Jpeg, 0},
  };
}

class ImageDecodersConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ImageMagick::Available()) GTEST_SKIP() << "ImageMagick (" << kConvert << ") is not installed";
  }
};

// The files are made in one run and read back in another: ImageMagick's
// start-up is most of the cost of a picture this small.
TEST_F(ImageDecodersConvertTest, PixelsMatchImageMagick) {
  const std::vector<ConvertCase> cases = Cases();
  std::vector<std::vector<std::string>> argLists;
  std::vector<std::string> outputs;
  for (const ConvertCase& c : cases) {
    argLists.push_back(c.args);
    outputs.push_back(ImageMagick::OutputName(c.args.back()));
  }
  ImageMagick::MakeAll(argLists);
  const std::vector<ImageMagick::TPixels> pixels = ImageMagick::RgbaAll(outputs);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const ConvertCase& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string& output = outputs[i];
    const std::string file = testing_tools::ReadFileBytes(DecoderWorkDir() / output);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(DetectImageFormat(DecoderSpan(file)), c.format);

    const int width = pixels[i].width, height = pixels[i].height;
    const std::string& expected = pixels[i].rgba;
    ASSERT_GT(width, 0);

    const TGsImage image = DecodeImage(DecoderSpan(file), output);
    ASSERT_EQ(image.Width, width);
    ASSERT_EQ(image.Height, height);
    ASSERT_EQ(image.Pixels.size(), expected.size());
    EXPECT_LE(MaxDifference(DecodedImageBytes(image), expected), c.tolerance);

    const TImageInfo info = ProbeImage(c.format, DecoderSpan(file), output);
    EXPECT_EQ(info.Width, width);
    EXPECT_EQ(info.Height, height);
  }
}

// Pixels of a bottom-up file turned into a top-down one (negative height,
// rows reversed) are the same.
TEST_F(ImageDecodersConvertTest, TopDownBitmapReadsLikeBottomUp) {
  std::string file = ImageMagick::Make(With(kRich, {"-type", "TrueColor", "BMP3:td.bmp"}));
  const TGsImage bottomUp = DecodeBmp(DecoderSpan(file), "td.bmp");
  const std::uint32_t offBits = static_cast<std::uint8_t>(file[10]) | (static_cast<std::uint8_t>(file[11]) << 8);
  const std::int32_t height = 9;
  const std::size_t stride = ((13 * 24 + 31) / 32) * 4;
  std::string flipped = file.substr(0, offBits);
  for (int row = height - 1; row >= 0; --row) flipped += file.substr(offBits + row * stride, stride);
  const std::int32_t negative = -height;
  std::memcpy(&flipped[22], &negative, 4);
  const TGsImage topDown = DecodeBmp(DecoderSpan(flipped), "td.bmp");
  EXPECT_EQ(DecodedImageBytes(topDown), DecodedImageBytes(bottomUp));
}

// A multi-size icon shows the image of the preferred size, else the first.
TEST_F(ImageDecodersConvertTest, IconPicksThePreferredSize) {
  const std::string file =
      ImageMagick::Make({"-size", "48x48", "gradient:red-blue", "-define", "icon:auto-resize=16,32,48", "multi.ico"});
  EXPECT_EQ(DecodeIcon(DecoderSpan(file), "multi.ico").Width, 16);  // ImageMagick writes the smallest first
  const TGsImage large = DecodeIcon(DecoderSpan(file), "multi.ico", 48, 48);
  EXPECT_EQ(large.Width, 48);
  EXPECT_EQ(large.Height, 48);
  EXPECT_EQ(DecodeIcon(DecoderSpan(file), "multi.ico", 32, 32).Width, 32);
  EXPECT_EQ(DecodeIcon(DecoderSpan(file), "multi.ico", 20, 20).Width, 16);
}

// ---- hostile input ---------------------------------------------------------------------

void PutU32LE(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutU16LE(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}
void PutU16BE(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = static_cast<char>(v >> 8);
  s[at + 1] = static_cast<char>(v & 0xFF);
}
void PutU32BE(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
}
// The IHDR chunk's CRC after its fields were changed, so libpng reads on.
void FixIhdrCrc(std::string& png) {
  const auto* p = reinterpret_cast<const Bytef*>(png.data());
  PutU32BE(png, 29, static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), p + 12, 17)));
}
std::size_t FindJpegSof(const std::string& jpg) {
  for (std::size_t i = 2; i + 1 < jpg.size(); ++i) {
    if (static_cast<std::uint8_t>(jpg[i]) == 0xFF && (static_cast<std::uint8_t>(jpg[i + 1]) & 0xF0) == 0xC0 &&
        static_cast<std::uint8_t>(jpg[i + 1]) != 0xC4) {
      return i;
    }
  }
  return std::string::npos;
}

struct MalformedCase {
  const char* name;
  TImageFormat format;
  std::string bytes;
  const char* expectedText;  // part of the message
};

TEST_F(ImageDecodersConvertTest, MalformedFilesRaiseFormatErrors) {
  ImageMagick::MakeAll({With(kRich, {"-type", "TrueColor", "BMP3:m.bmp"}),
                        With(kRich, {"-colors", "40", "-type", "Palette", "BMP3:m8.bmp"}),
                        With(kFewColors, {"m.ico"}), With(kRich, {"PNG24:m.png"}),
                        With(kRich, {"-colors", "32", "m.gif"}), With(kRich, {"m.jpg"})});
  const std::string bmp = testing_tools::ReadFileBytes(DecoderWorkDir() / "m.bmp");
  const std::string bmp8 = testing_tools::ReadFileBytes(DecoderWorkDir() / "m8.bmp");
  const std::string ico = testing_tools::ReadFileBytes(DecoderWorkDir() / "m.ico");
  const std::string png = testing_tools::ReadFileBytes(DecoderWorkDir() / "m.png");
  const std::string gif = testing_tools::ReadFileBytes(DecoderWorkDir() / "m.gif");
  const std::string jpg = testing_tools::ReadFileBytes(DecoderWorkDir() / "m.jpg");
  for (const std::string* file : {&bmp, &bmp8, &ico, &png, &gif, &jpg}) ASSERT_GT(file->size(), 54u);

  std::vector<MalformedCase> cases;
  auto add = [&](const char* name, TImageFormat format, std::string bytes, const char* text) {
    cases.push_back({name, format, std::move(bytes), text});
  };
  std::string s;

  add("bmp truncated pixels", TImageFormat::Bmp, bmp.substr(0, bmp.size() - 10), "bitmap pixels");
  add("bmp truncated header", TImageFormat::Bmp, bmp.substr(0, 30), "BITMAPINFOHEADER");
  s = bmp; PutU32LE(s, 18, 100000); PutU32LE(s, 22, 100000);
  add("bmp huge", TImageFormat::Bmp, s, "exceeds the limit");
  s = bmp; PutU32LE(s, 18, 0);
  add("bmp zero width", TImageFormat::Bmp, s, "invalid picture size");
  s = bmp; PutU32LE(s, 22, 0x80000000u);
  add("bmp minimum height", TImageFormat::Bmp, s, "exceeds the limit");
  s = bmp; PutU16LE(s, 28, 7);
  add("bmp bit count", TImageFormat::Bmp, s, "bits per pixel");
  s = bmp; PutU32LE(s, 14, 77);
  add("bmp header size", TImageFormat::Bmp, s, "header of 77");
  s = bmp; PutU32LE(s, 30, 4);
  add("bmp jpeg compression", TImageFormat::Bmp, s, "compression 4");
  s = bmp8; PutU32LE(s, 46, 0x40000000u);
  add("bmp colour count", TImageFormat::Bmp, s, "colour table");
  s = bmp8; s.resize(54 + 3 * 4);
  add("bmp truncated palette", TImageFormat::Bmp, s, "colour table");

  add("ico truncated", TImageFormat::Icon, ico.substr(0, ico.size() - 8), "ICONDIRENTRY");
  s = ico; PutU16LE(s, 4, 0);
  add("ico no images", TImageFormat::Icon, s, "no image");
  s = ico; PutU16LE(s, 4, 4000);
  add("ico count past end", TImageFormat::Icon, s, "ICONDIRENTRY");
  s = ico; PutU32LE(s, 18, 0xFFFFFFF0u);
  add("ico offset past end", TImageFormat::Icon, s, "ICONDIRENTRY");
  s = ico; PutU16LE(s, 2, 3);
  add("ico type", TImageFormat::Icon, s, "ICO");
  s = ico; PutU32LE(s, 22 + 4, 60000); PutU32LE(s, 22 + 8, 120000);
  add("ico image huge", TImageFormat::Icon, s, "exceeds the limit");

  add("png truncated", TImageFormat::Png, png.substr(0, png.size() / 2), "PNG data damaged");
  add("png header only", TImageFormat::Png, png.substr(0, 20), "IHDR");
  s = png; PutU32BE(s, 16, 20000); PutU32BE(s, 20, 20000); FixIhdrCrc(s);
  add("png huge", TImageFormat::Png, s, "exceeds the limit");
  s = png; s[30] ^= 0x55;
  add("png bad crc", TImageFormat::Png, s, "PNG data damaged");
  s = png; s[1] = 'X';
  add("png signature", TImageFormat::Png, s, "no PNG signature");

  add("gif truncated", TImageFormat::Gif, gif.substr(0, gif.size() - 20), "GIF");
  s = gif; PutU16LE(s, 6, 65535); PutU16LE(s, 8, 65535);
  add("gif huge screen", TImageFormat::Gif, s, "exceeds the limit");
  s = gif.substr(0, 13) + ";";
  s[10] = 0;  // no global colour table
  add("gif no image", TImageFormat::Gif, s, "no image");

  add("jpeg truncated", TImageFormat::Jpeg, jpg.substr(0, jpg.size() / 2), "JPEG data damaged");
  s = jpg;
  if (std::size_t sof = FindJpegSof(s); sof != std::string::npos) {
    PutU16BE(s, sof + 5, 60000);
    PutU16BE(s, sof + 7, 60000);
  }
  add("jpeg huge", TImageFormat::Jpeg, s, "exceeds the limit");
  add("jpeg no frame", TImageFormat::Jpeg, std::string("\xFF\xD8\xFF\xD9", 4), "no image");
  add("jpeg bad segment", TImageFormat::Jpeg, std::string("\xFF\xD8\xFF\xE0\x00\x01", 6), "segment length");

  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (auto e = testing_tools::ExpectThrows<EFormatError>([&] { DecodeImage(c.format, DecoderSpan(c.bytes), "bad.pic"); }, "no error")) {
      EXPECT_EQ(e->FileName(), "bad.pic");
      EXPECT_NE(std::string(e->what()).find(c.expectedText), std::string::npos) << e->what();
    }
  }
}

std::string PngChunk(const char* type, const std::string& data, std::uint32_t claimed) {
  std::string chunk(4, '\0');
  PutU32BE(chunk, 0, claimed);
  chunk += type;
  chunk += data;
  const auto* p = reinterpret_cast<const Bytef*>(chunk.data() + 4);
  std::string crc(4, '\0');
  PutU32BE(crc, 0, static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), p, static_cast<uInt>(4 + data.size()))));
  return chunk + crc;
}

// A text chunk in front of the image that claims a gigabyte in a file of a
// hundred bytes is refused at its own place, and the refusal (in a child
// process, so that its peak memory is its own) takes no room for the claimed
// length: the library would set it aside, and clear it, before reading on.
TEST(ImageDecodersTest, AChunkClaimingMoreThanTheFileHoldsIsRefusedBeforeItsRoomIsTaken) {
  std::string header(13, '\0');
  PutU32BE(header, 0, 3);
  PutU32BE(header, 4, 2);
  header[8] = 8;  // bits per sample
  header[9] = 2;  // RGB
  const std::string head = std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header, 13);
  const std::string png = head + PngChunk("tEXt", "date:2026-12-17", 0x40000000u);
  long before = 0;  // the resident set the child starts from, in KB
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) before = std::stol(line.substr(6));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int code = 1;
    try {
      DecodeImage(TImageFormat::Png, DecoderSpan(png), "claims.png");
    } catch (const EFormatError& e) {
      code = e.Offset() == head.size() && std::string(e.what()).find("PNG data damaged") != std::string::npos ? 0 : 2;
    } catch (...) {
      code = 3;
    }
    ::_exit(code);
  }
  int exit = 0;
  struct rusage usage {};
  ASSERT_EQ(::wait4(child, &exit, 0, &usage), child);
  ASSERT_TRUE(WIFEXITED(exit));
  EXPECT_EQ(WEXITSTATUS(exit), 0) << "1: decoded, 2: another place or message, 3: another error";
  EXPECT_LT(usage.ru_maxrss - before, 64 * 1024) << "KB above the " << before << " KB it started from";
}

// Header checks alone refuse what is not the format, but keep pictures too
// large to decode (their bytes can still be stored).
TEST(ImageDecodersTest, ProbeChecksStructureOnly) {
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0DIHDR", 16);
  png += std::string("\0\x01\0\0\0\x01\0\0\x08\x02\0\0\0", 13);
  const TImageInfo info = ProbeImage(TImageFormat::Png, DecoderSpan(png), "big.png");
  EXPECT_EQ(info.Width, 65536);
  EXPECT_EQ(info.Height, 65536);
  EXPECT_THROW(ProbeImage(TImageFormat::Gif, DecoderSpan(png), "big.png"), EFormatError);
  EXPECT_THROW(ProbeImage(TImageFormat::Unknown, DecoderSpan(png), "big.png"), EFormatError);
  EXPECT_EQ(DetectImageFormat(DecoderSpan(png)), TImageFormat::Png);
  EXPECT_EQ(DetectImageFormat(DecoderSpan(std::string("\0\0\2\0", 4))), TImageFormat::Icon);
  EXPECT_EQ(DetectImageFormat(DecoderSpan(std::string("\0\0\3\0", 4))), TImageFormat::Unknown);
  EXPECT_EQ(DetectImageFormat(DecoderSpan(std::string("B"))), TImageFormat::Unknown);
}

std::string InfoHeader(int width, int height, int bits, std::uint32_t compression, std::uint32_t colorsUsed) {
  std::string h(40, '\0');
  PutU32LE(h, 0, 40);
  PutU32LE(h, 4, static_cast<std::uint32_t>(width));
  PutU32LE(h, 8, static_cast<std::uint32_t>(height));
  PutU16LE(h, 12, 1);
  PutU16LE(h, 14, static_cast<std::uint16_t>(bits));
  PutU32LE(h, 16, compression);
  PutU32LE(h, 32, colorsUsed);
  return h;
}
std::string U32s(std::initializer_list<std::uint32_t> values) {
  std::string s;
  for (std::uint32_t v : values) {
    s.resize(s.size() + 4);
    PutU32LE(s, s.size() - 4, v);
  }
  return s;
}

// Pixel layouts ImageMagick does not write, built by hand: one row each.
TEST(ImageDecodersTest, HandMadeBitmapLayouts) {
  struct Case {
    const char* name;
    std::string dib;
    std::vector<std::uint32_t> expected;  // 0xRRGGBBAA, left to right
  };
  const std::vector<Case> cases = {
      {"16-bit 5-5-5", InfoHeader(3, 1, 16, 0, 0) + std::string("\x00\x7C\xE0\x03\x21\x04\0\0", 8),
       {0xFF0000FF, 0x00FF00FF, 0x080808FF}},
      {"16-bit 5-6-5 bit fields",
       InfoHeader(3, 1, 16, 3, 0) + U32s({0xF800, 0x07E0, 0x001F}) + std::string("\x00\xF8\x1F\x00\x41\x08\0\0", 8),
       {0xFF0000FF, 0x0000FFFF, 0x080808FF}},
      {"32-bit, fourth byte unused", InfoHeader(2, 1, 32, 0, 0) + std::string("\x01\x02\x03\x00\x10\x20\x30\x40", 8),
       {0x030201FF, 0x302010FF}},
      {"32-bit alpha bit fields",
       InfoHeader(1, 1, 32, 6, 0) + U32s({0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}) +
           std::string("\x01\x02\x03\x80", 4),
       {0x03020180}},
      {"1-bit across a byte", InfoHeader(9, 1, 1, 0, 2) + U32s({0x000000, 0xFFFFFF}) + std::string("\xA5\x80\0\0", 4),
       {0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF, 0x000000FF, 0x000000FF, 0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF,
        0xFFFFFFFF}},
      {"4-bit index past the table", InfoHeader(2, 1, 4, 0, 2) + U32s({0x0000FF, 0x00FF00}) + std::string("\x15\0\0\0", 4),
       {0x00FF00FF, 0x000000FF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TGsImage image = DecodeDib(DecoderSpan(c.dib), c.name);
    ASSERT_EQ(image.Width, static_cast<int>(c.expected.size()));
    ASSERT_EQ(image.Height, 1);
    for (int x = 0; x < image.Width; ++x) EXPECT_EQ(image.Rgba(x, 0), c.expected[x]) << "x=" << x;
  }
}

// Icon images in their resource form: the colour rows, then the AND mask
// (a set bit is transparent); a 32-bit image whose alpha is all zero is
// masked too.
TEST(ImageDecodersTest, IconMaskMakesPixelsTransparent) {
  auto icon = [](const std::string& image) {
    std::string dir("\0\0\1\0\1\0\2\2\0\0\0\0\0\0", 14);
    dir += U32s({static_cast<std::uint32_t>(image.size()), 22});
    return dir + image;
  };
  // 2 x 2, 4 bits: every pixel colour 1 (red); mask rows bottom-up, the top
  // row's left pixel set.
  const std::string four = InfoHeader(2, 4, 4, 0, 16) + U32s({0, 0xFF0000}) + std::string(14 * 4, '\0') +
                           std::string("\x11\0\0\0\x11\0\0\0", 8) + std::string("\0\0\0\0\x80\0\0\0", 8);
  const std::string thirtyTwo = InfoHeader(2, 4, 32, 0, 0) + U32s({0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}) +
                                std::string("\0\0\0\0\x80\0\0\0", 8);
  for (const std::string& image : {four, thirtyTwo}) {
    const TGsImage decoded = DecodeIcon(DecoderSpan(icon(image)), "mask.ico");
    ASSERT_EQ(decoded.Width, 2);
    ASSERT_EQ(decoded.Height, 2);
    EXPECT_EQ(decoded.Rgba(0, 0) & 0xFF, 0u);
    EXPECT_EQ(decoded.Rgba(1, 0), 0xFF0000FFu);
    EXPECT_EQ(decoded.Rgba(0, 1), 0xFF0000FFu);
  }
  // Without its mask a paletted icon is cut off.
  const std::string noMask = four.substr(0, four.size() - 8);
  EXPECT_THROW(DecodeIcon(DecoderSpan(icon(noMask)), "mask.ico"), EFormatError);
}

// A hand-made 4 x 2 RLE4 bitmap with an absolute run, a delta and an early
// end: skipped pixels take colour 0, codes past the right edge are dropped.
TEST(ImageDecodersTest, Rle4CodesAreFollowed) {
  std::string dib(40, '\0');
  PutU32LE(dib, 0, 40);
  PutU32LE(dib, 4, 4);
  PutU32LE(dib, 8, 2);
  PutU16LE(dib, 12, 1);
  PutU16LE(dib, 14, 4);
  PutU32LE(dib, 16, 2);  // BI_RLE4
  PutU32LE(dib, 32, 3);
  dib += std::string("\0\0\0\0" "\0\0\xFF\0" "\xFF\0\0\0", 12);  // black, red, blue
  // Bottom row: run of 6 (3 past the edge) alternating 1 and 2; end of line.
  // Top row: delta 1 right, then absolute 3 pixels 2,1,2; end of bitmap.
  dib += std::string("\x06\x12" "\x00\x00" "\x00\x02\x01\x00" "\x00\x03\x21\x20" "\x00\x01", 14);
  const TGsImage image = DecodeDib(DecoderSpan(dib), "rle4");
  ASSERT_EQ(image.Width, 4);
  ASSERT_EQ(image.Height, 2);
  const std::uint32_t k = 0x000000FF, r = 0xFF0000FF, b = 0x0000FFFF;
  const std::uint32_t expected[2][4] = {{k, b, r, b}, {r, b, r, b}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(image.Rgba(x, y), expected[y][x]) << x << "," << y;
  }
  // A literal run cut off by the end of the data.
  std::string cut = dib.substr(0, dib.size() - 5);
  EXPECT_THROW(DecodeDib(DecoderSpan(cut), "rle4"), EFormatError);
}

TEST(ImageDecodersTest, BitmapBlendsAlphaOverTheBackground) {
  TGsImage image;
  image.Width = 3;
  image.Height = 1;
  image.Pixels = {255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 128};
  const TBitmap bitmap = ImageToBitmap(image, clWhite);
  ASSERT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(bitmap.Pixel(0, 0), clRed);
  EXPECT_EQ(bitmap.Pixel(1, 0), clWhite);
  EXPECT_EQ(bitmap.Pixel(2, 0), RGBColor(127, 127, 127));
  EXPECT_TRUE(ImageToBitmap(TGsImage(), clWhite).Empty());
}

}  // namespace
}  // namespace gs
