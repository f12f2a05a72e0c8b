/*
 * Collects named file types and joins them into one filter string for a file dialog. Add stores
 * each type as an item and merges its extensions into a second list shared by the types; GetFilter
 * then writes the combined entry from that merged list and the single entries from the items.
 * Splitting at ';' is common to both paths, so a type's own masks and the combined masks treat
 * empty parts alike.
 */
#include "uikit/filter_formatter.h"

#include <algorithm>

#include "platform/format.h"
#include "platform/unicode_case.h"
#include "uikit/uikit_strings.h"

namespace gs {

namespace {
// Empty parts are dropped. For "txt;;csv" the ends found are 3, 4 and 8, and the second part, of
// length 0, is skipped; start then becomes 9, past the size, which ends the loop.
std::vector<WideString> SplitExtensions(const WideString& extensions) {
  std::vector<WideString> parts;
  std::size_t start = 0;
  while (start <= extensions.size()) {
    const std::size_t end = std::min(extensions.find(u';', start), extensions.size());
    if (end > start) parts.push_back(extensions.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}
}  // namespace

WideString ExtensionsToMasks(const WideString& extensions) {
  WideString masks;
  for (const WideString& extension : SplitExtensions(extensions)) {
    if (!masks.empty()) masks += u';';
    masks += u"*." + extension;
  }
  return masks;
}

TGsFilterFormater::TGsFilterFormater(WideString caption) : Caption(std::move(caption)) {}
TGsFilterFormater::~TGsFilterFormater() { Clear(); }

// After "txt;csv", adding a new name with "CSV;dat" records only dat in the merged list, while the
// item keeps "CSV;dat" as given. For a name already present, the extensions passed are ignored.
void TGsFilterFormater::Add(const WideString& name, const WideString& extensions, int tag) {
  if (TGsFilterItem* item = FindItem(name)) {
    if (item->tag == 0) item->tag = tag;
    return;
  }
  for (const WideString& extension : SplitExtensions(extensions)) {
    const bool known = std::any_of(extensions_.begin(), extensions_.end(),
                                   [&](const WideString& e) { return CompareTextNoCase(e, extension) == 0; });
    if (!known) extensions_.push_back(extension);
  }
  auto item = std::make_unique<TGsFilterItem>();
  item->name = name;
  item->extensions = extensions;
  item->tag = tag;
  items_.push_back(std::move(item));
}

TGsFilterItem* TGsFilterFormater::FindItem(const WideString& name) const {
  for (const auto& item : items_)
    if (item->name == name) return item.get();
  return nullptr;
}

TGsFilterItem* TGsFilterFormater::GetItem(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

// Names that differ only in case keep the order they were added in. The merged extensions are not
// reordered, so the combined entry stays the same.
void TGsFilterFormater::Sort() {
  std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
    return CompareTextNoCase(a->name, b->name) < 0;
  });
}

void TGsFilterFormater::Clear() {
  extensions_.clear();
  items_.clear();
}

WideString TGsFilterFormater::GetAllMasks() const {
  WideString masks;
  for (const WideString& extension : extensions_) {
    if (!masks.empty()) masks += u';';
    masks += u"*." + extension;
  }
  return masks;
}

WideString TGsFilterFormater::FormatFilter(const WideString& name, const WideString& masks, bool allFiles) {
  // Must come before the look at the first character; it also makes a type without extensions add
  // nothing to the filter.
  if (masks.empty()) return WideString();
  const WideString shown = masks[0] == u'*' ? masks : u"*." + masks;
  WideString filter = Format(SFilterEntry, {name, shown});
  if (allFiles) filter += LoadResString(SAllFilesFilter);
  return filter;
}

WideString TGsFilterFormater::GetFilter() const {
  WideString filter;
  if (AllSupportedEntry) {
    const WideString all = GetAllMasks();
    filter += Caption + u" (" + all + u")|" + all + u"|";
  }
  for (const auto& item : items_) filter += FormatFilter(item->name, ExtensionsToMasks(item->extensions), false);
  if (AllFilesEntry) filter += LoadResString(SAllFilesFilter);
  return filter;
}

}  // namespace gs
