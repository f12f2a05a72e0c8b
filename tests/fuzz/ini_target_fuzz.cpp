// The INI and key-file targets: any bytes scanned as an INI file (first
// byte bit 0 clear) or a key file (set), then built with every row
// translated into a text holding quotes, delimiters and brackets. The
// first byte also picks the white-space flag, a key rule, the delimiter and
// the quote of a key file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/program_fuzz_support.h"
#include "targets/other/text/ini_target.h"
#include "targets/other/text/key_target.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gs::TOptions& options = gs::fuzzing::InitializeProgram("ini");
  options.Settings.AutoLoadStatus = false;
  options.Settings.UseBackup = false;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || gs::fuzzing::WorkFolder().empty()) return 0;
  const std::uint8_t mode = data[0];
  const std::string path = gs::fuzzing::WriteInput("input.txt", data + 1, size - 1);
  gs::fuzzing::ScanTranslateBuild(u"\"x\"\t'y';,=]日本", [&](gs::TDocument& document) {
    if ((mode & 1) == 0) {
      gs::TIniTarget* target = gs::fuzzing::AddTarget<gs::TIniTarget>(document, path);
      target->SetIgnoreWhiteSpaces((mode & 2) != 0);
      if (mode & 4) {
        gs::TIniKeys rules;
        rules.AddKey(u"", u"Name");
        target->SetKeys(rules);
      }
    } else {
      gs::TKeyTarget* target = gs::fuzzing::AddTarget<gs::TKeyTarget>(document, path);
      gs::TBaseTextFileOptions options;
      static const char kDelimiters[] = {'\t', ',', ';', '='};
      options.Delimiter = kDelimiters[(mode >> 1) & 3];
      options.Quote = static_cast<gs::TGsQuoteType>((mode >> 3) % 3);
      target->SetOptions(options);
    }
  });
  char delimiter = 0;
  gs::AnsiString comment;
  gs::TGsQuoteType quote = gs::qtNone;
  try {
    gs::TBaseTextFileOptions::Detect(path, delimiter, comment, quote);
  } catch (const gs::Exception&) {
  }
  return 0;
}
