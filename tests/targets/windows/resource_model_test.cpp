/*
 * Checks how resource types, kinds and captions map to each other, how a resource pointer behaves
 * as a value holding either an ordinal or a name, and how the binary stream reads and writes both
 * forms. The tests share no state: each builds its own values and compares results with literals.
 * In the stream tests, bytes go in through Input(), are read or peeked, and what is written
 * gathers separately in Output().
 */
#include "targets/windows/resources/resource_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace gs {
namespace {

TEST(ResourceModelTest, KindsAndCaptionsOfTypes) {
  struct Case {
    TWinResourcePointer type;
    TWinResourceKind kind;
    const char16_t* caption;
    const char16_t* description;
  };
  // A number without a known kind, such as 13 or 25, is rkUnknown and uses the number itself as
  // caption; a named type is rkCustom, and its description puts the name in quotes.
  const Case cases[] = {
      {5, rkDialog, u"Dialog", u"Dialog resource (RT_DIALOG)"},
      {12, rkGroupCursor, u"Group cursor", u"Group cursor resource (RT_GROUP_CURSOR)"},
      {24, rkManifest, u"Manifest", u"Manifest resource (RT_MANIFEST)"},
      {13, rkUnknown, u"13", u"13 resource (Unknown)"},
      {25, rkUnknown, u"25", u"25 resource (Unknown)"},
      {200, rkUnknown, u"200", u"200 resource (Unknown)"},
      {0xFFFF, rkUnknown, u"65535", u"65535 resource (Unknown)"},
      {TWinResourcePointer::FromName(u"MYDATA"), rkCustom, u"MYDATA", u"\"MYDATA\" resource (Custom)"},
      {10, rkRcData, u"Data", u"Data resource (RT_RCDATA)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type.Id());
    EXPECT_EQ(ResourceKindOfType(c.type), c.kind);
    EXPECT_EQ(ResourceTypeCaption(c.type, false), c.caption);
    EXPECT_EQ(ResourceTypeDescription(c.type, false), c.description);
  }
  // With the flag set, type 10 reads Form instead of Data, while the RT_RCDATA in brackets stays.
  EXPECT_EQ(ResourceTypeCaption(10, true), u"Form");
  EXPECT_EQ(ResourceTypeDescription(10, true), u"Form resource (RT_RCDATA)");
  EXPECT_EQ(ResourceTypeOfKind(rkVersion), 16);
  // Neither rkCustom nor rkUnknown stands for one type number, so the way back from kind to type
  // gives 0.
  EXPECT_EQ(ResourceTypeOfKind(rkCustom), 0);
  EXPECT_EQ(ResourceTypeOfKind(rkUnknown), 0);
  // Kinds and type numbers are separate ranges: kind value 200 falls back to Custom, whereas type
  // 200 above is captioned with its number.
  EXPECT_EQ(ResourceKindCaption(static_cast<TWinResourceKind>(200)), u"Custom");
  TWinResourceKind k;
  // An ASSERT, because k has no initial value and is read next.
  ASSERT_TRUE(TryResourceKindFromName("rkMessageTable", k));
  EXPECT_EQ(k, rkMessageTable);
  EXPECT_FALSE(TryResourceKindFromName("rkNothing", k));
}

TEST(ResourceModelTest, PointersSplitIntoIdOrName) {
  EXPECT_FALSE(IsResourceName(TWinResourcePointer(0xFFFF)));
  EXPECT_TRUE(IsResourceName(MakeResourcePointer(7, "ABOUT")));
  // A non-empty name wins over the number: 7 with ABOUT splits into 0 and ABOUT, and only the
  // empty name leaves 7.
  EXPECT_EQ(SplitResourcePointer(MakeResourcePointer(7, "ABOUT")), (std::pair<std::uint16_t, AnsiString>{0, "ABOUT"}));
  EXPECT_EQ(SplitResourcePointer(MakeResourcePointer(7, "")), (std::pair<std::uint16_t, AnsiString>{7, ""}));
  EXPECT_EQ(ResourceNameText(100), u"100");
  EXPECT_EQ(ResourceNameText(TWinResourcePointer::FromName(u"ABOUT")), u"ABOUT");

  TWinResourceItems a, b;
  a.AddPointer(5);
  a.AddPointer(TWinResourcePointer::FromName(u"MYDATA"));
  b.AddPointer(TWinResourcePointer::FromName(u"MYDATA"));
  b.AddPointer(5);
  EXPECT_TRUE(a.Contains(5));
  EXPECT_FALSE(a.Contains(6));
  EXPECT_TRUE(a.Contains(TWinResourcePointer::FromName(u"MYDATA")));
  EXPECT_FALSE(a == b);  // same items, other order
  TWinResourceItems c;
  c.AddPointer(5);
  c.AddPointer(TWinResourcePointer::FromName(u"MYDATA"));
  EXPECT_TRUE(a == c);
}

// A pointer is one word: ordinals in place, names of their own. Copies are
// deep, a moved-from pointer is the ordinal 0, and the order is a resource
// directory's: names first by UTF-16 units, then ordinals.
TEST(ResourceModelTest, PointersAreValuesOfOneWord) {
  static_assert(sizeof(TWinResourcePointer) == sizeof(void*));
  // Listed in ascending order, so an index is also a rank and the loops can expect equality at i
  // == j and less-than at i < j. The empty name is still a name, apart from ordinal 0, and "a"
  // follows "B" because units compare by value (0x61 after 0x42).
  const TWinResourcePointer values[] = {TWinResourcePointer::FromName(u""), TWinResourcePointer::FromName(u"A"),
                                        TWinResourcePointer::FromName(u"B"), TWinResourcePointer::FromName(u"a"),
                                        TWinResourcePointer::FromName(u"\u00E9"), TWinResourcePointer(0),
                                        TWinResourcePointer(1), TWinResourcePointer(0x7FFF),
                                        TWinResourcePointer(0xFFFF)};
  const std::size_t n = std::size(values);
  for (std::size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(values[i].IsName(), i < 5);
    for (std::size_t j = 0; j < n; ++j) {
      EXPECT_EQ(values[i] == values[j], i == j) << j;
      EXPECT_EQ(values[i] < values[j], i < j) << j;
    }
  }
  EXPECT_EQ(values[8].Id(), 0xFFFF);
  EXPECT_EQ(values[4].Name(), u"\u00E9");
  // Asking for the form a pointer does not hold gives 0 or an empty text, so only IsName tells an
  // empty name from ordinal 0.
  EXPECT_EQ(values[4].Id(), 0);
  EXPECT_EQ(values[7].Name(), u"");
  EXPECT_TRUE(values[0].IsName());

  std::vector<TWinResourcePointer> copies(std::begin(values), std::end(values));
  {
    // A copy outlives its source and is equal to it.
    auto source = std::make_unique<TWinResourcePointer>(TWinResourcePointer::FromName(u"DATA"));
    TWinResourcePointer copy = *source;
    TWinResourcePointer assigned(3);
    assigned = *source;
    // Destroys the source before the copies are read; a copy sharing its storage would now refer
    // to freed memory.
    source.reset();
    EXPECT_EQ(copy.Name(), u"DATA");
    EXPECT_EQ(assigned, copy);
  }
  TWinResourcePointer moved = std::move(copies[1]);
  EXPECT_EQ(moved, values[1]);
  EXPECT_FALSE(copies[1].IsName());
  EXPECT_EQ(copies[1].Id(), 0);
  const TWinResourcePointer& self = copies[2];
  // Self-assignment through a reference: an operator that released the old name before copying
  // would lose "B" here.
  copies[2] = self;
  EXPECT_EQ(copies[2], values[2]);
  copies[3] = std::move(copies[8]);
  EXPECT_EQ(copies[3], values[8]);
  // The slot just moved from must still accept a new value, here a name where an ordinal was.
  copies[8] = copies[4];
  EXPECT_EQ(copies[8], values[4]);
  std::sort(copies.begin(), copies.end());
  EXPECT_TRUE(std::is_sorted(copies.begin(), copies.end()));
}

std::vector<std::uint8_t> ByteList(std::initializer_list<int> v) {
  std::vector<std::uint8_t> out;
  for (int b : v) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

TEST(WinBinaryStreamTest, NameOrOrdinalRoundTrips) {
  struct Case {
    std::vector<std::uint8_t> data;
    std::uint16_t id;
    WideString name;
    std::size_t consumed;
  };
  // FF FF announces an ordinal in the next little-endian word: 64 00 is 100, four bytes in all.
  // Otherwise units are read up to a zero unit, so "OK" takes six. The trailing AA must stay
  // unread.
  const Case cases[] = {
      {ByteList({0xFF, 0xFF, 0x64, 0x00, 0xAA}), 100, u"", 4},
      {ByteList({'O', 0, 'K', 0, 0, 0, 0xAA}), 0, u"OK", 6},
      {ByteList({0, 0, 0xAA}), 0, u"", 2},  // a lone zero unit: empty name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "id " << c.id << " consumed " << c.consumed);
    TWinBinaryStream reader(nullptr, nullptr, true, 0, 1, 10);
    reader.Input() = TWinBinaryInputStream(c.data);
    auto [id, name] = reader.ReadNameOrId();
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(reader.GetPosition(), c.consumed);
    // Writing back what was read must give exactly the consumed bytes. Id 0 with an empty name
    // therefore becomes a single zero unit, not FF FF 00 00.
    reader.WriteNameOrId(id, name);
    EXPECT_EQ(std::vector<std::uint8_t>(c.data.begin(), c.data.begin() + c.consumed), reader.Output().Data());
  }
}

TEST(WinBinaryStreamTest, AlignmentPeeksAndShortData) {
  auto data = ByteList({'T', 'P', 'F', '0', 1, 2, 3, 4, 5, 6, 'h', 0, 'i', 0, 0, 0});
  TWinBinaryStream s(nullptr, nullptr, true, 0, 1, 10);
  s.Input() = TWinBinaryInputStream(data);
  EXPECT_EQ(s.PeekBytes(4), "TPF0");
  // The argument is a byte offset, not a length: "h" is at byte 10, and the zero unit at byte 14
  // ends the text.
  EXPECT_EQ(s.PeekWideString(10), u"hi");
  EXPECT_EQ(s.GetPosition(), 0u);
  s.Input().Seek(6);
  EXPECT_EQ(s.ReadAlignment(), std::string("\x03\x04", 2));  // position 6: two bytes
  EXPECT_EQ(s.GetPosition(), 8u);
  EXPECT_EQ(s.ReadAlignment(), "");  // position 8: none
  s.Input().Seek(14);
  EXPECT_EQ(s.ReadLongInt(), 0);  // only two bytes left: the rest reads as zero
  EXPECT_TRUE(s.Eof());
  EXPECT_EQ(s.ReadAnsi(100), "");
  EXPECT_EQ(s.Input().Write("x", 1), 0u);  // input refuses writes

  // Output keeps its own position, although the input is at its end: one byte is padded to 4, an
  // empty wide string adds its two-byte terminator for 6, and "ab" with its zero makes 9.
  s.WriteByte(1);
  s.WriteAlignment();
  EXPECT_EQ(s.Output().Size(), 4u);
  s.WriteWideZ(u"");
  EXPECT_EQ(s.Output().Size(), 6u);
  s.WriteAnsiZ("ab");
  EXPECT_EQ(s.Output().Size(), 9u);
}

}  // namespace
}  // namespace gs
