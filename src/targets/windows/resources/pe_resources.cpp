#include "platform/atomic_file.h"
#include "targets/windows/resources/pe_resources.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <stdexcept>
#include <tuple>

#include "foundation/byte_writer.h"
#include "foundation/format_limits.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/windows/resources/windows_strings.h"

namespace gs {

namespace {

constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::size_t kDirectoryHeaderSize = 16;  // IMAGE_RESOURCE_DIRECTORY
constexpr std::size_t kDirectoryEntrySize = 8;    // IMAGE_RESOURCE_DIRECTORY_ENTRY
constexpr std::size_t kDataEntrySize = 16;        // IMAGE_RESOURCE_DATA_ENTRY

struct IMAGE_RESOURCE_DIRECTORY {
  std::uint32_t Characteristics = 0;
  std::uint32_t TimeDateStamp = 0;
  std::uint16_t MajorVersion = 0;
  std::uint16_t MinorVersion = 0;
  std::uint16_t NumberOfNamedEntries = 0;
  std::uint16_t NumberOfIdEntries = 0;
};

struct IMAGE_RESOURCE_DIRECTORY_ENTRY {
  std::uint32_t Name = 0;          // high bit: offset of a name string
  std::uint32_t OffsetToData = 0;  // high bit: offset of a subdirectory
};

struct IMAGE_RESOURCE_DATA_ENTRY {
  std::uint32_t OffsetToData = 0;  // an RVA, not an offset in the section
  std::uint32_t Size = 0;
  std::uint32_t CodePage = 0;
  std::uint32_t Reserved = 0;
};

// The bytes of [offset, offset + size) of the file, which the caller has
// checked lie in it, as a view that stays valid as long as the reader's
// owner keeps its bytes. None: the resources only name where their data
// lies.
using DataAt = std::function<ByteSpan(std::size_t offset, std::uint32_t size)>;

class ResourceTreeReader {
 public:
  ResourceTreeReader(std::uint64_t fileSize, DataAt dataAt, const pe::PeImage& image, ByteReader tree)
      : fileSize_(fileSize), dataAt_(std::move(dataAt)), image_(image), tree_(std::move(tree)) {}

  std::vector<PeResource> Read() {
    ReadDirectory(0, 0, {}, {});
    return std::move(out_);
  }

 private:
  // level 0 = types, 1 = names, 2 = languages. The depth is fixed by the
  // format, so the recursion is at most three calls deep.
  void ReadDirectory(int level, std::uint32_t offset, const TWinResourcePointer& type,
                     const TWinResourcePointer& name) {
    if (!visitedDirectories_.insert(offset).second) {
      tree_.Fail(offset, "IMAGE_RESOURCE_DIRECTORY", Format(SRsrcLoop, {offset}));
    }
    ByteReader r = tree_.SubFrom(offset, "IMAGE_RESOURCE_DIRECTORY");
    IMAGE_RESOURCE_DIRECTORY dir;
    dir.Characteristics = r.ReadU32LE("IMAGE_RESOURCE_DIRECTORY");
    dir.TimeDateStamp = r.ReadU32LE("IMAGE_RESOURCE_DIRECTORY");
    dir.MajorVersion = r.ReadU16LE("IMAGE_RESOURCE_DIRECTORY");
    dir.MinorVersion = r.ReadU16LE("IMAGE_RESOURCE_DIRECTORY");
    dir.NumberOfNamedEntries = r.ReadU16LE("IMAGE_RESOURCE_DIRECTORY");
    dir.NumberOfIdEntries = r.ReadU16LE("IMAGE_RESOURCE_DIRECTORY");
    const std::size_t count = std::size_t(dir.NumberOfNamedEntries) + dir.NumberOfIdEntries;
    r.CheckCount(count, kDirectoryEntrySize, "IMAGE_RESOURCE_DIRECTORY_ENTRY", limits::kMaxResourceDirectoryEntries);
    std::vector<IMAGE_RESOURCE_DIRECTORY_ENTRY> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      IMAGE_RESOURCE_DIRECTORY_ENTRY e;
      e.Name = r.ReadU32LE("IMAGE_RESOURCE_DIRECTORY_ENTRY.Name");
      e.OffsetToData = r.ReadU32LE("IMAGE_RESOURCE_DIRECTORY_ENTRY.OffsetToData");
      entries.push_back(e);
    }
    const std::size_t entriesAt = offset + kDirectoryHeaderSize;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto& e = entries[i];
      const std::size_t entryAt = entriesAt + i * kDirectoryEntrySize;
      TWinResourcePointer key = ReadKey(e.Name);
      const bool isDirectory = (e.OffsetToData & kHighBit) != 0;
      const std::uint32_t target = e.OffsetToData & ~kHighBit;
      if (level < 2) {
        if (!isDirectory) {
          tree_.Fail(entryAt, "IMAGE_RESOURCE_DIRECTORY_ENTRY", Format(SRsrcLeafAtDirectoryLevel, {level + 2}));
        }
        if (level == 0) {
          ReadDirectory(1, target, key, {});
        } else {
          ReadDirectory(2, target, type, key);
        }
      } else {
        if (isDirectory) tree_.Fail(entryAt, "IMAGE_RESOURCE_DIRECTORY_ENTRY", LoadResString(SRsrcDirectoryAtLeafLevel));
        ReadData(target, type, name, key.IsName() ? 0 : key.Id());
      }
    }
  }

  TWinResourcePointer ReadKey(std::uint32_t field) {
    if ((field & kHighBit) == 0) return TWinResourcePointer(static_cast<std::uint16_t>(field & 0xFFFF));
    const std::uint32_t at = field & ~kHighBit;
    ByteReader s = tree_.SubFrom(at, "IMAGE_RESOURCE_DIR_STRING_U");
    std::uint16_t length = s.ReadU16LE("IMAGE_RESOURCE_DIR_STRING_U.Length");
    return TWinResourcePointer::FromName(s.ReadWideLE(length, "IMAGE_RESOURCE_DIR_STRING_U.NameString"));
  }

  void ReadData(std::uint32_t offset, const TWinResourcePointer& type, const TWinResourcePointer& name,
                std::uint16_t language) {
    if (!visitedData_.insert(offset).second) {
      tree_.Fail(offset, "IMAGE_RESOURCE_DATA_ENTRY", Format(SRsrcDataShared, {offset}));
    }
    if (out_.size() >= limits::kMaxResources) {
      tree_.Fail(offset, "IMAGE_RESOURCE_DATA_ENTRY", Format(SRsrcTooMany, {limits::kMaxResources}));
    }
    ByteReader r = tree_.Sub(offset, kDataEntrySize, "IMAGE_RESOURCE_DATA_ENTRY");
    IMAGE_RESOURCE_DATA_ENTRY d;
    d.OffsetToData = r.ReadU32LE("IMAGE_RESOURCE_DATA_ENTRY.OffsetToData");
    d.Size = r.ReadU32LE("IMAGE_RESOURCE_DATA_ENTRY.Size");
    d.CodePage = r.ReadU32LE("IMAGE_RESOURCE_DATA_ENTRY.CodePage");
    d.Reserved = r.ReadU32LE("IMAGE_RESOURCE_DATA_ENTRY.Reserved");
    auto at = image_.RvaToOffset(d.OffsetToData, d.Size);
    if (!at || *at > fileSize_ || d.Size > fileSize_ - *at) {
      tree_.Fail(offset, "IMAGE_RESOURCE_DATA_ENTRY.OffsetToData", Format(SRsrcDataOutside, {d.OffsetToData, d.Size}));
    }
    // Entries may share data (some linkers fold equal resources), but the
    // distinct pieces of data must fit in the file, or a small file would
    // stand for an enormous one.
    if (spans_.emplace(*at, d.Size).second) {
      dataBytes_ += d.Size;
      if (dataBytes_ > fileSize_) {
        tree_.Fail(offset, "IMAGE_RESOURCE_DATA_ENTRY.Size",
                   Format(SRsrcDataTooLarge, {static_cast<unsigned long long>(dataBytes_),
                                              static_cast<unsigned long long>(fileSize_)}));
      }
    }
    PeResource res;
    res.type = type;
    res.name = name;
    res.language = language;
    res.codePage = d.CodePage;
    if (dataAt_) {
      res.data = dataAt_(*at, d.Size);
    } else {
      res.fileAt = *at;
      res.fileSize = d.Size;
    }
    out_.push_back(std::move(res));
  }

  std::uint64_t fileSize_;
  DataAt dataAt_;
  const pe::PeImage& image_;
  ByteReader tree_;
  std::set<std::uint32_t> visitedDirectories_;
  std::set<std::uint32_t> visitedData_;
  std::set<std::pair<std::size_t, std::uint32_t>> spans_;
  std::uint64_t dataBytes_ = 0;
  std::vector<PeResource> out_;
};

std::uint32_t AlignUp(std::uint64_t value, std::uint32_t alignment, const ByteReader& file) {
  std::uint64_t r = (value + alignment - 1) / alignment * alignment;
  if (r > 0xFFFFFFFFull) file.Fail(0, "IMAGE_OPTIONAL_HEADER", LoadResString(SPeImageTooLarge));
  return static_cast<std::uint32_t>(r);
}

bool IsPowerOfTwo(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

void PutU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void PutSectionHeader(std::vector<std::uint8_t>& b, std::size_t at, const pe::IMAGE_SECTION_HEADER& s) {
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<std::uint8_t>(s.Name[i]);
  PutU32(b, at + 8, s.VirtualSize);
  PutU32(b, at + 12, s.VirtualAddress);
  PutU32(b, at + 16, s.SizeOfRawData);
  PutU32(b, at + 20, s.PointerToRawData);
  PutU32(b, at + 24, s.PointerToRelocations);
  PutU32(b, at + 28, s.PointerToLinenumbers);
  PutU16(b, at + 32, s.NumberOfRelocations);
  PutU16(b, at + 34, s.NumberOfLinenumbers);
  PutU32(b, at + 36, s.Characteristics);
}

void SetSectionName(pe::IMAGE_SECTION_HEADER& s, const char* name) {
  s.Name.fill(0);
  for (int i = 0; i < 8 && name[i]; ++i) s.Name[i] = name[i];
}

// The bytes of an image being rebuilt, held as pieces in file order: views of
// bytes that live elsewhere (the resources' data), ranges of the module's
// file, small buffers of its own and runs of zeros. Writing over a range
// replaces the pieces there, so the image is never copied as a whole before
// it is written.
class TByteRope {
 public:
  // source gives the bytes of file ranges; a rope without one holds none.
  explicit TByteRope(const PeModule* source = nullptr) : source_(source) {}

  std::size_t Size() const { return size_; }

  void Append(ByteSpan bytes) { Overwrite(size_, Piece{bytes.data(), bytes.size()}); }
  // [offset, offset + length) of the source's file.
  void AppendFileRange(std::uint64_t offset, std::size_t length) {
    Overwrite(size_, Piece{nullptr, length, offset});
  }
  void AppendZeros(std::size_t count) { Resize(size_ + count); }
  // A buffer of the rope's own (data entries, patched header fields).
  void AppendOwned(std::vector<std::uint8_t> bytes) { OverwriteOwned(size_, std::move(bytes)); }
  void OverwriteOwned(std::size_t at, std::vector<std::uint8_t> bytes) {
    owned_.push_back(std::move(bytes));
    Overwrite(at, Piece{owned_.back().data(), owned_.back().size()});
  }
  void Zero(std::size_t from, std::size_t to) {
    if (to > from) Overwrite(from, Piece{nullptr, to - from});
  }
  // Shortens, or lengthens with zeros.
  void Resize(std::size_t size) {
    if (size > size_) {
      pieces_.emplace(size_, Piece{nullptr, size - size_});
    } else {
      Split(size);
      pieces_.erase(pieces_.lower_bound(size), pieces_.end());
    }
    size_ = size;
  }
  // Another rope's bytes over this one from at on; its buffers move here.
  void Place(std::size_t at, TByteRope&& other) {
    for (auto& b : other.owned_) owned_.push_back(std::move(b));
    for (const auto& [offset, piece] : other.pieces_) Overwrite(at + offset, piece);
    other.pieces_.clear();
    other.size_ = 0;
  }

  std::uint8_t At(std::size_t at) const {
    auto it = std::prev(pieces_.upper_bound(at));
    const Piece& p = it->second;
    if (p.data) return p.data[at - it->first];
    if (p.file == kNoFile) return 0;
    std::uint8_t b = 0;
    source_->ReadAt(p.file + (at - it->first), &b, 1);
    return b;
  }
  // f(data, length) for the bytes in order, in pieces of at most kChunk for
  // what comes from the file; data is nullptr for zeros. The file is read
  // in windows of kChunk, so that the many small ranges of resources read
  // on demand, which lie close together, cost one read per window.
  static constexpr std::size_t kChunk = 64u << 10;
  template <class F>
  void ForEach(F&& f) const {
    std::unique_ptr<std::uint8_t[]> buffer;
    std::uint64_t windowAt = 0;
    std::size_t windowLength = 0;
    for (const auto& [offset, piece] : pieces_) {
      if (piece.data || piece.file == kNoFile) {
        f(piece.data, piece.length);
        continue;
      }
      if (!buffer) buffer.reset(new std::uint8_t[kChunk]);
      for (std::size_t done = 0; done < piece.length;) {
        const std::size_t n = std::min(kChunk, piece.length - done);
        const std::uint64_t at = piece.file + done;
        if (at < windowAt || at - windowAt > windowLength || n > windowLength - (at - windowAt)) {
          windowAt = at;
          const std::uint64_t left = source_->FileSize() > at ? source_->FileSize() - at : 0;
          windowLength = static_cast<std::size_t>(std::max<std::uint64_t>(n, std::min<std::uint64_t>(kChunk, left)));
          source_->ReadAt(windowAt, buffer.get(), windowLength);
        }
        f(static_cast<const std::uint8_t*>(buffer.get() + (at - windowAt)), n);
        done += n;
      }
    }
  }
  std::vector<std::uint8_t> Materialize() const {
    std::vector<std::uint8_t> out(size_);
    std::size_t at = 0;
    ForEach([&](const std::uint8_t* data, std::size_t length) {
      if (data) std::memcpy(out.data() + at, data, length);
      at += length;
    });
    return out;
  }

 private:
  static constexpr std::uint64_t kNoFile = UINT64_MAX;
  struct Piece {
    const std::uint8_t* data;  // nullptr: a file range, or zeros
    std::size_t length;
    std::uint64_t file = kNoFile;  // where a file range starts in the file

    Piece Tail(std::size_t head) const {
      return Piece{data ? data + head : nullptr, length - head, file == kNoFile ? kNoFile : file + head};
    }
  };

  // Makes a piece begin at at (at most the size).
  void Split(std::size_t at) {
    if (at >= size_) return;
    auto it = std::prev(pieces_.upper_bound(at));
    if (it->first == at) return;
    const std::size_t head = at - it->first;
    Piece tail = it->second.Tail(head);
    it->second.length = head;
    pieces_.emplace(at, tail);
  }
  void Overwrite(std::size_t at, const Piece& piece) {
    if (piece.length == 0) {
      if (at > size_) Resize(at);
      return;
    }
    const std::size_t end = at + piece.length;
    if (end > size_) Resize(end);
    Split(at);
    Split(end);
    pieces_.erase(pieces_.lower_bound(at), pieces_.lower_bound(end));
    pieces_.emplace(at, piece);
  }

  const PeModule* source_;
  std::map<std::size_t, Piece> pieces_;  // by offset; they cover [0, size_) without gaps
  std::deque<std::vector<std::uint8_t>> owned_;
  std::size_t size_ = 0;
};

std::vector<std::uint8_t> U16Bytes(std::uint16_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8)}; }

std::vector<std::uint8_t> U32Bytes(std::uint32_t v) {
  return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

std::vector<std::uint8_t> SectionHeaderBytes(const pe::IMAGE_SECTION_HEADER& s) {
  std::vector<std::uint8_t> b(pe::IMAGE_SIZEOF_SECTION_HEADER);
  PutSectionHeader(b, 0, s);
  return b;
}

// The loader's checksum (see ComputePeChecksum) over the pieces of an image:
// the one's-complement sum of its 16-bit words, folded once at the end,
// which gives the same value as folding after every word.
std::uint32_t RopeChecksum(const TByteRope& image, std::size_t checkSumOffset) {
  std::uint64_t sum = 0;
  std::size_t pos = 0;
  image.ForEach([&](const std::uint8_t* data, std::size_t length) {
    if (!data) {
      pos += length;
      return;
    }
    if (pos < checkSumOffset + 4 && checkSumOffset < pos + length) {
      for (std::size_t i = 0; i < length; ++i, ++pos) {
        if (pos >= checkSumOffset && pos < checkSumOffset + 4) continue;
        sum += (pos & 1) ? std::uint64_t(data[i]) << 8 : data[i];
      }
      return;
    }
    // Bytes at even offsets are the low halves of the words, at odd ones
    // the high halves.
    std::uint64_t low = 0, high = 0;
    std::size_t i = 0;
    if (pos & 1) high += data[i++];
    if constexpr (std::endian::native == std::endian::little) {
      // Eight bytes at a step: the four words of a load summed in two
      // pairs of 32-bit lanes, which hold 65,536 steps' sums without
      // overflowing, folded into the total after each run of steps.
      constexpr std::uint64_t kWordLanes = 0x0000FFFF0000FFFFull;
      while (length - i >= 8) {
        std::uint64_t lanes = 0;
        for (int step = 0; step < 32768 && length - i >= 8; ++step, i += 8) {
          std::uint64_t x;
          std::memcpy(&x, data + i, 8);
          lanes += (x & kWordLanes) + ((x >> 16) & kWordLanes);
        }
        low += (lanes & 0xFFFFFFFFu) + (lanes >> 32);
      }
    }
    for (; i + 1 < length; i += 2) {
      low += data[i];
      high += data[i + 1];
    }
    if (i < length) low += data[i];
    sum += low + (high << 8);
    pos += length;
  });
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint32_t>(sum + image.Size());
}

}  // namespace

namespace {

// Where the resource tree lies in the file: from the directory's start to
// the end of its section's raw data, clipped to the file. Nothing for an
// image without a resource directory.
struct TreeExtent {
  std::size_t begin = 0, end = 0;
};

std::optional<TreeExtent> ResourceTreeExtent(std::uint64_t fileSize, const std::string& fileName,
                                             const pe::PeImage& image) {
  const pe::IMAGE_DATA_DIRECTORY dir = image.Directory(pe::IMAGE_DIRECTORY_ENTRY_RESOURCE);
  if (dir.VirtualAddress == 0) return std::nullopt;
  const ByteReader file(ByteSpan{}, fileName);  // names the file in failures
  const pe::IMAGE_SECTION_HEADER* s = image.SectionOfRva(dir.VirtualAddress);
  auto at = image.RvaToOffset(dir.VirtualAddress, kDirectoryHeaderSize);
  if (!s || !at) {
    file.Fail(image.DataDirectoryOffset() + 8 * pe::IMAGE_DIRECTORY_ENTRY_RESOURCE, "IMAGE_DATA_DIRECTORY",
              Format(SRsrcOutsideSections, {dir.VirtualAddress}));
  }
  std::uint64_t end = std::uint64_t(s->PointerToRawData) + s->SizeOfRawData;
  if (end > fileSize) end = fileSize;
  if (*at > end) {
    file.Fail(*at, "IMAGE_RESOURCE_DIRECTORY", Format(SRsrcOutsideSections, {dir.VirtualAddress}));
  }
  return TreeExtent{*at, static_cast<std::size_t>(end)};
}

}  // namespace

std::vector<PeResource> ReadPeResources(const ByteReader& file, const pe::PeImage& image) {
  auto extent = ResourceTreeExtent(file.Size(), file.Source(), image);
  if (!extent) return {};
  ByteReader tree = file.Sub(extent->begin, extent->end - extent->begin, "IMAGE_RESOURCE_DIRECTORY");
  const ByteSpan bytes = file.Data();
  return ResourceTreeReader(
             file.Size(), [bytes](std::size_t offset, std::uint32_t size) { return bytes.subspan(offset, size); },
             image, std::move(tree))
      .Read();
}

namespace {

// The new section as pieces: its directory, then views of the data.
TByteRope BuildResourceSectionPieces(std::span<const PeResource> resources, std::uint32_t sectionRva) {
  // The tree as the resources sorted by type, name and language, with the
  // runs of one name and of one type: pointers and indices only, no copy of
  // any name.
  std::vector<const PeResource*> leavesInOrder(resources.size());
  for (std::size_t i = 0; i < resources.size(); ++i) leavesInOrder[i] = &resources[i];
  auto keyLess = [](const PeResource* a, const PeResource* b) {
    if (auto c = a->type <=> b->type; c != 0) return c < 0;
    if (auto c = a->name <=> b->name; c != 0) return c < 0;
    return a->language < b->language;
  };
  std::stable_sort(leavesInOrder.begin(), leavesInOrder.end(), keyLess);
  {
    // A key given twice keeps its last resource.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < leavesInOrder.size(); ++i) {
      if (i + 1 < leavesInOrder.size() && !keyLess(leavesInOrder[i], leavesInOrder[i + 1])) continue;
      leavesInOrder[kept++] = leavesInOrder[i];
    }
    leavesInOrder.resize(kept);
  }
  struct Run {
    std::size_t first, last;  // [first, last)
  };
  std::vector<Run> nameRuns;  // of leavesInOrder
  std::vector<Run> typeRuns;  // of nameRuns
  for (std::size_t i = 0; i < leavesInOrder.size();) {
    const PeResource& head = *leavesInOrder[i];
    std::size_t j = i + 1;
    while (j < leavesInOrder.size() && leavesInOrder[j]->type == head.type && leavesInOrder[j]->name == head.name) ++j;
    if (typeRuns.empty() || !(leavesInOrder[nameRuns[typeRuns.back().first].first]->type == head.type))
      typeRuns.push_back({nameRuns.size(), nameRuns.size()});
    nameRuns.push_back({i, j});
    typeRuns.back().last = nameRuns.size();
    i = j;
  }
  auto typeOf = [&](const Run& t) -> const TWinResourcePointer& { return leavesInOrder[nameRuns[t.first].first]->type; };
  auto nameOf = [&](const Run& n) -> const TWinResourcePointer& { return leavesInOrder[n.first]->name; };

  auto dirSize = [](std::size_t n) { return kDirectoryHeaderSize + n * kDirectoryEntrySize; };
  // Offsets, in the order the section holds them: the root, the name
  // directories of each type, the language directories of each name, the
  // data entries, the name strings, the data.
  std::size_t pos = dirSize(typeRuns.size());
  std::vector<std::size_t> typeDirAt;
  for (const Run& t : typeRuns) {
    typeDirAt.push_back(pos);
    pos += dirSize(t.last - t.first);
  }
  std::vector<std::size_t> nameDirAt;
  for (const Run& n : nameRuns) {
    nameDirAt.push_back(pos);
    pos += dirSize(n.last - n.first);
  }
  const std::size_t leaves = leavesInOrder.size();
  const std::size_t dataEntriesAt = pos;
  pos += leaves * kDataEntrySize;
  std::map<WideString, std::size_t> stringAt;
  auto addString = [&](const TWinResourcePointer& p) {
    if (p.IsName() && !stringAt.count(p.Name())) {
      stringAt[p.Name()] = pos;
      pos += 2 + 2 * p.Name().size();
    }
  };
  for (const Run& t : typeRuns) {
    addString(typeOf(t));
    for (std::size_t n = t.first; n < t.last; ++n) addString(nameOf(nameRuns[n]));
  }

  // The directories, data entries and names go into one buffer of their
  // exact size.
  std::vector<std::uint8_t> head(pos);
  std::size_t cursor = 0;
  auto room = [&](std::size_t count) {
    if (count > head.size() - cursor) throw std::logic_error("Resource directory larger than laid out");
  };
  auto put16 = [&](std::uint16_t v) {
    room(2);
    PutU16(head, cursor, v);
    cursor += 2;
  };
  auto put32 = [&](std::uint32_t v) {
    room(4);
    PutU32(head, cursor, v);
    cursor += 4;
  };
  auto writeDirHeader = [&](std::size_t named, std::size_t ids) {
    put32(0);  // Characteristics
    put32(0);  // TimeDateStamp
    put16(0);  // MajorVersion
    put16(0);  // MinorVersion
    put16(static_cast<std::uint16_t>(named));
    put16(static_cast<std::uint16_t>(ids));
  };
  auto nameField = [&](const TWinResourcePointer& p) {
    return p.IsName() ? static_cast<std::uint32_t>(kHighBit | stringAt.at(p.Name())) : std::uint32_t(p.Id());
  };

  std::size_t namedTypes = 0;
  for (const Run& t : typeRuns) namedTypes += typeOf(t).IsName() ? 1 : 0;
  writeDirHeader(namedTypes, typeRuns.size() - namedTypes);
  for (std::size_t t = 0; t < typeRuns.size(); ++t) {
    put32(nameField(typeOf(typeRuns[t])));
    put32(static_cast<std::uint32_t>(kHighBit | typeDirAt[t]));
  }
  for (const Run& t : typeRuns) {
    std::size_t namedNames = 0;
    for (std::size_t n = t.first; n < t.last; ++n) namedNames += nameOf(nameRuns[n]).IsName() ? 1 : 0;
    writeDirHeader(namedNames, (t.last - t.first) - namedNames);
    for (std::size_t n = t.first; n < t.last; ++n) {
      put32(nameField(nameOf(nameRuns[n])));
      put32(static_cast<std::uint32_t>(kHighBit | nameDirAt[n]));
    }
  }
  for (const Run& n : nameRuns) {
    writeDirHeader(0, n.last - n.first);
    for (std::size_t leaf = n.first; leaf < n.last; ++leaf) {
      put32(leavesInOrder[leaf]->language);
      put32(static_cast<std::uint32_t>(dataEntriesAt + kDataEntrySize * leaf));
    }
  }
  // Data entries hold RVAs: patched once the data has its place.
  std::vector<std::pair<std::size_t, const PeResource*>> dataEntries;
  dataEntries.reserve(leaves);
  for (const PeResource* leaf : leavesInOrder) {
    dataEntries.emplace_back(cursor, leaf);
    put32(0);
    put32(static_cast<std::uint32_t>(leaf->Size()));
    put32(leaf->codePage);
    put32(0);
  }
  std::vector<const PeResource*>().swap(leavesInOrder);
  {
    // Strings in the order their offsets were assigned.
    std::vector<std::pair<std::size_t, const WideString*>> ordered;
    for (const auto& kv : stringAt) ordered.emplace_back(kv.second, &kv.first);
    std::sort(ordered.begin(), ordered.end());
    for (const auto& [at, text] : ordered) {
      (void)at;
      put16(static_cast<std::uint16_t>(text->size()));
      for (char16_t c : *text) put16(static_cast<std::uint16_t>(c));
    }
  }
  // Resources that share their bytes (equal data folded by a linker, or one
  // view queued twice) share them in the new section too; data read on
  // demand is shared by where it lies in the file. Each entry learns the
  // first entry with the same bytes from the entries sorted by where their
  // bytes lie: two indices an entry, where maps would hold a node each.
  const std::size_t entries = dataEntries.size();
  std::vector<std::uint32_t> firstEqual(entries);
  {
    auto keyOf = [&](std::uint32_t k) {
      const PeResource& r = *dataEntries[k].second;
      return r.OnDemand() ? std::make_tuple(true, r.fileAt, std::size_t(r.fileSize))
                          : std::make_tuple(false, std::uint64_t(reinterpret_cast<std::uintptr_t>(r.data.data())),
                                            r.data.size());
    };
    std::vector<std::uint32_t> byBytes(entries);
    for (std::size_t k = 0; k < entries; ++k) byBytes[k] = static_cast<std::uint32_t>(k);
    std::stable_sort(byBytes.begin(), byBytes.end(), [&](std::uint32_t a, std::uint32_t b) { return keyOf(a) < keyOf(b); });
    for (std::size_t i = 0; i < entries;) {
      std::size_t j = i + 1;
      while (j < entries && keyOf(byBytes[j]) == keyOf(byBytes[i])) ++j;
      for (std::size_t m = i; m < j; ++m) firstEqual[byBytes[m]] = byBytes[i];
      i = j;
    }
  }
  std::vector<std::uint32_t> rvaOf(entries);
  std::vector<std::pair<std::size_t, const PeResource*>> placed;  // offset in the section, resource
  std::size_t end = cursor;
  auto align8 = [](std::size_t v) { return (v + 7) / 8 * 8; };
  for (std::size_t k = 0; k < entries; ++k) {
    const auto& [entryAt, res] = dataEntries[k];
    if (res->Size() > 0 && firstEqual[k] != k) {
      rvaOf[k] = rvaOf[firstEqual[k]];
      PutU32(head, entryAt, rvaOf[k]);
      continue;
    }
    end = align8(end);
    rvaOf[k] = static_cast<std::uint32_t>(sectionRva + end);
    PutU32(head, entryAt, rvaOf[k]);
    placed.emplace_back(end, res);
    end += res->Size();
  }
  std::vector<std::uint32_t>().swap(firstEqual);
  std::vector<std::uint32_t>().swap(rvaOf);
  std::vector<std::pair<std::size_t, const PeResource*>>().swap(dataEntries);
  TByteRope section;
  section.AppendOwned(std::move(head));
  for (const auto& [at, res] : placed) {
    section.Resize(at);
    if (res->OnDemand())
      section.AppendFileRange(res->fileAt, res->fileSize);
    else
      section.Append(res->data);
  }
  section.Resize(align8(end));
  return section;
}

}  // namespace

std::vector<std::uint8_t> BuildResourceSection(std::span<const PeResource> resources, std::uint32_t sectionRva) {
  // Without a module there is no file to read data on demand from.
  for (const PeResource& r : resources)
    if (r.OnDemand()) throw Exception(SCannotReadFile, {std::string(), std::strerror(EINVAL)});
  return BuildResourceSectionPieces(resources, sectionRva).Materialize();
}

namespace {

std::int64_t ModifiedNs(const struct stat& st) {
  return std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Reads exactly count bytes at offset; a file that ends first has changed
// since its size was taken.
void ReadExactly(int fd, std::uint64_t offset, std::uint8_t* out, std::size_t count, const std::string& fileName) {
  while (count > 0) {
    const ssize_t n = ::pread(fd, out, count, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Exception(SCannotReadFile, {fileName, std::strerror(errno)});
    }
    if (n == 0) throw Exception(SCannotReadFile, {fileName, LoadResString(SPeFileChanged)});
    out += n;
    offset += static_cast<std::uint64_t>(n);
    count -= static_cast<std::size_t>(n);
  }
}

std::uint32_t U32At(ByteSpan b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}

// How much of the file's start the parse of the headers reads, judged from
// the part at hand: the DOS header, then the NT signature and file header,
// then the optional header and the section table. Sizes past their limits
// make the parse fail before it reads them, so they are clipped.
std::uint64_t HeaderExtent(ByteSpan start) {
  if (start.size() < 0x40) return 0x40;
  const std::uint64_t nt = U32At(start, 0x3C);
  if (nt + 4 + pe::IMAGE_SIZEOF_FILE_HEADER > start.size()) return nt + 4 + pe::IMAGE_SIZEOF_FILE_HEADER;
  const std::size_t sections = std::min<std::size_t>(start[nt + 6] | start[nt + 7] << 8, limits::kMaxPeSections);
  const std::size_t optional =
      std::min<std::size_t>(start[nt + 20] | start[nt + 21] << 8, limits::kMaxPeOptionalHeaderSize);
  return nt + 4 + pe::IMAGE_SIZEOF_FILE_HEADER + optional + sections * pe::IMAGE_SIZEOF_SECTION_HEADER;
}

}  // namespace

PeModule::PeModule() = default;

PeModule::~PeModule() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

// Pages of their own for a large buffer that is needed only for a moment.
class TScratchPages {
 public:
  explicit TScratchPages(std::size_t size) : size_(size > 0 ? size : 1) {
    void* p = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<std::uint8_t*>(p);
  }
  TScratchPages(const TScratchPages&) = delete;
  TScratchPages& operator=(const TScratchPages&) = delete;
  ~TScratchPages() { ::munmap(data_, size_); }
  std::uint8_t* Data() const { return data_; }

 private:
  std::size_t size_;
  std::uint8_t* data_ = nullptr;
};

}  // namespace

std::unique_ptr<PeModule> PeModule::LoadFromFile(const std::string& fileName, PeData data) {
  std::unique_ptr<PeModule> m(new PeModule);
  m->fileName_ = fileName;
  // Not blocking, so that a FIFO under the name cannot hang the open; reads
  // of a regular file are not affected.
  m->fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (m->fd_ < 0) throw Exception(SCannotReadFile, {fileName, std::strerror(errno)});
  struct stat st {};
  if (::fstat(m->fd_, &st) != 0) throw Exception(SCannotReadFile, {fileName, std::strerror(errno)});
  if (!S_ISREG(st.st_mode)) {
    throw Exception(SCannotReadFile, {fileName, std::strerror(S_ISDIR(st.st_mode) ? EISDIR : EINVAL)});
  }
  if (std::uint64_t(st.st_size) > limits::kMaxBinaryFileSize) {
    throw Exception(SCannotReadFile, {fileName, std::strerror(EFBIG)});
  }
  m->fileSize_ = static_cast<std::uint64_t>(st.st_size);
  m->loadedMtimeNs_ = ModifiedNs(st);
  auto readRegion = [&](std::uint64_t offset, std::size_t count) -> const Region& {
    Region& r = m->regions_.emplace_back();
    r.offset = offset;
    r.read.reset(new std::uint8_t[count > 0 ? count : 1]);
    ReadExactly(m->fd_, offset, r.read.get(), count, fileName);
    r.bytes = ByteSpan(r.read.get(), count);
    m->regionAt_.emplace(r.bytes.data(), &r);
    return r;
  };

  // The headers: as much of the file's start as their parse reads (and at
  // least a page, which holds them in most files).
  {
    std::vector<std::uint8_t> start;
    std::uint64_t want = std::min<std::uint64_t>(m->fileSize_, 4096);
    for (;;) {
      start.resize(static_cast<std::size_t>(want));
      ReadExactly(m->fd_, 0, start.data(), start.size(), fileName);
      const std::uint64_t need = std::min<std::uint64_t>(m->fileSize_, HeaderExtent(start));
      if (need <= start.size()) break;
      want = need;
    }
    Region& r = m->regions_.emplace_back();
    r.handedIn = std::move(start);
    r.bytes = ByteSpan(r.handedIn);
    m->regionAt_.emplace(r.bytes.data(), &r);
    m->headers_ = &r;
  }
  m->image_ = pe::PeImage::Parse(ByteReader(m->headers_->bytes, fileName));

  // The resource tree, and the data its entries name: views into the tree's
  // section as read, or read on their own when they lie elsewhere (once per
  // distinct piece, as entries may share their data).
  auto extent = ResourceTreeExtent(m->fileSize_, fileName, m->image_);
  if (extent && data == PeData::OnDemand) {
    // The directories, data entries and names come before the data in the
    // sections linkers write: a prefix of the section holds the tree. A
    // prefix that does not parse is grown until it is the whole section,
    // whose parse fails or succeeds as a held module's does (a prefix reads
    // the same bytes at the same offsets, only less of them).
    //
    // The first prefix holds the trees of most programs (a few thousand
    // resources), so that a load seldom has to try again, and stays small
    // beside the rows a rescan or a build already holds.
    // It is mapped apart from the heap and unmapped at once, so that its
    // pages neither stay with the heap nor wait there for a later use.
    const std::size_t length = extent->end - extent->begin;
    std::size_t prefix = std::min<std::size_t>(length, 256u << 10);
    for (;;) {
      TScratchPages bytes(prefix);
      ReadExactly(m->fd_, extent->begin, bytes.Data(), prefix, fileName);
      ByteReader tree(ByteSpan(bytes.Data(), prefix), fileName, extent->begin);
      try {
        m->resources_ = ResourceTreeReader(m->fileSize_, nullptr, m->image_, std::move(tree)).Read();
        break;
      } catch (const EFormatError&) {
        if (prefix == length) throw;
        prefix = prefix > length / 4 ? length : prefix * 4;
      }
    }
  } else if (extent) {
    const std::size_t length = extent->end - extent->begin;
    m->tree_ = m->RegionHolding(extent->begin, length);
    if (!m->tree_) m->tree_ = &readRegion(extent->begin, length);
    ByteReader tree(m->tree_->bytes.subspan(extent->begin - m->tree_->offset, length), fileName, extent->begin);
    std::map<std::pair<std::size_t, std::uint32_t>, ByteSpan> elsewhere;
    const PeModule* module = m.get();
    auto dataAt = [&, module](std::size_t offset, std::uint32_t size) -> ByteSpan {
      if (const Region* r = module->RegionHolding(offset, size)) return r->bytes.subspan(offset - r->offset, size);
      auto [it, fresh] = elsewhere.emplace(std::make_pair(offset, size), ByteSpan{});
      if (fresh) it->second = readRegion(offset, size).bytes;
      return it->second;
    };
    m->resources_ = ResourceTreeReader(m->fileSize_, dataAt, m->image_, std::move(tree)).Read();
  }
  m->BuildIndex();
  return m;
}

std::unique_ptr<PeModule> PeModule::LoadFromBytes(std::vector<std::uint8_t> bytes, std::string fileName) {
  std::unique_ptr<PeModule> m(new PeModule);
  m->fileName_ = std::move(fileName);
  m->fileSize_ = bytes.size();
  Region& r = m->regions_.emplace_back();
  r.handedIn = std::move(bytes);
  r.bytes = ByteSpan(r.handedIn);
  m->regionAt_.emplace(r.bytes.data(), &r);
  m->headers_ = m->tree_ = &r;
  ByteReader file(r.bytes, m->fileName_);
  m->image_ = pe::PeImage::Parse(file);
  m->resources_ = ReadPeResources(file, m->image_);
  m->BuildIndex();
  return m;
}

void PeModule::BuildIndex() {
  // The resource limit keeps every position within 32 bits.
  index_.resize(resources_.size());
  for (std::size_t i = 0; i < resources_.size(); ++i) index_[i] = static_cast<std::uint32_t>(i);
  std::stable_sort(index_.begin(), index_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const PeResource& x = resources_[a];
    const PeResource& y = resources_[b];
    if (auto c = x.type <=> y.type; c != 0) return c < 0;
    return x.name < y.name;
  });
}

std::pair<const std::uint32_t*, const std::uint32_t*> PeModule::Positions(const TWinResourcePointer& type,
                                                                          const TWinResourcePointer& name) const {
  auto before = [this](std::uint32_t i, const std::pair<const TWinResourcePointer*, const TWinResourcePointer*>& key) {
    const PeResource& r = resources_[i];
    if (auto c = r.type <=> *key.first; c != 0) return c < 0;
    return r.name < *key.second;
  };
  auto after = [this](const std::pair<const TWinResourcePointer*, const TWinResourcePointer*>& key, std::uint32_t i) {
    const PeResource& r = resources_[i];
    if (auto c = *key.first <=> r.type; c != 0) return c < 0;
    return *key.second < r.name;
  };
  const auto key = std::make_pair(&type, &name);
  const std::uint32_t* first = std::lower_bound(index_.data(), index_.data() + index_.size(), key, before);
  const std::uint32_t* last = std::upper_bound(first, index_.data() + index_.size(), key, after);
  return {first, last};
}

const PeModule::Region* PeModule::RegionHolding(std::uint64_t offset, std::size_t count) const {
  for (const Region* r : {headers_, tree_}) {
    if (r && offset >= r->offset && offset - r->offset <= r->bytes.size() &&
        count <= r->bytes.size() - (offset - r->offset))
      return r;
  }
  return nullptr;
}

std::optional<std::uint64_t> PeModule::FileOffsetOf(const std::uint8_t* p) const {
  auto it = regionAt_.upper_bound(p);
  if (it == regionAt_.begin()) return std::nullopt;
  const Region& r = *std::prev(it)->second;
  const std::size_t inRegion = static_cast<std::size_t>(p - r.bytes.data());
  if (inRegion >= r.bytes.size()) return std::nullopt;
  return r.offset + inRegion;
}

ByteSpan PeModule::DataOf(const PeResource& resource, std::vector<std::uint8_t>& buffer) const {
  if (!resource.OnDemand()) return resource.data;
  buffer.resize(resource.fileSize);
  ReadAt(resource.fileAt, buffer.data(), buffer.size());
  return ByteSpan(buffer);
}

std::size_t PeModule::HeldBytes() const {
  std::size_t n = 0;
  for (const Region& r : regions_) n += r.bytes.size();
  return n;
}

void PeModule::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const {
  if (offset > fileSize_ || count > fileSize_ - offset) {
    throw Exception(SCannotReadFile, {fileName_, std::strerror(EINVAL)});
  }
  if (const Region* r = RegionHolding(offset, count)) {
    if (count > 0) std::memcpy(out, r->bytes.data() + (offset - r->offset), count);
    return;
  }
  if (window_ && offset >= windowAt_ && offset - windowAt_ <= windowLength_ &&
      count <= windowLength_ - (offset - windowAt_)) {
    if (count > 0) std::memcpy(out, window_.get() + (offset - windowAt_), count);
    return;
  }
  // The rest of the file is read again now: it must be the file loaded, or
  // the image written would mix two files.
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || std::uint64_t(st.st_size) != fileSize_ ||
      ModifiedNs(st) != loadedMtimeNs_) {
    throw Exception(SCannotReadFile, {fileName_, LoadResString(SPeFileChanged)});
  }
  if (count == 0 || count > kReadWindow / 2) {
    ReadExactly(fd_, offset, out, count, fileName_);
    return;
  }
  if (!window_) window_.reset(new std::uint8_t[kReadWindow]);
  const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(kReadWindow, fileSize_ - offset));
  windowLength_ = 0;  // not valid until read whole
  ReadExactly(fd_, offset, window_.get(), length, fileName_);
  windowAt_ = offset;
  windowLength_ = length;
  std::memcpy(out, window_.get(), count);
}

bool PeModule::HasResourceDirectory() const {
  return image_.Directory(pe::IMAGE_DIRECTORY_ENTRY_RESOURCE).VirtualAddress != 0;
}

const PeResource* PeModule::Find(const TWinResourcePointer& type, const TWinResourcePointer& name) const {
  auto [first, last] = Positions(type, name);
  return first == last ? nullptr : &resources_[*first];
}

const PeResource* PeModule::Find(const TWinResourcePointer& type, const TWinResourcePointer& name,
                                 std::uint16_t language) const {
  auto [first, last] = Positions(type, name);
  for (; first != last; ++first)
    if (resources_[*first].language == language) return &resources_[*first];
  return nullptr;
}

std::vector<std::uint16_t> PeModule::Languages(const TWinResourcePointer& type, const TWinResourcePointer& name) const {
  std::vector<std::uint16_t> out;
  auto [first, last] = Positions(type, name);
  for (; first != last; ++first) out.push_back(resources_[*first].language);
  return out;
}

namespace {

// The rebuilt image as pieces over the module's bytes and the resources'
// data, which must stay alive while the pieces are used.
TByteRope RebuildImage(const PeModule& module, std::span<const PeResource> resources) {
  TByteRope out(&module);
  out.AppendFileRange(0, static_cast<std::size_t>(module.FileSize()));
  const pe::PeImage& img = module.Image();
  const ByteReader file(ByteSpan{}, module.FileName());  // names the file in failures
  const auto& opt = img.OptionalHeader();
  const std::uint32_t fa = opt.FileAlignment;
  const std::uint32_t sa = opt.SectionAlignment;
  if (!IsPowerOfTwo(fa) || !IsPowerOfTwo(sa) || sa < fa) {
    file.Fail(img.OptionalHeaderOffset() + 32, "IMAGE_OPTIONAL_HEADER.SectionAlignment", Format(SPeBadAlignment, {sa, fa}));
  }
  if (opt.NumberOfRvaAndSizes <= pe::IMAGE_DIRECTORY_ENTRY_RESOURCE) {
    file.Fail(img.OptionalHeaderOffset(), "IMAGE_OPTIONAL_HEADER.NumberOfRvaAndSizes",
              Format(SRsrcOutsideSections, {0u}));
  }
  if (fa > limits::kMaxPeFileAlignment) {
    file.Fail(img.OptionalHeaderOffset() + 36, "IMAGE_OPTIONAL_HEADER.FileAlignment",
              Format(SPeBadFileAlignment, {fa, limits::kMaxPeFileAlignment}));
  }
  // The rebuilt image holds the input, the new section and at most some
  // alignment; the resources' data that lie in the input must fit in it
  // (equal views counted once, as the section stores them once).
  {
    std::set<std::pair<const std::uint8_t*, std::size_t>> seen;
    std::set<std::pair<std::uint64_t, std::size_t>> seenInFile;
    std::uint64_t inInput = 0;
    for (const PeResource& r : resources) {
      if (r.OnDemand()) {
        if (r.fileSize > 0 && seenInFile.emplace(r.fileAt, r.fileSize).second) inInput += r.fileSize;
        continue;
      }
      if (r.data.empty() || !module.FileOffsetOf(r.data.data())) continue;
      if (seen.emplace(r.data.data(), r.data.size()).second) inInput += r.data.size();
    }
    if (inInput > module.FileSize()) {
      file.Fail(0, "IMAGE_RESOURCE_DATA_ENTRY",
                Format(SPeRebuildTooLarge, {static_cast<unsigned long long>(inInput),
                                            static_cast<unsigned long long>(module.FileSize())}));
    }
  }
  std::size_t maxOutput = static_cast<std::size_t>(module.FileSize()) + limits::kMaxPeRebuildSlack;
  std::vector<pe::IMAGE_SECTION_HEADER> sections = img.Sections();
  const pe::IMAGE_DATA_DIRECTORY dir = img.Directory(pe::IMAGE_DIRECTORY_ENTRY_RESOURCE);
  int rsrc = -1;
  int lastVa = -1;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const auto& s = sections[i];
    if (dir.VirtualAddress != 0 && dir.VirtualAddress >= s.VirtualAddress &&
        dir.VirtualAddress - s.VirtualAddress < s.VirtualExtent()) {
      rsrc = static_cast<int>(i);
    }
    if (lastVa < 0 || s.VirtualAddress > sections[lastVa].VirtualAddress) lastVa = static_cast<int>(i);
  }
  // Sharing the section with other data (the tree not at its start) would
  // make an in-place rewrite overwrite that data: treat it as no section.
  if (rsrc >= 0 && sections[rsrc].VirtualAddress != dir.VirtualAddress) rsrc = -1;

  auto nextVaAfter = [&](const pe::IMAGE_SECTION_HEADER& s) {
    std::uint64_t next = UINT64_MAX;
    for (const auto& o : sections) {
      if (o.VirtualAddress > s.VirtualAddress) next = std::min<std::uint64_t>(next, o.VirtualAddress);
    }
    return next;
  };
  auto zeroRaw = [&](const pe::IMAGE_SECTION_HEADER& s) {
    std::size_t from = std::min<std::size_t>(s.PointerToRawData, out.Size());
    std::size_t to = std::min<std::size_t>(std::size_t(s.PointerToRawData) + s.SizeOfRawData, out.Size());
    out.Zero(from, to);
  };
  auto placeAtEnd = [&](TByteRope& blob) {
    const std::size_t blobSize = blob.Size();
    std::uint32_t at = AlignUp(out.Size(), fa, file);
    std::uint32_t rawSize = AlignUp(blobSize, fa, file);
    AlignUp(std::uint64_t(at) + rawSize, 1, file);
    const std::uint64_t newSize = std::uint64_t(at) + rawSize;
    if (newSize > std::uint64_t(maxOutput) + blobSize) {
      file.Fail(0, "IMAGE_SECTION_HEADER",
                Format(SPeRebuildTooLarge, {static_cast<unsigned long long>(newSize),
                                            static_cast<unsigned long long>(maxOutput + blobSize)}));
    }
    out.Resize(at);
    out.Place(at, std::move(blob));
    out.Resize(std::size_t(at) + rawSize);
    return std::pair{at, rawSize};
  };

  std::uint32_t newRva = 0;
  std::uint32_t newSize = 0;
  bool placed = false;
  if (rsrc >= 0) {
    auto& s = sections[rsrc];
    TByteRope blob = BuildResourceSectionPieces(resources, s.VirtualAddress);
    const std::size_t blobSize = blob.Size();
    const bool last = rsrc == lastVa;
    const bool fitsRaw = blobSize <= s.SizeOfRawData &&
                         std::size_t(s.PointerToRawData) + s.SizeOfRawData <= out.Size();
    const bool fitsVa = last || std::uint64_t(s.VirtualAddress) + blobSize <= nextVaAfter(s);
    if (fitsRaw && fitsVa) {
      zeroRaw(s);
      out.Place(s.PointerToRawData, std::move(blob));
      s.VirtualSize = static_cast<std::uint32_t>(blobSize);
      placed = true;
    } else if (last) {
      // The last section may grow. Its raw data moves to the end of the file
      // unless it already is the end.
      const bool rawAtEnd = std::size_t(s.PointerToRawData) + s.SizeOfRawData == out.Size();
      if (rawAtEnd) {
        out.Resize(s.PointerToRawData);
      } else {
        zeroRaw(s);
      }
      auto [at, rawSize] = placeAtEnd(blob);
      s.PointerToRawData = at;
      s.SizeOfRawData = rawSize;
      s.VirtualSize = static_cast<std::uint32_t>(blobSize);
      placed = true;
    }
    if (placed) {
      newRva = s.VirtualAddress;
      newSize = static_cast<std::uint32_t>(blobSize);
      out.OverwriteOwned(img.SectionTableOffset() + rsrc * pe::IMAGE_SIZEOF_SECTION_HEADER, SectionHeaderBytes(s));
    }
  }
  if (!placed) {
    // A new last section. Its header goes after the table, in header space
    // that nothing uses.
    const std::size_t headerAt = img.SectionTableOffset() + sections.size() * pe::IMAGE_SIZEOF_SECTION_HEADER;
    std::size_t firstRaw = opt.SizeOfHeaders;
    for (const auto& s : sections) {
      if (s.SizeOfRawData != 0 && s.PointerToRawData != 0) firstRaw = std::min<std::size_t>(firstRaw, s.PointerToRawData);
    }
    bool room = sections.size() < limits::kMaxPeSections &&
                headerAt + pe::IMAGE_SIZEOF_SECTION_HEADER <= firstRaw &&
                headerAt + pe::IMAGE_SIZEOF_SECTION_HEADER <= out.Size();
    if (room) {
      for (std::size_t i = 0; i < pe::IMAGE_SIZEOF_SECTION_HEADER; ++i) room = room && out.At(headerAt + i) == 0;
    }
    if (!room) file.Fail(headerAt, "IMAGE_SECTION_HEADER", LoadResString(SPeNoRoomForSection));

    std::uint64_t vaEnd = AlignUp(opt.SizeOfHeaders, sa, file);
    for (const auto& s : sections) vaEnd = std::max<std::uint64_t>(vaEnd, std::uint64_t(s.VirtualAddress) + s.VirtualExtent());
    pe::IMAGE_SECTION_HEADER ns;
    SetSectionName(ns, ".rsrc");
    ns.VirtualAddress = AlignUp(vaEnd, sa, file);
    TByteRope blob = BuildResourceSectionPieces(resources, ns.VirtualAddress);
    ns.VirtualSize = static_cast<std::uint32_t>(blob.Size());
    ns.Characteristics = pe::IMAGE_SCN_CNT_INITIALIZED_DATA | pe::IMAGE_SCN_MEM_READ;
    if (rsrc >= 0) {
      // The old section stays where it is, so no other address moves; it no
      // longer holds resources and no longer carries their name.
      auto& old = sections[rsrc];
      zeroRaw(old);
      SetSectionName(old, ".orsrc");
      out.OverwriteOwned(img.SectionTableOffset() + rsrc * pe::IMAGE_SIZEOF_SECTION_HEADER, SectionHeaderBytes(old));
    }
    auto [at, rawSize] = placeAtEnd(blob);
    ns.PointerToRawData = at;
    ns.SizeOfRawData = rawSize;
    out.OverwriteOwned(headerAt, SectionHeaderBytes(ns));
    sections.push_back(ns);
    out.OverwriteOwned(img.NumberOfSectionsOffset(), U16Bytes(static_cast<std::uint16_t>(sections.size())));
    newRva = ns.VirtualAddress;
    newSize = ns.VirtualSize;
  }

  std::uint64_t imageEnd = 0;
  for (const auto& s : sections) imageEnd = std::max<std::uint64_t>(imageEnd, std::uint64_t(s.VirtualAddress) + s.VirtualExtent());
  out.OverwriteOwned(img.SizeOfImageOffset(), U32Bytes(AlignUp(imageEnd, sa, file)));
  const std::size_t dirAt = img.DataDirectoryOffset();
  out.OverwriteOwned(dirAt + 8 * pe::IMAGE_DIRECTORY_ENTRY_RESOURCE, U32Bytes(newRva));
  out.OverwriteOwned(dirAt + 8 * pe::IMAGE_DIRECTORY_ENTRY_RESOURCE + 4, U32Bytes(newSize));
  if (opt.NumberOfRvaAndSizes > pe::IMAGE_DIRECTORY_ENTRY_SECURITY &&
      img.Directory(pe::IMAGE_DIRECTORY_ENTRY_SECURITY).VirtualAddress != 0) {
    // A signature cannot match the changed image; a loader that checks it
    // would refuse the file, one that does not never needed it.
    out.OverwriteOwned(dirAt + 8 * pe::IMAGE_DIRECTORY_ENTRY_SECURITY, U32Bytes(0));
    out.OverwriteOwned(dirAt + 8 * pe::IMAGE_DIRECTORY_ENTRY_SECURITY + 4, U32Bytes(0));
  }
  if (opt.CheckSum != 0) out.OverwriteOwned(img.CheckSumOffset(), U32Bytes(RopeChecksum(out, img.CheckSumOffset())));
  return out;
}

}  // namespace

std::vector<std::uint8_t> ReplacePeResources(const PeModule& module, std::span<const PeResource> resources) {
  return RebuildImage(module, resources).Materialize();
}

void WritePeReplacingResources(const PeModule& module, std::span<const PeResource> resources,
                               const std::string& fileName) {
  const TByteRope image = RebuildImage(module, resources);
  TAtomicFile file(fileName);
  // Small pieces are gathered, so that a file of many small resources costs
  // few writes; large ones go out as they are.
  constexpr std::size_t kChunk = 64u << 10;
  static const std::uint8_t kZeros[16 * 1024] = {};
  std::vector<std::uint8_t> pending;
  pending.reserve(kChunk);
  auto flush = [&] {
    if (!pending.empty()) file.Write(std::string_view(reinterpret_cast<const char*>(pending.data()), pending.size()));
    pending.clear();
  };
  image.ForEach([&](const std::uint8_t* data, std::size_t length) {
    if (!file.Ok()) return;
    if (!data) {
      while (length > 0) {
        const std::size_t n = std::min(length, sizeof kZeros);
        if (pending.size() + n > kChunk) flush();
        pending.insert(pending.end(), kZeros, kZeros + n);
        length -= n;
      }
    } else if (length >= kChunk / 4) {
      flush();
      file.Write(std::string_view(reinterpret_cast<const char*>(data), length));
    } else {
      if (pending.size() + length > kChunk) flush();
      pending.insert(pending.end(), data, data + length);
    }
  });
  flush();
  if (!file.Ok() || !file.Commit()) throw Exception(SWinCannotWriteFile, {fileName, std::strerror(file.Error())});
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName) {
  std::error_code ec;
  auto size = std::filesystem::file_size(fileName, ec);
  if (ec) throw Exception(SCannotReadFile, {fileName, ec.message()});
  if (size > limits::kMaxBinaryFileSize) throw Exception(SCannotReadFile, {fileName, std::strerror(EFBIG)});
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw Exception(SCannotReadFile, {fileName, std::strerror(errno)});
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    throw Exception(SCannotReadFile, {fileName, std::strerror(errno)});
  }
  return bytes;
}

void WriteFileReplacing(const std::string& fileName, ByteSpan bytes) {
  std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (int err = WriteFileAtomically(fileName, data)) throw Exception(SWinCannotWriteFile, {fileName, std::strerror(err)});
}

}  // namespace gs

namespace gs {

int FuzzPeResourceReader(const std::uint8_t* data, std::size_t size) {
  try {
    auto module = PeModule::LoadFromBytes(std::vector<std::uint8_t>(data, data + size), "fuzz");
    std::vector<std::uint8_t> rebuilt = ReplacePeResources(*module, module->Resources());
    auto again = PeModule::LoadFromBytes(std::move(rebuilt), "fuzz-rebuilt");
    (void)again;
  } catch (const EFormatError&) {
  }
  return 0;
}

}  // namespace gs
