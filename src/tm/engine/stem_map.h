// The dynamic stem map of a fuzzy translation memory: the stored links
// between stems and segment-stem sets held in memory as two sorted integer
// indexes, kept in a map file beside the program and, as a copy of that
// file, in the memory's database (one header row and fixed-size chunk rows),
// so that a workstation whose file is missing or outdated loads the copy
// instead of rebuilding. The rebuild from the stem links runs on a thread of
// its own that can be paused between two links and stopped.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/exception.h"

namespace gs {

// A broken assumption of the map (a duplicate in a sorted set, map data that
// ends inside a record).
class ETmMapError : public Exception {
 public:
  using Exception::Exception;
};

// A key with a sorted set of 32-bit values that refuses duplicates.
struct TTmDynamicNode {
  std::int32_t Key = 0;
  std::vector<std::int32_t> Items;

  bool Contains(std::int32_t value) const;
  // Inserts in order; a value already present raises ETmMapError.
  void Add(std::int32_t value);
};

// Negative, 0 or positive, as the first node sorts before, with or after the
// second.
using TTmNodeCompare = int (*)(const TTmDynamicNode& a, const TTmDynamicNode& b);
int CompareNodeKeys(const TTmDynamicNode& a, const TTmDynamicNode& b);

// Nodes kept sorted by the compare function and found by bisection; a
// second node of one key raises ETmMapError. The list owns its nodes.
class TTmDynamicNodeList {
 public:
  void SetCompare(TTmNodeCompare compare) { compare_ = compare ? compare : CompareNodeKeys; }
  TTmNodeCompare GetCompare() const { return compare_; }

  TTmDynamicNode* Add(std::int32_t key);
  TTmDynamicNode* Find(std::int32_t key) const;
  int Count() const { return static_cast<int>(nodes_.size()); }
  const TTmDynamicNode& Items(int index) const { return *nodes_[static_cast<std::size_t>(index)]; }
  void Clear() {
    nodes_.clear();
    keys_.clear();
  }

 private:
  // Index of the first node not before the key.
  std::size_t LowerBound(const TTmDynamicNode& probe) const;
  std::vector<std::unique_ptr<TTmDynamicNode>> nodes_;
  // The nodes' keys in the same order: with the plain key order a search
  // bisects these instead of following a pointer per step.
  std::vector<std::int32_t> keys_;
  TTmNodeCompare compare_ = CompareNodeKeys;
};

// The 24 bytes that open the map file (little-endian).
struct TTmMapHeader {
  std::int32_t HeaderId = -1;       // Id of the header row in the database
  std::uint16_t RecordSize = 0;     // bytes per chunk row
  std::uint16_t RecordCount = 0;    // chunks of the map data
  std::int32_t Flags = 0;           // bit 0: changed by Link; written, never read
  std::int32_t Reserved = 0;
  double Date = 0;                  // of the header row: days since 30 December 1899
};
constexpr std::size_t kMapHeaderSize = 24;

// The states of a map.
enum : std::uint8_t { kMapReady = 0, kMapRebuild = 1, kMapReload = 2, kMapChanged = 3 };

// The rights a save needs to store the database copy: read, update, insert
// and delete.
constexpr std::uint8_t kMapStoreRights = 1 | 2 | 4 | 8;

// The database copy as the map sees it: the header table (GSMAPSHEADER) and
// the chunk table (GSMAP). The memory's database engine implements it; each
// call works on the memory's own connection.
struct TTmMapHeaderRow {
  std::int32_t Id = -1;
  double Date = 0;
  std::uint16_t RecordCount = 0;
};
struct TTmMapChunkRow {
  std::int32_t Id = -1;
  std::int32_t HeaderId = -1;
  std::string Data;  // one chunk, RecordSize bytes
};
class ITmMapStorage {
 public:
  virtual ~ITmMapStorage() = default;
  // The first row of the header table.
  virtual std::optional<TTmMapHeaderRow> FirstHeader() = 0;
  // Adds a header row (as the memory adds any object, with its rights
  // check); the new row's Id, or -1 when it was refused.
  virtual std::int32_t AddHeader(double date, std::uint16_t recordCount) = 0;
  // Writes Date and RecordCount of the header row with the Id.
  virtual void UpdateHeader(const TTmMapHeaderRow& row) = 0;
  // Chunk rows whose HEADERID is the Id.
  virtual int CountChunks(std::int32_t headerId) = 0;
  // Every chunk row in table order; Visit answers whether to go on.
  virtual void ReadChunks(const std::function<bool(const TTmMapChunkRow& row)>& visit) = 0;
  virtual void DeleteChunks(std::int32_t headerId) = 0;
  // Adds a chunk row (Id given on insert) and answers its Id.
  virtual std::int32_t AddChunk(std::int32_t headerId, const std::string& data) = 0;
  virtual void StartTransaction() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
};

// The stem links (table GSSTEMLINK) that a rebuild reads, in table order.
class ITmStemLinkSource {
 public:
  virtual ~ITmStemLinkSource() = default;
  // Visit(stem id, segment-stem set id) answers whether to go on.
  virtual void ReadStemLinks(const std::function<bool(std::int32_t stem, std::int32_t stemSet)>& visit) = 0;
};

class ITmDynamicMap {
 public:
  virtual ~ITmDynamicMap() = default;
  virtual void Clear() = 0;
  virtual void DeleteMapFile() = 0;
  virtual TTmDynamicNode* AddStem(std::int32_t key) = 0;
  virtual TTmDynamicNode* FindStem(std::int32_t key) = 0;
  virtual TTmDynamicNode* AddStemSet(std::int32_t key) = 0;
  virtual TTmDynamicNode* FindStemSet(std::int32_t key) = 0;
  virtual void Link(std::int32_t stem, std::int32_t stemSet) = 0;
  virtual void Load(std::uint8_t rights) = 0;
  virtual void Save(std::uint8_t rights, bool storeInDatabase) = 0;
  virtual void SetState(std::uint8_t state) = 0;
  virtual std::uint8_t GetState() const = 0;
  virtual void SetCompare(TTmNodeCompare compare) = 0;
  virtual TTmNodeCompare GetCompare() const = 0;
};

class TTmDynamicMap : public ITmDynamicMap {
 public:
  // Storage is the memory's database copy (not owned; may outlive no call).
  TTmDynamicMap(ITmMapStorage& storage, std::uint16_t recordSize, std::string mapName);

  void Clear() override;
  void DeleteMapFile() override;
  TTmDynamicNode* AddStem(std::int32_t key) override { return stemIndex_.Add(key); }
  TTmDynamicNode* FindStem(std::int32_t key) override { return stemIndex_.Find(key); }
  TTmDynamicNode* AddStemSet(std::int32_t key) override { return setIndex_.Add(key); }
  TTmDynamicNode* FindStemSet(std::int32_t key) override { return setIndex_.Find(key); }
  void Link(std::int32_t stem, std::int32_t stemSet) override;
  void Load(std::uint8_t rights) override;
  void Save(std::uint8_t rights, bool storeInDatabase) override;
  void SetState(std::uint8_t state) override { state_ = state; }
  std::uint8_t GetState() const override { return state_; }
  void SetCompare(TTmNodeCompare compare) override;
  TTmNodeCompare GetCompare() const override { return stemIndex_.GetCompare(); }

  const TTmMapHeader& Header() const { return header_; }
  const std::string& MapName() const { return mapName_; }
  const TTmDynamicNodeList& StemIndex() const { return stemIndex_; }
  const TTmDynamicNodeList& SetIndex() const { return setIndex_; }
  // The clock of new header dates (days since 30 December 1899).
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

  // The map data after the header: one record per stem node in key order.
  std::string MapData() const;

 private:
  void CheckHeader(const std::string& file);
  std::string ReadDatabaseCopy();
  // Records of Data into both indexes; StopAtEnd: the key -1 ends the data.
  void ReadRecords(const std::string& data, std::size_t offset, bool stopAtEnd);

  TTmDynamicNodeList stemIndex_;
  TTmDynamicNodeList setIndex_;
  TTmMapHeader header_;
  std::uint16_t recordSize_;
  std::string mapName_;
  std::uint8_t state_ = kMapReady;
  ITmMapStorage* storage_;
  std::function<double()> clock_;
};

// Bytes of the map file: the header, then the data.
std::string EncodeMapHeader(const TTmMapHeader& header);

// The rebuild of a map: Load with the user's rights and, only when the map
// needs rebuilding, every stem link into both indexes, then a save with the
// database copy. Pause holds the thread between two links (the memory does
// this around its own walks over a table); Stop ends it and deletes the map
// file when the rebuild had not finished.
class TTmMapRebuild {
 public:
  enum class Outcome { kRunning, kLoaded, kRebuilt, kStopped, kFailed };

  TTmMapRebuild(ITmDynamicMap& map, ITmStemLinkSource& links, std::uint8_t rights);
  ~TTmMapRebuild();
  TTmMapRebuild(const TTmMapRebuild&) = delete;
  TTmMapRebuild& operator=(const TTmMapRebuild&) = delete;

  void Start();
  // Asks the thread to wait at its next link, without waiting for it.
  void RequestPause();
  // RequestPause, then returns once the thread waits between two links or
  // has ended; false when it had ended.
  bool Pause();
  void Resume();
  // Sets the stop event.
  void RequestStop();
  // Sets the stop event and waits for the thread to end.
  void Stop();
  // Waits for the thread to end.
  void Wait();
  bool IsRunning() const { return running_.load(); }
  Outcome Result() const;
  // Links added so far.
  long long LinksDone() const { return done_.load(); }

 private:
  void Run();
  // False when the stop event is set.
  bool CheckPoint();

  ITmDynamicMap& map_;
  ITmStemLinkSource& links_;
  std::uint8_t rights_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool pauseRequested_ = false;
  bool waiting_ = false;
  bool stop_ = false;
  std::atomic<bool> running_{false};
  std::atomic<long long> done_{0};
  Outcome outcome_ = Outcome::kRunning;
};

}  // namespace gs
