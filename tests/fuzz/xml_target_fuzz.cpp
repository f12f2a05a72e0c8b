// The XML target's walk: any bytes scanned as the file of an XML target whose
// rules select every element and attribute path of the document, then built
// as a localized and as a multilingual file. The first byte picks the data
// setting of the rules, sentence cutting and the multilingual reuse.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/xml_document.h"
#include "fuzz/program_fuzz_support.h"
#include "project/document/document.h"
#include "targets/other/xml/xml_target.h"

namespace {

// A rule for each element and attribute below the tag, at most a few
// hundred, with one data setting for all.
void AddRules(const gs::TGsXmlTag& tag, gs::TXmlTagKey& key, int choice, int& budget) {
  for (int i = 0; i < tag.Attributes.Count() && budget > 0; ++i, --budget) {
    const gs::WideString name = tag.Attributes.GetItem(i)->Name;
    if (!key.FindAttributeKey(name)) key.AddAttributeKey(name)->Data().SetChoiceIndex(choice);
  }
  for (int i = 0; i < tag.ChildCount() && budget > 0; ++i) {
    const gs::TGsXmlTag* child = tag.GetChild(i);
    if (child->Kind != gs::xnElement && child->Kind != gs::xnEmptyElement) continue;
    --budget;
    gs::TXmlTagKey* sub = key.FindTagKey(child->Name);
    if (!sub) {
      sub = key.AddTagKey(child->Name);
      sub->Data().SetChoiceIndex(choice);
    }
    AddRules(*child, *sub, choice, budget);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gs::TOptions& options = gs::fuzzing::InitializeProgram("xml-target");
  options.Settings.UseBackup = false;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const std::string path = gs::fuzzing::WriteInput("fuzz.xml", data + 1, size - 1);
  if (path.empty()) return 0;
  try {
    gs::TGsXmlFile preview;
    preview.LoadFromFile(path);
    auto key = std::make_unique<gs::TXmlTagKey>();
    if (preview.Root) {
      key->Name = preview.Root->Name;
      int budget = 300;
      AddRules(*preview.Root, *key, mode % gs::kXmlDataChoiceCount, budget);
      key->Checked = (mode & 0x80) != 0;
    }
    auto document = std::make_unique<gs::TDocument>();
    document->SetFileName(gs::fuzzing::WorkFolder() + "/fuzz.gpr");
    document->AddLanguageCode("de_DE");
    document->AddLanguageCode("fr_FR");
    auto owned = std::make_unique<gs::TXmlTarget>();
    gs::TXmlTarget* target = owned.get();
    target->SetParent(document.get(), std::move(owned));
    target->SetFileName(path);
    target->SetKey(*key);
    gs::TXmlSegmentation segmentation;
    segmentation.Enabled = (mode & 0x10) != 0;
    target->SetSegmentation(segmentation);
    target->SetMultilingual((mode & 0x20) != 0);
    document->Scan();
    target->SetOutputItems({gs::oiLocalizedFile, gs::oiMultilingualFile});
    document->BuildAll();
    document->Scan();
    document->RemoveUnused(false);
    gs::TDocument::Release(std::move(document));
  } catch (const gs::Exception&) {
  }
  return 0;
}
