// The debug log: a text file next to the program (gsbuild_debug.log) that
// any thread appends to through LogDebug without waiting for the disk. A
// writer thread drains the queue every interval; start, end and the writer's
// own failures are written directly. Each record is opened, appended and
// closed, so other processes can read the file at any time.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <condition_variable>

#include "platform/exception.h"

namespace gs {

using TLogClock = std::function<std::chrono::system_clock::time_point()>;

// A failed internal consistency check ("Assertion failure").
class EAssertionFailed : public Exception {
 public:
  using Exception::Exception;
};

struct TDebugLogSettings {
  std::string fileName;                       // empty: DefaultDebugLogFileName()
  int threshold = 3;                          // levels above are dropped
  std::uint64_t sizeLimit = 1043576;          // 0: never rotate
  std::chrono::milliseconds interval{100};    // writer thread's pause between passes
  int attempts = 10;                          // tries per record
  std::chrono::milliseconds retryPause{500};  // pause after a failed try
  // Called with the pause after each failed try but the last (with the try's
  // number); empty: the calling thread sleeps for the pause.
  std::function<void(int attempt, std::chrono::milliseconds pause)> retryWait;
  TLogClock clock;                            // empty: the system clock
  std::string version;                        // the program's version for the start-up block
};

// One queued message. Texts are UTF-8.
class TLogEvent {
 public:
  TLogEvent(std::string file, std::string text, int level, std::chrono::system_clock::time_point time);
  ~TLogEvent();
  TLogEvent(const TLogEvent&) = delete;
  TLogEvent& operator=(const TLogEvent&) = delete;

  // The record: time prefix, "[level] ", the text with its continuation lines
  // indented under the "[" (without the final CR LF).
  std::string AsText() const;

  const std::string& File() const { return file_; }
  const std::string& Text() const { return text_; }
  int Level() const { return level_; }
  std::chrono::system_clock::time_point Time() const { return time_; }

  static int LiveCount();

 private:
  std::string file_;
  std::string text_;
  int level_;
  std::chrono::system_clock::time_point time_;
};

// The writer thread with its first-in, first-out queue.
class TLogEventWriter {
 public:
  TLogEventWriter(std::string ownLogFile, std::uint64_t sizeLimit, std::chrono::milliseconds interval,
                  TLogClock clock);
  ~TLogEventWriter();  // terminates and waits: every queued event is written first

  void Add(const std::string& file, const std::string& text, int level);
  // Tells the thread to drain the queue without pausing and end, and waits for it.
  void TerminateAndWait();
  bool Terminated() const;
  std::size_t Pending() const;

  static int InstanceCount();

 private:
  void Execute();
  void WriteEvent(const TLogEvent& event);

  std::string ownLogFile_;
  std::uint64_t sizeLimit_;
  std::chrono::milliseconds interval_;
  TLogClock clock_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::unique_ptr<TLogEvent>> events_;
  bool terminated_ = false;
  std::thread thread_;
};

// Kept for the shape of the shutdown sequence: it has its own list, but
// nothing queues events to it and it is never started, so it owns no thread.
class TLogEventDispatcher {
 public:
  TLogEventDispatcher();
  ~TLogEventDispatcher();
  void Clear();
  static int InstanceCount();

 private:
  std::mutex lock_;
  std::deque<std::unique_ptr<TLogEvent>> events_;
};

// Start and shutdown of the log (each program's start-up and exit call these).
// Start writes "Application started" and the version block; Stop writes every
// queued event, then "Application end.".
void StartDebugLog(TDebugLogSettings settings = {});
void StopDebugLog();
bool DebugLogRunning();
std::string DebugLogFileName();

// Queues a UTF-8 text at a level; raises EAssertionFailed when the log is not
// running. Levels above the threshold leave no trace.
void LogDebug(const std::string& text, int level = 3);

// Writes one record directly; with time it gets the time prefix and indented
// continuation lines. Returns whether it was written.
bool LogWrite(const std::string& fileName, const std::string& text, bool withTime);
// Appends text and CR LF, retrying (10 times, 500 ms apart, unless the running
// log's settings say otherwise). False for an empty name or when every try failed.
bool AppendLogLine(const std::string& fileName, const std::string& text);
// Renames the file to its "_old" name (gsbuild_debug.log -> gsbuild_debug_old.log)
// once it is larger than limit; an earlier "_old" file is replaced.
void RotateLogFile(const std::string& fileName, std::uint64_t limit);
std::string OldLogFileName(const std::string& fileName);
// Size in bytes; 0 when missing or unreadable.
std::uint64_t LogFileSize(const std::string& fileName);
// The start-up block: file name, version, instance address and OS version.
std::string LogVersionInfo();

// The time prefix "yyyy-mm-dd hh:nn:ss.zzz: " of a moment, in local time.
std::string LogTimePrefix(std::chrono::system_clock::time_point time);

// The executable's name with its extension replaced by "_debug.log", in the
// user's state folder $XDG_STATE_HOME/glossant/ (default
// ~/.local/state/glossant/), which is made when missing.
std::string DefaultDebugLogFileName(const std::string& exePath);

}  // namespace gs
