// The shared pieces of the text-like views: TParentItem, a tree of elements
// that a hotspot editor shows line by line, and the hotspots, the clickable
// areas an editor records while it paints.
#pragma once

#include <memory>
#include <vector>

#include "project/model/items.h"
#include "platform/text_types.h"

namespace gs {

class THotspotEditor;

// An element with an ordered list of owned child elements and a place in
// the editor that shows it. Every item of the tree is owned by its parent;
// a top-level item is owned by whoever made it (its node, say).
class TParentItem : public TElement {
 public:
  TParentItem();
  ~TParentItem() override;

  WideString GetFullName() const override;
  // The item's part of the dotted full name; empty parts are left out.
  virtual WideString GetItemName() const = 0;
  // Sets the editor of the item and of all its descendants.
  virtual void SetEditor(THotspotEditor* editor);
  // Moves the item under another parent (nullptr: none). A detached item
  // is handed in as owned; an item taken out of its parent is handed back.
  virtual std::unique_ptr<TParentItem> SetParentItem(TParentItem* parent,
                                                     std::unique_ptr<TParentItem> self = nullptr);
  virtual void ParentItemChanged() {}
  virtual void BeforeAddChild(TParentItem&) {}
  virtual void AfterAddChild(TParentItem&) {}

  int ChildCount() const { return static_cast<int>(children_.size()); }
  TParentItem* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)).get(); }
  TParentItem* GetParentItem() const { return parentItem_; }
  THotspotEditor* GetEditor() const { return editor_; }
  int GetPosition() const { return position_; }
  void SetPosition(int position) { position_ = position; }
  // Frees every child.
  void ClearChildren();

 private:
  std::unique_ptr<TParentItem> TakeChild(TParentItem* child);
  // The document of the item's node or, without one, of the nearest
  // ancestor that has a node.
  TDocument* FindDocument() const;

  int position_ = 0;
  THotspotEditor* editor_ = nullptr;
  std::vector<std::unique_ptr<TParentItem>> children_;
  TParentItem* parentItem_ = nullptr;
};

// A rectangle of the editor's client area, in pixels. Kinds that stand for
// something (a string, a tag sign) derive from it.
class THotspot {
 public:
  THotspot() = default;
  THotspot(int left, int top, int width, int height) : Left(left), Top(top), Width(width), Height(height) {}
  virtual ~THotspot();

  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

class THotspots {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  THotspot* Get(int index) const { return items_.at(static_cast<std::size_t>(index)).get(); }
  void Clear() { items_.clear(); }
  THotspot* Add(std::unique_ptr<THotspot> hotspot);
  // The first hotspot, in the order they were added, that holds the point
  // (edges included); nullptr when none does.
  THotspot* FindAt(int x, int y) const;

 private:
  std::vector<std::unique_ptr<THotspot>> items_;
};

}  // namespace gs
