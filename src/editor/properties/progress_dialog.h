// A modeless progress window with a Cancel button for long reads and
// exports: the caller starts it, reports percentages and asks whether the
// user cancelled; pending events are let through at each call, and Escape
// cancels.
#pragma once

#include "platform/text_types.h"
#include "uikit/forms.h"

class QProgressBar;
class QPushButton;

namespace gs {

class TGsProgressDialog : public TGsDialog {
  Q_OBJECT

 public:
  explicit TGsProgressDialog(QWidget* parent = nullptr);

  // The caption, the bar's maximum, and the window shown (not modally).
  void Start(const WideString& caption, int maximum);
  // The bar at percentage x maximum / 100, then pending events.
  void SetProgress(int percentage);
  // Pending events first.
  bool IsCancelled();
  bool CanCancel() const;
  void CancelButtonClick();
  void Retranslate() override;

  QProgressBar* ProgressBar() const { return progressBar_; }
  QPushButton* CancelButton() const { return cancelButton_; }

 private:
  // Only while Cancel is shown: every pending event, Escape setting
  // "cancelled" instead of reaching a window.
  void ProcessMessages();

  QProgressBar* progressBar_;
  QPushButton* cancelButton_;
  bool cancelled_ = false;
};

}  // namespace gs
