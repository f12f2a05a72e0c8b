// The thin layer over the embedded SQLite engine: one connection to one
// database file and its prepared statements. Values are only ever bound as
// parameters; identifiers are quoted with QuoteIdentifier. The rest of the
// system reaches SQLite through the data-access layer of the translation
// memory, never through this unit's callers' own SQL splicing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/exception.h"
#include "platform/text_types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gs {

// An error the engine reported; Code is SQLite's extended result code.
class ESqliteError : public Exception {
 public:
  ESqliteError(int code, const std::string& message);
  int Code() const { return code_; }

 private:
  int code_;
};

// The engine's own error for a damaged file, for readers that find the
// damage themselves.
ESqliteError MalformedDatabaseError();

enum class TSqliteType { Null, Integer, Float, Text, Blob };

class TSqliteStatement {
 public:
  ~TSqliteStatement();
  TSqliteStatement(const TSqliteStatement&) = delete;
  TSqliteStatement& operator=(const TSqliteStatement&) = delete;

  // Parameters are numbered from 1; names keep their ':' prefix.
  int ParameterCount() const;
  std::string ParameterName(int index) const;
  // 0 when the statement has no such parameter (name with its ':').
  int ParameterIndex(const std::string& name) const;
  void BindNull(int index);
  void BindInt64(int index, std::int64_t value);
  void BindDouble(int index, double value);
  void BindText(int index, std::string_view bytes);
  void BindBlob(int index, std::string_view bytes);
  // As BindText and BindBlob, without a copy: the bytes must stay as they
  // are until the statement has run with them and is bound anew.
  void BindTextInPlace(int index, std::string_view bytes);
  void BindBlobInPlace(int index, std::string_view bytes);
  void ClearBindings();
  void Reset();

  // True while a row is ready; false when the statement is done.
  bool Step();
  // Steps to the end, discarding rows.
  void Run();

  int ColumnCount() const;
  std::string ColumnName(int index) const;  // columns from 0
  // The same without a copy, valid until the statement is prepared again.
  std::string_view ColumnNameView(int index) const;
  TSqliteType ColumnType(int index) const;
  std::int64_t ColumnInt64(int index) const;
  double ColumnDouble(int index) const;
  std::string ColumnBytes(int index) const;  // text or blob bytes, as stored
  const std::string& Sql() const { return sql_; }

 private:
  friend class TSqliteConnection;
  TSqliteStatement(sqlite3* db, sqlite3_stmt* stmt, std::string sql) : db_(db), stmt_(stmt), sql_(std::move(sql)) {}
  void Check(int rc) const;
  sqlite3* db_;
  sqlite3_stmt* stmt_;
  std::string sql_;
};

class TSqliteConnection {
 public:
  // Opens (and creates when create is set) the database file. Waits up to
  // busyTimeoutMs for locks other connections hold; write-ahead logging lets
  // readers go on while one connection writes. Registers the collation
  // GSNOCASE (Unicode case-insensitive comparison).
  TSqliteConnection(const std::string& fileName, bool create, int busyTimeoutMs = 60000);
  ~TSqliteConnection();
  TSqliteConnection(const TSqliteConnection&) = delete;
  TSqliteConnection& operator=(const TSqliteConnection&) = delete;

  // Runs statements without parameters (DDL, transaction control).
  void Execute(const std::string& sql);
  std::unique_ptr<TSqliteStatement> Prepare(const std::string& sql);
  std::int64_t LastInsertRowId() const;
  int Changes() const;
  bool InTransaction() const;
  const std::string& FileName() const { return fileName_; }

  // "name" with every '"' doubled.
  static std::string QuoteIdentifier(std::string_view name);

 private:
  void SetWriteAheadLogging(int busyTimeoutMs);
  sqlite3* db_ = nullptr;
  std::string fileName_;
};

}  // namespace gs
