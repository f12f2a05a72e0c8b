// RGX pictures of AppForge (MobileVB) forms: four grey levels at two bits a
// pixel behind the 128-byte header of PCX, run-length encoded or raw. The
// graphic keeps the bytes it was loaded from and writes them back unchanged;
// pixels are decoded for display only. The encoder makes RGX files from
// pictures (for tools and tests); the graphic itself never re-encodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "foundation/picture.h"

namespace gs {

// The header as the file has it (little-endian, 128 bytes).
struct TRgxHeader {
  std::uint8_t Manufacturer = 0;
  std::uint8_t Version = 0;
  std::uint8_t Encoding = 0;  // 1: run-length encoded, else raw
  std::uint8_t BitsPerPixel = 0;
  std::uint16_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
  std::uint16_t HorzResolution = 0, VertResolution = 0;
  std::uint8_t Palette[48] = {};  // read, never used: the greys are fixed
  std::uint8_t Reserved = 0;
  std::uint8_t ColorPlanes = 0;
  std::uint16_t BytesPerLine = 0;
  std::uint16_t PaletteInfo = 0;
  std::uint16_t HorzScreenSize = 0, VertScreenSize = 0;

  // XMin and YMin are not subtracted: the picture spans from 0 to XMax, YMax.
  int Width() const { return XMax + 1; }
  int Height() const { return YMax + 1; }
};
inline constexpr std::size_t kRgxHeaderSize = 128;

// The colour of each 2-bit pixel value as 0xRRGGBB: white, light grey, dark
// grey, black.
inline constexpr std::uint32_t kRgxColors[4] = {0xFFFFFF, 0xAAAAAA, 0x555555, 0x000000};

// Reads the header at the reader's position. A picture of other than 2 bits
// per pixel raises EFormatError "TRgxImage supports only 2-bit RGX images";
// one larger than the picture limits raises too.
TRgxHeader ReadRgxHeader(ByteReader& reader);
// Decodes the picture that starts at the reader's position; the reader ends
// after the last pixel byte. Pixel data cut short raises EFormatError.
TGsImage DecodeRgx(ByteReader& reader);
TGsImage DecodeRgx(ByteSpan data, const std::string& source);

// The file of a picture: each pixel becomes the nearest of the four greys by
// its brightness (alpha is ignored). Rows are run-length encoded (runs never
// cross a row) or raw. Pictures of more than 65536 pixels a side raise
// Exception.
std::vector<std::uint8_t> EncodeRgx(const TGsImage& image, bool runLength = true);
// The nearest of the four 2-bit values for a colour 0xRRGGBBAA.
int NearestRgxValue(std::uint32_t rgba);

// Registered with the picture file formats under the extension "rgx".
class TRgxImage final : public TGraphic {
 public:
  TRgxImage() = default;
  std::string ClassName() const override { return "TRgxImage"; }
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TRgxImage>(*this); }
  TImageFormat Format() const override { return TImageFormat::Unknown; }

  // The source must be an RGX picture (EInvalidCast otherwise).
  void Assign(const TGraphic& source);
  // The clipboard holds no RGX format: both raise Exception.
  [[noreturn]] void LoadFromClipboardFormat() const;
  [[noreturn]] void SaveToClipboardFormat() const;

 protected:
  // Decodes the whole picture, so that a damaged one is refused on loading.
  TImageInfo Check(ByteSpan bytes, const std::string& source) const override;
  TGsImage Decode() const override;
};

// Fuzz entry point: the bytes as an RGX file, through the graphic and the
// decoder, and what decodes encoded and decoded again. Returns 0.
int FuzzRgx(const std::uint8_t* data, std::size_t size);

}  // namespace gs
