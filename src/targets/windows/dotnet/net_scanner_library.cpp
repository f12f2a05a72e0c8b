/*
 * Reads and edits serialized list-view items and tree nodes, and converts between assemblies,
 * .resx and .resources files. The editing calls work on state kept in the scanner: a Set...Data
 * call parses the base64 text into a TItem, later calls read it or record replacements in Changes,
 * and a Get...Data call writes the stream again with those replacements. Each tree walk also keeps
 * path_, whose last id is the current node. These calls report failure by exception through Guard,
 * while the file conversions return false; both keep the message in lastError_.
 */
#include "targets/windows/dotnet/net_scanner_library.h"

#include <filesystem>

#include "foundation/base64.h"
#include "foundation/format_limits.h"
#include "foundation/xml_document.h"
#include "platform/atomic_file.h"
#include "platform/unicode.h"
#include "targets/windows/dotnet/dotnet_strings.h"
#include "targets/windows/dotnet/net_assembly.h"
#include "targets/windows/dotnet/net_resources.h"

namespace gs {

namespace net_scanner_library {

// Root class names are compared for exact equality, so an object of a derived class is refused.
constexpr std::string_view kListViewItemClass = "System.Windows.Forms.ListViewItem";
constexpr std::string_view kTreeNodeClass = "System.Windows.Forms.TreeNode";

std::string IndexedName(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index); }

}  // namespace net_scanner_library

TNrbfStream ParseSerializedObject(const WideString& base64, const char* what) {
  const std::vector<std::uint8_t> bytes = Base64Decode(std::u16string_view(base64));
  return TNrbfStream::Parse(bytes, what);
}

TGsNetScanner& TGsNetScanner::Instance() {
  static TGsNetScanner scanner;
  return scanner;
}

// The last error and the disabled flags are kept, so GetLastError still answers after a failure
// has been followed by a reset.
void TGsNetScanner::Reset() {
  listItem_.reset();
  tree_.reset();
  path_.clear();
  entered_.clear();
}

// Runs the body of an editing call and turns any Exception into ENetScannerError after storing its
// message. Cancellation is caught first and passed on unchanged, so it neither counts as a scanner
// failure nor overwrites the last error.
template <class Fn>
auto TGsNetScanner::Guard(Fn fn) -> decltype(fn()) {
  try {
    return fn();
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception& e) {
    lastError_ = e.Message();
    throw ENetScannerError(e.Message());
  }
}

TGsNetScanner::TItem& TGsNetScanner::CurrentItem() {
  if (!listItem_) throw ENetScannerError(LoadResString(SNetNoListViewItem));
  return *listItem_;
}

// The check for an empty path is what lets CurrentNode take path_.back() without a test of its
// own.
TGsNetScanner::TItem& TGsNetScanner::CurrentTree() {
  if (!tree_ || path_.empty()) throw ENetScannerError(LoadResString(SNetNoTreeNode));
  return *tree_;
}

const TNrbfObject& TGsNetScanner::CurrentNode() {
  TItem& tree = CurrentTree();
  const TNrbfObject* node = tree.Stream.FindObject(path_.back());
  if (!node) throw ENetScannerError(LoadResString(SNetNoTreeNode));
  return *node;
}

// Changes are keyed by the address of the value inside the parsed stream, so they are meaningful
// only together with that TItem's Stream. Replacing an existing entry keeps one text per value,
// and the latest one wins.
void TGsNetScanner::SetText(TItem& item, const TNrbfValue* value, const WideString& text) {
  for (auto& change : item.Changes)
    if (change.first == value) {
      change.second = text;
      return;
    }
  item.Changes.emplace_back(value, text);
}

void TGsNetScanner::SetListViewItemData(const WideString& base64) {
  Guard([&] {
    // The old item goes first and the new one is stored only at the end, so a failed load leaves
    // no current item rather than a stale or half-read one.
    listItem_.reset();
    auto item = std::make_unique<TItem>();
    item->Stream = ParseSerializedObject(base64, "list-view item");
    const TNrbfObject* root = item->Stream.FindObject(item->Stream.RootId());
    if (!root || root->ClassName != net_scanner_library::kListViewItemClass)
      throw ENetScannerError(Format(SNetNotListViewItem, {root ? Utf8ToWide(root->ClassName) : WideString(u"?")}));
    const TNrbfValue* text = TNrbfStream::Member(*root, "Text");
    // Index 0 is the item's own text. The entry may be null when the member is missing, which
    // keeps sub-item i at index i.
    item->Texts.push_back(text);
    // Sub-items 1 and on: strings in old streams, sub-item objects with a
    // text field in newer ones.
    for (int i = 1;; ++i) {
      const TNrbfValue* sub = TNrbfStream::Member(*root, net_scanner_library::IndexedName("SubItem", i));
      // The first gap ends the list: with SubItem1, SubItem2 and SubItem4 present, Texts holds
      // three entries and SubItem4 is not reached.
      if (!sub) break;
      if (const TNrbfObject* object = item->Stream.ObjectOf(*sub)) {
        const TNrbfValue* subText = TNrbfStream::Member(*object, "text");
        // Both spellings of the member are tried. If neither exists, a null is stored so that
        // later sub-items keep their index.
        if (!subText) subText = TNrbfStream::Member(*object, "Text");
        item->Texts.push_back(subText);
      } else {
        item->Texts.push_back(sub);
      }
    }
    listItem_ = std::move(item);
  });
}

int TGsNetScanner::GetListViewItemSubItemCount() {
  return Guard([&] { return static_cast<int>(CurrentItem().Texts.size()); });
}

WideString TGsNetScanner::GetListViewItemSubItem(int index) {
  return Guard([&] {
    TItem& item = CurrentItem();
    if (index < 0 || static_cast<std::size_t>(index) >= item.Texts.size())
      throw ENetScannerError(Format(SNetBadSubItemIndex, {index}));
    const TNrbfValue* value = item.Texts[static_cast<std::size_t>(index)];
    // A pending replacement wins over the text in the stream, so a caller reads back what it has
    // just set. A null entry reads as empty text.
    for (const auto& change : item.Changes)
      if (change.first == value) return change.second;
    return value ? item.Stream.TextOf(*value).value_or(WideString()) : WideString();
  });
}

void TGsNetScanner::SetListViewItemSubItem(int index, const WideString& text) {
  Guard([&] {
    TItem& item = CurrentItem();
    // A null entry can be read but not set, since the stream has no value there to replace. This
    // also keeps null keys out of Changes.
    if (index < 0 || static_cast<std::size_t>(index) >= item.Texts.size() ||
        !item.Texts[static_cast<std::size_t>(index)])
      throw ENetScannerError(Format(SNetBadSubItemIndex, {index}));
    SetText(item, item.Texts[static_cast<std::size_t>(index)], text);
  });
}

WideString TGsNetScanner::GetListViewItemData() {
  return Guard([&] {
    TItem& item = CurrentItem();
    const std::string bytes = item.Stream.Rewrite(item.Changes);
    const AnsiString text = Base64Encode(bytes.data(), bytes.size());
    // Base64 text is plain ASCII, so widening it character by character is exact.
    return WideString(text.begin(), text.end());
  });
}

void TGsNetScanner::SetTreeNodeData(const WideString& base64) {
  Guard([&] {
    tree_.reset();
    path_.clear();
    auto tree = std::make_unique<TItem>();
    tree->Stream = ParseSerializedObject(base64, "tree node");
    const TNrbfObject* root = tree->Stream.FindObject(tree->Stream.RootId());
    if (!root || root->ClassName != net_scanner_library::kTreeNodeClass)
      throw ENetScannerError(Format(SNetNotTreeNode, {root ? Utf8ToWide(root->ClassName) : WideString(u"?")}));
    path_.push_back(root->Id);
    // The root counts as entered from the start, so a child that refers back to it is refused by
    // SetSubNode. Both path_ and entered_ hold object ids rather than pointers.
    entered_ = {root->Id};
    tree_ = std::move(tree);
  });
}

// Collects the direct children in order, stopping at the first Child-i that is missing or is not a
// tree node. Position i in the result is therefore always Child-i, and GetTreeNodeCount and
// SetSubNode agree on the valid indexes.
std::vector<const TNrbfValue*> TGsNetScanner::ChildrenOf(const TItem& tree, const TNrbfObject& node) const {
  std::vector<const TNrbfValue*> children;
  for (int i = 0;; ++i) {
    const TNrbfValue* child = TNrbfStream::Member(node, net_scanner_library::IndexedName("Child-", i));
    if (!child) break;
    const TNrbfObject* object = tree.Stream.ObjectOf(*child);
    if (!object || object->ClassName != net_scanner_library::kTreeNodeClass) break;
    children.push_back(child);
  }
  return children;
}

WideString TGsNetScanner::GetTreeNodeText() {
  return Guard([&] {
    TItem& tree = CurrentTree();
    const TNrbfValue* value = TNrbfStream::Member(CurrentNode(), "Text");
    for (const auto& change : tree.Changes)
      if (change.first == value) return change.second;
    return value ? tree.Stream.TextOf(*value).value_or(WideString()) : WideString();
  });
}

void TGsNetScanner::SetTreeNodeText(const WideString& text) {
  Guard([&] {
    TItem& tree = CurrentTree();
    const TNrbfValue* value = TNrbfStream::Member(CurrentNode(), "Text");
    // A node without a Text member reads as empty but cannot be given a text, because there is no
    // value to replace.
    if (!value) throw ENetScannerError(Format(SNetNotTreeNode, {WideString(u"?")}));
    SetText(tree, value, text);
  });
}

int TGsNetScanner::GetTreeNodeCount() {
  return Guard([&] { return static_cast<int>(ChildrenOf(CurrentTree(), CurrentNode()).size()); });
}

void TGsNetScanner::SetSubNode(int index) {
  Guard([&] {
    TItem& tree = CurrentTree();
    const std::vector<const TNrbfValue*> children = ChildrenOf(tree, CurrentNode());
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
      throw ENetScannerError(Format(SNetBadNodeIndex, {index}));
    // References may make a node its own descendant or share it between
    // parents; each node is entered once per walk, so that such data ends
    // the walk instead of looping or growing without bound.
    const std::int32_t child = tree.Stream.ObjectOf(*children[static_cast<std::size_t>(index)])->Id;
    // The index is checked before the node is marked, so a bad index uses up nothing. The mark
    // outlives SetParentNode: entering child 0, going up and entering child 0 again raises. A
    // caller must finish with a child before leaving it.
    if (!entered_.insert(child).second) throw ENetScannerError(Format(SNetNodeEnteredTwice, {index}));
    path_.push_back(child);
  });
}

void TGsNetScanner::SetParentNode() {
  Guard([&] {
    // Called only for its exception when no tree is loaded.
    CurrentTree();
    // The root stays on the path, so a loaded tree always has a current node.
    if (path_.size() < 2) throw ENetScannerError(LoadResString(SNetAtRootNode));
    path_.pop_back();
  });
}

WideString TGsNetScanner::GetTreeNodeData() {
  return Guard([&] {
    TItem& tree = CurrentTree();
    // Writes the whole tree with the changes made at every node, wherever the walk stands at the
    // moment.
    const std::string bytes = tree.Stream.Rewrite(tree.Changes);
    const AnsiString text = Base64Encode(bytes.data(), bytes.size());
    return WideString(text.begin(), text.end());
  });
}

bool TGsNetScanner::ExtractResourceFiles(const std::string& assembly, const std::string& outputFolder,
                                         const std::string& /*assembliesFolder*/, const std::string& /*privatePath*/) {
  try {
    std::string bytes;
    if (ReadFileContents(assembly, bytes) != 0 || bytes.size() > limits::kMaxBinaryFileSize)
      throw ENetScannerError(Format(SNetCannotReadAssembly, {assembly}));
    const TNetAssemblyInfo info =
        ReadNetAssembly(ByteSpan(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), assembly);
    for (const TNetManifestResource& resource : info.Resources) {
      // Resources that are not embedded have no data in this assembly to write out.
      if (!resource.Embedded) continue;
      std::vector<TNetResourceValue> values;
      // A .resources file starts with the magic number 0xBEEFCAFE, stored low byte first as CE CA
      // EF BE. The size test must come first, as an embedded file may be shorter than four bytes.
      if (resource.Data.size() >= 4 && resource.Data[0] == 0xCE && resource.Data[1] == 0xCA &&
          resource.Data[2] == 0xEF && resource.Data[3] == 0xBE) {
        values = ReadNetResources(resource.Data, assembly + ":" + resource.Name);
      } else {
        // Any other embedded file becomes one byte-array entry named after it.
        TNetResourceValue v;
        v.Name = Utf8ToWide(resource.Name);
        v.Kind = rvBytes;
        v.Data = resource.Data;
        values.push_back(std::move(v));
      }
      const std::string target = (std::filesystem::path(outputFolder) / ExtractedResxName(resource.Name)).string();
      // Each resource is written as soon as it is converted, so a failure at the third one leaves
      // the first two .resx files in the output folder.
      if (WriteFileAtomically(target, MakeResxDocument(values)) != 0)
        throw ENetScannerError(Format(SNetCannotWriteFile, {target}));
    }
    return true;
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception& e) {
    lastError_ = e.Message();
    return false;
  }
}

bool TGsNetScanner::CompileResxFile(const std::string& resxFile) {
  try {
    // The .resx is read completely before anything is written, so an unsupported element leaves an
    // existing .resources file as it was.
    const std::vector<TNetResourceValue> values = ReadResxValues(resxFile);
    // Only the last extension is replaced: Form1.de.resx gives Form1.de.resources, and the culture
    // part survives.
    const std::string target = std::filesystem::path(resxFile).replace_extension(".resources").string();
    if (WriteFileAtomically(target, WriteNetResources(values)) != 0)
      throw ENetScannerError(Format(SNetCannotWriteFile, {target}));
    return true;
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception& e) {
    lastError_ = e.Message();
    return false;
  }
}

bool TGsNetScanner::ExtractResources(const std::string& assembly, const std::string& outputFolder,
                                     const std::string& assembliesFolder) {
  return ExtractResourceFiles(assembly, outputFolder, assembliesFolder, ReadConfigPrivatePath(assembly));
}

// The configuration is optional: a missing file, malformed XML or an absent element gives an empty
// path, not an error. For App.exe the file looked for is App.exe.config.
std::string TGsNetScanner::ReadConfigPrivatePath(const std::string& assembly) {
  const std::string config = assembly + ".config";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(config, ec)) return std::string();
  TGsXmlFile xml;
  try {
    if (!xml.LoadFromFile(config) || !xml.Root) return std::string();
  } catch (const XMLException&) {
    return std::string();
  }
  TGsXmlTag* tag = xml.Root;
  // Goes down one level per name, starting below the root element, whose own name is not checked.
  for (const char16_t* name : {u"runtime", u"assemblyBinding", u"probing"}) {
    tag = tag->FindTag(name);
    if (!tag) return std::string();
  }
  return WideToUtf8(tag->Attributes.ReadString(u"privatePath"));
}

}  // namespace gs
