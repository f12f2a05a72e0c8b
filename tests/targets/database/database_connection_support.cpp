// The connection side of the database target fixture, kept out of the
// units that include the project options (their own list of database types
// names its values as the connection layer does).
#include "database_connection_support.h"

#include "platform/unicode.h"
#include "db/database.h"
#include "db/sqlite_provider.h"

namespace gs::testing {

void SetLocalConnection(TDatabaseTarget& target, const std::string& folder, const std::string& user,
                        const std::string& password) {
  TGsDatabase connection(dtDBISAM, "", Utf8ToWide(folder), u"", Utf8ToWide(user), Utf8ToWide(password), u"", false);
  target.SetDatabase(connection);
}

void SetServerConnection(TDatabaseTarget& target, const std::string& host, int port, const std::string& database,
                         const std::string& user, const std::string& password) {
  TGsDatabase connection(dtMySQL, "", Utf8ToWide(database), Utf8ToWide(host), Utf8ToWide(user),
                         Utf8ToWide(password), u"", false);
  connection.GetParams().push_back(u"Port=" + Utf8ToWide(std::to_string(port)));
  target.SetDatabase(connection);
}

bool ConnectionIsOpen(const TDatabaseTarget& target) { return target.Connection().IsConnected(); }

std::string LocalDatabaseFile(const std::string& folder) { return folder + "/" + kSqliteDatabaseFile; }

std::string ConnectionName(const TDatabaseTarget& target) { return WideToUtf8(target.Connection().GetDatabaseName()); }

}  // namespace gs::testing
