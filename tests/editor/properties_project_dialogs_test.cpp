// The project's own dialogs: "Project Options" with its defaults, the page
// dialog's first visible page and help topic, "Targets" on copies, "Add
// Target", the custom node's "Properties", and the gallery of every
// property dialog in English and in German.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

#include "editor/options/languages_list.h"
#include "editor/properties/check_tree.h"
#include "editor/properties/default_font_frame.h"
#include "editor/properties/kind_dialogs.h"
#include "editor/properties/language_dialog.h"
#include "editor/wizard/ini_frame.h"
#include "editor/wizard/key_format_frame.h"
#include "editor/properties/language_flags.h"
#include "editor/properties/languages_frame.h"
#include "editor/properties/localized_file_frame.h"
#include "editor/properties/progress_dialog.h"
#include "editor/properties/project_dialogs.h"
#include "editor/properties/property_dialogs.h"
#include "editor_test_support.h"
#include "exchange/program_classes.h"
#include "uikit/qt_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "targets/other/java/java_targets.h"
#include "targets/other/text/ini_target.h"
#include "targets/other/text/key_target.h"
#include "tools/gui_test_support.h"
#include "uikit/ui_language.h"
#include "uikit/uikit_test_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using gui_testing::AcceptDialog;

// Smallest node the "Properties" dialog can edit. The data type is a fixed string that no test
// here reads; only the caption and the description matter.
class TSampleCustomNode : public TCustomNode {
 public:
  AnsiString GetXliffDataType() const override { return "x"; }
};

// Gives each test a document that already has two languages, with the task, the options and the
// dialog registry installed globally. options_ and dir_ are inherited, while task_ is a member so
// that the global pointer to it stays valid until TearDown clears it.
class ProjectDialogsTest : public editor_testing::EditorTest {
 protected:
  // The base part runs first because options_ belongs to it. The globals and the registry are in
  // place before the document is created. The languages "de" and "fr" get the indexes 0 and 1, and
  // the Targets test relies on there being exactly two.
  void SetUp() override {
    EditorTest::SetUp();
    SetGlobalTask(&task_);
    SetGlobalOptions(options_.get());
    RegisterPropertyDialogs();
    doc_ = std::make_unique<TDocument>();
    doc_->AddLanguageCode("de");
    doc_->AddLanguageCode("fr");
  }
  // Undoes SetUp in reverse order: the document is destroyed while the task and the options are
  // still installed, and both globals are null before the base class tears down, so neither points
  // to an object that has gone.
  void TearDown() override {
    doc_.reset();
    UnregisterPropertyDialogs();
    SetGlobalOptions(nullptr);
    SetGlobalTask(nullptr);
    EditorTest::TearDown();
  }
  // Creates the file in dir_, replacing one of the same name, and returns its full path. Binary
  // mode keeps each "\n" a single byte on Windows too. The stream is a temporary, so it is flushed
  // and closed at the end of its statement, and a target can read the whole file as soon as this
  // returns.
  std::string Write(const std::string& name, const std::string& text = "[s]\nk=v\n") {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  TTask task_;
  std::unique_ptr<TDocument> doc_;
};

// ---- Project Options -----------------------------------------------------------------------

TEST_F(ProjectDialogsTest, DefaultRestoresTheExcludeCharactersAndSymbolsButNotTheSummary) {
  // Each of the three settings is moved away from its default so that the button has something to
  // restore. The author is changed as a counter-check: it has to survive the click.
  doc_->ExcludeChars = u"x";
  doc_->SymbolChars = u"";
  doc_->UseExcludeChars = false;
  doc_->Summary().Author = u"Ann";
  TDocumentDialog dialog;
  dialog.LoadFromDocument(*doc_);
  EXPECT_EQ(dialog.windowTitle(), "Project Options");
  // The click works on the dialog's controls only. Nothing is saved to doc_, so every check below
  // reads a control.
  dialog.DefaultButton()->click();
  const WideString chars = FromQString(dialog.ExcludeCharsEdit()->text());
  // 2 signs, 10 digits and 32 other symbols make 44. Every character here takes one UTF-16 unit,
  // and the escaped backslash and quote count once each. The length check points to a lost or
  // extra character before the long strings have to be compared by eye.
  EXPECT_EQ(chars.size(), 44u);
  EXPECT_EQ(chars, u"-+0123456789\u20AC$\u00A3=_,.;:<>()[]{}/\\?!*#@%&\u00A4~^|'\"");
  EXPECT_EQ(dialog.SymbolCharsEdit()->text(), QStringLiteral(u"\u00A9\u00AE"));
  EXPECT_TRUE(dialog.UseExcludeCharsCheckBox()->isChecked());
  EXPECT_FALSE(dialog.ExchangedCheckBox()->isChecked());
  EXPECT_EQ(dialog.SummaryAuthorEdit()->text(), "Ann");
}

// Covers both halves of the rule: the check box greys out the controls that depend on it, yet
// saving still takes over what they hold, so switching the option off doesn't lose the user's
// list.
TEST_F(ProjectDialogsTest, WithoutExcludeCharactersTheirControlsAreDisabledButStillSaved) {
  TDocumentDialog dialog;
  dialog.LoadFromDocument(*doc_);
  // click() toggles, so this switches the option off only because a new document starts with it
  // on. The next check would fail if that default changed.
  dialog.UseExcludeCharsCheckBox()->click();
  EXPECT_FALSE(dialog.UseExcludeCharsCheckBox()->isChecked());
  for (QWidget* w : std::initializer_list<QWidget*>{dialog.ExcludeCharsEdit(), dialog.ExcludeControlCharsCheckBox(),
                                                    dialog.ExcludeWhiteSpacesCheckBox()})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  // Disabling a widget blocks user input but not calls from code, so the values can be changed
  // here while the controls are grey. That shows that the save reads disabled controls too.
  dialog.ExcludeCharsEdit()->setText("0123");
  dialog.ExcludeWhiteSpacesCheckBox()->setChecked(false);
  dialog.SummaryOrganizationEdit()->setText("Org");
  dialog.SummaryDescriptionMemo()->setPlainText("Text");
  // Clears whatever the setup left in the flag, so that the final IsModified check can be
  // satisfied only by SaveToDocument.
  doc_->SetModified(false);
  dialog.SaveToDocument(*doc_);
  EXPECT_FALSE(doc_->UseExcludeChars);
  EXPECT_EQ(doc_->ExcludeChars, u"0123");
  EXPECT_FALSE(doc_->ExcludeWhiteSpaces);
  EXPECT_EQ(doc_->Summary().Organization, u"Org");
  EXPECT_EQ(doc_->Summary().Description, u"Text");
  EXPECT_TRUE(doc_->IsModified());
}

TEST_F(ProjectDialogsTest, APageDialogOpensOnItsFirstVisiblePageAndNamesItInItsHelpTopic) {
  TDocumentDialog dialog;
  // The first page is hidden before the dialog is shown, because the starting page is looked at
  // after showing. With page 0 out of the way, the summary page has to be the current one.
  dialog.PageControl()->setTabVisible(0, false);
  gui_testing::ShowForTest(dialog);
  EXPECT_EQ(dialog.PageControl()->currentWidget(), dialog.SummaryTabSheet());
  // The topic is the dialog's name followed by the name of the current page: "DocumentDialog" +
  // "SummaryTabSheet". Renaming either object therefore changes the help topic as well.
  EXPECT_EQ(dialog.GetHelpTopic(), "DocumentDialogSummaryTabSheet");
  dialog.hide();
}

// ---- Targets -----------------------------------------------------------------------------------

TEST_F(ProjectDialogsTest, TargetsWorksOnCopiesAndRemovingEveryTargetDisablesOk) {
  doc_->AddTargetFile(Write("a.ini"), std::make_unique<TIniTarget>());
  doc_->AddTargetFile(Write("b.ini"), std::make_unique<TIniTarget>());
  // Numbers the targets 0 and 1. The dialog holds copies, so pointers can't tell which original a
  // row belongs to; the edit key is carried into the copy and can.
  for (int i = 0; i < doc_->GetTargetCount(); ++i) doc_->GetTarget(i)->SetEditKey(i);
  TTargetsDialog dialog;
  dialog.SetDocument(*doc_);
  ASSERT_EQ(dialog.ListView()->topLevelItemCount(), 2);
  EXPECT_EQ(dialog.ListView()->topLevelItem(1)->text(1).toStdString(), WideToUtf8(doc_->GetTarget(1)->GetCaption()));
  EXPECT_EQ(dialog.SelectedTarget(), dialog.GetDocument().GetTarget(0)) << "the first row starts selected";
  // A different pointer with the same edit key, 0, shows that the row holds a copy of the first
  // target and not the target itself.
  EXPECT_NE(dialog.SelectedTarget(), doc_->GetTarget(0));
  EXPECT_EQ(dialog.SelectedTarget()->GetEditKey(), 0);
  // The working document takes over the languages as well as the targets: "de" and "fr" from the
  // fixture.
  EXPECT_EQ(dialog.GetDocument().GetLanguageCount(), 2);
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  // One answer for each click on Remove below, used in order: No leaves 2 targets, the first Yes
  // leaves 1 and the second leaves 0. Another click or question in between would shift the
  // answers.
  ui.answers = {false, true, true};
  dialog.RemoveButton()->click();
  EXPECT_EQ(dialog.GetDocument().GetTargetCount(), 2) << "No keeps the target";
  EXPECT_EQ(WideToUtf8(ui.shown.back().message),
            "Are you sure that you want to remove the target \"" + WideToUtf8(doc_->GetTarget(0)->GetCaption()) + "\"?");
  // The last row is removed first, so there is no following row to move to and the selection has
  // to fall back to row 0.
  dialog.ListView()->setCurrentItem(dialog.ListView()->topLevelItem(1));
  dialog.RemoveButton()->click();
  EXPECT_EQ(dialog.ListView()->topLevelItemCount(), 1);
  EXPECT_EQ(dialog.ListView()->currentItem(), dialog.ListView()->topLevelItem(0)) << "the previous row";
  // One target is left, so OK stays available. It is disabled only when the list becomes empty,
  // which the next removal brings about.
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  dialog.RemoveButton()->click();
  EXPECT_EQ(dialog.GetDocument().GetTargetCount(), 0);
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  EXPECT_FALSE(dialog.EditButton()->isEnabled());
  EXPECT_FALSE(dialog.RemoveButton()->isEnabled());
  EXPECT_EQ(doc_->GetTargetCount(), 2) << "the project's own targets are untouched";
  // ui is a local object, so the global pointer has to be cleared before the test returns. Between
  // installing it and this line only EXPECT checks are used; a failing ASSERT would return early
  // and leave the pointer dangling.
  SetUserInterface(nullptr);
}

// The list is filled from the target factory, so its length is compared with the factory's count
// and not with a fixed number; registering a new kind needs no change here.
TEST_F(ProjectDialogsTest, AddTargetListsEveryKindSortedAndPreselectsAClass) {
  TSelectTargetDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Add Target");
  ASSERT_EQ(dialog.ListBox()->count(), TTargetFactory::Instance()->Count());
  // Compares each row with the one before it, which is why it starts at 1. Equal captions are
  // allowed, and case is ignored, so "ini" and "Ini" may stand in either order.
  for (int i = 1; i < dialog.ListBox()->count(); ++i)
    EXPECT_LE(QString::compare(dialog.ListBox()->item(i - 1)->text(), dialog.ListBox()->item(i)->text(),
                               Qt::CaseInsensitive),
              0);
  EXPECT_EQ(dialog.ListBox()->currentRow(), 0);
  TTargetClass ini = TTargetFactory::Instance()->FindClass("TIniTarget");
  // The selection can be set in two ways: Preselect takes a class from the factory,
  // SelectTargetKind below takes an existing target and finds the row of its class.
  dialog.Preselect(ini);
  EXPECT_EQ(dialog.GetSelected(), ini);
  EXPECT_EQ(std::string(dialog.GetSelectedTarget()->ClassName()), "TIniTarget");
  TKeyTarget key;
  dialog.SelectTargetKind(&key);
  EXPECT_EQ(std::string(dialog.GetSelected()->Name), "TKeyTarget");
  // Null means that there is no target to go by. The selection must stay as it was, here on the
  // key target from the previous call, and not jump back to the first row.
  dialog.SelectTargetKind(nullptr);
  EXPECT_EQ(std::string(dialog.GetSelected()->Name), "TKeyTarget");
}

// ---- node dialogs ---------------------------------------------------------------------------

TEST_F(ProjectDialogsTest, ACustomNodeDialogEditsCaptionAndDescription) {
  TSampleCustomNode node;
  node.SetCaption(u"Old");
  node.SetDescription(u"About");
  TCustomNodeDialog dialog;
  dialog.LoadFromNode(node);
  EXPECT_EQ(dialog.CaptionEdit()->text(), "Old");
  EXPECT_EQ(dialog.DescriptionMemo()->toPlainText(), "About");
  // Only the caption is edited. The description goes through load and apply untouched, which shows
  // that Apply doesn't clear a field the user left alone.
  dialog.CaptionEdit()->setText("New");
  dialog.Apply(node);
  EXPECT_TRUE(dialog.Existing);
  EXPECT_EQ(node.GetCaptionText(), u"New");
  EXPECT_EQ(node.GetDescription(), u"About");
}

// Checks the link from a target class to its dialog, which rests on names: the dialog class is the
// target class plus "Dialog". A renamed class on either side shows up here.
TEST_F(ProjectDialogsTest, EveryRegisteredDialogResolvesForItsKind) {
  struct Case {
    // The class name as the factory knows it, the form's object name, which is the dialog class
    // without its leading "T", and the English caption.
    const char* targetClass;
    const char* dialogName;
    const char* caption;
  } cases[] = {
      {"TIniTarget", "IniTargetDialog", "Ini Target"},
      {"TXliffTarget", "XliffTargetDialog", "XLIFF Target"},
      {"TJavaResourceTarget", "JavaResourceTargetDialog", "Java Resource Target"},
      {"TJBuilderTarget", "JBuilderTargetDialog", "JBuilder Target"},
      {"TVisualBasicProjectTarget", "VisualBasicProjectTargetDialog", "Visual Basic Project Target"},
      {"TEmbeddedVisualBasicProjectTarget", "EmbeddedVisualBasicProjectTargetDialog",
       "Embedded Visual Basic Project Target"},
      {"TVisualBasicFormTarget", "VisualBasicFormTargetDialog", "Visual Basic Form Target"},
      {"TMobileVbTarget", "MobileVbTargetDialog", "MobileVB Target"},
      {"TKeyTarget", "KeyTargetDialog", "Key File Target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetClass);
    TTargetClass targetClass = TTargetFactory::Instance()->FindClass(c.targetClass);
    std::unique_ptr<TTarget> target;
    if (targetClass) target = targetClass->Create();
    // A kind the factory can create is asked for its dialog itself. For any other the dialog is
    // looked up by name, so "TXliffTarget" would be searched as "TXliffTargetDialog". Both ways
    // have to give the same result.
    TNodeDialogClass found =
        target ? target->GetDialogClass() : FindNodeDialogClass(std::string(c.targetClass) + "Dialog");
    ASSERT_TRUE(found);
    EXPECT_EQ(found.Name, std::string(c.targetClass) + "Dialog");
    std::unique_ptr<INodeDialog> dialog = found.Create();
    // Create returns the interface, which gives the caption; the object name needs the form behind
    // it. The ASSERT guards the access that follows if a dialog isn't built on TNodeDialog.
    auto* form = dynamic_cast<TNodeDialog*>(dialog.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName().toStdString(), c.dialogName) << "its help topic";
    EXPECT_EQ(WideToUtf8(dialog->GetCaption()), c.caption);
  }
  // An unknown name yields a dialog class that tests as false, so callers can check the result
  // before they call Create.
  EXPECT_FALSE(FindNodeDialogClass("TNoSuchTargetDialog"));
}

// Sends the settings from dialog to target to a second dialog, then checks that the defaults turn
// everything on again.
TEST_F(ProjectDialogsTest, VisualBasicResourcesAndOptionsRoundTrip) {
  std::unique_ptr<TTarget> target = TTargetFactory::Instance()->FindClass("TVisualBasicProjectTarget")->Create();
  TVisualBasicProjectTargetDialog dialog;
  dialog.LoadFromNode(*target);
  QListWidget* list = dialog.ResourceList();
  // An ASSERT, because the lines below use the items 4 and 5 directly, and item() returns null for
  // a row that doesn't exist.
  ASSERT_EQ(list->count(), 6);
  for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->item(i)->checkState(), Qt::Checked) << "all kinds localized";
  EXPECT_EQ(list->item(4)->text(), "Module");
  EXPECT_TRUE(dialog.ShowWysiwygCheck()->isChecked() && dialog.CompileCheck()->isChecked());
  // Two kinds and one option are switched off. The other four kinds and the compile option stay
  // on, so a save that cleared too much would be noticed as well.
  list->item(4)->setCheckState(Qt::Unchecked);
  list->item(5)->setCheckState(Qt::Unchecked);
  dialog.ShowWysiwygCheck()->setChecked(false);
  dialog.SaveToNode(*target);
  // A fresh dialog has no memory of the clicks above, so what it shows can have come only through
  // the target.
  TVisualBasicProjectTargetDialog again;
  again.LoadFromNode(*target);
  // Collects the row numbers that are off, so that a single comparison covers all six rows and a
  // failure prints which ones differ from 4 and 5.
  std::vector<int> unchecked;
  for (int i = 0; i < again.ResourceList()->count(); ++i)
    if (again.ResourceList()->item(i)->checkState() != Qt::Checked) unchecked.push_back(i);
  EXPECT_EQ(unchecked, (std::vector<int>{4, 5}));
  EXPECT_FALSE(again.ShowWysiwygCheck()->isChecked());
  EXPECT_TRUE(again.CompileCheck()->isChecked());
  again.SetDefaults();
  for (int i = 0; i < again.ResourceList()->count(); ++i) EXPECT_EQ(again.ResourceList()->item(i)->checkState(), Qt::Checked);
  EXPECT_TRUE(again.ShowWysiwygCheck()->isChecked() && again.CompileCheck()->isChecked());
}

TEST_F(ProjectDialogsTest, TheIniDialogReadsTheFileInItsEditAndKeepsTheKeyRules) {
  TIniTarget* target = static_cast<TIniTarget*>(
      doc_->AddTargetFile(Write("app.ini", "[one]\na=1\n[two]\nb=2\n"), std::make_unique<TIniTarget>()));
  TIniKeys keys;
  // A key rule and a white space setting that differs from the default give the round trip
  // something it could lose or change.
  keys.AddKey(u"two", u"");
  target->SetKeys(keys);
  target->SetIgnoreWhiteSpaces(false);
  // The setters above may have marked the document. With the flag cleared, loading and saving
  // without an edit must leave it clear, so opening the dialog and pressing OK doesn't make the
  // project look changed.
  doc_->SetModified(false);
  TIniTargetDialog dialog;
  dialog.LoadFromNode(*target);
  EXPECT_EQ(dialog.IniFrame()->SectionCount(), 2);
  EXPECT_FALSE(dialog.IgnoreWhiteSpacesCheck()->isChecked());
  dialog.SaveToNode(*target);
  EXPECT_FALSE(doc_->IsModified()) << "unchanged settings written back";
  // A new file name makes the frame read that file at once: the count goes from the 2 sections of
  // app.ini to the 1 of other.ini, without a save or a reload of the target.
  dialog.SetFileName(Write("other.ini", "[x]\ny=1\n"));
  EXPECT_EQ(dialog.IniFrame()->SectionCount(), 1);
  dialog.DefaultButton()->click();
  EXPECT_TRUE(dialog.IgnoreWhiteSpacesCheck()->isChecked());
}

TEST_F(ProjectDialogsTest, TheKeyDialogKeepsTheTextOptionsAndItsDefaultReadsThemFromTheFile) {
  auto* target = static_cast<TKeyTarget*>(
      doc_->AddTargetFile(Write("keys.txt", "// comment\nalpha;1\nbeta;2\n"), std::make_unique<TKeyTarget>()));
  TBaseTextFileOptions options;
  // Differs on purpose from the ";" used in keys.txt. The frame must show "=" after loading, which
  // proves that the stored options win over what the file suggests.
  options.Delimiter = '=';
  target->SetOptions(options);
  doc_->SetModified(false);
  TKeyTargetDialog dialog;
  dialog.LoadFromNode(*target);
  EXPECT_EQ(dialog.FormatFrame()->GetOptions().Delimiter, '=');
  dialog.SaveToNode(*target);
  EXPECT_FALSE(doc_->IsModified());
  // Default looks at the file's text instead of using fixed values: "alpha;1" and "beta;2" give
  // the delimiter ";", and the first line gives the comment mark "//".
  dialog.DefaultButton()->click();
  EXPECT_EQ(dialog.FormatFrame()->GetOptions().Delimiter, ';');
  EXPECT_EQ(dialog.FormatFrame()->GetOptions().Comment, "//");
  // The same call as before, but now the delimiter really differs from the stored "=", so the
  // target changes and the document is marked as modified.
  dialog.SaveToNode(*target);
  EXPECT_EQ(target->Options().Delimiter, ';');
  EXPECT_TRUE(doc_->IsModified());
}

// ---- gallery ----------------------------------------------------------------------------------

// German texts of the captions the gallery shows.
const std::pair<const char*, const char16_t*> kGermanTexts[] = {
    {"STargetOptionsGroup", u" Optionen "},
    {"STargetEncodingSheet", u"Kodierungen"},
    {"STargetNativeLanguage", u"Ausgangs&sprache:"},
    {"STargetNativeEncoding", u"Ausgangs&kodierung:"},
    {"STargetDefaultLanguage", u"S&tandardsprache:"},
    {"STargetDefaultNative", u"Ausgangssprache"},
    {"STargetLanguageColumn", u"Sprache"},
    {"STargetEncodingColumn", u"Kodierung"},
    {"STargetFileGroup", u" &Datei "},
    {"STargetProjectFileGroup", u" &Projektdatei "},
    {"STargetOutputSheet", u"Ausgabe"},
    {"SLocalizedOutputDir", u"&Ausgabeverzeichnis:"},
    {"SLocalizedFileNameGroup", u" Name der Ausgabedatei "},
    {"SLocalizedKind", u"&Typ:"},
    {"SLocalizedCoding", u"&Kodierung:"},
    {"SLocalizedLocaleSeparator", u"&Gebietsschema-Trennzeichen:"},
    {"SLocalizedCountrySeparator", u"&L\u00e4nder-Trennzeichen:"},
    {"SLocalizedSample", u"Beispiel f\u00fcr %0:s (%1:s):"},
    {"SExcludeSheet", u"Ausgeschlossene Dateien"},
    {"SExcludeLabel", u"&Liste der Dateien, die nicht gescannt werden:"},
    {"SExcludeReplace", u"&Ersetzen"},
    {"SExcludeAdd", u"&Hinzuf\u00fcgen"},
    {"SSubDirsCheck", u"&Unterverzeichnisse einbeziehen"},
    {"SBundleOptionsGroup", u" Optionen der Eigenschaftsdatei "},
    {"SBundleComments", u"&Kommentare"},
    {"SBundleEmptyLines", u"&Leerzeilen"},
    {"SCustomNodeCaption", u"Eigenschaften"},
    {"SCustomNodeCaptionGroup", u" Beschriftung "},
    {"SCustomNodeDescriptionGroup", u" Beschreibung "},
    {"SDocumentCaption", u"Projektoptionen"},
    {"SDocumentSettingsSheet", u"Einstellungen"},
    {"SDocumentSummarySheet", u"Zusammenfassung"},
    {"SDocumentUseExcludeChars", u"Ausschlusszeichen &verwenden"},
    {"SDocumentExcludeCharsGroup", u" Texte ausschlie\u00dfen, die nur folgende Zeichen enthalten "},
    {"SDocumentExcludeControlChars", u"&Steuerzeichen zur obigen Liste hinzuf\u00fcgen"},
    {"SDocumentExcludeWhiteSpaces", u"&Leerraum zur obigen Liste hinzuf\u00fcgen"},
    {"SDocumentExchanged", u"&Projekt ist im Nur-\u00dcbersetzen-Modus"},
    {"SDocumentSymbolsGroup", u" Pr\u00fcfsymbole "},
    {"SDocumentAuthor", u"&Autor:"},
    {"SDocumentOrganization", u"&Organisation:"},
    {"SDocumentDescription", u"&Beschreibung:"},
    {"STargetsCaption", u"Ziele"},
    {"STargetsTypeColumn", u"Typ"},
    {"STargetsNameColumn", u"Name"},
    {"STargetsNew", u"&Neu..."},
    {"STargetsAdd", u"&Hinzuf\u00fcgen..."},
    {"STargetsEdit", u"&Bearbeiten..."},
    {"STargetsRemove", u"&Entfernen"},
    {"SSelectTargetCaption", u"Ziel hinzuf\u00fcgen"},
    {"SLanguagesAvailable", u"&Verf\u00fcgbare Sprachen:"},
    {"SLanguagesSelected", u"&Ausgew\u00e4hlte Sprachen:"},
    {"SLanguagesRemoveButton", u"&Entfernen"},
    {"SLanguagesUpButton", u"Nach &oben"},
    {"SLanguagesDownButton", u"Nach &unten"},
    {"SLanguagesDialogCaption", u"Sprachen"},
    {"STreeSelectAll", u"&Alle ausw\u00e4hlen"},
    {"STreeUnselectAll", u"Auswahl &aufheben"},
    {"STreeViewFile", u"Datei &anzeigen"},
    {"SVbResourcesSheet", u"Ressourcen"},
    {"SVbShowWysiwyg", u"Quelltext den \u00dcbersetzern als &WYSIWYG zeigen"},
    {"SVbCompile", u"Lokalisiertes Projekt &kompilieren"},
    {"SMobileVbScanImages", u"&Bilder scannen"},
    {"SIniKeysSheet", u"Schl\u00fcssel"},
    {"SIniPropertiesSheet", u"Eigenschaften"},
    {"SIniIgnoreWhiteSpaces", u"Leerraum nach dem Trennzeichen &ignorieren"},
    {"SKeyFormatSheet", u"Format"},
    {"SLanguageDialogCaption", u"Spracheigenschaften"},
    {"SLanguageSheet", u"Sprache"},
    {"SLanguageFontSheet", u"Schrift"},
    {"SLanguageTestSheet", u"Pseudoübersetzung"},
    {"SLanguagePropertiesGroup", u" Sprache "},
    {"SLanguageScriptGroup", u" Schrift "},
    {"SLanguageCountry", u"&Land:"},
    {"SLanguageIme", u"&Eingabemethode:"},
    {"SLanguageEditFontGroup", u" Schrift zum Bearbeiten "},
    {"SLanguageUseDefaultFont", u"&Standardschrift verwenden"},
    {"SLanguageNeutral", u"Neutral"},
};

// Provides a program folder with a German resource file in it, so that the gallery can switch the
// user interface language as the program does. It doesn't share ProjectDialogsTest's setup; the
// test installs its own task and registers the dialogs itself.
class PropertiesGalleryTest : public uikit_testing::TProgramFolder {
 protected:
  void SetUp() override {
    TProgramFolder::SetUp();
    RegisterProgramClasses();
    services_ = std::make_unique<TQtServices>();
    // Starts from the shared German fixture and lays the table above over it: an id found in both
    // takes the table's text, and the fixture's other texts stay. A new caption in a dialog
    // therefore needs an entry in one of the two.
    TResourceStringFile file;
    file.LoadFromFile(uikit_testing::GermanFixture().string());
    for (const auto& [id, text] : kGermanTexts) file.Strings[id] = text;
    // Stamped with the running program's own version, so the file matches the program whatever
    // version the fixture was saved with.
    file.Version = ProgramResourceVersion();
    file.SaveToFile(program_ + ".DEU");
  }
  void TearDown() override {
    // The services go before the base class takes down the folder they were created in.
    services_.reset();
    TProgramFolder::TearDown();
  }
  std::unique_ptr<TQtServices> services_;
};

// Builds every form once per language, saves a picture of each and looks for texts that don't fit.
// German captions are often longer than the English ones, so a layout that fits in English can
// still fail in the second pass.
TEST_F(PropertiesGalleryTest, EveryDialogInEnglishAndGermanShowsItsCaptionsUncut) {
  TTask task;
  SetGlobalTask(&task);
  RegisterPropertyDialogs();
  TDocument doc;
  doc.AddLanguageCode("de");
  doc.AddLanguageCode("ja");
  const fs::path dir = folder_;
  // Real files, because the dialogs read them: the key page, for instance, gets its sections from
  // app.ini. Each stream is a temporary and is closed before the target for its file is added.
  std::ofstream(dir / "app.ini") << "[Main]\nCaption=Hello\n[Help]\nText=Press F1\n";
  std::ofstream(dir / "a.properties") << "k=v\n";
  std::ofstream(dir / "app.vbp") << "Form=Main.frm\n";
  auto* ini = static_cast<TIniTarget*>(doc.AddTargetFile((dir / "app.ini").string(), std::make_unique<TIniTarget>()));
  // This target is given by a wildcard, which a.properties in the same folder matches. The
  // excluded file set further down fills the list on the dialog's third page.
  auto* bundle = static_cast<TJavaResourceTarget*>(
      doc.AddTargetFile((dir / "*.properties").string(), std::make_unique<TJavaResourceTarget>()));
  TTarget* vb = doc.AddTargetFile((dir / "app.vbp").string(),
                                  TTargetFactory::Instance()->FindClass("TVisualBasicProjectTarget")->Create());
  bundle->SetExcludedFiles({"old.properties"});
  std::ofstream(dir / "keys.txt") << "alpha=1\nbeta=2\n";
  auto* key = static_cast<TKeyTarget*>(doc.AddTargetFile((dir / "keys.txt").string(), std::make_unique<TKeyTarget>()));
  TLanguagesAndLocalesList list;
  // Fills the registry object that the language dialogs below get by pointer. It is declared
  // outside the loop, like the flags, and so outlives the dialogs of both passes.
  list.Update({0x0409, 0x0809, 0x0407, 0x0807, 0x040C, 0x0411});
  TGsSystemLanguages registry;
  list.SaveToRegistry(registry);
  TGsFlags flags;

  for (const char* language : {"en", "de"}) {
    SCOPED_TRACE(language);
    // The switch is made in both passes, since the call stands first in the condition, but its
    // result counts only for German. 1031 is 0x0407, and 0 selects the built-in English. It has to
    // come before the forms are created, as they take their captions when they are built.
    ASSERT_TRUE(SetUiLanguage(std::string(language) == "de" ? 1031 : 0, false) || std::string(language) == "en");
    // One picture: the name used for the file and the trace, the form, which the entry owns, and
    // an optional step that runs once the form is visible.
    struct Shot {
      std::string name;
      std::unique_ptr<QWidget> form;
      std::function<void(QWidget&)> page;
    };
    std::vector<Shot> shots;
    // Takes over the dialog, fills it from the node and selects a page by index. A dialog is
    // created anew for each page, since one entry stands for one picture.
    auto target = [&](std::unique_ptr<TTargetDialog> dialog, const TNode& node, const char* name, int page) {
      dialog->LoadFromNode(node);
      dialog->PageControl()->setCurrentIndex(page);
      shots.push_back({name, std::move(dialog), nullptr});
    };
    target(std::make_unique<TIniTargetDialog>(), *ini, "ini_target_dialog_encodings", 0);
    target(std::make_unique<TIniTargetDialog>(), *ini, "ini_target_dialog_output", 1);
    target(std::make_unique<TIniTargetDialog>(), *ini, "ini_target_dialog_keys", 2);
    target(std::make_unique<TJavaResourceTargetDialog>(), *bundle, "java_resource_target_dialog_output", 1);
    target(std::make_unique<TJavaResourceTargetDialog>(), *bundle, "java_resource_target_dialog_excluded", 2);
    target(std::make_unique<TVisualBasicProjectTargetDialog>(), *vb, "vb_project_target_dialog_output", 1);
    // The index depends on the kind: pages 0 to 2 are taken before this one, so the resources
    // stand at 3, while the ini dialog already has its keys at 2.
    target(std::make_unique<TVisualBasicProjectTargetDialog>(), *vb, "vb_project_target_dialog_resources", 3);
    target(std::make_unique<TKeyTargetDialog>(), *key, "key_target_dialog_format", 3);
    // There is no XLIFF target in the document, so the dialog is filled from the ini target. For
    // the output page the settings common to all targets are enough.
    target(std::make_unique<TXliffTargetDialog>(), *ini, "xliff_target_dialog_output", 1);
    auto languageDialog = std::make_unique<TLanguageDialog>(nullptr, &registry);
    languageDialog->AddLanguage(*doc.GetLanguage(1));
    languageDialog->Select(*doc.GetLanguage(1));
    shots.push_back({"language_dialog", std::move(languageDialog), nullptr});
    auto fontLanguage = std::make_unique<TLanguageDialog>(nullptr, &registry);
    fontLanguage->Select(*doc.GetLanguage(0));
    // The pointer is taken before the form is moved into the list. It stays valid there: when the
    // vector grows it moves the owning pointers, not the dialogs themselves.
    TLanguageDialog* fontPage = fontLanguage.get();
    shots.push_back({"language_dialog_font", std::move(fontLanguage),
                     [fontPage](QWidget&) { fontPage->PageControl()->setCurrentWidget(fontPage->FontSheet()); }});
    auto documentDialog = std::make_unique<TDocumentDialog>();
    documentDialog->LoadFromDocument(doc);
    shots.push_back({"document_dialog", std::move(documentDialog), nullptr});
    auto targets = std::make_unique<TTargetsDialog>();
    targets->SetDocument(doc);
    shots.push_back({"targets_dialog", std::move(targets), nullptr});
    shots.push_back({"select_target_dialog", std::make_unique<TSelectTargetDialog>(), nullptr});
    auto languages = std::make_unique<TLanguagesDialog>(nullptr, &registry, &flags);
    languages->AddLanguage(*doc.GetLanguage(0));
    shots.push_back({"languages_dialog", std::move(languages), nullptr});
    TSampleCustomNode custom;
    custom.SetCaption(u"Custom");
    auto customDialog = std::make_unique<TCustomNodeDialog>();
    customDialog->LoadFromNode(custom);
    shots.push_back({"custom_node_dialog", std::move(customDialog), nullptr});
    auto progress = std::make_unique<TGsProgressDialog>();
    // A range of 100 and a value of 40 catch the bar partway, so both its filled and its empty
    // part are in the picture.
    progress->Start(u"Reading", 100);
    progress->ProgressBar()->setValue(40);
    shots.push_back({"progress_dialog", std::move(progress), nullptr});
    auto tree = std::make_unique<TTreeViewFrame>();
    TGsTreeNode* main = tree->TreeView()->Root()->AddChild();
    main->SetText(u"Main");
    main->AddChild()->SetText(u"Caption");
    // Without this the child "Caption" and its check mark would stay hidden under "Main".
    main->SetExpanded(true);
    tree->TreeView()->Root()->AddChild()->SetText(u"Help");
    main->Child(0)->SetChecked(true);
    // A bare frame has no dialog around it to give it a size, so the size is set here and the
    // picture comes out the same each time.
    tree->resize(320, 200);
    shots.push_back({"check_tree_frame", std::move(tree), nullptr});
    auto font = std::make_unique<TDefaultFontFrame>();
    font->DefaultFontSize = 9;
    font->SetDefaults();
    shots.push_back({"default_font_frame", std::move(font), nullptr});

    for (Shot& shot : shots) {
      SCOPED_TRACE(shot.name);
      // A page dialog opens on its first page; another page is chosen after.
      if (shot.page) {
        gui_testing::ShowForTest(*shot.form);
        shot.page(*shot.form);
      }
      // The language ends the name, so the two passes don't overwrite each other:
      // "properties_targets_dialog.en" and "properties_targets_dialog.de".
      const std::string file = gui_testing::GrabToGallery(*shot.form, "editor", "properties_" + shot.name + "." + language);
      EXPECT_FALSE(file.empty());
      // Returns the texts that don't fit their widgets. As an EXPECT it lets the loop go on, so
      // one run reports the cut texts of all forms, each with its language and name from the
      // traces.
      const std::vector<std::string> cut = gui_testing::FindCutOffTexts(*shot.form);
      EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
      shot.form->hide();
    }
  }
  // The last pass leaves German active, and the language is global, so it is set back for the
  // tests that follow. The task is a local object and has to be withdrawn before it goes out of
  // scope.
  SetUiLanguage(0, false);
  SetGlobalTask(nullptr);
  UnregisterPropertyDialogs();
}

}  // namespace
}  // namespace gs
