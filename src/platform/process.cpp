#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace gs {
namespace {

// Owns a posix_spawn_file_actions_t for the duration of one start.
struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

struct SpawnAttributes {
  posix_spawnattr_t attr;
  SpawnAttributes() { posix_spawnattr_init(&attr); }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr); }
};

void CloseFd(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

// Reads both pipes until both report end of file. Reading them together
// keeps the child from blocking on a full pipe while we wait on the other.
void DrainPipes(int& outFd, int& errFd, std::string& out, std::string& err) {
  char buffer[65536];
  while (outFd >= 0 || errFd >= 0) {
    pollfd fds[2];
    nfds_t n = 0;
    int* owners[2];
    std::string* sinks[2];
    if (outFd >= 0) {
      fds[n] = {outFd, POLLIN, 0};
      owners[n] = &outFd;
      sinks[n] = &out;
      ++n;
    }
    if (errFd >= 0) {
      fds[n] = {errFd, POLLIN, 0};
      owners[n] = &errFd;
      sinks[n] = &err;
      ++n;
    }
    int ready = ::poll(fds, n, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (nfds_t i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        CloseFd(*owners[i]);
      }
    }
  }
  CloseFd(outFd);
  CloseFd(errFd);
}

int WaitForExit(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

TProcessResult ExecuteProcess(const std::string& exe, const std::vector<std::string>& params,
                              const std::string& dir, TRunProcessFlags flags, bool capture) {
  TProcessResult result;
  const bool wait = (flags & rpWait) != 0;
  // Capturing needs someone to read the pipes; without waiting nobody would.
  capture = capture && wait;

  std::vector<char*> argv;
  argv.reserve(params.size() + 2);
  argv.push_back(const_cast<char*>(exe.c_str()));
  for (const auto& p : params) argv.push_back(const_cast<char*>(p.c_str()));
  argv.push_back(nullptr);

  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  if (capture) {
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
      result.startError = errno;
      CloseFd(outPipe[0]);
      CloseFd(outPipe[1]);
      return result;
    }
  }

  FileActions actions;
  SpawnAttributes attributes;
  if (capture) {
    posix_spawn_file_actions_adddup2(&actions.actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions.actions, errPipe[1], STDERR_FILENO);
  }
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions.actions, dir.c_str());
  if (flags & rpDetached) posix_spawnattr_setflags(&attributes.attr, POSIX_SPAWN_SETSID);

  pid_t pid = 0;
  const bool searchPath = exe.find('/') == std::string::npos;
  int rc = searchPath
               ? ::posix_spawnp(&pid, exe.c_str(), &actions.actions, &attributes.attr, argv.data(), environ)
               : ::posix_spawn(&pid, exe.c_str(), &actions.actions, &attributes.attr, argv.data(), environ);
  CloseFd(outPipe[1]);
  CloseFd(errPipe[1]);
  if (rc != 0) {
    CloseFd(outPipe[0]);
    CloseFd(errPipe[0]);
    result.startError = rc;
    return result;
  }
  result.started = true;

  result.pid = static_cast<int>(pid);
  if (!wait) {
    auto running = std::make_shared<std::atomic<bool>>(true);
    result.running = running;
    std::thread([pid, running] {
      WaitForExit(pid);
      running->store(false);
    }).detach();
    return result;
  }
  if (capture) DrainPipes(outPipe[0], errPipe[0], result.standardOutput, result.standardError);
  result.exitCode = WaitForExit(pid);
  return result;
}

int RunProcess(std::string& output, bool capture, const std::string& exe,
               const std::vector<std::string>& params, const std::string& dir,
               TRunProcessFlags flags) {
  TProcessResult r = ExecuteProcess(exe, params, dir, flags, capture);
  if (!r.started) return r.startError;
  if (capture) output = !r.standardError.empty() ? r.standardError : r.standardOutput;
  return r.exitCode;
}

int RunProgram(const std::string& exe, const std::vector<std::string>& params,
               const std::string& dir, TRunProcessFlags flags) {
  std::string ignored;
  return RunProcess(ignored, false, exe, params, dir, flags);
}

int RunProgramCaptured(std::string& output, const std::string& exe,
                       const std::vector<std::string>& params, const std::string& dir,
                       TRunProcessFlags flags) {
  return RunProcess(output, true, exe, params, dir, flags);
}

bool CreateInheritablePipe(int& read, int& write, int& inheritableWrite) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  int dup = ::fcntl(fds[1], F_DUPFD, 0);  // F_DUPFD leaves close-on-exec off
  ::close(fds[1]);
  if (dup < 0) {
    ::close(fds[0]);
    return false;
  }
  read = fds[0];
  write = dup;
  inheritableWrite = dup;
  return true;
}

void CloseHandleVar(int& handle) { CloseFd(handle); }

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace gs
