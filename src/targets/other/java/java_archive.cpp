#include "targets/other/java/java_archive.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "foundation/file_utils.h"
#include "platform/unicode.h"
#include "platform/zip_library.h"
#include "targets/other/java/java_strings.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

WideString W(const std::string& s) { return Utf8ToWide(s); }

// Closes an archive that was opened for reading.
struct TZipReader {
  zip_t* Archive = nullptr;
  explicit TZipReader(const std::string& fileName) {
    int error = 0;
    Archive = ZipLibrary().zip_open(fileName.c_str(), ZIP_RDONLY, &error);
    if (!Archive) {
      zip_error_t e;
      ZipLibrary().zip_error_init_with_code(&e, error);
      const std::string reason = ZipLibrary().zip_error_strerror(&e);
      ZipLibrary().zip_error_fini(&e);
      throw EJavaArchiveError(SJavaArchiveOpenError, {W(fileName), W(reason)});
    }
  }
  ~TZipReader() {
    if (Archive) ZipLibrary().zip_discard(Archive);
  }
  TZipReader(const TZipReader&) = delete;
  TZipReader& operator=(const TZipReader&) = delete;
};

std::string EntryName(zip_t* archive, zip_uint64_t index) {
  const char* name = ZipLibrary().zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
  return name ? std::string(name) : std::string();
}

// Creates the folders of a relative path below the root, refusing any step
// that exists as something other than a folder.
void MakeFolders(const std::string& root, const std::string& relative) {
  std::string path = root;
  std::size_t start = 0;
  while (start < relative.size()) {
    const std::size_t slash = relative.find('/', start);
    if (slash == std::string::npos) break;
    path += '/' + relative.substr(start, slash - start);
    start = slash + 1;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
      throw EJavaArchiveError(SJavaWorkFolderError, {W(std::strerror(errno))});
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      throw EJavaArchiveError(SJavaWorkFolderError, {W(path)});
  }
}

}  // namespace

bool IsSafeEntryName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() > 1 && name[1] == ':') return false;
  std::string part;
  auto partOk = [&part] { return part != "." && part != ".."; };
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (c == '/' || c == '\\') {
      if (!partOk()) return false;
      part.clear();
    } else {
      part += c;
    }
  }
  return partOk();
}

std::vector<std::string> ListArchiveEntries(const std::string& archive) {
  TZipReader reader(archive);
  std::vector<std::string> names;
  const zip_int64_t count = ZipLibrary().zip_get_num_entries(reader.Archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) names.push_back(EntryName(reader.Archive, static_cast<zip_uint64_t>(i)));
  return names;
}

void ExtractArchive(const std::string& archive, const std::string& folder,
                    const std::function<void(const std::string& path)>& beforeEntry) {
  TZipReader reader(archive);
  const zip_int64_t count = ZipLibrary().zip_get_num_entries(reader.Archive, 0);
  if (count < 0 || count > TJavaArchiveLimits::kMaxEntries)
    throw EJavaArchiveError(SJavaArchiveTooLarge, {W(archive)});

  // Every entry is checked before the first is written, so a refused
  // archive leaves nothing behind.
  struct TEntry {
    zip_uint64_t Index;
    std::string Name;
    bool Folder;
  };
  std::vector<TEntry> entries;
  std::int64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    std::string name = EntryName(reader.Archive, index);
    if (!IsSafeEntryName(name)) throw EJavaArchiveError(SJavaArchiveUnsafeEntry, {W(archive), W(name)});
    std::replace(name.begin(), name.end(), '\\', '/');
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (ZipLibrary().zip_file_get_external_attributes(reader.Archive, index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      const mode_t mode = static_cast<mode_t>(attributes >> 16);
      const mode_t type = mode & S_IFMT;
      if (type != 0 && type != S_IFREG && type != S_IFDIR)
        throw EJavaArchiveError(SJavaArchiveUnsafeEntry, {W(archive), W(name)});
    }
    zip_stat_t st;
    ZipLibrary().zip_stat_init(&st);
    if (ZipLibrary().zip_stat_index(reader.Archive, index, 0, &st) != 0)
      throw EJavaArchiveError(SJavaArchiveReadError, {W(archive), W(ZipLibrary().zip_strerror(reader.Archive))});
    if (st.valid & ZIP_STAT_SIZE) {
      if (st.size > static_cast<zip_uint64_t>(TJavaArchiveLimits::kMaxTotalBytes - total))
        throw EJavaArchiveError(SJavaArchiveTooLarge, {W(archive)});
      total += static_cast<std::int64_t>(st.size);
    }
    const bool isFolder = name.back() == '/';
    entries.push_back({index, name, isFolder});
  }

  std::vector<char> buffer(1 << 16);
  for (const TEntry& entry : entries) {
    MakeFolders(folder, entry.Name);
    if (entry.Folder) continue;
    const std::string path = folder + '/' + entry.Name;
    if (beforeEntry) beforeEntry(path);
    zip_file_t* in = ZipLibrary().zip_fopen_index(reader.Archive, entry.Index, 0);
    if (!in) throw EJavaArchiveError(SJavaArchiveReadError, {W(archive), W(ZipLibrary().zip_strerror(reader.Archive))});
    // An existing link in the way is never followed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      const int error = errno;
      ZipLibrary().zip_fclose(in);
      throw EJavaArchiveError(SJavaArchiveUnsafeEntry, {W(archive), W(entry.Name + ": " + std::strerror(error))});
    }
    for (;;) {
      const zip_int64_t n = ZipLibrary().zip_fread(in, buffer.data(), buffer.size());
      if (n < 0) {
        const std::string reason = ZipLibrary().zip_file_strerror(in);
        ZipLibrary().zip_fclose(in);
        ::close(fd);
        throw EJavaArchiveError(SJavaArchiveReadError, {W(archive), W(reason)});
      }
      if (n == 0) break;
      const char* p = buffer.data();
      auto left = static_cast<std::size_t>(n);
      while (left > 0) {
        const ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
          const int error = errno;
          ZipLibrary().zip_fclose(in);
          ::close(fd);
          throw EJavaArchiveError(SJavaArchiveWriteError, {W(path), W(std::strerror(error))});
        }
        p += w;
        left -= static_cast<std::size_t>(w);
      }
    }
    ZipLibrary().zip_fclose(in);
    ::close(fd);
  }
}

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
  std::sort(files.begin(), files.end());
  std::vector<std::string> order;
  std::set<std::string> placed;
  for (const std::string& path : first) {
    const std::string relative = fs::path(path).lexically_relative(root).generic_string();
    if (std::binary_search(files.begin(), files.end(), relative) && placed.insert(relative).second)
      order.push_back(relative);
  }
  for (const std::string& relative : files)
    if (placed.insert(relative).second) order.push_back(relative);

  zip_error_t error;
  ZipLibrary().zip_error_init(&error);
  zip_source_t* memory = ZipLibrary().zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!memory)
    throw EJavaArchiveError(SJavaArchiveWriteError, {W(archive), W(ZipLibrary().zip_error_strerror(&error))});
  zip_t* out = ZipLibrary().zip_open_from_source(memory, ZIP_TRUNCATE, &error);
  if (!out) {
    const std::string reason = ZipLibrary().zip_error_strerror(&error);
    ZipLibrary().zip_source_free(memory);
    throw EJavaArchiveError(SJavaArchiveWriteError, {W(archive), W(reason)});
  }
  ZipLibrary().zip_source_keep(memory);
  auto fail = [&](const std::string& reason) {
    ZipLibrary().zip_discard(out);
    ZipLibrary().zip_source_free(memory);
    throw EJavaArchiveError(SJavaArchiveWriteError, {W(archive), W(reason)});
  };
  for (const std::string& relative : order) {
    const std::string path = (root / relative).string();
    zip_source_t* source = ZipLibrary().zip_source_file(out, path.c_str(), 0, -1);
    if (!source) fail(ZipLibrary().zip_strerror(out));
    const zip_int64_t index =
        ZipLibrary().zip_file_add(out, relative.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      ZipLibrary().zip_source_free(source);
      fail(ZipLibrary().zip_strerror(out));
    }
    if (ZipLibrary().zip_set_file_compression(out, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6) != 0)
      fail(ZipLibrary().zip_strerror(out));
  }
  if (ZipLibrary().zip_close(out) != 0) fail(ZipLibrary().zip_strerror(out));

  std::string bytes;
  if (ZipLibrary().zip_source_open(memory) != 0 || ZipLibrary().zip_source_seek(memory, 0, SEEK_END) != 0) {
    ZipLibrary().zip_source_free(memory);
    throw EJavaArchiveError(SJavaArchiveWriteError, {W(archive), W("")});
  }
  const zip_int64_t size = ZipLibrary().zip_source_tell(memory);
  ZipLibrary().zip_source_seek(memory, 0, SEEK_SET);
  bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  if (size > 0 && ZipLibrary().zip_source_read(memory, bytes.data(), static_cast<zip_uint64_t>(size)) != size) {
    ZipLibrary().zip_source_close(memory);
    ZipLibrary().zip_source_free(memory);
    throw EJavaArchiveError(SJavaArchiveWriteError, {W(archive), W("")});
  }
  ZipLibrary().zip_source_close(memory);
  ZipLibrary().zip_source_free(memory);
  WriteFileAtomic(archive, bytes);
}

TJavaWorkFolder::TJavaWorkFolder(const std::string& prefix) {
  std::string pattern = GetTempDir() + prefix + "-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw EJavaArchiveError(SJavaWorkFolderError, {W(std::strerror(errno))});
  path_ = pattern;
}

TJavaWorkFolder::~TJavaWorkFolder() {
  if (!path_.empty()) DeleteDirectoryTree(path_);
}

}  // namespace gs
