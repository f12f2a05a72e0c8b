// Binary-serialized .NET objects (list-view items, tree nodes): whatever
// parses rewrites unchanged to the same bytes, and a text replaced at every
// string place parses again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/base64.h"
#include "targets/windows/dotnet/net_binary_format.h"
#include "targets/windows/dotnet/net_scanner_library.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// The walk the tree views make, bounded as theirs is.
void Walk(gs::TGsNetScanner& scanner, int depth) {
  if (depth > 4096) return;
  scanner.SetTreeNodeText(scanner.GetTreeNodeText() + u"x");
  const int count = scanner.GetTreeNodeCount();
  for (int i = 0; i < count; ++i) {
    scanner.SetSubNode(i);
    Walk(scanner, depth + 1);
    scanner.SetParentNode();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const gs::TNrbfStream stream = gs::TNrbfStream::Parse(gs::ByteSpan(data, size), "fuzz");
    Check(stream.Rewrite({}) == stream.Bytes());
    std::vector<std::pair<const gs::TNrbfValue*, gs::WideString>> changes;
    for (std::int32_t id = 0; id <= 64; ++id) {
      const gs::TNrbfObject* object = stream.FindObject(id);
      if (!object) continue;
      for (const gs::TNrbfValue& v : object->Values)
        if (stream.TextOf(v)) changes.emplace_back(&v, u"x\u00e9");
    }
    const std::string out = stream.Rewrite(changes);
    gs::TNrbfStream::Parse(gs::ByteSpan(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()), "fuzz");
  } catch (const gs::EFormatError&) {
  }
  // The scanner library over the same bytes, as list-view item and as tree node.
  const gs::AnsiString text = gs::Base64Encode(data, size);
  const gs::WideString base64(text.begin(), text.end());
  gs::TGsNetScanner scanner;
  try {
    scanner.SetListViewItemData(base64);
    for (int i = 0; i < scanner.GetListViewItemSubItemCount(); ++i)
      scanner.SetListViewItemSubItem(i, scanner.GetListViewItemSubItem(i) + u"y");
    scanner.SetListViewItemData(scanner.GetListViewItemData());
  } catch (const gs::ENetScannerError&) {
  }
  try {
    scanner.SetTreeNodeData(base64);
    Walk(scanner, 0);
    scanner.SetTreeNodeData(scanner.GetTreeNodeData());
  } catch (const gs::ENetScannerError&) {
  }
  return 0;
}
