// The project file: any bytes loaded as a .gpr, with the program's classes
// registered as in gsbuild.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "console/program_classes.h"
#include "project/document.h"
#include "project/options.h"

namespace {

std::string& WorkFolder() {
  static std::string folder;
  return folder;
}

void RemoveWorkFolder() {
  std::error_code ec;
  if (!WorkFolder().empty()) std::filesystem::remove_all(WorkFolder(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gs::RegisterProgramClasses();
  static std::unique_ptr<gs::TOptions> options = std::make_unique<gs::TOptions>(gs::omConsole);
  options->Settings.AutoLoadStatus = false;
  gs::SetGlobalOptions(options.get());
  std::string pattern = (std::filesystem::temp_directory_path() / "gs-project-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data())) WorkFolder() = pattern;
  std::atexit(RemoveWorkFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WorkFolder() + "/fuzz.gpr";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    gs::TDocument document;
    document.LoadFromFile(path);
  } catch (const gs::Exception&) {
  }
  return 0;
}
