// The components frame of the mapping editors: states against the reference
// list, and in a target's list the Confirm, Publish and Purge commands.
#include "editor/forms/mapping_frames.h"

#include "platform/dialog_registry.h"
#include "platform/ui_services.h"
#include "project/document/tree_dialogs.h"
#include "tools/expect_throw.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

// The list takes ownership of the new entry. The returned pointer is a plain view of it, good only
// while the list still holds that entry.
TMapComponent* AddEntry(TMapComponents& list, const std::string& name, const std::string& cls, bool autoMapped = false,
                        bool notUsed = false) {
  auto entry = std::make_unique<TMapComponent>();
  entry->Name = name;
  entry->ComponentClass = cls;
  entry->Auto = autoMapped;
  entry->NotUsed = notUsed;
  // The address is taken before the move, because the unique_ptr is null once the list has the
  // entry.
  TMapComponent* raw = entry.get();
  list.AddItem(std::move(entry));
  return raw;
}

// A target's list against the global current list of the options:
//   TButton   equal to the global entry             state 0
//   TEdit     another class than the global one      state 1
//   TMyGrid   automapped, not in the global list     state 2, Auto
//   TOld      unused, not in the global list         state 2, NotUsed
class ComponentsFrameTest : public ::testing::Test {
 protected:
  // Clear drops whatever a new options object may start with, so the counts expected below rest on
  // these two global entries alone. The options and the reference are set before the rows are
  // loaded, since the states come from comparing the rows with that reference.
  void SetUp() override {
    SetUserInterface(&ui);
    TMapComponents& global = options.Mappings().Components;
    global.Clear();
    AddEntry(global, "TButton", "TRadButton");
    AddEntry(global, "TEdit", "TRadEdit");
    AddEntry(own, "TButton", "TRadButton");
    AddEntry(own, "TEdit", "TRadMemo");
    AddEntry(own, "TMyGrid", "TRadGrid", true);
    AddEntry(own, "TOld", "TRadPanel", false, true);
    frame.SetOptions(&options);
    // The reference is the options' own component list, not a copy of it. The frame is in target
    // mode with it, and a published row can be looked up through the options afterwards.
    frame.SetReference(&global);
    frame.LoadFrom(own);
    frame.resize(600, 400);
    // A child of a window that was not shown reports isVisible() as false, so the visibility
    // checks need the frame on screen.
    ASSERT_TRUE(gui_testing::ShowForTest(frame));
  }
  // The scripted interface is a member of the fixture, so the global pointer to it has to be
  // cleared before the fixture is destroyed.
  void TearDown() override { SetUserInterface(nullptr); }
  // Compares names with their letter case, so TMyGrid and tmygrid are two rows. A name that is
  // absent gives -1, which SelectRow hands on as "no selection".
  int IndexOf(const std::string& name) const {
    for (int i = 0; i < frame.RowCount(); ++i)
      if (frame.Row(i).Name == name) return i;
    return -1;
  }
  void SelectRow(const std::string& name) { frame.Select(IndexOf(name)); }

  TScriptedUserInterface ui;
  TWindowsOptions options;
  TMapComponents own;
  // Declared last and so destroyed first, while the options and the list whose addresses it was
  // given still exist.
  TMapComponentsFrame frame;
};

TEST_F(ComponentsFrameTest, StatesCountsAndTheLookOfTheRows) {
  ASSERT_TRUE(frame.IsTargetMode());
  ASSERT_EQ(frame.RowCount(), 4);
  EXPECT_EQ(frame.GetSelected(), 0);
  EXPECT_EQ(frame.Row(IndexOf("TButton")).State, 0);
  EXPECT_EQ(frame.Row(IndexOf("TEdit")).State, 1);
  EXPECT_EQ(frame.Row(IndexOf("TMyGrid")).State, 2);
  EXPECT_EQ(frame.AutoCount(), 1);
  // A row can be in two counts: TMyGrid is the automapped one, and publishing it also takes this
  // count from 2 to 1.
  EXPECT_EQ(frame.CustomCount(), 2);
  EXPECT_EQ(frame.UnusedCount(), 1);
  QTreeWidgetItem* grid = frame.List()->topLevelItem(IndexOf("TMyGrid"));
  EXPECT_TRUE(grid->font(0).bold());
  // The flags decide the role before the state does. TMyGrid and TOld both have state 2, yet one
  // is AutoMapping and the other UnusedMapping.
  EXPECT_EQ(grid->data(0, Qt::UserRole).toString(), QStringLiteral("AutoMapping"));
  EXPECT_EQ(frame.List()->topLevelItem(IndexOf("TOld"))->data(0, Qt::UserRole).toString(),
            QStringLiteral("UnusedMapping"));
  EXPECT_EQ(frame.List()->topLevelItem(IndexOf("TEdit"))->data(0, Qt::UserRole).toString(),
            QStringLiteral("ModifiedMapping"));
  EXPECT_FALSE(frame.List()->topLevelItem(IndexOf("TButton"))->font(0).bold());
}

TEST_F(ComponentsFrameTest, TheTargetButtonsFollowTheSelectedRow) {
  // Confirm needs a row with Auto. Publish is enabled for the two rows the global list lacks, and
  // stays off for TEdit, which exists there with another class.
  struct Case {
    const char* row;
    bool confirm, publish;
  } cases[] = {{"TButton", false, false}, {"TEdit", false, false}, {"TMyGrid", true, true}, {"TOld", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    SelectRow(c.row);
    EXPECT_TRUE(frame.ConfirmButton()->isVisible());
    EXPECT_EQ(frame.ConfirmButton()->isEnabled(), c.confirm);
    EXPECT_EQ(frame.PublishButton()->isEnabled(), c.publish);
    // Some row has Auto, some is custom, some unused.
    EXPECT_TRUE(frame.ConfirmAllButton()->isEnabled());
    EXPECT_TRUE(frame.PublishAllButton()->isEnabled());
    EXPECT_TRUE(frame.PurgeButton()->isEnabled());
  }
  // Purge works on the whole list, but its button still needs a selected row: TOld is unused here
  // and the button is disabled all the same.
  frame.Select(-1);
  EXPECT_FALSE(frame.PurgeButton()->isEnabled());
  EXPECT_FALSE(frame.RemoveButton()->isEnabled());
}

TEST_F(ComponentsFrameTest, OutsideATargetsListTheTargetButtonsAreHidden) {
  TMapComponents defaults;
  AddEntry(defaults, "TButton", "TRadButton");
  // The rows loaded are the same as in SetUp. The reference is now a list other than the options'
  // current one, and that ends target mode.
  frame.SetReference(&defaults);
  frame.LoadFrom(own);
  EXPECT_FALSE(frame.IsTargetMode());
  for (QPushButton* b : {frame.ConfirmButton(), frame.ConfirmAllButton(), frame.PublishButton(),
                         frame.PublishAllButton(), frame.PurgeButton()})
    EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
}

TEST_F(ComponentsFrameTest, ConfirmClearsAutoAndTheBold) {
  SelectRow("TMyGrid");
  frame.ConfirmButton()->click();
  const TMapComponent& grid = frame.Row(IndexOf("TMyGrid"));
  EXPECT_FALSE(grid.Auto);
  EXPECT_EQ(frame.AutoCount(), 0);
  EXPECT_FALSE(frame.List()->topLevelItem(IndexOf("TMyGrid"))->font(0).bold());
  EXPECT_FALSE(frame.ConfirmButton()->isEnabled());
  // TMyGrid was the only automapped row, so confirming it leaves nothing for Confirm All either.
  EXPECT_FALSE(frame.ConfirmAllButton()->isEnabled());
  EXPECT_EQ(frame.GetSelected(), IndexOf("TMyGrid"));
}

TEST_F(ComponentsFrameTest, ConfirmAllAsksFirst) {
  // Each scripted answer serves one question. After No the automapped row must still be there,
  // which the count of 1 shows.
  ui.answers = {false};
  frame.ConfirmAll();
  EXPECT_EQ(frame.AutoCount(), 1);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].message, u"This will confirm all the automapped items.\r\nDo you want to continue?");
  ui.answers = {true};
  frame.ConfirmAll();
  EXPECT_EQ(frame.AutoCount(), 0);
}

TEST_F(ComponentsFrameTest, PublishCopiesTheRowToTheGlobalListAtOnce) {
  SelectRow("TMyGrid");
  frame.Publish();
  const TMapComponent* published = options.Mappings().Components.Find("TMyGrid");
  ASSERT_NE(published, nullptr);
  EXPECT_EQ(published->ComponentClass, "TRadGrid");
  // The row now equals its global entry, so its state falls from 2 to 0 and the Publish button
  // goes off with it.
  EXPECT_EQ(frame.Row(IndexOf("TMyGrid")).State, 0);
  EXPECT_FALSE(frame.PublishButton()->isEnabled());
  EXPECT_EQ(frame.CustomCount(), 1);
  // An entry of the same name there is assigned from the row.
  SelectRow("TEdit");
  // Called directly, because the button is disabled for a row in state 1. The command itself
  // replaces the global TRadEdit with TRadMemo.
  frame.Publish();
  EXPECT_EQ(options.Mappings().Components.Find("TEdit")->ComponentClass, "TRadMemo");
  EXPECT_EQ(frame.Row(IndexOf("TEdit")).State, 0);
}

TEST_F(ComponentsFrameTest, PublishAllAsksThenPublishesEveryRow) {
  ui.answers = {true};
  frame.PublishAll();
  // TButton and TEdit were there already and are not doubled; TMyGrid and TOld are added, so 2 + 2
  // = 4.
  EXPECT_EQ(options.Mappings().Components.Count(), 4);
  EXPECT_EQ(frame.CustomCount(), 0);
}

TEST_F(ComponentsFrameTest, PurgeRemovesExactlyTheUnusedRowsWithoutAsking) {
  SelectRow("TMyGrid");
  frame.PurgeButton()->click();
  EXPECT_TRUE(ui.shown.empty());
  ASSERT_EQ(frame.RowCount(), 3);
  EXPECT_EQ(IndexOf("TOld"), -1);
  // TMyGrid was selected and survives the purge, yet the selection goes back to the first row.
  EXPECT_EQ(frame.GetSelected(), 0);
  EXPECT_EQ(frame.UnusedCount(), 0);
  EXPECT_FALSE(frame.PurgeButton()->isEnabled());
  EXPECT_EQ(frame.List()->topLevelItemCount(), 3);
}

TEST_F(ComponentsFrameTest, RestoringDefaultsInATargetRevertsOnlyModifiedConfirmedRows) {
  // Gives the automapped row a class of its own, so that a wrong revert of it would be seen. The
  // global list has no TMyGrid to take a class from.
  frame.Row(IndexOf("TMyGrid")).ComponentClass = "TRadTree";
  ui.answers = {true};
  frame.SetDefaults();
  EXPECT_EQ(frame.Row(IndexOf("TEdit")).ComponentClass, "TRadEdit");
  EXPECT_EQ(frame.Row(IndexOf("TEdit")).State, 0);
  EXPECT_EQ(frame.Row(IndexOf("TMyGrid")).ComponentClass, "TRadTree");
  EXPECT_EQ(frame.RowCount(), 4);
}

TEST_F(ComponentsFrameTest, RemovingTheLastRowSelectsTheNewLast) {
  frame.Select(3);
  ui.answers = {true};
  frame.RemoveButton()->click();
  EXPECT_EQ(frame.RowCount(), 3);
  // Row 3 of 0 to 3 is gone, so the selection moves to 2, the highest index left.
  EXPECT_EQ(frame.GetSelected(), 2);
  // No keeps the row.
  ui.answers = {false};
  frame.Remove();
  EXPECT_EQ(frame.RowCount(), 3);
}

TEST_F(ComponentsFrameTest, SavingRowsOfOneNameRaisesAndKeepsTheList) {
  TMapComponents twice;
  AddEntry(twice, "TMyGrid", "TRadGrid");
  TMapComponents other;
  AddEntry(other, "tmygrid", "TRadTree");
  frame.Merge(other);  // a name of other letter case is appended
  EXPECT_EQ(frame.RowCount(), 5);
  // Saving compares names without letter case, unlike Merge, so the fifth row collides with
  // TMyGrid. The text has to match the program's message letter for letter.
  testing_tools::ExpectThrows<Exception>([&] { frame.SaveTo(twice); }, "Component tmygrid allready exists");
  ASSERT_EQ(twice.Count(), 1);
  EXPECT_EQ(twice.Get(0)->ComponentClass, "TRadGrid");
  // Saved whole otherwise.
  frame.Purge();
  frame.Select(IndexOf("tmygrid"));
  TMapComponents saved;
  ui.answers = {true};
  frame.Remove();
  frame.SaveTo(saved);
  // Of the five rows the purge took TOld and Remove took tmygrid, which leaves three with distinct
  // names.
  EXPECT_EQ(saved.Count(), 3);
}

TEST_F(ComponentsFrameTest, Gallery) {
  SelectRow("TMyGrid");
  EXPECT_FALSE(gui_testing::GrabToGallery(frame, "editor", "mapping_components_frame").empty());
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

TEST_F(ComponentsFrameTest, TheComponentsDialogSavesItsRowsAndOffersDefaults) {
  TMapComponentsDialog dialog;
  dialog.SetOptions(&options);
  EXPECT_FALSE(dialog.DefaultButton()->isEnabled());
  // The dialog is given the whole set of mappings, not just its components. The Default button
  // stays disabled until there is such a reference.
  dialog.SetReference(&options.Mappings());
  dialog.LoadFrom(own);
  EXPECT_TRUE(dialog.DefaultButton()->isEnabled());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Components"));
  ASSERT_TRUE(dialog.Frame()->IsTargetMode());
  dialog.Frame()->Purge();
  TMapComponents saved;
  dialog.SaveTo(saved);
  EXPECT_EQ(saved.Count(), 3);
  EXPECT_EQ(saved.Find("TOld"), nullptr);
  RegisterMappingDialogs();
  EXPECT_NE(Dialogs().TryCreate<IMapComponentsDialog>(), nullptr);
}

TEST(MapExcludeItemDialogTest, TheRowsSetItsCaptionsAndReadTheName) {
  RegisterMappingDialogs();
  std::unique_ptr<IExcludeItemDialog> dialog = Dialogs().TryCreate<IExcludeItemDialog>();
  ASSERT_NE(dialog, nullptr);
  dialog->SetCaption(u"Exclude Property");
  dialog->SetGroupCaption(u" Property ");
  dialog->SetName(u"Hint");
  dialog->SetReadOnly(false);
  EXPECT_EQ(dialog->GetName(), u"Hint");
  // The interface gives no access to the widgets, so the form is also made directly to look at its
  // edit and group box.
  TMapExcludeItemDialog form;
  EXPECT_NE(form.NameEdit(), nullptr);
  EXPECT_EQ(form.NameGroup()->objectName(), QStringLiteral("NameGroupBox"));
}

}  // namespace
}  // namespace gs
