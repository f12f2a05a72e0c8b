// What the system's locale data knows: locales with data of their own, in
// any spelling of them, and their countries' names.
#include "platform/system_locales.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(SystemLocalesTest, LocalesWithDataOfTheirOwnAreKnownInEverySpelling) {
  struct Case {
    const char* Id;
    bool Known;
  };
  const Case cases[] = {
      {"de_DE", true},        {"de_Latn_DE", true}, {"de_BE", true},      {"zh_TW", true},
      {"zh_Hant_TW", true},   {"sr_RS", true},      {"en_US@collation=standard", true},
      {"de_QX", false},       {"qq_QQ", false},     {"", false},          {"root", false},
      {"de_DE_NONSENSEVARIANTTHATISLONGERTHANANYBUFFERWOULDEVERNEEDTOHOLDFORALOCALEIDENTIFIERREALLYLONG"
       "ANDLONGERSTILLSOTHATITCANNOTFITINTOTHEFULLNAMECAPACITYOFTHELIBRARY", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Id);
    EXPECT_EQ(SystemHasLocaleData(c.Id), c.Known);
  }
}

TEST(SystemLocalesTest, CountryNamesInTheDisplayLanguage) {
  EXPECT_EQ(SystemCountryName("de_AT", "en"), u"Austria");
  EXPECT_EQ(SystemCountryName("de_AT", "de_AT"), u"\u00D6sterreich");
  EXPECT_EQ(SystemCountryName("de_QX", "en"), u"") << "no name of its own";
}

}  // namespace
}  // namespace gs
