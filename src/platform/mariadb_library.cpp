#include "platform/mariadb_library.h"

#include "platform/shared_library.h"

namespace gs {

const TMariaDbLibrary& MariaDbLibrary() {
  // A failed binding raises and leaves the static unset: the next call
  // tries again and raises the same error.
  static const TMariaDbLibrary functions = [] {
    static TSharedLibrary library({"libmariadb.so.3", "libmariadb.so"});
    TMariaDbLibrary bound{};
#define GS_LIBRARY_BIND(name) library.Bind(bound.name, #name);
    GS_MARIADB_LIBRARY_FUNCTIONS(GS_LIBRARY_BIND)
#undef GS_LIBRARY_BIND
    return bound;
  }();
  return functions;
}

}  // namespace gs
