/*
 * Fills one process-wide set of date, time, number and currency settings from ICU's data for a
 * Windows locale id, turning ICU patterns into the letters and numbered forms of the system's
 * locale information. SetLocaleFormats drives the work: it rebuilds the locale record, reads era
 * names for Far East locales, then opens ICU formats and overwrites the settings one at a time.
 * What ICU cannot give is skipped, so a result can depend on what an earlier call left behind.
 * Settings, locale record, thread locale and calendar choices are unlocked statics; a new calendar
 * choice reaches the settings at the next SetLocaleFormats.
 */
#include "uikit/locale_formats.h"

#include <unicode/ucal.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/udat.h>
#include <unicode/uenum.h>
#include <unicode/unum.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/code_pages.h"
#include "foundation/language_tables.h"
#include "platform/format.h"
#include "platform/system_code_page.h"
#include "platform/unicode_case.h"

namespace gs {
namespace {

// ---- the thread locale ----------------------------------------------------------

std::uint32_t EnvironmentLocale() {
  // The first variable that is set and not empty decides alone: with LC_ALL=C and LANG=de_DE.UTF-8
  // the result is 1033 and LANG is not looked at.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string code(value);
    // "de_DE.UTF-8@euro" names the locale de_DE.
    code = code.substr(0, code.find_first_of(".@"));
    // "C.UTF-8" ends here too, as the cut above leaves "C".
    if (code.empty() || code == "C" || code == "POSIX") return 1033;
    const std::uint32_t lcid = LocaleCodeToLcid(code);
    return lcid != 0 ? lcid : 1033;
  }
  return 1033;
}

// One value for the whole process, not one per thread. The environment is read on first use; after
// that only a write through this reference changes the value.
std::uint32_t& ThreadLocaleValue() {
  static std::uint32_t lcid = EnvironmentLocale();
  return lcid;
}

// Maps a locale id to the calendar type chosen for it. A missing entry means the locale's own
// calendar; 0 is not stored, since SetUserCalendarType erases the entry instead.
std::map<std::uint32_t, int>& UserCalendars() {
  static std::map<std::uint32_t, int> calendars;
  return calendars;
}

// ---- ICU ------------------------------------------------------------------------

const char* CalendarKeyword(int calendarType) {
  // Type 0 and unlisted types give nullptr, which makes IcuLocaleOf leave the locale's default
  // calendar in place.
  switch (calendarType) {
    case 1: return "gregorian";
    case 3: return "japanese";
    case 4: return "roc";
    case 5: return "dangi";
    case 6: return "islamic";
    case 7: return "buddhist";
    case 8: return "hebrew";
    default: return nullptr;
  }
}

int CalendarTypeOfKeyword(std::string_view keyword) {
  if (keyword == "gregorian" || keyword == "iso8601") return 1;
  if (keyword == "japanese") return 3;
  if (keyword == "roc") return 4;
  if (keyword == "dangi") return 5;
  // The prefix also takes in variants such as "islamic-civil" and "islamic-umalqura";
  // CalendarKeyword turns type 6 back into plain "islamic", so the variant is not kept.
  if (keyword.substr(0, 7) == "islamic") return 6;
  if (keyword == "buddhist") return 7;
  if (keyword == "hebrew") return 8;
  return 1;
}

// The ICU locale of a locale id, with a calendar keyword when one is given;
// '' for a locale ICU does not know (its settings are then left alone).
std::string IcuLocaleOf(std::uint32_t lcid, int calendarType = 0) {
  std::string locale = LcidToIcuLocale(lcid);
  if (locale.empty()) return locale;
  // Keywords already behind '@' are cut off first, so that the id has a single keyword part:
  // "ja_JP" with type 3 becomes "ja_JP@calendar=japanese".
  if (const char* keyword = CalendarKeyword(calendarType)) locale = locale.substr(0, locale.find('@')) + "@calendar=" + keyword;
  return locale;
}

// The locale's ICU locale with the calendar the user chose for it.
std::string FormattingLocale(std::uint32_t lcid) {
  auto it = UserCalendars().find(lcid);
  return IcuLocaleOf(lcid, it != UserCalendars().end() ? it->second : 0);
}

// ICU handles must be closed by their own functions. A unique_ptr does not call its deleter on
// null, so a failed open needs no extra handling.
struct DateFormatCloser {
  void operator()(UDateFormat* f) const { udat_close(f); }
};
using DateFormat = std::unique_ptr<UDateFormat, DateFormatCloser>;
struct NumberFormatCloser {
  void operator()(UNumberFormat* f) const { unum_close(f); }
};
using NumberFormat = std::unique_ptr<UNumberFormat, NumberFormatCloser>;
struct CalendarCloser {
  void operator()(UCalendar* c) const { ucal_close(c); }
};
using Calendar = std::unique_ptr<UCalendar, CalendarCloser>;

// The styles come in udat_open's order, time before date; UDAT_NONE leaves that half out of the
// pattern. Failure gives null, which callers test before they read anything.
DateFormat OpenDateFormat(const std::string& locale, UDateFormatStyle time, UDateFormatStyle date) {
  UErrorCode status = U_ZERO_ERROR;
  DateFormat format(udat_open(time, date, locale.c_str(), nullptr, 0, nullptr, 0, &status));
  if (U_FAILURE(status)) return nullptr;
  return format;
}

// Reads one ICU text into Value; false (Value untouched) when ICU has none.
template <class Read>
bool ReadIcuText(WideString& value, Read read) {
  char16_t buffer[256];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = read(buffer, static_cast<int32_t>(std::size(buffer)), &status);
  // A text longer than the buffer makes ICU report an overflow error, so it is refused rather than
  // cut short. One of exactly 256 units has no terminator but is accepted, because the assignment
  // goes by n.
  if (U_FAILURE(status) || n <= 0 || n > static_cast<int32_t>(std::size(buffer))) return false;
  value.assign(buffer, static_cast<std::size_t>(n));
  return true;
}

// The result of the read is dropped on purpose: on failure the value keeps its former text.
// Weekday indexes start at 1 in ICU, month indexes at 0.
void ReadSymbol(UDateFormat* format, UDateFormatSymbolType type, int32_t index, WideString& value) {
  ReadIcuText(value, [&](char16_t* b, int32_t cap, UErrorCode* s) { return udat_getSymbols(format, type, index, b, cap, s); });
}

// The false argument asks for the standard pattern letters instead of localized ones, which the
// letter tests below rely on.
bool ReadPattern(UDateFormat* format, WideString& value) {
  return ReadIcuText(value, [&](char16_t* b, int32_t cap, UErrorCode* s) { return udat_toPattern(format, false, b, cap, s); });
}

// ---- ICU patterns to the letters of the system's locale information ----------------

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

WideString Repeat(char16_t c, std::size_t n) { return WideString(n, c); }

// Works run by run, because in ICU the number of equal letters selects the form of a field: "EEEE,
// d. MMMM y" becomes "dddd, d. MMMM yyyy".
WideString DatePatternFromIcu(const WideString& icu) {
  WideString out;
  for (std::size_t i = 0; i < icu.size();) {
    const char16_t c = icu[i];
    if (c == u'\'') {  // quoted text goes over as it stands, quotes included
      std::size_t end = i + 1;
      while (end < icu.size() && icu[end] != u'\'') ++end;
      // Without a closing quote, end stops at the size of the pattern; the min keeps the copy in
      // range and the step past end finishes the loop.
      out.append(icu, i, std::min(end + 1, icu.size()) - i);
      i = end + 1;
      continue;
    }
    if (!IsAsciiLetter(c)) {
      out += c;
      ++i;
      continue;
    }
    std::size_t run = 1;
    while (i + run < icu.size() && icu[i + run] == c) ++run;
    switch (c) {
      case u'y': case u'Y': case u'u': case u'r':
        // A single 'y' means the full year in ICU, so only a run of exactly two gives the short
        // year.
        out += run == 2 ? u"yy" : u"yyyy";
        break;
      case u'M': case u'L':
        // ICU's five-letter narrow month has no counterpart and becomes the full name "MMMM".
        out += Repeat(u'M', std::min<std::size_t>(run, 4));
        break;
      case u'd':
        out += run == 1 ? u"d" : u"dd";
        break;
      case u'E': case u'c': case u'e':
        out += run <= 3 ? u"ddd" : u"dddd";
        break;
      case u'G':
        out += u"gg";
        break;
      // Only the letters are dropped; the blanks and separators around such a field stay in the
      // result.
      default:  // fields the system's patterns do not have
        break;
    }
    i += run;
  }
  return out;
}

// The first separator between two fields of a pattern: neither a letter, nor
// a blank, nor quoted; 0 when there is none.
char16_t PatternSeparator(const WideString& pattern) {
  // The field flag skips punctuation ahead of the first field. "dd.MM.yy" gives '.', while "d MMM
  // y" gives 0 and the caller then keeps its current separator.
  bool quoted = false;
  bool field = false;
  for (char16_t c : pattern) {
    if (c == u'\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (IsAsciiLetter(c)) {
      field = true;
      continue;
    }
    // Commas are passed over like blanks, including the two no-break ones, since they set off
    // parts of a date rather than join its fields.
    if (field && c != u' ' && c != u'\u00A0' && c != u'\u202F' && c != u',') return c;
  }
  return 0;
}

struct TimePatternFacts {
  bool found = false;
  bool leadingZero = false;
  bool twelveHours = false;
  bool markFirst = false;
};

// Only the first hour field outside quotes counts. "a h:mm" gives twelve hours, mark first and no
// leading zero; "HH:mm" gives a leading zero and 24 hours.
TimePatternFacts TimeFacts(const WideString& pattern) {
  TimePatternFacts facts;
  bool quoted = false;
  bool markSeen = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i];
    if (c == u'\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (c == u'a' || c == u'b' || c == u'B') markSeen = true;
    if (!facts.found && (c == u'h' || c == u'H' || c == u'k' || c == u'K')) {
      facts.found = true;
      facts.leadingZero = i + 1 < pattern.size() && pattern[i + 1] == c;
      // In ICU 'h' runs from 1 to 12 and 'K' from 0 to 11; 'H' and 'k' are the 24-hour letters.
      facts.twelveHours = c == u'h' || c == u'K';
      // Takes the state at the moment the hours are met, so a mark that follows them leaves this
      // false.
      facts.markFirst = markSeen;
    }
  }
  return facts;
}

// ---- currency patterns ---------------------------------------------------------------

bool IsBlank(char16_t c) { return c == u' ' || c == u'\u00A0' || c == u'\u202F'; }

// A currency pattern reduced to its order: C the symbol, N the number, '-',
// '(', ')' and one blank where blanks stand.
std::string CurrencyShape(std::u16string_view pattern) {
  // "¤#,##0.00" becomes "CN" and "#,##0.00 ¤" becomes "N C". Characters outside the known set,
  // such as direction marks, vanish, and blanks at either end are trimmed so that they cannot
  // spoil the comparison.
  std::string shape;
  bool inNumber = false;
  for (char16_t c : pattern) {
    const bool numberChar = c == u'#' || c == u'0' || c == u',' || c == u'.' || (c >= u'1' && c <= u'9');
    if (numberChar) {
      // A whole run of digits, placeholders and separators yields a single 'N'.
      if (!inNumber) shape += 'N';
      inNumber = true;
      continue;
    }
    inNumber = false;
    if (c == u'\u00A4') shape += 'C';
    else if (c == u'-' || c == u'\u2212') shape += '-';
    else if (c == u'(') shape += '(';
    else if (c == u')') shape += ')';
    else if (IsBlank(c) && (shape.empty() || shape.back() != ' ')) shape += ' ';
  }
  while (!shape.empty() && shape.back() == ' ') shape.pop_back();
  while (!shape.empty() && shape.front() == ' ') shape.erase(0, 1);
  return shape;
}

// The position in the list is the format number itself, so the order of the lists passed in must
// not change; -1 means no match.
int IndexOfShape(const std::string& shape, std::initializer_list<const char*> shapes) {
  int i = 0;
  for (const char* s : shapes) {
    if (shape == s) return i;
    ++i;
  }
  return -1;
}

int PositiveCurrencyFormat(const std::string& shape) { return IndexOfShape(shape, {"CN", "NC", "C N", "N C"}); }

// The shape must match exactly, blanks included: "-C N" is 9, but "-CN" is 1.
int NegativeCurrencyFormat(const std::string& shape) {
  return IndexOfShape(shape, {"(CN)", "-CN", "C-N", "CN-", "(NC)", "-NC", "N-C", "NC-", "-N C", "-C N", "N C-",
                              "C N-", "C -N", "N- C", "(C N)", "(N C)"});
}

// The negative form a pattern without a negative part has: a minus before it.
int DefaultNegativeFormat(int positive) {
  // For example 3, "1 $", gives 8, "-1 $". An unrecognized positive form stays -1, so that the
  // caller leaves its setting alone.
  switch (positive) {
    case 0: return 1;
    case 1: return 5;
    case 2: return 9;
    case 3: return 8;
    default: return -1;
  }
}

// ---- the locale record -----------------------------------------------------------

bool IsWesternLanguage(int primary) {
  // The cases are primary language ids. For them InitLocaleInfo stops early and does not probe the
  // code page.
  switch (primary) {
    case 0: case 6: case 7: case 9: case 10: case 11: case 12: case 16: case 19: case 20: case 22: case 29:
      return true;
    default:
      return false;
  }
}

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};

// Finds lead bytes by trial: each byte from 0x80 up is given to the converter alone, and those
// that produce no output yet are marked. The set stays empty when the code page has no usable
// converter or only single-byte characters.
std::bitset<256> LeadBytesOf(std::uint32_t codePage) {
  std::bitset<256> lead;
  const AnsiString name = PrimaryConverterName(codePage);
  if (name.empty()) return lead;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(name.c_str(), &status));
  // The status is tested first, so a converter that failed to open is not asked for its character
  // size.
  if (U_FAILURE(status) || ucnv_getMaxCharSize(converter.get()) < 2) return lead;
  for (int b = 0x80; b <= 0xFF; ++b) {
    // Forgets a lead byte left waiting by the previous round, which would otherwise pair up with
    // this one.
    ucnv_reset(converter.get());
    const char byte = static_cast<char>(b);
    const char* source = &byte;
    UChar out[4];
    UChar* target = out;
    // ICU functions return at once when the status already holds an error, so one bad byte would
    // silence all later rounds.
    status = U_ZERO_ERROR;
    // Without the end of the input a lead byte gives no character yet; every
    // other byte gives one (or its substitute).
    ucnv_toUnicode(converter.get(), &target, out + 4, &source, &byte + 1, nullptr, false, &status);
    if (U_SUCCESS(status) && target == out) lead.set(static_cast<std::size_t>(b));
  }
  return lead;
}

// Decodes the upper half of the code page byte by byte and stops at the first right-to-left
// character. Arabic letters have a direction class of their own, hence the two tests. A conversion
// that throws counts as no right-to-left text.
bool CodePageHasRightToLeft(std::uint32_t codePage) {
  for (int b = 128; b <= 255; ++b) {
    WideString wide;
    try {
      wide = AnsiToWideCP(AnsiString(1, static_cast<char>(b)), codePage);
    } catch (const Exception&) {
      return false;
    }
    for (char16_t c : wide) {
      const UCharDirection d = u_charDirection(c);
      if (d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC) return true;
    }
  }
  return false;
}

// ---- era data -------------------------------------------------------------------

// The Gregorian year in which each era of a calendar begins, for its modern
// eras (from 1868), at most the last seven, oldest first.
void ReadEras(std::uint32_t lcid, int calendarType, TFormatSettings& settings) {
  // Dates each era by setting the calendar to the last day of the era's year 1 and reading that
  // day's Gregorian year. Slots beyond the eras found are not touched, so the caller must clear
  // them beforehand.
  const std::string locale = IcuLocaleOf(lcid, calendarType);
  if (locale.empty()) return;
  DateFormat format = OpenDateFormat(locale, UDAT_DEFAULT, UDAT_DEFAULT);
  UErrorCode status = U_ZERO_ERROR;
  Calendar calendar(ucal_open(nullptr, 0, locale.c_str(), UCAL_DEFAULT, &status));
  Calendar gregorian(ucal_open(nullptr, 0, "en_US@calendar=gregorian", UCAL_GREGORIAN, &status));
  // One check covers both calendars, because the second open does nothing when the first has
  // already failed.
  if (!format || U_FAILURE(status)) return;
  const int32_t count = udat_countSymbols(format.get(), UDAT_ERAS);
  std::vector<std::pair<WideString, int>> eras;
  for (int32_t era = 0; era < count; ++era) {
    // A fresh status for each era lets the loop go on after one that cannot be computed.
    status = U_ZERO_ERROR;
    ucal_clear(calendar.get());
    ucal_set(calendar.get(), UCAL_ERA, era);
    ucal_set(calendar.get(), UCAL_YEAR, 1);
    // Months count from 0, so this is December. The year's end lies inside a Japanese era even if
    // it began late: Showa, begun on 25 December 1926, still gives 1926, where January would fall
    // before its start.
    ucal_set(calendar.get(), UCAL_MONTH, 11);
    ucal_set(calendar.get(), UCAL_DATE, 31);
    const UDate when = ucal_getMillis(calendar.get(), &status);
    ucal_setMillis(gregorian.get(), when, &status);
    // The extended year has no era of its own: years before 1 AD come out as zero or negative and
    // fail the 1868 test.
    const int32_t year = ucal_get(gregorian.get(), UCAL_EXTENDED_YEAR, &status);
    if (U_FAILURE(status) || year < 1868) continue;
    // Keeps the years strictly rising, so the list stays oldest first without repeated years.
    if (!eras.empty() && year <= eras.back().second) continue;
    WideString name;
    ReadSymbol(format.get(), UDAT_ERAS, era, name);
    eras.emplace_back(name, year);
  }
  // With nine eras first is 2, and eras 2 to 8 fill slots 0 to 6.
  const std::size_t first = eras.size() > kMaxEraCount ? eras.size() - kMaxEraCount : 0;
  for (std::size_t i = first; i < eras.size(); ++i) {
    settings.EraNames[i - first] = eras[i].first;
    settings.EraYearOffsets[i - first] = eras[i].second;
  }
}

}  // namespace

std::uint32_t ThreadLocale() { return ThreadLocaleValue(); }
// Reads the environment anew on each call, so it does not see what SetThreadLocale stored.
std::uint32_t UserDefaultLocale() { return EnvironmentLocale(); }
// Changes the stored id only; the format settings stay as they are until SetLocaleFormats is
// called.
void SetThreadLocale(std::uint32_t lcid) { ThreadLocaleValue() = lcid; }

// English names make the settings usable before a locale is read, and remain wherever ICU has no
// name to offer.
TFormatSettings::TFormatSettings() {
  static const char16_t* const kShortMonths[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                 u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  static const char16_t* const kLongMonths[] = {u"January", u"February", u"March",     u"April",
                                                u"May",     u"June",     u"July",      u"August",
                                                u"September", u"October", u"November", u"December"};
  static const char16_t* const kShortDays[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  static const char16_t* const kLongDays[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                              u"Thursday", u"Friday", u"Saturday"};
  for (int i = 0; i < 12; ++i) {
    ShortMonthNames[i] = kShortMonths[i];
    LongMonthNames[i] = kLongMonths[i];
  }
  for (int i = 0; i < 7; ++i) {
    ShortDayNames[i] = kShortDays[i];
    LongDayNames[i] = kLongDays[i];
  }
}

// Created on first use and later changed in place, so a reference that is held sees the values of
// the next locale.
TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}

TLocaleRecord& LocaleRecord() {
  static TLocaleRecord record;
  return record;
}

int LocaleCalendarType(std::uint32_t lcid) {
  // A user's choice is returned as stored, without asking ICU; after that, failures along the way
  // count as Gregorian.
  auto it = UserCalendars().find(lcid);
  if (it != UserCalendars().end()) return it->second;
  const std::string locale = IcuLocaleOf(lcid);
  if (locale.empty()) return 1;
  UErrorCode status = U_ZERO_ERROR;
  Calendar calendar(ucal_open(nullptr, 0, locale.c_str(), UCAL_DEFAULT, &status));
  if (U_FAILURE(status)) return 1;
  const char* type = ucal_getType(calendar.get(), &status);
  return U_SUCCESS(status) && type ? CalendarTypeOfKeyword(type) : 1;
}

void SetUserCalendarType(std::uint32_t lcid, int calendarType) {
  // Storing 0 would make LocaleCalendarType return 0 as if it were a calendar type, so the entry
  // is removed instead.
  if (calendarType == 0)
    UserCalendars().erase(lcid);
  else
    UserCalendars()[lcid] = calendarType;
}

int LocaleOptionalCalendar(std::uint32_t lcid) {
  const std::string locale = IcuLocaleOf(lcid);
  if (locale.empty()) return 1;
  UErrorCode status = U_ZERO_ERROR;
  // The true argument limits the list to calendars in common use for the locale, in order of
  // preference. For Japan that is Gregorian, then Japanese, which gives 3.
  UEnumeration* values = ucal_getKeywordValuesForLocale("calendar", locale.c_str(), true, &status);
  if (U_FAILURE(status)) return 1;
  int result = 1;
  // The first value is the locale's own calendar; the next its optional one.
  if (uenum_next(values, nullptr, &status) != nullptr) {
    if (const char* optional = uenum_next(values, nullptr, &status)) result = CalendarTypeOfKeyword(optional);
  }
  // The keyword text belongs to the enumeration, so it is turned into a number before this close.
  uenum_close(values);
  return result;
}

void InitLocaleInfo(std::uint32_t lcid) {
  TLocaleRecord& record = LocaleRecord();
  // Starts from the defaults, so that no flag or lead byte of the former locale survives the early
  // return below.
  record = TLocaleRecord();
  if (lcid != 0) record.DefaultLcid = lcid;
  // The low word holds the language. When it is 0 the record keeps language 9, which the Western
  // test below accepts.
  if ((lcid & 0xFFFF) != 0) {
    record.PrimaryLanguage = PrimaryLangId(lcid);
    record.SubLanguage = SubLangId(lcid);
  }
  if (IsWesternLanguage(record.PrimaryLanguage)) return;
  const std::uint32_t codePage = LocaleAnsiCodePage(lcid);
  record.LeadBytes = LeadBytesOf(codePage);
  // Decided by the code page, not by the language: any lead byte makes the locale Far East.
  // Right-to-left text is looked for only otherwise, so the two flags are never both set.
  record.FarEast = record.LeadBytes.any();
  if (!record.FarEast) record.MiddleEast = CodePageHasRightToLeft(codePage);
}

WideString TranslateEraDateFormat(std::uint32_t lcid, const WideString& pattern) {
  const int calendar = LocaleCalendarType(lcid);
  // These calendars count years by era, so year letters become era-year letters whatever their
  // case: "ggyy/MM/dd" turns into "gggee/MM/dd".
  if (calendar == 3 || calendar == 4 || calendar == 5) {
    // The patterns are Unicode here, so there are no lead bytes to step over.
    auto startsWith = [&](std::size_t i, std::u16string_view what) {
      // The length test keeps the comparison below inside the pattern.
      if (i + what.size() > pattern.size()) return false;
      for (std::size_t k = 0; k < what.size(); ++k)
        if (LowerCaseChar(pattern[i + k]) != what[k]) return false;
      return true;
    };
    WideString out;
    for (std::size_t i = 0; i < pattern.size();) {
      if (startsWith(i, u"gg")) {
        out += u"ggg";
        i += 2;
      } else if (startsWith(i, u"yyyy")) {
        out += u"eeee";
        i += 4;
      } else if (startsWith(i, u"yy")) {
        out += u"ee";
        i += 2;
      } else if (pattern[i] == u'y' || pattern[i] == u'Y') {
        out += u"e";
        ++i;
      } else {
        out += pattern[i++];
      }
    }
    return out;
  }
  const int primary = PrimaryLangId(lcid);
  if (primary == 4 || primary == 17 || primary == 18) {
    WideString out;
    // Only the letter itself goes: "gg yyyy" leaves " yyyy", with its blank.
    for (char16_t c : pattern)
      if (c != u'g' && c != u'G') out += c;
    return out;
  }
  return pattern;
}

void SetLocaleFormats(std::uint32_t lcid) {
  // Must come first, since the era step below depends on the FarEast flag it sets.
  InitLocaleInfo(lcid);
  TFormatSettings& s = FormatSettings();
  if (LocaleRecord().FarEast) {
    // Looks at the optional calendar, not the one in use, so the eras are loaded even while the
    // locale formats in Gregorian.
    const int optional = LocaleOptionalCalendar(lcid);
    if (optional == 3 || optional == 4 || optional == 5) {
      s.EraNames = {};
      // ReadEras may fill fewer than seven slots or none; without this reset, eras of the former
      // locale would remain behind the new ones.
      s.EraYearOffsets.fill(-1);
      ReadEras(lcid, optional, s);
    }
  }
  const std::string locale = FormattingLocale(lcid);
  // By now the locale record, and possibly the eras, have changed; the settings below keep their
  // values.
  if (locale.empty()) return;

  if (DateFormat names = OpenDateFormat(locale, UDAT_DEFAULT, UDAT_DEFAULT)) {
    for (int i = 0; i < 12; ++i) {
      // The standalone forms are the names as they appear by themselves, which in some languages
      // differ from those inside a full date.
      ReadSymbol(names.get(), UDAT_STANDALONE_SHORT_MONTHS, i, s.ShortMonthNames[i]);
      ReadSymbol(names.get(), UDAT_STANDALONE_MONTHS, i, s.LongMonthNames[i]);
    }
    // ICU counts the days from 1, Sunday first, as the settings do.
    for (int i = 0; i < 7; ++i) {
      ReadSymbol(names.get(), UDAT_STANDALONE_SHORT_WEEKDAYS, i + 1, s.ShortDayNames[i]);
      ReadSymbol(names.get(), UDAT_STANDALONE_WEEKDAYS, i + 1, s.LongDayNames[i]);
    }
    ReadSymbol(names.get(), UDAT_AM_PMS, 0, s.TimeAMString);
    ReadSymbol(names.get(), UDAT_AM_PMS, 1, s.TimePMString);
  }

  UErrorCode status = U_ZERO_ERROR;
  NumberFormat currency(unum_open(UNUM_CURRENCY, nullptr, 0, locale.c_str(), nullptr, &status));
  if (U_SUCCESS(status)) {
    ReadIcuText(s.CurrencyString, [&](char16_t* b, int32_t cap, UErrorCode* st) {
      return unum_getSymbol(currency.get(), UNUM_CURRENCY_SYMBOL, b, cap, st);
    });
    s.CurrencyDecimals = unum_getAttribute(currency.get(), UNUM_FRACTION_DIGITS);
    WideString pattern;
    if (ReadIcuText(pattern, [&](char16_t* b, int32_t cap, UErrorCode* st) {
          return unum_toPattern(currency.get(), false, b, cap, st);
        })) {
      // ICU puts an optional negative pattern behind ';'. "¤#,##0.00;(¤#,##0.00)" gives formats 0
      // and 0; without the second part the negative format is 1. If there is no semicolon, npos
      // makes the first substr take the whole pattern.
      const std::size_t semicolon = pattern.find(u';');
      const int positive = PositiveCurrencyFormat(CurrencyShape(std::u16string_view(pattern).substr(0, semicolon)));
      if (positive >= 0) s.CurrencyFormat = positive;
      int negative = -1;
      if (semicolon != WideString::npos)
        negative = NegativeCurrencyFormat(CurrencyShape(std::u16string_view(pattern).substr(semicolon + 1)));
      // Also reached when the negative part has a shape outside the list.
      if (negative < 0) negative = DefaultNegativeFormat(positive);
      if (negative >= 0) s.NegCurrFormat = negative;
    }
  }
  // An error left by the currency format would keep this open from being tried.
  status = U_ZERO_ERROR;
  NumberFormat number(unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &status));
  if (U_SUCCESS(status)) {
    // The settings hold one UTF-16 unit per separator. Taking symbol[0] is valid because
    // ReadIcuText returns true only for a text of at least one unit.
    WideString symbol;
    if (ReadIcuText(symbol, [&](char16_t* b, int32_t cap, UErrorCode* st) {
          return unum_getSymbol(number.get(), UNUM_GROUPING_SEPARATOR_SYMBOL, b, cap, st);
        }))
      s.ThousandSeparator = symbol[0];
    if (ReadIcuText(symbol, [&](char16_t* b, int32_t cap, UErrorCode* st) {
          return unum_getSymbol(number.get(), UNUM_DECIMAL_SEPARATOR_SYMBOL, b, cap, st);
        }))
      s.DecimalSeparator = symbol[0];
  }

  WideString pattern;
  if (DateFormat shortDate = OpenDateFormat(locale, UDAT_NONE, UDAT_SHORT); shortDate && ReadPattern(shortDate.get(), pattern)) {
    const WideString converted = DatePatternFromIcu(pattern);
    if (const char16_t separator = PatternSeparator(converted)) s.DateSeparator = separator;
    // The era step comes last because it searches for the "gg" and year letters that
    // DatePatternFromIcu writes.
    s.ShortDateFormat = TranslateEraDateFormat(lcid, converted);
  }
  if (DateFormat longDate = OpenDateFormat(locale, UDAT_NONE, UDAT_FULL); longDate && ReadPattern(longDate.get(), pattern))
    s.LongDateFormat = TranslateEraDateFormat(lcid, DatePatternFromIcu(pattern));

  if (DateFormat shortTime = OpenDateFormat(locale, UDAT_SHORT, UDAT_NONE); shortTime && ReadPattern(shortTime.get(), pattern)) {
    // The time pattern is examined in ICU's own letters: DatePatternFromIcu would drop the hour
    // and day-half letters that TimeFacts needs.
    if (const char16_t separator = PatternSeparator(pattern)) s.TimeSeparator = separator;
    const TimePatternFacts facts = TimeFacts(pattern);
    if (facts.found) {
      // The hour letter is 'h' for both clocks, and only AMPM marks the twelve-hour one: "HH:mm"
      // gives "hh:mm" and "hh:mm:ss", "h:mm a" gives "h:mm AMPM".
      const WideString hour = facts.leadingZero ? u"hh" : u"h";
      WideString prefix, suffix;
      if (facts.twelveHours && facts.markFirst) prefix = u"AMPM ";
      if (facts.twelveHours && !facts.markFirst) suffix = u" AMPM";
      s.ShortTimeFormat = prefix + hour + u":mm" + suffix;
      s.LongTimeFormat = prefix + hour + u":mm:ss" + suffix;
    }
  }
  // The locale data has no list separator of its own: where the comma is the
  // decimal separator, lists are separated by semicolons, as the system's
  // locale information has it.
  s.ListSeparator = s.DecimalSeparator == u',' ? u';' : u',';
}

WideString LocaleDisplayNameW(std::uint32_t lcid, bool native) {
  WideString language, country;
  GetPlatformLocaleInfo(lcid, native ? liNativeLanguageName : liEnglishLanguageName, language);
  // A sub-language of 0 names a language without a country, so the country is not looked up.
  if (SubLangId(lcid) != 0 &&
      GetPlatformLocaleInfo(lcid, native ? liNativeCountryName : liEnglishCountryName, country) && !country.empty())
    return language + u" (" + country + u")";
  return language;
}

AnsiString LocaleDisplayName(std::uint32_t lcid, bool native) {
  return WideToAnsiCP(LocaleDisplayNameW(lcid, native), static_cast<std::uint32_t>(SystemAnsiCodePage()));
}

std::uint32_t LocaleAnsiCodePage(std::uint32_t lcid) {
  WideString text;
  long long number = 0;
  // The code page arrives as text; a failed lookup, a non-number or a negative value, which the
  // unsigned cast would turn into a huge one, all lead to the system's code page.
  if (GetPlatformLocaleInfo(lcid, liDefaultAnsiCodePage, text) && TryStrToInt(text, number) && number >= 0)
    return static_cast<std::uint32_t>(number);
  return static_cast<std::uint32_t>(SystemAnsiCodePage());
}

bool LocaleUsesSystemCodePage(std::uint32_t lcid) {
  // Also true for a locale whose code page is not known, because LocaleAnsiCodePage then falls
  // back to the system's.
  return LocaleAnsiCodePage(lcid) == static_cast<std::uint32_t>(SystemAnsiCodePage());
}

std::uint32_t LocaleFromAbbreviation(const AnsiString& abbreviation) {
  // Without this test a lone "." would be looked up; "DEU" is searched for as ".DEU".
  if (abbreviation.empty()) return 0;
  return LcidOfAbbreviation("." + abbreviation);
}

}  // namespace gs
