// The dumps of the .NET binary readers over the seed files of their fuzz
// entries (a list-view item and a tree node Mono serialized, .resources
// files resgen wrote, an assembly mcs built), against checked-in texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "targets/windows/dotnet/net_dump.h"
#include "tools/test_files.h"

namespace gs {
namespace {

std::string Seed(const std::string& name) {
  return testing_tools::ReadFileBytes(std::string(GS_SOURCE_DIR) + "/tests/fuzz/corpus/" + name);
}

// The checked-in text; with GS_WRITE_GOLDEN set, the dump replaces it first
// (to refresh the texts after a deliberate change of the dump).
std::string Golden(const std::string& name, const std::string& dump) {
  const std::string file = std::string(GS_SOURCE_DIR) + "/tests/targets/windows/dotnet_dumps/" + name + ".expected.txt";
  if (std::getenv("GS_WRITE_GOLDEN")) testing_tools::WriteFileBytes(file, dump);
  return testing_tools::ReadFileBytes(file);
}

ByteSpan Span(const std::string& bytes) {
  return ByteSpan(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(DotNetDumpTest, SerializedObjectsMatchTheirGoldenTexts) {
  for (const char* name : {"list_view_item", "tree_node"}) {
    SCOPED_TRACE(name);
    const std::string bytes = Seed(std::string("net_serialized/") + name + ".bin");
    ASSERT_FALSE(bytes.empty());
    const std::string dump = DumpNrbf(TNrbfStream::Parse(Span(bytes), name));
    EXPECT_EQ(dump, Golden(name, dump));
  }
}

TEST(DotNetDumpTest, ResourcesFilesMatchTheirGoldenTexts) {
  for (const char* name : {"strings", "serialized"}) {
    SCOPED_TRACE(name);
    const std::string bytes = Seed(std::string("net_resources/") + name + ".resources");
    ASSERT_FALSE(bytes.empty());
    const std::string dump = DumpNetResources(ReadNetResources(Span(bytes), name));
    EXPECT_EQ(dump, Golden(std::string(name) + ".resources", dump));
  }
}

TEST(DotNetDumpTest, AssemblyResourcesMatchTheirGoldenText) {
  const std::string bytes = Seed("net_assembly/with-resource.exe");
  ASSERT_FALSE(bytes.empty());
  const std::string dump = DumpNetAssembly(ReadNetAssembly(Span(bytes), "with-resource.exe"));
  EXPECT_EQ(dump, Golden("with-resource.exe", dump));
}

}  // namespace
}  // namespace gs
