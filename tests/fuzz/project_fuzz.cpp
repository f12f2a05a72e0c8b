// The project file: any bytes loaded as a .gpr, with the program's classes
// registered as in gsbuild.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/program_fuzz_support.h"
#include "project/document/document.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gs::TOptions& options = gs::fuzzing::InitializeProgram("project");
  options.Settings.AutoLoadStatus = false;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = gs::fuzzing::WriteInput("fuzz.gpr", data, size);
  if (path.empty()) return 0;
  try {
    gs::TDocument document;
    document.LoadFromFile(path);
  } catch (const gs::Exception&) {
  }
  return 0;
}
