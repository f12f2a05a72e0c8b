/*
 * Reads and writes the resource block at the end of a program file. ParseBlock works back from the
 * fixed footer to the table and checks each entry's range before keeping it; ReadFromFile gives it
 * just the tail, ReadFromBytes the whole image. Contents are fetched later by Read from the same
 * file or span, so that source must stay unchanged and, for a span, alive. AppendResources parses
 * the old block, merges the new resources over it and writes program, contents, table and footer
 * in that order.
 */
#include "foundation/appended_resources.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "foundation/format_limits.h"
#include "platform/unicode.h"

namespace gs {

namespace {

EFormatError BlockError(const std::string& source, std::uint64_t offset, const char* item, const char* reason) {
  return EFormatError(source, offset, item, Utf8ToWide(reason));
}

std::uint64_t FileSizeOf(std::ifstream& in) {
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  // tellg gives -1 on failure; as size 0 it is handled like a file too short for a footer.
  return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

// Parses footer and table given the file's size and the bytes of its tail
// (the last tail.size() bytes of the file).
void ParseBlock(std::span<const std::uint8_t> tail, std::uint64_t fileSize, const std::string& source,
                std::vector<TAppendedResourceEntry>& entries, std::uint64_t& programSize, bool& hasBlock,
                std::uint64_t* tableOffsetOut, std::uint32_t* tableSizeOut) {
  // The outputs start as "no block, all program", so an early return needs no further work.
  entries.clear();
  programSize = fileSize;
  hasBlock = false;
  if (fileSize < kAppendedFooterSize || tail.size() < kAppendedFooterSize) return;
  const std::uint8_t* footer = tail.data() + tail.size() - kAppendedFooterSize;
  // The magic fills the last 8 of the 32 bytes, after 8 + 4 + 4 + 8 bytes of numbers. A mismatch
  // is no error: the file is a plain program.
  if (std::memcmp(footer + 24, kAppendedResourceMagic, 8) != 0) return;
  const std::uint64_t footerOffset = fileSize - kAppendedFooterSize;
  ByteReader f(std::span<const std::uint8_t>(footer, kAppendedFooterSize), source, footerOffset);
  const std::uint64_t tableOffset = f.ReadU64LE("resource block footer");
  const std::uint32_t tableSize = f.ReadU32LE("resource block footer");
  const std::uint32_t count = f.ReadU32LE("resource block footer");
  const std::uint64_t blockStart = f.ReadU64LE("resource block footer");
  // The table must end exactly where the footer begins. A 1000-byte program with 200 bytes of
  // content and a 50-byte table has blockStart 1000, tableOffset 1200 and footerOffset 1250, so
  // tableSize must be 50. Testing tableOffset > footerOffset first keeps the unsigned subtraction
  // from wrapping.
  if (blockStart > footerOffset || tableOffset < blockStart || tableOffset > footerOffset ||
      tableSize != footerOffset - tableOffset)
    throw BlockError(source, footerOffset, "resource block footer", "the block's offsets do not fit the file");
  if (tableSize > limits::kMaxAppendedTableBytes || count > limits::kMaxAppendedResources)
    throw BlockError(source, footerOffset, "resource block footer", "the resource table is larger than allowed");
  // Handed out only after the limit check, because ReadFromFile allocates a buffer of this size.
  if (tableOffsetOut) *tableOffsetOut = tableOffset;
  if (tableSizeOut) *tableSizeOut = tableSize;
  if (tail.size() < kAppendedFooterSize + tableSize) return;  // the caller reads more and calls again
  ByteReader table(tail.subspan(tail.size() - kAppendedFooterSize - tableSize, tableSize), source, tableOffset);
  for (std::uint32_t i = 0; i < count; ++i) {
    TAppendedResourceEntry e;
    e.Type = table.ReadString(table.ReadU16LE("resource type length"), "resource type");
    e.Name = table.ReadString(table.ReadU16LE("resource name length"), "resource name");
    e.Offset = table.ReadU64LE("resource offset");
    e.Size = table.ReadU64LE("resource size");
    // The size is compared with the room left, since Offset + Size could wrap. With contents from
    // 1000 to 1200, an entry at 1150 with size 60 fails because 50 bytes remain.
    if (e.Offset < blockStart || e.Offset > tableOffset || e.Size > tableOffset - e.Offset)
      throw BlockError(source, tableOffset + table.Position(), "resource entry", "the resource lies outside the block");
    entries.push_back(std::move(e));
  }
  if (!table.Eof())
    throw BlockError(source, tableOffset + table.Position(), "resource table", "bytes follow the last entry");
  programSize = blockStart;
  hasBlock = true;
}

}  // namespace

TAppendedResources TAppendedResources::ReadFromFile(const std::string& fileName) {
  TAppendedResources r;
  r.fileName_ = fileName;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw BlockError(fileName, 0, "program file", std::strerror(errno));
  const std::uint64_t size = FileSizeOf(in);
  auto readTail = [&](std::uint64_t count) {
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(count));
    // seekg does nothing on a failed stream, so earlier error flags are dropped first.
    in.clear();
    in.seekg(static_cast<std::streamoff>(size - count));
    in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(count));
    if (static_cast<std::uint64_t>(in.gcount()) != count)
      throw BlockError(fileName, size - count, "resource block", "the file could not be read");
    return tail;
  };
  if (size < kAppendedFooterSize) {
    r.programSize_ = size;
    return r;
  }
  // The footer alone is read first, so a plain program costs one 32-byte read whatever its size.
  std::vector<std::uint8_t> tail = readTail(kAppendedFooterSize);
  std::uint64_t tableOffset = 0;
  std::uint32_t tableSize = 0;
  ParseBlock(tail, size, fileName, r.entries_, r.programSize_, r.hasBlock_, &tableOffset, &tableSize);
  // A table size without a block means the footer was valid but the table was not in the tail. An
  // empty block has table size 0 and is already accepted by the first call.
  if (!r.hasBlock_ && tableSize > 0) {
    tail = readTail(kAppendedFooterSize + static_cast<std::uint64_t>(tableSize));
    ParseBlock(tail, size, fileName, r.entries_, r.programSize_, r.hasBlock_, nullptr, nullptr);
  }
  return r;
}

TAppendedResources TAppendedResources::ReadFromBytes(std::span<const std::uint8_t> bytes, const std::string& source) {
  TAppendedResources r;
  r.fileName_ = source;
  // The span is not a copy; the caller keeps the bytes alive for as long as Read may be called.
  r.bytes_ = bytes;
  ParseBlock(bytes, bytes.size(), source, r.entries_, r.programSize_, r.hasBlock_, nullptr, nullptr);
  return r;
}

std::vector<std::string> TAppendedResources::Names(const std::string& type) const {
  std::vector<std::string> names;
  for (const TAppendedResourceEntry& e : entries_)
    if (e.Type == type) names.push_back(e.Name);
  return names;
}

// The pointer leads into entries_, so it is good only while this object lives and is not assigned
// to. If a table repeats a type and name, the first entry wins.
const TAppendedResourceEntry* TAppendedResources::Find(const std::string& type, const std::string& name) const {
  for (const TAppendedResourceEntry& e : entries_)
    if (e.Type == type && e.Name == name) return &e;
  return nullptr;
}

std::string TAppendedResources::Read(const TAppendedResourceEntry& entry) const {
  // After ReadFromBytes the name is just a label for error messages, so the content comes from the
  // span.
  if (!bytes_.empty() || fileName_.empty()) {
    // The entry is the caller's and may stem from another object, so its range is checked again
    // against these bytes.
    if (entry.Offset > bytes_.size() || entry.Size > bytes_.size() - entry.Offset)
      throw BlockError(fileName_, entry.Offset, "resource", "the resource lies outside the file");
    return std::string(reinterpret_cast<const char*>(bytes_.data() + entry.Offset), entry.Size);
  }
  std::ifstream in(fileName_, std::ios::binary);
  if (!in) throw BlockError(fileName_, entry.Offset, "resource", std::strerror(errno));
  std::string bytes(static_cast<std::size_t>(entry.Size), '\0');
  in.seekg(static_cast<std::streamoff>(entry.Offset));
  in.read(bytes.data(), static_cast<std::streamsize>(entry.Size));
  // Catches a file that has become shorter since its table was read.
  if (static_cast<std::uint64_t>(in.gcount()) != entry.Size)
    throw BlockError(fileName_, entry.Offset, "resource", "the file ends inside the resource");
  return bytes;
}

std::string AppendResources(const std::string& programBytes, const std::vector<TAppendedResource>& resources) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(programBytes.data());
  const TAppendedResources old = TAppendedResources::ReadFromBytes({data, programBytes.size()}, "program");
  // The pair as key sorts by type, then name, and keeps one content for each. New resources are
  // assigned after the old, so they replace them; within the new list the last duplicate wins.
  std::map<std::pair<std::string, std::string>, std::string> all;
  for (const TAppendedResourceEntry& e : old.Entries()) all[{e.Type, e.Name}] = old.Read(e);
  for (const TAppendedResource& r : resources) all[{r.Type, r.Name}] = r.Bytes;
  if (all.size() > limits::kMaxAppendedResources)
    throw BlockError("program", 0, "resource block", "too many resources");

  // ProgramSize stops at the old block's start, or covers all the bytes if there was none, so
  // blocks are replaced and do not pile up.
  std::string out = programBytes.substr(0, static_cast<std::size_t>(old.ProgramSize()));
  const std::uint64_t blockStart = out.size();
  ByteWriter table;
  for (const auto& [key, bytes] : all) {
    // The table stores both lengths in 16 bits; a longer name would be cut by the casts below.
    if (key.first.size() > 0xFFFF || key.second.size() > 0xFFFF)
      throw BlockError("program", 0, "resource block", "a resource name is too long");
    // Offsets count from the start of the file, not of the block: after a 1000-byte program, a
    // first content of 200 bytes gets 1000 and the next 1200.
    const std::uint64_t offset = out.size();
    out += bytes;
    table.WriteU16LE(static_cast<std::uint16_t>(key.first.size()));
    table.WriteString(key.first);
    table.WriteU16LE(static_cast<std::uint16_t>(key.second.size()));
    table.WriteString(key.second);
    table.WriteU64LE(offset);
    table.WriteU64LE(bytes.size());
  }
  // The same limit ParseBlock applies, so a block that could not be read back is refused here.
  if (table.Size() > limits::kMaxAppendedTableBytes)
    throw BlockError("program", 0, "resource block", "the resource table is larger than allowed");
  const std::uint64_t tableOffset = out.size();
  out.append(reinterpret_cast<const char*>(table.Data().data()), table.Size());
  ByteWriter footer;
  // Order and widths must match the reads in ParseBlock and add up to kAppendedFooterSize.
  footer.WriteU64LE(tableOffset);
  footer.WriteU32LE(static_cast<std::uint32_t>(table.Size()));
  footer.WriteU32LE(static_cast<std::uint32_t>(all.size()));
  footer.WriteU64LE(blockStart);
  // The explicit length 8 leaves out the array's terminating null.
  footer.WriteString(std::string_view(kAppendedResourceMagic, 8));
  out.append(reinterpret_cast<const char*>(footer.Data().data()), footer.Size());
  return out;
}

bool IsElfImage(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && bytes[0] == 0x7F && bytes[1] == 'E' && bytes[2] == 'L' && bytes[3] == 'F';
}

std::string DumpAppendedResources(const TAppendedResources& resources) {
  std::ostringstream out;
  out << "program " << resources.ProgramSize() << (resources.HasBlock() ? "" : " (no block)") << '\n';
  for (const TAppendedResourceEntry& e : resources.Entries())
    out << e.Type << ' ' << e.Name << ' ' << e.Size << '\n';
  return out.str();
}

int FuzzAppendedResources(const std::uint8_t* data, std::size_t size) {
  try {
    const TAppendedResources r = TAppendedResources::ReadFromBytes({data, size}, "fuzz");
    for (const TAppendedResourceEntry& e : r.Entries()) (void)r.Read(e);
    (void)DumpAppendedResources(r);
  } catch (const EFormatError&) {
  }
  return 0;
}

}  // namespace gs
