// Loose .resx and text resources as a target of their own: the files of a
// mask (localized ones left out), written beside the originals in bundle
// layout and compiled, text resources never compiled.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/unicode.h"
#include "targets/windows/dotnet/net_resource_target.h"
#include "targets/windows/dotnet_satellite_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

class DotNetResourceTargetTest : public testing::DotNetAppTest {
 protected:
  void SetUp() override {
    DotNetAppTest::SetUp();
    // Our own compiler of .resx files, so that the test needs no Mono.
    options->Net.ResGenPath.clear();
  }
};

TEST_F(DotNetResourceTargetTest, MaskTakesTheNeutralFilesAndBuildsThemBeside) {
  Write("Res/Form1.resx", std::string(testing::kResxHead) + testing::kAppFormResx);
  Write("Res/Form1.de.resx", std::string(testing::kResxHead) + testing::kAppFormResx);
  Write("Res/Strings.resx", std::string(testing::kResxHead) + testing::kAppStringsResx);
  Write("Res/Notes.txt", "# comment\nTitle=Notes\n");
  auto* target = AddTarget<TNetResourceTarget>(Path("Res/*.resx"));
  Scan();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  ASSERT_TRUE(target->FindNode(u"Forms"));
  ASSERT_TRUE(target->FindNode(u"Strings"));
  EXPECT_EQ(target->FindNode(u"Forms")->GetNodeCount(), 1);
  EXPECT_TRUE(target->FindNode(u"Strings")->FindNode(u"Strings"));
  EXPECT_EQ(TranslateNative(u"Hello", u"Hallo"), 1);
  Build();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  EXPECT_TRUE(fs::exists(Path("Res/Strings.de-DE.resx")));
  EXPECT_TRUE(fs::exists(Path("Res/Strings.de-DE.resources")));
  EXPECT_TRUE(fs::exists(Path("Res/Form1.de-DE.resx")));
  EXPECT_FALSE(fs::exists(Path("Res/Form1.de.de-DE.resx")));
  EXPECT_FALSE(fs::exists(Path("Res/Notes.de-DE.txt")));
}

TEST_F(DotNetResourceTargetTest, TextResourceIsWrittenButNeverCompiled) {
  Write("Res/Notes.txt", "# comment\nTitle=Notes\n");
  auto* target = AddTarget<TNetResourceTarget>(Path("Res/Notes.txt"));
  Scan();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  EXPECT_EQ(TranslateNative(u"Notes", u"Notizen"), 1);
  Build();
  EXPECT_EQ(ReadFile(Path("Res/Notes.de-DE.txt")), "# comment\nTitle=Notizen\n");
  EXPECT_FALSE(fs::exists(Path("Res/Notes.de-DE.resources")));
  (void)target;
}

TEST_F(DotNetResourceTargetTest, LocalizedNamesAndStoredSettings) {
  EXPECT_EQ(TNetResourceTarget::GetFileLanguage("Form1.de-DE.resx"), "de_DE");
  EXPECT_EQ(TNetResourceTarget::GetFileLanguage("Form1.resx"), "");
  Write("Res/Strings.resx", std::string(testing::kResxHead) + testing::kAppStringsResx);
  auto* target = AddTarget<TNetResourceTarget>(Path("Res/Strings.resx"));
  EXPECT_TRUE(target->IsLocalizedFileName("Strings.fr.resx"));
  target->SetOptions(static_cast<std::uint8_t>(target->NetSettings().Options | (1u << noDeleteResx)));
  doc->SaveToFile(Path("project.gpr"));
  const std::string saved = ReadFile(Path("project.gpr"));
  EXPECT_NE(saved.find("deleteresx=\"1\""), std::string::npos) << saved;
  // The linker and language parameters belong to the satellite kinds.
  EXPECT_EQ(saved.find("alparameters"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("<fonts"), std::string::npos) << saved;
}

}  // namespace
}  // namespace gs
