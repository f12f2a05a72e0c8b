#include "targets/windows/resource_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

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
  std::unique_ptr<PeModule> module;
  try {
    module = PeModule::LoadFromBytes(std::move(bytes), FileName);
  } catch (const EFormatError& e) {
    // The log tells what is wrong; the box says where to look.
    Log(e.Message());
    Warn(Format(SCannotEnumerateResources, {FileName}));
    return false;
  }
  return Read(std::move(module));
}

bool TWinResourceReader::Read(std::unique_ptr<PeModule> module) {
  if (module_ || !module) return false;
  module_ = std::move(module);
  if (!module_->HasResourceDirectory()) {
    Warn(Format(SCannotEnumerateResources, {FileName}));
    return false;
  }
  return ReadTypes();
}

bool TWinResourceReader::ReadTypes() {
  std::map<TWinResourcePointer, TWinResourceTypeItem*> typeOf;
  std::set<TWinResourcePointer> excluded;
  std::map<std::pair<TWinResourcePointer, TWinResourcePointer>, TWinResourceNameItem*> nameOf;
  for (const PeResource& r : module_->Resources()) {
    if (excluded.count(r.type)) continue;
    auto t = typeOf.find(r.type);
    if (t == typeOf.end()) {
      if (ExcludedTypes && ExcludedTypes->Contains(r.type)) {
        excluded.insert(r.type);
        continue;
      }
      auto item = std::make_unique<TWinResourceTypeItem>(r.type);
      item->Pointer = r.type;
      t = typeOf.emplace(r.type, item.get()).first;
      types_.push_back(std::move(item));
    }
    TWinResourceTypeItem* type = t->second;
    auto n = nameOf.find({r.type, r.name});
    if (n == nameOf.end()) {
      auto item = std::make_unique<TWinResourceNameItem>(r.name);
      item->Pointer = r.name;
      n = nameOf.emplace(std::make_pair(r.type, r.name), item.get()).first;
      type->Names.push_back(std::move(item));
    }
    n->second->LanguageId = r.language;  // the last language reported wins...
  }
  if (PreferredLanguage != 0) {
    // ...unless the name also exists in the preferred language, whose
    // variant then is the one read and built.
    for (auto& [key, name] : nameOf) {
      std::vector<std::uint16_t> languages = module_->Languages(key.first, key.second);
      if (languages.size() < 2) continue;
      auto exact = std::find(languages.begin(), languages.end(), PreferredLanguage);
      auto primary = std::find_if(languages.begin(), languages.end(), [this](std::uint16_t l) {
        return (l & 0x3FF) == (PreferredLanguage & 0x3FF);
      });
      if (exact != languages.end())
        name->LanguageId = *exact;
      else if (primary != languages.end())
        name->LanguageId = *primary;
    }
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

void TWinResourceWriter::AddItem(const TWinResourcePointer& type, const TWinResourcePointer& name,
                                 std::vector<std::uint8_t>&& data, std::uint16_t language) {
  TWinResourceAddItem item;
  item.Type = type;
  item.Name = name;
  item.LanguageId = language;
  item.Data = std::move(data);
  AddItems.push_back(std::move(item));
}

void TWinResourceWriter::AddItemView(const TWinResourcePointer& type, const TWinResourcePointer& name, ByteSpan data,
                                     std::uint16_t language) {
  TWinResourceAddItem item;
  item.Type = type;
  item.Name = name;
  item.LanguageId = language;
  item.Shared = data;
  AddItems.push_back(std::move(item));
}

void TWinResourceWriter::AddItemFromBase(const TWinResourcePointer& type, const TWinResourcePointer& name,
                                         std::uint64_t fileAt, std::uint32_t fileSize, std::uint16_t language) {
  TWinResourceAddItem item;
  item.Type = type;
  item.Name = name;
  item.LanguageId = language;
  item.FileAt = fileAt;
  item.FileSize = fileSize;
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

const PeModule* TWinResourceWriter::Begin(std::unique_ptr<PeModule>& loaded) {
  AccessDenied = false;
  if (::access(FileName.c_str(), W_OK) != 0) {
    AccessDenied = true;
    return nullptr;
  }
  if (Base) return Base;
  try {
    loaded = PeModule::LoadFromFile(FileName, PeData::OnDemand);
  } catch (const Exception&) {
    AccessDenied = true;
    return nullptr;
  }
  return loaded.get();
}

bool TWinResourceWriter::Commit(int mode) {
  std::unique_ptr<PeModule> loaded;
  const PeModule* module = Begin(loaded);
  if (!module) return false;
  if (mode == umReplace) {
    // RemoveOtherLanguage for every existing resource, with the first
    // addition of each (type, name) and the queued removals looked up by
    // key, so that a file with many resources costs n log n.
    RemoveItems.clear();
    std::map<std::pair<TWinResourcePointer, TWinResourcePointer>, std::uint16_t> firstAdd;
    for (const auto& a : AddItems) firstAdd.emplace(std::make_pair(a.Type, a.Name), a.LanguageId);
    std::set<std::tuple<TWinResourcePointer, TWinResourcePointer, std::uint16_t>> removals;
    for (const PeResource& r : module->Resources()) {
      auto add = firstAdd.find({r.type, r.name});
      if (add == firstAdd.end() || add->second == r.language) continue;
      if (!removals.insert({r.type, r.name, r.language}).second) continue;
      TWinResourceRemoveItem removal;
      removal.Type = r.type;
      removal.Name = r.name;
      removal.LanguageId = r.language;
      RemoveItems.push_back(std::move(removal));
    }
  }
  return Apply(mode, *module);
}

bool TWinResourceWriter::Update(int mode) {
  std::unique_ptr<PeModule> loaded;
  const PeModule* module = Begin(loaded);
  if (!module) return false;
  return Apply(mode, *module);
}

bool TWinResourceWriter::Apply(int mode, const PeModule& module) {
  using Key = std::tuple<TWinResourcePointer, TWinResourcePointer, std::uint16_t>;
  std::vector<PeResource> resources;
  std::map<Key, std::size_t> at;
  auto put = [&](const PeResource& r) {
    auto [it, fresh] = at.emplace(Key{r.type, r.name, r.language}, resources.size());
    if (fresh)
      resources.push_back(r);
    else
      resources[it->second] = r;
  };
  resources.reserve((mode != umOnlyQueued ? module.Resources().size() : 0) + AddItems.size());
  if (mode != umOnlyQueued)
    for (const PeResource& r : module.Resources()) put(r);
  for (const auto& a : AddItems) {
    PeResource r{a.Type, a.Name, a.LanguageId, 0, a.Bytes()};
    if (a.FileAt != PeResource::kNotInFile) {
      // Only the module the items were read from can give these bytes.
      if (&module != Base) throw Exception(SCannotReadFile, {FileName, std::strerror(EINVAL)});
      r.fileAt = a.FileAt;
      r.fileSize = a.FileSize;
    }
    put(r);
  }
  if (!RemoveItems.empty()) {
    std::set<Key> removed;
    for (const auto& rm : RemoveItems) removed.insert(Key{rm.Type, rm.Name, rm.LanguageId});
    std::erase_if(resources, [&](const PeResource& e) { return removed.count(Key{e.type, e.name, e.language}) > 0; });
  }
  if (BeforeWrite) BeforeWrite();
  WritePeReplacingResources(module, resources, FileName);
  return true;
}

void TWinResourceWriter::WriteResourceDataToFile(const PeModule& module, const TWinResourcePointer& name,
                                                 const std::string& fileName, const TWinResourcePointer& type) {
  const PeResource* r = module.Find(type, name);
  if (!r) throw Exception(SWinResourceNotFound, {ResourceNameText(name), ResourceNameText(type)});
  std::vector<std::uint8_t> buffer;
  WriteFileReplacing(fileName, module.DataOf(*r, buffer));
}

bool TWinResourceWriter::CopyResources(const std::string& source, const std::string& destination,
                                       std::uint16_t language, bool vcl, const TWinResourceItems* excludedTypes) {
  // Every type is copied, also the ones the target skips while scanning.
  std::unique_ptr<PeModule> module = PeModule::LoadFromFile(source);
  return CopyResources(*module, destination, language, vcl, excludedTypes);
}

bool TWinResourceWriter::CopyResources(const PeModule& source, const std::string& destination,
                                       std::uint16_t language, bool /*vcl*/, const TWinResourceItems* /*excluded*/) {
  TWinResourceWriter writer(destination);
  std::vector<std::uint8_t> buffer;
  for (const PeResource& r : source.Resources()) writer.AddItem(r.type, r.name, source.DataOf(r, buffer), language);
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
