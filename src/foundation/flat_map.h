// A hash map for the look-ups of long write runs: the entries lie one after
// another in a vector, and the table beside them holds only each entry's
// place and 32 bits of its hash, so a look-up reads one slot run and one
// entry instead of a chain of nodes spread over the heap. Entries are added
// and the whole map is cleared; nothing is taken out one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace gs {

template <typename Key, typename Value, typename Hash = std::hash<Key>>
class TFlatMap {
 public:
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  void clear() {
    entries_.clear();
    slots_.assign(slots_.empty() ? 0 : kFirstSlots, 0);
  }

  void reserve(std::size_t count) {
    entries_.reserve(count);
    std::size_t slots = kFirstSlots;
    while (slots < count * 2) slots *= 2;
    if (slots > slots_.size()) Grow(slots);
  }

  // The value of the key; null when it has none.
  Value* find(const Key& key) {
    if (entries_.empty()) return nullptr;
    const std::size_t hash = Hash{}(key);
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t tag = Tag(hash);
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const std::uint64_t slot = slots_[at];
      if (slot == 0) return nullptr;
      if ((slot >> 32) == tag) {
        auto& entry = entries_[static_cast<std::size_t>(slot & 0xFFFFFFFFu) - 1];
        if (entry.first == key) return &entry.second;
      }
    }
  }
  const Value* find(const Key& key) const { return const_cast<TFlatMap*>(this)->find(key); }

  // Adds the key with the value unless the key is there; the key's value
  // either way, and whether it was added.
  template <typename K, typename V>
  std::pair<Value*, bool> emplace(K&& key, V&& value) {
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow(slots_.empty() ? kFirstSlots : slots_.size() * 2);
    const std::size_t hash = Hash{}(key);
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t tag = Tag(hash);
    std::size_t at = hash & mask;
    for (;; at = (at + 1) & mask) {
      const std::uint64_t slot = slots_[at];
      if (slot == 0) break;
      if ((slot >> 32) == tag) {
        auto& entry = entries_[static_cast<std::size_t>(slot & 0xFFFFFFFFu) - 1];
        if (entry.first == key) return {&entry.second, false};
      }
    }
    entries_.emplace_back(std::forward<K>(key), std::forward<V>(value));
    slots_[at] = static_cast<std::uint64_t>(entries_.size()) | tag << 32;
    return {&entries_.back().second, true};
  }

 private:
  static constexpr std::size_t kFirstSlots = 64;

  // The hash's top bits: the low ones already chose the slot.
  static std::uint64_t Tag(std::size_t hash) { return static_cast<std::uint64_t>(hash) >> 32; }

  void Grow(std::size_t slots) {
    slots_.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const std::size_t hash = Hash{}(entries_[i].first);
      std::size_t at = hash & mask;
      while (slots_[at] != 0) at = (at + 1) & mask;
      slots_[at] = static_cast<std::uint64_t>(i + 1) | Tag(hash) << 32;
    }
  }

  std::vector<std::pair<Key, Value>> entries_;
  // An entry's place plus one in the low half, the hash's top half above
  // it; 0 is empty.
  std::vector<std::uint64_t> slots_;
};

}  // namespace gs
