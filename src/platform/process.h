// Starting outside programs: an argument vector handed straight to the
// program (never a shell, never a command line glued together from project
// values), standard output and error drained while the child runs, the exit
// status from waitpid.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace gs {

// Bits of the Flags argument of RunProcess.
enum : unsigned {
  rpWait = 1,      // wait for the program to end and return its exit code
  rpHidden = 2,    // start with a hidden window: no meaning without windows, ignored
  rpDetached = 4,  // detach from our terminal: the child gets a session of its own
};
using TRunProcessFlags = unsigned;

struct TProcessResult {
  bool started = false;
  int startError = 0;   // errno of a failed start
  int exitCode = 0;     // exit status; 128 + signal number for a killed child
  std::string standardOutput;
  std::string standardError;
  // A child started without waiting: its process id, and a flag that stays
  // true until its exit has been collected (so a later process that gets the
  // same id is never taken for it).
  int pid = 0;
  std::shared_ptr<const std::atomic<bool>> running;
};

// Runs Exe with Params as its arguments (argv[1..]). Exe without a '/' is
// looked up on PATH. Dir, when not empty, is the child's current folder.
// With capture (and rpWait) both output streams are read while the child
// runs, so a child writing more than a pipe holds never blocks. Without
// rpWait the call returns once the child started; the child is reaped in the
// background so it leaves no zombie.
TProcessResult ExecuteProcess(const std::string& exe, const std::vector<std::string>& params,
                              const std::string& dir, TRunProcessFlags flags, bool capture);

// The exit code (0 when not waiting), or the errno of a failed start. With
// capture, Output is what the program wrote to standard error when it wrote
// anything there, else what it wrote to standard output.
int RunProcess(std::string& output, bool capture, const std::string& exe,
               const std::vector<std::string>& params, const std::string& dir,
               TRunProcessFlags flags);
int RunProgram(const std::string& exe, const std::vector<std::string>& params,
               const std::string& dir, TRunProcessFlags flags);
int RunProgramCaptured(std::string& output, const std::string& exe,
                       const std::vector<std::string>& params, const std::string& dir,
                       TRunProcessFlags flags);

// A pipe whose read end is closed on exec and whose write end is an
// inheritable duplicate (Write and InheritableWrite then name that one
// descriptor). False when a step fails; nothing stays open then.
bool CreateInheritablePipe(int& read, int& write, int& inheritableWrite);

// Closes a descriptor when it is set (>= 0) and clears the variable.
void CloseHandleVar(int& handle);

// Whether the program's standard output is a terminal someone watches, not
// a pipe or a file.
bool StandardOutputIsTerminal();

}  // namespace gs
