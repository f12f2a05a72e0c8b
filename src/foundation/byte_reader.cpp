/*
 * Implements the cursor on one span of bytes. The At methods take an offset and leave pos_ alone;
 * the Read methods consume bytes at pos_ and then advance it. Need is the shared range check and
 * Fail the one place that throws. Since pos_ moves only after a read has succeeded, a failed read
 * leaves the cursor where it was, and pos_ never exceeds the size, which lets Remaining subtract
 * without wrapping.
 */
#include "foundation/byte_reader.h"

#include <cstring>

#include "foundation/byte_stream_strings.h"
#include "platform/format.h"
#include "platform/unicode.h"

namespace gs {

EFormatError::EFormatError(std::string fileName, std::uint64_t offset, std::string item, const WideString& reason)
    : Exception(SFormatError, {fileName, static_cast<unsigned long long>(offset), item, reason}),
      fileName_(std::move(fileName)),
      offset_(offset),
      item_(std::move(item)) {}

ByteReader::ByteReader(ByteSpan data, std::string source, std::uint64_t baseOffset)
    : data_(data), source_(std::move(source)), base_(baseOffset) {}

void ByteReader::Fail(std::size_t offset, const char* what, const WideString& reason) const {
  throw EFormatError(source_, base_ + offset, what ? what : "", reason);
}

// The offset is tested first because size - offset would wrap for an offset past the end. With 10
// bytes, offset 8 and count 4 fail since only 2 are left; offset 10 with count 0 passes.
void ByteReader::Need(std::size_t offset, std::size_t count, const char* what) const {
  if (offset > data_.size()) {
    Fail(offset, what, Format(SFormatSeekPastEnd, {offset, data_.size()}));
  }
  if (count > data_.size() - offset) {
    Fail(offset, what, Format(SFormatPastEnd, {count, data_.size() - offset}));
  }
}

void ByteReader::Seek(std::size_t pos, const char* what) {
  if (pos > data_.size()) Fail(pos, what, Format(SFormatSeekPastEnd, {pos, data_.size()}));
  pos_ = pos;
}

void ByteReader::Skip(std::size_t count, const char* what) {
  Need(pos_, count, what);
  pos_ += count;
}

std::uint8_t ByteReader::U8At(std::size_t offset, const char* what) const {
  Need(offset, 1, what);
  return data_[offset];
}

std::uint16_t ByteReader::U16LEAt(std::size_t offset, const char* what) const {
  Need(offset, 2, what);
  return static_cast<std::uint16_t>(data_[offset] | (data_[offset + 1] << 8));
}

// Each byte is widened to 32 unsigned bits before the shift; as a promoted int, a top byte of 0x80
// or more would reach the sign bit.
std::uint32_t ByteReader::U32LEAt(std::size_t offset, const char* what) const {
  Need(offset, 4, what);
  return static_cast<std::uint32_t>(data_[offset]) | (static_cast<std::uint32_t>(data_[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(data_[offset + 2]) << 16) | (static_cast<std::uint32_t>(data_[offset + 3]) << 24);
}

std::uint16_t ByteReader::U16BEAt(std::size_t offset, const char* what) const {
  Need(offset, 2, what);
  return static_cast<std::uint16_t>((data_[offset] << 8) | data_[offset + 1]);
}

std::uint32_t ByteReader::U32BEAt(std::size_t offset, const char* what) const {
  Need(offset, 4, what);
  return (static_cast<std::uint32_t>(data_[offset]) << 24) | (static_cast<std::uint32_t>(data_[offset + 1]) << 16) |
         (static_cast<std::uint32_t>(data_[offset + 2]) << 8) | static_cast<std::uint32_t>(data_[offset + 3]);
}

std::uint8_t ByteReader::ReadU8(const char* what) {
  auto v = U8At(pos_, what);
  pos_ += 1;
  return v;
}

std::uint16_t ByteReader::ReadU16LE(const char* what) {
  auto v = U16LEAt(pos_, what);
  pos_ += 2;
  return v;
}

std::uint32_t ByteReader::ReadU32LE(const char* what) {
  auto v = U32LEAt(pos_, what);
  pos_ += 4;
  return v;
}

// Checks all 8 bytes before splitting into halves, so a short read is reported as 8 bytes at the
// start of the value, not as 4 bytes in its middle.
std::uint64_t ByteReader::ReadU64LE(const char* what) {
  Need(pos_, 8, what);
  std::uint64_t lo = U32LEAt(pos_, what);
  std::uint64_t hi = U32LEAt(pos_ + 4, what);
  pos_ += 8;
  return lo | (hi << 32);
}

std::uint16_t ByteReader::ReadU16BE(const char* what) {
  auto v = U16BEAt(pos_, what);
  pos_ += 2;
  return v;
}

std::uint32_t ByteReader::ReadU32BE(const char* what) {
  auto v = U32BEAt(pos_, what);
  pos_ += 4;
  return v;
}

std::uint64_t ByteReader::ReadU64BE(const char* what) {
  Need(pos_, 8, what);
  std::uint64_t hi = U32BEAt(pos_, what);
  std::uint64_t lo = U32BEAt(pos_ + 4, what);
  pos_ += 8;
  return lo | (hi << 32);
}

ByteSpan ByteReader::ReadSpan(std::size_t count, const char* what) {
  Need(pos_, count, what);
  ByteSpan s = data_.subspan(pos_, count);
  pos_ += count;
  return s;
}

std::vector<std::uint8_t> ByteReader::ReadBytes(std::size_t count, const char* what) {
  ByteSpan s = ReadSpan(count, what);
  return {s.begin(), s.end()};
}

// The memcpy is skipped for n = 0, when the data may be empty and its pointer null. Bytes of out
// past n are left untouched, so a caller who wants zeros there must clear the buffer first.
std::size_t ByteReader::ReadAvailable(std::uint8_t* out, std::size_t count) {
  std::size_t n = count < Remaining() ? count : Remaining();
  if (n > 0) std::memcpy(out, data_.data() + pos_, n);
  pos_ += n;
  return n;
}

// Failures name the start of the string, not the byte where the scan stopped. The terminator is
// tested before the limit, so with maxBytes 3 the text "abc" passes and a fourth character fails.
std::string ByteReader::ReadZString(const char* what, std::size_t maxBytes) {
  const std::size_t start = pos_;
  std::size_t i = start;
  while (true) {
    if (i >= data_.size()) Fail(start, what, LoadResString(SFormatNoTerminator));
    if (data_[i] == 0) break;
    if (i - start >= maxBytes) Fail(start, what, Format(SFormatStringTooLong, {maxBytes}));
    ++i;
  }
  std::string s(reinterpret_cast<const char*>(data_.data() + start), i - start);
  pos_ = i + 1;
  return s;
}

WideString ByteReader::ReadZWideLE(const char* what, std::size_t maxUnits) {
  const std::size_t start = pos_;
  WideString s;
  std::size_t i = start;
  while (true) {
    // i grows by 2 only after this check, so it never passes the size and the subtraction cannot
    // wrap; a single odd byte at the end counts as no terminator.
    if (2 > data_.size() - i) Fail(start, what, LoadResString(SFormatNoTerminator));
    char16_t c = static_cast<char16_t>(data_[i] | (data_[i + 1] << 8));
    i += 2;
    if (c == 0) break;
    if (s.size() >= maxUnits) Fail(start, what, Format(SFormatStringTooLong, {maxUnits * 2}));
    s.push_back(c);
  }
  pos_ = i;
  return s;
}

std::string ByteReader::ReadString(std::size_t bytes, const char* what) {
  if (bytes > limits::kMaxStringBytes) Fail(pos_, what, Format(SFormatStringTooLong, {limits::kMaxStringBytes}));
  ByteSpan s = ReadSpan(bytes, what);
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

WideString ByteReader::ReadWideLE(std::size_t units, const char* what) {
  // Comparing with half the byte limit keeps units * 2 from overflowing below.
  if (units > limits::kMaxStringBytes / 2) Fail(pos_, what, Format(SFormatStringTooLong, {limits::kMaxStringBytes}));
  ByteSpan s = ReadSpan(units * 2, what);
  WideString w(units, u'\0');
  for (std::size_t i = 0; i < units; ++i) w[i] = static_cast<char16_t>(s[2 * i] | (s[2 * i + 1] << 8));
  return w;
}

// Divides the bytes left instead of multiplying the count: with 10 left and elements of 4 bytes,
// 10 / 4 = 2, so a count of 3 fails. An elementSize of 0 leaves just the limit to check.
void ByteReader::CheckCount(std::size_t count, std::size_t elementSize, const char* what, std::size_t maxCount) const {
  if (count > maxCount) Fail(pos_, what, Format(SFormatCountTooLarge, {count, maxCount}));
  // count <= maxCount keeps the product far from overflowing a 64-bit size.
  if (elementSize != 0 && count > Remaining() / elementSize) {
    Fail(pos_, what, Format(SFormatPastEnd, {count * elementSize, Remaining()}));
  }
}

// The new reader starts at position 0 and shares the bytes without copying. Base offsets add up
// through nesting: base 100 and offset 20 give base 120, so a failure at its offset 4 reports 124.
ByteReader ByteReader::Sub(std::size_t offset, std::size_t length, const char* what) const {
  Need(offset, length, what);
  return ByteReader(data_.subspan(offset, length), source_, base_ + offset);
}

ByteReader ByteReader::SubFrom(std::size_t offset, const char* what) const {
  Need(offset, 0, what);
  return ByteReader(data_.subspan(offset), source_, base_ + offset);
}

}  // namespace gs
