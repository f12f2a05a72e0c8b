/*
 * Holds a working copy of the system languages between the registry that fills it and the one it
 * is written back to. The update path merges locales found by Windows id into that copy and builds
 * the report as it goes, while the export path sends a sorted duplicate to XML, so the working
 * copy itself stays as it is. The choice of a primary id stands apart and only reads the list
 * handed to it.
 */
#include "editor/options/languages_list.h"

#include "editor/options/options_dialog_strings.h"
#include "foundation/language_tables.h"
#include "foundation/xml_document.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/unicode.h"

namespace gs {

void TLanguagesAndLocalesList::FillFromRegistry(const TGsSystemLanguages& registry) {
  list_.Clear();
  list_.Version = registry.Version;
  for (int i = 0; i < registry.Count(); ++i) list_.Add(*registry.GetLanguage(i));
  list_.Sort();
}

void TLanguagesAndLocalesList::SaveToRegistry(TGsSystemLanguages& registry) const {
  registry.Clear();
  for (int i = 0; i < list_.Count(); ++i) registry.Add(*list_.GetLanguage(i));
  registry.Sort();
}

WideString TLanguagesAndLocalesList::Update(const std::vector<std::uint32_t>& lcids) {
  added_ = 0;
  WideString names;
  // The separator goes in front of each name but the first, which is recognised by the count still
  // being 0, so the count must be reset before and raised after the name is appended.
  auto note = [&](const WideString& name) {
    if (added_ > 0) names += u",\n";
    names += name;
    ++added_;
  };
  for (std::uint32_t lcid : lcids) {
    TGsSystemLanguage language;
    // An id that doesn't load or yields no language code is passed over and leaves no trace in the
    // report.
    if (!language.LoadFromWindows(lcid) || language.Language.empty()) continue;
    TGsSystemLanguage* existing = list_.Find(language.Language, language.Script, language.Variant);
    if (!existing) {
      auto bare = language.CopyOf();
      existing = list_.Add(*bare);
      note(existing->GetDisplayName(false));
    }
    for (int i = 0; i < language.Locales.Count(); ++i) {
      const TGsSystemLocale& locale = *language.Locales.GetLocale(i);
      // A null result from AddLocale means nothing was added, so neither the count nor the names
      // change.
      if (TGsSystemLocale* added = existing->AddLocale(locale)) note(added->GetDisplayName(false));
    }
  }
  list_.Sort();
  if (added_ == 0) return LoadResString(SLanguagesNoneAdded);
  // Up to 19 additions are listed by name; from 20 on only the number is shown.
  if (added_ >= 20) return Format(SLanguagesAddedCount, {added_});
  return Format(SLanguagesAddedList, {added_, names});
}

WideString TLanguagesAndLocalesList::Update() {
  std::vector<std::uint32_t> lcids;
  GetSupportedLocales(lcids);
  return Update(lcids);
}

void TLanguagesAndLocalesList::Export(const std::string& fileName) const {
  TGsSystemLanguages sorted;
  SaveToRegistry(sorted);
  // Every attribute is written; the switch comes back also after a failure.
  struct TOmitRestore {
    bool saved = OmitDefaultAttributes;
    ~TOmitRestore() { OmitDefaultAttributes = saved; }
  } restore;
  OmitDefaultAttributes = false;
  TGsXmlFile xml;
  xml.BeginWrite(fileName);
  TGsXmlAttributes attributes;
  if (!list_.Version.empty()) attributes.AddString(u"version", Utf8ToWide(list_.Version));
  xml.WriteStartTag(u"languages", &attributes);
  for (int i = 0; i < sorted.Count(); ++i) sorted.GetLanguage(i)->WriteToXml(xml);
  xml.WriteEndTag();
  xml.EndWrite();
}

int NewPrimaryLanguageId(const TGsSystemLanguages& list, const AnsiString& languageCode) {
  // A table id of 0 or less counts as none. Example: if "xx" holds 512 and "yy" holds 513, neither
  // in the table, a request for "zz" gives 514, while one for "yy" gives 513 again.
  if (const int id = LanguageCodeToPrimaryId(languageCode); id > 0) return id;
  for (int id = 512; id < 1024; ++id) {
    bool used = false;
    for (int i = 0; i < list.Count() && !used; ++i) {
      const TGsSystemLanguage& other = *list.GetLanguage(i);
      // An id of a language with the same code counts as free.
      used = other.PrimaryLanguage == id && other.Language != languageCode;
    }
    if (!used) return id;
  }
  throw Exception(WideString());
}

}  // namespace gs
