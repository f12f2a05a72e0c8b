/*
 * Keeps a running count and turns it into a percent. Base is where the current step began:
 * sub-positions are measured from it, and finishing a step moves it. Each change ends in Update,
 * which pumps messages before calling the progress handler.
 */
#include "exchange/export_stepper.h"

#include "platform/ui_services.h"

namespace gs {

void TExportStepper::Start(std::int64_t total) {
  Cancel = false;
  Total = total;
  Position = 0;
  Base = 0;
  Update();
}

void TExportStepper::Advance(std::int64_t units) {
  Position += units;
  Base = Position;
  Update();
}

void TExportStepper::SetSubPosition(std::int64_t units) {
  Position = Base + units;
  Update();
}

void TExportStepper::Step(std::int64_t units) {
  Position = Base + units;
  Base = Position;
  Update();
}

int TExportStepper::Percent() const {
  if (Total <= 0) return 100;
  // Position 50 of Total 200 gives 25.
  return static_cast<int>(Position * 100 / Total);
}

void TExportStepper::Update() {
  // Keeps the window alive; Escape asks to stop.
  bool escaped = false;
  UserInterface().DispatchMessagesUntilEscape(escaped);
  if (escaped) Cancel = true;
  if (OnProgress) OnProgress(Percent(), Cancel);
}

}  // namespace gs
