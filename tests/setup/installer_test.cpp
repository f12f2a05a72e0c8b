/*
 * Runs the installer against setup programs built in memory and checks what it leaves in the file
 * system, the registry and the uninstall log. The folders lie below a unique test directory and
 * the registry is a store in memory, so the effects can be inspected after Install returns. The
 * tests cover how resources become components, a full installation done twice, payloads that must
 * be refused, and user files that must survive. Prepare has to redirect an installer before
 * Install is called.
 */
#include "setup/installer.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/registry_store.h"
#include "platform/unicode.h"
#include "setup/setup_payload.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing_tools::ReadFileBytes;

// The root must stay the first member: members are initialised in order of declaration, and the
// other paths are built from it. Only names are made here for the three subfolders; a test that
// needs one to exist creates it.
struct TInstallFolders {
  fs::path root = testing_tools::MakeUniqueTestDir("setup");
  fs::path install = root / "Glossant 6";
  fs::path programs = root / "applications";
  fs::path desktop = root / "Desktop";
};

// Points the installer at the test's folders and registry. The store is passed on as a pointer, so
// it must outlive the use of the installer.
void Prepare(TInstaller& installer, const TInstallFolders& f, TRegistryStore& store) {
  installer.SetInstallDir(f.install.string());
  installer.StartMenuFolder = "Glossant 6";
  installer.ProgramsFolder = f.programs.string();
  installer.DesktopFolder = f.desktop.string();
  installer.Registry = &store;
}

TEST(Installer, ComponentsComeFromTheResourcesWithTheirTypeAndFolders) {
  TInstaller package(testing_tools::Resources(testing_tools::TranslatorPackageSetup()));
  EXPECT_EQ(package.InstallType, 1);
  EXPECT_EQ(WideToUtf8(package.Description), "German texts");
  EXPECT_EQ(package.Created, "20261217101112123");
  ASSERT_EQ(package.Components().size(), 2u);  // APPLICATION, PACKAGE (UNINSTALL and INFO are not components)
  EXPECT_EQ(package.Components()[0]->ResourceName, "APPLICATION");
  EXPECT_EQ(package.Components()[0]->Folder, "Bin");
  EXPECT_EQ(package.Components()[1]->Folder, "German");
  EXPECT_EQ(package.Components()[1]->TotalSize > 0, true);

  // This setup carries samples and gives install type 2. JAVA and VCLDB have captions, folders or
  // descriptions of their own, while the unknown ZZZ keeps its name as caption and gets the folder
  // "Zzz".
  TInstaller product(testing_tools::Resources(AppendResources(
      testing_tools::FakeProgram(), {{kSetupResourceType, "JAVA", testing_tools::Zip({{"a.java", "class A {}"}})},
                                     {kSetupResourceType, "VCLDB", testing_tools::Zip({{"db.pas", "unit db;"}})},
                                     {kSetupResourceType, "ZZZ", testing_tools::Zip({{"z", "z"}})}})));
  EXPECT_EQ(product.InstallType, 2);
  ASSERT_EQ(product.VisibleComponents.size(), 3u);
  EXPECT_EQ(WideToUtf8(product.VisibleComponents[0]->Caption), "Java");
  EXPECT_EQ(product.VisibleComponents[0]->Folder, "Java");
  EXPECT_EQ(product.VisibleComponents[1]->Folder, "VCL");
  EXPECT_EQ(WideToUtf8(product.VisibleComponents[1]->Description),
            "Installs the database samples for Delphi and C++Builder.");
  EXPECT_EQ(WideToUtf8(product.VisibleComponents[2]->Caption), "ZZZ");
  EXPECT_EQ(product.VisibleComponents[2]->Folder, "Zzz");
}

TEST(Installer, APackageInstallsItsFilesAndLogsEveryChangeRelativeToTheFolder) {
  TInstallFolders f;
  fs::create_directories(f.desktop);
  TMemoryRegistryStore store;
  {
    // The inner block destroys the installer before the files and the log are read.
    TInstaller installer(testing_tools::Resources(testing_tools::TranslatorPackageSetup()));
    Prepare(installer, f, store);
    installer.Install();
    EXPECT_EQ(installer.ProjectFile, (f.install / "German" / "P.gpr").string());
  }
  EXPECT_EQ(ReadFileBytes(f.install / "German" / "res" / "strings.ini"), "[Main]\r\nA=1\r\n");
  EXPECT_EQ(ReadFileBytes(f.install / "German" / "inner.txt"), "inside");
  // An archive found inside the payload must not be left behind as a file.
  EXPECT_FALSE(fs::exists(f.install / "German" / "extra.zip"));
  struct stat info{};
  // ASSERT stops the test if the file is missing, so the mode is not read from a structure that
  // stat did not fill.
  ASSERT_EQ(::stat((f.install / kUninstallProgram).c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IXUSR) << "the uninstaller must be runnable";
  EXPECT_NE(ReadFileBytes(f.programs / "Glossant 6" / "Glossant 6.2.desktop").find("Exec=\"" + (f.install / "Bin" / "glossant").string() + "\""),
            std::string::npos);
  // The log is compared byte for byte with a stored one. That works only because its paths are
  // relative: the root folder has a different name in each run.
  const std::string golden = testing_tools::ReadFileBytes(fs::path(GS_FIXTURES_DIR) / "setup" / "package_install.log");
  std::string log = ReadFileBytes(f.install / "gsuninstall.dat");
  // The folders outside the install folder are written relative to it too.
  EXPECT_EQ(log, golden);

  TRegistry registry(store);
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  // With false the key is opened but not created, so success shows that the installer wrote it.
  ASSERT_TRUE(registry.OpenKey(kProductKey, false));
  EXPECT_EQ(registry.ReadString("InstallDir"), f.install.string());
  registry.SetRootKey(HKEY_CLASSES_ROOT);
  ASSERT_TRUE(registry.OpenKey("\\GlossantProject\\Shell\\Open\\Command", false));
  // The empty name reads the key's default value. The program path is quoted because the install
  // folder has a space in its name, and "%1" is quoted for the same reason in project names.
  EXPECT_EQ(registry.ReadString(""), "\"" + (f.install / "Bin" / "glossant").string() + "\" \"%1\"");

  // A second installation appends to the log and repeats no record.
  {
    // Same folders and same store as before. The log must still equal the stored one instead of
    // holding its records twice.
    TInstaller again(testing_tools::Resources(testing_tools::TranslatorPackageSetup()));
    Prepare(again, f, store);
    again.Install();
  }
  EXPECT_EQ(ReadFileBytes(f.install / "gsuninstall.dat"), golden);
}

TEST(Installer, APayloadThatWouldLeaveItsFolderIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The harmless entry comes first on purpose. An installer that checked entries while unpacking
  // would already have written ok.txt before it met the bad one.
  const std::string evil = testing_tools::Zip({{"ok.txt", "fine"}, {"../../escaped.txt", "outside"}});
  // Here the bad path lies one archive deeper, so checking only the outer entries would miss it.
  const std::string nestedEvil = testing_tools::Zip({{"ok.txt", "fine"}, {"in.zip", testing_tools::Zip({{"/etc/x", "x"}})}});
  for (const Case& c : {Case{"dot-dot entry", evil}, Case{"absolute entry inside a nested archive", nestedEvil},
                        Case{"damaged archive", std::string("PK\x03\x04 not really", 16)}}) {
    SCOPED_TRACE(c.what);
    TInstallFolders f;
    TMemoryRegistryStore store;
    // The uninstaller's payload is a proper archive, which leaves the application's payload as the
    // cause of the exception.
    TInstaller installer(testing_tools::Resources(AppendResources(
        testing_tools::FakeProgram(),
        {{kSetupResourceType, kApplicationResource, c.bytes},
         {kSetupResourceType, kUninstallResource, testing_tools::Zip({{kUninstallProgram, "x"}})}})));
    Prepare(installer, f, store);
    testing_tools::ExpectThrows<ESetupPayloadError>([&] { installer.Install(); });
    EXPECT_FALSE(fs::exists(f.install));
    // The application goes into "Bin" below the install folder. Two steps up from there is the
    // root, which is where "../../escaped.txt" would land.
    EXPECT_FALSE(fs::exists(f.root / "escaped.txt"));
    TRegistry registry(store);
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // The refusal must come before the registry is touched as well, or a product key would remain
    // for something not installed.
    EXPECT_FALSE(registry.KeyExists(kProductKey));
  }
}

TEST(Installer, AnExistingOptionsFileAndAnEditedHelpIndexAreTreatedAsTheSetupSays) {
  TInstallFolders f;
  fs::create_directories(f.install / "Bin");
  // Stands for the options a user already has; the installation must leave this content unchanged.
  testing_tools::WriteFileBytes(f.install / "Bin" / "Glossant.gso", "<options><mine/></options>");
  TMemoryRegistryStore store;
  TInstaller installer(testing_tools::Resources(testing_tools::TranslatorPackageSetup()));
  Prepare(installer, f, store);
  installer.Install();
  EXPECT_EQ(ReadFileBytes(f.install / "Bin" / "Glossant.gso"), "<options><mine/></options>");

  // A help index that lists the help file already: the old line goes, the
  // new one is written at the end, the empty lines stay where they were.
  const fs::path index = f.root / "D7.ohl";
  testing_tools::WriteFileBytes(index, ":LINK a.hlp\r\n\r\n:LINK GsVcl.hlp\r\n:LINK b.hlp\r\n\r\n\x1a\r\n");
  installer.AddHelpFileLine(index.string(), "GsVcl.hlp", ":LINK ");
  // Only the empty line between entries is kept. The one after b.hlp and the closing \x1a line are
  // gone, so the new entry directly follows the last one.
  EXPECT_EQ(ReadFileBytes(index), ":LINK a.hlp\r\n\r\n:LINK b.hlp\r\n:LINK GsVcl.hlp\r\n");
}

}  // namespace
}  // namespace gs
