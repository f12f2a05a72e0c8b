// File type associations in a desktop's XDG folders: register, read back
// who owns a type, unregister, and leave other programs' associations alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/options/file_associations.h"
#include "platform/process.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing_tools::ReadFileBytes;

// Creates the missing parent folders first. The inner call needs its namespace, or this function
// would call itself.
void WriteFileBytes(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  testing_tools::WriteFileBytes(file, bytes);
}

// Fresh XDG data and config folders for each test; the program's own ones
// come back after.
class FileAssociationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip comes before anything is saved; TearDown still runs then, but finds an empty list
    // and restores nothing.
    if (testing_tools::FindTool("xdg-mime").empty() || testing_tools::FindTool("update-mime-database").empty())
      GTEST_SKIP() << "xdg-mime or update-mime-database is not installed (scripts/setup)";
    root = testing_tools::MakeUniqueTestDir("associations");
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
      const char* old = std::getenv(name);
      // The old value is copied before setenv, which may invalidate the pointer from getenv. An
      // unset variable is kept as an empty string.
      saved.emplace_back(name, old ? old : "");
      fs::create_directories(root / name);
      // The environment is inherited by child processes, so the xdg tools that the tests run see
      // these folders too.
      setenv(name, (root / name).c_str(), 1);
    }
    // The system's entries must not answer for the test.
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    saved.emplace_back("XDG_DATA_DIRS", dirs ? dirs : "");
    fs::create_directories(root / "system");
    setenv("XDG_DATA_DIRS", (root / "system").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      // Empty stands for unset, so a variable that was set but empty comes back unset; the XDG
      // rules treat both alike.
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
  }
  fs::path Data() const { return root / "XDG_DATA_HOME"; }
  fs::path Config() const { return root / "XDG_CONFIG_HOME"; }
  // Asks the desktop's own tool rather than the class under test, and strips the line end so that
  // the result is the bare desktop file name.
  std::string QueryDefault(const std::string& type) {
    std::string output;
    RunProgramCaptured(output, "xdg-mime", {"query", "default", type}, std::string(), rpWait);
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
  }
  // Another program owns the TMX type.
  void AddForeignTmxOwner() {
    // The Exec line carries an option and a placeholder after the program, so reading the owner
    // has to cut both off.
    WriteFileBytes(Data() / "applications" / "othertm.desktop",
                   "[Desktop Entry]\nType=Application\nName=Other\nExec=/opt/other/bin/othertm --open %f\n"
                   "MimeType=application/x-tmx+xml;\n");
    WriteFileBytes(Config() / "mimeapps.list", "[Default Applications]\napplication/x-tmx+xml=othertm.desktop\n");
  }

  fs::path root;
  std::vector<std::pair<std::string, std::string>> saved;
  // The folder name contains a space on purpose: the Exec line must quote the path, and reading it
  // back must undo the quotes.
  const std::string program = "/opt/glossant dir/bin/glossant";
};

TEST_F(FileAssociationsTest, RegisterMakesTheEditorTheDefaultOfEachKind) {
  TGsFileAssociations associations(program);
  for (int kind = 0; kind < TGsFileAssociations::kKindCount; ++kind) {
    SCOPED_TRACE(TGsFileAssociations::Kind(kind).Extension);
    // The states as the tests use them: 0 when no program owns the type, 1 when this program does,
    // 2 when another one does.
    EXPECT_EQ(associations.GetState(kind), 0);
    EXPECT_EQ(associations.GetRegisteredProgram(kind), "");
    associations.Register(kind);
    EXPECT_EQ(associations.GetState(kind), 1);
    EXPECT_EQ(associations.GetRegisteredProgram(kind), program);
    EXPECT_EQ(QueryDefault(TGsFileAssociations::Kind(kind).MimeType), "glossant.desktop");
  }
  // The mime database knows the globs; the desktop entry lists all four types.
  const std::string globs = ReadFileBytes(Data() / "mime" / "globs2");
  for (const char* glob : {"*.gpr", "*.gpk", "*.tmx", "*.xlf"}) EXPECT_NE(globs.find(glob), std::string::npos) << glob;
  const std::string entry = ReadFileBytes(associations.DesktopFile());
  EXPECT_NE(entry.find("Exec=\"/opt/glossant dir/bin/glossant\" %f"), std::string::npos) << entry;
  EXPECT_NE(entry.find("application/x-glossant-project;"), std::string::npos);
  EXPECT_NE(entry.find("application/xliff+xml;"), std::string::npos);
  // Registering again changes nothing.
  associations.Register(0);
  EXPECT_EQ(associations.GetState(0), 1);
}

TEST_F(FileAssociationsTest, UnregisterRemovesOnlyThisProgramsAssociation) {
  TGsFileAssociations associations(program);
  associations.Register(0);
  associations.Register(1);
  // Kind 0 loses its package file and its entry in the shared desktop file, while kind 1 must keep
  // working through that same file.
  associations.Unregister(0);
  EXPECT_EQ(associations.GetState(0), 0);
  EXPECT_FALSE(fs::exists(associations.PackageFile(0)));
  EXPECT_EQ(associations.GetState(1), 1);
  EXPECT_EQ(ReadFileBytes(associations.DesktopFile()).find("glossant-project"), std::string::npos);
  associations.Unregister(1);
  // The desktop file goes only with the last registered kind.
  EXPECT_FALSE(fs::exists(associations.DesktopFile()));
}

TEST_F(FileAssociationsTest, AnotherProgramsAssociationIsReadAndKept) {
  AddForeignTmxOwner();
  TGsFileAssociations associations(program);
  // Kind 2 is the TMX type, which the foreign desktop file has just claimed.
  EXPECT_EQ(associations.GetState(2), 2);
  EXPECT_EQ(associations.GetRegisteredProgram(2), "/opt/other/bin/othertm");
  // This program does not own the type, so unregistering must change nothing; the list of defaults
  // is compared byte for byte to prove it.
  associations.Unregister(2);
  EXPECT_EQ(associations.GetState(2), 2);
  EXPECT_EQ(QueryDefault("application/x-tmx+xml"), "othertm.desktop");
  EXPECT_EQ(ReadFileBytes(Config() / "mimeapps.list"),
            "[Default Applications]\napplication/x-tmx+xml=othertm.desktop\n");
}

TEST_F(FileAssociationsTest, AnUnquotedOpenCommandNamesItsFirstWord) {
  WriteFileBytes(Data() / "applications" / "plain.desktop",
                 "[Desktop Entry]\nType=Application\nName=Plain\nExec=/usr/bin/plain-editor %f\nMimeType=application/x-glossant-package;\n");
  WriteFileBytes(Config() / "mimeapps.list", "[Default Applications]\napplication/x-glossant-package=plain.desktop\n");
  TGsFileAssociations associations(program);
  // Without quotes the program ends at the first space, so "/usr/bin/plain-editor %f" gives the
  // path alone.
  EXPECT_EQ(associations.GetRegisteredProgram(1), "/usr/bin/plain-editor");
  EXPECT_EQ(associations.GetState(1), 2);
}

}  // namespace
}  // namespace gs
