/*
 * Strips English suffixes from one word in six fixed steps, working in place on Word. Length marks
 * the current end and StemEnd the end of what precedes the ending last matched; both count from 1.
 * Steps may lower Length without cutting Word, so GetResult takes just the first Length letters.
 * An ending is tested with Ends first, because Measure, VowelInStem and SetTo then work from
 * StemEnd.
 */
#include "tm/engine/english_stemmer.h"

namespace gs {

TTmEnglishStemmer::TTmEnglishStemmer() {
  Language = "en";
  Init();
}

void TTmEnglishStemmer::Init() { SetAlphabet(u"abcdefghijklmnopqrstuvwxyz"); }

bool TTmEnglishStemmer::IsNonVowel(int i) const {
  switch (Char(i)) {
    case u'a': case u'e': case u'i': case u'o': case u'u': return false;
    case u'y': return i == 1 ? true : !IsNonVowel(i - 1);
    default: return true;
  }
}

// Vowel-consonant sequences in letters 1 to StemEnd.
int TTmEnglishStemmer::Measure() const {
  // Skips leading consonants, then adds one whenever a vowel run is followed by a consonant:
  // "tree" gives 0, "relat" gives 2 (e-l, a-t).
  const int j = StemEnd;
  int n = 0;
  int i = 1;
  for (;;) {
    if (i > j) return n;
    if (!Cons(i)) break;
    ++i;
  }
  ++i;
  for (;;) {
    for (;;) {
      if (i > j) return n;
      if (Cons(i)) break;
      ++i;
    }
    ++i;
    ++n;
    for (;;) {
      if (i > j) return n;
      if (!Cons(i)) break;
      ++i;
    }
    ++i;
  }
}

bool TTmEnglishStemmer::VowelInStem() const {
  for (int i = 1; i <= StemEnd; ++i)
    if (!Cons(i)) return true;
  return false;
}

bool TTmEnglishStemmer::DoubleC(int i) const {
  if (i < 2) return false;
  if (Char(i) != Char(i - 1)) return false;
  return Cons(i);
}

// True for consonant, vowel, consonant ending at i, as in "hop", unless the last is w, x or y, as
// in "box". Such short stems take or keep a final e.
bool TTmEnglishStemmer::Cvc(int i) const {
  if (i < 3 || !Cons(i) || Cons(i - 1) || !Cons(i - 2)) return false;
  const WideChar ch = Char(i);
  return !(ch == u'w' || ch == u'x' || ch == u'y');
}

void TTmEnglishStemmer::SetTo(std::u16string_view s) {
  // Word can still hold letters beyond Length, so it is cut at StemEnd before appending. Unlike
  // Replace, this asks nothing of the stem.
  Word.resize(static_cast<std::size_t>(StemEnd));
  Word.append(s);
  Length = StemEnd + static_cast<int>(s.size());
}

void TTmEnglishStemmer::DoStem() {
  if (Length < 2) return;
  Step1ab();
  Step1c();
  Step2();
  Step3();
  Step4();
  Step5();
}

void TTmEnglishStemmer::Step1ab() {
  if (Char(Length) == u's') {
    if (Ends(u"sses"))
      Length -= 2;
    else if (Ends(u"ies"))
      SetTo(u"i");
    else if (Length >= 2 && Char(Length - 1) != u's')
      --Length;
  }
  if (Length < 1) return;
  // "agreed" loses one letter, while "feed" stays, its stem "f" measuring 0. As "eed" matched, the
  // "ed" test is not tried for it.
  if (Ends(u"eed")) {
    if (Measure() > 0) --Length;
  } else if ((Ends(u"ed") || Ends(u"ing")) && VowelInStem()) {
    Length = StemEnd;
    if (Ends(u"at"))
      SetTo(u"ate");
    else if (Ends(u"bl"))
      SetTo(u"ble");
    else if (Ends(u"iz"))
      SetTo(u"ize");
    else if (DoubleC(Length)) {
      // Undoubles "hopp" to "hop" but leaves "fall". A short stem such as "fil" from "filing" gets
      // its e back below.
      const WideChar ch = Char(Length);
      if (ch != u'l' && ch != u's' && ch != u'z') --Length;
    } else if (Measure() == 1 && Cvc(Length))
      SetTo(u"e");
  }
}

void TTmEnglishStemmer::Step1c() {
  // "happy" becomes "happi", and "sky" stays. Step2 relies on this, its endings such as "enci"
  // being spelt with i.
  if (Ends(u"y") && VowelInStem()) SetChar(Length, u'i');
}

void TTmEnglishStemmer::Step2() {
  if (Length < 2) return;
  // The last letter but one picks the candidates, longer endings before those they contain. The
  // first match settles it even if Replace declines: "rational" stays whole, because "ational"
  // leaves "r", and "tional" is not tried.
  switch (Char(Length - 1)) {
    case u'a':
      if (Ends(u"ational")) { Replace(u"ate"); break; }
      if (Ends(u"tional")) { Replace(u"tion"); break; }
      break;
    case u'c':
      if (Ends(u"enci")) { Replace(u"ence"); break; }
      if (Ends(u"anci")) { Replace(u"ance"); break; }
      break;
    case u'e':
      if (Ends(u"izer")) { Replace(u"ize"); break; }
      break;
    case u'l':
      if (Ends(u"abli")) { Replace(u"able"); break; }
      if (Ends(u"alli")) { Replace(u"al"); break; }
      if (Ends(u"entli")) { Replace(u"ent"); break; }
      if (Ends(u"eli")) { Replace(u"e"); break; }
      if (Ends(u"ousli")) { Replace(u"ous"); break; }
      break;
    case u'o':
      if (Ends(u"ization")) { Replace(u"ize"); break; }
      if (Ends(u"ation")) { Replace(u"ate"); break; }
      if (Ends(u"ator")) { Replace(u"ate"); break; }
      break;
    case u's':
      if (Ends(u"alism")) { Replace(u"al"); break; }
      if (Ends(u"iveness")) { Replace(u"ive"); break; }
      if (Ends(u"fulness")) { Replace(u"ful"); break; }
      if (Ends(u"ousness")) { Replace(u"ous"); break; }
      break;
    case u't':
      if (Ends(u"aliti")) { Replace(u"al"); break; }
      if (Ends(u"iviti")) { Replace(u"ive"); break; }
      if (Ends(u"biliti")) { Replace(u"ble"); break; }
      break;
    case u'g':
      if (Ends(u"logi")) { Replace(u"log"); break; }
      break;
    default:
      break;
  }
}

void TTmEnglishStemmer::Step3() {
  if (Length < 1) return;
  switch (Char(Length)) {
    case u'e':
      if (Ends(u"icate")) { Replace(u"ic"); break; }
      if (Ends(u"ative")) { Replace(u""); break; }
      if (Ends(u"alize")) { Replace(u"al"); break; }
      break;
    case u'i':
      if (Ends(u"iciti")) { Replace(u"ic"); break; }
      break;
    case u'l':
      if (Ends(u"ical")) { Replace(u"ic"); break; }
      if (Ends(u"ful")) { Replace(u""); break; }
      break;
    case u's':
      if (Ends(u"ness")) { Replace(u""); break; }
      break;
    default:
      break;
  }
}

void TTmEnglishStemmer::Step4() {
  if (Length < 2) return;
  // A break means an ending was found and goes on to the measure test; a return leaves the word
  // alone. "replacement" becomes "replac", but "element" stays, since "el" measures 1.
  switch (Char(Length - 1)) {
    case u'a':
      if (Ends(u"al")) break;
      return;
    case u'c':
      if (Ends(u"ance")) break;
      if (Ends(u"ence")) break;
      return;
    case u'e':
      if (Ends(u"er")) break;
      return;
    case u'i':
      if (Ends(u"ic")) break;
      return;
    case u'l':
      if (Ends(u"able")) break;
      if (Ends(u"ible")) break;
      return;
    case u'n':
      if (Ends(u"ant")) break;
      if (Ends(u"ement")) break;
      if (Ends(u"ment")) break;
      if (Ends(u"ent")) break;
      return;
    case u'o':
      if (Ends(u"ion") && StemEnd >= 1 && (Char(StemEnd) == u's' || Char(StemEnd) == u't')) break;
      if (Ends(u"ou")) break;
      return;
    case u's':
      if (Ends(u"ism")) break;
      return;
    case u't':
      if (Ends(u"ate")) break;
      if (Ends(u"iti")) break;
      return;
    case u'u':
      if (Ends(u"ous")) break;
      return;
    case u'v':
      if (Ends(u"ive")) break;
      return;
    case u'z':
      if (Ends(u"ize")) break;
      return;
    default:
      return;
  }
  if (Measure() > 1) Length = StemEnd;
}

void TTmEnglishStemmer::Step5() {
  if (Length < 1) return;
  // Measure reads up to StemEnd, which may still belong to an earlier ending. With the whole word
  // counted, "rate" keeps its e because "rat" passes Cvc, "cease" loses it, and "controll" drops
  // an l.
  StemEnd = Length;
  if (Char(Length) == u'e') {
    const int a = Measure();
    if (a > 1 || (a == 1 && !Cvc(Length - 1))) --Length;
  }
  if (Length >= 1 && Char(Length) == u'l' && DoubleC(Length) && Measure() > 1) --Length;
}

}  // namespace gs
