// The German stemmer: the Snowball German algorithm in this system's form
// (endings tried in listed order, R1 raised to 3, ß kept as "ss").
#pragma once

#include "tm/engine/stemmers.h"

namespace gs {

class TTmGermanStemmer : public TTmRegionsStemmer {
 public:
  TTmGermanStemmer();

 protected:
  bool IsNonVowel(int position) const override;
  void Init() override;
  WideString GetResult() const override { return Word.substr(0, static_cast<std::size_t>(Length)); }
  void FindRegions() override;
  void Prelude() override;
  void RemoveSuffixes() override;
  void Postlude() override;
  void ResidualStep() override {}

 private:
  static bool IsVowelChar(WideChar c);
  bool Ends(std::u16string_view s) const;
  bool InR1(std::u16string_view s) const { return InRegion(R1, static_cast<int>(s.size())); }
  bool InR2(std::u16string_view s) const { return InRegion(R2, static_cast<int>(s.size())); }
  void Delete(std::u16string_view s) { Length -= static_cast<int>(s.size()); }
  // The letter before the last N letters (0 when there is none).
  WideChar Before(std::size_t n) const;
  void Step1();
  void Step2();
  void Step3();
};

}  // namespace gs
