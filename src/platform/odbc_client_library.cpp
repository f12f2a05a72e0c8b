#include "platform/odbc_client_library.h"

#include "platform/shared_library.h"

namespace gs {

const TOdbcClientLibrary& OdbcClientLibrary() {
  // A failed binding raises and leaves the static unset: the next call
  // tries again and raises the same error.
  static const TOdbcClientLibrary functions = [] {
    static TSharedLibrary library({"libodbc.so.2", "libodbc.so"});
    TOdbcClientLibrary bound{};
#define GS_LIBRARY_BIND(name) library.Bind(bound.name, #name);
    GS_ODBC_CLIENT_LIBRARY_FUNCTIONS(GS_LIBRARY_BIND)
#undef GS_LIBRARY_BIND
    return bound;
  }();
  return functions;
}

}  // namespace gs
