// Windows PE images: read with their resources, rebuilt unchanged, read again.
#include <cstddef>
#include <cstdint>

#include "targets/windows/resources/pe_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return gs::FuzzPeResourceReader(data, size);
}
