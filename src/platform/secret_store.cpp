#include "platform/secret_store.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/crypto_library.h"
#include "platform/exception.h"
#include "platform/folders.h"
#include "platform/platform_strings.h"
#include "platform/unicode.h"

namespace gs {
namespace {

constexpr std::string_view kPrefix = "secret:";
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

bool Unhex(std::string_view hex, std::string& out) {
  if (hex.size() % 2) return false;
  out.clear();
  auto val = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < hex.size(); i += 2) {
    int a = val(hex[i]), b = val(hex[i + 1]);
    if (a < 0 || b < 0) return false;
    out.push_back(static_cast<char>(a * 16 + b));
  }
  return true;
}

std::string RandomBytes(size_t n) {
  std::string out(n, '\0');
  if (CryptoLibrary().RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1)
    throw Exception(SSecretStoreFailed, {u"random"});
  return out;
}

std::string NewReference() { return std::string(kPrefix) + Hex(RandomBytes(16)); }

void WritePrivateFile(const std::string& path, const std::string& bytes) {
  if (WriteFileAtomically(path, bytes, 0600) != 0) throw Exception(SSecretStoreFailed, {path});
}

std::string Encrypt(const std::string& key, const std::string& plain) {
  std::string nonce = RandomBytes(kNonceSize);
  std::string cipher(plain.size(), '\0');
  unsigned char tag[kTagSize];
  EVP_CIPHER_CTX* ctx = CryptoLibrary().EVP_CIPHER_CTX_new();
  int len = 0;
  bool ok = ctx && CryptoLibrary().EVP_EncryptInit_ex(ctx, CryptoLibrary().EVP_aes_256_gcm(), nullptr,
                                                      reinterpret_cast<const unsigned char*>(key.data()),
                                                      reinterpret_cast<const unsigned char*>(nonce.data())) == 1;
  ok = ok && CryptoLibrary().EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(cipher.data()), &len,
                                               reinterpret_cast<const unsigned char*>(plain.data()),
                                               static_cast<int>(plain.size())) == 1;
  ok = ok && CryptoLibrary().EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(cipher.data()) + len, &len) == 1;
  ok = ok && CryptoLibrary().EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
  CryptoLibrary().EVP_CIPHER_CTX_free(ctx);
  if (!ok) throw Exception(SSecretStoreFailed, {u"encrypt"});
  return nonce + cipher + std::string(reinterpret_cast<char*>(tag), kTagSize);
}

std::optional<std::string> Decrypt(const std::string& key, const std::string& sealed) {
  if (sealed.size() < kNonceSize + kTagSize) return std::nullopt;
  std::string nonce = sealed.substr(0, kNonceSize);
  std::string cipher = sealed.substr(kNonceSize, sealed.size() - kNonceSize - kTagSize);
  std::string tag = sealed.substr(sealed.size() - kTagSize);
  std::string plain(cipher.size(), '\0');
  EVP_CIPHER_CTX* ctx = CryptoLibrary().EVP_CIPHER_CTX_new();
  int len = 0;
  bool ok = ctx && CryptoLibrary().EVP_DecryptInit_ex(ctx, CryptoLibrary().EVP_aes_256_gcm(), nullptr,
                                                      reinterpret_cast<const unsigned char*>(key.data()),
                                                      reinterpret_cast<const unsigned char*>(nonce.data())) == 1;
  ok = ok && CryptoLibrary().EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &len,
                                               reinterpret_cast<const unsigned char*>(cipher.data()),
                                               static_cast<int>(cipher.size())) == 1;
  ok = ok && CryptoLibrary().EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1;
  ok = ok && CryptoLibrary().EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + len, &len) == 1;
  CryptoLibrary().EVP_CIPHER_CTX_free(ctx);
  if (!ok) return std::nullopt;
  return plain;
}

std::string DefaultFolder() { return ProgramConfigFolder(); }

std::recursive_mutex& StoreMutex() {
  static std::recursive_mutex m;
  return m;
}

std::unique_ptr<ISecretStore>& GlobalStore() {
  static std::unique_ptr<ISecretStore> store;
  return store;
}

}  // namespace

bool IsSecretReference(std::string_view text) {
  if (text.substr(0, kPrefix.size()) != kPrefix) return false;
  std::string bytes;
  return text.size() == kPrefix.size() + 32 && Unhex(text.substr(kPrefix.size()), bytes);
}

std::string TMemorySecretStore::Put(std::u16string_view secret) {
  std::string ref = NewReference();
  secrets_[ref] = WideString(secret);
  return ref;
}

std::optional<WideString> TMemorySecretStore::Get(std::string_view reference) {
  auto it = secrets_.find(reference);
  if (it == secrets_.end()) return std::nullopt;
  return it->second;
}

void TMemorySecretStore::Remove(std::string_view reference) {
  auto it = secrets_.find(reference);
  if (it != secrets_.end()) secrets_.erase(it);
}

TFileSecretStore::TFileSecretStore(std::string folder) : folder_(std::move(folder)) {}

std::string TFileSecretStore::Key() {
  std::string path = folder_ + "/secrets.key";
  std::string key;
  if (ReadFileContents(path, key) == 0) {
    struct stat st {};
    // A key others can read is no longer private to this user.
    if (stat(path.c_str(), &st) == 0 && (st.st_mode & 077)) throw Exception(SSecretKeyNotPrivate, {path});
    if (key.size() != kKeySize) throw Exception(SSecretStoreFailed, {path});
    return key;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  key = RandomBytes(kKeySize);
  WritePrivateFile(path, key);
  return key;
}

std::map<std::string, std::string, std::less<>> TFileSecretStore::ReadEntries() {
  std::map<std::string, std::string, std::less<>> entries;
  std::ifstream in(folder_ + "/secrets");
  std::string line;
  while (std::getline(in, line)) {
    auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    entries[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return entries;
}

void TFileSecretStore::WriteEntries(const std::map<std::string, std::string, std::less<>>& entries) {
  std::ostringstream out;
  for (const auto& [ref, sealed] : entries) out << ref << '\t' << sealed << '\n';
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  WritePrivateFile(folder_ + "/secrets", out.str());
}

std::string TFileSecretStore::Put(std::u16string_view secret) {
  std::string key = Key();
  auto entries = ReadEntries();
  std::string ref = NewReference();
  entries[ref] = Hex(Encrypt(key, WideToUtf8(secret)));
  WriteEntries(entries);
  return ref;
}

std::optional<WideString> TFileSecretStore::Get(std::string_view reference) {
  auto entries = ReadEntries();
  auto it = entries.find(reference);
  if (it == entries.end()) return std::nullopt;
  std::string sealed;
  if (!Unhex(it->second, sealed)) return std::nullopt;
  auto plain = Decrypt(Key(), sealed);
  if (!plain) return std::nullopt;
  return Utf8ToWide(*plain);
}

void TFileSecretStore::Remove(std::string_view reference) {
  auto entries = ReadEntries();
  auto it = entries.find(reference);
  if (it == entries.end()) return;
  entries.erase(it);
  WriteEntries(entries);
}

TSecretStoreAccess SecretStore() {
  std::unique_lock<std::recursive_mutex> lock(StoreMutex());
  auto& store = GlobalStore();
  if (!store) store = std::make_unique<TFileSecretStore>(DefaultFolder());
  return TSecretStoreAccess(std::move(lock), *store);
}

void SetSecretStore(std::unique_ptr<ISecretStore> store) {
  std::lock_guard<std::recursive_mutex> lock(StoreMutex());
  GlobalStore() = std::move(store);
}

namespace {

// "scheme://user:password@host/…" → "scheme://user:***@host/…".
WideString MaskAddressPasswords(WideString text) {
  size_t pos = 0;
  while ((pos = text.find(u"://", pos)) != WideString::npos) {
    size_t start = pos + 3;
    size_t end = text.find_first_of(u"/?#; \t", start);
    if (end == WideString::npos) end = text.size();
    size_t at = text.rfind(u'@', end);
    if (at != WideString::npos && at > start) {
      size_t colon = text.find(u':', start);
      if (colon != WideString::npos && colon < at) {
        text.replace(colon + 1, at - colon - 1, u"***");
        end = colon + 4;
      }
    }
    pos = end;
  }
  return text;
}

}  // namespace

WideString MaskPasswords(std::u16string_view text) {
  static const std::u16string_view keys[] = {u"password", u"passwd", u"pwd", u"pass"};
  WideString out;
  size_t i = 0;
  while (i < text.size()) {
    bool atStart = i == 0 || text[i - 1] == u';' || text[i - 1] == u' ' || text[i - 1] == u'\t';
    bool masked = false;
    for (size_t k = 0; atStart && !masked && k < std::size(keys); ++k) {
      auto key = keys[k];
      if (text.size() - i <= key.size()) continue;
      bool same = true;
      for (size_t n = 0; n < key.size() && same; ++n) same = AsciiLower(text[i + n]) == key[n];
      size_t j = i + key.size();
      while (same && j < text.size() && text[j] == u' ') ++j;
      if (!same || j >= text.size() || text[j] != u'=') continue;
      out.append(text.substr(i, j + 1 - i));
      out += u"***";
      size_t end = text.find(u';', j + 1);
      i = end == std::u16string_view::npos ? text.size() : end;
      masked = true;
    }
    if (!masked) out.push_back(text[i++]);
  }
  return MaskAddressPasswords(std::move(out));
}

}  // namespace gs
