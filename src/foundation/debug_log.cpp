/*
 * Appends time-stamped records to log files, either directly on the calling thread or through a
 * queue that one writer thread drains. LogDebug passes a message to the writer's Add, the thread
 * takes it up in Execute, and WriteEvent appends it and then rotates the file. StartDebugLog has
 * to run before LogDebug, and StopDebugLog drains the queue, checks the instance counters and
 * restores the default settings. The mutex in LogState is not recursive, so code that holds it
 * must not call LogDebug, LogVersionInfo or the other functions that lock it.
 */
#include "foundation/debug_log.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "foundation/file_strings.h"
#include "platform/folders.h"
#include "platform/os_release.h"

namespace gs {
namespace fs = std::filesystem;
namespace {

// Constructors raise these counters and destructors lower them; StopDebugLog reads them to find
// objects that outlived the shutdown.
std::atomic<int> gLiveEvents{0};
std::atomic<int> gWriters{0};
std::atomic<int> gDispatchers{0};

// Process-wide state of the running log. The clock and the retry settings
// have their own guard: the writer thread reads them while Stop holds the
// state lock and waits for it.
struct LogState {
  std::mutex mutex;
  TDebugLogSettings settings;
  std::unique_ptr<TLogEventWriter> writer;
  std::unique_ptr<TLogEventDispatcher> dispatcher;
  std::atomic<bool> shutdown{false};
};

LogState& TheLogState() {
  static LogState state;
  return state;
}

std::mutex& ClockMutex() {
  static std::mutex m;
  return m;
}
TLogClock& ClockRef() {
  static TLogClock clock;
  return clock;
}
// Defaults for records written while no log is running. StopDebugLog sets the same two values
// again, so change them in both places.
std::atomic<int> gAttempts{10};
std::atomic<long long> gRetryPauseMs{500};
using TRetryWait = std::function<void(int, std::chrono::milliseconds)>;
std::mutex& RetryWaitMutex() {
  static std::mutex m;
  return m;
}
TRetryWait& RetryWaitRef() {
  static TRetryWait wait;
  return wait;
}

// The callback is copied under the lock and called after it is released, so a long wait does not
// block StartDebugLog or StopDebugLog when they replace it.
void WaitBeforeRetry(int attempt) {
  const std::chrono::milliseconds pause(gRetryPauseMs.load());
  TRetryWait wait;
  {
    std::lock_guard<std::mutex> lock(RetryWaitMutex());
    wait = RetryWaitRef();
  }
  if (wait)
    wait(attempt, pause);
  else
    std::this_thread::sleep_for(pause);
}

// The clock runs with ClockMutex held, so a clock callback must not itself call Now or write a
// record with a time prefix.
std::chrono::system_clock::time_point Now() {
  std::lock_guard<std::mutex> lock(ClockMutex());
  auto& clock = ClockRef();
  return clock ? clock() : std::chrono::system_clock::now();
}

// Every line break of the text becomes CR LF followed by the indentation, so
// continuation lines start under the first character after the prefix.
std::string IndentLines(const std::string& text, std::size_t indent) {
  std::string out;
  out.reserve(text.size());
  const std::string breakText = "\r\n" + std::string(indent, ' ');
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      // CR LF counts as one break, while a lone CR or LF is a break by itself. With indent 2,
      // "a\r\nb" and "a\nb" both become "a\r\n  b".
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += breakText;
    } else {
      out += c;
    }
  }
  return out;
}

std::string ProgramPath() {
  std::error_code ec;
  auto p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

}  // namespace

// ---- TLogEvent ------------------------------------------------------------

TLogEvent::TLogEvent(std::string file, std::string text, int level,
                     std::chrono::system_clock::time_point time)
    : file_(std::move(file)), text_(std::move(text)), level_(level), time_(time) {
  ++gLiveEvents;
}

TLogEvent::~TLogEvent() { --gLiveEvents; }

int TLogEvent::LiveCount() { return gLiveEvents.load(); }

std::string TLogEvent::AsText() const {
  std::string prefix = LogTimePrefix(time_);
  return prefix + "[" + std::to_string(level_) + "] " + IndentLines(text_, prefix.size());
}

// ---- TLogEventWriter --------------------------------------------------------

TLogEventWriter::TLogEventWriter(std::string ownLogFile, std::uint64_t sizeLimit,
                                 std::chrono::milliseconds interval, TLogClock clock)
    : ownLogFile_(std::move(ownLogFile)),
      sizeLimit_(sizeLimit),
      interval_(interval),
      clock_(std::move(clock)) {
  // The thread starts in the body, when lock_, wake_ and events_ are already constructed, because
  // Execute uses them at once.
  ++gWriters;
  // Linux gives ordinary threads no lower priority worth asking for; the
  // writer sleeps most of the time anyway.
  thread_ = std::thread([this] { Execute(); });
}

TLogEventWriter::~TLogEventWriter() {
  TerminateAndWait();
  --gWriters;
}

bool TLogEventWriter::Terminated() const {
  std::lock_guard<std::mutex> lock(lock_);
  return terminated_;
}

std::size_t TLogEventWriter::Pending() const {
  std::lock_guard<std::mutex> lock(lock_);
  return events_.size();
}

void TLogEventWriter::Add(const std::string& file, const std::string& text, int level) {
  // The time is taken here, so a record shows when it was logged and not when the thread got round
  // to writing it.
  auto event = std::make_unique<TLogEvent>(file, text, level, clock_ ? clock_() : Now());
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (!terminated_ && !TheLogState().shutdown.load()) {
      events_.push_back(std::move(event));
      return;
    }
  }
  // Shutting down: nobody will drain the queue any more, write it now.
  WriteEvent(*event);
}

void TLogEventWriter::WriteEvent(const TLogEvent& event) {
  try {
    AppendLogLine(event.File(), event.AsText());
    // Rotation follows the append, so the record that takes the file over the limit still goes
    // into it before the rename; the next append creates a new file.
    RotateLogFile(event.File(), sizeLimit_);
  } catch (const std::exception& e) {
    LogWrite(ownLogFile_, std::string("Error writing to file: ") + e.what(), true);
  }
}

// Can be called repeatedly: StopDebugLog calls it and the destructor calls it again, when the
// thread is no longer joinable. The id check keeps the writer thread from joining itself.
void TLogEventWriter::TerminateAndWait() {
  {
    // Setting the flag under the lock keeps the thread from missing the wake-up between testing
    // its predicate and going to sleep.
    std::lock_guard<std::mutex> lock(lock_);
    terminated_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TLogEventWriter::Execute() {
  try {
    for (;;) {
      {
        // Add does not signal wake_, so a new event waits for the current interval to run out;
        // only termination cuts the pause short. The loop ends when the flag is set and the queue
        // is empty, never with events left.
        std::unique_lock<std::mutex> lock(lock_);
        if (terminated_ && events_.empty()) break;
        // Once told to terminate, queued events are drained without pausing.
        if (!terminated_) wake_.wait_for(lock, interval_, [this] { return terminated_; });
      }
      // One pass writes at most 101 events. With 250 queued, the passes write 101, 101 and 48,
      // with a pause between them unless termination was requested.
      for (int i = 0; i < 101; ++i) {
        const TLogEvent* first = nullptr;
        {
          std::lock_guard<std::mutex> lock(lock_);
          if (events_.empty()) break;
          // The pointer stays valid without the lock because only this thread removes events, and
          // Add's push_back does not move the event itself.
          first = events_.front().get();
        }
        // The file is written outside the lock: callers never wait for the disk.
        WriteEvent(*first);
        std::lock_guard<std::mutex> lock(lock_);
        events_.pop_front();
      }
    }
  } catch (const std::exception& e) {
    LogWrite(ownLogFile_, e.what(), true);
  }
}

int TLogEventWriter::InstanceCount() { return gWriters.load(); }

// ---- TLogEventDispatcher ----------------------------------------------------

TLogEventDispatcher::TLogEventDispatcher() { ++gDispatchers; }
TLogEventDispatcher::~TLogEventDispatcher() {
  Clear();
  --gDispatchers;
}
void TLogEventDispatcher::Clear() {
  std::lock_guard<std::mutex> lock(lock_);
  events_.clear();
}
int TLogEventDispatcher::InstanceCount() { return gDispatchers.load(); }

// ---- free functions ---------------------------------------------------------

std::string LogTimePrefix(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Division truncates towards zero, so a moment before 1970 needs a correction: -1 ms gives 0 s
  // and -1 ms, which becomes -1 s and 999 ms.
  const auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  long millis = static_cast<long>(ms % 1000);
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  std::tm tm{};
  localtime_r(&seconds, &tm);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03ld: ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return buffer;
}

bool AppendLogLine(const std::string& fileName, const std::string& text) {
  if (fileName.empty()) return false;
  // No pause follows the last try, so 10 tries 500 ms apart wait at most 9 times, 4.5 seconds in
  // all.
  const int attempts = gAttempts.load();
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    if (std::FILE* f = std::fopen(fileName.c_str(), "ab")) {
      // Output is buffered, so a full disk may show only at the flush or the close; both count
      // towards success. fclose stands first in its expression so that the file is closed even
      // after a failed write.
      bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() &&
                std::fwrite("\r\n", 1, 2, f) == 2 && std::fflush(f) == 0;
      ok = (std::fclose(f) == 0) && ok;
      if (ok) return true;
    }
    if (attempt < attempts) WaitBeforeRetry(attempt);
  }
  return false;
}

bool LogWrite(const std::string& fileName, const std::string& text, bool withTime) {
  if (!withTime) return AppendLogLine(fileName, text);
  std::string prefix = LogTimePrefix(Now());
  return AppendLogLine(fileName, prefix + IndentLines(text, prefix.size()));
}

std::string OldLogFileName(const std::string& fileName) {
  fs::path p(fileName);
  fs::path old = p.parent_path() / (p.stem().string() + "_old" + p.extension().string());
  return old.string();
}

std::uint64_t LogFileSize(const std::string& fileName) {
  // The error code overload keeps a missing file from throwing; the resulting 0 makes
  // RotateLogFile leave it alone.
  std::error_code ec;
  auto size = fs::file_size(fileName, ec);
  return ec ? 0 : static_cast<std::uint64_t>(size);
}

void RotateLogFile(const std::string& fileName, std::uint64_t limit) {
  // A file of exactly the limit stays; one byte more rotates it.
  if (limit == 0 || LogFileSize(fileName) <= limit) return;
  const std::string old = OldLogFileName(fileName);
  std::error_code ec;
  // Removing an "_old" file that does not exist sets no error, so the first rotation goes through.
  fs::remove(old, ec);
  if (ec) return;  // the file keeps growing; the next write tries again
  fs::rename(fileName, old, ec);
}

std::string LogVersionInfo() {
  try {
    std::string version;
    {
      // The lock covers only the copy of the version. StartDebugLog has to release the same mutex
      // before it calls this function.
      std::lock_guard<std::mutex> lock(TheLogState().mutex);
      version = TheLogState().settings.version;
    }
    Dl_info info{};
    std::uintptr_t base = 0;
    // Looking up this function's own address yields the load address of the module that contains
    // it. If the lookup fails, base stays 0 and prints as "00000000".
    if (dladdr(reinterpret_cast<void*>(&LogVersionInfo), &info) != 0)
      base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    char address[32];
    std::snprintf(address, sizeof address, "%08llX", static_cast<unsigned long long>(base));
    // Linux has no service packs: the second part of "%s %s" stays empty.
    const TOsRelease release = GetOsRelease();
    const std::string os = release.Name.empty() ? std::string() : release.Name + " " + release.Release;
    return "Filename: " + ProgramPath() + "\r\nversion: " + version + "\r\nInstance address: " + address +
           "\r\nOS version: " + os + " ";
  } catch (const std::exception& e) {
    return e.what();
  }
}

std::string DefaultDebugLogFileName(const std::string& exePath) {
  const std::string name = fs::path(exePath).stem().string() + "_debug.log";
  const std::string state = ProgramStateFolder();
  std::error_code ec;
  // A failure to create the folder is not raised here; opening the log file fails later instead.
  fs::create_directories(state, ec);
  return (fs::path(state) / name).string();
}

void StartDebugLog(TDebugLogSettings settings) {
  LogState& s = TheLogState();
  std::unique_lock<std::mutex> lock(s.mutex);
  // A second start while the log runs changes nothing, and its settings are ignored.
  if (s.writer) return;
  if (settings.fileName.empty()) settings.fileName = DefaultDebugLogFileName(ProgramPath());
  {
    // Clock and retry settings are installed before the first LogWrite below, which already uses
    // them.
    std::lock_guard<std::mutex> clockLock(ClockMutex());
    ClockRef() = settings.clock;
  }
  gAttempts = settings.attempts < 1 ? 1 : settings.attempts;
  gRetryPauseMs = settings.retryPause.count();
  {
    std::lock_guard<std::mutex> waitLock(RetryWaitMutex());
    RetryWaitRef() = settings.retryWait;
  }
  s.settings = settings;
  s.shutdown = false;
  const std::string file = settings.fileName;
  lock.unlock();

  LogWrite(file, "Application started", true);
  LogWrite(file, "Version: " + LogVersionInfo(), true);

  lock.lock();
  // The writer is created after both start records, and LogDebug raises until it exists, so no
  // queued event can precede them.
  s.dispatcher = std::make_unique<TLogEventDispatcher>();
  s.writer = std::make_unique<TLogEventWriter>(file, settings.sizeLimit, settings.interval, settings.clock);
}

bool DebugLogRunning() {
  std::lock_guard<std::mutex> lock(TheLogState().mutex);
  return TheLogState().writer != nullptr;
}

std::string DebugLogFileName() {
  std::lock_guard<std::mutex> lock(TheLogState().mutex);
  return TheLogState().settings.fileName;
}

void LogDebug(const std::string& text, int level) {
  LogState& s = TheLogState();
  // The lock is held through Add so that StopDebugLog cannot destroy the writer meanwhile. A
  // stopped log raises even for a level that would be dropped; with threshold 3, level 3 is queued
  // and level 4 is not.
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.writer) throw EAssertionFailed(SAssertionFailure);
  if (level <= s.settings.threshold) s.writer->Add(s.settings.fileName, text, level);
}

void StopDebugLog() {
  LogState& s = TheLogState();
  std::string file;
  {
    // Each step locks in its own block, because the LogDebug calls between them take the same
    // mutex.
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.writer) return;
    file = s.settings.fileName;
  }
  LogDebug("qrmlogUtils.finalization begin.", 3);
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.dispatcher->Clear();
  }
  LogDebug("FreeLogEvents", 3);
  LogDebug("Terminate", 3);
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.dispatcher.reset();
  }
  LogDebug("LogEventDispatcher", 3);

  // From here on every event is written at once, on the caller's thread.
  s.shutdown = true;
  TLogEventWriter* writer = nullptr;
  {
    // Only the pointer is fetched under the lock; the wait runs without it, so LogDebug on other
    // threads is not held up by the drain.
    std::lock_guard<std::mutex> lock(s.mutex);
    writer = s.writer.get();
  }
  writer->TerminateAndWait();  // writes every queued event first
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.writer.reset();
  }
  // The count makes sense only after the writer is gone, since its queue owns the events.
  if (int live = TLogEvent::LiveCount(); live != 0)
    LogWrite(file, "Warning not all TLogEvents freed. LogEventCount " + std::to_string(live), true);
  LogWrite(file, "Application end.", true);
  s.shutdown = false;
  {
    // Settings are reset after the last record, which still uses this run's clock and retry rules.
    std::lock_guard<std::mutex> clockLock(ClockMutex());
    ClockRef() = nullptr;
  }
  gAttempts = 10;
  gRetryPauseMs = 500;
  {
    std::lock_guard<std::mutex> waitLock(RetryWaitMutex());
    RetryWaitRef() = nullptr;
  }
  // The checks come last, so the state is already restored for another start when one of them
  // raises.
  if (TLogEventWriter::InstanceCount() != 0) throw EAssertionFailed(SLogEventWriterNotFreed);
  if (TLogEventDispatcher::InstanceCount() != 0) throw EAssertionFailed(SLogEventDispatcherNotFreed);
}

}  // namespace gs
