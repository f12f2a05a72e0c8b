// The compact storage under the node tree: shared names, the one-block
// child and attribute lists and the node blocks.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "foundation/xml_document.h"
#include "foundation/xml_pool.h"
#include "platform/memory_regions.h"
#include "platform/unicode.h"

namespace gs {
namespace {

TEST(XmlNameTest, ReadsAndComparesLikeAString) {
  TGsXmlName empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.Str(), u"");
  EXPECT_TRUE(empty == u"");

  TGsXmlName name(u"xml:lang");
  EXPECT_EQ(name.size(), 8u);
  EXPECT_EQ(name[3], u':');
  EXPECT_TRUE(name == u"xml:lang");
  EXPECT_TRUE(name == WideString(u"xml:lang"));
  EXPECT_TRUE(name != u"xml:Lang");
  EXPECT_EQ(name + u"=", u"xml:lang=");
  EXPECT_EQ(u"<" + name, u"<xml:lang");
  const WideString& asString = name;
  EXPECT_EQ(asString, u"xml:lang");
  EXPECT_TRUE(TGsXmlName(u"a") < TGsXmlName(u"b"));
}

TEST(XmlNameTest, CopiesShareTheTextAndAssignmentsDetach) {
  TGsXmlName a(u"row");
  TGsXmlName b = a;
  EXPECT_TRUE(a.SameEntry(b));
  b = u"trans";  // a keeps its own text
  EXPECT_EQ(a, u"row");
  EXPECT_EQ(b, u"trans");
  EXPECT_FALSE(a.SameEntry(b));
  b = a;
  a = TGsXmlName();  // the last holder keeps the text alive
  EXPECT_EQ(b, u"row");
  TGsXmlName moved = std::move(b);
  EXPECT_TRUE(b.empty());  // NOLINT: a moved-from name is empty
  EXPECT_EQ(moved, u"row");
  moved = moved;  // self-assignment keeps the name
  EXPECT_EQ(moved, u"row");
}

TEST(XmlNameTest, CopiesMayBeDroppedOnOtherThreads) {
  // A tree read on one thread may be freed on another (a document replaced
  // while the program runs): the shared count must stay exact.
  TGsXmlName shared(u"segment");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&shared] {
      for (int i = 0; i < 20000; ++i) {
        TGsXmlName copy = shared;
        ASSERT_EQ(copy.size(), 7u);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(shared, u"segment");
}

TEST(XmlNameTest, TheReaderGivesOneCopyPerDistinctName) {
  TGsXmlFile f;
  f.LoadFromString("<r><row name='a' status='1'/><row name='b'/><trans name='c'/></r>");
  ASSERT_NE(f.Root, nullptr);
  TGsXmlTag* first = f.Root->GetChild(0);
  TGsXmlTag* second = f.Root->GetChild(1);
  TGsXmlTag* third = f.Root->GetChild(2);
  EXPECT_TRUE(first->Name.SameEntry(second->Name));
  EXPECT_FALSE(first->Name.SameEntry(third->Name));
  EXPECT_TRUE(first->Attributes.GetItem(0)->Name.SameEntry(third->Attributes.GetItem(0)->Name));
  EXPECT_EQ(third->Attributes.GetItem(0)->Name, u"name");
  // A name changed on one node leaves the others alone.
  first->Name = u"node";
  EXPECT_EQ(second->Name, u"row");
  const std::string written = f.SaveToString();
  EXPECT_NE(written.find("<node name='a' status='1'/>"), std::string::npos) << written;
  EXPECT_NE(written.find("<row name='b'/>"), std::string::npos) << written;
}

// Short names are found by their units before any hash: names of one to
// nine units that differ in a single unit, or only in length, each as an
// element and an attribute name, repeated, and one closing the document so
// that it lies at the buffer's very end. Every one must read back as
// written.
TEST(XmlNameTest, ShortNamesDifferingInOneUnitOrInLengthStayApart) {
  std::vector<std::string> names;
  for (std::size_t length = 1; length <= 9; ++length) {
    const std::string base = std::string("abcdefghi").substr(0, length);
    names.push_back(base);
    for (std::size_t k = 0; k < length; ++k) {
      std::string changed = base;
      changed[k] = 'z';
      names.push_back(changed);
    }
  }
  std::string text = "<r>";
  for (int round = 0; round < 2; ++round)
    for (const std::string& n : names) text += "<" + n + " " + n + "='1'/>";
  text += "<" + names.back() + "/></r>";
  TGsXmlFile f;
  f.LoadFromString(text);
  ASSERT_NE(f.Root, nullptr);
  const int count = static_cast<int>(names.size());
  ASSERT_EQ(f.Root->ChildCount(), 2 * count + 1);
  for (int i = 0; i < 2 * count + 1; ++i) {
    const std::string& expected = names[static_cast<std::size_t>(i == 2 * count ? count - 1 : i % count)];
    const TGsXmlTag* e = f.Root->GetChild(i);
    ASSERT_EQ(WideToUtf8(e->Name), expected) << i;
    if (i < 2 * count) {
      ASSERT_EQ(WideToUtf8(e->Attributes.GetItem(0)->Name), expected) << i;
    }
  }
  // The very end: a name whose sixteen bytes reach past the text.
  TGsXmlFile g;
  g.Lenient = true;  // the end tag is cut short
  g.LoadFromString("<ab><a/><ab/></ab");
  ASSERT_NE(g.Root, nullptr);
  EXPECT_EQ(g.Root->Name, u"ab");
  ASSERT_EQ(g.Root->ChildCount(), 2);
  EXPECT_EQ(g.Root->GetChild(0)->Name, u"a");
  EXPECT_EQ(g.Root->GetChild(1)->Name, u"ab");
}

// Names read from documents last for the program: two documents share one
// copy, and a copy kept from a freed document still reads back, also when it
// is dropped on another thread.
TEST(XmlNameTest, NamesOfDocumentsOutliveTheirDocuments) {
  TGsXmlName kept;
  {
    auto a = std::make_unique<TGsXmlFile>();
    auto b = std::make_unique<TGsXmlFile>();
    a->LoadFromString("<lasting-root><x/></lasting-root>");
    b->LoadFromString("<lasting-root/>");
    ASSERT_NE(a->Root, nullptr);
    ASSERT_NE(b->Root, nullptr);
    EXPECT_TRUE(a->Root->Name.SameEntry(b->Root->Name));
    kept = a->Root->GetChild(0)->Name;
  }
  EXPECT_EQ(kept, u"x");
  std::thread([copy = kept]() mutable { copy.clear(); }).join();
  EXPECT_EQ(kept.Str(), u"x");
  // A name past the lasting length is an ordinary counted copy.
  const std::string longName(80, 'n');
  TGsXmlFile f;
  f.LoadFromString("<" + longName + "/>");
  ASSERT_NE(f.Root, nullptr);
  EXPECT_EQ(WideToUtf8(f.Root->Name.Str()), longName);
}

TEST(XmlNameTest, ManyOrCollidingNamesAllReadBack) {
  // Names built from the blocks "Aa" and "BB" all hash alike in a simple
  // polynomial hash, and more distinct names than any table should hold:
  // every one must still come back exactly.
  struct Case {
    const char* label;
    int count;
    bool colliding;
  } cases[] = {{"colliding", 1 << 11, true}, {"distinct", 70000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string doc = "<r>";
    std::vector<std::string> names;
    for (int i = 0; i < c.count; ++i) {
      std::string name;
      if (c.colliding) {
        for (int bit = 0; bit < 11; ++bit) name += (i >> bit) & 1 ? "BB" : "Aa";
      } else {
        name = "n" + std::to_string(i);
      }
      names.push_back(name);
      doc += "<" + name + " " + name + "='v'/>";
    }
    doc += "</r>";
    TGsXmlFile f;
    f.LoadFromString(doc);
    ASSERT_NE(f.Root, nullptr);
    ASSERT_EQ(f.Root->ChildCount(), c.count);
    for (int i = 0; i < c.count; i += 97) {
      const TGsXmlTag* child = f.Root->GetChild(i);
      const WideString expected(names[i].begin(), names[i].end());
      ASSERT_EQ(child->Name, expected);
      ASSERT_EQ(child->Attributes.GetItem(0)->Name, expected);
    }
  }
}

TEST(XmlNodeListTest, KeepsOrderThroughInsertsExtractsAndDeletes) {
  TGsXmlTag root(u"r");
  for (int i = 0; i < 9; ++i) root.AddTag(WideString(1, static_cast<char16_t>(u'a' + i)));  // grows twice
  root.InsertChild(std::make_unique<TGsXmlTag>(u"first"), 0);
  root.InsertChild(std::make_unique<TGsXmlTag>(u"mid"), 5);
  root.DeleteChild(1);  // 'a'
  std::unique_ptr<TGsXmlTag> taken = root.ExtractChild(root.ChildCount() - 1);  // 'i'
  EXPECT_EQ(taken->Name, u"i");
  WideString order;
  for (int i = 0; i < root.ChildCount(); ++i) {
    order += root.GetChild(i)->Name.Str();
    order += u',';
    EXPECT_EQ(root.GetChild(i)->Parent, &root);
  }
  EXPECT_EQ(order, u"first,b,c,d,mid,e,f,g,h,");
  EXPECT_THROW(root.GetChild(root.ChildCount()), EListError);
  EXPECT_THROW(root.DeleteChild(-1), EListError);
}

// A list of one keeps the item in its own word: every change must pass
// between that form, the empty list and a block without losing an item.
TEST(XmlNodeListTest, PassesBetweenOneItemAndABlock) {
  TGsXmlTag root(u"r");
  auto names = [&root] {
    WideString order;
    for (int i = 0; i < root.ChildCount(); ++i) order += root.GetChild(i)->Name.Str() + u",";
    return order;
  };
  root.AddTag(u"b");
  EXPECT_EQ(names(), u"b,");
  root.InsertChild(std::make_unique<TGsXmlTag>(u"a"), 0);  // one item before the only one
  EXPECT_EQ(names(), u"a,b,");
  root.DeleteChild(0);
  std::unique_ptr<TGsXmlTag> b = root.ExtractChild(0);
  EXPECT_EQ(b->Name, u"b");
  EXPECT_EQ(root.ChildCount(), 0);
  root.InsertChild(std::move(b), 0);  // into the empty list again
  std::unique_ptr<TGsXmlTag> alone = root.ExtractChild(0);
  EXPECT_EQ(root.ChildCount(), 0);
  root.AddChild(std::move(alone));
  root.AddTag(u"c");
  EXPECT_EQ(names(), u"b,c,");
  for (int i = 0; i < root.ChildCount(); ++i) EXPECT_EQ(root.GetChild(i)->Parent, &root);
  // One attribute, then a second before it, and back to one.
  root.Attributes.AddString(u"y", u"2");
  root.Attributes.InsertFirst(std::make_unique<TGsXmlAttribute>(u"x", u"1"));
  root.Attributes.Delete(1);
  ASSERT_EQ(root.Attributes.Count(), 1);
  EXPECT_EQ(root.Attributes.GetItem(0)->Name, u"x");
  EXPECT_EQ(root.Attributes.GetItem(0)->Parent, &root);
  std::unique_ptr<TGsXmlTag> copy = root.CloneTag();
  EXPECT_TRUE(copy->IsEqual(root));
}

// Attributes handed over all at once join the list after what it holds,
// in their order and owned by the tag, whichever form the list had; the
// list then takes further edits. The reader fills every tag this way.
TEST(XmlNodeListTest, AttributesAddedAllAtOnceKeepOrderAndOwner) {
  struct Case {
    int before, added;
  } cases[] = {{0, 1}, {0, 2}, {0, 5}, {1, 1}, {1, 3}, {4, 1}, {4, 4}, {2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " + " << c.added);
    TGsXmlTag tag(u"t");
    WideString expected;
    for (int i = 0; i < c.before; ++i) {
      const WideString name(1, static_cast<char16_t>(u'a' + i));
      tag.Attributes.AddString(name, u"v");
      expected += name;
    }
    std::vector<std::unique_ptr<TGsXmlAttribute>> added;
    for (int i = 0; i < c.added; ++i) {
      const WideString name(1, static_cast<char16_t>(u'p' + i));
      added.push_back(std::make_unique<TGsXmlAttribute>(name, u"w"));
      expected += name;
    }
    tag.Attributes.AddAll(added.data(), added.size());
    for (const auto& a : added) EXPECT_EQ(a, nullptr);  // taken
    tag.Attributes.InsertFirst(std::make_unique<TGsXmlAttribute>(u"0", u"x"));
    tag.Attributes.AddString(u"z", u"y");
    expected = u"0" + expected + u"z";
    WideString names;
    for (int i = 0; i < tag.Attributes.Count(); ++i) {
      names += tag.Attributes.GetItem(i)->Name.Str();
      EXPECT_EQ(tag.Attributes.GetItem(i)->Parent, &tag);
    }
    EXPECT_EQ(names, expected);
  }
  // Read from a document: tags of one to six attributes.
  TGsXmlFile f;
  f.LoadFromString("<r><a x='1'/><a x='1' y='2'/><a x='1' y='2' z='3'/><a p='1' q='2' r='3' s='4' t='5' u='6'/></r>");
  ASSERT_NE(f.Root, nullptr);
  const std::string written = f.SaveToString();
  EXPECT_NE(written.find("<a x='1' y='2' z='3'/>"), std::string::npos) << written;
  EXPECT_NE(written.find("<a p='1' q='2' r='3' s='4' t='5' u='6'/>"), std::string::npos) << written;
  for (int i = 0; i < f.Root->ChildCount(); ++i)
    for (int k = 0; k < f.Root->GetChild(i)->Attributes.Count(); ++k)
      EXPECT_EQ(f.Root->GetChild(i)->Attributes.GetItem(k)->Parent, f.Root->GetChild(i));
}

int gFreedNodes = 0;
struct TCountedAttribute : TGsXmlAttribute {
  ~TCountedAttribute() override { ++gFreedNodes; }
};
struct TCountedTag : TGsXmlTag {
  ~TCountedTag() override { ++gFreedNodes; }
};

// Every item is freed with its list, whichever form the list has: one item
// in the word, or a block.
TEST(XmlNodeListTest, FreesItsItemsInEitherForm) {
  for (int count : {1, 2, 5}) {
    SCOPED_TRACE(count);
    gFreedNodes = 0;
    {
      TGsXmlTag root(u"r");
      for (int i = 0; i < count; ++i) {
        root.AddAttribute(std::make_unique<TCountedAttribute>());
        root.AddChild(std::make_unique<TCountedTag>());
      }
      TGsXmlTag* leaf = root.GetChild(0);
      leaf->AddAttribute(std::make_unique<TCountedAttribute>());
      leaf->AddChild(std::make_unique<TCountedTag>());
    }
    EXPECT_EQ(gFreedNodes, 2 * count + 2);
  }
}

TEST(XmlNodeListTest, CloneAndAttributeEditsAreDeep) {
  TGsXmlTag root(u"r");
  root.Attributes.AddString(u"b", u"2");
  root.Attributes.InsertFirst(std::make_unique<TGsXmlAttribute>(u"a", u"1"));
  root.Attributes.AddString(u"c", u"3", 1);
  root.AddTag(u"x")->AddTag(u"y");
  std::unique_ptr<TGsXmlTag> copy = root.CloneTag();
  root.Attributes.Delete(0);
  root.DeleteChild(0);
  ASSERT_EQ(copy->Attributes.Count(), 3);
  EXPECT_EQ(copy->Attributes.GetItem(0)->Name, u"a");
  EXPECT_EQ(copy->Attributes.GetItem(1)->Name, u"c");
  EXPECT_EQ(copy->Attributes.GetItem(2)->Name, u"b");
  ASSERT_EQ(copy->ChildCount(), 1);
  EXPECT_EQ(copy->GetChild(0)->GetChild(0)->Name, u"y");
  EXPECT_EQ(root.Attributes.Count(), 2);
  EXPECT_EQ(root.ChildCount(), 0);
}

TEST(XmlNodeListTest, ADeepChainIsFreedWithoutRecursion) {
  auto root = std::make_unique<TGsXmlTag>(u"r");
  TGsXmlTag* at = root.get();
  for (int i = 0; i < 200000; ++i) at = at->AddTag(u"n");
  root.reset();  // would overflow the stack if each level recursed
  SUCCEED();
}

// White space made by references is cut from the ends like plain white
// space, and kept in the space fields, so nothing it held is lost.
TEST(XmlReaderTrimTest, SpaceMadeByReferencesIsCutFromTheEnds) {
  struct Case {
    const char* doc;
    const char16_t* value;
    const char16_t* leading;
    const char16_t* trailing;
  } cases[] = {
      {"<a>&#32;x&#9;</a>", u"x", u" ", u"\t"},
      {"<a>  &#x20;x</a>", u"x", u"   ", u""},
      {"<a>x&#160;y</a>", u"x\u00A0y", u"", u""},
      {"<a>x &amp; y</a>", u"x & y", u"", u""},
      {"<a>\nun&#13;\n</a>", u"un", u"\n", u"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    TGsXmlFile f;
    f.LoadFromString(c.doc);
    ASSERT_NE(f.Root, nullptr);
    EXPECT_EQ(f.Root->Value, c.value);
    EXPECT_EQ(std::u16string_view(f.Root->LeadingSpace()), std::u16string_view(c.leading));
    EXPECT_EQ(std::u16string_view(f.Root->TrailingSpace()), std::u16string_view(c.trailing));
  }
}


// Nodes are handed between threads the way the editor's workers do: a tree
// read on one thread is freed on another, and threads end while holding
// freed nodes. Every tree built afterwards must read back whole.
TEST(XmlNodeBlocksTest, TreesMovedBetweenThreadsStayWhole) {
  auto build = [](int seed) {
    auto f = std::make_unique<TGsXmlFile>();
    std::string text = "<r>";
    for (int i = 0; i < 3000; ++i)
      text += "<e a=\"" + std::to_string(seed) + "\" b=\"" + std::to_string(i) + "\">t" + std::to_string(i) + "</e>";
    text += "</r>";
    f->LoadFromString(text);
    return f;
  };
  auto check = [](const TGsXmlFile& f, int seed) {
    ASSERT_NE(f.Root, nullptr);
    ASSERT_EQ(f.Root->ChildCount(), 3000);
    for (int i = 0; i < 3000; i += 97) {
      const TGsXmlTag* e = f.Root->GetChild(i);
      EXPECT_EQ(e->Attributes.ReadInteger(u"a"), seed);
      EXPECT_EQ(e->Attributes.ReadInteger(u"b"), i);
      EXPECT_EQ(WideToUtf8(e->Value), "t" + std::to_string(i));
    }
  };
  for (int round = 0; round < 3; ++round) {
    std::vector<std::unique_ptr<TGsXmlFile>> built(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back([&, t] { built[t] = build(round * 10 + t); });
    for (auto& t : threads) t.join();
    threads.clear();
    // Each thread frees a tree another one built, builds its own and checks it.
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&, t, round] {
        built[(t + 1) % 4].reset();
        auto mine = build(100 + t);
        check(*mine, 100 + t);
      });
      threads.back().join();
    }
    for (const auto& f : built) EXPECT_EQ(f, nullptr);
  }
  auto last = build(7);
  check(*last, 7);
}

// Slabs of every size class are cut from shared regions: blocks taken far
// past one region, of mixed sizes, must never overlap.
TEST(XmlNodeBlocksTest, BlocksPastSeveralRegionsNeverOverlap) {
  struct Taken {
    unsigned char* Block;
    std::size_t Size;
  };
  std::vector<Taken> taken;
  const std::size_t sizes[] = {24, 64, 136, 256};
  std::size_t bytes = 0;
  for (std::size_t i = 0; bytes < (std::size_t{6} << 20); ++i) {
    const std::size_t size = sizes[i % 4];
    auto* block = static_cast<unsigned char*>(XmlBlockNew(size));
    std::memset(block, static_cast<int>(i & 0xFF), size);
    taken.push_back({block, size});
    bytes += size;
  }
  for (std::size_t i = 0; i < taken.size(); ++i) {
    const Taken& t = taken[i];
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(t.Block) % 8, 0u);
    for (std::size_t k = 0; k < t.Size; k += 7) ASSERT_EQ(t.Block[k], static_cast<unsigned char>(i & 0xFF)) << i;
  }
  for (const Taken& t : taken) XmlBlockDelete(t.Block, t.Size);
}

// A thread keeps a bounded list of the blocks it freed and hands the rest
// on in whole lists. Freeing far past that bound and taking everything again,
// in two size classes at once, must give every block out once: a list cut
// or counted wrongly shows as a block given twice or a lost one.
TEST(XmlNodeBlocksTest, BlocksFreedPastTheThreadsBoundAreTakenOnceEach) {
  constexpr std::size_t kCount = 10000;  // past the bound twice over
  const std::size_t sizes[] = {40, 72};
  std::vector<void*> taken[2];
  for (int round = 0; round < 3; ++round) {
    for (int s = 0; s < 2; ++s)
      for (std::size_t i = 0; i < kCount; ++i) {
        auto* block = static_cast<unsigned char*>(XmlBlockNew(sizes[s]));
        std::memset(block, s + 1, sizes[s]);
        taken[s].push_back(block);
      }
    std::set<void*> distinct;
    for (int s = 0; s < 2; ++s)
      for (void* b : taken[s]) {
        ASSERT_TRUE(distinct.insert(b).second) << "block given twice in round " << round;
        const auto* bytes = static_cast<const unsigned char*>(b);
        ASSERT_EQ(bytes[0], s + 1);
        ASSERT_EQ(bytes[sizes[s] - 1], s + 1);
      }
    // Freed interleaved, so both classes pass their bound in the same stretch.
    for (std::size_t i = 0; i < kCount; ++i)
      for (int s = 0; s < 2; ++s) XmlBlockDelete(taken[s][i], sizes[s]);
    taken[0].clear();
    taken[1].clear();
  }
}

namespace {

double ResidentMegabytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20) : 0;
}

std::unique_ptr<TGsXmlFile> LargeTree(int elements, int seed) {
  std::string text = "<r>";
  for (int i = 0; i < elements; ++i)
    text += "<row name=\"MSG_" + std::to_string(i) + "\" s=\"" + std::to_string(seed) +
            "\"><native>text of row " + std::to_string(i) + "</native></row>\n";
  text += "</r>";
  auto f = std::make_unique<TGsXmlFile>();
  f->LoadFromString(text);
  return f;
}

void ExpectTree(const TGsXmlFile& f, int elements, int seed) {
  ASSERT_NE(f.Root, nullptr);
  int rows = 0;
  for (int i = 0; i < f.Root->ChildCount(); ++i) {
    TGsXmlTag* row = f.Root->GetChild(i);
    if (row->Kind != xnElement) continue;
    ASSERT_EQ(WideToUtf8(row->Attributes.ReadString(u"name")), "MSG_" + std::to_string(rows));
    ASSERT_EQ(row->Attributes.ReadInteger(u"s"), seed);
    ASSERT_EQ(WideToUtf8(row->FindTag(u"native")->Value), "text of row " + std::to_string(rows));
    ++rows;
  }
  EXPECT_EQ(rows, elements);
}

}  // namespace

// A large tree, once freed, gives its pages back to the system; the pool
// then serves the next tree from the same slabs as before.
TEST(XmlNodeBlocksTest, AFreedTreesPagesGoBackAndTheNextTreeIsWhole) {
  constexpr int kRows = 200000;
  const double before = ResidentMegabytes();
  auto tree = LargeTree(kRows, 1);
  const double full = ResidentMegabytes();
  ASSERT_GT(full - before, 20.0) << "the tree should fill tens of megabytes";
  tree.reset();
  const std::size_t released = ReleaseFreeXmlBlocks();
  const double after = ResidentMegabytes();
  EXPECT_GT(released, std::size_t{20} << 20);
#if !defined(GS_MEMORY_POISON)
  EXPECT_LT(after - before, (full - before) / 4) << "before " << before << " full " << full << " after " << after;
#else
  (void)after;
#endif
  EXPECT_EQ(ReleaseFreeXmlBlocks(), 0u) << "nothing is left to give back";
  // The slabs given back are carved again, their pages zero-filled anew.
  tree = LargeTree(kRows, 2);
  ExpectTree(*tree, kRows, 2);
  tree.reset();
  ReleaseFreeXmlBlocks();
}

// A block still in use keeps the slabs of its size; the other sizes go,
// and the block and the trees built afterwards read back whole.
TEST(XmlNodeBlocksTest, ABlockInUseKeepsItsSlabs) {
  constexpr int kRows = 50000;
  auto tree = LargeTree(kRows, 3);
  TGsXmlText kept(u"a text that outlives its tree's siblings");
  TGsXmlTag* survivor = tree->Root->GetChild(0);
  std::unique_ptr<TGsXmlTag> taken = tree->Root->ExtractChild(0);
  ASSERT_EQ(taken.get(), survivor);
  tree.reset();
  ReleaseFreeXmlBlocks();
  EXPECT_EQ(WideToUtf8(kept.Str()), "a text that outlives its tree's siblings");
  EXPECT_EQ(WideToUtf8(taken->Attributes.ReadString(u"name")), "MSG_0");
  EXPECT_EQ(WideToUtf8(taken->FindTag(u"native")->Value), "text of row 0");
  tree = LargeTree(kRows, 4);
  ExpectTree(*tree, kRows, 4);
  EXPECT_EQ(WideToUtf8(taken->FindTag(u"native")->Value), "text of row 0");
}

// Blocks another thread keeps in its own lists are free but not the
// releasing thread's: their slabs stay, and that thread goes on taking them.
TEST(XmlNodeBlocksTest, BlocksAnotherThreadKeepsStayUsable) {
  constexpr int kRows = 20000;
  std::unique_ptr<TGsXmlFile> tree;
  std::thread([&] {
    // Freed on this thread: the blocks stay in its lists while it runs.
    auto own = LargeTree(200, 5);
    own.reset();
    tree = LargeTree(kRows, 6);
  }).join();
  std::mutex mutex;
  std::condition_variable changed;
  int step = 0;
  std::unique_ptr<TGsXmlFile> again;
  std::thread holder([&] {
    auto small = LargeTree(300, 7);
    small.reset();  // now in this thread's lists
    {
      std::unique_lock<std::mutex> lock(mutex);
      step = 1;
      changed.notify_all();
      changed.wait(lock, [&] { return step == 2; });
    }
    // Taken again from the lists it kept through the release.
    again = LargeTree(300, 8);
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return step == 1; });
  }
  tree.reset();
  ReleaseFreeXmlBlocks();
  {
    std::lock_guard<std::mutex> lock(mutex);
    step = 2;
    changed.notify_all();
  }
  holder.join();
  // A block handed out twice would show in one of the two trees.
  auto last = LargeTree(kRows, 9);
  ExpectTree(*last, kRows, 9);
  ExpectTree(*again, 300, 8);
}

// The attribute collection finds its tag from its own place in the node:
// attributes added in any way get the tag as parent, a collection of its own
// gives none, and the escape mode stays with the collection, not with what
// lies beside it in the node.
TEST(XmlNodeLayoutTest, AttributesKnowTheirTagAndModeInEveryForm) {
  auto root = std::make_unique<TGsXmlTag>(u"r");
  root->Attributes.AddString(u"a", u"1");
  root->Attributes.InsertFirst(std::make_unique<TGsXmlAttribute>(u"b", u"2"));
  root->AddAttribute(std::make_unique<TGsXmlAttribute>(u"c", u"3"));
  TGsXmlTag* child = root->AddTag(u"child");
  child->Attributes.AddString(u"d", u"4");
  for (int i = 0; i < root->Attributes.Count(); ++i) EXPECT_EQ(root->Attributes.GetItem(i)->Parent, root.get());
  EXPECT_EQ(child->Attributes.GetItem(0)->Parent, child);
  // The seen forms follow the collection in the node: writing them must not
  // touch the mode, nor the mode the forms.
  root->Attributes.SetEscapeMode(2);
  for (auto& forms : root->SeenForms) forms = TGsXmlCharForms{cfPlain, cfDecimal, cfHex, cfNamed};
  EXPECT_EQ(root->Attributes.EscapeMode(), 2);
  root->Attributes.SetEscapeMode(0);
  for (const auto& forms : root->SeenForms) EXPECT_EQ(forms.Bits(), 0xFu);
  struct ModeCase {
    int set, read;
  } modes[] = {{0, 0}, {1, 1}, {2, 2}, {7, 7}, {8, 0}, {-1, 0}};
  for (const ModeCase& m : modes) {
    root->Attributes.SetEscapeMode(m.set);
    EXPECT_EQ(root->Attributes.EscapeMode(), m.read) << m.set;
  }
  // A copy of the tree has its own parents.
  std::unique_ptr<TGsXmlTag> copy = root->CloneTag();
  EXPECT_EQ(copy->Attributes.GetItem(0)->Parent, copy.get());
  EXPECT_EQ(copy->GetChild(0)->Attributes.GetItem(0)->Parent, copy->GetChild(0));

  TGsXmlAttributes alone;
  EXPECT_EQ(alone.EscapeMode(), 1);
  alone.AddString(u"x", u"1");
  EXPECT_EQ(alone.GetItem(0)->Parent, nullptr);
  TGsXmlAttributes assigned;
  assigned.Assign(root->Attributes);
  EXPECT_EQ(assigned.GetItem(0)->Parent, nullptr);
  EXPECT_EQ(assigned.EscapeMode(), root->Attributes.EscapeMode());
}

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// White space kept as nodes shares one lasting text per distinct run: the
// copies read alike, an edit of one leaves the rest alone, and they outlive
// their document.
TEST(XmlTextTest, LastingRunsAreSharedAndEditsDetach) {
  TGsXmlText kept;
  {
    TGsXmlFile f;
    f.FormatOptions = {xfKeepWhiteSpace};
    f.LoadFromString("<r>\n    <a/>\n    <b/>\n    <c>\n      </c>\n</r>");
    ASSERT_NE(f.Root, nullptr);
    ASSERT_EQ(f.Root->ChildCount(), 7);
    TGsXmlTag* first = f.Root->GetChild(0);
    TGsXmlTag* second = f.Root->GetChild(2);
    ASSERT_EQ(first->Kind, xnWhiteSpace);
    ASSERT_EQ(second->Kind, xnWhiteSpace);
    EXPECT_TRUE(first->Value.IsLasting());
    EXPECT_EQ(first->Value.data(), second->Value.data());
    EXPECT_EQ(first->Value, u"\n    ");
    // An element holding white space alone has it as its value.
    EXPECT_EQ(f.Root->GetChild(5)->Value, u"\n      ");
    first->Value = u"\n\n";
    EXPECT_EQ(second->Value, u"\n    ");
    second->Value += u"\t";
    EXPECT_FALSE(second->Value.IsLasting());
    EXPECT_EQ(f.Root->GetChild(4)->Value, u"\n    ");
    kept = f.Root->GetChild(4)->Value;
    EXPECT_EQ(f.SaveToString(), std::string(kDeclaration) + "<r>\n\n<a/>\n    \t<b/>\n    <c>\n      </c>\n</r>");
  }
  EXPECT_EQ(kept, u"\n    ");
  EXPECT_TRUE(kept.IsLasting());
  TGsXmlText moved = std::move(kept);
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(moved, u"\n    ");
  // Short runs stay in the word, long ones and those past the table's bound
  // are plain copies, and every one reads back.
  EXPECT_FALSE(TGsXmlText::Lasting(u"\n  ").IsLasting());
  EXPECT_FALSE(TGsXmlText::Lasting(WideString(100, u' ')).IsLasting());
  std::string doc = "<r>";
  for (int i = 0; i < 5000; ++i) {
    doc += "<e/>\n";
    for (int bit = 0; bit < 13; ++bit) doc += (i >> bit) & 1 ? '\t' : ' ';
  }
  doc += "</r>";
  TGsXmlFile many;
  many.FormatOptions = {xfKeepWhiteSpace};
  many.LoadFromString(doc);
  ASSERT_NE(many.Root, nullptr);
  EXPECT_EQ(many.Root->ChildCount(), 10000);
  EXPECT_TRUE(many.SaveToString() == kDeclaration + doc);
}

// White space kept between tags is held compactly in the child list until a
// caller asks for its node; callers must see the same children either way.
TGsXmlFile* LoadKeepingSpace(TGsXmlFile& f, const std::string& doc) {
  f.FormatOptions = {xfKeepWhiteSpace};
  f.LoadFromString(doc);
  return &f;
}

TEST(XmlSpaceRunTest, RunsOfEveryLengthReadAsTheirNodes) {
  // Lengths 1-3 fit a word, 4-64 are lasting texts, 65 and more are nodes.
  for (const std::size_t length : {1u, 2u, 3u, 4u, 5u, 64u, 65u, 300u}) {
    SCOPED_TRACE(length);
    const std::string run = "\n" + std::string(length - 1, length % 2 ? '\t' : ' ');
    const std::string doc = "<r>" + run + "<e/>" + run + "<e>x</e>" + run + "<f/>" + run + "<e/>" + run + "</r>";
    TGsXmlFile f;
    LoadKeepingSpace(f, doc);
    ASSERT_NE(f.Root, nullptr);
    // Written before any node of a run was made, and again after.
    EXPECT_TRUE(f.SaveToString() == kDeclaration + doc);
    ASSERT_EQ(f.Root->ChildCount(), 9);
    const WideString wideRun = Utf8ToWide(run);
    int elements = 0;
    for (int i = 0; i < 9; ++i) {
      const TGsXmlNodeKind kind = f.Root->ChildKind(i);
      TGsXmlTag* child = f.Root->GetChild(i);
      EXPECT_EQ(child, f.Root->GetChild(i)) << i;  // made once, then kept
      EXPECT_EQ(child->Kind, kind) << i;
      EXPECT_EQ(child->Parent, f.Root);
      if (i % 2 == 0) {
        EXPECT_EQ(kind, xnWhiteSpace);
        EXPECT_EQ(child->Value, wideRun);
        EXPECT_TRUE(child->Name.empty());
        EXPECT_EQ(child->Occurrence, 0);
        EXPECT_EQ(child->ChildCount(), 0);
        EXPECT_EQ(child->Attributes.Count(), 0);
        EXPECT_TRUE(child->Stored);
      } else {
        ++elements;
      }
    }
    EXPECT_EQ(elements, 4);
    EXPECT_EQ(f.Root->GetChild(7)->Occurrence, 2);  // the third <e>, runs between them not counted
    EXPECT_EQ(f.Root->FindTag(u"e", 1), f.Root->GetChild(3));
    EXPECT_TRUE(f.SaveToString() == kDeclaration + doc);
  }
}

TEST(XmlSpaceRunTest, CopiesEditsAndRemovalsKeepEveryChild) {
  const std::string doc = "<r>\n  <a/>\n  <b/>\n\t</r>";
  TGsXmlFile f;
  LoadKeepingSpace(f, doc);
  ASSERT_NE(f.Root, nullptr);
  ASSERT_EQ(f.Root->ChildCount(), 5);
  // A copy made while the runs are compact is a tree of its own.
  std::unique_ptr<TGsXmlTag> copy = f.Root->CloneTag();
  ASSERT_EQ(copy->ChildCount(), 5);
  EXPECT_EQ(copy->ChildKind(0), xnWhiteSpace);
  EXPECT_EQ(copy->GetChild(0)->Parent, copy.get());
  EXPECT_NE(copy->GetChild(0), f.Root->GetChild(0));
  f.Root->GetChild(2)->Value = u"\n\n";
  EXPECT_EQ(copy->GetChild(2)->Value, u"\n  ");
  // Removals and inserts among compact runs.
  std::unique_ptr<TGsXmlTag> taken = copy->ExtractChild(4);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->Kind, xnWhiteSpace);
  EXPECT_EQ(taken->Value, u"\n\t");
  copy->DeleteChild(0);
  EXPECT_EQ(copy->ChildCount(), 3);
  EXPECT_EQ(copy->GetChild(0)->Name, u"a");
  TGsXmlTag* c = copy->AddChildBeforeTrailingSpace(std::make_unique<TGsXmlTag>(u"c"));
  EXPECT_EQ(copy->GetChild(3), c);
  f.Root->AddChildBeforeTrailingSpace(std::make_unique<TGsXmlTag>(u"b", xnEmptyElement));
  ASSERT_EQ(f.Root->ChildCount(), 6);
  EXPECT_EQ(f.Root->ChildKind(4), xnEmptyElement);
  EXPECT_EQ(f.Root->GetChild(4)->Occurrence, 1);
  EXPECT_EQ(f.Root->ChildKind(5), xnWhiteSpace);
  // Numbering reaches every node, runs included.
  EXPECT_EQ(f.Root->NumberNodes(), 7);
  EXPECT_EQ(f.Root->GetChild(5)->Index, 5);
  EXPECT_TRUE(f.SaveToString() == std::string(kDeclaration) + "<r>\n  <a/>\n\n<b/><b/>\n\t</r>");
  // A run that was the whole content of an element is its value.
  TGsXmlFile only;
  LoadKeepingSpace(only, "<r><a>\n  </a><b>\t</b></r>");
  ASSERT_NE(only.Root, nullptr);
  EXPECT_EQ(only.Root->GetChild(0)->ChildCount(), 0);
  EXPECT_EQ(only.Root->GetChild(0)->Value, u"\n  ");
  EXPECT_EQ(only.Root->GetChild(1)->Value, u"\t");
}

TEST(XmlSpaceRunTest, ReadersOnSeveralThreadsShareOneNodePerRun) {
  std::string doc = "<r>";
  for (int i = 0; i < 2000; ++i) doc += "<e/>\n  ";
  doc += "</r>";
  TGsXmlFile f;
  LoadKeepingSpace(f, doc);
  ASSERT_NE(f.Root, nullptr);
  const TGsXmlTag& root = *f.Root;
  const int count = root.ChildCount();
  ASSERT_EQ(count, 4000);
  std::vector<std::vector<TGsXmlTag*>> seen(4);
  std::vector<std::thread> threads;
  for (auto& list : seen)
    threads.emplace_back([&root, &list, count] {
      for (int i = count; i-- > 0;) list.push_back(root.GetChild(i));
    });
  for (auto& t : threads) t.join();
  for (const auto& list : seen) EXPECT_TRUE(list == seen[0]);
  EXPECT_EQ(seen[0][0]->Kind, xnWhiteSpace);
  EXPECT_EQ(seen[0][0]->Value, u"\n  ");
}

TEST(XmlSpaceRunTest, ADeepTreeOfRunsIsWrittenAndFreed) {
  std::string doc;
  for (int i = 0; i < 3000; ++i) doc += "<e>\n ";
  for (int i = 0; i < 3000; ++i) doc += "<x/>\t</e>";
  TGsXmlFile f;
  LoadKeepingSpace(f, doc);
  ASSERT_NE(f.Root, nullptr);
  EXPECT_TRUE(f.SaveToString() == kDeclaration + doc);
  std::unique_ptr<TGsXmlTag> copy = f.Root->CloneTag();
  EXPECT_EQ(copy->ChildCount(), 4);
}


// Room reserved for a large tree has its pages mapped in a few megabytes
// ahead of the reader, never the whole room at once; the tree built in it
// reads back whole, and once the reservation ends the pages no block took
// go back to the system.
TEST(XmlNodeBlocksTest, AReservationMapsAheadAndGivesBackWhatTheTreeDidNotTake) {
  {
    void* probe = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(probe, MAP_FAILED);
#if defined(MADV_POPULATE_WRITE)
    const bool mapsAhead = madvise(probe, 4096, MADV_POPULATE_WRITE) == 0;
#else
    const bool mapsAhead = false;
#endif
    munmap(probe, 4096);
    if (!mapsAhead) GTEST_SKIP() << "this system maps no pages in on advice";
  }
  ReleaseFreeXmlBlocks();
  const double before = ResidentMegabytes();
  constexpr int kRows = 20000;
  std::unique_ptr<TGsXmlFile> tree;
  {
    // Far more than the pool holds, so the room is mapped anew.
    TXmlBlockReservation room(std::size_t{256} << 20);
    double ahead = 0;
    for (int wait = 0; wait < 500 && ahead < 6.0; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ahead = ResidentMegabytes() - before;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ahead = ResidentMegabytes() - before;
#if !defined(GS_MEMORY_POISON)
    EXPECT_GE(ahead, 6.0) << "the first pages of the room should be mapped ahead";
    EXPECT_LT(ahead, 32.0) << "only a few megabytes are mapped ahead of the reader";
#endif
    tree = LargeTree(kRows, 10);
    room.End();
    room.End();  // a second end changes nothing
  }
  ExpectTree(*tree, kRows, 10);
  tree.reset();
  ReleaseFreeXmlBlocks();
  const double after = ResidentMegabytes();
#if !defined(GS_MEMORY_POISON)
  EXPECT_LT(after - before, 4.0) << "before " << before << " after " << after;
#else
  (void)after;
#endif
  // The rest of the room is carved later like any region.
  tree = LargeTree(kRows, 11);
  ExpectTree(*tree, kRows, 11);
  tree.reset();
  ReleaseFreeXmlBlocks();
}

}  // namespace
}  // namespace gs
