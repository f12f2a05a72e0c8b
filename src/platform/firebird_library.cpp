#include "platform/firebird_library.h"

#include "platform/shared_library.h"

namespace gs {

GS_DEFINE_SHARED_LIBRARY(TFirebirdLibrary, FirebirdLibrary, GS_FIREBIRD_LIBRARY_FUNCTIONS, "libfbclient.so.2", "libfbclient.so")

}  // namespace gs
