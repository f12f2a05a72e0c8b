// The picture libraries (libpng, libjpeg, giflib), each opened the first
// time a picture of its kind is decoded. Each raises "The library X could
// not be loaded: ..." without it.
#pragma once

#include <cstddef>
#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace gs {

#define GS_PNG_LIBRARY_FUNCTIONS(X) \
  X(png_create_info_struct)         \
  X(png_create_read_struct)         \
  X(png_destroy_read_struct)        \
  X(png_error)                      \
  X(png_get_bit_depth)              \
  X(png_get_color_type)             \
  X(png_get_error_ptr)              \
  X(png_get_image_height)           \
  X(png_get_image_width)            \
  X(png_get_io_ptr)                 \
  X(png_get_rowbytes)               \
  X(png_get_valid)                  \
  X(png_longjmp)                    \
  X(png_read_image)                 \
  X(png_read_info)                  \
  X(png_read_update_info)           \
  X(png_set_chunk_malloc_max)       \
  X(png_set_expand_gray_1_2_4_to_8) \
  X(png_set_filler)                 \
  X(png_set_gray_to_rgb)            \
  X(png_set_interlace_handling)     \
  X(png_set_longjmp_fn)             \
  X(png_set_palette_to_rgb)         \
  X(png_set_read_fn)                \
  X(png_set_scale_16)               \
  X(png_set_tRNS_to_alpha)          \
  X(png_set_user_limits)

#define GS_JPEG_LIBRARY_FUNCTIONS(X) \
  X(jpeg_CreateDecompress)           \
  X(jpeg_destroy_decompress)         \
  X(jpeg_mem_src)                    \
  X(jpeg_read_header)                \
  X(jpeg_read_scanlines)             \
  X(jpeg_start_decompress)           \
  X(jpeg_std_error)

#define GS_GIF_LIBRARY_FUNCTIONS(X) \
  X(DGifCloseFile)                  \
  X(DGifGetExtension)               \
  X(DGifGetExtensionNext)           \
  X(DGifGetImageDesc)               \
  X(DGifGetLine)                    \
  X(DGifGetRecordType)              \
  X(DGifOpen)                       \
  X(GifErrorString)

#define GS_LIBRARY_MEMBER(name) decltype(&::name) name;
struct TPngLibrary {
  GS_PNG_LIBRARY_FUNCTIONS(GS_LIBRARY_MEMBER)
};
struct TJpegLibrary {
  GS_JPEG_LIBRARY_FUNCTIONS(GS_LIBRARY_MEMBER)
};
struct TGifLibrary {
  GS_GIF_LIBRARY_FUNCTIONS(GS_LIBRARY_MEMBER)
};
#undef GS_LIBRARY_MEMBER

const TPngLibrary& PngLibrary();
const TJpegLibrary& JpegLibrary();
const TGifLibrary& GifLibrary();

}  // namespace gs
