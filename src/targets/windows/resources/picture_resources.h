// The resource side of pictures: icon and cursor groups (types 14 and 12),
// whose entries name the image resources (types 3 and 1) that Windows picks
// from by size and colour depth, the hot spot in front of a cursor image,
// and what an image says about itself, so that a group entry can be written
// to match an image that replaced the original one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"

namespace gs {

// One entry of a group. Icon groups hold width, height, colour count and a
// reserved byte in 8 bits each; cursor groups hold width and height in 16
// bits (the height counted twice, colour bits and mask) and no colour count.
struct TWinGroupEntry {
  std::uint16_t Width = 0;
  std::uint16_t Height = 0;
  std::uint8_t ColorCount = 0;  // icons only
  std::uint8_t Reserved = 0;    // icons only
  std::uint16_t Planes = 0;
  std::uint16_t BitCount = 0;
  std::uint32_t BytesInRes = 0;
  std::uint16_t Id = 0;
  bool operator==(const TWinGroupEntry&) const = default;
};

struct TWinResourceGroup {
  bool Cursor = false;
  std::uint16_t Reserved = 0;
  std::uint16_t Type = 1;  // 1 icon, 2 cursor
  std::vector<TWinGroupEntry> Entries;

  // The 6-byte header and its 14-byte entries; raises EFormatError when the
  // entries run past the data.
  static TWinResourceGroup Read(ByteReader& input, bool cursor);
  void Write(ByteWriter& output) const;
  // "group <type> count <n>", then one line per entry.
  std::string Dump() const;
};

// What an icon image (a device-independent bitmap with its mask, or a PNG
// picture) says of itself.
struct TWinIconImageInfo {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;  // of the picture, the mask not counted
  std::uint16_t Planes = 1;
  std::uint16_t BitCount = 0;
  bool Png = false;
};
// Raises EFormatError when the data is neither.
TWinIconImageInfo IconImageInfo(ByteSpan iconData);

// A cursor image: the hot spot, then icon image data.
struct TWinCursorImage {
  std::uint16_t HotX = 0;
  std::uint16_t HotY = 0;
  ByteSpan IconData;  // a view into the resource data
};
// Raises EFormatError when the data cannot hold the hot spot.
TWinCursorImage SplitCursorImage(ByteSpan data, const std::string& source = {});
std::vector<std::uint8_t> MakeCursorImage(std::uint16_t hotX, std::uint16_t hotY, ByteSpan iconData);

// Rewrites an entry from the image resource data that is written for it
// (for a cursor, with its hot spot): size in bytes, dimensions, planes, bit
// count and, for icons, the colour count. The identifier stays.
void UpdateGroupEntry(TWinGroupEntry& entry, bool cursor, ByteSpan imageData);

// Gives, for the image an entry names, the data a build writes for it when
// that is not the original image; nothing keeps the entry as it is.
using TGroupImageData = std::function<std::optional<std::vector<std::uint8_t>>(std::uint16_t id)>;

// The pass of a group node: reads the group, asks for every entry's image
// (where the node makes the image's row) and writes the group again, every
// entry unchanged unless its image was replaced.
void ProcessResourceGroup(ByteReader& input, bool cursor, ByteWriter& output, const TGroupImageData& image);

}  // namespace gs
