/*
 * Checks the conversion between calendar dates, day numbers held as doubles, and time stamps
 * written as digits. Most expected values are built with At, so the day number test pins the
 * encoding with literal numbers for the others to rest on. Fixed tables cover limits and bad
 * input, a random round trip covers the years 1 to 9999, and the last test reads the clock under a
 * time zone it sets itself.
 */
#include "foundation/time_stamp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "platform/exception.h"
#include "platform/unicode.h"

namespace gs {
namespace {

constexpr double kMsPerDayForTest = 86400000.0;

// Joins the parts with ComposeDateTime instead of a plain sum, because before day 0 the time has
// to be subtracted: day -1 at 6:00 is -1.25, not -0.75.
TGsDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return ComposeDateTime(EncodeDate(y, mo, d), EncodeTime(h, mi, s, ms));
}

TEST(TimeStamp, DayNumbers) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
  EXPECT_EQ(EncodeDate(1970, 1, 1), 25569);
  EXPECT_EQ(EncodeDate(2004, 3, 5), 38051);
  EXPECT_EQ(EncodeDate(1899, 12, 29), -1);
  EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  // Before day 0 the time of day still runs forward.
  EXPECT_DOUBLE_EQ(At(1899, 12, 29, 6), -1.25);
  // Decoding takes -1 as the day and the size of the fraction, 0.25, as 6 hours forward. Rounding
  // down to -2 would give the wrong date.
  const TGsDateTimeParts p = DecodeDateTime(-1.25);
  EXPECT_EQ(p.Year, 1899);
  EXPECT_EQ(p.Day, 29);
  EXPECT_EQ(p.Hour, 6);
}

TEST(TimeStamp, Format) {
  // Every field has a different value and most need a leading zero, so swapped or unpadded fields
  // show up. The last check lies 0.4 ms before midnight and rounds up to 1 March, as 2004 is a
  // leap year.
  const TGsDateTime t = At(2004, 3, 5, 7, 8, 9, 10);
  EXPECT_EQ(FormatTimeStamp(t, true), u"20040305070809010");
  EXPECT_EQ(FormatTimeStamp(t, false), u"20040305070809");
  EXPECT_EQ(FormatTimeStamp(0, true), u"18991230000000000");
  EXPECT_EQ(FormatTimeStamp(At(1, 1, 1), false), u"00010101000000");
  EXPECT_EQ(FormatTimeStamp(At(9999, 12, 31, 23, 59, 59, 999), true), u"99991231235959999");
  // A fraction that rounds up to the next millisecond carries into the day.
  EXPECT_EQ(FormatTimeStamp(EncodeDate(2004, 2, 29) + (kMsPerDayForTest - 0.4) / kMsPerDayForTest, true),
            u"20040301000000000");
}

// Year, month and day are required and must form a real date, while unreadable or absent time
// fields count as 0. A time field that can be read but is out of range, such as hour 25 or minute
// 60, still raises. Empty text gives 0, and anything after the 17th digit is ignored.
TEST(TimeStamp, Parse) {
  struct Case {
    const char* text;
    bool raises;
    TGsDateTime value;
  } cases[] = {
      {"20040305", false, At(2004, 3, 5)},
      {"20040305070809", false, At(2004, 3, 5, 7, 8, 9)},
      {"20040305070809010", false, At(2004, 3, 5, 7, 8, 9, 10)},
      {"2004030507", false, At(2004, 3, 5, 7)},
      {"20040305xx0809", false, At(2004, 3, 5, 0, 8, 9)},  // time fields default to 0
      {"20040305070809010trailing", false, At(2004, 3, 5, 7, 8, 9, 10)},
      {"", false, 0},
      {"2004xx05", true, 0},
      {"200403", true, 0},  // the day is missing
      {"20041305", true, 0},
      {"20040230", true, 0},
      {"20040229", false, At(2004, 2, 29)},
      {"20030229", true, 0},
      {"20040305250000", true, 0},
      {"20040305076000", true, 0},
      {"00000101", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.raises) {
      EXPECT_THROW(ParseTimeStamp(Utf8ToWide(c.text)), EConvertError);
    } else {
      EXPECT_DOUBLE_EQ(ParseTimeStamp(Utf8ToWide(c.text)), c.value);
    }
  }
}

TEST(TimeStamp, RoundTripToTheMillisecond) {
  // The fixed seed repeats the same dates on each run, so a failure can be reproduced. Days stop
  // at 28 to be valid in every month.
  std::mt19937 rng(1118);
  std::uniform_int_distribution<int> year(1, 9999), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59),
      ms(0, 999);
  for (int i = 0; i < 2000; ++i) {
    const int y = year(rng), mo = month(rng), d = day(rng), h = hour(rng), mi = minute(rng), s = minute(rng),
              m = ms(rng);
    const TGsDateTime t = At(y, mo, d, h, mi, s, m);
    const WideString stamp = FormatTimeStamp(t, true);
    SCOPED_TRACE(WideToUtf8(stamp));
    ASSERT_EQ(stamp.size(), 17u);
    // Near the year 9999 day numbers approach 3 million, where neighbouring doubles lie about 0.04
    // ms apart. Rounding to the nearest millisecond therefore recovers the exact value, while
    // cutting off could give one less.
    const TGsDateTimeParts p = DecodeDateTime(ParseTimeStamp(stamp));
    EXPECT_EQ(p.Year, y);
    EXPECT_EQ(p.Month, mo);
    EXPECT_EQ(p.Day, d);
    EXPECT_EQ(p.Hour, h);
    EXPECT_EQ(p.Minute, mi);
    EXPECT_EQ(p.Second, s);
    EXPECT_EQ(p.Millisecond, m);
    EXPECT_EQ(FormatTimeStamp(ParseTimeStamp(stamp.substr(0, 14)), false), stamp.substr(0, 14));
  }
}

TEST(TimeStamp, CurrentDateTimeInUtcAndLocalTime) {
  const char* oldTz = std::getenv("TZ");
  // Copies the value, since the pointer from getenv may no longer be valid after setenv.
  const std::string saved = oldTz ? oldTz : "";
  // POSIX zone strings count hours west of UTC as positive, hence the minus sign for a zone to the
  // east.
  setenv("TZ", "XST-02:30", 1);  // 2 h 30 east of UTC, no daylight saving
  tzset();
  const auto now = std::chrono::system_clock::now();
  const double expectedUtc =
      25569 + std::chrono::duration<double, std::ratio<86400>>(now.time_since_epoch()).count();
  const TGsDateTime utc = CurrentDateTime(true);
  const TGsDateTime local = CurrentDateTime(false);
  // Puts the process back as it was for later tests. A variable that was not set is removed again,
  // because an empty TZ is not the same as none.
  if (oldTz)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  // The same clock read twice; an hour of slack keeps this about the
  // conversion, not about speed.
  EXPECT_NEAR(utc, expectedUtc, 1.0 / 24);
  EXPECT_NEAR((local - utc) * 24, 2.5, 0.5);
}

}  // namespace
}  // namespace gs
