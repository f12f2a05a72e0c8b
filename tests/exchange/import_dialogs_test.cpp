/*
 * Checks how ShowInformation and TSelectLanguage reach the dialog that is registered at the time.
 * TScopedDialog registers a factory, and the code under test makes the dialog from it, so a test
 * never holds the instance; the fakes therefore keep what they saw, and the answer to give, in
 * static members. Without an information box the text goes to the user interface, for which a
 * scripted one is set.
 */
#include "exchange/import/import_dialogs.h"

#include <gtest/gtest.h>

#include "platform/dialog_registry.h"
#include "platform/ui_services.h"
#include "project/document/document_dialogs.h"

namespace gs {
namespace {

struct TSeenBox {
  WideString caption, text, okCaption;
  std::string help;
  bool cancel = false;
};

class TFakeBox : public IInformationDialog {
 public:
  static inline TSeenBox Seen;
  // Outlives the single test, so each test sets it before the call that depends on it.
  static inline bool Answer = true;
  bool Execute(const WideString& caption, const WideString& text, const std::string& helpTopic, bool cancelButton,
               const WideString& okCaption) override {
    // Follows the member order of TSeenBox, where okCaption comes before help, and not the order
    // of the parameters.
    Seen = {caption, text, okCaption, helpTopic, cancelButton};
    return Answer;
  }
};

TEST(InformationBoxTest, RegisteredBoxGetsEverythingAndItsAnswerIsTheResult) {
  TScopedDialog<IInformationDialog> box([] { return std::make_unique<TFakeBox>(); });
  TFakeBox::Answer = false;
  EXPECT_EQ(ShowInformation(u"Upgrade Information", u"text", "602_VCL_Migration_Tutorial.pdf", true, u"Go"),
            kInformationCancel);
  EXPECT_EQ(TFakeBox::Seen.caption, u"Upgrade Information");
  EXPECT_EQ(TFakeBox::Seen.help, "602_VCL_Migration_Tutorial.pdf");
  EXPECT_TRUE(TFakeBox::Seen.cancel);
  EXPECT_EQ(TFakeBox::Seen.okCaption, u"Go");
  TFakeBox::Answer = true;
  EXPECT_EQ(ShowInformation(u"c", u"t", "Topic", false), kInformationOk);
}

TEST(InformationBoxTest, WithoutABoxTheTextGoesToTheUserInterface) {
  // A null factory stands for having no box, which forces the way through the user interface.
  TScopedDialog<IInformationDialog> none(nullptr);
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  EXPECT_EQ(ShowInformation(u"c", u"the text", "", false), kInformationOk);
  // ui is a local object and must be unregistered before it goes. The check above is an EXPECT so
  // that this line is reached even when it fails.
  SetUserInterface(nullptr);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].message, u"the text");
}

TEST(InformationBoxTest, HelpNameWithAnExtensionIsADocument) {
  EXPECT_TRUE(HelpNameIsDocument("602_VCL_Migration_Tutorial.pdf"));
  EXPECT_FALSE(HelpNameIsDocument("NotSupportedAnyMore"));
}

class TFakeLanguageDialog : public ISelectLanguageDialog {
 public:
  static inline std::vector<AnsiString> Offered;
  bool Execute(const std::vector<const TGsProjectLanguage*>& offered) override {
    Offered.clear();
    for (const TGsProjectLanguage* l : offered) Offered.push_back(l->GetFullLocaleCode());
    // Chooses the last language offered, or none for an empty list, and reports acceptance either
    // way.
    selected_ = offered.empty() ? nullptr : offered.back();
    return true;
  }
  const TGsCulture* GetLanguage() const override { return selected_; }

 private:
  const TGsProjectLanguage* selected_ = nullptr;
};

TEST(SelectLanguageTest, LanguagesWithoutCodeAreNotOffered) {
  TScopedDialog<ISelectLanguageDialog> dialog([] { return std::make_unique<TFakeLanguageDialog>(); });
  auto german = TGsProjectLanguage::CreateFromCode("de_DE");
  TGsProjectLanguage empty;
  TSelectLanguage select;
  select.AddLanguage(empty);
  EXPECT_TRUE(select.Offered().empty());
  const TGsCulture* none = select.Execute();  // the dialog then shows all system languages
  EXPECT_EQ(none, nullptr);
  EXPECT_TRUE(TFakeLanguageDialog::Offered.empty());
  select.AddLanguage(*german);
  // Compares addresses: the result is the very object that was added, so it has to outlive the
  // selection.
  EXPECT_EQ(select.Execute(), german.get());
  EXPECT_EQ(TFakeLanguageDialog::Offered, std::vector<AnsiString>{"de_DE"});
}

}  // namespace
}  // namespace gs
