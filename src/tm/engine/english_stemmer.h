// The English stemmer: Porter's algorithm over words of the letters a to z,
// with the extra step-2 rule "logi" -> "log"; two-letter words are stemmed.
#pragma once

#include "tm/engine/stemmers.h"

namespace gs {

class TTmEnglishStemmer : public TTmStemmer {
 public:
  TTmEnglishStemmer();

 protected:
  // A 'y' is a consonant in first position and after a vowel.
  bool IsNonVowel(int position) const override;
  void Init() override;
  WideString GetResult() const override { return Word.substr(0, static_cast<std::size_t>(Length)); }
  void DoStem() override;

 private:
  bool Ends(std::u16string_view s) { return EndsWith(s, true); }
  bool Cons(int i) const { return IsNonVowel(i); }
  int Measure() const;
  bool VowelInStem() const;
  bool DoubleC(int i) const;
  bool Cvc(int i) const;
  void SetTo(std::u16string_view s);
  void Replace(std::u16string_view s) {
    if (Measure() > 0) SetTo(s);
  }
  void Step1ab();
  void Step1c();
  void Step2();
  void Step3();
  void Step4();
  void Step5();
};

}  // namespace gs
