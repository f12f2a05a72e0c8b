#include "platform/sodium_library.h"

#include "platform/shared_library.h"

namespace gs {

GS_DEFINE_SHARED_LIBRARY(TSodiumLibrary, SodiumLibrary, GS_SODIUM_LIBRARY_FUNCTIONS, "libsodium.so.23", "libsodium.so")

}  // namespace gs
