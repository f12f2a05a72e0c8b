// Builds a binary image in memory, the mirror of ByteReader. Sizes and
// offsets that are known only later are reserved first and patched when
// known. The finished bytes go to disk through the temp-and-rename path of
// the caller, never piecemeal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/text_types.h"

namespace gs {

class ByteWriter {
 public:
  ByteWriter() = default;

  std::size_t Size() const { return data_.size(); }
  const std::vector<std::uint8_t>& Data() const { return data_; }
  std::vector<std::uint8_t> Take() { return std::move(data_); }

  void WriteU8(std::uint8_t v) { data_.push_back(v); }
  void WriteU16LE(std::uint16_t v);
  void WriteU32LE(std::uint32_t v);
  void WriteU64LE(std::uint64_t v);
  void WriteU16BE(std::uint16_t v);
  void WriteU32BE(std::uint32_t v);
  void WriteU64BE(std::uint64_t v);
  void WriteBytes(std::span<const std::uint8_t> bytes);
  void WriteString(std::string_view bytes);
  void WriteZeros(std::size_t count) { data_.resize(data_.size() + count, 0); }
  // Characters, then one zero byte.
  void WriteZString(std::string_view text);
  void WriteWideLE(std::u16string_view text);
  // Units, then one zero unit.
  void WriteZWideLE(std::u16string_view text);
  // Pads with fill bytes up to a multiple of alignment (a power of two or any
  // positive number).
  void Align(std::size_t alignment, std::uint8_t fill = 0);

  // Places for values written later; each returns the offset to patch.
  std::size_t ReserveU16() { return Reserve(2); }
  std::size_t ReserveU32() { return Reserve(4); }
  std::size_t Reserve(std::size_t count);

  // Overwrite already written bytes; a patch outside them raises
  // gs::Exception, which is a fault of the writer, not of any input.
  void PatchU16LE(std::size_t offset, std::uint16_t v);
  void PatchU32LE(std::size_t offset, std::uint32_t v);
  void PatchU64LE(std::size_t offset, std::uint64_t v);
  void PatchBytes(std::size_t offset, std::span<const std::uint8_t> bytes);

 private:
  void CheckPatch(std::size_t offset, std::size_t count) const;

  std::vector<std::uint8_t> data_;
};

}  // namespace gs
