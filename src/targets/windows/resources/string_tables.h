// String-table resources (type 6): one resource per block of 16 strings,
// block B holding the identifiers (B - 1) * 16 to (B - 1) * 16 + 15. Each
// entry is a 16-bit count of UTF-16 units and the units, no terminator; a
// count of 0 is an empty slot. Also the reader every resource format of
// this folder starts from.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "platform/text_types.h"
#include "targets/windows/resources/resource_model.h"

namespace gs {

inline constexpr int kStringsPerBlock = 16;

// Identifier arithmetic of the blocks (block numbers start at 1).
constexpr std::uint32_t StringIdOf(std::uint16_t block, int index) {
  return (static_cast<std::uint32_t>(block) - 1) * kStringsPerBlock + static_cast<std::uint32_t>(index);
}
constexpr std::uint16_t StringBlockOf(std::uint32_t id) {
  return static_cast<std::uint16_t>(id / kStringsPerBlock + 1);
}
constexpr int StringIndexOf(std::uint32_t id) { return static_cast<int>(id % kStringsPerBlock); }

// A bounds-checked reader over the stream's resource data whose errors name
// the file and the offset in it.
ByteReader ResourceDataReader(TWinBinaryStream& stream);

// The block number of a string-table resource; raises when the resource is
// named or numbered 0, which no block can be.
std::uint16_t StringTableBlockNumber(const TWinBinaryStream& stream);

// One block as the file holds it: as many entries as there are (at most 16;
// a damaged or short block simply has fewer), empty text for an empty slot.
struct TWinStringTableBlock {
  std::uint16_t Block = 1;
  std::vector<WideString> Entries;

  std::uint32_t IdOf(int index) const { return StringIdOf(Block, index); }
  // Raises EFormatError when an entry runs past the data.
  static TWinStringTableBlock Read(ByteReader& input, std::uint16_t block);
  // Raises gs::Exception when an entry is longer than a count can say.
  void Write(ByteWriter& output) const;
  // One line per entry: "<id>\t<text as UTF-8>", empty slots as "<id>\t-".
  std::string Dump() const;
};

// Gives the text to write for a non-empty string met (its identifier and
// native text); the caller finds or creates the row on the way.
using TStringTableText = std::function<WideString(std::uint32_t id, const WideString& native)>;

// The build pass of one block: reads the entries, asks for the output text
// of every non-empty one and writes the block again. Empty slots stay empty.
void ProcessStringTable(ByteReader& input, std::uint16_t block, ByteWriter& output, const TStringTableText& text);
// The scan pass: reads the entries and tells each non-empty one (its
// identifier and text) to met; nothing is written.
void ScanStringTable(ByteReader& input, std::uint16_t block,
                     const std::function<void(std::uint32_t id, const WideString& native)>& met);

}  // namespace gs
