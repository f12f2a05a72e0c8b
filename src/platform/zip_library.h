// libzip, opened the first time a ZIP archive (a Java archive, a translator
// package) is read or written.
// Raises "The library libzip.so.4 could not be loaded: ..." without it.
#pragma once

#include <zip.h>

namespace gs {

#define GS_ZIP_LIBRARY_FUNCTIONS(X)            \
  X(zip_close)                                 \
  X(zip_compression_method_supported)          \
  X(zip_discard)                               \
  X(zip_encryption_method_supported)           \
  X(zip_error_clear)                           \
  X(zip_error_code_zip)                        \
  X(zip_error_fini)                            \
  X(zip_error_init)                            \
  X(zip_error_init_with_code)                  \
  X(zip_error_strerror)                        \
  X(zip_fclose)                                \
  X(zip_file_add)                              \
  X(zip_file_get_error)                        \
  X(zip_file_get_external_attributes)          \
  X(zip_file_set_encryption)                   \
  X(zip_file_set_mtime)                        \
  X(zip_file_strerror)                         \
  X(zip_fopen_index)                           \
  X(zip_fopen_index_encrypted)                 \
  X(zip_fread)                                 \
  X(zip_get_error)                             \
  X(zip_get_name)                              \
  X(zip_get_num_entries)                       \
  X(zip_open)                                  \
  X(zip_open_from_source)                      \
  X(zip_register_progress_callback_with_state) \
  X(zip_set_file_compression)                  \
  X(zip_source_buffer)                         \
  X(zip_source_buffer_create)                  \
  X(zip_source_close)                          \
  X(zip_source_error)                          \
  X(zip_source_file)                           \
  X(zip_source_free)                           \
  X(zip_source_keep)                           \
  X(zip_source_open)                           \
  X(zip_source_read)                           \
  X(zip_source_seek)                           \
  X(zip_source_stat)                           \
  X(zip_source_tell)                           \
  X(zip_stat_index)                            \
  X(zip_stat_init)                             \
  X(zip_strerror)

struct TZipLibrary {
#define GS_LIBRARY_MEMBER(name) decltype(&::name) name;
  GS_ZIP_LIBRARY_FUNCTIONS(GS_LIBRARY_MEMBER)
#undef GS_LIBRARY_MEMBER
};

const TZipLibrary& ZipLibrary();

}  // namespace gs
