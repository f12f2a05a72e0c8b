// MobileVB form files: any bytes scanned as the one form file (.rpp) of a
// MobileVB project, then built with every row translated into a text
// holding characters outside the code page (written as UTF-16 strings).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/program_fuzz_support.h"
#include "targets/windows/vb/mobilevb_target.h"
#include "targets/windows/vb/vb_targets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gs::TOptions& options = gs::fuzzing::InitializeProgram("mobilevb-form");
  options.Settings.AutoLoadStatus = false;
  options.Settings.UseBackup = false;
  options.MobileVb.CompilerPath.clear();
  const std::string project = "Type=Exe\r\n[AppForge Global]\r\nTargetDevice=PalmOS-DragonBall\r\n";
  gs::fuzzing::WriteInput("p.vbp", reinterpret_cast<const std::uint8_t*>(project.data()), project.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = gs::fuzzing::WriteInput("p.0.rpp", data, size);
  if (path.empty()) return 0;
  gs::fuzzing::ScanTranslateBuild(u"\"x\" 'y' = Begin End 日本", [](gs::TDocument& document) {
    gs::fuzzing::AddTarget<gs::TMobileVbTarget>(document, gs::fuzzing::WorkFolder() + "/p.vbp");
  });
  return 0;
}
