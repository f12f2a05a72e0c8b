// MobileVB string files: any bytes scanned as the string file (.rsp) of a
// MobileVB project, then built with every row translated into a text
// holding characters outside the code page.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/program_fuzz_support.h"
#include "project/document/document.h"
#include "project/model/rows.h"
#include "targets/windows/vb/mobilevb_target.h"
#include "targets/windows/vb/vb_targets.h"

namespace {

// Index 0 is the translation for "de", the only language the document gets. Rows without one are
// skipped, and CreateValue comes first because the text is set on the value it makes.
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
  gs::TOptions& options = gs::fuzzing::InitializeProgram("mobilevb-strings");
  options.Settings.AutoLoadStatus = false;
  options.Settings.UseBackup = false;
  options.MobileVb.CompilerPath.clear();
  // The project is written once and stays in the work folder; each run replaces only p.rsp beside
  // it, which shares its base name.
  const std::string project = "Type=Exe\r\n[AppForge Global]\r\nTargetDevice=PalmOS-DragonBall\r\n";
  gs::fuzzing::WriteInput("p.vbp", reinterpret_cast<const std::uint8_t*>(project.data()), project.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = gs::fuzzing::WriteInput("p.rsp", data, size);
  // Without an input file there is nothing to scan, so the run ends early.
  if (path.empty()) return 0;
  try {
    auto document = std::make_unique<gs::TDocument>();
    document->SetFileName(gs::fuzzing::WorkFolder() + "/fuzz.gpr");
    document->AddLanguageCode("de");
    document->SetCurrentLanguageIndex(0);
    auto target = std::make_unique<gs::TMobileVbTarget>();
    // Kept because SetParent takes over the ownership and leaves the unique_ptr empty.
    gs::TMobileVbTarget* raw = target.get();
    raw->SetParent(document.get(), std::move(target));
    raw->SetFileName(gs::fuzzing::WorkFolder() + "/p.vbp");
    // The order matters: the scan creates the rows, TranslateAll fills them, and the build then
    // writes them out. If a step throws, the document is destroyed by its unique_ptr instead of
    // through Release.
    document->Scan();
    TranslateAll(*document);
    document->BuildTarget(nullptr, 0);
    gs::TDocument::Release(std::move(document));
  } catch (const gs::Exception&) {
  }
  return 0;
}
