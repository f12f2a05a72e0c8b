// Stem map loading from hostile bytes: as a map file that passes the header
// check (its records are read), and as the chunks of a database copy.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tm/engine/stem_map.h"
#include "tm/stem_map_storage_double.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gs;
  if (size < 1) return 0;
  const bool asCopy = data[0] & 1;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  static const std::string file =
      (std::filesystem::temp_directory_path() / ("gs_stem_map_fuzz_" + std::to_string(::getpid()) + ".tmm")).string();

  TMapStorageDouble storage;
  TTmMapHeader header;
  header.HeaderId = 1;
  header.RecordSize = 64;
  header.Date = 1.5;
  if (asCopy) {
    // A file of another date: the chunks are read instead.
    storage.headers.push_back({1, 2.5, static_cast<std::uint16_t>((bytes.size() + 63) / 64)});
    for (std::size_t at = 0; at < bytes.size(); at += 64) storage.AddChunk(1, bytes.substr(at, 64));
    header.RecordCount = storage.headers[0].RecordCount;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << EncodeMapHeader(header);
  } else {
    header.RecordCount = 0;
    storage.headers.push_back({1, 1.5, 0});
    std::ofstream(file, std::ios::binary | std::ios::trunc) << EncodeMapHeader(header) << bytes;
  }
  TTmDynamicMap map(storage, 64, file);
  map.Load(kMapStoreRights);
  if (map.GetState() != kMapReady && map.GetState() != kMapRebuild) __builtin_trap();
  std::filesystem::remove(file);
  return 0;
}
