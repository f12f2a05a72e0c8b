// The form editor's Alignment and Size dialogs: captions, the items each
// group starts at, and what the dialog hands back to the editor's commands.
#include "editor/forms/form_dialogs.h"

#include <gtest/gtest.h>

#include "editor/forms/mapping_frames.h"
#include "formmodel/graph/graph_view.h"
#include "platform/dialog_registry.h"
#include "project/document/tree_dialogs.h"
#include "project/model/typed_fields.h"
#include "project/targets/rad_target.h"
#include "targets/windows/resources/accelerator_editor.h"
#include "uikit/qt_text.h"

namespace gs {
namespace {

// Holds the dialog's values without showing a window: Execute just returns true, so the test can
// call SaveTo and LoadFrom on a form directly.
struct TAlignData : IGraphAlignDialog {
  bool Execute() override { return true; }
};
struct TSizeData : IGraphSizeDialog {
  bool Execute() override { return true; }
};

TEST(GraphAlignDialogTest, GroupsStartAtNoChangeAndHandBackTheChosenItems) {
  TGraphAlignDialogForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Alignment"));
  // An ASSERT, because button(5) is dereferenced below and QButtonGroup returns null for an id it
  // doesn't have.
  ASSERT_EQ(form.Horizontal()->buttons().size(), 6);
  EXPECT_EQ(form.Horizontal()->checkedId(), 0);
  EXPECT_EQ(form.Vertical()->checkedId(), 0);
  EXPECT_EQ(form.Horizontal()->button(5)->text(), QStringLiteral("Center in &window"));
  EXPECT_EQ(form.Vertical()->button(3)->text(), QStringLiteral("&Bottoms"));
  ASSERT_NE(form.HelpButton(), nullptr);
  // Button ids are the stored values: clicking ids 4 and 2 must come back from SaveTo as
  // Horizontal 4 and Vertical 2.
  form.Horizontal()->button(4)->click();
  form.Vertical()->button(2)->click();
  TAlignData data;
  form.SaveTo(data);
  EXPECT_EQ(data.Horizontal, 4);
  EXPECT_EQ(data.Vertical, 2);
  // A new form starts at 0, so finding 4 checked here can only come from LoadFrom.
  TGraphAlignDialogForm again;
  again.LoadFrom(data);
  EXPECT_EQ(again.Horizontal()->checkedId(), 4);
}

TEST(GraphSizeDialogTest, OptionsAndTypedValuesGoBackToTheEditor) {
  TGraphSizeDialogForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Size"));
  // The ids in this group have to match the interface's option constants: id 3 is read back as
  // soValue and id 2 as soLargest, so buttons and constants must be renumbered together.
  EXPECT_EQ(form.WidthOptions()->checkedId(), IGraphSizeDialog::soNoChange);
  EXPECT_EQ(form.HeightOptions()->button(1)->text(), QStringLiteral("S&hrink to Smallest"));
  EXPECT_EQ(form.WidthOptions()->button(3)->objectName(), QStringLiteral("WidthRadioButton"));
  form.WidthOptions()->button(3)->click();
  // The width travels as text, so SaveTo is expected to return the string "120", not a number.
  form.WidthEdit()->setText(QStringLiteral("120"));
  form.HeightOptions()->button(2)->click();
  TSizeData data;
  form.SaveTo(data);
  EXPECT_EQ(data.WidthOption, IGraphSizeDialog::soValue);
  EXPECT_EQ(data.WidthEdit, u"120");
  EXPECT_EQ(data.HeightOption, IGraphSizeDialog::soLargest);
}

TEST(FormEditorDialogsTest, RegisteredForTheEditorsCommands) {
  // Registration must come before the lookups, since TryCreate finds a dialog by its interface
  // type and a null result fails the check.
  RegisterFormEditorDialogs();
  EXPECT_NE(Dialogs().TryCreate<IGraphAlignDialog>(), nullptr);
  EXPECT_NE(Dialogs().TryCreate<IGraphSizeDialog>(), nullptr);
  // The values' dialogs and the accelerator entries' come with them.
  EXPECT_NE(Dialogs().TryCreate<IStringTranslationDialog>(), nullptr);
  EXPECT_NE(Dialogs().TryCreate<IFontStyleDialog>(), nullptr);
  EXPECT_NE(Dialogs().TryCreate<IWinAcceleratorItemDialog>(), nullptr);
  // The mapping dialogs have their own registration call, so IMapComponentDialog is looked up only
  // after it.
  RegisterMappingDialogs();
  EXPECT_NE(Dialogs().TryCreate<IMapComponentDialog>(), nullptr);
}

}  // namespace
}  // namespace gs
