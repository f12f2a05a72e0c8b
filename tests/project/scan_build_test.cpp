/*
 * Drives scans and builds of a TDocument through fake targets whose strings, output kinds and
 * failures each test sets, then checks rows, log lines, task counters and the build journal. Every
 * test gets a fresh document from the fixture, adds languages and targets, and runs the operation
 * on it. Scan tests read results from row statuses and the log, while build tests compare journal
 * entries in order. Several tests also check that the document is idle again afterwards, including
 * after an exception.
 */
#include "project/document/scan_build.h"

#include <gtest/gtest.h>

#include "document_test_support.h"

namespace gs::testing {
namespace {

class ScanBuildTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // The document is created after the base set-up and released before the base tear-down, so it
    // lives entirely within what the base class prepares. Left to the unique_ptr alone, it would
    // survive until the fixture's destructor, after the base tear-down.
    doc = std::make_unique<TDocument>();
  }
  void TearDown() override {
    doc.reset();
    DocumentTest::TearDown();
  }
  std::unique_ptr<TDocument> doc;
};

TEST_F(ScanBuildTest, StepCounts) {
  EXPECT_EQ(ProcessStepCount(3, 4, pmScan, 0), 15);
  EXPECT_EQ(ProcessStepCount(3, 4, pmBuild, 2), 15);
  // Language index -1 means every language, so the count is the single-language one times the
  // languages: 15 * 4 = 60. The document below has the same 3 targets and 4 languages, so real
  // runs must set the same maxima.
  EXPECT_EQ(ProcessStepCount(3, 4, pmBuild, -1), 60);
  for (const char* code : {"de", "fr", "ja", "sv"}) doc->AddLanguageCode(code);
  for (const char16_t* name : {u"A", u"B", u"C"}) AddTestTarget(*doc, name);
  doc->BuildAll();
  EXPECT_EQ(task.GetMax(), 60);
  doc->Scan();
  EXPECT_EQ(task.GetMax(), 15);
}

TEST_F(ScanBuildTest, AScanLogsEachTargetAndTheSummary) {
  doc->AddLanguageCode("de");
  AddTestTarget(*doc, u"A", {{u"One", u"One"}, {u"Two", u"Two"}});
  AddTestTarget(*doc, u"B", {{u"Three", u"Three"}});
  doc->UndoStack().Push(nullptr);
  doc->Scan();
  EXPECT_EQ(doc->GetState(), dsIdle);
  EXPECT_EQ(doc->TotalRowCount(), 3);
  std::vector<std::string> lines = LogLines();
  std::vector<std::string> expected = {"Scanning target \"A\"", "", "Scanning target \"B\"", "", "New items: 3"};
  auto first = std::find(lines.begin(), lines.end(), expected[0]);
  // Fatal on purpose: if the first line is not found, the distance is 0, and building the vector
  // below would read past the end of lines.
  ASSERT_GE(lines.end() - first, static_cast<long>(expected.size()));
  EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(expected.size())), expected);

  // A second scan without one of the strings marks it unused.
  task.ClearLog();
  // Removes the only string of B, so of the three rows marked new by the first scan, one becomes
  // unused and the two of A stay new.
  static_cast<TDocTestTarget*>(doc->GetTarget(1))->Strings.clear();
  doc->Scan();
  lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Unused items: 1"), lines.end()) << ::testing::PrintToString(lines);
  // The earlier marks stay without the clearing options.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "New items: 2"), lines.end());
}

TEST_F(ScanBuildTest, AChangedNativeGivesOneChangedRowWithItsOldNative) {
  doc->AddLanguageCode("de");
  TDocTestTarget* target = AddTestTarget(*doc, u"A", {{u"One", u"One"}, {u"Two", u"Two"}});
  doc->Scan();
  // New marks outlive a later scan, so they are accepted first. Otherwise the untouched row Two
  // would still count as new in the second summary.
  TRowStatuses accepted;
  accepted.Include(rsNew);
  target->AcceptStatuses(accepted);

  task.ClearLog();
  // Only the second member, the native text, changes. The first stays as it was, so the scan
  // matches the existing row and reports a change instead of a new item.
  target->Strings[0].second = u"One, changed";
  doc->Scan();
  int changed = 0;
  ForEachRow(*doc, [&](TRow& row) {
    if (row.GetStatus() != rsChanged) return;
    ++changed;
    // Inside the lambda a failed assertion leaves only this callback, not the test. The row is
    // counted before it, so the total stays right.
    ASSERT_NE(row.GetOldNative(), nullptr);
    EXPECT_EQ(row.GetOldNative()->GetAsText(), u"One");
  });
  EXPECT_EQ(changed, 1);
  const std::vector<std::string> lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Changed items: 1"), lines.end()) << ::testing::PrintToString(lines);
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "New items: 1"), lines.end());
}

TEST_F(ScanBuildTest, ATargetThatRaisesIsLoggedAndSkipped) {
  doc->AddLanguageCode("de");
  AddTestTarget(*doc, u"A", {{u"One", u"One"}})->Fail = true;
  AddTestTarget(*doc, u"B", {{u"Two", u"Two"}});
  doc->Scan();
  EXPECT_EQ(task.GetErrors(), 1);
  EXPECT_EQ(doc->GetTarget(1)->TotalRowCount(), 1);
  EXPECT_EQ(doc->GetState(), dsIdle);
  std::vector<std::string> lines = LogLines();
  int errorLines = 0;
  // The comparison binds tighter than +=, so each matching line adds 1 and any other adds 0.
  for (const std::string& line : lines) errorLines += line.find("broken target") != std::string::npos;
  EXPECT_EQ(errorLines, 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "New items: 1"), lines.end());

  // Prepare refusing the work.
  task.ClearLog();
  auto* b = static_cast<TDocTestTarget*>(doc->GetTarget(1));
  doc->GetTarget(0)->AsTarget();
  static_cast<TDocTestTarget*>(doc->GetTarget(0))->Fail = false;
  b->PrepareOk = false;
  // A refusal in the prepare step shows only in the log: the call returns normally, whereas a
  // cancel raised by a target reaches the caller as ECancelException.
  doc->ScanTarget(b);
  lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Scanning cancelled"), lines.end());
}

// A target's failure is logged and the next target goes on; a cancel is not a
// failure: it ends the whole run, and the run still ends cleanly.
TEST_F(ScanBuildTest, ACancelInOneTargetEndsTheWholeRun) {
  doc->AddLanguageCode("de");
  AddTestTarget(*doc, u"A", {{u"One", u"One"}})->Cancel = true;
  AddTestTarget(*doc, u"B", {{u"Two", u"Two"}});
  EXPECT_THROW(doc->Scan(), ECancelException);
  EXPECT_EQ(doc->GetTarget(1)->TotalRowCount(), 0);
  EXPECT_EQ(task.GetErrors(), 0);
  EXPECT_FALSE(task.IsRunning());
  EXPECT_EQ(doc->GetState(), dsIdle);
}

// What a cancelled scan had done to the targets before the cancel is taken
// back: the project is as it was, unmodified, its targets in their order.
TEST_F(ScanBuildTest, ACancelledScanLeavesTheTargetsAsTheyWere) {
  doc->AddLanguageCode("de");
  TDocTestTarget* a = AddTestTarget(*doc, u"A", {{u"One", u"One"}});
  AddTestTarget(*doc, u"B", {{u"Two", u"Two"}});
  doc->Scan();
  ASSERT_EQ(doc->TotalRowCount(), 2);
  // Clears the flag after the successful scan, so the later check reflects the cancelled scan
  // alone.
  doc->SetModified(false);

  // A comes first and has gained a string, so it has work to take back when B cancels. Its row
  // count must return to 1, not stay at 2.
  a->Strings.push_back({u"Three", u"Three"});
  static_cast<TDocTestTarget*>(doc->GetTarget(1))->Cancel = true;
  EXPECT_THROW(doc->Scan(), ECancelException);
  ASSERT_EQ(doc->GetTargetCount(), 2);
  EXPECT_EQ(doc->GetTarget(0)->GetName(), u"A");
  EXPECT_EQ(doc->GetTarget(1)->GetName(), u"B");
  EXPECT_EQ(doc->GetTarget(0)->TotalRowCount(), 1);
  EXPECT_EQ(doc->GetTarget(1)->TotalRowCount(), 1);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(doc->GetState(), dsIdle);
  EXPECT_FALSE(task.IsRunning());

  // One target scanned alone and cancelled: the other is the same object.
  TTarget* other = doc->GetTarget(0);
  // Targets are fetched from the document again after the rollback instead of reusing earlier
  // pointers.
  auto* b = static_cast<TDocTestTarget*>(doc->GetTarget(1));
  b->Cancel = true;
  EXPECT_THROW(doc->ScanTarget(b), ECancelException);
  EXPECT_EQ(doc->GetTarget(0), other);
  EXPECT_EQ(doc->GetTarget(1)->GetName(), u"B");
  EXPECT_EQ(doc->GetTarget(1)->TotalRowCount(), 1);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(ScanBuildTest, BuildLoopsOverLanguagesAndOutputItems) {
  for (const char* code : {"de", "fr", "ja"}) doc->AddLanguageCode(code);
  TDocTestTarget* files = AddTestTarget(*doc, u"Files");
  files->Items = {oiLocalizedFile, oiResourceLibrary};
  TDocTestTarget* multi = AddTestTarget(*doc, u"Multi");
  multi->Items = {oiMultilingualFile};
  multi->OnePass = true;
  doc->SetCurrentLanguageIndex(1);

  doc->BuildAll();
  // Each entry holds target name, language index and output kind. Languages form the outer loop,
  // then targets, then their items. The one-pass target appears in the first language only, giving
  // 3 * 2 + 1 = 7 entries.
  EXPECT_EQ(BuildJournal(), (std::vector<std::string>{"Files 0 0", "Files 0 1", "Multi 0 2", "Files 1 0",
                                                      "Files 1 1", "Files 2 0", "Files 2 1"}));
  EXPECT_EQ(doc->GetCurrentLanguageIndex(), 1);
  EXPECT_EQ(doc->GetState(), dsIdle);

  // The journal accumulates over builds, so it is emptied before each one that is compared.
  BuildJournal().clear();
  // An explicit language is used even for a one-pass target, which is therefore written with index
  // 2 instead of 0.
  doc->BuildTarget(multi, 2);
  EXPECT_EQ(BuildJournal(), (std::vector<std::string>{"Multi 2 2"}));

  // A multilingual output that is not written in one pass is rebuilt in
  // every language.
  BuildJournal().clear();
  multi->OnePass = false;
  doc->BuildTarget(multi, -1);
  EXPECT_EQ(BuildJournal(), (std::vector<std::string>{"Multi 0 2", "Multi 1 2", "Multi 2 2"}));

  // Build: all languages when a target builds only a multilingual file.
  BuildJournal().clear();
  doc->Build();
  // Files gives 3 languages * 2 items and Multi, no longer one-pass, gives 3 * 1, so 9 in total
  // although the current language is 1.
  EXPECT_EQ(BuildJournal().size(), 9u);
}

TEST_F(ScanBuildTest, ABuildWithoutLanguagesSkipsTargetsWithoutLog) {
  AddTestTarget(*doc, u"Files");
  AddTestTarget(*doc, u"Multi")->Items = {oiMultilingualFile};
  doc->BuildTarget(nullptr, -1);
  // With no languages the index passed on is -1. The multilingual output is still built once,
  // while the target with per-language output is skipped.
  EXPECT_EQ(BuildJournal(), (std::vector<std::string>{"Multi -1 2"}));
  BuildJournal().clear();
  doc->Build();
  EXPECT_EQ(BuildJournal(), (std::vector<std::string>{"Multi -1 2"}));
  for (const std::string& line : LogLines()) EXPECT_NE(line, "Building target \"Files\"");
}

TEST_F(ScanBuildTest, BuildLanguageTakesTheCulturesProjectLanguage) {
  for (const char* code : {"de", "fr"}) doc->AddLanguageCode(code);
  AddTestTarget(*doc, u"A");
  doc->BuildLanguage(*doc->GetLanguage(1));
  // The language object resolves to its index in the project, 1, and the single entry shows that
  // the other language is not built.
  EXPECT_EQ(BuildJournal(), (std::vector<std::string>{"A 1 0"}));
}

TEST_F(ScanBuildTest, OutsideARunTheTargetsAreRefusedAndErrorsLeaveTheDocumentIdle) {
  TDocTestTarget* target = AddTestTarget(*doc, u"A");
  try {
    doc->ProcessTarget(*target, false);
    // Reached only if no exception came. It records a failure and returns, so the catch block is
    // left to check the message.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Document is not in a scan mode");
  }
  SetUnknownComponentReport([](TDocument&) { throw Exception(WideString(u"report failed")); });
  EXPECT_THROW(doc->Scan(), Exception);
  // The report hook is set without reference to a document, so it is reset here to keep it from
  // throwing in later tests. EXPECT_THROW is not fatal, so this line runs even when that check
  // fails.
  SetUnknownComponentReport(nullptr);
  EXPECT_EQ(doc->GetState(), dsIdle);
  EXPECT_FALSE(task.IsRunning());
}

TEST_F(ScanBuildTest, TranslateWithNativeFillsEmptyStringTranslations) {
  for (const char* code : {"de", "fr"}) doc->AddLanguageCode(code);
  AddTestTarget(*doc, u"A", {{u"One", u"One"}, {u"Two", u"Two"}});
  doc->Scan();
  TRow* one = doc->GetTarget(0)->FindLink(u"One")->GetRow();
  // Only the first language gets a translation. With -1 the fill covers both languages, so Eins
  // must survive while the empty second one takes the native text and the auto-translated status.
  one->GetTranslation(0)->CreateValue();
  one->GetTranslation(0)->GetValue()->SetAsText(u"Eins");
  doc->TranslateWithNative(-1);
  EXPECT_EQ(one->GetTranslation(0)->GetValue()->GetAsText(), u"Eins");
  EXPECT_EQ(one->GetTranslation(1)->GetValue()->GetAsText(), u"One");
  EXPECT_EQ(one->GetTranslation(1)->GetStatus(), tsAutoTranslated);
}

}  // namespace
}  // namespace gs::testing
