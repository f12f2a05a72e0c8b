// The provider of the MySQL database types (MySQL, and the older dbExpress
// MySQL types), served by MariaDB Connector/C with server-side prepared
// statements: every value is bound, never written into SQL text. Texts are
// stored as utf8mb4 with a binary collation, so comparisons are exact unless
// the engine asks for a case-insensitive one. An index the engine asks to
// ignore case is made on a case-blind key: an invisible generated column
// (DATA_CI for DATA) in a case-insensitive collation, which the comparisons
// that ignore case are turned to. IDs come from a sequence per table, made
// with the table.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/server_provider.h"

namespace gs {

class TGsMariaDbProvider : public TGsServerProvider {
 public:
  using TGsServerProvider::TGsServerProvider;

  bool IsFileDatabase() const override { return false; }
  int MaxTextLength() const override { return 200; }
  std::string GetSQLTypeName(TFieldType fieldType) const override;
  void GetTableNames(std::vector<std::string>& list) override;
  void DropTable(TGsTableDataSet& dataset) override;
  void Disconnect() override;
  void CreateTable(const std::string& ddl, const std::string& tableName, TGsTableDataSet* dataset,
                   const std::vector<WideString>& indexStatements, const TGsTableDef& def) override;

  std::string CatalogueTableName(const std::string& table) override;
  std::vector<TServerColumn> TableColumns(const std::string& table) override;
  std::vector<std::string> PrimaryKey(const std::string& table) override;
  std::int64_t NewId(const std::string& table) override;
  void MatchIndexes(const TGsTableDef& def) override;
  std::string CaseBlindKey(const std::string& table, const std::string& column) const override;

  // The case-insensitive collation of this server: accent-sensitive and
  // without padding where the server has one, as the embedded engine
  // compares.
  virtual std::string CaseInsensitiveCollationName() const { return ciCollation_; }

 protected:
  std::unique_ptr<TServerConnection> OpenConnection() override;
  std::string Quote(const std::string& name) const override { return "`" + name + "`"; }
  std::string ColumnType(const TGsFieldDef& field) const override;
  std::string CaseInsensitiveCollation() const override { return " COLLATE " + CaseInsensitiveCollationName(); }
  void CreateIndex(const TGsTableDef& def, const TGsIndexDef& index) override;
  std::string ExtraColumns(const TGsTableDef& def) const override;
  // Whether case-insensitive indexes get keys of their own (not where every
  // text column ignores case already).
  virtual bool KeepsCaseBlindKeys() const { return true; }

 private:
  std::string ciCollation_ = "utf8mb4_uca1400_nopad_as_ci";
  // The index's fields with each text field replaced by its key; empty
  // when the index has no text field that can have one.
  std::vector<std::string> KeyedFields(const TGsTableDef& def, const TGsIndexDef& index) const;
  std::string KeyColumnSql(const TGsTableDef& def, const std::string& field) const;
  // Whether every case-insensitive index of the table is on its keys.
  bool HasKeys(const TGsTableDef& def) const;
  // The generated key columns of the database's tables (upper-cased) and
  // whether an index starts with each, read once per connection.
  void LoadKeys() const;
  mutable bool keysLoaded_ = false;
  mutable std::map<std::string, std::map<std::string, bool>> keys_;

  // The prepared NEXTVAL of each table that has a sequence (nullptr: none),
  // while connected.
  std::map<std::string, std::unique_ptr<TServerStatement>> nextValues_;
};

}  // namespace gs
