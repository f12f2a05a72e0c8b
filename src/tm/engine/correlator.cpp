#include "tm/engine/correlator.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/char_utils.h"
#include "platform/ascii_text.h"
#include "tm/engine/tm_common.h"

namespace gs {

namespace {

WideChar UpperUnit(WideChar c) {
  if (c < 0x80) return AsciiUpper(c);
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

// The lowest set bit of a word that is not 0.
inline int LowestBit(std::uint64_t v) {
#if defined(__GNUC__)
  return __builtin_ctzll(v);
#else
  return std::countr_zero(v);
#endif
}

// The matches of A and B by diagonal, for the passes of Distance: bit p of
// diagonal g is set when A[p] = B[p + g] (1-based). Diagonals run from
// -len A to len B (one empty one past each end), Stride() bits each, with
// every bit past len A clear. Beside each diagonal's matches, at a fixed
// distance, lie its events: bit j is set where an edit at j would use up a
// match, A[j + 1] = Y[j + 1] (g at j + 1), A[j] = Y[j + 1] (g + 1 at j) or
// A[j + 1] = Y[j] (g - 1 at j + 1).
//
// All of it is one run of bits, and a pass addresses it by bit: diagonal g
// starts at bit (g + len A) * Stride(), its events Events() bits later.
// Stride() is a power of two, so the bit of a position also tells its
// diagonal's first bit.
class TDiagonalMatches {
 public:
  void Build(std::u16string_view a, std::u16string_view b) {
    lenA_ = static_cast<int>(a.size());
    const int lenB = static_cast<int>(b.size());
    words_ = static_cast<int>(std::bit_ceil(static_cast<unsigned>((lenA_ + 1) / 64 + 1)));
    const std::size_t size = (a.size() + b.size() + 1) * static_cast<std::size_t>(words_);
    // Matches, then events, then room for a window read past the last row:
    // every event word a pass can use is written below, so only the
    // matches need clearing.
    bits_.resize(2 * size + 2);
    std::fill(bits_.begin(), bits_.begin() + static_cast<std::ptrdiff_t>(size), 0);
    events_ = static_cast<std::ptrdiff_t>(size);
    if (!SameA(a)) IndexA(a);
    // Match (p, j) lies in row j - p, word p / 64: the word of p is taken
    // from j's row.
    std::uint64_t* rowOfJ = bits_.data() + static_cast<std::ptrdiff_t>(lenA_) * words_;
    for (int j = 1; j <= lenB; ++j) {
      rowOfJ += words_;
      const char16_t c = b[static_cast<std::size_t>(j - 1)];
      const TClass& k = classes_[classOf_[c & 0xFF]];
      const TPosition* at = positions_.data() + k.first;
      const TPosition* end = positions_.data() + k.end;
      if (!k.mixed) {
        if (k.unit != c) continue;
        for (; at < end; ++at) rowOfJ[at->word] |= at->bit;
      } else {
        for (; at < end; ++at)
          if (a[static_cast<std::size_t>(at->p - 1)] == c) rowOfJ[at->word] |= at->bit;
      }
    }
    // A pass only ever stands on a diagonal that holds a match (it starts on
    // one of -(len A - 1) .. len B - 1 and moves only onto a match), so
    // those are the ones that need events. Bit j of an event takes bit
    // j + 1 of its diagonal and of the one below, and bit j of the one
    // above; the two below are OR-ed once and carried on to the next word.
    // The rows are read as one run of words: the word after a row's last is
    // the next row's first, whose lowest bit (position 0) is never set.
    const std::uint64_t* m = bits_.data();
    std::uint64_t* e = bits_.data() + events_;
    const std::ptrdiff_t w = words_, from = (1) * w, to = (lenA_ + lenB) * w;
    std::uint64_t low = m[from] | m[from - w];
    for (std::ptrdiff_t k = from; k < to; ++k) {
      const std::uint64_t high = m[k + 1] | m[k + 1 - w];
      e[k] = (low >> 1) | (high << 63) | m[k + w];
      low = high;
    }
  }
  // The diagonals of two long texts take much room (quadratic in their
  // lengths): a thread does not keep that much once the call is over.
  void ReleaseIfLarge() {
    constexpr std::size_t kKeptWords = std::size_t(1) << 20;  // 8 MB
    if (bits_.capacity() > kKeptWords) std::vector<std::uint64_t>().swap(bits_);
  }
  // The first bit of diagonal g.
  std::ptrdiff_t Row(int g) const { return static_cast<std::ptrdiff_t>(g + lenA_) * words_ * 64; }
  // Bits from one diagonal to the next, and from a diagonal to its events.
  std::ptrdiff_t Stride() const { return static_cast<std::ptrdiff_t>(words_) * 64; }
  std::ptrdiff_t Events() const { return events_ * 64; }
  // A's characters fall in classes by their low byte: the class of c
  // (0 when none of A's has c's low byte), how many classes there are
  // with class 0, and how many of A's characters each holds.
  int ClassOf(char16_t c) const { return classOf_[c & 0xFF]; }
  int Classes() const { return static_cast<int>(classes_.size()); }
  int ClassSize(int k) const { return classes_[static_cast<std::size_t>(k)].end - classes_[static_cast<std::size_t>(k)].first; }

  int Bit(std::ptrdiff_t at) const {
    return static_cast<int>((bits_[static_cast<std::size_t>(at >> 6)] >> (at & 63)) & 1);
  }
  // A window reads bits at .. at + kSpan - 1 at once, as the low bits of a
  // word; the bits above them are not defined.
  static constexpr int kSpan = 57;
  std::uint64_t Window(std::ptrdiff_t at) const {
    if constexpr (std::endian::native == std::endian::little) {
      std::uint64_t v;
      std::memcpy(&v, reinterpret_cast<const unsigned char*>(bits_.data()) + (at >> 3), sizeof v);
      return v >> (at & 7);
    } else {
      const std::size_t w = static_cast<std::size_t>(at >> 6);
      const int s = static_cast<int>(at & 63);
      return (bits_[w] >> s) | ((bits_[w + 1] << 1) << (63 - s));
    }
  }
  // The windows at At of the matches, of their events, and of the
  // diagonal above (At + Stride()).
  void Windows(std::ptrdiff_t at, std::uint64_t& same, std::uint64_t& event, std::uint64_t& up) const {
    if constexpr (std::endian::native == std::endian::little) {
      // Events() and Stride() are whole words: the three share their shift.
      const unsigned char* base = reinterpret_cast<const unsigned char*>(bits_.data()) + (at >> 3);
      const int s = static_cast<int>(at & 7);
      std::memcpy(&same, base, sizeof same);
      std::memcpy(&event, base + events_ * 8, sizeof event);
      std::memcpy(&up, base + words_ * 8, sizeof up);
      same >>= s;
      event >>= s;
      up >>= s;
    } else {
      same = Window(at);
      event = Window(at + Events());
      up = Window(at + Stride());
    }
  }
  // The first bit from At on that is clear.
  std::ptrdiff_t FirstClear(std::ptrdiff_t at) const {
    std::size_t w = static_cast<std::size_t>(at >> 6);
    const std::uint64_t v = ~bits_[w] >> (at & 63);
    if (v) return at + std::countr_zero(v);
    for (++w;; ++w)
      if (~bits_[w]) return static_cast<std::ptrdiff_t>(w << 6) + std::countr_zero(~bits_[w]);
  }
  // The first bit from At on, below Stop, that is set; Stop when none.
  std::ptrdiff_t FirstSet(std::ptrdiff_t at, std::ptrdiff_t stop) const {
    std::size_t w = static_cast<std::size_t>(at >> 6);
    std::uint64_t z = bits_[w] & (~std::uint64_t(0) << (at & 63));
    while (!z) {
      if (static_cast<std::ptrdiff_t>(++w << 6) >= stop) return stop;
      z = bits_[w];
    }
    const std::ptrdiff_t j = static_cast<std::ptrdiff_t>(w << 6) + std::countr_zero(z);
    return j < stop ? j : stop;
  }

 private:
  // A scores many candidates in a row: its index is kept while it stays.
  bool SameA(std::u16string_view a) const { return indexed_ && a == std::u16string_view(indexedA_); }
  // A's positions by class, each class's in rising order:
  // positions_[first .. end) of classes_[k], with the word each lies in
  // relative to the row of the character of B it meets.
  void IndexA(std::u16string_view a) {
    for (char16_t c : indexedA_) classOf_[c & 0xFF] = 0;
    indexedA_.assign(a);
    indexed_ = true;
    classes_.assign(1, TClass{});
    for (char16_t c : a) {
      int k = classOf_[c & 0xFF];
      if (!k) {
        k = static_cast<int>(classes_.size());
        classOf_[c & 0xFF] = static_cast<std::uint16_t>(k);
        classes_.push_back(TClass{0, 0, c, false});
      }
      TClass& cls = classes_[static_cast<std::size_t>(k)];
      cls.mixed |= cls.unit != c;
      ++cls.end;
    }
    int first = 0;
    for (TClass& cls : classes_) {
      const int n = cls.end;
      cls.first = cls.end = first;
      first += n;
    }
    positions_.resize(a.size());
    const std::ptrdiff_t w = words_;
    for (int p = 1; p <= lenA_; ++p) {
      TClass& cls = classes_[classOf_[a[static_cast<std::size_t>(p - 1)] & 0xFF]];
      positions_[static_cast<std::size_t>(cls.end++)] =
          TPosition{static_cast<std::int32_t>((p >> 6) - p * w), p, std::uint64_t(1) << (p & 63)};
    }
  }

  struct TClass {
    int first, end;
    char16_t unit;  // the character of the class's first position
    bool mixed;     // the class holds other characters beside Unit
  };
  struct TPosition {
    std::int32_t word;
    std::int32_t p;
    std::uint64_t bit;
  };

  int lenA_ = 0;
  int words_ = 0;
  std::ptrdiff_t events_ = 0;
  std::vector<std::uint64_t> bits_;
  bool indexed_ = false;
  WideString indexedA_;
  std::uint16_t classOf_[256] = {};
  std::vector<TClass> classes_;
  std::vector<TPosition> positions_;
};

// The passes of Distance for several alignments at once. One pass is a
// chain of dependent steps (a bit scan feeds the next one), so a single pass
// leaves the processor waiting on each step; passes of different alignments
// are independent, and running a few side by side lets their steps overlap.
// Each step is one round of CountPass for the alignment off
// (T[p] = B[p - off], len A positions), taken on the diagonal matches: the
// free steps of a diagonal and the runs of plain replacements between two
// matches are taken whole. Positions p >= i of Y are T[p + shift], on
// diagonal shift - off of A and B.
struct TPassLane {
  std::ptrdiff_t at;  // the bit of position i on the lane's current diagonal
  int shift;
  int count;
};

constexpr int kLanes = 4;

// Runs the passes of Lanes .. End side by side, a step of each in turn,
// until one ends: returns that lane, its count in Result (at least Most
// when it gave up on reaching Most). Kept out of Distance so the steps
// have the registers to themselves.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
TPassLane* RunLanes(const TDiagonalMatches& matches, TPassLane* lanes, TPassLane* end, int lenA, int most,
                    int& result) {
  const std::ptrdiff_t stride = matches.Stride();
  const std::ptrdiff_t events = matches.Events();
  constexpr int kSpan = TDiagonalMatches::kSpan;
  constexpr std::uint64_t kPastSpan = std::uint64_t(1) << kSpan;
  // The edit at j, by 2 * (A[j + 1] = Y[j + 1]) + (A[j] = Y[j + 1]): where
  // the pass goes on from position j and how its shift changes. X[j]
  // inserted before Y[j] (on to j + 2, one diagonal down), Y[j] deleted
  // (stays at j, one diagonal up), or Y[j] replaced (on to j + 2).
  const std::ptrdiff_t advance[4] = {2 - stride, stride, 2, 2};
  const int shiftBy[4] = {-1, 1, 0, 0};
  for (;;) {
    for (TPassLane* l = lanes; l != end; ++l) {
      // The free steps, then the plain replacements up to the next event,
      // read from one set of windows; beside each event, what decides the
      // edit there: A[p + 1] = Y[p + 1] (the next match), and A[p] = Y[p + 1]
      // (a match one diagonal up).
      const std::ptrdiff_t from = l->at;
      std::uint64_t same, event, up;
      matches.Windows(from, same, event, up);
      const int run = LowestBit(~same | kPastSpan);
      const int upTo = run + LowestBit((event | kPastSpan) >> run);  // from + upTo is the event's bit
      // X and Y both hold characters up to `last`; a pass ends at it.
      const std::ptrdiff_t row = from & -stride;
      const std::ptrdiff_t last = row + lenA - std::max(l->shift, 0);
      std::ptrdiff_t at, atJ;
      int edit;
      if (upTo < kSpan - 1) [[likely]] {
        at = from + run;
        atJ = from + upTo;
        // Which edit: data decides, so no branch guesses it.
        edit = static_cast<int>(((same >> (upTo + 1)) & 1) * 2 + ((up >> upTo) & 1));
      } else {
        // A run or a gap past the windows.
        at = run < kSpan - 1 ? from + run : matches.FirstClear(from + kSpan - 1);
        atJ = matches.FirstSet(at + events, std::max(last, at) + events) - events;
        edit = atJ < last ? 2 * matches.Bit(atJ + 1) + matches.Bit(atJ + stride) : 0;
      }
      if (atJ < last) {
        const int count = l->count + static_cast<int>(atJ - at) + 1;
        if (count < most) {
          l->at = atJ + advance[edit];
          l->shift += shiftBy[edit];
          l->count = count;
          continue;
        }
        result = count;  // gave up
      } else {
        result = l->count + static_cast<int>(std::max<std::ptrdiff_t>(last - at, 0));
      }
      return l;
    }
  }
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
  TDiagonalMatches& matches = Matches();
  matches.Build(a, b);
  {
    // Per class, how many of A's characters T's part of B leaves unpaired.
    // (class 0, of the characters A has none of, starts at none and never
    // rises above it).
    int unpaired[257];
    for (int k = 0; k < matches.Classes(); ++k) unpaired[k] = matches.ClassSize(k);
    int shared = 0;
    // From one alignment to the next, B's character len A - off enters T
    // (while there is one) and, once off < 0, B's character -off leaves.
    for (int off = offHigh; off >= offLow; --off) {
      if (lenA - off <= lenB) shared += unpaired[matches.ClassOf(b[static_cast<std::size_t>(lenA - off - 1)])]-- > 0;
      if (off < 0) shared -= ++unpaired[matches.ClassOf(b[static_cast<std::size_t>(-off - 1)])] > 0;
      common[off - offLow] = shared;
    }
  }
  // Alignments by falling bound (a counting sort on the shared count),
  // leaving out those whose bound cannot beat the best already known.
  std::fill(start, start + lenA + 2, 0);
  for (int idx = 0; idx < alignments; ++idx) ++start[lenA - common[idx]];
  int taken = 0;
  for (int c = 0; c < lenA + 2; ++c) {
    const int n = start[c];
    start[c] = taken;
    taken += c - 1 + diff < best ? n : 0;
  }
  for (int idx = 0; idx < alignments; ++idx) {
    const int c = lenA - common[idx];
    if (c - 1 + diff < best) order[start[c]++] = idx;
  }

  // Lanes take alignments in the order of their bounds; once the next bound
  // cannot beat the best found, no lane takes more, and the lanes still
  // running end on the limit the best sets.
  int next = 0;
  auto take = [&](TPassLane& l) {
    if (next >= taken) return false;
    const int idx = order[next];
    if (lenA - 1 - common[idx] + diff >= best) {  // the bounds only rise from here
      next = taken;
      return false;
    }
    ++next;
    l.at = matches.Row(-(idx + offLow)) + 1;
    l.shift = 0;
    l.count = 0;
    return true;
  };
  TPassLane lanes[kLanes];
  int live = 0;
  while (live < kLanes && take(lanes[live])) ++live;
  while (live > 0) {
    int result;
    TPassLane* ended = RunLanes(matches, lanes, lanes + live, lenA, best - diff, result);
    if (result + diff < best) {
      best = result + diff;
      if (result == 0) break;
    }
    if (!take(*ended)) *ended = lanes[--live];
  }
  matches.ReleaseIfLarge();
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

// ---- the edit distance ----

namespace {
// The score of two texts that are not the same, however alike.
constexpr double kNotTheSame = 0.99;
}  // namespace

int TTmEditDistanceCorrelator::Distance(std::u16string_view a, std::u16string_view b, int limit) {
  if (a.size() < b.size()) std::swap(a, b);  // b is the shorter
  const int lenA = static_cast<int>(a.size()), lenB = static_cast<int>(b.size());
  if (limit < 0 || limit > lenA) limit = lenA;
  if (lenA - lenB > limit) return limit + 1;
  if (lenB == 0) return lenA;
  // Ukkonen's band: only cells within Limit of the diagonal can stay within
  // Limit, so a row is Limit cells either side of it; cells outside hold
  // Limit + 1, which no path through them can beat.
  const int over = limit + 1;
  thread_local std::vector<int> rows;
  rows.assign(2 * static_cast<std::size_t>(lenB + 1), over);
  int* previous = rows.data();
  int* current = previous + lenB + 1;
  for (int j = 0; j <= std::min(lenB, limit); ++j) previous[j] = j;
  for (int i = 1; i <= lenA; ++i) {
    const int from = std::max(1, i - limit), to = std::min(lenB, i + limit);
    current[from - 1] = from == 1 && i <= limit ? i : over;
    int best = current[from - 1];
    const char16_t ai = a[static_cast<std::size_t>(i - 1)];
    for (int j = from; j <= to; ++j) {
      const int substitute = previous[j - 1] + (ai == b[static_cast<std::size_t>(j - 1)] ? 0 : 1);
      const int remove = previous[j] + 1;
      const int insert = current[j - 1] + 1;
      int d = std::min(substitute, std::min(remove, insert));
      if (d > over) d = over;
      current[j] = d;
      best = std::min(best, d);
    }
    if (to < lenB) current[to + 1] = over;
    if (best > limit) return over;
    std::swap(previous, current);
  }
  return std::min(previous[lenB], over);
}

double TTmEditDistanceCorrelator::Score(const WideString& text1, const WideString& text2, double minimum) {
  if (text1 == text2) return 1.0;
  const bool marked1 = text1.find(u'&') != WideString::npos, marked2 = text2.find(u'&') != WideString::npos;
  if (minimum > 0 && !marked1 && !marked2) {
    // Upper-casing keeps each text's length, and no edit distance is below
    // the difference of the lengths: a pair that difference alone puts
    // below Minimum is let go before anything is copied. A lookup scores
    // many candidates of other lengths.
    const std::size_t longer = std::max(text1.size(), text2.size());
    const std::size_t diff = longer - std::min(text1.size(), text2.size());
    if (std::min(kNotTheSame, 1.0 - static_cast<double>(diff) / static_cast<double>(longer)) < minimum) return 0.0;
  }
  // A hotkey marker is no part of the text a translator reads.
  WideChar key = 0;
  WideString stripped1, stripped2;
  if (marked1) stripped1 = StripHotkey(text1, key);
  if (marked2) stripped2 = StripHotkey(text2, key);
  const TUpperPair& upper = UpperPair(marked1 ? std::u16string_view(stripped1) : std::u16string_view(text1),
                                      marked2 ? std::u16string_view(stripped2) : std::u16string_view(text2));
  const WideString& a = upper.a;
  const WideString& b = upper.b;
  if (a == b) return kNotTheSame;
  const int m = static_cast<int>(std::max(a.size(), b.size()));
  auto score = [m](int d) { return std::min(kNotTheSame, 1.0 - static_cast<double>(d) / m); };
  if (minimum <= 0) return score(Distance(a, b));
  // The largest distance that still scores Minimum, found with the very
  // expression the score uses.
  int most = static_cast<int>((1.0 - minimum) * m);
  most = std::clamp(most, -1, m);
  while (most < m && score(most + 1) >= minimum) ++most;
  while (most >= 0 && score(most) < minimum) --most;
  if (most < 0) return 0.0;
  return score(Distance(a, b, most));
}

double TTmEditDistanceCorrelator::Correlate(const WideString& text1, const WideString& text2) {
  return Score(text1, text2, 0.0);
}

double TTmEditDistanceCorrelator::CorrelateAtLeast(const WideString& text1, const WideString& text2, double minimum) {
  return Score(text1, text2, minimum);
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
