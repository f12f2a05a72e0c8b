// Words, stems and similarity of the fuzzy translation memory on real text:
// the English and German strings of the system's own German message
// catalogues. Stemming runs beside Snowball's stemmers and the correlator
// beside a plain edit-distance ratio (the one python-Levenshtein's ratio
// computes), in the same run, on the same inputs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/unicode.h"
#include "tm/engine/correlator.h"
#include "tm/engine/english_stemmer.h"
#include "tm/engine/german_stemmer.h"
#include "tm/engine/words.h"

#ifdef GS_HAVE_LIBSTEMMER
#include <libstemmer.h>
#endif

namespace {

using namespace gs;
using Clock = std::chrono::steady_clock;

// One PO string: the quoted parts of a keyword line and its continuation
// lines, unescaped.
std::string Unescape(const std::string& quoted) {
  std::string out;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    char c = quoted[i];
    if (c == '\\' && i + 1 < quoted.size()) {
      char n = quoted[++i];
      out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
    } else {
      out += c;
    }
  }
  return out;
}

struct Catalogue {
  std::vector<WideString> english;
  std::vector<WideString> german;
};

void ParsePo(const std::string& text, Catalogue& out) {
  std::string id, str, *current = nullptr;
  auto flush = [&] {
    if (!id.empty() && !str.empty()) {
      out.english.push_back(Utf8ToWide(Unescape(id)));
      out.german.push_back(Utf8ToWide(Unescape(str)));
    }
    id.clear();
    str.clear();
    current = nullptr;
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    auto quoted = [&](std::size_t from) {
      std::size_t a = line.find('"', from), b = line.rfind('"');
      return (a != std::string::npos && b > a) ? line.substr(a + 1, b - a - 1) : std::string();
    };
    if (line.rfind("msgid ", 0) == 0) {
      flush();
      current = &id;
      *current += quoted(5);
    } else if (line.rfind("msgstr", 0) == 0) {
      current = &str;
      *current += quoted(6);
    } else if (!line.empty() && line[0] == '"' && current) {
      *current += quoted(0);
    } else if (line.rfind("msgid_plural", 0) == 0) {
      current = nullptr;
    }
  }
  flush();
}

Catalogue LoadCatalogues() {
  Catalogue cat;
  const std::filesystem::path dir = "/usr/share/locale/de/LC_MESSAGES";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".mo") continue;
    TProcessResult r = ExecuteProcess("msgunfmt", {entry.path().string()}, "", rpWait, true);
    if (r.started && r.exitCode == 0) ParsePo(r.standardOutput, cat);
  }
  return cat;
}

// Runs Body over all items until at least a second has gone; items per second.
template <class Body>
double PerSecond(std::size_t itemsPerRound, Body body) {
  body();  // warm up
  std::size_t rounds = 0;
  const auto start = Clock::now();
  double elapsed = 0;
  do {
    body();
    ++rounds;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < 1.0);
  return static_cast<double>(rounds * itemsPerRound) / elapsed;
}

std::vector<WideString> WordsOf(const std::vector<WideString>& texts) {
  TTmSegment seg(nullptr, nullptr, nullptr, nullptr);
  std::vector<WideString> words;
  for (const auto& t : texts) {
    seg.SetText(t);
    for (int i = 0; i < seg.WordCount(); ++i) words.push_back(seg.WordText(i));
  }
  return words;
}

// The edit-distance ratio with substitutions counted twice (insertions and
// deletions once): (len a + len b - distance) / (len a + len b).
double EditRatio(const std::u16string& a, const std::u16string& b, std::vector<int>& row) {
  const std::size_t la = a.size(), lb = b.size();
  if (la + lb == 0) return 1.0;
  row.resize(lb + 1);
  for (std::size_t j = 0; j <= lb; ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= la; ++i) {
    int diag = row[0];
    row[0] = static_cast<int>(i);
    const char16_t ca = a[i - 1];
    for (std::size_t j = 1; j <= lb; ++j) {
      const int up = row[j];
      const int sub = diag + (ca == b[j - 1] ? 0 : 2);
      row[j] = std::min(std::min(up + 1, row[j - 1] + 1), sub);
      diag = up;
    }
  }
  return static_cast<double>(la + lb - row[lb]) / static_cast<double>(la + lb);
}

// The same ratio when only pairs reaching Minimum matter: cells farther
// than the allowed distance from the diagonal are left out, and a row whose
// every cell is already past it ends the work (the answer is then only
// known to be below Minimum).
double EditRatioAtLeast(const std::u16string& a, const std::u16string& b, double minimum, std::vector<int>& row) {
  const std::size_t la = a.size(), lb = b.size();
  if (la + lb == 0) return 1.0;
  const int most = static_cast<int>((1.0 - minimum) * static_cast<double>(la + lb));
  const int big = 1 << 29;
  row.assign(lb + 1, big);
  for (std::size_t j = 0; j <= lb && static_cast<int>(j) <= most; ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= la; ++i) {
    const std::size_t from = i > static_cast<std::size_t>(most) ? i - static_cast<std::size_t>(most) : 1;
    const std::size_t to = std::min(lb, i + static_cast<std::size_t>(most));
    int diag = from >= 1 ? row[from - 1] : big;
    row[from - 1] = from == 1 && static_cast<int>(i) <= most ? static_cast<int>(i) : big;
    int rowMin = row[from - 1];
    const char16_t ca = a[i - 1];
    for (std::size_t j = from; j <= to; ++j) {
      const int up = row[j];
      const int sub = diag + (ca == b[j - 1] ? 0 : 2);
      row[j] = std::min(std::min(up + 1, row[j - 1] + 1), sub);
      rowMin = std::min(rowMin, row[j]);
      diag = up;
    }
    if (to < lb) row[to + 1] = big;
    if (rowMin > most) return 0.0;
  }
  return static_cast<double>(static_cast<int>(la + lb) - row[lb]) / static_cast<double>(la + lb);
}

void Line(const char* what, double ours, const char* peer, double theirs, const char* unit) {
  std::printf("  %-34s %12.0f %s/s   %-22s %12.0f %s/s   ratio %.2f\n", what, ours, unit, peer, theirs, unit,
              ours / theirs);
}

}  // namespace

int main() {
  const Catalogue cat = LoadCatalogues();
  if (cat.english.empty()) {
    std::printf("tm_text: no German message catalogues or no msgunfmt; nothing to measure\n");
    return 0;
  }
  std::printf("tm_text: %zu string pairs from /usr/share/locale/de/LC_MESSAGES/*.mo\n", cat.english.size());

  // Splitting and stemming whole segments.
  std::size_t enWordCount = 0, deWordCount = 0;
  {
    TTmSegment en(nullptr, std::make_shared<TTmEnglishStemmer>(), nullptr, nullptr);
    TTmSegment de(nullptr, std::make_shared<TTmGermanStemmer>(), nullptr, nullptr);
    for (const auto& t : cat.english) {
      en.SetText(t);
      enWordCount += static_cast<std::size_t>(en.WordCount());
    }
    for (const auto& t : cat.german) {
      de.SetText(t);
      deWordCount += static_cast<std::size_t>(de.WordCount());
    }
    const double enRate = PerSecond(enWordCount, [&] {
      for (const auto& t : cat.english) {
        en.SetText(u"");
        en.SetText(t);
      }
    });
    const double deRate = PerSecond(deWordCount, [&] {
      for (const auto& t : cat.german) {
        de.SetText(u"");
        de.SetText(t);
      }
    });
    std::printf("split and stem (words/s): English %.0f over %zu words, German %.0f over %zu words\n", enRate,
                enWordCount, deRate, deWordCount);
  }

  // Stemming alone: the same words through ours and through Snowball.
#ifdef GS_HAVE_LIBSTEMMER
  std::printf("stemming (ours vs Snowball, same words, Snowball given them lower-cased in UTF-8):\n");
  struct Lang {
    const char* name;
    const char* snowball;
    const std::vector<WideString>* texts;
    TTmStemmerRef ours;
  } langs[] = {{"English (Porter)", "porter", &cat.english, std::make_shared<TTmEnglishStemmer>()},
               {"German", "german", &cat.german, std::make_shared<TTmGermanStemmer>()}};
  for (auto& l : langs) {
    const std::vector<WideString> words = WordsOf(*l.texts);
    std::vector<std::string> utf8;
    for (const auto& w : words) {
      WideString lower = w;
      for (auto& c : lower)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
      utf8.push_back(WideToUtf8(lower));
    }
    std::size_t sink = 0;
    const double ours = PerSecond(words.size(), [&] {
      for (const auto& w : words) sink += l.ours->Stem(w).size();
    });
    sb_stemmer* sb = sb_stemmer_new(l.snowball, "UTF_8");
    const double theirs = PerSecond(utf8.size(), [&] {
      for (const auto& w : utf8) {
        sb_stemmer_stem(sb, reinterpret_cast<const sb_symbol*>(w.data()), static_cast<int>(w.size()));
        sink += static_cast<std::size_t>(sb_stemmer_length(sb));
      }
    });
    sb_stemmer_delete(sb);
    Line(l.name, ours, "Snowball", theirs, "words");
    if (sink == 42) std::printf(" ");
  }
#else
  std::printf("stemming: Snowball (libstemmer-dev) not found at build time; no comparison\n");
#endif

  // Similarity of 80-character segments.
  std::vector<WideString> segments;
  for (const auto& t : cat.english)
    if (t.size() >= 80) segments.push_back(t.substr(0, 80));
  std::sort(segments.begin(), segments.end());
  segments.erase(std::unique(segments.begin(), segments.end()), segments.end());
  if (segments.size() > 2000) segments.resize(2000);
  std::mt19937 rng(26);
  std::vector<std::pair<WideString, WideString>> close, unrelated;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    WideString edited = segments[i];
    for (int e = 0; e < 4; ++e) {
      const std::size_t at = rng() % edited.size();
      switch (rng() % 3) {
        case 0: edited[at] = u'x'; break;
        case 1: edited.insert(edited.begin() + static_cast<long>(at), u'y'); break;
        default: edited.erase(edited.begin() + static_cast<long>(at)); break;
      }
    }
    edited.resize(80, u' ');
    close.emplace_back(segments[i], edited);
    unrelated.emplace_back(segments[i], segments[(i + 1 + rng() % (segments.size() - 1)) % segments.size()]);
  }
  std::printf("similarity of 80-character segments (%zu pairs each; ours vs edit-distance ratio):\n", close.size());
  TTmIntCorrelator correlator;
  std::vector<int> row;
  double sink = 0;
  for (auto* set : {&close, &unrelated}) {
    const double ours = PerSecond(set->size(), [&] {
      for (const auto& [a, b] : *set) sink += correlator.Correlate(a, b);
    });
    const double theirs = PerSecond(set->size(), [&] {
      for (const auto& [a, b] : *set) sink += EditRatio(a, b, row);
    });
    Line(set == &close ? "near copies (4 edits)" : "unrelated segments", ours, "edit-distance ratio", theirs,
         "pairs");
  }
  // As the fuzzy lookup scores: only pairs reaching its minimum of 0.7
  // matter, and both sides may give up on the others.
  for (auto* set : {&close, &unrelated}) {
    const double ours = PerSecond(set->size(), [&] {
      for (const auto& [a, b] : *set) sink += correlator.CorrelateAtLeast(a, b, 0.7);
    });
    const double theirs = PerSecond(set->size(), [&] {
      for (const auto& [a, b] : *set) sink += EditRatioAtLeast(a, b, 0.7, row);
    });
    Line(set == &close ? "near copies, minimum 0.7" : "unrelated, minimum 0.7", ours, "banded ratio", theirs,
         "pairs");
  }
  // The banded ratio agrees with the full one on every pair it keeps.
  for (auto* set : {&close, &unrelated})
    for (const auto& [a, b] : *set) {
      const double full = EditRatio(a, b, row), cut = EditRatioAtLeast(a, b, 0.7, row);
      if ((full >= 0.7 && cut != full) || (full < 0.7 && cut >= 0.7))
        std::printf("  banded ratio differs: %f against %f\n", cut, full);
    }
  if (sink < 0) std::printf(" ");
  return 0;
}
