// The project dialogs of the editor: validation options, the exclusion
// lists with their item files, the value and comment editors and the
// choice among translation-memory matches.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/dialogs/exclusion_dialogs.h"
#include "editor/dialogs/filter_frame.h"
#include "editor/dialogs/select_translation_dialog.h"
#include "editor/dialogs/validate_dialog.h"
#include "editor/dialogs/value_dialogs.h"
#include "editor_test_support.h"
#include "platform/atomic_file.h"
#include "platform/exception.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "tools/expect_throw.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using gui_testing::Click;
using gui_testing::TModalScript;

class DialogsTest : public editor_testing::EditorTest {};

// A file dialog that answers with one file name (or Cancel for '').
class TFixedFileDialog : public IFileDialog {
 public:
  explicit TFixedFileDialog(std::string name) : name_(std::move(name)) {}
  // The name is handed over even when it is empty, and only the return value tells the caller that
  // the dialog was cancelled.
  bool Execute(const TFileDialogOptions& options, std::string& fileName) override {
    LastOptions() = options;
    fileName = name_;
    return !name_.empty();
  }
  // The options are kept in a static because the factory gives the dialog object away, so the test
  // has no instance left to ask. They are shared by all instances, and each Execute overwrites
  // them.
  static TFileDialogOptions& LastOptions() {
    static TFileDialogOptions options;
    return options;
  }

 private:
  std::string name_;
};

// The name is captured by value, so the factory stays usable after the argument is gone and makes
// a new dialog on every call.
TDialogFactory<IFileDialog> Answering(const std::string& name) {
  return [name] { return std::make_unique<TFixedFileDialog>(name); };
}

std::vector<std::string> ListTexts(const QListWidget& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.count(); ++i) texts.push_back(list.item(i)->text().toStdString());
  return texts;
}

// ---- item files ------------------------------------------------------------------

TEST_F(DialogsTest, ContextsFileRoundTripsInOrderWithDuplicatesAndMarkup) {
  const std::string file = (dir_ / "Contexts.gsi").string();
  // The list repeats its first entry as its third, and also has markup characters, blanks at both
  // ends and letters outside ASCII. Sorting, removing duplicates, trimming or a narrow encoding
  // would each make the comparison fail.
  const std::vector<WideString> contexts = {u"Form1.Button1.Caption", u"a<b>&\"c\"", u"Form1.Button1.Caption",
                                            u"  blank ends  ", u"\u00e4\u4e2d"};
  WriteContextsFile(file, contexts);
  EXPECT_EQ(ReadContextsFile(file), contexts);
  // A writer and a reader that share the same mistake would still round trip, so the root name and
  // the escaping are also checked in the bytes themselves.
  const std::string bytes = testing_tools::ReadFileBytes(file);
  EXPECT_NE(bytes.find("<contexts>"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("<item>a&lt;b&gt;&amp;"), std::string::npos) << bytes;
}

// An unknown child between two items is skipped without an error, and the items around it keep
// their order.
TEST_F(DialogsTest, ContextsFileKeepsOnlyItemChildren) {
  const std::string file = (dir_ / "mixed.gsi").string();
  testing_tools::WriteFileBytes(file, "<?xml version=\"1.0\"?><contexts><item>one</item><other>x</other><item>two</item></contexts>");
  EXPECT_EQ(ReadContextsFile(file), (std::vector<WideString>{u"one", u"two"}));
}

// Both kinds of list use the same file extension, so only the content tells them apart. Each
// reader must refuse the other kind with its own message.
TEST_F(DialogsTest, AFieldsFileIsNoContextsFileButANativesFile) {
  const std::string file = (dir_ / "Natives.gsi").string();
  TFieldList natives;
  natives.AddString(u"OK");
  natives.AddString(u"Cancel");
  natives.SaveToFile(file);
  // The result is tested before use because it holds an exception only when one of the expected
  // type was thrown.
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { ReadContextsFile(file); })) {
    EXPECT_EQ(WideToUtf8(e->Message()), "The file does not contain contexts");
  }
  TFieldList read;
  ReadNativesFile(file, read);
  EXPECT_TRUE(read.IsEqual(natives));
  // And the other way round: a contexts file is refused by the natives list,
  // which keeps what it held.
  const std::string contexts = (dir_ / "Contexts.gsi").string();
  WriteContextsFile(contexts, {u"a"});
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { ReadNativesFile(contexts, read); })) {
    EXPECT_EQ(WideToUtf8(e->Message()), "The file does not contain fields");
  }
  // The list still has OK and Cancel, so the file is refused before anything in the target list is
  // replaced.
  EXPECT_EQ(read.Count(), 2);
}

// The only item refers to an entity that stands for another file. Its text may not reach the list,
// whether the reader raises or just leaves the reference unresolved.
TEST_F(DialogsTest, AnItemFileReadsNoOutsideEntity) {
  const fs::path secret = dir_ / "secret.txt";
  testing_tools::WriteFileBytes(secret.string(), "top secret");
  const std::string file = (dir_ / "hostile.gsi").string();
  testing_tools::WriteFileBytes(file, "<?xml version=\"1.0\"?><!DOCTYPE contexts [<!ENTITY x SYSTEM \"" + secret.string() +
                              "\">]><contexts><item>&x;</item></contexts>");
  // The vector is declared outside the try block and starts empty, so when the file is refused the
  // loop below has nothing to check and the test passes.
  std::vector<WideString> read;
  try {
    read = ReadContextsFile(file);
  } catch (const Exception&) {
    // Refusing the reference is as good as leaving it out.
  }
  for (const WideString& item : read) EXPECT_EQ(WideToUtf8(item).find("secret"), std::string::npos);
}

// ---- the contexts dialog -----------------------------------------------------------

TEST_F(DialogsTest, ContextsDialogRemovalKeepsASelectionAndTheMemoInStep) {
  TExcludedContextsDialog dialog;
  dialog.LoadFrom({u"A.one", u"B.two", u"C.three"});
  EXPECT_EQ(dialog.ListBox()->currentRow(), 0);
  EXPECT_EQ(dialog.ContextMemo()->toPlainText().toStdString(), "A.one");
  gui_testing::GrabToGallery(dialog, "editor", "dialogs_excluded_contexts");

  // Row 2 is the last of three. After its removal that index no longer exists, so the selection
  // has to move up to row 1, and the memo must follow.
  dialog.ListBox()->setCurrentRow(2);
  EXPECT_EQ(dialog.ContextMemo()->toPlainText().toStdString(), "C.three");
  dialog.RemoveButton()->click();
  // The removed line was the last: the new last one is selected.
  EXPECT_EQ(ListTexts(*dialog.ListBox()), (std::vector<std::string>{"A.one", "B.two"}));
  EXPECT_EQ(dialog.ListBox()->currentRow(), 1);
  EXPECT_EQ(dialog.ContextMemo()->toPlainText().toStdString(), "B.two");

  // Removing a row that is not the last keeps the index: row 0 now shows B.two, which moved up
  // from row 1.
  dialog.ListBox()->setCurrentRow(0);
  dialog.RemoveButton()->click();
  EXPECT_EQ(dialog.ListBox()->currentRow(), 0);
  EXPECT_EQ(dialog.ContextMemo()->toPlainText().toStdString(), "B.two");
  // This removes the last entry. The buttons that need entries go grey, but importing must stay
  // possible, since it is a way to fill the list again.
  dialog.RemoveButton()->click();
  EXPECT_TRUE(dialog.Items().empty());
  EXPECT_TRUE(dialog.ContextMemo()->toPlainText().isEmpty());
  EXPECT_FALSE(dialog.RemoveButton()->isEnabled());
  EXPECT_FALSE(dialog.RemoveAllButton()->isEnabled());
  EXPECT_FALSE(dialog.ExportButton()->isEnabled());
  EXPECT_TRUE(dialog.ImportButton()->isEnabled());
}

TEST_F(DialogsTest, ContextsDialogRemoveAllAsksFirst) {
  TExcludedContextsDialog dialog;
  dialog.LoadFrom({u"a", u"b"});
  {
    // The script has to exist before the click, because the click opens a modal box and does not
    // return until that box is answered.
    TModalScript script;
    script.Then(Click("NoButton"));
    dialog.RemoveAllButton()->click();
    // This is an ASSERT because the next line reads the first text, which is there only if exactly
    // one box came up.
    ASSERT_EQ(script.BoxTexts().size(), 1u);
    EXPECT_EQ(script.BoxTexts()[0], "Are you sure that you want to remove all items?");
  }
  // Answering No must leave both entries. Only then does the same button get a Yes, on the
  // unchanged list.
  EXPECT_EQ(dialog.Items().size(), 2u);
  {
    TModalScript script;
    script.Then(Click("YesButton"));
    dialog.RemoveAllButton()->click();
  }
  EXPECT_TRUE(dialog.Items().empty());
  EXPECT_FALSE(dialog.ExportButton()->isEnabled());
}

TEST_F(DialogsTest, ContextsDialogExportsAndImportsThroughTheFileDialog) {
  const std::string file = (dir_ / "out.gsi").string();
  TExcludedContextsDialog dialog;
  dialog.LoadFrom({u"x.1", u"y.2"});
  {
    // The fixed file dialog replaces the real one only inside this block, so no window waits for a
    // user and later dialogs are not affected.
    TScopedDialog<IFileDialog> files(Answering(file));
    dialog.ExportButton()->click();
  }
  // This is a reference to the shared options, not a copy. The checks stand before the import
  // below, which would overwrite them with the options of the open dialog.
  const TFileDialogOptions& asked = TFixedFileDialog::LastOptions();
  EXPECT_TRUE(asked.Save);
  EXPECT_TRUE(asked.ConfirmOverwrite);
  EXPECT_EQ(asked.FileName, "Contexts.gsi");
  EXPECT_EQ(WideToUtf8(asked.Filter), "Glossant items (*.gsi)|*.gsi|All files (*.*)|*.*");
  EXPECT_EQ(ReadContextsFile(file), (std::vector<WideString>{u"x.1", u"y.2"}));

  TExcludedContextsDialog other;
  // The old entry shows that an import replaces the list. If it appended, the old entry would
  // still come first.
  other.LoadFrom({u"old"});
  {
    TScopedDialog<IFileDialog> files(Answering(file));
    other.ImportButton()->click();
  }
  EXPECT_EQ(other.Items(), (std::vector<WideString>{u"x.1", u"y.2"}));
  EXPECT_EQ(other.ListBox()->currentRow(), 0);
  EXPECT_EQ(other.ContextMemo()->toPlainText().toStdString(), "x.1");
}

TEST_F(DialogsTest, ContextsDialogShowsAFailedImportAndKeepsItsList) {
  // This is a well-formed item file of the wrong kind, so the failure comes from the check for
  // contexts and not from broken XML.
  const std::string file = (dir_ / "fields.gsi").string();
  TFieldList natives;
  natives.AddString(u"OK");
  natives.SaveToFile(file);
  TExcludedContextsDialog dialog;
  dialog.LoadFrom({u"kept"});
  // The import error does not leave the click as an exception. It appears in a message box, which
  // this script answers with OK.
  TModalScript script;
  script.Then(Click("OkButton"));
  {
    TScopedDialog<IFileDialog> files(Answering(file));
    dialog.ImportButton()->click();
  }
  ASSERT_EQ(script.BoxTexts().size(), 1u);
  EXPECT_EQ(script.BoxTexts()[0], "The file does not contain contexts");
  EXPECT_EQ(dialog.Items(), (std::vector<WideString>{u"kept"}));
}

TEST_F(DialogsTest, NativesDialogImportsAFieldsFile) {
  const std::string file = (dir_ / "Natives.gsi").string();
  TFieldList natives;
  natives.AddString(u"OK");
  natives.AddString(u"Cancel");
  natives.SaveToFile(file);
  TDocument document;
  TExcludedNativesDialog dialog;
  dialog.Load(document);
  // The new document has no excluded natives, so there is nothing to remove yet. The import has to
  // enable the buttons again, not just fill the list.
  EXPECT_FALSE(dialog.RemoveAllButton()->isEnabled());
  {
    TScopedDialog<IFileDialog> files(Answering(file));
    dialog.ImportButton()->click();
  }
  EXPECT_EQ(dialog.GetNatives().Count(), 2);
  EXPECT_EQ(dialog.ListBox()->count(), 2);
  EXPECT_TRUE(dialog.RemoveButton()->isEnabled());
  gui_testing::GrabToGallery(dialog, "editor", "dialogs_excluded_natives");
}

TEST_F(DialogsTest, ValidationsDialogListsAndRemovesEntries) {
  TDocument document;
  // The class name is left empty, which no known validation has. That gives the blank first column
  // checked below, while the context and the text fill columns 1 and 2.
  document.ExcludedValidations().AddNew("", u"Form1.Label1", u"Hello");
  document.ExcludedValidations().AddNew("", u"Form1.Label2", u"World");
  TExcludedValidationsDialog dialog;
  dialog.Load(document);
  ASSERT_EQ(dialog.ListView()->topLevelItemCount(), 2);
  EXPECT_EQ(dialog.ListView()->topLevelItem(0)->text(1).toStdString(), "Form1.Label1");
  EXPECT_EQ(dialog.ListView()->topLevelItem(0)->text(2).toStdString(), "Hello");
  // An entry of a class this program does not know names no validation.
  EXPECT_TRUE(dialog.ListView()->topLevelItem(0)->text(0).isEmpty());
  gui_testing::GrabToGallery(dialog, "editor", "dialogs_excluded_validations");
  // Removal works on the current item, so the second entry is selected first. The one that must
  // remain is Form1.Label1.
  dialog.ListView()->setCurrentItem(dialog.ListView()->topLevelItem(1));
  dialog.RemoveButton()->click();
  ASSERT_EQ(dialog.GetValidations().Count(), 1);
  EXPECT_EQ(WideToUtf8(dialog.GetValidations().Get(0)->Context), "Form1.Label1");
  EXPECT_EQ(dialog.ListView()->topLevelItemCount(), 1);
  // The document's list is untouched until the document takes the copy.
  EXPECT_EQ(document.ExcludedValidations().Count(), 2);
}

// ---- validation options ---------------------------------------------------------

TEST_F(DialogsTest, ValidationOptionsProposeTheProjectsReportName) {
  // The proposed report name is the project's file name with the extension changed, so /p/demo.gpr
  // gives /p/demo.xml. A project that was never saved has no name to derive it from, and the field
  // stays empty.
  TDocument saved;
  saved.SetFileName("/p/demo.gpr");
  TValidateDialog dialog;
  dialog.LoadFrom(saved.Validator());
  EXPECT_EQ(dialog.ReportFileNameEdit()->text().toStdString(), "/p/demo.xml");
  TDocument unsaved;
  TValidateDialog empty;
  empty.LoadFrom(unsaved.Validator());
  EXPECT_TRUE(empty.ReportFileNameEdit()->text().isEmpty());
  EXPECT_EQ(empty.Pages()->currentIndex(), 0);
}

TEST_F(DialogsTest, ValidationOptionsShowTheReportGroupsOnlyWhileGenerating) {
  TDocument document;
  TValidateDialog dialog;
  dialog.LoadFrom(document.Validator());
  // Qt reports a widget as visible only when all its parents are visible too. The report page must
  // therefore be current and the dialog shown before isVisible says anything about the groups.
  dialog.Pages()->setCurrentIndex(1);
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  dialog.ReportGenerateCheckBox()->click();
  EXPECT_TRUE(dialog.ReportFileGroupBox()->isVisible());
  EXPECT_TRUE(dialog.ReportOptionsGroupBox()->isVisible());
  // The format group stays hidden in both states, even while a report is generated and the two
  // other groups appear.
  EXPECT_FALSE(dialog.ReportFormatRadioGroup()->isVisible());
  gui_testing::GrabToGallery(dialog, "editor", "dialogs_validation_options_report");
  dialog.ReportGenerateCheckBox()->click();
  EXPECT_FALSE(dialog.ReportFileGroupBox()->isVisible());
  EXPECT_FALSE(dialog.ReportOptionsGroupBox()->isVisible());
  EXPECT_FALSE(dialog.ReportFormatRadioGroup()->isVisible());
}

TEST_F(DialogsTest, ValidationOptionsSaveAndDefaults) {
  TDocument document;
  TValidator& validator = document.Validator();
  // With at least two types the loops below have something to compare. With none they would pass
  // without checking anything.
  ASSERT_GT(validator.GetTypeCount(), 1);
  TValidateDialog dialog;
  dialog.LoadFrom(validator);
  ASSERT_EQ(dialog.TypeCount(), validator.GetTypeCount());
  dialog.Pages()->setCurrentIndex(0);
  gui_testing::GrabToGallery(dialog, "editor", "dialogs_validation_options_types");
  // The button is found by its object name, so renaming it in the dialog would break this test.
  dialog.findChild<QPushButton*>(QStringLiteral("NoneButton"))->click();
  // These values are the opposite of the defaults checked at the end: generating is on instead of
  // off, and viewing is off instead of on. SetDefaults therefore has to change both.
  dialog.ReportGenerateCheckBox()->setChecked(true);
  dialog.ReportViewCheckBox()->setChecked(false);
  dialog.ReportFileNameEdit()->setText(QStringLiteral("/tmp/r.xml"));
  dialog.SaveTo(validator);
  for (int i = 0; i < validator.GetTypeCount(); ++i) EXPECT_FALSE(validator.GetType(i)->IsEnabled()) << i;
  EXPECT_TRUE(validator.GetGenerate());
  EXPECT_FALSE(validator.GetViewReport());
  EXPECT_EQ(validator.GetReportFileName(), "/tmp/r.xml");

  // SaveTo has just disabled every type in the validator. The defaults must therefore come from
  // DefaultEnabled, since taking the current state would leave every box unchecked.
  dialog.SetDefaults();
  for (int i = 0; i < dialog.TypeCount(); ++i)
    EXPECT_EQ(dialog.IsTypeChecked(i), validator.GetType(i)->DefaultEnabled()) << dialog.TypeClass(i);
  EXPECT_FALSE(dialog.ReportGenerateCheckBox()->isChecked());
  EXPECT_TRUE(dialog.ReportViewCheckBox()->isChecked());
  // The file name is no default: it stays.
  EXPECT_EQ(dialog.ReportFileNameEdit()->text().toStdString(), "/tmp/r.xml");
}

// ---- value and comment ------------------------------------------------------------

TEST_F(DialogsTest, IntegerValueTakesWholeNumbersOnly) {
  TIntegerValueDialog dialog;
  // Without a default value there is nothing to go back to, so the button starts disabled.
  // SetDefault enables it below, even though the default given there is 0.
  EXPECT_FALSE(dialog.DefaultButton()->isEnabled());
  dialog.SetCaption(u"Max Characters");
  dialog.SetValue(42);
  EXPECT_EQ(dialog.ValueEdit()->text().toStdString(), "42");
  // Text that is not a whole number gives 0, and so does one too large for an int: 99999999999 is
  // above 2147483647. It is not cut to the largest value. Blanks around a number are ignored, so "
  // 15 " gives 15.
  struct Case {
    const char* typed;
    int value;
  } cases[] = {{"12a", 0}, {"-7", -7}, {"", 0}, {"99999999999", 0}, {" 15 ", 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialog.ValueEdit()->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(dialog.GetValue(), c.value);
  }
  dialog.SetDefault(0);
  EXPECT_TRUE(dialog.DefaultButton()->isEnabled());
  // Another number is typed first, so the 0 that follows can only come from the button.
  dialog.ValueEdit()->setText(QStringLiteral("5"));
  dialog.DefaultButton()->click();
  EXPECT_EQ(dialog.ValueEdit()->text().toStdString(), "0");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Max Characters");
  gui_testing::GrabToGallery(dialog, "editor", "dialogs_integer_value");
}

TEST_F(DialogsTest, CommentComesBackWithLineBreaksAfterEveryLine) {
  // Every line comes back ending in \r\n, whichever break it had, and the last line gets one if it
  // had none. A text that already ends in a break gains no extra line, so "one\ntwo\r\n" gives two
  // lines, and an empty text stays empty. The last case has right-to-left letters and a character
  // that takes two UTF-16 units.
  struct Case {
    WideString given;
    WideString back;
  } cases[] = {{u"abc", u"abc\r\n"},
               {u"", u""},
               {u"one\r\ntwo", u"one\r\ntwo\r\n"},
               {u"one\ntwo\r\n", u"one\r\ntwo\r\n"},
               {u"\u05e9\u05dc\u05d5\u05dd \U0001F600", u"\u05e9\u05dc\u05d5\u05dd \U0001F600\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.given));
    // Each case gets a new dialog, so text left from the case before cannot affect the result.
    TCommentDialog dialog;
    dialog.SetText(c.given);
    EXPECT_EQ(dialog.GetText(), c.back);
  }
}

TEST_F(DialogsTest, CommentClearFollowsTheMemo) {
  TCommentDialog dialog;
  dialog.SetCaption(u"Row Comment");
  dialog.SetText(u"");
  EXPECT_FALSE(dialog.ClearButton()->isEnabled());
  // The window is made active first because the next step types into the memo with key events, as
  // a user would, instead of setting its text.
  ASSERT_TRUE(gui_testing::ActivateForTest(dialog));
  QTest::keyClicks(dialog.Memo(), QStringLiteral("x"));
  EXPECT_TRUE(dialog.ClearButton()->isEnabled());
  gui_testing::GrabToGallery(dialog, "editor", "dialogs_comment");
  // The button disables itself by emptying the memo, so its state depends on the text and not on
  // which action changed it.
  dialog.ClearButton()->click();
  EXPECT_FALSE(dialog.ClearButton()->isEnabled());
  EXPECT_EQ(dialog.GetText(), u"");
}

// ---- select translation -----------------------------------------------------------

TEST_F(DialogsTest, SelectTranslationGroupsMatchesBySourceSegment) {
  TSelectTranslationDialog dialog;
  dialog.SetLanguage(u"German");
  dialog.SetNative(u"&Open");
  dialog.SetContext(u"Form1.OpenButton.Caption");
  // The first argument identifies the segment. The two s1 matches are added with s2 between them,
  // yet they must end up under one item, so grouping cannot rely on neighbouring calls.
  dialog.AddTranslation(u"s1", u"Open", u"\u00d6ffnen", 100);
  dialog.AddTranslation(u"s2", u"Open...", u"\u00d6ffnen...", 87.5);
  dialog.AddTranslation(u"s1", u"Open", u"aufmachen", 90);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Select Translation - German");
  QTreeWidget* tree = dialog.TreeView();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  // The first match names the segment's score; its translations by text, case aside.
  EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), "Open (Match: 100.00)");
  EXPECT_EQ(tree->topLevelItem(1)->text(0).toStdString(), "Open... (Match: 87.50)");
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0).toStdString(), "aufmachen");
  EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("\u00d6ffnen"));
}

TEST_F(DialogsTest, SelectTranslationOpensOnTheFirstTranslationWithRememberChecked) {
  TSelectTranslationDialog dialog;
  dialog.SetNative(u"Open");
  // AddMatch takes no segment, and each of the two calls makes a top-level item of its own. The
  // second one is clicked below.
  dialog.AddMatch(u"Oeffnen", 95);
  dialog.AddMatch(u"Auf", 80);
  dialog.SetRemember(true);
  // The dialog is shown before the checks because the click further down needs an item that is
  // laid out on screen.
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  EXPECT_EQ(WideToUtf8(dialog.GetTranslation()), "Oeffnen");
  EXPECT_DOUBLE_EQ(dialog.GetMatch(), 95);
  EXPECT_TRUE(dialog.GetRemember());
  EXPECT_EQ(dialog.NativeLabel()->text().toStdString(), "Open");
  gui_testing::GrabToGallery(dialog, "editor", "dialogs_select_translation");
  // A click on a segment takes its first translation.
  QTreeWidgetItem* second = dialog.TreeView()->topLevelItem(1);
  // visualItemRect gives coordinates of the viewport, so the click is sent to the viewport and not
  // to the tree widget itself.
  const QRect place = dialog.TreeView()->visualItemRect(second);
  QTest::mouseClick(dialog.TreeView()->viewport(), Qt::LeftButton, {}, place.center());
  EXPECT_EQ(WideToUtf8(dialog.GetTranslation()), "Auf");
  EXPECT_DOUBLE_EQ(dialog.GetMatch(), 80);
}

// Each button closes the dialog with a different answer, and the caller depends on telling them
// apart: skipping one text is not the same as cancelling.
TEST_F(DialogsTest, SelectTranslationButtonsGiveTheLoopsAnswers) {
  struct Case {
    const char* button;
    TSelectTranslationResult result;
  } cases[] = {{"OkButton", srOk}, {"SkipButton", srSkip}, {"FirstButton", srFirstForAll}, {"CancelButton", srCancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    TSelectTranslationDialog dialog;
    dialog.AddMatch(u"a", 90);
    dialog.AddMatch(u"b", 70);
    // The click is queued before Execute, which runs the dialog and returns only when a button has
    // closed it.
    TModalScript script;
    script.Then(Click(c.button));
    EXPECT_EQ(dialog.Execute(), c.result);
  }
}

// ---- row filter ---------------------------------------------------------------------

TEST_F(DialogsTest, ANewFilterFrameTakesEverythingButDoNotTranslateRows) {
  TFilterFrame frame;
  const TFilter& filter = frame.GetFilter();
  EXPECT_EQ(filter.Statuses, kAllTranslationStatuses);
  // The row statuses are all on from the start, while rows marked as not to be translated are left
  // out until their box is checked.
  EXPECT_EQ(filter.RowStatuses, (TRowStatuses{rsNew, rsUnused, rsInUse, rsChanged}));
  EXPECT_FALSE(filter.DoNotTranslate);
  EXPECT_EQ(filter.Duplicates, 0);
  EXPECT_EQ(frame.DuplicateStringCombo()->count(), 3);
  frame.resize(273, 253);
  gui_testing::GrabToGallery(frame, "editor", "dialogs_filter_frame");
}

TEST_F(DialogsTest, FilterFrameDefaultsComeBackAndEmptySetsAreAllowed) {
  TFilterFrame frame;
  // An empty set is a valid choice and must not be turned back into all statuses.
  frame.SetStatuses(0);
  // Each bit stands for one row status, counted from the lowest. 0b0101 has bits 0 and 2 set,
  // which gives rsNew and rsInUse.
  frame.SetRowStatuses(0b0101);
  frame.SetDoNotTranslate(true);
  frame.SetDuplicates(2);
  // The reference is kept on purpose and read again after the defaults are restored, so it must
  // still point at the frame's own filter then.
  TFilter& filter = frame.GetFilter();
  EXPECT_TRUE(filter.Statuses.Empty());
  EXPECT_EQ(filter.RowStatuses, (TRowStatuses{rsNew, rsInUse}));
  EXPECT_TRUE(filter.DoNotTranslate);
  EXPECT_EQ(filter.Duplicates, 2);
  // The same object is filled again.
  frame.SetDefaults();
  // This call does more than compare addresses: it also brings the filter up to date with the
  // boxes. The checks that read filter must come after it.
  EXPECT_EQ(&frame.GetFilter(), &filter);
  EXPECT_EQ(filter.Statuses, kAllTranslationStatuses);
  // 0x0F has the four lowest bits set, one for each row status.
  EXPECT_EQ(frame.GetRowStatuses(), 0x0Fu);
  EXPECT_FALSE(filter.DoNotTranslate);
  EXPECT_EQ(filter.Duplicates, 0);
}

TEST_F(DialogsTest, OnlySomeFilterBoxesReportAChange) {
  TFilterFrame frame;
  int changes = 0;
  frame.OnChange = [&](TGsFrame&) { ++changes; };
  // The table records which boxes call OnChange when clicked. The boxes marked false still change
  // the filter, but without telling the owner, so code that relies on OnChange alone will not hear
  // of them.
  struct Case {
    QCheckBox* check;
    bool reports;
  } cases[] = {{frame.StatusCheck(tsReady), true},          {frame.StatusCheck(tsAutoTranslated), true},
               {frame.StatusCheck(tsQAed), true},           {frame.RowStatusCheck(rsNew), true},
               {frame.RowStatusCheck(rsUnused), true},      {frame.RowStatusCheck(rsChanged), true},
               {frame.DoNotTranslateCheck(), true},         {frame.StatusCheck(tsTranslated), false},
               {frame.StatusCheck(tsBestGuess), false},     {frame.StatusCheck(tsNotReady), false},
               {frame.RowStatusCheck(rsInUse), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.check->objectName().toStdString());
    // The counter starts again for each box, so the expected number is always 0 or 1.
    changes = 0;
    // The three settings are packed into one number for a single comparison: the statuses from bit
    // 0, the row statuses from bit 8 and the do-not-translate flag at bit 16. With all four row
    // statuses on, 0x0F becomes 0x0F00.
    const std::uint32_t before = frame.GetStatuses() | (frame.GetRowStatuses() << 8) | (frame.GetDoNotTranslate() << 16);
    c.check->click();
    EXPECT_EQ(changes, c.reports ? 1 : 0);
    // The state has to differ after every click, including the silent ones. A box that was not
    // connected at all would otherwise pass as one that does not report.
    EXPECT_NE(frame.GetStatuses() | (frame.GetRowStatuses() << 8) | (frame.GetDoNotTranslate() << 16), before);
  }
}

}  // namespace
}  // namespace gs
