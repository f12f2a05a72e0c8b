// The import of delimited text files by their column mapping: any bytes
// read as such a file into a project whose rows hold "Open" and "Close",
// matched by context, by value or both. The first byte picks the columns
// (one of the layouts below), the delimiter, the quote and the encoding;
// the second the lines passed over, the comment prefix and the method.
// The rest is the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exchange/import/import_targets.h"
#include "exchange/import/importer.h"
#include "fuzz/program_fuzz_support.h"
#include "project/document/document.h"
#include "project/options/options_import.h"
#include "targets/other/text/key_target.h"

namespace {

using C = gs::TImportTextColumn;

const std::vector<std::vector<C>> kLayouts = {
    {{C::ckNative, ""}, {C::ckContext, ""}, {C::ckLanguage, "de"}, {C::ckLanguage, "fr"}},
    {{C::ckContext, ""}, {C::ckNative, ""}, {C::ckComment, ""}, {C::ckLanguage, "de"}},
    {{C::ckLanguage, "de"}, {C::ckLanguage, "fr"}},
    {{C::ckIgnore, ""}, {C::ckNative, ""}, {C::ckLanguage, "ja"}, {C::ckIgnore, ""}, {C::ckLanguage, "de"}},
    {{C::ckNative, ""}, {C::ckLanguage, "de"}, {C::ckLanguage, "de"}, {C::ckComment, ""}, {C::ckContext, ""}},
    {{C::ckNative, ""}},
    {{C::ckLanguage, "ru"}, {C::ckNative, ""}, {C::ckContext, ""}},
    {},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gs::TOptions& options = gs::fuzzing::InitializeProgram("text-import");
  options.Settings.AutoLoadStatus = false;
  options.Settings.UseBackup = false;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gs;
  if (size < 2 || fuzzing::WorkFolder().empty()) return 0;
  const std::uint8_t layout = data[0], lines = data[1];
  const std::string texts = fuzzing::WriteInput("texts.txt", data + 2, size - 2);
  static const char kKeys[] = "open=Open\nclose=Close\n";
  const std::string keys =
      fuzzing::WriteInput("keys.txt", reinterpret_cast<const std::uint8_t*>(kKeys), sizeof kKeys - 1);
  try {
    auto document = std::make_unique<TDocument>();
    document->SetFileName(fuzzing::WorkFolder() + "/fuzz.gpr");
    document->AddLanguageCode("de");
    document->AddLanguageCode("fr");
    document->SetCurrentLanguageIndex(0);
    auto target = std::make_unique<TKeyTarget>();
    TKeyTarget* raw = target.get();
    raw->SetParent(document.get(), std::move(target));
    raw->SetFileName(keys);
    TBaseTextFileOptions keyOptions;
    keyOptions.Delimiter = '=';
    raw->SetOptions(keyOptions);
    document->Scan();

    auto text = std::make_unique<TTextImportTarget>();
    text->SetImportFileName(texts);
    text->Columns = kLayouts[layout % kLayouts.size()];
    static const char kDelimiters[] = {'\t', ',', ';', '|'};
    text->Options.Delimiter = kDelimiters[(layout >> 3) & 3];
    text->Options.Quote = static_cast<TGsQuoteType>(((layout >> 5) & 3) % 3);
    text->Options.Format = (layout & 0x80) ? tffAnsi : tffUtf8;
    text->Options.IgnoreCount = lines & 3;
    if (lines & 4) text->Options.CommentPrefix.assign(1, u'#');
    text->GetFeatures();
    TGsProjectLanguages natives, found;
    text->DetectNativeLanguages(natives);
    text->DetectImportLanguages(found);
    TImporter importer;
    importer.Document = document.get();
    TImportLanguages languages;
    languages.AddColumn(nullptr, u"de", 0);
    languages.AddColumn(nullptr, u"fr", 1);
    TImportOptions options;
    static const TImportMethod kMethods[] = {imContext, imValue, imContextFirstThenValue, imValue};
    options.Method = kMethods[(lines >> 3) & 3];
    importer.ImportTarget(std::move(text), languages, options);
    TDocument::Release(std::move(document));
  } catch (const Exception&) {
  }
  return 0;
}
