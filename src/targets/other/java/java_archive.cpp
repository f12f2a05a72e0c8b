/*
 * Lists, unpacks and rebuilds Java archives on top of the zip reader and builder, whose errors are
 * passed on as EJavaArchiveError. Unpacking checks the whole directory of the archive first and
 * then writes entry by entry below a folder that must already exist. Packing goes the other way,
 * from the files of a folder to one archive, with chosen files at the front. A work folder object
 * supplies a temporary directory that lives as long as the object.
 */
#include "targets/other/java/java_archive.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "foundation/file_utils.h"
#include "foundation/scope_exit.h"
#include "foundation/zip_archive.h"
#include "platform/unicode.h"
#include "targets/other/java/java_strings.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

WideString W(const std::string& s) { return Utf8ToWide(s); }

// The archive opened for reading; its errors as errors of a Java archive.
std::unique_ptr<TZipArchiveReader> OpenArchive(const std::string& fileName) {
  try {
    return TZipArchiveReader::OpenFile(fileName);
  } catch (const EZipError& e) {
    throw EJavaArchiveError(e.Message());
  }
}

// Creates the folders of a relative path below the root, refusing any step
// that exists as something other than a folder.
void MakeFolders(const std::string& root, const std::string& relative) {
  std::string path = root;
  std::size_t start = 0;
  // Only parts followed by a slash become folders: "a/b/c.txt" creates a and a/b and leaves c.txt
  // to the caller, while "a/b/" creates both.
  while (start < relative.size()) {
    const std::size_t slash = relative.find('/', start);
    if (slash == std::string::npos) break;
    path += '/' + relative.substr(start, slash - start);
    start = slash + 1;
    // Entries share parent folders, so one that exists already is no error here; the check below
    // decides whether it is usable.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
      throw EJavaArchiveError(SJavaWorkFolderError, {W(std::strerror(errno))});
    // lstat reports a link itself, so a link that leads to a folder is refused too.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      throw EJavaArchiveError(SJavaWorkFolderError, {W(path)});
  }
}

}  // namespace

std::vector<std::string> ListArchiveEntries(const std::string& archive) {
  std::unique_ptr<TZipArchiveReader> reader = OpenArchive(archive);
  std::vector<std::string> names;
  for (const TZipArchiveReader::Entry& entry : reader->Entries()) names.push_back(entry.Name);
  return names;
}

void ExtractArchive(const std::string& archive, const std::string& folder,
                    const std::function<void(const std::string& path)>& beforeEntry) {
  std::unique_ptr<TZipArchiveReader> reader = OpenArchive(archive);
  // Every entry is checked before the first is written, so a refused
  // archive leaves nothing behind.
  for (const TZipArchiveReader::Entry& entry : reader->Entries()) {
    if (!TZipArchiveReader::UnsafeReason(entry).empty())
      throw EJavaArchiveError(SJavaArchiveUnsafeEntry, {W(archive), W(entry.Name)});
    // The Java tools neither write nor read encrypted entries.
    if (entry.Encrypted) throw EJavaArchiveError(SJavaArchiveReadError, {W(archive), W(entry.Name + ": encrypted")});
  }
  // An empty reason means that the archive is within the reader's limits.
  const std::string tooLarge = reader->LimitReason();
  if (!tooLarge.empty()) throw EJavaArchiveError(SJavaArchiveTooLarge, {W(archive), W(tooLarge)});

  for (int i = 0; i < static_cast<int>(reader->Entries().size()); ++i) {
    std::string name = reader->Entries()[static_cast<std::size_t>(i)].Name;
    // Backslashes count as separators, so "a\b.txt" is written as b.txt in folder a.
    std::replace(name.begin(), name.end(), '\\', '/');
    MakeFolders(folder, name);
    // A folder entry has no content, and MakeFolders has just created it.
    if (name.back() == '/') continue;
    const std::string path = folder + '/' + name;
    // Called for files only, before the file is created or truncated. An exception thrown here
    // ends the extraction.
    if (beforeEntry) beforeEntry(path);
    // An existing link in the way is never followed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      // errno is saved first, because building the message may change it.
      const int error = errno;
      throw EJavaArchiveError(SJavaArchiveUnsafeEntry, {W(archive), W(name + ": " + std::strerror(error))});
    }
    TGsScopeExit closer([fd] { ::close(fd); });
    try {
      (void)reader->ReadTo(i, std::string(), [&](const char* p, std::size_t left) {
        // write may accept only part of the data, so the loop moves on by what was taken. An
        // interrupted call is repeated, and a result of zero counts as an error, which keeps the
        // loop from spinning.
        while (left > 0) {
          const ssize_t w = ::write(fd, p, left);
          if (w < 0 && errno == EINTR) continue;
          if (w <= 0) throw EJavaArchiveError(SJavaArchiveWriteError, {W(path), W(std::strerror(errno))});
          p += w;
          left -= static_cast<std::size_t>(w);
        }
      });
    } catch (const EZipError& e) {
      // By now earlier entries, and perhaps part of this one, are on disk; removing them is left
      // to the caller.
      throw EJavaArchiveError(e.Message());
    }
  }
}

// Packs regular files only, so an empty folder leaves no trace in the archive. Paths in first are
// given with the folder in front, not relative to it.
void PackFolder(const std::string& folder, const std::string& archive, const std::vector<std::string>& first) {
  // The files below the folder, relative to it; links are not followed.
  std::vector<std::string> files;
  std::error_code ec;
  const fs::path root(folder);
  for (fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code sec;
    if (fs::is_regular_file(it->symlink_status(sec)))
      files.push_back(it->path().lexically_relative(root).generic_string());
  }
  // Sorting makes the order independent of the file system, and the binary search below relies on
  // it.
  std::sort(files.begin(), files.end());
  std::vector<std::string> order;
  std::set<std::string> placed;
  for (const std::string& path : first) {
    // With folder /t/w, the path /t/w/META-INF/MANIFEST.MF becomes META-INF/MANIFEST.MF. A path
    // that matches no file found is dropped, and a repeated one is placed once. The front matters
    // for a manifest, which JarInputStream finds only there.
    const std::string relative = fs::path(path).lexically_relative(root).generic_string();
    if (std::binary_search(files.begin(), files.end(), relative) && placed.insert(relative).second)
      order.push_back(relative);
  }
  for (const std::string& relative : files)
    if (placed.insert(relative).second) order.push_back(relative);

  std::vector<TZipInput> inputs;
  for (const std::string& relative : order) inputs.push_back({relative, std::string(), 0, (root / relative).string()});
  std::string bytes;
  try {
    // The whole archive is built in memory before anything is written, so a failure here leaves an
    // existing archive as it was.
    bytes = BuildZipArchive(inputs, std::string());
  } catch (const EZipError& e) {
    throw EJavaArchiveError(SJavaArchiveWriteError, {W(archive), e.Message()});
  }
  WriteFileAtomic(archive, bytes);
}

TJavaWorkFolder::TJavaWorkFolder(const std::string& prefix) {
  std::string pattern = GetTempDir() + prefix + "-XXXXXX";
  // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards. On
  // failure the constructor throws and no destructor runs, as there is nothing to delete.
  if (!::mkdtemp(pattern.data())) throw EJavaArchiveError(SJavaWorkFolderError, {W(std::strerror(errno))});
  path_ = pattern;
}

// Deletes the folder with all its contents, so results must be moved out before the object goes.
TJavaWorkFolder::~TJavaWorkFolder() {
  if (!path_.empty()) DeleteDirectoryTree(path_);
}

}  // namespace gs
