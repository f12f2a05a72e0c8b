// The machine translators as the project model uses them. Their results
// get the native's hotkey and end marks through hotkey_transfer.h.
#pragma once

#include <memory>
#include <vector>

#include "project/hotkey_transfer.h"
#include "platform/text_types.h"

namespace gs {

// One machine-translation engine. The engines themselves come with their
// own units; this is what the translator list asks of each.
class IMachineTranslator {
 public:
  virtual ~IMachineTranslator() = default;
  virtual bool IsEnabled() const = 0;
  // Language codes as the project writes them ("en", "de_DE").
  virtual bool SupportsPair(const AnsiString& nativeCode, const AnsiString& targetCode) const = 0;
  virtual void PreparePair(const AnsiString& nativeCode, const AnsiString& targetCode) = 0;
  // Empty when the engine has no translation.
  virtual WideString Translate(const WideString& text) = 0;
};

// The configured translators (element `mts` of the options).
class TMachineTranslators {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  IMachineTranslator& Get(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
  void Add(std::unique_ptr<IMachineTranslator> translator) { items_.push_back(std::move(translator)); }
  void Clear();

  void ResetCount() { count_ = 0; }
  int GetCount() const { return count_; }
  // Chooses the first enabled translator that supports the pair and
  // prepares it; -1 when none does.
  int SelectPair(const AnsiString& nativeCode, const AnsiString& targetCode);
  // The chosen translator's text; empty without one. Each non-empty result
  // counts one.
  WideString Translate(const WideString& text);

 private:
  std::vector<std::unique_ptr<IMachineTranslator>> items_;
  IMachineTranslator* selected_ = nullptr;
  int count_ = 0;
};

// The process-wide list, set by the program's start-up (nullptr before).
TMachineTranslators* GlobalMachineTranslators();
void SetGlobalMachineTranslators(TMachineTranslators* translators);

}  // namespace gs
