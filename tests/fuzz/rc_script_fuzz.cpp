// The resource-script reader: any bytes checked and tokenized as a script,
// then scanned as a resource-script target and built with every row
// translated into a text holding quotes, escapes and letters beyond ASCII.
// The first byte picks the dialog type disabled or not.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "exchange/program_classes.h"
#include "project/document/document.h"
#include "project/model/rows.h"
#include "project/options/options.h"
#include "targets/windows/rc/rc_target.h"

namespace {

std::string& WorkFolder() {
  static std::string folder;
  return folder;
}

void RemoveWorkFolder() {
  std::error_code ec;
  if (!WorkFolder().empty()) std::filesystem::remove_all(WorkFolder(), ec);
}

void TranslateAll(gs::TDocument& document) {
  gs::TRowList rows;
  document.CollectRows(rows);
  for (int i = 0; i < rows.Count(); ++i) {
    gs::TTranslation* translation = rows.GetRow(i)->GetTranslation(0);
    if (!translation) continue;
    translation->CreateValue();
    translation->GetValue()->SetAsText(u"\"x\"\t\\n,7 \u00DC\u65E5");
    translation->SetStatus(gs::tsTranslated);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gs::RegisterProgramClasses();
  static std::unique_ptr<gs::TOptions> options = std::make_unique<gs::TOptions>(gs::omConsole);
  options->Settings.AutoLoadStatus = false;
  options->Settings.UseBackup = false;
  gs::SetGlobalOptions(options.get());
  std::string pattern = (std::filesystem::temp_directory_path() / "gs-rc-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data())) WorkFolder() = pattern;
  std::atexit(RemoveWorkFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || WorkFolder().empty()) return 0;
  const std::uint8_t mode = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    gs::TRcStream stream;
    stream.LoadFromData(bytes, "fuzz.rc");
    try {
      stream.CheckStructure();
    } catch (const gs::Exception&) {
    }
    while (!stream.Eof()) stream.NextStatement();
    if (stream.SavedBytes().size() < bytes.size() / 2) __builtin_trap();
  }
  const std::string path = WorkFolder() + "/input.rc";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  try {
    auto document = std::make_unique<gs::TDocument>();
    document->SetFileName(WorkFolder() + "/fuzz.gpr");
    document->AddLanguageCode("de");
    document->SetCurrentLanguageIndex(0);
    auto target = std::make_unique<gs::TWinRcTarget>();
    gs::TWinRcTarget* raw = target.get();
    raw->SetParent(document.get(), std::move(target));
    raw->SetFileName(path);
    if (mode & 1) raw->DisabledResources().AddPointer(gs::TWinResourcePointer(5));
    document->Scan();
    TranslateAll(*document);
    document->BuildTarget(nullptr, 0);
    gs::TDocument::Release(std::move(document));
  } catch (const gs::Exception&) {
  }
  return 0;
}
