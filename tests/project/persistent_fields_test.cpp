// Every class that declares persistent fields, with each field set to a value
// other than its default, comes back equal from a write and a read, and from a
// copy: a field missing from the writing, the reading or the comparison fails
// here.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/xml_object.h"
#include "project/options.h"
#include "project/options_palm.h"
#include "project/options_symbian.h"
#include "project/renamed_classes.h"
#include "project/source_target.h"
#include "project/typed_links.h"

namespace gs {
namespace {

template <class Writable>
std::string Written(const Writable& object) {
  TGsXmlFile xml;
  std::ostringstream out;
  xml.SetWriteBom(false);
  xml.WriteEncoding = false;
  xml.BeginWriteStream(out);
  object.WriteToXml(xml);
  xml.EndWrite();
  return out.str();
}

// Writes the object, reads the text into a fresh object of its class, and
// compares; then compares a copy.
template <class Writable>
void ExpectFieldsSurvive(const Writable& filled) {
  SCOPED_TRACE(filled.ClassName());
  std::unique_ptr<TGsObject> fresh = filled.CreateSameClass();
  ASSERT_NE(filled.GetFieldTable(), nullptr);
  EXPECT_FALSE(filled.IsEqual(*fresh)) << "a field set away from its default is not compared";

  const std::string text = Written(filled);
  TGsXmlFile xml;
  ASSERT_TRUE(xml.LoadFromString(text)) << text;
  auto& read = dynamic_cast<Writable&>(*fresh);
  read.LoadFromTag(xml.Root);
  EXPECT_TRUE(read.IsEqual(filled)) << "written as: " << text;
  EXPECT_EQ(Written(read), text);

  std::unique_ptr<TGsObject> copy = filled.Clone();
  EXPECT_TRUE(copy->IsEqual(filled));
  std::unique_ptr<TGsObject> assigned = filled.CreateSameClass();
  assigned->Assign(filled);
  EXPECT_TRUE(assigned->IsEqual(filled));
}

template <class Writable>
void Check(std::unique_ptr<TGsObject> object) {
  auto& writable = dynamic_cast<Writable&>(*object);
  GsSetFieldsNonDefault(writable.GetFieldTable(), writable);
  ExpectFieldsSurvive(writable);
}

TEST(PersistentFields, EveryRegisteredClassWithDeclaredFieldsRoundTrips) {
  RegisterTypedLinks();
  RegisterSourceTarget();
  int checked = 0;
  for (const std::string& name : TGsObject::ClassRegistry().Names()) {
    SCOPED_TRACE(name);
    std::unique_ptr<TGsObject> object = TGsObject::CreateGsObject(name);
    if (!object->GetFieldTable()) {
      // Hand-written copying and comparing: a fresh object's copy is equal.
      EXPECT_TRUE(object->Clone()->IsEqual(*object));
      continue;
    }
    ASSERT_NE(dynamic_cast<TGsXmlObject*>(object.get()), nullptr) << name << " declares fields but is not persistent";
    Check<TGsXmlObject>(std::move(object));
    ++checked;
  }
  RecordProperty("classes", checked);
}

// The persistent classes that are not created by name: the option sections
// and the parts of a project file made by their owners.
TEST(PersistentFields, EveryOtherClassWithDeclaredFieldsRoundTrips) {
  const std::vector<std::function<std::unique_ptr<TGsObject>()>> options = {
      [] { return std::make_unique<TSettingsOptions>(); },  [] { return std::make_unique<TProjectsOptions>(); },
      [] { return std::make_unique<TLanguagesOptions>(); }, [] { return std::make_unique<TPalmItem>(); },
      [] { return std::make_unique<TPalmEmulator>(); },     [] { return std::make_unique<TPalmSimulator>(); },
      [] { return std::make_unique<TSymbianSdks>(); },
  };
  for (const auto& make : options) Check<TOptionsObject>(make());
  Check<TGsXmlObject>(std::make_unique<TDocumentSummary>());
}

// Classes whose tables only copy and compare (they are not written).
TEST(PersistentFields, CopiedOnlyClassesCopyEveryDeclaredField) {
  std::vector<std::unique_ptr<TGsObject>> objects;
  objects.push_back(std::make_unique<TClassItem>());
  objects.push_back(std::make_unique<TEncodingItem>());
  for (auto& object : objects) {
    SCOPED_TRACE(object->ClassName());
    GsSetFieldsNonDefault(object->GetFieldTable(), *object);
    EXPECT_FALSE(object->IsEqual(*object->CreateSameClass()));
    EXPECT_TRUE(object->Clone()->IsEqual(*object));
  }
}

// The defaults of a table are the defaults of the class.
TEST(PersistentFields, DeclaredDefaultsAreTheClassDefaults) {
  TSettingsOptions settings;
  GsSetFieldsNonDefault(settings.GetFieldTable(), settings);
  GsSetFieldDefaults(settings.GetFieldTable(), settings);
  EXPECT_TRUE(settings.IsEqual(TSettingsOptions()));
  TPalmEmulator emulator;
  GsSetFieldsNonDefault(emulator.GetFieldTable(), emulator);
  emulator.SetDefaults();
  EXPECT_TRUE(emulator.IsEqual(TPalmEmulator()));
}

// Assigning between classes that share no table is refused, and comparing
// them is false.
TEST(PersistentFields, ClassesWithoutASharedTableDoNotMix) {
  TPalmItem item;
  TDocumentSummary summary;
  EXPECT_THROW(item.Assign(summary), EInvalidCast);
  EXPECT_FALSE(item.IsEqual(summary));
  EXPECT_FALSE(summary.IsEqual(item));
}

}  // namespace
}  // namespace gs
