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
  if (!testing_tools::HaveTool("mcs")) GTEST_SKIP() << "mcs is not installed (mono-mcs)";
  const char* env = std::getenv("GS_TEST_TMP");
  fs::path dir = (env ? fs::path(env) : fs::temp_directory_path() / "gs-test-tmp") / "dotnet" /
                 std::to_string(::getpid());
  fs::create_directories(dir);
  std::ofstream(dir / "hello.cs") << "public static class Hello { public static string Text() { return \"hi\"; } }\n";
  for (const char* platform : {"x86", "x64"}) {
    SCOPED_TRACE(platform);
    std::string out = (dir / (std::string("hello-") + platform + ".dll")).string();
    TProcessResult r = ExecuteProcess("mcs", {"-target:library", std::string("-platform:") + platform,
                                              "-out:" + out, (dir / "hello.cs").string()},
                                      "", rpWait, true);
    ASSERT_TRUE(fs::exists(out)) << r.standardOutput << r.standardError;
    EXPECT_TRUE(IsDotNetAssembly(out));
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace gs
