#include "console/builder.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "console/console_strings.h"
#include "foundation/char_utils.h"
#include "foundation/file_utils.h"
#include "foundation/program_folders.h"
#include "platform/exception.h"
#include "platform/unicode.h"
#include "project/document/task.h"

namespace gs {

namespace {

bool IsExistingFile(const std::string& name) {
  std::error_code ec;
  return !name.empty() && std::filesystem::is_regular_file(name, ec);
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowCaseChar(a[i]) != LowCaseChar(b[i])) return false;
  return true;
}

std::string InRootIfBare(const std::string& name) {
  return name.find('/') == std::string::npos ? RootFilePath(name) : name;
}

}  // namespace

void AddProgramFile(std::vector<std::pair<std::string, int>>& list, const std::string& name, int flag) {
  const std::string file = InRootIfBare(name);
  if (IsExistingFile(file)) list.emplace_back(file, flag);
}

void AddTargetFile(std::vector<std::string>& list, const std::string& name) {
  const std::string file = InRootIfBare(name);
  if (IsExistingFile(file)) list.push_back(file);
}

TBuilder::TBuilder(IGsbuildWorkers& workers, TTask& task, std::ostream& out, std::ostream& err,
                   std::string currentDir)
    : workers_(workers), task_(task), out_(out), err_(err), currentDir_(std::move(currentDir)), help_(out) {}

TBuilder::~TBuilder() {
  if (task_.GetView() == &forwarder_) task_.SetPage(nullptr);
}

void TBuilder::WriteFmt(const ResourceString& format, std::initializer_list<FormatArg> args) {
  help_.WriteLine(Format(format, args));
}

void TBuilder::WriteErrorFmt(const ResourceString& format, std::initializer_list<FormatArg> args) {
  err_ << WideToUtf8(Format(format, args)) << '\n';
  err_.flush();
}

void TBuilder::ForwardErrors() {
  // The last line is the one being written; it is looked at once it ends.
  const int finished = task_.GetLineCount() - 1;
  if (finished < forwardedLines_) forwardedLines_ = 0;
  bool any = false;
  for (int i = forwardedLines_; i < finished; ++i) {
    if (task_.GetLineKind(i) != lkError) continue;
    // On the same stream as Out (tests) the line is there already.
    if (&err_ != &out_) err_ << WideToUtf8(task_.GetLine(i)) << '\n';
    ++errorsSeen_;
    any = true;
  }
  if (finished > forwardedLines_) forwardedLines_ = finished;
  if (any) err_.flush();
}

void TBuilder::TErrorForwarder::TaskFinished() { builder_.ForwardErrors(); }

void TBuilder::TErrorForwarder::UpdateScrollBars() {
  // A cleared log starts again from its first line.
  if (builder_.task_.GetLineCount() == 0) builder_.forwardedLines_ = 0;
}

int TBuilder::Run(const std::vector<std::string>& params) {
  TGsbuildSettings settings;
  const TScanResult scan = ScanCommandLine(params, currentDir_, settings);
  if (!scan.Complete) {
    ShowHelp(settings.Commands);
    return scan.HelpAsked ? kGsbuildSuccess : kGsbuildFailure;
  }
  if (settings.ProjectFile.empty()) {
    ShowHelp(settings.Commands);
    return kGsbuildSuccess;
  }
  if (FileExtOf(settings.ProjectFile).empty()) settings.ProjectFile += ".gpr";
  if (IsRelativePath(settings.ProjectFile))
    settings.ProjectFile = MakeAbsolutePath(settings.ProjectFile, currentDir_, false);
  if (!IsExistingFile(settings.ProjectFile)) {
    WriteErrorFmt(SProjectFileNotFound, {settings.ProjectFile});
    return kGsbuildFailure;
  }
  if (settings.HasCommand(gcImport)) {
    if (settings.ImportFile.empty()) {
      ShowHelp(gcImport);
      return kGsbuildSuccess;
    }
    if (settings.ImportFile.find_first_of("*?") == std::string::npos && !IsExistingFile(settings.ImportFile)) {
      WriteErrorFmt(SImportFileNotFound, {settings.ImportFile});
      return kGsbuildFailure;
    }
  }
  if (settings.HasCommand(gcExchange) && settings.ExchangeFile.empty()) {
    ShowHelp(gcExchange);
    return kGsbuildSuccess;
  }
  if (settings.Commands == 0) settings.Commands = gcBuild;
  if (!settings.Quiet) ShowBanner();
  return RunCommands(settings);
}

void TBuilder::EndPendingLine() {
  const int count = task_.GetLineCount();
  if (count > 0 && !task_.GetLine(count - 1).empty()) task_.NewLine();
}

int TBuilder::RunCommands(const TGsbuildSettings& s) {
  task_.SetConsoleStream(&out_);
  task_.SetConsoleEcho(!s.Quiet);
  const int errorsBefore = task_.GetErrors();
  forwardedLines_ = std::max(0, task_.GetLineCount() - 1);
  errorsSeen_ = 0;
  ITaskView* const previousView = task_.GetView();
  if (!previousView) task_.SetPage(&forwarder_);
  TChosenLanguages languages;
  try {
    task_.Write(LoadResString(SOpeningProject));
    workers_.Load(s);
    task_.Ok();

    ChooseLanguages(s, languages);
    const int errorsBeforeAdd = task_.GetErrors();
    if (s.HasCommand(gcAdd)) workers_.Add(s);
    if (s.HasCommand(gcAdd | gcScan | gcRemove)) {
      if (s.SmartScan) task_.WriteLine(LoadResString(SSmartScanNotSupported));
      workers_.Scan(s);
    }
    // A file that was added but could not be read must not stay in the
    // project as an empty target: nothing of this run is saved then.
    if (s.HasCommand(gcAdd) && task_.GetErrors() > errorsBeforeAdd) {
      task_.Error(LoadResString(SAddFailedNotSaved));
      EndPendingLine();
      ForwardErrors();
      if (task_.GetView() == &forwarder_) task_.SetPage(nullptr);
      workers_.Release();
      return kGsbuildFailure;
    }
    if (s.HasCommand(gcRemove)) {
      task_.Write(LoadResString(SRemovingUnused));
      workers_.RemoveUnused(s);
      task_.Ok();
    }
    if (s.HasCommand(gcTranslate)) RunTranslate(s, languages);
    if (s.HasCommand(gcImport)) workers_.Import(s, languages);
    if (s.HasCommand(gcExport)) RunExport(s, languages);
    if (s.HasCommand(gcExchange)) RunExchange(s, languages);
    if (s.HasCommand(gcBuild)) RunBuild(s, languages);
    if (workers_.IsModified()) {
      task_.Write(LoadResString(SSavingProject));
      workers_.Save();
      task_.Ok();
    }
  } catch (...) {
    EndPendingLine();
    ForwardErrors();
    if (task_.GetView() == &forwarder_) task_.SetPage(nullptr);
    try {
      workers_.Release();
    } catch (...) {
      // The first failure is the one to report.
    }
    throw;
  }
  EndPendingLine();
  ForwardErrors();
  if (task_.GetView() == &forwarder_) task_.SetPage(nullptr);
  workers_.Release();
  return task_.GetErrors() > errorsBefore || errorsSeen_ > 0 ? kGsbuildFailure : kGsbuildSuccess;
}

void TBuilder::ChooseLanguages(const TGsbuildSettings& s, TChosenLanguages& languages) {
  for (const std::string& code : SplitList(s.LanguageCodes, ';')) {
    const int index = workers_.FindLanguage(Utf8ToWide(code));
    if (index < 0) {
      task_.Error(Format(SLanguageNotInProject, {code}));
    } else if (std::find(languages.begin(), languages.end(), index) == languages.end()) {
      languages.push_back(index);
    }
  }
}

void TBuilder::RunTranslate(const TGsbuildSettings& s, const TChosenLanguages& languages) {
  task_.Write(LoadResString(STranslatingProject));
  // -lang names the languages to translate; when it names none the project
  // has, nothing is translated.
  if (!s.LanguageCodes.empty() && languages.empty()) {
    task_.WriteLine(LoadResString(SBuildLanguageMissing));
    task_.Ok();
    return;
  }
  switch (s.TranslateMode) {
    case gtDuplicates:
      workers_.TranslateDuplicates(s, languages);
      break;
    case gtMemory:
      if (workers_.TranslationMemoryCount() > 0)
        workers_.TranslateWithMemory(s, languages);
      else
        task_.WriteLine(LoadResString(SNoTranslationMemory));
      break;
    case gtMachine:
      if (workers_.MachineTranslatorCount() > 0)
        workers_.TranslateWithMachine(s, languages);
      else
        task_.WriteLine(LoadResString(SNoMachineTranslator));
      break;
    case gtNative:
      workers_.TranslateWithNative(s, languages);
      break;
  }
  task_.Ok();
}

void TBuilder::RunExport(const TGsbuildSettings& s, const TChosenLanguages& languages) {
  switch (ExportKindOf(s.ExportFile)) {
    case ikText:
      workers_.ExportText(s, languages);
      break;
    case ikTmx:
      workers_.ExportTmx(s, languages);
      break;
    default:
      task_.WriteLine(Format(SUnknownExportFile, {s.ExportFile}));
      break;
  }
}

void TBuilder::RunExchange(const TGsbuildSettings& s, const TChosenLanguages& languages) {
  TExchangeFiles files;
  files.SelfInstalling = SameTextIgnoringCase(FileExtOf(s.ExchangeFile), ".exe");
  if (files.SelfInstalling) {
    // The files a translator's installation gets besides the package.
    AddProgramFile(files.ProgramFiles, "Glossant.exe", 0);
    AddProgramFile(files.ProgramFiles, "Glossant.chm", 0);
    AddProgramFile(files.ProgramFiles, "Glossant.gsl", 0);
    if (s.IncludeManual) AddProgramFile(files.ProgramFiles, "Glossant.pdf", 1);
  }
  if (s.ApplicationFiles)
    for (const std::string& name : workers_.StorageTargetFiles()) AddTargetFile(files.ApplicationFiles, name);
  workers_.Exchange(s, languages, files);
}

void TBuilder::RunBuild(const TGsbuildSettings& s, const TChosenLanguages& languages) {
  if (s.Make) task_.WriteLine(LoadResString(SMakeNotSupported));
  if (s.LanguageCodes.empty()) {
    workers_.BuildAll(s);
  } else if (!languages.empty()) {
    for (int index : languages) workers_.BuildLanguage(s, index);
  } else {
    task_.WriteLine(LoadResString(SBuildLanguageMissing));
  }
}

int RunGsbuild(const std::vector<std::string>& params, IGsbuildWorkers& workers, TTask& task,
               std::ostream& out, const std::string& currentDir) {
  return RunGsbuild(params, workers, task, out, out, currentDir);
}

int RunGsbuild(const std::vector<std::string>& params, IGsbuildWorkers& workers, TTask& task,
               std::ostream& out, std::ostream& err, const std::string& currentDir) {
  try {
    TBuilder builder(workers, task, out, err, currentDir);
    return builder.Run(params);
  } catch (const ECancelException&) {
    return kGsbuildFailure;
  } catch (const Exception& e) {
    out.flush();
    err << WideToUtf8(e.Message()) << '\n';
  } catch (const std::exception& e) {
    out.flush();
    err << e.what() << '\n';
  }
  err.flush();
  return kGsbuildFailure;
}

}  // namespace gs
