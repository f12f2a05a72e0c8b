#include "targets/windows/resource_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/format.h"
#include "project/task.h"
#include "targets/windows/windows_strings.h"

namespace gs {

TWinResourceReader::TWinResourceReader(std::string fileName, bool rcDataIsForm, const TWinResourceItems* excludedTypes)
    : FileName(std::move(fileName)), RcDataIsForm(rcDataIsForm), ExcludedTypes(excludedTypes) {}

void TWinResourceReader::Log(const WideString& line) const {
  if (TTask* task = GlobalTask()) task->WriteLine(line);
}

void TWinResourceReader::Warn(const WideString& text) const {
  if (OnWarning) {
    OnWarning(text);
  } else if (TTask* task = GlobalTask()) {
    task->Warning(text);
  }
}

bool TWinResourceReader::Read() {
  if (module_) return false;
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ReadWholeFile(FileName);
    pe::PeImage::Parse(ByteReader(bytes, FileName));
  } catch (const Exception&) {
    Log(Format(SWinCannotOpenFile, {FileName}));
    return false;
  }
  try {
    module_ = PeModule::LoadFromBytes(std::move(bytes), FileName);
  } catch (const EFormatError& e) {
    // The log tells what is wrong; the box says where to look.
    Log(e.Message());
    Warn(Format(SCannotEnumerateResources, {FileName}));
    return false;
  }
  if (!module_->HasResourceDirectory()) {
    Warn(Format(SCannotEnumerateResources, {FileName}));
    return false;
  }
  for (const PeResource& r : module_->Resources()) {
    TWinResourceTypeItem* type = nullptr;
    for (auto& t : types_) {
      if (t->Pointer == r.type) type = t.get();
    }
    if (!type) {
      if (ExcludedTypes && ExcludedTypes->Contains(r.type)) continue;
      auto item = std::make_unique<TWinResourceTypeItem>(r.type);
      item->Pointer = r.type;
      type = item.get();
      types_.push_back(std::move(item));
    }
    TWinResourceNameItem* name = nullptr;
    for (auto& n : type->Names) {
      if (n->Pointer == r.name) name = n.get();
    }
    if (!name) {
      auto item = std::make_unique<TWinResourceNameItem>(r.name);
      item->Pointer = r.name;
      name = item.get();
      type->Names.push_back(std::move(item));
    }
    name->LanguageId = r.language;  // the last language reported wins
  }
  // Group cursors and icons first, so the groups exist when their images come.
  std::stable_partition(types_.begin(), types_.end(), [](const auto& t) {
    return !t->Pointer.IsName() && (t->Pointer.Id() == 12 || t->Pointer.Id() == 14);
  });
  return true;
}

void TWinResourceReader::Unload() {
  types_.clear();
  module_.reset();
}

void TWinResourceWriter::AddItem(const TWinResourcePointer& type, const TWinResourcePointer& name, ByteSpan data,
                                 std::uint16_t language) {
  TWinResourceAddItem item;
  item.Type = type;
  item.Name = name;
  item.LanguageId = language;
  item.Data.assign(data.begin(), data.end());
  AddItems.push_back(std::move(item));
}

void TWinResourceWriter::RemoveOtherLanguage(const TWinResourcePointer& type, const TWinResourcePointer& name,
                                             std::uint16_t existingLanguage) {
  auto add = std::find_if(AddItems.begin(), AddItems.end(),
                          [&](const TWinResourceAddItem& a) { return a.Matches(type, name, -1); });
  if (add == AddItems.end() || add->LanguageId == existingLanguage) return;
  for (const auto& r : RemoveItems) {
    if (r.Matches(type, name, existingLanguage)) return;
  }
  TWinResourceRemoveItem removal;
  removal.Type = type;
  removal.Name = name;
  removal.LanguageId = existingLanguage;
  RemoveItems.push_back(std::move(removal));
}

bool TWinResourceWriter::Commit(int mode) {
  if (mode == umReplace) {
    RemoveItems.clear();
    std::unique_ptr<PeModule> module;
    try {
      module = PeModule::LoadFromFile(FileName);
    } catch (const Exception&) {
      AccessDenied = true;
      return false;
    }
    for (const PeResource& r : module->Resources()) RemoveOtherLanguage(r.type, r.name, r.language);
  }
  return Update(mode);
}

bool TWinResourceWriter::Update(int mode) {
  AccessDenied = false;
  std::unique_ptr<PeModule> module;
  try {
    module = PeModule::LoadFromFile(FileName);
  } catch (const Exception&) {
    AccessDenied = true;
    return false;
  }
  if (::access(FileName.c_str(), W_OK) != 0) {
    AccessDenied = true;
    return false;
  }
  std::vector<PeResource> resources;
  if (mode != umOnlyQueued) resources = module->Resources();
  for (const auto& a : AddItems) {
    PeResource r{a.Type, a.Name, a.LanguageId, 0, ByteSpan(a.Data)};
    auto same = std::find_if(resources.begin(), resources.end(), [&](const PeResource& e) {
      return e.type == r.type && e.name == r.name && e.language == r.language;
    });
    if (same != resources.end()) {
      *same = r;
    } else {
      resources.push_back(r);
    }
  }
  for (const auto& rm : RemoveItems) {
    std::erase_if(resources, [&](const PeResource& e) { return rm.Matches(e.type, e.name, e.language); });
  }
  if (BeforeWrite) BeforeWrite();
  std::vector<std::uint8_t> image = ReplacePeResources(*module, resources);
  WriteFileReplacing(FileName, image);
  return true;
}

void TWinResourceWriter::WriteResourceDataToFile(const PeModule& module, const TWinResourcePointer& name,
                                                 const std::string& fileName, const TWinResourcePointer& type) {
  const PeResource* r = module.Find(type, name);
  if (!r) throw Exception(SWinResourceNotFound, {ResourceNameText(name), ResourceNameText(type)});
  WriteFileReplacing(fileName, r->data);
}

bool TWinResourceWriter::CopyResources(const std::string& source, const std::string& destination,
                                       std::uint16_t language, bool /*vcl*/, const TWinResourceItems* /*excluded*/) {
  // Every type is copied, also the ones the target skips while scanning.
  std::unique_ptr<PeModule> module = PeModule::LoadFromFile(source);
  TWinResourceWriter writer(destination);
  for (const PeResource& r : module->Resources()) writer.AddItem(r.type, r.name, r.data, language);
  return writer.Update(umOnlyQueued);
}

void EmbedFileAsResource(const std::string& destination, const std::string& source, const TWinResourcePointer& type,
                         const TWinResourcePointer& name) {
  std::vector<std::uint8_t> data = ReadWholeFile(source);
  TWinResourceWriter writer(destination);
  writer.AddItem(type, name, data, 0);
  if (!writer.Update(umAdd)) throw Exception(SWinCannotWriteFile, {destination, std::strerror(EACCES)});
}

}  // namespace gs
