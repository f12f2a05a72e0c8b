// The accelerator editor in the document view and its item dialog: the
// lines of a table, the grid following a click, the dialog changing a key
// and its modifiers, and Revert.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "editor/forms/accelerator_windows.h"
#include "editor/forms/node_editor_host.h"
#include "exchange/program_classes.h"
#include "platform/dialog_registry.h"
#include "project/document_double.h"
#include "project/document_test_support.h"
#include "targets/windows/resources/accelerator_editor.h"
#include "tools/gui_test_support.h"
#include "uikit/qt_text.h"

namespace gs {
namespace {

// The grid's side of the document: the rows it was asked to show.
class TRowView : public testing::TFakeView {
 public:
  std::vector<TRow*> Shown;
  int FindRow(TRow& row) override {
    Shown.push_back(&row);
    return 0;
  }
};

// A table of three entries, read in a scan, with German current: Ctrl+O
// (virtual key O) for 100, Alt+x (ASCII) for 100 again, and the left arrow,
// which has no name in the key tables, for 200.
class AcceleratorEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramClasses();
    testing::RegisterTestClasses();
    doc.SetName(u"Project");
    doc.AddLanguageCode("de");
    doc.SetView(&view);
    TNode* target = doc.FindOrCreateNodeOf<testing::TTestTarget>(u"App");
    node = target->FindOrCreateNodeOf<TWinBinaryAcceleratorNode>(u"300");
    doc.SetBuilding(false);
    doc.SetState(dsScan);
    Add(u"100", 100, kAccelVirtualKey | kAccelControl, 'O');
    Add(u"#100_0", 100, kAccelAlt, 'x');
    Add(u"200", 200, kAccelVirtualKey | kAccelLast, 37);
    doc.SetState(dsIdle);
    doc.SetCurrentLanguageIndex(0);
    RegisterAcceleratorDialogs();
  }
  void TearDown() override { doc.SetView(nullptr); }

  void Add(const WideString& name, std::uint32_t id, int flags, int key) {
    TWinAcceleratorItem* item = node->Accelerators().FindOrAdd(name);
    item->Id = id;
    static_cast<TIntegerLink*>(item->FindOrCreateLink(u"Flags", LinkClassOf<TIntegerLink>()))->SetNative(flags);
    static_cast<TIntegerLink*>(item->FindOrCreateLink(u"Ansi", LinkClassOf<TIntegerLink>()))->SetNative(key);
  }
  TWinAcceleratorItem* Item(int i) const { return node->Accelerators().Item(i); }
  QStringList Line(const TWinAcceleratorList& list, int i) const {
    QStringList texts;
    for (int c = 0; c < list.columnCount(); ++c) texts << list.topLevelItem(i)->text(c);
    return texts;
  }

  TRowView view;
  TDocument doc;
  TWinBinaryAcceleratorNode* node = nullptr;
};

TEST_F(AcceleratorEditorTest, TheDocumentViewShowsOneLinePerEntry) {
  TNodeEditorWidget window;
  window.resize(600, 300);
  ASSERT_TRUE(window.SetNode(node));
  ASSERT_TRUE(dynamic_cast<TWinAcceleratorEditor*>(window.GetEditor()));
  TWinAcceleratorList* list = window.GetAcceleratorList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Id"));
  EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Type"));
  EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Native"));
  EXPECT_FALSE(list->headerItem()->text(3).isEmpty()) << "named after the current language";
  EXPECT_EQ(Line(*list, 0), (QStringList{"100", "VIRTKEY", "Ctrl + VK_O", ""}));
  EXPECT_EQ(Line(*list, 1), (QStringList{"100", "ASCII", "Alt + x", ""}));
  EXPECT_EQ(Line(*list, 2), (QStringList{"200", "VIRTKEY", "37", ""}));
  // Native and translation columns are twice as wide as the others.
  ASSERT_TRUE(gui_testing::ShowForTest(window));
  EXPECT_NEAR(list->columnWidth(2), 2 * list->columnWidth(0), 2);
  // Another node without an editor takes the list away.
  window.SetNode(nullptr);
  EXPECT_EQ(window.GetAcceleratorList(), nullptr);
}

TEST_F(AcceleratorEditorTest, AClickShowsTheKeyRowAndATranslationShowsInItsLine) {
  TNodeEditorWidget window;
  ASSERT_TRUE(window.SetNode(node));
  TWinAcceleratorList* list = window.GetAcceleratorList();
  ASSERT_TRUE(gui_testing::ShowForTest(window));
  const QRect second = list->visualItemRect(list->topLevelItem(1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  ASSERT_EQ(view.Shown.size(), 1u);
  EXPECT_EQ(view.Shown[0], Item(1)->KeyLink()->GetRow());
  // A translation made elsewhere (the grid) refreshes the line.
  Item(1)->SetKey('y');
  EXPECT_EQ(Line(*list, 1)[3], QStringLiteral("Alt + y"));
}

TEST_F(AcceleratorEditorTest, TheDialogTurnsCtrlOIntoCtrlShiftOAndRevertDropsIt) {
  TNodeEditorWidget window;
  ASSERT_TRUE(window.SetNode(node));
  auto* editor = dynamic_cast<TWinAcceleratorEditor*>(window.GetEditor());
  gui_testing::TModalScript script;
  script.Then([](QDialog& dialog) {
    auto& form = static_cast<TWinAcceleratorItemDialogForm&>(dialog);
    EXPECT_EQ(form.IdEdit()->text(), QStringLiteral("100"));
    EXPECT_TRUE(form.VirtualRadio()->isChecked());
    EXPECT_EQ(form.KeyComboBox()->currentText(), QStringLiteral("VK_O"));
    EXPECT_TRUE(form.CtrlCheckBox()->isChecked());
    EXPECT_FALSE(form.RevertButton()->isEnabled());
    form.ShiftCheckBox()->setChecked(true);
    EXPECT_TRUE(form.RevertButton()->isEnabled());
    EXPECT_TRUE(gui_testing::AcceptDialog(form));
    return static_cast<int>(QDialog::Accepted);
  });
  ASSERT_TRUE(editor->EditLine(0));
  EXPECT_EQ(Item(0)->GetFlags(), kAccelVirtualKey | kAccelControl | kAccelShift);
  EXPECT_EQ(Item(0)->GetKey(), 'O');
  EXPECT_EQ(Line(*window.GetAcceleratorList(), 0)[3], QStringLiteral("Ctrl + Shift + VK_O"));
  // Revert in the context menu clears both translations.
  testing::TRecordingMenu menu;
  editor->FillPopupMenu(menu);
  ASSERT_EQ(menu.Entries.size(), 1u);
  EXPECT_EQ(menu.Entries[0].Caption, u"Revert");
  EXPECT_EQ(menu.Entries[0].HelpTopic, "WinAcceleratorEditorRevert");
  ASSERT_TRUE(menu.Entries[0].Enabled);
  menu.Entries[0].Action();
  EXPECT_FALSE(Item(0)->IsTranslated());
  EXPECT_EQ(Line(*window.GetAcceleratorList(), 0)[3], QString());
  testing::TRecordingMenu again;
  editor->FillPopupMenu(again);
  EXPECT_FALSE(again.Entries[0].Enabled);
}

TEST_F(AcceleratorEditorTest, CancelLeavesTheEntryUntranslated) {
  TNodeEditorWidget window;
  ASSERT_TRUE(window.SetNode(node));
  auto* editor = dynamic_cast<TWinAcceleratorEditor*>(window.GetEditor());
  gui_testing::TModalScript script;
  script.Then([](QDialog& dialog) {
    static_cast<TWinAcceleratorItemDialogForm&>(dialog).AltCheckBox()->setChecked(false);
    return static_cast<int>(QDialog::Rejected);
  });
  EXPECT_FALSE(editor->EditLine(1));
  EXPECT_FALSE(Item(1)->IsTranslated());
}

TEST(AcceleratorItemDialogTest, EnabledStatesFollowTheKindTheKeyAndTheChanges) {
  TWinAcceleratorItemDialogForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Acceletaror Properties"));
  EXPECT_EQ(form.KeyComboBox()->maxVisibleItems(), 16);
  // An ASCII key: Alt only, the type fixed.
  form.Load(7, 0, 'a', kModifierAlt);
  EXPECT_TRUE(form.AsciiRadio()->isChecked());
  EXPECT_FALSE(form.AsciiRadio()->isEnabled());
  EXPECT_FALSE(form.VirtualRadio()->isEnabled());
  EXPECT_TRUE(form.AltCheckBox()->isEnabled());
  EXPECT_FALSE(form.CtrlCheckBox()->isEnabled());
  EXPECT_FALSE(form.ShiftCheckBox()->isEnabled());
  EXPECT_EQ(form.KeyComboBox()->count(), 26 + 94);
  EXPECT_EQ(form.KeyComboBox()->itemText(0), QStringLiteral("^A"));
  EXPECT_EQ(form.GetKey(), 'a');
  EXPECT_TRUE(form.OkButton()->isEnabled());
  // Another key, then Revert puts the entry's key and modifiers back.
  form.KeyComboBox()->setCurrentIndex(form.KeyComboBox()->findText(QStringLiteral("b")));
  form.AltCheckBox()->setChecked(false);
  EXPECT_TRUE(form.RevertButton()->isEnabled());
  form.RevertButton()->click();
  EXPECT_EQ(form.GetKey(), 'a');
  EXPECT_EQ(form.GetModifiers(), kModifierAlt);
  EXPECT_FALSE(form.RevertButton()->isEnabled());
  // A virtual key without a name in the table: nothing selected, no OK.
  form.Load(9, 1, 37, kModifierCtrl);
  EXPECT_TRUE(form.CtrlCheckBox()->isEnabled());
  EXPECT_EQ(form.KeyComboBox()->currentIndex(), -1);
  EXPECT_FALSE(form.OkButton()->isEnabled());
  form.KeyComboBox()->setCurrentIndex(form.KeyComboBox()->findText(QStringLiteral("VK_F5")));
  EXPECT_TRUE(form.OkButton()->isEnabled());
  EXPECT_EQ(form.GetKey(), 116);
  EXPECT_TRUE(gui_testing::FindCutOffTexts(form).empty());
  EXPECT_FALSE(gui_testing::GrabToGallery(form, "editor", "accelerator_item_dialog").empty());
}

}  // namespace
}  // namespace gs
