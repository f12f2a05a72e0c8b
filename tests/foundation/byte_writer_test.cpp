/*
 * Writes values with ByteWriter and reads them back with ByteReader, then checks padding and later
 * patching. Fields must be read in the order and byte order they were written in, since the data
 * carries no description of itself.
 */
#include "foundation/byte_writer.h"

#include <gtest/gtest.h>

#include "foundation/byte_reader.h"

namespace gs {
namespace {

TEST(ByteWriterTest, MirrorsTheReader) {
  ByteWriter w;
  w.WriteU8(0x7F);
  w.WriteU16LE(0x1234);
  w.WriteU32LE(0xDEADBEEF);
  w.WriteU64LE(0x0102030405060708ull);
  w.WriteU16BE(0x1234);
  w.WriteU32BE(0xCAFEBABE);
  w.WriteZString("ab");
  w.WriteZWideLE(u"\u00E9x");
  ByteReader r(w.Data(), "mem");
  EXPECT_EQ(r.ReadU8("a"), 0x7F);
  EXPECT_EQ(r.ReadU16LE("b"), 0x1234);
  EXPECT_EQ(r.ReadU32LE("c"), 0xDEADBEEFu);
  EXPECT_EQ(r.ReadU64LE("d"), 0x0102030405060708ull);
  EXPECT_EQ(r.ReadU16BE("e"), 0x1234);
  EXPECT_EQ(r.ReadU32BE("f"), 0xCAFEBABEu);
  EXPECT_EQ(r.ReadZString("g"), "ab");
  EXPECT_EQ(r.ReadZWideLE("h"), u"\u00E9x");
  // Reaching the end exactly also shows that each string wrote a single terminator and nothing
  // more.
  EXPECT_TRUE(r.Eof());
}

TEST(ByteWriterTest, AlignPadsToTheNextMultiple) {
  struct Case {
    std::size_t before, alignment, after;
  };
  // Alignments 0 and 1 add nothing, and 7 aligned to 3 gives 9, so the alignment need not be a
  // power of two.
  const Case cases[] = {{0, 4, 0}, {1, 4, 4}, {3, 4, 4}, {4, 4, 4}, {5, 8, 8}, {5, 1, 5}, {5, 0, 5}, {7, 3, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " aligned to " << c.alignment);
    ByteWriter w;
    w.WriteZeros(c.before);
    w.Align(c.alignment, 0xAB);
    EXPECT_EQ(w.Size(), c.after);
    // Guards back() as well: the first case leaves the buffer empty.
    if (c.after > c.before) {
      EXPECT_EQ(w.Data().back(), 0xAB);
    }
  }
}

TEST(ByteWriterTest, PatchesReservedPlacesAndRefusesOthers) {
  ByteWriter w;
  std::size_t size = w.ReserveU32();
  w.WriteString("payload");
  // Patched after the payload is in, so the size is 4 + 7 = 11 and includes the field itself.
  w.PatchU32LE(size, static_cast<std::uint32_t>(w.Size()));
  ByteReader r(w.Data(), "mem");
  EXPECT_EQ(r.ReadU32LE("size"), 11u);
  EXPECT_THROW(w.PatchU32LE(8, 1), Exception);  // would run past the end
  EXPECT_THROW(w.PatchU16LE(std::size_t(-1), 1), Exception);
  EXPECT_EQ(w.Size(), 11u);
}

}  // namespace
}  // namespace gs
