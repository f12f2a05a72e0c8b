// The open-database dialog and the Open Database command: an embedded
// memory's folder connects at once and enables OK; opening the same
// database again keeps the memory; a new folder gets a memory of its own.
#include "memvault/open_database_dialog.h"

#include <gtest/gtest.h>

#include "memvault/main_form.h"
#include "memvault/memory_fixture.h"
#include "platform/unicode.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Opens databases through the real dialog, driven by a script, and checks which memory the form
// holds afterwards. Choose supplies the script's step: it fills in the folder, connects and
// presses OK. The form then either keeps its memory, when the database is the same, or takes a new
// one and goes offline. memory_ provides an existing memory on disk for the whole test.
class OpenDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    files_.SettingsFile = (dir_ / "memvault.gso").string();
    files_.ToolbarFile = (dir_ / "toolbar").string();
  }
  void TearDown() override { SetUserInterface(nullptr); }

  static gui_testing::TModalHandler Choose(const fs::path& folder) {
    // The folder is captured by value, because the handler runs after Choose has returned.
    return [folder](QDialog& d) {
      auto& dialog = static_cast<TTmOpenDBDialog&>(d);
      TGsWDatabaseFrame* frame = dialog.DatabaseFrame();
      frame->SetDatabaseType(dtDBISAM);
      frame->NameCombo()->setEditText(QString::fromStdString(folder.string()));
      // Has to come before the click: OK is disabled until the connection stands, and a disabled
      // button ignores click().
      EXPECT_TRUE(frame->CreateAndConnect(false));
      EXPECT_TRUE(dialog.OkBtn()->isEnabled()) << "an existing folder enables OK";
      dialog.OkBtn()->click();
      return dialog.ModalResult();
    };
  }

  TScriptedUserInterface ui_;
  fs::path dir_ = testing_tools::MakeUniqueTestDir("memvault-opendb-");
  TMemvaultFiles files_;
  memvault_test::TMemoryFixture memory_{"memvault-opendb-tm-"};
};

TEST_F(OpenDatabaseTest, TheFrameShowsTheTypesAndOkWaitsForAConnection) {
  TTmOpenDBDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open Translation Memory Database"));
  EXPECT_FALSE(dialog.OkBtn()->isEnabled());
  EXPECT_EQ(dialog.DatabaseFrame()->GetDatabaseType(), dtDBISAM);
  // A lower bound, since the list depends on the database types the system offers.
  EXPECT_GE(dialog.DatabaseFrame()->TypeCombo()->count(), 4);
  // findData gives -1 for a value that isn't in the list.
  EXPECT_EQ(dialog.DatabaseFrame()->TypeCombo()->findData(static_cast<int>(dtOracle)), -1)
      << "no Oracle driver on this system";
  gui_testing::GrabToGallery(dialog, "memvault", "open_database_dialog");
}

TEST_F(OpenDatabaseTest, OpenDatabaseSetsTheMemoryAndKeepsItForTheSameDatabase) {
  TTmEditorDialog form("", files_);
  {
    gui_testing::TModalScript script;
    script.Then(Choose(memory_.Folder()));
    form.OpenDatabase();
  }
  ASSERT_NE(form.Memory(), nullptr);
  EXPECT_FALSE(form.IsConnected()) << "the user connects with Connect";
  EXPECT_TRUE(form.Action("EditorConnectAction")->isEnabled());
  // Kept to compare the object itself, not just an equal connection.
  IGsTranslationMemory* first = form.Memory();
  {
    gui_testing::TModalScript script;
    script.Then(Choose(memory_.Folder()));
    form.OpenDatabase();
  }
  EXPECT_EQ(form.Memory(), first) << "an equal connection keeps the memory";
  ASSERT_TRUE(form.Connect());
  // Connecting has stored the connection in the current session.
  EXPECT_TRUE(form.Settings().Current()->HasConnection);
  const fs::path other = testing_tools::MakeUniqueTestDir("memvault-opendb-new-");
  {
    gui_testing::TModalScript script;
    // The folder is new and empty, yet the same steps succeed, so connecting doesn't need an
    // existing memory.
    script.Then(Choose(other));
    form.OpenDatabase();
  }
  EXPECT_FALSE(form.IsConnected()) << "choosing another database disconnects first";
  EXPECT_NE(form.Memory(), nullptr);
  // The name proves that the memory was exchanged and not merely disconnected.
  EXPECT_EQ(form.Memory()->GetDatabase()->GetDatabaseName(), Utf8ToWide(other.string()));
}

TEST_F(OpenDatabaseTest, CancelLeavesTheMemoryAlone) {
  TTmEditorDialog form("", files_);
  gui_testing::TModalScript script;
  script.Then([](QDialog& d) {
    static_cast<TTmOpenDBDialog&>(d).CancelBtn()->click();
    return static_cast<int>(mrCancel);
  });
  form.OpenDatabase();
  // The form started without a memory, so after Cancel there must still be none.
  EXPECT_EQ(form.Memory(), nullptr);
}

}  // namespace
}  // namespace gs
