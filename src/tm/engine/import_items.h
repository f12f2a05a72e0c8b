// The kinds of files exchanged with projects and translation memories: each
// kind's caption, extensions and whether it imports into or exports from a
// project or a memory, and the kind of a file name.
#pragma once

#include <cstdint>
#include <string>

#include "platform/resource_string.h"

namespace gs {

enum TImportScope : std::uint8_t { isProject = 0, isTranslationMemory = 1 };
// Sets over TImportScope as bits.
constexpr std::uint8_t kScopeProject = 1 << isProject;
constexpr std::uint8_t kScopeTm = 1 << isTranslationMemory;

struct TImportItemData {
  const ResourceString* Caption;
  const char* Extensions;  // without dots, separated by ';'
  std::uint8_t ImportInto;
  std::uint8_t ExportFrom;
};

constexpr int kImportItemCount = 12;
const TImportItemData& ImportItemData(int kind);

// The first kind (in table order) taking part under the filter (an empty
// filter takes every kind with some scope for the direction) whose extensions hold the file name's, ignoring case.
bool FindExportItemKind(const std::string& fileName, std::uint8_t scopeFilter, int& kind);
bool FindImportItemKind(const std::string& fileName, std::uint8_t scopeFilter, int& kind);
int ImportItemKindOf(const std::string& fileName, int defaultKind, std::uint8_t scopeFilter);

}  // namespace gs
