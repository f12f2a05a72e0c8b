/*
 * Turns words into stems and picks the stemmer for a language. Stem answers from a cache or calls
 * StemWord, which lower-cases the word, turns away letters outside the alphabet and blocked words,
 * and passes the rest to the language's DoStem. That step shortens the word by lowering Length,
 * while Word keeps its full text, so suffix tests measure from Length. Region stemmers add a fixed
 * order of steps around R1 and R2. The factory maps two-letter languages to creators under one
 * lock and falls back to the neutral stemmer.
 */
#include "tm/engine/stemmers.h"

#include <algorithm>

#include "foundation/char_utils.h"
#include "foundation/flat_map.h"
#include "foundation/string_utils.h"
#include "platform/ascii_text.h"
#include "platform/unicode.h"
#include "tm/engine/english_stemmer.h"
#include "tm/engine/french_stemmer.h"
#include "tm/engine/german_stemmer.h"

namespace gs {

namespace {

// Maps one UTF-16 unit to one unit, so lower-casing never changes a text's length or its letter
// positions.
WideChar LowerUnit(WideChar c) {
  if (c < 0x80) return AsciiLower(c);
  return LowCaseChar(c);
}

WideString LowerText(std::u16string_view s) {
  WideString out(s);
  for (auto& c : out) c = LowerUnit(c);
  return out;
}

// The name part of a "name=value" item.
std::u16string_view NameOf(const WideString& item) {
  // Only the first "=" splits the item; an item without one is all name.
  std::size_t eq = item.find(u'=');
  return eq == WideString::npos ? std::u16string_view(item) : std::u16string_view(item).substr(0, eq);
}

}  // namespace

// ---------------------------------------------------------------------------

TBlockList::TBlockList(const std::vector<WideString>* source, int threshold) : Threshold(threshold) {
  if (source)
    for (const auto& s : *source) AddItem(s);
}

void TBlockList::AddItem(const WideString& item) {
  // Items compare exactly here, so only identical text is dropped: "run=5" and "run=12" both stay.
  auto it = std::lower_bound(items_.begin(), items_.end(), item);
  if (it != items_.end() && *it == item) return;
  items_.insert(it, item);
  indexed_ = false;
}

void TBlockList::MakeIndex() const {
  index_.clear();
  for (const auto& entry : items_) {
    const std::u16string_view name = NameOf(entry);
    const bool hasValue = name.size() < entry.size();
    index_.push_back({LowerText(name), hasValue, hasValue ? entry.substr(name.size() + 1) : WideString()});
  }
  // The stable sort keeps the order of items_ within a name. Items sort as text, so "run=12"
  // stands before "run=5" and is the one whose count IsBlocked reads.
  std::stable_sort(index_.begin(), index_.end(), [](const TEntry& x, const TEntry& y) { return x.Name < y.Name; });
  indexed_ = true;
}

void TBlockList::Add(const WideString& word, int count) {
  if (Threshold < 0)
    AddItem(word);
  else
    AddItem(word + u"=" + Utf8ToWide(std::to_string(count)));
}

bool TBlockList::IsBlocked(const WideString& word) const {
  if (items_.empty()) return false;
  if (!indexed_) MakeIndex();
  const WideString key = LowerText(word);
  auto it = std::lower_bound(index_.begin(), index_.end(), key,
                             [](const TEntry& entry, const WideString& k) { return entry.Name < k; });
  for (; it != index_.end() && it->Name == key; ++it) {
    // Plain words: an item that is the word. Counted words: the first item
    // of the word gives the count.
    if (Threshold < 0 && !it->HasValue) return true;
    // The count must exceed the threshold: with Threshold 10, "run=12" is blocked and "run=10" is
    // not. A value that is no number counts as 0.
    if (Threshold >= 0 && it->HasValue) return StrToIntDef(std::u16string_view(it->Value), 0) > Threshold;
  }
  return false;
}

// ---------------------------------------------------------------------------

struct TTmStemmer::TStemCache {
  // Past this many words the cache starts again, so a stream of words that
  // never repeat cannot grow it without end.
  static constexpr std::size_t kMaxWords = 1 << 16;
  TFlatMap<WideString, WideString> stems;
};

TTmStemmer::TTmStemmer()
    : blockList_(std::make_unique<TBlockList>(nullptr, 0)), stems_(std::make_unique<TStemCache>()) {}

TTmStemmer::~TTmStemmer() = default;

void TTmStemmer::ForgetStems() { stems_->stems.clear(); }

void TTmStemmer::SetBlockList(std::unique_ptr<TBlockList> list) {
  // A null list becomes an empty one, so blockList_ can be dereferenced without a check and blocks
  // nothing.
  blockList_ = list ? std::move(list) : std::make_unique<TBlockList>(nullptr, 0);
  ForgetStems();
}

void TTmStemmer::SetAlphabet(std::u16string_view letters) {
  ForgetStems();
  // IsInAlphabet searches by bisection, so the letters must be sorted. AlphabetHigh is the last
  // index, -1 for an empty alphabet.
  Alphabet.assign(letters.begin(), letters.end());
  std::sort(Alphabet.begin(), Alphabet.end());
  Alphabet.erase(std::unique(Alphabet.begin(), Alphabet.end()), Alphabet.end());
  AlphabetHigh = static_cast<int>(Alphabet.size()) - 1;
}

bool TTmStemmer::IsInAlphabet(WideChar c) const {
  return !Alphabet.empty() && std::binary_search(Alphabet.begin(), Alphabet.end(), c);
}

// Letters such as y or accented vowels count as non-vowels here; a language that needs them as
// vowels overrides this, which also moves R1 and R2.
bool TTmStemmer::IsNonVowel(int position) const {
  switch (Char(position)) {
    case u'a': case u'e': case u'i': case u'o': case u'u': return false;
    default: return true;
  }
}

bool TTmStemmer::EndsWith(std::u16string_view suffix, bool mark) {
  const int n = static_cast<int>(suffix.size());
  if (n > Length) return false;
  // Compares at Length, not at the end of Word, because Truncate leaves the cut letters in place.
  // For "running" with Length 7 and suffix "ing" it compares from offset 4, and mark sets StemEnd
  // to 4.
  if (std::u16string_view(Word).substr(static_cast<std::size_t>(Length - n), suffix.size()) != suffix)
    return false;
  if (mark) StemEnd = Length - n;
  return true;
}

WideString TTmStemmer::Stem(const WideString& word) {
  // The key is the word as given, before lower-casing, so "Run" and "run" take an entry each.
  // Empty results are cached as well.
  if (const WideString* known = stems_->stems.find(word)) return *known;
  WideString stem = StemWord(word);
  if (stems_->stems.size() >= TStemCache::kMaxWords) stems_->stems.clear();
  stems_->stems.emplace(word, stem);
  return stem;
}

WideString TTmStemmer::StemWord(const WideString& word) {
  Word = LowerText(word);
  Length = static_cast<int>(Word.size());
  // One letter outside the alphabet rejects the whole word. An empty word passes this loop and
  // goes on to DoStem.
  for (WideChar c : Word)
    if (!IsInAlphabet(c)) return WideString();
  if (blockList_->IsBlocked(Word)) return WideString();
  StemEnd = Length;
  try {
    DoStem();
  } catch (...) {
    // A failure in DoStem does not reach the caller; GetResult then works with a Length of 0.
    Length = 0;
  }
  return GetResult();
}

// ---------------------------------------------------------------------------

void TTmRegionsStemmer::FindR1() {
  // R1 is the position of the first non-vowel that follows a vowel, or Length, an empty region,
  // when there is none. In "running" the n at position 3 follows u, so R1 is 3 and the region is
  // "ning".
  R1 = Length;
  if (Length > 2)
    for (int i = 2; i <= Length - 1; ++i)
      if (IsNonVowel(i) && !IsNonVowel(i - 1)) {
        R1 = i;
        break;
      }
}

void TTmRegionsStemmer::FindR2() {
  // Repeats the search of FindR1 behind R1. In "running" it starts at 4 and stops at the n in
  // position 6, so R2 is 6 and InRegion(R2, 3) is false, since 7 - 3 is below 6.
  R2 = Length;
  if (R1 != Length)
    for (int i = R1 + 1; i <= Length - 1; ++i)
      if (IsNonVowel(i) && !IsNonVowel(i - 1)) {
        R2 = i;
        break;
      }
}

void TTmRegionsStemmer::DoStem() {
  // The regions are found after Prelude so that they fit the text it leaves. A word of one letter
  // skips these steps, and R1 and R2 then keep the values of an earlier word, so Postlude must not
  // count on them.
  if (Length > 1) {
    Prelude();
    FindRegions();
    RemoveSuffixes();
    ResidualStep();
  }
  Postlude();
}

// ---------------------------------------------------------------------------

TTmNeutralStemmer::TTmNeutralStemmer(AnsiString language) { Language = std::move(language); }

// ---------------------------------------------------------------------------

TTmStemmerFactory& TTmStemmerFactory::Instance() {
  static TTmStemmerFactory factory;
  return factory;
}

void TTmStemmerFactory::RegisterStemmer(const AnsiString& language, Creator creator) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& r : registrations_)
    if (r.Language == language) return;
  registrations_.push_back({language, std::move(creator)});
}

// Answers a copy of the creator, so CreateStemmer runs it after the lock is released and a creator
// may use the factory itself.
TTmStemmerFactory::Creator TTmStemmerFactory::FindStemmerClass(std::string_view language) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& r : registrations_)
    if (r.Language == language) return r.Create;
  return Creator();
}

TTmStemmerRef TTmStemmerFactory::CreateStemmer(std::string_view locale) const {
  // A locale shorter than two characters is taken whole; an empty one normally ends at the neutral
  // stemmer.
  const AnsiString language(locale.substr(0, 2));
  if (Creator create = FindStemmerClass(language)) return create();
  return std::make_shared<TTmNeutralStemmer>(language);
}

void TTmStemmerFactory::EnumerateLanguages(std::vector<AnsiString>& out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& r : registrations_) out.push_back(r.Language);
}

void RegisterLanguageStemmers() {
  auto& factory = TTmStemmerFactory::Instance();
  factory.RegisterStemmer<TTmFrenchStemmer>("fr");
  factory.RegisterStemmer<TTmEnglishStemmer>("en");
  factory.RegisterStemmer<TTmGermanStemmer>("de");
}

}  // namespace gs
