/*
 * Walks the bitmaps of a family resource, hands each as a picture to the item handler and, when
 * writing, stores the handler's picture in the same size and depth. ReadBitmapFamily checks a
 * header, expands the data with PalmDecompress and turns it into RGBA with DecodePalmPixels; the
 * way back runs through EncodePalmPixels and PalmCompress. New data may differ in length, so the
 * walk rebuilds block.Data and corrects the distance to the next bitmap before it moves on. The
 * pixel functions rely on the header checks, which therefore come first.
 */
#include "targets/other/palm/palm_bitmaps.h"

#include <algorithm>
#include <map>

#include "foundation/byte_stream_strings.h"
#include "foundation/debug_log.h"
#include "foundation/picture.h"
#include "formmodel/graph/image_list.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/other/palm/palm_prc.h"
#include "targets/other/palm/palm_strings.h"
#include "targets/other/palm/palm_types.h"

namespace gs {

namespace {

// Red is in the top byte and alpha in the lowest, the order EncodePalmPixels takes apart with &
// 0xFF and >> 8.
constexpr std::uint32_t kPalmWhite = 0xFFFFFFFFu;  // RGBA

// Rounds up to a multiple of 4: 5 becomes 8, while 8 stays 8.
std::size_t PalmRoundUp4(std::size_t value) { return (value + 3) & ~std::size_t{3}; }

// With these depths a pixel never straddles two bytes, which the single-byte shifts in
// DecodePalmPixels and EncodePalmPixels depend on.
bool PalmIsSupportedDepth(int pixelSize) {
  return pixelSize == 1 || pixelSize == 2 || pixelSize == 4 || pixelSize == 8;
}

// Stores only the bytes that differ from the row above. A flag byte leads each group of up to 8
// bytes, its top bit standing for the first of them: row 1 2 3 under 1 9 3 gives flags 0x40 and
// the single byte 2. A null above stores the whole row.
void PalmCompressScanLine(const std::uint8_t* row, const std::uint8_t* above, std::size_t rowBytes,
                          std::vector<std::uint8_t>& out) {
  for (std::size_t c = 0; c < rowBytes; c += 8) {
    const std::size_t group = std::min<std::size_t>(8, rowBytes - c);
    // The flag byte is reserved now and filled in after the group. An index is kept, since
    // push_back may move the buffer and a pointer would dangle.
    const std::size_t flagAt = out.size();
    out.push_back(0);
    std::uint8_t flags = 0;
    for (std::size_t b = 0; b < group; ++b) {
      if (above && row[c + b] == above[c + b]) continue;
      flags |= static_cast<std::uint8_t>(0x80u >> b);
      out.push_back(row[c + b]);
    }
    out[flagAt] = flags;
  }
}

// Writes pairs of count and value. The count must fit one byte, so a run stops at 255: 300 equal
// bytes become 255 and 45, each followed by the value.
void PalmCompressRunLength(const std::uint8_t* row, std::size_t rowBytes, std::vector<std::uint8_t>& out) {
  for (std::size_t i = 0; i < rowBytes;) {
    std::size_t run = 1;
    while (i + run < rowBytes && run < 255 && row[i + run] == row[i]) ++run;
    out.push_back(static_cast<std::uint8_t>(run));
    out.push_back(row[i]);
    i += run;
  }
}

// Two or more equal bytes become a header of 1 - n and the value; other bytes become a header of n
// - 1 and the bytes themselves. For example 5 5 5 7 8 gives FE 05 01 07 08.
void PalmCompressPackBits(const std::uint8_t* row, std::size_t rowBytes, std::vector<std::uint8_t>& out) {
  std::size_t i = 0;
  while (i < rowBytes) {
    if (i + 1 < rowBytes && row[i] == row[i + 1]) {
      std::size_t run = 2;
      while (i + run < rowBytes && row[i + run] == row[i]) ++run;
      // Packets of at most 128; a single byte left over goes as a literal.
      while (run >= 2) {
        // A full packet has the header 1 - 128 = -127, so -128, which PalmDecompress skips as
        // carrying no data, is never written.
        const std::size_t take = std::min<std::size_t>(run, 128);
        out.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(1 - static_cast<int>(take))));
        out.push_back(row[i]);
        i += take;
        run -= take;
      }
      // A run of 129 ends up here: 128 bytes went into one packet, and the last one is written as
      // a literal of length 1 (header 0).
      if (run == 1) {
        out.push_back(0);
        out.push_back(row[i]);
        ++i;
      }
      continue;
    }
    // The literal ends before the first pair of equal bytes, so that the pair starts a run of its
    // own. Byte i is already known to differ from its successor, hence the start at i + 1.
    std::size_t end = i + 1;
    while (end < rowBytes && !(end + 1 < rowBytes && row[end] == row[end + 1])) ++end;
    while (i < end) {
      const std::size_t take = std::min<std::size_t>(end - i, 128);
      out.push_back(static_cast<std::uint8_t>(take - 1));
      out.insert(out.end(), row + i, row + i + take);
      i += take;
    }
  }
}

}  // namespace

// The loops are driven by the size of the output, not of the input, so data that ends early fails
// in the reader's own reads. The result holds exactly rowBytes * height bytes.
std::vector<std::uint8_t> PalmDecompress(ByteReader data, TPalmCompression scheme, std::size_t rowBytes,
                                         std::size_t height) {
  const std::size_t total = rowBytes * height;
  std::vector<std::uint8_t> out;
  out.reserve(total);
  switch (scheme) {
    case pcScanLine:
      for (std::size_t r = 0; r < height; ++r) {
        // Start of the row in the output; the row above lies rowBytes before it, already expanded.
        const std::size_t rowStart = out.size();
        for (std::size_t c = 0; c < rowBytes; c += 8) {
          const std::uint8_t flags = data.ReadU8("scan-line flags");
          // The last group of a row may be short: with rowBytes 10 the second flag byte covers 2
          // bytes and its lower six bits are ignored.
          const std::size_t group = std::min<std::size_t>(8, rowBytes - c);
          for (std::size_t b = 0; b < group; ++b) {
            if (flags & (0x80u >> b))
              out.push_back(data.ReadU8("scan-line data"));
            else
              // The first row has no row above: its unflagged bytes read as 0.
              out.push_back(r == 0 ? std::uint8_t{0} : out[rowStart - rowBytes + c + b]);
          }
        }
      }
      break;
    case pcRunLength:
      while (out.size() < total) {
        const std::size_t count = data.ReadU8("run length");
        const std::uint8_t value = data.ReadU8("run value");
        // Runs are clipped to what is left of the whole bitmap, not of the row, so a run may
        // continue into the next row. A count of 0 adds nothing but still consumes its two bytes,
        // so the loop cannot stall.
        out.insert(out.end(), std::min(count, total - out.size()), value);
      }
      break;
    case pcPackBits:
      while (out.size() < total) {
        // The sign chooses the packet: 0 to 127 means 1 to 128 literal bytes, -1 to -127 means a
        // run of 2 to 128, and -128 is passed over.
        const auto header = static_cast<std::int8_t>(data.ReadU8("PackBits header"));
        if (header >= 0) {
          const std::size_t count = static_cast<std::size_t>(header) + 1;
          // The literal is read in full even when only part of it still fits, so the reader stands
          // behind the packet either way.
          const ByteSpan literal = data.ReadSpan(count, "PackBits literal");
          out.insert(out.end(), literal.begin(), literal.begin() + static_cast<std::ptrdiff_t>(
                                                                      std::min(count, total - out.size())));
        } else if (header != -128) {
          const std::size_t count = static_cast<std::size_t>(1 - header);
          const std::uint8_t value = data.ReadU8("PackBits run");
          out.insert(out.end(), std::min(count, total - out.size()), value);
        }
      }
      break;
  }
  return out;
}

// Packets never cross a row end. Bytes after the last whole row are dropped, so raw should be a
// multiple of rowBytes long.
std::vector<std::uint8_t> PalmCompress(const std::vector<std::uint8_t>& raw, TPalmCompression scheme,
                                       std::size_t rowBytes) {
  std::vector<std::uint8_t> out;
  // Without this the division for the row count below would be by zero.
  if (rowBytes == 0) return out;
  // Run-length data may grow to twice the raw length; the buffer grows as needed.
  out.reserve(raw.size() + raw.size() / 8 + 16);
  const std::size_t rows = raw.size() / rowBytes;
  for (std::size_t r = 0; r < rows; ++r) {
    const std::uint8_t* row = raw.data() + r * rowBytes;
    switch (scheme) {
      // The comparison row comes from the uncompressed input, the same bytes PalmDecompress has
      // rebuilt by the time it reaches this row.
      case pcScanLine: PalmCompressScanLine(row, r == 0 ? nullptr : row - rowBytes, rowBytes, out); break;
      case pcRunLength: PalmCompressRunLength(row, rowBytes, out); break;
      case pcPackBits: PalmCompressPackBits(row, rowBytes, out); break;
    }
  }
  return out;
}

// Needs a raw buffer of at least rowBytes * height bytes, rows wide enough for width pixels, and
// one of the supported depths; ReadBitmapFamily checks these before the call.
TGsImage DecodePalmPixels(ByteSpan raw, int width, int height, std::size_t rowBytes, int pixelSize) {
  TGsImage image;
  image.Width = width;
  image.Height = height;
  image.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  const unsigned mask = (1u << pixelSize) - 1;
  const auto& table = PalmColorTable();
  std::uint8_t* p = image.Pixels.data();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = raw.data() + static_cast<std::size_t>(y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(pixelSize);
      // The first pixel of a byte sits in its top bits. With 2 bits per pixel, x = 5 starts at bit
      // 10: byte 1, shifted right by 8 - 2 - 2 = 4.
      const unsigned value = (row[bit / 8] >> (8 - pixelSize - bit % 8)) & mask;
      if (pixelSize == 1) {
        const std::uint8_t shade = value ? 0x00 : 0xFF;
        p[0] = p[1] = p[2] = shade;
      } else {
        const TPalmRgb& rgb = table[value];
        p[0] = rgb[0];
        p[1] = rgb[1];
        p[2] = rgb[2];
      }
      // The result is opaque throughout, so a picture that goes back unchanged does not meet the
      // alpha test of EncodePalmPixels.
      p[3] = 0xFF;
      p += 4;
    }
  }
  return image;
}

// Width and height are those of the stored bitmap, not of the image: a larger image is cropped and
// a smaller one filled up with white at the right and bottom.
std::vector<std::uint8_t> EncodePalmPixels(const TGsImage& image, int width, int height, std::size_t rowBytes,
                                           int pixelSize) {
  // The buffer must start as zeros, because pixels are merged in with OR; filler bits at the end
  // of a row stay 0.
  std::vector<std::uint8_t> raw(rowBytes * static_cast<std::size_t>(height), 0);
  // Pictures use few colours: each is looked up once.
  std::map<std::uint32_t, unsigned> indexes;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = raw.data() + static_cast<std::size_t>(y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      std::uint32_t rgba = x < image.Width && y < image.Height ? image.Rgba(x, y) : kPalmWhite;
      // There is no transparency in the output: alpha below one half turns white, and anything
      // above keeps its colour at full strength.
      if ((rgba & 0xFF) < 0x80) rgba = kPalmWhite;
      const std::uint32_t rgb = rgba >> 8;
      unsigned value;
      if (pixelSize == 1) {
        value = rgb != 0xFFFFFFu ? 1 : 0;
      } else {
        auto it = indexes.find(rgb);
        if (it == indexes.end()) {
          const TColor color = RGBColor(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                                        static_cast<int>(rgb & 0xFF));
          // The search is limited to as many palette entries as the depth can index, 16 for 4
          // bits, so the value fits into its pixel.
          it = indexes.emplace(rgb, static_cast<unsigned>(FindPaletteIndex(1 << pixelSize, color))).first;
        }
        value = it->second;
      }
      const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(pixelSize);
      row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | value << (8 - pixelSize - bit % 8));
    }
  }
  return raw;
}

// The pixels pass through the bytes of a 24-bit BMP, because the graphic is filled by loading a
// file image. The picture takes over the graphic.
void PalmImageToPicture(const TGsImage& image, TGsPicture& picture) {
  auto graphic = std::make_unique<TBitmapGraphic>();
  graphic->LoadFromBytes(EncodeBmp24(image), "Palm bitmap");
  picture.SetGraphic(std::move(graphic));
}

// ---------------------------------------------------------------------------
// The family walk

void TPRC::ReadBitmapFamily(TRscBlock& block, TPRCResource& record, bool write) {
  std::size_t pos = 0;
  {
    const ByteReader reader = BlockReader(block);
    // Steps over leading 16-byte headers with a pixel size above 8 until one with a usable depth
    // is found. Position grows on each round, so PalmNeed ends the search at the end of the data.
    for (;;) {
      PalmNeed(reader, pos, 10, "bitmap header");
      if (reader.U8At(pos + 8, "bitmap pixel size") <= 8) break;
      pos += 16;
    }
    if (reader.U8At(pos + 9, "bitmap version") > 3) return;
  }
  for (;;) {
    // A reader is made anew on each round, since a rewritten bitmap replaces block.Data.
    const ByteReader reader = BlockReader(block);
    const unsigned version = reader.U8At(pos + 9, "bitmap version");
    if (version > 3) return;
    const std::size_t headerSize = version < 3 ? 16 : 24;
    PalmNeed(reader, pos, headerSize, "bitmap header");
    const int width = reader.U16BEAt(pos, "bitmap width");
    const int height = reader.U16BEAt(pos + 2, "bitmap height");
    const std::size_t rowBytes = reader.U16BEAt(pos + 4, "bitmap row bytes");
    const bool compressed = (reader.U16BEAt(pos + 6, "bitmap flags") & 0x8000) != 0;
    const int storedSize = reader.U8At(pos + 8, "bitmap pixel size");
    // Bitmaps of the first Palm OS version say 0 for their one bit.
    const int pixelSize = storedSize == 0 ? 1 : storedSize;
    // Distance from the start of this header to the next one, 0 for the last. Below version 3 it
    // is stored in 4-byte units, so 10 means 40 bytes; version 3 stores bytes.
    std::size_t next = version < 3 ? std::size_t{reader.U16BEAt(pos + 10, "bitmap next depth")} * 4
                                   : reader.U32BEAt(pos + 20, "bitmap next bitmap");
    // Below version 3 no scheme byte is read, and 0 selects pcScanLine.
    const unsigned schemeValue = version < 3 ? 0 : reader.U8At(pos + 13, "bitmap compression");
    if (!PalmIsSupportedDepth(pixelSize))
      reader.Fail(pos + 8, "bitmap pixel size", Format(SPalmBitmapDepth, {static_cast<unsigned>(pixelSize)}));
    if (compressed && schemeValue > 2)
      reader.Fail(pos + 13, "bitmap compression", Format(SPalmBitmapCompression, {schemeValue}));
    const std::size_t rawSize = rowBytes * static_cast<std::size_t>(height);
    if (width == 0 || height == 0 || rowBytes == 0)
      reader.Fail(pos, "bitmap header", LoadResString(SPalmBitmapEmpty));
    // A row must hold all its pixels: 10 pixels of 4 bits need 40 bits, so at least 5 bytes.
    // Otherwise decoding would read into the next row or past the buffer.
    if (rowBytes * 8 < static_cast<std::size_t>(width) * static_cast<std::size_t>(pixelSize))
      reader.Fail(pos + 4, "bitmap row bytes", Format(SPalmBitmapRowBytes, {rowBytes, static_cast<unsigned>(width)}));
    // Checked before anything is allocated, for the packed bytes and for the pixels, as 1-bit data
    // expands to far more pixels than bytes.
    if (rawSize > picture_limits::kMaxImagePixels ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > picture_limits::kMaxImagePixels)
      reader.Fail(pos, "bitmap header", Format(SFormatCountTooLarge, {rawSize, picture_limits::kMaxImagePixels}));

    const std::size_t dataStart = pos + headerSize;
    std::size_t fieldLength = 0;
    std::size_t payload = rawSize;
    if (compressed) {
      fieldLength = version < 3 ? 2 : 4;
      PalmNeed(reader, dataStart, fieldLength, "compressed size");
      const std::size_t stored =
          version < 3 ? std::size_t{reader.U16BEAt(dataStart, "compressed size")} : reader.U32BEAt(dataStart, "compressed size");
      // The stored size counts its own field, so a smaller value would wrap around in the
      // subtraction below. In version 3 a stored 50 leaves 46 bytes of data.
      if (stored < fieldLength)
        reader.Fail(dataStart, "compressed size", Format(SFormatPastEnd, {fieldLength, stored}));
      payload = stored - fieldLength;
    }
    PalmNeed(reader, dataStart + fieldLength, payload, "bitmap data");
    const ByteReader data = reader.Sub(dataStart + fieldLength, payload, "bitmap data");
    std::vector<std::uint8_t> raw =
        compressed ? PalmDecompress(data, static_cast<TPalmCompression>(schemeValue), rowBytes,
                                    static_cast<std::size_t>(height))
                   : std::vector<std::uint8_t>(data.Data().begin(), data.Data().end());
    // Lives for this round only, so the pointers to it in record and Current are cleared right
    // after the handler returns.
    TGsPicture picture;
    PalmImageToPicture(DecodePalmPixels(ByteSpan(raw), width, height, rowBytes, pixelSize), picture);

    const std::size_t oldLength = fieldLength + payload;
    // Data below version 3 is padded to whole 4-byte units, where the
    // resource holds the filler.
    std::size_t oldExtent = oldLength;
    bool padded = false;
    // Where there is no room for the filler, at the very end of the resource, the data is taken as
    // unpadded and is written back that way.
    if (version < 3 && PalmRoundUp4(oldLength) <= block.Data.size() - dataStart) {
      oldExtent = PalmRoundUp4(oldLength);
      padded = true;
    }

    record.Kind = PalmTypeText(block.Entry.Type);
    // The depth names the bitmap within its family, as in "1" or "8".
    record.Item = Utf8ToWide(std::to_string(pixelSize));
    record.Text.clear();
    record.Picture = &picture;
    Current = record;
    // Without a handler the answer is no, which ends the walk at the first bitmap.
    const bool allowed = OnItem ? OnItem(*this, record, write) : false;
    // The handler may have pointed the record at another picture, so the pointer is taken before
    // it is cleared.
    TGsPicture* shown = record.Picture;
    record.Picture = nullptr;
    Current.Picture = nullptr;
    if (!allowed) return;

    std::size_t extent = oldExtent;
    if (write && shown && shown->HasGraphic()) {
      // Size and depth stay as stored, so the header fields for them need no change and only
      // compressed data can alter its length.
      std::vector<std::uint8_t> pixels =
          EncodePalmPixels(shown->Graphic()->Image(), width, height, rowBytes, pixelSize);
      std::vector<std::uint8_t> encoded;
      if (compressed) {
        const std::vector<std::uint8_t> packed =
            PalmCompress(pixels, version < 3 ? pcScanLine : static_cast<TPalmCompression>(schemeValue), rowBytes);
        const std::size_t stored = packed.size() + fieldLength;
        // The size field below version 3 has 16 bits, and a longer result could not be recorded.
        if (version < 3 && stored > 0xFFFF)
          throw EPalmWriteError(Format(SPalmBitmapTooLarge, {Utf8ToWide(fileName_), static_cast<unsigned>(block.Entry.Id)}));
        if (version < 3) {
          encoded = {static_cast<std::uint8_t>(stored >> 8), static_cast<std::uint8_t>(stored)};
        } else {
          encoded = {static_cast<std::uint8_t>(stored >> 24), static_cast<std::uint8_t>(stored >> 16),
                     static_cast<std::uint8_t>(stored >> 8), static_cast<std::uint8_t>(stored)};
        }
        encoded.insert(encoded.end(), packed.begin(), packed.end());
      } else {
        encoded = std::move(pixels);
      }
      // Both are checked non-empty above; an empty one is a fault of this unit.
      if (oldLength == 0 || encoded.empty()) throw EAssertionFailed(WideString(u"Bitmap buffer failed (PalmPRC)"));
      // With padding both extents are multiples of 4, which makes the SizeDelta / 4 further down
      // exact.
      extent = padded ? PalmRoundUp4(encoded.size()) : encoded.size();
      encoded.resize(extent, 0);
      std::vector<std::uint8_t> rebuilt;
      rebuilt.reserve(block.Data.size() - oldExtent + extent);
      rebuilt.insert(rebuilt.end(), block.Data.begin(), block.Data.begin() + static_cast<std::ptrdiff_t>(dataStart));
      rebuilt.insert(rebuilt.end(), encoded.begin(), encoded.end());
      // The tail begins after the old extent, filler included, so that later bitmaps keep their
      // bytes and merely move.
      rebuilt.insert(rebuilt.end(), block.Data.begin() + static_cast<std::ptrdiff_t>(dataStart + oldExtent),
                     block.Data.end());
      block.Data = std::move(rebuilt);
      SizeDelta = static_cast<std::int32_t>(static_cast<std::int64_t>(extent) - static_cast<std::int64_t>(oldExtent));
      if (next != 0 && SizeDelta != 0) {
        if (version < 3) {
          // A next of 40 bytes with data grown by 8 gives 10 + 2 = 12 units. The field lies in
          // front of the changed data, so its position is unaffected.
          const std::int64_t units = static_cast<std::int64_t>(next / 4) + SizeDelta / 4;
          if (units <= 0 || units > 0xFFFF)
            throw EPalmWriteError(Format(SPalmBitmapTooLarge, {Utf8ToWide(fileName_), static_cast<unsigned>(block.Entry.Id)}));
          PutPalmU16(block.Data, pos + 10, static_cast<std::uint16_t>(units));
          next = static_cast<std::size_t>(units) * 4;
        } else {
          const std::int64_t bytes = static_cast<std::int64_t>(next) + SizeDelta;
          if (bytes <= 0 || bytes > 0xFFFFFFFFll)
            throw EPalmWriteError(Format(SPalmBitmapTooLarge, {Utf8ToWide(fileName_), static_cast<unsigned>(block.Entry.Id)}));
          PutPalmU32(block.Data, pos + 20, static_cast<std::uint32_t>(bytes));
          next = static_cast<std::size_t>(bytes);
        }
      }
      // The change has been worked into the chain and must not be counted again by later users of
      // SizeDelta.
      SizeDelta = 0;
    }
    if (next == 0) return;
    // The next bitmap lies behind this one's data: a chain that points back
    // into it would walk the same bytes again.
    if (next < headerSize + extent) {
      const ByteReader current = BlockReader(block);
      current.Fail(pos + (version < 3 ? 10 : 20), "bitmap next offset",
                   Format(SPalmBitmapOverlap, {next, headerSize + extent}));
    }
    pos += next;
    // Taken after the rebuild, so the check sees the current length of the data.
    const ByteReader after = BlockReader(block);
    PalmNeed(after, pos, 10, "bitmap header");
    // A header with a pixel size above 8 ends the walk here, whereas at the start of the family
    // such headers are skipped.
    if (after.U8At(pos + 8, "bitmap pixel size") > 8) return;
  }
}

}  // namespace gs
