// Compiled alone, as the legacy ciphers' own unit, for the same reason.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "platform/legacy_crypto_library.h"

#include "platform/shared_library.h"

namespace gs {

const TLegacyCryptoLibrary& LegacyCryptoLibrary() {
  // A failed binding raises and leaves the static unset: the next call
  // tries again and raises the same error.
  static const TLegacyCryptoLibrary functions = [] {
    static TSharedLibrary library({"libcrypto.so.3", "libcrypto.so"});
    TLegacyCryptoLibrary bound{};
    library.Bind(bound.MD5, "MD5");
    library.Bind(bound.BF_set_key, "BF_set_key");
    library.Bind(bound.BF_ecb_encrypt, "BF_ecb_encrypt");
    return bound;
  }();
  return functions;
}

}  // namespace gs
