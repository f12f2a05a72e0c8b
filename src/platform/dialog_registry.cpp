/*
 * Keeps the process-wide dialog registry and the clipboard that Clipboard() hands out. The memory
 * clipboard stores wide text, 8-bit text and named formats apart, so setting one leaves the others
 * as they were.
 */
#include "platform/dialog_registry.h"

#include <atomic>

#include "platform/dialog_strings.h"

namespace gs {

EDialogNotAvailable::EDialogNotAvailable(const std::string& dialogName)
    : Exception(SDialogNotAvailable, {dialogName}) {}

TDialogRegistry& Dialogs() {
  static TDialogRegistry registry;
  return registry;
}

// ---------------------------------------------------------------------------

void TMemoryClipboard::Clear() {
  hasWide_ = hasAnsi_ = false;
  wide_.clear();
  ansi_.clear();
  formats_.clear();
}

void TMemoryClipboard::SetAsWideText(const WideString& text) {
  // An empty text returns before the flag is touched, so the text set earlier stays until Clear().
  if (text.empty()) return;
  wide_ = text;
  hasWide_ = true;
}

void TMemoryClipboard::SetAsText(const AnsiString& text) {
  if (text.empty()) return;
  ansi_ = text;
  hasAnsi_ = true;
}

bool TMemoryClipboard::HasFormat(const std::string& format) const { return formats_.count(format) != 0; }

std::string TMemoryClipboard::GetFormatData(const std::string& format) const {
  auto it = formats_.find(format);
  return it == formats_.end() ? std::string() : it->second;
}

void TMemoryClipboard::SetFormatData(const std::string& format, const std::string& data) {
  formats_[format] = data;
}

namespace {
std::atomic<IClipboard*> gClipboard{nullptr};
}

// The pointer is read on each call, so a reference obtained before SetClipboard still names the
// former clipboard.
IClipboard& Clipboard() {
  if (IClipboard* c = gClipboard.load()) return *c;
  static TMemoryClipboard memory;
  return memory;
}

void SetClipboard(IClipboard* clipboard) { gClipboard = clipboard; }

}  // namespace gs
