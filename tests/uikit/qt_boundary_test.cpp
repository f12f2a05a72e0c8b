// Where Qt may be: in the GUI libraries, each header of it included by name
// (a whole module's header costs seconds a unit), and in the platform's Qt
// module opened at run time; the console program links no Qt Widgets. (That
// every include stays within the declared library graph is the
// library_include_graph test.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/process.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

struct TInclude {
  std::string file;
  int line;
  bool angled;
  std::string header;
};

std::vector<TInclude> IncludesBelow(const fs::path& folder) {
  std::vector<TInclude> includes;
  static const std::regex pattern(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch m;
      if (std::regex_search(text, m, pattern))
        includes.push_back({fs::relative(entry.path(), GS_SOURCE_DIR).string(), line, m[1] == "<", m[2]});
    }
  }
  return includes;
}

bool IsQtHeader(const std::string& header) {
  return header.size() > 1 && header[0] == 'Q' && (std::isupper(static_cast<unsigned char>(header[1])) || header.rfind("Qt", 0) == 0);
}

// <QtWidgets>, <QtWidgets/QtWidgets>, <QtCore> ...: a whole module at once.
bool IsUmbrellaHeader(const std::string& header) {
  static const std::set<std::string> modules{"QtCore", "QtGui", "QtWidgets", "QtTest", "QtNetwork", "QtPrintSupport"};
  const std::string last = header.substr(header.rfind('/') + 1);
  return modules.count(last) > 0;
}

const fs::path kSource = fs::path(GS_SOURCE_DIR) / "src";

TEST(QtBoundaryTest, GuiUnitsIncludeNoWholeQtModule) {
  std::vector<std::string> wrong;
  for (const char* folder : {"uikit", "editor", "memvault", "setup"}) {
    if (!fs::is_directory(kSource / folder)) continue;
    for (const TInclude& i : IncludesBelow(kSource / folder))
      if (i.angled && IsUmbrellaHeader(i.header)) wrong.push_back(i.file + ":" + std::to_string(i.line) + " <" + i.header + ">");
  }
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST(QtBoundaryTest, TheModelsLibrariesIncludeNoQt) {
  const std::set<std::string> gui{"uikit", "editor", "memvault", "setup"};
  std::vector<std::string> wrong;
  for (const auto& entry : fs::directory_iterator(kSource)) {
    if (!entry.is_directory() || gui.count(entry.path().filename().string())) continue;
    for (const TInclude& i : IncludesBelow(entry.path())) {
      // The platform opens its Qt module at run time; only the module links Qt.
      if (i.file.find("platform/modules/") != std::string::npos) continue;
      if (i.angled && IsQtHeader(i.header)) wrong.push_back(i.file + ":" + std::to_string(i.line) + " <" + i.header + ">");
    }
  }
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST(QtBoundaryTest, TheConsoleProgramLinksNoQtWidgets) {
#ifndef GSBUILD_PATH
  GTEST_SKIP() << "gsbuild is not part of this build";
#else
  if (!fs::exists("/usr/bin/ldd") && !fs::exists("/bin/ldd")) GTEST_SKIP() << "ldd is not installed";
  const TProcessResult r = ExecuteProcess("ldd", {GSBUILD_PATH}, "", rpWait, true);
  ASSERT_TRUE(r.started);
  ASSERT_EQ(r.exitCode, 0) << r.standardError;
  EXPECT_NE(r.standardOutput.find("libc.so"), std::string::npos) << r.standardOutput;
  EXPECT_EQ(r.standardOutput.find("libQt6Widgets"), std::string::npos) << r.standardOutput;
#endif
}

}  // namespace
}  // namespace gs
