// The XLIFF target's walk: any bytes scanned as the file of an XLIFF
// target, built for two languages (one with another script), scanned again
// and cleaned of unused rows. Dialog groups make forms on the way.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/program_fuzz_support.h"
#include "project/document/document.h"
#include "targets/other/xml/xliff_target.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gs::TOptions& options = gs::fuzzing::InitializeProgram("xliff-target");
  options.Settings.UseBackup = false;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = gs::fuzzing::WriteInput("fuzz.xlf", data, size);
  if (path.empty()) return 0;
  try {
    auto document = std::make_unique<gs::TDocument>();
    document->SetFileName(gs::fuzzing::WorkFolder() + "/fuzz.gpr");
    document->AddLanguageCode("de_DE");
    document->AddLanguageCode("ru_RU");
    auto owned = std::make_unique<gs::TXliffTarget>();
    gs::TXliffTarget* target = owned.get();
    target->SetParent(document.get(), std::move(owned));
    target->SetFileName(path);
    document->Scan();
    document->BuildAll();
    document->Scan();
    document->RemoveUnused(false);
    gs::TDocument::Release(std::move(document));
  } catch (const gs::Exception&) {
  }
  return 0;
}
