// Palm OS resource databases: the bytes scanned and rebuilt with every
// reader writing changed items, the rebuilt database read again, and the
// bytes as the base of an overlay and of a stripped base.
#include <cstddef>
#include <cstdint>

#include "targets/other/palm/palm_prc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return gs::FuzzPalmDatabase(data, size);
}
