// The frames the target dialogs are built from: tag samples and the list
// editor, font rows and the replacement rule, input-method presets, the .NET
// options byte and parameters, excluded properties, data formats, the Java
// run pages and the Symbian choices.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <fstream>
#include <string>
#include <vector>

#include "editor/target_dialogs/data_format_frames.h"
#include "editor/target_dialogs/font_frames.h"
#include "editor/target_dialogs/java_frames.h"
#include "editor/target_dialogs/net_frames.h"
#include "editor/target_dialogs/palm_frames.h"
#include "editor/target_dialogs/symbian_frames.h"
#include "editor/target_dialogs/tag_frames.h"
#include "editor/wizard/source_code_frames.h"
#include "editor_test_support.h"
#include "foundation/locales.h"
#include "platform/exception.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

using gui_testing::ChooseFiles;
using gui_testing::Click;
using gui_testing::TModalScript;

// Exercises the frames and small dialogs that target dialogs are assembled from, without a target
// around them. A test typically sets a value, works the public widgets as a user would and reads
// the value back, counting OnChange calls where notification matters. Modal dialogs are answered
// by a TModalScript, which has to be set up before the click or SetModalResult that opens them.
// The fixture installs options_ as the global options for the length of a test and withdraws them
// before the base cleans up, so the global pointer does not outlast it.
class TargetFramesTest : public editor_testing::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    SetGlobalOptions(options_.get());
  }
  void TearDown() override {
    SetGlobalOptions(nullptr);
    EditorTest::TearDown();
  }
};

std::string FrameText(const QLabel* label) { return label->text().toStdString(); }

// Returns the texts in row order, so a single comparison covers content, order and count.
std::vector<std::string> FrameItems(const QListWidget* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

// --- tags -------------------------------------------------------------------------------

TEST_F(TargetFramesTest, TagSamplesFollowTheSourceLanguage) {
  struct Case {
    TSourceCodeLanguage language;
    const char* comment;
    const char* exclude;
  };
  // Each row holds the expected comment sample and the expected exclude sample. Custom and Perl
  // share the same neutral wording, and the Pascal and Basic rows differ in quotes or comment
  // sign.
  const Case cases[] = {
      {sclPascal, "s := 'GS picks this up'; //gsz Comment MaxChars=9", "s := 'GS does not pick this string up'; //nogsz"},
      {sclBasic, "\"GS picks this up\" 'gsz Comment MaxChars=9", "s = \"GS does not pick this string up\" 'nogsz"},
      {sclCpp, "s = \"GS picks this up\"; //gsz Comment MaxChars=9",
       "PChar s = \"GS does not pick this string up\"; //nogsz"},
      {sclCSharp, "s = \"GS picks this up\"; //gsz Comment MaxChars=9",
       "PChar s = \"GS does not pick this string up\"; //nogsz"},
      {sclJava, "s = \"GS picks this up\"; //gsz Comment MaxChars=9",
       "String s = \"GS does not pick this string up\"; //nogsz"},
      {sclJavaScript, "s = \"GS picks this up\"; //gsz Comment MaxChars=9",
       "String s = \"GS does not pick this string up\"; //nogsz"},
      {sclCustom, "s = \"GS scans this string\"; //gsz Comment MaxChars=9", "s = \"GS scans this string\"; //nogsz"},
      {sclPerl, "s = \"GS scans this string\"; //gsz Comment MaxChars=9", "s = \"GS scans this string\"; //nogsz"},
  };
  TAllTagsFrame frame;
  frame.SetDefaults();
  for (const Case& c : cases) {
    // Puts the language's number into failure messages, since the loop reports the same source
    // line for all cases.
    SCOPED_TRACE(static_cast<int>(c.language));
    // Set once on the outer frame; both inner frames must pass it on to their samples.
    frame.SetSourceLanguage(c.language);
    EXPECT_EQ(FrameText(frame.CommentTagsFrame->SampleLabel), c.comment);
    EXPECT_EQ(FrameText(frame.ExcludeTagsFrame->SampleLabel), c.exclude);
  }
}

TEST_F(TargetFramesTest, TagSampleShowsTheFirstTagAndNoCommentWithoutTags) {
  TCommentTagsFrame frame;
  frame.SourceLanguage = sclPascal;
  // Only the part before the first semicolon reaches the sample, so \"second\" does not show up.
  frame.SetTags(u"first;second");
  EXPECT_EQ(FrameText(frame.SampleLabel), "s := 'GS picks this up'; //first Comment MaxChars=9");
  // With no tag the whole comment goes, including the // and the blank before it.
  frame.SetTags(u"");
  EXPECT_EQ(FrameText(frame.SampleLabel), "s := 'GS picks this up';");
  // An owner's sample replaces the language's.
  frame.OnSample = [](TTagsFrame&, WideString& statement, WideString& start) {
    statement = u"id en A sample string";
    start = u"#";
  };
  // Setting the tags rebuilds the sample, which is when the newly assigned callback takes effect.
  frame.SetTags(u"gsz");
  EXPECT_EQ(FrameText(frame.SampleLabel), "id en A sample string #gsz Comment MaxChars=9");
}

TEST_F(TargetFramesTest, ListEditorSplitsJoinsAndRefusesExactDuplicates) {
  TStringListDialog dialog;
  dialog.SetText(u"gsz;todo");
  EXPECT_EQ(FrameItems(dialog.ListFrame->List), (std::vector<std::string>{"gsz", "todo"}));
  // Filling the list selects the first item, so Up is disabled and Down is not; Add waits for text
  // in the edit.
  EXPECT_EQ(dialog.ListFrame->ItemIndex(), 0);
  EXPECT_FALSE(dialog.ListFrame->UpButton->isEnabled());
  EXPECT_TRUE(dialog.ListFrame->DownButton->isEnabled());
  EXPECT_FALSE(dialog.AddButton->isEnabled());

  dialog.Edit->setText(QStringLiteral("gsz"));
  {
    TModalScript script;
    script.Then(Click("OkButton"));
    // Adding a duplicate opens a message box, so the script has to be in place before the click.
    // The block ends the script before the next step.
    dialog.AddButton->click();
    ASSERT_EQ(script.BoxTexts().size(), 1u);
    EXPECT_EQ(script.BoxTexts()[0], "The list already contains the \"gsz\" item!");
  }
  // Another letter case is another tag; it goes before the selected item.
  dialog.ListFrame->SetItemIndex(1);
  dialog.Edit->setText(QStringLiteral("GSZ"));
  dialog.AddButton->click();
  EXPECT_EQ(FrameItems(dialog.ListFrame->List), (std::vector<std::string>{"gsz", "GSZ", "todo"}));
  EXPECT_EQ(dialog.ListFrame->ItemIndex(), 1);
  dialog.Edit->setText(QStringLiteral("fixme"));
  dialog.ReplaceButton->click();
  dialog.ListFrame->DownButton->click();
  EXPECT_EQ(dialog.GetText(), u"gsz;todo;fixme");
  dialog.ListFrame->RemoveButton->click();
  EXPECT_EQ(dialog.GetText(), u"gsz;todo");
  EXPECT_EQ(dialog.ListFrame->ItemIndex(), 1);

  dialog.DefaultText = u"nogsz";
  // Default discards the whole list for DefaultText and does not append to it.
  dialog.DefaultButton->click();
  EXPECT_EQ(dialog.GetText(), u"nogsz");
}

TEST_F(TargetFramesTest, TagListEditorTakesItsTextOnlyOnOk) {
  TExcludeTagsFrame frame;
  frame.SetTags(u"a;b");
  int changes = 0;
  // Assigned after SetTags, so the count covers only what the list editor causes.
  frame.OnChange = [&](TGsFrame&) { ++changes; };
  {
    TModalScript script;
    script.Then([](QDialog& dialog) {
      auto& list = static_cast<TStringListDialog&>(dialog);
      EXPECT_EQ(list.windowTitle().toStdString(), "Exclude tags");
      EXPECT_EQ(list.ListGroup->title().toStdString(), "List of exclude tags");
      EXPECT_EQ(list.ListFrame->List->count(), 2);
      // Changes the list inside the dialog before rejecting it, to show that Cancel drops an
      // actual edit.
      list.DefaultButton->click();
      return static_cast<int>(QDialog::Rejected);
    });
    frame.Button->click();
  }
  EXPECT_EQ(frame.GetTags(), u"a;b");
  EXPECT_EQ(changes, 0);
  {
    TModalScript script;
    script.Then([](QDialog& dialog) {
      auto& list = static_cast<TStringListDialog&>(dialog);
      list.DefaultButton->click();
      // Goes through the dialog's own acceptance so that its checks run; the returned code is what
      // the script reports for the dialog.
      EXPECT_TRUE(gui_testing::AcceptDialog(list));
      return static_cast<int>(QDialog::Accepted);
    });
    frame.Button->click();
  }
  EXPECT_EQ(frame.GetTags(), u"nogsz");
  // One accepted edit counts as one change, and the rejected one before it added none.
  EXPECT_EQ(changes, 1);
}

// --- fonts and input methods -----------------------------------------------------------------

TEST_F(TargetFramesTest, FontRowsFollowTheDocumentsScriptsAndKeepTheOthers) {
  TDocument document;
  document.AddLanguageCode("de");
  document.AddLanguageCode("fr");
  TFontsChangeFrame frame;
  frame.ShowDocumentScripts(&document);
  // German and French are both written in Latin script, so two languages give one row.
  EXPECT_EQ(frame.FontList->topLevelItemCount(), 1);

  TChangeFonts fonts(fpWindows);
  fonts.GetFont(kScriptLatin)->Name = u"Tahoma";
  fonts.GetFont(kScriptLatin)->Size = 9;
  // Zero is the fallback passed to the lookup, so the assertion rules out an unknown script name
  // before the result is used as an index.
  const TGsScriptIndex japanese = ScriptFromName("jap", 0);
  ASSERT_NE(japanese, 0);
  fonts.GetFont(japanese)->Name = u"MS UI Gothic";
  fonts.FontChange = fcNameMatch;
  frame.SetFonts(fonts);
  EXPECT_EQ(frame.GetMode(), fcNameMatch);
  // The captions of the replacement rule are built from the Latin font just set, its name in both
  // and its size in the first only.
  EXPECT_EQ(frame.ChangeCombo->itemText(1).toStdString(), "When the native Latin font is \"Tahoma\" and size is 9");
  EXPECT_EQ(frame.ChangeCombo->itemText(2).toStdString(), "When the native Latin font is Tahoma");

  // A size with a fraction survives; the Japanese font is not shown and
  // stays as it was.
  frame.FontList->topLevelItem(0)->setText(2, QStringLiteral("10.5"));
  // The cast reaches FontChange, which the test reads below; it relies on the frame having been
  // given a TChangeFonts.
  auto& saved = static_cast<TChangeFonts&>(frame.GetFonts());
  EXPECT_DOUBLE_EQ(saved.GetFont(kScriptLatin)->Size, 10.5);
  EXPECT_EQ(saved.GetFont(japanese)->Name, u"MS UI Gothic");
  EXPECT_EQ(saved.FontChange, fcNameMatch);

  document.AddLanguageCode("ja");
  // Rows are rebuilt when the scripts are shown again, here with Japanese as the second one.
  frame.ShowDocumentScripts(&document);
  EXPECT_EQ(frame.FontList->topLevelItemCount(), 2);
}

TEST_F(TargetFramesTest, NeverHidesTheFontListButKeepsTheFonts) {
  TFontsChangeFrame frame;
  TChangeFonts fonts(fpVcl);
  fonts.GetFont(kScriptLatin)->Name = u"Arial";
  frame.SetFonts(fonts);
  // Qt reports a child as visible only when its parents are shown too, so the visibility checks
  // need the frame on screen.
  ASSERT_TRUE(gui_testing::ShowForTest(frame));
  EXPECT_TRUE(frame.FontList->isVisible());
  int changes = 0;
  frame.OnChange = [&](TGsFrame&) { ++changes; };
  frame.SetMode(fcNone);
  // The second call sets the mode already in force and must not notify, hence one change in total.
  frame.SetMode(fcNone);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(frame.FontList->isVisible());
  EXPECT_FALSE(frame.EditButton->isVisible());
  EXPECT_FALSE(frame.ListLabel->isVisible());
  EXPECT_EQ(frame.GetFonts().GetFont(kScriptLatin)->Name, u"Arial");
}

TEST_F(TargetFramesTest, FontSizeZeroShowsTheDefaultAndEditTakesTheDialogsFont) {
  TFontsFrame frame;
  TPurposeFonts fonts(fpWindows);
  fonts.GetFont(kScriptLatin)->Size = 0;
  frame.SetFonts(fonts);
  QTreeWidgetItem* row = frame.RowOfScript(kScriptLatin);
  ASSERT_NE(row, nullptr);
  // A stored size of 0 stands for the default size, and the row shows that number instead of 0.
  EXPECT_EQ(row->text(2).toDouble(), fonts.GetFont(kScriptLatin)->GetDefaultSize());
  // Edit works on the current row, so it stays disabled until one is selected.
  EXPECT_FALSE(frame.EditButton->isEnabled());
  frame.FontList->setCurrentItem(row);
  EXPECT_TRUE(frame.EditButton->isEnabled());
  // Stands in for the font dialog. Returning true means accepted, and the changed font then goes
  // into both the row and the stored fonts.
  frame.EditFont = [](TPurposeFont& font) {
    font.Name = u"Verdana";
    font.Size = 11.5;
    return true;
  };
  frame.EditButton->click();
  EXPECT_EQ(row->text(1).toStdString(), "Verdana");
  EXPECT_EQ(frame.GetFonts().GetFont(kScriptLatin)->Size, 11.5);
}

TEST_F(TargetFramesTest, OptionsDefaultTakesTheProgramsFontsAndRefusesOtherPurposes) {
  TPurposeFonts windows(fpWindows);
  windows.GetFont(kScriptLatin)->Name = u"Segoe UI";
  // Stored in options_, which SetUp has made the global options; the frame is handed no options of
  // its own.
  WindowsFontsKind().Save(*options_, windows);
  TFontsChangeFrame frame;
  frame.SetFonts(TChangeFonts(fpWindows));
  frame.SetOptionsDefault();
  EXPECT_EQ(frame.GetFonts().GetFont(kScriptLatin)->Name, u"Segoe UI");
  // Only the purpose changes before the second call, so the exception is due to the purpose alone.
  frame.SetPurpose(fpSeries60);
  try {
    frame.SetOptionsDefault();
    // Reached only if nothing was thrown; without it the test would pass silently.
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Not SetOptionsDefault implemented for this font purpose");
  }
}

TEST_F(TargetFramesTest, ImePairsOfMissingLanguagesAreDisabledButKeepTheirValues) {
  TDocument document;
  document.AddLanguageCode("ja");
  TImeModesFrame frame;
  EXPECT_EQ(frame.JapaneseCombo->count(), 11);
  EXPECT_EQ(frame.KoreanCombo->count(), 10);
  EXPECT_EQ(frame.SimplifiedCombo->count(), 7);
  TImeModes modes;
  modes.Japanese = jiHiragana;
  modes.Korean = kiHangulHalf;
  // Only Japanese is in the document, so the Korean pair is disabled. Disabling must not clear it:
  // the value set afterwards is shown and returned.
  frame.EnableForDocument(&document);
  frame.SetModes(modes);
  EXPECT_TRUE(frame.JapaneseCombo->isEnabled());
  EXPECT_FALSE(frame.KoreanCombo->isEnabled());
  EXPECT_FALSE(frame.KoreanLabel->isEnabled());
  EXPECT_EQ(frame.KoreanCombo->currentText().toStdString(), "Hangul, half");
  EXPECT_EQ(frame.GetModes().Korean, kiHangulHalf);
  EXPECT_EQ(frame.GetModes().Japanese, jiHiragana);
  // Defaults put the Japanese mode back to jiIgnore, even though its language is in the document.
  frame.SetDefaults();
  EXPECT_EQ(frame.GetModes().Japanese, jiIgnore);
}

// --- .NET -------------------------------------------------------------------------------------

TEST_F(TargetFramesTest, NetOptionsDefaultIs155AndCompileGovernsTheBuildBoxes) {
  TNetOptionsFrame frame;
  // 155 is 0x9B, that is 128 + 16 + 8 + 2 + 1. The compile bit, 0x08, is part of it, as the clicks
  // below show.
  EXPECT_EQ(frame.GetOptions(), 155);
  frame.SetOptions(0xFF);
  EXPECT_EQ(frame.GetOptions(), 0xFF);
  // Turning compiling off clears its own bit and everything above it, so 0xFF becomes 0x07 and the
  // four dependent boxes lose their marks.
  frame.CompileResourceCheck->click();
  EXPECT_EQ(frame.GetOptions(), 0x07);
  for (QCheckBox* check : {frame.CreateAssemblyCheck, frame.PrivateResourceCheck, frame.DeleteResxCheck,
                           frame.DeleteResourcesCheck}) {
    SCOPED_TRACE(check->objectName().toStdString());
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(check->isEnabled());
  }
  // Turning it on again brings back 0x08 only: 0x07 becomes 0x0F. The dependent marks are not
  // remembered.
  frame.CompileResourceCheck->click();
  EXPECT_EQ(frame.GetOptions(), 0x0F);
  EXPECT_TRUE(frame.CreateAssemblyCheck->isEnabled());
  EXPECT_FALSE(frame.PrivateResourceCheck->isEnabled());  // needs the satellites
  frame.CreateAssemblyCheck->click();
  EXPECT_TRUE(frame.PrivateResourceCheck->isEnabled());

  TBaseNetOptionsFrame base;
  // The base frame keeps just the bits it has boxes for: 0xFF comes back as 0x27, which is 0x20 +
  // 0x04 + 0x02 + 0x01.
  base.SetOptions(0xFF);
  EXPECT_EQ(base.GetOptions(), 0x27);
}

TEST_F(TargetFramesTest, LinkerParametersAppendOptionsAfterABlank) {
  TAlParametersFrame frame;
  // The first option goes into an empty value without a leading blank; the blank appears from the
  // second one on.
  frame.AddCompanyNameMenu->trigger();
  EXPECT_EQ(frame.GetValue(), u"/comp:\"text\"");
  frame.AddProductVersionMenu->trigger();
  EXPECT_EQ(frame.GetValue(), u"/comp:\"text\" /productv:\"text\"");
  {
    TModalScript script;
    script.Then([](QDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle().toStdString(), "Key file");
      return static_cast<int>(QDialog::Rejected);
    });
    // The key file item asks for a file. Rejecting the dialog still appends the option, with
    // \"filename\" as its text.
    frame.AddKeyFileMenu->trigger();
  }
  EXPECT_EQ(frame.GetValue(), u"/comp:\"text\" /productv:\"text\" /keyf:\"filename\"");
  frame.ClearMenu->trigger();
  EXPECT_EQ(frame.GetValue(), u"");
  frame.AddKeyContainerMenu->trigger();
  EXPECT_EQ(frame.GetValue(), u"/keyn:\"text\"");
}

TEST_F(TargetFramesTest, ExcludedPropertiesToggleEditAndDelete) {
  TNetExcludePropertiesFrame frame;
  // The captions are refreshed when the menu pops up, so the test calls this before reading them,
  // and again after each toggle it wants to see.
  frame.PopupMenuPopup();
  EXPECT_EQ(frame.ImageItem->text().toStdString(), "Exclude images");
  frame.ImageItem->trigger();
  frame.PopupMenuPopup();
  EXPECT_EQ(frame.ImageItem->text().toStdString(), "Remove image exclude");
  EXPECT_EQ(frame.IconItem->text().toStdString(), "Exclude icons");
  frame.ImageItem->trigger();
  EXPECT_EQ(frame.GetProperties().Count(), 0);

  std::vector<WideString> answers{u"Font.*", u"*.Hint"};
  // Replaces the input dialog and hands out the prepared answers in order, the first to Add and
  // the second to Edit.
  frame.EditValue = [&](WideString& value) {
    value = answers.front();
    answers.erase(answers.begin());
    return true;
  };
  frame.AddButton->click();
  // Adds *.Icon after Font.*, and the later edit turns row 0 into *.Hint without moving it.
  frame.IconItem->trigger();
  EXPECT_FALSE(frame.EditButton->isEnabled());
  frame.ListView->setCurrentItem(frame.ListView->topLevelItem(0));
  EXPECT_TRUE(frame.EditButton->isEnabled());
  frame.EditButton->click();
  EXPECT_EQ(frame.GetProperties().Masks, (std::vector<WideString>{u"*.Hint", u"*.Icon"}));
  // Deletes row 0. The remaining row moves up and becomes current, so repeated deleting needs no
  // new selection.
  frame.DeleteButton->click();
  EXPECT_EQ(frame.GetProperties().Masks, (std::vector<WideString>{u"*.Icon"}));
  EXPECT_EQ(frame.ListView->currentItem(), frame.ListView->topLevelItem(0));
}

TEST_F(TargetFramesTest, ExcludeDialogEditsTheValue) {
  TExcludePropertiesFrame frame;
  TModalScript script;
  // Without an EditValue callback the frame opens its real dialog, which the script fills in and
  // accepts.
  script.Then([](QDialog& dialog) {
    auto& exclude = static_cast<TTargetExcludeDialog&>(dialog);
    EXPECT_EQ(exclude.windowTitle().toStdString(), "Exclude Property");
    exclude.ComponentEdit->setText(QStringLiteral("Form1.*"));
    EXPECT_TRUE(gui_testing::AcceptDialog(exclude));
    return static_cast<int>(QDialog::Accepted);
  });
  frame.AddButton->click();
  EXPECT_EQ(frame.GetProperties().Masks, (std::vector<WideString>{u"Form1.*"}));
}

// --- data formats -----------------------------------------------------------------------------

TEST_F(TargetFramesTest, TextFormatShowsItsEncodingsAndBinaryRemovesThem) {
  TDataFormatsFrame frame;
  EXPECT_EQ(frame.DataTypeCombo->count(), 4);
  EXPECT_EQ(frame.DataTypeCombo->itemText(3).toStdString(), "Source code");
  EXPECT_EQ(frame.SettingsFrame(), nullptr);
  // Remembers the height without a settings frame, to check that the frame grows for text settings
  // and shrinks back to exactly this.
  const int small = frame.height();
  frame.SetKind(dfkText);
  ASSERT_NE(frame.SettingsFrame(), nullptr);
  auto* text = dynamic_cast<TTextDataFormatFrame*>(frame.SettingsFrame());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->FormatCombo->currentText().toStdString(), "Ansi");
  EXPECT_GT(frame.height(), small);
  TTextDataFormat format;
  format.Format = tffUtf16Be;
  text->LoadFrom(format);
  EXPECT_EQ(text->FormatCombo->currentText().toStdString(), "UTF-16, big endian");
  frame.DataTypeCombo->setCurrentIndex(0);
  // The handler is called directly because setting the index from code stands in for the user's
  // choice.
  frame.DataTypeComboChange();
  EXPECT_EQ(frame.SettingsFrame(), nullptr);
  EXPECT_EQ(frame.height(), small);
  // SetKind was last called with dfkText. The switch to index 0 went through the combo box and
  // does not count as the kind given.
  frame.SetDefaults();  // the kind given last
  EXPECT_EQ(frame.GetKind(), dfkText);

  // Leaving the source kind and coming back gives a fresh frame with its
  // defaults.
  frame.SetKind(dfkSource);
  auto* source = dynamic_cast<TSourceDataFormatFrame*>(frame.SettingsFrame());
  ASSERT_NE(source, nullptr);
  source->Frame->SetLanguage(sclPascal);
  frame.SetKind(dfkImage);
  frame.SetKind(dfkSource);
  // Has to be fetched again, since the pointer from before belongs to the frame that was replaced
  // when the kind changed.
  source = dynamic_cast<TSourceDataFormatFrame*>(frame.SettingsFrame());
  ASSERT_NE(source, nullptr);
  EXPECT_NE(source->Frame->GetLanguage(), sclPascal);
  TSourceDataFormat format2;
  format2.SourceCode().Language = sclJava;
  source->LoadFrom(format2);
  // Saving into a newly made format shows that the language comes from the frame and not from
  // format2.
  TSourceDataFormat saved;
  source->SaveTo(saved);
  EXPECT_EQ(saved.SourceCode().Language, sclJava);
}

// --- Java ------------------------------------------------------------------------------------

TEST_F(TargetFramesTest, ArchiveEntriesGiveClassNames) {
  struct Case {
    const char* entry;
    const char* name;
  };
  // Both slash directions and any case of the extension are accepted. Entries under
  // glossant/microedition and files that are not classes give an empty name.
  const Case cases[] = {
      {"com/x/App.class", "com.x.App"},         {"com\\x\\App.CLASS", "com.x.App"},
      {"glossant/microedition/Res.class", ""}, {"glossant\\microedition\\Res.class", ""},
      {"META-INF/MANIFEST.MF", ""},            {"App.class", "App"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(JavaClassOfEntry(c.entry), c.name);
  }
}

TEST_F(TargetFramesTest, NewestVirtualMachineIsTheFirstOfTheHighestNumber) {
  // Index 1 and not 2, because a later machine with an equal number does not displace the earlier
  // one.
  EXPECT_EQ(TOptionsJavaFrame::NewestMachine({131, 142, 142}), 1);
  // Numbers of zero or below do not count, so the answer is -1, the same as for an empty list.
  EXPECT_EQ(TOptionsJavaFrame::NewestMachine({0, -1}), -1);
  EXPECT_EQ(TOptionsJavaFrame::NewestMachine({}), -1);
  TOptionsJavaFrame frame({{"/jvm/a/bin/java", 131}, {"/jvm/b/bin/java", 142}, {"/jvm/c/bin/java", 142}}, nullptr);
  EXPECT_EQ(frame.VirtualMachineCombo->currentText().toStdString(), "/jvm/b/bin/java");
}

TEST_F(TargetFramesTest, J2MeSampleLine) {
  TOptionsJ2MeFrame frame;
  EXPECT_EQ(frame.SampleLabel->text().toStdString(), "");
  frame.SetEmulator(u"/opt/wtk/bin/emulator");
  frame.SetStart(esDirect);
  frame.SetLanguage(elNone);
  frame.UpdateControls();
  // Of the emulator's path only the file name is shown. Direct start ends in the class name, while
  // the jad start below ends in the .jad file, with the parameters in front of it.
  EXPECT_EQ(frame.SampleLabel->text().toStdString(), "emulator -classpath \"MyMidlet.jar\" MyMidlet");
  frame.SetParameters(u"-Xheapsize:1M");
  frame.SetStart(esJad);
  frame.UpdateControls();
  EXPECT_EQ(frame.SampleLabel->text().toStdString(),
            "emulator -classpath \"MyMidlet.jar\" -Xheapsize:1M MyMidlet.jad");
}

TEST_F(TargetFramesTest, J2MeRunDialogChecksInOrder) {
  TJ2MeRunDialog dialog;
  auto closeWithOk = [&](const char* expected) {
    TModalScript script;
    script.Then(Click("OkButton"));
    // Asking to close with OK runs the checks. The first one that fails shows its message, and the
    // next call gets one check further once the value is filled in.
    dialog.SetModalResult(mrOk);
    ASSERT_EQ(script.BoxTexts().size(), 1u);
    EXPECT_EQ(script.BoxTexts()[0], expected);
  };
  closeWithOk("You must select the application class.");
  // A failed check also brings up the page on which the value is missing.
  EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.ApplicationSheet);
  dialog.ApplicationFrame->SetMainClass(u"com.x.App");
  closeWithOk("You must set the emulator application.");
  EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.EmulatorSheet);
  // The path is never created, so the emulator is set but the file check fails.
  dialog.EmulatorFrame->SetEmulator(Utf8ToWide((dir_ / "missing.exe").string()));
  closeWithOk("The emulator does not exists.");
}

// --- Symbian ---------------------------------------------------------------------------------

TEST_F(TargetFramesTest, SdkChoiceWithoutSdksOffersAdd) {
  TSymbianSdkNameFrame frame(nullptr, options_.get());
  EXPECT_EQ(frame.SdkCount(), 0);
  EXPECT_EQ(frame.Button->text().toStdString(), "&Add...");
  EXPECT_EQ(frame.GetSdkName(), u"");
}

TEST_F(TargetFramesTest, SdkChoiceSelectsByNameInAnyCase) {
  // The list is emptied first so that the order and number of SDKs are those given here.
  options_->Symbian.Sdks.Clear();
  for (const char16_t* name : {u"Series60", u"UIQ"}) {
    auto sdk = std::make_unique<TSymbianSdk>();
    sdk->Name = name;
    options_->Symbian.Sdks.Add(std::move(sdk));
  }
  TSymbianSdkNameFrame frame(nullptr, options_.get());
  EXPECT_EQ(frame.Button->text().toStdString(), "&Edit...");
  frame.SelectSdk(u"uiq");
  EXPECT_EQ(frame.GetSdkName(), u"UIQ");
  int changes = 0;
  frame.OnChange = [&](TGsFrame&) { ++changes; };
  // An unknown name falls back to the first SDK. The selection moves from UIQ to Series60, which
  // counts as one change.
  frame.SelectSdk(u"none");
  EXPECT_EQ(frame.GetSdkName(), u"Series60");
  EXPECT_EQ(changes, 1);
}

TEST_F(TargetFramesTest, DefinesAreCaptionedWithTheirLocales) {
  const WideString caption = TSymbianNativeLanguageDefineFrame::DefineCaption(u"LANGUAGE_01");
  // \"LANGUAGE_01\" has 11 characters and three blanks follow, which makes 14; anything longer
  // means a locale text comes after them.
  ASSERT_GT(caption.size(), 14u);
  EXPECT_EQ(caption.substr(0, 14), u"LANGUAGE_01   ");
  EXPECT_EQ(TSymbianNativeLanguageDefineFrame::DefineCaption(u"NATIVE"), u"NATIVE");

  TSymbianNativeLanguageDefineFrame frame;
  frame.SetDefines({u"NATIVE", u"LANGUAGE_01"});
  // Two defines and the \"No define\" entry make three.
  EXPECT_EQ(frame.DefineCombo->count(), 3);
  frame.SetDefine(u"");
  EXPECT_EQ(frame.DefineCombo->currentText().toStdString(), "No define");
  EXPECT_EQ(frame.GetDefine(), u"");
  // A define that is not in the list is added and selected, so a stored value is not lost; the
  // count goes from three to four.
  frame.SetDefine(u"OTHER");
  EXPECT_EQ(frame.DefineCombo->count(), 4);
  EXPECT_EQ(frame.GetDefine(), u"OTHER");
}

TEST_F(TargetFramesTest, SdkDialogRefusesWithoutPreprocessorAndAsksWithoutEmulator) {
  const std::string tool = (dir_ / "cpp.exe").string();
  // The temporary stream closes at the end of the statement, so the file exists with its content
  // before the dialog looks at it.
  std::ofstream(tool) << "x";
  TSymbianSdk sdk;
  sdk.Name = u"Series60";
  TSymbianSdkDialog dialog;
  dialog.LoadFromSdk(sdk);
  {
    TModalScript script;
    script.Then(Click("OkButton"));
    dialog.SetModalResult(mrOk);
    ASSERT_EQ(script.BoxTexts().size(), 1u);
    EXPECT_EQ(script.BoxTexts()[0], "You must enter the C++ preprocessor used by the SDK!");
  }
  // Fills in everything but the emulator, so the next attempt gets past the required values. One
  // existing file serves as both tools.
  dialog.Frame->Sdk().Preprocessor = tool;
  dialog.Frame->Sdk().IncludeDir = dir_.string();
  dialog.Frame->Sdk().ResourceCompiler = tool;
  {
    TModalScript script;
    // A missing emulator is a question and not a refusal, and the script answers No.
    script.Then(Click("NoButton"));
    dialog.SetModalResult(mrOk);
    ASSERT_EQ(script.BoxTexts().size(), 1u);
    // Compares the first 33 characters, exactly the length of the expected text; the rest of the
    // message is left open.
    EXPECT_EQ(script.BoxTexts()[0].substr(0, 33), "You have not entered the emulator");
  }
  TSymbianSdk saved;
  dialog.SaveToSdk(saved);
  EXPECT_EQ(saved.Name, u"Series60");
  EXPECT_EQ(saved.Preprocessor, tool);
}

// --- Palm ---------------------------------------------------------------------------------------

TEST_F(TargetFramesTest, DefaultSessionStaysWhileALanguageSessionExists) {
  TPalmEmulator emulator;
  emulator.Executable = "/opt/pose/emulator";
  emulator.AddFile("/s/default.psf", u"");
  // One session without a language, which is the default, and one for German; the order decides
  // the rows used below.
  emulator.AddFile("/s/German.psf", u"de");
  TOptionsPalmEmulatorFrame frame;
  frame.LoadTester(emulator);
  ASSERT_EQ(frame.List->topLevelItemCount(), 2);
  EXPECT_EQ(frame.List->topLevelItem(0)->text(0).toStdString(), "Default language");
  EXPECT_FALSE(frame.RemoveButton->isEnabled());
  frame.List->setCurrentItem(frame.List->topLevelItem(0));
  {
    TModalScript script;
    script.Then(Click("OkButton"));
    frame.RemoveButton->click();
    ASSERT_EQ(script.BoxTexts().size(), 1u);
    EXPECT_EQ(script.BoxTexts()[0],
              "You can not remove the default session if there exist a language specific session.");
  }
  // Removing the language session first lifts the rule, after which the default session can go as
  // well.
  frame.List->setCurrentItem(frame.List->topLevelItem(1));
  frame.RemoveButton->click();
  frame.List->setCurrentItem(frame.List->topLevelItem(0));
  frame.RemoveButton->click();
  EXPECT_EQ(frame.List->topLevelItemCount(), 0);

  // Add on an empty list opens in default mode.
  bool defaultMode = false;
  // Replaces the item dialog and records the mode it was asked to open in. Only the file is filled
  // in, so the new item has no language.
  frame.EditItem = [&](TPalmItem& item, bool isDefault, const std::vector<TPalmItem>&) {
    defaultMode = isDefault;
    item.File = "/s/new.psf";
    return true;
  };
  frame.AddButton->click();
  EXPECT_TRUE(defaultMode);
  TPalmEmulator saved;
  frame.SaveTester(saved);
  EXPECT_EQ(saved.Executable, "/opt/pose/emulator");
  ASSERT_EQ(saved.Count(), 1);
  EXPECT_EQ(saved.GetItem(0).File, "/s/new.psf");
}

TEST_F(TargetFramesTest, RomImageDialogChecksFileAndLanguage) {
  const std::string rom = (dir_ / "Palm_jpJP.rom").string();
  {
    // The block closes the file, so it is written out before the dialog checks it.
    std::ofstream(rom) << "rom";
  }
  // The system languages are shared by the whole process, so they are loaded only if no earlier
  // code did.
  if (SystemLanguages().Count() == 0) SystemLanguages().Load();
  TPalmItemDialog dialog(ptmSimulator);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Palm ROM Image");
  dialog.Others = {TPalmItem("/r/de.rom", u"de")};
  auto closeWithOk = [&](const char* expected) {
    TModalScript script;
    script.Then(Click("OkButton"));
    dialog.SetModalResult(mrOk);
    ASSERT_EQ(script.BoxTexts().size(), 1u);
    EXPECT_EQ(script.BoxTexts()[0], expected);
  };
  closeWithOk("You have to give the ROM image file!");
  // Typing the file name gets past the file check but picks no language, as the next message
  // shows. The guess is made when the file is chosen through the button.
  dialog.FileNameEdit->setText(QString::fromStdString(rom));
  closeWithOk("You have to select the language!");
  {
    TModalScript script;
    script.Then(ChooseFiles({rom}));
    dialog.FileNameButton->click();
  }
  EXPECT_EQ(dialog.GetItem().Language, u"ja_JP") << "guessed from the file name";
}

TEST_F(TargetFramesTest, RunOptionsDialogChecksTheChosenTester) {
  TPalmPRCRunDialog dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Palm Run Options");
  // With this box checked the emulator is the tester to be validated, and none has been set.
  dialog.UseEmulatorFirstCheck->setChecked(true);
  TModalScript script;
  script.Then(Click("OkButton"));
  dialog.SetModalResult(mrOk);
  ASSERT_EQ(script.BoxTexts().size(), 1u);
  EXPECT_EQ(script.BoxTexts()[0], "You must set the emulator application.");
  EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.EmulatorSheet);
}

}  // namespace
}  // namespace gs
