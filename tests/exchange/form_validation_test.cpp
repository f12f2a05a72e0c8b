// The validation rules on forms of the form model: the form tree they walk,
// duplicate hotkeys on one sheet or across sheets, and texts wider than
// their controls.
#include <gtest/gtest.h>

#include "exchange/validation/validation_rules.h"
#include "formmodel/form_model_fixture.h"
#include "platform/format.h"
#include "project/document/task.h"

namespace gs {
namespace {

using formmodel_testing::FormModelTest;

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
  // A label of fixed size, and no growing to translated texts: either
  // would make the text fit.
  label->AutoSizeProperty()->SetValue(false);
  TEnvironmentGraph fixedBounds;
  fixedBounds.Set(goAutoBounds, false);
  SetEnvironmentGraph(&fixedBounds);
  struct TRestore {
    ~TRestore() { SetEnvironmentGraph(nullptr); }
  } restore;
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

}  // namespace
}  // namespace gs
