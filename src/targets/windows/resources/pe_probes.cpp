/*
 * Answers yes-or-no and import questions about PE files on disk. CheckPeImage is the shared gate,
 * run on the bytes before anything else is read from them. The .NET probe then reads one directory
 * entry at a fixed offset, while the import listing goes on to a full header parse and walks the
 * descriptors. The Visual Basic test searches that list. Failures leave as exceptions, so false
 * means the question was answered.
 */
#include "targets/windows/resources/pe_probes.h"

#include <algorithm>
#include <fstream>

#include "foundation/format_limits.h"
#include "platform/ascii_text.h"
#include "platform/format.h"
#include "targets/windows/resources/pe_image.h"
#include "targets/windows/resources/pe_resources.h"
#include "targets/windows/resources/windows_strings.h"

namespace gs {

namespace {

constexpr std::size_t kProbeBytes = 4096;
// 4 signature bytes, 20 of file header and a 224-byte PE32 optional header (96 + 16 directories *
// 8).
constexpr std::size_t kNtHeaders32Size = 248;


}  // namespace

TPeHeaderInfo CheckPeImage(ByteSpan image) {
  ByteReader r(image, {});
  TPeHeaderInfo info;
  // 0x40 bytes reach just past the four-byte e_lfanew at 0x3C, so the read below stays in range.
  if (!r.HasBytesAt(0, 0x40) || r.U16LEAt(0, "e_magic") != pe::IMAGE_DOS_SIGNATURE) {
    throw Exception(SNotValidPeFile);
  }
  info.ntHeadersOffset = r.U32LEAt(0x3C, "e_lfanew");
  if (!r.HasBytesAt(info.ntHeadersOffset, kNtHeaders32Size)) throw Exception(SNotValidPeFile);
  info.optionalHeaderOffset = info.ntHeadersOffset + 4 + pe::IMAGE_SIZEOF_FILE_HEADER;
  info.sizeOfOptionalHeader = r.U16LEAt(info.ntHeadersOffset + 4 + 16, "SizeOfOptionalHeader");
  info.magic = r.U16LEAt(info.optionalHeaderOffset, "Magic");
  if (info.magic != pe::IMAGE_NT_OPTIONAL_HDR32_MAGIC && info.magic != pe::IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
    throw Exception(SNotValidPeFile);
  }
  return info;
}

bool IsDotNetAssembly(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw Exception(SCannotReadFile, {fileName, "cannot open"});
  std::vector<std::uint8_t> head(kProbeBytes);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  // A file shorter than the probe leaves zeros at the end of the buffer; trimming to the count
  // read keeps them from passing as file content.
  head.resize(static_cast<std::size_t>(in.gcount()));
  TPeHeaderInfo info = CheckPeImage(head);
  // Directory 14 sits 112 bytes further into a PE32+ header (208 -> 224).
  const std::size_t at = info.optionalHeaderOffset + (info.magic == pe::IMAGE_NT_OPTIONAL_HDR64_MAGIC ? 224 : 208);
  ByteReader r(head, fileName);
  // For PE32+ the entry ends 24 + 224 + 8 = 256 bytes after the NT headers start, beyond the 248
  // already checked.
  if (!r.HasBytesAt(at, 8)) return false;
  return r.U32LEAt(at, "CLR directory") != 0 && r.U32LEAt(at + 4, "CLR directory") != 0;
}

void ListImportedDlls(const std::string& fileName, std::vector<std::string>& dlls) {
  std::vector<std::uint8_t> bytes = ReadWholeFile(fileName);
  CheckPeImage(bytes);
  ByteReader file(bytes, fileName);
  pe::PeImage image = pe::PeImage::Parse(file);
  const pe::IMAGE_DATA_DIRECTORY dir = image.Directory(pe::IMAGE_DIRECTORY_ENTRY_IMPORT);
  // Names are gathered apart from dlls, so a failure in the table leaves the caller's list
  // untouched.
  std::vector<std::string> found;
  if (dir.VirtualAddress != 0) {
    const pe::IMAGE_SECTION_HEADER* s = image.SectionOfRva(dir.VirtualAddress);
    // With VirtualAddress 0x2000 and PointerToRawData 0x400, RVA 0x2010 gives offset 0x410. It
    // dereferences s, so call it only after the null test below.
    auto toOffset = [&](std::uint32_t rva) -> std::size_t {
      // Addresses are converted through the import table's own section.
      return std::size_t(rva) - s->VirtualAddress + s->PointerToRawData;
    };
    if (!s || dir.VirtualAddress - s->VirtualAddress > s->SizeOfRawData) {
      file.Fail(image.DataDirectoryOffset() + 8, "IMAGE_DATA_DIRECTORY", Format(SPeImportOutside, {dir.VirtualAddress}));
    }
    ByteReader r = file.SubFrom(toOffset(dir.VirtualAddress), "IMAGE_IMPORT_DESCRIPTOR");
    for (std::size_t i = 0;; ++i) {
      if (i >= limits::kMaxImportDescriptors) {
        r.Fail(r.Position(), "IMAGE_IMPORT_DESCRIPTOR", Format(SRsrcTooMany, {limits::kMaxImportDescriptors}));
      }
      std::uint32_t f[5];
      for (auto& v : f) v = r.ReadU32LE("IMAGE_IMPORT_DESCRIPTOR");
      // An all-zero descriptor ends the table; the limit above stops one that lacks it.
      if (!f[0] && !f[1] && !f[2] && !f[3] && !f[4]) break;
      // A lower RVA would make the subtraction in toOffset wrap. The position is past all 20
      // bytes, so 8 back is the Name field at 12.
      if (f[3] < s->VirtualAddress) file.Fail(r.BaseOffset() + r.Position() - 8, "IMAGE_IMPORT_DESCRIPTOR.Name",
                                              Format(SPeImportOutside, {f[3]}));
      ByteReader name = file.SubFrom(toOffset(f[3]), "IMAGE_IMPORT_DESCRIPTOR.Name");
      found.push_back(name.ReadZString("IMAGE_IMPORT_DESCRIPTOR.Name", 4096));
    }
  }
  auto less = [](const std::string& a, const std::string& b) { return CompareAsciiText(a, b) < 0; };
  // Entries the caller passed in are kept. Sorting comes first because unique drops only
  // neighbours and lower_bound needs order.
  std::sort(dlls.begin(), dlls.end(), less);
  dlls.erase(std::unique(dlls.begin(), dlls.end(),
                         [](const std::string& a, const std::string& b) { return CompareAsciiText(a, b) == 0; }),
             dlls.end());
  for (auto& d : found) {
    auto pos = std::lower_bound(dlls.begin(), dlls.end(), d,
                                [](const std::string& a, const std::string& b) { return CompareAsciiText(a, b) < 0; });
    // Inserting at the lower bound keeps the order for the next search; a name already present
    // keeps its spelling.
    if (pos == dlls.end() || CompareAsciiText(*pos, d) != 0) dlls.insert(pos, d);
  }
}

bool IsVisualBasic6Binary(const std::string& fileName) {
  std::vector<std::string> dlls;
  ListImportedDlls(fileName, dlls);
  return std::any_of(dlls.begin(), dlls.end(), [](const std::string& d) { return CompareAsciiText(d, "msvbvm60.dll") == 0; });
}

}  // namespace gs
