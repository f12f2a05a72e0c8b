// Named resources carried at the end of a program file. A self-installing
// package is a copy of the setup program with its payload appended: the
// blobs, then a table naming each (type, name, offset, size), then a
// fixed footer that points at the table. Programs that are not PE files
// (the Linux setup) keep their resources this way; tools that strip the
// executable must run before the block is appended, as it lies outside
// every section of the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/exception.h"

namespace gs {

struct TAppendedResource {
  std::string Type;  // "GLOSSANT", "LANGUAGEDLL" (UTF-8, compared exactly)
  std::string Name;
  std::string Bytes;
};

// Where each resource lies in the file (the bytes are read on demand).
struct TAppendedResourceEntry {
  std::string Type;
  std::string Name;
  std::uint64_t Offset = 0;
  std::uint64_t Size = 0;
};

// "GSRBLK01": the last bytes of a file carrying a block.
inline constexpr char kAppendedResourceMagic[9] = "GSRBLK01";
// The footer: table offset (8), table size (4), entry count (4), block
// start (8), magic (8).
inline constexpr std::size_t kAppendedFooterSize = 32;

class TAppendedResources {
 public:
  // The block of a file, read from its end. A file without a block has no
  // entries and ProgramSize() is the file's size; a damaged or cut block
  // raises EFormatError naming the file and what was read.
  static TAppendedResources ReadFromFile(const std::string& fileName);
  // The same from bytes already in memory (the whole file).
  static TAppendedResources ReadFromBytes(std::span<const std::uint8_t> bytes, const std::string& source);

  const std::vector<TAppendedResourceEntry>& Entries() const { return entries_; }
  // The bytes in front of the block: the program itself.
  std::uint64_t ProgramSize() const { return programSize_; }
  bool HasBlock() const { return hasBlock_; }
  // Entries of one type in the order they are stored (ascending by name,
  // as the writer sorts them).
  std::vector<std::string> Names(const std::string& type) const;
  const TAppendedResourceEntry* Find(const std::string& type, const std::string& name) const;
  // The content of an entry: from the file it was read from, or from the
  // bytes given to ReadFromBytes.
  std::string Read(const TAppendedResourceEntry& entry) const;

 private:
  std::string fileName_;
  std::span<const std::uint8_t> bytes_;
  std::vector<TAppendedResourceEntry> entries_;
  std::uint64_t programSize_ = 0;
  bool hasBlock_ = false;
};

// The program bytes (any block they carry is dropped) followed by a new
// block of the resources: those of the old block that the new list does not
// name (type and name) are kept, the new ones replace or are added.
// Resources are stored sorted by type, then name.
std::string AppendResources(const std::string& programBytes, const std::vector<TAppendedResource>& resources);

// Whether bytes start as an ELF program (the kind of file that carries its
// resources appended rather than in a PE resource section).
bool IsElfImage(std::span<const std::uint8_t> bytes);

// A stable line per entry (type, name, size), for dumps and tests.
std::string DumpAppendedResources(const TAppendedResources& resources);

// The fuzz entry point: any bytes as a program file with a block, every
// entry read.
int FuzzAppendedResources(const std::uint8_t* data, std::size_t size);

}  // namespace gs
