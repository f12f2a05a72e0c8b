// The binary item data of VCL list views and the node data of tree views:
// texts replaced move the size fields by exactly their change in bytes,
// every other byte survives, texts are cut to what one length byte can
// count, and damaged data raises the format error with its offset.
#include "formmodel/controls/item_data_streams.h"

#include <gtest/gtest.h>

#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

using testing_tools::ExpectThrows;

// The size is passed along because the data holds zero bytes, at which a plain C string would end.
std::string Bytes(const ByteWriter& w) { return std::string(reinterpret_cast<const char*>(w.Data().data()), w.Size()); }

// The length byte counts characters, not bytes: "Open" is written with a 4 in both forms, although
// the wide one takes 8 bytes. The string must already be encoded and hold at most 255 characters,
// or the cast would drop the upper bits.
void Text(ByteWriter& w, const std::string& s, bool wide) {
  w.WriteU8(static_cast<std::uint8_t>(wide ? s.size() / 2 : s.size()));
  w.WriteString(s);
}

// Lays out UTF-16 with the low byte first whatever the byte order of the host: U+00D6 becomes D6
// 00.
std::string Wide(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

// Both fields hold encoded bytes, so a wide item has to pass its texts through Wide first.
struct TItemSpec {
  std::string Caption;
  std::vector<std::string> SubItems;
};

// "Items.Data" (or "Items.ItemData" with wide) as a form stream holds it.
std::string ListData(const std::vector<TItemSpec>& items, bool wide, std::int32_t size,
                     const std::string& trailing = {}) {
  ByteWriter w;
  // The wide form starts with one extra byte, which moves every later offset by one.
  if (wide) w.WriteU8(0x5A);
  // The size is whatever the caller passes and is not worked out from the items. A test can
  // therefore use 1000 and check how far an edit moves it.
  w.WriteU32LE(static_cast<std::uint32_t>(size));
  w.WriteU32LE(static_cast<std::uint32_t>(items.size()));
  for (const TItemSpec& item : items) {
    // These come back as ImageIndex 3, StateIndex -1 and OverlayIndex 1. The middle one shows that
    // the fields are read as signed numbers.
    for (std::uint32_t v : {3u, 0xFFFFFFFFu, 1u}) w.WriteU32LE(v);
    w.WriteU32LE(static_cast<std::uint32_t>(item.SubItems.size()));
    w.WriteU32LE(0x12345678);
    Text(w, item.Caption, wide);
    for (const std::string& sub : item.SubItems) Text(w, sub, wide);
  }
  w.WriteString(trailing);
  return Bytes(w);
}

TEST(ListItemData, ReplacedTextsMoveTheSizeByTheirBytesAndKeepEverythingElse) {
  // SizeChange counts bytes and LengthByte counts characters. The wide case goes from 4 to 6
  // characters, which is 2 * 2 = 4 bytes more; the 300 letters are cut to 255, and 255 - 4 = 251.
  struct Case {
    const char* Name;
    bool Wide;
    std::string Native;
    std::string Translated;
    int SizeChange;
    int LengthByte;
  } cases[] = {
      {"four letters to five", false, "Open", "Offen", 1, 5},
      {"shorter", false, "Open", "Auf", -1, 3},
      {"wide form counts two bytes a character", true, Wide(u"Open"), Wide(u"\u00D6ffnen"), 4, 6},
      {"longer than a length byte holds", false, "Open", std::string(300, 'x'), 251, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The length 6 is given because the literal contains zero bytes.
    const std::string trailing("\x07\x00\x00\x00\xAA\xBB", 6);
    // The same text stands in the first caption, its sub-item and the second caption, so a
    // replacement that hit the wrong place would show.
    const std::string native = ListData({{c.Native, {c.Native}}, {c.Native, {}}}, c.Wide, 1000, trailing);
    const TListItemData read = DecodeListItemData(native, c.Wide, "Form1.ListView1.Items.Data");
    ASSERT_EQ(read.Items.size(), 2u);
    EXPECT_EQ(read.Items[0].ImageIndex, 3);
    EXPECT_EQ(read.Items[0].StateIndex, -1);
    EXPECT_EQ(read.Items[0].OverlayIndex, 1);
    EXPECT_EQ(read.Items[0].Data, 0x12345678);
    EXPECT_EQ(read.Trailing, trailing);
    // Untouched data comes back byte for byte.
    EXPECT_EQ(EncodeListItemData(read, read), native);

    TListItemData changed = read;
    // The encoder gets the edited data along with the data as it was read, and the stored size
    // moves by the difference between their texts.
    changed.Items[0].Caption = c.Translated;
    const std::string out = EncodeListItemData(changed, read);
    const TListItemData again = DecodeListItemData(out, c.Wide, "out");
    EXPECT_EQ(again.Size, 1000 + c.SizeChange);
    // The header is 8 bytes, size and count, or 9 with the lead byte. Five 32-bit fields of the
    // first item follow, so its length byte sits at 28 or 29.
    const std::size_t lengthAt = (c.Wide ? 9 : 8) + 20;
    EXPECT_EQ(static_cast<std::uint8_t>(out[lengthAt]), c.LengthByte);
    EXPECT_EQ(again.Items[0].SubItems, read.Items[0].SubItems);
    EXPECT_EQ(again.Items[1].Caption, read.Items[1].Caption);
    EXPECT_EQ(again.Trailing, trailing);
    EXPECT_EQ(again.Lead, read.Lead);
    // Size and bytes agree: the data grew by exactly the size change.
    EXPECT_EQ(static_cast<int>(out.size()) - static_cast<int>(native.size()), c.SizeChange);
  }
}

TEST(ListItemData, DamagedDataNamesWhatAndWhere) {
  // The offset tells where reading failed. A missing or negative count is reported at 4, where the
  // count stands. A count too large for the data is itself readable and is reported behind it, at
  // 8. In the last case the length byte at 28 promises four letters, the text starts at 29 and one
  // letter is left.
  struct Case {
    const char* Name;
    std::string Bytes;
    std::uint64_t Offset;
  } cases[] = {
      {"no count", std::string("\x10\x00\x00\x00", 4), 4},
      {"count larger than the bytes", ListData({}, false, 0).substr(0, 4) + std::string("\xFF\xFF\xFF\x0F", 4), 8},
      {"negative count", ListData({}, false, 0).substr(0, 4) + std::string("\xFF\xFF\xFF\xFF", 4), 4},
      {"caption cut off", ListData({{"Open", {}}}, false, 0).substr(0, 30), 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (auto e = ExpectThrows<EFormatError>([&] { DecodeListItemData(c.Bytes, false, "Form1.L.Items.Data"); })) {
      EXPECT_EQ(e->FileName(), "Form1.L.Items.Data");
      EXPECT_EQ(e->Offset(), c.Offset);
    }
  }
}

// --- tree nodes -----------------------------------------------------------------------------------

struct TNodeSpec {
  std::string Text;
  std::vector<TNodeSpec> Children;
  // Bytes that follow the text inside the record. They count towards the record's size and must
  // survive an edit.
  std::string Extra;
};

// Writes a record and then its children, depth first. The size covers the five values, the child
// count, the text with its length byte and the extra bytes, but neither itself nor the children: a
// node "Open" without extras has 20 + 4 + 1 + 4 = 29.
void WriteNode(ByteWriter& w, const TNodeSpec& node, bool wide) {
  const std::size_t size = w.ReserveU32();
  const std::size_t start = w.Size();
  for (std::uint32_t v : {1u, 2u, 0xFFFFFFFFu, 0u, 9u}) w.WriteU32LE(v);
  w.WriteU32LE(static_cast<std::uint32_t>(node.Children.size()));
  Text(w, node.Text, wide);
  w.WriteString(node.Extra);
  // The size must be patched before the children are written, or it would include them.
  w.PatchU32LE(size, static_cast<std::uint32_t>(w.Size() - start));
  for (const TNodeSpec& child : node.Children) WriteNode(w, child, wide);
}

std::string TreeData(const std::vector<TNodeSpec>& nodes, bool wide) {
  ByteWriter w;
  if (wide) w.WriteU8(0x03);
  // This counts the top-level nodes; deeper ones are counted by the record of their parent.
  w.WriteU32LE(static_cast<std::uint32_t>(nodes.size()));
  for (const TNodeSpec& node : nodes) WriteNode(w, node, wide);
  return Bytes(w);
}

TEST(TreeNodeData, EachRecordSizeMovesByItsOwnTextAndTheRestStays) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "NodeData" : "Data");
    // The narrow branch copies one char per character, which is enough for the plain ASCII texts
    // used here.
    auto t = [wide](const std::u16string& s) { return wide ? Wide(s) : std::string(s.begin(), s.end()); };
    const std::string native = TreeData({{t(u"File"), {{t(u"Open"), {}, ""}, {t(u"Save"), {}, "\x01\x02"}}, ""}}, wide);
    const TTreeNodeData read = DecodeTreeNodeData(native, wide, "T.Items.Data");
    ASSERT_EQ(read.Nodes.size(), 1u);
    ASSERT_EQ(read.Nodes[0].Children.size(), 2u);
    EXPECT_EQ(read.Nodes[0].Children[1].Extra, "\x01\x02");
    EXPECT_EQ(EncodeTreeNodeData(read, read), native);

    TTreeNodeData changed = read;
    changed.Nodes[0].Text = t(u"Datei");                   // one longer
    changed.Nodes[0].Children[1].Text = t(u"Speichern");  // five longer
    const TTreeNodeData again = DecodeTreeNodeData(EncodeTreeNodeData(changed, read), wide, "out");
    const int unit = wide ? 2 : 1;
    // The parent grows by its own extra letter alone, though one of its children grows by five.
    // The untouched child keeps its size.
    EXPECT_EQ(again.Nodes[0].Size, read.Nodes[0].Size + unit);
    EXPECT_EQ(again.Nodes[0].Children[0].Size, read.Nodes[0].Children[0].Size);
    EXPECT_EQ(again.Nodes[0].Children[1].Size, read.Nodes[0].Children[1].Size + 5 * unit);
    EXPECT_EQ(again.Nodes[0].Children[1].Extra, "\x01\x02");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(again.Nodes[0].Values[i], read.Nodes[0].Values[i]);
  }
}

TEST(TreeNodeData, TextsLongerThanALengthByteAreCutAndTheSizeMatches) {
  const std::string native = TreeData({{"Open", {}, ""}}, false);
  const TTreeNodeData read = DecodeTreeNodeData(native, false, "T");
  TTreeNodeData changed = read;
  // 300 characters take one byte each in this code page and are cut to the 255 that a length byte
  // can express.
  changed.Nodes[0].Text = ItemTextBytes(WideString(300, u'y'), false, 1252);
  EXPECT_EQ(changed.Nodes[0].Text.size(), 255u);
  const TTreeNodeData again = DecodeTreeNodeData(EncodeTreeNodeData(changed, read), false, "T");
  EXPECT_EQ(again.Nodes[0].Text, std::string(255, 'y'));
  // 25 is the size of a record without text: five values, the child count and the length byte, 20
  // + 4 + 1.
  EXPECT_EQ(again.Nodes[0].Size, 25 + 255);
}

TEST(TreeNodeData, HostileNestingAndSizesAreRefused) {
  // A chain of nodes each claiming one child, deeper than any real tree.
  std::string deep;
  {
    ByteWriter w;
    w.WriteU32LE(1);
    for (int i = 0; i < 100; ++i) {
      // The size 25 fits what follows, so each record is consistent by itself and the trouble lies
      // in the chain.
      w.WriteU32LE(25);
      for (int v = 0; v < 5; ++v) w.WriteU32LE(0);
      w.WriteU32LE(1);
      w.WriteU8(0);
    }
    deep = Bytes(w);
  }
  EXPECT_TRUE(ExpectThrows<EFormatError>([&] { DecodeTreeNodeData(deep, false, "T"); }));
  std::string bigRecord = TreeData({{"Open", {}, ""}}, false);
  // Byte 4 is the low byte of the first record's size, after the node count. It turns 29 into 127,
  // while the whole data is 37 bytes long. The error points to 8, where the record's content
  // begins.
  bigRecord[4] = '\x7F';  // record size beyond the data
  if (auto e = ExpectThrows<EFormatError>([&] { DecodeTreeNodeData(bigRecord, false, "T"); })) {
    EXPECT_EQ(e->Offset(), 8u);
  }
}

TEST(ItemTexts, EightBitTextsUseTheCodePageAndWideOnesUtf16) {
  // The literal is split because the f after \xD6 is a hex digit and would be read as part of the
  // escape.
  EXPECT_EQ(ItemTextBytes(u"\u00D6ffnen", false, 1252), "\xD6" "ffnen");
  EXPECT_EQ(ItemTextFromBytes("\xD6" "ffnen", false, 1252), u"\u00D6ffnen");
  EXPECT_EQ(ItemTextFromBytes(ItemTextBytes(u"\u041E\u043A", true, 0), true, 0), u"\u041E\u043A");
  // The limit counts characters in the wide form too: 256 are cut to 255, and those take 510
  // bytes.
  EXPECT_EQ(ItemTextBytes(WideString(256, u'a'), true, 0).size(), 510u);
}

}  // namespace
}  // namespace gs
