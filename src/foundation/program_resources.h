// The program's resources (saving them, asking for them, its bitmaps) and two
// helpers over the registry store.
#pragma once

#include <memory>
#include <string>

#include "foundation/resources/embedded_resources.h"
#include "platform/registry_store.h"

namespace gs {

// Writes a resource's bytes to FileName, creating its folder; raises
// "%s.%s resource was not found" (type, name) when the module lacks it.
void SaveResourceToFile(const TResourceModule& module, const std::string& name, const std::string& type,
                        const std::string& fileName);
bool FileHasResource(const std::string& fileName, const std::string& type, const std::string& name, int language);
bool ModuleHasResource(const TResourceModule& module, const std::string& type, const std::string& name,
                       int language);
// A bitmap resource of the program: its image bytes, to be drawn transparent
// with the colour chosen automatically (the canvas decodes it); nullptr when
// the program has no such bitmap.
struct TResourceBitmap {
  std::string name;
  std::string data;
  bool transparent = true;
};
std::unique_ptr<TResourceBitmap> LoadResourceBitmap(const std::string& name);
int RegistryValueCount(const TRegistry& registry);
// Closes the open key, deletes KeyPath and then every ancestor it leaves empty.
void DeleteRegistryKeyPath(TRegistry& registry, const std::string& keyPath);

}  // namespace gs
