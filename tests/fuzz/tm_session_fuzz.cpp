// Saved memory sessions from hostile bytes: the binary stream form (first
// byte even) and the XML element form (first byte odd) restored into a
// closed memory whose own database does not exist.
#include <cstdint>
#include <sstream>
#include <string>

#include "foundation/xml_document.h"
#include "platform/secret_store.h"
#include "platform/ui_services.h"
#include "tm/engine/tm_local.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gs;
  if (size < 1) return 0;
  static const bool once = [] {
    SetSecretStore(std::make_unique<TMemorySecretStore>());
    static TScriptedUserInterface ui;
    SetUserInterface(&ui);
    return true;
  }();
  (void)once;
  const bool asXml = data[0] & 1;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  TGsDatabase none(dtDBISAM, "", u"/nonexistent/glossant-fuzz", u"", u"", u"", u"", false);
  TDBISAMTranslationMemory tm("en", none, 0, false);
  tm.SetOnError([](IGsTranslationMemory&, const WideString&) {});
  try {
    if (asXml) {
      TGsXmlFile file;
      file.LoadFromString(bytes);
      if (file.Root) tm.LoadFromXml(*file.Root);
    } else {
      std::istringstream stream(bytes);
      tm.LoadSession(stream);
    }
  } catch (const Exception&) {
  } catch (const std::exception&) {
  }
  return 0;
}
