/*
 * Implements the validation rules in two families, one testing a row's native text against its
 * translation, the other walking the component tree of a node's form. The base class stores the
 * row or node, runs the rule's own test and hands the rule object to the validator as a finding,
 * so a rule must set its result fields before that call. Those fields then serve the name,
 * message, display and repair methods, and Assign carries them from one object to another. Row
 * repairs edit a local text that the base writes back to the current translation. One registration
 * function at the end enters the concrete rules in order.
 */
#include "exchange/validation/validation_rules.h"

#include <algorithm>

#include "foundation/format_items.h"
#include "foundation/scope_exit.h"
#include "project/document/document.h"
#include "project/model/fields.h"
#include "foundation/hotkey_transfer.h"
#include "project/model/nodes.h"
#include "project/model/rows.h"
#include "project/targets/targets.h"
#include "exchange/validation/validation_rules_strings.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode_case.h"

namespace gs {

namespace {

bool TextContains(std::u16string_view text, std::u16string_view part) { return text.find(part) != std::u16string_view::npos; }

int CountOf(std::u16string_view text, char16_t c) { return static_cast<int>(std::count(text.begin(), text.end(), c)); }

// Counts U+0020 only, so tabs and no-break spaces end the run. A text made up of blanks alone is
// counted in full here and again by TrailingSpaceCount.
int LeadingSpaceCount(std::u16string_view text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] == u' ') ++n;
  return static_cast<int>(n);
}

int TrailingSpaceCount(std::u16string_view text) {
  std::size_t n = 0;
  while (n < text.size() && text[text.size() - 1 - n] == u' ') ++n;
  return static_cast<int>(n);
}

// A missing field reads as empty text, which lets callers pass a row's value on without testing it
// first.
WideString TextOf(const TField* field) { return field ? field->GetAsText() : WideString(); }

// The character after the first '&' of TEXT; 0 without one, for a final
// '&' or for "&&".
char16_t HotkeyOf(std::u16string_view text) {
  std::size_t amp = text.find(u'&');
  // The length test must come before the read of the next character, since '&' may be the last
  // one.
  if (amp == std::u16string_view::npos || amp + 1 >= text.size() || text[amp + 1] == u'&') return 0;
  return text[amp + 1];
}

// Case is ignored, so "&Save" and "&size" claim the same key.
bool SameHotkey(char16_t a, char16_t b) {
  return CompareTextNoCase(std::u16string_view(&a, 1), std::u16string_view(&b, 1)) == 0;
}

}  // namespace


// ---------------------------------------------------------------------------
// Row rules

void TRowValidation::Assign(const TGsObject& source) {
  // Each level copies the base part first and then its own fields. A subclass that adds a result
  // field must extend Assign too, or the assigned object would build its message from the default
  // value.
  TValidation::Assign(source);
  row_ = GsCast<TRowValidation>(source).row_;
}

TTarget* TRowValidation::GetTarget() const { return row_ ? row_->GetTarget() : nullptr; }

void TRowValidation::ValidateRow(TRow& row) {
  // Set before the tests because NativeText reads the row through this member, and the Test
  // methods use it without a null check. Test must therefore not be called before a row has been
  // set.
  row_ = &row;
  if (!row.GetNative() || !row.IsString() || NativeText().empty()) return;
  // Test starts from a pass, so a rule that returns early without touching the flag accepts the
  // row. That is how rules skip rows they do not apply to, such as those with an empty
  // translation.
  bool passed = true;
  Test(passed);
  if (!passed && GetValidator()) GetValidator()->AddValidation(*this);
}

// Runs at most once per finding. An empty translation is left alone and the finding stays unfixed,
// as there is no text to repair.
void TRowValidation::Fix() {
  if (IsFixed()) return;
  WideString text = TranslationText();
  if (text.empty()) return;
  FixText(text);
  SetTranslationText(text);
  MarkFixed();
  InvalidateView();
}

void TRowValidation::Show() {
  if (TDocument* doc = GetDocument(); doc && row_) doc->ShowRow(*row_, true, 0, false);
}

WideString TRowValidation::NativeText() const {
  if (!row_ || !row_->GetNative() || !row_->IsString()) return {};
  return row_->GetNative()->GetAsText();
}

WideString TRowValidation::TranslationText() const {
  if (!row_ || !row_->GetNative() || !row_->IsString()) return {};
  return TextOf(row_->GetCurrentValue());
}

WideString TRowValidation::ShortTranslationText() const {
  WideString text = TranslationText();
  if (text.empty()) return {};
  // Without a line break the result is npos, and substr then takes the whole text. A text that
  // begins with a break yields just "...".
  std::size_t end = text.find_first_of(u"\r\n");
  WideString line = text.substr(0, end);
  if (line.size() > 80) line.resize(80);
  return line + u"...";
}

// Creates the value on demand, so a translation that has none yet can still receive text. A row
// without a current translation is left as it is and its document is not marked modified.
void TRowValidation::SetTranslationText(const WideString& text) {
  if (!row_) return;
  TTranslation* translation = row_->GetCurrentTranslation();
  if (!translation) return;
  if (!translation->GetValue()) translation->CreateValue();
  if (TField* value = translation->GetValue()) value->SetAsText(text);
  if (TDocument* doc = row_->GetDocument()) doc->Modified();
}

// Once a row is set, its own document decides, and the finding's document serves only when there
// is no row. With neither, the native language is taken to be English.
AnsiString TRowValidation::NativeLanguageCode() const {
  TDocument* doc = row_ ? row_->GetDocument() : GetDocument();
  return doc ? doc->DocumentLanguage().GetLanguageCode() : AnsiString("en");
}

// Empty when there is no document or no current language; the mark rules then treat it like any
// language other than "ja".
AnsiString TRowValidation::TranslationLanguageCode() const {
  TDocument* doc = row_ ? row_->GetDocument() : GetDocument();
  TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  return language ? language->GetLanguageCode() : AnsiString();
}

// 1 ------------------------------------------------------------------------
WideString TTranslationValidation::GetName() const { return LoadResString(SValTranslationName); }
WideString TTranslationValidation::GetMessage() const { return Format(SValTranslationMessage, {NativeText()}); }
void TTranslationValidation::Test(bool& passed) {
  // A disabled row keeps the initial pass, so it may stay untranslated without a finding.
  if (row_->IsEnabled()) passed = !TranslationText().empty();
}

// 2 ------------------------------------------------------------------------
WideString TFormatValidation::GetName() const { return LoadResString(SValFormatName); }
WideString TFormatValidation::GetMessage() const { return Format(SValFormatMessage, {TranslationText()}); }
// Compares the placeholders as a collection without regard to order, because a translation may
// need to rearrange them. The target does the parsing, so a row without one passes.
void TFormatValidation::Test(bool& passed) {
  const WideString translation = TranslationText();
  if (translation.empty() || row_->GetMessageString() == msNo) return;
  const WideString native = NativeText();
  TTarget* target = row_->GetTarget();
  if (!target) return;
  // In automatic mode the target judges from the native text whether it is a message string at
  // all. The other modes apart from msNo go straight to the comparison.
  if (row_->GetMessageString() == msAutomatic && !target->IsMessageString(native)) return;
  TGsFormatItems nativeItems, translationItems;
  target->GetFormatItems(native, nativeItems);
  target->GetFormatItems(translation, translationItems);
  // Equal counts are needed for the loop below: it looks for a partner for each native item only,
  // so a surplus item in the translation would go unnoticed there.
  if (nativeItems.Count() != translationItems.Count()) {
    passed = false;
    return;
  }
  for (int i = 0; i < nativeItems.Count(); ++i) {
    const TGsFormatItem* item = nativeItems.GetItem(i);
    int match = -1;
    for (int j = 0; j < translationItems.Count() && match < 0; ++j)
      if (translationItems.GetItem(j)->SameAs(*item)) match = j;
    if (match < 0) {
      passed = false;
      return;
    }
    // A matched item is used up, so repeats are counted. With native items A, A and translated
    // items A, B, the first A takes the only A, the second finds just B, and the test fails.
    translationItems.Delete(match);
  }
}

// 3 ------------------------------------------------------------------------
WideString TNewLineValidation::GetName() const { return LoadResString(SValNewLineName); }
WideString TNewLineValidation::GetMessage() const { return Format(SValNewLineMessage, {ShortTranslationText()}); }
void TNewLineValidation::Test(bool& passed) {
  const WideString translation = TranslationText();
  if (translation.empty()) return;
  const WideString native = NativeText();
  // Carriage returns and line feeds are counted apart, so "a\r\nb" against "a\nb" fails with 1 and
  // 1 against 0 and 1. Where the breaks stand is not compared.
  passed = CountOf(native, u'\r') == CountOf(translation, u'\r') && CountOf(native, u'\n') == CountOf(translation, u'\n');
}

// 4 ------------------------------------------------------------------------
WideString TWhiteSpaceValidation::GetName() const { return LoadResString(SValWhiteSpaceName); }
WideString TWhiteSpaceValidation::GetMessage() const { return Format(SValWhiteSpaceMessage, {TranslationText()}); }
void TWhiteSpaceValidation::Test(bool& passed) {
  const WideString translation = TranslationText();
  if (translation.empty()) return;
  const WideString native = NativeText();
  passed = LeadingSpaceCount(native) == LeadingSpaceCount(translation) &&
           TrailingSpaceCount(native) == TrailingSpaceCount(translation);
}
// Brings the blanks at both ends to the native's counts. With native " Name " and text "Nom  ",
// one blank is inserted in front (1 against 0) and one is cut from the end (1 against 2), giving "
// Nom ".
void TWhiteSpaceValidation::FixText(WideString& text) {
  const WideString native = NativeText();
  const int a = LeadingSpaceCount(native), b = LeadingSpaceCount(text);
  if (b < a)
    text.insert(0, static_cast<std::size_t>(a - b), u' ');
  else if (b > a)
    text.erase(0, static_cast<std::size_t>(b - a));
  // Counted after the leading edit, since for a text of blanks alone that edit changes the
  // trailing count as well.
  const int c = TrailingSpaceCount(native), d = TrailingSpaceCount(text);
  if (d < c)
    text.append(static_cast<std::size_t>(c - d), u' ');
  else if (d > c)
    text.erase(text.size() - static_cast<std::size_t>(d - c));
}

// 5 ------------------------------------------------------------------------
WideString TTabValidation::GetName() const { return LoadResString(SValTabName); }
WideString TTabValidation::GetMessage() const { return Format(SValTabMessage, {NativeText(), TranslationText()}); }
void TTabValidation::Test(bool& passed) {
  const WideString translation = TranslationText();
  // Only the presence of a tab matters, not the number, and a tab found only in the translation is
  // accepted.
  if (translation.empty() || !TextContains(NativeText(), u"\t")) return;
  passed = TextContains(translation, u"\t");
}

// 6 ------------------------------------------------------------------------
void TSymbolValidation::Assign(const TGsObject& source) {
  TRowValidation::Assign(source);
  Symbol = GsCast<TSymbolValidation>(source).Symbol;
}
WideString TSymbolValidation::GetName() const { return LoadResString(SValSymbolName); }
WideString TSymbolValidation::GetMessage() const {
  return Format(SValSymbolMessage, {TranslationText(), WideString(1, Symbol)});
}
void TSymbolValidation::Test(bool& passed) {
  const WideString translation = TranslationText();
  if (translation.empty()) return;
  TDocument* doc = row_->GetDocument();
  const WideString symbols = doc ? doc->SymbolChars : WideString(u"\u00A9\u00AE");
  const WideString native = NativeText();
  // The loop runs on after a hit, so with several symbols missing the message names the last of
  // them in the order of the list.
  for (char16_t symbol : symbols)
    if (native.find(symbol) != WideString::npos && translation.find(symbol) == WideString::npos) {
      Symbol = symbol;
      passed = false;
    }
}

// 7 to 9 -------------------------------------------------------------------
void TMissingStringValidation::Assign(const TGsObject& source) {
  TRowValidation::Assign(source);
  State = GsCast<TMissingStringValidation>(source).State;
}

// The name follows State, so it changes with the finding. A new object has state 0 and gives the
// missing-mark name.
WideString TMissingStringValidation::GetName() const { return State == 0 ? GetMissingName() : GetExtraName(); }

WideString TMissingStringValidation::GetMessage() const {
  // Both messages show the first mark of the translation's language, the same one that FixText
  // appends.
  const WideString mark = GetMark(TranslationLanguageCode(), 0);
  return Format(State == 0 ? SValMissingMarkMessage : SValExtraMarkMessage, {TranslationText(), mark});
}

bool TMissingStringValidation::EndsWithMark(const WideString& text, const AnsiString& language,
                                            const AnsiString& otherLanguage, const WideString& otherText) const {
  bool ends = false;
  for (int i = 0; i < GetMarkCount(language); ++i) {
    const WideString mark = GetMark(language, i);
    std::size_t at = text.find(mark);
    if (at == WideString::npos) continue;
    // The first occurrence must be the end of the text. For "Wait..." and the mark "." it is found
    // at 4, and 4 + 1 is not 7, so an ellipsis does not count as a closing period.
    ends = at + mark.size() == text.size();
    // The first mark that occurs at all decides, even when it is not at the end; later marks of
    // the language are then not tried.
    break;
  }
  if (!ends) return false;
  // A mark anywhere in the other text rules the finding out, not only one at its end. This keeps
  // the rule quiet when the translation has moved the mark.
  for (int i = 0; i < GetMarkCount(otherLanguage); ++i)
    if (TextContains(otherText, GetMark(otherLanguage, i))) return false;
  return true;
}

// Asks the same question in both directions. Native "Done." with "Fertig" gives state 0, and
// native "Done" with "Fertig." gives state 1. When both texts hold a mark of their language,
// neither branch applies and the row passes.
void TMissingStringValidation::Test(bool& passed) {
  const WideString translation = TranslationText();
  if (translation.empty()) return;
  const WideString native = NativeText();
  const AnsiString nativeLanguage = NativeLanguageCode(), translationLanguage = TranslationLanguageCode();
  if (EndsWithMark(native, nativeLanguage, translationLanguage, translation)) {
    State = 0;
    passed = false;
  } else if (EndsWithMark(translation, translationLanguage, nativeLanguage, native)) {
    State = 1;
    passed = false;
  }
}

// Examines the text afresh instead of relying on State, so a translation corrected in the meantime
// is left unchanged. "Fertig" gains the mark when the native ends with one, and "Fertig." loses it
// when the native has none.
void TMissingStringValidation::FixText(WideString& text) {
  const WideString native = NativeText();
  const AnsiString nativeLanguage = NativeLanguageCode(), translationLanguage = TranslationLanguageCode();
  const WideString mark = GetMark(translationLanguage, 0);
  if (EndsWithMark(native, nativeLanguage, translationLanguage, text))
    text += mark;
  else if (EndsWithMark(text, translationLanguage, nativeLanguage, native))
    text.erase(text.size() - std::min(text.size(), mark.size()));
}

WideString TPeriodValidation::GetMissingName() const { return LoadResString(SValMissingPeriod); }
WideString TPeriodValidation::GetExtraName() const { return LoadResString(SValExtraPeriod); }
// Japanese has two marks, the ideographic full stop and then the ASCII period. The order matters:
// index 0 is tried first, named in messages and used for repairs, while both are accepted as an
// ending.
int TPeriodValidation::GetMarkCount(const AnsiString& language) const { return language == "ja" ? 2 : 1; }
WideString TPeriodValidation::GetMark(const AnsiString& language, int index) const {
  return language == "ja" && index == 0 ? WideString(u"\u3002") : WideString(u".");
}

WideString TPeriodsValidation::GetMissingName() const { return LoadResString(SValMissingPeriods); }
WideString TPeriodsValidation::GetExtraName() const { return LoadResString(SValExtraPeriods); }

WideString TColonValidation::GetMissingName() const { return LoadResString(SValMissingColon); }
WideString TColonValidation::GetExtraName() const { return LoadResString(SValExtraColon); }
// As with periods, the full-width colon comes first for Japanese and the ASCII colon second. Both
// are one character long, so the erase in FixText, measured by the first, fits either.
int TColonValidation::GetMarkCount(const AnsiString& language) const { return language == "ja" ? 2 : 1; }
WideString TColonValidation::GetMark(const AnsiString& language, int index) const {
  return language == "ja" && index == 0 ? WideString(u"\uFF1A") : WideString(u":");
}

// 10 -----------------------------------------------------------------------
WideString THotkeyCountValidation::GetName() const { return LoadResString(SValHotkeyCountName); }
WideString THotkeyCountValidation::GetMessage() const {
  const WideString native = NativeText();
  // The direction is not stored by Test but read again from the native text: an '&' there selects
  // the missing message, otherwise the extra one.
  return Format(TextContains(native, u"&") ? SValHotkeyMissingMessage : SValHotkeyExtraMessage,
                {native, TranslationText()});
}
void THotkeyCountValidation::Test(bool& passed) {
  const WideString translation = TranslationText();
  if (translation.empty()) return;
  const WideString native = NativeText();
  if (HasHotkey(native, translation) || HasHotkey(translation, native)) passed = false;
}
// Repeats the two questions of Test in the same order and picks the repair from the one that
// holds. If neither does, the text stays as it is.
void THotkeyCountValidation::FixText(WideString& text) {
  const WideString native = NativeText();
  if (HasHotkey(native, text))
    text = AddHotkey(text);
  else if (HasHotkey(text, native))
    text = RemoveHotkeys(text);
}

// 11 -----------------------------------------------------------------------
void THotkeyCharacterValidation::Assign(const TGsObject& source) {
  THotkeyValidation::Assign(source);
  Character = GsCast<THotkeyCharacterValidation>(source).Character;
}
WideString THotkeyCharacterValidation::GetName() const { return LoadResString(SValHotkeyCharacterName); }
WideString THotkeyCharacterValidation::GetMessage() const {
  // Control characters cannot be shown as themselves, so a tab appears as "#9". A blank is 32 and
  // is put into the message as it stands.
  const WideString character = Character <= 31 ? Format(u"#%d", {static_cast<int>(Character)}) : WideString(1, Character);
  return Format(SValHotkeyCharacterMessage, {character, TranslationText()});
}
void THotkeyCharacterValidation::Test(bool& passed) {
  const WideString translation = TranslationText();
  // Rows whose native text has no '&' are skipped, so this rule speaks only about hotkeys that the
  // native has too.
  if (translation.empty() || !TextContains(NativeText(), u"&")) return;
  std::size_t amp = translation.find(u'&');
  if (amp == WideString::npos || amp + 1 >= translation.size()) return;
  // Stored before the judgement, because GetMessage needs the character once the row fails.
  // Control characters, the blank and the underscore are rejected.
  Character = translation[amp + 1];
  if (Character <= 32 || Character == u'_') passed = false;
}

// 12 -----------------------------------------------------------------------
WideString THotkeyPositionValidation::GetName() const { return LoadResString(SValHotkeyPositionName); }
WideString THotkeyPositionValidation::GetMessage() const {
  const WideString translation = TranslationText();
  return translation.empty() ? Format(SValHotkeyNativePositionMessage, {NativeText()})
                             : Format(SValHotkeyPositionMessage, {translation});
}
void THotkeyPositionValidation::Test(bool& passed) {
  const WideString native = NativeText();
  if (!TextContains(native, u"&")) return;
  // The native text is tested first, even when there is no translation, so an untranslated row can
  // produce a finding here. GetMessage has a separate wording for that case.
  if (!IsValidHotkeyPosition(native)) {
    passed = false;
    return;
  }
  const WideString translation = TranslationText();
  if (!translation.empty() && !IsValidHotkeyPosition(translation)) passed = false;
}

// ---------------------------------------------------------------------------
// Form rules

void TNodeValidation::Assign(const TGsObject& source) {
  TValidation::Assign(source);
  node_ = GsCast<TNodeValidation>(source).node_;
}

TTarget* TNodeValidation::GetTarget() const { return node_ ? node_->GetTarget() : nullptr; }

// A node without a form yields no findings. Unlike a row test with its single flag, NodeTest calls
// AddValidation itself and can do so many times for one form.
void TNodeValidation::ValidateNode(TNode& node) {
  node_ = &node;
  if (IValidatedComponent* form = GetValidatedForm(node)) NodeTest(*form);
}

void TNodeValidation::Show() {
  if (TDocument* doc = GetDocument(); doc && node_) doc->SelectNode(node_);
}

// 13 -----------------------------------------------------------------------
void TDuplicateHotkeyValidation::Assign(const TGsObject& source) {
  TNodeValidation::Assign(source);
  hotkeyRow_ = GsCast<TDuplicateHotkeyValidation>(source).hotkeyRow_;
}

// Replaces the node selection of the base class, since the finding belongs to one row and the grid
// can show exactly that row.
void TDuplicateHotkeyValidation::Show() {
  if (TDocument* doc = GetDocument(); doc && hotkeyRow_) doc->ShowRow(*hotkeyRow_, true, 0, false);
}

// Walks the tree depth first and records a component only when its shown text has a hotkey. For a
// button, a page control with two sheets and another button, the numbers run 0, then 1 and 2 for
// the contents of the sheets, then 0 again.
std::vector<TComponentHotkey> TDuplicateHotkeyValidation::CollectHotkeys(IValidatedComponent& form) {
  std::vector<TComponentHotkey> result;
  // Sheets are numbered in walk order, from 1 again at each page control. A
  // component lies on the sheet that holds it: once the walk leaves a sheet
  // the number of the one around it (0, the form level) holds again, so the
  // controls after a page control are not taken for its last sheet's.
  int counter = 0;
  int sheet = 0;
  // Held in a std::function so that the lambda can call itself; sheet and counter are shared by
  // all levels of the recursion.
  std::function<void(IValidatedComponent&)> visit = [&](IValidatedComponent& component) {
    const int outer = sheet;
    if (component.IsPageControl()) counter = 0;
    if (component.IsTabSheet()) sheet = ++counter;
    // The caption as shown, or the text when the caption has no native.
    TRow* row = component.GetCaptionRow();
    if (!row || NativeTextEmpty(row)) row = component.GetTextRow();
    if (row) {
      // The displayed text is read, not the native, so the clashes found are those of the language
      // on show.
      const char16_t hotkey = HotkeyOf(TextOf(row->GetDisplayValue()));
      if (hotkey) result.push_back({&component, hotkey, sheet, row});
    }
    for (int i = 0; i < component.GetValidatedCount(); ++i)
      if (IValidatedComponent* child = component.GetValidated(i)) visit(*child);
    sheet = outer;
  };
  visit(form);
  return result;
}

bool TDuplicateHotkeyValidation::NativeTextEmpty(const TRow* row) {
  return !row->GetNative() || row->GetNative()->GetAsText().empty();
}

// Each entry is compared with the whole list and also meets itself, hence the limit of 1. A hotkey
// on sheet 1 clashes with others there and with those at form level: "&Size" on sheet 1 and
// "&Save" at level 0 count 2 for "&Size". The same key on sheets 1 and 2 counts 1 each.
void TDuplicateHotkeyValidation::NodeTest(IValidatedComponent& form) {
  const std::vector<TComponentHotkey> hotkeys = CollectHotkeys(form);
  for (const TComponentHotkey& entry : hotkeys) {
    int count = 0;
    for (const TComponentHotkey& other : hotkeys)
      if (SameHotkey(other.Hotkey, entry.Hotkey) && (other.Sheet == entry.Sheet || other.Sheet == 0))
        ++count;
    if (count > 1) {
      // Replaced for each clash, so it has to be set before the finding is added.
      hotkeyRow_ = entry.Row;
      if (GetValidator()) GetValidator()->AddValidation(*this);
    }
  }
}

WideString TDuplicateFormHotkeyValidation::GetName() const { return LoadResString(SValDuplicateHotkeyName); }
WideString TDuplicateFormHotkeyValidation::GetMessage() const {
  return Format(SValDuplicateHotkeyMessage,
                {node_ ? node_->GetName() : WideString(), hotkeyRow_ ? TextOf(hotkeyRow_->GetDisplayValue()) : WideString()});
}

// 14 -----------------------------------------------------------------------
void TComponentValidation::Assign(const TGsObject& source) {
  TNodeValidation::Assign(source);
  component_ = GsCast<TComponentValidation>(source).component_;
}

// Selects the node first and then the component inside its view. The component is a plain pointer
// that is not owned, so it must still exist when the finding is shown.
void TComponentValidation::Show() {
  TNodeValidation::Show();
  if (component_) component_->SelectInView();
}

WideString TUnknownComponentValidation::GetName() const { return LoadResString(SValUnknownComponentName); }
WideString TUnknownComponentValidation::GetMessage() const {
  return Format(SValUnknownComponentMessage, {component_ ? component_->GetComponentTypeName() : WideString()});
}
// Reports components that are default controls and not flagged as unmapped. The walk goes on below
// a reported component, so its children can give findings of their own.
void TUnknownComponentValidation::NodeTest(IValidatedComponent& form) {
  std::function<void(IValidatedComponent&)> visit = [&](IValidatedComponent& component) {
    if (component.IsDefaultControl() && !component.IsUnmapped()) {
      component_ = &component;
      if (GetValidator()) GetValidator()->AddValidation(*this);
    }
    for (int i = 0; i < component.GetValidatedCount(); ++i)
      if (IValidatedComponent* child = component.GetValidated(i)) visit(*child);
  };
  visit(form);
}

// The mapping item is added before the inherited ones, which puts it at the top of the menu.
void TUnknownComponentValidation::BuildPopupMenu(IGsPopupMenu& menu) {
  if (TTarget* target = GetTarget(); target && target->HasComponents() && component_) component_->AddMapItem(menu);
  TComponentValidation::BuildPopupMenu(menu);
}

// 15 to 18 -----------------------------------------------------------------
void TControlValidation::Assign(const TGsObject& source) {
  TNodeValidation::Assign(source);
  control_ = GsCast<TControlValidation>(source).control_;
}

void TControlValidation::Show() {
  TNodeValidation::Show();
  if (control_) control_->SelectInView();
}

// Components that are not controls are passed over, but their children are still walked, so a
// control inside one is reached.
void TControlValidation::ForEachControl(IValidatedComponent& form,
                                        const std::function<void(IValidatedComponent&)>& visit) {
  std::function<void(IValidatedComponent&)> walk = [&](IValidatedComponent& component) {
    if (component.IsControl()) visit(component);
    for (int i = 0; i < component.GetValidatedCount(); ++i)
      if (IValidatedComponent* child = component.GetValidated(i)) walk(*child);
  };
  walk(form);
}

namespace {

// Right and Bottom are exclusive edges, left plus width and top plus height. The equality operator
// lets Overlap recognise containment.
struct TBox {
  int Left, Top, Right, Bottom;
  bool operator==(const TBox&) const = default;
};

TBox BoxOf(const IValidatedComponent& c) {
  return {c.GetBoundsLeft(), c.GetBoundsTop(), c.GetBoundsLeft() + c.GetBoundsWidth(),
          c.GetBoundsTop() + c.GetBoundsHeight()};
}

// Overlapping means a non-empty intersection that is neither box: a control
// wholly inside another does not overlap it.
bool Overlap(const TBox& a, const TBox& b) {
  // Boxes 0 to 10 and 8 to 20 across, of equal height, share the strip 8 to 10 and overlap. If the
  // second begins at 10 the strip is empty, so touching edges are no overlap. Identical boxes
  // count as contained.
  const TBox i{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
               std::min(a.Bottom, b.Bottom)};
  if (i.Left >= i.Right || i.Top >= i.Bottom) return false;
  return !(i == a) && !(i == b);
}

}  // namespace

WideString TOverlappingControlValidation::GetName() const { return LoadResString(SValOverlappingName); }
WideString TOverlappingControlValidation::GetMessage() const {
  return Format(SValOverlappingMessage, {node_ ? node_->GetName() : WideString()});
}
// Compares a control with its siblings only, as they are placed in the same parent. Non-visual
// components are left out on both sides.
void TOverlappingControlValidation::NodeTest(IValidatedComponent& form) {
  ForEachControl(form, [&](IValidatedComponent& control) {
    IValidatedComponent* parent = control.GetValidatedParent();
    if (!parent || control.IsNonVisual()) return;
    const TBox box = BoxOf(control);
    for (int i = 0; i < parent->GetValidatedCount(); ++i) {
      IValidatedComponent* sibling = parent->GetValidated(i);
      if (!sibling || sibling == &control || !sibling->IsControl() || sibling->IsNonVisual()) continue;
      if (Overlap(box, BoxOf(*sibling))) {
        control_ = &control;
        if (GetValidator()) GetValidator()->AddValidation(*this);
        // One finding per control is enough, however many siblings it overlaps; the sibling is
        // tested in its own turn of the walk.
        return;
      }
    }
  });
}

WideString TOutOfClientControlValidation::GetName() const { return LoadResString(SValOutOfClientName); }
WideString TOutOfClientControlValidation::GetMessage() const {
  return Format(SValOutOfClientMessage, {control_ ? control_->GetComponentName() : WideString(),
                                         control_ ? control_->GetComponentTypeName() : WideString()});
}
void TOutOfClientControlValidation::NodeTest(IValidatedComponent& form) {
  ForEachControl(form, [&](IValidatedComponent& control) {
    IValidatedComponent* parent = control.GetValidatedParent();
    // A control is measured only against a parent that is itself a control, so a top-level form
    // gives no finding of its own.
    if (!parent || !parent->IsControl()) return;
    const TBox box = BoxOf(control);
    // Bounds count from the parent's client origin. With left 90, width 20 and a client width of
    // 100, the right edge is 110 and the control is reported; an edge of exactly 100 still fits.
    if (box.Left < 0 || box.Top < 0 || box.Right > parent->GetBoundsClientWidth() ||
        box.Bottom > parent->GetBoundsClientHeight()) {
      control_ = &control;
      if (GetValidator()) GetValidator()->AddValidation(*this);
    }
  });
}

void TTextWidthValidation::Assign(const TGsObject& source) {
  TControlValidation::Assign(source);
  const auto& other = GsCast<TTextWidthValidation>(source);
  textRow_ = other.textRow_;
  Needed = other.Needed;
  Available = other.Available;
}

WideString TTextWidthValidation::GetName() const { return LoadResString(SValTextWidthName); }
WideString TTextWidthValidation::GetMessage() const {
  return Format(SValTextWidthMessage, {textRow_ ? TextOf(textRow_->GetDisplayValue()) : WideString(), Needed,
                                       control_ ? control_->GetComponentName() : WideString(),
                                       control_ ? control_->GetComponentTypeName() : WideString(), Available});
}

void TTextWidthValidation::NodeTest(IValidatedComponent& form) {
  form.BeginTextMeasuring();
  // Ends the measuring on every way out of the method, including an exception from the walk, so it
  // stays paired with the begin call.
  TGsScopeExit end([&] { form.EndTextMeasuring(); });
  ForEachControl(form, [&](IValidatedComponent& control) {
    int needed = 0, available = 0;
    // Controls that cannot be measured are skipped, and a text exactly as wide as the space
    // passes.
    if (!control.MeasureTextFit(needed, available) || needed <= available) return;
    TRow* row = control.GetCaptionRow();
    // Picks the row as CollectHotkeys does: the caption, or the text row when the caption has no
    // native text. The result may be null, which GetMessage allows for.
    if (!row || TDuplicateHotkeyValidation::NativeTextEmpty(row)) row = control.GetTextRow();
    control_ = &control;
    textRow_ = row;
    Needed = needed;
    Available = available;
    if (GetValidator()) GetValidator()->AddValidation(*this);
  });
}

// One differing item is enough. A missing or empty translation counts as unchanged, and values are
// compared as text: native "8" with translation "12" is a change, with "8" it is not.
bool TBoundsControlValidation::BoundsChanged(const IValidatedComponent& control) const {
  for (IValidatedComponent::TBoundsItem item : GetBoundsItems()) {
    TRow* row = control.GetBoundsRow(item);
    if (!row || !row->GetNative()) continue;
    TTranslation* translation = row->GetCurrentTranslation();
    if (!translation || translation->IsValueEmpty() || !translation->GetValue()) continue;
    if (translation->GetValue()->GetAsText() != row->GetNative()->GetAsText()) return true;
  }
  return false;
}

void TBoundsControlValidation::NodeTest(IValidatedComponent& form) {
  ForEachControl(form, [&](IValidatedComponent& control) {
    if (!BoundsChanged(control)) return;
    control_ = &control;
    if (GetValidator()) GetValidator()->AddValidation(*this);
  });
}

// Clears the translation of each item the rule covers, including those equal to the native. The
// control is refreshed only afterwards, so that it picks up the cleared values.
void TBoundsControlValidation::Revert() {
  if (!control_) return;
  for (IValidatedComponent::TBoundsItem item : GetBoundsItems())
    if (TRow* row = control_->GetBoundsRow(item))
      if (TTranslation* translation = row->GetCurrentTranslation()) translation->Clear();
  control_->RefreshControl();
  InvalidateView();
}

void TBoundsControlValidation::RevertAllCommand() {
  TValidator* validator = GetValidator();
  if (!validator) return;
  // Reverting everything is confirmed by the user first, while Revert on a single control acts at
  // once.
  if (UserInterface().AskYesNo(LoadResString(SValAskRevertAll), "")) validator->RevertAll();
}

// The menu actions capture this object, so it has to stay alive for as long as the menu can call
// them.
void TBoundsControlValidation::BuildPopupMenu(IGsPopupMenu& menu) {
  menu.AddItem({LoadResString(SValRevertMenu), "ValidationRevert", [this] { Revert(); }});
  menu.AddItem({LoadResString(SValRevertAllMenu), "ValidationRevertAll", [this] { RevertAllCommand(); }});
  TControlValidation::BuildPopupMenu(menu);
}

WideString TMovedControlValidation::GetName() const { return LoadResString(SValMovedName); }
WideString TMovedControlValidation::GetMessage() const {
  return Format(SValMovedMessage, {control_ ? control_->GetComponentName() : WideString(),
                                   control_ ? control_->GetComponentTypeName() : WideString()});
}
// The items listed here steer both the test and Revert. Reverting a moved control thus leaves its
// size translations alone, and a control both moved and resized gets a finding from each rule.
std::vector<IValidatedComponent::TBoundsItem> TMovedControlValidation::GetBoundsItems() const {
  return {IValidatedComponent::biLeft, IValidatedComponent::biTop};
}

WideString TResizedControlValidation::GetName() const { return LoadResString(SValResizedName); }
WideString TResizedControlValidation::GetMessage() const {
  return Format(SValResizedMessage, {control_ ? control_->GetComponentName() : WideString(),
                                     control_ ? control_->GetComponentTypeName() : WideString()});
}
// The client size is listed beside the outer size, so a change stored in either pair is noticed
// and reverted.
std::vector<IValidatedComponent::TBoundsItem> TResizedControlValidation::GetBoundsItems() const {
  return {IValidatedComponent::biWidth, IValidatedComponent::biHeight, IValidatedComponent::biClientWidth,
          IValidatedComponent::biClientHeight};
}

// ---------------------------------------------------------------------------


namespace {
template <class T>
void RegisterRule() {
  RegisterValidation<T>();
  // The class registry is asked first, so a class already entered there is not registered a second
  // time.
  if (!TGsObject::ClassRegistry().IsRegistered(T::StaticClassName())) TGsObject::RegisterClass<T>();
}
}  // namespace

void RegisterValidationRules() {
  // The initializer of a static local runs once, on the first call, and later calls do nothing.
  // The stored value exists only to trigger it. A new rule has to be added to this list, and its
  // place there sets its position in the order.
  static const bool done = [] {
    RegisterRule<TTranslationValidation>();
    RegisterRule<TFormatValidation>();
    RegisterRule<TNewLineValidation>();
    RegisterRule<TWhiteSpaceValidation>();
    RegisterRule<TTabValidation>();
    RegisterRule<TSymbolValidation>();
    RegisterRule<TPeriodValidation>();
    RegisterRule<TPeriodsValidation>();
    RegisterRule<TColonValidation>();
    RegisterRule<THotkeyCountValidation>();
    RegisterRule<THotkeyCharacterValidation>();
    RegisterRule<THotkeyPositionValidation>();
    RegisterRule<TDuplicateFormHotkeyValidation>();
    RegisterRule<TUnknownComponentValidation>();
    RegisterRule<TOverlappingControlValidation>();
    RegisterRule<TOutOfClientControlValidation>();
    RegisterRule<TMovedControlValidation>();
    RegisterRule<TResizedControlValidation>();
    RegisterRule<TTextWidthValidation>();
    return true;
  }();
  (void)done;
}

}  // namespace gs
