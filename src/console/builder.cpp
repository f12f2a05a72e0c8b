/*
 * Carries one gsbuild command line from its parameters to an exit code. Run scans and checks the
 * parameters and settles help, version and refusals before it calls a worker. RunCommands then
 * points the task's console stream at the builder's own stream buffer, loads the project, takes
 * the requested steps in a fixed order, saves a modified project and releases it. That buffer
 * sorts the echoed text into ordinary output and error lines and counts the latter; this count and
 * the task's own decide the exit code of a completed run. RunGsbuild wraps it all and turns the
 * exceptions it catches into a failure code.
 */
#include "console/builder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <ostream>

#include "console/console_strings.h"
#include "foundation/char_utils.h"
#include "foundation/file_utils.h"
#include "foundation/program_folders.h"
#include "platform/exception.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "project/document/task.h"

namespace gs {

namespace {

// The error_code overload reports a failed lookup as false instead of throwing. A directory is not
// a regular file and gives false too.
bool IsExistingFile(const std::string& name) {
  std::error_code ec;
  return !name.empty() && std::filesystem::is_regular_file(name, ec);
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  // Equal lengths are settled first, so the loop may index b with a's positions.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowCaseChar(a[i]) != LowCaseChar(b[i])) return false;
  return true;
}

// Only '/' marks a name as having a folder: "Glossant.chm" is looked up in the root,
// "docs/Glossant.chm" is used as it stands.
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

// The members are destroyed after this body, so echo_ still exists while the task is moved off it;
// without this the task would keep a pointer to a dead stream.
TBuilder::~TBuilder() {
  // The task outlives the builder: its echo goes back to Out.
  task_.SetConsoleStream(&out_);
}

void TBuilder::WriteFmt(const ResourceString& format, std::initializer_list<FormatArg> args) {
  help_.WriteLine(Format(format, args));
}

// Out is flushed first so that, where both streams end up on the same terminal, the error appears
// after the text that came before it.
void TBuilder::WriteErrorFmt(const ResourceString& format, std::initializer_list<FormatArg> args) {
  out_.flush();
  err_ << ConsoleErrorLine(WideToUtf8(Format(format, args))) << '\n';
  err_.flush();
}

// --- the task's echo ------------------------------------------------------------

void TBuilder::TConsoleEcho::Start(bool quiet) {
  // Resets the state of the line and the error count, so ErrorLines speaks of the current run
  // alone. Pieces are flushed one by one only if Out is std::cout itself and standard output is a
  // terminal.
  quiet_ = quiet;
  flushPieces_ = &builder_.out_ == &std::cout && StandardOutputIsTerminal();
  shown_ = false;
  error_.clear();
  errorLines_ = 0;
}

// No put area is ever set, so text written to echo_ arrives here or in overflow at once. The full
// count is returned in every case, because a smaller one would put the stream into a failed state.
std::streamsize TBuilder::TConsoleEcho::xsputn(const char* text, std::streamsize count) {
  Piece(std::string_view(text, static_cast<std::size_t>(count)));
  return count;
}

TBuilder::TConsoleEcho::int_type TBuilder::TConsoleEcho::overflow(int_type c) {
  // An eof argument carries no character; not_eof reports success without writing anything.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char one = traits_type::to_char_type(c);
  Piece(std::string_view(&one, 1));
  return c;
}

void TBuilder::TConsoleEcho::Piece(std::string_view text) {
  // The task echoes a line's pieces as they are written and a line break
  // alone when the line ends; a piece is of the kind of the line it is in.
  bool ended = false;
  // Splits the text at its line breaks. "ab\ncd" shows "ab", ends the line, then shows "cd" and
  // leaves that line open for the next call. The break on npos comes before remove_prefix, so brk
  // + 1 cannot wrap round.
  for (std::size_t brk; !text.empty(); text.remove_prefix(brk + 1)) {
    brk = text.find('\n');
    const std::string_view part = text.substr(0, brk);
    if (!part.empty()) {
      // The kind is read from the task's last line, so the task must have entered the line before
      // it echoes the text. With no lines yet, the text counts as ordinary.
      const int count = builder_.task_.GetLineCount();
      if (count > 0 && builder_.task_.GetLineKind(count - 1) == lkError) {
        // Error text is held back until the line ends, so that Err gets it as one piece; this
        // happens in quiet mode too.
        error_.append(part);
      } else if (!quiet_) {
        builder_.out_ << part;
        shown_ = true;
      }
    }
    if (brk == std::string_view::npos) break;
    EndLine();
    ended = true;
  }
  if (!quiet_ && (ended || flushPieces_)) builder_.out_.flush();
}

// Uses what was gathered for the line rather than asking the task again. A line with both ordinary
// and error text ends on Out and then goes to Err with its error part; in quiet mode Out gets no
// line break.
void TBuilder::TConsoleEcho::EndLine() {
  // A line of an error alone leaves nothing on Out; an empty line stays.
  if (shown_ || (error_.empty() && !quiet_)) builder_.out_ << '\n';
  shown_ = false;
  if (error_.empty()) return;
  builder_.out_.flush();
  builder_.err_ << ConsoleErrorLine(error_) << '\n';
  builder_.err_.flush();
  error_.clear();
  ++errorLines_;
}

// --- the run ------------------------------------------------------------------------

int TBuilder::Run(const std::vector<std::string>& params) {
  TGsbuildSettings settings;
  const TScanResult scan = ScanCommandLine(params, currentDir_, settings);
  if (!scan.Complete) {
    if (scan.VersionAsked) {
      ShowBanner();
      return kGsbuildSuccess;
    }
    if (scan.UnknownCommand) {
      WriteErrorFmt(SUnknownCommand, {scan.StoppedAt, scan.Suggestion});
      return kGsbuildFailure;
    }
    if (scan.UnknownOption) {
      if (scan.Suggestion.empty())
        WriteErrorFmt(SUnknownOption, {scan.StoppedAt});
      else
        WriteErrorFmt(SUnknownOptionNear, {scan.StoppedAt, scan.Suggestion});
      return kGsbuildFailure;
    }
    ShowHelp(settings.Commands);
    return kGsbuildSuccess;
  }
  if (settings.ProjectFile.empty()) {
    ShowHelp(settings.Commands);
    return kGsbuildSuccess;
  }
  // The extension is added before the path is made absolute and tested: "demo" with the current
  // folder "/work" is looked for as "demo.gpr" in "/work".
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
    // A pattern cannot be tested as a file name, so it passes here; FilesOf reports it during the
    // run if nothing matches.
    if (settings.ImportFile.find_first_of("*?") == std::string::npos && !IsExistingFile(settings.ImportFile)) {
      WriteErrorFmt(SImportFileNotFound, {settings.ImportFile});
      return kGsbuildFailure;
    }
  }
  if (settings.HasCommand(gcExport)) {
    if (settings.ExportFile.empty()) {
      ShowHelp(gcExport);
      return kGsbuildSuccess;
    }
    // Nothing is opened for a file that would not be written as its name says.
    if (ExportKindOf(settings.ExportFile) < 0) {
      WriteErrorFmt(SUnknownExportFile, {settings.ExportFile});
      return kGsbuildFailure;
    }
  }
  if (settings.HasCommand(gcExchange) && settings.ExchangeFile.empty()) {
    ShowHelp(gcExchange);
    return kGsbuildSuccess;
  }
  // The default is set only after the help pages above, which are chosen by the commands as the
  // user gave them.
  if (settings.Commands == 0) settings.Commands = gcBuild;
  if (!settings.Quiet) ShowBanner();
  return RunCommands(settings);
}

// An empty last line means the output already stands at a line start, and a further break would
// leave a blank line.
void TBuilder::EndPendingLine() {
  const int count = task_.GetLineCount();
  if (count > 0 && !task_.GetLine(count - 1).empty()) task_.NewLine();
}

// With no match the empty list makes the caller's loop do nothing, and the run goes on to its next
// step.
std::vector<std::string> TBuilder::FilesOf(const std::string& name) {
  std::vector<std::string> files = ExpandFilePattern(name);
  if (files.empty()) task_.Error(Format(SNoFileMatches, {name}));
  return files;
}

int TBuilder::RunCommands(const TGsbuildSettings& s) {
  // The echo is always on: in quiet mode it still carries the errors.
  task_.SetConsoleStream(&echo_);
  task_.SetConsoleEcho(true);
  echoBuffer_.Start(s.Quiet);
  // The task may bring errors from earlier work, so only a rise above this number counts against
  // the run.
  const int errorsBefore = task_.GetErrors();
  TChosenLanguages languages;
  // The order matters: the pending line must end while the task still writes to echo_, because
  // that line break is what sends held error text to Err.
  auto finish = [&] {
    EndPendingLine();
    task_.SetConsoleStream(&out_);
  };
  try {
    task_.Write(LoadResString(SOpeningProject));
    workers_.Load(s);
    task_.Ok();

    ChooseLanguages(s, languages);
    // Taken after ChooseLanguages, so an unknown language code does not pass for a failed add. An
    // error may raise both counters, but only growth is compared.
    const int errorsBeforeAdd = task_.GetErrors() + echoBuffer_.ErrorLines();
    if (s.HasCommand(gcAdd)) {
      // The workers take one file at a time through the settings, so a copy carries each matched
      // name while s stays unchanged.
      TGsbuildSettings each = s;
      for (const std::string& file : FilesOf(s.AddFile)) {
        each.AddFile = file;
        workers_.Add(each);
      }
    }
    if (s.HasCommand(gcAdd | gcScan | gcRemove)) {
      if (s.SmartScan) task_.WriteLine(LoadResString(SSmartScanNotSupported));
      workers_.Scan(s);
    }
    // A file that was added but could not be read must not stay in the
    // project as an empty target: nothing of this run is saved then.
    if (s.HasCommand(gcAdd) && task_.GetErrors() + echoBuffer_.ErrorLines() > errorsBeforeAdd) {
      task_.Error(LoadResString(SAddFailedNotSaved));
      finish();
      workers_.Release();
      return kGsbuildFailure;
    }
    if (s.HasCommand(gcRemove)) {
      task_.Write(LoadResString(SRemovingUnused));
      workers_.RemoveUnused(s);
      task_.Ok();
    }
    if (s.HasCommand(gcTranslate)) RunTranslate(s, languages);
    if (s.HasCommand(gcImport)) {
      TGsbuildSettings each = s;
      for (const std::string& file : FilesOf(s.ImportFile)) {
        each.ImportFile = file;
        workers_.Import(each, languages);
      }
    }
    if (s.HasCommand(gcExport)) RunExport(s, languages);
    if (s.HasCommand(gcExchange)) RunExchange(s, languages);
    if (s.HasCommand(gcBuild)) RunBuild(s, languages);
    // Saving comes last, so an exception in an earlier step skips it. Errors that are merely
    // reported do not, apart from the add check above.
    if (workers_.IsModified()) {
      task_.Write(LoadResString(SSavingProject));
      workers_.Save();
      task_.Ok();
    }
  } catch (...) {
    finish();
    try {
      workers_.Release();
    } catch (...) {
      // The first failure is the one to report.
    }
    // The inner handler has ended by now, so this rethrows the failure that stopped the run, not
    // one from Release.
    throw;
  }
  finish();
  workers_.Release();
  return task_.GetErrors() > errorsBefore || echoBuffer_.ErrorLines() > 0 ? kGsbuildFailure : kGsbuildSuccess;
}

// Keeps the order given and drops repeats: "de;fi;de" yields two indexes when the project has
// both. If no code is known the list stays empty while LanguageCodes does not, which is how
// RunTranslate and RunBuild tell "none found" from "none asked for".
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
    // A missing memory or machine translator is told with a plain line rather than through Error,
    // and the step still closes with Ok.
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
  // Run has already refused names with a negative kind; the default branch catches kinds that have
  // no export here.
  switch (ExportKindOf(s.ExportFile)) {
    case ikText:
      workers_.ExportText(s, languages);
      break;
    case ikTmx:
      workers_.ExportTmx(s, languages);
      break;
    default:
      task_.Error(Format(SUnknownExportFile, {s.ExportFile}));
      break;
  }
}

void TBuilder::RunExchange(const TGsbuildSettings& s, const TChosenLanguages& languages) {
  TExchangeFiles files;
  // A self-installing package is a program: named .exe, or without an
  // extension as this system's programs are.
  const std::string ext = FileExtOf(s.ExchangeFile);
  // "pack.EXE" and "pack" count as self-installing, "pack.zip" does not.
  files.SelfInstalling = SameTextIgnoringCase(ext, ".exe") || ext.empty();
  if (files.SelfInstalling) {
    // The files a translator's installation gets besides the package.
    AddProgramFile(files.ProgramFiles, "glossant", 0);
    AddProgramFile(files.ProgramFiles, "Glossant.exe", 0);
    AddProgramFile(files.ProgramFiles, "Glossant.chm", 0);
    AddProgramFile(files.ProgramFiles, "Glossant.gsl", 0);
    if (s.IncludeManual) AddProgramFile(files.ProgramFiles, "Glossant.pdf", 1);
  }
  // Independent of the package kind: a plain package gets the application files too. Names whose
  // file does not exist are dropped by AddTargetFile.
  if (s.ApplicationFiles)
    for (const std::string& name : workers_.StorageTargetFiles()) AddTargetFile(files.ApplicationFiles, name);
  workers_.Exchange(s, languages, files);
}

void TBuilder::RunBuild(const TGsbuildSettings& s, const TChosenLanguages& languages) {
  if (s.Make) task_.WriteLine(LoadResString(SMakeNotSupported));
  // Three cases: no codes build everything, known codes build just those languages in the order
  // given, and codes of which none is known build nothing.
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
  // The builder lives inside the try block, so its destructor has given the task back its Out
  // stream before a handler prints. The cancel handler stands first, so no more general one can
  // print a message for it.
  try {
    TBuilder builder(workers, task, out, err, currentDir);
    return builder.Run(params);
  } catch (const ECancelException&) {
    return kGsbuildFailure;
  } catch (const Exception& e) {
    out.flush();
    err << ConsoleErrorLine(WideToUtf8(e.Message())) << '\n';
  } catch (const std::exception& e) {
    out.flush();
    err << ConsoleErrorLine(e.what()) << '\n';
  }
  err.flush();
  return kGsbuildFailure;
}

std::string ConsoleErrorLine(std::string_view message) {
  std::string line;
  line.reserve(message.size());
  for (std::size_t i = 0; i < message.size(); ++i) {
    const char c = message[i];
    // A run of CR and LF characters counts as one break, and blanks in front of it are removed
    // before the parts are joined.
    if (c != '\r' && c != '\n') {
      line.push_back(c);
      continue;
    }
    while (i + 1 < message.size() && (message[i + 1] == '\r' || message[i + 1] == '\n')) ++i;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty() || i + 1 >= message.size()) continue;
    const char last = line.back();
    line += last == '.' || last == '!' || last == '?' || last == ':' ? " " : ": ";
  }
  // A class name in front of the message says nothing to the user.
  const std::size_t colon = line.find(": ");
  // At least two characters must stand before the colon, because the test below reads name[1].
  if (colon != std::string::npos && colon > 1) {
    const std::string_view name(line.data(), colon);
    bool identifier = true;
    // Colons are allowed for names with a namespace: "std::runtime_error: boom" becomes "Error:
    // boom". A blank rules the prefix out, so "File not found: a.txt" stays as it is.
    for (char c : name) identifier = identifier && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':');
    // Ours (EFormatError, XMLException, Exception) and the standard
    // library's, which come with their namespace (std::runtime_error).
    const bool exceptionClass =
        name.find("::") != std::string_view::npos || name.ends_with("Exception") ||
        (name[0] == 'E' && std::isupper(static_cast<unsigned char>(name[1])) && name.find('_') == std::string_view::npos);
    if (identifier && exceptionClass) line = "Error: " + line.substr(colon + 2);
  }
  return line;
}

}  // namespace gs
