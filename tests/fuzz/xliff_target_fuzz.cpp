// The XLIFF target's walk: any bytes scanned as the file of an XLIFF
// target, built for two languages (one with another script), scanned again
// and cleaned of unused rows. Dialog groups make forms on the way.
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
#include "targets/other/xliff_target.h"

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
  options->Settings.UseBackup = false;
  gs::SetGlobalOptions(options.get());
  std::string pattern = (std::filesystem::temp_directory_path() / "gs-xliff-target-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data())) WorkFolder() = pattern;
  std::atexit(RemoveWorkFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (WorkFolder().empty()) return 0;
  const std::string path = WorkFolder() + "/fuzz.xlf";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    auto document = std::make_unique<gs::TDocument>();
    document->SetFileName(WorkFolder() + "/fuzz.gpr");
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
