/*
 * Applies the shared-library macro to the header's function list, with two candidate file names.
 */
#include "platform/crypto_library.h"

#include "platform/shared_library.h"

namespace gs {

GS_DEFINE_SHARED_LIBRARY(TCryptoLibrary, CryptoLibrary, GS_CRYPTO_LIBRARY_FUNCTIONS, "libcrypto.so.3", "libcrypto.so")

}  // namespace gs
