#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace gs {
namespace {

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash + 1);
}

}  // namespace

TAtomicFile::TAtomicFile(std::string target, int mode, std::string_view prefix)
    : target_(std::move(target)), mode_(mode) {
  std::string pattern = FolderOf(target_) + std::string(prefix) + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  tempName_ = name.data();
}

TAtomicFile::~TAtomicFile() {
  if (!committed_) Abort();
}

bool TAtomicFile::Write(std::string_view bytes) {
  if (error_) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool TAtomicFile::Commit() {
  if (error_ || committed_) return !error_;
  mode_t mode;
  struct stat st {};
  if (mode_ >= 0) {
    mode = static_cast<mode_t>(mode_);
  } else if (::stat(target_.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = ::fchmod(fd_, mode) == 0 && ::fsync(fd_) == 0;
  int err = ok ? 0 : errno;
  if (::close(fd_) != 0 && ok) ok = false, err = errno;
  fd_ = -1;
  if (ok && ::rename(tempName_.c_str(), target_.c_str()) != 0) ok = false, err = errno;
  if (!ok) {
    error_ = err;
    Abort();
    return false;
  }
  committed_ = true;
  return true;
}

void TAtomicFile::Abort() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!tempName_.empty() && !committed_) {
    ::unlink(tempName_.c_str());
    tempName_.clear();
  }
}

int WriteFileAtomically(const std::string& target, std::string_view bytes, int mode) {
  TAtomicFile file(target, mode);
  if (file.Write(bytes) && file.Commit()) return 0;
  return file.Error();
}

}  // namespace gs
