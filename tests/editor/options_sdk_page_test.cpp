// The page of one Symbian SDK: every field of the SDK is shown and written
// back, the device only counts for 7.0, Clear keeps the version, and the
// page cannot be left without a preprocessor file and an include folder.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

#include "editor/options/options_dialog.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tools/gui_test_support.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Fixture with a scratch directory and its own options. A test fills the options through AddSdk
// first and then calls OpenOnFirstSdk, which hands them to a new dialog; messages the page raises
// are recorded in ui and read back with Shown.
class OptionsSdkPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui);
    dir = testing_tools::MakeUniqueTestDir("options_sdk_page");
    fs::create_directories(dir / "epoc32" / "include");
    // One-byte files are enough, because the tests use them as paths to existing files and never
    // run them. Each temporary stream closes at the end of its statement, so the file is on disk
    // before the next step.
    for (const char* name : {"cpp.exe", "rcomp.exe", "epoc.exe"}) std::ofstream(dir / name) << "x";
  }
  void TearDown() override { SetUserInterface(nullptr); }

  std::string Path(const char* name) const { return (dir / name).string(); }
  // The reference is taken before the move leaves sdk null. It names the heap object handed to the
  // list, so a test can go on filling in fields after the call.
  TSymbianSdk& AddSdk(const char16_t* name) {
    auto sdk = std::make_unique<TSymbianSdk>();
    sdk->Name = name;
    TSymbianSdk& ref = *sdk;
    options.Symbian.Sdks.Add(std::move(sdk));
    return ref;
  }
  // Selecting the first child of the SDK node is what brings up the page. The cast gives null when
  // the current frame is of another kind, so callers assert on the result before using it. A
  // second call replaces the dialog, which ends the use of any page pointer from the first.
  TOptionsSymbianSdkFrame* OpenOnFirstSdk() {
    dialog = std::make_unique<TOptionsDialog>();
    dialog->SetOptions(options);
    dialog->TreeView()->setCurrentItem(dialog->SdksNode()->child(0));
    return dynamic_cast<TOptionsSymbianSdkFrame*>(dialog->CurrentFrame());
  }
  std::vector<WideString> Shown(const char* kind) const {
    std::vector<WideString> list;
    for (const auto& item : ui.shown)
      if (item.kind == kind) list.push_back(item.message);
    return list;
  }

  TScriptedUserInterface ui;
  fs::path dir;
  TOptions options;
  // Declared last and so destroyed first, while the options and ui above still exist.
  std::unique_ptr<TOptionsDialog> dialog;
};

TEST_F(OptionsSdkPageTest, EveryFieldIsShownAndWrittenBackOnOkOnly) {
  TSymbianSdk& stored = AddSdk(u"Series 60");
  stored.Version = 1;
  stored.Preprocessor = Path("cpp.exe");
  stored.IncludeDir = Path("epoc32/include");
  stored.ResourceCompiler = Path("rcomp.exe");
  stored.Emulator = Path("epoc.exe");
  stored.ApplicationDir = dir.string();
  // A separate copy is needed for the Cancel check: stored refers to the object inside options, so
  // comparing against it would compare the SDK with itself.
  TSymbianSdk before;
  before.Assign(stored);

  TOptionsSymbianSdkFrame* page = OpenOnFirstSdk();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->VersionCombo->currentIndex(), 1);
  EXPECT_EQ(page->VersionCombo->currentText(), "Symbian OS 6.1 (Series 60)");
  EXPECT_EQ(page->PreprocessorEdit->text().toStdString(), stored.Preprocessor);
  EXPECT_EQ(page->IncludeDirEdit->text().toStdString(), stored.IncludeDir);
  EXPECT_EQ(page->ResourceCompilerEdit->text().toStdString(), stored.ResourceCompiler);
  EXPECT_TRUE(page->DeviceEdit->text().isEmpty());
  EXPECT_EQ(page->EmulatorEdit->text().toStdString(), stored.Emulator);
  EXPECT_EQ(page->ApplicationDirEdit->text().toStdString(), stored.ApplicationDir);
  EXPECT_TRUE(page->IsValid());

  // Each field changed on the page reaches the SDK on OK.
  auto change = [&](TOptionsSymbianSdkFrame& p) {
    // Every value differs from the stored one, for example version 1 becomes 2 and cpp.exe becomes
    // rcomp.exe, so a field that is not written back shows up. Version 2 is the one for which the
    // device field is enabled.
    p.VersionCombo->setCurrentIndex(2);
    p.PreprocessorEdit->setText(QString::fromStdString(Path("rcomp.exe")));
    p.IncludeDirEdit->setText(QString::fromStdString(dir.string()));
    p.ResourceCompilerEdit->setText(QString::fromStdString(Path("cpp.exe")));
    p.DeviceEdit->setText(QStringLiteral("com.nokia.series80"));
    p.EmulatorEdit->setText(QString::fromStdString(Path("cpp.exe")));
    p.ApplicationDirEdit->setText(QString::fromStdString(Path("epoc32")));
  };
  change(*page);
  // Dropping the dialog without calling GetOptions discards the edits. The page pointer is dead
  // from here until OpenOnFirstSdk sets it again.
  dialog.reset();  // Cancel
  EXPECT_TRUE(options.Symbian.Sdks.GetSdk(0)->IsEqual(before));

  page = OpenOnFirstSdk();
  ASSERT_NE(page, nullptr);
  change(*page);
  // The changed paths still name an existing file (rcomp.exe) and an existing folder (the test
  // directory), so the page lets go before the values are fetched.
  ASSERT_TRUE(page->CanLeave(dialog->SdksNode()->child(0)));
  dialog->GetOptions(options);
  // Looked up again after GetOptions has written to options, rather than read through the earlier
  // reference. The name was never edited and has to survive the round trip.
  const TSymbianSdk& saved = *options.Symbian.Sdks.GetSdk(0);
  EXPECT_EQ(saved.Name, u"Series 60");
  EXPECT_EQ(saved.Version, 2);
  EXPECT_EQ(saved.Preprocessor, Path("rcomp.exe"));
  EXPECT_EQ(saved.IncludeDir, dir.string());
  EXPECT_EQ(saved.ResourceCompiler, Path("cpp.exe"));
  EXPECT_EQ(saved.Device, u"com.nokia.series80");
  EXPECT_EQ(saved.Emulator, Path("cpp.exe"));
  EXPECT_EQ(saved.ApplicationDir, Path("epoc32"));
}

TEST_F(OptionsSdkPageTest, OnlyVersion70HasADeviceAndClearKeepsTheVersion) {
  TOptionsSymbianSdkFrame page;
  EXPECT_EQ(page.VersionCombo->currentIndex(), 1) << "a new page starts at 6.1";
  const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {2, true}};
  for (const auto& [version, device] : cases) {
    SCOPED_TRACE(version);
    page.VersionCombo->setCurrentIndex(version);
    EXPECT_EQ(page.DeviceEdit->isEnabled(), device);
    EXPECT_EQ(page.DeviceLabel->isEnabled(), device);
    // Sdk() follows the combo box at once, with no SaveToSdk in between.
    EXPECT_EQ(page.Sdk().Version, version);
  }

  TSymbianSdk sdk;
  sdk.Name = u"UIQ";
  // A new page starts at index 1, so 2 tells a version that Clear kept from one it reset.
  sdk.Version = 2;
  sdk.Preprocessor = Path("cpp.exe");
  sdk.IncludeDir = dir.string();
  sdk.Device = u"com.uiq";
  page.LoadFromSdk(sdk);
  EXPECT_TRUE(page.DeviceEdit->isEnabled());
  page.Clear();
  TSymbianSdk cleared;
  page.SaveToSdk(cleared);
  EXPECT_TRUE(cleared.Name.empty());
  EXPECT_EQ(cleared.Version, 2);
  EXPECT_TRUE(cleared.Preprocessor.empty());
  EXPECT_TRUE(cleared.IncludeDir.empty());
  EXPECT_TRUE(cleared.Device.empty());
  EXPECT_TRUE(page.PreprocessorEdit->text().isEmpty());
  EXPECT_FALSE(page.IsValid());
}

// The dialog's OK runs the page's check: first the preprocessor, then the
// include folder; each refusal shows its reason and selects the page.
TEST_F(OptionsSdkPageTest, OkIsRefusedWithoutPreprocessorFileOrIncludeFolder) {
  TSymbianSdk& stored = AddSdk(u"S60");
  stored.Preprocessor = Path("missing.exe");
  stored.IncludeDir = Path("epoc32/include");
  TOptionsSymbianSdkFrame* page = OpenOnFirstSdk();
  ASSERT_NE(page, nullptr);
  QTreeWidgetItem* sdkNode = dialog->SdksNode()->child(0);
  // Selection moves away from the SDK page first, so that the refusal has to bring it back to
  // sdkNode.
  dialog->TreeView()->setCurrentItem(dialog->FindNode({"Environment", "Settings"}));

  struct Case {
    std::string Preprocessor;
    std::string IncludeDir;
    const char16_t* Message;
  };
  // Each path fails in two ways: it does not exist, or it exists as the wrong kind, such as the
  // folder epoc32 given as preprocessor or the file cpp.exe given as include folder. The other
  // path is valid in each case, so the expected message can only come from the bad one.
  const Case cases[] = {
      {Path("missing.exe"), Path("epoc32/include"), u"You must give the full pathname of the preprocessor application"},
      {Path("epoc32"), Path("epoc32/include"), u"You must give the full pathname of the preprocessor application"},
      {Path("cpp.exe"), Path("nowhere"), u"You must give the full path of the include directory"},
      {Path("cpp.exe"), Path("cpp.exe"), u"You must give the full path of the include directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Preprocessor + " " + c.IncludeDir);
    ui.shown.clear();
    page->PreprocessorEdit->setText(QString::fromStdString(c.Preprocessor));
    page->IncludeDirEdit->setText(QString::fromStdString(c.IncludeDir));
    EXPECT_FALSE(page->CanLeave(sdkNode));
    EXPECT_EQ(dialog->TreeView()->currentItem(), sdkNode);
    // Comparing the whole list also demands exactly one information message, which is why ui.shown
    // is emptied at the start of each pass.
    EXPECT_EQ(Shown("information"), std::vector<WideString>{c.Message});
  }
  // The same page is repaired after four refusals, showing that a refusal leaves nothing behind
  // that blocks a later attempt. No message of any kind may appear this time.
  page->PreprocessorEdit->setText(QString::fromStdString(Path("cpp.exe")));
  page->IncludeDirEdit->setText(QString::fromStdString(Path("epoc32/include")));
  ui.shown.clear();
  EXPECT_TRUE(page->CanLeave(sdkNode));
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(OptionsSdkPageTest, Gallery) {
  TSymbianSdk& stored = AddSdk(u"Series 80");
  // Version 2 with a device gives a picture in which the device field is enabled and filled.
  stored.Version = 2;
  stored.Preprocessor = Path("cpp.exe");
  stored.IncludeDir = Path("epoc32/include");
  stored.Device = u"com.nokia.series80";
  TOptionsSymbianSdkFrame* page = OpenOnFirstSdk();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(gui_testing::GrabToGallery(*dialog, "editor", "OptionsSymbianSdkPage").empty());
  // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
  // texts that are cut off.
  EXPECT_EQ(gui_testing::FindCutOffTexts(*dialog), std::vector<std::string>{});
}

}  // namespace
}  // namespace gs
