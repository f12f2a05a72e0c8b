/*
 * Encrypts and decrypts texts with chained Blowfish blocks, with optional hexadecimal on the
 * outside. Both directions derive the key through MakeCipher, so they need the same key text.
 * Empty input returns before a key is made.
 */
#include "db/password_cipher.h"

#include <cstdint>

#include "platform/legacy_crypto.h"

namespace gs {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // A character that is no hex digit counts as 0 instead of failing.
  return 0;
}

TBlowfish MakeCipher(std::string_view keyText) {
  const auto key = Md5Digest(keyText);
  return TBlowfish(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
}

}  // namespace

AnsiString StringToHex(std::string_view bytes) {
  static const char* kDigits = "0123456789ABCDEF";
  AnsiString r;
  r.reserve(bytes.size() * 2);
  // Unsigned, since a negative char shifted right would index before the digits.
  for (unsigned char c : bytes) {
    r += kDigits[c >> 4];
    r += kDigits[c & 15];
  }
  return r;
}

AnsiString HexToString(std::string_view text) {
  AnsiString r;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    r += static_cast<char>(HexValue(text[i]) * 16 + HexValue(text[i + 1]));
  return r;
}

AnsiString EncryptString(std::string_view plain, std::string_view keyText, int length, bool hex) {
  if (plain.empty()) return AnsiString();
  std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
  if (size < plain.size()) size = plain.size();
  // Rounds up to whole blocks: 5 characters with length 20 give (20 + 7) / 8 * 8 = 24 bytes.
  size = (size + 7) / 8 * 8;
  AnsiString block(plain);
  block.resize(size, '\0');
  const TBlowfish cipher = MakeCipher(keyText);
  std::uint8_t chain[8] = {};
  for (std::size_t off = 0; off < size; off += 8) {
    std::uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(block[off + i]) ^ chain[i];
    cipher.EncryptBlock(b);
    for (int i = 0; i < 8; ++i) {
      block[off + i] = static_cast<char>(b[i]);
      chain[i] = b[i];
    }
  }
  return hex ? StringToHex(block) : block;
}

AnsiString DecryptString(std::string_view cipherText, std::string_view keyText, bool hex) {
  if (cipherText.empty()) return AnsiString();
  const AnsiString bytes = hex ? HexToString(cipherText) : AnsiString(cipherText);
  const TBlowfish cipher = MakeCipher(keyText);
  AnsiString plain(bytes.size(), '\0');
  std::uint8_t chain[8] = {};
  // Bytes after the last whole block are not decrypted; they stay zero, so the cut below drops
  // them.
  const std::size_t whole = bytes.size() / 8 * 8;
  for (std::size_t off = 0; off < whole; off += 8) {
    std::uint8_t b[8], c[8];
    // DecryptBlock overwrites b, so c keeps the cipher bytes that the next block is chained with.
    for (int i = 0; i < 8; ++i) c[i] = b[i] = static_cast<std::uint8_t>(bytes[off + i]);
    cipher.DecryptBlock(b);
    for (int i = 0; i < 8; ++i) {
      plain[off + i] = static_cast<char>(b[i] ^ chain[i]);
      chain[i] = c[i];
    }
  }
  const std::size_t zero = plain.find('\0');
  if (zero != AnsiString::npos) plain.resize(zero);
  return plain;
}

}  // namespace gs
