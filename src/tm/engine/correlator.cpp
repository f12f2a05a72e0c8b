#include "tm/engine/correlator.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/char_utils.h"
#include "tm/engine/tm_common.h"

namespace gs {

namespace {

WideChar UpperUnit(WideChar c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<WideChar>(c - 32) : c;
  return UpCaseChar(c);
}

WideString UpperText(std::u16string_view s) {
  WideString out(s);
  for (auto& c : out) c = UpperUnit(c);
  return out;
}

// The two upper-cased texts a similarity compares, in space kept per thread:
// scoring runs over many candidates, and two allocations per pair would
// cost as much as scoring a near copy.
struct TUpperPair {
  WideString a, b;
};
TUpperPair& UpperPair(std::u16string_view text1, std::u16string_view text2) {
  thread_local TUpperPair pair;
  pair.a.assign(text1);
  for (auto& c : pair.a) c = UpperUnit(c);
  pair.b.assign(text2);
  for (auto& c : pair.b) c = UpperUnit(c);
  return pair;
}

constexpr int kNoChar = -1;  // a hole, or a position past the end: equals nothing

// One greedy pass of X against the working copy Y of Y0, where Y0[p] is
// y0(p) (1-based; kNoChar for a hole) and Y0 has lenY0 positions. Y is never
// built: positions before i equal X, and every position p >= i of Y is
// Y0[p + shift]. Gives up with a count of at least Limit once the count
// reaches Limit.
template <class YAt>
int CountPass(std::u16string_view x, const YAt& y0, int lenY0, int limit) {
  const int lenX = static_cast<int>(x.size());
  int count = 0;
  int i = 1;
  int shift = 0;
  for (;;) {
    const int lenY = lenY0 - shift;
    const int xi = i <= lenX ? static_cast<int>(x[static_cast<std::size_t>(i - 1)]) : kNoChar;
    const int yi = i <= lenY ? y0(i + shift) : kNoChar;
    if (xi != kNoChar && xi == yi) {
      ++i;
      continue;
    }
    if (i > lenX && i > lenY) return count;  // X and Y are equal
    if (i >= lenX || i >= lenY) return count + std::abs(lenX - lenY0);
    if (++count >= limit) return count;
    const int x1 = static_cast<int>(x[static_cast<std::size_t>(i)]);
    const int y1 = y0(i + 1 + shift);
    if (y1 == x1) {
      i += 2;  // Y[i] replaced by X[i]
    } else if (y1 == xi) {
      ++shift;  // Y[i] deleted
    } else if (x1 == yi) {
      --shift;  // X[i] inserted before Y[i]
      i += 2;
    } else {
      ++i;  // Y[i] replaced by X[i]
    }
  }
}

// The matches of A and B by diagonal, for the passes of Distance: bit p of
// diagonal g is set when A[p] = B[p + g] (1-based). Diagonals run from
// -len A to len B (one empty one past each end), Words words each, the last
// always empty, so a word and the one after it can be read anywhere. Beside
// each diagonal's matches, at a fixed distance, lie its events: bit j is set
// where an edit at j would use up a match, A[j + 1] = Y[j + 1] (g at j + 1),
// A[j] = Y[j + 1] (g + 1 at j) or A[j + 1] = Y[j] (g - 1 at j + 1).
class TDiagonalMatches {
 public:
  void Build(std::u16string_view a, std::u16string_view b) {
    lenA_ = static_cast<int>(a.size());
    const int lenB = static_cast<int>(b.size());
    words_ = (lenA_ + 2) / 64 + 2;
    const std::size_t size = (a.size() + b.size() + 1) * static_cast<std::size_t>(words_);
    // Matches, then events: every event word a pass can read is written
    // below, so only the matches need clearing.
    bits_.resize(2 * size);
    std::fill(bits_.begin(), bits_.begin() + static_cast<std::ptrdiff_t>(size), 0);
    events_ = static_cast<std::ptrdiff_t>(size);
    // A's positions chained by the low byte of their character.
    int head[256];
    std::fill(head, head + 256, 0);
    next_.assign(a.size() + 1, 0);
    for (int p = lenA_; p >= 1; --p) {
      const int cls = a[static_cast<std::size_t>(p - 1)] & 0xFF;
      next_[static_cast<std::size_t>(p)] = head[cls];
      head[cls] = p;
    }
    for (int j = 1; j <= lenB; ++j) {
      const char16_t c = b[static_cast<std::size_t>(j - 1)];
      for (int p = head[c & 0xFF]; p; p = next_[static_cast<std::size_t>(p)])
        if (a[static_cast<std::size_t>(p - 1)] == c) Row(j - p)[p >> 6] |= std::uint64_t(1) << (p & 63);
    }
    // A pass only ever stands on a diagonal that holds a match (it starts on
    // one of -(len A - 1) .. len B - 1 and moves only onto a match), so
    // those are the ones that need events. The rows are read as one run of
    // words: the word after a row's last is the next row's first, whose
    // lowest bit (position 0) is never set.
    const std::uint64_t* m = bits_.data();
    std::uint64_t* e = bits_.data() + events_;
    const std::ptrdiff_t w = words_;
    const std::ptrdiff_t from = (1) * w, to = (lenA_ + lenB) * w;
    for (std::ptrdiff_t k = from; k < to; ++k)
      e[k] = ((m[k] >> 1) | (m[k + 1] << 63)) | m[k + w] | ((m[k - w] >> 1) | (m[k - w + 1] << 63));
  }
  std::uint64_t* Row(int g) {
    return bits_.data() + static_cast<std::size_t>(g + lenA_) * static_cast<std::size_t>(words_);
  }
  std::ptrdiff_t Stride() const { return words_; }
  // How far a diagonal's events lie from its matches.
  std::ptrdiff_t Events() const { return events_; }
  static bool Bit(const std::uint64_t* row, int p) { return (row[p >> 6] >> (p & 63)) & 1; }
  // The first position >= p whose bit is clear.
  static int FirstClear(const std::uint64_t* row, int p) {
    int w = p >> 6;
    std::uint64_t v = ~row[w] >> (p & 63);
    if (v) return p + std::countr_zero(v);
    for (++w;; ++w)
      if (~row[w]) return (w << 6) + std::countr_zero(~row[w]);
  }
  // The first position >= p, below Stop, whose bit is set; Stop when none.
  static int FirstSet(const std::uint64_t* row, int p, int stop) {
    int w = p >> 6;
    std::uint64_t z = row[w] & (~std::uint64_t(0) << (p & 63));
    while (!z) {
      if ((++w << 6) >= stop) return stop;
      z = row[w];
    }
    const int j = (w << 6) + std::countr_zero(z);
    return j < stop ? j : stop;
  }

 private:
  int lenA_ = 0;
  int words_ = 0;
  std::ptrdiff_t events_ = 0;
  std::vector<std::uint64_t> bits_;
  std::vector<int> next_;
};

// The passes of Distance for several alignments at once. One pass is a
// chain of dependent steps (a bit scan feeds the next one), so a single pass
// leaves the processor waiting on each step; passes of different alignments
// are independent, and running a few side by side lets their steps overlap.
// Each step below is one round of CountPass for the alignment off
// (T[p] = B[p - off], len A positions), taken on the diagonal matches: the
// free steps of a diagonal and the runs of plain replacements between two
// matches are taken whole. Positions p >= i of Y are T[p + shift], on
// diagonal shift - off of A and B.
struct TPassLane {
  const std::uint64_t* same = nullptr;  // the row of the lane's current diagonal
  int i = 1;
  int shift = 0;
  int count = 0;
  int off = 0;
  bool live = false;
};

constexpr int kLanes = 8;

// One round of a lane's pass: true when the pass has ended, with its count
// in Result (at least Limit when it gave up on reaching Limit).
inline bool PassStep(TPassLane& l, int lenA, std::ptrdiff_t stride, std::ptrdiff_t events, int limit, int& result) {
  // X and Y both hold characters up to `last`; a pass ends at it.
  const int last = lenA - std::max(l.shift, 0);
  const int i = std::min(TDiagonalMatches::FirstClear(l.same, l.i), last);
  if (i >= last) {
    result = l.count;
    return true;
  }
  const int j = TDiagonalMatches::FirstSet(l.same + events, i, last);
  l.count += j - i;
  if (j >= last) {
    result = l.count;
    return true;
  }
  if (l.count + 1 >= limit) {
    result = l.count + 1;
    return true;
  }
  ++l.count;
  // Which edit: data decides, so no branch guesses it.
  const int replaceNext = TDiagonalMatches::Bit(l.same, j + 1);                  // Y[j] replaced, skip the match after
  const int remove = !replaceNext & TDiagonalMatches::Bit(l.same + stride, j);  // Y[j] deleted
  const int insert = !replaceNext & !remove;                                     // X[j] inserted before Y[j]
  l.i = j + 2 * (1 - remove);
  l.shift += remove - insert;
  l.same += stride * (remove - insert);
  return false;
}

TDiagonalMatches& Matches() {
  thread_local TDiagonalMatches matches;
  return matches;
}

// Scratch space of Distance, kept per thread so a call allocates nothing
// once the texts stop growing.
std::vector<int>& Scratch(std::size_t size) {
  thread_local std::vector<int> scratch;
  if (scratch.size() < size) scratch.resize(size);
  return scratch;
}

}  // namespace

int TTmIntCorrelator::CountEdits(std::u16string_view x, std::u16string_view y) {
  const int lenY = static_cast<int>(y.size());
  auto at = [&](int p) { return p >= 1 && p <= lenY ? static_cast<int>(y[static_cast<std::size_t>(p - 1)]) : kNoChar; };
  return CountPass(x, at, lenY, 1 << 30);
}

int TTmIntCorrelator::Distance(std::u16string_view a, std::u16string_view b, int limit) {
  const int lenA = static_cast<int>(a.size());
  const int lenB = static_cast<int>(b.size());
  int best = std::max(lenA, lenB);
  if (lenA == 0) return best;
  const int diff = std::abs(lenA - lenB);
  if (best == diff) return best;
  // Only a distance up to Limit matters: start as if one of Limit + 1 had
  // been found, so every pass gives up as soon as it cannot beat it.
  if (limit >= 0 && limit < best) {
    best = limit + 1;
    if (best <= diff) return diff;
  }

  // Alignment k puts B's first character at position k (k >= 1), or B's
  // character 1 - k at position 1 (k <= -1): T[p] = B[p - off] with
  // off = k - 1 or k, from -(len B - 1) to len A - 1.
  //
  // A pass costs at least len A - 1 - M, where M is the number of
  // characters A and T can pair off (each edit moves the pass on by at most
  // one position unless it uses up such a pair, and so does each free
  // step). M is bounded by the common characters of A and of T's part of B,
  // counted in 256 classes; the least distance is found whatever the order,
  // so the passes run from the most promising alignment on, and stop as
  // soon as the bound of the next one cannot beat the best found.
  const int offLow = -(lenB - 1), offHigh = lenA - 1;
  const int alignments = offHigh - offLow + 1;
  const std::size_t nAl = static_cast<std::size_t>(alignments);
  std::vector<int>& scratch = Scratch(2 * nAl + static_cast<std::size_t>(lenA) + 2);
  int* common = scratch.data();
  int* order = common + nAl;
  int* start = order + nAl;
  {
    int countA[256] = {};
    int countT[256] = {};
    for (char16_t c : a) ++countA[c & 0xFF];
    int shared = 0;
    int lo = 1, hi = 0;  // B's characters lo..hi lie in T
    for (int off = offHigh; off >= offLow; --off) {
      const int newLo = std::max(1, 1 - off), newHi = std::min(lenB, lenA - off);
      while (hi < newHi) {
        const int cls = b[static_cast<std::size_t>(hi)] & 0xFF;
        if (countT[cls]++ < countA[cls]) ++shared;
        ++hi;
      }
      while (lo < newLo) {
        const int cls = b[static_cast<std::size_t>(lo - 1)] & 0xFF;
        if (--countT[cls] < countA[cls]) --shared;
        ++lo;
      }
      common[off - offLow] = shared;
    }
  }
  // Alignments by falling bound (a counting sort on the shared count).
  std::fill(start, start + lenA + 2, 0);
  for (int idx = 0; idx < alignments; ++idx) ++start[lenA - common[idx]];
  for (int c = 0, sum = 0; c < lenA + 2; ++c) {
    const int n = start[c];
    start[c] = sum;
    sum += n;
  }
  for (int idx = 0; idx < alignments; ++idx) order[start[lenA - common[idx]]++] = idx;

  TDiagonalMatches& matches = Matches();
  matches.Build(a, b);
  const std::ptrdiff_t stride = matches.Stride();
  const std::ptrdiff_t events = matches.Events();
  // Lanes take alignments in the order of their bounds; once the next bound
  // cannot beat the best found, no lane takes more, and the lanes still
  // running end on the limit the best sets.
  int next = 0;
  auto take = [&](TPassLane& l) {
    l.live = false;
    if (next >= alignments) return;
    const int idx = order[next];
    if (lenA - 1 - common[idx] + diff >= best) {  // the bounds only rise from here
      next = alignments;
      return;
    }
    ++next;
    l.off = idx + offLow;
    l.same = matches.Row(-l.off);
    l.i = 1;
    l.shift = 0;
    l.count = 0;
    l.live = true;
  };
  TPassLane lanes[kLanes];
  int live = 0;
  for (TPassLane& l : lanes) {
    take(l);
    live += l.live;
  }
  while (live > 0) {
    for (TPassLane& l : lanes) {
      if (!l.live) continue;
      int result;
      if (!PassStep(l, lenA, stride, events, best - diff, result)) continue;
      if (result + diff < best) {
        best = result + diff;
        if (best == diff) return best;
      }
      take(l);
      live -= !l.live;
    }
  }
  return best;
}

double TTmIntCorrelator::Correlate(const WideString& text1, const WideString& text2) {
  const TUpperPair& upper = UpperPair(text1, text2);
  const WideString& a = upper.a;
  const WideString& b = upper.b;
  if (a == b) return 1.0;
  // Without a '&' neither text has a marker to lose.
  const bool marked = text1.find(u'&') != WideString::npos || text2.find(u'&') != WideString::npos;
  WideChar key1 = 0, key2 = 0;
  if (marked && UpperText(StripHotkey(text1, key1)) == UpperText(StripHotkey(text2, key2))) return 0.99;
  const int m = static_cast<int>(std::max(text1.size(), text2.size()));
  return 1.0 - static_cast<double>(Distance(a, b)) / m;
}

double TTmIntCorrelator::CorrelateAtLeast(const WideString& text1, const WideString& text2, double minimum) {
  const TUpperPair& upper = UpperPair(text1, text2);
  const WideString& a = upper.a;
  const WideString& b = upper.b;
  if (a == b) return 1.0;
  const bool marked = text1.find(u'&') != WideString::npos || text2.find(u'&') != WideString::npos;
  WideChar key1 = 0, key2 = 0;
  if (marked && UpperText(StripHotkey(text1, key1)) == UpperText(StripHotkey(text2, key2))) return 0.99;
  const int m = static_cast<int>(std::max(text1.size(), text2.size()));
  auto score = [m](int d) { return 1.0 - static_cast<double>(d) / m; };
  // The largest distance that still scores Minimum, found with the very
  // expression the score uses, so no rounding can drop a kept pair.
  int most = static_cast<int>((1.0 - minimum) * m);
  most = std::clamp(most, -1, m);
  while (most < m && score(most + 1) >= minimum) ++most;
  while (most >= 0 && score(most) < minimum) --most;
  if (most < 0) return 0.0;  // not even equal texts would reach Minimum
  return score(Distance(a, b, most));
}

TTmCorrelator::TTmCorrelator(TTmCorrelatorRef outer) : outer_(std::move(outer)) {
  if (!outer_) inner_ = std::make_shared<TTmIntCorrelator>();
}

double TTmCorrelator::Correlate(const WideString& text1, const WideString& text2) {
  return outer_ ? outer_->Correlate(text1, text2) : inner_->Correlate(text1, text2);
}

double TTmCorrelator::CorrelateAtLeast(const WideString& text1, const WideString& text2, double minimum) {
  return outer_ ? outer_->CorrelateAtLeast(text1, text2, minimum) : inner_->CorrelateAtLeast(text1, text2, minimum);
}

}  // namespace gs
