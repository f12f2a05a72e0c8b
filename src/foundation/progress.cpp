/*
 * Turns a position within a range into a bar position, a percentage text and an event, and polls
 * the message queue for Esc on the way. Start sets the range and SetPosition does the work;
 * stepping and sub-positions both go through it. One process-wide object is created on demand and
 * shared under a recursive lock that the returned access object keeps holding.
 */
#include "foundation/progress.h"

#include <mutex>

#include "foundation/code_page_strings.h"
#include "foundation/objects.h"
#include "platform/format.h"
#include "platform/unicode.h"

namespace gs {

TGsProgress::TGsProgress(IProgressControl* control, int panelIndex, IMessagePump* pump)
    : CaptionFormat(LoadResString(SProgressCaptionFormat)), panelIndex_(panelIndex), pump_(pump) {
  SetControl(control);
}

TGsProgress::TGsProgress(std::unique_ptr<IProgressForm> form, int panelIndex, IMessagePump* pump)
    : CaptionFormat(LoadResString(SProgressCaptionFormat)), panelIndex_(panelIndex), pump_(pump) {
  SetControl(std::move(form));
}

TGsProgress::~TGsProgress() = default;

void TGsProgress::ForgetForm() {
  form_ = nullptr;
  bar_ = nullptr;
  // A form we own and no longer show would only leak.
  ownedForm_.reset();
}

void TGsProgress::SetControl(IProgressControl* control) {
  if (control && control == form_) return;  // binding the same form again keeps it
  // Classify before forgetting anything, so a refused control changes nothing.
  auto* form = dynamic_cast<IProgressForm*>(control);
  // The order decides: a control that implements several of these interfaces is bound as a form
  // first, then as a bar.
  auto* bar = form ? nullptr : dynamic_cast<IProgressBar*>(control);
  auto* statusBar = (form || bar) ? nullptr : dynamic_cast<IStatusBar*>(control);
  if (control && !form && !bar && !statusBar)
    throw Exception(SUnsupportedProgressControl, {control->ClassName()});
  ForgetForm();
  if (form) {
    form_ = form;
    bar_ = form->FirstProgressBar();
  } else if (bar) {
    bar_ = bar;
  } else if (statusBar) {
    statusBar_ = statusBar;
  }
}

void TGsProgress::SetControl(std::unique_ptr<IProgressForm> form) {
  IProgressForm* raw = form.get();
  if (raw == form_ && ownedForm_) return;
  ForgetForm();
  ownedForm_ = std::move(form);
  if (raw) {
    form_ = raw;
    bar_ = raw->FirstProgressBar();
  }
}

// A form or bar hides a status bar that is still bound, so Start serves only the first kind found,
// while SetPosition updates both.
int TGsProgress::GetControlKind() const {
  if (form_) return 1;
  if (bar_) return 2;
  if (statusBar_) return 3;
  return 0;
}

void TGsProgress::Reset() {
  Cancelled = false;
  position_ = 0;
  base_ = 0;
  range_ = 100;
}

void TGsProgress::Start(std::int64_t range, const WideString& caption) {
  Reset();
  range_ = range;
  switch (GetControlKind()) {
    case 1:
      if (!caption.empty()) form_->SetCaption(caption);
      if (bar_) bar_->SetMax(range);
      form_->Show();
      break;
    case 2:
      bar_->SetMax(range);
      break;
    case 3:
      // The caption replaces the format of the panel text and stays in force for later starts that
      // pass none.
      if (!caption.empty()) CaptionFormat = caption;
      break;
    default:
      break;
  }
}

// Rounds towards zero: position 2 of range 3 gives 66. The range must not be zero, which
// SetPosition checks before calling.
std::int64_t TGsProgress::Percent(std::int64_t position) const {
  return static_cast<std::int64_t>(static_cast<__int128>(100) * position / range_);
}

bool TGsProgress::SetPosition(std::int64_t position) {
  bool cancel = false;
  // An unchanged position skips the displays and the event but still takes a message, so Esc works
  // during slow steps.
  if (position != position_) {
    position_ = position;
    // Every display divides by the range; a range of zero or less has no
    // meaningful fraction.
    if ((bar_ || statusBar_ || OnProgress) && range_ <= 0) throw ERangeError(SProgressValueRange);
    if (bar_) {
      // Wide intermediate: a bar maximum times a byte position can pass 2^63.
      bar_->SetPosition(
          static_cast<std::int64_t>(static_cast<__int128>(bar_->Max()) * position / range_));
    }
    if (statusBar_) {
      statusBar_->SetPanelText(panelIndex_,
                               Format(CaptionFormat, {static_cast<long long>(Percent(position))}));
      statusBar_->Repaint();
    }
    if (OnProgress) OnProgress(*this, static_cast<int>(Percent(position)), cancel);
  }
  if (cancel) return true;
  return ProcessMessage();
}

bool TGsProgress::StepIt() { return SetPosition(position_ + 1); }

// With a base of 40, 1 done of 4 gives position 65. The part counts as 100 units, whatever the
// range is.
bool TGsProgress::SetSubPosition(std::int64_t done, std::int64_t total) {
  if (total <= 0) return false;
  return SetPosition(base_ + static_cast<std::int64_t>(static_cast<__int128>(100) * done / total));
}

bool TGsProgress::ProcessMessage() {
  if (!pump_) return false;
  TPumpMessage message;
  if (!pump_->TakeMessage(message)) return false;
  bool stop = false;
  if (message.keyDown && message.key == kVkEscape && CancelAllowed) {
    Cancelled = true;
    stop = true;
  }
  // The message is dispatched even when it was the Esc that stops the work.
  pump_->DispatchMessage(message);
  return stop;
}

namespace {

std::recursive_mutex& GlobalMutex() {
  static std::recursive_mutex m;
  return m;
}

std::unique_ptr<TGsProgress>& GlobalSlot() {
  static std::unique_ptr<TGsProgress> slot;
  return slot;
}

}  // namespace

TGsProgressAccess GlobalProgress() {
  // The lock comes before the look at the slot, so two threads cannot both create the object.
  std::unique_lock<std::recursive_mutex> lock(GlobalMutex());
  auto& slot = GlobalSlot();
  if (!slot) slot = std::make_unique<TGsProgress>();
  return TGsProgressAccess(std::move(lock), *slot);
}

void SetGlobalProgress(std::unique_ptr<TGsProgress> progress) {
  std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
  // The previous object is destroyed here, still under the lock.
  GlobalSlot() = std::move(progress);
  // The new object may come cancelled: pollers must look again.
  TGsCancelFlag::NoteSet();
}

}  // namespace gs
