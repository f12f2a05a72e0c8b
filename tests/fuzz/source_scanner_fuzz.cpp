// The source scanners: any text cut into code and string segments in each
// predefined language, scanned and built (each string translated) in one go.
// The first byte picks the language and whether the scan builds.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "project/targets/source_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  std::ostringstream out;
  try {
    gs::TScanTargetSettings target;
    gs::TSourceSegmentList list;
    target.Building = (mode & 8) != 0;
    if (target.Building) list.Translate = [](const gs::TSourceSegment& s) { return s.Text + u"\"'\\x"; };
    gs::TSourceCode definition;
    definition.Language = static_cast<gs::TSourceCodeLanguage>(1 + mode % (gs::kSourceCodeLanguageCount - 1));
    gs::TSourceScanner scanner;
    scanner.OpenStreams(&target, in, 2, "utf-8", target.Building ? &out : nullptr, "utf-8");
    scanner.SetSourceCode(definition);
    scanner.SetSink(&list);
    scanner.Scan();
  } catch (const gs::Exception&) {
  }
  return 0;
}
