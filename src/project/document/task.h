// The task: progress, log and cancel flag of the long operation that is
// running (load, save, scan, build, import, ...). One global task reports for
// all of them; the window, the clock and the message queue are reached through
// ITaskHost so the task runs headless in the console builder and in tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/format.h"
#include "platform/text_types.h"

namespace gs {

class TTask;

// Kind of a log line; the view may colour by it, the counters follow it.
enum TTaskLineKind : int { lkPlain = 0, lkNote = 1, lkHint = 2, lkWarning = 3, lkError = 4 };

// The log view that shows a task (supplied by the user-interface toolkit).
class ITaskView {
 public:
  virtual ~ITaskView() = default;
  virtual void SetTask(TTask* task) = 0;
  virtual void TaskStarted() = 0;   // scroll to the first line, lock the scroll bars
  virtual void TaskFinished() = 0;  // scroll to the end, measure, unlock the scroll bars
  virtual void ScrollToEnd() = 0;
  virtual void UpdateScrollBars() = 0;
  virtual void Repaint() = 0;
};

// The information page below the document view whose "Log" sheet holds the view.
class ITaskPage {
 public:
  virtual ~ITaskPage() = default;
  virtual void ShowLogSheet() = 0;
  virtual ITaskView* GetLogView() = 0;
};

// A running timer; destroying it stops it.
class ITaskTimer {
 public:
  virtual ~ITaskTimer() = default;
};

// One pending message of the window queue, as far as the task cares.
struct TTaskMessage {
  bool escapeKeyDown = false;  // a key-down of the Esc key
  int id = 0;                  // the host's own handle of the message
};

// What the task needs of the program around it.
class ITaskHost {
 public:
  virtual ~ITaskHost() = default;
  // Takes the next pending message off the queue; false when there is none.
  virtual bool TakeMessage(TTaskMessage& message) = 0;
  virtual void DispatchMessage(const TTaskMessage& message) = 0;
  virtual bool AskYesNo(const WideString& question, const char* helpTopic) = 0;
  virtual void ShowInformation(const WideString& text) = 0;
  virtual void ShowBusyCursor() = 0;
  virtual void RestoreCursor() = 0;
  // Starts a repeating timer; nullptr when the host has no timers.
  virtual std::unique_ptr<ITaskTimer> StartTimer(int intervalMs, std::function<void()> onTick) = 0;
  virtual std::chrono::system_clock::time_point Now() = 0;
  // The date-time in the system's format; local "yyyy-mm-dd hh:nn:ss" by default.
  virtual WideString FormatDateTime(std::chrono::system_clock::time_point time);
};

// The host of the console builder: no window, no questions, no timers, the
// system clock.
class TConsoleTaskHost : public ITaskHost {
 public:
  bool TakeMessage(TTaskMessage&) override { return false; }
  void DispatchMessage(const TTaskMessage&) override {}
  bool AskYesNo(const WideString&, const char*) override { return false; }
  void ShowInformation(const WideString&) override {}
  void ShowBusyCursor() override {}
  void RestoreCursor() override {}
  std::unique_ptr<ITaskTimer> StartTimer(int, std::function<void()>) override { return nullptr; }
  std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }
};

class TTask {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // A task on the console host.
  TTask();
  // The host must outlive the task.
  explicit TTask(ITaskHost& host);
  ~TTask();
  TTask(const TTask&) = delete;
  TTask& operator=(const TTask&) = delete;

  // Binds the task to an information page; its log view then shows this task.
  void SetPage(ITaskPage* page);
  ITaskView* GetView() const;

  // Called with the task whenever the percentage changes.
  std::function<void(TTask&)> OnProgress;

  // Progress. Each update pumps the message queue and raises ECancelException
  // once the user has confirmed a cancel.
  void SetMax(int value);
  void SetPosition(int value);
  void SetSubMax(int value);
  void SetSubPosition(int value);
  void StepBy(int count);
  void Step() { StepBy(1); }
  void BeginSubSteps(int count);
  void EndSubSteps();
  void ResetProgress();
  int GetMax() const { return maximum_; }
  int GetPosition() const { return position_; }
  int GetSubMax() const { return subMaximum_; }
  int GetSubPosition() const { return subPosition_; }
  int GetPercent() const { return percent_; }

  // Dispatches every pending message; an Esc asks whether to cancel.
  void ProcessMessages();

  // Start is ignored while running, so a nested operation writes into the
  // running one; Finish writes the summary and ends the run.
  void Start(const WideString& title, int steps, bool showLog);
  void Finish();

  void ClearLog();
  void Refresh() {}
  std::chrono::milliseconds GetElapsedTime() const;
  void ShowBusyCursor();
  void RestoreCursor();
  void AddMessage(const WideString& text);
  const std::vector<WideString>& GetMessages() const { return messages_; }

  // The log. Its last line is the current one, usually empty. An index out
  // of range throws std::out_of_range.
  int GetLineCount() const;
  WideString GetLine(int index) const;
  int GetLineKind(int index) const;
  // All lines joined by LF (for copying and saving the log).
  WideString GetText() const;

  // Writing. An ordinary write begins a new line when the last write left
  // text on the current one; the result operations (Ok, Failed, Error, ...)
  // complete a pending line instead.
  void WriteKind(const WideString& text, int kind);
  void Write(const WideString& text) { WriteKind(text, lkPlain); }
  void NewLine();
  void WriteLineKind(const WideString& text, int kind);
  void WriteLine(const WideString& text) { WriteLineKind(text, lkPlain); }
  void WriteFmtKind(std::u16string_view format, std::initializer_list<FormatArg> args, int kind);
  void WriteFmt(std::u16string_view format, std::initializer_list<FormatArg> args);
  void WriteLineFmtKind(std::u16string_view format, std::initializer_list<FormatArg> args, int kind);
  void WriteLineFmt(std::u16string_view format, std::initializer_list<FormatArg> args);
  void WriteNumbered(const WideString& text);
  void WriteNumberedFmt(std::u16string_view format, std::initializer_list<FormatArg> args);

  // Step lines. File names are UTF-8 paths; "without folder" forms drop
  // everything up to the last '/' or '\'.
  void WriteStep(std::u16string_view format, const WideString& argument, bool numbered);
  void WriteLanguageStep(std::u16string_view format, const std::string& sourceFile,
                         const std::string& outputFile, bool numbered, const WideString& languageName);
  void WriteScanning(const std::string& fileName, bool numbered);
  void WriteCreatingVersion(const std::string& sourceFile, const std::string& outputFile, bool numbered,
                            const WideString& languageName);
  void WriteCreatingResourceFile(const std::string& sourceFile, const std::string& outputFile,
                                 bool numbered, const WideString& languageName);
  void WriteFileStep(const std::string& fileName);
  void WriteCreatingLanguageVersion(const std::string& fileName, const WideString& languageName);
  void WriteCreatingVersionStep(const std::string& sourceFile, const std::string& outputFile,
                                const WideString& languageName);

  // Results and diagnostics.
  void Ok();
  void Failed(const WideString& text = WideString());
  void FailedFmt(std::u16string_view format, std::initializer_list<FormatArg> args);
  void Error(const WideString& text);
  void ErrorFmt(std::u16string_view format, std::initializer_list<FormatArg> args);
  // "<class>: <message>" as an error; a cancel writes and counts nothing.
  void LogException(const std::exception& exception);
  // The same for the exception being handled (inside a catch block).
  void LogCurrentException();
  void InlineWarning(const WideString& text);
  void InlineWarningFmt(std::u16string_view format, std::initializer_list<FormatArg> args);
  void Warning(const WideString& text);
  void WarningFmt(std::u16string_view format, std::initializer_list<FormatArg> args);
  void Hint(const WideString& text);
  void HintFmt(std::u16string_view format, std::initializer_list<FormatArg> args);
  void Note(const WideString& text);
  void NoteFmt(std::u16string_view format, std::initializer_list<FormatArg> args);

  // State.
  // True for the do-nothing task only.
  bool IsDoNothing() const { return doNothing_; }
  bool IsRunning() const { return running_; }
  bool IsCancelled() const { return cancelled_; }
  bool GetSummaryMode() const { return summaryMode_; }
  void SetSummaryMode(bool value) { summaryMode_ = value; }
  bool GetLiveLog() const { return liveLog_; }
  bool GetConsoleEcho() const { return consoleEcho_; }
  void SetConsoleEcho(bool value) { consoleEcho_ = value; }
  // Where the console echo goes; standard output unless set.
  void SetConsoleStream(std::ostream* stream);
  const WideString& GetTitle() const { return title_; }
  TimePoint GetStartTime() const { return startTime_; }
  TimePoint GetEndTime() const { return endTime_; }
  int GetStepNumber() const { return stepNumber_; }
  int GetLinesWritten() const { return linesWritten_; }
  int GetSteps() const { return steps_; }
  int GetErrors() const { return errors_; }
  int GetWarnings() const { return warnings_; }
  int GetHints() const { return hints_; }
  int GetNotes() const { return notes_; }

 private:
  // A finished line of the log, kept in the text pages: one byte a
  // character when every character is below U+0100, else two.
  struct LineRecord {
    std::uint32_t page = 0;
    std::uint32_t offset = 0;  // in its page, in bytes
    std::uint32_t length = 0;  // in characters
    std::uint8_t kind = lkPlain;
    bool wide = false;
  };
  struct DoNothingTag {};
  explicit TTask(DoNothingTag);
  friend TTask& DoNothingTask();

  void UpdateProgress();
  void AppendPiece(std::u16string_view piece, int kind);
  void Echo(std::string_view utf8);
  // Moves the current line into the finished ones.
  void FinishCurrentLine();
  const LineRecord& FinishedLine(int index) const;
  void AppendLineText(const LineRecord& line, WideString& out) const;

  std::unique_ptr<TConsoleTaskHost> ownHost_;
  ITaskHost* host_;
  ITaskPage* page_ = nullptr;
  std::ostream* console_;

  bool summaryMode_ = true;
  bool running_ = false;
  bool liveLog_ = false;
  bool lineOpen_ = false;
  bool cancelled_ = false;
  bool busyCursorShown_ = false;
  bool consoleEcho_ = false;
  bool doNothing_ = false;
  int maximum_ = 100;
  int position_ = 0;
  int subMaximum_ = 0;
  int subPosition_ = 0;
  int percent_ = 0;
  WideString title_;
  TimePoint startTime_{};
  TimePoint endTime_{};
  int stepNumber_ = 1;
  int linesWritten_ = 0;
  int steps_ = 0;
  int errors_ = 0;
  int warnings_ = 0;
  int hints_ = 0;
  int notes_ = 0;
  std::unique_ptr<ITaskTimer> resetTimer_;
  // The log: the finished lines, then the current one (when there is any
  // line at all), which is the only one still written to. A build writes a
  // line a resource, so the finished ones are packed into pages of text.
  std::vector<LineRecord> finished_;
  std::vector<std::unique_ptr<char[]>> pages_;
  std::size_t pageUsed_ = 0;  // bytes in use of the last page
  std::size_t pageSize_ = 0;  // and its size
  bool hasCurrent_ = false;
  int currentKind_ = lkPlain;
  WideString current_;
  std::vector<WideString> messages_;
};

// The process-wide task, set by the program that creates it; never nullptr:
// before one is set (and after it is unset or freed) it is the do-nothing task.
TTask* GlobalTask();
// The task that stands in when the program has set none: it never starts,
// keeps and echoes no line, and never cancels, so callers use it as they use
// a real one.
TTask& DoNothingTask();
void SetGlobalTask(TTask* task);

}  // namespace gs
