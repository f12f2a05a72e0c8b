/*
 * Keeps byte resources in a locked map and gives the program one such module, filled from the
 * build-time table on first use. Lookup and insertion upper-case type and name in the same way,
 * which is what makes them meet on one key. Resources of other files come from a replaceable
 * loader function guarded by its own mutex.
 */
#include "foundation/resources/embedded_resources.h"

#include <cctype>
#include <mutex>

#include "platform/ascii_text.h"

namespace gs {
namespace {


struct EmbeddedResource {
  const char* type;
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

// The build generates this table from the files under resources/data/ when
// it is set up to; without it the program module starts empty.
#if __has_include("gs_program_resources.inc")
#include "gs_program_resources.inc"
#else
// An array cannot be empty, so one entry with a null type takes its place; ProgramModule skips it.
const EmbeddedResource kEmbeddedResources[] = {{nullptr, nullptr, nullptr, 0}};
#endif

std::mutex& LoaderMutex() {
  static std::mutex m;
  return m;
}
TResourceFileLoader& Loader() {
  static TResourceFileLoader loader;
  return loader;
}

}  // namespace

TResourceModule::~TResourceModule() = default;

void TMemoryResourceModule::Add(std::string_view type, std::string_view name, int language, std::string bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  items_[{AsciiUpperCase(type), AsciiUpperCase(name), language}] = std::move(bytes);
}

// The result points into the map and outlives the lock. Adding other keys does not move it, but
// Add with the same key overwrites the string behind it.
const std::string* TMemoryResourceModule::Find(std::string_view type, std::string_view name, int language) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = items_.find({AsciiUpperCase(type), AsciiUpperCase(name), language});
  if (it == items_.end() && language != 0) it = items_.find({AsciiUpperCase(type), AsciiUpperCase(name), 0});
  return it == items_.end() ? nullptr : &it->second;
}

TResourceModule& ProgramModule() {
  // Built on the first call and never deleted, so it can still be used while other static objects
  // are destroyed.
  static TMemoryResourceModule* module = [] {
    auto* m = new TMemoryResourceModule;
    for (const auto& r : kEmbeddedResources)
      if (r.type) m->Add(r.type, r.name, 0, std::string(reinterpret_cast<const char*>(r.data), r.size));
    return m;
  }();
  return *module;
}

void SetResourceFileLoader(TResourceFileLoader loader) {
  std::lock_guard<std::mutex> lock(LoaderMutex());
  Loader() = std::move(loader);
}

std::unique_ptr<TResourceModule> LoadResourceFile(const std::string& fileName) {
  TResourceFileLoader loader;
  {
    // The loader is copied under the lock and called outside it, so a loader may itself call
    // SetResourceFileLoader without deadlock.
    std::lock_guard<std::mutex> lock(LoaderMutex());
    loader = Loader();
  }
  return loader ? loader(fileName) : nullptr;
}

}  // namespace gs
