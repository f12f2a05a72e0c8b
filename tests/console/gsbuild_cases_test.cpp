// Runs the built gsbuild as a process over every case folder under
// tests/console/cases/. A case folder holds:
//   args       one argument a line ("{work}" stands for the working folder)
//   stdout     the expected standard output ("{work}" likewise)
//   stderr     optional: the expected standard error ("{work}" likewise);
//              without it standard error must stay empty
//   exit       the expected exit code
//   inputs/    optional: copied into the working folder before the run; each
//              input that expected/ does not name must be byte-identical
//              afterwards (a failing run leaves the project as it was)
//   expected/  optional: files the working folder must hold afterwards, byte for byte
//   absent     optional: files (one a line) the run must not have made
//   before     optional: gsbuild runs that prepare the folder, one a line,
//              arguments separated by blanks; each must succeed
// Texts that change from run to run are compared as placeholders: the task's
// "Date: …" line as "Date: {date}", its "Elapsed time: …" line as
// "Elapsed time: {elapsed}" and a project file's date="…" as date="{date}".
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

const fs::path kCasesDir = fs::path(GS_SOURCE_DIR) / "tests" / "console" / "cases";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string WithPlaceholders(const std::string& text) {
  static const std::regex date(R"(Date: [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]+)");
  static const std::regex elapsed(R"(Elapsed time: [^\n]*)");
  static const std::regex fileDate(R"( date="[^"]*")");
  std::string out = std::regex_replace(text, date, "Date: {date}");
  out = std::regex_replace(out, elapsed, "Elapsed time: {elapsed}");
  return std::regex_replace(out, fileDate, " date=\"{date}\"");
}

std::string GsbuildPath() {
#ifdef GSBUILD_PATH
  if (fs::exists(GSBUILD_PATH)) return GSBUILD_PATH;
#endif
  // Built into the same folder as this test.
  std::error_code ec;
  return (fs::read_symlink("/proc/self/exe", ec).parent_path() / "gsbuild").string();
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kCasesDir, ec))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class GsbuildCase : public ::testing::TestWithParam<std::string> {};

TEST_P(GsbuildCase, Runs) {
  const fs::path caseDir = kCasesDir / GetParam();
  const std::string exe = GsbuildPath();
  ASSERT_TRUE(fs::exists(exe)) << "gsbuild was not built: " << exe;

  const fs::path root = testing_tools::MakeUniqueTestDir("gsbuild-case-");
  const fs::path work = root / "work";
  fs::create_directories(work);
  if (fs::is_directory(caseDir / "inputs"))
    fs::copy(caseDir / "inputs", work, fs::copy_options::recursive);
  // The child reads no options and writes no state of the user running the tests.
  ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);

  if (fs::exists(caseDir / "before")) {
    std::istringstream in(ReadAll(caseDir / "before"));
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      std::vector<std::string> words;
      std::istringstream split(ReplaceAll(line, "{work}", work.string()));
      for (std::string word; split >> word;) words.push_back(word);
      const TProcessResult prepared = ExecuteProcess(exe, words, work.string(), rpWait, true);
      ASSERT_EQ(0, prepared.exitCode) << line << "\n" << prepared.standardOutput << prepared.standardError;
    }
  }
  std::vector<std::string> args;
  {
    std::istringstream in(ReadAll(caseDir / "args"));
    for (std::string line; std::getline(in, line);) args.push_back(ReplaceAll(line, "{work}", work.string()));
  }
  const TProcessResult result = ExecuteProcess(exe, args, work.string(), rpWait, true);
  ASSERT_TRUE(result.started) << "errno " << result.startError;

  EXPECT_EQ(ReplaceAll(ReadAll(caseDir / "stdout"), "{work}", work.string()), WithPlaceholders(result.standardOutput));
  const std::string expectedError =
      fs::exists(caseDir / "stderr") ? ReplaceAll(ReadAll(caseDir / "stderr"), "{work}", work.string()) : "";
  EXPECT_EQ(expectedError, WithPlaceholders(result.standardError));
  EXPECT_EQ(std::stoi(ReadAll(caseDir / "exit")), result.exitCode);

  if (fs::is_directory(caseDir / "inputs")) {
    for (const auto& entry : fs::recursive_directory_iterator(caseDir / "inputs")) {
      if (!entry.is_regular_file()) continue;
      const fs::path relative = fs::relative(entry.path(), caseDir / "inputs");
      if (fs::exists(caseDir / "expected" / relative)) continue;
      SCOPED_TRACE("input " + relative.string());
      EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(work / relative)) << "the run changed it";
    }
  }
  if (fs::exists(caseDir / "absent")) {
    std::istringstream in(ReadAll(caseDir / "absent"));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) {
        EXPECT_FALSE(fs::exists(work / line)) << line;
      }
    }
  }
  if (fs::is_directory(caseDir / "expected")) {
    for (const auto& entry : fs::recursive_directory_iterator(caseDir / "expected")) {
      if (!entry.is_regular_file()) continue;
      const fs::path relative = fs::relative(entry.path(), caseDir / "expected");
      SCOPED_TRACE(relative.string());
      ASSERT_TRUE(fs::exists(work / relative));
      EXPECT_EQ(ReadAll(entry.path()), WithPlaceholders(ReadAll(work / relative)));
    }
  }
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, GsbuildCase, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace gs
