// The machine translators: the engine interface the translator list drives,
// the persistent translator base, and the list itself, kept in the options
// file as the section `mts`. Results get the native's hotkey and end marks
// through hotkey_transfer.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/hotkey_transfer.h"
#include "project/options/options_platform.h"
#include "platform/text_types.h"

namespace gs {

// One machine-translation engine as the list drives it.
class IMachineTranslator {
 public:
  virtual ~IMachineTranslator() = default;
  virtual bool IsEnabled() const = 0;
  // False when the engine's outside part is not installed on this system
  // (its library is missing); such an engine is never chosen.
  virtual bool IsAvailable() const { return true; }
  // Language codes as the project writes them ("en", "de_DE").
  virtual bool SupportsPair(const AnsiString& nativeCode, const AnsiString& targetCode) const = 0;
  virtual void PreparePair(const AnsiString& nativeCode, const AnsiString& targetCode) = 0;
  // Empty when the engine has no translation.
  virtual WideString Translate(const WideString& text) = 0;
};

// A source and a target language code an engine translates between.
struct TLanguagePair {
  AnsiString Source;
  AnsiString Target;
  bool operator==(const TLanguagePair&) const = default;
};

// The persistent translator: element "item" with the class name in "name"
// (always written) and "enabled" (written when off). A concrete engine
// implements the seven operations below; the list reaches them through
// IMachineTranslator.
class TMachineTranslator : public TOptionsObject, public IMachineTranslator {
 public:
  WideString GetTagName() const override { return u"item"; }
  TOptionsTagKind GetTagKind() const override { return okEmpty; }
  const TGsFieldTable* GetFieldTable() const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;

  virtual bool IsOpen() const = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual bool Supports(const AnsiString& sourceCode, const AnsiString& targetCode) = 0;
  virtual void SelectPair(const AnsiString& sourceCode, const AnsiString& targetCode) = 0;
  WideString Translate(const WideString& text) override = 0;
  virtual void GetLanguagePairs(std::vector<TLanguagePair>& list) = 0;

  // The list's side: Enabled, Supports, and Open followed by SelectPair.
  bool IsEnabled() const override { return Enabled; }
  bool SupportsPair(const AnsiString& nativeCode, const AnsiString& targetCode) const override;
  void PreparePair(const AnsiString& nativeCode, const AnsiString& targetCode) override;

  bool Enabled = true;
};

// The registry of translator classes the options file may name
// ("Machine translator %s has allready been registered" for a second one).
using TMachineTranslatorFactory = std::function<std::unique_ptr<TMachineTranslator>()>;
void RegisterMachineTranslator(const std::string& className, TMachineTranslatorFactory factory);
// nullptr for a name that is not registered.
std::unique_ptr<TMachineTranslator> CreateMachineTranslator(const std::string& className);

// The configured translators (element `mts` of the options), in file order.
class TMachineTranslators : public TOptionsObject {
  GS_OBJECT(TMachineTranslators)
 public:
  TMachineTranslators() = default;
  TMachineTranslators(const TMachineTranslators&) = delete;
  TMachineTranslators& operator=(const TMachineTranslators&) = delete;

  WideString GetTagName() const override { return u"mts"; }
  TOptionsTagKind GetTagKind() const override;
  void WriteChildren(TGsXmlFile& xml) const override;
  // Appends one translator per "item" element with a non-empty "name"; an
  // item whose class is unknown or fails to read is reported ("Unknown
  // machine translator \"%s\"", unless quiet) and skipped.
  void ReadFromTag(TGsXmlTag& tag) override;
  // The console builder skips unknown items without a message.
  void SetQuiet(bool quiet) { quiet_ = quiet; }

  int Count() const { return static_cast<int>(items_.size()); }
  IMachineTranslator& Get(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
  void Add(std::unique_ptr<IMachineTranslator> translator) { items_.push_back(std::move(translator)); }
  void Clear();
  // Enabled translators whose engine is installed.
  int AvailableCount() const;

  // Whether an enabled, installed translator supports the pair.
  bool CanTranslate(const AnsiString& nativeCode, const AnsiString& targetCode) const;
  // Chooses the first enabled, installed translator that supports the pair,
  // opens it and tells it the pair; returns its index, -1 when none does.
  int SelectPair(const AnsiString& nativeCode, const AnsiString& targetCode);
  int Select(const AnsiString& nativeCode, const AnsiString& targetCode) { return SelectPair(nativeCode, targetCode); }
  int GetCurrent() const { return current_; }
  // The chosen translator's text; empty without one. Each non-empty result
  // counts one.
  WideString Translate(const WideString& text);
  void ResetCount() { count_ = 0; }
  int GetCount() const { return count_; }

 private:
  std::vector<std::unique_ptr<IMachineTranslator>> items_;
  int current_ = -1;
  int count_ = 0;
  bool quiet_ = false;
};

// The process-wide list: the one set by SetGlobalMachineTranslators, else
// the list of the global options, else nullptr.
TMachineTranslators* GlobalMachineTranslators();
void SetGlobalMachineTranslators(TMachineTranslators* translators);

}  // namespace gs
