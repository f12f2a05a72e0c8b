#include "platform/mariadb_library.h"

#include "platform/shared_library.h"

namespace gs {

GS_DEFINE_SHARED_LIBRARY(TMariaDbLibrary, MariaDbLibrary, GS_MARIADB_LIBRARY_FUNCTIONS, "libmariadb.so.3", "libmariadb.so")

}  // namespace gs
