// The stem map: its file, its database copy in chunk rows, loading and the
// rebuild thread.
#include <gtest/gtest.h>


#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <set>
#include <thread>

#include "tm/engine/stem_map.h"
#include "tm/stem_map_storage_double.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing_tools::MakeUniqueTestDir;
using testing_tools::ReadFileBytes;

// Dates are days since 30 December 1899, with the time as a fraction. Both fractions used here are
// exact in binary, so the tests can compare the doubles with plain equality.
constexpr double kDate1 = 38051.5;  // 5 March 2004, 12:00
// Three quarters of a day after kDate1: 6 March 2004, 06:00.
constexpr double kDate2 = 38052.25;

// Writes four bytes to a line, so a 32-bit number of the map file stands on its own line: the
// number 5 reads 05000000.
std::string HexLines(const std::string& bytes) {
  std::string out;
  static const char* digits = "0123456789abcdef";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Without the cast a byte such as 0xFF could be a negative char, and the shift would give a
    // negative index into digits.
    const auto b = static_cast<unsigned char>(bytes[i]);
    out += digits[b >> 4];
    out += digits[b & 15];
    // A last group of fewer than four bytes is closed too: 6 bytes give a line of eight digits and
    // one of four.
    if (i % 4 == 3 || i + 1 == bytes.size()) out += '\n';
  }
  return out;
}

// The golden file without its comments: the first word of each line.
std::string GoldenHex(const char* name) {
  // If the fixture cannot be opened, the loop reads nothing and the result is empty, so the
  // comparison in the test fails instead of passing unnoticed.
  std::ifstream in(std::string(GS_FIXTURES_DIR) + "/tm/" + name);
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // A line without a space is taken whole, since find then returns npos.
    out += line.substr(0, line.find(' ')) + "\n";
  }
  return out;
}

// Every node of an index as "key: items".
std::string Dump(const TTmDynamicNodeList& index) {
  std::ostringstream out;
  // Nodes and items are written in the order they are held, so two equal dumps mean the same
  // content in the same order.
  for (int i = 0; i < index.Count(); ++i) {
    out << index.Items(i).Key << ":";
    for (auto v : index.Items(i).Items) out << " " << v;
    out << "\n";
  }
  return out.str();
}

// Packs numbers as the map file holds them, low byte first on any machine: 300 becomes 2C 01 00
// 00. The cast to unsigned keeps the bits of negative values, so -1 becomes four 0xFF bytes.
std::string I32s(std::initializer_list<std::int32_t> values) {
  std::string out;
  for (auto v : values)
    for (int i = 0; i < 4; ++i) out += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  return out;
}

// A test gets its own directory and its own storage double. Maps from MakeMap share that storage,
// so a second map on the same file plays a later program start, and one on another file plays
// another workstation.
class StemMap : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeUniqueTestDir("stem_map_"); }
  void TearDown() override { fs::remove_all(dir_); }

  // The chunk size is 1024 bytes throughout. The clock is fixed because Save writes its date to
  // the file and the header row, and the tests compare both exactly. The map works on storage_
  // itself, so it must not outlive the test.
  std::unique_ptr<TTmDynamicMap> MakeMap(const char* file = "tm.tmm", double date = kDate1) {
    auto map = std::make_unique<TTmDynamicMap>(storage_, 1024, (dir_ / file).string());
    map->SetClock([date] { return date; });
    return map;
  }
  // A map whose data is one stem with Items sets: 8 + 4 * Items bytes.
  static void FillOneStem(TTmDynamicMap& map, int items, int stem = 1) {
    // The set numbers differ within a stem because linking a known pair again would add no bytes.
    for (int i = 0; i < items; ++i) map.Link(stem, 1000 + i);
  }

  fs::path dir_;
  TMapStorageDouble storage_;
};

TEST_F(StemMap, ExampleMapFileMatchesTheGoldenBytesAndReadsBack) {
  auto map = MakeMap();
  map->Link(5, 100);
  map->Link(5, 101);
  map->Link(7, 100);
  EXPECT_EQ(map->GetState(), kMapChanged);
  map->Save(kMapStoreRights, true);
  EXPECT_EQ(map->GetState(), kMapReady);

  const std::string file = ReadFileBytes(dir_ / "tm.tmm");
  EXPECT_EQ(HexLines(file), GoldenHex("stem_map_example.expected.txt"));
  // A record is the stem, the number of its sets, then the sets: 5 has two (100, 101) and 7 has
  // one (100). Seven numbers make 28 bytes.
  EXPECT_EQ(file.substr(kMapHeaderSize), I32s({5, 2, 100, 101, 7, 1, 100}));

  ASSERT_EQ(storage_.headers.size(), 1u);
  EXPECT_EQ(storage_.headers[0].RecordCount, 1);
  EXPECT_EQ(storage_.headers[0].Date, kDate1);
  ASSERT_EQ(storage_.chunks.size(), 1u);
  // The row is filled up to the chunk size with 0xFF: 28 bytes of data and 996 of padding. The
  // header row has Id 1 because the double numbers from 1 and the header is added before its
  // chunks.
  EXPECT_EQ(storage_.ChunkBytes(1), file.substr(kMapHeaderSize) + std::string(1024 - 28, '\xFF'));

  auto again = MakeMap();
  again->Load(kMapStoreRights);
  EXPECT_EQ(again->GetState(), kMapReady);
  EXPECT_EQ(Dump(again->StemIndex()), "5: 100 101\n7: 100\n");
  // The file holds stem records alone, so loading has to build this index by turning them round:
  // set 100 occurs under both 5 and 7.
  EXPECT_EQ(Dump(again->SetIndex()), "100: 5 7\n101: 5\n");
}

// Covers a copy that needs a second, partly filled chunk. Read as a record, the padding would
// begin with stem -1, so the reader has to recognise it as the end of the data.
TEST_F(StemMap, DataOf1500BytesMakesTwoChunksAndTheCopyReaderStopsAtThePadding) {
  auto map = MakeMap();
  FillOneStem(*map, 200, 1);  // 808 bytes
  FillOneStem(*map, 171, 2);  // 692 bytes: 1500 in all
  map->Save(kMapStoreRights, true);
  const std::string data = ReadFileBytes(dir_ / "tm.tmm").substr(kMapHeaderSize);
  ASSERT_EQ(data.size(), 1500u);

  ASSERT_EQ(storage_.chunks.size(), 2u);
  auto first = storage_.chunks.begin();
  auto second = std::next(first);
  // The chunks are joined in the order of their Ids, so the first part of the data must get the
  // lower one.
  EXPECT_LT(first->first, second->first);
  EXPECT_EQ(first->second.Data, data.substr(0, 1024));
  // 1500 - 1024 leaves 476 bytes, and 548 of padding bring the row to 1024.
  EXPECT_EQ(second->second.Data, data.substr(1024) + std::string(548, '\xFF'));
  EXPECT_EQ(storage_.headers[0].RecordCount, 2);

  // A file shorter than the header is replaced by the database copy.
  testing_tools::WriteFileBytes(dir_ / "tm.tmm", "short");
  auto loaded = MakeMap();
  loaded->Load(kMapStoreRights);
  EXPECT_EQ(loaded->GetState(), kMapReady);
  EXPECT_EQ(Dump(loaded->StemIndex()), Dump(map->StemIndex()));
  EXPECT_EQ(Dump(loaded->SetIndex()), Dump(map->SetIndex()));
  // The header part is taken from the same file, so this line compares the data after it.
  EXPECT_EQ(ReadFileBytes(dir_ / "tm.tmm"), ReadFileBytes(dir_ / "tm.tmm").substr(0, kMapHeaderSize) + data);
}

TEST_F(StemMap, MapFileOfAnotherDateIsReplacedByTheDatabaseCopy) {
  auto map = MakeMap();
  map->Link(5, 100);
  map->Save(kMapStoreRights, true);
  const std::string stored = ReadFileBytes(dir_ / "tm.tmm");

  TTmMapHeader other = map->Header();
  // Nothing but the date differs from a valid header, and the record for stem 9 is well formed.
  // The date alone must therefore turn the file down, and a 9 in the dump would show that it was
  // used.
  other.Date = kDate2;
  testing_tools::WriteFileBytes(dir_ / "tm.tmm", EncodeMapHeader(other) + I32s({9, 1, 900}));
  auto loaded = MakeMap();
  loaded->Load(kMapStoreRights);
  EXPECT_EQ(loaded->GetState(), kMapReady);
  EXPECT_EQ(Dump(loaded->StemIndex()), "5: 100\n");
  EXPECT_EQ(ReadFileBytes(dir_ / "tm.tmm"), stored);  // written anew from the copy
  // The one transaction is that of the Save above; loading starts none.
  EXPECT_EQ(storage_.transactions, 1);                // the copy itself is left alone
}

TEST_F(StemMap, SavingTheCopyRedatesTheHeaderRowSoOtherMachinesReload) {
  // Workstation A saves the map with its copy; B has a file of that state.
  auto a = MakeMap("a.tmm", kDate1);
  FillOneStem(*a, 10);
  a->Save(kMapStoreRights, true);
  // B starts with the same bytes and the same date as A, so its file passes as current for now.
  fs::copy_file(dir_ / "a.tmm", dir_ / "b.tmm");
  auto b = MakeMap("b.tmm");
  b->Load(kMapStoreRights);
  ASSERT_EQ(b->GetState(), kMapReady);

  // A grows the map past one chunk and saves again later.
  auto a2 = MakeMap("a.tmm", kDate2);
  a2->Load(kMapStoreRights);
  // The first stem takes 48 bytes (8 + 4 * 10) and this one 1208, so 1256 bytes need two chunks.
  FillOneStem(*a2, 300, 2);
  a2->Save(kMapStoreRights, true);
  // The second save updates the header row in place; a further row would leave two maps in the
  // table.
  ASSERT_EQ(storage_.headers.size(), 1u);
  EXPECT_EQ(storage_.headers[0].Date, kDate2);
  EXPECT_EQ(storage_.headers[0].RecordCount, 2);

  // B's old file no longer passes for current: it gets the new copy.
  auto b2 = MakeMap("b.tmm");
  b2->Load(kMapStoreRights);
  EXPECT_EQ(b2->GetState(), kMapReady);
  EXPECT_EQ(Dump(b2->StemIndex()), Dump(a2->StemIndex()));
  EXPECT_EQ(ReadFileBytes(dir_ / "b.tmm"), ReadFileBytes(dir_ / "a.tmm"));

  // And A's own file passes the check as it stands.
  auto a3 = MakeMap("a.tmm");
  a3->Load(kMapStoreRights);
  EXPECT_EQ(a3->GetState(), kMapReady);
  // Two saves make two transactions. The loads of b, a2, b2 and a3 add none, even where b2 takes
  // over the copy.
  EXPECT_EQ(storage_.transactions, 2);
}

// The state decides whether there is something to save, so a repeated pair must leave it alone. It
// is set back to ready by hand between the steps, which lets a single Link show its effect.
TEST_F(StemMap, LinkChangesStateOnlyForNewPairs) {
  auto map = MakeMap();
  map->Link(1, 2);
  // The lowest flag bit is set once the map holds a link.
  EXPECT_EQ(map->Header().Flags & 1, 1);
  map->SetState(kMapReady);
  map->Link(1, 2);
  EXPECT_EQ(map->GetState(), kMapReady);
  map->Link(1, 3);
  EXPECT_EQ(map->GetState(), kMapChanged);
  map->SetState(kMapReady);
  map->Link(4, 3);  // new stem, known set
  EXPECT_EQ(map->GetState(), kMapChanged);
  // Link keeps both indexes in step: set 3 now lists stem 1 and the later stem 4.
  EXPECT_EQ(Dump(map->SetIndex()), "2: 1\n3: 1 4\n");
  ASSERT_NE(map->FindStem(4), nullptr);
  EXPECT_EQ(map->FindStem(5), nullptr);
}

TEST_F(StemMap, SaveWithoutAllFourRightsWritesOnlyTheFile) {
  // Each value lacks at least one of the bits 1, 2, 4 and 8: 7 lacks 8, 11 lacks 4, and 33 (32 +
  // 1) lacks 2, 4 and 8.
  for (std::uint8_t rights : {std::uint8_t(1 | 2 | 4), std::uint8_t(1 | 2 | 8), std::uint8_t(33)}) {
    SCOPED_TRACE(int(rights));
    TMapStorageDouble storage;
    TTmDynamicMap map(storage, 1024, (dir_ / "r.tmm").string());
    map.Link(1, 2);
    map.Save(rights, true);
    EXPECT_TRUE(fs::exists(dir_ / "r.tmm"));
    EXPECT_TRUE(storage.chunks.empty());
    EXPECT_EQ(storage.transactions, 0);
    // The map still counts as ready, because a written file is enough when the user may not store
    // the copy.
    EXPECT_EQ(map.GetState(), kMapReady);
  }
  // Storage asked not to: the file alone, also with all rights.
  auto map = MakeMap();
  map->Link(1, 2);
  map->Save(kMapStoreRights, false);
  EXPECT_TRUE(storage_.chunks.empty());
}

TEST_F(StemMap, EmptyAndExactlyFullMapsPassTheCheck) {
  struct Case {
    int items;
    std::size_t chunks;
  } cases[] = {{0, 0}, {254, 1}, {255, 2}};  // 0, 1024 and 1028 bytes of data
  // A stem of 254 sets takes 8 + 4 * 254 = 1024 bytes and fills a chunk with no padding; one set
  // more spills 4 bytes into a second chunk.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    TMapStorageDouble storage;
    const std::string name = (dir_ / ("e" + std::to_string(c.items) + ".tmm")).string();
    TTmDynamicMap map(storage, 1024, name);
    if (c.items) FillOneStem(map, c.items);
    map.Save(kMapStoreRights, true);
    EXPECT_EQ(storage.chunks.size(), c.chunks);
    // An empty map still gets a header row, with a count of 0. Without the row, at(0) would throw
    // here, and a later load would have nothing to check the file against.
    EXPECT_EQ(storage.headers.at(0).RecordCount, c.chunks);
    TTmDynamicMap loaded(storage, 1024, name);
    loaded.Load(kMapStoreRights);
    EXPECT_EQ(loaded.GetState(), kMapReady);
    EXPECT_EQ(Dump(loaded.StemIndex()), Dump(map.StemIndex()));
    // From the copy too: the reader ends at the end of its buffer.
    testing_tools::WriteFileBytes(name, "");
    TTmDynamicMap fromCopy(storage, 1024, name);
    fromCopy.Load(kMapStoreRights);
    EXPECT_EQ(fromCopy.GetState(), kMapReady);
    EXPECT_EQ(Dump(fromCopy.StemIndex()), Dump(map.StemIndex()));
  }
}

TEST_F(StemMap, LoadFailuresLeaveAnEmptyMapToRebuild) {
  auto good = MakeMap();
  good->Link(5, 100);
  good->Link(7, 100);
  good->Save(kMapStoreRights, true);
  const std::string file = ReadFileBytes(dir_ / "tm.tmm");
  const std::string header = file.substr(0, kMapHeaderSize);

  // The damaged files keep a header that matches the database, so it is their records that fail,
  // and the load then asks for a rebuild instead of falling back on the good copy. A missing file
  // also leads to a rebuild, unlike one that is too short, which is replaced from the copy.
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"no file", [&] { fs::remove(dir_ / "tm.tmm"); }},
      {"record cut short", [&] { testing_tools::WriteFileBytes(dir_ / "tm.tmm", file.substr(0, file.size() - 2)); }},
      {"count beyond the data", [&] { testing_tools::WriteFileBytes(dir_ / "tm.tmm", header + I32s({5, 1000, 1})); }},
      {"negative count", [&] { testing_tools::WriteFileBytes(dir_ / "tm.tmm", header + I32s({5, -1})); }},
      {"stem twice", [&] { testing_tools::WriteFileBytes(dir_ / "tm.tmm", header + I32s({5, 1, 100, 5, 1, 101})); }},
      {"set twice in a stem", [&] { testing_tools::WriteFileBytes(dir_ / "tm.tmm", header + I32s({5, 2, 100, 100})); }},
      {"chunk count differs",
       [&] {
         testing_tools::WriteFileBytes(dir_ / "tm.tmm", file);
         // The table now holds two chunks while the header row still says one.
         storage_.AddChunk(storage_.headers[0].Id, std::string(1024, '\xFF'));
       }},
      {"no header row",
       [&] {
         // The case before may have changed the file, so the good one is put back and the missing
         // row is the sole difference.
         testing_tools::WriteFileBytes(dir_ / "tm.tmm", file);
         storage_.headers.clear();
       }},
  };
  // Restores the rows, counters and next Id of the double before each case. The map file is not
  // part of it, which is why each case writes or removes the file itself.
  const TMapStorageDouble pristine = storage_;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    storage_ = pristine;
    c.arrange();
    auto map = MakeMap();
    map->Link(1, 1);  // content that a failed load must drop
    map->Load(kMapStoreRights);
    EXPECT_EQ(map->GetState(), kMapRebuild);
    EXPECT_EQ(map->StemIndex().Count(), 0);
    EXPECT_EQ(map->SetIndex().Count(), 0);
  }

  // A map already marked for a rebuild skips the check and stays empty.
  storage_ = pristine;
  testing_tools::WriteFileBytes(dir_ / "tm.tmm", file);
  auto marked = MakeMap();
  // File and copy are both good here, so the empty result comes from the mark alone.
  marked->SetState(kMapRebuild);
  marked->Load(kMapStoreRights);
  EXPECT_EQ(marked->GetState(), kMapRebuild);
  EXPECT_EQ(marked->StemIndex().Count(), 0);
}

TEST_F(StemMap, SaveFailures) {
  // A file that cannot be made: nothing happens.
  TTmDynamicMap nowhere(storage_, 1024, (dir_ / "missing" / "tm.tmm").string());
  nowhere.Link(1, 2);
  nowhere.Save(kMapStoreRights, true);
  EXPECT_EQ(nowhere.GetState(), kMapChanged);
  EXPECT_TRUE(storage_.headers.empty());

  // The copy fails half-way: rolled back, raised, the file stays written.
  auto map = MakeMap();
  map->Link(1, 2);
  map->Save(kMapStoreRights, true);
  const auto before = storage_.chunks;
  FillOneStem(*map, 400, 3);
  // One chunk was added by the first save, so chunkCalls is 1 and the fault is set for call 2. The
  // new data is 12 + 1608 = 1620 bytes in two chunks: the first is added as call 1 and the second
  // raises, leaving the copy half replaced.
  storage_.failAtChunk = storage_.chunkCalls + 1;
  EXPECT_ANY_THROW(map->Save(kMapStoreRights, true));
  EXPECT_EQ(storage_.rollbacks, 1);
  EXPECT_FALSE(storage_.inTransaction);
  ASSERT_EQ(storage_.chunks.size(), before.size());
  // The old row is back with its old data, so other machines still find a whole copy.
  EXPECT_EQ(storage_.chunks.begin()->second.Data, before.begin()->second.Data);
  EXPECT_EQ(storage_.headers[0].RecordCount, 1);
  // The file already has the 1620 new bytes, since it is written before the copy.
  EXPECT_EQ(ReadFileBytes(dir_ / "tm.tmm").size(), kMapHeaderSize + map->MapData().size());
}

TEST(StemMapNodes, SortedSetsRefuseDuplicates) {
  TTmDynamicNodeList list;
  for (int k : {5, 1, 9, 3}) list.Add(k);
  // The refused key must leave the list as it was, hence the count of 4 below.
  EXPECT_THROW(list.Add(3), ETmMapError);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Items(0).Key, 1);
  EXPECT_EQ(list.Items(3).Key, 9);
  EXPECT_EQ(list.Find(7), nullptr);
  TTmDynamicNode* n = list.Find(5);
  ASSERT_NE(n, nullptr);
  for (int v : {30, 10, 20}) n->Add(v);
  EXPECT_EQ(n->Items, (std::vector<std::int32_t>{10, 20, 30}));
  EXPECT_THROW(n->Add(20), ETmMapError);
  // 30 is the largest item, so this checks that a duplicate of the last one is refused as well as
  // one in the middle.
  EXPECT_THROW(n->Add(30), ETmMapError);

  // Another order through the compare function.
  TTmDynamicNodeList reversed;
  // Swapping the arguments reverses the order. It is set while the list is empty, since nodes
  // already placed by another order could not be searched by this one.
  reversed.SetCompare([](const TTmDynamicNode& a, const TTmDynamicNode& b) { return CompareNodeKeys(b, a); });
  for (int k : {1, 3, 2}) reversed.Add(k);
  EXPECT_EQ(reversed.Items(0).Key, 3);
  // Find has to follow the same compare function as Add, or it would search in the wrong
  // direction.
  EXPECT_NE(reversed.Find(2), nullptr);
}

TEST(StemMapNodes, FindAgreesWithASetOverManyKeysAndAfterClear) {
  TTmDynamicNodeList list;
  for (int k : {5, 1, 9}) list.Add(k);
  list.Clear();
  // A cleared list must not find a key it once held.
  EXPECT_EQ(list.Find(5), nullptr);
  // The fixed seed and the standard's definition of mt19937 give the same keys on every run and
  // platform.
  std::mt19937 rng(28);
  std::set<std::int32_t> keys;
  for (int i = 0; i < 3000; ++i) {
    // Mostly rising keys, as a map rebuild adds them, with some out of order.
    const auto k = static_cast<std::int32_t>(i % 5 ? i * 3 : rng() % 9000);
    // Four of five keys are i * 3 and the rest random below 9000, so repeats occur. The set
    // filters them out, because Add throws on a key it already has. Add returns the new node,
    // which gets one item.
    if (keys.insert(k).second) list.Add(k)->Add(k + 1);
  }
  ASSERT_EQ(list.Count(), static_cast<int>(keys.size()));
  // The range starts below the smallest possible key and ends above the largest, 8999, so misses
  // at both ends are tried too.
  for (std::int32_t k = -2; k < 9005; ++k) {
    TTmDynamicNode* n = list.Find(k);
    ASSERT_EQ(n != nullptr, keys.count(k) == 1) << k;
    if (n) {
      ASSERT_EQ(n->Key, k);
    }
  }
}

// Stem links in table order; can hold the reading thread before one row
// until the test lets it go on.
class LinkSource : public ITmStemLinkSource {
 public:
  std::vector<std::pair<std::int32_t, std::int32_t>> rows;
  // Counts the rows that visit accepted; a row that ends the reading is not counted. It is atomic
  // because the rebuild thread writes it while the test may read it.
  std::atomic<int> read{0};
  // Index from 0 of the row to stop before; -1 matches no row. It is a plain int, so it must be
  // set before the rebuild starts.
  int holdAt = -1;
  std::atomic<bool> held{false};
  std::atomic<bool> release{false};

  LinkSource() = default;
  // Atomics cannot be copied, so this is written by hand. A copy takes the rows and starts with no
  // hold and a count of 0, which lets a test reuse the links for a second run.
  LinkSource(const LinkSource& other) : rows(other.rows) {}

  void ReadStemLinks(const std::function<bool(std::int32_t, std::int32_t)>& visit) override {
    int i = 0;
    for (const auto& [stem, set] : rows) {
      if (i++ == holdAt) {
        held = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      // Returning false from visit is how a rebuild ends the reading early.
      if (!visit(stem, set)) return;
      ++read;
    }
  }
  // Returns when the reading thread stands before row holdAt. That needs a started rebuild that
  // really reads links and a holdAt within rows; otherwise the wait does not end.
  void WaitHeld() const {
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

// Makes links over stems 0 to 500 and sets 10000 to 13000; i = 1 gives stem 404 and set 12695. The
// products are int, so n can be at most 20506 before i * 104729 overflows; the tests use 20000.
LinkSource MakeLinks(int n) {
  LinkSource links;
  for (int i = 0; i < n; ++i) links.rows.emplace_back((i * 7919) % 501, 10000 + (i * 104729) % 3001);
  // unique removes neighbours only, so the links are sorted first. No pair may occur twice, since
  // a rebuild fails on a duplicate link. The shuffle then takes the order away again, with a fixed
  // seed.
  std::sort(links.rows.begin(), links.rows.end());
  links.rows.erase(std::unique(links.rows.begin(), links.rows.end()), links.rows.end());
  std::shuffle(links.rows.begin(), links.rows.end(), std::mt19937(26));
  return links;
}

// Links in no order of either key give the map that linking them one by
// one gives.
TEST_F(StemMap, RebuildFromShuffledLinksEqualsLinkingThemOneByOne) {
  LinkSource links = MakeLinks(20000);
  TMapStorageDouble storage;
  TTmDynamicMap rebuilt(storage, 1024, (dir_ / "rebuilt.tmm").string());
  // There is neither a map file nor a header row, so the thread cannot load anything and has to
  // read the links.
  TTmMapRebuild rebuild(rebuilt, links, kMapStoreRights);
  rebuild.Start();
  rebuild.Wait();
  ASSERT_EQ(rebuild.Result(), TTmMapRebuild::Outcome::kRebuilt);
  TMapStorageDouble otherStorage;
  TTmDynamicMap linked(otherStorage, 1024, (dir_ / "linked.tmm").string());
  for (const auto& [stem, set] : links.rows) linked.Link(stem, set);
  EXPECT_EQ(Dump(rebuilt.StemIndex()), Dump(linked.StemIndex()));
  EXPECT_EQ(Dump(rebuilt.SetIndex()), Dump(linked.SetIndex()));
  // Guards against two empty or tiny maps passing as equal.
  EXPECT_GT(rebuilt.SetIndex().Count(), 1000);
}

TEST_F(StemMap, RebuildPausedAndResumedEqualsAnUninterruptedOne) {
  LinkSource links = MakeLinks(20000);

  TMapStorageDouble plainStorage;
  TTmDynamicMap plain(plainStorage, 1024, (dir_ / "plain.tmm").string());
  // Both maps get the same date, because the files are compared byte for byte later, header
  // included.
  plain.SetClock([] { return kDate1; });
  {
    TTmMapRebuild rebuild(plain, links, kMapStoreRights);
    rebuild.Start();
    rebuild.Wait();
    EXPECT_EQ(rebuild.Result(), TTmMapRebuild::Outcome::kRebuilt);
    EXPECT_EQ(rebuild.LinksDone(), static_cast<long long>(links.rows.size()));
  }

  LinkSource again = links;
  again.holdAt = 5000;
  TMapStorageDouble pausedStorage;
  TTmDynamicMap paused(pausedStorage, 1024, (dir_ / "paused.tmm").string());
  paused.SetClock([] { return kDate1; });
  TTmMapRebuild rebuild(paused, again, kMapStoreRights);
  rebuild.Start();
  // Held before link 5000: the pause is asked for before it can pass.
  again.WaitHeld();
  // Asks without waiting, as the thread is still held in ReadStemLinks and cannot reach its pause
  // until release is set.
  rebuild.RequestPause();
  again.release = true;
  ASSERT_TRUE(rebuild.Pause());
  // Links 0 to 4999 are done. The thread stops at link 5000 before counting it.
  EXPECT_EQ(rebuild.LinksDone(), 5000);
  // Gives a thread that had not really stopped time to move on, which the next check would show.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(rebuild.LinksDone(), 5000);
  rebuild.Resume();
  int pauses = 1;
  while (rebuild.IsRunning() && pauses < 5) {
    // The rebuild can end between IsRunning and this call. Pause then returns false, and there is
    // nothing to resume.
    if (!rebuild.Pause()) break;
    ++pauses;
    const long long held = rebuild.LinksDone();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(rebuild.LinksDone(), held);  // nothing moves while paused
    EXPECT_TRUE(rebuild.IsRunning());
    rebuild.Resume();
    std::this_thread::yield();
  }
  rebuild.Wait();
  EXPECT_GT(pauses, 0);
  EXPECT_EQ(rebuild.Result(), TTmMapRebuild::Outcome::kRebuilt);

  EXPECT_EQ(ReadFileBytes(dir_ / "paused.tmm"), ReadFileBytes(dir_ / "plain.tmm"));
  // Both header rows have Id 1, being the first row added to a fresh double.
  EXPECT_EQ(pausedStorage.ChunkBytes(1), plainStorage.ChunkBytes(1));
  EXPECT_EQ(Dump(paused.SetIndex()), Dump(plain.SetIndex()));
  EXPECT_EQ(paused.GetState(), kMapReady);

  // A second start finds a current file and loads it: no links are read.
  TTmDynamicMap later(plainStorage, 1024, (dir_ / "plain.tmm").string());
  LinkSource none = links;
  none.read = 0;
  TTmMapRebuild load(later, none, kMapStoreRights);
  load.Start();
  load.Wait();
  EXPECT_EQ(load.Result(), TTmMapRebuild::Outcome::kLoaded);
  // A count of 0 proves that the map came from the file and not from a second pass over the links.
  EXPECT_EQ(none.read, 0);
  EXPECT_EQ(Dump(later.StemIndex()), Dump(plain.StemIndex()));
}

TEST_F(StemMap, StoppedOrFailedRebuildLeavesNoMapFile) {
  LinkSource links = MakeLinks(20000);
  links.holdAt = 100;
  auto map = MakeMap();
  testing_tools::WriteFileBytes(dir_ / "tm.tmm", "old");  // shorter than a header, no header row: rebuild
  {
    TTmMapRebuild rebuild(*map, links, kMapStoreRights);
    rebuild.Start();
    links.WaitHeld();
    // The stop is asked for while the thread is held, so it takes effect at a known row.
    rebuild.RequestStop();
    links.release = true;
    rebuild.Wait();
    // Rows 0 to 99 were accepted; visit turned down row 100, which is therefore not counted.
    EXPECT_EQ(links.read, 100);
    EXPECT_EQ(rebuild.Result(), TTmMapRebuild::Outcome::kStopped);
    EXPECT_FALSE(rebuild.IsRunning());
  }
  // The old file is gone too, so a later start cannot take it or a half-built map for a current
  // one.
  EXPECT_FALSE(fs::exists(dir_ / "tm.tmm"));
  EXPECT_TRUE(storage_.chunks.empty());

  // A duplicate stem link is a broken table: the rebuild fails the same way.
  LinkSource twice;
  // The repeat does not follow its twin directly, so it has to be found in the collected links.
  // Link ignores a known pair, but a rebuild treats it as an error.
  twice.rows = {{1, 2}, {3, 4}, {1, 2}};
  // The stopped rebuild removed the file, so an old one is put back to see that a failure removes
  // it as well.
  testing_tools::WriteFileBytes(dir_ / "tm.tmm", "old");
  TTmMapRebuild failing(*map, twice, kMapStoreRights);
  failing.Start();
  failing.Wait();
  EXPECT_EQ(failing.Result(), TTmMapRebuild::Outcome::kFailed);
  EXPECT_FALSE(fs::exists(dir_ / "tm.tmm"));
  EXPECT_FALSE(failing.Pause());  // ended: nothing to pause
}

}  // namespace
}  // namespace gs
