// The check that a class's declared persistent fields survive: with every
// field set to a value other than its default, the object comes back equal
// from a write and a read, and from a copy. A field missing from the writing,
// the reading or the comparison fails here.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/objects.h"
#include "foundation/xml_object.h"
#include "project/model/items.h"
#include "project/model/links.h"
#include "project/options/options_platform.h"

namespace gs::testing_tools {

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

// What a class's reading derives from other data (a folder named after its
// resource type when it has no name) is given by `prepare` before the write.
using TPrepareObject = std::function<void(TGsObject&)>;

template <class Writable>
void CheckDeclaredFields(std::unique_ptr<TGsObject> object, const TPrepareObject& prepare = {}) {
  auto& writable = dynamic_cast<Writable&>(*object);
  GsSetFieldsNonDefault(writable.GetFieldTable(), writable);
  if (prepare) prepare(writable);
  ExpectFieldsSurvive(writable);
}

// A link is written only inside its item, as the row it carries: with every
// declared field away from its default it differs from a fresh link, and a
// copy equals it. Its written form is checked inside a node by the link tests.
inline void ExpectLinkFieldsCopy(TLink& link) {
  SCOPED_TRACE(link.ClassName());
  GsSetFieldsNonDefault(link.GetFieldTable(), link);
  EXPECT_FALSE(link.IsEqual(*link.CreateSameClass())) << "a field set away from its default is not compared";
  EXPECT_TRUE(link.Clone()->IsEqual(link));
  std::unique_ptr<TGsObject> assigned = link.CreateSameClass();
  assigned->Assign(link);
  EXPECT_TRUE(assigned->IsEqual(link));
}

// The registered classes that write attributes of their own beside their
// declared fields, each because its format really differs from a field per
// attribute. A class that is not listed and writes an attribute its field
// table does not declare fails ExpectEveryRegisteredClassRoundTrips.
struct THandWrittenClass {
  const char* Name;
  const char* Why;
};
inline const std::vector<THandWrittenClass>& HandWrittenClasses() {
  static const std::vector<THandWrittenClass> classes = {
  };
  return classes;
}

// The attributes an object writes that its field table does not declare:
// its whole writing against the table's own. An item's stored properties
// (components' settings) are declared once each, as property objects the
// item writes by their attribute names.
inline std::vector<WideString> UndeclaredAttributes(const TGsXmlObject& object) {
  TGsXmlAttributes all, declared;
  object.WriteAttributes(all);
  GsWriteFields(object, declared);
  if (const auto* item = dynamic_cast<const TItem*>(&object))
    for (int i = 0; i < item->PropertyCount(); ++i) declared.WriteString(item->GetProperty(i)->GetAttributeName(), u"", u"", false);
  std::vector<WideString> names;
  for (int i = 0; i < all.Count(); ++i)
    if (!declared.Find(all.GetItem(i)->Name)) names.push_back(all.GetItem(i)->Name);
  return names;
}

inline void ExpectNoHandWrittenAttributes(const std::string& name, const TGsXmlObject& object) {
  const auto& allowed = HandWrittenClasses();
  if (std::any_of(allowed.begin(), allowed.end(), [&](const THandWrittenClass& c) { return name == c.Name; })) return;
  for (const WideString& attribute : UndeclaredAttributes(object))
    ADD_FAILURE() << name << " writes the attribute \"" << std::string(attribute.begin(), attribute.end())
                  << "\" by hand: declare it in the class's field table";
}

// Every class in the object registry: those with declared fields round-trip
// (project-file objects and option sections alike; links are copied), the
// others (hand-written copying and comparing) give an equal copy of a fresh
// object. No class writes an attribute by hand unless it is listed in
// HandWrittenClasses. Returns the number of classes with declared fields.
inline int ExpectEveryRegisteredClassRoundTrips(const TPrepareObject& prepare = {}) {
  int checked = 0;
  for (const std::string& name : TGsObject::ClassRegistry().Names()) {
    SCOPED_TRACE(name);
    std::unique_ptr<TGsObject> object = TGsObject::CreateGsObject(name);
    if (object->GetFieldTable()) GsSetFieldsNonDefault(object->GetFieldTable(), *object);
    if (prepare) prepare(*object);
    // A link is written only inside its item (the link tests check its row).
    auto* xml = dynamic_cast<TGsXmlObject*>(object.get());
    if (xml && !dynamic_cast<TLink*>(object.get())) ExpectNoHandWrittenAttributes(name, *xml);
    object = TGsObject::CreateGsObject(name);
    if (!object->GetFieldTable()) {
      EXPECT_TRUE(object->Clone()->IsEqual(*object));
      continue;
    }
    if (auto* link = dynamic_cast<TLink*>(object.get())) {
      ExpectLinkFieldsCopy(*link);
    } else if (dynamic_cast<TGsXmlObject*>(object.get())) {
      CheckDeclaredFields<TGsXmlObject>(std::move(object), prepare);
    } else if (dynamic_cast<TOptionsObject*>(object.get())) {
      CheckDeclaredFields<TOptionsObject>(std::move(object), prepare);
    } else {
      ADD_FAILURE() << name << " declares fields but is not persistent";
      continue;
    }
    ++checked;
  }
  ::testing::Test::RecordProperty("classes", checked);
  return checked;
}

}  // namespace gs::testing_tools
