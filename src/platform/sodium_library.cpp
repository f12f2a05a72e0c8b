#include "platform/sodium_library.h"

#include "platform/shared_library.h"

namespace gs {

const TSodiumLibrary& SodiumLibrary() {
  // A failed binding raises and leaves the static unset: the next call
  // tries again and raises the same error.
  static const TSodiumLibrary functions = [] {
    static TSharedLibrary library({"libsodium.so.23", "libsodium.so"});
    TSodiumLibrary bound{};
#define GS_LIBRARY_BIND(name) library.Bind(bound.name, #name);
    GS_SODIUM_LIBRARY_FUNCTIONS(GS_LIBRARY_BIND)
#undef GS_LIBRARY_BIND
    return bound;
  }();
  return functions;
}

}  // namespace gs
