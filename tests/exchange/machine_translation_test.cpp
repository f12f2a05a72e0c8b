/*
 * Tests taking decorations off a text before machine translation, putting them back afterwards,
 * and choosing one translator out of a list. The two text functions run through tables of cases.
 * The list is filled with test translators whose answers carry a prefix and the target language,
 * so the result shows which one ran. A pair has to be selected before the list translates; without
 * a selection it answers with an empty text.
 */
#include "project/options/machine_translation.h"

#include <gtest/gtest.h>

#include "platform/unicode.h"
#include "project/translation_memory_test_support.h"

namespace gs::testing {
namespace {

// Marks go from the outside in: "Wait...:" loses the colon first and then the dots. A doubled
// ampersand, a colon inside the text and a lone "&" stay.
TEST(TextMarksTest, StripRemovesOneOfEachDecoration) {
  struct Case {
    const char16_t *text, *expected;
  } cases[] = {
      {u" &Save as... ", u"Save as"}, {u"Name:", u"Name"},       {u"A && B", u"A && B"},
      {u"Ratio: 1:2", u"Ratio: 1:2"}, {u"More..", u"More"},      {u"&", u"&"},
      {u"Wait...:", u"Wait"},         {u"Fi&le", u"File"},       {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    EXPECT_EQ(StripTextMarks(c.text), c.expected);
  }
}

// A mark the found text already has is not doubled, and an empty found text stays empty instead of
// becoming "&...".
TEST(TextMarksTest, RestorePutsTheNativesDecorationsBack) {
  struct Case {
    const char16_t *native, *found, *expected;
  } cases[] = {
      {u"&Open...", u"Öffnen", u"&Öffnen..."},
      {u"Datei (&F)", u"Fichier (F)", u"Fichier (&F)"},
      {u"  Name:", u"Nom", u"  Nom:"},
      {u"Name: ", u"Nom", u"Nom: "},
      {u"More..", u"Plus", u"Plus.."},
      {u"&Open...", u"&Öffnen...", u"&Öffnen..."},
      {u"&Open...", u"", u""},
      {u"Plain", u"Schlicht", u"Schlicht"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.native));
    EXPECT_EQ(RestoreTextMarks(c.native, c.found), c.expected);
  }
}

TEST(MachineTranslatorsTest, TheFirstEnabledTranslatorOfThePairTranslatesAndCounts) {
  TMachineTranslators list;
  EXPECT_EQ(list.SelectPair("en", "de"), -1);
  EXPECT_EQ(list.Translate(u"Hello"), u"");

  auto off = std::make_unique<TTestTranslator>();
  off->Enabled = false;
  off->Pairs = {{"en", "de"}};
  auto french = std::make_unique<TTestTranslator>();
  french->Pairs = {{"en", "fr"}};
  auto german = std::make_unique<TTestTranslator>();
  german->Pairs = {{"en", "de"}};
  german->Prefix = u"G ";
  // The list takes ownership below, so this plain pointer is valid only as long as the list lives.
  TTestTranslator* g = german.get();
  list.Add(std::move(off));
  list.Add(std::move(french));
  list.Add(std::move(german));

  // Index 0 has the pair but is disabled and index 1 has another pair, which leaves index 2.
  EXPECT_EQ(list.SelectPair("en", "de"), 2);
  EXPECT_EQ(g->Prepared, (std::vector<std::string>{"en>de"}));
  EXPECT_EQ(list.Translate(u"Hello"), u"G de:Hello");
  EXPECT_EQ(list.GetCount(), 1);
  // A failed selection also drops the earlier one: the next text comes back empty and the count
  // stays at 1.
  EXPECT_EQ(list.SelectPair("en", "ja"), -1);
  EXPECT_EQ(list.Translate(u"Hello"), u"");
  EXPECT_EQ(list.GetCount(), 1);
  list.ResetCount();
  EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace
}  // namespace gs::testing
