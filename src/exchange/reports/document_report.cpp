/*
 * Builds an XML statistics report on a project and writes it with its style sheets beside it.
 * SaveToFile drives the work: Prepare scans the document once and fills one table per target and
 * one per target and language, then WriteBody turns those tables into elements through the summing
 * methods. The summing methods read only the tables, so Prepare has to run before them, and again
 * after the document changes. RegisterDocumentReport connects all this to the document commands
 * through a callback.
 */
#include "exchange/reports/document_report.h"

#include <cmath>
#include <ctime>
#include <filesystem>

#include "foundation/program_resources.h"
#include "project/document/document.h"
#include "project/document/document_command_strings.h"
#include "project/document/document_commands.h"
#include "project/options/options.h"
#include "project/targets/targets.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// %x follows the current C locale. If the text did not fit the buffer, strftime would return 0 and
// the result would be empty.
WideString ShortDateOf(const std::tm& date) {
  char buffer[64];
  std::size_t n = std::strftime(buffer, sizeof buffer, "%x", &date);
  return Utf8ToWide(std::string(buffer, n));
}

// Today in the user's short date form.
WideString TodayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ShortDateOf(local);
}

WideString Number(int value) { return Utf8ToWide(std::to_string(value)); }

// Both name tables are indexed by the numeric status that Prepare uses for its counts, so their
// order must follow the status values.
constexpr const char16_t* kRowStatusNames[] = {u"new", u"unused", u"inuse"};
constexpr const char16_t* kTranslationStatusNames[] = {u"notready", u"bestguess", u"auto",
                                                       u"translated", u"qaed", u"ready"};
// Strings, words and characters, in the same order as the counts array in Prepare. The letter
// starts an attribute name, as in "wnew" for the words of new rows.
constexpr char16_t kKindLetters[] = {u's', u'w', u'c'};

}  // namespace

// ---------------------------------------------------------------------------
// TXmlReport

void WriteStyleSheetInstruction(TGsXmlFile& xml, const WideString& href) {
  TGsXmlAttributes pi;
  pi.AddString(u"version", u"1.0");
  pi.AddString(u"type", u"text/xsl");
  pi.AddString(u"href", href);
  xml.WriteXmlHeader(u"-stylesheet", &pi);
}

void TXmlReport::SaveToFile(const std::string& fileName) {
  // Has to come first, because WriteBody only reads what Prepare gathered.
  Prepare();
  FileName = fileName;
  // The report's own style sheet wins, then the one from the options, then the built-in default.
  // GlobalOptions may be null, in which case the default is used.
  WideString href = StyleSheet;
  if (href.empty())
    if (TOptions* options = GlobalOptions()) href = options->Settings.ReportStyleSheet;
  if (href.empty()) href = kDefaultStyleSheet;

  TGsXmlFile xml;
  xml.BeginWrite(fileName);
  try {
    WriteStyleSheetInstruction(xml, href);
    TGsXmlAttributes root;
    root.AddString(u"type", Utf8ToWide(ReportType));
    root.AddString(u"title", Title);
    root.AddString(u"reportdate", TodayText());
    root.AddString(u"version", TOptions::GetVersion());
    root.AddString(u"css", kStyleCss);
    xml.WriteStartTag(u"gsstatistics", &root);
    WriteBody(xml);
    xml.WriteEndTag();
  } catch (...) {
    // Abandons the unfinished output before passing the error on. The support files are then not
    // written either, since that step follows EndWrite.
    xml.CancelWrite();
    throw;
  }
  xml.EndWrite();
  WriteSupportFiles(std::filesystem::path(fileName).parent_path().string());
}

WideString TXmlReport::Today() { return TodayText(); }

WideString TXmlReport::ShortDate(TGsDateTime value) {
  const TGsDateTimeParts parts = DecodeDateTime(value);
  std::tm date{};
  // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
  date.tm_year = parts.Year - 1900;
  date.tm_mon = parts.Month - 1;
  date.tm_mday = parts.Day;
  return ShortDateOf(date);
}

void TXmlReport::WriteSupportFiles(const std::string& folder) {
  // The style sheet always goes out as gs60.xsl, whatever the report links.
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
  // The root element names kStyleCss without a folder, so the copy goes into the report's own
  // folder. An empty folder, as from a bare file name, means the current one.
  SaveResourceToFile(ProgramModule(), "ReportCss", "GLOSSANT", (dir / WideToUtf8(kStyleCss)).string());
  SaveResourceToFile(ProgramModule(), "ReportXsl", "GLOSSANT", (dir / WideToUtf8(kDefaultStyleSheet)).string());
}

void TXmlReport::Show() const {
  std::error_code ec;
  // The error-code overload does not throw, so a path that cannot be examined is reported as
  // missing.
  if (FileName.empty() || !std::filesystem::exists(FileName, ec)) {
    UserInterface().ShowInformation(Format(SReportFileMissing, {FileName}));
    return;
  }
  OpenWithViewer(FileName);
}

void TXmlReport::WriteOptions(TGsXmlFile& xml, bool legend) {
  TGsXmlAttributes attributes;
  attributes.AddString(u"legend", legend ? u"1" : u"0");
  xml.WriteEmptyTag(u"options", &attributes);
}

// Counts the first word up front and then each step from a blank or control character (32 or
// below) to a visible one. "ab  cd" gives 1 + 1 = 2, as the double space makes only one such step.
// Any non-empty text counts as at least one word.
int TXmlReport::CountWords(std::u16string_view text) {
  if (text.empty()) return 0;
  int count = 1;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (text[i - 1] <= 32 && text[i] > 32) ++count;
  return count;
}

int TXmlReport::CountNonBlanks(std::u16string_view text) {
  int count = 0;
  for (char16_t c : text)
    if (c > 32) ++count;
  return count;
}

// ---------------------------------------------------------------------------
// TDocumentReport

TDocumentReport::TDocumentReport(const TDocument& document, int options) : Options(options), document_(document) {
  ReportType = "statistics";
  Title = LoadResString(SProjectStatisticsTitle);
}

// Fills both tables from scratch in two passes. The first walks the rows of each target and adds
// up strings, words and characters by status; the second sorts the collected rows by native text
// to find duplicates. Both tables are reassigned at the start, so a repeated call does not add to
// old figures.
void TDocumentReport::Prepare() {
  const int targetCount = document_.GetTargetCount();
  languageCount_ = document_.GetLanguageCount();
  rowInfos_.assign(static_cast<std::size_t>(targetCount), TRowInfo());
  translations_.assign(static_cast<std::size_t>(targetCount * languageCount_), TTranslationInfo());

  TRowList counted;
  std::vector<int> targetOfRow;
  for (int t = 0; t < targetCount; ++t) {
    TTarget* target = document_.GetTarget(t);
    if (!target) continue;
    TRowInfo& info = rowInfos_[static_cast<std::size_t>(t)];
    ForEachRow(*target, [&](TRow& row) {
      // Rows without a native value are left out, which lets the duplicate pass below use
      // GetNative without a check.
      if (!row.IsString() || !row.GetNative()) return;
      const WideString native = row.GetNative()->GetAsText();
      const int counts[3] = {1, CountWords(native), CountCharacters(native)};
      const int status = static_cast<int>(row.GetStatus());
      for (int k = 0; k < 3; ++k) {
        info.Counts[static_cast<std::size_t>(k)][static_cast<std::size_t>(status)] += counts[k];
        // These tallies come on top of the status count: a disabled row is in both, so
        // DoNotTranslate and Message are parts of the total and not additions to it.
        if (!row.IsEnabled()) info.DoNotTranslate[static_cast<std::size_t>(k)] += counts[k];
        if (row.IsMessageString()) info.Message[static_cast<std::size_t>(k)] += counts[k];
      }
      // The second bound covers rows that hold fewer translations than the project has languages.
      for (int j = 0; j < languageCount_ && j < row.GetTranslationCount(); ++j) {
        const TTranslation* translation = row.GetTranslation(j);
        // An empty translation is weighed by the words of its native text, so a row with a
        // five-word native and no translation still adds 5 to its status. Characters below are
        // taken from the native in every case.
        const int words = translation->IsValueEmpty() || !translation->GetValue()
                              ? counts[rkWords]
                              : CountWords(translation->GetValue()->GetAsText());
        // One row of cells per target: with 3 languages, language 1 of target 2 is at 1 + 2 * 3 =
        // 7.
        auto& cell = translations_[static_cast<std::size_t>(j + t * languageCount_)];
        const auto s = static_cast<std::size_t>(translation->GetStatus());
        cell.Counts[rkStrings][s] += 1;
        cell.Counts[rkWords][s] += words;
        cell.Counts[rkCharacters][s] += counts[rkCharacters];
      }
      counted.Add(&row);
    });
  }

  // Of equal natives the first one is the original, every further one a
  // duplicate credited to its own target. The wide texts are compared as
  // they are: through an 8-bit code page distinct non-Latin texts would all
  // become question marks and count as duplicates.
  counted.SortByNative();
  // Without this flag an empty native in first place would equal the initial empty previous and be
  // counted as a duplicate.
  bool havePrevious = false;
  WideString previous;
  for (int i = 0; i < counted.Count(); ++i) {
    TRow* row = counted.GetRow(i);
    WideString native = row->GetNative()->GetAsText();
    // Sorting has put equal texts side by side, so comparing neighbours is enough: "OK" three
    // times gives two duplicates.
    if (havePrevious && native == previous) {
      TTarget* target = row->GetTarget();
      const int t = target ? target->GetIndex() : -1;
      // A row without a target has index -1 and is skipped; the upper bound keeps the index inside
      // the table.
      if (t >= 0 && t < targetCount) {
        TRowInfo& info = rowInfos_[static_cast<std::size_t>(t)];
        info.Duplicated[rkStrings] += 1;
        info.Duplicated[rkWords] += CountWords(native);
        info.Duplicated[rkCharacters] += CountCharacters(native);
      }
    }
    previous = std::move(native);
    havePrevious = true;
  }
}

int TDocumentReport::RowCount(int rowStatus, int kind, int target) const {
  int sum = 0;
  for (int t = 0; t < static_cast<int>(rowInfos_.size()); ++t)
    if (TargetPasses(t, target))
      sum += rowInfos_[static_cast<std::size_t>(t)].Counts[static_cast<std::size_t>(kind)]
                                                        [static_cast<std::size_t>(rowStatus)];
  return sum;
}

// Adds up all four row statuses, while WriteRowInfo names only the first three, so the total can
// exceed the sum of the written status counts.
int TDocumentReport::Total(int kind, int target) const {
  int sum = 0;
  for (int s = 0; s < 4; ++s) sum += RowCount(s, kind, target);
  return sum;
}

int TDocumentReport::DoNotTranslate(int kind, int target) const {
  int sum = 0;
  for (int t = 0; t < static_cast<int>(rowInfos_.size()); ++t)
    if (TargetPasses(t, target)) sum += rowInfos_[static_cast<std::size_t>(t)].DoNotTranslate[static_cast<std::size_t>(kind)];
  return sum;
}

int TDocumentReport::Message(int kind, int target) const {
  int sum = 0;
  for (int t = 0; t < static_cast<int>(rowInfos_.size()); ++t)
    if (TargetPasses(t, target)) sum += rowInfos_[static_cast<std::size_t>(t)].Message[static_cast<std::size_t>(kind)];
  return sum;
}

int TDocumentReport::Duplicated(int kind, int target) const {
  int sum = 0;
  for (int t = 0; t < static_cast<int>(rowInfos_.size()); ++t)
    if (TargetPasses(t, target)) sum += rowInfos_[static_cast<std::size_t>(t)].Duplicated[static_cast<std::size_t>(kind)];
  return sum;
}

// A negative language adds up all languages, as the summary percentages need. A row is then
// counted once for each language it has a translation in.
int TDocumentReport::TranslationCount(int status, int kind, int target, int language) const {
  int sum = 0;
  for (int t = 0; t < static_cast<int>(rowInfos_.size()); ++t) {
    if (!TargetPasses(t, target)) continue;
    for (int j = 0; j < languageCount_; ++j)
      if (language < 0 || language == j)
        sum += Cell(j, t).Counts[static_cast<std::size_t>(kind)][static_cast<std::size_t>(status)];
  }
  return sum;
}

int TDocumentReport::TranslationTotal(int kind, int target, int language) const {
  int sum = 0;
  for (int s = 0; s < 6; ++s) sum += TranslationCount(s, kind, target, language);
  return sum;
}

// The share of one status in all six, 0 when there is nothing to count. Halves go to the even
// number: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38. Rounding is done per status,
// so the shares need not add up to 100.
int TDocumentReport::Percent(int status, int kind, int target, int language) const {
  const int total = TranslationTotal(kind, target, language);
  if (total == 0) return 0;
  // nearbyint rounds halves to the even neighbour in the default mode.
  return static_cast<int>(std::nearbyint(TranslationCount(status, kind, target, language) * 100.0 / total));
}

// Writes the counts of one target, or of the whole project when WriteBody passes -1. Each
// attribute name is a kind letter plus a status or tally name, such as "stotal" or "wdont".
void TDocumentReport::WriteRowInfo(TGsXmlFile& xml, int target) const {
  TGsXmlAttributes a;
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < 3; ++k)
      a.AddString(WideString(1, kKindLetters[k]) + kRowStatusNames[s], Number(RowCount(s, k, target)));
  auto addKinds = [&a](const char16_t* name, auto value) {
    for (int k = 0; k < 3; ++k) a.AddString(WideString(1, kKindLetters[k]) + name, Number(value(k)));
  };
  addKinds(u"total", [&](int k) { return Total(k, target); });
  addKinds(u"dont", [&](int k) { return DoNotTranslate(k, target); });
  addKinds(u"message", [&](int k) { return Message(k, target); });
  addKinds(u"tt", [&](int k) { return ToTranslate(k, target); });
  addKinds(u"duplicated", [&](int k) { return Duplicated(k, target); });
  addKinds(u"unique", [&](int k) { return Unique(k, target); });
  xml.WriteEmptyTag(u"rowinfo", &a);
}

void TDocumentReport::AddTranslationAttributes(TGsXmlAttributes& a, int target, int language) const {
  // Negative ids mean "all" and are left out, so a summary entry carries only its language id
  // while an item carries both.
  if (target >= 0) a.AddString(u"targetid", Number(target));
  if (language >= 0) a.AddString(u"languageid", Number(language));
  for (int s = 0; s < 6; ++s)
    for (int k = 0; k < 3; ++k)
      a.AddString(WideString(1, kKindLetters[k]) + kTranslationStatusNames[s],
                  Number(TranslationCount(s, k, target, language)));
  // Percentages put a "p" before the kind letter, as in "pwauto", which keeps them apart from the
  // count "wauto".
  for (int s = 0; s < 6; ++s)
    for (int k = 0; k < 3; ++k)
      a.AddString(WideString(u"p") + kKindLetters[k] + kTranslationStatusNames[s],
                  Number(Percent(s, k, target, language)));
}

void TDocumentReport::WriteBody(TGsXmlFile& xml) {
  WriteOptions(xml, (Options & kLegend) != 0);
  // Taken from the table and not from the document, so the loops match what Prepare sized.
  const int targetCount = static_cast<int>(rowInfos_.size());

  xml.WriteStartTag(u"summary");
  const WideString location = document_.GetFileName();
  xml.WriteTextElement(u"name", Utf8ToWide(std::filesystem::path(WideToUtf8(location)).filename().string()));
  xml.WriteTextElement(u"location", location);
  xml.WriteTextElement(u"created", TodayText());
  WriteRowInfo(xml, -1);
  TGsXmlAttributes percents;
  // These summary shares are by strings alone, and their names, such as "pready", have no kind
  // letter.
  for (int s = 0; s < 6; ++s)
    percents.AddString(WideString(u"p") + kTranslationStatusNames[s], Number(Percent(s, rkStrings, -1, -1)));
  if (languageCount_ == 0) {
    xml.WriteEmptyTag(u"translations", &percents);
  } else {
    xml.WriteStartTag(u"translations", &percents);
    for (int j = 0; j < languageCount_; ++j) {
      TGsXmlAttributes a;
      AddTranslationAttributes(a, -1, j);
      xml.WriteEmptyTag(u"translation", &a);
    }
    xml.WriteEndTag();
  }
  xml.WriteEndTag();

  if (targetCount == 0) {
    xml.WriteEmptyTag(u"targets");
  } else {
    xml.WriteStartTag(u"targets");
    for (int t = 0; t < targetCount; ++t) {
      const TTarget* target = document_.GetTarget(t);
      TGsXmlAttributes a;
      a.AddString(u"id", Number(t));
      xml.WriteStartTag(u"target", &a);
      xml.WriteTextElement(u"type", target->GetKindName());
      xml.WriteTextElement(u"file", target->GetName());
      xml.WriteTextElement(u"native", target->NativeLanguage().GetLanguageName());
      WriteRowInfo(xml, t);
      xml.WriteEndTag();
    }
    xml.WriteEndTag();
  }

  // Items are pairs of language and target, so without languages there can be none. Both elements
  // are still written empty, so the report keeps the same sections.
  if (languageCount_ == 0) {
    xml.WriteEmptyTag(u"languages");
    xml.WriteEmptyTag(u"items");
    return;
  }
  xml.WriteStartTag(u"languages");
  for (int j = 0; j < languageCount_; ++j) {
    TGsXmlAttributes a;
    a.AddString(u"id", Number(j));
    a.AddString(u"name", document_.GetLanguage(j)->GetLanguageName());
    xml.WriteEmptyTag(u"language", &a);
  }
  xml.WriteEndTag();
  if (targetCount == 0) {
    xml.WriteEmptyTag(u"items");
    return;
  }
  xml.WriteStartTag(u"items");
  // Languages form the outer loop: 2 languages and 3 targets give six items, the first three for
  // language 0.
  for (int j = 0; j < languageCount_; ++j)
    for (int t = 0; t < targetCount; ++t) {
      TGsXmlAttributes a;
      AddTranslationAttributes(a, t, j);
      xml.WriteEmptyTag(u"item", &a);
    }
  xml.WriteEndTag();
}

void RegisterDocumentReport() {
  SetDocumentReportWriter([](TDocument& document, int options, const std::string& fileName) {
    TDocumentReport report(document, options);
    report.SaveToFile(fileName);
    // Show comes after SaveToFile, which sets the FileName it opens. The same options value
    // carries both kView and the kLegend bit read in WriteBody.
    if (report.Options & TDocumentReport::kView) report.Show();
  });
}

}  // namespace gs
