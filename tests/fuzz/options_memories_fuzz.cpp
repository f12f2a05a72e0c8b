// The options file from hostile bytes, its memory entries above all: each
// item of the memory list made into a memory of the program's engines (its
// database, user and stored password read) or kept as it was, and the whole
// file written again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/xml_document.h"
#include "fuzz/program_fuzz_support.h"
#include "platform/secret_store.h"
#include "project/options/translation_memory.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gs::fuzzing::InitializeProgram("options-memories");
  gs::SetSecretStore(std::make_unique<gs::TMemorySecretStore>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gs;
  const std::string path = fuzzing::WriteInput("fuzz.gso", data, size);
  if (path.empty()) return 0;
  try {
    TOptions options(omConsole);
    options.FileName = path;
    options.Load();
    TTranslationMemories& memories = options.TranslationMemories.List;
    for (int i = 0; i < memories.Count(); ++i) {
      TTranslationMemory& memory = memories.Items(i);
      (void)memory.IsDefaultMemory();
      (void)memory.Name;
    }
    std::ostringstream text;
    TGsXmlFile out;
    out.BeginWriteStream(text);
    options.WriteToXml(out, u"options");
    out.EndWrite();
  } catch (const Exception&) {
  }
  return 0;
}
