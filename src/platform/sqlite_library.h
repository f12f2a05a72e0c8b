// The embedded database engine (libsqlite3), opened the first time a
// translation memory or another database file is opened.
// Raises "The library libsqlite3.so.0 could not be loaded: ..." without it.
#pragma once

#include <sqlite3.h>

namespace gs {

#define GS_SQLITE_LIBRARY_FUNCTIONS(X) \
  X(sqlite3_bind_blob64)               \
  X(sqlite3_bind_double)               \
  X(sqlite3_bind_int64)                \
  X(sqlite3_bind_null)                 \
  X(sqlite3_bind_parameter_count)      \
  X(sqlite3_bind_parameter_index)      \
  X(sqlite3_bind_parameter_name)       \
  X(sqlite3_bind_text64)               \
  X(sqlite3_busy_timeout)              \
  X(sqlite3_changes)                   \
  X(sqlite3_clear_bindings)            \
  X(sqlite3_close)                     \
  X(sqlite3_close_v2)                  \
  X(sqlite3_column_blob)               \
  X(sqlite3_column_bytes)              \
  X(sqlite3_column_count)              \
  X(sqlite3_column_double)             \
  X(sqlite3_column_int64)              \
  X(sqlite3_column_name)               \
  X(sqlite3_column_text)               \
  X(sqlite3_column_type)               \
  X(sqlite3_config)                    \
  X(sqlite3_create_collation_v2)       \
  X(sqlite3_errmsg)                    \
  X(sqlite3_errstr)                    \
  X(sqlite3_exec)                      \
  X(sqlite3_extended_errcode)          \
  X(sqlite3_extended_result_codes)     \
  X(sqlite3_finalize)                  \
  X(sqlite3_free)                      \
  X(sqlite3_get_autocommit)            \
  X(sqlite3_initialize)                \
  X(sqlite3_last_insert_rowid)         \
  X(sqlite3_libversion)                \
  X(sqlite3_open_v2)                   \
  X(sqlite3_prepare_v3)                \
  X(sqlite3_reset)                     \
  X(sqlite3_step)

struct TSqliteLibrary {
#define GS_LIBRARY_MEMBER(name) decltype(&::name) name;
  GS_SQLITE_LIBRARY_FUNCTIONS(GS_LIBRARY_MEMBER)
#undef GS_LIBRARY_MEMBER
};

const TSqliteLibrary& SqliteLibrary();

}  // namespace gs
