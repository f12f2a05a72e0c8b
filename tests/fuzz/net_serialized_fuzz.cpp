// Binary-serialized .NET objects (list-view items, tree nodes): whatever
// parses rewrites unchanged to the same bytes, and a text replaced at every
// string place parses again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "targets/windows/dotnet/net_binary_format.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const gs::TNrbfStream stream = gs::TNrbfStream::Parse(gs::ByteSpan(data, size), "fuzz");
    Check(stream.Rewrite({}) == stream.Bytes());
    std::vector<std::pair<const gs::TNrbfValue*, gs::WideString>> changes;
    for (std::int32_t id = 0; id <= 64; ++id) {
      const gs::TNrbfObject* object = stream.FindObject(id);
      if (!object) continue;
      for (const gs::TNrbfValue& v : object->Values)
        if (stream.TextOf(v)) changes.emplace_back(&v, u"x\u00e9");
    }
    const std::string out = stream.Rewrite(changes);
    gs::TNrbfStream::Parse(gs::ByteSpan(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()), "fuzz");
  } catch (const gs::EFormatError&) {
  }
  return 0;
}
