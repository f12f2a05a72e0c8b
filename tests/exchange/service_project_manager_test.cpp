/*
 * Runs the folder-backed project manager service against a temporary directory, where a project is
 * a folder and a stored file is its name plus the extension of its kind. The fixture points the
 * service at root/PM; tests put files there by hand or by upload, then compare the lists, the file
 * information and the downloads with what is on disk. Errors are checked by their message text.
 * Cancelled and refused transfers are checked by the files that must not exist afterwards.
 */
#include "exchange/package/service_project_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/progress.h"
#include "mt_test_support.h"
#include "platform/dialog_registry.h"
#include "platform/folders.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

class ProjectManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::absolute(testing_tools::MakeUniqueTestDir("gs_pm_"));
    // One level below root, so a project name that climbed one folder up would still land inside
    // the directory that TearDown removes.
    service.SetFolder((root / "PM").string());
    // No waiting between the progress steps of a transfer.
    service.StepDelayMs = 0;
  }
  void TearDown() override {
    GlobalProgress()->OnProgress = nullptr;
    std::error_code ec;
    // The overload with an error code keeps a failed removal from throwing out of TearDown.
    fs::remove_all(root, ec);
  }
  std::string Write(const fs::path& path, const std::string& bytes) const {
    // Makes the project folder as well, so a test can name a file in a project that does not exist
    // yet.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  fs::path Pm(const std::string& relative) const { return root / "PM" / relative; }

  fs::path root;
  TProjectManagerService service;
};

TEST_F(ProjectManagerTest, ItAsksForNoLoginAndLivesInTheUsersDataFolder) {
  bool asked = false;
  struct TFailingLogin : IServiceLoginDialog {
    // A local class cannot use the test's automatic variables, so the flag comes in through a
    // pointer.
    bool* asked;
    void SetCaption(const WideString&) override {}
    void SetUserName(const WideString&) override {}
    WideString GetUserName() const override { return {}; }
    void SetPassword(const WideString&) override {}
    WideString GetPassword() const override { return {}; }
    void SetSavePassword(bool) override {}
    bool GetSavePassword() const override { return false; }
    // The comma operator sets the flag first and then returns false, as if the user had cancelled.
    bool Execute() override { return *asked = true, false; }
  };
  TScopedDialog<IServiceLoginDialog> dialog([&] {
    auto d = std::make_unique<TFailingLogin>();
    d->asked = &asked;
    return d;
  });
  EXPECT_FALSE(service.HasFeature(sfUserName));
  EXPECT_FALSE(service.HasFeature(sfPassword));
  EXPECT_TRUE(service.HasFeature(sfApplicationAddress));
  EXPECT_TRUE(EnsureConnected(service));
  EXPECT_FALSE(asked);
  service.Disconnect();
  EXPECT_FALSE(service.IsConnected());
  EXPECT_EQ(WideToUtf8(service.GetName()), "Project Manager");
  EXPECT_EQ(TProjectManagerService::DefaultFolder(), ProgramDataFolder() + "/PM");
  EXPECT_EQ(TProjectManagerService().GetFolder(), TProjectManagerService::DefaultFolder());
}

TEST_F(ProjectManagerTest, UploadStoresByKindAndTheListsFollowTheFolder) {
  const std::string package = Write(root / "in" / "p.gpk", "package");
  const std::string tmx = Write(root / "in" / "m.tmx", "memory");
  EXPECT_TRUE(service.Upload(u"Shop", u"Demo", package, sfkPackage));
  EXPECT_TRUE(service.Upload(u"Shop", u"Demo", tmx, sfkTmx));
  EXPECT_TRUE(service.Upload(u"Shop", u"Alpha", package, sfkSetupPackage));
  Write(Pm("loose.txt"), "a file beside the projects");
  Write(Pm("Shop/notes.doc"), "not a kind");
  EXPECT_EQ(testing_tools::ReadFileBytes(Pm("Shop/Demo.gpk")), "package");

  std::vector<WideString> projects;
  service.EnumProjects(projects);
  // The loose file is listed next to the folder, extension and all: the list does not tell files
  // from folders.
  EXPECT_EQ(projects, (std::vector<WideString>{u"Shop", u"loose.txt"}));

  std::vector<TGsServiceFileEntry> files;
  service.EnumFiles(u"Shop", files, TGsServiceFileKinds());
  // Ordered by kind before name, hence Demo, Alpha, Demo. One name may occur once per kind,
  // because each kind has its own extension; notes.doc has no kind and is left out.
  EXPECT_EQ(files, (std::vector<TGsServiceFileEntry>{{u"Demo", 0}, {u"Alpha", 1}, {u"Demo", 3}}));
  service.EnumFiles(u"Shop", files, TGsServiceFileKinds().set(sfkTmx));
  EXPECT_EQ(files, (std::vector<TGsServiceFileEntry>{{u"Demo", 3}}));
  // The file was stored as Alpha: names are compared without regard to case.
  EXPECT_TRUE(HasFile(service, u"Shop", u"alpha"));

  // A second upload replaces the file.
  EXPECT_TRUE(service.Upload(u"Shop", u"Demo", tmx, sfkPackage));
  // The kind argument picks the stored extension, not the local file's, so the .tmx source lands
  // in Demo.gpk.
  EXPECT_EQ(testing_tools::ReadFileBytes(Pm("Shop/Demo.gpk")), "memory");
}

TEST_F(ProjectManagerTest, FileInformationComesFromTheFileAndTheProjectsDataFile) {
  Write(Pm("Shop/Demo.gpk"), "12345");
  Write(Pm("Shop/Plain.xlf"), "x");
  // The data file has one section per file name, without the extension.
  Write(Pm("Shop/data.ini"), "[Demo]\nCreationTime=20240305070809\nAuthor=Anna\nDescription=For Anne\n");
  TGsServiceFile info;
  ASSERT_TRUE(service.GetFileInfo(u"Shop", u"Demo", info));
  EXPECT_EQ(info.Kind, sfkPackage);
  EXPECT_EQ(info.Size, 5);
  EXPECT_EQ(WideToUtf8(FormatTimeStamp(info.Created, false)), "20240305070809");
  // Modified is the time of the file just written, while Created comes from the data file and lies
  // in 2024.
  EXPECT_GT(info.Modified, info.Created);
  EXPECT_EQ(WideToUtf8(info.Author), "Anna");
  EXPECT_EQ(WideToUtf8(info.Description), "For Anne");
  ASSERT_TRUE(service.GetFileInfo(u"Shop", u"Plain", info));
  EXPECT_EQ(info.Kind, sfkXliff);
  // Without a section in the data file the creation time falls back to the modification time, and
  // the author left in info by the previous call is emptied.
  EXPECT_EQ(info.Created, info.Modified);
  EXPECT_EQ(info.Author, u"");
  // A missing file is a plain false here, while Download throws for one.
  EXPECT_FALSE(service.GetFileInfo(u"Shop", u"Missing", info));
}

TEST_F(ProjectManagerTest, DownloadPrefersThePackageFormAndReportsAFailedCopy) {
  Write(Pm("Shop/Both.exe"), "setup");
  Write(Pm("Shop/Both.gpk"), "package");
  const std::string local = (root / "out" / "got.gpk").string();
  fs::create_directories(root / "out");
  // An older local file is there already and has to be overwritten.
  Write(local, "older");
  EXPECT_TRUE(service.Download(u"Shop", u"Both", local));
  EXPECT_EQ(testing_tools::ReadFileBytes(local), "package");

  EXPECT_EQ(MessageOf([&] { service.Download(u"Shop", u"Gone", local); }), "PM file Gone does not exists!");
  const std::string nowhere = (root / "no-such-folder" / "got.gpk").string();
  // The code 2 is the system's ENOENT: the target folder does not exist and is not created.
  EXPECT_EQ(MessageOf([&] { service.Download(u"Shop", u"Both", nowhere); }),
            "Could not write PM file " + nowhere + ": 2");
  // This time the source is missing, yet the message names the file that was to be written.
  EXPECT_EQ(MessageOf([&] { service.Upload(u"Shop", u"New", (root / "missing.gpk").string(), 0); }),
            "Could not write PM file " + Pm("Shop/New.gpk").string() + ": 2");
  EXPECT_FALSE(fs::exists(Pm("Shop/New.gpk")));
}

TEST_F(ProjectManagerTest, ACancelDuringTheTransferReturnsFalseAndWritesNothing) {
  const std::string package = Write(root / "in" / "p.gpk", "package");
  int steps = 0;
  // The flag is set at the thirtieth report alone. A final count of 30 therefore also shows that
  // no report follows the cancel.
  GlobalProgress()->OnProgress = [&](TGsProgress&, int, bool& cancel) { cancel = ++steps == 30; };
  EXPECT_FALSE(service.Upload(u"Shop", u"Demo", package, sfkPackage));
  EXPECT_FALSE(fs::exists(Pm("Shop/Demo.gpk")));
  EXPECT_EQ(steps, 30);
}

TEST_F(ProjectManagerTest, NamesThatWouldLeaveTheFolderAreRefused) {
  const std::string package = Write(root / "in" / "p.gpk", "package");
  // The name with NUL needs its explicit length of 3, since a plain literal would end at the NUL
  // and give the valid name "a". "x..y" shows that two dots are refused inside a name too.
  const WideString bad[] = {u"..", u"../Other", u"a/b", u"a\\b", u"", u".", WideString(u"a\0b", 3), u"x..y"};
  for (const WideString& name : bad) {
    SCOPED_TRACE(WideToUtf8(name));
    const std::string expected = "Invalid project or file name \"" + WideToUtf8(name) +
                                 "\": names may not hold path separators, \"..\" or NUL";
    std::vector<TGsServiceFileEntry> files;
    TGsServiceFile info;
    EXPECT_EQ(MessageOf([&] { service.EnumFiles(name, files, TGsServiceFileKinds()); }), expected);
    EXPECT_EQ(MessageOf([&] { service.Upload(name, u"Demo", package, 0); }), expected);
    EXPECT_EQ(MessageOf([&] { service.Upload(u"Shop", name, package, 0); }), expected);
    EXPECT_EQ(MessageOf([&] { service.Download(u"Shop", name, package); }), expected);
    EXPECT_EQ(MessageOf([&] { service.GetFileInfo(u"Shop", name, info); }), expected);
  }
  EXPECT_FALSE(fs::exists(root / "Other.gpk"));
  EXPECT_FALSE(fs::exists(root / "PM" / "Other"));
}

}  // namespace
}  // namespace gs::testing
