// Small file helpers shared by the tests: where they may write, reading a
// file whole, finding a tool of the system, and the independent XML checker.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/process.h"

namespace gs::testing_tools {

// The folder tests write below: GS_TEST_TMP (set by ctest) or the system's.
inline std::filesystem::path TestTempRoot() {
  const char* env = std::getenv("GS_TEST_TMP");
  return env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / "gs-test-tmp";
}

// The unique folders a test process made; they are removed when the
// process that made them ends (not when a forked child of it does).
class TMadeTestDirs {
 public:
  ~TMadeTestDirs() {
    if (::getpid() != owner_) return;
    std::error_code ignored;
    for (const std::filesystem::path& dir : dirs_) std::filesystem::remove_all(dir, ignored);
  }
  void Add(const std::filesystem::path& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    dirs_.push_back(dir);
  }

 private:
  const pid_t owner_ = ::getpid();
  std::mutex mutex_;
  std::vector<std::filesystem::path> dirs_;
};

inline TMadeTestDirs& MadeTestDirs() {
  static TMadeTestDirs dirs;
  return dirs;
}

// A folder of this test process for one family of tests, made on demand and
// removed when the process ends.
inline std::filesystem::path TestWorkDir(std::string_view family) {
  std::filesystem::path dir = TestTempRoot() / (std::string(family) + "-" + std::to_string(::getpid()));
  std::error_code exists;
  if (!std::filesystem::is_directory(dir, exists)) {
    std::filesystem::create_directories(dir);
    MadeTestDirs().Add(dir);
  }
  return dir;
}

// A new empty folder with a unique name below the test root, removed when
// the test process ends.
inline std::filesystem::path MakeUniqueTestDir(std::string_view prefix) {
  std::filesystem::create_directories(TestTempRoot());
  std::string pattern = (TestTempRoot() / (std::string(prefix) + "XXXXXX")).string();
  std::filesystem::path dir(::mkdtemp(pattern.data()));
  MadeTestDirs().Add(dir);
  return dir;
}

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the file's content with the bytes as they are.
inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A tool run to its end in a folder, its exit code and output streams kept.
inline TProcessResult RunTool(const std::string& tool, const std::vector<std::string>& args,
                              const std::string& dir = {}) {
  return ExecuteProcess(tool, args, dir, rpWait, true);
}

// True when xmllint (installed by scripts/setup) finds the file well-formed.
inline bool XmlLintAccepts(const std::string& file) {
  TProcessResult r = ExecuteProcess("xmllint", {"--noout", "--nonet", file}, "", rpWait, true);
  return r.started && r.exitCode == 0;
}

// A program of the system: its path, or empty when it is not installed. The
// search path is looked through first, then Qt's tool folder, which lies
// outside it.
inline std::string FindTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  folders += ":/usr/lib/qt6/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    const std::size_t colon = std::min(folders.find(':', start), folders.size());
    const std::string dir = folders.substr(start, colon - start);
    start = colon + 1;
    if (dir.empty()) continue;
    const std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace gs::testing_tools
