#include "platform/resource_string.h"

#include <mutex>

namespace gs {
namespace {

std::mutex& OverrideMutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, WideString>& Overrides() {
  static std::map<std::string, WideString> table;
  return table;
}

}  // namespace

WideString LoadResString(const ResourceString& rs) {
  std::lock_guard<std::mutex> lock(OverrideMutex());
  auto& table = Overrides();
  if (!table.empty()) {
    auto it = table.find(rs.id);
    if (it != table.end()) return it->second;
  }
  return rs.text;
}

void SetResourceStringOverrides(std::map<std::string, WideString> overrides) {
  std::lock_guard<std::mutex> lock(OverrideMutex());
  Overrides() = std::move(overrides);
}

}  // namespace gs
