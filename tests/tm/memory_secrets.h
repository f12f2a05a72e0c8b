// A secret store held in memory for the length of a test, so logins that
// keep a password never reach the user's keyring.
#pragma once

#include <memory>

#include "platform/secret_store.h"

namespace gs::tm_test {

class MemorySecrets {
 public:
  MemorySecrets() { SetSecretStore(std::make_unique<TMemorySecretStore>()); }
  ~MemorySecrets() { SetSecretStore(nullptr); }
  MemorySecrets(const MemorySecrets&) = delete;
  MemorySecrets& operator=(const MemorySecrets&) = delete;
};

}  // namespace gs::tm_test
