// A project holding every text, XML, Java and database target kind with its
// settings away from their defaults is written back exactly as it was
// written before (the expected file): the declared fields of each target
// keep their names, order, defaults and older forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "exchange/program_classes.h"
#include "project/document/document.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

TEST(ProjectFileGolden, EveryTargetSettingIsWrittenBackAsBefore) {
  RegisterProgramClasses();
  const fs::path dir = testing_tools::MakeUniqueTestDir("project-golden");
  ::setenv("XDG_CONFIG_HOME", (dir / ".config").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (dir / ".state").c_str(), 1);
  const fs::path fixtures = fs::path(GS_FIXTURES_DIR) / "projects";
  fs::copy_file(fixtures / "every_target_setting.gpr", dir / "P.gpr");
  {
    TDocument document;
    document.LoadFromFile((dir / "P.gpr").string());
    ASSERT_TRUE(document.SaveToFile((dir / "Saved.gpr").string()));
  }
  // The document's own save date is the time of the save.
  const std::string saved =
      std::regex_replace(testing_tools::ReadFileBytes(dir / "Saved.gpr"), std::regex(" date=\"2[0-9]{13}\""), "");
  const std::string expected = testing_tools::ReadFileBytes(fixtures / "every_target_setting.expected.gpr");
  EXPECT_EQ(saved, expected);
  std::error_code ec;
  if (!::testing::Test::HasFailure()) fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace gs
