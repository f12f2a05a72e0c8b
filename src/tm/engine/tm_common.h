// Pieces the translation-memory units share: the creation error, display
// names of segment statuses and of a user's Active flag, the list of open
// table datasets, the time-left estimate of long operations, the hotkey
// marker of interface texts, and binary searches over packed arrays and
// sorted pointer lists.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/tm_types.h"
#include "db/dataset.h"

namespace gs {

// A translation memory could not be created.
class TmCreateException : public TmException {
 public:
  using TmException::TmException;
};

WideString TmStatusName(TTmStatus status);
WideString TmActiveName(bool active);

// The open datasets of a memory's tables by table name (ignoring case);
// owns them.
class TTmDataSetList {
 public:
  // A second dataset under a name already present is ignored (and freed).
  void Add(const std::string& tableName, std::unique_ptr<TGsTableDataSet> dataset);
  TGsTableDataSet* Find(const std::string& tableName) const;
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }

 private:
  std::map<std::string, std::unique_ptr<TGsTableDataSet>> items_;
};

// Estimate of the time a long operation still needs, from the rate of the
// last few samples (times of day as fractions of a day).
class TETL {
 public:
  TETL();
  // The time of day used; the clock by default (tests give their own).
  std::function<double()> Clock;

  void SetSampleCount(int n);
  int SampleCount() const { return static_cast<int>(samples_.size()); }
  void Start();
  void Reset();
  bool IsRunning() const { return lastTime_ > 0; }
  void Update(std::int64_t total, std::int64_t done);
  double GetEstimate();
  bool Changed() const { return changed_; }
  WideString GetText();

 private:
  double Now() const;
  std::int64_t lastDone_ = 0;
  double startTime_ = 0, lastTime_ = 0;
  std::vector<double> samples_;
  int position_ = 0;
  bool changed_ = false;
  double estimate_ = 0;
};

// The text without its hotkey marker ('&' before the hotkey letter, or
// "(&X)"), and the hotkey (0 when none).
WideString StripHotkey(std::u16string_view text, WideChar& hotkey);
// Puts the marker back: before the first occurrence of the hotkey, or as
// "(&X)" at the end.
WideString InsertHotkey(std::u16string_view text, WideChar hotkey);

using TBinaryCompare = std::function<int(const void* key, const void* element)>;
// Bisection over elements 0..lastIndex of elementSize bytes; the element
// equal to the key, or nullptr. Without compare, elements are unsigned
// 32-bit numbers.
const void* BinarySearch(const void* base, int lastIndex, const void* key, const TBinaryCompare& compare,
                         std::size_t elementSize);

// A sorted list of pointer-sized items without duplicates.
class TBinarySortedList {
 public:
  using Item = std::uintptr_t;
  using Compare = std::function<int(Item, Item)>;
  virtual ~TBinarySortedList();
  Compare CompareFn;  // unset: items compare as unsigned 32-bit numbers
  Item SearchItem = 0;
  bool HasSearchItem = false;

  int InsertPosition(Item item);
  int IndexOf(Item item);
  // The item equal to SearchItem; asserts that one is set.
  bool Find(Item& found);
  int Add(Item item);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  Item Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }

 protected:
  virtual void FreeItem(Item) {}

 private:
  int Cmp(Item a, Item b);
  std::vector<Item> items_;
};

class TBinarySortedIntegerList : public TBinarySortedList {
 public:
  int Add(std::int32_t value) { return TBinarySortedList::Add(static_cast<std::uint32_t>(value)); }
  std::int32_t Value(int index) const { return static_cast<std::int32_t>(Items(index)); }
};

}  // namespace gs
