// A key/value store in the shape of the Windows registry: root keys, key paths
// with '\' between the parts, named values of a few types. The program keeps
// outside-tool locations, associations and its setup keys here. The real store
// is an XML file under $XDG_CONFIG_HOME/glossant/; tests use one in memory.
// Key and value names are compared without regard to case, as the registry does.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/exception.h"

namespace gs {

enum TRootKey : int { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS };

enum class TRegDataType { rdString, rdExpandString, rdInteger, rdBinary };

class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

struct TRegistryValue {
  std::string name;  // as first written
  TRegDataType type = TRegDataType::rdString;
  std::string text;  // rdString / rdExpandString (UTF-8) and rdBinary (raw bytes)
  std::uint32_t number = 0;
};

struct TRegistryKeyNode {
  std::string name;
  std::map<std::string, TRegistryKeyNode> keys;  // by lower-case name
  std::map<std::string, TRegistryValue> values;  // by lower-case name
};

// The tree of all root keys. Every access from TRegistry takes Mutex(); a
// store that persists writes itself after every change.
class TRegistryStore {
 public:
  virtual ~TRegistryStore();
  TRegistryKeyNode& Root(TRootKey root);
  std::recursive_mutex& Mutex() { return mutex_; }
  // Called after every change, with Mutex() held.
  virtual void Changed() {}

 protected:
  std::recursive_mutex mutex_;
  TRegistryKeyNode roots_[4];
};

class TMemoryRegistryStore : public TRegistryStore {};

// The store kept in an XML file. A missing file is an empty store; a damaged
// one raises ERegistryException rather than being overwritten. Saving goes
// through a temporary file in the same folder, renamed over the old one.
class TFileRegistryStore : public TRegistryStore {
 public:
  explicit TFileRegistryStore(std::string fileName);
  void Changed() override;
  void Load();
  void Save();
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
};

// The XML text of a store and back (one small escaped key/value format of the
// store's own; it needs nothing above this layer).
std::string RegistryToXml(const TRegistryStore& store);
void RegistryFromXml(const std::string& xml, TRegistryStore& store);  // raises on damage

// $XDG_CONFIG_HOME/glossant/registry.xml (default ~/.config/glossant/).
std::string DefaultRegistryFileName();

// A use of the process's store. While any access lives the store is not
// replaced: SetDefaultRegistryStore waits until the last one is gone, so a
// store a test installed is never freed under a reader. The store's tree has
// its own lock (TRegistryStore::Mutex), so accesses do not exclude each other.
class TRegistryStoreAccess {
 public:
  TRegistryStoreAccess(const TRegistryStoreAccess& other);
  TRegistryStoreAccess& operator=(const TRegistryStoreAccess&) = delete;
  ~TRegistryStoreAccess();
  TRegistryStore& operator*() const { return *store_; }
  TRegistryStore* operator->() const { return store_; }
  operator TRegistryStore&() const { return *store_; }

 private:
  friend TRegistryStoreAccess DefaultRegistryStore();
  // Takes over a use already counted.
  explicit TRegistryStoreAccess(TRegistryStore& store) : store_(&store) {}

  TRegistryStore* store_;
};
TRegistryStoreAccess DefaultRegistryStore();

// The process's store: the file store, created on first use, unless a test
// set another one (nullptr returns to the file store). Keep the access no
// longer than the use; replacing the store from a thread that holds one
// would wait for ever.
TRegistryStoreAccess DefaultRegistryStore();
void SetDefaultRegistryStore(TRegistryStore* store);

// The registry object: a root key, at most one open key, and the values of it.
class TRegistry {
 public:
  // On the process's store, held for the registry's life.
  TRegistry();
  explicit TRegistry(TRegistryStore& store);

  TRootKey RootKey() const { return root_; }
  void SetRootKey(TRootKey root);  // closes the open key

  // A path starting with '\' is taken from the root, any other from the open
  // key. False when the key is missing and may not be created.
  bool OpenKey(const std::string& key, bool canCreate);
  bool OpenKeyReadOnly(const std::string& key);
  void CloseKey();
  bool CreateKey(const std::string& key);
  // Deletes the key with everything below it; false when it does not exist.
  bool DeleteKey(const std::string& key);
  bool KeyExists(const std::string& key) const;
  bool HasCurrentKey() const { return open_; }
  const std::string& CurrentPath() const { return currentPath_; }

  bool HasSubKeys() const;
  std::vector<std::string> GetKeyNames() const;
  std::vector<std::string> GetValueNames() const;
  bool ValueExists(const std::string& name) const;
  bool DeleteValue(const std::string& name);
  TRegDataType GetDataType(const std::string& name) const;  // raises for a missing value

  // Reads of a missing string give ''; a missing number or a value of another
  // type raises "Invalid data type for '%s'".
  std::string ReadString(const std::string& name) const;
  void WriteString(const std::string& name, const std::string& value);
  void WriteExpandString(const std::string& name, const std::string& value);
  int ReadInteger(const std::string& name) const;
  void WriteInteger(const std::string& name, int value);
  bool ReadBool(const std::string& name) const;
  void WriteBool(const std::string& name, bool value);
  std::string ReadBinaryData(const std::string& name) const;
  void WriteBinaryData(const std::string& name, const std::string& bytes);

 private:
  std::vector<std::string> ResolvePath(const std::string& key) const;
  TRegistryKeyNode* Find(const std::vector<std::string>& parts) const;
  TRegistryKeyNode* Current() const;
  const TRegistryValue* FindValue(const std::string& name) const;
  void Write(const std::string& name, TRegistryValue value);

  std::optional<TRegistryStoreAccess> access_;
  TRegistryStore& store_;
  TRootKey root_ = HKEY_CURRENT_USER;
  bool open_ = false;
  bool readOnly_ = false;
  std::vector<std::string> current_;  // parts of the open key below the root
  std::string currentPath_;
};

}  // namespace gs
