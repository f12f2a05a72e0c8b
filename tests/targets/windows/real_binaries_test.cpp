// Wine's own programs as real inputs: every dialog and menu of notepad.exe,
// regedit.exe and comdlg32.dll scans, an untranslated build holds every
// resource byte for byte as the file has it (in the language the build
// takes), and a pseudo-translated notepad starts under wine.
#include <gtest/gtest.h>

#include <filesystem>

#include "targets/windows/binary_target_test_support.h"
#include "targets/windows/resources/dialog_resources.h"
#include "targets/windows/resources/menu_resources.h"

namespace gs::testing_tools {
namespace {

// Where Debian's wine keeps its 64-bit Windows programs and libraries.
std::string WineFile(const std::string& name) {
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu/wine/x86_64-windows", "/usr/lib/wine/x86_64-windows"}) {
    const std::filesystem::path p = std::filesystem::path(dir) / name;
    std::error_code ec;
    if (std::filesystem::exists(p, ec)) return p.string();
  }
  return {};
}

// Every string row of the node (its data object's too), pseudo translated
// in the language; the number of rows.
int PseudoTranslate(TNode& node, int language) {
  TRowList rows;
  node.CollectRows(rows);
  if (auto* data = dynamic_cast<TItem*>(node.GetDataObject())) data->CollectRows(rows);
  int count = 0;
  for (int i = 0; i < rows.Count(); ++i) {
    TRow* row = rows.GetRow(i);
    if (!row->IsString() || !row->GetNative()) continue;
    const WideString native = row->GetNative()->GetAsText();
    if (native.empty()) continue;
    TTranslation* t = row->GetTranslation(language);
    t->CreateValue();
    t->GetValue()->SetAsText(u"\u00c4" + native + u"\u00df");
    t->SetStatus(tsTranslated);
    ++count;
  }
  return count;
}

class WinRealBinaryTest : public WinBinaryTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WinRealBinaryTest, ScansAndRebuildsUntranslatedByteForByte) {
  const std::string original = WineFile(GetParam());
  if (original.empty()) GTEST_SKIP() << GetParam() << " of wine is not installed";
  const std::string file = CopyIntoTest(original, GetParam());
  auto module = PeModule::LoadFromFile(file);
  int dialogs = 0, menus = 0;
  for (const PeResource& r : module->Resources()) {
    if (r.type == TWinResourcePointer(5)) ++dialogs;
    if (r.type == TWinResourcePointer(4)) ++menus;
  }
  EXPECT_GT(dialogs + menus, 0);
  // German, of which wine's programs hold a variant of most resources, and
  // Japanese, of which they hold fewer: both ways a build takes are met.
  for (const char* code : {"de_DE", "ja_JP"}) {
    SCOPED_TRACE(code);
    NewDocument({code});
    TWindowsResourceBinaryTarget* target = ScannedTarget(file);
    ASSERT_EQ(task.GetErrors(), 0) << Log();
    TNode* dialogFolder = target->FindNode(u"Dialogs");
    TNode* menuFolder = target->FindNode(u"Menus");
    if (dialogs > 0) {
      ASSERT_NE(dialogFolder, nullptr);
      EXPECT_GT(dialogFolder->GetNodeCount(), 0);
      for (int i = 0; i < dialogFolder->GetNodeCount(); ++i) {
        auto* node = dynamic_cast<TWinBinaryDialogNode*>(dialogFolder->GetChild(i));
        ASSERT_NE(node, nullptr);
        EXPECT_GT(node->Form().GetCount(), 0) << WideToUtf8(node->GetName());
      }
    }
    if (menus > 0) {
      ASSERT_NE(menuFolder, nullptr);
      for (int i = 0; i < menuFolder->GetNodeCount(); ++i) {
        auto* node = dynamic_cast<TWinBinaryMenuNode*>(menuFolder->GetChild(i));
        ASSERT_NE(node, nullptr);
        EXPECT_GT(node->Items().Count(), 0) << WideToUtf8(node->GetName());
      }
    }
    doc->BuildTarget(target, 0);
    ASSERT_EQ(task.GetErrors(), 0) << Log();
    auto copy = PeModule::LoadFromFile((dir / code / GetParam()).string());
    std::vector<std::uint8_t> a, b;
    int compared = 0;
    for (const PeResource& r : copy->Resources()) {
      if (!(r.type == TWinResourcePointer(4) || r.type == TWinResourcePointer(5) || r.type == TWinResourcePointer(6) ||
            r.type == TWinResourcePointer(9)))
        continue;
      SCOPED_TRACE(WideToUtf8(ResourceNameText(r.type)) + "/" + WideToUtf8(ResourceNameText(r.name)) + " " +
                   std::to_string(r.language));
      const PeResource* source = module->Find(r.type, r.name, r.language);
      ASSERT_NE(source, nullptr) << "a language the file does not hold";
      ByteSpan before = module->DataOf(*source, a), after = copy->DataOf(r, b);
      EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin(), after.end()));
      ++compared;
    }
    EXPECT_GT(compared, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Wine, WinRealBinaryTest, ::testing::Values("notepad.exe", "regedit.exe", "comdlg32.dll"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

// A German notepad whose every dialog and menu text is pseudo translated
// starts under wine and runs until it is stopped.
TEST_F(WinBinaryTest, XvfbPseudoTranslatedNotepadRunsUnderWine) {
  const std::string original = WineFile("notepad.exe");
  if (original.empty()) GTEST_SKIP() << "notepad.exe of wine is not installed";
  const std::string wine = HaveTool("wine") ? "wine" : "";
  const std::string xvfb = FindTool("xvfb-run");
  if (wine.empty() || xvfb.empty()) GTEST_SKIP() << "wine or xvfb-run is not installed";
  const std::string file = CopyIntoTest(original, "notepad.exe");
  NewDocument({"de_DE"});
  TWindowsResourceBinaryTarget* target = ScannedTarget(file);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  int rows = 0;
  for (const char16_t* folder : {u"Dialogs", u"Menus"}) {
    TNode* node = target->FindNode(folder);
    ASSERT_NE(node, nullptr);
    for (int i = 0; i < node->GetNodeCount(); ++i) rows += PseudoTranslate(*node->GetChild(i), 0);
  }
  EXPECT_GT(rows, 10);
  doc->BuildTarget(target, 0);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  const std::string built = (dir / "de_DE" / "notepad.exe").string();
  // Stopped after a few seconds: a program that starts and stays up ends
  // by the timeout (124), one that fails ends sooner with its own code.
  TProcessResult r = RunUnderXvfb(xvfb, {"timeout", "8", wine, built});
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 124) << r.standardError;
  EXPECT_EQ(r.standardError.find("Unhandled exception"), std::string::npos) << r.standardError;
}

}  // namespace
}  // namespace gs::testing_tools
