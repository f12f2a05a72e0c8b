/*
 * Turns the native and the translations tree into one block of bytes and back. Writing walks each
 * tree depth first, reserving every chunk's length and filling it in once the chunk's end is
 * known. Reading mirrors this field by field, so WriteRecord and ReadRecord, and WriteNode and
 * ReadNode, have to change together. Each chunk is read through a reader limited to its own
 * length, and both trees are built aside before the caller's are replaced. The two file functions
 * add only the disk access around this.
 */
#include "memvault/offline_content.h"

#include <bit>
#include <cstring>

#include "foundation/byte_writer.h"
#include "foundation/file_utils.h"
#include "foundation/format_limits.h"
#include "memvault/memvault_strings.h"
#include "platform/atomic_file.h"
#include "platform/resource_string.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// The fourth unit is the stream version, which ReadTree takes out before it compares the rest. The
// writer sends the unit from this array while the reader's limit is kTreeStreamVersion, so the two
// have to be raised together.
constexpr char16_t kTreeSignature[6] = {0x2045, u'V', u'T', 0x0002, 0x0020, 0x2046};
constexpr std::uint16_t kTreeStreamVersion = 2;
constexpr std::uint32_t kNodeChunk = 1;
constexpr std::uint32_t kBaseChunk = 2;
constexpr std::uint32_t kUserChunk = 4;
// The fixed part of a base chunk: child count 4, height 4, states 2, alignment 1, check state 1,
// check type 1 and reserved 4 bytes make 17.
constexpr std::size_t kBaseBodySize = 17;

// The bits are stored as they are, so a value comes back exactly, with no rounding through text.
void WriteDouble(ByteWriter& w, double value) { w.WriteU64LE(std::bit_cast<std::uint64_t>(value)); }
double ReadDouble(ByteReader& r, const char* what) { return std::bit_cast<double>(r.ReadU64LE(what)); }

void WriteRecord(ByteWriter& w, const TTmEditNode& node) {
  // The length counts UTF-16 units, not bytes: "abc" is written as 3 and takes 6 bytes.
  w.WriteU32LE(static_cast<std::uint32_t>(node.Text.size()));
  w.WriteWideLE(node.Text);
  w.WriteU32LE(static_cast<std::uint32_t>(node.DocumentId));
  w.WriteU8(node.Kind);
  if (node.IsGroup()) {
    // Only a document has a creation time; another group writes 0.0 in its place, so the reader
    // can take the same fields for either kind. Group records end after the language.
    WriteDouble(w, node.Kind == nkDocument ? node.Created : 0.0);
    w.WriteU32LE(static_cast<std::uint32_t>(node.LanguageId));
    return;
  }
  w.WriteU32LE(static_cast<std::uint32_t>(node.Id));
  w.WriteU32LE(static_cast<std::uint32_t>(node.Node));
  WriteDouble(w, node.Changed);
  w.WriteU8(node.Status);
  w.WriteU8(node.Modified ? 1 : 0);
  w.WriteU32LE(static_cast<std::uint32_t>(node.LockId));
  w.WriteU16LE(node.Hotkey);
}

// Counts the nodes written against the header's count for the progress.
struct TWriteCount {
  const TOfflineProgress* Progress = nullptr;
  std::size_t Done = 0, Total = 1;
  // Called before a node's bytes are written, so with four nodes the callback sees 0.25, 0.5, 0.75
  // and 1.0. Both a null pointer and an empty function mean that nobody is listening. The
  // exception unwinds the whole recursion.
  void Step() {
    ++Done;
    if (Progress && *Progress && !(*Progress)(static_cast<double>(Done) / static_cast<double>(Total)))
      throw ECancelException();
  }
};

// A node chunk holds a base chunk and then a user chunk. The children are written inside the base
// chunk, after its 17 fixed bytes, so they come before their parent's own record.
void WriteNode(ByteWriter& w, const TTmEditNode& node, TWriteCount& count) {
  count.Step();
  w.WriteU32LE(kNodeChunk);
  const std::size_t nodeLength = w.ReserveU32();
  w.WriteU32LE(kBaseChunk);
  const std::size_t baseLength = w.ReserveU32();
  w.WriteU32LE(static_cast<std::uint32_t>(node.Children.size()));
  w.WriteU32LE(static_cast<std::uint32_t>(node.Height));
  std::uint16_t states = kNodeStateInitialized;
  if (!node.Children.empty()) states |= kNodeStateHasChildren;
  if (node.Expanded) states |= kNodeStateExpanded;
  if (node.Visible) states |= kNodeStateVisible;
  // An expanded, visible node with children has 0x01 + 0x08 + 0x20 + 0x40 = 0x69, and the mask
  // lets all four bits through.
  w.WriteU16LE(states & kNodeStateMask);
  w.WriteU8(0);                         // alignment
  w.WriteU8(node.Bookmarked ? 1 : 0);   // check state: a bookmark is a check mark
  w.WriteU8(0);                         // check type
  w.WriteU32LE(0);                      // reserved
  for (const auto& child : node.Children) WriteNode(w, *child, count);
  // A length counts what follows its own four bytes. For a childless node at offset 0 the field
  // lies at 12 and the body ends at 33, so 33 - 12 - 4 = 17 is stored.
  w.PatchU32LE(baseLength, static_cast<std::uint32_t>(w.Size() - baseLength - 4));
  w.WriteU32LE(kUserChunk);
  const std::size_t userLength = w.ReserveU32();
  WriteRecord(w, node);
  w.PatchU32LE(userLength, static_cast<std::uint32_t>(w.Size() - userLength - 4));
  w.PatchU32LE(nodeLength, static_cast<std::uint32_t>(w.Size() - nodeLength - 4));
}

void WriteTree(ByteWriter& w, const TTmNodeTree& tree, TWriteCount& count) {
  // Written unit by unit, so the byte order in the file does not depend on the machine.
  for (char16_t unit : kTreeSignature) w.WriteU16LE(unit);
  w.WriteU32LE(static_cast<std::uint32_t>(tree.TopCount()));
  for (const auto& top : tree.Root().Children) WriteNode(w, *top, count);
}

void ReadRecord(ByteReader& r, TTmEditNode& node) {
  const std::uint32_t length = r.ReadU32LE("node text length");
  // Tested before the text is read, so that a damaged length cannot ask for a huge string. The
  // limit is in bytes and a unit takes two, hence the half.
  if (length > limits::kMaxStringBytes / 2) throw EFormatError(r.Source(), r.BaseOffset() + r.Position(), "node text", u"text too long");
  node.Text = r.ReadWideLE(length, "node text");
  node.DocumentId = r.ReadI32LE("DocumentId");
  const std::uint8_t kind = r.ReadU8("Kind");
  // The kind decides which fields follow, so an unknown one cannot be skipped over. The position
  // steps back by one to name the byte just read.
  if (kind > nkTranslation) throw EFormatError(r.Source(), r.BaseOffset() + r.Position() - 1, "Kind", u"unknown node kind");
  node.Kind = static_cast<TTmNodeKind>(kind);
  if (node.IsGroup()) {
    node.Created = ReadDouble(r, "Created");
    node.LanguageId = r.ReadI32LE("LanguageId");
    return;
  }
  node.Id = r.ReadI32LE("Id");
  node.Node = r.ReadI32LE("Node");
  node.Changed = ReadDouble(r, "Changed");
  node.Status = static_cast<TTmEditStatus>(r.ReadU8("Status"));
  node.Modified = r.ReadU8("Modified") != 0;
  node.LockId = r.ReadI32LE("LockId");
  node.Hotkey = r.ReadU16LE("Hotkey");
}

std::unique_ptr<TTmEditNode> ReadNode(ByteReader& r, int depth) {
  // The manager's trees are two levels deep; anything deeper is not ours.
  if (depth > limits::kMaxNestingDepth)
    throw EFormatError(r.Source(), r.BaseOffset() + r.Position(), "node chunk", u"nodes nested too deeply");
  // The position in the error steps back over the four bytes just read, so it points at the start
  // of the wrong chunk.
  if (r.ReadU32LE("node chunk type") != kNodeChunk)
    throw EFormatError(r.Source(), r.BaseOffset() + r.Position() - 4, "node chunk", u"not a node chunk");
  const std::uint32_t nodeLength = r.ReadU32LE("node chunk length");
  // The sub-reader is taken at the present position before the outer reader skips the chunk. The
  // outer one then stands at the next sibling however much of this chunk gets used.
  ByteReader chunk = r.Sub(r.Position(), nodeLength, "node chunk");
  r.Skip(nodeLength, "node chunk");

  auto node = std::make_unique<TTmEditNode>();
  if (chunk.ReadU32LE("base chunk type") != kBaseChunk)
    throw EFormatError(chunk.Source(), chunk.BaseOffset() + chunk.Position() - 4, "base chunk", u"not a base chunk");
  const std::uint32_t baseLength = chunk.ReadU32LE("base chunk length");
  ByteReader base = chunk.Sub(chunk.Position(), baseLength, "base chunk");
  chunk.Skip(baseLength, "base chunk");
  const std::uint32_t childCount = base.ReadU32LE("child count");
  node->Height = base.ReadI32LE("node height");
  // Only the expanded and visible bits are taken over. Whether there are children follows from the
  // child count.
  const std::uint16_t states = base.ReadU16LE("node states");
  base.Skip(1, "alignment");
  node->Bookmarked = base.ReadU8("check state") == 1;
  // One byte of check type and four reserved ones, which the writer fills with zeros.
  base.Skip(1 + 4, "check type");
  node->Expanded = (states & kNodeStateExpanded) != 0;
  node->Visible = (states & kNodeStateVisible) != 0;
  // Each child takes at least its two chunk headers and a base body, so
  // a count the chunk cannot hold is refused before anything is made.
  if (childCount > base.Remaining() / (16 + kBaseBodySize))
    throw EFormatError(base.Source(), base.BaseOffset(), "child count", u"more children than the chunk holds");
  // Each call uses up one child chunk of the base reader. The smallest is 16 + 17 = 33 bytes, so
  // 66 bytes left admit two children at most.
  for (std::uint32_t i = 0; i < childCount; ++i) node->AddChild(ReadNode(base, depth + 1));
  // The user chunk may be missing; the node then keeps the values it was created with, apart from
  // those of the base chunk.
  if (!chunk.Eof()) {
    if (chunk.ReadU32LE("user chunk type") != kUserChunk)
      throw EFormatError(chunk.Source(), chunk.BaseOffset() + chunk.Position() - 4, "user chunk", u"not a user chunk");
    const std::uint32_t userLength = chunk.ReadU32LE("user chunk length");
    ByteReader user = chunk.Sub(chunk.Position(), userLength, "user chunk");
    ReadRecord(user, *node);
  }
  return node;
}

void ReadTree(ByteReader& r, TTmNodeTree& tree) {
  if (r.Remaining() < sizeof kTreeSignature) throw EOfflineContentError(LoadResString(STreeNotEnoughData));
  char16_t signature[6];
  for (char16_t& unit : signature) unit = r.ReadU16LE("tree signature");
  const char16_t version = signature[3];
  // The expected version is put in place of the one read, so the comparison covers only the other
  // five units. The version is judged on its own afterwards: 2 and anything lower is read, 3 is
  // refused with its own message.
  signature[3] = kTreeSignature[3];
  if (std::memcmp(signature, kTreeSignature, sizeof signature) != 0)
    throw EOfflineContentError(LoadResString(STreeWrongFormat));
  if (version > kTreeStreamVersion) throw EOfflineContentError(LoadResString(STreeUnknownVersion));
  const std::uint32_t count = r.ReadU32LE("top-level node count");
  if (count > r.Remaining() / (16 + kBaseBodySize))
    throw EFormatError(r.Source(), r.BaseOffset() + r.Position() - 4, "top-level node count", u"more nodes than the file holds");
  tree.Clear();
  for (std::uint32_t i = 0; i < count; ++i) tree.AddTop(ReadNode(r, 1));
}

}  // namespace

std::vector<std::uint8_t> WriteOfflineContent(const TTmNodeTree& native, const TTmNodeTree& translations,
                                              const TOfflineProgress& progress) {
  ByteWriter w;
  const std::size_t total = native.TotalCount() + translations.TotalCount();
  // Two empty trees would make the total 0, so at least 1 is used as the divisor of the progress.
  // Such content is 44 bytes: the 12 of the header and, for each tree, 12 of signature and 4 of
  // count.
  TWriteCount count{&progress, 0, total > 0 ? total : 1};
  w.WriteU32LE(kOfflineHeaderSize);
  w.WriteU32LE(kOfflineFormatVersion);
  w.WriteU32LE(static_cast<std::uint32_t>(total));
  WriteTree(w, native, count);
  WriteTree(w, translations, count);
  return w.Take();
}

std::uint32_t ReadOfflineContent(ByteSpan data, const std::string& fileName, TTmNodeTree& native,
                                 TTmNodeTree& translations) {
  ByteReader r(data, fileName);
  // The size is tested first, so data shorter than a header is reported as an unknown format and
  // not as a file cut short.
  if (r.Remaining() < kOfflineHeaderSize || r.ReadU32LE("header size") != kOfflineHeaderSize)
    throw EOfflineContentError(LoadResString(SUnknownFormat));
  r.ReadU32LE("format version");  // any version of this header size is read
  const std::uint32_t count = r.ReadU32LE("node count");
  // Read into trees of their own, so an error in either one leaves the caller's trees as they
  // were.
  TTmNodeTree n, t;
  ReadTree(r, n);
  ReadTree(r, t);
  native.Clear();
  translations.Clear();
  // Only the top nodes are moved, and their children go with them. The emptied pointers left in n
  // and t are dropped with those trees.
  for (auto& top : n.Root().Children) native.AddTop(std::move(top));
  for (auto& top : t.Root().Children) translations.AddTop(std::move(top));
  return count;
}

void SaveOfflineContentFile(const std::string& fileName, const TTmNodeTree& native, const TTmNodeTree& translations,
                            const TOfflineProgress& progress) {
  // The whole content is built in memory first, so a stopped progress throws before the disk is
  // touched.
  const std::vector<std::uint8_t> bytes = WriteOfflineContent(native, translations, progress);
  if (const int error = WriteFileAtomically(
          fileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    throw EInOutError(Utf8ToWide(fileName + ": " + std::strerror(error)));
}

std::uint32_t LoadOfflineContentFile(const std::string& fileName, TTmNodeTree& native, TTmNodeTree& translations) {
  std::string bytes;
  if (const int error = ReadFileContents(fileName, bytes))
    throw EInOutError(Utf8ToWide(fileName + ": " + std::strerror(error)));
  // The span only views the bytes, which live until the call has returned.
  return ReadOfflineContent(ByteSpan(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), fileName,
                            native, translations);
}

}  // namespace gs
