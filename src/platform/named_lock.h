// System-wide named locks: an exclusive flock() on a lock file in the user's
// runtime folder ($XDG_RUNTIME_DIR/glossant, else a private folder under
// /tmp). The kernel drops the lock when its holder dies, so a killed process
// never leaves a lock behind. Within one process the same thread may take a
// lock again (the holds nest); other threads wait like other processes.
#pragma once

#include <string>

namespace gs {

// The folder of the lock files (created, mode 0700).
std::string NamedLockFolder();

class TNamedLock {
 public:
  // Key groups the locks of one resource (a translation memory's path);
  // name tells them apart. Both may hold any characters.
  TNamedLock(const std::string& key, const std::string& name);
  ~TNamedLock();
  TNamedLock(const TNamedLock&) = delete;
  TNamedLock& operator=(const TNamedLock&) = delete;

  // Waits up to timeoutMs (0: one try) for the lock; false when another
  // holder kept it.
  bool Acquire(int timeoutMs);
  void Release();
  bool Held() const { return held_; }
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
  bool held_ = false;
};

}  // namespace gs
