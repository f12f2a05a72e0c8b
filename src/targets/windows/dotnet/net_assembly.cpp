/*
 * Finds the manifest resources of a .NET image by following the chain from the PE data directory
 * to the CLI header, the metadata root and its streams. The table stream stores no table
 * positions, so ReadNetAssembly first reads the heap flags and the row counts; from these, Sizes
 * and the schema give the row widths and with them the start of each table. That order is binding:
 * a width computed before the row counts are in could be wrong and would shift everything after
 * it. ExtractedResxName stands apart and turns a resource name into an output file name.
 */
#include "targets/windows/dotnet/net_assembly.h"

#include <array>
#include <bit>

#include "foundation/format_limits.h"
#include "targets/windows/dotnet/dotnet_strings.h"
#include "targets/windows/resources/pe_image.h"

namespace gs {

using pe::IMAGE_DATA_DIRECTORY;
using pe::PeImage;

namespace net_assembly {

// The value is read little-endian, so the bytes in the file are 42 53 4A 42.
constexpr std::uint32_t kMetadataSignature = 0x424A5342;  // "BSJB"
constexpr std::uint32_t kCliHeaderDirectory = 14;
// One table for each bit of the 64-bit Valid mask.
constexpr int kTableCount = 64;
constexpr int kManifestResourceTable = 0x28;

// Column kinds of the table schema.
enum Column : std::uint8_t {
  // The order of the groups matters: Sizes::Of takes the range iField to iGenericParam for simple
  // indexes and what follows it for coded ones, so a new kind has to go inside its own group.
  c1,
  c2,
  c4,  // fixed sizes
  cString,
  cGuid,
  cBlob,
  // Simple indexes into a table.
  iField,
  iMethodDef,
  iParam,
  iTypeDef,
  iEvent,
  iProperty,
  iModuleRef,
  iAssemblyRef,
  iGenericParam,
  // Coded indexes.
  xTypeDefOrRef,
  xHasConstant,
  xHasCustomAttribute,
  xHasFieldMarshal,
  xHasDeclSecurity,
  xMemberRefParent,
  xHasSemantics,
  xMethodDefOrRef,
  xMemberForwarded,
  xImplementation,
  xCustomAttributeType,
  xResolutionScope,
  xTypeOrMethodDef,
};

// A coded index keeps a tag in its low TagBits bits, which selects one of the tables, and the row
// number in the bits above. Only the row counts of the tables are needed here, to decide whether
// the index takes two or four bytes.
struct Coded {
  int TagBits;
  std::vector<int> Tables;  // -1: a tag without a table
};

// The layouts are built once and handed out by reference. The default serves xTypeOrMethodDef, so
// a new coded kind without a case of its own would silently be sized like that one.
const Coded& CodedOf(Column c) {
  static const Coded kTypeDefOrRef{2, {0x02, 0x01, 0x1B}};
  static const Coded kHasConstant{2, {0x04, 0x08, 0x17}};
  static const Coded kHasCustomAttribute{5, {0x06, 0x04, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x00, 0x0E, 0x17, 0x14,
                                             0x11, 0x1A, 0x1B, 0x20, 0x23, 0x26, 0x27, 0x28, 0x2A, 0x2C, 0x2B}};
  static const Coded kHasFieldMarshal{1, {0x04, 0x08}};
  static const Coded kHasDeclSecurity{2, {0x02, 0x06, 0x20}};
  static const Coded kMemberRefParent{3, {0x02, 0x01, 0x1A, 0x06, 0x1B}};
  static const Coded kHasSemantics{1, {0x14, 0x17}};
  static const Coded kMethodDefOrRef{1, {0x06, 0x0A}};
  static const Coded kMemberForwarded{1, {0x04, 0x06}};
  static const Coded kImplementation{2, {0x26, 0x23, 0x27}};
  // Five tag values need 3 bits although only two of them name a table, so this index grows to
  // four bytes at 8192 rows, not at the 32768 that a 1-bit tag would allow.
  static const Coded kCustomAttributeType{3, {-1, -1, 0x06, 0x0A, -1}};
  static const Coded kResolutionScope{2, {0x00, 0x1A, 0x23, 0x01}};
  static const Coded kTypeOrMethodDef{1, {0x02, 0x06}};
  switch (c) {
    case xTypeDefOrRef:
      return kTypeDefOrRef;
    case xHasConstant:
      return kHasConstant;
    case xHasCustomAttribute:
      return kHasCustomAttribute;
    case xHasFieldMarshal:
      return kHasFieldMarshal;
    case xHasDeclSecurity:
      return kHasDeclSecurity;
    case xMemberRefParent:
      return kMemberRefParent;
    case xHasSemantics:
      return kHasSemantics;
    case xMethodDefOrRef:
      return kMethodDefOrRef;
    case xMemberForwarded:
      return kMemberForwarded;
    case xImplementation:
      return kImplementation;
    case xCustomAttributeType:
      return kCustomAttributeType;
    case xResolutionScope:
      return kResolutionScope;
    default:
      return kTypeOrMethodDef;
  }
}

// Called only for the range iField to iGenericParam; any other kind would fall through to the
// GenericParam table.
int SimpleTable(Column c) {
  switch (c) {
    case iField:
      return 0x04;
    case iMethodDef:
      return 0x06;
    case iParam:
      return 0x08;
    case iTypeDef:
      return 0x02;
    case iEvent:
      return 0x14;
    case iProperty:
      return 0x17;
    case iModuleRef:
      return 0x1A;
    case iAssemblyRef:
      return 0x23;
    default:
      return 0x2A;  // iGenericParam
  }
}

// The columns of the tables up to and including ManifestResource (0x28),
// those after it only as far as their row sizes do not matter here.
const std::vector<Column>& Schema(int table) {
  static const std::array<std::vector<Column>, 0x29> kSchema = {{
      {c2, cString, cGuid, cGuid, cGuid},                         // 0x00 Module
      {xResolutionScope, cString, cString},                       // 0x01 TypeRef
      {c4, cString, cString, xTypeDefOrRef, iField, iMethodDef},  // 0x02 TypeDef
      {iField},                                                   // 0x03 FieldPtr
      {c2, cString, cBlob},                                       // 0x04 Field
      {iMethodDef},                                               // 0x05 MethodPtr
      {c4, c2, c2, cString, cBlob, iParam},                       // 0x06 MethodDef
      {iParam},                                                   // 0x07 ParamPtr
      {c2, c2, cString},                                          // 0x08 Param
      {iTypeDef, xTypeDefOrRef},                                  // 0x09 InterfaceImpl
      {xMemberRefParent, cString, cBlob},                         // 0x0A MemberRef
      {c2, xHasConstant, cBlob},                                  // 0x0B Constant
      {xHasCustomAttribute, xCustomAttributeType, cBlob},         // 0x0C CustomAttribute
      {xHasFieldMarshal, cBlob},                                  // 0x0D FieldMarshal
      {c2, xHasDeclSecurity, cBlob},                              // 0x0E DeclSecurity
      {c2, c4, iTypeDef},                                         // 0x0F ClassLayout
      {c4, iField},                                               // 0x10 FieldLayout
      {cBlob},                                                    // 0x11 StandAloneSig
      {iTypeDef, iEvent},                                         // 0x12 EventMap
      {iEvent},                                                   // 0x13 EventPtr
      {c2, cString, xTypeDefOrRef},                               // 0x14 Event
      {iTypeDef, iProperty},                                      // 0x15 PropertyMap
      {iProperty},                                                // 0x16 PropertyPtr
      {c2, cString, cBlob},                                       // 0x17 Property
      {c2, iMethodDef, xHasSemantics},                            // 0x18 MethodSemantics
      {iTypeDef, xMethodDefOrRef, xMethodDefOrRef},               // 0x19 MethodImpl
      {cString},                                                  // 0x1A ModuleRef
      {cBlob},                                                    // 0x1B TypeSpec
      {c2, xMemberForwarded, cString, iModuleRef},                // 0x1C ImplMap
      {c4, iField},                                               // 0x1D FieldRVA
      {c4, c4},                                                   // 0x1E EncLog
      {c4},                                                       // 0x1F EncMap
      {c4, c2, c2, c2, c2, c4, cBlob, cString, cString},          // 0x20 Assembly
      {c4},                                                       // 0x21 AssemblyProcessor
      {c4, c4, c4},                                               // 0x22 AssemblyOS
      {c2, c2, c2, c2, c4, cBlob, cString, cString, cBlob},       // 0x23 AssemblyRef
      {c4, iAssemblyRef},                                         // 0x24 AssemblyRefProcessor
      {c4, c4, c4, iAssemblyRef},                                 // 0x25 AssemblyRefOS
      {c4, cString, cBlob},                                       // 0x26 File
      {c4, c4, cString, cString, xImplementation},                // 0x27 ExportedType
      {c4, c4, cString, xImplementation},                         // 0x28 ManifestResource
  }};
  // The index is not checked here: table must lie between 0 and 0x28.
  return kSchema[static_cast<std::size_t>(table)];
}

struct Sizes {
  // Kept for all 64 tables, also those past ManifestResource, because coded indexes refer to them:
  // xHasCustomAttribute can point into 0x2A, 0x2B and 0x2C.
  std::array<std::uint32_t, kTableCount> Rows{};
  std::size_t String = 2, Guid = 2, Blob = 2;

  std::size_t Of(Column c) const {
    switch (c) {
      case c1:
        return 1;
      case c2:
        return 2;
      case c4:
        return 4;
      case cString:
        return String;
      case cGuid:
        return Guid;
      case cBlob:
        return Blob;
      default:
        break;
    }
    // 65535 rows still fit a two-byte index, 65536 rows need four bytes.
    if (c >= iField && c <= iGenericParam) return Rows[static_cast<std::size_t>(SimpleTable(c))] < 0x10000 ? 2 : 4;
    // The tag takes its bits from the 16, and the largest table the index can reach decides. For
    // xImplementation, with 2 tag bits, 16383 rows in the largest of its three tables give two
    // bytes and 16384 give four.
    const Coded& coded = CodedOf(c);
    std::uint32_t most = 0;
    for (int t : coded.Tables)
      if (t >= 0) most = std::max(most, Rows[static_cast<std::size_t>(t)]);
    return most < (1u << (16 - coded.TagBits)) ? 2 : 4;
  }

  // Valid only once Rows and the heap widths are filled in. With small heaps and tables a
  // ManifestResource row takes 4 + 4 + 2 + 2 = 12 bytes.
  std::size_t RowSize(int table) const {
    std::size_t size = 0;
    for (Column c : Schema(table)) size += Of(c);
    return size;
  }
};

std::uint32_t ReadIndex(ByteReader& r, std::size_t size, const char* what) {
  return size == 2 ? r.ReadU16LE(what) : r.ReadU32LE(what);
}

// Index 0 is the empty string and is answered without touching the heap, so it also works when the
// metadata has no #Strings stream. Other indexes are byte offsets into the heap, read through a
// copy that leaves the caller's reader where it is.
std::string HeapString(const ByteReader& strings, std::uint32_t index) {
  if (index == 0) return std::string();
  ByteReader r = strings;
  r.Seek(index, "#Strings");
  return r.ReadZString("#Strings");
}

}  // namespace net_assembly

TNetAssemblyInfo ReadNetAssembly(ByteSpan file, const std::string& source) {
  const ByteReader reader(file, source);
  const PeImage image = PeImage::Parse(reader);
  const IMAGE_DATA_DIRECTORY cli = image.Directory(net_assembly::kCliHeaderDirectory);
  const auto fail = [&](std::size_t at, const char* what, const ResourceString& reason) {
    reader.Fail(at, what, LoadResString(reason));
  };
  // Cuts out the bytes at an RVA as a reader of their own, whose positions start at 0. An RVA of 0
  // means the structure is absent and is refused even if the image could map it. The dereference
  // below relies on fail raising.
  const auto at = [&](std::uint32_t rva, std::uint32_t size, const char* what) {
    const std::optional<std::size_t> offset = image.RvaToOffset(rva, size);
    if (!offset || rva == 0) fail(0, what, SNetBadOffset);
    return reader.Sub(*offset, size, what);
  };
  // 72 bytes is the full size of the CLI header, so the fixed offsets below lie inside it.
  if (cli.VirtualAddress == 0 || cli.Size < 72) fail(0, "IMAGE_COR20_HEADER", SNetNotAssembly);
  ByteReader header = at(cli.VirtualAddress, 72, "IMAGE_COR20_HEADER");
  // The size field and two 16-bit version numbers come first, 4 + 2 + 2 bytes.
  header.Seek(8, "MetaData");
  const std::uint32_t metadataRva = header.ReadU32LE("MetaData");
  const std::uint32_t metadataSize = header.ReadU32LE("MetaData");
  // Between the metadata directory, which ends at 16, and this one lie the flags and the entry
  // point, four bytes each.
  header.Seek(24, "Resources");
  const std::uint32_t resourcesRva = header.ReadU32LE("Resources");
  const std::uint32_t resourcesSize = header.ReadU32LE("Resources");

  ByteReader root = at(metadataRva, metadataSize, "metadata root");
  if (root.ReadU32LE("metadata signature") != net_assembly::kMetadataSignature)
    fail(root.BaseOffset(), "metadata root", SNetNotAssembly);
  root.Skip(8, "metadata version");
  const std::uint32_t versionLength = root.ReadU32LE("version length");
  // The length field sits at offset 12, after the signature and the 8 skipped bytes. Bounding it
  // here also keeps the rounding below from wrapping.
  if (versionLength > 255) fail(root.BaseOffset() + 12, "version length", SNetBadLength);
  // The version text is padded to a multiple of four: a length of 10 skips 12 bytes.
  root.Skip((versionLength + 3) & ~3u, "version");
  root.Skip(2, "flags");
  const std::uint16_t streamCount = root.ReadU16LE("stream count");
  if (streamCount > limits::kMaxNetMetadataStreams)
    fail(root.BaseOffset() + root.Position() - 2, "stream count", SNetTooManyRecords);
  ByteReader tables, strings;
  bool haveTables = false;
  for (std::uint16_t i = 0; i < streamCount; ++i) {
    const std::uint32_t offset = root.ReadU32LE("stream offset");
    const std::uint32_t size = root.ReadU32LE("stream size");
    // The name ends with a zero and is padded so that the next entry starts at a multiple of four:
    // "#~" takes two characters, the zero and one byte of padding.
    const std::string name = root.ReadZString("stream name", 32);
    while (root.Position() % 4) root.Skip(1, "stream name");
    // Stream offsets count from the start of the metadata root, not from the current position.
    // Cutting the stream does not move root, which goes on with the next entry.
    ByteReader stream = root.Sub(offset, size, "metadata stream");
    // "#-" is the uncompressed form of the table stream and is read by the same steps.
    if (name == "#~" || name == "#-") {
      tables = stream;
      haveTables = true;
    } else if (name == "#Strings") {
      strings = stream;
    }
  }
  if (!haveTables) fail(root.BaseOffset(), "#~", SNetNotAssembly);

  net_assembly::Sizes sizes;
  tables.Skip(6, "#~ header");
  const std::uint8_t heapSizes = tables.ReadU8("HeapSizes");
  tables.Skip(1, "#~ header");
  const std::uint64_t valid = tables.ReadU64LE("Valid");
  tables.Skip(8, "Sorted");
  // Each flag widens the indexes into one heap; 0x05 gives four bytes for strings and blobs and
  // leaves GUID indexes at two.
  if (heapSizes & 0x01) sizes.String = 4;
  if (heapSizes & 0x02) sizes.Guid = 4;
  if (heapSizes & 0x04) sizes.Blob = 4;
  // Only tables whose Valid bit is set have a row count, in ascending order of table number. The
  // loop has to cover all 64, since the table data begins only after the last count.
  for (int t = 0; t < net_assembly::kTableCount; ++t) {
    if (!(valid >> t & 1)) continue;
    const std::uint32_t rows = tables.ReadU32LE("Rows");
    if (rows > limits::kMaxNetMetadataRows)
      fail(tables.BaseOffset() + tables.Position() - 4, "Rows", SNetTooManyRecords);
    sizes.Rows[static_cast<std::size_t>(t)] = rows;
  }
  // Uncompressed tables carry four extra bytes.
  if (heapSizes & 0x40) tables.Skip(4, "#~ extra data");
  // Only the start of the Assembly table (0x20) is used later.
  std::array<std::size_t, net_assembly::kManifestResourceTable + 1> start{};
  // The tables lie one after another without gaps, so a table's start is the sum of the sizes
  // before it. One wrong row width would misplace all tables behind it.
  for (int t = 0; t <= net_assembly::kManifestResourceTable; ++t) {
    start[static_cast<std::size_t>(t)] = tables.Position();
    if (!(valid >> t & 1)) continue;
    const std::size_t rowSize = sizes.RowSize(t);
    tables.CheckCount(sizes.Rows[static_cast<std::size_t>(t)], rowSize, "metadata table", limits::kMaxNetMetadataRows);
    // The last table is not skipped, which leaves the reader on the first ManifestResource row for
    // the loop at the end.
    if (t < net_assembly::kManifestResourceTable)
      tables.Skip(sizes.Rows[static_cast<std::size_t>(t)] * rowSize, "metadata table");
  }

  TNetAssemblyInfo info;
  if (valid >> 0x20 & 1 && sizes.Rows[0x20] > 0) {
    // A copy, since tables itself must stay at the ManifestResource rows.
    ByteReader t = tables;
    // The 16 bytes are the hash algorithm (4), four version numbers of 2 bytes each and the flags
    // (4).
    t.Seek(start[0x20] + 16, "Assembly");
    // The value is not needed; reading it steps over a column whose width depends on the blob
    // heap.
    net_assembly::ReadIndex(t, sizes.Blob, "Assembly.PublicKey");
    info.Name = net_assembly::HeapString(strings, net_assembly::ReadIndex(t, sizes.String, "Assembly.Name"));
    info.Culture = net_assembly::HeapString(strings, net_assembly::ReadIndex(t, sizes.String, "Assembly.Culture"));
  }
  if (!(valid >> net_assembly::kManifestResourceTable & 1)) return info;
  const std::uint32_t rows = sizes.Rows[net_assembly::kManifestResourceTable];
  const std::size_t rowSize = sizes.RowSize(net_assembly::kManifestResourceTable);
  tables.CheckCount(rows, rowSize, "ManifestResource", limits::kMaxNetMetadataRows);
  const std::size_t implementationSize = sizes.Of(net_assembly::xImplementation);
  for (std::uint32_t i = 0; i < rows; ++i) {
    TNetManifestResource resource;
    const std::uint32_t offset = tables.ReadU32LE("ManifestResource.Offset");
    resource.Flags = tables.ReadU32LE("ManifestResource.Flags");
    resource.Name =
        net_assembly::HeapString(strings, net_assembly::ReadIndex(tables, sizes.String, "ManifestResource.Name"));
    // A null index means that the resource lies in this file; any other value names the file,
    // assembly or exported type that has it.
    const std::uint32_t implementation =
        net_assembly::ReadIndex(tables, implementationSize, "ManifestResource.Implementation");
    resource.Embedded = implementation == 0;
    if (resource.Embedded) {
      // Resolved only when an embedded resource turns up, so an assembly with none, or only linked
      // ones, may leave the Resources directory empty.
      ByteReader data = at(resourcesRva, resourcesSize, "Resources");
      // The offset counts from the start of the Resources data and leads to a four-byte length
      // with the bytes right behind it: offset 0x10 and length 0x20 give the bytes 0x14 to 0x33.
      data.Seek(offset, "manifest resource");
      const std::uint32_t length = data.ReadU32LE("manifest resource length");
      resource.Data = data.ReadBytes(length, "manifest resource");
    }
    info.Resources.push_back(std::move(resource));
  }
  return info;
}

// "App.Main.resources" becomes "App.Main.resx".
std::string ExtractedResxName(const std::string& resourceName) {
  std::string name = resourceName;
  static constexpr std::string_view kEnding = ".resources";
  // The ending is cut only if something stands before it, so a resource named just ".resources"
  // keeps its name and becomes ".resources.resx".
  if (name.size() > kEnding.size() && name.compare(name.size() - kEnding.size(), kEnding.size(), kEnding) == 0)
    name.resize(name.size() - kEnding.size());
  // Works on the bytes of the UTF-8 name, so one character outside ASCII turns into several
  // underscores: a two-byte letter gives "__". Path separators and colons are replaced here too.
  for (char& c : name) {
    const bool keep =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    if (!keep) c = '_';
  }
  // Names that are empty or consist of dots alone get a leading underscore: an empty name gives
  // "_.resx".
  if (name.empty() || name.find_first_not_of('.') == std::string::npos) name = "_" + name;
  return name + ".resx";
}

}  // namespace gs
