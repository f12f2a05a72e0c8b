// What the entry points that run the program's own classes share: the
// classes registered as gsbuild registers them, console options, and a
// private work folder (removed at exit) that each input is written into.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "exchange/program_classes.h"
#include "project/options/options.h"

namespace gs::fuzzing {

inline std::string& WorkFolder() {
  static std::string folder;
  return folder;
}

// Registers the program's classes, installs console options (the caller
// may change them) and makes the work folder "gs-<name>-fuzz-XXXXXX" in the
// temporary folder; without it every input is passed over.
inline TOptions& InitializeProgram(const char* name) {
  RegisterProgramClasses();
  static std::unique_ptr<TOptions> options = std::make_unique<TOptions>(omConsole);
  SetGlobalOptions(options.get());
  std::string pattern = (std::filesystem::temp_directory_path() / ("gs-" + std::string(name) + "-fuzz-XXXXXX")).string();
  if (::mkdtemp(pattern.data())) WorkFolder() = pattern;
  std::atexit([] {
    std::error_code ec;
    if (!WorkFolder().empty()) std::filesystem::remove_all(WorkFolder(), ec);
  });
  return *options;
}

// The bytes as a file of the work folder; its path, or empty when there is
// no work folder.
inline std::string WriteInput(const char* fileName, const std::uint8_t* data, std::size_t size) {
  if (WorkFolder().empty()) return {};
  const std::string path = WorkFolder() + "/" + fileName;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace gs::fuzzing
