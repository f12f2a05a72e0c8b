// XML reports that a browser renders through the report style sheet: the
// shared envelope (style-sheet instruction, root element with the report's
// identity, an options element) and the project statistics report, which
// counts strings, words and characters by row status, by translation status,
// per target and per language.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/time_stamp.h"
#include "foundation/xml_document.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;

// Writes the processing instruction xml-stylesheet (version, type, href).
void WriteStyleSheetInstruction(TGsXmlFile& xml, const WideString& href);

class TXmlReport {
 public:
  virtual ~TXmlReport() = default;

  // The style sheet a report links when neither the report nor the options
  // name one.
  static constexpr const char16_t* kDefaultStyleSheet = u"gs60.xsl";
  static constexpr const char16_t* kStyleCss = u"gs60.css";

  std::string FileName;
  AnsiString ReportType;
  WideString StyleSheet;
  WideString Title;

  // Prepare, then the envelope around WriteBody, then the style sheet and
  // its CSS file beside the report ("%s.%s resource was not found" when the
  // program lacks them; the report itself is written by then).
  void SaveToFile(const std::string& fileName);
  static void WriteSupportFiles(const std::string& folder);
  // Dates in the user's short date form.
  static WideString Today();
  static WideString ShortDate(TGsDateTime value);
  // Opens the written report; only tells the user when it is missing.
  void Show() const;

  // 1 for a non-empty text, plus one for every character above code 32
  // that follows one of code 32 or below.
  static int CountWords(std::u16string_view text);
  static int CountCharacters(std::u16string_view text) { return static_cast<int>(text.size()); }
  static int CountNonBlanks(std::u16string_view text);

 protected:
  virtual void Prepare() {}
  virtual void WriteBody(TGsXmlFile& xml) = 0;
  // The "options" element every body carries.
  static void WriteOptions(TGsXmlFile& xml, bool legend);
};

// Kinds of count, in their order: strings (one per row), words, characters.
enum TReportCountKind { rkStrings = 0, rkWords = 1, rkCharacters = 2 };

class TDocumentReport : public TXmlReport {
 public:
  // Bit 0: include the legend; bit 1: view the report (read by the caller).
  static constexpr int kLegend = 1;
  static constexpr int kView = 2;

  TDocumentReport(const TDocument& document, int options);

  int Options;

  // The sums; -1 for a target or a language means all.
  int RowCount(int rowStatus, int kind, int target) const;
  int Total(int kind, int target) const;
  int DoNotTranslate(int kind, int target) const;
  int Message(int kind, int target) const;
  int ToTranslate(int kind, int target) const { return Total(kind, target) - DoNotTranslate(kind, target); }
  int Duplicated(int kind, int target) const;
  int Unique(int kind, int target) const { return ToTranslate(kind, target) - Duplicated(kind, target); }
  int TranslationCount(int status, int kind, int target, int language) const;
  int TranslationTotal(int kind, int target, int language) const;
  // Count x 100 / total to the nearest whole number (a half to the even
  // neighbour); 0 without translations.
  int Percent(int status, int kind, int target, int language) const;

  // Collects the counts (SaveToFile calls it).
  void Prepare() override;

 protected:
  void WriteBody(TGsXmlFile& xml) override;

 private:
  struct TRowInfo {
    std::array<std::array<int, 4>, 3> Counts{};
    std::array<int, 3> DoNotTranslate{};
    std::array<int, 3> Message{};
    std::array<int, 3> Duplicated{};
  };
  struct TTranslationInfo {
    std::array<std::array<int, 6>, 3> Counts{};
  };

  bool TargetPasses(int target, int filter) const { return filter < 0 || filter == target; }
  const TTranslationInfo& Cell(int language, int target) const {
    return translations_.at(static_cast<std::size_t>(language + target * languageCount_));
  }
  void WriteRowInfo(TGsXmlFile& xml, int target) const;
  void AddTranslationAttributes(TGsXmlAttributes& attributes, int target, int language) const;

  const TDocument& document_;
  std::vector<TRowInfo> rowInfos_;
  // Column = language, row = target.
  std::vector<TTranslationInfo> translations_;
  int languageCount_ = 0;
};

// Sets the document's report writer to this report (once at start-up).
void RegisterDocumentReport();

}  // namespace gs
