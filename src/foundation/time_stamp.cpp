/*
 * Converts between calendar fields, day-number values and time-stamp texts. EncodeDate and
 * EncodeTime check their fields and raise EConvertError, and ComposeDateTime joins their results;
 * ParseTimeStamp and CurrentDateTime both end in that chain. FormatTimeStamp goes the other way,
 * through DecodeDateTime. The calendar sums count from 1970, and kUnixDateDelta shifts them to day
 * 0 of the value.
 */
#include "foundation/time_stamp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "foundation/string_strings.h"
#include "foundation/string_utils.h"
#include "platform/exception.h"
#include "platform/format.h"

namespace gs {
namespace {

constexpr long long kMsPerDay = 86400000;
// 1970-01-01 as a day number.
constexpr long long kUnixDateDelta = 25569;

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Proleptic Gregorian calendar <-> days since 1970-01-01 (after H. Hinnant's
// civil-date algorithms).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so the leap day falls at the end of one and the month lengths
  // follow a single formula. January and February belong to the year before.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years or 146097 days. 1970-01-01 has era 4, yoe 369 and doy 306, so doe is
  // 135080 and 584388 + 135080 - 719468 gives 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp counts months from March: 10 and 11 are January and February, which the last line moves
  // into the next calendar year.
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (month <= 2));
}

}  // namespace

TGsDateTime EncodeDate(int year, int month, int day) {
  // The month test must come before DaysInMonth, which indexes its table with month - 1.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    throw EConvertError(SDateEncodeError);
  return static_cast<TGsDateTime>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                                  kUnixDateDelta);
}

TGsDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    throw EConvertError(STimeEncodeError);
  const long long ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
  // The cast comes before the division, or integer division would give 0. 06:00 is 21600000 ms and
  // gives 0.25; the largest input, 86399999 ms, stays below 1.
  return static_cast<TGsDateTime>(ms) / kMsPerDay;
}

TGsDateTime ComposeDateTime(TGsDateTime date, TGsDateTime time) {
  // Before day 0 the time of day is counted away from zero, so that the
  // decoded date and time are the ones put in.
  return date < 0 ? date - time : date + time;
}

TGsDateTimeParts DecodeDateTime(TGsDateTime value) {
  // Truncation undoes ComposeDateTime: -2.75 splits into day -2 and three quarters of a day, 28
  // December 1899 at 18:00.
  const double whole = std::trunc(value);
  long long days = static_cast<long long>(whole);
  long long ms = std::llround(std::fabs(value - whole) * kMsPerDay);
  if (ms >= kMsPerDay) {  // rounded up into the next day
    ms -= kMsPerDay;
    ++days;
  }
  TGsDateTimeParts p{};
  CivilFromDays(days - kUnixDateDelta, p.Year, p.Month, p.Day);
  p.Hour = static_cast<int>(ms / 3600000);
  p.Minute = static_cast<int>(ms / 60000 % 60);
  p.Second = static_cast<int>(ms / 1000 % 60);
  p.Millisecond = static_cast<int>(ms % 1000);
  return p;
}

WideString FormatTimeStamp(TGsDateTime value, bool withMilliseconds) {
  const TGsDateTimeParts p = DecodeDateTime(value);
  if (withMilliseconds)
    return Format(u"%.4d%.2d%.2d%.2d%.2d%.2d%.3d",
                  {p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, p.Millisecond});
  return Format(u"%.4d%.2d%.2d%.2d%.2d%.2d", {p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second});
}

TGsDateTime ParseTimeStamp(std::u16string_view text) {
  if (text.empty()) return 0;
  WideString rest(text);
  // Each cut takes its characters off the front of rest, so these lines must stay in field order.
  const int year = StrToInt(std::u16string_view(WideCutLeftChars(rest, 4)));
  const int month = StrToInt(std::u16string_view(WideCutLeftChars(rest, 2)));
  const int day = StrToInt(std::u16string_view(WideCutLeftChars(rest, 2)));
  const int hour = StrToIntDef(std::u16string_view(WideCutLeftChars(rest, 2)), 0);
  const int minute = StrToIntDef(std::u16string_view(WideCutLeftChars(rest, 2)), 0);
  const int second = StrToIntDef(std::u16string_view(WideCutLeftChars(rest, 2)), 0);
  const int millisecond = StrToIntDef(std::u16string_view(WideCutLeftChars(rest, 3)), 0);
  return ComposeDateTime(EncodeDate(year, month, day), EncodeTime(hour, minute, second, millisecond));
}

TGsDateTime CurrentDateTime(bool utc) {
  using namespace std::chrono;
  const long long ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  long long secs = ms / 1000, milli = ms % 1000;
  // Before 1970 the remainder can be negative, but EncodeTime needs 0 to 999: -1 ms becomes second
  // -1 and 999 ms.
  if (milli < 0) {
    milli += 1000;
    --secs;
  }
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  if (utc)
    gmtime_r(&t, &tm);
  else
    localtime_r(&t, &tm);
  // tm_sec can be 60 in a leap second, which EncodeTime would refuse, so it is held at 59.
  return ComposeDateTime(EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                         EncodeTime(tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59), static_cast<int>(milli)));
}

}  // namespace gs
