#include "project/items.h"

#include <gtest/gtest.h>

#include "document_double.h"
#include "project/project_strings.h"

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
  try {
    AddProperty(*node, u"LEFT", u"0");
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Property \"LEFT\" allready exists");
  }
  EXPECT_EQ(node->PropertyCount(), 1);
  try {
    node->SetName(u"");
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TTestNode.Name can not be null");
  }
  TTestProperty nameless;
  EXPECT_THROW(nameless.SetOwner(node), Exception);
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
