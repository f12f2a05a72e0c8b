// What the rest of the program may ask of the XML tree's node pool.
#pragma once

#include <cstddef>

namespace gs {

// Gives the system the pages of the node pool's slabs none of whose blocks
// is in use, after a large tree was freed (the pool otherwise keeps freed
// blocks for the next tree). Slabs holding blocks that other threads keep
// for themselves stay. Returns the bytes given back.
std::size_t ReleaseFreeXmlBlocks();

}  // namespace gs
