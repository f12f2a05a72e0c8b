/*
 * Keeps a translation memory in a SQL database. Rows pass through shared table data sets and
 * prepared queries on one connection, while the stem map is read and built over a second one by a
 * thread of its own. Changes run in InTransaction; the stem links they make wait in pendingLinks_
 * and reach the in-memory map only once their rows are kept. On the embedded engine a batch
 * gathers many additions under one commit, so reads first write out the rows still waiting.
 * OpenTables sets up information, data sets, language and map in that order, and CloseConnection
 * must end batch and map before the connection goes.
 */
#include "tm/engine/tm_database.h"

#include <filesystem>

#include "foundation/char_utils.h"
#include "foundation/debug_log.h"
#include "foundation/scope_exit.h"
#include "platform/ascii_text.h"
#include "platform/unicode.h"
#include "db/server_provider.h"
#include "tm/engine/tm_engine_strings.h"
#include "tm/engine/tm_schema.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

// Compares without regard to case. Texts of different length differ at once, so both can be walked
// with one index.
bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (ca == cb) continue;
    // Codes are ASCII: their letters are told apart without the code page.
    if ((ca | cb) < 0x80) {
      // Setting bit 0x20 folds case, but it also joins signs that are no letters, hence the range
      // test. 'E' (0x45) and 'e' (0x65) both give 0x65, 4 above 'a', and match. '[' and '{' both
      // give 0x7B, 26 above 'a', and stay different; '@' and '`' give 0x60, which wraps to a huge
      // unsigned number.
      if ((ca | 0x20) != (cb | 0x20) || static_cast<unsigned>((ca | 0x20) - 'a') >= 26u) return false;
      continue;
    }
    // Reached as soon as one of the two bytes is 0x80 or higher; such letters need the code page's
    // own case table.
    if (UpCaseChar(a[i]) != UpCaseChar(b[i])) return false;
  }
  return true;
}

// Returns the name unchanged or throws. SQL cannot bind a table or column name as a parameter, so
// the name becomes part of the statement's text and has to be checked first.
std::string ColumnName(const std::string& field) {
  // Field names reach SQL only after this check: letters, digits, '_'.
  if (field.empty()) throw EAssertionFailed(u"Cannot handle an empty parameter list");
  for (char c : field)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      throw EAssertionFailed(Utf8ToWide("Invalid field name " + field));
  return field;
}

}  // namespace

// The memory's database copy of the stem map and the stem links, on a
// connection of their own: the rebuild runs on its own thread.
class TDatabaseTranslationMemory::TMapStorage : public ITmMapStorage, public ITmStemLinkSource {
 public:
  explicit TMapStorage(TDatabaseTranslationMemory& tm) : tm_(tm) {}

  // Gives the header with the lowest ID, or nothing when the table is empty.
  std::optional<TTmMapHeaderRow> FirstHeader() override {
    auto q = Db().CreateQuery("SELECT ID, CHANGED, N_PAGES FROM GSMAPSHEADER ORDER BY ID", true);
    q->Open();
    if (q->Eof()) return std::nullopt;
    TTmMapHeaderRow row;
    row.Id = static_cast<std::int32_t>(q->Field(0).AsInteger());
    row.Date = q->Field(1).AsFloat();
    row.RecordCount = static_cast<std::uint16_t>(q->Field(2).AsInteger());
    return row;
  }
  std::int32_t AddHeader(double date, std::uint16_t recordCount) override {
    // Checked before a number is drawn or a row written; -1 tells the caller that no header was
    // made.
    if (!tm_.HasRight(tmrInsert)) return -1;
    const std::int32_t id = NewId("GSMAPSHEADER");
    Exec("INSERT INTO GSMAPSHEADER (ID, EDITORID, CHANGED, N_PAGES) VALUES (:ID, :EDITORID, :CHANGED, :N)",
         {TGsValue::Integer(id), TGsValue::Integer(tm_.User ? tm_.User->Id : 0), TGsValue::Float(date),
          TGsValue::Integer(recordCount)});
    return id;
  }
  void UpdateHeader(const TTmMapHeaderRow& row) override {
    Exec("UPDATE GSMAPSHEADER SET CHANGED=:CHANGED, N_PAGES=:N WHERE ID=:ID",
         {TGsValue::Float(row.Date), TGsValue::Integer(row.RecordCount), TGsValue::Integer(row.Id)});
  }
  int CountChunks(std::int32_t headerId) override {
    auto q = Db().CreateQuery("SELECT COUNT(ID) FROM GSMAP WHERE HEADERID=:H", true);
    q->Param(0).Value = TGsValue::Integer(headerId);
    q->Open();
    return static_cast<int>(q->Field(0).AsInteger());
  }
  // Visits the chunks in the order of their IDs; a visitor that returns false ends the reading
  // early.
  void ReadChunks(const std::function<bool(const TTmMapChunkRow& row)>& visit) override {
    auto q = Db().CreateQuery("SELECT ID, HEADERID, DATA FROM GSMAP ORDER BY ID", true);
    q->Open();
    for (; !q->Eof(); q->Next()) {
      TTmMapChunkRow row{static_cast<std::int32_t>(q->Field(0).AsInteger()),
                         static_cast<std::int32_t>(q->Field(1).AsInteger()), q->Field(2).AsString()};
      if (!visit(row)) break;
    }
  }
  void DeleteChunks(std::int32_t headerId) override {
    Exec("DELETE FROM GSMAP WHERE HEADERID=:H", {TGsValue::Integer(headerId)});
  }
  std::int32_t AddChunk(std::int32_t headerId, const std::string& data) override {
    const std::int32_t id = NewId("GSMAP");
    Exec("INSERT INTO GSMAP (ID, HEADERID, DATA) VALUES (:ID, :H, :D)",
         {TGsValue::Integer(id), TGsValue::Integer(headerId), TGsValue::Blob(data)});
    return id;
  }
  // One transaction at a time is held here between start and end. Commit and Rollback hand it over
  // to the connection by moving it.
  void StartTransaction() override { transaction_ = Db().StartTransaction(); }
  void Commit() override { Db().Commit(std::move(transaction_)); }
  void Rollback() override { Db().Rollback(std::move(transaction_)); }

  // Passes each link as stem, then segment stem, until the visitor returns false. The embedded
  // engine gives them in row order, the others sorted by stem, so a visitor cannot count on one
  // order.
  void ReadStemLinks(const std::function<bool(std::int32_t, std::int32_t)>& visit) override {
    if (Db().GetDatabaseType() == dtDBISAM) {
      // The table in its own order, a page of rows at a time: a query holds
      // the rows it gives in memory, and a million-unit memory has millions
      // of links.
      auto q = Db().CreateQuery(
          "SELECT rowid, STEMID, SEGMENTSTEMID FROM GSSTEMLINK WHERE rowid>:AFTER ORDER BY rowid LIMIT 4096", true);
      // Each page starts after the last rowid seen. If a page ends at rowid 4096, the next one
      // binds 4096 and begins with the first row above it, so gaps left by deleted rows do no
      // harm. Starting from -1 lets rowid 0 in as well.
      std::int64_t after = -1;
      for (;;) {
        q->Param(0).Value = TGsValue::Integer(after);
        q->Open();
        // Only an empty page ends the loop; a page that is not full is followed by one more query
        // that finds nothing.
        if (q->Eof()) return;
        for (; !q->Eof(); q->Next()) {
          after = q->Field(0).AsInteger();
          if (!visit(static_cast<std::int32_t>(q->Field(1).AsInteger()),
                     static_cast<std::int32_t>(q->Field(2).AsInteger())))
            return;
        }
        // The same prepared query is opened again with the new starting point, so its last result
        // is closed first.
        q->Close();
      }
    }
    auto q = Db().CreateQuery("SELECT STEMID, SEGMENTSTEMID FROM GSSTEMLINK ORDER BY STEMID", true);
    q->Open();
    for (; !q->Eof(); q->Next())
      if (!visit(static_cast<std::int32_t>(q->Field(0).AsInteger()),
                 static_cast<std::int32_t>(q->Field(1).AsInteger())))
        break;
  }

  // Ends the transaction before the connection it belongs to. The next call of Db() clones the
  // memory's database again, which is why this must run before the memory changes to another
  // database.
  void Close() {
    transaction_.reset();
    db_.reset();
  }

 private:
  // Opens the second connection at first use, so a memory that never touches its map storage does
  // without it.
  TGsDatabase& Db() {
    if (!db_) {
      db_ = CloneAs(*tm_.database_);
      if (!db_->Open()) throw TmException(STmDoesNotExist);
    }
    return *db_;
  }
  // Takes the number the provider gives; a negative one means that it gives none, and the highest
  // ID plus one is used. With 41 as the highest the new ID is 42; an empty table counts as -1 and
  // starts at 0.
  std::int32_t NewId(const char* table) {
    if (const std::int64_t id = Db().Provider().NewId(table); id >= 0) return static_cast<std::int32_t>(id);
    return static_cast<std::int32_t>(Max(table) + 1);
  }
  std::int64_t Max(const char* table) {
    auto q = Db().CreateQuery(std::string("SELECT MAX(ID) FROM ") + table, true);
    q->Open();
    return q->Field(0).IsNull() ? -1 : q->Field(0).AsInteger();
  }
  // Binds by position, not by name: the values must stand in the order of the placeholders in the
  // statement.
  void Exec(const std::string& sql, const TGsValues& values) {
    auto q = Db().CreateQuery(sql, true);
    for (std::size_t i = 0; i < values.size(); ++i) q->Param(static_cast<int>(i)).Value = values[i];
    q->ExecSQL();
  }

  TDatabaseTranslationMemory& tm_;
  std::unique_ptr<TGsDatabase> db_;
  // Declared after db_ and so destroyed before it, as a transaction must not outlast its
  // connection.
  TGsTransactionPtr transaction_;
};

// Works on a clone of the given database, so the memory has a connection object of its own.
// Nothing is opened yet; Initialize or Connect does that.
TDatabaseTranslationMemory::TDatabaseTranslationMemory(const AnsiString& language, const TGsDatabase& database,
                                                       TTmOptions options, bool create)
    : TTmTranslationMemory(language, options), database_(CloneAs(database)) {
  mapStorage_ = std::make_unique<TMapStorage>(*this);
  const std::string folder = WideToUtf8(database_->GetDatabaseName());
  std::error_code ec;
  // Only engines whose database is a directory need the folder. The calls that take an error code
  // keep a file system failure from throwing out of the constructor.
  if (create && !folder.empty() && (DatabaseData(database_->GetDatabaseType()).Flags & dfDirectory) &&
      !fs::is_directory(folder, ec))
    fs::create_directories(folder, ec);
  // Runs after each login, so that numbers in the session use '.' as decimal sign and ',' between
  // groups whatever the server's locale.
  if (database_->GetDatabaseType() == dtOracle)
    database_->AfterLoginSql = "ALTER SESSION SET NLS_NUMERIC_CHARACTERS = \".,\"";
}

// The order matters: the rebuild thread uses the map and the map storage, and the map refers to
// the storage, so each goes before what it uses. Queries and data sets go while database_ still
// exists. Errors are swallowed because a destructor must not throw.
TDatabaseTranslationMemory::~TDatabaseTranslationMemory() {
  try {
    StopMapping();
  } catch (...) {
  }
  rebuild_.reset();
  DynamicMap.reset();
  mapStorage_.reset();
  queries_.clear();
  tables_.Clear();
}

// Opens the database just long enough to read its information, or to create the schema when asked.
// A missing database without the wish to create it, or one that does not open, ends the call
// without an error.
void TDatabaseTranslationMemory::Initialize(bool create) {
  const bool exists = Exists();
  if (!exists && !create) return;
  if (!database_->IsConnected() && !database_->Open()) return;
  maxDataLength_ = database_->Provider().MaxTextLength();
  {
    // Closes the connection on every way out of the block, also when creating the schema throws.
    TGsScopeExit close([this] { CloseConnection(); });
    if (!exists && create) {
      if (!CreateSchema()) throw TmCreateException(STmNotCreated);
      OpenInformation();
    } else if (exists) {
      OpenInformation();
    }
  }
  if (Options & tmoFuzzy) InitLanguageTools(Language);
}

std::string TDatabaseTranslationMemory::LockKey() const {
  return database_ ? database_->Provider().LockKey() : std::string();
}

// The information table stands for the whole schema. An error while asking counts as "not there",
// but a cancel by the user is passed on, since it says nothing about the database.
bool TDatabaseTranslationMemory::Exists() {
  try {
    return database_->TableExists("GSINFORMATION");
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception&) {
    return false;
  }
}

// Stricter than an open database: open_ is set only once OpenTables has opened the data sets, so
// the short connection of Initialize does not count.
bool TDatabaseTranslationMemory::IsConnected() const { return database_ && database_->IsConnected() && open_; }

// Gives the shared, open data set of a table and makes it at first use. It stays in tables_, so
// the reference is good only until that list is cleared, and whoever moves its cursor moves it for
// every other user.
TGsTableDataSet& TDatabaseTranslationMemory::TableDataSet(const std::string& tableName) {
  WriteBatchRows();
  TGsTableDataSet* ds = tables_.Find(tableName);
  if (!ds) {
    tables_.Add(tableName, database_->CreateTableDataSet(tableName, false));
    ds = tables_.Find(tableName);
  }
  if (!ds->Active()) ds->Open();
  return *ds;
}

// Unlike TableDataSet this neither makes nor opens a data set: the result is null without the read
// right or when the table has none.
TGsTableDataSet* TDatabaseTranslationMemory::FindDataSet(const std::string& tableName) {
  if (!CheckRight(tmrRead)) return nullptr;
  // What the caller reads holds the open batch's links too.
  WriteBatchRows();
  return tables_.Find(tableName);
}

// Null for a name without a prepared query, which callers must expect: CreateNamedQueries leaves
// out those the engine refuses.
TGsQuery* TDatabaseTranslationMemory::NamedQuery(const std::string& name) {
  WriteBatchRows();
  auto it = queries_.find(name);
  return it == queries_.end() ? nullptr : it->second.get();
}

// Binds by position and ignores values beyond the statement's parameters. An open batch is dealt
// with first, so this change does not mix with it.
void TDatabaseTranslationMemory::ExecuteBound(const std::string& sql, const TGsValues& values) {
  CommitBatchBeforeOtherChange();
  auto q = database_->CreateQuery(sql, true);
  for (std::size_t i = 0; i < values.size() && static_cast<int>(i) < q->ParamCount(); ++i)
    q->Param(static_cast<int>(i)).Value = values[i];
  q->ExecSQL();
}

// Gives the first column of the first row, or 0 for no row and for NULL. NextId relies on this:
// MAX(ID) + 1 over an empty table is NULL, so its first number is 0.
std::int64_t TDatabaseTranslationMemory::QueryInteger(const std::string& sql, const TGsValues& values) {
  // Prepared once per open memory: the texts are the engine's own, and the
  // new-ID and orphan checks run several times for every added pair.
  TGsQuery& q = CachedQuery(sql);
  for (std::size_t i = 0; i < values.size() && static_cast<int>(i) < q.ParamCount(); ++i)
    q.Param(static_cast<int>(i)).Value = values[i];
  q.Open();
  const std::int64_t value = q.Eof() || q.Field(0).IsNull() ? 0 : q.Field(0).AsInteger();
  // The query stays in the cache for the next call, so its result must not stay open.
  q.Close();
  return value;
}

// Puts the reads of one lookup into a single read transaction. Calls do not nest: a second one
// starts nothing, and the first EndLookup ends the transaction for both.
void TDatabaseTranslationMemory::BeginLookup() {
  // Inside a batch or another transaction the reads share that one.
  if (!database_ || lookupTransaction_ || batchTransaction_ || transactionDepth_ > 0) return;
  lookupTransaction_ = database_->StartReadTransaction();
}

// May be called when BeginLookup started nothing. It never throws, so it can stand in clean-up
// code.
void TDatabaseTranslationMemory::EndLookup() noexcept {
  if (!lookupTransaction_) return;
  try {
    database_->Commit(std::move(lookupTransaction_));
  } catch (...) {
    // Nothing was written: whatever is left of it goes.
    try {
      database_->ExecuteSQL("ROLLBACK");
    } catch (...) {
      // Not in a transaction any more.
    }
  }
  lookupTransaction_.reset();
}

// Runs the body so that its rows are kept or undone together. There are three ways: inside another
// call it only joins in; in a batch within the caller's transaction it uses a savepoint; otherwise
// it commits or rolls back a transaction of its own. An exception from the body always reaches the
// caller.
void TDatabaseTranslationMemory::InTransaction(const std::function<void()>& body) {
  // Links from this position on belong to this call; a failure cuts the list back to it and leaves
  // earlier ones waiting.
  const std::size_t links = pendingLinks_.size();
  if (transactionDepth_ > 0) {
    // Inside another: the outer one keeps or undoes the rows.
    ++transactionDepth_;
    // Lowers the depth also when the body throws; a depth left too high would make later calls
    // believe they were nested and skip their commit.
    TGsScopeExit leave([this] { --transactionDepth_; });
    body();
    return;
  }
  CommitBatchBeforeOtherChange();
  struct TDepth {
    int& depth;
    explicit TDepth(int& d) : depth(d) { ++depth; }
    ~TDepth() { --depth; }
  } depth(transactionDepth_);
  // Comes back empty when no transaction of its own was started; the savepoint branch below
  // depends on that.
  TGsTransactionPtr t = database_->StartTransaction();
  if (!t && batchSize_ > 0) {
    // A batch inside the caller's transaction: each addition in a savepoint
    // of it, so a failing one costs no other; the caller commits.
    database_->ExecuteSQL("SAVEPOINT GSADD");
    try {
      body();
    } catch (...) {
      DropPendingLinks(links);
      try {
        // Rolling back to a savepoint undoes its changes but leaves the savepoint itself in place,
        // so it has to be released as well.
        database_->ExecuteSQL("ROLLBACK TO SAVEPOINT GSADD");
        database_->ExecuteSQL("RELEASE SAVEPOINT GSADD");
      } catch (...) {
        // The error that undid the addition is the one to report.
      }
      throw;
    }
    database_->ExecuteSQL("RELEASE SAVEPOINT GSADD");
    ApplyPendingLinks(links);
    return;
  }
  try {
    body();
  } catch (...) {
    DropPendingLinks(links);
    database_->Rollback(std::move(t));
    throw;
  }
  // Kept apart from the body's handler: the transaction has been handed over by now, so a failed
  // commit drops the links but has nothing left to roll back.
  try {
    database_->Commit(std::move(t));
  } catch (...) {
    DropPendingLinks(links);
    throw;
  }
  // Only after the commit. A link put into the map earlier would stay there if its row were
  // undone.
  ApplyPendingLinks(links);
}

// Hands the links from the given position on to the map and removes them from the list. With five
// waiting and from = 3, the last two are handled and three stay. Without a map they are just
// dropped, as a later build reads them from the table.
void TDatabaseTranslationMemory::ApplyPendingLinks(std::size_t from) {
  CatchUpMap();
  // A map that is being built, or still waits for a build, takes no links directly; they are
  // deferred until CatchUpMap can add them.
  const bool mapReady = DynamicMap && !IsMapping() && DynamicMap->GetState() != kMapRebuild;
  for (std::size_t i = from; i < pendingLinks_.size(); ++i) {
    if (mapReady) {
      DynamicMap->Link(pendingLinks_[i].first, pendingLinks_[i].second);
    } else if (DynamicMap) {
      // A build reading the links may have passed these rows already; a
      // map saved without them would lack them for good.
      deferredLinks_.push_back(pendingLinks_[i]);
      mapStale_ = true;
    }
  }
  DropPendingLinks(from);
}

void TDatabaseTranslationMemory::DropPendingLinks(std::size_t keep) {
  // The smaller of the two sizes is taken because resize would otherwise lengthen the list with
  // empty links.
  pendingLinks_.resize(std::min(keep, pendingLinks_.size()));
  unwrittenLinksFrom_ = std::min(unwrittenLinksFrom_, pendingLinks_.size());
}

// Linking is idempotent, so links the build did read are no harm.
void TDatabaseTranslationMemory::CatchUpMap() {
  // Leaves the deferred links waiting while a build runs or is still due; they are added on a
  // later call.
  if (!mapStale_ || !DynamicMap || IsMapping() || DynamicMap->GetState() == kMapRebuild) return;
  for (const auto& [stem, set] : deferredLinks_) DynamicMap->Link(stem, set);
  deferredLinks_.clear();
  mapStale_ = false;
}

// Starts a batch with limits in pairs and seconds, and a second pair of limits for filling an
// empty memory. Called during a batch, it commits what is there and goes on under the new limits.
void TDatabaseTranslationMemory::BeginBatch(int pairsPerCommit, double secondsPerCommit, int fillPairsPerCommit,
                                            double fillSecondsPerCommit) {
  // One writer per file is the embedded engine's; a server keeps a commit
  // per addition.
  if (!database_ || database_->GetDatabaseType() != dtDBISAM) return;
  if (batchSize_ > 0) CommitBatch();
  else if (database_->IsConnected()) TuneForBatch(true);
  // A size of 0 means that no batch is running, so at least 1 is stored: a caller asking for 0
  // gets a commit per pair, not a batch that seems to be off.
  batchSize_ = std::max(1, pairsPerCommit);
  batchSeconds_ = secondsPerCommit;
  fillSize_ = std::max(1, fillPairsPerCommit);
  fillSeconds_ = fillSecondsPerCommit;
  batchPairs_ = 0;
}

void TDatabaseTranslationMemory::EndBatch() {
  if (batchSize_ == 0) return;
  // Cleared before the commit, so that code reached from it finds the batch over already. A second
  // EndBatch then does nothing.
  batchSize_ = 0;
  // The everyday settings come back even when the last commit fails.
  struct Untune {
    TDatabaseTranslationMemory& tm;
    ~Untune() {
      try {
        if (tm.database_ && tm.database_->IsConnected()) tm.TuneForBatch(false);
      } catch (...) {
        // A setting that cannot be changed back leaves a larger cache only.
      }
    }
  } untune{*this};
  // The guard above is destroyed after this call, whether it returns or throws, so the settings
  // change back only when the commit has been tried.
  CommitBatch();
}

// Clears the batch's counters and log. With keepCaches the handed-out IDs, known stems and keys
// stay for the next batch; without it they go too, as they may describe rows that were undone or
// changed elsewhere.
void TDatabaseTranslationMemory::ForgetBatchState(bool keepCaches) {
  batchPairs_ = 0;
  batchLog_.clear();
  // Cleared even when the caches stay: CommitBatch sets it again only after the commit has gone
  // through.
  batchCachesKept_ = false;
  if (keepCaches) return;
  if (!batchIds_.empty()) batchIds_.clear();
  if (!batchStems_.empty()) batchStems_.clear();
  knownContent_ = false;
  knownKeys_.Clear();
}

// When the memory holds no content yet, drops the content indexes so that rows go in without them
// until EndFill makes them again. Does nothing during a fill or a recovery.
void TDatabaseTranslationMemory::StartFill() {
  if (recovering_ || filling_) return;
  // EXISTS stops at the first row it finds, so the question stays cheap on a large memory. The
  // stem tables are asked about only in a fuzzy one.
  std::string sql = "SELECT EXISTS (SELECT 1 FROM GSSEGMENT) OR EXISTS (SELECT 1 FROM GSSEGMENTLINK)";
  if (Options & tmoFuzzy)
    sql += " OR EXISTS (SELECT 1 FROM GSSEGMENTSTEM) OR EXISTS (SELECT 1 FROM GSSTEM) OR EXISTS (SELECT 1 FROM GSSTEMLINK)";
  if (QueryInteger(sql, {}) != 0) return;
  knownContent_ = true;
  // A drop that fails part-way is undone alone; the batch then goes on
  // with the indexes.
  database_->ExecuteSQL("SAVEPOINT GSFILL");
  try {
    // Keeps the statements that will make the dropped indexes again.
    fillIndexes_ = DropContentIndexes();
    database_->ExecuteSQL("RELEASE SAVEPOINT GSFILL");
  } catch (const ECancelException&) {
    // The rollback brings the indexes back, so the statements must go, or EndFill would try to
    // make them a second time. A cancel is passed on, while any other error only means that there
    // is no fill.
    fillIndexes_.clear();
    database_->ExecuteSQL("ROLLBACK TO SAVEPOINT GSFILL");
    database_->ExecuteSQL("RELEASE SAVEPOINT GSFILL");
    throw;
  } catch (const Exception&) {
    fillIndexes_.clear();
    database_->ExecuteSQL("ROLLBACK TO SAVEPOINT GSFILL");
    database_->ExecuteSQL("RELEASE SAVEPOINT GSFILL");
    return;
  }
  // With nothing dropped there is nothing to make again, and the batch goes on as usual.
  filling_ = !fillIndexes_.empty();
}

// The waiting rows go in first, so that the indexes are built once over all of them. The fill is
// forgotten last, as its statements are needed until then.
void TDatabaseTranslationMemory::EndFill() {
  WriteUnwrittenRows();
  MakeContentIndexes(fillIndexes_);
  ForgetFill();
}

// Takes each statement off the list only after it has run. If the second of three throws, the list
// still holds the second and the third.
void TDatabaseTranslationMemory::MakeContentIndexes(std::vector<std::string>& statements) {
  while (!statements.empty()) {
    database_->ExecuteSQL(statements.front());
    statements.erase(statements.begin());
  }
}

// Forgets the fill without touching the database. It is therefore right only once the indexes are
// made again or a rollback has restored them.
void TDatabaseTranslationMemory::ForgetFill() {
  filling_ = false;
  fillIndexes_.clear();
  fillTable_.Clear();
}

// Gives a pair that changes with writes to the database: data_version moves when another
// connection commits, total_changes() when this one inserts, updates or deletes rows. Two equal
// marks mean that what was read in between still holds.
std::pair<std::int64_t, std::int64_t> TDatabaseTranslationMemory::WriteMark() {
  TGsQuery& q = CachedQuery("SELECT data_version, total_changes() FROM pragma_data_version");
  q.Open();
  const std::pair<std::int64_t, std::int64_t> mark{q.Field(0).AsInteger(), q.Field(1).AsInteger()};
  q.Close();
  return mark;
}

// Writes the waiting rows, commits the batch and passes its links to the map. With keepCaches the
// caches live on, together with a mark that shows later whether anything was written since.
void TDatabaseTranslationMemory::CommitBatch(bool keepCaches) {
  // A refused row undoes the batch here and its pairs are added again one
  // by one; what the database takes of them is committed.
  if (batchTransaction_) WriteBatchRows();
  // Moved out first, so that the batch no longer counts as open while the commit and its clean-up
  // run.
  TGsTransactionPtr t = std::move(batchTransaction_);
  ForgetBatchState(keepCaches);
  if (!t) return;
  try {
    database_->Commit(std::move(t));
    if (keepCaches) {
      batchMark_ = WriteMark();
      batchCachesKept_ = true;
    }
  } catch (...) {
    // The rows are lost, so everything that describes them goes: numbers handed out, known stems
    // and keys, the fill, and links that would point to missing rows.
    ForgetBatchState();
    ForgetFill();
    DropPendingLinks(0);
    DropUnwrittenRows();
    try {
      // A commit can fail and leave its transaction open; without this the next change would land
      // in it.
      database_->ExecuteSQL("ROLLBACK");
    } catch (...) {
      // No transaction was left open.
    }
    // Languages added in the batch were undone with it, and their IDs must not stay in the cache.
    ReloadLanguages();
    throw;
  }
  // The batch's links reach the map at once, in the order they were made.
  ApplyPendingLinks(0);
}

// Makes the data sets without opening them; OpenTables does that through TableDataSet.
void TDatabaseTranslationMemory::CreateTableDataSets() {
  tables_.Clear();
  for (const TTmTableDef* def : TmSchemaTables(Options))
    tables_.Add(def->Name, database_->CreateTableDataSet(def->Name, false));
}

void TDatabaseTranslationMemory::CreateNamedQueries() {
  queries_.clear();
  for (int i = 0; i < kTmQueryCount; ++i) {
    // These queries are prepared only for a memory with fuzzy search.
    if (!(Options & tmoFuzzy) && (i == 1 || i == 2 || i == 9 || i == 10)) continue;
    std::string text = TmQueryTexts[i];
    if (i == 9) {
      const std::size_t at = text.find("%s");
      // Puts the engine's own operator in the place the text keeps open for it.
      if (at != std::string::npos) text.replace(at, 2, GetInOperator());
    }
    try {
      // A text the engine refuses is no reason to stop: NamedQuery then gives null for its name,
      // and the other queries are still prepared.
      queries_[TmQueryNames[i]] = database_->CreateQuery(text, true);
    } catch (const GsDBException& e) {
      // A query over a column the engine lacks stays out; its users fall
      // back to plain statements.
      if (DebugLogRunning()) LogDebug(std::string("Named query not prepared: ") + e.what(), 3);
    }
  }
}

void TDatabaseTranslationMemory::FreeNamedQueries() { queries_.clear(); }

void TDatabaseTranslationMemory::Connect() { OpenTables(); }

// Opens the database, creates the schema if it is missing, and leaves the memory ready for use.
// Throws when the database cannot be opened or the schema cannot be made.
void TDatabaseTranslationMemory::OpenTables() {
  if (!database_->IsConnected() && !database_->Open()) throw TmException(STmDoesNotExist);
  maxDataLength_ = database_->Provider().MaxTextLength();
  if (Exists()) {
    OpenInformation();
    CreateTableDataSets();
    CreateNamedQueries();
  } else {
    if (!CreateSchema()) throw TmException(STmNotCreated);
    OpenInformation();
  }
  // Opens the data set of every table in the schema and makes those that do not exist yet.
  for (const TTmTableDef* def : TmSchemaTables(Options)) TableDataSet(def->Name);
  // Must come before the next call, since UpdateNativeLanguage returns at once while IsConnected()
  // is false.
  open_ = true;
  UpdateNativeLanguage();
  StartMapping();
}

// Takes everything down that hangs on the connection and closes it last. The batch is committed
// and the changed map saved first, as both still need the open database.
void TDatabaseTranslationMemory::CloseConnection() {
  ForgetStemCaches();
  // Another connection's marks start again from nothing.
  missingLanguages_.clear();
  if (batchSize_ > 0) {
    try {
      EndBatch();
    } catch (const Exception& e) {
      // Reported, not thrown: the rest of the closing has to run even when the last commit fails.
      ReportError(e.Message());
    }
  }
  // A fill the commit did not end is undone with the connection.
  ForgetFill();
  ForgetBatchState();
  // Has to run before the connection closes, because a changed map is saved only while the
  // database is connected.
  StopMapping();
  mapStorage_->Close();
  tables_.Clear();
  segmentColumns_.clear();
  statements_.clear();
  FreeNamedQueries();
  // Makes the next opening look up the memory's language again, as its ID may differ in another
  // database.
  languageObject_.reset();
  open_ = false;
  if (database_) database_->Close();
}

// Finds the ID for a new row: from the provider if it gives one, from the batch's counter if there
// is one, and otherwise from the table.
int TDatabaseTranslationMemory::NextId(const std::string& tableName) {
  const std::string table = ColumnName(tableName);
  // A server numbers rows itself: a number read as MAX + 1 beforehand
  // would be handed to every writer that reads it before the first commits.
  if (const std::int64_t id = database_->Provider().NewId(table); id >= 0) return static_cast<int>(id);
  // A batch's pair is written under the engine's only write lock, after
  // every other change of the batch's transaction has been committed: the
  // numbers it hands out are the only new ones.
  const bool counted = inBatchPair_ && batchTransaction_;
  if (counted)
    if (auto it = batchIds_.find(table); it != batchIds_.end()) return it->second++;
  // With 41 as the highest ID this gives 42, and in a batch 43 is stored. The next call returns 43
  // without a query and stores 44.
  const int id = static_cast<int>(QueryInteger("SELECT MAX(ID) + 1 FROM " + table + " WHERE ID IS NOT NULL", {}));
  if (counted) batchIds_[table] = id + 1;
  return id;
}

// ---- row access ----

int TDatabaseTranslationMemory::AddObject(TTmBaseObject& record) {
  int result = -1;
  // The base class does the adding; the transaction around it makes the object and the rows
  // written along with it stay or go together.
  InTransaction([&] { result = TTmTranslationMemory::AddObject(record); });
  return result;
}

// Writes the record as a new row; the ID must be set already, because none is given out here.
void TDatabaseTranslationMemory::InsertRecord(TTmBaseObject& record) {
  CommitBatchBeforeOtherChange();
  TGsTableDataSet& ds = TableDataSet(record.TableName);
  ds.Append();
  try {
    record.WriteRow(ds);
    database_->Post(ds);
  } catch (...) {
    // The data set is shared, so a refused row must not leave it in the middle of an append for
    // its next user.
    ds.Cancel();
    throw;
  }
}

// Gives a new object filled from the first matching row, or null for an unknown class or no match.
// The search moves the cursor of the shared data set.
std::unique_ptr<TTmBaseObject> TDatabaseTranslationMemory::FindRecord(std::string_view className,
                                                                      const std::string& keyFields,
                                                                      const TGsValues& values, bool caseInsensitive) {
  auto record = CreateTmObjectOfClass(className);
  if (!record) return nullptr;
  TGsTableDataSet& ds = TableDataSet(record->TableName);
  const bool ci = caseInsensitive && database_->GetDatabaseType() != dtADO;
  if (!ds.Locate(keyFields, values, ci)) return nullptr;
  record->ReadRow(ds);
  return record;
}

// Reads through a query of its own, so a callback may use the shared data sets without disturbing
// the loop. One object is filled anew for each row: a callback that wants to keep a row must copy
// it. Returning false ends the loop.
void TDatabaseTranslationMemory::EnumerateRecords(std::string_view className, const std::string& keyFields,
                                                  const TGsValues& values, void* userData,
                                                  const TTmEnumCallback& callback, bool caseInsensitive) {
  auto record = CreateTmObjectOfClass(className);
  if (!record) return;
  WriteBatchRows();
  const std::vector<std::string> fields = SplitFieldNames(keyFields);
  if (fields.empty()) throw EAssertionFailed(u"Cannot handle an empty parameter list");
  if (values.empty()) throw EAssertionFailed(u"Cannot handle an empty array of values");
  std::string sql = "SELECT * FROM " + ColumnName(record->TableName) + " WHERE ";
  TGsValues bound;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string f = ColumnName(fields[i]);
    if (i) sql += " AND ";
    // A field without a value is compared with NULL, and in SQL that is never true, so no row
    // matches.
    const TGsValue v = i < values.size() ? values[i] : TGsValue::Null();
    sql += f + "=:" + f;
    if (caseInsensitive && v.GetKind() == TGsValue::vkText) sql += " COLLATE GSNOCASE";
    bound.push_back(v);
  }
  auto q = database_->CreateQuery(sql, true);
  for (std::size_t i = 0; i < bound.size() && static_cast<int>(i) < q->ParamCount(); ++i)
    q->Param(static_cast<int>(i)).Value = bound[i];
  q->Open();
  for (; !q->Eof(); q->Next()) {
    record->ReadRow(*q);
    if (callback && !callback(userData, *this, *record)) break;
  }
}

// Update decides whether the row needs writing; only a data set it has left in the edit state is
// posted.
bool TDatabaseTranslationMemory::UpdateRecord(TTmBaseObject& record) {
  CommitBatchBeforeOtherChange();
  TGsTableDataSet& ds = TableDataSet(record.TableName);
  record.Update(ds);
  if (ds.State() == dsEdit) database_->Post(ds);
  return true;
}


// Starts a walk over the table. Closing and opening again makes it see the present rows. The place
// is kept in the shared data set, so anything that moves it, FindRecord for one, also moves the
// walk NextRecord continues.
bool TDatabaseTranslationMemory::FirstRecord(TTmBaseObject& record) {
  TGsTableDataSet& ds = TableDataSet(record.TableName);
  ds.Close();
  ds.Open();
  ds.First();
  if (ds.Eof()) return false;
  record.ReadRow(ds);
  return true;
}

bool TDatabaseTranslationMemory::NextRecord(TTmBaseObject& record) {
  TGsTableDataSet& ds = TableDataSet(record.TableName);
  ds.Next();
  if (ds.Eof()) return false;
  record.ReadRow(ds);
  return true;
}

// Takes either a list of fields, joined by op or by AND, or a finished condition, known by its '='
// and an empty op. "AUTHORID;EDITORID" with "OR" becomes WHERE AUTHORID=:AUTHORID OR
// EDITORID=:EDITORID. An index outside the table list gives -1.
int TDatabaseTranslationMemory::CountRecords(int tableIndex, const std::string& keyFields, const std::string& op,
                                             const TGsValues& values) {
  if (tableIndex < 0 || tableIndex >= kTmTableCount) return -1;
  WriteBatchRows();
  const std::string table = TmTableNames[tableIndex];
  // Some tables are counted by another column than ID; link tables use their left field. COUNT of
  // a column leaves out rows where it is NULL.
  std::string column = "ID";
  if (tableIndex == tiConnectedUser) column = "CREATED";
  else if (tableIndex == tiBlockWord) column = "DATA";
  else if (tableIndex == tiInformation) column = "NAME";
  else if (auto record = CreateTmObject(tableIndex); auto* link = dynamic_cast<TTmLinkObject*>(record.get()))
    column = link->GetLeftField();
  std::string sql = "SELECT COUNT(" + column + ") FROM " + table;
  if (!keyFields.empty()) {
    if (!op.empty() || keyFields.find('=') == std::string::npos) {
      std::string joiner = op.empty() ? "AND" : op;
      std::vector<std::string> fields;
      std::string f;
      // The added comma closes the last field; without it the loop would end before storing that
      // one.
      for (char c : keyFields + ",")
        if (c == ',' || c == ';') {
          if (!f.empty()) fields.push_back(f);
          f.clear();
        } else if (c != ' ') {
          f += c;
        }
      for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string name = ColumnName(fields[i]);
        sql += (i ? " " + joiner + " " : std::string(" WHERE ")) + name + "=:" + name;
      }
    } else {
      // A condition written by the engine itself, never by a user.
      sql += " WHERE " + keyFields;
    }
  }
  return static_cast<int>(QueryInteger(sql, values));
}

int TDatabaseTranslationMemory::CountAllRecords() {
  if (!CheckRight(tmrRead)) return -1;
  WriteBatchRows();
  int total = 0;
  for (const TTmTableDef* def : TmSchemaTables(Options))
    total += static_cast<int>(QueryInteger("SELECT COUNT(*) FROM " + std::string(def->Name), {}));
  return total;
}

// Changes one column per table: AUTHORID where there is one, otherwise EDITORID. Tables with
// neither are passed over.
void TDatabaseTranslationMemory::ReassignRecords(int fromUserId, int toUserId) {
  for (const TTmTableDef* def : TmSchemaTables(Options)) {
    const char* column = nullptr;
    if (def->HasColumn("AUTHORID"))
      column = "AUTHORID";
    else if (def->HasColumn("EDITORID"))
      column = "EDITORID";
    if (!column) continue;
    ExecuteBound(std::string("UPDATE ") + def->Name + " SET " + column + "=:NEWID WHERE " + column + "=:OLDID",
                 {TGsValue::Integer(toUserId), TGsValue::Integer(fromUserId)});
  }
}

// Deletes the rows in which all fields match. Without fields the statement has no WHERE, and the
// whole table is emptied.
void TDatabaseTranslationMemory::DeleteRecords(std::string_view className, const std::string& keyFields,
                                               const TGsValues& values, void*, const TTmProgressCallback&) {
  auto record = CreateTmObjectOfClass(className);
  if (!record) return;
  std::string sql = "DELETE FROM " + ColumnName(record->TableName);
  const std::vector<std::string> fields = SplitFieldNames(keyFields);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string f = ColumnName(fields[i]);
    sql += (i ? " AND " : " WHERE ") + f + "=:" + f;
  }
  InTransaction([&] { ExecuteBound(sql, values); });
}

// ---- languages ----

int TDatabaseTranslationMemory::GetLanguageId(const AnsiString& code, bool add) {
  // Looks in the cache, then among codes known to be missing, then in the table, and adds the
  // language only when asked to. Without add an unknown code gives -1.
  for (const auto& cached : LanguageCache)
    if (SameAscii(cached->GetLocaleCode(), code)) return cached->Id;
  // Missing codes are remembered on the embedded engine alone, as WriteMark uses a query of that
  // engine.
  const bool marked = database_ && database_->GetDatabaseType() == dtDBISAM;
  const AnsiString missingKey = marked ? AsciiLowerCase(code) : AnsiString();
  if (!add && marked) {
    const auto missing = missingLanguages_.find(missingKey);
    // "Missing" holds only while nothing has been written since; any change alters the mark and
    // leads to a new search.
    if (missing != missingLanguages_.end() && missing->second == WriteMark()) return -1;
  }
  auto record = CreateTmObject<TTmLanguageObject>();
  record->SetLocaleCode(code);
  TGsTableDataSet& ds = TableDataSet("GSLANGUAGE");
  if (record->FindLanguage(ds) < 0) {
    if (!add) {
      if (marked) missingLanguages_[missingKey] = WriteMark();
      return -1;
    }
    record->Id = -1;
    record->Id = NextId("GSLANGUAGE");
    try {
      InsertRecord(*record);
    } catch (const GsDBDuplicateKeyException&) {
      // Another writer added the language first: its row is the one.
      ds.Close();
      ds.Open();
      if (record->FindLanguage(ds) < 0) throw;
    }
  }
  // Read before the record moves into the cache and the pointer becomes empty.
  const int id = record->Id;
  LanguageCache.push_back(std::move(record));
  return id;
}

// Looks only at languages already in the cache; one that is merely in the table gives -1.
int TDatabaseTranslationMemory::GetDefaultCountryLanguageId(const AnsiString& code) {
  for (const auto& cached : LanguageCache) {
    cached->UpdateDefaultCountry();
    if (SameAscii(cached->Lang, code) && cached->IsDefaultCountry) return cached->Id;
  }
  return -1;
}

// Fills the cache anew from freshly read rows. All cached objects are replaced, so no pointer to
// one may be kept across this call.
void TDatabaseTranslationMemory::ReloadLanguages() {
  LanguageCache.clear();
  missingLanguages_.clear();
  TGsTableDataSet& ds = TableDataSet("GSLANGUAGE");
  ds.Close();
  ds.Open();
  for (ds.First(); !ds.Eof(); ds.Next()) {
    auto record = CreateTmObject<TTmLanguageObject>();
    record->ReadRow(ds);
    LanguageCache.push_back(std::move(record));
  }
}

// Adds copies, which stay valid when the cache is reloaded. The result is the index of the last
// entry, not a count: three languages added to an empty list give 2. Without the read right it is
// -1.
int TDatabaseTranslationMemory::GetLanguages(std::vector<std::unique_ptr<TTmLanguageObject>>& list, bool) {
  if (!CheckRight(tmrRead)) return -1;
  ReloadLanguages();
  int last = 0;
  for (const auto& cached : LanguageCache) {
    list.push_back(CloneAs(*cached));
    last = static_cast<int>(list.size()) - 1;
  }
  return last;
}

// Makes sure the memory's own language has a row and loads the tools for it. Nothing happens while
// that language is unchanged, so repeated calls cost little.
void TDatabaseTranslationMemory::UpdateNativeLanguage() {
  if (!IsConnected()) return;
  if (languageObject_ && SameAscii(languageObject_->GetLocaleCode(), Language)) return;
  languageObject_ = CreateTmObject<TTmLanguageObject>();
  languageObject_->SetLocaleCode(Language);
  TGsTableDataSet& ds = TableDataSet("GSLANGUAGE");
  if (languageObject_->FindLanguage(ds) < 0) {
    languageObject_->Id = NextId("GSLANGUAGE");
    InsertRecord(*languageObject_);
  }
  if (Options & tmoFuzzy) {
    InitLanguageTools(Language);
    ReloadBlockList();
  }
}

void TDatabaseTranslationMemory::ReloadBlockList() {
  if (!(Options & tmoFuzzy) || !IsConnected() || !Stemmer()) return;
  const int languageId = languageObject_ ? languageObject_->Id : -1;
  // Built in full before it replaces the stemmer's list, so a failing query leaves the old one in
  // use.
  auto list = std::make_unique<TBlockList>(nullptr, BlockLevel);
  auto q = database_->CreateQuery("SELECT DATA, REF FROM GSBLOCKWORD WHERE LANGID=:LANGID", true);
  q->Param(0).Value = TGsValue::Integer(languageId);
  q->Open();
  for (; !q->Eof(); q->Next())
    list->Add(Utf8ToWide(q->Field(0).AsString()), static_cast<int>(q->Field(1).AsInteger()));
  Stemmer()->SetBlockList(std::move(list));
}

// ---- content (the lookup and the additions build on these) ----

void TDatabaseTranslationMemory::UpdateSegment(int segmentId, const WideString& text, TTmStatus status) {
  if (text.empty() || !CheckRight(tmrUpdate)) return;
  auto segment = CreateTmObject<TTmSegmentObject>();
  segment->Id = segmentId;
  TGsTableDataSet& ds = TableDataSet("GSSEGMENT");
  // Reads the stored row first; a segment that cannot be found ends the call without an error.
  if (!segment->Refresh(ds)) return;
  segment->SetData(text);
  segment->Status = status;
  segment->SetChanged(CurrentDateTime(false));
  segment->SetEditorId(User ? User->Id : -1);
  UpdateRecord(*segment);
}

// ---- database ----

void TDatabaseTranslationMemory::SetDatabase(const TGsDatabase* database, bool force) {
  // The new database is tried on a copy, so a refusal leaves the present one open and unchanged.
  // Without force it must already hold a memory; with force the schema is created.
  if (!database) return;
  auto copy = CloneAs(*database);
  bool holds = false;
  try {
    holds = copy->TableExists("GSINFORMATION");
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception&) {
  }
  if (!holds && !force) {
    ReportError(LoadResString(STmDoesNotExist));
    return;
  }
  // Data sets, queries and the map connection belong to the old database and have to go before it
  // is replaced.
  CloseConnection();
  database_ = std::move(copy);
  if (!holds) {
    if (!database_->Open()) throw TmException(STmDoesNotExist);
    const bool created = CreateSchema();
    database_->Close();
    if (!created) return;
  }
  OpenInformation();
  if (Options & tmoFuzzy) InitLanguageTools(Language);
}

// ---- stem map ----

bool TDatabaseTranslationMemory::IsMapping() const { return rebuild_ && rebuild_->IsRunning(); }

// Saves a map that has changed, or else starts a build on a thread of its own unless one is
// running.
void TDatabaseTranslationMemory::StartMapping() {
  // Without a map file there is nothing to keep the map in.
  if (!Mapped || !(Options & tmoFuzzy) || MapName.empty()) return;
  if (!DynamicMap) {
    auto map = std::make_unique<TTmDynamicMap>(*mapStorage_, static_cast<std::uint16_t>(mapBlockSize_),
                                               WideToUtf8(MapName));
    DynamicMap = std::move(map);
  }
  // Without a user a multi-user memory grants no rights, and a single-user one grants all of them.
  const std::uint8_t rights = User ? User->Policy : (Options & tmoMultiUser ? 0 : 255);
  if (DynamicMap->GetState() == kMapChanged) {
    DynamicMap->Save(rights, true);
    return;
  }
  if (IsMapping()) return;
  // The new build reads every committed link.
  mapStale_ = false;
  deferredLinks_.clear();
  rebuild_ = std::make_unique<TTmMapRebuild>(*DynamicMap, *mapStorage_, rights);
  rebuild_->Start();
}

// Ends a running build, saves what the map gained and empties it. The map object itself stays for
// the next start.
void TDatabaseTranslationMemory::StopMapping() {
  if (rebuild_) {
    // A paused thread has to run again before it can notice that it should stop.
    if (paused_) rebuild_->Resume();
    paused_ = false;
    rebuild_->Stop();
    rebuild_.reset();
  }
  if (!DynamicMap) return;
  // Possible only now: while the build was running, the deferred links could not be added.
  CatchUpMap();
  // Links added since the map was loaded are kept before it is emptied, so
  // the next start loads them instead of losing them.
  if (DynamicMap->GetState() == kMapChanged && database_ && database_->IsConnected()) {
    try {
      DynamicMap->Save(User ? User->Policy : (Options & tmoMultiUser ? 0 : 255), true);
    } catch (const Exception&) {
      // A map file that lacks the newest links must not be loaded by the next start, so it goes.
      DynamicMap->DeleteMapFile();
    }
  }
  DynamicMap->Clear();
  DynamicMap->SetState(kMapReady);
}

void TDatabaseTranslationMemory::PauseMapping() {
  // Remembers whether the pause took hold. Pauses do not add up: one ResumeMapping ends them.
  if (rebuild_ && rebuild_->IsRunning() && !paused_) paused_ = rebuild_->Pause();
}

void TDatabaseTranslationMemory::ResumeMapping() {
  if (rebuild_ && paused_) rebuild_->Resume();
  paused_ = false;
}

// Merges texts stored twice in any memory; in a fuzzy one it then repairs the tables, throws the
// stored map away and has it built again.
void TDatabaseTranslationMemory::RepairStorage(void* userData, const TTmProgressCallback& callback) {
  if (!database_->IsConnected() && !database_->Open()) throw TmException(STmDoesNotExist);
  // Texts stored more than once (by writers of other processes before
  // they were held apart) are kept once: lookups find one pair again.
  InTransaction([&] { MergeDuplicateTmSegments(*database_); });
  // The merge may have removed rows that the batch caches still name.
  ForgetBatchState();
  if (!(Options & tmoFuzzy)) return;
  RepairTables(userData, callback);
  if (callback) callback(userData, *this, LoadResString(STmClearingMaps), 0, 0);
  // The build uses the rows deleted below, so it has to end first.
  StopMapping();
  const bool wasOpen = IsConnected();
  if (!database_->IsConnected() && !database_->Open()) throw TmException(STmDoesNotExist);
  // One transaction, so that no header is left without its chunks or the other way round.
  InTransaction([&] {
    database_->ExecuteSQL("DELETE FROM GSMAP");
    database_->ExecuteSQL("DELETE FROM GSMAPSHEADER");
  });
  if (DynamicMap) {
    DynamicMap->DeleteMapFile();
    // StopMapping left the state at ready; this keeps new links out of the emptied map until it is
    // built.
    DynamicMap->SetState(kMapRebuild);
  }
  // Data sets opened earlier would go on showing the deleted rows.
  for (const char* table : {"GSMAP", "GSMAPSHEADER"})
    if (TGsTableDataSet* ds = tables_.Find(table)) {
      ds->Close();
      ds->Open();
    }
  if (wasOpen) StartMapping();
}

// ---- clearing ----

void TDatabaseTranslationMemory::ClearTables(void* userData, const TTmProgressCallback& callback) {
  // Drops the tables themselves, not just their rows, while the memory is held exclusively.
  ForgetStemCaches();
  StopMapping();
  const TTmOptions kept = Options;
  BeginExclusive();
  // Kept until the end so that the options are restored and the exclusive hold is given up before
  // the caller sees the error.
  std::exception_ptr failure;
  try {
    if (!database_->IsConnected() && !database_->Open()) throw TmException(STmDoesNotExist);
    const std::vector<const char*> order = TmDropOrder(Options);
    int done = 0;
    for (const char* table : order) {
      auto ds = database_->CreateTableDataSet(table, false);
      database_->DropTable(*ds);
      ++done;
      if (callback) callback(userData, *this, WideString(), done, static_cast<int>(order.size()));
    }
  } catch (...) {
    failure = std::current_exception();
  }
  Options = kept;
  EndExclusive();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace gs
