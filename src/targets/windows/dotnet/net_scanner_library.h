// The .NET scanner library: what needs the .NET formats rather than the
// form model. It reads and rewrites the binary-serialized list-view items
// and tree nodes of a form's .resx, extracts the manifest resources of an
// assembly as .resx files, and compiles a .resx into a .resources file. One
// instance serves the whole program; its calls keep the order the form
// controls use (set data, walk, replace, get data back).
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "formmodel/controls/net_item_scanner.h"
#include "platform/exception.h"
#include "platform/text_types.h"
#include "targets/windows/dotnet/net_binary_format.h"

namespace gs {

class ENetScannerError : public Exception {
 public:
  using Exception::Exception;
};

class TGsNetScanner : public INetItemScanner {
 public:
  // Bits of the flag set besides the controls' two.
  static constexpr unsigned kNotAvailable = 4;

  static TGsNetScanner& Instance();

  unsigned Flags() const { return flags_; }
  void Disable(unsigned bit) override { flags_ |= bit; }
  bool IsDisabled(unsigned bit) const override { return (flags_ & bit) != 0; }
  // Clears the current item and node (after a failure).
  void Reset() override;

  // A readable description of the last failure.
  const WideString& GetLastError() const override { return lastError_; }

  // List-view items. Each call that fails raises ENetScannerError and keeps
  // its text for GetLastError.
  void SetListViewItemData(const WideString& base64) override;
  int GetListViewItemSubItemCount() override;
  WideString GetListViewItemSubItem(int index) override;
  void SetListViewItemSubItem(int index, const WideString& text) override;
  WideString GetListViewItemData() override;

  // Tree nodes.
  void SetTreeNodeData(const WideString& base64) override;
  WideString GetTreeNodeText() override;
  void SetTreeNodeText(const WideString& text) override;
  int GetTreeNodeCount() override;
  void SetSubNode(int index) override;
  void SetParentNode() override;
  WideString GetTreeNodeData() override;

  // Writes every manifest resource of the assembly as a .resx file into the
  // output folder; false on failure, with GetLastError telling why.
  bool ExtractResourceFiles(const std::string& assembly, const std::string& outputFolder,
                            const std::string& assembliesFolder, const std::string& privatePath);
  // Writes the .resources file of the same name beside the .resx.
  bool CompileResxFile(const std::string& resxFile);

  // The private path of the assembly's configuration, then ExtractResourceFiles.
  bool ExtractResources(const std::string& assembly, const std::string& outputFolder,
                        const std::string& assembliesFolder);
  // The "privatePath" of runtime/assemblyBinding/probing in assembly + ".config".
  static std::string ReadConfigPrivatePath(const std::string& assembly);

 private:
  struct TItem {
    TNrbfStream Stream;
    std::vector<const TNrbfValue*> Texts;
    std::vector<std::pair<const TNrbfValue*, WideString>> Changes;
  };
  template <class Fn>
  auto Guard(Fn fn) -> decltype(fn());
  TItem& CurrentItem();
  TItem& CurrentTree();
  const TNrbfObject& CurrentNode();
  std::vector<const TNrbfValue*> ChildrenOf(const TItem& tree, const TNrbfObject& node) const;
  static void SetText(TItem& item, const TNrbfValue* value, const WideString& text);

  unsigned flags_ = 0;
  WideString lastError_;
  std::unique_ptr<TItem> listItem_;
  std::unique_ptr<TItem> tree_;
  std::vector<std::int32_t> path_;  // root first; the last is the current node
  std::set<std::int32_t> entered_;  // the nodes this walk has entered
};

// Decodes one serialized list-view item or tree node (base64 text).
TNrbfStream ParseSerializedObject(const WideString& base64, const char* what);

}  // namespace gs
