// The two published primitives behind the older stored-password form: the
// MD5 digest and the Blowfish block cipher (64-bit blocks as two big-endian
// 32-bit halves). Kept to read forms written by earlier versions; nothing
// new should be protected with them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace gs {

std::array<std::uint8_t, 16> Md5Digest(std::string_view bytes);

class TBlowfish {
 public:
  explicit TBlowfish(std::string_view key);
  ~TBlowfish();
  TBlowfish(const TBlowfish&) = delete;
  TBlowfish& operator=(const TBlowfish&) = delete;
  void EncryptBlock(std::uint8_t block[8]) const;
  void DecryptBlock(std::uint8_t block[8]) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace gs
