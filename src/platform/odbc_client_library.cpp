#include "platform/odbc_client_library.h"

#include "platform/shared_library.h"

namespace gs {

GS_DEFINE_SHARED_LIBRARY(TOdbcClientLibrary, OdbcClientLibrary, GS_ODBC_CLIENT_LIBRARY_FUNCTIONS, "libodbc.so.2", "libodbc.so")

}  // namespace gs
