/*
 * Matches a file name to a kind of exchange file by its extension, over a fixed table whose row
 * index is the kind. The import and export searches share one routine and differ only in which
 * scope column they read. The first matching row wins, so the row order would decide between kinds
 * that share an extension.
 */
#include "tm/engine/import_items.h"

#include <filesystem>

#include "platform/unicode.h"
#include "platform/unicode_case.h"
#include "tm/engine/tm_common_strings.h"

namespace gs {

namespace {

// Rows are found by index, so their order has to agree with the kind numbers that callers use. A
// row with no extensions can be reached by index but never by file name.
const TImportItemData kItems[kImportItemCount] = {
    {&SImportGlossantProject, "gpr", kScopeProject, 0},
    {&SImportGlossantDictionary, "gsd", kScopeProject, 0},
    {&SImportText, "txt", kScopeProject, kScopeProject},
    {&SImportTmx, "tmx", kScopeProject | kScopeTm, kScopeProject | kScopeTm},
    {&SImportMsGlossary, "csv", kScopeProject | kScopeTm, 0},
    {&SImportFileTarget, "", kScopeProject, 0},
    {&SImportDatabaseField, "", kScopeProject | kScopeTm, 0},
    {&SImportXliff, "xlf", kScopeProject, 0},
    {&SImportBorlandRepository, "xml", kScopeTm, 0},
    {&SImportGlossantTmExchange, "gtm", 0, 0},
    {&SImportOracleBuilder, "", kScopeTm, kScopeTm},
    {&SImportTbx, "", 0, 0},
};

bool FindKind(const std::string& fileName, std::uint8_t filter, bool import, int& kind) {
  std::string ext = std::filesystem::path(fileName).extension().string();
  if (ext.empty()) return false;
  ext.erase(0, 1);
  const WideString e = Utf8ToWide(ext);
  for (int i = 0; i < kImportItemCount; ++i) {
    const TImportItemData& item = kItems[i];
    // With "a.csv" and no filter, an import search gives kind 4, while an export search skips that
    // row for its zero scope and finds nothing.
    const std::uint8_t scope = import ? item.ImportInto : item.ExportFrom;
    // A kind that neither imports nor exports anywhere is never the answer,
    // whatever the filter.
    if (scope == 0 || (filter != 0 && (scope & filter) == 0)) continue;
    std::string list = item.Extensions;
    std::size_t start = 0;
    while (start < list.size()) {
      std::size_t end = list.find(';', start);
      if (end == std::string::npos) end = list.size();
      if (CompareTextNoCase(Utf8ToWide(list.substr(start, end - start)), e) == 0) {
        kind = i;
        return true;
      }
      start = end + 1;
    }
  }
  return false;
}

}  // namespace

// A kind outside 0 to 11 gets row 0 instead of reading past the table.
const TImportItemData& ImportItemData(int kind) { return kItems[kind >= 0 && kind < kImportItemCount ? kind : 0]; }

bool FindExportItemKind(const std::string& fileName, std::uint8_t scopeFilter, int& kind) {
  return FindKind(fileName, scopeFilter, false, kind);
}

bool FindImportItemKind(const std::string& fileName, std::uint8_t scopeFilter, int& kind) {
  return FindKind(fileName, scopeFilter, true, kind);
}

int ImportItemKindOf(const std::string& fileName, int defaultKind, std::uint8_t scopeFilter) {
  int kind = defaultKind;
  return FindImportItemKind(fileName, scopeFilter, kind) ? kind : defaultKind;
}

}  // namespace gs
