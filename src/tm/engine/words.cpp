/*
 * Breaks a text into words and reduces them to stems. SetText is the entry: a changed text runs
 * the virtual Split, which in a segment cuts at separators, makes a TTmWord for each non-empty
 * piece and has that word's own SetText compute its stem with the parent's stemmer. The segment
 * then gathers the stems into a sorted list without duplicates. Separator lists are either
 * borrowed by pointer or owned, and both character classes keep their units sorted for binary
 * search.
 */
#include "tm/engine/words.h"
#include "foundation/string_utils.h"
#include "platform/ascii_text.h"

#include <algorithm>

namespace gs {

namespace {

bool IsTrimmed(WideChar c) { return c <= u' '; }

std::u16string_view TrimView(std::u16string_view s) { return TrimIf(s, IsTrimmed); }

// A word's own (empty) separator list, shared by all words made without one.
const TTmSeparators& EmptySeparators() {
  static const TTmSeparators empty;
  return empty;
}

}  // namespace

// ---------------------------------------------------------------------------

void TWCharSet::Add(WideChar c) {
  auto it = std::lower_bound(chars_.begin(), chars_.end(), c);
  if (it == chars_.end() || *it != c) chars_.insert(it, c);
}

bool TWCharSet::Contains(WideChar c) const {
  // Only the looked-up unit is lowered, not the stored ones, so ASCII letters have to be added in
  // lower case: with a to z in the set, 'Q' is found as 'q'.
  return std::binary_search(chars_.begin(), chars_.end(), AsciiLower(c));
}

std::unique_ptr<TWCharSet> TWCharSetFactory::CreateCharSet(std::string_view locale) {
  auto set = std::make_unique<TWCharSet>();
  if (locale == "en") {
    for (WideChar c = u'a'; c <= u'z'; ++c) set->Add(c);
  } else {
    set->Add(0);
  }
  return set;
}

// ---------------------------------------------------------------------------

void TTmSeparators::Add(WideChar c) {
  auto it = std::lower_bound(chars_.begin(), chars_.end(), c);
  if (it != chars_.end() && *it == c) return;
  chars_.insert(it, c);
  // IsSeparator reads only these bits below 128, so they must match chars_: '_' is 95, which sets
  // bit 31 of ascii_[1].
  if (c < 128) ascii_[c >> 6] |= std::uint64_t(1) << (c & 63);
}

bool TTmSeparators::Contains(WideChar c) const { return std::binary_search(chars_.begin(), chars_.end(), c); }

// ---------------------------------------------------------------------------

TTmBaseSegment::TTmBaseSegment(TTmBaseSegment* parent, TTmStemmerRef stemmer, const TTmSeparators* separators,
                               const TWCharSet* charSet)
    : parent_(parent),
      stemmer_(parent ? parent->stemmer_ : std::move(stemmer)),
      charSet_(parent ? parent->charSet_ : charSet),
      separators_(separators) {}

TTmBaseSegment::~TTmBaseSegment() = default;

// Runs from the derived constructors, because FillSeparators is pure virtual here and its override
// is out of reach while the base is being built. A given list is kept by pointer, not copied, and
// must outlive the object.
void TTmBaseSegment::MakeSeparators(const TTmSeparators* given) {
  if (given) {
    separators_ = given;
    return;
  }
  ownSeparators_ = std::make_unique<TTmSeparators>();
  FillSeparators(*ownSeparators_);
  separators_ = ownSeparators_.get();
}

void TTmBaseSegment::SetText(const WideString& text) {
  // An unchanged text keeps its words and does not call OnWord again.
  if (text == text_) return;
  text_ = text;
  Split();
}

// ---------------------------------------------------------------------------

TTmWord::TTmWord(TTmBaseSegment* parent, const TTmSeparators* separators)
    : TTmBaseSegment(parent, nullptr, separators, nullptr) {
  MakeSeparators(separators ? separators : &EmptySeparators());
}

void TTmWord::Split() {
  if (Stemmer())
    stem_ = Stemmer()->Stem(WideString(TrimView(Text())));
  else
    stem_.clear();
}

// ---------------------------------------------------------------------------

TTmSegment::TTmSegment(TTmBaseSegment* parent, TTmStemmerRef stemmer, const TTmSeparators* separators,
                       const TWCharSet* charSet)
    : TTmBaseSegment(parent, std::move(stemmer), separators, charSet) {
  MakeSeparators(separators);
}

void TTmSegment::FillDefaultSeparators(TTmSeparators& s) {
  // The apostrophe is in the list, so "don't" becomes "don" and "t"; '+' and '$' are not, so "a+b"
  // stays one word.
  for (WideChar c : std::u16string_view(u"\t\n\r !\"#%&'()*,-./:;?@[\\]_{|}")) s.Add(c);
  for (WideChar c : std::u16string_view(u"\u00A1\u00A6\u00A7\u00A9\u00AB\u00AD\u00AC\u00AE\u00B0\u00B5\u00AD"
                                        u"\u00B6\u00B7\u00BB\u00BF"))
    s.Add(c);
  for (WideChar c = 0x2016; c <= 0x2029; ++c) s.Add(c);
  for (WideChar c = 0x2030; c <= 0x2046; ++c) s.Add(c);
}

void TTmSegment::Split() {
  words_.clear();
  const std::u16string_view t = TrimView(Text());
  if (t.empty()) return;

  std::vector<WideString> found;
  const TTmSeparators& separators = Separators();
  const std::size_t n = t.size();
  std::size_t start = 0;
  // Makes, stems and keeps the word of t[start, end); false when the hook
  // asks to stop.
  auto takeWord = [&](std::size_t end, double fraction, bool last) {
    const std::u16string_view w = TrimView(t.substr(start, end - start));
    // Neighbouring separators leave empty pieces: "a, b" is cut into "a", "" and "b", and the
    // empty one makes no word.
    if (w.empty()) return true;
    auto word = std::make_unique<TTmWord>(this);
    TTmWord& ref = *word;
    WideString text(w);
    word->SetText(text);
    if (!ref.Stem().empty()) found.push_back(ref.Stem());
    words_.emplace_back(std::move(text), std::move(word));
    if (OnWord) {
      // For "ab cd" the fractions are 3/5 and 1.0. The answer for the last word is ignored, as
      // nothing is left to stop.
      const bool goOn = OnWord(*this, ref, fraction);
      if (!last) return goOn;
    }
    return true;
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (!separators.IsSeparator(t[i])) continue;
    if (!takeWord(i, static_cast<double>(i + 1) / static_cast<double>(n), false)) return;
    start = i + 1;
  }
  takeWord(n, 1.0, true);

  // unique drops only neighbouring equals, hence the sort first: run, dog, run becomes dog, run.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  stems_ = std::move(found);
}

WideString TTmSegment::GetStemsCommaText() const {
  if (stems_.size() == 1 && stems_[0].empty()) return u"\"\"";
  WideString out;
  for (std::size_t i = 0; i < stems_.size(); ++i) {
    const WideString& s = stems_[i];
    const bool quote = std::any_of(s.begin(), s.end(), [](WideChar c) { return c <= u' ' || c == u'"' || c == u','; });
    if (i) out += u',';
    if (!quote) {
      out += s;
      continue;
    }
    out += u'"';
    // A quote inside a quoted item is doubled: a"b is written as "a""b".
    for (WideChar c : s) {
      if (c == u'"') out += u'"';
      out += c;
    }
    out += u'"';
  }
  return out;
}

}  // namespace gs
