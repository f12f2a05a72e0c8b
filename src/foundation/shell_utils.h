// Opening files with the desktop's handlers and letting pending user-interface
// messages through.
#pragma once

#include <string>

#include "platform/text_types.h"

namespace gs {

// Opens the file with the desktop's handler (xdg-open); the verb is only
// "open" here. True when the handler started.
bool ShellExecuteFile(const std::string& fileName, const std::string& verb);
// ShellExecuteFile "open"; on failure ErrorText is shown in an error box.
bool OpenDocument(const std::string& fileName, const WideString& errorText);
void DispatchPendingMessages();
void DispatchMessagesUntilEscape(bool& escaped);

}  // namespace gs
