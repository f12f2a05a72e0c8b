// The translation memories as the project model reaches them: the list of
// configured memories with the settings of lookups and saving, one memory
// with its lookup, its pair additions, the TM document that additions are
// stored under and the remembered answers of the selection dialog. The
// translation-memory units derive from TTranslationMemory and fill its engine
// operations.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/statuses.h"
#include "foundation/tm_types.h"
#include "platform/exception.h"
#include "platform/text_types.h"

namespace gs {

class TGsXmlAttributes;
class TGsXmlFile;
class TTranslationMemories;

// When saving a project also saves its translations to the memory.
enum TTaskActivation : std::uint8_t { taManual, taPrompt, taAutomatic };
// What a lookup run does with a translation that is not empty.
enum TTranslationOverwrite : std::uint8_t { toNever, toStatus, toPrompt, toAlways };

// Locale codes ordered without regard to ASCII case ("de_DE" = "DE_de").
int CompareLocaleCodes(const AnsiString& a, const AnsiString& b);


// One match: the memory's source text, its translation and the score as a
// percentage (0-100).
struct TTmTranslation {
  WideString Source;
  WideString Text;
  double Percent = 0;
};

class TTmTranslationList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  const TTmTranslation& Get(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  void Add(TTmTranslation match) { items_.push_back(std::move(match)); }
  void Clear() { items_.clear(); }

 private:
  std::vector<TTmTranslation> items_;
};

// A document of a memory: the name the memory's translations are stored
// under (a project file's name, a TMX file's).
struct TTmDocument {
  int Id = -1;
  WideString Name;
};
using TTmDocumentList = std::vector<TTmDocument>;

// The remembered choices of the selection dialog, kept for the life of the
// memory object. Keyed by native text, native code and translation code,
// all compared without regard to case; a second entry for a key is dropped.
class TTmTranslationsCache {
 public:
  bool Find(const WideString& native, const AnsiString& nativeCode, const AnsiString& translationCode,
            WideString& text, double& percent) const;
  void Add(const WideString& native, const WideString& text, double percent, const AnsiString& nativeCode,
           const AnsiString& translationCode);
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    WideString Native, Text;
    AnsiString NativeCode, TranslationCode;
    double Percent = 0;
  };
  // Negative, zero or positive, by the key's order.
  static int CompareKey(const Entry& entry, const WideString& native, const AnsiString& nativeCode,
                        const AnsiString& translationCode);
  std::size_t LowerBound(const WideString& native, const AnsiString& nativeCode,
                         const AnsiString& translationCode) const;
  std::vector<Entry> entries_;
};

// One configured memory. Language codes are full locale codes ("de_DE").
class TTranslationMemory {
 public:
  using TErrorHandler = std::function<void(const WideString&)>;
  // Called for each match, best first; false ends the search.
  using TMatchHandler = std::function<bool(const TTmTranslation&)>;

  TTranslationMemory();
  virtual ~TTranslationMemory();
  TTranslationMemory(const TTranslationMemory&) = delete;
  TTranslationMemory& operator=(const TTranslationMemory&) = delete;

  WideString Name;
  AnsiString Language = "en";
  // The user a memory with users logs in as, and that user's password.
  WideString UserName = u"glossant";
  WideString Password;
  // Fuzzy lookups use a local map file.
  bool Mapped = true;

  // The memory as the options file's `item` element; a memory that has no
  // file form writes nothing.
  virtual void WriteItem(TGsXmlFile& /*xml*/) const {}

  TTranslationMemories* GetOwner() const { return owner_; }
  int GetIndex() const { return index_; }

  virtual bool IsOpen() const = 0;
  // Opens the engine; failures raise.
  virtual void Open(bool createIfMissing, bool prompt) = 0;
  virtual void Close() = 0;
  // The first memory of the list on the program's own embedded database.
  virtual bool IsDefaultMemory() const { return false; }

  // The matches for a text, at most the list's MaxTranslationCount; the
  // number found. TmException when the memory is not open.
  int Lookup(const WideString& text, const AnsiString& nativeCode, TTmTranslationList& results,
             const AnsiString& translationCode);
  // False only when the memory refused the pair; pairs that are empty, too
  // long or equal (with DiscardEquals) are passed over and give true.
  bool AddTranslation(const WideString& native, const AnsiString& nativeCode, TTranslationStatus status,
                      const AnsiString& translationCode, const WideString& translation);
  // AddTranslation telling a pair passed over by the rules from one stored.
  enum TAddResult : std::uint8_t { arAdded, arPassedOver, arRefused };
  TAddResult AddPair(const WideString& native, const AnsiString& nativeCode, TTranslationStatus status,
                     const AnsiString& translationCode, const WideString& translation);
  // A pair read by an import, stored with the list's import status; pairs
  // with an empty text are passed over (true).
  bool AddImportedTranslation(const WideString& native, const AnsiString& nativeCode,
                              const AnsiString& translationCode, const WideString& translation);
  // The progress of an import into the memory; true asks the import to stop.
  virtual bool ReportImportProgress(std::int64_t /*total*/, std::int64_t /*position*/) { return false; }
  // The TM document is named after the file without its folder.
  void BeginDocument(const std::string& fileName, const AnsiString& nativeCode);
  void EndDocument();
  const WideString& GetCurrentDocument() const { return document_; }
  // A run of many additions (an import): until EndBatch the engine may
  // group them into fewer commits. Batches nest; the outermost EndBatch
  // keeps everything added. A crash loses at most the pairs since the
  // engine's last commit; running the import again restores them.
  void BeginBatch();
  void EndBatch();
  bool InBatch() const { return batchDepth_ > 0; }
  bool HasDocument() const { return hasDocument_; }

  bool FindAnswer(const WideString& native, const AnsiString& nativeCode, double& percent, WideString& text,
                  const AnsiString& translationCode) const;
  void RememberAnswer(const WideString& native, const WideString& text, double percent,
                      const AnsiString& nativeCode, const AnsiString& translationCode);
  const TTmTranslationsCache& Answers() const { return answers_; }

  // ---- upkeep of an open memory (the editor's dialogs) ----
  // Each raises TmException "not available" while the memory is closed and
  // for a memory whose engine offers none of it.
  //
  // Long operations (clearing, repairing, removing a document) report a
  // text (or none), a position and a maximum; false cancels.
  using TProgressHandler = std::function<bool(const WideString& text, int position, int maximum)>;
  TProgressHandler OnProgress;
  virtual void GetDocuments(TTmDocumentList& list);
  // False when the memory has no document of the id, or the removal was
  // cancelled or refused.
  virtual bool RemoveDocument(int id);
  // The words of a language that fuzzy lookups pass over.
  virtual void GetBlockWords(const AnsiString& languageCode, std::vector<WideString>& words);
  virtual void AddBlockWord(const AnsiString& languageCode, const WideString& word);
  virtual void RemoveBlockWord(const AnsiString& languageCode, const WideString& word);
  virtual void ClearBlockWords(const AnsiString& languageCode);
  // Makes the lookups pass over the block words as stored now (after an
  // import of many of them); nothing for a memory without fuzzy lookups.
  virtual void ReloadBlockWords();
  // Switches to another user of the memory: false when no user has that
  // name and password; otherwise the memory logs in again as that user and
  // asks for the password (it is not kept from here).
  virtual bool SetDefaultUser(const WideString& name, const WideString& password);
  virtual bool ChangePassword(const WideString& oldPassword, const WideString& newPassword);
  virtual bool IsAdministrator() const;
  // Drops every table and sets the memory up empty again.
  virtual void Clear();
  // Opens the memory when it is closed, then repairs its tables.
  virtual void Repair();

  // Routes the engine's error texts to the handler instead of raising;
  // an empty handler restores raising.
  void SetErrorHandler(TErrorHandler handler) { errorHandler_ = std::move(handler); }
  const TErrorHandler& GetErrorHandler() const { return errorHandler_; }

 protected:
  // The engine's search in the memory's native language.
  virtual void EngineTranslate(const WideString& text, const AnsiString& nativeCode,
                               const AnsiString& translationCode, const TMatchHandler& onMatch) = 0;
  virtual bool EngineAddTranslation(const WideString& native, const AnsiString& nativeCode,
                                    const WideString& translation, const AnsiString& translationCode,
                                    TTmStatus status, const WideString& document) = 0;
  virtual void EngineBeginDocument(const WideString& /*name*/, const AnsiString& /*nativeCode*/) {}
  virtual void EngineEndDocument() {}
  virtual void EngineBeginBatch() {}
  virtual void EngineEndBatch() {}
  // An error of the engine: to the handler when one is set, else raised.
  void ReportError(const WideString& message) const;

 private:
  friend class TTranslationMemories;
  TTranslationMemories* owner_ = nullptr;
  int index_ = -1;
  WideString document_;
  bool hasDocument_ = false;
  int batchDepth_ = 0;
  TTmTranslationsCache answers_;
  TErrorHandler errorHandler_;
};

// The configured memories and the settings every lookup and save applies.
class TTranslationMemories {
 public:
  TTranslationMemories();
  ~TTranslationMemories();
  TTranslationMemories(const TTranslationMemories&) = delete;
  TTranslationMemories& operator=(const TTranslationMemories&) = delete;

  TTaskActivation SaveMode = taManual;
  TTranslationStatus SaveStatus = tsReady;
  int MaxTranslationCount = 5;
  TTmFuzzyType MatchType = fmtPercentage;
  TTmStatus MinimumTmStatus = tmsQA;
  TTranslationStatus ImportStatus = tsQAed;
  double MinimumMatch = 1.0;
  bool Bidirectional = true;
  bool StopOnPerfect = false;
  int Threshold = 200;
  bool DiscardEquals = true;
  bool StripAmpersands = true;
  int MaxImportLength = 150;
  TTranslationOverwrite OverwriteMode = toNever;
  TTranslationStatus OverwriteStatus = tsAutoTranslated;
  bool OverwriteLog = false;
  // The console builder shows no connection errors (see OpenCurrent).
  bool ShowMessages = true;

  int Count() const { return static_cast<int>(items_.size()); }
  TTranslationMemory& Items(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
  // Sets the memory's owner and index and appends it.
  TTranslationMemory& Add(std::unique_ptr<TTranslationMemory> memory);
  // Closes the memory first.
  void Delete(int index);

  // The memory at the current index; nil outside the list.
  TTranslationMemory* Current() const;
  TTranslationMemory* GetActive() const { return Current(); }
  int GetCurrentIndex() const { return currentIndex_; }
  void SetCurrentIndex(int index) { currentIndex_ = index; }
  int GetDefaultIndex() const { return defaultIndex_; }
  // An index at or beyond the count gives 0.
  void SetDefaultIndex(int index) { defaultIndex_ = index >= Count() || index < 0 ? 0 : index; }

  // The settings as the attributes of the options file's `tms` element,
  // each written only when it differs from its default. Reading leaves a
  // field whose value it does not recognise unchanged, takes an older
  // `min_diff` that is true as fmtCloseToMatch, and makes the default
  // memory the current one.
  void WriteSettings(TGsXmlAttributes& attributes) const;
  void ReadSettings(const TGsXmlAttributes& attributes);

  // The current memory's map flag (true without a current memory, where
  // setting it does nothing).
  bool GetMapped() const;
  void SetMapped(bool mapped);

  bool IsCurrentOpen() const;
  // Opens the current memory. Failures never reach the caller in the
  // editor: they are shown, and with fallback the first memory is tried.
  // Without messages (the console) a failure stays silent, and the error of
  // the fallback attempt is raised.
  void OpenCurrent(bool fallback, bool prompt);
  void CloseCurrent();

 private:
  std::vector<std::unique_ptr<TTranslationMemory>> items_;
  int currentIndex_ = 0;
  int defaultIndex_ = 0;
};

// Makes the memory of an options file's `item` element (first: the element
// is the list's first item). The translation-memory library installs one at
// start-up; nullptr (or no reader) keeps the element as the options keep
// what they cannot use.
class TGsXmlTag;
using TTranslationMemoryItemReader =
    std::function<std::unique_ptr<TTranslationMemory>(const TGsXmlTag& item, bool first)>;
void SetTranslationMemoryItemReader(TTranslationMemoryItemReader reader);

// The process-wide list, set by the program's start-up (nullptr before).
TTranslationMemories* GlobalTranslationMemories();
void SetGlobalTranslationMemories(TTranslationMemories* memories);

}  // namespace gs
