// .NET assemblies: the CLI header, metadata streams and tables and the
// manifest resources, read within the limits.
#include <cstddef>
#include <cstdint>

#include "targets/windows/dotnet/net_assembly.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    gs::ReadNetAssembly(gs::ByteSpan(data, size), "fuzz");
  } catch (const gs::EFormatError&) {
  }
  return 0;
}
