#include "platform/sqlite_library.h"

#include "platform/shared_library.h"

namespace gs {

GS_DEFINE_SHARED_LIBRARY(TSqliteLibrary, SqliteLibrary, GS_SQLITE_LIBRARY_FUNCTIONS, "libsqlite3.so.0", "libsqlite3.so")

}  // namespace gs
