/*
 * Checks that message tables are read, offered text by text to a callback and written back with
 * correct lengths and offsets. TablePass supplies that callback: it records each native text by
 * its identifier and answers with a translation, or with the native text where there is none. Some
 * tests take tables from a compiled fixture module, others build them byte by byte to reach
 * padding, code pages and broken counts. Output is compared as bytes or read again in a second
 * pass, which needs a fresh TablePass to keep the recorded rows apart.
 */
#include "targets/windows/resources/message_tables.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/exception.h"
#include "targets/windows/resources/string_tables.h"
#include "tools/winres_test_support.h"

namespace gs {
namespace {

using testing_tools::Bytes;

struct TablePass {
  std::map<std::uint32_t, WideString> rows;         // what the node was given
  std::map<std::uint32_t, WideString> translations;  // what it answers with
  TWinMessageContext context;
  TablePass() {
    // The callback captures this, so a copied TablePass would still record into the original;
    // create a new one for each pass instead.
    context.Text = [this](std::uint32_t id, const WideString& native) {
      rows[id] = native;
      auto t = translations.find(id);
      return t == translations.end() ? native : t->second;
    };
  }
  // Returns the bytes written. With writing off, the call serves only to fill rows, and its result
  // is ignored by the tests.
  std::vector<std::uint8_t> Run(ByteSpan data, bool writing = true) {
    ByteReader in(data, "test.exe");
    ByteWriter out;
    ProcessMessageTable(in, context, writing, out);
    return out.Take();
  }
};

class WinMessageTableFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = testing_tools::LoadWinResFixture();
    if (!module_) GTEST_SKIP() << testing_tools::CachedWinResFixture(testing_tools::PeArch::kX64).error;
  }
  // 11 is the Windows resource type for message tables. In the fixture, table 1 holds Unicode
  // texts and table 2 ANSI texts.
  std::vector<std::uint8_t> Table(std::uint16_t name) { return testing_tools::ResourceBytes(*module_, 11, name); }
  std::unique_ptr<PeModule> module_;
};

TEST_F(WinMessageTableFixture, DumpsOfTheCompiledTables) {
  for (auto [name, golden] : {std::pair<std::uint16_t, const char*>{1, "unicode"}, {2, "ansi"}}) {
    SCOPED_TRACE(golden);
    auto data = Table(name);
    ByteReader in(data, "winres.exe");
    // No callback is set here: reading and dumping a table work without one.
    TWinMessageContext context;
    TWinMessageData table(context);
    table.Read(in);
    testing_tools::ExpectGolden("message_tables", golden, table.Dump());
  }
}

TEST_F(WinMessageTableFixture, UntouchedTablesAreWrittenByteForByte) {
  for (std::uint16_t name : {1, 2}) {
    SCOPED_TRACE(name);
    TablePass pass;
    TWinBinaryStream stream(module_.get(), nullptr, true, 1033, name, 11);
    ByteReader in = ResourceDataReader(stream);
    ProcessMessageTable(in, pass.context, true, stream.Output().Writer());
    EXPECT_EQ(stream.Output().Data(), Table(name));
    // Rows by their full 32-bit identifiers: severity and facility bits kept.
    std::vector<std::uint32_t> ids;
    for (const auto& [id, text] : pass.rows) ids.push_back(id);
    // The map sorts by unsigned value, so the identifier with the severity bits set comes last and
    // not first, as it would if it were signed.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{2, 3, 0x01000001u, 0xC000000Au}));
    EXPECT_EQ(pass.rows[0xC000000Au], u"File %1 not found.\n");
  }
}

TEST_F(WinMessageTableFixture, TranslationsMoveTheFollowingBlocks) {
  for (std::uint16_t name : {1, 2}) {
    SCOPED_TRACE(name);
    TablePass pass;
    // Message 2 lies in the first block, so its longer text shifts the two blocks behind it. The
    // other translation changes the last block, and the messages between them must survive
    // unchanged.
    pass.translations[2] = u"Ein deutlich l\u00e4ngerer Text\r\n";
    pass.translations[0xC000000Au] = u"Datei %1 fehlt.\r\n";
    auto out = pass.Run(Table(name));
    TablePass again;
    again.Run(out, false);
    EXPECT_EQ(again.rows[2], pass.translations[2]);
    EXPECT_EQ(again.rows[3], pass.rows[3]);
    EXPECT_EQ(again.rows[0x01000001u], u"Hello message.\n");
    EXPECT_EQ(again.rows[0xC000000Au], pass.translations[0xC000000Au]);
    // The recorded offsets lead to each block's first entry.
    ByteReader r(out, "out");
    TWinMessageContext plain;
    TWinMessageData data(plain);
    data.Read(r);
    // The block count takes 4 bytes and each of the three block records 12, so the first entry
    // starts at 40.
    std::uint32_t expected = 4 + 12 * 3;
    for (const auto& block : data.Blocks) {
      EXPECT_EQ(block->Offset, expected);
      expected += static_cast<std::uint32_t>(block->EntriesSize());
    }
    // The blocks must fill the output exactly, with no gap between them and nothing after the
    // last.
    EXPECT_EQ(expected, out.size());
  }
}

TEST(WinMessageTableTest, EntryLengths) {
  struct Case {
    std::uint16_t flags;
    WideString text;
    // The expected length covers the 4-byte entry header, the text with its terminator, and
    // padding to a multiple of 4. An empty Unicode text gives 4 + 2 = 6, padded to 8.
    std::uint16_t length;
  } cases[] = {
      {kMessageAnsi, u"Abc\n", 12},   // 4 + 5 bytes, padded to 8
      {kMessageUnicode, u"abcde", 16},  // 4 + 12
      {kMessageAnsi, u"", 8},
      {kMessageUnicode, u"", 8},
      {kMessageAnsi, u"abc", 8},      // exactly filled, no padding
      {kMessageUnicode, u"a", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.flags) + " " + std::to_string(c.text.size()));
    // One block, one entry of "x" that the translation replaces.
    Bytes in;
    // One block for identifiers 5 to 5, with its entries at 4 + 12 = 16, then the length and flags
    // of its only entry.
    in.U32(1).U32(5).U32(5).U32(16).U16(8).U16(c.flags);
    if (c.flags == kMessageAnsi) in.Ansi("x").U8(0).Align4();
    else in.Wide(u"x").U16(0).Align4();
    TablePass pass;
    pass.translations[5] = c.text;
    auto out = pass.Run(in.b);
    ASSERT_EQ(out.size(), 16u + c.length);
    EXPECT_EQ(out[16] | (out[17] << 8), c.length);
    EXPECT_EQ(out[18] | (out[19] << 8), c.flags);
  }
}

TEST(WinMessageTableTest, AnsiTextsUseTheNativeAndTheOutputCodePage) {
  // The literal is split before the e because a hexadecimal escape would otherwise take that
  // letter as another digit.
  auto data = Bytes().U32(1).U32(1).U32(1).U32(16).U16(12).U16(0).Ansi("Gr\xf6\xdf" "e").U8(0).Align4().b;
  TablePass pass;
  pass.context.NativeCodePage = 1252;
  pass.context.OutputCodePage = 1251;
  pass.translations[1] = u"\u041f\u0440\u0438";  // Cyrillic
  auto out = pass.Run(data);
  EXPECT_EQ(pass.rows[1], u"Gr\u00f6\u00dfe");
  // The three Cyrillic letters take one byte each in code page 1251, so the entry shrinks from 12
  // to 4 + 3 + 1 = 8 bytes.
  auto expected = Bytes().U32(1).U32(1).U32(1).U32(16).U16(8).U16(0).Ansi("\xcf\xf0\xe8").U8(0).b;
  EXPECT_EQ(testing_tools::Hex(out), testing_tools::Hex(expected));
}

TEST(WinMessageTableTest, OtherFlagsAndLongerEntriesAreCarriedByTheirLength) {
  // Entry 1: UTF-8 text (flags 2), kept as it is. Entry 2: an ANSI text
  // whose length leaves 4 bytes more than its padding; entry 3 must still
  // be found where the length says.
  auto data = Bytes()
                  .U32(1).U32(1).U32(3).U32(16)
                  .U16(12).U16(2).Ansi("\xc3\xa4\xc3\xb6x").U8(0).Align4()
                  .U16(12).U16(0).Ansi("ab").U8(0).Align4().U32(0)
                  .U16(8).U16(1).Wide(u"z").U16(0)
                  .b;
  TablePass pass;
  auto out = pass.Run(data);
  // The UTF-8 entry is not offered to the callback, so only identifiers 2 and 3 are recorded.
  EXPECT_EQ(pass.rows.size(), 2u);
  EXPECT_EQ(pass.rows[2], u"ab");
  EXPECT_EQ(pass.rows[3], u"z");
  // Entry 2 is written with the length its text needs, 4 + 3 padded to 8, although nobody
  // translated it; the 4 surplus bytes are gone.
  auto expected = Bytes()
                      .U32(1).U32(1).U32(3).U32(16)
                      .U16(12).U16(2).Ansi("\xc3\xa4\xc3\xb6x").U8(0).Align4()
                      .U16(8).U16(0).Ansi("ab").U8(0).U8(0)
                      .U16(8).U16(1).Wide(u"z").U16(0)
                      .b;
  EXPECT_EQ(testing_tools::Hex(out), testing_tools::Hex(expected));
}

// Counts and ranges in the data may promise far more than is there, so reading has to be bounded
// by the bytes present.
TEST(WinMessageTableTest, HostileCountsEndAtTheData) {
  // A block from 0 to 0xFFFFFFFF holds as many entries as the data has.
  auto wide = Bytes().U32(1).U32(0).U32(0xFFFFFFFFu).U32(16).U16(8).U16(1).Wide(u"a").U16(0).b;
  TablePass pass;
  pass.Run(wide);
  EXPECT_EQ(pass.rows.size(), 1u);
  // A highest identifier below the lowest: no entries.
  TablePass none;
  auto empty = Bytes().U32(1).U32(9).U32(3).U32(16).b;
  // The table consists of its count and one block record, and these 16 bytes come back unchanged.
  EXPECT_EQ(none.Run(empty), empty);
  // More block records than bytes: a format error before anything is made.
  TablePass huge;
  EXPECT_THROW(huge.Run(Bytes().U32(0x10000000u).U32(0).b), EFormatError);
  // An ANSI text without its terminator.
  TablePass open;
  // The length of 8 leaves room for exactly abcd, so the search for the terminator has to stop at
  // the end of the entry.
  EXPECT_THROW(open.Run(Bytes().U32(1).U32(1).U32(1).U32(16).U16(8).U16(0).Ansi("abcd").b), EFormatError);
}

TEST(WinMessageTableTest, TooLongTranslationRaises) {
  auto data = Bytes().U32(1).U32(7).U32(7).U32(16).U16(8).U16(1).Wide(u"a").U16(0).b;
  TablePass pass;
  // 40000 characters take 80000 bytes, more than the 16-bit length field can hold. The error has
  // to name the message, so that its translation can be found.
  pass.translations[7] = WideString(40000, u'x');
  try {
    pass.Run(data);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Message 7 is too long: a message table entry holds at most 65535 bytes.");
  }
}

TEST_F(WinMessageTableFixture, MalformedTablesEndInFormatErrors) {
  for (std::uint16_t name : {1, 2}) {
    testing_tools::ExpectOnlyFormatErrors(Table(name), [](ByteSpan d) {
      // A new TablePass for each input keeps rows recorded from one damaged table out of the next
      // run.
      TablePass pass;
      pass.Run(d);
    });
  }
}

}  // namespace
}  // namespace gs
