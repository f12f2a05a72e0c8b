// Advisory locks between processes on a lock file (flock): the first run that
// takes it holds it until it lets go or ends; another waits up to a timeout.
// The holder writes who it is into the file, so a waiter can say whom it
// waited for. Holders in one process share the lock (counted), since flock
// would otherwise make a process wait for itself.
#pragma once

#include <string>

namespace gs {

class TFileLock {
 public:
  TFileLock() = default;
  ~TFileLock() { Release(); }
  TFileLock(TFileLock&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  TFileLock& operator=(TFileLock&& other) noexcept;
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  // Takes the lock on LockPath (created when missing), waiting up to
  // TimeoutMs. Returns 0; ETIMEDOUT when another process still holds it
  // (Holder, when given, gets what that process wrote about itself, or ''
  // when it wrote nothing); or the errno of opening the file. A lock held
  // before is released first unless it is the same file.
  int Acquire(const std::string& lockPath, int timeoutMs, std::string* holder = nullptr);
  // Lets go; the last holder in this process removes the lock file.
  void Release();
  bool Held() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// This process as a holder describes itself: "process 123 (gsbuild) of user
// alice on host pc1, since 2026-12-15 13:05:00".
std::string DescribeThisProcess();

}  // namespace gs
