// Java archives (ZIP files, foundation/zip_archive.h) unpacked into and
// packed from a work folder. Every entry is checked before anything is
// written: unsafe names (absolute, "." or ".." steps), links and special
// files are refused, so nothing lands outside the folder, and an archive
// over the size limits is refused whole.
// The work folder is private to the user and removed without following
// links.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/exception.h"

namespace gs {

class EJavaArchiveError : public Exception {
 public:
  using Exception::Exception;
};

// The entry names of an archive in archive order.
std::vector<std::string> ListArchiveEntries(const std::string& archive);

// Unpacks every entry into the folder (folders recreated, existing files
// overwritten). Before each file is written its path goes to beforeEntry.
// Raises EJavaArchiveError for an archive that cannot be read, for an
// unsafe entry and for an archive over the limits, before anything is
// written.
void ExtractArchive(const std::string& archive, const std::string& folder,
                    const std::function<void(const std::string& path)>& beforeEntry);

// Packs the files below the folder into the archive (paths relative to the
// folder, deflate level 6). The files named in first come first, in that
// order; the others follow sorted. Links are not followed. The archive is
// built in memory and replaces the target only when complete.
void PackFolder(const std::string& folder, const std::string& archive, const std::vector<std::string>& first);

// A new folder of this user only (mode 0700) in the temporary folder, and
// its removal on scope exit without following links.
class TJavaWorkFolder {
 public:
  explicit TJavaWorkFolder(const std::string& prefix);
  ~TJavaWorkFolder();
  TJavaWorkFolder(const TJavaWorkFolder&) = delete;
  TJavaWorkFolder& operator=(const TJavaWorkFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace gs
