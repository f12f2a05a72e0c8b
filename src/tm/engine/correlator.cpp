#include "tm/engine/correlator.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/file_utils.h"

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

}  // namespace

int TTmIntCorrelator::CountEdits(std::u16string_view x, std::u16string_view y) {
  const int lenY = static_cast<int>(y.size());
  auto at = [&](int p) { return p >= 1 && p <= lenY ? static_cast<int>(y[static_cast<std::size_t>(p - 1)]) : kNoChar; };
  return CountPass(x, at, lenY, 1 << 30);
}

int TTmIntCorrelator::Distance(std::u16string_view a, std::u16string_view b) {
  const int lenA = static_cast<int>(a.size());
  const int lenB = static_cast<int>(b.size());
  int best = std::max(lenA, lenB);
  if (lenA == 0) return best;
  const int diff = std::abs(lenA - lenB);
  // Alignment k puts B's first character at position k (k >= 1), or B's
  // character 1 - k at position 1 (k <= -1): T[p] = B[p - off]. The answer
  // is the least over all alignments, so the likeliest ones go first and
  // the rest stop as soon as they cannot beat it.
  auto pass = [&](int k) {
    const int off = k >= 1 ? k - 1 : k;
    auto at = [&](int p) {
      const int q = p - off;
      return (p >= 1 && p <= lenA && q >= 1 && q <= lenB) ? static_cast<int>(b[static_cast<std::size_t>(q - 1)])
                                                          : kNoChar;
    };
    const int d = CountPass(a, at, lenA, best - diff) + diff;
    if (d < best) best = d;
  };
  const int kHigh = lenA;
  const int kLow = -(lenB - 1);
  for (int step = 1; step <= std::max(kHigh, -kLow) && best > diff; ++step) {
    if (step <= kHigh) pass(step);
    if (-step >= kLow && best > diff) pass(-step);
  }
  return best;
}

double TTmIntCorrelator::Correlate(const WideString& text1, const WideString& text2) {
  const WideString a = UpperText(text1);
  const WideString b = UpperText(text2);
  if (a == b) return 1.0;
  if (UpperText(CorrelatorStripHotkey(text1)) == UpperText(CorrelatorStripHotkey(text2))) return 0.99;
  const int m = static_cast<int>(std::max(text1.size(), text2.size()));
  return 1.0 - static_cast<double>(Distance(a, b)) / m;
}

TTmCorrelator::TTmCorrelator(TTmCorrelatorRef outer) : outer_(std::move(outer)) {
  if (!outer_) inner_ = std::make_shared<TTmIntCorrelator>();
}

double TTmCorrelator::Correlate(const WideString& text1, const WideString& text2) {
  return outer_ ? outer_->Correlate(text1, text2) : inner_->Correlate(text1, text2);
}

WideString CorrelatorStripHotkey(const WideString& text, WideChar* hotkey) {
  WideString out;
  out.reserve(text.size());
  WideChar key = 0;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const WideChar c = text[i];
    if (c == u'(' && i + 3 < n && text[i + 1] == u'&' && text[i + 3] == u')') {
      key = text[i + 2];
      i += 4;
      continue;
    }
    if (c == u'&' && i + 1 < n && text[i + 1] != u' ' && text[i + 1] != u'&') {
      key = text[i + 1];
      ++i;
      continue;
    }
    out += c;
    ++i;
  }
  if (hotkey) *hotkey = key;
  return out;
}

}  // namespace gs
