// A parser that streams a TMX file unit by unit through the XML reader's
// event mode (one unit in memory at a time, whatever the size of the file)
// and reports its translation pairs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/text_types.h"

namespace gs {

class TGsXmlFile;
class TGsXmlTag;

// "EN-us" -> "en_US", "de" -> "de": lower case, '-' as '_', everything from
// the first '_' on in upper case.
AnsiString NormalizeTmxLanguage(std::u16string_view code);

// The tuvs of one unit: normalised language code and segment text each.
class TTmxStringList {
 public:
  struct Entry {
    AnsiString Language;
    WideString Text;
  };
  void Add(AnsiString language, WideString text) { entries_.push_back({std::move(language), std::move(text)}); }
  int Count() const { return static_cast<int>(entries_.size()); }
  const Entry& Get(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
  bool Has(const AnsiString& language) const;
  // The text of the first entry of that code (ASCII case ignored); empty
  // when there is none.
  WideString GetStringByName(const AnsiString& language) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

class TTmxParser {
 public:
  using TPairEvent = std::function<void(const AnsiString& sourceLanguage, const AnsiString& targetLanguage,
                                        const WideString& sourceText, const WideString& targetText)>;

  explicit TTmxParser(std::string fileName) : FileName(std::move(fileName)) {}

  // True when the whole file was read; false after a failure (ErrorText
  // tells which) or when Abort stopped it.
  bool Parse();

  std::string FileName;
  // Empty: each unit's first tuv is the source. "*": every direction of
  // every unit. Otherwise the code a unit must have; it is the source.
  AnsiString SourceLanguage;
  std::int64_t TuvCount = 0;
  bool Abort = false;
  WideString ErrorText;
  TPairEvent OnPair;

 private:
  void HandleUnit(TGsXmlTag& tu);
  TTmxStringList unit_;
};

}  // namespace gs
