/*
 * Reads the headers of a PE file into a PeImage and answers address questions from them. Parse
 * follows the DOS header to the NT headers, then takes the optional header, the data directories
 * and the section table, each through a reader of its own, so that offsets count from the start of
 * that structure. The lookups afterwards use only the stored headers: RvaToOffset relies on
 * SectionOfRva to find the section. The checksum function stands apart and works on the raw file
 * bytes.
 */
#include "targets/windows/resources/pe_image.h"

#include "foundation/format_limits.h"
#include "platform/format.h"
#include "targets/windows/resources/windows_strings.h"

namespace gs::pe {

// A name that fills the whole field has no terminating zero, so the scan is also bounded by the
// field's size.
std::string IMAGE_SECTION_HEADER::NameText() const {
  std::size_t n = 0;
  while (n < Name.size() && Name[n] != 0) ++n;
  return std::string(Name.data(), n);
}

PeImage PeImage::Parse(const ByteReader& file) {
  PeImage img;
  img.dos_.e_magic = file.U16LEAt(0, "IMAGE_DOS_HEADER");
  if (img.dos_.e_magic != IMAGE_DOS_SIGNATURE) file.Fail(0, "IMAGE_DOS_HEADER", LoadResString(SPeNoDosSignature));
  img.dos_.e_lfanew = file.U32LEAt(0x3C, "IMAGE_DOS_HEADER.e_lfanew");

  // Positions in this reader count from the NT signature, which is why the failures below give
  // small offsets such as 6 for the section count.
  ByteReader nt = file.SubFrom(img.dos_.e_lfanew, "IMAGE_NT_HEADERS");
  if (nt.ReadU32LE("IMAGE_NT_HEADERS.Signature") != IMAGE_NT_SIGNATURE) {
    nt.Fail(0, "IMAGE_NT_HEADERS.Signature", LoadResString(SPeNoNtSignature));
  }
  auto& fh = img.fileHeader_;
  fh.Machine = nt.ReadU16LE("IMAGE_FILE_HEADER");
  fh.NumberOfSections = nt.ReadU16LE("IMAGE_FILE_HEADER");
  fh.TimeDateStamp = nt.ReadU32LE("IMAGE_FILE_HEADER");
  fh.PointerToSymbolTable = nt.ReadU32LE("IMAGE_FILE_HEADER");
  fh.NumberOfSymbols = nt.ReadU32LE("IMAGE_FILE_HEADER");
  fh.SizeOfOptionalHeader = nt.ReadU16LE("IMAGE_FILE_HEADER");
  fh.Characteristics = nt.ReadU16LE("IMAGE_FILE_HEADER");
  if (fh.SizeOfOptionalHeader > limits::kMaxPeOptionalHeaderSize) {
    nt.Fail(4, "IMAGE_FILE_HEADER.SizeOfOptionalHeader",
            Format(SPeBadOptionalHeaderSize, {static_cast<unsigned>(fh.SizeOfOptionalHeader)}));
  }

  // The optional header is read inside the extent the file header gives it.
  ByteReader oh = nt.Sub(nt.Position(), fh.SizeOfOptionalHeader, "IMAGE_OPTIONAL_HEADER");
  auto& o = img.optional_;
  o.Magic = oh.ReadU16LE("IMAGE_OPTIONAL_HEADER.Magic");
  if (o.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC && o.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
    oh.Fail(0, "IMAGE_OPTIONAL_HEADER.Magic", Format(SPeBadMagic, {static_cast<unsigned>(o.Magic)}));
  }
  const bool is64 = o.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC;
  o.AddressOfEntryPoint = oh.U32LEAt(16, "IMAGE_OPTIONAL_HEADER.AddressOfEntryPoint");
  // The 64-bit format has an 8-byte base at 24, joined here from two halves: 0x40000000 at 24 and
  // 1 at 28 give 0x140000000. The 32-bit format has another field at 24 and its 4-byte base at 28,
  // so the fields from 32 on share their offsets in both.
  o.ImageBase = is64 ? (static_cast<std::uint64_t>(oh.U32LEAt(28, "IMAGE_OPTIONAL_HEADER.ImageBase")) << 32 |
                        oh.U32LEAt(24, "IMAGE_OPTIONAL_HEADER.ImageBase"))
                     : oh.U32LEAt(28, "IMAGE_OPTIONAL_HEADER.ImageBase");
  o.SectionAlignment = oh.U32LEAt(32, "IMAGE_OPTIONAL_HEADER.SectionAlignment");
  o.FileAlignment = oh.U32LEAt(36, "IMAGE_OPTIONAL_HEADER.FileAlignment");
  o.SizeOfImage = oh.U32LEAt(56, "IMAGE_OPTIONAL_HEADER.SizeOfImage");
  o.SizeOfHeaders = oh.U32LEAt(60, "IMAGE_OPTIONAL_HEADER.SizeOfHeaders");
  o.CheckSum = oh.U32LEAt(64, "IMAGE_OPTIONAL_HEADER.CheckSum");
  o.Subsystem = oh.U16LEAt(68, "IMAGE_OPTIONAL_HEADER.Subsystem");
  // Four stack and heap sizes before the count are 8 bytes wide instead of 4 in the 64-bit format,
  // which moves it by 16, from 92 to 108.
  const std::size_t countAt = is64 ? 108 : 92;
  o.NumberOfRvaAndSizes = oh.U32LEAt(countAt, "IMAGE_OPTIONAL_HEADER.NumberOfRvaAndSizes");
  // Directories beyond the sixteen defined ones are not used by anyone; the
  // ones present must fit the optional header.
  std::uint32_t dirs = o.NumberOfRvaAndSizes < limits::kMaxPeDataDirectories ? o.NumberOfRvaAndSizes
                                                                             : limits::kMaxPeDataDirectories;
  ByteReader dd = oh.SubFrom(countAt + 4, "IMAGE_DATA_DIRECTORY");
  // Checked before the loop, so a count that the optional header cannot hold fails as a whole.
  dd.CheckCount(dirs, 8, "IMAGE_DATA_DIRECTORY");
  for (std::uint32_t i = 0; i < dirs; ++i) {
    o.DataDirectory[i].VirtualAddress = dd.ReadU32LE("IMAGE_DATA_DIRECTORY.VirtualAddress");
    o.DataDirectory[i].Size = dd.ReadU32LE("IMAGE_DATA_DIRECTORY.Size");
  }

  if (fh.NumberOfSections > limits::kMaxPeSections) {
    nt.Fail(6, "IMAGE_FILE_HEADER.NumberOfSections",
            Format(SPeTooManySections, {static_cast<unsigned>(fh.NumberOfSections), limits::kMaxPeSections}));
  }
  // Taken from file rather than nt, because this offset counts from the start of the file.
  ByteReader st = file.SubFrom(img.SectionTableOffset(), "IMAGE_SECTION_HEADER");
  st.CheckCount(fh.NumberOfSections, IMAGE_SIZEOF_SECTION_HEADER, "IMAGE_SECTION_HEADER");
  for (unsigned i = 0; i < fh.NumberOfSections; ++i) {
    IMAGE_SECTION_HEADER s;
    // The reads in this loop add up to 40 bytes, one section header, so each round starts at the
    // next header; a new read must keep that sum.
    ByteSpan name = st.ReadSpan(8, "IMAGE_SECTION_HEADER.Name");
    for (int k = 0; k < 8; ++k) s.Name[k] = static_cast<char>(name[k]);
    s.VirtualSize = st.ReadU32LE("IMAGE_SECTION_HEADER.VirtualSize");
    s.VirtualAddress = st.ReadU32LE("IMAGE_SECTION_HEADER.VirtualAddress");
    s.SizeOfRawData = st.ReadU32LE("IMAGE_SECTION_HEADER.SizeOfRawData");
    s.PointerToRawData = st.ReadU32LE("IMAGE_SECTION_HEADER.PointerToRawData");
    s.PointerToRelocations = st.ReadU32LE("IMAGE_SECTION_HEADER.PointerToRelocations");
    s.PointerToLinenumbers = st.ReadU32LE("IMAGE_SECTION_HEADER.PointerToLinenumbers");
    s.NumberOfRelocations = st.ReadU16LE("IMAGE_SECTION_HEADER.NumberOfRelocations");
    s.NumberOfLinenumbers = st.ReadU16LE("IMAGE_SECTION_HEADER.NumberOfLinenumbers");
    s.Characteristics = st.ReadU32LE("IMAGE_SECTION_HEADER.Characteristics");
    img.sections_.push_back(s);
  }
  return img;
}

// NumberOfRvaAndSizes is stored as the file gives it and may exceed the array, so both limits are
// tested. An index outside either gives an empty directory: with a count of 10, index 11 returns
// zeros.
IMAGE_DATA_DIRECTORY PeImage::Directory(std::uint32_t index) const {
  if (index >= IMAGE_NUMBEROF_DIRECTORY_ENTRIES || index >= optional_.NumberOfRvaAndSizes) return {};
  return optional_.DataDirectory[index];
}

const IMAGE_SECTION_HEADER* PeImage::SectionOfRva(std::uint32_t rva) const {
  for (const auto& s : sections_) {
    // Subtracting after the first test avoids the overflow that adding address and extent could
    // cause. A section at 0x1000 with extent 0x200 holds 0x11FF but not 0x1200. The first match in
    // table order wins.
    if (rva >= s.VirtualAddress && rva - s.VirtualAddress < s.VirtualExtent()) return &s;
  }
  return nullptr;
}

// Succeeds only when the whole range has bytes in the file; the part of a section that exists only
// in memory gives no offset. With a section at 0x2000, raw size 0x400 and raw pointer 0x600,
// address 0x2010 and size 0x20 give 0x610, while size 0x400 gives nothing.
std::optional<std::size_t> PeImage::RvaToOffset(std::uint32_t rva, std::uint32_t size) const {
  const IMAGE_SECTION_HEADER* s = SectionOfRva(rva);
  if (!s) return std::nullopt;
  std::uint32_t inSection = rva - s->VirtualAddress;
  // The first test must stay in front, as it keeps the subtraction in the second from wrapping.
  if (inSection > s->SizeOfRawData || size > s->SizeOfRawData - inSection) return std::nullopt;
  return static_cast<std::size_t>(s->PointerToRawData) + inSection;
}

// Adds the file up as little-endian 16-bit words with the carry folded back in, then adds the file
// length. The four bytes of the checksum field count as zero, so the result does not depend on the
// value stored there.
std::uint32_t ComputePeChecksum(ByteSpan file, std::size_t checkSumOffset) {
  std::uint64_t sum = 0;
  const std::size_t n = file.size();
  for (std::size_t i = 0; i < n; i += 2) {
    std::uint32_t word;
    if (i >= checkSumOffset && i < checkSumOffset + 4) {
      word = 0;
    } else {
      word = file[i];
      // In a file of odd length the last byte stands alone as the low half of its word.
      if (i + 1 < n) word |= static_cast<std::uint32_t>(file[i + 1]) << 8;
    }
    sum += word;
    // Folding keeps the sum within 16 bits: 0xFFFF + 2 = 0x10001 becomes 1 + 1 = 2.
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint32_t>(sum + n);
}

}  // namespace gs::pe
