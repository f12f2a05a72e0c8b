/*
 * Checks the conversion of texts into pseudo translations and the way back. Tables of settings,
 * scripts and texts drive Apply, and further tests pass it parsed format items so that
 * placeholders survive. Remove has to restore the source text for the reversible settings and
 * return false for forms that lose information or for texts the settings did not make. The
 * remaining tests store the settings as XML attributes and reach the settings dialog through its
 * global registration.
 */
#include "foundation/pseudo_translation.h"

#include <gtest/gtest.h>

#include "foundation/language_tables.h"
#include "platform/unicode.h"

namespace gs {
namespace {

// Replaces the options a ttPseudo test starts with by exactly those given. Pseudo({}) therefore
// switches them off and leaves just the letter mapping of the script.
TGsTest Pseudo(TGsTestOptions options) {
  TGsTest t(ttPseudo);
  t.Options = options;
  return t;
}

struct ApplyCase {
  const char* name;
  TGsTest test;
  TGsScriptIndex script;
  const char16_t* text;
  const char16_t* result;
};

TEST(PseudoTranslation, AppliesEachForm) {
  TGsTest cover(ttCover);
  TGsTest minimum(ttMinimum);
  TGsTest reduced(ttMinimum);
  reduced.ReductionText = u"?";
  TGsTest doubleByte(ttPseudo);
  doubleByte.DoubleByte = true;
  TGsTest upper = Pseudo({toUpperCase});
  TGsTest alternate = Pseudo({toAlternateCase});
  // The expansion rows follow from the length: Hello has 5 characters and grows by 200 percent to
  // 15, as 5 letters, 9 fill characters and the closing X. With enclosing, the two braces count
  // towards the 15, so 7 fill characters remain. An empty text still gets its X.
  const ApplyCase cases[] = {
      {"none", TGsTest(), kScriptLatin, u"Hello", u"Hello"},
      {"defaults, Latin", TGsTest(ttPseudo), kScriptLatin, u"Hello", u"{H\u00EAll\u00F6}"},
      {"expand, no enclose", Pseudo({toExpand}), kScriptDefault, u"Hello", u"Hello_________X"},
      {"expand and enclose", Pseudo({toExpand, toEnclose}), kScriptDefault, u"Hello", u"{Hello_______X}"},
      {"empty text expanded", Pseudo({toExpand, toEnclose}), kScriptLatin, u"", u"{X}"},
      {"Greek without options", Pseudo({}), kScriptGreek, u"Ab", u"\u0391\u03B2"},
      {"Cyrillic without options", Pseudo({}), kScriptCyrillic, u"Zz!", u"\u0429\u0449!"},
      {"Hebrew", TGsTest(ttPseudo), kScriptHebrew, u"aB1", u"\u05D0\u05D11"},
      {"Arabic", TGsTest(ttPseudo), kScriptArabic, u"c", u"\u0623"},
      {"Japanese double byte", doubleByte, kScriptJapanese, u"A1_\u00E4", u"\uFF21\uFF11\uFF3F\u00E4"},
      {"upper case", upper, kScriptDefault, u"abc", u"ABC"},
      {"alternate case", alternate, kScriptDefault, u"abcd", u"AbCd"},
      {"cover", cover, kScriptLatin, u"abc", u"..."},
      {"minimum, reduction text", reduced, kScriptLatin, u"Anything", u"?"},
      {"minimum, empty", reduced, kScriptLatin, u"", u""},
      {"minimum, hotkey", minimum, kScriptLatin, u"&File", u"F"},
      {"minimum, lone ampersand", minimum, kScriptLatin, u"&", u"&"},
  };
  for (const ApplyCase& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(k.test.Apply(k.text, k.script), k.result);
  }
}

TEST(PseudoTranslation, ExpansionFollowsTheLengthBrackets) {
  TGsTest t = Pseudo({toExpand});
  // The lengths sit on both sides of each bracket edge, where an off-by-one comparison would show.
  for (auto [length, percent] : std::initializer_list<std::pair<int, int>>{
           {1, 200}, {5, 200}, {6, 100}, {10, 100}, {11, 70}, {20, 70}, {21, 50}, {30, 50}, {31, 30}, {50, 30}, {51, 20}}) {
    SCOPED_TRACE(length);
    WideString text(static_cast<std::size_t>(length), u'a');
    // Integer division drops the fraction: 11 characters at 70 percent grow by 7 to 18.
    int target = length + length * percent / 100;
    EXPECT_EQ(static_cast<int>(t.Apply(text, kScriptDefault).size()), std::max(target, length + 1));
  }
}

TEST(PseudoTranslation, PlaceholdersStayUntouched) {
  TGsFormatItems items;
  ParseDelphiFormat(u"%s!", items);
  WideString result;
  // The items tell Apply where the placeholders lie. Without them the cover form would turn %s
  // into dots too.
  TGsTest(ttCover).Apply(u"%s!", kScriptLatin, result, &items);
  EXPECT_EQ(result, u"%s.");

  TGsFormatItems c;
  ParseCFormat(u"Open %s", c);
  TGsTest(ttPseudo).Apply(u"Open %s", kScriptGreek, result, &c);
  EXPECT_EQ(result, u"{\u039F\u03C0\u03B5\u03BE %s}");

  TGsFormatItems own;
  ParseCFormat(u"%s of %d", own);
  // Upper-casing the whole text would make %S out of %s, so the placeholder must be stepped over.
  Pseudo({toUpperCase}).Apply(u"%s of %d", kScriptDefault, result, &own);
  EXPECT_EQ(result, u"%s OF %d");

  TGsFormatItems any;
  ParseCFormat(u"%d files", any);
  // The minimum form would cut the text to one character and lose %d, so here the text comes back
  // whole.
  TGsTest(ttMinimum).Apply(u"%d files", kScriptLatin, result, &any);
  EXPECT_EQ(result, u"%d files");
}

TEST(PseudoTranslation, EastAsianCodePageForm) {
  TGsTest t(ttPseudo);
  WideString result = t.Apply(u"Ab1", kScriptJapanese);
  // The result depends on whether the system has code page 932, so both outcomes are covered. With
  // it, a lead byte and a letter form one character, and Ab1 stays 3 characters long.
  if (IsCodePageInstalled(932)) {
    // Each letter becomes the character of lead byte 0x90 and the letter.
    EXPECT_EQ(result, AnsiToWideCP("\x90" "A" "\x90" "b" "1", 932));
    EXPECT_EQ(result.size(), 3u);
  } else {
    EXPECT_EQ(result, u"\u3040\u3041" u"1");
  }
  TGsFormatItems items;
  ParseCFormat(u"A%s", items);
  t.Apply(u"A%s", kScriptKorean, result, &items);
  // Just the placeholder at the end is compared, as the converted letter may differ with the
  // installed code pages.
  EXPECT_EQ(result.substr(result.size() - 2), u"%s");
}

TEST(PseudoTranslation, RemovingAPseudoTranslationGivesTheOriginalBack) {
  TGsTest doubleByte(ttPseudo);
  doubleByte.DoubleByte = true;
  TGsTest custom = Pseudo({toExpand, toEnclose, toDiacritic});
  // These differ from the default fill and end characters, so Remove has to take them from the
  // settings.
  custom.ExpandChar = '~';
  custom.LastChar = '!';
  struct Case {
    const char* name;
    TGsTest test;
    TGsScriptIndex script;
  };
  const Case settings[] = {
      {"none", TGsTest(), kScriptLatin},
      {"defaults, Latin", TGsTest(ttPseudo), kScriptLatin},
      {"expand and enclose", Pseudo({toExpand, toEnclose, toDiacritic}), kScriptLatin},
      {"expand only", Pseudo({toExpand}), kScriptDefault},
      {"custom characters", custom, kScriptLatin},
      {"Greek", Pseudo({toExpand}), kScriptGreek},
      {"Cyrillic", TGsTest(ttPseudo), kScriptCyrillic},
      {"Thai script is left alone", TGsTest(ttPseudo), kScriptThai},
      {"Japanese double byte", doubleByte, kScriptJapanese},
  };
  // The text _under_ ends in the default fill character. Expanded alone, its 7 characters become
  // 14 by six more underscores and an X, so stripping each trailing underscore would take one too
  // many.
  const char16_t* texts[] = {u"", u"a", u"Hello", u"Open file", u"Save the document as...",
                             u"This text is longer than thirty characters", u"_under_", u"Yes/No (Y)",
                             u"A rather long sentence of more than fifty characters in all."};
  for (const Case& s : settings) {
    for (const char16_t* text : texts) {
      SCOPED_TRACE(std::string(s.name) + ": " + WideToUtf8(text));
      WideString pseudo = s.test.Apply(text, s.script);
      WideString original;
      // ASSERT, because after a failed Remove the comparison of the texts would say nothing.
      ASSERT_TRUE(s.test.Remove(pseudo, s.script, original)) << WideToUtf8(pseudo);
      EXPECT_EQ(original, text);
    }
  }
  // The forms that lose information say so.
  WideString original;
  // Upper case forgets which letters were small, the cover form keeps just dots, and Hebrew
  // letters have no case.
  EXPECT_FALSE(Pseudo({toUpperCase}).Remove(u"ABC", kScriptLatin, original));
  EXPECT_FALSE(TGsTest(ttCover).Remove(u"...", kScriptLatin, original));
  EXPECT_FALSE(TGsTest(ttPseudo).Remove(u"\u05D0", kScriptHebrew, original));
  // A text these settings did not make.
  EXPECT_FALSE(TGsTest(ttPseudo).Remove(u"plain", kScriptLatin, original));
  EXPECT_FALSE(Pseudo({toExpand}).Remove(u"Hello", kScriptLatin, original));
}

TEST(PseudoTranslation, SettingsCompareAndPersist) {
  // There is no fixture here, so the flag is saved by hand. Keep to EXPECT in this test: a failing
  // ASSERT would return early and skip the restoring at its end.
  bool saved = OmitDefaultAttributes;
  OmitDefaultAttributes = true;
  TGsTest a, b;
  EXPECT_TRUE(a.IsEqual(b));
  b.Percent31To50 = 31;
  EXPECT_FALSE(a.IsEqual(b));

  TGsXmlAttributes none;
  a.WriteAttributes(none);
  EXPECT_EQ(none.Count(), 0);

  TGsTest t(ttPseudo);
  t.ReplaceChar = u'#';
  t.ReductionText = u"\u2026";
  t.Options = TGsTestOptions{toExpand, toUpperCase};
  t.PercentOver50 = 5;
  t.ExpandChar = '=';
  t.DoubleByte = true;
  TGsXmlAttributes written;
  t.WriteAttributes(written);
  EXPECT_EQ(written.ReadString(u"type"), u"ttPseudo");
  // Enclosing is on by default and missing from these options, so the difference is written as 0.
  // The untouched end character is left out.
  EXPECT_EQ(written.ReadString(u"enclose"), u"0");
  EXPECT_EQ(written.ReadString(u"doublebyte"), u"1");
  EXPECT_EQ(written.Find(u"lastchar"), nullptr);
  TGsTest back;
  back.ReadFromAttributes(written);
  EXPECT_TRUE(back.IsEqual(t));

  TGsXmlAttributes numeric;
  // The type may be given by number as well as by name.
  numeric.AddString(u"type", u"2");
  TGsTest n;
  n.ReadFromAttributes(numeric);
  EXPECT_EQ(n.Type, ttMinimum);
  TGsXmlAttributes bad;
  bad.AddString(u"type", u"7");
  n.ReadFromAttributes(bad);
  EXPECT_EQ(n.Type, ttMinimum);  // out of range keeps the value
  n.SetDefaults();
  EXPECT_TRUE(n.IsEqual(TGsTest()));
  OmitDefaultAttributes = saved;
}

TEST(PseudoTranslation, SettingsDialogIsReachedThroughItsRegistration) {
  TGsTest test(ttPseudo);
  EXPECT_FALSE(ExecuteTestSettingsDialog(test, kScriptGreek));  // none registered
  TScriptedTestSettingsDialog dialog;
  dialog.Answer.Type = ttCover;
  RegisterTestSettingsDialog(&dialog);
  EXPECT_TRUE(ExecuteTestSettingsDialog(test, kScriptGreek));
  EXPECT_EQ(test.Type, ttCover);
  EXPECT_EQ(dialog.LastShown.Type, ttPseudo);
  EXPECT_EQ(dialog.LastScript, kScriptGreek);
  dialog.Accept = false;
  // A declined dialog leaves the settings as they were but still counts as shown; the call before
  // the registration does not.
  EXPECT_FALSE(ExecuteTestSettingsDialog(test, kScriptLatin));
  EXPECT_EQ(test.Type, ttCover);
  EXPECT_EQ(dialog.Shown, 2);
  // The dialog lives on this test's stack, so its registration has to end before the object does.
  RegisterTestSettingsDialog(nullptr);
}

}  // namespace
}  // namespace gs
