// Connection helpers of the database target fixture.
#pragma once

#include <string>

#include "targets/database/database_target.h"

namespace gs::testing {

// A connection of the local engine on a database folder.
void SetLocalConnection(TDatabaseTarget& target, const std::string& folder, const std::string& user = {},
                        const std::string& password = {});
// A connection of the MySQL type on a server's database.
void SetServerConnection(TDatabaseTarget& target, const std::string& host, int port, const std::string& database,
                         const std::string& user, const std::string& password);
bool ConnectionIsOpen(const TDatabaseTarget& target);
// The file in a database folder that holds the tables.
std::string LocalDatabaseFile(const std::string& folder);
std::string ConnectionName(const TDatabaseTarget& target);

}  // namespace gs::testing
