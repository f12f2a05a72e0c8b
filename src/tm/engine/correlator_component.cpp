/*
 * Finds a memory's correlator through entries under HKEY_CLASSES_ROOT: the program id leads to a
 * class id, and the class id to a server name, which is compared with the one name built in here.
 * Registering writes the same chain that creation reads back, and unregistering deletes it from
 * both ends. Installing wraps registering with a marker under HKEY_CURRENT_USER.
 */
#include "tm/engine/correlator_component.h"

#include <functional>
#include <string>

#include "foundation/tm_types.h"
#include "platform/format.h"
#include "platform/registry_store.h"
#include "platform/unicode.h"
#include "tm/engine/tm_engine_strings.h"

namespace gs {

namespace {

constexpr const char* kClassId = "{6B2E3A41-7C1D-4F0A-9E55-2C8B7D14A903}";
// The in-process servers this program carries, by the name the class id's
// InprocServer32 key gives.
constexpr const char* kEditDistanceServer = "glossant.editdistance";
// Where the set-up notes that it registered the component.
constexpr const char* kSetupKey = "\\Software\\Glossant\\Glossant\\6.2\\Components";
constexpr const char* kSetupValue = "TmCorrelator";

std::string ReadDefault(TRegistryStore& store, const std::string& key) {
  TRegistry registry(store);
  registry.SetRootKey(HKEY_CLASSES_ROOT);
  if (!registry.OpenKeyReadOnly(key)) return std::string();
  return registry.ReadString("");
}

void WriteDefault(TRegistryStore& store, const std::string& key, const std::string& value) {
  TRegistry registry(store);
  registry.SetRootKey(HKEY_CLASSES_ROOT);
  if (registry.OpenKey(key, true)) registry.WriteString("", value);
}

}  // namespace

std::shared_ptr<TTmCorrelator> CreateTranslationCorrelator(TRegistryStore& store) {
  {
    // Just a missing program id key selects the built-in measure. Once the key is there, a broken
    // chain behind it ends in the exception below, not in a quiet fallback.
    TRegistry registry(store);
    registry.SetRootKey(HKEY_CLASSES_ROOT);
    if (!registry.KeyExists(std::string("\\") + kCorrelatorProgId)) return std::make_shared<TTmCorrelator>();
  }
  const std::string classId = ReadDefault(store, std::string("\\") + kCorrelatorProgId + "\\CLSID");
  // Without a class id there is no path to look up, so the server name stays empty and fails the
  // comparison.
  const std::string server =
      classId.empty() ? std::string() : ReadDefault(store, "\\CLSID\\" + classId + "\\InprocServer32");
  if (server == kEditDistanceServer)
    return std::make_shared<TTmCorrelator>(std::make_shared<TTmEditDistanceCorrelator>());
  throw TmException(Format(STmCorrelatorNotCreated, {Utf8ToWide(kCorrelatorProgId), Utf8ToWide(server)}));
}

void RegisterCorrelatorComponent(TRegistryStore& store) {
  WriteDefault(store, std::string("\\") + kCorrelatorProgId, "Translation memory correlator");
  WriteDefault(store, std::string("\\") + kCorrelatorProgId + "\\CLSID", kClassId);
  WriteDefault(store, std::string("\\CLSID\\") + kClassId, "Translation memory correlator");
  WriteDefault(store, std::string("\\CLSID\\") + kClassId + "\\InprocServer32", kEditDistanceServer);
  WriteDefault(store, std::string("\\CLSID\\") + kClassId + "\\ProgID", kCorrelatorProgId);
}

void UnregisterCorrelatorComponent(TRegistryStore& store) {
  TRegistry registry(store);
  registry.SetRootKey(HKEY_CLASSES_ROOT);
  registry.DeleteKey(std::string("\\") + kCorrelatorProgId);
  registry.DeleteKey(std::string("\\CLSID\\") + kClassId);
}

bool InstallCorrelatorComponent(TRegistryStore& store) {
  TRegistry setup(store);
  setup.SetRootKey(HKEY_CURRENT_USER);
  // The marker counts by being there, whatever number it holds. UnregisterCorrelatorComponent
  // leaves it alone, which is why a later call here does not bring the component back.
  if (setup.OpenKeyReadOnly(kSetupKey) && setup.ValueExists(kSetupValue)) return false;
  RegisterCorrelatorComponent(store);
  // Written last: if registering throws, no marker stays behind and the next call tries again.
  if (setup.OpenKey(kSetupKey, true)) setup.WriteInteger(kSetupValue, 1);
  return true;
}

}  // namespace gs
