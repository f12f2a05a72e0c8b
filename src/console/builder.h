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
#include "project/document/task.h"

namespace gs {

// Exit codes: success only when the run did what it was asked.
constexpr int kGsbuildSuccess = 0;
constexpr int kGsbuildFailure = 1;

class TBuilder {
 public:
  // Everything is written to Out; the task's console echo goes there too.
  // Errors go to Err as well: the task's error lines as each run of the
  // task ends, and the builder's own. Relative file names are taken against
  // CurrentDir.
  TBuilder(IGsbuildWorkers& workers, TTask& task, std::ostream& out, std::ostream& err, std::string currentDir);
  TBuilder(IGsbuildWorkers& workers, TTask& task, std::ostream& out, std::string currentDir)
      : TBuilder(workers, task, out, out, std::move(currentDir)) {}
  ~TBuilder();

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
  // The same as an error: one line on Err.
  void WriteErrorFmt(const ResourceString& format, std::initializer_list<FormatArg> args);
  // Error lines the task logged and Err has not had yet go there now.
  void ForwardErrors();

 private:
  int RunCommands(const TGsbuildSettings& settings);
  void ChooseLanguages(const TGsbuildSettings& settings, TChosenLanguages& languages);
  void RunTranslate(const TGsbuildSettings& settings, const TChosenLanguages& languages);
  void RunExport(const TGsbuildSettings& settings, const TChosenLanguages& languages);
  void RunExchange(const TGsbuildSettings& settings, const TChosenLanguages& languages);
  void RunBuild(const TGsbuildSettings& settings, const TChosenLanguages& languages);
  // Ends a step line the task left open, so what follows starts a line.
  void EndPendingLine();

  // Sees each run of the task end (and its log cleared) to pass its error
  // lines on.
  class TErrorForwarder : public ITaskPage, public ITaskView {
   public:
    explicit TErrorForwarder(TBuilder& builder) : builder_(builder) {}
    void ShowLogSheet() override {}
    ITaskView* GetLogView() override { return this; }
    void SetTask(TTask*) override {}
    void TaskStarted() override {}
    void TaskFinished() override;
    void ScrollToEnd() override {}
    void UpdateScrollBars() override;
    void Repaint() override {}

   private:
    TBuilder& builder_;
  };

  IGsbuildWorkers& workers_;
  TTask& task_;
  std::ostream& out_;
  std::ostream& err_;
  std::string currentDir_;
  THelpPages help_;
  TErrorForwarder forwarder_{*this};
  int forwardedLines_ = 0;  // lines of the task's log already looked at
  int errorsSeen_ = 0;      // errors counted by the task's finished runs and lines forwarded
};

// A bare name lies in the installation root (the parent of the program's
// folder). The name is added to the list when that file exists; a missing
// one is left out without a message.
void AddProgramFile(std::vector<std::pair<std::string, int>>& list, const std::string& name, int flag);
void AddTargetFile(std::vector<std::string>& list, const std::string& name);

// The program block: runs a builder and turns an exception into its message
// on one line of Err (a cancel prints nothing). The exit code: 0 only after
// success or a help page that was asked for.
int RunGsbuild(const std::vector<std::string>& params, IGsbuildWorkers& workers, TTask& task,
               std::ostream& out, const std::string& currentDir);
// The same with errors on Err as well (gsbuild passes standard error).
int RunGsbuild(const std::vector<std::string>& params, IGsbuildWorkers& workers, TTask& task,
               std::ostream& out, std::ostream& err, const std::string& currentDir);

}  // namespace gs
