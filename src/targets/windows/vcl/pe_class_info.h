// The class type information the Delphi compiler leaves in an executable:
// TPeFile finds a class's record in the first section and follows its
// reference to the parent class, so that the form nodes learn which form an
// inherited form derives from without the development project.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "platform/text_types.h"

namespace gs {

struct TPeClassInfo {
  AnsiString ClassName;
  AnsiString ParentClassName;
};

class TPeFile {
 public:
  // Reads the file's headers and its first section; a file that does not
  // begin with "MZ" leaves everything empty (no class information). A file
  // that cannot be read raises the file error.
  void Open(const std::string& fileName);
  bool IsOpen() const { return isPe_; }

  // The parent class of a class named exactly so; empty when the class is
  // not found.
  AnsiString GetParentClassName(const AnsiString& className);
  // The record at an offset in the first section: the byte at offset + 4
  // is 7, then the name, the class reference and the parent's cell. Nil when
  // there is none there.
  const TPeClassInfo* ReadClassInfo(std::size_t offset, int depth = 0);

  std::uint32_t GetBaseAddress() const { return base_; }
  const std::vector<std::uint8_t>& SectionData() const { return section_; }

 private:
  std::string fileName_;
  bool isPe_ = false;
  std::uint32_t base_ = 0;
  std::vector<std::uint8_t> section_;
  // Owned, sorted by class name.
  std::map<AnsiString, std::unique_ptr<TPeClassInfo>> classes_;
};

}  // namespace gs
