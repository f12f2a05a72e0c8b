/*
 * Decides which rows of a node a grid lists, and carries the settings for that decision to and
 * from XML. Passes judges one row at a time against the filter's sets and texts, and one failed
 * test rejects the row. KeepDuplicateGroups works on a whole list instead, because a duplicate
 * shows only beside the other rows. Passes does not look at Custom, so the caller has to run the
 * duplicate step itself. The settings are restored by ReadFromTag, which relies on WriteChildren
 * leaving out sets that hold their default.
 */
#include "editor/grid/grid_filter.h"

#include <algorithm>

#include "foundation/token_parsers.h"
#include "project/model/nodes.h"
#include "project/model/rows.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"

namespace gs {

// The names stand in the order of the enumerators in the header, so both lists have to change
// together. They also end up in the stored XML, where a renamed entry would no longer match older
// text.
const TGsTypeInfo TextOptionType{u"TTextOption", TGsTypeInfo::kEnumeration, {u"toCaseSensitive", u"toWholeStringOnly"}};
const TGsTypeInfo CustomFilterType{u"TCustomFilter", TGsTypeInfo::kEnumeration, {u"cfNone", u"cfDuplicate"}};

WideString LowerCaseText(const WideString& text) {
  WideString out(text);
  for (char16_t& c : out) c = LowerCaseChar(c);
  return out;
}

namespace {

// Sets are written in the bracket notation ("[rsNew,rsInUse]").
template <class E>
WideString GridSetToText(TGsSet<E> set, const TGsTypeInfo& type) {
  // The set travels as a single byte, which has room for enumerators 0 to 7; an eighth bit
  // position would be cut off by the cast.
  const std::uint8_t bits = static_cast<std::uint8_t>(set.Bits());
  return Utf8ToWide(SetToText(&bits, 1, type));
}

template <class E>
TGsSet<E> GridTextToSet(const WideString& text, const TGsTypeInfo& type) {
  std::uint8_t bits = 0;
  TextToSet(&bits, 1, type, WideToUtf8(text));
  return TGsSet<E>::FromBits(bits);
}

// An index outside the row's translations, such as -1 for no language, gives null before the
// lookup is tried.
TTranslation* ExistingTranslation(const TRow& row, int languageIndex) {
  if (languageIndex < 0 || languageIndex >= row.GetTranslationCount()) return nullptr;
  return row.FindTranslation(languageIndex);
}

}  // namespace

// Without wholeStringOnly, the pattern "open" is found in "Reopen", and also in "OPEN" unless
// caseSensitive is set. An empty pattern occurs in every text, but as a whole string it equals
// only an empty one.
bool TextMatches(const WideString& pattern, const WideString& text, bool caseSensitive, bool wholeStringOnly) {
  if (wholeStringOnly) return caseSensitive ? pattern == text : CompareTextNoCase(pattern, text) == 0;
  if (caseSensitive) return text.find(pattern) != WideString::npos;
  return LowerCaseText(text).find(LowerCaseText(pattern)) != WideString::npos;
}

WideString GridTranslationText(const TRow& row, int languageIndex) {
  TTranslation* translation = ExistingTranslation(row, languageIndex);
  if (!translation || translation->IsValueEmpty()) return {};
  return translation->GetValue()->GetAsText();
}

TGridFilter::TGridFilter() { SetDefaults(); }

TGridFilter::~TGridFilter() = default;

void TGridFilter::Assign(const TGsObject& source) {
  const auto& other = GsCast<TGridFilter>(source);
  DataTypes.Assign(other.DataTypes);
  RowEnabled = other.RowEnabled;
  RowStatuses = other.RowStatuses;
  TranslationStatuses = other.TranslationStatuses;
  Priorities = other.Priorities;
  NativeText = other.NativeText;
  TranslationText = other.TranslationText;
  TextOptions = other.TextOptions;
  Custom = other.Custom;
}

// An object of another class makes the cast yield null and so compares as unequal. A new setting
// has to be added here as well as in Assign and SetDefaults, since IsDefault rests on this
// comparison.
bool TGridFilter::IsEqual(const TGsObject& other) const {
  const auto* filter = dynamic_cast<const TGridFilter*>(&other);
  return filter && DataTypes.IsEqual(filter->DataTypes) && RowEnabled == filter->RowEnabled &&
         RowStatuses == filter->RowStatuses && TranslationStatuses == filter->TranslationStatuses &&
         Priorities == filter->Priorities && NativeText == filter->NativeText &&
         TranslationText == filter->TranslationText && TextOptions == filter->TextOptions && Custom == filter->Custom;
}

void TGridFilter::SetDefaults() {
  DataTypes.Assign(DefaultDataTypes());
  RowEnabled = bfBoth;
  RowStatuses = kAllRowStatuses;
  TranslationStatuses = kAllTranslationStatuses;
  Priorities = kAllPriorities;
  NativeText.clear();
  TranslationText.clear();
  TextOptions = TTextOptions{};
  Custom = cfNone;
}

bool TGridFilter::IsDefault() const {
  TGridFilter defaults;
  return IsEqual(defaults);
}

void TGridFilter::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteEnum(u"rowenabled", RowEnabled, &BooleanFilterType, bfBoth);
  attributes.WriteString(u"nativetext", NativeText);
  attributes.WriteString(u"translationtext", TranslationText);
  attributes.WriteEnum(u"custom", Custom, &CustomFilterType, cfNone);
}

void TGridFilter::WriteChildren(TGsXmlFile& file) const {
  DataTypes.WriteToXml(file, u"datatypes");
  if (RowStatuses != kAllRowStatuses) file.WriteTextElement(u"rowstatuses", GridSetToText(RowStatuses, RowStatusType));
  if (TranslationStatuses != kAllTranslationStatuses)
    file.WriteTextElement(u"translationstatuses", GridSetToText(TranslationStatuses, TranslationStatusType));
  if (Priorities != kAllPriorities)
    file.WriteTextElement(u"priorities", GridSetToText(Priorities, TranslationPriorityType));
  if (!TextOptions.Empty()) file.WriteTextElement(u"textoptions", GridSetToText(TextOptions, TextOptionType));
}

void TGridFilter::ReadFromTag(TGsXmlTag& tag) {
  const int enabled = tag.Attributes.ReadEnum(u"rowenabled", bfBoth, &BooleanFilterType);
  // A number outside the enumeration falls back to bfBoth, so the cast never produces a value that
  // Passes does not know.
  RowEnabled = enabled >= bfBoth && enabled <= bfFalse ? static_cast<TBooleanFilter>(enabled) : bfBoth;
  NativeText = tag.Attributes.ReadString(u"nativetext");
  TranslationText = tag.Attributes.ReadString(u"translationtext");
  const int custom = tag.Attributes.ReadEnum(u"custom", cfNone, &CustomFilterType);
  Custom = custom == cfDuplicate ? cfDuplicate : cfNone;

  // Sets at their default are not written, so a missing element has to mean the default. Without
  // this reset, a filter that is read a second time would keep its earlier sets.
  DataTypes.Assign(DefaultDataTypes());
  RowStatuses = kAllRowStatuses;
  TranslationStatuses = kAllTranslationStatuses;
  Priorities = kAllPriorities;
  TextOptions = TTextOptions{};
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (!child) continue;
    const WideString& name = child->Name;
    if (name == u"datatypes") {
      DataTypes.ReadFromTag(*child);
    } else if (name == u"rowstatuses") {
      if (!child->GetText().empty()) RowStatuses = GridTextToSet<TRowStatus>(child->GetText(), RowStatusType);
    } else if (name == u"translationstatuses") {
      if (!child->GetText().empty())
        TranslationStatuses = GridTextToSet<TTranslationStatus>(child->GetText(), TranslationStatusType);
    } else if (name == u"priorities") {
      if (!child->GetText().empty())
        Priorities = GridTextToSet<TTranslationPriority>(child->GetText(), TranslationPriorityType);
    } else if (name == u"textoptions") {
      TextOptions = GridTextToSet<TTextOption>(child->GetText(), TextOptionType);
    }
  }
}

// A row needs a field class that DataTypes contains; one without a class is rejected whatever the
// other settings are.
bool TGridFilter::Passes(const TRow& row, const TNode& node, int languageIndex) const {
  TFieldClass fieldClass = row.GetFieldClass();
  if (!fieldClass || !DataTypes.Contains(fieldClass)) return false;
  if (!RowStatuses.Has(row.GetStatus())) return false;
  TTranslation* translation = ExistingTranslation(row, languageIndex);
  if (!TranslationStatuses.Has(translation ? translation->GetStatus() : tsNotReady)) return false;
  if (!Priorities.Has(node.GetPriority())) return false;
  if (RowEnabled == bfTrue && !row.IsEnabled()) return false;
  if (RowEnabled == bfFalse && row.IsEnabled()) return false;
  const bool caseSensitive = TextOptions.Has(toCaseSensitive);
  const bool whole = TextOptions.Has(toWholeStringOnly);
  // A native text in the filter also hides the rows that are not strings, while an empty one skips
  // the test altogether.
  if (!NativeText.empty()) {
    if (!row.IsString() || !row.GetNative()) return false;
    if (!TextMatches(NativeText, row.GetNative()->GetAsText(), caseSensitive, whole)) return false;
  }
  if (!TranslationText.empty()) {
    if (!row.IsString()) return false;
    // A missing translation is compared as empty text, which cannot contain the non-empty pattern,
    // so untranslated rows drop out here.
    if (!TextMatches(TranslationText, GridTranslationText(row, languageIndex), caseSensitive, whole)) return false;
  }
  return true;
}

// Replaces the list, so the survivors come back sorted by native text and not in their former
// order. Rows with an empty translation are left out beforehand and cannot make a group differ.
void KeepDuplicateGroups(std::vector<TRow*>& rows, int languageIndex) {
  struct TEntry {
    TRow* Row;
    WideString Native;
    WideString Translation;
  };
  std::vector<TEntry> entries;
  for (TRow* row : rows) {
    if (!row->IsString() || !row->GetNative()) continue;
    WideString translation = GridTranslationText(*row, languageIndex);
    if (translation.empty()) continue;
    entries.push_back(TEntry{row, row->GetNative()->GetAsText(), std::move(translation)});
  }
  // Sorting brings equal natives side by side for the single pass below. The comparison respects
  // case, so "Open" and "open" form separate groups; the stable sort keeps the incoming order
  // within a group.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TEntry& a, const TEntry& b) { return a.Native < b.Native; });
  std::vector<TRow*> kept;
  for (std::size_t start = 0; start < entries.size();) {
    std::size_t end = start + 1;
    bool differs = false;
    while (end < entries.size() && entries[end].Native == entries[start].Native) {
      // Comparing with the first entry is enough: if any two translations in the group differ, at
      // least one of them differs from the first.
      if (entries[end].Translation != entries[start].Translation) differs = true;
      ++end;
    }
    // The group is kept or dropped as a whole. Three equal natives translated "A", "A" and "B" all
    // stay, while two that are both "A", or a native that occurs once, go.
    if (end - start > 1 && differs)
      for (std::size_t i = start; i < end; ++i) kept.push_back(entries[i].Row);
    start = end;
  }
  rows = std::move(kept);
}

}  // namespace gs
