// The one interface every program opens a translation memory through, the
// abstract memory behind it (source language, options, the logged-in user,
// rights checks, log-in and reconnection, the translation search that turns
// matches into translations, named properties) and the factory that makes
// the engine of a database type.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "foundation/tm_types.h"
#include "db/database.h"
#include "tm/engine/correlator.h"
#include "tm/engine/stem_map.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/tm_locks.h"
#include "tm/engine/tm_objects.h"
#include "tm/engine/words.h"

namespace gs {

class TGsXmlTag;

// Options of a memory, one bit each, stored in one byte.
using TTmOptions = std::uint8_t;
enum : TTmOptions { tmoMultiUser = 1, tmoFuzzy = 2 };

// Rights of a user, one bit each of the user's policy.
enum : std::uint8_t {
  tmrRead = 1,
  tmrUpdate = 2,
  tmrInsert = 4,
  tmrDelete = 8,
  tmrDrop = 16,
  tmrMap = 32,
  tmrLock = 64,
  tmrAdministrator = 128,
};

// Versions: byte 0 major, byte 1 minor, bytes 2-3 build.
WideString TmVersionText(std::uint32_t version);

class IGsTranslationMemory;

struct TTmMatch {
  double Score = 0;
  std::unique_ptr<TTmSegmentObject> Segment;
};

using TTmEnumCallback = std::function<bool(void* userData, IGsTranslationMemory& tm, TTmBaseObject& record)>;
using TTmProgressCallback = std::function<bool(void* userData, IGsTranslationMemory& tm, const WideString& message,
                                               int position, int count)>;
using TTmMatchCallback = std::function<bool(void* userData, IGsTranslationMemory& tm, const TTmSegmentObject& segment,
                                            double threshold, double score)>;
using TTmTranslateCallback =
    std::function<bool(void* userData, IGsTranslationMemory& tm, const TTmSegmentObject& source,
                       const TTmSegmentObject& translation, double score)>;
using TTmErrorEvent = std::function<void(IGsTranslationMemory& sender, const WideString& message)>;

// Which segments of a document a query returns by lock: bit 1 those not
// locked by the user, bit 2 those locked by the user.
using TTmLockFilter = std::uint8_t;

class IGsTranslationMemory {
 public:
  virtual ~IGsTranslationMemory() = default;

  virtual TGsDatabase* GetDatabase() = 0;
  virtual void SetDatabase(const TGsDatabase* database, bool force) = 0;
  virtual ITmStemmer* GetStemmer() = 0;
  virtual void GetRegisteredLocales(std::vector<AnsiString>& list) = 0;
  virtual void SaveSession(std::ostream& stream, bool withUser) = 0;
  virtual void LoadSession(std::istream& stream) = 0;
  virtual void SaveToXml(TGsXmlTag& element, bool withUser) = 0;
  virtual void LoadFromXml(TGsXmlTag& element) = 0;
  virtual void SetCorrelator(std::shared_ptr<ITmCorrelator> correlator) = 0;
  virtual bool Login(WideString& userName, WideString& password, bool prompt) = 0;
  virtual bool Reconnect() = 0;
  virtual void Disconnect(bool releaseLocks) = 0;
  virtual void Refresh(bool restartMapping) = 0;
  virtual void Repair(void* userData, const TTmProgressCallback& callback) = 0;
  virtual void DropTables(TTmOptions options, void* userData, const TTmProgressCallback& callback) = 0;
  virtual AnsiString GetLanguage() const = 0;
  virtual void SetLanguage(const AnsiString& language) = 0;
  virtual bool IsConnected() const = 0;
  virtual bool UsesTableAccess() const = 0;
  virtual std::uint32_t GetVersion() const = 0;
  virtual WideString GetVersionText() const = 0;
  virtual WideString GetUserName() const = 0;
  virtual TTmOptions GetOptions() const = 0;
  virtual WideString GetOptionsText() const = 0;
  virtual std::uint8_t GetUserRights() const = 0;
  virtual bool ChangePassword(const WideString& oldPassword, const WideString& newPassword) = 0;
  virtual void SetOnError(TTmErrorEvent event) = 0;
  virtual const TTmErrorEvent& GetOnError() const = 0;
  virtual int CountLockedSegments(int userId) = 0;
  virtual void ReleaseLocks(int userId) = 0;
  virtual void GetUsers(std::vector<std::unique_ptr<TTmUserObject>>& list) = 0;
  virtual int GetLanguages(std::vector<std::unique_ptr<TTmLanguageObject>>& list, bool copy) = 0;
  virtual void GetLockIds(int userId, std::vector<int>& list) = 0;
  virtual std::unique_ptr<TTmBaseObject> CreateObject(std::string_view className) = 0;
  virtual std::unique_ptr<TTmDocumentObject> AddDocument(const WideString& name, const AnsiString& language,
                                                         const WideString& description, int reserved) = 0;
  virtual void AddBlockWord(const AnsiString& language, const WideString& word, int ref) = 0;
  virtual int AddObject(TTmBaseObject& record) = 0;
  virtual std::unique_ptr<TTmBaseObject> Find(std::string_view className, const std::string& keyFields,
                                              const TGsValues& values, bool caseInsensitive) = 0;
  virtual void EnumerateByKey(std::string_view className, const std::string& keyFields, const TGsValues& values,
                              void* userData, const TTmEnumCallback& callback, bool lock, bool caseInsensitive) = 0;
  virtual bool FindFirst(TTmBaseObject& record) = 0;
  virtual bool FindNext(TTmBaseObject& record) = 0;
  virtual bool UpdateObject(TTmBaseObject& record) = 0;
  virtual bool DeleteObject(TTmBaseObject& record, void* userData, const TTmProgressCallback& callback) = 0;
  virtual void DeleteWhere(std::string_view className, const std::string& keyFields, const TGsValues& values,
                           void* userData, const TTmProgressCallback& callback) = 0;
  virtual bool GetProgress(int& position, int& count) = 0;
  virtual int Count(int tableIndex, const std::string& keyFields, const std::string& op,
                    const TGsValues& values) = 0;
  virtual int CountAllRecords() = 0;
  virtual void ReassignUser(const TTmUserObject* fromUser, const TTmUserObject* toUser) = 0;
  virtual void Enumerate(std::string_view className, bool lock, void* userData, const TTmEnumCallback& callback) = 0;
  virtual bool AddTranslation(const WideString& native, const WideString& translation,
                              const TTmDocumentObject* document, const AnsiString& language, TTmStatus status,
                              int lockId) = 0;
  // Pairs added until EndBatch may share transactions, where the engine
  // can group them; EndBatch keeps everything added.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
  virtual void AddDictionaryTerm(const WideString& term, const WideString& translation,
                                 const WideString& dictionaryName, const AnsiString& language, TTmStatus status,
                                 int lockId) = 0;
  virtual int AddSegment(int node, int documentId, const AnsiString& language, const WideString& text,
                         TTmStatus status, int lockId) = 0;
  virtual void UpdateSegment(int segmentId, const WideString& text, TTmStatus status) = 0;
  virtual bool Search(const WideString& text, TTmFuzzyType matchType, double minMatch, void* userData,
                      const TTmMatchCallback& callback, bool bidirectional, bool stopOnPerfect) = 0;
  virtual bool Translate(const WideString& text, const AnsiString& targetLanguage, TTmFuzzyType matchType,
                         double minMatch, TTmStatus minStatus, void* userData, const TTmTranslateCallback& callback,
                         bool bidirectional, bool stopOnPerfect) = 0;
  virtual std::unique_ptr<TTmUserObject> FindUser(const WideString& name, const WideString& password) = 0;
  virtual std::unique_ptr<TGsQuery> OpenDocumentSegments(const TTmDocumentObject& document,
                                                         const std::vector<int>* languageIds,
                                                         std::uint8_t statusSet, TTmLockFilter lockFilter,
                                                         bool lock, int lockMode) = 0;
  virtual void GetTableIds(std::vector<int>& list) = 0;
  virtual void SetProperty(const std::string& name, const TGsValue& value) = 0;
  virtual TGsValue GetProperty(const std::string& name) const = 0;
  virtual ITmDynamicMap* GetDynamicMap() = 0;
  virtual TGsTableDataSet* FindDataSet(const std::string& tableName) = 0;
};

using TTmPtr = std::unique_ptr<IGsTranslationMemory>;

// What every engine shares. The storage work is left to the engines.
class TTmTranslationMemory : public IGsTranslationMemory {
 public:
  TTmTranslationMemory(const AnsiString& language, TTmOptions options);
  ~TTmTranslationMemory() override;
  TTmTranslationMemory(const TTmTranslationMemory&) = delete;
  TTmTranslationMemory& operator=(const TTmTranslationMemory&) = delete;

  // ---- what the base implements ----
  ITmStemmer* GetStemmer() override { return stemmer_.get(); }
  void GetRegisteredLocales(std::vector<AnsiString>& list) override;
  // Without one given the memory keeps the system's own correlator.
  void SetCorrelator(std::shared_ptr<ITmCorrelator> correlator) override {
    if (correlator) Correlator = std::move(correlator);
  }
  bool Login(WideString& userName, WideString& password, bool prompt) override;
  bool Reconnect() override;
  void Disconnect(bool releaseLocks) override;
  void Refresh(bool restartMapping) override;
  void Repair(void* userData, const TTmProgressCallback& callback) override;
  void DropTables(TTmOptions options, void* userData, const TTmProgressCallback& callback) override;
  AnsiString GetLanguage() const override { return Language; }
  void SetLanguage(const AnsiString& language) override;
  bool IsConnected() const override { return true; }
  bool UsesTableAccess() const override { return false; }
  std::uint32_t GetVersion() const override { return Version; }
  WideString GetVersionText() const override { return TmVersionText(Version); }
  WideString GetUserName() const override { return User ? User->Name : WideString(); }
  TTmOptions GetOptions() const override { return Options; }
  WideString GetOptionsText() const override;
  std::uint8_t GetUserRights() const override { return User ? User->Policy : 0; }
  void SetOnError(TTmErrorEvent event) override { OnError = std::move(event); }
  const TTmErrorEvent& GetOnError() const override { return OnError; }
  std::unique_ptr<TTmBaseObject> CreateObject(std::string_view className) override;
  void AddBlockWord(const AnsiString& language, const WideString& word, int ref) override;
  int AddObject(TTmBaseObject& record) override;
  std::unique_ptr<TTmBaseObject> Find(std::string_view className, const std::string& keyFields,
                                      const TGsValues& values, bool caseInsensitive) override;
  void EnumerateByKey(std::string_view className, const std::string& keyFields, const TGsValues& values,
                      void* userData, const TTmEnumCallback& callback, bool lock, bool caseInsensitive) override;
  bool FindFirst(TTmBaseObject& record) override;
  bool FindNext(TTmBaseObject& record) override;
  bool UpdateObject(TTmBaseObject& record) override;
  bool DeleteObject(TTmBaseObject& record, void* userData, const TTmProgressCallback& callback) override;
  void DeleteWhere(std::string_view className, const std::string& keyFields, const TGsValues& values,
                   void* userData, const TTmProgressCallback& callback) override;
  bool GetProgress(int& position, int& count) override;
  int Count(int tableIndex, const std::string& keyFields, const std::string& op, const TGsValues& values) override;
  void ReassignUser(const TTmUserObject* fromUser, const TTmUserObject* toUser) override;
  void Enumerate(std::string_view className, bool lock, void* userData, const TTmEnumCallback& callback) override;
  bool Translate(const WideString& text, const AnsiString& targetLanguage, TTmFuzzyType matchType, double minMatch,
                 TTmStatus minStatus, void* userData, const TTmTranslateCallback& callback, bool bidirectional,
                 bool stopOnPerfect) override;
  void GetTableIds(std::vector<int>& list) override;
  void SetProperty(const std::string& name, const TGsValue& value) override;
  TGsValue GetProperty(const std::string& name) const override;
  ITmDynamicMap* GetDynamicMap() override { return DynamicMap.get(); }

  // Whether the user may do what needs every bit of the rights. A
  // multi-user memory grants nothing while nobody is logged in.
  virtual bool HasRight(std::uint8_t rights) const;
  // HasRight, reporting the refusal.
  bool CheckRight(std::uint8_t rights);
  virtual bool IsMapping() const;
  void ReportError(const WideString& message);

  // The system-wide lock of a record class (empty: the whole database),
  // keyed by this memory; TmException "DB is busy" when another process
  // keeps it beyond the wait.
  virtual std::string LockKey() const { return std::string(); }
  TTmLock AcquireNamedLock(const char* className, int waitMs = kDatabaseBusyWaitMs) const;

  // The credentials a single-user memory logs in with: the built-in user.
  static constexpr const char16_t* kDefaultUserName = u"glossant";

 protected:
  // ---- what the engines implement ----
  virtual bool Exists() = 0;
  virtual void StartMapping() = 0;
  virtual void StopMapping() = 0;
  virtual int NextId(const std::string& tableName) = 0;
  virtual void Connect() = 0;
  virtual void CloseConnection() = 0;
  virtual void ReloadBlockList() = 0;
  virtual void InsertRecord(TTmBaseObject& record) = 0;
  virtual std::unique_ptr<TTmBaseObject> FindRecord(std::string_view className, const std::string& keyFields,
                                                    const TGsValues& values, bool caseInsensitive) = 0;
  virtual void EnumerateRecords(std::string_view className, const std::string& keyFields, const TGsValues& values,
                                void* userData, const TTmEnumCallback& callback, bool caseInsensitive) = 0;
  virtual bool UpdateRecord(TTmBaseObject& record) = 0;
  virtual bool DeleteRecord(TTmBaseObject& record, bool inTransaction, void* userData,
                            const TTmProgressCallback& callback) = 0;
  virtual bool FirstRecord(TTmBaseObject& record) = 0;
  virtual bool NextRecord(TTmBaseObject& record) = 0;
  virtual void EnumerateAll(std::string_view className, bool lock, void* userData, const TTmEnumCallback& callback);
  virtual int CountRecords(int tableIndex, const std::string& keyFields, const std::string& op,
                           const TGsValues& values) = 0;
  virtual void ReassignRecords(int fromUserId, int toUserId) = 0;
  virtual void DeleteRecords(std::string_view className, const std::string& keyFields, const TGsValues& values,
                             void* userData, const TTmProgressCallback& callback) = 0;
  virtual void InitLanguageTools(const AnsiString& language);
  virtual bool AddMatch(void* userData, const TTmSegmentObject& segment, double threshold, double score);
  // Around the reads of one Translate: the engine may run them in one
  // read transaction. EndLookup is called however the look-up ends.
  virtual void BeginLookup() {}
  virtual void EndLookup() noexcept {}
  virtual bool EmitTranslations(const TTmMatch& match, int languageId, TTmStatus minStatus, void* userData,
                                const TTmTranslateCallback& callback) = 0;
  virtual int GetLanguageId(const AnsiString& code, bool add) = 0;
  virtual int GetDefaultCountryLanguageId(const AnsiString& code) = 0;
  virtual void ReloadLanguages() = 0;
  virtual void UpdateNativeLanguage() = 0;
  virtual void ClearTables(void* userData, const TTmProgressCallback& callback) = 0;
  virtual void RepairStorage(void* userData, const TTmProgressCallback& callback);
  // A rebuild thread's hold on the engine while a walk over a table runs.
  virtual void PauseMapping() {}
  virtual void ResumeMapping() {}

  // Exact and primary language ids of a code; false when both are -1.
  bool ResolveLanguageIds(const AnsiString& code, int& exact, int& primary);
  // The built-in user's password for log-ins of a single-user memory.
  WideString DefaultCredentialsPassword() const;
  // The key failed log-ins of a user are counted under.
  std::string BackoffKey(const WideString& userName) const;
  // Keeps the password a session is saved with (never stored in the clear).
  void RememberSessionPassword(const WideString& password) { sessionPassword_ = password; }
  const WideString& SessionPassword() const { return sessionPassword_; }

 public:
  // ---- state (the engines read and write it) ----
  std::unique_ptr<TTmUserObject> User;
  std::uint32_t Version = 0;
  TTmOptions Options = 0;
  int BlockLevel = -1;
  int Threshold = 200;
  bool Multithreaded = false;
  AnsiString Language;
  std::shared_ptr<ITmCorrelator> Correlator;
  std::vector<TTmMatch> Matches;
  bool Mapped = false;
  std::unique_ptr<ITmDynamicMap> DynamicMap;
  WideString MapName;
  TTmStemmerRef Stemmer() const { return stemmer_; }
  TTmSegment* Segmenter() const { return segmenter_.get(); }
  // Locale code -> language record, codes compared ignoring case.
  std::vector<std::unique_ptr<TTmLanguageObject>> LanguageCache;
  TTmErrorEvent OnError;

 private:
  TTmStemmerRef stemmer_;
  std::unique_ptr<TWCharSet> charSet_;
  std::unique_ptr<TTmSegment> segmenter_;
  WideString sessionPassword_;
};

// The engine of the database's type, given the correlator; nullptr for a
// type this system has no engine for. TmCreateException when the database
// is not of the kind its type needs or its engine is not on this platform.
TTmPtr CreateTranslationMemory(const AnsiString& language, std::shared_ptr<ITmCorrelator> correlator,
                               const TGsDatabase& database, TTmOptions options, bool createIfMissing);
TTmOptions GetDefaultTmOptions(TGsDatabaseType databaseType);
bool TranslationMemoryExists(const TGsDatabase& database);
// Whether this system has an engine for memories of the type.
bool IsTmTypeAvailable(TGsDatabaseType databaseType);

}  // namespace gs
