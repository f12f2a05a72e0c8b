/*
 * Finds the parent of a class by reading the type information in the first section of a PE file.
 * Open has to run first: it copies that section and works out the address at which it is loaded.
 * GetParentClassName then searches the copy for the class's record, and ReadClassInfo decodes it
 * and follows the parent addresses. Decoded classes are kept by name until the next Open, so later
 * questions about them need no search.
 */
#include "targets/windows/vcl/pe_class_info.h"

#include <algorithm>

#include "foundation/format_limits.h"
#include "targets/windows/resources/pe_resources.h"

namespace gs {

namespace pe_class_info {
// tkClass in the compiler's type kinds.
constexpr std::uint8_t kClassKind = 7;
}  // namespace pe_class_info

void TPeFile::Open(const std::string& fileName) {
  fileName_ = fileName;
  // State is cleared first and isPe_ is set last, so a file that is rejected or throws midway
  // leaves no classes of the previous one.
  isPe_ = false;
  base_ = 0;
  section_.clear();
  classes_.clear();
  const std::vector<std::uint8_t> bytes = ReadWholeFile(fileName);
  ByteReader file(ByteSpan(bytes.data(), bytes.size()), fileName);
  // The size test must come first: the field at offset 60 is 4 bytes long and ends at byte 64.
  if (bytes.size() < 64 || file.U16LEAt(0, "DOS header") != 0x5A4D) return;
  const std::uint32_t peOffset = file.U32LEAt(60, "PE header offset");
  file.Seek(peOffset, "PE header");
  file.ReadU32LE("PE signature");
  file.Skip(2, "machine");
  const std::uint16_t sections = file.ReadU16LE("section count");
  file.Skip(12, "file header");
  const std::uint16_t optionalSize = file.ReadU16LE("optional header size");
  file.Skip(2, "characteristics");
  std::uint32_t imageBase = 0;
  if (optionalSize != 0) {
    const std::size_t optional = file.Position();
    // Offset 28 and length 224 are those of the 32-bit optional header.
    imageBase = file.U32LEAt(optional + 28, "image base");
    file.Seek(optional, "optional header");
    file.Skip(224, "optional header");
  }
  if (sections == 0) return;
  // The first section header: name, virtual size, virtual address, raw
  // size, raw offset.
  file.Skip(8, "section name");
  file.ReadU32LE("section virtual size");
  const std::uint32_t virtualAddress = file.ReadU32LE("section virtual address");
  const std::uint32_t rawSize = file.ReadU32LE("section raw size");
  const std::uint32_t rawOffset = file.ReadU32LE("section raw offset");
  // The loaded address of section_[0]. With image base 0x400000 and virtual address 0x1000 it is
  // 0x401000, so address 0x401234 is offset 0x234.
  base_ = imageBase + virtualAddress;
  ByteReader section = file.Sub(rawOffset, rawSize, "first section");
  section_.assign(section.Data().begin(), section.Data().end());
  isPe_ = true;
}

const TPeClassInfo* TPeFile::ReadClassInfo(std::size_t offset, int depth) {
  // A chain of parents that loops (a damaged file) ends where the nesting
  // bound ends it; each class met before is answered from the list.
  if (depth > limits::kMaxNestingDepth) return nullptr;
  ByteReader data(ByteSpan(section_.data(), section_.size()), fileName_);
  // The offset is that of the 4-byte cell; the kind is at +4, the name length at +5 and the name
  // from +6.
  if (!data.HasBytesAt(offset, 6) || data.U8At(offset + 4, "type kind") != pe_class_info::kClassKind) return nullptr;
  data.Seek(offset + 5, "class name");
  const std::uint8_t length = data.ReadU8("class name length");
  // The 8 bytes are the two addresses read after the name.
  if (!data.HasBytesAt(data.Position(), std::size_t{length} + 8)) return nullptr;
  AnsiString name = data.ReadString(length, "class name");
  if (auto it = classes_.find(name); it != classes_.end()) return it->second.get();
  const std::uint32_t classRef = data.ReadU32LE("class reference");
  const std::uint32_t parentCell = data.ReadU32LE("parent type information");
  if (classRef == 0 || parentCell == 0) return nullptr;
  auto info = std::make_unique<TPeClassInfo>();
  info->ClassName = name;
  TPeClassInfo* made = info.get();
  // Stored before the parent is read, so a loop of parents meets this entry instead of decoding it
  // again.
  classes_[name] = std::move(info);
  // A lower address lies before the section and would wrap in the subtraction; the parent name
  // then stays empty.
  if (parentCell >= base_) {
    // The parent's type information follows its 4-byte cell.
    if (const TPeClassInfo* parent = ReadClassInfo(parentCell - base_, depth + 1))
      made->ParentClassName = parent->ClassName;
  }
  return made;
}

AnsiString TPeFile::GetParentClassName(const AnsiString& className) {
  if (auto it = classes_.find(className); it != classes_.end()) return it->second->ParentClassName;
  if (className.empty() || className.size() > 255 || section_.empty()) return {};
  // "TForm" is sought as the bytes 7, 5 and the name; the length byte keeps "TForm1" from
  // matching.
  std::string needle;
  needle += static_cast<char>(pe_class_info::kClassKind);
  needle += static_cast<char>(className.size());
  needle += className;
  auto at = std::search(section_.begin(), section_.end(), needle.begin(), needle.end());
  if (at == section_.end()) return {};
  const std::size_t hit = static_cast<std::size_t>(at - section_.begin());
  // The record starts 4 bytes before the kind byte, so an earlier hit has no room for the cell.
  if (hit < 4) return {};
  const TPeClassInfo* info = ReadClassInfo(hit - 4);
  return info ? info->ParentClassName : AnsiString();
}

}  // namespace gs
