#include "targets/windows/resources/resource_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "platform/format.h"
#include "project/document/task.h"
#include "targets/windows/resources/windows_strings.h"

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
  // A file that cannot be read as an image (missing, or cut short so that
  // its sections run past its end) is an error of the run, with the reason.
  try {
    bytes = ReadWholeFile(FileName);
    pe::PeImage::Parse(ByteReader(bytes, FileName));
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception& e) {
    if (TTask* task = GlobalTask()) task->Error(e.Message());
    return false;
  }
  std::unique_ptr<PeModule> module;
  try {
    module = PeModule::LoadFromBytes(std::move(bytes), FileName);
  } catch (const EFormatError& e) {
    // The log tells what is wrong; the box says where to look.
    if (TTask* task = GlobalTask()) task->Error(e.Message());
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
  // The directory lists the languages of a name one after another, and the
  // names of a type likewise: a resource of the same type and name as the
  // one before needs no lookup. The maps catch any other order.
  std::map<TWinResourcePointer, TWinResourceTypeItem*> typeOf;
  std::set<TWinResourcePointer> excluded;
  std::map<std::pair<TWinResourcePointer, TWinResourcePointer>, TWinResourceNameItem*> nameOf;
  std::vector<TWinResourceNameItem*> names;
  const PeResource* previous = nullptr;
  TWinResourceTypeItem* type = nullptr;  // the previous resource's, nil when excluded
  TWinResourceNameItem* name = nullptr;  // the previous resource's
  for (const PeResource& r : module_->Resources()) {
    const bool sameType = previous && r.type == previous->type;
    const bool sameName = sameType && r.name == previous->name;
    previous = &r;
    if (!sameType) {
      type = nullptr;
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
      type = t->second;
    }
    if (!type) continue;
    if (!sameName) {
      auto n = nameOf.find({r.type, r.name});
      if (n == nameOf.end()) {
        auto item = std::make_unique<TWinResourceNameItem>(r.name);
        item->Pointer = r.name;
        n = nameOf.emplace(std::make_pair(r.type, r.name), item.get()).first;
        names.push_back(item.get());
        type->Names.push_back(std::move(item));
      }
      name = n->second;
    }
    name->Languages.push_back(r.language);
  }
  // The native variant of each name: the preferred language's, else the
  // first of its primary language, else the lowest identifier (what the
  // file holds first, whatever order its directory lists).
  NoNativeVariant = false;
  for (TWinResourceNameItem* item : names) {
    std::sort(item->Languages.begin(), item->Languages.end());
    item->Languages.erase(std::unique(item->Languages.begin(), item->Languages.end()), item->Languages.end());
    bool found = false;
    item->LanguageId = PreferredLanguage != 0 ? item->VariantOf(PreferredLanguage, found) : 0;
    if (found) continue;
    item->LanguageId = item->Languages.front();
    if (item->Languages.size() > 1 && !NoNativeVariant) {
      NoNativeVariant = true;
      FirstFallbackLanguage = item->LanguageId;
    }
  }
  // Group cursors and icons first, so the groups exist when their images come.
  std::stable_partition(types_.begin(), types_.end(), [](const auto& t) {
    return !t->Pointer.IsName() && (t->Pointer.Id() == 12 || t->Pointer.Id() == 14);
  });
  return true;
}

std::uint16_t TWinResourceNameItem::VariantOf(std::uint16_t languageId, bool& found) const {
  found = true;
  for (std::uint16_t l : Languages)
    if (l == languageId) return l;
  for (std::uint16_t l : Languages)
    if ((l & 0x3FF) == (languageId & 0x3FF)) return l;
  found = false;
  return 0;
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
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception&) {
    AccessDenied = true;
    return nullptr;
  }
  return loaded.get();
}

namespace {

// The writer's lookups sort indices instead of building maps of copied
// names: a build of thousands of resources keeps 4 bytes per resource for
// them, not a tree node holding two names each.
constexpr std::uint32_t kNoResourceIndex = UINT32_MAX;

std::vector<std::uint32_t> ResourceIndices(std::size_t count) {
  std::vector<std::uint32_t> indices(count);
  for (std::size_t i = 0; i < count; ++i) indices[i] = static_cast<std::uint32_t>(i);
  return indices;
}

// The order of (type, name, language), as a resource directory has it.
bool ResourceKeyLess(const TWinResourcePointer& type1, const TWinResourcePointer& name1, std::uint16_t language1,
                     const TWinResourcePointer& type2, const TWinResourcePointer& name2, std::uint16_t language2) {
  if (auto c = type1 <=> type2; c != 0) return c < 0;
  if (auto c = name1 <=> name2; c != 0) return c < 0;
  return language1 < language2;
}

}  // namespace

bool TWinResourceWriter::Commit(int mode) {
  std::unique_ptr<PeModule> loaded;
  const PeModule* module = Begin(loaded);
  if (!module) return false;
  if (mode == umReplace) {
    // RemoveOtherLanguage for every existing resource, with the first
    // addition of each (type, name) and the queued removals looked up in
    // sorted indices, so that a file with many resources costs n log n.
    RemoveItems.clear();
    const std::vector<PeResource>& existing = module->Resources();
    // A stable sort keeps the first addition of each (type, name) first.
    // A build queues in directory order, which needs no sort.
    std::vector<std::uint32_t> additions = ResourceIndices(AddItems.size());
    auto additionLess = [&](std::uint32_t a, std::uint32_t b) {
      return ResourceKeyLess(AddItems[a].Type, AddItems[a].Name, 0, AddItems[b].Type, AddItems[b].Name, 0);
    };
    if (!std::is_sorted(additions.begin(), additions.end(), additionLess))
      std::stable_sort(additions.begin(), additions.end(), additionLess);
    std::vector<std::uint32_t> removed;
    for (std::size_t i = 0; i < existing.size(); ++i) {
      const PeResource& r = existing[i];
      auto add = std::lower_bound(additions.begin(), additions.end(), r, [&](std::uint32_t a, const PeResource& e) {
        return ResourceKeyLess(AddItems[a].Type, AddItems[a].Name, 0, e.type, e.name, 0);
      });
      if (add == additions.end() || !(AddItems[*add].Type == r.type && AddItems[*add].Name == r.name) ||
          AddItems[*add].LanguageId == r.language)
        continue;
      removed.push_back(static_cast<std::uint32_t>(i));
    }
    // One removal per (type, name, language), in the file's order.
    std::vector<std::uint32_t> byKey = removed;
    auto keyLess = [&](std::uint32_t a, std::uint32_t b) {
      return ResourceKeyLess(existing[a].type, existing[a].name, existing[a].language, existing[b].type,
                             existing[b].name, existing[b].language);
    };
    std::stable_sort(byKey.begin(), byKey.end(), keyLess);
    std::vector<bool> repeated(existing.size(), false);
    for (std::size_t k = 1; k < byKey.size(); ++k)
      if (!keyLess(byKey[k - 1], byKey[k])) repeated[byKey[k]] = true;
    RemoveItems.reserve(removed.size());
    for (std::uint32_t i : removed) {
      if (repeated[i]) continue;
      TWinResourceRemoveItem removal;
      removal.Type = existing[i].type;
      removal.Name = existing[i].name;
      removal.LanguageId = existing[i].language;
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
  // Only the module the items were read from can give bytes by file range.
  for (const auto& a : AddItems)
    if (a.FileAt != PeResource::kNotInFile && &module != Base)
      throw Exception(SCannotReadFile, {FileName, std::strerror(EINVAL)});
  // The existing resources (unless only the queued ones are kept), then the
  // additions: each (type, name, language) keeps the place of its first
  // occurrence and the contents of its last.
  const std::vector<PeResource>& existing = module.Resources();
  const std::size_t kept = mode != umOnlyQueued ? existing.size() : 0;
  const std::size_t count = kept + AddItems.size();
  auto less = [&](std::uint32_t a, std::uint32_t b) {
    const TWinResourcePointer& typeA = a < kept ? existing[a].type : AddItems[a - kept].Type;
    const TWinResourcePointer& nameA = a < kept ? existing[a].name : AddItems[a - kept].Name;
    const std::uint16_t languageA = a < kept ? existing[a].language : AddItems[a - kept].LanguageId;
    const TWinResourcePointer& typeB = b < kept ? existing[b].type : AddItems[b - kept].Type;
    const TWinResourcePointer& nameB = b < kept ? existing[b].name : AddItems[b - kept].Name;
    const std::uint16_t languageB = b < kept ? existing[b].language : AddItems[b - kept].LanguageId;
    return ResourceKeyLess(typeA, nameA, languageA, typeB, nameB, languageB);
  };
  std::vector<std::uint32_t> latest(count, kNoResourceIndex);  // at a first occurrence: its last one
  {
    // The existing resources and the additions each come in directory
    // order as a rule: two sorted runs merge (stably, the existing first
    // among equals, as a stable sort of the whole puts them).
    std::vector<std::uint32_t> order = ResourceIndices(count);
    const auto middle = order.begin() + static_cast<std::ptrdiff_t>(kept);
    if (std::is_sorted(order.begin(), middle, less) && std::is_sorted(middle, order.end(), less))
      std::inplace_merge(order.begin(), middle, order.end(), less);
    else
      std::stable_sort(order.begin(), order.end(), less);
    for (std::size_t from = 0; from < order.size();) {
      std::size_t to = from + 1;
      while (to < order.size() && !less(order[to - 1], order[to])) ++to;
      latest[order[from]] = order[to - 1];
      from = to;
    }
  }
  std::vector<std::uint32_t> removals = ResourceIndices(RemoveItems.size());
  auto removalLess = [&](std::uint32_t a, std::uint32_t b) {
    return ResourceKeyLess(RemoveItems[a].Type, RemoveItems[a].Name, RemoveItems[a].LanguageId, RemoveItems[b].Type,
                           RemoveItems[b].Name, RemoveItems[b].LanguageId);
  };
  std::sort(removals.begin(), removals.end(), removalLess);
  auto isRemoved = [&](const TWinResourcePointer& type, const TWinResourcePointer& name, std::uint16_t language) {
    auto it = std::lower_bound(removals.begin(), removals.end(), 0, [&](std::uint32_t a, int) {
      return ResourceKeyLess(RemoveItems[a].Type, RemoveItems[a].Name, RemoveItems[a].LanguageId, type, name,
                             language);
    });
    return it != removals.end() && !ResourceKeyLess(type, name, language, RemoveItems[*it].Type,
                                                    RemoveItems[*it].Name, RemoveItems[*it].LanguageId);
  };
  // The sources of the resources written, in place of the first
  // occurrences, so that the list below is made at its final size: a build
  // that replaces every resource in another language removes half of what
  // it looks at.
  std::size_t written = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t source = latest[i];
    if (source == kNoResourceIndex) continue;
    const bool removed = source < kept ? isRemoved(existing[source].type, existing[source].name,
                                                   existing[source].language)
                                       : isRemoved(AddItems[source - kept].Type, AddItems[source - kept].Name,
                                                   AddItems[source - kept].LanguageId);
    if (!removed) latest[written++] = source;
  }
  latest.resize(written);
  std::vector<std::uint32_t>().swap(removals);
  std::vector<PeResource> resources;
  resources.reserve(written);
  for (const std::uint32_t source : latest) {
    if (source < kept) {
      resources.push_back(existing[source]);
      continue;
    }
    const TWinResourceAddItem& a = AddItems[source - kept];
    PeResource r{a.Type, a.Name, a.LanguageId, 0, a.Bytes()};
    if (a.FileAt != PeResource::kNotInFile) {
      r.fileAt = a.FileAt;
      r.fileSize = a.FileSize;
    }
    resources.push_back(std::move(r));
  }
  std::vector<std::uint32_t>().swap(latest);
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
