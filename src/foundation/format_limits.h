// Upper bounds on everything a binary input controls. Each reader checks its
// counts, lengths and depths against these before it allocates or recurses,
// so a hostile file costs bounded memory and time. Every limit says why it is
// large enough for real files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gs::limits {

// Whole input files kept in memory (PE images, form streams, Palm databases).
// The largest real Windows binaries we localize are a few hundred MB.
inline constexpr std::size_t kMaxBinaryFileSize = 1024u * 1024u * 1024u;

// Elements of one counted array read at once (a count field of the file).
// Real tables (directory entries, string tables, import lists) stay far below.
inline constexpr std::size_t kMaxArrayCount = 16u * 1024u * 1024u;

// One zero-terminated or counted string read from a binary. Resource names,
// DLL names and captions are short; 1 MB leaves room for long texts.
inline constexpr std::size_t kMaxStringBytes = 1024u * 1024u;

// Nesting of sub-structures (menus in menus, version blocks in blocks).
// Windows itself refuses far shallower trees.
inline constexpr int kMaxNestingDepth = 64;

// PE: sections in the section table. The format allows 96 in old loaders and
// 65535 in the field; real files have fewer than 100.
inline constexpr std::size_t kMaxPeSections = 96;

// PE: data directories in the optional header. The format defines 16.
inline constexpr std::uint32_t kMaxPeDataDirectories = 16;

// PE: size of the optional header as given by the file header. The PE32+
// header with 16 directories is 240 bytes; loaders accept a little more.
inline constexpr std::uint32_t kMaxPeOptionalHeaderSize = 4096;

// PE resource tree: entries of one directory. Each entry is 8 bytes, so a
// directory of this size is already 512 KB; real ones hold a few hundred.
inline constexpr std::size_t kMaxResourceDirectoryEntries = 65536;

// PE resource tree: all resources of a file (type x name x language).
// Large programs carry a few thousand.
inline constexpr std::size_t kMaxResources = 1u << 20;

// PE: the file alignment of an image. The format fixes it between 512 bytes
// and 64 KB; a rebuilt image pads at most one alignment before and after its
// new resource section.
inline constexpr std::uint32_t kMaxPeFileAlignment = 64u * 1024u;

// PE rewrite: bytes a rebuilt image may take beyond its input, the new
// resource section and the resources' own bytes. The new section's
// directory (entries, data entries, names) is counted apart, and two file
// alignments of padding fit in here.
inline constexpr std::size_t kMaxPeRebuildSlack = 4u * kMaxPeFileAlignment;

// PE resource tree: length in UTF-16 units of a resource name (the length
// field is 16 bits, so this is what the format can express).
inline constexpr std::size_t kMaxResourceNameUnits = 0xFFFF;

// PE import table: descriptors walked before giving up on a missing
// terminator. Real programs import from fewer than a few hundred DLLs.
inline constexpr std::size_t kMaxImportDescriptors = 65536;

// ---- ZIP archives (translator packages, Java archives) -----------------------------
// Checked against the sizes an archive declares before anything is written,
// and against the bytes an entry really yields while it is read (an entry
// that yields more than it declares is refused), so a bomb is refused at
// once and a lying one after its declared size.

// Entries of one archive. Far above the classes and resources of any real
// application (a large Java application carries some tens of thousands).
inline constexpr std::size_t kMaxZipEntries = 200000;

// One entry as unpacked. A package entry is read whole into memory before it
// is written, so this is the largest file we hold at once: the same bound as
// a binary input (a project or a developer's program is far below).
inline constexpr std::uint64_t kMaxZipEntrySize = kMaxBinaryFileSize;

// All entries of one archive together as unpacked: a Java archive is
// unpacked into a work folder. Real packages and archives stay below a few
// hundred MB.
inline constexpr std::uint64_t kMaxZipTotalSize = std::uint64_t{4} << 30;

// How many times its compressed size an entry, or the whole archive, may
// expand. Deflate cannot exceed about 1032:1; real texts, projects and
// programs compress between 2:1 and 30:1, an extremely repetitive XML file
// about 60:1. Only checked above kZipRatioFloor, where a bomb starts to cost.
inline constexpr std::uint64_t kMaxZipRatio = 100;
inline constexpr std::uint64_t kZipRatioFloor = std::uint64_t{64} << 20;

// ---- CMF fonts (AppForge bitmap fonts) --------------------------------------------
// Real fonts are a few kilobytes: a couple of hundred glyphs of at most
// 24 x 24 pixels.

// A whole file: even a complete bitmap font of the Unicode base plane at
// 24 x 24 pixels stays below 5 MB.
inline constexpr std::size_t kMaxCmfFileSize = 16u * 1024u * 1024u;

// Glyphs: the renderer reaches characters by their UTF-16 code, so a font can
// use at most 65536 of them.
inline constexpr std::size_t kMaxCmfGlyphs = 65536;

// Pixels of all glyph bitmaps together (glyphs may share their data, so the
// file size alone does not bound them): 65536 glyphs of 16 x 16.
inline constexpr std::size_t kMaxCmfGlyphPixels = 65536u * 256u;

// ---- XML names and texts kept for the life of the process -----------------------
// The reader interns short names and texts so that repeated ones share one
// copy. The tables only grow, so what a file can add to them is bounded:
// real vocabularies (project files, TMX, XLIFF) use a few hundred names.

// Element and attribute names kept, and the longest name kept.
inline constexpr std::size_t kMaxLastingXmlNames = 16384;
inline constexpr std::size_t kMaxLastingXmlNameLength = 64;

// Short attribute texts kept, and the longest text kept.
inline constexpr std::size_t kMaxLastingXmlTexts = 4096;
inline constexpr std::size_t kMaxLastingXmlTextLength = 64;

// Names one reader's own name table holds; further names are looked up
// without being added.
inline constexpr std::size_t kMaxReaderXmlNames = 1u << 16;

// Resources appended to a program file: entries and bytes of the table that
// names them. A setup carries a few dozen payloads; the table of a
// thousand entries with long names stays far below this.
inline constexpr std::size_t kMaxAppendedResources = 4096;
inline constexpr std::size_t kMaxAppendedTableBytes = 1024u * 1024u;

// ---- .NET binary data (serialized objects, .resources, assembly metadata) --------

// Records of one binary-serialized object graph. A list-view item with a
// dozen sub-items and its colours and fonts takes about 60; a tree node of a
// few thousand children stays far below.
inline constexpr std::size_t kMaxNetSerializedRecords = 1u << 20;

// Members of one serialized class. Real classes carry a few dozen; a tree
// node with many children names one member per child.
inline constexpr std::size_t kMaxNetClassMembers = 1u << 16;

// Resources of one .resources file. Large string tables hold some thousands.
inline constexpr std::size_t kMaxNetResources = 1u << 20;

// Types named by one .resources file; real files name a handful.
inline constexpr std::size_t kMaxNetResourceTypes = 1u << 16;

// Rows of one metadata table of an assembly (the row counts are 32-bit); real
// assemblies stay below a million rows in their largest table.
inline constexpr std::uint32_t kMaxNetMetadataRows = 1u << 24;

// Streams of the metadata root (the format has five; compilers add a few).
inline constexpr std::size_t kMaxNetMetadataStreams = 16;

}  // namespace gs::limits

namespace gs::xml_limits {

// Characters one document may add through entity expansion, counting every
// declaration value and every reference substituted. Real DTDs (XHTML, DocBook)
// expand to well under a megabyte; a billion-laughs document hits this at once.
inline constexpr std::size_t kMaxExpansionChars = 8u * 1024u * 1024u;

// Entities open inside one another while character data or a DTD is read.
// Real documents nest a handful; this bounds self-referring external files.
inline constexpr int kMaxEntityDepth = 32;

// Open elements. Real project and exchange files stay below 50 levels; the
// bound keeps the tree's recursive copy and numbering on a small stack.
inline constexpr int kMaxElementDepth = 4096;

// Size of an external file or HTTP body read for an entity or DTD.
inline constexpr std::size_t kMaxExternalBytes = 16u * 1024u * 1024u;

}  // namespace gs::xml_limits
