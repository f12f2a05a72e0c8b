// The "Please wait.." window the manager shows while a long memory
// operation runs (connecting, committing, updating a block list).
#pragma once

#include <QLabel>

#include "memvault/memvault_forms.h"
#include "platform/text_types.h"

namespace gs {

class TTmConnectingDialog : public TTmBaseForm {
  Q_OBJECT

 public:
  explicit TTmConnectingDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  // Shows the text at once.
  void SetMessage(const WideString& text);
  QLabel* MsgLabel() const { return msgLabel_; }

 private:
  QLabel* msgLabel_;
};

// Shows the window with a message for as long as it lives.
class TTmPleaseWait {
 public:
  TTmPleaseWait(QWidget* owner, const WideString& message);
  ~TTmPleaseWait();
  TTmPleaseWait(const TTmPleaseWait&) = delete;
  TTmPleaseWait& operator=(const TTmPleaseWait&) = delete;
  TTmConnectingDialog& Window() { return window_; }

 private:
  TTmConnectingDialog window_;
};

}  // namespace gs
