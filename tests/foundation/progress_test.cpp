/*
 * Drives a progress object with recording controls and a scripted message queue, then compares the
 * calls it made. Bar, form and status bar write to one shared Journal, so a single string checks
 * both the content and the order of calls across controls. Messages queued in ScriptedPump are
 * served from inside SetPosition or ProcessMessage, which is how Escape reaches the object. The
 * last tests deal with the global instance, which is reached through a locking access object and
 * is put back to a default one after each replacement.
 */
#include "foundation/progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "foundation/objects.h"
#include "platform/unicode.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

// Recording controls: every call becomes one line of a shared journal.
struct Journal {
  std::vector<std::string> lines;
  // Empties the journal as it reads, so each check sees only the calls made since the previous
  // Take.
  std::string Take() {
    std::string all;
    for (const std::string& l : lines) all += l + ";";
    lines.clear();
    return all;
  }
};

class RecordingBar : public IProgressBar {
 public:
  explicit RecordingBar(Journal& j, std::int64_t max = 100) : j_(j), max_(max) {}
  std::string ClassName() const override { return "TProgressBar"; }
  std::int64_t Max() const override { return max_; }
  // Stores the value besides logging it, because the progress object scales positions to what Max
  // returns.
  void SetMax(std::int64_t max) override {
    max_ = max;
    j_.lines.push_back("max " + std::to_string(max));
  }
  void SetPosition(std::int64_t p) override { j_.lines.push_back("bar " + std::to_string(p)); }

 private:
  Journal& j_;
  std::int64_t max_;
};

class RecordingForm : public IProgressForm {
 public:
  // The flag is written by the destructor, so it must outlive the form. Null means the test does
  // not care when the form goes.
  RecordingForm(Journal& j, IProgressBar* bar, bool* destroyed = nullptr)
      : j_(j), bar_(bar), destroyed_(destroyed) {}
  ~RecordingForm() override {
    if (destroyed_) *destroyed_ = true;
  }
  std::string ClassName() const override { return "TProgressForm"; }
  void SetCaption(const WideString& c) override { j_.lines.push_back("caption " + WideToUtf8(c)); }
  void Show() override { j_.lines.push_back("show"); }
  IProgressBar* FirstProgressBar() override { return bar_; }

 private:
  Journal& j_;
  IProgressBar* bar_;
  bool* destroyed_;
};

class RecordingStatusBar : public IStatusBar {
 public:
  explicit RecordingStatusBar(Journal& j) : j_(j) {}
  std::string ClassName() const override { return "TStatusBar"; }
  void SetPanelText(int i, const WideString& t) override {
    j_.lines.push_back("panel" + std::to_string(i) + " " + WideToUtf8(t));
  }
  void Repaint() override { j_.lines.push_back("repaint"); }

 private:
  Journal& j_;
};

// Has a class name but is no bar, form or status bar, so binding it has to be refused; the name
// appears in the error text.
class OtherControl : public IProgressControl {
 public:
  std::string ClassName() const override { return "TButton"; }
};

// A message queue filled by the test; it records what was dispatched.
class ScriptedPump : public IMessagePump {
 public:
  std::deque<TPumpMessage> queue;
  std::vector<int> dispatched;  // message ids
  void PushKey(int key, int id) {
    TPumpMessage m;
    m.keyDown = true;
    m.key = key;
    m.id = id;
    queue.push_back(m);
  }
  void PushOther(int id) {
    TPumpMessage m;
    m.id = id;
    queue.push_back(m);
  }
  // On an empty queue m is left untouched and the result is false, which ends the serving of
  // messages.
  bool TakeMessage(TPumpMessage& m) override {
    if (queue.empty()) return false;
    m = queue.front();
    queue.pop_front();
    return true;
  }
  void DispatchMessage(const TPumpMessage& m) override { dispatched.push_back(m.id); }
};

// SetPosition answers whether the work should stop, so false means carry on.
TEST(Progress, StartsResetWithPercentCaption) {
  TGsProgress p;
  EXPECT_EQ(p.GetControlKind(), 0);
  EXPECT_EQ(p.Range(), 100);
  EXPECT_EQ(p.CaptionFormat, u"%d %%");
  EXPECT_TRUE(p.CancelAllowed);
  EXPECT_FALSE(p.Cancelled);
  // Without controls, event or pump a position change is harmless.
  EXPECT_FALSE(p.SetPosition(40));
  EXPECT_EQ(p.Position(), 40);
}

TEST(Progress, BarScalesThePositionToItsMaximum) {
  Journal j;
  RecordingBar bar(j, 200);
  TGsProgress p(&bar);
  EXPECT_EQ(p.GetControlKind(), 2);
  // The range is still the default 100 while the bar ends at 200, so position 50 is drawn at 50 *
  // 200 / 100 = 100.
  EXPECT_FALSE(p.SetPosition(50));
  EXPECT_EQ(j.Take(), "bar 100;");
  // Start gives the bar the new range as its maximum, so later positions reach it unscaled.
  p.Start(1000);
  EXPECT_EQ(j.Take(), "max 1000;");
  p.SetPosition(250);
  p.SetPosition(250);  // unchanged: nothing is updated
  p.StepIt();
  EXPECT_EQ(j.Take(), "bar 250;bar 251;");
}

TEST(Progress, ByteCountsBeyondThirtyTwoBitsDoNotOverflow) {
  Journal j;
  RecordingBar bar(j);
  TGsProgress p(&bar);
  const std::int64_t size = std::int64_t{40} << 30;  // a 40 GiB transfer
  p.Start(size);
  j.Take();
  // Multiplying position by maximum before dividing would give 30 GiB times 40 GiB, or 75 * 2^64,
  // which does not fit even in 64 bits. The scaling must avoid that intermediate value.
  p.SetPosition(size / 4 * 3);
  EXPECT_EQ(j.Take(), "bar " + std::to_string(size / 4 * 3) + ";");
  int percent = -1;
  p.OnProgress = [&](TGsProgress&, int pc, bool&) { percent = pc; };
  p.SetPosition(size / 2);
  EXPECT_EQ(percent, 50);
}

TEST(Progress, FormShowsCaptionAndDrivesItsBar) {
  Journal j;
  RecordingBar bar(j);
  RecordingForm form(j, &bar);
  TGsProgress p(&form);
  EXPECT_EQ(p.GetControlKind(), 1);
  EXPECT_EQ(p.ProgressBar(), &bar);
  p.Start(10, u"Reading");
  // Caption and maximum are set before the form is shown, so it never appears with old values.
  EXPECT_EQ(j.Take(), "caption Reading;max 10;show;");
  p.Start(10);  // no caption: the form keeps its own
  EXPECT_EQ(j.Take(), "max 10;show;");
  p.SetPosition(5);
  EXPECT_EQ(j.Take(), "bar 5;");
}

TEST(Progress, FormWithoutBarShowsButMovesNoBar) {
  Journal j;
  RecordingForm form(j, nullptr);
  TGsProgress p(&form);
  EXPECT_EQ(p.GetControlKind(), 1);
  p.Start(10, u"x");
  EXPECT_EQ(j.Take(), "caption x;show;");
  // The form has no bar to move, so the position change must pass quietly instead of using a null
  // pointer.
  EXPECT_FALSE(p.SetPosition(3));
  EXPECT_EQ(j.Take(), "");
}

TEST(Progress, StatusBarPanelShowsPercent) {
  Journal j;
  RecordingStatusBar status(j);
  TGsProgress p(&status, 2);
  EXPECT_EQ(p.GetControlKind(), 3);
  p.Start(400);
  p.SetPosition(100);
  // 100 of 400 is 25 percent, put into the default caption format. Start itself writes nothing to
  // the panel, as the journal holds only the update.
  EXPECT_EQ(j.Take(), "panel2 25 %;repaint;");
  // With a status bar the text given to Start serves as the format for the percentage, whereas a
  // form takes it as its caption.
  p.Start(400, u"Loaded %d percent");
  p.SetPosition(400);
  EXPECT_EQ(j.Take(), "panel2 Loaded 100 percent;repaint;");
}

TEST(Progress, RangeOfZeroOrLessIsARangeError) {
  Journal j;
  RecordingStatusBar status(j);
  RecordingBar bar(j);
  struct Case {
    const char* name;
    IProgressControl* control;
    bool event;
  };
  const Case cases[] = {{"status bar", &status, false}, {"bar", &bar, false}, {"event", nullptr, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGsProgress p(c.control);
    if (c.event) p.OnProgress = [](TGsProgress&, int, bool&) {};
    // A range of zero is accepted here; the error comes with the first position change, when a
    // share of the range has to be computed. An event handler alone is enough to need that share.
    p.Start(0);
    if (auto e = testing_tools::ExpectThrows<ERangeError>([&] { p.SetPosition(1); }, "no range error")) {
      EXPECT_EQ(e->Message(), u"Progress value must be greater than zero");
    }
  }
}

TEST(Progress, SubPositionsFillHundredUnitsPerPart) {
  TGsProgress p;
  p.Start(400);
  // A part total of zero or less has no fraction, so the call leaves the position alone instead of
  // dividing.
  EXPECT_FALSE(p.SetSubPosition(1, 0));
  EXPECT_FALSE(p.SetSubPosition(1, -5));
  EXPECT_EQ(p.Position(), 0);
  p.SetPosition(300);
  p.MarkBase();
  EXPECT_EQ(p.Base(), 300);
  // Counts from the marked base: 300 + 100 * 1 / 4 = 325.
  p.SetSubPosition(1, 4);
  EXPECT_EQ(p.Position(), 325);
  // A huge part still lands inside its hundred units.
  p.SetSubPosition(std::int64_t{3} << 60, std::int64_t{4} << 60);
  // Three quarters of the part gives 300 + 75. The base is still 300, not 325, so repeated
  // sub-positions replace each other rather than add up.
  EXPECT_EQ(p.Position(), 375);
  p.Reset();
  EXPECT_EQ(p.Position(), 0);
  EXPECT_EQ(p.Base(), 0);
  EXPECT_EQ(p.Range(), 100);
}

TEST(Progress, EventSeesPercentAndCanStop) {
  TGsProgress p;
  ScriptedPump pump;
  p.SetMessagePump(&pump);
  pump.PushOther(1);
  std::vector<int> seen;
  bool stopAt = false;
  p.OnProgress = [&](TGsProgress& sender, int percent, bool& cancel) {
    EXPECT_EQ(&sender, &p);
    // The flag arrives false at each call, so a handler that ignores it lets the work continue.
    EXPECT_FALSE(cancel);
    seen.push_back(percent);
    cancel = stopAt;
  };
  p.Start(200);
  EXPECT_FALSE(p.SetPosition(50));
  stopAt = true;
  EXPECT_TRUE(p.SetPosition(100));
  EXPECT_EQ(seen, (std::vector<int>{25, 50}));
  // A stop asked by the event does not take a message.
  EXPECT_EQ(pump.dispatched, (std::vector<int>{1}));
  // A stop requested by the handler is reported through the return value only; the Cancelled flag
  // is left for other sources such as Escape.
  EXPECT_FALSE(p.Cancelled);
}

TEST(Progress, EscCancelsOnlyWhenAllowedAndEveryMessageIsDispatched) {
  // With cancelling switched off, Escape becomes an ordinary message: it is still dispatched, but
  // neither the result nor the flag changes.
  struct Case {
    bool allowed;
    bool stop;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.allowed);
    ScriptedPump pump;
    TGsProgress p(nullptr, 0, &pump);
    p.CancelAllowed = c.allowed;
    pump.PushKey(kVkEscape, 7);
    // The position is unchanged, yet the queue is still served.
    EXPECT_EQ(p.SetPosition(0), c.stop);
    EXPECT_EQ(p.Cancelled, c.stop);
    EXPECT_EQ(pump.dispatched, (std::vector<int>{7}));
  }
}

TEST(Progress, ProcessMessageTakesOneMessageAtATime) {
  ScriptedPump pump;
  TGsProgress p(nullptr, 0, &pump);
  EXPECT_FALSE(p.ProcessMessage());  // empty queue
  pump.PushKey('A', 1);
  pump.PushKey(kVkEscape, 2);
  pump.PushOther(3);
  EXPECT_FALSE(p.ProcessMessage());
  EXPECT_TRUE(p.ProcessMessage());
  // The result speaks for the message just taken, so it is false again although Cancelled is still
  // set from the Escape before it.
  EXPECT_FALSE(p.ProcessMessage());
  EXPECT_EQ(pump.dispatched, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(p.Cancelled);  // stays set until the next Reset or Start
  p.Start(10);
  EXPECT_FALSE(p.Cancelled);
}

TEST(Progress, BindingControls) {
  Journal j;
  RecordingBar bar(j);
  RecordingBar formBar(j);
  RecordingForm form(j, &formBar);
  RecordingStatusBar status(j);
  TGsProgress p(&status);
  EXPECT_EQ(p.GetControlKind(), 3);
  // When several controls are bound, a form takes precedence over a bar and a bar over a status
  // bar. GetControlKind reports the one in charge: 1, 2 or 3.
  p.SetControl(&bar);  // the status bar stays bound under the bar
  EXPECT_EQ(p.GetControlKind(), 2);
  EXPECT_EQ(p.StatusBar(), &status);
  p.SetControl(&form);
  EXPECT_EQ(p.GetControlKind(), 1);
  // Binding a form also replaces the bar with the form's own first bar.
  EXPECT_EQ(p.ProgressBar(), &formBar);
  p.SetControl(nullptr);  // forgets form and bar only
  EXPECT_EQ(p.GetControlKind(), 3);

  OtherControl button;
  p.SetControl(&bar);
  try {
    p.SetControl(&button);
    FAIL() << "an unsupported control was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Unsupported progress control: TButton");
  }
  // A refused control leaves the binding as it was.
  EXPECT_EQ(p.GetControlKind(), 2);
  EXPECT_EQ(p.ProgressBar(), &bar);
}

TEST(Progress, OwnedFormIsFreedWithTheObjectOrWhenReplaced) {
  Journal j;
  bool firstGone = false, secondGone = false;
  {
    // Passing a unique_ptr hands the form over, while the raw pointer used further down only lends
    // it. The flags live outside the block so that they can be read after the progress object is
    // gone.
    TGsProgress p(std::make_unique<RecordingForm>(j, nullptr, &firstGone), 0);
    EXPECT_EQ(p.GetControlKind(), 1);
    p.SetControl(std::make_unique<RecordingForm>(j, nullptr, &secondGone));
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);
  }
  EXPECT_TRUE(secondGone);

  // A form the caller keeps is never freed by the progress object.
  bool keptGone = false;
  RecordingForm kept(j, nullptr, &keptGone);
  {
    TGsProgress p(&kept);
  }
  EXPECT_FALSE(keptGone);
}

// A poller skips the global lock while the set count stays: every set of a
// flag, and every replacement of the global object, must move it on.
TEST(Progress, CancelFlagSetsMoveTheCount) {
  TGsProgress p;
  std::uint64_t before = TGsCancelFlag::SetCount();
  // Only setting the flag to true moves the count. Clearing it, here or through Reset, gives a
  // poller nothing new to look for.
  p.Cancelled = false;
  EXPECT_EQ(TGsCancelFlag::SetCount(), before);
  p.Cancelled = true;
  EXPECT_GT(TGsCancelFlag::SetCount(), before);
  EXPECT_TRUE(p.Cancelled);
  before = TGsCancelFlag::SetCount();
  p.Reset();
  EXPECT_FALSE(p.Cancelled);
  EXPECT_EQ(TGsCancelFlag::SetCount(), before);
  SetGlobalProgress(std::make_unique<TGsProgress>());
  // The new object's flag is not set, but the count must move anyway so that a poller looks at the
  // global object again.
  EXPECT_GT(TGsCancelFlag::SetCount(), before);
  SetGlobalProgress(nullptr);
}

TEST(Progress, GlobalInstanceCanBeReplaced) {
  TGsProgress* first = &*GlobalProgress();
  EXPECT_EQ(first, &*GlobalProgress());
  EXPECT_EQ(first->GetControlKind(), 0);
  auto own = std::make_unique<TGsProgress>();
  TGsProgress* raw = own.get();
  SetGlobalProgress(std::move(own));
  EXPECT_EQ(&*GlobalProgress(), raw);
  SetGlobalProgress(nullptr);
  // Passing null does not leave the program without an instance; the next access finds a default
  // object with no controls.
  EXPECT_EQ(GlobalProgress()->GetControlKind(), 0);
}

// An access holds the object: another thread's replacement waits for it.
TEST(Progress, GlobalAccessHoldsOffAReplacement) {
  std::atomic<bool> replaced{false};
  // Declared outside the block because the join must come after the access is released. Joining
  // while still holding it would deadlock, as the thread waits for that same access.
  std::thread other;
  {
    TGsProgressAccess access = GlobalProgress();
    access->Cancelled = true;
    other = std::thread([&] {
      SetGlobalProgress(std::make_unique<TGsProgress>());
      replaced = true;
    });
    // The same thread may ask again while it holds the object.
    EXPECT_TRUE(GlobalProgress()->Cancelled);
    std::this_thread::yield();
    // Does not depend on timing: however far the other thread gets, it cannot set the flag while
    // the access is held. The yield merely gives it a chance to try.
    EXPECT_FALSE(replaced.load());
    EXPECT_TRUE(access->Cancelled);
  }
  other.join();
  EXPECT_TRUE(replaced.load());
  // The cancelled object has been replaced, so the flag read here belongs to the new one and is
  // clear.
  EXPECT_FALSE(GlobalProgress()->Cancelled);
  SetGlobalProgress(nullptr);
}

}  // namespace
}  // namespace gs
