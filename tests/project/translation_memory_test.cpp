/*
 * Checks how a translation memory and the list that owns it filter, look up, remember, open and
 * store their data. The public calls run through the base class into a test double, whose recorded
 * adds, batches and document ends show what got past the base class. The fixture puts one open
 * memory at index 0 of the list, and limits such as the import length or the match count are set
 * on the list but take effect in the memory. Messages meant for the user land in a scripted user
 * interface, so failed opens can be checked by their exact text.
 */
#include "project/options/translation_memory.h"

#include <gtest/gtest.h>

#include "foundation/xml_document.h"
#include "platform/ui_services.h"
#include "translation_memory_test_support.h"

namespace gs::testing {
namespace {

// The list takes ownership of the double through the unique_ptr, and the raw pointer is only
// borrowed for reaching the double's switches and records. It stays usable as long as the list
// keeps that memory.
class TranslationMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui);
    memory = &static_cast<TTestMemory&>(memories.Add(std::make_unique<TTestMemory>()));
  }
  // The registered interface is a member of the fixture, so it is withdrawn here before the
  // fixture is destroyed; otherwise a pointer to a dead object would stay registered for later
  // tests.
  void TearDown() override { SetUserInterface(nullptr); }

  TScriptedUserInterface ui;
  TTranslationMemories memories;
  TTestMemory* memory = nullptr;
};

TEST_F(TranslationMemoryTest, AddTranslationPassesOverEmptyLongAndEqualPairs) {
  // The limit is inclusive and applies to both sides: "Hello" and "Hallo" with 5 characters pass,
  // while "Halloo" or "Hellos" with 6 is passed over.
  memories.MaxImportLength = 5;
  struct Case {
    const char16_t *native, *translation;
    bool added;
  } cases[] = {
      {u"Hello", u"Hallo", true},  {u"Hello", u"Halloo", false}, {u"Hellos", u"Hallo", false},
      {u"", u"Hallo", false},      {u"Hello", u"", false},       {u"Hello", u"HELLO", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.translation));
    memory->Adds.clear();
    // A skipped pair still returns true, because passing over is not a failure. Only the size of
    // Adds tells whether the pair reached the engine.
    EXPECT_TRUE(memory->AddTranslation(c.native, "en", tsReady, "de", c.translation));
    EXPECT_EQ(memory->Adds.size(), c.added ? 1u : 0u);
  }
  // "Hello" and "HELLO" count as equal although their case differs. With the filter off, the same
  // pair that was dropped above is stored.
  memories.DiscardEquals = false;
  memory->Adds.clear();
  EXPECT_TRUE(memory->AddTranslation(u"Hello", "en", tsReady, "de", u"HELLO"));
  EXPECT_EQ(memory->Adds.size(), 1u);
  memory->Refuse = true;
  // With a handler installed, a refusal is reported to it and the call returns false. Once the
  // handler is removed, the same refusal arrives as a TmException.
  memory->SetErrorHandler([](const WideString&) {});
  EXPECT_FALSE(memory->AddTranslation(u"Hello", "en", tsReady, "de", u"Hallo"));
  memory->SetErrorHandler({});
  EXPECT_THROW(memory->AddTranslation(u"Hello", "en", tsReady, "de", u"Hallo"), TmException);
}

TEST_F(TranslationMemoryTest, StatusesMapToEntryStatuses) {
  // The table is indexed by the numeric value of the status, so its order and length must follow
  // the enum and the loop bound. The first three statuses share tmsInvalid.
  const TTmStatus expected[] = {tmsInvalid, tmsInvalid, tmsInvalid, tmsTranslated, tmsQA, tmsReady};
  for (int s = 0; s <= 5; ++s) EXPECT_EQ(TmStatusOf(static_cast<TTranslationStatus>(s)), expected[s]) << s;
}

TEST_F(TranslationMemoryTest, LookupCollectsAtMostTheMaximumAndNeedsAnOpenMemory) {
  // The scores fall from 90 to 87 for M0 to M3. With a maximum of 3 the list ends at M2, which is
  // why index 2 must hold 88.
  for (int i = 0; i < 4; ++i) memory->Matches.push_back({u"Open", u"M" + Utf8ToWide(std::to_string(i)), 90.0 - i});
  TTmTranslationList results;
  // Seeds an entry that the lookup has to clear. If results were appended instead, index 0 would
  // still be "stale" and not M0.
  results.Add({u"stale", u"stale", 1});
  memories.MaxTranslationCount = 3;
  EXPECT_EQ(memory->Lookup(u"Open", "en", results, "de"), 3);
  EXPECT_EQ(results.Get(0).Text, u"M0");
  EXPECT_EQ(results.Get(2).Percent, 88.0);
  memories.MaxTranslationCount = 1;
  EXPECT_EQ(memory->Lookup(u"Open", "en", results, "de"), 1);
  EXPECT_EQ(memory->Lookup(u"Close", "en", results, "de"), 0);

  memory->Opened = false;
  try {
    memory->Lookup(u"Open", "en", results, "de");
    // FAIL returns from the test instead of throwing, so the catch below can't swallow it.
    FAIL() << "a closed memory must refuse";
  } catch (const TmException& e) {
    EXPECT_EQ(e.Message(), u"This translation memory is currently not available");
  }
}

TEST_F(TranslationMemoryTest, RememberedAnswersIgnoreCaseAndKeepTheFirst) {
  memory->RememberAnswer(u"Open", u"Öffnen", 80, "en", "de");
  memory->RememberAnswer(u"OPEN", u"Aufmachen", 70, "EN", "DE");  // same key: dropped
  memory->RememberAnswer(u"Open", u"Ouvrir", 60, "en", "fr");
  memory->RememberAnswer(u"Close", u"Schließen", 50, "en", "de");
  // Four answers went in and three remain: the second differs from the first only in case, while
  // the French one has its own key because the target language is part of it.
  EXPECT_EQ(memory->Answers().Count(), 3);
  struct Case {
    const char16_t* native;
    const char* to;
    const char16_t* text;  // nullptr: not found
    double percent;
  } cases[] = {
      {u"open", "de", u"Öffnen", 80}, {u"Open", "fr", u"Ouvrir", 60}, {u"close", "DE", u"Schließen", 50},
      {u"Open", "ja", nullptr, 0},    {u"Exit", "de", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.native) + ">" + c.to);
    WideString text;
    // Starts at a value no case expects, so a hit passes only if FindAnswer really writes the
    // score.
    double percent = -1;
    EXPECT_EQ(memory->FindAnswer(c.native, "en", percent, text, c.to), c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(text, c.text);
      EXPECT_EQ(percent, c.percent);
    }
  }
}

TEST_F(TranslationMemoryTest, DocumentsAreNamedAfterTheFileAlone) {
  // Both slash and backslash count as separators on whichever platform the test runs, and a bare
  // file name comes through unchanged.
  for (const char* path : {"/projects/demo.gpr", "C:\\work\\demo.gpr", "demo.gpr"}) {
    memory->BeginDocument(path, "en");
    EXPECT_EQ(memory->GetCurrentDocument(), u"demo.gpr") << path;
    memory->EndDocument();
    EXPECT_FALSE(memory->HasDocument());
  }
  EXPECT_EQ(memory->EndDocuments, 3);
  // No document is open any more, so this call must not reach the engine and the count stays at 3.
  memory->EndDocument();
  EXPECT_EQ(memory->EndDocuments, 3);
}

// Batches nest: the engine sees one batch, ended by the outermost end; an
// end without a begin does nothing.
TEST_F(TranslationMemoryTest, BatchesNestAndTheEngineSeesTheOutermost) {
  // An end before the first begin must not push the nesting depth below zero, or the begins that
  // follow would be counted wrongly.
  memory->EndBatch();
  memory->BeginBatch();
  memory->BeginBatch();
  memory->EndBatch();
  EXPECT_TRUE(memory->InBatch());
  EXPECT_EQ(memory->Batches, (std::vector<std::string>{"begin"}));
  memory->EndBatch();
  // The batch was closed by the end before this one, so the record must not gain a second "end".
  memory->EndBatch();
  EXPECT_FALSE(memory->InBatch());
  EXPECT_EQ(memory->Batches, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(TranslationMemoryTest, ListIndexesAndDefaults) {
  EXPECT_EQ(memory->GetIndex(), 0);
  EXPECT_EQ(memory->GetOwner(), &memories);
  EXPECT_EQ(memory->Name, u"Embedded");
  // The list holds a single memory, so index 1 is out of range and the default still reads as 0.
  memories.SetDefaultIndex(1);
  EXPECT_EQ(memories.GetDefaultIndex(), 0);
  // An index past the end leaves no current memory. Current then gives null, and asking whether it
  // is open is answered with false instead of a crash.
  memories.SetCurrentIndex(3);
  EXPECT_EQ(memories.Current(), nullptr);
  EXPECT_FALSE(memories.IsCurrentOpen());
  memories.SetCurrentIndex(0);
  EXPECT_TRUE(memories.IsCurrentOpen());
  memories.CloseCurrent();
  EXPECT_FALSE(memory->Opened);
}

TEST_F(TranslationMemoryTest, OpenCurrentReportsFailuresAndFallsBack) {
  auto second = std::make_unique<TTestMemory>();
  second->Name = u"Remote";
  second->Opened = false;
  second->FailOpen = true;
  // Taken before the move below, which leaves the unique_ptr empty.
  TTestMemory* remote = second.get();
  memories.Add(std::move(second));
  memory->Name = u"Local";
  memory->Opened = false;

  memories.SetCurrentIndex(1);
  // The first argument decides about falling back. With false the failure is shown once and the
  // failing memory at index 1 stays current.
  memories.OpenCurrent(false, false);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].message, u"The following error has occurred while attepting to connect to Remote:\rno server");
  EXPECT_EQ(memories.GetCurrentIndex(), 1);

  ui.shown.clear();
  // With fallback, the failure and the name of the memory used instead are joined in one message,
  // and the current index moves to 0.
  memories.OpenCurrent(true, false);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].message,
            u"The following error has occurred while attepting to connect to Remote:\rno server\rDefaulting to Local");
  EXPECT_EQ(memories.GetCurrentIndex(), 0);
  EXPECT_TRUE(memory->Opened);

  // The console shows nothing; the fallback's own failure reaches it.
  memories.ShowMessages = false;
  ui.shown.clear();
  memory->Opened = false;
  memory->FailOpen = true;
  memories.SetCurrentIndex(1);
  // With messages off and no fallback, the failed open neither shows anything nor throws. The next
  // call also tries the fallback, whose failure does throw.
  memories.OpenCurrent(false, false);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_THROW(memories.OpenCurrent(true, false), TmException);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_FALSE(remote->Opened);
}

TEST_F(TranslationMemoryTest, SettingsRoundTripAndDefaultsAreNotWritten) {
  TGsXmlEntities entities;
  {
    TGsXmlAttributes a;
    memories.WriteSettings(a);
    EXPECT_EQ(a.Count(), 0) << WideToUtf8(a.GetText(entities));
  }
  // Each setting gets a value that must show up in the written text. Two memories are added
  // because a default index of 1 needs a second entry to be valid.
  TTranslationMemories changed;
  changed.Add(std::make_unique<TTestMemory>());
  changed.Add(std::make_unique<TTestMemory>());
  changed.SaveMode = taPrompt;
  changed.SaveStatus = tsQAed;
  changed.MaxTranslationCount = 1;
  changed.MatchType = fmtCloseToMatch;
  changed.MinimumMatch = 0.75;
  changed.OverwriteMode = toStatus;
  changed.OverwriteStatus = tsBestGuess;
  changed.OverwriteLog = true;
  changed.SetDefaultIndex(1);
  TGsXmlAttributes a;
  changed.WriteSettings(a);
  // Pins the attribute names, their order and the storing of enums by name. A change here affects
  // how already stored settings are read.
  EXPECT_EQ(WideToUtf8(a.GetText(entities)),
            " savemode=\"taPrompt\" savestatus=\"tsQAed\" maxtranslationcount=\"1\" matchtype=\"fmtCloseToMatch\" "
            "match=\"0.75\" overwrite=\"toStatus\" status=\"tsBestGuess\" overwritelog=\"1\" default=\"1\"");

  // Needs two memories as well: with just one, the stored default of 1 would read back as 0.
  TTranslationMemories read;
  read.Add(std::make_unique<TTestMemory>());
  read.Add(std::make_unique<TTestMemory>());
  read.ReadSettings(a);
  EXPECT_EQ(read.SaveMode, taPrompt);
  EXPECT_EQ(read.SaveStatus, tsQAed);
  EXPECT_EQ(read.MaxTranslationCount, 1);
  EXPECT_EQ(read.MatchType, fmtCloseToMatch);
  EXPECT_EQ(read.MinimumMatch, 0.75);
  EXPECT_EQ(read.OverwriteMode, toStatus);
  EXPECT_EQ(read.OverwriteStatus, tsBestGuess);
  EXPECT_TRUE(read.OverwriteLog);
  EXPECT_EQ(read.GetDefaultIndex(), 1);
  // Reading the settings also makes the default memory the current one.
  EXPECT_EQ(read.GetCurrentIndex(), 1);

  // One memory: the default index reads as 0. Unknown names change nothing;
  // the older min_diff wins over matchtype.
  TGsXmlAttributes odd;
  odd.WriteString(u"savemode", u"taSometimes");
  odd.WriteString(u"overwrite", u"toMaybe");
  odd.WriteBoolean(u"min_diff", true);
  odd.WriteString(u"matchtype", u"fmtPercentage");
  odd.WriteInteger(u"default", 1);
  // Both modes are preset so that the checks show the unknown names leaving them as they were, not
  // resetting them.
  memories.SaveMode = taAutomatic;
  memories.OverwriteMode = toAlways;
  memories.ReadSettings(odd);
  EXPECT_EQ(memories.SaveMode, taAutomatic);
  EXPECT_EQ(memories.OverwriteMode, toAlways);
  EXPECT_EQ(memories.MatchType, fmtCloseToMatch);
  EXPECT_EQ(memories.GetDefaultIndex(), 0);
}

}  // namespace
}  // namespace gs::testing
