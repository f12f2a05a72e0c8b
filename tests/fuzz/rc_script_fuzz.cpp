// The resource-script reader: any bytes checked and tokenized as a script,
// then scanned as a resource-script target and built with every row
// translated into a text holding quotes, escapes and letters beyond ASCII.
// The first byte picks the dialog type disabled or not.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/program_fuzz_support.h"
#include "targets/windows/rc/rc_target.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gs::TOptions& options = gs::fuzzing::InitializeProgram("rc");
  options.Settings.AutoLoadStatus = false;
  options.Settings.UseBackup = false;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || gs::fuzzing::WorkFolder().empty()) return 0;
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
  const std::string path = gs::fuzzing::WriteInput("input.rc", data + 1, size - 1);
  gs::fuzzing::ScanTranslateBuild(u"\"x\"\t\\n,7 \u00DC\u65E5", [&](gs::TDocument& document) {
    gs::TWinRcTarget* target = gs::fuzzing::AddTarget<gs::TWinRcTarget>(document, path);
    if (mode & 1) target->DisabledResources().AddPointer(gs::TWinResourcePointer(5));
  });
  return 0;
}
