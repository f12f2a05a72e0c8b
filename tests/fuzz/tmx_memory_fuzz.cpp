// TMX from hostile bytes streamed into an embedded memory, pair by pair
// under the add rules, in the import's batches. The memory is made afresh
// every few hundred inputs so that it stays small.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/program_fuzz_support.h"
#include "platform/secret_store.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/bridge/engine_memory.h"
#include "tm/bridge/tmx_memory_import.h"

namespace {

// Never destroyed at exit: the libraries it stands on may be gone by then.
gs::TEngineTranslationMemory*& Memory() {
  static gs::TEngineTranslationMemory* memory = nullptr;
  return memory;
}

gs::TEngineTranslationMemory& FreshMemory(int& runs) {
  using namespace gs;
  TEngineTranslationMemory*& memory = Memory();
  if (memory && ++runs < 256) return *memory;
  runs = 0;
  delete memory;
  memory = nullptr;
  const std::string folder = fuzzing::WorkFolder() + "/tm";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(folder), u"", u"", u"", u"", false);
  memory = new TEngineTranslationMemory(std::move(db), tmoFuzzy, false);
  memory->Name = u"Fuzz";
  memory->Open(true, false);
  return *memory;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace gs;
  fuzzing::InitializeProgram("tmx-memory");
  ::setenv("XDG_DATA_HOME", fuzzing::WorkFolder().c_str(), 1);
  SetSecretStore(std::make_unique<TMemorySecretStore>());
  static TScriptedUserInterface ui;
  SetUserInterface(&ui);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gs;
  static int runs = 0;
  const std::string path = fuzzing::WriteInput("fuzz.tmx", data, size);
  if (path.empty()) return 0;
  try {
    TEngineTranslationMemory& memory = FreshMemory(runs);
    TTmTMXImporter importer(path, memory);
    importer.Import();
    importer.Summary();
  } catch (const Exception&) {
  }
  return 0;
}
