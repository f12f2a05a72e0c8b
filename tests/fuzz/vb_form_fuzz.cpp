// Visual Basic form files: any bytes scanned as a form file of a form-file
// target, then built with every row translated into a text holding quotes,
// apostrophes and characters outside the code page.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/program_fuzz_support.h"
#include "project/document/document.h"
#include "project/model/rows.h"
#include "targets/windows/vb/vb_targets.h"

namespace {

void TranslateAll(gs::TDocument& document) {
  gs::TRowList rows;
  document.CollectRows(rows);
  for (int i = 0; i < rows.Count(); ++i) {
    gs::TTranslation* translation = rows.GetRow(i)->GetTranslation(0);
    if (!translation) continue;
    translation->CreateValue();
    translation->GetValue()->SetAsText(u"\"x\" 'y' = Begin End 日本");
    translation->SetStatus(gs::tsTranslated);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gs::TOptions& options = gs::fuzzing::InitializeProgram("vb-form");
  options.Settings.AutoLoadStatus = false;
  options.Settings.UseBackup = false;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = gs::fuzzing::WriteInput("input.frm", data, size);
  if (path.empty()) return 0;
  try {
    auto document = std::make_unique<gs::TDocument>();
    document->SetFileName(gs::fuzzing::WorkFolder() + "/fuzz.gpr");
    document->AddLanguageCode("de");
    document->SetCurrentLanguageIndex(0);
    auto target = std::make_unique<gs::TVisualBasicFormTarget>();
    gs::TVisualBasicFormTarget* raw = target.get();
    raw->SetParent(document.get(), std::move(target));
    raw->SetFileName(path);
    document->Scan();
    TranslateAll(*document);
    document->BuildTarget(nullptr, 0);
    gs::TDocument::Release(std::move(document));
  } catch (const gs::Exception&) {
  }
  return 0;
}
