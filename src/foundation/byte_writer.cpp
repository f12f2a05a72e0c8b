/*
 * Appends values to one growing byte vector, splitting integers by shifts so the result does not
 * depend on the machine's byte order. A later value is handled in two steps: Reserve adds zero
 * bytes and returns their offset, and a Patch method overwrites them through CheckPatch without
 * changing the size.
 */
#include "foundation/byte_writer.h"

#include <algorithm>

#include "foundation/byte_stream_strings.h"
#include "platform/exception.h"

namespace gs {

void ByteWriter::WriteU16LE(std::uint16_t v) {
  data_.push_back(static_cast<std::uint8_t>(v));
  data_.push_back(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::WriteU32LE(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) data_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::WriteU64LE(std::uint64_t v) {
  for (int i = 0; i < 8; ++i) data_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::WriteU16BE(std::uint16_t v) {
  data_.push_back(static_cast<std::uint8_t>(v >> 8));
  data_.push_back(static_cast<std::uint8_t>(v));
}

void ByteWriter::WriteU32BE(std::uint32_t v) {
  // Counts down so the highest byte goes out first: 0x12345678 is written as 12 34 56 78.
  for (int i = 3; i >= 0; --i) data_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::WriteU64BE(std::uint64_t v) {
  for (int i = 7; i >= 0; --i) data_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// bytes must not view this writer's own data, since growing the vector may move it.
void ByteWriter::WriteBytes(std::span<const std::uint8_t> bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }

void ByteWriter::WriteString(std::string_view bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }

void ByteWriter::WriteZString(std::string_view text) {
  WriteString(text);
  data_.push_back(0);
}

void ByteWriter::WriteWideLE(std::u16string_view text) {
  for (char16_t c : text) WriteU16LE(static_cast<std::uint16_t>(c));
}

void ByteWriter::WriteZWideLE(std::u16string_view text) {
  WriteWideLE(text);
  WriteU16LE(0);
}

// With 10 bytes and alignment 4, r is 2 and 2 fill bytes are added; a size already aligned gets
// none. The early return also keeps a 0 away from the modulo.
void ByteWriter::Align(std::size_t alignment, std::uint8_t fill) {
  if (alignment <= 1) return;
  std::size_t r = data_.size() % alignment;
  if (r != 0) data_.resize(data_.size() + (alignment - r), fill);
}

std::size_t ByteWriter::Reserve(std::size_t count) {
  std::size_t at = data_.size();
  WriteZeros(count);
  return at;
}

// Tests offset first so the subtraction cannot wrap. A patch may end exactly at the size but
// cannot extend the data.
void ByteWriter::CheckPatch(std::size_t offset, std::size_t count) const {
  if (offset > data_.size() || count > data_.size() - offset) {
    throw Exception(SByteWriterPatchRange, {count, offset, data_.size()});
  }
}

void ByteWriter::PatchU16LE(std::size_t offset, std::uint16_t v) {
  CheckPatch(offset, 2);
  data_[offset] = static_cast<std::uint8_t>(v);
  data_[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

void ByteWriter::PatchU32LE(std::size_t offset, std::uint32_t v) {
  CheckPatch(offset, 4);
  for (int i = 0; i < 4; ++i) data_[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void ByteWriter::PatchU64LE(std::size_t offset, std::uint64_t v) {
  CheckPatch(offset, 8);
  for (int i = 0; i < 8; ++i) data_[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void ByteWriter::PatchBytes(std::size_t offset, std::span<const std::uint8_t> bytes) {
  CheckPatch(offset, bytes.size());
  std::copy(bytes.begin(), bytes.end(), data_.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace gs
