#include "platform/sqlite_library.h"

#include "platform/shared_library.h"

namespace gs {

namespace {

GS_DEFINE_SHARED_LIBRARY(TSqliteLibrary, BoundSqliteLibrary, GS_SQLITE_LIBRARY_FUNCTIONS, "libsqlite3.so.0",
                         "libsqlite3.so")

}  // namespace

const TSqliteLibrary& SqliteLibrary() {
  static const TSqliteLibrary& library = []() -> const TSqliteLibrary& {
    const TSqliteLibrary& bound = BoundSqliteLibrary();
    // Nothing here reads the engine's memory statistics, and keeping them
    // takes a global lock around every allocation the engine makes. The
    // setting only counts before the engine starts; when something else in
    // the process started it first, it keeps its statistics.
    bound.sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    bound.sqlite3_initialize();
    return bound;
  }();
  return library;
}

}  // namespace gs
