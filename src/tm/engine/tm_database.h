// The translation memory kept in the tables of a database: its datasets and
// named queries, row access for the record objects, the language cache,
// creation, opening, upgrade and clearing of the schema, users, rights,
// record locks and sessions, and the stem map with its rebuild thread.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/flat_map.h"
#include "tm/engine/tm_common.h"
#include "tm/engine/tm_interface.h"

namespace gs {

// The schema's versions: 3.00.000 (3) up to the current 3.00.009.
constexpr std::uint32_t kTmVersion300 = 0x00000003;
constexpr std::uint32_t kTmCurrentVersion = 0x00090003;  // 589827
constexpr int kTmVersionCount = 10;
inline constexpr std::uint32_t TmVersionAt(int position) { return (static_cast<std::uint32_t>(position) << 16) | 3; }

class TDatabaseTranslationMemory : public TTmTranslationMemory {
 public:
  // The memory keeps its own copy of the connection. With create, a
  // missing database folder is made and a database without the tables gets
  // the schema.
  TDatabaseTranslationMemory(const AnsiString& language, const TGsDatabase& database, TTmOptions options,
                             bool create);
  ~TDatabaseTranslationMemory() override;
  // Checks the database once made: a database without the tables gets the
  // schema (with create), one with them has its version and options read
  // (and an older layout upgraded). Leaves the connection closed.
  void Initialize(bool create);

  // ---- interface ----
  TGsDatabase* GetDatabase() override { return database_.get(); }
  void SetDatabase(const TGsDatabase* database, bool force) override;
  void SaveSession(std::ostream& stream, bool withUser) override;
  void LoadSession(std::istream& stream) override;
  void SaveToXml(TGsXmlTag& element, bool withUser) override;
  void LoadFromXml(TGsXmlTag& element) override;
  bool IsConnected() const override;
  bool UsesTableAccess() const override { return database_ && database_->UsesTableAccess(); }
  bool ChangePassword(const WideString& oldPassword, const WideString& newPassword) override;
  int CountLockedSegments(int userId) override;
  void ReleaseLocks(int userId) override;
  void GetUsers(std::vector<std::unique_ptr<TTmUserObject>>& list) override;
  int GetLanguages(std::vector<std::unique_ptr<TTmLanguageObject>>& list, bool copy) override;
  void GetLockIds(int userId, std::vector<int>& list) override;
  std::unique_ptr<TTmDocumentObject> AddDocument(const WideString& name, const AnsiString& language,
                                                 const WideString& description, int reserved) override;
  bool AddTranslation(const WideString& native, const WideString& translation, const TTmDocumentObject* document,
                      const AnsiString& language, TTmStatus status, int lockId) override;
  void AddDictionaryTerm(const WideString& term, const WideString& translation, const WideString& dictionaryName,
                         const AnsiString& language, TTmStatus status, int lockId) override;
  int AddSegment(int node, int documentId, const AnsiString& language, const WideString& text, TTmStatus status,
                 int lockId) override;
  void UpdateSegment(int segmentId, const WideString& text, TTmStatus status) override;
  bool Search(const WideString& text, TTmFuzzyType matchType, double minMatch, void* userData,
              const TTmMatchCallback& callback, bool bidirectional, bool stopOnPerfect) override;
  std::unique_ptr<TTmUserObject> FindUser(const WideString& name, const WideString& password) override;
  std::unique_ptr<TGsQuery> OpenDocumentSegments(const TTmDocumentObject& document,
                                                 const std::vector<int>* languageIds, std::uint8_t statusSet,
                                                 TTmLockFilter lockFilter, bool lock, int lockMode) override;
  int CountAllRecords() override;
  TGsTableDataSet* FindDataSet(const std::string& tableName) override;
  std::string LockKey() const override;
  bool IsMapping() const override;

  // ---- locks of segments ----
  int CreateLock();
  void DeleteLock(int lockId);
  int FindLock(int lockId);

  // ---- schema ----
  // Every table the options call for, the information rows and the
  // built-in user. False (the error shown) when it failed; nothing is left.
  bool CreateSchema();
  // Reads the version and options, upgrading an older layout first.
  // TmException when the memory is not one or its upgrade failed (which
  // leaves the database as it was).
  void OpenInformation();
  int MaxDataLength() const { return maxDataLength_; }

  // ---- batches of added content ----
  // Until EndBatch, added pairs share transactions of up to PairsPerCommit
  // pairs each. A pair is checked before anything of it is written (a
  // refused pair then writes nothing); a pair the database refuses part-way
  // undoes the open transaction, and the pairs kept in it are added again,
  // so a failing pair leaves no row behind and costs no other. A crash of
  // the program loses at most the pairs since the last commit, and adding
  // them again restores them (adding a pair twice changes nothing), so an
  // import that is run again is whole. A batch's stem-link rows are written
  // when it commits (or when the memory is read before), and the stem map
  // learns its links then. Any other change commits the open batch first.
  // Only the embedded engine groups; on a server every addition still
  // commits alone. EndBatch commits what is left; closing the connection
  // does too.
  // A commit writes every page the batch changed to the log, and the new
  // texts and stem sets land all over their indexes: in a large memory
  // nearly every page of those indexes is changed by any batch of some
  // thousands of pairs. Commits of ten thousand pairs thus wrote the text
  // indexes to the log again and again (16 GB of writes to seed a million
  // units); a hundred thousand pairs a commit write each page once per
  // commit. Other writers wait for the write lock a batch holds, so a batch
  // also commits once its transaction has been open for SecondsPerCommit,
  // whatever the caller does between its pairs.
  // A batch that begins on an empty memory fills its tables without their
  // indexes and makes them when it commits; every pair after that commit
  // goes into indexed tables, which took a third of the time of seeding a
  // million units. Such a fill has limits of its own: up to FillPairs pairs
  // in one transaction (what it keeps of them until it commits takes about
  // a quarter of a kilobyte a pair), committed after FillSeconds at the
  // latest: with the making of the indexes that keeps other writers inside
  // their minute of waiting for the lock. A crash inside the fill leaves
  // the memory empty, as it was before the import.
  static constexpr int kBatchPairs = 100000;
  static constexpr double kBatchSeconds = 10.0;
  static constexpr int kFillPairs = 2000000;
  static constexpr double kFillSeconds = 30.0;
  void BeginBatch() override { BeginBatch(kBatchPairs, kBatchSeconds, kFillPairs, kFillSeconds); }
  void BeginBatch(int pairsPerCommit, double secondsPerCommit = kBatchSeconds) {
    BeginBatch(pairsPerCommit, secondsPerCommit, pairsPerCommit, secondsPerCommit);
  }
  void BeginBatch(int pairsPerCommit, double secondsPerCommit, int fillPairsPerCommit, double fillSecondsPerCommit);
  void EndBatch() override;
  bool InBatch() const { return batchSize_ > 0; }

 protected:
  bool Exists() override;
  void StartMapping() override;
  void StopMapping() override;
  int NextId(const std::string& tableName) override;
  void Connect() override;
  void CloseConnection() override;
  void ReloadBlockList() override;
  void InsertRecord(TTmBaseObject& record) override;
  // The new row's number and its insert in one write transaction, so that
  // writers of other processes never hand out the same number.
  int AddObject(TTmBaseObject& record) override;
  std::unique_ptr<TTmBaseObject> FindRecord(std::string_view className, const std::string& keyFields,
                                            const TGsValues& values, bool caseInsensitive) override;
  void EnumerateRecords(std::string_view className, const std::string& keyFields, const TGsValues& values,
                        void* userData, const TTmEnumCallback& callback, bool caseInsensitive) override;
  bool UpdateRecord(TTmBaseObject& record) override;
  bool DeleteRecord(TTmBaseObject& record, bool inTransaction, void* userData,
                    const TTmProgressCallback& callback) override;
  bool FirstRecord(TTmBaseObject& record) override;
  bool NextRecord(TTmBaseObject& record) override;
  int CountRecords(int tableIndex, const std::string& keyFields, const std::string& op,
                   const TGsValues& values) override;
  void ReassignRecords(int fromUserId, int toUserId) override;
  void DeleteRecords(std::string_view className, const std::string& keyFields, const TGsValues& values,
                     void* userData, const TTmProgressCallback& callback) override;
  bool EmitTranslations(const TTmMatch& match, int languageId, TTmStatus minStatus, void* userData,
                        const TTmTranslateCallback& callback) override;
  void BeginLookup() override;
  void EndLookup() noexcept override;
  int GetLanguageId(const AnsiString& code, bool add) override;
  int GetDefaultCountryLanguageId(const AnsiString& code) override;
  void ReloadLanguages() override;
  void UpdateNativeLanguage() override;
  void ClearTables(void* userData, const TTmProgressCallback& callback) override;
  void RepairStorage(void* userData, const TTmProgressCallback& callback) override;
  void PauseMapping() override;
  void ResumeMapping() override;

  // ---- engine hooks ----
  virtual bool SupportsDatabaseType(TGsDatabaseType type) const = 0;
  virtual AnsiString GetInOperator() const = 0;
  virtual bool IsTableDataSet(const TGsTableDataSet&) const { return true; }
  virtual void CreateTableDataSets();
  virtual void CreateNamedQueries();
  void FreeNamedQueries();
  // Empties the database for Clear and recreates it afterwards.
  virtual void BeginExclusive() = 0;
  virtual void EndExclusive() = 0;
  // Repairs the engine's own table files before the maps are cleared.
  virtual void RepairTables(void* userData, const TTmProgressCallback& callback) = 0;
  // Settings of the connection for the length of a batch (on), and back
  // to the everyday ones (off). Nothing here may weaken what a commit keeps.
  virtual void TuneForBatch(bool) {}
  // Drops the secondary indexes of the content tables (segments, their
  // links, stem sets, stems and stem links) inside the open transaction
  // and gives the statements that make them again, as the database stores
  // them; none where the engine keeps its indexes through a fill.
  virtual std::vector<std::string> DropContentIndexes() { return {}; }
  // Runs the statements, crossing off each index made: a fill interrupted
  // here goes on with the rest.
  virtual void MakeContentIndexes(std::vector<std::string>& statements);
  // Opens the memory (datasets, named queries, the native language, the
  // stem map).
  void OpenTables();

  TGsTableDataSet& TableDataSet(const std::string& tableName);
  TGsQuery* NamedQuery(const std::string& name);
  void ExecuteBound(const std::string& sql, const TGsValues& values);
  std::int64_t QueryInteger(const std::string& sql, const TGsValues& values);
  // Runs body in a transaction of the connection (unless one runs already),
  // rolling back on any error; an open batch commits first. In a batch
  // inside the caller's transaction, body runs in a savepoint of it. Links
  // of stems to stem sets made by body reach the stem map only once its
  // rows are kept.
  void InTransaction(const std::function<void()>& body);
  // keepCaches: the batch goes on, and may keep the stems and numbers it
  // knows for its next transaction.
  void CommitBatch(bool keepCaches = false);
  void ApplyPendingLinks(std::size_t from);
  // Once the build has ended, gives the map the links it may have missed.
  void CatchUpMap();
  // A change that is not a batch's pair: the open batch commits first, so
  // undoing a batch never undoes it.
  void CommitBatchBeforeOtherChange() {
    if (batchTransaction_ && !inBatchPair_) CommitBatch();
  }
  // The user-table row of the name (compared ignoring case), without any
  // password check.
  std::unique_ptr<TTmUserObject> FindUserByName(const WideString& name);
  int UserIdOf(int userId) const { return userId == -1 ? (User ? User->Id : -1) : userId; }
  // The rows a missing user may not touch: another user's locks need the
  // administrator's right.
  bool CheckUserAccess(int userId);

  // ---- lookup ----
  // Which of the rows equal to a text ignoring case FindExact gives: the
  // first one, the one of exactly the text's case when there is one, or
  // only that one.
  enum TExactCase : std::uint8_t { ecAny, ecPreferSame, ecSameOnly };
  std::unique_ptr<TTmSegmentObject> FindExact(const WideString& text, int languageId, int node, bool native,
                                              std::size_t utf8Length, TExactCase exactCase = ecAny);
  bool ExactPass(const WideString& text, int languageId, bool native, std::size_t utf8Length, double minMatch,
                 void* userData, const TTmMatchCallback& callback);
  bool FuzzyPass(const WideString& text, int languageId, TTmFuzzyType matchType, double minMatch, void* userData,
                 const TTmMatchCallback& callback);
  // Whether the correlator rates a candidate's text at the minimum or more,
  // and its score then.
  bool Accepts(const WideString& text, const WideString& candidate, double minMatch, double& score);
  // Of the embedded engine's candidate sets, those whose rows the fuzzy
  // pass reads: the sets not read before, and those read before with a text
  // that is a match (candidateTexts_).
  std::vector<std::int32_t> SetsToRead(const std::vector<std::int32_t>& sets, int languageId);
  // The ids of the current segment's known stems, sorted; empty when none.
  std::vector<std::int32_t> GetQueryStemIds();
  std::vector<std::int32_t> FilterStemCandidates(const std::vector<std::int32_t>& stemIds, int minCommon,
                                                 int maxStems);
  // The second stage of the candidates: the stem sets that share MinCommon
  // stems with the text through stems too frequent to seed (those linked to
  // more sets than Threshold), which the first stage never sees. At most
  // Threshold of them, those whose stem count is nearest the text's first.
  std::vector<std::int32_t> FilterFrequentStemCandidates(const std::vector<std::int32_t>& stemIds, int minCommon,
                                                         int maxStems, int stemCount);
  std::unique_ptr<TGsQuery> FindFuzzyCandidates(int languageId, double minMatch);
  // Candidates through the stem tables, for a memory without the map: the
  // segments of the stem sets that share at least MinCommon of the known
  // stems and have at most MaxStems (-1: any number).
  virtual std::unique_ptr<TGsQuery> QueryFuzzyCandidates(const std::vector<std::int32_t>& stemIds, int languageId,
                                                         int minCommon, int maxStems);
  // The embedded engine's candidate sets, the rules applied while the
  // links are read (QueryFuzzyCandidates). For a text so short that one
  // changed word leaves fewer than MinCommon stems, a set that shares fewer
  // is still taken when the stems it shares are most of the text
  // (SharedLengthNeeded): a long word kept beside a short one changed leaves
  // a close match that the count of stems alone would miss.
  std::vector<std::int32_t> EmbeddedCandidateSets(const std::vector<std::int32_t>& stemIds, int minCommon,
                                                  int maxStems);
  // The length of the text's stems a candidate set shares at least to be
  // taken whatever its number of common stems: all but what the edits of a
  // match at the minimum can cover (the match taken as no longer than the
  // text, the unshared stems as rewritten, those the memory does not know as
  // misspelt), and never less than half of them. 0 when the rule does not
  // apply. Reads what GetQueryStemIds found.
  int SharedLengthNeeded(double minMatch) const;
  // The sets linked to a stem, sorted; read once while the database stays
  // as it was.
  const std::vector<std::int32_t>& StemSets(std::int32_t stemId);
  // The number of sets, counted once while the stem caches hold; a set's
  // number of stems as read (0: not read yet), and noting it.
  std::int64_t SetCount();
  int KnownSetSize(std::int32_t setId) const;
  void NoteSetSize(std::int32_t setId, int size);
  // Reads every link into stemIndex_ once the lookups since the caches were
  // forgotten have read as many links one stem at a time as that costs;
  // true when the index holds them all.
  bool HaveStemIndex();
  // Forgets the links read when the database has changed since.
  void CheckStemCaches();
  void ForgetStemCaches();
  std::unique_ptr<TGsQuery> FindByStemKey(int languageId);
  // A statement prepared once per open memory.
  TGsQuery& CachedQuery(const std::string& sql);
  // Where a segment's columns stand in the rows of a statement of
  // CachedQuery, found when it first gives rows.
  const TTmSegmentColumns& ColumnsOf(const TGsQuery& query);

  // ---- content ----
  struct TPair {
    WideString Native, Translation;
    int DocumentId = -1;
    AnsiString Language;
    TTmStatus Status = tmsTranslated;
    int LockId = -1;
  };
  // What the pair's look-ups found, before anything is written.
  struct TPairPlan {
    std::unique_ptr<TTmSegmentObject> Native, Translation;
    WideString StemKey;
  };
  // The look-ups and checks of a pair (a refusal raises and writes
  // nothing), and the writes they call for.
  TPairPlan PlanPair(const TPair& pair);
  void WritePair(const TPair& pair, TPairPlan& plan);
  // Adds the pair to the open batch, which keeps it (moved from); false,
  // the pair untouched, when no batch of this memory's own takes it.
  bool AddPairToBatch(TPair& pair);
  // After a pair failed part-way: undoes the batch's transaction and adds
  // its kept pairs again.
  void RecoverBatch();
  int AddSegmentRow(int& node, int stemId, int documentId, const AnsiString& languageCode, const WideString& text,
                    bool native, TTmStatus status, int lockId);
  int GetStemId(const WideString& stem);
  int GetSegmentStemId(const WideString& stemKey);
  // Links the stems to a new set: rows of GSSTEMLINK, and links the map
  // learns once the rows are kept.
  void LinkStems(const std::vector<int>& stemIds, int setId);
  using TStemLinkIterator = std::vector<std::pair<std::int32_t, std::int32_t>>::const_iterator;
  void WriteStemLinkRows(TStemLinkIterator begin, TStemLinkIterator end);
  // Rows of one table: fill sets the parameters of a row (its columns in
  // order) from the row's number.
  // Several rows a statement on the embedded engine; inside a batch's own
  // transaction a failing statement keeps what it wrote before failing,
  // for the batch then undoes its whole transaction anyway, and the engine
  // need not save each page a statement touches to undo that statement
  // alone.
  using TRowFiller = std::function<void(TGsParam* row, std::size_t index)>;
  void InsertRows(const char* table, const std::vector<const char*>& columns, std::size_t rowCount,
                  const TRowFiller& fill);
  // Inserts a stem or stem-set row; the ID of the row another writer added
  // first when the unique index refuses this one (the lookup finds it).
  int InsertStemRow(TTmStemObject& row, TGsQuery& lookup);
  bool InsertsDirectly(const TTmIdObject& row) const;
  // Inserts the segments (on the embedded engine in one statement).
  void InsertSegments(TTmSegmentObject* const* segments, std::size_t count);
  // A segment row of the arguments with its new ID, not yet written.
  std::unique_ptr<TTmSegmentObject> NewSegmentRow(int node, int stemId, const AnsiString& languageCode,
                                                  const WideString& text, bool native, TTmStatus status, int lockId);
  void LinkNewSegment(int documentId, int segmentId);
  void EnsureLinked(int documentId, int segmentId);
  // A link of a segment to a document: written at once, or kept with the
  // open batch's rows.
  void AddSegmentLink(int documentId, int segmentId);
  bool DeleteDocumentContent(int documentId, void* userData, const TTmProgressCallback& callback);
  void DeleteOrphanSegment(int segmentId);

  std::unique_ptr<TGsDatabase> database_;
  TTmDataSetList tables_;
  std::map<std::string, std::unique_ptr<TGsQuery>> statements_;
  std::unordered_map<const TGsQuery*, TTmSegmentColumns> segmentColumns_;
  // The links of stems the embedded engine's lookups have read: stem ID ->
  // its sets, set ID -> its number of stems. Kept while the database holds
  // what they were read from (its write mark, WriteMark, is unchanged) and
  // within a bound, so they never cost more than the links table.
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> stemSets_;
  // Set sizes by ID (0: not read), and those of IDs beyond that array.
  std::vector<int> setSizeById_;
  std::unordered_map<std::int32_t, int> setSizes_;
  // The set sizes asked for since the caches were last forgotten, the
  // number of sets then (-1: not counted yet), and whether setSizes_ holds
  // every set.
  std::size_t setSizesAsked_ = 0;
  std::int64_t setCount_ = -1;
  bool allSetSizes_ = false;
  std::size_t stemSetEntries_ = 0;
  // Every stem's sets at once, by the sets' sizes: a stem's sets of one
  // size lie together (sorted by ID), so a lookup takes only the sizes its
  // rules can accept. Stems are sorted; stem k's sets are
  // Sets[SetFrom[k] .. SetFrom[k + 1]), their sizes in runs that start at
  // Runs[RunFrom[k] .. RunFrom[k + 1]) (size, first index in Sets).
  struct TStemIndex {
    std::vector<std::int32_t> Stems;
    std::vector<std::uint32_t> SetFrom, RunFrom;
    std::vector<std::int32_t> Sets;
    std::vector<std::pair<std::int32_t, std::uint32_t>> Runs;
    bool Loaded = false;
    void Clear() { *this = TStemIndex(); }
  };
  TStemIndex stemIndex_;
  // The unmapped lookups since the caches were last forgotten.
  std::size_t stemLookups_ = 0;
  // The number of sets of a memory whose links were found too many to hold
  // (-1: none was): a memory as large is not read whole again, whatever
  // the caches forget.
  std::int64_t stemIndexTooLargeAt_ = -1;
  // The length of each of the looked-up text's known stems by ID
  // (GetQueryStemIds), and the shared length the unmapped candidate rule
  // takes for the lookup under way (0: only MinCommon).
  std::unordered_map<std::int32_t, int> queryStemLengths_;
  // The native texts of candidate sets the fuzzy pass has read, by set, of
  // one language (-1: none yet), and their length in all.
  std::unordered_map<std::int32_t, std::vector<WideString>> candidateTexts_;
  int candidateTextsLanguage_ = -1;
  std::size_t candidateTextChars_ = 0;
  // Of the fuzzy pass under way: its text (null outside it) and minimum,
  // and the sets, sorted, that its candidates query reads for the first time.
  const WideString* fuzzyText_ = nullptr;
  double fuzzyMinimum_ = 0;
  std::vector<std::int32_t> fuzzyReadSets_;
  int sharedLengthNeeded_ = 0;
  // Of the same text: the length of its known stems, that of its unknown
  // ones, and the edits the unknown ones are taken to cost.
  int queryKnownLength_ = 0, queryUnknownLength_ = 0, queryUnknownEdits_ = 0;
  std::pair<std::int64_t, std::int64_t> stemCacheMark_{-1, -1};
  std::map<std::string, std::unique_ptr<TGsQuery>> queries_;
  std::unique_ptr<TTmLanguageObject> languageObject_;
  bool open_ = false;
  int mapBlockSize_ = 1024;
  int longTextSize_ = 1024;
  int maxDataLength_ = 200;

 private:
  friend class TTmSchema;
  class TMapStorage;
  std::unique_ptr<TMapStorage> mapStorage_;
  std::unique_ptr<TTmMapRebuild> rebuild_;
  bool paused_ = false;
  // Links were added while the map was being built, which the build may
  // not have read: until the map has taken them, candidates come from the
  // stem tables.
  bool mapStale_ = false;
  std::vector<std::pair<std::int32_t, std::int32_t>> deferredLinks_;
  // The running batch: additions per commit (0: none), additions since
  // the last commit, and the batch's own transaction (none when the caller
  // holds one).
  int batchSize_ = 0;
  int batchPairs_ = 0;
  double batchSeconds_ = kBatchSeconds;
  // The limits of a transaction that fills an empty memory.
  int fillSize_ = 0;
  double fillSeconds_ = kBatchSeconds;
  std::chrono::steady_clock::time_point batchStarted_;
  TGsTransactionPtr batchTransaction_;
  // The read transaction of the look-up under way, where the engine runs
  // one (BeginLookup).
  TGsTransactionPtr lookupTransaction_;
  // The pairs the open batch transaction holds, to add again after a
  // failure; set while one of them is written.
  std::vector<TPair> batchLog_;
  bool inBatchPair_ = false;
  // While a batch holds the engine's only write lock nobody else adds rows:
  // the next IDs and the stems found stay true until it ends.
  // A batch that commits because it is full keeps them, with the mark of
  // what the database held then (its version and this connection's count
  // of changed rows): its next transaction uses them only if neither moved.
  std::map<std::string, int> batchIds_;
  TFlatMap<WideString, int> batchStems_;
  bool batchCachesKept_ = false;
  std::pair<std::int64_t, std::int64_t> batchMark_{0, 0};
  std::pair<std::int64_t, std::int64_t> WriteMark();
  // The languages the embedded engine's memory was found to lack, each with
  // the write mark of that search: a run of lookups for a language nobody
  // saved yet asks for it at every row, and each search of the table took
  // its lock file. The answer stands while the mark does.
  std::map<AnsiString, std::pair<std::int64_t, std::int64_t>> missingLanguages_;
  void ForgetBatchState(bool keepCaches = false);
  int transactionDepth_ = 0;
  // Stem-to-set links of the rows not yet kept. An open batch writes the
  // rows of those from unwrittenLinksFrom_ on when it commits, or before
  // anything of the memory is read that may hold them.
  std::vector<std::pair<std::int32_t, std::int32_t>> pendingLinks_;
  std::size_t unwrittenLinksFrom_ = 0;
  // The open batch's other rows not yet written: links of segments to
  // documents, and new stem sets and stems. A batch's pair keeps them here
  // (its segments are written at once, so a refused segment refuses its
  // pair), and they are written with the stem links, each table in one run
  // of statements. The sets and stems are found here by their text, which
  // is compared as the stem tables' indexes compare it: hashed by its case
  // folding (NoCaseKey). A batch of a hundred thousand pairs holds as many
  // sets, too many for a search tree of texts compared character by
  // character.
  static WideString NoCaseKey(const WideString& text);
  std::vector<std::pair<std::int32_t, std::int32_t>> unwrittenSegmentLinks_;  // document, segment
  TFlatMap<std::int64_t, bool> unwrittenSegmentLinkKeys_;
  std::vector<std::pair<std::int32_t, WideString>> unwrittenSets_, unwrittenStems_;
  TFlatMap<WideString, int> unwrittenSetIds_, unwrittenStemIds_;
  // While a failed batch adds its pairs again, each is written at once, in
  // a savepoint of its own.
  bool recovering_ = false;
  // A batch transaction that began on empty content tables fills them
  // without their secondary indexes, which it makes again once, over all
  // its rows, before anything reads them and before it commits (readers of
  // other connections keep seeing the last commit, indexes and all; a
  // transaction undone takes the drop with it). Until then every look-up
  // of its pairs is answered from what the batch wrote: the stems, sets
  // and segment links it keeps unwritten, and its segments.
  bool filling_ = false, planningPair_ = false;
  std::vector<std::string> fillIndexes_;
  // The fill's segments by keys of 64 bits: native ones by a hash of their
  // text's NoCaseKey or, when long, by their hash value, and all by their
  // node. Keys of different kinds or texts may meet; each row found is
  // checked against what was looked for. One table of open addressing
  // holds them all: a fill of a hundred thousand pairs would make as many
  // nodes and lists of a map, and free them again.
  class TFillTable {
   public:
    void Add(std::uint64_t key, std::int32_t id);
    // The IDs added with the key, in the order of the IDs.
    void Find(std::uint64_t key, std::vector<std::int32_t>& ids) const;
    void Clear();

   private:
    struct TSlot {
      std::uint64_t key = 0;
      std::int32_t id = -1;  // -1: free
    };
    std::vector<TSlot> slots_;
    std::size_t count_ = 0;
  };
  TFillTable fillTable_;
  // From a batch's first transaction on empty content tables until the
  // batch ends, fails or finds that anybody else wrote between its commits
  // (ForgetBatchState without its caches), every native text, stem set and
  // stem in the tables is one the batch wrote itself. Their keys are kept
  // here; once the fill's indexes are made, a pair's text, set or stem
  // whose key is not among them is new without a search of the indexes,
  // and one whose key is there (or meets another's) is looked up as
  // always. A key of 64 bits a text: a million pairs keep 32 MB. Past
  // kMostKnownKeys (256 MB of table) the batch forgets them and looks every
  // text up again.
  class TKnownKeys {
   public:
    void Add(std::uint64_t key);
    bool Contains(std::uint64_t key) const;
    void Clear();
    std::size_t Count() const { return count_; }

   private:
    std::vector<std::uint64_t> slots_;  // 0: free
    std::size_t count_ = 0;
  };
  bool knownContent_ = false;
  TKnownKeys knownKeys_;
  // Whether a pair's look-up of the key may be spared: the batch knows the
  // content and has no row of the key (while the fill runs, its own tables
  // answer every look-up).
  bool KnownAbsent(std::uint64_t key) const { return knownContent_ && !filling_ && !knownKeys_.Contains(key); }
  static constexpr std::size_t kMostKnownKeys = std::size_t(1) << 24;
  void NoteKnown(std::uint64_t key) {
    if (!knownContent_) return;
    if (knownKeys_.Count() >= kMostKnownKeys) {
      knownContent_ = false;
      knownKeys_.Clear();
      return;
    }
    knownKeys_.Add(key);
  }
  static std::uint64_t KnownSetKey(const WideString& noCaseKey) {
    return (std::uint64_t(2) << 62) | (FillTextKey(noCaseKey) & ((std::uint64_t(1) << 62) - 1));
  }
  static std::uint64_t KnownStemKey(const WideString& noCaseKey) {
    return (std::uint64_t(3) << 62) | (FillTextKey(noCaseKey) & ((std::uint64_t(1) << 62) - 1));
  }
  // The key of a native text that a look-up and the segment's row share:
  // short texts by their NoCaseKey without the hotkey, long ones by their
  // hash value.
  std::uint64_t NativeKey(const WideString& text, std::size_t utf8Length);
  static std::uint64_t FillTextKey(const WideString& noCaseKey);
  static std::uint64_t FillHashKey(std::int32_t hash) { return (std::uint64_t(1) << 62) | std::uint32_t(hash); }
  static std::uint64_t FillNodeKey(std::int32_t node) { return (std::uint64_t(2) << 62) | std::uint32_t(node); }
  // Drops the indexes when the transaction just begun found the content
  // tables empty.
  void StartFill();
  // Makes the indexes again (the rows kept unwritten are written first).
  void EndFill();
  // Forgets the fill of a transaction that was undone.
  void ForgetFill();
  // FindExact over the segments of the fill.
  std::unique_ptr<TTmSegmentObject> FindFilledSegment(const WideString& text, int languageId, int node, bool native,
                                                      std::size_t utf8Length, TExactCase exactCase);
  std::unique_ptr<TTmSegmentObject> FindPairSegment(const WideString& text, int languageId, int node, bool native,
                                                    std::size_t utf8Length, TExactCase exactCase = ecAny) {
    if (filling_) return FindFilledSegment(text, languageId, node, native, utf8Length, exactCase);
    if (planningPair_ && node == -1 && native && KnownAbsent(NativeKey(text, utf8Length))) return nullptr;
    return FindExact(text, languageId, node, native, utf8Length, exactCase);
  }
  // Whether the rows of the pair being added wait for the batch's commit.
  bool DefersRows() const { return inBatchPair_ && batchTransaction_ && !recovering_; }
  // Writes every row the open batch keeps. A row the database refuses then
  // undoes the batch and adds its pairs again one by one (the refused pair
  // is reported and leaves nothing); inside a pair's own writes the error
  // goes to the pair instead.
  void WriteBatchRows();
  void WriteUnwrittenRows();
  void WriteStemLinks();
  void DropUnwrittenRows();
  // Forgets the links after the first keep.
  void DropPendingLinks(std::size_t keep);
  // The texts of the multi-row inserts, by table and rows.
  std::map<std::pair<std::string, std::size_t>, std::string> rowInserts_;
};

}  // namespace gs
