/*
 * Checks the object base class with its class registry, the lists and stacks that hold objects,
 * and finally the containers for plain values and the memory stream. Most object tests fill
 * containers with TCounted items, which count themselves as they are built and destroyed, so a
 * leak or a double free shows up as a wrong number, at the latest in TearDown. Owned items enter a
 * container as unique pointers and are freed by it unless they are taken out; referenced items
 * enter as raw pointers and stay with the caller. Expected errors go through ExpectMessage, which
 * checks both the exception type and its text.
 */
#include "foundation/objects.h"

#include "foundation/lists.h"
#include "tools/expect_throw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace gs {
namespace {

// A small descendant with one field, counting live instances so the tests
// see exactly what a container frees.
class TCounted : public TGsObject {
  GS_OBJECT(TCounted)
 public:
  // Shared by all tests in the process, which is why the fixture sets it to zero before each one.
  static int live;
  TCounted() { ++live; }
  explicit TCounted(int v) : value(v) { ++live; }
  ~TCounted() override { --live; }
  // Copies the value but not the tag. The cast raises EInvalidCast for an object of another class,
  // which BaseObjectDefaultsAndClone relies on.
  void Assign(const TGsObject& source) override { value = GsCast<TCounted>(source).value; }
  // An object of another class is simply unequal here; nothing is raised, unlike in Assign and
  // Compare.
  bool IsEqual(const TGsObject& other) const override {
    const auto* o = dynamic_cast<const TCounted*>(&other);
    return o && o->value == value;
  }
  int Compare(const TGsObject& other) const override {
    int v = GsCast<TCounted>(other).value;
    // Comparing instead of subtracting avoids an overflow when the two values lie far apart.
    return value < v ? -1 : value > v ? 1 : 0;
  }
  // Zero is the default state: IsDefault is false at 5 and becomes true once the value is set back
  // to 0.
  int value = 0;
  int tag = 0;  // not part of equality: tells equal items apart
};
int TCounted::live = 0;

class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override { TCounted::live = 0; }
  // Objects local to a test body are gone before this runs, so zero is right even for tests that
  // keep TCounted variables of their own.
  void TearDown() override { EXPECT_EQ(TCounted::live, 0) << "leaked or double-freed objects"; }
};

// Returns the item with its ownership, so Add(Make(v)) hands it straight to an owning container.
std::unique_ptr<TCounted> Make(int v, int tag = 0) {
  auto p = std::make_unique<TCounted>(v);
  p->tag = tag;
  return p;
}

// The cast is unchecked: the list may hold only TCounted items and no null entry.
std::vector<int> Values(const TMyList& list) {
  std::vector<int> out;
  for (TGsObject* item : list) out.push_back(static_cast<TCounted*>(item)->value);
  return out;
}

template <class E, class F>
void ExpectMessage(F&& f, const std::u16string& message) {
  // The result is empty when the expected exception did not come, so the message is read only if
  // there is one. E stands first in the template list so that callers can name it and leave F to
  // be deduced.
  if (auto e = testing_tools::ExpectThrows<E>([&] { f(); }, "no exception")) {
    EXPECT_EQ(e->Message(), message);
  }
}

TEST_F(ObjectsTest, BaseObjectDefaultsAndClone) {
  TGsObject a, b;
  b.Assign(a);  // nothing to copy, must not raise
  EXPECT_TRUE(a.IsDefault());
  EXPECT_TRUE(a.IsEqual(b));
  EXPECT_EQ(a.Compare(b), 0);

  TCounted c(5);
  EXPECT_FALSE(c.IsDefault());
  std::unique_ptr<TCounted> copy = CloneAs(c);
  EXPECT_EQ(copy->value, 5);
  EXPECT_STREQ(copy->ClassName(), "TCounted");
  copy->value = 0;
  EXPECT_TRUE(copy->IsDefault());

  ExpectMessage<EInvalidCast>([&] { c.Assign(a); }, u"Invalid class typecast");
}

TEST_F(ObjectsTest, ItemsCollectionIsDefaultWhateverItHolds) {
  TGsItems items;
  // One item is enough to show that IsDefault says nothing about the content and cannot serve as a
  // test for an empty collection.
  items.List().Add(Make(1));
  EXPECT_TRUE(items.IsDefault());
}

TEST_F(ObjectsTest, ClassRegistryCreatesByExactName) {
  std::unique_ptr<TGsObject> list = TGsObject::CreateGsObject("TMyList");
  EXPECT_STREQ(list->ClassName(), "TMyList");
  // Names are matched with their case, so the lower-case spelling of a registered class is
  // unknown.
  ExpectMessage<EClassNotFound>([] { TGsObject::CreateGsObject("tmylist"); }, u"Class tmylist not found");

  TGsObject::RegisterClass<TCounted>();
  EXPECT_STREQ(TGsObject::CreateGsObject("TCounted")->ClassName(), "TCounted");
  ExpectMessage<Exception>([] { TGsObject::RegisterClass<TCounted>(); }, u"A class named TCounted already exists");
  // The registry outlives the test. Left registered, the class would make the first RegisterClass
  // above fail when the tests are repeated in one process.
  TGsObject::ClassRegistry().Unregister("TCounted");
  EXPECT_FALSE(TGsObject::ClassRegistry().IsRegistered("TCounted"));
}

TEST_F(ObjectsTest, OwningListFreesOnDeleteReplaceClearAndDestruction) {
  {
    TGsObjectList list;
    list.Add(Make(1));
    list.Add(Make(2));
    list.Add(Make(3));
    list.Add(Make(4));
    EXPECT_EQ(TCounted::live, 4);
    list.Delete(0);
    EXPECT_EQ(TCounted::live, 3);
    // The new item raises the count to 4 and freeing the replaced one brings it back to 3.
    list.SetItem(0, Make(9));
    EXPECT_EQ(TCounted::live, 3);
    EXPECT_EQ(static_cast<TCounted*>(list[0])->value, 9);
    // The extracted item leaves the list but stays alive in its holder, so the list drops to 2
    // entries while 3 objects live; only the reset frees it.
    TGsHeld<TGsObject> taken = list.Extract(0);
    EXPECT_EQ(TCounted::live, 3);
    EXPECT_EQ(list.Count(), 2);
    taken.reset();
    EXPECT_EQ(TCounted::live, 2);
  }
  EXPECT_EQ(TCounted::live, 0);

  TCounted shared(7);
  {
    // A list of references may hold one object twice. Clearing it and later destroying it with an
    // entry still inside must not touch the object, which lives on the stack.
    TGsObjectList refs(false);
    refs.Add(&shared);
    refs.Add(&shared);
    refs.Clear();
    refs.Add(&shared);
  }
  EXPECT_EQ(TCounted::live, 1);  // only `shared` itself
}

// Sees how many entries its list still has while it is being freed.
class TWatching : public TCounted {
 public:
  TWatching(const TGsObjectList& list, std::vector<int>& seen) : list_(list), seen_(seen) {}
  ~TWatching() override { seen_.push_back(list_.Count()); }

 private:
  // Both members are references: the list is asked for its count even while its own destructor
  // runs, and the vector must outlive the list, so the test declares it outside the inner block.
  const TGsObjectList& list_;
  std::vector<int>& seen_;
};

TEST_F(ObjectsTest, OwnedItemIsFreedOnlyAfterItsEntryLeftTheList) {
  std::vector<int> seen;
  {
    TGsObjectList list;
    for (int i = 0; i < 3; ++i) list.Add(std::make_unique<TWatching>(list, seen));
    // The middle one of three watchers is freed, and it already sees only the 2 entries that
    // remain.
    list.Delete(1);
    EXPECT_EQ(seen, (std::vector<int>{2}));
    // The count stays at 2 because the entry is replaced rather than removed; the old watcher is
    // freed in the process and records that 2.
    list.SetItem(0, Make(5));
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
    list.Add(std::make_unique<TWatching>(list, seen));
  }
  // Destruction frees from the last entry to the first, each one out first.
  EXPECT_EQ(seen, (std::vector<int>{2, 2, 2, 1}));
}

TEST_F(ObjectsTest, ExtractHandsOverOwnershipOnlyFromAnOwningList) {
  TCounted shared(4);
  TGsObjectList refs(false);
  refs.Add(&shared);
  refs.Add(nullptr);
  // The holder carries a flag telling whether it must free the object. Here it is false, so
  // letting the holder go leaves the local object alone.
  TGsHeld<TGsObject> ref = refs.Extract(0);
  EXPECT_EQ(ref.get(), &shared);
  EXPECT_FALSE(ref.get_deleter().owns);
  // Refusing is essential here: a unique pointer made from this holder would later delete an
  // object on the stack.
  EXPECT_THROW(TakeOwnership(std::move(ref)), EListError);
  // The null entry has moved up to index 0 and is handed out like any other.
  EXPECT_EQ(refs.Extract(0).get(), nullptr);

  TGsObjectList owning;
  owning.Add(Make(6));
  TGsHeld<TGsObject> held = owning.Extract(0);
  EXPECT_TRUE(held.get_deleter().owns);
  std::unique_ptr<TGsObject> mine = TakeOwnership(std::move(held));
  EXPECT_EQ(static_cast<TCounted*>(mine.get())->value, 6);
}

TEST_F(ObjectsTest, MoveShiftsTheEntriesBetweenInEitherDirection) {
  struct TCase {
    int from, to;
    std::vector<int> expected;
  };
  // The target is the index the item has after the move. From 1 to 3, items 2 and 3 shift down by
  // one and the 1 lands at index 3, giving 0 2 3 1 4.
  const TCase cases[] = {
      {0, 4, {1, 2, 3, 4, 0}}, {4, 0, {4, 0, 1, 2, 3}}, {1, 3, {0, 2, 3, 1, 4}},
      {3, 1, {0, 3, 1, 2, 4}}, {2, 2, {0, 1, 2, 3, 4}}, {3, 4, {0, 1, 2, 4, 3}},
  };
  for (const TCase& c : cases) {
    TMyList list;
    // Each value equals its starting index, so the expected vectors can be read as the old
    // positions in their new order.
    for (int i = 0; i < 5; ++i) list.Add(Make(i));
    list.Move(c.from, c.to);
    EXPECT_EQ(Values(list), c.expected) << c.from << " -> " << c.to;
  }
  TMyList list;
  list.Add(Make(0));
  // The message names the index that is out of range, whether it is the target or the source, and
  // the list stays unchanged either way.
  ExpectMessage<EListError>([&] { list.Move(0, 1); }, u"List index out of bounds (1)");
  ExpectMessage<EListError>([&] { list.Move(2, 0); }, u"List index out of bounds (2)");
  EXPECT_EQ(Values(list), (std::vector<int>{0}));
}

TEST_F(ObjectsTest, OwnershipCannotBeMixed) {
  TCounted local(1);
  TGsObjectList owning;
  // An owning list would delete whatever it holds, so a bare pointer, here to a local variable, is
  // turned away.
  ExpectMessage<EListError>([&] { owning.Add(&local); },
                            u"A list that owns its items takes them only together with their ownership");
  TGsObjectList refs(false);
  // The refused item must still be freed; TearDown would otherwise find one object too many.
  ExpectMessage<EListError>([&] { refs.Add(Make(2)); },
                            u"An owned item cannot be put into a list that does not own its items");
  owning.Add(Make(3));
  // Ownership is fixed as long as there are entries, since items taken in under one rule would be
  // freed, or not, under the other.
  EXPECT_THROW(owning.SetOwnsObjects(false), EListError);
  refs.SetOwnsObjects(true);  // empty: allowed
  EXPECT_TRUE(refs.OwnsObjects());
}

TEST_F(ObjectsTest, ListIndexErrors) {
  TGsObjectList list;
  list.Add(Make(1));
  ExpectMessage<EListError>([&] { list.Items(1); }, u"List index out of bounds (1)");
  ExpectMessage<EListError>([&] { list.Delete(-1); }, u"List index out of bounds (-1)");
  TGsObjectStack stack;
  // An empty stack looks for its top at count minus one, hence the -1 in the message.
  ExpectMessage<EListError>([&] { stack.Top(); }, u"List index out of bounds (-1)");
  TMyList my;
  ExpectMessage<EListError>([&] { my.GetItem(0); }, u"List index out of bounds (0)");
}

TEST_F(ObjectsTest, ObjectStackPopsTheVeryEntryPushedLast) {
  TCounted a(1), b(2);
  TGsObjectStack refs(false);
  refs.Push(&a);
  refs.Push(&b);
  // The first object is pushed twice on purpose. Popping must remove the last entry, not the first
  // one with that pointer: removing the bottom one would leave the same object on top instead of
  // b.
  refs.Push(&a);
  EXPECT_EQ(refs.Pop().get(), &a);
  EXPECT_EQ(refs.Count(), 2);
  EXPECT_EQ(refs.Top(), &b);
  refs.Drop();  // not owned: must not free b
  EXPECT_EQ(refs.TopOrNil(), &a);
  EXPECT_EQ(refs.Pop().get(), &a);
  // On an empty stack Pop gives an empty holder and TopOrNil a null pointer, whereas Top raises an
  // error.
  EXPECT_EQ(refs.Pop().get(), nullptr);
  EXPECT_EQ(refs.TopOrNil(), nullptr);

  TGsObjectStack owning;
  owning.Push(Make(1));
  owning.Push(Make(2));
  // Popping an owning stack passes the item to the caller, while the Drop that follows frees the
  // remaining one.
  std::unique_ptr<TGsObject> top = TakeOwnership(owning.Pop());
  EXPECT_EQ(static_cast<TCounted*>(top.get())->value, 2);
  owning.Drop();
  EXPECT_EQ(TCounted::live, 3);  // a, b and top
}

TEST_F(ObjectsTest, ObjectListCopyAndCompare) {
  TGsObjectList list;
  list.Add(Make(1));
  list.Add(Make(2));
  std::unique_ptr<TGsObjectList> copy = CloneObjectList(list);
  EXPECT_TRUE(copy->OwnsObjects());
  EXPECT_TRUE(copy->IsEqual(list));
  EXPECT_NE(copy->Items(0), list.Items(0));  // deep copy
  // Changing the copy makes the lists differ, which also shows that equality looks at the items'
  // values and not at their addresses.
  static_cast<TCounted*>(copy->Items(1))->value = 5;
  EXPECT_FALSE(copy->IsEqual(list));
  // Now the copy holds one item against two, so the differing count alone makes them unequal.
  copy->Delete(1);
  EXPECT_FALSE(copy->IsEqual(list));
}

TEST_F(ObjectsTest, ItemsSortSearchAndAssign) {
  TGsItems items;
  for (int v : {5, 3, 9, 1, 7, 3}) items.List().Add(Make(v));
  // IndexOfSorted and FindSorted below depend on this order, so the sort has to come first.
  items.Sort();
  std::vector<int> sorted;
  for (int i = 0; i < items.Count(); ++i) sorted.push_back(items.ItemAs<TCounted>(i)->value);
  EXPECT_EQ(sorted, (std::vector<int>{1, 3, 3, 5, 7, 9}));

  struct Case {
    int key;
    bool found;
  };
  // The keys cover both ends, a duplicate, a gap in the middle and a value beyond either end. For
  // the duplicate 3 either position is accepted, so only the value found is compared.
  for (const Case& c : {Case{1, true}, Case{9, true}, Case{3, true}, Case{4, false}, Case{0, false}, Case{10, false}}) {
    SCOPED_TRACE(c.key);
    TCounted key(c.key);
    int index = items.IndexOfSorted(key);
    if (c.found) {
      ASSERT_GE(index, 0);
      EXPECT_EQ(items.ItemAs<TCounted>(index)->value, c.key);
      EXPECT_EQ(items.FindSorted(key), items.Item(index));
    } else {
      EXPECT_EQ(index, -1);
      EXPECT_EQ(items.FindSorted(key), nullptr);
    }
  }

  TGsItems copy;
  // The item already in the target is replaced, not kept: the count afterwards is 6, and TearDown
  // would notice if the 42 had not been freed.
  copy.List().Add(Make(42));
  copy.Assign(items);
  EXPECT_EQ(copy.Count(), 6);
  EXPECT_NE(copy.Item(0), items.Item(0));
  TGsObject plain;
  EXPECT_THROW(copy.Assign(plain), EInvalidCast);

  TGsItems withNull;
  // Stores a null entry, which cannot be compared. Both sorting and searching must report it with
  // a message of their own.
  withNull.List().Add(std::unique_ptr<TGsObject>());
  withNull.List().Add(Make(1));
  ExpectMessage<Exception>([&] { withNull.Sort(); },
                           u"List items must be derived from TGsObject in order to enable sorting!");
  ExpectMessage<Exception>([&] { withNull.IndexOfSorted(TCounted(1)); },
                           u"List items must be derived from TGsObject in order to find sorting!");
}

TEST_F(ObjectsTest, SortedMyListInsertsInFrontOfTheEqualItemMet) {
  TMyList list;
  // The flag is set while the list is empty, so each Add finds the place itself and returns it: 5
  // goes to 0, 1 also to 0 ahead of it, and 9 to 2.
  list.SetSorted(true);
  EXPECT_EQ(list.Add(Make(5)), 0);
  EXPECT_EQ(list.Add(Make(1)), 0);
  EXPECT_EQ(list.Add(Make(9)), 2);
  EXPECT_EQ(list.Add(Make(5, 1)), 1);  // meets the 5 at the middle, goes in front of it
  EXPECT_EQ(Values(list), (std::vector<int>{1, 5, 5, 9}));
  // Values cannot tell the two fives apart, so the tag shows that the newer one stands first.
  EXPECT_EQ(list.ItemAs<TCounted>(1)->tag, 1);

  // Nothing disturbs the order of a sorted list.
  list.Insert(0, Make(7));
  // Insert has ignored the index 0 it was given and put the 7 at index 3, where the order wants
  // it; the three calls from here on change nothing.
  list.Exchange(0, 4);
  list.Move(0, 3);
  list.CustomSort([](int a, int b) { return b - a; });
  EXPECT_EQ(Values(list), (std::vector<int>{1, 5, 5, 7, 9}));
  EXPECT_GE(list.IndexOf(TCounted(7)), 0);
  EXPECT_EQ(list.ItemAs<TCounted>(list.IndexOf(TCounted(7)))->value, 7);
  EXPECT_EQ(list.IndexOf(TCounted(6)), -1);
}

TEST_F(ObjectsTest, UnsortedMyListSearchesByValueRemovesByIdentity) {
  TMyList list;
  list.Add(Make(3));
  // Add returns the index, through which the pointer to the first 2 is kept for the removal by
  // identity further down.
  TGsObject* two = list.GetItem(list.Add(Make(2)));
  list.Add(Make(2));
  TCounted copy(2);
  EXPECT_EQ(list.IndexOf(copy), 1);            // an equal copy is found
  EXPECT_EQ(list.Remove(&copy), -1);           // but only the identical object is removed
  EXPECT_EQ(list.Remove(two), 1);
  EXPECT_EQ(Values(list), (std::vector<int>{3, 2}));
  // Two items are left in the list, and the local copy is the third.
  EXPECT_EQ(TCounted::live, 3);  // the removed owned item was freed

  list.Add(Make(1));
  // The list is 3 2 1 here. The exchange makes it 1 2 3, moving the front to index 2 gives 2 3 1,
  // and the insertion at 1 ends in 2 8 3 1.
  list.Exchange(0, 2);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3}));
  list.Move(0, 2);
  EXPECT_EQ(Values(list), (std::vector<int>{2, 3, 1}));
  list.Insert(1, Make(8));
  EXPECT_EQ(Values(list), (std::vector<int>{2, 8, 3, 1}));
}

TEST_F(ObjectsTest, MyListSorts) {
  // Enough items, with duplicates, that the quick sort recurses on both sides.
  const std::vector<int> input{13, 2, 8, 2, 21, 1, 0, 34, 5, 3, 8, 55, 1, 89, 13, 0, 7};
  // The standard library's sort supplies the expected order, so it does not depend on the code
  // under test.
  std::vector<int> ascending = input;
  std::sort(ascending.begin(), ascending.end());
  std::vector<int> descending(ascending.rbegin(), ascending.rend());

  TMyList byCompare;
  for (int v : input) byCompare.Add(Make(v));
  byCompare.Sort();
  EXPECT_EQ(Values(byCompare), ascending);

  TMyList byFunction;
  for (int v : input) byFunction.Add(Make(v));
  byFunction.Sort([](const TGsObject* a, const TGsObject* b) {
    // Swapping the operands yields descending order; the subtraction cannot overflow with values
    // as small as these.
    return static_cast<const TCounted*>(b)->value - static_cast<const TCounted*>(a)->value;
  });
  EXPECT_EQ(Values(byFunction), descending);

  TMyList custom;
  for (int v : input) custom.Add(Make(v));
  // CustomSort passes positions, not items, so the function has to look up in the list itself what
  // stands there at the moment of the call.
  custom.CustomSort([&](int i, int j) { return custom.ItemAs<TCounted>(i)->value - custom.ItemAs<TCounted>(j)->value; });
  EXPECT_EQ(Values(custom), ascending);

  // A comparison that contradicts itself gives some order but stays in range.
  TMyList odd;
  for (int v : input) odd.Add(Make(v));
  odd.Sort([](const TGsObject*, const TGsObject*) { return -1; });
  // No particular order can be expected, only that no item is lost; the fixture's count confirms
  // that each one is freed once.
  EXPECT_EQ(odd.Count(), static_cast<int>(input.size()));
}

TEST_F(ObjectsTest, MyListAssignClonesOwnedAndSharesReferences) {
  TMyList owning;
  owning.SetSorted(true);
  owning.Add(Make(2));
  owning.Add(Make(1));
  TMyList copy(false);
  // Assign takes over the source's ownership and sorting along with the items: the target starts
  // as a list of references and ends up owning clones.
  copy.Assign(owning);
  EXPECT_TRUE(copy.OwnsItems());
  EXPECT_TRUE(copy.Sorted());
  EXPECT_NE(copy.GetItem(0), owning.GetItem(0));
  EXPECT_TRUE(copy.IsEqual(owning));

  TCounted a(1), b(2);
  TMyList refs(false);
  refs.Add(&a);
  refs.Add(&b);
  TMyList shared;
  // A source of references passes on the same pointers, and the target, which owned its items by
  // default, stops owning.
  shared.Assign(refs);
  EXPECT_FALSE(shared.OwnsItems());
  EXPECT_EQ(shared.GetItem(1), &b);
  EXPECT_TRUE(shared.IsEqual(refs));

  EXPECT_FALSE(shared.IsEqual(TGsObject()));  // another class: false, no raise
  // Assigning an object of another class raises an error, although comparing with one merely gives
  // false.
  TGsObject plain;
  EXPECT_THROW(shared.Assign(plain), EInvalidCast);

  std::unique_ptr<TGsObject> clone = owning.Clone();
  EXPECT_TRUE(clone->IsEqual(owning));
}

TEST_F(ObjectsTest, MyStackNeverOwns) {
  TCounted a(1), b(2);
  // Pop and Top both answer null on an empty stack. The entry still inside at the end of the test
  // points to a local object that the stack must leave alone.
  TMyStack stack;
  EXPECT_EQ(stack.Pop(), nullptr);
  EXPECT_EQ(stack.Top(), nullptr);
  EXPECT_EQ(stack.Push(&a), 0);
  EXPECT_EQ(stack.Push(&b), 1);
  EXPECT_EQ(stack.Top(), &b);
  EXPECT_EQ(stack.Pop(), &b);
  EXPECT_EQ(stack.Count(), 1);
}

// ---------------------------------------------------------------------------
// Value containers

TEST(ListsTest, IntegerArrayAndStack) {
  TGsIntegerStack stack;
  EXPECT_EQ(stack.Capacity(), 8);
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_EQ(stack.Peek(), 0);
  // The ninth push exceeds the capacity of 8, which doubles to 16; the values run from 10 to 90.
  for (int i = 1; i <= 9; ++i) stack.Push(i * 10);
  EXPECT_EQ(stack.Capacity(), 16);
  EXPECT_EQ(stack.TopIndex(), 8);
  EXPECT_EQ(stack.GetItem(0), 10);
  stack.SetItem(0, -1);
  EXPECT_EQ(stack.GetItem(0), -1);
  EXPECT_EQ(stack.Pop(), 90);
  EXPECT_EQ(stack.Peek(), 80);

  // After the Pop there are 8 items, so index 8 is out of range even though the capacity of 16 has
  // room for it: the count sets the limit.
  for (int bad : {-1, 8}) {
    SCOPED_TRACE(bad);
    if (auto e = testing_tools::ExpectThrows<ERangeError>([&] { stack.GetItem(bad); }, "no exception")) {
      EXPECT_EQ(e->Message(), u"Out of array range");
    }
    EXPECT_THROW(stack.SetItem(bad, 0), ERangeError);
  }

  TGsIntegerStack copy;
  copy.Assign(stack);
  EXPECT_TRUE(copy.IsEqual(stack));
  copy.SetItem(3, 7);
  EXPECT_FALSE(copy.IsEqual(stack));
  EXPECT_FALSE(copy.IsDefault());
  // The copy has room for its 8 items only, unlike its source with 16, so the next push has to
  // grow it.
  EXPECT_EQ(copy.Capacity(), 8);
  copy.Push(1);
  EXPECT_EQ(copy.Capacity(), 16);
  copy.SetDefaults();
  EXPECT_TRUE(copy.IsDefault());
  EXPECT_EQ(copy.Capacity(), 16);  // Reset never shrinks
  EXPECT_THROW(copy.Assign(TGsObject()), EInvalidCast);
  // Comparing with an object of another class raises here, whereas TMyList returns false.
  EXPECT_THROW(copy.IsEqual(TGsObject()), EInvalidCast);

  while (stack.Count() > 0) stack.Pop();
  // Taking from an empty stack is an error, while Peek on an empty one gave 0 at the start.
  if (auto e = testing_tools::ExpectThrows<ERangeError>([&] { stack.Pop(); }, "no exception")) {
    EXPECT_EQ(e->Message(), u"Stack is empty");
  }
}

TEST(ListsTest, StringStacks) {
  TGsStringStack ansi;
  // The string stacks differ from the integer stack: popping an empty one returns an empty string
  // and raises nothing.
  EXPECT_EQ(ansi.Pop(), "");
  ansi.Push("a");
  ansi.Push("b");
  EXPECT_EQ(ansi.Pop(), "b");
  EXPECT_EQ(ansi.Count(), 1);
  TGsWideStringStack wide;
  EXPECT_EQ(wide.Pop(), u"");
  wide.Push(u"x");
  // Add and Push both append at the end, so Pop returns the added string first.
  wide.Add(u"y");
  EXPECT_EQ(wide.Pop(), u"y");
  EXPECT_EQ(wide.Pop(), u"x");
}

TEST(ListsTest, WideStringListRangeCapacityAndSorting) {
  TGsWideStringList list;
  std::vector<int> capacities;
  for (int i = 0; i < 20; ++i) {
    // Each string carries its own index as data, which shows later whether the two stay together.
    // The results below show the capacity starting at 4 and doubling whenever an addition finds it
    // full.
    EXPECT_EQ(list.AddWithData(u"s" + WideString(1, static_cast<char16_t>(u'a' + i)), i), i);
    capacities.push_back(list.Capacity());
  }
  EXPECT_EQ(capacities[0], 4);
  EXPECT_EQ(capacities[4], 8);
  EXPECT_EQ(capacities[8], 16);
  EXPECT_EQ(capacities[16], 32);
  for (int bad : {-1, 20}) {
    SCOPED_TRACE(bad);
    if (auto e = testing_tools::ExpectThrows<ERangeError>([&] { list.GetString(bad); }, "no exception")) {
      EXPECT_EQ(e->Message(), u"Out of string list range");
    }
    EXPECT_THROW(list.GetData(bad), ERangeError);
  }
  list.Delete(0);
  // Deletion and exchange must move the number together with its string: "sb" still has 1 and "sc"
  // still has 2.
  EXPECT_EQ(list.GetString(0), u"sb");
  EXPECT_EQ(list.GetData(0), 1);
  list.Exchange(0, 1);
  EXPECT_EQ(list.GetString(0), u"sc");
  EXPECT_EQ(list.GetData(0), 2);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // Clear gives the memory back as well, unlike resetting the integer stack, which keeps its
  // capacity.
  EXPECT_EQ(list.Capacity(), 0);

  TGsWideStringList sorted;
  sorted.SetSorted(true);
  EXPECT_EQ(sorted.AddWithData(u"b", 2), 0);
  // The index returned follows the order of adding, not the sorted place: "a" gets 1 although it
  // is read first below.
  EXPECT_EQ(sorted.AddWithData(u"a", 1), 1);
  EXPECT_EQ(sorted.AddWithData(u"C", 3), 2);
  EXPECT_EQ(sorted.AddWithData(u"B2", 4), 3);
  std::vector<WideString> order;
  std::vector<int> data;
  for (int i = 0; i < sorted.Count(); ++i) {
    order.push_back(sorted.GetString(i));
    data.push_back(sorted.GetData(i));
  }
  EXPECT_EQ(order, (std::vector<WideString>{u"a", u"b", u"B2", u"C"}));  // case ignored
  EXPECT_EQ(data, (std::vector<int>{1, 2, 4, 3}));                    // data moves along

  TGsWideStringList unsorted;
  unsorted.Add(u"z");
  TGsWideStringList source;
  for (const char16_t* s : {u"m", u"k", u"x"}) source.Add(s);
  source.SetSorted(true);  // a sorted source: its entries come in its order
  unsorted.Assign(source);
  EXPECT_FALSE(unsorted.Sorted());
  EXPECT_EQ(unsorted.Count(), 3);
  // The entry added first comes first, not "k" as sorting would have it, and the "z" held before
  // is gone. The target also keeps its own unsorted setting.
  EXPECT_EQ(unsorted.GetString(0), u"m");
  EXPECT_EQ(unsorted.Capacity(), 3);  // the source's count
}

TEST(ListsTest, MemoryStreamWritesLittleEndian) {
  struct Case {
    const char* name;
    std::function<void(TMyMemoryStream&)> write;
    std::vector<std::uint8_t> bytes;
  };
  // The expected bytes start with the lowest. -2 is FFFE in 16 bits, so FE FF; -0x12345678 is
  // EDCBA988 in 32 bits, so 88 A9 CB ED. Text is written as two bytes per character plus a closing
  // zero character, which is all that an empty text leaves.
  const Case cases[] = {
      {"word", [](TMyMemoryStream& s) { s.WriteStreamWord(0x1234); }, {0x34, 0x12}},
      {"smallint", [](TMyMemoryStream& s) { s.WriteStreamSmallInt(-2); }, {0xFE, 0xFF}},
      {"integer", [](TMyMemoryStream& s) { s.WriteStreamInteger(-0x12345678); }, {0x88, 0xA9, 0xCB, 0xED}},
      {"empty text", [](TMyMemoryStream& s) { s.WriteStreamWideString(u""); }, {0, 0}},
      {"AB", [](TMyMemoryStream& s) { s.WriteStreamWideString(u"AB"); }, {0x41, 0, 0x42, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMyMemoryStream stream;
    c.write(stream);
    EXPECT_EQ(stream.Bytes(), c.bytes);
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(c.bytes.size()));
  }
  TMyMemoryStream patched;
  patched.WriteStreamInteger(0);
  patched.WriteStreamWord(7);
  // Going back overwrites without inserting or cutting: the first two bytes change, the other four
  // stay, and the position ends at 2 instead of at the end of the data.
  patched.SetPosition(0);
  patched.WriteStreamWord(0xBEEF);  // a size known later, written in place
  EXPECT_EQ(patched.Bytes(), (std::vector<std::uint8_t>{0xEF, 0xBE, 0, 0, 7, 0}));
  EXPECT_EQ(patched.Position(), 2);
}

}  // namespace
}  // namespace gs
