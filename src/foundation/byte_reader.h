// The one way to reach the bytes of a binary file: a bounds-checked cursor
// over memory it does not own. Every check is done in offset space
// (len > size - pos), never by forming a pointer past the data, and every
// failure raises EFormatError naming the file, the file offset and what was
// being read. Readers of PE images, form streams, Palm databases and
// .resources files all build on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/format_limits.h"
#include "platform/exception.h"
#include "platform/text_types.h"

namespace gs {

// A malformed binary input. Offset is counted from the start of the file,
// also when the failing read was made through a sub-reader.
class EFormatError : public Exception {
 public:
  EFormatError(std::string fileName, std::uint64_t offset, std::string item, const WideString& reason);

  const std::string& FileName() const { return fileName_; }
  std::uint64_t Offset() const { return offset_; }
  // What was being read, in the format's own terms ("IMAGE_NT_HEADERS").
  const std::string& Item() const { return item_; }

 private:
  std::string fileName_;
  std::uint64_t offset_;
  std::string item_;
};

using ByteSpan = std::span<const std::uint8_t>;

class ByteReader {
 public:
  ByteReader() = default;
  // source names the file in messages; baseOffset is where data starts in it.
  ByteReader(ByteSpan data, std::string source, std::uint64_t baseOffset = 0);

  std::size_t Size() const { return data_.size(); }
  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return data_.size() - pos_; }
  bool Eof() const { return pos_ >= data_.size(); }
  const std::string& Source() const { return source_; }
  std::uint64_t BaseOffset() const { return base_; }
  ByteSpan Data() const { return data_; }

  // Seek to a position within this reader; the end itself is allowed.
  void Seek(std::size_t pos, const char* what);
  void Skip(std::size_t count, const char* what);
  // True when count bytes are there at offset (no exception).
  bool HasBytesAt(std::size_t offset, std::size_t count) const {
    return offset <= data_.size() && count <= data_.size() - offset;
  }

  std::uint8_t ReadU8(const char* what);
  std::uint16_t ReadU16LE(const char* what);
  std::uint32_t ReadU32LE(const char* what);
  std::uint64_t ReadU64LE(const char* what);
  std::int16_t ReadI16LE(const char* what) { return static_cast<std::int16_t>(ReadU16LE(what)); }
  std::int32_t ReadI32LE(const char* what) { return static_cast<std::int32_t>(ReadU32LE(what)); }
  std::uint16_t ReadU16BE(const char* what);
  std::uint32_t ReadU32BE(const char* what);
  std::uint64_t ReadU64BE(const char* what);

  // Values at an absolute offset of this reader, position unchanged.
  std::uint8_t U8At(std::size_t offset, const char* what) const;
  std::uint16_t U16LEAt(std::size_t offset, const char* what) const;
  std::uint32_t U32LEAt(std::size_t offset, const char* what) const;
  std::uint16_t U16BEAt(std::size_t offset, const char* what) const;
  std::uint32_t U32BEAt(std::size_t offset, const char* what) const;

  // count bytes as a view into the data (valid while the data lives).
  ByteSpan ReadSpan(std::size_t count, const char* what);
  std::vector<std::uint8_t> ReadBytes(std::size_t count, const char* what);
  // Copies what is left up to count bytes; returns how many were copied.
  // For damaged-but-tolerated data whose missing tail reads as zero.
  std::size_t ReadAvailable(std::uint8_t* out, std::size_t count);

  // Zero-terminated strings; the terminator is consumed and not returned.
  std::string ReadZString(const char* what, std::size_t maxBytes = limits::kMaxStringBytes);
  WideString ReadZWideLE(const char* what, std::size_t maxUnits = limits::kMaxStringBytes / 2);
  // Counted strings.
  std::string ReadString(std::size_t bytes, const char* what);
  WideString ReadWideLE(std::size_t units, const char* what);

  // count elements of elementSize bytes each, read by readOne (which gets
  // this reader). The count is checked against the limit and against the
  // bytes left before anything is allocated.
  template <class T, class ReadOne>
  std::vector<T> ReadArray(std::size_t count, std::size_t elementSize, const char* what, ReadOne readOne,
                           std::size_t maxCount = limits::kMaxArrayCount) {
    CheckCount(count, elementSize, what, maxCount);
    std::vector<T> result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i) result.push_back(readOne(*this));
    return result;
  }
  // Raises unless count elements of elementSize bytes fit the limit and the
  // bytes left.
  void CheckCount(std::size_t count, std::size_t elementSize, const char* what,
                  std::size_t maxCount = limits::kMaxArrayCount) const;

  // A reader over [offset, offset + length) of this one, for a structure that
  // must not read outside its own extent. Offsets in its errors stay file
  // offsets.
  ByteReader Sub(std::size_t offset, std::size_t length, const char* what) const;
  // The same from offset to the end.
  ByteReader SubFrom(std::size_t offset, const char* what) const;

  [[noreturn]] void Fail(std::size_t offset, const char* what, const WideString& reason) const;

 private:
  void Need(std::size_t offset, std::size_t count, const char* what) const;

  ByteSpan data_;
  std::size_t pos_ = 0;
  std::string source_;
  std::uint64_t base_ = 0;
};

}  // namespace gs
