/*
 * Writes a translation memory's statistics as XML in sections: identity, languages, documents,
 * users. Prepare loads and sorts copies of the records and resets the progress state; WriteBody
 * then walks those lists and asks the memory for counts, so Prepare has to run first. Each
 * finished item calls Step, which lets the progress handler cancel. A cancelled run still closes
 * the open section before it skips the later ones, so the elements stay balanced.
 */
#include "exchange/reports/report_tm_statistics.h"

#include <algorithm>

#include "exchange/reports/report_strings.h"
#include "tm/engine/tm_common_strings.h"
#include "foundation/language_tables.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"

namespace gs {

namespace {

// An empty value leaves the attribute out altogether, so the style sheet meets a missing attribute
// rather than an empty one.
void AddText(TGsXmlAttributes& a, const WideString& name, const WideString& value) {
  if (!value.empty()) a.AddString(name, value);
}

// A count the memory refused (-1) is left out.
void AddCount(TGsXmlAttributes& a, const WideString& name, int value) {
  // Zero is a real count and is written as "0"; only -1 is dropped.
  if (value != -1) a.AddString(name, Utf8ToWide(std::to_string(value)));
}

// The key is computed anew for each comparison, and std::sort is not stable, so records whose keys
// differ only in case may come out in either order.
template <class T, class Key>
void SortNoCase(std::vector<std::unique_ptr<T>>& list, Key key) {
  std::sort(list.begin(), list.end(),
            [&](const auto& a, const auto& b) { return CompareTextNoCase(key(*a), key(*b)) < 0; });
}

constexpr const char* kSegment = "GSSEGMENT";
constexpr const char* kLink = "GSSEGMENTLINK";

}  // namespace

TTmStatistics::TTmStatistics(ITmStatisticsMemory& memory) : memory_(memory) {
  ReportType = "tmstatistics";
  Title = LoadResString(STmStatisticsTitle);
}

std::string TTmStatistics::DocumentNativesStatement() {
  const std::string s = kSegment, l = kLink;
  return "SELECT COUNT(" + s + ".ID) FROM " + s + ", " + l + " WHERE " + l + ".DOCUMENTID=:DOCUMENTID AND " + s +
         ".ID=" + l + ".SEGMENTID AND " + s + ".LANGID=:LANGID";
}

// Appends to the WHERE clause of the natives statement, which therefore must keep ending in a
// condition, with nothing like GROUP BY after it.
std::string TTmStatistics::DocumentTranslationsStatement() {
  return DocumentNativesStatement() + " AND " + kSegment + ".STATUS=:STATUS";
}

WideString TTmStatistics::LanguageName(const TTmLanguageObject& language) {
  const TGsLocaleData* row =
      FindLocaleData(language.Lang, language.Country, language.Variant, ScriptFromName(language.Script, kScriptLatin));
  // A locale without a table row falls back to its code, so the code "xx" reads "xx (User
  // defined)".
  if (!row) return Format(u"%s (%s)", {Utf8ToWide(language.GetLocaleCode()), LoadResString(STmUserDefinedLanguage)});
  WideString name = Utf8ToWide(row->LanguageName);
  if (!language.Country.empty()) name += u" (" + Utf8ToWide(row->CountryName) + u")";
  return name;
}

void TTmStatistics::Prepare() {
  languages_ = memory_.GetLanguages();
  SortNoCase(languages_, [](const TTmLanguageObject& l) { return Utf8ToWide(l.GetLocaleCode()); });
  users_ = memory_.GetUsers();
  SortNoCase(users_, [](const TTmUserObject& u) { return u.Name; });
  // The visitor below appends, so without this a second Prepare would list each document twice;
  // the other two lists are replaced by assignment.
  documents_.clear();
  memory_.EnumerateDocuments([this](const TTmDocumentObject& document) {
    // The visitor gets only a reference to the record, while the report needs the document until
    // WriteBody, so it keeps a copy of its own.
    auto copy = CreateTmObject<TTmDocumentObject>();
    copy->Assign(document);
    documents_.push_back(std::move(copy));
  });
  SortNoCase(documents_, [](const TTmDocumentObject& d) { return d.Name; });
  // One step per item: 3 languages, 2 users and 10 documents make 15 steps, reported as 1 to 15.
  totalSteps_ = static_cast<int>(languages_.size() + users_.size() + documents_.size());
  currentStep_ = 1;
  cancelled_ = false;
}

// Runs after an item is complete. Each call overwrites cancelled_, so the loops must test it
// straight after the call; another Step could turn a cancel back into false. Without a handler the
// report runs to its end.
void TTmStatistics::Step() {
  cancelled_ = OnProgress ? !OnProgress(UserData, *this, currentStep_, totalSteps_) : false;
  ++currentStep_;
}

// The result points into languages_ and is valid until the next Prepare; nullptr means that no
// loaded language has the id.
const TTmLanguageObject* TTmStatistics::FindLanguage(int id) const {
  for (const auto& l : languages_)
    if (l->Id == id) return l.get();
  return nullptr;
}

const TTmUserObject* TTmStatistics::FindUser(int id) const {
  for (const auto& u : users_)
    if (u->Id == id) return u.get();
  return nullptr;
}

void TTmStatistics::WriteBody(TGsXmlFile& xml) {
  TGsXmlAttributes tm;
  AddText(tm, u"version", memory_.GetVersionText());
  AddText(tm, u"type", memory_.GetDatabaseTypeName());
  AddText(tm, u"location", memory_.GetDatabaseDisplayName());
  AddText(tm, u"options", memory_.GetOptionsText());
  AddText(tm, u"user", memory_.GetUserName());
  xml.WriteEmptyTag(u"tm", &tm);
  WriteOptions(xml, Legend);

  if (cancelled_) return;
  xml.WriteStartTag(u"languages");
  for (const auto& language : languages_) {
    TGsXmlAttributes a;
    AddText(a, u"locale", Utf8ToWide(language->GetLocaleCode()));
    AddText(a, u"name", LanguageName(*language));
    AddCount(a, u"natives", memory_.CountSegments("LANGID=:LANGID AND NATIVE<>0", "LANGID", language->Id));
    AddCount(a, u"translations", memory_.CountSegments("LANGID=:LANGID AND NATIVE=0", "LANGID", language->Id));
    xml.WriteEmptyTag(u"item", &a);
    Step();
    if (cancelled_) break;
  }
  xml.WriteEndTag();

  if (cancelled_) return;
  // Both statements are prepared once before the loop and run again with new values for each
  // document and language.
  std::unique_ptr<ITmCountQuery> natives = memory_.PrepareCount(DocumentNativesStatement());
  std::unique_ptr<ITmCountQuery> translations = memory_.PrepareCount(DocumentTranslationsStatement());
  xml.WriteStartTag(u"documents");
  for (const auto& document : documents_) {
    TGsXmlAttributes a;
    AddText(a, u"name", document->Name);
    AddText(a, u"created", document->Created != 0 ? ShortDate(document->Created) : WideString());
    const TTmLanguageObject* native = FindLanguage(document->LangId);
    AddText(a, u"native", native ? Utf8ToWide(native->GetLocaleCode()) : WideString());
    const TTmUserObject* author = FindUser(document->AuthorId);
    AddText(a, u"author", author ? author->Name : WideString());
    // Added directly rather than through AddText, so this attribute is written even when the
    // description is empty.
    a.AddString(u"description", document->Description);
    xml.WriteStartTag(u"item", &a);
    TGsXmlAttributes segments;
    AddCount(segments, u"natives", natives->Count({{"DOCUMENTID", document->Id}, {"LANGID", document->LangId}}));
    xml.WriteEmptyTag(u"segments", &segments);
    for (const auto& language : languages_) {
      if (language->Id == document->LangId) continue;
      // The natives query only filters by language, so with another language's id it counts the
      // document's segments in that language. Languages with none are skipped, which saves their
      // four status queries: 17 unused languages spare 68 queries per document.
      if (natives->Count({{"DOCUMENTID", document->Id}, {"LANGID", language->Id}}) <= 0) continue;
      TGsXmlAttributes t;
      AddText(t, u"locale", Utf8ToWide(language->GetLocaleCode()));
      const char16_t* names[] = {u"invalid", u"translated", u"qa", u"ready"};
      // The status value is also the index into names, so status 2 is written as "qa"; the order
      // of the names must follow the status values.
      for (int status = 0; status < 4; ++status)
        AddCount(t, names[status],
                 translations->Count({{"DOCUMENTID", document->Id}, {"LANGID", language->Id}, {"STATUS", status}}));
      xml.WriteEmptyTag(u"targetlanguage", &t);
    }
    xml.WriteEndTag();
    Step();
    if (cancelled_) break;
  }
  xml.WriteEndTag();

  if (cancelled_) return;
  xml.WriteStartTag(u"users");
  for (const auto& user : users_) {
    TGsXmlAttributes a;
    AddText(a, u"name", user->Name);
    AddText(a, u"status", LoadResString(user->Active ? STmUserEnabled : STmUserDisabled));
    AddText(a, u"policy", user->PolicyName());
    AddText(a, u"rights", user->RightsText());
    AddCount(a, u"segments", memory_.CountSegments("EDITORID=:EDITORID", "EDITORID", user->Id));
    int locked = 0;
    for (int lockId : memory_.GetLockIds(user->Id)) {
      const int n = memory_.CountSegments("LOCKID=:LOCKID", "LOCKID", lockId);
      // A refused count of -1 must not lower the sum: counts of 5, -1 and 3 give 8. A user without
      // locks is written with 0.
      if (n > 0) locked += n;
    }
    AddCount(a, u"locked", locked);
    xml.WriteEmptyTag(u"item", &a);
    Step();
    if (cancelled_) break;
  }
  xml.WriteEndTag();
}

}  // namespace gs
