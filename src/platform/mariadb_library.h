// The MariaDB client library, opened the first time a memory on a MariaDB
// or MySQL server is connected to.
// Raises "The library libmariadb.so.3 could not be loaded: ..." without it.
#pragma once

#include <mysql.h>

namespace gs {

#define GS_MARIADB_LIBRARY_FUNCTIONS(X) \
  X(mysql_close)                        \
  X(mysql_commit)                       \
  X(mysql_errno)                        \
  X(mysql_error)                        \
  X(mysql_fetch_fields)                 \
  X(mysql_free_result)                  \
  X(mysql_get_server_version)           \
  X(mysql_init)                         \
  X(mysql_next_result)                  \
  X(mysql_num_fields)                   \
  X(mysql_optionsv)                     \
  X(mysql_real_connect)                 \
  X(mysql_real_query)                   \
  X(mysql_rollback)                     \
  X(mysql_stmt_affected_rows)           \
  X(mysql_stmt_bind_param)              \
  X(mysql_stmt_bind_result)             \
  X(mysql_stmt_close)                   \
  X(mysql_stmt_errno)                   \
  X(mysql_stmt_error)                   \
  X(mysql_stmt_execute)                 \
  X(mysql_stmt_fetch)                   \
  X(mysql_stmt_fetch_column)            \
  X(mysql_stmt_free_result)             \
  X(mysql_stmt_init)                    \
  X(mysql_stmt_param_count)             \
  X(mysql_stmt_prepare)                 \
  X(mysql_stmt_result_metadata)         \
  X(mysql_stmt_store_result)            \
  X(mysql_store_result)

struct TMariaDbLibrary {
#define GS_LIBRARY_MEMBER(name) decltype(&::name) name;
  GS_MARIADB_LIBRARY_FUNCTIONS(GS_LIBRARY_MEMBER)
#undef GS_LIBRARY_MEMBER
};

const TMariaDbLibrary& MariaDbLibrary();

}  // namespace gs
