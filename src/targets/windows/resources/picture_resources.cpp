/*
 * Reads icon and cursor groups, finds out what an image says of its own size and depth, and brings
 * the two into agreement. ProcessResourceGroup drives the pass: it reads a group, asks the
 * callback for each entry's replacement image, lets UpdateGroupEntry refit the entries that got
 * one, and writes the group back. The functions share no state; the data they hand on is the group
 * itself and views of the image bytes.
 */
#include "targets/windows/resources/picture_resources.h"

#include <algorithm>

#include "platform/resource_string.h"
#include "targets/windows/resources/winres_strings.h"

namespace gs {

TWinResourceGroup TWinResourceGroup::Read(ByteReader& input, bool cursor) {
  TWinResourceGroup g;
  g.Cursor = cursor;
  g.Reserved = input.ReadU16LE("group header");
  g.Type = input.ReadU16LE("group header");
  std::uint16_t count = input.ReadU16LE("group header");
  // Both layouts take 14 bytes an entry: an icon has 4 single bytes and a cursor 2 words, followed
  // by the same 10 bytes. The count comes from the data, so it is checked before the loop relies
  // on it.
  input.CheckCount(count, 14, "group entries");
  for (std::uint16_t i = 0; i < count; ++i) {
    TWinGroupEntry e;
    if (cursor) {
      e.Width = input.ReadU16LE("group cursor entry");
      e.Height = input.ReadU16LE("group cursor entry");
    } else {
      e.Width = input.ReadU8("group icon entry");
      e.Height = input.ReadU8("group icon entry");
      e.ColorCount = input.ReadU8("group icon entry");
      e.Reserved = input.ReadU8("group icon entry");
    }
    e.Planes = input.ReadU16LE("group entry");
    e.BitCount = input.ReadU16LE("group entry");
    e.BytesInRes = input.ReadU32LE("group entry");
    e.Id = input.ReadU16LE("group entry");
    g.Entries.push_back(e);
  }
  return g;
}

// Mirrors Read field by field; the layout follows the Cursor flag, not Type. The count is taken
// from Entries, which must therefore stay within 65535.
void TWinResourceGroup::Write(ByteWriter& output) const {
  output.WriteU16LE(Reserved);
  output.WriteU16LE(Type);
  output.WriteU16LE(static_cast<std::uint16_t>(Entries.size()));
  for (const auto& e : Entries) {
    if (Cursor) {
      output.WriteU16LE(e.Width);
      output.WriteU16LE(e.Height);
    } else {
      // Only the low 8 bits are written, so an icon size must already be below 256 here.
      // UpdateGroupEntry sees to that by storing 0 for larger ones.
      output.WriteU8(static_cast<std::uint8_t>(e.Width));
      output.WriteU8(static_cast<std::uint8_t>(e.Height));
      output.WriteU8(e.ColorCount);
      output.WriteU8(e.Reserved);
    }
    output.WriteU16LE(e.Planes);
    output.WriteU16LE(e.BitCount);
    output.WriteU32LE(e.BytesInRes);
    output.WriteU16LE(e.Id);
  }
}

std::string TWinResourceGroup::Dump() const {
  std::string out = "group " + std::to_string(Type) + " count " + std::to_string(Entries.size()) + "\n";
  for (const auto& e : Entries) {
    out += "  image " + std::to_string(e.Id) + " " + std::to_string(e.Width) + "x" + std::to_string(e.Height);
    if (!Cursor) out += " colours " + std::to_string(e.ColorCount);
    out += " planes " + std::to_string(e.Planes) + " bits " + std::to_string(e.BitCount) + " bytes " +
           std::to_string(e.BytesInRes) + "\n";
  }
  return out;
}

TWinIconImageInfo IconImageInfo(ByteSpan iconData) {
  ByteReader r(iconData, "icon image");
  TWinIconImageInfo info;
  // The signature has to be tested before the bitmap header: read as a little-endian size, its
  // first four bytes give 0x474E5089, which would pass the check for at least 40.
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (iconData.size() >= 8 && std::equal(kPng, kPng + 8, iconData.begin())) {
    // The IHDR chunk comes first: length, "IHDR", width, height, depth, colour type.
    info.Png = true;
    info.Width = r.U32BEAt(16, "PNG IHDR");
    info.Height = r.U32BEAt(20, "PNG IHDR");
    std::uint8_t depth = r.U8At(24, "PNG IHDR");
    std::uint8_t colourType = r.U8At(25, "PNG IHDR");
    // Samples per pixel by colour type: 2 is RGB, 4 grey with alpha, 6 RGB with alpha, and the
    // rest have one. Depth 8 with type 6 gives 32 bits. Planes keeps its default of 1.
    int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    info.BitCount = static_cast<std::uint16_t>(depth * channels);
    return info;
  }
  // Data under 4 bytes counts as header size 0 and fails in the same way as a header too short for
  // the fields below.
  std::uint32_t headerSize = iconData.size() >= 4 ? r.U32LEAt(0, "BITMAPINFOHEADER") : 0;
  if (headerSize < 40) r.Fail(0, "icon image", LoadResString(SIconImageUnknown));
  std::int32_t width = static_cast<std::int32_t>(r.U32LEAt(4, "BITMAPINFOHEADER"));
  std::int32_t height = static_cast<std::int32_t>(r.U32LEAt(8, "BITMAPINFOHEADER"));
  // Widened to 64 bits before the sign is turned, because the smallest 32-bit value has no
  // positive counterpart in 32 bits.
  info.Width = static_cast<std::uint32_t>(width < 0 ? -static_cast<std::int64_t>(width) : width);
  // A negative height marks a top-down bitmap and counts by its size: 64 and -64 both give a
  // picture 32 pixels high.
  std::uint32_t both = static_cast<std::uint32_t>(height < 0 ? -static_cast<std::int64_t>(height) : height);
  info.Height = both / 2;  // colour bits above the mask
  info.Planes = r.U16LEAt(12, "BITMAPINFOHEADER");
  info.BitCount = r.U16LEAt(14, "BITMAPINFOHEADER");
  return info;
}

TWinCursorImage SplitCursorImage(ByteSpan data, const std::string& source) {
  ByteReader r(data, source);
  if (data.size() < 4) r.Fail(0, "cursor hot spot", LoadResString(SCursorImageTooShort));
  TWinCursorImage c;
  c.HotX = r.ReadU16LE("cursor hot spot");
  c.HotY = r.ReadU16LE("cursor hot spot");
  // Only a view, so the caller's data must outlive the result. Exactly 4 bytes are accepted and
  // leave it empty.
  c.IconData = data.subspan(4);
  return c;
}

std::vector<std::uint8_t> MakeCursorImage(std::uint16_t hotX, std::uint16_t hotY, ByteSpan iconData) {
  ByteWriter w;
  w.WriteU16LE(hotX);
  w.WriteU16LE(hotY);
  w.WriteBytes(iconData);
  return w.Take();
}

void UpdateGroupEntry(TWinGroupEntry& entry, bool cursor, ByteSpan imageData) {
  // Both calls that can reject the image come before the first assignment, so a bad image raises
  // with the entry unchanged.
  ByteSpan icon = cursor ? SplitCursorImage(imageData).IconData : imageData;
  TWinIconImageInfo info = IconImageInfo(icon);
  // The size covers the whole resource, for a cursor including the 4 bytes of its hot spot.
  entry.BytesInRes = static_cast<std::uint32_t>(imageData.size());
  entry.Planes = info.Planes;
  entry.BitCount = info.BitCount;
  if (cursor) {
    // Cursor groups count the height of colour bits and mask together.
    entry.Width = static_cast<std::uint16_t>(info.Width > 0xFFFF ? 0 : info.Width);
    std::uint64_t h = 2ull * info.Height;
    entry.Height = static_cast<std::uint16_t>(h > 0xFFFF ? 0 : h);
  } else {
    // 256 pixels and more are written as 0.
    entry.Width = static_cast<std::uint16_t>(info.Width >= 256 ? 0 : info.Width);
    entry.Height = static_cast<std::uint16_t>(info.Height >= 256 ? 0 : info.Height);
    // 1 plane of 4 bits gives 16 colours; from 8 bits on the count no longer fits a byte and is
    // stored as 0.
    unsigned bits = static_cast<unsigned>(info.Planes) * info.BitCount;
    entry.ColorCount = static_cast<std::uint8_t>(bits >= 1 && bits < 8 ? 1u << bits : 0u);
  }
}

void ProcessResourceGroup(ByteReader& input, bool cursor, ByteWriter& output, const TGroupImageData& image) {
  TWinResourceGroup group = TWinResourceGroup::Read(input, cursor);
  for (auto& entry : group.Entries) {
    // An empty callback is allowed and keeps every entry.
    std::optional<std::vector<std::uint8_t>> written = image ? image(entry.Id) : std::nullopt;
    if (written) UpdateGroupEntry(entry, cursor, *written);
  }
  // Written only after all entries are done, so an image that raises leaves nothing of the group
  // in the output.
  group.Write(output);
}

}  // namespace gs
