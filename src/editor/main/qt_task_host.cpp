#include "editor/main/qt_task_host.h"

#include <QTimer>

#include "platform/ui_services.h"

namespace gs {

namespace {

class TQtTaskTimer : public ITaskTimer {
 public:
  TQtTaskTimer(int intervalMs, std::function<void()> onTick) {
    timer_.setInterval(intervalMs);
    QObject::connect(&timer_, &QTimer::timeout, [tick = std::move(onTick)] { tick(); });
    timer_.start();
  }

 private:
  QTimer timer_;
};

}  // namespace

bool TQtTaskHost::TakeMessage(TTaskMessage& message) {
  // The task asks until nothing is left: the first call lets the pending
  // events through and reports an Escape pressed meanwhile, the next ends
  // the round.
  if (pumped_) {
    pumped_ = false;
    return false;
  }
  pumped_ = true;
  bool escaped = false;
  UserInterface().DispatchMessagesUntilEscape(escaped);
  if (!escaped) {
    pumped_ = false;
    return false;
  }
  message = TTaskMessage{};
  message.escapeKeyDown = true;
  return true;
}

bool TQtTaskHost::AskYesNo(const WideString& question, const char* helpTopic) {
  return UserInterface().AskYesNo(question, helpTopic ? helpTopic : "");
}

void TQtTaskHost::ShowInformation(const WideString& text) { UserInterface().ShowInformation(text); }

void TQtTaskHost::ShowBusyCursor() { UserInterface().SetBusyCursor(true); }

void TQtTaskHost::RestoreCursor() { UserInterface().SetBusyCursor(false); }

std::unique_ptr<ITaskTimer> TQtTaskHost::StartTimer(int intervalMs, std::function<void()> onTick) {
  return std::make_unique<TQtTaskTimer>(intervalMs, std::move(onTick));
}

}  // namespace gs
