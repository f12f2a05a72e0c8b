/*
 * Exercises the debug log from the text of one record up to the writer thread, file rotation,
 * retries and the default file name. A test adjusts a settings object, starts the log with it,
 * queues lines with LogDebug and reads the file back, split by Records and Body. StopDebugLog is
 * what guarantees that everything queued is on disk, so tests read the file after it or wait for
 * the file to fill. The clock is fixed and the time zone is UTC, which makes each time prefix the
 * same known 25 characters.
 */
#include "foundation/debug_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "tools/event_waits.h"
#include "tools/test_files.h"

namespace gs {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Splits a log into its records (every record ends with CR LF; continuation
// lines start with blanks and belong to the record before them).
std::vector<std::string> Records(const std::string& log) {
  // "A\r\n" followed by an indented "b\r\n" and then "C\r\n" gives two records, the first holding
  // both lines. An indented line with no record before it becomes a record of its own.
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < log.size()) {
    std::size_t end = log.find("\r\n", pos);
    // A last line without CR LF still counts. Position end + 2 then lies past the end of the text,
    // which stops the loop.
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(pos, end - pos);
    if (!line.empty() && line[0] == ' ' && !out.empty())
      out.back() += "\r\n" + line;
    else
      out.push_back(line);
    pos = end + 2;
  }
  return out;
}

// The text of a record after the 25-character time prefix.
std::string Body(const std::string& record) { return record.size() > 25 ? record.substr(25) : ""; }

class DebugLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The prefix is checked as UTC text, so the zone must be set, and tzset must take it up,
    // before a time is formatted.
    setenv("TZ", "UTC", 1);
    tzset();
    dir_ = testing_tools::MakeUniqueTestDir("debug-log-");
    file_ = (dir_ / "gsbuild_debug.log").string();
  }
  void TearDown() override {
    // Stopping comes first because it still writes the remaining lines into the folder that is
    // removed next. It also runs for tests that never started a log or have already stopped it.
    StopDebugLog();
    fs::remove_all(dir_);
  }
  TDebugLogSettings Settings() {
    TDebugLogSettings s;
    s.fileName = file_;
    s.clock = [] { return std::chrono::system_clock::time_point(1709622489045ms); };  // 2024-03-05 07:08:09.045 UTC
    s.version = "6.2.0.0";
    return s;
  }
  fs::path dir_;
  std::string file_;
};

TEST_F(DebugLogTest, RecordFormatIndentsContinuationLinesUnderTheLevel) {
  const std::string prefix = "2024-03-05 07:08:09.045: ";
  EXPECT_EQ(LogTimePrefix(std::chrono::system_clock::time_point(1709622489045ms)), prefix);
  // Continuation lines are indented by the prefix alone, 25 blanks, so they start under the "[" of
  // the level. Records relies on that indent to join them again.
  const std::string blanks(prefix.size(), ' ');
  struct Case {
    const char* text;
    std::string expected;
  } cases[] = {
      {"plain", prefix + "[2] plain"},
      {"a\r\nb\r\nc", prefix + "[2] a\r\n" + blanks + "b\r\n" + blanks + "c"},
      // Texts written on this system break lines with LF alone.
      {"a\nb", prefix + "[2] a\r\n" + blanks + "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TLogEvent e("f", c.text, 2, std::chrono::system_clock::time_point(1709622489045ms));
    EXPECT_EQ(e.AsText(), c.expected);
  }
}

TEST_F(DebugLogTest, LinesArriveInOrderAndEverythingQueuedIsWrittenBeforeTheEnd) {
  TDebugLogSettings s = Settings();
  s.interval = 1h;  // the writer never wakes by itself: only the shutdown drains the queue
  StartDebugLog(s);
  EXPECT_TRUE(DebugLogRunning());
  // Levels run from 0 to 3 and are all written; the line at level 4 lies above the default limit
  // and is dropped, as the exact record count below confirms.
  for (int i = 0; i < 250; ++i) LogDebug("line " + std::to_string(i), i % 4);
  LogDebug("too detailed", 4);
  StopDebugLog();
  EXPECT_FALSE(DebugLogRunning());

  auto records = Records(testing_tools::ReadFileBytes(file_));
  // Makes sure the records indexed below exist; the exact count follows once the start of the file
  // has been checked.
  ASSERT_GE(records.size(), 2u + 250u + 5u);
  EXPECT_EQ(records[0], "2024-03-05 07:08:09.045: Application started");
  EXPECT_EQ(Body(records[1]).rfind("Version: Filename: ", 0), 0u) << records[1];
  EXPECT_NE(records[1].find("\r\n" + std::string(25, ' ') + "version: 6.2.0.0"), std::string::npos);
  EXPECT_NE(records[1].find("Instance address: "), std::string::npos);
  for (int i = 0; i < 250; ++i)
    EXPECT_EQ(Body(records[2 + i]), "[" + std::to_string(i % 4) + "] line " + std::to_string(i));
  const std::vector<std::string> tail = {"[3] qrmlogUtils.finalization begin.", "[3] FreeLogEvents",
                                         "[3] Terminate", "[3] LogEventDispatcher", "Application end."};
  // Two start-up records, 250 lines and five shutdown records make 257, so the tail begins at
  // index 252.
  ASSERT_EQ(records.size(), 2u + 250u + tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i) EXPECT_EQ(Body(records[252 + i]), tail[i]);
  EXPECT_EQ(testing_tools::ReadFileBytes(file_).find("too detailed"), std::string::npos);
  // Each queued event must be freed once it is written, so none may be alive after the stop.
  EXPECT_EQ(TLogEvent::LiveCount(), 0);
}

TEST_F(DebugLogTest, WriterThreadDrainsTheQueueWhileRunningFromManyThreads) {
  TDebugLogSettings s = Settings();
  s.interval = 5ms;
  StartDebugLog(s);
  std::vector<std::thread> threads;
  // Each thread gets its own copy of t, since the loop goes on changing the variable while the
  // threads run.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) LogDebug("t" + std::to_string(t) + " " + std::to_string(i), 1);
    });
  for (auto& th : threads) th.join();
  // Without any shutdown the lines must show up on their own: each write of
  // the writer thread wakes the wait.
  testing_tools::WaitForFileEvent(file_, [&] { return Records(testing_tools::ReadFileBytes(file_)).size() >= 402; });
  auto records = Records(testing_tools::ReadFileBytes(file_));
  // Two start-up records plus 4 times 100 lines. More would mean a line written twice, fewer a
  // lost one.
  ASSERT_EQ(records.size(), 402u);
  // Each thread's lines keep their order.
  for (int t = 0; t < 4; ++t) {
    int next = 0;
    const std::string tag = "[1] t" + std::to_string(t) + " ";
    for (const auto& r : records) {
      if (Body(r).rfind(tag, 0) == 0) {
        // The counter moves only on this thread's lines, so lines of other threads may fall in
        // between, but a gap or a swap within one thread fails.
        EXPECT_EQ(Body(r), tag + std::to_string(next++));
      }
    }
    EXPECT_EQ(next, 100);
  }
}

TEST_F(DebugLogTest, RotatesToOldNameOncePastTheLimit) {
  // The "_old" goes before the extension, so the moved file keeps its ".log".
  EXPECT_EQ(OldLogFileName("/x/Gsbuild_debug.log"), "/x/Gsbuild_debug_old.log");
  TDebugLogSettings s = Settings();
  s.sizeLimit = 400;
  // With an hour between wake-ups the queue is written only at the stop, which keeps the size
  // measured after the start free of queued lines.
  s.interval = 1h;
  // A file already under the old name must be replaced, neither blocking the move nor being added
  // to.
  const std::string old = OldLogFileName(file_);
  { std::ofstream(old) << "an earlier log"; }
  StartDebugLog(s);  // the start-up lines alone stay below the limit
  ASSERT_LT(LogFileSize(file_), 400u);
  const std::uint64_t before = LogFileSize(file_);
  StopDebugLog();
  // The first queued record that takes the file past 400 bytes moves it away;
  // the next record starts a new file.
  const std::string oldText = testing_tools::ReadFileBytes(old);
  EXPECT_EQ(oldText.find("an earlier log"), std::string::npos);
  // More than 400 bytes in the moved file shows that the size is checked after a record is
  // written, so a log may pass the limit by up to one record.
  EXPECT_GT(oldText.size(), 400u);
  EXPECT_GT(oldText.size(), before);
  EXPECT_NE(oldText.find("Application started"), std::string::npos);
  const std::string current = testing_tools::ReadFileBytes(file_);
  EXPECT_EQ(current.find("Application started"), std::string::npos);
  EXPECT_NE(current.find("Application end."), std::string::npos);
}

// The limit itself is still allowed: 100 bytes at a limit of 100 stay, 101 move. A limit of 0
// switches rotation off, whatever the size.
TEST_F(DebugLogTest, RotateLogFileBoundaries) {
  struct Case {
    std::size_t size;
    std::uint64_t limit;
    bool rotated;
  } cases[] = {{100, 100, false}, {101, 100, true}, {5000, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    // The 101-byte case leaves an old file behind, which would make the next case look rotated.
    fs::remove(OldLogFileName(file_));
    { std::ofstream(file_, std::ios::binary | std::ios::trunc) << std::string(c.size, 'x'); }
    RotateLogFile(file_, c.limit);
    EXPECT_EQ(fs::exists(OldLogFileName(file_)), c.rotated);
    EXPECT_EQ(fs::exists(file_), !c.rotated);
  }
  EXPECT_EQ(LogFileSize((dir_ / "missing.log").string()), 0u);
}

TEST_F(DebugLogTest, AppendRetriesUntilTheFileCanBeWritten) {
  TDebugLogSettings s = Settings();
  s.retryPause = 20ms;
  // The folder appears only after the third failed try.
  const fs::path late = dir_ / "late";
  std::vector<int> waits;
  // The callback stands in for the pause, so the test takes no real time and can change the folder
  // between two tries.
  s.retryWait = [&](int attempt, std::chrono::milliseconds pause) {
    EXPECT_EQ(pause, 20ms);
    waits.push_back(attempt);
    if (attempt == 3) fs::create_directories(late);
  };
  StartDebugLog(s);
  EXPECT_TRUE(AppendLogLine((late / "x.log").string(), "kept"));
  // Tries 1 to 3 fail and are each followed by a wait; the folder made in the third wait lets the
  // fourth try succeed.
  EXPECT_EQ(waits, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(testing_tools::ReadFileBytes(late / "x.log"), "kept\r\n");

  // The last try is not followed by a wait.
  StopDebugLog();
  waits.clear();
  // Settings are handed over at the start, so a changed number of attempts needs a stop and a new
  // start.
  s.attempts = 3;
  StartDebugLog(s);
  EXPECT_FALSE(AppendLogLine((dir_ / "never" / "x.log").string(), "lost"));
  // Three attempts give only two waits, as a pause after the last one would delay the caller for
  // nothing.
  EXPECT_EQ(waits, (std::vector<int>{1, 2}));
  EXPECT_FALSE(AppendLogLine("", "no file"));
}

TEST_F(DebugLogTest, LoggingWithoutARunningLogIsAnAssertion) {
  try {
    // Calling this before StartDebugLog raises instead of dropping the line silently.
    LogDebug("early", 1);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Assertion failure");
  }
}

TEST_F(DebugLogTest, DefaultFileNameIsInTheUsersStateFolder) {
  setenv("XDG_STATE_HOME", dir_.c_str(), 1);
  // Never beside the executable, even where that folder could be written.
  EXPECT_EQ(DefaultDebugLogFileName((dir_ / "bin" / "gsbuild").string()),
            (dir_ / "glossant" / "gsbuild_debug.log").string());
  // The program's extension is removed before "_debug.log" is added, and its folder need not exist
  // because only the file name is used.
  EXPECT_EQ(DefaultDebugLogFileName("/nonexistent-folder/Memvault.exe"),
            (dir_ / "glossant" / "Memvault_debug.log").string());
  // Asking for the name also creates the folder, so the log can be opened there straight away.
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "glossant"));
  // The variable belongs to the whole process and points at a folder that TearDown removes.
  unsetenv("XDG_STATE_HOME");
}

}  // namespace
}  // namespace gs
