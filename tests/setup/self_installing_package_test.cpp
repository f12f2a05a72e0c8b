// A self-installing translator package made by gsbuild from this system's
// setup program: the payload appended to a (stripped) copy of gssetup, read
// back from a copy of the package, installed and removed again.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/appended_resources.h"
#include "foundation/byte_reader.h"
#include "platform/registry_store.h"
#include "setup/installer.h"
#include "setup/uninstall_file.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

#if defined(GSBUILD_PATH) && defined(GSSETUP_PATH)

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing_tools::ReadFileBytes;
using testing_tools::WriteFileBytes;

// Each test works in its own directory from MakeUniqueTestDir: bin_ holds private copies of the
// three programs, project_ the sample project that Exchange packs. Both tests go through the real
// gsbuild executable, so the whole group exists only where the build defines GSBUILD_PATH and
// GSSETUP_PATH.
class SelfInstallingPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing_tools::MakeUniqueTestDir("selfinstall");
    // gsbuild takes the setup programs from its own folder: a private copy
    // of the three, the setup stripped as a release is.
    bin_ = root_ / "bin";
    fs::create_directories(bin_);
    fs::copy_file(GSBUILD_PATH, bin_ / "gsbuild");
    fs::copy_file(GSSETUP_PATH, bin_ / "gssetup");
    // There is no define for the uninstaller, so it is looked for beside gssetup; a build that
    // puts the two in different folders makes this copy throw.
    fs::copy_file(fs::path(GSSETUP_PATH).parent_path() / "gsuninstall", bin_ / "gsuninstall");
    const std::string strip = testing_tools::FindTool("strip");
    // stripped_ stays false both when no strip tool is found and when the tool fails; the first
    // test tells the two cases apart.
    if (!strip.empty()) stripped_ = testing_tools::RunTool(strip, {(bin_ / "gssetup").string()}).exitCode == 0;
    project_ = root_ / "project";
    fs::create_directories(project_);
    fs::copy_file(fs::path(GS_SOURCE_DIR) / "tests/console/cases/exchange_plain/inputs/P.gpr", project_ / "P.gpr");
  }

  // The caller has to check exitCode before reading the output file. The -name argument decides
  // the installed names: P.gpr packed as German arrives as German/German.gpr.
  TProcessResult Exchange(const std::string& output) {
    return testing_tools::RunTool((bin_ / "gsbuild").string(),
                                  {"exchange", output, "-name:German", (project_ / "P.gpr").string()},
                                  project_.string());
  }

  fs::path root_, bin_, project_;
  bool stripped_ = false;
};

TEST_F(SelfInstallingPackage, GsbuildWritesAnExecutablePackageThatACopyInstallsAndTheLogUndoes) {
  const TProcessResult run = Exchange((root_ / "out" / "German").string());
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput << run.standardError;
  const fs::path package = root_ / "out" / "German";
  struct stat info{};
  ASSERT_EQ(::stat(package.c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IXUSR);
  const std::string bytes = ReadFileBytes(package);
  const std::string setup = ReadFileBytes(bin_ / "gssetup");
  // Only the first setup.size() bytes are compared, because the payload lies behind them. A
  // package shorter than the program would also compare unequal.
  EXPECT_EQ(bytes.compare(0, setup.size(), setup), 0) << "the program itself is copied unchanged";
  // A missing strip tool is accepted, but a tool that was found and failed is not.
  EXPECT_TRUE(stripped_ || testing_tools::FindTool("strip").empty());

  // A copy elsewhere reads its payload from its own file.
  const fs::path copy = root_ / "elsewhere" / "setup-German";
  fs::create_directories(copy.parent_path());
  fs::copy_file(package, copy);
  // Left non-const because the installer takes it over by move below; it must not be used after
  // that.
  TAppendedResources resources = TAppendedResources::ReadFromFile(copy.string());
  EXPECT_EQ(resources.Names(kSetupResourceType),
            (std::vector<std::string>{"APPLICATION", "INFO", "PACKAGE", "UNINSTALL"}));

  const fs::path install = root_ / "install";
  TMemoryRegistryStore store;
  {
    TInstaller installer(std::move(resources));
    // The type is checked before any folder or option is set, so it has to come from the payload
    // alone.
    EXPECT_EQ(installer.InstallType, 1);
    installer.SetInstallDir(install.string());
    installer.StartMenuFolder = "Glossant 6";
    // The menu and desktop folders are placed under root_ and the registry is an in-memory store,
    // which keeps the run away from the real user's settings.
    installer.ProgramsFolder = (root_ / "applications").string();
    installer.DesktopFolder = (root_ / "Desktop").string();
    installer.DesktopIcon = false;
    installer.Registry = &store;
    installer.Install();
    EXPECT_EQ(installer.ProjectFile, (install / "German" / "German.gpr").string());
  }
  EXPECT_TRUE(fs::exists(install / "German" / "German.gpr"));
  ASSERT_EQ(::stat((install / "gsuninstall").c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IXUSR);
  EXPECT_EQ(ReadFileBytes(install / "gsuninstall"), ReadFileBytes(bin_ / "gsuninstall"));
  const std::string log = ReadFileBytes(install / "gsuninstall.dat");
  // The comparison stops at the first record for the applications folder. Dir German stands before
  // the file in it, so an undo that starts at the end deletes the file first and finds the folder
  // empty.
  EXPECT_EQ(log.substr(0, log.find("Dir\t../applications")),
            "File\tgsuninstall\r\nDir\tBin\r\nDir\tGerman\r\nFile\tGerman/German.gpr\r\n");

  // This file is in no log record, so it keeps the German folder from being empty, which causes
  // the single message expected below.
  WriteFileBytes(install / "German" / "mine.txt", "the translator's");
  WriteFileBytes(root_ / "foreign.txt", "not ours");
  TGsUninstallFile undo;
  undo.Registry = &store;
  // The applications folder lies beside the install folder, and its records start with "../". It
  // is named here so that undoing them is not refused as outside the installation.
  undo.AllowedFolders = {(root_ / "applications").string()};
  undo.Load((install / "gsuninstall.dat").string());
  while (undo.Actions().Count() > 0) undo.UndoLast();
  std::vector<std::string> messages;
  for (const WideString& m : undo.Messages) messages.push_back(WideToUtf8(m));
  // One message means that all other records, those in the applications folder and the registry
  // included, were undone without complaint.
  EXPECT_EQ(messages, (std::vector<std::string>{"Could not delete \"German\" directory"}));
  EXPECT_FALSE(fs::exists(install / "German" / "German.gpr"));
  EXPECT_FALSE(fs::exists(install / "gsuninstall"));
  EXPECT_TRUE(fs::exists(root_ / "foreign.txt"));
}

TEST_F(SelfInstallingPackage, ADamagedOrCutPackageIsRefusedBeforeAnythingIsInstalled) {
  ASSERT_EQ(Exchange((root_ / "German").string()).exitCode, 0);
  const std::string bytes = ReadFileBytes(root_ / "German");
  // Cut inside the payload: the footer is gone, nothing is found to install.
  const fs::path cut = root_ / "cut";
  // The footer is the last part of the file, so dropping the final 1000 bytes takes it away whole.
  // The result is an empty answer, not an exception.
  WriteFileBytes(cut, bytes.substr(0, bytes.size() - 1000));
  EXPECT_FALSE(TAppendedResources::ReadFromFile(cut.string()).HasBlock());
  // Payload bytes overwritten: the archive is refused before writing.
  std::string damaged = bytes;
  const TAppendedResources resources = TAppendedResources::ReadFromFile((root_ / "German").string());
  const TAppendedResourceEntry* package = resources.Find(kSetupResourceType, kPackageResource);
  ASSERT_NE(package, nullptr);
  // Offset counts from the start of the file, not of the payload. Only the archive's bytes change;
  // the footer and the entry list stay valid, so the block is still found and the fault shows up
  // later.
  for (std::uint64_t i = 0; i < package->Size; ++i) damaged[package->Offset + i] = 'x';
  WriteFileBytes(root_ / "damaged", damaged);
  // Construction must accept the damaged package; the exception is expected from Install alone.
  TInstaller installer(TAppendedResources::ReadFromFile((root_ / "damaged").string()));
  installer.SetInstallDir((root_ / "install").string());
  TMemoryRegistryStore store;
  installer.Registry = &store;
  testing_tools::ExpectThrows<ESetupPayloadError>([&] { installer.Install(); });
  // The folder itself must not exist either, which shows that the archive was checked before the
  // first directory was made.
  EXPECT_FALSE(fs::exists(root_ / "install"));
  // A footer that points outside the file: a format error naming the file.
  std::string bad = bytes;
  // The footer fills the last kAppendedFooterSize bytes, so this is its first byte. XOR with a
  // non-zero mask changes it whatever it held.
  bad[bad.size() - kAppendedFooterSize] ^= 0x55;
  WriteFileBytes(root_ / "bad", bad);
  if (auto e = testing_tools::ExpectThrows<EFormatError>(
          [&] { (void)TAppendedResources::ReadFromFile((root_ / "bad").string()); })) {
    EXPECT_EQ(e->FileName(), (root_ / "bad").string());
  }
}

}  // namespace
}  // namespace gs

#endif
