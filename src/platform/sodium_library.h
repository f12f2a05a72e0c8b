// libsodium, opened the first time a password of a translation memory
// user is hashed or checked.
// Raises "The library libsodium.so.23 could not be loaded: ..." without it.
#pragma once

#include <sodium.h>

namespace gs {

#define GS_SODIUM_LIBRARY_FUNCTIONS(X) \
  X(crypto_pwhash_str)                 \
  X(crypto_pwhash_str_needs_rehash)    \
  X(crypto_pwhash_str_verify)          \
  X(sodium_init)                       \
  X(sodium_memcmp)

struct TSodiumLibrary {
#define GS_LIBRARY_MEMBER(name) decltype(&::name) name;
  GS_SODIUM_LIBRARY_FUNCTIONS(GS_LIBRARY_MEMBER)
#undef GS_LIBRARY_MEMBER
};

const TSodiumLibrary& SodiumLibrary();

}  // namespace gs
