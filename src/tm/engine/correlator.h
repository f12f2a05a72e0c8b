// Similarity of two texts, from 0 to 1, with which the fuzzy lookup scores
// each candidate. An outside similarity component can be handed in; without
// one the memory's own correlator answers.
#pragma once

#include <memory>

#include "platform/text_types.h"

namespace gs {

class ITmCorrelator {
 public:
  virtual ~ITmCorrelator() = default;
  virtual double Correlate(const WideString& text1, const WideString& text2) = 0;
  // The similarity when it reaches Minimum, otherwise some value below
  // Minimum: a caller that drops weaker pairs anyway lets the correlator
  // give up on them early. Exact for every pair it keeps.
  virtual double CorrelateAtLeast(const WideString& text1, const WideString& text2, double minimum) {
    (void)minimum;
    return Correlate(text1, text2);
  }
};
using TTmCorrelatorRef = std::shared_ptr<ITmCorrelator>;

// The system's own measure: 1 for texts equal ignoring case, 0.99 for texts
// equal once their hotkey markers are gone, otherwise 1 - Distance / the
// longer length. Case is compared per UTF-16 unit.
class TTmIntCorrelator : public ITmCorrelator {
 public:
  double Correlate(const WideString& text1, const WideString& text2) override;
  double CorrelateAtLeast(const WideString& text1, const WideString& text2, double minimum) override;

  // The cheapest greedy edit count of B against A over every alignment of
  // B's start (positions len A down to -(len B - 1), 0 left out). With a
  // Limit, a distance above it comes back as some value above it.
  static int Distance(std::u16string_view a, std::u16string_view b, int limit = -1);
  // Greedy left-to-right edit count of Y against X with one character of
  // look-ahead: what Distance counts per alignment, here for two texts.
  static int CountEdits(std::u16string_view x, std::u16string_view y);
};

// The similarity component this system registers as the outside
// correlator: the share of the longer text that an edit distance leaves
// alike, 1 - Levenshtein distance / the longer length, letter case and
// hotkey markers aside (the edit distance counts a change anywhere, the last
// character included). Texts that differ only in case or markers give 0.99,
// as does any other pair that is not the very same text: only equal texts
// score 1.
class TTmEditDistanceCorrelator : public ITmCorrelator {
 public:
  double Correlate(const WideString& text1, const WideString& text2) override;
  double CorrelateAtLeast(const WideString& text1, const WideString& text2, double minimum) override;

  // The Levenshtein distance of two texts (insertions, deletions and
  // substitutions of UTF-16 units, each 1); with a Limit, a distance above
  // it comes back as Limit + 1.
  static int Distance(std::u16string_view a, std::u16string_view b, int limit = -1);

 private:
  double Score(const WideString& text1, const WideString& text2, double minimum);
};

// The correlator a memory is given: the outside component when one is
// handed in (the front end takes the one registered on the machine, see
// correlator_component.h), else the internal correlator.
class TTmCorrelator : public ITmCorrelator {
 public:
  explicit TTmCorrelator(TTmCorrelatorRef outer = nullptr);
  double Correlate(const WideString& text1, const WideString& text2) override;
  double CorrelateAtLeast(const WideString& text1, const WideString& text2, double minimum) override;
  bool HasOuter() const { return outer_ != nullptr; }

 private:
  TTmCorrelatorRef outer_;
  TTmCorrelatorRef inner_;
};

}  // namespace gs
