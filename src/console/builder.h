// The front end of gsbuild: the scan of the command line, the checks before
// the run, the banner and help pages, and the runner that carries out the
// commands in their fixed order (add, scan, remove, translate, import,
// export, exchange, build), then saves a changed project.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

#include "console/command_line.h"
#include "console/gsbuild_workers.h"
#include "console/help_pages.h"
#include "platform/format.h"

namespace gs {

class TTask;

// Exit codes: success only when the run did what it was asked.
constexpr int kGsbuildSuccess = 0;
constexpr int kGsbuildFailure = 1;

class TBuilder {
 public:
  // Everything is written to Out; the task's console echo goes there too.
  // Relative file names are taken against CurrentDir.
  TBuilder(IGsbuildWorkers& workers, TTask& task, std::ostream& out, std::string currentDir);

  // Scans the parameters (without the program name), checks them and runs.
  // Returns the exit code of a run that ended without an exception: 0 after
  // a help page asked for or a run without errors; 1 for an unknown option,
  // a missing project or import file, or a run whose task counted errors.
  // Exceptions leave it; the document has been released by then.
  int Run(const std::vector<std::string>& params);

  void ShowBanner() { help_.ShowBanner(); }
  void ShowHelp(std::uint8_t commands) { help_.ShowHelp(commands); }
  // Format of the arguments as one line on Out.
  void WriteFmt(const ResourceString& format, std::initializer_list<FormatArg> args);

 private:
  int RunCommands(const TGsbuildSettings& settings);
  void ChooseLanguages(const TGsbuildSettings& settings, TChosenLanguages& languages);
  void RunTranslate(const TGsbuildSettings& settings);
  void RunExport(const TGsbuildSettings& settings, const TChosenLanguages& languages);
  void RunExchange(const TGsbuildSettings& settings, const TChosenLanguages& languages);
  void RunBuild(const TGsbuildSettings& settings, const TChosenLanguages& languages);
  // Ends a step line the task left open, so what follows starts a line.
  void EndPendingLine();

  IGsbuildWorkers& workers_;
  TTask& task_;
  std::ostream& out_;
  std::string currentDir_;
  THelpPages help_;
};

// A bare name lies in the installation root (the parent of the program's
// folder). The name is added to the list when that file exists; a missing
// one is left out without a message.
void AddProgramFile(std::vector<std::pair<std::string, int>>& list, const std::string& name, int flag);
void AddTargetFile(std::vector<std::string>& list, const std::string& name);

// The program block: runs a builder and turns an exception into its message
// on one line of Out (a cancel prints nothing). The exit code: 0 only after
// success or a help page that was asked for.
int RunGsbuild(const std::vector<std::string>& params, IGsbuildWorkers& workers, TTask& task,
               std::ostream& out, const std::string& currentDir);

}  // namespace gs
