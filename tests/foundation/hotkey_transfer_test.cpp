// The marks a found text gets back from its native: only those the native
// starts or ends with, only where the found text lacks them in any form,
// and a hotkey only where the platform has hotkeys and the native has one.
#include "foundation/hotkey_transfer.h"

#include <gtest/gtest.h>

#include "platform/unicode.h"

namespace gs {
namespace {

TEST(HotkeyTransferTest, RestoreAddsOnlyTheMarksTheNativeEndsWith) {
  struct Case {
    const char16_t *native, *found, *expected;
    bool hotkeys = true;
  } cases[] = {
      // the examples that have always held
      {u"&Open...", u"Öffnen", u"&Öffnen..."},
      {u"Datei (&F)", u"Fichier (F)", u"Fichier (&F)"},
      {u"  Name:", u"Nom", u"  Nom:"},
      {u"Name: ", u"Nom", u"Nom: "},
      {u"More..", u"Plus", u"Plus.."},
      {u"&Open...", u"", u""},
      // a colon or dots inside the native are its text, not a mark
      {u"failed to read: %s", u"Lesen von %s fehlgeschlagen", u"Lesen von %s fehlgeschlagen"},
      {u"Ratio: 1:2", u"Verhältnis 1 zu 2", u"Verhältnis 1 zu 2"},
      {u"Loading... please wait", u"Laden, bitte warten", u"Laden, bitte warten"},
      // a mark the found text has in another form is not doubled
      {u"Size %d...", u"Größe %d …", u"Größe %d …"},
      {u"Wait...", u"Warten.", u"Warten."},
      {u"More..", u"Mehr…", u"Mehr…"},
      {u"Name:", u"名前：", u"名前："},
      {u"Name:", u"Nom :", u"Nom :"},
      // the native's own form of the ellipsis, before its colon
      {u"Saving…", u"Speichern", u"Speichern…"},
      {u"Wait...:", u"Warten", u"Warten...:"},
      {u"Name: ", u"Nom ", u"Nom: "},
      // "& " and "&&" are no hotkeys
      {u"Body & Clothing", u"Körper und Bekleidung", u"Körper und Bekleidung"},
      {u"Fish && Chips", u"Fisch und Pommes", u"Fisch und Pommes"},
      {u"Fish && &Chips", u"Fisch und Pommes", u"&Fisch und Pommes"},
      {u"R&ock", u"Fels & Stein", u"Fels & Stein"},
      // a platform without hotkeys gets none
      {u"&Open...", u"Öffnen", u"Öffnen...", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.native) + " / " + WideToUtf8(c.found));
    EXPECT_EQ(WideToUtf8(RestoreTextMarks(c.native, c.found, c.hotkeys)), WideToUtf8(c.expected));
  }
}

TEST(HotkeyTransferTest, StripLeavesAnAmpersandBeforeWhiteSpace) {
  struct Case {
    const char16_t *text, *expected;
  } cases[] = {
      {u" &Save as... ", u"Save as"}, {u"Body & Clothing", u"Body & Clothing"}, {u"A && B", u"A && B"},
      {u"Ratio: 1:2", u"Ratio: 1:2"}, {u"Wait..", u"Wait"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    EXPECT_EQ(WideToUtf8(StripTextMarks(c.text)), WideToUtf8(c.expected));
  }
}

TEST(HotkeyTransferTest, AHotkeyMarkerStandsBeforeALetter) {
  EXPECT_TRUE(HasHotkeyMarker(u"&File"));
  EXPECT_TRUE(HasHotkeyMarker(u"Save (&S)"));
  EXPECT_TRUE(HasHotkeyMarker(u"A && &B"));
  EXPECT_FALSE(HasHotkeyMarker(u"Body & Clothing"));
  EXPECT_FALSE(HasHotkeyMarker(u"A && B"));
  EXPECT_FALSE(HasHotkeyMarker(u"Tail&"));
}

}  // namespace
}  // namespace gs
