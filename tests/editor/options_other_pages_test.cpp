// The options pages whose frames come from the Java and Palm parts: once
// registered they are the real frames, show the options and write them back
// on OK only.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "editor/forms/mapping_dialogs.h"
#include "editor/options/options_dialog.h"
#include "editor/options/other_pages.h"
#include "editor/options/platform_pages.h"
#include "editor/target_dialogs/java_frames.h"
#include "editor/target_dialogs/palm_frames.h"
#include "exchange/program_classes.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/options/component_mapping.h"
#include "project/options/rad_options.h"
#include "targets/other/java/java_run_options.h"
#include "tools/gui_test_support.h"
#include "tools/test_files.h"
#include "uikit/combo_routines.h"

namespace gs {
namespace {

// Does its registration in the constructor so that, as a fixture member, it can run before the
// members declared after it are built.
struct TClassesAndOtherPages {
  TClassesAndOtherPages() {
    RegisterProgramClasses();
    RegisterOtherOptionsPages();
  }
};

class OptionsOtherPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the address of a fixture member is handed over, so TearDown has to take it back before
    // the fixture is destroyed.
    SetUserInterface(&ui);
    options.ProgramFolder = testing_tools::MakeUniqueTestDir("options_other_pages").string();
  }
  void TearDown() override { SetUserInterface(nullptr); }

  // Gives the Java section in its concrete type. If the cast fails, the failure is recorded and
  // the shared JavaRunOptions() stands in, so the caller still gets a valid reference.
  TJavaOptions& Java() {
    auto* java = dynamic_cast<TJavaOptions*>(options.Java.get());
    EXPECT_NE(java, nullptr);
    return java ? *java : JavaRunOptions();
  }

  // A fresh dialog on the options with the page at path shown.
  template <class F>
  F* Show(const std::vector<QString>& path) {
    // Assigning the new dialog destroys the one before it without GetOptions, which amounts to
    // Cancel. Page pointers from an earlier Show are dead from here on.
    dialog = std::make_unique<TOptionsDialog>();
    dialog->SetOptions(options);
    QTreeWidgetItem* node = dialog->FindNode(path);
    EXPECT_NE(node, nullptr);
    // Selecting the node is what brings its page up, so CurrentFrame is read only afterwards. The
    // cast gives null when the page is of another class than F, and the tests assert on that.
    dialog->TreeView()->setCurrentItem(node);
    return dynamic_cast<F*>(dialog->CurrentFrame());
  }

  // Members are built in the order of declaration: this one must stay ahead of options, so that
  // the classes are registered when TOptions is constructed.
  TClassesAndOtherPages classes;
  TScriptedUserInterface ui;
  TOptions options;
  std::unique_ptr<TOptionsDialog> dialog;
};

TEST_F(OptionsOtherPagesTest, RegisteredPagesAreTheRealFramesUnderTheirNames) {
  struct Case {
    std::vector<QString> Path;
    const char* Name;
    const char* ClassName;
  };
  const Case cases[] = {
      {{"Java", "J2ME"}, "OptionsJ2MeFrame", "gs::TOptionsJ2MeFrame"},
      {{"Java", "J2SE/J2EE"}, "OptionsJavaFrame", "gs::TOptionsJavaFrame"},
      {{"Palm", "Emulator"}, "OptionsPalmEmulatorFrame", "gs::TOptionsPalmEmulatorFrame"},
      {{"Palm", "Simulator"}, "OptionsPalmSimulatorFrame", "gs::TOptionsPalmSimulatorFrame"},
  };
  // The page is fetched through the base class so that a wrong frame still arrives here and fails
  // on its class name instead of on a null pointer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TOptionsFrame* page = Show<TOptionsFrame>(c.Path);
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->metaObject()->className(), c.ClassName);
    EXPECT_EQ(page->objectName().toStdString(), c.Name);
    // The help topic is the page's object name, so renaming a frame also changes the topic it asks
    // for.
    EXPECT_EQ(dialog->GetHelpTopic(), c.Name);
  }
}

TEST_F(OptionsOtherPagesTest, J2MePageLoadsAndWritesBackOnOkOnly) {
  // The options are set before Show, because the dialog takes them over in SetOptions when it is
  // made.
  Java().J2Me.SetParameters("-Xheapsize:1M");
  auto* page = Show<TOptionsJ2MeFrame>({"Java", "J2ME"});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ParametersEdit->text(), "-Xheapsize:1M");

  page->ParametersEdit->setText(QStringLiteral("-Xdebug"));
  dialog.reset();  // Cancel
  EXPECT_EQ(Java().J2Me.GetParameters(), "-Xheapsize:1M");

  // The first dialog is gone, so the page has to be fetched again. The same edit is then repeated,
  // and only the way the dialog ends differs between the two rounds.
  page = Show<TOptionsJ2MeFrame>({"Java", "J2ME"});
  ASSERT_NE(page, nullptr);
  page->ParametersEdit->setText(QStringLiteral("-Xdebug"));
  dialog->GetOptions(options);  // OK
  EXPECT_EQ(Java().J2Me.GetParameters(), "-Xdebug");
}

TEST_F(OptionsOtherPagesTest, J2SePageLoadsAndWritesBackOnOkOnly) {
  // Two separate folders give two distinct paths. No file named java is created in either, so the
  // page has to show and store a path whether or not a program is there.
  const std::string before = testing_tools::MakeUniqueTestDir("vm_a").string() + "/java";
  const std::string after = testing_tools::MakeUniqueTestDir("vm_b").string() + "/java";
  Java().J2Se.SetApplication(before);
  auto* page = Show<TOptionsJavaFrame>({"Java", "J2SE/J2EE"});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(WideToUtf8(GetComboText(page->VirtualMachineCombo)), before);

  // The new path is not one the test has given the page before, hence the flag that goes with the
  // text.
  SetComboText(page->VirtualMachineCombo, Utf8ToWide(after), kComboAddMissing);
  dialog.reset();
  EXPECT_EQ(Java().J2Se.GetApplication(), before);

  page = Show<TOptionsJavaFrame>({"Java", "J2SE/J2EE"});
  ASSERT_NE(page, nullptr);
  SetComboText(page->VirtualMachineCombo, Utf8ToWide(after), kComboAddMissing);
  // GetOptions collects the edits of the dialog's pages into options, which is what OK comes to in
  // these tests.
  dialog->GetOptions(options);
  EXPECT_EQ(Java().J2Se.GetApplication(), after);
}

// The emulator and the simulator pages each write their own tester.
TEST_F(OptionsOtherPagesTest, PalmPagesLoadAndWriteTheirOwnTesterOnOkOnly) {
  // The testers are held by reference, so the checks read the live options. The const of the cases
  // does not reach through the references, which lets the loop assign to them.
  struct Case {
    QString Page;
    TPalmTester& Tester;
    TPalmTester& Other;
  };
  const Case cases[] = {
      {QStringLiteral("Emulator"), options.Palm.Emulator, options.Palm.Simulator},
      {QStringLiteral("Simulator"), options.Palm.Simulator, options.Palm.Emulator},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Page.toStdString());
    // All values are set anew in each round, since the first one leaves "/opt/palm/new" in the
    // emulator, which is the other tester of the second round.
    c.Tester.Executable = "/opt/palm/old";
    c.Tester.Close = true;
    c.Other.Executable = "/opt/palm/other";
    // One frame class serves both pages, so the cast cannot tell them apart; only the path and the
    // tester that gets written do.
    auto* page = Show<TPalmTesterFrame>({"Palm", c.Page});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ApplicationEdit->text(), "/opt/palm/old");
    EXPECT_TRUE(page->CloseApplicationCheck->isChecked());

    page->ApplicationEdit->setText(QStringLiteral("/opt/palm/new"));
    page->CloseApplicationCheck->setChecked(false);
    dialog.reset();
    EXPECT_EQ(c.Tester.Executable, "/opt/palm/old");
    EXPECT_TRUE(c.Tester.Close);

    page = Show<TPalmTesterFrame>({"Palm", c.Page});
    ASSERT_NE(page, nullptr);
    page->ApplicationEdit->setText(QStringLiteral("/opt/palm/new"));
    page->CloseApplicationCheck->setChecked(false);
    dialog->GetOptions(options);
    EXPECT_EQ(c.Tester.Executable, "/opt/palm/new");
    EXPECT_FALSE(c.Tester.Close);
    // A page bound to the wrong tester would overwrite this path, which the dialog loaded but no
    // edit touched.
    EXPECT_EQ(c.Other.Executable, "/opt/palm/other");
  }
}

// Add and Edit of the keywords pages go through the keyword dialog: a new
// keyword is the user's own (name and class editable), a built-in one keeps
// its name and offers Default; Cancel changes nothing.
TEST_F(OptionsOtherPagesTest, KeywordsAddAndEditThroughTheKeywordDialog) {
  TRadMappings& mappings = options.Vcl.Mappings();
  const int keywords = mappings.Keywords.Count();
  ASSERT_GT(keywords, 0);
  // Name and class are copied as strings, so the comparisons after SaveOptions do not depend on
  // entries that saving may replace.
  const std::string builtIn = mappings.Keywords.Get(0)->Name;
  const std::string builtInClass = mappings.Keywords.Get(0)->ComponentClass;
  // The page stands alone without the options dialog, so the test makes the calls to LoadOptions
  // and SaveOptions itself.
  TOptionsKeywordsFrame page(rpVcl);
  page.LoadOptions(options);
  TKeywordMappingsFrame& frame = *page.Frame();
  EXPECT_TRUE(frame.AddButton->isEnabled());

  // Filled by the first handler and compared by the second and at the end. The handlers capture it
  // by reference, so it is declared ahead of the script.
  std::string chosenClass;
  // Each modal dialog that opens takes the next handler in order: add and accept, edit and cancel,
  // edit and accept, then edit a built-in keyword and cancel. The clicks below must keep to this
  // sequence.
  gui_testing::TModalScript script;
  script
      .Then([&](QDialog& dialog) {
        auto* keyword = dynamic_cast<TMapKeywordDialog*>(&dialog);
        // EXPECT with an early return is used because the ASSERT macros return no value and cannot
        // stand in a lambda that returns an int.
        EXPECT_NE(keyword, nullptr);
        if (!keyword) return int(QDialog::Rejected);
        EXPECT_TRUE(keyword->NameEdit()->isEnabled());
        EXPECT_TRUE(keyword->NameEdit()->text().isEmpty());
        EXPECT_GT(keyword->ComponentComboBox()->count(), 1);
        keyword->NameEdit()->setText(QStringLiteral("FancyGrid"));
        // Index 1 exists because the count was just checked to be above 1. The class is read back
        // from the dialog, so the test does not depend on which one is listed there.
        keyword->ComponentComboBox()->setCurrentIndex(1);
        chosenClass = keyword->GetSelectedClass();
        EXPECT_TRUE(gui_testing::AcceptDialog(*keyword));
        return int(QDialog::Accepted);
      })
      .Then([&](QDialog& dialog) {
        auto* keyword = dynamic_cast<TMapKeywordDialog*>(&dialog);
        EXPECT_EQ(keyword->NameEdit()->text(), "FancyGrid");
        EXPECT_EQ(keyword->GetSelectedClass(), chosenClass);
        // Typed only to be thrown away: the dialog is rejected, so the row must not take this
        // name.
        keyword->NameEdit()->setText(QStringLiteral("Ignored"));
        return int(QDialog::Rejected);
      })
      .Then([&](QDialog& dialog) {
        auto* keyword = dynamic_cast<TMapKeywordDialog*>(&dialog);
        EXPECT_TRUE(keyword->NameEdit()->isEnabled());
        EXPECT_FALSE(keyword->DefaultButton()->isEnabled());  // no built-in entry
        keyword->NameEdit()->setText(QStringLiteral("FancierGrid"));
        EXPECT_TRUE(gui_testing::AcceptDialog(*keyword));
        return int(QDialog::Accepted);
      })
      .Then([&](QDialog& dialog) {
        auto* keyword = dynamic_cast<TMapKeywordDialog*>(&dialog);
        EXPECT_EQ(keyword->NameEdit()->text().toStdString(), builtIn);
        EXPECT_FALSE(keyword->NameEdit()->isEnabled());
        EXPECT_TRUE(keyword->DefaultButton()->isEnabled());
        return int(QDialog::Rejected);
      });
  frame.AddButtonClick();
  ASSERT_EQ(frame.RowCount(), keywords + 1);
  ASSERT_FALSE(chosenClass.empty());
  frame.EditButtonClick();  // the new row is selected; cancelled
  frame.EditButtonClick();
  // Row 0 is the keyword read as builtIn at the start, as the frame lists the keywords in the
  // order of the mappings.
  frame.List->setCurrentItem(frame.List->topLevelItem(0));
  frame.EditButtonClick();
  EXPECT_EQ(script.Titles(), (std::vector<std::string>{"Add Keyword", "Edit Keyword", "Edit Keyword", "Edit Keyword"}));

  page.SaveOptions(options);
  // One more and not two: the accepted edit renamed the added row in place, which is also why the
  // first name can no longer be found.
  EXPECT_EQ(mappings.Keywords.Count(), keywords + 1);
  EXPECT_EQ(mappings.Keywords.Find("FancyGrid"), nullptr);
  ASSERT_NE(mappings.Keywords.Find("FancierGrid"), nullptr);
  EXPECT_EQ(mappings.Keywords.Find("FancierGrid")->ComponentClass, chosenClass);
  ASSERT_NE(mappings.Keywords.Find(builtIn), nullptr);
  EXPECT_EQ(mappings.Keywords.Find(builtIn)->ComponentClass, builtInClass);
}

}  // namespace
}  // namespace gs
