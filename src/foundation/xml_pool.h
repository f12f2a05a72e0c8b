// What the rest of the program may ask of the XML tree's node pool.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gs {

// Gives the system the pages of the node pool's slabs none of whose blocks
// is in use, after a large tree was freed (the pool otherwise keeps freed
// blocks for the next tree). Slabs holding blocks that other threads keep
// for themselves stay. Returns the bytes given back.
std::size_t ReleaseFreeXmlBlocks();

// A tree of about bytes of blocks is about to be read (a large file): the
// pool maps room for it in one piece, less what it already holds, and maps
// its pages in a few megabytes ahead of the reader on a thread of its own,
// so the reader rarely waits for the system to zero a fresh page. End (or
// the destructor), once the tree is read, stops that and gives back the
// pages mapped ahead that no block took.
// One reservation maps ahead at a time: a newer one ends the older one's
// mapping ahead.
class TXmlBlockReservation {
 public:
  // Trees smaller than this fill memory the pool holds or maps quickly.
  static constexpr std::size_t kMinimumBytes = std::size_t{16} << 20;
  explicit TXmlBlockReservation(std::size_t bytes);
  ~TXmlBlockReservation() { End(); }
  TXmlBlockReservation(const TXmlBlockReservation&) = delete;
  TXmlBlockReservation& operator=(const TXmlBlockReservation&) = delete;
  void End() noexcept;

 private:
  std::uint64_t id_ = 0;
};

}  // namespace gs
