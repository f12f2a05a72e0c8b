/*
 * Checks the code page table, the conversions both ways, the second converter and the locale rules
 * against fixed values, and conversions also against the iconv tool where it is present. Table
 * tests list and look up rows; conversion tests pass a page number to WideToAnsiCP and
 * AnsiToWideCP; the TMLang tests drive the second converter directly. Several tests change
 * process-wide state, namely the system pages, the resource strings and the locale mappings. Those
 * tests put the former or default state back before they end, because later tests in the same
 * process read it.
 */
#include "foundation/code_pages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>

#include "foundation/code_page_strings.h"
#include "platform/process.h"
#include "platform/system_code_page.h"
#include "platform/unicode.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

using namespace std::string_literals;

// ---- the table ---------------------------------------------------------------

TEST(CodePageTable, RowsAreInOrderWithTheirFamilies) {
  // Zero for the scripts and zero for the families mean no filter, and false also admits pages
  // that no converter opens, so the list is the whole table and position i must be row i.
  std::vector<const TGsCodePageData*> all;
  ASSERT_EQ(ListCodePages(all, 0, 0, false), kCodePageCount);
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kCodePageCount));
  struct Range {
    int first, last;
    TGsEncodingFamily family;
  };
  // The ranges meet without a gap from 0 to 141, so a row that slips into a neighbouring family's
  // block is caught at its exact index.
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

// Unknown pages get neutral answers instead of an exception: a null row, efOther, an empty name,
// the default script and no availability. Page 0 has no row either, although the conversions
// accept it as the system ANSI page.
TEST(CodePageTable, Lookups) {
  EXPECT_EQ(FindCodePage(0), nullptr);
  EXPECT_EQ(FindCodePage(99999), nullptr);
  EXPECT_EQ(CodePageFamily(99999), efOther);
  EXPECT_EQ(CodePageName(99999), "");
  EXPECT_EQ(CodePageScript(99999), kScriptDefault);
  EXPECT_EQ(CodePageAvailability(99999), 0);
  EXPECT_EQ(CodePageName(20866), "koi8-r");
  EXPECT_EQ(CodePageScript(20866), kScriptCyrillic);
  // Row names are matched case for case, so "Windows-1252" misses where "windows-1252" hits.
  // GetCodePageData follows the same rule for "IBM850" below.
  EXPECT_EQ(FindCodePageByName("Windows-1252"), nullptr);
  EXPECT_EQ(FindCodePageByName(""), nullptr);
  ASSERT_NE(FindCodePageByName("windows-1252"), nullptr);
  EXPECT_EQ(FindCodePageByName("windows-1252")->CodePage, 1252u);
  EXPECT_EQ(CodePageFromName("iso-2022-jp"), 50220u);
  // A name made of digits yields that number. A name that matches nothing yields 0, which a caller
  // must check for, since a conversion would read 0 as the system ANSI page.
  EXPECT_EQ(CodePageFromName("20261"), 20261u);
  EXPECT_EQ(CodePageFromName("nothing"), 0u);
  TGsCodePageData data{};
  EXPECT_TRUE(GetCodePageData("ibm850", data));
  EXPECT_EQ(data.CodePage, 850u);
  EXPECT_EQ(data.Family, efOem);
  EXPECT_FALSE(GetCodePageData("IBM850", data));
}

// Unlike the row lookup, the family of a name ignores case: "unicodeFFFE" and "UNICODEfffe" are
// both big-endian UTF-16. Plain "UTF-16" counts as little-endian, and "utf-88" shows that starting
// with a known name is not enough.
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
  // The count is 14 because the efAnsi block is rows 0 to 13, and the list keeps table order.
  EXPECT_EQ(ListCodePages(list, 0, FamilySet({efAnsi}), false), 14);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(list[i]->Index, i);
  list.clear();
  // Both filters must hold at once, while members within one set are alternatives: Cyrillic and
  // (ISO or OEM) leaves 28595, 855 and 866.
  EXPECT_EQ(ListCodePages(list, ScriptSet({kScriptCyrillic}), FamilySet({efIso, efOem}), false), 3);
  EXPECT_EQ(list[0]->CodePage, 28595u);
  EXPECT_EQ(list[1]->CodePage, 855u);
  EXPECT_EQ(list[2]->CodePage, 866u);
  // Appends to what the list holds.
  EXPECT_EQ(ListCodePages(list, ScriptSet({kScriptThai}), 0, false), 3);  // 874, 10021, 20838
  // Three Cyrillic rows from the call before plus three Thai rows make six; the return value
  // counts only the rows added by the call. A caller that wants a fresh list has to clear it
  // first.
  EXPECT_EQ(list.size(), 6u);
  list.clear();
  // How many pages are available depends on the converters of the machine, so only bounds are
  // checked. The upper one is strict because some table pages, such as 10001, have no converter.
  int available = ListCodePages(list, 0, 0, true);
  EXPECT_GT(available, 100);
  EXPECT_LT(available, kCodePageCount);
  for (const TGsCodePageData* row : list) EXPECT_NE(row->Availability, 0);
}

TEST(CodePageTable, Scripts) {
  EXPECT_EQ(ScriptDefaultCodePage(kScriptCyrillic), 1251u);
  // A script without a page of its own falls back to 1252 here, yet ScriptCodePageName gives an
  // empty name for it below. The empty name is what tells a real match from the fallback.
  EXPECT_EQ(ScriptDefaultCodePage(kScriptArmenian), 1252u);
  EXPECT_EQ(ScriptDefaultCodePage(kScriptTamil), 57004u);
  EXPECT_TRUE(ScriptHasWindowsCodePage(kScriptThai));
  EXPECT_FALSE(ScriptHasWindowsCodePage(kScriptDevanagari));
  EXPECT_FALSE(ScriptHasWindowsCodePage(kScriptDefault));
  EXPECT_EQ(ScriptCodePageName(kScriptCyrillic, FamilySet({efIso})), "iso-8859-5");
  // With no family filter the Windows page is named for Cyrillic; asking for efIso picks
  // iso-8859-5 instead.
  EXPECT_EQ(ScriptCodePageName(kScriptCyrillic, 0), "windows-1251");
  EXPECT_EQ(ScriptCodePageName(kScriptArmenian, 0), "");
  EXPECT_EQ(ScriptCodePageName(kScriptDevanagari, FamilySet({efAnsi})), "");
}

TEST(CodePageTable, DisplayNamesAndDescriptions) {
  EXPECT_EQ(CodePageDisplayName(1252), u"Windows Western Europe - 1252");
  EXPECT_EQ(CodePageDisplayName(4711), u"");
  EXPECT_EQ(FormatCodePageDisplay(u"X", 7), u"X - 7");

  // InitCodePageDescriptions has to run after the overrides change, as it is the step that carries
  // the resource strings into the table's descriptions.
  SetResourceStringOverrides({{"SCodePage1250", u"Mitteleuropa"}});
  InitCodePageDescriptions();
  EXPECT_EQ(CodePageDisplayName(1250), u"Mitteleuropa - 1250");
  // Dropping the override and loading again restores the English text for tests that run later in
  // this process.
  SetResourceStringOverrides({});
  InitCodePageDescriptions();
  EXPECT_EQ(CodePageDisplayName(1250), u"Windows Eastern Europe - 1250");

  try {
    // Rows count from 0, so kCodePageCount is the first index past the end and the smallest one
    // that must be refused.
    SetCodePageDescription(kCodePageCount, u"x");
    FAIL() << "a row outside the table was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Invalid code page value");
  }
}

// ---- conversion against iconv ---------------------------------------------------

std::filesystem::path CodePageTestDir() {
  return testing_tools::TestWorkDir("code_pages_test");
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes the iconv tool makes of a UTF-8 text; nullopt when the tool is
// missing or refuses.
std::optional<std::string> IconvTool(const std::string& utf8, const std::string& to) {
  // The target name is part of both file names, so each encoding works on its own pair of files.
  auto dir = CodePageTestDir();
  auto in = dir / ("in-" + to);
  auto out = dir / ("out-" + to);
  WriteAll(in, utf8);
  // Output left by an earlier run must go first; otherwise it could be read back as if this run
  // had written it.
  std::filesystem::remove(out);
  TProcessResult r = ExecuteProcess("iconv", {"-f", "UTF-8", "-t", to, "-o", out.string(), in.string()},
                                    "", rpWait, true);
  if (!r.started || r.exitCode != 0) return std::nullopt;
  return testing_tools::ReadFileBytes(out);
}

std::string Hex(const std::string& bytes) {
  std::string s;
  // Two hex digits, a blank and the closing NUL fill the four characters exactly; the unsigned
  // loop variable keeps bytes from 0x80 up from being printed sign-extended.
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    s += buf;
  }
  return s;
}

struct IconvCase {
  std::uint32_t codePage;
  const char* iconvName;
  const char16_t* sample;  // characters the page has; '|' stands for NUL
};

// Each sample holds NULs inside and at the end, and the control characters
// that some vendor tables map differently from Windows.
const IconvCase kIconvCases[] = {
    {1252, "CP1252", u"Gr\u00FC\u00DFe|caf\u00E9 \u2013 \u201Cquotes\u201D \u20AC5 \u0153 \u017D\t\r\n|"},
    {1251, "CP1251", u"\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440|\u0401\u0451 \u0402\u0452 \u2116 \u20AC|"},
    {1250, "CP1250", u"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105|\u010Ce\u0161tina \u0151\u0171 \u201Ex\u201C \u20AC|"},
    {932, "CP932", u"\u65E5\u672C\u8A9E|\u30C6\u30AD\u30B9\u30C8\u3001\uFF76\uFF80\uFF76\uFF85 \u2460\u2116 \u2211 \uFF5E|"},
    {936, "CP936", u"\u7B80\u4F53\u4E2D\u6587|\uFF0C\u6D4B\u8BD5 abc|"},
    {949, "CP949", u"\uD55C\uAD6D\uC5B4|\uD14D\uC2A4\uD2B8 \u6F22\u5B57 \u321C|"},
    {950, "CP950", u"\u7E41\u9AD4\u4E2D\u6587|\u6E2C\u8A66 \u20AC|"},
    {20866, "KOI8-R", u"\u041F\u0440\u0438\u0432\u0435\u0442|\u041A\u041E\u0418 \u0451\u0401 \u2500\u2502|"},
    {28595, "ISO-8859-5", u"\u041F\u0440\u0438\u0432\u0435\u0442|ISO \u0401\u0451 \u2116 \u00A7|"},
    {850, "CP850", u"Gr\u00F6\u00DFe|\u00D1and\u00FA \u00BD \u00F8 \u00FF \u001A\u001C\u007F|"},
    {437, "CP437", u"Gr\u00F6\u00DFe|\u00BD \u00F1 \u2591\u2592\u2593 \u03B1\u00DF\u03C0\u221E \u001A\u001C\u007F|"},
    {1047, "IBM1047", u"EBCDIC Gr\u00F6\u00DFe|[x] {y} \u00AC ^ \u00E9\n|"},
    {65000, "UTF-7", u"Gr\u00FC\u00DFe|\u65E5\u672C \u041F\u0440\u0438 \U0001F600 a+b|"},
    {65001, "UTF-8", u"Gr\u00FC\u00DFe|\u65E5\u672C \u041F\u0440\u0438 \U0001F600|"},
};

// A string built from a plain pointer ends at the first NUL, so the samples carry '|' in its place
// and it is swapped in only once the length is known. A sample therefore cannot contain a real
// '|'.
WideString WithNuls(const char16_t* sample) {
  WideString s(sample);
  for (char16_t& c : s)
    if (c == u'|') c = 0;
  return s;
}

TEST(CodePageConversion, AgreesWithIconvByteForByte) {
  for (const IconvCase& c : kIconvCases) {
    SCOPED_TRACE(c.codePage);
    const WideString sample = WithNuls(c.sample);
    // Guards the samples themselves: one written without a '|' would no longer show that NULs
    // survive a conversion.
    ASSERT_NE(sample.find(char16_t(0)), WideString::npos);
    std::optional<std::string> bytes = IconvTool(WideToUtf8(sample), c.iconvName);
    if (!bytes) {
      GTEST_SKIP() << "the iconv tool is missing or does not know " << c.iconvName;
    }
    // The tool's bytes serve as the reference for both directions: they must decode to the sample,
    // and the sample must encode to them. Comparing the encoded form as hex keeps a mismatch in
    // unprintable bytes readable.
    EXPECT_EQ(AnsiToWideCP(*bytes, c.codePage), sample);
    const std::string back = WideToAnsiCP(sample, c.codePage);
    EXPECT_EQ(Hex(back), Hex(*bytes));
  }
}

TEST(CodePageConversion, SystemPagesStandForZeroAndOne) {
  // The system pages are process-wide, so the old values are kept and put back at the end. The
  // same letter U+0416 is 0xC6 in 1251 and 0x86 in 866, which shows which of the two settings a
  // call used.
  const int ansi = SystemAnsiCodePage(), oem = SystemOemCodePage();
  SetSystemAnsiCodePage(1251);
  SetSystemOemCodePage(866);
  EXPECT_EQ(WideToAnsiCP(u"\u0416", kCpAcp), "\xC6");
  EXPECT_EQ(WideToAnsiCP(u"\u0416", kCpOemCp), "\x86");
  EXPECT_EQ(AnsiToWideCP("\xC6", kCpAcp), u"\u0416");
  SetSystemAnsiCodePage(ansi);
  SetSystemOemCodePage(oem);
}

TEST(CodePageConversion, NulsStayInPlace) {
  // The length is given because the literal alone would end at its first NUL. Positions 1, 2 and 4
  // are NUL; the letters at 0 and 3 are not compared as bytes since page 1047 encodes them
  // differently from ASCII.
  const WideString text(u"a\0\0b\0", 5);
  for (std::uint32_t cp : {1252u, 932u, 1047u, 20269u}) {
    SCOPED_TRACE(cp);
    std::string bytes = WideToAnsiCP(text, cp);
    ASSERT_EQ(bytes.size(), 5u);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(AnsiToWideCP(bytes, cp), text);
  }
  // A text that is a single NUL has length 1 and must not be treated as empty.
  EXPECT_EQ(WideToAnsiCP(WideString(1, u'\0'), 1252), std::string(1, '\0'));
}

TEST(CodePageConversion, EmptyTextNeedsNoConverter) {
  // Page 4711 raises for any other text, as the next test shows, so these calls pass only if the
  // empty case is settled before a converter is looked up.
  EXPECT_EQ(WideToAnsiCP(u"", 4711), "");
  EXPECT_EQ(AnsiToWideCP("", 4711), u"");
}

TEST(CodePageConversion, UnconvertiblePagesRaiseNamingThePage) {
  // A number of no table, and two table pages no converter here opens.
  for (std::uint32_t cp : {4711u, 10001u, 50229u}) {
    SCOPED_TRACE(cp);
    if (cp != 4711u) {
      EXPECT_EQ(CodePageAvailability(cp), 0);
    }
    // The page number travels twice, as a value in CodePage() and as digits in the message, so
    // both a program and a user can tell which page failed.
    if (auto e = testing_tools::ExpectThrows<ECodePageError>([&] { WideToAnsiCP(u"abc", cp); }, "no error")) {
      EXPECT_EQ(e->CodePage(), cp);
      EXPECT_THAT(WideToUtf8(e->Message()), ::testing::HasSubstr(std::to_string(cp)));
    }
    EXPECT_THROW(AnsiToWideCP("abc", cp), EConvertError);
  }
}

TEST(CodePageConversion, CharactersThePageLacksBecomeQuestionMarks) {
  struct Case {
    std::uint32_t codePage;
    const char* expected;
  };
  // ICU for 1252 and 1047, iconv for 850 (whose EBCDIC '?' is 0x6F).
  const Case cases[] = {{1252, "a?b"}, {850, "a?b"}, {1047, "\x81\x6F\x82"}, {932, "a?b"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(WideToAnsiCP(u"a\u0E01b", c.codePage), c.expected);
  }
  // A character outside the Basic Multilingual Plane is one '?', not two.
  EXPECT_EQ(WideToAnsiCP(u"a\U0001F600b", 850), "a?b");
  EXPECT_EQ(WideToAnsiCP(u"a\U0001F600b", 1252), "a?b");
  // Malformed input bytes become U+FFFD and conversion goes on.
  EXPECT_EQ(AnsiToWideCP("a\xFF" "b", 65001), u"a\uFFFDb");
  // 0x82 opens a two-byte character in 932 and the text ends there, so the unfinished character
  // becomes one U+FFFD instead of vanishing or raising.
  EXPECT_EQ(AnsiToWideCP("a\x82", 932), u"a\uFFFD");
  // Page 20127 is seven-bit ASCII, so a byte above 0x7F is malformed input there. The literal is
  // split because a 'b' right after \xFF would be read as a further hex digit.
  EXPECT_EQ(AnsiToWideCP("a\xFF" "b", 20127), u"a\uFFFDb");
}

// Plain ASCII text converts to the same bytes and back whether a converter
// runs or not: a leading DEL, which no page takes the short way, makes the
// converter run over the rest of the text, which must come out as the
// short way gives it alone.
TEST(CodePageConversion, PlainAsciiGivesWhatTheConverterGives) {
  // Tab, LF and CR plus 0x20 to 0x7E make 3 + 95 = 98 characters. DEL, 0x7F, is left out because
  // it is put in front to force the converter to run.
  WideString ascii = u"\t\n\r";
  for (char16_t c = 0x20; c < 0x7F; ++c) ascii += c;
  const std::string bytes = WideToUtf8(ascii);
  for (std::uint32_t cp : {874u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 20127u, 28591u,
                           28592u, 28593u, 28594u, 28595u, 28596u, 28597u, 28598u, 28599u, 28605u, 65001u}) {
    SCOPED_TRACE(cp);
    const std::string converted = WideToAnsiCP(u"\x7F" + ascii, cp);
    // One byte per character is expected, 99 with the DEL; substr(1) then drops the DEL so that
    // the rest can be compared with the plain run.
    ASSERT_EQ(converted.size(), ascii.size() + 1);
    EXPECT_EQ(Hex(converted.substr(1)), Hex(bytes));
    EXPECT_EQ(Hex(WideToAnsiCP(ascii, cp)), Hex(bytes));
    EXPECT_EQ(AnsiToWideCP("\x7F" + bytes, cp), u"\x7F" + ascii);
    EXPECT_EQ(AnsiToWideCP(bytes, cp), ascii);
  }
  // Pages that do not take ASCII as it is still convert it their way.
  EXPECT_EQ(Hex(WideToAnsiCP(u"Abc", 1047)), Hex("\xC1\x82\x83"));
  // In UTF-7 a '+' opens an encoded run, so a literal one is written "+-". Page 65000 may
  // therefore not copy ASCII through unchanged.
  EXPECT_EQ(WideToAnsiCP(u"a+b", 65000), "a+-b");
  EXPECT_THROW(WideToAnsiCP(u"abc", 4711), ECodePageError);
}

TEST(CodePageConversion, EachRowNamesWorkingConverters) {
  std::vector<const TGsCodePageData*> rows;
  ListCodePages(rows, 0, 0, false);
  for (const TGsCodePageData* row : rows) {
    SCOPED_TRACE(row->CodePage);
    const bool primary = !PrimaryConverterName(row->CodePage).empty();
    const bool second = !SecondConverterName(row->CodePage).empty();
    // The availability bits must agree with the converter names: cpaWindows is set exactly when a
    // primary converter is named, cpaMLang exactly when a second one is.
    EXPECT_EQ((row->Availability & cpaWindows) != 0, primary);
    EXPECT_EQ((row->Availability & cpaMLang) != 0, second);
    // Converting on a page without any converter raises, so such rows stop here after their names
    // were checked.
    if (row->Availability == 0) continue;
    // Every available page converts plain ASCII letters both ways (EBCDIC
    // and UTF-16 included), whichever converter serves it.
    const std::string bytes = WideToAnsiCP(u"Abc", row->CodePage);
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(AnsiToWideCP(bytes, row->CodePage), u"Abc");
  }
}

// ---- the second converter ---------------------------------------------------------

TEST(SecondConverter, ServesPagesOnlyItOpens) {
  // An exact comparison: cpaMLang alone, without cpaWindows, is what makes IsMLangOnlyCodePage
  // true. Page 1252 has both bits and so is not one of these pages.
  ASSERT_EQ(CodePageAvailability(20269), cpaMLang);
  EXPECT_TRUE(IsMLangOnlyCodePage(20269));
  EXPECT_FALSE(IsMLangOnlyCodePage(1252));
  EXPECT_EQ(CodePageAvailability(1252), cpaWindows | cpaMLang);
  // ISO 6937 writes accents before their letter.
  EXPECT_EQ(WideToAnsiCP(u"\u00E9", 20269), "\xC2" "e");
  // Two bytes turn back into one precomposed character, not into an accent followed by a letter.
  EXPECT_EQ(AnsiToWideCP("\xC2" "e", 20269), u"\u00E9");
}

TEST(SecondConverter, ResultsAndTheirMessages) {
  TMLang mlang;
  EXPECT_TRUE(mlang.Available);
  EXPECT_EQ(mlang.ToUnicode("abc", 20106), u"abc");
  EXPECT_EQ(mlang.LastResult, kS_OK);
  // A page it has no converter for is an unknown code page.
  try {
    mlang.FromUnicode(u"x", 57002);
    FAIL() << "no error";
  } catch (const ECodePageError& e) {
    EXPECT_EQ(e.Message(), u"Unknown code page");
    EXPECT_EQ(e.CodePage(), 57002u);
  }
  // kS_FALSE marks a page that could not be served and leaves Available true, so the same object
  // can go on with other pages.
  EXPECT_EQ(mlang.LastResult, kS_FALSE);
  EXPECT_TRUE(mlang.Available);

  // Setting LastResult by hand reaches the failure branch of CheckResult without a failing
  // conversion. kE_FAIL raises the first message and also clears Available, unlike kS_FALSE.
  mlang.LastResult = kE_FAIL;
  try {
    mlang.CheckResult(SCouldConvertString, SUnknownCodePage);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Could convert the string");
  }
  EXPECT_FALSE(mlang.Available);
  // A result that is neither kS_FALSE nor a failure code passes, even though Available is already
  // false at this point.
  mlang.LastResult = 12345;
  EXPECT_NO_THROW(mlang.CheckResult(SCouldConvertString, SUnknownCodePage));

  const char16_t chars[] = {u'a', u'b', 0, u'c'};
  // The count is an upper limit and a NUL ends the text earlier: four units give "ab", while a
  // count of 1 gives "a".
  EXPECT_EQ(TMLang::WideArrayToString(chars, 4), u"ab");
  EXPECT_EQ(TMLang::WideArrayToString(chars, 1), u"a");
}

TEST(SecondConverter, EnumeratesTablePagesWithEvent) {
  TMLang mlang;
  std::set<int> viaCallback, viaEvent;
  WideString description;
  mlang.OnCodePage = [&](TMLang* sender, int cp, const WideString&, const WideString&) {
    EXPECT_EQ(sender, &mlang);
    viaEvent.insert(cp);
  };
  // One enumeration feeds both the callback and the OnCodePage event. They are collected apart and
  // must name the same pages.
  mlang.EnumCodePages([&](int cp, const WideString& name, const WideString& desc) {
    viaCallback.insert(cp);
    if (cp == 20269) {
      EXPECT_EQ(name, u"ISO_6937");
      description = desc;
    }
  });
  EXPECT_EQ(viaCallback, viaEvent);
  EXPECT_TRUE(viaCallback.count(20269));
  EXPECT_TRUE(viaCallback.count(850));
  // Page 57002 is the one that FromUnicode refuses in the test above, so it must not be listed
  // here either.
  EXPECT_FALSE(viaCallback.count(57002));
  EXPECT_EQ(description, u"ISO 6937 Non-Spacing Accent");
}

// ---- locales -------------------------------------------------------------------------

TEST(LocaleCodePage, ChineseAndFallbacks) {
  // The language sits in the low bits of an lcid and the region or script above it, so the whole
  // value matters: 0x0404 is 950 but 0x0804 is 936, and 0x081A is 1250 but 0x0C1A is 1251.
  struct Case {
    std::uint32_t lcid;
    std::uint32_t codePage;
  };
  const Case cases[] = {
      {0x0C04, 950}, {0x0404, 950}, {0x1404, 950}, {0x0804, 936}, {0x1004, 936},
      {0x0419, 1251}, {0x0405, 1250}, {0x0408, 1253}, {0x040D, 1255}, {0x0411, 932},
      {0x0412, 949}, {0x041E, 874}, {0x041F, 1254}, {0x0425, 1257}, {0x042A, 1258},
      {0x0401, 1256}, {0x0429, 1256}, {0x0407, 1252}, {0x0409, 1252}, {0x0000, 1252},
      {0x041A, 1250}, {0x081A, 1250}, {0x0C1A, 1251}, {0x042C, 1254}, {0x082C, 1251},
      {0x0443, 1254}, {0x0843, 1251}, {0x043F, 1251}, {0x042F, 1251}, {0x0420, 1256},
      {0x0439, 1252},  // Hindi: Windows has no ANSI page for it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lcid);
    EXPECT_EQ(LocaleCodePage(c.lcid), c.codePage);
  }
}

TEST(LocaleCodePage, PlatformAnswerIsReplaceable) {
  int asked = 0;
  // Returning 0 stands for a platform without an answer, and the counter shows which locales ask
  // at all.
  SetLocaleDefaultAnsiCodePageMapping([&](std::uint32_t) {
    ++asked;
    return 0u;
  });
  EXPECT_EQ(LocaleCodePage(0x0C04), 950u);  // Chinese never asks
  EXPECT_EQ(asked, 0);
  // Without an answer 0x082C still gets 1251 from a rule of its own, while 0x043F drops to the
  // general 1252. With the default mapping both are 1251.
  EXPECT_EQ(LocaleCodePage(0x082C), 1251u);  // Azeri (Cyrillic) without an answer
  EXPECT_EQ(LocaleCodePage(0x043F), 1252u);
  EXPECT_EQ(asked, 2);
  SetLocaleDefaultAnsiCodePageMapping([](std::uint32_t) { return 28591u; });
  // A non-zero answer is handed on as it is, even where it differs from the usual page, 1251 for
  // this locale.
  EXPECT_EQ(LocaleCodePage(0x0419), 28591u);
  // Null brings the default mapping back; without this the stub would answer for tests that run
  // later.
  SetLocaleDefaultAnsiCodePageMapping(nullptr);
  EXPECT_EQ(LocaleCodePage(0x043F), 1251u);
}

TEST(LocaleCompare, CaseAndCollationOrder) {
  EXPECT_EQ(CaseCompareFlags(true), kNormIgnoreCase);
  EXPECT_EQ(CaseCompareFlags(false), 0u);
  struct Case {
    const char16_t* a;
    const char16_t* b;
    std::uint32_t lcid;
    bool ignoreCase;
    int expected;
  };
  const Case cases[] = {
      {u"abc", u"ABC", 0, true, 0},
      {u"abc", u"ABC", 0, false, -1},     // lower case first, as Windows sorts
      {u"abc", u"abd", 0x0409, false, -1},
      {u"b", u"A", 0x0409, true, 1},       // not code-unit order
      {u"\u00E9", u"f", 0x040C, false, -1},
      {u"\u00E9", u"e", 0x040C, true, 1},   // accents still count
      {u"\u00E4", u"z", 0x0407, false, -1},  // German: a-umlaut with a
      {u"\u00E4", u"z", 0x041D, false, 1},   // Swedish: after z
      {u"", u"", 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.a) + " / " + WideToUtf8(c.b));
    // The comparison gives exactly -1, 0 or 1, not just a sign, so callers may test for those
    // values.
    EXPECT_EQ(WideLocaleCompare(c.a, c.b, c.lcid, c.ignoreCase), c.expected);
  }
  // The 8-bit form reads its bytes in the locale's ANSI page.
  EXPECT_EQ(AnsiLocaleCompare("\xE4", "z", 0x041D, false), 1);          // 1252 a-umlaut
  // In 1251 the capitals 0xC0 and 0xC1 have their small forms 0x20 higher, at 0xE0 and 0xE1. They
  // match only if the bytes are decoded with the locale's page before case is ignored.
  EXPECT_EQ(AnsiLocaleCompare("\xC0\xC1", "\xE0\xE1", 0x0419, true), 0);  // 1251 Cyrillic
  EXPECT_EQ(AnsiLocaleCompare("ABC", "abc", 0x0409, true), 0);
}

TEST(LocaleCompare, UnknownLocaleFails) {
  // The 8-bit form reports failure as -2, outside the -1 to 1 of a real comparison, whereas the
  // wide form raises. A caller that only tests for less than zero would take the failure for an
  // order.
  EXPECT_EQ(AnsiLocaleCompare("a", "b", 0xABCDEF, false), -2);
  try {
    WideLocaleCompare(u"x", u"y", 0xABCDEF, false);
    FAIL() << "no error";
  } catch (const Exception& e) {
    // The message shows the lcid in decimal: 0xABCDEF is 11259375.
    EXPECT_EQ(e.Message(), u"Locale (11259375) based sorting of \"x\" and \"y\" failed");
  }
}

TEST(LocaleCompare, MappingIsReplaceable) {
  SetLcidToLocaleMapping([](std::uint32_t lcid) { return lcid == 0x9999 ? "sv_SE" : ""; });
  EXPECT_EQ(WideLocaleCompare(u"\u00E4", u"z", 0x9999, false), 1);
  // The replaced mapping gives an empty name for all but 0x9999, so even German, which works by
  // default, now counts as unknown.
  EXPECT_THROW(WideLocaleCompare(u"a", u"b", 0x0407, false), Exception);
  SetLcidToLocaleMapping(nullptr);
  EXPECT_EQ(LcidToIcuLocale(0x0407), "de_DE");
  EXPECT_EQ(WideLocaleCompare(u"a", u"b", 0x0407, false), -1);
}

}  // namespace
}  // namespace gs
