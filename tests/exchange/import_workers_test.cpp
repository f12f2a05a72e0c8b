/*
 * Checks the progress and cancel handling that import workers share, and the hold that keeps a
 * document from being used twice. A TStepper turns positions into percentages for its handler and
 * takes messages from a task host, where Escape sets Cancel. A TDocumentWorker receives the same
 * reports through its overrides, and its THold marks a document as held for as long as the object
 * lives.
 */
#include "exchange/import/import_workers.h"

#include <gtest/gtest.h>

#include <deque>

#include "project/document/task.h"

namespace gs {
namespace {

class TQueueHost : public TConsoleTaskHost {
 public:
  std::deque<TTaskMessage> Queue;
  std::vector<int> Dispatched;
  bool TakeMessage(TTaskMessage& message) override {
    if (Queue.empty()) return false;
    message = Queue.front();
    Queue.pop_front();
    return true;
  }
  void DispatchMessage(const TTaskMessage& message) override { Dispatched.push_back(message.id); }
};

struct Recorder {
  std::vector<int> percents;
  void Bind(TStepper& s) {
    s.OnProgress = [this](void*, int percent, bool&) { percents.push_back(percent); };
  }
};

TEST(StepperTest, PercentFollowsPositionOverTotal) {
  TStepper s;
  Recorder r;
  r.Bind(s);
  s.Start(200);
  s.Advance(1);
  // Position 2 of 200 gives 1 percent; position 1 before it was cut down to 0.
  s.Advance(1);
  EXPECT_EQ(r.percents, (std::vector<int>{0, 0, 1}));
  r.percents.clear();
  s.Start(100);
  s.SetSubPosition(30);
  // A sub-position replaces the one before it, so the percentage may fall from 30 to 10.
  s.SetSubPosition(10);
  EXPECT_EQ(r.percents, (std::vector<int>{0, 30, 10}));
  s.Start(308);
  s.Advance(1);
  s.Step(100);
  EXPECT_EQ(s.Position, 101);
  // Step adds its 100 to the position 1 left by Advance and brings Base to the same 101.
  EXPECT_EQ(s.Base, 101);
}

TEST(StepperTest, EmptyCountReportsZeroAndOverflowRaises) {
  TStepper s;
  Recorder r;
  r.Bind(s);
  // With a total of zero the percentage stays 0 instead of being divided out.
  s.Start(0);
  s.Advance(5);
  EXPECT_EQ(r.percents, (std::vector<int>{0, 0}));
  TStepper quiet;  // no handler: only the addition is checked
  quiet.Start(100);
  // Leaves the position 10 below the largest int, so adding 20 must raise.
  quiet.Advance(2147483647 - 10);
  EXPECT_THROW(quiet.Advance(20), EIntOverflow);
  s.Start(100);
  EXPECT_THROW(s.Advance(30000000), EIntOverflow);  // 30000000 * 100 does not fit
}

TEST(StepperTest, EscapeSetsCancelWithoutHandlerAndStartClearsIt) {
  TQueueHost host;
  // The first field marks Escape. Reading stops there, so message 3 stays queued until the second
  // Start.
  host.Queue = {{false, 1}, {true, 2}, {false, 3}};
  TStepper s(&host);
  s.Start(10);
  EXPECT_TRUE(s.Cancel);
  EXPECT_EQ(host.Dispatched, (std::vector<int>{1}));  // the Escape itself is not dispatched
  s.Start(10);
  EXPECT_FALSE(s.Cancel);
  EXPECT_EQ(host.Dispatched, (std::vector<int>{1, 3}));
}

class TCountingWorker : public TDocumentWorker {
 public:
  int started = 0;
  std::vector<int> percents;
  void Started(TStepper&) override { ++started; }
  void Progress(void*, int percent, bool& cancel) override {
    percents.push_back(percent);
    // With a total of 4 the reports are 0, 25 and 50, so the loop in Run ends after two advances.
    if (percent >= 50) cancel = true;
  }
  bool Run() override {
    // Lives until Run returns, which is why the document is free again in the checks after it.
    THold hold(Document);
    Stepper().Start(4);
    while (!Stepper().Cancel) {
      Stepper().Advance(1);
      CheckDocumentFree(nullptr);
      held = IsDocumentHeld(Document);
    }
    return true;
  }
  bool held = false;
};

TEST(DocumentWorkerTest, OverridesReceiveTheStepperReportsAndTheDocumentIsHeldDuringRun) {
  TCountingWorker w;
  auto* doc = reinterpret_cast<TDocument*>(&w);  // only the address is used
  w.Document = doc;
  EXPECT_TRUE(w.Run());
  EXPECT_EQ(w.started, 1);
  EXPECT_EQ(w.percents, (std::vector<int>{0, 25, 50}));
  EXPECT_TRUE(w.held);
  EXPECT_FALSE(TDocumentWorker::IsDocumentHeld(doc));
  EXPECT_NO_THROW(TDocumentWorker::CheckDocumentFree(doc));
}

TEST(DocumentWorkerTest, CheckRefusesAHeldDocument) {
  TCountingWorker w;
  auto* doc = reinterpret_cast<TDocument*>(&w);
  // The using declaration makes THold reachable from the test, outside a worker's own methods.
  struct THolder : TDocumentWorker {
    bool Run() override { return true; }
    using TDocumentWorker::THold;
  };
  THolder::THold hold(doc);
  EXPECT_THROW(TDocumentWorker::CheckDocumentFree(doc), Exception);
}

}  // namespace
}  // namespace gs
