/*
 * Hashes and checks user passwords, and slows down repeated failed log-ins. A check takes one of
 * three paths by the stored text: empty, a libsodium hash, or the older enciphered form, and
 * reports whether the row should be stored again. The back-off keeps a failure count per key
 * behind one mutex. It does not check passwords itself: a caller waits on the key, checks, then
 * reports failure or success, which raises or clears the count.
 */
#include "tm/engine/tm_passwords.h"

#include <sodium.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "platform/exception.h"
#include "platform/sodium_library.h"
#include "platform/unicode.h"
#include "db/password_cipher.h"
#include "foundation/code_pages.h"

namespace gs {

namespace {

constexpr std::string_view kHashPrefix = "$argon2";

void InitSodium() {
  // The static runs sodium_init once even with several threads; it returns 1 when already
  // initialised, hence the test for >= 0. A failure is remembered, so later calls throw too.
  static const bool ok = SodiumLibrary().sodium_init() >= 0;
  if (!ok) throw Exception(u"The password library could not be initialised");
}

}  // namespace

bool IsPasswordHash(std::string_view stored) { return stored.substr(0, kHashPrefix.size()) == kHashPrefix; }

AnsiString HashPassword(const WideString& plain) {
  InitSodium();
  const std::string utf8 = WideToUtf8(plain);
  char out[crypto_pwhash_STRBYTES];
  if (SodiumLibrary().crypto_pwhash_str(out, utf8.data(), utf8.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw Exception(u"Out of memory while hashing a password");
  // The result is nul-terminated text holding its own salt and cost limits, so verifying needs no
  // other column.
  return AnsiString(out);
}

bool VerifyStoredPassword(const AnsiString& stored, const WideString& userName, const WideString& plain,
                          bool& needsRehash) {
  needsRehash = false;
  if (stored.empty()) return plain.empty();
  if (IsPasswordHash(stored)) {
    InitSodium();
    const std::string utf8 = WideToUtf8(plain);
    if (SodiumLibrary().crypto_pwhash_str_verify(stored.c_str(), utf8.data(), utf8.size()) != 0) return false;
    // Asked only after a match; true when the hash was made with other cost limits than
    // HashPassword uses now.
    needsRehash = SodiumLibrary().crypto_pwhash_str_needs_rehash(stored.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                                 crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
    return true;
  }
  // The older form: the password enciphered under the user name.
  const WideString old = Utf8ToWide(DecryptString(stored, WideToAnsiCP(userName, kCpAcp), true));
  // The lengths must agree first, since the comparison reads old.size() characters from both
  // buffers.
  const bool same = old.size() == plain.size() &&
                    SodiumLibrary().sodium_memcmp(old.data(), plain.data(), old.size() * sizeof(char16_t)) == 0;
  needsRehash = same;
  return same;
}

// ---------------------------------------------------------------------------

struct TLoginBackoff::State {
  mutable std::mutex mutex;
  std::map<std::string, int> failures;
  std::function<void(int)> sleeper;
};

TLoginBackoff::TLoginBackoff() : state_(new State) {}

TLoginBackoff& TLoginBackoff::Instance() {
  static TLoginBackoff instance;
  return instance;
}

int TLoginBackoff::DelayFor(const std::string& key) const {
  std::lock_guard<std::mutex> guard(state_->mutex);
  auto it = state_->failures.find(key);
  const int n = it == state_->failures.end() ? 0 : it->second;
  if (n < kFreeAttempts) return 0;
  // With 3 failures the loop is skipped and the pause is 250 ms; 5 give 1000, 8 give 8000.
  // Stopping at the maximum keeps large counts from overflowing.
  long long delay = kFirstDelayMs;
  for (int i = kFreeAttempts; i < n && delay < kMaxDelayMs; ++i) delay *= 2;
  return static_cast<int>(std::min<long long>(delay, kMaxDelayMs));
}

void TLoginBackoff::Wait(const std::string& key) {
  const int ms = DelayFor(key);
  if (ms <= 0) return;
  // Copied under the lock but called after its release, so one waiting log-in does not block other
  // keys.
  std::function<void(int)> sleeper;
  {
    std::lock_guard<std::mutex> guard(state_->mutex);
    sleeper = state_->sleeper;
  }
  if (sleeper)
    sleeper(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void TLoginBackoff::Failed(const std::string& key) {
  std::lock_guard<std::mutex> guard(state_->mutex);
  ++state_->failures[key];
}

void TLoginBackoff::Succeeded(const std::string& key) {
  std::lock_guard<std::mutex> guard(state_->mutex);
  state_->failures.erase(key);
}

void TLoginBackoff::Reset() {
  std::lock_guard<std::mutex> guard(state_->mutex);
  state_->failures.clear();
}

void TLoginBackoff::SetSleeper(std::function<void(int ms)> sleeper) {
  std::lock_guard<std::mutex> guard(state_->mutex);
  state_->sleeper = std::move(sleeper);
}

namespace {
WideString& DefaultPasswordSetting() {
  static WideString value = u"quenbarofy";
  return value;
}
}  // namespace

// Returns a reference to the one stored value, so a later SetDefaultUserPassword shows through it.
const WideString& DefaultUserPassword() { return DefaultPasswordSetting(); }
void SetDefaultUserPassword(const WideString& password) { DefaultPasswordSetting() = password; }

}  // namespace gs
