// The front end of gsbuild: the scan of the command line, the checks before
// the run, the banner and help pages, and the runner that carries out the
// commands in their fixed order (add, scan, remove, translate, import,
// export, exchange, build), then saves a changed project.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <streambuf>
#include <string_view>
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
  // Everything is written to Out; the task's console echo goes there too,
  // except its error lines: those, and the builder's own errors, go to Err,
  // each once. Relative file names are taken against CurrentDir.
  TBuilder(IGsbuildWorkers& workers, TTask& task, std::ostream& out, std::ostream& err, std::string currentDir);
  TBuilder(IGsbuildWorkers& workers, TTask& task, std::ostream& out, std::string currentDir)
      : TBuilder(workers, task, out, out, std::move(currentDir)) {}
  ~TBuilder();

  // Scans the parameters (without the program name), checks them and runs.
  // Returns the exit code of a run that ended without an exception: 0 after
  // help or the version asked for, or a run without errors; 1 for an
  // unknown option or command, a missing project or import file, an export
  // file of a kind gsbuild does not write, or a run whose task counted
  // errors. Exceptions leave it; the document has been released by then.
  int Run(const std::vector<std::string>& params);

  void ShowBanner() { help_.ShowBanner(); }
  void ShowHelp(std::uint8_t commands) { help_.ShowHelp(commands); }
  // Format of the arguments as one line on Out.
  void WriteFmt(const ResourceString& format, std::initializer_list<FormatArg> args);
  // The same as an error: one line on Err.
  void WriteErrorFmt(const ResourceString& format, std::initializer_list<FormatArg> args);

 private:
  int RunCommands(const TGsbuildSettings& settings);
  void ChooseLanguages(const TGsbuildSettings& settings, TChosenLanguages& languages);
  // Add and import take every file a pattern with '*' or '?' matches; a
  // pattern that matches none is an error.
  std::vector<std::string> FilesOf(const std::string& name);
  void RunTranslate(const TGsbuildSettings& settings, const TChosenLanguages& languages);
  void RunExport(const TGsbuildSettings& settings, const TChosenLanguages& languages);
  void RunExchange(const TGsbuildSettings& settings, const TChosenLanguages& languages);
  void RunBuild(const TGsbuildSettings& settings, const TChosenLanguages& languages);
  // Ends a step line the task left open, so what follows starts a line.
  void EndPendingLine();

  // Receives the task's console echo piece by piece and asks the task of
  // which kind the line being written is: an error line goes to Err as one
  // line when it ends, every other piece to Out (nothing in quiet mode).
  class TConsoleEcho : public std::streambuf {
   public:
    explicit TConsoleEcho(TBuilder& builder) : builder_(builder) {}
    void Start(bool quiet);
    // Error lines passed on since Start.
    int ErrorLines() const { return errorLines_; }

   protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int_type overflow(int_type c) override;

   private:
    void Piece(std::string_view text);
    void EndLine();
    TBuilder& builder_;
    bool quiet_ = false;
    // A terminal shows a line's pieces as they come; a pipe or a file gets
    // whole lines, one write each rather than one a piece.
    bool flushPieces_ = false;
    bool shown_ = false;  // the line has text on Out
    std::string error_;   // the error part of the line
    int errorLines_ = 0;
  };

  IGsbuildWorkers& workers_;
  TTask& task_;
  std::ostream& out_;
  std::ostream& err_;
  std::string currentDir_;
  THelpPages help_;
  TConsoleEcho echoBuffer_{*this};
  std::ostream echo_{&echoBuffer_};
};

// One line of an error for the console: the line breaks of a message become
// blanks (after a full stop or like) or ": ", and a leading exception class
// name ("EFormatError: ", "Exception: ") becomes "Error: ".
std::string ConsoleErrorLine(std::string_view message);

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
