/*
 * Records the changes a setup makes as tab-separated lines and later turns those lines back into
 * actions that reverse them. For writing, the caller sets the file name, calls Open, adds records
 * to the text in memory and calls Close, which writes the log. For undoing, Load parses each line
 * into an action object and UndoLast takes them from the end, so that a file goes before the
 * folder logged ahead of it. Folder and file records are resolved against the log's own folder,
 * and MayDelete must accept a path before it is removed. Most problems met while undoing are
 * collected in Messages and do not stop the run.
 */
#include "setup/uninstall_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "foundation/code_pages.h"
#include "foundation/file_utils.h"
#include "foundation/program_resources.h"
#include "foundation/string_utils.h"
#include "foundation/system_info.h"
#include "foundation/text_file.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/system_code_page.h"
#include "platform/unicode.h"
#include "setup/setup_strings.h"

namespace gs {

namespace {

// The position in this table is the root number that TRegistry uses too, so the order must match
// TRootKey; index 2 is HKEY_LOCAL_MACHINE.
const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                  "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};
// The store keeps the first four roots; records of the other three name a
// key that cannot be opened and so do nothing.
constexpr int kStoreRoots = 4;

// Reads exactly count decimal digits. A text that ends too early gives false with a value of 0,
// which lets a caller ignore the result for an optional part.
bool DigitsAt(const std::string& text, std::size_t at, std::size_t count, int& value) {
  value = 0;
  if (at + count > text.size()) return false;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// The log's lines are UTF-8 (the names of this system's files); a line that
// is not, from a log written by a Windows setup, is read in the ANSI page.
std::string LogLineToUtf8(const std::string& line) {
  if (IsValidUtf8(line)) return line;
  return WideToUtf8(AnsiToWideCP(line, static_cast<std::uint32_t>(SystemAnsiCodePage())));
}

// A record with too few fields reads as if the rest were empty, so a File record without a
// timestamp needs no special case.
std::string Field(const std::vector<std::string>& fields, std::size_t index) {
  return index < fields.size() ? fields[index] : std::string();
}

// Compares whole path components, so /opt/app2 is not below /opt/app although the texts start
// alike. A path equal to the folder counts as below it. ".." is not interpreted here, so both
// paths must be normalized first.
bool IsBelow(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a final '/'
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

// Starts Out as a new version of the file In reads, in its encoding, with
// its byte-order mark and its line breaks.
void RewriteLike(TGsTextFile& in, TGsTextFile& out) {
  // Rewrite starts the same file anew, so the caller must already hold all its lines in memory.
  // The name and the format are taken from the reader before it is closed.
  const std::string fileName = in.FileName();
  out.SetEncoding(in.Encoding());
  if (in.Encoding() == tffAnsi) out.SetCodePage(in.CodePage());
  out.SetWriteBom(in.BomFound());
  out.SetLineBreakStyle(in.LineBreakStyle());
  in.Close();
  out.Rewrite(fileName);
}

// lstat looks at the entry itself, so a link gives its own time and not its target's. Nanoseconds
// are cut, not rounded: 1999999 ns count as 1 ms.
std::int64_t FileMillis(const std::string& path, bool& exists) {
  struct stat info{};
  exists = ::lstat(path.c_str(), &info) == 0;
  if (!exists) return 0;
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

}  // namespace

// tm_year counts from 1900 and tm_mon from 0, hence the corrections: 5 March 2024, 07:08:09 local
// time becomes 20240305070809. ParseLogTimestamp relies on these fixed widths.
std::string FormatLogTimestamp(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%.4d%.2d%.2d%.2d%.2d%.2d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

TLogTimestamp ParseLogTimestamp(const std::string& text) {
  TLogTimestamp result;
  if (text.empty()) return result;
  int year = 0, month = 0, day = 0;
  if (!DigitsAt(text, 0, 4, year) || !DigitsAt(text, 4, 2, month) || !DigitsAt(text, 6, 2, day))
    throw EConvertError(u"'" + Utf8ToWide(text) + u"' is not a valid date and time");
  int hour = 0, minute = 0, second = 0, millis = 0;
  // The results are ignored on purpose, because the time of day is optional: 20240305 alone means
  // midnight of that day.
  DigitsAt(text, 8, 2, hour);
  DigitsAt(text, 10, 2, minute);
  DigitsAt(text, 12, 2, second);
  result.HasMilliseconds = DigitsAt(text, 14, 3, millis);
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // -1 lets mktime find out whether daylight saving time applied on that date; a fixed 0 would put
  // summer times an hour off in zones that have it.
  local.tm_isdst = -1;
  result.Seconds = static_cast<std::int64_t>(std::mktime(&local));
  result.Milliseconds = millis;
  return result;
}

std::string RootKeyName(int root) {
  return root >= 0 && root < kStoreRoots ? kRootNames[root] : std::string();
}

// The names of the last three roots also give -1, since the search stops at kStoreRoots; Undo then
// drops such a record.
int RootKeyFromName(const std::string& name) {
  for (int i = 0; i < kStoreRoots; ++i)
    if (SameAsciiText(name, kRootNames[i])) return i;
  return -1;
}

// ---- actions ------------------------------------------------------------------

void TGsInstallActions::ParseLogLine(const std::string& raw) {
  std::string line = raw;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  std::vector<std::string> fields;
  std::size_t start = 0;
  // Empty fields are kept, because the position of a field gives its meaning. A RegValue line that
  // ends in a tab has an empty fifth field, which Undo takes as a value to delete.
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  const std::string kind = Field(fields, 0);
  if (kind == "Dir") {
    auto a = std::make_unique<TGsCreateDirectoryAction>();
    a->Path = Field(fields, 1);
    Add(std::move(a));
  } else if (kind == "File") {
    auto a = std::make_unique<TGsCreateFileAction>();
    a->FileName = Field(fields, 1);
    // A missing timestamp stays empty and switches off the check for changes in Undo; a malformed
    // date throws from here and ends Load.
    a->TimeStamp = ParseLogTimestamp(Field(fields, 2));
    Add(std::move(a));
  } else if (kind == "Line") {
    auto a = std::make_unique<TGsLineAction>();
    a->FileName = Field(fields, 1);
    a->Line = Field(fields, 2);
    Add(std::move(a));
  } else if (kind == "IniValue") {
    auto a = std::make_unique<TGsIniAction>();
    a->FileName = Field(fields, 1);
    a->Section = Field(fields, 2);
    a->Key = Field(fields, 3);
    a->Value = Field(fields, 4);
    Add(std::move(a));
  } else if (kind == "RegKey") {
    auto a = std::make_unique<TGsAddKeyAction>();
    a->RootKey = RootKeyFromName(Field(fields, 1));
    a->KeyPath = Field(fields, 2);
    Add(std::move(a));
  } else if (kind == "RegValue") {
    auto a = std::make_unique<TGsValueAction>();
    a->RootKey = RootKeyFromName(Field(fields, 1));
    a->KeyPath = Field(fields, 2);
    a->Name = Field(fields, 3);
    a->Value = Field(fields, 4);
    Add(std::move(a));
  }
}

// Ownership passes to the caller; an empty list gives null.
std::unique_ptr<TGsInstallAction> TGsInstallActions::Pop() {
  if (items_.empty()) return nullptr;
  std::unique_ptr<TGsInstallAction> last = std::move(items_.back());
  items_.pop_back();
  return last;
}

// ---- the log --------------------------------------------------------------------

TGsUninstallFile::TGsUninstallFile() = default;

// An exception that left a destructor could end the program, so an error of the write is swallowed
// here.
TGsUninstallFile::~TGsUninstallFile() {
  try {
    Close();
  } catch (...) {
  }
}

std::string TGsUninstallFile::GetDir() const { return PathFolder(fileName_); }

// An existing log is read whole into text_, because Close replaces the file with text_; old
// records not carried over here would be lost.
void TGsUninstallFile::Open() {
  text_.clear();
  std::error_code ec;
  if (std::filesystem::exists(fileName_, ec)) {
    if (ReadFileContents(fileName_, text_) != 0)
      throw EInOutError(Format(SUninstallOpenLog, {fileName_}));
    // A log cut inside its last record gets a line break before ours.
    if (!text_.empty() && text_.back() != '\n') text_ += "\r\n";
  }
  // Set only after a successful read. Otherwise the destructor's Close would replace a log that
  // could not be read.
  open_ = true;
}

void TGsUninstallFile::Close() {
  if (!open_) return;
  // Cleared before the write, so that the destructor does not try a failed Close a second time.
  open_ = false;
  if (const int error = WriteFileAtomically(fileName_, text_))
    throw EInOutError(Format(SSetupWriteFile, {fileName_, SystemErrorMessage(error)}));
}

void TGsUninstallFile::WriteRecord(const std::string& text) {
  // A record already in the log (a second installation into the same
  // folder) is not written again: undoing it twice would only fail.
  const std::string line = text + "\r\n";
  // The line break in the searched text keeps a record for "Bin" from matching one for "Bin2", and
  // the test of the character before the match rejects one that starts inside a longer line.
  const std::size_t at = text_.find(line);
  if (at != std::string::npos && (at == 0 || text_[at - 1] == '\n')) return;
  text_ += line;
}

// Removing the final separator gives a folder the same record whichever way it was passed, so
// WriteRecord can recognize the repeat.
void TGsUninstallFile::AddDir(const std::string& folder) {
  WriteRecord("Dir\t" + MakeRelativePath(RemoveBackslash(folder), GetDir()));
}

void TGsUninstallFile::AddFile(const std::string& fileName, bool withTimestamp) {
  std::string record = "File\t" + MakeRelativePath(fileName, GetDir());
  if (withTimestamp) {
    struct stat info{};
    // Undo later leaves a file alone whose time differs from this one, so the file must have its
    // final modification time by now. If stat fails, the record is written without a time.
    if (::stat(fileName.c_str(), &info) == 0) record += "\t" + FormatLogTimestamp(info.st_mtime);
  }
  WriteRecord(record);
}

// Call this before the file is created: one that already exists is not logged and so is not
// removed by the uninstaller.
void TGsUninstallFile::AddNewFile(const std::string& fileName, bool withTimestamp) {
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) AddFile(fileName, withTimestamp);
}

// Unlike folders and files, the name is stored as given, and Undo opens it without resolving it
// against the log's folder.
void TGsUninstallFile::AddLine(const std::string& fileName, const std::string& text) {
  WriteRecord("Line\t" + fileName + "\t" + text);
}

// Call this before the line is added to the file. A line that is already there, ignoring ASCII
// case, belongs to the user and is not logged; a missing file cannot hold it, so the record is
// written.
void TGsUninstallFile::AddNewLine(const std::string& fileName, const std::string& text) {
  std::error_code ec;
  if (std::filesystem::exists(fileName, ec)) {
    TGsTextFile file(fileName);
    const WideString wanted = Utf8ToWide(text);
    while (!file.Eof())
      if (SameAsciiText(WideToUtf8(file.ReadLine()), WideToUtf8(wanted))) return;
  }
  AddLine(fileName, text);
}

void TGsUninstallFile::AddRegKey(const TRegistry& registry, const std::string& key) {
  WriteRecord("RegKey\t" + RootKeyName(registry.RootKey()) + "\t" + key);
}

// Has to run before the key is created, since an existing key is not logged and so stays after an
// uninstallation.
void TGsUninstallFile::AddNewRegKey(const TRegistry& registry, const std::string& key) {
  if (!registry.KeyExists(key)) AddRegKey(registry, key);
}

// The key is the one currently open in registry. The value is what Undo will write back, and an
// empty one tells it to delete the name.
void TGsUninstallFile::AddRegValue(const TRegistry& registry, const std::string& name, const std::string& value) {
  WriteRecord("RegValue\t" + RootKeyName(registry.RootKey()) + "\t" + registry.CurrentPath() + "\t" + name + "\t" +
              value);
}

// Must run before the new value is written, because it logs the old one: for a change from 1 to 2
// the record holds 1. A name that did not exist is logged with an empty value, so Undo deletes it;
// an unchanged value is not logged.
void TGsUninstallFile::AddChangedRegValue(const TRegistry& registry, const std::string& name,
                                          const std::string& newValue) {
  const std::string current = registry.ValueExists(name) ? registry.ReadString(name) : std::string();
  if (current != newValue) AddRegValue(registry, name, current);
}

// Also sets the name GetDir works from, so the paths in the records resolve against the folder of
// the log just loaded.
void TGsUninstallFile::Load(const std::string& fileName) {
  fileName_ = fileName;
  actions_.Clear();
  Messages.clear();
  std::string bytes;
  if (const int error = ReadFileContents(fileName, bytes))
    throw EInOutError(Format(SUninstallOpenLog, {fileName + ": " + SystemErrorMessage(error)}));
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    actions_.ParseLogLine(LogLineToUtf8(bytes.substr(start, end - start)));
    start = end;
    // CR, LF and CR LF each end a line; skipping both characters of a pair here keeps it from
    // producing an extra empty line.
    if (start < bytes.size() && bytes[start] == '\r') ++start;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  }
}

std::string TGsUninstallFile::Resolve(const std::string& path) const {
  return MakeAbsolutePath(path, GetDir(), true);
}

bool TGsUninstallFile::MayDelete(const std::string& path) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The folder that holds the entry, with its links resolved: an entry
  // reached through a link to elsewhere is not below the installation.
  const fs::path absolute = fs::path(path).lexically_normal();
  const fs::path parent = fs::weakly_canonical(absolute.parent_path(), ec);
  // An entry whose folder cannot be resolved is refused, not deleted on a guess.
  if (ec) return false;
  // The last component is put back unresolved, so a link is judged by where it lies and not by its
  // target.
  const fs::path entry = parent / absolute.filename();
  std::vector<std::string> folders = AllowedFolders;
  folders.push_back(GetDir());
  for (const std::string& folder : folders) {
    // IsBelow accepts any path for a folder without components, so an empty entry in the list must
    // be skipped.
    if (folder.empty()) continue;
    const fs::path root = fs::weakly_canonical(fs::path(folder), ec);
    if (ec) continue;
    if (IsBelow(entry, root)) return true;
  }
  return false;
}

void TGsUninstallFile::UndoLast() {
  std::unique_ptr<TGsInstallAction> action = actions_.Pop();
  if (action) Undo(*action);
}

// Finds the kind of action by its type and reverses it. Expected failures become messages, while
// an exception from a text file or the registry goes on to the caller.
void TGsUninstallFile::Undo(const TGsInstallAction& action) {
  if (const auto* dir = dynamic_cast<const TGsCreateDirectoryAction*>(&action)) {
    const std::string path = Resolve(dir->Path);
    if (!MayDelete(path)) {
      Messages.push_back(Format(SUninstallOutside, {dir->Path}));
      return;
    }
    // rmdir removes only an empty folder, so one that still holds the user's files stays and is
    // reported. A folder that is already gone is no failure.
    if (::rmdir(path.c_str()) != 0 && errno != ENOENT) Messages.push_back(Format(SUninstallDeleteDir, {dir->Path}));
    return;
  }
  if (const auto* file = dynamic_cast<const TGsCreateFileAction*>(&action)) {
    const std::string path = Resolve(file->FileName);
    if (!MayDelete(path)) {
      Messages.push_back(Format(SUninstallOutside, {file->FileName}));
      return;
    }
    bool exists = false;
    const std::int64_t millis = FileMillis(path, exists);
    if (exists && !file->TimeStamp.Empty()) {
      const std::int64_t logged = file->TimeStamp.Seconds * 1000 + file->TimeStamp.Milliseconds;
      // A timestamp without milliseconds is compared in whole seconds: a file time of
      // 1700000000123 is cut to 1700000000000, else nearly any file would seem changed.
      const std::int64_t current = file->TimeStamp.HasMilliseconds ? millis : (millis / 1000) * 1000;
      if (current != logged) {
        Messages.push_back(Format(SUninstallFileChanged, {file->FileName}));
        return;
      }
    }
    if (::unlink(path.c_str()) != 0) Messages.push_back(Format(SUninstallDeleteFile, {file->FileName}));
    return;
  }
  if (const auto* line = dynamic_cast<const TGsLineAction*>(&action)) {
    std::error_code ec;
    if (!std::filesystem::exists(line->FileName, ec)) {
      Messages.push_back(Format(SUninstallFileMissing, {line->FileName}));
      return;
    }
    // Only the line the setup added goes; the file keeps its encoding, its
    // line breaks and whether it ends with one.
    std::string raw;
    ReadFileContents(line->FileName, raw);
    // ReadLine gives lines without their breaks, so whether the last one had a break is taken from
    // the raw bytes.
    const bool endsWithBreak = !raw.empty() && (raw.back() == '\n' || raw.back() == '\r');
    TGsTextFile in(line->FileName);
    std::vector<WideString> lines;
    const WideString wanted = Utf8ToWide(line->Line);
    bool removed = false;
    while (!in.Eof()) {
      WideString text = in.ReadLine();
      if (text == wanted) {
        removed = true;
        continue;
      }
      lines.push_back(std::move(text));
    }
    // When the line is no longer there, the file is not rewritten at all.
    if (!removed) return;
    TGsTextFile out;
    RewriteLike(in, out);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      out.Write(lines[i]);
      // Two lines a and b get a break after each if the file ended with one, otherwise only after
      // a.
      if (i + 1 < lines.size() || endsWithBreak) out.WriteLineBreak();
    }
    out.Close();
    return;
  }
  if (const auto* ini = dynamic_cast<const TGsIniAction*>(&action)) {
    std::error_code ec;
    if (!std::filesystem::exists(ini->FileName, ec)) {
      Messages.push_back(Format(SUninstallFileMissing, {ini->FileName}));
      return;
    }
    // The value goes back into its section; an empty value removes the key.
    TGsTextFile in(ini->FileName);
    std::vector<WideString> lines;
    while (!in.Eof()) lines.push_back(in.ReadLine());
    const WideString section = Utf8ToWide(ini->Section);
    const WideString key = Utf8ToWide(ini->Key);
    bool inSection = false, done = false;
    // lines.size() stands for "not found": in sectionAt the section is missing, in sectionEnd it
    // runs to the end of the file.
    std::size_t sectionEnd = lines.size(), sectionAt = lines.size();
    for (std::size_t i = 0; i < lines.size() && !done; ++i) {
      const WideString t = WideTrimCopy(lines[i]);
      if (!t.empty() && t.front() == u'[') {
        // The next header ends the search, so only the first section of that name is looked at.
        if (inSection) {
          sectionEnd = i;
          break;
        }
        inSection = t.size() >= 2 && t.back() == u']' &&
                    SameAsciiText(WideToUtf8(t.substr(1, t.size() - 2)), ini->Section);
        if (inSection) sectionAt = i;
        continue;
      }
      if (!inSection) continue;
      const std::size_t eq = t.find(u'=');
      if (eq == WideString::npos || !SameAsciiText(WideToUtf8(WideTrimCopy(t.substr(0, eq))), ini->Key)) continue;
      if (ini->Value.empty())
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      else
        lines[i] = key + u"=" + Utf8ToWide(ini->Value);
      done = true;
    }
    // The key has disappeared since the setup, but there is an old value to restore. If the
    // section is gone too, it is added again at the end.
    if (!done && !ini->Value.empty()) {
      const WideString entry = key + u"=" + Utf8ToWide(ini->Value);
      if (sectionAt == lines.size()) {
        lines.push_back(u"[" + section + u"]");
        lines.push_back(entry);
      } else {
        // With [A] at 0, x=1 at 1 and [B] at 2, sectionEnd is 2, so the entry goes just before [B]
        // and stays in section A.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
      }
    }
    TGsTextFile out;
    RewriteLike(in, out);
    for (const WideString& l : lines) out.WriteLine(l);
    out.Close();
    return;
  }
  const auto* keyAction = dynamic_cast<const TGsKeyAction*>(&action);
  // Only the registry kinds are left here. A root of -1 came from a name the store does not keep,
  // and such a record does nothing.
  if (!keyAction || keyAction->RootKey < 0) return;
  TRegistryStoreAccess defaultStore = DefaultRegistryStore();
  TRegistry registry(Registry ? *Registry : *defaultStore);
  registry.SetRootKey(static_cast<TRootKey>(keyAction->RootKey));
  std::string path = keyAction->KeyPath;
  if (path.empty() || path.front() != '\\') path = "\\" + path;
  // A key that cannot be opened leaves nothing to undo and gives no message.
  if (!registry.OpenKey(path, false)) return;
  const std::string root = RootKeyName(keyAction->RootKey);
  if (dynamic_cast<const TGsAddKeyAction*>(keyAction)) {
    // A key that has gained subkeys or still holds values is kept, so that entries made by others
    // are not lost with it.
    if (registry.HasSubKeys() || !registry.GetValueNames().empty()) {
      Messages.push_back(Format(SUninstallRemoveKey, {root, keyAction->KeyPath}));
      return;
    }
    std::string bare = path.substr(1);
    while (!bare.empty() && bare.back() == '\\') bare.pop_back();
    DeleteRegistryKeyPath(registry, bare);
    return;
  }
  if (const auto* value = dynamic_cast<const TGsValueAction*>(keyAction)) {
    // A logged old value is written back; an empty one means the setup created the name, so it is
    // deleted, or reported if it is already gone.
    if (!value->Value.empty()) {
      registry.WriteString(value->Name, value->Value);
    } else if (registry.ValueExists(value->Name)) {
      registry.DeleteValue(value->Name);
    } else {
      Messages.push_back(Format(SUninstallRemoveValue, {root, keyAction->KeyPath, value->Name}));
    }
  }
}

}  // namespace gs
