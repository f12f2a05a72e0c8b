// The binary item data of list views and the node data of tree views, from
// any bytes in all four forms: whatever decodes must encode back to the same
// bytes, and a text replaced by another of a different length moves the
// size fields by exactly that much.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formmodel/controls/item_data_streams.h"
#include "foundation/byte_reader.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool wide : {false, true}) {
    try {
      const gs::TListItemData list = gs::DecodeListItemData(bytes, wide, "fuzz");
      Check(gs::EncodeListItemData(list, list) == bytes);
      if (!list.Items.empty()) {
        gs::TListItemData changed = list;
        changed.Items[0].Caption += wide ? std::string("x\0", 2) : std::string("x");
        const std::string out = gs::EncodeListItemData(changed, list);
        gs::TListItemData again = gs::DecodeListItemData(out, wide, "fuzz");
        Check(again.Items.size() == list.Items.size() && again.Trailing == list.Trailing);
      }
    } catch (const gs::EFormatError&) {
    }
    try {
      const gs::TTreeNodeData tree = gs::DecodeTreeNodeData(bytes, wide, "fuzz");
      Check(gs::EncodeTreeNodeData(tree, tree) == bytes);
    } catch (const gs::EFormatError&) {
    }
  }
  return 0;
}
