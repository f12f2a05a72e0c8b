/*
 * Checks the rules that compare a translation with its native text, the form rules that look at
 * hotkeys, mappings and bounds, and the helpers that strip and restore text marks. Row tests scan
 * a one-string target into a document, translate the row and run a rule directly on it; form tests
 * hang a tree of fake components behind a scanned form node and run the rule on that node.
 * Findings collect in the document's validator, where messages, rows and fixes are read, so it
 * must be cleared between two runs on one document. Further tests cover the registry of rules and
 * whole document runs with rules switched on and findings excluded.
 */
#include "exchange/validation/validation_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "project/document_test_support.h"
#include "foundation/format_items.h"
#include "project/model/fields.h"
#include "foundation/hotkey_transfer.h"
#include "project/model/rows.h"

namespace gs::testing {
namespace {

// A target whose strings use C placeholders and are all message strings,
// so the format rule has something to compare.
class TCFormatTarget : public TDocTestTarget {
  GS_OBJECT(TCFormatTarget)
 public:
  bool IsMessageString(const WideString&) const override { return true; }
  void GetFormatItems(const WideString& text, TGsFormatItems& items) const override { ParseCFormat(text, items); }
};

// A component of a form as the form rules see it.
class TFakeComponent : public TGsXmlObject, public IValidatedComponent {
  GS_OBJECT(TFakeComponent)
 public:
  // One kind answers several of the questions below: whatever is not kPlain counts as a control,
  // forms and sheets included, while kPlain is also non-visual.
  enum TKind { kPlain, kForm, kControl, kPageControl, kTabSheet, kDefault };
  TKind Kind = kPlain;
  WideString Name, TypeName = u"TButton";
  // Points to a row that belongs to the document; null means the component has no such text.
  TRow* Caption = nullptr;
  TRow* Text = nullptr;
  int Left = 0, Top = 0, Width = 10, Height = 10;
  // Marks a component that the unknown component rule leaves out, as a frame is.
  bool Unmapped = false;
  bool NonVisual = false;
  // Holds the bounds that have a row to translate; for an item not in the map GetBoundsRow gives
  // null.
  std::map<TBoundsItem, TRow*> Bounds;
  // Counts the refreshes, so a test can see that a revert reached the control.
  int Refreshed = 0;
  // A plain back pointer, while Children owns. Whoever moves a component to another parent has to
  // change both.
  TFakeComponent* Parent = nullptr;
  std::vector<std::unique_ptr<TFakeComponent>> Children;

  // The reference returned stays valid while Children grows, because the component lives on the
  // heap and only its owning pointer moves.
  TFakeComponent& Add(TKind kind, const WideString& name, TRow* caption = nullptr) {
    auto child = std::make_unique<TFakeComponent>();
    child->Kind = kind;
    child->Name = name;
    child->Caption = caption;
    child->Parent = this;
    Children.push_back(std::move(child));
    return *Children.back();
  }
  // The position is relative to the parent. Returning the component lets the call be chained onto
  // Add.
  TFakeComponent& Place(int l, int t, int w, int h) {
    Left = l, Top = t, Width = w, Height = h;
    return *this;
  }

  int GetValidatedCount() const override { return static_cast<int>(Children.size()); }
  IValidatedComponent* GetValidated(int i) const override { return Children.at(static_cast<std::size_t>(i)).get(); }
  IValidatedComponent* GetValidatedParent() const override { return Parent; }
  bool IsForm() const override { return Kind == kForm; }
  bool IsControl() const override { return Kind != kPlain; }
  bool IsNonVisual() const override { return NonVisual || Kind == kPlain; }
  bool IsPageControl() const override { return Kind == kPageControl; }
  bool IsTabSheet() const override { return Kind == kTabSheet; }
  bool IsDefaultControl() const override { return Kind == kDefault; }
  bool IsUnmapped() const override { return Unmapped; }
  WideString GetComponentName() const override { return Name; }
  WideString GetComponentTypeName() const override { return TypeName; }
  TRow* GetCaptionRow() const override { return Caption; }
  TRow* GetTextRow() const override { return Text; }
  int GetBoundsLeft() const override { return Left; }
  int GetBoundsTop() const override { return Top; }
  int GetBoundsWidth() const override { return Width; }
  int GetBoundsHeight() const override { return Height; }
  TRow* GetBoundsRow(TBoundsItem item) const override {
    auto it = Bounds.find(item);
    return it == Bounds.end() ? nullptr : it->second;
  }
  void RefreshControl() override { ++Refreshed; }
};

// Owns the component tree and hands it out as its data object, which is how a rule gets from the
// node to the form.
class TFakeFormNode : public TNode {
  GS_OBJECT(TFakeFormNode)
 public:
  AnsiString GetXliffDataType() const override { return "form"; }
  TGsXmlObject* GetDataObject() const override { return Form.get(); }
  std::unique_ptr<TFakeComponent> Form = std::make_unique<TFakeComponent>();
};

// A target that scans its strings into one form node "Form1".
class TFormTarget : public TDocTestTarget {
  GS_OBJECT(TFormTarget)
 public:
  // Returned by HasComponents. With 0 a finding offers no mapping in its menu.
  int Mappings = 0;
  int HasComponents() const override { return Mappings; }
  void Process(bool build) override {
    // Only the scan is played; a build has nothing to do.
    if (build) return;
    auto node = std::make_unique<TFakeFormNode>();
    node->SetName(u"Form1");
    node->Form->Kind = TFakeComponent::kForm;
    node->Form->Name = u"Form1";
    // The node is filled in before it is handed over. From here on the target owns it and it is
    // reached through the returned pointer.
    TNode* added = AddChild(std::move(node));
    // Each string becomes a row of the form node and not of the target itself, so the rows are
    // found through the node.
    for (auto& [name, native] : Strings) added->AddStringLink(name, native);
  }
};

// The target factory outlives a single test, so a class is registered only if it is not there yet.
// RegisterValidationRules may simply be called again.
void RegisterTestKinds() {
  RegisterValidationRules();
  if (!TTargetFactory::Instance()->FindClass(TCFormatTarget::StaticClassName())) RegisterTarget<TCFormatTarget>();
  if (!TTargetFactory::Instance()->FindClass(TFormTarget::StaticClassName())) RegisterTarget<TFormTarget>();
}

// Gives the row a value in the current language. The value is created before it is set, as a row
// not yet translated may have none. ASSERT_NE leaves only this helper and not the calling test.
void Translate(TRow* row, const WideString& text) {
  TTranslation* t = row->GetCurrentTranslation();
  ASSERT_NE(t, nullptr);
  t->CreateValue();
  t->GetValue()->SetAsText(text);
  t->SetStatusDirect(tsTranslated);
}

// Gives an empty text when there is no value, so "no translation" and "empty translation" look
// alike to the caller.
WideString TranslationOf(TRow* row) {
  TField* value = row->GetCurrentValue();
  return value ? value->GetAsText() : WideString();
}

class ValidationRulesTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterTestKinds();
  }

  template <class TargetClass = TDocTestTarget>
  TRow* MakeRow(TDocument& doc, const WideString& native) {
    auto target = std::make_unique<TargetClass>();
    // Numbered by the targets already present, T0, T1 and so on, so that several rows can be made
    // in one document.
    target->SetName(u"T" + Utf8ToWide(std::to_string(doc.GetTargetCount())));
    target->Strings = {{u"s", native}};
    // Taken before the owning pointer is moved into the document, because the object is still
    // needed for SetParent and for finding the row.
    TargetClass* raw = target.get();
    raw->SetParent(&doc, std::move(target));
    // The row exists only after the scan has turned the string into one. It belongs to the
    // document, so doc has to outlive it.
    doc.Scan();
    return raw->FindRow(u"s");
  }

  // Lists the messages in the order of the findings, which the tests rely on.
  static std::vector<WideString> Messages(const TValidator& validator) {
    std::vector<WideString> out;
    for (int i = 0; i < validator.GetValidationCount(); ++i) out.push_back(validator.GetValidation(i)->GetMessage());
    return out;
  }
};

// One table for the row rules and for the transfer of marks: "rule" cases
// run one rule over a row (native in the native language, translation in
// the current language) and list its messages and, when it can fix, the
// fixed translation; "strip" and "restore" cases give the transfer's result.
struct Case {
  const char* op;  // a rule class, "strip" or "restore"
  std::u16string native;
  std::u16string text;  // the translation, or the found text
  std::u16string expected;  // the one message ("" for none), or the result
  std::u16string fixed = {};  // after Fix; empty: Fix is not tried
  const char* nativeLanguage = "en";
  const char* language = "de";
};

// Some rows show borders between rules. "Loading..." is left to the periods rule and passes the
// period rule. The ideographic full stop and the wide colon satisfy "." and ":". "&&" is a literal
// ampersand, so "A && B" has no hotkey. A missing hotkey goes to a letter in brackets if there is
// one: "Datei (D)" becomes "Datei (&D)". CR LF against a lone LF is reported as a difference. Long
// text is quoted up to 80 characters.
const Case kCases[] = {
    // end marks
    {"TPeriodsValidation", u"Loading...", u"Chargement", u"'Chargement' has no '...' string", u"Chargement..."},
    {"TPeriodValidation", u"Loading...", u"Chargement", u""},
    {"TPeriodValidation", u"Mr. Smith left.", u"Herr Smith ging", u""},
    {"TPeriodValidation", u"Open file.", u"Datei \u00F6ffnen", u"'Datei \u00F6ffnen' has no '.' string",
     u"Datei \u00F6ffnen."},
    {"TPeriodValidation", u"Open file", u"Datei \u00F6ffnen.", u"'Datei \u00F6ffnen.' has extra '.' string",
     u"Datei \u00F6ffnen"},
    {"TPeriodValidation", u"Done.", u"\u5B8C\u4E86\u3002", u"", {}, "en", "ja"},
    {"TPeriodValidation", u"\u5B8C\u4E86\u3002", u"Done", u"'Done' has no '.' string", u"Done.", "ja", "en"},
    {"TColonValidation", u"Name:", u"Nom", u"'Nom' has no ':' string", u"Nom:"},
    {"TColonValidation", u"Name", u"Nom:", u"'Nom:' has extra ':' string", u"Nom"},
    {"TColonValidation", u"Name:", u"\u540D\u524D\uFF1A", u"", {}, "en", "ja"},
    // hotkeys
    {"THotkeyCountValidation", u"&Open", u"Open", u"'&Open' has a translation of 'Open' but it does not have a hotkey",
     u"&Open"},
    {"THotkeyCountValidation", u"&File", u"Datei (D)",
     u"'&File' has a translation of 'Datei (D)' but it does not have a hotkey", u"Datei (&D)"},
    {"THotkeyCountValidation", u"File and more", u"&Datei && Mehr",
     u"Translation '&Datei && Mehr' has a hotkey, but native string 'File and more' does not.", u"Datei && Mehr"},
    {"THotkeyCountValidation", u"A && B", u"A && B", u""},
    {"THotkeyCharacterValidation", u"&Save", u"& Save", u"The hotkey character ' ' of '& Save' is invalid"},
    {"THotkeyCharacterValidation", u"&Save", u"&_Save", u"The hotkey character '_' of '&_Save' is invalid"},
    {"THotkeyCharacterValidation", u"&Save", u"&\tSave", u"The hotkey character '#9' of '&\tSave' is invalid"},
    {"THotkeyCharacterValidation", u"&Save", u"Save", u""},
    {"THotkeyCharacterValidation", u"&Save", u"Sa&ve", u""},
    {"THotkeyPositionValidation", u"Save&", u"", u"The hotkey position of the native 'Save&' is invalid"},
    {"THotkeyPositionValidation", u"&Save", u"Sichern&", u"The hotkey position of the translation 'Sichern&' is invalid"},
    {"THotkeyPositionValidation", u"&Save", u"", u""},
    // blanks, breaks, tabs, symbols, missing translations
    {"TWhiteSpaceValidation", u" Name ", u"Nom",
     u"'Nom' contains different amount of white space characters than the native string", u" Nom "},
    {"TWhiteSpaceValidation", u"Name", u"  Nom  ",
     u"'  Nom  ' contains different amount of white space characters than the native string", u"Nom"},
    {"TNewLineValidation", u"One\r\nTwo", u"Eins Zwei",
     u"'Eins Zwei...' contains different amount of new line characters than the native string"},
    {"TNewLineValidation", u"One\nTwo", u"Eins\nZwei", u""},
    {"TNewLineValidation", u"One\nTwo", std::u16string(90, u'x') + u"\r\nZwei",
     u"'" + std::u16string(80, u'x') + u"...' contains different amount of new line characters than the native string"},
    {"TTabValidation", u"Name\tValue", u"Nom Valeur",
     u"Native string 'Name\tValue' has a tab, but it is missing of the translation 'Nom Valeur'."},
    {"TSymbolValidation", u"Glossant\u00A9\u00AE", u"Glossant", u"'Glossant' has no '\u00AE' symbol"},
    {"TSymbolValidation", u"Glossant\u00A9", u"Glossant\u00A9", u""},
    {"TTranslationValidation", u"Open", u"", u"'Open' has not translation"},
    {"TTranslationValidation", u"Open", u"\u00D6ffnen", u""},
    // the transfer of marks
    {"strip", u" &Save as... ", u"", u"Save as"},
    {"strip", u"Name:", u"", u"Name"},
    {"strip", u"A && B", u"", u"A && B"},
    {"strip", u"Ratio: 1:2", u"", u"Ratio: 1:2"},
    {"strip", u"Wait..", u"", u"Wait"},
    {"restore", u"&Open...", u"\u00D6ffnen", u"&\u00D6ffnen..."},
    {"restore", u"Datei (&F)", u"Fichier (F)", u"Fichier (&F)"},
    {"restore", u"  Name:", u"Nom", u"  Nom:"},
    {"restore", u"&Open...", u"", u""},
    {"restore", u"More..", u"Plus", u"Plus.."},
};

TEST_F(ValidationRulesTest, RulesAndMarkTransferFollowTheirExamples) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.op) + " '" + WideToUtf8(c.native) + "' / '" + WideToUtf8(c.text) + "'");
    const std::string op = c.op;
    if (op == "strip") {
      EXPECT_EQ(StripTextMarks(c.native), c.expected);
      continue;
    }
    if (op == "restore") {
      EXPECT_EQ(RestoreTextMarks(c.native, c.text), c.expected);
      continue;
    }
    // A new document for each case, so no language, row or finding of the case before is left in
    // it.
    TDocument doc;
    doc.DocumentLanguage().SetCode(c.nativeLanguage);
    doc.AddLanguageCode(c.language);
    // Index 0 is the language just added; the native language is kept apart in DocumentLanguage.
    doc.SetCurrentLanguage(0);
    TRow* row = MakeRow(doc, c.native);
    ASSERT_NE(row, nullptr);
    // An empty text means that the row is never translated, not that it is translated with an
    // empty value.
    if (!c.text.empty()) Translate(row, c.text);

    std::unique_ptr<TValidation> rule = ValidationClasses().Create(op);
    // Catches a misspelt class name in the table, for which no rule would be made.
    ASSERT_NE(rule, nullptr);
    // The validator comes first, as it is where ValidateRow leaves its findings.
    rule->SetValidator(&doc.Validator());
    rule->ValidateRow(*row);
    std::vector<WideString> expected;
    if (!c.expected.empty()) expected.push_back(c.expected);
    EXPECT_EQ(Messages(doc.Validator()), expected);
    if (c.fixed.empty()) continue;
    // The fix below works on finding 0, so there must be exactly one.
    ASSERT_EQ(doc.Validator().GetValidationCount(), 1);
    TValidation* finding = doc.Validator().GetValidation(0);
    ASSERT_TRUE(finding->CanFix());
    finding->Fix();
    EXPECT_TRUE(finding->IsFixed());
    EXPECT_EQ(TranslationOf(row), c.fixed);
    // A second fix changes nothing.
    Translate(row, c.text);
    // The faulty text has just been put back, so a fix that ran again would show in the
    // translation.
    finding->Fix();
    EXPECT_EQ(TranslationOf(row), c.text);
  }
}

TEST_F(ValidationRulesTest, FormatRuleComparesPlaceholdersOfTheTargetsStyle) {
  // Only the placeholders and their order matter. The text between them may change, as from "%s in
  // %d" to "%s: %d", but a different, missing or swapped placeholder fails.
  struct FormatCase {
    std::u16string native, translation;
    bool passes;
  } cases[] = {
      {u"%d files", u"%d Dateien", true},
      {u"%d", u"%s", false},
      {u"%d of %d", u"%d", false},
      {u"%s in %d", u"%s: %d", true},
      {u"%s in %d", u"%d: %s", false},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.native) + " / " + WideToUtf8(c.translation));
    TDocument doc;
    doc.AddLanguageCode("de");
    doc.SetCurrentLanguage(0);
    TRow* row = MakeRow<TCFormatTarget>(doc, c.native);
    Translate(row, c.translation);
    TFormatValidation rule;
    rule.SetValidator(&doc.Validator());
    rule.ValidateRow(*row);
    // The ternary doubles as the guard for reading message 0 just below.
    ASSERT_EQ(doc.Validator().GetValidationCount(), c.passes ? 0 : 1);
    if (!c.passes) {
      EXPECT_EQ(Messages(doc.Validator())[0],
                u"The format string '" + c.translation + u"' contains inconsistent placeholder values");
    }

    // A row that is no message string is never tested.
    doc.Validator().ClearResults();
    // The row's own setting outranks the target, whose IsMessageString answers true for any text.
    row->SetMessageString(msNo);
    rule.ValidateRow(*row);
    EXPECT_EQ(doc.Validator().GetValidationCount(), 0);
  }
  // Without the target's say-so an automatic row passes.
  TDocument doc;
  doc.AddLanguageCode("de");
  doc.SetCurrentLanguage(0);
  TRow* row = MakeRow(doc, u"%d");
  Translate(row, u"%s");
  TFormatValidation rule;
  rule.SetValidator(&doc.Validator());
  rule.ValidateRow(*row);
  EXPECT_EQ(doc.Validator().GetValidationCount(), 0);
}

TEST_F(ValidationRulesTest, RegistryHoldsTheRulesInOrderWithTheirDefaults) {
  // This array and the three after it run in parallel: a new rule needs an entry at the same index
  // in each, and the count of 18 and the limit of 14 below have to follow.
  const char* order[] = {"TTranslationValidation",        "TFormatValidation",
                         "TNewLineValidation",            "TWhiteSpaceValidation",
                         "TTabValidation",                "TSymbolValidation",
                         "TPeriodValidation",             "TPeriodsValidation",
                         "TColonValidation",              "THotkeyCountValidation",
                         "THotkeyCharacterValidation",    "THotkeyPositionValidation",
                         "TDuplicateFormHotkeyValidation", "TUnknownComponentValidation",
                         "TOverlappingControlValidation", "TOutOfClientControlValidation",
                         "TMovedControlValidation",       "TResizedControlValidation"};
  const char16_t* names[] = {u"Missing translation",   u"Inconsistent format string", u"Invalid amount of new lines",
                             u"Invalid amount of white spaces", u"Missing tab", u"Missing symbol",
                             u"Missing period",        u"Missing periods",  u"Missing colon",
                             u"Inconsistent hotkey",   u"Invalid hotkey character", u"Invalid hotkey position",
                             u"Duplicate form hotkey", u"Unknown component", u"Overlapping controls",
                             u"Out of client",         u"Moved control",    u"Resized control"};
  const int categories[] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
  // True for white space, period, periods, colon and hotkey count, the same rules that have a
  // fixed text in kCases. Moved and resized controls are false here even though their menu offers
  // Revert.
  const bool fixable[] = {false, false, false, true, false, false, true, true, true,
                          true,  false, false, false, false, false, false, false, false};
  TDocument doc;
  std::vector<TValidationType*> ours;
  // The outer loop walks the validator's types, so the collected list keeps the validator's order,
  // and types of other rules are skipped. Comparing it with the array then proves the order and
  // not just the presence.
  for (int i = 0; i < doc.Validator().GetTypeCount(); ++i)
    for (const char* name : order)
      if (doc.Validator().GetType(i)->ValidationClass == name) ours.push_back(doc.Validator().GetType(i));
  ASSERT_EQ(ours.size(), 18u);
  // Types are checked for name and default state, and a rule made from the same class name for its
  // category and whether it can fix.
  for (std::size_t i = 0; i < 18; ++i) {
    SCOPED_TRACE(order[i]);
    EXPECT_EQ(ours[i]->ValidationClass, order[i]);
    EXPECT_EQ(ours[i]->GetName(), names[i]);
    // Rules 1 and 15 to 18 are off until the user turns them on.
    EXPECT_EQ(ours[i]->IsEnabled(), i != 0 && i < 14);
    std::unique_ptr<TValidation> rule = ValidationClasses().Create(order[i]);
    EXPECT_EQ(rule->GetCategory(), categories[i]);
    EXPECT_EQ(rule->CanFix(), fixable[i]);
    EXPECT_TRUE(TGsObject::ClassRegistry().IsRegistered(order[i]));
  }
  try {
    // Registering a single rule twice throws, in contrast to registering the whole set again
    // below.
    RegisterValidation<TPeriodValidation>();
    FAIL() << "a second registration must be refused";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Validation TPeriodValidation has allready been registered");
  }
  // Registering the set again is harmless.
  EXPECT_NO_THROW(RegisterValidationRules());
}

TEST_F(ValidationRulesTest, DocumentRunChecksEveryRowWithTheEnabledRules) {
  TDocument doc;
  doc.AddLanguageCode("de");
  doc.SetCurrentLanguage(0);
  AddTestTarget(doc, u"A", {{u"a1", u"&Open..."}, {u"a2", u"Close"}, {u"a3", u"Name:"}});
  doc.Scan();
  TTarget* a = doc.FindTargetByName(u"A");
  // Only a1 and a3 are translated; a2 stays empty for the rule on missing translations.
  Translate(a->FindRow(u"a1"), u"\u00D6ffnen");
  Translate(a->FindRow(u"a3"), u"Nom:");
  doc.Validate();
  // a1 lacks its hotkey and its ellipsis; a2 has no translation, but that
  // rule is off by default; a3 is fine.
  std::vector<WideString> messages = Messages(doc.Validator());
  // Both findings belong to a1. The periods rule is eighth in the order and the hotkey count rule
  // tenth, which fixes the order of the messages.
  EXPECT_EQ(messages, (std::vector<WideString>{u"'\u00D6ffnen' has no '...' string",
                                               u"'&Open...' has a translation of '\u00D6ffnen' but it does not have a hotkey"}));
  for (int i = 0; i < doc.Validator().GetValidationCount(); ++i)
    EXPECT_EQ(doc.Validator().GetValidation(i)->GetTarget(), a);

  // An excluded finding stays out of the next run.
  doc.Validator().FindType("TTranslationValidation")->SetEnabled(true);
  // An exclusion is made of the rule's class, the row's context and the native text. It silences
  // the missing "..." of a1 and leaves that row's hotkey finding alone.
  doc.ExcludedValidations().AddNew("TPeriodsValidation", a->FindRow(u"a1")->GetLocalContext(), u"&Open...");
  doc.Validate();
  messages = Messages(doc.Validator());
  // Row by row, each row by every rule in order.
  EXPECT_EQ(messages, (std::vector<WideString>{u"'&Open...' has a translation of '\u00D6ffnen' but it does not have a hotkey",
                                               u"'Close' has not translation"}));
  // Locating a finding shows its row and selects its node.
  TFakeView view;
  doc.SetView(&view);
  doc.Validator().GetValidation(0)->Show();
  EXPECT_EQ(view.Selected, a->FindRow(u"a1")->GetNode());
  // The view is declared after the document and so destroyed before it; the document has to let go
  // of it first.
  doc.SetView(nullptr);

  // Fix all repairs what can be repaired.
  doc.Validator().FixAll();
  // The hotkey is back but "..." is not: the excluded finding was not part of the last run, so
  // there was nothing to fix for it. The missing translation of a2 cannot be fixed at all.
  EXPECT_EQ(TranslationOf(a->FindRow(u"a1")), u"&\u00D6ffnen");

  // A selection: only the rows below the node are checked; the task steps
  // once per node and one more.
  AddTestTarget(doc, u"B", {{u"b1", u"Help"}});
  doc.Scan();
  TTarget* b = doc.FindTargetByName(u"B");
  // The findings of the earlier run are replaced, so a2 no longer appears although it is still
  // untranslated.
  doc.Validate(*b);
  EXPECT_EQ(Messages(doc.Validator()), std::vector<WideString>{u"'Help' has not translation"});
  // The whole project: a1 was fixed, a2 and b1 lack translations.
  doc.Validate();
  // Although a1 still lacks its "...", it stays out of the list because the exclusion is still in
  // force.
  EXPECT_EQ(Messages(doc.Validator()),
            (std::vector<WideString>{u"'Close' has not translation", u"'Help' has not translation"}));
}

// A form: Form1 with a page control of two sheets.
class FormRulesTest : public ValidationRulesTest {
 protected:
  void SetUp() override {
    ValidationRulesTest::SetUp();
    doc.UseExcludeChars = false;  // numbers and empty texts make rows too
    doc.AddLanguageCode("de");
    doc.SetCurrentLanguage(0);
    auto target = std::make_unique<TFormTarget>();
    target->SetName(u"F");
    // The bounds are strings as well: 10 and 50 are the native left and width that the moved and
    // resized rules compare with.
    target->Strings = {{u"open1", u"&Open"}, {u"open2", u"&Options"}, {u"close", u"&Close"},
                       {u"left", u"10"},     {u"width", u"50"},       {u"text", u"&Text"}, {u"empty", u""}};
    TFormTarget* raw = target.get();
    raw->SetParent(&doc, std::move(target));
    doc.Scan();
    node = dynamic_cast<TFakeFormNode*>(raw->FindNode(u"Form1"));
    ASSERT_NE(node, nullptr);
    // Stops the setup here if a string made no row, before a test puts a null row into a
    // component.
    for (const char16_t* name : {u"open1", u"open2", u"close", u"left", u"width", u"text", u"empty"})
      ASSERT_NE(Row(name), nullptr) << WideToUtf8(name);
    form = node->Form.get();
  }
  TRow* Row(const WideString& name) { return node->FindRow(name); }
  // Clears earlier findings first, so the number returned belongs to this rule alone. The findings
  // stay in the validator after the temporary rule is gone and can be read until the next Run.
  int Run(TValidation&& rule) {
    doc.Validator().ClearResults();
    rule.SetValidator(&doc.Validator());
    rule.ValidateNode(*node);
    return doc.Validator().GetValidationCount();
  }

  TDocument doc;
  // The document owns the node and the node owns the form, so these two pointers are good only as
  // long as doc is.
  TFakeFormNode* node = nullptr;
  TFakeComponent* form = nullptr;
};

TEST_F(FormRulesTest, DuplicateHotkeysCountPerSheet) {
  TFakeComponent& pages = form->Add(TFakeComponent::kPageControl, u"Pages");
  TFakeComponent& sheet1 = pages.Add(TFakeComponent::kTabSheet, u"Sheet1");
  TFakeComponent& sheet2 = pages.Add(TFakeComponent::kTabSheet, u"Sheet2");
  sheet1.Add(TFakeComponent::kControl, u"OpenButton", Row(u"open1"));
  TFakeComponent& second = sheet1.Add(TFakeComponent::kControl, u"OptionsButton", Row(u"open2"));
  ASSERT_NE(Row(u"open1"), nullptr);

  // '&O' twice on one sheet: one finding for each of the pair.
  EXPECT_EQ(Run(TDuplicateFormHotkeyValidation()), 2);
  EXPECT_EQ(Messages(doc.Validator()),
            (std::vector<WideString>{u"'Form1' form contains duplicate hotkeys '&Open'",
                                     u"'Form1' form contains duplicate hotkeys '&Options'"}));
  EXPECT_EQ(doc.Validator().GetValidation(0)->GetRow(), Row(u"open1"));
  EXPECT_EQ(doc.Validator().GetValidation(0)->GetTarget(), node->GetTarget());

  // On different sheets they do not clash.
  std::unique_ptr<TFakeComponent> moved = std::move(sheet1.Children.back());
  // Removes the slot that the move left null, so the rule does not meet an empty child. Parent is
  // then set by hand, as only Add does that by itself.
  sheet1.Children.pop_back();
  moved->Parent = &sheet2;
  sheet2.Children.push_back(std::move(moved));
  EXPECT_EQ(Run(TDuplicateFormHotkeyValidation()), 0);

  // A form-level control visited before the sheets (sheet 0) whose shown
  // translation has an 'o': the clash is reported for the sheet components
  // only, case ignored.
  (void)second;
  auto top = std::make_unique<TFakeComponent>();
  top->Kind = TFakeComponent::kControl;
  top->Name = u"TopButton";
  top->Caption = Row(u"close");
  top->Parent = form;
  // Put in front of the page control, so that the walk over the form meets it before any sheet.
  form->Children.insert(form->Children.begin(), std::move(top));
  // Not yet translated, the top button counts with its native "&Close", whose C clashes with
  // neither O.
  EXPECT_EQ(Run(TDuplicateFormHotkeyValidation()), 0);
  Translate(Row(u"close"), u"&offnen");
  // The button's o now meets "&Open" on the first sheet and "&Options" on the second, one finding
  // for each.
  ASSERT_EQ(Run(TDuplicateFormHotkeyValidation()), 2);
  EXPECT_EQ(doc.Validator().GetValidation(0)->GetRow(), Row(u"open1"));
  EXPECT_EQ(doc.Validator().GetValidation(1)->GetRow(), Row(u"open2"));
}

// A control after a page control lies on the form again, not on the last
// sheet: it clashes with a control of the first sheet, and two controls
// after the page control clash with each other but not with the last sheet.
TEST_F(FormRulesTest, ControlsAfterAPageControlAreOnTheFormLevel) {
  TFakeComponent& pages = form->Add(TFakeComponent::kPageControl, u"Pages");
  TFakeComponent& sheet1 = pages.Add(TFakeComponent::kTabSheet, u"Sheet1");
  TFakeComponent& sheet2 = pages.Add(TFakeComponent::kTabSheet, u"Sheet2");
  sheet1.Add(TFakeComponent::kControl, u"OpenButton", Row(u"open1"));
  form->Add(TFakeComponent::kControl, u"OptionsButton", Row(u"open2"));
  // Called directly to see the sheet numbers: 0 is the form itself, and the sheets count from 1.
  std::vector<TComponentHotkey> hotkeys = TDuplicateHotkeyValidation::CollectHotkeys(*form);
  ASSERT_EQ(hotkeys.size(), 2u);
  EXPECT_EQ(hotkeys[0].Sheet, 1);
  EXPECT_EQ(hotkeys[1].Sheet, 0);
  // In a clash between a sheet and the form level only the component on the sheet is reported,
  // hence 1 and not 2.
  ASSERT_EQ(Run(TDuplicateFormHotkeyValidation()), 1);
  EXPECT_EQ(doc.Validator().GetValidation(0)->GetRow(), Row(u"open1"));

  Translate(Row(u"open1"), u"&Datei");
  sheet2.Add(TFakeComponent::kControl, u"CloseButton", Row(u"close"));
  form->Add(TFakeComponent::kControl, u"TopButton", Row(u"close"));
  // The hotkeys are now D on sheet 1, S on sheet 2, and O and S on the form level, which leaves S
  // as the one clash.
  Translate(Row(u"close"), u"&Schlie\u00DFen");
  // The two "&Schließen" share one row; the one on sheet 2 clashes with the
  // form-level one, and the form-level pair "&Options"/"&Schließen" does not.
  EXPECT_EQ(Run(TDuplicateFormHotkeyValidation()), 1);
}

TEST_F(FormRulesTest, ComponentWithoutCaptionUsesItsTextAndMarkersAreSkipped) {
  // The caption row exists but its text is empty. That counts as no caption, so the hotkey is
  // taken from the text row set next.
  TFakeComponent& edit = form->Add(TFakeComponent::kControl, u"Edit1", Row(u"empty"));
  edit.Text = Row(u"text");
  TFakeComponent& label = form->Add(TFakeComponent::kControl, u"Label1", Row(u"open1"));
  Translate(Row(u"open1"), u"&Tasten");
  std::vector<TComponentHotkey> hotkeys = TDuplicateHotkeyValidation::CollectHotkeys(*form);
  ASSERT_EQ(hotkeys.size(), 2u);
  EXPECT_EQ(hotkeys[0].Component, &edit);
  // The row stored is the one the hotkey came from, so a finding leads to the text and not to the
  // empty caption.
  EXPECT_EQ(hotkeys[0].Row, Row(u"text"));
  EXPECT_EQ(hotkeys[1].Component, &label);
  EXPECT_EQ(hotkeys[1].Hotkey, u'T');
  // T from the native "&Text" meets T from the translated "&Tasten" on the same level, so both
  // components are reported.
  EXPECT_EQ(Run(TDuplicateFormHotkeyValidation()), 2);
}

TEST_F(FormRulesTest, UnknownComponentsSkipFramesAndInlineForms) {
  TFakeComponent& unknown = form->Add(TFakeComponent::kDefault, u"Grid1");
  unknown.TypeName = u"TAdvGrid";
  TFakeComponent& frame = form->Add(TFakeComponent::kDefault, u"Frame1");
  // Set to true this keeps Frame1 out of the findings, although its kind is the same as that of
  // the grid.
  frame.Unmapped = true;
  EXPECT_EQ(Run(TUnknownComponentValidation()), 1);
  EXPECT_EQ(Messages(doc.Validator())[0], u"The component 'TAdvGrid' has not been mapped");
  // The finding is about a component and not about a text, so it has no row.
  EXPECT_EQ(doc.Validator().GetValidation(0)->GetRow(), nullptr);
}

TEST_F(FormRulesTest, OverlapAndOutOfClientFollowTheParentsClientArea) {
  form->Place(0, 0, 200, 100);
  // A covers 10 to 60 across and 10 to 30 down, B 40 to 90 and 15 to 35; they share 40 to 60 by 15
  // to 30.
  form->Add(TFakeComponent::kControl, u"A").Place(10, 10, 50, 20);
  form->Add(TFakeComponent::kControl, u"B").Place(40, 15, 50, 20);     // overlaps A
  TFakeComponent& panel = form->Add(TFakeComponent::kControl, u"Panel").Place(100, 50, 60, 40);
  // Read as form coordinates, 5 to 15 would cut into A at 10. Positions count from the panel, so
  // only controls with the same parent are compared.
  panel.Add(TFakeComponent::kControl, u"Inner").Place(5, 5, 10, 10);  // inside the panel: no overlap
  // Ends at 30 + 40 = 70, while the panel is 60 wide.
  panel.Add(TFakeComponent::kControl, u"Wide").Place(30, 5, 40, 10);  // beyond the panel's client width
  // Covers the whole form, yet being non-visual it overlaps nothing.
  form->Add(TFakeComponent::kControl, u"Hidden").Place(0, 0, 200, 100).NonVisual = true;
  form->Add(TFakeComponent::kPlain, u"Timer1");

  // One overlapping pair gives two findings, one for A and one for B.
  EXPECT_EQ(Run(TOverlappingControlValidation()), 2);
  EXPECT_EQ(Messages(doc.Validator())[0], u"The 'Form1' contains overlapping controls");
  EXPECT_EQ(Run(TOutOfClientControlValidation()), 1);
  EXPECT_EQ(Messages(doc.Validator())[0], u"The control 'Wide: TButton' is out of client area");
  // One unit left of the client area is enough, so A joins Wide in the next count.
  form->Children[0]->Place(-1, 10, 50, 20);
  EXPECT_EQ(Run(TOutOfClientControlValidation()), 2);
}

TEST_F(FormRulesTest, MovedAndResizedControlsRevertToTheirNativeBounds) {
  TFakeComponent& button = form->Add(TFakeComponent::kControl, u"Button1");
  button.Bounds[IValidatedComponent::biLeft] = Row(u"left");
  button.Bounds[IValidatedComponent::biWidth] = Row(u"width");
  // With no translation the native bounds apply, so nothing has moved or been resized.
  EXPECT_EQ(Run(TMovedControlValidation()), 0);
  EXPECT_EQ(Run(TResizedControlValidation()), 0);
  Translate(Row(u"left"), u"10");  // the native value again
  EXPECT_EQ(Run(TMovedControlValidation()), 0);
  Translate(Row(u"left"), u"14");
  Translate(Row(u"width"), u"80");
  // Each rule looks at its own bounds: this one sees the width go from 50 to 80, the next one the
  // left from 10 to 14.
  ASSERT_EQ(Run(TResizedControlValidation()), 1);
  EXPECT_EQ(Messages(doc.Validator())[0], u"The control 'Button1: TButton' has been resized");
  // Run last on purpose, as the menu below works on the findings that are then in the validator.
  ASSERT_EQ(Run(TMovedControlValidation()), 1);
  EXPECT_EQ(Messages(doc.Validator())[0], u"The control 'Button1: TButton' has been moved");

  // "Revert All" asks first, then reverts every finding.
  struct TMenu : IGsPopupMenu {
    std::vector<TEntry> items;
    void AddItem(const TEntry& entry) override { items.push_back(entry); }
    void AddSeparator() override {}
    // Returns the menu itself, so entries of a submenu would land in the same list.
    IGsPopupMenu& AddSubmenu(const WideString&, const std::string&) override { return *this; }
  } menu;
  doc.Validator().GetValidation(0)->BuildPopupMenu(menu);
  ASSERT_GE(menu.items.size(), 2u);
  EXPECT_EQ(menu.items[0].Caption, u"Revert");
  EXPECT_EQ(menu.items[1].Caption, u"Revert All");
  // The answer to the question that "Revert All" asks; it has to be queued before the action runs.
  ui.answers.push_back(true);
  menu.items[1].Action();
  // The translation is emptied, which makes the native 10 apply again. The width keeps its 80,
  // because the finding of the resize rule was cleared by the later run.
  EXPECT_EQ(TranslationOf(Row(u"left")), u"");
  EXPECT_EQ(TranslationOf(Row(u"width")), u"80");
  EXPECT_EQ(button.Refreshed, 1);
  EXPECT_EQ(Run(TMovedControlValidation()), 0);
}

TEST_F(FormRulesTest, AnUnknownComponentOffersItsMappingWhenTheTargetHasMappings) {
  struct TMappedComponent : TFakeComponent {
    void AddMapItem(IGsPopupMenu& menu) override { menu.AddItem({u"Map component...", "Mapping", [] {}}); }
  };
  // Built by hand because Add makes plain TFakeComponent objects, so the kind and the parent have
  // to be set here.
  auto mapped = std::make_unique<TMappedComponent>();
  mapped->Kind = TFakeComponent::kDefault;
  mapped->Parent = form;
  form->Children.push_back(std::move(mapped));
  ASSERT_EQ(Run(TUnknownComponentValidation()), 1);
  struct TMenu : IGsPopupMenu {
    std::vector<WideString> captions;
    void AddItem(const TEntry& entry) override { captions.push_back(entry.Caption); }
    void AddSeparator() override {}
    IGsPopupMenu& AddSubmenu(const WideString&, const std::string&) override { return *this; }
  };
  // The test target has no mappings; a finding without a row offers nothing.
  TMenu plain;
  doc.Validator().GetValidation(0)->BuildPopupMenu(plain);
  EXPECT_TRUE(plain.captions.empty());
  // The finding was made before this change. The target is asked when the menu is built, so the
  // rule need not run again.
  static_cast<TFormTarget*>(node->GetTarget())->Mappings = 1;
  TMenu menu;
  doc.Validator().GetValidation(0)->BuildPopupMenu(menu);
  EXPECT_EQ(menu.captions, std::vector<WideString>{u"Map component..."});
}

TEST_F(FormRulesTest, NodesWithoutAFormArePassedOver) {
  // The component is the same kind that gives a finding on a real form, so a count of 0 shows that
  // the rule stops at the root before it looks at the children.
  form->Kind = TFakeComponent::kControl;  // no longer a form
  form->Add(TFakeComponent::kDefault, u"Grid1");
  EXPECT_EQ(Run(TUnknownComponentValidation()), 0);
}

}  // namespace
}  // namespace gs::testing
