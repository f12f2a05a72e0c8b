#include "project/targets/rad_target.h"

#include <gtest/gtest.h>

#include "document_test_support.h"

namespace gs::testing {
namespace {

// A form target of the Windows platform with the global mappings given by
// the test.
class TFormTestTarget : public TRadTarget {
  GS_OBJECT(TFormTestTarget)
 public:
  TFormTestTarget() { CreateComponents(); }
  static inline const TRadMappings* Global = nullptr;
  int HasComponents() const override { return 4; }
  AnsiString GetXliffDataType() const override { return "form"; }
  WideString GetKindName() const override { return u"Form test"; }
  int GetFileTypeCount() const override { return 0; }
  const TRadMappings* GetGlobalMappings() const override { return Global; }
};

void RegisterFormClasses() {
  auto& registry = TGsObject::ClassRegistry();
  for (const char* name : {"TRadButton", "TRadRadioButton", "TRadHiddenComponent", "TRadDefaultControl", "TRadMenuItem"})
    if (!registry.IsRegistered(name)) registry.Register(name, [] { return std::make_unique<TGsObject>(); });
  if (!TTargetFactory::Instance()->FindClass("TFormTestTarget")) RegisterTarget<TFormTestTarget>();
}

std::string Xml(const TGsXmlObject& object) {
  std::ostringstream out;
  TGsXmlFile file;
  file.BeginWriteStream(out);
  object.WriteToXml(file);
  file.EndWrite();
  return out.str();
}

class RadTargetTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterFormClasses();
    global.Components.AddItem([] {
      auto c = std::make_unique<TMapComponent>();
      c->Name = "TButton";
      c->ComponentClass = "TRadButton";
      c->Properties.AddNew("Hint", pmExcluded);
      return c;
    }());
    global.Keywords.AddNew("RadioButton", "TRadRadioButton");
    global.Keywords.AddNew("Button", "TRadButton");
    TFormTestTarget::Global = &global;
  }
  void TearDown() override {
    TFormTestTarget::Global = nullptr;
    DocumentTest::TearDown();
  }
  TRadMappings global;
};

TEST_F(RadTargetTest, ComponentClassesComeFromTheListTheGlobalMappingsOrTheKeywords) {
  TDocument doc;
  auto owned = std::make_unique<TFormTestTarget>();
  TFormTestTarget* target = owned.get();
  target->SetName(u"Forms");
  target->SetParent(&doc, std::move(owned));
  ASSERT_NE(target->Components(), nullptr);
  doc.SetModified(false);
  bool excluded = true;

  EXPECT_EQ(target->GetComponentClass("TButton", excluded), "TRadButton");
  EXPECT_FALSE(excluded);
  EXPECT_TRUE(doc.IsModified());
  ASSERT_EQ(target->Components()->Count(), 1);
  EXPECT_TRUE(target->Components()->Find("tbutton")->Properties.HasMatch("hint", pmExcluded));
  doc.SetModified(false);
  EXPECT_EQ(target->GetComponentClass("TButton", excluded), "TRadButton");
  EXPECT_FALSE(doc.IsModified());

  struct Case {
    const char* className;
    bool insideNonVisual;
    const char* expected;
    bool added;
  };
  const Case cases[] = {
      {"TMyRadioButton", false, "TRadRadioButton", true},
      {"TBigButton", false, "TRadButton", true},
      {"TCheckradiobutton", false, "TRadDefaultControl", false},
      {"TField", true, "TRadHiddenComponent", true},
      {"TLabelish", false, "TRadDefaultControl", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    EXPECT_EQ(target->GetComponentClass(c.className, excluded, {}, c.insideNonVisual), c.expected);
    TMapComponent* entry = target->Components()->Find(c.className);
    EXPECT_EQ(entry != nullptr, c.added);
    if (entry) {
      EXPECT_TRUE(entry->Auto);
    }
  }
  // A forced class replaces the entry's class.
  EXPECT_EQ(target->GetComponentClass("TBigButton", excluded, "TRadMenuItem"), "TRadMenuItem");
  EXPECT_EQ(target->Components()->Find("TBigButton")->ComponentClass, "TRadMenuItem");

  global.AutoMap = false;
  EXPECT_EQ(target->GetComponentClass("TOtherButton", excluded), "TRadDefaultControl");
  EXPECT_EQ(target->Components()->Find("TOtherButton"), nullptr);
}

TEST_F(RadTargetTest, PropertyRulesAndUnusedMarks) {
  TDocument doc;
  auto owned = std::make_unique<TFormTestTarget>();
  TFormTestTarget* target = owned.get();
  target->SetName(u"Forms");
  target->SetParent(&doc, std::move(owned));
  bool excluded;
  target->GetComponentClass("TQuery", excluded, "TRadHiddenComponent");
  ASSERT_NE(target->Components()->Find("TQuery"), nullptr);
  target->Components()->Find("TQuery")->Properties.AddNew("*SQL.Strings", pmExcluded);
  target->Components()->Find("TQuery")->Properties.AddNew("Caption", pmIncluded);
  EXPECT_FALSE(target->IsPropertyLocalized("TQuery", "SQL.Strings"));
  EXPECT_FALSE(target->IsPropertyLocalized("TQuery", "InsertSQL.Strings"));
  EXPECT_TRUE(target->IsPropertyLocalized("TQuery", "Hint"));
  EXPECT_TRUE(target->IsPropertyIncluded("TQuery", "caption"));
  EXPECT_TRUE(target->IsPropertyLocalized("TUnknown", "SQL.Strings"));
  EXPECT_FALSE(target->IsPropertyIncluded("TUnknown", "Caption"));
  EXPECT_EQ(target->Components()->Find("TQuery")->Properties.GetSummary(), u"-*SQL.Strings+Caption");

  doc.SetState(dsScan);
  target->BeginScan();
  target->GetComponentClass("TButton", excluded);
  target->EndScan();
  doc.SetState(dsIdle);
  ASSERT_NE(target->Components()->Find("TQuery"), nullptr);
  ASSERT_NE(target->Components()->Find("TButton"), nullptr);
  EXPECT_TRUE(target->Components()->Find("TQuery")->NotUsed);
  EXPECT_FALSE(target->Components()->Find("TButton")->NotUsed);
  std::string xml = Xml(*target);
  EXPECT_NE(xml.find("<item name=\"TQuery\" class=\"TRadHiddenComponent\" unused=\"1\">"), std::string::npos) << xml;

  try {
    target->Components()->AddItem([] {
      auto c = std::make_unique<TMapComponent>();
      c->Name = "tquery";
      return c;
    }());
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Component tquery allready exists");
  }
}

TEST_F(RadTargetTest, TheListIsStoredInFullAndReadFromEitherPlace) {
  TDocument doc;
  auto owned = std::make_unique<TFormTestTarget>();
  TFormTestTarget* target = owned.get();
  target->SetName(u"Forms");
  target->SetParent(&doc, std::move(owned));
  bool excluded;
  target->GetComponentClass("TButton", excluded);
  std::string xml = Xml(*target);
  EXPECT_NE(xml.find("<components>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<item name=\"Hint\"/>"), std::string::npos) << xml;

  for (bool inside : {false, true}) {
    SCOPED_TRACE(inside);
    std::string text = xml;
    if (inside) {
      text.replace(text.find("<components>"), 12, "<mappings><components>");
      text.replace(text.find("</components>"), 13, "</components></mappings>");
    }
    TGsXmlFile file;
    file.LoadFromString(text);
    TDocument other;
    TFormTestTarget* copy = static_cast<TFormTestTarget*>(other.AddTargetFile("", std::make_unique<TFormTestTarget>()));
    other.SetState(dsLoad);
    copy->LoadFromTag(file.Root);
    other.SetState(dsIdle);
    ASSERT_EQ(copy->Components()->Count(), 1);
    EXPECT_TRUE(copy->Components()->Get(0)->IsEqual(*target->Components()->Get(0)));
  }
}

TEST_F(RadTargetTest, MappingsAreWrittenAsDifferencesFromTheirReference) {
  TRadMappings current;
  current.Assign(global);
  current.SetReference(&global);
  EXPECT_TRUE(current.IsDefaultAgainst(&global));

  current.Components.Find("TButton")->ComponentClass = "TRadRadioButton";
  current.Keywords.Delete(0);
  std::string xml = Xml(current);
  EXPECT_NE(xml.find("<item name=\"TButton\" class=\"TRadRadioButton\"/>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<properties>"), std::string::npos) << xml;  // the same rules as the reference
  EXPECT_NE(xml.find("<delete>RadioButton</delete>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("name=\"Button\""), std::string::npos) << xml;

  TRadMappings read;
  read.Assign(global);
  TGsXmlFile file;
  file.LoadFromString(xml);
  read.ReadFromTag(*file.Root);
  EXPECT_TRUE(read.IsEqual(current));

  // NotUsed alone keeps an entry equal to its reference.
  TMapComponent copy;
  copy.Assign(*global.Components.Find("TButton"));
  copy.NotUsed = true;
  EXPECT_TRUE(copy.IsEqual(*global.Components.Find("TButton")));
}

TEST_F(RadTargetTest, ExportedListsAreCheckedForTheirKind) {
  global.Keywords.SaveToFile(Path("k.xml"));
  TMapComponents components;
  try {
    components.LoadFromFile(Path("k.xml"));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"The file does not contain components");
  }
  WriteFile(Path("m.xml"), "<mappings><component name=\"TEdit\" class=\"TRadButton\" excluded=\"1\"/></mappings>");
  components.LoadFromFile(Path("m.xml"));
  ASSERT_EQ(components.Count(), 1);
  EXPECT_TRUE(components.Find("TEdit")->Excluded);
  WriteFile(Path("bad.xml"), "<components><item name=\"TEdit\" class=\"TNoSuchClass\"/></components>");
  try {
    components.LoadFromFile(Path("bad.xml"));
    FAIL() << "an unknown class was taken";
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), u"Class TNoSuchClass not found");
  }
}

}  // namespace
}  // namespace gs::testing
