/*
 * Copies embedded resources out to files or into bitmap objects, tests whether a module or a file
 * holds one, and prunes registry keys. Lookups go through Find, where a null result means absent;
 * callers here turn that into an exception, false or a null pointer. The two yes/no tests also
 * swallow exceptions, so their false can mean that the lookup itself failed.
 */
#include "foundation/program_resources.h"

#include <filesystem>

#include "foundation/file_strings.h"
#include "foundation/file_utils.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace gs {
namespace fs = std::filesystem;

void SaveResourceToFile(const TResourceModule& module, const std::string& name, const std::string& type,
                        const std::string& fileName) {
  const std::string* bytes = module.Find(type, name, 0);
  if (!bytes) throw Exception(SResourceNotFound, {type, name});
  const std::string folder = PathFolder(fileName);
  // A bare file name has no folder part, so there is nothing to create.
  if (!folder.empty()) ForceDirectoryPath(folder);
  WriteFileAtomic(fileName, *bytes);
}

bool FileHasResource(const std::string& fileName, const std::string& type, const std::string& name, int language) {
  if (FileNameHasWildcards(fileName)) return false;
  std::error_code ec;
  if (!fs::is_regular_file(fileName, ec)) return false;
  try {
    auto module = LoadResourceFile(fileName);
    return module && module->Find(type, name, language) != nullptr;
  } catch (...) {
    return false;
  }
}

bool ModuleHasResource(const TResourceModule& module, const std::string& type, const std::string& name,
                       int language) {
  try {
    return module.Find(type, name, language) != nullptr;
  } catch (...) {
    return false;
  }
}

std::unique_ptr<TResourceBitmap> LoadResourceBitmap(const std::string& name) {
  const std::string* bytes = ProgramModule().Find("BITMAP", name, 0);
  if (!bytes) return nullptr;
  auto bitmap = std::make_unique<TResourceBitmap>();
  bitmap->name = name;
  bitmap->data = *bytes;
  return bitmap;
}

int RegistryValueCount(const TRegistry& registry) { return static_cast<int>(registry.GetValueNames().size()); }

// Works from the leaf upwards. For "A\B\C" it opens \A\B and deletes C; if B is then left without
// subkeys and values, it opens \A and deletes B, and so on.
void DeleteRegistryKeyPath(TRegistry& registry, const std::string& keyPath) {
  registry.CloseKey();
  std::string path = keyPath;
  while (!path.empty()) {
    const std::size_t cut = path.rfind('\\');
    const std::string component = cut == std::string::npos ? path : path.substr(cut + 1);
    const std::string parent = cut == std::string::npos ? "" : path.substr(0, cut);
    if (!registry.OpenKey("\\" + parent, false)) break;
    if (!registry.DeleteKey(component)) break;
    // The open key is the parent here, so one remaining subkey or value ends the climb and keeps
    // it.
    if (registry.HasSubKeys() || RegistryValueCount(registry) > 0) break;
    registry.CloseKey();
    path = parent;
    while (!path.empty() && path.back() == '\\') path.pop_back();
  }
  registry.CloseKey();
}

}  // namespace gs
