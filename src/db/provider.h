// The one interface through which every database engine is reached, the
// engine-independent part every provider shares (the connection values, the
// parameter list, the binary stream form) and the factory that makes the
// provider of a database type. One implementation per engine: the embedded
// SQLite engine serves the local type (DBISAM), MariaDB, Firebird and ODBC the
// server types, and the remote memory server has a provider that carries
// only its address; the engines without a client here (BDE, Trados,
// other dbExpress drivers) answer "not available".
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/text_types.h"
#include "db/dataset.h"
#include "db/db_types.h"

namespace gs {

using TGsParamLines = std::vector<WideString>;  // name=value lines

// A running transaction; Commit or Rollback ends it.
class TGsTransaction {
 public:
  virtual ~TGsTransaction();
};
using TGsTransactionPtr = std::unique_ptr<TGsTransaction>;

// Stream text helpers: a 32-bit little-endian length, then UTF-16LE code
// units (wide) or bytes (8-bit). A length of 0 or less reads as empty.
void WriteWideText(std::ostream& stream, const WideString& text);
WideString ReadWideText(std::istream& stream);
void WriteAnsiText(std::ostream& stream, const AnsiString& text);
AnsiString ReadAnsiText(std::istream& stream);

class IGsProvider {
 public:
  IGsProvider(TGsDatabaseType type, AnsiString protocol, WideString name, WideString address, WideString user,
              WideString password, WideString schema);
  virtual ~IGsProvider();
  IGsProvider(const IGsProvider&) = delete;
  IGsProvider& operator=(const IGsProvider&) = delete;

  // ---- engine-independent ----
  std::unique_ptr<IGsProvider> Clone() const;
  void SaveToStream(std::ostream& stream) const;
  void LoadFromStream(std::istream& stream);
  void AssignFrom(const IGsProvider& other);
  bool IsSameConnection(const IGsProvider& other) const;
  TGsParamLines& GetParams() { return params_; }
  const TGsParamLines& GetParams() const { return params_; }
  // Sets the entry named before the first '=' (an empty value removes it).
  static void AddParam(const WideString& line, TGsParamLines& list);
  virtual bool AdjustParams(TGsParamLines& list);
  WideString GetDisplayName();
  virtual WideString GetDBMSName();
  TGsDatabaseType GetDatabaseType() const { return type_; }
  // "DatabaseName", "Protocol", "DatabaseAddress", "UserName", "Password",
  // "Schema", ignoring case.
  WideString GetValue(const std::string& propertyName) const;
  void SetValue(const std::string& propertyName, const WideString& value);

  // ---- per engine ----
  virtual bool Connect() = 0;
  virtual void Disconnect() = 0;
  virtual bool IsConnected() const = 0;
  virtual bool IsFileDatabase() const;
  virtual bool UsesTableAccess() const;
  virtual void ExecuteSQL(const std::string& sql);
  virtual void CloseDataSets();
  virtual void GetTableNames(std::vector<std::string>& list);
  // The caller owns the dataset.
  virtual std::unique_ptr<TGsTableDataSet> CreateTableDataSet(const std::string& tableName, bool readOnly);
  virtual void DropTable(TGsTableDataSet& dataset);
  // ddl and indexStatements are the builder's text; engines that create
  // tables from the structured definition use def.
  virtual void CreateTable(const std::string& ddl, const std::string& tableName, TGsTableDataSet* dataset,
                           const std::vector<WideString>& indexStatements, const TGsTableDef& def);
  virtual std::string GetKeyFields(TGsTableDataSet& dataset);
  virtual std::unique_ptr<TGsQuery> CreateQuery(const std::string& sql, bool prepared);
  virtual void Post(TGsDataSet& dataset);
  virtual bool IsUniDirectional(const TGsDataSet& dataset) const;
  virtual bool IsPrepared(const TGsQuery& query) const;
  virtual void PrepareQuery(TGsQuery& query, const std::string& sql);
  virtual void UnprepareQuery(TGsQuery& query);
  virtual void ExecQuery(TGsQuery& query);
  virtual void OpenQuery(TGsQuery& query);
  virtual void SetQuerySQL(TGsQuery& query, const std::string& sql);
  virtual void SetParamDataType(TGsQuery& query, const std::string& name, TFieldType fieldType);
  // Positional: value i to parameter i.
  virtual void SetParamValues(TGsQuery& query, const TGsValues& values);
  // Names separated by ';' take one value each.
  virtual void SetParamValue(TGsQuery& query, const std::string& names, const TGsValues& values);
  virtual void SetParamFixedString(TGsQuery& query, const std::string& name, const WideString& value, int width);
  virtual void SetParamWideString(TGsQuery& query, const std::string& name, const WideString& value);
  virtual TGsValues GetParamValues(TGsQuery& query, const std::string& names);
  virtual int GetFieldSize(const TGsDataField& field) const;
  // The engine's column type for a field type; empty when it has none.
  virtual std::string GetSQLTypeName(TFieldType fieldType) const;
  virtual std::string GetUpperFunction() const;
  virtual int MaxTextLength() const = 0;
  // nullptr when the engine runs without transactions or one is running.
  virtual TGsTransactionPtr StartTransaction();
  // A transaction that only reads: the statements of one look-up see one
  // state of the data and take the engine's read lock once, not each on
  // its own. Nothing may be written in it. nullptr where the engine gains
  // nothing by it or a transaction is running; ended by Commit.
  virtual TGsTransactionPtr StartReadTransaction() { return nullptr; }
  virtual void Commit(TGsTransactionPtr transaction);
  virtual void Rollback(TGsTransactionPtr transaction);
  // The text that files keep in place of the password: a reference into
  // the secret store (the same one again while the password is unchanged);
  // empty for an empty password.
  std::string PasswordReference() const;
  // A new ID for a row of the table from the server's own counter (a
  // sequence or generator), taken inside the caller's transaction; -1 when
  // the engine keeps none and the caller numbers rows itself.
  virtual std::int64_t NewId(const std::string& table);
  // What named locks of this database are keyed by.
  virtual std::string LockKey() const;
  // The engine's table-format version of a table ("4.00": the older format).
  virtual void UpgradeTable(const std::string& tableName);
  // Brings the indexes of an existing table in line with its definition
  // where the engine keeps them in a form of its own (case-blind keys);
  // nothing on engines that take the definition as it is.
  virtual void MatchIndexes(const TGsTableDef&) {}

 protected:
  // The base names most engines share.
  static std::string BaseSQLTypeName(TFieldType fieldType);
  [[noreturn]] void NotAvailable() const;

  WideString name_, address_, user_, schema_, password_;
  TGsDatabaseType type_;
  TGsParamLines params_;
  AnsiString protocol_;

 private:
  // The secret-store reference of the password last written, so saving the
  // same connection again does not add entries.
  mutable std::string secretReference_;
  mutable WideString secretPassword_;
};

using TGsProviderPtr = std::unique_ptr<IGsProvider>;

// The provider of the type's kind. The "Direct" type has none
// ("Unimplemented case in provider factory").
TGsProviderPtr CreateProvider(TGsDatabaseType type, const AnsiString& protocol, const WideString& name,
                              const WideString& address, const WideString& user, const WideString& password,
                              const WideString& schema);

}  // namespace gs
