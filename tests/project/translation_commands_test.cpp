/*
 * Tests the commands that work on the translations of a whole project: saving to the memory,
 * machine translation, filling duplicates, pseudo translation and merging another project. Each
 * test builds rows as a scan would, runs a command on the document and checks the texts, the
 * statuses, the log and the undo stack. The memory, the translators and the dialogs are test
 * doubles reached through program-wide settings, so tests that replace one of these must put it
 * back. Several tests compare saved project files, which also catches changes that no single
 * getter would show. The merge tests add a second document as the source.
 */
#include "project/document/translation_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "document_test_support.h"
#include "foundation/pseudo_translation.h"
#include "project/document/translation_strings.h"
#include "project/options/options_import.h"
#include "translation_commands_fixture.h"
#include "translation_memory_test_support.h"

namespace gs::testing {
namespace {

using translation_commands_testing::TranslationCommandsTest;


// ---------------------------------------------------------------------------
// Saving to the memory

TEST_F(TranslationCommandsTest, SaveToMemorySkipsWhatTheRulesExclude) {
  // Language 0 is the German added by the fixture, so en_GB becomes 1 and fr becomes 2. The native
  // texts are English, which makes en_GB the native's own language.
  doc.AddLanguageCode("en_GB");
  doc.AddLanguageCode("fr");
  TRow* ready = AddRow(u"a", u"Hello");
  TRow* equal = AddRow(u"b", u"Same");
  TRow* low = AddRow(u"c", u"Low");
  TRow* disabled = AddRow(u"d", u"Off");
  SetTranslation(ready, 0, u"Hallo", tsReady);
  SetTranslation(ready, 1, u"Hello there", tsReady);  // the native's language
  SetTranslation(ready, 2, u"Bonjour", tsReady);
  SetTranslation(equal, 0, u"Same", tsReady);
  // Two rows now have a ready en_GB translation, yet the error below is expected once, so it
  // belongs to the language and not to the row.
  SetTranslation(equal, 1, u"Same too", tsReady);  // reported only once
  SetTranslation(low, 0, u"Niedrig", tsQAed);
  SetTranslation(disabled, 0, u"Aus", tsReady);
  disabled->SetEnabled(false);
  // The pairs are stored under the file name without its directory.
  doc.SetFileName(Path("demo.gpr"));
  doc.SaveToMemoryTask();

  // Seven translations were set and two remain, "Hallo" and "Bonjour". The two en_GB ones, the one
  // equal to its native, the one that is only QA'ed and the one in a disabled row drop out.
  ASSERT_EQ(memory->Adds.size(), 2u);
  EXPECT_EQ(memory->Adds[0].Native, "Hello");
  EXPECT_EQ(memory->Adds[0].Text, "Hallo");
  EXPECT_EQ(memory->Adds[0].TranslationCode, "de");
  EXPECT_EQ(memory->Adds[0].Status, tmsReady);
  EXPECT_EQ(memory->Adds[0].Document, "demo.gpr");
  EXPECT_EQ(memory->Adds[1].Text, "Bonjour");
  EXPECT_EQ(memory->Documents, (std::vector<std::string>{"demo.gpr"}));
  EXPECT_EQ(memory->EndDocuments, 1);
  EXPECT_EQ(task.GetErrors(), 1);
  EXPECT_TRUE(HasLine("Error: The translation language is the same as the native, ignored"));
  EXPECT_TRUE(HasLine("2 translations saved to translation memory"));
  // The native-language error asks the user to save again.
  EXPECT_EQ(task.GetWarnings(), 1);

  // Lower save status: the QA'ed one goes too.
  memories.SaveStatus = tsQAed;
  // The memory double collects its adds over all runs, so it is emptied before they are counted
  // again. The third pair is then "Niedrig".
  memory->Adds.clear();
  doc.SaveToMemoryTask();
  EXPECT_EQ(memory->Adds.size(), 3u);
}

TEST_F(TranslationCommandsTest, SaveToMemoryCountsOnlyStoredPairsAndTellsThePassedOverApart) {
  // "Hello" and "Hallo" have 5 characters and fit, while "Goodbye" has 7 and its translation more,
  // so that pair is left out.
  memories.MaxImportLength = 6;
  SetTranslation(AddRow(u"a", u"Hello"), 0, u"Hallo", tsReady);
  SetTranslation(AddRow(u"b", u"Goodbye"), 0, u"Auf Wiedersehen", tsReady);  // too long
  SetTranslation(AddRow(u"c", u"Abc"), 0, u"ABC", tsReady);                  // equal but for case
  doc.SetFileName(Path("demo.gpr"));
  doc.SaveToMemoryTask();
  EXPECT_EQ(memory->Adds.size(), 1u);
  EXPECT_TRUE(HasLine("1 translations saved to translation memory"));
  EXPECT_TRUE(HasLine("2 translations were not saved: too long, or equal to the native text"));
  // Pairs passed over by a rule are reported in a line of their own and are not errors, unlike
  // pairs that the memory refuses.
  EXPECT_EQ(task.GetErrors(), 0);
}

// The refusal comes from the memory itself. It must show up as an error with the memory's text,
// lower the saved count to 0 and bring the closing warning.
TEST_F(TranslationCommandsTest, RefusedPairsAreErrorsAndEndInTheRepairWarning) {
  TRow* row = AddRow(u"a", u"Hello");
  SetTranslation(row, 0, u"Hallo", tsReady);
  memory->Refuse = true;
  doc.SaveToMemoryTask();
  EXPECT_TRUE(HasLine("Error: refused Hallo"));
  EXPECT_TRUE(HasLine("0 translations saved to translation memory"));
  EXPECT_TRUE(HasLine("Warning: " + WideToUtf8(LoadResString(SSaveToMemoryHadErrors))));
  // The handler may be set only while the command runs; one left behind would let the memory
  // report into a run that is over.
  EXPECT_FALSE(memory->GetErrorHandler());
}

// Manual gives no and automatic gives yes, both without asking. Prompt asks in the editor and
// follows the answer; in the console, where no question is put, it counts as yes even though the
// scripted answer is no.
TEST_F(TranslationCommandsTest, SaveModeDecidesTheQuestionOnSave) {
  struct Case {
    TTaskActivation mode;
    TOptionsMode program;
    bool answer;
    bool expected;
    bool asked;
  } cases[] = {
      {taManual, omEditor, true, false, false}, {taAutomatic, omEditor, false, true, false},
      {taPrompt, omEditor, true, true, true},   {taPrompt, omEditor, false, false, true},
      {taPrompt, omConsole, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    TOptions programOptions(c.program);
    SetGlobalOptions(&programOptions);
    memories.SaveMode = c.mode;
    ui.shown.clear();
    // The recorded questions and the scripted answers are set anew for each case, so an answer
    // left unused by one case cannot serve the next.
    ui.answers = {c.answer};
    EXPECT_EQ(doc.AskSaveToMemory(), c.expected);
    EXPECT_EQ(!ui.shown.empty(), c.asked);
    if (c.asked) {
      EXPECT_EQ(ui.shown[0].message, u"Do you want to save the translations to the translation memory?");
    }
    // programOptions dies at the end of this pass, so the global pointer has to go back to the
    // fixture's options first.
    SetGlobalOptions(options.get());
  }
  // Without any memories there is nothing to save to, so the result is false whatever mode was set
  // last.
  SetGlobalTranslationMemories(nullptr);
  EXPECT_FALSE(doc.AskSaveToMemory());
}

// ---------------------------------------------------------------------------
// Machine translation

TEST_F(TranslationCommandsTest, MachineTranslationFillsEachLanguagesEmptyTranslations) {
  doc.AddLanguageCode("fr");
  TRow* empty = AddRow(u"a", u"Hello");
  TRow* done = AddRow(u"b", u"World");
  TRow* broken = AddRow(u"c", u"Broken");
  SetTranslation(done, 0, u"Welt", tsTranslated);
  auto translator = std::make_unique<TTestTranslator>();
  translator->Pairs = {{"en", "de"}, {"en", "fr"}};
  translator->FailOn = true;
  translator->FailText = u"Broken";
  // Kept because ownership moves to translators below, while the test still needs to read what was
  // prepared.
  TTestTranslator* raw = translator.get();
  // The disabled translator offers the same pairs and is added first, so choosing by language pair
  // alone would pick the wrong one.
  auto disabled = std::make_unique<TTestTranslator>();
  disabled->Enabled = false;
  // Has to be copied before translator is moved away below.
  disabled->Pairs = translator->Pairs;
  translators.Add(std::move(disabled));
  translators.Add(std::move(translator));
  // Passing -1 stands for every language of the project.
  doc.MachineTranslate(-1);
  EXPECT_EQ(Text(empty, 0), "de:Hello");
  EXPECT_EQ(Text(empty, 1), "fr:Hello");
  EXPECT_EQ(Status(empty, 1), tsBestGuess);
  EXPECT_EQ(Text(done, 0), "Welt");
  EXPECT_EQ(Text(done, 1), "fr:World");
  EXPECT_EQ(Text(broken, 0), "");
  // One preparation for each language pair, not one for each row.
  EXPECT_EQ(raw->Prepared, (std::vector<std::string>{"en>de", "en>fr"}));
  // "Broken" fails once in each of the two languages, and a failure does not stop the rows or
  // languages after it. The three translations are "Hello" in both languages and "World" in
  // French, since its German was already there.
  EXPECT_EQ(task.GetErrors(), 2);
  EXPECT_TRUE(HasLine("3 translations"));
  EXPECT_EQ(task.GetTitle(), u"Translate using machine translation");
}

// ---------------------------------------------------------------------------
// Duplicates and same natives

TEST_F(TranslationCommandsTest, DuplicatesOverTheProjectAndOneUndoRestoreTheFile) {
  doc.AddLanguageCode("fr");
  TRow* source = AddRow(u"a", u"Cancel");
  TRow* copy = AddRow(u"b", u"Cancel");
  TRow* partial = AddRow(u"c", u"Cancel");
  TRow* other = AddRow(u"d", u"Other");
  SetTranslation(source, 1, u"Annuler", tsReady);
  source->GetTranslation(1)->SetComment(u"checked");
  // This row has German but no French, so it can take the French of source and must keep its own
  // German.
  SetTranslation(partial, 0, u"Abbrechen", tsTranslated);
  const std::string before = SavedProject("before.gpr");

  // The two filled translations are the French of copy and of partial. The empty set of statuses
  // does not restrict the rows, and the comment travels with the text.
  EXPECT_EQ(doc.TranslateDuplicates(-1, TRowStatuses()), 2);
  EXPECT_EQ(Text(copy, 1), "Annuler");
  EXPECT_EQ(copy->GetTranslation(1)->GetComment(), u"checked");
  EXPECT_EQ(Status(copy, 1), tsAutoTranslated);
  EXPECT_EQ(Text(copy, 0), "");  // no row had German for the source found
  EXPECT_EQ(Text(partial, 1), "Annuler");
  EXPECT_EQ(Text(partial, 0), "Abbrechen");
  EXPECT_EQ(Text(other, 1), "");
  ASSERT_TRUE(doc.UndoStack().CanUndo());
  EXPECT_EQ(doc.UndoStack().GetUndoEvent()->GetCaption(), u"Translate Duplicates");

  doc.UndoStack().Undo();
  // Comparing the whole saved file shows that a single undo takes back every row of the command,
  // with comments and statuses as well as texts.
  EXPECT_EQ(SavedProject("after.gpr"), before);
  doc.UndoStack().Undo();
}

TEST_F(TranslationCommandsTest, DuplicatesRedoReappliesAndFiltersByStatusAndLanguage) {
  doc.AddLanguageCode("fr");
  TRow* source = AddRow(u"a", u"Yes");
  TRow* fresh = AddRow(u"b", u"Yes");
  TRow* used = AddRow(u"c", u"Yes");
  SetTranslation(source, 0, u"Ja", tsReady);
  fresh->SetStatusDirect(rsNew);
  used->SetStatusDirect(rsInUse);
  // Only rows whose status is in the set are filled, so used stays empty although it has the same
  // native text.
  EXPECT_EQ(doc.TranslateDuplicates(0, TRowStatuses{rsNew}), 1);
  EXPECT_EQ(Text(fresh), "Ja");
  EXPECT_EQ(Text(used), "");
  doc.UndoStack().Undo();
  EXPECT_EQ(Text(fresh), "");
  doc.UndoStack().Redo();
  EXPECT_EQ(Text(fresh), "Ja");
  // French has no source: nothing changes and no event is kept.
  const int events = doc.UndoStack().Count();
  // The event count is compared because the redone German fill is still on the stack, so CanUndo
  // would not tell whether another event was added.
  EXPECT_EQ(doc.TranslateDuplicates(1, TRowStatuses()), 0);
  EXPECT_EQ(doc.UndoStack().Count(), events);
}

TEST_F(TranslationCommandsTest, NoSourceLeavesNoUndoEvent) {
  AddRow(u"a", u"Same");
  AddRow(u"b", u"Same");
  EXPECT_EQ(doc.TranslateDuplicates(-1, TRowStatuses()), 0);
  EXPECT_FALSE(doc.UndoStack().CanUndo());
}

// Both rows already have a translation, and they differ. Neither may replace the other, and a
// command that fills nothing must not mark the project as modified.
TEST_F(TranslationCommandsTest, NoRowToFillLeavesTheProjectAsItWas) {
  TRow* first = AddRow(u"a", u"Same");
  TRow* second = AddRow(u"b", u"Same");
  SetTranslation(first, 0, u"Gleich", tsTranslated);
  SetTranslation(second, 0, u"Dasselbe", tsReady);
  // Building the rows may have marked the project as modified, so the flag is cleared to make the
  // later check meaningful.
  doc.SetModified(false);
  for (TRowStatuses statuses : {TRowStatuses(), TRowStatuses{rsNew}}) {
    EXPECT_EQ(doc.TranslateDuplicates(-1, statuses), 0);
    EXPECT_EQ(Text(second), "Dasselbe");
    EXPECT_EQ(Status(second), tsReady);
    EXPECT_FALSE(doc.UndoStack().CanUndo());
    EXPECT_FALSE(doc.IsModified());
  }
}

TEST_F(TranslationCommandsTest, ScanTranslatesNewDuplicatesWhenTheOptionIsOn) {
  TRow* old = AddRow(u"old", u"Print");
  SetTranslation(old, 0, u"Drucken", tsTranslated);
  // These are the strings that the next scans find: the known one and a second one with the same
  // native text.
  target->Strings = {{u"old", u"Print"}, {u"new", u"Print"}};
  // The scan with the option off comes first and must leave the new row empty. The second scan
  // then has to fill a row that is already in the project.
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    doc.TranslationSettings().AutoTranslateDuplicates = on;
    doc.Scan();
    // Looked up again by its context after each scan, so no row pointer is carried from one scan
    // to the next.
    TRow* added = nullptr;
    for (int i = 0; i < target->GetRowCount(); ++i)
      if (target->GetRow(i)->GetLocalContext() == u"new") added = target->GetRow(i);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Text(added), on ? "Drucken" : "");
  }
}

TEST_F(TranslationCommandsTest, SameNativeFillsEmptyRowsOnceWithUndo) {
  doc.SetCurrentLanguageIndex(0);
  TRow* edited = AddRow(u"a", u"Help");
  TRow* empty = AddRow(u"b", u"Help");
  TRow* filled = AddRow(u"c", u"Help");
  TRow* disabled = AddRow(u"d", u"Help");
  disabled->SetEnabled(false);
  SetTranslation(filled, 0, u"Hilfe!", tsTranslated);
  SetTranslation(edited, 0, u"Hilfe", tsTranslated);
  // The edited translation is the source. It spreads only to rows with the same native text that
  // are enabled and still empty, so "Hilfe!" survives and the disabled row is skipped.
  doc.TranslateSameNative(*edited->GetTranslation(0));
  EXPECT_EQ(Text(empty), "Hilfe");
  EXPECT_EQ(Status(empty), tsAutoTranslated);
  EXPECT_EQ(Text(filled), "Hilfe!");
  EXPECT_EQ(Text(disabled), "");
  EXPECT_EQ(doc.UndoStack().GetUndoEvent()->GetCaption(), u"Auto Translate \"Help\" to \"Hilfe\"");
  doc.UndoStack().Undo();
  EXPECT_EQ(Text(empty), "");
  // Nothing happens inside a batch update.
  doc.BeginUpdate(false);
  // The undo above emptied a row that could be filled again, so a result of 0 here is due to the
  // open batch update alone.
  EXPECT_EQ(doc.TranslateSameNative(u"Help", u"Hilfe"), 0);
  doc.EndUpdate();
}

// ---------------------------------------------------------------------------
// Pseudo translation

TEST_F(TranslationCommandsTest, PseudoFillThenRemovalLeavesTheFileByteIdentical) {
  TRow* row = AddRow(u"a", u"Settings");
  TRow* translated = AddRow(u"b", u"Done");
  SetTranslation(translated, 0, u"Fertig", tsTranslated);
  doc.SetCurrentLanguageIndex(0);
  // Taken before the fill and compared at the end, with the save date removed by SavedProject.
  const std::string before = SavedProject("before.gpr");

  TScriptedTestSettingsDialog dialog;
  dialog.Answer = TGsTest(ttPseudo);
  // The program keeps a pointer to this local dialog, so it has to be unregistered before the test
  // ends.
  RegisterTestSettingsDialog(&dialog);
  doc.FillPseudoTranslation();
  RegisterTestSettingsDialog(nullptr);
  EXPECT_EQ(dialog.Shown, 1);
  EXPECT_EQ(dialog.LastShown.Type, ttPseudo);
  EXPECT_TRUE(doc.GetLanguage(0)->Pseudo);
  EXPECT_EQ(doc.GetLanguage(0)->Test.Type, ttPseudo);
  // Only a text that is neither empty nor the native is required; the exact pseudo form is not
  // fixed here.
  EXPECT_FALSE(Text(row).empty());
  EXPECT_NE(Text(row), "Settings");
  // The fill marks what it made as test text, which sets it apart from real translations such as
  // "Fertig".
  EXPECT_TRUE(row->GetTranslation(0)->IsTest());
  EXPECT_EQ(Text(translated), "Fertig");
  EXPECT_EQ(task.GetTitle(), u"Fill Pseudo Translation");

  // Settings that are set: applied at once, no dialog.
  doc.FillPseudoTranslation();
  EXPECT_EQ(dialog.Shown, 1);

  doc.RemovePseudoTranslation();
  EXPECT_EQ(task.GetTitle(), u"Remove Pseudo Translation");
  // For the files to match, removal has to take back the filled text and anything saved about the
  // fill, and leave "Fertig" alone.
  EXPECT_EQ(SavedProject("after.gpr"), before);
}

TEST_F(TranslationCommandsTest, PseudoFillCancelledChangesNothing) {
  TRow* row = AddRow(u"a", u"Settings");
  doc.SetCurrentLanguageIndex(0);
  TScriptedTestSettingsDialog dialog;
  // The dialog is shown but refused, so neither the rows nor the language's pseudo settings may
  // change.
  dialog.Accept = false;
  RegisterTestSettingsDialog(&dialog);
  doc.FillPseudoTranslation();
  RegisterTestSettingsDialog(nullptr);
  EXPECT_EQ(Text(row), "");
  EXPECT_FALSE(doc.GetLanguage(0)->Pseudo);
  EXPECT_EQ(doc.GetLanguage(0)->Test.Type, ttNone);
}

// ---------------------------------------------------------------------------
// Merging another project

class MergeTest : public TranslationCommandsTest {
 protected:
  void SetUp() override {
    TranslationCommandsTest::SetUp();
    doc.AddLanguageCode("fr");
    other.AddLanguageCode("de");
    other.AddLanguageCode("fr");
    otherTarget = AddTestTarget(other, u"App");
    // Only German is mapped: the entry pairs the document's own language with the code to look for
    // in the other project. French exists on both sides but takes no part.
    languages.Add(doc.GetLanguage(0), u"de");
  }
  // Adds a row to the other project and sets its German text. An empty text leaves the row
  // untranslated, and the status is then ignored.
  TRow* AddOther(TTarget* into, const WideString& name, const WideString& native, const WideString& text,
                 TTranslationStatus status) {
    // The row is added in the scan state, as the fixture's AddRow does for doc, and the state goes
    // back to idle before the translation is set.
    other.SetState(dsScan);
    TRow* row = into->AddStringLink(name, native)->GetRow();
    other.SetState(dsIdle);
    if (!text.empty()) SetTranslation(row, 0, text, status);
    return row;
  }
  // One line per translation: local context, language, value, status.
  static std::string Dump(const TDocument& document) {
    // Statuses are written as numbers, so inserting or reordering values of the status enum
    // changes the dump and with it the golden files.
    std::string out;
    ForEachRow(document, [&](TRow& row) {
      for (int i = 0; i < row.GetTranslationCount(); ++i)
        out += WideToUtf8(row.GetLocalContext()) + " " + WideToUtf8(document.GetLanguageCode(i)) + " \"" +
               Text(&row, i) + "\" " + std::to_string(int(Status(&row, i))) + "\n";
    });
    return out;
  }

  TDocument other;
  TDocTestTarget* otherTarget = nullptr;
  TImportOptions import;
  TImportLanguages languages;
};

TEST_F(MergeTest, EachOverwriteModeGivesItsGoldenProject) {
  // An empty string means that this side has no translation. The rows cover a missing text on
  // either side, equal statuses, different statuses in both directions, and a text equal to its
  // native.
  struct Row {
    const char16_t *name, *mine;
    TTranslationStatus mineStatus;
    const char16_t* theirs;
    TTranslationStatus theirStatus;
  } rows[] = {
      {u"Open", u"", tsNotReady, u"Öffnen", tsQAed},
      {u"Save", u"Speichern", tsTranslated, u"Sichern", tsReady},
      {u"Close", u"Schliessen", tsReady, u"Zumachen", tsTranslated},
      {u"Exit", u"Beenden", tsTranslated, u"Verlassen", tsTranslated},
      {u"Same", u"", tsNotReady, u"Same", tsReady},  // equal to its native
      {u"Gone", u"Alt", tsAutoTranslated, u"", tsNotReady},
  };
  for (TImportOverwrite mode : {ioNever, ioAtLeastEqualStatus, ioGreaterStatus, ioAlways}) {
    const std::string name = WideToUtf8(ImportOverwriteName(mode));
    SCOPED_TRACE(int(mode));
    // Both projects are built anew for each mode, because an import changes the one it writes to.
    TDocument mine;
    mine.AddLanguageCode("de");
    mine.AddLanguageCode("fr");
    TDocTestTarget* mineTarget = AddTestTarget(mine, u"App");
    TDocument theirs;
    theirs.AddLanguageCode("de");
    theirs.AddLanguageCode("fr");
    TDocTestTarget* theirTarget = AddTestTarget(theirs, u"App");
    for (const Row& r : rows) {
      mine.SetState(dsScan);
      TRow* m = mineTarget->AddStringLink(r.name, r.name)->GetRow();
      mine.SetState(dsIdle);
      if (*r.mine) SetTranslation(m, 0, r.mine, r.mineStatus);
      theirs.SetState(dsScan);
      TRow* t = theirTarget->AddStringLink(r.name, r.name)->GetRow();
      theirs.SetState(dsIdle);
      if (*r.theirs) SetTranslation(t, 0, r.theirs, r.theirStatus);
      // Every row of the source has ready French, so French text in the dump would show that the
      // language list was ignored.
      SetTranslation(t, 1, u"Ouvrir", tsReady);  // French is not imported
    }
    // The fixture's list points to a language of doc; this import writes to mine and so needs a
    // list of its own.
    TImportLanguages only;
    only.Add(mine.GetLanguage(0), u"de");
    TImportOptions options;
    options.Overwrite = mode;
    mine.ImportFromDocument(theirs, options, only);

    const std::string dump = Dump(mine);
    // Indexed by the number of the mode, so the names must stay in the order of the enum's values.
    const char* file[] = {"ioNever", "ioAtLeastEqualStatus", "ioGreaterStatus", "ioAlways"};
    const std::string golden =
        ReadFile(std::string(GS_FIXTURES_DIR) + "/translation_commands/merge_" + file[mode] + ".expected.txt");
    ASSERT_FALSE(golden.empty()) << name;
    EXPECT_EQ(dump, golden) << "mode " << name << ", actual:\n" << dump;
  }
  EXPECT_EQ(task.GetTitle(), u"Importing data");
}

TEST_F(MergeTest, ValuesMatchWhatTheContextPassDidNotReach) {
  TRow* byContext = AddRow(u"ok", u"OK");
  TRow* byValue = AddRow(u"cancel", u"Cancel");
  AddOther(otherTarget, u"ok", u"OK", u"Gut", tsReady);
  auto elsewhere = std::make_unique<TDocTestTarget>();
  elsewhere->SetName(u"Elsewhere");
  // Taken before ownership passes to other in the next line, since the row below still has to be
  // added to this target.
  TTarget* second = elsewhere.get();
  second->SetParent(&other, std::move(elsewhere));
  // Same native text as byValue, but under another target and another name, so a match by context
  // cannot find it.
  AddOther(second, u"c", u"Cancel", u"Abbrechen", tsTranslated);

  import.Method = imContext;
  doc.ImportFromDocument(other, import, languages);
  EXPECT_EQ(Text(byContext), "Gut");
  // The context method alone must leave this row empty; the second import adds the pass by value
  // and brings the text with its status.
  EXPECT_EQ(Text(byValue), "");

  import.Method = imContextFirstThenValue;
  doc.ImportFromDocument(other, import, languages);
  EXPECT_EQ(Text(byValue), "Abbrechen");
  EXPECT_EQ(Status(byValue), tsTranslated);
}

// The other project's rows are looked up by context with its names'
// comparison, which ignores case: "Zeta" and "Mid" order before "alpha" by
// code unit, and every row must still be matched.
TEST_F(MergeTest, ContextPassMatchesEveryRowWhateverTheCaseOfItsName) {
  // By code unit, M (0x4D) and Z (0x5A) come before a (0x61) and b (0x62), which gives Mid, Zeta,
  // alpha, beta. Ignoring case the order is alpha, beta, Mid, Zeta. A search that assumes one
  // order in a list sorted by the other would miss rows.
  const std::vector<const char16_t*> names = {u"Zeta", u"alpha", u"Mid", u"beta"};
  std::vector<TRow*> mine;
  for (const char16_t* n : names) mine.push_back(AddRow(n, n));
  // Added in reverse, so rows at the same index do not belong together and matching by position
  // would fail.
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    AddOther(otherTarget, *it, *it, WideString(u"de ") + *it, tsTranslated);
  import.Method = imContext;
  doc.ImportFromDocument(other, import, languages);
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(WideToUtf8(names[i]));
    EXPECT_EQ(Text(mine[i]), "de " + WideToUtf8(names[i]));
    EXPECT_EQ(Status(mine[i]), tsTranslated);
  }
  // Matched rows are filled in place; the import may not add rows.
  EXPECT_EQ(target->GetRowCount(), 4);
}

TEST_F(MergeTest, NoToAllKeepsEveryAskedTranslationButFillsEmptyOnes) {
  std::vector<TRow*> mine;
  // All rows share one native text and differ only in name, so each pairs with its own counterpart
  // by context.
  for (const char16_t* name : {u"a", u"b", u"c"}) {
    mine.push_back(AddRow(name, u"Text"));
    SetTranslation(mine.back(), 0, u"alt", tsTranslated);
    AddOther(otherTarget, name, u"Text", u"neu", tsReady);
  }
  TRow* empty = AddRow(u"d", u"Text");
  AddOther(otherTarget, u"d", u"Text", u"neu", tsReady);
  import.Overwrite = ioAlways;
  import.Flags.Include(ifPromptOverwrite);
  // A single answer is scripted for three conflicts: it must be asked for at the first row and
  // then hold for the others.
  TScriptedYesNoAll::Script = {yaNoToAll};
  doc.ImportFromDocument(other, import, languages);
  ASSERT_EQ(TScriptedYesNoAll::Asked.size(), 1u);
  EXPECT_EQ(TScriptedYesNoAll::Asked[0],
            "The current " + WideToUtf8(ProjectLanguageName(doc, 0)) + " translation of\r\n\"Text\" (" +
                WideToUtf8(mine[0]->GetContext()) + ") is\r\n\"alt\"\r\nDo you want to overwrite it with\r\n\"neu\"");
  for (TRow* row : mine) {
    EXPECT_EQ(Text(row), "alt");
    EXPECT_EQ(Status(row), tsTranslated);  // left entirely
  }
  // Filling an empty translation overwrites nothing, so it needs no question and No to All does
  // not cover it.
  EXPECT_EQ(Text(empty), "neu");
  EXPECT_EQ(Status(empty), tsReady);

  // Yes to All: no more questions, everything written.
  TScriptedYesNoAll::Reset();
  TScriptedYesNoAll::Script = {yaYesToAll};
  doc.ImportFromDocument(other, import, languages);
  EXPECT_EQ(TScriptedYesNoAll::Asked.size(), 1u);
  for (TRow* row : mine) EXPECT_EQ(Text(row), "neu");
}

TEST_F(MergeTest, RowSettingsAndCommentsFollowTheOptions) {
  TRow* row = AddRow(u"a", u"Text");
  row->SetComment(u"mine");
  SetTranslation(row, 0, u"alt", tsBestGuess);
  TRow* source = AddOther(otherTarget, u"a", u"Text", u"neu", tsReady);
  source->SetComment(u"theirs");
  source->SetMaxChars(12);
  source->SetEnabled(false);
  source->GetTranslation(0)->SetComment(u"note");
  // The cases share one row and build on each other, so their order matters. The first brings only
  // the text. The second keeps the row comment "mine" because it is not empty, fills the empty
  // translation comment and sets the status from the options. The third replaces both comments,
  // copies the length limit of 12 and the disabled state, and takes the source's status.
  struct Case {
    TImportComment comment;
    bool rowFlags;
    TImportStatus status;
    const char* rowComment;
    const char* translationComment;
    int maxChars;
    bool enabled;
    TTranslationStatus translationStatus;
  } cases[] = {
      {icNo, false, isNo, "mine", "", 0, true, tsBestGuess},
      {icEmpty, false, isSet, "mine", "note", 0, true, tsQAed},
      {icAll, true, isYes, "theirs", "note", 12, false, tsReady},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.comment));
    import.Comment = c.comment;
    import.RowFlags = c.rowFlags ? TImportRowFlags{irDoNotTranslate, irMaxLength} : TImportRowFlags();
    import.Status = c.status;
    import.TranslationStatus = tsQAed;
    import.Overwrite = ioAlways;
    doc.ImportFromDocument(other, import, languages);
    EXPECT_EQ(WideToUtf8(row->GetComment()), c.rowComment);
    EXPECT_EQ(WideToUtf8(row->GetTranslation(0)->GetComment()), c.translationComment);
    EXPECT_EQ(row->GetMaxChars(), c.maxChars);
    EXPECT_EQ(row->IsEnabled(), c.enabled);
    // isNo keeps the status the row had, isSet uses the one given in the options, and isYes copies
    // the source's. The options hold tsQAed in every case, yet only isSet may use it.
    EXPECT_EQ(Status(row), c.translationStatus);
    EXPECT_EQ(Text(row), "neu");
  }
}

}  // namespace
}  // namespace gs::testing
