// The main window's Tools commands with the options dialog and the
// languages and locales dialog registered: the pages start from the views
// as they are, OK gives the views the new settings and writes the options
// file, and Cancel changes nothing.
#include <QAction>
#include <QListWidget>
#include <QTreeWidget>

#include <filesystem>

#include "editor/grid/grid_dialogs.h"
#include "editor/main/main_form.h"
#include "editor/options/environment_pages.h"
#include "editor/options/languages_dialogs.h"
#include "editor/options/options_dialog.h"
#include "editor/views/document_view.h"
#include "editor/views/environment.h"
#include "editor_test_support.h"
#include "platform/dialog_registry.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using gui_testing::TModalScript;

class OptionsMainFormTest : public editor_testing::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    RegisterOptionsDialogs(Dialogs());
    RegisterLanguagesDialogs(Dialogs());
  }
  void TearDown() override {
    Dialogs().Unregister<IOptionsDialog>();
    Dialogs().Unregister<ILanguagesAndLocalesDialog>();
    EditorTest::TearDown();
  }
  // Unticks every option of the Tree page and closes the dialog with OK or Cancel.
  static gui_testing::TModalHandler UntickTree(bool ok) {
    return [ok](QDialog& shown) {
      auto& dialog = static_cast<TOptionsDialog&>(shown);
      dialog.TreeView()->setCurrentItem(dialog.FindNode({"Environment", "Tree"}));
      auto* page = dynamic_cast<TOptionsEnvironmentViewPage*>(dialog.CurrentFrame());
      EXPECT_NE(page, nullptr);
      if (page) {
        QListWidget* list = page->Frame()->OptionsListBox();
        // The page shows the tree as it is: its options are on.
        EXPECT_EQ(list->item(etoAutoExpand)->checkState(), Qt::Checked);
        for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
      }
      if (!ok) return static_cast<int>(QDialog::Rejected);
      EXPECT_TRUE(gui_testing::AcceptDialog(dialog));
      return static_cast<int>(QDialog::Accepted);
    };
  }
};

TEST_F(OptionsMainFormTest, OkOfTheOptionsDialogReachesTheViewsAndTheFile) {
  TMainForm form(*options_);
  QAction* command = form.Action("ToolsOptionsMenu");
  ASSERT_TRUE(command->isEnabled());
  form.Environment().Tree.Options = (1u << etoAutoExpand) | (1u << etoAutoSize);
  form.GetDocumentView()->GetTree()->ApplyEnvironment(form.Environment());
  {
    TModalScript script;
    script.Then(UntickTree(false));
    command->trigger();
  }
  EXPECT_EQ(form.Environment().Tree.Options, (1u << etoAutoExpand) | (1u << etoAutoSize));
  EXPECT_FALSE(fs::exists(options_->FileName));
  {
    TModalScript script;
    script.Then(UntickTree(true));
    command->trigger();
  }
  EXPECT_EQ(form.Environment().Tree.Options, 0u);
  TEnvironment shown;
  form.GetDocumentView()->GetTree()->StoreEnvironment(shown);
  EXPECT_EQ(shown.Tree.Options, 0u);
  EXPECT_TRUE(fs::exists(options_->FileName));
}

TEST_F(OptionsMainFormTest, LanguagesAndLocalesOpensOnTheSystemLanguages) {
  TMainForm form(*options_);
  QAction* command = form.Action("ToolsLanguagesAndLocalesMenu");
  ASSERT_TRUE(command->isEnabled());
  TModalScript script;
  int languages = -1;
  script.Then([&](QDialog& shown) {
    auto& dialog = static_cast<TLanguagesAndLocalesDialog&>(shown);
    languages = dialog.TreeView->topLevelItemCount();
    return static_cast<int>(QDialog::Rejected);
  });
  command->trigger();
  EXPECT_EQ(script.Titles(), std::vector<std::string>{"Languages and Locales"});
  EXPECT_EQ(languages, SystemLanguages().Count());
}

}  // namespace
}  // namespace gs
