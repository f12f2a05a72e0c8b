// The .NET probe against real assemblies made by Mono's C# compiler.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/process.h"
#include "targets/windows/resources/pe_probes.h"
#include "tools/pe_fixture_builder.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

TEST(DotNetProbeTest, MonoAssembliesOfBothPlatformsAreAssemblies) {
  fs::path dir = testing_tools::SharedFixtureDir("dotnet");
  if (dir.empty()) {
    // Removed with the process's other work folders.
    dir = testing_tools::TestWorkDir("dotnet");
    std::string error;
    if (!testing_tools::BuildDotNetFixture(dir, error)) {
      if (!testing_tools::HaveTool("mcs")) GTEST_SKIP() << error;
      FAIL() << error;
    }
  }
  for (const char* platform : {"x86", "x64"}) {
    SCOPED_TRACE(platform);
    EXPECT_TRUE(IsDotNetAssembly(testing_tools::DotNetFixtureFile(dir, platform)));
  }
}

}  // namespace
}  // namespace gs
