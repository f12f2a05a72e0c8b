// Mapping lists and platform sections read from any bytes: an exported list
// imported into a components list, and the same element read as the VCL
// options section, with the program's classes registered as in gsbuild.
#include <cstddef>
#include <cstdint>
#include <string>

#include "exchange/program_classes.h"
#include "foundation/xml_document.h"
#include "project/options/rad_options.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gs::RegisterProgramClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    gs::TGsXmlFile file;
    if (!file.LoadFromString(text) || !file.Root) return 0;
    gs::TMapComponents list;
    list.ReadFromTag(*file.Root);
    gs::TVclOptions options;
    options.ReadFromTag(*file.Root);
    options.IsDefault();
  } catch (const gs::Exception&) {
  }
  return 0;
}
