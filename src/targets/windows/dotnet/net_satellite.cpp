/*
 * Turns the compiled resources of one language into a .NET satellite assembly, and starts the
 * localized application. BuildSatelliteAssembly drives the linking: it checks the linker and the
 * localized inputs, has SatelliteLinkerArguments build the command line, links into a staging
 * folder and renames the result into place. BundleName is the shared naming rule by which the
 * input check and the linker arguments arrive at the same localized file. SplitLinkerParameters
 * serves both the linker's extra parameters and the application's command line, so a change to its
 * quoting affects both.
 */
#include "targets/windows/dotnet/net_satellite.h"

#include <atomic>
#include <chrono>
#include <filesystem>

#include "foundation/file_utils.h"
#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/options/options.h"
#include "project/options/rad_options.h"
#include "project/targets/localized_file.h"
#include "targets/windows/dotnet/dotnet_strings.h"
#include "targets/windows/dotnet/net_resource_files.h"

namespace gs {

namespace fs = std::filesystem;

namespace net_satellite {

// The error_code overload keeps a failed lookup from throwing; such a path simply counts as no
// file.
bool IsFile(const std::string& file) {
  std::error_code ec;
  return !file.empty() && fs::is_regular_file(file, ec);
}

// An empty folder gives the bare name, which stays relative; a "/" in front would make it a path
// from the root.
std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : RemoveBackslash(folder) + "/" + name;
}

// The order matters: FindOutputFolder takes the first folder that matches, and FindBuiltExecutable
// keeps the earlier one when two file times are equal.
const char* const kExecutableFolders[] = {"", "bin", "bin/Debug", "bin/Release"};

std::string ExecutableName(const WideString& assemblyName) { return WideToUtf8(assemblyName) + ".exe"; }

std::string BundleName(const std::string& file, const TGsProjectLanguage* language) {
  return TLocalizedFile::MakeFileName(file, language, "all", false, "", "", "-", ".", lfcNet, lfkBundle);
}

// A fresh folder beside the satellite for the linker's output: the linker
// names the assembly after its output file, so the file itself must carry
// the final name until it is moved into place.
std::string MakeStagingFolder(const std::string& besideFolder) {
  // The counter separates calls within this process, whatever thread they come from, and the clock
  // value makes a clash with another process's folder unlikely.
  static std::atomic<unsigned> counter{0};
  const auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = Join(besideFolder, ".gs-al-" + std::to_string(stamp % 1000000007ULL) + "-" +
                                                         std::to_string(counter.fetch_add(1)));
    std::error_code ec;
    // create_directory returns true only when this call made the folder, so an existing one is
    // passed over and the next counter value is tried. A parent that cannot be written to fails
    // all 100 attempts and ends in the exception below.
    if (fs::create_directory(candidate, ec)) return candidate;
  }
  throw EInOutError(Format(SNetCannotWriteFile, {besideFolder}));
}

}  // namespace net_satellite


std::string SatelliteFileName(const std::string& projectFile, const WideString& assemblyName,
                              const TGsProjectLanguage* language, const TLocalizedFile& localizedFile) {
  const std::string projectFolder = fs::path(NormalizePathSeparators(projectFile)).parent_path().string();
  const WideString name =
      assemblyName.empty() ? Utf8ToWide(fs::path(NormalizePathSeparators(projectFile)).stem().string()) : assemblyName;
  const std::string file = net_satellite::Join(projectFolder, WideToUtf8(name) + ".resources.dll");
  TDocument* document = localizedFile.Owner ? localizedFile.Owner->GetLocalizedDocument() : nullptr;
  // The check comes first so that a refused name creates no folder.
  if (document && document->IsExchanged())
    CheckOutputInsideProject(document,
                             TLocalizedFile::MakeFileName(file, language, "all", false, localizedFile.OutputDir,
                                                          projectFolder, localizedFile.CountrySeparator,
                                                          localizedFile.LocaleSeparator, localizedFile.Coding,
                                                          lfkDirectory));
  // Apart from the flag that creates the folder, the arguments must match those of the check
  // above, or the path checked would not be the path returned.
  return TLocalizedFile::MakeFileName(file, language, "all", true, localizedFile.OutputDir, projectFolder,
                                      localizedFile.CountrySeparator, localizedFile.LocaleSeparator,
                                      localizedFile.Coding, lfkDirectory);
}

std::string FindBuiltExecutable(const WideString& assemblyName, const std::string& folder) {
  std::string newest;
  fs::file_time_type newestTime{};
  for (const char* sub : net_satellite::kExecutableFolders) {
    const std::string candidate = net_satellite::Join(net_satellite::Join(folder, sub), net_satellite::ExecutableName(assemblyName));
    if (!net_satellite::IsFile(candidate)) continue;
    std::error_code ec;
    const fs::file_time_type time = fs::last_write_time(candidate, ec);
    // The first hit is taken whatever its time; after that only a strictly newer file replaces it.
    // Times of 10:00, 12:00 and 12:00 leave the second candidate.
    if (newest.empty() || time > newestTime) {
      newest = candidate;
      newestTime = time;
    }
  }
  return newest;
}

std::string FindOutputFolder(const WideString& assemblyName, const std::string& folder) {
  for (const char* sub : net_satellite::kExecutableFolders) {
    const std::string candidate = RemoveBackslash(net_satellite::Join(folder, sub));
    if (net_satellite::IsFile(net_satellite::Join(candidate, net_satellite::ExecutableName(assemblyName)))) return candidate;
  }
  return {};
}

// Quotes are dropped wherever they stand in a word, so /key:"my key.snk" becomes the single
// argument /key:my key.snk. There is no escape for a literal quote.
std::vector<std::string> SplitLinkerParameters(const WideString& parameters) {
  std::vector<std::string> out;
  WideString current;
  bool inWord = false;
  bool quoted = false;
  for (const char16_t c : parameters) {
    if (c == u'"') {
      quoted = !quoted;
      // A quote starts a word even with nothing inside it, so "" yields an empty argument instead
      // of vanishing.
      inWord = true;
    } else if (!quoted && (c == u' ' || c == u'\t')) {
      if (inWord) out.push_back(WideToUtf8(current));
      current.clear();
      inWord = false;
    } else {
      current += c;
      inWord = true;
    }
  }
  if (quoted) throw Exception(Format(SNetBadLinkerParameters, {parameters}));
  if (inWord) out.push_back(WideToUtf8(current));
  return out;
}

std::vector<std::string> SatelliteLinkerArguments(const TSatelliteBuild& build) {
  const AnsiString culture = build.Language ? TLocalizedFile::LocaleCode(*build.Language, lfcNet, "-") : "";
  // One argument each: the values reach the linker as they are, blanks and
  // quotes included, so no quoting is added.
  std::vector<std::string> args{"/out:" + build.Output, "/v:" + WideToUtf8(build.Version), "/c:" + culture};
  for (std::size_t i = 0; i < build.Files.size(); ++i) {
    const std::string& file = build.Files[i];
    // Names may be shorter than Files; a file without an entry is treated like one with an empty
    // name.
    const WideString given = i < build.Names.size() ? build.Names[i] : WideString();
    const std::string name =
        (given.empty() ? WideToUtf8(MakeResourceName(MakeAbsolutePath(file, build.WorkFolder, false), {}))
                       : WideToUtf8(given)) +
        ".resources";
    // The file part stays relative because the linker runs in WorkFolder. The file and the
    // manifest name both pass through BundleName, so they carry the same language.
    std::string embed = "/embed:" + net_satellite::BundleName(file, build.Language) + "," + net_satellite::BundleName(name, build.Language);
    if (build.PrivateResources) embed += ",Private";
    args.push_back(embed);
  }
  for (std::string& extra : SplitLinkerParameters(build.AlParameters)) args.push_back(std::move(extra));
  return args;
}

bool BuildSatelliteAssembly(const TSatelliteBuild& build) {
  TTask* task = GlobalTask();
  const TOptions* options = GlobalOptions();
  // Without options the path is empty, which IsFile refuses, so a missing setting and a wrong path
  // end in the same message.
  const std::string linker = options ? options->Net.AlPath : std::string();
  if (!net_satellite::IsFile(linker)) {
    // Counted as an error: the build was asked for a satellite and makes none.
    task->Error(LoadResString(SNetNoAssemblyLinker));
    return false;
  }
  std::vector<std::string> localized;
  for (const std::string& file : build.Files) {
    // This check runs in the program's own current folder, not the linker's, so the name is first
    // made absolute against WorkFolder. All inputs are checked before any folder is created.
    const std::string absolute = MakeAbsolutePath(net_satellite::BundleName(file, build.Language), build.WorkFolder, false);
    if (!net_satellite::IsFile(absolute)) {
      task->Failed(Format(SNetSatelliteResourceMissing, {absolute}));
      return false;
    }
    localized.push_back(absolute);
  }
  const WideString languageName = build.Language ? build.Language->GetDisplayName(false) : WideString();
  task->Write(Format(SNetWritingSatellite, {languageName, build.Output}));

  const std::string outputFolder = fs::path(build.Output).parent_path().string();
  if (!outputFolder.empty()) ForceDirectoryPath(outputFolder);
  const std::string staging = net_satellite::MakeStagingFolder(outputFolder);
  TSatelliteBuild staged = build;
  // Only the folder differs from the final path; the file name is kept because the assembly is
  // named after it.
  staged.Output = net_satellite::Join(staging, fs::path(build.Output).filename().string());
  std::vector<std::string> args;
  try {
    // Unclosed quotes in AlParameters raise here, after the staging folder exists, so it is
    // removed before the exception goes on.
    args = SatelliteLinkerArguments(staged);
  } catch (...) {
    DeleteDirectoryTree(staging);
    throw;
  }
  std::string captured;
  const int code = RunProgramCaptured(captured, linker, args, build.WorkFolder,
                                      static_cast<TRunProcessFlags>(rpWait | rpHidden));
  std::error_code ec;
  // An exit code of 0 is not enough: the output file must exist as well before it can be moved.
  if (code != 0 || !net_satellite::IsFile(staged.Output)) {
    DeleteDirectoryTree(staging);
    task->Failed(Format(SNetLinkFailed, {code, Utf8ToWide(captured)}));
    return false;
  }
  // The rename replaces an earlier satellite of the same name, which stays untouched up to this
  // point. The error is looked at only after the staging folder is gone, so that folder is removed
  // on both outcomes.
  fs::rename(staged.Output, build.Output, ec);
  DeleteDirectoryTree(staging);
  if (ec) {
    task->Failed(Format(SNetCannotWriteFile, {build.Output}));
    return false;
  }
  // Reached only after the satellite is in place, so a failed build keeps its inputs. A file that
  // cannot be deleted does not fail the build.
  if (build.DeleteResources)
    for (const std::string& file : localized) fs::remove(file, ec);
  task->Ok();
  return true;
}

WideString FormatLanguageParameter(const WideString& format, const TGsProjectLanguage* language) {
  // With the culture de-DE, "-lang:%" gives "-lang:de-DE"; without a language it gives "-lang:".
  const std::size_t percent = format.find(u'%');
  if (percent == WideString::npos) return {};
  const AnsiString culture = language ? TLocalizedFile::LocaleCode(*language, lfcNet, "-") : "";
  // The culture name takes the place of the first "%"; the rest of the
  // format stands as the user wrote it.
  return format.substr(0, percent) + Utf8ToWide(culture) + format.substr(percent + 1);
}

void RunNetApplication(TDocument* document, const std::string& executable, WideString& languageParameter,
                       const TGsProjectLanguage* language) {
  // A stored format is used without asking. If the user confirms an empty one, the dialog comes up
  // again at the next localized run.
  if (language && languageParameter.empty()) {
    if (std::unique_ptr<INetLanguageParameterDialog> dialog = Dialogs().TryCreate<INetLanguageParameterDialog>()) {
      WideString format = u"-lang:%";
      if (!dialog->Execute(format)) return;
      languageParameter = format;
      if (document) document->Modified();
    }
  }
  // The culture is put in before the split, so a quoted "%" in the format stays within one
  // argument.
  RunProgram(executable, SplitLinkerParameters(FormatLanguageParameter(languageParameter, language)), {}, 0);
}

}  // namespace gs
