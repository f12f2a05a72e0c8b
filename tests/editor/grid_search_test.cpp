// The grid's search settings (texts, options, their XML in the view
// settings) and the searches over the grid: find, replace, locate, next
// untranslated.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "editor/grid/grid_search_dialogs.h"
#include "editor/grid/grid_search_params.h"
#include "uikit/qt_text.h"
#include "editor/views/environment.h"
#include "grid_test_support.h"
#include "platform/ui_services.h"

namespace gs::testing {
namespace {

// The search goes on behind each replaced match. In "aaaa" the pairs at offsets 0 and 2 each
// become "a", which gives "aa"; the new "aa" is not replaced once more. With "a" to "aa", each of
// the two letters doubles once and the run ends.
TEST(GridSearchParamsTest, ReplaceAllReplacesLeftToRightWithoutOverlap) {
  struct Case {
    const char16_t* find;
    const char16_t* replace;
    bool caseSensitive;
    const char16_t* text;
    const char16_t* expected;
  } cases[] = {
      {u"aa", u"a", false, u"aaaa", u"aa"},
      {u"a", u"aa", false, u"aa", u"aaaa"},  // inserted text is not searched again
      {u"Save", u"Store", false, u"Save Save as", u"Store Store as"},
      {u"save", u"Store", false, u"Save SAVE as", u"Store Store as"},
      {u"save", u"Store", true, u"Save save", u"Save Store"},
      {u"x", u"y", false, u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    TGridSearchParams params;
    // Set directly, because SetFindText would also enter the text in the history.
    params.FindText = c.find;
    params.ReplaceText = c.replace;
    params.Options = c.caseSensitive ? TSearchOptions{soCaseSensitive} : TSearchOptions{};
    EXPECT_EQ(params.ReplaceAll(c.text), c.expected);
  }
}

TEST(GridSearchParamsTest, FindInMatchesAndTheHistories) {
  TGridSearchParams params;
  params.SetFindText(u"ABC");
  // Positions count from 1 and 0 means no match: "abc" begins at the second character of "xabcx",
  // and case is ignored until the option is included.
  EXPECT_EQ(params.FindIn(u"xabcx"), 2);
  params.Options.Include(soCaseSensitive);
  EXPECT_EQ(params.FindIn(u"xabcx"), 0);
  // Assigning a whole new set also drops soCaseSensitive, which is why "Save" matches "save"
  // below.
  params.Options = TSearchOptions{soWholeStringOnly};
  params.SetFindText(u"Save");
  EXPECT_TRUE(params.Matches(u"save"));
  EXPECT_FALSE(params.Matches(u"Save As"));

  params.SetFindText(u"ABC");
  // A repeated text gets no second entry, and the newest stands first: "ABC" was searched before
  // "Save", and searching it again moves it to the front.
  params.SetFindText(u"ABC");
  EXPECT_EQ(params.FindHistory, (std::vector<WideString>{u"ABC", u"Save"}));
  // Copies and comparisons leave out the last search.
  params.LastSearch = lsFind;
  TGridSearchParams copy;
  copy.Assign(params);
  EXPECT_TRUE(copy.IsEqual(params));
  EXPECT_EQ(copy.LastSearch, lsNone);
}

// Returns the saved settings from the start of the grid element up to its closing tag, which is
// left out, or an empty string when there is no such element.
std::string GridElement(const TEnvironment& environment) {
  // Stays on after the call, so the second save in the calling test also leaves out default
  // values.
  OmitDefaultAttributes = true;
  const std::string xml = environment.SaveToString();
  const std::size_t at = xml.find("<grid");
  return at == std::string::npos ? std::string() : xml.substr(at, xml.find("</grid>", at) - at);
}

TEST(GridSearchParamsTest, TheViewSettingsWriteOnlyWhatDiffersFromFreshSettings) {
  struct Case {
    const char* name;
    std::function<void(TGridSearchParams&)> change;
    // Null means that no searchparams element may be written at all. A history alone does count as
    // a difference, so the element appears, but without attributes.
    const char* present;
  } cases[] = {
      {"defaults", [](TGridSearchParams&) {}, nullptr},
      {"a history alone", [](TGridSearchParams& p) { p.FindHistory.push_back(u"x"); }, "<searchparams/>"},
      {"case-sensitive only", [](TGridSearchParams& p) { p.Options = TSearchOptions{soCaseSensitive}; },
       "<searchparams options=\"[soCaseSensitive]\"/>"},
      {"no options", [](TGridSearchParams& p) { p.Options = TSearchOptions{}; }, "options=\"[]\""},
      {"texts and enumerations",
       [](TGridSearchParams& p) {
         p.FindText = u"Öl";
         p.ReplaceText = u"Oil";
         p.Direction = sdUp;
         p.Scope = ssAllColumns;
         p.Origin = soEntireScope;
       },
       "<searchparams findtext=\"Öl\" replacetext=\"Oil\" direction=\"sdUp\" scope=\"ssAllColumns\" "
       "origin=\"soEntireScope\"/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEnvironment environment;
    c.change(environment.Grid.SearchParams);
    const std::string grid = GridElement(environment);
    if (!c.present) {
      EXPECT_EQ(grid.find("searchparams"), std::string::npos) << grid;
      continue;
    }
    EXPECT_NE(grid.find(c.present), std::string::npos) << grid;
    // Loading into fresh settings shows that attributes left out of the XML come back as their
    // defaults.
    TEnvironment back;
    back.LoadFromString(environment.SaveToString());
    TGridSearchParams expected;
    expected.Assign(environment.Grid.SearchParams);
    expected.FindHistory.clear();  // histories are never stored
    EXPECT_TRUE(back.Grid.SearchParams.IsEqual(expected));
  }
}

// Each attribute is judged by itself, so a bad one does not spoil its neighbours. The unknown
// option is dropped while the known one stays, direction 7 and the unknown origin name leave the
// defaults, and scope "1" is accepted as a number and gives ssAllColumns.
TEST(GridSearchParamsTest, ReadingSkipsUnknownNamesAndOutOfRangeValues) {
  TEnvironment environment;
  environment.LoadFromString(
      "<environment><grid><searchparams options=\"[soWholeStringOnly, soNoSuchOption]\" direction=\"7\" "
      "scope=\"1\" origin=\"soSomewhere\"/></grid></environment>");
  const TGridSearchParams& p = environment.Grid.SearchParams;
  EXPECT_EQ(p.Options, TSearchOptions{soWholeStringOnly});
  EXPECT_EQ(p.Direction, sdDown);
  EXPECT_EQ(p.Scope, ssAllColumns);
  EXPECT_EQ(p.Origin, soFromCursor);
}

// ---- searches over the grid ------------------------------------------------------------------

class GridSearchTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    // The fixture owns ui, so TearDown has to unregister it before the fixture is destroyed.
    SetUserInterface(&ui);
  }
  void TearDown() override {
    // The dialog hooks outlive a single test and may refer to its local variables, so they are
    // cleared before the next test can call them.
    GridSearchDialogs() = {};
    SetUserInterface(nullptr);
    GridTest::TearDown();
  }
  // Rows with the natives given; German current.
  void Show(const std::vector<std::string>& natives) {
    std::string ini = "[Main]\n";
    for (std::size_t i = 0; i < natives.size(); ++i) ini += "K" + std::to_string(i) + "=" + natives[i] + "\n";
    TIniTarget* target = ScanIni(ini);
    MakeGrid();
    grid->SetNode(target->FindNode(u"Main"));
    // A failed ASSERT leaves only this helper; the calling test carries on, with german not yet
    // set for this grid.
    ASSERT_EQ(grid->GetRowCount(), static_cast<int>(natives.size()));
    german = grid->FindLanguageColumn(doc->GetLanguage(0))->GetIndex();
    // Searches limited to the selected column therefore work on the German texts, and searches
    // from the cursor begin at row 0 unless the test moves it.
    grid->SetCurrentCol(german);
    grid->SetCurrentRow(0);
  }
  TRow& Row(int index) { return *grid->GetRow(index).Row(); }
  // A translation without a value and one with an empty text both come back as an empty string.
  WideString Value(int row, int language) {
    TTranslation* t = Row(row).GetTranslation(language);
    return t->GetValue() ? t->GetValue()->GetAsText() : WideString();
  }
  // The dialog that is shown stores these settings and is confirmed.
  void Confirm(std::function<void(TGridSearchParams&)> set) {
    // Captures the callback by value, since the hooks run long after Confirm has returned.
    auto run = [set](TGridSearchParams& p) {
      set(p);
      // True stands for a confirmed dialog, false for a cancelled one.
      return true;
    };
    GridSearchDialogs().Find = run;
    GridSearchDialogs().Replace = run;
    GridSearchDialogs().Locate = run;
  }

  TScriptedUserInterface ui;
  // A column index in the grid, not the language's index in the document; Show sets it.
  int german = 0;
};

TEST_F(GridSearchTest, FindMovesToTheMatchAndSearchAgainToTheNextOne) {
  Show({"Save", "Save As", "Open", "Save"});
  Confirm([](TGridSearchParams& p) {
    p.SetFindText(u"Save");
    p.Options = TSearchOptions{soWholeStringOnly};
    // The matches are natives while the German column is current, so a search of the selected
    // column alone would find nothing.
    p.Scope = ssAllColumns;
  });
  grid->SetCurrentRow(1);
  grid->Find();
  EXPECT_EQ(grid->GetCurrentRowIndex(), 3);  // "Save As" is no whole match
  EXPECT_TRUE(grid->CanFindNext());
  // Row 3 is the last one and the search does not wrap round to row 0, which would match as well.
  // The cursor stays and the message appears.
  grid->FindNext(true);
  EXPECT_EQ(grid->GetCurrentRowIndex(), 3);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].message, u"Search string 'Save' not found.");
}

TEST_F(GridSearchTest, ACancelledDialogKeepsTheLastSearch) {
  Show({"a", "b"});
  Confirm([](TGridSearchParams& p) { p.SetFindText(u"b"); });
  grid->Find();
  // Replaces just the Locate hook, so that the confirmed Find above is followed by a cancelled
  // Locate.
  GridSearchDialogs().Locate = [](TGridSearchParams&) { return false; };
  grid->Locate();
  EXPECT_EQ(grid->SearchParams().LastSearch, lsFind);
}

TEST_F(GridSearchTest, ReplaceOverAllColumnsLeavesNativesDisabledRowsAndOtherLanguages) {
  Show({"Save file", "Save", "Save all"});
  // With the Japanese column visible, its unchanged texts show that the all-columns scope still
  // replaces only in the current language.
  grid->FindLanguageColumn(doc->GetLanguage(1))->SetVisible(true);
  for (int i = 0; i < 3; ++i) {
    Translate(Row(i), 0, u"Save de");
    Translate(Row(i), 1, u"Save ja");
  }
  Row(1).SetEnabled(false);
  Confirm([](TGridSearchParams& p) {
    p.SetFindText(u"save");
    p.SetReplaceText(u"Store");
    // An empty set also switches off prompting, which is on by default, so the run needs no
    // AskReplace hook.
    p.Options = TSearchOptions{};
    p.Scope = ssAllColumns;
    p.Origin = soEntireScope;
  });
  // Starting on the last row shows that soEntireScope begins at the top: row 0 is replaced too.
  grid->SetCurrentRow(2);
  grid->Replace();
  EXPECT_EQ(Value(0, 0), u"Store de");
  EXPECT_EQ(Value(1, 0), u"Save de");  // disabled
  EXPECT_EQ(Value(2, 0), u"Store de");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Value(i, 1), u"Save ja") << i;
  EXPECT_EQ(Row(0).GetNative()->GetAsText(), u"Save file");
  EXPECT_TRUE(ui.shown.empty());  // a replace run says nothing
}

// One question is asked per match until an answer ends the asking. raAll replaces the current
// match and the rest unasked, so one question changes three rows. raNo, raYes, raCancel skips row
// 0, replaces row 1 and stops at row 2; cancelling does not undo row 1.
TEST_F(GridSearchTest, PromptedReplaceAnswersAllAndCancel) {
  struct Case {
    std::vector<TReplaceAnswer> answers;
    std::vector<WideString> expected;
    int questions;
  } cases[] = {
      {{raAll}, {u"b", u"b", u"b"}, 1},
      {{raNo, raYes, raCancel}, {u"a", u"b", u"a"}, 3},
      {{raCancel}, {u"a", u"a", u"a"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.questions);
    // The natives contain no "a", so the German texts set below are the only possible matches.
    Show({"n0", "n1", "n2"});
    for (int i = 0; i < 3; ++i) Translate(Row(i), 0, u"a");
    Confirm([](TGridSearchParams& p) {
      p.SetFindText(u"a");
      p.SetReplaceText(u"b");
      p.Options = TSearchOptions{soPromptOnReplace};
    });
    std::size_t asked = 0;
    // Refers to variables of this pass of the loop, so it must be set anew in each pass before
    // Replace runs.
    GridSearchDialogs().AskReplace = [&](const WideString& text) {
      EXPECT_EQ(text, u"a");
      // at() throws if more questions come than the case has answers, instead of reading past the
      // end.
      return c.answers.at(asked++);
    };
    grid->Replace();
    EXPECT_EQ(static_cast<int>(asked), c.questions);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Value(i, 0), c.expected[static_cast<std::size_t>(i)]) << i;
    // The grid goes first, because it still shows rows that belong to the document released next.
    // Each case then starts with a new document holding the same three languages, German current,
    // as Show scans a target into it again.
    grid.reset();
    TDocument::Release(std::move(doc));
    doc = std::make_unique<TDocument>();
    doc->SetFileName(Path("project.gpr"));
    for (const char* code : {"de", "ja", "ar"}) doc->AddLanguageCode(code);
    doc->SetCurrentLanguageIndex(0);
  }
}

// Locate itself may stop on the current row, while FindNext begins behind it. Rows 1 and 3 are
// changed: from row 1, Locate stays there, the first FindNext goes to 3, and the second finds
// nothing, reports it and leaves the cursor on 3.
TEST_F(GridSearchTest, LocateFindsTheCurrentRowFirstThenTheNext) {
  Show({"a", "b", "c", "d"});
  for (int i = 0; i < 4; ++i) Row(i).SetStatus(i % 2 ? rsChanged : rsInUse);
  Confirm([](TGridSearchParams& p) { p.LocateStatuses = TRowStatuses{rsChanged}; });
  grid->SetCurrentRow(1);
  grid->Locate();
  EXPECT_EQ(grid->GetCurrentRowIndex(), 1);
  grid->FindNext(true);
  EXPECT_EQ(grid->GetCurrentRowIndex(), 3);
  grid->FindNext(true);
  EXPECT_EQ(grid->GetCurrentRowIndex(), 3);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].message, u"No rows has been found by the given parameters.");
}

TEST_F(GridSearchTest, NextUntranslatedSkipsDisabledRowsAndStaysWithoutOne) {
  Show({"a", "b", "c", "d"});
  Translate(Row(1), 0, u"B");
  Row(2).SetEnabled(false);
  // Starts behind the current row 0, although that is untranslated itself, then passes the
  // translated row 1 and the disabled row 2.
  grid->NextUntranslated();
  EXPECT_EQ(grid->GetCurrentRowIndex(), 3);
  // Nothing follows row 3 and there is no wrap back to row 0. Unlike a failed find, this shows no
  // message.
  grid->NextUntranslated();
  EXPECT_EQ(grid->GetCurrentRowIndex(), 3);
  EXPECT_TRUE(ui.shown.empty());
}

// ---- the dialogs -------------------------------------------------------------------------------

class GridSearchDialogTest : public ::testing::Test {
 protected:
  // The dialogs run on their own here, without a grid or document; ui records the messages they
  // show.
  void SetUp() override { SetUserInterface(&ui); }
  void TearDown() override { SetUserInterface(nullptr); }
  TScriptedUserInterface ui;
};

TEST_F(GridSearchDialogTest, DefaultsOfTheReplaceDialog) {
  TGridReplaceDialog dialog;
  // Every control is first moved away from its default, so the checks after the click cannot pass
  // unless the button resets each one.
  dialog.CaseSensitiveCheckBox()->setChecked(true);
  dialog.WholeStringOnlyCheckBox()->setChecked(true);
  dialog.PromptOnReplaceCheckBox()->setChecked(false);
  dialog.SetDirection(sdUp);
  dialog.SetScope(ssAllColumns);
  dialog.SetOrigin(soEntireScope);
  dialog.DefaultButton()->click();
  EXPECT_FALSE(dialog.CaseSensitiveCheckBox()->isChecked());
  EXPECT_FALSE(dialog.WholeStringOnlyCheckBox()->isChecked());
  EXPECT_TRUE(dialog.PromptOnReplaceCheckBox()->isChecked());
  EXPECT_EQ(dialog.GetDirection(), sdDown);
  EXPECT_EQ(dialog.GetScope(), ssSelectedColumn);
  EXPECT_EQ(dialog.GetOrigin(), soFromCursor);
  gui_testing::GrabToGallery(dialog, "editor", "grid_replace_dialog");
}

TEST_F(GridSearchDialogTest, TheFindDialogShowsTheSortedHistoryAndStoresOnlyItsOptions) {
  TGridSearchParams params;
  params.SetFindText(u"zebra");
  params.SetFindText(u"Ärger");
  params.SetFindText(u"apple");
  TGridFindDialog dialog;
  dialog.LoadFromParams(params);
  ASSERT_EQ(dialog.FindComboBox()->count(), 3);
  EXPECT_EQ(dialog.FindComboBox()->itemText(0), QStringLiteral("apple"));
  // The edit field shows the last text searched for, which here is also the first of the sorted
  // list.
  EXPECT_EQ(dialog.FindComboBox()->currentText(), QStringLiteral("apple"));
  dialog.FindComboBox()->setEditText(QStringLiteral("Ärger"));
  dialog.CaseSensitiveCheckBox()->setChecked(true);
  dialog.SaveToParams(params);
  EXPECT_EQ(params.FindText, u"Ärger");  // kept as Unicode text
  // "Ärger" was in the history already, so storing it again leaves three entries.
  EXPECT_EQ(params.FindHistory.size(), 3u);
  // Only the case and whole-string bits: prompting is off for the next replace.
  EXPECT_EQ(params.Options, TSearchOptions{soCaseSensitive});
  TGridReplaceDialog replace;
  replace.LoadFromParams(params);
  EXPECT_FALSE(replace.PromptOnReplaceCheckBox()->isChecked());
  gui_testing::GrabToGallery(dialog, "editor", "grid_find_dialog");
}

TEST_F(GridSearchDialogTest, ReplaceAllWithoutAFindTextKeepsTheDialogOpen) {
  TGridReplaceDialog dialog;
  TGridSearchParams params;
  dialog.LoadFromParams(params);
  // The dialog has to be on screen first, or the visibility check after the click would fail for
  // the wrong reason.
  gui_testing::ShowForTest(dialog);
  dialog.ReplaceAllButton()->click();
  EXPECT_TRUE(dialog.isVisible());
  // The refused click must leave the flag unset, as SaveToParams turns it into the soReplaceAll
  // option, seen in the last check.
  EXPECT_FALSE(dialog.ReplaceAll);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].message, u"The search string cannot be blank.");
  dialog.FindComboBox()->setEditText(QStringLiteral("x"));
  dialog.ReplaceAllButton()->click();
  EXPECT_TRUE(dialog.ReplaceAll);
  dialog.SaveToParams(params);
  EXPECT_TRUE(params.Options.Has(soReplaceAll));
}

TEST_F(GridSearchDialogTest, TheLocateDialogEditsTheStatusSet) {
  TGridLocateDialog dialog;
  EXPECT_EQ(dialog.GetStatuses(), TRowStatuses{rsNew});
  dialog.StatusCheckBox(rsNew)->setChecked(false);
  // Clearing the last box is allowed and gives an empty set; the dialog does not fall back to
  // rsNew by itself.
  EXPECT_TRUE(dialog.GetStatuses().Empty());
  dialog.StatusCheckBox(rsChanged)->setChecked(true);
  TGridSearchParams params;
  dialog.SaveToParams(params);
  EXPECT_EQ(params.LocateStatuses, TRowStatuses{rsChanged});
  dialog.SetDefaults();
  EXPECT_EQ(dialog.GetStatuses(), TRowStatuses{rsNew});
  gui_testing::GrabToGallery(dialog, "editor", "grid_locate_dialog");
}

}  // namespace
}  // namespace gs::testing
