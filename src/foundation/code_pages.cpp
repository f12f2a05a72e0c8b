/*
 * Converts text between Unicode and numbered code pages, answers questions about those pages, and
 * compares strings by locale. Static rows are copied once into a process-wide state that every
 * lookup and conversion shares. A page's converters are tried on first need and the result is kept
 * in an atomic route byte, which then sends a conversion to ICU, to iconv through TMLang, or to an
 * error. Listings need every page's availability, so they run the full detection first. Locale
 * comparison picks a collator per thread and, for byte strings, decodes both sides with the
 * locale's code page before collating.
 */
#include "foundation/code_pages.h"

#include <errno.h>
#include <iconv.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <type_traits>
#include <unordered_map>

#include "foundation/code_page_strings.h"
#include "platform/format.h"
#include "platform/system_code_page.h"
#include "platform/unicode.h"

namespace gs {
namespace {

// One row of the static data: the table row plus the names of the two
// converters behind it ("" when that converter has no faithful counterpart).
// ICU is preferred; where ICU's table disagrees with Windows (the IBM PC
// tables swap 0x1A/0x1C/0x7F and map 0xE6 to Greek mu), the row names only
// the iconv converter, which then serves the page as the second converter.
struct RowSource {
  TGsScriptIndex script;
  // Must equal the row's position in kRows, since SetCodePageDescription refuses a row whose index
  // differs from its place.
  std::uint8_t index;
  std::uint32_t codePage;
  const char* name;
  // Held as a pointer because the text is loaded at run time, by BuildConverterTable and again by
  // InitCodePageDescriptions.
  const ResourceString* description;
  TGsEncodingFamily family;
  const char* primary;
  const char* second;
};

// The order of the rows carries meaning. Searches take the first match, so the first row of a
// script is its default page (Greek gives 1253, not 28597), and the name "iso-2022-jp", used by
// rows 25 and 27, finds 50220. Rows 0 to 13 must stay the Windows pages, because
// ScriptHasWindowsCodePage looks at exactly those. A row with two empty converter names is still
// listed and found, but has nothing to convert with.
constexpr RowSource kRows[kCodePageCount] = {
    {kScriptLatin, 0, 1252, "windows-1252", &SCodePage1252, efAnsi, "windows-1252", "CP1252"},
    {kScriptLatin, 1, 1250, "windows-1250", &SCodePage1250, efAnsi, "windows-1250", "CP1250"},
    {kScriptCyrillic, 2, 1251, "windows-1251", &SCodePage1251, efAnsi, "windows-1251", "CP1251"},
    {kScriptGreek, 3, 1253, "windows-1253", &SCodePage1253, efAnsi, "windows-1253", "CP1253"},
    {kScriptLatin, 4, 1254, "windows-1254", &SCodePage1254, efAnsi, "windows-1254", "CP1254"},
    {kScriptHebrew, 5, 1255, "windows-1255", &SCodePage1255, efAnsi, "windows-1255", "CP1255"},
    {kScriptArabic, 6, 1256, "windows-1256", &SCodePage1256, efAnsi, "windows-1256", "CP1256"},
    {kScriptLatin, 7, 1257, "windows-1257", &SCodePage1257, efAnsi, "windows-1257", "CP1257"},
    {kScriptLatin, 8, 1258, "windows-1258", &SCodePage1258, efAnsi, "windows-1258", "CP1258"},
    {kScriptThai, 9, 874, "windows-874", &SCodePage874, efAnsi, "windows-874-2000", "CP874"},
    {kScriptJapanese, 10, 932, "shift_jis", &SCodePage932, efAnsi, "windows-31j", "CP932"},
    {kScriptChineseSimplified, 11, 936, "gb2312", &SCodePage936, efAnsi, "windows-936-2000", "CP936"},
    {kScriptKorean, 12, 949, "ks_c_5601-1987", &SCodePage949, efAnsi, "windows-949-2000", "CP949"},
    {kScriptChineseTraditional, 13, 950, "big5", &SCodePage950, efAnsi, "windows-950-2000", "CP950"},
    {kScriptLatin, 14, 28591, "iso-8859-1", &SCodePage28591, efIso, "ISO-8859-1", "ISO-8859-1"},
    {kScriptLatin, 15, 28592, "iso-8859-2", &SCodePage28592, efIso, "ISO-8859-2", "ISO-8859-2"},
    {kScriptLatin, 16, 28593, "iso-8859-3", &SCodePage28593, efIso, "ISO-8859-3", "ISO-8859-3"},
    {kScriptLatin, 17, 28594, "iso-8859-4", &SCodePage28594, efIso, "ISO-8859-4", "ISO-8859-4"},
    {kScriptCyrillic, 18, 28595, "iso-8859-5", &SCodePage28595, efIso, "ISO-8859-5", "ISO-8859-5"},
    {kScriptArabic, 19, 28596, "iso-8859-6", &SCodePage28596, efIso, "ISO-8859-6", "ISO-8859-6"},
    {kScriptGreek, 20, 28597, "iso-8859-7", &SCodePage28597, efIso, "ISO-8859-7", "ISO-8859-7"},
    {kScriptHebrew, 21, 28598, "iso-8859-8", &SCodePage28598, efIso, "ISO-8859-8", "ISO-8859-8"},
    {kScriptLatin, 22, 28599, "iso-8859-9", &SCodePage28599, efIso, "ISO-8859-9", "ISO-8859-9"},
    {kScriptLatin, 23, 28605, "iso-8859-15", &SCodePage28605, efIso, "ISO-8859-15", "ISO-8859-15"},
    {kScriptHebrew, 24, 38598, "iso-8859-8-i", &SCodePage38598, efIso, "ISO-8859-8-I", "ISO-8859-8"},
    {kScriptJapanese, 25, 50220, "iso-2022-jp", &SCodePage50220, efIso, "ISO-2022-JP", "ISO-2022-JP"},
    {kScriptJapanese, 26, 50221, "csISO2022JP", &SCodePage50221, efIso, "ISO-2022-JP", "ISO-2022-JP"},
    {kScriptJapanese, 27, 50222, "iso-2022-jp", &SCodePage50222, efIso, "ISO-2022-JP", "ISO-2022-JP"},
    {kScriptKorean, 28, 50225, "iso-2022-kr", &SCodePage50225, efIso, "ISO-2022-KR", "ISO-2022-KR"},
    {kScriptChineseSimplified, 29, 50227, "iso-2022-cn", &SCodePage50227, efIso, "ISO-2022-CN", "ISO-2022-CN"},
    {kScriptChineseTraditional, 30, 50229, "iso-2022-tw", &SCodePage50229, efIso, "", ""},
    {kScriptLatin, 31, 20269, "iso-6937", &SCodePage20269, efIso, "", "ISO_6937"},
    {kScriptLatin, 32, 10000, "macintosh", &SCodePage10000, efMac, "macintosh", "MACINTOSH"},
    {kScriptJapanese, 33, 10001, "x-mac-japanese", &SCodePage10001, efMac, "", ""},
    {kScriptChineseTraditional, 34, 10002, "x-mac-chinesetrad", &SCodePage10002, efMac, "", ""},
    {kScriptKorean, 35, 10003, "x-mac-korean", &SCodePage10003, efMac, "", ""},
    {kScriptArabic, 36, 10004, "x-mac-arabic", &SCodePage10004, efMac, "", ""},
    {kScriptHebrew, 37, 10005, "x-mac-hebrew", &SCodePage10005, efMac, "", ""},
    {kScriptGreek, 38, 10006, "x-mac-greek", &SCodePage10006, efMac, "x-mac-greek", ""},
    {kScriptCyrillic, 39, 10007, "x-mac-cyrillic", &SCodePage10007, efMac, "", "CP10007"},
    {kScriptChineseSimplified, 40, 10008, "x-mac-chinesesimp", &SCodePage10008, efMac, "", ""},
    {kScriptLatin, 41, 10010, "x-mac-romania", &SCodePage10010, efMac, "", ""},
    {kScriptCyrillic, 42, 10017, "x-mac-ukraine", &SCodePage10017, efMac, "", "MAC-UK"},
    {kScriptThai, 43, 10021, "x-mac-thai", &SCodePage10021, efMac, "", ""},
    {kScriptLatin, 44, 10029, "x-mac-latin", &SCodePage10029, efMac, "x-mac-centraleurroman", "MAC-CENTRALEUROPE"},
    {kScriptLatin, 45, 10079, "x-mac-icelandic", &SCodePage10079, efMac, "", "MAC-IS"},
    {kScriptLatin, 46, 10081, "x-mac-turkish", &SCodePage10081, efMac, "x-mac-turkish", ""},
    {kScriptLatin, 47, 10082, "x-mac-croatian", &SCodePage10082, efMac, "", ""},
    {kScriptArabic, 48, 708, "ASMO-708", &SCodePage708, efOem, "ASMO-708", "ASMO-708"},
    {kScriptArabic, 49, 720, "DOS-720", &SCodePage720, efOem, "ibm-720", ""},
    {kScriptGreek, 50, 737, "ibm737", &SCodePage737, efOem, "", "CP737"},
    {kScriptLatin, 51, 775, "ibm775", &SCodePage775, efOem, "", "CP775"},
    {kScriptLatin, 52, 850, "ibm850", &SCodePage850, efOem, "", "CP850"},
    {kScriptLatin, 53, 852, "ibm852", &SCodePage852, efOem, "", "CP852"},
    {kScriptCyrillic, 54, 855, "ibm855", &SCodePage855, efOem, "", "CP855"},
    {kScriptLatin, 55, 857, "ibm857", &SCodePage857, efOem, "", "CP857"},
    {kScriptLatin, 56, 858, "ibm858", &SCodePage858, efOem, "", "CP858"},
    {kScriptLatin, 57, 860, "ibm860", &SCodePage860, efOem, "", "CP860"},
    {kScriptLatin, 58, 861, "ibm861", &SCodePage861, efOem, "", "CP861"},
    {kScriptHebrew, 59, 862, "DOS-862", &SCodePage862, efOem, "", "CP862"},
    {kScriptLatin, 60, 863, "DOS-863", &SCodePage863, efOem, "", "CP863"},
    {kScriptArabic, 61, 864, "DOS-864", &SCodePage864, efOem, "", "CP864"},
    {kScriptLatin, 62, 865, "DOS-865", &SCodePage865, efOem, "", "CP865"},
    {kScriptCyrillic, 63, 866, "cp866", &SCodePage866, efOem, "", "CP866"},
    {kScriptGreek, 64, 869, "ibm869", &SCodePage869, efOem, "", "CP869"},
    {kScriptLatin, 65, 870, "CP870", &SCodePage870, efEbcdic, "ibm-870", "CP870"},
    {kScriptGreek, 66, 875, "x-EBCDIC-GreekModern", &SCodePage875, efEbcdic, "ibm-875", "CP875"},
    {kScriptLatin, 67, 1026, "CP1026", &SCodePage1026, efEbcdic, "ibm-1026", "CP1026"},
    {kScriptLatin, 68, 1047, "ebcdic-1047", &SCodePage1047, efEbcdic, "ibm-1047", "CP1047"},
    {kScriptLatin, 69, 1140, "x-ebcdic-cp-us-euro", &SCodePage1140, efEbcdic, "ibm-1140", "CP1140"},
    {kScriptLatin, 70, 1141, "x-ebcdic-germany-euro", &SCodePage1141, efEbcdic, "ibm-1141", "CP1141"},
    {kScriptLatin, 71, 1142, "x-ebcdic-denmarknorway-euro", &SCodePage1142, efEbcdic, "ibm-1142", "CP1142"},
    {kScriptLatin, 72, 1143, "x-ebcdic-finlandsweden-euro", &SCodePage1143, efEbcdic, "ibm-1143", "CP1143"},
    {kScriptLatin, 73, 1144, "x-ebcdic-italy-euro", &SCodePage1144, efEbcdic, "ibm-1144", "CP1144"},
    {kScriptLatin, 74, 1145, "x-ebcdic-spain-euro", &SCodePage1145, efEbcdic, "ibm-1145", "CP1145"},
    {kScriptLatin, 75, 1146, "x-ebcdic-uk-euro", &SCodePage1146, efEbcdic, "ibm-1146", "CP1146"},
    {kScriptLatin, 76, 1147, "x-ebcdic-france-euro", &SCodePage1147, efEbcdic, "ibm-1147", "CP1147"},
    {kScriptLatin, 77, 1148, "x-ebcdic-international-euro", &SCodePage1148, efEbcdic, "ibm-1148", "CP1148"},
    {kScriptLatin, 78, 1149, "x-ebcdic-icelandic-euro", &SCodePage1149, efEbcdic, "ibm-1149", "CP1149"},
    {kScriptLatin, 79, 20273, "x-EBCDIC-Germany", &SCodePage20273, efEbcdic, "ibm-273", "CP273"},
    {kScriptLatin, 80, 20277, "x-EBCDIC-DenmarkNorway", &SCodePage20277, efEbcdic, "ibm-277", "IBM277"},
    {kScriptLatin, 81, 20278, "x-EBCDIC-FinlandSweden", &SCodePage20278, efEbcdic, "ibm-278", "CP278"},
    {kScriptLatin, 82, 20280, "x-EBCDIC-Italy", &SCodePage20280, efEbcdic, "ibm-280", "CP280"},
    {kScriptLatin, 83, 20284, "X-EBCDIC-Spain", &SCodePage20284, efEbcdic, "ibm-284", "CP284"},
    {kScriptLatin, 84, 20285, "x-EBCDIC-UK", &SCodePage20285, efEbcdic, "ibm-285", "CP285"},
    {kScriptJapanese, 85, 20290, "x-EBCDIC-JapaneseKatakana", &SCodePage20290, efEbcdic, "ibm-290", "CP290"},
    {kScriptLatin, 86, 20297, "x-EBCDIC-France", &SCodePage20297, efEbcdic, "ibm-297", "CP297"},
    {kScriptArabic, 87, 20420, "x-EBCDIC-Arabic", &SCodePage20420, efEbcdic, "ibm-420", "CP420"},
    {kScriptGreek, 88, 20423, "x-EBCDIC-Greek", &SCodePage20423, efEbcdic, "", "CP423"},
    {kScriptHebrew, 89, 20424, "x-EBCDIC-Hebrew", &SCodePage20424, efEbcdic, "ibm-424", "CP424"},
    {kScriptKorean, 90, 20833, "x-EBCDIC-KoreanExtended", &SCodePage20833, efEbcdic, "", ""},
    {kScriptThai, 91, 20838, "x-EBCDIC-Thai", &SCodePage20838, efEbcdic, "ibm-838", ""},
    {kScriptLatin, 92, 20871, "x-EBCDIC-Icelandic", &SCodePage20871, efEbcdic, "ibm-871", "CP871"},
    {kScriptCyrillic, 93, 20880, "x-EBCDIC-CyrillicRussian", &SCodePage20880, efEbcdic, "", "CP880"},
    {kScriptLatin, 94, 20905, "x-EBCDIC-Turkish", &SCodePage20905, efEbcdic, "", "CP905"},
    {kScriptLatin, 95, 20924, "ebcdic-20924", &SCodePage20924, efEbcdic, "", ""},
    {kScriptCyrillic, 96, 21025, "x-EBCDIC-CyrillicSerbianBulgarian", &SCodePage21025, efEbcdic, "ibm-1025", "CP1025"},
    {kScriptJapanese, 97, 50930, "x-EBCDIC-JapaneseAndKana", &SCodePage50930, efEbcdic, "ibm-930", "IBM930"},
    {kScriptJapanese, 98, 50931, "x-EBCDIC-JapaneseAndUSCanada", &SCodePage50931, efEbcdic, "", ""},
    {kScriptKorean, 99, 50933, "x-EBCDIC-KoreanAndKoreanExtended", &SCodePage50933, efEbcdic, "ibm-933", "IBM933"},
    {kScriptChineseSimplified, 100, 50935, "x-EBCDIC-SimplifiedChinese", &SCodePage50935, efEbcdic, "ibm-935", "IBM935"},
    {kScriptChineseTraditional, 101, 50937, "x-EBCDIC-TraditionalChinese", &SCodePage50937, efEbcdic, "ibm-937", "IBM937"},
    {kScriptJapanese, 102, 50939, "x-EBCDIC-JapaneseAndJapaneseLatin", &SCodePage50939, efEbcdic, "ibm-939", "IBM939"},
    {kScriptDefault, 103, 65000, "utf-7", &SCodePage65000, efUtf8, "UTF-7", "UTF-7"},
    {kScriptDefault, 104, 65001, "utf-8", &SCodePage65001, efUtf8, "UTF-8", "UTF-8"},
    {kScriptDefault, 105, 1200, "unicode", &SCodePage1200, efUtf16Le, "UTF-16LE", "UTF-16LE"},
    {kScriptDefault, 106, 1201, "unicodeFFFE", &SCodePage1201, efUtf16Be, "UTF-16BE", "UTF-16BE"},
    {kScriptKorean, 107, 1361, "Johab", &SCodePage1361, efOther, "", "JOHAB"},
    {kScriptChineseTraditional, 108, 20000, "x-Chinese-CNS", &SCodePage20000, efOther, "", ""},
    {kScriptChineseTraditional, 109, 20001, "x-Chinese-TCA", &SCodePage20001, efOther, "", ""},
    {kScriptChineseTraditional, 110, 20002, "x-Chinese-Eten", &SCodePage20002, efOther, "", ""},
    {kScriptChineseTraditional, 111, 20003, "x-Chinese-IBM5550", &SCodePage20003, efOther, "", ""},
    {kScriptChineseTraditional, 112, 20004, "x-Chinese-TeleText", &SCodePage20004, efOther, "", ""},
    {kScriptChineseTraditional, 113, 20005, "x-Chinese-Wang", &SCodePage20005, efOther, "", ""},
    {kScriptLatin, 114, 20105, "x-IA5", &SCodePage20105, efOther, "", ""},
    {kScriptLatin, 115, 20106, "x-IA5-German", &SCodePage20106, efOther, "", "ISO646-DE"},
    {kScriptLatin, 116, 20107, "x-IA5-Swedish", &SCodePage20107, efOther, "", "ISO646-SE"},
    {kScriptLatin, 117, 20108, "x-IA5-Norwegian", &SCodePage20108, efOther, "", "ISO646-NO"},
    {kScriptLatin, 118, 20127, "us-ascii", &SCodePage20127, efOther, "US-ASCII", "ANSI_X3.4-1968"},
    {kScriptLatin, 119, 20261, "20261", &SCodePage20261, efOther, "", "T.61-8BIT"},
    {kScriptCyrillic, 120, 20866, "koi8-r", &SCodePage20866, efOther, "KOI8-R", "KOI8-R"},
    {kScriptJapanese, 121, 20932, "jisx", &SCodePage20932, efOther, "EUC-JP", "EUC-JP"},
    {kScriptChineseSimplified, 122, 20936, "gbk", &SCodePage20936, efOther, "EUC-CN", "EUC-CN"},
    {kScriptKorean, 123, 20949, "wansung", &SCodePage20949, efOther, "EUC-KR", "EUC-KR"},
    {kScriptLatin, 124, 21027, "21027", &SCodePage21027, efOther, "", ""},
    {kScriptCyrillic, 125, 21866, "koi8-u", &SCodePage21866, efOther, "KOI8-U", "KOI8-U"},
    {kScriptJapanese, 126, 51932, "euc-jp", &SCodePage51932, efOther, "EUC-JP", "EUC-JP"},
    {kScriptChineseSimplified, 127, 51936, "euc-cn", &SCodePage51936, efOther, "EUC-CN", "EUC-CN"},
    {kScriptKorean, 128, 51949, "euc-kr", &SCodePage51949, efOther, "EUC-KR", "EUC-KR"},
    {kScriptChineseTraditional, 129, 51950, "euc-tw", &SCodePage51950, efOther, "EUC-TW", "EUC-TW"},
    {kScriptChineseSimplified, 130, 52936, "hz-gb-2312", &SCodePage52936, efOther, "HZ-GB-2312", ""},
    {kScriptChineseSimplified, 131, 54936, "GB18030", &SCodePage54936, efOther, "GB18030", "GB18030"},
    {kScriptDevanagari, 132, 57002, "x-iscii-de", &SCodePage57002, efOther, "ISCII,version=0", ""},
    {kScriptBengali, 133, 57003, "x-iscii-be", &SCodePage57003, efOther, "ISCII,version=1", ""},
    {kScriptTamil, 134, 57004, "x-iscii-ta", &SCodePage57004, efOther, "ISCII,version=5", ""},
    {kScriptTelugu, 135, 57005, "x-iscii-te", &SCodePage57005, efOther, "ISCII,version=6", ""},
    {kScriptBengali, 136, 57006, "x-iscii-as", &SCodePage57006, efOther, "ISCII,version=1", ""},
    {kScriptOriya, 137, 57007, "x-iscii-or", &SCodePage57007, efOther, "ISCII,version=4", ""},
    {kScriptKannada, 138, 57008, "x-iscii-ka", &SCodePage57008, efOther, "ISCII,version=7", ""},
    {kScriptMalayalam, 139, 57009, "x-iscii-ma", &SCodePage57009, efOther, "ISCII,version=8", ""},
    {kScriptGujarati, 140, 57010, "x-iscii-gu", &SCodePage57010, efOther, "ISCII,version=3", ""},
    {kScriptGurmukhi, 141, 57011, "x-iscii-pa", &SCodePage57011, efOther, "ISCII,version=2", ""},
};

// Pages outside the table that callers may still convert with.
struct ExtraSource {
  std::uint32_t codePage;
  const char* primary;
  const char* second;
};

// These pages get a converter entry but no row. FindCodePage(437) therefore gives nullptr and its
// availability reads as 0, while WideToAnsiCP and AnsiToWideCP can still convert with it.
constexpr ExtraSource kExtras[] = {
    {437, "", "CP437"},               // OEM United States (same control mapping issue)
    {28603, "ISO-8859-13", "ISO-8859-13"},
    {12000, "UTF-32LE", "UTF-32LE"},
    {12001, "UTF-32BE", "UTF-32BE"},
};

struct ConverterEntry {
  std::uint32_t codePage;
  const char* primary;
  const char* second;
  CodePageAvailable availability;
  int row;  // -1 for pages outside the table
};

// What a conversion needs of a page: whether it was probed yet, and which
// converters open it. Conversions read it without a lock.
constexpr std::uint8_t kRouteProbed = 0x80;

struct ConverterState {
  // Lookups hand out pointers into this array. They stay valid because it has a fixed size and
  // lives in a function-local static.
  std::array<TGsCodePageData, kCodePageCount> rows;
  std::vector<ConverterEntry> converters;
  // The indexes hold because converters is filled only while the table is built. For the same
  // reason the map can be read without a lock afterwards.
  std::unordered_map<std::uint32_t, std::size_t> byCodePage;  // into converters
  std::vector<std::atomic<std::uint8_t>> routes;              // one per converter
  std::mutex probeMutex;                                      // guards every availability write
};

ConverterState& RawState() {
  // Created on the first call and still unfilled then. Code outside TableData should not use it
  // directly, or it could see a table without rows.
  static ConverterState state;
  return state;
}

void BuildConverterTable(ConverterState& s) {
  for (int i = 0; i < kCodePageCount; ++i) {
    const RowSource& r = kRows[i];
    s.rows[i] = TGsCodePageData{r.script, r.index, r.codePage, r.name,
                                LoadResString(*r.description), r.family, 0};
    // The first row of a page supplies its converters. A later row with the same number would
    // share that entry, which is why SetAvailability updates rows by page number and not by
    // position.
    if (!s.byCodePage.count(r.codePage)) {
      s.byCodePage[r.codePage] = s.converters.size();
      s.converters.push_back({r.codePage, r.primary, r.second, 0, i});
    }
  }
  for (const ExtraSource& e : kExtras) {
    s.byCodePage[e.codePage] = s.converters.size();
    s.converters.push_back({e.codePage, e.primary, e.second, 0, -1});
  }
  // Atomics can be neither copied nor moved, so the vector is made at its final size once all
  // converters are known. Each route starts at 0, without the kRouteProbed bit, which means "not
  // asked yet".
  s.routes = std::vector<std::atomic<std::uint8_t>>(s.converters.size());
}

// The table without running the detection. A page's availability is
// probed on its own when a lookup or conversion of that page needs it
// (ProbedEntry), so converting one page never opens every converter of the
// system: that touches megabytes of converter data a program may not need.
ConverterState& TableData() {
  static std::once_flag built;
  std::call_once(built, [] { BuildConverterTable(RawState()); });
  return RawState();
}

// The table with every page's availability known, for the listings.
ConverterState& Table() {
  // DetectCodePageAvailability must work on TableData and never on Table: it runs inside this
  // call_once, and entering the same flag again would block for good. If the detection throws, the
  // flag stays unset and the next call of Table tries again.
  static std::once_flag detected;
  ConverterState& s = TableData();
  std::call_once(detected, [] { DetectCodePageAvailability(); });
  return s;
}

ConverterEntry* FindConverter(ConverterState& s, std::uint32_t codePage) {
  auto it = s.byCodePage.find(codePage);
  return it == s.byCodePage.end() ? nullptr : &s.converters[it->second];
}

// Turns the two symbolic page numbers into the real pages of the system. Only the conversions do
// this; the table lookups take the number as it stands.
std::uint32_t ResolveCodePage(std::uint32_t codePage) {
  if (codePage == kCpAcp) return static_cast<std::uint32_t>(SystemAnsiCodePage());
  if (codePage == kCpOemCp) return static_cast<std::uint32_t>(SystemOemCodePage());
  return codePage;
}

// Encoding names are ASCII; letters compare without regard to case.
bool EqualsIgnoreCase(const AnsiString& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  // Both strings must end together, so a mere prefix does not match: "utf" against "utf-8" leaves
  // the loop with b[3] still holding '-'.
  return i == a.size() && !b[i];
}

// ---- ICU, the primary converter -------------------------------------------

struct IcuCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using IcuConverter = std::unique_ptr<UConverter, IcuCloser>;

IcuConverter OpenIcu(const char* name) {
  // ICU opens its default converter for a null name, so a missing name has to be turned away
  // before the call.
  if (!name || !*name) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  IcuConverter c(ucnv_open(name, &status));
  if (U_FAILURE(status)) return nullptr;
  // Windows puts '?' for a character the page cannot hold.
  status = U_ZERO_ERROR;
  // The text is given as Unicode and ICU converts it to the page, so an EBCDIC page gets its own
  // byte for '?' and not 0x3F.
  ucnv_setSubstString(c.get(), u"?", 1, &status);
  return c;
}

// Converters are not safe to share between threads; each thread keeps its own.
UConverter* IcuFor(std::uint32_t codePage, const char* name) {
  thread_local std::unordered_map<std::uint32_t, IcuConverter> cache;
  auto it = cache.find(codePage);
  // A failed open is cached too, as a null pointer, so this thread does not try the page again.
  // The conversion functions take null as "no converter" and raise the not-convertible error. The
  // returned pointer belongs to the cache and must not be closed or passed to another thread.
  if (it == cache.end()) it = cache.emplace(codePage, OpenIcu(name)).first;
  return it->second.get();
}

// For a page that has a converter which then failed on the text or while starting up; why carries
// the converter's own message. RaiseNotConvertible is for a page without a usable route.
[[noreturn]] void RaiseFailed(std::uint32_t codePage, const WideString& why) {
  throw ECodePageError(Format(SCodePageConversionFailed, {codePage, why}), codePage);
}

[[noreturn]] void RaiseNotConvertible(std::uint32_t codePage) {
  throw ECodePageError(Format(SCodePageNotConvertible, {codePage}), codePage);
}

WideString IcuToWide(UConverter* c, const AnsiString& s, std::uint32_t codePage) {
  // One unit per byte is enough for single-byte pages, and the extra unit leaves room for the
  // terminating NUL that ICU writes when it fits: 3 bytes get a buffer of 4 units.
  WideString out(s.size() + 1, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(c, out.data(), static_cast<int32_t>(out.size()), s.data(),
                              static_cast<int32_t>(s.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      // On overflow ICU returns the full length needed, so the second attempt fits. Each call of
      // ucnv_toUChars resets the converter and starts over from the beginning of s, hence nothing
      // of the first attempt is kept.
      out.assign(static_cast<std::size_t>(n) + 1, u'\0');
      continue;
    }
    if (U_FAILURE(status)) RaiseFailed(codePage, Utf8ToWide(u_errorName(status)));
    // Cuts off the spare room and the NUL, as n counts only the converted units.
    out.resize(static_cast<std::size_t>(n));
    return out;
  }
  RaiseFailed(codePage, Utf8ToWide(u_errorName(U_BUFFER_OVERFLOW_ERROR)));
}

AnsiString IcuFromWide(UConverter* c, const WideString& s, std::uint32_t codePage) {
  // A guess that saves a second pass for most pages. Ten Chinese characters to UTF-8 need 30 bytes
  // but get 10 * 2 + 8 = 28, so ICU reports an overflow with n = 30 and the loop runs again with
  // 31 bytes.
  AnsiString out(s.size() * 2 + 8, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(c, out.data(), static_cast<int32_t>(out.size()), s.data(),
                                static_cast<int32_t>(s.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<std::size_t>(n) + 1, '\0');
      continue;
    }
    if (U_FAILURE(status)) RaiseFailed(codePage, Utf8ToWide(u_errorName(status)));
    out.resize(static_cast<std::size_t>(n));
    return out;
  }
  RaiseFailed(codePage, Utf8ToWide(u_errorName(U_BUFFER_OVERFLOW_ERROR)));
}

// ---- iconv, the second converter --------------------------------------------

struct IconvHandle {
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  IconvHandle() = default;
  explicit IconvHandle(iconv_t h) : cd(h) {}
  // The source is set to -1, otherwise its destructor would close the descriptor that the new
  // owner still uses. IconvFor relies on this when it moves a temporary handle into its cache.
  IconvHandle(IconvHandle&& o) noexcept : cd(o.cd) { o.cd = reinterpret_cast<iconv_t>(-1); }
  IconvHandle& operator=(IconvHandle&&) = delete;
  ~IconvHandle() {
    if (ok()) iconv_close(cd);
  }
  bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

// Opens (or takes from this thread's cache) a converter; sets errno on failure.
iconv_t IconvFor(std::uint32_t codePage, const char* name, bool toUnicode) {
  thread_local std::map<std::pair<std::uint32_t, bool>, IconvHandle> cache;
  // iconv descriptors work in one direction only, so a page that is converted both ways takes two
  // entries.
  auto key = std::make_pair(codePage, toUnicode);
  auto it = cache.find(key);
  if (it == cache.end()) {
    if (!name || !*name) {
      // The same errno iconv_open gives for an unknown encoding. TMLang therefore reports a page
      // without a second converter as unknown and not as a failure of the whole converter.
      errno = EINVAL;
      return reinterpret_cast<iconv_t>(-1);
    }
    iconv_t cd = toUnicode ? iconv_open("UTF-16LE", name) : iconv_open(name, "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return cd;  // not cached: errno tells why
    it = cache.emplace(key, IconvHandle(cd)).first;
  }
  // A cached descriptor may still hold a shift state or half a character from an earlier text that
  // ended badly. Without this reset, the next text in a stateful encoding such as ISO-2022-JP
  // could start in the wrong character set.
  iconv(it->second.cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  return it->second.cd;
}

enum class IconvOutcome { kOk, kFailed };

// Runs the whole input through cd. onBadInput is called with the position of
// an input sequence the converter rejects and returns how many input bytes
// to skip; it may append a replacement to out first.
template <typename OnBad>
IconvOutcome RunIconv(iconv_t cd, const char* in, std::size_t inSize, std::string& out,
                      OnBad onBadInput) {
  std::size_t used = 0;
  // A single-byte page gives two bytes of UTF-16 per input byte, so this often fits at once: 5
  // bytes of input get 26 bytes of room.
  out.assign(inSize * 2 + 16, '\0');
  char* inPtr = const_cast<char*>(in);
  std::size_t inLeft = inSize;
  bool flushing = false;
  for (;;) {
    char* outPtr = out.data() + used;
    std::size_t outLeft = out.size() - used;
    // Once the input is used up, one more call with null input writes the closing sequence that
    // stateful encodings need, such as the return to ASCII in ISO-2022-JP. Leaving it out would
    // cut the output short.
    std::size_t r = flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft)
                             : iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Bytes written before an error count as well, since iconv moves the pointers up to the point
    // where it stopped. This has to be noted before errno is looked at.
    used = out.size() - outLeft;
    if (r != static_cast<std::size_t>(-1)) {
      if (flushing) break;
      flushing = true;
      continue;
    }
    if (errno == E2BIG) {
      // Grows and repeats. The input pointer already stands behind what was converted, so no text
      // is lost or written twice, and outPtr is taken anew because resizing may move the buffer.
      out.resize(out.size() * 2 + 16);
      continue;
    }
    // EILSEQ is a sequence that is invalid or has no counterpart, EINVAL one that is cut off at
    // the end of the input. Both go to onBadInput, so damaged text yields replacements and not a
    // failed conversion.
    if (errno == EILSEQ || errno == EINVAL) {
      // Trimmed to the real output first, so that a replacement appended by the callback lands
      // directly behind it. Afterwards room is added again for the rest of the input.
      out.resize(used);
      std::size_t skip = onBadInput(static_cast<std::size_t>(inPtr - in), inLeft, out);
      used = out.size();
      out.resize(used + inLeft * 2 + 16);
      // Keeps a skip from running past the end, as inLeft is unsigned and would wrap around. The
      // callback must skip at least one byte, or the same bad sequence would come back endlessly.
      if (skip > inLeft) skip = inLeft;
      inPtr += skip;
      inLeft -= skip;
      continue;
    }
    return IconvOutcome::kFailed;
  }
  out.resize(used);
  return IconvOutcome::kOk;
}

// Probes the availability of one page unless that was done; returns it.
CodePageAvailable ProbedAvailability(ConverterState& s, std::size_t converter);

const TGsCodePageData* ProbedRow(ConverterState& s, const TGsCodePageData* row) {
  // at() cannot miss here, because BuildConverterTable makes an entry for the page of every row.
  // The probe writes its result into this same row, so the caller sees a filled Availability.
  if (row) ProbedAvailability(s, s.byCodePage.at(row->CodePage));
  return row;
}

const TGsCodePageData* RowOf(std::uint32_t codePage) {
  ConverterState& s = TableData();
  for (const TGsCodePageData& row : s.rows)
    if (row.CodePage == codePage) return ProbedRow(s, &row);
  return nullptr;
}

// Whether iconv converts the page both ways, as the second converter needs.
bool SecondConverterOpens(const char* name) {
  if (!name || !*name) return false;
  // Both directions are opened only as a test and closed again on return; the descriptors used for
  // converting come from IconvFor.
  IconvHandle to(iconv_open("UTF-16LE", name));
  IconvHandle from(iconv_open(name, "UTF-16LE"));
  return to.ok() && from.ok();
}

// Stores one converter's availability in its entry, its rows and its route.
// The caller holds probeMutex.
void SetAvailability(ConverterState& s, std::size_t converter, CodePageAvailable availability) {
  ConverterEntry& entry = s.converters[converter];
  entry.availability = availability;
  for (TGsCodePageData& row : s.rows)
    if (row.CodePage == entry.codePage) row.Availability = availability;
  // Stored last and with release order: a thread that sees kRouteProbed through the acquire load
  // in ProbedAvailability also sees the row and entry written above. The availability flags must
  // stay below 0x80, since that bit is taken by kRouteProbed.
  s.routes[converter].store(static_cast<std::uint8_t>(availability | kRouteProbed), std::memory_order_release);
}

CodePageAvailable ProbedAvailability(ConverterState& s, std::size_t converter) {
  // The usual path ends with this one atomic read and takes no lock. Only the first use of a page
  // goes on to the mutex.
  std::uint8_t route = s.routes[converter].load(std::memory_order_acquire);
  if (!(route & kRouteProbed)) {
    std::lock_guard<std::mutex> lock(s.probeMutex);
    // Another thread may have probed the page while this one waited for the lock. Relaxed order is
    // enough because the mutex already orders the two threads.
    route = s.routes[converter].load(std::memory_order_relaxed);
    if (!(route & kRouteProbed)) {
      // The same two questions the whole detection asks, for this page only.
      const ConverterEntry& entry = s.converters[converter];
      // The converter opened here is closed at once; it only answers whether the page works. A
      // page for which both attempts fail is stored as 0 with the probed bit, so it is not tried
      // again on each conversion.
      CodePageAvailable found = OpenIcu(entry.primary) ? cpaWindows : CodePageAvailable{0};
      if (SecondConverterOpens(entry.second)) found = static_cast<CodePageAvailable>(found | cpaMLang);
      SetAvailability(s, converter, found);
      route = static_cast<std::uint8_t>(found | kRouteProbed);
    }
  }
  return static_cast<CodePageAvailable>(route & ~kRouteProbed);
}

// ---- locales -------------------------------------------------------------------

std::mutex& HookMutex() {
  // Guards both hooks. It is not recursive, so no hook may be called while it is held.
  static std::mutex m;
  return m;
}

// Gives a reference to the shared hook, so HookMutex must be held while it is read or replaced. An
// empty hook selects the built-in mapping.
TLcidToLocale& LocaleHook() {
  static TLcidToLocale hook;
  return hook;
}

// Bumped when the locale mapping changes, so the collators of every thread
// are made again for the new mapping.
std::atomic<unsigned>& MappingGeneration() {
  static std::atomic<unsigned> generation{0};
  return generation;
}

TLcidToCodePage& CodePageHook() {
  static TLcidToCodePage hook;
  return hook;
}

std::string BuiltInLcidToLocale(std::uint32_t lcid) {
  // Neutral and invariant locales sort with the root collation; the user
  // and system defaults with the process's default locale.
  if (lcid == 0 || lcid == 0x007F) return "root";
  if (lcid == 0x0400 || lcid == 0x0800) return uloc_getDefault();
  char buf[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = uloc_getLocaleForLCID(lcid, buf, sizeof buf, &status);
  // An id that ICU does not know gives an empty name, which CollatorFor turns into "no collation".
  if (U_FAILURE(status) || n <= 0) return {};
  return std::string(buf, static_cast<std::size_t>(n));
}

// What Windows answers for the default ANSI code page of locales whose page
// the fallback by primary language would not give; 0 elsewhere.
std::uint32_t BuiltInLocaleAnsiCodePage(std::uint32_t lcid) {
  if (lcid == 0x0400 || lcid == 0x0800) return static_cast<std::uint32_t>(SystemAnsiCodePage());
  // A locale id holds the primary language in its low 10 bits and the sublanguage in the 6 bits
  // above. 0x0C1A gives primary 0x1A and sub 3, hence 1251; 0x041A gives sub 1, hence 1250.
  const std::uint32_t primary = lcid & 0x3FF;
  const std::uint32_t sub = (lcid >> 10) & 0x3F;
  switch (primary) {
    case 0x1A:  // Croatian, Serbian and Bosnian: Latin variants 1250, Cyrillic 1251
      switch (sub) {
        case 0x01: case 0x02: case 0x04: case 0x05: case 0x06: case 0x09: case 0x0B:
          return 1250;
        case 0x03: case 0x07: case 0x08: case 0x0A: case 0x0C:
          return 1251;
        default:
          return 0;
      }
    case 0x28:  // Tajik
    case 0x2F:  // Macedonian
    case 0x3F:  // Kazakh
    case 0x40:  // Kyrgyz
    case 0x44:  // Tatar
    case 0x6D:  // Bashkir
    case 0x85:  // Sakha
      return 1251;
    case 0x50:  // Mongolian (Cyrillic)
      // 0x0450 has sub 1 and gives 1251. For other sublanguages the 0 sends LocaleCodePage to its
      // own list, which has no entry for 0x50 and ends at 1252.
      return sub == 0x01 ? 1251 : 0;
    case 0x42:  // Turkmen
      return 1250;
    case 0x20:  // Urdu
    case 0x80:  // Uyghur
    case 0x8C:  // Dari
    case 0x92:  // Central Kurdish
      return 1256;
    default:
      return 0;
  }
}

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

// nullptr when the locale id has no collation.
UCollator* CollatorFor(std::uint32_t locale, bool ignoreCase) {
  thread_local std::map<std::pair<std::uint32_t, bool>, Collator> cache;
  thread_local unsigned generation = 0;
  // Another thread cannot clear this thread's cache, so each thread compares the shared number
  // with the one it saw last and drops its own collators when they differ.
  if (generation != MappingGeneration().load()) {
    cache.clear();
    generation = MappingGeneration().load();
  }
  auto key = std::make_pair(locale, ignoreCase);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.get();
  Collator collator;
  std::string name = LcidToIcuLocale(locale);
  if (!name.empty()) {
    UErrorCode status = U_ZERO_ERROR;
    collator.reset(ucol_open(name == "root" ? "" : name.c_str(), &status));
    if (U_FAILURE(status)) {
      collator.reset();
    } else {
      // NORM_IGNORECASE: letters that differ only in case compare equal;
      // accents still count.
      ucol_setStrength(collator.get(), ignoreCase ? UCOL_SECONDARY : UCOL_TERTIARY);
    }
  }
  // Only successful collators are kept: a replaced mapping may know the id later.
  if (!collator) return nullptr;
  return cache.emplace(key, std::move(collator)).first->second.get();
}

// Gives -1, 0 or 1 only, which leaves -2 free for AnsiLocaleCompare to report a failure.
int Collate(UCollator* c, const WideString& a, const WideString& b) {
  UCollationResult r = ucol_strcoll(c, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                    static_cast<int32_t>(b.size()));
  return r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1);
}

}  // namespace

// ---- table lookups -------------------------------------------------------------

const TGsCodePageData* FindCodePage(std::uint32_t codePage) {
  // No row has the number 0, so the search and the probe are skipped. The pointer returned for
  // other pages points at the shared row, whose description and availability may be changed later
  // by the set-up functions.
  if (codePage == 0) return nullptr;
  return RowOf(codePage);
}

// The name must match in case as well: "utf-8" finds 65001 and "UTF-8" finds nothing. Where two
// rows share a name, the first one wins.
const TGsCodePageData* FindCodePageByName(const AnsiString& name) {
  if (name.empty()) return nullptr;
  ConverterState& s = TableData();
  for (const TGsCodePageData& row : s.rows)
    if (row.Name == name) return ProbedRow(s, &row);
  return nullptr;
}

// Copies the row, so later changes to the table do not reach the caller. When the name is unknown,
// data is left as it was.
bool GetCodePageData(const AnsiString& name, TGsCodePageData& data) {
  const TGsCodePageData* row = FindCodePageByName(name);
  if (!row) return false;
  data = *row;
  return true;
}

CodePageAvailable CodePageAvailability(std::uint32_t codePage) {
  const TGsCodePageData* row = FindCodePage(codePage);
  return row ? row->Availability : CodePageAvailable{0};
}

bool IsMLangOnlyCodePage(std::uint32_t codePage) {
  // Compares for equality and does not test the flag, so a page that ICU opens as well answers
  // false. RouteFor uses the same test to choose the second converter.
  return CodePageAvailability(codePage) == cpaMLang;
}

int ListCodePages(std::vector<const TGsCodePageData*>& list, TGsScripts scripts,
                  TGsEncodingFamilies families, bool onlyAvailable) {
  int added = 0;
  // Uses Table and not TableData, because the filter below needs the availability of all pages.
  // The first listing is therefore the expensive one.
  for (const TGsCodePageData& row : Table().rows) {
    // A mask of 0 means no filter. Otherwise the script number picks one bit, and & 31 keeps the
    // shift within the 32 bits of the mask.
    if (scripts != 0 && !(scripts & (1u << (row.Script & 31)))) continue;
    if (families != 0 && !(families & (1u << row.Family))) continue;
    if (onlyAvailable && row.Availability == 0) continue;
    // Matches are appended and the list is not cleared, so several calls can collect into one
    // list. The return value counts only what this call added.
    list.push_back(&row);
    ++added;
  }
  return added;
}

AnsiString CodePageName(std::uint32_t codePage) {
  const TGsCodePageData* row = FindCodePage(codePage);
  return row ? row->Name : AnsiString();
}

std::uint32_t CodePageFromName(const AnsiString& name) {
  const TGsCodePageData* row = FindCodePageByName(name);
  return row ? row->CodePage : 0;
}

TGsEncodingFamily CodePageFamily(std::uint32_t codePage) {
  const TGsCodePageData* row = FindCodePage(codePage);
  return row ? row->Family : efOther;
}

TGsEncodingFamily EncodingFamilyOfName(const AnsiString& name) {
  // The common Unicode names are tested first and without regard to case, because the row search
  // is exact and has no rows for names such as "UTF-16" or "ucs-2". "UTF-8" is thus recognised
  // here although FindCodePageByName would miss it.
  if (EqualsIgnoreCase(name, "utf-8")) return efUtf8;
  for (const char* n : {"UTF-16", "unicode", "ISO-10646-UCS-2", "ucs-2"})
    if (EqualsIgnoreCase(name, n)) return efUtf16Le;
  if (EqualsIgnoreCase(name, "unicodeFFFE")) return efUtf16Be;
  const TGsCodePageData* row = FindCodePageByName(name);
  return row ? row->Family : efOther;
}

TGsScriptIndex CodePageScript(std::uint32_t codePage) {
  const TGsCodePageData* row = FindCodePage(codePage);
  return row ? row->Script : kScriptDefault;
}

std::uint32_t ScriptDefaultCodePage(TGsScriptIndex script) {
  for (const TGsCodePageData& row : TableData().rows)
    if (row.Script == script) return row.CodePage;
  // A script without a row falls back to the first row, 1252. Nothing is probed, so the page given
  // is not necessarily one that converts on this system.
  return TableData().rows[0].CodePage;
}

bool ScriptHasWindowsCodePage(TGsScriptIndex script) {
  const ConverterState& s = TableData();
  // Relies on the Windows pages filling rows 0 to 13. Devanagari, whose only row is 132, gives
  // false.
  for (int i = 0; i <= 13; ++i)
    if (s.rows[i].Script == script) return true;
  return false;
}

AnsiString ScriptCodePageName(TGsScriptIndex script, TGsEncodingFamilies families) {
  for (const TGsCodePageData& row : TableData().rows) {
    if (row.Script != script) continue;
    // With families 0 the first row of the script decides. For Cyrillic that is "windows-1251";
    // with only the efIso bit set the search goes on to "iso-8859-5".
    if (families != 0 && !(families & (1u << row.Family))) continue;
    return row.Name;
  }
  return {};
}

WideString CodePageDisplayName(std::uint32_t codePage) {
  const TGsCodePageData* row = FindCodePage(codePage);
  return row ? FormatCodePageDisplay(row->Description, codePage) : WideString();
}

WideString FormatCodePageDisplay(const WideString& description, std::uint32_t codePage) {
  return Format(SCodePageDisplay, {description, codePage});
}

std::uint32_t LocaleCodePage(std::uint32_t lcid) {
  const std::uint32_t primary = lcid & 0x3FF;
  const std::uint32_t sub = (lcid >> 10) & 0x3F;
  auto chinese = [&] { return (sub == 1 || sub == 3 || sub == 5) ? 950u : 936u; };
  // Chinese is settled before the locale mapping is asked, so an installed hook has no say in it.
  // 0x0404 has sub 1 and gives 950, 0x0804 has sub 2 and gives 936.
  if (primary == 0x04) return chinese();
  std::uint32_t cp = LocaleDefaultAnsiCodePage(lcid);
  // 0 means that the mapping has no answer, and the list by primary language below decides. Any
  // other value is taken without checking that the page is in the table.
  if (cp >= 1) return cp;
  switch (primary) {
    case 0x01: case 0x29:
      return 1256;
    case 0x02: case 0x19: case 0x22: case 0x23:
      return 1251;
    case 0x05: case 0x0E: case 0x15: case 0x18: case 0x1B: case 0x1C: case 0x24:
      return 1250;
    case 0x08:
      return 1253;
    case 0x0D:
      return 1255;
    case 0x11:
      return 932;
    case 0x12:
      return 949;
    case 0x1A:
      // With the built-in mapping only sublanguages it does not list get this far, and they give
      // 1251. The test for 1 and 2 matters when an installed hook answers 0.
      return (sub == 1 || sub == 2) ? 1250 : 1251;
    case 0x1E:
      return 874;
    case 0x1F:
      return 1254;
    case 0x25: case 0x26: case 0x27:
      return 1257;
    case 0x2A:
      return 1258;
    case 0x2C: case 0x43:
      // The sublanguage tells the alphabet for these languages: 0x082C has sub 2 and gives the
      // Cyrillic page 1251, 0x042C has sub 1 and gives the Turkish page 1254.
      return sub == 2 ? 1251 : 1254;
    default:
      return 1252;
  }
}

// ---- table set-up ----------------------------------------------------------------

void SetCodePageDescription(int row, const WideString& text) {
  ConverterState& s = TableData();
  // The range is tested first, so that rows is not read outside its bounds when the number is
  // wrong.
  if (row < 0 || row >= kCodePageCount || s.rows[row].Index != row)
    throw Exception(SInvalidCodePageValue);
  s.rows[row].Description = text;
}

// Loads every description afresh from the resources and so overwrites texts set through
// SetCodePageDescription.
void InitCodePageDescriptions() {
  TableData();
  for (int i = 0; i < kCodePageCount; ++i)
    SetCodePageDescription(i, LoadResString(*kRows[i].description));
}

void MarkCodePageAvailable(std::uint32_t codePage, CodePageAvailable flag) {
  ConverterState& s = TableData();
  auto it = s.byCodePage.find(codePage);
  if (it == s.byCodePage.end()) return;
  // Probes before adding the flag, since SetAvailability also sets the probed bit and the page's
  // real converters would otherwise never be asked. It has to come before the lock because the
  // probe takes the same mutex, which is not recursive.
  const CodePageAvailable now = ProbedAvailability(s, it->second);
  std::lock_guard<std::mutex> lock(s.probeMutex);
  SetAvailability(s, it->second, static_cast<CodePageAvailable>(now | flag));
}

// Asks ICU for each converter directly and iconv through TMLang::EnumCodePages, collecting the
// flags in found, which runs parallel to converters. The pages of kExtras are covered too, though
// they have no row.
void DetectCodePageAvailability() {
  ConverterState& s = TableData();
  // Asked first, then stored at once: a conversion on another thread never
  // sees a page cleared halfway.
  std::vector<CodePageAvailable> found(s.converters.size(), 0);
  for (std::size_t i = 0; i < s.converters.size(); ++i)
    if (OpenIcu(s.converters[i].primary)) found[i] = cpaWindows;
  bool mlang = true;
  try {
    GlobalMLang().EnumCodePages([&](int codePage, const WideString&, const WideString&) {
      auto it = s.byCodePage.find(static_cast<std::uint32_t>(codePage));
      if (it != s.byCodePage.end()) found[it->second] = static_cast<CodePageAvailable>(found[it->second] | cpaMLang);
    });
  } catch (const ECancelException&) {
    // A cancel is passed on before anything is stored, so the availability known so far stays as
    // it was. Its handler must stand before the one for Exception to keep it from counting as a
    // failed enumeration.
    throw;
  } catch (const Exception&) {
    mlang = false;
  }
  std::lock_guard<std::mutex> lock(s.probeMutex);
  // With the second converter switched off, RouteFor gives kNone for pages that only iconv can
  // open. Flags collected before the error are still stored below.
  if (!mlang) GlobalMLang().Available = false;
  for (std::size_t i = 0; i < s.converters.size(); ++i) SetAvailability(s, i, found[i]);
}

AnsiString PrimaryConverterName(std::uint32_t codePage) {
  // Answers from the table without probing, so a name says nothing about whether the converter
  // opens. The pages of kExtras are found as well.
  ConverterEntry* e = FindConverter(TableData(), codePage);
  return e ? AnsiString(e->primary) : AnsiString();
}

AnsiString SecondConverterName(std::uint32_t codePage) {
  ConverterEntry* e = FindConverter(TableData(), codePage);
  return e ? AnsiString(e->second) : AnsiString();
}

ECodePageError::ECodePageError(WideString message, std::uint32_t codePage)
    : EConvertError(std::move(message)), codePage_(codePage) {}

// ---- TMLang ----------------------------------------------------------------------

TMLang::TMLang() = default;
TMLang::~TMLang() = default;

TMLang& GlobalMLang() {
  static TMLang instance;
  return instance;
}

// Turns LastResult into an exception. kE_FAIL also clears Available, after which RouteFor no
// longer sends pages to this converter; kS_FALSE concerns one page and leaves it on. Callers must
// set lastCodePage_ first, as the exception carries it.
void TMLang::CheckResult(const ResourceString& failMessage, const ResourceString& unknownMessage) {
  if (LastResult == kE_FAIL) {
    Available = false;
    throw ECodePageError(LoadResString(failMessage), lastCodePage_);
  }
  if (LastResult == kS_FALSE) throw ECodePageError(LoadResString(unknownMessage), lastCodePage_);
}

WideString TMLang::WideArrayToString(const WideChar* chars, std::size_t count) {
  // Stops at the first NUL or at count, whichever comes first, so a buffer that is filled to its
  // end needs no terminator.
  std::size_t n = 0;
  while (n < count && chars[n] != 0) ++n;
  return WideString(chars, n);
}

WideString TMLang::ToUnicode(const AnsiString& source, std::uint32_t codePage) {
  lastCodePage_ = codePage;
  AnsiString name = SecondConverterName(codePage);
  iconv_t cd = IconvFor(codePage, name.c_str(), true);
  // errno is only meaningful right after a failed IconvFor. EINVAL means that the encoding is not
  // known, other values that iconv itself could not start, for instance for lack of memory.
  LastResult = cd != reinterpret_cast<iconv_t>(-1) ? kS_OK : (errno == EINVAL ? kS_FALSE : kE_FAIL);
  CheckResult(SCouldNotInitializeConverter, SUnknownCodePage);
  std::string bytes;
  // A byte the page does not define becomes U+FFFD, as the primary converter does.
  IconvOutcome outcome =
      RunIconv(cd, source.data(), source.size(), bytes,
               [](std::size_t, std::size_t, std::string& out) {
                 // The two bytes are U+FFFD in little-endian order, matching the UTF-16LE output.
                 // Only one input byte is skipped, so a valid character right after a bad lead
                 // byte is still read.
                 out.append("\xFD\xFF", 2);
                 return std::size_t{1};
               });
  LastResult = outcome == IconvOutcome::kOk ? kS_OK : kE_FAIL;
  CheckResult(SCouldConvertString, SUnknownCodePage);
  // Puts the units together from bytes, so the result does not depend on the byte order of the
  // machine: 0x41 0x04 becomes U+0441.
  WideString result(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < result.size(); ++i)
    result[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                      (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return result;
}

AnsiString TMLang::FromUnicode(const WideString& source, std::uint32_t codePage) {
  lastCodePage_ = codePage;
  AnsiString name = SecondConverterName(codePage);
  iconv_t cd = IconvFor(codePage, name.c_str(), false);
  LastResult = cd != reinterpret_cast<iconv_t>(-1) ? kS_OK : (errno == EINVAL ? kS_FALSE : kE_FAIL);
  CheckResult(SCouldNotInitializeConverter, SUnknownCodePage);
  std::string in(source.size() * 2, '\0');
  // Writes each unit low byte first, as the descriptor was opened for UTF-16LE: U+20AC becomes AC
  // 20.
  for (std::size_t i = 0; i < source.size(); ++i) {
    in[2 * i] = static_cast<char>(source[i] & 0xFF);
    in[2 * i + 1] = static_cast<char>(source[i] >> 8);
  }
  // The page's '?' stands for a character it cannot hold.
  std::string question;
  {
    char q[2] = {'?', 0};
    std::string tmp;
    // Converts '?' through the same descriptor to get the page's own bytes for it, 0x6F on an
    // EBCDIC page. It is done ahead of the text because the callback runs in the middle of that
    // conversion and must not disturb the descriptor's state. A page without '?' skips the whole
    // input and leaves the replacement empty.
    RunIconv(cd, q, 2, tmp, [](std::size_t, std::size_t left, std::string&) { return left; });
    question = tmp;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  std::string out;
  IconvOutcome outcome = RunIconv(
      cd, in.data(), in.size(), out, [&](std::size_t pos, std::size_t left, std::string& o) {
        o += question;
        // A surrogate pair is one character.
        if (left >= 4) {
          char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(in[pos]) |
                                                (static_cast<unsigned char>(in[pos + 1]) << 8));
          char16_t next = static_cast<char16_t>(static_cast<unsigned char>(in[pos + 2]) |
                                                (static_cast<unsigned char>(in[pos + 3]) << 8));
          // The pair D83D DE00 skips 4 bytes and gives one '?'. Skipping 2 would leave DE00 behind
          // as a lone surrogate and give a second one.
          if (unit >= 0xD800 && unit < 0xDC00 && next >= 0xDC00 && next < 0xE000) return std::size_t{4};
        }
        return std::size_t{2};
      });
  LastResult = outcome == IconvOutcome::kOk ? kS_OK : kE_FAIL;
  CheckResult(SCouldConvertString, SUnknownCodePage);
  return out;
}

void TMLang::EnumCodePages(const TCodePageCallback& callback) {
  ConverterState& s = TableData();
  for (const ConverterEntry& e : s.converters) {
    // Tries each converter afresh and passes over those that do not open both ways, so a callback
    // sees only pages this converter can serve, in table order and with the kExtras pages last.
    if (!SecondConverterOpens(e.second)) continue;
    WideString name = Utf8ToWide(e.second);
    // Pages outside the table have row -1 and are reported with an empty description.
    WideString description = e.row >= 0 ? s.rows[e.row].Description : WideString();
    if (callback) callback(static_cast<int>(e.codePage), name, description);
    if (OnCodePage) OnCodePage(this, static_cast<int>(e.codePage), name, description);
  }
  // Marks the end of the enumeration and not an error, so CheckResult is not called on it.
  LastResult = kS_FALSE;
}

// ---- conversion ------------------------------------------------------------------

namespace {

enum class Route { kPrimary, kSecond, kNone };

// Decides which converter serves a page, probing it if needed. ICU wins whenever it opens the
// page; iconv is used only when it is the sole one. primaryName is set for every known page,
// whatever the route, and left alone for an unknown one.
Route RouteFor(std::uint32_t codePage, const char*& primaryName) {
  ConverterState& s = TableData();
  auto it = s.byCodePage.find(codePage);
  if (it == s.byCodePage.end()) return Route::kNone;
  primaryName = s.converters[it->second].primary;
  const CodePageAvailable availability = ProbedAvailability(s, it->second);
  // Available is asked on every call and is not part of the stored route, so switching the second
  // converter off takes effect at once for pages already probed.
  if (availability == cpaMLang) return GlobalMLang().Available ? Route::kSecond : Route::kNone;
  if (availability & cpaWindows) return Route::kPrimary;
  return Route::kNone;
}

// Pages whose every converter maps the printable ASCII characters, tab,
// line feed and carriage return to those same bytes and back: a text of
// only those converts without a converter, so that a program whose names
// are all plain ASCII never loads the conversion tables.
bool AsciiPassesThrough(std::uint32_t codePage) {
  // Only pages that keep these bytes may be added. EBCDIC pages encode 'A' as 0xC1, UTF-16 takes
  // two bytes per character and UTF-7 writes '+' as "+-", so all of them have to go through a
  // converter.
  return codePage == 874 || (codePage >= 1250 && codePage <= 1258) || codePage == 20127 ||
         (codePage >= 28591 && codePage <= 28599) || codePage == 28605 || codePage == 65001;
}

template <class Char>
bool IsPlainAscii(const std::basic_string<Char>& s) {
  for (Char c : s) {
    const auto u = static_cast<std::make_unsigned_t<Char>>(c);
    // NUL, the other control characters and 0x7F do not count as plain, so a text holding one of
    // them takes the converter route even on an ASCII page.
    if ((u < 0x20 || u > 0x7E) && u != '\t' && u != '\n' && u != '\r') return false;
  }
  return true;
}

}  // namespace

AnsiString WideToAnsiCP(const WideString& s, std::uint32_t codePage) {
  // Empty text gives an empty result before the page is looked at, so an unknown page raises no
  // error here.
  if (s.empty()) return {};
  const std::uint32_t cp = ResolveCodePage(codePage);
  // Each unit is at most 0x7E here, so narrowing it to a byte loses nothing: "Hi" becomes 48 69.
  if (AsciiPassesThrough(cp) && IsPlainAscii(s)) return AnsiString(s.begin(), s.end());
  const char* primary = nullptr;
  switch (RouteFor(cp, primary)) {
    case Route::kSecond:
      try {
        return GlobalMLang().FromUnicode(s, cp);
      } catch (const ECodePageError& e) {
        // Wraps the second converter's message so that both converters report failures in the same
        // form. RaiseFailed does not return, so control cannot run on into the primary case.
        RaiseFailed(cp, e.Message());
      }
    case Route::kPrimary:
      // The page can be marked as available and still fail to open on this thread. IcuFor then
      // gives nullptr and the case falls through to the not-convertible error.
      if (UConverter* c = IcuFor(cp, primary)) return IcuFromWide(c, s, cp);
      [[fallthrough]];
    case Route::kNone:
      break;
  }
  RaiseNotConvertible(cp);
}

WideString AnsiToWideCP(const AnsiString& s, std::uint32_t codePage) {
  if (s.empty()) return {};
  const std::uint32_t cp = ResolveCodePage(codePage);
  // The same shortcut as in WideToAnsiCP, where widening the bytes gives the Unicode text
  // directly. A single byte outside plain ASCII sends the whole string through the converter.
  if (AsciiPassesThrough(cp) && IsPlainAscii(s)) return WideString(s.begin(), s.end());
  const char* primary = nullptr;
  switch (RouteFor(cp, primary)) {
    case Route::kSecond:
      try {
        return GlobalMLang().ToUnicode(s, cp);
      } catch (const ECodePageError& e) {
        RaiseFailed(cp, e.Message());
      }
    case Route::kPrimary:
      if (UConverter* c = IcuFor(cp, primary)) return IcuToWide(c, s, cp);
      [[fallthrough]];
    case Route::kNone:
      break;
  }
  RaiseNotConvertible(cp);
}

// ---- locale comparison ---------------------------------------------------------

std::uint32_t CaseCompareFlags(bool ignoreCase) { return ignoreCase ? kNormIgnoreCase : 0; }

// Reports failure as -2, both when the locale has no collation and when a string cannot be
// decoded. Callers must test for it before treating a negative result as "less".
int AnsiLocaleCompare(const AnsiString& s1, const AnsiString& s2, std::uint32_t locale,
                      bool ignoreCase) {
  UCollator* c = CollatorFor(locale, ignoreCase);
  if (!c) return -2;
  try {
    // Both strings are taken to be in the locale's own page. For 0x0419 that is 1251, so the byte
    // C0 is compared as U+0410.
    const std::uint32_t cp = LocaleCodePage(locale);
    return Collate(c, AnsiToWideCP(s1, cp), AnsiToWideCP(s2, cp));
  } catch (const ECodePageError&) {
    return -2;
  }
}

int WideLocaleCompare(const WideString& s1, const WideString& s2, std::uint32_t locale,
                      bool ignoreCase) {
  UCollator* c = CollatorFor(locale, ignoreCase);
  // Unlike AnsiLocaleCompare this raises, with the locale and both strings in the message, so its
  // result is always -1, 0 or 1.
  if (!c) throw Exception(SLocaleSortingFailed, {locale, s1, s2});
  return Collate(c, s1, s2);
}

std::string LcidToIcuLocale(std::uint32_t lcid) {
  TLcidToLocale hook;
  {
    std::lock_guard<std::mutex> lock(HookMutex());
    // The hook is copied under the lock and called after it is released. A slow hook thus blocks
    // no other thread, and one that itself calls a function using HookMutex does not lock up.
    hook = LocaleHook();
  }
  return hook ? hook(lcid) : BuiltInLcidToLocale(lcid);
}

void SetLcidToLocaleMapping(TLcidToLocale mapping) {
  std::lock_guard<std::mutex> lock(HookMutex());
  LocaleHook() = std::move(mapping);
  // Bumped while the lock is held: a thread that sees the new number then waits for the lock in
  // LcidToIcuLocale and reads the new mapping, so no collator of the old one is kept under the new
  // number.
  ++MappingGeneration();
}

std::uint32_t LocaleDefaultAnsiCodePage(std::uint32_t lcid) {
  TLcidToCodePage hook;
  {
    std::lock_guard<std::mutex> lock(HookMutex());
    hook = CodePageHook();
  }
  return hook ? hook(lcid) : BuiltInLocaleAnsiCodePage(lcid);
}

void SetLocaleDefaultAnsiCodePageMapping(TLcidToCodePage mapping) {
  std::lock_guard<std::mutex> lock(HookMutex());
  // No generation is bumped here, because LocaleCodePage asks the mapping on each comparison and
  // its answers are not cached. An empty function brings the built-in mapping back.
  CodePageHook() = std::move(mapping);
}

}  // namespace gs
