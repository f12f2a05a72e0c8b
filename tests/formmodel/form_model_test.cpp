// The form model: caption bar, frame and menu bar of a form, the form
// editor's placement and scaling, replaced components, the unknown-component
// report and the temporary names of unnamed components.
#include "formmodel/graph/form_model.h"

#include <gtest/gtest.h>

#include "form_model_fixture.h"
#include "form_test_support.h"
#include "formmodel/graph/menu_model.h"
#include "formmodel/controls/standard_controls.h"
#include "platform/format.h"
#include "formmodel_test_support.h"
#include "project/document/task.h"

namespace gs {
namespace {

using formmodel_testing::FormModelTest;
using formmodel_testing::TCanvasHost;

// The form under test is the bare Form1 from the fixture, neither scanned nor shown, so these
// values come from creating it and from what the fixture did to it.
TEST_F(FormModelTest, CreationDefaults) {
  EXPECT_EQ(form->GetWidth(), 185);
  EXPECT_EQ(form->GetHeight(), 145);
  EXPECT_EQ(form->GetBorderIcons(), 7);
  EXPECT_EQ(form->GetBorderStyle(), fbsSizeable);
  EXPECT_EQ(form->GetKind(), fkForm);
  EXPECT_TRUE(form->GetShowCaption());
  EXPECT_FALSE(form->GetParentFont());
  EXPECT_EQ(form->GetDisplayName(), u"Form");
  EXPECT_EQ(form->GetCaptionFont().Style, TFontStyles{fsBold});
  // A form ignores the request to be excluded: the setter runs, yet the flag still reads false.
  form->SetExcluded(true);
  EXPECT_FALSE(form->IsExcluded());
}

// The kind is weighed as well as the style. With fbsNone a form has no frame but a frame module
// keeps 1, and with fbsSizeable a form gets 4 but a report gets 1.
TEST_F(FormModelTest, FrameWidthsByKindAndStyle) {
  struct Case {
    TFormKind kind;
    int style, frame;
  } cases[] = {
      {fkForm, fbsNone, 0},         {fkForm, fbsSingle, 3},       {fkForm, fbsSizeable, 4},
      {fkForm, fbsDialog, 3},       {fkForm, fbsToolWindow, 3},   {fkForm, fbsSizeToolWin, 4},
      {fkDataModule, fbsSizeable, 4}, {fkFrame, fbsNone, 1},      {fkReport, fbsSizeable, 1},
  };
  // One form goes through all the cases, so the width has to follow the current kind and style and
  // keep nothing from the case before.
  for (const Case& c : cases) {
    form->SetKind(c.kind);
    form->SetBorderStyle(c.style);
    EXPECT_EQ(form->GetFrameWidth(), c.frame) << c.kind << "/" << c.style;
  }
}

TEST_F(FormModelTest, ShownInTheEditorAtEightPixelsWithRoomAround) {
  Scan();
  form->SetNativeWidth(300);
  form->SetNativeHeight(200);
  Idle();
  editor.SetForm(form);
  EXPECT_EQ(form->GetViewLeft(), 8);
  EXPECT_EQ(form->GetViewTop(), 8);
  // The picture adds the 8 pixel margin on both sides of the form: 8 + 300 + 8 = 316 across and 8
  // + 200 + 8 = 216 down.
  EXPECT_EQ(editor.GetPicture().GetWidth(), 316);
  EXPECT_EQ(editor.GetPicture().GetHeight(), 216);
  EXPECT_EQ(form->GetView(), &editor);
  testing::TRecordingMenu menu;
  editor.FillPopupMenu(menu);
  ASSERT_FALSE(menu.Entries.empty());
  EXPECT_EQ(menu.Entries.back().Caption, u"Options...");
  EXPECT_EQ(menu.Entries.back().HelpTopic, "FormEditorOptions");
}

TEST_F(FormModelTest, CaptionBarFollowsTheBorderStyle) {
  editor.SetForm(form);
  const int h = form->TextHeight(u"0");
  // The expected heights are built from h, so a zero text height would make the cases below prove
  // little.
  ASSERT_GT(h, 0);
  struct Case {
    int style, caption;
  } cases[] = {{fbsSizeable, h + 5}, {fbsDialog, h + 5}, {fbsToolWindow, h + 2}, {fbsNone, 0}};
  for (const Case& c : cases) {
    form->SetBorderStyle(c.style);
    form->Arrange();
    EXPECT_EQ(form->GetCaptionHeight(), c.caption) << c.style;
  }
  // Without a caption bar the client area starts at the frame.
  EXPECT_EQ(form->GetInsetTop(), form->GetInsetLeft());
  form->SetBorderStyle(fbsSizeable);
  form->Arrange();
  // Frame, caption bar and one more pixel lie above the client area. That extra pixel goes away
  // together with the caption, as the fbsNone check shows.
  EXPECT_EQ(form->GetInsetTop(), form->GetInsetLeft() + h + 5 + 1);
}

TEST_F(FormModelTest, MenuBarWrapsToASecondLine) {
  auto* menu = Make<TRadMainMenu>(u"MainMenu1", form);
  Scan();
  form->SetNativeWidth(120);
  TRadMenuItem* file = MenuItem(menu, u"File1", u"File");
  TRadMenuItem* edit = MenuItem(menu, u"Edit1", u"Edit\tCtrl+E");
  TRadMenuItem* view = MenuItem(menu, u"View1", u"View");
  Idle();
  // The property holds only the name of the menu. The form is refreshed before GetMainMenu() is
  // expected to return the component itself.
  form->MenuProperty()->SetValue(u"MainMenu1");
  form->Refresh();
  ASSERT_EQ(form->GetMainMenu(), menu);
  editor.SetForm(form);
  const int w = form->TextWidth(u"File");
  ASSERT_GT(w, 0);
  // These two checks guard the premise of the test. Each item takes its text width plus 11, and
  // the line is the client width less 10, so two items must fit while the third must not. With
  // another font width the wrap expected below would not follow.
  ASSERT_LE(2 * (w + 11), form->GetViewClientWidth() - 10);
  ASSERT_GT(2 * (w + 11) + w, form->GetViewClientWidth() - 10);
  const int line = form->TextHeight(u"0") + 4;
  EXPECT_EQ(form->GetMenuLines(), 2);
  EXPECT_EQ(form->GetMenuLineHeight(), line);
  EXPECT_EQ(file->BarLeft, 5);
  EXPECT_EQ(file->BarTop, 2);
  EXPECT_EQ(edit->BarLeft, 5 + w + 11);
  EXPECT_EQ(edit->BarWidth, w);  // only the part before the tab
  // The third item starts again at the left margin of 5, one line height below the first.
  EXPECT_EQ(view->BarLeft, 5);
  EXPECT_EQ(view->BarTop, 2 + line);
  // Kept so that the one-line layout can be compared with it; the difference must be exactly one
  // menu line.
  const int twoLines = form->GetInsetTop();

  // Wide enough for one line: the client area moves up by one line.
  Scan();
  form->SetNativeWidth(400);
  Idle();
  form->Arrange();
  EXPECT_EQ(form->GetMenuLines(), 1);
  EXPECT_EQ(form->GetInsetTop(), twoLines - line);

  // A Menu that names no main menu leaves the form without a menu bar.
  form->MenuProperty()->SetValue(u"File1");
  // File1 does exist, but it is a menu item, so finding a component of that name is not enough to
  // get a menu bar.
  form->Refresh();
  form->Arrange();
  EXPECT_EQ(form->GetMenuBarHeight(), 0);
}

// A form whose units are half a pixel.
class THalfScaledForm : public TRadForm {
  GS_OBJECT(THalfScaledForm)
 public:
  // Going to the view divides by the scale and coming back multiplies by it. The two axes differ
  // so that a mix-up of X and Y shows.
  double GetScaleX() const override { return 2.0; }
  double GetScaleY() const override { return 0.5; }
};

TEST_F(FormModelTest, EditorConversionsRoundHalvesToEven) {
  EXPECT_EQ(editor.ToViewX(5), 5);  // no form: unchanged
  auto scaled = std::make_unique<THalfScaledForm>();
  scaled->SetNode(node);
  scaled->SetName(u"Scaled");
  scaled->SetParentFont(false);
  editor.SetForm(scaled.get());
  // For 5, X to the view is 5 / 2 = 2.5, which rounds to 2, while 7 gives 3.5 and rounds to 4.
  // Rounding halves up would turn the 2 into 3. Y to the view is 5 / 0.5 = 10, with no half to
  // round.
  struct Case {
    int a, toX, toY, fromX, fromY;
  } cases[] = {{5, 2, 10, 10, 2}, {7, 4, 14, 14, 4}, {3, 2, 6, 6, 2}, {1, 0, 2, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    EXPECT_EQ(editor.ToViewX(c.a), c.toX);
    EXPECT_EQ(editor.ToViewY(c.a), c.toY);
    EXPECT_EQ(editor.FromViewX(c.a), c.fromX);
    EXPECT_EQ(editor.FromViewY(c.a), c.fromY);
  }
  // The scaled form is local and dies at the end of this body, before TearDown runs, so the editor
  // has to let go of it here.
  editor.SetForm(nullptr);
}

TEST_F(FormModelTest, ReplacedComponentsHandTheirTranslationsOn) {
  auto* old = Make<TRadBorderControl>(u"OldButton", form);
  auto* same = Make<TRadBorderControl>(u"NewButton", form);
  auto* other = Make<TRadBorderControl>(u"OtherButton", form);
  Scan();
  // The old button and its successor share the native caption OK; the third has another one and
  // must not inherit anything.
  old->GetCaptionLink()->SetNative(u"OK");
  same->GetCaptionLink()->SetNative(u"OK");
  other->GetCaptionLink()->SetNative(u"Cancel");
  Idle();
  doc->SetCurrentLanguageIndex(1);
  old->GetCaptionLink()->GetRow()->GetTranslation(1)->CreateValue();
  old->GetCaptionLink()->GetRow()->GetTranslation(1)->GetValue()->SetAsText(u"Gut");
  // The marks come before ResolveReplaced(): the old control is flagged as replaced and both
  // candidates as new.
  old->SetReplaced(true);
  same->SetStatus(rsNew);
  other->SetStatus(rsNew);
  form->ResolveReplaced();
  // The old control is looked up by name and not through its pointer, since it has left the form
  // by now.
  EXPECT_EQ(form->FindComponent(u"OldButton"), nullptr);
  ASSERT_EQ(form->GetCount(), 2);
  EXPECT_EQ(same->GetCaptionLink()->GetRow()->GetTranslation(1)->GetValue()->GetAsText(), u"Gut");
  EXPECT_TRUE(other->GetCaptionLink()->GetRow()->GetTranslation(1)->IsValueEmpty());
}

// Two controls share one type name, so a report per component would count two hints where one is
// expected.
TEST_F(FormModelTest, UnknownComponentsAreReportedOncePerType) {
  for (const char16_t* name : {u"Grid1", u"Grid2"}) {
    auto* grid = Make<TRadDefaultControl>(name, form);
    grid->SetTypeName("TFancyGrid");
  }
  TTask task;
  // The report reaches the task through the global pointer, which is reset before the local task
  // goes out of scope.
  SetGlobalTask(&task);
  TRadForm::ReportUnknownComponents(*doc);
  SetGlobalTask(nullptr);
  EXPECT_EQ(task.GetHints(), 1);
  ASSERT_EQ(task.GetMessages().size(), 1u);
  EXPECT_EQ(task.GetMessages()[0], u"Unknown components have been found.\r\nRead the log to get more information.");
}

TEST_F(FormModelTest, MergeAppliesTheGrandparentFirstAndUnmergeUndoesIt) {
  std::unique_ptr<TRadComponent> grandRoot, parentRoot;
  auto* grand = Make<TRadForm>(u"Grand", nullptr, &grandRoot);
  auto* parent = Make<TRadForm>(u"Parent", nullptr, &parentRoot);
  Make<TRadBorderControl>(u"Base1", grand);
  // Made before Own1, so its last place after the merge cannot come from the order of creation.
  auto* action = Make<TRadAction>(u"Action1", form);
  Make<TRadBorderControl>(u"Own1", form);
  parent->SetPrefix(cpInherited);
  parent->SetAncestorForm(grand);
  form->SetPrefix(cpInherited);
  form->SetAncestorForm(parent);
  form->MergeInherited();
  // The form could only get Base1 through its parent, merged before it.
  ASSERT_NE(parent->FindComponent(u"Base1"), nullptr);
  ASSERT_NE(form->FindComponent(u"Base1"), nullptr);
  EXPECT_EQ(form->FindComponent(u"Base1")->GetPrefix(), cpCopied);
  EXPECT_EQ(action->GetIndex(), form->GetCount() - 1);  // non-visual components on top
  form->UnmergeInherited();
  // Unmerging the form also takes the copy out of the parent, which the merge had filled on the
  // way, while the form's own control stays.
  EXPECT_EQ(form->FindComponent(u"Base1"), nullptr);
  EXPECT_EQ(parent->FindComponent(u"Base1"), nullptr);
  EXPECT_NE(form->FindComponent(u"Own1"), nullptr);

  // Ancestors that name each other end the chain instead of recursing.
  grand->SetPrefix(cpInherited);
  // This closes the ring form, parent, grand, form. The main point is that the merge returns at
  // all; afterwards no copy may be left behind.
  grand->SetAncestorForm(form);
  form->MergeInherited();
  form->UnmergeInherited();
  EXPECT_EQ(form->FindComponent(u"Base1"), nullptr);
}

TEST(ControlCounterTest, NamesCountPerClass) {
  TControlCounter counter;
  EXPECT_EQ(counter.NextName(u"TButton"), u"#TButton1");
  EXPECT_EQ(counter.NextName(u"TButton"), u"#TButton2");
  EXPECT_EQ(counter.NextName(u"TLabel"), u"#TLabel1");
  // The different case opens a count of its own, so TButton still stands at 2 below.
  EXPECT_EQ(counter.NextName(u"tbutton"), u"#tbutton1");  // exact comparison
  EXPECT_EQ(counter.Find(u"TButton")->Count, 2);
  // Clearing forgets the classes as well as their numbers, and the next name starts at 1 again.
  counter.Clear();
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_EQ(counter.NextName(u"TButton"), u"#TButton1");
}

}  // namespace
}  // namespace gs
