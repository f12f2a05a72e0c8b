// .resources files: read within the limits; what reads writes again and
// reads back to as many values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "targets/windows/dotnet/net_resources.h"
#include "targets/windows/dotnet/net_scanner_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto values = gs::ReadNetResources(gs::ByteSpan(data, size), "fuzz");
    try {
      gs::MakeResxDocument(values);
    } catch (const gs::Exception&) {
      // A text XML cannot hold (U+0000 and its kin) is refused with a message.
    }
    try {
      const std::string out = gs::WriteNetResources(values);
      const auto again =
          gs::ReadNetResources(gs::ByteSpan(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()), "again");
      if (again.size() != values.size()) std::abort();
    } catch (const gs::ENetScannerError&) {
      // A primitive our writer leaves to a resource generator.
    }
  } catch (const gs::EFormatError&) {
  }
  return 0;
}
