// The Symbian resource tokenizer and parser: any bytes taken as the
// preprocessed text of a resource script, scanned, then built with every
// row translated into a text holding quotes, escapes, braces and characters
// the code page lacks. The preprocessor itself is stood in for: the bytes
// are the text it would have made.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "exchange/program_classes.h"
#include "foundation/file_utils.h"
#include "project/document/document.h"
#include "project/options/options.h"
#include "project/model/rows.h"
#include "targets/other/symbian/symbian_target.h"

namespace {

std::string& WorkFolder() {
  static std::string folder;
  return folder;
}

std::string& Input() {
  static std::string bytes;
  return bytes;
}

void RemoveWorkFolder() {
  std::error_code ec;
  if (!WorkFolder().empty()) std::filesystem::remove_all(WorkFolder(), ec);
}

// The project's script preprocessed into the fuzzer's bytes.
class TFuzzSymbianTarget : public gs::TSymbianTarget {
 public:
  std::string Preprocess(const std::string&) override {
    const std::string name = WorkFolder() + "/preprocessed.txt";
    std::ofstream(name, std::ios::binary | std::ios::trunc) << Input();
    return name;
  }
};

void TranslateAll(gs::TDocument& document, const char16_t* text) {
  gs::TRowList rows;
  document.CollectRows(rows);
  for (int i = 0; i < rows.Count(); ++i) {
    gs::TTranslation* translation = rows.GetRow(i)->GetTranslation(0);
    if (!translation) continue;
    translation->CreateValue();
    translation->GetValue()->SetAsText(text);
    translation->SetStatus(gs::tsTranslated);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gs::RegisterProgramClasses();
  static std::unique_ptr<gs::TOptions> options = std::make_unique<gs::TOptions>(gs::omConsole);
  options->Settings.AutoLoadStatus = false;
  options->Settings.UseBackup = false;
  auto sdk = std::make_unique<gs::TSymbianSdk>();
  sdk->Name = u"Fuzz SDK";
  options->Symbian.Sdks.Clear();
  options->Symbian.Sdks.Add(std::move(sdk));
  gs::SetGlobalOptions(options.get());
  std::string pattern = (std::filesystem::temp_directory_path() / "gs-symbian-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data())) WorkFolder() = pattern;
  std::atexit(RemoveWorkFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || WorkFolder().empty()) return 0;
  const std::uint8_t mode = data[0];
  Input().assign(reinterpret_cast<const char*>(data + 1), size - 1);
  std::ofstream(WorkFolder() + "/app.mmp", std::ios::binary | std::ios::trunc) << "RESOURCE app.rss\n";
  std::ofstream(WorkFolder() + "/app.rss", std::ios::binary | std::ios::trunc) << Input();
  try {
    auto document = std::make_unique<gs::TDocument>();
    document->SetFileName(WorkFolder() + "/fuzz.gpr");
    document->AddLanguageCode("de_DE");
    document->SetCurrentLanguageIndex(0);
    auto target = std::make_unique<TFuzzSymbianTarget>();
    TFuzzSymbianTarget* raw = target.get();
    raw->SetParent(document.get(), std::move(target));
    raw->SetFileName(WorkFolder() + "/app.mmp");
    raw->SetSdk(u"Fuzz SDK");
    // The SDK has no tools: nothing is compiled; the skeletons are written
    // only when the first byte asks.
    raw->SetBuildTasks(mode & 1 ? gs::TSymbianBuildTasks{gs::sbtCreatePkg, gs::sbtCreateAif}
                                : gs::TSymbianBuildTasks{});
    document->Scan();
    TranslateAll(*document, mode & 2 ? u"\"x\"\t'y'\\{};//\x07\r\n" : u"\u65e5\u672c");
    document->BuildTarget(nullptr, 0);
    // A second scan finds what the first made (menus, panes, folders).
    document->Scan();
    gs::TDocument::Release(std::move(document));
  } catch (const gs::Exception&) {
  }
  return 0;
}
