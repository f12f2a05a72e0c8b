#include "platform/picture_libraries.h"

#include "platform/shared_library.h"

namespace gs {

GS_DEFINE_SHARED_LIBRARY(TPngLibrary, PngLibrary, GS_PNG_LIBRARY_FUNCTIONS, "libpng16.so.16", "libpng16.so")

GS_DEFINE_SHARED_LIBRARY(TJpegLibrary, JpegLibrary, GS_JPEG_LIBRARY_FUNCTIONS, "libjpeg.so.62", "libjpeg.so")

GS_DEFINE_SHARED_LIBRARY(TGifLibrary, GifLibrary, GS_GIF_LIBRARY_FUNCTIONS, "libgif.so.7", "libgif.so")

}  // namespace gs
