// Fuzz entry point: the XLIFF writer fed texts cut from the input; what it
// writes (unless it refuses a character XML cannot hold) must read back.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "foundation/xliff_file.h"
#include "platform/unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Texts are separated by zero bytes: id, source, note, target, ...
  std::vector<gs::WideString> texts;
  std::size_t from = 0;
  while (from <= bytes.size() && texts.size() < 64) {
    std::size_t end = bytes.find('\0', from);
    if (end == std::string::npos) end = bytes.size();
    texts.push_back(gs::Utf8ToWide(std::string_view(bytes).substr(from, end - from)));
    from = end + 1;
  }
  while (texts.size() % 4) texts.emplace_back();
  std::ostringstream out;
  try {
    gs::TXliffFile x;
    x.Xml->BeginWriteStream(out);
    x.BeginFile(u"fuzz", 0, u"en-US", u"de-DE");
    x.BeginBody();
    for (std::size_t i = 0; i < texts.size(); i += 4) x.WriteTransUnit(texts[i], texts[i + 1], texts[i + 2], texts[i + 3]);
    x.EndBody();
    x.EndFile();
    x.Xml->EndWrite();
  } catch (const gs::Exception&) {
    return 0;
  }
  gs::TGsXmlFile again;
  again.LoadFromString(out.str());  // must not fail: the writer wrote it
  return 0;
}
