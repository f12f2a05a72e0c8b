// Decoding of the picture formats the system shows (BMP and bitmap resource
// data, icons and cursors, PNG, GIF, JPEG) into one plain RGBA image, and the
// header checks the picture container makes when it takes a picture's bytes.
// Pictures themselves keep their file bytes; decoding is only for display.
// Every decoder treats its input as hostile: sizes, counts and offsets are
// checked before anything is allocated, and a damaged file raises
// EFormatError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"

namespace gs {

// Of the canvas interface (platform/canvas.h).
class TBitmap;
using TColor = std::int32_t;

namespace picture_limits {

// Decoded pixels of one picture (4 bytes each). Pictures in localized
// material - glyphs, icons, splash screens - are far smaller; 4096 x 4096
// still decodes, and the buffer stays at 64 MB.
inline constexpr std::uint64_t kMaxImagePixels = 1ull << 24;
// Either side of a picture. The formats allow up to 2^31; beyond this no
// picture is shown in a form, and row arithmetic stays far from overflow.
inline constexpr int kMaxImageSide = 32768;
// Scans of a progressive JPEG. Encoders write about ten; each scan costs a
// pass over the whole image, so a file with thousands of them would hang.
inline constexpr int kMaxJpegScans = 1000;
// What libpng may allocate for one ancillary chunk (text, ICC profile).
// Real chunks are a few KB; colour profiles stay below 1 MB.
inline constexpr std::size_t kMaxPngChunkBytes = 8u * 1024u * 1024u;
// Working memory libjpeg may use beyond the output rows (progressive
// coefficient buffers of the largest allowed picture).
inline constexpr long kMaxJpegWorkMemory = 512L * 1024L * 1024L;

}  // namespace picture_limits

// A decoded picture: 4 bytes per pixel (red, green, blue, alpha; alpha 0 is
// transparent), rows from top to bottom.
struct TGsImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;

  bool Empty() const { return Width <= 0 || Height <= 0; }
  // 0xRRGGBBAA of a pixel inside the image.
  std::uint32_t Rgba(int x, int y) const;
};

enum class TImageFormat : std::uint8_t { Unknown, Bmp, Icon, Png, Gif, Jpeg };

struct TImageInfo {
  TImageFormat Format = TImageFormat::Unknown;
  int Width = 0;
  int Height = 0;
};

// The format by its full magic number ("BM", the 8-byte PNG signature,
// "GIF87a"/"GIF89a", FF D8 FF, an icon or cursor directory); Unknown else.
TImageFormat DetectImageFormat(ByteSpan data);

// Checks the headers of a picture file of the given format and returns its
// size (an icon: its first image). Pixels are not decoded; a header that is
// damaged or cut off raises EFormatError naming source.
TImageInfo ProbeImage(TImageFormat format, ByteSpan data, const std::string& source);

// A bitmap file: file header, bitmap header (core, info, V4 or V5), masks,
// colour table, pixels in 1, 4, 8, 16, 24 or 32 bits, uncompressed, RLE4,
// RLE8 or with bit fields.
TGsImage DecodeBmp(ByteSpan data, const std::string& source);
// The same without file header: the data of a bitmap resource.
TGsImage DecodeDib(ByteSpan data, const std::string& source);
// An icon or cursor file. With a preferred size the image of that size is
// decoded when there is one, else the first; images may be bitmaps with
// their mask or embedded PNG files.
TGsImage DecodeIcon(ByteSpan data, const std::string& source, int preferredWidth = 0, int preferredHeight = 0);
TGsImage DecodePng(ByteSpan data, const std::string& source);
// The first image of a GIF file on its logical screen; pixels it does not
// cover and its transparent colour are transparent.
TGsImage DecodeGif(ByteSpan data, const std::string& source);
TGsImage DecodeJpeg(ByteSpan data, const std::string& source);
TGsImage DecodeImage(TImageFormat format, ByteSpan data, const std::string& source);
// Detects the format first; an unknown one raises EFormatError.
TGsImage DecodeImage(ByteSpan data, const std::string& source);

// The image as the canvas draws it: each pixel blended over the background
// colour (a system colour is resolved first).
TBitmap ImageToBitmap(const TGsImage& image, TColor background);

}  // namespace gs
