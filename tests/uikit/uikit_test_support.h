// What several toolkit tests share: a program file of their own in a
// temporary folder, with the German resource-string file of the fixtures
// beside it under any name and version.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/resource_string.h"
#include "tools/test_files.h"
#include "uikit/html_help.h"
#include "uikit/ui_language.h"

namespace gs::uikit_testing {

inline std::filesystem::path GermanFixture() { return std::filesystem::path(GS_FIXTURES_DIR) / "uikit" / "uikit_de.xml"; }

// A program "glossant" in a folder of its own while the test runs; the
// language goes back to the built-in texts after it.
class TProgramFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing_tools::MakeUniqueTestDir("uikit-program");
    program_ = (folder_ / "glossant").string();
    testing_tools::WriteFileBytes(program_, "program");
    SetUiProgramFile(program_);
    ResetUiLanguageState();
    UpdateHelpFileName();
  }
  void TearDown() override {
    SetUiLanguage(0, false);
    ResetUiLanguageState();
    SetUiProgramFile(std::string());
    SetProgramResourceVersion(savedVersion_);
    UpdateHelpFileName();
  }

  // The German texts as the program's file with that extension, of the
  // program's version unless another is given.
  std::string WriteGerman(const std::string& extension, std::optional<TModuleVersion> version = std::nullopt,
                          const std::filesystem::path& folder = {}) {
    TResourceStringFile file;
    file.LoadFromFile(GermanFixture().string());
    file.Version = version ? version : ProgramResourceVersion();
    const std::filesystem::path target = (folder.empty() ? folder_ : folder) / ("glossant." + extension);
    std::filesystem::create_directories(target.parent_path());
    file.SaveToFile(target.string());
    return target.string();
  }

  std::filesystem::path folder_;
  std::string program_;
  std::optional<TModuleVersion> savedVersion_ = ProgramResourceVersion();
};

}  // namespace gs::uikit_testing
