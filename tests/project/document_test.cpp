/*
 * Exercises the document model: excluding texts from translation, finding languages by code,
 * keeping translations in step with the language list, selecting and removing targets, change
 * events, and the defaults and options of a project. Each test builds its own TDocument and checks
 * it through its public methods. Where rows are needed, the target and its strings are added in
 * the dsScan state, and the document goes back to dsIdle before the checks. Dialogs are replaced
 * by scripted ones through TScopedDialog; their answers are static members that outlive a test, so
 * they are set before each use.
 */
#include "project/document/document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "document_test_support.h"

namespace gs::testing {
namespace {

class DocumentModelTest : public DocumentTest {};

// Three settings vary by row, while the fourth, the character set itself, stays as a new document
// has it.
TEST_F(DocumentModelTest, ExcludedTextFollowsTheFourSettings) {
  TDocument doc;
  EXPECT_EQ(TDocument::DefaultExcludeChars().size(), 44u);
  struct Case {
    const char16_t* text;
    bool useChars, control, white;
    bool excluded;
  };
  // A single letter is enough to keep "12 a". With useChars off nothing here is excluded, not even
  // a tab with both other flags on. The tab and no-break space pair needs the white flag, and \x01
  // needs the control flag.
  const Case cases[] = {
      {u"12.5 \u20AC", true, true, true, true},
      {u"12 a", true, true, true, false},
      {u"", true, true, true, true},
      {u"12.5", false, true, true, false},
      {u"\t\u00A0", false, true, true, false},
      {u"\t\u00A0", true, true, true, true},
      {u"\t\u00A0", true, true, false, false},
      {u"\x01", true, true, false, true},
      {u"\x01", true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    doc.UseExcludeChars = c.useChars;
    doc.ExcludeControlChars = c.control;
    doc.ExcludeWhiteSpaces = c.white;
    EXPECT_EQ(doc.IsExcludedText(c.text), c.excluded);
  }
}

// The set is searched several characters at a time: a character at any
// place of a set of any length is found, one missing from it is not.
TEST_F(DocumentModelTest, ExcludedTextFindsEveryCharacterOfTheSet) {
  TDocument doc;
  doc.UseExcludeChars = true;
  for (char16_t c : TDocument::DefaultExcludeChars()) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_TRUE(doc.IsExcludedText(WideString(1, c)));
    // One character outside the set makes the whole text count, so exclusion requires each
    // character to qualify.
    EXPECT_FALSE(doc.IsExcludedText(WideString(1, c) + u"a"));
  }
  // Lengths 1 to 19 cover sets shorter and longer than a search block, including uneven
  // remainders. For size 3 the set is U+4E00 to U+4E02, and the neighbours U+4E03 and U+4DFF must
  // both miss. These ideographs are neither control characters nor blanks, so only the set can
  // match.
  for (std::size_t size = 1; size < 20; ++size) {
    SCOPED_TRACE(size);
    doc.ExcludeChars.clear();
    for (std::size_t i = 0; i < size; ++i) doc.ExcludeChars.push_back(static_cast<char16_t>(0x4E00 + i));
    for (std::size_t i = 0; i < size; ++i) EXPECT_TRUE(doc.IsExcludedText(WideString(2, doc.ExcludeChars[i])));
    EXPECT_FALSE(doc.IsExcludedText(WideString(1, static_cast<char16_t>(0x4E00 + size))));
    EXPECT_FALSE(doc.IsExcludedText(u"\u4DFF"));
  }
}

// The fallback depends on the current language: pt_BR and pt_PT both lead to pt at index 1, and pt
// itself has none, which is -1.
TEST_F(DocumentModelTest, CountryLanguagesFallBackToTheirLanguage) {
  TDocument doc;
  for (const char* code : {"pt_BR", "pt", "pt_PT"}) doc.AddLanguageCode(code);
  doc.SetCurrentLanguageIndex(0);
  EXPECT_EQ(doc.GetFallbackLanguageIndex(), 1);
  doc.SetCurrentLanguageIndex(1);
  EXPECT_EQ(doc.GetFallbackLanguageIndex(), -1);
  doc.SetCurrentLanguageIndex(2);
  EXPECT_EQ(doc.GetFallbackLanguageIndex(), 1);
  // pt_AO is not in the list but its language is, so pt is found. For de_AT there is no de to fall
  // back on.
  EXPECT_EQ(doc.IndexOfLanguageText("pt_AO"), 1);
  EXPECT_EQ(doc.IndexOfLanguageText("de_AT"), -1);
}

TEST_F(DocumentModelTest, LanguagesAreFoundByTheirWholeCode) {
  TDocument doc;
  for (const char* code : {"de", "de_AT", "sr_RS_CYR", "zh"}) doc.AddLanguageCode(code);
  struct Case {
    const char16_t* code;
    int index;
  } cases[] = {{u"de", 0},   {u"de_AT", 1}, {u"sr_RS_CYR", 2}, {u"zh_CN", 3}, {u"zh", -1},
               {u"d", -1},   {u"de_", -1},  {u"DE", -1},       {u"de_at", -1}, {u"", -1},
               {u"d\u00e9", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.code));
    EXPECT_EQ(doc.IndexOfLanguage(WideString(c.code)), c.index);
  }
}

// The codes a language's parts make without a country of their own (the
// usual one of Chinese, of Cyrillic Azeri and Uzbek) and with a variant
// alone find it as its whole code does; a code one piece off does not.
TEST_F(DocumentModelTest, LanguagesAreFoundByTheCodeTheirPartsMake) {
  TDocument doc;
  struct Case {
    const char* language;
    const char* country;
    const char* variant;
    TGsScriptIndex script;
    const char* code;
  } cases[] = {
      {"zh", "", "", kScriptChineseTraditional, "zh_TW"},
      {"az", "", "", kScriptCyrillic, "az_AZ_CYR"},
      {"uz", "", "", kScriptCyrillic, "uz_UZ_CYR"},
      {"de", "", "1901", 0, "de__1901"},
      {"fr", "CA", "", 0, "fr_CA"},
      {"pt", "BR", "X", 0, "pt_BR_X"},
  };
  for (const Case& c : cases) {
    // The parts are changed after the language was added, so the lookup has to go by the present
    // parts and not by the code given to AddLanguageCode.
    TLanguage* language = doc.AddLanguageCode(c.language);
    language->Country = c.country;
    language->Variant = c.variant;
    // Script 0 in the table means the script is left as AddLanguageCode set it.
    if (c.script != 0) language->Script = c.script;
  }
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.code);
    // An assertion, because the lookups below mean nothing if the language makes another code than
    // the table says.
    ASSERT_EQ(doc.GetLanguage(i)->GetFullLocaleCode(), c.code);
    EXPECT_EQ(doc.IndexOfLanguage(Utf8ToWide(c.code)), i);
    // One character too many and one too few: for fr_CA these are "fr_CA_" and "fr_C".
    EXPECT_EQ(doc.IndexOfLanguage(Utf8ToWide(std::string(c.code) + "_")), -1);
    EXPECT_EQ(doc.IndexOfLanguage(Utf8ToWide(std::string(c.code).substr(0, std::strlen(c.code) - 1))), -1);
  }
  EXPECT_EQ(doc.IndexOfLanguage(u"zh"), -1);
  // An empty country keeps its place in the code, so the variant follows two underscores, as in
  // de__1901.
  EXPECT_EQ(doc.IndexOfLanguage(u"de_1901"), -1);
}

TEST_F(DocumentModelTest, LanguagesKeepEveryRowAligned) {
  TDocument doc;
  doc.AddLanguageCode("de");
  doc.SetState(dsScan);
  TDocTestTarget* target = AddTestTarget(doc, u"App");
  TStringLink* link = target->AddStringLink(u"Hello", u"Hello");
  doc.SetState(dsIdle);
  TRow* row = link->GetRow();
  ASSERT_EQ(row->GetTranslationCount(), 1);

  try {
    doc.AddLanguageCode("de");
    FAIL() << "a duplicate must fail";
  } catch (const Exception& e) {
    // rfind with position 0 matches only at the start, so the rest of the message is left open.
    EXPECT_EQ(e.Message().rfind(u"Duplicate language de, de, ", 0), 0u) << WideToUtf8(e.Message());
  }
  // The rejected duplicate must not have added a translation to the row.
  EXPECT_EQ(row->GetTranslationCount(), 1);

  doc.AddLanguageCode("fr");
  doc.AddLanguageCode("ja");
  ASSERT_EQ(row->GetTranslationCount(), 3);
  // The French text is the marker for the steps below. It starts at index 1, slides to 0 when de
  // is deleted, and returns to 1 when the move turns fr, ja into ja, fr.
  row->GetTranslation(1)->CreateValue();
  row->GetTranslation(1)->GetValue()->SetAsText(u"Bonjour");
  doc.DeleteLanguage(0);
  ASSERT_EQ(row->GetTranslationCount(), 2);
  EXPECT_EQ(row->GetTranslation(0)->GetValue()->GetAsText(), u"Bonjour");
  EXPECT_EQ(row->GetTranslation(0)->GetLanguageIndex(), 0);
  doc.MoveLanguage(0, 1);
  EXPECT_EQ(doc.GetLanguage(1)->GetFullLocaleCode(), "fr");
  EXPECT_EQ(row->GetTranslation(1)->GetValue()->GetAsText(), u"Bonjour");
}

TEST_F(DocumentModelTest, LanguagesDialogAddsRemovesAndReorders) {
  TScopedDialog<ILanguagesDialog> dialog([] { return std::make_unique<TScriptedLanguagesDialog>(); });
  TDocument doc;
  for (const char* code : {"de", "fr", "ja"}) doc.AddLanguageCode(code);
  doc.SetState(dsScan);
  TDocTestTarget* target = AddTestTarget(doc, u"App");
  TRow* row = target->AddStringLink(u"Hello", u"Hello")->GetRow();
  doc.SetState(dsIdle);
  row->GetTranslation(2)->CreateValue();
  row->GetTranslation(2)->GetValue()->SetAsText(u"konnichiwa");
  doc.SetCurrentLanguage(1);
  doc.UndoStack().Push(nullptr);
  int languagesEvents = 0;
  doc.OnLanguagesChange = [&](TDocument&) { ++languagesEvents; };

  // Static, so it is emptied to hold only what this dialog run is given.
  TScriptedLanguagesDialog::Shown.clear();
  TScriptedLanguagesDialog::Ok = false;
  EXPECT_FALSE(doc.EditLanguages());
  EXPECT_EQ(TScriptedLanguagesDialog::Shown, (std::vector<AnsiString>{"de", "fr", "ja"}));
  EXPECT_EQ(doc.GetLanguageCount(), 3);

  // Remove the current language, add Spanish, put Japanese first.
  doc.SetModified(false);
  TScriptedLanguagesDialog::Ok = true;
  // The script is the complete new list in its new order: fr is missing and so removed, es is new,
  // and ja moves from index 2 to 0 with its translation.
  TScriptedLanguagesDialog::Script = {"ja", "de", "es"};
  EXPECT_TRUE(doc.EditLanguages());
  ASSERT_EQ(doc.GetLanguageCount(), 3);
  EXPECT_EQ(doc.GetLanguageCode(0), u"ja");
  EXPECT_EQ(doc.GetLanguageCode(1), u"de");
  EXPECT_EQ(doc.GetLanguageCode(2), u"es");
  // The current language was fr, which is gone, so the selection lands on index 0.
  EXPECT_EQ(doc.GetCurrentLanguageIndex(), 0);
  EXPECT_TRUE(doc.IsModified());
  // Removing, adding and reordering together raise one event, and the cancelled run before raised
  // none.
  EXPECT_EQ(languagesEvents, 1);
  ASSERT_EQ(row->GetTranslationCount(), 3);
  EXPECT_EQ(row->GetTranslation(0)->GetValue()->GetAsText(), u"konnichiwa");
}

TEST_F(DocumentModelTest, TargetsAndSelection) {
  TDocument doc;
  TFakeView view;
  doc.SetView(&view);
  AddTestTarget(doc, u"A");
  EXPECT_EQ(doc.GetCurrentTarget(), doc.GetTarget(0));  // the only one, nothing selected
  AddTestTarget(doc, u"B");
  // With two targets and no selection there is no obvious choice, so the result is null.
  EXPECT_EQ(doc.GetCurrentTarget(), nullptr);
  view.Selected = doc.GetTarget(1);
  EXPECT_EQ(doc.GetCurrentTarget(), doc.GetTarget(1));

  doc.DeleteTarget(1);  // the last one: the new last is selected
  EXPECT_EQ(view.Selected, doc.GetTarget(0));
  doc.DeleteTarget(0);
  EXPECT_EQ(view.Selected, nullptr);
  EXPECT_EQ(doc.GetTargetCount(), 0);

  TDocTestTarget* c = AddTestTarget(doc, u"C");
  // The queued answer is the user's reply to the question; "no" must leave the target in place.
  ui.answers = {false};
  EXPECT_FALSE(doc.RemoveTargetAsk(*c));
  EXPECT_EQ(ui.shown.back().message, u"Are you sure that you want to remove the target \"C\"?");
  EXPECT_EQ(doc.GetTargetCount(), 1);

  // Removing the selection asks only when a target is selected.
  view.Selected = nullptr;
  EXPECT_FALSE(doc.RemoveSelectedTarget());
  view.Selected = c;
  ui.answers = {true};
  EXPECT_TRUE(doc.RemoveSelectedTarget());
  EXPECT_EQ(doc.GetTargetCount(), 0);
  // The view is declared after the document and so is destroyed first; detaching it keeps the
  // document from pointing to a view that no longer exists.
  doc.SetView(nullptr);
}

TEST_F(DocumentModelTest, ModifiedIsIgnoredWhileLoadingAndNotifiesOnce) {
  TDocument doc;
  int changes = 0;
  doc.OnChange = [&](TDocument&) { ++changes; };
  doc.SetState(dsLoad);
  // Drops whatever the state change itself reported, so that only Modified() is counted.
  changes = 0;
  doc.Modified();
  EXPECT_FALSE(doc.IsModified());
  doc.SetState(dsIdle);
  changes = 0;
  doc.Modified();
  doc.Modified();
  EXPECT_TRUE(doc.IsModified());
  // The second Modified() finds the flag already set and stays silent.
  EXPECT_EQ(changes, 1);
  // Within the update a plain NotifyChange is held back, while NotifyChange(true) goes through at
  // once and makes the count 2. EndUpdate then reports once more, making it 3.
  doc.BeginUpdate(false);
  doc.NotifyChange();
  EXPECT_EQ(changes, 1);
  doc.NotifyChange(true);
  EXPECT_EQ(changes, 2);
  doc.EndUpdate();
  EXPECT_EQ(changes, 3);
}

TEST_F(DocumentModelTest, NewProjectTakesTheDefaultLanguagesOfTheOptions) {
  // Has to be set before InitNew, which takes the languages from here.
  options->Languages.Languages = {u"de", u"fr_CA"};
  TDocument doc;
  doc.InitNew();
  ASSERT_EQ(doc.GetLanguageCount(), 2);
  EXPECT_EQ(doc.GetLanguage(1)->GetFullLocaleCode(), "fr_CA");
  EXPECT_EQ(doc.GetFileName(), u"Untitled");
  EXPECT_EQ(doc.GetCaption(), u"All");
}

// Adds a "!" when storing, so a test can tell whether Store ran. Ok is static because the dialog
// object is made by the factory and the test holds no instance to set it on.
class TScriptedDocumentDialog : public IDocumentDialog {
 public:
  static inline bool Ok = true;
  WideString Symbols;
  void Load(const TDocument& document) override { Symbols = document.SymbolChars; }
  bool Execute() override { return Ok; }
  void Store(TDocument& document) override { document.SymbolChars = Symbols + u"!"; }
};

TEST_F(DocumentModelTest, ProjectOptionsAreStoredOnOkOnly) {
  TDocument doc;
  // Does nothing on undo or redo; only its presence on the stack matters.
  struct TEvent : TUndoEvent {
    WideString GetCaption() const override { return u"e"; }
    void Undo() override {}
    void Redo() override {}
  };
  doc.UndoStack().Push(std::make_unique<TEvent>());
  // Must run before the scoped dialog below exists, since it checks the case where no dialog is
  // registered.
  EXPECT_THROW(doc.EditOptions(), EDialogNotAvailable);
  TScopedDialog<IDocumentDialog> dialog([] { return std::make_unique<TScriptedDocumentDialog>(); });
  TScriptedDocumentDialog::Ok = false;
  EXPECT_FALSE(doc.EditOptions());
  EXPECT_EQ(doc.SymbolChars, u"\u00A9\u00AE");
  EXPECT_EQ(doc.UndoStack().Count(), 1);
  TScriptedDocumentDialog::Ok = true;
  EXPECT_TRUE(doc.EditOptions());
  EXPECT_EQ(doc.SymbolChars, u"\u00A9\u00AE!");
  // Accepting the options empties the undo stack, whereas the cancelled dialog left the event
  // there.
  EXPECT_EQ(doc.UndoStack().Count(), 0);
}

}  // namespace
}  // namespace gs::testing
