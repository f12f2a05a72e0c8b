/*
 * Keeps an ordered list of translation engines, stores them in the options as XML items and sends
 * text to one of them. Reading an item looks its class name up in a registry of factories, so a
 * class must be registered before the options are read. A caller picks an engine with SelectPair
 * and then calls Translate, which uses the index that SelectPair left behind. A process-wide
 * pointer can put another list in place of the one in the global options.
 */
#include "project/options/machine_translation.h"

#include "foundation/objects.h"
#include "foundation/string_utils.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/options/options_strings.h"
#include "project/options/options.h"

namespace gs {

// ---------------------------------------------------------------------------
// One translator

const TGsFieldTable* TMachineTranslator::GetFieldTable() const {
  static const TGsPersistentField fields[] = {GsField(u"enabled", &TMachineTranslator::Enabled, true)};
  static const TGsFieldTable table{TOptionsObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TMachineTranslator::WriteAttributes(TGsXmlAttributes& attributes) const {
  // ReadFromTag passes this name to CreateMachineTranslator, so it has to equal the name the class
  // was registered under.
  attributes.WriteString(u"name", Utf8ToWide(ClassName()));
  TOptionsObject::WriteAttributes(attributes);
}

bool TMachineTranslator::SupportsPair(const AnsiString& nativeCode, const AnsiString& targetCode) const {
  // Asking may open the engine the first time; that is no visible change.
  return const_cast<TMachineTranslator*>(this)->Supports(nativeCode, targetCode);
}

void TMachineTranslator::PreparePair(const AnsiString& nativeCode, const AnsiString& targetCode) {
  Open();
  SelectPair(nativeCode, targetCode);
}

// ---------------------------------------------------------------------------
// Registry

namespace {

TGsClassRegistry<TMachineTranslator>& Registry() {
  // Built on the first call, so a registration that runs during static initialisation of another
  // source file still finds a ready registry.
  static TGsClassRegistry<TMachineTranslator> registry(SMachineTranslatorRegistered);
  return registry;
}

}  // namespace

void RegisterMachineTranslator(const std::string& className, TMachineTranslatorFactory factory) {
  Registry().Register(className, std::move(factory));
}

std::unique_ptr<TMachineTranslator> CreateMachineTranslator(const std::string& className) {
  return Registry().Create(className);
}

// ---------------------------------------------------------------------------
// The list

TOptionsTagKind TMachineTranslators::GetTagKind() const {
  // Uses the same test as WriteChildren, so a list holding only engines without a stored form
  // counts as empty.
  for (const auto& item : items_)
    if (dynamic_cast<const TMachineTranslator*>(item.get())) return okBlock;
  return okEmpty;
}

void TMachineTranslators::WriteChildren(TGsXmlFile& xml) const {
  // Engines added in code without a stored form (test doubles) are not written.
  for (const auto& item : items_)
    if (const auto* stored = dynamic_cast<const TMachineTranslator*>(item.get())) stored->WriteToXml(xml);
}

void TMachineTranslators::ReadFromTag(TGsXmlTag& tag) {
  for (TGsXmlTag* child : ChildElements(tag, u"item")) {
    const WideString name = child->Attributes.ReadString(u"name");
    if (name.empty()) continue;
    try {
      std::unique_ptr<TMachineTranslator> translator = CreateMachineTranslator(WideToUtf8(name));
      // Caught just below, where an unknown class and a failed load get the same message and the
      // loop goes on with the next item.
      if (!translator) throw Exception(SUnknownMachineTranslator, {name});
      translator->LoadFromTag(child);
      items_.push_back(std::move(translator));
    } catch (const std::exception&) {
      if (!quiet_) UserInterface().ShowInformation(Format(SUnknownMachineTranslator, {name}));
    }
  }
}

void TMachineTranslators::Clear() {
  current_ = -1;
  items_.clear();
}

int TMachineTranslators::AvailableCount() const {
  int count = 0;
  for (const auto& item : items_)
    if (item->IsEnabled() && item->IsAvailable()) ++count;
  return count;
}

bool TMachineTranslators::CanTranslate(const AnsiString& nativeCode, const AnsiString& targetCode) const {
  for (const auto& item : items_)
    if (item->IsEnabled() && item->IsAvailable() && item->SupportsPair(nativeCode, targetCode)) return true;
  return false;
}

int TMachineTranslators::SelectPair(const AnsiString& nativeCode, const AnsiString& targetCode) {
  current_ = -1;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    IMachineTranslator& translator = *items_[i];
    // SupportsPair comes last because asking it may open the engine; a disabled or unavailable
    // engine is not opened this way.
    if (!translator.IsEnabled() || !translator.IsAvailable() || !translator.SupportsPair(nativeCode, targetCode))
      continue;
    translator.PreparePair(nativeCode, targetCode);
    // Set after PreparePair returns, so an exception there leaves current_ at -1 and Translate
    // gives empty text.
    current_ = static_cast<int>(i);
    return current_;
  }
  return -1;
}

WideString TMachineTranslators::Translate(const WideString& text) {
  if (current_ < 0 || current_ >= Count()) return WideString();
  WideString result = items_[static_cast<std::size_t>(current_)]->Translate(text);
  if (!result.empty()) ++count_;
  return result;
}

namespace {
TMachineTranslators* globalTranslators = nullptr;
}

TMachineTranslators* GlobalMachineTranslators() {
  // The pointer is not owned here; setting nullptr brings back the list of the global options.
  if (globalTranslators) return globalTranslators;
  TOptions* options = GlobalOptions();
  return options ? &options->MachineTranslators : nullptr;
}

void SetGlobalMachineTranslators(TMachineTranslators* translators) { globalTranslators = translators; }

}  // namespace gs
