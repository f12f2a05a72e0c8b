#include "tm/engine/tm_local.h"

#include <filesystem>

#include "platform/folders.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "db/sqlite_provider.h"
#include "tm/engine/tm_engine_strings.h"
#include "tm/engine/tm_schema.h"

namespace gs {

namespace fs = std::filesystem;

bool TDBISAMTranslationMemory::Exists() {
  std::error_code ec;
  const fs::path file = fs::path(WideToUtf8(database_->GetDatabaseName())) / kSqliteDatabaseFile;
  if (!fs::is_regular_file(file, ec)) return false;
  return TDatabaseTranslationMemory::Exists();
}

namespace {

// The everyday settings of a connection, and those of a batch.
constexpr const char* kWalCheckpointPages = "PRAGMA wal_autocheckpoint=10000";
constexpr const char* kCachePages = "PRAGMA cache_size=-65536";
constexpr const char* kBatchWalCheckpointPages = "PRAGMA wal_autocheckpoint=50000";
constexpr const char* kBatchCachePages = "PRAGMA cache_size=-524288";

}  // namespace

void TDBISAMTranslationMemory::TuneConnection() {
  if (!database_->IsConnected() && !database_->Open()) throw TmException(STmDoesNotExist);
  // Every added pair commits on its own and touches a few dozen pages.
  // Copying the log back into the database every thousand pages (the
  // engine's default) would copy the same hot index pages and flush the
  // file every few pairs; ten thousand pages (about 40 MB of log) lets the
  // copies of a page fold into one.
  database_->ExecuteSQL(kWalCheckpointPages);
  // A commit dirties pages of the text and stem indexes. With the engine's
  // 2 MB cache they would be written to the log before the commit and read
  // back; 64 MB holds the hot part of the indexes of a small memory. A
  // batch takes more (below).
  database_->ExecuteSQL(kCachePages);
  database_->ExecuteSQL("PRAGMA temp_store=MEMORY");
}

// In a memory of a few hundred thousand units a commit of a batch dirties
// tens of thousands of pages spread over the text and stem indexes. Within 64 MB they were written to the log in the middle of the
// transaction and read back, and every commit passed the log's copy
// threshold, so each one was also copied into the database, the log read
// again and the file flushed. For the length of a batch the cache holds
// 512 MB (it grows only as far as the pages read), and the log is copied
// back every 200 MB: a page that several commits change is copied once.
// Commits, their log and the flush of each copy are those of every day, so
// a crash loses no more than before.
void TDBISAMTranslationMemory::TuneForBatch(bool on) {
  database_->ExecuteSQL(on ? kBatchCachePages : kCachePages);
  database_->ExecuteSQL(on ? kBatchWalCheckpointPages : kWalCheckpointPages);
}

// An index the engine makes over a filled table sorts its keys once and
// writes its pages in order; kept up row by row it takes each new key at
// a random place of its tree. The statements are the stored ones, so the
// indexes made again are those the file had, whatever version made it.
std::vector<std::string> TDBISAMTranslationMemory::DropContentIndexes() {
  std::vector<std::pair<std::string, std::string>> indexes;
  {
    auto q = database_->CreateQuery(
        "SELECT name, sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL AND tbl_name IN "
        "('GSSEGMENT', 'GSSEGMENTLINK', 'GSSEGMENTSTEM', 'GSSTEM', 'GSSTEMLINK') ORDER BY rowid",
        false);
    for (q->Open(); !q->Eof(); q->Next())
      indexes.emplace_back(q->Field(0).AsString(), q->Field(1).AsString());
    q->Close();
  }
  std::vector<std::string> made;
  for (const auto& [name, sql] : indexes) {
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    database_->ExecuteSQL("DROP INDEX " + quoted + "\"");
    made.push_back(sql);
  }
  return made;
}

// The engine sorts an index's keys in runs of the size of the page cache,
// kept in temporary storage. Runs of the batch's 512 MB in memory sort
// several times slower than the everyday engine's runs of 2 MB in files
// (which the system keeps in its own cache): the keys of a run that size
// stay in the processor's caches while they are sorted. The settings are
// the batch's again afterwards; one that cannot be changed (temporary
// storage in use) leaves the index to be made the slower way.
void TDBISAMTranslationMemory::MakeContentIndexes(std::vector<std::string>& statements) {
  auto set = [&](const char* sql) {
    try {
      database_->ExecuteSQL(sql);
    } catch (const ECancelException&) {
      throw;
    } catch (const Exception&) {
    }
  };
  set("PRAGMA temp_store=FILE");
  set("PRAGMA cache_size=-2000");
  auto back = [&] {
    try {
      database_->ExecuteSQL(kBatchCachePages);
      database_->ExecuteSQL("PRAGMA temp_store=MEMORY");
    } catch (...) {
      // Smaller runs and files cost speed only.
    }
  };
  try {
    TDatabaseTranslationMemory::MakeContentIndexes(statements);
  } catch (...) {
    back();
    throw;
  }
  back();
}

void TDBISAMTranslationMemory::Connect() {
  TuneConnection();
  TDatabaseTranslationMemory::Connect();
}

void TDBISAMTranslationMemory::BeginExclusive() { CloseConnection(); }

void TDBISAMTranslationMemory::EndExclusive() {
  // Opening an emptied database makes the schema again, with the options
  // the memory kept.
  TuneConnection();
  OpenTables();
}

void TDBISAMTranslationMemory::RepairTables(void* userData, const TTmProgressCallback& callback) {
  const bool connected = database_->IsConnected();
  if (!connected && !database_->Open()) throw TmException(STmDoesNotExist);
  std::vector<std::string> names;
  database_->GetTableNames(names);
  int step = 0;
  for (const char* table : TmTableNames) {
    bool present = false;
    for (const std::string& n : names) present = present || n == table;
    if (!present) continue;
    database_->ExecuteSQL(std::string("REINDEX ") + table);
    ++step;
    if (callback)
      callback(userData, *this, Format(STmRepairingTable, {Utf8ToWide(table), u"REINDEX"}), 100, 100);
  }
  (void)step;
}

std::string DefaultMemoryFolder() { return (fs::path(ProgramDataFolder()) / "tm" / "default").string(); }
std::string StemMapFolder() { return (fs::path(ProgramDataFolder()) / "tm.maps").string(); }
std::string StemMapFile(const WideString& memoryName) {
  // The name becomes one path component, never a path.
  std::string name = WideToUtf8(memoryName);
  for (char& c : name)
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  if (name.empty() || name == "." || name == "..") name = "memory";
  return (fs::path(StemMapFolder()) / (name + ".tmm")).string();
}

}  // namespace gs
