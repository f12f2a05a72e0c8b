#include "platform/zip_library.h"

#include "platform/shared_library.h"

namespace gs {

const TZipLibrary& ZipLibrary() {
  // A failed binding raises and leaves the static unset: the next call
  // tries again and raises the same error.
  static const TZipLibrary functions = [] {
    static TSharedLibrary library({"libzip.so.4", "libzip.so"});
    TZipLibrary bound{};
#define GS_LIBRARY_BIND(name) library.Bind(bound.name, #name);
    GS_ZIP_LIBRARY_FUNCTIONS(GS_LIBRARY_BIND)
#undef GS_LIBRARY_BIND
    return bound;
  }();
  return functions;
}

}  // namespace gs
