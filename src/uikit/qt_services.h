// The Qt side of what model code asks of the user interface
// (platform/ui_services.h and platform/dialog_registry.h): message boxes and
// questions, letting pending events through while a long operation runs
// (Escape asks it to stop; other input waits, so no second command starts
// inside the first), the busy cursor, the clipboard and the file dialogs.
// The GUI programs install them at start-up (a TQtServices object living as
// long as the program); the model keeps calling its interfaces.
#pragma once

#include <memory>
#include <string>

#include "platform/dialog_registry.h"
#include "platform/ui_services.h"

class QMessageBox;
class QWidget;

namespace gs {

class TQtUserInterface : public IUserInterfaceServices {
 public:
  TQtUserInterface();
  ~TQtUserInterface() override;

  // The boxes belong to the active window of the program.
  void ShowError(const WideString& message) override;
  void ShowInformation(const WideString& message) override;
  // OK, with a Help button that opens the topic when one is named.
  void ShowInformationWithHelp(const WideString& message, const std::string& helpTopic) override;
  // Yes and No, with a Help button that opens the topic when one is named.
  bool AskYesNo(const WideString& message, const std::string& helpTopic) override;
  void DispatchPendingMessages() override;
  void DispatchMessagesUntilEscape(bool& escaped) override;
  // Nested: the cursor is busy until every call that made it so has ended.
  void SetBusyCursor(bool busy) override;
  bool ShowHelpTopic(const std::string& fileName, const std::string& topic) override;

  int BusyDepth() const { return busyDepth_; }

 private:
  // Lets pending events through, holding back user input; true when Escape
  // was pressed meanwhile.
  bool Dispatch();

  int busyDepth_ = 0;
  bool dispatching_ = false;
};

// The system clipboard. Unicode and 8-bit text are one text here (8-bit text
// goes in and out through the system code page); named formats are MIME
// types "application/x-glossant-<name>" beside it.
class TQtClipboard : public IClipboard {
 public:
  void Clear() override;
  void SetAsWideText(const WideString& text) override;
  void SetAsText(const AnsiString& text) override;
  bool HasWideText() const override;
  bool HasText() const override;
  WideString GetAsWideText() const override;
  AnsiString GetAsText() const override;
  bool HasFormat(const std::string& format) const override;
  std::string GetFormatData(const std::string& format) const override;
  void SetFormatData(const std::string& format, const std::string& data) override;

  static std::string MimeTypeOf(const std::string& format);
};

// A window that takes input while a long operation lets events through (a
// progress box with a Cancel button of its own).
void AllowInputWhileBusy(QWidget* window, bool allow = true);

// The message boxes of the services, built but not shown (tests look at them
// through the modal runner): kind "error", "information" or "question".
std::unique_ptr<QMessageBox> MakeMessageBox(const std::string& kind, const WideString& message, QWidget* parent);

// Installs the user interface, the clipboard and the file dialog of this
// unit for the program, and takes them out again at the end of its life.
class TQtServices {
 public:
  TQtServices();
  ~TQtServices();
  TQtServices(const TQtServices&) = delete;
  TQtServices& operator=(const TQtServices&) = delete;

  TQtUserInterface& UserInterface() { return userInterface_; }
  TQtClipboard& Clipboard() { return clipboard_; }

 private:
  TQtUserInterface userInterface_;
  TQtClipboard clipboard_;
  TScopedDialog<IFileDialog> fileDialog_;
};

}  // namespace gs
