#include "platform/sqlite_library.h"

#include "platform/shared_library.h"

namespace gs {

const TSqliteLibrary& SqliteLibrary() {
  // A failed binding raises and leaves the static unset: the next call
  // tries again and raises the same error.
  static const TSqliteLibrary functions = [] {
    static TSharedLibrary library({"libsqlite3.so.0", "libsqlite3.so"});
    TSqliteLibrary bound{};
#define GS_LIBRARY_BIND(name) library.Bind(bound.name, #name);
    GS_SQLITE_LIBRARY_FUNCTIONS(GS_LIBRARY_BIND)
#undef GS_LIBRARY_BIND
    return bound;
  }();
  return functions;
}

}  // namespace gs
