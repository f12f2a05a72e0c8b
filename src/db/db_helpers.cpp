/*
 * Keeps a process-wide base directory, walks folders for files that match a wildcard pattern,
 * searches text from a 1-based position and copies a file over another. Both public file searches
 * run the same recursive walker and differ in where it starts, and both PosFrom overloads share
 * one template. A folder that cannot be read ends its own listing quietly, while failed copies and
 * system calls raise Exception.
 */
#include "db/db_helpers.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "foundation/file_utils.h"
#include "foundation/system_info.h"
#include "platform/atomic_file.h"
#include "platform/exception.h"
#include "platform/unicode.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

// Guards the two variables below. SetBaseDirectory also holds it while changing the current
// directory, so the recorded path and that change stay together.
std::mutex gBaseMutex;
std::string gBaseDirectory;
bool gBaseSet = false;

// Stops at one character, so the root "/" stays "/" instead of becoming empty.
std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

// '*' any run, '?' one character; everything else itself.
bool NameMatches(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // Remembers the star and where its run began. On a later mismatch the run grows by one
      // character and matching resumes after the star: "*.db" against "a.b.db" first tries the dot
      // at index 1, fails at "b", then succeeds from index 3.
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

void FindIn(const fs::path& folder, const std::string& pattern, std::vector<std::string>& list, int flags) {
  std::error_code ec;
  std::vector<fs::path> subfolders;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::error_code sec;
    // The status of the entry itself, not of a link's target: a symbolic link is neither folder
    // nor regular file here, so links are skipped and cannot cause endless recursion.
    const fs::file_status status = entry.symlink_status(sec);
    const std::string name = entry.path().filename().string();
    if (fs::is_directory(status)) {
      subfolders.push_back(entry.path());
      continue;
    }
    if (!fs::is_regular_file(status) || !NameMatches(pattern, name)) continue;
    std::string item = (flags & ffNoExtension) ? entry.path().stem().string() : name;
    if (!(flags & ffNameOnly)) item = (folder / item).string();
    list.push_back(item);
  }
  if (flags & ffNoSubdirectories) return;
  // Runs after the loop, so a folder's own matches come before those of its subfolders.
  for (const fs::path& sub : subfolders) FindIn(sub, pattern, list, flags);
}

template <class S>
std::size_t PosFromT(S substring, S text, std::size_t start) {
  // A start of 0 counts as 1. Searching "b" in "abcb" from 3 looks from index 2, finds index 3 and
  // returns 4.
  if (start < 1) start = 1;
  if (substring.empty() || start > text.size()) return 0;
  const std::size_t at = text.find(substring, start - 1);
  return at == S::npos ? 0 : at + 1;
}

}  // namespace

void SetBaseDirectory(const std::string& path) {
  std::lock_guard<std::mutex> guard(gBaseMutex);
  if (!path.empty()) {
    // Throws when the folder cannot be entered, which leaves the recorded directory as it was.
    fs::current_path(path);
    gBaseDirectory = WithoutTrailingSeparator(path);
  } else {
    gBaseDirectory = WithoutTrailingSeparator(fs::current_path().string());
  }
  gBaseSet = true;
}

std::string GetBaseDirectory(bool withSeparator) {
  std::lock_guard<std::mutex> guard(gBaseMutex);
  if (!gBaseSet) {
    gBaseDirectory = WithoutTrailingSeparator(fs::current_path().string());
    gBaseSet = true;
  }
  return withSeparator ? gBaseDirectory + "/" : gBaseDirectory;
}

void FindFiles(const std::string& pattern, std::vector<std::string>& list, int flags) {
  FindIn(fs::current_path(), pattern, list, flags);
}

void FindFilesIn(const std::string& directory, const std::string& pattern, std::vector<std::string>& list,
                 int flags) {
  FindIn(directory.empty() ? fs::current_path() : fs::path(directory), pattern, list, flags);
}

std::size_t PosFrom(std::u16string_view substring, std::u16string_view text, std::size_t start) {
  return PosFromT(substring, text, start);
}
std::size_t PosFrom(std::string_view substring, std::string_view text, std::size_t start) {
  return PosFromT(substring, text, start);
}

// Reads errno, so call it directly after the system call it checks, before anything else can
// change errno.
void CheckOSResult(bool value) {
  if (!value) throw Exception(Utf8ToWide(SystemErrorMessage(errno)));
}

void CopyFileOver(const std::string& source, const std::string& destination) {
  std::string bytes;
  if (const int error = ReadFileContents(source, bytes))
    throw Exception(Utf8ToWide("Cannot open " + source + ": " + SystemErrorMessage(error)));
  TAtomicFile out(destination);
  if (!out.Ok() || !out.Write(bytes) || !out.Commit())
    throw Exception(Utf8ToWide("Cannot write " + destination + ": " + SystemErrorMessage(out.Error())));
}

}  // namespace gs
