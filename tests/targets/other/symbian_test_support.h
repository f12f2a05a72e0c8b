// A German project with one Symbian SDK in the options and the helpers the
// Symbian tests share: project and resource files written to the test's
// folder, stand-in SDK tools made as small shell scripts at test time (a
// preprocessor that copies the script, a resource compiler that records
// its run), the real `cpp` when the system has one, and row lookups.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_target_test_support.h"
#include "foundation/scope_exit.h"
#include "project/options/options.h"
#include "project/options/options_symbian.h"
#include "targets/other/symbian/symbian_nodes.h"
#include "targets/other/symbian/symbian_target.h"

namespace gs::testing {

class SymbianTest : public FileTargetTest {
 protected:
  void RegisterClasses() override { RegisterSymbianTarget(); }

  void SetUp() override {
    FileTargetTest::SetUp();
    // The preprocessed texts go to a temporary folder of the test's own.
    const char* temp = std::getenv("TMPDIR");
    savedTemp_ = temp ? temp : "";
    hadTemp_ = temp != nullptr;
    std::filesystem::create_directories(folder / "tmp");
    ::setenv("TMPDIR", Path("tmp").c_str(), 1);
    std::filesystem::create_directories(folder / "sdk" / "epoc32" / "include");
    WriteFile(Path("sdk/epoc32/include/eikon.rh"), "#define EEikCmdExit 0x100\n");
    // Tools of the stand-in SDK; the tests choose the preprocessor.
    WriteScript("copy_cpp.sh",
                "#!/bin/sh\n"
                "# The last two arguments: the script and the output.\n"
                "for last; do :; done\n"
                "out=\"$last\"\n"
                "n=0; for a; do n=$((n+1)); done\n"
                "i=0; for a; do i=$((i+1)); if [ $i -eq $((n-1)) ]; then in=\"$a\"; fi; done\n"
                "printf '%s\\n' \"$@\" > \"$0.args\"\n"
                "printf 'EPOCROOT=%s\\n' \"${EPOCROOT-unset}\" >> \"$0.args\"\n"
                "cat \"$in\" > \"$out\"\n");
    WriteScript("rcomp.sh",
                "#!/bin/sh\n"
                "printf '%s\\n' \"$PWD\" \"$@\" > \"$0.args\"\n"
                "printf 'EPOCROOT=%s\\nEPOCDEVICE=%s\\n' \"${EPOCROOT-unset}\" \"${EPOCDEVICE-unset}\" >> \"$0.args\"\n"
                "if [ -f \"$0.fail\" ]; then cat \"$0.fail\" >&2; exit 3; fi\n"
                "for a; do case \"$a\" in -o*) out=\"${a#-o}\";; -s*) src=\"${a#-s}\";; esac; done\n"
                "cp \"$src\" \"$out\"\n");
    auto sdk = std::make_unique<TSymbianSdk>();
    sdk->Name = u"Test SDK";
    sdk->Version = 1;
    sdk->Preprocessor = Path("copy_cpp.sh");
    sdk->IncludeDir = Path("sdk/epoc32/include");
    sdk->ResourceCompiler = Path("rcomp.sh");
    sdk->Device = u"test-device";
    options->Symbian.Sdks.Clear();
    options->Symbian.Sdks.Add(std::move(sdk));
  }

  void TearDown() override {
    if (hadTemp_)
      ::setenv("TMPDIR", savedTemp_.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    FileTargetTest::TearDown();
  }

  TSymbianSdk& Sdk() { return *options->Symbian.Sdks.First(); }

  void WriteScript(const std::string& name, const std::string& text) {
    WriteFile(Path(name), text);
    ::chmod(Path(name).c_str(), 0755);
  }

  // The system's C preprocessor, or empty.
  static std::string SystemCpp() {
    for (const char* candidate : {"/usr/bin/cpp", "/bin/cpp", "/usr/local/bin/cpp"})
      if (std::filesystem::exists(candidate)) return candidate;
    return std::string();
  }

  // A Symbian target over the project file, with the test SDK.
  TSymbianTarget* AddProject(const std::string& mmp, const std::string& text) {
    WriteFile(Path(mmp), text);
    auto* target = AddFileTarget<TSymbianTarget>(Path(mmp));
    target->SetSdk(u"Test SDK");
    return target;
  }
  // A project of one script with the given text.
  TSymbianTarget* AddScript(const std::string& text, const std::string& script = "app.rss") {
    WriteFile(Path(script), text);
    return AddProject("app.mmp", "TARGET app.app\nTARGETPATH \\system\\apps\\app\nUID 0x100039CE 0x10005B91\n"
                                 "RESOURCE " + script + "\n");
  }

  static TSymbianResourceFileNode* FileNode(TSymbianTarget& target, const std::u16string& name = u"app.rss") {
    return dynamic_cast<TSymbianResourceFileNode*>(target.FindNode(name));
  }
  static TNode* Child(TNode* node, const std::u16string& name) { return node ? node->FindNode(name) : nullptr; }
  static TStringLink* Row(TItem* item, const std::u16string& name) {
    return item ? item->FindLinkOf<TStringLink>(name) : nullptr;
  }
  static std::string Native(TItem* item, const std::u16string& name) {
    TStringLink* link = Row(item, name);
    return link ? WideToUtf8(link->GetNative()) : std::string("<none>");
  }
  // "name=native" of the string rows of an item that have a row, in name order.
  static std::vector<std::string> Rows(const TItem& item) {
    std::vector<std::string> out;
    for (int i = 0; i < item.LinkCount(); ++i)
      if (const auto* link = dynamic_cast<const TStringLink*>(item.GetLink(i)); link && link->GetRow())
        out.push_back(WideToUtf8(link->GetName()) + "=" + WideToUtf8(link->GetNative()));
    return out;
  }
  std::string Log() const { return ::testing::PrintToString(LogLines()); }
  // The localized copy of a script for the German language.
  std::string GermanCopy(const std::string& script = "app.rss") const {
    const auto* target = dynamic_cast<const TSymbianTarget*>(doc->GetTarget(0));
    const std::string name =
        target->LocalizedFile().GetFileNameForLanguage(Path(script), doc->GetLanguage(0), false);
    return std::filesystem::path(name).replace_extension(".rpp").string();
  }
  // The preprocessed texts a run left in the temporary folder.
  int TemporaryFiles() const {
    int count = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "tmp", ec)) {
      (void)entry;
      ++count;
    }
    return count;
  }

 private:
  std::string savedTemp_;
  bool hadTemp_ = false;
};

}  // namespace gs::testing
