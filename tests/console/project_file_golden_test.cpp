// A project holding every text, XML, Java and database target kind with its
// settings away from their defaults is written back exactly as it was
// written before (the expected file): the declared fields of each target
// keep their names, order, defaults and older forms, and no target writes
// a setting its field table does not declare.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include "exchange/program_classes.h"
#include "project/document/document.h"
#include "project/model/nodes.h"
#include "project/persistent_fields_support.h"
#include "project/targets/targets.h"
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
    // With their settings read, the targets and their nodes still write no
    // attribute their field tables do not declare.
    std::function<void(const TNode&)> check = [&](const TNode& node) {
      testing_tools::ExpectNoHandWrittenAttributes(node.ClassName(), node);
      for (int i = 0; i < node.GetNodeCount(); ++i) check(*node.GetChild(i));
    };
    for (int i = 0; i < document.GetTargetCount(); ++i) check(*document.GetTarget(i));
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
