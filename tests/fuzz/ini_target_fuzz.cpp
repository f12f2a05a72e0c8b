// The INI and key-file targets: any bytes scanned as an INI file (first
// byte bit 0 clear) or a key file (set), then built with every row
// translated into a text holding quotes, delimiters and brackets. The
// first byte also picks the white-space flag, a key rule, the delimiter and
// the quote of a key file.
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
#include "targets/other/text/ini_target.h"
#include "targets/other/text/key_target.h"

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
    translation->GetValue()->SetAsText(u"\"x\"\t'y';,=]日本");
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
  std::string pattern = (std::filesystem::temp_directory_path() / "gs-ini-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data())) WorkFolder() = pattern;
  std::atexit(RemoveWorkFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || WorkFolder().empty()) return 0;
  const std::uint8_t mode = data[0];
  const std::string path = WorkFolder() + "/input.txt";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  try {
    auto document = std::make_unique<gs::TDocument>();
    document->SetFileName(WorkFolder() + "/fuzz.gpr");
    document->AddLanguageCode("de");
    document->SetCurrentLanguageIndex(0);
    if ((mode & 1) == 0) {
      auto target = std::make_unique<gs::TIniTarget>();
      gs::TIniTarget* raw = target.get();
      raw->SetParent(document.get(), std::move(target));
      raw->SetFileName(path);
      raw->SetIgnoreWhiteSpaces((mode & 2) != 0);
      if (mode & 4) {
        gs::TIniKeys rules;
        rules.AddKey(u"", u"Name");
        raw->SetKeys(rules);
      }
    } else {
      auto target = std::make_unique<gs::TKeyTarget>();
      gs::TKeyTarget* raw = target.get();
      raw->SetParent(document.get(), std::move(target));
      raw->SetFileName(path);
      gs::TBaseTextFileOptions options;
      static const char kDelimiters[] = {'\t', ',', ';', '='};
      options.Delimiter = kDelimiters[(mode >> 1) & 3];
      options.Quote = static_cast<gs::TGsQuoteType>((mode >> 3) % 3);
      raw->SetOptions(options);
    }
    document->Scan();
    TranslateAll(*document);
    document->BuildTarget(nullptr, 0);
    gs::TDocument::Release(std::move(document));
  } catch (const gs::Exception&) {
  }
  char delimiter = 0;
  gs::AnsiString comment;
  gs::TGsQuoteType quote = gs::qtNone;
  try {
    gs::TBaseTextFileOptions::Detect(path, delimiter, comment, quote);
  } catch (const gs::Exception&) {
  }
  return 0;
}
