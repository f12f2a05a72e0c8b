// What the list views and tree views of .NET forms need to read their
// serialized items and nodes: the calls of the .NET scanner library, in the
// order the controls make them. The library lives with the .NET targets,
// which install it at start-up; without one, serialized items are left
// alone.
#pragma once

#include "platform/text_types.h"

namespace gs {

class INetItemScanner {
 public:
  // Bits of the flag set a control sets after a failure: that kind is then
  // skipped for the rest of the program's run.
  static constexpr unsigned kTreeViewDisabled = 1;
  static constexpr unsigned kListViewDisabled = 2;

  virtual ~INetItemScanner() = default;
  virtual bool IsDisabled(unsigned bit) const = 0;
  virtual void Disable(unsigned bit) = 0;
  virtual void Reset() = 0;
  virtual const WideString& GetLastError() const = 0;
  // Each call raises an Exception when it fails.
  virtual void SetListViewItemData(const WideString& base64) = 0;
  virtual int GetListViewItemSubItemCount() = 0;
  virtual WideString GetListViewItemSubItem(int index) = 0;
  virtual void SetListViewItemSubItem(int index, const WideString& text) = 0;
  virtual WideString GetListViewItemData() = 0;
  virtual void SetTreeNodeData(const WideString& base64) = 0;
  virtual WideString GetTreeNodeText() = 0;
  virtual void SetTreeNodeText(const WideString& text) = 0;
  virtual int GetTreeNodeCount() = 0;
  virtual void SetSubNode(int index) = 0;
  virtual void SetParentNode() = 0;
  virtual WideString GetTreeNodeData() = 0;
};

// The installed scanner; nil when none is.
INetItemScanner* NetItemScanner();
void SetNetItemScanner(INetItemScanner* scanner);

}  // namespace gs
