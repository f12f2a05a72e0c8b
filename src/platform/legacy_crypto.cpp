// The low-level MD5 and Blowfish calls are deprecated in OpenSSL 3 because
// nobody should choose them for new data; here they read old data.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "platform/legacy_crypto.h"

#include <openssl/blowfish.h>
#include <openssl/md5.h>

#include "platform/legacy_crypto_library.h"

namespace gs {

std::array<std::uint8_t, 16> Md5Digest(std::string_view bytes) {
  std::array<std::uint8_t, 16> digest{};
  LegacyCryptoLibrary().MD5(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
  return digest;
}

struct TBlowfish::State {
  BF_KEY key;
};

TBlowfish::TBlowfish(std::string_view key) : state_(std::make_unique<State>()) {
  LegacyCryptoLibrary().BF_set_key(&state_->key, static_cast<int>(key.size()),
                                   reinterpret_cast<const unsigned char*>(key.data()));
}

TBlowfish::~TBlowfish() = default;

void TBlowfish::EncryptBlock(std::uint8_t block[8]) const {
  unsigned char out[8];
  LegacyCryptoLibrary().BF_ecb_encrypt(block, out, &state_->key, BF_ENCRYPT);
  for (int i = 0; i < 8; ++i) block[i] = out[i];
}

void TBlowfish::DecryptBlock(std::uint8_t block[8]) const {
  unsigned char out[8];
  LegacyCryptoLibrary().BF_ecb_encrypt(block, out, &state_->key, BF_DECRYPT);
  for (int i = 0; i < 8; ++i) block[i] = out[i];
}

}  // namespace gs
