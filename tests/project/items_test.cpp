#include "project/model/items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "document_double.h"
#include "foundation/code_pages.h"
#include "project/document/project_strings.h"
#include "project/model/row_storage.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

using testing::TTestNode;
using testing::TTestTarget;

// A string property with a default, as the form model's typed properties.
class TTestProperty : public TProperty {
  GS_OBJECT(TTestProperty)
 public:
  WideString Value;
  WideString Default;
  int Changes = 0;

  void Assign(const TGsObject& source) override {
    TProperty::Assign(source);
    Value = GsCast<TTestProperty>(source).Value;
  }
  bool IsDefault() const override { return Value == Default; }
  WideString GetValueText() const override { return Value; }
  void SetValueText(const WideString& text) override { SetValue(text); }
  void ClearValue() override { Value.clear(); }
  void ResetQuietly() override { Value = Default; }
  void Reset() override { SetValue(Default); }
  void WriteAttribute(TGsXmlAttributes& a) const override { a.WriteString(GetAttributeName(), Value, Default); }
  void ReadAttribute(const TGsXmlAttributes& a) override { SetValue(a.ReadString(GetAttributeName(), Default)); }
  void SetValue(const WideString& v) {
    MarkUsed();
    if (v == Value) return;
    Value = v;
    SetUnchanged(false);
    ++Changes;
    Changed();
  }
};

// An item that compares names with letter case.
class TCaseNode : public TTestNode {
  GS_OBJECT(TCaseNode)
 public:
  bool CaseSensitiveNames() const override { return true; }
};

// An element with child elements, for the recursive walks.
class TTestElement : public TElement {
  GS_OBJECT(TTestElement)
 public:
  std::vector<std::unique_ptr<TTestElement>> Children;
  int LoadedCalls = 0;
  int GetElementCount() const override { return static_cast<int>(Children.size()); }
  TElement* GetElement(int i) const override { return Children.at(static_cast<std::size_t>(i)).get(); }
  void FreeElement(int i) override { Children.erase(Children.begin() + i); }
  void Loaded() override {
    ++LoadedCalls;
    TElement::Loaded();
  }
};

class ItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = testing::MakeDocument();
    target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
    node = target->FindOrCreateNodeOf<TTestNode>(u"Form");
    node->SetStatus(rsInUse);
  }
  TTestProperty* AddProperty(TItem& item, const WideString& name, const WideString& def) {
    auto p = std::make_unique<TTestProperty>();
    p->SetName(name);
    p->Default = def;
    p->Value = def;
    TTestProperty* raw = p.get();
    EXPECT_EQ(raw->SetOwner(&item, std::move(p)), nullptr);
    return raw;
  }
  std::unique_ptr<testing::TTestDocument> doc;
  TTestTarget* target = nullptr;
  TTestNode* node = nullptr;
};

int Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

// Names that ignore case are ordered by the collator; names of printable
// ASCII take a shortcut that must give the very same order.
TEST(NameComparisonTest, NamesWithoutCaseCompareAsTheCollatorDoes) {
  std::vector<WideString> names = {
      u"",        u"a",         u"A",        u"ab",      u"aB",       u"a-b",     u"a_b",     u"a b",
      u"a.b",     u"a,b",       u"a'b",      u"a\"b",    u"a#1",      u"a#10",    u"a#2",     u"a1",
      u"a10",     u"a9",        u"a~",       u"a!",      u"Caption",  u"caption", u"Caption1", u"Caption_1",
      u"[x]",     u"{x}",       u"(x)",      u"x@y",     u"x$y",      u"x%y",     u"x&y",     u"x*y",
      u"x+y",     u"x/y",       u"x\\y",    u"x|y",     u"x^y",      u"x`y",     u"x<y",     u"x=y",
      u"x>y",     u"x?y",       u"x:y",      u"x;y",     u"Zeta",     u"alpha",   u"\u00C4rger", u"Arger",
      u"\u00E9t\u00E9", u"ete", u"\u0130x", u"a\tb",  u"a\u00A0b", u"\u00DF",  u"ss",      u"0",
  };
  // And printable ASCII at random, short enough to share beginnings often.
  std::mt19937 random(20);
  std::uniform_int_distribution<int> length(0, 6), printable(0x20, 0x7E), pick(0, 5);
  const char16_t common[] = {u'a', u'A', u'-', u'1', u' ', u'_'};
  for (int i = 0; i < 200; ++i) {
    WideString name;
    for (int n = length(random); n > 0; --n)
      name.push_back(pick(random) < 3 ? common[pick(random)] : static_cast<char16_t>(printable(random)));
    names.push_back(name);
  }
  for (const WideString& a : names)
    for (const WideString& b : names) {
      const int expected = a == b ? 0 : Sign(WideLocaleCompare(a, b, 0x0409, true));
      ASSERT_EQ(Sign(WideCompareText(a, b)), expected) << WideToUtf8(a) << " | " << WideToUtf8(b);
    }
}

// The ranks of printable ASCII are a fixed table; it must say what the
// collator says for every pair of such characters, and a difference in
// one place must outweigh whatever follows it (the highest and lowest
// characters after it, and a longer name).
TEST(NameComparisonTest, EveryPairOfPrintableAsciiCharactersRanksAsTheCollatorDoes) {
  const char16_t tails[] = {u' ', u'_', u'-', u'0', u'9', u'a', u'Z', u'z', u'~'};
  for (char16_t x = 0x20; x < 0x7F; ++x)
    for (char16_t y = 0x20; y < 0x7F; ++y) {
      const WideString a(1, x), b(1, y);
      const int expected = Sign(WideLocaleCompare(a, b, 0x0409, true));
      ASSERT_EQ(Sign(WideCompareText(a, b)), expected) << WideToUtf8(a) << " | " << WideToUtf8(b);
      for (char16_t tx : tails)
        for (char16_t ty : tails) {
          const WideString ax = a + tx, by = b + ty, axx = ax + tx;
          ASSERT_EQ(Sign(WideCompareText(ax, by)), Sign(WideLocaleCompare(ax, by, 0x0409, true)))
              << WideToUtf8(ax) << " | " << WideToUtf8(by);
          ASSERT_EQ(Sign(WideCompareText(axx, by)), Sign(WideLocaleCompare(axx, by, 0x0409, true)))
              << WideToUtf8(axx) << " | " << WideToUtf8(by);
        }
    }
}

// Names of printable ASCII, compared or looked up through a large item's
// index, never open the collator; the first other name does.
TEST(NameComparisonTest, AsciiNamesNeverOpenTheCollator) {
  int opened = 0;
  SetLcidToLocaleMapping([&opened](std::uint32_t lcid) -> std::string {
    ++opened;
    return lcid == 0x0409 ? "en_US" : "";
  });
  auto doc = testing::MakeDocument();
  TTestNode* form = doc->FindOrCreateNodeOf<TTestTarget>(u"App")->FindOrCreateNodeOf<TTestNode>(u"Form");
  for (int i = 0; i < 600; ++i) form->FindOrCreateStringLink(u"Caption_" + Utf8ToWide(std::to_string(i * 7 % 600)));
  EXPECT_EQ(form->FindLink(u"CAPTION_599")->GetName(), u"Caption_599");
  EXPECT_EQ(form->GetLink(0)->GetName(), u"Caption_0");
  EXPECT_GT(WideCompareText(u"a-b", u"A_B"), 0);  // "_" sorts before "-"
  EXPECT_EQ(WideCompareText(u"Key", u"kEY"), 0);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(Sign(WideCompareText(u"\u00C4rger", u"arger")), 1);
  EXPECT_GT(opened, 0);
  SetLcidToLocaleMapping(nullptr);
}

// Names compare four characters at a time up to their first difference:
// a difference (in letters, case, punctuation or beyond ASCII) at any
// place of a long name, and a name cut short anywhere, must rank as the
// collator ranks them.
TEST(NameComparisonTest, LongNamesDifferingAnywhereCompareAsTheCollatorDoes) {
  const WideString base = u"Caption_Item12";
  const char16_t replacements[] = {u'a', u'A', u'_', u'-', u'0', u'~', u' ', u'\u00C4', u'\u00E4'};
  for (std::size_t length = 1; length <= base.size(); ++length) {
    const WideString name = base.substr(0, length);
    std::vector<WideString> others = {base.substr(0, length - 1), name + u"x", name + u"\u00E9"};
    for (std::size_t at = 0; at < length; ++at)
      for (char16_t c : replacements) {
        WideString other = name;
        other[at] = c;
        others.push_back(other);
      }
    for (const WideString& other : others) {
      const int expected = name == other ? 0 : Sign(WideLocaleCompare(name, other, 0x0409, true));
      ASSERT_EQ(Sign(WideCompareText(name, other)), expected) << WideToUtf8(name) << " | " << WideToUtf8(other);
      ASSERT_EQ(Sign(WideCompareText(other, name)), -expected) << WideToUtf8(other) << " | " << WideToUtf8(name);
    }
  }
  EXPECT_EQ(WideCompareText(u"\u00C4rger_long_name", u"\u00C4rger_long_name"), 0);
}

// Names are tested for printable ASCII eight characters at a time: the
// characters just outside that range (and far outside it) at any place of
// names of many lengths must still go to the collator, and those at its
// edges must not change the order.
TEST(NameComparisonTest, OneCharacterOutsidePrintableAsciiAnywhereGoesToTheCollator) {
  const char16_t odd[] = {0x1F, 0x7F, 0xA0, 0x8000, 0xFF21, u' ', u'~'};
  for (std::size_t length = 1; length <= 26; ++length) {
    WideString name;
    for (std::size_t i = 0; i < length; ++i) name.push_back(static_cast<char16_t>(u'a' + i % 26));
    for (std::size_t at = 0; at < length; ++at)
      for (const char16_t c : odd) {
        WideString other = name;
        other[at] = c;
        for (const WideString& peer : {name, WideString(name).append(u"b"), name.substr(0, at)}) {
          const int expected = other == peer ? 0 : Sign(WideLocaleCompare(other, peer, 0x0409, true));
          ASSERT_EQ(Sign(WideCompareText(other, peer)), expected) << WideToUtf8(other) << " | " << WideToUtf8(peer);
          ASSERT_EQ(Sign(WideCompareText(peer, other)), -expected) << WideToUtf8(peer) << " | " << WideToUtf8(other);
        }
      }
  }
}

// A scan that knows how many names may come reserves room for them; the
// count is a hint, so fewer or more names than reserved, links already
// there, and an index already made all keep every name found once, in
// name order, with and without letter case.
TEST_F(ItemsTest, ReservedRoomIsAHintNotALimit) {
  struct Case {
    const char* Label;
    int Before;   // links made before the reservation
    int Reserve;
    int After;    // links made after it
  } cases[] = {
      {"more room than names", 0, 5000, 600},
      {"links there already", 10, 5000, 300},
      {"fewer names than room", 0, 300, 3000},
      {"index made already", 400, 20000, 1500},
      {"too few to index", 0, 100, 50},
  };
  int made = 0;
  for (const Case& c : cases)
    for (bool withCase : {false, true}) {
      SCOPED_TRACE(std::string(c.Label) + (withCase ? ", with case" : ""));
      const WideString itemName = Utf8ToWide("Item" + std::to_string(made++));
      TItem* item = withCase ? static_cast<TItem*>(target->FindOrCreateNodeOf<TCaseNode>(itemName))
                             : static_cast<TItem*>(target->FindOrCreateNodeOf<TTestNode>(itemName));
      const int total = c.Before + c.After;
      std::vector<WideString> names;
      for (int i = 0; i < total; ++i) names.push_back(Utf8ToWide("Row" + std::to_string(i * 7919 % total)));
      std::vector<TStringLink*> links;
      for (int i = 0; i < total; ++i) {
        if (i == c.Before) item->ReserveLinks(c.Reserve);
        links.push_back(item->FindOrCreateStringLink(names[i]));
      }
      ASSERT_EQ(item->LinkCount(), total);
      for (int i = 0; i < total; ++i) {
        ASSERT_EQ(item->FindLink(names[i]), links[i]) << WideToUtf8(names[i]);
        WideString upper = names[i];
        for (char16_t& ch : upper)
          if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - 32);
        ASSERT_EQ(item->FindLink(upper), withCase ? nullptr : links[i]) << WideToUtf8(upper);
      }
      EXPECT_EQ(item->FindOrCreateStringLink(names.front()), links.front());
      EXPECT_EQ(item->LinkCount(), total);
      for (int i = 1; i < item->LinkCount(); ++i)
        ASSERT_LT(item->CompareNames(item->GetLink(i - 1)->NameView(), item->GetLink(i)->NameView()), 0) << i;
    }
}

WideString AsciiUpper(WideString name) {
  for (char16_t& c : name)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return name;
}

// A scan of names in order adds each past the last one, and an item of
// many links makes its index only when a search needs it. Whatever state
// the item is in (few or many links, room reserved or not, with or without
// letter case), the same name again in other letters, the last name again,
// names that fall between, names beyond ASCII, and names in order again
// after the order was restored, all find what a walk over the links finds,
// and the links stay in name order.
TEST_F(ItemsTest, NamesInOrderThenAgainAndBetweenFindWhatAWalkFinds) {
  struct Case {
    const char* Label;
    int Count;    // names made in order first
    int Reserve;  // room asked for first; 0: none
    bool WithCase;
  } cases[] = {
      {"few", 100, 0, false},          {"few, with case", 100, 0, true},
      {"many", 700, 0, false},         {"many, with case", 700, 0, true},
      {"many, reserved", 700, 5000, false}, {"many, reserved, with case", 700, 5000, true},
  };
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    const WideString itemName = Utf8ToWide("Ordered" + std::to_string(made++));
    TItem* item = c.WithCase ? static_cast<TItem*>(target->FindOrCreateNodeOf<TCaseNode>(itemName))
                             : static_cast<TItem*>(target->FindOrCreateNodeOf<TTestNode>(itemName));
    if (c.Reserve > 0) item->ReserveLinks(c.Reserve);
    auto name = [](const char* prefix, int i) {
      char text[24];
      std::snprintf(text, sizeof text, "%s%05d", prefix, i);
      return Utf8ToWide(text);
    };
    std::vector<WideString> names;
    std::vector<TStringLink*> links;
    auto make = [&](const WideString& n) {
      names.push_back(n);
      links.push_back(item->FindOrCreateStringLink(n));
    };
    for (int i = 0; i < c.Count; ++i) make(name("Key", 2 * i));
    // Again, as a rescan asks for them, in other letters and as written.
    for (std::size_t i = 0; i < names.size(); ++i) {
      ASSERT_EQ(item->FindLink(AsciiUpper(names[i])), c.WithCase ? nullptr : links[i]) << WideToUtf8(names[i]);
      ASSERT_EQ(item->FindOrCreateStringLink(names[i]), links[i]) << WideToUtf8(names[i]);
    }
    if (!c.WithCase) {
      EXPECT_EQ(item->FindOrCreateStringLink(AsciiUpper(names.back())), links.back());
    }
    ASSERT_EQ(item->LinkCount(), c.Count);
    // Between the ones there and before the first.
    for (int i = c.Count - 1; i > 0; i -= 7) make(name("Key", 2 * i - 1));
    make(u"Aaa");
    // Looking by position restores the order; then more come in order.
    ASSERT_NE(item->GetLink(0), nullptr);
    for (int i = 0; i < 50; ++i) make(name("Zz", i));
    for (int i = 0; i < 50; ++i) {
      TLink* expected = c.WithCase ? nullptr : links[links.size() - 50 + static_cast<std::size_t>(i)];
      ASSERT_EQ(item->FindLink(AsciiUpper(name("zz", i))), expected) << i;
    }
    // Beyond ASCII, which the collator orders.
    make(u"\u00C4rger");
    make(u"Key\u00DF");
    if (!c.WithCase) {
      EXPECT_EQ(item->FindOrCreateStringLink(u"\u00E4RGER"), links[links.size() - 2]);
    }
    ASSERT_EQ(item->LinkCount(), static_cast<int>(names.size()));

    auto walk = [&](const WideString& n) -> TLink* {
      for (int i = 0; i < item->LinkCount(); ++i)
        if (item->CompareNames(item->GetLink(i)->NameView(), n) == 0) return item->GetLink(i);
      return nullptr;
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
      ASSERT_EQ(item->FindLink(names[i]), links[i]) << WideToUtf8(names[i]);
      const WideString upper = AsciiUpper(names[i]);
      ASSERT_EQ(item->FindLink(upper), walk(upper)) << WideToUtf8(upper);
      if (!c.WithCase) {
        ASSERT_EQ(item->FindLink(upper), links[i]) << WideToUtf8(upper);
      }
    }
    for (int i = 1; i < item->LinkCount(); ++i)
      ASSERT_LT(item->CompareNames(item->GetLink(i - 1)->NameView(), item->GetLink(i)->NameView()), 0) << i;
    // A name there already in other letters cannot be added again.
    if (!c.WithCase) {
      auto twin = std::make_unique<TStringLink>();
      twin->SetName(AsciiUpper(names.back()));
      EXPECT_THROW(item->AddLink(std::move(twin)), Exception);
      EXPECT_EQ(item->LinkCount(), static_cast<int>(names.size()));
    }
  }
}

TEST_F(ItemsTest, LinksCreatedInAnyOrderAreFoundAndKeptInNameOrder) {
  std::vector<WideString> names;
  for (int i = 0; i < 300; ++i) names.push_back(u"Key" + Utf8ToWide(std::to_string(i * 7919 % 1000)));
  names.push_back(u"key-a");
  names.push_back(u"KEY_b");
  std::vector<TStringLink*> links;
  for (const WideString& name : names) links.push_back(node->FindOrCreateStringLink(name));
  ASSERT_EQ(node->LinkCount(), static_cast<int>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(node->FindLink(names[i]), links[i]);
    // The same name in other letters is the same link.
    WideString upper = names[i];
    for (char16_t& c : upper)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    EXPECT_EQ(node->FindOrCreateStringLink(upper), links[i]);
  }
  EXPECT_EQ(node->LinkCount(), static_cast<int>(names.size()));
  for (int i = 1; i < node->LinkCount(); ++i)
    EXPECT_LT(WideLocaleCompare(node->GetLink(i - 1)->GetName(), node->GetLink(i)->GetName(), 0x0409, true), 0)
        << i;
}

// An item of many links keeps an index of their names; whatever answers,
// a search finds what a walk with the collator finds, also while the item
// holds names beyond printable ASCII, and after renames and removals.
TEST_F(ItemsTest, ManyLinksAreFoundAsTheCollatorFindsThem) {
  for (int i = 0; i < 400; ++i) node->FindOrCreateStringLink(u"Msg_" + Utf8ToWide(std::to_string(i)));
  const std::vector<WideString> probes = {u"MSG_7",       u"msg_399",   u"Msg_400", u"msg-7",
                                          u"\u00C4rger", u"\u00E4RGER", u"Arger",  u"\u00DF", u"ss", u"Msg_12"};
  auto walk = [&](const WideString& name) -> TLink* {
    for (int i = 0; i < node->LinkCount(); ++i)
      if (WideCompareText(node->GetLink(i)->GetName(), name) == 0) return node->GetLink(i);
    return nullptr;
  };
  auto check = [&](const char* stage) {
    for (const WideString& probe : probes) EXPECT_EQ(node->FindLink(probe), walk(probe)) << stage << " " << WideToUtf8(probe);
    for (int i = 1; i < node->LinkCount(); ++i)
      ASSERT_LT(WideCompareText(node->GetLink(i - 1)->GetName(), node->GetLink(i)->GetName()), 0) << stage << " " << i;
  };
  check("ASCII names");
  TLink* umlaut = node->FindOrCreateStringLink(u"\u00C4rger");
  node->FindOrCreateStringLink(u"\u00DF");
  EXPECT_EQ(node->FindOrCreateStringLink(u"\u00E4RGER"), umlaut);
  check("with other names");
  node->FindLink(u"msg_7")->SetName(u"MSG_7");
  EXPECT_EQ(node->FindLink(u"msg_7")->GetName(), u"MSG_7");
  std::unique_ptr<TLink> removed = node->RemoveLink(umlaut);
  ASSERT_EQ(removed.get(), umlaut);
  node->RemoveLink(node->FindLink(u"\u00DF"));
  node->RemoveLink(node->FindLink(u"msg_12"));
  EXPECT_EQ(node->FindLink(u"Msg_12"), nullptr);
  check("after removals");
  EXPECT_EQ(node->LinkCount(), 399);
}

// The index of a large item is an open table whose removals move later
// entries back into the gap: after removing a shuffled half (with and
// without letter case), every name left is found, no removed one is, a
// name added again is found, and the links stay in name order, also when
// one arrives out of order after many in order.
TEST_F(ItemsTest, RemovalsFromALargeItemKeepEveryOtherNameFound) {
  auto* strict = target->FindOrCreateNodeOf<TCaseNode>(u"Strict");
  for (TItem* item : {static_cast<TItem*>(node), static_cast<TItem*>(strict)}) {
    SCOPED_TRACE(WideToUtf8(item->GetName()));
    std::vector<WideString> names;
    for (int i = 0; i < 3000; ++i) {
      char text[16];
      std::snprintf(text, sizeof text, "Key%05d", i * 2);
      names.push_back(Utf8ToWide(text));
      item->FindOrCreateStringLink(names.back());
    }
    // Odd numbers fall between the ones in order.
    item->FindOrCreateStringLink(u"Key00001");
    names.push_back(u"Key00001");
    for (int i = 1; i < item->LinkCount(); ++i)
      ASSERT_LT(item->CompareNames(item->GetLink(i - 1)->GetName(), item->GetLink(i)->GetName()), 0) << i;
    ASSERT_EQ(item->GetLink(1)->GetName(), u"Key00001");

    std::mt19937 random(35);
    std::vector<WideString> shuffled = names;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    const std::vector<WideString> removed(shuffled.begin(), shuffled.begin() + 1500);
    for (const WideString& name : removed) {
      TLink* link = item->FindLink(name);
      ASSERT_NE(link, nullptr) << WideToUtf8(name);
      ASSERT_EQ(item->RemoveLink(link).get(), link);
    }
    for (auto it = shuffled.begin() + 1500; it != shuffled.end(); ++it) {
      TLink* link = item->FindLink(*it);
      ASSERT_NE(link, nullptr) << WideToUtf8(*it);
      EXPECT_EQ(link->GetName(), *it);
    }
    for (const WideString& name : removed) EXPECT_EQ(item->FindLink(name), nullptr) << WideToUtf8(name);
    TLink* again = item->FindOrCreateStringLink(removed.front());
    EXPECT_EQ(item->FindLink(removed.front()), again);
    EXPECT_EQ(item->LinkCount(), static_cast<int>(names.size()) - 1500 + 1);
  }
}

TEST_F(ItemsTest, NamesAreUniqueUnlessTheItemComparesWithCase) {
  node->FindOrCreateStringLink(u"Caption");
  try {
    node->FindOrCreateStringLink(u"caption")->SetName(u"CAPTION");
  } catch (...) {
  }
  EXPECT_EQ(node->LinkCount(), 1);  // "caption" found the existing link
  auto* strict = target->FindOrCreateNodeOf<TCaseNode>(u"Strict");
  strict->FindOrCreateStringLink(u"caption");
  strict->FindOrCreateStringLink(u"Caption");
  ASSERT_EQ(strict->LinkCount(), 2);
  EXPECT_EQ(strict->GetLink(0)->GetName(), u"Caption");
  EXPECT_EQ(strict->GetLink(1)->GetName(), u"caption");

  AddProperty(*node, u"Left", u"0");
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { AddProperty(*node, u"LEFT", u"0"); }, "no exception")) {
    EXPECT_STREQ(e->what(), "Property \"LEFT\" allready exists");
  }
  EXPECT_EQ(node->PropertyCount(), 1);
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { node->SetName(u""); }, "no exception")) {
    EXPECT_STREQ(e->what(), "TTestNode.Name can not be null");
  }
  TTestProperty nameless;
  EXPECT_THROW(nameless.SetOwner(node), Exception);
}

// An item without properties and a node without children hold no list;
// until the first comes, both read as empty lists do, errors included.
TEST_F(ItemsTest, PropertiesAndChildrenReadAsEmptyListsUntilTheFirstComes) {
  EXPECT_EQ(node->PropertyCount(), 0);
  EXPECT_EQ(node->FindProperty(u"Caption"), nullptr);
  EXPECT_THROW(node->GetProperty(0), EListError);
  TTestProperty stranger;
  EXPECT_EQ(node->RemoveProperty(&stranger), nullptr);
  EXPECT_EQ(node->GetNodeCount(), 0);
  EXPECT_EQ(node->FirstChild(), nullptr);
  EXPECT_EQ(node->LastChild(), nullptr);
  EXPECT_EQ(node->FindNode(u"Child"), nullptr);
  EXPECT_THROW(node->GetChild(0), EListError);
  EXPECT_EQ(node->RemoveChild(target), nullptr);

  TTestProperty* b = AddProperty(*node, u"B", u"");
  TTestProperty* a = AddProperty(*node, u"A", u"");
  ASSERT_EQ(node->PropertyCount(), 2);
  EXPECT_EQ(node->GetProperty(0), a);  // sorted by name
  EXPECT_EQ(node->FindProperty(u"B"), b);
  EXPECT_THROW(AddProperty(*node, u"A", u""), Exception);
  std::unique_ptr<TProperty> taken = node->RemoveProperty(a);
  EXPECT_EQ(taken.get(), a);
  EXPECT_EQ(a->GetOwner(), nullptr);
  EXPECT_EQ(node->PropertyCount(), 1);

  TNode* second = node->FindOrCreateNodeOf<TTestNode>(u"Second");
  TNode* first = node->FindOrCreateNodeOf<TTestNode>(u"First");
  ASSERT_EQ(node->GetNodeCount(), 2);
  EXPECT_EQ(node->FirstChild(), first);
  EXPECT_EQ(node->LastChild(), second);
  EXPECT_EQ(first->NextSibling(), second);
  std::unique_ptr<TNode> out = node->RemoveChild(first);
  EXPECT_EQ(out.get(), first);
  EXPECT_EQ(first->GetParent(), nullptr);
  EXPECT_EQ(node->GetNodeCount(), 1);
  EXPECT_EQ(second->GetNodeCount(), 0);
  out.reset();
  // Freed from outside, a child leaves its parent's list.
  delete second;
  EXPECT_EQ(node->GetNodeCount(), 0);
}

TEST_F(ItemsTest, PropertiesAreWrittenOnlyWhenOwnChangedAndNotDefault) {
  TTestProperty* left = AddProperty(*node, u"Left", u"0");
  TTestProperty* hint = AddProperty(*node, u"Hint", u"");
  TTestProperty* color = AddProperty(*node, u"Color", u"clBtnFace");
  EXPECT_EQ(left->GetFullName(), u"App.Form.Left");
  left->SetValue(u"12");
  hint->SetValue(u"tip");
  hint->Reset();  // set, then back to its default
  TTestProperty source;
  source.SetName(u"Color");
  source.Value = u"clRed";
  color->CopyFrom(source);
  EXPECT_TRUE(color->IsCopied());
  std::string xml = testing::WriteXml(*node, u"");
  EXPECT_NE(xml.find("<node name=\"Form\" class=\"TTestNode\" left=\"12\">"), std::string::npos) << xml;

  // Read back into the same kind of item.
  auto other = std::make_unique<TTestNode>();
  other->SetName(u"Form");
  auto* otherLeft = new TTestProperty;
  otherLeft->SetName(u"Left");
  otherLeft->Default = otherLeft->Value = u"0";
  otherLeft->SetOwner(other.get(), std::unique_ptr<TProperty>(otherLeft));
  TGsXmlFile file;
  file.LoadFromString(xml);
  other->LoadFromTag(file.Root);
  EXPECT_EQ(otherLeft->Value, u"12");
  EXPECT_EQ(other->GetStatus(), rsInUse);  // no status attribute
}

TEST_F(ItemsTest, ScanRevertsCopiesAndResetsValuesNotSetAgain) {
  TTestProperty* left = AddProperty(*node, u"Left", u"0");
  TTestProperty* top = AddProperty(*node, u"Top", u"0");
  TTestProperty* color = AddProperty(*node, u"Color", u"clBtnFace");
  left->SetValue(u"5");
  top->SetValue(u"7");
  TTestProperty source;
  source.SetName(u"Color");
  source.Value = u"clRed";
  color->CopyFrom(source);
  node->BeginScan();
  EXPECT_EQ(color->Value, u"clBtnFace");  // copies are reverted first
  EXPECT_FALSE(color->IsCopied());
  left->SetValue(u"6");
  node->EndScan();
  EXPECT_EQ(left->Value, u"6");
  EXPECT_EQ(top->Value, u"0");  // not set again: back to its default
  EXPECT_EQ(node->GetStatus(), rsUnused);
}

TEST_F(ItemsTest, ElementWalksRecurseAndRemoveUnusedReloadsOnce) {
  auto element = std::make_unique<TTestElement>();
  element->SetName(u"Root");
  element->SetNode(node);
  element->SetStatus(rsInUse);
  for (int i = 0; i < 5; ++i) {
    auto child = std::make_unique<TTestElement>();
    child->SetName(u"c" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
    child->SetNode(node);
    element->Children.push_back(std::move(child));
  }
  element->BeginScan();
  element->MarkUsed();
  for (int i : {0, 2, 4}) element->Children[static_cast<std::size_t>(i)]->MarkUsed();
  element->EndScan();
  EXPECT_EQ(element->Children[1]->GetStatus(), rsUnused);
  element->LoadedCalls = 0;
  element->RemoveUnused();
  EXPECT_EQ(element->Children.size(), 3u);
  EXPECT_EQ(element->LoadedCalls, 1);
  EXPECT_EQ(element->GetNode(), node);
  EXPECT_EQ(element->GetTarget(), target);
}

TEST_F(ItemsTest, ElementTypeNameFromSourceOrType) {
  TTestElement element;
  element.SetNode(node);
  TGsXmlFile file;
  file.LoadFromString("<e name=\"x\" source=\"TButton\" type=\"TLabel\"/>");
  element.LoadFromTag(file.Root);
  EXPECT_EQ(element.GetTypeName(), "TButton");
  TGsXmlFile file2;
  file2.LoadFromString("<e name=\"x\" type=\"TLabel\"/>");
  element.LoadFromTag(file2.Root);
  EXPECT_EQ(element.GetTypeName(), "TLabel");
  std::string xml = testing::WriteXml(element, u"e");
  EXPECT_NE(xml.find("<e name=\"x\" class=\"TTestElement\" type=\"TLabel\">"), std::string::npos) << xml;
}

// A scan of many keys in no order: the links are put in name order once
// (names whose first characters decide, and names alike far beyond them),
// each keeps its row and native; freeing the node frees every link, row,
// field and text, and a link elsewhere that shares one of the rows is left
// without it.
TEST_F(ItemsTest, ManyLinksInNoOrderAreOrderedOnceAndFreedWithTheirRows) {
  auto* other = target->FindOrCreateNodeOf<TTestNode>(u"Other");
  TStringLink* sharer = other->FindOrCreateStringLink(u"Sharer");
  const std::size_t before = RowStorageStats().BlocksInUse;
  auto* big = target->FindOrCreateNodeOf<TTestNode>(u"Big");
  std::vector<WideString> names;
  for (int i = 0; i < 3000; ++i) names.push_back(u"Msg_" + Utf8ToWide(std::to_string(i)));
  for (int i = 0; i < 40; ++i) names.push_back(u"Dialog.Buttons.Caption" + Utf8ToWide(std::to_string(i)));
  for (const char16_t* name : {u"msg-a", u"MSG_10x", u"Msg", u"M", u"dialog.buttons.caption"}) names.push_back(name);
  std::shuffle(names.begin(), names.end(), std::mt19937(62));
  doc->SetState(dsScan);
  for (const WideString& name : names) big->AddStringLink(name, u"Text of " + name);
  doc->SetState(dsIdle);
  ASSERT_EQ(big->LinkCount(), static_cast<int>(names.size()));
  ASSERT_EQ(big->GetRowCount(), static_cast<int>(names.size()));
  for (int i = 1; i < big->LinkCount(); ++i)
    ASSERT_LT(WideLocaleCompare(big->GetLink(i - 1)->GetName(), big->GetLink(i)->GetName(), 0x0409, true), 0) << i;
  for (const WideString& name : names) {
    auto* link = big->FindLinkOf<TStringLink>(name);
    ASSERT_NE(link, nullptr) << WideToUtf8(name);
    ASSERT_NE(link->GetRow(), nullptr);
    EXPECT_EQ(link->GetNative(), u"Text of " + name);
  }
  sharer->ShareRowOf(*big->FindLink(u"Msg_1234"));
  ASSERT_TRUE(sharer->IsShared());
  EXPECT_GT(RowStorageStats().BlocksInUse, before + 4 * names.size());
  target->RemoveChild(big).reset();
  EXPECT_FALSE(sharer->IsShared());
  EXPECT_EQ(sharer->GetRow(), nullptr);
  EXPECT_EQ(RowStorageStats().BlocksInUse, before);
}

TEST_F(ItemsTest, ClearFreesOnlyDynamicLinks) {
  node->FindOrCreateStringLink(u"scanned");
  auto fixed = std::make_unique<TStringLink>();
  fixed->SetName(u"fixed");
  node->AddLink(std::move(fixed));
  node->Clear();
  EXPECT_EQ(node->LinkCount(), 1);
  EXPECT_NE(node->FindLink(u"fixed"), nullptr);
  EXPECT_EQ(node->GetStatus(), rsNew);
}

}  // namespace
}  // namespace gs
