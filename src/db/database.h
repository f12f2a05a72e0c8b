// One database connection: its type, where it lives, who logs in and the
// extra parameters, kept by the provider of its type. Adds the login, the
// XML attribute forms and the binary stream form of a connection, and the
// builder that collects a table definition (as the SQL text of each engine
// and as a structured definition the engine may create the table from).
// Passwords written to files are references into the secret store; the
// older encrypted and scrambled forms are still read.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "foundation/objects.h"
#include "db/provider.h"

namespace gs {

class TGsXmlAttributes;
class TGsXmlTag;

class TGsDatabase : public TGsObject {
  GS_OBJECT(TGsDatabase)
 public:
  TGsDatabase();
  TGsDatabase(TGsDatabaseType type, const AnsiString& protocol, const WideString& name, const WideString& address,
              const WideString& user, const WideString& password, const WideString& schema, bool savePassword);
  ~TGsDatabase() override;

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void SetDefaults() override;

  void SaveToStream(std::ostream& stream) const;
  void LoadFromStream(std::istream& stream);
  // Raises GsDBException for the BDE types, which this system has no engine
  // for.
  void ReadFromAttributes(const TGsXmlAttributes& attributes);
  void WriteToAttributes(TGsXmlAttributes& attributes) const;
  void ReadFromOldTag(TGsXmlTag& element);

  WideString GetDatabaseName() const { return provider_->GetValue("DatabaseName"); }
  void SetDatabaseName(const WideString& v) { provider_->SetValue("DatabaseName", v); }
  WideString GetDatabaseAddress() const { return provider_->GetValue("DatabaseAddress"); }
  void SetDatabaseAddress(const WideString& v) { provider_->SetValue("DatabaseAddress", v); }
  WideString GetUserName() const { return provider_->GetValue("UserName"); }
  void SetUserName(const WideString& v) { provider_->SetValue("UserName", v); }
  WideString GetPassword() const { return provider_->GetValue("Password"); }
  void SetPassword(const WideString& v) { provider_->SetValue("Password", v); }
  WideString GetSchema() const { return provider_->GetValue("Schema"); }
  void SetSchema(const WideString& v) { provider_->SetValue("Schema", v); }
  AnsiString GetProtocol() const;
  TGsDatabaseType GetDatabaseType() const { return provider_->GetDatabaseType(); }
  TGsProviderKind GetProviderKind() const { return ProviderKindOfType(GetDatabaseType()); }
  TGsParamLines& GetParams() { return provider_->GetParams(); }
  void SetConnectionParams(TGsDatabaseType type, const AnsiString& protocol, const WideString& name,
                           const WideString& address, const WideString& user, const WideString& password,
                           const WideString& schema);
  bool SavePassword = false;
  // Run once after every successful connection; not saved.
  std::string AfterLoginSql;

  IGsProvider& Provider() const { return *provider_; }
  bool IsConnected() const { return provider_->IsConnected(); }
  bool Connect(const TGsParamLines* params);
  bool Open();
  void Close();
  bool Exists() const;
  bool TableExists(const std::string& name);
  void GetTableNames(std::vector<std::string>& list) { provider_->GetTableNames(list); }
  WideString GetDisplayName() { return provider_->GetDisplayName(); }
  WideString GetDBMSName() { return provider_->GetDBMSName(); }
  WideString GetDataSourceName() const;
  bool UsesTableAccess() const { return provider_->UsesTableAccess(); }
  bool SupportsPrimaryKeys() const { return GetProviderKind() != pkBDE; }
  bool IsFileDatabase() const { return provider_->IsFileDatabase(); }
  WideString GetParamsText() const;
  void SetParamsText(const WideString& text);

  std::unique_ptr<TGsQuery> CreateQuery(const std::string& sql, bool prepared) {
    return provider_->CreateQuery(sql, prepared);
  }
  std::unique_ptr<TGsTableDataSet> CreateTableDataSet(const std::string& tableName, bool readOnly) {
    return provider_->CreateTableDataSet(tableName, readOnly);
  }
  void DropTable(TGsTableDataSet& dataset);
  std::string GetKeyFields(const std::string& tableName);
  void ExecuteSQL(const std::string& sql) { provider_->ExecuteSQL(sql); }
  void Post(TGsDataSet& dataset) { provider_->Post(dataset); }
  TGsTransactionPtr StartTransaction() { return provider_->StartTransaction(); }
  TGsTransactionPtr StartReadTransaction() { return provider_->StartReadTransaction(); }
  void Commit(TGsTransactionPtr t) { provider_->Commit(std::move(t)); }
  void Rollback(TGsTransactionPtr t) { provider_->Rollback(std::move(t)); }

  // ---- table definition builder ----
  void BeginTable(const std::string& name, TGsTableDataSet* dataset);
  void AddField(const std::string& name, TFieldType fieldType, int size, bool required);
  void AddPrimaryKey(const std::vector<std::string>& fields);
  void AddForeignKey(const std::vector<std::string>& fields, const std::string& refTable,
                     const std::vector<std::string>& refFields);
  void AddIndex(const std::string& stem, const std::vector<std::string>& fields, int options);
  // The last index added keeps only the rows that meet the condition.
  void SetIndexCondition(const std::string& where) { tableDef_.Indexes.back().Where = where; }
  void AppendDDL(const std::string& text) { ddl_ += text; }
  void EndTable();
  void CreateTable();
  std::string JoinIndexFields(const std::vector<std::string>& fields) const;
  const std::string& DDL() const { return ddl_; }
  const std::vector<WideString>& IndexStatements() const { return indexStatements_; }
  const TGsTableDef& TableDef() const { return tableDef_; }

  bool IsDBISAM4Table(const TGsTableDataSet& table) const { return table.TableVersion() == "4.00"; }
  void UpgradeDBISAMTable(const std::string& tableName) { provider_->UpgradeTable(tableName); }

 private:
  void AddDDLSeparator();
  void ReplaceProvider(TGsDatabaseType type, const AnsiString& protocol, const WideString& name,
                       const WideString& address, const WideString& user, const WideString& password,
                       const WideString& schema);

  TGsProviderPtr provider_;
  std::string tableName_;
  TGsTableDataSet* tableDataSet_ = nullptr;
  std::unique_ptr<TGsTableDataSet> ownTableDataSet_;
  std::string ddl_;
  std::vector<WideString> indexStatements_;
  TGsTableDef tableDef_;
};

std::string MakeIndexName(const std::string& stem, int number);
std::string JoinFieldNames(const std::vector<std::string>& fields);
// A login typed as schema.user.
WideString ExtractLoginUserName(const AnsiString& text);
WideString ExtractLoginSchema(const AnsiString& text);

// Field helpers for datasets of any engine.
bool IsTextField(const TGsDataField& field);
WideString ReadUTF8Field(const TGsDataSet& dataset, const std::string& fieldName);
void WriteUTF8Field(TGsDataSet& dataset, const std::string& fieldName, const WideString& value);
WideString ReadWideField(const TGsDataSet& dataset, const std::string& fieldName, std::uint32_t codePage);
void WriteWideField(TGsDataSet& dataset, const std::string& fieldName, const WideString& value,
                    std::uint32_t codePage);

}  // namespace gs
