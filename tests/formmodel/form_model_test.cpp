// The form model: caption bar, frame and menu bar of a form, the form
// editor's placement and scaling, replaced components, the unknown-component
// report and the temporary names of unnamed components.
#include "formmodel/form_model.h"

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "formmodel/menu_model.h"
#include "formmodel/standard_controls.h"
#include "platform/format.h"
#include "formmodel_test_support.h"
#include "project/task.h"
#include "project/validation_rules.h"

namespace gs {
namespace {

using formmodel_testing::FormFixture;
using formmodel_testing::TCanvasHost;

class FormModelTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    RegisterFormModelClasses();
    form = Make<TRadForm>(u"Form1", nullptr, &root);
    node->Form = form;
    editor.SetHost(&host);
    editor.SetClientSize(640, 480);
    editor.SetViewDocument(doc.get());
  }
  void TearDown() override {
    editor.SetForm(nullptr);
    FormFixture::TearDown();
  }
  TRadMenuItem* MenuItem(TRadMainMenu* menu, const WideString& name, const WideString& text) {
    TRadMenuItem* item = Make<TRadMenuItem>(name, menu);
    item->SetText(text);
    return item;
  }

  TRecordingCanvas canvas;
  TCanvasHost host{canvas};
  TRadFormEditor editor;
  std::unique_ptr<TRadComponent> root;
  TRadForm* form = nullptr;
};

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
  form->SetExcluded(true);
  EXPECT_FALSE(form->IsExcluded());
}

TEST_F(FormModelTest, FrameWidthsByKindAndStyle) {
  struct Case {
    TFormKind kind;
    int style, frame;
  } cases[] = {
      {fkForm, fbsNone, 0},         {fkForm, fbsSingle, 3},       {fkForm, fbsSizeable, 4},
      {fkForm, fbsDialog, 3},       {fkForm, fbsToolWindow, 3},   {fkForm, fbsSizeToolWin, 4},
      {fkDataModule, fbsSizeable, 4}, {fkFrame, fbsNone, 1},      {fkReport, fbsSizeable, 1},
  };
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
  form->MenuProperty()->SetValue(u"MainMenu1");
  form->Refresh();
  ASSERT_EQ(form->GetMainMenu(), menu);
  editor.SetForm(form);
  const int w = form->TextWidth(u"File");
  ASSERT_GT(w, 0);
  ASSERT_LE(2 * (w + 11), form->GetViewClientWidth() - 10);
  ASSERT_GT(2 * (w + 11) + w, form->GetViewClientWidth() - 10);
  const int line = form->TextHeight(u"0") + 4;
  EXPECT_EQ(form->GetMenuLines(), 2);
  EXPECT_EQ(form->GetMenuLineHeight(), line);
  EXPECT_EQ(file->BarLeft, 5);
  EXPECT_EQ(file->BarTop, 2);
  EXPECT_EQ(edit->BarLeft, 5 + w + 11);
  EXPECT_EQ(edit->BarWidth, w);  // only the part before the tab
  EXPECT_EQ(view->BarLeft, 5);
  EXPECT_EQ(view->BarTop, 2 + line);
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
  form->Refresh();
  form->Arrange();
  EXPECT_EQ(form->GetMenuBarHeight(), 0);
}

// A form whose units are half a pixel.
class THalfScaledForm : public TRadForm {
  GS_OBJECT(THalfScaledForm)
 public:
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
  editor.SetForm(nullptr);
}

TEST_F(FormModelTest, ReplacedComponentsHandTheirTranslationsOn) {
  auto* old = Make<TRadBorderControl>(u"OldButton", form);
  auto* same = Make<TRadBorderControl>(u"NewButton", form);
  auto* other = Make<TRadBorderControl>(u"OtherButton", form);
  Scan();
  old->GetCaptionLink()->SetNative(u"OK");
  same->GetCaptionLink()->SetNative(u"OK");
  other->GetCaptionLink()->SetNative(u"Cancel");
  Idle();
  doc->SetCurrentLanguageIndex(1);
  old->GetCaptionLink()->GetRow()->GetTranslation(1)->CreateValue();
  old->GetCaptionLink()->GetRow()->GetTranslation(1)->GetValue()->SetAsText(u"Gut");
  old->SetReplaced(true);
  same->SetStatus(rsNew);
  other->SetStatus(rsNew);
  form->ResolveReplaced();
  EXPECT_EQ(form->FindComponent(u"OldButton"), nullptr);
  ASSERT_EQ(form->GetCount(), 2);
  EXPECT_EQ(same->GetCaptionLink()->GetRow()->GetTranslation(1)->GetValue()->GetAsText(), u"Gut");
  EXPECT_TRUE(other->GetCaptionLink()->GetRow()->GetTranslation(1)->IsValueEmpty());
}

TEST_F(FormModelTest, UnknownComponentsAreReportedOncePerType) {
  for (const char16_t* name : {u"Grid1", u"Grid2"}) {
    auto* grid = Make<TRadDefaultControl>(name, form);
    grid->SetTypeName("TFancyGrid");
  }
  TTask task;
  SetGlobalTask(&task);
  TRadForm::ReportUnknownComponents(*doc);
  SetGlobalTask(nullptr);
  EXPECT_EQ(task.GetHints(), 1);
  ASSERT_EQ(task.GetMessages().size(), 1u);
  EXPECT_EQ(task.GetMessages()[0], u"Unknown components have been found.\r\nRead the log to get more information.");
}

TEST_F(FormModelTest, ValidationRulesSeeTheFormTree) {
  auto* panel = Make<TRadBorderControl>(u"Panel1", form);
  auto* action = Make<TRadAction>(u"Action1", form);
  Scan();
  panel->SetNativeLeft(10);
  panel->SetNativeWidth(50);
  panel->GetCaptionLink()->SetNative(u"Hello");
  Idle();
  IValidatedComponent* validated = GetValidatedForm(*node);
  ASSERT_EQ(validated, static_cast<IValidatedComponent*>(form));
  EXPECT_TRUE(validated->IsForm());
  ASSERT_EQ(validated->GetValidatedCount(), 2);
  IValidatedComponent* first = validated->GetValidated(0);
  EXPECT_EQ(first, static_cast<IValidatedComponent*>(panel));
  EXPECT_EQ(first->GetValidatedParent(), validated);
  EXPECT_TRUE(first->IsControl());
  EXPECT_FALSE(validated->GetValidated(1)->IsControl());
  EXPECT_TRUE(validated->GetValidated(1)->IsNonVisual());
  EXPECT_EQ(first->GetComponentName(), u"Panel1");
  EXPECT_EQ(first->GetBoundsLeft(), 10);
  EXPECT_EQ(first->GetBoundsWidth(), 50);
  EXPECT_EQ(first->GetBoundsRow(IValidatedComponent::biLeft), panel->LeftLink()->GetRow());
  EXPECT_EQ(first->GetCaptionRow(), panel->GetCaptionLink()->GetRow());
  EXPECT_EQ(validated->GetValidated(1)->GetBoundsRow(IValidatedComponent::biLeft), nullptr);
  (void)action;
}

// The form rules on a real form: two controls of one sheet (the form
// itself) sharing '&O' give one finding each; another hotkey gives none.
TEST_F(FormModelTest, DuplicateHotkeysOnARealForm) {
  auto* open = Make<TRadBorderControl>(u"OpenPanel", form);
  auto* options = Make<TRadBorderControl>(u"OptionsPanel", form);
  Scan();
  open->GetCaptionLink()->SetNative(u"&Open");
  options->GetCaptionLink()->SetNative(u"&Options");
  Idle();
  auto run = [&] {
    doc->Validator().ClearResults();
    TDuplicateFormHotkeyValidation rule;
    rule.SetValidator(&doc->Validator());
    rule.ValidateNode(*node);
    return doc->Validator().GetValidationCount();
  };
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(doc->Validator().GetValidation(0)->GetRow(), open->GetCaptionLink()->GetRow());
  EXPECT_EQ(doc->Validator().GetValidation(1)->GetRow(), options->GetCaptionLink()->GetRow());
  options->GetCaptionLink()->SetNative(u"O&ptions");
  Idle();
  EXPECT_EQ(run(), 0);
}

// Sheets of one page control are counted apart: the same hotkey on two
// sheets is no clash, while a form-level control clashes with a sheet's
// control and only the sheet's control is reported.
TEST_F(FormModelTest, DuplicateHotkeysOnDifferentSheets) {
  auto* pages = Make<TRadPageControl>(u"Pages", form);
  auto* general = Make<TRadTabSheet>(u"General", pages);
  auto* advanced = Make<TRadTabSheet>(u"Advanced", pages);
  auto* open = Make<TRadButton>(u"OpenButton", general);
  auto* other = Make<TRadButton>(u"OtherButton", advanced);
  auto* close = Make<TRadButton>(u"CloseButton", form);
  Scan();
  general->GetCaptionLink()->SetNative(u"&General");
  advanced->GetCaptionLink()->SetNative(u"&Advanced");
  open->GetCaptionLink()->SetNative(u"&Open");
  other->GetCaptionLink()->SetNative(u"&Open all");
  close->GetCaptionLink()->SetNative(u"&Close");
  Idle();
  auto run = [&] {
    doc->Validator().ClearResults();
    TDuplicateFormHotkeyValidation rule;
    rule.SetValidator(&doc->Validator());
    rule.ValidateNode(*node);
    std::vector<TRow*> rows;
    for (int i = 0; i < doc->Validator().GetValidationCount(); ++i)
      rows.push_back(doc->Validator().GetValidation(i)->GetRow());
    return rows;
  };
  EXPECT_TRUE(run().empty());
  // On one sheet the two clash again.
  open->SetParent(advanced);
  EXPECT_EQ(run(), (std::vector<TRow*>{other->GetCaptionLink()->GetRow(), open->GetCaptionLink()->GetRow()}));
  open->SetParent(general);
  EXPECT_TRUE(run().empty());
  // '&C' at the form level against '&C' on a sheet: the sheet's control.
  other->GetCaptionLink()->SetNative(u"&Copy");
  Idle();
  EXPECT_EQ(run(), (std::vector<TRow*>{other->GetCaptionLink()->GetRow()}));
}

// The text-width rule measures the shown text in the control's font with
// the installed fonts, as the form editor draws it.
TEST_F(FormModelTest, TextWiderThanItsControlIsAFinding) {
  auto* label = Make<TRadLabel>(u"NameLabel", form);
  auto* button = Make<TRadButton>(u"OkButton", form);
  auto* edit = Make<TRadEdit>(u"NameEdit", form);
  Scan();
  label->GetCaptionLink()->SetNative(u"Name:");
  label->SetNativeWidth(60);
  button->GetCaptionLink()->SetNative(u"OK");
  button->SetNativeWidth(75);
  edit->GetTextLink()->SetNative(u"A default text far longer than the edit box");
  edit->SetNativeWidth(40);
  Idle();
  doc->SetCurrentLanguageIndex(1);
  auto translate = [&](TLink* link, const WideString& text) {
    TTranslation* translation = link->GetRow()->GetTranslation(1);
    translation->CreateValue();
    translation->GetValue()->SetAsText(text);
    translation->SetStatus(tsTranslated);
  };
  auto run = [&] {
    doc->Validator().ClearResults();
    TTextWidthValidation rule;
    rule.SetValidator(&doc->Validator());
    rule.ValidateNode(*node);
    std::vector<const TTextWidthValidation*> found;
    for (int i = 0; i < doc->Validator().GetValidationCount(); ++i)
      found.push_back(dynamic_cast<const TTextWidthValidation*>(doc->Validator().GetValidation(i)));
    return found;
  };
  // Short texts fit; an edit's text scrolls and is never measured.
  EXPECT_TRUE(run().empty());
  translate(label->GetCaptionLink(), u"Vollst\u00E4ndiger Name des Benutzers:");
  translate(button->GetCaptionLink(), u"OK");
  std::vector<const TTextWidthValidation*> found = run();
  ASSERT_EQ(found.size(), 1u);
  ASSERT_TRUE(found[0]);
  EXPECT_EQ(found[0]->GetRow(), label->GetCaptionLink()->GetRow());
  EXPECT_EQ(found[0]->Available, 60);
  EXPECT_GT(found[0]->Needed, 60);
  EXPECT_EQ(found[0]->GetCategory(), 2);
  EXPECT_EQ(found[0]->GetMessage(), Format(u"'Vollst\u00E4ndiger Name des Benutzers:' needs %d units but the control "
                                           u"'NameLabel: ' is 60 units wide",
                                           {found[0]->Needed}));
  // A button keeps a margin beside its caption: a text that would fit a
  // label of the same width does not fit the button.
  translate(label->GetCaptionLink(), u"Name:");
  button->SetNativeWidth(30);
  translate(button->GetCaptionLink(), u"Abbruch");
  label->SetNativeWidth(30);
  found = run();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->GetRow(), button->GetCaptionLink()->GetRow());
  // The measuring view is gone afterwards: the form is in no view.
  EXPECT_EQ(form->GetLook(), nullptr);
}

TEST_F(FormModelTest, MergeAppliesTheGrandparentFirstAndUnmergeUndoesIt) {
  std::unique_ptr<TRadComponent> grandRoot, parentRoot;
  auto* grand = Make<TRadForm>(u"Grand", nullptr, &grandRoot);
  auto* parent = Make<TRadForm>(u"Parent", nullptr, &parentRoot);
  Make<TRadBorderControl>(u"Base1", grand);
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
  EXPECT_EQ(form->FindComponent(u"Base1"), nullptr);
  EXPECT_EQ(parent->FindComponent(u"Base1"), nullptr);
  EXPECT_NE(form->FindComponent(u"Own1"), nullptr);

  // Ancestors that name each other end the chain instead of recursing.
  grand->SetPrefix(cpInherited);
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
  EXPECT_EQ(counter.NextName(u"tbutton"), u"#tbutton1");  // exact comparison
  EXPECT_EQ(counter.Find(u"TButton")->Count, 2);
  counter.Clear();
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_EQ(counter.NextName(u"TButton"), u"#TButton1");
}

}  // namespace
}  // namespace gs
