#include "platform/library_versions.h"

#include <unicode/uversion.h>

#include "platform/exception.h"
#include "platform/sqlite_library.h"

namespace gs {

std::string IcuVersion() {
  UVersionInfo version;
  u_getVersion(version);
  char text[U_MAX_VERSION_STRING_LENGTH] = {};
  u_versionToString(version, text);
  return text;
}

std::string SqliteVersion() {
  try {
    const char* version = SqliteLibrary().sqlite3_libversion();
    return version ? version : "";
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception&) {
    return "";
  }
}

}  // namespace gs
