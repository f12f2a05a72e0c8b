// The .NET probe against real assemblies made by Mono's C# compiler.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/process.h"
#include "targets/windows/pe_probes.h"
#include "tools/pe_fixture_builder.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

TEST(DotNetProbeTest, MonoAssembliesOfBothPlatformsAreAssemblies) {
  fs::path dir = testing_tools::SharedFixtureDir("dotnet");
  fs::path own;
  if (dir.empty()) {
    const char* env = std::getenv("GS_TEST_TMP");
    own = (env ? fs::path(env) : fs::temp_directory_path() / "gs-test-tmp") / "dotnet" / std::to_string(::getpid());
    std::string error;
    if (!testing_tools::BuildDotNetFixture(own, error)) {
      fs::remove_all(own);
      if (!testing_tools::HaveTool("mcs")) GTEST_SKIP() << error;
      FAIL() << error;
    }
    dir = own;
  }
  for (const char* platform : {"x86", "x64"}) {
    SCOPED_TRACE(platform);
    EXPECT_TRUE(IsDotNetAssembly(testing_tools::DotNetFixtureFile(dir, platform)));
  }
  if (!own.empty()) fs::remove_all(own);
}

}  // namespace
}  // namespace gs
