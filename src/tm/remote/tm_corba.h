// The translation memory on the remote translation-memory server: a memory
// like any other to the rest of the system, that opens no database but logs
// in to the server found through a naming service and carries out lookups,
// additions and maintenance as remote calls. Operations the server does not
// offer do nothing, answer a fixed value or fail as an assertion.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "tm/engine/tm_database.h"
#include "tm/remote/corba_module.h"
#include "tm/remote/tm_broker.h"

namespace gs {

// A record of the server: field names with their (decoded) texts.
class TRemoteRecord {
 public:
  TRemoteRecord() = default;
  TRemoteRecord(const corba_module::TStrings& names, const corba_module::TStrings& values);
  // The text of the field; empty when the record has none.
  WideString Value(std::string_view name) const;
  bool Has(std::string_view name) const;
  // The lines name=value, in the record's order.
  std::vector<WideString> Lines() const;

 private:
  std::vector<std::pair<WideString, WideString>> fields_;
};

// The wire forms of a user's rights and of a segment status.
std::int32_t PolicyToWire(std::uint8_t policy);
std::uint8_t PolicyFromWire(std::int32_t wire);
// How a lookup's minimum similarity travels: the match mode (0 for exact
// matches only, else 2) and the minimum as a whole percentage, truncated.
struct TWireMinimum {
  std::int32_t MatchMode;
  std::int32_t Percent;
};
TWireMinimum MinimumToWire(double minimum);
// The remote field name of a storage column; empty when it has none.
std::string RemoteFieldName(std::string_view column);

class TTranslationMemoryClient : public TDatabaseTranslationMemory {
 public:
  // Starts (or joins) the broker for the connection's address and port
  // (its database name) and resolves the server; raises when the naming
  // service or the server cannot be had.
  TTranslationMemoryClient(const AnsiString& language, const TGsDatabase& database);
  ~TTranslationMemoryClient() override;

  // ---- interface ----
  void SetDatabase(const TGsDatabase* database, bool force) override;
  void GetRegisteredLocales(std::vector<AnsiString>& list) override;
  bool IsConnected() const override { return session_ != 0; }
  bool UsesTableAccess() const override { return false; }
  WideString GetVersionText() const override;
  // The server keeps its own locks: leaving closes the session only.
  void Disconnect(bool releaseLocks) override;
  bool ChangePassword(const WideString& oldPassword, const WideString& newPassword) override;
  int CountLockedSegments(int userId) override;
  void ReleaseLocks(int userId) override;
  void GetLockIds(int userId, std::vector<int>& list) override;
  void GetUsers(std::vector<std::unique_ptr<TTmUserObject>>& list) override;
  std::unique_ptr<TTmDocumentObject> AddDocument(const WideString& name, const AnsiString& language,
                                                 const WideString& description, int reserved) override;
  void AddBlockWord(const AnsiString& language, const WideString& word, int ref) override;
  int AddObject(TTmBaseObject& record) override;
  bool UpdateObject(TTmBaseObject& record) override;
  bool DeleteObject(TTmBaseObject& record, void* userData, const TTmProgressCallback& callback) override;
  std::unique_ptr<TTmBaseObject> Find(std::string_view className, const std::string& keyFields,
                                      const TGsValues& values, bool caseInsensitive) override;
  void EnumerateByKey(std::string_view className, const std::string& keyFields, const TGsValues& values,
                      void* userData, const TTmEnumCallback& callback, bool lock, bool caseInsensitive) override;
  void Enumerate(std::string_view className, bool lock, void* userData, const TTmEnumCallback& callback) override;
  bool GetProgress(int& position, int& count) override;
  bool AddTranslation(const WideString& native, const WideString& translation, const TTmDocumentObject* document,
                      const AnsiString& language, TTmStatus status, int lockId) override;
  void AddDictionaryTerm(const WideString& term, const WideString& translation, const WideString& dictionaryName,
                         const AnsiString& language, TTmStatus status, int lockId) override;
  int AddSegment(int node, int documentId, const AnsiString& language, const WideString& text, TTmStatus status,
                 int lockId) override;
  void UpdateSegment(int segmentId, const WideString& text, TTmStatus status) override;
  bool Search(const WideString& text, TTmFuzzyType matchType, double minMatch, void* userData,
              const TTmMatchCallback& callback, bool bidirectional, bool stopOnPerfect) override;
  bool Translate(const WideString& text, const AnsiString& targetLanguage, TTmFuzzyType matchType, double minMatch,
                 TTmStatus minStatus, void* userData, const TTmTranslateCallback& callback, bool bidirectional,
                 bool stopOnPerfect) override;
  std::unique_ptr<TTmUserObject> FindUser(const WideString& name, const WideString& password) override;
  std::unique_ptr<TGsQuery> OpenDocumentSegments(const TTmDocumentObject& document,
                                                 const std::vector<int>* languageIds, std::uint8_t statusSet,
                                                 TTmLockFilter lockFilter, bool lock, int lockMode) override;
  int CountAllRecords() override { return 0; }
  TGsTableDataSet* FindDataSet(const std::string&) override { return nullptr; }
  bool IsMapping() const override { return false; }
  // The server checks rights.
  bool HasRight(std::uint8_t) const override { return true; }

  // The process's broker, as the memory interface names it.
  static void StartOrb(const std::string& address, const std::string& port) { StartBrokerThread(address, port); }
  static const std::vector<std::string>* GetOrbBindings() { return GetServerNames(); }
  static void StopOrb() { StopBrokerThread(); }

  // The locale codes of the language cache, as the server listed them.
  std::vector<AnsiString> CachedLocales() const;

 protected:
  bool Exists() override { return true; }
  void StartMapping() override {}
  void StopMapping() override {}
  int NextId(const std::string&) override { return -1; }
  void Connect() override;
  void CloseConnection() override;
  void ReloadBlockList() override {}
  bool FirstRecord(TTmBaseObject&) override { return false; }
  bool NextRecord(TTmBaseObject&) override { return false; }
  int CountRecords(int, const std::string&, const std::string&, const TGsValues&) override { return 0; }
  void ReassignRecords(int fromUserId, int toUserId) override;
  void DeleteRecords(std::string_view className, const std::string& keyFields, const TGsValues& values,
                     void* userData, const TTmProgressCallback& callback) override;
  void ReloadLanguages() override;
  void UpdateNativeLanguage() override {}
  void ClearTables(void* userData, const TTmProgressCallback& callback) override;
  void RepairStorage(void* userData, const TTmProgressCallback& callback) override;
  bool SupportsDatabaseType(TGsDatabaseType type) const override { return type == dtTMServer; }
  AnsiString GetInOperator() const override { return AnsiString(); }
  bool IsTableDataSet(const TGsTableDataSet&) const override { return false; }
  void BeginExclusive() override {}
  void EndExclusive() override {}
  void RepairTables(void*, const TTmProgressCallback&) override {}

 private:
  // Runs one remote call under the process's call lock. A server exception
  // becomes "Remote exception: %s" where mapped, else passes as it came; an
  // error a handler raised during the call is raised after it.
  template <typename F>
  auto Remote(bool mapRemote, F&& body) -> decltype(body());
  // Wraps a handler so that what it raises is kept for the caller (and
  // reaches the server as its exception).
  template <typename F>
  auto Guarded(F&& handler);
  std::unique_ptr<TTmUserObject> UserFromRecord(const TRemoteRecord& record, bool full);
  std::unique_ptr<TTmDocumentObject> DocumentFromRecord(const TRemoteRecord& record);
  std::unique_ptr<TTmBlockWordObject> BlockWordFromRecord(const TRemoteRecord& record);
  std::unique_ptr<TTmSegmentObject> SegmentFromRecord(const TRemoteRecord& record, bool target);
  void EnumerateRemote(std::string_view className, void* userData, const TTmEnumCallback& callback);

  std::unique_ptr<corba_module::IServer> server_;
  std::int64_t session_ = 0;
  WideString loginPassword_;
  int progressPosition_ = 0;
  int progressMaximum_ = 0;
  bool finished_ = false;
  std::exception_ptr handlerError_;
  bool brokerStarted_ = false;
};

// Whether the remote server's naming service at the connection's address
// and port lists the server.
bool RemoteTranslationMemoryExists(const TGsDatabase& database);

}  // namespace gs
