// Setup programs for the tests: a stand-in program file carrying the
// payload the exchange step appends (INFO, PACKAGE, APPLICATION, UNINSTALL
// and any other component), each archive built by the ZIP unit.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/appended_resources.h"
#include "foundation/zip_archive.h"
#include "setup/installer.h"

namespace gs::testing_tools {

using TFiles = std::vector<std::pair<std::string, std::string>>;

inline std::string Zip(const TFiles& files) {
  std::vector<TZipInput> inputs;
  for (const auto& [name, bytes] : files) inputs.push_back({name, bytes, 1700000000, {}});
  return BuildZipArchive(inputs, std::string());
}

inline const std::string& FakeProgram() {
  static const std::string bytes = std::string("\x7f" "ELF", 4) + std::string(64, '\x02');
  return bytes;
}

inline std::string PackageInfo(const std::string& name) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<info packagename=\"" + name +
         "\" description=\"German texts\" author=\"Ann\" created=\"20261217101112123\"/>\r\n";
}

// A translator package's setup: the project, a file in a subfolder, an
// archive inside the package, a program and the uninstaller.
inline std::string TranslatorPackageSetup() {
  return AppendResources(
      FakeProgram(),
      {{kSetupResourceType, kInfoResource, PackageInfo("German")},
       {kSetupResourceType, kPackageResource,
        Zip({{"P.gpr", "<document/>"}, {"res/strings.ini", "[Main]\r\nA=1\r\n"}, {"extra.zip", Zip({{"inner.txt", "inside"}})}})},
       {kSetupResourceType, kApplicationResource, Zip({{"glossant", FakeProgram()}, {"Readme.htm", "<html/>"}})},
       {kSetupResourceType, kUninstallResource, Zip({{kUninstallProgram, FakeProgram()}})}});
}

inline TAppendedResources Resources(const std::string& bytes) {
  // The bytes must outlive the resources read from them.
  static std::vector<std::string> kept;
  kept.push_back(bytes);
  return TAppendedResources::ReadFromBytes(
      {reinterpret_cast<const std::uint8_t*>(kept.back().data()), kept.back().size()}, "gssetup");
}

}  // namespace gs::testing_tools
