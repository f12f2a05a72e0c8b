// Dialog and menu resources from hostile bytes. The first byte picks the
// kind (bit 0: a dialog template, else a menu) and its language; the rest is
// the resource's data. A dialog template is read, dumped, written with its
// texts translated and read back. Then the data goes as resource 1 of that
// kind into a small DLL (the seed corpus's own, found beside the corpus
// folder named on the command line), which a project scans, translates
// row by row, builds, and scans again from the built copy.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "fuzz/program_fuzz_support.h"
#include "project/document/document.h"
#include "project/model/nodes.h"
#include "project/model/rows.h"
#include "project/targets/file_targets.h"
#include "targets/windows/resources/dialog_resources.h"
#include "targets/windows/resources/pe_resources.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kBaseDll = "pe/x64-dll-to-rsrc-end.dll";

std::vector<std::uint8_t>& BaseDll() {
  static std::vector<std::uint8_t> bytes;
  return bytes;
}

// Where the last section's data of the image ends, by its section table.
std::size_t SectionsEnd(const std::vector<std::uint8_t>& image) {
  try {
    gs::ByteReader header(gs::ByteSpan(image.data(), image.size()), "base.dll");
    header.Seek(0x3C, "e_lfanew");
    const std::uint32_t pe = header.ReadU32LE("e_lfanew");
    header.Seek(pe + 6, "NumberOfSections");
    const std::uint16_t sections = header.ReadU16LE("NumberOfSections");
    header.Seek(pe + 20, "SizeOfOptionalHeader");
    const std::uint16_t optional = header.ReadU16LE("SizeOfOptionalHeader");
    std::size_t end = 0;
    for (std::uint16_t i = 0; i < sections && i < 96; ++i) {
      header.Seek(pe + 24 + optional + 40u * i + 16, "section");
      const std::uint32_t rawSize = header.ReadU32LE("SizeOfRawData");
      const std::uint32_t rawAt = header.ReadU32LE("PointerToRawData");
      end = std::max<std::size_t>(end, std::size_t{rawAt} + rawSize);
    }
    return end;
  } catch (const gs::Exception&) {
    return 0;
  }
}

gs::WideString Translated(const gs::WideString& native) { return u"DE \u00e4\u00f6 " + native + u" (&x)"; }

// Every string row of the node and the nodes below it gets a translation.
int TranslateAll(gs::TNode& node) {
  int count = 0;
  for (int i = 0; i < node.GetRowCount(); ++i) {
    gs::TRow* row = node.GetRow(i);
    gs::TTranslation* translation = row->GetTranslationCount() > 0 ? row->GetTranslation(0) : nullptr;
    if (!translation || !row->IsString() || !row->GetNative()) continue;
    translation->CreateValue();
    translation->GetValue()->SetAsText(Translated(row->GetNative()->GetAsText()));
    translation->SetStatus(gs::tsTranslated);
    ++count;
  }
  for (int i = 0; i < node.GetNodeCount(); ++i) count += TranslateAll(*node.GetChild(i));
  return count;
}

void FuzzTemplate(gs::ByteSpan bytes) {
  gs::ByteReader input(bytes, "fuzz.res");
  gs::TWinDialogTemplate dialog = gs::TWinDialogTemplate::Read(input);
  dialog.Dump();
  if (!dialog.Title.IsOrdinal) dialog.Title.Name = Translated(dialog.Title.Name);
  for (gs::TWinDialogItem& item : dialog.Items)
    if (!item.Title.IsOrdinal) item.Title.Name = Translated(item.Title.Name);
  gs::ByteWriter output;
  dialog.Write(output);
  gs::ByteReader again(output.Data(), "built.res");
  gs::TWinDialogTemplate::Read(again).Dump();
}

// Scans the file in a project of one German language; returns the project.
std::unique_ptr<gs::TDocument> ScannedProject(const std::string& file) {
  auto document = std::make_unique<gs::TDocument>();
  document->SetFileName(gs::fuzzing::WorkFolder() + "/fuzz.gpr");
  document->AddLanguageCode("de_DE");
  document->SetCurrentLanguageIndex(0);
  document->AddTargetFile(file);
  document->Scan();
  return document;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  gs::TOptions& options = gs::fuzzing::InitializeProgram("winres-forms");
  options.Settings.AutoLoadStatus = false;
  options.Settings.UseBackup = false;
  // A corpus folder, or a file in one, is named on the command line.
  for (int i = 1; i < *argc && BaseDll().empty(); ++i) {
    std::error_code ec;
    const fs::path arg = fs::absolute((*argv)[i], ec);
    fs::path candidate = arg.parent_path() / kBaseDll;
    if (!fs::is_regular_file(candidate, ec)) candidate = arg.parent_path().parent_path() / kBaseDll;
    if (!fs::is_regular_file(candidate, ec)) continue;
    std::ifstream in(candidate, std::ios::binary);
    BaseDll().assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // That seed ends where its resource section does: the sections after
    // it get their room back, zero-filled, so that it loads.
    BaseDll().resize(std::max(BaseDll().size(), SectionsEnd(BaseDll())), 0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gs;
  if (size < 2) return 0;
  const std::uint8_t kind = data[0];
  const bool dialog = (kind & 1) != 0;
  const std::uint16_t language = (kind & 2) ? 0x0407 : 0x0409;
  const ByteSpan bytes(data + 1, size - 1);
  if (dialog) {
    try {
      FuzzTemplate(bytes);
    } catch (const Exception&) {
    }
  }
  if (BaseDll().empty() || fuzzing::WorkFolder().empty()) return 0;
  try {
    auto base = PeModule::LoadFromBytes(BaseDll(), "base.dll");
    std::vector<PeResource> resources = base->Resources();
    PeResource added;
    added.type = TWinResourcePointer(static_cast<std::uint16_t>(dialog ? 5 : 4));
    added.name = TWinResourcePointer(static_cast<std::uint16_t>(1));
    added.language = language;
    added.data = bytes;
    resources.push_back(added);
    const std::vector<std::uint8_t> image = ReplacePeResources(*base, resources);
    const std::string file = fuzzing::WriteInput("forms.dll", image.data(), image.size());
    std::unique_ptr<TDocument> document = ScannedProject(file);
    TranslateAll(*document);
    document->BuildTarget(nullptr, 0);
    std::string built;
    if (document->GetTargetCount() > 0)
      if (auto* target = dynamic_cast<TFileTarget*>(document->GetTarget(0)))
        built = target->LocalizedFile().GetFileNameForLanguage(file, document->GetLanguage(0), false);
    TDocument::Release(std::move(document));
    std::error_code ec;
    if (!built.empty() && fs::is_regular_file(built, ec)) TDocument::Release(ScannedProject(built));
  } catch (const Exception&) {
  }
  return 0;
}
