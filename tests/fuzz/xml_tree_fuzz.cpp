// Fuzz entry point: the XML reader building a tree, in the default and the
// white-space keeping mode, each tree written again and read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/xml_document.h"

namespace {

void ReadAndWrite(std::string_view bytes, bool exact) {
  gs::TGsXmlFile file;
  if (exact) file.FormatOptions = {gs::xfKeepWhiteSpace};
  try {
    file.LoadFromString(bytes);
  } catch (const gs::Exception&) {
    return;  // a reading error is an answer, not a fault
  }
  std::string written;
  try {
    written = file.SaveToString();
  } catch (const gs::Exception&) {
    return;  // a character XML cannot hold, refused
  }
  gs::TGsXmlFile again;
  if (exact) again.FormatOptions = {gs::xfKeepWhiteSpace};
  try {
    again.LoadFromString(written);
  } catch (const gs::Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReadAndWrite(bytes, false);
  ReadAndWrite(bytes, true);
  return 0;
}
