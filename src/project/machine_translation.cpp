/*
 * Picks one translator for a language pair and sends texts to it, counting the results that are
 * not empty.
 */
#include "project/machine_translation.h"

#include "foundation/string_utils.h"


namespace gs {

void TMachineTranslators::Clear() {
  // selected_ points into items_, so it must not outlive the list. The count stays until
  // ResetCount.
  selected_ = nullptr;
  items_.clear();
}

int TMachineTranslators::SelectPair(const AnsiString& nativeCode, const AnsiString& targetCode) {
  // Cleared first, so after a failed choice Translate returns empty text.
  selected_ = nullptr;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    IMachineTranslator& translator = *items_[i];
    if (!translator.IsEnabled() || !translator.SupportsPair(nativeCode, targetCode)) continue;
    translator.PreparePair(nativeCode, targetCode);
    selected_ = &translator;
    return static_cast<int>(i);
  }
  return -1;
}

WideString TMachineTranslators::Translate(const WideString& text) {
  if (!selected_) return WideString();
  WideString result = selected_->Translate(text);
  if (!result.empty()) ++count_;
  return result;
}

namespace {
TMachineTranslators* globalTranslators = nullptr;
}

TMachineTranslators* GlobalMachineTranslators() { return globalTranslators; }
void SetGlobalMachineTranslators(TMachineTranslators* translators) { globalTranslators = translators; }

}  // namespace gs
