// Pictures: the bytes as a picture property, as bitmap and cursor resource
// data, as a picture file and through each decoder.
#include <cstddef>
#include <cstdint>

#include "foundation/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return gs::FuzzPicture(data, size);
}
