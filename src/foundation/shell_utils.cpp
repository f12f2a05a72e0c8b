/*
 * Passes files to xdg-open and message dispatching to the user interface service. OpenDocument
 * reports a failed start to the user itself.
 */
#include "foundation/shell_utils.h"

#include "foundation/file_strings.h"
#include "platform/process.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"

namespace gs {

// True says only that the xdg-open process started, not that an application could open the file.
bool ShellExecuteFile(const std::string& fileName, const std::string&) {
  // Desktop handlers know one verb, "open"; other verbs open as well.
  return ExecuteProcess("xdg-open", {fileName}, "", 0, false).started;
}

bool OpenDocument(const std::string& fileName, const WideString& errorText) {
  if (ShellExecuteFile(fileName, "open")) return true;
  UserInterface().ShowError(errorText);
  return false;
}

void DispatchPendingMessages() { UserInterface().DispatchPendingMessages(); }
void DispatchMessagesUntilEscape(bool& escaped) { UserInterface().DispatchMessagesUntilEscape(escaped); }

}  // namespace gs
