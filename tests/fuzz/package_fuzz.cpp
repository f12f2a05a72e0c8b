// Translator packages: a plain ZIP package or a self-installing program with
// a PACKAGE resource, every entry checked and read, from any bytes.
#include <cstddef>
#include <cstdint>

#include "exchange/package/package_zip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return gs::FuzzPackageReader(data, size);
}
