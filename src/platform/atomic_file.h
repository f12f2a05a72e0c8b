// Writing a file so that it is replaced in one step or not at all: the bytes
// go to a temporary file made with mkstemp beside the target, which is
// synced and renamed over the target on Commit. A writer that is destroyed
// without a successful Commit removes its temporary file and leaves the
// target as it was.
#pragma once

#include <string>
#include <string_view>

namespace gs {

class TAtomicFile {
 public:
  // kKeepMode: the new file gets the mode of the file it replaces, or the
  // ordinary mode of a new file (0666 less the umask).
  static constexpr int kKeepMode = -1;

  // Creates the temporary file; folders of the target must exist. Ok() tells
  // whether it could be made, Error() the errno when not.
  explicit TAtomicFile(std::string target, int mode = kKeepMode, std::string_view prefix = ".gs");
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  bool Ok() const { return error_ == 0; }
  int Error() const { return error_; }
  int Descriptor() const { return fd_; }
  const std::string& TempName() const { return tempName_; }
  const std::string& Target() const { return target_; }

  // Each returns false (and keeps the errno in Error()) on failure; after a
  // failure every later call fails too.
  bool Write(std::string_view bytes);
  bool Commit();
  void Abort();

 private:
  std::string target_;
  std::string tempName_;
  int mode_;
  int fd_ = -1;
  int error_ = 0;
  bool committed_ = false;
};

// The whole content at once; returns 0 or the errno of the failure.
int WriteFileAtomically(const std::string& target, std::string_view bytes,
                        int mode = TAtomicFile::kKeepMode);

}  // namespace gs
