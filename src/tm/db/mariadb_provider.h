// The provider of the MySQL database types (MySQL, and the older dbExpress
// MySQL types), served by MariaDB Connector/C with server-side prepared
// statements: every value is bound, never written into SQL text. Texts are
// stored as utf8mb4 with a binary collation, so comparisons are exact unless
// the engine asks for a case-insensitive one. IDs come from a sequence per
// table, made with the table.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tm/db/server_provider.h"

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

 protected:
  std::unique_ptr<TServerConnection> OpenConnection() override;
  std::string Quote(const std::string& name) const override { return "`" + name + "`"; }
  std::string ColumnType(const TGsFieldDef& field) const override;
  std::string CaseInsensitiveCollation() const override { return " COLLATE utf8mb4_unicode_ci"; }

 private:
  // The prepared NEXTVAL of each table that has a sequence (nullptr: none),
  // while connected.
  std::map<std::string, std::unique_ptr<TServerStatement>> nextValues_;
};

}  // namespace gs
