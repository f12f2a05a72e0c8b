/*
 * Combines system calls and std::filesystem into free helpers that create, copy, delete and
 * describe files, next to path functions that work mostly on the text alone and a constant table
 * of file extensions. Failures leave in two ways: some helpers raise EInOutError with the name and
 * the system's reason, others answer false, 0 or an empty result, so a caller has to know which
 * kind it holds. The path functions share a few steps: separators are turned into '/', a path is
 * cut into its parts, and joins go through AddBackslash, which adds '/' despite its name.
 */
#include "foundation/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/code_pages.h"
#include "foundation/debug_log.h"
#include "foundation/file_strings.h"
#include "foundation/system_info.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"

namespace gs {
namespace fs = std::filesystem;
namespace {

std::string ErrnoText(int err) { return SystemErrorMessage(err); }

// One write may take fewer bytes than asked, so the loop moves on by what was taken until nothing
// is left. A call interrupted by a signal is repeated; a result of 0 counts as failure, so the
// loop cannot spin without progress.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The name after the last separator ('/' or, in paths read from files, '\').
std::size_t NameStart(const std::string& path) {
  // "a/b\c.txt" has its last separator at 3, so the name starts at 4. A path ending in a separator
  // gives its own length, an empty name.
  std::size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? 0 : sep + 1;
}

// Empty parts are dropped: "/a//b/" gives "a" and "b". The leading '/' is lost with them, so
// callers that care whether the path was absolute check that themselves.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// Works depth first, because a folder can only be removed once it is empty. If an entry could not
// be deleted, the final remove fails quietly and the folder stays.
void DeleteTree(const fs::path& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, which the loop tests: a failure on one entry must not end the walk over
    // its siblings.
    std::error_code sec;
    // symlink_status: a link is removed as a link, never followed.
    if (fs::is_directory(it->symlink_status(sec)))
      DeleteTree(it->path());
    else
      fs::remove(it->path(), sec);
  }
  fs::remove(dir, ec);
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long long FileDaysFromCivil(int y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day comes last.
  y -= m <= 2;
  // Subtracting 399 first makes the division round down for negative years, which keeps yoe within
  // 0 to 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, 0 for 1 March. For 1970-01-01: y is 1969, era 4, yoe 369, doy 306
  // and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

}  // namespace

// ---- folders and files --------------------------------------------------------

void ForceDirectoryPath(const std::string& path) {
  const std::string p = NormalizePathSeparators(path);
  // The leading '/' has to be put back, as SplitPath drops it; without it an absolute path would
  // be created below the current folder. "/a/b" is tried as "/a", then "/a/b".
  std::string accumulated = (!p.empty() && p[0] == '/') ? "/" : "";
  for (const std::string& part : SplitPath(p)) {
    if (!accumulated.empty() && accumulated.back() != '/') accumulated += '/';
    accumulated += part;
    if (IsDirectoryPath(accumulated)) continue;
    if (::mkdir(accumulated.c_str(), 0777) == 0) continue;
    // Saved at once, because the folder check and the logging below can overwrite errno before the
    // message is built.
    const int err = errno;
    if (err == EEXIST && IsDirectoryPath(accumulated)) continue;  // made by someone else meanwhile
    if (DebugLogRunning()) {
      LogDebug(FormatUtf8("GsLib: Error calling: ChDir(%s)", {accumulated}), 3);
      LogDebug(FormatUtf8("GsLib: Calling: ChDir(%s)", {part}), 3);
    }
    throw EInOutError(SCannotCreateFolder, {accumulated, ErrnoText(err)});
  }
}

void DeleteDirectoryTree(const std::string& dir) {
  std::error_code ec;
  fs::path p(dir);
  auto st = fs::symlink_status(p, ec);
  if (ec) return;
  if (fs::is_symlink(st)) {
    fs::remove(p, ec);  // only the link itself
    return;
  }
  // A path that names a plain file, or nothing at all, is left alone.
  if (fs::is_directory(st)) DeleteTree(p);
}

// Adds to what the list already holds, bare names only and one level deep, in whatever order the
// system returns them. A folder that cannot be read adds nothing.
void ListSubfolders(const std::string& dir, std::vector<std::string>& list) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    if (fs::is_directory(it->symlink_status(sec))) list.push_back(it->path().filename().string());
  }
}

bool CopyFileSimple(const std::string& source, const std::string& dest) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // O_TRUNC empties the destination before the first read, so after a later failure it holds only
  // what had been written by then.
  int out = ::open(dest.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    if (!WriteAll(out, buffer, static_cast<std::size_t>(n))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  // Some file systems report a failed write only on close, so a copy counts as good only after
  // this succeeds.
  if (::close(out) != 0) ok = false;
  return ok;
}

// Unlike CopyFileSimple, this leaves the copying to the library, which also reports an error when
// both names lead to the same file.
bool CopyFileOverwrite(const std::string& source, const std::string& dest) {
  std::error_code ec;
  fs::copy_file(source, dest, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

std::uint64_t GetFileSizeByName(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) throw EInOutError(SCannotOpenFile, {name, ErrnoText(errno)});
  // stat succeeds on a folder too, but its size says nothing about content, so it is reported as
  // an error.
  if (S_ISDIR(st.st_mode)) throw EInOutError(SCannotOpenFile, {name, ErrnoText(EISDIR)});
  return static_cast<std::uint64_t>(st.st_size);
}

std::uint32_t GetFileDosTime(const std::string& name, bool local) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 0;
  std::time_t t = st.st_mtime;
  std::tm tm{};
  if (local)
    localtime_r(&t, &tm);
  else
    gmtime_r(&t, &tm);
  const int year = tm.tm_year + 1900;
  if (year < 1980 || year > 2107) return 0;  // outside what the DOS form can hold
  // From the top: 7 bits of year since 1980, 4 of month, 5 of day, 5 of hour, 6 of minute and 5 of
  // seconds halved. 2024-03-05 14:30:10 packs 44, 3, 5, 14, 30 and 5 into 0x586573C5. An odd
  // second is rounded down to the even one before it.
  return (static_cast<std::uint32_t>(year - 1980) << 25) | (static_cast<std::uint32_t>(tm.tm_mon + 1) << 21) |
         (static_cast<std::uint32_t>(tm.tm_mday) << 16) | (static_cast<std::uint32_t>(tm.tm_hour) << 11) |
         (static_cast<std::uint32_t>(tm.tm_min) << 5) | static_cast<std::uint32_t>(tm.tm_sec / 2);
}

double GetFileDateTime(const std::string& name, bool local) {
  const std::uint32_t dos = GetFileDosTime(name, local);
  if (static_cast<std::int32_t>(dos) <= 0) return 0;
  const int year = static_cast<int>(dos >> 25) + 1980;
  const unsigned month = (dos >> 21) & 15, day = (dos >> 16) & 31;
  const unsigned hour = (dos >> 11) & 31, minute = (dos >> 5) & 63, second = (dos & 31) * 2;
  // The time just packed gives 19787 days since 1970, and 19787 + 25569 is 45356.
  const long long days = FileDaysFromCivil(year, month, day) + 25569;  // 1899-12-30 to 1970-01-01
  // Whole days before the point, the part of the day after it: 14:30:10 is 52210 seconds, so the
  // example ends as about 45356.60428.
  return static_cast<double>(days) + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

// Links are followed, so a link to a folder counts as one, and ForceDirectoryPath goes through it.
// An error while looking answers false.
bool IsDirectoryPath(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

bool IsReadOnlyFile(const std::string& name) {
  struct stat st {};
  // Looks at the write bits of owner, group and others, not at what this process may do. A missing
  // file is not read-only.
  return ::stat(name.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

bool IsExeFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) throw EInOutError(SCannotOpenFile, {name, ErrnoText(errno)});
  char head[2] = {0, 0};
  in.read(head, 2);
  // The count matters for files shorter than two bytes, which are simply not programs rather than
  // an error.
  return in.gcount() == 2 && head[0] == 'M' && head[1] == 'Z';
}

bool IsValidFileName(const std::string& name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '"' || c == '*' || c == '<' || c == '>' || c == '?' || c == '|') return false;
    // Position 1 is left open for a drive letter: "C:\a.txt" passes, "ab:c" does not.
    if (c == ':' && i != 1) return false;
  }
  return true;
}

bool FileNameHasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

bool IsOnSearchPath(const std::string& name) {
  if (name.empty()) return true;
  auto executable = [](const std::string& p) {
    struct stat st {};
    // access alone would accept a folder, whose execute bit means it may be entered; hence the
    // test for a regular file.
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
  };
  if (name.find('/') != std::string::npos) return executable(name);
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
  // An empty element in PATH stands for the current folder, as in "/bin::/usr/bin", and is looked
  // up as "./name".
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (executable(AddBackslash(dir.empty() ? "." : dir) + name)) return true;
  return false;
}

std::string GetTempDir() { return AddBackslash(TempFolder()); }

std::string CreateTempFileName(const std::string& prefix) {
  std::string name = GetTempDir() + prefix + "XXXXXX.tmp";
  // mkstemps fills in the six X's inside the string itself and creates the file in the same step,
  // so no other process can take the name in between. The 4 is the length of ".tmp", which must
  // stay behind the X's. The file is left for the caller to remove.
  int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) throw EInOutError(SCannotWriteFile, {name, ErrnoText(errno)});
  ::close(fd);
  return name;
}

void WriteFileAtomic(const std::string& fileName, const std::string& bytes) {
  // The result is 0 on success, otherwise the error number that goes into the message.
  if (int err = WriteFileAtomically(fileName, bytes)) throw EInOutError(SCannotWriteFile, {fileName, ErrnoText(err)});
}

std::string GetWindowsDir() { return ""; }

std::string GetDriveDir(int) {
  std::error_code ec;
  auto p = fs::current_path(ec);
  return ec ? std::string() : p.string();
}

std::string GetShortPath(const std::string& path) { return path; }
bool IsRemovableDrive(const std::string&) { return false; }
// Only removable drives can be not ready, and there are none.
bool IsDriveReady(const std::string&) { return true; }

// ---- paths and names ------------------------------------------------------------

std::string AddBackslash(const std::string& path) {
  // An empty path stays empty: adding '/' would turn a name joined to it into one at the root.
  if (path.empty() || path.back() == '/') return path;
  return path + '/';
}

std::string RemoveBackslash(const std::string& path) {
  if (path.size() > 1 && path.back() == '/') return path.substr(0, path.size() - 1);
  return path;
}

bool IsRelativePath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  return !(path.size() > 1 && path[1] == ':');
}

std::string NormalizePathSeparators(const std::string& path) {
  std::string out = path;
  for (auto& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string MakeAbsolutePath(const std::string& fileName, const std::string& baseDir, bool emptyGivesBase) {
  std::error_code ec;
  const std::string current = fs::current_path(ec).string();
  const std::string base = baseDir.empty() ? current : NormalizePathSeparators(baseDir);
  if (fileName.empty()) return emptyGivesBase ? base : "";
  const std::string name = NormalizePathSeparators(fileName);
  if (name.find('/') == std::string::npos) return AddBackslash(base) + name;
  // The name is returned as it came, not the normalised copy, so an absolute path keeps its own
  // separators.
  if (!IsRelativePath(name)) return fileName;
  if (IsDirectoryPath(base)) {
    // Resolved against the base folder itself, as the full-path routine would
    // after entering it; '.' and '..' go, links are not looked at.
    std::string resolved = (fs::path(AddBackslash(base)) / name).lexically_normal().string();
    return resolved;
  }
  return AddBackslash(current) + name;
}

std::string MakeRelativePath(const std::string& fileName, const std::string& baseDir) {
  if (baseDir.empty()) return fileName;
  const std::string file = NormalizePathSeparators(fileName);
  const std::string base = NormalizePathSeparators(baseDir);
  // A final '/' makes no difference here: "/p/q/" and "/p/q" are the same folder.
  if (RemoveBackslash(file) == RemoveBackslash(base)) return "";
  const bool fileAbsolute = !file.empty() && file[0] == '/';
  const bool baseAbsolute = base[0] == '/';
  // No chain of "../" leads from a relative path to an absolute one or back, so the name is
  // returned unchanged.
  if (fileAbsolute != baseAbsolute) return fileName;
  std::vector<std::string> fileParts = SplitPath(file);
  const std::vector<std::string> baseParts = SplitPath(base);
  std::string name;
  // The last part is a file name only when no '/' follows it; otherwise all parts are folders and
  // take part in the comparison.
  if (!file.empty() && file.back() != '/' && !fileParts.empty()) {
    name = fileParts.back();
    fileParts.pop_back();
  }
  std::size_t common = 0;
  while (common < fileParts.size() && common < baseParts.size() && fileParts[common] == baseParts[common])
    ++common;
  std::string out;
  // One step up for each base folder that is not shared, then down into the file's own.
  // "/p/x/a.txt" against "/p/q" shares "p", so it gives "../", "x/" and "a.txt".
  for (std::size_t i = common; i < baseParts.size(); ++i) out += "../";
  for (std::size_t i = common; i < fileParts.size(); ++i) out += fileParts[i] + "/";
  return out + name;
}

std::string ExtractFileBaseName(const std::string& path) {
  std::string name = path.substr(NameStart(path));
  // Only the last extension goes: "a.tar.gz" gives "a.tar", and ".profile" gives an empty name.
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string RemoveFileExt(const std::string& name) {
  const std::size_t start = NameStart(name);
  const std::size_t dot = name.rfind('.');
  // A dot before the name belongs to a folder: in "v1.2/readme" the dot is at 2 and the name
  // starts at 5, so nothing is cut.
  if (dot == std::string::npos || dot < start) return name;
  return name.substr(0, dot);
}

// Appends and does not replace: "a.txt" with "bak" becomes "a.txt.bak".
std::string AddFileExt(const std::string& name, const std::string& ext) { return name + DottedExt(ext); }

std::string DottedExt(const std::string& ext) {
  if (ext.empty()) throw Exception(SEmptyExtension);
  return ext[0] == '.' ? ext : "." + ext;
}

std::string CommandLineExePath(const std::string& commandLine) {
  if (!commandLine.empty() && commandLine[0] == '"') {
    std::size_t end = commandLine.find('"', 1);
    // The text starts at 1, so end - 1 is its length. Without a closing quote the rest of the line
    // is taken.
    return commandLine.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  }
  return commandLine.substr(0, commandLine.find(' '));
}

std::string CommandLineExePath() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string first;
  // The system separates the arguments in this file with zero bytes, so reading up to the first
  // one gives argv[0], blanks included. If the file cannot be opened the result is empty.
  std::getline(in, first, '\0');
  return first;
}

// ---- the file-type table ------------------------------------------------------------

const TFileData FileTypeTable[kFileTypeCount] = {
    {&SFileType00, "gpr"},
    {&SFileType01, "gpk"},
    {&SFileType02, "gsd"},
    {&SFileType03, "gtm"},
    {&SFileType04, "exe"},
    {&SFileType05, "dll"},
    {&SFileType06, "ocx"},
    {&SFileType07, "dpr"},
    {&SFileType08, "dpk"},
    {&SFileType09, "dfm"},
    {&SFileType10, "xfm"},
    {&SFileType11, "pas"},
    {&SFileType12, "inc"},
    {&SFileType13, "rtm"},
    {&SFileType14, "bpl"},
    {&SFileType15, "bpr"},
    {&SFileType16, "cpp"},
    {&SFileType17, "c"},
    {&SFileType18, "hpp"},
    {&SFileType19, "h"},
    {&SFileType20, "vbp"},
    {&SFileType21, "bas"},
    {&SFileType22, "frm"},
    {&SFileType23, "cls"},
    {&SFileType24, "ctl"},
    {&SFileType25, "pag"},
    {&SFileType26, "dsr"},
    {&SFileType27, "dob"},
    {&SFileType28, "vbs"},
    {&SFileType29, "ebp"},
    {&SFileType30, "ebf"},
    {&SFileType31, "rc;rc2"},
    {&SFileType32, "dsp"},
    {&SFileType33, "vcp"},
    {&SFileType34, "xrd"},
    {&SFileType35, "prc"},
    {&SFileType36, "oprc"},
    {&SFileType37, "rss"},
    {&SFileType38, "rpp"},
    {&SFileType39, "mmp"},
    {&SFileType40, "wml"},
    {&SFileType41, "asp"},
    {&SFileType42, "jsp"},
    {&SFileType43, "jpx;jpr"},
    {&SFileType44, "vjp"},
    {&SFileType45, "java"},
    {&SFileType46, "properties"},
    {&SFileType47, "jar"},
    {&SFileType48, "js"},
    {&SFileType49, "pl"},
    {&SFileType50, "gdb"},
    {&SFileType51, "mdb"},
    {&SFileType52, "db"},
    {&SFileType53, "dbf"},
    {&SFileType54, "dat"},
    {&SFileType55, "ini"},
    {&SFileType56, "shl"},
    {&SFileType57, "xml"},
    {&SFileType58, "tmx"},
    {&SFileType59, "xlf"},
    {&SFileType60, "tbx"},
    {&SFileType61, "txt"},
    {&SFileType62, "xhtml"},
    {&SFileType63, "xsl"},
    {&SFileType64, "csv"},
    {&SFileType65, "cs"},
    {&SFileType66, "vb"},
    {&SFileType67, "resx"},
    {&SFileType68, "resources"},
    {&SFileType69, "sln"},
    {&SFileType70, "csproj;csdproj"},
    {&SFileType71, "vjsproj"},
    {&SFileType72, "vbproj;vbdproj"},
    {&SFileType73, "bdsproj"},
    {&SFileType74, "bdsgroup"},
    {&SFileType75, "fmb"},
    {&SFileType76, "mmb"},
    {&SFileType77, "sls"},
};

}  // namespace gs
