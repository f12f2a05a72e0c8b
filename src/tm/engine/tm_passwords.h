// How the users of a translation memory prove who they are: passwords are
// kept as salted, deliberately slow hashes (Argon2id through libsodium) and
// checked exactly; the older reversible form is still recognised so that
// such a row can be checked once and stored again as a hash. Repeated
// failed log-ins under one name wait longer and longer before the next
// check.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/text_types.h"

namespace gs {

// True for the stored form HashPassword makes.
bool IsPasswordHash(std::string_view stored);
// A new salted hash of the UTF-8 password (fits the 200 characters of the
// user table's password column).
AnsiString HashPassword(const WideString& plain);
// Whether the password is the one stored. A stored text that is not a hash
// is the older reversible form (keyed by the user name); it is checked
// exactly too, and needsRehash tells the caller to store a hash instead.
// An empty stored text matches only the empty password.
bool VerifyStoredPassword(const AnsiString& stored, const WideString& userName, const WideString& plain,
                          bool& needsRehash);

// Failed log-ins per memory and user name, within this process.
class TLoginBackoff {
 public:
  // The pause (milliseconds) before the next check of the key: none for
  // the first kFreeAttempts failures, then doubling from kFirstDelayMs up
  // to kMaxDelayMs.
  static constexpr int kFreeAttempts = 3;
  static constexpr int kFirstDelayMs = 250;
  static constexpr int kMaxDelayMs = 8000;

  static TLoginBackoff& Instance();
  int DelayFor(const std::string& key) const;
  // Sleeps for DelayFor(key) through the sleeper.
  void Wait(const std::string& key);
  void Failed(const std::string& key);
  void Succeeded(const std::string& key);
  void Reset();
  // Tests replace the sleep to see the pauses without waiting them.
  void SetSleeper(std::function<void(int ms)> sleeper);

 private:
  TLoginBackoff();
  struct State;
  State* state_;
};

// The password of the built-in user of a new multi-user memory: a setting
// whose default is the product's long-standing value. A single-user memory
// gives that user no password.
const WideString& DefaultUserPassword();
void SetDefaultUserPassword(const WideString& password);

}  // namespace gs
