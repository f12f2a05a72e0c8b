#include "exchange/mt_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "exchange/mt_strings.h"
#include "foundation/program_folders.h"
#include "platform/exception.h"
#include "platform/format.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

std::string& LibraryFolderSetting() {
  static std::string folder;
  return folder;
}

std::string WithoutFinalSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The checks on an open file, so that what is checked is what is loaded.
void CheckOpenFile(int fd, const std::string& path) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw Exception(SLibraryNotRegular, {path});
  if (st.st_uid != geteuid() && st.st_uid != 0) throw Exception(SLibraryForeignOwner, {path});
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) throw Exception(SLibraryWritableByOthers, {path});
}

// The folder must be as safe as the file: whoever may write it could put
// another library under the checked name.
void CheckFolder(const std::string& folder) {
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw Exception(SLibraryNotFound, {folder});
  if (st.st_uid != geteuid() && st.st_uid != 0) throw Exception(SLibraryFolderForeignOwner, {folder});
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) throw Exception(SLibraryFolderWritableByOthers, {folder});
}

void CheckPlace(const std::string& path) {
  const fs::path p(path);
  if (!p.is_absolute()) throw Exception(SLibraryNotAbsolute, {path});
  const std::string folder = ProgramLibraryFolder();
  if (WithoutFinalSlash(p.lexically_normal().parent_path().string()) !=
      WithoutFinalSlash(fs::path(folder).lexically_normal().string()))
    throw Exception(SLibraryOutsideFolder, {path, folder});
}

class TFd {
 public:
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd() {
    if (fd_ >= 0) close(fd_);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string ProgramLibraryFolder() {
  const std::string& set = LibraryFolderSetting();
  if (!set.empty()) return set;
  return WithoutFinalSlash(RootDir()) + "/lib/glossant";
}

void SetProgramLibraryFolder(const std::string& folder) { LibraryFolderSetting() = WithoutFinalSlash(folder); }

std::string ProgramLibraryPath(const std::string& name) { return ProgramLibraryFolder() + "/" + name; }

void CheckLibraryFile(const std::string& path) {
  CheckPlace(path);
  CheckFolder(fs::path(path).lexically_normal().parent_path().string());
  TFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) throw Exception(SLibraryNotFound, {path});
  CheckOpenFile(fd.Get(), path);
}

void TGsLibrary::Load(const std::string& path) {
  Unload();
  CheckPlace(path);
  CheckFolder(fs::path(path).lexically_normal().parent_path().string());
  TFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) throw Exception(SLibraryNotFound, {path});
  CheckOpenFile(fd.Get(), path);
  // Nobody but the owner can put another file in its place now (the folder
  // is the owner's alone); loading by the path keeps the loader's own
  // bookkeeping by name sound.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    throw Exception(SLibraryLoadFailed, {path, std::string(error ? error : "")});
  }
  handle_ = handle;
  path_ = path;
}

void TGsLibrary::Unload() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
  path_.clear();
}

void* TGsLibrary::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace gs
