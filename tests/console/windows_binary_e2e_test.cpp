// A Windows program localized with the built gsbuild from start to end: the
// mingw-built 64-bit fixture is added to a project with German, scanned,
// translated and built; the German copy, run under wine, prints the German
// strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scope_exit.h"
#include "project/document/document.h"
#include "project/model/links.h"
#include "project/options/options.h"
#include "project/model/rows.h"
#include "project/document/task.h"
#include "platform/process.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "targets/windows/resources/pe_resources.h"
#include "targets/windows/resources/platform_binary_targets.h"
#include "tools/test_files.h"
#include "tools/winres_fixture_builder.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing_tools::PeArch;

class WindowsBinaryEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWindowsBinaryClasses();
    SetGlobalTask(&task_);
    SetUserInterface(&ui_);
    options_ = std::make_unique<TOptions>(omEditor);
    SetGlobalOptions(options_.get());
    dir_ = testing_tools::MakeUniqueTestDir("winbin-e2e");
    // An earlier test may have left the process in a folder it removed.
    std::error_code ec;
    previous_ = fs::current_path(ec);
    if (ec) previous_ = testing_tools::TestTempRoot();
  }
  void TearDown() override {
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(dir_, ec);
    SetGlobalOptions(nullptr);
    SetUserInterface(nullptr);
    SetGlobalTask(nullptr);
  }

  TProcessResult Gsbuild(const std::vector<std::string>& args) {
    return ExecuteProcess(GSBUILD_PATH, args, dir_.string(), rpWait, true);
  }

  TTask task_;
  TScriptedUserInterface ui_;
  std::unique_ptr<TOptions> options_;
  fs::path dir_;
  fs::path previous_;
};

TEST_F(WindowsBinaryEndToEnd, AddScanTranslateBuildAndRun) {
  const testing_tools::WinResFixture& fixture = testing_tools::CachedWinResFixture(PeArch::kX64);
  if (!fixture.ok()) GTEST_SKIP() << fixture.error;
  const std::string exe = (dir_ / "winres.exe").string();
  fs::copy_file(fixture.exe, exe);
  const std::string project = (dir_ / "winres.gpr").string();
  {
    auto doc = std::make_unique<TDocument>();
    doc->AddLanguageCode("de_DE");
    ASSERT_TRUE(doc->SaveToFile(project));
    TDocument::Release(std::move(doc));
  }

  TProcessResult add = Gsbuild({"add", "winres.exe", "winres.gpr"});
  ASSERT_EQ(add.exitCode, 0) << add.standardOutput << add.standardError;
  TProcessResult scan = Gsbuild({"scan", "winres.gpr"});
  ASSERT_EQ(scan.exitCode, 0) << scan.standardOutput << scan.standardError;
  EXPECT_NE(scan.standardOutput.find("String 1..."), std::string::npos) << scan.standardOutput;

  // The translator's part: the first three strings in German.
  const WideString german[] = {u"Erste Zeichenkette", u"Zweite Zeichenkette", u"Dritte \u00c4nderung"};
  {
    auto doc = std::make_unique<TDocument>();
    doc->LoadFromFile(project);
    ASSERT_EQ(doc->GetTargetCount(), 1);
    TTarget* target = doc->GetTarget(0);
    EXPECT_STREQ(target->ClassName(), "TWindowsResourceBinaryTarget") << "gsbuild add detects the kind";
    TNode* strings = target->FindNode(u"Strings");
    ASSERT_NE(strings, nullptr) << scan.standardOutput;
    TNode* block = strings->FindNode(u"1");
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 3; ++i) {
      TLink* link = block->FindLink(Utf8ToWide(std::to_string(i + 1)));
      ASSERT_NE(link, nullptr);
      TTranslation* t = link->GetRow()->GetTranslation(0);
      t->CreateValue();
      t->GetValue()->SetAsText(german[i]);
      t->SetStatus(tsTranslated);
    }
    ASSERT_TRUE(doc->SaveToFile(project));
    TDocument::Release(std::move(doc));
  }

  TProcessResult build = Gsbuild({"build", "winres.gpr"});
  ASSERT_EQ(build.exitCode, 0) << build.standardOutput << build.standardError;
  const std::string localized = (dir_ / "de_DE" / "winres.exe").string();
  ASSERT_TRUE(fs::exists(localized)) << build.standardOutput;

  const std::string wine = testing_tools::WineLoader();
  if (wine.empty()) GTEST_SKIP() << "wine64 is not installed; the localized copy was built but not run";
  TProcessResult run = testing_tools::RunUnderWine(wine, {localized}, dir_.string());
  if (!run.started || (run.exitCode != 0 && run.standardOutput.empty()))
    GTEST_SKIP() << "wine cannot start here: " << run.standardError;
  const std::string expected = WideToUtf8(german[0]) + "\n" + WideToUtf8(german[1]) + "\n" + WideToUtf8(german[2]);
  std::string output = run.standardOutput;
  output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
  EXPECT_NE(output.find(expected), std::string::npos) << run.standardOutput << run.standardError;
}

// A program that can no longer be read as an image (each bad input below)
// makes gsbuild's scan, build and add fail with a non-zero exit; the project
// file keeps its bytes and the build writes no localized copy.
TEST_F(WindowsBinaryEndToEnd, UnreadableProgramFailsEveryCommandAndChangesNothing) {
  const testing_tools::WinResFixture& fixture = testing_tools::CachedWinResFixture(PeArch::kX64);
  if (!fixture.ok()) GTEST_SKIP() << fixture.error;
  const std::string exe = (dir_ / "winres.exe").string();
  fs::copy_file(fixture.exe, exe);
  for (const char* name : {"winres.gpr", "other.gpr"}) {
    auto doc = std::make_unique<TDocument>();
    doc->AddLanguageCode("de_DE");
    ASSERT_TRUE(doc->SaveToFile((dir_ / name).string()));
    TDocument::Release(std::move(doc));
  }
  ASSERT_EQ(Gsbuild({"add", "winres.exe", "winres.gpr"}).exitCode, 0);
  ASSERT_EQ(Gsbuild({"scan", "winres.gpr"}).exitCode, 0);
  const std::string project = testing_tools::ReadFileBytes((dir_ / "winres.gpr").string());
  const std::string other = testing_tools::ReadFileBytes((dir_ / "other.gpr").string());

  const std::vector<std::uint8_t> good = ReadWholeFile(exe);
  auto module = PeModule::LoadFromBytes(good, "good");
  const std::size_t root = *module->Image().RvaToOffset(module->Image().Directory(2).VirtualAddress, 16);
  auto patched = [&](std::size_t at, std::uint32_t value) {
    std::vector<std::uint8_t> b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return b;
  };
  std::vector<std::uint8_t> elf = {0x7F, 'E', 'L', 'F', 2, 1, 1, 0};
  elf.resize(512, 0);
  // One of each kind; the target's own tests go through every bad input.
  const std::pair<const char*, std::vector<std::uint8_t>> inputs[] = {
      {"empty file", {}},
      {"ELF file", elf},
      {"looping directory", patched(root + 16 + 4, 0x80000000u)},
  };
  for (const auto& [what, bytes] : inputs) {
    SCOPED_TRACE(what);
    std::ofstream(exe, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    TProcessResult scan = Gsbuild({"scan", "winres.gpr"});
    EXPECT_NE(scan.exitCode, 0) << scan.standardOutput;
    fs::remove_all(dir_ / "de_DE");
    TProcessResult build = Gsbuild({"build", "winres.gpr"});
    EXPECT_NE(build.exitCode, 0) << build.standardOutput;
    EXPECT_FALSE(fs::exists(dir_ / "de_DE" / "winres.exe"));
    EXPECT_TRUE(testing_tools::ReadFileBytes((dir_ / "winres.gpr").string()) == project);
    if (std::string(what) == "ELF file") continue;  // the add of one not-PE file is enough
    TProcessResult add = Gsbuild({"add", "winres.exe", "other.gpr"});
    EXPECT_NE(add.exitCode, 0) << add.standardOutput;
    EXPECT_TRUE(testing_tools::ReadFileBytes((dir_ / "other.gpr").string()) == other);
  }
}

// Adding, scanning and building a binary maps none of the libraries only
// other work needs (Qt, the HTTP client, the database clients, ZIP, the
// ciphers and hashes, the embedded database, the picture decoders): the
// loader reports every library it opens, at start or later, under
// LD_DEBUG=files.
TEST_F(WindowsBinaryEndToEnd, AddScanAndBuildOpenNoLibraryTheyDoNotUse) {
  const testing_tools::WinResFixture& fixture = testing_tools::CachedWinResFixture(PeArch::kX64);
  if (!fixture.ok()) GTEST_SKIP() << fixture.error;
  fs::copy_file(fixture.exe, dir_ / "winres.exe");
  {
    auto doc = std::make_unique<TDocument>();
    doc->AddLanguageCode("de_DE");
    ASSERT_TRUE(doc->SaveToFile((dir_ / "winres.gpr").string()));
    TDocument::Release(std::move(doc));
  }
  ::setenv("LD_DEBUG", "files", 1);
  TGsScopeExit restore([] { ::unsetenv("LD_DEBUG"); });
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"add", "winres.exe", "winres.gpr"}, {"scan", "winres.gpr"}, {"build", "winres.gpr"}}) {
    SCOPED_TRACE(args.front());
    const TProcessResult run = Gsbuild(args);
    ASSERT_EQ(run.exitCode, 0) << run.standardOutput;
    // The report names the program's own libraries too: it is a real one.
    ASSERT_NE(run.standardError.find("file=libstdc++.so.6"), std::string::npos);
    for (const char* library : {"libQt6", "libgs_qt_canvas", "libcurl", "libmariadb", "libfbclient", "libodbc",
                                "libzip", "libsodium", "libcrypto", "libsqlite3", "libpng", "libjpeg", "libgif"})
      EXPECT_EQ(run.standardError.find(std::string("file=") + library), std::string::npos) << library;
  }
  EXPECT_TRUE(fs::exists(dir_ / "de_DE" / "winres.exe"));
}

}  // namespace
}  // namespace gs
