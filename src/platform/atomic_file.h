// The one way files are written (and read whole): the bytes go to a temporary file beside the
// target (same folder, so the rename stays on one file system), which is
// synced, renamed over the target and followed by a sync of the folder. The
// target is either the old or the new complete file, whatever fails.
//
// Temporary files are named ".<target>.gstmp-XXXXXX" and locked (flock) for
// as long as their writer has them open, so a later run can tell a stale one
// left by a killed writer from one that a live process is still writing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace gs {

// The step of a save that failed.
enum TSafeWriteStep { swsNone, swsCreate, swsWrite, swsSync, swsRename, swsClose, swsReadOnly };

// ---- the steps, for writers that keep their own descriptor -------------------------

// Creates and locks the temporary file for Target (O_CLOEXEC); 0 or the errno.
int SafeWriteCreate(const std::string& target, int& fd, std::string& tempName);
// Writes all bytes (retrying short writes); 0 or the errno (ENOSPC when the
// system wrote nothing). Target only names the file to the failure injection.
int SafeWriteAll(int fd, std::string_view bytes, const std::string& target = std::string());
// Puts the temporary file in place: refuses a read-only target (EACCES,
// step swsReadOnly) unless AllowReadOnly, sets the mode (Mode < 0: the mode of
// the file replaced, else 0666 less the umask), syncs, renames, syncs the
// folder and closes. On failure before the rename the temporary file is
// removed. Returns 0 or the errno; Step tells which step failed. Fd is -1 and
// TempName empty afterwards either way.
int SafeWriteCommit(int& fd, std::string& tempName, const std::string& target, int mode, bool allowReadOnly,
                    TSafeWriteStep* step = nullptr);
// Closes and removes the temporary file; true when one was removed.
bool SafeWriteDiscard(int& fd, std::string& tempName);

// ---- the whole file ---------------------------------------------------------------

class TAtomicFile {
 public:
  static constexpr int kKeepMode = -1;

  // Creates the temporary file; the target's folder must exist. Ok() tells
  // whether it could be made, Error() the errno when not.
  explicit TAtomicFile(std::string target, int mode = kKeepMode);
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  bool Ok() const { return error_ == 0; }
  int Error() const { return error_; }
  TSafeWriteStep FailedStep() const { return step_; }
  int Descriptor() const { return fd_; }
  const std::string& TempName() const { return tempName_; }
  const std::string& Target() const { return target_; }
  // A read-only target is replaced too (the caller asked the user).
  void AllowReadOnly() { allowReadOnly_ = true; }

  // Each returns false (and keeps the errno in Error()) on failure; after a
  // failure every later call fails too.
  bool Write(std::string_view bytes);
  bool Commit();
  void Abort();

 private:
  bool Fail(int error, TSafeWriteStep step);

  std::string target_;
  std::string tempName_;
  int mode_;
  int fd_ = -1;
  int error_ = 0;
  TSafeWriteStep step_ = swsNone;
  bool committed_ = false;
  bool allowReadOnly_ = false;
};

// The whole content at once; returns 0 or the errno of the failure.
int WriteFileAtomically(const std::string& target, std::string_view bytes, int mode = TAtomicFile::kKeepMode,
                        TSafeWriteStep* step = nullptr);

// ---- reading a whole file ---------------------------------------------------------------

// The whole content of a file into Bytes; 0, or the errno of the failed open
// or read (Bytes is then empty). The reading side of the files written above.
int ReadFileContents(const std::string& fileName, std::string& bytes);

// ---- temporary files left behind ------------------------------------------------------

// Whether a file name (no folder) has the form of our temporary files.
bool IsSafeWriteTempName(std::string_view name);
// Removes the temporary files in Folder that no process holds any more (left
// by a writer that was killed), owned by this user; symbolic links are
// passed over. Returns how many were removed.
int RemoveStaleTempFiles(const std::string& folder);

// ---- failure injection for tests ----------------------------------------------------------

// Called before each system call of a safe write with the step and the
// target; a non-zero answer is taken as that call's errno. A failing write
// first writes half of its bytes, as a filling disk does.
using TSafeWriteFault = std::function<int(TSafeWriteStep step, const std::string& target)>;
void SetSafeWriteFault(TSafeWriteFault fault);

}  // namespace gs
