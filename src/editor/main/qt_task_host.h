// The task's window side in the editor: pending events are let through on
// every progress step (Escape asks whether to stop), questions and boxes are
// the user-interface services', and the reset timer is a Qt timer.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "project/document/task.h"

namespace gs {

class TQtTaskHost : public ITaskHost {
 public:
  bool TakeMessage(TTaskMessage& message) override;
  void DispatchMessage(const TTaskMessage&) override {}
  bool AskYesNo(const WideString& question, const char* helpTopic) override;
  void ShowInformation(const WideString& text) override;
  void ShowBusyCursor() override;
  void RestoreCursor() override;
  std::unique_ptr<ITaskTimer> StartTimer(int intervalMs, std::function<void()> onTick) override;
  std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }

 private:
  // One round of letting events through per call of the task's loop.
  bool pumped_ = false;
};

}  // namespace gs
