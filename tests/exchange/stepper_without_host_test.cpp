// The stepper without a task host of its own, as exports and package builds
// use it: whole steps, steps replaced inside a step, and the cancel flag set
// by Escape through the program's message loop or by a handler.
#include <gtest/gtest.h>

#include <vector>

#include "exchange/import/import_workers.h"
#include "platform/ui_services.h"

namespace gs {
namespace {

class HostlessStepperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui);
    stepper.OnProgress = [this](void*, int percent, bool&) { reports.push_back(percent); };
  }
  void TearDown() override { SetUserInterface(nullptr); }

  TScriptedUserInterface ui;
  TStepper stepper;
  std::vector<int> reports;
};

TEST_F(HostlessStepperTest, StepsAndSubPositions) {
  stepper.Start(200);
  stepper.Advance(1);
  stepper.Advance(1);
  EXPECT_EQ(reports, (std::vector<int>{0, 0, 1}));

  reports.clear();
  stepper.Start(100);
  stepper.SetSubPosition(30);
  stepper.SetSubPosition(10);
  EXPECT_EQ(reports, (std::vector<int>{0, 30, 10}));

  stepper.Start(308);
  stepper.Advance(1);
  stepper.Step(100);
  EXPECT_EQ(stepper.Position, 101);
  EXPECT_EQ(stepper.Base, 101);
  stepper.SetSubPosition(50);
  EXPECT_EQ(stepper.Position, 151);
  EXPECT_EQ(stepper.Base, 101);
}

TEST_F(HostlessStepperTest, AnEmptyCountReportsWithoutFailing) {
  stepper.Start(0);
  stepper.SetSubPosition(0);
  EXPECT_EQ(reports, (std::vector<int>{0, 0}));
}

TEST_F(HostlessStepperTest, EscapeOrTheHandlerCancelsAndStartClearsIt) {
  stepper.OnProgress = nullptr;
  stepper.Start(10);
  ui.pendingEscapes = 1;
  stepper.Advance(1);
  EXPECT_TRUE(stepper.Cancel);
  stepper.Advance(1);
  EXPECT_TRUE(stepper.Cancel) << "a cancel stays set";
  stepper.Start(10);
  EXPECT_FALSE(stepper.Cancel);

  stepper.OnProgress = [](void*, int percent, bool& cancel) { cancel = cancel || percent >= 50; };
  stepper.SetSubPosition(4);
  EXPECT_FALSE(stepper.Cancel);
  stepper.SetSubPosition(5);
  EXPECT_TRUE(stepper.Cancel);
}

}  // namespace
}  // namespace gs
