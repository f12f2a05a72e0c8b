#include "foundation/code_pages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "foundation/code_page_strings.h"
#include "platform/system_code_page.h"
#include "platform/unicode.h"

namespace gs {
namespace {

using namespace std::string_literals;

// ---- the table ---------------------------------------------------------------

TEST(CodePageTable, RowsAreInOrderWithTheirFamilies) {
  std::vector<const TGsCodePageData*> all;
  ASSERT_EQ(ListCodePages(all, 0, 0, false), kCodePageCount);
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kCodePageCount));
  struct Range {
    int first, last;
    TGsEncodingFamily family;
  };
  const Range ranges[] = {{0, 13, efAnsi},    {14, 31, efIso},     {32, 47, efMac},
                          {48, 64, efOem},    {65, 102, efEbcdic}, {103, 104, efUtf8},
                          {105, 105, efUtf16Le}, {106, 106, efUtf16Be}, {107, 141, efOther}};
  for (const Range& r : ranges)
    for (int i = r.first; i <= r.last; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(all[i]->Index, i);
      EXPECT_EQ(all[i]->Family, r.family);
    }
  EXPECT_EQ(all[0]->CodePage, 1252u);
  EXPECT_EQ(all[141]->CodePage, 57011u);
  EXPECT_EQ(all[110]->Description, u"Elten Taiwan");
  EXPECT_EQ(all[125]->Description, u"Ukranian KOI8-U");
}

TEST(CodePageTable, Lookups) {
  EXPECT_EQ(FindCodePage(0), nullptr);
  EXPECT_EQ(FindCodePage(99999), nullptr);
  EXPECT_EQ(CodePageFamily(99999), efOther);
  EXPECT_EQ(CodePageName(99999), "");
  EXPECT_EQ(CodePageScript(99999), kScriptDefault);
  EXPECT_EQ(CodePageAvailability(99999), 0);
  EXPECT_EQ(CodePageName(20866), "koi8-r");
  EXPECT_EQ(CodePageScript(20866), kScriptCyrillic);
  EXPECT_EQ(FindCodePageByName("Windows-1252"), nullptr);
  EXPECT_EQ(FindCodePageByName(""), nullptr);
  ASSERT_NE(FindCodePageByName("windows-1252"), nullptr);
  EXPECT_EQ(FindCodePageByName("windows-1252")->CodePage, 1252u);
  EXPECT_EQ(CodePageFromName("iso-2022-jp"), 50220u);
  EXPECT_EQ(CodePageFromName("20261"), 20261u);
  EXPECT_EQ(CodePageFromName("nothing"), 0u);
  TGsCodePageData data{};
  EXPECT_TRUE(GetCodePageData("ibm850", data));
  EXPECT_EQ(data.CodePage, 850u);
  EXPECT_EQ(data.Family, efOem);
  EXPECT_FALSE(GetCodePageData("IBM850", data));
}

TEST(CodePageTable, EncodingFamilyOfName) {
  struct Case {
    const char* name;
    TGsEncodingFamily family;
  };
  const Case cases[] = {
      {"utf-8", efUtf8},           {"UTF-8", efUtf8},        {"UTF-16", efUtf16Le},
      {"unicode", efUtf16Le},      {"ISO-10646-UCS-2", efUtf16Le}, {"UCS-2", efUtf16Le},
      {"unicodeFFFE", efUtf16Be},  {"UNICODEfffe", efUtf16Be}, {"koi8-r", efOther},
      {"KOI8-R", efOther},         {"ibm850", efOem},         {"windows-1250", efAnsi},
      {"x-mac-greek", efMac},      {"ebcdic-1047", efEbcdic}, {"iso-8859-5", efIso},
      {"utf-7", efUtf8},           {"", efOther},             {"utf-88", efOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EncodingFamilyOfName(c.name), c.family);
  }
}

TEST(CodePageTable, Lists) {
  std::vector<const TGsCodePageData*> list;
  EXPECT_EQ(ListCodePages(list, 0, FamilySet({efAnsi}), false), 14);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(list[i]->Index, i);
  list.clear();
  EXPECT_EQ(ListCodePages(list, ScriptSet({kScriptCyrillic}), FamilySet({efIso, efOem}), false), 3);
  EXPECT_EQ(list[0]->CodePage, 28595u);
  EXPECT_EQ(list[1]->CodePage, 855u);
  EXPECT_EQ(list[2]->CodePage, 866u);
  // Appends to what the list holds.
  EXPECT_EQ(ListCodePages(list, ScriptSet({kScriptThai}), 0, false), 3);  // 874, 10021, 20838
  EXPECT_EQ(list.size(), 6u);
  list.clear();
  int available = ListCodePages(list, 0, 0, true);
  EXPECT_GT(available, 100);
  EXPECT_LT(available, kCodePageCount);
  for (const TGsCodePageData* row : list) EXPECT_NE(row->Availability, 0);
}

TEST(CodePageTable, Scripts) {
  EXPECT_EQ(ScriptDefaultCodePage(kScriptCyrillic), 1251u);
  EXPECT_EQ(ScriptDefaultCodePage(kScriptArmenian), 1252u);
  EXPECT_EQ(ScriptDefaultCodePage(kScriptTamil), 57004u);
  EXPECT_TRUE(ScriptHasWindowsCodePage(kScriptThai));
  EXPECT_FALSE(ScriptHasWindowsCodePage(kScriptDevanagari));
  EXPECT_FALSE(ScriptHasWindowsCodePage(kScriptDefault));
  EXPECT_EQ(ScriptCodePageName(kScriptCyrillic, FamilySet({efIso})), "iso-8859-5");
  EXPECT_EQ(ScriptCodePageName(kScriptCyrillic, 0), "windows-1251");
  EXPECT_EQ(ScriptCodePageName(kScriptArmenian, 0), "");
  EXPECT_EQ(ScriptCodePageName(kScriptDevanagari, FamilySet({efAnsi})), "");
}

TEST(CodePageTable, DisplayNamesAndDescriptions) {
  EXPECT_EQ(CodePageDisplayName(1252), u"Windows Western Europe - 1252");
  EXPECT_EQ(CodePageDisplayName(4711), u"");
  EXPECT_EQ(FormatCodePageDisplay(u"X", 7), u"X - 7");

  SetResourceStringOverrides({{"SCodePage1250", u"Mitteleuropa"}});
  InitCodePageDescriptions();
  EXPECT_EQ(CodePageDisplayName(1250), u"Mitteleuropa - 1250");
  SetResourceStringOverrides({});
  InitCodePageDescriptions();
  EXPECT_EQ(CodePageDisplayName(1250), u"Windows Eastern Europe - 1250");

  try {
    SetCodePageDescription(kCodePageCount, u"x");
    FAIL() << "a row outside the table was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Invalid code page value");
  }
}

}  // namespace
}  // namespace gs
