// The checked-in source rows of the locale table (language_tables.h builds
// its rows from them). Only the language units include this.
#pragma once

#include <cstdint>

#include "platform/resource_string.h"

namespace gs::language_data {

// The shared encoding sets a row refers to.
enum EncodingSet : std::uint8_t {
  kUnicodeOnly,
  kWestern,
  kIcelandic,
  kCentralEuropean,
  kBaltic,
  kTurkish,
  kGreek,
  kCyrillic,
  kUkrainian,
  kArabic,
  kHebrew,
  kChineseTraditional,
  kChineseSimplified,
  kJapanese,
  kKorean,
  kThai,
  kVietnamese,
  kEncodingSetCount
};

struct LocaleRowSource {
  const char* language;
  const char* country;
  const char* variant;
  std::uint8_t script;
  EncodingSet encodings;
  std::uint16_t langId;  // primary | sub << 10
  const char* winCode;
  std::uint8_t palmLanguage;
  std::uint8_t palmCountry;
  std::uint8_t symbianLanguage;
  const char* symbianInstall;
  const char* oracleLanguage;
  const char* oracleLanguageName;
  const char* oracleTerritory;
  const ResourceString* languageName;
  const ResourceString* countryName;  // nullptr: none
  const ResourceString* variantName;  // nullptr: none
  // What the platform calls the language and the country in themselves
  // (UTF-8), from the CLDR data of ICU where it has them.
  const char* nativeLanguageName;
  const char* nativeCountryName;
};

constexpr int kRowCount = 165;
extern const LocaleRowSource kLocaleRows[kRowCount];

}  // namespace gs::language_data
