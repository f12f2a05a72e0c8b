// The headers of a PE32 or PE32+ image, read field by field from the file's
// bytes: DOS header, NT signature, file header, optional header with its data
// directories and the section table. Keeps the file offsets of the fields a
// rewriter patches (checksum, image size, directories, section table).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"

namespace gs::pe {

inline constexpr std::uint16_t IMAGE_DOS_SIGNATURE = 0x5A4D;  // "MZ"
inline constexpr std::uint32_t IMAGE_NT_SIGNATURE = 0x00004550;  // "PE\0\0"
inline constexpr std::uint16_t IMAGE_NT_OPTIONAL_HDR32_MAGIC = 0x10B;
inline constexpr std::uint16_t IMAGE_NT_OPTIONAL_HDR64_MAGIC = 0x20B;
inline constexpr std::uint32_t IMAGE_NUMBEROF_DIRECTORY_ENTRIES = 16;
inline constexpr std::uint32_t IMAGE_DIRECTORY_ENTRY_IMPORT = 1;
inline constexpr std::uint32_t IMAGE_DIRECTORY_ENTRY_RESOURCE = 2;
inline constexpr std::uint32_t IMAGE_DIRECTORY_ENTRY_SECURITY = 4;
inline constexpr std::uint32_t IMAGE_DIRECTORY_ENTRY_COM_DESCRIPTOR = 14;
inline constexpr std::size_t IMAGE_SIZEOF_FILE_HEADER = 20;
inline constexpr std::size_t IMAGE_SIZEOF_SECTION_HEADER = 40;
inline constexpr std::uint32_t IMAGE_SCN_CNT_INITIALIZED_DATA = 0x00000040;
inline constexpr std::uint32_t IMAGE_SCN_MEM_READ = 0x40000000;

struct IMAGE_DOS_HEADER {
  std::uint16_t e_magic = 0;
  std::uint32_t e_lfanew = 0;  // file offset of the NT headers
};

struct IMAGE_FILE_HEADER {
  std::uint16_t Machine = 0;
  std::uint16_t NumberOfSections = 0;
  std::uint32_t TimeDateStamp = 0;
  std::uint32_t PointerToSymbolTable = 0;
  std::uint32_t NumberOfSymbols = 0;
  std::uint16_t SizeOfOptionalHeader = 0;
  std::uint16_t Characteristics = 0;
};

struct IMAGE_DATA_DIRECTORY {
  std::uint32_t VirtualAddress = 0;
  std::uint32_t Size = 0;
};

// The fields both optional-header forms share; ImageBase is widened.
struct IMAGE_OPTIONAL_HEADER {
  std::uint16_t Magic = 0;
  std::uint32_t AddressOfEntryPoint = 0;
  std::uint64_t ImageBase = 0;
  std::uint32_t SectionAlignment = 0;
  std::uint32_t FileAlignment = 0;
  std::uint32_t SizeOfImage = 0;
  std::uint32_t SizeOfHeaders = 0;
  std::uint32_t CheckSum = 0;
  std::uint16_t Subsystem = 0;
  std::uint32_t NumberOfRvaAndSizes = 0;
  std::array<IMAGE_DATA_DIRECTORY, IMAGE_NUMBEROF_DIRECTORY_ENTRIES> DataDirectory{};
};

struct IMAGE_SECTION_HEADER {
  std::array<char, 8> Name{};
  std::uint32_t VirtualSize = 0;
  std::uint32_t VirtualAddress = 0;
  std::uint32_t SizeOfRawData = 0;
  std::uint32_t PointerToRawData = 0;
  std::uint32_t PointerToRelocations = 0;
  std::uint32_t PointerToLinenumbers = 0;
  std::uint16_t NumberOfRelocations = 0;
  std::uint16_t NumberOfLinenumbers = 0;
  std::uint32_t Characteristics = 0;

  std::string NameText() const;
  // The extent the section occupies in memory (never less than its raw data).
  std::uint32_t VirtualExtent() const { return VirtualSize > SizeOfRawData ? VirtualSize : SizeOfRawData; }
};

class PeImage {
 public:
  // Parses the headers; raises EFormatError for anything that is not a
  // PE32/PE32+ image whose headers and section table lie in the data.
  static PeImage Parse(const ByteReader& file);

  bool Is64() const { return optional_.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC; }
  const IMAGE_DOS_HEADER& DosHeader() const { return dos_; }
  const IMAGE_FILE_HEADER& FileHeader() const { return fileHeader_; }
  const IMAGE_OPTIONAL_HEADER& OptionalHeader() const { return optional_; }
  const std::vector<IMAGE_SECTION_HEADER>& Sections() const { return sections_; }
  IMAGE_DATA_DIRECTORY Directory(std::uint32_t index) const;

  // File offsets of the fields a rewriter patches.
  std::size_t NtHeadersOffset() const { return dos_.e_lfanew; }
  std::size_t OptionalHeaderOffset() const { return dos_.e_lfanew + 4 + IMAGE_SIZEOF_FILE_HEADER; }
  std::size_t CheckSumOffset() const { return OptionalHeaderOffset() + 64; }
  std::size_t SizeOfImageOffset() const { return OptionalHeaderOffset() + 56; }
  std::size_t DataDirectoryOffset() const { return OptionalHeaderOffset() + (Is64() ? 112 : 96); }
  std::size_t SectionTableOffset() const { return OptionalHeaderOffset() + fileHeader_.SizeOfOptionalHeader; }
  std::size_t NumberOfSectionsOffset() const { return dos_.e_lfanew + 4 + 2; }

  // The section whose memory extent holds rva, or nullptr.
  const IMAGE_SECTION_HEADER* SectionOfRva(std::uint32_t rva) const;
  // The file offset of [rva, rva + size) when the whole range lies in one
  // section's raw data; nothing otherwise.
  std::optional<std::size_t> RvaToOffset(std::uint32_t rva, std::uint32_t size) const;

 private:
  IMAGE_DOS_HEADER dos_;
  IMAGE_FILE_HEADER fileHeader_;
  IMAGE_OPTIONAL_HEADER optional_;
  std::vector<IMAGE_SECTION_HEADER> sections_;
};

// The image checksum as the loader's CheckSumMappedFile computes it: the
// 16-bit folded sum of the file's words with the checksum field counted as
// zero, plus the file size.
std::uint32_t ComputePeChecksum(ByteSpan file, std::size_t checkSumOffset);

}  // namespace gs::pe
