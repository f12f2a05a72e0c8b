// The uninstall log as the uninstaller reads it: every line parsed into its
// action, from any bytes. Nothing is undone.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/exception.h"
#include "setup/uninstall_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* tmp = std::getenv("GS_TEST_TMP");
  const std::string file = std::string(tmp && *tmp ? tmp : "/tmp") + "/uninstall-fuzz-" + std::to_string(::getpid()) + ".dat";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    gs::TGsUninstallFile log;
    log.Load(file);
  } catch (const gs::Exception&) {
  }
  ::unlink(file.c_str());
  return 0;
}
