// The archive reader: any bytes opened as a Java archive, listed, and
// unpacked into a private work folder. Nothing may land outside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/file_utils.h"
#include "targets/other/java/java_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    gs::TJavaWorkFolder work("GsJavaFuzz");
    const std::string archive = work.Path() + "/input.jar";
    gs::WriteFileAtomic(archive, std::string(reinterpret_cast<const char*>(data), size));
    const std::string folder = work.Path() + "/unpacked";
    std::filesystem::create_directory(folder);
    try {
      gs::ListArchiveEntries(archive);
      gs::ExtractArchive(archive, folder, [&folder](const std::string& path) {
        if (path.compare(0, folder.size() + 1, folder + "/") != 0) std::abort();
      });
    } catch (const gs::Exception&) {
    }
  } catch (const gs::Exception&) {
  }
  return 0;
}
