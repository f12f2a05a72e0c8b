/*
 * Keeps projects as plain folders on the local disk and moves files in and out of them the way a
 * remote service would. Project and file names pass CheckName, directly or by way of
 * ProjectFolder, before a path is built from them. Upload and Download then run SimulateTransfer,
 * where the user can cancel, and only afterwards write through CopyReplacing. The listing methods
 * read the folder anew on each call. None of the methods that touch the disk tests the connection
 * flag, so they work without a prior Connect.
 */
#include "exchange/package/service_project_manager.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "exchange/package/service_strings.h"
#include "foundation/file_utils.h"
#include "platform/atomic_file.h"
#include "foundation/progress.h"
#include "platform/atomic_file.h"
#include "platform/exception.h"
#include "platform/folders.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

// At the default StepDelayMs of 20 a transfer waits at least 100 x 20 ms, or 2 seconds.
constexpr int kTransferSteps = 100;

// A project or file name must stay one entry of its folder.
void CheckName(const WideString& name) {
  // ".." is refused anywhere in the name, so "a..b" fails too, while a single dot as in "v1.2" is
  // allowed. The explicit length 3 keeps the NUL in the searched set; without it the literal would
  // end before that character.
  const bool bad = name.empty() || name == u"." || name.find(u"..") != WideString::npos ||
                   name.find_first_of(std::u16string_view(u"/\\\0", 3)) != WideString::npos;
  if (bad) throw Exception(SPmInvalidName, {name});
}

bool ReadWhole(const std::string& file, std::string& bytes, int& error) {
  error = ReadFileContents(file, bytes);
  return error == 0;
}

// Copies through a temporary file beside the target, so a failed copy
// leaves any older file in place. 0 or the errno.
int CopyReplacing(const std::string& source, const std::string& target) {
  std::string bytes;
  int error = 0;
  if (!ReadWhole(source, bytes, error)) return error;
  return WriteFileAtomically(target, bytes);
}

// The error-code overload returns false instead of throwing, so an entry whose type cannot be read
// counts as a file.
bool IsFileEntry(const fs::directory_entry& entry) {
  std::error_code ec;
  return !entry.is_directory(ec);
}

// The name must be longer than the extension, so a match always leaves a non-empty stem for
// EnumFiles to return.
bool EndsWithNoCase(const std::string& name, const char* extension) {
  const std::string ext(extension);
  return name.size() > ext.size() &&
         CompareTextNoCase(Utf8ToWide(name.substr(name.size() - ext.size())), Utf8ToWide(ext)) == 0;
}

}  // namespace

TProjectManagerService::TProjectManagerService() : TProjectManagerService(DefaultFolder()) {}

TProjectManagerService::TProjectManagerService(const std::string& folder) : folder_(folder) {
  InitService(WideString(), WideString(), WideString());
}

TProjectManagerService::~TProjectManagerService() { Disconnect(); }

void TProjectManagerService::Assign(const TGsObject& source) {
  TGsService::Assign(source);
  if (const auto* other = dynamic_cast<const TProjectManagerService*>(&source)) {
    folder_ = other->folder_;
    StepDelayMs = other->StepDelayMs;
  }
}

std::string TProjectManagerService::DefaultFolder() { return ProgramDataFolder() + "/PM"; }

WideString TProjectManagerService::GetName() { return LoadResString(SPmServiceName); }

WideString TProjectManagerService::GetUrl(int) { return GetDefaultAddress(); }

TGsServiceFeatures TProjectManagerService::GetFeatures() {
  TGsServiceFeatures features;
  // Starts from every feature and takes two away, so a feature added to the set later is on here
  // unless it is reset as well.
  features.set();
  features.reset(sfUserName);
  features.reset(sfPassword);
  return features;
}

WideString TProjectManagerService::GetDefaultAddress() { return Utf8ToWide("file://" + folder_); }

WideString TProjectManagerService::GetDefaultApplicationAddress() { return GetDefaultAddress(); }

std::string TProjectManagerService::ProjectFolder(const WideString& project) const {
  CheckName(project);
  return (fs::path(folder_) / WideToUtf8(project)).string();
}

void TProjectManagerService::EnumProjects(std::vector<WideString>& list) {
  list.clear();
  std::error_code ec;
  std::vector<std::string> names;
  // Errors go to ec and end the loop, so a missing folder gives an empty list and not an
  // exception.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  // Directory iteration has no fixed order; sorting makes the list repeatable.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) list.push_back(Utf8ToWide(name));
}

void TProjectManagerService::EnumFiles(const WideString& project, std::vector<TGsServiceFileEntry>& list,
                                       TGsServiceFileKinds kinds) {
  list.clear();
  const std::string dir = ProjectFolder(project);
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (IsFileEntry(*it)) names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  for (int kind = 0; kind < kServiceFileKindCount; ++kind) {
    // An empty kinds set means no filter. With the kind as the outer loop, the result is ordered
    // by kind first and by name within a kind.
    if (kinds.any() && !kinds.test(static_cast<std::size_t>(kind))) continue;
    const char* extension = ServiceFileExtension(kind);
    for (const std::string& name : names)
      if (EndsWithNoCase(name, extension))
        list.push_back({Utf8ToWide(name.substr(0, name.size() - std::string(extension).size())),
                        static_cast<std::uint8_t>(kind)});
  }
}

bool TProjectManagerService::GetFileInfo(const WideString& project, const WideString& fileName, TGsServiceFile& info) {
  CheckName(fileName);
  const std::string dir = ProjectFolder(project);
  const std::string stem = WideToUtf8(fileName);
  std::vector<std::string> matches;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The dot must follow the stem at once: for "app", "app.x" matches and "apple.x" does not.
    // Unlike the extension test in EnumFiles, this comparison is case-sensitive.
    if (IsFileEntry(*it) && name.size() > stem.size() && name[stem.size()] == '.' && name.compare(0, stem.size(), stem) == 0)
      matches.push_back(name);
  }
  if (matches.empty()) return false;
  // Several files can share a stem; after sorting, the first in byte order is the one described.
  std::sort(matches.begin(), matches.end());
  const std::string path = (fs::path(dir) / matches.front()).string();
  info = TGsServiceFile();
  info.Kind = GetServiceFileKind(matches.front());
  info.Size = static_cast<std::int32_t>(GetFileSizeByName(path));
  info.Modified = GetFileDateTime(path, true);
  TServiceIni data;
  std::string text;
  int error = 0;
  if (ReadWhole((fs::path(dir) / "data.ini").string(), text, error)) data.LoadFromText(text);
  const WideString created = data.ReadString(fileName, u"CreationTime");
  // Set before parsing, so both a missing CreationTime and one that fails to parse leave the
  // modification time in place.
  info.Created = info.Modified;
  if (!created.empty()) {
    try {
      info.Created = ParseTimeStamp(created);
    } catch (const EConvertError&) {
      // An unreadable time keeps the file's own date.
    }
  }
  info.Author = data.ReadString(fileName, u"Author");
  info.Description = data.ReadString(fileName, u"Description");
  return true;
}

bool TProjectManagerService::SimulateTransfer() const {
  for (int step = 0; step < kTransferSteps; ++step) {
    if (StepDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(StepDelayMs));
    // A true result from StepIt is taken as the user's wish to stop.
    if (GlobalProgress()->StepIt()) return false;
  }
  return true;
}

bool TProjectManagerService::Upload(const WideString& project, const WideString& fileName,
                                    const std::string& localFile, int kind) {
  CheckName(fileName);
  const std::string dir = ProjectFolder(project);
  // Comes after the name checks and before the disk is touched, so a cancelled upload leaves no
  // new folder and no partial file.
  if (!SimulateTransfer()) return false;
  const std::string target = (fs::path(dir) / (WideToUtf8(fileName) + ServiceFileExtension(kind))).string();
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The copy is tried only when creating the folder gave no error. The number reported can
  // therefore come from creating the folder, reading localFile or writing the target.
  if (const int error = ec ? ec.value() : CopyReplacing(localFile, target))
    throw Exception(SPmWriteError, {target, error});
  return true;
}

bool TProjectManagerService::Download(const WideString& project, const WideString& fileName,
                                      const std::string& localFile) {
  CheckName(fileName);
  const std::string dir = ProjectFolder(project);
  std::string source;
  // Extensions are tried in kind order and the first regular file wins, so of two files with the
  // same name the one with the lower kind is fetched.
  for (int kind = 0; kind < kServiceFileKindCount && source.empty(); ++kind) {
    const fs::path candidate = fs::path(dir) / (WideToUtf8(fileName) + ServiceFileExtension(kind));
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) source = candidate.string();
  }
  if (source.empty()) throw Exception(SPmFileMissing, {fileName});
  if (!SimulateTransfer()) return false;
  if (const int error = CopyReplacing(source, localFile)) throw Exception(SPmWriteError, {localFile, error});
  return true;
}

}  // namespace gs
