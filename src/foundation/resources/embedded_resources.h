// The program's own resources (bitmaps, report style sheets, the resource-DLL
// template...), compiled into the program at build time, and the small module
// interface through which they and the resources of other files are found.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>

namespace gs {

// A set of resources addressed by type, name and language, as the resources
// of a Windows module are. Type and name compare without regard to case;
// language 0 is the neutral language, which a lookup in any language falls
// back to.
class TResourceModule {
 public:
  virtual ~TResourceModule();
  // The bytes of a resource, or nullptr.
  virtual const std::string* Find(std::string_view type, std::string_view name, int language) const = 0;
};

// A module held in memory (the program's own; tests make their own).
class TMemoryResourceModule : public TResourceModule {
 public:
  void Add(std::string_view type, std::string_view name, int language, std::string bytes);
  const std::string* Find(std::string_view type, std::string_view name, int language) const override;

 private:
  mutable std::mutex mutex_;
  std::map<std::tuple<std::string, std::string, int>, std::string> items_;
};

// The program module: every resource the build embedded (from
// src/foundation/resources/data/<TYPE>/<NAME>.<ext>).
TResourceModule& ProgramModule();

// Loads another file's resources as data (a PE file, say) through the loader
// set here; with no loader set no file has resources. The loader returns
// nullptr for a file it cannot read.
using TResourceFileLoader = std::function<std::unique_ptr<TResourceModule>(const std::string& fileName)>;
void SetResourceFileLoader(TResourceFileLoader loader);
std::unique_ptr<TResourceModule> LoadResourceFile(const std::string& fileName);

}  // namespace gs
