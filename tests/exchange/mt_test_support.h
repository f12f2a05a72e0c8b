// A private library folder for the tests of the machine translators and the
// service plug-ins: the stand-in libraries built for the tests are copied in
// under the names the program looks for, and the program's library folder
// points there while a test runs.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "exchange/mt_library.h"
#include "platform/exception.h"
#include "platform/unicode.h"
#include "tools/test_files.h"

namespace gs::testing {

inline std::string StandinPath(const std::string& name) { return std::string(GS_MT_STANDIN_DIR) + "/" + name + ".so"; }

// The message of the exception the call raises, "(no exception)" when none.
inline std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Exception& e) {
    return WideToUtf8(e.Message());
  }
  return "(no exception)";
}

class TTestLibraryFolder {
 public:
  TTestLibraryFolder() : folder_(std::filesystem::absolute(testing_tools::MakeUniqueTestDir("gs_mt_lib_"))) {
    ::chmod(folder_.c_str(), 0755);
    SetProgramLibraryFolder(folder_.string());
  }
  ~TTestLibraryFolder() {
    SetProgramLibraryFolder(std::string());
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  TTestLibraryFolder(const TTestLibraryFolder&) = delete;
  TTestLibraryFolder& operator=(const TTestLibraryFolder&) = delete;

  const std::filesystem::path& Path() const { return folder_; }
  // Copies a stand-in into the folder under a name; returns its path.
  std::string Install(const std::string& standin, const std::string& name, mode_t mode = 0755) const {
    const std::filesystem::path target = folder_ / name;
    std::filesystem::copy_file(StandinPath(standin), target, std::filesystem::copy_options::overwrite_existing);
    ::chmod(target.c_str(), mode);
    return target.string();
  }

 private:
  std::filesystem::path folder_;
};

class LibraryFolderTest : public ::testing::Test {
 protected:
  std::string Install(const std::string& standin, const std::string& name, mode_t mode = 0755) {
    return libraries.Install(standin, name, mode);
  }

  TTestLibraryFolder libraries;
  const std::filesystem::path& folder = libraries.Path();
};

}  // namespace gs::testing
