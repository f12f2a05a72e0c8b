// The code-page layer: the fixed table of the code pages the system knows
// (number, charset name, script, family, description, availability), lookups
// over it, the ANSI code page of a Windows locale id, conversion of text to
// and from a code page, and comparison of texts in the collation of a locale.
//
// Conversion stands on two converters. The primary one is ICU; the second
// one (TMLang, glibc iconv) serves the pages ICU cannot open. A page neither
// can open is unavailable, and converting text with it raises ECodePageError.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/exception.h"
#include "platform/text_types.h"

namespace gs {

// The kind of a code page or of an encoding name.
enum TGsEncodingFamily : std::uint8_t {
  efUtf8,
  efUtf16Le,
  efUtf16Be,
  efUnicodeEscape,
  efAnsi,
  efIso,
  efMac,
  efOem,
  efEbcdic,
  efOther
};

// A set of encoding families, one bit per value; empty matches every family
// where a lookup takes a set.
using TGsEncodingFamilies = std::uint16_t;
constexpr TGsEncodingFamilies FamilySet(std::initializer_list<TGsEncodingFamily> families) {
  TGsEncodingFamilies set = 0;
  for (TGsEncodingFamily f : families) set = static_cast<TGsEncodingFamilies>(set | (1u << f));
  return set;
}

// A script by its row in the script table (0 "Default" .. 23 "Gujarati").
// Script 0 marks the Unicode encodings.
using TGsScriptIndex = std::uint8_t;
constexpr TGsScriptIndex kScriptDefault = 0;
constexpr TGsScriptIndex kScriptLatin = 1;
constexpr TGsScriptIndex kScriptGreek = 2;
constexpr TGsScriptIndex kScriptCyrillic = 3;
constexpr TGsScriptIndex kScriptArabic = 4;
constexpr TGsScriptIndex kScriptHebrew = 5;
constexpr TGsScriptIndex kScriptJapanese = 6;
constexpr TGsScriptIndex kScriptChineseTraditional = 7;
constexpr TGsScriptIndex kScriptChineseSimplified = 8;
constexpr TGsScriptIndex kScriptKorean = 9;
constexpr TGsScriptIndex kScriptThai = 10;
constexpr TGsScriptIndex kScriptArmenian = 11;
constexpr TGsScriptIndex kScriptGeorgian = 12;
constexpr TGsScriptIndex kScriptSyriac = 13;
constexpr TGsScriptIndex kScriptDhivesAkuru = 14;
constexpr TGsScriptIndex kScriptDevanagari = 15;
constexpr TGsScriptIndex kScriptBengali = 16;
constexpr TGsScriptIndex kScriptGurmukhi = 17;
constexpr TGsScriptIndex kScriptOriya = 18;
constexpr TGsScriptIndex kScriptTamil = 19;
constexpr TGsScriptIndex kScriptTelugu = 20;
constexpr TGsScriptIndex kScriptKannada = 21;
constexpr TGsScriptIndex kScriptMalayalam = 22;
constexpr TGsScriptIndex kScriptGujarati = 23;

// A set of scripts 0..31, one bit per script; empty matches every script.
using TGsScripts = std::uint32_t;
constexpr TGsScripts ScriptSet(std::initializer_list<TGsScriptIndex> scripts) {
  TGsScripts set = 0;
  for (TGsScriptIndex s : scripts) set |= (1u << (s & 31));
  return set;
}

// Which converter can convert a code page: cpaWindows is the primary
// converter (ICU), cpaMLang the second one (TMLang over iconv).
using CodePageAvailable = std::uint8_t;
constexpr CodePageAvailable cpaWindows = 0x01;
constexpr CodePageAvailable cpaMLang = 0x02;

// The pseudo code pages callers may pass: the system ANSI and OEM pages.
constexpr std::uint32_t kCpAcp = 0;
constexpr std::uint32_t kCpOemCp = 1;

struct TGsCodePageData {
  TGsScriptIndex Script;
  std::uint8_t Index;       // the row's own position in the table
  std::uint32_t CodePage;   // Windows code-page number
  AnsiString Name;          // charset name of encoding declarations
  WideString Description;   // user-visible, from the string table
  TGsEncodingFamily Family;
  CodePageAvailable Availability;
};

constexpr int kCodePageCount = 142;

// Table lookups. They never raise; unknown numbers and names give nullptr,
// '', 0, efOther or an empty set.
const TGsCodePageData* FindCodePage(std::uint32_t codePage);
const TGsCodePageData* FindCodePageByName(const AnsiString& name);  // case-sensitive
bool GetCodePageData(const AnsiString& name, TGsCodePageData& data);
CodePageAvailable CodePageAvailability(std::uint32_t codePage);
bool IsMLangOnlyCodePage(std::uint32_t codePage);
// Appends the matching rows in table order; returns how many were appended.
int ListCodePages(std::vector<const TGsCodePageData*>& list, TGsScripts scripts,
                  TGsEncodingFamilies families, bool onlyAvailable);
AnsiString CodePageName(std::uint32_t codePage);
std::uint32_t CodePageFromName(const AnsiString& name);
TGsEncodingFamily CodePageFamily(std::uint32_t codePage);
TGsEncodingFamily EncodingFamilyOfName(const AnsiString& name);
TGsScriptIndex CodePageScript(std::uint32_t codePage);
std::uint32_t ScriptDefaultCodePage(TGsScriptIndex script);
bool ScriptHasWindowsCodePage(TGsScriptIndex script);
AnsiString ScriptCodePageName(TGsScriptIndex script, TGsEncodingFamilies families);
WideString CodePageDisplayName(std::uint32_t codePage);
WideString FormatCodePageDisplay(const WideString& description, std::uint32_t codePage);
// The ANSI code page of a Windows locale id.
std::uint32_t LocaleCodePage(std::uint32_t lcid);

// Table set-up. The descriptions follow the user-interface language:
// InitCodePageDescriptions re-reads them from the string table.
void SetCodePageDescription(int row, const WideString& text);
void InitCodePageDescriptions();
void MarkCodePageAvailable(std::uint32_t codePage, CodePageAvailable flag);
// Clears every row's availability and asks both converters again which
// pages they open. Runs by itself before the first lookup that needs it.
void DetectCodePageAvailability();

// The converter names behind a table row; empty when that converter has
// none for the page.
AnsiString PrimaryConverterName(std::uint32_t codePage);
AnsiString SecondConverterName(std::uint32_t codePage);

// A code page that cannot be converted, or a conversion that failed.
class ECodePageError : public EConvertError {
 public:
  ECodePageError(WideString message, std::uint32_t codePage);
  std::uint32_t CodePage() const { return codePage_; }

 private:
  std::uint32_t codePage_;
};

// Results of the second converter's calls, in the values the callers test.
constexpr std::int32_t kS_OK = 0;
constexpr std::int32_t kS_FALSE = 1;
constexpr std::int32_t kE_FAIL = static_cast<std::int32_t>(0x80004005u);

// The second converter (glibc iconv), used for the pages only it can convert.
class TMLang {
 public:
  using TCodePageEvent = std::function<void(TMLang* sender, int codePage,
                                            const WideString& name,
                                            const WideString& description)>;
  using TCodePageCallback =
      std::function<void(int codePage, const WideString& name, const WideString& description)>;

  TMLang();
  ~TMLang();
  TMLang(const TMLang&) = delete;
  TMLang& operator=(const TMLang&) = delete;

  std::int32_t LastResult = kS_OK;
  bool Available = true;
  TCodePageEvent OnCodePage;

  WideString ToUnicode(const AnsiString& source, std::uint32_t codePage);
  AnsiString FromUnicode(const WideString& source, std::uint32_t codePage);
  // Calls the callback and OnCodePage once for each table page the
  // converter opens.
  void EnumCodePages(const TCodePageCallback& callback);
  // Raises according to LastResult: E_FAIL clears Available and raises
  // failMessage, S_FALSE raises unknownMessage; anything else passes.
  void CheckResult(const ResourceString& failMessage, const ResourceString& unknownMessage);
  // The characters up to the first NUL, at most the whole array.
  static WideString WideArrayToString(const WideChar* chars, std::size_t count);

 private:
  std::uint32_t lastCodePage_ = 0;
};

// The process-wide second converter.
TMLang& GlobalMLang();

// Conversion of text to and from a code page (0 is the system ANSI page,
// 1 the system OEM page). NUL characters stay in place. Characters the page
// cannot hold become '?'; malformed input bytes become U+FFFD. Empty input
// gives empty output; a page that cannot be converted raises ECodePageError.
AnsiString WideToAnsiCP(const WideString& s, std::uint32_t codePage);
WideString AnsiToWideCP(const AnsiString& s, std::uint32_t codePage);

// Locale comparison. The flags are the Windows ones: NORM_IGNORECASE.
constexpr std::uint32_t kNormIgnoreCase = 0x00000001;
std::uint32_t CaseCompareFlags(bool ignoreCase);
// -1, 0 or 1; -2 when the comparison cannot be made. The bytes are read in
// the ANSI code page of the locale.
int AnsiLocaleCompare(const AnsiString& s1, const AnsiString& s2, std::uint32_t locale,
                      bool ignoreCase);
// -1, 0 or 1; raises when the comparison cannot be made.
int WideLocaleCompare(const WideString& s1, const WideString& s2, std::uint32_t locale,
                      bool ignoreCase);

// The ICU locale name ("de_DE", "" for the root collation) of a Windows
// locale id. The mapping is replaceable: the language tables install a
// fuller one; nullptr restores the built-in mapping.
using TLcidToLocale = std::function<std::string(std::uint32_t lcid)>;
std::string LcidToIcuLocale(std::uint32_t lcid);
void SetLcidToLocaleMapping(TLcidToLocale mapping);

// The default ANSI code page Windows gives a locale id (0 when it gives
// none). Replaceable like the locale mapping.
using TLcidToCodePage = std::function<std::uint32_t(std::uint32_t lcid)>;
std::uint32_t LocaleDefaultAnsiCodePage(std::uint32_t lcid);
void SetLocaleDefaultAnsiCodePageMapping(TLcidToCodePage mapping);

}  // namespace gs
