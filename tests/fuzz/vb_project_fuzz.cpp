// Visual Basic projects: any bytes scanned as the project file of a project
// target (whose lines may name form and module files of the work folder),
// then built with every row translated into a text holding quotes,
// apostrophes and characters outside the code page.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/program_fuzz_support.h"
#include "targets/windows/vb/vb_targets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gs::TOptions& options = gs::fuzzing::InitializeProgram("vb-project");
  options.Settings.AutoLoadStatus = false;
  options.Settings.UseBackup = false;
  options.Vb.VbPath.clear();
  // Files the project's lines can name.
  const std::string form =
      "VERSION 5.00\r\nBegin VB.Form F \r\n   Caption = \"Form\"\r\n   Begin VB.Label L \r\n      Caption = \"x\"\r\n"
      "   End\r\nEnd\r\nAttribute VB_Name = \"F\"\r\nPrivate Sub Form_Load()\r\n  MsgBox \"Hi\"\r\nEnd Sub\r\n";
  gs::fuzzing::WriteInput("f.frm", reinterpret_cast<const std::uint8_t*>(form.data()), form.size());
  const std::string module = "Attribute VB_Name = \"M\"\r\nPublic Const T = \"Text\"\r\n";
  gs::fuzzing::WriteInput("m.bas", reinterpret_cast<const std::uint8_t*>(module.data()), module.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = gs::fuzzing::WriteInput("input.vbp", data, size);
  if (path.empty()) return 0;
  gs::fuzzing::ScanTranslateBuild(u"\"x\" 'y' = Begin End 日本", [&](gs::TDocument& document) {
    gs::fuzzing::AddTarget<gs::TVisualBasicProjectTarget>(document, path);
  });
  return 0;
}
