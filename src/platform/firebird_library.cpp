#include "platform/firebird_library.h"

#include "platform/shared_library.h"

namespace gs {

const TFirebirdLibrary& FirebirdLibrary() {
  // A failed binding raises and leaves the static unset: the next call
  // tries again and raises the same error.
  static const TFirebirdLibrary functions = [] {
    static TSharedLibrary library({"libfbclient.so.2", "libfbclient.so"});
    TFirebirdLibrary bound{};
#define GS_LIBRARY_BIND(name) library.Bind(bound.name, #name);
    GS_FIREBIRD_LIBRARY_FUNCTIONS(GS_LIBRARY_BIND)
#undef GS_LIBRARY_BIND
    return bound;
  }();
  return functions;
}

}  // namespace gs
