// The MD5 and Blowfish calls of libcrypto that the older forms of stored
// passwords use, opened when first needed. They are deprecated in OpenSSL 3:
// a unit that includes this defines OPENSSL_SUPPRESS_DEPRECATED before its
// first header and is compiled alone.
#pragma once

#include <openssl/blowfish.h>
#include <openssl/md5.h>

namespace gs {

struct TLegacyCryptoLibrary {
  decltype(&::MD5) MD5;
  decltype(&::BF_set_key) BF_set_key;
  decltype(&::BF_ecb_encrypt) BF_ecb_encrypt;
};

// Raises "The library libcrypto.so.3 could not be loaded: ..." without it.
const TLegacyCryptoLibrary& LegacyCryptoLibrary();

}  // namespace gs
