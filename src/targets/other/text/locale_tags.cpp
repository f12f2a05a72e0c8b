/*
 * Matches the locale tags in a file with the document's languages by splitting a tag into parts
 * and comparing them with language and country codes. FindLocaleTag goes from a language to a tag;
 * ProjectLanguageOfTag goes the other way by running it on one tag per language, so both follow
 * the same matching rules. NewLocaleTag builds a tag and ImportFileTranslation fills a row;
 * neither uses the matching.
 */
#include "targets/other/text/locale_tags.h"

#include "foundation/locales.h"
#include "project/document/document.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "project/options/options.h"
#include "platform/ascii_text.h"
#include "platform/unicode.h"

namespace gs {

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsPartSeparator(char16_t c) { return c == u'_' || c == u'-' || c == u'@' || c == u'.'; }

// The parts of a tag split at its separators.
std::vector<std::u16string_view> TagParts(std::u16string_view tag) {
  std::vector<std::u16string_view> parts;
  std::size_t start = 0;
  // The loop runs one step past the last character so that the final part is pushed too. An empty
  // tag therefore gives one empty part, and callers may read parts[0] unchecked. The parts are
  // views into the tag, which must outlive them.
  for (std::size_t i = 0; i <= tag.size(); ++i)
    if (i == tag.size() || IsPartSeparator(tag[i])) {
      parts.push_back(tag.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

}  // namespace

bool IsLocaleTag(std::u16string_view tag) {
  if (tag.empty() || !IsAsciiLetter(tag[0])) return false;
  // Tracks whether the previous character was a separator, which rejects both an empty part
  // ("pt__BR") and a trailing separator ("pt_").
  bool afterSeparator = false;
  for (char16_t c : tag) {
    if (IsPartSeparator(c)) {
      if (afterSeparator) return false;
      afterSeparator = true;
      continue;
    }
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c)) return false;
    afterSeparator = false;
  }
  return !afterSeparator;
}

WideString FindLocaleTag(const TGsCulture& language, const std::vector<WideString>& tags) {
  const WideString code = Utf8ToWide(language.GetLanguageCode());
  const WideString country = Utf8ToWide(language.GetCountryCode());
  if (code.empty()) return {};
  WideString alone;
  for (const WideString& tag : tags) {
    const std::vector<std::u16string_view> parts = TagParts(tag);
    if (!SameAsciiText(parts[0], code)) continue;
    // With two parts, the character at parts[0].size() is the separator: index 2 in "pt_BR". "@"
    // and "." introduce something other than a country, so they never match here.
    if (parts.size() == 2 && !country.empty() && SameAsciiText(parts[1], country) && tag[parts[0].size()] != u'@' &&
        tag[parts[0].size()] != u'.')
      return tag;
    // Only the first bare language tag is kept, and the search goes on because a later tag may
    // still match the country as well.
    if (parts.size() == 1 && alone.empty()) alone = tag;
  }
  return alone;
}

int ProjectLanguageOfTag(const TDocument& document, const WideString& tag) {
  if (tag.empty()) return -1;
  int alone = -1;
  for (int i = 0; i < document.LanguageCount(); ++i) {
    const TLanguage* language = document.GetLanguage(i);
    if (!language || FindLocaleTag(*language, {tag}).empty()) continue;
    // FindLocaleTag accepted the tag, so two parts mean that the country matched too and no later
    // language can do better.
    if (TagParts(tag).size() == 2) return i;
    if (alone < 0) alone = i;
  }
  return alone;
}

WideString NewLocaleTag(const TDocument& document, int languageIndex, char16_t separator) {
  const TLanguage* language = document.GetLanguage(languageIndex);
  if (!language) return {};
  const AnsiString code = language->GetLanguageCode();
  bool shared = false;
  for (int i = 0; i < document.LanguageCount(); ++i) {
    const TLanguage* other = document.GetLanguage(i);
    // Two entries with the same language and country do not count as shared, since adding the
    // country would not tell them apart. With pt-BR and pt-PT in the document the tag becomes
    // "pt_BR"; with de-DE as the only German it stays "de".
    if (i != languageIndex && other && other->GetLanguageCode() == code &&
        other->GetCountryCode() != language->GetCountryCode())
      shared = true;
  }
  WideString tag = Utf8ToWide(code);
  if (shared && !language->GetCountryCode().empty()) tag += separator + Utf8ToWide(language->GetCountryCode());
  return tag;
}

bool ImportFileTranslation(TStringLink& link, int languageIndex, const WideString& text, int status) {
  TRow* row = link.GetRow();
  if (!row || text.empty() || languageIndex < 0 || languageIndex >= row->GetTranslationCount()) return false;
  TTranslation* translation = row->GetTranslation(languageIndex);
  // An existing value is never overwritten; every check comes before CreateValue, so a refused
  // import leaves the row untouched.
  if (!translation || !translation->IsValueEmpty()) return false;
  translation->CreateValue();
  translation->GetValue()->SetAsText(text);
  if (status < 0) {
    const TOptions* options = GlobalOptions();
    status = options ? options->Settings.ImportStatus : tsAutoTranslated;
  }
  translation->SetStatus(static_cast<TTranslationStatus>(status));
  return true;
}

}  // namespace gs
