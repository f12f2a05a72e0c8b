// Waits on the event a test expects, not on a guess of how long it takes:
// a named pipe a started program writes into, and a file whose content the
// test waits for (woken by the file system's change notices). Each wait has a
// bound only as a guard against a hang; a passing test never reaches it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace gs::testing_tools {

constexpr std::chrono::milliseconds kEventGuard{30000};

// A named pipe at path (removed again by the destructor). A program that
// writes "> path" blocks until the test reads, and ReadAll returns what it
// wrote once it closes the pipe.
class TTestFifo {
 public:
  explicit TTestFifo(std::filesystem::path path) : path_(std::move(path)) {
    std::filesystem::remove(path_);
    ok_ = ::mkfifo(path_.c_str(), 0600) == 0;
  }
  ~TTestFifo() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  TTestFifo(const TTestFifo&) = delete;
  TTestFifo& operator=(const TTestFifo&) = delete;

  bool Ok() const { return ok_; }
  const std::filesystem::path& Path() const { return path_; }

  // Everything written from the writer's open to its close; nullopt when no
  // writer came and went within the guard.
  std::optional<std::string> ReadAll(std::chrono::milliseconds guard = kEventGuard) const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const auto end = std::chrono::steady_clock::now() + guard;
    std::string text;
    bool writerSeen = false;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      if (p.revents & (POLLIN | POLLHUP)) {
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
          writerSeen = true;
          text.append(buffer, static_cast<std::size_t>(n));
          continue;
        }
        // Before any writer a pipe reads as empty; after one, empty is the end.
        if (n == 0 && (writerSeen || (p.revents & POLLHUP))) {
          ::close(fd);
          return text;
        }
      }
    }
    ::close(fd);
    return std::nullopt;
  }

 private:
  std::filesystem::path path_;
  bool ok_ = false;
};

// Waits until done() holds, asking again each time something in the folder
// of file changes (the file created, written, closed or moved in). False when
// it still does not hold at the guard.
inline bool WaitForFileEvent(const std::filesystem::path& file, const std::function<bool()>& done,
                             std::chrono::milliseconds guard = kEventGuard) {
  const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0) return done();
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  ::inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
  const auto end = std::chrono::steady_clock::now() + guard;
  bool result = done();
  while (!result) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) > 0) {
      char buffer[4096];
      while (::read(fd, buffer, sizeof buffer) > 0) {
      }
    }
    result = done();
  }
  ::close(fd);
  return result;
}

// Waits until DONE holds, looking again every few milliseconds (for state a
// test cannot be told of, such as a background thread finishing its work);
// false when it still does not hold at the guard.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds guard = kEventGuard) {
  const auto end = std::chrono::steady_clock::now() + guard;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    ::usleep(2000);
  }
  return true;
}

}  // namespace gs::testing_tools
