/*
 * Runs TTask against a host that the tests script, and checks the log lines, counters, percentages
 * and calls that come out. A run goes through Start, then writes and steps, then Finish; the task
 * takes messages, answers, the time and its reset timer from the host, so no test waits or needs a
 * screen. Results such as Ok and Failed complete the line that a write left open, and many
 * expectations turn on that pending line. The log is read back through Lines or GetLine, the
 * progress through GetPercent. Tables of cases build a new host and task for each row, so nothing
 * carries over between rows.
 */
#include "project/document/task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <sstream>
#include <stdexcept>

#include "platform/exception.h"
#include "platform/unicode.h"

namespace gs {
namespace {

using namespace std::chrono_literals;

// A host whose queue, answers and clock the test drives.
class ScriptedHost : public ITaskHost {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  // Its destructor clears the host's flag, so timerAlive tells whether somebody still holds the
  // timer. The host has to outlive it.
  struct Timer : ITaskTimer {
    explicit Timer(ScriptedHost* h) : host(h) {}
    ~Timer() override { host->timerAlive = false; }
    ScriptedHost* host;
  };

  // On an empty queue this returns false and leaves message as it was; otherwise messages come out
  // in the order they were queued.
  bool TakeMessage(TTaskMessage& message) override {
    if (queue.empty()) return false;
    message = queue.front();
    queue.pop_front();
    return true;
  }
  // Only the ids are kept, which is enough to check which messages were passed on and in what
  // order.
  void DispatchMessage(const TTaskMessage& message) override { dispatched.push_back(message.id); }
  bool AskYesNo(const WideString& question, const char*) override {
    questions.push_back(question);
    return answerYes;
  }
  void ShowInformation(const WideString& text) override { informations.push_back(text); }
  void ShowBusyCursor() override { ++busyShown; }
  void RestoreCursor() override { ++busyRestored; }
  // No time passes here: the callback is stored and a test fires it by calling tick itself. It
  // stays in tick after the timer is destroyed. One flag serves all timers, so a timer destroyed
  // after a newer one was started would clear it for both.
  std::unique_ptr<ITaskTimer> StartTimer(int intervalMs, std::function<void()> onTick) override {
    timerInterval = intervalMs;
    tick = std::move(onTick);
    timerAlive = true;
    return std::make_unique<Timer>(this);
  }
  TimePoint Now() override { return now; }
  // The text is fixed whatever time is passed, so the date line of a log can be compared
  // literally.
  WideString FormatDateTime(TimePoint) override { return u"2024-05-06 07:08:09"; }

  // The first field marks the message as an Esc; tests queue ordinary messages with false there.
  void QueueEsc(int id = 99) { queue.push_back({true, id}); }

  std::deque<TTaskMessage> queue;
  std::vector<int> dispatched;
  std::vector<WideString> questions;
  std::vector<WideString> informations;
  bool answerYes = true;
  int busyShown = 0;
  int busyRestored = 0;
  int timerInterval = 0;
  // Empty until StartTimer is called, so testing it as a bool tells whether a timer was ever
  // started.
  std::function<void()> tick;
  bool timerAlive = false;
  TimePoint now{};
};

// The last line is included even when nothing has been written to it yet. That is why a log whose
// last write completed a line ends in an empty string in the expectations.
std::vector<std::string> Lines(const TTask& task) {
  std::vector<std::string> out;
  for (int i = 0; i < task.GetLineCount(); ++i) out.push_back(WideToUtf8(task.GetLine(i)));
  return out;
}

class TaskTest : public ::testing::Test {
 protected:
  // Must stay declared before task. The task is built on a reference to it, and as members are
  // destroyed in reverse order, a timer the task still holds can write to the host when it dies.
  ScriptedHost host;
  TTask task{host};
};

TEST_F(TaskTest, ScriptedRunGivesTheLogAndSummaryForEachDuration) {
  struct Case {
    std::chrono::milliseconds duration;
    const char* elapsed;
  };
  // The unit changes with the size: 9999 ms is still given in milliseconds, 60000 ms as 60 s, and
  // 65 minutes as minutes and seconds. The points where the unit switches are not fixed by these
  // cases.
  const Case cases[] = {
      {9999ms, "Elapsed time: 9999 ms"},
      {60000ms, "Elapsed time: 60 s"},
      {65min, "Elapsed time: 65 min 0 s"},
      {24h + 1500ms, "Elapsed time: 1500 ms"},  // whole days are not counted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    // A new host and task hide nothing from the previous case: the log, the counters and the clock
    // all start afresh.
    ScriptedHost h;
    TTask t(h);
    std::ostringstream console;
    t.SetConsoleStream(&console);
    t.SetConsoleEcho(true);
    // The clock is set before Start and moved only once, before Finish, so the elapsed time is
    // exactly the duration of the case.
    h.now = ScriptedHost::TimePoint{} + 1000h;
    t.Start(u"Build", 3, true);
    t.WriteScanning("/p/a.exe", false);
    t.Ok();
    t.WriteFileStep("/p/sub/b.dll");
    t.Failed();
    t.WriteScanning("c.rc", false);
    t.LogException(EConvertError(WideString(u"bad number")));
    t.WriteFileStep("d.txt");
    // A warning closes the open "-> d.txt ... " line and takes a line of its own, so the Ok after
    // it has no step text to complete and stands alone as "OK".
    t.Warning(u"old file");
    t.Ok();
    h.now += c.duration;
    t.Finish();

    const std::vector<std::string> expected = {
        "Build",
        "Date: 2024-05-06 07:08:09",
        "",
        "Scanning \"/p/a.exe\" ... OK",
        "-> b.dll ... FAILED",
        "Scanning \"c.rc\" ... Error: bad number",
        "-> d.txt ... ",
        "Warning: old file",
        "OK",
        "",
        c.elapsed,
        "Steps: 2",
        "Errors: 2",
        "Warnings: 1",
        "",
    };
    EXPECT_EQ(Lines(t), expected);
    // The two Ok calls are the two steps. Failed and LogException end their lines too but count as
    // errors, not as steps.
    EXPECT_EQ(t.GetSteps(), 2);
    EXPECT_EQ(t.GetErrors(), 2);
    EXPECT_EQ(t.GetWarnings(), 1);
    // Index 4 is the line that ended in FAILED, 7 the warning and 8 the lone OK, which is plain
    // although it follows a warning.
    EXPECT_EQ(t.GetLineKind(4), lkError);
    EXPECT_EQ(t.GetLineKind(7), lkWarning);
    EXPECT_EQ(t.GetLineKind(8), lkPlain);
    // The console shows the same lines as the log.
    EXPECT_EQ(console.str(), WideToUtf8(t.GetText()));
  }
}

// Setting a stream is not enough: until SetConsoleEcho(true) is called, as in the test above,
// nothing may reach it.
TEST_F(TaskTest, NoEchoWithoutConsoleMode) {
  std::ostringstream console;
  task.SetConsoleStream(&console);
  task.WriteLine(u"quiet");
  EXPECT_TRUE(console.str().empty());
}

// Write starts a new line when the current one already holds text, so "a" and "b" stay apart. Ok
// adds to the current line and then ends it, which gives "bOK" and an empty line that the next
// write fills.
TEST_F(TaskTest, OrdinaryWritesStartNewLinesAndResultsCompleteThePendingOne) {
  task.Write(u"a");
  task.Write(u"b");
  EXPECT_EQ(Lines(task), (std::vector<std::string>{"a", "b"}));
  task.Ok();
  EXPECT_EQ(Lines(task), (std::vector<std::string>{"a", "bOK", ""}));

  // Both "\n" and "\r\n" break the text, and no carriage return may remain in a line. The last
  // part, "z", stays open for the result.
  task.WriteKind(u"x\ny\r\nz", lkHint);
  task.Ok();
  EXPECT_EQ(Lines(task), (std::vector<std::string>{"a", "bOK", "x", "y", "zOK", ""}));
  EXPECT_EQ(task.GetLineKind(2), lkHint);
  EXPECT_EQ(task.GetLineKind(3), lkHint);
  EXPECT_EQ(task.GetLineKind(4), lkPlain);  // the result sets the line's kind
}

TEST_F(TaskTest, DiagnosticsAfterAPendingStep) {
  struct Case {
    const char* name;
    std::function<void(TTask&)> write;
    std::vector<std::string> lines;
    int kind;  // kind of the line that holds the diagnostic
  };
  // Hints, notes and warnings leave the step's line and end their own; errors and failures
  // complete the step's line. Error puts "Error: " before its text, while ErrorFmt and Failed
  // write the given text bare. InlineWarning alone neither leaves the line nor ends it, so its
  // case has a single line.
  const Case cases[] = {
      {"Hint", [](TTask& t) { t.Hint(u"h"); }, {"step ... ", "Hint: h", ""}, lkHint},
      {"Note", [](TTask& t) { t.Note(u"n"); }, {"step ... ", "Note: n", ""}, lkNote},
      {"Warning", [](TTask& t) { t.Warning(u"w"); }, {"step ... ", "Warning: w", ""}, lkWarning},
      {"WarningFmt", [](TTask& t) { t.WarningFmt(u"%d left", {3}); }, {"step ... ", "Warning: 3 left", ""},
       lkWarning},
      {"Error", [](TTask& t) { t.Error(u"e"); }, {"step ... Error: e", ""}, lkError},
      {"ErrorFmt", [](TTask& t) { t.ErrorFmt(u"code %d", {7}); }, {"step ... code 7", ""}, lkError},
      {"Failed", [](TTask& t) { t.Failed(u"no"); }, {"step ... no", ""}, lkError},
      {"FailedFmt", [](TTask& t) { t.FailedFmt(u"%s!", {u"no"}); }, {"step ... no!", ""}, lkError},
      {"LogException std", [](TTask& t) { t.LogException(std::runtime_error("boom")); },
       {"step ... Error: boom", ""}, lkError},
      {"InlineWarning", [](TTask& t) { t.InlineWarning(u"w"); }, {"step ... Warning: w"}, lkWarning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHost h;
    TTask t(h);
    t.Write(u"step ... ");
    c.write(t);
    EXPECT_EQ(Lines(t), c.lines);
    int diagnosticLine = c.lines.size() == 3 ? 1 : 0;
    EXPECT_EQ(t.GetLineKind(diagnosticLine), c.kind);
    // The sum shows that a diagnostic is counted once in total, but not by which counter; the kind
    // checked above tells them apart.
    EXPECT_EQ(t.GetErrors() + t.GetWarnings() + t.GetHints() + t.GetNotes(), 1);
  }
}

// The warning's text carries its own trailing space, because nothing is put between it and the
// result. The line counts both as a warning and as a finished step.
TEST_F(TaskTest, InlineWarningKeepsTheLineOpenForTheResult) {
  task.Write(u"step ... ");
  task.InlineWarning(u"w ");
  task.Ok();
  EXPECT_EQ(Lines(task), (std::vector<std::string>{"step ... Warning: w OK", ""}));
  EXPECT_EQ(task.GetWarnings(), 1);
  EXPECT_EQ(task.GetSteps(), 1);
}

// Both ways of logging are tried, with the exception passed in and with the one being handled.
// LogCurrentException takes no argument, so it has to be called inside a catch block. The step's
// line stays open for Finish to deal with.
TEST_F(TaskTest, LogExceptionPassesOverACancel) {
  task.Write(u"step ... ");
  task.LogException(ECancelException());
  try {
    throw ECancelException();
  } catch (...) {
    task.LogCurrentException();
  }
  EXPECT_EQ(Lines(task), (std::vector<std::string>{"step ... "}));
  EXPECT_EQ(task.GetErrors(), 0);
}

TEST_F(TaskTest, NumberedStepsCountFromOneAtEachStart) {
  task.Start(u"", 1, false);
  task.WriteScanning("a", true);
  task.WriteCreatingVersion("src.exe", "out/src.exe", true, u"German");
  // The first empty line comes from Start with an empty title; in this log an empty line follows
  // each numbered step.
  EXPECT_EQ(Lines(task), (std::vector<std::string>{"", "1. Scanning \"a\" ... ", "",
                                                   "2. Creating \"out/src.exe\", the German version of "
                                                   "\"src.exe\" ... ",
                                                   ""}));
  task.Finish();
  task.Start(u"", 1, false);
  // The value is the number the next step will take, so it is 1 before any step. Finish has to
  // come before the second Start, since a Start during a run is ignored.
  EXPECT_EQ(task.GetStepNumber(), 1);
}

TEST_F(TaskTest, FixedStepTexts) {
  struct Case {
    const char* name;
    std::function<void(TTask&)> write;
    const char* text;
  };
  // The first two texts show both paths in full. The texts with an arrow cut the source down to
  // its file name, and the "C:\\s\\a.rc" case shows that a backslash counts as a separator too.
  const Case cases[] = {
      {"CreatingVersion", [](TTask& t) { t.WriteCreatingVersion("/s/a.exe", "/o/a.exe", false, u"French"); },
       "Creating \"/o/a.exe\", the French version of \"/s/a.exe\" ... "},
      {"CreatingResourceFile",
       [](TTask& t) { t.WriteCreatingResourceFile("/s/a.exe", "/o/a.FRA", false, u"French"); },
       "Creating \"/o/a.FRA\", the French resource file of \"/s/a.exe\" ... "},
      {"CreatingLanguageVersion", [](TTask& t) { t.WriteCreatingLanguageVersion("C:\\s\\a.rc", u"Finnish"); },
       "-> Creating the Finnish version of \"a.rc\" ... "},
      {"CreatingVersionStep", [](TTask& t) { t.WriteCreatingVersionStep("/s/a.rc", "/o/a.rc", u"Finnish"); },
       "-> Creating \"/o/a.rc\", the Finnish version of \"a.rc\" ... "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHost h;
    TTask t(h);
    c.write(t);
    EXPECT_EQ(Lines(t), std::vector<std::string>{c.text});
  }
}

// Sub-steps divide up one main step, so their percentage is itself divided by the maximum. For {4,
// 1, 4, 1} that is 25 + 25 / 4 = 31.25, given as 31. The two cases that land exactly on a half
// tell rounding to even from rounding up: 12.5 gives 12, but 37.5 gives 38.
TEST_F(TaskTest, PercentageWithAndWithoutSubSteps) {
  struct Case {
    int max, position, subMax, subPosition, percent;
  };
  const Case cases[] = {
      {0, 5, 0, 0, 0},  // maximum 0: always 0
      {4, 1, 4, 1, 31},  // 25 + 6.25
      {2, 0, 4, 1, 12},  // 12.5 to even
      {2, 0, 4, 3, 38},  // 37.5 to even
      {3, 2, 0, 0, 67},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.max << " " << c.position << " " << c.subMax << " " << c.subPosition);
    ScriptedHost h;
    TTask t(h);
    t.SetMax(c.max);
    t.SetPosition(c.position);
    t.SetSubMax(c.subMax);
    t.SetSubPosition(c.subPosition);
    EXPECT_EQ(t.GetPercent(), c.percent);
  }
}

// Long runs of sub-steps reuse the percentage they share: stepping forward
// through every sub-position, jumping back and forth, and two tasks that
// step in turn must each give what the percentage's formula gives there.
TEST_F(TaskTest, SubStepPercentagesFollowTheFormulaHoweverTheyMove) {
  // Works the value out afresh from the getters, so it keeps no state that could go stale. Both
  // divisions are guarded against a zero maximum, and the formula has no cap at 100.
  auto expected = [](const TTask& t) {
    if (t.GetMax() == 0) return 0;
    const double main = t.GetPosition() * 100.0 / t.GetMax();
    const double sub = t.GetSubMax() != 0 ? t.GetSubPosition() * 100.0 / t.GetSubMax() : 0.0;
    return static_cast<int>(std::nearbyint(sub / t.GetMax() + main));  // halves to even
  };
  struct Case {
    int max, subMax;
  };
  // The sizes run from many sub-steps per percent, 100001 within a single main step, to one
  // sub-step that covers a whole main step. {2, 4} lands on exact halves such as 12.5.
  const Case cases[] = {{5, 1000}, {3, 7}, {7, 333}, {10, 2048}, {1, 100001}, {2, 4}, {8, 1}};
  for (const Case& c : cases) {
    for (int position : {0, 1, c.max - 1}) {
      SCOPED_TRACE(::testing::Message() << c.max << " " << position << " " << c.subMax);
      ScriptedHost h;
      TTask t(h);
      t.SetMax(c.max);
      t.SetPosition(position);
      t.BeginSubSteps(c.subMax);
      for (int i = 0; i < c.subMax; ++i) {
        t.Step();
        ASSERT_EQ(t.GetPercent(), expected(t)) << t.GetSubPosition();
      }
      for (int i = 0; i < 200; ++i) {
        // The remainder covers 0 to subMax inclusive, and the large factor makes the position
        // jump. With subMax 7 it goes 0, 7, 6, 5 and so on, against the direction of the loop
        // above.
        t.SetSubPosition((i * 7919) % (c.subMax + 1));
        ASSERT_EQ(t.GetPercent(), expected(t)) << t.GetSubPosition();
      }
    }
  }
  ScriptedHost h1;
  ScriptedHost h2;
  TTask first(h1);
  TTask second(h2);
  first.SetMax(3);
  second.SetMax(4);
  first.BeginSubSteps(500);
  second.BeginSubSteps(700);
  // The first task stops at its 500th sub-step while the second goes on to 700. Both are checked
  // after every turn, so a value kept from one task and used for the other would show at once.
  for (int i = 0; i < 700; ++i) {
    if (i < 500) first.Step();
    second.Step();
    ASSERT_EQ(first.GetPercent(), expected(first)) << i;
    ASSERT_EQ(second.GetPercent(), expected(second)) << i;
  }
}

TEST_F(TaskTest, StepsAndSubStepsReportOnlyChangedPercentages) {
  std::vector<int> reported;
  task.OnProgress = [&](TTask& t) { reported.push_back(t.GetPercent()); };
  task.SetMax(2);
  task.Step();             // 50
  task.BeginSubSteps(4);   // no change
  task.StepBy(1);          // 62.5 -> 62
  task.StepBy(1);          // 75
  // Ending the sub-steps counts as finishing the main step, even though only two of the four were
  // taken: the position goes from 1 to 2 and the sub-maximum back to 0.
  task.EndSubSteps();      // 100
  EXPECT_EQ(reported, (std::vector<int>{50, 62, 75, 100}));
  EXPECT_EQ(task.GetPosition(), 2);
  EXPECT_EQ(task.GetSubMax(), 0);
  task.ResetProgress();
  EXPECT_EQ(task.GetMax(), 0);
  EXPECT_EQ(task.GetPercent(), 0);
}

TEST_F(TaskTest, EscAndYesCancelsAtTheNextStep) {
  task.Start(u"Scan", 1000, true);
  int reached = -1;
  try {
    for (int i = 0; i < 1000; ++i) {
      reached = i;
      try {
        // Rows 0 to 499 finish, which gives the 500 steps of the summary. In row 500 Write asks
        // the question and Step throws, so Ok is not reached and the row's line stays open.
        if (i == 500) host.QueueEsc();
        task.Write(u"row ... ");  // pumps the Esc; the flag waits for the next update
        task.Step();
        task.Ok();
      } catch (const std::exception& e) {
        task.LogException(e);  // per-row handling passes the cancel over
        // Rethrowing is what ends the loop; without it the next row would run as if nothing had
        // happened.
        throw;
      }
    }
  } catch (const ECancelException&) {
  }
  EXPECT_EQ(reached, 500);
  EXPECT_EQ(host.questions, std::vector<WideString>{u"Do you want to cancel the process?"});
  EXPECT_TRUE(host.dispatched.empty());  // the Esc itself is not dispatched
  EXPECT_EQ(task.GetErrors(), 0);
  task.Finish();
  auto lines = Lines(task);
  // Needed before the next line, which steps back five places from the end.
  ASSERT_GE(lines.size(), 5u);
  const std::vector<std::string> tail(lines.end() - 5, lines.end());
  // Finish puts CANCELED on a line of its own below the open row. The clock was not moved, hence 0
  // ms, and counters that are zero get no line.
  EXPECT_EQ(tail, (std::vector<std::string>{"row ... ", "CANCELED", "Elapsed time: 0 ms", "Steps: 500", ""}));
  EXPECT_FALSE(task.IsCancelled());
  // A cancelled run loses its progress in Finish itself, whereas a completed one keeps it until
  // the reset timer ticks.
  EXPECT_EQ(task.GetMax(), 0);
  // The next run is not cancelled.
  task.Start(u"Again", 2, false);
  EXPECT_NO_THROW(task.Step());
}

// After a No the Esc is treated like other messages and dispatched in its place between 1 and 3. A
// single Step empties the whole queue.
TEST_F(TaskTest, EscAndNoDispatchesAndGoesOn) {
  host.answerYes = false;
  host.queue.push_back({false, 1});
  host.QueueEsc(2);
  host.queue.push_back({false, 3});
  task.SetMax(10);
  EXPECT_NO_THROW(task.Step());
  EXPECT_EQ(host.dispatched, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(task.IsCancelled());
}

// A Start within a run must leave the log, the maximum, the position, the counters and the title
// of the outer run alone.
TEST_F(TaskTest, StartWhileRunningChangesNothing) {
  task.Start(u"Outer", 7, false);
  task.Write(u"a ... ");
  task.Warning(u"w");
  task.Step();
  auto before = Lines(task);
  task.Start(u"Inner", 3, false);
  EXPECT_EQ(Lines(task), before);
  EXPECT_EQ(task.GetMax(), 7);
  EXPECT_EQ(task.GetPosition(), 1);
  EXPECT_EQ(task.GetWarnings(), 1);
  EXPECT_EQ(task.GetTitle(), u"Outer");
}

TEST_F(TaskTest, WithoutSummaryModeARunIsSeparatedFromThePreviousOne) {
  task.WriteLine(u"earlier");
  task.SetSummaryMode(false);
  task.Start(u"Nested", 1, false);
  task.Finish();
  // No summary and no date; the earlier line stays.
  EXPECT_EQ(Lines(task), (std::vector<std::string>{"earlier", "", "Nested", "", ""}));
}

// The finished lines are packed a byte a character where they can be; every
// line must come back as written, with its kind, whatever its characters
// and length, and however many lines there are.
TEST_F(TaskTest, ManyLinesOfEveryKindOfTextComeBackAsWritten) {
  const WideString lonely(1, char16_t(0xD800));  // an unpaired surrogate
  const std::vector<WideString> texts = {
      u"",
      u"String table 12...",
      WideString(u"Caf\u00e9 \u00ff"),                 // Latin-1, one byte each
      WideString(u"\u0100 wide \u4e2d"),               // needs two bytes
      WideString(u"emoji \U0001F600") + lonely,         // surrogates stay as they are
      WideString(40000, u'x'),                        // longer than a page
      WideString(20000, char16_t(0x0416)),            // a wide one longer than a page
  };
  std::vector<WideString> expected;
  std::vector<int> kinds;
  // With seven texts and three ways of writing, every pairing comes up within 21 rounds. The round
  // number makes each line unique, so a line fetched from the wrong place cannot pass as the right
  // one.
  for (int round = 0; round < 800; ++round) {
    const WideString& text = texts[static_cast<size_t>(round) % texts.size()];
    const WideString line = text + Format(u" #%d", {round});
    if (round % 3 == 0) {
      task.Write(line);
      task.Ok();
      expected.push_back(line + u"OK");
      kinds.push_back(lkPlain);
    } else if (round % 3 == 1) {
      task.Warning(line);
      expected.push_back(Format(u"Warning: %s", {line}));
      kinds.push_back(lkWarning);
    } else {
      task.Write(line);
      task.Failed();
      expected.push_back(line + u"FAILED");
      kinds.push_back(lkError);
    }
  }
  // Left open on purpose: the unfinished last line must be readable by index and be part of the
  // text just like the finished ones.
  task.Write(u"pending \u4e2d");
  expected.push_back(u"pending \u4e2d");
  kinds.push_back(lkPlain);

  ASSERT_EQ(task.GetLineCount(), static_cast<int>(expected.size()));
  WideString joined;
  for (int i = 0; i < task.GetLineCount(); ++i) {
    // Compared as wide strings rather than through Lines, because an unpaired surrogate has no
    // valid UTF-8 form.
    ASSERT_EQ(task.GetLine(i), expected[static_cast<size_t>(i)]) << "line " << i;
    EXPECT_EQ(task.GetLineKind(i), kinds[static_cast<size_t>(i)]) << "line " << i;
    if (i > 0) joined += u'\n';
    joined += expected[static_cast<size_t>(i)];
  }
  EXPECT_EQ(task.GetText(), joined);
  EXPECT_THROW(task.GetLine(task.GetLineCount()), std::out_of_range);
  EXPECT_THROW(task.GetLineKind(-1), std::out_of_range);

  // A cleared log starts over and fills again.
  task.ClearLog();
  // A cleared log has no lines at all, not one empty line, so even index 0 is out of range.
  EXPECT_EQ(task.GetLineCount(), 0);
  EXPECT_EQ(task.GetText(), u"");
  EXPECT_THROW(task.GetLine(0), std::out_of_range);
  task.WriteLine(u"again");
  EXPECT_EQ(Lines(task), (std::vector<std::string>{"again", ""}));
  EXPECT_EQ(task.GetText(), u"again\n");
}

// The queued message must not open a box, and neither a summary nor a reset timer may appear.
TEST_F(TaskTest, FinishWithoutStartDoesNothing) {
  task.AddMessage(u"m");
  task.Finish();
  EXPECT_EQ(task.GetLineCount(), 0);
  EXPECT_TRUE(host.informations.empty());
  EXPECT_FALSE(host.tick);
}

TEST_F(TaskTest, FinishShowsQueuedMessagesInOneBox) {
  task.Start(u"", 1, false);
  task.Finish();
  EXPECT_TRUE(host.informations.empty());  // nothing queued, no box

  task.Start(u"", 1, false);
  task.AddMessage(u"first");
  task.AddMessage(u"second");
  task.Finish();
  EXPECT_EQ(host.informations, std::vector<WideString>{u"first\nsecond"});
  // One show and one restore for each of the two runs; unequal counts would mean a cursor left
  // busy.
  EXPECT_EQ(host.busyShown, 2);
  EXPECT_EQ(host.busyRestored, 2);
}

TEST_F(TaskTest, ResetTimerEmptiesTheProgressAfterFinishAndDiesWithTheNextStart) {
  task.Start(u"", 4, false);
  task.Step();
  task.Finish();
  // Calling an empty std::function throws, so the test stops here if Finish started no timer.
  ASSERT_TRUE(host.tick);
  EXPECT_EQ(host.timerInterval, 1000);
  EXPECT_EQ(task.GetPercent(), 25);
  host.tick();
  EXPECT_EQ(task.GetPercent(), 0);
  host.tick();  // repeated resets change nothing
  EXPECT_EQ(task.GetMax(), 0);
  // A tick empties the progress but does not end the timer; the next Start drops it, so that a
  // late tick cannot wipe the new run's progress.
  EXPECT_TRUE(host.timerAlive);
  task.Start(u"", 1, false);
  EXPECT_FALSE(host.timerAlive);
}

// One object plays both the page and its log view, so the calls made through either interface land
// in one list and their order can be checked.
class RecordingView : public ITaskView, public ITaskPage {
 public:
  void SetTask(TTask* t) override { task = t; }
  void TaskStarted() override { calls.push_back("started"); }
  void TaskFinished() override { calls.push_back("finished"); }
  void ScrollToEnd() override { calls.push_back("scroll"); }
  void UpdateScrollBars() override { calls.push_back("bars"); }
  void Repaint() override { calls.push_back("paint"); }
  void ShowLogSheet() override { calls.push_back("sheet"); }
  ITaskView* GetLogView() override { return this; }
  TTask* task = nullptr;
  std::vector<std::string> calls;
};

TEST_F(TaskTest, PageAndViewAreToldOfTheRun) {
  RecordingView view;
  task.SetPage(&view);
  EXPECT_EQ(view.task, &task);
  EXPECT_EQ(task.GetView(), &view);
  task.Start(u"", 1, true);
  EXPECT_TRUE(task.GetLiveLog());
  // Drops what Start reported, so that the next check sees only the calls made by Write: first the
  // scroll, then the repaint.
  view.calls.clear();
  task.Write(u"x");
  EXPECT_EQ(view.calls, (std::vector<std::string>{"scroll", "paint"}));
  task.Finish();
  EXPECT_EQ(view.calls.back(), "finished");
}

TEST(TaskGlobal, DestroyedTaskLeavesNoDanglingGlobal) {
  {
    TTask task;
    SetGlobalTask(&task);
    EXPECT_EQ(GlobalTask(), &task);
  }
  // The task's lifetime ended with the block above. Callers of GlobalTask then get the do-nothing
  // task, not null and not the dead one.
  EXPECT_EQ(GlobalTask(), &DoNothingTask());
}

}  // namespace
}  // namespace gs
