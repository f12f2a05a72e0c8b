// Free helpers over files, folders and paths, the program's resources, the
// registry, system facts, characters, numbers and byte order, and the table of
// file kinds the system reads and writes.
//
// Paths use '/' between folders, here and in every call to the system. Helpers
// that take a path read from a project or options file also accept '\' (so a
// project written on Windows still resolves its relative paths). Nothing here
// changes the process's current folder: a relative path is resolved against
// the folder it belongs to.
#pragma once

#include "platform/geometry.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/resources/embedded_resources.h"
#include "platform/exception.h"
#include "platform/process.h"
#include "platform/registry_store.h"
#include "platform/resource_string.h"
#include "platform/text_types.h"

namespace gs {

// A file-system operation failed; the message names the file and the reason.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};
class EIntOverflow : public Exception {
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

// ---- shell and messages -------------------------------------------------------------

// Opens the file with the desktop's handler (xdg-open); the verb is only
// "open" here. True when the handler started.
bool ShellExecuteFile(const std::string& fileName, const std::string& verb);
// ShellExecuteFile "open"; on failure ErrorText is shown in an error box.
bool OpenDocument(const std::string& fileName, const WideString& errorText);
void DispatchPendingMessages();
void DispatchMessagesUntilEscape(bool& escaped);

// ---- system -----------------------------------------------------------------------

// The system's text for an error number (-1: the calling thread's errno),
// without trailing white space, at most 256 characters.
std::string SystemErrorMessage(int code);
// This system is reported as the NT family at its latest known version, so
// every code path meant for current Windows is taken.
constexpr int VER_PLATFORM_WIN32_NT = 2;
int GetPlatformId();
bool IsWindowsNT();
int GetWindowsVersionKind();  // 6, "XP or later"
// Kind 6; major, minor and build from the kernel release; no service pack.
void GetWindowsVersionInfo(int& kind, int& major, int& minor, std::string& servicePack, int& build);
constexpr std::uint16_t MakeLangId(std::uint16_t primary, std::uint16_t sub) {
  return static_cast<std::uint16_t>(primary | (sub << 10));
}
constexpr std::uint32_t MakeLcid(std::uint16_t langId, std::uint16_t sortId) {
  return static_cast<std::uint32_t>(langId) | (static_cast<std::uint32_t>(sortId) << 16);
}
constexpr std::uint16_t PrimaryLangId(std::uint16_t langId) { return langId & 0x3FF; }
constexpr std::uint16_t SubLangId(std::uint16_t langId) { return langId >> 10; }

// ---- resources and registry -----------------------------------------------------------

// Writes a resource's bytes to FileName, creating its folder; raises
// "%s.%s resource was not found" (type, name) when the module lacks it.
void SaveResourceToFile(const TResourceModule& module, const std::string& name, const std::string& type,
                        const std::string& fileName);
bool FileHasResource(const std::string& fileName, const std::string& type, const std::string& name, int language);
bool ModuleHasResource(const TResourceModule& module, const std::string& type, const std::string& name,
                       int language);
// A bitmap resource of the program: its image bytes, to be drawn transparent
// with the colour chosen automatically (the canvas decodes it); nullptr when
// the program has no such bitmap.
struct TResourceBitmap {
  std::string name;
  std::string data;
  bool transparent = true;
};
std::unique_ptr<TResourceBitmap> LoadResourceBitmap(const std::string& name);
int RegistryValueCount(const TRegistry& registry);
// Closes the open key, deletes KeyPath and then every ancestor it leaves empty.
void DeleteRegistryKeyPath(TRegistry& registry, const std::string& keyPath);

// ---- characters, numbers and memory ------------------------------------------------

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsWideDigit(WideChar c) { return c >= u'0' && c <= u'9'; }
inline bool IsWideOctalDigit(WideChar c) { return c >= u'0' && c <= u'7'; }
inline bool IsWideHexDigit(WideChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
inline bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
inline bool IsWideIdentStart(WideChar c) { return c < 0x80 && IsIdentStart(static_cast<char>(c)); }
inline bool IsIdentChar(char c) { return IsIdentStart(c) || IsAsciiDigit(c); }
inline bool IsWideIdentChar(WideChar c) { return c < 0x80 && IsIdentChar(static_cast<char>(c)); }
bool IsAllDigits(const std::string& s);
inline int DigitValue(char c) { return c - '0'; }
// 'A'..'F' give 10..15; any other character C - '0' (lower case is not hex here).
inline int HexDigitValue(char c) { return (c >= 'A' && c <= 'F') ? c - 'A' + 10 : c - '0'; }
// Case conversion of one UTF-16 unit by the Unicode rules (ICU); 8-bit
// characters and texts are taken in the system code page.
WideChar UpCaseChar(WideChar c);
WideChar LowCaseChar(WideChar c);
char UpCaseChar(char c);
char LowCaseChar(char c);
// 1-based position of Sub in S compared in lower case; 0 when absent.
int PosText(const WideString& sub, const WideString& s);
int PosText(const std::string& sub, const std::string& s);
// '.' as decimal separator whatever the locale (no process-wide state is
// touched); StrToFloatDot raises EConvertError for a text that is no number.
double StrToFloatDot(const std::string& s);
std::string FloatToStrDot(double x);
inline int IntMin(int a, int b) { return a < b ? a : b; }
inline int IntMax(int a, int b) { return a > b ? a : b; }
void FillBytes(void* buffer, std::uint8_t value, std::size_t count);
void CopyBytes(void* dest, const void* source, std::size_t count);
// Base + Index * Size; raises EIntOverflow when the offset overflows.
std::uintptr_t ElementAddress(std::uintptr_t base, std::size_t index, std::size_t size);
inline void AssignPoint(int x, int y, TPoint& point) { point = {x, y}; }
constexpr std::uint16_t SwapWord(std::uint16_t w) { return static_cast<std::uint16_t>((w >> 8) | (w << 8)); }
constexpr std::uint32_t SwapDWord(std::uint32_t d) {
  return (d >> 24) | ((d >> 8) & 0xFF00u) | ((d << 8) & 0xFF0000u) | (d << 24);
}
inline void SwapWordVar(std::uint16_t& w) { w = SwapWord(w); }
inline void SwapDWordVar(std::uint32_t& d) { d = SwapDWord(d); }
void SwapWideBytes(WideString& s);
// Decodes UTF-8 of one to four bytes (four-byte sequences become surrogate
// pairs). False at a bad lead or continuation byte; W then holds what was
// decoded so far. Overlong forms are decoded as they stand.
bool Utf8ToWideStr(const std::string& s, WideString& w);
// The reversible scrambling of stored service passwords, as hexadecimal text.
std::string ScrambleToHex(const std::string& s, std::uint16_t key);
std::string UnscrambleFromHex(const std::string& s, std::uint16_t key);
std::string ScrambleText(const std::string& s);
std::string UnscrambleText(const std::string& s);

// ---- the file-type table ------------------------------------------------------------

struct TFileData {
  const ResourceString* Description;
  const char* Extensions;  // without dots, separated by ';'
};
constexpr int kFileTypeCount = 78;
// Fixed order: other tables refer to rows by index.
extern const TFileData FileTypeTable[kFileTypeCount];

}  // namespace gs
