/*
 * Works out the program's folder and the folder above it, builds file paths from them, and adds
 * small helpers for help files, text, picture signatures, comparisons and folder listings. The two
 * folders live in one shared record behind a mutex. InitProgramFolders fills it from a given path;
 * without that call the first ProgramDir or RootDir fills it from the running executable. The path
 * builders go through those two functions and so need no locking of their own.
 */
#include "foundation/program_folders.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "foundation/code_pages.h"
#include "foundation/debug_log.h"
#include "foundation/file_strings.h"
#include "foundation/object_strings.h"
#include "foundation/system_info.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/ui_services.h"

namespace gs {
namespace fs = std::filesystem;
namespace {

// A separate flag marks the record as filled, because an empty root is a valid result and can't
// serve as the sign for "not yet known".
struct Folders {
  std::mutex mutex;
  bool set = false;
  std::string program;
  std::string root;
};

Folders& TheFolders() {
  static Folders f;
  return f;
}

void SetFrom(Folders& f, const std::string& exePath) {
  std::error_code ec;
  // A relative path is resolved against the current directory, so the call has to come before the
  // program changes that directory.
  fs::path exe = fs::absolute(exePath, ec);
  if (ec) exe = exePath;
  f.program = RemoveBackslash(exe.parent_path().string());
  std::string parent = fs::path(f.program).parent_path().string();
  // "/opt/app/bin/prog" gives program "/opt/app/bin" and root "/opt/app". For "/bin/prog" the
  // parent is "/", stored as empty, so that RootDir() + "/docs/" yields "/docs/" and not
  // "//docs/".
  f.root = parent == "/" ? "" : RemoveBackslash(parent);
  f.set = true;
}

// The caller must already hold f.mutex; locking it here again would deadlock, as std::mutex is not
// recursive.
void EnsureSet(Folders& f) {
  if (f.set) return;
  std::error_code ec;
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  SetFrom(f, ec ? std::string("./program") : exe.string());
}

// Follows symbolic links; a folder, or a path whose status can't be read, counts as no file
// instead of throwing.
bool FileExists(const std::string& name) {
  std::error_code ec;
  return !name.empty() && fs::is_regular_file(name, ec);
}

}  // namespace

// ---- program folders ----------------------------------------------------------

void InitProgramFolders(const std::string& exePath) {
  Folders& f = TheFolders();
  std::lock_guard<std::mutex> lock(f.mutex);
  SetFrom(f, exePath);
}

void DoneProgramFolders() {
  Folders& f = TheFolders();
  std::lock_guard<std::mutex> lock(f.mutex);
  f.program.clear();
  f.root.clear();
  // The next query works the folders out from the running executable, not from the path
  // InitProgramFolders was given.
  f.set = false;
}

std::string ProgramDir() {
  Folders& f = TheFolders();
  std::lock_guard<std::mutex> lock(f.mutex);
  EnsureSet(f);
  return f.program;
}

std::string RootDir() {
  Folders& f = TheFolders();
  std::lock_guard<std::mutex> lock(f.mutex);
  EnsureSet(f);
  return f.root;
}

std::string FileIfExists(const std::string& name) { return FileExists(name) ? name : ""; }
std::string DirectoryIfExists(const std::string& name) { return IsDirectoryPath(name) ? name : ""; }
std::string ProgramFilePath(const std::string& name) { return ProgramDir() + "/" + name; }
std::string RootFilePath(const std::string& name) { return RootDir() + "/" + name; }

std::string ConfigDir() { return ProgramConfigFolder(); }

// The user's own copy wins over the one beside the program. When neither exists the user's path is
// returned, so the result may name a file that isn't there.
std::string ConfigFileForReading(const std::string& name) {
  const std::string own = ConfigDir() + "/" + name;
  if (FileExists(own)) return own;
  const std::string shipped = ProgramFilePath(name);
  if (FileExists(shipped)) return shipped;
  return own;
}

std::string ConfigFileForWriting(const std::string& name) {
  ForceDirectoryPath(ConfigDir());
  return ConfigDir() + "/" + name;
}

// Empty parts leave no stray dot: "a", "", "c" gives "a.c", and "", "b", "" gives "b".
WideString JoinWithDots(const WideString& a, const WideString& b, const WideString& c) {
  WideString out = a;
  for (const WideString* part : {&b, &c}) {
    if (part->empty()) continue;
    if (!out.empty()) out += u'.';
    out += *part;
  }
  return out;
}

// The order of the candidates is the order of preference. Without a hit the bare name comes back,
// which is why ShowHelpFile tests the result for existence again.
std::string FindHelpFile(const std::string& name, const std::string& subDir) {
  std::vector<std::string> candidates;
  if (!subDir.empty()) candidates.push_back(RootDir() + "/" + subDir + "/" + name);
  candidates.push_back(ProgramDir() + "/" + name);
  candidates.push_back(RootDir() + "/docs/" + name);
  candidates.push_back(RootDir() + "/" + name);
  for (const auto& c : candidates)
    if (FileExists(c)) return c;
  return name;
}

bool ShowHelpFile(const std::string& name, const std::string& subDir, const std::string& topic) {
  const std::string path = FindHelpFile(name, subDir);
  if (!FileExists(path)) return false;  // nothing to hand to a viewer
  // The extension tests look anywhere in the path and are case-sensitive.
  if (path.find(".chm") != std::string::npos && UserInterface().ShowHelpTopic(path, topic)) return true;
  // Old WinHelp files and compiled help whose topics cannot be reached here
  // open at their start in the desktop's viewer.
  return ExecuteProcess("xdg-open", {path}, "", 0, false).started;
}

// The first break decides for the whole text: "a\r\nb\n" is nlCrLf. A pair counts as one break in
// either order, and text without a break is nlLf.
TGsNewLine GetLineBreakKind(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool nextExists = i + 1 < text.size();
    if (text[i] == u'\r') return nextExists && text[i + 1] == u'\n' ? nlCrLf : nlCr;
    if (text[i] == u'\n') return nextExists && text[i + 1] == u'\r' ? nlLfCr : nlLf;
  }
  return nlLf;
}

bool AskYesNo(const WideString& message, const std::string& helpTopic) {
  return UserInterface().AskYesNo(message, helpTopic);
}

bool ConfirmYesNo(const WideString& message) { return UserInterface().AskYesNo(message, ""); }

bool ConfirmYesNoFmt(const ResourceString& format, std::initializer_list<FormatArg> args) {
  return ConfirmYesNo(Format(format, args));
}

// ---- '#' encoders ------------------------------------------------------------------

WideString EscapeControlChars(std::u16string_view s, std::u16string_view keep) {
  // The wrappers in this group differ in their last two arguments: true selects merging, and the
  // final one is the hex character, 0 for the variants that take none.
  return WideEscapeControlChars(s, keep, false, 0);
}
WideString EscapeControlCharsMerged(std::u16string_view s, std::u16string_view keep) {
  return WideEscapeControlChars(s, keep, true, 0);
}
AnsiString AnsiEscapeWithHex(std::string_view s, char hexChar) {
  return AnsiEscapeControlChars(s, {}, false, hexChar);
}
WideString WideEscapeWithHex(std::u16string_view s, char16_t hexChar) {
  return WideEscapeControlChars(s, {}, false, hexChar);
}
AnsiString AnsiEscapeWithHexMerged(std::string_view s, char hexChar) {
  return AnsiEscapeControlChars(s, {}, true, hexChar);
}
WideString WideEscapeWithHexMerged(std::u16string_view s, char16_t hexChar) {
  return WideEscapeControlChars(s, {}, true, hexChar);
}

// ---- picture signatures ----------------------------------------------------------

bool MatchStreamSignature(std::istream& stream, std::string_view signature, std::size_t skip) {
  // Seeking fails on a stream whose fail bit is set, so the state is cleared first. A short read
  // sets that bit as well, hence the second clear before the final rewind, which lets the next
  // test start from the beginning.
  stream.clear();
  stream.seekg(0);
  std::string head(skip + signature.size(), '\0');
  stream.read(head.data(), static_cast<std::streamsize>(head.size()));
  // The count check matters because head starts out as zero bytes: without it an empty stream
  // would match the icon signature. For "PNG" with skip 1, four bytes are read and the last three
  // compared.
  const bool ok = static_cast<std::size_t>(stream.gcount()) == head.size() && head.substr(skip) == signature;
  stream.clear();
  stream.seekg(0);
  return ok;
}

// The explicit length 1 is needed: built from the literal alone, the view would end at the zero
// byte, be empty and match every stream.
bool IsIconStream(std::istream& stream) { return MatchStreamSignature(stream, std::string_view("\0", 1), 0); }
bool IsBmpStream(std::istream& stream) { return MatchStreamSignature(stream, "BM", 0); }
bool IsGifStream(std::istream& stream) { return MatchStreamSignature(stream, "GIF", 0); }
bool IsPngStream(std::istream& stream) { return MatchStreamSignature(stream, "PNG", 1); }
bool IsJpegStream(std::istream& stream) { return MatchStreamSignature(stream, "JFIF", 6); }
// Icons are left out, so a stream for which IsIconStream is true gives false here.
bool IsImageStream(std::istream& stream) {
  return IsBmpStream(stream) || IsGifStream(stream) || IsPngStream(stream) || IsJpegStream(stream);
}

bool IsImageFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EInOutError(SCannotOpenFile, {fileName, SystemErrorMessage(-1)});
  return IsImageStream(in);
}

// ---- small helpers --------------------------------------------------------------------

TRect& NormalizeRect(TRect& r) {
  // Swaps in place and returns the same rectangle: left 10, right 2 becomes left 2, right 10.
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  return r;
}

int MinIntOf(std::span<const int> values) {
  if (values.empty()) throw EAssertionFailed(SAssertionFailure);
  int m = values[0];
  for (int v : values) m = v < m ? v : m;
  return m;
}

int MaxIntOf(std::span<const int> values) {
  if (values.empty()) throw EAssertionFailed(SAssertionFailure);
  int m = values[0];
  for (int v : values) m = v > m ? v : m;
  return m;
}

WideString SplitOffLeft(WideString& s, std::size_t count) {
  // substr stops at the end of the text, so a count beyond the length takes everything: "abc" with
  // 5 returns "abc" and leaves s empty.
  WideString left = s.substr(0, count);
  s.erase(0, left.size());
  return left;
}

AnsiString SplitOffLeft(AnsiString& s, std::size_t count) {
  AnsiString left = s.substr(0, count);
  s.erase(0, left.size());
  return left;
}

// Compares instead of subtracting, since a difference could overflow.
int CompareInt(long long a, long long b) { return a < b ? -1 : (a > b ? 1 : 0); }
int CompareFloat(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }
// Only the sign of the result has a meaning; it need not be -1 or 1.
int CompareAnsiStr(std::string_view a, std::string_view b) { return a.compare(b); }

int CompareWideStr(const WideString& a, const WideString& b) {
  return WideLocaleCompare(a, b, 0x0400 /* the user's default locale */, false);
}

// Order 1 sorts ascending and 2 descending; with any other value all strings count as equal.
int CompareWideStrOrdered(const WideString& a, const WideString& b, int order) {
  if (order == 1) return CompareWideStr(a, b);
  if (order == 2) return -CompareWideStr(a, b);
  return 0;
}

// ---- folder listing ----------------------------------------------------------------------

void TMyFileName::Assign(const TGsObject& source) {
  const auto& other = GsCast<TMyFileName>(source);
  Root = other.Root;
  Folders = other.Folders;
  FileName = other.FileName;
}

// Root runs up to and including the first separator of either kind, and the text after the last
// one is the file name. "C:\a\b.txt" gives "C:\", {"a"} and "b.txt"; a path without a separator is
// all file name, and one ending in a separator after its folders has an empty file name.
void TMyFileName::SetPath(const std::string& path) {
  const std::size_t first = path.find_first_of("/\\");
  Root = first == std::string::npos ? "" : path.substr(0, first + 1);
  Folders.clear();
  std::string rest = first == std::string::npos ? path : path.substr(first + 1);
  for (std::size_t sep; (sep = rest.find_first_of("/\\")) != std::string::npos;) {
    Folders.push_back(rest.substr(0, sep));
    rest.erase(0, sep + 1);
  }
  FileName = rest;
}

const std::string& TMyFileName::GetFolder(int index) const {
  if (index < 0 || index >= FolderCount()) throw ERangeError(SOutOfArrayRange);
  return Folders[static_cast<std::size_t>(index)];
}

// Creates the folders from the outermost inwards, each level before the one inside it; the file
// name plays no part.
void TMyFileName::ForceFolders() const {
  std::string path = NormalizePathSeparators(Root);
  for (const auto& folder : Folders) {
    path = AddBackslash(path) + folder;
    ForceDirectoryPath(path);
  }
}

void TMyDirItem::Assign(const TGsObject& source) {
  const auto& other = GsCast<TMyDirItem>(source);
  Date = other.Date;
  Size = other.Size;
  Name = other.Name;
}

// Appends to Items without emptying it, so a second call on the same object adds the entries
// again.
void TMyDir::Read() {
  std::error_code ec;
  fs::directory_iterator it(Folder, ec);
  if (ec) throw EInOutError(SCannotReadFolder, {Folder, SystemErrorMessage(ec.value())});
  // As an fnmatch pattern "*.*" would demand a dot and miss "README", so it is treated as no
  // filter. These two masks also let in names with a leading dot, which FNM_PERIOD hides from a
  // mask such as "*.txt".
  const bool everything = Mask == "*.*" || Mask == "*";
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (!everything && ::fnmatch(Mask.c_str(), name.c_str(), FNM_PERIOD) != 0) continue;
    std::error_code sec;
    const auto linkStatus = it->symlink_status(sec);
    // Files are tested through links and folders are not: a link to a file is listed for Kind 0, a
    // link to a folder is not listed for Kind 1. Other kinds take every entry the mask lets
    // through.
    if (Kind == 0 && !fs::is_regular_file(it->status(sec))) continue;
    if (Kind == 1 && !fs::is_directory(linkStatus)) continue;
    auto item = std::make_unique<TMyDirItem>();
    item->Name = name;
    struct stat st {};
    // An entry whose stat fails, such as a dangling link, is still listed, without size and date
    // being set here.
    if (::stat(it->path().c_str(), &st) == 0) {
      item->Size = static_cast<std::uint32_t>(st.st_size);
      std::tm tm{};
      localtime_r(&st.st_mtime, &tm);
      // Days since 1899-12-30 of the local wall-clock time.
      std::tm utc = tm;
      // Reading the local fields as if they were UTC keeps the wall-clock time. 1970-01-02 12:00
      // local gives 129600 seconds, or 1.5 days, and with the 25569 days from 1899-12-30 to
      // 1970-01-01 the date is 25570.5.
      const std::time_t asUtc = timegm(&utc);
      item->Date = static_cast<double>(asUtc) / 86400.0 + 25569.0;
    }
    Items.Add(std::move(item));
  }
}

}  // namespace gs
