// Segments and words of the fuzzy translation memory: a text is split into
// words at a fixed set of separator characters, each word is stemmed with
// the memory's stemmer, and the segment keeps its sorted distinct stems.
// Words and stems are compared as UTF-16 code units.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text_types.h"
#include "tm/engine/stemmers.h"

namespace gs {

// A sorted set of UTF-16 code units.
class TWCharSet {
 public:
  void Add(WideChar c);
  // ASCII letters are looked up in lower case; every other unit as it is.
  bool Contains(WideChar c) const;
  const std::vector<WideChar>& Chars() const { return chars_; }

 private:
  std::vector<WideChar> chars_;
};

class TWCharSetFactory {
 public:
  // "en": the letters a to z; any other code: a set holding only #0.
  static std::unique_ptr<TWCharSet> CreateCharSet(std::string_view locale);
};

// The separator characters of a segment: a sorted set with a quick test for
// the ASCII range.
class TTmSeparators {
 public:
  void Add(WideChar c);
  bool IsSeparator(WideChar c) const {
    if (c < 128) return (ascii_[c >> 6] >> (c & 63)) & 1u;
    return Contains(c);
  }
  bool Contains(WideChar c) const;
  int Count() const { return static_cast<int>(chars_.size()); }

 private:
  std::vector<WideChar> chars_;
  std::uint64_t ascii_[2] = {0, 0};
};

class TTmWord;

class TTmBaseSegment {
 public:
  // Answers whether to go on; Fraction is the part of the text done.
  using TWordHook = std::function<bool(TTmBaseSegment& segment, TTmWord& word, double fraction)>;

  virtual ~TTmBaseSegment();

  // Stores the text and, when it differs from the current one, splits it.
  void SetText(const WideString& text);
  const WideString& Text() const { return text_; }

  int WordCount() const { return static_cast<int>(words_.size()); }
  const WideString& WordText(int index) const { return words_[static_cast<std::size_t>(index)].first; }
  const TTmWord& Word(int index) const { return *words_[static_cast<std::size_t>(index)].second; }

  TTmBaseSegment* Parent() const { return parent_; }
  const TTmStemmerRef& Stemmer() const { return stemmer_; }
  const TWCharSet* CharSet() const { return charSet_; }
  const TTmSeparators& Separators() const { return *separators_; }

  TWordHook OnWord;

 protected:
  // A word takes the stemmer and the character set of its parent. Without a
  // separator list the object makes its own (FillSeparators).
  TTmBaseSegment(TTmBaseSegment* parent, TTmStemmerRef stemmer, const TTmSeparators* separators,
                 const TWCharSet* charSet);
  // Called by the constructor of the final class when it owns its list.
  void MakeSeparators(const TTmSeparators* given);
  virtual void FillSeparators(TTmSeparators& separators) = 0;
  virtual void Split() = 0;

  std::vector<std::pair<WideString, std::unique_ptr<TTmWord>>> words_;

 private:
  TTmBaseSegment* parent_;
  TTmStemmerRef stemmer_;
  const TWCharSet* charSet_;
  WideString text_;
  std::unique_ptr<TTmSeparators> ownSeparators_;
  const TTmSeparators* separators_ = nullptr;
};

class TTmWord : public TTmBaseSegment {
 public:
  TTmWord(TTmBaseSegment* parent, const TTmSeparators* separators = nullptr);
  // The stem of the word's text; empty when none.
  const WideString& Stem() const { return stem_; }

 protected:
  void FillSeparators(TTmSeparators&) override {}
  void Split() override;

 private:
  WideString stem_;
};

class TTmSegment : public TTmBaseSegment {
 public:
  TTmSegment(TTmBaseSegment* parent, TTmStemmerRef stemmer, const TTmSeparators* separators,
             const TWCharSet* charSet);

  const WideString& GetStem(int index) const { return stems_[static_cast<std::size_t>(index)]; }
  int StemCount() const { return static_cast<int>(stems_.size()); }
  const std::vector<WideString>& Stems() const { return stems_; }
  // Items separated by ',', quoted with '"' where needed.
  WideString GetStemsCommaText() const;

  // The separators every segment uses unless it is given its own.
  static void FillDefaultSeparators(TTmSeparators& separators);

 protected:
  void FillSeparators(TTmSeparators& separators) override { FillDefaultSeparators(separators); }
  void Split() override;

 private:
  std::vector<WideString> stems_;
};

}  // namespace gs
