// The package reader's dump of archives made by Info-ZIP's zip at test
// time, compared with the checked-in expectation.
#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/package/package_zip.h"
#include "platform/process.h"
#include "tools/pe_fixture_builder.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Makes two archives with zip, one holding a folder and a symbolic link and one encrypted, and
// compares their joined dumps with a stored text; input that is no archive has to throw.
TEST(PackageReaderDump, MatchesTheExpectationForArchivesOfZip) {
  const fs::path dir = testing_tools::MakeUniqueTestDir("package-reader-dump");
  fs::create_directories(dir / "sub");
  testing_tools::WriteText(dir / "P.gpr", "<document/>");
  testing_tools::WriteText(dir / "sub" / "a.txt", "notes");
  fs::create_symlink("/etc/passwd", dir / "link");
  auto zip = [&](const std::vector<std::string>& args) {
    TProcessResult r = ExecuteProcess("zip", args, dir.string(), rpWait, true);
    ASSERT_TRUE(r.started && r.exitCode == 0) << r.standardError << r.standardOutput;
  };
  // With -y the link is stored as a link, and -r takes in the contents of sub. The relative names
  // keep the changing test folder out of the dump.
  zip({"-q", "-y", "-r", "plain.gpk", "P.gpr", "sub", "link"});
  zip({"-q", "-P", "pw", "locked.gpk", "P.gpr"});
  // Each dump is headed by its archive's name, so one expectation file covers both.
  const std::string dump = "plain.gpk\n" + DumpZipArchive(testing_tools::ReadFileBytes(dir / "plain.gpk")) +
                           "locked.gpk\n" + DumpZipArchive(testing_tools::ReadFileBytes(dir / "locked.gpk"));
  const std::string expected =
      testing_tools::ReadFileBytes(fs::path(GS_SOURCE_DIR) / "tests" / "exchange" / "package_reader.expected.txt");
  EXPECT_EQ(dump, expected) << dump;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(PackageReaderDump, NoArchiveIsAnError) {
  EXPECT_THROW(DumpZipArchive("not a zip archive at all"), EPackageError);
  // Empty input must throw as well, not give an empty dump.
  EXPECT_THROW(DumpZipArchive(std::string()), EPackageError);
}

}  // namespace
}  // namespace gs
