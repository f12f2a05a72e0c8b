/*
 * Implements the tree of project nodes: reading and writing it as XML, finding, adding and moving
 * children by name, walking it for scans and settings, painting it and running its menu commands.
 * A parent owns its children through children_, while the rows in rows_ are plain pointers that
 * the node does not free. Lookups go through LookUpChild, which relies on a list ordered by name
 * and, for large nodes, on a hash index beside it; a name must therefore not change while its node
 * is in a list. Scans append names out of order and the order is restored when a search needs it.
 * Commands that touch a whole subtree wrap a recursive walk in one document update, so that single
 * changes do not repaint.
 */
#include "project/model/nodes.h"

#include <algorithm>
#include <unordered_map>

#include "foundation/scope_exit.h"
#include "foundation/text_renderers.h"
#include "foundation/xliff_file.h"
#include "project/document/document_base.h"
#include "project/model/links.h"
#include "project/document/project_strings.h"
#include "project/model/rows.h"
#include "project/document/task.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"

namespace gs {

// The identifiers stand in the order of the TNodeState values, because StatesText and ParseStates
// use a value as the position of its name. A new state needs its name here and a higher bound in
// both loops.
const TGsTypeInfo NodeStateType{u"TNodeState", TGsTypeInfo::kEnumeration, {u"nsExchange", u"nsExport", u"nsValidate"}};

namespace {

// The extra persistent object of a node takes part in the walks when it is
// an item (a form model, an XML tree).
TItem* DataItem(const TNode& node) { return dynamic_cast<TItem*>(node.GetDataObject()); }

bool IsDocumentNode(const TNode* node) { return dynamic_cast<const TDocument*>(node) != nullptr; }

// Ends a document update however the walk leaves.
class TUpdateGuard {
 public:
  // A null document turns the guard into a no-op, so a subtree that belongs to no document can run
  // the same walks.
  TUpdateGuard(TDocument* doc, bool busyCursor) : doc_(doc) {
    if (doc_) doc_->BeginUpdate(busyCursor);
  }
  ~TUpdateGuard() {
    if (doc_) doc_->EndUpdate();
  }
  // A copy would call EndUpdate a second time for one BeginUpdate.
  TUpdateGuard(const TUpdateGuard&) = delete;
  TUpdateGuard& operator=(const TUpdateGuard&) = delete;

 private:
  TDocument* doc_;
};

}  // namespace

// From this many children on, a node keeps an index of their names.
constexpr int kIndexedChildren = 256;

// The name index of a node with many children. Names that ignore case are
// indexed by their ranks, which covers every name of printable ASCII; while
// the node holds any other name (or an empty one, which may repeat), or for
// any other name looked for, the ordered list decides.
struct TNode::TChildIndex {
  // A name with its hash, which a search and a growing table then need not
  // work out again.
  struct TKey {
    std::u16string_view Name;
    std::uint64_t Hash;
  };
  struct THash {
    std::size_t operator()(const TKey& key) const noexcept { return static_cast<std::size_t>(key.Hash); }
  };
  struct TEqual {
    const std::uint8_t* Ranks;
    // Comparing the hashes first rejects most different names without touching their characters;
    // equal hashes still need the full comparison.
    bool operator()(const TKey& a, const TKey& b) const noexcept {
      return a.Hash == b.Hash && SameName(Ranks, a.Name, b.Name);
    }
  };
  // The equality gets the same rank table that Key hashes with. If the two differed, names that
  // compare equal could hash apart and a child would not be found.
  explicit TChildIndex(const std::uint8_t* rankTable) : ranks(rankTable), nodes(0, THash{}, TEqual{rankTable}) {}

  const std::uint8_t* ranks;  // null: case-sensitive names
  // Keyed by the children's own names, which change only while they are
  // out of the list.
  std::unordered_map<TKey, TNode*, THash, TEqual> nodes;
  // While this is above zero the table cannot prove that a name is absent. With 300 children whose
  // case is ignored and one of them named outside printable ASCII, it is 1 and searches fall back
  // to the ordered list until that child leaves.
  int unindexed = 0;  // names of the list not in the table

  TKey Key(std::u16string_view name) const { return {name, HashName(ranks, name)}; }
  bool Indexes(std::u16string_view name) const { return !name.empty() && (!ranks || IsRankedName(name)); }
  // Whether the table alone answers a search for the name.
  bool Answers(std::u16string_view name) const { return unindexed == 0 && Indexes(name); }
  // Null means "no such child" only when Answers holds for the name; otherwise the child may be
  // among the unindexed ones.
  TNode* Find(std::u16string_view name) const {
    const auto it = nodes.find(Key(name));
    return it == nodes.end() ? nullptr : it->second;
  }
  void Add(TNode* node) {
    const std::u16string_view name = node->GetName();
    if (Indexes(name))
      nodes.emplace(Key(name), node);
    else
      ++unindexed;
  }
  void Remove(const TNode* node) {
    const std::u16string_view name = node->GetName();
    // The name must still be the one Add saw, so that the same branch is taken and the count of
    // unindexed names stays right.
    if (!Indexes(name)) {
      if (unindexed > 0) --unindexed;
      return;
    }
    const auto it = nodes.find(Key(name));
    // emplace keeps the first of two equal names, so the entry found may belong to another child;
    // it is erased only if it is this node's own.
    if (it != nodes.end() && it->second == node) nodes.erase(it);
  }
};

TNode::TNode() = default;

TNode::~TNode() {
  if (parent_) {
    // Freed from outside the parent's list: leave it without being freed
    // again.
    parent_->DetachChild(this);
    parent_ = nullptr;
  }
  // The index holds views into the children's names, so it goes before they do. The loop below
  // takes children straight from the list and keeps neither the index nor the order up to date.
  childIndex_.reset();
  orderedChildren_ = -1;
  // The children go in the order of their places in memory rather than of
  // their names. A scan of a file whose sections are not sorted made each
  // one, and its links and rows just after it, in file order: in name order
  // every child would be a walk through memory nothing near was read from.
  std::vector<TGsHeld<TGsObject>> held;
  if (GetNodeCount() > 1) {
    try {
      held.reserve(static_cast<std::size_t>(GetNodeCount()));
    } catch (const std::bad_alloc&) {
      // Freed in the order of the list, then.
    }
  }
  while (GetNodeCount() > 0) {
    TGsHeld<TGsObject> child = children_->Extract(children_->Count() - 1);
    // With its parent cleared, the child's destructor does not try to detach itself from a node
    // that is being destroyed.
    static_cast<TNode*>(child.get())->parent_ = nullptr;
    // Nothing is pushed beyond the reserved room, so this cannot allocate and throw inside a
    // destructor. With one child, or after a failed reserve, there is no room and the child goes
    // at the end of this pass.
    if (held.capacity() > held.size()) held.push_back(std::move(child));
  }
  // std::less orders pointers to unrelated objects consistently, which the plain operator does not
  // promise.
  std::sort(held.begin(), held.end(),
            [](const TGsHeld<TGsObject>& a, const TGsHeld<TGsObject>& b) { return std::less<>()(a.get(), b.get()); });
  for (TGsHeld<TGsObject>& child : held) child.reset();
  held.clear();
  ReleaseRows();
  FreeLinks();
}

void TNode::Assign(const TGsObject& source) {
  TItem::Assign(source);
  const auto& s = GsCast<TNode>(source);
  // Copied directly and outside the field tables, so neither of these two takes part in the
  // comparison that decides about Modified.
  expanded_ = s.expanded_;
  index_ = s.index_;
  // The node's own fields are copied quietly; the settings the classes
  // below declare mark the project modified when they change.
  const TGsFieldTable* own = TNode::GetFieldTable();
  GsAssignFields(own, *this, s);
  // Has to be worked out before the next line copies the fields, after which both sides would be
  // equal.
  const bool changed = !GsFieldsEqual(GetFieldTable(), *this, s, own);
  GsAssignFields(GetFieldTable(), *this, s, own);
  if (changed) Modified();
}

void TNode::StepTask() const {
  GlobalTask()->Step();
}

// ---------------------------------------------------------------------------
// Persistence

namespace {

// A set of nsExport and nsValidate gives "nsExport,nsValidate"; an empty set gives an empty text.
// ParseStates reads this form back.
WideString StatesText(TNodeStates states) {
  WideString text;
  for (int i = 0; i < 3; ++i)
    if (states.Has(static_cast<TNodeState>(i))) {
      if (!text.empty()) text += u",";
      text += NodeStateType.Identifiers[static_cast<std::size_t>(i)];
    }
  return text;
}

// The text is split at blanks and commas; unknown names are skipped.
TNodeStates ParseStates(const WideString& text) {
  TNodeStates states;
  std::size_t pos = 0;
  // In "nsExport, nsValidate" the first word ends at 8, the blank at 9 gives an empty word that is
  // skipped, and the second word starts at 10. The last word sets pos to one past the size, which
  // ends the loop. Names are compared with their case.
  while (pos <= text.size()) {
    std::size_t end = text.find_first_of(u" ,", pos);
    if (end == WideString::npos) end = text.size();
    if (end > pos) {
      WideString word = text.substr(pos, end - pos);
      for (int i = 0; i < 3; ++i)
        if (NodeStateType.Identifiers[static_cast<std::size_t>(i)] == word) states.Include(static_cast<TNodeState>(i));
    }
    pos = end + 1;
  }
  return states;
}

}  // namespace

const TGsFieldTable* TNode::GetFieldTable() const {
  // The hooks stand in the order write, read, copy, compare, reset, and set to a value that
  // differs from the reset one.
  static const TGsFieldHooks states{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        a.WriteString(u"states", StatesText(static_cast<const TNode&>(o).states_));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        static_cast<TNode&>(o).states_ = ParseStates(a.ReadString(u"states"));
      },
      [](TGsObject& o, const TGsObject& s) { static_cast<TNode&>(o).states_ = static_cast<const TNode&>(s).states_; },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TNode&>(a).states_ == static_cast<const TNode&>(b).states_;
      },
      [](TGsObject& o) { static_cast<TNode&>(o).states_ = TNodeStates(); },
      [](TGsObject& o) { static_cast<TNode&>(o).states_ = TNodeStates{nsExport, nsValidate}; },
  };
  static const TGsPersistentField fields[] = {
      GsField(u"enabled", &TNode::enabled_, true),
      GsNumberWritten(GsEnumField<&TNode::priority_>(u"priority", &TranslationPriorityType, tpNormal)),
      // The default maximum is the scan's: neither copied nor compared.
      GsUses(GsField(u"defaultmaxchars", &TNode::defaultMaxChars_, 0), 0),
      GsHookField(u"states", &states),
  };
  // The null parent ends the chain of tables; a class below names this table as its parent, as
  // TCustomNode does.
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}

void TNode::WriteAttributes(TGsXmlAttributes& attributes) const {
  TItem::WriteAttributes(attributes);
  GsWriteFields(*this, attributes);
}

void TNode::WriteChildren(TGsXmlFile& file) const {
  TItem::WriteChildren(file);
  for (int i = 0; i < GetNodeCount(); ++i) {
    const TNode* child = GetChild(i);
    // A child that is left out takes its whole subtree with it, since its own WriteChildren is
    // then not reached.
    if (child->IsStored() && child->IsIncluded()) child->WriteToXml(file);
  }
  if (const TGsXmlObject* data = GetDataObject()) {
    // A data object with a tag name gets an element of its own; one without puts its children
    // directly into the node's element. ReadFromTag makes the same choice, and the two must stay
    // in step or the data is looked for in the wrong place.
    if (!data->GetTagName().empty())
      data->WriteToXml(file);
    else
      data->WriteChildren(file);
  }
  StepTask();
}

void TNode::ReadFromTag(TGsXmlTag& tag) {
  Clear();
  // The declared fields first: the links and child nodes read below may
  // depend on them (a target's file names its children's folder). The
  // node's default limit is taken after the links, so that translations
  // are read as they were stored, not cut to it.
  GsReadFields(*this, tag.Attributes);
  const int maxChars = defaultMaxChars_;
  defaultMaxChars_ = 0;
  TItem::ReadFromTag(tag);
  defaultMaxChars_ = maxChars;
  TDocument* doc = GetDocument();
  TTask* task = GlobalTask();
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    // Text, comments and elements other than "node" are passed over here.
    if (child->Kind != xnElement && child->Kind != xnEmptyElement) continue;
    if (child->Name != u"node") continue;
    AnsiString className = WideToUtf8(child->Attributes.ReadString(u"class"));
    WideString name = child->Attributes.ReadString(u"name");
    // Without a class there is nothing to create, so the element is skipped without an error.
    if (className.empty()) continue;
    // Must come before the node is created, because the document may give the stored class another
    // name. A node that is not yet in a document takes the name as stored.
    if (doc) className = doc->MapClassName(className);
    BeforeCreateChild(className, name, *child);
    std::unique_ptr<TNode> node = CreateNodeByName(className);
    TNode* raw = node.get();
    // A stored file with two children of one name is refused as a whole instead of having them
    // merged. Unnamed children pass, since their name is settled after loading.
    if (!name.empty() && FindNode(name)) throw Exception(SNodeAlreadyExists, {GetName(), name});
    if (!name.empty()) raw->SetNameDirect(name);
    // The child joins the tree before it is loaded, so that it can reach its target and document
    // while it reads. From here the list owns it, and raw is used on.
    raw->SetParent(this, std::move(node));
    raw->LoadFromTag(child);
    // Loading may itself have given a name. If not, the class's default name is taken, and a child
    // that has none either is removed again before the error is raised.
    if (raw->GetName().empty()) {
      WideString def = raw->GetDefaultName();
      if (def.empty()) {
        std::unique_ptr<TNode> dropped = RemoveChild(raw);
        throw Exception(SNameMustBeGiven, {className});
      }
      // Takes the child out and puts it back, so that it moves from the place of an empty name to
      // that of its new one.
      raw->SetName(def);
    }
    task->SetSubPosition(child->Index);
  }
  if (TGsXmlObject* data = GetDataObject()) {
    WideString tagName = data->GetTagName();
    if (!tagName.empty())
      data->LoadFromChildTag(&tag, tagName);
    else
      data->LoadFromTag(&tag);
  }
}

// ---------------------------------------------------------------------------
// Identity and paths

WideString TNode::GetFullName() const {
  if (IsDocumentNode(this)) return {};
  return GetPathTo(nullptr);
}

// Joins the captions from the topmost node down to this one, leaving out the end node and the
// document. This node counts even when IncludeInPath would drop it. A node "OK" in "Main" directly
// below the document gives "Main.OK", provided "Main" is included in paths.
WideString TNode::GetPathTo(const TNode* end) const {
  std::vector<const TNode*> chain;
  for (const TNode* n = this; n && n != end && !IsDocumentNode(n); n = n->parent_)
    if (n == this || IncludeInPath(*n)) chain.push_back(n);
  WideString path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += u".";
    path += (*it)->GetCaption();
  }
  return path;
}

// Differs from GetPathTo in three ways: it uses context names, the reference node itself is part
// of the path, and a document does not stop the walk. If the reference node is not above this one,
// the path runs up to the root.
WideString TNode::GetRelativePath(const TNode* referenceNode) const {
  std::vector<WideString> names;
  for (const TNode* n = this; n; n = n->parent_) {
    if (n == this || IncludeInPath(*n)) {
      WideString name = n->GetContextName();
      // An empty context name is left out, which keeps two dots from following each other.
      if (!name.empty()) names.push_back(name);
    }
    if (n == referenceNode) break;
  }
  WideString path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += u".";
    path += *it;
  }
  return path;
}

namespace {

// What the innermost read scope of this thread keeps: its target and the
// target's document, and the last node below the target that was asked for
// (with its parent then, so a node made anew at the same place under
// another parent is walked for again).
struct TReadScopeMemo {
  TTarget* Target = nullptr;
  TDocument* Document = nullptr;
  const TNode* Node = nullptr;
  const TNode* Parent = nullptr;
  TTarget* NodeTarget = nullptr;
};
// Kept for each thread, so a scope on one thread does not change what another thread is answered.
thread_local TReadScopeMemo readScope;

}  // namespace

TTargetReadScope::TTargetReadScope(TTarget& target)
    : saved_{readScope.Target, readScope.Document, readScope.Node, readScope.Parent, readScope.NodeTarget} {
  // Walked for once with no scope in force.
  readScope = TReadScopeMemo{};
  TDocument* doc = target.GetDocument();
  readScope.Target = &target;
  readScope.Document = doc;
}

TTargetReadScope::~TTargetReadScope() {
  // Brings back the memo of the enclosing scope, so nested scopes on a thread must end in the
  // reverse order of their start.
  readScope = TReadScopeMemo{saved_.Target, saved_.Document, saved_.Node, saved_.Parent, saved_.NodeTarget};
}

TDocument* TNode::GetDocument() const {
  // The node last walked for lies below the scope's target.
  if (this == readScope.Node && parent_ == readScope.Parent && readScope.Target) return readScope.Document;
  // This walk also fills the memo when it ends at the scope's target, so the next call for the
  // same node is answered by the first test.
  TTarget* target = GetTarget();
  if (target && target == readScope.Target) return readScope.Document;
  return target ? target->GetDocument() : nullptr;
}

// The walk starts at the node itself, so a node that is a target is its own target; a tree without
// one gives null.
TTarget* TNode::GetTarget() const {
  const bool inScope = readScope.Target != nullptr;
  // Only the node and its direct parent are compared. While a scope is in force, a node higher up
  // must therefore not be moved to another target.
  if (inScope && this == readScope.Node && parent_ == readScope.Parent) return readScope.NodeTarget;
  for (const TNode* n = this; n; n = n->parent_)
    if (TTarget* t = const_cast<TNode*>(n)->AsTarget()) {
      // Only results below the scope's target are remembered, which is what lets GetDocument
      // answer with the scope's document.
      if (inScope && t == readScope.Target) {
        readScope.Node = this;
        readScope.Parent = parent_;
        readScope.NodeTarget = t;
      }
      return t;
    }
  return nullptr;
}

void TNode::SetName(const WideString& name) {
  CheckName(name);
  if (name == GetName()) return;
  if (!parent_) {
    SetNameDirect(name);
    return;
  }
  TNode* parent = parent_;
  // Finding itself is allowed: where names ignore case, renaming "menu" to "Menu" finds this very
  // node and is a change of spelling, not a clash.
  if (TNode* other = parent->FindNode(name); other && other != this)
    throw Exception(SNodeAlreadyExists, {parent->GetName(), name});
  // The node leaves the list for the renaming, because the order and the index are both built on
  // its name. AddChild then finds its new place.
  std::unique_ptr<TNode> self = parent->RemoveChild(this);
  SetNameDirect(name);
  parent->AddChild(std::move(self));
}

void TNode::Invalidate() {
  TDocument* doc = GetDocument();
  // During an update the repaint is left out, which spares a walk over many nodes a repaint for
  // each.
  if (doc && !doc->IsUpdating()) doc->RepaintTree();
}

// ---------------------------------------------------------------------------
// Tree

int TNode::GetLevel() const {
  int level = 0;
  for (const TNode* n = parent_; n; n = n->parent_) ++level;
  return level;
}

TNode* TNode::FirstChild() const { return GetNodeCount() ? GetChild(0) : nullptr; }
TNode* TNode::LastChild() const { return GetNodeCount() ? GetChild(GetNodeCount() - 1) : nullptr; }

// Searches the list rather than trusting index_, which may lag behind: InsertChild does not
// renumber while the document is busy, and RemoveChild does not renumber at all.
TNode* TNode::PrevSibling() const {
  if (!parent_) return nullptr;
  int i = -1;
  for (int k = 0; k < parent_->GetNodeCount(); ++k)
    if (parent_->GetChild(k) == this) i = k;
  return i > 0 ? parent_->GetChild(i - 1) : nullptr;
}

TNode* TNode::NextSibling() const {
  if (!parent_) return nullptr;
  for (int k = 0; k + 1 < parent_->GetNodeCount(); ++k)
    if (parent_->GetChild(k) == this) return parent_->GetChild(k + 1);
  return nullptr;
}

// Gives the place of the name, or the place where it would keep the order. With "b", "d", "f" and
// the name "e", the last name is not below it, "d" moves lo to 2, "f" moves hi to 1, and the
// answer is 2 with found false.
int TNode::ChildPosition(std::u16string_view name, bool& found) const {
  OrderChildren();
  int lo = 0, hi = GetNodeCount() - 1;
  found = false;
  // Past the last name, where a scan of sections in name order adds each.
  if (hi >= 0 && CompareNames(GetChild(hi)->GetName(), name) < 0) return hi + 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareNames(GetChild(mid)->GetName(), name);
    if (c == 0) {
      found = true;
      return mid;
    }
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return lo;
}

// Returns the child of that name or null. After null, position tells InsertChild where the new
// name belongs: a place that keeps the order, or -1 to append it to an indexed list.
TNode* TNode::LookUpChild(std::u16string_view name, int& position) const {
  const int count = GetNodeCount();
  // Past the last name, where a scan of sections in name order adds each:
  // one comparison answers while the list is in order, index or not.
  if (orderedChildren_ < 0 &&
      (count == 0 || CompareNames(static_cast<const TNode*>(children_->GetItem(count - 1))->GetName(), name) < 0)) {
    position = count;
    return nullptr;
  }
  // Built by the first search that finds 256 or more children and is not settled by the comparison
  // above. A list that shrinks afterwards keeps its index.
  if (!childIndex_ && count >= kIndexedChildren) {
    childIndex_ = std::make_unique<TChildIndex>(CaseSensitiveNames() ? nullptr : AsciiNameRanks());
    // Room for twice the present children, so that a growing list does not soon rehash the table.
    childIndex_->nodes.reserve(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) childIndex_->Add(static_cast<TNode*>(children_->GetItem(i)));
  }
  if (childIndex_) {
    position = -1;
    // If the table cannot decide, the search goes on in the ordered list, which may first have to
    // be put in order. A new name is still appended then, as position stays -1.
    if (childIndex_->Answers(name)) return childIndex_->Find(name);
  }
  bool found;
  const int i = ChildPosition(name, found);
  if (found) return GetChild(i);
  // An indexed list takes a new name at its end, whatever the order.
  if (!childIndex_) position = i;
  return nullptr;
}

// The node passes to this list. If its name is taken, the exception frees it along with the
// argument, and the list is unchanged.
TNode* TNode::AddChild(std::unique_ptr<TNode> node) {
  int position;
  if (LookUpChild(node->GetName(), position) && !node->GetName().empty())
    throw Exception(SNodeAlreadyExists, {GetName(), node->GetName()});
  return InsertChild(position, std::move(node));
}

// Checks no names. The position must come from a LookUpChild on this node with no change to the
// list in between, or the order is broken without notice.
TNode* TNode::InsertChild(int position, std::unique_ptr<TNode> node) {
  TNode* raw = node.get();
  if (!children_) children_ = std::make_unique<TMyList>(true);
  if (position < 0) {
    // Out of order, found through the index until the order is restored.
    position = children_->Count();
    // orderedChildren_ is the length of the front that is still in order, and -1 when the whole
    // list is. Appending to 300 ordered children sets it to 300, and further appended names leave
    // it there.
    if (orderedChildren_ < 0) orderedChildren_ = position;
  }
  raw->parent_ = this;
  raw->index_ = position;
  children_->Insert(position, std::unique_ptr<TGsObject>(node.release()));
  // Follows the insertion and uses the node's present name, which has to be final by now.
  if (childIndex_) childIndex_->Add(raw);
  TDocument* doc = GetDocument();
  // Renumbering visits the whole list, which would make a large scan quadratic. While the document
  // is busy only the new node has its index_ set, and the others wait for RenumberChildren or
  // Renumber.
  if (!doc || !doc->IsBusy()) RenumberChildren();
  return raw;
}

// Sorts the names appended behind the ordered front into place. It is const because searches call
// it: the order changes, the set of children does not. A position taken before the call may point
// to another child afterwards.
void TNode::OrderChildren() const {
  if (orderedChildren_ < 0) return;
  const int from = orderedChildren_;
  orderedChildren_ = -1;
  OrderAppendedNames(*children_, from, CaseSensitiveNames(), [](const TGsObject* node) {
    return std::u16string_view(static_cast<const TNode*>(node)->GetName());
  });
}

// Takes the node out of the list without freeing it, so the caller owns it from then on. Its
// parent_ is also left to the caller. The search runs from the end, where Clear and BeginScan
// remove.
bool TNode::DetachChild(const TNode* node) {
  for (int i = GetNodeCount(); i-- > 0;)
    if (children_->GetItem(i) == node) {
      // Done while the node still has the name it was indexed under.
      if (childIndex_) childIndex_->Remove(node);
      (void)children_->Extract(i).release();
      // The ordered front loses one when the child was in it.
      if (orderedChildren_ > i) --orderedChildren_;
      // Once the unordered tail is gone the list counts as ordered. With a front of 300 and 301
      // children, removing the last leaves 300 of 300 and resets this to -1; removing one from the
      // front leaves 299 of 300 and the tail remains.
      if (orderedChildren_ >= children_->Count()) orderedChildren_ = -1;
      return true;
    }
  return false;
}

// Hands the child to the caller; a result that is dropped frees the child and its subtree, as
// BeginScan and Clear do. A null argument or a node that is not a child gives null and changes
// nothing.
std::unique_ptr<TNode> TNode::RemoveChild(TNode* node) {
  if (!node || !DetachChild(node)) return nullptr;
  node->parent_ = nullptr;
  node->index_ = -1;
  return std::unique_ptr<TNode>(node);
}

void TNode::RenumberChildren() {
  for (int i = 0; i < GetNodeCount(); ++i) GetChild(i)->index_ = i;
}

// self carries the ownership of a node that has no parent yet. For an attached node it is replaced
// by what the old parent gives back. The result holds the node if it ended up without a parent,
// and is empty once a new parent owns it.
std::unique_ptr<TNode> TNode::SetParent(TNode* parent, std::unique_ptr<TNode> self) {
  if (parent == parent_) return self;
  if (parent) {
    int position;
    // Tested before the node leaves its old parent, so a refused move leaves the tree as it was.
    if (parent->LookUpChild(GetName(), position) && !GetName().empty())
      throw Exception(SNodeAlreadyExists, {parent->GetName(), GetName()});
  }
  if (parent_) self = parent_->RemoveChild(this);
  if (parent) parent->AddChild(std::move(self));
  // Called after the move, when the node can already reach its new parent and document.
  ParentChanged();
  if (!IsTransient()) Modified();
  if (TDocument* doc = GetDocument(); doc && doc->HasView()) doc->RepaintTree();
  return self;
}

// A direct child of that name is preferred to a deeper one, and a null class accepts a node of any
// class. A direct child of the wrong class does not end a recursive search.
TNode* TNode::FindNode(std::u16string_view name, TNodeClass nodeClass, bool recursive) const {
  int position;
  if (TNode* child = LookUpChild(name, position)) {
    if (!nodeClass || nodeClass->IsInstance(child)) return child;
  }
  if (!recursive) return nullptr;
  TNode* result = nullptr;
  // The loop does not stop at a hit, so among several matches the one under the last child is
  // returned.
  for (int k = 0; k < GetNodeCount(); ++k)
    if (TNode* hit = GetChild(k)->FindNode(name, nodeClass, true)) result = hit;
  return result;
}

TNode* TNode::FindOrCreateNode(const WideString& name, TNodeClass nodeClass) {
  // One search gives the child or the place of a new one: a scan of
  // sections in no order adds them by the ten thousand, and each search
  // visits children far apart in memory.
  int position;
  TNode* const child = LookUpChild(name, position);
  const bool found = child != nullptr;
  if (found) {
    if (!nodeClass || nodeClass->IsInstance(child)) {
      child->MarkUsed();
      return child;
    }
  }
  // Needs a class: a null nodeClass serves only to find an existing child. Nothing from here to
  // InsertChild may change this node's children, or the position found above no longer fits.
  std::unique_ptr<TNode> node = nodeClass->Create();
  TNode* raw = node.get();
  // BeginScan throws transient nodes away and the scan builds them again, so such a node starts
  // out as in use.
  if (raw->IsTransient()) {
    raw->SetStatusDirect(rsInUse);
    raw->SetOwnsLinks(false);
  }
  // Named while still detached, so it joins the children once, at its
  // place (named after joining, it would go to the front first and move,
  // which a scan of many sections pays for with the whole list each time).
  // A name that a node of another class holds is refused by SetParent, and
  // the new node goes with the unique pointer.
  raw->SetName(name);
  if (found || raw->GetName() != name) {
    // A node of another class holds the name (SetParent refuses it), or
    // the class named the node otherwise.
    raw->SetParent(this, std::move(node));
    return raw;
  }
  // What SetParent does, at the place found above.
  InsertChild(position, std::move(node));
  raw->ParentChanged();
  if (!raw->IsTransient()) raw->Modified();
  if (TDocument* doc = raw->GetDocument(); doc && doc->HasView()) doc->RepaintTree();
  return raw;
}

// Brings index_ and the link indexes of the whole subtree in line with their places, including
// those left behind by insertions in a busy document.
void TNode::Renumber() {
  for (int i = 0; i < LinkCount(); ++i) GetLink(i)->SetIndex(i);
  for (int i = 0; i < GetNodeCount(); ++i) {
    GetChild(i)->index_ = i;
    GetChild(i)->Renumber();
  }
}

int TNode::TotalRowCount() const {
  int count = GetRowCount();
  for (int i = 0; i < GetNodeCount(); ++i) count += GetChild(i)->TotalRowCount();
  return count;
}

// The node itself is not counted here, unlike in GetStoredNodeCount: a node with two leaves gives
// 2 here and 3 there when all are counted.
int TNode::TotalNodeCount() const {
  int count = GetNodeCount();
  for (int i = 0; i < GetNodeCount(); ++i) count += GetChild(i)->TotalNodeCount();
  return count;
}

// Each node is judged by its own IsStored, so stored nodes below one that is not stored still
// count.
int TNode::GetStoredNodeCount(bool onlyStored) const {
  int count = (!onlyStored || IsStored()) ? 1 : 0;
  for (int i = 0; i < GetNodeCount(); ++i) count += GetChild(i)->GetStoredNodeCount(onlyStored);
  return count;
}

void TNode::SetIncludedAll() {
  included_ = true;
  for (int i = 0; i < GetNodeCount(); ++i) GetChild(i)->SetIncludedAll();
}

// Adds to the caller's count instead of starting anew, so the caller has to set it first.
void TNode::CountScanSteps(int& count) const {
  ++count;
  for (int i = 0; i < GetNodeCount(); ++i) GetChild(i)->CountScanSteps(count);
}

// One step for each node, to match the single StepTask that EndScan makes for each.
void TNode::CountEndScanSteps(int& count) const {
  ++count;
  for (int i = 0; i < GetNodeCount(); ++i) GetChild(i)->CountEndScanSteps(count);
}

// ---------------------------------------------------------------------------
// Rows

void TNode::RemoveRow(TRow* row) {
  // Rows leave mostly in reverse order of their arrival.
  for (std::size_t i = rows_.size(); i-- > 0;)
    if (rows_[i] == row) {
      // Erasing keeps the other rows in their order. Moving the last row into the gap would be
      // quicker but would break the binary search of FindRow.
      rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

// The rows live on without this node, so their pointers back to it are cleared before it goes.
void TNode::ReleaseRows() noexcept {
  for (TRow* row : rows_) row->node_ = nullptr;
  rows_.clear();
}

void TNode::SortRows() {
  // Ordered by the same comparison FindRow searches with: a case-sensitive
  // order searched case-insensitively would miss rows ("Zeta" before
  // "alpha").
  std::vector<std::pair<WideString, TRow*>> keyed;
  keyed.reserve(rows_.size());
  // The context of each row is fetched once here, not again in every comparison of the sort.
  for (TRow* row : rows_) keyed.emplace_back(row->GetLocalContext(), row);
  // Stable, so rows with the same context keep the order in which they arrived.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [this](const auto& a, const auto& b) { return CompareNames(a.first, b.first) < 0; });
  for (std::size_t i = 0; i < keyed.size(); ++i) rows_[i] = keyed[i].second;
  rowsSorted_ = true;
  for (int i = 0; i < GetNodeCount(); ++i) GetChild(i)->SortRows();
}

// Before SortRows the list is searched from the front and the earliest of several equal contexts
// is returned. After it the search is binary and may return whichever of them it meets first.
TRow* TNode::FindRow(const WideString& localContext) const {
  if (!rowsSorted_) {
    for (TRow* row : rows_)
      if (CompareNames(row->GetLocalContext(), localContext) == 0) return row;
    return nullptr;
  }
  int lo = 0, hi = GetRowCount() - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareNames(rows_[static_cast<std::size_t>(mid)]->GetLocalContext(), localContext);
    if (c == 0) return rows_[static_cast<std::size_t>(mid)];
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Settings

void TNode::SetEnabled(bool enabled) {
  // Setting the present value again must not mark the project as modified; the setters below
  // follow the same rule.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Modified();
  Invalidate();
}

void TNode::SetPriority(TTranslationPriority priority) {
  if (priority == priority_) return;
  priority_ = priority;
  Modified();
  Invalidate();
}

// No repaint follows, since PaintTree shows neither the states nor the default limit, whereas it
// does show the enabled flag and the priority.
void TNode::SetStates(TNodeStates states) {
  if (states == states_) return;
  states_ = states;
  Modified();
}

void TNode::SetDefaultMaxChars(int value) {
  if (value == defaultMaxChars_) return;
  defaultMaxChars_ = value;
  Modified();
}

// Opens no update of its own, as it calls itself for each node; SetEnabledAll puts one update
// around the whole walk.
void TNode::SetEnabledAllWalk(bool enabled) {
  SetEnabled(enabled);
  for (TRow* row : rows_) row->SetEnabled(enabled);
  for (int i = 0; i < GetNodeCount(); ++i) GetChild(i)->SetEnabledAllWalk(enabled);
}

void TNode::SetStatusAllWalk(TRowStatus status) {
  SetStatus(status);
  for (TRow* row : rows_) row->SetStatus(status);
  for (int i = 0; i < GetNodeCount(); ++i) GetChild(i)->SetStatusAllWalk(status);
}

void TNode::SetEnabledAll(bool enabled) {
  TUpdateGuard update(GetDocument(), false);
  SetEnabledAllWalk(enabled);
}

void TNode::SetStatusAll(TRowStatus status) {
  TUpdateGuard update(GetDocument(), false);
  SetStatusAllWalk(status);
}

void TNode::SetExpanded(bool expanded) {
  // A document stays open: a request to collapse it is turned into one to expand it, so
  // CollapseAll on a document closes only what lies below.
  if (IsDocumentNode(this)) expanded = true;
  // A node without children has nothing to open or close and keeps the flag it has.
  if (expanded == expanded_ || GetNodeCount() == 0) return;
  expanded_ = expanded;
  if (TDocument* doc = GetDocument(); doc && doc->HasView()) doc->RepaintTree();
}

void TNode::ExpandAll(bool recursive) {
  SetExpanded(true);
  if (recursive)
    for (int i = 0; i < GetNodeCount(); ++i) GetChild(i)->ExpandAll(true);
}

void TNode::CollapseAll(bool recursive) {
  SetExpanded(false);
  if (recursive)
    for (int i = 0; i < GetNodeCount(); ++i) GetChild(i)->CollapseAll(true);
}

void TNode::ExpandParents() {
  for (TNode* n = parent_; n; n = n->parent_) n->SetExpanded(true);
}

// ---------------------------------------------------------------------------
// Walks

void TNode::BeginScan() {
  TItem::BeginScan();
  // Runs from the last child to the first, because removing one shifts those after it and would
  // make a forward loop skip a child.
  for (int i = GetNodeCount() - 1; i >= 0; --i) {
    TNode* child = GetChild(i);
    if (child->IsTransient())
      RemoveChild(child);  // freed: rebuilt by this scan
    else
      child->BeginScan();
  }
  if (TItem* data = DataItem(*this)) data->BeginScan();
  StepTask();
}

void TNode::EndScan() {
  TItem::EndScan();
  for (int i = 0; i < GetNodeCount(); ++i) GetChild(i)->EndScan();
  if (TItem* data = DataItem(*this)) {
    // Marked first, so that the end of the scan meets the data object as used.
    data->MarkUsed();
    data->EndScan();
  }
  StepTask();
}

void TNode::Loaded() {
  for (int i = 0; i < GetNodeCount(); ++i) GetChild(i)->Loaded();
  if (TItem* data = DataItem(*this)) data->Loaded();
  StepTask();
}

void TNode::AcceptStatuses(TRowStatuses statuses) {
  TItem::AcceptStatuses(statuses);
  // Walks over a copy, because a row that leaves through RemoveRow during the call would
  // invalidate an iteration over rows_ itself.
  for (TRow* row : std::vector<TRow*>(rows_)) row->AcceptStatuses(statuses);
  for (int i = 0; i < GetNodeCount(); ++i) GetChild(i)->AcceptStatuses(statuses);
  if (TItem* data = DataItem(*this)) data->AcceptStatuses(statuses);
}

void TNode::RemoveUnused() {
  TItem::RemoveUnused();
  for (int i = GetNodeCount() - 1; i >= 0; --i) {
    TNode* child = GetChild(i);
    // An unused child goes with everything below it, whatever the status of those nodes. The
    // backward loop keeps the remaining positions valid.
    if (child->GetStatus() == rsUnused) {
      RemoveChild(child);
      Modified();
    } else {
      child->RemoveUnused();
    }
  }
  if (TItem* data = DataItem(*this)) data->RemoveUnused();
}

void TNode::Clear() {
  TItem::Clear();
  rows_.clear();
  // Rows that arrive from now on stand in order of arrival, so FindRow has to search them one by
  // one until SortRows runs again.
  rowsSorted_ = false;
  while (GetNodeCount() > 0) RemoveChild(GetChild(GetNodeCount() - 1));
}

// ---------------------------------------------------------------------------
// XLIFF

void TNode::WriteXliffAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteString(u"id", GetName());
  attributes.WriteString(u"datatype", Utf8ToWide(GetXliffDataType()));
}

void TNode::WriteXliffUnits(TXliffFile& file) const {
  for (int i = 0; i < LinkCount(); ++i)
    if (GetLink(i)->IsStringLink()) WriteXliffUnit(file, GetLink(i));
}

void TNode::WriteXliff(TXliffFile& file) const {
  TGsXmlAttributes attributes;
  WriteXliffAttributes(attributes);
  // One group for each node: its own string units come first, then the nested groups of its
  // children, then its data object. The nesting carries the tree, so every BeginGroup needs its
  // EndGroup.
  file.BeginGroup(attributes);
  WriteXliffUnits(file);
  for (int i = 0; i < GetNodeCount(); ++i) GetChild(i)->WriteXliff(file);
  if (const TItem* data = DataItem(*this)) data->WriteXliff(file);
  file.EndGroup();
}

// ---------------------------------------------------------------------------
// Painting

namespace {

constexpr TColor kTreeLineColor = 0x808080;

void DottedVertical(TCanvas& canvas, int x, int y0, int y1) {
  // The dots follow the absolute coordinate, so pieces drawn for neighbouring rows join into one
  // even pattern. From 10 to 15 the pixels 10, 12 and 14 are set; the end is left out.
  for (int y = y0; y < y1; ++y)
    if ((y & 1) == 0) canvas.SetPixel(x, y, kTreeLineColor);
}

void DottedHorizontal(TCanvas& canvas, int x0, int x1, int y) {
  for (int x = x0; x < x1; ++x)
    if ((x & 1) == 0) canvas.SetPixel(x, y, kTreeLineColor);
}

void Line(TCanvas& canvas, int x0, int y0, int x1, int y1, TColor color) {
  canvas.Pen.Color = color;
  canvas.MoveTo(x0, y0);
  canvas.LineTo(x1, y1);
}

// Shortened in the middle: three characters become "..." and the text
// shrinks on both sides of the dots until it fits.
WideString ShortenInMiddle(TCanvas& canvas, const WideString& caption, int available) {
  // The dots replace three characters, so a shorter caption has nothing to gain.
  if (caption.size() < 4) return caption;
  // "Properties" has ten characters, so mid is 5, left is "Prop", right is "ies" and the first try
  // is "Prop...ies". If that is too wide, both sides lose the character next to the dots, giving
  // "Pro...es". Bare dots are the shortest result, even where they do not fit either.
  std::size_t mid = caption.size() / 2;
  WideString left = caption.substr(0, mid - 1);
  WideString right = caption.substr(std::min(caption.size(), mid + 2));
  WideString text = left + u"..." + right;
  while (canvas.TextWidth(text) > available && text.size() >= 4) {
    if (!left.empty()) left.pop_back();
    if (!right.empty()) right.erase(0, 1);
    if (left.empty() && right.empty()) {
      text = u"...";
      break;
    }
    text = left + u"..." + right;
  }
  return text;
}

}  // namespace

// Paints this node's row and then, if it is expanded, its children. y is shared by the whole walk
// and moves down one row for each painted node, so after the call it stands below the subtree.
void TNode::PaintTree(TTreePaintContext& context, int originX, int& y, int rowHeight) const {
  TCanvas& canvas = *context.Canvas;
  const int level = GetLevel();
  const int indent = level * rowHeight;
  const int x0 = originX + indent;
  const int middle = y + rowHeight / 2;
  // The column of a level: its lines pass through the centre of its box.
  auto center = [&](int lvl) { return originX + lvl * rowHeight + 2; };

  int ancestorLevel = level - 1;
  // An ancestor with a later sibling needs its line carried on through this row, in the ancestor's
  // own column.
  for (const TNode* a = parent_; a; a = a->parent_, --ancestorLevel)
    if (a->NextSibling()) DottedVertical(canvas, center(ancestorLevel), y, y + rowHeight);

  const bool atTop = !parent_ && !PrevSibling();
  const int boxLeft = x0 - 2;
  // The box is nine pixels wide around the column's centre. With originX 0, level 1 and rows of
  // 16, x0 is 16, the centre is 18 and the box runs from 14 up to, but not including, 23.
  const int boxRight = boxLeft + 9;
  if (GetNodeCount() == 0) {
    if (!atTop) DottedVertical(canvas, center(level), y, middle);
    DottedHorizontal(canvas, center(level), center(level) + 7, middle);
    if (NextSibling()) DottedVertical(canvas, center(level), middle, y + rowHeight);
  } else {
    if (!atTop) DottedVertical(canvas, center(level), y, middle - 4);
    canvas.Pen.Color = clGray;
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.Rectangle(TRect{boxLeft, middle - 4, boxRight, middle + 5});
    TColor sign = context.Enabled ? clBlack : clGrayText;
    Line(canvas, center(level) - 2, middle, center(level) + 3, middle, sign);
    // The horizontal stroke alone is a minus for an open node; this one makes it a plus for a
    // closed node.
    if (!expanded_) Line(canvas, center(level), middle - 2, center(level), middle + 3, sign);
    if (NextSibling()) DottedVertical(canvas, center(level), middle + 5, y + rowHeight);
    DottedHorizontal(canvas, boxRight, boxRight + 3, middle);
  }

  int pictureWidth = 0;
  const TBitmap* picture = context.ShowImages ? GetBitmap() : nullptr;
  if (picture && !picture->Empty()) {
    canvas.Draw(boxRight + 7, y + (rowHeight - picture->Height()) / 2, *picture);
    pictureWidth = picture->Width();
  }

  // A node is drawn grey when either the tree or the node itself is disabled, and grey then wins
  // over the status colours, though new and unused nodes stay bold.
  const bool enabled = context.Enabled && enabled_;
  canvas.Font.Style = TFontStyles();
  canvas.Font.Color = enabled ? static_cast<TColor>(GetFontColor()) : clGrayText;
  if (GetStatus() == rsNew || GetStatus() == rsUnused) {
    canvas.Font.Style = TFontStyles{fsBold};
    if (enabled) canvas.Font.Color = GetStatus() == rsNew ? RgbColor(96, 96, 0) : RgbColor(0, 0, 96);
  }
  WideString caption = GetCaption();
  // With a client width of 200, level 2 and rows of 16, this leaves 200 - 32 - 16 - 8 = 144
  // pixels.
  const int available = context.ClientWidth - indent - rowHeight - 8;
  if (context.ShortenCaptions && canvas.TextWidth(caption) > available)
    caption = ShortenInMiddle(canvas, caption, available);
  const int textX = boxRight + 12 + pictureWidth;
  const TSize extent = canvas.TextExtent(caption);
  const int textY = y + (rowHeight - extent.cy) / 2;
  const bool selected = context.Selected == this;
  if (selected) {
    canvas.Brush.Color = clHighlight;
    canvas.Brush.Style = bsSolid;
    TRect frame{textX - 2, textY - 2, textX + extent.cx + 2, textY + extent.cy + 2};
    canvas.FillRect(frame);
    if (context.Focused) {
      canvas.Pen.Color = clBlack;
      canvas.Brush.Style = bsClear;
      canvas.Rectangle(frame);
    }
    // On the selection background the caption takes the selection's text
    // colour, or a dark or olive caption would be unreadable.
    if (enabled) canvas.Font.Color = clHighlightText;
  }
  // Neither brush nor text background may paint now, or the caption would cover the selection
  // colour behind it.
  canvas.Brush.Style = bsClear;
  canvas.OpaqueText = false;
  canvas.TextOut(textX, textY, caption);
  const TBitmap* mark = priority_ == tpLow    ? context.LowPriorityPicture
                        : priority_ == tpHigh ? context.HighPriorityPicture
                                              : nullptr;
  if (mark && !mark->Empty()) canvas.Draw(textX + extent.cx + 2, y + (rowHeight - mark->Height()) / 2, *mark);

  y += rowHeight;
  if (expanded_)
    for (int i = 0; i < GetNodeCount(); ++i) GetChild(i)->PaintTree(context, originX, y, rowHeight);
}

// Covers this node's own row only. A caption of 60 pixels at level 2 with rows of 16 needs 60 + 32
// + 16 + 10 = 118.
int TNode::GetTreeWidth(TCanvas& canvas, int rowHeight) const {
  return canvas.TextWidth(GetCaption()) + GetLevel() * rowHeight + rowHeight + 10;
}

// ---------------------------------------------------------------------------
// Commands

void TNode::ClearNewStatus() {
  TUpdateGuard update(GetDocument(), true);
  AcceptStatuses(TRowStatuses{rsNew});
}

void TNode::TrimWalk() {
  for (TRow* row : rows_)
    for (int i = 0; i < row->GetTranslationCount(); ++i)
      if (TTranslation* t = row->FindTranslation(i)) t->TrimIfEqual();
  for (int i = 0; i < GetNodeCount(); ++i) GetChild(i)->TrimWalk();
}

// The part of TrimTranslations that asks nothing and does not request the final repaint itself.
void TNode::TrimTranslationsQuietly() {
  TUpdateGuard update(GetDocument(), true);
  TrimWalk();
}

void TNode::TrimTranslations() {
  if (!UserInterface().AskYesNo(LoadResString(SAskTrimTranslations), "NodeTrimTranslations")) return;
  TrimTranslationsQuietly();
  if (TDocument* doc = GetDocument()) doc->RepaintTree();
}

// Whether message strings may be pseudo-translated with these settings.
static bool MessageTestPasses(const TDocument& doc, const TTarget* target, int language) {
  const TGsTest* test = doc.GetLanguageTest(language);
  int mode = test ? test->Type : 0;
  if (mode == 0) return true;
  if (mode != 3) return false;
  int script = doc.GetLanguageScript(language);
  if (script >= 4 && script <= 9) return false;
  TGsTestOptions capabilities = target ? target->GetPseudoCapabilities() : TGsTestOptions();
  // Passes only if the target can do everything the test asks for: one option left over after the
  // subtraction is enough to refuse. Without a target the capabilities are empty, so only a test
  // without options passes.
  return (test->Options - capabilities).Empty();
}

void TNode::PseudoTranslateRows() {
  TDocument* doc = GetDocument();
  if (!doc) return;
  const int language = doc->GetCurrentLanguageIndex();
  ForEachNode(*this, [&](TNode& node) {
    const TTarget* target = node.GetTarget();
    // Depends only on the node's target and the language, so it is worked out once for all rows of
    // the node.
    const bool messagesPass = MessageTestPasses(*doc, target, language);
    for (TRow* row : node.rows_) {
      // Only enabled string rows that have a source text and no translation yet are filled, so
      // existing translations are not overwritten.
      if (!row->IsEnabled() || !row->IsString() || !row->GetNative() || row->GetNative()->GetAsText().empty() ||
          row->IsTranslated())
        continue;
      bool apply = false;
      switch (row->GetMessageString()) {
        case msNo:
          apply = true;
          break;
        case msYes:
          apply = messagesPass;
          break;
        case msAutomatic:
          // In automatic mode the target decides whether the text is a message. A text that is not
          // one, or a node without a target, gets the test in any case; a message gets it only if
          // the settings above allow it.
          apply = !(target && target->IsMessageString(row->GetNative()->GetAsText())) || messagesPass;
          break;
      }
      if (TTranslation* t = row->GetCurrentTranslation(); apply && t) t->ApplyPseudoTest();
    }
    node.StepTask();
  });
}

void TNode::ClearPseudoRows() {
  ForEachNode(*this, [](TNode& node) {
    for (TRow* row : node.rows_) {
      TTranslation* t = row->GetCurrentTranslation();
      // Only translations marked as test are cleared, so others stay. Unlike PseudoTranslateRows
      // this does not ask whether the row is enabled, so a row disabled since then is cleared too.
      if (row->IsString() && t && t->IsTest()) t->ClearPseudoTest();
    }
    node.StepTask();
  });
}

static void RevertWalk(TNode& node) {
  if (node.CanRevertBounds()) node.RevertNativeBounds();
  for (int i = 0; i < node.GetNodeCount(); ++i) RevertWalk(*node.GetChild(i));
}

void TNode::RevertBounds() {
  if (!UserInterface().AskYesNo(LoadResString(SAskRevertBounds), "NodeRevertBounds")) return;
  {
    // The block ends the update before the repaint below is asked for.
    TUpdateGuard update(GetDocument(), true);
    RevertWalk(*this);
  }
  if (TDocument* doc = GetDocument()) doc->RepaintTree();
}

// The dialog is found by the name of the object's actual class: a class "TSomeNode" looks for
// "TSomeNodeDialog".
TNodeDialogClass TNode::GetDialogClass() const { return FindNodeDialogClass(std::string(ClassName()) + "Dialog"); }

// True means that the dialog was confirmed and its values applied; a class without a dialog and a
// cancelled dialog both give false and leave the node alone.
bool TNode::EditProperties() {
  TNodeDialogClass dialogClass = GetDialogClass();
  if (!dialogClass) return false;
  std::unique_ptr<INodeDialog> dialog = dialogClass.Create();
  if (!dialog) return false;
  dialog->Load(*this);
  if (!dialog->Execute()) return false;
  bool logged = false;
  {
    TTask* task = GlobalTask();
    task->Start(dialog->GetCaption(), 1, true);
    // Finishes the task even if Apply throws, and otherwise at the end of this block, before the
    // message below is shown.
    TGsScopeExit cleanUp([&] { task->Finish(); });
    dialog->Apply(*this);
    // Read while the task is still running, since Finish follows as soon as the block is left.
    logged = task->GetLinesWritten() > 0;
  }
  if (logged) UserInterface().ShowInformation(LoadResString(STargetPropertiesChanged));
  Invalidate();
  return true;
}

void TNode::BuildPopupMenu(IGsPopupMenu& menu) {
  TDocument* doc = GetDocument();
  // A node outside a document gets the editing commands as well; an exchanged document leaves only
  // those for the view, trimming and bounds. The commands hold this node's pointer, so the node
  // must outlive the menu.
  if (!doc || !doc->IsExchanged()) {
    if (GetDialogClass())
      menu.AddItem({LoadResString(SNodeProperties), "NodeProperties", [this] { EditProperties(); }});
    if (GetStatus() == rsNew)
      menu.AddItem({LoadResString(SNodeClearNewStatus), "NodeClearNewStatus", [this] { ClearNewStatus(); }});
    IGsPopupMenu& status = menu.AddSubmenu(LoadResString(SNodeStatus), "NodeStatus");
    LoadDataTypeNames();
    // Counts through the enumeration, which therefore has to be without gaps, with RowStatusNames
    // in the same order. The priorities below follow the same pattern.
    for (int s = rsNew; s <= rsChanged; ++s) {
      auto value = static_cast<TRowStatus>(s);
      status.AddItem({RowStatusNames[static_cast<std::size_t>(s)], "NodeStatus",
                      [this, value] { SetStatusAll(value); }, GetStatus() == value, value != rsUnused, s});
    }
    IGsPopupMenu& priority = menu.AddSubmenu(LoadResString(SNodePriority), "NodePriority");
    for (int p = tpLow; p <= tpHigh; ++p) {
      auto value = static_cast<TTranslationPriority>(p);
      priority.AddItem({TranslationPriorityNames[static_cast<std::size_t>(p)], "NodePriority",
                        [this, value] { SetPriority(value); }, priority_ == value, true, p});
    }
    // The tick is set when the menu is built, but the new value is taken from enabled_ when the
    // command runs. It is applied to the rows and the whole subtree, not just this node.
    menu.AddItem({LoadResString(SNodeDoNotTranslate), "NodeDoNotTranslate", [this] { SetEnabledAll(!enabled_); },
                  !enabled_});
  }
  menu.AddSeparator();
  menu.AddItem({LoadResString(SNodeExpandAll), "NodeExpandAll", [this] { ExpandAll(true); }});
  menu.AddItem({LoadResString(SNodeCollapseAll), "NodeCollapseAll", [this] { CollapseAll(true); }});
  menu.AddSeparator();
  menu.AddItem({LoadResString(SNodeTrimTranslations), "NodeTrimTranslations", [this] { TrimTranslations(); }});
  if (CanRevertBounds())
    menu.AddItem({LoadResString(SNodeRevertBounds), "NodeRevertBounds", [this] { RevertBounds(); }});
}

// ---------------------------------------------------------------------------
// TCustomNode

// Both texts are written when not empty; older files name the caption
// "text", which is read in its place whenever it is there.
const TGsFieldTable* TCustomNode::GetFieldTable() const {
  static const TGsFieldHooks description{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        a.WriteString(u"description", static_cast<const TCustomNode&>(o).GetDescription(), u"", true);
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& node = static_cast<TCustomNode&>(o);
        const WideString text = a.ReadString(u"description", u"");
        // An empty text creates no TTexts object, which saves memory on nodes that have neither
        // text. If the object exists, the empty text must be stored, or the old one would survive
        // the reading. The copying hook and the caption follow the same rule.
        if (!text.empty() || node.texts_) node.Texts().Description = text;
      },
      [](TGsObject& t, const TGsObject& s) {
        auto& node = static_cast<TCustomNode&>(t);
        const WideString& text = static_cast<const TCustomNode&>(s).GetDescription();
        if (!text.empty() || node.texts_) node.Texts().Description = text;
      },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TCustomNode&>(a).GetDescription() == static_cast<const TCustomNode&>(b).GetDescription();
      },
      [](TGsObject& o) {
        auto& node = static_cast<TCustomNode&>(o);
        if (node.texts_) node.texts_->Description.clear();
      },
      [](TGsObject& o) { static_cast<TCustomNode&>(o).Texts().Description = u"x\u00e9"; }};
  static const TGsFieldHooks caption{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        a.WriteString(u"caption", static_cast<const TCustomNode&>(o).GetCaptionText(), u"", true);
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& node = static_cast<TCustomNode&>(o);
        const WideString text = a.ReadString(a.Find(u"text") ? u"text" : u"caption", u"");
        if (!text.empty() || node.texts_) node.Texts().Caption = text;
      },
      [](TGsObject& t, const TGsObject& s) {
        auto& node = static_cast<TCustomNode&>(t);
        const WideString& text = static_cast<const TCustomNode&>(s).GetCaptionText();
        if (!text.empty() || node.texts_) node.Texts().Caption = text;
      },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TCustomNode&>(a).GetCaptionText() == static_cast<const TCustomNode&>(b).GetCaptionText();
      },
      [](TGsObject& o) {
        auto& node = static_cast<TCustomNode&>(o);
        if (node.texts_) node.texts_->Caption.clear();
      },
      [](TGsObject& o) { static_cast<TCustomNode&>(o).Texts().Caption = u"x\u00e9"; }};
  static const TGsPersistentField fields[] = {
      GsHookField(u"description", &description),
      GsHookField(u"caption", &caption),
  };
  // Linked to the table of TNode, so the fields declared there are handled for this class too.
  static const TGsFieldTable table{TNode::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

TCustomNode::TTexts& TCustomNode::Texts() {
  if (!texts_) texts_ = std::make_unique<TTexts>();
  return *texts_;
}

// Without texts a shared empty string is returned, so the reference is valid either way. One into
// texts_ lasts only as long as the node and follows later changes.
const WideString& TCustomNode::GetDescription() const {
  static const WideString none;
  return texts_ ? texts_->Description : none;
}

const WideString& TCustomNode::GetCaptionText() const {
  static const WideString none;
  return texts_ ? texts_->Caption : none;
}

// The name stands in for a missing caption, so clearing the caption shows the name again.
WideString TCustomNode::GetCaption() const {
  const WideString& caption = GetCaptionText();
  return caption.empty() ? GetName() : caption;
}

// A fixed name instead of one built from the class, so classes derived from this one share its
// dialog unless they override this.
TNodeDialogClass TCustomNode::GetDialogClass() const { return FindNodeDialogClass("TCustomNodeDialog"); }

void TCustomNode::SetDescription(const WideString& text) {
  // Also keeps an empty text from creating the TTexts object on a node that has none.
  if (text == GetDescription()) return;
  Texts().Description = text;
  Modified();
}

void TCustomNode::SetCaption(const WideString& text) {
  if (text == GetCaptionText()) return;
  Texts().Caption = text;
  Modified();
  // The tree shows the caption but not the description, so only this setter repaints.
  Invalidate();
}

std::unique_ptr<TNode> CreateNodeByName(const AnsiString& className) {
  std::unique_ptr<TGsObject> object = TGsObject::CreateGsObject(className);
  auto* node = dynamic_cast<TNode*>(object.get());
  // Reached for an object of another kind as well as for none at all; the object is still held by
  // its pointer here and is freed with the exception.
  if (!node) throw Exception(SClassOfWrongKind, {className, "node"});
  object.release();
  return std::unique_ptr<TNode>(node);
}

// Calls fn for a node before its children and counts the children afterwards, so fn may change
// what lies below the node it is given. It must not remove that node itself.
void ForEachNode(TNode& node, const std::function<void(TNode&)>& fn) {
  fn(node);
  for (int i = 0; i < node.GetNodeCount(); ++i) ForEachNode(*node.GetChild(i), fn);
}

void ForEachRow(const TNode& node, const std::function<void(TRow&)>& fn) {
  for (int i = 0; i < node.GetRowCount(); ++i) fn(*node.GetRow(i));
  for (int i = 0; i < node.GetNodeCount(); ++i) ForEachRow(*node.GetChild(i), fn);
}

const char* NodePictureName(std::string_view className) {
  // Earlier words win: a string table is a String, a table of a database a
  // Table; a class that names no content of its own is its target's.
  static const std::pair<const char*, const char*> kWords[] = {
      {"Folder", "Folder"},     {"Menu", "Menu"},         {"Dialog", "Form"},      {"Form", "Form"},
      {"String", "String"},     {"Message", "String"},    {"Version", "Version"},  {"Bitmap", "Bitmap"},
      {"Icon", "Bitmap"},       {"Cursor", "Bitmap"},     {"Picture", "Bitmap"},   {"Image", "Bitmap"},
      {"Accelerator", "Hotkey"}, {"Hotkey", "Hotkey"},    {"Field", "Field"},      {"Table", "Table"},
      {"Database", "Database"}, {"Xliff", "Xliff"},       {"Xml", "Xml"},          {"Java", "Java"},
      {"Properties", "Java"},   {"Palm", "Palm"},         {"Symbian", "Symbian"},  {"Ini", "Ini"},
      {"Key", "Key"},           {"Source", "Source"},     {"Resx", "Dotnet"},      {"Net", "Dotnet"},
      {"Vcl", "Vcl"},           {"Delphi", "Vcl"},        {"Resource", "Resource"}, {"Binary", "Binary"},
      {"Win", "Binary"},        {"Project", "Project"},   {"Target", "Target"},
  };
  // The order of the table decides, not the place of the word in the name, and case matters.
  // "TMenuResourceNode" holds both "Menu" and "Resource" and gets "Menu", which stands first. A
  // new word has to go before any more general one that may appear beside it.
  for (const auto& [word, picture] : kWords)
    if (className.find(word) != std::string_view::npos) return picture;
  return "Node";
}

const TBitmap* TNode::GetBitmap() const { return ProgramBitmap(NodePictureName(ClassName())); }

}  // namespace gs
