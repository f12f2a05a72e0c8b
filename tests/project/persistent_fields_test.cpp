// Every class that declares persistent fields, with each field set to a value
// other than its default, comes back equal from a write and a read, and from a
// copy: a field missing from the writing, the reading or the comparison fails
// here.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/xml_object.h"
#include "project/document/renamed_classes.h"
#include "project/document/validation_settings.h"
#include "project/model/typed_links.h"
#include "project/options/component_mapping.h"
#include "project/options/options.h"
#include "project/options/options_import.h"
#include "project/options/options_palm.h"
#include "project/options/options_symbian.h"
#include "project/options/rad_options.h"
#include "project/persistent_fields_support.h"
#include "project/targets/localized_file.h"
#include "project/targets/source_target.h"

namespace gs {
namespace {

TEST(PersistentFields, EveryRegisteredClassWithDeclaredFieldsRoundTrips) {
  RegisterTypedLinks();
  RegisterSourceTarget();
  testing_tools::ExpectEveryRegisteredClassRoundTrips();
}

// The persistent classes that are not created by name: the option sections
// and the parts of a project file made by their owners.
TEST(PersistentFields, EveryOtherClassWithDeclaredFieldsRoundTrips) {
  const std::vector<std::function<std::unique_ptr<TGsObject>()>> options = {
      [] { return std::make_unique<TSettingsOptions>(); },  [] { return std::make_unique<TProjectsOptions>(); },
      [] { return std::make_unique<TLanguagesOptions>(); }, [] { return std::make_unique<TPalmItem>(); },
      [] { return std::make_unique<TPalmEmulator>(); },     [] { return std::make_unique<TPalmSimulator>(); },
      [] { return std::make_unique<TSymbianSdks>(); },     [] { return std::make_unique<TImportOptions>(); },
      [] { return std::make_unique<TNetOptions>(); },      [] { return std::make_unique<TVbOptions>(); },
  };
  for (const auto& make : options) testing_tools::CheckDeclaredFields<TOptionsObject>(make());
  const std::vector<std::function<std::unique_ptr<TGsObject>()>> parts = {
      [] { return std::make_unique<TDocumentSummary>(); },
      [] { return std::make_unique<TLocalizedFile>(); },
      [] { return std::make_unique<TExcludedValidation>(); },
      [] { return std::make_unique<TValidator>(); },
      [] { return std::make_unique<TMapProperty>(); },
      [] { return std::make_unique<TMapKeyword>(); },
  };
  for (const auto& make : parts) testing_tools::CheckDeclaredFields<TGsXmlObject>(make());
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

// A class that writes an attribute beside its table: the registry walk
// fails for it until it is declared or allowed with a reason.
class THandWrittenProbe : public TGsXmlObject {
  GS_OBJECT(THandWrittenProbe)
 public:
  WideString Title;
  int Extra = 0;
  const TGsFieldTable* GetFieldTable() const override {
    static const TGsPersistentField fields[] = {GsField(u"title", &THandWrittenProbe::Title)};
    static const TGsFieldTable table{nullptr, fields, std::size(fields)};
    return &table;
  }
  void WriteAttributes(TGsXmlAttributes& attributes) const override {
    TGsXmlObject::WriteAttributes(attributes);
    attributes.WriteInteger(u"extra", Extra, 0, false);
  }
};

TEST(PersistentFields, AClassWritingAnAttributeByHandIsFound) {
  THandWrittenProbe probe;
  GsSetFieldsNonDefault(probe.GetFieldTable(), probe);
  EXPECT_EQ(testing_tools::UndeclaredAttributes(probe), std::vector<WideString>{u"extra"});

  TGsObject::RegisterClass<THandWrittenProbe>();
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                         &failures);
    testing_tools::ExpectEveryRegisteredClassRoundTrips();
  }
  TGsObject::ClassRegistry().Unregister(THandWrittenProbe::StaticClassName());
  bool named = false;
  for (int i = 0; i < failures.size(); ++i)
    named = named || std::string(failures.GetTestPartResult(i).message()).find("THandWrittenProbe writes the attribute \"extra\"") != std::string::npos;
  EXPECT_TRUE(named);
}

// Every class the list allows is registered and says why.
TEST(PersistentFields, HandWrittenClassesAreRegisteredAndExplained) {
  RegisterTypedLinks();
  RegisterSourceTarget();
  for (const auto& entry : testing_tools::HandWrittenClasses()) {
    EXPECT_TRUE(TGsObject::ClassRegistry().IsRegistered(entry.Name)) << entry.Name;
    EXPECT_GT(std::string(entry.Why).size(), 20u) << entry.Name;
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
