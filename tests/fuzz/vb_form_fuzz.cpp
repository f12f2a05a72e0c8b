// Visual Basic form files: any bytes scanned as a form file of a form-file
// target, then built with every row translated into a text holding quotes,
// apostrophes and characters outside the code page.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/program_fuzz_support.h"
#include "targets/windows/vb/vb_targets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gs::TOptions& options = gs::fuzzing::InitializeProgram("vb-form");
  options.Settings.AutoLoadStatus = false;
  options.Settings.UseBackup = false;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = gs::fuzzing::WriteInput("input.frm", data, size);
  if (path.empty()) return 0;
  gs::fuzzing::ScanTranslateBuild(u"\"x\" 'y' = Begin End 日本", [&](gs::TDocument& document) {
    gs::fuzzing::AddTarget<gs::TVisualBasicFormTarget>(document, path);
  });
  return 0;
}
