/*
 * Holds the entries read from an import source, the languages tied to its columns, and the
 * settings that steer an import. Entries are appended to a list that owns them, and hash indexes
 * over native text and context are filled only when a search runs. The settings are described by
 * one static field table, which pairs attribute names with members and defaults and relies on the
 * enumeration name lists at the top.
 */
#include "project/options/options_import.h"

#include "project/options/options_strings.h"

namespace gs {

namespace {

// The names are listed in the order of the enumerators, so a name's position is its ordinal:
// imValue is 1. A new enumerator needs its name at the same position.
const TGsTypeInfo& MethodInfo() {
  static const TGsTypeInfo info{u"TImportMethod", TGsTypeInfo::kEnumeration, {u"imContext", u"imValue", u"imContextFirstThenValue"}};
  return info;
}
const TGsTypeInfo& OverwriteInfo() {
  static const TGsTypeInfo info{u"TImportOverwrite", TGsTypeInfo::kEnumeration, {u"ioNever", u"ioAtLeastEqualStatus", u"ioGreaterStatus", u"ioAlways"}};
  return info;
}
const TGsTypeInfo& StatusInfo() {
  static const TGsTypeInfo info{u"TImportStatus", TGsTypeInfo::kEnumeration, {u"isNo", u"isYes", u"isSet"}};
  return info;
}
const TGsTypeInfo& CommentInfo() {
  static const TGsTypeInfo info{u"TImportComment", TGsTypeInfo::kEnumeration, {u"icNo", u"icEmpty", u"icAll"}};
  return info;
}


}  // namespace

// Statuses are held as plain ints, so this order gives them their meaning: 0 is tsNotReady and 5
// is tsReady.
const TGsTypeInfo& TranslationStatusTypeInfo() {
  static const TGsTypeInfo info{
      u"TTranslationStatus",
      TGsTypeInfo::kEnumeration,
      {u"tsNotReady", u"tsBestGuess", u"tsAutoTranslated", u"tsTranslated", u"tsQAed", u"tsReady"}};
  return info;
}

// --- entries -----------------------------------------------------------------------

TImportData::TImportData(int count) {
  // A count of 3 gives valid indexes 0 to 2; zero or a negative count leaves the entry without
  // translations.
  for (int i = 0; i < count; ++i) translations_.push_back(std::make_unique<TImportTranslation>());
}

// Takes ownership. The returned pointer survives later additions, because growth of the vector
// moves the owning pointers and not the entries.
TImportData* TImportDatas::Add(std::unique_ptr<TImportData> entry) {
  items_.push_back(std::move(entry));
  return items_.back().get();
}

// With duplicates the earliest entry wins, since emplace leaves an existing key alone: after
// adding "Open", "Close", "Open", a search for "Open" returns the first.
TImportData* TImportDatas::FindByNative(const WideString& text) const {
  // Entries added since the last search join the index now, so a native set
  // after Add is the one found.
  for (; nativesIndexed_ < items_.size(); ++nativesIndexed_)
    byNative_.emplace(items_[nativesIndexed_]->Native, items_[nativesIndexed_].get());
  auto it = byNative_.find(text);
  return it == byNative_.end() ? nullptr : it->second;
}

// Has its own counter, so a native search does not fix the contexts; an entry's context may still
// be set until the first context search after its addition.
TImportData* TImportDatas::FindByContext(const WideString& text) const {
  // As the natives: an import looks up every row of a project by its
  // context, so a walk over the entries would cost rows times entries.
  for (; contextsIndexed_ < items_.size(); ++contextsIndexed_)
    byContext_.emplace(items_[contextsIndexed_]->Context, items_[contextsIndexed_].get());
  auto it = byContext_.find(text);
  return it == byContext_.end() ? nullptr : it->second;
}

// The reference stays valid as more languages are added, but not after Clear. Column stays -1
// until one is assigned.
TImportLanguage& TImportLanguages::Add(TGsObject* language, const WideString& code) {
  auto item = std::make_unique<TImportLanguage>();
  item->Language = language;
  item->Code = code;
  items_.push_back(std::move(item));
  return *items_.back();
}

TImportLanguage& TImportLanguages::AddColumn(TGsObject* language, const WideString& code, int column) {
  TImportLanguage& item = Add(language, code);
  item.Column = column;
  item.HasColumn = true;
  return item;
}

int TImportLanguages::IndexOfLanguage(const WideString& code) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->Code == code) return static_cast<int>(i);
  return -1;
}

// --- settings ------------------------------------------------------------------------

WideString ImportMethodName(TImportMethod method) {
  // Indexed by ordinal without a range check, so the order must follow the enumeration.
  static const ResourceString* names[] = {&SImportByContext, &SImportByValue, &SImportByContextThenValue};
  return LoadResString(*names[method]);
}

WideString ImportOverwriteName(TImportOverwrite mode) {
  static const ResourceString* names[] = {&SImportOverwriteNever, &SImportOverwriteEqualOrGreater,
                                          &SImportOverwriteGreater, &SImportOverwriteAlways};
  return LoadResString(*names[mode]);
}

const TGsFieldTable* TImportOptions::GetFieldTable() const {
  using T = TImportOptions;
  // Each flag has its own boolean attribute although the flags share one set member. The defaults
  // repeat the member initializers in the header; change both together, or a new object and a
  // reset one will differ.
  static const TGsPersistentField fields[] = {
      GsEnumField<&T::Method>(u"method", &MethodInfo(), imContext),
      GsField(u"contextandnativematch", &T::ContextAndNativeMatch, true),
      GsEnumField<&T::Overwrite>(u"overwrite", &OverwriteInfo(), ioAtLeastEqualStatus),
      GsFlagField<&T::Flags, ifNotEmpty>(u"notempty", true),
      GsFlagField<&T::Flags, ifDiffers>(u"differs", true),
      GsFlagField<&T::Flags, ifPromptOverwrite>(u"promptoverwrite", false),
      GsEnumField<&T::Status>(u"status", &StatusInfo(), isYes),
      GsEnumField<&T::TranslationStatus>(u"translationstatus", &TranslationStatusTypeInfo(), 5),
      GsFlagField<&T::RowFlags, irDoNotTranslate>(u"donottranslate", false),
      GsFlagField<&T::RowFlags, irMaxLength>(u"maxlength", false),
      GsEnumField<&T::Comment>(u"comment", &CommentInfo(), icEmpty),
      GsField(u"upgrade", &T::Upgrade, false),
      GsField(u"onlystrings", &T::OnlyStrings, false),
  };
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}

void TImportOptions::SetDefaults() { GsSetFieldDefaults(GetFieldTable(), *this); }

// Starts from the member initializers, so what is not set here keeps its default, such as
// TranslationStatus 5.
TImportOptions TImportOptions::ForUpgrade() {
  TImportOptions options;
  options.Method = imContextFirstThenValue;
  options.Overwrite = ioAlways;
  // Replaces the whole set, which drops the default ifDiffers.
  options.Flags = TImportFlags{ifNotEmpty};
  options.RowFlags = TImportRowFlags();
  options.Comment = icEmpty;
  options.Upgrade = true;
  return options;
}

}  // namespace gs
