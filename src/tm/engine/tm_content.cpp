// Looking texts up in a database memory, adding pairs, segments, stems and
// documents, and deleting documents with what depends on them.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "foundation/char_utils.h"
#include "foundation/scope_exit.h"
#include "foundation/string_utils.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"
#include "db/server_provider.h"
#include "db/sqlite_provider.h"
#include "platform/sqlite_engine.h"
#include "tm/engine/tm_database.h"
#include "tm/engine/tm_engine_strings.h"

namespace gs {

namespace {

WideString Trimmed(const WideString& text) {
  return WideString(TrimIf(std::u16string_view(text), [](char16_t c) { return c <= u' '; }));
}

bool SameTextIgnoringCase(const WideString& a, const WideString& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpCaseChar(a[i]) != UpCaseChar(b[i])) return false;
  return true;
}

void Bind(TGsQuery& q, TGsValues values) {
  for (std::size_t i = 0; i < values.size() && static_cast<int>(i) < q.ParamCount(); ++i)
    q.Param(static_cast<int>(i)).Value = std::move(values[i]);
}

}  // namespace

const TTmSegmentColumns& TDatabaseTranslationMemory::ColumnsOf(const TGsQuery& query) {
  // A prepared statement's columns stand where they stood when it first ran.
  auto it = segmentColumns_.find(&query);
  if (it == segmentColumns_.end()) it = segmentColumns_.emplace(&query, TTmSegmentColumns(query)).first;
  return it->second;
}

TGsQuery& TDatabaseTranslationMemory::CachedQuery(const std::string& sql) {
  auto& slot = statements_[sql];
  if (!slot) slot = database_->CreateQuery(sql, true);
  return *slot;
}

// ---- lookup ----

std::unique_ptr<TTmSegmentObject> TDatabaseTranslationMemory::FindExact(const WideString& text, int languageId,
                                                                        int node, bool native,
                                                                        std::size_t utf8Length, TExactCase exactCase) {
  if (static_cast<int>(utf8Length) < maxDataLength_) {
    WideChar hotkey = 0;
    const WideString plain = StripHotkey(text, hotkey);
    const bool ci = database_->GetDatabaseType() != dtADO;
    const WideString hotkeyText = hotkey ? WideString(1, hotkey) : WideString();
    // The statements of both look-ups, with and without the case-insensitive
    // collation, made once. Texts equal but for their case are few, so a
    // look-up that prefers one spelling reads them all.
    auto statement = [](bool byNode, bool collated, bool all) {
      const std::string collate = collated ? " COLLATE GSNOCASE" : "";
      const std::string limit = all ? "" : " LIMIT 1";
      return byNode ? "SELECT * FROM GSSEGMENT WHERE NODE=:NODE AND +LANGID=:LANGID AND +DATA=:DATA" + collate +
                          " AND +HOTKEY=:HOTKEY" + collate + limit
                    : "SELECT * FROM GSSEGMENT WHERE +LANGID=:LANGID AND DATA=:DATA" + collate +
                          " AND +NATIVE=:NATIVE AND +HOTKEY=:HOTKEY" + collate + limit;
    };
    static const std::string kStatements[2][2][2] = {
        {{statement(false, false, false), statement(false, false, true)},
         {statement(false, true, false), statement(false, true, true)}},
        {{statement(true, false, false), statement(true, false, true)},
         {statement(true, true, false), statement(true, true, true)}}};
    const bool all = exactCase != ecAny;
    TGsQuery* q = &CachedQuery(kStatements[node != -1][ci][all]);
    if (node == -1) {
      // The text's index finds the row; the language would only widen it.
      q->Param(0).Value = TGsValue::Integer(languageId);
      q->Param(1).Value = TGsValue::Wide(plain);
      q->Param(2).Value = TGsValue::Integer(native ? 1 : 0);
      q->Param(3).Value = TGsValue::Wide(hotkeyText);
    } else {
      q->Param(0).Value = TGsValue::Integer(node);
      q->Param(1).Value = TGsValue::Integer(languageId);
      q->Param(2).Value = TGsValue::Wide(plain);
      q->Param(3).Value = TGsValue::Wide(hotkeyText);
    }
    q->Open();
    std::unique_ptr<TTmSegmentObject> first;
    const TTmSegmentColumns& columns = ColumnsOf(*q);
    for (; !q->Eof(); q->Next()) {
      auto segment = CreateTmObject<TTmSegmentObject>();
      segment->ReadRow(*q, columns);
      if (!all || (segment->Data() == plain && segment->Hotkey == hotkey)) {
        q->Close();
        return segment;
      }
      if (!first && exactCase == ecPreferSame) first = std::move(segment);
    }
    q->Close();
    return first;
  }
  auto segment = CreateTmObject<TTmSegmentObject>();
  segment->SetLongData(text);
  TGsQuery* q;
  // The embedded engine's hash index leaves out the short texts' zeros; the
  // extra term lets it serve every other hash.
  const std::string hashed = segment->HashValue != 0 ? " AND HASHVALUE<>0" : "";
  if (node == -1) {
    q = &CachedQuery("SELECT * FROM GSSEGMENT WHERE HASHVALUE=:HASHVALUE" + hashed +
                     " AND LANGID=:LANGID AND NATIVE=:NATIVE");
    Bind(*q, {TGsValue::Integer(segment->HashValue), TGsValue::Integer(languageId),
              TGsValue::Integer(native ? 1 : 0)});
  } else {
    q = &CachedQuery("SELECT * FROM GSSEGMENT WHERE HASHVALUE=:HASHVALUE" + hashed +
                     " AND NODE=:NODE AND LANGID=:LANGID AND NATIVE=:NATIVE");
    Bind(*q, {TGsValue::Integer(segment->HashValue), TGsValue::Integer(node), TGsValue::Integer(languageId),
              TGsValue::Integer(native ? 1 : 0)});
  }
  q->Open();
  std::unique_ptr<TTmSegmentObject> first;
  for (; !q->Eof(); q->Next()) {
    auto row = CreateTmObject<TTmSegmentObject>();
    row->ReadRow(*q);
    if (exactCase != ecAny && row->LongData() == text) {
      q->Close();
      return row;
    }
    if (!first && exactCase != ecSameOnly && SameTextIgnoringCase(row->LongData(), text)) {
      if (exactCase == ecAny) {
        q->Close();
        return row;
      }
      first = std::move(row);
    }
  }
  q->Close();
  return first;
}

bool TDatabaseTranslationMemory::ExactPass(const WideString& text, int languageId, bool native,
                                           std::size_t utf8Length, double minMatch, void* userData,
                                           const TTmMatchCallback& callback) {
  // Of the stored texts equal to it but for their case, the text's own
  // spelling is the one a lookup gives.
  auto segment = FindExact(text, languageId, -1, native, utf8Length, ecPreferSame);
  if (!segment) return false;
  double score = Correlator ? Correlator->Correlate(text, segment->SegmentDisplayText()) : 1.0;
  if (!native && score == 1.0) score = 0.99;
  if (callback) callback(userData, *this, *segment, minMatch, score);
  return true;
}

bool TDatabaseTranslationMemory::Search(const WideString& text, TTmFuzzyType matchType, double minMatch,
                                        void* userData, const TTmMatchCallback& callback, bool bidirectional,
                                        bool stopOnPerfect) {
  if (IsMapping()) throw TmException(STmRemapping);
  if (!CheckRight(tmrRead)) return false;
  // The stem tables hold the open batch's rows too.
  WriteBatchRows();
  int exact = -1, fallback = -1;
  if (!ResolveLanguageIds(Language, exact, fallback)) return false;
  const WideString trimmed = Trimmed(text);
  // Only the fuzzy pass asks for the text's stems.
  const bool fuzzy = (Options & tmoFuzzy) && minMatch < 1.0;
  if (fuzzy && !Segmenter()) InitLanguageTools(Language);
  if (fuzzy && Segmenter()) Segmenter()->SetText(trimmed);
  const std::size_t utf8Length = Utf8Size(trimmed);
  auto exactPass = [&](bool native) {
    bool found = exact != -1 && ExactPass(trimmed, exact, native, utf8Length, minMatch, userData, callback);
    if (!found && fallback != -1)
      found = ExactPass(trimmed, fallback, native, utf8Length, minMatch, userData, callback);
    return found;
  };
  bool found = exactPass(true);
  if (found && stopOnPerfect) return true;
  if (minMatch != 1.0 || bidirectional) {
    if (!found && bidirectional) found = exactPass(false);
    // At the minimum of 1 only a text equal to this one could be accepted,
    // and the exact passes have looked for it: the fuzzy pass would only
    // read candidates to drop them all.
    if (fuzzy) {
      const int id = exact != -1 ? exact : fallback;
      if (id != -1) found = FuzzyPass(trimmed, id, matchType, minMatch, userData, callback) || found;
    }
  }
  return found;
}

bool TDatabaseTranslationMemory::Accepts(const WideString& text, const WideString& candidate, double minMatch,
                                         double& score) {
  // Candidates below the minimum are dropped, so their exact score is
  // never needed.
  score = Correlator ? Correlator->CorrelateAtLeast(text, candidate, minMatch) : 0.0;
  return score >= minMatch;
}

bool TDatabaseTranslationMemory::FuzzyPass(const WideString& text, int languageId, TTmFuzzyType matchType,
                                           double minMatch, void* userData, const TTmMatchCallback& callback) {
  fuzzyReadSets_.clear();
  fuzzyText_ = &text;
  fuzzyMinimum_ = minMatch;
  std::unique_ptr<TGsQuery> candidates;
  {
    TGsScopeExit done([this] { fuzzyText_ = nullptr; });
    candidates = matchType != fmtCloseToMatch ? FindFuzzyCandidates(languageId, minMatch) : FindByStemKey(languageId);
  }
  if (!candidates) return false;
  // The native texts of the sets read for the first time, kept for later
  // lookups once every row of them has been read.
  std::unordered_map<std::int32_t, std::vector<WideString>> read;
  bool found = false, complete = true;
  auto segment = CreateTmObject<TTmSegmentObject>();
  const TTmSegmentColumns columns(*candidates);
  for (; !candidates->Eof(); candidates->Next()) {
    segment->ReadRow(*candidates, columns);
    const WideString display = segment->SegmentDisplayText();
    if (std::binary_search(fuzzyReadSets_.begin(), fuzzyReadSets_.end(), segment->StemId))
      read[segment->StemId].push_back(display);
    const bool seen = std::any_of(Matches.begin(), Matches.end(),
                                  [&](const TTmMatch& m) { return m.Segment && m.Segment->Node == segment->Node; });
    if (seen) continue;
    double score = 0;
    if (!Accepts(text, display, minMatch, score)) continue;
    found = true;
    if (callback && !callback(userData, *this, *segment, minMatch, score)) {
      complete = false;
      break;
    }
  }
  if (complete)
    for (std::int32_t set : fuzzyReadSets_) {
      std::vector<WideString>& texts = read[set];
      // A set's entry is counted as the characters its bookkeeping takes.
      candidateTextChars_ += 32;
      for (const WideString& t : texts) candidateTextChars_ += t.size() + 16;
      candidateTexts_[set] = std::move(texts);
    }
  fuzzyReadSets_.clear();
  return found;
}

std::vector<std::int32_t> TDatabaseTranslationMemory::GetQueryStemIds() {
  std::vector<std::int32_t> ids;
  queryStemLengths_.clear();
  queryKnownLength_ = queryUnknownLength_ = queryUnknownEdits_ = 0;
  if (!Segmenter()) return ids;
  // The stem column's index ignores case: it narrows the search to the
  // stem's spellings, and the exact comparison picks the one asked for. A
  // plain exact comparison would read the whole table for every stem.
  TGsQuery& q = CachedQuery("SELECT ID FROM GSSTEM WHERE DATA=:DATA COLLATE GSNOCASE AND +DATA=:EXACT");
  for (const WideString& stem : Segmenter()->Stems()) {
    if (stem.empty()) continue;
    Bind(q, {TGsValue::Wide(stem), TGsValue::Wide(stem)});
    q.Open();
    if (!q.Eof()) {
      const auto id = static_cast<std::int32_t>(q.Field(0).AsInteger());
      auto at = std::lower_bound(ids.begin(), ids.end(), id);
      if (at == ids.end() || *at != id) ids.insert(at, id);
      int& length = queryStemLengths_[id];
      length = std::max(length, static_cast<int>(stem.size()));
      queryKnownLength_ += static_cast<int>(stem.size());
    } else {
      queryUnknownLength_ += static_cast<int>(stem.size());
      queryUnknownEdits_ += std::min(static_cast<int>(stem.size()), 2);
    }
    q.Close();
  }
  return ids;
}

std::vector<std::int32_t> TDatabaseTranslationMemory::FilterStemCandidates(const std::vector<std::int32_t>& stemIds,
                                                                           int minCommon, int maxStems) {
  std::vector<std::int32_t> result;
  ITmDynamicMap* map = DynamicMap.get();
  if (!map) return result;
  // A set that shares several stems with the text is in several lists:
  // the lists are joined first, so each set is looked up and counted once.
  std::vector<std::int32_t> seeds;
  for (std::int32_t stemId : stemIds) {
    TTmDynamicNode* stem = map->FindStem(stemId);
    if (!stem || static_cast<int>(stem->Items.size()) > Threshold) continue;
    seeds.insert(seeds.end(), stem->Items.begin(), stem->Items.end());
  }
  std::sort(seeds.begin(), seeds.end());
  seeds.erase(std::unique(seeds.begin(), seeds.end()), seeds.end());
  for (std::int32_t setId : seeds) {
    TTmDynamicNode* set = map->FindStemSet(setId);
    if (!set) continue;
    if (maxStems >= 0 && static_cast<int>(set->Items.size()) > maxStems) continue;
    if (minCommon > 1) {
      int common = 0;
      for (std::int32_t id : stemIds)
        if (std::binary_search(set->Items.begin(), set->Items.end(), id)) ++common;
      if (common < minCommon) continue;
    }
    result.push_back(setId);
  }
  return result;
}

std::vector<std::int32_t> TDatabaseTranslationMemory::FilterFrequentStemCandidates(
    const std::vector<std::int32_t>& stemIds, int minCommon, int maxStems, int stemCount) {
  std::vector<std::int32_t> result;
  ITmDynamicMap* map = DynamicMap.get();
  if (!map || Threshold <= 0) return result;
  std::vector<const std::vector<std::int32_t>*> lists;
  for (std::int32_t stemId : stemIds) {
    TTmDynamicNode* stem = map->FindStem(stemId);
    if (stem && static_cast<int>(stem->Items.size()) > Threshold) lists.push_back(&stem->Items);
  }
  // A set the first stage missed shares only frequent stems with the text,
  // so it lies in at least MinCommon of their lists.
  const std::size_t need = static_cast<std::size_t>(std::max(minCommon, 1));
  if (lists.size() < need) return result;
  // One merge over the sorted lists counts each set's lists.
  std::vector<std::size_t> at(lists.size(), 0);
  std::vector<std::pair<int, std::int32_t>> found;  // distance in stem count, set
  for (;;) {
    std::int32_t low = 0;
    bool any = false;
    for (std::size_t k = 0; k < lists.size(); ++k)
      if (at[k] < lists[k]->size() && (!any || (*lists[k])[at[k]] < low)) {
        low = (*lists[k])[at[k]];
        any = true;
      }
    if (!any) break;
    std::size_t count = 0;
    for (std::size_t k = 0; k < lists.size(); ++k)
      if (at[k] < lists[k]->size() && (*lists[k])[at[k]] == low) {
        ++count;
        ++at[k];
      }
    if (count < need) continue;
    TTmDynamicNode* set = map->FindStemSet(low);
    if (!set) continue;
    const int size = static_cast<int>(set->Items.size());
    if (maxStems >= 0 && size > maxStems) continue;
    found.emplace_back(std::abs(size - stemCount), low);
  }
  if (static_cast<int>(found.size()) > Threshold) {
    std::nth_element(found.begin(), found.begin() + Threshold, found.end());
    found.resize(static_cast<std::size_t>(Threshold));
  }
  result.reserve(found.size());
  for (const auto& f : found) result.push_back(f.second);
  std::sort(result.begin(), result.end());
  return result;
}

std::unique_ptr<TGsQuery> TDatabaseTranslationMemory::FindFuzzyCandidates(int languageId, double minMatch) {
  const std::vector<std::int32_t> stemIds = GetQueryStemIds();
  if (stemIds.empty()) return nullptr;
  const int n = Segmenter() ? Segmenter()->StemCount() : 0;
  int minCommon = static_cast<int>(std::nearbyint(n * minMatch));
  if (minCommon == 0) minCommon = 1;
  const int maxStems = static_cast<int>(std::nearbyint(n * (2 - minMatch)));
  CatchUpMap();
  if (!DynamicMap || mapStale_ || DynamicMap->GetState() == kMapRebuild) {
    // Where the count keeps a set with one word changed, it finds what the
    // shared length would, at less cost for long texts.
    sharedLengthNeeded_ = minCommon > n - 1 ? SharedLengthNeeded(minMatch) : 0;
    auto candidates = QueryFuzzyCandidates(stemIds, languageId, minCommon, maxStems);
    sharedLengthNeeded_ = 0;
    return candidates;
  }
  std::vector<std::int32_t> sets = FilterStemCandidates(stemIds, minCommon, maxStems);
  const std::vector<std::int32_t> frequent = FilterFrequentStemCandidates(stemIds, minCommon, maxStems, n);
  if (!frequent.empty()) {
    std::vector<std::int32_t> both;
    both.reserve(sets.size() + frequent.size());
    std::set_union(sets.begin(), sets.end(), frequent.begin(), frequent.end(), std::back_inserter(both));
    sets.swap(both);
  }
  if (sets.empty()) return nullptr;
  // Every id is a number the map holds, never text from outside.
  std::string sql = "SELECT * FROM GSSEGMENT WHERE STEMID=" + std::to_string(sets[0]);
  for (std::size_t i = 1; i < sets.size(); ++i) sql += " OR STEMID=" + std::to_string(sets[i]);
  auto q = database_->CreateQuery(sql, false);
  q->Open();
  return q;
}

int TDatabaseTranslationMemory::SharedLengthNeeded(double minMatch) const {
  if (!Segmenter() || minMatch <= 0 || minMatch >= 1) return 0;
  // A match at the minimum no longer than the text is (1 - Minimum) times
  // its length edits away. A stem of the memory's that a set lacks is taken
  // as rewritten, an edit a letter; a stem the memory does not know at all
  // is most often a word misspelt, an edit or two.
  const double edits = (1 - minMatch) * static_cast<double>(Segmenter()->Text().size());
  const double half = (queryKnownLength_ + queryUnknownLength_) / 2.0;
  return static_cast<int>(std::ceil(std::max(half, queryKnownLength_ + queryUnknownEdits_ - edits) - 1e-9));
}

void TDatabaseTranslationMemory::ForgetStemCaches() {
  stemSets_.clear();
  setSizes_.clear();
  setSizeById_.clear();
  candidateTexts_.clear();
  candidateTextChars_ = 0;
  setSizesAsked_ = 0;
  setCount_ = -1;
  allSetSizes_ = false;
  stemSetEntries_ = 0;
  stemIndex_.Clear();
  stemLookups_ = 0;
  stemCacheMark_ = {-1, -1};
}

void TDatabaseTranslationMemory::CheckStemCaches() {
  // Any commit (this connection's too) moves the mark.
  const auto mark = WriteMark();
  if (mark == stemCacheMark_) return;
  ForgetStemCaches();
  stemCacheMark_ = mark;
}

const std::vector<std::int32_t>& TDatabaseTranslationMemory::StemSets(std::int32_t stemId) {
  auto it = stemSets_.find(stemId);
  if (it != stemSets_.end()) return it->second;
  TGsQuery& q = CachedQuery("SELECT SEGMENTSTEMID FROM GSSTEMLINK WHERE STEMID=:STEMID");
  q.Param(0).Value = TGsValue::Integer(stemId);
  q.Open();
  std::vector<std::int32_t> sets;
  for (; !q.Eof(); q.Next()) sets.push_back(static_cast<std::int32_t>(q.Field(0).AsInteger()));
  q.Close();
  std::sort(sets.begin(), sets.end());
  sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
  stemSetEntries_ += sets.size();
  return stemSets_.emplace(stemId, std::move(sets)).first->second;
}

bool TDatabaseTranslationMemory::HaveStemIndex() {
  if (stemIndex_.Loaded) return true;
  // The whole table is read once a run of lookups since the caches were
  // last forgotten has read as many links stem by stem (and asked for as
  // many sizes) as there are sets, some sixth of the table: the lookups
  // between two writes of an editing session still read only their own
  // stems, while a run of lookups gets every set's size at once and lists
  // it can cut to the sizes it takes.
  constexpr std::size_t kRunOfLookups = 16;
  if (stemLookups_ < kRunOfLookups) return false;
  if (static_cast<std::int64_t>(stemSetEntries_ + setSizesAsked_) < SetCount()) return false;
  if (stemIndexTooLargeAt_ >= 0 && SetCount() >= stemIndexTooLargeAt_) return false;
  constexpr std::size_t kMostEntries = std::size_t(1) << 24;  // the bound of the lists read stem by stem
  TStemIndex index;
  setSizeById_.clear();
  setSizes_.clear();
  {
    std::int32_t lastStem = 0, lastSet = 0;
    bool any = false;
    // Sizes are counted where NoteSetSize keeps them: IDs up to the bound
    // of the size array in an array, any beyond in a map.
    const std::int64_t denseBound = 2 * SetCount() + 65536;
    std::vector<int> counts;
    std::unordered_map<std::int32_t, int> farCounts;
    // False once the index is too large to hold.
    auto add = [&](std::int32_t stem, std::int32_t set) {
      // A set's size counts every link row it has, as the sizes read one
      // set at a time do; its list holds it once.
      if (set >= 0 && set < denseBound) {
        if (static_cast<std::size_t>(set) >= counts.size())
          counts.resize(std::max<std::size_t>(static_cast<std::size_t>(set) + 1, counts.size() * 2), 0);
        ++counts[static_cast<std::size_t>(set)];
      } else {
        ++farCounts[set];
      }
      if (!any || stem != lastStem) {
        index.Stems.push_back(stem);
        index.SetFrom.push_back(static_cast<std::uint32_t>(index.Sets.size()));
      } else if (set == lastSet) {
        return true;
      }
      any = true;
      lastStem = stem;
      lastSet = set;
      index.Sets.push_back(set);
      return index.Sets.size() <= kMostEntries;
    };
    const std::string sql = "SELECT STEMID, SEGMENTSTEMID FROM GSSTEMLINK ORDER BY STEMID, SEGMENTSTEMID";
    // The embedded engine's rows are read straight from its statement: the
    // table has several links a set, and a dataset's row costs more than
    // the link it holds.
    if (auto* sqlite = dynamic_cast<TGsSqliteProvider*>(&database_->Provider())) {
      auto links = sqlite->Connection().Prepare(sql);
      while (links->Step())
        if (!add(static_cast<std::int32_t>(links->ColumnInt64(0)), static_cast<std::int32_t>(links->ColumnInt64(1))))
          break;
    } else {
      auto q = database_->CreateQuery(sql, false);
      q->Open();
      for (; !q->Eof(); q->Next())
        if (!add(static_cast<std::int32_t>(q->Field(0).AsInteger()), static_cast<std::int32_t>(q->Field(1).AsInteger())))
          break;
      q->Close();
    }
    setSizeById_ = std::move(counts);
    setSizes_ = std::move(farCounts);
  }
  if (index.Sets.size() > kMostEntries) {
    setSizeById_.clear();
    setSizes_.clear();
    allSetSizes_ = false;
    stemIndex_.Clear();
    stemIndexTooLargeAt_ = SetCount();
    return false;
  }
  index.SetFrom.push_back(static_cast<std::uint32_t>(index.Sets.size()));
  // Each stem's sets by size, by ID within a size: a stem's sets come by
  // ID, and a stable counting sort on their sizes keeps that order.
  std::vector<std::int32_t> sizes, sorted;
  std::vector<std::uint32_t> place;
  for (std::size_t k = 0; k + 1 < index.SetFrom.size(); ++k) {
    index.RunFrom.push_back(static_cast<std::uint32_t>(index.Runs.size()));
    const std::uint32_t from = index.SetFrom[k], to = index.SetFrom[k + 1];
    sizes.clear();
    int largest = 0;
    for (std::uint32_t i = from; i < to; ++i) {
      sizes.push_back(KnownSetSize(index.Sets[i]));
      largest = std::max(largest, sizes.back());
    }
    place.assign(static_cast<std::size_t>(largest) + 2, 0);
    for (std::int32_t size : sizes) ++place[static_cast<std::size_t>(size) + 1];
    for (std::size_t size = 0; size <= static_cast<std::size_t>(largest); ++size) {
      if (place[size + 1]) index.Runs.emplace_back(static_cast<std::int32_t>(size), from + place[size]);
      place[size + 1] += place[size];
    }
    sorted.resize(sizes.size());
    for (std::uint32_t i = from; i < to; ++i)
      sorted[place[static_cast<std::size_t>(sizes[i - from])]++] = index.Sets[i];
    std::copy(sorted.begin(), sorted.end(), index.Sets.begin() + from);
  }
  index.RunFrom.push_back(static_cast<std::uint32_t>(index.Runs.size()));
  index.Loaded = true;
  stemIndex_ = std::move(index);
  allSetSizes_ = true;
  // The lists read one stem at a time are now in the index.
  stemSets_.clear();
  return true;
}

std::vector<std::int32_t> TDatabaseTranslationMemory::EmbeddedCandidateSets(const std::vector<std::int32_t>& stemIds,
                                                                            int minCommon, int maxStems) {
  CheckStemCaches();
  // The links table is the bound: a cache as large holds it all. It is
  // trimmed only here, before this lookup holds any of its lists.
  constexpr std::size_t kMostEntries = std::size_t(1) << 24;
  if (stemSetEntries_ > kMostEntries) {
    stemSets_.clear();
    stemSetEntries_ = 0;
  }
  ++stemLookups_;
  const bool indexed = HaveStemIndex();
  const int known = static_cast<int>(stemIds.size());
  // A stem's sets, or those of one size, as a range of sorted IDs.
  struct TStemList {
    const std::int32_t* begin;
    const std::int32_t* end;
    int length;
    std::size_t Size() const { return static_cast<std::size_t>(end - begin); }
  };
  std::vector<TStemList> all;
  // Of each of the text's stems in the index: where its runs of sizes lie.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
  std::vector<std::uint32_t> setsEnd;
  for (std::int32_t id : stemIds) {
    const auto length = queryStemLengths_.find(id);
    const int stemLength = length != queryStemLengths_.end() ? length->second : 0;
    if (indexed) {
      const TStemIndex& x = stemIndex_;
      const auto at = std::lower_bound(x.Stems.begin(), x.Stems.end(), id);
      if (at == x.Stems.end() || *at != id) {
        runs.emplace_back(0, 0);
        setsEnd.push_back(0);
      } else {
        const auto k = static_cast<std::size_t>(at - x.Stems.begin());
        runs.emplace_back(x.RunFrom[k], x.RunFrom[k + 1]);
        setsEnd.push_back(x.SetFrom[k + 1]);
      }
      all.push_back({nullptr, nullptr, stemLength});
    } else {
      const std::vector<std::int32_t>& sets = StemSets(id);
      all.push_back({sets.data(), sets.data() + sets.size(), stemLength});
    }
  }
  const int lengthNeeded = sharedLengthNeeded_;
  std::vector<std::int32_t> shared;
  // The sets of Lists that the rules take. Without the index, the lists
  // hold sets of any size; with it, sets of one size, which MaxStems takes.
  std::vector<std::size_t> at;
  auto collect = [&](std::vector<TStemList>& lists, bool sizesTaken) {
    // The text's stems, those linked to the fewest sets first.
    std::sort(lists.begin(), lists.end(), [](const TStemList& a, const TStemList& b) { return a.Size() < b.Size(); });
    // A set that shares MinCommon of the K known stems is linked to one of
    // any K - MinCommon + 1 of them: the rarest are taken, so the sets that
    // share only a frequent stem ("s" of "%s") are never counted. A set
    // taken by the shared length is linked to one of the rarest stems that
    // leave less than that length behind them. Each seeded set's shared
    // stems are counted in every list.
    int seedLists = std::max(0, known - minCommon + 1);
    if (lengthNeeded > 0) {
      int after = 0;
      int byLength = known;
      while (byLength > 0 && after + lists[static_cast<std::size_t>(byLength - 1)].length < lengthNeeded)
        after += lists[static_cast<std::size_t>(--byLength)].length;
      seedLists = std::max(seedLists, byLength);
    }
    seedLists = std::min(seedLists, known);
    // The length of the stems from list i on, for giving up on a set early.
    std::vector<int> lengthFrom(static_cast<std::size_t>(known) + 1, 0);
    for (int i = known - 1; i >= 0; --i)
      lengthFrom[static_cast<std::size_t>(i)] =
          lengthFrom[static_cast<std::size_t>(i) + 1] + lists[static_cast<std::size_t>(i)].length;
    // The seed lists are merged in the sets' order, so a set's shared stems
    // are counted as it comes and each other list is searched on from where
    // the last set stopped: the work is one pass over the seeds, not a sort
    // of them. A set already known to hold more than MaxStems stems is let
    // go before its other lists are searched.
    at.assign(static_cast<std::size_t>(known), 0);
    auto contains = [&](int i, std::int32_t set) {
      const TStemList& list = lists[static_cast<std::size_t>(i)];
      const std::size_t size = list.Size();
      std::size_t& from = at[static_cast<std::size_t>(i)];
      std::size_t low = from, high = from, step = 1;
      while (high < size && list.begin[high] < set) {
        low = high + 1;
        high += step;
        step *= 2;
      }
      high = std::min(high, size);
      from = static_cast<std::size_t>(std::lower_bound(list.begin + low, list.begin + high, set) - list.begin);
      return from < size && list.begin[from] == set;
    };
    for (;;) {
      bool any = false;
      std::int32_t set = 0;
      for (int i = 0; i < seedLists; ++i) {
        const TStemList& list = lists[static_cast<std::size_t>(i)];
        const std::size_t from = at[static_cast<std::size_t>(i)];
        if (from < list.Size() && (!any || list.begin[from] < set)) {
          set = list.begin[from];
          any = true;
        }
      }
      if (!any) break;
      int common = 0, length = 0;
      for (int i = 0; i < seedLists; ++i) {
        const TStemList& list = lists[static_cast<std::size_t>(i)];
        std::size_t& from = at[static_cast<std::size_t>(i)];
        if (from < list.Size() && list.begin[from] == set) {
          ++common;
          length += list.length;
          // A list holds each set once.
          ++from;
        }
      }
      if (maxStems >= 0 && !sizesTaken) {
        const int size = KnownSetSize(set);
        if (size > maxStems) continue;
      }
      auto taken = [&] { return common >= minCommon || (lengthNeeded > 0 && length >= lengthNeeded); };
      for (int i = seedLists; i < known && !taken(); ++i) {
        if (common + (known - i) < minCommon &&
            (lengthNeeded <= 0 || length + lengthFrom[static_cast<std::size_t>(i)] < lengthNeeded))
          break;
        if (contains(i, set)) {
          ++common;
          length += lists[static_cast<std::size_t>(i)].length;
        }
      }
      if (taken()) shared.push_back(set);
    }
  };
  if (!indexed) {
    collect(all, false);
  } else if (known > 0) {
    // A set's size is at least the number of stems it shares, so without
    // the shared length no set below MinCommon can be taken. Size by size,
    // each stem's sets of that size are one run of its list.
    const TStemIndex& x = stemIndex_;
    int smallest = std::numeric_limits<int>::max(), largest = 0;
    for (const auto& [from, to] : runs)
      if (from < to) {
        smallest = std::min(smallest, x.Runs[from].first);
        largest = std::max(largest, x.Runs[to - 1].first);
      }
    const int low = std::max(smallest, lengthNeeded > 0 ? 0 : minCommon);
    const int high = maxStems >= 0 ? std::min(largest, maxStems) : largest;
    std::vector<TStemList> lists(all.size());
    std::vector<std::uint32_t> next(runs.size());
    for (std::size_t k = 0; k < runs.size(); ++k)
      next[k] = static_cast<std::uint32_t>(
          std::lower_bound(x.Runs.begin() + runs[k].first, x.Runs.begin() + runs[k].second, low,
                           [](const std::pair<std::int32_t, std::uint32_t>& r, int size) { return r.first < size; }) -
          x.Runs.begin());
    for (int size = low; size <= high; ++size) {
      int filled = 0;
      for (std::size_t k = 0; k < runs.size(); ++k) {
        lists[k] = {nullptr, nullptr, all[k].length};
        std::uint32_t& r = next[k];
        if (r < runs[k].second && x.Runs[r].first == size) {
          const std::uint32_t end = r + 1 < runs[k].second ? x.Runs[r + 1].second : setsEnd[k];
          lists[k].begin = x.Sets.data() + x.Runs[r].second;
          lists[k].end = x.Sets.data() + end;
          ++r;
          ++filled;
        }
      }
      if (filled == 0 || (filled < minCommon && lengthNeeded <= 0)) continue;
      collect(lists, true);
    }
    // In the order of IDs, as without the index.
    std::sort(shared.begin(), shared.end());
  }
  if (maxStems < 0 || shared.empty()) return shared;
  // The sets' sizes, from the index that holds a set's stems: a few
  // hundred sets at a time while few have been asked for, and all of them in
  // one pass over the index once the sets asked for come to a share of the
  // table that makes that pass the cheaper one.
  std::vector<std::int32_t> unknown;
  for (std::int32_t id : shared)
    if (KnownSetSize(id) == 0) unknown.push_back(id);
  if (!unknown.empty() && !allSetSizes_) {
    setSizesAsked_ += unknown.size();
    if (static_cast<std::int64_t>(setSizesAsked_) * 4 > SetCount()) {
      auto q = database_->CreateQuery("SELECT SEGMENTSTEMID, COUNT(*) FROM GSSTEMLINK GROUP BY SEGMENTSTEMID", false);
      q->Open();
      for (; !q->Eof(); q->Next())
        NoteSetSize(static_cast<std::int32_t>(q->Field(0).AsInteger()), static_cast<int>(q->Field(1).AsInteger()));
      q->Close();
      allSetSizes_ = true;
      unknown.clear();
    }
  }
  for (std::size_t from = 0; from < unknown.size(); from += 500) {
    std::string ids;
    for (std::size_t i = from; i < std::min(unknown.size(), from + 500); ++i)
      ids += (ids.empty() ? "" : ",") + std::to_string(unknown[i]);
    // Every number is a set ID the links gave.
    auto q = database_->CreateQuery(
        "SELECT SEGMENTSTEMID, COUNT(*) FROM GSSTEMLINK WHERE SEGMENTSTEMID IN (" + ids + ") GROUP BY SEGMENTSTEMID",
        false);
    q->Open();
    for (; !q->Eof(); q->Next())
      NoteSetSize(static_cast<std::int32_t>(q->Field(0).AsInteger()), static_cast<int>(q->Field(1).AsInteger()));
    q->Close();
  }
  std::vector<std::int32_t> kept;
  for (std::int32_t id : shared) {
    const int size = KnownSetSize(id);
    if (size > 0 && size <= maxStems) kept.push_back(id);
  }
  return kept;
}

std::int64_t TDatabaseTranslationMemory::SetCount() {
  if (setCount_ < 0) {
    auto q = database_->CreateQuery("SELECT COUNT(*) FROM GSSEGMENTSTEM", false);
    q->Open();
    setCount_ = q->Eof() ? 0 : q->Field(0).AsInteger();
    q->Close();
  }
  return setCount_;
}

int TDatabaseTranslationMemory::KnownSetSize(std::int32_t setId) const {
  if (setId >= 0 && static_cast<std::size_t>(setId) < setSizeById_.size())
    return setSizeById_[static_cast<std::size_t>(setId)];
  const auto size = setSizes_.find(setId);
  return size != setSizes_.end() ? size->second : 0;
}

void TDatabaseTranslationMemory::NoteSetSize(std::int32_t setId, int size) {
  // The memory numbers its sets from 0 up, so most IDs index a plain array;
  // one far beyond the sets' count goes to the map instead of growing it.
  const std::int64_t denseBound = 2 * SetCount() + 65536;
  if (setId >= 0 && setId < denseBound) {
    if (static_cast<std::size_t>(setId) >= setSizeById_.size())
      setSizeById_.resize(std::max<std::size_t>(static_cast<std::size_t>(setId) + 1, setSizeById_.size() * 2), 0);
    setSizeById_[static_cast<std::size_t>(setId)] = size;
  } else {
    setSizes_[setId] = size;
  }
}

std::vector<std::int32_t> TDatabaseTranslationMemory::SetsToRead(const std::vector<std::int32_t>& sets,
                                                                 int languageId) {
  // The sets of common stems come back in lookup after lookup: a set whose
  // texts were read before is read again only when one of them is a match.
  // The texts are those of one language, kept as long as the stem caches
  // and within a bound of some 16 MB of text (trimmed here, before any is
  // looked at).
  constexpr std::size_t kMostTextChars = std::size_t(1) << 23;
  if (candidateTextsLanguage_ != languageId || candidateTextChars_ > kMostTextChars) {
    candidateTexts_.clear();
    candidateTextChars_ = 0;
    candidateTextsLanguage_ = languageId;
  }
  fuzzyReadSets_.clear();
  if (!fuzzyText_) return sets;
  std::vector<std::int32_t> toRead;
  for (std::int32_t set : sets) {
    const auto texts = candidateTexts_.find(set);
    if (texts == candidateTexts_.end()) {
      toRead.push_back(set);
      fuzzyReadSets_.push_back(set);
      continue;
    }
    double score = 0;
    for (const WideString& t : texts->second)
      if (Accepts(*fuzzyText_, t, fuzzyMinimum_, score)) {
        toRead.push_back(set);
        break;
      }
  }
  return toRead;
}

std::unique_ptr<TGsQuery> TDatabaseTranslationMemory::QueryFuzzyCandidates(const std::vector<std::int32_t>& stemIds,
                                                                          int languageId, int minCommon,
                                                                          int maxStems) {
  WriteBatchRows();
  if (static_cast<int>(stemIds.size()) < minCommon && sharedLengthNeeded_ <= 0) return nullptr;
  // Every number in these statements is an ID the memory gave or a count
  // made from the text's stems, never text from outside.
  std::string where;
  if (database_->GetDatabaseType() == dtDBISAM) {
    std::vector<std::int32_t> sets = EmbeddedCandidateSets(stemIds, minCommon, maxStems);
    sets = SetsToRead(sets, languageId);
    if (sets.empty()) return nullptr;
    for (std::size_t from = 0; from < sets.size(); from += 1000) {
      std::string ids;
      for (std::size_t i = from; i < std::min(sets.size(), from + 1000); ++i)
        ids += (ids.empty() ? "" : ",") + std::to_string(sets[i]);
      where += (where.empty() ? "" : " OR ") + std::string("STEMID IN (") + ids + ")";
    }
  } else {
    // A server keeps the links by stem first and counts them itself: the
    // sets that share fewer than MinCommon of the text's stems are left
    // there, and those with more than MaxStems stems (one more than the
    // commas of their stem key) once joined to their key.
    std::string all;
    for (std::int32_t id : stemIds) all += (all.empty() ? "" : ",") + std::to_string(id);
    // The shared length (SharedLengthNeeded) adds up each shared stem's.
    std::string having = "COUNT(*) >= " + std::to_string(minCommon);
    if (sharedLengthNeeded_ > 0) {
      std::string lengths;
      for (std::int32_t id : stemIds)
        if (const auto length = queryStemLengths_.find(id); length != queryStemLengths_.end())
          lengths += " WHEN " + std::to_string(id) + " THEN " + std::to_string(length->second);
      if (!lengths.empty())
        having += " OR SUM(CASE STEMID" + lengths + " ELSE 0 END) >= " + std::to_string(sharedLengthNeeded_);
    }
    std::string sql = "SELECT S.* FROM GSSEGMENT S JOIN GSSEGMENTSTEM K ON K.ID=S.STEMID WHERE S.STEMID IN (SELECT "
                      "SEGMENTSTEMID FROM GSSTEMLINK WHERE STEMID IN (" + all + ") GROUP BY SEGMENTSTEMID HAVING " +
                      having + ") AND S.LANGID=:LANGID AND S.NATIVE=1";
    if (maxStems >= 0)
      sql += " AND CHAR_LENGTH(K.DATA) - CHAR_LENGTH(REPLACE(K.DATA, ',', '')) < " + std::to_string(maxStems);
    auto q = database_->CreateQuery(sql, false);
    Bind(*q, {TGsValue::Integer(languageId)});
    q->Open();
    return q;
  }
  auto q = database_->CreateQuery("SELECT * FROM GSSEGMENT WHERE (" + where + ") AND LANGID=:LANGID AND NATIVE=1",
                                  false);
  Bind(*q, {TGsValue::Integer(languageId)});
  q->Open();
  return q;
}

std::unique_ptr<TGsQuery> TDatabaseTranslationMemory::FindByStemKey(int languageId) {
  if (!Segmenter()) return nullptr;
  const WideString key = Segmenter()->GetStemsCommaText();
  if (key.empty()) return nullptr;
  auto q = database_->CreateQuery("SELECT GSSEGMENT.* FROM GSSEGMENT WHERE STEMID " + GetInOperator() +
                                      " (SELECT ID FROM GSSEGMENTSTEM WHERE DATA=:DATA) AND LANGID=:LANGID",
                                  false);
  Bind(*q, {TGsValue::Wide(key), TGsValue::Integer(languageId)});
  q->Open();
  return q;
}

bool TDatabaseTranslationMemory::EmitTranslations(const TTmMatch& match, int languageId, TTmStatus minStatus,
                                                  void* userData, const TTmTranslateCallback& callback) {
  TGsQuery& q = minStatus != 0 ? CachedQuery("SELECT * FROM GSSEGMENT WHERE NODE=:NODE AND LANGID=:LANGID AND "
                                             "STATUS>=:STATUS ORDER BY ID")
                               : CachedQuery("SELECT * FROM GSSEGMENT WHERE NODE=:NODE AND LANGID=:LANGID ORDER BY ID");
  Bind(q, {TGsValue::Integer(match.Segment->Node), TGsValue::Integer(languageId), TGsValue::Integer(minStatus)});
  q.Open();
  std::vector<std::unique_ptr<TTmSegmentObject>> rows;
  const TTmSegmentColumns& columns = ColumnsOf(q);
  for (; !q.Eof(); q.Next()) {
    auto row = CreateTmObject<TTmSegmentObject>();
    row->ReadRow(q, columns);
    rows.push_back(std::move(row));
  }
  q.Close();
  for (const auto& row : rows)
    if (callback && !callback(userData, *this, *match.Segment, *row, match.Score)) return false;
  return true;
}

// ---- content ----

namespace {

// The ID of the row the look-up finds; -1 when there is none.
int FoundId(TGsQuery& lookup) {
  lookup.Open();
  const int id = lookup.Eof() ? -1 : static_cast<int>(lookup.Field(0).AsInteger());
  lookup.Close();
  return id;
}

}  // namespace

// Writers that share a memory on a server may add the same stem at once:
// both miss it, the first insert wins, and the unique index refuses the
// other's row once the first has committed. Only that statement is undone,
// and the row that won is the stem's, read again. Any other failure stays
// one: after it the transaction may be gone.
int TDatabaseTranslationMemory::InsertStemRow(TTmStemObject& row, TGsQuery& lookup) {
  try {
    if (InsertsDirectly(row)) {
      CommitBatchBeforeOtherChange();
      TGsQuery& q = CachedQuery("INSERT INTO " + std::string(row.TableName == "GSSTEM" ? "GSSTEM" : "GSSEGMENTSTEM") +
                                " (ID, DATA) VALUES (:ID, :DATA)");
      Bind(q, {TGsValue::Integer(row.Id), TGsValue::Wide(row.Data)});
      q.ExecSQL();
    } else {
      InsertRecord(row);
    }
    return row.Id;
  } catch (const GsDBDuplicateKeyException&) {
    const int id = FoundId(lookup);
    if (id < 0) throw;
    return id;
  }
}

int TDatabaseTranslationMemory::GetStemId(const WideString& stem) {
  // Under a batch's write lock no other writer adds or deletes stems.
  const bool cached = inBatchPair_ && batchTransaction_;
  if (cached) {
    if (const int* id = batchStems_.find(stem)) return *id;
    if (const int* id = unwrittenStemIds_.find(NoCaseKey(stem))) {
      batchStems_.emplace(stem, *id);
      return *id;
    }
  }
  TGsQuery& q = CachedQuery("SELECT ID FROM GSSTEM WHERE DATA=:DATA COLLATE GSNOCASE");
  Bind(q, {TGsValue::Wide(stem)});
  // A fill's stems are all among those it keeps unwritten.
  const bool known = DefersRows() && knownContent_;
  const std::uint64_t knownKey = known ? KnownStemKey(NoCaseKey(stem)) : 0;
  int id = DefersRows() && (filling_ || KnownAbsent(knownKey)) ? -1 : FoundId(q);
  if (id < 0) {
    auto row = CreateTmObject<TTmStemObject>();
    row->Data = stem;
    row->Id = NextId("GSSTEM");
    if (DefersRows() && InsertsDirectly(*row)) {
      id = row->Id;
      unwrittenStems_.emplace_back(id, stem);
      unwrittenStemIds_.emplace(NoCaseKey(stem), id);
    } else {
      id = InsertStemRow(*row, q);
    }
    if (known) NoteKnown(knownKey);
  }
  if (cached) batchStems_.emplace(stem, id);
  return id;
}

int TDatabaseTranslationMemory::GetSegmentStemId(const WideString& stemKey) {
  const bool deferred = DefersRows();
  WideString noCaseKey;
  if (deferred) {
    noCaseKey = NoCaseKey(stemKey);
    if (const int* id = unwrittenSetIds_.find(noCaseKey)) return *id;
  }
  TGsQuery& q = CachedQuery("SELECT ID FROM GSSEGMENTSTEM WHERE DATA=:DATA COLLATE GSNOCASE");
  Bind(q, {TGsValue::Wide(stemKey)});
  const bool known = deferred && knownContent_;
  const std::uint64_t knownKey = known ? KnownSetKey(noCaseKey) : 0;
  if (!(deferred && (filling_ || KnownAbsent(knownKey))))
    if (const int id = FoundId(q); id >= 0) return id;
  auto set = CreateTmObject<TTmSegmentStemObject>();
  set->Data = stemKey;
  set->Id = NextId("GSSEGMENTSTEM");
  if (deferred && InsertsDirectly(*set)) {
    unwrittenSets_.emplace_back(set->Id, stemKey);
    unwrittenSetIds_.emplace(std::move(noCaseKey), set->Id);
  } else if (const int id = InsertStemRow(*set, q); id != set->Id) {
    // The writer whose set won links its stems.
    if (known) NoteKnown(knownKey);
    return id;
  }
  if (known) NoteKnown(knownKey);
  // The set is new, so its only links are the ones made here; stems that
  // differ only in case share a row and are linked once. Stems are added in
  // one order by every writer, so two writers adding overlapping stems wait
  // for each other in that order and never in a circle.
  const std::vector<WideString>& given = Segmenter()->Stems();
  std::vector<WideString> sorted;
  if (!std::is_sorted(given.begin(), given.end())) {
    sorted = given;
    std::sort(sorted.begin(), sorted.end());
  }
  std::vector<int> linked;
  for (const WideString& stem : sorted.empty() ? given : sorted) {
    if (stem.empty()) continue;
    const int stemId = GetStemId(stem);
    if (std::find(linked.begin(), linked.end(), stemId) != linked.end()) continue;
    linked.push_back(stemId);
  }
  LinkStems(linked, set->Id);
  return set->Id;
}

// A batch keeps its links and writes them when it commits, ordered by stem:
// the stem index then takes them in key order, each insert next to the one
// before, instead of at a random place of a large tree for every link.
// Elsewhere the links are written at once.
void TDatabaseTranslationMemory::LinkStems(const std::vector<int>& stemIds, int setId) {
  for (int stemId : stemIds) pendingLinks_.emplace_back(stemId, setId);
  if (DefersRows()) return;
  WriteStemLinks();
}

WideString TDatabaseTranslationMemory::NoCaseKey(const WideString& text) {
  // The collation GSNOCASE tells texts apart by their full case folding;
  // within ASCII that folding is the small letters.
  WideString key = text;
  for (char16_t& c : key) {
    if (c >= 0x80) return FoldCaseText(text);
    if (static_cast<unsigned>(c - u'A') < 26u) c = static_cast<char16_t>(c + 32);
  }
  return key;
}

void TDatabaseTranslationMemory::WriteBatchRows() {
  // A pair of a fill looks up nothing that needs the rows written.
  if (filling_ && (inBatchPair_ || planningPair_)) return;
  if (!filling_ && unwrittenLinksFrom_ >= pendingLinks_.size() && unwrittenSegmentLinks_.empty() &&
      unwrittenSets_.empty() && unwrittenStems_.empty())
    return;
  try {
    if (filling_)
      EndFill();
    else
      WriteUnwrittenRows();
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception&) {
    if (inBatchPair_ || recovering_ || !batchTransaction_) throw;
    RecoverBatch();
  }
}

void TDatabaseTranslationMemory::WriteUnwrittenRows() {
  if (!unwrittenSegmentLinks_.empty())
    InsertRows("GSSEGMENTLINK", {"DOCUMENTID", "SEGMENTID"}, unwrittenSegmentLinks_.size(),
               [&](TGsParam* row, std::size_t i) {
                 row[0].Value = TGsValue::Integer(unwrittenSegmentLinks_[i].first);
                 row[1].Value = TGsValue::Integer(unwrittenSegmentLinks_[i].second);
               });
  for (auto* rows : {&unwrittenSets_, &unwrittenStems_}) {
    if (rows->empty()) continue;
    InsertRows(rows == &unwrittenSets_ ? "GSSEGMENTSTEM" : "GSSTEM", {"ID", "DATA"}, rows->size(),
               [&](TGsParam* row, std::size_t i) {
                 row[0].Value = TGsValue::Integer((*rows)[i].first);
                 row[1].Value = TGsValue::Wide((*rows)[i].second);
               });
  }
  WriteStemLinks();
  DropUnwrittenRows();
}

void TDatabaseTranslationMemory::DropUnwrittenRows() {
  unwrittenSegmentLinks_.clear();
  unwrittenSegmentLinkKeys_.clear();
  unwrittenSets_.clear();
  unwrittenStems_.clear();
  unwrittenSetIds_.clear();
  unwrittenStemIds_.clear();
}

namespace {

// The links in (stem, set) order. Sets are made one after the other, each
// linking its stems once, so the links come in the order of their sets and
// a stable count of the stems (dense numbers) puts them in order in two
// passes; links in any other order are sorted.
std::vector<std::pair<std::int32_t, std::int32_t>> SortedByStem(
    std::vector<std::pair<std::int32_t, std::int32_t>>::const_iterator begin,
    std::vector<std::pair<std::int32_t, std::int32_t>>::const_iterator end) {
  std::vector<std::pair<std::int32_t, std::int32_t>> rows(begin, end);
  if (rows.empty()) return rows;
  auto [low, high] = std::minmax_element(rows.begin(), rows.end(),
                                         [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::int64_t span = static_cast<std::int64_t>(high->first) - low->first + 1;
  const auto bySet = [](const auto& a, const auto& b) { return a.second < b.second; };
  if (span > 4 * static_cast<std::int64_t>(rows.size()) + 1024 || !std::is_sorted(rows.begin(), rows.end(), bySet)) {
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  const std::int32_t base = low->first;
  std::vector<std::size_t> at(static_cast<std::size_t>(span) + 1, 0);
  for (const auto& link : rows) ++at[static_cast<std::size_t>(link.first - base) + 1];
  for (std::size_t k = 1; k < at.size(); ++k) at[k] += at[k - 1];
  std::vector<std::pair<std::int32_t, std::int32_t>> sorted(rows.size());
  for (const auto& link : rows) sorted[at[static_cast<std::size_t>(link.first - base)]++] = link;
  return sorted;
}

}  // namespace

void TDatabaseTranslationMemory::WriteStemLinks() {
  if (unwrittenLinksFrom_ >= pendingLinks_.size()) return;
  const auto from = pendingLinks_.cbegin() + static_cast<std::ptrdiff_t>(unwrittenLinksFrom_);
  const std::vector<std::pair<std::int32_t, std::int32_t>> rows = SortedByStem(from, pendingLinks_.cend());
  WriteStemLinkRows(rows.begin(), rows.end());
  unwrittenLinksFrom_ = pendingLinks_.size();
}

void TDatabaseTranslationMemory::WriteStemLinkRows(TStemLinkIterator begin, TStemLinkIterator end) {
  InsertRows("GSSTEMLINK", {"STEMID", "SEGMENTSTEMID"}, static_cast<std::size_t>(end - begin),
             [&](TGsParam* row, std::size_t i) {
               row[0].Value = TGsValue::Integer(begin[static_cast<std::ptrdiff_t>(i)].first);
               row[1].Value = TGsValue::Integer(begin[static_cast<std::ptrdiff_t>(i)].second);
             });
}

// The embedded engine takes rows in statements of several rows, which
// saves a statement run per row and lets each index take the rows that
// follow each other in it without a search from its root; the servers
// take one row each.
void TDatabaseTranslationMemory::InsertRows(const char* table, const std::vector<const char*>& columns,
                                            std::size_t rowCount, const TRowFiller& fill) {
  constexpr std::size_t kRowsPerStatement = 16;
  const bool embedded = database_->GetDatabaseType() == dtDBISAM;
  // Only a batch's own transaction is undone whole whenever one of its
  // statements fails.
  const bool undoneWhole = embedded && batchTransaction_;
  const std::size_t width = columns.size();
  const std::size_t perStatement = embedded ? kRowsPerStatement : 1;
  std::size_t at = 0;
  while (at < rowCount) {
    const std::size_t rows = std::min(perStatement, rowCount - at);
    std::string& sql = rowInserts_[{std::string(table) + (undoneWhole ? "+" : ""), rows}];
    if (sql.empty()) {
      sql = std::string(undoneWhole ? "INSERT OR FAIL INTO " : "INSERT INTO ") + table + " (";
      for (std::size_t c = 0; c < width; ++c) sql += (c ? ", " : "") + std::string(columns[c]);
      sql += ") VALUES ";
      for (std::size_t r = 0; r < rows; ++r) {
        sql += r ? ", (" : "(";
        for (std::size_t c = 0; c < width; ++c)
          sql += (c ? ", :" : ":") + std::string(columns[c]) + std::to_string(r);
        sql += ")";
      }
    }
    TGsQuery& add = CachedQuery(sql);
    for (std::size_t r = 0; r < rows; ++r) fill(&add.Param(static_cast<int>(r * width)), at + r);
    add.ExecSQL();
    at += rows;
  }
}

void TDatabaseTranslationMemory::AddSegmentLink(int documentId, int segmentId) {
  if (DefersRows()) {
    unwrittenSegmentLinks_.emplace_back(documentId, segmentId);
    unwrittenSegmentLinkKeys_.emplace((static_cast<std::int64_t>(documentId) << 32) |
                                          static_cast<std::uint32_t>(segmentId),
                                      true);
    return;
  }
  TGsQuery& add = CachedQuery("INSERT INTO GSSEGMENTLINK (DOCUMENTID, SEGMENTID) VALUES (:D, :S)");
  Bind(add, {TGsValue::Integer(documentId), TGsValue::Integer(segmentId)});
  add.ExecSQL();
}

void TDatabaseTranslationMemory::EnsureLinked(int documentId, int segmentId) {
  if (documentId < 0) return;
  if (unwrittenSegmentLinkKeys_.find((static_cast<std::int64_t>(documentId) << 32) |
                                     static_cast<std::uint32_t>(segmentId)))
    return;
  // The links table was empty when the fill began: its links are all kept
  // unwritten.
  if (filling_ && DefersRows()) {
    AddSegmentLink(documentId, segmentId);
    return;
  }
  TGsQuery& q = CachedQuery("SELECT COUNT(*) FROM GSSEGMENTLINK WHERE DOCUMENTID=:D AND SEGMENTID=:S");
  Bind(q, {TGsValue::Integer(documentId), TGsValue::Integer(segmentId)});
  q.Open();
  const bool present = q.Field(0).AsInteger() > 0;
  q.Close();
  if (present) return;
  AddSegmentLink(documentId, segmentId);
}

// On the embedded engine the pair's rows go in through prepared statements
// that write exactly the values the table dataset would, without its
// statement text built per row and the row read back after it.
bool TDatabaseTranslationMemory::InsertsDirectly(const TTmIdObject& row) const {
  return database_->GetDatabaseType() == dtDBISAM && !row.GeneratedId;
}

namespace {

const std::vector<const char*> kSegmentColumns = {"ID",     "EDITORID", "CHANGED", "NODE",      "STEMID",
                                                  "DATA",   "LANGID",   "STATUS",  "NATIVE",    "LOCKID",
                                                  "HASHVALUE", "DATA_L", "MAPPED", "HOTKEY"};

// The values the table dataset writes for the segment, in the order of
// kSegmentColumns.
void SetSegmentValues(TGsParam* p, const TTmSegmentObject& segment) {
  p[0].Value = TGsValue::Integer(segment.Id);
  p[1].Value = TGsValue::Integer(segment.EditorId());
  p[2].Value = TGsValue::Float(segment.Changed());
  p[3].Value = TGsValue::Integer(segment.Node);
  p[4].Value = TGsValue::NullableId(segment.StemId);
  p[5].Value = TGsValue::Wide(segment.Data());
  p[6].Value = TGsValue::Integer(segment.LangId);
  p[7].Value = TGsValue::Integer(segment.Status);
  p[8].Value = TGsValue::Integer(segment.Native ? 1 : 0);
  p[9].Value = TGsValue::NullableId(segment.LockId);
  p[10].Value = TGsValue::Integer(segment.HashValue);
  p[11].Value = TGsValue::Wide(segment.LongData());
  p[12].Value = TGsValue::Integer(segment.Mapped ? 1 : 0);
  p[13].Value = TGsValue::Wide(segment.Hotkey ? WideString(1, segment.Hotkey) : WideString());
}

}  // namespace

void TDatabaseTranslationMemory::InsertSegments(TTmSegmentObject* const* segments, std::size_t count) {
  if (count == 0) return;
  if (!InsertsDirectly(*segments[0])) {
    for (std::size_t i = 0; i < count; ++i) InsertRecord(*segments[i]);
    return;
  }
  CommitBatchBeforeOtherChange();
  InsertRows("GSSEGMENT", kSegmentColumns, count,
             [&](TGsParam* row, std::size_t i) { SetSegmentValues(row, *segments[i]); });
  if (!knownContent_ && !filling_) return;
  for (std::size_t i = 0; i < count; ++i) {
    const TTmSegmentObject& segment = *segments[i];
    if (segment.Native) {
      const std::uint64_t nativeKey = segment.LongData().empty() ? FillTextKey(NoCaseKey(segment.Data()))
                                                                 : FillHashKey(segment.HashValue);
      NoteKnown(nativeKey);
      if (filling_) fillTable_.Add(nativeKey, segment.Id);
    }
    if (filling_) fillTable_.Add(FillNodeKey(segment.Node), segment.Id);
  }
}

namespace {

// Where a key of 64 bits starts its run in a table of open addressing of
// the mask's size: a multiplicative hash, so that keys of one kind (equal
// high bits, dense low ones) spread over the table.
std::size_t HomeSlot(std::uint64_t key, std::size_t mask) {
  return static_cast<std::size_t>(key * 0x9E3779B97F4A7C15ull >> 20) & mask;
}

}  // namespace

std::uint64_t TDatabaseTranslationMemory::NativeKey(const WideString& text, std::size_t utf8Length) {
  if (static_cast<int>(utf8Length) < maxDataLength_) {
    WideChar hotkey = 0;
    return FillTextKey(NoCaseKey(StripHotkey(text, hotkey)));
  }
  auto probe = CreateTmObject<TTmSegmentObject>();
  probe->SetLongData(text);
  return FillHashKey(probe->HashValue);
}

void TDatabaseTranslationMemory::TKnownKeys::Add(std::uint64_t key) {
  key = key ? key : 1;
  if ((count_ + 1) * 2 > slots_.size()) {
    std::vector<std::uint64_t> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(1024, old.size() * 2), 0);
    count_ = 0;
    for (const std::uint64_t k : old)
      if (k) Add(k);
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = HomeSlot(key, mask);
  while (slots_[at] != 0) {
    if (slots_[at] == key) return;
    at = (at + 1) & mask;
  }
  slots_[at] = key;
  ++count_;
}

bool TDatabaseTranslationMemory::TKnownKeys::Contains(std::uint64_t key) const {
  key = key ? key : 1;
  if (slots_.empty()) return false;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = HomeSlot(key, mask); slots_[at] != 0; at = (at + 1) & mask)
    if (slots_[at] == key) return true;
  return false;
}

void TDatabaseTranslationMemory::TKnownKeys::Clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  count_ = 0;
}

std::uint64_t TDatabaseTranslationMemory::FillTextKey(const WideString& noCaseKey) {
  return std::hash<WideString>{}(noCaseKey) & ((std::uint64_t(1) << 62) - 1);
}

void TDatabaseTranslationMemory::TFillTable::Add(std::uint64_t key, std::int32_t id) {
  if ((count_ + 1) * 2 > slots_.size()) {
    std::vector<TSlot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(1024, old.size() * 2), TSlot());
    count_ = 0;
    for (const TSlot& slot : old)
      if (slot.id >= 0) Add(slot.key, slot.id);
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = HomeSlot(key, mask);
  while (slots_[at].id >= 0) at = (at + 1) & mask;
  slots_[at] = {key, id};
  ++count_;
}

void TDatabaseTranslationMemory::TFillTable::Find(std::uint64_t key, std::vector<std::int32_t>& ids) const {
  ids.clear();
  if (slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = HomeSlot(key, mask); slots_[at].id >= 0; at = (at + 1) & mask)
    if (slots_[at].key == key) ids.push_back(slots_[at].id);
  std::sort(ids.begin(), ids.end());
}

void TDatabaseTranslationMemory::TFillTable::Clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  count_ = 0;
}

// The rows FindExact's statements read, in the order they read them (the
// order of the IDs, within one text of the text index or one hash or one
// node), taken from the fill's lists and read by their IDs; what FindExact
// makes of them follows it.
std::unique_ptr<TTmSegmentObject> TDatabaseTranslationMemory::FindFilledSegment(const WideString& text,
                                                                               int languageId, int node,
                                                                               bool native, std::size_t utf8Length,
                                                                               TExactCase exactCase) {
  // Only natives are listed by their text.
  if (node == -1 && !native) return FindExact(text, languageId, node, native, utf8Length, exactCase);
  const bool isShort = static_cast<int>(utf8Length) < maxDataLength_;
  WideChar hotkey = 0;
  WideString plain, key;
  std::int32_t hash = 0;
  if (isShort) {
    plain = StripHotkey(text, hotkey);
    key = NoCaseKey(plain);
  } else {
    auto probe = CreateTmObject<TTmSegmentObject>();
    probe->SetLongData(text);
    hash = probe->HashValue;
  }
  std::vector<std::int32_t> ids;
  fillTable_.Find(node != -1 ? FillNodeKey(node) : isShort ? FillTextKey(key) : FillHashKey(hash), ids);
  if (ids.empty()) return nullptr;
  const WideString hotkeyKey = NoCaseKey(hotkey ? WideString(1, hotkey) : WideString());
  TGsQuery& q = CachedQuery("SELECT * FROM GSSEGMENT WHERE ID=:ID");
  std::unique_ptr<TTmSegmentObject> first;
  for (const std::int32_t id : ids) {
    q.Param(0).Value = TGsValue::Integer(id);
    q.Open();
    if (q.Eof()) {
      q.Close();
      continue;
    }
    auto row = CreateTmObject<TTmSegmentObject>();
    row->ReadRow(q, ColumnsOf(q));
    q.Close();
    if (row->LangId != languageId || (node != -1 ? row->Node != node : row->Native != native)) continue;
    if (isShort) {
      if (NoCaseKey(row->Data()) != key ||
          NoCaseKey(row->Hotkey ? WideString(1, row->Hotkey) : WideString()) != hotkeyKey)
        continue;
      if (exactCase == ecAny || (row->Data() == plain && row->Hotkey == hotkey)) return row;
      if (!first && exactCase == ecPreferSame) first = std::move(row);
      continue;
    }
    if (row->HashValue != hash) continue;
    if (exactCase != ecAny && row->LongData() == text) return row;
    if (!first && exactCase != ecSameOnly && SameTextIgnoringCase(row->LongData(), text)) {
      if (exactCase == ecAny) return row;
      first = std::move(row);
    }
  }
  return first;
}

std::unique_ptr<TTmSegmentObject> TDatabaseTranslationMemory::NewSegmentRow(int node, int stemId,
                                                                           const AnsiString& languageCode,
                                                                           const WideString& text, bool native,
                                                                           TTmStatus status, int lockId) {
  const WideString trimmed = Trimmed(text);
  auto segment = CreateTmObject<TTmSegmentObject>();
  segment->StemId = stemId;
  segment->LangId = GetLanguageId(languageCode, true);
  if (static_cast<int>(Utf8Size(trimmed)) < maxDataLength_)
    segment->SetData(trimmed);
  else
    segment->SetLongData(trimmed);
  segment->Status = status;
  segment->LockId = lockId;
  segment->Native = native;
  segment->Node = node;
  segment->Id = NextId("GSSEGMENT");
  const int userId = User ? User->Id : -1;
  segment->SetEditorId(userId);
  if (segment->Node == -1) segment->Node = segment->Id;
  return segment;
}

void TDatabaseTranslationMemory::LinkNewSegment(int documentId, int segmentId) {
  try {
    // A new segment has no link yet to look for.
    if (documentId >= 0) AddSegmentLink(documentId, segmentId);
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception&) {
    // A missing link only hides the segment from its document's listing.
  }
}

int TDatabaseTranslationMemory::AddSegmentRow(int& node, int stemId, int documentId, const AnsiString& languageCode,
                                              const WideString& text, bool native, TTmStatus status, int lockId) {
  auto segment = NewSegmentRow(node, stemId, languageCode, text, native, status, lockId);
  TTmSegmentObject* rows[] = {segment.get()};
  InsertSegments(rows, 1);
  if (node == -1) node = segment->Node;
  LinkNewSegment(documentId, segment->Id);
  return segment->Id;
}

TDatabaseTranslationMemory::TPairPlan TDatabaseTranslationMemory::PlanPair(const TPair& pair) {
  TPairPlan plan;
  const int nativeLanguage = GetLanguageId(Language, false);
  if (nativeLanguage != -1)
    // A native spelt otherwise ("BLOCKS" beside "blocks") is a pair of its
    // own: each keeps its translation, and a lookup finds its own.
    plan.Native = FindPairSegment(pair.Native, nativeLanguage, -1, true, Utf8Size(pair.Native), ecSameOnly);
  const int targetLanguage = GetLanguageId(pair.Language, false);
  if (targetLanguage != -1 && plan.Native)
    plan.Translation =
        FindPairSegment(pair.Translation, targetLanguage, plan.Native->Node, false, Utf8Size(pair.Translation));
  if (!plan.Native && (Options & tmoFuzzy) && Stemmer() && Segmenter()) {
    Segmenter()->SetText(pair.Native);
    plan.StemKey = Segmenter()->GetStemsCommaText();
    if (static_cast<int>(Utf8Size(plan.StemKey)) > maxDataLength_)
      throw TmException(Format(u"The following segment has a too long stem and cannot be added to the \r"
                               u"Translation Memory.\r%s",
                               {pair.Native}));
  }
  return plan;
}

void TDatabaseTranslationMemory::WritePair(const TPair& pair, TPairPlan& plan) {
  if (!plan.Native) {
    // The segmenter still holds the native text the plan stemmed.
    const int stemId = plan.StemKey.empty() ? -1 : GetSegmentStemId(plan.StemKey);
    if (inBatchPair_ && batchTransaction_) {
      // A batch numbers its rows itself, so both rows of the new pair are
      // known before either is written and go in in one statement.
      auto nativeRow = NewSegmentRow(-1, stemId, Language, pair.Native, true, tmsTranslated, -1);
      auto translationRow = NewSegmentRow(nativeRow->Node, -1, pair.Language, pair.Translation, false, pair.Status,
                                          pair.LockId);
      TTmSegmentObject* rows[] = {nativeRow.get(), translationRow.get()};
      InsertSegments(rows, 2);
      LinkNewSegment(pair.DocumentId, nativeRow->Id);
      LinkNewSegment(pair.DocumentId, translationRow->Id);
      return;
    }
    int node = -1;
    AddSegmentRow(node, stemId, pair.DocumentId, Language, pair.Native, true, tmsTranslated, -1);
    AddSegmentRow(node, -1, pair.DocumentId, pair.Language, pair.Translation, false, pair.Status, pair.LockId);
  } else if (!plan.Translation) {
    EnsureLinked(pair.DocumentId, plan.Native->Id);
    int node = plan.Native->Node;
    AddSegmentRow(node, -1, pair.DocumentId, pair.Language, pair.Translation, false, pair.Status, pair.LockId);
  } else {
    EnsureLinked(pair.DocumentId, plan.Native->Id);
    EnsureLinked(pair.DocumentId, plan.Translation->Id);
  }
}

bool TDatabaseTranslationMemory::AddPairToBatch(TPair& pair) {
  if (batchSize_ == 0 || transactionDepth_ > 0) return false;
  if (!batchTransaction_) {
    // None when the caller holds a transaction: then each pair goes in a
    // savepoint of it.
    batchTransaction_ = database_->StartTransaction();
    if (!batchTransaction_) return false;
    batchStarted_ = std::chrono::steady_clock::now();
    // The stems and numbers the last commit of the batch knew are still
    // true if nobody has written since, this connection included.
    ForgetBatchState(batchCachesKept_ && WriteMark() == batchMark_);
    StartFill();
  }
  TPairPlan plan;
  {
    // The plan's look-ups are the pair's own: a fill answers them.
    planningPair_ = true;
    TGsScopeExit planned([this] { planningPair_ = false; });
    plan = PlanPair(pair);
  }
  inBatchPair_ = true;
  try {
    WritePair(pair, plan);
  } catch (...) {
    inBatchPair_ = false;
    RecoverBatch();
    throw;
  }
  inBatchPair_ = false;
  batchLog_.push_back(std::move(pair));
  const int most = filling_ ? fillSize_ : batchSize_;
  const double seconds = filling_ ? fillSeconds_ : batchSeconds_;
  if (++batchPairs_ >= most ||
      std::chrono::duration<double>(std::chrono::steady_clock::now() - batchStarted_).count() >= seconds)
    CommitBatch(true);
  return true;
}

void TDatabaseTranslationMemory::RecoverBatch() {
  std::vector<TPair> kept = std::move(batchLog_);
  // The rollback brings the indexes back; the pairs go in again with them.
  ForgetFill();
  DropPendingLinks(0);
  DropUnwrittenRows();
  ForgetBatchState();
  try {
    database_->Rollback(std::move(batchTransaction_));
  } catch (...) {
    // The failure that undid the batch is the one to report.
  }
  batchTransaction_.reset();
  // A language the undone rows added is gone with them.
  ReloadLanguages();
  if (kept.empty()) return;
  batchTransaction_ = database_->StartTransaction();
  if (!batchTransaction_) return;
  batchStarted_ = std::chrono::steady_clock::now();
  // Each kept pair again, in a savepoint of its own, its rows written at
  // once: a refusal costs only that pair.
  struct TRecovering {
    bool& flag;
    explicit TRecovering(bool& f) : flag(f) { flag = true; }
    ~TRecovering() { flag = false; }
  } recovering(recovering_);
  for (const TPair& pair : kept) {
    const std::size_t links = pendingLinks_.size();
    database_->ExecuteSQL("SAVEPOINT GSADD");
    inBatchPair_ = true;
    try {
      TPairPlan plan = PlanPair(pair);
      WritePair(pair, plan);
      inBatchPair_ = false;
      database_->ExecuteSQL("RELEASE SAVEPOINT GSADD");
      batchLog_.push_back(pair);
      ++batchPairs_;
    } catch (const Exception& e) {
      inBatchPair_ = false;
      DropPendingLinks(links);
      batchIds_.clear();
      batchStems_.clear();
      try {
        database_->ExecuteSQL("ROLLBACK TO SAVEPOINT GSADD");
        database_->ExecuteSQL("RELEASE SAVEPOINT GSADD");
      } catch (...) {
      }
      if (dynamic_cast<const ECancelException*>(&e)) throw;
      ReportError(e.Message());
    }
  }
}

bool TDatabaseTranslationMemory::AddTranslation(const WideString& native, const WideString& translation,
                                                const TTmDocumentObject* document, const AnsiString& language,
                                                TTmStatus status, int lockId) {
  if (!CheckRight(tmrInsert)) return false;
  if (language == Language) {
    ReportError(LoadResString(STmSameLanguage));
    return false;
  }
  TPair pair{Trimmed(native), Trimmed(translation), document ? document->Id : -1, language, status, lockId};
  try {
    if (!AddPairToBatch(pair)) {
      // A server reads committed rows only: two writers that both look the
      // pair up before either commits would both add it. The look-up and
      // the rows go in under the memory's pair lock, which every writer of
      // this machine takes first. (The embedded engine's write transaction
      // is exclusive by itself.)
      TTmLock held;
      if (database_->GetDatabaseType() != dtDBISAM) held = AcquireNamedLock(kPairWriteLockName, kPairWriteWaitMs);
      InTransaction([&] {
        TPairPlan plan = PlanPair(pair);
        WritePair(pair, plan);
      });
    }
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception& e) {
    ReportError(e.Message());
    return false;
  }
  return true;
}

int TDatabaseTranslationMemory::AddSegment(int node, int documentId, const AnsiString& language,
                                           const WideString& text, TTmStatus status, int lockId) {
  if (!CheckRight(tmrInsert)) return -1;
  int id = -1;
  InTransaction([&] { id = AddSegmentRow(node, -1, documentId, language, text, false, status, lockId); });
  return id;
}

void TDatabaseTranslationMemory::AddDictionaryTerm(const WideString& term, const WideString& translation,
                                                   const WideString& dictionaryName, const AnsiString& language,
                                                   TTmStatus status, int lockId) {
  if (!CheckRight(tmrInsert)) return;
  auto dictionary = FindRecord("TTmDictionaryObject", "NAME", {TGsValue::Wide(dictionaryName)}, true);
  if (!dictionary) {
    ReportError(Format(u"The document '%s' was not found", {dictionaryName}));
    return;
  }
  const int dictionaryId = static_cast<TTmIdObject&>(*dictionary).Id;
  InTransaction([&] {
    const int nativeLanguage = GetLanguageId(Language, true), targetLanguage = GetLanguageId(language, true);
    auto findWord = [&](int languageId, const WideString& text) -> int {
      TGsQuery& q = CachedQuery("SELECT NODE FROM GSWORD WHERE LANGID=:L AND DATA=:D COLLATE GSNOCASE");
      Bind(q, {TGsValue::Integer(languageId), TGsValue::Wide(text)});
      q.Open();
      const int node = q.Eof() ? -1 : static_cast<int>(q.Field(0).AsInteger());
      q.Close();
      return node;
    };
    auto addWord = [&](int& node, int languageId, const WideString& text, TTmStatus st, int lock) {
      auto word = CreateTmObject<TTmWordObject>();
      word->LangId = languageId;
      word->SetData(text);
      word->Status = st;
      word->LockId = lock;
      word->Id = NextId("GSWORD");
      word->SetEditorId(User ? User->Id : -1);
      word->Node = node == -1 ? word->Id : node;
      InsertRecord(*word);
      node = word->Node;
      ExecuteBound("INSERT INTO GSWORDLINK (DICTIONARYID, WORD) VALUES (:D, :W)",
                   {TGsValue::Integer(dictionaryId), TGsValue::Integer(word->Id)});
    };
    int nativeNode = findWord(nativeLanguage, term), targetNode = findWord(targetLanguage, translation);
    if (nativeNode == -1 && targetNode == -1) {
      int node = -1;
      addWord(node, nativeLanguage, term, tmsTranslated, -1);
      addWord(node, targetLanguage, translation, status, lockId);
    } else if (nativeNode == -1) {
      addWord(targetNode, nativeLanguage, term, tmsTranslated, -1);
    } else if (targetNode == -1 || targetNode != nativeNode) {
      addWord(nativeNode, targetLanguage, translation, status, lockId);
    }
  });
}

std::unique_ptr<TTmDocumentObject> TDatabaseTranslationMemory::AddDocument(const WideString& name,
                                                                           const AnsiString& language,
                                                                           const WideString& description, int) {
  if (!CheckRight(tmrInsert)) return nullptr;
  auto document = CreateTmObject<TTmDocumentObject>();
  document->Name = name;
  document->Description = description;
  document->LangId = GetLanguageId(language, true);
  // A document that cannot be added is an error the caller sees, so no
  // translation is linked to a document that does not exist.
  AddObject(*document);
  return document;
}

std::unique_ptr<TGsQuery> TDatabaseTranslationMemory::OpenDocumentSegments(const TTmDocumentObject& document,
                                                                           const std::vector<int>* languageIds,
                                                                           std::uint8_t statusSet,
                                                                           TTmLockFilter lockFilter, bool, int) {
  if (!CheckRight(tmrRead)) return nullptr;
  WriteBatchRows();
  std::string sql =
      "SELECT GSSEGMENT.ID,NODE,LANGID,DATA,NATIVE,STATUS,DATA_L,EDITORID,CHANGED,LOCKID,HOTKEY,DOCUMENTID FROM "
      "GSSEGMENT,GSSEGMENTLINK WHERE GSSEGMENTLINK.DOCUMENTID=" +
      std::to_string(document.Id) + " AND GSSEGMENT.ID=GSSEGMENTLINK.SEGMENTID";
  if (languageIds || statusSet != 15) {
    sql += " AND (GSSEGMENT.NATIVE=1 ";
    if (languageIds)
      for (int id : *languageIds) sql += " OR GSSEGMENT.LANGID=" + std::to_string(id);
    if (statusSet != 15) {
      sql += " OR (";
      bool first = true;
      for (int k = 0; k < 4; ++k)
        if (!(statusSet & (1 << k))) {
          sql += (first ? "" : " AND ") + std::string("STATUS<>") + std::to_string(k);
          first = false;
        }
      if (first) sql += "1=1";
      sql += ")";
    }
    sql += ")";
  }
  if (lockFilter) {
    sql += " AND(LOCKID IS NULL";
    if ((lockFilter & 3) == 3) {
      sql += ")";
    } else {
      std::vector<int> locks;
      GetLockIds(-1, locks);
      for (int id : locks) sql += (lockFilter & 1 ? " OR LOCKID<>" : " OR LOCKID=") + std::to_string(id);
      sql += ")";
    }
  }
  sql += " ORDER BY NODE";
  auto q = database_->CreateQuery(sql, false);
  q->Open();
  return q;
}

// ---- deleting ----

void TDatabaseTranslationMemory::DeleteOrphanSegment(int segmentId) {
  if (QueryInteger("SELECT COUNT(*) FROM GSSEGMENTLINK WHERE SEGMENTID=:S", {TGsValue::Integer(segmentId)}) > 0)
    return;
  const std::int64_t stemNull =
      QueryInteger("SELECT COUNT(*) FROM GSSEGMENT WHERE ID=:S AND STEMID IS NULL", {TGsValue::Integer(segmentId)});
  const int stemId = static_cast<int>(
      QueryInteger("SELECT STEMID FROM GSSEGMENT WHERE ID=:S", {TGsValue::Integer(segmentId)}));
  ExecuteBound("DELETE FROM GSSEGMENT WHERE ID=:S", {TGsValue::Integer(segmentId)});
  if (stemNull > 0 || !(Options & tmoFuzzy)) return;
  if (QueryInteger("SELECT COUNT(*) FROM GSSEGMENT WHERE STEMID=:T", {TGsValue::Integer(stemId)}) > 0) return;
  std::vector<int> stems;
  {
    auto q = database_->CreateQuery("SELECT STEMID FROM GSSTEMLINK WHERE SEGMENTSTEMID=:SEGMENTSTEMID", true);
    Bind(*q, {TGsValue::Integer(stemId)});
    q->Open();
    for (; !q->Eof(); q->Next()) stems.push_back(static_cast<int>(q->Field(0).AsInteger()));
  }
  for (int stem : stems) {
    ExecuteBound("DELETE FROM GSSTEMLINK WHERE STEMID=:A AND SEGMENTSTEMID=:B",
                 {TGsValue::Integer(stem), TGsValue::Integer(stemId)});
    if (QueryInteger("SELECT COUNT(*) FROM GSSTEMLINK WHERE STEMID=:A", {TGsValue::Integer(stem)}) == 0)
      ExecuteBound("DELETE FROM GSSTEM WHERE ID=:A", {TGsValue::Integer(stem)});
  }
  ExecuteBound("DELETE FROM GSSEGMENTSTEM WHERE ID=:T", {TGsValue::Integer(stemId)});
}

bool TDatabaseTranslationMemory::DeleteDocumentContent(int documentId, void* userData,
                                                       const TTmProgressCallback& callback) {
  std::vector<int> segments;
  {
    auto q = database_->CreateQuery("SELECT SEGMENTID FROM GSSEGMENTLINK WHERE DOCUMENTID=:D", true);
    Bind(*q, {TGsValue::Integer(documentId)});
    q->Open();
    for (; !q->Eof(); q->Next()) segments.push_back(static_cast<int>(q->Field(0).AsInteger()));
  }
  const int total = static_cast<int>(segments.size());
  for (int i = 0; i < total; ++i) {
    bool go = true;
    InTransaction([&] {
      ExecuteBound("DELETE FROM GSSEGMENTLINK WHERE DOCUMENTID=:D AND SEGMENTID=:S",
                   {TGsValue::Integer(documentId), TGsValue::Integer(segments[static_cast<std::size_t>(i)])});
      DeleteOrphanSegment(segments[static_cast<std::size_t>(i)]);
      if (callback) go = callback(userData, *this, WideString(), i + 1, total);
    });
    if (!go) return false;
  }
  return true;
}

bool TDatabaseTranslationMemory::DeleteRecord(TTmBaseObject& record, bool, void* userData,
                                              const TTmProgressCallback& callback) {
  // What is deleted is read first: the open batch's rows are kept first.
  CommitBatchBeforeOtherChange();
  if (auto* document = dynamic_cast<TTmDocumentObject*>(&record)) {
    if (!DeleteDocumentContent(document->Id, userData, callback)) return false;
    ExecuteBound("DELETE FROM GSDOCUMENT WHERE ID=:ID", {TGsValue::Integer(document->Id)});
    if (DynamicMap) DynamicMap->SetState(kMapChanged);
    return true;
  }
  if (auto* language = dynamic_cast<TTmLanguageObject*>(&record)) {
    const TGsValues id = {TGsValue::Integer(language->Id)};
    std::vector<int> documents, segments;
    {
      auto q = database_->CreateQuery("SELECT ID FROM GSDOCUMENT WHERE LANGID=:L", true);
      Bind(*q, id);
      q->Open();
      for (; !q->Eof(); q->Next()) documents.push_back(static_cast<int>(q->Field(0).AsInteger()));
    }
    for (int document : documents)
      if (!DeleteDocumentContent(document, nullptr, nullptr)) return false;
    {
      auto q = database_->CreateQuery("SELECT ID FROM GSSEGMENT WHERE LANGID=:L", true);
      Bind(*q, id);
      q->Open();
      for (; !q->Eof(); q->Next()) segments.push_back(static_cast<int>(q->Field(0).AsInteger()));
    }
    const int total = static_cast<int>(segments.size());
    for (int i = 0; i < total; ++i) {
      ExecuteBound("DELETE FROM GSSEGMENTLINK WHERE SEGMENTID=:S",
                   {TGsValue::Integer(segments[static_cast<std::size_t>(i)])});
      if (callback && !callback(userData, *this, WideString(), i + 1, total)) return false;
    }
    ExecuteBound("DELETE FROM GSSEGMENT WHERE LANGID=:L", id);
    // The emptied documents of the language go with it: none may point at
    // a language that is no longer there.
    ExecuteBound("DELETE FROM GSDOCUMENT WHERE LANGID=:L", id);
    ExecuteBound("DELETE FROM GSLANGUAGE WHERE ID=:L", id);
    LanguageCache.erase(std::remove_if(LanguageCache.begin(), LanguageCache.end(),
                                       [&](const auto& cached) { return cached->Id == language->Id; }),
                        LanguageCache.end());
    if (DynamicMap) DynamicMap->SetState(kMapChanged);
    ReloadBlockList();
    return true;
  }
  TGsTableDataSet& ds = TableDataSet(record.TableName);
  InTransaction([&] { record.DeleteRow(ds); });
  return true;
}

}  // namespace gs
