#include "platform/named_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/crypto_library.h"
#include "platform/exception.h"
#include "platform/folders.h"
#include "platform/unicode.h"

namespace gs {

namespace {

std::string HexDigest(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  CryptoLibrary().EVP_Digest(text.data(), text.size(), digest, &size, CryptoLibrary().EVP_sha256(), nullptr);
  static const char* kHex = "0123456789abcdef";
  std::string r;
  for (unsigned int i = 0; i < size && i < 16; ++i) {
    r += kHex[digest[i] >> 4];
    r += kHex[digest[i] & 15];
  }
  return r;
}

std::string SafeName(const std::string& name) {
  std::string r;
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '_' || c == '-')
      r += static_cast<char>(c);
    else
      r += '.';
  }
  if (r.size() > 80) r = r.substr(0, 40) + HexDigest(name);
  return r;
}

void MakePrivateFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw Exception(Utf8ToWide("Cannot create the lock folder " + folder + ": " + std::strerror(errno)));
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
    throw Exception(Utf8ToWide("The lock folder " + folder + " is not a private folder of this user"));
}

// One entry per lock file: which thread of this process holds it and how
// often. flock() alone would let a second open of the file by the holding
// thread block against itself.
struct Entry {
  std::thread::id owner;
  int depth = 0;
  int fd = -1;
};
std::mutex gMutex;
std::condition_variable gChanged;
std::map<std::string, Entry> gEntries;

}  // namespace

std::string NamedLockFolder() {
  const std::string folder = ProgramRuntimeFolder();
  MakePrivateFolder(folder);
  return folder;
}

TNamedLock::TNamedLock(const std::string& key, const std::string& name)
    : fileName_(NamedLockFolder() + "/" + HexDigest(key) + "." + SafeName(name) + ".lock") {}

TNamedLock::~TNamedLock() {
  if (held_) Release();
}

bool TNamedLock::Acquire(int timeoutMs) {
  if (held_) return true;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  std::unique_lock<std::mutex> guard(gMutex);
  Entry& entry = gEntries[fileName_];
  const auto self = std::this_thread::get_id();
  if (entry.depth > 0 && entry.owner == self) {
    ++entry.depth;
    held_ = true;
    return true;
  }
  while (entry.depth > 0) {
    if (gChanged.wait_until(guard, deadline) == std::cv_status::timeout && entry.depth > 0) return false;
  }
  // Ours within the process; now against the other processes.
  entry.owner = self;
  entry.depth = 1;
  guard.unlock();
  const int fd = open(fileName_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  bool got = false;
  if (fd >= 0) {
    for (;;) {
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        got = true;
        break;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) break;
      if (Clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  const int openError = errno;
  guard.lock();
  if (!got) {
    if (fd >= 0) close(fd);
    entry.depth = 0;
    entry.owner = {};
    gChanged.notify_all();
    if (fd < 0)
      throw Exception(Utf8ToWide("Cannot open the lock file " + fileName_ + ": " + std::strerror(openError)));
    return false;
  }
  entry.fd = fd;
  held_ = true;
  return true;
}

void TNamedLock::Release() {
  if (!held_) return;
  held_ = false;
  std::lock_guard<std::mutex> guard(gMutex);
  Entry& entry = gEntries[fileName_];
  if (--entry.depth > 0) return;
  if (entry.fd >= 0) {
    flock(entry.fd, LOCK_UN);
    close(entry.fd);
  }
  entry.fd = -1;
  entry.owner = {};
  gChanged.notify_all();
}

}  // namespace gs
