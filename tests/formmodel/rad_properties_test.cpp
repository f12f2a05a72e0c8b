/*
 * Exercises typed node properties against XML attributes, type descriptions and the document's
 * modified flag. The fixture builds a document holding the node App.Form, and the tests use
 * properties of that node or of a component placed on it. Values leave through WriteAttribute and
 * return through ReadAttribute from a small parsed file, so the text form and the defaults are
 * checked together. Set and enumeration properties need their type information, and sets also a
 * size, before their value can be rendered as text.
 */
#include "formmodel/components/rad_properties.h"

#include <gtest/gtest.h>

#include "formmodel/components/components.h"
#include "project/document_double.h"

namespace gs {
namespace {

// A name's position is its ordinal: akLeft 0, akTop 1, akRight 2, akBottom 3. The set type below
// points at this object, so it has to stay alive as long as that one.
const TGsTypeInfo kAnchorKind{u"TAnchorKind", TGsTypeInfo::kEnumeration, {u"akLeft", u"akTop", u"akRight", u"akBottom"}};
const TRadSetTypeInfo kAnchors{u"TAnchors", TRadSetTypeInfo::kSet, &kAnchorKind};
const TRadSetTypeInfo kNotASet{u"TAnchorKind", TRadSetTypeInfo::kOther, nullptr};
const TGsTypeInfo kNotAnEnum{u"TCaption", TGsTypeInfo::kOther, {}};

class RadPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = testing::MakeDocument();
    auto* target = doc->FindOrCreateNodeOf<testing::TTestTarget>(u"App");
    node = target->FindOrCreateNodeOf<testing::TTestNode>(u"Form");
    node->SetStatus(rsInUse);
  }
  std::unique_ptr<testing::TTestDocument> doc;
  testing::TTestNode* node = nullptr;
  std::unique_ptr<TGsXmlFile> file;
};

TEST_F(RadPropertiesTest, AttributesAreLeftOutAtTheDefaultAndAbsentOnesReadAsDefault) {
  auto* enabled = AddStoredProperty<TBooleanProperty>(*node, u"Enabled");
  enabled->SetDefault(true);
  auto* align = AddStoredProperty<TEnumProperty>(*node, u"Align");
  align->SetTypeInfo(&kAnchorKind);
  align->SetDefault(1);
  TGsXmlAttributes written;
  enabled->WriteAttribute(written);
  align->WriteAttribute(written);
  EXPECT_EQ(written.Count(), 0);
  enabled->SetValue(false);
  align->SetValue(3);
  enabled->WriteAttribute(written);
  align->WriteAttribute(written);
  ASSERT_EQ(written.Count(), 2);
  EXPECT_EQ(written.ReadString(u"enabled"), u"0");
  EXPECT_EQ(written.ReadString(u"align"), u"akBottom");

  file = std::make_unique<TGsXmlFile>();
  file->LoadFromString("<c align=\"akNowhere\"/>");
  node->BeginScan();
  // Both properties hold other values here, false and 3, so the defaults expected below can only
  // come from the read.
  enabled->ReadAttribute(file->Root->Attributes);
  align->ReadAttribute(file->Root->Attributes);
  EXPECT_TRUE(enabled->GetValue());  // absent: the default
  // A missing attribute still counts as a visit during the scan.
  EXPECT_FALSE(enabled->IsUnvisited());
  EXPECT_EQ(align->GetValue(), 1);  // unknown name: the default
  node->EndScan();
}

TEST_F(RadPropertiesTest, SetsWriteNamesInOrdinalOrderAndReadKnownMembers) {
  auto* anchors = AddStoredProperty<TSetProperty>(*node, u"Anchors");
  anchors->SetSize(1);
  anchors->SetTypeInfo(&kAnchors);
  // A set's default is passed as the address of its raw bytes; one byte matches SetSize(1).
  const std::uint8_t none = 0;
  anchors->SetDefault(&none);
  anchors->SetFromNames({u"akTop", u"akLeft", u"akFloating"});
  EXPECT_EQ(anchors->GetValueText(), u"[akLeft,akTop]");
  TGsXmlAttributes written;
  anchors->WriteAttribute(written);
  EXPECT_EQ(written.ReadString(u"anchors"), u"[akLeft,akTop]");

  file = std::make_unique<TGsXmlFile>();
  // Blanks and commas both separate names, and akWhere is skipped without losing akLeft after it.
  file->LoadFromString("<c anchors=\"[ akBottom, akWhere akLeft]\"/>");
  anchors->ReadAttribute(file->Root->Attributes);
  EXPECT_EQ(anchors->GetValueText(), u"[akLeft,akBottom]");
  // With no known name the read still replaces the old value, leaving an empty set.
  file->LoadFromString("<c anchors=\"[akNowhere]\"/>");
  anchors->ReadAttribute(file->Root->Attributes);
  EXPECT_EQ(anchors->GetValueText(), u"[]");
}

TEST_F(RadPropertiesTest, MisconfiguredPropertiesRaiseTheirMessages) {
  auto* anchors = AddStoredProperty<TSetProperty>(*node, u"Anchors");
  auto message = [](auto&& f) {
    try {
      f();
    } catch (const Exception& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  // Size and type information are both missing here; the size is reported first.
  EXPECT_EQ(message([&] { anchors->GetValueText(); }), "Size property of App.Form.Anchors is unassigned");
  anchors->SetSize(1);
  EXPECT_EQ(message([&] { anchors->GetValueText(); }), "TypeInfo property of App.Form.Anchors is unassigned");
  EXPECT_EQ(message([&] { anchors->SetTypeInfo(&kNotASet); }), "Type TAnchorKind is not an set type");
  auto* align = AddStoredProperty<TEnumProperty>(*node, u"Align");
  EXPECT_EQ(message([&] { align->SetTypeInfo(&kNotAnEnum); }), "Type TCaption is not an enumeration type");
  // The rejected SetTypeInfo call left nothing behind, so the type still counts as unassigned.
  EXPECT_EQ(message([&] { align->GetValueText(); }), "TypeInfo property of App.Form.Align is unassigned");
  auto* tag = AddStoredProperty<TIntegerProperty>(*node, u"Tag");
  EXPECT_THROW(tag->SetValueText(u"seven"), EConvertError);
}

TEST_F(RadPropertiesTest, OnlyARealChangeNotifiesAndModifies) {
  TRadField owner;
  owner.SetNode(node);
  owner.SetName(u"Field1");
  auto* tag = owner.TagProperty();
  int changes = 0;
  tag->OnChange = [&](TProperty&) { ++changes; };
  doc->SetModified(false);
  tag->SetValue(0);
  EXPECT_TRUE(tag->IsUnchanged());
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(changes, 0);
  tag->SetValue(5);
  EXPECT_FALSE(tag->IsUnchanged());
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(changes, 1);

  auto* hint = AddStoredProperty<TStringProperty>(owner, u"Hint");
  // Without change tracking OnChange still fires, taking the count from 1 to 2, but the document
  // stays unmodified.
  hint->SetTracksChanges(false);
  hint->OnChange = [&](TProperty&) { ++changes; };
  doc->SetModified(false);
  hint->SetValue(u"tip");
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(doc->IsModified());
}

}  // namespace
}  // namespace gs
