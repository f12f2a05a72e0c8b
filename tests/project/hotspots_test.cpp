/*
 * Checks a tree of items that own their children, the full names and the editor setting that run
 * through it, and a list of rectangles searched by point. Items of one test can share a journal,
 * so a single list shows the order of hooks across different parents. SetParentItem does the
 * attaching, moving and detaching: ownership goes in as its second argument and comes back as its
 * result on detaching, while a move between parents needs neither.
 */
#include "project/targets/hotspots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/targets/hotspot_editor.h"
#include "project/targets/project_target_strings.h"
#include "platform/unicode.h"

namespace gs {
namespace {

// An item whose part of the full name is given, and which writes its hooks
// into a shared journal.
class TJournalItem : public TParentItem {
 public:
  // Journal and counter are borrowed and must outlive the item. Either may be null, which turns
  // that record off.
  TJournalItem(std::string label, std::vector<std::string>* journal, int* live = nullptr)
      : label_(std::move(label)), journal_(journal), live_(live) {
    if (live_) ++*live_;
  }
  ~TJournalItem() override {
    if (live_) --*live_;
  }
  WideString GetItemName() const override { return Utf8ToWide(label_); }
  void ParentItemChanged() override { Log("changed " + label_); }
  void BeforeAddChild(TParentItem& child) override { Log(label_ + " before " + Label(child)); }
  void AfterAddChild(TParentItem& child) override {
    // The count tells whether the child is already in the list when the hook runs.
    Log(label_ + " after " + Label(child) + " count=" + std::to_string(ChildCount()));
  }

 private:
  static std::string Label(const TParentItem& item) { return WideToUtf8(item.GetItemName()); }
  void Log(const std::string& line) {
    if (journal_) journal_->push_back(line);
  }
  std::string label_;
  std::vector<std::string>* journal_;
  int* live_;
};

std::unique_ptr<TJournalItem> Item(const std::string& label, std::vector<std::string>* journal = nullptr,
                                   int* live = nullptr) {
  return std::make_unique<TJournalItem>(label, journal, live);
}

TJournalItem* AddTo(TParentItem& parent, std::unique_ptr<TJournalItem> child) {
  // Taken before the move, since child is empty afterwards. The pointer stays good while the
  // parent owns the item.
  TJournalItem* raw = child.get();
  EXPECT_EQ(raw->SetParentItem(&parent, std::move(child)), nullptr);
  return raw;
}

TEST(ParentItemTest, MovingLeavesTheOldParentAndRunsTheNewParentsHooksAroundTheInsertion) {
  std::vector<std::string> journal;
  auto a = Item("a", &journal);
  auto b = Item("b", &journal);
  TJournalItem* first = AddTo(*a, Item("x", &journal));
  TJournalItem* moved = AddTo(*a, Item("m", &journal));
  AddTo(*a, Item("y", &journal));
  // Drops what the setup wrote, so the comparison below sees the move alone.
  journal.clear();

  EXPECT_EQ(moved->SetParentItem(b.get()), nullptr);

  // The hooks see the child count before and after the insertion.
  EXPECT_EQ(journal, (std::vector<std::string>{"b before m", "b after m count=1", "changed m"}));
  // The old parent closes the gap and keeps the order of the others; its hooks are not run for the
  // departure.
  ASSERT_EQ(a->ChildCount(), 2);
  EXPECT_EQ(a->GetChild(0), first);
  EXPECT_EQ(WideToUtf8(a->GetChild(1)->GetItemName()), "y");
  ASSERT_EQ(b->ChildCount(), 1);
  EXPECT_EQ(b->GetChild(0), moved);
  EXPECT_EQ(moved->GetParentItem(), b.get());

  // The same parent again changes nothing and runs no hook.
  journal.clear();
  EXPECT_EQ(moved->SetParentItem(b.get()), nullptr);
  EXPECT_TRUE(journal.empty());
}

TEST(ParentItemTest, DetachingHandsTheItemBackAndAttachingNeedsItsOwnership) {
  std::vector<std::string> journal;
  auto parent = Item("p", &journal);
  TJournalItem* child = AddTo(*parent, Item("c", &journal));
  journal.clear();

  std::unique_ptr<TParentItem> back = child->SetParentItem(nullptr);
  EXPECT_EQ(back.get(), child);
  EXPECT_EQ(parent->ChildCount(), 0);
  EXPECT_EQ(child->GetParentItem(), nullptr);
  // Detaching runs no hook of the parent left behind, only the item's own notice.
  EXPECT_EQ(journal, (std::vector<std::string>{"changed c"}));

  // A detached item cannot be attached without being handed over.
  auto other = Item("o");
  // The parent would have to own the item, so the call is refused before the child list changes.
  EXPECT_THROW(other->SetParentItem(parent.get()), EListError);
  EXPECT_EQ(parent->ChildCount(), 0);
  EXPECT_EQ(child->SetParentItem(parent.get(), std::move(back)), nullptr);
  EXPECT_EQ(parent->GetChild(0), child);
}

TEST(ParentItemTest, AnItemCannotBecomeItsOwnDescendant) {
  auto root = Item("r");
  TJournalItem* mid = AddTo(*root, Item("m"));
  TJournalItem* leaf = AddTo(*mid, Item("l"));
  // Such a move would cut the branch off from the root and leave it owning itself in a ring.
  EXPECT_THROW(mid->SetParentItem(leaf), EListError);
  EXPECT_THROW(mid->SetParentItem(mid), EListError);
  // The tree is as it was.
  EXPECT_EQ(mid->GetParentItem(), root.get());
  EXPECT_EQ(leaf->GetParentItem(), mid);
  EXPECT_EQ(root->ChildCount(), 1);
}

// An empty part is left out together with its dot, wherever it stands: "a", "", "c" gives "a.c",
// not "a..c".
TEST(ParentItemTest, FullNameJoinsTheNonEmptyPartsWithDots) {
  struct Case {
    std::vector<std::string> chain;  // from the top item down
    std::string expected;
  } cases[] = {
      {{"a"}, "a"},
      {{"a", "b", "c"}, "a.b.c"},
      {{"", "b", "c"}, "b.c"},
      {{"a", "", "c"}, "a.c"},
      {{"a", "b", ""}, "a.b"},
      {{"", "", ""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    auto top = Item(c.chain[0]);
    TParentItem* last = top.get();
    // The top item owns the whole chain, so a plain pointer to the last one is enough to go on
    // from.
    for (std::size_t i = 1; i < c.chain.size(); ++i) last = AddTo(*last, Item(c.chain[i]));
    EXPECT_EQ(WideToUtf8(last->GetFullName()), c.expected);
  }
}

// Ignores clicks; the test only needs its address and never gives it a host or paints it.
class TNullEditor : public THotspotEditor {
 public:
  void HotspotClicked(THotspot&) override {}
};

// The setting travels down to descendants, but neither up to the parent nor across to siblings.
TEST(ParentItemTest, EditorReachesEveryDescendant) {
  auto root = Item("r");
  TJournalItem* a = AddTo(*root, Item("a"));
  TJournalItem* a1 = AddTo(*a, Item("a1"));
  TJournalItem* b = AddTo(*root, Item("b"));
  TNullEditor editor;
  a->SetEditor(&editor);
  EXPECT_EQ(root->GetEditor(), nullptr);
  EXPECT_EQ(b->GetEditor(), nullptr);
  EXPECT_EQ(a1->GetEditor(), &editor);
  root->SetEditor(&editor);
  for (TParentItem* item : {static_cast<TParentItem*>(root.get()), static_cast<TParentItem*>(a),
                            static_cast<TParentItem*>(a1), static_cast<TParentItem*>(b)})
    EXPECT_EQ(item->GetEditor(), &editor);
  // Null travels down like any other value. The editor is destroyed before the tree, and after
  // this no item still points to it.
  root->SetEditor(nullptr);
  EXPECT_EQ(a1->GetEditor(), nullptr);
}

TEST(ParentItemTest, FreeingAnItemFreesItsWholeSubtree) {
  // Lives outside the block because the destructors still write to it when the root goes.
  int live = 0;
  {
    auto root = Item("r", nullptr, &live);
    TJournalItem* a = AddTo(*root, Item("a", nullptr, &live));
    AddTo(*a, Item("a1", nullptr, &live));
    AddTo(*a, Item("a2", nullptr, &live));
    AddTo(*root, Item("b", nullptr, &live));
    EXPECT_EQ(live, 5);
    // A detached subtree lives on with whoever took it.
    std::unique_ptr<TParentItem> taken = a->SetParentItem(nullptr);
    // Frees a with a1 and a2, so of the five items only the root and b remain.
    taken.reset();
    EXPECT_EQ(live, 2);
    EXPECT_EQ(root->ChildCount(), 1);
  }
  EXPECT_EQ(live, 0);
}

// All four edges count as inside: left 10 and width 30 match from 10 up to and including 40.
// Neighbours that touch therefore share an edge, and the order of adding decides between them.
TEST(HotspotsTest, FindAtIncludesTheEdgesAndPrefersTheFirstAdded) {
  THotspots spots;
  THotspot* first = spots.Add(std::make_unique<THotspot>(10, 20, 30, 5));
  THotspot* overlapping = spots.Add(std::make_unique<THotspot>(35, 20, 30, 5));
  struct Case {
    int x, y;
    THotspot* expected;
  } cases[] = {
      {10, 20, first},        // top-left corner
      {40, 25, first},        // bottom-right corner of the first, inside the second
      {41, 25, overlapping},  // one past the first's right edge
      {65, 22, overlapping},  // the second's right edge
      {66, 22, nullptr},      {9, 22, nullptr},  {20, 19, nullptr}, {20, 26, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(spots.FindAt(c.x, c.y), c.expected);
  }
  EXPECT_EQ(spots.Count(), 2);
  // The list owned both hotspots, so the plain pointers to them must not be followed after this.
  spots.Clear();
  EXPECT_EQ(spots.Count(), 0);
  EXPECT_EQ(spots.FindAt(10, 20), nullptr);
}

}  // namespace
}  // namespace gs
