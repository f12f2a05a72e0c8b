// Stemmers of the fuzzy translation memory: the stemmer interface, the
// process-wide factory that picks one by the language of a locale code, the
// base classes every language stemmer builds on, the neutral stemmer of
// languages without one, and the block list of words that are never stemmed.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_types.h"

namespace gs {

// Words of a language that are never stemmed. With a negative Threshold the
// items are plain words; otherwise each is "word=count" and a word is
// blocked when its count is above Threshold. Words compare as UTF-16 text,
// ignoring case (the stemmer hands in the lower-cased word).
class TBlockList {
 public:
  explicit TBlockList(const std::vector<WideString>* source = nullptr, int threshold = 0);

  int Threshold = 0;

  bool IsBlocked(const WideString& word) const;
  // The word alone (negative Threshold) or the word, "=" and the count.
  void Add(const WideString& word, int count);
  // Sorted, without duplicates.
  const std::vector<WideString>& Items() const { return items_; }

 private:
  void AddItem(const WideString& item);
  // The items by lower-cased name, in item order within a name: the lookup
  // of every stemmed word, made again on the first lookup after a change.
  struct TEntry {
    WideString Name;
    bool HasValue;  // "name=value" rather than a plain word
    WideString Value;
  };
  void MakeIndex() const;
  mutable std::vector<TEntry> index_;
  mutable bool indexed_ = true;
  std::vector<WideString> items_;
};

// What the segments and the engine ask of a stemmer. Shared: the memory and
// its segment hold the same one. A stemmer keeps per-word state and must
// not stem two words at once.
class ITmStemmer {
 public:
  virtual ~ITmStemmer() = default;
  // The stem of the word, or empty text when the word cannot be stemmed.
  virtual WideString Stem(const WideString& word) = 0;
  virtual AnsiString GetLanguage() const = 0;
  // Takes the list over and frees the one held before.
  virtual void SetBlockList(std::unique_ptr<TBlockList> list) = 0;
};
using TTmStemmerRef = std::shared_ptr<ITmStemmer>;

// The word state and the routines every language stemmer uses. Positions
// are 1-based as in the algorithms: Char(1) is the first letter.
class TTmStemmer : public ITmStemmer {
 public:
  TTmStemmer();
  ~TTmStemmer() override;

  WideString Stem(const WideString& word) override;
  AnsiString GetLanguage() const override { return Language; }
  void SetBlockList(std::unique_ptr<TBlockList> list) override;

  bool IsInAlphabet(WideChar c) const;
  const TBlockList& BlockList() const { return *blockList_; }

 protected:
  // True unless the letter at the position is a, e, i, o or u.
  virtual bool IsNonVowel(int position) const;
  // Make and free Alphabet; each language class calls its Init from its
  // constructor (a base constructor cannot reach the derived one).
  virtual void Init() = 0;
  virtual void Done() {
    Alphabet.clear();
    ForgetStems();
  }
  virtual WideString GetResult() const = 0;
  virtual void DoStem() = 0;
  // Stem without the cache.
  WideString StemWord(const WideString& word);

  // Word's first Length characters end with the suffix (UTF-16 units);
  // with mark, StemEnd becomes Length less the suffix.
  bool EndsWith(std::u16string_view suffix, bool mark);
  void Truncate(int n) { Length -= n; }
  WideChar Char(int position) const { return Word[static_cast<std::size_t>(position - 1)]; }
  void SetChar(int position, WideChar c) { Word[static_cast<std::size_t>(position - 1)] = c; }
  // Sorted, unique; none until Init made it.
  void SetAlphabet(std::u16string_view letters);

  WideString Word;
  int Length = 0;
  int StemEnd = 0;
  AnsiString Language;
  std::vector<WideChar> Alphabet;
  int AlphabetHigh = -1;

 private:
  // The stems already made: a memory's texts repeat a small vocabulary, and
  // a word's stem depends only on the word, the alphabet and the block
  // list, so a change of either forgets them.
  struct TStemCache;
  void ForgetStems();
  std::unique_ptr<TBlockList> blockList_;
  std::unique_ptr<TStemCache> stems_;
};

// Stemmers that work on the regions R1 and R2: a region starting at
// position p is the part of the word after letter p.
class TTmRegionsStemmer : public TTmStemmer {
 protected:
  virtual void FindR1();
  virtual void FindR2();
  virtual void FindRegions() {
    FindR1();
    FindR2();
  }
  virtual void Prelude() = 0;
  virtual void RemoveSuffixes() = 0;
  virtual void Postlude() = 0;
  virtual void ResidualStep() = 0;
  void DoStem() override;

  // The last Len letters of the first Length lie in the region from Start.
  bool InRegion(int start, int len) const { return Length - len >= start; }

  int R1 = 0;
  int R2 = 0;
};

// Languages without a stemmer: no alphabet, so every non-empty word gives
// an empty stem and only exact matching works for them.
class TTmNeutralStemmer : public TTmStemmer {
 public:
  explicit TTmNeutralStemmer(AnsiString language);

 protected:
  void Init() override {}
  void Done() override {}
  WideString GetResult() const override { return Word; }
  void DoStem() override { Length = 0; }
};

// One registration per two-letter language; the first one of a language
// stays. Registrations and lookups share one lock, so a registration made
// while another thread looks up is safe.
class TTmStemmerFactory {
 public:
  using Creator = std::function<TTmStemmerRef()>;

  // The process's one factory.
  static TTmStemmerFactory& Instance();

  void RegisterStemmer(const AnsiString& language, Creator creator);
  template <class T>
  void RegisterStemmer(const AnsiString& language) {
    RegisterStemmer(language, [] { return TTmStemmerRef(std::make_shared<T>()); });
  }
  // Compared exactly; an empty creator when absent.
  Creator FindStemmerClass(std::string_view language) const;
  // The stemmer of the first two characters of the locale code ("en_US"
  // gives "en"); a neutral stemmer of those characters when none is
  // registered.
  TTmStemmerRef CreateStemmer(std::string_view locale) const;
  // Appends the registered languages in registration order.
  void EnumerateLanguages(std::vector<AnsiString>& out) const;

 private:
  struct TRegistration {
    AnsiString Language;
    Creator Create;
  };
  mutable std::mutex mutex_;
  std::vector<TRegistration> registrations_;
};

// Registers the French, English and German stemmers; the programs that
// carry them call it at start-up (the console builder does not). Calling it
// again changes nothing.
void RegisterLanguageStemmers();

}  // namespace gs
