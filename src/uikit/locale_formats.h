// Date, time, number and currency formats of a Windows locale id, read from
// ICU's locale data, and the process-wide format settings they fill. When the
// user-interface language changes, the settings follow it (SetLocaleFormats),
// as they were filled from the thread locale at start-up. Also the locale's
// display name, its ANSI code page and the locale of a language abbreviation.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "platform/text_types.h"

namespace gs {

// The locale the program formats for: the locale of the user's environment
// (LC_ALL, LC_MESSAGES, LANG) until the program sets another; 1033 when the
// environment names none that is known.
std::uint32_t ThreadLocale();
void SetThreadLocale(std::uint32_t lcid);
// The locale of the user's environment, whatever the thread locale is now.
std::uint32_t UserDefaultLocale();

struct TLocaleRecord {
  std::uint32_t DefaultLcid = 1033;
  int PrimaryLanguage = 9;
  int SubLanguage = 1;
  bool FarEast = false;
  bool MiddleEast = false;
  // The lead bytes of double-byte characters in the locale's ANSI code page.
  std::bitset<256> LeadBytes;
};

constexpr int kMaxEraCount = 7;

// The settings the formatting of dates, times and numbers reads. Month names
// run from January; day names from Sunday (Monday's name is the second).
// Patterns use the letters of the system's locale information: d dd ddd dddd,
// M MM MMM MMMM, yy yyyy, gg for the era, h H m s, AMPM.
struct TFormatSettings {
  std::array<WideString, 12> ShortMonthNames;
  std::array<WideString, 12> LongMonthNames;
  std::array<WideString, 7> ShortDayNames;
  std::array<WideString, 7> LongDayNames;
  WideString CurrencyString = u"$";
  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
  int CurrencyFormat = 0;
  // The sixteen negative forms of the system's locale information, 0 "($1)"
  // to 15 "(1 $)".
  int NegCurrFormat = 0;
  char16_t ThousandSeparator = u',';
  char16_t DecimalSeparator = u'.';
  int CurrencyDecimals = 2;
  char16_t DateSeparator = u'/';
  WideString ShortDateFormat = u"m/d/yy";
  WideString LongDateFormat = u"mmmm d, yyyy";
  char16_t TimeSeparator = u':';
  WideString TimeAMString = u"am";
  WideString TimePMString = u"pm";
  WideString ShortTimeFormat = u"h:mm AMPM";
  WideString LongTimeFormat = u"h:mm:ss AMPM";
  char16_t ListSeparator = u',';
  // The eras of the Japanese, Taiwanese and Korean calendars, oldest first;
  // an unused offset is -1.
  std::array<WideString, kMaxEraCount> EraNames;
  std::array<int, kMaxEraCount> EraYearOffsets{-1, -1, -1, -1, -1, -1, -1};

  TFormatSettings();
};

// The process-wide settings and locale record (one user-interface thread).
TFormatSettings& FormatSettings();
TLocaleRecord& LocaleRecord();

// InitLocaleInfo, then the era data, then every format setting; a setting
// the locale does not give keeps its current value.
void SetLocaleFormats(std::uint32_t lcid);
void InitLocaleInfo(std::uint32_t lcid);
// A date pattern adapted to the locale's calendar: for the Japanese emperor
// era, Taiwanese and Korean Tangun calendars the years become era years
// ("yyyy" "eeee", "yy" "ee", "y" "e", "gg" "ggg"); for other calendars of
// Chinese, Japanese and Korean every 'g' is dropped.
WideString TranslateEraDateFormat(std::uint32_t lcid, const WideString& pattern);

// The calendar types of the system's locale information: 1 Gregorian,
// 3 Japanese emperor era, 4 Taiwanese, 5 Korean Tangun, 6 Hijri, 7 Thai,
// 8 Hebrew. The locale's own is ICU's calendar of it unless the user chose
// another for the locale (as in the system's regional settings); 0 clears
// the choice.
int LocaleCalendarType(std::uint32_t lcid);
void SetUserCalendarType(std::uint32_t lcid, int calendarType);
// The first calendar the locale commonly uses besides its own; 1 when none.
int LocaleOptionalCalendar(std::uint32_t lcid);

// The language name, plus " (" country ")" for a locale with a sub-language
// and a country name: in the language itself (native) or in English. The
// 8-bit form is in the system's ANSI code page.
AnsiString LocaleDisplayName(std::uint32_t lcid, bool native);
WideString LocaleDisplayNameW(std::uint32_t lcid, bool native);
// The locale's default ANSI code page; the system's when it is not known.
std::uint32_t LocaleAnsiCodePage(std::uint32_t lcid);
bool LocaleUsesSystemCodePage(std::uint32_t lcid);
// DEU gives 1031; DE the primary id 7; ignoring case; 0 when none matches.
std::uint32_t LocaleFromAbbreviation(const AnsiString& abbreviation);

}  // namespace gs
