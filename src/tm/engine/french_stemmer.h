// The French stemmer: the Snowball French algorithm with its RV, R1 and R2
// regions, in the form this system fixes (endings tried in listed order,
// "iez" and "ions" of step 2b before the "assiez" list, RV by the plain rule
// for every word, no mark on a final "u" after "q").
#pragma once

#include "tm/engine/stemmers.h"

namespace gs {

class TTmFrenchStemmer : public TTmRegionsStemmer {
 public:
  TTmFrenchStemmer();

 protected:
  bool IsNonVowel(int position) const override;
  void Init() override;
  WideString GetResult() const override { return Word.substr(0, static_cast<std::size_t>(Length)); }
  void FindR1() override;
  void FindR2() override;
  void FindRegions() override;
  void Prelude() override;
  void RemoveSuffixes() override;
  void Postlude() override;
  // Steps 5 and 6 (undoubling and the unaccenting of a last é or è).
  void ResidualStep() override;

 private:
  static bool IsVowelChar(WideChar c);
  bool Ends(std::u16string_view s) const;
  bool InRV(std::u16string_view s) const { return InRegion(RV, static_cast<int>(s.size())); }
  bool InR1(std::u16string_view s) const { return InRegion(R1, static_cast<int>(s.size())); }
  bool InR2(std::u16string_view s) const { return InRegion(R2, static_cast<int>(s.size())); }
  void Delete(std::u16string_view s) { Length -= static_cast<int>(s.size()); }
  void ReplaceEnding(std::u16string_view oldEnding, std::u16string_view newEnding);

  // Step 1: true on success; Special tells a "ment" family ending was met.
  bool Step1(bool& special);
  bool Step2a();
  bool Step2b();
  void Step3();
  void Step4();

  int RV = 0;
};

}  // namespace gs
