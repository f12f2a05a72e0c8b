/*
 * Keeps a two-way map between stems and stem sets in memory, with a binary file and a chunked
 * database copy behind it. Load takes the file when its date and chunk count agree with the
 * database header, turns to the database copy when the dates differ, and otherwise leaves the
 * state at kMapRebuild. Only the stem index is stored; the set index is derived from it on
 * reading. TTmMapRebuild runs the load on its own thread and, when a rebuild is called for, fills
 * both indexes from the link source and saves them. Callers and the thread share the pause and
 * stop flags under one mutex.
 */
#include "tm/engine/stem_map.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/time_stamp.h"
#include "platform/atomic_file.h"
#include "platform/unicode.h"
#include "tm/engine/stem_map_strings.h"

namespace gs {

namespace {

void PutI32(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

void PutU16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

// Assembles little-endian bytes one at a time, so the result does not depend on the host's byte
// order: 0x34 0x12 gives 0x1234. The range is not checked here; callers make sure that at + bytes
// lies within s.
std::uint64_t GetU64(const std::string& s, std::size_t at, std::size_t bytes) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < bytes; ++i) v |= std::uint64_t(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return v;
}

TTmMapHeader DecodeMapHeader(const std::string& file) {
  TTmMapHeader h;
  h.HeaderId = static_cast<std::int32_t>(GetU64(file, 0, 4));
  h.RecordSize = static_cast<std::uint16_t>(GetU64(file, 4, 2));
  h.RecordCount = static_cast<std::uint16_t>(GetU64(file, 6, 2));
  h.Flags = static_cast<std::int32_t>(GetU64(file, 8, 4));
  h.Reserved = static_cast<std::int32_t>(GetU64(file, 12, 4));
  h.Date = std::bit_cast<double>(GetU64(file, 16, 8));
  return h;
}

bool ReadMapFile(const std::string& path, std::string& out) { return ReadFileContents(path, out) == 0; }

}  // namespace

// ---------------------------------------------------------------------------

bool TTmDynamicNode::Contains(std::int32_t value) const {
  return std::binary_search(Items.begin(), Items.end(), value);
}

void TTmDynamicNode::Add(std::int32_t value) {
  if (Items.empty() || Items.back() < value) {
    Items.push_back(value);
    return;
  }
  auto it = std::lower_bound(Items.begin(), Items.end(), value);
  if (it != Items.end() && *it == value) throw ETmMapError(SMapNoDuplicates);
  Items.insert(it, value);
}

int CompareNodeKeys(const TTmDynamicNode& a, const TTmDynamicNode& b) {
  return a.Key < b.Key ? -1 : (a.Key > b.Key ? 1 : 0);
}

std::size_t TTmDynamicNodeList::LowerBound(const TTmDynamicNode& probe) const {
  // keys_ repeats the node keys in node order, so the plain order can be searched without
  // following a pointer for each probe. Another comparison has to look at the nodes themselves.
  if (compare_ == CompareNodeKeys)
    return static_cast<std::size_t>(std::lower_bound(keys_.begin(), keys_.end(), probe.Key) - keys_.begin());
  std::size_t low = 0, high = nodes_.size();
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (compare_(*nodes_[mid], probe) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

TTmDynamicNode* TTmDynamicNodeList::Add(std::int32_t key) {
  auto node = std::make_unique<TTmDynamicNode>();
  node->Key = key;
  // Keys mostly arrive in order: appending needs no search.
  if (!nodes_.empty() && compare_(*nodes_.back(), *node) >= 0) {
    // The duplicate check comes before either vector changes, and both then take the key at the
    // same index, which keeps keys_ parallel to nodes_. Nodes are held by pointer, so addresses
    // already handed out stay valid when the vectors shift.
    const std::size_t at = LowerBound(*node);
    if (at < nodes_.size() && compare_(*nodes_[at], *node) == 0) throw ETmMapError(SMapNoDuplicates);
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), key);
    return nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(at), std::move(node))->get();
  }
  keys_.push_back(key);
  nodes_.push_back(std::move(node));
  return nodes_.back().get();
}

TTmDynamicNode* TTmDynamicNodeList::Find(std::int32_t key) const {
  TTmDynamicNode probe;
  probe.Key = key;
  const std::size_t at = LowerBound(probe);
  if (at < nodes_.size() && compare_(*nodes_[at], probe) == 0) return nodes_[at].get();
  return nullptr;
}

// ---------------------------------------------------------------------------

std::string EncodeMapHeader(const TTmMapHeader& h) {
  // The field order and widths have to match DecodeMapHeader: 4 + 2 + 2 + 4 + 4 + 8 = 24 bytes,
  // with the date going out as its raw bits, low half first.
  std::string out;
  out.reserve(kMapHeaderSize);
  PutI32(out, h.HeaderId);
  PutU16(out, h.RecordSize);
  PutU16(out, h.RecordCount);
  PutI32(out, h.Flags);
  PutI32(out, h.Reserved);
  const auto date = std::bit_cast<std::uint64_t>(h.Date);
  PutI32(out, static_cast<std::int32_t>(date & 0xFFFFFFFFu));
  PutI32(out, static_cast<std::int32_t>(date >> 32));
  return out;
}

TTmDynamicMap::TTmDynamicMap(ITmMapStorage& storage, std::uint16_t recordSize, std::string mapName)
    : recordSize_(recordSize), mapName_(std::move(mapName)), storage_(&storage),
      clock_([] { return CurrentDateTime(false); }) {
  header_.RecordSize = recordSize;
}

void TTmDynamicMap::Clear() {
  stemIndex_.Clear();
  setIndex_.Clear();
}

void TTmDynamicMap::DeleteMapFile() {
  if (mapName_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(mapName_, ec);
}

void TTmDynamicMap::SetCompare(TTmNodeCompare compare) {
  stemIndex_.SetCompare(compare);
  setIndex_.SetCompare(compare);
}

// Records the pair in both indexes. A Find or Contains comes before each Add because Add throws on
// a duplicate; linking a known pair again therefore adds nothing.
void TTmDynamicMap::Link(std::int32_t stem, std::int32_t stemSet) {
  TTmDynamicNode* s = stemIndex_.Find(stem);
  if (!s) {
    s = stemIndex_.Add(stem);
    state_ = kMapChanged;
  }
  if (!s->Contains(stemSet)) {
    s->Add(stemSet);
    state_ = kMapChanged;
  }
  TTmDynamicNode* set = setIndex_.Find(stemSet);
  if (!set) {
    set = setIndex_.Add(stemSet);
    state_ = kMapChanged;
  }
  if (!set->Contains(stem)) {
    set->Add(stem);
    state_ = kMapChanged;
  }
  if (state_ == kMapChanged) header_.Flags |= 1;
}

std::string TTmDynamicMap::MapData() const {
  // Each record is the key, the count, then the sets: stem 7 in sets 2 and 5 becomes 7, 2, 2, 5,
  // which is 8 + 4 * 2 = 16 bytes.
  std::string out;
  std::size_t size = 0;
  for (int i = 0; i < stemIndex_.Count(); ++i) size += 8 + 4 * stemIndex_.Items(i).Items.size();
  out.reserve(size);
  for (int i = 0; i < stemIndex_.Count(); ++i) {
    const TTmDynamicNode& node = stemIndex_.Items(i);
    PutI32(out, node.Key);
    PutI32(out, static_cast<std::int32_t>(node.Items.size()));
    for (std::int32_t v : node.Items) PutI32(out, v);
  }
  return out;
}

void TTmDynamicMap::ReadRecords(const std::string& data, std::size_t offset, bool stopAtEnd) {
  const char* what = stopAtEnd ? "database copy" : mapName_.c_str();
  std::size_t at = offset;
  const std::size_t size = data.size();
  auto remaining = [&] { return size - at; };
  auto readI32 = [&]() {
    if (remaining() < 4) throw ETmMapError(SMapDataTruncated, {Utf8ToWide(what)});
    const auto v = static_cast<std::int32_t>(GetU64(data, at, 4));
    at += 4;
    return v;
  };
  std::vector<std::pair<std::int32_t, std::int32_t>> bySet;  // set, stem
  bySet.reserve((size - std::min(size, at)) / 4);
  while (at < size) {
    // The padding of the last chunk is 0xFF bytes: a key of -1, or a tail
    // too short for one.
    if (stopAtEnd && remaining() < 4) break;
    const std::int32_t key = readI32();
    // With 24 bytes of records in chunks of 10, 6 padding bytes remain: the first four read as -1
    // and end the loop. The file has no padding, so there every byte must belong to a record.
    if (stopAtEnd && key == -1) break;
    const std::int32_t count = readI32();
    // Dividing what remains avoids an overflowing multiplication, and the check comes before
    // reserve so that a damaged count cannot ask for a huge block.
    if (count < 0 || static_cast<std::size_t>(count) > remaining() / 4)
      throw ETmMapError(SMapDataTruncated, {Utf8ToWide(what)});
    TTmDynamicNode* stem = stemIndex_.Add(key);
    stem->Items.reserve(static_cast<std::size_t>(count));
    for (std::int32_t n = 0; n < count; ++n) {
      const std::int32_t value = readI32();
      stem->Add(value);
      bySet.emplace_back(value, key);
    }
  }
  // The sets of the records come in no order: the set index is made in
  // key order once they are all read, which appends each node instead of
  // shifting the nodes after it.
  std::sort(bySet.begin(), bySet.end());
  for (std::size_t i = 0; i < bySet.size();) {
    const std::int32_t value = bySet[i].first;
    std::size_t end = i;
    while (end < bySet.size() && bySet[end].first == value) ++end;
    TTmDynamicNode* set = setIndex_.Find(value);
    if (!set) set = setIndex_.Add(value);
    set->Items.reserve(set->Items.size() + (end - i));
    for (; i < end; ++i) set->Add(bySet[i].second);
  }
}

// Sets the state from the file header and the database header row. No row means a rebuild. A file
// too short for a header, or dated differently, calls for the database copy. With equal dates, the
// chunks counted, the row and the file header have to agree on the count, or the map is rebuilt.
void TTmDynamicMap::CheckHeader(const std::string& file) {
  const std::optional<TTmMapHeaderRow> row = storage_->FirstHeader();
  if (!row) {
    state_ = kMapRebuild;
    return;
  }
  if (file.size() < kMapHeaderSize) {
    header_.HeaderId = row->Id;
    state_ = kMapReload;
    return;
  }
  header_ = DecodeMapHeader(file);
  if (header_.Date != row->Date) {
    state_ = kMapReload;
    return;
  }
  const int chunks = storage_->CountChunks(row->Id);
  state_ = (chunks == row->RecordCount && row->RecordCount == header_.RecordCount) ? kMapReady : kMapRebuild;
}

std::string TTmDynamicMap::ReadDatabaseCopy() {
  if (const std::optional<TTmMapHeaderRow> row = storage_->FirstHeader()) {
    header_.HeaderId = row->Id;
    header_.RecordCount = row->RecordCount;
    header_.Date = row->Date;
  }
  const std::size_t capacity = std::size_t(recordSize_) * header_.RecordCount;
  std::string buffer;
  buffer.reserve(capacity);
  const std::int32_t headerId = header_.HeaderId;
  storage_->ReadChunks([&](const TTmMapChunkRow& chunk) {
    if (chunk.HeaderId != headerId) return true;
    // A short chunk is filled up with 0xFF and a long one cut, so the next chunk begins on a
    // multiple of recordSize_. Returning true skips rows of other headers, and false ends the
    // reading at capacity.
    const std::size_t take = std::min<std::size_t>(recordSize_, capacity - buffer.size());
    const std::size_t have = std::min(take, chunk.Data.size());
    buffer.append(chunk.Data, 0, have);
    buffer.append(take - have, '\xFF');
    return buffer.size() < capacity;
  });
  return buffer;
}

void TTmDynamicMap::Load(std::uint8_t rights) {
  Clear();
  std::string file;
  if (mapName_.empty() || !ReadMapFile(mapName_, file)) {
    state_ = kMapRebuild;
    return;
  }
  try {
    if (state_ != kMapRebuild) CheckHeader(file);
    if (state_ == kMapReady) {
      ReadRecords(file, kMapHeaderSize, false);
    } else if (state_ == kMapReload) {
      DeleteMapFile();
      const std::string copy = ReadDatabaseCopy();
      ReadRecords(copy, 0, true);
      // Writes the file again under the row's date and count, so that the next Load can find it
      // current; false keeps the database copy as it is.
      Save(rights, false);
    }
  } catch (const std::exception&) {
    // ReadRecords may have thrown with part of the records in the indexes, so they are emptied
    // before a rebuild is asked for.
    Clear();
    state_ = kMapRebuild;
  }
}

void TTmDynamicMap::Save(std::uint8_t rights, bool storeInDatabase) {
  if (mapName_.empty()) return;
  TAtomicFile file(mapName_);
  if (!file.Ok()) return;

  const std::string data = MapData();
  // Rounds up: 250 bytes in records of 100 give (250 + 99) / 100 = 3 chunks. A record size of 0
  // gives none, which avoids the division.
  const std::size_t chunkCount = recordSize_ == 0 ? 0 : (data.size() + recordSize_ - 1) / recordSize_;
  // A copy of more chunks than the header row can count cannot be checked
  // on load; such a map lives in its file only.
  const bool fits = chunkCount <= 0xFFFF;
  const auto recordCount = static_cast<std::uint16_t>(fits ? chunkCount : 0xFFFF);
  const bool store = storeInDatabase && fits && (rights & kMapStoreRights) == kMapStoreRights;

  double date = 0;
  std::uint16_t rowCount = recordCount;
  // When no chunks are stored, the file must carry the row's own date and count, because
  // CheckHeader compares them later.
  if (const std::optional<TTmMapHeaderRow> row = storage_->FirstHeader()) {
    header_.HeaderId = row->Id;
    date = row->Date;
    rowCount = row->RecordCount;
    // Replacing the chunks dates the copy anew, so a map file made from the
    // old copy no longer passes for current.
    if (store) {
      date = clock_();
      rowCount = recordCount;
    }
  } else {
    date = clock_();
    header_.HeaderId = storage_->AddHeader(date, recordCount);
  }
  header_.RecordSize = recordSize_;
  header_.RecordCount = rowCount;
  header_.Date = date;
  header_.Reserved = 0;

  if (!file.Write(EncodeMapHeader(header_)) || !file.Write(data) || !file.Commit()) return;

  if (store) {
    storage_->StartTransaction();
    try {
      storage_->DeleteChunks(header_.HeaderId);
      for (std::size_t i = 0; i < chunkCount; ++i) {
        std::string chunk = data.substr(i * recordSize_, recordSize_);
        chunk.resize(recordSize_, '\xFF');
        storage_->AddChunk(header_.HeaderId, chunk);
      }
      storage_->UpdateHeader({header_.HeaderId, date, rowCount});
      storage_->Commit();
    } catch (...) {
      storage_->Rollback();
      // Passed on so that the state does not become kMapReady; Run answers by deleting the file
      // committed above.
      throw;
    }
  }
  state_ = kMapReady;
}

// ---------------------------------------------------------------------------

TTmMapRebuild::TTmMapRebuild(ITmDynamicMap& map, ITmStemLinkSource& links, std::uint8_t rights)
    : map_(map), links_(links), rights_(rights) {}

// Destroying a joinable std::thread ends the program, so the thread is stopped and joined first.
TTmMapRebuild::~TTmMapRebuild() { Stop(); }

void TTmMapRebuild::Start() {
  // A finished thread stays joinable until Wait or Stop joins it, so until then another Start does
  // nothing.
  if (thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = false;
    pauseRequested_ = false;
    outcome_ = Outcome::kRunning;
  }
  done_ = 0;
  running_ = true;
  thread_ = std::thread([this] { Run(); });
}

// Called on the worker thread. Holds it while a pause is requested, telling Pause through waiting_
// that it has come to rest, and returns false once a stop is requested. A stop also ends the hold,
// so a paused thread can be stopped without Resume.
bool TTmMapRebuild::CheckPoint() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (pauseRequested_ && !stop_) {
    waiting_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !pauseRequested_ || stop_; });
    waiting_ = false;
  }
  return !stop_;
}

namespace {

// Adds runs of one key to a node list. The pairs are sorted by key, then
// item, so that with the plain key order every node and every item is
// appended; a key or item already present raises as Add does.
bool AddSortedRuns(std::vector<std::pair<std::int32_t, std::int32_t>>& pairs,
                   TTmDynamicNode* (ITmDynamicMap::*find)(std::int32_t),
                   TTmDynamicNode* (ITmDynamicMap::*add)(std::int32_t), ITmDynamicMap& map,
                   const std::function<bool()>& checkPoint) {
  std::sort(pairs.begin(), pairs.end());
  for (std::size_t at = 0; at < pairs.size();) {
    if (!checkPoint()) return false;
    const std::int32_t key = pairs[at].first;
    std::size_t end = at;
    while (end < pairs.size() && pairs[end].first == key) ++end;
    TTmDynamicNode* node = (map.*find)(key);
    if (!node) node = (map.*add)(key);
    node->Items.reserve(node->Items.size() + (end - at));
    // A link delivered twice by the source makes Add throw here, which Run reports as kFailed.
    for (; at < end; ++at) node->Add(pairs[at].second);
  }
  return true;
}

}  // namespace

void TTmMapRebuild::Run() {
  Outcome outcome = Outcome::kLoaded;
  try {
    map_.Load(rights_);
    if (map_.GetState() == kMapRebuild) {
      // The links are read first and then put into each index in key order:
      // added one by one in table order, the keys of one index arrive out
      // of order and every insertion would shift the nodes after it, which
      // for a million sets took minutes.
      bool stopped = false;
      std::vector<std::pair<std::int32_t, std::int32_t>> bySet;
      links_.ReadStemLinks([&](std::int32_t stem, std::int32_t stemSet) {
        if (!CheckPoint()) {
          stopped = true;
          return false;
        }
        bySet.emplace_back(stemSet, stem);
        ++done_;
        return true;
      });
      // Between runs of keys the thread can still be held or stopped.
      std::size_t sinceCheck = 0;
      const std::function<bool()> checkPoint = [&] {
        if (++sinceCheck < 1024) return true;
        sinceCheck = 0;
        return CheckPoint();
      };
      if (!stopped) {
        std::vector<std::pair<std::int32_t, std::int32_t>> byStem;
        byStem.reserve(bySet.size());
        for (const auto& [set, stem] : bySet) byStem.emplace_back(stem, set);
        stopped = !AddSortedRuns(byStem, &ITmDynamicMap::FindStem, &ITmDynamicMap::AddStem, map_, checkPoint);
        byStem = {};
        if (!stopped)
          stopped = !AddSortedRuns(bySet, &ITmDynamicMap::FindStemSet, &ITmDynamicMap::AddStemSet, map_, checkPoint);
      }
      bySet = {};
      // This is the last chance to stop: once Save has begun, a stop request no longer changes the
      // outcome. A stopped rebuild leaves neither partial indexes nor a file, so
      // TTmDynamicMap::Load finds nothing to read and asks for a rebuild again.
      if (stopped || !CheckPoint()) {
        map_.Clear();
        map_.DeleteMapFile();
        outcome = Outcome::kStopped;
      } else {
        map_.Save(rights_, true);
        outcome = Outcome::kRebuilt;
      }
    }
  } catch (...) {
    // An exception leaving the thread function would end the program, so it becomes an outcome
    // here.
    map_.DeleteMapFile();
    outcome = Outcome::kFailed;
  }
  // The changes are made under the mutex and signalled, so a Pause waiting for a checkpoint that
  // will not come wakes and returns false.
  std::lock_guard<std::mutex> lock(mutex_);
  outcome_ = outcome;
  running_ = false;
  changed_.notify_all();
}

void TTmMapRebuild::RequestPause() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (running_) pauseRequested_ = true;
}

// Blocks until the thread rests in CheckPoint or has finished. True means it is held until Resume
// or a stop; false means it had ended. Run has no checkpoint inside Load or Save, so a call made
// during them waits at least until they return.
bool TTmMapRebuild::Pause() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!running_) return false;
  pauseRequested_ = true;
  changed_.wait(lock, [this] { return waiting_ || !running_; });
  return running_.load();
}

void TTmMapRebuild::Resume() {
  std::lock_guard<std::mutex> lock(mutex_);
  pauseRequested_ = false;
  changed_.notify_all();
}

void TTmMapRebuild::RequestStop() {
  std::lock_guard<std::mutex> lock(mutex_);
  stop_ = true;
  changed_.notify_all();
}

void TTmMapRebuild::Stop() {
  RequestStop();
  Wait();
}

// A paused thread has to be resumed or stopped first, or the join does not return.
void TTmMapRebuild::Wait() {
  if (thread_.joinable()) thread_.join();
}

TTmMapRebuild::Outcome TTmMapRebuild::Result() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return outcome_;
}

}  // namespace gs
