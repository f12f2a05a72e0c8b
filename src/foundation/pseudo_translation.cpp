/*
 * Turns a text into a test translation by the settings of a TGsTest and, where IsReversible
 * allows, turns it back. Apply marks the characters inside placeholders, then chooses a path by
 * Type and, for ttPseudo, by script; the case, diacritic, expansion and brace options take effect
 * only on the last path, after the right-to-left and East Asian ones have returned. Remove undoes
 * those steps in reverse order, so a change to one has to be matched in the other. The settings
 * are also stored as XML attributes and can be edited through one registered dialog.
 */
#include "foundation/pseudo_translation.h"

#include <vector>

#include "foundation/language_tables.h"
#include "platform/unicode_case.h"

namespace gs {

// The position of a name has to equal its enum value, because ReadFromAttributes casts the number
// it reads straight to TGsTestType.
const TGsTypeInfo TestTypeType{
    u"TGsTestType", TGsTypeInfo::kEnumeration, {u"ttNone", u"ttCover", u"ttMinimum", u"ttPseudo"}};

namespace {

struct OptionAttribute {
  const char16_t* name;
  TGsTestOption option;
};
// Shared by WriteAttributes and ReadFromAttributes, so an option without a row here is neither
// saved nor restored.
const OptionAttribute kOptionAttributes[5] = {{u"expand", toExpand},
                                              {u"enclose", toEnclose},
                                              {u"alternatecase", toAlternateCase},
                                              {u"uppercase", toUpperCase},
                                              {u"diacritic", toDiacritic}};

// Whether the East Asian code pages can be converted, asked once.
struct EastAsianPages {
  bool installed932, installed950, installed936, installed949;
};
const EastAsianPages& EastAsian() {
  // The static is filled on the first call and kept for the life of the process, so a code page
  // installed later is not noticed until a restart.
  static const EastAsianPages pages{IsCodePageInstalled(932), IsCodePageInstalled(950),
                                    IsCodePageInstalled(936), IsCodePageInstalled(949)};
  return pages;
}

// What Apply needs for one East Asian script: leadByte goes before an ASCII letter to form a
// two-byte character of codePage, and shiftBase is the character that stands for the letter a when
// the page is not installed.
struct EastAsianForm {
  std::uint32_t codePage;
  bool installed;
  std::uint8_t leadByte;
  char16_t shiftBase;
};
EastAsianForm EastAsianFormOf(TGsScriptIndex script) {
  const EastAsianPages& p = EastAsian();
  switch (script) {
    case kScriptJapanese:
      return {932, p.installed932, 0x90, 0x3040};
    case kScriptChineseTraditional:
      return {950, p.installed950, 0xB0, 0x6000};
    case kScriptChineseSimplified:
      return {936, p.installed936, 0xB0, 0x5000};
    default:
      return {949, p.installed949, 0x90, 0xAC00};
  }
}

bool IsPseudoLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsPseudoDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Keeps the distance of a letter from a or A: with a lowerBase of 0x0430, c becomes 0x0432. Equal
// bases make both cases fall on the same character, which cannot be undone. Anything but an ASCII
// letter passes unchanged.
char16_t Shift(char16_t c, char16_t lowerBase, char16_t upperBase) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(lowerBase + (c - u'a'));
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(upperBase + (c - u'A'));
  return c;
}

const char16_t kPlainVowels[] = u"AEIOUYaeiouy";
// Paired by index with kPlainVowels. Diacritic and Remove both loop over exactly 12 entries, so
// the two strings and both loops have to change together.
const char16_t kMarkedVowels[] = u"\u00C4\u00CA\u00CF\u00D6\u00DC\u00DD\u00E4\u00EA\u00EF\u00F6\u00FC\u00FF";

char16_t Diacritic(char16_t c) {
  for (int i = 0; i < 12; ++i)
    if (kPlainVowels[i] == c) return kMarkedVowels[i];
  return c;
}

// The characters of Text that lie inside a placeholder of the list.
std::vector<bool> ProtectedMask(const WideString& text, const TGsFormatItems* items) {
  std::vector<bool> mask(text.size(), false);
  // Without a list nothing is protected and every character may be changed.
  if (!items) return mask;
  for (int i = 0; i < items->Count(); ++i) {
    const TGsFormatItem* item = items->GetItem(i);
    // Position counts from 1 and the mask from 0: a placeholder with Position 3 and Length 2 sets
    // mask[2] and mask[3]. The part of a placeholder that reaches outside the text is ignored.
    for (int p = item->Position; p < item->Position + item->Length; ++p)
      if (p >= 1 && static_cast<std::size_t>(p) <= text.size()) mask[p - 1] = true;
  }
  return mask;
}

bool RightToLeft(TGsScriptIndex s) { return s == kScriptArabic || s == kScriptHebrew; }
// The range test relies on the two Chinese constants lying between the Japanese and the Korean
// one.
bool EastAsianScript(TGsScriptIndex s) { return s >= kScriptJapanese && s <= kScriptKorean; }

}  // namespace

TGsTest::TGsTest() = default;
TGsTest::TGsTest(TGsTestType type) : Type(type) {}

// The defaults come from a newly constructed object by way of Assign, so a field left out of
// Assign would not be reset either.
void TGsTest::SetDefaults() {
  TGsTest fresh;
  Assign(fresh);
}

void TGsTest::Assign(const TGsObject& source) {
  const TGsTest& s = GsCast<TGsTest>(source);
  Type = s.Type;
  ReplaceChar = s.ReplaceChar;
  ReductionText = s.ReductionText;
  Options = s.Options;
  Percent1To5 = s.Percent1To5;
  Percent6To10 = s.Percent6To10;
  Percent11To20 = s.Percent11To20;
  Percent21To30 = s.Percent21To30;
  Percent31To50 = s.Percent31To50;
  PercentOver50 = s.PercentOver50;
  ExpandChar = s.ExpandChar;
  LastChar = s.LastChar;
  DoubleByte = s.DoubleByte;
}

// The class names are compared as well, so an object of a derived class with its own name is not
// equal even when all settings match. A new setting has to be added here, in Assign and in both
// attribute methods.
bool TGsTest::IsEqual(const TGsObject& other) const {
  const TGsTest* o = dynamic_cast<const TGsTest*>(&other);
  return o && std::string(o->ClassName()) == ClassName() && Type == o->Type &&
         ReplaceChar == o->ReplaceChar && ReductionText == o->ReductionText && Options == o->Options &&
         Percent1To5 == o->Percent1To5 && Percent6To10 == o->Percent6To10 &&
         Percent11To20 == o->Percent11To20 && Percent21To30 == o->Percent21To30 &&
         Percent31To50 == o->Percent31To50 && PercentOver50 == o->PercentOver50 &&
         ExpandChar == o->ExpandChar && LastChar == o->LastChar && DoubleByte == o->DoubleByte;
}

// Short texts have their own bands. The bounds are inclusive, so length 10 still uses Percent6To10
// and 11 the next one; length 0 falls into the first band.
int TGsTest::ExpandPercent(int length) const {
  if (length <= 5) return Percent1To5;
  if (length <= 10) return Percent6To10;
  if (length <= 20) return Percent11To20;
  if (length <= 30) return Percent21To30;
  if (length <= 50) return Percent31To50;
  return PercentOver50;
}

namespace {

// ASCII needs no conversion. Other bytes go through the system ANSI code page, and the result need
// not be a single character, which is why Remove checks its size.
WideString AnsiCharText(AnsiChar c) {
  if (static_cast<unsigned char>(c) < 0x80) return WideString(1, static_cast<char16_t>(c));
  return AnsiToWideCP(AnsiString(1, c), kCpAcp);
}

}  // namespace

// The result must not be the same object as the text: the cover and code page paths clear it
// before they read the text.
void TGsTest::Apply(const WideString& text, TGsScriptIndex script, WideString& result,
                    const TGsFormatItems* items) const {
  const std::vector<bool> keep = ProtectedMask(text, items);
  switch (Type) {
    case ttCover: {
      result.clear();
      for (std::size_t i = 0; i < text.size();) {
        // LengthAt gets a position counted from 1, hence the added one. A placeholder found here
        // is copied whole; otherwise the mask still decides whether the single character is kept.
        int length = items ? items->LengthAt(text, static_cast<int>(i) + 1) : 0;
        if (length > 0) {
          result += text.substr(i, static_cast<std::size_t>(length));
          i += static_cast<std::size_t>(length);
        } else {
          result += keep[i] ? text[i] : ReplaceChar;
          ++i;
        }
      }
      return;
    }
    case ttMinimum:
      // Shortening could cut a placeholder, so a text that has some is left whole.
      if (items && items->Count() > 0) {
        result = text;
      } else if (text.empty()) {
        result.clear();
      } else if (ReductionText.empty()) {
        // A leading ampersand is skipped, so "&File" gives "F", while a lone "&" stays as it is.
        result = WideString(1, (text[0] == u'&' && text.size() > 1) ? text[1] : text[0]);
      } else {
        result = ReductionText;
      }
      return;
    case ttPseudo:
      break;
    default:
      result = text;
      return;
  }

  if (RightToLeft(script)) {
    // For Hebrew both c and C become 0x05D2.
    const char16_t base = script == kScriptArabic ? 0x0621 : 0x05D0;
    result = text;
    for (std::size_t i = 0; i < result.size(); ++i)
      if (!keep[i]) result[i] = Shift(result[i], base, base);
    return;
  }

  if (EastAsianScript(script)) {
    // Letters, digits and the underscore move to their fullwidth forms, A (0x41) to 0xFF21. This
    // one-to-one mapping is the only East Asian form that Remove can undo.
    if (DoubleByte) {
      result = text;
      for (std::size_t i = 0; i < result.size(); ++i) {
        char16_t c = result[i];
        if (!keep[i] && c < 256 && (IsPseudoLetter(c) || IsPseudoDigit(c) || c == u'_'))
          result[i] = static_cast<char16_t>(c + 0xFEE0);
      }
      return;
    }
    const EastAsianForm form = EastAsianFormOf(script);
    if (form.installed) {
      // Runs outside the placeholders go through the code pages; the
      // placeholders are copied as they are.
      result.clear();
      std::size_t i = 0;
      while (i < text.size()) {
        // The run goes on while the mask value stays the same, so it holds at least one character
        // and the outer loop always advances.
        std::size_t j = i;
        while (j < text.size() && keep[j] == keep[i]) ++j;
        WideString run = text.substr(i, j - i);
        if (keep[i]) {
          result += run;
        } else {
          AnsiString ansi = WideToAnsiCP(run, kCpAcp), bytes;
          for (char b : ansi) {
            unsigned char u = static_cast<unsigned char>(b);
            // Bytes from 0x80 up are dropped, so only ASCII reaches the target page. For Japanese,
            // "A1" becomes the bytes 90 41 31: one two-byte character followed by a plain digit.
            if (u >= 0x80) continue;
            if (IsPseudoLetter(u)) bytes += static_cast<char>(form.leadByte);
            bytes += b;
          }
          result += AnsiToWideCP(bytes, form.codePage);
        }
        i = j;
      }
      return;
    }
    result = text;
    for (std::size_t i = 0; i < result.size(); ++i)
      if (!keep[i]) result[i] = Shift(result[i], form.shiftBase, form.shiftBase);
    return;
  }

  // Up to the expansion each step replaces one character by one, so the indexes of the mask still
  // fit the result.
  result = text;
  // The index counts placeholder characters too. "file" becomes "FiLe", and the upper case option,
  // applied afterwards, overrides the alternation.
  if (Options.Has(toAlternateCase))
    for (std::size_t i = 0; i < result.size(); ++i)
      if (!keep[i]) result[i] = (i % 2 == 0) ? UpperCaseChar(result[i]) : LowerCaseChar(result[i]);
  if (Options.Has(toUpperCase))
    for (std::size_t i = 0; i < result.size(); ++i)
      if (!keep[i]) result[i] = UpperCaseChar(result[i]);
  // Greek and Cyrillic letters are shifted even without the diacritic option, which itself only
  // affects Latin. This follows the case steps so that the replacement is taken from the final
  // case.
  if (Options.Has(toDiacritic) || script == kScriptGreek || script == kScriptCyrillic) {
    for (std::size_t i = 0; i < result.size(); ++i) {
      if (keep[i]) continue;
      if (script == kScriptLatin)
        result[i] = Diacritic(result[i]);
      else if (script == kScriptGreek)
        result[i] = Shift(result[i], 0x03B1, 0x0391);
      else if (script == kScriptCyrillic)
        result[i] = Shift(result[i], 0x0430, 0x0410);
    }
  }
  if (Options.Has(toExpand)) {
    const int length = static_cast<int>(result.size());
    // With 200 percent, 4 characters get a target of 12: 7 fill characters and LastChar. With
    // braces the target drops to 10, so the braces bring the total back to 12. LastChar is added
    // even when there is no room for fill.
    int target = length + (length * ExpandPercent(length)) / 100;
    if (Options.Has(toEnclose)) target -= 2;
    const WideString expand = AnsiCharText(ExpandChar);
    for (int k = 0; k < std::max(0, target - length - 1); ++k) result += expand;
    result += AnsiCharText(LastChar);
  }
  if (Options.Has(toEnclose)) result = u"{" + result + u"}";
}

// True means the kind of change can be undone, not that a given text was made by it; Remove may
// still fail on the text.
bool TGsTest::IsReversible(TGsScriptIndex script) const {
  if (Type == ttNone) return true;
  if (Type != ttPseudo) return false;
  if (RightToLeft(script)) return false;  // both cases share one base
  if (EastAsianScript(script)) return DoubleByte;
  return !Options.Has(toAlternateCase) && !Options.Has(toUpperCase);
}

// Original is assigned only on success. No placeholder list is needed, because plain ASCII letters
// lie outside the ranges that are mapped back and stay as they are.
bool TGsTest::Remove(const WideString& text, TGsScriptIndex script, WideString& original) const {
  if (!IsReversible(script)) return false;
  if (Type == ttNone) {
    original = text;
    return true;
  }
  WideString s = text;
  if (EastAsianScript(script)) {
    for (char16_t& c : s) {
      char16_t back = static_cast<char16_t>(c - 0xFEE0);
      if (c >= 0xFEE0 && back < 256 && (IsPseudoLetter(back) || IsPseudoDigit(back) || back == u'_')) c = back;
    }
    original = s;
    return true;
  }
  if (Options.Has(toEnclose)) {
    // The braces went on last, so they come off first. A text without them was not made with these
    // settings.
    if (s.size() < 2 || s.front() != u'{' || s.back() != u'}') return false;
    s = s.substr(1, s.size() - 2);
  }
  if (Options.Has(toExpand)) {
    const WideString last = AnsiCharText(LastChar);
    const WideString expand = AnsiCharText(ExpandChar);
    if (last.size() != 1 || expand.size() != 1 || s.empty() || s.back() != last[0]) return false;
    s.pop_back();
    // The shortest original whose expansion gives exactly the fill
    // characters that follow it (an original may end in fill characters
    // itself, so the lengths from the start of the trailing run up).
    int runStart = static_cast<int>(s.size());
    while (runStart > 0 && s[runStart - 1] == expand[0]) --runStart;
    bool found = false;
    // With 200 percent, "a____X" leaves "a____" and a run start of 1. Length 1 would need 1 fill
    // character but 4 follow; length 2 needs 3 and 3 follow, so the original is "a_".
    for (int length = runStart; length <= static_cast<int>(s.size()) && !found; ++length) {
      // Has to be the same calculation as in Apply, including the integer division and the two
      // characters taken off for the braces.
      int target = length + (length * ExpandPercent(length)) / 100;
      if (Options.Has(toEnclose)) target -= 2;
      if (std::max(0, target - length - 1) == static_cast<int>(s.size()) - length) {
        s.resize(static_cast<std::size_t>(length));
        found = true;
      }
    }
    if (!found) return false;
  }
  if (Options.Has(toDiacritic) || script == kScriptGreek || script == kScriptCyrillic) {
    for (char16_t& c : s) {
      if (script == kScriptLatin) {
        for (int i = 0; i < 12; ++i)
          if (kMarkedVowels[i] == c) c = kPlainVowels[i];
      } else if (script == kScriptGreek || script == kScriptCyrillic) {
        const char16_t lower = script == kScriptGreek ? 0x03B1 : 0x0430;
        const char16_t upper = script == kScriptGreek ? 0x0391 : 0x0410;
        // The upper and lower ranges of 26 do not overlap in either script, so the case is
        // recovered: Greek 0x03B3 becomes c and 0x0393 becomes C.
        if (c >= lower && c < lower + 26)
          c = static_cast<char16_t>(u'a' + (c - lower));
        else if (c >= upper && c < upper + 26)
          c = static_cast<char16_t>(u'A' + (c - upper));
      }
    }
  }
  original = s;
  return true;
}

// Apart from the type, the defaults given here are repeated in ReadFromAttributes, and the two
// sets have to stay the same.
void TGsTest::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteEnum(u"type", Type, &TestTypeType, ttNone);
  attributes.WriteWideChar(u"replacechar", ReplaceChar, u'.');
  attributes.WriteString(u"reductionchar", ReductionText, u"");
  for (const OptionAttribute& a : kOptionAttributes)
    attributes.WriteBoolean(a.name, Options.Has(a.option), kDefaultTestOptions.Has(a.option));
  attributes.WriteInteger(u"from1to5", Percent1To5, 200);
  attributes.WriteInteger(u"from6to10", Percent6To10, 100);
  attributes.WriteInteger(u"from11to20", Percent11To20, 70);
  attributes.WriteInteger(u"from21to30", Percent21To30, 50);
  attributes.WriteInteger(u"from31to50", Percent31To50, 30);
  attributes.WriteInteger(u"over50", PercentOver50, 20);
  attributes.WriteChar(u"expandchar", ExpandChar, '_');
  attributes.WriteChar(u"lastchar", LastChar, 'X');
  attributes.WriteInteger(u"doublebyte", DoubleByte ? 1 : 0, 0);
}

void TGsTest::ReadFromAttributes(const TGsXmlAttributes& attributes) {
  int type = attributes.ReadEnum(u"type", -1, &TestTypeType);
  // A value outside the enum, such as the default of -1, leaves Type as it was, whereas the other
  // settings are overwritten.
  if (type >= ttNone && type <= ttPseudo) Type = static_cast<TGsTestType>(type);
  ReplaceChar = attributes.ReadWideChar(u"replacechar", u'.');
  ReductionText = attributes.ReadString(u"reductionchar", u"");
  // The loop only adds options, so without this reset the earlier ones would survive.
  Options = TGsTestOptions{};
  for (const OptionAttribute& a : kOptionAttributes)
    if (attributes.ReadBoolean(a.name, kDefaultTestOptions.Has(a.option))) Options.Include(a.option);
  Percent1To5 = attributes.ReadInteger(u"from1to5", 200);
  Percent6To10 = attributes.ReadInteger(u"from6to10", 100);
  Percent11To20 = attributes.ReadInteger(u"from11to20", 70);
  Percent21To30 = attributes.ReadInteger(u"from21to30", 50);
  Percent31To50 = attributes.ReadInteger(u"from31to50", 30);
  PercentOver50 = attributes.ReadInteger(u"over50", 20);
  ExpandChar = attributes.ReadChar(u"expandchar", '_');
  LastChar = attributes.ReadChar(u"lastchar", 'X');
  DoubleByte = attributes.ReadInteger(u"doublebyte", 0) != 0;
}

namespace {
// Returns a reference so that registration can assign through it. The pointer is null until then
// and is not owned: the registered dialog has to outlive its use here.
ITestSettingsDialog*& TestSettingsDialog() {
  static ITestSettingsDialog* dialog = nullptr;
  return dialog;
}
}  // namespace

void RegisterTestSettingsDialog(ITestSettingsDialog* dialog) { TestSettingsDialog() = dialog; }

// Without a registered dialog the answer is false, the same as a refusal.
bool ExecuteTestSettingsDialog(TGsTest& test, TGsScriptIndex script) {
  ITestSettingsDialog* dialog = TestSettingsDialog();
  return dialog && dialog->Execute(test, script);
}

// The call is recorded before Accept is looked at, so refused calls count too. The settings passed
// in change only on acceptance, when they are replaced by Answer.
bool TScriptedTestSettingsDialog::Execute(TGsTest& test, TGsScriptIndex script) {
  ++Shown;
  LastShown.Assign(test);
  LastScript = script;
  if (!Accept) return false;
  test.Assign(Answer);
  return true;
}

}  // namespace gs
