/*
 * Holds the list of translation memories, with one of them current, and the part of a memory that
 * does not depend on its engine. Lookups and additions are checked and limited here, then handed
 * to the Engine methods, with limits read from the owning list or from defaults when there is no
 * owner. Each memory also keeps answers the user asked to remember, in a sorted cache that is
 * separate from the engine. A memory must be open before Lookup, and BeginDocument sets the
 * document name that later additions carry until EndDocument.
 */
#include "project/translation_memory.h"

#include <algorithm>

#include "foundation/code_pages.h"
#include "project/translation_strings.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// The root collation's order, ignoring case.
int CompareTextIgnoreCase(const WideString& a, const WideString& b) { return WideLocaleCompare(a, b, 0, true); }

// Folds ASCII letters only, so the result does not depend on a locale. "en-US" equals "EN-us", and
// "en" sorts before "en-US" because a prefix is the smaller one.
int CompareCodeIgnoreCase(const AnsiString& a, const AnsiString& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    char x = lower(a[i]), y = lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

TTmStatus TmStatusOf(TTranslationStatus status) {
  switch (status) {
    case tsTranslated:
      return tmsTranslated;
    case tsQAed:
      return tmsQA;
    case tsReady:
      return tmsReady;
    // Any other status becomes tmsInvalid; AddTranslation still passes such a text on to the
    // engine.
    default:
      return tmsInvalid;
  }
}

// ---------------------------------------------------------------------------
// Remembered answers

int TTmTranslationsCache::CompareKey(const Entry& entry, const WideString& native, const AnsiString& nativeCode,
                                     const AnsiString& translationCode) {
  // The native text decides first, then the two codes. entries_ is sorted by exactly this order,
  // so changing it affects both searching and inserting.
  if (int c = CompareTextIgnoreCase(entry.Native, native)) return c;
  if (int c = CompareCodeIgnoreCase(entry.NativeCode, nativeCode)) return c;
  return CompareCodeIgnoreCase(entry.TranslationCode, translationCode);
}

// Binary search for the first entry not below the key, or entries_.size() when all are below. With
// four entries and the key at position 1, mid runs 2, 1, 0 and low ends at 1.
std::size_t TTmTranslationsCache::LowerBound(const WideString& native, const AnsiString& nativeCode,
                                             const AnsiString& translationCode) const {
  std::size_t low = 0, high = entries_.size();
  while (low < high) {
    std::size_t mid = low + (high - low) / 2;
    if (CompareKey(entries_[mid], native, nativeCode, translationCode) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

// On a miss text and percent keep the values the caller gave them.
bool TTmTranslationsCache::Find(const WideString& native, const AnsiString& nativeCode,
                                const AnsiString& translationCode, WideString& text, double& percent) const {
  std::size_t at = LowerBound(native, nativeCode, translationCode);
  if (at == entries_.size() || CompareKey(entries_[at], native, nativeCode, translationCode) != 0) return false;
  text = entries_[at].Text;
  percent = entries_[at].Percent;
  return true;
}

void TTmTranslationsCache::Add(const WideString& native, const WideString& text, double percent,
                               const AnsiString& nativeCode, const AnsiString& translationCode) {
  std::size_t at = LowerBound(native, nativeCode, translationCode);
  // The first answer for a key wins; a later one, even with another text, is dropped.
  if (at < entries_.size() && CompareKey(entries_[at], native, nativeCode, translationCode) == 0) return;
  // Inserting at the lower bound keeps entries_ sorted, which LowerBound relies on.
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at),
                  Entry{native, text, nativeCode, translationCode, percent});
}

// ---------------------------------------------------------------------------
// One memory

TTranslationMemory::TTranslationMemory() : Name(LoadResString(SEmbeddedMemory)) {}
TTranslationMemory::~TTranslationMemory() = default;

// Throws before clearing results when the memory is not open.
int TTranslationMemory::Lookup(const WideString& text, const AnsiString& nativeCode, TTmTranslationList& results,
                               const AnsiString& translationCode) {
  if (!IsOpen()) throw TmException(STmNotAvailable);
  results.Clear();
  const int maximum = owner_ ? owner_->MaxTranslationCount : 5;
  // The match is added before the limit is tested, so with a maximum of 5 the callback returns
  // false on the fifth match, which is still kept.
  EngineTranslate(text, nativeCode, translationCode, [&](const TTmTranslation& match) {
    results.Add(match);
    return results.Count() < maximum;
  });
  return results.Count();
}

// Texts that are filtered out return true, so a caller does not take them for failures; false can
// come only from the engine. Lengths count UTF-16 units: with the default limit 150 units pass and
// 151 are left out.
bool TTranslationMemory::AddTranslation(const WideString& native, const AnsiString& nativeCode,
                                        TTranslationStatus status, const AnsiString& translationCode,
                                        const WideString& translation) {
  const int maxLength = owner_ ? owner_->MaxImportLength : 150;
  const bool discardEquals = owner_ ? owner_->DiscardEquals : true;
  if (native.empty() || translation.empty()) return true;
  if (static_cast<int>(native.size()) > maxLength || static_cast<int>(translation.size()) > maxLength) return true;
  if (discardEquals && CompareTextIgnoreCase(native, translation) == 0) return true;
  return EngineAddTranslation(native, nativeCode, translation, translationCode, TmStatusOf(status), document_);
}

void TTranslationMemory::BeginDocument(const std::string& fileName, const AnsiString& nativeCode) {
  // Either kind of slash ends the folder part, so "C:\work\app.exe" and "/work/app.exe" both give
  // "app.exe"; a name without a slash is used whole.
  std::size_t slash = fileName.find_last_of("/\\");
  document_ = Utf8ToWide(slash == std::string::npos ? fileName : fileName.substr(slash + 1));
  hasDocument_ = true;
  EngineBeginDocument(document_, nativeCode);
}

// Does nothing without a begun document, so a second call does not reach the engine.
void TTranslationMemory::EndDocument() {
  if (!hasDocument_) return;
  EngineEndDocument();
  hasDocument_ = false;
  document_.clear();
}

bool TTranslationMemory::FindAnswer(const WideString& native, const AnsiString& nativeCode, double& percent,
                                    WideString& text, const AnsiString& translationCode) const {
  return answers_.Find(native, nativeCode, translationCode, text, percent);
}

// An answer already held for the same text and languages stays as it is.
void TTranslationMemory::RememberAnswer(const WideString& native, const WideString& text, double percent,
                                        const AnsiString& nativeCode, const AnsiString& translationCode) {
  answers_.Add(native, text, percent, nativeCode, translationCode);
}

// With a handler installed this returns normally, so code after a call must cope with going on;
// without one it throws.
void TTranslationMemory::ReportError(const WideString& message) const {
  if (errorHandler_)
    errorHandler_(message);
  else
    throw TmException(message);
}

// ---------------------------------------------------------------------------
// The list

TTranslationMemories::TTranslationMemories() = default;
TTranslationMemories::~TTranslationMemories() {
  for (auto& memory : items_)
    if (memory->IsOpen()) memory->Close();
}

TTranslationMemory& TTranslationMemories::Add(std::unique_ptr<TTranslationMemory> memory) {
  memory->owner_ = this;
  // Taken before the push, so it is the position the memory is about to get: 0 for the first one.
  memory->index_ = Count();
  items_.push_back(std::move(memory));
  return *items_.back();
}

void TTranslationMemories::Delete(int index) {
  TTranslationMemory& memory = Items(index);
  if (memory.IsOpen()) memory.Close();
  items_.erase(items_.begin() + index);
}

// An index outside the list, such as -1, means that no memory is current.
TTranslationMemory* TTranslationMemories::Current() const {
  return currentIndex_ >= 0 && currentIndex_ < Count() ? items_[static_cast<std::size_t>(currentIndex_)].get()
                                                       : nullptr;
}

bool TTranslationMemories::IsCurrentOpen() const {
  TTranslationMemory* memory = Current();
  return memory && memory->IsOpen();
}

// Success is judged by IsOpen, not by the absence of an exception, so an Open that returns without
// opening also counts as failed, with an empty error text. With fallback and without ShowMessages,
// an exception from the first memory reaches the caller; a failure without fallback is then
// silent, and IsCurrentOpen tells the outcome.
void TTranslationMemories::OpenCurrent(bool fallback, bool prompt) {
  TTranslationMemory* memory = Current();
  if (!memory) return;
  WideString error;
  try {
    memory->Open(memory->IsDefaultMemory(), prompt);
  } catch (const std::exception& e) {
    const auto* gsError = dynamic_cast<const Exception*>(&e);
    error = gsError ? gsError->Message() : Utf8ToWide(e.what());
  }
  if (memory->IsOpen() || Count() == 0) return;
  if (!fallback) {
    if (ShowMessages) UserInterface().ShowError(Format(STmConnectError, {memory->Name, error}));
    return;
  }
  TTranslationMemory& first = Items(0);
  if (ShowMessages && !memory->IsDefaultMemory())
    UserInterface().ShowError(Format(STmConnectErrorDefaulting, {memory->Name, error, first.Name}));
  // The first memory becomes current before it is opened and stays so even if opening it fails.
  currentIndex_ = 0;
  if (!ShowMessages) {
    first.Open(first.IsDefaultMemory(), prompt);
    return;
  }
  try {
    first.Open(first.IsDefaultMemory(), prompt);
  } catch (const std::exception& e) {
    const auto* gsError = dynamic_cast<const Exception*>(&e);
    UserInterface().ShowError(
        Format(STmConnectError, {first.Name, gsError ? gsError->Message() : Utf8ToWide(e.what())}));
  }
}

void TTranslationMemories::CloseCurrent() {
  if (TTranslationMemory* memory = Current(); memory && memory->IsOpen()) memory->Close();
}

namespace {
// A plain pointer that owns nothing: whoever sets it keeps the list alive and resets it in time.
// It is null until set.
TTranslationMemories* globalMemories = nullptr;
}

TTranslationMemories* GlobalTranslationMemories() { return globalMemories; }
void SetGlobalTranslationMemories(TTranslationMemories* memories) { globalMemories = memories; }

}  // namespace gs
