// Secrets (stored connection passwords) live outside the option and project
// files: those keep only a reference such as "secret:3f2a…". The file store
// encrypts each secret with AES-256-GCM under a per-user key file (mode
// 0600) in the configuration folder.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/text_types.h"

namespace gs {

class ISecretStore {
 public:
  virtual ~ISecretStore() = default;
  // Keeps the secret and returns the reference to store in its place.
  virtual std::string Put(std::u16string_view secret) = 0;
  // The secret of a reference; nothing when the reference is unknown.
  virtual std::optional<WideString> Get(std::string_view reference) = 0;
  virtual void Remove(std::string_view reference) = 0;
};

// True for the texts Put returns.
bool IsSecretReference(std::string_view text);

// Keeps secrets in memory only (tests, programs that must not write).
class TMemorySecretStore : public ISecretStore {
 public:
  std::string Put(std::u16string_view secret) override;
  std::optional<WideString> Get(std::string_view reference) override;
  void Remove(std::string_view reference) override;

 private:
  std::map<std::string, WideString, std::less<>> secrets_;
};

// Keeps secrets encrypted in <folder>/secrets with the key <folder>/secrets.key.
class TFileSecretStore : public ISecretStore {
 public:
  explicit TFileSecretStore(std::string folder);
  std::string Put(std::u16string_view secret) override;
  std::optional<WideString> Get(std::string_view reference) override;
  void Remove(std::string_view reference) override;

 private:
  std::string Key();
  std::map<std::string, std::string, std::less<>> ReadEntries();
  void WriteEntries(const std::map<std::string, std::string, std::less<>>& entries);
  std::string folder_;
};

// Access to the process-wide store with its lock held for as long as the
// access lives: uses from several threads take turns (a file store's read and
// rewrite of its file is not interleaved), and the store is not replaced or
// freed meanwhile. The lock is recursive. Keep an access no longer than the
// use: SecretStore().Put(secret).
class TSecretStoreAccess {
 public:
  TSecretStoreAccess(std::unique_lock<std::recursive_mutex> lock, ISecretStore& store)
      : lock_(std::move(lock)), store_(&store) {}
  ISecretStore* operator->() const { return store_; }
  ISecretStore& operator*() const { return *store_; }
  std::string Put(std::u16string_view secret) const { return store_->Put(secret); }
  std::optional<WideString> Get(std::string_view reference) const { return store_->Get(reference); }
  void Remove(std::string_view reference) const { store_->Remove(reference); }

 private:
  std::unique_lock<std::recursive_mutex> lock_;
  ISecretStore* store_;
};

// The process-wide store: by default a file store in the configuration
// folder ($XDG_CONFIG_HOME/glossant).
TSecretStoreAccess SecretStore();
void SetSecretStore(std::unique_ptr<ISecretStore> store);

// A connection text fit for messages and logs: the values of password parts
// ("Password=…", "PWD=…", "pass=…", "user:pass@" in addresses) become "***".
WideString MaskPasswords(std::u16string_view text);

}  // namespace gs
