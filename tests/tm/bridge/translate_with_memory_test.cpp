// The document's translation from the memory through the front end: match
// scores and statuses, the second lookup of a stripped native, the
// overwrite modes, the selection dialog's answers and a failing lookup.
#include <gtest/gtest.h>

#include "project/document/translation_commands.h"
#include "project/document/translation_strings.h"
#include "project/translation_commands_fixture.h"
#include "tm/bridge/tm_front_end.h"

namespace gs::testing {
namespace {

using translation_commands_testing::TranslationCommandsTest;

// ---------------------------------------------------------------------------
// Translating from the memory

TEST_F(TranslationCommandsTest, MatchScoreDecidesStatusAndPercent) {
  // The score is rounded to a whole number, halves to the even one, and a result of 100 counts as
  // auto translated. So 99.5 becomes 100 and tsAutoTranslated, 99.4 becomes 99 and tsBestGuess,
  // and 98.5 becomes 98.
  struct Case {
    const char* native;
    double percent;
    int stored;
    TTranslationStatus status;
  } cases[] = {
      {"Open", 100, 100, tsAutoTranslated},
      {"Save", 95, 95, tsBestGuess},
      {"Close", 99.5, 100, tsAutoTranslated},
      {"Exit", 99.4, 99, tsBestGuess},
      {"Quit", 98.5, 98, tsBestGuess},  // half to even
  };
  std::vector<TRow*> rows;
  for (const Case& c : cases) {
    rows.push_back(AddRow(Utf8ToWide(c.native), Utf8ToWide(c.native)));
    AddMatch(c.native, (std::string(c.native) + "-de").c_str(), c.percent);
  }
  // The argument is the index of a language; -1 runs over all languages of the document.
  doc.TranslateWithMemory(-1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(cases[i].native);
    EXPECT_EQ(Text(rows[i]), std::string(cases[i].native) + "-de");
    EXPECT_EQ(rows[i]->GetTranslation(0)->GetPercent(), cases[i].stored);
    EXPECT_EQ(Status(rows[i]), cases[i].status);
  }
  EXPECT_EQ(task.GetTitle(), u"Translate using translation memory: Test TM");
  EXPECT_TRUE(HasLine("5 translations"));
}

// A native is looked up as it stands first and, if that finds nothing, without its spaces,
// ampersand and closing punctuation. What was stripped is put back around the translation.
TEST_F(TranslationCommandsTest, StrippedNativeIsLookedUpAgainAndDecorationsComeBack) {
  TRow* row = AddRow(u"open", u" &Open... ");
  TRow* none = AddRow(u"none", u"Nothing:");
  AddMatch("Open", "Öffnen", 100);
  doc.TranslateWithMemory(0);
  EXPECT_EQ(Text(row), " &Öffnen... ");
  EXPECT_EQ(Text(none), "");
  // Two lookups for each row, in this order. "Nothing:" fails in both forms and its row stays
  // empty.
  EXPECT_EQ(memory->Lookups, (std::vector<std::string>{" &Open... ", "Open", "Nothing:", "Nothing"}));
}

TEST_F(TranslationCommandsTest, OverwriteModesChooseWhichTranslationsChange) {
  struct Case {
    TTranslationOverwrite mode;
    std::vector<std::string> expected;  // empty, best guess, auto, translated, ready
  } cases[] = {
      {toNever, {"neu", "old", "old", "old", "old"}},
      {toStatus, {"neu", "neu", "old", "old", "old"}},
      {toAlways, {"neu", "neu", "neu", "neu", "old"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    // Each mode gets a fresh document, so no translation from the round before can influence it.
    TDocument local;
    local.AddLanguageCode("de");
    TDocTestTarget* t = AddTestTarget(local, u"App");
    local.SetState(dsScan);
    std::vector<TRow*> rows;
    for (const char* name : {"a", "b", "c", "d", "e"}) rows.push_back(t->AddStringLink(Utf8ToWide(name), u"Text")->GetRow());
    local.SetState(dsIdle);
    // Row 0 is left without a translation; it is filled in each mode, because filling is not
    // overwriting.
    SetTranslation(rows[1], 0, u"old", tsBestGuess);
    SetTranslation(rows[2], 0, u"old", tsAutoTranslated);
    SetTranslation(rows[3], 0, u"old", tsTranslated);
    SetTranslation(rows[4], 0, u"old", tsReady);
    // The memory is shared by the rounds. Without this the same match would pile up, and several
    // matches would bring in the selection dialog.
    memory->Matches.clear();
    AddMatch("Text", "neu", 100);
    memories.OverwriteMode = c.mode;
    // Matters for toStatus only: a best guess is replaced, while auto translated and higher stay.
    // A ready translation is kept even with toAlways.
    memories.OverwriteStatus = tsBestGuess;
    local.TranslateWithMemory(-1);
    std::vector<std::string> got;
    for (TRow* row : rows) got.push_back(Text(row));
    EXPECT_EQ(got, c.expected);
    EXPECT_TRUE(TScriptedYesNoAll::Asked.empty());
  }
}

TEST_F(TranslationCommandsTest, SelectionDialogAnswersAndFirstForAllEndsTheQuestions) {
  std::vector<TRow*> rows;
  for (const char* n : {"One", "Two", "Three", "Four"}) {
    rows.push_back(AddRow(Utf8ToWide(n), Utf8ToWide(n)));
    // Two matches for each native are what makes the dialog appear.
    AddMatch(n, (std::string(n) + " A").c_str(), 100);
    AddMatch(n, (std::string(n) + " B").c_str(), 80);
  }
  // One answer for each dialog: take the second match and remember it, skip the row, then take the
  // first match here and for the rest. "Four" is therefore never shown.
  TScriptedSelectDialog::Script = {{srOk, 1, true}, {srSkip}, {srFirstForAll, 0}};
  doc.TranslateWithMemory(0);
  EXPECT_EQ(TScriptedSelectDialog::ShownNatives, (std::vector<std::string>{"One", "Two", "Three"}));
  // A chosen text is a best guess whatever its score.
  EXPECT_EQ(Text(rows[0]), "One B");
  EXPECT_EQ(rows[0]->GetTranslation(0)->GetPercent(), 0);
  EXPECT_EQ(Status(rows[0]), tsBestGuess);
  EXPECT_EQ(Text(rows[1]), "");
  EXPECT_EQ(Text(rows[2]), "Three A");
  EXPECT_EQ(Status(rows[2]), tsAutoTranslated);
  EXPECT_EQ(Text(rows[3]), "Four A");

  // The remembered answer is given without asking next time.
  double percent = 0;
  WideString text;
  // The remembered answer keeps the match's own score of 80, although the row itself was stored
  // with 0.
  ASSERT_TRUE(memory->FindAnswer(u"One", "en", percent, text, "de"));
  EXPECT_EQ(text, u"One B");
  EXPECT_EQ(percent, 80);
  // Row "One" has to be empty again, otherwise the next run would have nothing to fill in.
  SetTranslation(rows[0], 0, u"", tsNotReady);
  rows[0]->GetTranslation(0)->GetValue()->Clear();
  TScriptedSelectDialog::Reset();
  // With a limit of 1 the first match is taken without a question; a higher limit lets the dialog
  // come up again for "Two".
  memories.MaxTranslationCount = 5;
  doc.TranslateWithMemory(0);
  EXPECT_EQ(Text(rows[0]), "One B");
  EXPECT_EQ(rows[0]->GetTranslation(0)->GetPercent(), 80);
  // Row "Two" asks again; the empty script cancels and ends the run.
  EXPECT_EQ(TScriptedSelectDialog::ShownNatives, (std::vector<std::string>{"Two"}));
}

TEST_F(TranslationCommandsTest, CancelInTheDialogStopsTheRun) {
  TRow* first = AddRow(u"a", u"One");
  TRow* second = AddRow(u"b", u"Two");
  for (const char* n : {"One", "Two"}) {
    AddMatch(n, "x", 100);
    AddMatch(n, "y", 90);
  }
  // The second language shows that a cancel ends the whole run and not just the current language.
  doc.AddLanguageCode("fr");
  TScriptedSelectDialog::Script = {{srCancel}};
  doc.TranslateWithMemory(-1);
  EXPECT_EQ(TScriptedSelectDialog::ShownNatives.size(), 1u);
  EXPECT_EQ(Text(first), "");
  EXPECT_EQ(Text(second), "");
  EXPECT_FALSE(HasLine("Translate fr:"));
}

TEST_F(TranslationCommandsTest, PromptedOverwriteFollowsTheAnswers) {
  std::vector<TRow*> rows;
  for (const char* n : {"a", "b", "c", "d"}) {
    rows.push_back(AddRow(Utf8ToWide(n), u"Text"));
    SetTranslation(rows.back(), 0, u"old", tsBestGuess);
  }
  AddMatch("Text", "neu", 100);
  memories.OverwriteMode = toPrompt;
  memories.OverwriteLog = true;
  // No keeps the first row, Yes to All covers the second and those after it. Four rows thus lead
  // to two questions.
  TScriptedYesNoAll::Script = {yaNo, yaYesToAll};
  doc.TranslateWithMemory(0);
  ASSERT_EQ(TScriptedYesNoAll::Asked.size(), 2u);
  EXPECT_EQ(TScriptedYesNoAll::Asked[0],
            "Do you want to overwrite \"old\" (\"" + WideToUtf8(rows[0]->GetContext()) + "\") with \"neu\"");
  std::vector<std::string> got;
  for (TRow* row : rows) got.push_back(Text(row));
  EXPECT_EQ(got, (std::vector<std::string>{"old", "neu", "neu", "neu"}));
  EXPECT_TRUE(HasLine("\"old\" overwritten by \"neu\""));

  // No to All keeps the rest, but empty translations are still filled.
  for (TRow* row : rows) SetTranslation(row, 0, u"old", tsBestGuess);
  TRow* empty = AddRow(u"e", u"Text");
  // Empties the list of questions from the first run, so the count below belongs to this run
  // alone.
  TScriptedYesNoAll::Reset();
  TScriptedYesNoAll::Script = {yaNoToAll};
  doc.TranslateWithMemory(0);
  // The first row's answer settles the other three, and the empty row needs no question at all.
  EXPECT_EQ(TScriptedYesNoAll::Asked.size(), 1u);
  got.clear();
  for (TRow* row : rows) got.push_back(Text(row));
  EXPECT_EQ(got, (std::vector<std::string>{"old", "old", "old", "old"}));
  EXPECT_EQ(Text(empty), "neu");
}

// Puts the log into one text, so that a part of a line can be searched for and a failed check can
// print the whole log.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The engine's failure is an error of the run: its task counts and logs it
// (a console run then fails), and the run stops.
TEST_F(TranslationCommandsTest, FailingLookupIsAnErrorOfTheRunAndStopsIt) {
  AddRow(u"a", u"One");
  AddRow(u"b", u"Two");
  memory->FailLookup = true;
  doc.TranslateWithMemory(0);
  // The second row is not even looked up once the first lookup has failed.
  EXPECT_EQ(memory->Lookups.size(), 1u);
  EXPECT_EQ(task.GetErrors(), 1);
  EXPECT_NE(Joined(LogLines()).find("engine broke"), std::string::npos) << Joined(LogLines());
  EXPECT_TRUE(ui.shown.empty());
  // The failure must still close the run: a task left running or a document left updating would
  // block later work.
  EXPECT_FALSE(task.IsRunning());
  EXPECT_FALSE(doc.IsUpdating());

  // A memory that is not open is the same failure with its own message.
  memory->FailLookup = false;
  memory->Opened = false;
  // With the old log gone, the message found below can only come from the second run.
  task.ClearLog();
  doc.TranslateWithMemory(0);
  EXPECT_EQ(task.GetErrors(), 1);
  EXPECT_NE(Joined(LogLines()).find("This translation memory is currently not available"), std::string::npos) << Joined(LogLines());
}

// The editor's run over its selection: only the rows it hands over, in the
// language it names, one progress and one batch around them.
TEST_F(TranslationCommandsTest, MemoryRunOverChosenRowsTranslatesThoseRowsInTheBatchLanguage) {
  doc.AddLanguageCode("fr");
  TRow* open = AddRow(u"open", u"Open");
  TRow* save = AddRow(u"save", u"Save");
  TRow* left = AddRow(u"close", u"Close");
  TRow* none = AddRow(u"none", u"Nothing");
  AddMatch("Open", "Ouvrir", 100, "fr");
  AddMatch("Save", "Enregistrer", 90, "fr");
  AddMatch("Close", "Fermer", 100, "fr");
  AddMatch("Open", "Öffnen", 100, "de");
  // Unlike TranslateWithMemory, which reports a closed memory as an error, BeginMemoryTranslation
  // opens it.
  memory->Opened = false;

  // Announces three rows, which become the progress maximum, and language index 1, which is fr
  // here.
  doc.BeginMemoryTranslation(3, 1);
  EXPECT_TRUE(memory->Opened);
  EXPECT_TRUE(doc.IsUpdating());
  EXPECT_TRUE(doc.InMemoryTranslation());
  EXPECT_EQ(task.GetTitle(), u"Translate using translation memory: Test TM");
  EXPECT_EQ(task.GetMax(), 3);
  for (TRow* row : {open, save, none}) doc.TranslateRowWithMemory(*row, true);
  // The row without a match moves the progress on as well.
  EXPECT_EQ(task.GetPosition(), 3);
  // Returns the number of rows that got a translation, 2 of the 3 handed over, and closes both the
  // batch and the progress.
  EXPECT_EQ(doc.EndMemoryTranslation(), 2);

  EXPECT_FALSE(doc.IsUpdating());
  EXPECT_FALSE(doc.InMemoryTranslation());
  EXPECT_FALSE(task.IsRunning());
  EXPECT_TRUE(HasLine("2 translations")) << Joined(LogLines());
  EXPECT_EQ(Text(open, 1), "Ouvrir");
  EXPECT_EQ(Status(open, 1), tsAutoTranslated);
  EXPECT_EQ(Text(save, 1), "Enregistrer");
  EXPECT_EQ(Status(save, 1), tsBestGuess);
  EXPECT_EQ(Text(left, 1), "");
  EXPECT_EQ(Text(none, 1), "");
  EXPECT_EQ(Text(open, 0), "");
  // "Nothing" has no decoration to strip, so it is looked up just once. "Close" was never handed
  // over and does not appear.
  EXPECT_EQ(memory->Lookups, (std::vector<std::string>{"Open", "Save", "Nothing"}));
  // Without a run nothing is looked up, and an end has nothing to end.
  doc.TranslateRowWithMemory(*left, false);
  EXPECT_EQ(Text(left, 1), "");
  // Ending without an open run is harmless and returns 0.
  EXPECT_EQ(doc.EndMemoryTranslation(), 0);
}

TEST_F(TranslationCommandsTest, MemoryRunOverChosenRowsFollowsTheRulesAndStopsOnAFailure) {
  TRow* done = AddRow(u"done", u"Open");
  TRow* one = AddRow(u"a", u"One");
  TRow* two = AddRow(u"b", u"Two");
  SetTranslation(done, 0, u"Auf", tsTranslated);
  AddMatch("Open", "Öffnen", 100);
  memories.OverwriteMode = toNever;
  doc.BeginMemoryTranslation(3, 0);
  // With toNever a row that already has a translation is passed over before the memory is asked,
  // hence no lookup.
  doc.TranslateRowWithMemory(*done, false);
  EXPECT_EQ(Text(done), "Auf");
  EXPECT_TRUE(memory->Lookups.empty());
  memory->FailLookup = true;
  doc.TranslateRowWithMemory(*one, false);
  // After the failure on the row before, the run ignores further rows: still one lookup and one
  // error.
  doc.TranslateRowWithMemory(*two, false);
  EXPECT_EQ(memory->Lookups.size(), 1u);
  EXPECT_EQ(task.GetErrors(), 1);
  EXPECT_NE(Joined(LogLines()).find("engine broke"), std::string::npos) << Joined(LogLines());
  // A second begin ends the open run first: one batch at a time.
  memory->FailLookup = false;
  memory->Lookups.clear();
  AddMatch("Two", "Zwei", 100);
  // The failed run was never ended by the test, so this call has to close it before it opens its
  // own.
  doc.BeginMemoryTranslation(1, 0);
  doc.TranslateRowWithMemory(*two, true);
  // Counts only the new run's row, and the single end leaves no update open.
  EXPECT_EQ(doc.EndMemoryTranslation(), 1);
  EXPECT_FALSE(doc.IsUpdating());
  EXPECT_EQ(Text(two), "Zwei");
}

TEST_F(TranslationCommandsTest, WithoutASelectionDialogRowsWithSeveralMatchesAreSkipped) {
  // An empty factory stands for a program without this dialog until the object leaves the scope.
  TScopedDialog<ISelectTranslationDialog> none{TDialogFactory<ISelectTranslationDialog>()};
  TRow* several = AddRow(u"a", u"One");
  TRow* single = AddRow(u"b", u"Two");
  AddMatch("One", "x", 100);
  AddMatch("One", "y", 90);
  AddMatch("Two", "z", 100);
  doc.TranslateWithMemory(0);
  EXPECT_EQ(Text(several), "");
  EXPECT_EQ(Text(single), "z");
  // A limit of 1 leaves a single candidate, so no choice is needed and the first match goes in.
  memories.MaxTranslationCount = 1;
  doc.TranslateWithMemory(0);
  EXPECT_EQ(Text(several), "x");
}

}  // namespace
}  // namespace gs::testing

namespace gs::testing {
namespace {

using translation_commands_testing::TranslationCommandsTest;

// The save's pairs share the engine's commits, as an import's do; what a
// memory run wrote stays out until a person changes it.
TEST_F(TranslationCommandsTest, SaveToMemoryRunsInOneBatchAndLeavesTheMemorysResultsOut) {
  // Set so low that status does not keep a row out. The row "Open" is saved further down with its
  // status unchanged, so it is the origin of a text that decides.
  memories.SaveStatus = tsNotReady;
  TRow* typed = AddRow(u"a", u"Hello");
  TRow* found = AddRow(u"b", u"Open");
  TRow* guessed = AddRow(u"c", u"Close");
  SetTranslation(typed, 0, u"Hallo", tsTranslated);
  AddMatch("Open", "Öffnen", 100);
  AddMatch("Close", "Schließen", 90);
  doc.TranslateWithMemory(0);
  ASSERT_EQ(Status(found), tsAutoTranslated);
  ASSERT_EQ(Status(guessed), tsBestGuess);
  doc.SetFileName(Path("demo.gpr"));
  doc.SaveToMemoryTask();
  // Of three translated rows only the typed one is saved; the two filled by the memory run are
  // left out.
  ASSERT_EQ(memory->Adds.size(), 1u);
  EXPECT_EQ(memory->Adds[0].Text, "Hallo");
  // One batch encloses all additions, and the document is ended once.
  EXPECT_EQ(memory->Batches, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(memory->EndDocuments, 1);

  // A person's edit makes the text theirs.
  SetTranslation(found, 0, u"Öffnen!", tsAutoTranslated);
  memory->Adds.clear();
  doc.SaveToMemoryTask();
  // The typed row is saved again and the edited one joins it. "Close" still holds the memory's own
  // text and stays out.
  ASSERT_EQ(memory->Adds.size(), 2u);
  EXPECT_EQ(memory->Adds[1].Text, "Öffnen!");
}

}  // namespace
}  // namespace gs::testing
