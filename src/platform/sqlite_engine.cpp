#include "platform/sqlite_engine.h"

#include <filesystem>

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

#include "platform/sqlite_library.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"

namespace gs {

namespace {

// Case-insensitive comparison of two UTF-8 texts by Unicode case folding.
// Index look-ups call it many times per row, so the common case of texts
// that agree or differ within ASCII is decided without decoding them: an
// ASCII letter folds to its small form, and folding works character by
// character, so the first ASCII characters that differ once folded decide
// as the full folding would. A text that ends first is the smaller one (no
// character folds to nothing). A non-ASCII byte before that point leaves it
// to the full comparison.
int CompareNoCase(void*, int lenA, const void* a, int lenB, const void* b) {
  const auto* pa = static_cast<const unsigned char*>(a);
  const auto* pb = static_cast<const unsigned char*>(b);
  const int common = lenA < lenB ? lenA : lenB;
  int i = 0;
  // Keys next to each other in an index share long beginnings: those are
  // passed eight bytes at a time while they agree and are ASCII.
  for (; i + 8 <= common; i += 8) {
    std::uint64_t wa, wb;
    std::memcpy(&wa, pa + i, 8);
    std::memcpy(&wb, pb + i, 8);
    if (wa != wb || ((wa | wb) & 0x8080808080808080ull)) break;
  }
  for (; i < common; ++i) {
    unsigned ca = pa[i], cb = pb[i];
    if ((ca | cb) & 0x80) break;
    if (ca - 'A' < 26u) ca += 'a' - 'A';
    if (cb - 'A' < 26u) cb += 'a' - 'A';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (i == common) return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
  const WideString wa = Utf8ToWide(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(lenA)));
  const WideString wb = Utf8ToWide(std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lenB)));
  const int r = CompareTextNoCase(wa, wb);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::string Utf8Message(const char* m) { return m ? std::string(m) : std::string("unknown SQLite error"); }

}  // namespace

ESqliteError::ESqliteError(int code, const std::string& message) : Exception(Utf8ToWide(message)), code_(code) {}

ESqliteError MalformedDatabaseError() { return ESqliteError(SQLITE_CORRUPT, "database disk image is malformed"); }

TSqliteStatement::~TSqliteStatement() { SqliteLibrary().sqlite3_finalize(stmt_); }

void TSqliteStatement::Check(int rc) const {
  if (rc != SQLITE_OK)
    throw ESqliteError(SqliteLibrary().sqlite3_extended_errcode(db_), Utf8Message(SqliteLibrary().sqlite3_errmsg(db_)));
}

int TSqliteStatement::ParameterCount() const { return SqliteLibrary().sqlite3_bind_parameter_count(stmt_); }
std::string TSqliteStatement::ParameterName(int index) const {
  const char* n = SqliteLibrary().sqlite3_bind_parameter_name(stmt_, index);
  return n ? std::string(n) : std::string();
}
int TSqliteStatement::ParameterIndex(const std::string& name) const {
  return SqliteLibrary().sqlite3_bind_parameter_index(stmt_, name.c_str());
}
void TSqliteStatement::BindNull(int index) { Check(SqliteLibrary().sqlite3_bind_null(stmt_, index)); }
void TSqliteStatement::BindInt64(int index, std::int64_t value) {
  Check(SqliteLibrary().sqlite3_bind_int64(stmt_, index, value));
}
void TSqliteStatement::BindDouble(int index, double value) {
  Check(SqliteLibrary().sqlite3_bind_double(stmt_, index, value));
}
void TSqliteStatement::BindText(int index, std::string_view bytes) {
  Check(SqliteLibrary().sqlite3_bind_text64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}
void TSqliteStatement::BindBlob(int index, std::string_view bytes) {
  Check(SqliteLibrary().sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
}
void TSqliteStatement::BindTextInPlace(int index, std::string_view bytes) {
  Check(SqliteLibrary().sqlite3_bind_text64(stmt_, index, bytes.data(), bytes.size(), SQLITE_STATIC, SQLITE_UTF8));
}
void TSqliteStatement::BindBlobInPlace(int index, std::string_view bytes) {
  Check(SqliteLibrary().sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_STATIC));
}
void TSqliteStatement::ClearBindings() { SqliteLibrary().sqlite3_clear_bindings(stmt_); }
void TSqliteStatement::Reset() { SqliteLibrary().sqlite3_reset(stmt_); }

bool TSqliteStatement::Step() {
  const int rc = SqliteLibrary().sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  const int code = SqliteLibrary().sqlite3_extended_errcode(db_);
  const std::string message = Utf8Message(SqliteLibrary().sqlite3_errmsg(db_));
  SqliteLibrary().sqlite3_reset(stmt_);
  throw ESqliteError(code, message);
}

void TSqliteStatement::Run() {
  while (Step()) {
  }
}

int TSqliteStatement::ColumnCount() const { return SqliteLibrary().sqlite3_column_count(stmt_); }
std::string TSqliteStatement::ColumnName(int index) const {
  const char* n = SqliteLibrary().sqlite3_column_name(stmt_, index);
  return n ? std::string(n) : std::string();
}
std::string_view TSqliteStatement::ColumnNameView(int index) const {
  const char* n = SqliteLibrary().sqlite3_column_name(stmt_, index);
  return n ? std::string_view(n) : std::string_view();
}
TSqliteType TSqliteStatement::ColumnType(int index) const {
  switch (SqliteLibrary().sqlite3_column_type(stmt_, index)) {
    case SQLITE_INTEGER: return TSqliteType::Integer;
    case SQLITE_FLOAT: return TSqliteType::Float;
    case SQLITE_TEXT: return TSqliteType::Text;
    case SQLITE_BLOB: return TSqliteType::Blob;
    default: return TSqliteType::Null;
  }
}
std::int64_t TSqliteStatement::ColumnInt64(int index) const {
  return SqliteLibrary().sqlite3_column_int64(stmt_, index);
}
double TSqliteStatement::ColumnDouble(int index) const { return SqliteLibrary().sqlite3_column_double(stmt_, index); }
std::string TSqliteStatement::ColumnBytes(int index) const {
  const int type = SqliteLibrary().sqlite3_column_type(stmt_, index);
  const void* p = type == SQLITE_BLOB ? SqliteLibrary().sqlite3_column_blob(stmt_, index)
                                      : static_cast<const void*>(SqliteLibrary().sqlite3_column_text(stmt_, index));
  const int n = SqliteLibrary().sqlite3_column_bytes(stmt_, index);
  return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

TSqliteConnection::TSqliteConnection(const std::string& fileName, bool create, int busyTimeoutMs)
    : fileName_(fileName) {
  // Write-ahead logging is a lasting mode of the file: it is chosen for a
  // database this connection makes, never forced on a file that exists
  // (a user's own database keeps its journal mode and header).
  std::error_code ec;
  const bool isNew = !std::filesystem::exists(fileName, ec) || std::filesystem::file_size(fileName, ec) == 0;
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
  const int rc = SqliteLibrary().sqlite3_open_v2(fileName.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message =
        db_ ? Utf8Message(SqliteLibrary().sqlite3_errmsg(db_)) : Utf8Message(SqliteLibrary().sqlite3_errstr(rc));
    SqliteLibrary().sqlite3_close(db_);
    db_ = nullptr;
    throw ESqliteError(rc, message + ": " + fileName);
  }
  SqliteLibrary().sqlite3_extended_result_codes(db_, 1);
  SqliteLibrary().sqlite3_busy_timeout(db_, busyTimeoutMs);
  SqliteLibrary().sqlite3_create_collation_v2(db_, "GSNOCASE", SQLITE_UTF8, nullptr, CompareNoCase, nullptr);
  try {
    if (isNew) SetWriteAheadLogging(busyTimeoutMs);
    Execute("PRAGMA synchronous=NORMAL");
  } catch (...) {
    SqliteLibrary().sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

TSqliteConnection::~TSqliteConnection() { SqliteLibrary().sqlite3_close_v2(db_); }

void TSqliteConnection::SetWriteAheadLogging(int busyTimeoutMs) {
  // Several processes may make the same new file at once; the change of the
  // journal mode does not wait for the others' locks itself (the busy
  // handler is not asked), so it is tried again until the busy timeout. Once
  // one of them has changed it, the change is nothing to do for the rest.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
  for (;;) {
    try {
      Execute("PRAGMA journal_mode=WAL");
      return;
    } catch (const ESqliteError& e) {
      if ((e.Code() & 0xFF) != SQLITE_BUSY && (e.Code() & 0xFF) != SQLITE_LOCKED) throw;
      if (std::chrono::steady_clock::now() >= deadline) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void TSqliteConnection::Execute(const std::string& sql) {
  char* error = nullptr;
  const int rc = SqliteLibrary().sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error ? error : Utf8Message(SqliteLibrary().sqlite3_errmsg(db_));
    SqliteLibrary().sqlite3_free(error);
    throw ESqliteError(SqliteLibrary().sqlite3_extended_errcode(db_), message);
  }
}

std::unique_ptr<TSqliteStatement> TSqliteConnection::Prepare(const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = SqliteLibrary().sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                                    SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK)
    throw ESqliteError(SqliteLibrary().sqlite3_extended_errcode(db_), Utf8Message(SqliteLibrary().sqlite3_errmsg(db_)));
  if (!stmt) throw ESqliteError(SQLITE_MISUSE, "empty statement");
  return std::unique_ptr<TSqliteStatement>(new TSqliteStatement(db_, stmt, sql));
}

std::int64_t TSqliteConnection::LastInsertRowId() const { return SqliteLibrary().sqlite3_last_insert_rowid(db_); }
int TSqliteConnection::Changes() const { return SqliteLibrary().sqlite3_changes(db_); }
bool TSqliteConnection::InTransaction() const { return SqliteLibrary().sqlite3_get_autocommit(db_) == 0; }

std::string TSqliteConnection::QuoteIdentifier(std::string_view name) {
  std::string r = "\"";
  for (char c : name) {
    if (c == '"') r += '"';
    r += c;
  }
  r += '"';
  return r;
}

}  // namespace gs
