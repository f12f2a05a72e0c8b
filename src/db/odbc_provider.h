// The provider of the connection-string database types (MS Access, ADO
// Compatible), served by unixODBC: the database name is an ODBC connection
// string. The user name and password are added with the ODBC quoting
// ({...}, '}' doubled), so no value can add attributes. Only drivers of a
// fixed list are accepted. Tables and IDs work on servers of the MySQL
// family (through the MariaDB ODBC driver); other engines run statements.
// Sessions read committed data, as on the other servers, wherever the
// driver offers that level.
#pragma once

#include <string>
#include <vector>

#include "db/mariadb_provider.h"

namespace gs {

// A connection-string value in ODBC quoting: braces around it, every '}'
// doubled, whenever it holds a character the syntax gives a meaning.
std::string OdbcQuoteValue(const std::string& value);
// The value of a key of a connection string (keys ignore case; braced values
// are unquoted); empty when it has none.
std::string OdbcConnectionValue(const std::string& connectionString, const std::string& key);
// The drivers accepted, upper-case parts of their names.
const std::vector<std::string>& SupportedOdbcDrivers();

class TGsOdbcProvider : public TGsMariaDbProvider {
 public:
  using TGsMariaDbProvider::TGsMariaDbProvider;

  bool IsFileDatabase() const override { return IsAccess(); }
  bool UsesTableAccess() const override { return IsAccess(); }
  int MaxTextLength() const override { return 200; }
  std::string GetSQLTypeName(TFieldType fieldType) const override;
  std::string GetUpperFunction() const override { return IsAccess() ? "%s" : "Upper(%s)"; }
  WideString GetDBMSName() override;
  // The columns' own collation, so their indexes serve the comparisons
  // that ignore case; no keys beside them are needed.
  std::string CaseInsensitiveCollationName() const override { return "utf8mb4_unicode_ci"; }

  // The full connection string the driver manager is given.
  std::string ConnectionString() const;
  // Throws the driver or data-source error when the connection string's
  // driver is not one of the accepted ones.
  void CheckDriver() const;

 protected:
  std::unique_ptr<TServerConnection> OpenConnection() override;
  // Connection-string engines compare texts ignoring case, as the memory
  // expects of them.
  std::string ColumnType(const TGsFieldDef& field) const override;
  bool KeepsCaseBlindKeys() const override { return false; }

 private:
  // Before connecting the type tells.
  bool IsAccess() const {
    return dbmsName_.empty() ? type_ == dtAccess : dbmsName_ == "ACCESS" || dbmsName_ == "MS Jet";
  }
  std::string dbmsName_;
};

}  // namespace gs
