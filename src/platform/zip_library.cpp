#include "platform/zip_library.h"

#include "platform/shared_library.h"

namespace gs {

GS_DEFINE_SHARED_LIBRARY(TZipLibrary, ZipLibrary, GS_ZIP_LIBRARY_FUNCTIONS, "libzip.so.4", "libzip.so")

}  // namespace gs
