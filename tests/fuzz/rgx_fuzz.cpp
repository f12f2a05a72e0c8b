// RGX pictures: the bytes as an RGX file, through the graphic and the
// decoder, and a decoded picture encoded and decoded again.
#include <cstddef>
#include <cstdint>

#include "foundation/rgx_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return gs::FuzzRgx(data, size);
}
