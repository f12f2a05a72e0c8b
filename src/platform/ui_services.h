// What model code asks of the user interface: message boxes, yes/no
// questions, pumping pending messages and the busy cursor. The program
// installs one implementation at start-up: the console one (gsbuild), a
// scripted one in tests, the toolkit's in the GUI programs.
#pragma once

#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/text_types.h"

namespace gs {

class IUserInterfaceServices {
 public:
  virtual ~IUserInterfaceServices();
  virtual void ShowError(const WideString& message) = 0;
  virtual void ShowInformation(const WideString& message) = 0;
  // The same box with a Help button that shows the help topic; where no
  // help can be shown it is the plain box.
  virtual void ShowInformationWithHelp(const WideString& message, const std::string& helpTopic);
  // HelpTopic names the help topic behind the box's Help button ('' none).
  virtual bool AskYesNo(const WideString& message, const std::string& helpTopic) = 0;
  // Removes and handles every pending message of the user-interface thread.
  virtual void DispatchPendingMessages() = 0;
  // The same; a pending Escape key sets Escaped and ends the loop.
  virtual void DispatchMessagesUntilEscape(bool& escaped) = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  // A topic inside a help file; false when this system cannot show topics.
  virtual bool ShowHelpTopic(const std::string& fileName, const std::string& topic) = 0;
};

// Writes messages to an output stream, reads "y"/"yes" answers from an input
// stream (anything else, or the end of input, is No); has no messages to pump.
class TConsoleUserInterface : public IUserInterfaceServices {
 public:
  TConsoleUserInterface();  // std::cin and std::cerr
  TConsoleUserInterface(std::istream& in, std::ostream& out);
  void ShowError(const WideString& message) override;
  void ShowInformation(const WideString& message) override;
  bool AskYesNo(const WideString& message, const std::string& helpTopic) override;
  void DispatchPendingMessages() override {}
  void DispatchMessagesUntilEscape(bool& escaped) override { escaped = false; }
  void SetBusyCursor(bool) override {}
  bool ShowHelpTopic(const std::string&, const std::string&) override { return false; }

 private:
  std::istream& in_;
  std::ostream& out_;
};

// Answers from a script and records what it was shown (tests).
class TScriptedUserInterface : public IUserInterfaceServices {
 public:
  struct Shown {
    std::string kind;  // "error", "information", "question", "help"
    WideString message;
    std::string detail;  // the help topic or file
  };
  std::deque<bool> answers;      // AskYesNo takes the first; No when empty
  int pendingEscapes = 0;        // DispatchMessagesUntilEscape reports these one by one
  std::vector<Shown> shown;
  int dispatchCount = 0;
  bool busy = false;

  void ShowError(const WideString& message) override;
  void ShowInformation(const WideString& message) override;
  void ShowInformationWithHelp(const WideString& message, const std::string& helpTopic) override;
  bool AskYesNo(const WideString& message, const std::string& helpTopic) override;
  void DispatchPendingMessages() override { ++dispatchCount; }
  void DispatchMessagesUntilEscape(bool& escaped) override;
  void SetBusyCursor(bool b) override { busy = b; }
  bool ShowHelpTopic(const std::string& fileName, const std::string& topic) override;
};

// The installed services; a console implementation until a program installs
// its own. The caller keeps ownership of what it installs (nullptr resets).
IUserInterfaceServices& UserInterface();
void SetUserInterface(IUserInterfaceServices* services);

}  // namespace gs
