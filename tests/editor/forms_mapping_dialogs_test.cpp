// The dialogs of one mapping entry: the property rule, the properties frame
// with its states against the reference rules, and the component dialog
// with its class list and sample; the components frame's Add and Edit.
#include "editor/forms/mapping_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/forms/mapping_frames.h"
#include "exchange/program_classes.h"
#include "formmodel/components/components.h"
#include "platform/dialog_registry.h"
#include "platform/ui_services.h"
#include "project/options/rad_options.h"
#include "project/targets/rad_target.h"
#include "tools/expect_throw.h"
#include "tools/gui_test_support.h"
#include "tools/test_files.h"
#include "uikit/qt_text.h"

namespace gs {
namespace {

// Tests the editing of mapping rules at two levels: dialogs that edit one property, component or
// keyword, and frames that list such entries and open those dialogs for Add and Edit. Data is
// loaded with LoadFrom, changed in the widgets and reaches a list or entry again through SaveTo. A
// reference given by SetReference decides each row's state and what Default restores, so the tests
// set it before loading. Questions and messages go to a scripted user interface shared through the
// fixture, while modal dialogs are answered by a script queued before the call that opens them.
TMapProperty* AddRule(TMapProperties& list, const std::string& name, TMapPropertyMode mode) {
  return list.AddNew(name, mode);
}

// Gives each test the registered program classes and a scripted user interface. Its answers are
// set in advance for the questions a test expects, and the messages that were shown are kept in
// order for checking.
class MappingDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before each test, so with several tests in one process the registration has to bear
    // being repeated.
    RegisterProgramClasses();
    SetUserInterface(&ui);
  }
  // The interface is a member of the fixture and dies with it, so the global pointer is cleared
  // first; otherwise it would dangle between tests.
  void TearDown() override { SetUserInterface(nullptr); }
  TScriptedUserInterface ui;
};

TEST_F(MappingDialogsTest, PropertyDialogStartsExcludedAndDefaultRestoresTheReference) {
  TMapPropertyDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Property"));
  EXPECT_EQ(dialog.ModeGroup()->checkedId(), pmExcluded);
  // The button ids are the mode values: checkedId is compared with a mode here, and a later test
  // picks its button with button(pmIncluded).
  EXPECT_EQ(dialog.ModeGroup()->button(1)->text(), QStringLiteral("&Included"));
  // With no reference there is nothing to restore, so Default stays disabled until one is set.
  EXPECT_FALSE(dialog.DefaultButton()->isEnabled());
  TMapProperty reference;
  reference.Name = "Hint";
  reference.Mode = pmIncluded;
  TMapProperty edited;
  edited.Name = "Caption";
  dialog.SetReference(&reference);
  dialog.LoadFrom(edited);
  EXPECT_TRUE(dialog.DefaultButton()->isEnabled());
  EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("Caption"));
  // Replaces the name as well as the mode: the dialog held Caption, and the save below gives Hint
  // with pmIncluded.
  dialog.SetDefaults();
  TMapProperty saved;
  dialog.SaveTo(saved);
  EXPECT_EQ(saved.Name, "Hint");
  EXPECT_EQ(saved.Mode, pmIncluded);
  // No check on closing: an empty name is accepted.
  dialog.NameEdit()->clear();
  EXPECT_TRUE(gui_testing::AcceptDialog(dialog));
}

// Rows against the reference rules: Caption equal (0), Hint of another mode
// (1), Tag not in the reference (2).
class PropertiesFrameTest : public MappingDialogsTest {
 protected:
  void SetUp() override {
    // The base set-up goes first, so the classes and the user interface are in place before the
    // frame is filled.
    MappingDialogsTest::SetUp();
    AddRule(reference, "Caption", pmIncluded);
    AddRule(reference, "Hint", pmExcluded);
    AddRule(own, "Caption", pmIncluded);
    AddRule(own, "Hint", pmIncluded);
    AddRule(own, "Tag", pmExcluded);
    // Set ahead of LoadFrom, so the loaded rows can be compared with it.
    frame.SetReference(&reference);
    frame.LoadFrom(own);
    frame.resize(400, 300);
  }
  // Finds a row by its exact name, letter case included, so that the tests need not rely on row
  // positions; -1 when there is none. Most callers hand the result straight to Row or Select and
  // so need the name to be present.
  int IndexOf(const std::string& name) const {
    for (int i = 0; i < frame.RowCount(); ++i)
      if (frame.Row(i).Name == name) return i;
    return -1;
  }
  // Declared before the frame, which is given its address. Members are destroyed in reverse order,
  // so the frame goes before the list it refers to.
  TMapProperties reference;
  TMapProperties own;
  TMapPropertiesFrame frame;
};

TEST_F(PropertiesFrameTest, StatesColumnsAndTheFirstRowSelected) {
  ASSERT_EQ(frame.RowCount(), 3);
  EXPECT_EQ(frame.GetSelected(), 0);
  EXPECT_EQ(frame.Row(IndexOf("Caption")).State, 0);
  EXPECT_EQ(frame.Row(IndexOf("Hint")).State, 1);
  EXPECT_EQ(frame.Row(IndexOf("Tag")).State, 2);
  EXPECT_EQ(frame.List()->headerItem()->text(0), QStringLiteral("Property name"));
  EXPECT_EQ(frame.List()->headerItem()->text(1), QStringLiteral("Mode"));
  EXPECT_EQ(frame.List()->topLevelItem(IndexOf("Tag"))->text(1), QStringLiteral("Excluded"));
  // The item's user role holds the name of the row's bitmap; Tag, with state 2, carries the custom
  // one.
  EXPECT_EQ(frame.List()->topLevelItem(IndexOf("Tag"))->data(0, Qt::UserRole).toString(),
            QString::fromLatin1(kCustomMappingBitmap));
  EXPECT_TRUE(frame.EditButton()->isEnabled());
  EXPECT_TRUE(frame.ExportButton()->isEnabled());
}

TEST_F(PropertiesFrameTest, AddAndEditGoThroughThePropertyDialog) {
  gui_testing::TModalScript script;
  // Queued before Add, which opens the dialog and returns after it has closed. A step that is
  // queued too late would leave the dialog without a user.
  script.Then([](QDialog& dialog) {
    auto& form = static_cast<TMapPropertyDialog&>(dialog);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Add Property"));
    form.NameEdit()->setText(QStringLiteral("Items"));
    form.ModeGroup()->button(pmIncluded)->click();
    EXPECT_TRUE(gui_testing::AcceptDialog(form));
    return static_cast<int>(QDialog::Accepted);
  });
  frame.Add();
  const int added = IndexOf("Items");
  ASSERT_GE(added, 0);
  EXPECT_EQ(frame.GetSelected(), added);
  EXPECT_EQ(frame.Row(added).Mode, pmIncluded);
  // Items has no entry in the reference, which gives state 2 whatever its mode is.
  EXPECT_EQ(frame.Row(added).State, 2);
  // Editing Hint back to the reference's mode makes it equal again; the
  // dialog's Default is the reference entry of the row's name.
  frame.Select(IndexOf("Hint"));
  script.Then([](QDialog& dialog) {
    auto& form = static_cast<TMapPropertyDialog&>(dialog);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit Property"));
    EXPECT_TRUE(form.DefaultButton()->isEnabled());
    form.SetDefaults();
    EXPECT_TRUE(gui_testing::AcceptDialog(form));
    return static_cast<int>(QDialog::Accepted);
  });
  frame.Edit();
  // The row held pmIncluded against pmExcluded in the reference, state 1; taking the default makes
  // both modes equal and the state 0.
  EXPECT_EQ(frame.Row(IndexOf("Hint")).Mode, pmExcluded);
  EXPECT_EQ(frame.Row(IndexOf("Hint")).State, 0);
  EXPECT_EQ(frame.List()->topLevelItem(IndexOf("Hint"))->text(1), QStringLiteral("Excluded"));
}

TEST_F(PropertiesFrameTest, RemovingTheLastRowsSelectsTheOneBeforeAndThenNothing) {
  // One yes for each of the three Remove calls below, as each removal asks first.
  ui.answers = {true, true, true};
  frame.Select(2);
  frame.Remove();
  EXPECT_EQ(frame.RowCount(), 2);
  // Removing row 2 of three leaves rows 0 and 1, so the selection falls back to 1. The next two
  // removals empty the list and end at -1.
  EXPECT_EQ(frame.GetSelected(), 1);
  ASSERT_EQ(ui.shown.size(), 1u);
  // The question names the selected row, which shows that row 2 was Tag.
  EXPECT_EQ(ui.shown[0].message, u"Are you sure that you want to remove the item \"Tag\"?");
  frame.Remove();
  frame.Remove();
  EXPECT_EQ(frame.RowCount(), 0);
  EXPECT_EQ(frame.GetSelected(), -1);
  EXPECT_FALSE(frame.EditButton()->isEnabled());
  EXPECT_FALSE(frame.RemoveButton()->isEnabled());
  EXPECT_FALSE(frame.ExportButton()->isEnabled());
}

TEST_F(PropertiesFrameTest, ImportMergesByExactNameAndADuplicateIsRefusedOnSave) {
  const std::filesystem::path dir = testing_tools::MakeUniqueTestDir("mapping-rules-");
  const std::string file = (dir / "Properties.gsi").string();
  TMapProperties exported;
  // Hint matches an existing row and is overwritten there, while "tag" does not match "Tag" and
  // becomes a new row: 3 + 1 = 4. Hint's mode from the file equals the reference, so its state
  // drops from 1 to 0.
  AddRule(exported, "Hint", pmExcluded);
  AddRule(exported, "tag", pmIncluded);
  exported.SaveToFile(file);
  frame.ImportFromFile(file);
  ASSERT_EQ(frame.RowCount(), 4);
  EXPECT_EQ(frame.Row(IndexOf("Hint")).State, 0) << "assigned from the file";
  EXPECT_GE(IndexOf("tag"), 0) << "another letter case is another row";
  TMapProperties saved;
  // An entry of its own lets the test see that the refused save neither cleared nor partly filled
  // the target list.
  AddRule(saved, "Kept", pmExcluded);
  // Tag and tag are two rows to the frame but one name to the list, so the save throws.
  EXPECT_THROW(frame.SaveTo(saved), Exception);
  ASSERT_EQ(saved.Count(), 1) << "the list stays whole";
  // A file of another kind leaves the rows as they were.
  const std::string other = (dir / "Components.gsi").string();
  // An empty list is enough: the import has to refuse the file for its kind, not for its entries.
  TMapComponents components;
  components.SaveToFile(other);
  EXPECT_THROW(frame.ImportFromFile(other), Exception);
  EXPECT_EQ(frame.RowCount(), 4);
}

TEST_F(MappingDialogsTest, TheWindowsPlatformOffersOnlyVisualControlsSorted) {
  // Declared before the dialog, which is given its address, so it is destroyed after it.
  TWindowsOptions options;
  TMapComponentDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Component"));
  dialog.SetOptions(&options);
  QComboBox* combo = dialog.ComponentComboBox();
  ASSERT_GT(combo->count(), 5);
  EXPECT_EQ(combo->maxVisibleItems(), 16);
  // Filling the list selects nothing, and GetSelectedClass then gives an empty name; the OK check
  // for a missing class builds on this.
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_TRUE(dialog.GetSelectedClass().empty());
  for (int i = 0; i < combo->count(); ++i) {
    SCOPED_TRACE(combo->itemData(i).toString().toStdString());
    // An item's data is the class name and its text the caption shown, so the kind is checked by
    // the data and the order below by the text.
    EXPECT_FALSE(InspectRadClass(combo->itemData(i).toString().toStdString()).NonVisual);
    if (i > 0) {
      // Compared without letter case; 0 is allowed, as two classes may share a caption.
      EXPECT_LE(combo->itemText(i - 1).compare(combo->itemText(i), Qt::CaseInsensitive), 0);
    }
  }
  // The VCL platform has non-visual classes too.
  TVclOptions vcl;
  TMapComponentDialog all;
  all.SetOptions(&vcl);
  // The combo still belongs to the first dialog, which therefore has to stay alive for this
  // comparison.
  EXPECT_GT(all.ComponentComboBox()->count(), combo->count());
}

TEST_F(MappingDialogsTest, ASelectedClassShowsItsSampleCentredAndItsDescription) {
  TVclOptions options;
  TMapComponentDialog dialog;
  dialog.SetOptions(&options);
  // Shown before a class is chosen, so the preview has its laid-out size when the sample is placed
  // in it.
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  dialog.SelectClass("TRadButton");
  ASSERT_EQ(dialog.GetSelectedClass(), "TRadButton");
  TRadComponent* sample = dialog.GetSample();
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(std::string(sample->ClassName()), "TRadButton");
  EXPECT_TRUE(sample->IsDetached()) << "a sample belongs to no document";
  EXPECT_EQ(sample->GetText(), sample->GetDisplayName());
  // Centred in the view, inside its 8-pixel margin.
  const QWidget* preview = dialog.PreviewWidget();
  // With a view 200 wide and a sample 80 wide: (200 - 16 - 80) / 2 + 8 = 60. The tolerance of 1
  // allows for rounding when the space left over is odd.
  EXPECT_NEAR(sample->GetLeft(), (preview->width() - 16 - sample->GetWidth()) / 2 + 8, 1);
  EXPECT_NEAR(sample->GetTop(), (preview->height() - 16 - sample->GetHeight()) / 2 + 8, 1);
  EXPECT_LE(sample->GetWidth(), preview->width() - 16);
  // A second instance supplies the expected description, so the hint is not compared with the
  // sample's own state.
  const std::unique_ptr<TRadComponent> probe = CreateRadComponent("TRadButton");
  EXPECT_EQ(dialog.HintText()->text(), ToQString(probe->GetDescription()));
  // Another class replaces the sample.
  dialog.SelectClass("TRadLabel");
  // Fetched again, as the pointer taken above stood for the sample that has now been replaced.
  ASSERT_NE(dialog.GetSample(), nullptr);
  EXPECT_EQ(std::string(dialog.GetSample()->ClassName()), "TRadLabel");
  // An unknown class changes nothing.
  dialog.SelectClass("TNoSuchClass");
  EXPECT_EQ(dialog.GetSelectedClass(), "TRadLabel");
  EXPECT_FALSE(gui_testing::GrabToGallery(dialog, "editor", "map_component_dialog").empty());
}

TEST_F(MappingDialogsTest, OkNeedsANameAndAClass) {
  TVclOptions options;
  TMapComponentDialog dialog;
  dialog.SetOptions(&options);
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  // Both the name and the class are missing, yet one message appears: the name is checked first
  // and a failure ends the check, leaving the dialog open.
  dialog.SetModalResult(mrOk);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].message, u"You must give a name.");
  dialog.NameEdit()->setText(QStringLiteral("TMyButton"));
  // With a name given the check gets as far as the class; the second message is added behind the
  // first.
  dialog.SetModalResult(mrOk);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[1].message, u"You must select the component.");
  dialog.SelectClass("TRadButton");
  EXPECT_TRUE(gui_testing::AcceptDialog(dialog));
  TMapComponent entry;
  dialog.SaveTo(entry);
  EXPECT_EQ(entry.Name, "TMyButton");
  EXPECT_EQ(entry.ComponentClass, "TRadButton");
  // Cancel asks nothing.
  TMapComponentDialog other;
  ASSERT_TRUE(gui_testing::ShowForTest(other));
  // This dialog lacks a name and a class too, so it would be refused on OK; the count of messages
  // stays at 2.
  other.SetModalResult(mrCancel);
  EXPECT_FALSE(other.isVisible());
  EXPECT_EQ(ui.shown.size(), 2u);
}

TEST_F(MappingDialogsTest, ComponentDialogLoadsSavesAndDefaultsFromTheReference) {
  TVclOptions options;
  TMapComponent reference;
  reference.Name = "TMyEdit";
  reference.ComponentClass = "TRadEdit";
  AddRule(reference.Properties, "Text", pmIncluded);
  TMapComponent entry;
  entry.Name = "TMyEdit";
  entry.ComponentClass = "TRadMemo";
  // The entry differs from the reference in its class, this flag and its missing rule, so Default
  // has all three to bring back.
  entry.Excluded = true;
  TMapComponentDialog dialog;
  dialog.SetOptions(&options);
  EXPECT_FALSE(dialog.DefaultButton()->isEnabled());
  dialog.SetReference(&reference);
  dialog.LoadFrom(entry);
  EXPECT_TRUE(dialog.DefaultButton()->isEnabled());
  EXPECT_EQ(dialog.GetSelectedClass(), "TRadMemo");
  EXPECT_TRUE(dialog.ExcludedCheckBox()->isChecked());
  // The entry has no rules of its own; the reference's Text rule does not show up as a row until
  // Default is used.
  EXPECT_EQ(dialog.PropertiesFrame()->RowCount(), 0);
  dialog.SetDefaults();
  EXPECT_EQ(dialog.GetSelectedClass(), "TRadEdit");
  EXPECT_FALSE(dialog.ExcludedCheckBox()->isChecked());
  ASSERT_EQ(dialog.PropertiesFrame()->RowCount(), 1);
  // The rule came from the reference and is compared with that same reference, hence state 0.
  EXPECT_EQ(dialog.PropertiesFrame()->Row(0).State, 0);
  dialog.SaveTo(entry);
  EXPECT_TRUE(entry.IsEqual(reference)) << "the saved entry is the reference again";
}

TEST_F(MappingDialogsTest, KeywordDialogLocksTheNameAndClassOfABuiltInKeyword) {
  TWindowsOptions options;
  TMapKeywordDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Keyword"));
  dialog.SetOptions(&options);
  TMapKeyword builtIn;
  builtIn.Name = "Button";
  builtIn.ComponentClass = "TRadButton";
  // State 0 marks the keyword as built in, and that is what locks the two controls; the custom one
  // below has state 2.
  builtIn.State = 0;
  dialog.SetReference(&builtIn);
  dialog.LoadFrom(builtIn);
  EXPECT_FALSE(dialog.NameEdit()->isEnabled());
  EXPECT_FALSE(dialog.ComponentComboBox()->isEnabled());
  TMapKeyword custom;
  custom.Name = "Grid";
  custom.State = 2;
  // The same dialog is loaded a second time, so loading has to unlock the controls again and not
  // merely lock them.
  dialog.LoadFrom(custom);
  EXPECT_TRUE(dialog.NameEdit()->isEnabled());
  EXPECT_TRUE(dialog.ComponentComboBox()->isEnabled());
}

TEST_F(MappingDialogsTest, TheComponentsFrameAddsAndEditsThroughTheComponentDialog) {
  TWindowsOptions options;
  TMapComponents& global = options.Mappings().Components;
  TMapComponents own;
  TMapComponentsFrame frame;
  frame.SetOptions(&options);
  frame.SetReference(&global);
  // The list is empty: Add and Import need no row and are enabled, Edit needs a selected one and
  // is not.
  frame.LoadFrom(own);
  EXPECT_TRUE(frame.AddButton()->isEnabled());
  EXPECT_TRUE(frame.ImportButton()->isEnabled());
  EXPECT_FALSE(frame.EditButton()->isEnabled());
  gui_testing::TModalScript script;
  script.Then([](QDialog& dialog) {
    auto& form = static_cast<TMapComponentDialog&>(dialog);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Add Component"));
    form.NameEdit()->setText(QStringLiteral("TMyButton"));
    form.SelectClass("TRadButton");
    EXPECT_TRUE(gui_testing::AcceptDialog(form));
    return static_cast<int>(QDialog::Accepted);
  });
  frame.Add();
  ASSERT_EQ(frame.RowCount(), 1);
  EXPECT_EQ(frame.GetSelected(), 0);
  EXPECT_EQ(frame.Row(0).ComponentClass, "TRadButton");
  EXPECT_TRUE(frame.Row(0).IsCustom());
  EXPECT_TRUE(frame.EditButton()->isEnabled());
  EXPECT_TRUE(frame.ExportButton()->isEnabled());
  // Add left the new row selected, so Edit opens on it and the dialog already holds TMyButton.
  script.Then([](QDialog& dialog) {
    auto& form = static_cast<TMapComponentDialog&>(dialog);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit Component"));
    EXPECT_EQ(form.NameEdit()->text(), QStringLiteral("TMyButton"));
    form.ExcludedCheckBox()->setChecked(true);
    EXPECT_TRUE(gui_testing::AcceptDialog(form));
    return static_cast<int>(QDialog::Accepted);
  });
  frame.Edit();
  EXPECT_TRUE(frame.Row(0).Excluded);
  // Export and import of the rows: the same row comes back assigned.
  const std::filesystem::path dir = testing_tools::MakeUniqueTestDir("mapping-components-");
  const std::string file = (dir / "Components.gsi").string();
  frame.ExportToFile(file);
  // Changed after the export, so a true value below must come from the file. The name matches the
  // existing row, which keeps the count at 1.
  frame.Row(0).Excluded = false;
  frame.ImportFromFile(file);
  ASSERT_EQ(frame.RowCount(), 1);
  EXPECT_TRUE(frame.Row(0).Excluded);
}

TEST_F(MappingDialogsTest, KeywordsFrameAgainstTheBuiltInKeywords) {
  TWindowsOptions options;
  const TMapKeywords& builtIn = options.DefaultMappings().Keywords;
  ASSERT_GT(builtIn.Count(), 1);
  TMapKeywordsFrame frame;
  frame.SetOptions(&options);
  frame.SetReference(&builtIn);
  // The global list has not been edited yet, so it matches the defaults: the same number of rows,
  // the first with state 0.
  frame.LoadFrom(options.Mappings().Keywords);
  EXPECT_FALSE(frame.IsTargetMode()) << "the global list is edited against the defaults";
  ASSERT_EQ(frame.RowCount(), builtIn.Count());
  EXPECT_EQ(frame.List()->headerItem()->text(0), QStringLiteral("Class name tail"));
  EXPECT_EQ(frame.Row(0).State, 0);
  EXPECT_EQ(frame.List()->topLevelItem(0)->text(1), ToQString(frame.Row(0).GetComponentName()));
  // A built-in keyword opens with its name and class locked.
  gui_testing::TModalScript script;
  // The test selects no row itself; Edit works on the one that loading the frame selected.
  script.Then([](QDialog& dialog) {
    auto& form = static_cast<TMapKeywordDialog&>(dialog);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit Keyword"));
    EXPECT_FALSE(form.NameEdit()->isEnabled());
    EXPECT_FALSE(form.ComponentComboBox()->isEnabled());
    EXPECT_TRUE(form.DefaultButton()->isEnabled());
    // Cancelled, so the row stays as it was and the changes counted below come from Add alone.
    return static_cast<int>(QDialog::Rejected);
  });
  frame.Edit();
  // An added keyword is custom, appended last (keywords keep their order).
  script.Then([](QDialog& dialog) {
    auto& form = static_cast<TMapKeywordDialog&>(dialog);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Add Keyword"));
    form.NameEdit()->setText(QStringLiteral("SuperGrid"));
    form.SelectClass("TRadButton");
    EXPECT_TRUE(gui_testing::AcceptDialog(form));
    return static_cast<int>(QDialog::Accepted);
  });
  frame.Add();
  ASSERT_EQ(frame.RowCount(), builtIn.Count() + 1);
  // Appending puts the new row at the old count: with 10 built-in keywords it would be row 10 of
  // 11, and it is selected there.
  EXPECT_EQ(frame.GetSelected(), frame.RowCount() - 1);
  EXPECT_EQ(frame.Row(frame.RowCount() - 1).Name, "SuperGrid");
  EXPECT_TRUE(frame.Row(frame.RowCount() - 1).IsCustom());
  TMapKeywords saved;
  frame.SaveTo(saved);
  ASSERT_EQ(saved.Count(), builtIn.Count() + 1);
  // The saved list keeps the order of the rows, so the added keyword is its last entry as well.
  EXPECT_EQ(saved.Get(saved.Count() - 1)->ComponentClass, "TRadButton");
  // Default puts the built-in list back after the question.
  ui.answers = {true};
  // Drops the added keyword, which takes the count from one more than the built-in list back to
  // its size.
  frame.SetDefaults();
  EXPECT_EQ(frame.RowCount(), builtIn.Count());
}

TEST_F(MappingDialogsTest, GalleryAndCaptionsThatFit) {
  TWindowsOptions options;
  TMapPropertyDialog property;
  TMapProperty rule;
  rule.Name = "Hint";
  property.LoadFrom(rule);
  TMapKeywordDialog keyword;
  keyword.SetOptions(&options);
  TMapKeyword entry;
  entry.Name = "Button";
  entry.ComponentClass = "TRadButton";
  // State 2 leaves the name and class open for editing, so the picture shows the dialog with its
  // controls enabled.
  entry.State = 2;
  keyword.LoadFrom(entry);
  TMapKeywordsFrame keywords;
  keywords.SetOptions(&options);
  keywords.SetReference(&options.DefaultMappings().Keywords);
  keywords.LoadFrom(options.Mappings().Keywords);
  // No window hosts the frame here, so it gets its size by hand before its captions are measured.
  keywords.resize(520, 300);
  const std::pair<QWidget*, const char*> forms[] = {
      {&property, "map_property_dialog"}, {&keyword, "map_keyword_dialog"}, {&keywords, "map_keywords_frame"}};
  for (const auto& [form, name] : forms) {
    SCOPED_TRACE(name);
    // The second call serves the failure message, which then lists the texts that do not fit.
    EXPECT_TRUE(gui_testing::FindCutOffTexts(*form).empty()) << ::testing::PrintToString(gui_testing::FindCutOffTexts(*form));
    EXPECT_FALSE(gui_testing::GrabToGallery(*form, "editor", name).empty());
  }
}

TEST_F(MappingDialogsTest, TheMapComponentCommandRunsTheRegisteredDialog) {
  // Has to come before Create, which looks the dialog up by its interface.
  RegisterMappingEntryDialogs();
  TVclOptions options;
  TMapComponent entry;
  entry.Name = "TSpecial";
  TMapComponentDialogSetup setup;
  setup.Caption = u"Component Mapping";
  setup.Options = &options;
  // Locks the name for this run, although the entry is not a built-in one.
  setup.NameEnabled = false;
  gui_testing::TModalScript script;
  script.Then([](QDialog& dialog) {
    auto& form = static_cast<TMapComponentDialog&>(dialog);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Component Mapping"));
    EXPECT_FALSE(form.NameEdit()->isEnabled());
    // The setup carries no reference entry, so there is no default to go back to.
    EXPECT_FALSE(form.DefaultButton()->isEnabled());
    form.SelectClass("TRadLabel");
    EXPECT_TRUE(gui_testing::AcceptDialog(form));
    return static_cast<int>(QDialog::Accepted);
  });
  // The dialog lives for this expression alone, so the outcome is read from entry, which Execute
  // fills when the dialog is accepted.
  ASSERT_TRUE(Dialogs().Create<IMapComponentDialog>()->Execute(setup, entry));
  EXPECT_EQ(entry.ComponentClass, "TRadLabel");
  // The locked name comes back unchanged beside the newly chosen class.
  EXPECT_EQ(entry.Name, "TSpecial");
}

}  // namespace
}  // namespace gs
