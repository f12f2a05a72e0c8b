// The provider of the InterBase database type, served by the Firebird 3
// client library. The database names a file on the server (address:name,
// the address optionally host/port); every statement runs in a
// read-committed transaction, values are bound through the statement's
// parameter descriptors. Texts are UTF8 columns compared exactly unless a
// case-insensitive comparison is asked for; an index the engine asks to
// ignore case is an expression index on the column in UNICODE_CI, which is
// the form those comparisons take. IDs come from a generator per
// table keyed by ID, made and dropped with the table.
#pragma once

#include <string>
#include <vector>

#include "db/server_provider.h"

namespace gs {

class TGsFirebirdProvider : public TGsServerProvider {
 public:
  TGsFirebirdProvider(TGsDatabaseType type, AnsiString protocol, WideString name, WideString address,
                      WideString user, WideString password, WideString schema);

  bool IsFileDatabase() const override { return true; }
  int MaxTextLength() const override { return 200; }
  bool AdjustParams(TGsParamLines& list) override;
  std::string GetSQLTypeName(TFieldType fieldType) const override;
  void GetTableNames(std::vector<std::string>& list) override;
  void DropTable(TGsTableDataSet& dataset) override;
  void CreateTable(const std::string& ddl, const std::string& tableName, TGsTableDataSet* dataset,
                   const std::vector<WideString>& indexStatements, const TGsTableDef& def) override;

  std::string CatalogueTableName(const std::string& table) override;
  std::vector<TServerColumn> TableColumns(const std::string& table) override;
  std::vector<std::string> PrimaryKey(const std::string& table) override;
  std::int64_t NewId(const std::string& table) override;
  void MatchIndexes(const TGsTableDef& def) override;

  // The database parameter the client is given: address + ":" + name when
  // there is an address, else the name.
  std::string ConnectionTarget() const;

 protected:
  std::unique_ptr<TServerConnection> OpenConnection() override;
  std::string Quote(const std::string& name) const override { return "\"" + name + "\""; }
  std::string ColumnType(const TGsFieldDef& field) const override;
  std::string CaseInsensitiveCollation() const override { return " COLLATE UNICODE_CI"; }
  std::string CaseInsensitiveColumn() const override { return " COLLATE UNICODE_CI"; }
  // A parameter has no character set until it is given one.
  std::string CaseInsensitiveParameter(const std::string& marker) const override {
    return "CAST(" + marker + " AS VARCHAR(8191) CHARACTER SET UTF8) COLLATE UNICODE_CI";
  }
  std::string LimitKeyword() const override { return "ROWS"; }
  std::size_t MaxIdentifierLength() const override { return 31; }
  void CreateIndex(const TGsTableDef& def, const TGsIndexDef& index) override;

 private:
  std::string CaseBlindIndexSql(const std::string& table, const std::string& name, const std::string& field,
                                bool unique) const;
  // Runs the statements in a transaction of their own; false (all undone)
  // when one fails.
  bool TryStatements(const std::vector<std::string>& statements);
  bool HasGenerator(const std::string& generator);
};

}  // namespace gs
