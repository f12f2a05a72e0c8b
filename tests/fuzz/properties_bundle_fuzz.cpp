// The bundle readers: any text scanned as a properties file, a J2ME
// properties file or a ListResourceBundle source into a node of its own;
// and the escapes, whose written form must always read back as the text.
// The first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "targets/other/java/java_list_bundle.h"
#include "targets/other/java/java_targets.h"
#include "platform/unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    const gs::WideString wide = gs::Utf8ToWide(text);
    for (bool ansi : {false, true})
      if (gs::UnescapePropertiesValue(gs::EscapePropertiesValue(wide, ansi)) != wide) std::abort();
    gs::UnescapePropertiesValue(wide);
  } catch (const gs::Exception&) {
  }
  std::istringstream in(text);
  try {
    gs::TScanTargetSettings target;
    gs::TJavaNode node;
    std::unique_ptr<gs::TBundleScanner> scanner;
    switch (mode % 3) {
      case 0: scanner = std::make_unique<gs::TJavaPropertiesScanner>(); break;
      case 1: scanner = std::make_unique<gs::TJavaMePropertiesScanner>(); break;
      default: scanner = std::make_unique<gs::TJavaListScanner>(); break;
    }
    scanner->CopyFlags = static_cast<std::uint8_t>((mode >> 2) & 3);
    scanner->Node = &node;
    scanner->OpenStreams(&target, in, 2, "utf-8", nullptr, "utf-8");
    scanner->Scan();
  } catch (const gs::Exception&) {
  }
  return 0;
}
