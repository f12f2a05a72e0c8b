// The field editor dialogs: "String" edits a translation beside its native
// text in the language's script, "Font Style" the four style boxes; both
// are what the registry gives the typed fields.
#include "editor/forms/field_dialogs.h"

#include <gtest/gtest.h>

#include "platform/dialog_registry.h"
#include "project/document/tree_dialogs.h"
#include "project/model/typed_fields.h"
#include "tools/gui_test_support.h"
#include "uikit/qt_text.h"
#include "uikit/wide_edit.h"

namespace gs {
namespace {

// Drives the two field dialogs in two ways: directly as widgets, through their setters, getters
// and buttons, and through the dialog registry, where the caller holds an interface. For the
// registry tests RegisterFieldDialogs has to run before Create. A modal script is filled before
// Execute is called, and its callback then plays the user on the open dialog and returns the
// result the dialog ends with. Texts and styles travel in through setters and are read back from
// the same object after it closes.
TEST(StringTranslationDialogTest, ClearEmptiesTheTranslationOnlyAndTheNativeIsReadOnly) {
  TStringTranslationDialog form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("String"));
  form.SetNative(u"Open file");
  form.SetTranslation(u"Datei \u00f6ffnen");
  EXPECT_TRUE(form.NativeEdit()->ReadOnly);
  EXPECT_FALSE(form.TranslationEdit()->ReadOnly);
  EXPECT_EQ(form.GetTranslation(), u"Datei \u00f6ffnen");
  form.ClearButton()->click();
  EXPECT_EQ(form.GetTranslation(), u"");
  EXPECT_EQ(form.NativeEdit()->GetText(), u"Open file");
}

TEST(StringTranslationDialogTest, ShowingPutsTheCaretBehindTheTranslation) {
  TStringTranslationDialog form;
  form.SetTranslation(u"Hallo Welt");
  ASSERT_TRUE(gui_testing::ShowForTest(form));
  // "Hallo Welt" has 5 + 1 + 4 = 10 characters, so index 10 is the place behind the last one.
  EXPECT_EQ(form.TranslationEdit()->CaretIndex(), 10);
}

TEST(StringTranslationDialogTest, BothEditorsTakeTheLanguagesScript) {
  struct Case {
    const char* code;
    bool rightToLeft;
    bool farEast;
  };
  // Arabic sets the first flag alone, Japanese the second alone and German neither, so swapped or
  // stuck flags fail in at least one case.
  const Case cases[] = {{"ar", true, false}, {"ja", false, true}, {"de", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::unique_ptr<TGsProjectLanguage> language = TGsProjectLanguage::CreateFromCode(c.code);
    ASSERT_NE(language, nullptr);
    TStringTranslationDialog form;
    form.SetLanguage(language.get());
    EXPECT_TRUE(form.TranslationGroupBox()->title().contains(ToQString(language->LocalizedName)));
    for (TWideEdit* edit : {form.NativeEdit(), form.TranslationEdit()}) {
      EXPECT_EQ(edit->GetLanguage().LanguageId(), language->GetPrimaryLanguageId());
      EXPECT_EQ(edit->GetLanguage().CodePage, language->GetCodePage());
      EXPECT_EQ(edit->GetLanguage().Charset, language->GetCharset());
      EXPECT_EQ(edit->GetLanguage().IsRightToLeft(), c.rightToLeft);
      EXPECT_EQ(edit->GetLanguage().IsFarEast(), c.farEast);
    }
  }
}

TEST(FontStyleDialogTest, StylesRoundTripAndDefaultUnchecksAll) {
  TFontStyleDialog form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Font Style"));
  EXPECT_EQ(form.StyleGroup()->title(), QStringLiteral("Style"));
  // One form serves all the cases in turn, so SetStyle has to clear boxes as well as check them:
  // after {fsBold}, the italic and strikeout case fails if the bold box stays checked.
  const TFontStyles cases[] = {{}, {fsBold}, {fsItalic, fsStrikeOut}, {fsBold, fsItalic, fsUnderline, fsStrikeOut}};
  for (const TFontStyles& style : cases) {
    SCOPED_TRACE(style.Mask());
    form.SetStyle(style);
    EXPECT_EQ(form.GetStyle(), style);
  }
  EXPECT_EQ(form.StyleBox(fsUnderline)->text(), QStringLiteral("&Underline"));
  // The last case left all four boxes checked, so the button has something to clear.
  form.DefaultButton()->click();
  EXPECT_TRUE(form.GetStyle().Empty());
  EXPECT_TRUE(gui_testing::FindCutOffTexts(form).empty());
  EXPECT_FALSE(gui_testing::GrabToGallery(form, "editor", "font_style_dialog").empty());
}

TEST(FieldDialogsTest, TheFieldsEditThroughTheRegisteredDialogs) {
  RegisterFieldDialogs();
  {
    // OK hands the typed translation back.
    gui_testing::TModalScript script;
    // Queued before Execute, which blocks while the dialog is open. The cast relies on the
    // registry creating a TStringTranslationDialog for the interface.
    script.Then([](QDialog& dialog) {
      auto& form = static_cast<TStringTranslationDialog&>(dialog);
      EXPECT_EQ(form.NativeEdit()->GetText(), u"Save");
      form.TranslationEdit()->SetText(u"Speichern");
      EXPECT_TRUE(gui_testing::AcceptDialog(form));
      return static_cast<int>(QDialog::Accepted);
    });
    std::unique_ptr<IStringTranslationDialog> dialog = Dialogs().Create<IStringTranslationDialog>();
    std::unique_ptr<TGsProjectLanguage> german = TGsProjectLanguage::CreateFromCode("de");
    dialog->SetLanguage(german.get());
    german.reset();  // the dialog keeps its own copy
    dialog->SetNative(u"Save");
    // Starts empty, so the text read after Execute can come from the script alone.
    dialog->SetTranslation(u"");
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->GetTranslation(), u"Speichern");
  }
  {
    // Cancel: the caller keeps the old value.
    gui_testing::TModalScript script;
    script.Then([](QDialog& dialog) {
      // The box is changed before the cancel: the false result of Execute, not an unchanged
      // dialog, tells the caller to drop the edit.
      static_cast<TFontStyleDialog&>(dialog).StyleBox(fsBold)->setChecked(false);
      return static_cast<int>(QDialog::Rejected);
    });
    std::unique_ptr<IFontStyleDialog> dialog = Dialogs().Create<IFontStyleDialog>();
    dialog->SetStyle({fsBold});
    EXPECT_FALSE(dialog->Execute());
  }
}

TEST(FieldDialogsTest, GalleryOfTheStringDialog) {
  TStringTranslationDialog form;
  std::unique_ptr<TGsProjectLanguage> german = TGsProjectLanguage::CreateFromCode("de");
  form.SetLanguage(german.get());
  // Two lines in each text, so the picture shows both editors with a line break.
  form.SetNative(u"Open the file\r\nand read it");
  form.SetTranslation(u"Die Datei \u00f6ffnen\r\nund lesen");
  EXPECT_TRUE(gui_testing::FindCutOffTexts(form).empty());
  EXPECT_FALSE(gui_testing::GrabToGallery(form, "editor", "string_translation_dialog").empty());
}

}  // namespace
}  // namespace gs
