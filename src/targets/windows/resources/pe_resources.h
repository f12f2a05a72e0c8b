// Our own reading and writing of the resource section of PE images: the
// three-level resource directory (type, name, language) read into a flat
// list, a new .rsrc section built from such a list, and the image rewritten
// around it with headers, section table, image size and checksum fixed up.
// PeModule is our stand-in for a file loaded as a data file.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "targets/windows/resources/pe_image.h"
#include "targets/windows/resources/resource_pointer.h"

namespace gs {

// One resource; data is a view into bytes that someone else keeps alive
// (the module that read it or the writer that queued it). A module that
// reads data on demand leaves data empty and names where the data lies in
// its file instead (PeModule::DataOf reads it).
struct PeResource {
  static constexpr std::uint64_t kNotInFile = UINT64_MAX;

  TWinResourcePointer type;
  TWinResourcePointer name;
  std::uint16_t language = 0;
  std::uint32_t codePage = 0;
  ByteSpan data;
  std::uint64_t fileAt = kNotInFile;
  std::uint32_t fileSize = 0;

  bool OnDemand() const { return fileAt != kNotInFile; }
  std::size_t Size() const { return OnDemand() ? fileSize : data.size(); }
};

// Whether a module loaded from a file holds the resources' data or reads
// each resource's data when it is asked for.
enum class PeData { Held, OnDemand };

// Reads the resource tree of an image, in directory order. An image without
// a resource directory has no resources. Raises EFormatError on a malformed
// tree: a directory reached twice, a level of the wrong kind, counts or data
// running past the section, more resources than the limit.
std::vector<PeResource> ReadPeResources(const ByteReader& file, const pe::PeImage& image);

// The bytes of a resource section that holds resources (unique by type, name
// and language), to be mapped at sectionRva.
std::vector<std::uint8_t> BuildResourceSection(std::span<const PeResource> resources, std::uint32_t sectionRva);

class PeModule {
 public:
  // Reads the headers and the resource section of the file, and the data of
  // any resource that lies elsewhere; the rest of the file is read again
  // while a rebuilt image is written. Raises gs::Exception when it cannot be
  // read and EFormatError when it is not a PE image with a sound resource
  // tree.
  //
  // OnDemand keeps only the headers and where each resource's data lies:
  // the tree is read in growing prefixes of its section until it parses,
  // and no data is read until DataOf asks for it. Such a module fails on
  // the same inputs, with the same messages, as one that holds its data.
  static std::unique_ptr<PeModule> LoadFromFile(const std::string& fileName, PeData data = PeData::Held);
  // A module over an image held whole in memory.
  static std::unique_ptr<PeModule> LoadFromBytes(std::vector<std::uint8_t> bytes, std::string fileName);
  ~PeModule();
  PeModule(const PeModule&) = delete;
  PeModule& operator=(const PeModule&) = delete;

  const std::string& FileName() const { return fileName_; }
  std::uint64_t FileSize() const { return fileSize_; }
  const pe::PeImage& Image() const { return image_; }
  bool HasResourceDirectory() const;
  const std::vector<PeResource>& Resources() const { return resources_; }

  // The file offset of a byte the module holds (a resource's data, say),
  // or nothing for memory it does not hold.
  std::optional<std::uint64_t> FileOffsetOf(const std::uint8_t* p) const;
  // The bytes of a resource of this module: its data when held, else read
  // from the file into buffer (raises as ReadAt does).
  ByteSpan DataOf(const PeResource& resource, std::vector<std::uint8_t>& buffer) const;
  // How many of the file's bytes the module holds in memory.
  std::size_t HeldBytes() const;
  // Copies count bytes of the file from offset on, from memory where the
  // module holds them, else from the file, which must still be the one
  // loaded; raises gs::Exception naming the file when it is not. A small
  // read brings in the stretch of the file after it, which serves the
  // small reads that follow; the module is not for use from two threads
  // at once.
  void ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const;

  // The first resource of that type and name in any language (the plain
  // find), or the one of that language; nullptr when absent.
  const PeResource* Find(const TWinResourcePointer& type, const TWinResourcePointer& name) const;
  const PeResource* Find(const TWinResourcePointer& type, const TWinResourcePointer& name,
                         std::uint16_t language) const;
  // The languages of that type and name, in directory order.
  std::vector<std::uint16_t> Languages(const TWinResourcePointer& type, const TWinResourcePointer& name) const;

 private:
  struct Region {
    std::uint64_t offset = 0;  // in the file
    std::vector<std::uint8_t> handedIn;
    std::unique_ptr<std::uint8_t[]> read;  // never zero-filled first, as a vector would be
    ByteSpan bytes;
  };
  PeModule();
  void BuildIndex();
  const Region* RegionHolding(std::uint64_t offset, std::size_t count) const;

  std::string fileName_;
  std::uint64_t fileSize_ = 0;
  // Open while the module lives when it reads its file lazily; -1 when it
  // holds the whole image.
  int fd_ = -1;
  std::int64_t loadedMtimeNs_ = 0;
  // The parts of the file held in memory, at stable addresses, by where
  // they lie in memory.
  std::deque<Region> regions_;
  std::map<const std::uint8_t*, const Region*> regionAt_;
  // The regions of the headers and of the resource tree's section: the
  // whole image in both when it was handed in.
  const Region* headers_ = nullptr;
  const Region* tree_ = nullptr;
  pe::PeImage image_;
  // The last stretch of the file read for a small read of what the module
  // does not hold: the data of resources read one after another lie close
  // together, so one read (and one check that the file is still the one
  // loaded) serves many of them. Its bytes were read under that check.
  static constexpr std::size_t kReadWindow = 32u << 10;
  mutable std::unique_ptr<std::uint8_t[]> window_;
  mutable std::uint64_t windowAt_ = 0;
  mutable std::size_t windowLength_ = 0;
  std::vector<PeResource> resources_;
  // Positions in resources_ sorted by (type, name), each name's in directory
  // order: 4 bytes per resource where a map would hold a node with copies of
  // both names.
  std::vector<std::uint32_t> index_;
  // The positions of that type and name, as [first, last).
  std::pair<const std::uint32_t*, const std::uint32_t*> Positions(const TWinResourcePointer& type,
                                                                   const TWinResourcePointer& name) const;
};

// The bytes of the module's image with its resources replaced by resources.
// The new section is written in place when it fits, grown when it is the
// last section, else appended as a new last section (the old one renamed and
// cleared). Everything outside the resource section keeps its bytes, except
// the header fields that describe the change.
std::vector<std::uint8_t> ReplacePeResources(const PeModule& module, std::span<const PeResource> resources);
// The same image written to fileName through a temporary file and a rename,
// without ever holding it whole: the pieces the module and the resources
// keep are written as they are. Raises EFormatError as ReplacePeResources
// does, and gs::Exception naming the file when it cannot be written, which
// leaves the file as it was.
void WritePeReplacingResources(const PeModule& module, std::span<const PeResource> resources,
                               const std::string& fileName);

// Reads a whole file (bounded by the binary size limit); raises gs::Exception
// naming the file when it cannot.
std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName);
// Writes bytes to a temporary file in the target's folder and renames it over
// the target only when complete, keeping the target's permissions. A failure
// leaves the old file as it was.
void WriteFileReplacing(const std::string& fileName, ByteSpan bytes);

}  // namespace gs

namespace gs {
// The fuzz entry point of the PE reader: parses any bytes as an image with
// resources and, when that succeeds, rebuilds and re-reads the resource
// section. Returns 0; a malformed input must end in EFormatError, nothing else.
int FuzzPeResourceReader(const std::uint8_t* data, std::size_t size);
}  // namespace gs
