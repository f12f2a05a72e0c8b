// Backup restore from hostile bytes: the whole file checked (header, counts,
// every class and row) and, when it passes, restored into an embedded
// memory, whose content each restore replaces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/program_fuzz_support.h"
#include "platform/secret_store.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/bridge/engine_memory.h"
#include "tm/engine/tm_backup.h"

namespace {

gs::TEngineTranslationMemory* Memory() {
  static gs::TEngineTranslationMemory* memory = [] {
    using namespace gs;
    auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(fuzzing::WorkFolder() + "/tm"), u"", u"", u"",
                                            u"", false);
    auto* made = new TEngineTranslationMemory(std::move(db), tmoFuzzy, false);  // lives as long as the process
    made->Name = u"Fuzz";
    made->Open(true, false);
    return made;
  }();
  return memory;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace gs;
  fuzzing::InitializeProgram("tm-restore");
  ::setenv("XDG_DATA_HOME", fuzzing::WorkFolder().c_str(), 1);
  SetSecretStore(std::make_unique<TMemorySecretStore>());
  static TScriptedUserInterface ui;
  SetUserInterface(&ui);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gs;
  const std::string path = fuzzing::WriteInput("fuzz.gtm", data, size);
  if (path.empty()) return 0;
  try {
    TEngineTranslationMemory* memory = Memory();
    if (!memory->IsOpen()) memory->Open(false, false);
    TTmBackup restore(*memory->Engine(), memory->Name);
    restore.Restore(path);
  } catch (const Exception&) {
  }
  return 0;
}
