/*
 * Exercises ByteReader over small arrays: both byte orders, peeking, sub-readers, strings, counted
 * arrays and tolerant reads. The position advances on a successful read and stays put on a failed
 * one. Errors carry the file name, the offset in the whole file and the item being read, and the
 * tests compare these too. Several cases use sizes near the top of the range, where a plain sum or
 * product would wrap and pass a bounds check.
 */
#include "foundation/byte_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace gs {
namespace {

std::vector<std::uint8_t> ReaderBytes(std::initializer_list<int> v) {
  std::vector<std::uint8_t> out;
  for (int b : v) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

TEST(ByteReaderTest, ReadsBothByteOrders) {
  auto data = ReaderBytes({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
  ByteReader le(data, "f.bin");
  EXPECT_EQ(le.ReadU16LE("a"), 0x0201);
  EXPECT_EQ(le.ReadU16LE("b"), 0x0403);
  EXPECT_EQ(le.ReadU32LE("c"), 0x08070605u);
  EXPECT_TRUE(le.Eof());

  ByteReader be(data, "f.bin");
  EXPECT_EQ(be.ReadU32BE("a"), 0x01020304u);
  EXPECT_EQ(be.ReadU16BE("b"), 0x0506);
  // The first two reads consumed six bytes, so the position must return to 0 before eight can be
  // read.
  be.Seek(0, "seek");
  EXPECT_EQ(be.ReadU64BE("c"), 0x0102030405060708ull);
  be.Seek(0, "seek");
  EXPECT_EQ(be.ReadU64LE("d"), 0x0807060504030201ull);
  EXPECT_EQ(be.U16LEAt(6, "at"), 0x0807);
  EXPECT_EQ(be.Position(), 8u);  // peeking does not move
}

TEST(ByteReaderTest, ShortReadsRaiseWithFileOffsetAndItem) {
  auto data = ReaderBytes({1, 2, 3});
  ByteReader r(data, "prog.exe");
  // Leaves one of three bytes, so the four-byte read fails at offset 2.
  r.Skip(2, "skip");
  try {
    r.ReadU32LE("IMAGE_FILE_HEADER");
    FAIL() << "no exception";
  } catch (const EFormatError& e) {
    EXPECT_EQ(e.FileName(), "prog.exe");
    EXPECT_EQ(e.Offset(), 2u);
    EXPECT_EQ(e.Item(), "IMAGE_FILE_HEADER");
    EXPECT_EQ(e.Message(),
              u"Malformed file \"prog.exe\" at offset 2 (reading IMAGE_FILE_HEADER): 4 bytes needed, only 1 left");
  }
  EXPECT_EQ(r.Position(), 2u);  // a failed read leaves the position alone
}

TEST(ByteReaderTest, OffsetsNearTheTopOfTheRangeDoNotWrap) {
  auto data = ReaderBytes({1, 2, 3, 4});
  ByteReader r(data, "f");
  const std::size_t huge = std::numeric_limits<std::size_t>::max();
  // (max - 1) + 4 wraps to 2, which would look like a place inside the four bytes.
  EXPECT_THROW(r.U32LEAt(huge - 1, "x"), EFormatError);
  // Here 2 + max wraps to 1, and in the next line max + 1 wraps to 0.
  EXPECT_THROW(r.Sub(2, huge, "x"), EFormatError);
  EXPECT_THROW(r.Sub(huge, 1, "x"), EFormatError);
  EXPECT_THROW(r.Skip(huge, "x"), EFormatError);
  EXPECT_THROW(r.Seek(5, "x"), EFormatError);
  EXPECT_FALSE(r.HasBytesAt(huge, 2));
  // An empty range at the very end is allowed.
  EXPECT_TRUE(r.HasBytesAt(4, 0));
  r.Seek(4, "end");  // the end itself is a valid position
  EXPECT_TRUE(r.Eof());
}

TEST(ByteReaderTest, SubReaderIsConfinedAndReportsFileOffsets) {
  auto data = ReaderBytes({0, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE});
  ByteReader r(data, "f");
  ByteReader sub = r.Sub(4, 3, "block");
  EXPECT_EQ(sub.Size(), 3u);
  EXPECT_EQ(sub.BaseOffset(), 4u);
  EXPECT_EQ(sub.ReadU16LE("v"), 0xBBAA);
  try {
    sub.ReadU16LE("tail");  // 0xDD lies outside the block
    FAIL();
  } catch (const EFormatError& e) {
    // Base 4 plus the sub-reader's own position 2 gives file offset 6.
    EXPECT_EQ(e.Offset(), 6u);
  }
  // The start counts from the beginning of the sub-reader, not from its position, which is 2 by
  // now. Bases add up: 4 + 1 = 5.
  ByteReader nested = sub.Sub(1, 2, "inner");
  EXPECT_EQ(nested.BaseOffset(), 5u);
  EXPECT_EQ(nested.ReadU16LE("v"), 0xCCBB);
}

TEST(ByteReaderTest, ZeroTerminatedStrings) {
  struct Case {
    std::vector<std::uint8_t> data;
    bool wide;
    // Limit in characters, or UTF-16 units for wide strings, not counting the terminator.
    std::size_t max;
    bool ok;
    std::string narrow;
    WideString widestr;
    // Position just past the terminator; not looked at when ok is false.
    std::size_t endPos;
  };
  const Case cases[] = {
      {ReaderBytes({'a', 'b', 0, 'c'}), false, 100, true, "ab", u"", 3},
      {ReaderBytes({0}), false, 100, true, "", u"", 1},
      {ReaderBytes({'a', 'b'}), false, 100, false, "", u"", 0},      // no terminator
      {ReaderBytes({'a', 'b', 'c', 0}), false, 2, false, "", u"", 0},  // over the limit
      {ReaderBytes({'a', 'b', 0}), false, 2, true, "ab", u"", 3},      // exactly the limit
      {ReaderBytes({'h', 0, 'i', 0, 0, 0, 'x'}), true, 100, true, "", u"hi", 6},
      {ReaderBytes({'h', 0, 'i', 0, 0}), true, 100, false, "", u"", 0},  // odd tail, no terminator unit
      {ReaderBytes({'h', 0, 'i', 0, 'j', 0, 0, 0}), true, 2, false, "", u"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case with " << c.data.size() << " bytes, wide " << c.wide);
    ByteReader r(c.data, "s");
    if (!c.ok) {
      // Both branches are cast to void because the two calls return different string types, which
      // the conditional operator could not combine.
      EXPECT_THROW(c.wide ? (void)r.ReadZWideLE("name", c.max) : (void)r.ReadZString("name", c.max), EFormatError);
      continue;
    }
    if (c.wide) {
      EXPECT_EQ(r.ReadZWideLE("name", c.max), c.widestr);
    } else {
      EXPECT_EQ(r.ReadZString("name", c.max), c.narrow);
    }
    EXPECT_EQ(r.Position(), c.endPos);
  }
}

TEST(ByteReaderTest, ArrayCountIsCheckedBeforeAllocating) {
  auto data = ReaderBytes({1, 0, 2, 0, 3, 0});
  ByteReader r(data, "f");
  auto words = r.ReadArray<std::uint16_t>(3, 2, "words", [](ByteReader& br) { return br.ReadU16LE("w"); });
  EXPECT_EQ(words, (std::vector<std::uint16_t>{1, 2, 3}));

  ByteReader r2(data, "f");
  // A count that would need far more bytes than the file has fails at once,
  // also when count * size overflows.
  EXPECT_THROW(r2.ReadArray<int>(4, 2, "words", [](ByteReader&) { return 0; }), EFormatError);
  // max / 2 + 1 is half the range of size_t, so times 4 it wraps to 0 and would seem to fit any
  // file.
  EXPECT_THROW(r2.CheckCount(std::numeric_limits<std::size_t>::max() / 2 + 1, 4, "x"), EFormatError);
  // With an element size of 0 the file length cannot bound the count, so the explicit limit of 5
  // has to reject 10.
  EXPECT_THROW(r2.CheckCount(10, 0, "x", 5), EFormatError);
  EXPECT_NO_THROW(r2.CheckCount(3, 2, "x"));
}

TEST(ByteReaderTest, CountedStringsAndTolerantReads) {
  auto data = ReaderBytes({'A', 0, 'B', 0, 'x', 'y'});
  ByteReader r(data, "f");
  // The count is in UTF-16 units: 2 units take 4 bytes, which leaves x and y for the next read.
  EXPECT_EQ(r.ReadWideLE(2, "w"), u"AB");
  EXPECT_EQ(r.ReadString(2, "s"), "xy");
  EXPECT_THROW(r.ReadString(1, "s"), EFormatError);

  ByteReader t(data, "f");
  t.Skip(4, "skip");
  // Filled with 9 so that bytes beyond the two available ones can be seen to stay untouched.
  std::uint8_t buf[4] = {9, 9, 9, 9};
  EXPECT_EQ(t.ReadAvailable(buf, 4), 2u);
  EXPECT_EQ(buf[0], 'x');
  EXPECT_EQ(buf[1], 'y');
  EXPECT_EQ(buf[2], 9);
  EXPECT_EQ(t.ReadAvailable(buf, 4), 0u);
}

}  // namespace
}  // namespace gs
