// Whether the back end of a database type can load its client library:
// SQLite for the local type (DBISAM), Firebird's client for Interbase,
// MariaDB's for the MySQL types and the ODBC driver manager for ADO and
// Access. Oracle, DB2, the BDE types and Direct have no back end here and
// so no library to find. The type lists of the database frames offer only
// the types whose library is there.
#pragma once

#include <functional>
#include <string>

#include "db/db_types.h"

namespace gs {

// The library a type's back end loads ('' for a type without back end).
std::string ClientLibraryOf(TGsDatabaseType type);

// Opens the library by the names its back end tries the first time it is
// asked for, and remembers the answer.
bool IsClientLibraryAvailable(TGsDatabaseType type);

// What the database frames offer for database targets: the BDE types while
// the BDE is there (never here), every other type while its back end's
// library can be loaded.
bool IsDatabaseTypeAvailable(TGsDatabaseType type);

// Answers for each library name in place of looking for it (tests); an
// empty probe looks for the libraries again.
using TClientLibraryProbe = std::function<bool(const std::string& library)>;
void SetClientLibraryProbe(TClientLibraryProbe probe);

}  // namespace gs
