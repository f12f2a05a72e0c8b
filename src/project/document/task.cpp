/*
 * Keeps the progress, the log and the cancel state of a long job. Start resets the counters and
 * writes the heading, Finish writes the closing lines, and in between steps move a main and a
 * sub-position that are shown as one percentage. The text writers lead to AppendPiece and NewLine,
 * which fill a current line, echo it to the console and pack finished lines into byte pages.
 * Writing and progress both handle pending host messages; a confirmed Escape only sets a flag
 * there, and the next progress update turns it into ECancelException.
 */
#include "project/document/task.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <stdexcept>

#include "platform/exception.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/task_strings.h"
#include "project/options/options.h"

namespace gs {

namespace {

// Not owned: the destructor of the task clears it, and GlobalTask falls back to the do-nothing
// task while it is null.
TTask* globalTask = nullptr;

// The two settings the task takes from the program options at every start;
// both are on unless the options say otherwise.
struct TaskSettings {
  bool liveLog = true;
  bool popupLogMessages = true;
};

TaskSettings ReadTaskSettings() {
  const TOptions* options = GlobalOptions();
  if (!options) return TaskSettings{};
  return TaskSettings{options->Settings.LiveLog, options->Settings.PopupLogMessages};
}

WideString FileNameOnly(const std::string& path) {
  // Both separators count on every platform, so "src/ui\main.rc" gives "main.rc". A path without
  // one is returned whole.
  auto slash = path.find_last_of("/\\");
  return Utf8ToWide(slash == std::string::npos ? path : path.substr(slash + 1));
}

WideString ExceptionMessage(const std::exception& e) {
  // The program's own exceptions carry wide text; the what() of others is read as UTF-8.
  if (auto* own = dynamic_cast<const Exception*>(&e)) return own->Message();
  return Utf8ToWide(e.what());
}

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double value) {
  double floor = std::floor(value);
  double fraction = value - floor;
  if (fraction > 0.5) return static_cast<int>(floor) + 1;
  if (fraction < 0.5) return static_cast<int>(floor);
  // Exactly one half is left here: 2.5 has the even floor 2 and gives 2, while 3.5 has the odd
  // floor 3 and gives 4.
  auto lower = static_cast<long long>(floor);
  return static_cast<int>(lower % 2 == 0 ? lower : lower + 1);
}

// The sub-steps fill the share of one main step. With maximum 5, position 2 and 25 of 50
// sub-steps, main is 40, sub is 50, and 50 / 5 + 40 gives 50 percent. A zero maximum gives 0 and
// avoids the division.
int ProgressPercent(int maximum, int position, int subMaximum, int subPosition) {
  if (maximum == 0) return 0;
  const double main = position * 100.0 / maximum;
  const double sub = subMaximum != 0 ? subPosition * 100.0 / subMaximum : 0.0;
  return RoundHalfEven(sub / maximum + main);
}

// A step of many sub-steps (a scan makes one per line of its file) gives the
// same percentage for long runs of them. The percentage is a function of
// the four numbers alone and never falls as the sub-position grows, so the
// last run met is kept, found to its end by halving: a sub-step inside it
// needs no arithmetic.
struct TPercentRun {
  int Maximum = 0;
  int Position = 0;
  int SubMaximum = 0;
  int First = 0;
  // Last below First makes the initial run empty, so the first lookup always misses.
  int Last = -1;
  int Percent = 0;
};

int SteppedPercent(int maximum, int position, int subMaximum, int subPosition) {
  // One run per thread, so that threads need no lock to use it.
  thread_local TPercentRun run;
  if (subPosition >= run.First && subPosition <= run.Last && maximum == run.Maximum && position == run.Position &&
      subMaximum == run.SubMaximum)
    return run.Percent;
  const int percent = ProgressPercent(maximum, position, subMaximum, subPosition);
  // The search needs a percentage that does not fall as the sub-position grows; values outside
  // these ranges are computed each time and leave the kept run as it is.
  if (maximum > 0 && subMaximum > 0 && subPosition >= 0 && subPosition <= subMaximum) {
    int low = subPosition;
    int high = subMaximum;
    // The percentage at low always equals percent. With maximum 5, position 0 and 1000 sub-steps,
    // a search from 0 ends at 25, where 0.5 still rounds to 0, and 26 gives 1.
    while (low < high) {
      // Rounded up so that low = middle always moves forward; with low 4 and high 5, rounding down
      // would give 4 again and never end.
      const int middle = low + (high - low + 1) / 2;
      if (ProgressPercent(maximum, position, subMaximum, middle) == percent)
        low = middle;
      else
        high = middle - 1;
    }
    run = {maximum, position, subMaximum, subPosition, low, percent};
  }
  return percent;
}

}  // namespace

namespace {

// The do-nothing task's host: the busy cursor goes straight to the user
// interface, as it does for a program without a task.
class TDoNothingTaskHost : public TConsoleTaskHost {
 public:
  void ShowBusyCursor() override { UserInterface().SetBusyCursor(true); }
  void RestoreCursor() override { UserInterface().SetBusyCursor(false); }
};

}  // namespace

// The task is never deleted, so it stays usable while other static objects are destroyed at exit.
TTask& DoNothingTask() {
  static TTask* task = new TTask(TTask::DoNothingTag{});
  return *task;
}

TTask* GlobalTask() { return globalTask ? globalTask : &DoNothingTask(); }
void SetGlobalTask(TTask* task) { globalTask = task; }

WideString ITaskHost::FormatDateTime(std::chrono::system_clock::time_point time) {
  std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&t, &local);
  // The text takes 19 characters and the closing zero for a four-digit year.
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  return Utf8ToWide(buffer);
}

// ownHost_ has to be declared before host_, since members are initialised in the order of their
// declaration and host_ reads it.
TTask::TTask() : ownHost_(std::make_unique<TConsoleTaskHost>()), host_(ownHost_.get()), console_(&std::cout) {}

// The host is borrowed and must outlive the task, which calls it until the end.
TTask::TTask(ITaskHost& host) : host_(&host), console_(&std::cout) {}

TTask::TTask(DoNothingTag)
    : ownHost_(std::make_unique<TDoNothingTaskHost>()), host_(ownHost_.get()), console_(&std::cout), doNothing_(true) {}

TTask::~TTask() {
  // The timer's callback holds this pointer, so the timer goes before anything else.
  resetTimer_.reset();
  if (globalTask == this) globalTask = nullptr;
}

void TTask::SetPage(ITaskPage* page) {
  page_ = page;
  if (ITaskView* view = GetView()) view->SetTask(this);
}

ITaskView* TTask::GetView() const { return page_ ? page_->GetLogView() : nullptr; }

void TTask::SetConsoleStream(std::ostream* stream) { console_ = stream ? stream : &std::cout; }

// --- progress ---------------------------------------------------------------

void TTask::SetMax(int value) {
  maximum_ = value;
  SetPosition(0);
}

void TTask::SetPosition(int value) {
  // An unchanged value also skips the host's messages and the cancel check in UpdateProgress.
  if (value == position_) return;
  position_ = value;
  UpdateProgress();
}

void TTask::SetSubMax(int value) {
  subMaximum_ = value;
  SetSubPosition(0);
}

void TTask::SetSubPosition(int value) {
  if (value == subPosition_) return;
  subPosition_ = value;
  UpdateProgress();
}

void TTask::StepBy(int count) {
  // Without sub-steps the count moves the main position; with them it moves only the sub-position.
  if (subMaximum_ <= 0) {
    subPosition_ = 0;
    SetPosition(position_ + count);
  } else {
    SetSubPosition(subPosition_ + count);
  }
}

void TTask::BeginSubSteps(int count) {
  // The position is cleared while the old sub-maximum still holds, so SetSubMax then finds it at 0
  // and triggers no second update.
  SetSubPosition(0);
  SetSubMax(count);
}

void TTask::EndSubSteps() {
  // Set directly and not through SetSubPosition, which would show the percentage falling back
  // before Step raises it. At maximum 5 and position 2, finished sub-steps show 60, and position 3
  // shows 60 again with no 40 between.
  subPosition_ = 0;
  SetSubMax(0);
  Step();
}

void TTask::ResetProgress() {
  SetSubMax(0);
  SetMax(0);
}

void TTask::UpdateProgress() {
  const int percent = SteppedPercent(maximum_, position_, subMaximum_, subPosition_);
  // Listeners hear only changes of the whole percentage, not every step.
  if (percent != percent_) {
    percent_ = percent;
    if (OnProgress) OnProgress(*this);
  }
  ProcessMessages();
  // The one place where a cancel becomes an exception. The new position is already stored by then,
  // and any setter that changes a position can throw.
  if (cancelled_) throw ECancelException();
}

void TTask::ProcessMessages() {
  TTaskMessage message;
  while (host_->TakeMessage(message)) {
    // Yes sets the flag and leaves the remaining messages waiting; after No the key is dispatched
    // like any other message. Nothing is thrown here, so writing to the log cannot end a run by
    // itself.
    if (message.escapeKeyDown && host_->AskYesNo(LoadResString(STaskCancelQuestion), "")) {
      cancelled_ = true;
      break;
    }
    host_->DispatchMessage(message);
  }
}

// --- run --------------------------------------------------------------------

void TTask::Start(const WideString& title, int steps, bool showLog) {
  // A Start inside a running task is ignored, so the outer run keeps its title, steps and
  // counters.
  if (running_ || doNothing_) return;
  if (showLog && page_) page_->ShowLogSheet();
  // A timer left from the previous run would otherwise set the new run's progress back to zero.
  resetTimer_.reset();
  ShowBusyCursor();
  // Has to precede SetMax, whose progress update would throw on a flag left set.
  cancelled_ = false;
  liveLog_ = ReadTaskSettings().liveLog;
  title_ = title;
  messages_.clear();
  SetMax(steps);
  if (summaryMode_)
    ClearLog();
  else
    WriteLine(WideString());
  stepNumber_ = 1;
  steps_ = errors_ = warnings_ = hints_ = notes_ = 0;
  lineOpen_ = false;
  startTime_ = host_->Now();
  if (!title_.empty()) {
    WriteLineFmt(u"%s", {title_});
    if (summaryMode_) WriteLineFmt(u"%s: %s", {LoadResString(STaskDate), host_->FormatDateTime(startTime_)});
  }
  if (ITaskView* view = GetView()) view->TaskStarted();
  WriteLine(WideString());
  // Set only after the heading, so that NewLine counts just the lines of the run itself.
  running_ = true;
  linesWritten_ = 0;
}

void TTask::Finish() {
  // Makes a second call harmless, which callers rely on when they finish early and again on
  // leaving a scope.
  if (!running_) return;
  running_ = false;
  endTime_ = host_->Now();
  long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(endTime_ - startTime_).count();
  // The system clock can be set back during a run, which would make the time negative.
  if (ms < 0) ms = 0;
  ms %= 24LL * 60 * 60 * 1000;  // whole days are not counted
  if (linesWritten_ > 0) WriteLine(WideString());
  if (cancelled_) {
    WriteLine(LoadResString(STaskCanceledLine));
    // Cleared before ResetProgress, whose update would otherwise throw ECancelException out of
    // Finish.
    cancelled_ = false;
    ResetProgress();
  }
  if (summaryMode_) {
    // 9999 is written in milliseconds, 60000 still as 60 seconds, and 125000 as 2 minutes and 5
    // seconds.
    if (ms < 10000)
      WriteLineFmt(LoadResString(STaskElapsedMs), {ms});
    else if (ms <= 60000)
      WriteLineFmt(LoadResString(STaskElapsedS), {ms / 1000});
    else
      WriteLineFmt(LoadResString(STaskElapsedMin), {ms / 60000, (ms % 60000) / 1000});
    WriteLineFmt(LoadResString(STaskSteps), {steps_});
    if (errors_ > 0) WriteLineFmt(LoadResString(STaskErrors), {errors_});
    if (warnings_ > 0) WriteLineFmt(LoadResString(STaskWarnings), {warnings_});
    if (hints_ > 0) WriteLineFmt(LoadResString(STaskHints), {hints_});
    if (notes_ > 0) WriteLineFmt(LoadResString(STaskNotes), {notes_});
  }
  // The last percentage stays visible for a moment. Start, ClearLog and the destructor drop the
  // timer before it can fire.
  resetTimer_ = host_->StartTimer(1000, [this] { ResetProgress(); });
  if (ITaskView* view = GetView()) view->TaskFinished();
  RestoreCursor();
  // The collected messages are shown in one box, one to a line; the setting is read afresh here,
  // so a change during the run counts.
  if (!messages_.empty() && ReadTaskSettings().popupLogMessages) {
    WideString text;
    for (const WideString& m : messages_) {
      if (!text.empty()) text += u'\n';
      text += m;
    }
    host_->ShowInformation(text);
  }
}

void TTask::ClearLog() {
  resetTimer_.reset();
  finished_.clear();
  pages_.clear();
  // No room left makes the next finished line start a new page.
  pageUsed_ = pageSize_ = 0;
  hasCurrent_ = false;
  currentKind_ = lkPlain;
  current_.clear();
  lineOpen_ = false;
  if (ITaskView* view = GetView()) {
    view->UpdateScrollBars();
    view->Repaint();
  }
}

std::chrono::milliseconds TTask::GetElapsedTime() const {
  // Finish sets endTime_, so the result belongs to the last finished run.
  return std::chrono::duration_cast<std::chrono::milliseconds>(endTime_ - startTime_);
}

void TTask::ShowBusyCursor() {
  // The flag keeps the host's show and restore calls in pairs, however often either method is
  // called.
  if (busyCursorShown_) return;
  host_->ShowBusyCursor();
  busyCursorShown_ = true;
}

void TTask::RestoreCursor() {
  if (!busyCursorShown_) return;
  host_->RestoreCursor();
  busyCursorShown_ = false;
}

// Kept until Finish shows the messages; the next Start discards them.
void TTask::AddMessage(const WideString& text) { messages_.push_back(text); }

// --- the log's lines ---------------------------------------------------------

namespace {

// Pages of finished lines; a longer line gets a page of its own size.
constexpr std::size_t kLogPageBytes = 16 * 1024;

bool AllBelow256(std::u16string_view text) {
  for (char16_t c : text)
    if (c > 0xFF) return false;
  return true;
}

}  // namespace

// The line still being written counts as the last one.
int TTask::GetLineCount() const { return static_cast<int>(finished_.size()) + (hasCurrent_ ? 1 : 0); }

const TTask::LineRecord& TTask::FinishedLine(int index) const {
  // The check also admits the index of the current line, which has no record; callers must handle
  // that index first, as GetLine and GetLineKind do.
  if (index < 0 || index >= GetLineCount()) throw std::out_of_range("TTask: log line index out of range");
  return finished_[static_cast<size_t>(index)];
}

void TTask::AppendLineText(const LineRecord& line, WideString& out) const {
  const char* bytes = pages_[line.page].get() + line.offset;
  const size_t start = out.size();
  out.resize(start + line.length);
  if (line.wide) {
    // Copied as bytes because a wide line can begin at an odd offset, after a narrow line of odd
    // length.
    std::memcpy(out.data() + start, bytes, line.length * sizeof(char16_t));
  } else {
    // Through unsigned char, so that a byte such as 0xE9 becomes U+00E9 and is not extended with
    // its sign.
    for (size_t i = 0; i < line.length; ++i) out[start + i] = static_cast<unsigned char>(bytes[i]);
  }
}

WideString TTask::GetLine(int index) const {
  if (index == static_cast<int>(finished_.size()) && hasCurrent_) return current_;
  WideString text;
  AppendLineText(FinishedLine(index), text);
  return text;
}

int TTask::GetLineKind(int index) const {
  if (index == static_cast<int>(finished_.size()) && hasCurrent_) return currentKind_;
  return FinishedLine(index).kind;
}

void TTask::FinishCurrentLine() {
  // A line whose characters all fit in one byte is stored at half size: 80 characters take 80
  // bytes, not 160. One character above U+00FF makes the whole line wide.
  const bool wide = !AllBelow256(current_);
  const size_t bytes = current_.size() * (wide ? sizeof(char16_t) : 1);
  // The record holds page, offset and length in 32 bits, so larger values are refused before they
  // are cut off.
  if (current_.size() > UINT32_MAX || bytes > UINT32_MAX) throw std::length_error("TTask: log line too long");
  // A line is never split over pages: with 100 bytes left, a line of 150 starts a new page and the
  // rest stays unused. Even an empty first line gets a page, so that its record points to one.
  if (pages_.empty() || pageSize_ - pageUsed_ < bytes) {
    if (pages_.size() >= UINT32_MAX) throw std::length_error("TTask: log too long");
    const size_t size = std::max(bytes, kLogPageBytes);
    // The bytes are left uninitialised; only those below pageUsed_ have been written, and records
    // point nowhere else.
    pages_.push_back(std::make_unique_for_overwrite<char[]>(size));
    pageSize_ = size;
    pageUsed_ = 0;
  }
  char* at = pages_.back().get() + pageUsed_;
  if (wide) {
    std::memcpy(at, current_.data(), bytes);
  } else {
    for (size_t i = 0; i < current_.size(); ++i) at[i] = static_cast<char>(current_[i]);
  }
  LineRecord line;
  line.page = static_cast<std::uint32_t>(pages_.size() - 1);
  line.offset = static_cast<std::uint32_t>(pageUsed_);
  line.length = static_cast<std::uint32_t>(current_.size());
  line.kind = static_cast<std::uint8_t>(currentKind_);
  line.wide = wide;
  finished_.push_back(line);
  pageUsed_ += bytes;
  current_.clear();
  currentKind_ = lkPlain;
}

WideString TTask::GetText() const {
  WideString text;
  // One more character per finished line leaves room for the line breaks.
  size_t size = finished_.size() + current_.size();
  for (const LineRecord& line : finished_) size += line.length;
  text.reserve(size);
  for (size_t i = 0; i < finished_.size(); ++i) {
    if (i > 0) text += u'\n';
    AppendLineText(finished_[i], text);
  }
  if (hasCurrent_) {
    if (!finished_.empty()) text += u'\n';
    text += current_;
  }
  return text;
}

// --- writing ----------------------------------------------------------------

void TTask::Echo(std::string_view utf8) {
  if (!consoleEcho_) return;
  console_->write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
  console_->flush();
}

void TTask::AppendPiece(std::u16string_view piece, int kind) {
  if (doNothing_) return;
  // The log always has a current line to write to. Creating the first one
  // ends no line the console has shown, so nothing is echoed for it.
  hasCurrent_ = true;
  // An earlier write that was not ended gets its line closed first. The result writers clear
  // lineOpen_ beforehand so that their text joins that line instead.
  if (lineOpen_) NewLine();
  lineOpen_ = true;
  current_.append(piece);
  // The kind belongs to the whole line, so the last piece added decides it.
  currentKind_ = kind;
  if (liveLog_) {
    if (ITaskView* view = GetView()) {
      view->ScrollToEnd();
      view->Repaint();
    }
  }
  Echo(WideToUtf8(piece));
}

// Splits the text at CR, LF or CR LF and leaves the last piece open, so that a result can follow
// on the same line.
void TTask::WriteKind(const WideString& text, int kind) {
  std::u16string_view rest(text);
  for (;;) {
    auto brk = rest.find_first_of(u"\r\n");
    if (brk == std::u16string_view::npos) {
      AppendPiece(rest, kind);
      break;
    }
    AppendPiece(rest.substr(0, brk), kind);
    // CR LF is skipped as one break of width 2; counting its two characters apart would add an
    // empty line.
    size_t width = rest[brk] == u'\r' && brk + 1 < rest.size() && rest[brk + 1] == u'\n' ? 2 : 1;
    rest.remove_prefix(brk + width);
    NewLine();
  }
  ProcessMessages();
}

void TTask::NewLine() {
  if (doNothing_) return;
  // An empty current line is finished too, which is how blank lines get into the log.
  if (hasCurrent_) FinishCurrentLine();
  hasCurrent_ = true;
  lineOpen_ = false;
  Echo("\n");
  if (running_) ++linesWritten_;
  ProcessMessages();
}

void TTask::WriteLineKind(const WideString& text, int kind) {
  // With empty text this just ends the current line: it closes one with text in it, or adds a
  // blank one.
  if (!text.empty()) WriteKind(text, kind);
  NewLine();
}

void TTask::WriteFmtKind(std::u16string_view format, std::initializer_list<FormatArg> args, int kind) {
  WriteKind(Format(format, args), kind);
}

void TTask::WriteFmt(std::u16string_view format, std::initializer_list<FormatArg> args) {
  WriteKind(Format(format, args), lkPlain);
}

void TTask::WriteLineFmtKind(std::u16string_view format, std::initializer_list<FormatArg> args, int kind) {
  WriteLineKind(Format(format, args), kind);
}

void TTask::WriteLineFmt(std::u16string_view format, std::initializer_list<FormatArg> args) {
  WriteLineKind(Format(format, args), lkPlain);
}

// Start sets the number back to 1, so numbering runs through one task.
void TTask::WriteNumbered(const WideString& text) {
  WriteLine(WideString());
  WriteLine(Format(u"%d. ", {stepNumber_}) + text);
  ++stepNumber_;
}

void TTask::WriteNumberedFmt(std::u16string_view format, std::initializer_list<FormatArg> args) {
  WriteNumbered(Format(format, args));
}

void TTask::WriteStep(std::u16string_view format, const WideString& argument, bool numbered) {
  if (numbered)
    WriteNumberedFmt(format, {argument});
  else
    WriteFmt(format, {argument});
}

void TTask::WriteLanguageStep(std::u16string_view format, const std::string& sourceFile,
                              const std::string& outputFile, bool numbered, const WideString& languageName) {
  if (numbered)
    WriteNumberedFmt(format, {outputFile, languageName, sourceFile});
  else
    WriteFmt(format, {outputFile, languageName, sourceFile});
}

void TTask::WriteScanning(const std::string& fileName, bool numbered) {
  WriteStep(LoadResString(STaskScanning), Utf8ToWide(fileName), numbered);
}

void TTask::WriteCreatingVersion(const std::string& sourceFile, const std::string& outputFile, bool numbered,
                                 const WideString& languageName) {
  WriteLanguageStep(LoadResString(STaskCreatingVersion), sourceFile, outputFile, numbered, languageName);
}

void TTask::WriteCreatingResourceFile(const std::string& sourceFile, const std::string& outputFile,
                                      bool numbered, const WideString& languageName) {
  WriteLanguageStep(LoadResString(STaskCreatingResourceFile), sourceFile, outputFile, numbered, languageName);
}

void TTask::WriteFileStep(const std::string& fileName) {
  WriteFmt(LoadResString(STaskFileStep), {FileNameOnly(fileName)});
}

void TTask::WriteCreatingLanguageVersion(const std::string& fileName, const WideString& languageName) {
  Write(LoadResString(STaskStepArrow) +
        Format(STaskCreatingLanguageVersion, {languageName, FileNameOnly(fileName)}));
}

void TTask::WriteCreatingVersionStep(const std::string& sourceFile, const std::string& outputFile,
                                     const WideString& languageName) {
  Write(LoadResString(STaskStepArrow) +
        Format(STaskCreatingVersion, {outputFile, languageName, FileNameOnly(sourceFile)}));
}

// --- results ----------------------------------------------------------------

void TTask::Ok() {
  // Lets the result join the line that announced the step, where AppendPiece would otherwise begin
  // a new one.
  lineOpen_ = false;
  WriteKind(LoadResString(STaskOk), lkPlain);
  NewLine();
  ++steps_;
}

void TTask::Failed(const WideString& text) {
  lineOpen_ = false;
  // An empty text stands for the standard failure text. The error kind then covers the whole line,
  // including the step's announcement.
  WriteKind(text.empty() ? LoadResString(STaskFailed) : text, lkError);
  NewLine();
  ++errors_;
}

void TTask::FailedFmt(std::u16string_view format, std::initializer_list<FormatArg> args) {
  Failed(Format(format, args));
}

void TTask::Error(const WideString& text) {
  lineOpen_ = false;
  WriteKind(Format(STaskErrorPrefix, {text}), lkError);
  NewLine();
  ++errors_;
}

void TTask::ErrorFmt(std::u16string_view format, std::initializer_list<FormatArg> args) {
  lineOpen_ = false;
  WriteKind(Format(format, args), lkError);
  NewLine();
  ++errors_;
}

void TTask::LogException(const std::exception& exception) {
  // A cancel is the user's choice and not an error, so it is neither written nor counted.
  if (dynamic_cast<const ECancelException*>(&exception)) return;
  lineOpen_ = false;
  // The message alone: a class name of the program means nothing to a user.
  WriteKind(Format(STaskErrorPrefix, {ExceptionMessage(exception)}), lkError);
  NewLine();
  ++errors_;
}

void TTask::LogCurrentException() {
  // Meant for a catch block; with no exception being handled the pointer is null and nothing is
  // logged.
  std::exception_ptr current = std::current_exception();
  if (!current) return;
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    LogException(e);
  } catch (...) {
    // An exception that is not a std::exception has no message to read, so a question mark stands
    // in, and it still counts as an error.
    lineOpen_ = false;
    WriteKind(Format(STaskErrorPrefix, {u"?"}), lkError);
    NewLine();
    ++errors_;
  }
}

// Joins the open line and leaves it open, so a following Ok or Failed still lands on it. Warning,
// in contrast, takes a line of its own and ends it.
void TTask::InlineWarning(const WideString& text) {
  lineOpen_ = false;
  WriteKind(Format(STaskWarningPrefix, {text}), lkWarning);
  ++warnings_;
}

void TTask::InlineWarningFmt(std::u16string_view format, std::initializer_list<FormatArg> args) {
  InlineWarning(Format(format, args));
}

void TTask::Warning(const WideString& text) {
  WriteLineKind(Format(STaskWarningPrefix, {text}), lkWarning);
  ++warnings_;
}

void TTask::WarningFmt(std::u16string_view format, std::initializer_list<FormatArg> args) {
  Warning(Format(format, args));
}

void TTask::Hint(const WideString& text) {
  // Written without clearing lineOpen_, so an open line is ended first and the hint stands alone.
  WriteLineKind(Format(STaskHintPrefix, {text}), lkHint);
  ++hints_;
}

void TTask::HintFmt(std::u16string_view format, std::initializer_list<FormatArg> args) {
  Hint(Format(format, args));
}

void TTask::Note(const WideString& text) {
  WriteLineKind(Format(STaskNotePrefix, {text}), lkNote);
  // Finish prints this count in summary mode if it is above zero.
  ++notes_;
}

void TTask::NoteFmt(std::u16string_view format, std::initializer_list<FormatArg> args) {
  Note(Format(format, args));
}

}  // namespace gs
