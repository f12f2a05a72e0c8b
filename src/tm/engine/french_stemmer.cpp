/*
 * Reduces a French word to its stem by marking, measuring and then cutting it in place. Prelude
 * writes vowels that act as consonants in capitals, FindRegions fixes RV, R1 and R2,
 * RemoveSuffixes and ResidualStep cut endings, and Postlude turns the capitals back. They depend
 * on that order: the suffix lists spell marked letters in capitals, and the region limits are
 * positions that are not worked out again as the word shrinks.
 */
#include "tm/engine/french_stemmer.h"

#include <initializer_list>

namespace gs {

namespace {
using Endings = std::initializer_list<std::u16string_view>;
}

TTmFrenchStemmer::TTmFrenchStemmer() {
  Language = "fr";
  Init();
}

void TTmFrenchStemmer::Init() {
  SetAlphabet(u"abcdefghijklmnopqrstuvwxyz\u00E0\u00E2\u00E7\u00E8\u00E9\u00EA\u00EB\u00EE\u00EF\u00F4\u00F9\u00FB");
}

// The capitals I, U and Y are not listed, so letters marked by Prelude count as consonants until
// Postlude.
bool TTmFrenchStemmer::IsVowelChar(WideChar c) {
  switch (c) {
    case u'a': case u'e': case u'i': case u'o': case u'u': case u'y':
    case u'\u00E2': case u'\u00E0': case u'\u00EB': case u'\u00E9': case u'\u00EA': case u'\u00E8':
    case u'\u00EF': case u'\u00EE': case u'\u00F4': case u'\u00FB': case u'\u00F9':
      return true;
    default:
      return false;
  }
}

bool TTmFrenchStemmer::IsNonVowel(int position) const { return !IsVowelChar(Char(position)); }

bool TTmFrenchStemmer::Ends(std::u16string_view s) const {
  const int n = static_cast<int>(s.size());
  return n <= Length && std::u16string_view(Word).substr(static_cast<std::size_t>(Length - n), s.size()) == s;
}

void TTmFrenchStemmer::ReplaceEnding(std::u16string_view oldEnding, std::u16string_view newEnding) {
  // Goes by the length of the old ending alone, so the caller must have matched it. Resizing also
  // drops letters left over where Length was merely lowered.
  Length -= static_cast<int>(oldEnding.size());
  Word.resize(static_cast<std::size_t>(Length));
  Word.append(newEnding);
  Length += static_cast<int>(newEnding.size());
}

void TTmFrenchStemmer::Prelude() {
  auto vowelAt = [this](int i) { return IsVowelChar(Char(i)); };
  const int n = Length;
  if (Char(1) == u'y' && n >= 2 && vowelAt(2)) SetChar(1, u'Y');
  // u and i are marked between two vowels, y next to one, and u also after q: "jouer" becomes
  // "joUer". A mark counts at once, as vowelAt no longer sees a vowel there. A y at either end of
  // the word has one neighbour and is handled outside the loop.
  for (int i = 2; i <= n - 1; ++i) {
    const WideChar c = Char(i);
    if (c == u'u') {
      if (vowelAt(i - 1) && vowelAt(i + 1))
        SetChar(i, u'U');
      else if (Char(i - 1) == u'q')
        SetChar(i, u'U');
    } else if (c == u'i') {
      if (vowelAt(i - 1) && vowelAt(i + 1)) SetChar(i, u'I');
    } else if (c == u'y') {
      if (vowelAt(i - 1) || vowelAt(i + 1)) SetChar(i, u'Y');
    }
  }
  if (n >= 2 && Char(n) == u'y' && vowelAt(n - 1)) SetChar(n, u'Y');
}

void TTmFrenchStemmer::FindR1() {
  // The limit is the first consonant after a vowel, and the region begins behind it. For
  // "fameusement" R1 is 3 ("fam") and R2, searched from there on, is 6 ("fameus"). Without such a
  // consonant the limit stays at Length and the region is empty.
  R1 = Length;
  for (int i = 2; i <= Length; ++i)
    if (IsNonVowel(i) && !IsNonVowel(i - 1)) {
      R1 = i;
      break;
    }
}

void TTmFrenchStemmer::FindR2() {
  R2 = Length;
  for (int i = R1 + 1; i <= Length; ++i)
    if (IsNonVowel(i) && !IsNonVowel(i - 1)) {
      R2 = i;
      break;
    }
}

void TTmFrenchStemmer::FindRegions() {
  RV = Length;
  if (Length >= 3) {
    // Two opening vowels put the limit at 3, so "aimer" leaves "er"; otherwise it is the first
    // vowel from the second letter on: "parler" leaves "rler".
    if (!IsNonVowel(1) && !IsNonVowel(2)) {
      RV = 3;
    } else {
      for (int i = 2; i <= Length - 1; ++i)
        if (!IsNonVowel(i)) {
          RV = i;
          break;
        }
    }
  }
  FindR1();
  FindR2();
}

// Returns true when an ending was dealt with. special tells RemoveSuffixes that the verb endings
// are still to be tried, as after an adverb in "ment".
bool TTmFrenchStemmer::Step1(bool& special) {
  special = false;
  for (auto s : Endings{u"ance", u"iqUe", u"isme", u"able", u"iste", u"eux", u"ances", u"iqUes", u"ismes",
                        u"ables", u"istes"})
    if (Ends(s) && InR2(s)) {
      Delete(s);
      return true;
    }
  for (auto s : Endings{u"atrice", u"ateur", u"ation", u"atrices", u"ateurs", u"ations"})
    if (Ends(s) && InR2(s)) {
      Delete(s);
      // "fabrication" has R2 at 6, so "ation" goes, but the "ic" left in "fabric" starts too early
      // to be deleted and becomes "iqU", with the marked U.
      if (Ends(u"ic")) {
        if (InR2(u"ic"))
          Delete(u"ic");
        else
          ReplaceEnding(u"ic", u"iqU");
      }
      return true;
    }
  for (auto s : Endings{u"logie", u"logies"})
    if (Ends(s) && InR2(s)) {
      ReplaceEnding(s, u"log");
      return true;
    }
  for (auto s : Endings{u"usion", u"ution", u"usions", u"utions"})
    if (Ends(s) && InR2(s)) {
      ReplaceEnding(s, u"u");
      return true;
    }
  for (auto s : Endings{u"ence", u"ences"})
    if (Ends(s) && InR2(s)) {
      ReplaceEnding(s, u"ent");
      return true;
    }

  // The "ment" family: the first ending that ends the word decides.
  for (auto s : Endings{u"issement", u"issements"})
    if (Ends(s)) {
      const int p = Length - static_cast<int>(s.size());
      if (InR1(s) && p >= 1 && IsNonVowel(p)) {
        Delete(s);
        return true;
      }
      // Returning here keeps "issement" from being taken for the shorter "ement" or "ment" further
      // down.
      return false;
    }
  for (auto s : Endings{u"ement", u"ements"})
    if (Ends(s)) {
      if (!InRV(s)) return false;
      Delete(s);
      if (Ends(u"iv")) {
        if (InR2(u"iv")) {
          Delete(u"iv");
          if (Ends(u"at") && InR2(u"at")) Delete(u"at");
        }
      } else if (Ends(u"eus")) {
        if (InR2(u"eus"))
          Delete(u"eus");
        else if (InR1(u"eus"))
          ReplaceEnding(u"eus", u"eux");
      } else if (Ends(u"abl") || Ends(u"iqU")) {
        if (InR2(u"abl")) Delete(u"abl");
      } else if (Ends(u"i\u00E8r") || Ends(u"I\u00E8r")) {
        if (InRV(u"i\u00E8r")) ReplaceEnding(u"i\u00E8r", u"i");
      }
      return true;
    }
  // Tested before plain "ment", which would match too. "constamment" becomes "constant", and as
  // special is set, the verb step then takes "ant" away as well.
  if (Ends(u"amment")) {
    special = true;
    if (InRV(u"amment")) ReplaceEnding(u"amment", u"ant");
    return true;
  }
  if (Ends(u"emment")) {
    special = true;
    if (InRV(u"emment")) ReplaceEnding(u"emment", u"ent");
    return true;
  }
  for (auto s : Endings{u"ment", u"ments"})
    if (Ends(s)) {
      special = true;
      const int p = Length - static_cast<int>(s.size());
      // The letter before the ending must be a vowel inside RV: in "vraiment" the i at 4 lies
      // behind RV = 3.
      if (p >= 1 && !IsNonVowel(p) && p - 1 >= RV) Delete(s);
      return true;
    }

  for (auto s : Endings{u"it\u00E9", u"it\u00E9s"})
    if (Ends(s) && InR2(s)) {
      Delete(s);
      if (Ends(u"abil")) {
        if (InR2(u"abil"))
          Delete(u"abil");
        else
          ReplaceEnding(u"abil", u"abl");
      } else if (Ends(u"ic")) {
        if (InR2(u"ic"))
          Delete(u"ic");
        else
          ReplaceEnding(u"ic", u"iqU");
      } else if (Ends(u"iv") && InR2(u"iv")) {
        Delete(u"iv");
      }
      return true;
    }
  for (auto s : Endings{u"if", u"ive", u"ifs", u"ives"})
    if (Ends(s) && InR2(s)) {
      Delete(s);
      if (Ends(u"at") && InR2(u"at")) {
        Delete(u"at");
        if (Ends(u"ic")) {
          if (InR2(u"ic"))
            Delete(u"ic");
          else
            ReplaceEnding(u"ic", u"iqU");
        }
      }
      return true;
    }
  // Comes before "aux", which would make "eal" out of "eaux"; "chevaux" becomes "cheval" below.
  if (Ends(u"eaux")) {
    ReplaceEnding(u"eaux", u"eau");
    return true;
  }
  if (Ends(u"aux") && InR1(u"aux")) {
    ReplaceEnding(u"aux", u"al");
    return true;
  }
  for (auto s : Endings{u"euse", u"euses"})
    if (Ends(s)) {
      if (InR2(s)) {
        Delete(s);
        return true;
      }
      if (InR1(s)) {
        ReplaceEnding(s, u"eux");
        return true;
      }
      return false;
    }
  return false;
}

bool TTmFrenchStemmer::Step2a() {
  for (auto s : Endings{u"issantes", u"issaIent", u"iraIent", u"\u00EEmes", u"\u00EEtes", u"ies", u"ira", u"irai",
                        u"irais", u"irait", u"iras", u"irent", u"irez", u"iriez", u"irions", u"irons", u"iront",
                        u"issais", u"issait", u"issant", u"issante", u"issants", u"isse", u"issent", u"isses",
                        u"issez", u"issiez", u"issions", u"issons", u"it", u"\u00EEt", u"ie", u"ir", u"is", u"i"}) {
    if (!Ends(s)) continue;
    // Beyond the ending itself, a consonant before it has to lie in RV. In "finissait" the n at 3
    // lies behind RV = 2, leaving "fin". If the test fails, later endings still get their turn.
    const int p = Length - static_cast<int>(s.size());
    if (p >= 1 && IsNonVowel(p) && p - 1 >= RV) {
      Delete(s);
      return true;
    }
  }
  return false;
}

bool TTmFrenchStemmer::Step2b() {
  for (auto s : Endings{u"erait", u"eras", u"erez", u"eriez", u"erions", u"erons", u"eront", u"eraIent", u"erais",
                        u"\u00E8rent", u"era", u"erai", u"iez", u"er", u"\u00E9e", u"\u00E9es", u"\u00E9s", u"ez",
                        u"\u00E9"})
    if (Ends(s) && InRV(s)) {
      Delete(s);
      return true;
    }
  if (Ends(u"ions") && InRV(u"ions") && InR2(u"ions")) {
    Delete(u"ions");
    return true;
  }
  for (auto s : Endings{u"assiez", u"assions", u"assent", u"asses", u"aIent", u"ante", u"antes", u"ants",
                        u"\u00E2mes", u"\u00E2tes", u"asse", u"ai", u"ais", u"ait", u"ant", u"as", u"\u00E2t", u"a"})
    if (Ends(s) && InRV(s)) {
      Delete(s);
      // With "ait" gone, "mangeait" is "mange"; the e goes too, leaving "mang".
      if (Ends(u"e") && InRV(u"e")) Delete(u"e");
      return true;
    }
  return false;
}

void TTmFrenchStemmer::Step3() {
  if (Length < 1) return;
  // Brings spellings together: "commença" arrives as "commenç" and ends as "commenc", the stem
  // Step4 gives "commence".
  if (Char(Length) == u'Y')
    SetChar(Length, u'i');
  else if (Char(Length) == u'\u00E7')
    SetChar(Length, u'c');
}

void TTmFrenchStemmer::Step4() {
  if (Length >= 1 && Char(Length) == u's') {
    bool keep = false;
    if (Length >= 2) {
      switch (Char(Length - 1)) {
        case u'a': case u'i': case u'o': case u'u': case u'\u00E8': case u's': keep = true; break;
        default: break;
      }
    }
    if (!keep) --Length;
  }
  if (Ends(u"ion") && InR2(u"ion") && InRV(u"ion")) {
    const int p = Length - 3;
    if (p >= 1 && (Char(p) == u's' || Char(p) == u't') && p - 1 >= RV) Delete(u"ion");
    return;
  }
  for (auto s : Endings{u"ier", u"Ier", u"i\u00E8re", u"I\u00E8re"})
    if (Ends(s) && InRV(s)) {
      ReplaceEnding(s, u"i");
      return;
    }
  if (Ends(u"e") && InRV(u"e")) {
    Delete(u"e");
  } else if (Ends(u"gu\u00EB") && InRV(u"\u00EB")) {
    Delete(u"\u00EB");
  }
}

void TTmFrenchStemmer::RemoveSuffixes() {
  bool special = false;
  bool done = Step1(special);
  // After a special ending the result of Step1 is discarded: Step3 then runs only if a verb ending
  // goes, else Step4 does.
  if (!done || special) done = Step2a();
  if (!done) done = Step2b();
  if (done)
    Step3();
  else
    Step4();
}

void TTmFrenchStemmer::ResidualStep() {
  for (auto s : Endings{u"enn", u"onn", u"ett", u"ell", u"eill"})
    if (Ends(s)) {
      --Length;
      break;
    }
  int i = Length;
  int passed = 0;
  while (i >= 1 && IsNonVowel(i)) {
    --i;
    ++passed;
  }
  // At least one consonant must follow the accented vowel: "mèr" becomes "mer", while a final é
  // stays.
  if (passed >= 1 && i >= 1 && (Char(i) == u'\u00E9' || Char(i) == u'\u00E8')) SetChar(i, u'e');
}

void TTmFrenchStemmer::Postlude() {
  // Has to come last, since a lower-case u, i or y would count as a vowel again in the steps
  // before.
  for (int i = 1; i <= Length; ++i) {
    switch (Char(i)) {
      case u'I': SetChar(i, u'i'); break;
      case u'U': SetChar(i, u'u'); break;
      case u'Y': SetChar(i, u'y'); break;
      default: break;
    }
  }
}

}  // namespace gs
