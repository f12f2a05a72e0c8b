/*
 * Decodes BMP, bare DIB, icon, PNG, GIF and JPEG data into one form, four bytes per pixel in the
 * order red, green, blue, alpha with the top row first. Bitmaps and icons are parsed here through
 * ByteReader, while the other three formats go through libpng, giflib and libjpeg. Dimensions are
 * checked against the limits before the pixel buffer is allocated. The PNG and JPEG callbacks
 * leave the library by a long jump, and the public decoder then turns the state they left into an
 * EFormatError. The Probe functions read only the size, and ImageToBitmap blends a decoded picture
 * onto a background colour.
 */
#include "foundation/image_decoders.h"

#include <csetjmp>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>

#include <gif_lib.h>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "foundation/byte_stream_strings.h"
#include "foundation/picture_strings.h"
#include "platform/canvas.h"
#include "platform/format.h"
#include "platform/picture_libraries.h"
#include "platform/unicode.h"

namespace gs {

namespace {

using picture_limits::kMaxImagePixels;
using picture_limits::kMaxImageSide;

// Marked as not returning, so functions with a result, such as ProbeImage, can end in a call to
// it.
[[noreturn]] void FailAt(const std::string& source, std::uint64_t offset, const char* what, const WideString& reason) {
  throw EFormatError(source, offset, what, reason);
}

// Raises unless width x height is a picture we are prepared to decode.
void CheckDimensions(const std::string& source, std::uint64_t offset, const char* what, long long width,
                     long long height) {
  if (width <= 0 || height <= 0) {
    FailAt(source, offset, what, Format(SPictureBadDimensions, {width, height}));
  }
  // The sides are tested before the product, so the multiplication only runs on two values already
  // within kMaxImageSide.
  if (width > kMaxImageSide || height > kMaxImageSide ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxImagePixels) {
    FailAt(source, offset, what,
           Format(SPictureTooLarge, {width, height, static_cast<unsigned long long>(kMaxImagePixels)}));
  }
}

void AllocateImage(TGsImage& image, int width, int height) {
  image.Width = width;
  image.Height = height;
  // Every pixel starts as transparent black. DecodeGif relies on this for the parts of the screen
  // its frame leaves uncovered. Callers check the dimensions first, since nothing is checked here.
  image.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
}

// Does no bounds check: x and y must lie inside the allocated image. In an image 10 pixels wide,
// pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
inline void PutPixel(TGsImage& image, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                     std::uint8_t a) {
  std::uint8_t* p = image.Pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) +
                                           static_cast<std::size_t>(x)) * 4u;
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

// Compares without reading past the end: the offset is tested first, so the subtraction cannot
// wrap. The length is passed in because some signatures contain zero bytes, where a string length
// would stop short.
bool StartsWith(ByteSpan data, std::size_t offset, const char* magic, std::size_t length) {
  return offset <= data.size() && length <= data.size() - offset &&
         std::memcmp(data.data() + offset, magic, length) == 0;
}

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// ---- bitmaps ------------------------------------------------------------------------

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitFields = 3;
constexpr std::uint32_t kBiAlphaBitFields = 6;

// One colour channel of a pixel with bit fields: the mask, the distance of its lowest bit from bit
// 0 and the number of bits in its run. The mask 0x03E0 gives Shift 5 and Bits 5. An empty mask
// leaves Bits at 0, which the row decoder takes as "no such channel".
struct BitMask {
  std::uint32_t Mask = 0;
  int Shift = 0;
  int Bits = 0;

  explicit BitMask(std::uint32_t mask = 0) : Mask(mask) {
    // Without this return the loop below would look for a set bit that does not exist.
    if (mask == 0) return;
    while (((mask >> Shift) & 1u) == 0) ++Shift;
    std::uint32_t m = mask >> Shift;
    // Counting stops at the first clear bit. If a mask has a gap, Extract drops the bits above it.
    while (m & 1u) {
      ++Bits;
      m >>= 1;
    }
  }
  // The field's value scaled to 0..255, rounded.
  std::uint8_t Extract(std::uint32_t value) const {
    if (Bits == 0) return 0;
    const std::uint64_t max = (Bits >= 32) ? 0xFFFFFFFFull : ((1ull << Bits) - 1);
    const std::uint64_t v = ((value & Mask) >> Shift) & max;
    // Adding half of max rounds to the nearest value. For a 5-bit channel max is 31: the value 16
    // gives (4080 + 15) / 31 = 132, and 31 gives 255.
    return static_cast<std::uint8_t>((v * 255u + max / 2) / max);
  }
};

struct Rgb {
  std::uint8_t R = 0, G = 0, B = 0;
};

// What the bitmap header of a DIB says, with the colour table read.
struct DibLayout {
  std::uint32_t HeaderSize = 0;
  int Width = 0;
  int Height = 0;  // positive; the rows of the image
  bool TopDown = false;
  int BitCount = 0;
  std::uint32_t Compression = kBiRgb;
  BitMask Red, Green, Blue, Alpha;
  bool HasMasks = false;
  std::vector<Rgb> Palette;
  // Counted from the start of the DIB, not of the file, and past the masks and the whole colour
  // table.
  std::size_t PixelOffset = 0;  // where the pixels start in the DIB when packed
  std::uint64_t Stride = 0;     // bytes of one uncompressed row
};

// Reads the bitmap header, masks and colour table of a DIB that begins at
// position 0 of dib. For an icon image the header's height counts the image
// and its mask, and only uncompressed pixels are allowed.
// Without checkLimits only the size's sign is checked (the bytes of a large
// picture can still be kept; only decoding refuses it).
DibLayout ReadDibLayout(const ByteReader& dib, bool iconImage, bool checkLimits = true) {
  DibLayout l;
  ByteReader r = dib;
  r.Seek(0, "BITMAPINFOHEADER");
  l.HeaderSize = r.ReadU32LE("BITMAPINFOHEADER.biSize");
  long long width = 0;
  long long height = 0;
  bool core = false;
  // The 12-byte header has unsigned 16-bit sizes and no compression field. Such a bitmap is
  // therefore bottom-up with Compression left at kBiRgb, and its colour table has three bytes per
  // entry instead of four.
  if (l.HeaderSize == 12) {
    core = true;
    width = r.ReadU16LE("BITMAPCOREHEADER.bcWidth");
    height = r.ReadU16LE("BITMAPCOREHEADER.bcHeight");
    r.Skip(2, "BITMAPCOREHEADER.bcPlanes");  // ignored, as Windows does
    l.BitCount = r.ReadU16LE("BITMAPCOREHEADER.bcBitCount");
  } else if (l.HeaderSize == 40 || l.HeaderSize == 52 || l.HeaderSize == 56 || l.HeaderSize == 64 ||
             l.HeaderSize == 108 || l.HeaderSize == 124) {
    // The whole header must be present before any more of it is read, because fields are later
    // fetched from fixed positions inside it, such as biClrUsed at 32 and the masks from 40 on.
    if (!r.HasBytesAt(0, l.HeaderSize)) {
      r.Fail(0, "BITMAPINFOHEADER", Format(SFormatPastEnd, {l.HeaderSize, r.Size()}));
    }
    width = r.ReadI32LE("BITMAPINFOHEADER.biWidth");
    height = r.ReadI32LE("BITMAPINFOHEADER.biHeight");
    r.Skip(2, "BITMAPINFOHEADER.biPlanes");
    l.BitCount = r.ReadU16LE("BITMAPINFOHEADER.biBitCount");
    l.Compression = r.ReadU32LE("BITMAPINFOHEADER.biCompression");
  } else {
    r.Fail(0, "BITMAPINFOHEADER.biSize",
           Format(SPictureBadHeaderSize, {l.HeaderSize}));
  }

  // An icon's stored height covers the colour rows and the mask rows: 64 stands for a picture 32
  // rows high.
  if (iconImage) height /= 2;
  // A negative height means that the first stored row is the top one. The sign moves into TopDown
  // so that the rest of the code can count on a positive Height. Icons may not use this form.
  if (height < 0) {
    if (iconImage) r.Fail(8, "BITMAPINFOHEADER.biHeight", Format(SPictureBadDimensions, {width, height}));
    l.TopDown = true;
    height = -height;
  }
  if (checkLimits) {
    CheckDimensions(dib.Source(), dib.BaseOffset() + 4, "BITMAPINFOHEADER", width, height);
  } else if (width <= 0 || height <= 0) {
    r.Fail(4, "BITMAPINFOHEADER", Format(SPictureBadDimensions, {width, height}));
  }
  l.Width = static_cast<int>(width);
  l.Height = static_cast<int>(height);

  switch (l.BitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default:
      r.Fail(14, "BITMAPINFOHEADER.biBitCount", Format(SPictureBadBitCount, {l.BitCount}));
  }
  // OS/2 2.x headers give compression 3 and 4 other meanings (Huffman, RLE24).
  const bool os2 = l.HeaderSize == 64;
  // Each compression is tied to the depths it is defined for: RLE8 to 8 bits, RLE4 to 4, bit
  // fields to 16 or 32. DecodeDibRows and DecodeDibRle rely on this and do not test the pairing
  // again.
  const bool compressionOk =
      l.Compression == kBiRgb || (l.Compression == kBiRle8 && l.BitCount == 8) ||
      (l.Compression == kBiRle4 && l.BitCount == 4) ||
      (!os2 && (l.Compression == kBiBitFields || l.Compression == kBiAlphaBitFields) &&
       (l.BitCount == 16 || l.BitCount == 32));
  if (!compressionOk || (iconImage && l.Compression != kBiRgb && l.Compression != kBiBitFields)) {
    r.Fail(16, "BITMAPINFOHEADER.biCompression",
           Format(SPictureBadCompression, {l.Compression, l.BitCount}));
  }
  // Run-length codes address rows from the bottom, and DecodeDibRle counts them that way, so a
  // top-down RLE bitmap is refused. The message negates the height again to show it as stored.
  if (l.TopDown && (l.Compression == kBiRle8 || l.Compression == kBiRle4)) {
    r.Fail(8, "BITMAPINFOHEADER.biHeight", Format(SPictureBadDimensions, {width, -height}));
  }

  std::uint32_t colorsUsed = 0;
  if (!core) colorsUsed = r.U32LEAt(32, "BITMAPINFOHEADER.biClrUsed");

  std::size_t pos = l.HeaderSize;
  if (l.Compression == kBiBitFields || l.Compression == kBiAlphaBitFields) {
    l.HasMasks = true;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    const int count = l.Compression == kBiAlphaBitFields ? 4 : 3;
    // Behind a 40-byte header the masks are extra data and push the colour table back: three masks
    // move it from 40 to 52. Longer headers hold the masks inside themselves, so pos stays at the
    // header's end.
    if (l.HeaderSize == 40) {
      for (int i = 0; i < count; ++i) masks[i] = r.U32LEAt(pos + 4u * i, "bit field masks");
      pos += 4u * count;
    } else {
      for (int i = 0; i < 3; ++i) masks[i] = r.U32LEAt(40 + 4u * i, "BITMAPV4HEADER masks");
      if (l.HeaderSize >= 56) masks[3] = r.U32LEAt(52, "BITMAPV4HEADER.bV4AlphaMask");
    }
    l.Red = BitMask(masks[0]);
    l.Green = BitMask(masks[1]);
    l.Blue = BitMask(masks[2]);
    l.Alpha = BitMask(masks[3]);
  } else if (l.BitCount == 16) {
    // Without masks, 16-bit pixels have five bits per channel and an unused top bit. Alpha stays
    // empty, which makes these pixels opaque.
    l.Red = BitMask(0x7C00);
    l.Green = BitMask(0x03E0);
    l.Blue = BitMask(0x001F);
  }

  // The colour table: 2^bits entries unless biClrUsed says fewer; a table
  // beside true-colour pixels is skipped.
  const std::size_t entrySize = core ? 3 : 4;
  // Entries past what the pixels can address are stored all the same.
  std::size_t entries = colorsUsed;
  // Zero means a full table for palette depths, so 8 bits give 256 entries. For deeper pixels zero
  // really means no table.
  if (l.BitCount <= 8 && entries == 0) entries = 1u << l.BitCount;
  ByteReader table = r;
  table.Seek(pos, "colour table");
  // The count may come straight from the file, so it is checked before the palette reads and
  // PixelOffset are built on it.
  table.CheckCount(entries, entrySize, "colour table");
  if (l.BitCount <= 8) {
    // Only entries a pixel can address are kept, while PixelOffset below passes over all of them.
    // A 4-bit bitmap with a 40-byte header and 300 entries keeps 16, yet its pixels start at 40 +
    // 300 * 4 = 1240.
    const std::size_t used = entries < (1u << l.BitCount) ? entries : (1u << l.BitCount);
    l.Palette.resize(used);
    for (std::size_t i = 0; i < used; ++i) {
      const std::size_t at = pos + i * entrySize;
      l.Palette[i].B = r.U8At(at, "RGBQUAD");
      l.Palette[i].G = r.U8At(at + 1, "RGBQUAD");
      l.Palette[i].R = r.U8At(at + 2, "RGBQUAD");
    }
  }
  l.PixelOffset = pos + entries * entrySize;
  // Rows are padded to a multiple of four bytes. Five pixels of 24 bits are 120 bits, (120 + 31) /
  // 32 = 4 units, so 16 bytes instead of 15. The 64-bit arithmetic keeps width times depth from
  // overflowing.
  l.Stride = ((static_cast<std::uint64_t>(l.Width) * static_cast<std::uint64_t>(l.BitCount) + 31u) / 32u) * 4u;
  return l;
}

Rgb PaletteColor(const DibLayout& l, unsigned index) {
  // Indexes past the table show black, as the system draws them.
  return index < l.Palette.size() ? l.Palette[index] : Rgb{};
}

// Uncompressed rows starting at offset of dib.
void DecodeDibRows(const ByteReader& dib, const DibLayout& l, std::size_t offset, bool iconAlpha,
                   TGsImage& image) {
  // This one check covers the loops below, which read through raw pointers: every row, with its
  // padding, must lie inside the data.
  const std::uint64_t total = l.Stride * static_cast<std::uint64_t>(l.Height);
  if (total > dib.Size() || !dib.HasBytesAt(offset, static_cast<std::size_t>(total))) {
    dib.Fail(offset < dib.Size() ? offset : dib.Size(), "bitmap pixels",
             Format(SFormatPastEnd, {static_cast<unsigned long long>(total),
                                     offset < dib.Size() ? dib.Size() - offset : 0}));
  }
  const std::uint8_t* base = dib.Data().data() + offset;
  for (int row = 0; row < l.Height; ++row) {
    const std::uint8_t* p = base + static_cast<std::size_t>(row) * l.Stride;
    // Stored rows normally run from the bottom up: with a height of 10, stored row 0 lands on y =
    // 9.
    const int y = l.TopDown ? row : l.Height - 1 - row;
    for (int x = 0; x < l.Width; ++x) {
      switch (l.BitCount) {
        case 1: {
          // The leftmost pixel is in the highest bit: x = 10 reads byte 1 and shifts it right by 7
          // - 2 = 5.
          const Rgb c = PaletteColor(l, (p[x >> 3] >> (7 - (x & 7))) & 1u);
          PutPixel(image, x, y, c.R, c.G, c.B, 255);
          break;
        }
        case 4: {
          // Two pixels share a byte, and the even x has the high half.
          const Rgb c = PaletteColor(l, (x & 1) ? (p[x >> 1] & 0x0F) : (p[x >> 1] >> 4));
          PutPixel(image, x, y, c.R, c.G, c.B, 255);
          break;
        }
        case 8: {
          const Rgb c = PaletteColor(l, p[x]);
          PutPixel(image, x, y, c.R, c.G, c.B, 255);
          break;
        }
        case 16: {
          const std::uint32_t v = p[2 * x] | (p[2 * x + 1] << 8);
          // A bitmap without an alpha mask is opaque; extracting from an empty mask would give 0
          // and make the whole picture invisible.
          PutPixel(image, x, y, l.Red.Extract(v), l.Green.Extract(v), l.Blue.Extract(v),
                   l.Alpha.Bits ? l.Alpha.Extract(v) : 255);
          break;
        }
        case 24: {
          const std::uint8_t* q = p + 3 * x;
          // The file stores blue, green, red, so the bytes are taken in reverse.
          PutPixel(image, x, y, q[2], q[1], q[0], 255);
          break;
        }
        case 32: {
          const std::uint8_t* q = p + 4 * x;
          if (l.HasMasks) {
            // The highest byte is made unsigned before the shift by 24, because as a promoted int
            // it could be shifted into the sign bit.
            const std::uint32_t v = q[0] | (q[1] << 8) | (q[2] << 16) | (static_cast<std::uint32_t>(q[3]) << 24);
            PutPixel(image, x, y, l.Red.Extract(v), l.Green.Extract(v), l.Blue.Extract(v),
                     l.Alpha.Bits ? l.Alpha.Extract(v) : 255);
          } else {
            // Without bit fields the fourth byte is unused, except in icons.
            PutPixel(image, x, y, q[2], q[1], q[0], iconAlpha ? q[3] : 255);
          }
          break;
        }
      }
    }
  }
}

// Run-length encoded pixels (RLE8, RLE4). Pixels the codes skip keep colour 0.
void DecodeDibRle(const ByteReader& dib, const DibLayout& l, std::size_t offset, TGsImage& image) {
  ByteReader r = dib.SubFrom(offset, "RLE pixels");
  // Codes are expanded to palette indexes first and coloured at the end. The zero fill is what
  // gives skipped pixels colour 0.
  std::vector<std::uint8_t> index(static_cast<std::size_t>(l.Width) * static_cast<std::size_t>(l.Height), 0);
  const bool rle4 = l.Compression == kBiRle4;
  long long x = 0;
  long long y = 0;  // from the bottom row
  auto put = [&](unsigned value) {
    // Pixels outside the picture are dropped, but x still advances. A literal run that is too long
    // therefore neither writes past its row nor wraps into the next one.
    if (x < l.Width && y < l.Height) {
      index[static_cast<std::size_t>(y) * static_cast<std::size_t>(l.Width) + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(value);
    }
    ++x;
  };
  while (!r.Eof() && y < l.Height) {
    const std::uint8_t count = r.ReadU8("RLE code");
    const std::uint8_t value = r.ReadU8("RLE code");
    if (count > 0) {
      // In RLE4 the two halves of the value byte alternate, starting with the high one: count 5
      // and value 0x3A give 3, A, 3, A, 3. The loop stops at the right edge, as the rest would be
      // dropped anyway.
      for (unsigned i = 0; i < count && x < l.Width; ++i) put(rle4 ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // delta
      // The delta moves right and up from the current position. Its two bytes are read in separate
      // statements so that the first one is sure to be the horizontal step.
      x += r.ReadU8("RLE delta");
      y += r.ReadU8("RLE delta");
    } else {  // a literal run of value pixels, padded to 16 bits
      // In RLE4 two pixels share a byte, rounded up: 5 pixels take (5 + 1) / 2 = 3 bytes. As 3 is
      // odd, a padding byte follows and has to be skipped, or the next code would be read from the
      // wrong place.
      const std::size_t bytes = rle4 ? (value + 1u) / 2u : value;
      ByteSpan run = r.ReadSpan(bytes, "RLE literal run");
      for (unsigned i = 0; i < value; ++i) {
        put(rle4 ? ((i & 1) ? (run[i / 2] & 0x0F) : (run[i / 2] >> 4)) : run[i]);
      }
      if (bytes & 1u) r.Skip(1, "RLE padding");
    }
  }
  for (int row = 0; row < l.Height; ++row) {
    for (int col = 0; col < l.Width; ++col) {
      const Rgb c = PaletteColor(l, index[static_cast<std::size_t>(row) * static_cast<std::size_t>(l.Width) +
                                          static_cast<std::size_t>(col)]);
      // Row 0 of the index buffer is the bottom row, so the picture is turned over here.
      PutPixel(image, col, l.Height - 1 - row, c.R, c.G, c.B, 255);
    }
  }
}

// A DIB at position 0 of dib; pixelOffset, when not 0, is where the file
// header says the pixels are.
TGsImage DecodeDibAt(const ByteReader& dib, std::size_t pixelOffset) {
  const DibLayout l = ReadDibLayout(dib, false);
  std::size_t offset = l.PixelOffset;
  // A file header may place the pixels after a gap; an offset inside the
  // colour table (as bitmap resources get when a fixed header is put in
  // front of them) is not taken.
  if (pixelOffset > l.PixelOffset && pixelOffset < dib.Size()) {
    const bool rle = l.Compression == kBiRle8 || l.Compression == kBiRle4;
    const std::uint64_t need = l.Stride * static_cast<std::uint64_t>(l.Height);
    // Uncompressed pixels must fit completely behind the header's offset, otherwise the position
    // after the colour table is used. The length of run-length data is not known in advance, so
    // there the offset only has to lie inside the data.
    if (rle || need <= dib.Size() - pixelOffset) offset = pixelOffset;
  }
  TGsImage image;
  AllocateImage(image, l.Width, l.Height);
  if (l.Compression == kBiRle8 || l.Compression == kBiRle4) {
    DecodeDibRle(dib, l, offset, image);
  } else {
    DecodeDibRows(dib, l, offset, false, image);
  }
  return image;
}

struct BmpFileHeader {
  std::uint32_t Size = 0;
  std::uint32_t OffBits = 0;
};

BmpFileHeader ReadBmpFileHeader(ByteReader& r) {
  if (!StartsWith(r.Data(), 0, "BM", 2)) {
    r.Fail(0, "BITMAPFILEHEADER.bfType", Format(SPictureBadSignature, {u"BMP"}));
  }
  BmpFileHeader h;
  r.Seek(2, "BITMAPFILEHEADER");
  h.Size = r.ReadU32LE("BITMAPFILEHEADER.bfSize");
  r.Skip(4, "BITMAPFILEHEADER.bfReserved");
  h.OffBits = r.ReadU32LE("BITMAPFILEHEADER.bfOffBits");
  return h;
}

// ---- icons --------------------------------------------------------------------------

struct IconEntry {
  int Width = 0;  // 0 in the directory means 256
  int Height = 0;
  std::uint32_t Size = 0;
  std::uint32_t Offset = 0;
};

std::vector<IconEntry> ReadIconDirectory(const ByteReader& data) {
  // Reading goes through a copy, so the caller's reader keeps its position.
  ByteReader r = data;
  if (r.ReadU16LE("ICONDIR.idReserved") != 0) {
    r.Fail(0, "ICONDIR.idReserved", Format(SPictureBadSignature, {u"ICO"}));
  }
  const std::uint16_t type = r.ReadU16LE("ICONDIR.idType");
  // Type 1 is an icon and type 2 a cursor. Both have the same directory layout apart from two
  // fields in the six bytes skipped below.
  if (type != 1 && type != 2) r.Fail(2, "ICONDIR.idType", Format(SPictureBadSignature, {u"ICO"}));
  const std::uint16_t count = r.ReadU16LE("ICONDIR.idCount");
  // An empty directory is refused here, and so ProbeIconFile and DecodeIcon can use entries[0]
  // without a test.
  if (count == 0) r.Fail(4, "ICONDIR.idCount", LoadResString(SPictureNoImage));
  return r.ReadArray<IconEntry>(count, 16, "ICONDIRENTRY", [](ByteReader& e) {
    IconEntry entry;
    const std::size_t at = e.Position();
    entry.Width = e.ReadU8("ICONDIRENTRY.bWidth");
    entry.Height = e.ReadU8("ICONDIRENTRY.bHeight");
    if (entry.Width == 0) entry.Width = 256;
    if (entry.Height == 0) entry.Height = 256;
    e.Skip(6, "ICONDIRENTRY");
    entry.Size = e.ReadU32LE("ICONDIRENTRY.dwBytesInRes");
    entry.Offset = e.ReadU32LE("ICONDIRENTRY.dwImageOffset");
    // The range of every entry is checked while the directory is read, so one bad entry refuses
    // the whole file, even when another image would have been chosen.
    if (!e.HasBytesAt(entry.Offset, entry.Size)) {
      e.Fail(at + 8, "ICONDIRENTRY.dwBytesInRes",
             Format(SFormatPastEnd, {static_cast<unsigned long long>(entry.Size),
                                     entry.Offset < e.Size() ? e.Size() - entry.Offset : 0}));
    }
    return entry;
  });
}

// Decodes one image of an icon, stored either as a complete PNG or as a DIB without a file header.
// In a DIB the transparency comes from the alpha bytes if one of them is not zero, and from the
// mask behind the colour rows otherwise.
TGsImage DecodeIconImage(const ByteReader& image) {
  if (StartsWith(image.Data(), 0, kPngSignature, 8)) {
    return DecodePng(image.Data(), image.Source());
  }
  const DibLayout l = ReadDibLayout(image, true);
  TGsImage result;
  AllocateImage(result, l.Width, l.Height);
  DecodeDibRows(image, l, l.PixelOffset, l.BitCount == 32, result);

  bool anyAlpha = false;
  if (l.BitCount == 32) {
    // Looks at the alpha bytes alone, starting at 3 in steps of 4. If all are zero the channel is
    // taken as unused; believing it would make the icon completely invisible.
    for (std::size_t i = 3; i < result.Pixels.size() && !anyAlpha; i += 4) anyAlpha = result.Pixels[i] != 0;
  }
  // The AND mask follows the colour rows: a set bit is transparent. Icons
  // with an alpha channel carry it too but need not.
  const std::uint64_t maskStride = ((static_cast<std::uint64_t>(l.Width) + 31u) / 32u) * 4u;
  // The mask has one bit per pixel and its own padding to four bytes: a width of 48 gives (48 +
  // 31) / 32 = 2 units, 8 bytes per row. It starts straight after the last padded colour row.
  const std::uint64_t maskOffset = l.PixelOffset + l.Stride * static_cast<std::uint64_t>(l.Height);
  const std::uint64_t maskSize = maskStride * static_cast<std::uint64_t>(l.Height);
  const bool haveMask = maskOffset <= image.Size() && maskSize <= image.Size() - maskOffset;
  if (!haveMask) {
    // With a working alpha channel a missing mask does no harm. Without one nothing would say
    // which pixels are transparent, so the image is refused.
    if (anyAlpha) return result;
    image.Fail(maskOffset < image.Size() ? static_cast<std::size_t>(maskOffset) : image.Size(), "icon mask",
               Format(SFormatPastEnd, {static_cast<unsigned long long>(maskSize),
                                       maskOffset < image.Size() ? image.Size() - maskOffset : 0}));
  }
  if (anyAlpha) return result;
  const std::uint8_t* mask = image.Data().data() + maskOffset;
  for (int row = 0; row < l.Height; ++row) {
    const std::uint8_t* p = mask + static_cast<std::size_t>(row) * maskStride;
    // The mask is stored bottom-up like the colour rows. TopDown needs no case here because
    // ReadDibLayout refuses it for icons.
    const int y = l.Height - 1 - row;
    for (int x = 0; x < l.Width; ++x) {
      const bool transparent = (p[x >> 3] >> (7 - (x & 7))) & 1u;
      // Only alpha is set; the colour bytes stay as they were decoded.
      result.Pixels[(static_cast<std::size_t>(y) * l.Width + x) * 4 + 3] = transparent ? 0 : 255;
    }
  }
  return result;
}

// ---- PNG ----------------------------------------------------------------------------

struct PngState {
  // PngState is owned by DecodePng, outside the frame that the long jump returns to. What the
  // callbacks leave in it can still be read after a failure, and the Rows vector is destroyed
  // normally. Pos stays within the data, since GsPngRead checks the length before it advances.
  ByteSpan Data;
  std::size_t Pos = 0;
  char Message[256] = {0};
  bool TooLarge = false;
  png_uint_32 Width = 0;
  png_uint_32 Height = 0;
  std::vector<png_bytep> Rows;
};

// libpng does not expect its error handler to return, so this one ends in a long jump to the
// setjmp in DecodePngInto. The text is copied into the state first, cut to the buffer's size if
// necessary.
void GsPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngState*>(PngLibrary().png_get_error_ptr(png));
  std::snprintf(state->Message, sizeof state->Message, "%s", message ? message : "");
  PngLibrary().png_longjmp(png, 1);
}

void GsPngWarning(png_structp, png_const_charp) {}

void GsPngRead(png_structp png, png_bytep out, png_size_t length) {
  auto* state = static_cast<PngState*>(PngLibrary().png_get_io_ptr(png));
  // The library wants exactly the requested number of bytes and has no way to take fewer, so a
  // shortage is raised as an error and the copy below is not reached.
  if (length > state->Data.size() - state->Pos) PngLibrary().png_error(png, "unexpected end of data");
  std::memcpy(out, state->Data.data() + state->Pos, length);
  state->Pos += length;
}

// Decodes into image; false with state.Message or state.TooLarge set on
// failure. Nothing with a destructor lives in this frame, so the library's
// long jump out of its error handler skips no C++ object.
bool DecodePngInto(PngState& state, TGsImage& image) {
  png_structp png = PngLibrary().png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, GsPngError, GsPngWarning);
  if (png == nullptr) {
    std::snprintf(state.Message, sizeof state.Message, "out of memory");
    return false;
  }
  png_infop info = PngLibrary().png_create_info_struct(png);
  if (info == nullptr) {
    PngLibrary().png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(state.Message, sizeof state.Message, "out of memory");
    return false;
  }
  // Errors in the library calls below come back here a second time with a value other than zero.
  // Both structures were created before this point and their pointers are not changed in between,
  // so they are still valid for the release after the jump.
  if (setjmp(*PngLibrary().png_set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf)))) {
    PngLibrary().png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  PngLibrary().png_set_read_fn(png, &state, GsPngRead);
  // The library applies these side limits itself while it reads the header. The product is checked
  // separately below, since two permitted sides can still make too many pixels.
  PngLibrary().png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  PngLibrary().png_set_chunk_malloc_max(png, picture_limits::kMaxPngChunkBytes);
  PngLibrary().png_read_info(png, info);
  state.Width = PngLibrary().png_get_image_width(png, info);
  state.Height = PngLibrary().png_get_image_height(png, info);
  if (static_cast<std::uint64_t>(state.Width) * state.Height > kMaxImagePixels) {
    // The flag lets DecodePng report the dimensions; the library has left no message in this case.
    state.TooLarge = true;
    PngLibrary().png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  const int colorType = PngLibrary().png_get_color_type(png, info);
  const int bitDepth = PngLibrary().png_get_bit_depth(png, info);
  const bool hasTrns = PngLibrary().png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  // The settings from here on bring every colour type to 8-bit red, green, blue and alpha. A 4-bit
  // grey picture, for example, is widened to 8 bits, spread to three channels and given the filler
  // as alpha.
  if (colorType == PNG_COLOR_TYPE_PALETTE) PngLibrary().png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) PngLibrary().png_set_expand_gray_1_2_4_to_8(png);
  if (hasTrns) PngLibrary().png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) PngLibrary().png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) PngLibrary().png_set_gray_to_rgb(png);
  // Opaque alpha is added only when the file has none of its own. A tRNS chunk has already been
  // turned into an alpha channel above.
  if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTrns) PngLibrary().png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  PngLibrary().png_set_interlace_handling(png);
  // The transformations have to be requested before this call, which settles the layout of the
  // output rows.
  PngLibrary().png_read_update_info(png, info);
  // The row pointers below are spaced at four bytes per pixel, so any other row size would make
  // the library write to the wrong places.
  if (PngLibrary().png_get_rowbytes(png, info) != static_cast<png_size_t>(state.Width) * 4u) {
    PngLibrary().png_error(png, "unexpected row layout");
  }
  AllocateImage(image, static_cast<int>(state.Width), static_cast<int>(state.Height));
  // The row table belongs to the state, not to this frame, because an error in png_read_image
  // jumps out past any destructor here.
  state.Rows.resize(state.Height);
  for (png_uint_32 y = 0; y < state.Height; ++y) {
    state.Rows[y] = image.Pixels.data() + static_cast<std::size_t>(y) * state.Width * 4u;
  }
  PngLibrary().png_read_image(png, state.Rows.data());
  PngLibrary().png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// ---- JPEG ---------------------------------------------------------------------------

struct JpegError {
  // Has to stay the first member: libjpeg hands back a pointer to the manager, and the callbacks
  // cast it to the whole JpegError.
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX] = {0};
  bool TooManyScans = false;
};

// libjpeg's own handler would end the process. This one formats the message into the error record
// and jumps back to DecodeJpegInto.
void GsJpegErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, error->Message);
  std::longjmp(error->Jump, 1);
}

// Warnings are passed over, except running out of data: libjpeg would fill
// the rest of the picture with grey, and a cut-off file is damaged.
void GsJpegEmitMessage(j_common_ptr info, int level) {
  // A negative level marks a warning; other levels are trace messages.
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) GsJpegErrorExit(info);
}

void GsJpegProgress(j_common_ptr info) {
  if (!info->is_decompressor) return;
  auto* d = reinterpret_cast<j_decompress_ptr>(info);
  // Each scan of a progressive file can cost another pass over the whole picture, so a small file
  // with very many scans could run for a long time. The library calls this hook as it works, and
  // decoding is cut off once the limit is passed.
  if (d->input_scan_number > picture_limits::kMaxJpegScans) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    error->TooManyScans = true;
    std::longjmp(error->Jump, 1);
  }
}

struct JpegState {
  ByteSpan Data;
  JpegError Error;
  jpeg_progress_mgr Progress{};
  bool TooLarge = false;
  bool TablesOnly = false;
  JDIMENSION Width = 0;
  JDIMENSION Height = 0;
};

// As with PNG: this frame holds nothing with a destructor across the jump.
bool DecodeJpegInto(JpegState& state, jpeg_decompress_struct& cinfo, TGsImage& image) {
  // The error manager and the jump target are set up before the decompressor is created, because
  // its creation can already report an error.
  cinfo.err = JpegLibrary().jpeg_std_error(&state.Error.Manager);
  state.Error.Manager.error_exit = GsJpegErrorExit;
  state.Error.Manager.emit_message = GsJpegEmitMessage;
  if (setjmp(state.Error.Jump)) {
    JpegLibrary().jpeg_destroy_decompress(&cinfo);
    return false;
  }
  JpegLibrary().jpeg_CreateDecompress(&cinfo, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
  // The memory manager exists only after jpeg_CreateDecompress. That call also clears most of the
  // structure, so the progress hook has to be set after it as well.
  cinfo.mem->max_memory_to_use = picture_limits::kMaxJpegWorkMemory;
  state.Progress.progress_monitor = GsJpegProgress;
  cinfo.progress = &state.Progress;
  JpegLibrary().jpeg_mem_src(&cinfo, const_cast<unsigned char*>(state.Data.data()),
                             static_cast<unsigned long>(state.Data.size()));
  if (JpegLibrary().jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    state.TablesOnly = true;
    JpegLibrary().jpeg_destroy_decompress(&cinfo);
    return false;
  }
  state.Width = cinfo.image_width;
  state.Height = cinfo.image_height;
  // The size is known from the header alone. Checking it here comes before jpeg_start_decompress,
  // which allocates the working buffers.
  if (state.Width == 0 || state.Height == 0 || state.Width > static_cast<JDIMENSION>(kMaxImageSide) ||
      state.Height > static_cast<JDIMENSION>(kMaxImageSide) ||
      static_cast<std::uint64_t>(state.Width) * state.Height > kMaxImagePixels) {
    state.TooLarge = true;
    JpegLibrary().jpeg_destroy_decompress(&cinfo);
    return false;
  }
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  // libjpeg turns YCCK into CMYK but not into RGB, so those files are converted by hand below.
  // Others are delivered as RGBA with opaque alpha. Either way a pixel takes four bytes and a line
  // fits an image row exactly.
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  JpegLibrary().jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 4 || cinfo.output_width != state.Width || cinfo.output_height != state.Height) {
    // Jumps to the setjmp above. The lines are decoded straight into the image, so a different
    // width or pixel size must not get past this point.
    ERREXIT(&cinfo, JERR_BAD_LENGTH);
  }
  AllocateImage(image, static_cast<int>(state.Width), static_cast<int>(state.Height));
  // Adobe writes CMYK inverted; that is what real CMYK files hold.
  const bool inverted = cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = image.Pixels.data() + static_cast<std::size_t>(cinfo.output_scanline) * state.Width * 4u;
    JpegLibrary().jpeg_read_scanlines(&cinfo, &row, 1);
    if (cmyk) {
      for (JDIMENSION x = 0; x < state.Width; ++x) {
        std::uint8_t* p = row + 4u * x;
        unsigned c = p[0], m = p[1], yv = p[2], k = p[3];
        // After this step 255 means no ink in both variants, so the formula below serves for both.
        if (!inverted) {
          c = 255 - c;
          m = 255 - m;
          yv = 255 - yv;
          k = 255 - k;
        }
        // Each colour is dimmed by the black channel and rounded: c = 200 and k = 128 give (25600
        // + 127) / 255 = 100. The four inputs were copied to locals first because the result
        // overwrites them in place.
        p[0] = static_cast<std::uint8_t>((c * k + 127) / 255);
        p[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        p[2] = static_cast<std::uint8_t>((yv * k + 127) / 255);
        p[3] = 255;
      }
    }
  }
  // The rest of the file (up to the end marker) is not needed for the picture.
  JpegLibrary().jpeg_destroy_decompress(&cinfo);
  return true;
}

// ---- GIF ----------------------------------------------------------------------------

struct GifSource {
  ByteSpan Data;
  std::size_t Pos = 0;
};

// Unlike the PNG callback, this one hands over what is left and returns the smaller count, from
// which giflib sees that the data has ended. Pos also serves as the offset in the error messages
// of DecodeGif.
int GsGifRead(GifFileType* gif, GifByteType* out, int length) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  if (length <= 0) return 0;
  std::size_t n = static_cast<std::size_t>(length);
  if (n > source->Data.size() - source->Pos) n = source->Data.size() - source->Pos;
  std::memcpy(out, source->Data.data() + source->Pos, n);
  source->Pos += n;
  return static_cast<int>(n);
}

// Closes the file on every way out of DecodeGif. Errors there are C++ exceptions and not long
// jumps, so a smart pointer is enough.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    GifLibrary().DGifCloseFile(gif, &error);
  }
};

[[noreturn]] void FailGif(const std::string& source, const GifSource& input, const char* what, int error) {
  const char* text = GifLibrary().GifErrorString(error);
  // The library has no text for codes it does not know and returns null for them; the message then
  // has an empty reason.
  FailAt(source, input.Pos, what, Format(SPictureDecodeError, {u"GIF", Utf8ToWide(text ? text : "")}));
}

TImageInfo ProbeBmpFile(ByteSpan data, const std::string& source) {
  ByteReader r(data, source);
  ReadBmpFileHeader(r);
  // The DIB begins after the 14 bytes of the file header. The size limits are switched off, so a
  // picture too large to decode can still be probed.
  const DibLayout l = ReadDibLayout(r.SubFrom(14, "BITMAPINFOHEADER"), false, false);
  return {TImageFormat::Bmp, l.Width, l.Height};
}

TImageInfo ProbeIconFile(ByteSpan data, const std::string& source) {
  ByteReader r(data, source);
  const auto entries = ReadIconDirectory(r);
  return {TImageFormat::Icon, entries[0].Width, entries[0].Height};
}

TImageInfo ProbePngFile(ByteSpan data, const std::string& source) {
  ByteReader r(data, source);
  if (!StartsWith(data, 0, kPngSignature, 8)) r.Fail(0, "PNG signature", Format(SPictureBadSignature, {u"PNG"}));
  r.Seek(8, "IHDR");
  const std::uint32_t length = r.ReadU32BE("IHDR length");
  const std::string type = r.ReadString(4, "IHDR type");
  // The header chunk must come first and be 13 bytes long: two 4-byte sizes and the five single
  // bytes skipped at the end.
  if (type != "IHDR" || length != 13) r.Fail(8, "IHDR", Format(SPictureBadHeader, {u"IHDR"}));
  const std::uint32_t width = r.ReadU32BE("IHDR width");
  const std::uint32_t height = r.ReadU32BE("IHDR height");
  // The upper bound keeps both values within int for the casts below.
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
    r.Fail(16, "IHDR", Format(SPictureBadDimensions, {width, height}));
  }
  r.Skip(5, "IHDR");
  return {TImageFormat::Png, static_cast<int>(width), static_cast<int>(height)};
}

TImageInfo ProbeGifFile(ByteSpan data, const std::string& source) {
  ByteReader r(data, source);
  if (!StartsWith(data, 0, "GIF87a", 6) && !StartsWith(data, 0, "GIF89a", 6)) {
    r.Fail(0, "GIF header", Format(SPictureBadSignature, {u"GIF"}));
  }
  r.Seek(6, "logical screen descriptor");
  // A screen size of zero is let through here; DecodeGif enlarges the screen to fit its frame.
  const int width = r.ReadU16LE("logical screen width");
  const int height = r.ReadU16LE("logical screen height");
  r.Skip(3, "logical screen descriptor");
  return {TImageFormat::Gif, width, height};
}

// Walks the marker segments up to the frame header. Each step moves forward
// by at least two bytes, so the walk ends on any input.
TImageInfo ProbeJpegFile(ByteSpan data, const std::string& source) {
  ByteReader r(data, source);
  if (!StartsWith(data, 0, "\xFF\xD8", 2)) r.Fail(0, "SOI", Format(SPictureBadSignature, {u"JPEG"}));
  r.Seek(2, "JPEG marker");
  for (;;) {
    const std::size_t at = r.Position();
    if (r.ReadU8("JPEG marker") != 0xFF) r.Fail(at, "JPEG marker", Format(SPictureBadHeader, {u"JPEG marker"}));
    std::uint8_t marker = r.ReadU8("JPEG marker");
    while (marker == 0xFF) marker = r.ReadU8("JPEG marker");  // fill bytes
    // These markers stand alone. Reading a length after one of them would take the next marker for
    // a segment size.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    // The end marker or the start of the scan data before any frame header means that there is no
    // size to be found.
    if (marker == 0xD9 || marker == 0xDA) r.Fail(at, "SOF", LoadResString(SPictureNoImage));
    const std::uint16_t length = r.ReadU16BE("JPEG segment length");
    // The length counts its own two bytes, so a smaller value is invalid and would make the
    // subtraction in the skip below wrap.
    if (length < 2) r.Fail(at + 2, "JPEG segment length", Format(SPictureBadHeader, {u"JPEG segment length"}));
    // The codes C0 to CF are frame headers except for three: C4 defines Huffman tables, C8 is
    // reserved and CC sets arithmetic coding conditions.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      r.Skip(1, "SOF precision");
      const int height = r.ReadU16BE("SOF height");
      const int width = r.ReadU16BE("SOF width");
      return {TImageFormat::Jpeg, width, height};
    }
    r.Skip(length - 2u, "JPEG segment");
  }
}

}  // namespace

// Packs a pixel with red in the highest byte and alpha in the lowest: 0x12, 0x34, 0x56 and 0xFF
// give 0x123456FF. The position must lie inside the image.
std::uint32_t TGsImage::Rgba(int x, int y) const {
  const std::uint8_t* p =
      Pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4u;
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// Goes by the first bytes only, so a match does not mean that the rest is valid. Empty or very
// short data gives Unknown, because StartsWith fails when a signature does not fit.
TImageFormat DetectImageFormat(ByteSpan data) {
  if (StartsWith(data, 0, "BM", 2)) return TImageFormat::Bmp;
  if (StartsWith(data, 0, kPngSignature, 8)) return TImageFormat::Png;
  if (StartsWith(data, 0, "GIF87a", 6) || StartsWith(data, 0, "GIF89a", 6)) return TImageFormat::Gif;
  if (StartsWith(data, 0, "\xFF\xD8\xFF", 3)) return TImageFormat::Jpeg;
  if (StartsWith(data, 0, "\0\0\1\0", 4) || StartsWith(data, 0, "\0\0\2\0", 4)) return TImageFormat::Icon;
  return TImageFormat::Unknown;
}

TImageInfo ProbeImage(TImageFormat format, ByteSpan data, const std::string& source) {
  switch (format) {
    case TImageFormat::Bmp: return ProbeBmpFile(data, source);
    case TImageFormat::Icon: return ProbeIconFile(data, source);
    case TImageFormat::Png: return ProbePngFile(data, source);
    case TImageFormat::Gif: return ProbeGifFile(data, source);
    case TImageFormat::Jpeg: return ProbeJpegFile(data, source);
    case TImageFormat::Unknown: break;
  }
  FailAt(source, 0, "picture", Format(SPictureBadSignature, {u"picture"}));
}

TGsImage DecodeBmp(ByteSpan data, const std::string& source) {
  ByteReader r(data, source);
  const BmpFileHeader header = ReadBmpFileHeader(r);
  // The file counts the pixel offset from its own start, while the reader passed on begins 14
  // bytes later: 54 becomes 40. Values below 14 become 0, which DecodeDibAt takes as "not given".
  const std::size_t offBits = header.OffBits >= 14 ? header.OffBits - 14u : 0u;
  return DecodeDibAt(r.SubFrom(14, "BITMAPINFOHEADER"), offBits);
}

TGsImage DecodeDib(ByteSpan data, const std::string& source) {
  return DecodeDibAt(ByteReader(data, source), 0);
}

TGsImage DecodeIcon(ByteSpan data, const std::string& source, int preferredWidth, int preferredHeight) {
  ByteReader r(data, source);
  const auto entries = ReadIconDirectory(r);
  // The first image is the fallback. Only an exact match of both sides replaces it; the nearest
  // size is not looked for.
  const IconEntry* chosen = &entries[0];
  if (preferredWidth > 0 && preferredHeight > 0) {
    for (const IconEntry& e : entries) {
      if (e.Width == preferredWidth && e.Height == preferredHeight) {
        chosen = &e;
        break;
      }
    }
  }
  return DecodeIconImage(r.Sub(chosen->Offset, chosen->Size, "icon image"));
}

// The library reads every chunk in front of the image data whole, setting
// room aside for the length a chunk claims before it reads the bytes: a
// chunk there that claims more than the data holds (a cut or damaged file)
// is refused before that, or a few hundred bytes could take hundreds of
// megabytes and seconds of clearing.
void CheckPngChunksBeforeImage(ByteSpan data, const std::string& source) {
  // Starts behind the signature, which ProbePngFile must have checked first: with fewer than 8
  // bytes the subtraction below would wrap.
  std::size_t at = 8;
  while (data.size() - at >= 8) {
    const std::uint64_t length = (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
                                 (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
    const auto* type = reinterpret_cast<const char*>(data.data() + at + 4);
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return;
    // Length, type and checksum add 12 bytes to the chunk's data; a 13-byte IHDR moves the
    // position from 8 to 33. The length is held in 64 bits, so adding 12 cannot overflow.
    if (length + 12 > data.size() - at) {
      FailAt(source, at, "PNG chunk", Format(SPictureDecodeError, {u"PNG", u"unexpected end of data"}));
    }
    at += static_cast<std::size_t>(length) + 12;
  }
}

TGsImage DecodePng(ByteSpan data, const std::string& source) {
  ProbePngFile(data, source);
  CheckPngChunksBeforeImage(data, source);
  PngState state;
  state.Data = data;
  TGsImage image;
  if (!DecodePngInto(state, image)) {
    // Raises the message with the dimensions, as the same limits have just failed in
    // DecodePngInto. Other failures go on to the library's own text.
    if (state.TooLarge) CheckDimensions(source, 16, "IHDR", state.Width, state.Height);
    FailAt(source, state.Pos, "PNG data", Format(SPictureDecodeError, {u"PNG", Utf8ToWide(state.Message)}));
  }
  return image;
}

TGsImage DecodeJpeg(ByteSpan data, const std::string& source) {
  ProbeJpegFile(data, source);
  JpegState state;
  state.Data = data;
  jpeg_decompress_struct cinfo;
  // An error during creation already leads to jpeg_destroy_decompress, which checks the memory
  // manager pointer. Cleared memory makes that pointer null instead of random.
  std::memset(&cinfo, 0, sizeof cinfo);
  TGsImage image;
  if (!DecodeJpegInto(state, cinfo, image)) {
    if (state.TooLarge) CheckDimensions(source, 0, "SOF", state.Width, state.Height);
    if (state.TablesOnly) FailAt(source, 0, "SOF", LoadResString(SPictureNoImage));
    if (state.Error.TooManyScans) {
      FailAt(source, 0, "JPEG scans",
             Format(SPictureTooManyScans, {static_cast<unsigned>(picture_limits::kMaxJpegScans)}));
    }
    FailAt(source, 0, "JPEG data", Format(SPictureDecodeError, {u"JPEG", Utf8ToWide(state.Error.Message)}));
  }
  return image;
}

TGsImage DecodeGif(ByteSpan data, const std::string& source) {
  // Checks the signature and keeps the screen size, which the frame is later fitted into.
  const TImageInfo screen = ProbeGifFile(data, source);
  GifSource input{data, 0};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(GifLibrary().DGifOpen(&input, GsGifRead, &error));
  if (!gif) FailGif(source, input, "GIF header", error);

  // No pixel has the index -1, so nothing is transparent until a graphics control extension says
  // so.
  int transparent = -1;
  // Walks the records up to the first image and returns it; later frames of an animation are not
  // decoded.
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (GifLibrary().DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
      FailGif(source, input, "GIF record", gif->Error);
    if (record == TERMINATE_RECORD_TYPE) FailAt(source, input.Pos, "GIF image", LoadResString(SPictureNoImage));
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (GifLibrary().DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
        FailGif(source, input, "GIF extension", gif->Error);
      // Byte 0 is the block's length, so at least 4 is needed for block[4] to exist. Bit 0 of the
      // flags says whether that byte names a transparent index; if it is clear, an earlier index
      // is cancelled.
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        transparent = (block[1] & 1) ? block[4] : -1;
      }
      // The remaining sub-blocks have to be read to the end, or the next record would be looked
      // for in the middle of this extension.
      while (block != nullptr) {
        if (GifLibrary().DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
          FailGif(source, input, "GIF extension", gif->Error);
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;

    if (GifLibrary().DGifGetImageDesc(gif.get()) == GIF_ERROR)
      FailGif(source, input, "GIF image descriptor", gif->Error);
    const GifImageDesc& desc = gif->Image;
    CheckDimensions(source, input.Pos, "GIF image descriptor", desc.Width, desc.Height);
    // The screen grows to hold a frame that reaches past it.
    const long long width = std::max<long long>(screen.Width, static_cast<long long>(desc.Left) + desc.Width);
    const long long height = std::max<long long>(screen.Height, static_cast<long long>(desc.Top) + desc.Height);
    // The enlarged screen is checked again, since a small frame placed far out can make it large.
    // A frame 6 wide at left 8 on a screen 10 wide gives a width of 14.
    CheckDimensions(source, 6, "logical screen descriptor", width, height);
    // A colour table of the frame itself takes precedence over the one of the whole file.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (map == nullptr || map->Colors == nullptr) FailAt(source, input.Pos, "GIF colour table", LoadResString(SPictureNoColorMap));

    TGsImage image;
    AllocateImage(image, static_cast<int>(width), static_cast<int>(height));
    std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
    auto putLine = [&](int row) {
      for (int x = 0; x < desc.Width; ++x) {
        const int index = line[static_cast<std::size_t>(x)];
        // Skipped pixels keep the transparent black from AllocateImage.
        if (index == transparent) continue;
        // Indexes past the table become black, the same rule as PaletteColor has for bitmaps.
        const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
        PutPixel(image, desc.Left + x, desc.Top + row, c.Red, c.Green, c.Blue, 255);
      }
    };
    if (desc.Interlace) {
      // Interlaced rows arrive in four passes. For a height of 10 these are rows 0 and 8, then 4,
      // then 2 and 6, then 1, 3, 5, 7 and 9.
      static constexpr int kStart[4] = {0, 4, 2, 1};
      static constexpr int kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass) {
        for (int row = kStart[pass]; row < desc.Height; row += kStep[pass]) {
          if (GifLibrary().DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR) {
            FailGif(source, input, "GIF image data", gif->Error);
          }
          putLine(row);
        }
      }
    } else {
      for (int row = 0; row < desc.Height; ++row) {
        if (GifLibrary().DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR) {
          FailGif(source, input, "GIF image data", gif->Error);
        }
        putLine(row);
      }
    }
    return image;
  }
}

TGsImage DecodeImage(TImageFormat format, ByteSpan data, const std::string& source) {
  switch (format) {
    case TImageFormat::Bmp: return DecodeBmp(data, source);
    case TImageFormat::Icon: return DecodeIcon(data, source);
    case TImageFormat::Png: return DecodePng(data, source);
    case TImageFormat::Gif: return DecodeGif(data, source);
    case TImageFormat::Jpeg: return DecodeJpeg(data, source);
    case TImageFormat::Unknown: break;
  }
  FailAt(source, 0, "picture", Format(SPictureBadSignature, {u"picture"}));
}

TGsImage DecodeImage(ByteSpan data, const std::string& source) {
  return DecodeImage(DetectImageFormat(data), data, source);
}

// Flattens the picture onto one background colour, as the pixels set here have no alpha. An empty
// image gives an empty bitmap.
TBitmap ImageToBitmap(const TGsImage& image, TColor background) {
  if (image.Empty()) return TBitmap();
  const TColor bg = ColorToRGB(background);
  const unsigned br = static_cast<unsigned>(RedOf(bg));
  const unsigned bgG = static_cast<unsigned>(GreenOf(bg));
  const unsigned bb = static_cast<unsigned>(BlueOf(bg));
  TBitmap bitmap(image.Width, image.Height, bg);
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      const std::uint8_t* p =
          image.Pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) + x) * 4u;
      const unsigned a = p[3];
      // Weights picture and background by alpha, with 127 added for rounding: c = 200, b = 100 and
      // a = 128 give (25600 + 12700 + 127) / 255 = 150. Alpha 255 returns c exactly and alpha 0
      // returns b.
      auto mix = [a](unsigned c, unsigned b) { return static_cast<int>((c * a + b * (255 - a) + 127) / 255); };
      bitmap.SetPixel(x, y, RGBColor(mix(p[0], br), mix(p[1], bgG), mix(p[2], bb)));
    }
  }
  return bitmap;
}

}  // namespace gs
