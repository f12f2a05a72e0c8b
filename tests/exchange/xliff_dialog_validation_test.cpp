// The text-width rule on a dialog read from an XLIFF file.
#include <gtest/gtest.h>

#include "exchange/validation/validation_rules.h"
#include "formmodel/controls/standard_controls.h"
#include "targets/other/xliff_dialog_fixture.h"

namespace gs::testing {
namespace {

using xliff_dialog::XliffDialog;

TEST_F(XliffDialog, TooWideTranslationOfADialogLabelIsFound) {
  TXliffFormNode* node = ScanDialog();
  ASSERT_TRUE(node);
  auto* version = dynamic_cast<TRadLabel*>(Control(node->Form(), u"IDC_VERSION"));
  ASSERT_TRUE(version);
  auto run = [&] {
    // The validator belongs to the document and outlives each rule object, so its results are
    // cleared first and the returned count covers this pass alone.
    doc->Validator().ClearResults();
    TTextWidthValidation rule;
    rule.SetValidator(&doc->Validator());
    rule.ValidateNode(*node);
    return doc->Validator().GetValidationCount();
  };
  // The dialog as read gives no result, so the one found after Translate comes from the long text.
  EXPECT_EQ(run(), 0);
  Translate(version->GetTextLink(), u"Version 1.0 der deutschen Ausgabe mit allen Erweiterungen");
  ASSERT_EQ(run(), 1);
  // The result must point at the row of the label just translated.
  EXPECT_EQ(doc->Validator().GetValidation(0)->GetRow(), version->GetTextLink()->GetRow());
}

}  // namespace
}  // namespace gs::testing
