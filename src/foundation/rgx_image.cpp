/*
 * Converts between RGX files and RGBA pixels. Decoding reads the header, checks depth and size,
 * allocates the image and then fills it row by row, four pixels from each byte. Encoding goes the
 * other way: it picks the nearest grey for each pixel, packs a row and writes it raw or as runs.
 * TRgxImage uses the one decoder both to check bytes and to produce pixels, so what passes the
 * check also decodes.
 */
#include "foundation/rgx_image.h"

#include "foundation/byte_writer.h"
#include "foundation/objects.h"
#include "foundation/picture_strings.h"
#include "foundation/rgx_strings.h"
#include "platform/format.h"

namespace gs {

namespace {

// The span only borrows the string's memory; the string must outlive it and stay unchanged.
ByteSpan RgxBytesOf(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// The image that the four pixel values of a byte go to, one at a time.
class TRgxRowWriter {
 public:
  TRgxRowWriter(TGsImage& image, int y) : image_(image), y_(y) {}
  int X() const { return x_; }
  // The four 2-bit values from the most significant pair; pixels past the
  // row's end are dropped, but x advances all the same.
  void Emit(std::uint8_t byte) {
    for (int shift = 6; shift >= 0; shift -= 2) {
      if (x_ < image_.Width) {
        // For example, the byte 0x1B holds the pairs 00, 01, 10, 11 and gives white, light grey,
        // dark grey and black.
        const std::uint32_t c = kRgxColors[(byte >> shift) & 3];
        std::uint8_t* p = image_.Pixels.data() +
                          (static_cast<std::size_t>(y_) * static_cast<std::size_t>(image_.Width) +
                           static_cast<std::size_t>(x_)) * 4u;
        p[0] = static_cast<std::uint8_t>(c >> 16);
        p[1] = static_cast<std::uint8_t>(c >> 8);
        p[2] = static_cast<std::uint8_t>(c);
        p[3] = 0xFF;
      }
      ++x_;
    }
  }

 private:
  TGsImage& image_;
  int y_;
  // Counts unpacked values, not stored pixels, so it can end up to 3 past the width: in a row of 5
  // pixels the second byte leaves it at 8. DecodeRgx takes any value from the width upwards as the
  // end of the row.
  int x_ = 0;
};

}  // namespace

TRgxHeader ReadRgxHeader(ByteReader& reader) {
  // Failure positions are given relative to this, since the picture need not begin at the reader's
  // position 0.
  const std::size_t start = reader.Position();
  TRgxHeader h;
  h.Manufacturer = reader.ReadU8("RGX header.manufacturer");
  h.Version = reader.ReadU8("RGX header.version");
  h.Encoding = reader.ReadU8("RGX header.encoding");
  h.BitsPerPixel = reader.ReadU8("RGX header.bitsPerPixel");
  // Checked before the rest is read: a picture of another depth is refused
  // before anything else of it is looked at.
  if (h.BitsPerPixel != 2) reader.Fail(start + 3, "RGX header.bitsPerPixel", LoadResString(SRgxOnly2Bit));
  h.XMin = reader.ReadU16LE("RGX header.xMin");
  h.YMin = reader.ReadU16LE("RGX header.yMin");
  h.XMax = reader.ReadU16LE("RGX header.xMax");
  h.YMax = reader.ReadU16LE("RGX header.yMax");
  h.HorzResolution = reader.ReadU16LE("RGX header.hRes");
  h.VertResolution = reader.ReadU16LE("RGX header.vRes");
  const ByteSpan palette = reader.ReadSpan(sizeof h.Palette, "RGX header.palette");
  std::copy(palette.begin(), palette.end(), h.Palette);
  h.Reserved = reader.ReadU8("RGX header.reserved");
  h.ColorPlanes = reader.ReadU8("RGX header.colorPlanes");
  h.BytesPerLine = reader.ReadU16LE("RGX header.bytesPerLine");
  h.PaletteInfo = reader.ReadU16LE("RGX header.paletteInfo");
  h.HorzScreenSize = reader.ReadU16LE("RGX header.hScreenSize");
  h.VertScreenSize = reader.ReadU16LE("RGX header.vScreenSize");
  // The fields above take 74 bytes; these 54 complete the 128, and the pixel data follows
  // directly.
  reader.Skip(54, "RGX header.filler");

  // XMax and YMax are 16-bit, so each side lies between 1 and 65536. The product is formed in 64
  // bits because 65536 * 65536 does not fit an int. The check has to come before DecodeRgx
  // allocates four bytes per pixel.
  const int w = h.Width();
  const int hgt = h.Height();
  if (w > picture_limits::kMaxImageSide || hgt > picture_limits::kMaxImageSide ||
      static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(hgt) > picture_limits::kMaxImagePixels) {
    reader.Fail(start + 8, "RGX header.xMax",
                Format(SPictureTooLarge, {w, hgt, static_cast<unsigned>(picture_limits::kMaxImagePixels)}));
  }
  return h;
}

TGsImage DecodeRgx(ByteReader& reader) {
  const TRgxHeader header = ReadRgxHeader(reader);
  TGsImage image;
  image.Width = header.Width();
  image.Height = header.Height();
  image.Pixels.assign(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 4u, 0);
  const bool runLength = header.Encoding == 1;
  // A row's length follows from the width alone; BytesPerLine is not consulted.
  for (int y = 0; y < image.Height; ++y) {
    TRgxRowWriter row(image, y);
    // Every pass reads at least one byte, so a row always ends.
    while (row.X() < image.Width) {
      const std::uint8_t b = reader.ReadU8("RGX pixel data");
      // The low six bits are the count of repeated bytes, not pixels: 0xC5 repeats the next byte 5
      // times, which makes 20 pixels. A count of 0 (0xC0) still consumes its value byte but gives
      // no pixel. In raw data such bytes are plain pixels.
      if (runLength && b >= 192) {
        const std::uint8_t value = reader.ReadU8("RGX run value");
        // A run that passes the row's end is cut there.
        for (int n = b & 63; n > 0 && row.X() < image.Width; --n) row.Emit(value);
      } else {
        row.Emit(b);
      }
    }
  }
  return image;
}

TGsImage DecodeRgx(ByteSpan data, const std::string& source) {
  ByteReader reader(data, source);
  return DecodeRgx(reader);
}

int NearestRgxValue(std::uint32_t rgba) {
  const int r = static_cast<int>((rgba >> 24) & 0xFF);
  const int g = static_cast<int>((rgba >> 16) & 0xFF);
  const int b = static_cast<int>((rgba >> 8) & 0xFF);
  // Integer brightness (Rec. 601 weights), then the nearest of 255, 170, 85, 0.
  const int luma = (299 * r + 587 * g + 114 * b + 500) / 1000;
  // The 42 is about half the step of 85 and turns the division into rounding: brightness 128 gives
  // (127 + 42) / 85 = 1, light grey, while 127 gives 170 / 85 = 2, dark grey.
  const int value = (255 - luma + 42) / 85;
  return value > 3 ? 3 : value;
}

std::vector<std::uint8_t> EncodeRgx(const TGsImage& image, bool runLength) {
  // The header stores each side less one in 16 bits, so 65536 is the largest that fits (as 65535)
  // and an empty picture cannot be expressed.
  if (image.Width < 1 || image.Height < 1 || image.Width > 65536 || image.Height > 65536) {
    throw Exception(Format(SPictureBadDimensions, {image.Width, image.Height}));
  }
  // Rounded up to whole bytes: 5 pixels need 2.
  const int bytesPerLine = (image.Width + 3) / 4;
  ByteWriter w;
  w.WriteU8(10);  // manufacturer: ZSoft, as PCX
  w.WriteU8(5);
  w.WriteU8(runLength ? 1 : 0);
  w.WriteU8(2);
  w.WriteU16LE(0);
  w.WriteU16LE(0);
  w.WriteU16LE(static_cast<std::uint16_t>(image.Width - 1));
  w.WriteU16LE(static_cast<std::uint16_t>(image.Height - 1));
  w.WriteU16LE(72);
  w.WriteU16LE(72);
  // Sixteen entries of three bytes fill the 48-byte palette, the four greys repeated four times.
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t c = kRgxColors[i & 3];
    w.WriteU8(static_cast<std::uint8_t>(c >> 16));
    w.WriteU8(static_cast<std::uint8_t>(c >> 8));
    w.WriteU8(static_cast<std::uint8_t>(c));
  }
  w.WriteU8(0);
  w.WriteU8(1);
  w.WriteU16LE(static_cast<std::uint16_t>(bytesPerLine));
  w.WriteU16LE(1);
  w.WriteU16LE(0);
  w.WriteU16LE(0);
  // Brings the header to 128 bytes, where ReadRgxHeader stops.
  w.WriteZeros(54);

  std::vector<std::uint8_t> row(static_cast<std::size_t>(bytesPerLine));
  for (int y = 0; y < image.Height; ++y) {
    // Pixels are merged in with OR, so the previous row must be wiped; unused pairs at the end of
    // the last byte stay 0.
    std::fill(row.begin(), row.end(), 0);
    for (int x = 0; x < image.Width; ++x) {
      const int v = NearestRgxValue(image.Rgba(x, y));
      // The first pixel of a byte takes the top two bits: x = 5 with value 2 adds 2 << 4 = 32 to
      // the second byte.
      row[static_cast<std::size_t>(x / 4)] |= static_cast<std::uint8_t>(v << (6 - 2 * (x % 4)));
    }
    if (!runLength) {
      w.WriteBytes(row);
      continue;
    }
    // Takes the longest stretch of equal bytes at i, at most 63, the largest count six bits hold;
    // a longer stretch continues as a new run.
    for (std::size_t i = 0; i < row.size();) {
      std::size_t n = 1;
      while (i + n < row.size() && n < 63 && row[i + n] == row[i]) ++n;
      // A lone byte below 192 stands for itself; anything else is a run.
      if (n == 1 && row[i] < 192) {
        w.WriteU8(row[i]);
      } else {
        // Four black pixels alone, 0xFF, become 0xC1 0xFF, because a bare 0xFF would be read as a
        // run count.
        w.WriteU8(static_cast<std::uint8_t>(192 | n));
        w.WriteU8(row[i]);
      }
      i += n;
    }
  }
  return w.Take();
}

// ---- TRgxImage ------------------------------------------------------------------------

void TRgxImage::Assign(const TGraphic& source) {
  const auto* rgx = dynamic_cast<const TRgxImage*>(&source);
  if (!rgx) throw EInvalidCast(SInvalidCast);
  if (rgx != this) *this = *rgx;
}

void TRgxImage::LoadFromClipboardFormat() const { throw Exception(SRgxLoadFromClipboard); }

void TRgxImage::SaveToClipboardFormat() const { throw Exception(SRgxSaveToClipboard); }

TImageInfo TRgxImage::Check(ByteSpan bytes, const std::string& source) const {
  // Decoded for the exceptions it may raise and for the size; the pixels themselves are dropped.
  const TGsImage image = DecodeRgx(bytes, source);
  return {TImageFormat::Unknown, image.Width, image.Height};
}

// No file name is at hand here, so the class name serves as the source name.
TGsImage TRgxImage::Decode() const { return DecodeRgx(RgxBytesOf(Bytes()), ClassName()); }

int FuzzRgx(const std::uint8_t* data, std::size_t size) {
  const ByteSpan bytes(data, size);
  // Loading, copying, encoding and decoding again may raise any Exception.
  try {
    TRgxImage image;
    ByteReader reader(bytes, "fuzz.rgx");
    image.LoadFromStream(reader);
    TRgxImage copy;
    copy.Assign(image);
    const TGsImage& pixels = copy.Image();
    const std::vector<std::uint8_t> again = EncodeRgx(pixels);
    (void)DecodeRgx(again, "fuzz.rgx (encoded)");
  } catch (const Exception&) {
  }
  // The bare decoder may fail with EFormatError only; another exception leaves the function and
  // shows up in the fuzzer.
  try {
    (void)DecodeRgx(bytes, "fuzz.rgx");
  } catch (const EFormatError&) {
  }
  return 0;
}

}  // namespace gs
