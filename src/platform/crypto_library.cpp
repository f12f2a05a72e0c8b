#include "platform/crypto_library.h"

#include "platform/shared_library.h"

namespace gs {

const TCryptoLibrary& CryptoLibrary() {
  // A failed binding raises and leaves the static unset: the next call
  // tries again and raises the same error.
  static const TCryptoLibrary functions = [] {
    static TSharedLibrary library({"libcrypto.so.3", "libcrypto.so"});
    TCryptoLibrary bound{};
#define GS_LIBRARY_BIND(name) library.Bind(bound.name, #name);
    GS_CRYPTO_LIBRARY_FUNCTIONS(GS_LIBRARY_BIND)
#undef GS_LIBRARY_BIND
    return bound;
  }();
  return functions;
}

}  // namespace gs
