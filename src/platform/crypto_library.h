// OpenSSL's libcrypto, opened the first time a secret is sealed or opened or
// a lock name is hashed: a scan or build of a file needs none of it.
#pragma once

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace gs {

#define GS_CRYPTO_LIBRARY_FUNCTIONS(X) \
  X(EVP_CIPHER_CTX_ctrl)               \
  X(EVP_CIPHER_CTX_free)               \
  X(EVP_CIPHER_CTX_new)                \
  X(EVP_DecryptFinal_ex)               \
  X(EVP_DecryptInit_ex)                \
  X(EVP_DecryptUpdate)                 \
  X(EVP_Digest)                        \
  X(EVP_EncryptFinal_ex)               \
  X(EVP_EncryptInit_ex)                \
  X(EVP_EncryptUpdate)                 \
  X(EVP_aes_256_gcm)                   \
  X(EVP_sha256)                        \
  X(RAND_bytes)

struct TCryptoLibrary {
#define GS_LIBRARY_MEMBER(name) decltype(&::name) name;
  GS_CRYPTO_LIBRARY_FUNCTIONS(GS_LIBRARY_MEMBER)
#undef GS_LIBRARY_MEMBER
};

// Raises "The library libcrypto.so.3 could not be loaded: ..." without it.
const TCryptoLibrary& CryptoLibrary();

}  // namespace gs
