/*
 * Keeps the list of translation memories with its lookup and saving settings, and does the checks
 * that surround each memory's engine. A lookup or an added pair enters through a public method, is
 * limited or filtered by the owning list's settings and then reaches the virtual engine
 * operations; a memory outside a list uses fixed limits. Additions carry the document name set by
 * BeginDocument until EndDocument clears it. ReadSettings checks the stored default index against
 * the count, so the memories have to be added before the settings are read.
 */
#include "project/options/translation_memory.h"

#include <algorithm>

#include "foundation/code_pages.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "project/options/options_import.h"
#include "project/document/translation_strings.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// The root collation's order, ignoring case.
int CompareTextIgnoreCase(const WideString& a, const WideString& b) { return WideLocaleCompare(a, b, 0, true); }

}  // namespace

int CompareLocaleCodes(const AnsiString& a, const AnsiString& b) { return CompareAsciiText(a, b); }

// ---------------------------------------------------------------------------
// Remembered answers

int TTmTranslationsCache::CompareKey(const Entry& entry, const WideString& native, const AnsiString& nativeCode,
                                     const AnsiString& translationCode) {
  // The order of these three comparisons is the sort order of the entries. LowerBound, Find and
  // Add depend on it alike, so a change here must hold for all three.
  if (int c = CompareTextIgnoreCase(entry.Native, native)) return c;
  if (int c = CompareLocaleCodes(entry.NativeCode, nativeCode)) return c;
  return CompareLocaleCodes(entry.TranslationCode, translationCode);
}

// Binary search for the first entry that is not below the key, or the entry count when there is
// none. With three entries and a key above the first two, mid 1 moves low to 2, mid 2 moves high
// to 2, and the result is 2.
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

bool TTmTranslationsCache::Find(const WideString& native, const AnsiString& nativeCode,
                                const AnsiString& translationCode, WideString& text, double& percent) const {
  std::size_t at = LowerBound(native, nativeCode, translationCode);
  // The end test has to come first, because LowerBound may give the entry count, which is no valid
  // index. On a miss the caller's text and percent stay untouched.
  if (at == entries_.size() || CompareKey(entries_[at], native, nativeCode, translationCode) != 0) return false;
  text = entries_[at].Text;
  percent = entries_[at].Percent;
  return true;
}

void TTmTranslationsCache::Add(const WideString& native, const WideString& text, double percent,
                               const AnsiString& nativeCode, const AnsiString& translationCode) {
  std::size_t at = LowerBound(native, nativeCode, translationCode);
  // The first answer for a key stays, even when the later one has another text or percentage.
  if (at < entries_.size() && CompareKey(entries_[at], native, nativeCode, translationCode) == 0) return;
  // Inserting at the lower bound keeps the entries sorted, which the binary search needs.
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at),
                  Entry{native, text, nativeCode, translationCode, percent});
}

// ---------------------------------------------------------------------------
// One memory

TTranslationMemory::TTranslationMemory() : Name(LoadResString(SEmbeddedMemory)) {}
// Does not close the engine: the derived part is already destroyed here, so its Close can no
// longer be reached. The list closes its memories before it destroys them.
TTranslationMemory::~TTranslationMemory() = default;

int TTranslationMemory::Lookup(const WideString& text, const AnsiString& nativeCode, TTmTranslationList& results,
                               const AnsiString& translationCode) {
  // Checked before the results are cleared, so a closed memory raises and leaves the caller's list
  // as it was.
  if (!IsOpen()) throw TmException(STmNotAvailable);
  results.Clear();
  const int maximum = owner_ ? owner_->MaxTranslationCount : 5;
  // The engine pushes its matches and the handler's result stops it. With a maximum of 5 the fifth
  // match is still stored, then 5 < 5 is false and the search ends.
  EngineTranslate(text, nativeCode, translationCode, [&](const TTmTranslation& match) {
    results.Add(match);
    return results.Count() < maximum;
  });
  return results.Count();
}

TTranslationMemory::TAddResult TTranslationMemory::AddPair(const WideString& native, const AnsiString& nativeCode,
                                                           TTranslationStatus status,
                                                           const AnsiString& translationCode,
                                                           const WideString& translation) {
  // The values for a memory without a list equal the initial values of the list's own settings.
  const int maxLength = owner_ ? owner_->MaxImportLength : 150;
  const bool discardEquals = owner_ ? owner_->DiscardEquals : true;
  if (native.empty() || translation.empty()) return arPassedOver;
  // The limit holds for each text by itself and is inclusive: at 150, a text of 150 characters
  // passes and one of 151 is passed over.
  if (static_cast<int>(native.size()) > maxLength || static_cast<int>(translation.size()) > maxLength)
    return arPassedOver;
  // Case is ignored, so "Cancel" translated as "CANCEL" counts as equal and is not stored.
  if (discardEquals && CompareTextIgnoreCase(native, translation) == 0) return arPassedOver;
  // The document name is empty when no document was begun. Only the engine can cause arRefused;
  // the rules above give arPassedOver.
  return EngineAddTranslation(native, nativeCode, translation, translationCode, TmStatusOf(status), document_)
             ? arAdded
             : arRefused;
}

bool TTranslationMemory::AddTranslation(const WideString& native, const AnsiString& nativeCode,
                                        TTranslationStatus status, const AnsiString& translationCode,
                                        const WideString& translation) {
  return AddPair(native, nativeCode, status, translationCode, translation) != arRefused;
}

bool TTranslationMemory::AddImportedTranslation(const WideString& native, const AnsiString& nativeCode,
                                                const AnsiString& translationCode, const WideString& translation) {
  return AddTranslation(native, nativeCode, owner_ ? owner_->ImportStatus : tsQAed, translationCode, translation);
}

// A memory type without these upkeep operations inherits the raising versions. ReloadBlockWords
// and IsAdministrator differ: they do nothing and answer false, so they can be called on every
// memory.
void TTranslationMemory::GetDocuments(TTmDocumentList&) { throw TmException(STmNotAvailable); }
bool TTranslationMemory::RemoveDocument(int) { throw TmException(STmNotAvailable); }
void TTranslationMemory::GetBlockWords(const AnsiString&, std::vector<WideString>&) {
  throw TmException(STmNotAvailable);
}
void TTranslationMemory::AddBlockWord(const AnsiString&, const WideString&) { throw TmException(STmNotAvailable); }
void TTranslationMemory::RemoveBlockWord(const AnsiString&, const WideString&) {
  throw TmException(STmNotAvailable);
}
void TTranslationMemory::ClearBlockWords(const AnsiString&) { throw TmException(STmNotAvailable); }
void TTranslationMemory::ReloadBlockWords() {}
bool TTranslationMemory::SetDefaultUser(const WideString&, const WideString&) { throw TmException(STmNotAvailable); }
bool TTranslationMemory::ChangePassword(const WideString&, const WideString&) { throw TmException(STmNotAvailable); }
bool TTranslationMemory::IsAdministrator() const { return false; }
void TTranslationMemory::Clear() { throw TmException(STmNotAvailable); }
void TTranslationMemory::Repair() { throw TmException(STmNotAvailable); }

void TTranslationMemory::BeginDocument(const std::string& fileName, const AnsiString& nativeCode) {
  // Both separators are looked for, whatever the platform: "work/app.tmx" and "work\app.tmx" both
  // give "app.tmx". A name without a separator is taken whole.
  std::size_t slash = fileName.find_last_of("/\\");
  document_ = Utf8ToWide(slash == std::string::npos ? fileName : fileName.substr(slash + 1));
  // Name and flag are set before the engine is told, so its operation can already read the current
  // document.
  hasDocument_ = true;
  EngineBeginDocument(document_, nativeCode);
}

void TTranslationMemory::EndDocument() {
  if (!hasDocument_) return;
  // Runs before the name is cleared, so the engine can still read which document ends.
  EngineEndDocument();
  hasDocument_ = false;
  document_.clear();
}

void TTranslationMemory::BeginBatch() {
  // Only the step from 0 to 1 reaches the engine; inner batches just raise the depth.
  if (batchDepth_++ == 0) EngineBeginBatch();
}

void TTranslationMemory::EndBatch() {
  // An EndBatch without a matching BeginBatch is ignored, so the depth never falls below zero.
  if (batchDepth_ == 0) return;
  // The depth is already 0 when the engine ends its batch, so InBatch answers false during that
  // call.
  if (--batchDepth_ == 0) EngineEndBatch();
}

// The arguments stand in another order here than in the cache's Find: percent comes before text,
// and the translation code is last.
bool TTranslationMemory::FindAnswer(const WideString& native, const AnsiString& nativeCode, double& percent,
                                    WideString& text, const AnsiString& translationCode) const {
  return answers_.Find(native, nativeCode, translationCode, text, percent);
}

void TTranslationMemory::RememberAnswer(const WideString& native, const WideString& text, double percent,
                                        const AnsiString& nativeCode, const AnsiString& translationCode) {
  answers_.Add(native, text, percent, nativeCode, translationCode);
}

// With a handler set this returns normally, so the calling engine code goes on and has to deal
// with the failure itself.
void TTranslationMemory::ReportError(const WideString& message) const {
  if (errorHandler_)
    errorHandler_(message);
  else
    throw TmException(message);
}

// ---------------------------------------------------------------------------
// The list

TTranslationMemories::TTranslationMemories() = default;
// Closing happens here while the derived objects are still whole; the items are destroyed only
// after this body.
TTranslationMemories::~TTranslationMemories() {
  for (auto& memory : items_)
    if (memory->IsOpen()) memory->Close();
}

TTranslationMemory& TTranslationMemories::Add(std::unique_ptr<TTranslationMemory> memory) {
  memory->owner_ = this;
  // Taken before the append, so the count is the position the memory is about to get: the third
  // memory gets 2.
  memory->index_ = Count();
  items_.push_back(std::move(memory));
  return *items_.back();
}

void TTranslationMemories::Delete(int index) {
  // Items checks the range and raises for a bad index, negative ones included, before anything is
  // closed or erased.
  TTranslationMemory& memory = Items(index);
  if (memory.IsOpen()) memory.Close();
  items_.erase(items_.begin() + index);
}

// SetCurrentIndex stores its value unchecked, so the range is tested here on each call. An empty
// list gives nullptr even at index 0.
TTranslationMemory* TTranslationMemories::Current() const {
  return currentIndex_ >= 0 && currentIndex_ < Count() ? items_[static_cast<std::size_t>(currentIndex_)].get()
                                                       : nullptr;
}

namespace {

// In these tables the names must stand in the order of the enumeration's values, since
// ReadEnumField uses their number as the upper bound.
const TGsTypeInfo& TaskActivationInfo() {
  static const TGsTypeInfo info{u"TTaskActivation", TGsTypeInfo::kEnumeration, {u"taManual", u"taPrompt", u"taAutomatic"}};
  return info;
}
const TGsTypeInfo& FuzzyTypeInfo() {
  static const TGsTypeInfo info{u"TTmFuzzyType", TGsTypeInfo::kEnumeration, {u"fmtCloseToMatch", u"fmtPercentage"}};
  return info;
}
const TGsTypeInfo& TmStatusInfo() {
  static const TGsTypeInfo info{
      u"TTmStatus", TGsTypeInfo::kEnumeration, {u"tmsInvalid", u"tmsTranslated", u"tmsQA", u"tmsReady"}};
  return info;
}
const TGsTypeInfo& TmOverwriteInfo() {
  static const TGsTypeInfo info{
      u"TTranslationOverwrite", TGsTypeInfo::kEnumeration, {u"toNever", u"toStatus", u"toPrompt", u"toAlways"}};
  return info;
}

// The field stays as it is when the text names no value of the type.
template <typename E>
void ReadEnumField(const TGsXmlAttributes& a, std::u16string_view name, E& field, const TGsTypeInfo& info) {
  // The present value is handed in as the fallback. The range test then keeps out a number without
  // a name: with four names only 0 to 3 are stored.
  int value = a.ReadEnum(name, field, &info);
  if (value >= 0 && value < static_cast<int>(info.Identifiers.size())) field = static_cast<E>(value);
}

}  // namespace

// The defaults given here have to match the initial values of the fields. An attribute left out is
// read back as the value the field already holds, so a differing default would turn into another
// setting on the next load.
void TTranslationMemories::WriteSettings(TGsXmlAttributes& a) const {
  const TGsTypeInfo& status = TranslationStatusTypeInfo();
  a.WriteEnum(u"savemode", SaveMode, &TaskActivationInfo(), taManual);
  a.WriteEnum(u"savestatus", SaveStatus, &status, tsReady);
  a.WriteInteger(u"maxtranslationcount", MaxTranslationCount, 5);
  a.WriteEnum(u"matchtype", MatchType, &FuzzyTypeInfo(), fmtPercentage);
  a.WriteEnum(u"tmstatus", MinimumTmStatus, &TmStatusInfo(), tmsQA);
  a.WriteEnum(u"importstatus", ImportStatus, &status, tsQAed);
  a.WriteFloat(u"match", MinimumMatch, 1.0);
  a.WriteBoolean(u"bidirectional", Bidirectional, true);
  a.WriteBoolean(u"stoponperfect", StopOnPerfect, false);
  a.WriteInteger(u"threshold", Threshold, 200);
  a.WriteBoolean(u"discardequals", DiscardEquals, true);
  a.WriteBoolean(u"stripampersands", StripAmpersands, true);
  a.WriteInteger(u"maximportlength", MaxImportLength, 150);
  a.WriteEnum(u"overwrite", OverwriteMode, &TmOverwriteInfo(), toNever);
  a.WriteEnum(u"status", OverwriteStatus, &status, tsAutoTranslated);
  a.WriteBoolean(u"overwritelog", OverwriteLog, false);
  a.WriteInteger(u"default", defaultIndex_, 0);
}

void TTranslationMemories::ReadSettings(const TGsXmlAttributes& a) {
  const TGsTypeInfo& status = TranslationStatusTypeInfo();
  ReadEnumField(a, u"savemode", SaveMode, TaskActivationInfo());
  ReadEnumField(a, u"savestatus", SaveStatus, status);
  MaxTranslationCount = a.ReadInteger(u"maxtranslationcount", MaxTranslationCount);
  // A true min_diff wins over matchtype, which is then not read at all. WriteSettings writes only
  // matchtype.
  if (a.ReadBoolean(u"min_diff", false))
    MatchType = fmtCloseToMatch;
  else
    ReadEnumField(a, u"matchtype", MatchType, FuzzyTypeInfo());
  ReadEnumField(a, u"tmstatus", MinimumTmStatus, TmStatusInfo());
  ReadEnumField(a, u"importstatus", ImportStatus, status);
  MinimumMatch = a.ReadFloat(u"match", MinimumMatch);
  Bidirectional = a.ReadBoolean(u"bidirectional", Bidirectional);
  StopOnPerfect = a.ReadBoolean(u"stoponperfect", StopOnPerfect);
  Threshold = a.ReadInteger(u"threshold", Threshold);
  DiscardEquals = a.ReadBoolean(u"discardequals", DiscardEquals);
  StripAmpersands = a.ReadBoolean(u"stripampersands", StripAmpersands);
  MaxImportLength = a.ReadInteger(u"maximportlength", MaxImportLength);
  ReadEnumField(a, u"overwrite", OverwriteMode, TmOverwriteInfo());
  ReadEnumField(a, u"status", OverwriteStatus, status);
  OverwriteLog = a.ReadBoolean(u"overwritelog", OverwriteLog);
  // Depends on the memories already in the list: with three of them a stored 2 is kept, while 3
  // becomes 0.
  SetDefaultIndex(a.ReadInteger(u"default", 0));
  currentIndex_ = defaultIndex_;
}

bool TTranslationMemories::GetMapped() const {
  const TTranslationMemory* memory = Current();
  return memory ? memory->Mapped : true;
}

void TTranslationMemories::SetMapped(bool mapped) {
  if (TTranslationMemory* memory = Current()) memory->Mapped = mapped;
}

bool TTranslationMemories::IsCurrentOpen() const {
  TTranslationMemory* memory = Current();
  return memory && memory->IsOpen();
}

// Tries the current memory and, with fallback, the first one. The outcome shows in IsCurrentOpen,
// as there is no result.
void TTranslationMemories::OpenCurrent(bool fallback, bool prompt) {
  TTranslationMemory* memory = Current();
  if (!memory) return;
  WideString error;
  try {
    // Only the default memory may be created when it is missing; for others a missing memory is a
    // failure.
    memory->Open(memory->IsDefaultMemory(), prompt);
  } catch (const std::exception& e) {
    // The program's own exceptions carry a wide message; for other standard ones the text of
    // what() is converted from UTF-8.
    const auto* gsError = dynamic_cast<const Exception*>(&e);
    error = gsError ? gsError->Message() : Utf8ToWide(e.what());
  }
  // The open state decides, not the exception: Open may also return with the memory still closed,
  // and the error text is then empty.
  if (memory->IsOpen() || Count() == 0) return;
  if (!fallback) {
    if (ShowMessages) UserInterface().ShowError(Format(STmConnectError, {memory->Name, error}));
    return;
  }
  TTranslationMemory& first = Items(0);
  // For the default memory the notice about switching is left out; if its next attempt fails too,
  // that error is shown below.
  if (ShowMessages && !memory->IsDefaultMemory())
    UserInterface().ShowError(Format(STmConnectErrorDefaulting, {memory->Name, error, first.Name}));
  // Set before the attempt, so the first memory stays current even when it fails to open. The
  // default index is not changed.
  currentIndex_ = 0;
  if (!ShowMessages) {
    // Outside the try block on purpose of the contract: without messages this error goes up to the
    // caller.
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
// A plain pointer that owns nothing. Whoever sets the list keeps it alive and sets nullptr before
// destroying it; setting another list does not delete the earlier one.
TTranslationMemories* globalMemories = nullptr;
}

TTranslationMemories* GlobalTranslationMemories() { return globalMemories; }
void SetGlobalTranslationMemories(TTranslationMemories* memories) { globalMemories = memories; }

}  // namespace gs
