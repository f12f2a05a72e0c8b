// The manifest resources of a .NET assembly, found through its CLI header
// and the metadata tables (the ManifestResource table and the heaps it
// names), read with the bounded byte reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "platform/text_types.h"

namespace gs {

struct TNetManifestResource {
  std::string Name;           // as the #Strings heap has it (UTF-8)
  std::uint32_t Flags = 0;    // 1 public, 2 private
  bool Embedded = false;      // in this file; else in another file or assembly
  std::vector<std::uint8_t> Data;  // the resource's bytes when embedded
};

struct TNetAssemblyInfo {
  std::string Name;     // of the Assembly table, empty for a module
  std::string Culture;
  std::vector<TNetManifestResource> Resources;
};

// Raises EFormatError for a file that is no .NET image or whose metadata
// breaks its own structure.
TNetAssemblyInfo ReadNetAssembly(ByteSpan file, const std::string& source);

// The name a manifest resource's extracted .resx gets: its name without a
// ".resources" ending, every character outside letters, digits, '.', '-'
// and '_' replaced by '_', so that no name leaves the output folder.
std::string ExtractedResxName(const std::string& resourceName);

}  // namespace gs
