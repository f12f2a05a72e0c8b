// TMX (Translation Memory eXchange 1.0 to 1.4): a reader that reports every
// pair of source and target segment through an event while it streams the
// file, and an element-by-element writer for the exporters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/project_languages.h"
#include "foundation/xml_document.h"

namespace gs {

// Appends the text of a segment element (or of an element inside one), the
// inline codes that hold the original's markup left out.
void AppendTmxSegmentText(const TGsXmlTag& tag, WideString& out);

class TTmxFile : public TGsXmlFileObject {
 public:
  using UnitEvent = std::function<void(const WideString& sourceText, const AnsiString& sourceLanguage,
                                       const WideString& targetText, const AnsiString& targetLanguage,
                                       const WideString& context, const WideString& note, const WideString& status,
                                       const WideString& targetNote, const WideString& targetStatus, int percent,
                                       bool& cancel)>;
  using LanguagesEvent = std::function<void(const TGsProjectLanguages& languages)>;

  // Found flags.
  static constexpr std::uint8_t kFoundContext = 1;
  static constexpr std::uint8_t kFoundNote = 2;
  static constexpr std::uint8_t kFoundStatus = 4;

  TTmxFile();
  ~TTmxFile() override;

  void Read(const std::string& fileName);

  // docTypeKind: 0 none, 1 the version's DTD by file name, 2 by its address.
  void BeginWrite(const std::string& fileName, const WideString& creationTool, int major, int minor, int build,
                  const WideString& dataType, int segType, const AnsiString& adminLang, const AnsiString& srcLang,
                  const WideString& oTmf, int version, int docTypeKind);
  void BeginTu(const WideString& note = WideString());
  void WriteProp(const WideString& type, const WideString& value);
  void BeginTuv(const AnsiString& language, const WideString& note = WideString());
  void WriteSeg(const WideString& text);
  void EndTuv();
  void EndTu();
  void WriteTuv(const AnsiString& language, const WideString& text);
  void EndWrite();
  bool CancelWrite();

  // A language tag of a tuv ("en-US", "sr-Latn-RS", "kok-IN") as a locale
  // code ("en_US", "sr_RS.lat", "kok_IN"), and back in the chosen case.
  static AnsiString ReadLanguageCode(std::u16string_view tag);
  WideString FormatLanguageCode(const AnsiString& localeCode) const;

  static const char16_t* VersionText(int version);
  static const char16_t* SegTypeText(int segType);

  AnsiString SourceLanguage;
  std::uint8_t Found = 0;
  bool ReportSourceWithContext = true;
  // Every language met in the file, in order of appearance.
  TGsProjectLanguages Languages;
  int Version = 4;
  WideString OTmf;
  WideString CreationTool;
  WideString CreationToolVersion;
  WideString DataType = u"unknown";
  int SegType = 2;
  AnsiString AdminLang;
  AnsiString SrcLang;
  int LanguageCodeCase = 0;  // 0 language lower, country upper; 1 all lower; 2 all upper
  LanguagesEvent OnLanguages;
  UnitEvent OnUnit;

 private:
  void HandleTag(TGsXmlFile& sender, TGsXmlTag& tag, TGsXmlTagAction& action);
  AnsiString TuvLanguage(TGsXmlTag& tuv);
  // The spellings of xml:lang this read met, with their codes, all in
  // Languages: a file names its few languages at every unit, and making a
  // code and looking it up among the languages took nine tenths of a read.
  std::vector<std::pair<WideString, AnsiString>> seenLanguages_;
  int seenLanguagesCount_ = -1;  // Languages.Count() when they were noted
};

}  // namespace gs
