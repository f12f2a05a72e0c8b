// The options tests' frame: a folder, configuration folder and registry of
// each test's own, and helpers that write a file and build one the way the
// options writer does.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "project/options/options.h"
#include "project/options/options_symbian.h"
#include "platform/registry_store.h"
#include "tools/test_files.h"

namespace gs::options_testing {

namespace fs = std::filesystem;

inline void WriteAll(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Lines joined with CR LF behind a byte order mark and the declaration, the
// form the options writer produces.
inline std::string XmlFile(std::initializer_list<std::string> lines) {
  std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Every test runs in its own folder, with its own configuration folder and
// an empty registry, so nothing of the machine's own setup leaks in.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_tools::MakeUniqueTestDir("options-");
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    unsetenv("EPOCROOT");
    SetDefaultRegistryStore(&registry);
    SymbianEnvironment().Roots = {(dir / "none").string()};
  }
  void TearDown() override {
    SetDefaultRegistryStore(nullptr);
    SymbianEnvironment() = TSymbianEnvironment();
    unsetenv("EPOCROOT");
    fs::remove_all(dir);
  }
  std::string Written(TOptions& options, const std::string& name = "out.gso") {
    options.FileName = (dir / name).string();
    EXPECT_TRUE(options.Save());
    return testing_tools::ReadFileBytes(dir / name);
  }

  fs::path dir;
  TMemoryRegistryStore registry;
};

}  // namespace gs::options_testing
