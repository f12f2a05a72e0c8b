#include "platform/process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tools/event_waits.h"
#include "tools/test_files.h"

namespace gs {
namespace {

TEST(ProcessTest, ArgumentsReachTheChildUntouched) {
  // Blanks, quotes and shell syntax must arrive as they are: no shell in between.
  const std::vector<std::string> args = {"%s|", "a b", "\"q\"", "$(echo x)", "; rm -rf /", "*"};
  std::string out;
  int code = RunProgramCaptured(out, "printf", args, "", rpWait);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, "a b|\"q\"|$(echo x)|; rm -rf /|*|");
}

TEST(ProcessTest, LargeOutputOnBothStreamsIsDrainedWhileTheChildRuns) {
  // 4 MB to each stream is far beyond what a pipe buffers: reading one stream
  // only after the other would deadlock.
  const std::string script =
      "head -c 4194304 /dev/zero | tr '\\0' o; head -c 4194304 /dev/zero | tr '\\0' e >&2; exit 3";
  TProcessResult r = ExecuteProcess("sh", {"-c", script}, "", rpWait, true);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 3);
  ASSERT_EQ(r.standardOutput.size(), 4194304u);
  ASSERT_EQ(r.standardError.size(), 4194304u);
  EXPECT_EQ(r.standardOutput.find_first_not_of('o'), std::string::npos);
  EXPECT_EQ(r.standardError.find_first_not_of('e'), std::string::npos);
}

TEST(ProcessTest, CapturedOutputPrefersTheErrorText) {
  struct Case {
    const char* script;
    const char* expected;
    int code;
  } cases[] = {
      {"echo only-out", "only-out\n", 0},
      {"echo out; echo err >&2; exit 2", "err\n", 2},
      {"true", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    std::string out = "stale";
    EXPECT_EQ(RunProgramCaptured(out, "sh", {"-c", c.script}, "", rpWait), c.code);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(ProcessTest, FolderExitStatusAndStartFailures) {
  std::string out;
  EXPECT_EQ(RunProgramCaptured(out, "pwd", {}, "/", rpWait), 0);
  EXPECT_EQ(out, "/\n");

  // A child killed by a signal reports 128 + the signal number.
  EXPECT_EQ(RunProgram("sh", {"-c", "kill -9 $$"}, "", rpWait), 128 + 9);

  // A program that cannot be started gives the error code, not an exception.
  EXPECT_EQ(RunProgram("/nonexistent/program", {}, "", rpWait), ENOENT);
  EXPECT_EQ(RunProgram("glossant-no-such-tool", {}, "", rpWait), ENOENT);
  TProcessResult r = ExecuteProcess("/nonexistent/program", {}, "", rpWait, true);
  EXPECT_FALSE(r.started);
}

TEST(ProcessTest, WithoutWaitingReturnsOnceStarted) {
  testing_tools::TTestFifo mark(testing_tools::TestWorkDir("process") / "detached");
  ASSERT_TRUE(mark.Ok());
  EXPECT_EQ(RunProgram("sh", {"-c", "echo started > \"$0\"", mark.Path().string()}, "", rpDetached), 0);
  // The detached child runs on its own; its write into the pipe is the sign.
  EXPECT_EQ(mark.ReadAll(), std::optional<std::string>("started\n"));
}

TEST(ProcessTest, InheritablePipe) {
  int r = -1, w = -1, iw = -1;
  ASSERT_TRUE(CreateInheritablePipe(r, w, iw));
  EXPECT_EQ(w, iw);
  EXPECT_EQ(::fcntl(r, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  EXPECT_EQ(::fcntl(iw, F_GETFD) & FD_CLOEXEC, 0);
  ASSERT_EQ(::write(iw, "x", 1), 1);
  char c = 0;
  ASSERT_EQ(::read(r, &c, 1), 1);
  EXPECT_EQ(c, 'x');
  CloseHandleVar(r);
  CloseHandleVar(iw);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(iw, -1);
  CloseHandleVar(iw);  // a cleared variable is left alone
}

}  // namespace
}  // namespace gs
