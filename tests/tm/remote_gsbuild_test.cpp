// gsbuild translating a project from a memory on the remote server, and
// failing cleanly when the server's naming service has gone.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/process.h"
#include "platform/secret_store.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/tm_interface.h"
#include "tools/corba_fixture.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Gives each test its own server and a private directory with a project, an options file and a
// stored password. Seed fills the memory from this process, and Gsbuild then runs the real program
// against it, so the two share only the server and the directory.
class RemoteGsbuild : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef GSBUILD_PATH
    GTEST_SKIP() << "gsbuild is not built here";
#else
    RegisterLanguageStemmers();
    SetUserInterface(&ui_);
    std::string why;
    // A skip in SetUp keeps the test body from running, but TearDown still runs, with dir_ empty.
    if (!server_.Start(&why)) GTEST_SKIP() << why;
    dir_ = testing_tools::MakeUniqueTestDir("tm-corba-gsbuild-");
    const fs::path config = dir_ / "config" / "glossant";
    fs::create_directories(config);
    // The project of the export case without its German "Welcome" and "world".
    std::string project = testing_tools::ReadFileBytes(fs::path(GS_SOURCE_DIR) / "tests" / "console" / "cases" /
                                                       "export_tmx" / "inputs" / "P.gpr");
    // Taking these two translations out leaves gaps that the memory can fill, which is where the
    // count of 2 in the translation test comes from. The assertion stops the setup if the shared
    // project no longer holds them in this exact form.
    for (const char* german :
         {"<lang id=\"de\" status=\"3\">Willkommen</lang>", "<lang id=\"de\" status=\"3\">Welt</lang>"}) {
      const std::size_t at = project.find(german);
      ASSERT_NE(at, std::string::npos);
      project.erase(at, std::string(german).size());
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // gsbuild reads it.
    std::ofstream(dir_ / "P.gpr", std::ios::binary) << project;
    // The secret store works in the same directory that gsbuild will find through XDG_CONFIG_HOME.
    // What Put returns goes into the options file in place of the password itself.
    const std::string password =
        TFileSecretStore(config.string()).Put(Utf8ToWide(testing_tools::TRemoteMemoryServer::kPassword));
    std::ofstream(config / "glossant.gso")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<options>\n<tms>\n<item name=\"Remote\" username=\""
        << testing_tools::TRemoteMemoryServer::kUser << "\" password=\"" << password
        << "\"><database type=\"TMServer\" name=\"" << server_.Port() << "\" address=\"" << server_.Host()
        << "\"/></item>\n</tms>\n</options>\n";
#endif
  }
  // The interface is a member of the fixture, so the global pointer to it is cleared before the
  // fixture goes. The error code keeps a failed removal from throwing.
  void TearDown() override {
    SetUserInterface(nullptr);
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  // Stores the two pairs that SetUp cut from the project. The port goes in as the database name
  // and the host as its address, as in the options file. The memory is a local and is released on
  // return, before gsbuild starts.
  void Seed() {
    TGsDatabase db(dtTMServer, "", Utf8ToWide(std::to_string(server_.Port())), Utf8ToWide(server_.Host()), u"", u"",
                   u"", false);
    TTmPtr tm = CreateTranslationMemory("en", nullptr, db, 0, true);
    WideString user = Utf8ToWide(testing_tools::TRemoteMemoryServer::kUser);
    WideString password = Utf8ToWide(testing_tools::TRemoteMemoryServer::kPassword);
    ASSERT_TRUE(tm->Login(user, password, false));
    auto document = tm->AddDocument(u"seed.tmx", "en", u"", 0);
    ASSERT_TRUE(tm->AddTranslation(u"Welcome", u"Willkommen", document.get(), "de", tmsQA, -1));
    ASSERT_TRUE(tm->AddTranslation(u"world", u"Welt", document.get(), "de", tmsQA, -1));
  }
  TProcessResult Gsbuild(const std::vector<std::string>& args) {
    std::vector<std::string> env = {"XDG_CONFIG_HOME=" + (dir_ / "config").string(),
                                    "XDG_STATE_HOME=" + (dir_ / "state").string(),
                                    "XDG_DATA_HOME=" + (dir_ / "data").string()};
    // With -i the program starts from an empty environment, so the user's own settings cannot
    // reach it. env expects the assignments first, then the program, then its arguments, and the
    // list is built in that order.
    std::vector<std::string> full = {"-i"};
    // A variable that is not set here is left out, not passed on as empty.
    for (const char* keep : {"PATH", "HOME", "GS_TEST_TMP", "LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
      if (const char* value = std::getenv(keep)) full.push_back(std::string(keep) + "=" + value);
    full.insert(full.end(), env.begin(), env.end());
#ifdef GSBUILD_PATH
    full.push_back(GSBUILD_PATH);
#endif
    full.insert(full.end(), args.begin(), args.end());
    // Runs in the test directory, so P.gpr can be given as a relative name.
    return ExecuteProcess("/usr/bin/env", full, dir_.string(), rpWait, true);
  }

  TScriptedUserInterface ui_;
  testing_tools::TRemoteMemoryServer server_;
  fs::path dir_;
};

TEST_F(RemoteGsbuild, TranslatesFromTheRemoteMemory) {
  Seed();
  const TProcessResult run = Gsbuild({"translate", "P.gpr"});
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput << run.standardError;
  EXPECT_NE(run.standardOutput.find("Translate using translation memory: Remote"), std::string::npos)
      << run.standardOutput;
  // The line breaks on both sides keep a count such as 12 from matching.
  EXPECT_NE(run.standardOutput.find("\n2 translations\n"), std::string::npos) << run.standardOutput;
  const std::string project = testing_tools::ReadFileBytes(dir_ / "P.gpr");
  EXPECT_NE(project.find(">Willkommen</lang>"), std::string::npos) << project;
  EXPECT_NE(project.find(">Welt</lang>"), std::string::npos) << project;
}

// The naming service stops after the memory was filled: the next run finds
// no naming service, says so on one line, exits non-zero and writes nothing.
TEST_F(RemoteGsbuild, ANamingServiceThatStoppedEndsTheRunAndWritesNothing) {
  Seed();
  server_.StopNameService();
  // Read after seeding and just before the run, so a difference could only come from gsbuild.
  const std::string before = testing_tools::ReadFileBytes(dir_ / "P.gpr");
  const TProcessResult run = Gsbuild({"translate", "P.gpr"});
  EXPECT_NE(run.exitCode, 0) << run.standardOutput;
  EXPECT_NE(run.standardError.find("Could not get the Name Service"), std::string::npos)
      << run.standardError << run.standardOutput;
  EXPECT_EQ(testing_tools::ReadFileBytes(dir_ / "P.gpr"), before);
}

}  // namespace
}  // namespace gs
