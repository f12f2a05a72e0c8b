// Overlay databases: the per-locale database of replacement copies of a
// base's localizable resources, described by its "ovly" resource, and the
// stripped base that is left when those resources are taken out.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "foundation/file_utils.h"
#include "platform/atomic_file.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/other/palm/palm_prc.h"
#include "targets/other/palm/palm_strings.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

constexpr TPalmType kOverlayType = PalmType("ovly");
// The id under which both builders below store the description.
constexpr std::uint16_t kOverlayId = 1000;
// The bytes PalmAppendDescriptionHead writes: 2 for the version, 4 each for flags and checksum, 4
// for the locale, 16 for type, creator and two dates, 2 for the count.
constexpr std::size_t kOverlayHeadSize = 32;
// Per resource 2 + 4 + 2 + 4 + 4 bytes, as written in BuildPalmOverlay. Offsets are computed from
// these two sizes, so a changed field needs a changed constant.
constexpr std::size_t kOverlayEntrySize = 16;


// Palm databases are big-endian: 0x1234 is stored as 0x12, 0x34.
void PalmAppendU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

void PalmAppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PalmAppendU16(out, static_cast<std::uint16_t>(value >> 16));
  PalmAppendU16(out, static_cast<std::uint16_t>(value));
}

// Bytes 6 to 9 follow the version and the flags. A description still filled with zeros yields 0,
// which WriteOverlay takes as having no checksum.
std::uint32_t PalmDescriptionChecksum(const TPalmDescription& description) {
  return static_cast<std::uint32_t>(description[6]) << 24 | static_cast<std::uint32_t>(description[7]) << 16 |
         static_cast<std::uint32_t>(description[8]) << 8 | description[9];
}

// The first 32 bytes of the database's "ovly" resource; false without one.
bool PalmReadDescription(const TPalmDatabase& db, ByteSpan file, const std::string& fileName,
                         TPalmDescription& description) {
  const TPalmDirEntry* entry = db.Find(kOverlayType);
  // The caller's description stays untouched here, so it must be initialized beforehand.
  if (!entry) return false;
  const ByteReader reader(file, fileName);
  // The copy below checks no bounds, so the entry's range and its 32 bytes are checked first.
  PalmNeed(reader.Sub(entry->Offset, entry->Length, "overlay description"), 0, kOverlayHeadSize,
           "overlay description");
  std::copy_n(file.begin() + entry->Offset, kOverlayHeadSize, description.begin());
  return true;
}

// The head of a description: version 4, then the fields of the base.
void PalmAppendDescriptionHead(std::vector<std::uint8_t>& out, std::uint32_t flags, std::uint32_t checksum,
                               std::uint32_t locale, const TPalmHeader& base, std::size_t count) {
  PalmAppendU16(out, 4);
  PalmAppendU32(out, flags);
  PalmAppendU32(out, checksum);
  // The low half goes first, unlike the other 32-bit fields: 0x00050002 is stored as 0x0002, then
  // 0x0005.
  PalmAppendU16(out, static_cast<std::uint16_t>(locale & 0xFFFF));
  PalmAppendU16(out, static_cast<std::uint16_t>(locale >> 16));
  PalmAppendU32(out, base.DatabaseType());
  PalmAppendU32(out, base.Creator());
  PalmAppendU32(out, base.CreationDate());
  PalmAppendU32(out, base.ModificationDate());
  PalmAppendU16(out, static_cast<std::uint16_t>(count));
}

void PalmWriteFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
  WriteFileAtomic(fileName, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

std::vector<std::uint8_t> ReadPalmDatabaseFile(const std::string& fileName) {
  std::error_code ec;
  const auto size = fs::file_size(fileName, ec);
  if (ec) throw Exception(Format(SPalmCannotReadFile, {fileName, Utf8ToWide(ec.message())}));
  // Checked before reading, so that an oversized file is never loaded into memory. EFBIG merely
  // supplies the message text.
  if (size > limits::kMaxBinaryFileSize)
    throw Exception(Format(SPalmCannotReadFile, {fileName, Utf8ToWide(std::strerror(EFBIG))}));
  std::string bytes;
  if (const int error = ReadFileContents(fileName, bytes))
    throw Exception(Format(SPalmCannotReadFile, {fileName, Utf8ToWide(std::strerror(error))}));
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void WritePalmDatabaseFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
  PalmWriteFile(fileName, bytes);
}

// The result is laid out as header, directory, description, then the resource bytes. All offsets
// are worked out in advance, so each part must come out exactly as long as computed and in this
// order.
std::vector<std::uint8_t> BuildPalmOverlay(ByteSpan base, const std::string& baseName, std::uint32_t locale,
                                           const std::string& suffix, const TPalmDescription& description,
                                           const std::string& overlayName) {
  const TPalmDatabase db = TPalmDatabase::Read(base, baseName);
  std::vector<const TPalmDirEntry*> localizable;
  for (const TPalmDirEntry& entry : db.Entries)
    if (IsLocalizablePalmType(entry.Type)) localizable.push_back(&entry);
  // One more than the localizable resources, for the description itself; the header stores the
  // count in 16 bits.
  const std::size_t n = localizable.size() + 1;
  if (n > 0xFFFF) throw EPalmWriteError(Format(SPalmTooManyResources, {overlayName}));

  // A copy, so creator and dates carry over while db.Header keeps the base's own values for the
  // name and the description.
  TPalmHeader header = db.Header;
  header.SetAttributes(0x0801);
  header.SetDatabaseType(kOverlayType);
  // The name field holds 31 bytes and a zero: the base's name is shortened
  // so that "_" and the suffix always fit.
  std::string name = db.Header.Name();
  // For the suffix "deDE" 26 bytes remain: 26 + 1 + 4 = 31. The test keeps the unsigned
  // subtraction from wrapping on a very long suffix.
  const std::size_t room = suffix.size() + 1 < 31 ? 31 - suffix.size() - 1 : 0;
  if (name.size() > room) name.resize(room);
  header.SetName(name + "_" + suffix);
  // The information blocks of the base are not copied.
  header.ClearInfoBlocks();
  header.SetResourceCount(static_cast<std::uint16_t>(n));

  std::vector<std::uint8_t> out(header.Bytes.begin(), header.Bytes.end());
  const std::size_t descriptionAt = kPalmHeaderSize + kPalmDirEntrySize * n;
  // With two localizable resources n is 3 and the description takes 32 + 16 * 2 = 64 bytes, placed
  // right after the directory.
  const std::size_t descriptionLength = kOverlayHeadSize + kOverlayEntrySize * (n - 1);
  PalmAppendU32(out, kOverlayType);
  PalmAppendU16(out, kOverlayId);
  PalmAppendU32(out, static_cast<std::uint32_t>(descriptionAt));

  struct TOvlyRscType {
    std::string Key;
    TPalmType Type;
    std::uint16_t Id;
    std::uint32_t Length;
    std::uint32_t Checksum;
  };
  std::vector<TOvlyRscType> described;
  // Held in 64 bits so that an offset beyond 32 bits is noticed below instead of wrapping around.
  std::uint64_t running = descriptionAt + descriptionLength;
  for (const TPalmDirEntry* entry : localizable) {
    if (running > 0xFFFFFFFFu) throw EPalmWriteError(Format(SPalmDatabaseTooLarge, {Utf8ToWide(overlayName)}));
    PalmAppendU32(out, entry->Type);
    PalmAppendU16(out, entry->Id);
    PalmAppendU32(out, static_cast<std::uint32_t>(running));
    running += entry->Length;
    described.push_back({PalmBlockKey(entry->Type, entry->Id), entry->Type, entry->Id, entry->Length,
                         PalmCrc16(base.subspan(entry->Offset, entry->Length))});
  }
  // Only the description is ordered by key. The directory and the data keep the base's order,
  // which is why the entries were gathered in a list of their own.
  std::stable_sort(described.begin(), described.end(),
                   [](const TOvlyRscType& a, const TOvlyRscType& b) { return a.Key < b.Key; });

  // Takes db.Header, not the changed copy: the description names the base's type, not the
  // overlay's.
  PalmAppendDescriptionHead(out, 4, PalmDescriptionChecksum(description), locale, db.Header, n - 1);
  for (const TOvlyRscType& entry : described) {
    PalmAppendU16(out, 2);
    PalmAppendU32(out, entry.Type);
    PalmAppendU16(out, entry.Id);
    PalmAppendU32(out, entry.Length);
    PalmAppendU32(out, entry.Checksum);
  }
  // Same order as the directory loop above, or the offsets written there would point at the wrong
  // resources.
  for (const TPalmDirEntry* entry : localizable)
    out.insert(out.end(), base.begin() + entry->Offset, base.begin() + entry->Offset + entry->Length);
  return out;
}

// False means the base file is shorter than a header. True does not prove that a file was written:
// a stripped base that is too short or belongs to another database ends the call without an
// overlay.
bool TPRC::WriteOverlay(const std::string& baseFile, const std::string& overlayFile, std::uint32_t locale,
                        const std::string& suffix) {
  const std::vector<std::uint8_t> base = ReadPalmDatabaseFile(baseFile);
  if (base.size() < kPalmHeaderSize) return false;
  const TPalmDatabase db = TPalmDatabase::Read(ByteSpan(base), baseFile);

  TPalmDescription description{};
  PalmReadDescription(db, ByteSpan(base), baseFile, description);
  if (PalmDescriptionChecksum(description) == 0) {
    // Where an earlier build left the stripped base ("all" beside the
    // language folders), its description has the base's checksum.
    const fs::path all = fs::path(baseFile).parent_path() / "all" / fs::path(baseFile).filename();
    std::error_code ec;
    // For build/app.prc this looks at build/all/app.prc. With the error code, a missing folder
    // counts as no file instead of throwing.
    if (fs::is_regular_file(all, ec)) {
      const std::vector<std::uint8_t> stripped = ReadPalmDatabaseFile(all.string());
      if (stripped.size() < kPalmHeaderSize) return true;
      const TPalmDatabase strippedDb = TPalmDatabase::Read(ByteSpan(stripped), all.string());
      // The first 32 header bytes are the name field. Name and creator must both agree, or the
      // checksum of a different database would end up in the overlay.
      if (!std::equal(db.Header.Bytes.begin(), db.Header.Bytes.begin() + 32, strippedDb.Header.Bytes.begin()) ||
          strippedDb.Header.Creator() != db.Header.Creator())
        return true;
      PalmReadDescription(strippedDb, ByteSpan(stripped), all.string(), description);
    }
  }
  // Also reached when no checksum was found; the overlay then carries 0.
  PalmWriteFile(overlayFile, BuildPalmOverlay(ByteSpan(base), baseFile, locale, suffix, description, overlayFile));
  return true;
}

std::vector<std::uint8_t> BuildPalmStrippedBase(ByteSpan base, const std::string& baseName,
                                                const std::string& outputName) {
  const TPalmDatabase db = TPalmDatabase::Read(base, baseName);
  std::uint32_t checksum = 0;
  std::size_t leftOut = 0;
  std::vector<const TPalmDirEntry*> kept;
  for (const TPalmDirEntry& entry : db.Entries) {
    // Summed before the entry is sorted out, so the checksum covers every resource of the base,
    // including those left out. Overlays later read this sum from the description.
    checksum += PalmCrc16(base.subspan(entry.Offset, entry.Length));
    if (IsLocalizablePalmType(entry.Type)) {
      ++leftOut;
    } else if (entry.Type != kOverlayType || entry.Id != kOverlayId) {
      // A description the base carries itself gives way to the new one:
      // two resources of one type and id make no valid database.
      kept.push_back(&entry);
    }
  }
  if (kept.size() + 1 > 0xFFFF) throw EPalmWriteError(Format(SPalmTooManyResources, {outputName}));

  TPalmHeader header = db.Header;
  header.ClearInfoBlocks();
  header.SetResourceCount(static_cast<std::uint16_t>(kept.size() + 1));
  std::vector<std::uint8_t> out(header.Bytes.begin(), header.Bytes.end());
  // Counts the description's directory entry too, although its data comes last in this layout.
  std::uint64_t running = kPalmHeaderSize + kPalmDirEntrySize * (kept.size() + 1);
  for (const TPalmDirEntry* entry : kept) {
    PalmAppendU32(out, entry->Type);
    PalmAppendU16(out, entry->Id);
    PalmAppendU32(out, static_cast<std::uint32_t>(running));
    running += entry->Length;
  }
  // One check is enough: the description has the highest offset, so if it fits in 32 bits, those
  // already written fit as well.
  if (running > 0xFFFFFFFFu) throw EPalmWriteError(Format(SPalmDatabaseTooLarge, {Utf8ToWide(outputName)}));
  PalmAppendU32(out, kOverlayType);
  PalmAppendU16(out, kOverlayId);
  PalmAppendU32(out, static_cast<std::uint32_t>(running));
  for (const TPalmDirEntry* entry : kept)
    out.insert(out.end(), base.begin() + entry->Offset, base.begin() + entry->Offset + entry->Length);
  // Only the head is written, with the number of resources taken out as its count; no entries
  // follow it.
  PalmAppendDescriptionHead(out, 2, checksum, 0, db.Header, leftOut);
  return out;
}

// Written to the "all" folder beside the base, the output is where WriteOverlay looks for a
// checksum, so it should be built before the overlays of a base that has none.
bool TPRC::WriteStrippedBase(const std::string& baseFile, const std::string& outputFile) {
  const std::vector<std::uint8_t> base = ReadPalmDatabaseFile(baseFile);
  if (base.size() < kPalmHeaderSize) return false;
  PalmWriteFile(outputFile, BuildPalmStrippedBase(ByteSpan(base), baseFile, outputFile));
  return true;
}

}  // namespace gs
