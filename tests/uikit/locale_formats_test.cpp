/*
 * Loads locales by their numeric ids and checks the shared settings this fills: names, separators,
 * date and time patterns, eras and facts about the code page. FormatSettings and LocaleRecord hand
 * out references to that shared state, so one test's locale would be seen by the next if the
 * fixture did not reset it. The calendar chosen for a locale is kept state as well and decides how
 * era patterns are translated, so it has to be set before the translation is asked for.
 */
#include "uikit/locale_formats.h"

#include <gtest/gtest.h>

#include "platform/unicode.h"

namespace gs {
namespace {

class LocaleFormatsTest : public ::testing::Test {
 protected:
  // Assigning through the returned references resets the shared records themselves. Calendar type
  // 0 takes back the user's choice and leaves the locale with its default calendar.
  void TearDown() override {
    FormatSettings() = TFormatSettings();
    LocaleRecord() = TLocaleRecord();
    SetUserCalendarType(1041, 0);
    SetUserCalendarType(1028, 0);
  }
  static std::string Utf8(const WideString& s) { return WideToUtf8(s); }
};

TEST_F(LocaleFormatsTest, GermanNamesSeparatorsAndPatterns) {
  SetLocaleFormats(1031);
  const TFormatSettings& s = FormatSettings();
  EXPECT_EQ(Utf8(s.LongMonthNames[0]), "Januar");
  EXPECT_EQ(Utf8(s.LongMonthNames[2]), "März");
  // Sunday first: Monday is the second day.
  EXPECT_EQ(Utf8(s.LongDayNames[0]), "Sonntag");
  EXPECT_EQ(Utf8(s.LongDayNames[1]), "Montag");
  EXPECT_EQ(s.DecimalSeparator, u',');
  EXPECT_EQ(s.ThousandSeparator, u'.');
  EXPECT_EQ(s.ListSeparator, u';');
  EXPECT_EQ(s.DateSeparator, u'.');
  EXPECT_EQ(Utf8(s.ShortDateFormat), "dd.MM.yy");
  EXPECT_EQ(Utf8(s.LongDateFormat), "dddd, d. MMMM yyyy");
  EXPECT_EQ(s.TimeSeparator, u':');
  EXPECT_EQ(Utf8(s.ShortTimeFormat), "hh:mm");
  EXPECT_EQ(Utf8(s.LongTimeFormat), "hh:mm:ss");
  EXPECT_EQ(Utf8(s.CurrencyString), "€");
  EXPECT_EQ(s.CurrencyFormat, 3);  // 1 €
  EXPECT_EQ(s.NegCurrFormat, 8);   // -1 €
  EXPECT_EQ(s.CurrencyDecimals, 2);
  EXPECT_FALSE(LocaleRecord().FarEast);
  EXPECT_EQ(LocaleRecord().DefaultLcid, 1031u);
  // The id holds the language in its low 10 bits and the sublanguage above them: 1031 = 1 * 1024 +
  // 7.
  EXPECT_EQ(LocaleRecord().PrimaryLanguage, 7);
  EXPECT_EQ(LocaleRecord().SubLanguage, 1);
}

TEST_F(LocaleFormatsTest, TheTwelveHourClockPutsItsMarkWhereTheLocaleDoes) {
  SetLocaleFormats(1033);
  const TFormatSettings& s = FormatSettings();
  EXPECT_EQ(Utf8(s.ShortDateFormat), "M/d/yy");
  EXPECT_EQ(Utf8(s.ShortTimeFormat), "h:mm AMPM");
  EXPECT_EQ(Utf8(s.LongTimeFormat), "h:mm:ss AMPM");
  EXPECT_EQ(Utf8(s.TimeAMString), "AM");
  EXPECT_EQ(s.CurrencyFormat, 0);  // $1
  EXPECT_EQ(s.ListSeparator, u',');
  // Korean writes the mark before the hour.
  SetLocaleFormats(1042);
  // The first five characters, the space included, are enough to show the order; the rest of the
  // Korean pattern is left open.
  EXPECT_EQ(Utf8(FormatSettings().ShortTimeFormat).substr(0, 5), "AMPM ");
}

TEST_F(LocaleFormatsTest, EraCalendarsTurnYearsIntoEraYears) {
  SetUserCalendarType(1041, 3);
  EXPECT_EQ(LocaleCalendarType(1041), 3);
  // With the era calendar each y becomes an e, so the length of the run is kept, while g in either
  // case and any number becomes ggg.
  EXPECT_EQ(Utf8(TranslateEraDateFormat(1041, u"yyyy/MM/dd")), "eeee/MM/dd");
  EXPECT_EQ(Utf8(TranslateEraDateFormat(1041, u"gg y/M/d")), "ggg e/M/d");
  EXPECT_EQ(Utf8(TranslateEraDateFormat(1041, u"GG YY")), "ggg ee");
  // The Gregorian calendar of the same languages keeps no era.
  SetUserCalendarType(1041, 0);
  EXPECT_EQ(LocaleCalendarType(1041), 1);
  // Without eras the g run is dropped but the blank beside it stays, so the result starts with a
  // space. German, below, is not translated at all and keeps its g letters.
  EXPECT_EQ(Utf8(TranslateEraDateFormat(1041, u"gg yyyy/MM/dd")), " yyyy/MM/dd");
  EXPECT_EQ(Utf8(TranslateEraDateFormat(2052, u"yyyy/M/d Gg")), "yyyy/M/d ");
  EXPECT_EQ(Utf8(TranslateEraDateFormat(1031, u"gg dd.MM.yyyy")), "gg dd.MM.yyyy");
}

TEST_F(LocaleFormatsTest, JapaneseEraNamesAndTheirYears) {
  EXPECT_EQ(LocaleOptionalCalendar(1041), 3);
  SetLocaleFormats(1041);
  EXPECT_TRUE(LocaleRecord().FarEast);
  const TFormatSettings& s = FormatSettings();
  std::vector<std::pair<std::string, int>> eras;
  // A negative offset marks an unused slot of the fixed-size table, so those are skipped.
  for (int i = 0; i < kMaxEraCount; ++i)
    if (s.EraYearOffsets[i] >= 0) eras.emplace_back(Utf8(s.EraNames[i]), s.EraYearOffsets[i]);
  // A lower bound, so that locale data with later eras passes as well.
  ASSERT_GE(eras.size(), 4u);
  EXPECT_EQ(eras[0], (std::pair<std::string, int>{"明治", 1868}));
  EXPECT_NE(std::find(eras.begin(), eras.end(), std::pair<std::string, int>{"平成", 1989}), eras.end());
}

TEST_F(LocaleFormatsTest, TheLocaleRecordKnowsLeadBytesAndRightToLeftPages) {
  InitLocaleInfo(1041);
  EXPECT_TRUE(LocaleRecord().FarEast);
  EXPECT_TRUE(LocaleRecord().LeadBytes.test(0x81));
  EXPECT_TRUE(LocaleRecord().LeadBytes.test(0xE0));
  // In the Japanese code page this byte lies between two ranges of lead bytes, so testing for
  // anything from 0x81 up would be wrong.
  EXPECT_FALSE(LocaleRecord().LeadBytes.test(0xA1));  // a half-width katakana
  EXPECT_FALSE(LocaleRecord().MiddleEast);
  InitLocaleInfo(1025);  // Arabic
  EXPECT_FALSE(LocaleRecord().FarEast);
  EXPECT_TRUE(LocaleRecord().MiddleEast);
  EXPECT_TRUE(LocaleRecord().LeadBytes.none());
  InitLocaleInfo(1049);  // Russian: neither
  EXPECT_FALSE(LocaleRecord().FarEast);
  EXPECT_FALSE(LocaleRecord().MiddleEast);
  InitLocaleInfo(0);
  // The id 0 falls back to US English: 1033 = 1 * 1024 + 9.
  EXPECT_EQ(LocaleRecord().DefaultLcid, 1033u);
  EXPECT_EQ(LocaleRecord().PrimaryLanguage, 9);
}

TEST_F(LocaleFormatsTest, DisplayNamesCodePagesAndAbbreviations) {
  EXPECT_EQ(Utf8(LocaleDisplayNameW(1036, true)), "français (France)");
  EXPECT_EQ(Utf8(LocaleDisplayNameW(12, true)), "français");
  EXPECT_EQ(Utf8(LocaleDisplayNameW(1036, false)), "French (France)");
  // The literal is split because a hex escape takes in every hex digit that follows, and the a of
  // "ais" is one.
  EXPECT_EQ(LocaleDisplayName(1036, true), "fran\xE7" "ais (France)");  // in code page 1252
  struct Case {
    const char* abbreviation;
    std::uint32_t lcid;
  } cases[] = {{"DEU", 1031}, {"deu", 1031}, {"DE", 7}, {"FRC", 3084}, {"XYZ", 0}, {"", 0}};
  // Case does not matter, two letters give the neutral language without a country, and unknown or
  // empty text gives 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.abbreviation);
    EXPECT_EQ(LocaleFromAbbreviation(c.abbreviation), c.lcid);
  }
  EXPECT_EQ(LocaleAnsiCodePage(1049), 1251u);
  EXPECT_EQ(LocaleAnsiCodePage(1031), 1252u);
  EXPECT_TRUE(LocaleUsesSystemCodePage(1031));
  // The system code page counts as 1252 here, so German matches it and Russian, with 1251, does
  // not.
  EXPECT_FALSE(LocaleUsesSystemCodePage(1049));
}

TEST_F(LocaleFormatsTest, AnUnknownLocaleLeavesTheSettingsAlone) {
  SetLocaleFormats(1031);
  // An id without a locale must leave the German values whole, neither cleared nor partly
  // overwritten.
  SetLocaleFormats(0x0FFF);
  EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
  EXPECT_EQ(Utf8(FormatSettings().LongMonthNames[0]), "Januar");
}

}  // namespace
}  // namespace gs
