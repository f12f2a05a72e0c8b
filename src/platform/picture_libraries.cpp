#include "platform/picture_libraries.h"

#include "platform/shared_library.h"

namespace gs {

// A failed binding raises and leaves the static unset: the next call tries
// again and raises the same error.
#define GS_LIBRARY_BIND(name) library.Bind(bound.name, #name);

const TPngLibrary& PngLibrary() {
  static const TPngLibrary functions = [] {
    static TSharedLibrary library({"libpng16.so.16", "libpng16.so"});
    TPngLibrary bound{};
    GS_PNG_LIBRARY_FUNCTIONS(GS_LIBRARY_BIND)
    return bound;
  }();
  return functions;
}

const TJpegLibrary& JpegLibrary() {
  static const TJpegLibrary functions = [] {
    static TSharedLibrary library({"libjpeg.so.62", "libjpeg.so"});
    TJpegLibrary bound{};
    GS_JPEG_LIBRARY_FUNCTIONS(GS_LIBRARY_BIND)
    return bound;
  }();
  return functions;
}

const TGifLibrary& GifLibrary() {
  static const TGifLibrary functions = [] {
    static TSharedLibrary library({"libgif.so.7", "libgif.so"});
    TGifLibrary bound{};
    GS_GIF_LIBRARY_FUNCTIONS(GS_LIBRARY_BIND)
    return bound;
  }();
  return functions;
}

#undef GS_LIBRARY_BIND

}  // namespace gs
