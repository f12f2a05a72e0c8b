#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/paths.h"

namespace gs {
namespace {

constexpr std::string_view kTempMark = ".gstmp-";
constexpr std::size_t kRandomChars = 6;
// Keeps ".<name>.gstmp-XXXXXX" within the 255 bytes a file name may have.
constexpr std::size_t kMaxNameInTemp = 200;

std::mutex& FaultMutex() {
  static std::mutex mutex;
  return mutex;
}
TSafeWriteFault& FaultSlot() {
  static TSafeWriteFault fault;
  return fault;
}

int InjectedError(TSafeWriteStep step, const std::string& target) {
  std::lock_guard<std::mutex> lock(FaultMutex());
  const TSafeWriteFault& fault = FaultSlot();
  return fault ? fault(step, target) : 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The mode a new file gets from the process's umask, read without changing
// it: umask() can only be read by setting it, which races with other threads.
mode_t NewFileMode() {
  mode_t mask = 022;
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::strncmp(line, "Umask:", 6) == 0) {
        mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
        break;
      }
    std::fclose(status);
  }
  return 0666 & ~mask;
}

void SyncFolder(const std::string& folder) {
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  ::fsync(dirFd);
  ::close(dirFd);
}

// Read-only: no write bit at all, or this user may not write it.
bool IsReadOnlyTarget(const std::string& target, const struct stat& st) {
  return S_ISREG(st.st_mode) && ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0);
}

}  // namespace

void SetSafeWriteFault(TSafeWriteFault fault) {
  std::lock_guard<std::mutex> lock(FaultMutex());
  FaultSlot() = std::move(fault);
}

bool IsSafeWriteTempName(std::string_view name) {
  const std::size_t tail = kTempMark.size() + kRandomChars;
  return name.size() > tail + 1 && name[0] == '.' && name.substr(name.size() - tail, kTempMark.size()) == kTempMark;
}

namespace {

// The first write of a process into a folder removes the temporary files
// that killed writers left there, so a run cleans up after the runs before
// it in every folder it writes (once per folder: a build writes thousands
// of files into the same few folders).
void SweepFolderOnce(const std::string& folder) {
  static std::mutex mutex;
  static auto* swept = new std::unordered_set<std::string>;  // lives as long as the process
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!swept->insert(folder).second) return;
  }
  RemoveStaleTempFiles(folder);
}

}  // namespace

int SafeWriteCreate(const std::string& target, int& fd, std::string& tempName) {
  fd = -1;
  tempName.clear();
  if (int injected = InjectedError(swsCreate, target)) return injected;
  SweepFolderOnce(PathFolder(target));
  std::string name = PathName(target);
  if (name.size() > kMaxNameInTemp) name.resize(kMaxNameInTemp);
  const std::string pattern = JoinPath(PathFolder(target), "." + name + std::string(kTempMark) + "XXXXXX");
  // A cleaner may take a file in the moment between its creation and its
  // lock; the file is then made again under another name.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int made = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (made < 0) return errno;
    struct stat opened {}, named {};
    if (::flock(made, LOCK_EX) == 0 && ::fstat(made, &opened) == 0 && ::lstat(buffer.data(), &named) == 0 &&
        SameFile(opened, named)) {
      fd = made;
      tempName = buffer.data();
      return 0;
    }
    ::close(made);
  }
  return EAGAIN;
}

int SafeWriteAll(int fd, std::string_view bytes, const std::string& target) {
  if (int injected = InjectedError(swsWrite, target)) {
    std::string_view half = bytes.substr(0, bytes.size() / 2);
    for (std::size_t done = 0; done < half.size();) {
      ssize_t n = ::write(fd, half.data() + done, half.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    return injected;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

bool SafeWriteDiscard(int& fd, std::string& tempName) {
  bool removed = false;
  // Unlinked while still open and locked, so no cleaner sees it half gone.
  if (!tempName.empty()) removed = ::unlink(tempName.c_str()) == 0;
  if (fd >= 0) ::close(fd);
  fd = -1;
  tempName.clear();
  return removed;
}

int SafeWriteCommit(int& fd, std::string& tempName, const std::string& target, int mode, bool allowReadOnly,
                    TSafeWriteStep* step) {
  auto fail = [&](int error, TSafeWriteStep failed) {
    SafeWriteDiscard(fd, tempName);
    if (step) *step = failed;
    return error;
  };
  if (step) *step = swsNone;
  if (fd < 0 || tempName.empty()) return fail(EBADF, swsCreate);
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !allowReadOnly && IsReadOnlyTarget(target, st)) return fail(EACCES, swsReadOnly);
  mode_t newMode = mode >= 0 ? static_cast<mode_t>(mode) : (exists && S_ISREG(st.st_mode) ? st.st_mode & 07777 : NewFileMode());
  ::fchmod(fd, newMode);
  if (int injected = InjectedError(swsSync, target)) return fail(injected, swsSync);
  if (::fsync(fd) != 0) return fail(errno, swsSync);
  // Renamed while still open, so the lock covers the file until it is the
  // target; nothing is left to flush by then, the close only reports.
  int injected = InjectedError(swsRename, target);
  if (injected || ::rename(tempName.c_str(), target.c_str()) != 0) return fail(injected ? injected : errno, swsRename);
  tempName.clear();
  SyncFolder(PathFolderOrCurrent(target));
  injected = InjectedError(swsClose, target);
  const bool closed = ::close(fd) == 0;
  const int closeError = errno;
  fd = -1;
  if (injected || !closed) {
    if (step) *step = swsClose;
    return injected ? injected : closeError;
  }
  return 0;
}

// ---- TAtomicFile ----------------------------------------------------------------------

TAtomicFile::TAtomicFile(std::string target, int mode) : target_(std::move(target)), mode_(mode) {
  if (int error = SafeWriteCreate(target_, fd_, tempName_)) Fail(error, swsCreate);
}

TAtomicFile::~TAtomicFile() {
  if (!committed_) Abort();
}

bool TAtomicFile::Fail(int error, TSafeWriteStep step) {
  error_ = error;
  step_ = step;
  Abort();
  return false;
}

bool TAtomicFile::Write(std::string_view bytes) {
  if (error_ || committed_) return false;
  if (int error = SafeWriteAll(fd_, bytes, target_)) return Fail(error, swsWrite);
  return true;
}

bool TAtomicFile::Commit() {
  if (error_ || committed_) return !error_;
  TSafeWriteStep step = swsNone;
  if (int error = SafeWriteCommit(fd_, tempName_, target_, mode_, allowReadOnly_, &step)) {
    error_ = error;
    step_ = step;
    // A failed close comes after the rename: the target is the new file.
    committed_ = step == swsClose;
    return false;
  }
  committed_ = true;
  return true;
}

void TAtomicFile::Abort() {
  if (!committed_) SafeWriteDiscard(fd_, tempName_);
}

int WriteFileAtomically(const std::string& target, std::string_view bytes, int mode, TSafeWriteStep* step) {
  TAtomicFile file(target, mode);
  bool ok = file.Write(bytes) && file.Commit();
  if (step) *step = file.FailedStep();
  return ok ? 0 : file.Error();
}

int ReadFileContents(const std::string& fileName, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (S_ISDIR(st.st_mode)) {
    error = EISDIR;
  } else {
    // The size is a hint: a file that grows or shrinks while it is read
    // (or one of the kernel's, whose size says 0) is read to its end.
    if (S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
      }
      if (n == 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  if (error) bytes.clear();
  return error;
}

// ---- stale temporary files -------------------------------------------------------------

int RemoveStaleTempFiles(const std::string& folder) {
  const std::string dir = folder.empty() ? std::string(".") : folder;
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) return 0;
  std::vector<std::string> candidates;
  while (dirent* entry = ::readdir(listing))
    if (IsSafeWriteTempName(entry->d_name)) candidates.push_back(JoinPath(dir, entry->d_name));
  ::closedir(listing);
  int removed = 0;
  for (const std::string& path : candidates) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat opened {}, named {};
    // A live writer holds its lock; only a file nobody holds is taken.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::getuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named) &&
        ::unlink(path.c_str()) == 0)
      ++removed;
    ::close(fd);
  }
  return removed;
}

}  // namespace gs
