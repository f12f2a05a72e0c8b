// Resources appended to a program file (self-installing packages): the
// footer, the table and every entry, from any bytes.
#include <cstddef>
#include <cstdint>

#include "foundation/appended_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return gs::FuzzAppendedResources(data, size);
}
