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

// Resources appended to a program file: entries and bytes of the table that
// names them. A setup carries a few dozen payloads; the table of a
// thousand entries with long names stays far below this.
inline constexpr std::size_t kMaxAppendedResources = 4096;
inline constexpr std::size_t kMaxAppendedTableBytes = 1024u * 1024u;

}  // namespace gs::limits
