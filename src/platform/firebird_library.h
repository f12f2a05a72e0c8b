// The Firebird client library, opened the first time a memory on a Firebird
// server is connected to.
// Raises "The library libfbclient.so.2 could not be loaded: ..." without it.
#pragma once

#include <ibase.h>

namespace gs {

#define GS_FIREBIRD_LIBRARY_FUNCTIONS(X) \
  X(fb_interpret)                        \
  X(isc_attach_database)                 \
  X(isc_commit_retaining)                \
  X(isc_commit_transaction)              \
  X(isc_detach_database)                 \
  X(isc_dsql_allocate_statement)         \
  X(isc_dsql_describe)                   \
  X(isc_dsql_describe_bind)              \
  X(isc_dsql_execute)                    \
  X(isc_dsql_execute_immediate)          \
  X(isc_dsql_fetch)                      \
  X(isc_dsql_free_statement)             \
  X(isc_dsql_prepare)                    \
  X(isc_dsql_sql_info)                   \
  X(isc_rollback_transaction)            \
  X(isc_start_transaction)               \
  X(isc_vax_integer)

struct TFirebirdLibrary {
#define GS_LIBRARY_MEMBER(name) decltype(&::name) name;
  GS_FIREBIRD_LIBRARY_FUNCTIONS(GS_LIBRARY_MEMBER)
#undef GS_LIBRARY_MEMBER
};

const TFirebirdLibrary& FirebirdLibrary();

}  // namespace gs
