// Our own reading and writing of the resource section of PE images: the
// three-level resource directory (type, name, language) read into a flat
// list, a new .rsrc section built from such a list, and the image rewritten
// around it with headers, section table, image size and checksum fixed up.
// PeModule is our stand-in for a file loaded as a data file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "targets/windows/pe_image.h"
#include "targets/windows/resource_pointer.h"

namespace gs {

// One resource; data is a view into bytes that someone else keeps alive
// (the module that read it or the writer that queued it).
struct PeResource {
  TWinResourcePointer type;
  TWinResourcePointer name;
  std::uint16_t language = 0;
  std::uint32_t codePage = 0;
  ByteSpan data;
};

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
  // Reads the whole file; raises gs::Exception when it cannot be read and
  // EFormatError when it is not a PE image with a sound resource tree.
  static std::unique_ptr<PeModule> LoadFromFile(const std::string& fileName);
  static std::unique_ptr<PeModule> LoadFromBytes(std::vector<std::uint8_t> bytes, std::string fileName);

  const std::string& FileName() const { return fileName_; }
  ByteSpan Bytes() const { return view_; }
  const pe::PeImage& Image() const { return image_; }
  bool HasResourceDirectory() const;
  const std::vector<PeResource>& Resources() const { return resources_; }

  // The first resource of that type and name in any language (the plain
  // find), or the one of that language; nullptr when absent.
  const PeResource* Find(const TWinResourcePointer& type, const TWinResourcePointer& name) const;
  const PeResource* Find(const TWinResourcePointer& type, const TWinResourcePointer& name,
                         std::uint16_t language) const;
  // The languages of that type and name, in directory order.
  std::vector<std::uint16_t> Languages(const TWinResourcePointer& type, const TWinResourcePointer& name) const;

 private:
  PeModule() = default;
  void Parse();

  std::string fileName_;
  // The file's bytes: a vector handed in, or a buffer read from the file
  // (never zero-filled first, as a vector would be).
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  ByteSpan view_;
  pe::PeImage image_;
  std::vector<PeResource> resources_;
  // (type, name) -> positions in resources_, in directory order.
  std::map<std::pair<TWinResourcePointer, TWinResourcePointer>, std::vector<std::size_t>> index_;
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
