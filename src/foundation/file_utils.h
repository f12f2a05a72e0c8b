// Free helpers over files, folders and paths, and the table of file kinds the
// system reads and writes.
//
// Paths use '/' between folders, here and in every call to the system. Helpers
// that take a path read from a project or options file also accept '\' (so a
// project written on Windows still resolves its relative paths). Nothing here
// changes the process's current folder: a relative path is resolved against
// the folder it belongs to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/resource_string.h"
#include "platform/text_types.h"

namespace gs {

// A file-system operation failed; the message names the file and the reason.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// ---- folders and files --------------------------------------------------------

// Creates every missing folder of Path. Raises EInOutError naming the first
// folder that can neither be found nor made. In the console programs (the
// debug log running) that failure is also written to the debug log.
void ForceDirectoryPath(const std::string& path);
// Deletes Dir with everything in it. A symbolic link is removed as a link:
// what it points to is never entered. Failures are passed over.
void DeleteDirectoryTree(const std::string& dir);
// Appends the names of Dir's subfolders (not links to folders).
void ListSubfolders(const std::string& dir, std::vector<std::string>& list);
// False when Source cannot be opened, Dest cannot be created, or any read,
// write or the close fails.
bool CopyFileSimple(const std::string& source, const std::string& dest);
bool CopyFileOverwrite(const std::string& source, const std::string& dest);
std::uint64_t GetFileSizeByName(const std::string& name);  // raises EInOutError
// The last-write time in DOS date-time form (local time when Local is set,
// else UTC); 0 for a missing file or a folder.
std::uint32_t GetFileDosTime(const std::string& name, bool local);
// The same as a date-time value (days since 1899-12-30); 0 when there is none.
double GetFileDateTime(const std::string& name, bool local);
bool IsDirectoryPath(const std::string& path);
// The file exists and nobody may write it (no write bit in its mode).
bool IsReadOnlyFile(const std::string& name);
// The file begins with "MZ"; raises EInOutError when it cannot be read.
bool IsExeFile(const std::string& name);
// False for a name containing " * < > ? | or a ':' anywhere but as the second
// character. Both separators '/' and '\' are accepted.
bool IsValidFileName(const std::string& name);
bool FileNameHasWildcards(const std::string& name);
// Empty, or an executable found as given (a name with '/') or on PATH.
bool IsOnSearchPath(const std::string& name);
// The temporary folder ($TMPDIR, else /tmp) with a final '/'.
std::string GetTempDir();
// A new empty file (mode 0600) in the temporary folder whose name begins with
// Prefix; its full name. Raises EInOutError when none can be made.
std::string CreateTempFileName(const std::string& prefix);
// Writes the bytes to a temporary file beside FileName, syncs it and renames
// it over FileName. On any failure the old file is untouched, no temporary
// file remains, and EInOutError is raised.
void WriteFileAtomic(const std::string& fileName, const std::string& bytes);

// Windows-only facts, answered as truthfully as this system allows:
std::string GetWindowsDir();                    // '' (there is none)
std::string GetDriveDir(int drive);             // the current folder (one tree, no drives)
std::string GetShortPath(const std::string& path);  // the path itself (no 8.3 names)
bool IsRemovableDrive(const std::string& path);     // false (no drive types)
bool IsDriveReady(const std::string& path);         // true (never removable)

// ---- paths and names ------------------------------------------------------------

std::string AddBackslash(const std::string& path);     // appends '/' when missing
std::string RemoveBackslash(const std::string& path);  // one final '/' (the root "/" stays)
// False for an empty path, one that starts with '/' or '\', and one whose
// second character is ':'.
bool IsRelativePath(const std::string& path);
// '\' read from a file becomes '/'.
std::string NormalizePathSeparators(const std::string& path);
// FileName resolved against BaseDir (empty: the current folder); '.' and '..'
// are resolved when BaseDir exists. A plain name is appended unchanged.
std::string MakeAbsolutePath(const std::string& fileName, const std::string& baseDir, bool emptyGivesBase);
// FileName relative to BaseDir ("q/a.txt", "../x/a.txt"); '' when they are the
// same; FileName itself when BaseDir is empty.
std::string MakeRelativePath(const std::string& fileName, const std::string& baseDir);
std::string ExtractFileBaseName(const std::string& path);
std::string RemoveFileExt(const std::string& name);
std::string AddFileExt(const std::string& name, const std::string& ext);
std::string DottedExt(const std::string& ext);  // raises for an empty Ext
// The program path at the start of a command line (quoted or up to the first blank).
std::string CommandLineExePath(const std::string& commandLine);
// The same for this process: its argv[0].
std::string CommandLineExePath();

// ---- the file-type table ------------------------------------------------------------

struct TFileData {
  const ResourceString* Description;
  const char* Extensions;  // without dots, separated by ';'
};
constexpr int kFileTypeCount = 78;
// Fixed order: other tables refer to rows by index.
extern const TFileData FileTypeTable[kFileTypeCount];

}  // namespace gs
