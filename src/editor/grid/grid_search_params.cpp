/*
 * Keeps the search settings, does the text matching and replacing, and converts the settings to
 * and from XML attributes. The Execute methods run a dialog through a shared table of callbacks,
 * so this code does not depend on the user interface, and record which search was confirmed so
 * that it can be repeated. The name tables at the top link the enumerations to their stored text:
 * a name's position is its enumeration value. Values equal to the defaults may be left out when
 * writing, so reading has to fall back to the same defaults.
 */
#include "editor/grid/grid_search_params.h"

#include <algorithm>

#include "editor/grid/grid_filter.h"
#include "foundation/string_utils.h"

namespace gs {

// The order must match TSearchOption, because positions are cast to options and back. The names
// also go into the stored text, so a renamed one would no longer be recognised in settings saved
// before.
const TGsTypeInfo SearchOptionType{
    u"TSearchOption", TGsTypeInfo::kEnumeration,
    {u"soCaseSensitive", u"soWholeStringOnly", u"soPromptOnReplace", u"soReplaceAll"}};
const TGsTypeInfo SearchDirectionType{u"TSearchDirection", TGsTypeInfo::kEnumeration, {u"sdUp", u"sdDown"}};
const TGsTypeInfo SearchScopeType{u"TSearchScope", TGsTypeInfo::kEnumeration,
                                  {u"ssSelectedColumn", u"ssAllColumns"}};
const TGsTypeInfo SearchOriginType{u"TSearchOrigin", TGsTypeInfo::kEnumeration,
                                   {u"soFromCursor", u"soEntireScope"}};

// One table for the whole program, created on the first call, so it can be used whatever the order
// in which static objects are initialised.
TGridSearchDialogs& GridSearchDialogs() {
  static TGridSearchDialogs dialogs;
  return dialogs;
}

namespace {

// A text already present keeps its place, and the comparison is exact, so "Abc" and "abc" are two
// entries.
void AddToHistory(std::vector<WideString>& history, const WideString& text) {
  if (std::find(history.begin(), history.end(), text) == history.end()) history.push_back(text);
}

// Case sensitive and replace all together give "[soCaseSensitive,soReplaceAll]". An empty set
// gives "[]", which is not an empty string and so can be told from a missing attribute when read
// back.
WideString SearchOptionsToText(TSearchOptions options) {
  WideString text = u"[";
  bool first = true;
  for (int i = 0; i < static_cast<int>(SearchOptionType.Identifiers.size()); ++i) {
    if (!options.Has(static_cast<TSearchOption>(i))) continue;
    if (!first) text += u',';
    text += SearchOptionType.Identifiers[static_cast<std::size_t>(i)];
    first = false;
  }
  return text + u"]";
}

// Names that are no member of the options are skipped.
TSearchOptions SearchOptionsFromText(const WideString& text) {
  TSearchOptions options;
  // Needs a variable of its own, since rest is only a view into it.
  const WideString trimmed = WideTrimCopy(text);
  std::u16string_view rest = trimmed;
  if (!rest.empty() && rest.front() == u'[') rest.remove_prefix(1);
  if (!rest.empty() && rest.back() == u']') rest.remove_suffix(1);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(u',');
    // Without a further comma the count is npos and the whole remainder is taken. In
    // "[soCaseSensitive, x]" the comma is at 15: the first name sets its option, and "x" is
    // skipped.
    const WideString name = WideTrimCopy(rest.substr(0, comma));
    const auto& ids = SearchOptionType.Identifiers;
    const auto it = std::find(ids.begin(), ids.end(), name);
    if (it != ids.end()) options.Include(static_cast<TSearchOption>(it - ids.begin()));
    if (comma == std::u16string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return options;
}

// A number outside the type's names becomes the default, so the cast cannot produce a value the
// enumeration lacks.
template <class E>
E ReadSearchEnum(const TGsXmlTag& tag, const char16_t* name, E def, const TGsTypeInfo& type) {
  const int value = tag.Attributes.ReadEnum(name, def, &type);
  return value >= 0 && value < static_cast<int>(type.Identifiers.size()) ? static_cast<E>(value) : def;
}

}  // namespace

TGridSearchParams::TGridSearchParams() = default;

// A new setting has to be added here, in IsEqual and in SetDefaults, and in the two XML methods if
// it is to be stored.
void TGridSearchParams::Assign(const TGsObject& source) {
  const auto& s = GsCast<TGridSearchParams>(source);
  FindText = s.FindText;
  FindHistory = s.FindHistory;
  ReplaceText = s.ReplaceText;
  ReplaceHistory = s.ReplaceHistory;
  Options = s.Options;
  Direction = s.Direction;
  Scope = s.Scope;
  Origin = s.Origin;
  LocateStatuses = s.LocateStatuses;
}

// An object of another class is unequal, not an error.
bool TGridSearchParams::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TGridSearchParams*>(&other);
  return o && FindText == o->FindText && FindHistory == o->FindHistory && ReplaceText == o->ReplaceText &&
         ReplaceHistory == o->ReplaceHistory && Options == o->Options && Direction == o->Direction &&
         Scope == o->Scope && Origin == o->Origin && LocateStatuses == o->LocateStatuses;
}

void TGridSearchParams::SetDefaults() {
  FindText.clear();
  FindHistory.clear();
  ReplaceText.clear();
  ReplaceHistory.clear();
  Options = kDefaultSearchOptions;
  Direction = sdDown;
  Scope = ssSelectedColumn;
  Origin = soFromCursor;
  LocateStatuses = kDefaultLocateStatuses;
  // With no last search the grid has nothing to repeat until a dialog is confirmed again.
  LastSearch = lsNone;
  StartAtFirstRow = false;
}

// An unchanged text returns early and leaves the history alone.
void TGridSearchParams::SetFindText(const WideString& text) {
  if (text == FindText) return;
  FindText = text;
  AddToHistory(FindHistory, text);
}

void TGridSearchParams::SetReplaceText(const WideString& text) {
  if (text == ReplaceText) return;
  ReplaceText = text;
  AddToHistory(ReplaceHistory, text);
}

int TGridSearchParams::FindIn(const WideString& text) const {
  // Finding an empty string would succeed at the start every time, and the loop in ReplaceAll
  // would never end.
  if (FindText.empty()) return 0;
  const std::size_t at = Has(soCaseSensitive) ? text.find(FindText)
                                              : LowerCaseText(text).find(LowerCaseText(FindText));
  // Moves from positions counted from 0 to positions from 1: "b" in "abc" is found at 1 and
  // answered as 2.
  return at == WideString::npos ? 0 : static_cast<int>(at) + 1;
}

// Decides whether a cell counts as a hit and is where the whole string option takes effect; FindIn
// looks at case only.
bool TGridSearchParams::Matches(const WideString& text) const {
  return TextMatches(FindText, text, Has(soCaseSensitive), Has(soWholeStringOnly));
}

// The text handled so far is cut off rest, so a replacement is never searched itself and replacing
// "a" with "aa" ends. With "aa" replaced by "b", "aaaba" first gives "b" with "aba" left over, and
// the result is "baba".
WideString TGridSearchParams::ReplaceAll(const WideString& text) const {
  WideString rest = text;
  WideString result;
  for (int p = FindIn(rest); p > 0; p = FindIn(rest)) {
    result.append(rest, 0, static_cast<std::size_t>(p - 1));
    result += ReplaceText;
    rest.erase(0, static_cast<std::size_t>(p - 1) + FindText.size());
  }
  return result + rest;
}

// LastSearch changes only after OK, so a cancelled dialog leaves the previous search ready to be
// repeated. A missing callback counts as cancelled.
bool TGridSearchParams::ExecuteFind() {
  auto& run = GridSearchDialogs().Find;
  if (!run || !run(*this)) return false;
  LastSearch = lsFind;
  return true;
}

bool TGridSearchParams::ExecuteReplace(const WideString& text) {
  // Done before the dialog opens, so that it shows this text; the text stays set and in the
  // history even if the dialog is cancelled. An empty cell keeps the previous text to find.
  if (!text.empty()) SetFindText(text);
  auto& run = GridSearchDialogs().Replace;
  if (!run || !run(*this)) return false;
  LastSearch = lsReplace;
  return true;
}

bool TGridSearchParams::ExecuteLocate() {
  auto& run = GridSearchDialogs().Locate;
  if (!run || !run(*this)) return false;
  LastSearch = lsLocate;
  return true;
}

// With no callback installed the answer is cancel, so nothing is replaced without the question
// having been asked.
TReplaceAnswer TGridSearchParams::AskReplace() const {
  auto& ask = GridSearchDialogs().AskReplace;
  return ask ? ask(FindText) : raCancel;
}

void TGridSearchParams::WriteAttributes(TGsXmlAttributes& attributes) const {
  TGsXmlObject::WriteAttributes(attributes);
  attributes.WriteString(u"findtext", FindText);
  attributes.WriteString(u"replacetext", ReplaceText);
  // Left out when equal to the default. An empty set differs from the default and is written as
  // "[]".
  if (Options != kDefaultSearchOptions) attributes.WriteString(u"options", SearchOptionsToText(Options), u"", false);
  attributes.WriteEnum(u"direction", Direction, &SearchDirectionType, sdDown);
  attributes.WriteEnum(u"scope", Scope, &SearchScopeType, ssSelectedColumn);
  attributes.WriteEnum(u"origin", Origin, &SearchOriginType, soFromCursor);
}

// The histories and the statuses to locate are not among the attributes and keep their current
// values.
void TGridSearchParams::ReadFromTag(TGsXmlTag& tag) {
  FindText = tag.Attributes.ReadString(u"findtext");
  ReplaceText = tag.Attributes.ReadString(u"replacetext");
  // Set first because a missing attribute means the default. The text "[]" is not empty and
  // therefore clears all options.
  Options = kDefaultSearchOptions;
  const WideString options = tag.Attributes.ReadString(u"options");
  if (!options.empty()) Options = SearchOptionsFromText(options);
  // The defaults given here must stay the same as those in WriteAttributes, or a value left out
  // there would come back as another.
  Direction = ReadSearchEnum(tag, u"direction", sdDown, SearchDirectionType);
  Scope = ReadSearchEnum(tag, u"scope", ssSelectedColumn, SearchScopeType);
  Origin = ReadSearchEnum(tag, u"origin", soFromCursor, SearchOriginType);
}

}  // namespace gs
