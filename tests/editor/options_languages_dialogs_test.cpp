// The Languages and Locales dialog and its language and locale dialogs:
// the checks on OK in their order, the defaults a code brings, duplicates,
// copying locales between languages, import and the commands' enabling.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <map>

#include "editor/options/languages_dialogs.h"
#include "editor/properties/language_flags.h"
#include "foundation/language_tables.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "uikit/combo_routines.h"
#include "platform/unicode.h"
#include "tools/gui_test_support.h"
#include "tools/test_files.h"
#include "uikit/uikit_test_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using gui_testing::AcceptDialog;
using gui_testing::TModalScript;

// Drives the three dialogs through their own controls and then checks the messages shown, the
// controls' state and the lists that come out. Data runs from a registry of languages through the
// main dialog's working copy and tree, and goes back only when the dialog is saved to a registry.
// The scripted user interface replaces the message boxes: a test queues its answers first and
// reads the recorded messages afterwards. Dialogs that a command opens modally are handled by a
// script, which has to exist before the command runs.
class LanguagesDialogsTest : public ::testing::Test {
 protected:
  // The locale names are built and the scripted interface is installed before a test body creates
  // its first dialog, so messages land in the fixture's record from the start.
  void SetUp() override {
    InitLocaleNames();
    SetUserInterface(&ui);
  }
  // The interface is a member of the fixture, so the global pointer to it is cleared here, before
  // the member is destroyed.
  void TearDown() override { SetUserInterface(nullptr); }
  // Filters the record by kind and keeps the order of showing. The record grows through a test, so
  // a test that counts messages per step has to clear it before each step.
  std::vector<WideString> Shown(const char* kind) const {
    std::vector<WideString> list;
    for (const auto& item : ui.shown)
      if (item.kind == kind) list.push_back(item.message);
    return list;
  }
  // German with Germany and Austria, French with France.
  void FillRegistry() {
    TLanguagesAndLocalesList list;
    // A Windows language id holds the primary language in its low ten bits and the sub language
    // above them: 0x0C07 is 3 * 1024 + 7, so primary 7 (German) with sub 3 (Austria). 0x0407 is 7
    // with 1, and 0x040C is 12 with 1.
    list.Update({0x0407, 0x0C07, 0x040C});
    list.SaveToRegistry(registry);
  }
  // A language dialog with the fields a valid new language needs.
  static void TypeLanguage(TSystemLanguageDialog& dialog, const char* code) {
    // The code has to be typed first: changing it fills the Windows code and the names with that
    // code's defaults, which would overwrite values typed earlier.
    dialog.LanguageCombo->setEditText(QString::fromLatin1(code));
    dialog.WindowsCodeEdit->setText("QQ");
    dialog.LocalizedNameEdit->setText("Qlang");
    dialog.NativeNameEdit->setText("qlang");
  }
  // The named control that has the focus (an editable combo's own edit
  // counts as the combo).
  static std::string FocusedControl(QWidget& dialog) {
    QWidget* focus = dialog.focusWidget();
    // Climbs one level only, and only from a widget without an object name. With no focus at all
    // the result is an empty string, which matches none of the expected names.
    if (focus && focus->objectName().isEmpty() && focus->parentWidget()) focus = focus->parentWidget();
    return focus ? focus->objectName().toStdString() : std::string();
  }
  // Questions take their replies from its answers, and what was shown collects in its list. Both
  // are plain members that the tests set, read and clear directly.
  TScriptedUserInterface ui;
  TGsSystemLanguages registry;
};

TEST_F(LanguagesDialogsTest, LanguageOkChecksComeInTheirOrder) {
  TSystemLanguageDialog dialog;
  TGsSystemLanguage other;
  other.Language = "qq";
  other.Script = DefaultScriptOfCode("qq");
  other.LocalizedName = "Qlang";
  // The duplicate check compares with these other languages. The last case types the name "Q", yet
  // the message must say "Qlang", so the name comes from the stored entry and not from the edit
  // field.
  dialog.Others().Add(other);
  struct Case {
    const char* Code;
    const char* WinCode;
    const char* Localized;
    const char* Native;
    const char16_t* Message;
    const char* Focus;
  };
  // Each row breaks a single rule and leaves the other fields filled, so the one message and the
  // focused control can be traced to that rule. "qz" is a code that is not in the dialog's list of
  // others, while "qq" is.
  const Case cases[] = {
      {"", "QQ", "Q", "q", u"You must select the language!", "LanguageCombo"},
      {"qz", "", "Q", "q", u"You must enter a two character Windows code!", "WindowsCodeEdit"},
      {"qz", "Q", "Q", "q", u"The Windows code must be two characters long!", "WindowsCodeEdit"},
      {"qz", "QQ", "", "q", u"You must enter the localized language name!", "LocalizedNameEdit"},
      {"qz", "QQ", "Q", "", u"You must enter the language name in its own language!", "NativeNameEdit"},
      {"qq", "QQ", "Q", "q", u"The language list already contains Qlang!", "LanguageCombo"},
  };
  // The dialog must be on screen before the cases run, because "stays open" is checked by its
  // visibility and the focus is read from it.
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message ? WideToUtf8(c.Message) : "");
    // Without clearing, the second case would already find two messages and the check for exactly
    // one would fail.
    ui.shown.clear();
    // The second page is put in front on purpose, so that index 0 below shows the refusal itself
    // brought back the page with the faulty field.
    dialog.PageControl->setCurrentIndex(1);
    // The code goes in before the other fields, since it fills them with defaults. An empty
    // Windows code or name set earlier would be filled again and the case would lose its fault.
    dialog.LanguageCombo->setEditText(QString::fromLatin1(c.Code));
    dialog.WindowsCodeEdit->setText(QString::fromLatin1(c.WinCode));
    dialog.LocalizedNameEdit->setText(QString::fromLatin1(c.Localized));
    dialog.NativeNameEdit->setText(QString::fromLatin1(c.Native));
    // Setting the result to OK runs the dialog's checks. When one fails the dialog is not closed,
    // so the same dialog serves the next case.
    dialog.SetModalResult(mrOk);
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    const std::vector<WideString> shown = Shown("information");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], c.Message);
    EXPECT_EQ(dialog.PageControl->currentIndex(), 0);
    EXPECT_EQ(FocusedControl(dialog), c.Focus);
  }
}

TEST_F(LanguagesDialogsTest, AnUnknownCodeGetsTheFirstFreePrimaryIdFrom512) {
  TSystemLanguageDialog dialog;
  // The two other languages occupy 512 and 513. The search for a free id starts at 512, so it has
  // to pass both and stop at 514.
  for (int id : {512, 513}) {
    TGsSystemLanguage other;
    other.Language = id == 512 ? "xa" : "xb";
    other.PrimaryLanguage = id;
    dialog.Others().Add(other);
  }
  // Changing the edit text is enough to bring the defaults; no button or focus change is needed.
  dialog.LanguageCombo->setEditText("zq");
  EXPECT_EQ(dialog.GetLanguageCode(), "zq");
  EXPECT_EQ(dialog.PrimaryCombo->currentText().toStdString(), "514");
  // Without a table row the names are the code itself.
  EXPECT_EQ(dialog.LocalizedNameEdit->text(), "zq");
  EXPECT_EQ(dialog.NativeNameEdit->text(), "zq");
  // A code the table knows brings its own id and defaults.
  dialog.LanguageCombo->setEditText("fr");
  // The same dialog goes from the unknown code to a known one, so the free id 514 and the names
  // "zq" have to be replaced and must not stick as if the user had typed them.
  EXPECT_EQ(GetComboInteger(dialog.PrimaryCombo), 12);
  EXPECT_EQ(dialog.WindowsCodeEdit->text(), "FR");
  EXPECT_EQ(dialog.LocalizedNameEdit->text(), "French");
}

TEST_F(LanguagesDialogsTest, AScriptTheCodeDoesNotUseAsksForTheDefaultAndDefaultComesBack) {
  TSystemLanguageDialog dialog;
  dialog.LanguageCombo->setEditText("ja");
  ASSERT_EQ(dialog.GetScript(), kScriptJapanese);
  // The script is set in the combo and the change handler is called by hand below, with the answer
  // already queued, as the question is asked inside that call.
  SetComboInteger(dialog.ScriptCombo, kScriptLatin, false);
  ui.answers = {true};
  dialog.ScriptChanged(true);
  const std::vector<WideString> questions = Shown("question");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], u"The default script for Japanese is Japanese.\r\nDo you want to use it instead?");
  // The reply was yes, so the suggestion is taken and the Latin script chosen above is given up.
  EXPECT_EQ(dialog.GetScript(), kScriptJapanese);

  // "&Default" returns to the kept code and the table's values.
  TGsSystemLanguage french;
  french.Language = "fr";
  french.Script = DefaultScriptOfCode("fr");
  french.PrimaryLanguage = 12;
  // The Windows code and the localized name differ from the table's "FR" and "French", so finding
  // those two after the reset shows that they came from the table and not from the loaded entry.
  french.WinCode = "XX";
  french.LocalizedName = "Franzoesisch";
  // Loading makes "fr" the kept code. Typing "ja" afterwards does not change that, which is why
  // the reset below goes back to French and not to the defaults of Japanese.
  dialog.LoadLanguage(french, true);
  dialog.LanguageCombo->setEditText("ja");
  dialog.SetDefaults();
  EXPECT_EQ(dialog.GetLanguageCode(), "fr");
  EXPECT_EQ(dialog.WindowsCodeEdit->text(), "FR");
  EXPECT_EQ(dialog.LocalizedNameEdit->text(), "French");
  EXPECT_TRUE(dialog.EnabledCheck->isChecked());
}

TEST_F(LanguagesDialogsTest, OnlyTheFirstDifferingDefaultIsAskedAbout) {
  TSystemLanguageDialog dialog;
  dialog.LanguageCombo->setEditText("fr");
  // Three fields now differ from the French defaults, but only one question may come up on OK, the
  // one about the localized name.
  dialog.LocalizedNameEdit->setText("Francais");
  dialog.NativeNameEdit->setText("francese");
  dialog.WindowsCodeEdit->setText("FX");
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  // Answering no cancels the closing and puts the focus on the field in question, so the user can
  // correct it at once.
  ui.answers = {false};
  dialog.SetModalResult(mrOk);
  EXPECT_TRUE(dialog.isVisible());
  std::vector<WideString> questions = Shown("question");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0],
            u"The localized name, \"Francais\", is not the same as the default localized name, \"French\".\r\n"
            u"Do you want to use it anyway?");
  EXPECT_EQ(FocusedControl(dialog), "LocalizedNameEdit");
  ui.answers = {true};
  dialog.SetModalResult(mrOk);
  EXPECT_FALSE(dialog.isVisible());
  // The record was not cleared in between, so two means one question for each OK: after the yes,
  // the differing native name and Windows code were not asked about.
  EXPECT_EQ(Shown("question").size(), 2u);
}

TEST_F(LanguagesDialogsTest, EditingKeepsItsOwnCodeAndNewLanguagesMustDiffer) {
  FillRegistry();
  TLanguagesAndLocalesDialog dialog;
  dialog.FillFromRegistry(registry);
  QTreeWidgetItem* german = dialog.FindNode(u"German");
  ASSERT_NE(german, nullptr);
  dialog.TreeView->setCurrentItem(german);
  {
    // The script stands in for the user in the dialog that the next command opens: its function
    // gets that dialog, and the value it returns is the modal result the command sees.
    TModalScript script;
    script.Then([&](QDialog& d) {
      auto& language = static_cast<TSystemLanguageDialog&>(d);
      EXPECT_EQ(language.GetLanguageCode(), "de");
      // The localized name is set to the default, so that OK has no difference in this field to
      // ask about.
      language.LocalizedNameEdit->setText("German");
      EXPECT_TRUE(AcceptDialog(language)) << "its own code is no duplicate";
      return static_cast<int>(QDialog::Accepted);
    });
    // Runs the language dialog on the current node. The script above must already be in place,
    // since the call returns only when that dialog has ended.
    dialog.EditClick();
  }
  {
    TModalScript script;
    script.Then([&](QDialog& d) {
      auto& language = static_cast<TSystemLanguageDialog&>(d);
      TypeLanguage(language, "de");
      // As a new language "de" meets the German already in the list, although the typed names are
      // different: the duplicate is recognised by the code and not by its name.
      EXPECT_FALSE(AcceptDialog(language));
      return static_cast<int>(QDialog::Rejected);
    });
    dialog.NewLanguageClick();
  }
  const std::vector<WideString> shown = Shown("information");
  ASSERT_EQ(shown.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(shown[0].rfind(u"The language list already contains German", 0), 0u) << WideToUtf8(shown[0]);
  // Editing German in place and the refused new language leave the two languages the list began
  // with.
  EXPECT_EQ(dialog.List().Languages().Count(), 2);
}

TEST_F(LanguagesDialogsTest, ANewLanguageIsAddedSortedAndSavedOnOk) {
  FillRegistry();
  TLanguagesAndLocalesDialog dialog;
  dialog.FillFromRegistry(registry);
  // The typed names differ from the defaults of "zq", which are the code itself, so OK asks about
  // them. The answers are queued before the dialog opens because nobody is there to reply.
  ui.answers = {true, true, true};
  {
    TModalScript script;
    script.Then([&](QDialog& d) {
      auto& language = static_cast<TSystemLanguageDialog&>(d);
      TypeLanguage(language, "zq");
      EXPECT_TRUE(AcceptDialog(language));
      return static_cast<int>(QDialog::Accepted);
    });
    dialog.NewLanguageClick();
  }
  ASSERT_EQ(dialog.TreeView->topLevelItemCount(), 3);
  // The order is by the shown name: French, German, Qlang. The new language therefore comes last
  // and, as the next check shows, becomes the current node.
  EXPECT_EQ(dialog.TreeView->topLevelItem(2)->text(0), "Qlang");
  EXPECT_EQ(dialog.TreeView->currentItem(), dialog.TreeView->topLevelItem(2));
  // The registry keeps its two languages until this call; up to here the new one is only in the
  // dialog's working copy.
  dialog.SaveToRegistry(registry);
  const TGsSystemLanguage* added = registry.Find("zq", DefaultScriptOfCode("zq"), "");
  ASSERT_NE(added, nullptr);
  // The table has no row for "zq", so its primary id is taken from the free range that starts at
  // 512.
  EXPECT_GE(added->PrimaryLanguage, 512);
  EXPECT_EQ(added->WinCode, "QQ");
}

// Locales carry the flag of their country, languages none; a locale the
// flags lack (France here) shows none.
TEST_F(LanguagesDialogsTest, LocaleNodesShowTheirCountrysFlag) {
  FillRegistry();
  TGsFlags flags;
  // A plain 24 by 12 picture. The icons below are 26 by 14, which leaves one pixel on each side
  // for the frame.
  auto picture = [](QRgb colour) {
    QImage image(24, 12, QImage::Format_RGB32);
    image.fill(colour);
    return image;
  };
  // The two flags have different colours, so a flag put on the wrong country is noticed. France
  // gets none, to cover the locale without a picture.
  flags.AddFlag("AT", picture(qRgb(255, 0, 0)));
  flags.AddFlag("DE", picture(qRgb(0, 0, 0)));
  // The dialog is handed a pointer to the flags, so they are declared before it and live longer.
  TLanguagesAndLocalesDialog dialog(nullptr, &flags);
  dialog.FillFromRegistry(registry);
  std::map<std::string, QImage> shown;
  for (int i = 0; i < dialog.TreeView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* language = dialog.TreeView->topLevelItem(i);
    EXPECT_TRUE(language->icon(0).isNull()) << language->text(0).toStdString();
    for (int j = 0; j < language->childCount(); ++j) {
      QTreeWidgetItem* node = language->child(j);
      const TGsSystemLocale* locale = dialog.LocaleOf(node);
      ASSERT_NE(locale, nullptr);
      // A missing icon is stored as a null image, so a locale without a flag still has an entry
      // and is told apart from a locale the tree did not show.
      shown[locale->Country] = node->icon(0).isNull() ? QImage() : node->icon(0).pixmap(QSize(26, 14)).toImage();
    }
  }
  // Austria, Germany and France. The count also guards the loop above, which would pass without
  // checking anything if the tree were empty.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(shown["FR"].isNull());
  // Each picture is the framed flag of that very country.
  for (const char* country : {"AT", "DE"}) {
    SCOPED_TRACE(country);
    const QImage expected = flags.FramedFlag(flags.IndexOfFlag(country)).toImage();
    ASSERT_FALSE(shown[country].isNull());
    // Images of different pixel formats need not compare equal, so the shown one is first
    // converted to the format of the expected one.
    EXPECT_EQ(shown[country].convertToFormat(expected.format()), expected);
  }
  EXPECT_EQ(dialog.TreeView->iconSize(), QSize(26, 14));
}

TEST_F(LanguagesDialogsTest, PastingOrDroppingALocaleIntoALanguageThatHasItsCountryIsRefused) {
  FillRegistry();
  TLanguagesAndLocalesDialog dialog;
  dialog.FillFromRegistry(registry);
  QTreeWidgetItem* german = dialog.FindNode(u"German");
  QTreeWidgetItem* french = dialog.FindNode(u"French");
  ASSERT_NE(german, nullptr);
  ASSERT_NE(french, nullptr);
  ASSERT_EQ(german->childCount(), 2);
  QTreeWidgetItem* austria = dialog.FindNode(u"Austria", german);
  ASSERT_NE(austria, nullptr);
  // Nothing has been copied yet, so there is nothing to paste.
  EXPECT_FALSE(dialog.PasteButton->isEnabled());
  dialog.TreeView->setCurrentItem(austria);
  EXPECT_TRUE(dialog.CopyButton->isEnabled());
  // The current node stays on Austria, so the paste below starts from a locale and goes to the
  // language that locale belongs to, here German.
  dialog.CopyButton->click();
  // Into its own language: refused with the message; dropping is not allowed.
  dialog.PasteButton->click();
  const std::vector<WideString> shown = Shown("information");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"The language already contains Austria locale");
  // Nodes are looked up again by name and not carried over, since a node pointer is good only as
  // long as the tree keeps that node.
  EXPECT_FALSE(dialog.CanDropLocale(dialog.FindNode(u"Austria", dialog.FindNode(u"German")), dialog.FindNode(u"German")));
  // Onto French: the drop copies it, once.
  QTreeWidgetItem* source = dialog.FindNode(u"Austria", dialog.FindNode(u"German"));
  EXPECT_TRUE(dialog.DropLocale(source, dialog.FindNode(u"French")));
  french = dialog.FindNode(u"French");
  // France and the copied Austria. The source locale is still found under German afterwards, so a
  // drop copies and does not move.
  EXPECT_EQ(french->childCount(), 2);
  source = dialog.FindNode(u"Austria", dialog.FindNode(u"German"));
  // The same drop that was accepted a moment ago is now refused, because French has got Austria in
  // the meantime.
  EXPECT_FALSE(dialog.CanDropLocale(source, dialog.FindNode(u"French")));
  // Only a language node takes a drop.
  EXPECT_FALSE(dialog.CanDropLocale(source, dialog.FindNode(u"France", dialog.FindNode(u"French"))));
}

TEST_F(LanguagesDialogsTest, RemoveClearAndTheCommandsEnabling) {
  FillRegistry();
  TLanguagesAndLocalesDialog dialog;
  dialog.FillFromRegistry(registry);
  QTreeWidgetItem* german = dialog.FindNode(u"German");
  dialog.TreeView->setCurrentItem(german);
  EXPECT_FALSE(dialog.CopyButton->isEnabled()) << "a language is no locale";
  dialog.RemoveButton->click();
  EXPECT_EQ(dialog.FindNode(u"German"), nullptr);
  EXPECT_EQ(dialog.List().Languages().Count(), 1);
  // Clearing asks first. With no as the answer French stays in the tree; with yes, below, the tree
  // is emptied.
  ui.answers = {false};
  dialog.ClearButton->click();
  EXPECT_EQ(dialog.TreeView->topLevelItemCount(), 1);
  ui.answers = {true};
  dialog.ClearButton->click();
  EXPECT_EQ(dialog.TreeView->topLevelItemCount(), 0);
  EXPECT_EQ(Shown("question").back(),
            u"This will remove all languages from the list.\r\nAre you sure that you want to do that?");
  // With an empty list there is nothing to export, clear or edit, while adding a language and
  // updating still make sense and stay enabled.
  EXPECT_FALSE(dialog.ExportButton->isEnabled());
  EXPECT_FALSE(dialog.ClearButton->isEnabled());
  EXPECT_FALSE(dialog.EditButton->isEnabled());
  EXPECT_TRUE(dialog.NewLanguageButton->isEnabled());
  EXPECT_TRUE(dialog.UpdateButton->isEnabled());
  // The popup shows only what the buttons would do.
  dialog.PopupMenuPopup();
  int visible = 0;
  // The loop goes over the menu's actions, and in Qt a separator is an action too, so a visible
  // separator would raise the count.
  for (QAction* item : dialog.PopupMenu->actions()) visible += item->isVisible() ? 1 : 0;
  EXPECT_EQ(visible, 3);
}

TEST_F(LanguagesDialogsTest, ANewLocaleGetsTheTablesSubIdOrAFreeOneFrom32) {
  FillRegistry();
  TGsSystemLanguage* german = registry.Find("de", DefaultScriptOfCode("de"), "");
  ASSERT_NE(german, nullptr);
  TLocaleDialog dialog;
  // The dialog looks for duplicates and used sub ids in its own list of locales, so it gets copies
  // of the German ones: Germany with sub id 1 and Austria with 3.
  for (int i = 0; i < german->Locales.Count(); ++i) dialog.Locales().Add(CloneSystemLocale(*german->Locales.GetLocale(i)));
  dialog.SetLanguage(*german);
  // The flag has to be set before the controls are updated, since for a new locale the country can
  // be chosen.
  dialog.NewLocale = true;
  dialog.UpdateControls();
  EXPECT_TRUE(dialog.CountryCombo->isEnabled());
  EXPECT_EQ(dialog.LanguageLabel->text(), "Language: German");
  dialog.CountryCombo->setEditText("CH");
  // Only the first character is compared, because the entry's text may go on after the id. The id
  // 2 is the table's for German in Switzerland.
  EXPECT_EQ(dialog.SubCombo->currentText().left(1), "2") << dialog.SubCombo->currentText().toStdString();
  EXPECT_FALSE(dialog.SubCombo->isEnabled()) << "the table knows the country";
  dialog.CountryCombo->setEditText("QX");
  // No table row fits "QX", so the first free id from 32 is proposed. The list uses only 1 and 3,
  // so that is 32 itself, and the country's name falls back to the code.
  EXPECT_EQ(dialog.SubCombo->currentText(), "32");
  EXPECT_EQ(dialog.LocalizedCountryName->text(), "QX");
  EXPECT_TRUE(dialog.SubCombo->isEnabled());

  struct Case {
    const char* Country;
    const char* Sub;
    const char* WinCode;
    const char16_t* Message;
  };
  // The rows follow the fields: country, sub id, Windows code. The last one is complete but names
  // Austria, which the dialog's list already has, and the message puts it together as language and
  // country.
  const Case cases[] = {
      {"", "32", "DEQ", u"Set the country code"},
      {"Q", "32", "DEQ", u"The country code must be two characters"},
      {"QX", "0", "DEQ", u"Set the sub language id"},
      {"QX", "32", "", u"Set the Windows code"},
      {"QX", "32", "DE", u"The Windows code must be three characters"},
      {"AT", "3", "DEA", u"The language and locale list already contains the German (Austria) locale!"},
  };
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.Message));
    ui.shown.clear();
    // The country goes first, because it brings a sub id and other defaults that would replace
    // what the case sets in the other two fields.
    dialog.CountryCombo->setEditText(QString::fromLatin1(c.Country));
    dialog.SubCombo->setEditText(QString::fromLatin1(c.Sub));
    dialog.WindowsCodeEdit->setText(QString::fromLatin1(c.WinCode));
    dialog.SetModalResult(mrOk);
    EXPECT_TRUE(dialog.isVisible());
    const std::vector<WideString> shown = Shown("information");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], c.Message);
  }
  dialog.CountryCombo->setEditText("QX");
  // 33 is not the proposed 32 but is free as well. It has to be accepted and saved as typed.
  dialog.SubCombo->setEditText("33");
  dialog.WindowsCodeEdit->setText("DEQ");
  dialog.SetModalResult(mrOk);
  EXPECT_FALSE(dialog.isVisible());
  // Saving writes the dialog's fields into a locale the caller provides, here a fresh one that
  // belongs to German.
  TGsSystemLocale locale(german);
  dialog.SaveLocale(locale);
  EXPECT_EQ(locale.Country, "QX");
  EXPECT_EQ(locale.SubLanguage, 33);
  EXPECT_EQ(locale.WinCode, "DEQ");
}

// Default takes what the system knows of a locale, so it is there exactly
// when the system's locale data has the locale, whatever the table holds.
TEST_F(LanguagesDialogsTest, TheLocaleDefaultButtonIsThereWhenTheSystemKnowsTheLocale) {
  TLanguagesAndLocalesList list;
  list.Update({0x0407, 0x0409});
  list.SaveToRegistry(registry);
  struct Case {
    const char* Language;
    const char* Country;
    bool InTable;
    bool Default;
  };
  // Table and system vary independently: Belgium is known to the system only, "CB" to the table
  // only. A button that followed the table would fail on both rows.
  const Case cases[] = {
      {"de", "AT", true, true},
      {"de", "BE", false, true},   // the system has German of Belgium, the table not
      {"de", "QX", false, false},  // no country at all
      {"en", "CB", true, false},   // the table's Caribbean English the system has no data for
      {"en", "GB", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Language) + "_" + c.Country);
    const TGsSystemLanguage* language = registry.Find(c.Language, DefaultScriptOfCode(c.Language), "");
    ASSERT_NE(language, nullptr);
    const TGsLocaleData* row = FindLocaleData(c.Language, c.Country, "", language->Script);
    // The lookup's result counts only when its country is the one asked for, so a null result and
    // a row for another country both read as not in the table.
    EXPECT_EQ(row && row->Country == c.Country, c.InTable);
    // Each case gets a new dialog, so the check before a country is chosen starts from an empty
    // field and not from the previous case.
    TLocaleDialog dialog;
    dialog.SetLanguage(*language);
    dialog.NewLocale = true;
    dialog.UpdateControls();
    EXPECT_FALSE(dialog.DefaultButton()->isEnabled()) << "no country chosen yet";
    dialog.CountryCombo->setEditText(QString::fromLatin1(c.Country));
    EXPECT_EQ(dialog.DefaultButton()->isEnabled(), c.Default);
  }
}

TEST_F(LanguagesDialogsTest, LocaleDefaultsComeFromTheSystem) {
  FillRegistry();
  const TGsSystemLanguage* german = registry.Find("de", DefaultScriptOfCode("de"), "");
  ASSERT_NE(german, nullptr);
  TLocaleDialog dialog;
  dialog.SetLanguage(*german);
  dialog.NewLocale = true;
  // A locale of the table: its ids, Windows code and names.
  dialog.CountryCombo->setEditText("AT");
  // The fields are spoiled first, so the right values after the reset can only have been put there
  // by it.
  dialog.WindowsCodeEdit->setText("XXX");
  dialog.LocalizedCountryName->setText("x");
  dialog.EnabledCheck->setChecked(false);
  dialog.SetDefaults();
  EXPECT_EQ(GetComboInteger(dialog.SubCombo), 3);
  EXPECT_EQ(dialog.WindowsCodeEdit->text(), "DEA");
  EXPECT_EQ(dialog.LocalizedCountryName->text(), "Austria");
  // The two escaped bytes are the UTF-8 form of the capital O with umlaut.
  EXPECT_EQ(dialog.NativeCountryName->text(), QString::fromUtf8("\xC3\x96sterreich"));
  EXPECT_TRUE(dialog.EnabledCheck->isChecked());
  // One only the system has: the system's names; the free id and the typed
  // Windows code stay.
  dialog.CountryCombo->setEditText("BE");
  // Belgium has no row in the table, so choosing it gives the first free id. The reset below must
  // leave this 32 as it is.
  ASSERT_EQ(GetComboInteger(dialog.SubCombo), 32);
  dialog.WindowsCodeEdit->setText("DEB");
  dialog.SetDefaults();
  EXPECT_EQ(dialog.GetCountry(), "BE");
  EXPECT_EQ(GetComboInteger(dialog.SubCombo), 32);
  EXPECT_EQ(dialog.WindowsCodeEdit->text(), "DEB");
  EXPECT_EQ(dialog.LocalizedCountryName->text(), "Belgium");
  EXPECT_EQ(dialog.NativeCountryName->text(), "Belgien");
  // Neither of the two resets may have complained. This also makes the single message counted
  // below the one for "QX".
  EXPECT_TRUE(Shown("information").empty());
  // One the system does not know.
  dialog.CountryCombo->setEditText("QX");
  dialog.SetDefaults();
  const std::vector<WideString> shown = Shown("information");
  ASSERT_EQ(shown.size(), 1u);
  // The language id is 32 * 1024 + 7 = 32775, and the format prints the same argument twice, in
  // decimal and as four hex digits: 32775 (0x8007).
  EXPECT_EQ(shown[0], Format(u"%0:d (0x%0:.4x) locale is unknown to the system.\r\nCan not set the default values.",
                             {static_cast<int>(MakeLangId(7, 32))}));
  EXPECT_EQ(dialog.LocalizedCountryName->text(), "QX") << "nothing taken";
}

TEST_F(LanguagesDialogsTest, ImportAddsWhatTheListLacksAndReportsIt) {
  TLanguagesAndLocalesList source;
  source.Update({0x0407, 0x0C07, 0x040C});
  const fs::path file = testing_tools::MakeUniqueTestDir("languages-import") / "list.gsl";
  source.Export(file.string());
  TLanguagesAndLocalesList start;
  // The dialog starts with German of Germany only, so the file has one more locale for a known
  // language and one language that is wholly new.
  start.Update({0x0407});
  TGsSystemLanguages registryStart;
  start.SaveToRegistry(registryStart);
  TLanguagesAndLocalesDialog dialog;
  dialog.FillFromRegistry(registryStart);
  const WideString report = dialog.ImportFile(file.string());
  // Austria, French and France.
  EXPECT_EQ(report.rfind(u"3 new languages or locales added: ", 0), 0u) << WideToUtf8(report);
  EXPECT_EQ(dialog.TreeView->topLevelItemCount(), 2);
  // The second import of the same file finds all its entries present. It must say so and not count
  // them again.
  EXPECT_EQ(dialog.ImportFile(file.string()), u"No new language or locale added.");
}

TEST_F(LanguagesDialogsTest, ATextListGivesItsLocalesByTheirWindowsIds) {
  const fs::path file = testing_tools::MakeUniqueTestDir("languages-text") / "locales.txt";
  // Each line is split by tabs: the first two columns are the primary and sub ids, and the seventh
  // is the native name. Both lines have primary 7, so they share one language, and German plus two
  // locales makes 3.
  testing_tools::WriteFileBytes(file, "7\t1\t0\ta\tb\tc\tDeutschland\r\n7\t3\t0\ta\tb\tc\tOesterreich\r\n");
  TLanguagesAndLocalesDialog dialog;
  const WideString report = dialog.ImportFile(file.string());
  EXPECT_EQ(report.rfind(u"3 new languages or locales added: ", 0), 0u) << WideToUtf8(report);
  ASSERT_EQ(dialog.List().Languages().Count(), 1);
  const TGsSystemLanguage& german = *dialog.List().Languages().GetLanguage(0);
  EXPECT_EQ(german.Language, "de");
  ASSERT_EQ(german.Locales.Count(), 2);
  std::vector<WideString> natives;
  for (int i = 0; i < german.Locales.Count(); ++i) natives.push_back(german.Locales.GetLocale(i)->NativeName);
  // The names are sorted before comparing, so the check does not depend on the order in which the
  // locales are stored.
  std::sort(natives.begin(), natives.end());
  EXPECT_EQ(natives, (std::vector<WideString>{u"Deutschland", u"Oesterreich"}));
}

// A list may hold locales of their own, named by their Windows ids only:
// each is filed under the language of its ids (the table's, else one of the
// user's own with that primary id), and an export writes it there, so the
// exported list reads back to the same tree.
TEST_F(LanguagesDialogsTest, TopLevelLocalesAreFiledUnderTheirLanguageAndExportedThere) {
  const fs::path dir = testing_tools::MakeUniqueTestDir("languages-locales");
  const fs::path file = dir / "locales.gsl";
  // The upper-case elements stand outside any language and are placed by their ids: 7 with 3 is
  // Austria, 7 with 1 Germany, 12 with 3 Canada in French. Primary 600 is the user's own language,
  // and there the element has to name its country itself.
  testing_tools::WriteFileBytes(file,
                                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<languages>\r\n"
                                "  <language id=\"fr\">\r\n    <locale id=\"FR\"/>\r\n  </language>\r\n"
                                "  <LOCALE primary=\"7\" sub=\"3\" native=\"\xC3\x96sterreich\" enabled=\"0\"/>\r\n"
                                "  <LOCALE primary=\"7\" sub=\"1\"/>\r\n"
                                "  <LOCALE primary=\"12\" sub=\"3\"/>\r\n"
                                "  <LOCALE primary=\"600\" sub=\"32\" id=\"QX\" wincode=\"QQX\" localized=\"Qland\"/>\r\n"
                                "</languages>\r\n");
  // A language of the user's own, which the table does not know.
  TGsSystemLanguage own;
  own.Language = "qq";
  own.Script = DefaultScriptOfCode("qq");
  // This id is the only link between the own language and the locale element with primary 600.
  own.PrimaryLanguage = 600;
  own.WinCode = "QQ";
  own.LocalizedName = "Qlang";
  own.NativeName = u"qlang";
  own.CompleteDefaults();
  TGsSystemLanguages start;
  start.Add(own);
  TLanguagesAndLocalesDialog dialog;
  dialog.FillFromRegistry(start);
  const WideString report = dialog.ImportFile(file.string());
  // French, France, German, Austria, Germany, Canada and the own locale.
  EXPECT_EQ(report.rfind(u"7 new languages or locales added: ", 0), 0u) << WideToUtf8(report);

  const TGsSystemLanguages& list = dialog.List().Languages();
  ASSERT_EQ(list.Count(), 3);
  const TGsSystemLanguage* german = list.Find("de", DefaultScriptOfCode("de"), "");
  const TGsSystemLanguage* french = list.Find("fr", DefaultScriptOfCode("fr"), "");
  const TGsSystemLanguage* qq = list.Find("qq", DefaultScriptOfCode("qq"), "");
  ASSERT_NE(german, nullptr);
  ASSERT_NE(french, nullptr);
  ASSERT_NE(qq, nullptr);
  ASSERT_EQ(german->Locales.Count(), 2);
  // The search needs only the country, so a temporary locale without a language serves as the key.
  const TGsSystemLocale* austria = german->Locales.GetLocale(german->Locales.IndexOf(TGsSystemLocale(nullptr, "AT")));
  EXPECT_EQ(austria->SubLanguage, 3);
  // The native name and the disabled state are given in the file and are kept; the localized name
  // and the Windows code are missing there and come from the table.
  EXPECT_EQ(austria->NativeName, u"\u00D6sterreich");
  EXPECT_EQ(austria->LocalizedName, u"Austria") << "completed from the table";
  EXPECT_EQ(austria->WinCode, "DEA");
  EXPECT_FALSE(austria->Enabled);
  EXPECT_EQ(french->Locales.Count(), 2);
  EXPECT_GE(french->Locales.IndexOf(TGsSystemLocale(nullptr, "CA")), 0);
  ASSERT_EQ(qq->Locales.Count(), 1);
  EXPECT_EQ(qq->Locales.GetLocale(0)->Country, "QX");
  EXPECT_EQ(qq->Locales.GetLocale(0)->SubLanguage, 32);
  EXPECT_EQ(qq->Locales.GetLocale(0)->LocalizedName, u"Qland");
  // The tree shows them under their languages.
  QTreeWidgetItem* germanNode = dialog.FindNode(u"German");
  ASSERT_NE(germanNode, nullptr);
  EXPECT_NE(dialog.FindNode(u"Austria", germanNode), nullptr);
  EXPECT_NE(dialog.FindNode(u"Germany", germanNode), nullptr);

  const fs::path exported = dir / "exported.gsl";
  // Replaces the question for a file name, so that the click on Export runs through without a file
  // dialog.
  dialog.AskExportFile = [&] { return exported.string(); };
  dialog.ExportButton->click();
  const std::string text = testing_tools::ReadFileBytes(exported);
  // The search is case sensitive: upper case is the element of a locale on its own, lower case the
  // one inside a language. None of the first kind may be left.
  EXPECT_EQ(text.find("<LOCALE"), std::string::npos) << text;
  const std::size_t germanAt = text.find("<language id=\"de\"");
  ASSERT_NE(germanAt, std::string::npos) << text;
  const std::size_t austriaAt = text.find("<locale id=\"AT\"");
  EXPECT_GT(austriaAt, germanAt);
  // Austria's element must lie between the start of the German element and the first closing tag
  // after it, which shows it is nested there.
  EXPECT_LT(austriaAt, text.find("</language>", germanAt));
  EXPECT_NE(text.find("sub=\"3\"", austriaAt), std::string::npos);

  TLanguagesAndLocalesDialog again;
  // This dialog starts empty, so the own language counts as well: three languages and five locales
  // (two German, two French, one own) make 8.
  EXPECT_EQ(again.ImportFile(exported.string()).rfind(u"8 new languages or locales added: ", 0), 0u);
  const TGsSystemLanguages& back = again.List().Languages();
  ASSERT_EQ(back.Count(), list.Count());
  // The languages are compared index by index, so their order has to survive the export too.
  for (int i = 0; i < back.Count(); ++i) {
    SCOPED_TRACE(back.GetLanguage(i)->Language);
    EXPECT_TRUE(back.GetLanguage(i)->IsEqual(*list.GetLanguage(i)));
  }
}

// A damaged list is refused whole with a message that says what is wrong;
// the working copy keeps what it had, also the good entries before the bad
// one are not half added.
TEST_F(LanguagesDialogsTest, ADamagedLocaleElementIsRefusedAndChangesNothing) {
  FillRegistry();
  const fs::path dir = testing_tools::MakeUniqueTestDir("languages-damaged");
  const fs::path file = dir / "damaged.gsl";
  TLanguagesAndLocalesDialog dialog;
  dialog.FillFromRegistry(registry);
  dialog.AskImportFile = [&] { return file.string(); };
  TGsSystemLanguages before;
  dialog.SaveToRegistry(before);
  // The state is kept as text, so one comparison after each refused import covers the languages,
  // their locales and their fields.
  const std::string beforeText = before.SaveToString();
  const std::string name = file.string();
  struct Case {
    const char* Elements;
    std::string Message;  // empty: the XML reader's, after the file's name
  };
  // In order: a missing primary id, one that is no number, a sub id just above 63, ids in range
  // that belong to no language, a known language whose sub id gives no country, and an element
  // that is not closed.
  const Case cases[] = {
      {"<LOCALE sub=\"3\"/>",
       "The file \"" + name +
           "\" could not be read: LOCALE element 2 has no Windows language ids (\"primary\" from 1 to 1023 and "
           "\"sub\" from 1 to 63)"},
      {"<LOCALE primary=\"seven\" sub=\"3\"/>",
       "The file \"" + name +
           "\" could not be read: LOCALE element 2 has no Windows language ids (\"primary\" from 1 to 1023 and "
           "\"sub\" from 1 to 63)"},
      {"<LOCALE primary=\"7\" sub=\"64\"/>",
       "The file \"" + name +
           "\" could not be read: LOCALE element 2 has no Windows language ids (\"primary\" from 1 to 1023 and "
           "\"sub\" from 1 to 63)"},
      {"<LOCALE primary=\"700\" sub=\"40\"/>",
       "The file \"" + name +
           "\" could not be read: LOCALE element 2 has the Windows language ids 700 and 40, which belong to no "
           "known language"},
      {"<LOCALE primary=\"7\" sub=\"40\"/>",
       "The file \"" + name + "\" could not be read: LOCALE element 2 names no country (\"id\")"},
      {"<LOCALE primary=\"7\" sub=\"3\">", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Elements);
    // A good language and a good locale come before the damaged element. That is why the messages
    // speak of LOCALE element 2 (the language is not counted), and why a half-done import would
    // show up as Japanese or French of Canada.
    testing_tools::WriteFileBytes(file, std::string("<languages><language id=\"ja\"/><LOCALE primary=\"12\" sub=\"3\"/>") +
                                            c.Elements + "</languages>");
    const std::string bytes = testing_tools::ReadFileBytes(file);
    ui.shown.clear();
    dialog.ImportButton->click();
    const std::vector<WideString> errors = Shown("error");
    ASSERT_EQ(errors.size(), 1u);
    if (!c.Message.empty()) {
      EXPECT_EQ(WideToUtf8(errors[0]), c.Message);
    } else {
      // The text after the prefix belongs to the XML reader, so only the prefix is fixed and
      // something of some length has to follow it.
      const std::string start = "The file \"" + name + "\" could not be read: ";
      EXPECT_EQ(WideToUtf8(errors[0]).rfind(start, 0), 0u) << WideToUtf8(errors[0]);
      EXPECT_GT(errors[0].size(), start.size() + 10) << "the reader says what is wrong";
    }
    EXPECT_TRUE(Shown("information").empty()) << "no report";
    TGsSystemLanguages after;
    dialog.SaveToRegistry(after);
    EXPECT_EQ(after.SaveToString(), beforeText);
    // German and French, as before the import: the tree must not change any more than the working
    // copy.
    EXPECT_EQ(dialog.TreeView->topLevelItemCount(), 2);
    EXPECT_EQ(testing_tools::ReadFileBytes(file), bytes) << "the file is only read";
  }
}

TEST_F(LanguagesDialogsTest, AnImportedListReadsNoOutsideEntity) {
  const fs::path dir = testing_tools::MakeUniqueTestDir("languages-hostile");
  const fs::path secret = dir / "secret.txt";
  testing_tools::WriteFileBytes(secret, "top secret");
  const fs::path file = dir / "hostile.gsl";
  // The document declares an entity that points to the other file and uses it in the language's
  // name. If it were resolved, that file's text would turn up as the name.
  testing_tools::WriteFileBytes(file, "<?xml version=\"1.0\"?><!DOCTYPE languages [<!ENTITY x SYSTEM \"" +
                                          secret.string() +
                                          "\">]><languages><language id=\"qq\" localized=\"&x;\" "
                                          "primary=\"600\"/></languages>");
  TLanguagesAndLocalesDialog dialog;
  // Both outcomes are accepted: the import may throw or may go on without the text. The checks
  // below then run on whatever the dialog holds.
  try {
    dialog.ImportFile(file.string());
  } catch (const Exception&) {
    // Refusing the reference is as good as leaving it out.
  }
  // The word searched for is in the file's text and also in its path, so the entity would be
  // noticed in either form, in the tree as well as in the list.
  for (int i = 0; i < dialog.TreeView->topLevelItemCount(); ++i)
    EXPECT_EQ(dialog.TreeView->topLevelItem(i)->text(0).toStdString().find("secret"), std::string::npos);
  for (int i = 0; i < dialog.List().Languages().Count(); ++i)
    EXPECT_EQ(dialog.List().Languages().GetLanguage(i)->LocalizedName.find("secret"), std::string::npos);
}

TEST_F(LanguagesDialogsTest, TheCommandWritesTheLanguagesFileOnlyOnOk) {
  FillRegistry();
  const fs::path file = testing_tools::MakeUniqueTestDir("languages-command") / "glossant.gsl";
  // The command gets no path of its own; it writes to the file name set in the registry.
  registry.FileName = file.string();
  TDialogRegistry dialogs;
  RegisterLanguagesDialogs(dialogs);
  {
    TModalScript script;
    script.Then([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    EXPECT_FALSE(ExecuteLanguagesAndLocalesDialog(registry, dialogs));
  }
  // The folder is new for this test, so a file here could only have been written by the cancelled
  // dialog.
  EXPECT_FALSE(fs::exists(file));
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      auto& dialog = static_cast<TLanguagesAndLocalesDialog&>(d);
      // The change is made inside the running dialog, so it reaches the registry and the file only
      // through OK.
      dialog.TreeView->setCurrentItem(dialog.FindNode(u"French"));
      dialog.RemoveButton->click();
      EXPECT_TRUE(AcceptDialog(dialog));
      return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_TRUE(ExecuteLanguagesAndLocalesDialog(registry, dialogs));
  }
  EXPECT_TRUE(fs::exists(file));
  // German alone is left, so the accepted working copy has replaced the registry's two languages.
  EXPECT_EQ(registry.Count(), 1);
}

// The Enabled boxes show and set the entries' flags, and the flags reach
// the languages file through the working copy.
TEST_F(LanguagesDialogsTest, SwitchingEntriesOffIsKeptInTheLanguagesFile) {
  FillRegistry();
  const fs::path file = testing_tools::MakeUniqueTestDir("languages-enabled") / "glossant.gsl";
  registry.FileName = file.string();
  TLanguagesAndLocalesDialog dialog;
  dialog.FillFromRegistry(registry);
  // Opens the entry's dialog, checks the box against the expected state, flips it and accepts. A
  // failed assertion in here leaves only the lambda, so the test itself goes on to its next step.
  auto edit = [&](QTreeWidgetItem* node, bool expectedBefore) {
    ASSERT_NE(node, nullptr);
    dialog.TreeView->setCurrentItem(node);
    TModalScript script;
    script.Then([&](QDialog& d) {
      // The node may be a language or a locale, which have different dialogs. Both name the box
      // alike, so it is found by its object name and the dialog is accepted through the common
      // base class.
      auto* box = d.findChild<QCheckBox*>(QStringLiteral("EnabledCheck"));
      EXPECT_EQ(box->isChecked(), expectedBefore) << node->text(0).toStdString();
      box->setChecked(!expectedBefore);
      ui.answers = {true, true, true};
      EXPECT_TRUE(AcceptDialog(dynamic_cast<TGsForm&>(d)));
      return static_cast<int>(QDialog::Accepted);
    });
    dialog.EditClick();
  };
  edit(dialog.FindNode(u"French"), true);
  edit(dialog.FindNode(u"Austria", dialog.FindNode(u"German")), true);
  dialog.SaveToRegistry(registry);
  // Saving from the dialog changes only the registry in memory; this step writes it to the file
  // that is read back below.
  registry.Save();

  TGsSystemLanguages read;
  read.FileName = file.string();
  read.Load();
  const TGsSystemLanguage* french = read.Find("fr", DefaultScriptOfCode("fr"), "");
  const TGsSystemLanguage* german = read.Find("de", DefaultScriptOfCode("de"), "");
  ASSERT_NE(french, nullptr);
  ASSERT_NE(german, nullptr);
  EXPECT_FALSE(french->Enabled);
  // Switching a language off leaves its locales' own flags alone, and the other way round: German
  // stays on although Austria is off.
  EXPECT_TRUE(french->Locales.GetLocale(0)->Enabled);
  EXPECT_TRUE(german->Enabled);
  for (int i = 0; i < german->Locales.Count(); ++i)
    EXPECT_EQ(german->Locales.GetLocale(i)->Enabled, german->Locales.GetLocale(i)->Country != "AT");

  // Opened again, the boxes show what was stored, and turning them back on
  // is stored too.
  dialog.FillFromRegistry(read);
  edit(dialog.FindNode(u"French"), false);
  edit(dialog.FindNode(u"Austria", dialog.FindNode(u"German")), false);
  TGsSystemLanguages back;
  dialog.SaveToRegistry(back);
  EXPECT_TRUE(back.Find("fr", DefaultScriptOfCode("fr"), "")->Enabled);
  // With all entries on again the text has no such attribute at all, so only the switched-off
  // state is written out.
  EXPECT_EQ(back.SaveToString().find("enabled"), std::string::npos);
}

// The localized country names are in the program's language, and their
// group says which one that is; the native ones are in the locale's own.
class LocaleNamesLanguageTest : public uikit_testing::TProgramFolder {
 protected:
  void TearDown() override {
    // The locale names are built for the program's language. They are built again after the base
    // class has finished, so that German names from a test do not stay behind for the next one.
    uikit_testing::TProgramFolder::TearDown();
    InitLocaleNames();
  }
  static std::vector<std::string> GroupTitles(QWidget& dialog) {
    std::vector<std::string> titles;
    // The search for children is recursive, so groups inside other containers are found as well.
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) titles.push_back(group->title().toStdString());
    return titles;
  }
};

TEST_F(LocaleNamesLanguageTest, TheLocalizedNamesGroupNamesTheProgramsLanguage) {
  InitLocaleNames();
  TLanguagesAndLocalesList list;
  list.Update({0x040C});
  TGsSystemLanguages registry;
  list.SaveToRegistry(registry);
  const TGsSystemLocale& france = *registry.GetLanguage(0)->Locales.GetLocale(0);
  {
    TLocaleDialog dialog;
    dialog.LoadLocale(france);
    const std::vector<std::string> titles = GroupTitles(dialog);
    // The spaces at both ends belong to the title text, so the comparison needs them.
    EXPECT_NE(std::find(titles.begin(), titles.end(), " English names "), titles.end()) << "the built-in texts";
    EXPECT_NE(std::find(titles.begin(), titles.end(), " French names "), titles.end());
  }
  TResourceStringFile file;
  file.LoadFromFile(uikit_testing::GermanFixture().string());
  file.Version = ProgramResourceVersion();
  // The expected title is put together from these two strings: the language's name replaces the %s
  // of the group text, which gives " Deutsch Namen ".
  file.Strings["SLangGerman"] = u"Deutsch";
  file.Strings["SLocaleNamesGroup"] = u" %s Namen ";
  file.SaveToFile(program_ + ".DEU");
  ASSERT_TRUE(SetUiLanguage(0x0407, false));
  // The names have to be built again after the switch; otherwise they would still be those of the
  // language before.
  InitLocaleNames();
  TLocaleDialog dialog;
  dialog.LoadLocale(france);
  const std::vector<std::string> titles = GroupTitles(dialog);
  EXPECT_NE(std::find(titles.begin(), titles.end(), " Deutsch Namen "), titles.end()) << ::testing::PrintToString(titles);
  EXPECT_FALSE(gui_testing::GrabToGallery(dialog, "editor", "LocaleDialogGermanUi").empty());
  // A locale the table lacks gets its localized name in the program's
  // language from the system.
  const TGsSystemLanguage& french = *registry.GetLanguage(0);
  TLocaleDialog added;
  added.SetLanguage(french);
  added.NewLocale = true;
  // French of Cameroon is expected under two names: "Kamerun" in the program's German and
  // "Cameroun" in the locale's French, so mixing up the two sources would be noticed.
  added.CountryCombo->setEditText("CM");
  added.SetDefaults();
  EXPECT_EQ(added.LocalizedCountryName->text(), "Kamerun");
  EXPECT_EQ(added.NativeCountryName->text(), "Cameroun");
}

TEST_F(LanguagesDialogsTest, Gallery) {
  FillRegistry();
  TLanguagesAndLocalesDialog dialog;
  dialog.FillFromRegistry(registry);
  // The nodes are opened so that the picture, and the search for cut-off texts, also take in the
  // locales.
  dialog.TreeView->expandAll();
  TSystemLanguageDialog language;
  language.LoadLanguage(*registry.GetLanguage(0), true);
  TLocaleDialog locale;
  locale.LoadLocale(*registry.GetLanguage(0)->Locales.GetLocale(0));
  const std::pair<QWidget*, const char*> forms[] = {
      {&dialog, "LanguagesAndLocalesDialog"}, {&language, "SystemLanguageDialog"}, {&locale, "LocaleDialog"}};
  for (const auto& [form, name] : forms) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(gui_testing::GrabToGallery(*form, "editor", name).empty());
    // Comparing with an empty list, and not just testing for emptiness, makes a failure print the
    // texts that do not fit.
    EXPECT_EQ(gui_testing::FindCutOffTexts(*form), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace gs
