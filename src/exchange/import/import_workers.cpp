#include "exchange/import/import_workers.h"

#include <map>

#include "exchange/import/import_strings.h"
#include "foundation/file_strings.h"
#include "platform/ui_services.h"
#include "project/document/task.h"

namespace gs {

namespace {

std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
  std::int32_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) throw EIntOverflow(SIntOverflow);
  return r;
}

// Documents held by running workers, with the number of holds (a worker
// may run a nested one on the same document, as the upgrade runs the merge).
std::map<const TDocument*, int>& Holds() {
  static std::map<const TDocument*, int> holds;
  return holds;
}

}  // namespace

TStepper::TStepper(ITaskHost* host) : Sender(this), host_(host) {}

void TStepper::Start(std::int32_t total) {
  Cancel = false;
  Total = total;
  Position = 0;
  Base = 0;
  Update();
  if (OnStart) OnStart(*this);
}

void TStepper::Advance(std::int32_t count) {
  Position = CheckedAdd(Position, count);
  Base = Position;
  Update();
}

void TStepper::SetSubPosition(std::int32_t count) {
  Position = CheckedAdd(Base, count);
  Update();
}

void TStepper::Step(std::int32_t count) {
  Position = CheckedAdd(Base, count);
  Base = Position;
  Update();
}

void TStepper::Update() {
  if (host_) {
    TTaskMessage message;
    while (host_->TakeMessage(message)) {
      if (message.escapeKeyDown) {
        Cancel = true;
        break;
      }
      host_->DispatchMessage(message);
    }
  } else {
    // Without a host of its own the program's message loop is kept alive.
    bool escaped = false;
    UserInterface().DispatchMessagesUntilEscape(escaped);
    if (escaped) Cancel = true;
  }
  if (!OnProgress) return;
  // An empty count reports nothing done rather than dividing by zero.
  int percent = 0;
  if (Total != 0) {
    std::int32_t product = 0;
    if (__builtin_mul_overflow(Position, static_cast<std::int32_t>(100), &product)) throw EIntOverflow(SIntOverflow);
    percent = product / Total;
  }
  OnProgress(Sender, percent, Cancel);
}

TDocumentWorker::TDocumentWorker() {
  // Virtual dispatch through this: a subclass's overrides get the reports.
  stepper_.OnStart = [this](TStepper& sender) { Started(sender); };
  stepper_.OnProgress = [this](void* sender, int percent, bool& cancel) { Progress(sender, percent, cancel); };
}

TDocumentWorker::~TDocumentWorker() = default;

void TDocumentWorker::Started(TStepper&) {}
void TDocumentWorker::Progress(void*, int, bool&) {}

bool TDocumentWorker::IsDocumentHeld(const TDocument* document) {
  return document && Holds().count(document) != 0;
}

void TDocumentWorker::CheckDocumentFree(const TDocument* document) {
  if (IsDocumentHeld(document)) throw Exception(SDocumentBusy);
}

TDocumentWorker::THold::THold(const TDocument* document) : document_(document) {
  if (document_) ++Holds()[document_];
}

TDocumentWorker::THold::~THold() {
  if (!document_) return;
  auto it = Holds().find(document_);
  if (it != Holds().end() && --it->second <= 0) Holds().erase(it);
}

}  // namespace gs
