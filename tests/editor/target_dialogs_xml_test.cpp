// The XML target dialog: a load-then-save round trip, the segmentation page
// and its segmentation files, and the custom resource dialogs.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <filesystem>

#include "editor/target_dialogs/custom_resource_dialogs.h"
#include "editor/target_dialogs/data_format_frames.h"
#include "editor/target_dialogs/xml_target_dialog.h"
#include "editor/wizard/target_option_frames.h"
#include "editor/wizard/xml_frame.h"
#include "target_dialogs_fixture.h"
#include "targets/other/xml/xml_target.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

using gui_testing::ChooseFiles;
using gui_testing::TModalScript;

// Shares a small document among the tests. Its paragraph holds two sentences, "One. Two", the kind
// of text that segmentation divides.
class XmlDialogTest : public editor_testing::TargetDialogTest {
 protected:
  TXmlTarget* AddXml() {
    return AddTarget<TXmlTarget>(
        Write("help.xml", "<?xml version=\"1.0\"?>\n<doc><title>Hello</title><p>One. Two</p></doc>\n"));
  }
};

// Returns the rows in list order, so comparing with a vector checks the order as well as the
// content.
std::vector<std::string> XmlListItems(const QListWidget* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

// Makes one change on each of two pages, saving after each, once the plain round trip has shown
// that an untouched dialog changes nothing.
TEST_F(XmlDialogTest, LoadThenSaveKeepsTheTargetAndEachChangeMarksTheProject) {
  TXmlTarget* target = AddXml();
  TXmlTargetDialog dialog;
  ExpectRoundTripKeepsTarget(dialog, *target);
  EXPECT_GT(dialog.XmlFrame->Tree()->topLevelItemCount(), 0) << "the tree is read from the loaded file";

  dialog.UseSegmentationCheck->click();
  // The returned project text lets the test check that the switch is also written out, not just
  // held in the target object.
  const std::string xml = ExpectChangeMarks(dialog, *target);
  EXPECT_TRUE(target->Segmentation().Enabled);
  EXPECT_NE(xml.find("segmentation"), std::string::npos);

  dialog.OptionsFrame->EntityCheck(1)->click();
  ExpectChangeMarks(dialog, *target);
}

TEST_F(XmlDialogTest, SegmentationControlsFollowTheSwitchAndTheEdits) {
  TXmlTargetDialog dialog;
  dialog.LoadFromNode(*AddXml());
  // Starts from default rules whatever the target held. Segmentation is off in them, but the list
  // already holds the four delimiters checked below.
  dialog.SetSegmentation(TXmlSegmentation());
  dialog.UpdateControls();
  EXPECT_FALSE(dialog.DelimiterList->isEnabled());
  EXPECT_FALSE(dialog.AddDelimiterButton->isEnabled());
  // Import and export don't depend on the switch: rules can be read from or written to a file
  // while segmentation is off.
  EXPECT_TRUE(dialog.ImportButton->isEnabled());
  EXPECT_TRUE(dialog.ExportButton->isEnabled());
  dialog.UseSegmentationCheck->click();
  EXPECT_TRUE(dialog.DelimiterList->isEnabled());
  // Switching segmentation on isn't enough for the add button, which also waits for text in the
  // edit, nor for the remove button, which waits for a selected row.
  EXPECT_FALSE(dialog.AddDelimiterButton->isEnabled()) << "needs a delimiter";
  EXPECT_FALSE(dialog.RemoveDelimiterButton->isEnabled()) << "needs a selection";
  EXPECT_EQ(XmlListItems(dialog.DelimiterList), (std::vector<std::string>{". ", "? ", "! ", ": "}));

  // The list goes from 4 to 5 entries with the first click. The second click offers the same "; "
  // again and must leave it at 5, as the list holds no duplicates.
  dialog.DelimiterEdit->setText(QStringLiteral("; "));
  dialog.AddDelimiterButton->click();
  dialog.AddDelimiterButton->click();  // listed already
  EXPECT_EQ(dialog.DelimiterList->count(), 5);
  // Emptied first, so the ". " found in the edit after the removal can only be the entry that was
  // taken out of row 0.
  dialog.DelimiterEdit->clear();
  dialog.DelimiterList->setCurrentRow(0);
  dialog.RemoveDelimiterButton->click();
  EXPECT_EQ(dialog.DelimiterEdit->text().toStdString(), ". ") << "the entry goes back into the edit";
  EXPECT_EQ(dialog.DelimiterList->count(), 4);
  // A trailing blank can't be seen in a list, so it is displayed as a middle dot: ". " becomes a
  // full stop followed by U+00B7. The stored delimiter keeps its blank.
  EXPECT_EQ(TXmlTargetDialog::DelimiterDisplayText(QStringLiteral(". ")), QString::fromUtf16(u".\u00B7"));
}

// Changes every kind of rule the page offers, writes them to a file, resets the page and reads
// them back, comparing with a copy taken before the export.
TEST_F(XmlDialogTest, ExportedRulesComeBackOnImport) {
  TXmlTargetDialog dialog;
  dialog.LoadFromNode(*AddXml());
  dialog.UseSegmentationCheck->click();
  dialog.MatchCaseCheck->click();
  dialog.NumberCheck->click();
  dialog.ExceptionEdit->setText(QStringLiteral("e.g."));
  dialog.AddExceptionButton->click();
  dialog.ExceptionEdit->setText(QStringLiteral("Mr."));
  dialog.AddExceptionButton->click();
  // The ideographic full stop, U+3002, lies outside ASCII, so the file has to keep Unicode text
  // intact for the comparison to hold.
  dialog.DelimiterEdit->setText(QString::fromUtf16(u"\u3002"));
  dialog.AddDelimiterButton->click();
  TXmlSegmentation exported;
  // Copied before the reset, so the later comparisons have the exported rules and not the page's
  // current ones.
  exported.Assign(dialog.GetSegmentation());

  const std::string file = (dir_ / "rules.gxs").string();
  {
    TModalScript script;
    // Queued before the click, because the file dialog is modal and the click handler waits until
    // a file has been chosen.
    script.Then(ChooseFiles({file}));
    dialog.ExportButton->click();
    ASSERT_EQ(script.Titles().size(), 1u);
    EXPECT_EQ(script.Titles()[0], "XML Segmentation File");
  }
  ASSERT_TRUE(std::filesystem::exists(file));

  // Without this reset, and the check that the rules now differ, an import that did nothing would
  // pass as well.
  dialog.SetDefaults();
  EXPECT_FALSE(dialog.GetSegmentation().IsEqual(exported));
  {
    TModalScript script;
    script.Then(ChooseFiles({file}));
    dialog.ImportButton->click();
  }
  EXPECT_TRUE(dialog.GetSegmentation().IsEqual(exported));
  EXPECT_EQ(XmlListItems(dialog.ExceptionList), (std::vector<std::string>{"e.g.", "Mr."}));
  EXPECT_TRUE(dialog.MatchCaseCheck->isChecked());
  // One click each turned case matching on and the number rule off, so the import is tested in
  // both directions.
  EXPECT_FALSE(dialog.NumberCheck->isChecked());
}

// Needs two answers in a row: the file dialog takes the broken file, then the error box is closed.
// Only the second counts as a box text, hence the 1.
TEST_F(XmlDialogTest, ImportOfAFileThatIsNoSegmentationKeepsThePage) {
  const std::string file = Write("broken.gxs", "not xml at all <");
  TXmlTargetDialog dialog;
  dialog.LoadFromNode(*AddXml());
  dialog.UseSegmentationCheck->click();
  TModalScript script;
  script.Then(ChooseFiles({file})).Then(gui_testing::Click("OkButton"));
  dialog.ImportButton->click();
  EXPECT_EQ(script.BoxTexts().size(), 1u);
  // Switched on before the failed import and still on after it, so the page wasn't reset or half
  // filled.
  EXPECT_TRUE(dialog.UseSegmentationCheck->isChecked());
}

// Dialogs are looked up by a class name held as text, so a renamed or unregistered dialog shows up
// only at run time. This test catches that.
TEST_F(XmlDialogTest, RegisteredUnderTheTargetsClassName) {
  TXmlTarget* target = AddXml();
  TNodeDialogClass found = target->GetDialogClass();
  ASSERT_TRUE(found);
  EXPECT_EQ(found.Name, "TXmlTargetDialog");
  EXPECT_TRUE(FindNodeDialogClass("TWinCustomFolderDialog"));
  EXPECT_TRUE(FindNodeDialogClass("TWinCustomNodeDialog"));
  EXPECT_TRUE(FindNodeDialogClass("TWinBinaryCustomFolderDialog"));
}

// The dialog is shown first so that the layout has given the frame a real height, which the test
// then compares across kinds.
TEST_F(XmlDialogTest, CustomFolderDialogFollowsItsFrame) {
  TWinCustomFolderDialog dialog;
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  const int small = dialog.Frame->height();
  dialog.Frame->SetKind(dfkText);
  EXPECT_GT(dialog.Frame->height(), small);
  // Images have no settings frame, so the height must shrink back to exactly the first value;
  // space left over from the text settings would show here.
  dialog.Frame->SetKind(dfkImage);
  EXPECT_EQ(dialog.Frame->SettingsFrame(), nullptr);
  EXPECT_EQ(dialog.Frame->height(), small);
  // The default button works within the chosen kind: it leaves dfkImage selected.
  dialog.DefaultButton()->click();
  EXPECT_EQ(dialog.Frame->GetKind(), dfkImage);
  TWinCustomNodeDialog node;
  EXPECT_EQ(node.windowTitle().toStdString(), "Custom Resource Node");
  EXPECT_EQ(node.ParentCheck->text().toStdString(), "&Use the parent folder data type settings");
}

}  // namespace
}  // namespace gs
