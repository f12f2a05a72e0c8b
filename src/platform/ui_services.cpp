#include "platform/ui_services.h"

#include <atomic>
#include <iostream>

#include "platform/ascii_text.h"
#include "platform/unicode.h"

namespace gs {

IUserInterfaceServices::~IUserInterfaceServices() = default;

void IUserInterfaceServices::ShowInformationWithHelp(const WideString& message, const std::string&) {
  ShowInformation(message);
}

TConsoleUserInterface::TConsoleUserInterface() : in_(std::cin), out_(std::cerr) {}
TConsoleUserInterface::TConsoleUserInterface(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

void TConsoleUserInterface::ShowError(const WideString& message) { out_ << WideToUtf8(message) << std::endl; }
void TConsoleUserInterface::ShowInformation(const WideString& message) {
  out_ << WideToUtf8(message) << std::endl;
}

bool TConsoleUserInterface::AskYesNo(const WideString& message, const std::string&) {
  out_ << WideToUtf8(message) << " [y/N] " << std::flush;
  std::string answer;
  if (!std::getline(in_, answer)) return false;
  answer = AsciiLowerCase(answer);
  return answer == "y" || answer == "yes";
}

void TScriptedUserInterface::ShowError(const WideString& message) { shown.push_back({"error", message, ""}); }
void TScriptedUserInterface::ShowInformation(const WideString& message) {
  shown.push_back({"information", message, ""});
}
void TScriptedUserInterface::ShowInformationWithHelp(const WideString& message, const std::string& helpTopic) {
  shown.push_back({"information", message, helpTopic});
}
bool TScriptedUserInterface::AskYesNo(const WideString& message, const std::string& helpTopic) {
  shown.push_back({"question", message, helpTopic});
  if (answers.empty()) return false;
  bool a = answers.front();
  answers.pop_front();
  return a;
}
void TScriptedUserInterface::DispatchMessagesUntilEscape(bool& escaped) {
  ++dispatchCount;
  escaped = pendingEscapes > 0;
  if (escaped) --pendingEscapes;
}
bool TScriptedUserInterface::ShowHelpTopic(const std::string& fileName, const std::string& topic) {
  shown.push_back({"help", Utf8ToWide(topic), fileName});
  return true;
}

namespace {
std::atomic<IUserInterfaceServices*> gInstalled{nullptr};
}

IUserInterfaceServices& UserInterface() {
  if (IUserInterfaceServices* s = gInstalled.load()) return *s;
  static TConsoleUserInterface console;
  return console;
}

void SetUserInterface(IUserInterfaceServices* services) { gInstalled = services; }

}  // namespace gs
