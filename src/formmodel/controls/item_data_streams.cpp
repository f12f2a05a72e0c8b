/*
 * Decoding walks the bytes through a ByteReader into records, and encoding walks the records in
 * the same field order into a ByteWriter. Each encoder also takes the data as first decoded, pairs
 * its records by position with the edited ones and shifts the stored sizes by the difference in
 * text bytes, so a size is not computed afresh. A caller therefore keeps the decoded data, changes
 * texts in a copy and passes both. List items are flat, while tree nodes recurse, a parent before
 * its children.
 */
#include "formmodel/controls/item_data_streams.h"

#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "foundation/code_pages.h"
#include "foundation/format_limits.h"
#include "platform/exception.h"

namespace gs {

namespace {

// The span borrows the string's memory, so the string has to outlive the reader built on it.
ByteSpan SpanOf(const AnsiString& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

AnsiString StringOf(ByteSpan span) { return AnsiString(reinterpret_cast<const char*>(span.data()), span.size()); }

std::size_t CharBytes(bool wide) { return wide ? 2 : 1; }

// The length byte counts characters, not bytes: a wide text of length 3 takes 6 bytes after it.
AnsiString ReadItemText(ByteReader& reader, bool wide, const char* what) {
  const std::size_t length = reader.ReadU8(what);
  return StringOf(reader.ReadSpan(length * CharBytes(wide), what));
}

// Expects a text already cut to the length limit, as both encoders do through WrittenBytes. The
// cast to one byte would otherwise turn 300 characters into a length of 44 with all 300 characters
// still following it.
void WriteItemText(ByteWriter& writer, const AnsiString& text, bool wide) {
  const std::size_t chars = text.size() / CharBytes(wide);
  writer.WriteU8(static_cast<std::uint8_t>(chars));
  writer.WriteString(std::string_view(text).substr(0, chars * CharBytes(wide)));
}

// Only whole characters up to the length byte's reach are written.
std::int64_t WrittenBytes(const AnsiString& text, bool wide) {
  // For example, 601 wide bytes make 300 whole characters, which are cut to 255 and so give 510
  // bytes.
  const std::size_t chars = std::min(text.size() / CharBytes(wide), kMaxItemTextChars);
  return static_cast<std::int64_t>(chars * CharBytes(wide));
}

// Adds in 64 bits so that the sum cannot overflow, then keeps the low 32 bits. A size of 40 with a
// delta of -6 becomes 34.
std::int32_t Moved(std::int32_t size, std::int64_t delta) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(size) + delta));
}

// The smallest record: five int32 values and one length byte per text.
constexpr std::size_t kListRecordMin = 21;
// Counts the size field alone, which is a loose lower bound: the node's own reads catch a record
// too short for its other fields.
constexpr std::size_t kTreeRecordMin = 4;

// Reads a node and then its children. The size covers the node's own fields, text and extra bytes
// but not the children, which follow the record and are read from the outer reader.
TTreeNodeRecord ReadTreeNode(ByteReader& reader, bool wide, int depth) {
  if (depth > limits::kMaxNestingDepth)
    reader.Fail(reader.Position(), "tree node", u"nodes nested too deeply");
  TTreeNodeRecord node;
  node.Size = reader.ReadI32LE("tree node size");
  // Checked before the cast below, which would turn a negative size into a huge one. The position
  // steps back 4 bytes to point at the size field.
  if (node.Size < 0) reader.Fail(reader.Position() - 4, "tree node size", u"negative record size");
  // The sub-reader confines the fields to this record, so a long text cannot run into the next
  // one. It is made before the skip because it starts at the current position; the skip then puts
  // the outer reader on the first child.
  ByteReader record = reader.Sub(reader.Position(), static_cast<std::size_t>(node.Size), "tree node record");
  reader.Skip(static_cast<std::size_t>(node.Size), "tree node record");
  for (std::int32_t& v : node.Values) v = record.ReadI32LE("tree node values");
  const std::int32_t count = record.ReadI32LE("tree node child count");
  node.Text = ReadItemText(record, wide, "tree node text");
  node.Extra = StringOf(record.ReadSpan(record.Remaining(), "tree node record"));
  // 20 is the offset of the count within the record, after five int32 values of 4 bytes.
  if (count < 0) record.Fail(20, "tree node child count", u"negative count");
  // Has to come before the reserve, so that a count too large for the remaining bytes fails
  // instead of asking for the memory.
  reader.CheckCount(static_cast<std::size_t>(count), kTreeRecordMin, "tree node children");
  node.Children.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) node.Children.push_back(ReadTreeNode(reader, wide, depth + 1));
  return node;
}

// Writes a node and its children in the order ReadTreeNode expects. A wide text that grows from 3
// to 5 characters adds 4 bytes, so a size of 50 becomes 54. With no original the size goes out as
// it stands, so a new node has to carry a size that already fits its record.
void WriteTreeNode(ByteWriter& writer, const TTreeNodeRecord& node, const TTreeNodeRecord* original, bool wide) {
  const std::int64_t delta =
      original ? WrittenBytes(node.Text, wide) - WrittenBytes(original->Text, wide) : 0;
  writer.WriteU32LE(static_cast<std::uint32_t>(Moved(node.Size, delta)));
  for (std::int32_t v : node.Values) writer.WriteU32LE(static_cast<std::uint32_t>(v));
  writer.WriteU32LE(static_cast<std::uint32_t>(node.Children.size()));
  AnsiString text = node.Text.substr(0, static_cast<std::size_t>(WrittenBytes(node.Text, wide)));
  WriteItemText(writer, text, wide);
  writer.WriteString(node.Extra);
  for (std::size_t i = 0; i < node.Children.size(); ++i) {
    // Children are paired by position, so the shift is right as long as texts are replaced in
    // place and not reordered.
    const TTreeNodeRecord* o = original && i < original->Children.size() ? &original->Children[i] : nullptr;
    WriteTreeNode(writer, node.Children[i], o, wide);
  }
}

}  // namespace

AnsiString ItemTextBytes(const WideString& text, bool wide, std::uint32_t codePage) {
  if (wide) {
    WideString cut = text.substr(0, kMaxItemTextChars);
    AnsiString bytes;
    bytes.reserve(cut.size() * 2);
    for (char16_t c : cut) {
      // Low byte first whatever the host's byte order: U+20AC becomes AC 20.
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
  }
  AnsiString bytes = WideToAnsiCP(text, codePage);
  // Cut after the conversion, because the limit counts bytes here and one character may convert to
  // several.
  if (bytes.size() > kMaxItemTextChars) bytes.resize(kMaxItemTextChars);
  return bytes;
}

WideString ItemTextFromBytes(const AnsiString& bytes, bool wide, std::uint32_t codePage) {
  if (!wide) return AnsiToWideCP(bytes, codePage);
  WideString text;
  text.reserve(bytes.size() / 2);
  // An odd last byte is dropped. The casts to uint8_t keep a byte such as AC from being
  // sign-extended over the high half.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                         (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
  return text;
}

TListItemData DecodeListItemData(const AnsiString& bytes, bool wide, const std::string& source) {
  ByteReader reader(SpanOf(bytes), source);
  TListItemData data;
  data.Wide = wide;
  if (wide) data.Lead = reader.ReadU8("list items");
  data.Size = reader.ReadI32LE("list items size");
  const std::int32_t count = reader.ReadI32LE("list item count");
  if (count < 0) reader.Fail(reader.Position() - 4, "list item count", u"negative count");
  reader.CheckCount(static_cast<std::size_t>(count), kListRecordMin, "list items");
  data.Items.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    TListItemRecord item;
    item.ImageIndex = reader.ReadI32LE("list item");
    item.StateIndex = reader.ReadI32LE("list item");
    item.OverlayIndex = reader.ReadI32LE("list item");
    // The sub-item count is stored ahead of Data and the caption, but the texts it counts come
    // after the caption.
    const std::int32_t subCount = reader.ReadI32LE("list item sub-item count");
    item.Data = reader.ReadI32LE("list item");
    item.Caption = ReadItemText(reader, wide, "list item caption");
    if (subCount < 0) reader.Fail(reader.Position(), "list item sub-item count", u"negative count");
    // The minimum is 1 because an empty sub-item still has its length byte.
    reader.CheckCount(static_cast<std::size_t>(subCount), 1, "list item sub-items");
    item.SubItems.reserve(static_cast<std::size_t>(subCount));
    for (std::int32_t j = 0; j < subCount; ++j) item.SubItems.push_back(ReadItemText(reader, wide, "list sub-item"));
    data.Items.push_back(std::move(item));
  }
  data.Trailing = StringOf(reader.ReadSpan(reader.Remaining(), "list items"));
  return data;
}

// Sums the change over all texts first, since the size field is written ahead of the records. In
// the 8-bit form a caption that grows from 3 to 5 and a sub-item that shrinks from 4 to 1 give a
// delta of -1, so a size of 60 becomes 59.
AnsiString EncodeListItemData(const TListItemData& data, const TListItemData& original) {
  std::int64_t delta = 0;
  auto textDelta = [&](const AnsiString& now, const AnsiString* was) {
    delta += WrittenBytes(now, data.Wide) - (was ? WrittenBytes(*was, data.Wide) : 0);
  };
  for (std::size_t i = 0; i < data.Items.size(); ++i) {
    const TListItemRecord& item = data.Items[i];
    const TListItemRecord* was = i < original.Items.size() ? &original.Items[i] : nullptr;
    textDelta(item.Caption, was ? &was->Caption : nullptr);
    for (std::size_t j = 0; j < item.SubItems.size(); ++j)
      textDelta(item.SubItems[j], was && j < was->SubItems.size() ? &was->SubItems[j] : nullptr);
  }
  ByteWriter writer;
  if (data.Wide) writer.WriteU8(data.Lead);
  writer.WriteU32LE(static_cast<std::uint32_t>(Moved(data.Size, delta)));
  writer.WriteU32LE(static_cast<std::uint32_t>(data.Items.size()));
  for (const TListItemRecord& item : data.Items) {
    writer.WriteU32LE(static_cast<std::uint32_t>(item.ImageIndex));
    writer.WriteU32LE(static_cast<std::uint32_t>(item.StateIndex));
    writer.WriteU32LE(static_cast<std::uint32_t>(item.OverlayIndex));
    writer.WriteU32LE(static_cast<std::uint32_t>(item.SubItems.size()));
    writer.WriteU32LE(static_cast<std::uint32_t>(item.Data));
    WriteItemText(writer, item.Caption.substr(0, static_cast<std::size_t>(WrittenBytes(item.Caption, data.Wide))),
                  data.Wide);
    for (const AnsiString& sub : item.SubItems)
      WriteItemText(writer, sub.substr(0, static_cast<std::size_t>(WrittenBytes(sub, data.Wide))), data.Wide);
  }
  writer.WriteString(data.Trailing);
  const std::vector<std::uint8_t>& out = writer.Data();
  return AnsiString(reinterpret_cast<const char*>(out.data()), out.size());
}

// The count covers the top-level nodes alone; ReadTreeNode consumes the descendants of each before
// the next is read. Depth starts at 1 for its nesting check.
TTreeNodeData DecodeTreeNodeData(const AnsiString& bytes, bool wide, const std::string& source) {
  ByteReader reader(SpanOf(bytes), source);
  TTreeNodeData data;
  data.Wide = wide;
  if (wide) data.Lead = reader.ReadU8("tree nodes");
  const std::int32_t count = reader.ReadI32LE("tree node count");
  if (count < 0) reader.Fail(reader.Position() - 4, "tree node count", u"negative count");
  reader.CheckCount(static_cast<std::size_t>(count), kTreeRecordMin, "tree nodes");
  for (std::int32_t i = 0; i < count; ++i) data.Nodes.push_back(ReadTreeNode(reader, wide, 1));
  data.Trailing = StringOf(reader.ReadSpan(reader.Remaining(), "tree nodes"));
  return data;
}

AnsiString EncodeTreeNodeData(const TTreeNodeData& data, const TTreeNodeData& original) {
  ByteWriter writer;
  if (data.Wide) writer.WriteU8(data.Lead);
  writer.WriteU32LE(static_cast<std::uint32_t>(data.Nodes.size()));
  for (std::size_t i = 0; i < data.Nodes.size(); ++i)
    WriteTreeNode(writer, data.Nodes[i], i < original.Nodes.size() ? &original.Nodes[i] : nullptr, data.Wide);
  writer.WriteString(data.Trailing);
  const std::vector<std::uint8_t>& out = writer.Data();
  return AnsiString(reinterpret_cast<const char*>(out.data()), out.size());
}

}  // namespace gs
