/*
 * Gives processes exclusive locks through flock on a lock file, with a table that lets several
 * TFileLock objects of one process share a lock. Acquire repeats TryOnce until it succeeds, fails
 * outright or runs out of time. TryOnce opens and locks the file, checks that the path still leads
 * to it, and writes a description of the holder for waiters to read. Release drops one count, and
 * the last one removes the file. The table is used only under its mutex.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace gs {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr std::size_t kMaxHolderText = 512;

struct HeldLock {
  int fd = -1;
  int count = 0;
};

std::mutex& LocksMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<std::string, HeldLock>& HeldLocks() {
  static std::map<std::string, HeldLock> locks;
  return locks;
}

// Read without holding the lock, so the text may be empty while a new holder is rewriting it.
std::string HolderText(int fd) {
  char buffer[kMaxHolderText];
  ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
  std::string text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

void WriteHolder(int fd) {
  const std::string text = DescribeThisProcess() + "\n";
  // Emptied first, or a shorter text would leave the tail of an earlier holder's behind it.
  if (::ftruncate(fd, 0) != 0) return;
  // Who holds the lock is only information for a waiter: a failure to write
  // it does not give the lock up.
  [[maybe_unused]] ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
}

enum class Attempt { kTaken, kBusy, kFailed };

// One try, under the process's lock table.
Attempt TryOnce(const std::string& path, int& error, std::string* holder) {
  std::lock_guard<std::mutex> guard(LocksMutex());
  auto& locks = HeldLocks();
  // A second open of the same file would conflict with our own flock, so a path already held is
  // only counted, say from 1 to 2. The key is the path as spelled: another spelling of the same
  // file finds no entry and gets kBusy.
  if (auto it = locks.find(path); it != locks.end()) {
    ++it->second.count;
    return Attempt::kTaken;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = errno;
    return Attempt::kFailed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, since the read and the close below may change errno.
    error = errno;
    if (holder) *holder = HolderText(fd);
    ::close(fd);
    return error == EWOULDBLOCK ? Attempt::kBusy : Attempt::kFailed;
  }
  // The holder before may have removed the file between our open and our
  // lock: a lock on a file no longer named is no lock; try again.
  struct stat opened {}, named {};
  if (::fstat(fd, &opened) != 0 || ::stat(path.c_str(), &named) != 0 || opened.st_dev != named.st_dev ||
      opened.st_ino != named.st_ino) {
    ::close(fd);
    error = EWOULDBLOCK;
    return Attempt::kBusy;
  }
  WriteHolder(fd);
  locks[path] = HeldLock{fd, 1};
  return Attempt::kTaken;
}

}  // namespace

TFileLock& TFileLock::operator=(TFileLock&& other) noexcept {
  if (this != &other) {
    Release();
    path_ = std::move(other.path_);
    // A moved-from string has no specified value; cleared, it keeps other from releasing the same
    // count again.
    other.path_.clear();
  }
  return *this;
}

int TFileLock::Acquire(const std::string& lockPath, int timeoutMs, std::string* holder) {
  if (Held() && path_ == lockPath) return 0;
  if (holder) holder->clear();
  // The deadline is checked after a try, so a timeout of zero or less still makes one. With 120
  // ms, tries fall at about 0, 50, 100 and 150 ms before ETIMEDOUT.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    int error = 0;
    switch (TryOnce(lockPath, error, holder)) {
      case Attempt::kTaken:
        // The former lock goes only once the new one is taken, so a failed or timed-out Acquire
        // leaves it held.
        Release();
        path_ = lockPath;
        return 0;
      case Attempt::kFailed:
        return error;
      case Attempt::kBusy:
        break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return ETIMEDOUT;
    std::this_thread::sleep_for(kPollInterval);
  }
}

void TFileLock::Release() {
  if (path_.empty()) return;
  std::lock_guard<std::mutex> guard(LocksMutex());
  auto& locks = HeldLocks();
  // A count going from 2 to 1 leaves the file locked for the other object.
  if (auto it = locks.find(path_); it != locks.end() && --it->second.count == 0) {
    // Removed while still locked, so a waiter that opened it sees the name
    // gone once it gets the lock and opens the file anew.
    ::unlink(path_.c_str());
    ::close(it->second.fd);
    locks.erase(it);
  }
  path_.clear();
}

std::string DescribeThisProcess() {
  std::string program;
  std::ifstream("/proc/self/comm") >> program;
  std::string user;
  passwd entry {};
  passwd* found = nullptr;
  char buffer[1024];
  if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found) user = found->pw_name;
  if (user.empty())
    if (const char* name = std::getenv("USER")) user = name;
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  std::time_t now = std::time(nullptr);
  std::tm t {};
  ::localtime_r(&now, &t);
  char since[32];
  std::strftime(since, sizeof since, "%Y-%m-%d %H:%M:%S", &t);
  std::string text = "process " + std::to_string(::getpid());
  if (!program.empty()) text += " (" + program + ")";
  if (!user.empty()) text += " of user " + user;
  if (host[0]) text += " on host " + std::string(host);
  return text + ", since " + since;
}

}  // namespace gs
