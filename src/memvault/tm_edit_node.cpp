/*
 * Translates between memory statuses and edit statuses, and walks a tree of two levels: groups
 * below a root that is itself not visited, and items below the groups. The walks rely on that
 * depth and go no deeper. Next steps on by a node's Index instead of searching for it, so Index
 * has to equal the node's position in Children; AddChild and Renumber see to that.
 */
#include "memvault/tm_edit_node.h"

namespace gs {

TTmEditStatus EditStatusOf(int tmStatus) {
  switch (tmStatus) {
    case tmsInvalid: return esInvalid;
    case tmsQA: return esQAed;
    case tmsReady: return esReady;
    default: return esTranslated;
  }
}

// Not a full inverse of EditStatusOf: the statuses of unsaved edits take the default, so esEdited
// goes out as tmsTranslated and comes back as esTranslated.
TTmStatus TmStatusOfEdit(TTmEditStatus status) {
  switch (status) {
    case esInvalid: return tmsInvalid;
    case esQAed: return tmsQA;
    case esReady: return tmsReady;
    default: return tmsTranslated;
  }
}

TTmEditNode* TTmEditNode::AddChild(std::unique_ptr<TTmEditNode> child) {
  child->Parent = this;
  child->Index = static_cast<std::int32_t>(Children.size());
  Children.push_back(std::move(child));
  // The node lives on the heap, so this pointer stays good when Children grows and moves its
  // owners.
  return Children.back().get();
}

void TTmEditNode::Renumber() {
  for (std::size_t i = 0; i < Children.size(); ++i) Children[i]->Index = static_cast<std::int32_t>(i);
}

TTmNodeTree::TTmNodeTree() { root_.Kind = nkDocument; }

int TTmNodeTree::TotalCount() const {
  int count = 0;
  for (const auto& top : root_.Children) count += 1 + static_cast<int>(top->Children.size());
  return count;
}

void TTmNodeTree::ForEach(const std::function<void(TTmEditNode&)>& visit) {
  for (auto& top : root_.Children) {
    visit(*top);
    for (auto& child : top->Children) visit(*child);
  }
}

TTmEditNode* TTmNodeTree::Next(TTmEditNode* node, bool visibleOnly) const {
  // The trees are two levels deep: groups at the top, their items below.
  auto firstOf = [&](const TTmEditNode& parent, std::size_t from) -> TTmEditNode* {
    for (std::size_t i = from; i < parent.Children.size(); ++i)
      if (!visibleOnly || parent.Children[i]->Visible) return parent.Children[i].get();
    return nullptr;
  };
  if (!node) return firstOf(root_, 0);
  if (node->Parent == &root_) {
    // A collapsed group's children are not on screen.
    if (!visibleOnly || node->Expanded)
      if (TTmEditNode* child = firstOf(*node, 0)) return child;
    return firstOf(root_, static_cast<std::size_t>(node->Index) + 1);
  }
  TTmEditNode* parent = node->Parent;
  if (TTmEditNode* sibling = firstOf(*parent, static_cast<std::size_t>(node->Index) + 1)) return sibling;
  // With groups A (a1, a2) and B, a2 has no later sibling, so the walk takes A's Index + 1 and
  // returns B; past the last group it gives nullptr.
  return firstOf(root_, static_cast<std::size_t>(parent->Index) + 1);
}

std::vector<TTmEditNode*> TTmNodeTree::SelectedNodes() {
  std::vector<TTmEditNode*> list;
  ForEach([&](TTmEditNode& n) {
    if (n.Selected) list.push_back(&n);
  });
  return list;
}

TTmEditNode* TTmNodeTree::FirstSelected() {
  for (auto& top : root_.Children) {
    if (top->Selected) return top.get();
    for (auto& child : top->Children)
      if (child->Selected) return child.get();
  }
  return nullptr;
}

void TTmNodeTree::ClearSelection() {
  ForEach([](TTmEditNode& n) { n.Selected = false; });
}

}  // namespace gs
