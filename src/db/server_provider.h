// What the providers of database servers share: a small statement interface
// each client library implements (prepare once, bind values, run, fetch
// rows), queries and table datasets built on it, tables created from the
// structured definition with every name quoted, transactions, and the
// rewrite of the engine's portable SQL forms into the server's dialect.
// Values always travel as bound parameters of server-side prepared
// statements; SQL text never carries a value.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "db/provider.h"

namespace gs {

// A row the server refused because a unique index holds its key already.
// Only the statement is undone: the transaction it ran in goes on.
class GsDBDuplicateKeyException : public GsDBException {
 public:
  using GsDBException::GsDBException;
};

// A prepared statement of a server; parameters are positional ('?').
class TServerStatement {
 public:
  virtual ~TServerStatement();
  virtual int ParamCount() const = 0;
  // Runs with the values (one per parameter); the rows, if any, can then be
  // fetched until Fetch answers false.
  virtual void Execute(const TGsValues& params) = 0;
  virtual int ColumnCount() const = 0;
  virtual std::string ColumnName(int index) const = 0;
  virtual bool Fetch(TGsValues& row) = 0;
  // Drops rows not fetched yet.
  virtual void Reset() = 0;
  virtual std::int64_t RowsAffected() const = 0;
};

class TServerConnection {
 public:
  virtual ~TServerConnection();
  virtual std::unique_ptr<TServerStatement> Prepare(const std::string& sql) = 0;
  virtual void Execute(const std::string& sql) = 0;
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() const = 0;
};

struct TServerColumn {
  std::string Name;
  TFieldType Type = ftUnknown;
  int Size = 0;
  bool Required = false;
};

class TGsServerProvider;

// What a dataset of a server keeps of its provider.
class TServerDataSetLink {
 public:
  explicit TServerDataSetLink(TGsServerProvider& provider);
  virtual ~TServerDataSetLink();
  TServerDataSetLink(const TServerDataSetLink&) = delete;
  TServerDataSetLink& operator=(const TServerDataSetLink&) = delete;
  TGsServerProvider& Provider() const;
  // The connection is closing: statements of it are dropped.
  virtual void ConnectionClosing() = 0;

 private:
  friend class TGsServerProvider;
  TGsServerProvider* provider_;
};

// The SQL text with its ":NAME" markers made positional ('?'), the names
// in order; markers inside quoted literals and identifiers stay as they are.
std::string PositionalSql(const std::string& sql, std::vector<std::string>& names);

// Whether a name is fit to be an identifier of a server: letters, digits,
// '_' and '$', not starting with a digit, at most maxLength bytes.
bool IsPlainIdentifier(const std::string& name, std::size_t maxLength = 63);


// The value of the "name=value" line of the list, the name compared
// ignoring case; empty when there is none.
std::string ParamLineValue(const TGsParamLines& params, const char* name);

class TGsServerProvider : public IGsProvider {
 public:
  using IGsProvider::IGsProvider;
  ~TGsServerProvider() override;

  bool Connect() override;
  void Disconnect() override;
  bool IsConnected() const override { return connection_ != nullptr; }
  bool UsesTableAccess() const override { return false; }
  void ExecuteSQL(const std::string& sql) override;
  void CloseDataSets() override;
  std::unique_ptr<TGsTableDataSet> CreateTableDataSet(const std::string& tableName, bool readOnly) override;
  void DropTable(TGsTableDataSet& dataset) override;
  void CreateTable(const std::string& ddl, const std::string& tableName, TGsTableDataSet* dataset,
                   const std::vector<WideString>& indexStatements, const TGsTableDef& def) override;
  std::string GetKeyFields(TGsTableDataSet& dataset) override;
  std::unique_ptr<TGsQuery> CreateQuery(const std::string& sql, bool prepared) override;
  TGsTransactionPtr StartTransaction() override;
  void Commit(TGsTransactionPtr transaction) override;
  void Rollback(TGsTransactionPtr transaction) override;

  TServerConnection& Connection() const;
  // The engine's portable forms in the server's dialect: "COLLATE GSNOCASE"
  // (a case-insensitive comparison), the unary '+' that keeps a column from
  // an index, "LIMIT n".
  std::string DialectSql(const std::string& sql) const;
  // What follows a column compared ignoring case (empty when the
  // parameter's collation decides).
  virtual std::string CaseInsensitiveColumn() const { return std::string(); }
  // The column that holds the table's column as a case-blind key, indexed
  // in its stead; empty when the server compares the column itself.
  virtual std::string CaseBlindKey(const std::string& table, const std::string& column) const;
  // Quoted in the server's way after the identifier check; GsDBException
  // for a name that fails it.
  std::string QuoteName(const std::string& name) const;

  // Whether the field is one of the table's texts.
  static bool IsTextField(const TGsTableDef& def, const std::string& field);
  // The counter a table's new IDs come from: GSSEGMENT's is SEGMENT_ID_GEN.
  static std::string IdCounterName(const std::string& table);

  // ---- per server ----
  // The table's name as the catalogue spells it; empty when there is none.
  virtual std::string CatalogueTableName(const std::string& table) = 0;
  virtual std::vector<TServerColumn> TableColumns(const std::string& table) = 0;
  virtual std::vector<std::string> PrimaryKey(const std::string& table) = 0;

 protected:
  virtual std::unique_ptr<TServerConnection> OpenConnection() = 0;
  virtual std::string Quote(const std::string& name) const = 0;
  virtual std::string ColumnType(const TGsFieldDef& field) const = 0;
  // Appended to a comparison that ignores case.
  virtual std::string CaseInsensitiveCollation() const = 0;
  // A parameter compared ignoring case.
  virtual std::string CaseInsensitiveParameter(const std::string& marker) const {
    return marker + CaseInsensitiveCollation();
  }
  virtual std::string LimitKeyword() const { return "LIMIT"; }
  // Creates one index of a new table; the base makes a plain one on the
  // fields.
  virtual void CreateIndex(const TGsTableDef& def, const TGsIndexDef& index);
  // Column definitions a new table gets after its own fields.
  virtual std::string ExtraColumns(const TGsTableDef&) const { return std::string(); }
  // The CREATE [UNIQUE] INDEX text of the index on the fields as named.
  std::string IndexSql(const std::string& table, const TGsIndexDef& index, bool unique) const;
  virtual std::size_t MaxIdentifierLength() const { return 63; }

  // The first value of the query's first row; Null when there is no row.
  TGsValue Scalar(const std::string& sql, const TGsValues& values);
  // The first value of every row of the query, as text.
  std::vector<std::string> FirstColumn(const std::string& sql, const TGsValues& values);
  // Whether the table's key is its integer ID column alone: such tables
  // number their rows from a counter of the server.
  static bool IsKeyedById(const TGsTableDef& def);

  std::unique_ptr<TServerConnection> connection_;

 private:
  friend class TServerDataSetLink;
  std::set<TServerDataSetLink*> datasets_;
};

}  // namespace gs
