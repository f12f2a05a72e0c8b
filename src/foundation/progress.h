// The progress display of work measured in bytes or percent (reading a large
// XML file, transfers, unpacking): it drives a form with a bar, a bar or a
// status-bar panel, reports through an event and lets the user cancel with
// Esc. The controls and the message queue are reached through the small
// interfaces of platform/progress_view.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/progress_view.h"
#include "platform/text_types.h"

namespace gs {

// The cancel flag of a progress object, read and written like a bool. Each
// time a flag is set, a process-wide count moves on, so a loop that polls the
// global object after every small step (the XML reader after each element it
// hands) can tell without its lock that no flag was set since it last looked.
class TGsCancelFlag {
 public:
  TGsCancelFlag(bool value = false) : value_(value) {  // NOLINT: reads as a bool
    if (value) NoteSet();
  }
  TGsCancelFlag(const TGsCancelFlag&) = delete;
  TGsCancelFlag& operator=(const TGsCancelFlag& other) { return *this = static_cast<bool>(other); }
  TGsCancelFlag& operator=(bool value) {
    value_ = value;
    if (value) NoteSet();
    return *this;
  }
  operator bool() const { return value_; }  // NOLINT: reads as a bool

  // How often any flag was set (or the global object replaced) so far.
  static std::uint64_t SetCount() { return setCount_.load(std::memory_order_acquire); }
  static void NoteSet() { setCount_.fetch_add(1, std::memory_order_release); }

 private:
  bool value_;
  static inline std::atomic<std::uint64_t> setCount_{0};
};

class TGsProgress {
 public:
  using TProgressEvent = std::function<void(TGsProgress& sender, int percent, bool& cancel)>;

  // control may be nullptr; the pump may be nullptr (no messages are taken)
  // and must outlive the object.
  explicit TGsProgress(IProgressControl* control = nullptr, int panelIndex = 0,
                       IMessagePump* pump = nullptr);
  // Takes ownership of the form; it is freed with the progress object.
  TGsProgress(std::unique_ptr<IProgressForm> form, int panelIndex, IMessagePump* pump = nullptr);
  ~TGsProgress();
  TGsProgress(const TGsProgress&) = delete;
  TGsProgress& operator=(const TGsProgress&) = delete;

  // Binds a form, a progress bar or a status bar (nullptr: forgets the form
  // and the bar only). The caller keeps the control. Any other control
  // raises "Unsupported progress control: %s". A bound status bar stays
  // bound when another control is bound.
  void SetControl(IProgressControl* control);
  // Binds a form the progress object owns from now on.
  void SetControl(std::unique_ptr<IProgressForm> form);
  void SetMessagePump(IMessagePump* pump) { pump_ = pump; }

  // 1 form, 2 progress bar, 3 status bar, 0 none.
  int GetControlKind() const;

  void Reset();
  void Start(std::int64_t range, const WideString& caption = WideString());
  // Each returns true when the caller should stop (the event asked for it,
  // or Esc was pressed).
  bool SetPosition(std::int64_t position);
  bool StepIt();
  // Position base + 100 * done / total; false and no change for total <= 0.
  bool SetSubPosition(std::int64_t done, std::int64_t total);
  // The next part starts where the last one ended.
  void MarkBase() { base_ = position_; }
  // Takes at most one pending message and dispatches it; true when it was
  // an Esc key-down while cancelling is allowed.
  bool ProcessMessage();

  WideString CaptionFormat;
  bool CancelAllowed = true;
  TGsCancelFlag Cancelled = false;
  TProgressEvent OnProgress;

  std::int64_t Range() const { return range_; }
  std::int64_t Base() const { return base_; }
  std::int64_t Position() const { return position_; }
  int PanelIndex() const { return panelIndex_; }
  IProgressForm* Form() const { return form_; }
  IProgressBar* ProgressBar() const { return bar_; }
  IStatusBar* StatusBar() const { return statusBar_; }

 private:
  void ForgetForm();
  std::int64_t Percent(std::int64_t position) const;

  std::int64_t range_ = 100;
  std::int64_t base_ = 0;
  std::int64_t position_ = 0;
  IProgressForm* form_ = nullptr;
  std::unique_ptr<IProgressForm> ownedForm_;
  IProgressBar* bar_ = nullptr;
  IStatusBar* statusBar_ = nullptr;
  int panelIndex_ = 0;
  IMessagePump* pump_ = nullptr;
};

// Access to the process-wide progress object: the object's lock is held for
// as long as the access lives, so another thread neither uses it nor replaces
// it meanwhile. The lock is recursive: the same thread may ask again (a
// progress handler, say). Keep an access no longer than the use.
class TGsProgressAccess {
 public:
  TGsProgressAccess(std::unique_lock<std::recursive_mutex> lock, TGsProgress& progress)
      : lock_(std::move(lock)), progress_(&progress) {}
  TGsProgress* operator->() const { return progress_; }
  TGsProgress& operator*() const { return *progress_; }

 private:
  std::unique_lock<std::recursive_mutex> lock_;
  TGsProgress* progress_;
};

// The process-wide progress object. It is created without a control on
// first use; a program's start-up (or a test) may install its own (not while
// the same thread holds an access).
TGsProgressAccess GlobalProgress();
void SetGlobalProgress(std::unique_ptr<TGsProgress> progress);

}  // namespace gs
