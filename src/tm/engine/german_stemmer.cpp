/*
 * Strips German endings from the word held in Word, where Length marks how much of it still counts
 * and positions run from 1. Prelude has to come first, since it marks the u and y that act as
 * consonants. The regions are then found on that text, the three steps shorten it in order, and
 * Postlude undoes the marks and drops the umlauts. A deletion only lowers Length, so the ending
 * tests measure from Length and not from the end of Word.
 */
#include "tm/engine/german_stemmer.h"

#include <initializer_list>

namespace gs {

namespace {
using GermanEndings = std::initializer_list<std::u16string_view>;

bool IsOneOf(WideChar c, std::u16string_view set) { return c != 0 && set.find(c) != std::u16string_view::npos; }
}  // namespace

TTmGermanStemmer::TTmGermanStemmer() {
  Language = "de";
  Init();
}

void TTmGermanStemmer::Init() { SetAlphabet(u"abcdefghijklmnopqrstuvwxyz\u00DF\u00E4\u00F6\u00FC"); }

bool TTmGermanStemmer::IsVowelChar(WideChar c) {
  switch (c) {
    case u'a': case u'e': case u'i': case u'o': case u'u': case u'y':
    case u'\u00E4': case u'\u00F6': case u'\u00FC':
      return true;
    default:
      return false;
  }
}

bool TTmGermanStemmer::IsNonVowel(int position) const { return !IsVowelChar(Char(position)); }

bool TTmGermanStemmer::Ends(std::u16string_view s) const {
  const int n = static_cast<int>(s.size());
  return n <= Length && std::u16string_view(Word).substr(static_cast<std::size_t>(Length - n), s.size()) == s;
}

WideChar TTmGermanStemmer::Before(std::size_t n) const {
  const int p = Length - static_cast<int>(n);
  return p >= 1 ? Char(p) : WideChar(0);
}

void TTmGermanStemmer::Prelude() {
  for (int i = 1; i <= Length; ++i) {
    const WideChar c = Char(i);
    // The second s goes in at zero-based index i, right after one-based position i, and the extra
    // ++i steps over it. Length has to grow with Word, or the last letter would be lost.
    if (c == u'\u00DF') {
      SetChar(i, u's');
      Word.insert(static_cast<std::size_t>(i), 1, u's');
      ++Length;
      ++i;
    } else if ((c == u'u' || c == u'y') && i > 1 && i < Length && IsVowelChar(Char(i - 1)) &&
               IsVowelChar(Char(i + 1))) {
      // Capitals are not in IsVowelChar, so the u of "bauen" becomes U and counts as a consonant
      // from here on.
      SetChar(i, c == u'u' ? u'U' : u'Y');
    }
  }
}

void TTmGermanStemmer::FindRegions() {
  FindR1();
  if (R1 < 3) R1 = 3;
  FindR2();
}

void TTmGermanStemmer::Step1() {
  for (auto s : GermanEndings{u"e", u"em", u"en", u"ern", u"er", u"es"})
    if (Ends(s) && InR1(s)) {
      Delete(s);
      return;
    }
  if (Ends(u"s") && InR1(u"s") && IsOneOf(Before(1), u"bdfghklmnrt")) Delete(u"s");
}

void TTmGermanStemmer::Step2() {
  for (auto s : GermanEndings{u"en", u"er", u"est"})
    if (Ends(s) && InR1(s)) {
      Delete(s);
      return;
    }
  // Length > 5 leaves at least three letters before the one that Before(2) tests: 6 - 2 - 1 = 3.
  if (Ends(u"st") && InR1(u"st") && IsOneOf(Before(2), u"bdfghklmnt") && Length > 5) Delete(u"st");
}

void TTmGermanStemmer::Step3() {
  for (auto s : GermanEndings{u"end", u"ung", u"ig", u"ik", u"isch", u"lich", u"heit", u"keit"}) {
    if (!(Ends(s) && InR2(s))) continue;
    if (s == u"end" || s == u"ung") {
      Delete(s);
      if (Ends(u"ig") && InR2(u"ig") && Before(2) != u'e') Delete(u"ig");
    } else if (s == u"ig" || s == u"ik" || s == u"isch") {
      if (Before(s.size()) != u'e') Delete(s);
    } else if (s == u"lich" || s == u"heit") {
      Delete(s);
      if (Ends(u"er")) {
        if (InR1(u"er")) Delete(u"er");
      } else if (Ends(u"en") && InR1(u"en")) {
        Delete(u"en");
      }
    } else {  // keit
      Delete(s);
      if (Ends(u"lich")) {
        if (InR2(u"lich")) Delete(u"lich");
      } else if (Ends(u"ig") && InR2(u"ig")) {
        Delete(u"ig");
      }
    }
    // The first ending that fits ends the step, even when a preceding e kept it from being
    // deleted.
    return;
  }
}

void TTmGermanStemmer::RemoveSuffixes() {
  Step1();
  Step2();
  Step3();
}

void TTmGermanStemmer::Postlude() {
  for (int i = 1; i <= Length; ++i) {
    switch (Char(i)) {
      case u'U': SetChar(i, u'u'); break;
      case u'Y': SetChar(i, u'y'); break;
      case u'\u00E4': SetChar(i, u'a'); break;
      case u'\u00F6': SetChar(i, u'o'); break;
      case u'\u00FC': SetChar(i, u'u'); break;
      default: break;
    }
  }
}

}  // namespace gs
