/*
 * Keeps a tree of editor items in which parents own their children, and finds the hotspot under a
 * point. A child sits in its parent's list as a unique_ptr and points back with a plain pointer,
 * so both sides have to change together. Moves go through SetParentItem, which empties the old
 * slot before the new parent takes the item.
 */
#include "project/targets/hotspots.h"

#include <algorithm>

#include "foundation/objects.h"
#include "project/document/document.h"
#include "project/model/nodes.h"
#include "project/targets/project_target_strings.h"

namespace gs {

TParentItem::TParentItem() = default;

TParentItem::~TParentItem() {
  TDocument* doc = FindDocument();
  if (parentItem_ && !(doc && doc->IsClosing())) {
    // Only reached when an owned item is freed behind its parent's back;
    // the parent's entry must then let go without freeing it again.
    auto& list = parentItem_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it != list.end()) {
      // Erasing an entry that still owned this item would delete it a second time from inside its
      // own destructor.
      it->release();
      list.erase(it);
    }
    parentItem_ = nullptr;
  }
  ClearChildren();
}

void TParentItem::ClearChildren() {
  // Children freed by their parent need not leave it one by one.
  std::vector<std::unique_ptr<TParentItem>> children;
  children.swap(children_);
  // With the back pointer cleared, a child's destructor skips the search for itself in this list.
  for (auto& child : children) child->parentItem_ = nullptr;
  children.clear();
}

TDocument* TParentItem::FindDocument() const {
  for (const TParentItem* item = this; item; item = item->parentItem_)
    if (TNode* node = item->GetNode()) return node->GetDocument();
  return nullptr;
}

WideString TParentItem::GetFullName() const {
  WideString parent = parentItem_ ? parentItem_->GetFullName() : WideString();
  WideString own = GetItemName();
  if (parent.empty()) return own;
  if (own.empty()) return parent;
  return parent + u"." + own;
}

void TParentItem::SetEditor(THotspotEditor* editor) {
  editor_ = editor;
  for (auto& child : children_) child->SetEditor(editor);
}

std::unique_ptr<TParentItem> TParentItem::TakeChild(TParentItem* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& p) { return p.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<TParentItem> held = std::move(*it);
  children_.erase(it);
  return held;
}

std::unique_ptr<TParentItem> TParentItem::SetParentItem(TParentItem* parent, std::unique_ptr<TParentItem> self) {
  if (parent == parentItem_) return self;
  // Climbs from the new parent to the root; meeting this item there means it would become its own
  // ancestor.
  for (const TParentItem* p = parent; p; p = p->parentItem_)
    if (p == this) throw EListError(SParentItemLoop);
  if (parentItem_) self = parentItem_->TakeChild(this);
  if (parent && !self) throw EListError(SParentItemNotOwned);
  parentItem_ = parent;
  if (parent) {
    parent->BeforeAddChild(*this);
    parent->children_.push_back(std::move(self));
    parent->AfterAddChild(*this);
  }
  ParentItemChanged();
  // Empty once a parent has taken the item; after a detach it holds the item, which is freed if
  // the caller drops it.
  return self;
}

// ---------------------------------------------------------------------------

THotspot::~THotspot() = default;

THotspot* THotspots::Add(std::unique_ptr<THotspot> hotspot) {
  items_.push_back(std::move(hotspot));
  return items_.back().get();
}

THotspot* THotspots::FindAt(int x, int y) const {
  for (const auto& h : items_)
    if (x >= h->Left && x <= h->Left + h->Width && y >= h->Top && y <= h->Top + h->Height) return h.get();
  return nullptr;
}

}  // namespace gs
