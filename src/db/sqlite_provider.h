// The provider of the local database type: the translation memory's tables
// in one SQLite database file inside the memory's folder (the connection's
// database name). Tables are edited through table datasets; queries bind
// every value; IDs of INTEGER PRIMARY KEY columns are made by the engine
// inside the inserting transaction; transactions are real.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "db/provider.h"

namespace gs {

class TSqliteConnection;
class TSqliteStatement;
class TGsSqliteProvider;

// What a dataset of this engine keeps of its provider.
class TSqliteDataSetLink {
 public:
  explicit TSqliteDataSetLink(TGsSqliteProvider& provider);
  virtual ~TSqliteDataSetLink();
  TSqliteDataSetLink(const TSqliteDataSetLink&) = delete;
  TSqliteDataSetLink& operator=(const TSqliteDataSetLink&) = delete;
  // GsDBException when the provider is gone or not connected.
  TGsSqliteProvider& Provider() const;
  // Drops every statement of the connection (it is closing).
  virtual void ConnectionClosing() = 0;

 private:
  friend class TGsSqliteProvider;
  TGsSqliteProvider* provider_;
};

// The file inside the connection's folder that holds the tables.
inline constexpr const char* kSqliteDatabaseFile = "glossant-tm.sqlite";

class TGsSqliteProvider : public IGsProvider {
 public:
  TGsSqliteProvider(TGsDatabaseType type, AnsiString protocol, WideString name, WideString address,
                    WideString user, WideString password, WideString schema);
  ~TGsSqliteProvider() override;

  bool Connect() override;
  void Disconnect() override;
  bool IsConnected() const override { return connection_ != nullptr; }
  bool IsFileDatabase() const override { return false; }
  bool UsesTableAccess() const override { return true; }
  void ExecuteSQL(const std::string& sql) override;
  void GetTableNames(std::vector<std::string>& list) override;
  std::unique_ptr<TGsTableDataSet> CreateTableDataSet(const std::string& tableName, bool readOnly) override;
  void DropTable(TGsTableDataSet& dataset) override;
  void MatchIndexes(const TGsTableDef& def) override;
  void CreateTable(const std::string& ddl, const std::string& tableName, TGsTableDataSet* dataset,
                   const std::vector<WideString>& indexStatements, const TGsTableDef& def) override;
  std::string GetKeyFields(TGsTableDataSet& dataset) override;
  std::unique_ptr<TGsQuery> CreateQuery(const std::string& sql, bool prepared) override;
  std::string GetSQLTypeName(TFieldType fieldType) const override;
  int MaxTextLength() const override { return 200; }
  TGsTransactionPtr StartTransaction() override;
  TGsTransactionPtr StartReadTransaction() override;
  void Commit(TGsTransactionPtr transaction) override;
  void Rollback(TGsTransactionPtr transaction) override;
  std::string LockKey() const override;
  void CloseDataSets() override;

  // The database file of this connection.
  std::string DatabaseFile() const;
  TSqliteConnection& Connection() const;

 private:
  friend class TSqliteDataSetLink;
  std::unique_ptr<TSqliteConnection> connection_;
  // The statements of StartReadTransaction and its commit, on connection_
  // (declared after it: they go first).
  std::unique_ptr<TSqliteStatement> beginRead_;
  std::unique_ptr<TSqliteStatement> commitRead_;
  // The datasets made on this connection: closed when it closes, told when
  // the provider goes so none keeps a dangling reference.
  std::set<class TSqliteDataSetLink*> datasets_;
};

}  // namespace gs
