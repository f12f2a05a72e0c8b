// Fuzz entry point: the event-driven mode, with a handler that reads some
// elements through taParse and others through CurrentTag, stops at a few,
// and touches what it was handed: the attributes' count of every element,
// the attributes themselves of some (before or after reading the content).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  gs::TGsXmlFile file;
  std::size_t seen = 0;
  file.OnTag = [&](gs::TGsXmlFile& sender, gs::TGsXmlTag& tag, gs::TGsXmlTagAction& action) {
    ++seen;
    const std::size_t pick = (tag.Name.size() + seen) % 5;
    if (pick == 0) {
      action = gs::taParse;
    } else if (pick == 1) {
      gs::TGsXmlTag* current = sender.CurrentTag();
      seen += static_cast<std::size_t>(current->ChildCount()) + current->Value.size();
      seen += tag.Attributes.GetText(sender.Entities).size();
    } else if (pick == 2 && seen > 64) {
      action = gs::taStop;
    } else if (pick == 3 && tag.Attributes.Count() > 0) {
      seen += tag.Attributes.GetItem(tag.Attributes.Count() - 1)->Value.size();
    }
    seen += static_cast<std::size_t>(tag.Attributes.Count());
  };
  try {
    file.LoadFromString(bytes);
  } catch (const gs::Exception&) {
  }
  return 0;
}
