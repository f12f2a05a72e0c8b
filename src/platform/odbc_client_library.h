// The ODBC driver manager as the ODBC memory provider uses it, opened the
// first time a memory is connected to through ODBC.
// Raises "The library libodbc.so.2 could not be loaded: ..." without it.
#pragma once

#include <sql.h>
#include <sqlext.h>

namespace gs {

#define GS_ODBC_CLIENT_LIBRARY_FUNCTIONS(X) \
  X(SQLAllocHandle)                         \
  X(SQLBindParameter)                       \
  X(SQLDataSources)                         \
  X(SQLDescribeCol)                         \
  X(SQLDisconnect)                          \
  X(SQLDriverConnect)                       \
  X(SQLEndTran)                             \
  X(SQLExecDirect)                          \
  X(SQLExecute)                             \
  X(SQLFetch)                               \
  X(SQLFreeHandle)                          \
  X(SQLFreeStmt)                            \
  X(SQLGetData)                             \
  X(SQLGetDiagRec)                          \
  X(SQLGetInfo)                             \
  X(SQLNumParams)                           \
  X(SQLNumResultCols)                       \
  X(SQLPrepare)                             \
  X(SQLRowCount)                            \
  X(SQLSetConnectAttr)                      \
  X(SQLSetEnvAttr)

struct TOdbcClientLibrary {
#define GS_LIBRARY_MEMBER(name) decltype(&::name) name;
  GS_ODBC_CLIENT_LIBRARY_FUNCTIONS(GS_LIBRARY_MEMBER)
#undef GS_LIBRARY_MEMBER
};

const TOdbcClientLibrary& OdbcClientLibrary();

}  // namespace gs
