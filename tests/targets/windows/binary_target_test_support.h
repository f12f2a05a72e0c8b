// What the Windows binary target tests share: a fixture with a task, scripted
// user-interface services and fresh options, a document with German and
// French, the mingw-built resource fixture copied into a folder of the test,
// and helpers to find rows, translate them and read a built file's
// resources.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "foundation/project_languages.h"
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
#include "targets/windows/resources/string_tables.h"
#include "tools/test_files.h"
#include "tools/winres_fixture_builder.h"

namespace gs::testing_tools {

class WinBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWindowsBinaryClasses();
    SetGlobalTask(&task);
    SetUserInterface(&ui);
    options = std::make_unique<TOptions>(omEditor);
    options->Settings.UseBackup = false;
    SetGlobalOptions(options.get());
    dir = MakeUniqueTestDir("winbin");
    previousFolder = std::filesystem::current_path();
    NewDocument({"de_DE", "fr_FR"});
  }
  void TearDown() override {
    if (doc) TDocument::Release(std::move(doc));
    std::error_code ec;
    // Loading and saving a project changes into its folder.
    std::filesystem::current_path(previousFolder, ec);
    std::filesystem::remove_all(dir, ec);
    SetGlobalOptions(nullptr);
    SetUserInterface(nullptr);
    SetGlobalTask(nullptr);
  }

  // The fixture of the architecture copied into the test's folder; empty
  // with the reason in why when it cannot be built here.
  std::string CopyFixture(PeArch arch, std::string& why, const std::string& name = "winres.exe") {
    const WinResFixture& f = CachedWinResFixture(arch);
    if (!f.ok()) {
      why = f.error;
      return {};
    }
    return CopyIntoTest(f.exe, name);
  }
  // A file copied into the test's folder under name.
  std::string CopyIntoTest(const std::string& file, const std::string& name) {
    std::string path = (dir / name).string();
    std::filesystem::copy_file(file, path, std::filesystem::copy_options::overwrite_existing);
    return path;
  }

  // A fresh document with these languages in place of the current one.
  void NewDocument(std::initializer_list<const char*> languages) {
    if (doc) TDocument::Release(std::move(doc));
    doc = std::make_unique<TDocument>();
    for (const char* code : languages) doc->AddLanguageCode(code);
  }

  // The file as a target of the document, English its native language
  // unless another is named.
  TWindowsResourceBinaryTarget* AddTarget(const std::string& file, const char* native = "en") {
    auto target = std::make_unique<TWindowsResourceBinaryTarget>();
    target->SetFileName(file);
    target->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode(native));
    target->SetName(Utf8ToWide(std::filesystem::path(file).filename().string()));
    TWindowsResourceBinaryTarget* raw = target.get();
    raw->SetParent(doc.get(), std::move(target));
    return raw;
  }
  // The same, scanned.
  TWindowsResourceBinaryTarget* ScannedTarget(const std::string& file, const char* native = "en") {
    TWindowsResourceBinaryTarget* target = AddTarget(file, native);
    doc->Scan();
    return target;
  }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < task.GetLineCount(); ++i) lines.push_back(WideToUtf8(task.GetLine(i)));
    return lines;
  }
  std::string Log() const {
    std::string all;
    for (const std::string& line : LogLines()) all += line + "\n";
    return all;
  }

  // The link of a row below the target: folder, node and link name.
  template <class T = TLink>
  static T* LinkAt(TNode& target, const WideString& folder, const WideString& node, const WideString& link) {
    TNode* f = target.FindNode(folder);
    TNode* n = f ? f->FindNode(node) : nullptr;
    return n ? dynamic_cast<T*>(n->FindLink(link)) : nullptr;
  }

  // Gives a string row a translation in a language, status translated.
  static void Translate(TLink& link, int language, const WideString& text) {
    TTranslation* t = link.GetRow()->GetTranslation(language);
    t->CreateValue();
    t->GetValue()->SetAsText(text);
    t->SetStatus(tsTranslated);
  }

  // Entry i of a string-table block as a built file holds it.
  static WideString StringOf(const PeModule& module, std::uint16_t block, int index, int language = -1) {
    const PeResource* r = language < 0 ? module.Find(6, block) : module.Find(6, block, static_cast<std::uint16_t>(language));
    if (!r) return u"<missing>";
    ByteReader reader(r->data, "string block");
    TWinStringTableBlock b = TWinStringTableBlock::Read(reader, block);
    return index < static_cast<int>(b.Entries.size()) ? b.Entries[static_cast<std::size_t>(index)] : u"<short>";
  }

  // Runs a tool with an argument vector; its standard output, or a failure.
  static ::testing::AssertionResult RunTool(const std::string& exe, const std::vector<std::string>& args,
                                            std::string& output) {
    TProcessResult r = ExecuteProcess(exe, args, "", rpWait, true);
    output = r.standardOutput;
    if (!r.started) return ::testing::AssertionFailure() << exe << " could not start";
    if (r.exitCode != 0)
      return ::testing::AssertionFailure() << exe << " exited " << r.exitCode << ": " << r.standardError;
    return ::testing::AssertionSuccess();
  }

  // A program under a virtual display (xvfb-run -a, from display 300 on),
  // in a wine prefix of its own: a wine server that a test without a
  // display started would give the program no window. The runs of the tests beside this one wait
  // for each other, and each ends with the prefix's server, so that the
  // next one starts on its own display. Tried again when the display
  // server of another test took the same number.
  static TProcessResult RunUnderXvfb(const std::string& xvfb, const std::vector<std::string>& command) {
    const std::filesystem::path prefix = TestTempRoot() / "wineprefix-xvfb";
    std::filesystem::create_directories(prefix);
    const std::string lockFile = (TestTempRoot() / "wineprefix-xvfb.lock").string();
    const int lock = ::open(lockFile.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (lock >= 0) ::flock(lock, LOCK_EX);
    ::setenv("WINEPREFIX", prefix.string().c_str(), 1);
    std::vector<std::string> args{"-a", "-n", "300"};
    args.insert(args.end(), command.begin(), command.end());
    TProcessResult r;
    for (int attempt = 0; attempt < 3; ++attempt) {
      r = ExecuteProcess(xvfb, args, "", rpWait, true);
      if (!r.started || r.standardError.find("xvfb-run: error") == std::string::npos) break;
    }
    if (HaveTool("wineserver")) ExecuteProcess("wineserver", {"-w"}, "", rpWait, true);
    if (lock >= 0) ::close(lock);
    return r;
  }

  TTask task;
  TScriptedUserInterface ui;
  std::unique_ptr<TOptions> options;
  std::filesystem::path dir;
  std::filesystem::path previousFolder;
  std::unique_ptr<TDocument> doc;
};

}  // namespace gs::testing_tools

#define WINBIN_REQUIRE_FIXTURE(path, arch)   \
  std::string why_;                          \
  const std::string path = CopyFixture(arch, why_); \
  if (path.empty()) GTEST_SKIP() << why_

// The fixture of the architecture copied to path, added as a target and
// scanned; the test is skipped when the fixture cannot be built here.
#define WINBIN_SCANNED_TARGET(path, target, arch) \
  WINBIN_REQUIRE_FIXTURE(path, arch);             \
  TWindowsResourceBinaryTarget* target = ScannedTarget(path)
