// Palm OS bitmaps: the pixels of one bitmap of a family in 1, 2, 4 or 8
// bits with the system palette, and the three compression schemes of Palm
// OS (scan-line, run-length and PackBits). The family walk that hands each
// bitmap to the project side lives in TPRC (palm_bitmaps.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "foundation/image_decoders.h"

namespace gs {

class TGsPicture;

enum TPalmCompression : std::uint8_t { pcScanLine = 0, pcRunLength = 1, pcPackBits = 2 };

// Expands compressed data into height rows of rowBytes each. Data that ends
// early, or holds more than the rows take, raises EFormatError (offsets of
// the reader's file).
std::vector<std::uint8_t> PalmDecompress(ByteReader data, TPalmCompression scheme, std::size_t rowBytes,
                                         std::size_t height);
// Compresses rows of rowBytes each, one row at a time.
std::vector<std::uint8_t> PalmCompress(const std::vector<std::uint8_t>& raw, TPalmCompression scheme,
                                       std::size_t rowBytes);

// Rows of pixels packed from the most significant bit: a set 1-bit pixel is
// black, a clear one white; 2, 4 and 8 bits index the palette.
TGsImage DecodePalmPixels(ByteSpan raw, int width, int height, std::size_t rowBytes, int pixelSize);
// The mirror: 1 bit sets every pixel that is not pure white; more bits take
// the palette entry among the first 2^pixelSize equal to the colour, else
// the nearest. Pixels outside the image (and transparent ones) are white.
std::vector<std::uint8_t> EncodePalmPixels(const TGsImage& image, int width, int height, std::size_t rowBytes,
                                           int pixelSize);

// A picture of the decoded pixels (a bitmap file).
void PalmImageToPicture(const TGsImage& image, TGsPicture& picture);

}  // namespace gs
