// Rows of memory backups from hostile bytes: each table's class looked up
// among the memory's record classes, each row read into a record (by field
// names, or by the positions older backups used) and written back.
#include <cstdint>
#include <sstream>
#include <string>

#include "foundation/xml_document.h"
#include "platform/unicode.h"
#include "tm/engine/tm_objects.h"

namespace {

void ReadRows(gs::TGsXmlTag& element, int depth) {
  using namespace gs;
  if (depth > 8) return;
  std::unique_ptr<TTmBaseObject> prototype;
  if (const TGsXmlAttribute* c = element.Attributes.Find(u"class"))
    prototype = CreateTmObjectOfClass(WideToUtf8(c->Value));
  for (int i = 0; i < element.ChildCount(); ++i) {
    TGsXmlTag& child = *element.GetChild(i);
    if (child.Kind != xnElement && child.Kind != xnEmptyElement) continue;
    if (prototype && child.Name == u"row") {
      std::unique_ptr<TTmBaseObject> record = CloneTmObject(*prototype);
      record->ReadFromTag(child);
      TGsXmlFile out;
      std::ostringstream text;
      out.BeginWriteStream(text);
      record->WriteToXml(out, u"row");
      out.EndWrite();
    } else {
      ReadRows(child, depth + 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gs;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    TGsXmlFile file;
    file.IgnoreExternalDtd = true;
    file.LoadFromString(bytes);
    if (file.Root) ReadRows(*file.Root, 0);
  } catch (const Exception&) {
  } catch (const std::exception&) {
  }
  return 0;
}
