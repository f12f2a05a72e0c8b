// Fuzz entry point: the TMX reader, reporting every unit it finds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/tmx_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  gs::TTmxFile tmx;
  tmx.SourceLanguage = "en_US";
  std::size_t units = 0;
  tmx.OnUnit = [&](const gs::WideString& source, const gs::AnsiString&, const gs::WideString& target,
                   const gs::AnsiString&, const gs::WideString&, const gs::WideString&, const gs::WideString&,
                   const gs::WideString&, const gs::WideString&, int, bool&) {
    units += source.size() + target.size();
  };
  try {
    // The same handler as TTmxFile::Read, fed from memory.
    tmx.Xml->LoadFromString(bytes);
  } catch (const gs::Exception&) {
  }
  return 0;
}
